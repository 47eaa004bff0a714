/*
 * Checks typing against a regular expression by running an engine in step with the inner edit. The
 * shown text is split at the caret into head_ and tail_, and the engine stands where feeding it
 * head_ leaves it, so a change to one must be matched in the others. Key handlers first
 * resynchronize with the edit, then move the engine and the strings, and cut the tail when it no
 * longer fits. The base mode mostly lets the inner edit carry out the key by answering true. The
 * Ex mode also types the characters the pattern forces, so it makes its insertions and deletions
 * itself.
 */
#include "editors/mask/mask_mode_regexpr.h"

#include <algorithm>

#include "editors/core/edit_strings.h"
#include "editors/mask/mask_edit_properties.h"

namespace {

std::u16string_view Left(const std::u16string& text, size_t count) {
  return std::u16string_view(text).substr(0, std::min(count, text.size()));
}

}  // namespace

// --- TlxMaskEditRegExprMode -------------------------------------------------

const TlxMaskModeClass TlxMaskEditRegExprMode::kModeClass{
    "TlxMaskEditRegExprMode",
    [](IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties) -> std::unique_ptr<TlxMaskEditCustomMode> {
      return std::make_unique<TlxMaskEditRegExprMode>(edit, properties);
    }};

TlxMaskEditRegExprMode::TlxMaskEditRegExprMode(IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties)
    : TlxMaskEditCustomMode(edit, properties) {
  UpdateCaseInsensitive();
}

TlxMaskEditRegExprMode::~TlxMaskEditRegExprMode() = default;

void TlxMaskEditRegExprMode::UpdateCaseInsensitive() {
  if (GetActiveProperties() != nullptr)
    engine_.CaseInsensitive = GetActiveProperties()->CaseInsensitive();
}

// The mask is stored before it is compiled, so EditMask() already returns the new one when this
// throws. The engine's errors are rethrown as one ElxMaskEditError, each on its own line of the
// message.
void TlxMaskEditRegExprMode::CompileMask(const std::string& mask) {
  SetEditMask(mask);
  if (lxIsBlankMask(mask)) {
    engine_.Clear();
    return;
  }
  try {
    engine_.Compile(mask);
  } catch (const ElxRegExprError& error) {
    std::string message = lxEditResString(slxMaskEditRegExprError);
    for (size_t i = 0; i < error.Errors().Count(); ++i)
      message += "\r\n" + error.Errors().Item(i).GetFullMessage();
    throw ElxMaskEditError(message);
  }
}

// Refused characters are dropped and the rest go on from where the engine stood. This uses the
// typing engine itself and leaves head_ and tail_ alone, so the engine no longer matches the caret
// until it is reset and replayed, as RefreshDisplayValue does.
std::u16string TlxMaskEditRegExprMode::FormatTextForEditing(std::u16string_view text, bool /*text_holds_literals*/) {
  std::u16string result;
  if (!IsCompiled())
    return result;
  engine_.Reset();
  for (char16_t c : text) {
    if (engine_.Next(c))
      result += c;
  }
  return result;
}

// Moves only the mode's own state to the end of the text; the edit's caret stays where it is.
void TlxMaskEditRegExprMode::AcceptWholeText() {
  if (!IsCompiled())
    return;
  Resynchronize();
  for (char16_t c : tail_)
    engine_.Next(c);
  MoveTailToHead(tail_.size());
}

bool TlxMaskEditRegExprMode::IsCaretAtStart() { return Edit()->SelStart() == 0; }

bool TlxMaskEditRegExprMode::IsCaretAtEnd() {
  return Edit()->SelStart() == static_cast<int32_t>(Edit()->DisplayText().size());
}

// An empty text passes under any mask. A text that is accepted so far but not complete passes only
// when IgnoreMaskBlank is set.
bool TlxMaskEditRegExprMode::IsFullMatch(std::u16string_view text) {
  if (text.empty())
    return true;
  if (!IsCompiled())
    return false;
  // The typing engine's kept sets answer from the start without moving it
  // from the caret: no second engine, nothing compiled again.
  const TlxRegExprMatch match = engine_.Match(text, GetActiveProperties()->CaseInsensitive());
  if (match == TlxRegExprMatch::kRefused)
    return false;
  return GetActiveProperties()->IgnoreMaskBlank() || match == TlxRegExprMatch::kComplete;
}

