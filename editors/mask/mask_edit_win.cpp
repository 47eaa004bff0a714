/*
 * Runs a Windows edit control whose keys, pastes and values pass through a mask mode before they
 * reach the real EDIT inside. A key handler asks the mode first; the mode either lets the inner
 * edit carry on or changes text and selection itself through ModeSite, whose calls come back to
 * the guarded methods here. The guards keep such changes from being taken for input by the user.
 * PropertiesChanged replaces or recompiles the mode when the settings differ from what it was made
 * for, and while no mask is compiled the control mostly behaves as the plain text edit it derives
 * from.
 */
#include "editors/mask/mask_edit_win.h"

#include <algorithm>

#include "editors/core/edit_repository.h"
#include "editors/core/key_chars.h"
#include "editors/mask/mask_mode_regexpr.h"
#include "editors/mask/mask_mode_standard.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/clipboard.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kMaskEditKindText = "MaskEdit|Represents a generic masked edit control.";

using key_chars::kCtrlC;
using key_chars::kCtrlV;
using key_chars::kCtrlX;
using key_chars::kEnter;
using key_chars::kEscape;
using key_chars::kTab;

// Both emkRegExpr and emkRegExprEx count. The argument is an integer because modes report their
// kind as one.
bool IsRegExprKind(int32_t kind) { return kind != emkStandard; }

// The keys after which the inner edit's own handling may have moved the
// caret or changed the text.
bool MovesCaret(uint16_t key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END || key == VK_DELETE;
}

}  // namespace

// --- the mode's view of the edit -------------------------------------------------------

// What a mask mode needs of the edit, answered from the real EDIT inside.
class TlxCustomMaskEdit::ModeSite final : public IlxMaskModeEdit {
 public:
  explicit ModeSite(TlxCustomMaskEdit& edit) : edit_(edit) {}

  bool HasInnerEdit() const override { return Inner() != nullptr; }
  // The reference is to a buffer that the next call overwrites, so a caller that needs the old
  // text after changing the edit has to copy it.
  const std::u16string& DisplayText() const override {
    text_ = Utf8ToUtf16(edit_.ShownText());
    return text_;
  }
  // Before the edit has a window (a kind that comes with its mask shows it
  // while being constructed) there is no selection to read or keep.
  int32_t SelStart() const override { return InnerHasWindow() ? Inner()->GetSelStart() : 0; }
  int32_t SelLength() const override { return InnerHasWindow() ? Inner()->GetSelLength() : 0; }
  // Tells which end of a selection the caret is at. With start 2 and length 3 the answer is 2 if
  // the system caret stands at or before 2, otherwise 5.
  int32_t CaretPosition() const override {
    const int32_t start = SelStart();
    const int32_t length = SelLength();
    if (length == 0)
      return start;
    // The system edit keeps its caret at the end the selection was made
    // towards; only the caret itself tells which end that was.
    auto* control = dynamic_cast<TCustomEdit*>(Inner()->GetControl());
    // The system caret belongs to the window with the focus, so it says something about this edit
    // only then. Otherwise the end of the selection is taken.
    if (control != nullptr && control->HandleAllocated() && GetFocus() == control->Handle() &&
        lxGetCaretCharIndex(control) <= start)
      return start;
    return start + length;
  }
  void SetSelStartGuarded(int32_t start) override { edit_.SetSelStartGuarded(start); }
  void SetSelLengthGuarded(int32_t length) override { edit_.SetSelLengthGuarded(length); }
  void PutDisplayText(const std::u16string& text) override { edit_.PutModeText(text); }
  void SendKeyDown(uint16_t key) override { edit_.SendKeyDown(key); }
  void SendChar(char16_t c) override { edit_.SendChar(c); }
  void InsertTypedText(const std::u16string& text) override { edit_.InsertTypedText(text); }
  bool ShiftFlag() const override { return edit_.shift_flag_; }
  void SetShiftFlag(bool value) override { edit_.shift_flag_ = value; }
  bool IsCharAllowedAt(char16_t& c, int32_t position) override { return edit_.IsCharAllowedAt(c, position); }
  bool IsModified() const override { return edit_.Modified(); }
  bool IsFocusedForFormatting() const override { return edit_.IsFocusedForFormatting(); }
  Variant EditValue() const override { return edit_.GetEditValue(); }
  void SetEditValueUnlocked(const Variant& value) override { edit_.SetEditValueUnlocked(value); }
  void Beep() override { edit_.Beep(); }

