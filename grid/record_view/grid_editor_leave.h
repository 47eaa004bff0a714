#pragma once
// Where the leave of the grid's in-place editor stands. Leaving the editor
// is not one step: the editor checks its value, the value goes into its
// record through the data controller, and each of these may run program
// code (a field's OnValidate, a message box and its modal loop) in which
// the program moves the focused record, closes the editor or asks for
// another hide. TlxEditorLeave is the one place that knows which of these
// is under way: each question the editing controller asks about the
// leave is answered here, by a method named for the question, and each
// event of the leave moves it from one phase to the next here.

#include <cstdint>

// The phases, in the order a leave passes them. A leave at rest answers
// what the last leave left behind; a leave under way, what it may still do.
enum class TlxEditorLeavePhase : uint8_t {
  // No leave under way and nothing left from the last: an open editor
  // holds its value for the focused record.
  kAtRest,
  // The press being handled opened the editor, which took the focus: the
  // site's focusing at the end of the same press leaves it there. Asked
  // once, then at rest.
  kOpenedByPress,
  // The last leave was refused (the record did not take the value, or the
  // editor's own check failed it) and the editor took the focus back; the
  // next leave answers again.
  kRefused,
  // A hide runs: the editor's value is checked and stored, then the
  // editor closes. A second hide waits for its end.
  kHiding,
  // Inside a running hide, the value is out of the editor and on its way
  // into its record: the write may run the program's handlers and their
  // modal loops.
  kStoring,
  // The value is out of the editor and on its way into its record, with
  // no hide running (a post from elsewhere pulls the value): a move of the
  // focused record now closes the editor at once.
  kWriting,
  // Inside a running hide, the editor was asked to close without its
  // value: the value still goes into its record if it is on its way, and
  // the editor closes once the running hide has ended, stored or not.
  kCloseAsked,
  // Inside a running hide, the focused record moved away from the one the
  // editor's value was read from: no write may follow, as it would land
  // in another record, and the editor closes without its value once the
  // running hide has ended.
  kRecordLeft,
  // Inside a running hide that was to store the value, the value was
  // given up, its record having moved meanwhile: the editor closes
  // without it once the hide has ended, and the user is told that the
  // value was not stored.
  kValueGivenUp,
};

// What is left to do once a hide has ended.
enum class TlxAfterHide : uint8_t {
  kNothing,
  // Close the editor without its value.
  kCloseEditor,
  // Close the editor without its value and tell the user it was not
  // stored.
  kCloseEditorAndTell,
};

class TlxEditorLeave {
 public:
  TlxEditorLeavePhase Phase() const { return phase_; }

  // --- questions --------------------------------------------------------

  // A hide runs, in any of its steps: a hide asked now waits for its end,
  // the editor's value is not reread, the site does not take the focus.
  bool HideRuns() const;
  // The value is out of the editor and not yet in its record: a move of
  // the focused record now would leave it without a record.
  bool ValueOnItsWay() const {
    return phase_ == TlxEditorLeavePhase::kStoring || phase_ == TlxEditorLeavePhase::kWriting;
  }
  // The focused record moved away while the editor could not close, or
  // the value was given up for that: the editor's value belongs to no
  // record shown, and no write may follow.
  bool EditorRecordLeft() const;
  // The last leave was refused and the editor holds the focus again.
  bool LeaveRefused() const { return phase_ == TlxEditorLeavePhase::kRefused; }

  // --- transitions --------------------------------------------------------

  // A hide begins. Only when no hide runs (the caller asks HideRuns
  // first).
  void BeginHide();
  // The running hide ended, by its normal way or by an error: the leave is
  // at rest, and the answer says what the hide left to do.
  TlxAfterHide EndHide();
  // A hide was asked while one runs. One that stores the value has nothing
  // to add to the running one; one without the value (`accept` false)
  // closes the editor once the running hide has ended, stored or not.
  void AskHideDuringHide(bool accept);
  // The focused record moved away while a hide runs.
  void RecordLeftDuringHide();
  // The value has no record left to go into, inside a running hide that
  // was to store it, and the program did not drop the record itself: the
  // editor closes without it at the hide's end, and the user is told.
  void GiveUpValueDuringHide();

  // The value leaves the editor for its record; answers the phase the
  // write interrupts, to be handed to EndWrite.
  TlxEditorLeavePhase BeginWrite();
  // The write ended: the leave goes back to `interrupted` unless the write
  // meanwhile made it close or gave its record up.
  void EndWrite(TlxEditorLeavePhase interrupted);

  // A leave of the editor begins (the focus is leaving it): the last
  // refusal is answered.
  void LeaveBegins();
  // The leave was refused and the editor took the focus back. Only at
  // rest: inside a hide the hide's own end answers.
  void Refused();

  // The press being handled opened the editor and the editor holds the
  // focus (`opened`), or a new press begins (not `opened`).
  void NotePressOpenedEdit(bool opened);
  // Whether the press opened the editor, answered once.
  bool TakePressOpenedEdit();

 private:
  bool AtRest() const;

  TlxEditorLeavePhase phase_ = TlxEditorLeavePhase::kAtRest;
};
