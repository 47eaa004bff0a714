// The controller's work is a move followed by an act: the focus moved to a
// record, then the edit, the delete or the selection made there. The
// program's AfterScroll runs between the two and may move the cursor on or
// change the records. The act then lands on the record it means (found
// again by its key or bookmark) or is refused, never on the record the
// cursor happens to stand on; and the controller follows what the program
// did before anything else is done through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/summaries/data_summary.h"
#include "platform/rtl/exceptions.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_acts_on_its_record_test {

using db_data_test::TFileListGrid;

using db_data_test::kKeyings;
using db_data_test::TKeying;

// What a program's AfterScroll does when the cursor arrives at file 4, once.
struct TAfterScrollAtFour {
  const char* what;
  std::function<void(TFileListGrid&)> act;
};

const TAfterScrollAtFour kAfterScrollActs[] = {
    {"deletes it", [](TFileListGrid& fixture) { fixture.files.cds->Delete(); }},
    {"moves on to the next file", [](TFileListGrid& fixture) { fixture.files.cds->Next(); }},
    {"moves back to the first file", [](TFileListGrid& fixture) { fixture.files.cds->First(); }},
    {"appends a file", [](TFileListGrid& fixture) { fixture.files.Add("C:\\neu.pdf", 1.0, 45000, 9); }},
};

void ArmAfterScrollAtFour(TFileListGrid& fixture, const std::function<void(TFileListGrid&)>& act) {
  auto armed = std::make_shared<bool>(true);
  fixture.files.cds->AfterScroll = [&fixture, act, armed](TDataSet*) {
    if (!*armed || fixture.CursorKey() != 4)
      return;
    *armed = false;
    act(fixture);
  };
}

// The keys in the controller's rows are the dataset's, and the focus is on
// the record the cursor stands on.
void ExpectControllerFollowsTheDataSet(TFileListGrid& fixture) {
  const int32_t cursor = fixture.CursorKey();
  std::vector<int32_t> dataset_keys = fixture.files.Keys();
  fixture.files.cds->First();
  fixture.files.cds->AfterScroll = nullptr;
  // Keys() left the cursor on the first file: put it back where it was
  // without running the handler again.
  fixture.files.cds->Locate("Sortkey", Variant(cursor), {});
  EXPECT_EQ(fixture.grid.Keys(), dataset_keys);
  EXPECT_EQ(fixture.grid.FocusedKey(), cursor);
}

TEST(DBDataActsOnItsRecordTest, AFocusMoveWhoseAfterScrollMovesOrChangesFollowsTheCursorFirst) {
  for (const TKeying& keying : kKeyings) {
    for (const TAfterScrollAtFour& after_scroll : kAfterScrollActs) {
      SCOPED_TRACE(std::string(keying.what) + ", the AfterScroll " + after_scroll.what);
      TFileListGrid fixture;
      fixture.files.AddRows(6);
      fixture.grid.SetKeyFieldNames(keying.key_field_names);
      fixture.files.cds->First();
      fixture.Bind();
      fixture.grid.ChangeFocusedRowIndex(2);
      ASSERT_EQ(fixture.grid.FocusedKey(), 3);

      ArmAfterScrollAtFour(fixture, after_scroll.act);
      fixture.grid.ChangeFocusedRowIndex(3);
      const int32_t cursor = fixture.CursorKey();
      EXPECT_EQ(fixture.grid.FocusedKey(), cursor);

      // What the user then types goes to the record the controller shows
      // focused, which is the cursor's.
      fixture.grid.Edit();
      fixture.grid.SetEditingValue(fixture.groesse, Variant(999.0));
      fixture.grid.Post();
      EXPECT_EQ(fixture.CursorKey(), cursor);
      EXPECT_EQ(fixture.files.groesse->AsFloat(), 999.0);
      EXPECT_EQ(fixture.grid.FocusedKey(), cursor);
      ExpectControllerFollowsTheDataSet(fixture);
    }
  }
}