// Moves characters between the strings only; the caller must step the engine to match. With head_
// "12", tail_ "34" and a count of 1, the result is "1" and "234".
void TlxMaskEditRegExprMode::MoveHeadToTail(size_t count) {
  count = std::min(count, head_.size());
  tail_.insert(0, head_, head_.size() - count, count);
  head_.resize(head_.size() - count);
}

void TlxMaskEditRegExprMode::MoveTailToHead(size_t count) {
  count = std::min(count, tail_.size());
  head_.append(tail_, 0, count);
  tail_.erase(0, count);
}

// Needs a tail that is not empty. The character moves even if the engine refuses it, so loops over
// these steps still end.
void TlxMaskEditRegExprMode::StepForwardOne() {
  char16_t c = tail_.front();
  engine_.Next(c);
  MoveTailToHead(1);
}

void TlxMaskEditRegExprMode::StepBackOne() {
  engine_.Prev();
  MoveHeadToTail(1);
}

void TlxMaskEditRegExprMode::Resynchronize() {
  // Asked at every key: the edit's text is read only when head and tail
  // may have to be rebuilt from it, as reading it may cost a window message.
  if (!mouse_action_ && !(head_.empty() && tail_.empty()))
    return;
  const std::u16string& text = Edit()->DisplayText();
  if (!mouse_action_ && text.empty())
    return;
  mouse_action_ = false;
  engine_.Reset();
  tail_ = text;
  head_.clear();
  // The text is replayed from the start up to the visible caret: "2024" with the caret at 2 gives
  // head_ "20" and tail_ "24", with the engine between them.
  const size_t caret = static_cast<size_t>(std::max(Edit()->CaretPosition(), 0));
  while (head_.size() < caret && !tail_.empty())
    StepForwardOne();
}

// Tries the tail from the caret and then steps back once for each accepted character, so the
// engine ends where it began whatever the answer. A refused character did not move it and is not
// undone.
bool TlxMaskEditRegExprMode::TailFits() {
  size_t accepted = 0;
  bool fits = true;
  for (char16_t c : tail_) {
    if (!engine_.Next(c)) {
      fits = false;
      break;
    }
    ++accepted;
  }
  for (size_t i = 0; i < accepted; ++i)
    engine_.Prev();
  return fits;
}

// Erases as many characters at SelStart as tail_ holds, so tail_ must already be what is to go. It
// leaves the caret at the end of the shortened text.
void TlxMaskEditRegExprMode::CutTail() {
  std::u16string text = Edit()->DisplayText();
  const size_t caret = std::min(static_cast<size_t>(std::max(Edit()->SelStart(), 0)), text.size());
  text.erase(caret, tail_.size());
  Edit()->PutDisplayText(text);
  Edit()->SetSelStartGuarded(static_cast<int32_t>(text.size()));
  Edit()->SetSelLengthGuarded(0);
  tail_.clear();
}

void TlxMaskEditRegExprMode::TakeSelection() {
  const size_t start = static_cast<size_t>(Edit()->SelStart());
  const size_t length = static_cast<size_t>(Edit()->SelLength());
  // The selection begins at the caret, so it lies at the front of the tail and the engine need not
  // move.
  if (start == head_.size()) {
    taken_selection_ = std::u16string(Left(tail_, length));
    tail_.erase(0, taken_selection_.size());
    selection_at_start_ = true;
  } else if (start + length == head_.size()) {
    // The selection ends at the caret, so the engine has already consumed it and must step back
    // over each of its characters.
    taken_selection_ = head_.substr(head_.size() - length);
    head_.resize(head_.size() - length);
    for (size_t i = 0; i < length; ++i)
      engine_.Prev();
    selection_at_start_ = false;
  }
}

// Undoes TakeSelection after a refused character. selection_at_start_ tells which side the text
// came from; only text returned to the head has to be fed to the engine again.
void TlxMaskEditRegExprMode::RestoreSelection() {
  if (selection_at_start_) {
    tail_.insert(0, taken_selection_);
    return;
  }
  head_ += taken_selection_;
  for (char16_t c : taken_selection_)
    engine_.Next(c);
}

