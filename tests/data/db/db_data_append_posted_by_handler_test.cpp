// A new record begun through a controller, which a program handler called
// while the insert or append is under way posts (a move posts a modified
// new record; so do the program's Post, and an edit and post of another
// record), is listed by the controller once the program is at rest, as
// every other record of its dataset, and only once. On customer 2's order
// lines, a keyed detail that shares the lines' dataset with the other
// customers' details and loads them by walking its own from the first, a
// line appended lands after the detail's last line, not at the dataset's
// end behind another customer's lines, where no load of the detail would
// find it again. On the customers, the master, the same holds for their
// own list. And the customers follow a move of the lines' cursor to
// another customer's line, not a refresh of the lines that leaves it where
// it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/scope.h"
#include "platform/rtl/thread.h"
#include "tests/data/db/acting_hooks.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"
#include "tests/support/reported_errors.h"

namespace db_data_append_posted_by_handler_test {

using db_data_test::TTestDBGrid;
using db_handler_fault_sweep::TActingHooks;
using db_handler_fault_sweep::TOrderLines;
using db_handler_fault_sweep::TSweepWorld;

// Customer 2, whose order lines 3, 4 and 5 are the detail.
constexpr int32_t kCustomer2 = 1;
constexpr int32_t kNewKey = TSweepWorld::kNewLine;
static_assert(TSweepWorld::kNewCustomer == kNewKey, "the new customer and the new line share their key");

// The program's act inside the handler, on the dataset of the side the new
// record is begun on.
enum class TAct { kFirst, kPrior, kLocateOther, kEditAndPostOther, kPost, kRefreshOwn, kRefreshCustomers };

struct TActCase {
  const char* what;
  TAct act;
};

// Each posts the new line, which holds a value of its own (the master's
// key its detail gave it): a move, a post, and a refresh, which waits for
// the insert's end and then finishes it.
const TActCase kActs[] = {
    {"moves to the first record", TAct::kFirst},
    {"moves to the record before", TAct::kPrior},
    {"locates another record", TAct::kLocateOther},
    {"edits and posts another record", TAct::kEditAndPostOther},
    {"posts", TAct::kPost},
    {"refreshes its own dataset", TAct::kRefreshOwn},
    {"refreshes the customers", TAct::kRefreshCustomers},
};

enum class TSide { kCustomers, kLines };

struct THandlerCase {
  TSide side;
  const char* handler;
  // The new line holds nothing yet when the handler runs (its master's key
  // comes after): a move gives it up rather than post it.
  bool before_values = false;
  // The handler runs as the controller reads its records: a move or a post
  // there is refused with the load's text, told once, and the new line
  // stays in its open edit; a refresh waits as it does elsewhere.
  bool reads_the_records = false;
};

// The handlers the new record's insert runs after it has begun: the
// dataset's AfterInsert and AfterScroll (the last one of the operation),
// the controller's OnBeforeInsert (which it runs as it mirrors the
// dataset's insert begun) and OnAfterInsert, its news of the changed
// records, and its filter of the records it lists, which reads them as a
// load does.
const THandlerCase kHandlers[] = {
    {TSide::kLines, "Positionen.AfterInsert"},
    {TSide::kLines, "Positionsliste.OnBeforeInsert", true},
    {TSide::kLines, "Positionsliste.OnAfterInsert"},
    {TSide::kLines, "Positionsliste.OnDataChanged"},
    {TSide::kLines, "Positionsliste.OnFilterRecord", false, true},
    {TSide::kCustomers, "Kunden.AfterInsert"},
    {TSide::kCustomers, "Kundenliste.OnBeforeInsert"},
    {TSide::kCustomers, "Kundenliste.OnAfterInsert"},
    {TSide::kCustomers, "Kundenliste.OnDataChanged"},
};

struct TSideView {
  TDataSet& dataset;
  TField& key;
  TTestDBGrid& list;
};

// The customers with customer 2's order lines expanded, every handler of
// the world wired through `hooks`.
struct TCustomersWithLines {
  explicit TCustomersWithLines(TActingHooks& hooks) : world(hooks, true) {
    world.Open();
    world.Expand(kCustomer2);
  }
  // Customer 2's lines, wherever a new customer put customer 2.
  TOrderLines* Lines() {
    for (int32_t record = 0; record < world.customers->GetRecordCount(); ++record)
      if (world.customers->GetValue(record, world.customers->sortkey).AsInteger() == 2)
        return world.customers->IsDetailLinkObjectCreated(record, 0)
                   ? static_cast<TOrderLines*>(world.customers->GetDetailDataController(record, 0))
                   : nullptr;
    return nullptr;
  }
  TSideView View(TSide side) {
    if (side == TSide::kCustomers)
      return {*world.customer_data, *world.customer_nr, *world.customers};
    return {*world.line_data, *world.line_id, *Lines()};
  }
  // The keys the dataset shows now, the lines of customer 2 only, read
  // without moving its cursor; a key met twice is kept twice.
  std::multiset<int32_t> StoredKeys(TSide side) {
    TSideView view = View(side);
    std::multiset<int32_t> keys;
    for (int32_t position = 0; position < view.dataset.DisplayCount(); ++position) {
      view.dataset.SelectDisplayRecord(position);
      if (side == TSide::kLines && world.line_customer->AsInteger() != 2)
        continue;
      keys.insert(view.key.AsInteger());
    }
    view.dataset.SelectDisplayRecord(view.dataset.DisplayCursor());
    return keys;
  }
  std::multiset<int32_t> ListedKeys(TSide side) {
    TTestDBGrid& list = View(side).list;
    std::multiset<int32_t> keys;
    for (int32_t record = 0; record < list.GetRecordCount(); ++record)
      keys.insert(list.GetValue(record, list.sortkey).AsInteger());
    return keys;
  }

