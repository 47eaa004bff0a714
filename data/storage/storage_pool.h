#pragma once
// The memory of one record storage: record buffers and text cells are cut
// from chunks the pool owns, one after the other (records from chunks of
// their own, texts from others), so that a storage that fills a million
// records touches few fresh pages instead of asking the heap for every
// value, and a pass over the records reads them front to back. A freed block goes to the free list of its size class
// and is taken again by the next block of that class (deleted records, edited texts). Blocks above the largest class
// come from the heap. Everything the pool handed out is freed with it.
//
// A block is freed with the size it was allocated with: the caller keeps
// it (a record buffer's size is its layout's, a text cell's is in its
// header).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/storage/pool_chunks.h"

// What a block holds: records are cut from chunks of their own and texts
// from others, so that a pass over one column of every record reads the
// record buffers one after the other, and the texts of a column likewise.
enum class TlxBlockUse : uint8_t { kRecord, kText };

// A pool's place among the pools that hold chunks of the largest size,
// which bound what a pool that goes keeps for the next (storage_pool.cpp).
struct TlxLargestChunkHolding {
  size_t Chunks = 0;
  TlxLargestChunkHolding* Previous = nullptr;
  TlxLargestChunkHolding* Next = nullptr;
};

class TlxStoragePool {
 public:
  // Blocks are multiples of this, aligned to it: enough for the pointer at
  // the start of a text cell.
  static constexpr size_t kGranule = 8;
  // The largest block cut from the chunks.
  static constexpr size_t kLargestClass = 1024;

  TlxStoragePool();
  ~TlxStoragePool();
  TlxStoragePool(const TlxStoragePool&) = delete;
  TlxStoragePool& operator=(const TlxStoragePool&) = delete;

  // At least `size` bytes (at least one byte), aligned to kGranule; its
  // content is undefined.
  void* Allocate(size_t size, TlxBlockUse use);
  // As Allocate, zero-filled.
  void* AllocateZeroed(size_t size, TlxBlockUse use);
  // `size` is the size the block was allocated with; null does nothing.
  void Free(void* block, size_t size);

  // The bytes the pool holds in chunks: for checking that freed blocks are
  // taken again instead of new memory.
  size_t ChunkBytes() const { return chunk_bytes_; }
  // What a block of `size` bytes takes.
  static size_t BlockSize(size_t size);
  // The bytes of the chunks that pools which went keep for the next ones.
  static size_t KeptChunkBytes();
  // Frees the chunks kept for the next pools, as the heap asks before it
  // fails a request. A releaser waits for nothing: while the list of kept
  // chunks is in use (by another thread, or by this one, which allocates
  // from inside its lock), it leaves them and answers false.
  static bool ReleaseKeptChunks() noexcept;
  // Runs `work` with the list of kept chunks locked by this thread: for
  // checking that a request failing there lets the heap pass them by
  // instead of waiting for the lock.
  static void WhileKeptChunksLocked(void (*work)());

 private:
  struct TFreeBlock {
    TFreeBlock* Next;
  };
  struct TChunk {
    TlxPoolChunk Bytes;
    size_t Size;
  };
  static constexpr size_t kClassCount = kLargestClass / kGranule;

  static size_t ClassOf(size_t block_size) { return block_size / kGranule - 1; }
  // The free end of the chunk blocks of one use are cut from.
  struct TRun {
    std::byte* Begin = nullptr;
    std::byte* End = nullptr;
  };

  void* CutFromChunk(size_t block_size, TRun& run);
  void AddChunk(size_t at_least, TRun& run);

  std::vector<TChunk> chunks_;
  TRun runs_[2];
  size_t next_chunk_size_;
  size_t chunk_bytes_ = 0;
  TFreeBlock* free_lists_[kClassCount] = {};
  TlxLargestChunkHolding holding_;
};

// The pool that text cells written now are taken from: the storage names
// its own around every write into its records. Without one, cells come
// from the heap (a value type used on a data area of its own).
class TlxCellPoolScope {
 public:
  explicit TlxCellPoolScope(TlxStoragePool* pool);
  ~TlxCellPoolScope();
  TlxCellPoolScope(const TlxCellPoolScope&) = delete;
  TlxCellPoolScope& operator=(const TlxCellPoolScope&) = delete;

  static TlxStoragePool* Current();

 private:
  TlxStoragePool* previous_;
};