// Answers true when the rest still fits, leaving the inner edit to delete its own selection.
// Otherwise the selection must be deleted before CutTail, which would count its characters as part
// of the tail.
bool TlxMaskEditRegExprMode::DeleteSelection(bool by_backspace) {
  TakeSelection();
  taken_selection_.clear();
  if (TailFits())
    return true;
  // What follows the selection no longer fits without it: the selection
  // goes here, and the text after it with it.
  if (by_backspace)
    Edit()->SendChar(kLxMaskBackspace);
  else
    Edit()->SendKeyDown(kLxMaskKeyDelete);
  CutTail();
  Beep();
  return false;
}

bool TlxMaskEditRegExprMode::ProcessBackspace() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  if (Edit()->SelLength() > 0)
    return DeleteSelection(true);
  if (head_.empty())
    return true;
  engine_.Prev();
  head_.pop_back();
  // The character being deleted is still shown. With "12|34" and a tail that no longer fits after
  // "1", CutTail leaves "12" with the caret at the end, and the inner edit's Backspace then
  // removes the "2".
  if (!TailFits())
    CutTail();
  return true;
}

bool TlxMaskEditRegExprMode::ProcessDelete() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  if (Edit()->SelLength() > 0)
    return DeleteSelection(false);
  if (tail_.empty())
    return true;
  tail_.erase(0, 1);
  if (!TailFits()) {
    // Everything after the caret goes: all but one character here, the
    // last by the inner edit's own deletion.
    const int32_t caret = Edit()->SelStart();
    CutTail();
    // CutTail put the caret at the end, where Delete would remove nothing. From "1|234", tail_
    // "34" is cut to leave "14", and with the caret back at 1 the inner edit deletes the "4".
    Edit()->SetSelStartGuarded(caret);
  }
  return true;
}

bool TlxMaskEditRegExprMode::ProcessEnd() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  for (char16_t c : tail_)
    engine_.Next(c);
  MoveTailToHead(tail_.size());
  return true;
}

bool TlxMaskEditRegExprMode::ProcessHome() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  MoveHeadToTail(head_.size());
  engine_.Reset();
  return true;
}

bool TlxMaskEditRegExprMode::ProcessLeft() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  if (head_.empty())
    return true;
  const int32_t start = Edit()->SelStart();
  const int32_t length = Edit()->SelLength();
  const int32_t caret = Edit()->CaretPosition();
  if (length > 0 && !Edit()->ShiftFlag()) {
    // Without Shift the selection collapses to its start. If the caret is at its end, the head
    // goes back over the whole selection: start 1 and length 3 take the head from 4 characters to
    // 1. With the caret at the start, the head is already right.
    if (caret == start + length) {
      for (int32_t i = 0; i < length && !head_.empty(); ++i)
        StepBackOne();
    }
    return true;
  }
  StepBackOne();
  return true;
}

bool TlxMaskEditRegExprMode::ProcessRight() {
  if (!IsCompiled())
    return true;
  Resynchronize();
  if (tail_.empty())
    return true;
  const int32_t start = Edit()->SelStart();
  const int32_t length = Edit()->SelLength();
  const int32_t caret = Edit()->CaretPosition();
  if (length > 0 && !Edit()->ShiftFlag()) {
    // The mirror of ProcessLeft: only a caret at the selection's start has to cross the selection
    // to reach its end.
    if (caret == start) {
      for (int32_t i = 0; i < length && !tail_.empty(); ++i)
        StepForwardOne();
    }
    return true;
  }
  StepForwardOne();
  return true;
}

bool TlxMaskEditRegExprMode::ProcessChar(char16_t& c) {
  if (!IsCompiled())
    return true;
  Resynchronize();
  const bool has_selection = Edit()->SelLength() > 0;
  if (has_selection)
    TakeSelection();
  bool answer = false;
  // The engine gets a copy, so it may change the character it accepts while a refused one leaves
  // the caller's untouched.
  char16_t typed = c;
  if (engine_.Next(typed)) {
    c = typed;
    head_ += c;
    answer = true;
    if (!TailFits()) {
      // CutTail counts from SelStart, so the selection still shown has to be replaced first. As
      // the character is then already in the edit, the answer turns to false to keep it from being
      // inserted twice.
      if (has_selection) {
        Edit()->SendKeyDown(kLxMaskKeyDelete);
        Edit()->SendChar(c);
        answer = false;
      }
      CutTail();
    }
  } else {
    RestoreSelection();
  }
  taken_selection_.clear();
  if (!answer)
    Beep();
  return answer;
}