  TSweepWorld world;
};

void Act(TCustomersWithLines& fixture, TSide side, TAct act) {
  TSweepWorld& world = fixture.world;
  TSideView view = fixture.View(side);
  const char* key_name = side == TSide::kCustomers ? "Nr" : "Id";
  // Another record than the target, 2 of the customers or line 4.
  const int32_t other = side == TSide::kCustomers ? 3 : 5;
  switch (act) {
    case TAct::kFirst:
      view.dataset.First();
      break;
    case TAct::kPrior:
      view.dataset.Prior();
      break;
    case TAct::kLocateOther:
      view.dataset.Locate(key_name, Variant(other), {});
      break;
    case TAct::kEditAndPostOther:
      view.dataset.Locate(key_name, Variant(other), {});
      view.dataset.Edit();
      if (side == TSide::kCustomers)
        world.customer_sales->SetAsFloat(777.0);
      else
        world.line_quantity->SetAsInteger(777);
      view.dataset.Post();
      break;
    case TAct::kPost:
      view.dataset.Post();
      break;
    case TAct::kRefreshOwn:
      view.dataset.Refresh();
      break;
    case TAct::kRefreshCustomers:
      world.customer_data->Refresh();
      break;
  }
}

// The loop's idle moments, then the open edits end and the program's next
// navigation, as a user's next press finds the program.
void GoToRest(TSweepWorld& world) {
  while (CheckSynchronize()) {
  }
  for (TDataSet* dataset : {static_cast<TDataSet*>(world.customer_data), static_cast<TDataSet*>(world.line_data)})
    if (IsEditState(dataset->State()))
      dataset->Cancel();
  world.customers->GotoFirst();
  world.Layout();
}

TEST(DBDataAppendPostedByHandler, TheNewRecordAHandlerPostsIsListedOnceAtRest) {
  for (const THandlerCase& handler : kHandlers) {
    for (const TActCase& act : kActs) {
      for (const bool append : {true, false}) {
        const TSide side = handler.side;
        SCOPED_TRACE(std::string(append ? "Append" : "Insert") + " on " +
                     (side == TSide::kCustomers ? "the customers" : "customer 2's lines") + ", " + handler.handler +
                     " " + act.what);
        while (CheckSynchronize()) {
        }
        TActingHooks hooks;
        test_support::TReportedErrors reported;
        TCustomersWithLines fixture(hooks);
        TSweepWorld& world = fixture.world;
        ASSERT_NE(fixture.Lines(), nullptr);
        // Customer 2, or line 4: the new record's place for an insert.
        TTestDBGrid& list = fixture.View(side).list;
        list.ChangeFocusedRecordIndex(1);
        world.problems.clear();
        world.expansions_told.clear();
        hooks.Arm(
            handler.handler, false, [&fixture, side, a = act.act] { Act(fixture, side, a); }, false);

        std::vector<std::string> told;
        try {
          if (append)
            list.Append();
          else
            list.Insert();
          world.Layout();
        } catch (const std::exception& error) {
          told.emplace_back(error.what());
        }
        hooks.Disarm();
        GoToRest(world);
        told.insert(told.end(), reported.Messages().begin(), reported.Messages().end());

        EXPECT_EQ(hooks.fired, 1);
        const bool refused =
            handler.reads_the_records && act.act != TAct::kRefreshOwn && act.act != TAct::kRefreshCustomers;
        if (refused) {
          ASSERT_EQ(told.size(), 1U) << "the refusal is told once";
          EXPECT_NE(told.front().find("Die Ansicht liest gerade die Datensätze; "), std::string::npos) << told.front();
        } else {
          EXPECT_EQ(told, std::vector<std::string>()) << "no error was raised";
        }
        ASSERT_NE(fixture.Lines(), nullptr) << "customer 2's lines are still shown";
        const std::multiset<int32_t> stored = fixture.StoredKeys(side);
        if (side == TSide::kLines && !handler.before_values) {
          EXPECT_EQ(stored.count(kNewKey), refused ? 0U : 1U)
              << (refused ? "the refused act posted nothing; the rest cancelled the new line"
                          : "the handler's act posted the new line");
        }
        EXPECT_EQ(fixture.ListedKeys(side), stored);
        // The other side's list is whole too.
        const TSide other = side == TSide::kCustomers ? TSide::kLines : TSide::kCustomers;
        EXPECT_EQ(fixture.ListedKeys(other), fixture.StoredKeys(other));
        std::erase_if(world.problems,
                      [](const std::string& problem) { return problem.starts_with("expanded told again for record"); });
        EXPECT_EQ(world.problems, std::vector<std::string>());
      }
    }
  }
}

// The dataset's lines in their order, read without moving its cursor.
std::vector<int32_t> LineOrder(TSweepWorld& world) {
  std::vector<int32_t> order;
  for (int32_t position = 0; position < world.line_data->DisplayCount(); ++position) {
    world.line_data->SelectDisplayRecord(position);
    order.push_back(world.line_id->AsInteger());
  }
  world.line_data->SelectDisplayRecord(world.line_data->DisplayCursor());
  return order;
}

struct TAppendCase {
  const char* what;
  int32_t customer;
  // The lines' order once the new line is posted.
  std::vector<int32_t> posted;
};

// Customer 2's lines stand among the others', customer 3's last, and
// customer 4 has none.
const TAppendCase kAppendCases[] = {
    {"customer 2, whose lines other lines follow", 2, {1, 2, 3, 4, 5, kNewKey, 6}},
    {"customer 3, whose line is the last", 3, {1, 2, 3, 4, 5, 6, kNewKey}},
    {"customer 4, who has no lines", 4, {1, 2, 3, 4, 5, 6, kNewKey}},
};

// A line appended through a customer's lines, with nothing of the
// program's in between, stands right after the customer's last line: the
// customers' lines stay together, and each detail loads its own, the new
// one too. A cancel returns the cursor to the customer's last line, and
// the customer list stays where it was.
TEST(DBDataAppendPostedByHandler, ALineAppendedThroughItsDetailStandsAfterTheDetailsLastLine) {
  for (const TAppendCase& c : kAppendCases) {
    for (const bool post : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (post ? ", posted" : ", cancelled"));
      TActingHooks hooks;
      TCustomersWithLines fixture(hooks);
      TSweepWorld& world = fixture.world;
      const int32_t master_record = c.customer - 1;
      world.Expand(master_record);
      auto* lines = static_cast<TOrderLines*>(world.customers->GetDetailDataController(master_record, 0));
      ASSERT_NE(lines, nullptr);
      const std::multiset<int32_t> listed_before = [&] {
        std::multiset<int32_t> keys;
        for (int32_t record = 0; record < lines->GetRecordCount(); ++record)
          keys.insert(lines->GetValue(record, lines->sortkey).AsInteger());
        return keys;
      }();
      if (lines->GetRecordCount() > 0)
        lines->ChangeFocusedRecordIndex(0);
      const int32_t focused_customer = world.customers->FocusedRecordIndex();
      std::vector<bool> expanded_before;
      for (int32_t record = 0; record < world.customers->GetRecordCount(); ++record)
        expanded_before.push_back(world.customers->GetDetailExpanded(record));

      lines->Append();
      ASSERT_EQ(world.line_data->State(), dsInsert);
      EXPECT_EQ(world.line_customer->AsInteger(), c.customer);
      if (post) {
        lines->Post(true);
      } else {
        lines->Cancel();
      }

      EXPECT_EQ(world.line_data->State(), dsBrowse);
      std::vector<int32_t> expected_order = c.posted;
      if (!post)
        std::erase(expected_order, kNewKey);
      EXPECT_EQ(LineOrder(world), expected_order);
      if (!post && !listed_before.empty()) {
        EXPECT_EQ(world.line_id->AsInteger(), *listed_before.rbegin()) << "back on the customer's last line";
      }
      // The customer list follows the lines' cursor to the customer whose
      // lines it stands on, and to no other.
      const int32_t focused = world.customers->FocusedRecordIndex();
      EXPECT_TRUE(focused == focused_customer || focused == master_record) << "focused record " << focused;
      for (int32_t record = 0; record < world.customers->GetRecordCount(); ++record) {
        EXPECT_EQ(world.customers->GetDetailExpanded(record), expanded_before[static_cast<size_t>(record)])
            << "record " << record;
      }
      GoToRest(world);
      lines = static_cast<TOrderLines*>(world.customers->GetDetailDataController(master_record, 0));
      ASSERT_NE(lines, nullptr);
      std::multiset<int32_t> expected = listed_before;
      if (post)
        expected.insert(kNewKey);
      std::multiset<int32_t> listed;
      for (int32_t record = 0; record < lines->GetRecordCount(); ++record)
        listed.insert(lines->GetValue(record, lines->sortkey).AsInteger());
      EXPECT_EQ(listed, expected);
      EXPECT_EQ(fixture.ListedKeys(TSide::kLines), fixture.StoredKeys(TSide::kLines)) << "customer 2's lines";
    }
  }
}

