#include "data/storage/storage_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "data/storage/cell_pool_slot.h"

#if defined(__SANITIZE_ADDRESS__)
#define LX_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LX_POOL_POISONS 1
#endif
#endif

#ifdef LX_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Small storages (an editor's lookup list, a locate record) stay small; a
// storage that loads many records soon takes chunks of the largest size.
constexpr size_t kFirstChunkSize = 4096;
constexpr size_t kLargestChunkSize = size_t{2} << 20;

// Under AddressSanitizer the bytes no block owns are poisoned, so that a
// read past a record buffer or a text cell is reported as it would be for
// a heap block.
void Poison([[maybe_unused]] void* bytes, [[maybe_unused]] size_t size) {
#ifdef LX_POOL_POISONS
  __asan_poison_memory_region(bytes, size);
#endif
}

void Unpoison([[maybe_unused]] void* bytes, [[maybe_unused]] size_t size) {
#ifdef LX_POOL_POISONS
  __asan_unpoison_memory_region(bytes, size);
#endif
}

// The largest chunks of storages that went, kept for the next storages: a
// fresh page costs a fault on its first touch (about as much as filling a
// record), and a view that is built again over the same data (a grid bound
// to another data source and back, a controller made anew) would pay one
// for every page of its records each time. Kept up to a bound, so that a
// process does not hold on to more than a large view's worth.
class TKeptChunks {
 public:
  static constexpr size_t kMostBytes = size_t{256} << 20;

  TlxPoolChunk Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (chunks_.empty())
      return nullptr;
    TlxPoolChunk chunk = std::move(chunks_.back());
    chunks_.pop_back();
    return chunk;
  }

  // Leaves the chunk with the caller when the bound is reached.
  void Keep(TlxPoolChunk& chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    if ((chunks_.size() + 1) * kLargestChunkSize > kMostBytes)
      return;
    chunks_.push_back(std::move(chunk));
  }

 private:
  std::mutex mutex_;
  std::vector<TlxPoolChunk> chunks_;
};

// Never destroyed: pools of storages that live until the process ends give
// their chunks back after every static object is gone.
TKeptChunks& KeptChunks() {
  static TKeptChunks* kept = new TKeptChunks;
  return *kept;
}

}  // namespace

TlxStoragePool::TlxStoragePool() : next_chunk_size_(kFirstChunkSize) {}

TlxStoragePool::~TlxStoragePool() {
  for (TChunk& chunk : chunks_) {
    // Kept chunks stay poisoned: nothing is allocated in them.
    Poison(chunk.Bytes.get(), chunk.Size);
    if (chunk.Size == kLargestChunkSize)
      KeptChunks().Keep(chunk.Bytes);
    if (chunk.Bytes)
      Unpoison(chunk.Bytes.get(), chunk.Size);
  }
}

size_t TlxStoragePool::BlockSize(size_t size) {
  size = std::max<size_t>(size, 1);
  return (size + kGranule - 1) / kGranule * kGranule;
}

void* TlxStoragePool::Allocate(size_t size, TlxBlockUse use) {
  const size_t block_size = BlockSize(size);
  if (block_size > kLargestClass) {
    void* block = std::malloc(block_size);
    if (block == nullptr)
      throw std::bad_alloc();
    return block;
  }
  TFreeBlock*& free_list = free_lists_[ClassOf(block_size)];
  if (free_list != nullptr) {
    TFreeBlock* block = free_list;
    Unpoison(block, block_size);
    free_list = block->Next;
    return block;
  }
  return CutFromChunk(block_size, runs_[static_cast<size_t>(use)]);
}

void* TlxStoragePool::AllocateZeroed(size_t size, TlxBlockUse use) {
  void* block = Allocate(size, use);
  std::memset(block, 0, std::max<size_t>(size, 1));
  return block;
}

void TlxStoragePool::Free(void* block, size_t size) {
  if (block == nullptr)
    return;
  const size_t block_size = BlockSize(size);
  if (block_size > kLargestClass) {
    std::free(block);
    return;
  }
  TFreeBlock*& free_list = free_lists_[ClassOf(block_size)];
  auto* freed = static_cast<TFreeBlock*>(block);
  freed->Next = free_list;
  free_list = freed;
  Poison(freed, block_size);
}

void* TlxStoragePool::CutFromChunk(size_t block_size, TRun& run) {
  if (static_cast<size_t>(run.End - run.Begin) < block_size)
    AddChunk(block_size, run);
  std::byte* block = run.Begin;
  run.Begin += block_size;
  Unpoison(block, block_size);
  return block;
}

void TlxStoragePool::AddChunk(size_t at_least, TRun& run) {
  // The rest of the old chunk goes to the free lists rather than being lost.
  while (run.End - run.Begin >= static_cast<std::ptrdiff_t>(kGranule)) {
    const size_t rest = std::min(static_cast<size_t>(run.End - run.Begin), kLargestClass);
    std::byte* block = run.Begin;
    run.Begin += rest;
    Unpoison(block, rest);
    Free(block, rest);
  }
  const size_t size = std::max(next_chunk_size_, at_least);
  next_chunk_size_ = std::min(next_chunk_size_ * 2, kLargestChunkSize);
  TlxPoolChunk bytes = size == kLargestChunkSize ? KeptChunks().Take() : nullptr;
  if (!bytes)
    bytes = lxNewPoolChunk(size);
  chunks_.push_back({std::move(bytes), size});
  run.Begin = chunks_.back().Bytes.get();
  run.End = run.Begin + size;
  chunk_bytes_ += size;
  Poison(run.Begin, size);
}

TlxCellPoolScope::TlxCellPoolScope(TlxStoragePool* pool) : previous_(lxCurrentCellPool()) {
  lxSetCurrentCellPool(pool);
}

TlxCellPoolScope::~TlxCellPoolScope() { lxSetCurrentCellPool(previous_); }

TlxStoragePool* TlxCellPoolScope::Current() { return lxCurrentCellPool(); }
