#pragma once
// Each thread's current cell pool (see TlxCellPoolScope): a slot of the
// thread's own, read for every text cell a storage writes. C++ thread
// storage costs a lock and a lookup per access in the Windows build, so
// there the system's own thread slots hold it.

class TlxStoragePool;

TlxStoragePool* lxCurrentCellPool();
void lxSetCurrentCellPool(TlxStoragePool* pool);
