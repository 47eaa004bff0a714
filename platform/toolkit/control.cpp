/*
 * Gives every visual control its position, its place in the parent tree, its colour, font and
 * text, and its reaction to messages. A message travels from Perform through the replaceable
 * WindowProc to WndProc, then to Dispatch, which looks up a handler in a sorted table and falls
 * back to DefaultHandler. Many property setters store the new value first and then Perform a CM_
 * notification, so descendants react by handling the message. A change of bounds repaints the old
 * and new areas, retakes the anchor rules and asks the parent to align again. Mouse capture and
 * the two guard flags are shared by all controls. Event handlers may free the control that calls
 * them, so several methods hold an alive token and return once it has died.
 */
#include "platform/toolkit/control.h"

#include <algorithm>
#include <array>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/control_canvas.h"
#include "platform/toolkit/dock_site.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/popup_target.h"
#include "platform/toolkit/win_control.h"

namespace {

// A message and the member function that handles it: an entry of a
// dispatch table.
template <class Receiver>
using TMessageHandler = void (Receiver::*)(TMessage&);
template <class Receiver>
struct TMessageHandlerEntry {
  UINT message;
  TMessageHandler<Receiver> handler;
};

// The dispatch table `entries` sorted by message number, for FindHandler.
// A message listed twice does not compile.
template <class Receiver, size_t count>
consteval std::array<TMessageHandlerEntry<Receiver>, count> SortedByMessage(
    const TMessageHandlerEntry<Receiver> (&entries)[count]) {
  std::array<TMessageHandlerEntry<Receiver>, count> sorted = std::to_array(entries);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.message < b.message; });
  const auto same_message = [](const auto& a, const auto& b) { return a.message == b.message; };
  // Equal numbers are neighbours only after the sort, so this test must follow it. Reaching a
  // throw during constant evaluation is a compile error, which is how a duplicate stops the build.
  if (std::adjacent_find(sorted.begin(), sorted.end(), same_message) != sorted.end())
    throw "a message is listed twice";
  return sorted;
}

// The handler of `message` in a table made by SortedByMessage, or null.
template <class Receiver, size_t count>
TMessageHandler<Receiver> FindHandler(const std::array<TMessageHandlerEntry<Receiver>, count>& table, UINT message) {
  const auto found = std::lower_bound(table.begin(), table.end(), message,
                                      [](const auto& entry, UINT wanted) { return entry.message < wanted; });
  // lower_bound yields the first entry not below the wanted number, which may be a larger one. In
  // a table of 5 and 9, a search for 7 stops at 9 and must still return null.
  if (found == table.end() || found->message != message)
    return nullptr;
  return found->handler;
}

// The graphic control that holds the mouse capture on its parent's window.
TWeakRef<TControl>& CaptureControlRef() {
  static TWeakRef<TControl> control;
  return control;
}

// Set while anchors move controls, so that the moves do not become the new
// anchor rules.
bool g_applying_anchors = false;

// Windows sends the double-click message in place of the second button-down message, so a double
// click has to count as a press too.
bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// The left button is the fallback, so a message that is not listed here also yields mbLeft.
TMouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

bool IsDoubleClick(UINT message) {
  return message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Perform calls WindowProc, not WndProc, so code that replaces WindowProc sees the messages
  // first and has to pass them on to the old value to keep the control working.
  WindowProc = [this](TMessage& message) { WndProc(message); };
  font_->OnChange = [this](TObject*) { FontChanged(); };
}

// Virtual calls made from here reach the TControl versions, because the descendant's part is
// already gone. A descendant that needs its own members while it leaves the parent must call
// SetParent(nullptr) in its own destructor.
TControl::~TControl() {
  Destroying();
  ForgetDragSource(this);
  if (CaptureControlRef().Get() == this) {
    // The reference is cleared before ReleaseCapture, which notifies the window at once;
    // GetCaptureControl then no longer returns this half-destroyed control.
    CaptureControlRef().Reset();
    ReleaseCapture();
  }
  if (TApplication* application = CurrentApplication())
    application->ControlDestroyed(this);
  SetParent(nullptr);
}

