/*
 * Couples a system list box with two drawn scroll bars and the container control around it.
 * Messages enter WndProc, where the container may take a key first; those that can change the
 * scroll state end in SyncScrollBars, which copies place, range and position from the system bars
 * to the drawn ones. Scrolling a drawn bar goes the other way, into the list. Mouse and drag
 * events reach the container in its own coordinates. scroll_bars_lock_, calculating_scroll_bars_
 * and redraw_locked_ hold back syncs that would nest or run while redrawing is off.
 */
#include "editors/text/inner_list_box_win.h"

#include <algorithm>

#include "editors/core/key_chars.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/gdi_holders.h"

namespace {

using key_chars::kBackspace;
using key_chars::kEnter;
using key_chars::kEscape;

// Drops the last character of a UTF-8 text, all of its bytes.
void DropLastSearchCharacter(std::string& text) {
  // Bytes after the first of a character have the form 10xxxxxx, so popping goes on until another
  // kind of byte is gone: from 61 C3 A9 it takes A9, then C3, and leaves 61.
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80)
      return;
  }
}

}  // namespace

void lxHideNewScrollBar(TlxScrollBar* bar) {
  // The bar stays hidden until a sync finds a visible system bar for it to cover.
  bar->SetSmallChange(1);
  bar->SetVisible(false);
}

