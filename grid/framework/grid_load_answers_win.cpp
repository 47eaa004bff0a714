#include "grid/framework/grid_load_answers_win.h"

#include <windows.h>

#include <cstdint>

#include "platform/rtl/scope.h"

namespace {
thread_local int32_t answering_loads = 0;
}  // namespace

// PM_QS_SENDMESSAGE without PM_REMOVE delivers the pending messages sent
// from other threads and leaves every posted, input and paint message
// queued.
void lxAnswerMessagesSentDuringLoad() {
  ++answering_loads;
  TScopeExit done([] { --answering_loads; });
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

bool lxGridAnsweringDuringLoad() { return answering_loads > 0; }
