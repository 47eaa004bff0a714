#pragma once
// The Windows build's operator new and delete hand out mimalloc's blocks
// (heap_win.cpp, linked into every Windows program); the native build keeps
// the system's allocator, so that its sanitizers see every allocation.

#include <cstdint>

// How many blocks operator new has handed out to the calling thread so far
// (tests count allocations with it). Windows build only.
uint64_t HeapAllocationsOfThisThread();

// A cache of memory that could be given up: before operator new of the
// Windows build fails a request, it calls every releaser added, then gives
// the heap's idle pages back (what the releasers let go among them), then
// tries again. A releaser may run on any thread, inside any allocation,
// also one made while its own cache's lock is held: it takes no lock it
// would wait for (it tries the lock and passes by when it is held) and
// allocates nothing. At most kMostMemoryReleasers are kept; the native
// build calls none.
using MemoryReleaser = void (*)() noexcept;
inline constexpr int kMostMemoryReleasers = 16;
void AddMemoryReleaser(MemoryReleaser releaser);

// Gives the pages the heap holds without using them back to the system
// now, instead of after the short delay it waits for by itself.
void ReleaseIdleHeapMemory();
// What a large free asks for: the same, a second after the last such
// request of the calling thread, once that thread takes its messages again
// (a timer of its own). A view closed and opened at once reuses the pages
// still warm; a program that stays idle gets them back. The Windows build
// only; the native build gives nothing back itself.
void ReleaseIdleHeapMemorySoon();
// Whether the calling thread's asked release has not happened yet.
bool IdleHeapReleasePending();
// Calls `observer` each time ReleaseIdleHeapMemory runs (asked for, by the
// timer, or before a failed request is tried again), for checking when
// that happens; null stops it. Windows build only.
using IdleHeapReleaseObserver = void (*)() noexcept;
void ObserveIdleHeapReleases(IdleHeapReleaseObserver observer);

// What the heap's checking mode (the Debug build of the Windows programs,
// which the tests run) found: a block freed twice, a pointer freed that it
// never handed out, or a block or its lists written past or after its end.
enum class HeapFault : uint8_t { kFreedTwice, kNotAHeapBlock, kOverwritten };
// By default a fault ends the program after the heap has named it on the
// error output; a test that provokes one sets a handler of its own and
// puts the previous one back.
using HeapFaultHandler = void (*)(HeapFault fault);
HeapFaultHandler SetHeapFaultHandler(HeapFaultHandler handler);
// Whether this build checks frees at all (the optimised one does not).
bool HeapChecksFrees();
