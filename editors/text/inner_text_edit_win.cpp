/*
 * Runs the system edit control inside a text editor and tells the editor what happens to it. A
 * message reaches WndProc, where the editor may take it first; then HandleOwnMessage picks a
 * handler or leaves the message to the base class, and last the editor hears that it was handled.
 * The helper object gives the editor its view of the control and keeps a copied selection while an
 * input-method character is pending. Handlers can run program code that destroys the control, so
 * they hold an alive token across such calls and touch no member once it reports the control gone.
 */
#include "editors/text/inner_text_edit_win.h"

#include <algorithm>

#include "editors/core/key_chars.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

using key_chars::kEnter;
using key_chars::kEscape;
using key_chars::kTab;

// The high bit of GetKeyState marks a key that is down, which makes the returned SHORT negative.
bool IsControlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// --- the interface object --------------------------------------------------

TWinControl* TlxCustomInnerTextEditHelper::GetControl() { return edit_; }

TlxContainer* TlxCustomInnerTextEditHelper::GetControlContainer() { return edit_->GetControlContainer(); }

// Calls the default procedure directly, so the message does not pass through WndProc and
// HandleOwnMessage again.
LRESULT TlxCustomInnerTextEditHelper::CallDefWndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return edit_->CallDefaultProc(message, wparam, lparam);
}

void TlxCustomInnerTextEditHelper::GetEditValue(Variant& value) { value = Variant(edit_->Text()); }

const TNotifyEvent& TlxCustomInnerTextEditHelper::GetOnChange() const { return edit_->OnChange; }

bool TlxCustomInnerTextEditHelper::GetReadOnly() const { return edit_->ReadOnly(); }

void TlxCustomInnerTextEditHelper::LockBounds(bool lock) { edit_->LockBounds(lock); }

// Auto-select is off while the focus moves, so that gaining the focus does not select the whole
// text and lose the caret's place. The scope guard puts the old setting back on every way out,
// also when the control cannot take the focus.
void TlxCustomInnerTextEditHelper::SafelyFocusInnerControl() {
  const bool auto_select = edit_->AutoSelect();
  edit_->SetAutoSelect(false);
  TScopeExit restore([this, auto_select] { edit_->SetAutoSelect(auto_select); });
  if (edit_->CanFocus())
    edit_->SetFocus();
}

// A null value becomes the empty text. The comparison has to come before SetText, since afterwards
// both texts would be equal. Change is called from here only at design time and only for a
// different text.
void TlxCustomInnerTextEditHelper::SetEditValue(const Variant& value) {
  const std::string text = VarToStrDef(value, "");
  const bool differs = text != edit_->Text();
  edit_->SetText(text);
  if (differs && edit_->ComponentState().Contains(csDesigning))
    edit_->Change();
}

void TlxCustomInnerTextEditHelper::SetParent(TWinControl* parent) { edit_->SetParent(parent); }

void TlxCustomInnerTextEditHelper::SetOnChange(TNotifyEvent handler) { edit_->OnChange = std::move(handler); }

void TlxCustomInnerTextEditHelper::SetReadOnly(bool value) { edit_->SetReadOnly(value); }

void TlxCustomInnerTextEditHelper::ClearSelection() { edit_->ClearSelection(); }

void TlxCustomInnerTextEditHelper::CopyToClipboard() { edit_->CopyToClipboard(); }

TAlignment TlxCustomInnerTextEditHelper::GetAlignment() const { return edit_->CurrentAlignment(); }

bool TlxCustomInnerTextEditHelper::GetAutoSelect() const { return edit_->AutoSelect(); }

TEditCharCase TlxCustomInnerTextEditHelper::GetCharCase() const { return edit_->CharCase(); }

TlxEditEchoMode TlxCustomInnerTextEditHelper::GetEchoMode() const { return edit_->EchoMode(); }