int32_t lxFindListItemByPrefix(TCustomListBox* list_box, const std::string& text) {
  // A virtual list keeps no strings in its window, so the system search would find nothing there.
  if (list_box->IsVirtual())
    return list_box->DoFindData(text);
  // Nothing can match in an empty list without a window, so its handle is not asked for.
  if (!list_box->HandleAllocated() && list_box->Count() == 0)
    return -1;
  const std::u16string wide = Utf8ToUtf16(text);
  // A start of -1 searches the whole list from the first item; LB_FINDSTRING ignores case.
  const LRESULT found =
      SendMessageW(list_box->Handle(), LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
  return found == LB_ERR ? -1 : static_cast<int32_t>(found);
}

TlxCustomInnerListBox::TlxCustomInnerListBox(TComponent* owner) : TListBox(owner) {
  lx_canvas_ = std::make_unique<TlxCanvas>(Canvas());
  h_scroll_bar_ = CreateScrollBar(sbHorizontal);
  v_scroll_bar_ = CreateScrollBar(sbVertical);
  look_and_feel_ = std::make_unique<TlxLookAndFeel>(this);
  look_and_feel_->OnChanged = [this](TlxLookAndFeel*, TlxLookAndFeelValues) { HandleLookAndFeelChange(); };
  // Both bars take their look from the list's own look-and-feel, which therefore has to exist by
  // now.
  h_scroll_bar_->LookAndFeel().SetMaster(look_and_feel_.get());
  v_scroll_bar_->LookAndFeel().SetMaster(look_and_feel_.get());
  ControlStyle().Include(csDoubleClicks);
  ControlStyle().Exclude(csOpaque);
  SetParentColor(false);
  SetParentFont(true);
}

TlxCustomInnerListBox::~TlxCustomInnerListBox() {
  // The bars follow this look-and-feel; they go first.
  Destroying();
  // Frees the owned bars while look_and_feel_ still exists. Left to the base destructor, they
  // would outlive that member, since members are destroyed before the base.
  DestroyComponents();
  h_scroll_bar_ = nullptr;
  v_scroll_bar_ = nullptr;
}

TlxScrollBar* TlxCustomInnerListBox::CreateScrollBar(TScrollBarKind kind) {
  auto* bar = new TlxScrollBar(this);
  bar->SetKind(kind);
  // If something else frees the bar, Notification hears of it and clears the pointer, which is why
  // the code using the bars tests for null.
  bar->FreeNotification(this);
  if (kind == sbHorizontal)
    bar->OnScroll = [this](TObject*, TScrollCode code, int32_t& position) { HandleHScroll(code, position); };
  else
    bar->OnScroll = [this](TObject*, TScrollCode code, int32_t& position) { HandleVScroll(code, position); };
  lxHideNewScrollBar(bar);
  return bar;
}

void TlxCustomInnerListBox::Notification(TComponent* component, TOperation operation) {
  TListBox::Notification(component, operation);
  if (operation != opRemove)
    return;
  if (component == h_scroll_bar_)
    h_scroll_bar_ = nullptr;
  if (component == v_scroll_bar_)
    v_scroll_bar_ = nullptr;
}

void TlxCustomInnerListBox::CreateParams(TCreateParams& params) {
  TListBox::CreateParams(params);
  // The container draws the border.
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TlxCustomInnerListBox::DestroyWindowHandle() {
  // A new window starts with redrawing on; a lock carried over from the old one would keep
  // SyncScrollBars from running.
  redraw_locked_ = false;
  TListBox::DestroyWindowHandle();
}

void TlxCustomInnerListBox::HandleLookAndFeelChange() {
  if (HandleAllocated())
    Invalidate();
}

// --- scroll bars ---------------------------------------------------------------------

bool TlxCustomInnerListBox::BothBarsVisible() const {
  return h_scroll_bar_ != nullptr && v_scroll_bar_ != nullptr && h_scroll_bar_->Visible() && v_scroll_bar_->Visible();
}

void TlxCustomInnerListBox::SyncScrollBars() {
  // A sync skipped while redrawing is off is not lost: WM_SETREDRAW runs one when it turns
  // redrawing on again.
  if (IsBeingDestroyed() || scroll_bars_lock_ > 0 || !lxIsScrollBarInfoAvailable() || redraw_locked_)
    return;
  // Tells the WM_NCCALCSIZE handler not to start another sync if this one causes that message.
  TStateScope<bool> calculating(calculating_scroll_bars_, true);
  if (h_scroll_bar_ != nullptr)
    SyncOneScrollBarParams(h_scroll_bar_);
  if (v_scroll_bar_ != nullptr)
    SyncOneScrollBarParams(v_scroll_bar_);
}

void TlxCustomInnerListBox::SyncOneScrollBarParams(TlxScrollBar* bar) {
  // Placement comes first because it decides whether the bar is visible; a hidden bar needs no
  // range.
  SyncOneScrollBar(bar);
  if (!bar->Visible() || !HandleAllocated())
    return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(WindowHandle(), bar->Kind() == sbHorizontal ? SB_HORZ : SB_VERT, &info);
  // The page may not exceed the maximum: nMax 19 with nPage 8 keeps 8, while nMax 0 with nPage 8
  // gives 0. A maximum below the minimum is raised to it in the next call.
  const int32_t page = std::min(static_cast<int32_t>(info.nPage), info.nMax);
  bar->ApplyScrollParams(info.nMin, std::max(info.nMax, info.nMin), info.nPos, std::max(page, 0), true);
}

void TlxCustomInnerListBox::SyncOneScrollBar(TlxScrollBar* bar) {
  bool shown = false;
  SCROLLBARINFO info{};
  const LONG object = bar->Kind() == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL;
  // Covers the system bar with the drawn one only if the system reports it as neither invisible
  // nor off screen. Without a parent, a window or an answer from the system, the drawn bar is
  // hidden.
  if (Parent() != nullptr && HandleAllocated() && lxGetScrollBarInfo(WindowHandle(), object, info) &&
      (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0) {
    shown = true;
    // A bar without a parent yet stays disabled until the next run.
    bar->SetEnabled((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0 && bar->Parent() != nullptr &&
                    bar->Parent()->Enabled());
    // The drawn bar is a sibling of the list, not its child, so the screen position is turned into
    // the parent's coordinates.
    const TPoint top_left = Parent()->ScreenToClient(TPoint(info.rcScrollBar.left, info.rcScrollBar.top));
    const int32_t width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int32_t height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    // A bar that would start left of or above the parent's client area, or be larger than the
    // list, is hidden: a left edge of -5 is enough.
    if (top_left.X < 0 || top_left.Y < 0 || width > Width() || height > Height())
      shown = false;
    else
      bar->SetBounds(top_left.X, top_left.Y, width, height);
  }
  if (shown) {
    {
      // Giving the bar a parent can send messages that lead back to SyncScrollBars; the raised
      // lock makes such a nested call return at once.
      TStateScope<int32_t> locked(scroll_bars_lock_, scroll_bars_lock_ + 1);
      bar->SetParent(Parent());
    }
    bar->SetCtl3D(false);
    // As siblings overlap, the bar has to lie above the list to hide the system bar beneath it.
    bar->BringToFront();
  } else {
    bar->SetBounds(0, 0, 0, 0);
  }
  bar->SetVisible(shown);
}

void TlxCustomInnerListBox::HandleHScroll(TScrollCode code, int32_t& position) {
  if (h_scroll_bar_ == nullptr || !h_scroll_bar_->HandleAllocated() || !HandleAllocated())
    return;
  TMessage message{WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(h_scroll_bar_->Handle()), 0};
  // The qualified call goes past this class's WndProc and DefaultHandler, so neither the container
  // nor a sync steps in while the bar is still handling its scroll.
  TListBox::DefaultHandler(message);
  // Hands the position the list really reached back to the bar, since the list may have stopped
  // short of the one asked for.
  position = GetScrollPos(WindowHandle(), SB_HORZ);
}

void TlxCustomInnerListBox::HandleVScroll(TScrollCode code, int32_t& position) {
  if (v_scroll_bar_ == nullptr || !v_scroll_bar_->HandleAllocated() || !HandleAllocated())
    return;
  switch (code) {
    case scLineUp:
    case scLineDown:
      // A line step uses the bar's position as the new top index and leaves it as it came, without
      // reading it back.
      SetTopIndex(position);
      return;
    case scPosition:
    case scTrack:
      // Goes by item index because WM_VSCROLL has only 16 bits for a position: 70,000 would arrive
      // as 4,464.
      SetTopIndex(position);
      break;
    default: {
      TMessage message{WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(v_scroll_bar_->Handle()), 0};
      TListBox::DefaultHandler(message);
      break;
    }
  }
  position = GetScrollPos(WindowHandle(), SB_VERT);
}

TRect TlxCustomInnerListBox::GetSizeGripRect() {
  if (!BothBarsVisible() || Parent() == nullptr || !HandleAllocated())
    return TRect();
  // The grip fills the corner where the two bars meet, measured from the window's top left as a
  // window DC needs it. With the list at 10,10 in its parent, a vertical bar at left 180 and a
  // horizontal one at top 90 put it at 170,80.
  const TPoint corner = Parent()->ClientToScreen(TPoint(v_scroll_bar_->Left(), h_scroll_bar_->Top()));
  RECT window{};
  GetWindowRect(WindowHandle(), &window);
  const int32_t left = corner.X - window.left;
  const int32_t top = corner.Y - window.top;
  return TRect(left, top, left + v_scroll_bar_->Width(), top + h_scroll_bar_->Height());
}

void TlxCustomInnerListBox::PaintSizeGrip(HDC dc) {
  if (!lxIsScrollBarInfoAvailable() || !BothBarsVisible())
    return;
  // Without a container there is no painter to ask, so the button face colour stands in.
  const TColor color =
      container_ != nullptr ? container_->LookAndFeel().CurrentPainter()->GetDefaultSizeGripAreaColor() : clBtnFace;
  TOwnedBrush brush(CreateSolidBrush(ColorToColorRef(color)));
  const TRect grip = GetSizeGripRect();
  const RECT rect{grip.Left, grip.Top, grip.Right, grip.Bottom};
  FillRect(dc, &rect, brush.Get());
}

void TlxCustomInnerListBox::SendSizeGripPaint() {
  const TRect grip = GetSizeGripRect();
  TOwnedRegion region(CreateRectRgn(grip.Left, grip.Top, grip.Right, grip.Bottom));
  SendMessageW(WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region.Get()), 0);
}

// --- input handed to the container --------------------------------------------------

void TlxCustomInnerListBox::Click() {
  const TAliveToken alive = AliveToken();
  TListBox::Click();
  if (!alive.Alive())
    return;
  // A click can scroll the list, so the bar is set to the first row now showing before the
  // container hears of the click.
  if (v_scroll_bar_ != nullptr && v_scroll_bar_->Visible())
    v_scroll_bar_->SetPosition(TopIndex());
  if (container_ != nullptr)
    container_->Click();
}

void TlxCustomInnerListBox::DblClick() {
  const TAliveToken alive = AliveToken();
  TListBox::DblClick();
  if (alive.Alive() && container_ != nullptr)
    container_->DblClick();
}

void TlxCustomInnerListBox::KeyDown(uint16_t& key, TShiftState shift) {
  // The key goes by reference: if the container sets it to zero, the list box does not see it.
  if (container_ != nullptr)
    container_->KeyDown(key, shift);
  if (key != 0)
    TListBox::KeyDown(key, shift);
}

void TlxCustomInnerListBox::KeyPress(char16_t& key) {
  // Tab is dropped before the container could see it, while Enter is dropped only after the
  // container has had it.
  if (key == u'\t')
    key = 0;
  if (key != 0 && container_ != nullptr)
    container_->KeyPress(key);
  if (key == kEnter)
    key = 0;
  if (key == 0)
    return;
  // The toolkit list box's own search stays out: this one replaces it.
  TWinControl::KeyPress(key);
  if (key != 0)
    HandleAutoCompleteKey(key);
}

void TlxCustomInnerListBox::KeyUp(uint16_t& key, TShiftState shift) {
  if (key == VK_TAB)
    key = 0;
  if (container_ != nullptr)
    container_->KeyUp(key, shift);
  if (key != 0)
    TListBox::KeyUp(key, shift);
}

void TlxCustomInnerListBox::HandleAutoCompleteKey(char16_t& key) {
  if (!AutoComplete())
    return;
  const uint32_t now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  // After a long enough pause the typed text starts afresh.
  if (now - previous_key_time_ >= auto_complete_delay_)
    search_text_.clear();
  previous_key_time_ = now;
  if (key == kBackspace) {
    DropLastSearchCharacter(search_text_);
  } else if (IsHighSurrogate(key)) {
    // The other half of the character waits in the queue.
    MSG next;
    if (HandleAllocated() && PeekMessageW(&next, WindowHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
      // The halves are converted together because one alone has no UTF-8 form. Taking the second
      // off the queue also keeps it from arriving as a key of its own.
      const std::u16string pair{key, static_cast<char16_t>(next.wParam)};
      search_text_ += Utf16ToUtf8(pair);
    }
    key = 0;
  } else {
    search_text_ += Utf16ToUtf8(std::u16string(1, key));
  }
  if (search_text_.empty()) {
    // Deleting the last typed character brings the selection back to the first item. The key is
    // left as it is on this path.
    SetItemIndex(0);
    Click();
    return;
  }
  const int32_t found = lxFindListItemByPrefix(this, search_text_);
  if (found >= 0) {
    if (MultiSelect() && HandleAllocated() && Count() > 0) {
      // By index, not LB_SELITEMRANGE: its 16-bit bounds cut lists above
      // 65,535 items.
      Send(LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
      // The call before cleared the whole selection, as index -1 means every item, so the match
      // ends up as the only selected one.
      Send(LB_SETSEL, TRUE, found);
    }
    SetItemIndex(found);
    // Click runs handlers that may free the list, so nothing after it may rely on the object
    // without this check.
    const TAliveToken alive = AliveToken();
    Click();
    if (!alive.Alive())
      return;
  }
  // The system's own search must not run after this one.
  if (key != kBackspace && key != kEnter && key != kEscape)
    key = 0;
}

void TlxCustomInnerListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TListBox::MouseDown(button, shift, x, y);
  // Adding Left and Top moves the point into the container's coordinates: 5,8 in a list placed at
  // 2,2 becomes 7,10. The other mouse and drag methods do the same.
  if (alive.Alive() && container_ != nullptr)
    static_cast<TControl*>(container_)->MouseDown(button, shift, x + Left(), y + Top());
}

void TlxCustomInnerListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TListBox::MouseMove(shift, x, y);
  if (alive.Alive() && container_ != nullptr)
    static_cast<TControl*>(container_)->MouseMove(shift, x + Left(), y + Top());
}

void TlxCustomInnerListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TListBox::MouseUp(button, shift, x, y);
  if (alive.Alive() && container_ != nullptr)
    static_cast<TControl*>(container_)->MouseUp(button, shift, x + Left(), y + Top());
}

bool TlxCustomInnerListBox::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  // The container may use up the wheel; the list box scrolls only if it does not.
  if (container_ != nullptr && container_->DoMouseWheel(shift, wheel_delta, mouse_pos))
    return true;
  return TListBox::DoMouseWheel(shift, wheel_delta, mouse_pos);
}

void TlxCustomInnerListBox::DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
  // Without a container nothing can be dropped here; with one, its DragOver has the last word.
  accept = false;
  if (container_ != nullptr)
    container_->DragOver(source, x + Left(), y + Top(), state, accept);
}

