// The Windows build's operator new and delete (heap_win.cpp): that this
// program uses them, that blocks of every size are aligned, whole and apart,
// that memory freed serves other sizes and goes back to the system, that
// exhaustion lets caches go before it fails, that threads freeing each
// other's blocks get no block twice, and that the checking mode of the
// Debug build reports a block freed twice instead of handing it out twice.
// Windows only: the native build keeps the system's allocator.
#ifdef _WIN32

#include "platform/rtl/heap.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace heap_win_test {

// Where a request that must fail keeps its block: the optimiser drops an
// allocation whose block nobody reads, and the request with it.
void* volatile requested_block = nullptr;

constexpr size_t kMegabyte = size_t{1} << 20;

bool IsAligned(const void* block, size_t alignment) { return reinterpret_cast<uintptr_t>(block) % alignment == 0; }

// Every byte of the block holds the seed's byte (never zero, so that a
// block of zeros does not pass): blocks made one after the other get
// different bytes, so that one block's fill reaching into another, or a
// block handed to a second owner, shows.
uint8_t ByteOf(uint32_t seed) { return static_cast<uint8_t>(seed % 251 + 1); }

void Fill(void* block, size_t size, uint32_t seed) { std::memset(block, ByteOf(seed), size); }

bool HoldsPattern(const void* block, size_t size, uint32_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (size == 0)
    return true;
  // Every byte equals the one after it, and the first is the seed's.
  return bytes[0] == ByteOf(seed) && std::memcmp(bytes, bytes + 1, size - 1) == 0;
}

// The process's committed private memory (the commit charge, which
// Windows gives as PagefileUsage as well as PrivateUsage; Wine fills only
// the first, with the resident pages no file backs).
size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
    return 0;
  return counters.PagefileUsage;
}

TEST(Heap, ServesWhatThisProgramAllocates) {
  const uint64_t before = HeapAllocationsOfThisThread();
  auto number = std::make_unique<int>(7);
  std::vector<int> numbers(100);
  EXPECT_EQ(HeapAllocationsOfThisThread() - before, 2U);
}

// The sizes around every power of two up to past the largest small block,
// and far beyond.
std::vector<size_t> SizesAcrossClasses() {
  std::vector<size_t> sizes;
  for (size_t size = 0; size <= 4096; ++size)
    sizes.push_back(size);
  for (size_t doubling = size_t{1} << 12; doubling <= 8 * kMegabyte; doubling *= 2) {
    for (size_t step = 1; step <= 4; ++step) {
      const size_t boundary = doubling + step * doubling / 4;
      sizes.insert(sizes.end(), {boundary - 1, boundary, boundary + 1});
    }
  }
  return sizes;
}

// Blocks of every size, all alive at once, each filled to its last byte:
// no fill may reach into another block (the checking mode would report
// the overwritten end on the delete).
TEST(Heap, BlocksOfEverySizeAreAlignedAndApart) {
  const std::vector<size_t> sizes = SizesAcrossClasses();
  std::vector<void*> blocks(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    blocks[i] = ::operator new(sizes[i]);
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_TRUE(IsAligned(blocks[i], 16)) << sizes[i];
    Fill(blocks[i], sizes[i], static_cast<uint32_t>(i));
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_TRUE(HoldsPattern(blocks[i], sizes[i], static_cast<uint32_t>(i))) << sizes[i];
    ::operator delete(blocks[i], sizes[i]);
  }
  // Two requests of nothing are two blocks.
  void* first = ::operator new(0);
  void* second = ::operator new(0);
  EXPECT_NE(first, second);
  ::operator delete(first);
  ::operator delete(second);
}

struct alignas(64) TCacheLine {
  char bytes[64];
};

TEST(Heap, AlignedRequestsKeepTheirAlignment) {
  for (size_t alignment : {size_t{16}, size_t{32}, size_t{64}, size_t{256}, size_t{4096}, size_t{65536}}) {
    for (size_t size : {size_t{0}, size_t{8}, size_t{100}, size_t{5000}, 3 * kMegabyte}) {
      void* block = ::operator new(size, std::align_val_t{alignment});
      EXPECT_TRUE(IsAligned(block, alignment)) << alignment << " " << size;
      Fill(block, size, 3);
      EXPECT_TRUE(HoldsPattern(block, size, 3)) << alignment << " " << size;
      ::operator delete(block, size, std::align_val_t{alignment});
    }
  }
  auto lines = std::make_unique<TCacheLine[]>(3);
  EXPECT_TRUE(IsAligned(lines.get(), 64));
  void* nothrow = ::operator new[](100, std::align_val_t{4096}, std::nothrow);
  EXPECT_TRUE(IsAligned(nothrow, 4096));
  ::operator delete[](nothrow, std::align_val_t{4096}, std::nothrow);
}