const char kValueRefused[] =
    "Das Programm hat den Datensatz inzwischen verschoben oder die Bearbeitung beendet; der Wert wird nicht "
    "übernommen.";

// Runs `act`; answers whether it was refused with `text` (any other error
// fails the test).
bool RefusedWith(const std::function<void()>& act, const char* text) {
  try {
    act();
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), text);
    return true;
  }
  return false;
}

// The program's act, run at the first handler call that finds the files
// in edit and at no later one; `acted` says whether it ran.
std::function<void()> ActOnceWhileEditing(TFileListGrid& fixture, bool& acted, std::function<void()> act) {
  return [&fixture, &acted, act = std::move(act)] {
    if (acted || fixture.files.cds->State() != dsEdit)
      return;
    acted = true;
    act();
  };
}

// Where the program's code is armed: `arm` hands the grid's handler the
// act to run.
struct THandlerArming {
  const char* where;
  std::function<void(TFileListGrid&, const std::function<void()>&)> arm;
};

// What the program's code does there.
struct TProgramAct {
  const char* what;
  std::function<void(TFileListGrid&)> act;
};

void ArmOnSummary(TFileListGrid& fixture, const std::function<void()>& act) {
  fixture.grid.Summary().FooterSummaryItems().OnSummary = [act](TlxDataSummaryItems*, const TlxSummaryEventArguments&,
                                                                TlxSummaryEventOutArguments&) { act(); };
}

void ArmOnAfterSummary(TFileListGrid& fixture, const std::function<void()>& act) {
  fixture.grid.Summary().OnAfterSummary = [act](TlxDataSummary*) { act(); };
}

// Six files bound under a footer summary of their sizes, file 3 focused.
void BindFileThreeFocusedUnderASizeSummary(TFileListGrid& fixture, const TKeying& keying) {
  fixture.files.AddRows(6);
  fixture.grid.SetKeyFieldNames(keying.key_field_names);
  fixture.grid.Summary().FooterSummaryItems().AddItem(fixture.grid.GetItem(fixture.groesse), spFooter, skSum, "");
  fixture.files.cds->First();
  fixture.Bind();
  fixture.grid.ChangeFocusedRowIndex(2);
}

// A footer summary's handler that moves the cursor, deletes the file or
// refreshes the files while the value the user types is on its way: the
// edit begun by the value's write, or by the user's first key before it
// (StartItemEdit, as the grid's editor begins it). The value lands in the
// file the edit began on, or is refused once; it is never stored in the
// file the handler moved to, and the controller follows the cursor.
TEST(DBDataActsOnItsRecordTest, ASummaryHandlerThatMovesDuringTheValuesEditLeavesOtherRecordsAlone) {
  const THandlerArming handlers[] = {{"OnAfterSummary", ArmOnAfterSummary}, {"OnSummary", ArmOnSummary}};
  const TProgramAct acts[] = {
      {"calls Next", [](TFileListGrid& fixture) { fixture.files.cds->Next(); }},
      {"deletes the file", [](TFileListGrid& fixture) { fixture.files.cds->Delete(); }},
      {"refreshes", [](TFileListGrid& fixture) { fixture.files.cds->Refresh(); }},
  };
  struct TBeginning {
    const char* what;
    bool first_key;
  };
  const TBeginning beginnings[] = {{"the write begins the edit", false}, {"the first key begins the edit", true}};
  for (const TKeying& keying : kKeyings) {
    for (const THandlerArming& handler : handlers) {
      for (const TProgramAct& summary_act : acts) {
        for (const TBeginning& beginning : beginnings) {
          SCOPED_TRACE(std::string(keying.what) + ", the " + handler.where + " " + summary_act.what + ", " +
                       beginning.what);
          TFileListGrid fixture;
          BindFileThreeFocusedUnderASizeSummary(fixture, keying);
          ASSERT_EQ(fixture.grid.FocusedKey(), 3);
          bool acted = false;
          handler.arm(fixture, ActOnceWhileEditing(fixture, acted, [&] { summary_act.act(fixture); }));

          const bool refused = RefusedWith(
              [&] {
                if (beginning.first_key && !fixture.grid.StartItemEdit(fixture.groesse))
                  return;
                fixture.grid.SetEditingValue(fixture.groesse, Variant(999.0));
                fixture.grid.Post();
              },
              kValueRefused);
          EXPECT_TRUE(acted);
          const std::vector<int32_t> keys = fixture.grid.Keys();
          const std::vector<std::string> sizes = fixture.grid.Column(fixture.groesse);
          for (size_t i = 0; i < keys.size(); ++i) {
            const bool stored_here = keys[i] == 3 && !refused;
            EXPECT_EQ(sizes[i], stored_here ? "999" : std::to_string(100 * keys[i])) << "file " << keys[i];
          }
          // Nothing is dropped without a word: a value not refused is
          // stored in file 3.
          if (!refused) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), 3), keys.end());
          }
          fixture.grid.Summary().OnAfterSummary = nullptr;
          fixture.grid.Summary().FooterSummaryItems().OnSummary = nullptr;
          ExpectControllerFollowsTheDataSet(fixture);
        }
      }
    }
  }
}

