// The program's code that runs inside the controller's own work (an
// AfterInsert of the insert it began, an AfterScroll of the move to the
// record it focuses) may change the records. The rows the controller shows
// are the dataset's records all the same: while an insert is open, and
// while the error of a move the program's code ended is being told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"

namespace db_data_follows_program_change_test {

using db_data_test::kKeyings;
using db_data_test::TFileListGrid;
using db_data_test::TKeying;
using db_handler_fault_sweep::THandlerHooks;
using db_handler_fault_sweep::TOrderLines;
using db_handler_fault_sweep::TSweepWorld;

// The key a new record, not yet given one, is listed with.
constexpr int32_t kNewRecord = 0;

int32_t KeyOrNew(const TField& sortkey) { return sortkey.IsNull() ? kNewRecord : sortkey.AsInteger(); }

// The keys of the records the dataset shows, in their order, an open
// insert's new record among them; neither the cursor moves nor the
// program's handlers run.
std::vector<int32_t> KeysInOrder(TDataSet& dataset, const TField& key) {
  std::vector<int32_t> keys;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    keys.push_back(KeyOrNew(key));
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return keys;
}

std::vector<int32_t> DataSetKeys(TFileListGrid& fixture) {
  return KeysInOrder(*fixture.files.cds, *fixture.files.sortkey);
}

std::vector<int32_t> RowKeys(TFileListGrid& fixture) {
  std::vector<int32_t> keys;
  for (const std::string& key : fixture.grid.Column(fixture.grid.sortkey))
    keys.push_back(key.empty() ? kNewRecord : std::stoi(key));
  return keys;
}

void ExpectRowsAreTheDataSets(TFileListGrid& fixture) {
  EXPECT_EQ(RowKeys(fixture), DataSetKeys(fixture));
  // The test grid lists a new record, which has no key yet, as key 0.
  EXPECT_EQ(fixture.grid.FocusedKey(), KeyOrNew(*fixture.files.sortkey));
}

// Six files, the controller finding them as `keying` says, file 3
// focused.
void BindSixFocusedOnThree(TFileListGrid& fixture, const TKeying& keying) {
  fixture.files.AddRows(6);
  fixture.grid.SetKeyFieldNames(keying.key_field_names);
  fixture.files.cds->First();
  fixture.Bind();
  fixture.grid.ChangeFocusedRowIndex(2);
  ASSERT_EQ(fixture.grid.FocusedKey(), 3);
}

// The user's insert or append, whose AfterInsert (the program's, once)
// begins another insert elsewhere: the dataset ends the untouched first
// one and holds the new record where the second put it.
TEST(DBDataFollowsProgramChangeTest, AnInsertWhoseAfterInsertInsertsElsewhereShowsTheNewRowWhereTheDataSetHoldsIt) {
  struct TShape {
    const char* what;
    std::function<void(TTestDBGrid&)> user;
    std::function<void(TDataSet&)> after_insert;
    std::vector<int32_t> rows;
  };
  const TShape shapes[] = {
      {"an insert whose AfterInsert appends",
       [](TTestDBGrid& grid) { grid.Insert(); },
       [](TDataSet& dataset) { dataset.Append(); },
       {1, 2, 3, 4, 5, 6, kNewRecord}},
      {"an append whose AfterInsert inserts at the cursor",
       [](TTestDBGrid& grid) { grid.Append(); },
       [](TDataSet& dataset) { dataset.Insert(); },
       {1, 2, kNewRecord, 3, 4, 5, 6}},
  };
  for (const TKeying& keying : kKeyings) {
    for (const TShape& shape : shapes) {
      SCOPED_TRACE(std::string(keying.what) + ", " + shape.what);
      TFileListGrid fixture;
      BindSixFocusedOnThree(fixture, keying);
      bool armed = true;
      fixture.files.cds->AfterInsert = [&](TDataSet* dataset) {
        if (std::exchange(armed, false))
          shape.after_insert(*dataset);
      };

      shape.user(fixture.grid);
      ASSERT_EQ(fixture.files.cds->State(), dsInsert);
      EXPECT_EQ(DataSetKeys(fixture), shape.rows);
      ExpectRowsAreTheDataSets(fixture);

      // What the user types goes into that record, which the post stores
      // where the row showed it.
      fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\neu.pdf"));
      fixture.grid.SetEditingValue(fixture.grid.sortkey, Variant(7));
      fixture.grid.Post();
      EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
      EXPECT_EQ(fixture.files.datei->AsString(), "C:\\neu.pdf");
      ExpectRowsAreTheDataSets(fixture);
    }
  }
}

// The user's insert or append, whose program code run as the controller
// mirrors it (its OnBeforeInsert, OnAfterInsert, OnDataChanged, the footer
// summary's OnSummary and OnAfterSummary) begins another insert at the
// dataset's end, once or at every call: the controller follows the
// program's insert, and while it is open the rows are the dataset's
// records, the new row where the dataset holds it and focused.
TEST(DBDataFollowsProgramChangeTest, AnInsertWhoseControllerHandlerAppendsShowsTheNewRowWhereTheDataSetHoldsIt) {
  struct THandler {
    const char* what;
    std::function<void(TFileListGrid&, std::function<void()>)> arm;
  };
  const THandler handlers[] = {
      {"the controller's OnBeforeInsert",
       [](TFileListGrid& fixture, std::function<void()> act) {
         fixture.grid.OnBeforeInsert = [act](auto*) { act(); };
       }},
      {"the controller's OnAfterInsert",
       [](TFileListGrid& fixture, std::function<void()> act) { fixture.grid.OnAfterInsert = [act](auto*) { act(); }; }},
      {"the controller's OnDataChanged",
       [](TFileListGrid& fixture, std::function<void()> act) { fixture.grid.OnDataChanged = [act](auto*) { act(); }; }},
      {"the footer summary's OnSummary",
       [](TFileListGrid& fixture, std::function<void()> act) {
         fixture.grid.Summary().FooterSummaryItems().OnSummary = [act](auto&&...) { act(); };
       }},
      {"the summary's OnAfterSummary",
       [](TFileListGrid& fixture, std::function<void()> act) {
         fixture.grid.Summary().OnAfterSummary = [act](auto*) { act(); };
       }},
  };
  struct TUserInsert {
    const char* what;
    void (TTestDBGrid::*begin)();
  };
  const TUserInsert inserts[] = {{"an insert", &TTestDBGrid::Insert}, {"an append", &TTestDBGrid::Append}};
  for (const TKeying& keying : kKeyings) {
    for (const THandler& handler : handlers) {
      for (const TUserInsert& insert : inserts) {
        for (const bool every_call : {false, true}) {
          SCOPED_TRACE(std::string(keying.what) + ", " + insert.what + ", " + handler.what + " appending " +
                       (every_call ? "at every call" : "once"));
          TFileListGrid fixture;
          fixture.grid.Summary().FooterSummaryItems().AddItem(fixture.grid.GetItem(fixture.groesse), spFooter, skSum,
                                                              "");
          BindSixFocusedOnThree(fixture, keying);
          // As the program's handler: not again inside its own append.
          bool armed = false;
          bool appending = false;
          handler.arm(fixture, [&fixture, &armed, &appending, every_call] {
            TDataSet& dataset = *fixture.files.cds;
            if (!armed || appending || dataset.State() != dsInsert)
              return;
            armed = every_call;
            const TStateScope inside(appending, true);
            dataset.Append();
          });
          armed = true;
          (fixture.grid.*insert.begin)();
          armed = false;
          ASSERT_EQ(fixture.files.cds->State(), dsInsert);
          EXPECT_EQ(DataSetKeys(fixture), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, kNewRecord}));
          ExpectRowsAreTheDataSets(fixture);

          fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\neu.pdf"));
          fixture.grid.SetEditingValue(fixture.grid.sortkey, Variant(7));
          fixture.grid.Post();
          EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
          EXPECT_EQ(DataSetKeys(fixture), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
          ExpectRowsAreTheDataSets(fixture);
        }
      }
    }
  }
}