// What happened on the way to a failed request, in order.
std::vector<std::string> exhaustion_steps;

void RecordRelease() noexcept {
  // Reserved by the test: a releaser allocates nothing.
  if (exhaustion_steps.size() < exhaustion_steps.capacity())
    exhaustion_steps.emplace_back("released");
}

TEST(Heap, ExhaustionReleasesCachesThenAsksTheNewHandlerThenFails) {
  // 64 TB: more than the address space a process gets.
  constexpr size_t kImpossible = size_t{64} << 40;
  exhaustion_steps.reserve(16);
  AddMemoryReleaser(&RecordRelease);

  EXPECT_THROW(requested_block = ::operator new(kImpossible), std::bad_alloc);
  EXPECT_THROW(requested_block = ::operator new[](kImpossible, std::align_val_t{64}), std::bad_alloc);
  EXPECT_EQ(::operator new(kImpossible, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](kImpossible, std::align_val_t{64}, std::nothrow), nullptr);
  EXPECT_EQ(exhaustion_steps, std::vector<std::string>(4, "released"));

  // A handler that can free nothing gives up by removing itself.
  exhaustion_steps.clear();
  std::set_new_handler([] {
    exhaustion_steps.emplace_back("handler");
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW(requested_block = ::operator new(kImpossible), std::bad_alloc);
  EXPECT_EQ(exhaustion_steps, (std::vector<std::string>{"released", "handler"}));
  EXPECT_EQ(std::get_new_handler(), nullptr);

  // A request that fits after all is served.
  auto block = std::make_unique<char[]>(kMegabyte);
  EXPECT_NE(block, nullptr);
}

// Many small blocks of one size, filled so that their pages are touched.
std::vector<char*> MakeBlocks(size_t count, size_t size) {
  std::vector<char*> blocks;
  blocks.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    blocks.push_back(new char[size]);
    std::memset(blocks.back(), 1, size);
  }
  return blocks;
}

void FreeBlocks(std::vector<char*>& blocks) {
  for (char* block : blocks)
    delete[] block;
  blocks.clear();
  blocks.shrink_to_fit();
}

// The blocks a test's cache holds until the heap asks its releaser for
// them, what happened on the way to the failed request, and the process's
// memory when the heap then asked the new handler (after the release and
// the request tried again).
std::vector<char*> cached_blocks;
std::vector<std::string> release_steps;
size_t private_bytes_at_handler = 0;

void FreeCachedBlocks() noexcept {
  if (cached_blocks.empty())
    return;
  FreeBlocks(cached_blocks);
  if (release_steps.size() < release_steps.capacity())
    release_steps.emplace_back("released");
}

void NoteCollect() noexcept {
  if (release_steps.size() < release_steps.capacity())
    release_steps.emplace_back("collected");
}

// A cache lets go of 40 MB on a failed request: the heap collects after
// asking the releasers, not before, so that those pages are given back to
// the system by the time the request is tried again.
TEST(Heap, TheReleasersAreAskedBeforeTheHeapCollects) {
  // 64 TB: more than the address space a process gets.
  constexpr size_t kImpossible = size_t{64} << 40;
  constexpr size_t kCount = 400'000;
  ReleaseIdleHeapMemory();
  const size_t start = PrivateBytes();
  cached_blocks = MakeBlocks(kCount, 100);
  ASSERT_GT(PrivateBytes(), start + kCount * 100);
  AddMemoryReleaser(&FreeCachedBlocks);
  release_steps.reserve(16);

  ObserveIdleHeapReleases(&NoteCollect);
  std::set_new_handler([] {
    private_bytes_at_handler = PrivateBytes();
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW(requested_block = ::operator new(kImpossible), std::bad_alloc);
  ObserveIdleHeapReleases(nullptr);

  EXPECT_EQ(release_steps, (std::vector<std::string>{"released", "collected"}));
  EXPECT_TRUE(cached_blocks.empty());
  EXPECT_GT(private_bytes_at_handler, 0U);
  EXPECT_LT(private_bytes_at_handler, start + 15 * kMegabyte);
}

// 400,000 blocks of 48 bytes freed, then as many of 100 bytes: the second
// take grows the process by little more than its own size, not by both.
TEST(Heap, MemoryFreedServesBlocksOfAnotherSize) {
  constexpr size_t kCount = 400'000;
  ReleaseIdleHeapMemory();
  const size_t start = PrivateBytes();
  std::vector<char*> small = MakeBlocks(kCount, 48);
  EXPECT_GT(PrivateBytes(), start + kCount * 48);
  FreeBlocks(small);
  std::vector<char*> larger = MakeBlocks(kCount, 100);
  EXPECT_LT(PrivateBytes() - start, kCount * 100 + 15 * kMegabyte);
  FreeBlocks(larger);
}

// What a large view leaves when it goes: half a million small blocks of
// several sizes and tables of megabytes. Made and freed again, the pages
// are left with the heap, most of them waiting for its delay.
void MakeAndFreeWhatALargeViewHolds(size_t start) {
  std::vector<std::vector<char*>> sizes;
  for (size_t size : {24, 40, 72, 130, 260})
    sizes.push_back(MakeBlocks(100'000, size));
  std::vector<std::unique_ptr<char[]>> tables;
  for (size_t size = kMegabyte / 2; size <= 16 * kMegabyte; size *= 2) {
    tables.push_back(std::make_unique<char[]>(size));
    std::memset(tables.back().get(), 1, size);
  }
  EXPECT_GT(PrivateBytes(), start + 80 * kMegabyte);
  for (std::vector<char*>& blocks : sizes)
    FreeBlocks(blocks);
  tables.clear();
}

// Asked to, the heap gives the pages back now, those that wait for its
// delay in segments the thread still holds among them; within the
// tolerance stay the pages it keeps for the next requests.
TEST(Heap, FreedMemoryGoesBackToTheSystem) {
  ReleaseIdleHeapMemory();
  const size_t start = PrivateBytes();
  MakeAndFreeWhatALargeViewHolds(start);
  ReleaseIdleHeapMemory();
  EXPECT_LT(PrivateBytes(), start + 25 * kMegabyte);
}

// As a large storage that goes asks: the release waits for the thread to
// take its messages after the delay, and then gives the pages back. Until
// the thread takes its messages, nothing is released.
TEST(Heap, AReleaseAskedForHappensOnceTheThreadTakesItsMessages) {
  ReleaseIdleHeapMemory();
  const size_t start = PrivateBytes();
  MakeAndFreeWhatALargeViewHolds(start);
  ReleaseIdleHeapMemorySoon();
  ReleaseIdleHeapMemorySoon();  // a second large free starts the delay again
  EXPECT_TRUE(IdleHeapReleasePending());
  Sleep(1500);
  EXPECT_TRUE(IdleHeapReleasePending()) << "released without the thread taking its messages";
  // The timer is the thread's: taking the messages fires it.
  for (int waits = 0; waits < 100 && IdleHeapReleasePending(); ++waits) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
  }
  EXPECT_FALSE(IdleHeapReleasePending());
  EXPECT_LT(PrivateBytes(), start + 25 * kMegabyte);
}

// A block as it passes between threads: who filled it and how big it is.
struct TPassedBlock {
  void* block;
  size_t size;
  uint32_t seed;
};

// Blocks one thread hands to the next.
class TBlockQueue {
 public:
  void Push(TPassedBlock block) {
    {
      std::lock_guard lock(mutex_);
      blocks_.push_back(block);
    }
    ready_.notify_one();
  }
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }
  // False once the queue is closed and empty.
  bool Pop(TPassedBlock& block) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !blocks_.empty(); });
    if (blocks_.empty())
      return false;
    block = blocks_.front();
    blocks_.pop_front();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<TPassedBlock> blocks_;
  bool closed_ = false;
};

// Each of eight threads allocates blocks of 1 byte to 8 MB, fills them with
// a pattern of its own, hands a third to the next thread, which checks and
// frees them, and frees the rest itself after a while: a block handed out
// twice would have its pattern overwritten by its second owner.
TEST(Heap, ThreadsFreeingEachOthersBlocksGetNoBlockTwice) {
  constexpr int kThreads = 8;
  constexpr int kBlocksPerThread = 12000;
  std::vector<TBlockQueue> queues(kThreads);
  std::vector<int> damaged(kThreads, 0);
  std::vector<int> received(kThreads, 0);
  std::vector<std::thread> receivers;
  for (int t = 0; t < kThreads; ++t) {
    receivers.emplace_back([&, t] {
      TPassedBlock passed{};
      while (queues[t].Pop(passed)) {
        if (!HoldsPattern(passed.block, passed.size, passed.seed))
          ++damaged[t];
        ++received[t];
        ::operator delete(passed.block, passed.size);
      }
    });
  }
  std::vector<int> damaged_kept(kThreads, 0);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t) {
    makers.emplace_back([&, t] {
      std::mt19937 random(static_cast<uint32_t>(t + 1));
      // Mostly objects and strings, every eighth a table, every 500th a
      // block of megabytes.
      std::uniform_int_distribution<size_t> small_size(1, 2100);
      std::uniform_int_distribution<size_t> table_size(2100, 100000);
      std::uniform_int_distribution<size_t> huge_size(kMegabyte, 8 * kMegabyte);
      std::vector<TPassedBlock> kept;
      for (int i = 0; i < kBlocksPerThread; ++i) {
        const size_t size = i % 500 == 0 ? huge_size(random) : i % 8 == 0 ? table_size(random) : small_size(random);
        const auto seed = static_cast<uint32_t>(t * kBlocksPerThread + i);
        TPassedBlock passed{::operator new(size), size, seed};
        Fill(passed.block, passed.size, seed);
        if (i % 3 == 0) {
          queues[(t + 1) % kThreads].Push(passed);
          continue;
        }
        kept.push_back(passed);
        if (kept.size() < 64)
          continue;
        for (const TPassedBlock& own : kept) {
          if (!HoldsPattern(own.block, own.size, own.seed))
            ++damaged_kept[t];
          ::operator delete(own.block);
        }
        kept.clear();
      }
      for (const TPassedBlock& own : kept)
        ::operator delete(own.block);
    });
  }
  for (std::thread& maker : makers)
    maker.join();
  for (TBlockQueue& queue : queues)
    queue.Close();
  for (std::thread& receiver : receivers)
    receiver.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(damaged[t], 0) << t;
    EXPECT_EQ(damaged_kept[t], 0) << t;
    EXPECT_EQ(received[t], (kBlocksPerThread + 2) / 3) << t;
  }
}

