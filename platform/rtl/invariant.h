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
#include <vector>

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

// What an index counts where a view and its data controller meet: a row is
// a place in the view's order (filtered, sorted, grouped), a record a place
// in the storage. The two are easily taken for each other; a broken check
// says which one was out of range.
enum class TIndexKind : uint8_t { kRow, kRecord };

// Reports `index` of `kind` outside [0, count), with the numbers: "row 5 of
// 5 rows (the focused row)".
void ReportIndexOutOfRange(TIndexKind kind, int64_t index, int64_t count, std::string_view what,
                           const std::source_location& where);

// `index`, a row or a record as `kind` says, lies in [0, count).
inline void CheckIndex(TIndexKind kind, int64_t index, int64_t count, std::string_view what,
                       const std::source_location& where = std::source_location::current()) {
  if constexpr (kInvariantChecksActive) {
    if (index < 0 || index >= count)
      ReportIndexOutOfRange(kind, index, count, what, where);
  }
}

// The brackets an object has open, by kind, so that an end closes the
// bracket of its own kind: EndUpdate after BeginUpdateWithOwner closes the
// object's bracket but leaves the owner's open. Every Open is matched by the
// Close of its kind, innermost first. In checking builds a Close of another
// kind, or without any open bracket, is a broken invariant; release builds
// take the innermost bracket off and go on as before.
template <class Kind>
class TBracketKinds {
 public:
  void Open(Kind kind) { open_.push_back(kind); }

  // Closes the innermost bracket; false, with nothing closed, when none is
  // open.
  bool Close(Kind kind, std::string_view what, const std::source_location& where = std::source_location::current()) {
    if (open_.empty()) {
      CheckNotReached(what, where);
      return false;
    }
    CheckInvariant(open_.back() == kind, what, where);
    open_.pop_back();
    return true;
  }

  bool Empty() const { return open_.empty(); }
  int32_t Count() const { return static_cast<int32_t>(open_.size()); }

 private:
  std::vector<Kind> open_;
};