 private:
  IlxInnerTextEdit* Inner() const { return edit_.GetInnerTextEdit(); }
  bool InnerHasWindow() const { return Inner() != nullptr && Inner()->GetControl()->HandleAllocated(); }

  TlxCustomMaskEdit& edit_;
  mutable std::u16string text_;
};

// --- construction -----------------------------------------------------------------------

TlxCustomMaskEdit::TlxCustomMaskEdit(TComponent* owner, const TClass& properties_class,
                                     const TClass& data_binding_class, TlxEditDataFactory edit_data_class,
                                     const TClass& inner_control_class)
    : TlxCustomTextEdit(owner, properties_class, data_binding_class, edit_data_class, inner_control_class),
      site_(std::make_unique<ModeSite>(*this)) {
  // MaskProperties() is used from here on, so a class outside the mask family is refused before
  // that.
  if (!properties_class.InheritsFrom(&TlxCustomMaskEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no mask editor properties class");
  TlxCustomMaskEditProperties* properties = MaskProperties();
  // PropertiesChanged compares the settings with an existing mode and uses mode_ without a null
  // check, so a plain standard mode has to be there first. It is replaced at once if the
  // properties ask for another kind.
  mode_ = properties->GetModeClass(emkStandard).Create(site_.get(), properties);
  shift_flag_ = false;
  // The base could not reach this kind's handling yet: the mode of the
  // present kind and mask is set up now.
  PropertiesChanged(properties);
  // Set here as well because PropertiesChanged does so only when it finds the mask changed.
  properties->SetEmptyMaskText(GetEmptyMaskText());
}

TlxCustomMaskEdit::~TlxCustomMaskEdit() {
  // Cleared first, so that MaskMode() and IsMasked() already answer as unmasked while the mode
  // goes. The mode was given a plain pointer to site_ and must not outlive it.
  mode_compiled_ = false;
  mode_.reset();
}

// The Windows definition; the posix file defines the same method to return null, so a program can
// link only one of the two.
const TClass* TlxCustomMaskEditProperties::GetEditControlClass() const { return &TlxMaskEdit::kClass; }

// --- state --------------------------------------------------------------------------------

TlxMaskEditCustomMode* TlxCustomMaskEdit::MaskMode() const { return mode_compiled_ ? mode_.get() : nullptr; }

// True only if the mask compiled and is not blank. The properties' own IsMasked() is also true for
// a mask that does not compile, so the two are not interchangeable.
bool TlxCustomMaskEdit::IsMasked() const { return mode_ != nullptr && mode_compiled_ && MaskProperties()->IsMasked(); }

bool TlxCustomMaskEdit::IsRegExprMode() const { return mode_ != nullptr && IsRegExprKind(mode_->GetEditMaskKind()); }

// The same rule as in the properties' ConvertToDisplayValue: focus, a regular expression kind or
// the always-show setting selects the editing format. Both have to agree, or one value would look
// different depending on the path it took.
bool TlxCustomMaskEdit::FormatsForEditing() {
  return IsFocusedForFormatting() || IsRegExprMode() || MaskProperties()->AlwaysShowBlanksAndLiterals();
}

// The mode object stays in place after a failure; mode_compiled_ alone tells the rest of the class
// whether it may be used.
bool TlxCustomMaskEdit::CompileIntoMode() {
  // A stored mask that does not compile leaves the edit unmasked: its text
  // is shown plainly and fails validation.
  try {
    mode_->CompileMask(MaskProperties()->EditMask());
    mode_compiled_ = true;
  } catch (const ElxMaskEditError&) {
    mode_compiled_ = false;
  }
  return mode_compiled_;
}

std::u16string TlxCustomMaskEdit::GetEmptyMaskText() { return IsMasked() ? mode_->GetEmptyText() : std::u16string(); }

std::string TlxCustomMaskEdit::GetBindingText() {
  std::string text;
  GetDisplayText(text);
  return text;
}

bool TlxCustomMaskEdit::IsCaretAtStart() { return IsMasked() ? mode_->IsCaretAtStart() : GetSelStart() == 0; }

bool TlxCustomMaskEdit::IsCaretAtEnd() {
  // Selection positions count UTF-16 units while ShownText() is UTF-8, so the text is converted
  // before it is measured: an "é" is two bytes but one position.
  return IsMasked() ? mode_->IsCaretAtEnd()
                    : GetSelStart() + GetSelLength() == static_cast<int32_t>(Utf8ToUtf16(ShownText()).size());
}

void TlxCustomMaskEdit::Beep() {
  ++beep_count_;
  MessageBeep(MB_OK);
}

// --- what the mode does to the inner edit ---------------------------------------------

void TlxCustomMaskEdit::SetSelStartGuarded(int32_t start) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  TStateScope<bool> guard(selection_guard_, true);
  inner->SetSelStart(std::max(start, 0));
}

// Guarded and limited in the same way as the start. Callers set the start first and then the
// length.
void TlxCustomMaskEdit::SetSelLengthGuarded(int32_t length) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  TStateScope<bool> guard(selection_guard_, true);
  inner->SetSelLength(std::max(length, 0));
}

