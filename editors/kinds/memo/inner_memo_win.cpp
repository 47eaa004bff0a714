/*
 * Implements the edit control inside a memo editor and the helper object through which the editor
 * reaches it. A message goes to the editor first, then to HandleOwnMessage, and to the toolkit
 * memo when neither has finished with it. The counter text_setting_ separates text set by this
 * code from text set from outside: only while it is zero does WM_SETTEXT become a new edit value
 * of the editor. Handlers that call out to code able to destroy the control hold an alive token
 * and test it before they touch a member again. The rest reports the system scroll bars' places
 * and paints the frame without them.
 */
#include "editors/kinds/memo/inner_memo_win.h"

#include <string>

#include "editors/kinds/memo/inner_memo_text.h"
#include "editors/kinds/memo/memo_rules.h"
#include "editors/kinds/memo/memo_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

constexpr uint16_t kTabKey = 9;
constexpr uint16_t kEscKey = 27;
// The toolkit memo's sunken border, which the editor's window region cuts
// away: the system bars' client positions lie this far inside the window.
constexpr int32_t kBorderWidth = 2;

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative.
bool IsControlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// --- the interface object --------------------------------------------------------

TWinControl* TlxCustomInnerMemoHelper::GetControl() { return memo_; }

TlxContainer* TlxCustomInnerMemoHelper::GetControlContainer() { return memo_->GetControlContainer(); }

LRESULT TlxCustomInnerMemoHelper::CallDefWndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return memo_->CallDefaultProc(message, wparam, lparam);
}

// The control's text itself: the lines are the rows shown, wrapped ones too.
void TlxCustomInnerMemoHelper::GetEditValue(Variant& value) { value = Variant(memo_->Text()); }

const TNotifyEvent& TlxCustomInnerMemoHelper::GetOnChange() const { return memo_->OnChange; }

bool TlxCustomInnerMemoHelper::GetReadOnly() const { return memo_->ReadOnly(); }

void TlxCustomInnerMemoHelper::LockBounds(bool lock) { memo_->LockBounds(lock); }

// Taking the focus runs DoEnter, which selects the whole text when the memo's own auto-select flag
// is set. The flag is off for the length of the call, so the present selection survives, and the
// scope exit puts the former value back.
void TlxCustomInnerMemoHelper::SafelyFocusInnerControl() {
  const bool auto_select = memo_->OwnAutoSelect();
  memo_->SetOwnAutoSelect(false);
  TScopeExit restore([this, auto_select] { memo_->SetOwnAutoSelect(auto_select); });
  if (memo_->CanFocus())
    memo_->SetFocus();
}

// Takes one of three paths. Without a window the text is simply stored; without an editor it is
// set quietly; with both, it is set quietly while the editor's change events are locked. A null
// value gives an empty text.
void TlxCustomInnerMemoHelper::SetEditValue(const Variant& value) {
  const std::string text = VarToStrDef(value, "");
  if (!memo_->HandleAllocated()) {
    memo_->SetText(text);
    return;
  }
  TlxCustomMemo* editor = memo_->Editor();
  if (editor == nullptr) {
    memo_->SetTextQuietly(text);
    return;
  }
  // The text becomes the editor's own value: a change of text is news
  // (OnChange), a new edit value is not.
  editor->LockChangeEvents(true);
  // The unlocking waits for the end of the function, so the emptying and the final setting of the
  // text share one lock.
  TScopeExit unlock([editor] { editor->UnlockChangeEventsDroppingEditValueChanged(); });
  if (editor->IsInplace() && memo_->WordWrap())
    memo_->SetTextQuietly("");
  memo_->SetTextQuietly(text);
}

void TlxCustomInnerMemoHelper::SetParent(TWinControl* parent) { memo_->SetParent(parent); }

void TlxCustomInnerMemoHelper::SetOnChange(TNotifyEvent handler) { memo_->OnChange = std::move(handler); }

void TlxCustomInnerMemoHelper::SetReadOnly(bool value) { memo_->SetReadOnly(value); }

void TlxCustomInnerMemoHelper::ClearSelection() { memo_->ClearSelection(); }

void TlxCustomInnerMemoHelper::CopyToClipboard() { memo_->CopyToClipboard(); }

