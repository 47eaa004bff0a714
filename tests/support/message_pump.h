#pragma once
// Message pumping for tests that drive real windows. Every wait is bounded so
// that a test that goes wrong fails instead of hanging the run.

#include <cstdint>
#include <functional>

namespace test_support {

// Dispatches this thread's messages until the queue stays empty for a moment,
// or until `max_milliseconds` passed. Returns false when the bound was hit.
bool PumpMessagesUntilIdle(uint32_t max_milliseconds = 2000);

// Dispatches what is queued now, paint included, without waiting for more:
// for benchmarks, where the idle wait above would be most of a fast step.
// Returns whether anything was there.
bool DispatchPendingMessages();

// Pumps messages until `condition` holds or `max_milliseconds` passed.
// Returns the condition's last value.
bool PumpUntil(const std::function<bool()>& condition, uint32_t max_milliseconds = 10000);

// Runs `work` on a thread of its own and, until it is done, `step` on this
// one every millisecond: the step answers what the work sends this
// thread's windows (a load's pass of answers, a bare delivery of sent
// messages), which a work that sends would otherwise wait on forever.
void RunOnOtherThreadWhile(const std::function<void()>& work, const std::function<void()>& step);

}  // namespace test_support
