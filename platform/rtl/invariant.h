#pragma once
// Checks of the invariants the code relies on: balanced update brackets,
// indices in range, branches that cannot be reached. They are active in
// debug and test builds (no NDEBUG; both presets the tests use build
// Debug). A broken invariant goes to the installed handler; with none it
// is written to standard error as "<what> (<file>:<line>)" and raised as
// EInvariantBroken, so a test fails at the spot, or catches it when the
// break is what it shows. Release builds compile the checks away, and the
// code after each check takes its documented way on:
//
//   if (count_ == 0) {
//     CheckNotReached("EndUpdate without its BeginUpdate");
//     return;  // release builds: a stray end does nothing
//   }

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string_view>

#ifdef NDEBUG
inline constexpr bool kInvariantChecksActive = false;
#else
inline constexpr bool kInvariantChecksActive = true;
#endif

// Not an Exception of the run-time: handlers that report or translate the
// program's own errors do not take it for one.
class EInvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Called with what broke and where. A handler that returns lets the code
// go on as a release build does.
using TInvariantHandler = void (*)(std::string_view what, const std::source_location& where);

// Installs `handler` (null: write and raise) and answers the one it replaces.
TInvariantHandler SetInvariantHandler(TInvariantHandler handler);

// Hands a broken invariant to the handler, or writes and raises it.
void ReportBrokenInvariant(std::string_view what, const std::source_location& where);

// Nothing when `holds`; otherwise a broken invariant, in checking builds.
inline void CheckInvariant(bool holds, std::string_view what,
                           const std::source_location& where = std::source_location::current()) {
  if constexpr (kInvariantChecksActive) {
    if (!holds)
      ReportBrokenInvariant(what, where);
  }
}

// A branch the code never takes while its invariants hold.
inline void CheckNotReached(std::string_view what,
                            const std::source_location& where = std::source_location::current()) {
  if constexpr (kInvariantChecksActive)
    ReportBrokenInvariant(what, where);
}

// `index` lies in [0, count).
inline void CheckIndex(int64_t index, int64_t count, std::string_view what,
                       const std::source_location& where = std::source_location::current()) {
  CheckInvariant(index >= 0 && index < count, what, where);
}