// A program's "skip hidden records" AfterScroll: arriving at file 4 it
// moves on, at every arrival.
void SkipFileFour(TFileListGrid& fixture) {
  fixture.files.cds->AfterScroll = [&fixture](TDataSet* dataset) {
    if (fixture.CursorKey() == 4)
      dataset->Next();
  };
}

std::vector<int32_t> KeysLeft(TFileListGrid& fixture) {
  fixture.files.cds->AfterScroll = nullptr;
  return fixture.files.Keys();
}

bool Holds(const std::vector<int32_t>& keys, int32_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const char kDeleteRefused[] =
    "Das Programm hat einen ausgewählten Datensatz inzwischen verschoben oder geändert; er wird nicht gelöscht.";
const char kSelectRefused[] =
    "Das Programm hat den Datensatz inzwischen verschoben oder geändert; er wird nicht ausgewählt.";

// Six files bound, file 3 focused and files 3 and 4 selected.
void SelectFilesThreeAndFour(TFileListGrid& fixture, const TKeying& keying) {
  fixture.files.AddRows(6);
  fixture.grid.SetKeyFieldNames(keying.key_field_names);
  fixture.grid.SetMultiSelect(true);
  fixture.files.cds->First();
  fixture.Bind();
  fixture.grid.ChangeFocusedRowIndex(2);
  fixture.grid.ChangeRowSelection(2, true);
  fixture.grid.ChangeRowSelection(3, true);
  ASSERT_EQ(fixture.grid.GetSelectedCount(), 2);
}

TEST(DBDataActsOnItsRecordTest, ADeleteOfASelectionDeletesTheSelectedRecordsOrRefuses) {
  for (const TKeying& keying : kKeyings) {
    SCOPED_TRACE(keying.what);
    TFileListGrid fixture;
    SelectFilesThreeAndFour(fixture, keying);

    SkipFileFour(fixture);
    const bool refused = RefusedWith([&] { fixture.grid.DeleteSelection(); }, kDeleteRefused);
    const std::vector<int32_t> left = KeysLeft(fixture);
    // Files 1, 2, 5 and 6 were never selected.
    for (const int32_t kept : {1, 2, 5, 6})
      EXPECT_TRUE(Holds(left, kept)) << "file " << kept << " deleted";
    if (!refused) {
      EXPECT_EQ(left, (std::vector<int32_t>{1, 2, 5, 6}));
    }
    EXPECT_EQ(fixture.grid.Keys(), left);
  }
}

// Grid mode keeps its selection as bookmarks, each taken by moving to the
// row and back; with the AfterScroll skipping file 4, no act may take
// file 5's bookmark for file 4's row.
TEST(DBDataActsOnItsRecordTest, GridModeSelectsAndDeletesTheRowsMeantOrRefuses) {
  TFileListGrid fixture;
  fixture.BindTwentyInGridMode();
  SkipFileFour(fixture);
  std::vector<int32_t> meant;
  const auto select = [&](const std::function<void()>& act, std::vector<int32_t> keys) {
    if (!RefusedWith(act, kSelectRefused))
      meant.insert(meant.end(), keys.begin(), keys.end());
  };
  select([&] { fixture.grid.SetSelectionAnchor(2); }, {});
  select([&] { fixture.grid.SelectFromAnchor(3, false); }, {3, 4});
  select([&] { fixture.grid.ChangeRowSelection(5, true); }, {6});
  select([&] { fixture.grid.ChangeRowSelection(1, true); }, {2});

  std::vector<int32_t> selected;
  fixture.files.cds->AfterScroll = nullptr;
  for (int32_t i = 0; i < fixture.grid.GetSelectedBookmarkCount(); ++i) {
    fixture.files.cds->GotoBookmark(fixture.grid.GetSelectedBookmark(i));
    selected.push_back(fixture.CursorKey());
  }
  std::sort(selected.begin(), selected.end());
  std::sort(meant.begin(), meant.end());
  EXPECT_EQ(selected, meant);
  EXPECT_TRUE(Holds(selected, 6));

  SkipFileFour(fixture);
  const bool refused = RefusedWith([&] { fixture.grid.DeleteSelection(); }, kDeleteRefused);
  const std::vector<int32_t> left = KeysLeft(fixture);
  for (int32_t key = 1; key <= 20; ++key) {
    if (!Holds(selected, key)) {
      EXPECT_TRUE(Holds(left, key)) << "file " << key << " deleted";
    }
  }
  if (!refused) {
    EXPECT_EQ(left.size(), 20 - selected.size());
  }
}

// The user's first key begins the edit of the focused file, and the value
// typed comes after. The program's code the beginning runs (AfterEdit, the
// controller's OnDataChanged and OnRecordChanged, a footer summary's
// OnSummary and OnAfterSummary) moves the cursor on, ends the edit or takes
// the file away: the value is refused once in German, never stored in the
// file the cursor went to nor dropped without a word, and the controller
// shows the dataset's files with the focus on the cursor's. What the user
// types next goes to that file.
TEST(DBDataActsOnItsRecordTest, AValueWhoseEditTheProgramLeftWhileItBeganIsRefusedOnce) {
  const THandlerArming armings[] = {
      {"AfterEdit",
       [](TFileListGrid& fixture, const std::function<void()>& act) {
         fixture.files.cds->AfterEdit = [act](TDataSet*) { act(); };
       }},
      {"OnDataChanged",
       [](TFileListGrid& fixture, const std::function<void()>& act) {
         fixture.grid.OnDataChanged = [act](TObject*) { act(); };
       }},
      {"OnRecordChanged",
       [](TFileListGrid& fixture, const std::function<void()>& act) {
         fixture.grid.OnRecordChanged = [act](TlxCustomDataController*, int32_t, int32_t) { act(); };
       }},
      {"OnSummary", ArmOnSummary},
      {"OnAfterSummary", ArmOnAfterSummary},
  };
  const TProgramAct acts[] = {
      {"calls Next", [](TFileListGrid& fixture) { fixture.files.cds->Next(); }},
      {"calls First", [](TFileListGrid& fixture) { fixture.files.cds->First(); }},
      {"posts", [](TFileListGrid& fixture) { fixture.files.cds->Post(); }},
      {"deletes the file", [](TFileListGrid& fixture) { fixture.files.cds->Delete(); }},
      {"edits and posts file 5",
       [](TFileListGrid& fixture) {
         TDataSet& files = *fixture.files.cds;
         files.Locate("Sortkey", Variant(5), {});
         files.Edit();
         fixture.files.datei->SetAsString("C:\\fuenf.pdf");
         files.Post();
       }},
  };
  for (const TKeying& keying : kKeyings) {
    for (const THandlerArming& arming : armings) {
      for (const TProgramAct& program_act : acts) {
        SCOPED_TRACE(std::string(keying.what) + ", the " + arming.where + " " + program_act.what);
        TFileListGrid fixture;
        BindFileThreeFocusedUnderASizeSummary(fixture, keying);
        ASSERT_EQ(fixture.grid.FocusedKey(), 3);
        bool acted = false;
        arming.arm(fixture, ActOnceWhileEditing(fixture, acted, [&] { program_act.act(fixture); }));

        fixture.grid.Edit();
        ASSERT_TRUE(acted);
        EXPECT_TRUE(RefusedWith([&] { fixture.grid.SetEditingValue(fixture.groesse, Variant(999.0)); }, kValueRefused));
        EXPECT_EQ(fixture.grid.FocusedKey(), fixture.CursorKey());
        const std::vector<std::string> sizes = fixture.grid.Column(fixture.groesse);
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), "999"), 0);

        // Refused once: the next value goes to the file now focused.
        const int32_t focused = fixture.grid.FocusedKey();
        fixture.grid.Edit();
        fixture.grid.SetEditingValue(fixture.groesse, Variant(777.0));
        fixture.grid.Post();
        EXPECT_EQ(fixture.CursorKey(), focused);
        EXPECT_EQ(fixture.files.groesse->AsFloat(), 777.0);
        ExpectControllerFollowsTheDataSet(fixture);
      }
    }
  }
}

