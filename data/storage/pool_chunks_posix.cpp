#include "data/storage/pool_chunks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

// The size of a large page on the systems this is built for.
constexpr size_t kLargePage = size_t{2} << 20;

}  // namespace

void TlxPoolChunkRelease::operator()(std::byte* chunk) const { std::free(chunk); }

// A chunk of whole large pages is aligned to them and marked for them: the
// system that maps large pages only where asked then takes one fault for
// it, not one per small page.
TlxPoolChunk lxNewPoolChunk(size_t size) {
  const bool large_pages = size % kLargePage == 0;
  void* chunk = large_pages ? std::aligned_alloc(kLargePage, size) : std::malloc(size);
  if (chunk == nullptr)
    throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  if (large_pages)
    madvise(chunk, size, MADV_HUGEPAGE);
#endif
  return TlxPoolChunk(static_cast<std::byte*>(chunk));
}
