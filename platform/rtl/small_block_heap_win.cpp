// The global operator new and delete of the Windows build. Under Wine the
// process heap costs many times what it costs on Windows: a burst of
// 100,000 small blocks (components, grid changes, short strings) spent
// more time allocating and freeing than in the work, the low-fragmentation
// heap made it worse, and every block of half a megabyte or more is mapped
// fresh from the system and faulted in page by page each time it is made.
// Blocks up to kLargestPooledBlock therefore come from spans of pages that
// hold blocks of one size, carved from address space reserved here, and a
// freed block goes onto the free list of its size for the next request;
// that memory is never given back to the system. Larger and over-aligned
// blocks go to the C run-time heap; the last few large ones freed are kept
// for the next request of about their size. Each size has a lock of its own, so
// threads that allocate other sizes do not wait for each other, and any
// thread may free any block.
//
// The file is linked as an object of its own into every Windows program
// (see lx_use_small_block_heap), never from a static library, so that
// the link order cannot choose the run-time library's operators instead.
#include <windows.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/rtl/small_block_heap.h"

namespace {

// Every block is aligned to this, as operator new promises by default.
constexpr size_t kGranule = 16;
static_assert(kGranule == __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// The block sizes: steps of 16 bytes up to 256, then four steps per
// doubling, so that no block wastes more than a fifth of itself. Blocks up
// to 2 KB are a program's objects and strings; the larger classes hold
// the tables and lists that are made and freed again on every pass (a
// name index, a merge's table of duplicates), which the process heap under
// Wine maps fresh from the system each time and faults in page by page.
constexpr size_t kLargestTableClass = 2048;
constexpr size_t kTableClassCount = 28;
constexpr int kFirstDoubling = 11;  // 2^11 = kLargestTableClass
constexpr int kLastDoubling = 21;   // classes up to 2^22
static_assert(size_t{1} << (kLastDoubling + 1) == kLargestPooledBlock);
constexpr size_t kClassCount = kTableClassCount + 4 * (kLastDoubling - kFirstDoubling + 1);

constexpr std::array<size_t, kClassCount> kClassSizes = [] {
  std::array<size_t, kClassCount> sizes{};
  size_t index = 0;
  for (size_t size = kGranule; size <= 256; size += kGranule)
    sizes[index++] = size;
  for (int doubling = 8; doubling <= kLastDoubling; ++doubling) {
    for (size_t step = 1; step <= 4; ++step)
      sizes[index++] = (size_t{1} << doubling) + step * (size_t{1} << (doubling - 2));
  }
  return sizes;
}();
static_assert(kClassSizes[kTableClassCount - 1] == kLargestTableClass);
static_assert(kClassSizes.back() == kLargestPooledBlock);

// The size class of a request up to kLargestTableClass, by its size in
// granules rounded up.
constexpr std::array<uint8_t, kLargestTableClass / kGranule + 1> kClassOfGranules = [] {
  std::array<uint8_t, kLargestTableClass / kGranule + 1> classes{};
  size_t size_class = 0;
  for (size_t granules = 0; granules < classes.size(); ++granules) {
    while (kClassSizes[size_class] < granules * kGranule)
      ++size_class;
    classes[granules] = static_cast<uint8_t>(size_class);
  }
  return classes;
}();

// The smallest class that holds `size` bytes (at most kLargestPooledBlock).
uint8_t ClassOfSize(size_t size) {
  if (size <= kLargestTableClass)
    return kClassOfGranules[(size + kGranule - 1) / kGranule];
  // 2^doubling < size <= 2^(doubling + 1), in four steps of a quarter.
  const int doubling = std::bit_width(size - 1) - 1;
  const size_t quarter = size_t{1} << (doubling - 2);
  const size_t step = (size - (size_t{1} << doubling) + quarter - 1) / quarter;
  return static_cast<uint8_t>(kTableClassCount + 4 * (doubling - kFirstDoubling) + step - 1);
}

// A span of pages holds blocks of one size class. A region is reserved
// address space aligned to its size; its first page records the class of
// each of its pages, so that a freed block finds its class without a
// header.
constexpr size_t kPageSize = size_t{64} * 1024;
constexpr int kRegionShift = 30;
constexpr size_t kRegionSize = size_t{1} << kRegionShift;
constexpr size_t kPagesPerRegion = kRegionSize / kPageSize;
// Address space is committed this much at a time: fewer calls into the
// system than one per page.
constexpr size_t kCommitStep = size_t{1} << 20;
static_assert(kLargestPooledBlock < kRegionSize / 2);
// Regions can lie anywhere in the 47 bits of a process's address space.
constexpr size_t kRegionSlots = size_t{1} << (47 - kRegionShift);

struct TRegionHeader {
  uint8_t page_class[kPagesPerRegion];
};
static_assert(sizeof(TRegionHeader) <= kPageSize);

// Held for a few instructions only, so waiting spins rather than sleeps;
// a holder that lost its processor gets it back through the yield.
class TSpinLock {
 public:
  void Lock() {
    while (locked_.exchange(true, std::memory_order_acquire)) {
      for (int spins = 0; locked_.load(std::memory_order_relaxed); ++spins) {
        if (spins < 64)
          YieldProcessor();
        else
          SwitchToThread();
      }
    }
  }
  void Unlock() { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

class TSpinLockScope {
 public:
  explicit TSpinLockScope(TSpinLock& lock) : lock_(lock) { lock_.Lock(); }
  ~TSpinLockScope() { lock_.Unlock(); }
  TSpinLockScope(const TSpinLockScope&) = delete;
  TSpinLockScope& operator=(const TSpinLockScope&) = delete;

 private:
  TSpinLock& lock_;
};

struct TFreeBlock {
  TFreeBlock* next;
};

// One size class: its freed blocks, and the part of its newest page that
// was never handed out. On a cache line of its own, as threads working on
// different sizes take their locks side by side.
struct alignas(64) TSizeClass {
  TSpinLock lock;
  TFreeBlock* free = nullptr;
  char* untouched = nullptr;
  char* untouched_end = nullptr;
  // Blocks handed out so far; written under the lock only.
  std::atomic<uint64_t> handed_out{0};
};

// Pages of the region in use, handed out in address order.
struct TPageSource {
  TSpinLock lock;
  char* region = nullptr;
  char* next_page = nullptr;
  char* committed_end = nullptr;
};

// Constant-initialised, so that operator new works before any constructor
// of the program has run.
constinit std::array<TSizeClass, kClassSizes.size()> size_classes{};
constinit TPageSource page_source{};
// Blocks operator new took from the C run-time heap so far.
constinit std::atomic<uint64_t> system_blocks{0};
// Whether the region with this number (address >> kRegionShift) is ours.
// Read without the lock: a block's region was marked before the block was
// handed out, and whoever frees it got it from the one that allocated it.
constinit std::array<std::atomic<bool>, kRegionSlots> our_regions{};

char* RegionEnd(char* region) { return region + kRegionSize; }

// A new region, or null when the address space is spent. Twice the size
// is reserved so that an aligned region lies within it.
char* ReserveRegion() {
  void* reserved = VirtualAlloc(nullptr, 2 * kRegionSize, MEM_RESERVE, PAGE_NOACCESS);
  if (reserved == nullptr)
    return nullptr;
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(reserved) + kRegionSize - 1) & ~(kRegionSize - 1);
  const size_t slot = aligned >> kRegionShift;
  if (slot >= kRegionSlots ||
      VirtualAlloc(reinterpret_cast<void*>(aligned), kPageSize, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(reserved, 0, MEM_RELEASE);
    return nullptr;
  }
  our_regions[slot].store(true, std::memory_order_release);
  return reinterpret_cast<char*>(aligned);
}

// The span a class carves its blocks from: a page, or room for four
// blocks, or one block where that is larger than 256 KB.
size_t SpanSize(size_t block_size) {
  if (block_size > kPageSize * 4)
    return block_size;
  return std::max(kPageSize, (block_size * 4 + kPageSize - 1) / kPageSize * kPageSize);
}

// A fresh span of `size` bytes for `size_class`, or null when no memory
// is left.
char* TakeSpan(uint8_t size_class, size_t size) {
  TSpinLockScope hold(page_source.lock);
  if (page_source.region == nullptr ||
      static_cast<size_t>(RegionEnd(page_source.region) - page_source.next_page) < size) {
    char* region = ReserveRegion();
    if (region == nullptr)
      return nullptr;
    page_source.region = region;
    page_source.next_page = region + kPageSize;
    page_source.committed_end = region + kPageSize;
  }
  char* span = page_source.next_page;
  if (span + size > page_source.committed_end) {
    const size_t missing = span + size - page_source.committed_end;
    const size_t step = std::min<size_t>(std::max(kCommitStep, (missing + kCommitStep - 1) / kCommitStep * kCommitStep),
                                         RegionEnd(page_source.region) - page_source.committed_end);
    if (VirtualAlloc(page_source.committed_end, step, MEM_COMMIT, PAGE_READWRITE) == nullptr)
      return nullptr;
    page_source.committed_end += step;
  }
  page_source.next_page += size;
  auto* header = reinterpret_cast<TRegionHeader*>(page_source.region);
  const size_t first_page = (span - page_source.region) / kPageSize;
  std::fill_n(header->page_class + first_page, size / kPageSize, size_class);
  return span;
}

// A block of the class, or null when no memory is left. The caller holds
// the class's lock.
void* TakeBlockLocked(TSizeClass& size_class, uint8_t class_index) {
  if (TFreeBlock* block = size_class.free) {
    size_class.free = block->next;
    return block;
  }
  const size_t size = kClassSizes[class_index];
  if (size_class.untouched == size_class.untouched_end) {
    const size_t span_size = SpanSize(size);
    char* span = TakeSpan(class_index, span_size);
    if (span == nullptr)
      return nullptr;
    size_class.untouched = span;
    size_class.untouched_end = span + span_size / size * size;
  }
  void* block = size_class.untouched;
  size_class.untouched += size;
  return block;
}

void* TakeBlock(uint8_t class_index) {
  TSizeClass& size_class = size_classes[class_index];
  TSpinLockScope hold(size_class.lock);
  void* block = TakeBlockLocked(size_class, class_index);
  if (block != nullptr)
    size_class.handed_out.store(size_class.handed_out.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  return block;
}

// The class of a block of ours, or -1 for a block of the C run-time heap.
int ClassOfBlock(const void* block) {
  const auto address = reinterpret_cast<uintptr_t>(block);
  const size_t slot = address >> kRegionShift;
  if (slot >= kRegionSlots || !our_regions[slot].load(std::memory_order_relaxed))
    return -1;
  const auto* header = reinterpret_cast<const TRegionHeader*>(address & ~(kRegionSize - 1));
  return header->page_class[(address & (kRegionSize - 1)) / kPageSize];
}

// The C run-time heap's result, counted.
void* CountSystemBlock(void* block) {
  if (block != nullptr)
    system_blocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

// The last few large blocks freed, kept for the next request of about
// their size: the C run-time heap maps a large block fresh from the system
// on every request and faults it in page by page, which a view's table of
// a million records paid again on every open. At most kKeptLargeBlocks
// blocks, kKeptLargeBytes bytes in all, are kept; a request takes a kept
// block only when at most a fifth of it would go unused.
constexpr size_t kKeptLargeBlocks = 4;
constexpr size_t kKeptLargeBytes = size_t{64} << 20;

struct TKeptLargeBlock {
  void* block;
  size_t size;
};

struct TKeptLargeList {
  TSpinLock lock;
  std::array<TKeptLargeBlock, kKeptLargeBlocks> blocks{};
  size_t held = 0;
  size_t bytes = 0;
};

constinit TKeptLargeList kept_large{};

void* TakeKeptLargeBlock(size_t size) {
  TSpinLockScope hold(kept_large.lock);
  for (size_t i = 0; i < kept_large.held; ++i) {
    TKeptLargeBlock& kept = kept_large.blocks[i];
    if (kept.size < size || kept.size - size > kept.size / 5)
      continue;
    void* block = kept.block;
    kept_large.bytes -= kept.size;
    kept = kept_large.blocks[--kept_large.held];
    return block;
  }
  return nullptr;
}

// Whether the block was kept; the caller frees it otherwise.
bool KeepLargeBlock(void* block) {
  const size_t size = _msize(block);
  if (size <= kLargestPooledBlock || size > kKeptLargeBytes)
    return false;
  // The oldest kept blocks make room for the newest. They go back to the
  // system after the lock is let go: unmapping tens of megabytes would keep
  // every other thread that frees a large block spinning meanwhile.
  std::array<void*, kKeptLargeBlocks> evicted{};
  size_t evicted_count = 0;
  {
    TSpinLockScope hold(kept_large.lock);
    while (kept_large.held > 0 && (kept_large.held == kKeptLargeBlocks || kept_large.bytes + size > kKeptLargeBytes)) {
      const TKeptLargeBlock oldest = kept_large.blocks[0];
      std::copy(kept_large.blocks.begin() + 1, kept_large.blocks.begin() + kept_large.held, kept_large.blocks.begin());
      --kept_large.held;
      kept_large.bytes -= oldest.size;
      evicted[evicted_count++] = oldest.block;
    }
    kept_large.blocks[kept_large.held++] = {block, size};
    kept_large.bytes += size;
  }
  for (size_t i = 0; i < evicted_count; ++i)
    std::free(evicted[i]);
  return true;
}

// Null when no memory is left. A small request that finds the address
// space spent is served by the C run-time heap, which free() takes back.
void* TryAllocate(size_t size) {
  if (size <= kLargestPooledBlock) {
    if (void* block = TakeBlock(ClassOfSize(size)))
      return block;
  } else if (void* block = TakeKeptLargeBlock(size)) {
    return CountSystemBlock(block);
  }
  return CountSystemBlock(std::malloc(size));
}

void Free(void* block) {
  if (block == nullptr)
    return;
  const int class_index = ClassOfBlock(block);
  if (class_index < 0) {
    if (!KeepLargeBlock(block))
      std::free(block);
    return;
  }
  TSizeClass& size_class = size_classes[static_cast<size_t>(class_index)];
  auto* freed = static_cast<TFreeBlock*>(block);
  TSpinLockScope hold(size_class.lock);
  freed->next = size_class.free;
  size_class.free = freed;
}

// Over-aligned blocks come from the C run-time heap; an alignment that
// every block has anyway takes the ordinary way.
bool NeedsAlignedHeap(std::align_val_t alignment) { return static_cast<size_t>(alignment) > kGranule; }

void* TryAllocateAligned(size_t size, std::align_val_t alignment) {
  if (!NeedsAlignedHeap(alignment))
    return TryAllocate(size);
  return CountSystemBlock(_aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(alignment)));
}

void FreeAligned(void* block, std::align_val_t alignment) {
  if (!NeedsAlignedHeap(alignment)) {
    Free(block);
    return;
  }
  _aligned_free(block);
}

// As the standard's operator new does: while no memory is found, the new
// handler may free some; without one the request fails.
template <class TryFunction>
void* AllocateOrThrow(TryFunction try_allocate) {
  while (true) {
    if (void* block = try_allocate())
      return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
      throw std::bad_alloc();
    handler();
  }
}

void* Allocate(size_t size) {
  return AllocateOrThrow([size] { return TryAllocate(size); });
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  return AllocateOrThrow([size, alignment] { return TryAllocateAligned(size, alignment); });
}

template <class AllocateFunction>
void* AllocateOrNull(AllocateFunction allocate) noexcept {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

bool SmallBlockHeapHolds(const void* block) { return block != nullptr && ClassOfBlock(block) >= 0; }

uint64_t SmallBlockHeapAllocations() {
  uint64_t count = system_blocks.load(std::memory_order_relaxed);
  for (const TSizeClass& size_class : size_classes)
    count += size_class.handed_out.load(std::memory_order_relaxed);
  return count;
}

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

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete(void* block, size_t, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, size_t, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}
