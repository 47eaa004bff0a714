#pragma once
// The process's private memory as the grid benchmarks measure it.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace grid_bench {

// The process's private memory (the commit charge, which Wine gives as
// PagefileUsage: the anonymous resident pages), in megabytes.
inline double PrivateMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
    return 0;
  return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

// The highest private memory while it samples, every millisecond on a
// thread of its own.
class TPrivateMemoryPeak {
 public:
  TPrivateMemoryPeak() : thread_([this] { Sample(); }) {}
  TPrivateMemoryPeak(const TPrivateMemoryPeak&) = delete;
  TPrivateMemoryPeak& operator=(const TPrivateMemoryPeak&) = delete;
  ~TPrivateMemoryPeak() { Stop(); }
  // The highest, in megabytes.
  double Stop() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    return peak_;
  }

 private:
  void Sample() {
    while (!stop_) {
      peak_ = std::max(peak_, PrivateMegabytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    peak_ = std::max(peak_, PrivateMegabytes());
  }

  std::atomic<bool> stop_{false};
  double peak_ = 0;
  std::thread thread_;
};

}  // namespace grid_bench
