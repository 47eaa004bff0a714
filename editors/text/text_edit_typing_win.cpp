// TlxCustomTextEdit: keys, typed characters, completion from the lookup
// items, the wheel, and the clipboard commands. Typed, pasted and replaced
// text all pass the same checks (editing style, MaxLength in UTF-16 units,
// the properties' acceptance) before the inner edit sees them.

#include "editors/text/text_edit_control_win.h"

#include "editors/core/key_chars.h"
#include "editors/text/text_edit_insertion.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/clipboard.h"

namespace {

using key_chars::kBackspace;
using key_chars::kCtrlV;
using key_chars::kCtrlX;
using key_chars::kEscape;

// Control codes 0 to 31 fail, so backspace and the Ctrl+letter codes need tests of their own; 32
// (space) and above pass.
bool IsPrintable(char16_t c) { return c > 31; }

// The last character of `text` removed (a whole surrogate pair).
void DropLastCharacter(std::string& text) {
  // The cut is made in UTF-16, because dropping one byte of UTF-8 could leave half a character
  // behind.
  std::u16string wide = Utf8ToUtf16(text);
  if (wide.empty())
    return;
  wide.pop_back();
  // A high surrogate now at the end has lost its partner and goes too: "a" followed by an emoji is
  // three units and shrinks to one.
  if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF)
    wide.pop_back();
  text = Utf16ToUtf8(wide);
}

}  // namespace

// --- which keys edit ----------------------------------------------------------------

bool TlxCustomTextEdit::IsEditingKey(uint16_t key, TShiftState shift) {
  bool result = TlxCustomEdit::IsEditingKey(key, shift) || key == VK_DELETE;
  // With items to scroll through, the paging and arrow keys replace the answer found so far
  // instead of adding to it. While the popup is open they are therefore not editing keys, even if
  // the base class says they are.
  if (lookup_data_ != nullptr && !lookup_data_->IsEmpty() && AllowsLookupScrolling(false)) {
    if (key == VK_PRIOR || key == VK_NEXT)
      result = !IsPopupOpen();
    else if (key == VK_UP || key == VK_DOWN)
      result = !IsPopupOpen() && !shift.Contains(ssAlt);
  }
  return result;
}

// Ctrl+V and Ctrl+X arrive as control characters and change the text, so they are named beside
// backspace. Others, such as Ctrl+C, do not count as editing.
bool TlxCustomTextEdit::IsEditingChar(char16_t ch) {
  return ch == kBackspace || ch == kCtrlV || ch == kCtrlX || IsPrintable(ch);
}

// --- stepping through the items -------------------------------------------------------

void TlxCustomTextEdit::StepLookupItem(TlxLookupMoveDirection direction) {
  // Change events stay locked until the method returns, so the immediate post at the end still
  // runs under the lock. The click lock ends earlier, with the inner block.
  LockChangeEvents(true);
  TScopeExit unlock_changes([this] { LockChangeEvents(false); });
  TStateScope<bool> navigating(lookup_navigating_, true);
  Variant old_key;
  lookup_data_->GetCurrentKey(old_key);
  {
    LockClick(true);
    TScopeExit unlock_click([this] { LockClick(false); });
    // The editor itself changes the item: the text follows it.
    BeginLookupChange();
    TScopeExit end_change([this] { EndLookupChange(); });
    lookup_data_->MoveCurrentItem(direction, false);
  }
  Variant new_key;
  lookup_data_->GetCurrentKey(new_key);
  // A step at either end of the list can leave the key as it was; then nothing is marked as
  // modified and nothing is posted.
  if (lxEditValuesEqual(old_key, new_key))
    return;
  SetModifiedByUser();
  // ValidateEdit stands last, so validation runs only when a post would follow.
  if (CanPostEditValue() && ActiveProperties()->ImmediatePost() && ValidateEdit(true))
    PostEditValue(false);
}

bool TlxCustomTextEdit::HandleMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  if (TlxCustomEdit::DoMouseWheel(shift, wheel_delta, mouse_pos))
    return true;
  // These cases return false, which reports the wheel as unhandled.
  if (!AllowsLookupScrolling(true) || IsPopupOpen() || lookup_data_ == nullptr || lookup_data_->IsEmpty() ||
      !AllowsMouseWheel(shift))
    return false;
  // Only the sign of the delta counts: 120 and 360 both go back one item. The wheel is reported as
  // handled even when editing could not start and no step was made.
  if (TryStartEditing())
    StepLookupItem(wheel_delta > 0 ? lmdPrior : lmdNext);
  return true;
}

