#pragma once
// The memory a storage pool cuts its blocks from, asked of the system in
// the way that costs it least to hand out: a chunk is touched page by page
// as records fill it, and on a system that can map a large chunk with
// large pages, one fault then serves a whole chunk instead of one page.

#include <cstddef>
#include <memory>

struct TlxPoolChunkRelease {
  void operator()(std::byte* chunk) const;
};
using TlxPoolChunk = std::unique_ptr<std::byte[], TlxPoolChunkRelease>;

// A chunk of `size` bytes, aligned to at least 16; throws std::bad_alloc.
TlxPoolChunk lxNewPoolChunk(size_t size);