int32_t TlxCustomInnerTextEditHelper::GetFirstVisibleCharIndex() {
  if (!edit_->HandleAllocated())
    return 0;
  // The answer for the client area's top left corner holds the character index in its low word and
  // the line index in its high word, so only the low word is kept.
  return LOWORD(SendMessageW(edit_->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(0, 0)));
}

bool TlxCustomInnerTextEditHelper::GetHideSelection() const { return edit_->HideSelection(); }

char TlxCustomInnerTextEditHelper::GetPendingImeLeadByte() const { return edit_->PendingImeLeadByte(); }

TImeMode TlxCustomInnerTextEditHelper::GetImeMode() const { return edit_->ImeMode(); }

std::string TlxCustomInnerTextEditHelper::GetImeName() const { return edit_->ImeName(); }

bool TlxCustomInnerTextEditHelper::IsKeyConsumed() const { return edit_->KeyConsumed(); }

int32_t TlxCustomInnerTextEditHelper::GetMaxLength() const { return edit_->MaxLength(); }

bool TlxCustomInnerTextEditHelper::GetOEMConvert() const { return edit_->OEMConvert(); }

const TNotifyEvent& TlxCustomInnerTextEditHelper::GetOnSelChange() const { return edit_->OnSelChange; }

// Gives the character that was set, not the one on display: with none set this is 0, although
// password mode then shows an asterisk.
char16_t TlxCustomInnerTextEditHelper::GetPasswordChar() const { return edit_->EchoChar(); }

// While this holds, the selection getters and setters below work on the saved copy and leave the
// window's selection alone. HandleChar counts the state down and may write the copy back to the
// window.
bool TlxCustomInnerTextEditHelper::ImePending() const { return edit_->PendingImeState() > 0; }

int32_t TlxCustomInnerTextEditHelper::GetSelLength() { return ImePending() ? saved_sel_length_ : edit_->SelLength(); }

int32_t TlxCustomInnerTextEditHelper::GetSelStart() { return ImePending() ? saved_sel_start_ : edit_->SelStart(); }

std::string TlxCustomInnerTextEditHelper::GetSelText() { return edit_->SelText(); }

void TlxCustomInnerTextEditHelper::SelectAll() {
  if (edit_->HandleAllocated())
    edit_->SelectAll();
}

// An in-place editor whose properties ask for left alignment on editing gets left whatever is
// requested: a request for taRightJustify turns into taLeftJustify before the comparison, so
// nothing happens if the control is left-aligned already.
void TlxCustomInnerTextEditHelper::SetAlignment(TAlignment value) {
  if (alignment_lock_)
    return;
  TlxCustomTextEdit* editor = edit_->Editor();
  if (editor != nullptr && editor->IsInplace() && editor->ActiveProperties()->UseLeftAlignmentOnEditing())
    value = taLeftJustify;
  if (value == edit_->CurrentAlignment())
    return;
  // ApplyAlignment builds the window anew, and focus messages can lead back here through
  // UpdateFocusAlignment. The lock makes such a nested call return at once instead of starting a
  // second rebuild.
  TStateScope<bool> locked(alignment_lock_, true);
  edit_->ApplyAlignment(value);
}

void TlxCustomInnerTextEditHelper::SetAutoSelect(bool value) { edit_->SetAutoSelect(value); }

void TlxCustomInnerTextEditHelper::SetCharCase(TEditCharCase value) { edit_->SetCharCase(value); }

void TlxCustomInnerTextEditHelper::SetEchoMode(TlxEditEchoMode value) { edit_->SetEchoMode(value); }

void TlxCustomInnerTextEditHelper::SetHideSelection(bool value) { edit_->SetHideSelection(value); }

void TlxCustomInnerTextEditHelper::SetKeyConsumed(bool value) { edit_->SetKeyConsumed(value); }

void TlxCustomInnerTextEditHelper::SetImeMode(TImeMode value) { edit_->SetImeMode(value); }

void TlxCustomInnerTextEditHelper::SetImeName(const std::string& value) { edit_->SetImeName(value); }