TAlignment TlxCustomInnerMemoHelper::GetAlignment() const { return memo_->Alignment(); }

bool TlxCustomInnerMemoHelper::GetAutoSelect() const { return memo_->OwnAutoSelect(); }

TEditCharCase TlxCustomInnerMemoHelper::GetCharCase() const { return memo_->CharCase(); }

int32_t TlxCustomInnerMemoHelper::GetFirstVisibleCharIndex() {
  if (!memo_->HandleAllocated())
    return 0;
  // For an edit control the answer packs the index of the character nearest the client area's top
  // left corner into the low word and its line into the high word.
  return LOWORD(SendMessageW(memo_->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(0, 0)));
}

bool TlxCustomInnerMemoHelper::GetHideSelection() const { return memo_->HideSelection(); }

TImeMode TlxCustomInnerMemoHelper::GetImeMode() const { return memo_->ImeMode(); }

std::string TlxCustomInnerMemoHelper::GetImeName() const { return memo_->ImeName(); }

bool TlxCustomInnerMemoHelper::IsKeyConsumed() const { return memo_->KeyConsumed(); }

int32_t TlxCustomInnerMemoHelper::GetMaxLength() const { return memo_->MaxLength(); }

bool TlxCustomInnerMemoHelper::GetOEMConvert() const { return memo_->OEMConvert(); }

const TNotifyEvent& TlxCustomInnerMemoHelper::GetOnSelChange() const { return memo_->OnSelChange; }

int32_t TlxCustomInnerMemoHelper::GetSelLength() { return memo_->SelLength(); }

int32_t TlxCustomInnerMemoHelper::GetSelStart() { return memo_->SelStart(); }

std::string TlxCustomInnerMemoHelper::GetSelText() { return memo_->SelText(); }

// A request made before the window exists is dropped, not remembered; the setters of the
// selection's start and length below do the same.
void TlxCustomInnerMemoHelper::SelectAll() {
  if (memo_->HandleAllocated())
    memo_->SelectAll();
}

void TlxCustomInnerMemoHelper::SetAlignment(TAlignment value) {
  if (memo_->Alignment() != value)
    memo_->SetAlignment(value);
}

void TlxCustomInnerMemoHelper::SetAutoSelect(bool value) { memo_->SetOwnAutoSelect(value); }

void TlxCustomInnerMemoHelper::SetCharCase(TEditCharCase value) { memo_->SetCharCase(value); }

void TlxCustomInnerMemoHelper::SetHideSelection(bool value) { memo_->SetHideSelection(value); }

void TlxCustomInnerMemoHelper::SetKeyConsumed(bool value) { memo_->SetKeyConsumed(value); }

void TlxCustomInnerMemoHelper::SetImeMode(TImeMode value) { memo_->SetImeMode(value); }

void TlxCustomInnerMemoHelper::SetImeName(const std::string& value) { memo_->SetImeName(value); }

void TlxCustomInnerMemoHelper::SetMaxLength(int32_t value) { memo_->SetMaxLength(value); }

void TlxCustomInnerMemoHelper::SetOEMConvert(bool value) { memo_->SetOEMConvert(value); }

void TlxCustomInnerMemoHelper::SetOnSelChange(TNotifyEvent handler) { memo_->OnSelChange = std::move(handler); }

void TlxCustomInnerMemoHelper::SetSelLength(int32_t value) {
  if (memo_->HandleAllocated())
    memo_->SetSelLength(value);
}

void TlxCustomInnerMemoHelper::SetSelStart(int32_t value) {
  if (memo_->HandleAllocated())
    memo_->SetSelStart(value);
}

void TlxCustomInnerMemoHelper::SetSelText(const std::string& value) { memo_->SetSelText(value); }

TPoint TlxCustomInnerMemoHelper::GetCaretPos() { return memo_->HandleAllocated() ? memo_->CaretPos() : TPoint(0, 0); }

TStrings& TlxCustomInnerMemoHelper::GetLines() { return memo_->Lines(); }

TScrollStyle TlxCustomInnerMemoHelper::GetScrollBars() const { return memo_->ScrollBars(); }

bool TlxCustomInnerMemoHelper::GetWantReturns() const { return memo_->WantReturns(); }

bool TlxCustomInnerMemoHelper::GetWantTabs() const { return memo_->WantTabs(); }

