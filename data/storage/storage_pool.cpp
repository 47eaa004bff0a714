#include "data/storage/storage_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "data/storage/cell_pool_slot.h"
#include "platform/rtl/heap.h"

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

// The lock the lists are kept under. The heap asks for the kept chunks
// from inside any allocation, also one this thread makes while it holds
// the lock, so its releaser only tries the lock and passes the chunks by
// when it is held: waiting there would wait for ever. (A std::mutex tried
// by the thread that holds it is undefined; this lock answers "held".)
class TChunkListLock {
 public:
  void lock() noexcept {
    while (held_.test_and_set(std::memory_order_acquire))
      held_.wait(true, std::memory_order_relaxed);
  }
  bool try_lock() noexcept { return !held_.test_and_set(std::memory_order_acquire); }
  void unlock() noexcept {
    held_.clear(std::memory_order_release);
    held_.notify_one();
  }

 private:
  std::atomic_flag held_;
};

// The largest chunks of storages that went, kept for the next storages: a
// fresh page costs a fault on its first touch (about as much as filling a
// record), and a view that is built again over the same data (a grid bound
// to another data source and back, a controller made anew) would pay one
// for every page of its records each time. Kept no more than the largest
// storage still alive holds, which is what one more open of its like
// needs; once the last storage with chunks of that size goes, nothing is
// kept and the memory goes back to the system.
//
// Neither list allocates: a kept chunk's first bytes link it to the next,
// and the holdings live in their pools.
class TKeptChunks {
 public:
  static constexpr size_t kMostBytes = size_t{256} << 20;

  TKeptChunks() { AddMemoryReleaser(&ReleaseAllUnlessInUse); }

  TlxPoolChunk Take() {
    std::lock_guard<TChunkListLock> lock(lock_);
    if (first_ == nullptr)
      return nullptr;
    TKeptChunk* chunk = first_;
    first_ = chunk->Next;
    --count_;
    return TlxPoolChunk(reinterpret_cast<std::byte*>(chunk));
  }

  void CountLargestChunk(TlxLargestChunkHolding& holding) {
    std::lock_guard<TChunkListLock> lock(lock_);
    if (holding.Chunks++ > 0)
      return;
    holding.Next = holders_;
    if (holders_ != nullptr)
      holders_->Previous = &holding;
    holders_ = &holding;
  }

  // The pool of `holding` goes: keeps those of its largest chunks that the
  // bound allows, and lets go of kept ones above it. What is not kept is
  // freed after the lock is let go.
  void Keep(TlxLargestChunkHolding& holding, TlxPoolChunk* chunks, size_t count) {
    TKeptChunk* surplus = nullptr;
    {
      std::lock_guard<TChunkListLock> lock(lock_);
      Forget(holding);
      const size_t most = MostChunks();
      for (size_t i = 0; i < count && count_ < most; ++i) {
        Push(first_, chunks[i].release());
        ++count_;
      }
      while (count_ > most) {
        TKeptChunk* chunk = first_;
        first_ = chunk->Next;
        chunk->Next = surplus;
        surplus = chunk;
        --count_;
      }
    }
    FreeAll(surplus);
  }

  size_t Bytes() {
    std::lock_guard<TChunkListLock> lock(lock_);
    return count_ * kLargestChunkSize;
  }

  // The heap's releaser: frees every kept chunk, unless the lists are in
  // use at that moment; answers whether it could look at them.
  static bool ReleaseAll() noexcept;

  void WhileLocked(void (*work)()) {
    std::lock_guard<TChunkListLock> lock(lock_);
    work();
  }

 private:
  struct TKeptChunk {
    TKeptChunk* Next;
  };

  static void Push(TKeptChunk*& list, std::byte* chunk) {
    auto* kept = reinterpret_cast<TKeptChunk*>(chunk);
    kept->Next = list;
    list = kept;
  }

  static void FreeAll(TKeptChunk* list) {
    while (list != nullptr) {
      TKeptChunk* next = list->Next;
      Unpoison(list, kLargestChunkSize);
      TlxPoolChunk(reinterpret_cast<std::byte*>(list)).reset();
      list = next;
    }
  }

  static void ReleaseAllUnlessInUse() noexcept { ReleaseAll(); }

  void Forget(TlxLargestChunkHolding& holding) {
    if (holding.Chunks == 0)
      return;
    if (holding.Previous != nullptr)
      holding.Previous->Next = holding.Next;
    else
      holders_ = holding.Next;
    if (holding.Next != nullptr)
      holding.Next->Previous = holding.Previous;
    holding = {};
  }

  size_t MostChunks() const {
    size_t most = 0;
    for (const TlxLargestChunkHolding* holding = holders_; holding != nullptr; holding = holding->Next)
      most = std::max(most, holding->Chunks);
    return std::min(most, kMostBytes / kLargestChunkSize);
  }

  TChunkListLock lock_;
  TKeptChunk* first_ = nullptr;
  size_t count_ = 0;
  TlxLargestChunkHolding* holders_ = nullptr;
};

// Never destroyed: pools of storages that live until the process ends give
// their chunks back after every static object is gone.
TKeptChunks& KeptChunks() {
  static TKeptChunks* kept = new TKeptChunks;
  return *kept;
}

bool TKeptChunks::ReleaseAll() noexcept {
  TKeptChunks& kept = KeptChunks();
  TKeptChunk* all = nullptr;
  {
    std::unique_lock<TChunkListLock> lock(kept.lock_, std::try_to_lock);
    if (!lock.owns_lock())
      return false;
    all = std::exchange(kept.first_, nullptr);
    kept.count_ = 0;
  }
  FreeAll(all);
  return true;
}

}  // namespace

TlxStoragePool::TlxStoragePool() : next_chunk_size_(kFirstChunkSize) {}

TlxStoragePool::~TlxStoragePool() {
  std::vector<TlxPoolChunk> largest;
  for (TChunk& chunk : chunks_) {
    if (chunk.Size != kLargestChunkSize) {
      Unpoison(chunk.Bytes.get(), chunk.Size);
      continue;
    }
    // Kept chunks stay poisoned but for the link at their start: nothing
    // is allocated in them.
    Poison(chunk.Bytes.get(), chunk.Size);
    Unpoison(chunk.Bytes.get(), sizeof(void*));
    largest.push_back(std::move(chunk.Bytes));
  }
  if (holding_.Chunks > 0)
    KeptChunks().Keep(holding_, largest.data(), largest.size());
  for (TlxPoolChunk& chunk : largest) {
    if (chunk)
      Unpoison(chunk.get(), kLargestChunkSize);
  }
  // A storage this large went with its records and their view: the heap
  // gives the pages they leave idle back once the program is idle, rather
  // than only as the thread allocates on; a view opened again at once
  // takes them back warm.
  if (!largest.empty()) {
    largest.clear();
    ReleaseIdleHeapMemorySoon();
  }
}

size_t TlxStoragePool::KeptChunkBytes() { return KeptChunks().Bytes(); }

bool TlxStoragePool::ReleaseKeptChunks() noexcept { return TKeptChunks::ReleaseAll(); }

void TlxStoragePool::WhileKeptChunksLocked(void (*work)()) { KeptChunks().WhileLocked(work); }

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
  const bool largest = size == kLargestChunkSize;
  TlxPoolChunk bytes = largest ? KeptChunks().Take() : nullptr;
  if (!bytes)
    bytes = lxNewPoolChunk(size);
  chunks_.push_back({std::move(bytes), size});
  if (largest)
    KeptChunks().CountLargestChunk(holding_);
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
