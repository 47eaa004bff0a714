// A dataset-bound controller after a record that cannot be read (its
// calculated fields raise):
// - a failed move of the focus leaves the dataset's cursor on the focused
//   record, so that an edit through the controller lands there; a move that
//   completed before a handler told of it raised brings the focus to the
//   cursor's new record;
// - a reload that meets a record it cannot read runs to its end: every
//   record is listed, the values the handler could not give are empty, the
//   error is told once, and nothing is read again later inside another
//   operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/scope.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_failed_reads_test {

using db_data_test::TTestDBGrid;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

// The program's handler that cannot read the bad record: the dataset's
// OnCalcFields, run as the cursor reaches the record, or the "Name"
// field's OnGetText, run as the controller keeps the display text of a
// field with a text handler (after the record's values are stored).
enum class TReadHandler { kCalcFields, kGetText };

// Five customers in a controller with the columns "Nr", "Name" and
// "Anzeige", keyed by "Nr" or found by the cursor's moves.
struct TCustomersGrid {
  explicit TCustomersGrid(bool keyed = true, TReadHandler handler = TReadHandler::kCalcFields) {
    customers.AddCustomers(5);
    if (handler == TReadHandler::kGetText)
      MoveTheRaiseToTheNamesText();
    grid.sortkey = grid.AddColumn("Nr");
    name = grid.AddColumn("Name");
    anzeige = grid.AddColumn("Anzeige");
    if (keyed)
      grid.SetKeyFieldNames("Nr");
    grid.SetDataSource(&customers.source);
    grid.TakeLog();
  }

  // Runs `action`, which must raise the handler's error once.
  void ExpectFails(const std::function<void()>& action) {
    Names errors;
    try {
      action();
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
    EXPECT_EQ(errors, Names{customers.Error()});
  }

  // Every row names a record the storage holds and reads its values; the
  // focus and the selection are on rows that exist.
  void ExpectConsistent() {
    EXPECT_EQ(grid.GetRowCount(), grid.GetRecordCount());
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
      const TlxRowInfo info = grid.GetRowInfo(row);
      EXPECT_GE(info.RecordIndex, 0) << "row " << row;
      EXPECT_LT(info.RecordIndex, grid.GetRecordCount()) << "row " << row;
      EXPECT_NO_THROW(grid.GetRowValue(info, name)) << "row " << row;
    }
    EXPECT_LT(grid.FocusedRowIndex(), grid.GetRowCount());
    EXPECT_LT(grid.FocusedRecordIndex(), grid.GetRecordCount());
    for (int32_t i = 0; i < grid.GetSelectedCount(); ++i)
      EXPECT_LT(grid.GetSelectedRowIndex(i), grid.GetRowCount()) << "selected " << i;
  }

  // The names the rows show.
  Names RowNames() { return grid.Column(name); }

  // The calculated field reads every record; the name's text handler
  // refuses the bad one. Set before the controller binds the field, which
  // is when it learns that the field's text is the handler's.
  void MoveTheRaiseToTheNamesText() {
    TFailingRecords& data = customers;
    data.cds.OnCalcFields = [&data](TDataSet*) { data.anzeige->SetAsString("[" + data.name->AsString() + "]"); };
    data.name->OnGetText = [&data](TField* field, std::string& text, bool) {
      text = field->AsString();
      if (data.armed && text == data.bad_name) {
        ++data.raises;
        throw Exception(data.Error());
      }
    };
  }

  TFailingRecords customers;
  TTestDBGrid grid;
  int32_t name = -1;
  int32_t anzeige = -1;
};

// --- a failed move of the focus --------------------------------------------

struct TFocusMove {
  const char* what;
  const char* bad_name;
  std::function<void(TTestDBGrid&)> move;
};