// --- tree -----------------------------------------------------------------

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_)
    return;
  if (parent == this)
    throw EInvalidOperation("A control cannot have itself as its parent");
  // Both checks run before the old parent is touched, so a refused parent leaves the control where
  // it was. A cycle would make every walk up the Parent chain endless.
  for (TWinControl* ancestor = parent; ancestor != nullptr; ancestor = ancestor->Parent())
    if (ancestor == this)
      throw EInvalidOperation("A control cannot have one of its children as its parent");
  if (parent_ != nullptr)
    parent_->RemoveControl(this);
  if (parent != nullptr) {
    parent->InsertControl(this);
    // The rules are taken after the insertion because they record the new parent's client size.
    // The parent_ field is not assigned in this method, so the step relies on InsertControl having
    // set it.
    UpdateAnchorRules();
  }
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// What this control holds of what the root owns: its child controls in
// their order (Controls), so that reading them back keeps it, then the
// rest it holds (a grid's views) in the owner's order. A form that is the
// root also writes what it owns that sits nowhere (data sets, menus).
void TControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Without a root the control itself counts as the owner.
  const TComponent& owner = root != nullptr ? *root : *this;
  std::vector<TComponent*> held = HeldComponents(owner);
  // Child controls come first, in Controls order, and the remaining held components follow. With
  // A, B and a view V held, and Controls listing B then A, the result is B, A, V.
  std::vector<TComponent*> children;
  if (auto* windowed = dynamic_cast<TWinControl*>(this)) {
    for (int32_t i = 0; i < windowed->ControlCount(); ++i) {
      TControl* control = windowed->Controls(i);
      if (std::find(held.begin(), held.end(), control) != held.end())
        children.push_back(control);
    }
  }
  for (TComponent* component : held) {
    if (std::find(children.begin(), children.end(), component) == children.end())
      children.push_back(component);
  }
  if (dynamic_cast<TCustomForm*>(this) != nullptr) {
    for (int32_t i = 0; i < ComponentCount(); ++i) {
      TComponent* owned = Components(i);
      if (!owned->IsSubComponent() && owned->GetParentComponent() == nullptr)
        children.push_back(owned);
    }
  }
  // A copy: the callback may create or free components.
  for (TComponent* child : children)
    proc(child);
}

// A component that is not a windowed control is ignored, and so is null, since the cast then gives
// null. This method therefore cannot detach a control; SetParent(nullptr) does.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* windowed = dynamic_cast<TWinControl*>(parent))
    SetParent(windowed);
}

// Clears the menu pointer when the menu is removed. The call arrives because SetPopupMenu
// registered for it with FreeNotification.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popup_menu_)
    popup_menu_ = nullptr;
}

// Takes over the parent's colour and font once loading is done, if the control follows them, and
// then has the parent align it.
void TControl::Loaded() {
  TComponent::Loaded();
  if (parent_ != nullptr && parent_color_)
    Perform(CM_PARENTCOLORCHANGED);
  if (parent_ != nullptr && parent_font_)
    Perform(CM_PARENTFONTCHANGED);
  RequestAlign();
}

// --- bounds ---------------------------------------------------------------

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Sizes are clamped before the comparison, so asking for width -5 on a control of width 0 counts
  // as no change.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_)
    return;
  // This must precede the update of the fields, since InvalidateControl reads the current bounds
  // and the old area has to be repainted too. Passing false for opaque asks for the background to
  // be erased where the control used to be.
  InvalidateControl(visible_, false);
  UpdateBoundsFields(left, top, width, height);
  Invalidate();
}

void TControl::UpdateBoundsFields(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Compared before the fields are overwritten; afterwards the difference could no longer be seen.
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // The fields must be set by now, because the anchor rules copy the current bounds. While
  // ApplyAnchors is moving controls this call does nothing.
  UpdateAnchorRules();
  BoundsChanged();
  RequestAlign();
  // A mere move does not call Resize, nor does a size that is set while the control is loading.
  if (resized && !ComponentState().Contains(csLoading))
    Resize();
}

TRect TControl::ClientRect() { return Rect(0, 0, width_, height_); }

// Keeps whatever lies between the outer size and the client area. With a width of 200 and a client
// width of 184, asking for 300 gives 200 - 184 + 300 = 316.
void TControl::SetClientSize(int32_t width, int32_t height) {
  const TRect client = ClientRect();
  SetBounds(left_, top_, width_ - client.Width() + width, height_ - client.Height() + height);
}

TPoint TControl::ClientOrigin() {
  if (parent_ == nullptr)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  return parent_->ClientOrigin() + TPoint(left_, top_);
}

// Adds up the positions from this control to the ancestor; null means the direct parent. For a
// control at (10, 20) in a panel at (5, 5) on a form, point (1, 1) becomes (16, 26) on the form.
// If the ancestor is the control itself, the point comes back unchanged.
TPoint TControl::ClientToParent(TPoint point, TWinControl* ancestor) {
  if (ancestor == nullptr)
    ancestor = parent_;
  TControl* control = this;
  while (control != nullptr && control != ancestor) {
    point = point + TPoint(control->left_, control->top_);
    control = control->parent_;
  }
  // The walk passed the topmost control without meeting the ancestor. A control with no parent
  // also ends here when no ancestor is given.
  if (control == nullptr)
    throw EInvalidOperation("'" + Name() + "' is not a child of the given control");
  return point;
}

// An aligned control is anchored to its own edge and to the two edges it stretches between;
// alClient takes all four. Other values give left and top, which ApplyAnchors treats as nothing to
// do.
TAnchors AnchorsOfAlign(TAlign align) {
  switch (align) {
    case alTop:
      return {akLeft, akTop, akRight};
    case alBottom:
      return {akLeft, akRight, akBottom};
    case alLeft:
      return {akLeft, akTop, akBottom};
    case alRight:
      return {akRight, akTop, akBottom};
    case alClient:
      return {akLeft, akTop, akRight, akBottom};
    default:
      return {akLeft, akTop};
  }
}

