#include "platform/rtl/heap.h"

// The native build keeps the system's operator new, which asks no cache to
// let go and checks nothing itself: its sanitizers do.

void AddMemoryReleaser(MemoryReleaser) {}

void ReleaseIdleHeapMemory() {}

void ReleaseIdleHeapMemorySoon() {}

bool IdleHeapReleasePending() { return false; }

HeapFaultHandler SetHeapFaultHandler(HeapFaultHandler) { return nullptr; }

bool HeapChecksFrees() { return false; }
