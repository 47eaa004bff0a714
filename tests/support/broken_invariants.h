#pragma once
// Runs a test's scope the way a release build runs it: a broken invariant
// is counted instead of raised, and the code goes on along its documented
// way, so that a test can show both that the check fires and what a release
// build then does.

#include <source_location>
#include <string>
#include <string_view>

#include "platform/rtl/invariant.h"

namespace test_support {

class ScopedReleaseInvariants {
 public:
  ScopedReleaseInvariants() : previous_(SetInvariantHandler(&Record)) { Recorded() = {}; }
  ScopedReleaseInvariants(const ScopedReleaseInvariants&) = delete;
  ScopedReleaseInvariants& operator=(const ScopedReleaseInvariants&) = delete;
  ~ScopedReleaseInvariants() { SetInvariantHandler(previous_); }

  // Broken invariants seen in the scope (none in a release build).
  int Count() const { return Recorded().count; }
  const std::string& LastWhat() const { return Recorded().last_what; }

 private:
  struct TRecord {
    int count = 0;
    std::string last_what;
  };
  static TRecord& Recorded() {
    static TRecord record;
    return record;
  }
  static void Record(std::string_view what, const std::source_location&) {
    ++Recorded().count;
    Recorded().last_what = what;
  }

  TInvariantHandler previous_;
};

// What a stray end reports in a checking build, and none in a release build.
inline int ExpectedBrokenInvariants(int in_checking_builds) { return kInvariantChecksActive ? in_checking_builds : 0; }

}  // namespace test_support