// The user's first key starts the edit through the item (StartItemEdit,
// as the grid's editor does); the program's AfterEdit posts it, the cursor
// left on the file. The key is the user's for that file: its edit begins
// once more and the value is stored there. An AfterEdit that posts at
// every start leaves no edit to write into: the value is refused.
TEST(DBDataActsOnItsRecordTest, AFirstKeyWhoseEditTheAfterEditPostsIsKeptOrRefused) {
  for (const bool every_start : {false, true}) {
    SCOPED_TRACE(every_start ? "posts at every start" : "posts once");
    TFileListGrid fixture;
    fixture.files.AddRows(6);
    fixture.grid.SetKeyFieldNames("Sortkey");
    fixture.files.cds->First();
    fixture.Bind();
    fixture.grid.ChangeFocusedRowIndex(2);
    int posts = 0;
    fixture.files.cds->AfterEdit = [&](TDataSet* files) {
      if (every_start || posts == 0) {
        ++posts;
        files->Post();
      }
    };

    const bool refused = RefusedWith(
        [&] {
          ASSERT_TRUE(fixture.grid.StartItemEdit(fixture.groesse) || every_start);
          fixture.grid.SetEditingValue(fixture.groesse, Variant(999.0));
          fixture.grid.Post();
        },
        kValueRefused);
    fixture.files.cds->AfterEdit = nullptr;
    EXPECT_EQ(refused, every_start);
    const std::vector<std::string> sizes = fixture.grid.Column(fixture.groesse);
    for (size_t i = 0; i < sizes.size(); ++i) {
      const bool kept_here = i == 2 && !every_start;
      EXPECT_EQ(sizes[i], kept_here ? "999" : std::to_string(100 * (i + 1))) << "file " << i + 1;
    }
    EXPECT_EQ(fixture.grid.FocusedKey(), 3);
  }
}

