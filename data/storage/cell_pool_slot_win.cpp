#include "data/storage/cell_pool_slot.h"

#include <windows.h>

#include <new>

namespace {

// Taken at the first use and kept for the life of the process; a new slot
// reads null in every thread.
DWORD SlotIndex() {
  static const DWORD index = [] {
    const DWORD taken = TlsAlloc();
    if (taken == TLS_OUT_OF_INDEXES)
      throw std::bad_alloc();
    return taken;
  }();
  return index;
}

}  // namespace

TlxStoragePool* lxCurrentCellPool() { return static_cast<TlxStoragePool*>(TlsGetValue(SlotIndex())); }

// Setting a slot that was taken cannot fail.
void lxSetCurrentCellPool(TlxStoragePool* pool) { TlsSetValue(SlotIndex(), pool); }
