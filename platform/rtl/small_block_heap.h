#pragma once
// The Windows build replaces the global operator new and delete with a
// heap of its own for small blocks (small_block_heap_win.cpp, linked into
// every Windows program); the native build keeps the system's allocator,
// so that its sanitizers see every allocation.

#include <cstddef>
#include <cstdint>

// The largest block that the small-block heap serves itself; larger ones
// come from the C run-time heap.
inline constexpr size_t kLargestPooledBlock = size_t{4} << 20;

// Whether `block` lies in the small-block heap's arenas. Windows build only.
bool SmallBlockHeapHolds(const void* block);

// How many blocks operator new has handed out since the program started,
// of every size (tests count allocations with it). Windows build only.
uint64_t SmallBlockHeapAllocations();
