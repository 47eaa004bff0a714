// The paged row slots behave as one slot per row in a list of all rows:
// the same objects found, made and freed (in the same order) for every
// sequence of resets, growth and reads, at counts about the page size.
#include "grid/framework/grid_row_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the paged slots in step with a plain vector of owning pointers, through a reset, scattered
// fills, a growth and a second reset, and compares the two after each stage. Each object writes
// its row into a list when it is destroyed, so the order of freeing can be compared as well as the
// contents. A second test fills a slot while a visit is under way.
constexpr int32_t kPage = TlxGridRowSlots<int>::kPageSize;

struct TRowObject {
  TRowObject(int32_t row, std::vector<int32_t>& freed) : Row(row), freed_(freed) {}
  ~TRowObject() { freed_.push_back(Row); }
  int32_t Row;

 private:
  std::vector<int32_t>& freed_;
};

// The list of all rows the slots replace, as the reference.
class TDenseSlots {
 public:
  int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
  void Reset(int32_t count) {
    // Clearing first frees the old objects even when the count stays the same. Grow then starts
    // from zero, so a count of -3 leaves the list empty.
    slots_.clear();
    Grow(count);
  }
  void Grow(int32_t count) {
    // A smaller count must change nothing, since a resize downwards would free the objects in the
    // rows cut off.
    if (count > Count())
      slots_.resize(static_cast<size_t>(count));
  }
  std::unique_ptr<TRowObject>& Slot(int32_t index) { return slots_[static_cast<size_t>(index)]; }
  TRowObject* Existing(int32_t index) const { return slots_[static_cast<size_t>(index)].get(); }
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> rows;
    for (const std::unique_ptr<TRowObject>& slot : slots_)
      if (slot != nullptr)
        rows.push_back(slot->Row);
    return rows;
  }

 private:
  std::vector<std::unique_ptr<TRowObject>> slots_;
};

std::vector<int32_t> RowsOf(const TlxGridRowSlots<TRowObject>& slots) {
  std::vector<int32_t> rows;
  // The rows are kept in visiting order, unsorted, so comparing them with the dense list also
  // checks that the visit ascends.
  slots.ForEachExisting([&rows](TRowObject& object) { rows.push_back(object.Row); });
  return rows;
}

TEST(GridRowSlots, BehaveAsOneSlotPerRowForEveryShape) {
  const int32_t counts[] = {0, 1, kPage - 1, kPage, kPage + 1, 3 * kPage + 5, -3};
  // The fixed seed makes a failing shape repeat on the next run.
  std::mt19937 random(7);
  for (const int32_t first_count : counts) {
    for (const int32_t second_count : counts) {
      const std::string shape = std::to_string(first_count) + " then " + std::to_string(second_count);
      // Both lists are declared outside the inner block because the objects still write to them
      // while the containers are destroyed.
      std::vector<int32_t> freed_paged;
      std::vector<int32_t> freed_dense;
      {
        TlxGridRowSlots<TRowObject> paged;
        TDenseSlots dense;
        paged.Reset(first_count);
        dense.Reset(first_count);
        // Reads here and there, the rows at the page edges among them.
        for (int round = 0; round < 2; ++round) {
          const int32_t count = paged.Count();
          ASSERT_EQ(count, dense.Count()) << shape;
          std::vector<int32_t> rows = {0, kPage - 1, kPage, count - 1};
          for (int i = 0; i < 20; ++i)
            rows.push_back(count > 0 ? static_cast<int32_t>(random() % static_cast<uint32_t>(count)) : 0);
          for (const int32_t row : rows) {
            // With a count of 0 the candidates 0 and -1 are both dropped here, so no slot is
            // touched.
            if (row < 0 || row >= count)
              continue;
            ASSERT_EQ(paged.Existing(row) != nullptr, dense.Existing(row) != nullptr) << shape << " row " << row;
            // A row drawn twice keeps its first object, so these fills free nothing.
            if (paged.Existing(row) == nullptr) {
              paged.Slot(row) = std::make_unique<TRowObject>(row, freed_paged);
              dense.Slot(row) = std::make_unique<TRowObject>(row, freed_dense);
            }
            ASSERT_EQ(paged.Existing(row)->Row, row) << shape;
          }
          ASSERT_EQ(RowsOf(paged), dense.Rows()) << shape;
          // A view cache grows to a row past its count; a refresh resets.
          if (round == 0) {
            paged.Grow(second_count);
            dense.Grow(second_count);
          }
        }
        paged.Reset(second_count);
        dense.Reset(second_count);
        ASSERT_EQ(paged.Count(), dense.Count()) << shape;
        ASSERT_EQ(freed_paged, freed_dense) << shape;
        // One object in the last row gives the destructors something to free, which the check
        // after the block compares.
        if (paged.Count() > 0) {
          paged.Slot(paged.Count() - 1) = std::make_unique<TRowObject>(paged.Count() - 1, freed_paged);
          dense.Slot(dense.Count() - 1) = std::make_unique<TRowObject>(dense.Count() - 1, freed_dense);
        }
      }
      EXPECT_EQ(freed_paged, freed_dense) << shape;
    }
  }
}

TEST(GridRowSlots, AVisitThatFillsALaterRowVisitsItToo) {
  std::vector<int32_t> freed;
  TlxGridRowSlots<TRowObject> slots;
  slots.Reset(5 * kPage);
  slots.Slot(3) = std::make_unique<TRowObject>(3, freed);
  std::vector<int32_t> visited;
  slots.ForEachExisting([&](TRowObject& object) {
    visited.push_back(object.Row);
    // Without this test the visit to the later row would replace, and so free, the very object
    // being visited.
    if (object.Row == 3)
      slots.Slot(4 * kPage + 2) = std::make_unique<TRowObject>(4 * kPage + 2, freed);
  });
  EXPECT_EQ(visited, (std::vector<int32_t>{3, 4 * kPage + 2}));
}

}  // namespace