// Choosing an edge or client alignment replaces anchors set earlier, and leaving any alignment for
// alNone resets them to left and top. Going from alNone to alCustom keeps them.
void TControl::SetAlign(TAlign align) {
  if (align == align_)
    return;
  const TAlign old = align_;
  align_ = align;
  // The anchors follow the edges that the alignment glues the control to.
  if (align != alNone && align != alCustom)
    anchors_ = AnchorsOfAlign(align);
  else if (old != alNone)
    anchors_ = AnchorsOfAlign(alNone);
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  if (anchors == anchors_)
    return;
  anchors_ = anchors;
  UpdateAnchorRules();
}

// Records the parent's client size together with the bounds that belong to it, the pair from which
// ApplyAnchors works out later positions. Both must be taken at the same moment, or the next
// resize of the parent would shift the control by the mismatch.
void TControl::UpdateAnchorRules() {
  if (g_applying_anchors || parent_ == nullptr)
    return;
  const TRect client = parent_->ClientRectWithoutWindow();
  anchor_rules_.parent_width = client.Width();
  anchor_rules_.parent_height = client.Height();
  anchor_rules_.bounds = BoundsRect();
}

// Computes the bounds for a new parent size from the recorded rules, not from the current bounds,
// so rounding and clamping do not add up over many resizes. If the parent grows from 200 to 260,
// dx is 60: anchored left and right the width grows by 60, anchored right only the control moves
// by 60, and with neither edge it moves by 30.
void TControl::ApplyAnchors(const TRect& client) {
  // An aligned control is placed by its alignment instead, a negative recorded width means there
  // is nothing to measure from, and left and top alone never move a control.
  if (align_ != alNone || anchor_rules_.parent_width < 0 || anchors_ == TAnchors{akLeft, akTop})
    return;
  const int32_t dx = client.Width() - anchor_rules_.parent_width;
  const int32_t dy = client.Height() - anchor_rules_.parent_height;
  TRect bounds = anchor_rules_.bounds;
  int32_t left = bounds.Left;
  int32_t width = bounds.Width();
  if (anchors_.Contains(akRight)) {
    if (anchors_.Contains(akLeft))
      width += dx;
    else
      left += dx;
  } else if (!anchors_.Contains(akLeft)) {
    left += dx / 2;  // neither edge: keep the centre
  }
  int32_t top = bounds.Top;
  int32_t height = bounds.Height();
  if (anchors_.Contains(akBottom)) {
    if (anchors_.Contains(akTop))
      height += dy;
    else
      top += dy;
  } else if (!anchors_.Contains(akTop)) {
    top += dy / 2;
  }
  // SetBounds leads back to UpdateAnchorRules, which would otherwise record these computed bounds
  // as the new rule. A width clamped to 0 in a small parent would then stay lost when the parent
  // grows again.
  TStateScope applying_anchors(g_applying_anchors, true);
  SetBounds(left, top, std::max(width, 0), std::max(height, 0));
}

void TControl::RequestAlign() {
  if (parent_ != nullptr)
    parent_->AlignControl(this);
}

// --- state ----------------------------------------------------------------

void TControl::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  // Runs while visible_ still holds the old value; the CM_VISIBLECHANGED handlers see the new one.
  VisibleChanging();
  visible_ = visible;
  Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
  lxNotifyDockClientChanged(*this, TDockClientChange::Visible);
  RequestAlign();
}

void TControl::Show() { SetVisible(true); }

// Asks up the parent chain, so a visible control on a hidden parent is not showing, nor is one
// without a parent.
bool TControl::Showing() const { return visible_ && parent_ != nullptr && parent_->Showing(); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor color) {
  // Setting the colour the control already has still makes it the control's own: it stops
  // following the parent, without a notification.
  if (color == color_) {
    parent_color_ = false;
    return;
  }
  color_ = color;
  parent_color_ = false;
  Perform(CM_COLORCHANGED);
}

// Switching this on takes the parent's colour at once if there is a parent. Switching it off keeps
// the present colour and only stops following.
void TControl::SetParentColor(bool value) {
  if (value == parent_color_)
    return;
  parent_color_ = value;
  if (value && parent_ != nullptr)
    Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (value == parent_font_)
    return;
  parent_font_ = value;
  if (value && parent_ != nullptr)
    Perform(CM_PARENTFONTCHANGED);
}

namespace {
// Set while a control takes its parent's font, so that the change does not
// count as a font of its own.
bool g_taking_parent_font = false;
}  // namespace