// The program's handlers of the sweep's world, left quiet.
class TQuietHooks final : public THandlerHooks {
 public:
  void Enter(std::string_view) override {}
};

// The user's append on customer 2's order lines, which share their dataset
// with the other customers' lines: the append first locates the last line
// listed, and the program's AfterScroll there deletes that line or filters
// it out. The controller follows: while the new line is open the rows are
// the lines the dataset shows, the new one last, and the new line goes
// after the last of them, where the lines' next load finds it once
// posted.
TEST(DBDataFollowsProgramChangeTest, ALinesAppendWhoseAfterScrollTakesTheLastLineAwayShowsTheDataSetsLines) {
  struct TChange {
    const char* what;
    std::function<void(TSweepWorld&)> act;
    // The rows while the new line is open.
    std::vector<int32_t> rows;
    // The dataset's lines once the new one is posted and the filter gone:
    // the new line among its customer's lines (the dataset inserts after
    // a line it hides after that line too).
    std::vector<int32_t> stored;
  };
  const TChange changes[] = {
      {"leaves it", [](TSweepWorld&) {}, {3, 4, 5, 9}, {1, 2, 3, 4, 5, 9, 6}},
      {"deletes it", [](TSweepWorld& world) { world.line_data->Delete(); }, {3, 4, 9}, {1, 2, 3, 4, 9, 6}},
      {"filters it out",
       [](TSweepWorld& world) {
         world.hidden_line = world.line_id->AsInteger();
         world.line_data->SetFiltered(true);
       },
       {3, 4, 9},
       {1, 2, 3, 4, 5, 9, 6}},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(std::string("the AfterScroll at line 5 ") + change.what);
    TQuietHooks hooks;
    TSweepWorld world(hooks, false);
    world.Open();
    world.Expand(1);
    auto& lines = *static_cast<TOrderLines*>(world.customers->GetDetailDataController(1, 0));
    ASSERT_EQ(lines.Keys(), (std::vector<int32_t>{3, 4, 5}));
    // The user works in customer 2's lines: line 4 focused.
    lines.ChangeFocusedRecordIndex(1);
    ASSERT_EQ(world.line_id->AsInteger(), 4);
    bool armed = true;
    world.line_data->AfterScroll = [&](TDataSet*) {
      if (world.line_data->State() == dsBrowse && world.line_id->AsInteger() == 5 && std::exchange(armed, false))
        change.act(world);
    };

    lines.Append();
    world.line_data->AfterScroll = nullptr;
    ASSERT_EQ(world.line_data->State(), dsInsert);
    EXPECT_EQ(lines.Keys(), change.rows);
    EXPECT_EQ(lines.FocusedKey(), 9);

    lines.SetEditingValue(lines.article, Variant("Bolzen"));
    lines.Post();
    world.hidden_line = 0;
    world.line_data->SetFiltered(false);
    EXPECT_EQ(KeysInOrder(*world.line_data, *world.line_id), change.stored);
  }
}