// Takes a text that was set from outside. Outside a paste everything stays in the tail with the
// engine at the start. The paste length is used once and cleared, so the next change is not taken
// for a paste.
void TlxMaskEditRegExprMode::ApplyText(const std::u16string& text) {
  const int32_t paste_length = ClipboardTextLength();
  SetClipboardTextLength(0);
  head_.clear();
  tail_ = text;
  if (!IsCompiled())
    return;
  engine_.Reset();
  if (paste_length == 0 || text.empty())
    return;
  // The caret belongs after the pasted part: SelStart 2 and a paste of 3 put five characters in
  // the head. The limit keeps StepForwardOne from running on an empty tail.
  const size_t count = std::min(static_cast<size_t>(std::max(Edit()->SelStart(), 0) + paste_length), text.size());
  while (head_.size() < count)
    StepForwardOne();
}

void TlxMaskEditRegExprMode::RefreshDisplayValue() {
  TlxMaskEditCustomMode::RefreshDisplayValue();
  if (Edit() == nullptr)
    return;
  // The shown text was just replaced, so all of it becomes the head with the caret at its end, and
  // the engine is replayed from the start to match.
  head_ = Edit()->DisplayText();
  tail_.clear();
  Edit()->SetSelStartGuarded(static_cast<int32_t>(head_.size()));
  Edit()->SetSelLengthGuarded(0);
  if (!IsCompiled())
    return;
  engine_.Reset();
  engine_.NextEx(head_);
}

// --- TlxMaskEditRegExprExMode -----------------------------------------------

class TlxMaskEditRegExprExMode::TAutoCompleteOff {
 public:
  // Within this scope each Next and Prev stands for one character, which the base class's loops
  // rely on.
  explicit TAutoCompleteOff(TlxRegExpr& engine) : engine_(engine) { engine_.SetUpdateOn(false); }
  // Switches completion on whatever it was before, so an inner scope would end the outer one
  // early. The second argument keeps this from bringing in forced characters at once, unlike a
  // plain SetUpdateOn(true).
  ~TAutoCompleteOff() { engine_.SetUpdateOn(true, false); }
  TAutoCompleteOff(const TAutoCompleteOff&) = delete;
  TAutoCompleteOff& operator=(const TAutoCompleteOff&) = delete;

 private:
  TlxRegExpr& engine_;
};

const TlxMaskModeClass TlxMaskEditRegExprExMode::kModeClass{
    "TlxMaskEditRegExprExMode",
    [](IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties) -> std::unique_ptr<TlxMaskEditCustomMode> {
      return std::make_unique<TlxMaskEditRegExprExMode>(edit, properties);
    }};

TlxMaskEditRegExprExMode::TlxMaskEditRegExprExMode(IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties)
    : TlxMaskEditRegExprMode(edit, properties) {
  // The engine reports forced characters through update_text_ and rolled back ones through
  // delete_count_. Both must be cleared before a step whose effect is to be measured.
  engine_.SetSymbolSink(&update_text_);
  engine_.OnSymbolDelete = [this] { ++delete_count_; };
  engine_.SetUpdateOn(true, false);
}

void TlxMaskEditRegExprExMode::Clear() {
  update_text_.clear();
  delete_count_ = 0;
}

// What the engine forces while compiling, before any character is typed, is kept as
// forced_prefix_. Deletion and typing over a selection treat it as fixed.
void TlxMaskEditRegExprExMode::CompileMask(const std::string& mask) {
  Clear();
  forced_prefix_.clear();
  TlxMaskEditRegExprMode::CompileMask(mask);
  if (IsCompiled())
    forced_prefix_ = update_text_;
  if (Edit() == nullptr)
    SetNeedUpdateEditValue(true);
}

std::u16string TlxMaskEditRegExprExMode::GetEmptyText() { return IsCompiled() ? forced_prefix_ : std::u16string(); }

