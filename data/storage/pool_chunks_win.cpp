#include "data/storage/pool_chunks.h"

#include <cstdlib>
#include <new>

void TlxPoolChunkRelease::operator()(std::byte* chunk) const { std::free(chunk); }

// Large pages need a privilege that a desktop program does not hold: the
// heap's memory serves.
TlxPoolChunk lxNewPoolChunk(size_t size) {
  void* chunk = std::malloc(size);
  if (chunk == nullptr)
    throw std::bad_alloc();
  return TlxPoolChunk(static_cast<std::byte*>(chunk));
}