void TlxCustomInnerTextEditHelper::SetMaxLength(int32_t value) { edit_->SetMaxLength(value); }

void TlxCustomInnerTextEditHelper::SetOEMConvert(bool value) { edit_->SetOEMConvert(value); }

void TlxCustomInnerTextEditHelper::SetOnSelChange(TNotifyEvent handler) { edit_->OnSelChange = std::move(handler); }

void TlxCustomInnerTextEditHelper::SetPasswordChar(char16_t value) { edit_->SetEchoChar(value); }

// Without a window the value is dropped, not remembered for later. While an input-method character
// is pending it goes to the saved copy.
void TlxCustomInnerTextEditHelper::SetSelLength(int32_t value) {
  if (!edit_->HandleAllocated())
    return;
  if (ImePending())
    saved_sel_length_ = value;
  else
    edit_->SetSelLength(value);
}

void TlxCustomInnerTextEditHelper::SetSelStart(int32_t value) {
  if (!edit_->HandleAllocated())
    return;
  if (ImePending())
    saved_sel_start_ = value;
  else
    edit_->SetSelStart(value);
}

void TlxCustomInnerTextEditHelper::SetSelText(const std::string& value) { edit_->SetSelText(value); }

// --- the control -----------------------------------------------------------

TlxCustomInnerTextEdit::TlxCustomInnerTextEdit(TComponent* owner) : TlxInnerEditForwarding(owner) {
  // Made before the rest of the setup because the message handlers use helper_ without testing it
  // for null.
  helper_ = std::make_unique<TlxCustomInnerTextEditHelper>(this);
  ControlStyle().Include(csDoubleClicks);
  SetParentColor(true);
  SetParentFont(false);
  SetBorderStyle(bsNone);
  ApplyPasswordChar();
  FinishCreating();
}

TlxCustomInnerTextEdit::~TlxCustomInnerTextEdit() {
  // The timer's callback holds a bare pointer to this object, so the timer must not outlive it.
  double_click_timer_.Stop();
  helper_.reset();
}

TlxContainer* TlxCustomInnerTextEdit::GetControlContainer() { return Editor(); }

void TlxCustomInnerTextEdit::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // The alignment bits are cleared first because the base class may have set its own; a leftover
  // ES_CENTER would otherwise mix with ES_RIGHT. ES_LEFT is zero, so left alignment is simply the
  // absence of the other two.
  params.Style &= ~static_cast<DWORD>(WS_BORDER | WS_CAPTION | WS_THICKFRAME | ES_LEFT | ES_RIGHT | ES_CENTER);
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  // Without this style the edit control accepts only as much typed text as fits its width.
  params.Style |= ES_AUTOHSCROLL;
  switch (alignment_) {
    case taRightJustify:
      params.Style |= ES_RIGHT;
      break;
    case taCenter:
      params.Style |= ES_CENTER;
      break;
    case taLeftJustify:
      params.Style |= ES_LEFT;
      break;
  }
}

void TlxCustomInnerTextEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  // Margins belong to the window, so each newly built one needs them again; WM_SIZE sets them once
  // more.
  AdjustMargins();
}

void TlxCustomInnerTextEdit::AdjustMargins() { SetMargins(0, 1); }

void TlxCustomInnerTextEdit::ApplyAlignment(TAlignment value) {
  if (alignment_ == value)
    return;
  // Stored before the base call because the rebuild runs CreateParams, which reads this field. The
  // other order would create the new window with the old alignment.
  alignment_ = value;
  // The base keeps the style bit in its own setting and builds the window anew.
  SetAlignment(value);
}

void TlxCustomInnerTextEdit::SetEchoMode(TlxEditEchoMode value) {
  echo_mode_ = value;
  ApplyPasswordChar();
}

void TlxCustomInnerTextEdit::SetEchoChar(char16_t value) {
  if (echo_char_ == value)
    return;
  // The character is kept in every echo mode but applied only in password mode; a later
  // SetEchoMode picks it up.
  echo_char_ = value;
  if (echo_mode_ == eemPassword)
    ApplyPasswordChar();
}

