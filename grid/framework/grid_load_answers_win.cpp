#include "grid/framework/grid_load_answers_win.h"

#include <cstdint>

#include "platform/rtl/scope.h"
#include "platform/toolkit/held_messages.h"

namespace {
thread_local int32_t answering_loads = 0;
}  // namespace

// Under the toolkit's hold: the program's handlers would read the half
// loaded storage and its stale rows, so they run once the load is over.
void lxAnswerMessagesSentDuringLoad() {
  ++answering_loads;
  TScopeExit done([] { --answering_loads; });
  AnswerSentMessagesUnderHold();
}

bool lxGridAnsweringDuringLoad() { return answering_loads > 0; }
