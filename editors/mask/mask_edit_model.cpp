/*
 * Edits one line of UTF-16 text in memory, with an anchor and a caret as its selection, and lets a
 * mask mode decide on input while the properties are masked. A key or character then goes to one
 * of the mode's Process methods first, and the inner handling carries it out only if that returns
 * true. The mode works back on the text through the Send, Insert and Put methods, which skip the
 * Process step. PropertiesChanged keeps the mode in step with the properties and may replace it,
 * so no pointer to the mode should be held across that call.
 */
#include "editors/mask/mask_edit_model.h"

#include <algorithm>

#include "editors/mask/mask_mode_regexpr.h"
#include "editors/mask/mask_mode_standard.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

// Kind 0 is one family and all other kinds are the second, so a change between two nonzero kinds
// does not cross families.
bool IsRegExprKind(int32_t kind) { return kind != 0; }

// The limit is inclusive: 8 characters are pushed one by one, 9 go through append.
constexpr size_t kFewTyped = 8;

}  // namespace

TlxMaskEditModel::TlxMaskEditModel(TlxCustomMaskEditProperties& properties) : properties_(properties) {
  // PropertiesChanged compares the properties with an existing mode, so one must be there first;
  // it is replaced at once if the properties ask for another kind.
  mode_ = properties_.GetModeClass(emkStandard).Create(this, &properties_);
  PropertiesChanged();
}

TlxMaskEditModel::~TlxMaskEditModel() = default;

std::string TlxMaskEditModel::ShownText() const { return Utf16ToUtf8(text_); }

void TlxMaskEditModel::CompileIntoMode() {
  // A mask that does not compile leaves the mode without one: the text is
  // then edited plainly and fails validation.
  try {
    // Only mask errors are swallowed here; other exceptions reach the caller.
    mode_->CompileMask(properties_.EditMask());
  } catch (const ElxMaskEditError&) {
  }
}

void TlxMaskEditModel::PropertiesChanged() {
  // Held because this method itself writes to the properties; the scope exit releases it also when
  // a step throws.
  properties_.SetChangedLock(true);
  TScopeExit unlock([this] { properties_.SetChangedLock(false); });
  // All three differences are taken before anything changes, since a newly created mode would no
  // longer show what was applied before.
  const std::string mask = properties_.EditMask();
  const bool mask_changed = mode_->EditMask() != mask || properties_.IsFormatChanging();
  const bool kind_changed = mode_->GetEditMaskKind() != static_cast<int32_t>(properties_.MaskKind());
  const bool case_changed = mode_->AppliedCharCase() != properties_.CharCase();
  if (kind_changed) {
    const bool crosses_families =
        IsRegExprKind(mode_->GetEditMaskKind()) != IsRegExprKind(static_cast<int32_t>(properties_.MaskKind()));
    mode_ = properties_.GetModeClass(properties_.MaskKind()).Create(this, &properties_);
    // A mask kept from the other family is dropped, but one that changed together with the kind
    // stays. This must precede the compile, which reads the mask from the properties again.
    if (crosses_families && !mask_changed)
      properties_.ClearOwnEditMask();
    CompileIntoMode();
    if (properties_.IsMasked())
      mode_->RefreshDisplayValue();
  }
  if (mask_changed) {
    properties_.SetMaxLength(0);
    CompileIntoMode();
    if (properties_.IsMasked()) {
      mode_->RefreshDisplayValue();
    } else if (mode_->GetEditMaskKind() == 0 && SelLength() == 1) {
      // Collapses the selection to its start, so that the next typed character is inserted instead
      // of replacing the selected one.
      SetSelLengthGuarded(0);
    }
    // Read after the compile, so that it belongs to the new mask.
    properties_.SetEmptyMaskText(mode_->GetEmptyText());
  }
  if (case_changed) {
    if (properties_.CharCase() == ecNormal && properties_.IsMasked())
      mode_->RefreshDisplayValue();
    // Recorded last, as the next call compares against it.
    mode_->SetAppliedCharCase(properties_.CharCase());
  }
  if (!edit_value_.IsNull())
    mode_->UpdateEditValueIfNeeded();
  if (auto* regexpr_mode = dynamic_cast<TlxMaskEditRegExprMode*>(mode_.get()))
    regexpr_mode->UpdateCaseInsensitive();
}

// Drops the selection too, so a start must be set before a length. The mode is not told. With 5
// characters, a start of 9 becomes 5.
void TlxMaskEditModel::SetSelStartGuarded(int32_t start) {
  const int32_t clamped = std::clamp(start, 0, Length());
  anchor_ = clamped;
  caret_ = clamped;
}

// Lays the selection forwards from its start, whichever way it ran before. With 5 characters and a
// start of 3, a length of 4 selects only 2.
void TlxMaskEditModel::SetSelLengthGuarded(int32_t length) {
  const int32_t start = SelStart();
  anchor_ = start;
  caret_ = std::clamp(start + std::max(length, 0), 0, Length());
}

