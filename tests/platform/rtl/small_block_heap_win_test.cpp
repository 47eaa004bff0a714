// The Windows build's operator new and delete (small_block_heap_win.cpp):
// that this program uses them at all, that blocks of every size class are
// aligned, whole and apart from each other, that freed blocks come back,
// and that threads allocating and freeing each other's blocks get no block
// twice. Windows only: the native build keeps the system's allocator.
#ifdef _WIN32

#include "platform/rtl/small_block_heap.h"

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

namespace small_block_heap_win_test {

bool IsAligned(const void* block, size_t alignment) { return reinterpret_cast<uintptr_t>(block) % alignment == 0; }

// Every byte of the block holds this seed's pattern.
void Fill(void* block, size_t size, uint32_t seed) {
  auto* bytes = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(seed * 31 + i);
}

bool HoldsPattern(const void* block, size_t size, uint32_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<uint8_t>(seed * 31 + i))
      return false;
  }
  return true;
}

TEST(SmallBlockHeap, ServesWhatThisProgramAllocates) {
  auto number = std::make_unique<int>(7);
  std::vector<int> numbers(100);
  auto text = std::make_unique<std::string>(40, 'x');
  EXPECT_TRUE(SmallBlockHeapHolds(number.get()));
  EXPECT_TRUE(SmallBlockHeapHolds(numbers.data()));
  EXPECT_TRUE(SmallBlockHeapHolds(text->data()));
  int on_stack = 0;
  EXPECT_FALSE(SmallBlockHeapHolds(&on_stack));
  EXPECT_FALSE(SmallBlockHeapHolds(nullptr));
}

// The sizes around every class boundary: each size up to 4 KB, then the
// classes' four steps per doubling up to past the largest pooled block.
std::vector<size_t> SizesAcrossClasses() {
  std::vector<size_t> sizes;
  for (size_t size = 0; size <= 4096; ++size)
    sizes.push_back(size);
  for (size_t doubling = size_t{1} << 12; doubling <= kLargestPooledBlock; doubling *= 2) {
    for (size_t step = 1; step <= 4; ++step) {
      const size_t boundary = doubling + step * doubling / 4;
      sizes.insert(sizes.end(), {boundary - 1, boundary, boundary + 1});
    }
  }
  return sizes;
}