std::u16string TlxMaskEditRegExprExMode::FormatTextForEditing(std::u16string_view text, bool /*text_holds_literals*/) {
  if (!IsCompiled())
    return {};
  // The base formatting with auto-completion off, built where it is
  // returned: every value shown comes through here.
  std::u16string result;
  engine_.SetUpdateOn(false);
  engine_.Reset();
  for (char16_t c : text) {
    if (engine_.Next(c))
      result.push_back(c);
  }
  Clear();
  // Switching completion on here collects what the pattern forces after the accepted text: "12"
  // followed by a forced "-" is returned as "12-".
  engine_.SetUpdateOn(true);
  if (!update_text_.empty())
    result += update_text_;
  Clear();
  return result;
}

void TlxMaskEditRegExprExMode::AcceptWholeText() {
  if (!IsCompiled())
    return;
  SynchronizeCaret();
  Clear();
  TAutoCompleteOff off(engine_);
  TlxMaskEditRegExprMode::AcceptWholeText();
}

// The forced prefix alone counts as a match even when the pattern needs more, so an edit where
// nothing was typed passes.
bool TlxMaskEditRegExprExMode::IsFullMatch(std::u16string_view text) {
  if (IsCompiled() && text == forced_prefix_)
    return true;
  return TlxMaskEditRegExprMode::IsFullMatch(text);
}

void TlxMaskEditRegExprExMode::UpdateEditValueIfNeeded() {
  if (!NeedUpdateEditValue())
    return;
  if (Edit() != nullptr)
    Edit()->SetEditValueUnlocked(Variant(forced_prefix_));
  SetNeedUpdateEditValue(false);
}

void TlxMaskEditRegExprExMode::TakeSelection() {
  TAutoCompleteOff off(engine_);
  TlxMaskEditRegExprMode::TakeSelection();
}

void TlxMaskEditRegExprExMode::RestoreSelection() {
  TAutoCompleteOff off(engine_);
  TlxMaskEditRegExprMode::RestoreSelection();
}

// Moves one whole entry: a character and the forced ones it brings. If "2" forces "-", the tail
// "2-34" gives "2-" to the head, since the single Next has taken the engine past both.
void TlxMaskEditRegExprExMode::StepForward() {
  if (tail_.empty())
    return;
  Clear();
  char16_t c = tail_.front();
  engine_.Next(c);
  MoveTailToHead(1 + update_text_.size());
}

void TlxMaskEditRegExprExMode::StepBack() {
  if (head_.empty())
    return;
  Clear();
  engine_.Prev();
  MoveHeadToTail(static_cast<size_t>(delete_count_) + 1);
  // At the engine's start no typed entry is left, so what remains of the head goes to the tail
  // too.
  if (engine_.IsStart())
    MoveHeadToTail(head_.size());
}

// Brings the head to the edit's selection and answers whether a selection remains. The head is
// aligned to SelStart first and then, if there is a selection, carried on to its end.
bool TlxMaskEditRegExprExMode::ResynchronizeCaret() {
  if (!HasEdit() || !IsCompiled())
    return Edit() != nullptr && Edit()->SelLength() > 0;
  IlxMaskModeEdit& edit = *Edit();
  // At every key the caret mostly stands where the mode left it: the walks
  // are left to calls of their own.
  if (head_.empty() && tail_.empty()) {
    // Mostly an edit just cleared: its empty text leaves nothing to take.
    const std::u16string& text = edit.DisplayText();
    if (!text.empty())
      TakeEditText(text);
  }
  if (mouse_action_) {
    mouse_action_ = false;
    const size_t start = static_cast<size_t>(std::max(edit.SelStart(), 0));
    if (head_.size() != start)
      WalkHeadTo(start);
  }
  const int32_t length = edit.SelLength();
  return length > 0 && ExtendSelectionToEntries(length);
}

void TlxMaskEditRegExprExMode::TakeEditText(const std::u16string& text) {
  tail_ = text;
  engine_.Reset();
  // Makes the caller walk the head from the start to SelStart in the same call.
  mouse_action_ = true;
}

