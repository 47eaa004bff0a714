#include "data/storage/storage_pool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace storage_pool_test {

constexpr size_t kRecordSize = 53;

TEST(StoragePoolTest, BlocksKeepTheirBytesApart) {
  TlxStoragePool pool;
  std::vector<uint8_t*> blocks;
  for (size_t size : {1, 15, 16, 17, 53, 200, 1024}) {
    auto* block = static_cast<uint8_t*>(pool.Allocate(size, TlxBlockUse::kRecord));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % TlxStoragePool::kGranule, 0U) << size;
    std::memset(block, static_cast<int>(blocks.size() + 1), size);
    blocks.push_back(block);
  }
  size_t index = 0;
  for (size_t size : {1, 15, 16, 17, 53, 200, 1024}) {
    for (size_t at = 0; at < size; ++at)
      ASSERT_EQ(blocks[index][at], index + 1) << "block of " << size << " at " << at;
    pool.Free(blocks[index], size);
    ++index;
  }
}

// Deleting records and adding as many again takes no new memory.
TEST(StoragePoolTest, FreedBlocksAreTakenAgain) {
  TlxStoragePool pool;
  std::vector<void*> blocks;
  for (int i = 0; i < 10000; ++i)
    blocks.push_back(pool.Allocate(kRecordSize, TlxBlockUse::kRecord));
  const size_t filled = pool.ChunkBytes();
  for (void* block : blocks)
    pool.Free(block, kRecordSize);
  for (void*& block : blocks)
    block = pool.AllocateZeroed(kRecordSize, TlxBlockUse::kRecord);
  EXPECT_EQ(pool.ChunkBytes(), filled);
  for (void* block : blocks)
    ASSERT_EQ(std::memcmp(block, std::vector<uint8_t>(kRecordSize).data(), kRecordSize), 0)
        << "a block taken again is zero-filled";
  for (void* block : blocks)
    pool.Free(block, kRecordSize);
}

TEST(StoragePoolTest, BlocksOfOtherSizesDoNotShareAFreeList) {
  TlxStoragePool pool;
  void* small = pool.Allocate(16, TlxBlockUse::kRecord);
  pool.Free(small, 16);
  void* larger = pool.Allocate(32, TlxBlockUse::kRecord);
  EXPECT_NE(larger, small);
  EXPECT_EQ(pool.Allocate(16, TlxBlockUse::kRecord), small);
}

// Records filled one after the other lie one after the other, whatever
// texts are written between them.
TEST(StoragePoolTest, RecordsAndTextsAreCutFromChunksOfTheirOwn) {
  TlxStoragePool pool;
  auto* first = static_cast<std::byte*>(pool.Allocate(kRecordSize, TlxBlockUse::kRecord));
  auto* text = static_cast<std::byte*>(pool.Allocate(24, TlxBlockUse::kText));
  auto* second = static_cast<std::byte*>(pool.Allocate(kRecordSize, TlxBlockUse::kRecord));
  auto* next_text = static_cast<std::byte*>(pool.Allocate(40, TlxBlockUse::kText));
  EXPECT_EQ(second, first + TlxStoragePool::BlockSize(kRecordSize));
  EXPECT_EQ(next_text, text + 24);
}

TEST(StoragePoolTest, BlocksAboveTheLargestClassComeFromTheHeap) {
  TlxStoragePool pool;
  const size_t before = pool.ChunkBytes();
  void* large = pool.AllocateZeroed(TlxStoragePool::kLargestClass + 1, TlxBlockUse::kRecord);
  EXPECT_EQ(static_cast<uint8_t*>(large)[TlxStoragePool::kLargestClass], 0);
  EXPECT_EQ(pool.ChunkBytes(), before);
  pool.Free(large, TlxStoragePool::kLargestClass + 1);
  pool.Free(nullptr, 10);
}