bool TlxCustomTextEdit::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  return HandleMouseWheel(shift, wheel_delta, mouse_pos);
}

// --- key down -----------------------------------------------------------------------------

void TlxCustomTextEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  // The base class handles the key first, then whatever is left becomes a caret, lookup or text
  // mode change. Setting key to 0 marks it as used. The inner edit is told beforehand that the key
  // is consumed, and this is taken back at the end only if the key survives.
  const TlxTextEditingStyle style = EditingStyle();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  // On a fixed list these keys end here, before the base class sees them. A key accepted by
  // IsClearOrClickKey goes on, so Delete can still serve to clear the value.
  if (style == tesFixedList && !IsClearOrClickKey(key, shift) &&
      (key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE)) {
    SetLookupTextMode(false);
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  if (inner != nullptr)
    inner->SetKeyConsumed(true);
  // The base call may zero key and change completed_by_lookup_, so both are saved for the tests
  // that follow it.
  const uint16_t pressed = key;
  const bool was_completed = completed_by_lookup_;
  // Key handling can run code that destroys this editor. The token must be asked before a member
  // or the inner edit is touched again.
  TAliveToken alive = AliveToken();
  TlxCustomEdit::ProcessEditKeyDown(key, shift);
  if (!alive.Alive())
    return;
  // This tests the saved key, so the text is selected even if the base class used up Enter.
  if (pressed == VK_RETURN && was_completed)
    SelectAll();
  if (key != 0) {
    const bool has_lookup = lookup_data_ != nullptr && AllowsLookupScrolling(false) && !lookup_data_->IsEmpty();
    switch (key) {
      case VK_LEFT:
      case VK_RIGHT:
        // Without Shift, an arrow collapses the selection to its edge: start 2 and length 3 put
        // the caret at 5 for Right and at 2 for Left. The key is then used up, or the inner edit
        // would move one character further.
        if (!shift.Contains(ssShift) && inner != nullptr && inner->GetSelLength() > 0) {
          const int32_t start = inner->GetSelStart();
          inner->SetSelStart(key == VK_RIGHT ? start + inner->GetSelLength() : start);
          inner->SetSelLength(0);
          key = 0;
        }
        SetLookupTextMode(false);
        break;
      case VK_HOME:
      case VK_END:
        // Home and End walk the items only on a fixed list; in the other styles they stay caret
        // keys.
        if (style != tesFixedList)
          break;
        [[fallthrough]];
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
        if (has_lookup) {
          TlxLookupMoveDirection direction = lmdNext;
          switch (key) {
            case VK_PRIOR:
              direction = shift.Contains(ssCtrl) ? lmdFirst : lmdPageUp;
              break;
            case VK_NEXT:
              direction = shift.Contains(ssCtrl) ? lmdLast : lmdPageDown;
              break;
            case VK_HOME:
              direction = lmdFirst;
              break;
            case VK_END:
              direction = lmdLast;
              break;
            case VK_UP:
              direction = lmdPrior;
              break;
            // VK_DOWN keeps the lmdNext set above.
            default:
              break;
          }
          StepLookupItem(direction);
          key = 0;
        } else if (key != VK_HOME && key != VK_END && inner != nullptr && !inner->IsMultiLineEdit()) {
          // The single-line edit never moves its caret by these keys.
          FireAfterKeyDown(key, shift);
          key = 0;
        }
        break;
      case VK_DELETE:
        // In this style the text has to stay an item of the list, which removing single characters
        // could break, so Delete is swallowed.
        if (style == tesListText) {
          FireAfterKeyDown(key, shift);
          key = 0;
        } else {
          SetLookupTextMode(false);
        }
        break;
      default:
        break;
    }
  }
  // The switch may have posted the value or fired key events, so the editor's life is checked once
  // more.
  if (!alive.Alive())
    return;
  if (pressed == VK_END && style != tesFixedList && GetSelLength() == 0)
    SetLookupTextMode(false);
  if (key != 0 && inner != nullptr)
    inner->SetKeyConsumed(false);
}

void TlxCustomTextEdit::HandleKeyPress(char16_t& key) {
  // The flag is cleared before KeyPress runs, so handlers called from there already see it as
  // false.
  if (key == kEscape && key_closed_popup_ && !IsPopupOpen())
    key_closed_popup_ = false;
  KeyPress(key);
}