// The caret may not rest inside an entry. In "51--2", where "1" forces "--", a start of 3 takes
// the head from 1 to 4, past the target, so it steps back and the caret moves to 1. Walking back
// from the right ends at the same place.
void TlxMaskEditRegExprExMode::WalkHeadTo(size_t start) {
  IlxMaskModeEdit& edit = *Edit();
  if (head_.size() < start) {
    while (head_.size() < start && !tail_.empty())
      StepForward();
    if (head_.size() > start) {
      StepBack();
      edit.SetSelStartGuarded(static_cast<int32_t>(head_.size()));
      edit.SetSelLengthGuarded(0);
    }
    return;
  }
  while (head_.size() > start && !head_.empty())
    StepBack();
  if (head_.size() < start) {
    edit.SetSelStartGuarded(static_cast<int32_t>(head_.size()));
    edit.SetSelLengthGuarded(0);
  }
}

// Widens the selection's end to a whole entry, so a typed character is not removed without the
// forced ones it brought. The head finishes at the selection's end.
bool TlxMaskEditRegExprExMode::ExtendSelectionToEntries(int32_t length) {
  IlxMaskModeEdit& edit = *Edit();
  const int32_t start = edit.SelStart();
  const size_t end = static_cast<size_t>(start + length);
  while (head_.size() < end && !tail_.empty())
    StepForward();
  edit.SetSelStartGuarded(start);
  edit.SetSelLengthGuarded(static_cast<int32_t>(head_.size()) - start);
  return edit.SelLength() > 0;
}

// Adds what the pattern forces after the tail, then returns the engine and the caret. It must be
// entered with completion off, or the forced characters already in the tail would be stepped over
// twice.
void TlxMaskEditRegExprExMode::CompleteTail() {
  IlxMaskModeEdit& edit = *Edit();
  Clear();
  for (char16_t c : tail_) {
    engine_.Next(c);
    edit.SetSelStartGuarded(edit.SelStart() + 1);
    edit.SetSelLengthGuarded(0);
  }
  engine_.SetUpdateOn(true);
  const std::u16string forced = update_text_;
  Clear();
  // The caller leaves no selection here, so an empty insertion would only
  // announce a selection change that did not happen.
  if (!forced.empty()) {
    tail_ += forced;
    edit.InsertTypedText(forced);
  }
  engine_.SetUpdateOn(false);
  for (size_t i = 0; i < tail_.size(); ++i)
    engine_.Prev();
  // With the caret at 1, tail "2" and a forced "-", the caret goes to 2, then to 3 after the
  // insertion, and back by the tail's new length of 2 to 1.
  edit.SetSelStartGuarded(std::max(edit.SelStart() - static_cast<int32_t>(tail_.size()), 0));
  edit.SetSelLengthGuarded(0);
}

// Run after the edit's text has changed, with the caret at the start of the tail, since both
// outcomes work from SelStart.
void TlxMaskEditRegExprExMode::CheckTail() {
  TAutoCompleteOff off(engine_);
  if (TailFits())
    CompleteTail();
  else
    CutTail();
}

// Keeps a selection from covering the forced prefix. True tells the caller to start again with the
// shortened selection; as that no longer starts at 0, it does not come back here twice. With
// prefix "(" and "(12" selected before "3", the head becomes "(", the tail "123", and "12" stays
// selected.
bool TlxMaskEditRegExprExMode::ShrinkSelectionPastPrefix() {
  if (Edit()->SelStart() != 0 || forced_prefix_.empty())
    return false;
  // The selection came from the start of the tail; its part after the
  // prefix goes back to the tail, and the head becomes the prefix.
  const size_t prefix = forced_prefix_.size();
  const int32_t length = Edit()->SelLength();
  if (taken_selection_.size() > prefix)
    tail_.insert(0, taken_selection_, prefix);
  taken_selection_.clear();
  {
    TAutoCompleteOff off(engine_);
    engine_.Reset();
    for (char16_t c : forced_prefix_)
      engine_.Next(c);
  }
  head_ = forced_prefix_;
  Edit()->SetSelStartGuarded(static_cast<int32_t>(prefix));
  Edit()->SetSelLengthGuarded(std::max(length - static_cast<int32_t>(prefix), 0));
  return true;
}

