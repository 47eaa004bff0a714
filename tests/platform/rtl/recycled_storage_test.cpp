#include "platform/rtl/recycled_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace recycled_storage_test {

class TShape : public TRecycledAllocation {
 public:
  virtual ~TShape() = default;
  int32_t Id = 0;
};

// Larger than its base: a freed derived object must go back to the list of
// its own size, not the base's.
class TBigShape : public TShape {
 public:
  char Payload[200] = {};
};

TEST(RecycledStorage, FreedBlockServesTheNextObjectOfItsSize) {
  auto* first = new TShape;
  void* address = first;
  const std::size_t cached = lxRecycledCachedCount(sizeof(TShape));
  delete first;
  EXPECT_EQ(lxRecycledCachedCount(sizeof(TShape)), cached + 1);
  auto second = std::make_unique<TShape>();
  EXPECT_EQ(static_cast<void*>(second.get()), address);
  EXPECT_EQ(lxRecycledCachedCount(sizeof(TShape)), cached);
}

TEST(RecycledStorage, DerivedObjectDeletedThroughBaseReturnsToItsOwnSize) {
  const std::size_t small_cached = lxRecycledCachedCount(sizeof(TShape));
  const std::size_t big_cached = lxRecycledCachedCount(sizeof(TBigShape));
  std::unique_ptr<TShape> big = std::make_unique<TBigShape>();
  big->Id = 7;
  big.reset();
  EXPECT_EQ(lxRecycledCachedCount(sizeof(TBigShape)), big_cached + 1);
  EXPECT_EQ(lxRecycledCachedCount(sizeof(TShape)), small_cached);
  // The recycled block is big enough for the derived object: writing all
  // of it stays inside the block (the sanitizer build would report it).
  auto again = std::make_unique<TBigShape>();
  std::fill(std::begin(again->Payload), std::end(again->Payload), 'x');
  EXPECT_EQ(again->Payload[199], 'x');
}

TEST(RecycledStorage, SizesOfOneGranuleShareBlocksAndLargeBlocksBypassTheLists) {
  void* block = lxRecycledAllocate(17);
  lxRecycledRelease(block, 17);
  // 17 and 32 bytes round to the same 32-byte class.
  void* reused = lxRecycledAllocate(32);
  EXPECT_EQ(reused, block);
  std::fill_n(static_cast<char*>(reused), 32, 0);
  lxRecycledRelease(reused, 32);

  void* large = lxRecycledAllocate(kRecycledMaxSize + 1);
  lxRecycledRelease(large, kRecycledMaxSize + 1);
  EXPECT_EQ(lxRecycledCachedCount(kRecycledMaxSize + 1), 0u);
  lxRecycledRelease(nullptr, 64);
}

TEST(RecycledStorage, ListsAreCappedSoAPeakDoesNotStayForever) {
  constexpr std::size_t kSize = 3000;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kRecycledMaxBlocksPerSize + 10; ++i)
    blocks.push_back(lxRecycledAllocate(kSize));
  for (void* block : blocks)
    lxRecycledRelease(block, kSize);
  EXPECT_EQ(lxRecycledCachedCount(kSize), kRecycledMaxBlocksPerSize);
  blocks.clear();
  for (std::size_t i = 0; i < kRecycledMaxBlocksPerSize; ++i)
    blocks.push_back(lxRecycledAllocate(kSize));
  EXPECT_EQ(lxRecycledCachedCount(kSize), 0u);
  for (void* block : blocks)
    lxRecycledRelease(block, kSize);
}

// A burst of small objects (a grid's changes) goes back to the lists
// beyond the large blocks' count, up to the same bytes.
TEST(RecycledStorage, ListsOfSmallBlocksHoldAsManyBytesAsListsOfLargeOnes) {
  struct TCase {
    std::size_t size;
    std::size_t kept;
  };
  for (const TCase& c : {TCase{32, 131072}, TCase{64, 65536}, TCase{1024, 4096}}) {
    SCOPED_TRACE(c.size);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < c.kept + 10; ++i)
      blocks.push_back(lxRecycledAllocate(c.size));
    for (void* block : blocks)
      lxRecycledRelease(block, c.size);
    EXPECT_EQ(lxRecycledCachedCount(c.size), c.kept);
    for (std::size_t i = 0; i < c.kept; ++i)
      blocks[i] = lxRecycledAllocate(c.size);
    EXPECT_EQ(lxRecycledCachedCount(c.size), 0u);
    for (std::size_t i = 0; i < c.kept; ++i)
      lxRecycledRelease(blocks[i], c.size);
  }
}

TEST(RecycledStorage, EachThreadKeepsItsOwnLists) {
  auto* shape = new TShape;
  delete shape;
  const std::size_t here = lxRecycledCachedCount(sizeof(TShape));
  ASSERT_GE(here, 1u);
  std::size_t there = 1;
  std::thread other([&there] { there = lxRecycledCachedCount(sizeof(TShape)); });
  other.join();
  EXPECT_EQ(there, 0u);
}

}  // namespace recycled_storage_test