bool TlxCustomInnerMemoHelper::GetWordWrap() const { return memo_->WordWrap(); }

void TlxCustomInnerMemoHelper::SetCaretPos(const TPoint& position) {
  if (!memo_->HandleAllocated())
    return;
  const HWND window = memo_->Handle();
  const auto line_start = static_cast<int32_t>(SendMessageW(window, EM_LINEINDEX, static_cast<WPARAM>(position.Y), 0));
  const int32_t at = line_start + position.X;
  // Equal start and end leave an empty selection, which is just the caret.
  SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
}

void TlxCustomInnerMemoHelper::SetScrollBars(TScrollStyle value) { memo_->SetScrollBars(value); }

void TlxCustomInnerMemoHelper::SetWantReturns(bool value) { memo_->SetWantReturns(value); }

void TlxCustomInnerMemoHelper::SetWantTabs(bool value) { memo_->SetWantTabs(value); }

void TlxCustomInnerMemoHelper::SetWordWrap(bool value) { memo_->SetWordWrap(value); }

// --- the control -------------------------------------------------------------------

TlxCustomInnerMemo::TlxCustomInnerMemo(TComponent* owner) : TlxInnerEditForwarding(owner) {
  if (!ComponentState().Contains(csDesigning))
    SetCursor(crIBeam);
  ControlStyle().Include(csDoubleClicks);
  SetParentColor(true);
  SetParentFont(true);
  // The toolkit's automatic selection stays off because DoEnter does the selecting, under the
  // separate flag own_auto_select_ that SafelyFocusInnerControl can suspend.
  SetAutoSelect(false);
  helper_ = std::make_unique<TlxCustomInnerMemoHelper>(this);
  FinishCreating();
}

TlxCustomInnerMemo::~TlxCustomInnerMemo() = default;

TlxContainer* TlxCustomInnerMemo::GetControlContainer() { return Editor(); }

// Sets the lines without the editor taking the text for a new value: HandleSetText stops short
// while the counter is above zero. It is a count and not a flag because settings can nest: if
// HandleSetText has raised it to 1 and the editor sets the text again, it goes to 2 and back to 1,
// still quiet.
void TlxCustomInnerMemo::SetTextQuietly(const std::string& text) {
  ++text_setting_;
  TScopeExit lower([this] { --text_setting_; });
  Lines().SetText(text);
}

void TlxCustomInnerMemo::CreateParams(TCreateParams& params) {
  TMemo::CreateParams(params);
  // Growing never needs a full repaint; with rows that do not wrap,
  // neither does widening.
  params.WindowClass.style &= ~static_cast<UINT>(CS_VREDRAW);
  // Only wrapped rows without a horizontal bar keep CS_HREDRAW, since a new width can move their
  // breaks.
  if (ScrollBars() == ssHorizontal || ScrollBars() == ssBoth || !WordWrap())
    params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW);
}

void TlxCustomInnerMemo::CreateWindowHandle(const TCreateParams& params) {
  {
    // Text that reaches the new window in this block is the control's own, so it must not come
    // back to the editor as a changed value. The block ends before the editor is called, with the
    // counter lowered again.
    ++text_setting_;
    TScopeExit lower([this] { --text_setting_; });
    TMemo::CreateWindowHandle(params);
    // The lines take the control's line breaks.
    Lines().SetText(Text());
  }
  TlxCustomMemo* editor = Editor();
  if (editor == nullptr || IsDestroying())
    return;
  // A new window has no region yet: the border must be cut away again.
  editor->ApplyInnerControlRegion();
  editor->SyncScrollBarsWithInnerControl(false);
}

// The selecting comes after the inherited handling and needs a window.
void TlxCustomInnerMemo::DoEnter() {
  TMemo::DoEnter();
  if (own_auto_select_ && HandleAllocated())
    SelectAll();
}

// --- what goes on to the editor ---------------------------------------------------

void TlxCustomInnerMemo::KeyDown(uint16_t& key, TShiftState shift) { ForwardKey(key, shift, true); }

void TlxCustomInnerMemo::KeyUp(uint16_t& key, TShiftState shift) {
  // A Tab the memo does not want belongs to focus navigation, so its release is forwarded as key 0
  // and not as a Tab.
  if (key == kTabKey && !WantTabs())
    key = 0;
  ForwardKey(key, shift, false);
}