// The program's handlers at a delete's own moves and deletes that change
// the records, each once: the keys of the files it deleted itself.
struct TProgramChangingRecords {
  const char* what;
  void (*arm)(TFileListGrid& fixture, std::vector<int32_t>& deleted_by_program);
};

void DeleteCursorRecord(TFileListGrid& fixture, std::vector<int32_t>& deleted_by_program) {
  deleted_by_program.push_back(fixture.CursorKey());
  fixture.files.cds->Delete();
}

const TProgramChangingRecords kProgramsChangingRecords[] = {
    {"an AfterScroll that deletes file 4 as the cursor arrives there",
     [](TFileListGrid& fixture, std::vector<int32_t>& deleted_by_program) {
       auto armed = std::make_shared<bool>(true);
       fixture.files.cds->AfterScroll = [&fixture, &deleted_by_program, armed](TDataSet*) {
         if (!*armed || fixture.CursorKey() != 4)
           return;
         *armed = false;
         DeleteCursorRecord(fixture, deleted_by_program);
       };
     }},
    {"an AfterDelete that deletes the record the delete left the cursor on",
     [](TFileListGrid& fixture, std::vector<int32_t>& deleted_by_program) {
       auto armed = std::make_shared<bool>(true);
       fixture.files.cds->AfterDelete = [&fixture, &deleted_by_program, armed](TDataSet*) {
         if (!std::exchange(*armed, false))
           return;
         DeleteCursorRecord(fixture, deleted_by_program);
       };
     }},
    {"an AfterDelete that deletes file 1, before the selected files",
     [](TFileListGrid& fixture, std::vector<int32_t>& deleted_by_program) {
       auto armed = std::make_shared<bool>(true);
       fixture.files.cds->AfterDelete = [&fixture, &deleted_by_program, armed](TDataSet* dataset) {
         if (!std::exchange(*armed, false))
           return;
         dataset->First();
         DeleteCursorRecord(fixture, deleted_by_program);
       };
     }},
};