const TFocusMove kFocusMoves[] = {
    {"SetFocusedRowIndex", "Kunde 3", [](TTestDBGrid& grid) { grid.SetFocusedRowIndex(2); }},
    {"ChangeFocusedRecordIndex", "Kunde 4", [](TTestDBGrid& grid) { grid.ChangeFocusedRecordIndex(3); }},
    {"GotoNext", "Kunde 3", [](TTestDBGrid& grid) { grid.GotoNext(); }},
    {"GotoPrev", "Kunde 1", [](TTestDBGrid& grid) { grid.GotoPrev(); }},
    {"GotoFirst", "Kunde 1", [](TTestDBGrid& grid) { grid.GotoFirst(); }},
    {"GotoLast", "Kunde 5", [](TTestDBGrid& grid) { grid.GotoLast(); }},
    {"MoveBy", "Kunde 4", [](TTestDBGrid& grid) { grid.MoveBy(2); }},
};

// Keyed, the cursor follows the focus by Locate; without keys by MoveBy.
TEST(DBDataFailedReadsTest, AFailedFocusMoveLeavesTheCursorOnTheFocusedRecord) {
  for (const bool keyed : {true, false}) {
    for (const TFocusMove& m : kFocusMoves) {
      SCOPED_TRACE(std::string(m.what) + (keyed ? ", keyed" : ", by moves"));
      TCustomersGrid fixture(keyed);
      fixture.grid.SetFocusedRowIndex(1);
      ASSERT_EQ(fixture.customers.nr->AsInteger(), 2);
      fixture.customers.bad_name = m.bad_name;
      fixture.customers.armed = true;

      fixture.ExpectFails([&] { m.move(fixture.grid); });

      EXPECT_EQ(fixture.grid.FocusedRowIndex(), 1);
      EXPECT_EQ(fixture.customers.nr->AsInteger(), 2) << "the cursor stands on the focused record";

      fixture.customers.armed = false;
      fixture.grid.Edit();
      fixture.grid.SetEditingValue(fixture.name, Variant("Neu"));
      fixture.grid.Post();
      EXPECT_EQ(fixture.customers.Names(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Kunde 5"}));
      EXPECT_EQ(fixture.RowNames(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Kunde 5"}));
    }
  }
}

// A handler told after the move (the dataset's AfterScroll, the data
// source's OnDataChange) raises when the cursor already stands on the new
// record: the program's handler saw that record, and the focus follows the
// cursor there, told as any focus change is.
struct TScrollHandler {
  const char* what;
  void (*arm)(TCustomersGrid& fixture, bool& armed);
};

const TScrollHandler kScrollHandlers[] = {
    {"AfterScroll",
     [](TCustomersGrid& fixture, bool& armed) {
       fixture.customers.cds.AfterScroll = [&armed](TDataSet*) {
         if (std::exchange(armed, false))
           throw Exception("Nach dem Blättern");
       };
     }},
    {"OnDataChange",
     [](TCustomersGrid& fixture, bool& armed) {
       fixture.customers.source.OnDataChange = [&armed](TObject*, TField*) {
         if (std::exchange(armed, false))
           throw Exception("Nach dem Blättern");
       };
     }},
};

TEST(DBDataFailedReadsTest, AHandlerRaisingAfterAFocusMoveLeavesTheFocusOnTheCursorsRecord) {
  for (const bool keyed : {true, false}) {
    for (const TScrollHandler& handler : kScrollHandlers) {
      for (const TFocusMove& m : kFocusMoves) {
        SCOPED_TRACE(std::string(m.what) + ", " + handler.what + (keyed ? ", keyed" : ", by moves"));
        TCustomersGrid fixture(keyed);
        fixture.grid.SetFocusedRowIndex(1);
        ASSERT_EQ(fixture.customers.nr->AsInteger(), 2);
        bool armed = false;
        handler.arm(fixture, armed);
        fixture.grid.TakeLog();
        armed = true;

        Names errors;
        try {
          m.move(fixture.grid);
        } catch (const Exception& error) {
          errors.push_back(error.Message());
        }
        EXPECT_EQ(errors, Names{"Nach dem Blättern"});

        // The move's target: the record named like the failing read's.
        const std::string target = m.bad_name;
        EXPECT_EQ(fixture.customers.name->AsString(), target);
        ASSERT_GE(fixture.grid.FocusedRowIndex(), 0);
        EXPECT_EQ(
            VarToStr(fixture.grid.GetRowValue(fixture.grid.GetRowInfo(fixture.grid.FocusedRowIndex()), fixture.name)),
            target)
            << "the focus is on the cursor's record";
        const Names log = fixture.grid.TakeLog();
        const std::string told = "row 1>" + std::to_string(fixture.grid.FocusedRowIndex());
        EXPECT_NE(std::find(log.begin(), log.end(), told), log.end()) << "the focus change is told";

        fixture.grid.Edit();
        fixture.grid.SetEditingValue(fixture.name, Variant("Neu"));
        fixture.grid.Post();
        Names expected = {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};
        std::replace(expected.begin(), expected.end(), target, std::string("Neu"));
        EXPECT_EQ(fixture.customers.Names(), expected);
        EXPECT_EQ(fixture.RowNames(), expected);
      }
    }
  }
}

// --- a reload that raises part-way -----------------------------------------

struct TFailedReload {
  const char* what;
  std::function<void(TFailingRecords&)> reload;
};

void RefreshArmed(TFailingRecords& data) {
  data.armed = true;
  data.cds.Refresh();
}

const TFailedReload kFailedReloads[] = {
    {"EnableControls after a batch change",
     [](TFailingRecords& data) {
       TControlsDisabledScope quiet(data.cds);
       data.cds.Append();
       data.nr->SetAsInteger(6);
       data.name->SetAsString("Kunde 6");
       data.cds.Post();
       data.armed = true;
     }},
    {"a posted edit's reload",
     [](TFailingRecords& data) {
       data.cds.First();
       data.cds.Edit();
       data.name->SetAsString("Kunde 1a");
       data.armed = true;
       data.cds.Post();
     }},
    {"the dataset's Refresh", RefreshArmed},
    {"the data source enabled again (an open for its links)",
     [](TFailingRecords& data) {
       data.source.SetEnabled(false);
       data.armed = true;
       data.source.SetEnabled(true);
     }},
};

// The calculated "Anzeige" of each record as a load that met the failing
// one lists it: empty where the handler raised.
Names ExpectedAnzeige(const Names& names, const std::string& bad_name) {
  Names shown;
  for (const std::string& name : names)
    shown.push_back(name == bad_name ? std::string() : "[" + name + "]");
  return shown;
}

TEST(DBDataFailedReadsTest, AReloadThatMeetsAnUnreadableRecordListsEveryRecord) {
  for (const TFailedReload& r : kFailedReloads) {
    SCOPED_TRACE(r.what);
    TCustomersGrid fixture;
    fixture.grid.SetMultiSelect(true);
    // The focus and the selection on rows past the record that fails.
    fixture.grid.SetFocusedRowIndex(4);
    fixture.grid.ChangeRowSelection(3, true);
    fixture.customers.cds.First();
    fixture.grid.TakeLog();

    fixture.ExpectFails([&] { r.reload(fixture.customers); });
    EXPECT_EQ(fixture.customers.raises, 1) << "the handler is asked once for the record";

    fixture.customers.armed = false;
    fixture.ExpectConsistent();
    EXPECT_EQ(fixture.RowNames(), fixture.customers.Names()) << "every record, at once";
    EXPECT_EQ(fixture.grid.Column(fixture.anzeige),
              ExpectedAnzeige(fixture.customers.Names(), fixture.customers.bad_name))
        << "the value the handler could not give is empty";
    EXPECT_FALSE(fixture.grid.TakeLog().empty()) << "the view hears of the change";
    ASSERT_GE(fixture.grid.FocusedRecordIndex(), 0);
    EXPECT_EQ(fixture.grid.FocusedKey(), fixture.customers.nr->AsInteger()) << "the cursor on the focused record";

    // The next reload, with the handler quiet, shows every record again.
    fixture.customers.armed = false;
    fixture.customers.cds.Refresh();
    fixture.ExpectConsistent();
    const Names names = fixture.customers.Names();
    EXPECT_EQ(fixture.RowNames(), names);
    EXPECT_GE(names.size(), 5u);
  }
}

// --- the controller's edit after a reload that met an unreadable record ----

// The reloads that leave the dataset's cursor where it stood.
const TFailedReload kCursorKeepingReloads[] = {
    {"the dataset's Refresh", RefreshArmed},
    {"DisableControls and EnableControls",
     [](TFailingRecords& data) {
       TControlsDisabledScope quiet(data.cds);
       data.armed = true;
     }},
};

struct TFocusedRecordChange {
  const char* what;
  // Answers the names the dataset holds after `change` of the record
  // named `focused` out of `names`.
  Names (*expected)(Names names, const std::string& focused);
  void (*change)(TTestDBGrid& grid, int32_t name);
};

const TFocusedRecordChange kFocusedRecordChanges[] = {
    {"Edit, SetEditingValue and Post",
     [](Names names, const std::string& focused) {
       std::replace(names.begin(), names.end(), focused, std::string("Neu"));
       return names;
     },
     [](TTestDBGrid& grid, int32_t name) {
       grid.Edit();
       grid.SetEditingValue(name, Variant("Neu"));
       grid.Post();
     }},
    {"SetEditingValue and Post",
     [](Names names, const std::string& focused) {
       std::replace(names.begin(), names.end(), focused, std::string("Neu"));
       return names;
     },
     [](TTestDBGrid& grid, int32_t name) {
       grid.SetEditingValue(name, Variant("Neu"));
       grid.Post();
     }},
    {"DeleteFocused",
     [](Names names, const std::string& focused) {
       names.erase(std::find(names.begin(), names.end(), focused));
       return names;
     },
     [](TTestDBGrid& grid, int32_t) { grid.DeleteFocused(); }},
};

// The load lists every record, and the cursor's, before or past the one
// that fails, is the focused one: the change lands there.
TEST(DBDataFailedReadsTest, AfterAFailedReloadTheControllerChangesOnlyTheRecordItShowsFocused) {
  lxRegisterDataControllerEditingStrings();
  const std::string refusal = lxDataControllerText(lxSDataCurrentRecordNotFocused);
  ASSERT_FALSE(refusal.empty());
  for (const bool keyed : {true, false}) {
    for (const TFailedReload& r : kCursorKeepingReloads) {
      for (const int32_t cursor_row : {0, 4}) {
        for (const TFocusedRecordChange& c : kFocusedRecordChanges) {
          SCOPED_TRACE(std::string(r.what) + ", " + c.what + (keyed ? ", keyed" : ", by moves") + ", cursor on row " +
                       std::to_string(cursor_row));
          TCustomersGrid fixture(keyed);
          const Names before = fixture.customers.Names();
          fixture.grid.SetFocusedRowIndex(cursor_row);
          fixture.ExpectFails([&] { r.reload(fixture.customers); });
          fixture.customers.armed = false;
          EXPECT_EQ(fixture.grid.GetRecordCount(), 5);
          const bool shown = fixture.grid.FocusedRowIndex() >= 0;
          const std::string focused = shown ? fixture.RowNames()[fixture.grid.FocusedRowIndex()] : std::string();

          Names errors;
          try {
            c.change(fixture.grid, fixture.name);
          } catch (const ElxInvalidDataControllerOperation& error) {
            errors.push_back(error.Message());
          }

          EXPECT_EQ(fixture.customers.cds.State(), dsBrowse);
          if (shown) {
            EXPECT_EQ(errors, Names{});
            EXPECT_EQ(fixture.customers.Names(), c.expected(before, focused)) << "the change in the focused record";
          } else {
            EXPECT_EQ(errors, Names{refusal});
            EXPECT_EQ(fixture.customers.Names(), before) << "no record changed";
          }
          EXPECT_TRUE(shown) << "every record is listed, the cursor's among them";
        }
      }
    }
  }
}

// --- the next work after a reload that met an unreadable record -------------

struct TNextWork {
  const char* what;
  void (*work)(TCustomersGrid& fixture);
};

const TNextWork kNextWorks[] = {
    {"a focus move", [](TCustomersGrid& fixture) { fixture.grid.SetFocusedRowIndex(1); }},
    {"GotoNext", [](TCustomersGrid& fixture) { fixture.grid.GotoNext(); }},
    {"a sort", [](TCustomersGrid& fixture) { fixture.grid.ChangeSortOrder(fixture.name, soDescending); }},
    {"a filter",
     [](TCustomersGrid& fixture) {
       fixture.grid.SetOnFilterRecord([](TlxCustomDataController*, int32_t, bool& accept) { accept = true; });
     }},
};

// The failed reload listed every record: reading the rows (what a paint
// does) and the program's next work with the controller read nothing
// again (a reload inside a focus move, a sort or a filter would free the
// records its callers hold).
TEST(DBDataFailedReadsTest, TheNextWorkAfterAFailedReloadReadsNothingAgain) {
  for (const TFailedReload& r : kFailedReloads) {
    for (const TNextWork& w : kNextWorks) {
      for (const bool keyed : {true, false}) {
        SCOPED_TRACE(std::string(r.what) + ", then " + w.what + (keyed ? ", keyed" : ", by moves"));
        TCustomersGrid fixture(keyed);
        fixture.grid.SetFocusedRowIndex(4);
        fixture.ExpectFails([&] { r.reload(fixture.customers); });
        fixture.customers.armed = false;
        EXPECT_GE(fixture.grid.GetRecordCount(), 5);
        fixture.grid.TakeLoads();
        for (int paint = 0; paint < 3; ++paint)
          fixture.ExpectConsistent();
        EXPECT_EQ(fixture.grid.TakeLoads(), 0) << "reading the rows reloads nothing";

        w.work(fixture);

        EXPECT_EQ(fixture.grid.TakeLoads(), 0) << "nothing is left to complete";
        EXPECT_GE(fixture.grid.FocusedRecordIndex(), 0);
        EXPECT_EQ(fixture.grid.FocusedKey(), fixture.customers.nr->AsInteger()) << "the cursor on the focused record";
        Names names = fixture.customers.Names();
        EXPECT_GE(names.size(), 5u);
        Names shown = fixture.RowNames();
        std::sort(shown.begin(), shown.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(shown, names) << "every record";
        fixture.ExpectConsistent();
      }
    }
  }
}

// While the handler still raises, the next focus move onto a readable
// record reads nothing again: it raises nothing and moves the focus and
// the cursor there.
TEST(DBDataFailedReadsTest, TheNextWorkWhileTheHandlerStillRaisesReadsNothingAgain) {
  for (const bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "keyed" : "by moves");
    TCustomersGrid fixture(keyed);
    fixture.grid.SetFocusedRowIndex(4);
    fixture.ExpectFails([&] { RefreshArmed(fixture.customers); });

    const int raises = fixture.customers.raises;
    fixture.grid.SetFocusedRowIndex(1);
    EXPECT_EQ(fixture.customers.raises, raises) << "the handler is not asked again";
    fixture.ExpectConsistent();
    EXPECT_EQ(fixture.grid.GetRecordCount(), 5);
    fixture.customers.armed = false;
    EXPECT_EQ(fixture.grid.FocusedKey(), 2);
    EXPECT_EQ(fixture.customers.nr->AsInteger(), 2);
    EXPECT_EQ(fixture.RowNames(), fixture.customers.Names());
  }
}

// --- the focus and the cursor after a read that raised ----------------------

// An operation from a focus on customer 2 (row 1) that reads records
// again, with the records it is run against unreadable one at a time:
// before the cursor's, the cursor's own, after it.
struct TReadingOperation {
  const char* what;
  void (*run)(TCustomersGrid& fixture);
  std::vector<std::string> bad_names;
};

constexpr const char* kEditedName = "Kunde 2a";

void EditTheFocusedName(TCustomersGrid& fixture) {
  fixture.grid.Edit();
  fixture.grid.SetEditingValue(fixture.name, Variant(kEditedName));
}

const TReadingOperation kReadingOperations[] = {
    {"a posted edit's reload",
     [](TCustomersGrid& fixture) {
       EditTheFocusedName(fixture);
       fixture.customers.armed = true;
       fixture.grid.Post();
     },
     {"Kunde 1", kEditedName, "Kunde 4"}},
    // As the in-place editor's post by the Down key.
    {"an edit posted by a move of the focus",
     [](TCustomersGrid& fixture) {
       EditTheFocusedName(fixture);
       fixture.customers.armed = true;
       fixture.grid.SetFocusedRowIndex(2);
     },
     {"Kunde 1", kEditedName, "Kunde 4"}},
    {"the dataset's Last",
     [](TCustomersGrid& fixture) {
       fixture.customers.armed = true;
       fixture.customers.cds.Last();
     },
     {"Kunde 1", "Kunde 4", "Kunde 5"}},
};

// Every record is listed, and the row of the record the dataset's cursor
// stands on is the focused one. Every row shows its name's text as the
// handler gave it; the record whose text the handler refused shows none.
void ExpectTheFocusOnTheCursorsRecord(TCustomersGrid& fixture) {
  TTestDBGrid& grid = fixture.grid;
  fixture.ExpectConsistent();
  EXPECT_EQ(grid.GetRecordCount(), 5) << "every record";
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    const std::string value = VarToStr(grid.GetRowValue(info, fixture.name));
    const std::string text = grid.GetRowDisplayText(info, fixture.name);
    if (text != value) {
      EXPECT_EQ(text, "") << "row " << row << ": only a refused text differs from its value";
      EXPECT_EQ(value, fixture.customers.bad_name) << "row " << row;
    }
  }
  const std::vector<int32_t> keys = grid.Keys();
  const auto shown = std::find(keys.begin(), keys.end(), fixture.customers.nr->AsInteger());
  ASSERT_NE(shown, keys.end()) << "the cursor's record is listed";
  EXPECT_EQ(grid.FocusedRowIndex(), shown - keys.begin()) << "the row of the cursor's record is focused";
}

// The grid sorted by the names, as a click on their header sorts it: a
// record whose name was not read would sort first.
TEST(DBDataFailedReadsTest, AfterAReadThatRaisedTheFocusIsOnTheCursorsRecord) {
  for (const TReadHandler handler : {TReadHandler::kCalcFields, TReadHandler::kGetText}) {
    for (const bool keyed : {true, false}) {
      for (const TReadingOperation& operation : kReadingOperations) {
        for (const std::string& bad_name : operation.bad_names) {
          // Not held by moves: a post whose record the dataset cannot read
          // again leaves the cursor on the record before it, and the load's
          // walk, which finds the cursor's record by its bookmark, cannot
          // tell it from the one it left.
          if (handler == TReadHandler::kCalcFields && !keyed && bad_name == kEditedName)
            continue;
          SCOPED_TRACE(std::string(operation.what) + ", " + bad_name + " unreadable by " +
                       (handler == TReadHandler::kGetText ? "OnGetText" : "OnCalcFields") +
                       (keyed ? ", keyed" : ", by moves"));
          TCustomersGrid fixture(keyed, handler);
          fixture.grid.ChangeSortOrder(fixture.name, soAscending);
          fixture.grid.SetFocusedRowIndex(1);
          fixture.customers.bad_name = bad_name;

          Names errors;
          try {
            operation.run(fixture);
          } catch (const Exception& error) {
            errors.push_back(error.Message());
          }
          fixture.customers.armed = false;
          EXPECT_EQ(errors, fixture.customers.raises > 0 ? Names{fixture.customers.Error()} : Names{})
              << "a raise is told once";
          ExpectTheFocusOnTheCursorsRecord(fixture);

          // The next focus move, with the handler quiet, finds every record
          // and lands on the row it aimed at.
          fixture.grid.SetFocusedRowIndex(0);
          EXPECT_EQ(fixture.grid.FocusedRowIndex(), 0);
          EXPECT_EQ(fixture.grid.FocusedKey(), 1);
          EXPECT_EQ(fixture.customers.nr->AsInteger(), 1) << "the cursor on the focused record";
          EXPECT_EQ(fixture.RowNames(), fixture.customers.Names());
          EXPECT_EQ(fixture.grid.GetRecordCount(), 5);
        }
      }
    }
  }
}

// A detail clone whose dataset's reload meets its second line unreadable
// lists every line at once; the dataset's next Refresh and the clone's
// next focus move show them all still.
TEST(DBDataFailedReadsTest, ADetailCloneWhoseReloadMeetsAnUnreadableLineListsEveryLine) {
  for (const bool by_focus_move : {false, true}) {
    SCOPED_TRACE(by_focus_move ? "then the clone's focus move" : "then the dataset's Refresh");
    TCustomersGrid master;
    TFailingRecords lines(TFailingRecords::TShape::kOrderLines);
    for (int32_t line = 1; line <= 3; ++line)
      lines.Add(line, "Zeile 1." + std::to_string(line), 1);
    lines.Add(1, "Zeile 2.1", 2);
    lines.cds.First();
    data_controller_test::TColumn level{"Positionen"};
    auto* relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
    TTestDBGrid pattern;
    pattern.AddColumn("Nr");
    pattern.AddColumn("Name");
    pattern.SetDetailKeyFieldNames("Kunde");
    pattern.SetMasterKeyFieldNames("Nr");
    pattern.AttachToMasterRelation(relation, true);
    pattern.SetDataSource(&lines.source);
    TScopeExit detach([&] { pattern.AttachToMasterRelation(nullptr, false); });
    TTestDBGrid clone;
    clone.AddColumn("Nr");
    const int32_t line_name = clone.AddColumn("Name");
    clone.SetDetailKeyFieldNames("Kunde");
    clone.SetMasterKeyFieldNames("Nr");
    clone.SetDataSource(&lines.source);
    clone.SetMasterRelation(relation, 0);
    ASSERT_EQ(clone.GetRecordCount(), 3);
    clone.SetFocusedRowIndex(2);

    lines.bad_name = "Zeile 1.2";
    lines.armed = true;
    Names errors;
    try {
      lines.cds.Refresh();
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
    EXPECT_EQ(errors, Names{lines.Error()});
    EXPECT_EQ(clone.Column(line_name), (Names{"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"})) << "every line, at once";
    EXPECT_EQ(clone.GetRowCount(), clone.GetRecordCount());
    EXPECT_LT(clone.FocusedRowIndex(), clone.GetRowCount());
    for (int32_t row = 0; row < clone.GetRowCount(); ++row)
      EXPECT_NO_THROW(clone.GetRowValue(clone.GetRowInfo(row), line_name)) << "row " << row;

    lines.armed = false;
    if (by_focus_move)
      clone.SetFocusedRowIndex(0);
    else
      lines.cds.Refresh();
    EXPECT_EQ(clone.Column(line_name), (Names{"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"}));
  }
}

}  // namespace db_data_failed_reads_test
