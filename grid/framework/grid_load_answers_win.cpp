#include "grid/framework/grid_load_answers_win.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/rtl/scope.h"
#include "platform/toolkit/held_messages.h"

namespace {
using TClock = std::chrono::steady_clock;

thread_local int32_t answering_loads = 0;
// No pass before this: a pass that took long (senders that kept sending)
// is followed by as long a stretch of loading.
thread_local TClock::time_point next_pass_from{};

constexpr TClock::duration kLongestSpacing = std::chrono::milliseconds(250);
}  // namespace

// Under the toolkit's hold: the program's handlers would read the half
// loaded storage and its stale rows, so they run once the load is over.
void lxAnswerMessagesSentDuringLoad() {
  const TClock::time_point began = TClock::now();
  if (began < next_pass_from)
    return;
  ++answering_loads;
  TScopeExit done([began] {
    --answering_loads;
    const TClock::time_point ended = TClock::now();
    next_pass_from = ended + std::min(ended - began, kLongestSpacing);
  });
  AnswerSentMessagesUnderHold();
}

bool lxGridAnsweringDuringLoad() { return answering_loads > 0; }