// The editor sees the character before the toolkit does and may change it or set it to zero. Zero
// means used up: the fact is recorded in KeyConsumed, which HandleKeyDownMessage and the helper
// read, and the inherited handler is not called.
void TlxCustomInnerMemo::KeyPress(char16_t& key) {
  SetKeyConsumed(false);
  TAliveToken alive = AliveToken();
  if (TlxCustomMemo* editor = Editor(); editor != nullptr && key != 0)
    editor->HandleKeyPress(key);
  // The editor's handler may have destroyed this control; from here on members would be gone.
  if (!alive.Alive())
    return;
  if (key == 0)
    SetKeyConsumed(true);
  else
    TMemo::KeyPress(key);
}

// --- messages --------------------------------------------------------------------------

void TlxCustomInnerMemo::WndProc(TMessage& message) {
  TlxCustomMemo* editor = Editor();
  // False while either the control or its editor is being torn down, so that neither hook below
  // calls into a half-destroyed editor.
  const bool served = editor != nullptr && !IsDestroying() && !editor->IsBeingDestroyed();
  // A key message the editor claims ends here: neither the hook below nor the control gets it.
  if (served && editor->HandleInnerControlKey(message))
    return;
  // The editor sees the message before the control handles it.
  if (served)
    editor->AfterInnerEditMessage(message);
  // With automatic dragging the press starts a drag of the editor and never reaches the edit
  // control, so it does not move the caret. Design mode is left out.
  if (served && (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) &&
      editor->DragMode() == dmAutomatic && !editor->IsDesigning()) {
    editor->BeginDrag(false);
    return;
  }
  if (!HandleOwnMessage(message))
    TMemo::WndProc(message);
}

// A second place for the editor to step in, after WndProc: it can stop a message that has come as
// far as the default handling.
void TlxCustomInnerMemo::DefaultHandler(TMessage& message) {
  TlxCustomMemo* editor = Editor();
  if (editor != nullptr && !IsDestroying() && editor->PreprocessInnerControlMessage(message))
    return;
  TMemo::DefaultHandler(message);
}

// Returns true when the message is finished, in which case WndProc does not pass it to the toolkit
// memo. Cases that need the inherited handling therefore call TMemo::WndProc themselves, at the
// point where the order requires it; returning false as well would leave it to run twice.
bool TlxCustomInnerMemo::HandleOwnMessage(TMessage& message) {
  TlxCustomMemo* editor = Editor();
  switch (message.Msg) {
    case WM_PAINT:
      // The text is drawn first, so the editor is told of a paint that has already happened.
      TMemo::WndProc(message);
      if (editor != nullptr && !IsDestroying())
        editor->NotifySpellCheckerPaint();
      return true;
    case WM_NCPAINT:
      HandleNonClientPaint(message);
      return true;
    case WM_GETDLGCODE:
      HandleGetDlgCode(message);
      return true;
    case CN_KEYDOWN:
      // Other keys return false and take the normal way through the toolkit memo. For Esc the flag
      // is set only while the inherited handler runs, and HandleGetDlgCode reads it.
      if (TKeyMessage(message).CharCode() != kEscKey)
        return false;
      {
        // A WM_GETDLGCODE asked meanwhile must not claim Esc for the text.
        TStateScope<bool> escape(escape_pressed_, true);
        TMemo::WndProc(message);
      }
      return true;
    case WM_KEYDOWN:
      HandleKeyDownMessage(message);
      return true;
    case WM_CLEAR:
      // The editor's own clearing deletes through the control.
      if (editor == nullptr || editor->IsClearing()) {
        message.Result = CallDefaultProc(message.Msg, message.WParam, message.LParam);
        return true;
      }
      return HandleSharedEditMessage(message);
    case WM_SETTEXT:
      HandleSetText(message);
      return true;
    case EM_REPLACESEL:
      HandleReplaceSel(message);
      return true;
    case WM_SETFOCUS:
      HandleFocusMessage(message, true);
      return true;
    case WM_KILLFOCUS:
      HandleFocusMessage(message, false);
      return true;
    case WM_SETFONT:
      // A new font can bring side margins of its own in the system's edit control, so the zero
      // margins are set after the font and not before.
      TMemo::WndProc(message);
      if (HandleAllocated())
        SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
      return true;
    case WM_WINDOWPOSCHANGING:
      TMemo::WndProc(message);
      if (editor != nullptr && !IsDestroying())
        editor->SyncScrollBarsWithInnerControl(false);
      return true;
    case WM_WINDOWPOSCHANGED:
      // Here the bars are matched before the inherited handling, while WM_WINDOWPOSCHANGING does
      // it afterwards.
      if (editor != nullptr && !IsDestroying())
        editor->SyncScrollBarsWithInnerControl(false);
      TMemo::WndProc(message);
      return true;
    case CM_MOUSELEAVE:
      TMemo::WndProc(message);
      if (editor != nullptr && !IsDestroying())
        editor->RefreshFromCursor(true);
      return true;
    default:
      return HandleSharedEditMessage(message);
  }
}

