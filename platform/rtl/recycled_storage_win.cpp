// The Windows build's operator new and delete already keep freed blocks on
// a list of their size for the next request (small_block_heap_win.cpp), so
// recycled storage is simply theirs. Lists of its own here would sit in
// thread-local storage, which this compiler reaches through a call and a
// lock on every access: more than the allocation it saves.
#include "platform/rtl/recycled_storage.h"

#include <new>

void* lxRecycledAllocate(std::size_t size) { return ::operator new(size); }

void lxRecycledRelease(void* block, std::size_t size) noexcept {
  if (block != nullptr)
    ::operator delete(block, size);
}

std::size_t lxRecycledCachedCount(std::size_t /*size*/) noexcept { return 0; }