// Writes the mode's text through the data binding and puts the selection back. The guard covers
// the whole step, so the caret's jump to the start in between does not reach the mode.
void TlxCustomMaskEdit::PutModeText(const std::u16string& text) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr)
    return;
  TStateScope<bool> guard(selection_guard_, true);
  if (!inner->GetControl()->HandleAllocated()) {
    DataBinding()->AssignDisplayValue(Variant(Utf16ToUtf8(text)));
    return;
  }
  const int32_t start = inner->GetSelStart();
  const int32_t length = inner->GetSelLength();
  DataBinding()->AssignDisplayValue(Variant(Utf16ToUtf8(text)));
  // Setting the window text puts the caret at the start; the mode expects
  // the selection where it was.
  const auto size = static_cast<int32_t>(text.size());
  // A shorter text cuts the old selection down. With start 4, length 3 and a new text of 5 units,
  // the start stays 4 and the length becomes 1.
  const int32_t kept_start = std::min(start, size);
  inner->SetSelStart(kept_start);
  inner->SetSelLength(std::min(length, size - kept_start));
}

// Hands a key straight to the inner edit's default handling. While key_guard_ is set the key
// handlers ignore it and AfterInnerEditMessage stays out, so the mode is told of the new caret
// position here.
void TlxCustomMaskEdit::SendKeyDown(uint16_t key) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  {
    TStateScope<bool> guard(key_guard_, true);
    inner->CallDefWndProc(WM_KEYDOWN, key, 0);
  }
  NoteInnerSelectionChange();
}

// The same path for a character. ProcessEditKeyDown and CutToClipboard use it to have the inner
// edit carry out a backspace.
void TlxCustomMaskEdit::SendChar(char16_t c) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  {
    TStateScope<bool> guard(key_guard_, true);
    inner->CallDefWndProc(WM_CHAR, c, 0);
  }
  NoteInnerSelectionChange();
}