// Runs on each change of the font object. A change from outside makes the font the control's own,
// while a copy made by CMParentFontChanged leaves it following the parent.
void TControl::FontChanged() {
  if (!g_taking_parent_font)
    parent_font_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_)
    return;
  cursor_ = cursor;
  Perform(CM_CURSORCHANGED);
}

// The registration must move along with the pointer: the old menu is told to forget this control,
// and the new one to report its removal, so that Notification can clear popup_menu_.
void TControl::SetPopupMenu(TComponent* menu) {
  if (menu == popup_menu_)
    return;
  if (popup_menu_ != nullptr)
    popup_menu_->RemoveFreeNotification(this);
  popup_menu_ = menu;
  if (menu != nullptr)
    menu->FreeNotification(this);
}

std::string TControl::GetText() { return text_; }

void TControl::SetTextBuffer(const std::string& text) { text_ = text; }

void TControl::SetText(const std::string& text) {
  // Compares with GetText rather than text_, because a descendant may keep its text elsewhere,
  // such as in its window.
  if (GetText() == text)
    return;
  SetTextBuffer(text);
  Perform(CM_TEXTCHANGED);
  lxNotifyDockClientChanged(*this, TDockClientChange::Text);
}

// --- mouse capture ----------------------------------------------------------

TControl* GetCaptureControl() {
  // Windows captures the mouse for a window, never for a graphic control. The remembered graphic
  // control counts only while its own parent's window holds the capture, so a leftover reference
  // is ignored once the capture has moved on.
  TControl* control = FindControl(GetCapture());
  TControl* graphic = CaptureControlRef().Get();
  if (control != nullptr && graphic != nullptr && graphic->Parent() == control)
    return graphic;
  return control;
}

// Ends any earlier capture first, so null simply releases the mouse. A graphic control captures
// through its parent's window and is remembered beside it; without a parent it has no window to
// use, and nothing is captured.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  CaptureControlRef().Reset();
  if (control == nullptr)
    return;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed == nullptr) {
    if (control->Parent() == nullptr)
      return;
    CaptureControlRef() = TWeakRef<TControl>(control);
    windowed = control->Parent();
  }
  SetCapture(windowed->Handle());
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool capture) {
  // Releasing does nothing unless this control holds the capture, so one control cannot take it
  // away from another by passing false.
  if (capture == MouseCapture())
    return;
  SetCaptureControl(capture ? this : nullptr);
}

// --- drag and drop ----------------------------------------------------------

void TControl::BeginDrag(bool immediate, int32_t threshold) { StartControlDrag(this, immediate, threshold); }

void TControl::EndDrag(bool drop) {
  if (Dragging())
    FinishDrag(drop);
}

bool TControl::Dragging() const { return DragSourceControl() == this; }

void TControl::DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
  // Without a handler the drag is refused. With one, accept starts out true, so a handler that
  // does not want the source must set it to false.
  accept = false;
  if (OnDragOver) {
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
}

void TControl::DragDrop(TObject* source, int32_t x, int32_t y) {
  if (OnDragDrop)
    OnDragDrop(this, source, x, y);
}

void TControl::DoStartDrag(TDragObject*& drag_object) {
  if (OnStartDrag)
    OnStartDrag(this, drag_object);
}

void TControl::DoEndDrag(TObject* target, int32_t x, int32_t y) {
  if (OnEndDrag)
    OnEndDrag(this, target, x, y);
}

void TControl::CMDrag(TMessage& message) {
  const TDragControlMessage drag(message);
  TDragRec* record = drag.Record();
  if (record == nullptr)
    return;
  // The record carries a screen position, while DragOver and DragDrop expect client coordinates.
  const TPoint point = ScreenToClient(record->Pos);
  switch (drag.Kind()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      bool accept = false;
      const TDragState state = drag.Kind() == dmDragEnter   ? dsDragEnter
                               : drag.Kind() == dmDragLeave ? dsDragLeave
                                                            : dsDragMove;
      DragOver(record->Source, point.X, point.Y, state, accept);
      message.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop:
      DragDrop(record->Source, point.X, point.Y);
      break;
    case dmDragCancel:
      break;
    case dmFindTarget:
      // The answer to dmFindTarget is the control's own address, carried in the message result; a
      // descendant may name another target here or refuse with 0.
      message.Result = reinterpret_cast<LRESULT>(this);
      break;
  }
}

// --- messages ---------------------------------------------------------------

LRESULT TControl::Perform(UINT message, WPARAM wparam, LPARAM lparam) {
  // The call is synchronous and bypasses the message queue. Result starts at 0, so 0 is also the
  // answer to a message that nobody handles, and WMMouseWheel relies on that.
  TMessage record{message, wparam, lparam, 0};
  WindowProc(record);
  return record.Result;
}