// The faults the checking mode reported while a test's handler was set.
std::vector<HeapFault> reported_faults;

class HeapChecks : public testing::Test {
 protected:
  void SetUp() override {
    if (!HeapChecksFrees())
      GTEST_SKIP() << "the optimised build does not check frees";
    reported_faults.clear();
    reported_faults.reserve(16);
    previous_ = SetHeapFaultHandler([](HeapFault fault) {
      if (reported_faults.size() < reported_faults.capacity())
        reported_faults.push_back(fault);
    });
  }
  void TearDown() override {
    if (HeapChecksFrees())
      SetHeapFaultHandler(previous_);
  }

 private:
  HeapFaultHandler previous_ = nullptr;
};

// Freed through a pointer the compiler cannot follow, so that it neither
// warns of the fault on purpose nor leaves the second delete out.
void DeleteThrough(void* volatile* block) { ::operator delete(*block); }

TEST_F(HeapChecks, ADoubleDeleteIsReportedAndTheBlockHandedOutOnce) {
  // A size no aligned request of these tests shares pages with: in pages
  // that hold aligned blocks the heap checks a block's end before asking
  // whether it was freed, and reports a block freed twice as overwritten.
  constexpr size_t kSize = 7000;
  void* volatile block = ::operator new(kSize);
  void* const address = block;
  DeleteThrough(&block);
  DeleteThrough(&block);
  EXPECT_EQ(reported_faults, std::vector<HeapFault>{HeapFault::kFreedTwice});

  // The block is on the free list once: of many blocks of its size, it is
  // at most one, and every block is distinct.
  std::vector<void*> blocks;
  for (int i = 0; i < 10000; ++i)
    blocks.push_back(::operator new(kSize));
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  EXPECT_LE(std::count(blocks.begin(), blocks.end(), address), 1);
  for (void* each : blocks)
    ::operator delete(each);
}

