#include "platform/rtl/recycled_storage.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = kRecycledMaxSize / kGranule;

struct TFreeBlock {
  TFreeBlock* Next;
};

// Trivially destructible on purpose: objects freed during static
// destruction, after the thread's storage would have been torn down,
// still find valid lists.
struct TFreeLists {
  TFreeBlock* Heads[kClassCount];
  std::size_t Counts[kClassCount];
};

thread_local TFreeLists free_lists{};

// Small objects come and go by the hundred thousand (a burst of grid
// changes): their lists may hold as many bytes as a list of large blocks.
constexpr std::size_t kMaxBytesPerSize = std::size_t{4} << 20;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

std::size_t CapOf(std::size_t size_class) {
  return std::max(kRecycledMaxBlocksPerSize, kMaxBytesPerSize / ((size_class + 1) * kGranule));
}

}  // namespace

void* lxRecycledAllocate(std::size_t size) {
  if (size == 0 || size > kRecycledMaxSize)
    return ::operator new(size);
  const std::size_t size_class = ClassOf(size);
  if (TFreeBlock* block = free_lists.Heads[size_class]) {
    free_lists.Heads[size_class] = block->Next;
    --free_lists.Counts[size_class];
    return block;
  }
  // Rounded up, so that any object of the same class can reuse the block.
  return ::operator new((size_class + 1) * kGranule);
}

void lxRecycledRelease(void* block, std::size_t size) noexcept {
  if (block == nullptr)
    return;
  if (size == 0 || size > kRecycledMaxSize) {
    ::operator delete(block);
    return;
  }
  const std::size_t size_class = ClassOf(size);
  if (free_lists.Counts[size_class] >= CapOf(size_class)) {
    ::operator delete(block);
    return;
  }
  auto* free_block = static_cast<TFreeBlock*>(block);
  free_block->Next = free_lists.Heads[size_class];
  free_lists.Heads[size_class] = free_block;
  ++free_lists.Counts[size_class];
}

std::size_t lxRecycledCachedCount(std::size_t size) noexcept {
  if (size == 0 || size > kRecycledMaxSize)
    return 0;
  return free_lists.Counts[ClassOf(size)];
}