// Turns mode and character into what the window shows. In password mode a set '#' shows '#' and an
// unset character (0) shows '*'; in other modes 0 is passed, which leaves the text readable.
void TlxCustomInnerTextEdit::ApplyPasswordChar() {
  char16_t shown = 0;
  if (echo_mode_ == eemPassword)
    shown = echo_char_ != 0 ? echo_char_ : u'*';
  SetPasswordChar(shown);
}

// Switches between the properties' alignment and left as the focus comes and goes. A right-aligned
// editor with left alignment on editing becomes left-aligned while its form's focus is in it and
// right-aligned again afterwards. If the properties already want left, no switch is made.
void TlxCustomInnerTextEdit::UpdateFocusAlignment() {
  TlxCustomTextEdit* editor = Editor();
  if (editor == nullptr)
    return;
  TlxCustomTextEditProperties* properties = editor->ActiveProperties();
  const TAlignment wanted = properties->GetAlignment()->Horz();
  if (properties->UseLeftAlignmentOnEditing() && wanted != taLeftJustify)
    helper_->SetAlignment(editor->HasFocusInForm() ? taLeftJustify : wanted);
  editor->RefreshFromCursor(false);
}

bool TlxCustomInnerTextEdit::DoubleClickTimerRunning() const { return double_click_timer_.Active(); }

void TlxCustomInnerTextEdit::StopDoubleClickTimer() { double_click_timer_.Stop(); }

void TlxCustomInnerTextEdit::StartDoubleClickTimer() {
  // The callback only stops the timer, so it fires once, and a running timer means that a second
  // click still counts as part of a double click.
  double_click_timer_.Start(lxDoubleClickTime(), [this] { StopDoubleClickTimer(); });
}

// --- what goes on to the editor ---------------------------------------------

void TlxCustomInnerTextEdit::KeyDown(uint16_t& key, TShiftState shift) { ForwardKey(key, shift, true); }

void TlxCustomInnerTextEdit::KeyUp(uint16_t& key, TShiftState shift) {
  // The key is cleared but still forwarded, so the forwarding code sees a release with key 0 and
  // not a Tab.
  if (key == kTab)
    key = 0;
  ForwardKey(key, shift, false);
}

// Sends a typed character to the editor first and to the base class only if it is still nonzero.
// Anyone along the way refuses the character by setting it to 0, which is then recorded as
// consumed for HandleChar and HandleKeyDownMessage to read.
void TlxCustomInnerTextEdit::KeyPress(char16_t& key) {
  StopDoubleClickTimer();
  SetKeyConsumed(false);
  // Tab moves the focus; it is never typed into the text.
  if (key == kTab)
    key = 0;
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit* editor = Editor();
  if (editor != nullptr && key != 0)
    editor->HandleKeyPress(key);
  // The editor's key handler may have destroyed this control; no member may be used after that.
  if (!alive.Alive())
    return;
  if (editor != nullptr && (key == kEnter || key == kEscape)) {
    const bool closed_popup = editor->KeyClosedPopup();
    // Reset at once, so that one closing of the popup swallows one Enter or Escape and not a later
    // one as well.
    editor->SetKeyClosedPopup(false);
    // Enter in a standalone editor with BeepOnEnter off is swallowed here, whereas Escape there
    // goes on to the base class unless it has just closed the popup. In-place editors swallow
    // both.
    if (editor->IsInplace() || closed_popup || (key == kEnter && !editor->BeepOnEnter()))
      key = 0;
  }
  if (key == 0)
    SetKeyConsumed(true);
  else
    TCustomEdit::KeyPress(key);
}

// --- messages ------------------------------------------------------------------

