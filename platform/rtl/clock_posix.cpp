/*
 * Builds the system clock on the C library's local time, with milliseconds taken from the same
 * reading as the seconds so that the two cannot disagree.
 */
#include <chrono>
#include <ctime>

#include "platform/rtl/clock.h"

namespace {

class TSystemClock final : public TClock {
 public:
  TDateTime Now() const override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // The _r form fills this local struct rather than a shared static one, so threads can read the
    // time at once.
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0; a leap second, 60, becomes 0.
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec % 60, static_cast<int>(millis)));
  }
};

}  // namespace

std::unique_ptr<TClock> CreateSystemClock() { return std::make_unique<TSystemClock>(); }