// Lets the control act on the key, then tells the editor about it only if it had no effect. The
// state saved beforehand is compared with the one afterwards; a consumed key, a changed state, a
// key set to zero, and the Up and Down keys all end the matter here.
void TlxCustomInnerMemo::HandleKeyDownMessage(TMessage& message) {
  TlxCustomMemo* editor = Editor();
  TlxCustomInnerTextEditPrevState state;
  lxSaveInnerTextEditState(helper_.get(), true, state);
  SetKeyConsumed(false);
  TAliveToken alive = AliveToken();
  TMemo::WndProc(message);
  // The editor pointer was fetched before the key was handled, and a key handler may destroy the
  // control, so the token is tested before anything else is used.
  if (!alive.Alive() || editor == nullptr)
    return;
  editor->RequestScrollBarsSync();
  TKeyMessage key_message(message);
  uint16_t key = key_message.CharCode();
  if (KeyConsumed() || lxInnerTextEditStateChanged(helper_.get(), state) || key == 0 || key == VK_UP || key == VK_DOWN)
    return;
  editor->FireAfterKeyDown(key, KeyDataToShiftState(key_message.KeyData()));
  // Whatever value the key has after the editor's turn goes back into the message for its sender.
  key_message.SetCharCode(key);
}

// Starts from the inherited answer and changes single bits of it, so the other wishes of the
// control stay as they are.
void TlxCustomInnerMemo::HandleGetDlgCode(TMessage& message) {
  TMemo::WndProc(message);
  TlxCustomMemo* editor = Editor();
  // With Ctrl held the Tab is not claimed on the editor's behalf, which leaves Ctrl+Tab to
  // navigation.
  if (editor != nullptr && editor->WantsTabKey() && !IsControlDown())
    message.Result |= DLGC_WANTTAB;
  if (escape_pressed_)
    message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
}

void TlxCustomInnerMemo::HandleFocusMessage(TMessage& message, bool gaining) {
  TlxCustomMemo* editor = Editor();
  // Judged before the inherited handling, which may run focus handlers; a teardown already under
  // way keeps the editor from being notified.
  const bool destroying = IsDestroying() || editor == nullptr || editor->IsBeingDestroyed();
  TAliveToken alive = AliveToken();
  TMemo::WndProc(message);
  if (!alive.Alive() || destroying)
    return;
  if (gaining) {
    // Focus that comes from the editor's own window has not entered the editor anew, so there is
    // no change to report. Losing the focus has no such exception here.
    const HWND from = TFocusMessage(message).OtherWindow();
    if (editor->HandleAllocated() && from == editor->Handle())
      return;
  }
  editor->HandleInnerFocusChanged();
}

// Text sent straight to the window becomes the editor's edit value. The control takes the text
// first, and the editor is told only if the control survived and no setting by this code is in
// progress.
void TlxCustomInnerMemo::HandleSetText(TMessage& message) {
  TAliveToken alive = AliveToken();
  TMemo::WndProc(message);
  TlxCustomMemo* editor = Editor();
  if (!alive.Alive() || text_setting_ > 0 || editor == nullptr || IsDestroying())
    return;
  // Giving the editor its value may set this control's text again; the raised counter keeps that
  // from coming back here as another new value.
  ++text_setting_;
  TScopeExit lower([this] { --text_setting_; });
  // A null text pointer stands for an empty text.
  const char16_t* wide = TSetTextMessage(message).Text();
  editor->SetEditValueUnlocked(Variant(wide != nullptr ? Utf16ToUtf8(wide) : std::string()));
}