void TlxCustomInnerTextEdit::WndProc(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  if (editor != nullptr && !IsDestroying() && editor->HandleInnerControlKey(message))
    return;
  TAliveToken alive = AliveToken();
  if (!HandleOwnMessage(message))
    TCustomEdit::WndProc(message);
  // The editor is told only if the control survived and still belongs to the same editor, since
  // handling the message may have destroyed it or moved it elsewhere.
  if (alive.Alive() && editor != nullptr && !IsDestroying() && Editor() == editor)
    editor->AfterInnerEditMessage(message);
}

// Gives the editor a last chance to take a message before the window's default processing.
void TlxCustomInnerTextEdit::DefaultHandler(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  if (editor != nullptr && !IsDestroying() && editor->PreprocessInnerControlMessage(message))
    return;
  TCustomEdit::DefaultHandler(message);
}

bool TlxCustomInnerTextEdit::HandleOwnMessage(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  switch (message.Msg) {
    case WM_CHAR:
      HandleChar(message);
      return true;
    case WM_KEYDOWN:
      HandleKeyDownMessage(message);
      return true;
    case WM_IME_CHAR: {
      // A double-byte character comes with its lead byte in the high byte.
      const char16_t ime_char = TCharMessage(message).Char();
      // Set before the default processing below, because HandleChar counts this value down by one
      // for each WM_CHAR: 2 lasts for two of them, 1 for one.
      ime_pending_ = (ime_char & 0xFF00) != 0 ? 2 : 1;
      ime_lead_byte_ = static_cast<char>((ime_char >> 8) & 0xFF);
      // Reads the control's own selection; the helper's getters would already answer with the old
      // saved copy, as the state is now pending.
      helper_->SaveImeSelection(SelStart(), SelLength());
      message.Result = CallDefaultProc(message.Msg, message.WParam, message.LParam);
      return true;
    }
    case WM_GETDLGCODE:
      HandleGetDlgCode(message);
      return true;
    case WM_LBUTTONDOWN:
      HandleLeftButtonDown(message);
      return true;
    case WM_LBUTTONDBLCLK:
      if (editor != nullptr && editor->DragMode() == dmAutomatic && !editor->IsDesigning()) {
        editor->BeginDrag(false);
        return true;
      }
      // The pair of clicks is already being handled through HandleLeftButtonDown, so the system's
      // own double-click message is dropped.
      if (DoubleClickTimerRunning())
        return true;
      return false;
    case WM_UNDO:
      message.Result = CallDefaultProc(message.Msg, message.WParam, message.LParam);
      if (editor != nullptr)
        editor->AfterUndo();
      return true;
    case WM_SETFOCUS:
      HandleFocusMessage(message, true);
      return true;
    case WM_KILLFOCUS:
      HandleFocusMessage(message, false);
      return true;
    case WM_SIZE:
      // The base class handles the new size first; the margins are then set on top of its result.
      TCustomEdit::WndProc(message);
      AdjustMargins();
      return true;
    case WM_ERASEBKGND:
      // Reports the background as erased without painting it, which avoids flicker.
      message.Result = 1;
      return true;
    case WM_NCPAINT:
      message.Result = 0;
      return true;
    case CM_MOUSELEAVE:
      TCustomEdit::WndProc(message);
      if (editor != nullptr)
        editor->RefreshFromCursor(true);
      return true;
    default:
      return HandleSharedEditMessage(message);
  }
}

// Compares the state before and after the character. If the selection or text changed and the key
// was not consumed, the editor leaves its lookup text mode.
void TlxCustomInnerTextEdit::HandleChar(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  TlxCustomInnerTextEditPrevState state;
  lxSaveInnerTextEditState(helper_.get(), true, state);
  SetKeyConsumed(false);
  TAliveToken alive = AliveToken();
  TCustomEdit::WndProc(message);
  if (!alive.Alive() || editor == nullptr)
    return;
  if (ime_pending_ > 0) {
    --ime_pending_;
    // Once the last pending character has arrived and a lookup completed the text, the saved
    // selection is put back. The start goes first, since setting it can collapse the length.
    if (ime_pending_ == 0 && editor->CompletedByLookup()) {
      SetSelStart(helper_->SavedSelStart());
      SetSelLength(helper_->SavedSelLength());
    }
  }
  editor->EndLookupChange();
  if (!KeyConsumed() && lxInnerTextEditStateChanged(helper_.get(), state))
    editor->SetLookupTextMode(false);
}

