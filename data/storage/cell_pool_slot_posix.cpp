/*
 * Keeps the current cell pool in a thread-local pointer, null until a thread sets it.
 */
#include "data/storage/cell_pool_slot.h"

namespace {

thread_local TlxStoragePool* current_cell_pool = nullptr;

}  // namespace

TlxStoragePool* lxCurrentCellPool() { return current_cell_pool; }

void lxSetCurrentCellPool(TlxStoragePool* pool) { current_cell_pool = pool; }