void TlxCustomMaskEdit::InsertTypedText(const std::u16string& text) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  {
    TStateScope<bool> guard(key_guard_, true);
    // Replaces the selection, or inserts at the caret if there is none. TRUE lets the inner edit
    // undo it.
    inner->CallDefWndProc(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  NoteInnerSelectionChange();
}

// The one place that tells the mode of a caret moved outside it. selection_guard_ holds it back
// while this class sets text or selection on the mode's behalf.
void TlxCustomMaskEdit::NoteInnerSelectionChange() {
  if (!selection_guard_ && IsMasked())
    mode_->UpdateCaretSelection();
}

// Brings the mode's text in line with what the base has just put into the edit; called after the
// base has accepted or refreshed a value.
void TlxCustomMaskEdit::SynchronizeModeText() {
  if (IsMasked() && CanSynchronizeModeText())
    mode_->ApplyText(Utf8ToUtf16(ShownText()));
}

void TlxCustomMaskEdit::RefreshModeDisplay() {
  // Showing the mask anew is no edit by the user.
  PushModifiedState();
  TScopeExit pop([this] { PopModifiedState(); });
  mode_->RefreshDisplayValue();
}

// Keeps the text given to window text messages: the shown text in the mask's display format, not
// as it looks during editing. It has to be computed again after each change of text or mask,
// because GetTextForMessage only returns the stored copy.
void TlxCustomMaskEdit::RecomputeTextForMessage() {
  if (!IsMasked()) {
    text_for_message_.clear();
    return;
  }
  text_for_message_ = Utf16ToUtf8(mode_->FormatTextForDisplay(Utf8ToUtf16(ShownText()), true));
}

// --- keys -----------------------------------------------------------------------------------

void TlxCustomMaskEdit::HandleKeyDown(uint16_t& key, TShiftState shift) {
  if (!key_guard_)
    TlxCustomTextEdit::HandleKeyDown(key, shift);
}

void TlxCustomMaskEdit::HandleKeyPress(char16_t& key) {
  if (!key_guard_)
    TlxCustomTextEdit::HandleKeyPress(key);
}

void TlxCustomMaskEdit::HandleKeyUp(uint16_t& key, TShiftState shift) {
  if (!key_guard_)
    TlxCustomTextEdit::HandleKeyUp(key, shift);
}

// The mode's Process methods return true if the inner edit is still to handle the key. False means
// the mode has dealt with it, and the key is set to 0 so that nothing else acts on it.
void TlxCustomMaskEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  if (!IsMasked() || IsClearOrClickKey(key, shift)) {
    TlxCustomTextEdit::ProcessEditKeyDown(key, shift);
    return;
  }
  // A refused key is still reported through FireAfterKeyDown before it is swallowed. The order
  // matters, since the event needs the key's code.
  if (!AcceptsKeyDown(key, shift)) {
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  if (key == VK_TAB) {
    TlxCustomTextEdit::ProcessEditKeyDown(key, shift);
    return;
  }
  // Set before any Process method runs, because the mode reads it through the site to decide
  // whether a move extends the selection.
  shift_flag_ = shift.Contains(ssShift);
  const bool ctrl = shift.Contains(ssCtrl);
  bool pass = true;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      // Left to an owning grid, which moves between rows.
      if (!IsPopupOpen()) {
        FireAfterKeyDown(key, shift);
        key = 0;
        return;
      }
      break;
    case VK_LEFT:
      if (ctrl) {
        // Ctrl+Left goes to the start of the text rather than by a word: the inner edit moves
        // first, then the mode settles the caret as for Home. Ctrl+Right does the same with End.
        SendKeyDown(VK_HOME);
        pass = mode_->ProcessHome();
      } else {
        // Asked before ProcessLeft, which may move the caret. Only a key pressed when the caret
        // was already at the start is reported, not one that has just arrived there.
        const bool at_start = mode_->IsCaretAtStart();
        pass = mode_->ProcessLeft();
        if (!pass && at_start)
          FireAfterKeyDown(key, shift);
      }
      break;
    case VK_RIGHT:
      if (ctrl) {
        SendKeyDown(VK_END);
        pass = mode_->ProcessEnd();
      } else {
        // The mirror of the left key: the end is tested before the move for the same reason.
        const bool at_end = mode_->IsCaretAtEnd();
        pass = mode_->ProcessRight();
        if (!pass && at_end)
          FireAfterKeyDown(key, shift);
      }
      break;
    case VK_DELETE:
      if (!shift.Contains(ssShift)) {
        pass = mode_->ProcessDelete();
      } else if (GetSelLength() == 0) {
        // Shift+Delete without a selection is a backspace; sent as one, so
        // that it does not depend on how the inner edit reads Shift.
        if (mode_->ProcessBackspace())
          SendChar(kLxMaskBackspace);
        key = 0;
        return;
      }
      // With a selection Shift+Delete is the inner edit's cut.
      break;
    case VK_HOME:
      pass = mode_->ProcessHome();
      break;
    case VK_END:
      pass = mode_->ProcessEnd();
      break;
    default:
      break;
  }
  if (!pass) {
    key = 0;
    return;
  }
  TlxCustomTextEdit::ProcessEditKeyDown(key, shift);
}