void TlxCustomInnerTextEdit::HandleKeyDownMessage(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  const TKeyMessage key_message(message);
  if (editor != nullptr && editor->IsPopupOpen()) {
    const uint32_t shift_bits = static_cast<uint32_t>(KeyDataToShiftState(key_message.KeyData()).Bits());
    // With the popup open, navigation keys go to the lookup's list window and never reach the edit
    // control, so the caret stays where it is. Without a list window the key is still swallowed.
    if (editor->ActiveProperties()->IsLookupNavigationKey(key_message.CharCode(), shift_bits)) {
      if (IlxTextEditLookupData* lookup = editor->GetLookupDataIntf())
        if (TWinControl* list = lookup->GetListControl(); list != nullptr && list->HandleAllocated())
          SendMessageW(list->Handle(), WM_KEYDOWN, message.WParam, message.LParam);
      return;
    }
  }
  TlxCustomInnerTextEditPrevState state;
  lxSaveInnerTextEditState(helper_.get(), true, state);
  SetKeyConsumed(false);
  TAliveToken alive = AliveToken();
  TCustomEdit::WndProc(message);
  if (!alive.Alive() || editor == nullptr)
    return;
  uint16_t key = key_message.CharCode();
  // The after-key event is for keys that did nothing here: Left at the very start of the text
  // fires it, while Left in the middle moves the caret and does not.
  if (key != 0 && !KeyConsumed() && !lxInnerTextEditStateChanged(helper_.get(), state))
    editor->FireAfterKeyDown(key, KeyDataToShiftState(key_message.KeyData()));
}

// Handles the click that focuses an editor about to switch to left alignment, the start of an
// automatic drag, and the second click of a pair that the switch broke up.
void TlxCustomInnerTextEdit::HandleLeftButtonDown(TMessage& message) {
  TlxCustomTextEdit* editor = Editor();
  TlxCustomTextEditProperties* properties = editor != nullptr ? editor->ActiveProperties() : nullptr;
  if (properties != nullptr && properties->UseLeftAlignmentOnEditing() &&
      properties->GetAlignment()->Horz() != taLeftJustify && !Focused()) {
    ControlState().Include(csLButtonDown);
    // Focus comes first because it may rebuild the window with the new alignment; the click is
    // then handled by the window that stays. The rebuild keeps the system from pairing this click
    // with the next, which is why the timer does it.
    SetFocus();
    TCustomEdit::WndProc(message);
    StartDoubleClickTimer();
    switching_click_ = true;
    return;
  }
  if (editor != nullptr && editor->DragMode() == dmAutomatic && !editor->IsDesigning()) {
    editor->BeginDrag(false);
    return;
  }
  if (DoubleClickTimerRunning()) {
    // The click after the one that switched the alignment is the second of
    // a double click.
    message.Msg = WM_LBUTTONDBLCLK;
    StartDoubleClickTimer();
  }
  switching_click_ = false;
  // Goes straight to the base class, so a message changed to a double click is not dropped by the
  // WM_LBUTTONDBLCLK case.
  TCustomEdit::WndProc(message);
}

void TlxCustomInnerTextEdit::HandleGetDlgCode(TMessage& message) {
  message.Result = CallDefaultProc(message.Msg, message.WParam, message.LParam) | DLGC_WANTCHARS;
  TlxCustomTextEdit* editor = Editor();
  if (editor == nullptr)
    return;
  // Ctrl+Tab is left to the dialog even when the editor wants Tab.
  if (editor->WantsTabKey() && !IsControlDown())
    message.Result |= DLGC_WANTTAB;
  // In-place editors and open popups need Enter, Escape and the arrows themselves; otherwise the
  // dialog would act on them.
  if (editor->IsInplace() || editor->IsPopupOpen())
    message.Result |= DLGC_WANTALLKEYS;
}