// The end of a chunk too small for the next block is not lost: it serves a
// block that fits later.
TEST(StoragePoolTest, TheRestOfAChunkServesALaterBlock) {
  TlxStoragePool pool;
  const size_t largest = TlxStoragePool::kLargestClass;
  // A small block first, so that the largest blocks cannot fill the chunk.
  auto* first = static_cast<std::byte*>(pool.Allocate(TlxStoragePool::kGranule, TlxBlockUse::kRecord));
  const size_t first_chunk = pool.ChunkBytes();
  size_t used = TlxStoragePool::kGranule;
  while (first_chunk - used >= largest) {
    pool.Allocate(largest, TlxBlockUse::kRecord);
    used += largest;
  }
  const size_t rest = first_chunk - used;
  pool.Allocate(largest, TlxBlockUse::kRecord);
  ASSERT_GT(pool.ChunkBytes(), first_chunk) << "a second chunk";
  EXPECT_EQ(pool.Allocate(rest, TlxBlockUse::kRecord), first + used);
}

TEST(StoragePoolTest, TheScopeNamesThePoolForCellsAndRestoresTheOuterOne) {
  TlxStoragePool outer;
  TlxStoragePool inner;
  EXPECT_EQ(TlxCellPoolScope::Current(), nullptr);
  {
    TlxCellPoolScope outer_scope(&outer);
    {
      TlxCellPoolScope inner_scope(&inner);
      EXPECT_EQ(TlxCellPoolScope::Current(), &inner);
    }
    EXPECT_EQ(TlxCellPoolScope::Current(), &outer);
  }
  EXPECT_EQ(TlxCellPoolScope::Current(), nullptr);
}

// Each thread names its own pool: a storage filled on another thread
// neither sees nor changes the pool named on this one.
TEST(StoragePoolTest, TheScopeNamesThePoolForItsOwnThreadOnly) {
  TlxStoragePool here;
  TlxStoragePool there;
  TlxCellPoolScope here_scope(&here);
  TlxStoragePool* seen_there_first = &here;
  TlxStoragePool* seen_there_inside = nullptr;
  TlxStoragePool* seen_there_after = &here;
  std::thread other([&] {
    seen_there_first = TlxCellPoolScope::Current();
    {
      TlxCellPoolScope there_scope(&there);
      seen_there_inside = TlxCellPoolScope::Current();
    }
    seen_there_after = TlxCellPoolScope::Current();
  });
  other.join();
  EXPECT_EQ(seen_there_first, nullptr);
  EXPECT_EQ(seen_there_inside, &there);
  EXPECT_EQ(seen_there_after, nullptr);
  EXPECT_EQ(TlxCellPoolScope::Current(), &here);
}

// Fills the pool with blocks until it holds `bytes` in chunks; returns the
// blocks, the last one made first.
std::vector<const void*> FillPool(TlxStoragePool& pool, size_t bytes) {
  std::vector<const void*> blocks;
  while (pool.ChunkBytes() < bytes)
    blocks.push_back(pool.Allocate(TlxStoragePool::kLargestClass, TlxBlockUse::kRecord));
  std::reverse(blocks.begin(), blocks.end());
  return blocks;
}

constexpr size_t kLargestChunk = size_t{2} << 20;

// A view made anew over the same data (which stays) takes the memory of
// the one before instead of fresh pages.
TEST(StoragePoolTest, TheLargestChunksOfAPoolThatWentServeTheNextPool) {
  constexpr size_t kFilled = size_t{6} << 20;
  TlxStoragePool data;
  FillPool(data, kFilled);
  const void* last_of_first = nullptr;
  {
    TlxStoragePool first;
    last_of_first = FillPool(first, kFilled).front();
  }
  EXPECT_GT(TlxStoragePool::KeptChunkBytes(), 0U);
  TlxStoragePool second;
  const std::vector<const void*> blocks = FillPool(second, kFilled);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), last_of_first), 1);
}