void TControl::WndProc(TMessage& message) {
  if (IsMouseMessage(message.Msg)) {
    // The double-click message lies two above the button-down message for all three buttons, so
    // one subtraction serves them all: 0x203 becomes 0x201, 0x206 becomes 0x204 and 0x209 becomes
    // 0x207.
    if (!control_style_.Contains(csDoubleClicks) && IsDoubleClick(message.Msg))
      message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    switch (message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // With automatic dragging a left press goes to the drag code and is not dispatched, so
        // this message causes no OnMouseDown and does not arm a click.
        if (drag_mode_ == dmAutomatic && !Dragging()) {
          BeginDrag(false);
          return;
        }
        control_state_.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        control_state_.Exclude(csLButtonDown);
        break;
      default:
        break;
    }
  }
  Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
  if (IsChildNotification(message.Msg)) {
    WMControlNotification(message);
    return;
  }
  // The handler of each message, one entry a line, in any order: the table
  // is sorted once, at compile time, and searched by message number. The
  // handlers are virtual, so the one table serves every descendant.
  static constexpr auto kHandlers = SortedByMessage<TControl>({
      {WM_LBUTTONDOWN, &TControl::WMMouseButton},
      {WM_LBUTTONUP, &TControl::WMMouseButton},
      {WM_LBUTTONDBLCLK, &TControl::WMMouseButton},
      {WM_RBUTTONDOWN, &TControl::WMMouseButton},
      {WM_RBUTTONUP, &TControl::WMMouseButton},
      {WM_RBUTTONDBLCLK, &TControl::WMMouseButton},
      {WM_MBUTTONDOWN, &TControl::WMMouseButton},
      {WM_MBUTTONUP, &TControl::WMMouseButton},
      {WM_MBUTTONDBLCLK, &TControl::WMMouseButton},
      {WM_MOUSEMOVE, &TControl::WMMouseMove},
      {WM_MOUSEWHEEL, &TControl::WMMouseWheel},
      {WM_CONTEXTMENU, &TControl::WMContextMenu},
      {WM_CANCELMODE, &TControl::WMCancelMode},
      {WM_PAINT, &TControl::WMPaint},
      {WM_ERASEBKGND, &TControl::WMEraseBkgnd},
      {WM_SETFOCUS, &TControl::WMSetFocus},
      {WM_KILLFOCUS, &TControl::WMKillFocus},
      {WM_KEYDOWN, &TControl::WMKey},
      {WM_KEYUP, &TControl::WMKey},
      {WM_SYSKEYDOWN, &TControl::WMKey},
      {WM_SYSKEYUP, &TControl::WMKey},
      {WM_CHAR, &TControl::WMChar},
      {WM_SYSCHAR, &TControl::WMChar},
      {WM_SETCURSOR, &TControl::WMSetCursor},
      {WM_GETDLGCODE, &TControl::WMGetDlgCode},
      {WM_SIZE, &TControl::WMSize},
      {WM_WINDOWPOSCHANGED, &TControl::WMWindowPosChanged},
      {WM_MOUSELEAVE, &TControl::WMMouseLeave},
      {WM_CAPTURECHANGED, &TControl::WMCaptureChanged},
      {WM_NCDESTROY, &TControl::WMNCDestroy},
      {WM_NCCALCSIZE, &TControl::WMNCCalcSize},
      {WM_NCPAINT, &TControl::WMNCPaint},
      {WM_SYSCOLORCHANGE, &TControl::WMSysColorChange},
      {WM_ACTIVATE, &TControl::WMActivate},
      {WM_CLOSE, &TControl::WMClose},
      {WM_DROPFILES, &TControl::WMDropFiles},
      {WM_SYSCOMMAND, &TControl::WMSysCommand},
      {WM_GETMINMAXINFO, &TControl::WMGetMinMaxInfo},
      {CN_KEYDOWN, &TControl::CNKeyDown},
      {CN_CHAR, &TControl::CNChar},
      {CN_SYSKEYDOWN, &TControl::CNSysKeyDown},
      {CN_SYSCHAR, &TControl::CNSysChar},
      {CM_COLORCHANGED, &TControl::CMColorChanged},
      {CM_FONTCHANGED, &TControl::CMFontChanged},
      {CM_CURSORCHANGED, &TControl::CMCursorChanged},
      {CM_VISIBLECHANGED, &TControl::CMVisibleChanged},
      {CM_ENABLEDCHANGED, &TControl::CMEnabledChanged},
      {CM_TEXTCHANGED, &TControl::CMTextChanged},
      {CM_MOUSEENTER, &TControl::CMMouseEnter},
      {CM_MOUSELEAVE, &TControl::CMMouseLeave},
      {CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged},
      {CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged},
      {CM_CTL3DCHANGED, &TControl::CMCtl3DChanged},
      {CM_PARENTCTL3DCHANGED, &TControl::CMParentCtl3DChanged},
      {CM_SYSCOLORCHANGE, &TControl::CMSysColorChange},
      {CM_HITTEST, &TControl::CMHitTest},
      {CM_DESIGNHITTEST, &TControl::CMDesignHitTest},
      {CM_DIALOGKEY, &TControl::CMDialogKey},
      {CM_DIALOGCHAR, &TControl::CMDialogChar},
      {CM_WANTSPECIALKEY, &TControl::CMWantSpecialKey},
      {CM_ENTER, &TControl::CMEnter},
      {CM_EXIT, &TControl::CMExit},
      {CM_FOCUSCHANGED, &TControl::CMFocusChanged},
      {CM_CANCELMODE, &TControl::CMCancelMode},
      {CM_SHOWINGCHANGED, &TControl::CMShowingChanged},
      {CM_ACTIVATE, &TControl::CMActivate},
      {CM_DEACTIVATE, &TControl::CMDeactivate},
      {CM_RELEASE, &TControl::CMRelease},
      {CM_MOUSEWHEEL, &TControl::CMMouseWheel},
      {CM_DRAG, &TControl::CMDrag},
      {CM_RECREATEWND, &TControl::CMRecreateWnd},
      {CM_CHILDKEY, &TControl::CMChildKey},
  });
  if (const auto handler = FindHandler(kHandlers, message.Msg)) {
    (this->*handler)(message);
    return;
  }
  DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage& message) {
  // A control without a window keeps its text itself.
  switch (message.Msg) {
    case WM_GETTEXTLENGTH:
      message.Result = static_cast<LRESULT>(text_.size());
      break;
    case WM_SETTEXT:
      // A null text leaves the stored text alone, yet the message is still answered with 1.
      if (const char* text = TSetTextMessage(message).Utf8Text())
        SetTextBuffer(text);
      message.Result = 1;
      break;
    default:
      break;
  }
}