// A freed block no longer holds what it held, so that a use after the free
// reads bytes that show it instead of the old values.
TEST_F(HeapChecks, AFreedBlockIsFilled) {
  constexpr size_t kSize = 64;
  auto* volatile block = static_cast<uint8_t*>(::operator new(kSize));
  std::memset(block, 0xAB, kSize);
  ::operator delete(block);
  // The first word links the free block to the next one.
  int kept = 0;
  for (size_t i = sizeof(void*); i < kSize; ++i)
    kept += block[i] == 0xAB ? 1 : 0;
  EXPECT_EQ(kept, 0);
  EXPECT_TRUE(reported_faults.empty());
}

// Without a handler of its own, the program ends at a double delete with
// the heap's report.
TEST(HeapChecksDeathTest, ADoubleDeleteEndsTheProgram) {
  if (!HeapChecksFrees())
    GTEST_SKIP() << "the optimised build does not check frees";
  EXPECT_DEATH(
      {
        void* volatile block = ::operator new(40);
        DeleteThrough(&block);
        DeleteThrough(&block);
      },
      "double free detected");
}

// A block written past its end ends the program when it is freed, with
// the heap's report: the heap cannot go on with such a block.
TEST(HeapChecksDeathTest, AWriteBehindTheEndOfABlockEndsTheProgramOnItsFree) {
  if (!HeapChecksFrees())
    GTEST_SKIP() << "the optimised build does not check frees";
  const size_t size = 24 + static_cast<size_t>(reported_faults.size());
  EXPECT_DEATH(
      {
        auto* volatile block = static_cast<char*>(::operator new(size));
        block[size] = 'x';
        ::operator delete(block);
      },
      "buffer overflow in heap block");
}

}  // namespace heap_win_test

#endif  // _WIN32