// Kept is no more than the largest pool alive holds in chunks of the
// largest size (what one more open of its like takes), and nothing once
// the last such pool has gone.
TEST(StoragePoolTest, PoolsThatGoKeepWhatTheLargestPoolAliveHolds) {
  auto small = std::make_unique<TlxStoragePool>();
  FillPool(*small, size_t{5} << 20);
  const size_t small_largest_chunks = small->ChunkBytes() / kLargestChunk;
  auto large = std::make_unique<TlxStoragePool>();
  FillPool(*large, size_t{20} << 20);
  auto larger = std::make_unique<TlxStoragePool>();
  FillPool(*larger, size_t{30} << 20);

  larger.reset();
  EXPECT_LE(TlxStoragePool::KeptChunkBytes(), large->ChunkBytes());
  EXPECT_GE(TlxStoragePool::KeptChunkBytes(), large->ChunkBytes() - kLargestChunk * 4);
  large.reset();
  EXPECT_LE(TlxStoragePool::KeptChunkBytes(), small_largest_chunks * kLargestChunk);
  small.reset();
  EXPECT_EQ(TlxStoragePool::KeptChunkBytes(), 0U);

  // A pool of small chunks only keeps nothing either.
  {
    TlxStoragePool lookup;
    FillPool(lookup, size_t{64} << 10);
  }
  EXPECT_EQ(TlxStoragePool::KeptChunkBytes(), 0U);
}

// The heap asks the pools for their kept chunks before it fails a request:
// they are freed then, but passed by while the list of them is in use, and
// a request failing on the thread that holds that list's lock does not
// wait for the lock.
bool released_while_locked = true;

// A pool alive beside one that went and left chunks kept for the next.
std::unique_ptr<TlxStoragePool> PoolBesideKeptChunks() {
  auto alive = std::make_unique<TlxStoragePool>();
  FillPool(*alive, size_t{6} << 20);
  TlxStoragePool went;
  FillPool(went, size_t{6} << 20);
  return alive;
}

TEST(StoragePoolTest, KeptChunksAreFreedWhenAskedButPassedByWhileInUse) {
  const std::unique_ptr<TlxStoragePool> alive = PoolBesideKeptChunks();
  ASSERT_GT(TlxStoragePool::KeptChunkBytes(), 0U);

  TlxStoragePool::WhileKeptChunksLocked([] { released_while_locked = TlxStoragePool::ReleaseKeptChunks(); });
  EXPECT_FALSE(released_while_locked);
  EXPECT_GT(TlxStoragePool::KeptChunkBytes(), 0U);

  EXPECT_TRUE(TlxStoragePool::ReleaseKeptChunks());
  EXPECT_EQ(TlxStoragePool::KeptChunkBytes(), 0U);
}

#ifdef _WIN32
bool request_failed_while_locked = false;
// Where a request that must fail keeps its block: the optimiser drops an
// allocation whose block nobody reads, and the request with it.
void* volatile requested_block = nullptr;

TEST(StoragePoolTest, ARequestFailingUnderTheKeptChunksLockDoesNotWaitForIt) {
  const std::unique_ptr<TlxStoragePool> alive = PoolBesideKeptChunks();
  ASSERT_GT(TlxStoragePool::KeptChunkBytes(), 0U);

  // More than the address space a process gets: the heap asks every
  // releaser, the pools' among them, and fails.
  TlxStoragePool::WhileKeptChunksLocked([] {
    try {
      requested_block = ::operator new(size_t{64} << 40);
    } catch (const std::bad_alloc&) {
      request_failed_while_locked = true;
    }
  });
  EXPECT_TRUE(request_failed_while_locked);
  EXPECT_GT(TlxStoragePool::KeptChunkBytes(), 0U) << "freed under its own lock";

  // Outside the lock the same failure lets them go.
  EXPECT_THROW(requested_block = ::operator new(size_t{64} << 40), std::bad_alloc);
  EXPECT_EQ(TlxStoragePool::KeptChunkBytes(), 0U);
}
#endif

}  // namespace storage_pool_test