// --- mouse ------------------------------------------------------------------

void TControl::WMMouseButton(TMessage& message) {
  // Press and release share this handler. For a control with csClickEvents and csDoubleClicks, a
  // double click inside it runs MouseDown, Click, MouseUp, DblClick, MouseDown, Click, MouseUp.
  const UINT msg = message.Msg;
  const TMouseButton button = ButtonOf(msg);
  // The window's own handling comes first: a system control takes the
  // focus, moves its caret, presses its button or tracks its scroll box,
  // and the events below see the result; the default procedure also turns
  // a right button release into WM_CONTEXTMENU.
  const TAliveToken alive = AliveToken();
  DefaultHandler(message);
  // The default handling can run other code that frees this control. From here on members may be
  // used only while the token is alive, and the same holds after Click and DblClick.
  if (!alive.Alive())
    return;
  if (IsButtonDown(msg)) {
    if (control_style_.Contains(csCaptureMouse))
      SetMouseCapture(true);
    // The press only arms the click; the release carries it out. A double click arms it again, so
    // its second release also clicks.
    if (button == mbLeft && control_style_.Contains(csClickEvents))
      control_state_.Include(csClicked);
    if (button == mbLeft && IsDoubleClick(msg) && control_style_.Contains(csClickEvents)) {
      DblClick();
      if (!alive.Alive())
        return;
    }
    DoMouseDown(message, button, IsDoubleClick(msg) ? TShiftState{ssDouble} : TShiftState{});
    return;
  }
  // Button up.
  if (control_style_.Contains(csCaptureMouse))
    SetMouseCapture(false);
  if (button == mbLeft && control_state_.Contains(csClicked)) {
    // Disarmed before Click runs, so a handler that pumps messages does not find the click still
    // pending. A release outside the client area drops the click but still reports MouseUp.
    control_state_.Exclude(csClicked);
    if (ClientRect().Contains(message.Pos())) {
      Click();
      if (!alive.Alive())
        return;
    }
  }
  DoMouseUp(message, button);
}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState extra) {
  // csNoStdEvents holds back the mouse down, up and move events only; Click and DblClick do not
  // depend on it.
  if (control_style_.Contains(csNoStdEvents))
    return;
  const TMouseMessage mouse(message);
  const TPoint point = mouse.Pos();
  MouseDown(button, KeysToShiftState(mouse.Keys()) + extra, point.X, point.Y);
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
  if (control_style_.Contains(csNoStdEvents))
    return;
  const TMouseMessage mouse(message);
  const TPoint point = mouse.Pos();
  MouseUp(button, KeysToShiftState(mouse.Keys()), point.X, point.Y);
}

void TControl::WMMouseMove(TMessage& message) {
  const TAliveToken alive = AliveToken();
  DefaultHandler(message);
  if (!alive.Alive() || control_style_.Contains(csNoStdEvents))
    return;
  const TMouseMessage mouse(message);
  const TPoint point = mouse.Pos();
  MouseMove(KeysToShiftState(mouse.Keys()), point.X, point.Y);
}

// First offers the wheel to this control and its parents through CM_MOUSEWHEEL. Only if all of
// them leave the result at 0 does the default handling of the control that received the message
// run.
void TControl::WMMouseWheel(TMessage& message) {
  message.Result = Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
  if (message.Result == 0)
    DefaultHandler(message);
}

