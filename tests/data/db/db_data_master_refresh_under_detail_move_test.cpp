// An order line's AfterScroll that refreshes the customers, run while the
// lines' view moves the cursor through them: the user's Down, and the
// locate of each selected line that a delete of the selection makes. The
// customers' reload frees the view of the expanded customer's lines, with
// its records, and made them anew; done inside the move, it freed the
// view under the move's own feet. The reload waits for the move's end,
// the move ends whole, and the customers list the lines the dataset holds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/rtl/thread.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"

namespace db_data_master_refresh_under_detail_move_test {

using db_handler_fault_sweep::THandlerHooks;
using db_handler_fault_sweep::TSweepWorld;

// Refreshes the customers at the order lines' first AfterScroll once armed.
class TRefreshAtLineScroll : public THandlerHooks {
 public:
  void Enter(std::string_view handler) override {
    if (!armed || handler != "Positionen.AfterScroll")
      return;
    armed = false;
    ++refreshes;
    world->customer_data->Refresh();
  }

  TSweepWorld* world = nullptr;
  bool armed = false;
  int refreshes = 0;
};

// The ids of the order lines the dataset holds.
std::set<int32_t> LineIds(TSweepWorld& world) {
  std::set<int32_t> ids;
  world.line_data->DisableControls();
  world.line_data->First();
  while (!world.line_data->Eof()) {
    ids.insert(world.line_id->AsInteger());
    world.line_data->Next();
  }
  world.line_data->EnableControls();
  return ids;
}

// The ids a controller of the lines lists.
std::set<int32_t> ListedIds(TlxCustomDataController& lines) {
  std::set<int32_t> ids;
  for (int32_t record = 0; record < lines.GetRecordCount(); ++record)
    ids.insert(lines.GetValue(record, 0).AsInteger());
  return ids;
}

void LetTheLoopIdle() {
  for (int round = 0; round < 10 && CheckSynchronize(); ++round)
    continue;
}

struct TMoveThroughLines {
  const char* what;
  // Acts on the view of customer 2's lines (3, 4 and 5), the first focused.
  std::function<void(TlxCustomDataController& lines)> act;
  std::set<int32_t> lines_left;
};

const TMoveThroughLines kMoves[] = {
    {"the user's Down", [](TlxCustomDataController& lines) { lines.ChangeFocusedRecordIndex(1); }, {1, 2, 3, 4, 5, 6}},
    {"a delete of the first two lines selected",
     [](TlxCustomDataController& lines) {
       lines.SetMultiSelect(true);
       lines.ChangeRowSelection(0, true);
       lines.ChangeRowSelection(1, true);
       lines.DeleteSelection();
     },
     {1, 2, 5, 6}},
};

TEST(DBDataMasterRefreshUnderDetailMoveTest, AMoveOfTheLinesWhoseAfterScrollRefreshesTheCustomersEndsWhole) {
  for (const TMoveThroughLines& move : kMoves) {
    SCOPED_TRACE(move.what);
    TRefreshAtLineScroll hooks;
    TSweepWorld world(hooks, false);
    hooks.world = &world;
    world.Open();
    world.Expand(1);
    TlxCustomDataController* lines = world.customers->GetDetailDataController(1, 0);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(ListedIds(*lines), (std::set<int32_t>{3, 4, 5}));
    lines->ChangeFocusedRecordIndex(0);
    // The expansion is told anew for the reload the refresh makes.
    world.expansions_told.clear();

    hooks.armed = true;
    move.act(*lines);
    LetTheLoopIdle();
    world.Layout();

    EXPECT_EQ(hooks.refreshes, 1);
    EXPECT_EQ(LineIds(world), move.lines_left);
    TlxCustomDataController* shown = world.customers->GetDetailDataController(1, 0);
    ASSERT_NE(shown, nullptr);
    std::set<int32_t> customer_lines;
    for (const int32_t id : move.lines_left)
      if (id >= 3 && id <= 5)
        customer_lines.insert(id);
    EXPECT_EQ(ListedIds(*shown), customer_lines);
    EXPECT_TRUE(world.problems.empty()) << ::testing::PrintToString(world.problems);
  }
}

}  // namespace db_data_master_refresh_under_detail_move_test