// Anchor and caret move only if they lie past the new end: a caret at 6 goes to 4 when the text
// shrinks to 4.
void TlxMaskEditModel::PutDisplayText(const std::u16string& text) {
  text_ = text;
  anchor_ = std::min(anchor_, Length());
  caret_ = std::min(caret_, Length());
}

void TlxMaskEditModel::PutDisplayChar(int32_t position, char16_t c) {
  if (position >= 0 && position < Length())
    text_[static_cast<size_t>(position)] = c;
}

// Leaves the shown text and the selection alone, unlike SetEditValue.
void TlxMaskEditModel::SetEditValueUnlocked(const Variant& value) {
  edit_value_ = value;
  modified_ = false;
}

// Uses the Shift state stored by KeyDown or set by the mode, so a key sent by the mode extends the
// selection just as the user's key would.
void TlxMaskEditModel::SendKeyDown(uint16_t key) { InnerKeyDown(key, shift_flag_); }

void TlxMaskEditModel::SendChar(char16_t c) { InnerChar(c); }

void TlxMaskEditModel::InsertTypedText(const std::u16string& text) {
  ReplaceSelection(text);
  InnerSelectionChanged();
}

void TlxMaskEditModel::InsertTypedChar(char16_t c) {
  InnerInsertChar(c);
  InnerSelectionChanged();
}

// Unlike InsertTypedChar, this does not make the mode update its caret selection.
void TlxMaskEditModel::InsertTypedCharUnreported(char16_t c) { InnerInsertChar(c); }

void TlxMaskEditModel::InnerInsertChar(char16_t c) {
  // Most keys type at the end of the text.
  if (anchor_ == caret_ && caret_ == Length()) {
    // Must match what ReplaceSelection does for this case: "ab" with the caret at 2 becomes "abc"
    // with the caret at 3, marked as modified.
    text_.push_back(c);
    anchor_ = caret_ = caret_ + 1;
    modified_ = true;
    return;
  }
  ReplaceSelection(std::u16string_view(&c, 1));
}

// The guarded setters do not come through here, so a mode can use them inside UpdateCaretSelection
// without being called again.
void TlxMaskEditModel::InnerSelectionChanged() {
  if (!selection_guard_ && IsMasked())
    mode_->UpdateCaretSelection();
}

// Callers may pass one step too far, such as -1 from Left at the start; the clamp keeps the caret
// in the text.
void TlxMaskEditModel::MoveCaret(int32_t caret, bool extend) {
  caret_ = std::clamp(caret, 0, Length());
  if (!extend)
    anchor_ = caret_;
  InnerSelectionChanged();
}

// The text must not be a view into text_, whose buffer may move while the loop reads. Replacing 1
// to 3 of "abcd" with "x" gives "axd" and the caret at 2.
void TlxMaskEditModel::ReplaceSelection(std::u16string_view text) {
  const int32_t start = SelStart();
  // Typing at the end, the common case, appends without the general splice;
  // a few characters (a key and the separators it forced) one by one, as
  // a copy of a few would be a call into the run-time library.
  const bool at_end = anchor_ == caret_ && start == Length();
  if (!at_end) {
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), text);
  } else if (text.size() > kFewTyped) {
    text_.append(text);
  } else {
    for (char16_t c : text)
      text_.push_back(c);
  }
  anchor_ = caret_ = start + static_cast<int32_t>(text.size());
  modified_ = true;
}

void TlxMaskEditModel::InnerKeyDown(uint16_t key, bool shift) {
  const bool selected = SelLength() > 0;
  switch (key) {
    case kLxMaskKeyLeft:
      // A selection without Shift collapses instead of moving on: with 2 to 5 selected, Left goes
      // to 2 and Right to 5.
      MoveCaret(selected && !shift ? SelStart() : caret_ - 1, shift);
      break;
    case kLxMaskKeyRight:
      MoveCaret(selected && !shift ? SelStart() + SelLength() : caret_ + 1, shift);
      break;
    case kLxMaskKeyHome:
      MoveCaret(0, shift);
      break;
    case kLxMaskKeyEnd:
      MoveCaret(Length(), shift);
      break;
    case kLxMaskKeyDelete:
      // Selects the following character so that the replacement removes it; at the end of the text
      // nothing is selected and nothing goes.
      if (!selected && caret_ < Length())
        caret_ = caret_ + 1;
      ReplaceSelection(u"");
      InnerSelectionChanged();
      break;
    default:
      break;
  }
}

void TlxMaskEditModel::InnerChar(char16_t c) {
  if (c == kLxMaskBackspace) {
    // Selects the preceding character: in "abc" with the caret at 2 the anchor goes to 1, "b" is
    // removed and the caret ends at 1.
    if (SelLength() == 0 && caret_ > 0)
      anchor_ = caret_ - 1;
    ReplaceSelection(u"");
  } else {
    ReplaceSelection(std::u16string_view(&c, 1));
  }
  InnerSelectionChanged();
}