// With a compiled mask the answer is false even for an accepted character, because the mode
// inserts it itself together with any forced ones.
bool TlxMaskEditRegExprExMode::ProcessChar(char16_t& c) {
  if (!IsCompiled())
    return true;
  const bool has_selection = SynchronizeCaret();
  // Synchronizing may have walked over entries and left their forced characters behind, which
  // would be taken for ones this key brought.
  Clear();
  if (has_selection)
    return TypeOverSelection(c);
  if (!StepTyped(c, false))
    return false;
  // Most keys type at the end and force nothing: one character goes to the
  // head and the edit, with nothing to clear afterwards (the step raised no
  // notice), and the rest of the keystroke's work out of this path.
  if (!update_text_.empty() || !tail_.empty()) {
    TypeAccepted(c);
    return false;
  }
  head_.push_back(c);
  // With no tail the caret's notice would be overruled below: it need not
  // come. The step has typed all the pattern forces from here, and the
  // insertion has left the caret after it, at the end of the head: its own
  // notice of the moved caret asks for no walk at the next key.
  const bool caret_moved = mouse_action_;
  Edit()->InsertTypedCharUnreported(c);
  mouse_action_ = caret_moved;
  return false;
}

bool TlxMaskEditRegExprExMode::TypeOverSelection(char16_t& c) {
  TakeSelection();
  if (ShrinkSelectionPastPrefix())
    return ProcessChar(c);
  if (StepTyped(c, true))
    TypeAccepted(c);
  return false;
}

// The insertion comes before CheckTail, which needs the caret to stand after the new text.
void TlxMaskEditRegExprExMode::TypeAccepted(char16_t c) {
  head_.push_back(c);
  const bool caret_moved = mouse_action_;
  if (update_text_.empty()) {
    if (tail_.empty())
      Edit()->InsertTypedCharUnreported(c);
    else
      Edit()->InsertTypedChar(c);
  } else {
    // The character and the forced ones it brought, typed as one; they are
    // few, appended one by one without a call.
    typed_text_.clear();
    typed_text_.push_back(c);
    for (char16_t forced : update_text_) {
      typed_text_.push_back(forced);
      head_.push_back(forced);
    }
    if (tail_.empty())
      Edit()->InsertTypedTextUnreported(typed_text_);
    else
      Edit()->InsertTypedText(typed_text_);
  }
  Clear();
  if (tail_.empty()) {
    // As on the common path: no walk at the next key.
    mouse_action_ = caret_moved;
  } else {
    CheckTail();
  }
  taken_selection_.clear();
}

void TlxMaskEditRegExprExMode::RefuseTyped(bool has_selection) {
  // Without a selection nothing was taken that would have to go back.
  if (has_selection)
    RestoreSelection();
  Beep();
  taken_selection_.clear();
}

// Deletes a typed character together with the forced ones it brought, sending the keys itself. A
// selection is deleted as a whole and the tail is checked afterwards.
bool TlxMaskEditRegExprExMode::ProcessBackspace() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  IlxMaskModeEdit& edit = *Edit();
  if (edit.SelLength() > 0) {
    TakeSelection();
    if (ShrinkSelectionPastPrefix())
      return ProcessBackspace();
    taken_selection_.clear();
    edit.SendChar(kLxMaskBackspace);
    CheckTail();
    return false;
  }
  if (head_.empty())
    return false;
  engine_.Prev();
  if (engine_.IsStart() && edit.SelStart() == delete_count_) {
    // Only the forced prefix is left: it cannot be deleted.
    char16_t first = head_.front();
    Clear();
    // The text is unchanged, so the engine must return to where it stood; feeding the first
    // character again brings back the prefix. The clears keep the rollback and the replay out of
    // later counts.
    engine_.Next(first);
    Clear();
    Beep();
    return false;
  }
  // For "12-" where "2" brought the "-", delete_count_ is 1, so two Backspaces are sent and "1" is
  // left.
  const size_t count = std::min(static_cast<size_t>(delete_count_) + 1, head_.size());
  head_.resize(head_.size() - count);
  for (size_t i = 0; i < count; ++i)
    edit.SendChar(kLxMaskBackspace);
  Clear();
  CheckTail();
  return false;
}