// The controller's focus move, whose AfterScroll changes the records and
// then raises: the error goes on to the caller, and the rows shown while
// it is told are the dataset's, the focus on the cursor's record.
TEST(DBDataFollowsProgramChangeTest, AFocusMoveWhoseAfterScrollChangesTheRecordsAndRaisesShowsTheDataSetsRecords) {
  struct TChange {
    const char* what;
    std::function<void(TFileListGrid&)> act;
  };
  const TChange changes[] = {
      {"deletes it", [](TFileListGrid& fixture) { fixture.files.cds->Delete(); }},
      {"appends a file", [](TFileListGrid& fixture) { fixture.files.Add("C:\\neu.pdf", 1.0, 45000, 9); }},
  };
  for (const TKeying& keying : kKeyings) {
    for (const TChange& change : changes) {
      SCOPED_TRACE(std::string(keying.what) + ", the AfterScroll at file 4 " + change.what + ", then raises");
      TFileListGrid fixture;
      BindSixFocusedOnThree(fixture, keying);
      bool armed = true;
      fixture.files.cds->AfterScroll = [&](TDataSet*) {
        if (fixture.CursorKey() != 4 || !std::exchange(armed, false))
          return;
        change.act(fixture);
        throw Exception("Die Datei ist gesperrt.");
      };

      EXPECT_THROW(fixture.grid.ChangeFocusedRowIndex(3), Exception);
      fixture.files.cds->AfterScroll = nullptr;
      ExpectRowsAreTheDataSets(fixture);
    }
  }
}

}  // namespace db_data_follows_program_change_test