void TlxCustomInnerListBox::DragDrop(TObject* source, int32_t x, int32_t y) {
  if (container_ != nullptr)
    container_->DragDrop(source, x + Left(), y + Top());
}

// --- messages ---------------------------------------------------------------------------

void TlxCustomInnerListBox::DefaultHandler(TMessage& message) {
  // A message the container reports as dealt with never reaches the system's list box procedure.
  if (container_ != nullptr && container_->PreprocessInnerControlMessage(message))
    return;
  TListBox::DefaultHandler(message);
}

bool TlxCustomInnerListBox::SyncsScrollBarsAfter(const TMessage& message) const {
  switch (message.Msg) {
    case WM_SETREDRAW: {
      // The view reads a copy: the message itself stays untouched.
      TMessage copy = message;
      // Turning redrawing off asks for no sync; turning it on does, as the list may have changed
      // in between.
      return TSetRedrawMessage(copy).Redraw();
    }
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    case LB_SETCOUNT:
    case WM_MOUSEWHEEL:
    case CM_WININICHANGE:
      return true;
    default:
      return false;
  }
}

void TlxCustomInnerListBox::WndProc(TMessage& message) {
  // Comes before all other handling, so a key the container takes has no effect on the list.
  if (container_ != nullptr && container_->HandleInnerControlKey(message))
    return;
  const TAliveToken alive = AliveToken();
  switch (message.Msg) {
    case WM_GETDLGCODE:
      TListBox::WndProc(message);
      if (container_ != nullptr) {
        // Asks for characters, so that a dialog does not treat them as its own keys. Tab is asked
        // for only while Ctrl is up (GetKeyState is negative for a held key), which leaves
        // Ctrl+Tab to the dialog.
        message.Result |= DLGC_WANTCHARS;
        if (GetKeyState(VK_CONTROL) >= 0)
          message.Result |= DLGC_WANTTAB;
      }
      return;
    case WM_SETFOCUS:
      TListBox::WndProc(message);
      // Focus coming from the container's own window does not refresh its view; focus from
      // elsewhere does.
      if (alive.Alive() && container_ != nullptr && !container_->IsBeingDestroyed() && !IsBeingDestroyed() &&
          TFocusMessage(message).OtherWindow() != container_->WindowHandle())
        container_->RefreshViewNow();
      return;
    case WM_KILLFOCUS:
      TListBox::WndProc(message);
      if (alive.Alive() && container_ != nullptr && !container_->IsBeingDestroyed())
        container_->RefreshViewNow();
      return;
    case WM_LBUTTONDOWN:
      HandleLeftButtonDown(message);
      return;
    case WM_NCCALCSIZE:
      TListBox::WndProc(message);
      // The flag is set while a sync is running, and a second one from here would nest inside it.
      if (alive.Alive() && !calculating_scroll_bars_)
        SyncScrollBars();
      return;
    case WM_NCPAINT:
      TListBox::WndProc(message);
      // The grip is painted after the list's own non-client area, which would otherwise cover it.
      if (alive.Alive() && lxIsScrollBarInfoAvailable() && BothBarsVisible()) {
        TWindowDC dc(WindowHandle());
        PaintSizeGrip(dc.Handle());
      }
      return;
    case WM_PRINT: {
      TPrintMessage print(message);
      if (lxIsScrollBarInfoAvailable() && print.Draws(PRF_NONCLIENT)) {
        // With the flag off, the default handler leaves out the non-client area and so does not
        // print the system's scroll bars.
        print.TakeOff(PRF_NONCLIENT);
        PaintSizeGrip(print.DC());
      }
      TListBox::DefaultHandler(message);
      return;
    }
    case WM_PRINTCLIENT:
      TListBox::DefaultHandler(message);
      return;
    case WM_SETREDRAW:
      TListBox::DefaultHandler(message);
      // Recorded before the sync below, which would return at once if the flag still said locked.
      redraw_locked_ = !TSetRedrawMessage(message).Redraw();
      if (!redraw_locked_ && !IsBeingDestroyed())
        SyncScrollBars();
      return;
    case WM_WINDOWPOSCHANGED:
      TListBox::WndProc(message);
      if (alive.Alive() && !IsBeingDestroyed() && BothBarsVisible())
        SendSizeGripPaint();
      if (alive.Alive())
        SyncScrollBars();
      return;
    case CM_MOUSELEAVE:
      TListBox::WndProc(message);
      if (alive.Alive() && container_ != nullptr)
        container_->RefreshFromCursor(true);
      return;
    default:
      break;
  }
  TListBox::WndProc(message);
  // Runs after the base has handled the message, so the sync reads the new scroll state and not
  // the old one.
  if (alive.Alive() && SyncsScrollBarsAfter(message))
    SyncScrollBars();
}