// Blocks of every size, all alive at once, each filled to its last byte:
// no fill may reach into another block.
TEST(SmallBlockHeap, BlocksOfEverySizeAreAlignedAndApart) {
  const std::vector<size_t> sizes = SizesAcrossClasses();
  std::vector<void*> blocks(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    blocks[i] = ::operator new(sizes[i]);
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_TRUE(IsAligned(blocks[i], 16)) << sizes[i];
    EXPECT_EQ(SmallBlockHeapHolds(blocks[i]), sizes[i] <= kLargestPooledBlock) << sizes[i];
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

TEST(SmallBlockHeap, FreedBlocksAreHandedOutAgain) {
  for (size_t size : {size_t{1}, size_t{24}, size_t{256}, size_t{257}, size_t{1500}, size_t{2048}, size_t{70000},
                      size_t{1} << 20, kLargestPooledBlock}) {
    std::set<void*> freed;
    // Reserved first: the list's own growth must not take blocks of the
    // size tested.
    const int block_count = size < 100000 ? 500 : 20;
    std::vector<char*> blocks;
    blocks.reserve(block_count);
    for (int i = 0; i < block_count; ++i)
      blocks.push_back(new char[size]);
    for (char* block : blocks) {
      freed.insert(block);
      delete[] block;
    }
    std::set<void*> again;
    for (int i = 0; i < block_count; ++i)
      again.insert(new char[size]);
    EXPECT_EQ(again, freed) << size;
    for (void* block : again)
      delete[] static_cast<char*>(block);
  }
}

// A large block freed comes back for the next request of about its size,
// filled as it was left (it was never given back to the system); a request
// that would leave much of it unused gets a block of its own; of five
// freed, the four newest are kept.
TEST(SmallBlockHeap, LargeBlocksFreedServeTheNextRequestOfTheirSize) {
  // A size no other test frees, so that blocks kept from them cannot serve.
  const size_t size = (size_t{11} << 20) + 3 * 4096;
  char* first = new char[size];
  std::memset(first, 0x5A, size);
  delete[] first;
  char* again = new char[size - 4096];
  EXPECT_EQ(again, first);
  EXPECT_EQ(again[size - 4097], 0x5A);
  delete[] again;

  char* smaller = new char[size / 2 + 4096];
  EXPECT_NE(smaller, first);
  char* same = new char[size];
  EXPECT_EQ(same, first);
  delete[] smaller;
  delete[] same;

  // Five blocks freed, four kept: the oldest gave way, every other one
  // comes back.
  std::vector<char*> blocks;
  for (int i = 0; i < 5; ++i)
    blocks.push_back(new char[size + static_cast<size_t>(i) * 4096]);
  for (char* block : blocks)
    delete[] block;
  std::set<char*> kept;
  for (int i = 0; i < 4; ++i)
    kept.insert(new char[size]);
  EXPECT_EQ(kept, std::set<char*>(blocks.begin() + 1, blocks.end()));
  for (char* block : kept)
    delete[] block;
}

struct alignas(64) TCacheLine {
  char bytes[64];
};

TEST(SmallBlockHeap, AlignedRequestsKeepTheirAlignment) {
  for (size_t alignment : {size_t{32}, size_t{64}, size_t{256}, size_t{4096}}) {
    for (size_t size : {size_t{0}, size_t{8}, size_t{100}, size_t{5000}}) {
      void* block = ::operator new(size, std::align_val_t{alignment});
      EXPECT_TRUE(IsAligned(block, alignment)) << alignment << " " << size;
      Fill(block, size, 3);
      ::operator delete(block, size, std::align_val_t{alignment});
    }
  }
  // An alignment every block has anyway is served as any request.
  void* ordinary = ::operator new(40, std::align_val_t{16});
  EXPECT_TRUE(SmallBlockHeapHolds(ordinary));
  ::operator delete(ordinary, std::align_val_t{16});

  auto lines = std::make_unique<TCacheLine[]>(3);
  EXPECT_TRUE(IsAligned(lines.get(), 64));
  void* nothrow = ::operator new[](100, std::align_val_t{128}, std::nothrow);
  EXPECT_TRUE(IsAligned(nothrow, 128));
  ::operator delete[](nothrow, std::align_val_t{128}, std::nothrow);
}

int new_handler_calls = 0;

TEST(SmallBlockHeap, ExhaustionAsksTheNewHandlerThenFails) {
  constexpr size_t kImpossible = size_t{1} << 62;
  EXPECT_THROW(static_cast<void>(::operator new(kImpossible)), std::bad_alloc);
  EXPECT_THROW(static_cast<void>(::operator new[](kImpossible, std::align_val_t{64})), std::bad_alloc);
  EXPECT_EQ(::operator new(kImpossible, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](kImpossible, std::align_val_t{64}, std::nothrow), nullptr);

  // A handler that can free nothing gives up by removing itself.
  new_handler_calls = 0;
  std::set_new_handler([] {
    ++new_handler_calls;
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW(static_cast<void>(::operator new(kImpossible)), std::bad_alloc);
  EXPECT_EQ(new_handler_calls, 1);
  EXPECT_EQ(std::get_new_handler(), nullptr);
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

// Each thread allocates blocks of sizes across every class, fills them with
// a pattern of its own, frees some itself after a while and hands the rest
// to the next thread, which checks and frees them: a block handed out twice
// would have its pattern overwritten by its second owner.
TEST(SmallBlockHeap, ThreadsFreeingEachOthersBlocksGetNoBlockTwice) {
  constexpr int kThreads = 8;
  constexpr int kBlocksPerThread = 20000;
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
      // Mostly objects and strings, every eighth a table.
      std::uniform_int_distribution<size_t> small_size(0, 2100);
      std::uniform_int_distribution<size_t> table_size(2100, 100000);
      std::vector<TPassedBlock> kept;
      for (int i = 0; i < kBlocksPerThread; ++i) {
        const size_t size = i % 8 == 0 ? table_size(random) : small_size(random);
        const auto seed = static_cast<uint32_t>(t * kBlocksPerThread + i);
        TPassedBlock passed{::operator new(size), size, seed};
        Fill(passed.block, size, seed);
        if (i % 2 == 0) {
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
    EXPECT_EQ(received[t], kBlocksPerThread / 2) << t;
  }
}

}  // namespace small_block_heap_win_test

#endif  // _WIN32