struct TMovedOnCase {
  const char* what;
  // How many of the lines' scrolls the handler moves from: the second is
  // the new line's own, whose move posts it.
  int moves;
  void (*move)(TDataSet& lines);
  // The line the program leaves the cursor on while the new line is open,
  // where the dataset's cancel returns (0: the handler posts the new line).
  int32_t left_on;
};

// The append moves the lines' cursor to customer 2's last line first; the
// program's AfterScroll there moves it on before the new line begins.
const TMovedOnCase kMovedOnCases[] = {
    {"to customer 3's line", 1, [](TDataSet& lines) { lines.Next(); }, 6},
    {"to customer 1's first line", 1, [](TDataSet& lines) { lines.First(); }, 1},
    {"back, and back again from the new line, which posts it", 2, [](TDataSet& lines) { lines.Prior(); }, 0},
};

// The new line's place is after customer 2's last line wherever the
// program's scroll handler took the cursor before it began: at the end,
// behind customer 3's line, customer 2's next load would not find it. The
// dataset's cancel returns to where the program left the cursor.
TEST(DBDataAppendPostedByHandler, ALineAppendedStandsAfterTheDetailsLastLineWhereverAScrollHandlerMovedTheCursor) {
  for (const TMovedOnCase& c : kMovedOnCases) {
    for (const bool post : {true, false}) {
      if (!post && c.left_on == 0)
        continue;
      SCOPED_TRACE(std::string("the lines' AfterScroll moves ") + c.what + (post ? ", posted" : ", cancelled"));
      TActingHooks hooks;
      test_support::TReportedErrors reported;
      TCustomersWithLines fixture(hooks);
      TSweepWorld& world = fixture.world;
      TOrderLines* lines = fixture.Lines();
      ASSERT_NE(lines, nullptr);
      lines->ChangeFocusedRecordIndex(0);
      int moved = 0;
      hooks.Arm(
          "Positionen.AfterScroll", true,
          [&world, &moved, &c] {
            if (moved < c.moves) {
              ++moved;
              c.move(*world.line_data);
            }
          },
          false);

      std::vector<std::string> told;
      try {
        lines->Append();
        if (world.line_data->State() == dsInsert) {
          EXPECT_EQ(world.line_customer->AsInteger(), 2);
          if (post)
            lines->Post(true);
          else
            world.line_data->Cancel();
        }
      } catch (const std::exception& error) {
        told.emplace_back(error.what());
      }
      hooks.Disarm();
      told.insert(told.end(), reported.Messages().begin(), reported.Messages().end());

      EXPECT_EQ(told, std::vector<std::string>()) << "no error was raised";
      EXPECT_EQ(moved, c.moves);
      EXPECT_EQ(world.line_data->State(), dsBrowse);
      if (post) {
        EXPECT_EQ(LineOrder(world), (std::vector<int32_t>{1, 2, 3, 4, 5, kNewKey, 6}));
      } else {
        EXPECT_EQ(LineOrder(world), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(world.line_id->AsInteger(), c.left_on) << "back where the program left the cursor";
      }
      GoToRest(world);
      const std::multiset<int32_t> listed =
          post ? std::multiset<int32_t>{3, 4, 5, kNewKey} : std::multiset<int32_t>{3, 4, 5};
      EXPECT_EQ(fixture.ListedKeys(TSide::kLines), listed);
      EXPECT_EQ(fixture.ListedKeys(TSide::kLines), fixture.StoredKeys(TSide::kLines));
    }
  }
}

// The customers follow the order lines' cursor to the customer of the
// line it is moved to, but a refresh of the lines, which leaves their
// cursor on its line, moves the customers nowhere: they stay on the
// customer the program or the user moved them to since.
TEST(DBDataAppendPostedByHandler, TheCustomersFollowAMoveOfTheLinesNotARefreshOfThem) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "the lines' cursor moved to line 6" : "the lines refreshed");
    TActingHooks hooks;
    TCustomersWithLines fixture(hooks);
    TSweepWorld& world = fixture.world;
    // The lines' cursor on customer 1's first line, the customers then
    // moved on to customer 2.
    ASSERT_TRUE(world.line_data->Locate("Id", Variant(1), {}));
    world.customers->ChangeFocusedRecordIndex(1);
    ASSERT_EQ(world.customer_nr->AsInteger(), 2);

    // Line 6 is customer 3's.
    if (move)
      world.line_data->Locate("Id", Variant(6), {});
    else
      world.line_data->Refresh();
    while (CheckSynchronize()) {
    }

    EXPECT_EQ(world.customer_nr->AsInteger(), move ? 3 : 2);
    EXPECT_EQ(world.customers->FocusedRecordIndex(), move ? 2 : 1);
  }
}

}  // namespace db_data_append_posted_by_handler_test