// Filters a typed character through the mode. Tab and Escape are swallowed, Enter is left as it
// is, and the clipboard characters go to the base; the rest reach the inner edit only if the mode
// returns true.
void TlxCustomMaskEdit::ProcessEditKeyPress(char16_t& key) {
  if (!IsMasked()) {
    TlxCustomTextEdit::ProcessEditKeyPress(key);
    return;
  }
  if (key == kTab || key == kEscape) {
    key = 0;
    return;
  }
  FilterKeyPress(key);
  // FilterKeyPress may have set the key to 0, and then the mode is not to see it.
  if (key == 0 || key == kEnter)
    return;
  if (key == kCtrlC || key == kCtrlV || key == kCtrlX) {
    TlxCustomTextEdit::ProcessEditKeyPress(key);
    return;
  }
  TlxUserInputScope by_user(*this);
  const bool pass = key == kLxMaskBackspace ? mode_->ProcessBackspace() : mode_->ProcessChar(key);
  if (!pass)
    key = 0;
}

// Runs after the inner edit has handled the message, when its selection is already the new one.
// Messages sent under key_guard_ are left out because their senders report the caret themselves.
void TlxCustomMaskEdit::AfterInnerEditMessage(TMessage& message) {
  TlxCustomTextEdit::AfterInnerEditMessage(message);
  if (key_guard_ || !IsMasked())
    return;
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || inner->IsKeyConsumed())
    return;
  // A key the mode left to the inner edit moved its caret without a notice.
  if (message.Msg == WM_CHAR || (message.Msg == WM_KEYDOWN && MovesCaret(TKeyMessage(message).CharCode())))
    NoteInnerSelectionChange();
}

// --- mouse and focus --------------------------------------------------------------------------

void TlxCustomMaskEdit::InnerSelectionChanged(TObject* /*sender*/) { NoteInnerSelectionChange(); }

void TlxCustomMaskEdit::DoEnter() {
  // Uses the mode only with AutoSelect on, and before the base handles the entry.
  if (IsMasked() && MaskProperties()->AutoSelect())
    mode_->AcceptWholeText();
  TlxCustomTextEdit::DoEnter();
}

void TlxCustomMaskEdit::DblClick() {
  if (IsMasked())
    mode_->AcceptWholeText();
  TlxCustomTextEdit::DblClick();
}

void TlxCustomMaskEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The mode takes over the present selection before the base handles the click.
  if (button == mbLeft && IsMasked())
    mode_->UpdateCaretSelection();
  TlxCustomTextEdit::MouseDown(button, shift, x, y);
}

void TlxCustomMaskEdit::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (shift.Contains(ssLeft) && IsMasked()) {
    // Dragging with the left button extends a selection as Shift does, so the mode is made to see
    // the flag set; the scope then restores its former value.
    TStateScope<bool> extending(shift_flag_, true);
    mode_->UpdateCaretSelection();
  }
  TlxCustomTextEdit::MouseMove(shift, x, y);
}

// With a mask this switches off the inner edit's drawing and does not call the base. Each call has
// to be followed by UnhookInnerWindowProc, or the window stays without redraws.
void TlxCustomMaskEdit::HookInnerWindowProc() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (!IsMasked() || inner == nullptr || !inner->GetControl()->HandleAllocated()) {
    TlxCustomTextEdit::HookInnerWindowProc();
    return;
  }
  // The mode reshapes the first key's text: the steps in between stay unseen.
  SendMessageW(inner->GetControl()->Handle(), WM_SETREDRAW, FALSE, 0);
  redraw_switched_off_ = true;
}