void TControl::CMMouseWheel(TMessage& message) {
  const TMouseMessage wheel(message);
  if (DoMouseWheel(KeysToShiftState(wheel.Keys()), wheel.WheelDelta(), wheel.ScreenPos())) {
    message.Result = 1;
    return;
  }
  // Not taken: the parent may scroll.
  if (parent_ != nullptr)
    message.Result = parent_->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
}

bool TControl::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  bool handled = false;
  const TAliveToken alive = AliveToken();
  if (OnMouseWheel)
    OnMouseWheel(this, shift, wheel_delta, mouse_pos, handled);
  // A control freed by its handler reports the wheel as taken, so that CMMouseWheel returns
  // without reading parent_ from the dead object.
  if (handled || !alive.Alive())
    return true;
  return wheel_delta < 0 ? DoMouseWheelDown(shift, mouse_pos) : DoMouseWheelUp(shift, mouse_pos);
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mouse_pos) {
  bool handled = false;
  if (OnMouseWheelDown)
    OnMouseWheelDown(this, shift, mouse_pos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mouse_pos) {
  bool handled = false;
  if (OnMouseWheelUp)
    OnMouseWheelUp(this, shift, mouse_pos, handled);
  return handled;
}

// Tries OnContextPopup first, then the attached menu, then the default handling. A result that is
// already set means the request has been answered.
void TControl::WMContextMenu(TMessage& message) {
  if (message.Result != 0)
    return;
  const TContextMenuMessage context_menu(message);
  const TPoint point = context_menu.ScreenPos();
  const bool from_keyboard = context_menu.FromKeyboard();
  // A request from the keyboard has no mouse position, so its point is passed on unconverted, and
  // the menu opens at the control's top left corner instead.
  const TPoint client = from_keyboard ? point : ScreenToClient(point);
  bool handled = false;
  const TAliveToken alive = AliveToken();
  DoContextPopup(client, handled);
  if (!alive.Alive())
    return;
  if (handled) {
    message.Result = 1;
    return;
  }
  // popup_menu_ is held as a plain component. If it is null or does not implement
  // IPopupMenuTarget, the cast gives null and the default handling follows.
  auto* menu = dynamic_cast<IPopupMenuTarget*>(popup_menu_);
  if (menu != nullptr) {
    const TPoint at = from_keyboard ? ClientToScreen(TPoint(0, 0)) : point;
    menu->PopupAt(this, at.X, at.Y);
    message.Result = 1;
    return;
  }
  DefaultHandler(message);
}

void TControl::DoContextPopup(TPoint mouse_pos, bool& handled) {
  if (OnContextPopup)
    OnContextPopup(this, mouse_pos, handled);
}

void TControl::WMCancelMode(TMessage& message) {
  DefaultHandler(message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // Simulates the missing release so that MouseUp still runs. An LPARAM of -1 means position
    // (-1, -1), outside the client area, so the armed click is dropped and not carried out.
    if (control_state_.Contains(csLButtonDown))
      Perform(WM_LBUTTONUP, 0, static_cast<LPARAM>(-1));
  } else {
    control_state_.Exclude(csLButtonDown);
  }
  control_state_.Exclude(csClicked);
}

void TControl::CMCancelMode(TMessage& message) {
  // The control named as keeper stays in its mode; the others cancel theirs.
  if (TCancelModeMessage(message).Keeper() != this)
    Perform(WM_CANCELMODE);
}

void TControl::CMHitTest(TMessage& message) { message.Result = HTCLIENT; }

void TControl::CMMouseEnter(TMessage& message) {
  // The parents are told first, and a handler of theirs may free this control. LParam goes up
  // unchanged, and IsFor lets just the control concerned raise its own event.
  const TAliveToken alive = AliveToken();
  if (parent_ != nullptr)
    parent_->Perform(CM_MOUSEENTER, 0, message.LParam);
  if (!alive.Alive())
    return;
  if (TMouseEnterLeaveMessage(message).IsFor(this))
    MouseEnter();
}

void TControl::CMMouseLeave(TMessage& message) {
  const TAliveToken alive = AliveToken();
  if (parent_ != nullptr)
    parent_->Perform(CM_MOUSELEAVE, 0, message.LParam);
  if (!alive.Alive())
    return;
  if (TMouseEnterLeaveMessage(message).IsFor(this))
    MouseLeave();
}

void TControl::MouseEnter() {
  if (OnMouseEnter)
    OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave)
    OnMouseLeave(this);
}

void TControl::Click() {
  // The event stays silent while the control is being destroyed along with its owner, when other
  // objects that the handler uses may be gone already.
  if (OnClick && !DestroyingWithOwner())
    OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick && !DestroyingWithOwner())
    OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseDown)
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp)
    OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseMove)
    OnMouseMove(this, shift, x, y);
}

void TControl::Resize() {
  if (OnResize)
    OnResize(this);
}