// --- typed characters ------------------------------------------------------------------------

bool TlxCustomTextEdit::CanCompleteFromLookup() {
  // The list styles complete at any caret position. Free text does so only over a selection, after
  // an earlier completion, or with the caret at the end: in "abc" a character typed at 1 goes in
  // plainly, one typed at 3 is looked up.
  const TlxTextEditingStyle style = EditingStyle();
  if (style == tesListText || style == tesFixedList)
    return true;
  const int32_t sel_length = GetSelLength();
  if (sel_length > 0 || completed_by_lookup_)
    return true;
  // The caret counts UTF-16 units, so the UTF-8 text is widened first: "é" is two bytes but one
  // unit.
  return GetSelStart() == static_cast<int32_t>(Utf8ToUtf16(ShownText()).size());
}

bool TlxCustomTextEdit::CompleteFromLookup(std::string& text) {
  // Looks text up as the beginning of an item and shows the match with its remainder selected, so
  // the next character replaces that remainder. "Be" found with tail "rlin" shows "Berlin", caret
  // at 2 and 4 units selected. A non-empty text needs lookup_data_ to be set, and the caller's
  // string may be changed.
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const char lead_byte = inner != nullptr ? inner->GetPendingImeLeadByte() : '\0';
  if (lead_byte != '\0')
    text.push_back(lead_byte);
  std::string tail;
  bool found = false;
  // With nothing left to match, a fixed list keeps its shown item while the other styles show an
  // empty text.
  if (text.empty()) {
    if (EditingStyle() != tesFixedList)
      DataBinding()->AssignDisplayValue(Variant(std::string()));
    completed_by_lookup_ = false;
  } else {
    found = lookup_data_->Locate(text, tail, false);
    // The pending lead byte was added only for the search. It moves to the front of the tail, so
    // the prefix ends before the unfinished character.
    if (found && lead_byte != '\0' && !text.empty()) {
      tail.insert(tail.begin(), text.back());
      text.pop_back();
    }
    completed_by_lookup_ = found;
  }
  if (found) {
    DataBinding()->AssignDisplayValue(Variant(text + tail));
    if (inner != nullptr) {
      // The selection is set after the display value, because it refers to the new text.
      inner->SetSelStart(static_cast<int32_t>(Utf8ToUtf16(text).size()));
      inner->SetSelLength(static_cast<int32_t>(Utf8ToUtf16(tail).size()));
    }
  }
  RecalculateDisplay();
  return found;
}

