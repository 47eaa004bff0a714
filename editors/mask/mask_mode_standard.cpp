/*
 * Runs overwrite editing over a fixed-length text in which mask literals keep their places.
 * Deleting writes blanks instead of removing characters, so the text length holds and positions
 * stay aligned with the mask. Nearly all caret moves end in PlaceCaret, which restores the
 * one-character block, and typing, deleting and pasting all rely on that block as the place they
 * act on. The key handlers answer false once they have done the work; only Home, End, Left and
 * Right answer true, with Shift down, leaving the selection to the edit.
 */
#include "editors/mask/mask_mode_standard.h"

#include <algorithm>

#include "editors/mask/mask_edit_properties.h"

const TlxMaskModeClass TlxMaskEditStandardMode::kModeClass{
    "TlxMaskEditStandardMode",
    [](IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties) -> std::unique_ptr<TlxMaskEditCustomMode> {
      return std::make_unique<TlxMaskEditStandardMode>(edit, properties);
    }};

bool TlxMaskEditStandardMode::IsLiteralAt(int32_t position) const {
  // Positions outside the mask count as not literal, so loops that skip literals stop at the
  // mask's end.
  return position >= 0 && position < mask_.GetCount() && !mask_.IsEditableAt(position);
}

int32_t TlxMaskEditStandardMode::TextLength() const { return static_cast<int32_t>(Edit()->DisplayText().size()); }

int32_t TlxMaskEditStandardMode::NextPositionRight(int32_t start, int32_t length) const {
  // With length 5 and a literal at 2, a caret at 1 goes to 3. Trailing literals lead to `length`,
  // behind the last character; from there `next` would pass the end, so the caret stays.
  int32_t next = start + 1;
  while (next < length && IsLiteralAt(next))
    ++next;
  return next <= length ? next : start;
}

void TlxMaskEditStandardMode::PlaceCaret(int32_t position, bool has_edit) {
  // The block caret at once, as UpdateCaretSelection would widen it.
  const int32_t block = has_edit && mask_.GetCount() > 0 ? 1 : 0;
  Edit()->SetSelectionGuarded(position, block);
}

char16_t TlxMaskEditStandardMode::GetBlankChar(int32_t /*position*/) const { return mask_.Blank(); }

void TlxMaskEditStandardMode::CompileMask(const std::string& mask) {
  SetEditMask(mask);
  if (lxIsBlankMask(mask)) {
    mask_.Clear();
    return;
  }
  mask_.Compile(mask);
  // Without an edit there is nowhere to put the empty value yet; the flag makes
  // UpdateEditValueIfNeeded write it later.
  if (Edit() == nullptr)
    SetNeedUpdateEditValue(true);
}

std::u16string TlxMaskEditStandardMode::FormatTextForEditing(std::u16string_view text, bool text_holds_literals) {
  std::u16string result(text);
  mask_.Format(result, true, text_holds_literals);
  return result;
}

std::u16string TlxMaskEditStandardMode::FormatTextForDisplay(std::u16string_view text, bool text_holds_literals) {
  std::u16string result(text);
  if (mask_.GetCount() == 0)
    return result;
  mask_.Format(result, GetActiveProperties()->CharCase() == ecNormal, text_holds_literals);
  mask_.GetValueText(result);
  return result;
}

bool TlxMaskEditStandardMode::IsCaretAtStart() {
  int32_t leading_literals = 0;
  // Leading literals belong to the start: with one literal at 0, a caret at 1 is still at the
  // start. A selection of two or more counts only if the caret is at its left end.
  while (IsLiteralAt(leading_literals))
    ++leading_literals;
  const int32_t start = Edit()->SelStart();
  return start <= leading_literals && (Edit()->SelLength() < 2 || Edit()->CaretPosition() == start);
}

bool TlxMaskEditStandardMode::IsCaretAtEnd() { return Edit()->SelStart() == TextLength(); }

bool TlxMaskEditStandardMode::IsFullMatch(std::u16string_view text) {
  if (mask_.IsFullMatch(text))
    return true;
  return GetActiveProperties()->IgnoreMaskBlank() && text == FormatTextForEditing(u"", false);
}

void TlxMaskEditStandardMode::UpdateCaretSelection() {
  if (HasEdit() && mask_.GetCount() > 0 && Edit()->SelLength() == 0)
    Edit()->SetSelLengthGuarded(1);
}

void TlxMaskEditStandardMode::BeforeClipboardPaste() {
  paste_start_ = Edit()->SelStart();
  Edit()->SetSelStartGuarded(paste_start_);
  // Selects as many characters as the clipboard holds, so that the paste replaces text instead of
  // pushing the rest along.
  Edit()->SetSelLengthGuarded(ClipboardTextLength());
}

void TlxMaskEditStandardMode::AfterClipboardPaste() {
  int32_t caret = paste_start_ + ClipboardTextLength();
  // Keeps the block on a character: start 8 plus 5 pasted in a text of 10 gives 13, cut to 9. An
  // empty text would give -1, hence the lower bound of 0.
  caret = std::max(std::min(caret, TextLength() - 1), 0);
  PlaceCaret(caret);
  if (IsLiteralAt(caret)) {
    // With Shift still set, ProcessRight would only adjust the selection and not step off the
    // literal.
    Edit()->SetShiftFlag(false);
    ProcessRight();
  }
}

bool TlxMaskEditStandardMode::ProcessBackspace() {
  if (Edit()->SelLength() <= 1)
    ProcessLeft();
  ProcessDelete();
  return false;
}