// Files 3 and 4 selected; the program's handler deletes a record while the
// delete goes over them. A record neither selected nor deleted by the
// program stays; the delete deletes both selected files or refuses once.
TEST(DBDataActsOnItsRecordTest, ADeleteOfASelectionWhoseProgramAlsoDeletesDeletesNoRecordNotSelected) {
  for (const TKeying& keying : kKeyings) {
    for (const TProgramChangingRecords& program : kProgramsChangingRecords) {
      SCOPED_TRACE(std::string(keying.what) + ", " + program.what);
      TFileListGrid fixture;
      SelectFilesThreeAndFour(fixture, keying);

      std::vector<int32_t> deleted_by_program;
      program.arm(fixture, deleted_by_program);
      const bool refused = RefusedWith([&] { fixture.grid.DeleteSelection(); }, kDeleteRefused);
      fixture.files.cds->AfterDelete = nullptr;
      const std::vector<int32_t> left = KeysLeft(fixture);
      for (const int32_t kept : {1, 2, 5, 6}) {
        if (!Holds(deleted_by_program, kept)) {
          EXPECT_TRUE(Holds(left, kept)) << "file " << kept << " deleted, neither selected nor by the program";
        }
      }
      if (!refused) {
        EXPECT_FALSE(Holds(left, 3));
        EXPECT_FALSE(Holds(left, 4));
      }
      EXPECT_EQ(fixture.grid.Keys(), left);
    }
  }
}

// The keys the grid-mode window lists, a row without a record's key as -1.
std::vector<int32_t> WindowKeys(TFileListGrid& fixture) {
  std::vector<int32_t> keys;
  for (int32_t row = 0; row < fixture.grid.GetRowCount(); ++row) {
    const Variant key = fixture.grid.GetRowValue(fixture.grid.GetRowInfo(row), fixture.grid.sortkey);
    keys.push_back(key.IsNull() ? -1 : key.AsInteger());
  }
  return keys;
}