// Inserts the replacement with its line breaks normalized, then has the editor refresh its edit
// value. The message is lent a local string for the call, and a null pointer is treated as an
// empty text.
void TlxCustomInnerMemo::HandleReplaceSel(TMessage& message) {
  TSetTextMessage replacement(message);
  const char16_t* original = replacement.Text();
  const std::u16string normalized = lxNormalizeMemoLineBreaks(original != nullptr ? original : u"");
  replacement.SetText(normalized.c_str());
  // The sender must get its own pointer back, because the local string dies with this function.
  // Being declared after that string, the guard runs before the string is freed.
  TScopeExit restore([&replacement, original] { replacement.SetText(original); });
  message.Result = CallDefaultProc(message.Msg, message.WParam, message.LParam);
  if (TlxCustomMemo* editor = Editor(); editor != nullptr && !IsDestroying())
    editor->RefreshEditValue();
}

// --- the scroll bars -----------------------------------------------------------------------

TRect TlxCustomInnerMemo::SystemScrollBarRect(LONG object_id) {
  // An empty rectangle stands for no bar to show: no window, no information from the system, or a
  // bar that is invisible or off screen.
  if (IsDestroying() || !HandleAllocated())
    return TRect();
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!lxGetScrollBarInfo(Handle(), object_id, info))
    return TRect();
  // Element 0 describes the bar as a whole; the later ones describe its arrows, page areas and
  // thumb.
  if ((info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0)
    return TRect();
  const TPoint top_left = ScreenToClient(TPoint(info.rcScrollBar.left, info.rcScrollBar.top));
  const int32_t width = info.rcScrollBar.right - info.rcScrollBar.left;
  const int32_t height = info.rcScrollBar.bottom - info.rcScrollBar.top;
  // The result counts from the window's corner, not the client area's. A bar 17 wide at client
  // position (100, 0) gets left 102, top 2 and right 119.
  return Bounds(top_left.X + kBorderWidth, top_left.Y + kBorderWidth, width, height);
}

TRect TlxCustomInnerMemo::ScrollBarCorner() {
  return lxMemoScrollBarCorner(SystemScrollBarRect(OBJID_HSCROLL), SystemScrollBarRect(OBJID_VSCROLL));
}

void TlxCustomInnerMemo::HandleNonClientPaint(TMessage& message) {
  // Without scroll bar information the system's own frame painting is kept, bars included.
  if (!lxIsScrollBarInfoAvailable() || !HandleAllocated()) {
    TMemo::WndProc(message);
    return;
  }
  // The system bars keep their ranges for the editor's bars but are not
  // painted: the styles are off while the frame is drawn.
  const HWND window = Handle();
  const auto bar_styles = static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL);
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~bar_styles);
  TMemo::WndProc(message);
  // The bits to put back come from the ScrollBars property, not from the style read earlier, so
  // the window ends up with the bars the property asks for.
  LONG_PTR wanted = 0;
  const TScrollStyle bars = ScrollBars();
  if (bars == ssHorizontal || bars == ssBoth)
    wanted |= WS_HSCROLL;
  if (bars == ssVertical || bars == ssBoth)
    wanted |= WS_VSCROLL;
  // The style is read afresh, so other bits that changed during the painting are kept.
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | wanted);
  // Only two bars together leave a square between their ends that neither of them covers.
  if (bars != ssBoth)
    return;
  const TRect corner = ScrollBarCorner();
  TlxCustomMemo* editor = Editor();
  if (corner.IsEmpty() || editor == nullptr)
    return;
  // The corner lies outside the client area, so a device context for the whole window is needed.
  // Its origin is the window's corner, the same one SystemScrollBarRect counts from.
  const TWindowDC dc(window, TWindowDC::kWholeWindow);
  if (dc.Handle() == nullptr)
    return;
  // A GDI brush needs a plain RGB value, so the painter's color is converted first; the holder
  // frees the brush on return.
  const TOwnedBrush brush(CreateSolidBrush(ColorToRGB(editor->GetPainter()->GetDefaultSizeGripAreaColor())));
  const RECT area = corner;
  FillRect(dc.Handle(), &area, brush.Get());
}