void TlxCustomInnerListBox::HandleLeftButtonDown(TMessage& message) {
  // A press may start a drag: the list box's drag kind and cursor reach the
  // inner list here, also when a caller set them through the toolkit's
  // setters, past the container.
  if (container_ != nullptr) {
    SetDragKind(container_->DragKind());
    SetDragCursor(container_->DragCursor());
  }
  // The list box's own setting counts as well as the inner list's: a caller
  // that reached only the toolkit's setter left the inner list as it was.
  const bool automatic = container_ != nullptr &&
                         (DragMode() == dmAutomatic || container_->DragMode() == dmAutomatic) &&
                         !container_->IsDesigning();
  if (!automatic) {
    TListBox::WndProc(message);
    return;
  }
  const TDragMode saved = DragMode();
  // Manual mode keeps the base from starting a drag of the inner list by itself; the drag is begun
  // on the container instead.
  SetDragMode(dmManual);
  const TAliveToken alive = AliveToken();
  // Puts the mode back on each way out, unless a handler has freed the list in the meantime.
  TScopeExit restore([&] {
    if (alive.Alive())
      SetDragMode(saved);
  });
  const TMouseMessage mouse(message);
  const bool shift = (mouse.Keys() & MK_SHIFT) != 0;
  const bool control = (mouse.Keys() & MK_CONTROL) != 0;
  const int32_t index = ItemAtPos(mouse.Pos(), true);
  // Pressing on a selected item of a multi-select list drags the whole
  // selection as it is.
  if (MultiSelect() && (!shift || control) && index >= 0 && Selected(index)) {
    // The press is not passed on, because the list box would answer it by reducing the selection
    // to the pressed item.
    container_->BeginDrag(false, -1);
    return;
  }
  TListBox::WndProc(message);
  // In a multi-select list Shift or Ctrl means the press was changing the selection, so no drag
  // begins.
  if (alive.Alive() && !(MultiSelect() && (shift || control)))
    container_->BeginDrag(false, -1);
}