bool TlxMaskEditStandardMode::ProcessDelete() {
  const int32_t start = Edit()->SelStart();
  const int32_t end = start + Edit()->SelLength();
  std::u16string& text = scratch_;
  text = Edit()->DisplayText();
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = start; i < end && i < length; ++i) {
    if (!mask_.IsEditableAt(i))
      continue;
    // `i` counts from 0, GetBlankChar from 1. An answer of 0 leaves the character as it is.
    const char16_t blank = GetBlankChar(i + 1);
    if (blank != 0)
      text[static_cast<size_t>(i)] = blank;
  }
  Edit()->PutDisplayText(text);
  PlaceCaret(start);
  return false;
}

bool TlxMaskEditStandardMode::ProcessHome() {
  if (Edit()->ShiftFlag())
    return true;
  PlaceCaret(0);
  if (IsLiteralAt(0))
    ProcessRight();
  return false;
}

bool TlxMaskEditStandardMode::ProcessEnd() {
  if (Edit()->ShiftFlag())
    return true;
  PlaceCaret(TextLength());
  return false;
}

bool TlxMaskEditStandardMode::ProcessLeft() {
  IlxMaskModeEdit& edit = *Edit();
  const int32_t start = edit.SelStart();
  const int32_t selected = edit.SelLength();
  const int32_t length = TextLength();
  if (edit.ShiftFlag()) {
    // The edit's own selection has to grow from the right edge of the block.
    if (selected == 1) {
      edit.SetSelStartGuarded(start + 1);
      edit.SetSelLengthGuarded(0);
      edit.SendKeyDown(kLxMaskKeyLeft);
      edit.SendKeyDown(kLxMaskKeyLeft);
    }
    return true;
  }
  if (selected >= 2) {
    const bool reaches_end = start + selected >= length;
    // Short of the end, the search includes the position just after the selection: start 2 with 2
    // selected tries 2, 3 and 4.
    const int32_t last = reaches_end ? length - 1 : start + selected;
    for (int32_t i = start; i <= last; ++i) {
      if (!IsLiteralAt(i)) {
        PlaceCaret(i);
        return false;
      }
    }
    PlaceCaret(reaches_end ? length : start);
    return false;
  }
  // Skips literals to the left, then takes one more step: from 3 with a literal at 2, the caret
  // goes to 1. With nothing but literals before it, it stays.
  int32_t before = start;
  while (before > 0 && IsLiteralAt(before - 1))
    --before;
  PlaceCaret(before > 0 ? before - 1 : start);
  return false;
}

bool TlxMaskEditStandardMode::ProcessRight() {
  IlxMaskModeEdit& edit = *Edit();
  const int32_t start = edit.SelStart();
  const int32_t selected = edit.SelLength();
  const int32_t length = TextLength();
  if (edit.ShiftFlag()) {
    // Collapses the block to its left edge, so that the edit's own extension begins with the
    // block's character.
    if (selected == 1 && edit.CaretPosition() == start) {
      edit.SetSelStartGuarded(start);
      edit.SetSelLengthGuarded(0);
    }
    return true;
  }
  if (selected < 2) {
    PlaceCaret(NextPositionRight(start, length));
    return false;
  }
  const int32_t end = start + selected;
  if (end >= length) {
    PlaceCaret(length);
    return false;
  }
  for (int32_t i = end - 1; i >= start; --i) {
    if (!IsLiteralAt(i)) {
      PlaceCaret(i);
      return false;
    }
  }
  PlaceCaret(end - 1);
  return false;
}

bool TlxMaskEditStandardMode::ProcessChar(char16_t& c) {
  IlxMaskModeEdit& edit = *Edit();
  // Read at once: nothing before the overwrite below moves the selection.
  const TlxMaskEditCaret state = edit.Caret();
  const int32_t length = static_cast<int32_t>(state.text_length);
  const int32_t caret = static_cast<int32_t>(state.sel_start);
  if (length == 0 || caret >= length || caret >= mask_.GetCount())
    return false;
  if (IsLiteralAt(caret)) {
    edit.SetShiftFlag(false);
    if (edit.SelLength() > 1)
      ProcessDelete();
    const int32_t before = edit.SelStart();
    ProcessRight();
    // The retry needs a caret that really moved on; this bounds the recursion when no editable
    // position follows.
    if (edit.SelStart() > before)
      return ProcessChar(c);
    return false;
  }
  // Works on a copy, so a refused character leaves the caller's `c` unchanged.
  char16_t typed = c;
  if (!mask_.CheckAt(caret, typed) || !edit.IsCharAllowedAt(typed, caret + 1))
    return false;
  c = typed;
  edit.SetShiftFlag(false);
  if (c == 0) {
    Beep();
    ProcessRight();
    return false;
  }
  // A wider selection is blanked first; a single block character is simply overwritten.
  if (state.sel_length > 1)
    ProcessDelete();
  edit.PutDisplayChar(caret, c);
  // What Right does from the block caret at `caret`: the text keeps its
  // length, so the caret goes to the next editable position at once,
  // without reading back what was just set.
  PlaceCaret(NextPositionRight(caret, length), state.sel_length >= 0);
  return false;
}

void TlxMaskEditStandardMode::RefreshDisplayValue() {
  TlxMaskEditCustomMode::RefreshDisplayValue();
  UpdateCaretSelection();
}

void TlxMaskEditStandardMode::UpdateEditValueIfNeeded() {
  if (!NeedUpdateEditValue())
    return;
  if (Edit() != nullptr)
    Edit()->SetEditValueUnlocked(Variant(mask_.GetEmptyValueText()));
  SetNeedUpdateEditValue(false);
}