void TlxCustomTextEdit::ProcessEditKeyPress(char16_t& key) {
  // The base class sees the character first, then the lookup may complete it. As with key down,
  // zero means used, and an early return leaves the inner edit's consumed mark standing.
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner != nullptr)
    inner->SetKeyConsumed(true);
  TAliveToken alive = AliveToken();
  TlxCustomEdit::ProcessEditKeyPress(key);
  if (!alive.Alive() || key == 0)
    return;
  EndLookupChange();
  const TlxTextEditingStyle style = EditingStyle();
  TlxCustomTextEditProperties* properties = ActiveProperties();
  TlxUserInputScope by_user(*this);
  // The zeroed key matches neither branch below, so this Backspace only leaves the lookup text
  // mode.
  if (style == tesFixedList && key == kBackspace && !properties->FixedListSelection()) {
    key = 0;
    SetLookupTextMode(false);
  }
  Variant old_key;
  if (lookup_data_ != nullptr)
    lookup_data_->GetCurrentKey(old_key);
  // CompleteFromLookup overwrites completed_by_lookup_, so the state before this character is
  // kept.
  const bool was_completed = completed_by_lookup_;
  bool completed = false;
  LockClick(true);
  // This runs on leaving the method, while by_user is still in force. Unlocking clicks may run
  // handlers, so the token is asked before the item key is compared; only a changed key marks the
  // editor as modified.
  TScopeExit finish([&] {
    LockClick(false);
    if (!alive.Alive() || lookup_data_ == nullptr)
      return;
    Variant new_key;
    lookup_data_->GetCurrentKey(new_key);
    if (!lxEditValuesEqual(old_key, new_key))
      SetModifiedByUser();
  });
  const bool incremental = lookup_data_ != nullptr && properties->IsIncrementalLookupActive();
  if (key == kBackspace && incremental) {
    // Everything after the caret is treated as a completed tail: "Berlin" with the caret at 4
    // selects "in". completed_by_lookup_ is read again below because the mode change may have set
    // it.
    if (style == tesListText && !completed_by_lookup_ && !ShownText().empty()) {
      SetSelLength(static_cast<int32_t>(Utf8ToUtf16(ShownText()).size()) - GetSelStart());
      SetLookupTextMode(true);
    }
    if (completed_by_lookup_) {
      std::u16string shown = Utf8ToUtf16(ShownText());
      // The selected tail goes first, then one more character: "Berlin" with "rlin" selected
      // leaves "Be", and "B" is looked up. std::min keeps the unsigned subtraction from wrapping.
      shown.resize(shown.size() - std::min(shown.size(), static_cast<size_t>(GetSelLength())));
      std::string prefix = Utf16ToUtf8(shown);
      DropLastCharacter(prefix);
      CompleteFromLookup(prefix);
      key = 0;
    }
    if (style == tesFixedList)
      key = 0;
  } else if (key != kBackspace && IsPrintable(key) && lookup_data_ != nullptr) {
    if (incremental && CanCompleteFromLookup()) {
      const std::string typed = Utf16ToUtf8(std::u16string(1, key));
      const std::u16string shown = Utf8ToUtf16(ShownText());
      // The caret is capped at the text's length because substr throws for a start beyond the end.
      const auto start = static_cast<size_t>(std::min<int32_t>(GetSelStart(), static_cast<int32_t>(shown.size())));
      std::string prefix;
      bool done = false;
      // The typed character replaces the selection and all that follows it: "Berlin" with "rlin"
      // selected and "o" typed looks up "Beo".
      if (GetSelLength() > 0) {
        prefix = Utf16ToUtf8(shown.substr(0, start)) + typed;
      } else if (style != tesFixedList) {
        prefix = Utf16ToUtf8(shown.substr(0, start)) + typed + Utf16ToUtf8(shown.substr(start));
      } else if (was_completed) {
        // First the completed item is extended, and on a miss the character starts a new search:
        // "A1" plus "0" tries "A10", then "0".
        prefix = Utf16ToUtf8(shown) + typed;
        completed = CompleteFromLookup(prefix);
        if (!completed)
          prefix = typed;
        done = completed;
      } else {
        prefix = typed;
      }
      if (!done) {
        completed = CompleteFromLookup(prefix);
        // A longer prefix that matches nothing is given up for the typed character alone, so
        // typing can jump to another item.
        if (!completed && style == tesFixedList && !properties->FixedListSelection()) {
          std::string alone = typed;
          completed = CompleteFromLookup(alone);
        }
      }
    }
    // The list styles refuse a character that leads to no item. In free text the key survives and
    // the inner edit inserts it.
    if (!completed && (style == tesListText || style == tesFixedList)) {
      key = 0;
      if (style == tesListText && !ShownText().empty())
        SetLookupTextMode(true);
      else if (style == tesFixedList && properties->FixedListSelection() && was_completed)
        SetLookupTextMode(true);
    }
  }
  // The completed text already contains the character; passing the key on would enter it a second
  // time.
  if (completed)
    key = 0;
  if (key != 0 && inner != nullptr)
    inner->SetKeyConsumed(false);
}

// --- inserting text ---------------------------------------------------------------------------

bool TlxCustomTextEdit::PrepareTextInsertion(const std::string& text, std::string& new_text, int32_t& new_sel_start) {
  // Computes the text and caret that would result, without showing them. On false new_text stays
  // empty and the caller must leave the display alone.
  new_text.clear();
  const TlxTextEditingStyle style = EditingStyle();
  // These styles replace the whole text, so all is selected before the selection is read below.
  // With tesNoEditing only user input is refused; a call from the program goes through.
  if (style == tesFixedList || style == tesNoEditing) {
    if (IsUserChange() && style == tesNoEditing)
      return false;
    SelectAll();
  }
  const std::u16string shown = Utf8ToUtf16(ShownText());
  const std::u16string inserted = Utf8ToUtf16(text);
  TlxTextInsertionRequest request;
  request.Text = shown;
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  request.SelStart = inner != nullptr ? inner->GetSelStart() : 0;
  request.SelLength = inner != nullptr ? inner->GetSelLength() : 0;
  request.Inserted = inserted;
  request.EditingStyle = style;
  request.MaxLength = ActiveProperties()->MaxLength();
  request.UserInput = IsUserChange();
  std::u16string wide;
  if (!lxPrepareTextInsertion(request, wide, new_sel_start))
    return false;
  Variant value(Utf16ToUtf8(wide));
  if (!ActiveProperties()->IsNewTextAcceptable(value, IsFocusedForFormatting()))
    return false;
  // Editing starts last, so refused text does not put the editor into the editing state.
  if (IsUserChange() && !TryStartEditing())
    return false;
  // The text is read back from value, so a change made to it by the acceptance check is kept.
  new_text = VarToStrDef(value, "");
  return true;
}