// Grid mode takes a row's bookmark by moving to the row and back, the
// window's notices held back meanwhile. A program's AfterScroll that
// deletes the file the move arrives at leaves another file in its place:
// the selection is refused (or fails with the handler's own error), and
// the window then lists the files the dataset holds, each row with its key.
TEST(DBDataActsOnItsRecordTest, GridModeRefusesARowWhoseRecordTheProgramDeletedAndListsTheRecordsLeft) {
  for (const bool then_raise : {false, true}) {
    SCOPED_TRACE(then_raise ? "the handler raises after the delete" : "the handler goes on");
    // Fewer files than the window holds: a row left over from a deleted
    // file would show no record.
    TFileListGrid fixture;
    fixture.files.AddRows(6);
    fixture.files.cds->First();
    fixture.grid.DataModeController().SetGridModeBufferCount(10);
    fixture.grid.DataModeController().SetGridMode(true);
    fixture.grid.SetMultiSelect(true);
    fixture.Bind();
    fixture.grid.ChangeFocusedRowIndex(1);
    bool deleted = false;
    fixture.files.cds->AfterScroll = [&](TDataSet* dataset) {
      if (deleted || fixture.CursorKey() != 4)
        return;
      deleted = true;
      dataset->Delete();
      if (then_raise)
        throw Exception("Der Handler des Programms ist gescheitert.");
    };
    EXPECT_THROW(fixture.grid.ChangeRowSelection(3, true), Exception);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
    const std::vector<int32_t> listed = WindowKeys(fixture);
    const std::vector<int32_t> held = KeysLeft(fixture);
    ASSERT_FALSE(listed.empty());
    for (const int32_t key : listed)
      EXPECT_TRUE(Holds(held, key)) << "the window lists file " << key << ", which the dataset does not hold";
    EXPECT_FALSE(Holds(listed, 4));
  }
}

// A program that closes the dataset from its AfterScroll while grid mode
// takes a row's bookmark: the selection ends with the one failure, and the
// navigation that follows has no record to go to and raises nothing.
TEST(DBDataActsOnItsRecordTest, GridModeNavigationAfterTheProgramClosedTheDataSetRaisesNothing) {
  TFileListGrid fixture;
  fixture.BindTwentyInGridMode();
  fixture.files.cds->AfterScroll = [&fixture](TDataSet* dataset) {
    if (fixture.CursorKey() == 4)
      dataset->Close();
  };
  EXPECT_THROW(fixture.grid.ChangeRowSelection(3, true), Exception);
  ASSERT_FALSE(fixture.files.cds->Active());
  const std::function<void()> navigations[] = {
      [&] { fixture.grid.GotoFirst(); }, [&] { fixture.grid.GotoNext(); }, [&] { fixture.grid.GotoLast(); },
      [&] { fixture.grid.GotoPrev(); },  [&] { fixture.grid.MoveBy(2); },
  };
  for (const std::function<void()>& navigate : navigations)
    EXPECT_NO_THROW(navigate());
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
}

// A grid-mode row's value is read by selecting the row's record, which
// runs the record's OnCalcFields; one that refreshes the dataset makes the
// dataset read the cursor's record again after the handler. The value read
// is still the row's record's, so that what the user clicks is what a
// selection or delete then takes.
TEST(DBDataActsOnItsRecordTest, GridModeReadsARowsValueFromItsRecordWhenOnCalcFieldsRefreshes) {
  db_test::TFailingRecords customers;
  customers.AddCustomers(5);
  db_data_test::TTestDBGrid grid;
  grid.sortkey = grid.AddColumn("Nr");
  grid.DataModeController().SetGridMode(true);
  grid.SetDataSource(&customers.source);
  customers.cds.Next();
  ASSERT_EQ(customers.nr->AsInteger(), 2);
  bool refreshed = false;
  customers.cds.OnCalcFields = [&](TDataSet* dataset) {
    if (customers.nr->AsInteger() == 1 && !std::exchange(refreshed, true))
      dataset->Refresh();
    customers.anzeige->SetAsString("[" + customers.name->AsString() + "]");
  };
  std::vector<int32_t> listed;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row)
    listed.push_back(grid.GetRowValue(grid.GetRowInfo(row), grid.sortkey).AsInteger());
  EXPECT_TRUE(refreshed);
  EXPECT_EQ(listed, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

}  // namespace db_data_acts_on_its_record_test
