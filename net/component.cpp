/*
 * Turns status codes into texts and passes status and work reports to the assigned event handlers.
 * Work is counted separately for reading and writing: StartWork opens a level, AddWork adds to the
 * running total and FinishWork closes the level. With a work target set, these three calls go
 * there and the counters here stay untouched.
 */
#include "net/component.h"

#include "net/text_routines.h"

const char* StatusTextFormat(TNsStatus status) {
  switch (status) {
    case hsResolving:
      return "Resolving hostname %s.";
    case hsConnecting:
      return "Connecting to %s.";
    case hsConnected:
      return "Connected.";
    case hsDisconnecting:
      return "Disconnecting.";
    case hsDisconnected:
      return "Disconnected.";
    case hsStatusText:
    case ftpTransfer:
    case ftpReady:
    case ftpAborted:
      return "%s";
  }
  return "%s";
}

void TNsComponent::ReportStatus(TNsStatus status, std::initializer_list<TFormatArg> args) {
  // Without arguments an empty text fills the placeholder, so hsConnecting gives "Connecting to
  // .".
  const std::string text =
      args.size() == 0 ? FormatEnglish(StatusTextFormat(status), {""}) : FormatEnglish(StatusTextFormat(status), args);
  DoStatus(status, text);
}

void TNsComponent::DoStatus(TNsStatus status, const std::string& status_text) {
  if (OnStatus)
    OnStatus(this, status, status_text);
}

void TNsComponent::DoWorkBegin(TWorkMode mode, int64_t count_max) {
  if (OnWorkBegin)
    OnWorkBegin(this, mode, count_max);
}

void TNsComponent::DoWork(TWorkMode mode, int64_t count) {
  if (OnWork)
    OnWork(this, mode, count);
}

void TNsComponent::DoWorkEnd(TWorkMode mode) {
  if (OnWorkEnd)
    OnWorkEnd(this, mode);
}

void TNsComponent::StartWork(TWorkMode mode, int64_t count_max) {
  if (TNsComponent* target = WorkTarget()) {
    target->StartWork(mode, count_max);
    return;
  }
  WorkState& state = work_[mode];
  // Only the step from 0 to 1 resets the total and fires the event; a nested start just deepens
  // the level, and its count_max is ignored.
  if (++state.level != 1)
    return;
  state.count_max = count_max;
  state.count = 0;
  DoWorkBegin(mode, count_max);
}

void TNsComponent::AddWork(TWorkMode mode, int64_t count) {
  if (TNsComponent* target = WorkTarget()) {
    target->AddWork(mode, count);
    return;
  }
  WorkState& state = work_[mode];
  if (state.level < 1)
    return;
  state.count += count;
  // Handlers receive the running total, not the increment: adding 100 and then 50 reports 100 and
  // 150.
  DoWork(mode, state.count);
}

void TNsComponent::FinishWork(TWorkMode mode) {
  if (TNsComponent* target = WorkTarget()) {
    target->FinishWork(mode);
    return;
  }
  WorkState& state = work_[mode];
  // The end event fires while the level is still 1, and an unmatched finish leaves the level at 0.
  if (state.level == 1)
    DoWorkEnd(mode);
  if (state.level > 0)
    --state.level;
}