void TlxCustomInnerTextEdit::HandleFocusMessage(TMessage& message, bool gaining) {
  TlxCustomTextEdit* editor = Editor();
  // Worked out before any base call, and true also for a missing editor, so the code below may use
  // the pointer whenever this is false.
  const bool destroying = IsDestroying() || editor == nullptr || editor->IsBeingDestroyed();
  if (gaining) {
    if (!destroying)
      UpdateFocusAlignment();
    TAliveToken alive = AliveToken();
    TCustomEdit::WndProc(message);
    const HWND from = TFocusMessage(message).OtherWindow();
    // Focus that comes from the editor's own window has only moved inwards, so it is not reported
    // as a change.
    if (alive.Alive() && !destroying && (!editor->HandleAllocated() || from != editor->Handle()))
      editor->HandleInnerFocusChanged();
    return;
  }
  TAliveToken alive = AliveToken();
  TCustomEdit::WndProc(message);
  if (!alive.Alive() || destroying)
    return;
  StopDoubleClickTimer();
  UpdateFocusAlignment();
  editor->HandleInnerFocusChanged();
}

// --- unit routines ------------------------------------------------------------

void lxRunInnerEditClipboardMessage(TlxCustomTextEdit& editor, UINT message, bool read_only) {
  if (read_only && message != WM_CUT)
    return;
  TlxUserInputScope by_user(editor);
  if (message == WM_CUT && read_only)
    editor.CopyToClipboard();
  else if (message == WM_CUT)
    editor.CutToClipboard();
  else if (message == WM_PASTE)
    editor.PasteFromClipboard();
  else
    editor.ClearSelection();
}

// Reads through the interface, so while an input-method character is pending it records the saved
// selection, not the window's.
void lxSaveInnerTextEditState(IlxInnerTextEdit* inner_edit, bool save_text, TlxCustomInnerTextEditPrevState& state) {
  state.SelStart = inner_edit->GetSelStart();
  state.SelLength = inner_edit->GetSelLength();
  state.TextSaved = save_text;
  if (save_text) {
    Variant value;
    inner_edit->GetEditValue(value);
    state.Text = VarToStrDef(value, "");
  }
}

// The cheap selection test comes before the text is fetched. A lost window counts as a change, so
// callers do not treat the key as one that did nothing.
bool lxInnerTextEditStateChanged(IlxInnerTextEdit* inner_edit, const TlxCustomInnerTextEditPrevState& state) {
  if (!inner_edit->GetControl()->HandleAllocated())
    return true;
  if (inner_edit->GetSelStart() != state.SelStart || inner_edit->GetSelLength() != state.SelLength)
    return true;
  if (!state.TextSaved)
    return false;
  Variant value;
  inner_edit->GetEditValue(value);
  return !AnsiSameText(VarToStrDef(value, ""), state.Text);
}

// Finds the index by binary search, which needs positions that grow with the index. With
// characters at x = 0, 7 and 14 and the caret at 14, the search tries index 1 (7, too small), then
// 2 (14, fits) and returns 2. A caret behind the last character gives the text length, and without
// a window the result is 0.
int32_t lxGetCaretCharIndex(TCustomEdit* edit) {
  if (edit == nullptr || !edit->HandleAllocated())
    return 0;
  POINT caret{};
  GetCaretPos(&caret);
  const auto length = static_cast<int32_t>(GetWindowTextLengthW(edit->Handle()));
  const auto position_of = [edit](int32_t index) {
    // Characters scrolled out to the left have negative positions; the signed 16-bit cast keeps
    // them below the caret instead of turning them into large numbers.
    return static_cast<int16_t>(LOWORD(SendMessageW(edit->Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(index), 0)));
  };
  // The first character at or right of the caret.
  int32_t low = 0;
  int32_t high = length;
  // The middle stays below the length, so the window is never asked for the position behind the
  // last character.
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (position_of(middle) < caret.x)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}
