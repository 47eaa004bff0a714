#pragma once
// Storage for objects that a layout makes and frees by the hundred on every
// pass: cell view infos, their painters, the editors' view infos. A freed
// block waits in a list of its size class for the next object of that size
// instead of going back to the process heap. The heap under Wine gives the
// free end of its memory back to the system on every such pass and commits
// and faults it in again on the next, which costs more than the layout.
//
// The lists belong to the thread that frees a block; blocks of more than
// kRecycledMaxSize bytes and those beyond a list's cap go to the heap. A
// list holds at least kRecycledMaxBlocksPerSize blocks, lists of small
// blocks as many bytes as a list of large ones.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kRecycledMaxSize = 4096;
inline constexpr std::size_t kRecycledMaxBlocksPerSize = 2048;

void* lxRecycledAllocate(std::size_t size);
void lxRecycledRelease(void* block, std::size_t size) noexcept;
// Blocks waiting in this thread's list for `size`.
std::size_t lxRecycledCachedCount(std::size_t size) noexcept;

// A base that makes a class (and every class derived from it) take its
// storage from the recycled lists. The sized delete receives the size of
// the most derived object, so derived classes share the lists correctly.
class TRecycledAllocation {
 public:
  static void* operator new(std::size_t size) { return lxRecycledAllocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { lxRecycledRelease(block, size); }
};