void TlxMaskEditModel::KeyDown(uint16_t key, bool shift, bool ctrl) {
  if (!IsMasked()) {
    InnerKeyDown(key, shift);
    return;
  }
  // Stored before the mode is asked, as the mode can read it and SendKeyDown uses it.
  shift_flag_ = shift;
  bool pass = true;
  switch (key) {
    case kLxMaskKeyLeft:
      if (ctrl) {
        SendKeyDown(kLxMaskKeyHome);
        pass = mode_->ProcessHome();
      } else {
        pass = mode_->ProcessLeft();
      }
      break;
    case kLxMaskKeyRight:
      if (ctrl) {
        SendKeyDown(kLxMaskKeyEnd);
        pass = mode_->ProcessEnd();
      } else {
        pass = mode_->ProcessRight();
      }
      break;
    case kLxMaskKeyDelete:
      if (!shift) {
        pass = mode_->ProcessDelete();
      } else if (SelLength() == 0) {
        // Shift+Delete without a selection is a backspace.
        if (mode_->ProcessBackspace())
          InnerChar(kLxMaskBackspace);
        // The backspace is complete here; going on to the end would also run the inner Delete, as
        // pass is still true.
        return;
      } else {
        // With a selection it is the inner edit's cut, which the mask edit
        // turns into a deletion by the mode.
        Cut();
        return;
      }
      break;
    case kLxMaskKeyHome:
      pass = mode_->ProcessHome();
      break;
    case kLxMaskKeyEnd:
      pass = mode_->ProcessEnd();
      break;
    default:
      break;
  }
  if (pass)
    InnerKeyDown(key, shift);
}

void TlxMaskEditModel::KeyPress(char16_t c) {
  // Control characters such as Tab (9) and Enter (13) are dropped, masked or not.
  if (c != kLxMaskBackspace && c < 32)
    return;
  if (!IsMasked()) {
    InnerChar(c);
    return;
  }
  // Keys the mode sends while handling a character should move the caret, not extend a selection
  // left over from an earlier Shift key.
  shift_flag_ = false;
  const bool pass = c == kLxMaskBackspace ? mode_->ProcessBackspace() : mode_->ProcessChar(c);
  if (pass)
    InnerChar(c);
}

void TlxMaskEditModel::Type(std::u16string_view text) {
  for (char16_t c : text)
    KeyPress(c);
}

void TlxMaskEditModel::AcceptDisplayText(const std::u16string& text) {
  std::u16string shown = text;
  if (IsMasked())
    shown = mode_->FormatTextForEditing(text, true);
  PutDisplayText(shown);
  modified_ = true;
  if (IsMasked())
    mode_->ApplyText(text_);
}

void TlxMaskEditModel::Paste(std::u16string_view text) {
  if (IsMasked()) {
    mode_->SetClipboardTextLength(static_cast<int32_t>(text.size()));
    mode_->BeforeClipboardPaste();
  }
  std::u16string pasted = text_;
  // Read after BeforeClipboardPaste, so that a selection changed there is the one replaced.
  const int32_t start = SelStart();
  pasted.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), text);
  AcceptDisplayText(pasted);
  // Counts the raw pasted length, not the formatted one: 5 characters pasted at 2 ask for 7, which
  // becomes 6 if the formatted text has 6.
  MoveCaret(start + static_cast<int32_t>(text.size()), false);
  if (IsMasked())
    mode_->AfterClipboardPaste();
}

void TlxMaskEditModel::Cut() {
  if (!IsMasked()) {
    ReplaceSelection(u"");
    return;
  }
  if (mode_->ProcessDelete())
    InnerChar(kLxMaskBackspace);
}

void TlxMaskEditModel::Click(int32_t position) { Select(position, position); }

// The anchor may lie behind the caret; the direction is kept for later Shift moves.
void TlxMaskEditModel::Select(int32_t anchor, int32_t caret) {
  anchor_ = std::clamp(anchor, 0, Length());
  caret_ = std::clamp(caret, 0, Length());
  InnerSelectionChanged();
}

void TlxMaskEditModel::SetEditValue(const Variant& value) {
  // An edit cleared again, as a form clears it for every record, already
  // holds the very text.
  const bool same_text =
      value.Type() == varString && edit_value_.Type() == varString && value.TextView() == edit_value_.TextView();
  if (!same_text)
    edit_value_ = value;
  modified_ = false;
  // The direct conversion writes straight into text_; when it declines, the text comes from the
  // display value instead.
  if (!properties_.EditValueToEditingText(value, text_)) {
    Variant display;
    properties_.EditValueToDisplayValue(value, true, display);
    text_ = Utf8ToUtf16(VarToStr(display));
  }
  // Reset before the mode takes the text, as old positions may lie beyond the new end.
  anchor_ = caret_ = 0;
  if (IsMasked()) {
    mode_->ApplyText(text_);
    InnerSelectionChanged();
  }
}

bool TlxMaskEditModel::Validate(std::string& error_text) {
  // Validation works on a copy, so a value it changes does not reach the shown text.
  Variant display(Utf16ToUtf8(text_));
  bool error = false;
  properties_.ValidateDisplayValue(display, error_text, error, this);
  return !error;
}