bool TlxMaskEditRegExprExMode::ProcessDelete() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  IlxMaskModeEdit& edit = *Edit();
  if (edit.SelLength() > 0)
    return ProcessBackspace();
  if (tail_.empty())
    return false;
  // A Delete at the start would break into the forced prefix, so it is refused.
  if (edit.SelStart() == 0 && !forced_prefix_.empty()) {
    Beep();
    return false;
  }
  char16_t c = tail_.front();
  // The step only measures how many forced characters follow: with tail "2-34", where "2" forces
  // "-", two Deletes are sent and "34" remains. The engine then steps back, unless the character
  // was refused and it never moved.
  const bool accepted = engine_.Next(c);
  const size_t count = accepted ? std::min(1 + update_text_.size(), tail_.size()) : 1;
  for (size_t i = 0; i < count; ++i)
    edit.SendKeyDown(kLxMaskKeyDelete);
  tail_.erase(0, count);
  if (accepted)
    engine_.Prev();
  Clear();
  CheckTail();
  return false;
}

bool TlxMaskEditRegExprExMode::ProcessEnd() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  // The tail already holds its forced characters. With completion on, the engine would pass them
  // by itself and the base loop would then feed them again.
  TAutoCompleteOff off(engine_);
  return TlxMaskEditRegExprMode::ProcessEnd();
}

bool TlxMaskEditRegExprExMode::ProcessHome() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  return TlxMaskEditRegExprMode::ProcessHome();
}

bool TlxMaskEditRegExprExMode::ProcessLeft() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  IlxMaskModeEdit& edit = *Edit();
  if (head_.empty())
    return true;
  const int32_t start = edit.SelStart();
  const int32_t length = edit.SelLength();
  if (length > 0 && !edit.ShiftFlag()) {
    if (edit.CaretPosition() == start + length) {
      // The selection's length counts forced characters too, so here each step must be a single
      // character.
      TAutoCompleteOff off(engine_);
      for (int32_t i = 0; i < length && !head_.empty(); ++i)
        StepBackOne();
    }
    return true;
  }
  // With completion on, one step back also rolls back the forced characters. From "12-" the head
  // becomes "1": one Left is sent for the forced character and the inner edit's own Left makes the
  // second move.
  StepBackOne();
  // The forced characters rolled back with it go as well, one Left each;
  // the inner edit's own Left moves over the character itself.
  const size_t forced = std::min(static_cast<size_t>(delete_count_), head_.size());
  MoveHeadToTail(forced);
  for (size_t i = 0; i < forced; ++i)
    edit.SendKeyDown(kLxMaskKeyLeft);
  Clear();
  return true;
}

bool TlxMaskEditRegExprExMode::ProcessRight() {
  if (!IsCompiled())
    return true;
  SynchronizeCaret();
  Clear();
  IlxMaskModeEdit& edit = *Edit();
  if (tail_.empty())
    return true;
  const int32_t start = edit.SelStart();
  const int32_t length = edit.SelLength();
  if (length > 0 && !edit.ShiftFlag()) {
    if (edit.CaretPosition() == start) {
      TAutoCompleteOff off(engine_);
      for (int32_t i = 0; i < length && !tail_.empty(); ++i)
        StepForwardOne();
    }
    return true;
  }
  // As in ProcessLeft, the answer true leaves one move to the inner edit, so Right is sent only
  // for the forced characters.
  StepForwardOne();
  const size_t forced = std::min(update_text_.size(), tail_.size());
  MoveTailToHead(forced);
  for (size_t i = 0; i < forced; ++i)
    edit.SendKeyDown(kLxMaskKeyRight);
  Clear();
  return true;
}

// The whole text is replayed as the head, and what the pattern forces after it is added there.
// With an edit, the head is then walked back to the selection.
void TlxMaskEditRegExprExMode::ApplyText(const std::u16string& text) {
  SetClipboardTextLength(0);
  head_.clear();
  if (!IsCompiled()) {
    tail_ = text;
    return;
  }
  tail_.clear();
  {
    TAutoCompleteOff off(engine_);
    engine_.Reset();
    for (char16_t c : text)
      engine_.Next(c);
  }
  Clear();
  // The scope above switched completion on without collecting anything; this call is what fills
  // update_text_ for the end of the text.
  engine_.SetUpdateOn(true);
  // Every cleared edit comes here: the head is built in place, without a
  // copy of the text in the tail first.
  head_.assign(text);
  head_ += update_text_;
  Clear();
  if (Edit() != nullptr) {
    // The head now reaches the end while the caret may stand earlier, so a walk has to be asked
    // for.
    mouse_action_ = true;
    SynchronizeCaret();
  }
}
