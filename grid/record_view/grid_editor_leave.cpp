#include "grid/record_view/grid_editor_leave.h"

using enum TlxEditorLeavePhase;

bool TlxEditorLeave::AtRest() const { return phase_ == kAtRest || phase_ == kOpenedByPress || phase_ == kRefused; }

bool TlxEditorLeave::HideRuns() const { return !AtRest() && phase_ != kWriting; }

bool TlxEditorLeave::EditorRecordLeft() const { return phase_ == kRecordLeft || phase_ == kValueGivenUp; }

void TlxEditorLeave::BeginHide() {
  // A press's note ends with the press's first hide; a refusal is answered
  // by the hide that follows it.
  phase_ = kHiding;
}

TlxAfterHide TlxEditorLeave::EndHide() {
  const TlxEditorLeavePhase ended = phase_;
  phase_ = kAtRest;
  switch (ended) {
    case kCloseAsked:
    case kRecordLeft:
      return TlxAfterHide::kCloseEditor;
    case kValueGivenUp:
      return TlxAfterHide::kCloseEditorAndTell;
    default:
      return TlxAfterHide::kNothing;
  }
}

void TlxEditorLeave::AskHideDuringHide(bool accept) {
  if (!accept && (phase_ == kHiding || phase_ == kStoring))
    phase_ = kCloseAsked;
}

void TlxEditorLeave::RecordLeftDuringHide() {
  if (phase_ != kValueGivenUp)
    phase_ = kRecordLeft;
}

void TlxEditorLeave::GiveUpValueDuringHide() { phase_ = kValueGivenUp; }

TlxEditorLeavePhase TlxEditorLeave::BeginWrite() {
  const TlxEditorLeavePhase interrupted = phase_;
  phase_ = HideRuns() ? kStoring : kWriting;
  return interrupted;
}

void TlxEditorLeave::EndWrite(TlxEditorLeavePhase interrupted) {
  // A write that made the editor close, or gave its record up, leaves
  // that for the hide's end.
  if (ValueOnItsWay())
    phase_ = interrupted;
}

void TlxEditorLeave::LeaveBegins() {
  if (phase_ == kRefused)
    phase_ = kAtRest;
}

void TlxEditorLeave::Refused() {
  if (AtRest())
    phase_ = kRefused;
}

void TlxEditorLeave::NotePressOpenedEdit(bool opened) {
  if (opened && phase_ == kAtRest)
    phase_ = kOpenedByPress;
  else if (!opened && phase_ == kOpenedByPress)
    phase_ = kAtRest;
}

bool TlxEditorLeave::TakePressOpenedEdit() {
  if (phase_ != kOpenedByPress)
    return false;
  phase_ = kAtRest;
  return true;
}