// --- notifications ------------------------------------------------------------

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

// Passes true for visible because visible_ is already false when the control has just been hidden,
// and its area must still be repainted. The background is left unerased only for an opaque control
// that is now shown.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, visible_ && control_style_.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& message) {
  if (!parent_color_ || parent_ == nullptr)
    return;
  const TParentValueMessage parent(message);
  const TColor color = parent.HasValue() ? static_cast<TColor>(parent.Value()) : parent_->Color();
  SetColor(color);
  // SetColor treats any colour as the control's own and clears this flag, so it is set again;
  // otherwise the control would follow its parent only once.
  parent_color_ = true;
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!parent_font_ || parent_ == nullptr)
    return;
  // Assign triggers FontChanged through the font's OnChange. The flag keeps that call from
  // clearing parent_font_.
  TStateScope taking_parent_font(g_taking_parent_font, true);
  font_->Assign(&parent_->Font());
}

// --- painting -----------------------------------------------------------------

HWND TControl::ParentHandleForDrawing() const { return parent_ != nullptr ? parent_->WindowHandle() : nullptr; }

void TControl::InvalidateControl(bool is_visible, bool is_opaque) {
  // Without a parent window there is nothing on screen to repaint.
  if (!is_visible || parent_ == nullptr || !parent_->HandleAllocated())
    return;
  const RECT bounds = BoundsRect();
  // The area belongs to the parent's window, and BoundsRect is already in that window's client
  // coordinates. The background is erased only if neither the control nor its parent is opaque.
  InvalidateRect(parent_->WindowHandle(), &bounds,
                 !(is_opaque || parent_->ControlStyle().Contains(csOpaque)) ? TRUE : FALSE);
}

void TControl::Invalidate() { InvalidateControl(visible_, control_style_.Contains(csOpaque)); }

void TControl::Update() {
  if (parent_ != nullptr)
    parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (parent_ != nullptr)
    parent_->MoveToZEnd(this, true);
}

void TControl::SendToBack() {
  if (parent_ != nullptr)
    parent_->MoveToZEnd(this, false);
}

// Scales the edges and derives the size from them, so that neighbours stay adjacent after
// rounding. At 3/2, left 1 and width 1 give edges 2 and 3, so width 1, and a neighbour at 2 moves
// to 3. Scaling the width by itself would give 2 and overlap it.
void TControl::ChangeScale(int32_t multiplier, int32_t divider) {
  if (multiplier == divider || divider == 0)
    return;
  const int32_t left = MulDiv(left_, multiplier, divider);
  const int32_t top = MulDiv(top_, multiplier, divider);
  const int32_t width = MulDiv(left_ + width_, multiplier, divider) - left;
  const int32_t height = MulDiv(top_ + height_, multiplier, divider) - top;
  SetBounds(left, top, width, height);
  // A font taken from the parent is left alone; setting its height here would also be a second
  // scaling once the parent's font has been scaled.
  if (!parent_font_)
    font_->SetHeight(MulDiv(font_->Height(), multiplier, divider));
}

// --- TGraphicControl -----------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
  // The canvas must remain a TControlCanvas, because WMPaint casts it back to that type without a
  // check.
  auto canvas = std::make_unique<TControlCanvas>();
  canvas->SetControl(this);
  canvas_ = std::move(canvas);
}

TGraphicControl::~TGraphicControl() {
  // Leave the parent before the canvas goes: the parent paints its graphic
  // children with it.
  SetParent(nullptr);
}

TCanvas& TGraphicControl::Canvas() { return *canvas_; }

void TGraphicControl::WMPaint(TMessage& message) {
  // A graphic control has no window: it paints only on its parent's DC.
  const HDC dc = TPaintMessage(message).DC();
  if (dc == nullptr || ComponentState().Contains(csDestroying))
    return;
  // The canvas draws on the parent's DC only within this scope, so Paint must not keep the handle
  // for later.
  TCanvasHandleScope painting(static_cast<TControlCanvas&>(*canvas_), dc);
  Paint();
}

// --- lookups ---------------------------------------------------------------------

TCustomForm* GetParentForm(TControl* control) {
  if (control == nullptr)
    return nullptr;
  // Climbs to the topmost control, so a form placed inside another control yields the outer one.
  // The result is null if the top is not a form, as for a control that has no parent yet.
  while (control->Parent() != nullptr)
    control = control->Parent();
  return dynamic_cast<TCustomForm*>(control);
}

TControl* FindDragTarget(TPoint screen_point, bool allow_disabled) {
  TWinControl* window = FindControl(WindowFromPoint(screen_point));
  if (window == nullptr)
    return nullptr;
  // WindowFromPoint finds only windows, so the graphic children have to be looked up within the
  // window. If no child lies at the point, the window itself is the target.
  TControl* child = window->ControlAtPos(window->ScreenToClient(screen_point), allow_disabled);
  return child != nullptr ? child : window;
}
