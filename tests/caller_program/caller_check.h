#pragma once
// What each caller program checks around its library's work: that the
// work did what it should and, in the Windows build, that the blocks it
// and the program asked of operator new came from the project's heap (its
// own count of them grows). The native build keeps the system's allocator,
// whose release requests do nothing.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/heap.h"

namespace caller_check {

// A block of the program's own, kept until the program ends, so that the
// optimiser cannot leave out its allocation.
inline std::unique_ptr<std::string> kept_block;

inline int Failed(const char* program, const char* what) {
  std::fprintf(stderr, "%s: %s\n", program, what);
  return 1;
}

#ifdef _WIN32
// Runs `work` (the library's code, true when it gave what it should) and
// ends the program: 0 when the work, its blocks, a block of the program's
// own and a request to release idle pages all went to the project's heap.
inline int CheckLibraryWork(const char* program, const std::function<bool()>& work) {
  const uint64_t before_work = HeapAllocationsOfThisThread();
  if (!work())
    return Failed(program, "the library's code gave a wrong result");
  const uint64_t before_own_block = HeapAllocationsOfThisThread();
  if (before_own_block == before_work)
    return Failed(program, "the library's blocks did not come from the project's heap");
  kept_block = std::make_unique<std::string>(64, 'x');
  if (HeapAllocationsOfThisThread() == before_own_block)
    return Failed(program, "the program's own blocks did not come from the project's heap");
  ReleaseIdleHeapMemorySoon();
  if (!IdleHeapReleasePending())
    return Failed(program, "the heap did not take the request to release its idle pages");
  std::printf("%s: linked, ran and used the project's heap\n", program);
  return 0;
}
#else
// Runs `work` and ends the program: 0 when the work gave what it should
// and a request to release idle pages left nothing pending, as the
// system's allocator keeps its pages itself.
inline int CheckLibraryWork(const char* program, const std::function<bool()>& work) {
  if (!work())
    return Failed(program, "the library's code gave a wrong result");
  kept_block = std::make_unique<std::string>(64, 'x');
  ReleaseIdleHeapMemorySoon();
  if (IdleHeapReleasePending())
    return Failed(program, "the system's allocator was asked to release what it keeps itself");
  std::printf("%s: linked, ran and used the system's allocator\n", program);
  return 0;
}
#endif

}  // namespace caller_check
