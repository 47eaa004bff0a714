// The global operator new and delete of the Windows build, from mimalloc
// (built by scripts/setup from Debian's source package). The process heap
// under Wine costs many times what it costs on Windows for bursts of small
// blocks, and a heap of pages kept per block size never gave memory back;
// mimalloc serves every size from pages it shares out again and returns
// idle pages to the system after a short delay, or when a large free asks
// for it once the thread is idle (ReleaseIdleHeapMemorySoon).
//
// malloc and free stay the C run-time's: its own functions (strdup, getcwd,
// the stream buffers) allocate from its heap for the caller to free, so
// taking over only the program's calls would free blocks of one heap into
// the other.
//
// The Debug build links mimalloc's debug build, the checking mode: freed
// blocks are filled, and a block freed twice, a foreign pointer freed or a
// block written past its end is reported (see SetHeapFaultHandler).
//
// The file is linked as an object of its own into every Windows program
// (see platform_heap), never from a static library, so that the link order
// cannot choose the run-time library's operators instead.
#include <mimalloc.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/rtl/heap.h"

namespace {

constinit thread_local uint64_t allocations_of_this_thread = 0;

constinit std::array<std::atomic<MemoryReleaser>, kMostMemoryReleasers> releasers{};
constinit std::atomic<int> releaser_count{0};

constinit std::atomic<IdleHeapReleaseObserver> release_observer{nullptr};

// The caches first, then the heap's collect: what they let go lands among
// the heap's idle pages, which would otherwise wait for the heap's delay
// before they go back, too late for the request tried again at once.
void ReleaseCachedMemory() {
  const int count = releaser_count.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (MemoryReleaser releaser = releasers[static_cast<size_t>(i)].load(std::memory_order_acquire))
      releaser();
  }
  ReleaseIdleHeapMemory();
}

void EndProgramOnFault(HeapFault) { std::abort(); }

constinit std::atomic<HeapFaultHandler> fault_handler{&EndProgramOnFault};

// mimalloc names the fault on the error output before it calls this; what
// it reports as errors beside faults (a request too large, memory spent)
// reaches operator new as a null block.
void OnHeapError(int error, void*) {
  HeapFault fault;
  switch (error) {
    case EAGAIN:
      fault = HeapFault::kFreedTwice;
      break;
    case EINVAL:
      fault = HeapFault::kNotAHeapBlock;
      break;
    case EFAULT:
      fault = HeapFault::kOverwritten;
      break;
    default:
      return;
  }
  fault_handler.load(std::memory_order_acquire)(fault);
}

// The heap waits before freed pages go back to the system, so that a burst
// of frees and allocations reuses pages already touched: a page given back
// costs a fault when it is taken again. Its own delays (25 ms for pages,
// half a second for whole segments) are shorter than one open of a large
// view, which frees its working lists as it goes and takes their pages
// again a moment later: under Wine the pages given back and faulted in
// again in the middle of the open cost a fifth of its time on the thread
// that answers the window. A second for pages, two for segments, outlast
// an open; an idle program gets them back by the release a large free
// asks for (ReleaseIdleHeapMemorySoon) and by a failed request at once.
constexpr long kPageReleaseDelayMilliseconds = 1000;
constexpr long kSegmentReleaseDelayMilliseconds = 2000;

// Before any other constructor of the program, which may already free.
[[gnu::constructor(101)]] void ConfigureHeap() {
  mi_option_set_default(mi_option_decommit_delay, kPageReleaseDelayMilliseconds);
  mi_option_set_default(mi_option_segment_decommit_delay, kSegmentReleaseDelayMilliseconds);
  mi_register_error(&OnHeapError, nullptr);
}

// The release a large free asks for, per thread: a timer of the thread's
// own, which fires once the thread takes its messages again after the
// delay. A thread that takes no messages keeps its idle pages until the
// heap's own delay passes in later work, or until a request fails.
constexpr UINT kIdleReleaseDelayMilliseconds = 1000;
constinit thread_local UINT_PTR idle_release_timer = 0;

void CALLBACK ReleaseOnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (idle_release_timer == timer)
    idle_release_timer = 0;
  ReleaseIdleHeapMemory();
}

// As the standard's operator new does: while no memory is found, the new
// handler may free some; without one the request fails. The heap's idle
// pages and the caches go first, once.
template <class TryFunction>
void* AllocateOrThrow(TryFunction try_allocate) {
  bool released = false;
  while (true) {
    if (void* block = try_allocate()) {
      ++allocations_of_this_thread;
      return block;
    }
    if (!released) {
      ReleaseCachedMemory();
      released = true;
      continue;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      throw std::bad_alloc();
    handler();
  }
}

void* Allocate(size_t size) {
  return AllocateOrThrow([size] { return mi_malloc(size); });
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  return AllocateOrThrow([size, alignment] { return mi_malloc_aligned(size, static_cast<size_t>(alignment)); });
}

template <class AllocateFunction>
void* AllocateOrNull(AllocateFunction allocate) noexcept {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void FreeAligned(void* block, std::align_val_t alignment) { mi_free_aligned(block, static_cast<size_t>(alignment)); }

}  // namespace

uint64_t HeapAllocationsOfThisThread() { return allocations_of_this_thread; }

void AddMemoryReleaser(MemoryReleaser releaser) {
  const int index = releaser_count.load(std::memory_order_relaxed);
  if (index >= kMostMemoryReleasers)
    std::abort();
  releasers[static_cast<size_t>(index)].store(releaser, std::memory_order_release);
  releaser_count.store(index + 1, std::memory_order_release);
}

void ReleaseIdleHeapMemory() {
  mi_collect(true);
  if (IdleHeapReleaseObserver observer = release_observer.load(std::memory_order_acquire))
    observer();
}

void ReleaseIdleHeapMemorySoon() {
  // Each large free starts the delay again: the release follows the last
  // of a series, not the first.
  if (idle_release_timer != 0)
    KillTimer(nullptr, idle_release_timer);
  idle_release_timer = SetTimer(nullptr, 0, kIdleReleaseDelayMilliseconds, &ReleaseOnTimer);
}

bool IdleHeapReleasePending() { return idle_release_timer != 0; }

void ObserveIdleHeapReleases(IdleHeapReleaseObserver observer) {
  release_observer.store(observer, std::memory_order_release);
}

HeapFaultHandler SetHeapFaultHandler(HeapFaultHandler handler) {
  return fault_handler.exchange(handler == nullptr ? &EndProgramOnFault : handler, std::memory_order_acq_rel);
}

bool HeapChecksFrees() { return LX_HEAP_CHECKS_FREES; }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull([size] { return Allocate(size); });
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull([size] { return Allocate(size); });
}
void* operator new(size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull([size, alignment] { return AllocateAligned(size, alignment); });
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull([size, alignment] { return AllocateAligned(size, alignment); });
}

void operator delete(void* block) noexcept { mi_free(block); }
void operator delete[](void* block) noexcept { mi_free(block); }
void operator delete(void* block, size_t size) noexcept { mi_free_size(block, size); }
void operator delete[](void* block, size_t size) noexcept { mi_free_size(block, size); }
void operator delete(void* block, const std::nothrow_t&) noexcept { mi_free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { mi_free(block); }
void operator delete(void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete(void* block, size_t size, std::align_val_t alignment) noexcept {
  mi_free_size_aligned(block, size, static_cast<size_t>(alignment));
}
void operator delete[](void* block, size_t size, std::align_val_t alignment) noexcept {
  mi_free_size_aligned(block, size, static_cast<size_t>(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}