void TlxCustomTextEdit::SetSelText(const std::string& text) {
  const bool by_user = IsFocusWithin() || interface_text_;
  const bool was = IsUserChange();
  // With the focus inside, or interface_text_ set, the change counts as the user's, which tightens
  // the checks in PrepareTextInsertion. The old state returns on every exit.
  SetUserChange(was || by_user);
  TScopeExit restore([this, was] { SetUserChange(was); });
  std::string new_text;
  int32_t new_sel_start = 0;
  if (!PrepareTextInsertion(text, new_text, new_sel_start))
    return;
  AcceptDisplayValue(Variant(new_text));
  SetSelStart(new_sel_start);
  SetSelLength(0);
}

void TlxCustomTextEdit::ClearSelection() {
  if (GetSelLength() == 0)
    return;
  const bool was = IsUserChange();
  SetUserChange(was || IsFocusWithin() || interface_text_);
  TScopeExit restore([this, was] { SetUserChange(was); });
  const int32_t start = GetSelStart();
  std::u16string shown = Utf8ToUtf16(ShownText());
  // erase throws for a start beyond the end but shortens a count that is too large, so only the
  // start is capped.
  const auto from = static_cast<size_t>(std::min<int32_t>(start, static_cast<int32_t>(shown.size())));
  shown.erase(from, static_cast<size_t>(GetSelLength()));
  if (TrySetText(Utf16ToUtf8(shown)))
    SetSelStart(start);
}

// --- the clipboard --------------------------------------------------------------------------------

void TlxCustomTextEdit::SelectAll() {
  if (IlxInnerTextEdit* inner = GetInnerTextEdit())
    inner->SelectAll();
}

void TlxCustomTextEdit::CopyToClipboard() {
  const TlxTextEditingStyle style = EditingStyle();
  // No part of the text can be chosen in these styles, so the whole of it is copied.
  if (style == tesFixedList || style == tesNoEditing)
    SelectAll();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner != nullptr && inner->GetSelLength() > 0)
    inner->CopyToClipboard();
}

void TlxCustomTextEdit::CutToClipboard() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || inner->GetSelLength() == 0)
    return;
  // Without the focus the cut is put together from a copy and an empty replacement, which runs the
  // checks itself.
  if (!IsFocusWithin()) {
    inner->CopyToClipboard();
    SetSelText(std::string());
    return;
  }
  TlxUserInputScope by_user(*this);
  std::string new_text;
  int32_t new_sel_start = 0;
  // The prepared text is only a permission here; WM_CUT does both the copying and the removal.
  if (PrepareTextInsertion(std::string(), new_text, new_sel_start))
    inner->CallDefWndProc(WM_CUT, 0, 0);
}

void TlxCustomTextEdit::PasteFromClipboard() {
  if (!Clipboard()->HasText())
    return;
  const std::string text = Clipboard()->AsText();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (!IsFocusWithin() || inner == nullptr) {
    SetSelText(text);
    return;
  }
  TlxUserInputScope by_user(*this);
  std::string new_text;
  int32_t new_sel_start = 0;
  if (!PrepareTextInsertion(text, new_text, new_sel_start))
    return;
  // WM_PASTE inserts the clipboard's text by itself and would ignore the prepared result, so it is
  // used only when there is no MaxLength.
  if (ActiveProperties()->MaxLength() > 0) {
    // What fits goes in, no more: the prepared text is the answer.
    AcceptDisplayValue(Variant(new_text));
    inner->SetSelStart(new_sel_start);
    inner->SetSelLength(0);
    return;
  }
  inner->CallDefWndProc(WM_PASTE, 0, 0);
}
