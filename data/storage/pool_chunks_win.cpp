#include "data/storage/pool_chunks.h"

#include <new>

// Large pages need a privilege that a desktop program does not hold: the
// heap's memory serves, and goes back with the heap's other idle pages.
void TlxPoolChunkRelease::operator()(std::byte* chunk) const { ::operator delete(chunk); }

TlxPoolChunk lxNewPoolChunk(size_t size) { return TlxPoolChunk(static_cast<std::byte*>(::operator new(size))); }
