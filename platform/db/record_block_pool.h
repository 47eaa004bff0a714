#pragma once
// Memory for a record store's blocks, cut from chunks that hold many blocks
// each. A store of a hundred thousand records then asks the heap a few
// hundred times rather than once per record, its records lie together in
// the order they were added, and removing records hands their blocks back
// here instead of freeing each one. A block given back is taken again
// before a new chunk is cut.
//
// The pool hands out raw memory: the store builds and destroys the values.

#include <cstddef>
#include <memory>
#include <vector>

class TRecordLayout;

class TRecordBlockPool {
 public:
  // The layout's block size is read when the first chunk is cut, so that a
  // layout may gain its slots after the pool is made (never while blocks
  // are out).
  explicit TRecordBlockPool(const TRecordLayout& layout) : layout_(layout) {}
  ~TRecordBlockPool() { Release(); }
  TRecordBlockPool(const TRecordBlockPool&) = delete;
  TRecordBlockPool& operator=(const TRecordBlockPool&) = delete;

  // A block of the layout's size, not built.
  std::byte* Take();
  // Takes back a block of Take whose values are destroyed.
  void Give(std::byte* block);
  // Frees every chunk: every block taken is gone. A large pool's going
  // asks the heap to give the idle pages back once the program is idle.
  void Release();

 private:
  struct TChunk {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
  };

  void CutChunk();

  const TRecordLayout& layout_;
  size_t block_size_ = 0;
  std::vector<TChunk> chunks_;
  // Blocks of the last chunk not handed out yet.
  std::byte* next_ = nullptr;
  size_t left_in_chunk_ = 0;
  size_t next_chunk_blocks_ = 0;
  std::vector<std::byte*> given_back_;
};
