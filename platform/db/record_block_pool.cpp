#include "platform/db/record_block_pool.h"

#include <algorithm>

#include "platform/db/record_layout.h"
#include "platform/rtl/heap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A dataset of a few lookup rows, however wide, takes a small chunk; one
// that grows takes chunks twice as large each time, up to a size the heap
// still serves from its own arena rather than from fresh pages of the
// system.
constexpr size_t kFirstChunkBytes = size_t{4} << 10;
constexpr size_t kLargestChunkBytes = size_t{32} << 10;
// A pool that held this much was a large dataset's.
constexpr size_t kLargePoolBytes = size_t{16} << 20;

// Under AddressSanitizer a block given back is poisoned until it is taken
// again, so that a record read after its deletion is reported as a freed
// heap block would be.
void MarkUnused([[maybe_unused]] std::byte* bytes, [[maybe_unused]] size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_poison_memory_region(bytes, size);
#endif
}

void MarkInUse([[maybe_unused]] std::byte* bytes, [[maybe_unused]] size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_unpoison_memory_region(bytes, size);
#endif
}

}  // namespace

std::byte* TRecordBlockPool::Take() {
  if (!given_back_.empty()) {
    std::byte* block = given_back_.back();
    given_back_.pop_back();
    MarkInUse(block, block_size_);
    return block;
  }
  if (left_in_chunk_ == 0)
    CutChunk();
  std::byte* block = next_;
  next_ += block_size_;
  --left_in_chunk_;
  MarkInUse(block, block_size_);
  return block;
}

void TRecordBlockPool::Give(std::byte* block) {
  given_back_.push_back(block);
  MarkUnused(block, block_size_);
}

void TRecordBlockPool::Release() {
  // Back to the heap as it handed them out.
  size_t held = 0;
  for (const TChunk& chunk : chunks_) {
    MarkInUse(chunk.bytes.get(), chunk.size);
    held += chunk.size;
  }
  chunks_.clear();
  // The records' values went before their blocks: a dataset this large
  // left tens of megabytes with the heap.
  if (held >= kLargePoolBytes)
    ReleaseIdleHeapMemorySoon();
  given_back_.clear();
  next_ = nullptr;
  left_in_chunk_ = 0;
  next_chunk_blocks_ = 0;
  block_size_ = 0;
}

void TRecordBlockPool::CutChunk() {
  if (chunks_.empty()) {
    block_size_ = layout_.BlockSize();
    next_chunk_blocks_ = std::max<size_t>(1, kFirstChunkBytes / block_size_);
  }
  const size_t blocks = next_chunk_blocks_;
  const size_t size = blocks * block_size_;
  chunks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
  next_ = chunks_.back().bytes.get();
  left_in_chunk_ = blocks;
  MarkUnused(next_, size);
  next_chunk_blocks_ = std::max(blocks, std::min(2 * blocks, kLargestChunkBytes / block_size_));
}