void TlxCustomMaskEdit::UnhookInnerWindowProc() {
  // The flag decides, not IsMasked(): the mask may have changed since the hook, and the unhook has
  // to match what was done then.
  if (!redraw_switched_off_) {
    TlxCustomTextEdit::UnhookInnerWindowProc();
    return;
  }
  // Cleared before the window is checked, so that a window lost in between does not leave the flag
  // set for the next pair of calls.
  redraw_switched_off_ = false;
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  const HWND window = inner->GetControl()->Handle();
  SendMessageW(window, WM_SETREDRAW, TRUE, 0);
  // Switching drawing on again does not repaint by itself, so the client area and the frame are
  // invalidated here.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// --- the clipboard ------------------------------------------------------------------------------

void TlxCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) {
    TlxCustomTextEdit::CutToClipboard();
    return;
  }
  // With the focus inside, editing has to be allowed before anything is copied; if it is refused,
  // clipboard and text both stay as they are.
  if (IsFocusWithin() && !TryStartEditing())
    return;
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr)
    return;
  // Copied before the mode removes anything, while the selection is still there.
  inner->CopyToClipboard();
  TlxUserInputScope by_user(*this);
  // When the mode leaves the removal to the inner edit, a backspace deletes the selection.
  if (mode_->ProcessDelete())
    SendChar(kLxMaskBackspace);
}

// Common path of pasting and of setting the selected text; the callers have checked that a mask is
// compiled. The mode learns the length in UTF-16 units first, prepares, lets the base insert and
// then tidies up. The length is put back to 0 even if the insertion throws.
void TlxCustomMaskEdit::PasteText(const std::string& text) {
  mode_->SetClipboardTextLength(static_cast<int32_t>(Utf8ToUtf16(text).size()));
  TScopeExit done([this] {
    if (mode_ != nullptr)
      mode_->SetClipboardTextLength(0);
  });
  mode_->BeforeClipboardPaste();
  // The base's version is named because this class's SetSelText would come back to PasteText
  // without end.
  TlxCustomTextEdit::SetSelText(text);
  // Asked again, since the insertion may have led to a change of the properties that took the mask
  // away.
  if (IsMasked())
    mode_->AfterClipboardPaste();
}

void TlxCustomMaskEdit::PasteFromClipboard() {
  if (!IsMasked()) {
    TlxCustomTextEdit::PasteFromClipboard();
    return;
  }
  // Without text on the clipboard the selection is left alone rather than replaced by nothing.
  if (!Clipboard()->HasText())
    return;
  TlxUserInputScope by_user(*this);
  PasteText(Clipboard()->AsText());
}

// Text set from code takes the path of a paste, but outside a TlxUserInputScope.
void TlxCustomMaskEdit::SetSelText(const std::string& text) {
  if (!IsMasked()) {
    TlxCustomTextEdit::SetSelText(text);
    return;
  }
  PasteText(text);
}

// --- values ----------------------------------------------------------------------------------------

bool TlxCustomMaskEdit::AllowsTextEditing() {
  // Asks the properties, not this class's IsMasked(): a mask that does not compile also rules this
  // out.
  return !MaskProperties()->IsMasked() && TlxCustomTextEdit::AllowsTextEditing();
}

void TlxCustomMaskEdit::AcceptDisplayValue(const Variant& display_value) {
  // While the component is loading the value is taken unformatted; Loaded formats it once all
  // settings have been read.
  if (!IsMasked() || ComponentState().Contains(csLoading)) {
    TlxCustomTextEdit::AcceptDisplayValue(display_value);
    return;
  }
  const std::u16string text = Utf8ToUtf16(VarToStrDef(display_value, ""));
  const std::u16string formatted =
      FormatsForEditing() ? mode_->FormatTextForEditing(text, true) : mode_->FormatTextForDisplay(text, true);
  TlxCustomTextEdit::AcceptDisplayValue(Variant(Utf16ToUtf8(formatted)));
  // After the base has put the formatted text into the edit, the mode takes over what is really
  // shown.
  SynchronizeModeText();
}

void TlxCustomMaskEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                  bool edit_focused) {
  if (!IsMasked()) {
    TlxCustomTextEdit::ConvertDisplayToEditValue(display_value, edit_value, edit_focused);
    return;
  }
  // The editing format applies with the focus or for a regular expression kind. Otherwise the base
  // converts, except for a standard mask that shows its blanks and literals and also saves its
  // literals.
  bool as_while_editing = edit_focused || IsRegExprMode();
  if (!as_while_editing && MaskProperties()->AlwaysShowBlanksAndLiterals())
    if (const auto* standard = dynamic_cast<const TlxMaskEditStandardMode*>(mode_.get()))
      as_while_editing = standard->Mask().SaveLiterals();
  if (!as_while_editing) {
    TlxCustomTextEdit::ConvertDisplayToEditValue(display_value, edit_value, edit_focused);
    return;
  }
  const std::u16string text = Utf8ToUtf16(VarToStrDef(display_value, ""));
  edit_value = Variant(Utf16ToUtf8(mode_->FormatTextForEditing(text, true)));
}

void TlxCustomMaskEdit::RefreshDisplayValue() {
  TlxCustomTextEdit::RefreshDisplayValue();
  SynchronizeModeText();
}

// Sends the shown text through AcceptDisplayValue again, which formats it with the present mask.
void TlxCustomMaskEdit::SetEditValueFromText() { AcceptDisplayValue(Variant(ShownText())); }

void TlxCustomMaskEdit::InnerEditChanged(TObject* sender) {
  // Done before the base call, so that a reader asking for the text during the change gets the new
  // one.
  RecomputeTextForMessage();
  TlxCustomTextEdit::InnerEditChanged(sender);
}

void TlxCustomMaskEdit::GetTextForMessage(std::string& text) {
  if (!IsMasked()) {
    TlxCustomTextEdit::GetTextForMessage(text);
    return;
  }
  text = text_for_message_;
}

bool TlxCustomMaskEdit::SetTextFromMessage(const std::string& text) {
  if (!IsMasked())
    return TlxCustomTextEdit::SetTextFromMessage(text);
  SetEditValueUnlocked(Variant(text));
  // Computed here directly, so the stored text is right even if setting the value caused no change
  // in the inner edit.
  RecomputeTextForMessage();
  return true;
}

void TlxCustomMaskEdit::Loaded() {
  TlxCustomTextEdit::Loaded();
  if (!IsMasked())
    return;
  // Bringing the loaded text into the mask's format is no change to report, so the events are
  // locked until the scope ends, also on an exception.
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  SetEditValueFromText();
}

// --- property changes ----------------------------------------------------------------------------

void TlxCustomMaskEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  TlxCustomMaskEditProperties* mask_properties = MaskProperties();
  // Held because this method writes to the properties itself, for example the maximum length and
  // the empty mask text.
  mask_properties->SetChangedLock(true);
  TScopeExit unlock([mask_properties] { mask_properties->SetChangedLock(false); });

  // These differences are all taken before anything is replaced, because they read the old mode; a
  // new one would no longer show what had changed.
  const bool mask_changed = mode_->EditMask() != mask_properties->EditMask() || mask_properties->IsFormatChanging();
  // Another properties object (a repository item's) needs a mode of its own.
  const bool other_properties = mode_->GetActiveProperties() != mask_properties;
  const bool kind_changed =
      other_properties || mode_->GetEditMaskKind() != static_cast<int32_t>(mask_properties->MaskKind());
  const bool case_changed = mode_->AppliedCharCase() != mask_properties->CharCase();
  const bool echo_changed = mode_->AppliedEchoMode() != static_cast<uint8_t>(mask_properties->EchoMode());

  if (kind_changed) {
    // Going from emkStandard to emkRegExpr crosses families, while emkRegExpr to emkRegExprEx does
    // not and keeps the mask. A different properties object does not count, so its mask is not
    // cleared.
    const bool crosses_families =
        !other_properties && IsRegExprKind(mode_->GetEditMaskKind()) != IsRegExprKind(mask_properties->MaskKind());
    mode_ = mask_properties->GetModeClass(mask_properties->MaskKind()).Create(site_.get(), mask_properties);
    // The new mode has compiled nothing yet, so IsMasked() has to be false until CompileIntoMode
    // succeeds.
    mode_compiled_ = false;
    // A standard mask means nothing to a regular expression and back; a
    // mask set in the same change stays.
    if (crosses_families && !mask_changed)
      mask_properties->ClearOwnEditMask();
    if (CompileIntoMode() && IsMasked())
      RefreshModeDisplay();
  }
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (mask_changed) {
    mask_properties->SetMaxLength(0);
    if (CompileIntoMode() && IsMasked()) {
      RefreshModeDisplay();
    } else if (!IsRegExprMode() && inner != nullptr && inner->GetControl()->HandleAllocated() &&
               inner->GetSelLength() == 1) {
      // The standard mode's one-character block caret goes with its mask.
      SetSelLengthGuarded(0);
    }
    // Follows the compilation, because GetEmptyMaskText() asks the new mask; without a compiled
    // mask the text becomes empty.
    mask_properties->SetEmptyMaskText(GetEmptyMaskText());
  }
  if (case_changed) {
    // Only the return to ecNormal is handled here. The inner edit's case is lifted first, so that
    // the refreshed text is not forced into the old case again.
    if (mask_properties->CharCase() == ecNormal && IsMasked()) {
      if (inner != nullptr)
        inner->SetCharCase(ecNormal);
      RefreshModeDisplay();
    }
    mode_->SetAppliedCharCase(mask_properties->CharCase());
  }
  int32_t saved_start = 0;
  int32_t saved_length = 0;
  // The base call below may give the inner edit another window when the echo mode changes, which
  // would lose the selection. It is saved here, and the inner edit is fetched again before it is
  // restored.
  const bool keep_selection = echo_changed && HandleAllocated() && inner != nullptr;
  if (keep_selection) {
    saved_start = inner->GetSelStart();
    saved_length = inner->GetSelLength();
  }
  // With an inner edit a null value is left alone, so that a mere change of settings does not turn
  // it into a text.
  if (mode_compiled_ && (inner == nullptr ? IsMasked() : !GetEditValue().IsNull()))
    mode_->UpdateEditValueIfNeeded();
  // Case insensitivity is not among the differences compared above, so a regular expression mode
  // is brought up to date at each call.
  if (auto* regexpr_mode = dynamic_cast<TlxMaskEditRegExprMode*>(mode_.get()))
    regexpr_mode->UpdateCaseInsensitive();
  TlxCustomTextEdit::PropertiesChanged(properties);
  if (echo_changed) {
    if (keep_selection && GetInnerTextEdit() != nullptr) {
      SetSelStartGuarded(saved_start);
      SetSelLengthGuarded(saved_length);
    }
    mode_->SetAppliedEchoMode(static_cast<uint8_t>(mask_properties->EchoMode()));
  }
  // The stored message text depends on the mask, and a change of the mask need not change the text
  // of the inner edit.
  if (kind_changed || case_changed || mask_changed)
    RecomputeTextForMessage();
}

// --- the leaf class, the filter helper and the module ----------------------------------------------

void TlxMaskEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxMaskEdit>();
  p.Persistent("Properties", TlxMaskEditProperties::kClass, &TlxMaskEdit::GetProperties);
  PublishTextControlMembers(properties, true);
}

TClassRef TlxFilterMaskEditHelper::GetValueEditorClass() const { return &TlxMaskEdit::kClass; }

namespace {

TlxModuleStartCount& MaskEditModule() {
  // A local static is constructed at its first use, so the count is ready however early
  // lxMaskEditInitialize is called.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

// Registers the properties class for choosing an editor, and the helper that lets filters use a
// mask edit for their values.
void lxMaskEditInitialize() {
  MaskEditModule().Start([] {
    lxGetRegisteredEditProperties().AddClass(&TlxMaskEditProperties::kClass, kMaskEditKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxMaskEditProperties::kClass,
                                                &StatelessInstance<TlxFilterMaskEditHelper>());
  });
}

void lxMaskEditFinalize() {
  MaskEditModule().End([] {
    // The controller may already be gone at this point, so its existence is checked before it is
    // fetched.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxMaskEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterMaskEditHelper>());
  });
}