void TlxCustomInnerListBox::Dispatch(TMessage& message) {
  // Caught ahead of the base so that items are drawn by DrawListItem, with this class's colours
  // and focus rules.
  if (message.Msg == CN_DRAWITEM) {
    DrawListItem(message);
    return;
  }
  TListBox::Dispatch(message);
}

void TlxCustomInnerListBox::DrawListItem(TMessage& message) {
  TDrawItemMessage draw(message);
  // Set before the null test, so the message counts as answered even when nothing is drawn.
  draw.SetResult(1);
  const DRAWITEMSTRUCT* item = draw.Item();
  if (item == nullptr)
    return;
  const TOwnerDrawState state = OwnerDrawStateOf(item->itemState);
  // Declared before the canvas scope and so undone after it: the canvas lets go of the DC first,
  // then the DC gets its old state back.
  TSavedDCState saved(item->hDC);
  TCanvasHandleScope drawing(static_cast<TControlCanvas&>(Canvas()), item->hDC);
  Canvas().SetFont(Font());
  Canvas().SetBrush(Brush());
  const TRect rect(item->rcItem);
  // An empty list reports the item as 0xFFFFFFFF, which becomes -1 here; such a row is only
  // filled, never passed to DrawItem.
  const auto index = static_cast<int32_t>(item->itemID);
  if (index >= 0 && state.Contains(odSelected)) {
    // Changes the canvas's colours after the list's font and brush were put in, so DrawItem fills
    // and writes in the selection colours.
    Canvas().Brush().SetColor(clHighlight);
    Canvas().Font().SetColor(clHighlightText);
  }
  if (index < 0) {
    Canvas().FillRect(rect);
  } else {
    DrawItem(index, rect, state);
  }
  // Comes last so that the item's background cannot paint over it; an empty list can get the
  // rectangle too.
  if (state.Contains(odFocused) && NeedsFocusRect())
    Canvas().DrawFocusRect(rect);
}
