// The grid's own move followed by an act, with real input, while the
// program's AfterScroll acts at the record the grid moves to: it deletes
// it, moves on, or moves back to the first file (or the view's filter
// moves the focus to a file whose AfterScroll deletes it; or a footer
// summary's handler acts while the user's first key begins the edit). The
// grid follows the dataset before it takes the user's next key (its rows
// are the dataset's records, its focus the cursor's record), and what the
// user then types goes to the record shown focused when the key was
// pressed. A delete of a selection whose AfterScroll skips a record
// deletes the selected files only, or is refused with one message. A
// program that forbids leaving a record (its BeforeScroll refuses every
// move) and refreshes the files from a timer: the grid still lists the
// dataset's records at rest, focused on the cursor's, and each action
// tells its refusal once.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/db/db_data_controller.h"
#include "data/filter/filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "editors/core/edit_control_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/data_set.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/timer.h"
#include "tests/grid/table_view/grid_real_input_win.h"
#include "tests/support/message_pump.h"

namespace grid_acts_on_focused_record_win_test {

using grid_cell_typing::PressKey;
using grid_cell_typing::Settle;
using grid_real_input::InputText;
using grid_real_input::Texts;
using Keys = std::vector<int32_t>;

constexpr char kTyped[] = "neu";
const char kValueRefused[] =
    "Das Programm hat den Datensatz inzwischen verschoben oder die Bearbeitung beendet; der Wert wird nicht "
    "übernommen.";

class GridActsOnFocusedRecordTest : public grid_real_input::RealInputGridTest {
 protected:
  void Configure() override {
    grid_real_input::RealInputGridTest::Configure();
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetDeleting(true);
    view_->OptionsData()->SetDeletingConfirmation(false);
    view_->OptionsSelection()->SetMultiSelect(true);
  }

  TlxDBDataController& DB() const { return static_cast<TlxDBDataController&>(*Data()); }

  int32_t CursorKey() const { return files_->sortkey->AsInteger(); }

  // The files' keys in the dataset's order, read without running the
  // program's BeforeScroll and AfterScroll; the cursor stays where it was.
  Keys DataSetKeys() {
    TDataSet& files = *files_->cds;
    const TDataSetNotifyEvent before_scroll = files.BeforeScroll;
    const TDataSetNotifyEvent after_scroll = files.AfterScroll;
    files.BeforeScroll = nullptr;
    files.AfterScroll = nullptr;
    Keys keys;
    files.DisableControls();
    const std::string cursor = files.GetBookmark();
    for (files.First(); !files.Eof(); files.Next())
      keys.push_back(CursorKey());
    files.GotoBookmark(cursor);
    files.EnableControls();
    files.BeforeScroll = before_scroll;
    files.AfterScroll = after_scroll;
    return keys;
  }

  // The key of the file whose name is `text`, stored or in the open edit;
  // -1 for none.
  int32_t KeyHolding(const std::string& text) {
    TDataSet& files = *files_->cds;
    if (files.State() == dsEdit && files_->datei->AsString() == text)
      return CursorKey();
    const Variant key = files.Lookup("Datei", Variant(text), "Sortkey");
    return key.IsNull() ? -1 : key.AsInteger();
  }

  // The program's AfterScroll: arriving at file `key` the first time,
  // `act`.
  void AtFileOnce(int32_t key, const std::function<void(TDataSet&)>& act) {
    files_->cds->AfterScroll = [this, key, act](TDataSet* files) {
      if (acted_ || CursorKey() != key)
        return;
      acted_ = true;
      act(*files);
      left_at_ = files->IsEmpty() ? -1 : CursorKey();
    };
  }
  void AtFileFourOnce(const std::function<void(TDataSet&)>& act) { AtFileOnce(4, act); }

  // The user types kTyped into the file name of the row focused and
  // presses Enter. The text goes whole to that row's record, or is
  // refused with one message while the editor keeps it; no other record
  // takes any of it, and no key is dropped without a word. `arm_program`
  // arms the program's code for the user's keys alone: the test's own
  // reading of the records runs the program's handlers too.
  void ExpectTypedTextInFocusedRecordOrRefused(const std::string& refusal,
                                               const std::function<void()>& arm_program = {}) {
    const Keys keys = DataSetKeys();
    std::vector<std::string> names;
    for (const int32_t key : keys)
      names.push_back(files_->cds->Lookup("Sortkey", Variant(key), "Datei").AsString());
    const grid_real_input::TToldErrors told;

    Controller()->SetFocusedItem(datei_);
    const int32_t shown_focused = FocusedKey();
    if (arm_program)
      arm_program();
    InputText(kTyped);
    PressKey(VK_RETURN);

    if (told.All().empty()) {
      Data()->PostIfEditing();
      EXPECT_EQ(KeyHolding(kTyped), shown_focused) << "the text typed is stored whole in file " << shown_focused;
    } else {
      EXPECT_EQ(told.All(), Texts{refusal});
      EXPECT_TRUE(Editing()->IsEditing()) << "the refused text stays in the editor";
      if (Editing()->IsEditing()) {
        EXPECT_EQ(Editing()->Edit()->ShownText(), kTyped);
        Editing()->HideEdit(false);
      }
    }
    for (const std::string tail : {"eu", "u"})
      EXPECT_EQ(KeyHolding(tail), -1) << "a key of \"" << kTyped << "\" was dropped, \"" << tail << "\" stored";
    for (size_t i = 0; i < keys.size(); ++i) {
      const Variant name = files_->cds->Lookup("Sortkey", Variant(keys[i]), "Datei");
      if (keys[i] != shown_focused && !name.IsNull()) {
        EXPECT_EQ(name.AsString(), names[i]) << "file " << keys[i];
      }
    }
  }

  // A "skip hidden records" AfterScroll: file 4 is passed over at every
  // arrival.
  void SkipFileFour() {
    files_->cds->AfterScroll = [this](TDataSet* files) {
      if (CursorKey() == 4)
        files->Next();
    };
  }

  bool acted_ = false;
  // The file the program's handler left the cursor on.
  int32_t left_at_ = -1;
};

struct TMoveCase {
  const char* what;
  const char* key_field_names;
  int32_t start_row;
  UINT key;
  std::function<void(TDataSet&)> after_scroll;
};

class GridFollowsTheProgramsMoveTest : public GridActsOnFocusedRecordTest,
                                       public testing::WithParamInterface<TMoveCase> {
 protected:
  void Configure() override {
    GridActsOnFocusedRecordTest::Configure();
    DB().SetKeyFieldNames(GetParam().key_field_names);
  }
};

TEST_P(GridFollowsTheProgramsMoveTest, TheTypedTextGoesToTheRecordShownFocused) {
  const TMoveCase& test = GetParam();
  ClickAt(CellPoint(datei_, test.start_row));
  ASSERT_EQ(FocusedKey(), test.start_row + 1);
  AtFileFourOnce(test.after_scroll);
  const grid_real_input::TToldErrors told;

  // Each focus the grid tells the program of is the cursor's record.
  Keys focus_off_cursor;
  view_->OnFocusedRecordChanged = [&](TlxCustomGridTableView*, TlxCustomGridRecord*, TlxCustomGridRecord*, bool) {
    if (FocusedKey() != CursorKey())
      focus_off_cursor.push_back(FocusedKey());
  };

  PressKey(test.key);
  view_->OnFocusedRecordChanged = nullptr;
  ASSERT_TRUE(acted_) << "the move reached file 4";
  EXPECT_EQ(focus_off_cursor, Keys{});
  // The grid follows the program's move instead of moving the cursor back
  // to file 4 behind the program's back.
  EXPECT_EQ(FocusedKey(), left_at_);
  // At rest the grid shows the dataset's records, focused on the cursor's.
  EXPECT_EQ(ShownKeys(), DataSetKeys());
  EXPECT_EQ(FocusedKey(), CursorKey());

  const int32_t shown_focused = FocusedKey();
  const std::string old_name = files_->cds->Lookup("Sortkey", Variant(shown_focused), "Datei").AsString();
  Controller()->SetFocusedItem(datei_);
  InputText(kTyped);
  ASSERT_TRUE(Controller()->EditingController()->IsEditing()) << "the first key opened the editor";
  EXPECT_EQ(Controller()->EditingController()->Edit()->ShownText(), kTyped) << "no key was swallowed";
  PressKey(VK_RETURN);
  EXPECT_EQ(KeyHolding(kTyped), shown_focused);

  // The program posts what the user typed: the typed name replaced the
  // old one in that record.
  Data()->PostIfEditing();
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  EXPECT_EQ(KeyHolding(kTyped), shown_focused);
  EXPECT_EQ(KeyHolding(old_name), -1);
  EXPECT_EQ(told.All(), Texts{});
  EXPECT_EQ(ShownKeys(), DataSetKeys());
}

const TMoveCase kMoveCases[] = {
    {"DownDeletesByKey", "Sortkey", 2, VK_DOWN, [](TDataSet& files) { files.Delete(); }},
    {"DownDeletesByPlace", "", 2, VK_DOWN, [](TDataSet& files) { files.Delete(); }},
    {"DownMovesOnByKey", "Sortkey", 2, VK_DOWN, [](TDataSet& files) { files.Next(); }},
    {"DownMovesOnByPlace", "", 2, VK_DOWN, [](TDataSet& files) { files.Next(); }},
    {"UpGoesToTheFirstByKey", "Sortkey", 4, VK_UP, [](TDataSet& files) { files.First(); }},
    {"UpDeletesByPlace", "", 4, VK_UP, [](TDataSet& files) { files.Delete(); }},
};

INSTANTIATE_TEST_SUITE_P(Moves, GridFollowsTheProgramsMoveTest, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<TMoveCase>& param) { return param.param.what; });

// The view's filter hides the focused file 3: the focus moves to file 1,
// whose AfterScroll deletes it. The grid follows the dataset before the
// user types.
TEST_F(GridActsOnFocusedRecordTest, AFilterThatMovesTheFocusToARecordTheAfterScrollDeletes) {
  DB().SetKeyFieldNames("Sortkey");
  ClickAt(CellPoint(datei_, 2));
  ASSERT_EQ(FocusedKey(), 3);
  AtFileOnce(1, [](TDataSet& files) { files.Delete(); });
  {
    TlxDataFilterCriteria& filter = Data()->Filter();
    TlxFilterChangesScope changes(filter);
    filter.AddItem(nullptr, groesse_, fokNotEqual, Variant(300.0), "300");
    filter.SetActive(true);
  }
  Settle();
  ASSERT_TRUE(acted_) << "the focus reached file 1";

  Keys passing = DataSetKeys();
  std::erase(passing, 3);
  EXPECT_EQ(ShownKeys(), passing);
  EXPECT_EQ(FocusedKey(), CursorKey());
  ExpectTypedTextInFocusedRecordOrRefused(kValueRefused);
  EXPECT_EQ(ShownKeys(), passing);
}

enum class TSummaryHandler { kOnAfterSummary, kOnSummary };

struct TSummaryCase {
  const char* what;
  TSummaryHandler handler;
  std::function<void(TDataSet&)> act;
};

// A footer summary of the sizes, whose handler acts once on the files
// while the user's first key in a cell begins the edit.
class GridUnderASummaryHandlerTest : public GridActsOnFocusedRecordTest,
                                     public testing::WithParamInterface<TSummaryCase> {
 protected:
  void Configure() override {
    GridActsOnFocusedRecordTest::Configure();
    DB().SetKeyFieldNames("Sortkey");
    view_->OptionsView()->SetFooter(true);
    TlxDataSummary& summary = Data()->Summary();
    summary.FooterSummaryItems().AddItem(groesse_, spFooter, skSum, "");
    auto act_once = [this] {
      if (!armed_ || acted_)
        return;
      acted_ = true;
      GetParam().act(*files_->cds);
    };
    if (GetParam().handler == TSummaryHandler::kOnAfterSummary)
      summary.OnAfterSummary = [act_once](TlxDataSummary*) { act_once(); };
    else
      summary.FooterSummaryItems().OnSummary = [act_once](TlxDataSummaryItems*, const TlxSummaryEventArguments&,
                                                          TlxSummaryEventOutArguments&) { act_once(); };
  }

  bool armed_ = false;
};

TEST_P(GridUnderASummaryHandlerTest, TheFirstKeysTextGoesToTheRecordShownFocusedOrIsTold) {
  ClickAt(CellPoint(datei_, 2));
  ASSERT_EQ(FocusedKey(), 3);

  ExpectTypedTextInFocusedRecordOrRefused(kValueRefused, [this] { armed_ = true; });
  EXPECT_TRUE(acted_) << "the summary's handler ran under the user's typing";
  EXPECT_EQ(ShownKeys(), DataSetKeys());
  EXPECT_EQ(FocusedKey(), CursorKey());
}

const TSummaryCase kSummaryCases[] = {
    {"AfterSummaryMovesOn", TSummaryHandler::kOnAfterSummary, [](TDataSet& files) { files.Next(); }},
    {"OnSummaryMovesOn", TSummaryHandler::kOnSummary, [](TDataSet& files) { files.Next(); }},
    {"AfterSummaryRefreshes", TSummaryHandler::kOnAfterSummary, [](TDataSet& files) { files.Refresh(); }},
};

INSTANTIATE_TEST_SUITE_P(Summaries, GridUnderASummaryHandlerTest, testing::ValuesIn(kSummaryCases),
                         [](const testing::TestParamInfo<TSummaryCase>& param) { return param.param.what; });

// The user's first key begins the edit of the file shown focused, and the
// program's AfterEdit posts that edit at once, leaving the cursor there:
// the key is the user's for that file. The text typed is kept there whole,
// or refused with one message; no key is swallowed without a word, and no
// other file takes any of it.
TEST_F(GridActsOnFocusedRecordTest, AFirstKeyWhoseEditTheAfterEditPostsIsKeptOrTold) {
  DB().SetKeyFieldNames("Sortkey");
  ClickAt(CellPoint(datei_, 2));
  const int32_t shown_focused = FocusedKey();
  const Keys keys = DataSetKeys();
  std::vector<std::string> names;
  for (const int32_t key : keys)
    names.push_back(files_->cds->Lookup("Sortkey", Variant(key), "Datei").AsString());
  bool posted = false;
  files_->cds->AfterEdit = [&posted](TDataSet* files) {
    if (posted)
      return;
    posted = true;
    files->Post();
  };
  const grid_real_input::TToldErrors told;

  Controller()->SetFocusedItem(datei_);
  InputText(kTyped);
  ASSERT_TRUE(posted);
  PressKey(VK_RETURN);
  Data()->PostIfEditing();
  files_->cds->AfterEdit = nullptr;

  if (told.All().empty()) {
    EXPECT_EQ(KeyHolding(kTyped), shown_focused) << "the text typed is stored whole in the file shown focused";
  } else {
    EXPECT_EQ(told.All(), Texts{kValueRefused});
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != shown_focused) {
      EXPECT_EQ(files_->cds->Lookup("Sortkey", Variant(keys[i]), "Datei").AsString(), names[i]) << "file " << keys[i];
    }
  }
  EXPECT_EQ(ShownKeys(), DataSetKeys());
}

// The program's AfterEdit at the edit the user's first key begins takes
// that edit away: it posts it at every start, or moves off the record, or
// deletes it. The first key belongs to that record's edit: it is refused
// with one message per key, never swallowed without a word, and no other
// file takes it; the grid then shows the dataset's records, focused on the
// cursor's.
struct TLeftEditCase {
  const char* what;
  bool every_start;
  std::function<void(TDataSet&)> after_edit;
};

class GridRefusesTheKeyOfALeftEditTest : public GridActsOnFocusedRecordTest,
                                         public testing::WithParamInterface<TLeftEditCase> {};

TEST_P(GridRefusesTheKeyOfALeftEditTest, TheFirstKeyIsToldNotSwallowed) {
  const TLeftEditCase& test = GetParam();
  DB().SetKeyFieldNames("Sortkey");
  ClickAt(CellPoint(datei_, 2));
  const int32_t shown_focused = FocusedKey();
  const std::string old_name = files_->cds->Lookup("Sortkey", Variant(shown_focused), "Datei").AsString();
  int32_t starts = 0;
  files_->cds->AfterEdit = [&test, &starts](TDataSet* files) {
    if (starts++ > 0 && !test.every_start)
      return;
    test.after_edit(*files);
  };
  const grid_real_input::TToldErrors told;

  Controller()->SetFocusedItem(datei_);
  InputText("x");
  ASSERT_GT(starts, 0);
  Data()->PostIfEditing();
  files_->cds->AfterEdit = nullptr;

  EXPECT_EQ(told.All(), Texts{kValueRefused}) << "the key is told once";
  EXPECT_EQ(KeyHolding("x"), -1) << "no file took the key";
  const Variant name_now = files_->cds->Lookup("Sortkey", Variant(shown_focused), "Datei");
  if (!name_now.IsNull()) {
    EXPECT_EQ(name_now.AsString(), old_name);
  }
  EXPECT_EQ(ShownKeys(), DataSetKeys());
  EXPECT_EQ(FocusedKey(), CursorKey());
}

const TLeftEditCase kLeftEditCases[] = {
    {"PostsAtEveryStart", true, [](TDataSet& files) { files.Post(); }},
    {"MovesOn", false, [](TDataSet& files) { files.Next(); }},
    {"Deletes", false, [](TDataSet& files) { files.Delete(); }},
};

INSTANTIATE_TEST_SUITE_P(LeftEdits, GridRefusesTheKeyOfALeftEditTest, testing::ValuesIn(kLeftEditCases),
                         [](const testing::TestParamInfo<TLeftEditCase>& param) { return param.param.what; });

const char kDeleteRefused[] =
    "Das Programm hat einen ausgewählten Datensatz inzwischen verschoben oder geändert; er wird nicht gelöscht.";

struct TSelectionCase {
  const char* what;
  bool grid_mode;
};

class GridDeletesTheSelectedRecordsTest : public GridActsOnFocusedRecordTest,
                                          public testing::WithParamInterface<TSelectionCase> {
 protected:
  void Configure() override {
    GridActsOnFocusedRecordTest::Configure();
    DB().SetKeyFieldNames("Sortkey");
    if (GetParam().grid_mode)
      DB().DataModeController().SetGridMode(true);
  }
};

TEST_P(GridDeletesTheSelectedRecordsTest, AnAfterScrollThatSkipsARecordDeletesNoOtherRecord) {
  ClickAt(CellPoint(datei_, 2));
  ClickAt(CellPoint(datei_, 3), false, true);
  ASSERT_EQ(Data()->GetSelectedCount(), 2);
  SkipFileFour();
  const grid_real_input::TToldErrors told;

  PressKey(VK_DELETE, false, true);

  const Keys left = DataSetKeys();
  for (const int32_t kept : {1, 2, 5, 6, 7, 8})
    EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << "file " << kept << " deleted";
  if (told.All().empty()) {
    EXPECT_EQ(left, (Keys{1, 2, 5, 6, 7, 8}));
  } else {
    EXPECT_EQ(told.All(), Texts{kDeleteRefused});
  }
  files_->cds->AfterScroll = nullptr;
  EXPECT_EQ(ShownKeys(), DataSetKeys());
}

const TSelectionCase kSelectionCases[] = {{"KeyedView", false}, {"GridMode", true}};

INSTANTIATE_TEST_SUITE_P(Selections, GridDeletesTheSelectedRecordsTest, testing::ValuesIn(kSelectionCases),
                         [](const testing::TestParamInfo<TSelectionCase>& param) { return param.param.what; });

// What the program's BeforeScroll says when it refuses a move.
constexpr char kNoMove[] = "Kein Wechsel der Datei";

class GridUnderARefusingBeforeScrollTest : public GridActsOnFocusedRecordTest {
 protected:
  void SetUp() override {
    GridActsOnFocusedRecordTest::SetUp();
    files_->cds->BeforeScroll = [this](TDataSet*) {
      if (!refusing_)
        return;
      ++raises_;
      throw Exception(kNoMove);
    };
  }

  void TearDown() override {
    refusing_ = false;
    GridActsOnFocusedRecordTest::TearDown();
  }

  // The program's timer refreshes the files once; the timer's window
  // procedure tells what the refresh raises.
  void RefreshFromATimer() {
    TTimer timer(nullptr);
    bool fired = false;
    timer.SetInterval(1);
    timer.SetOnTimer([this, &timer, &fired](TObject*) {
      timer.SetEnabled(false);
      fired = true;
      files_->cds->Refresh();
    });
    ASSERT_TRUE(test_support::PumpUntil([&fired] { return fired; }));
    test_support::PumpMessagesUntilIdle();
  }

  // At rest the grid lists the records the dataset holds, in its order,
  // and focuses the one the cursor stands on.
  void ExpectTheDataSetsRowsFocusedOnTheCursor() {
    const Keys shown = ShownKeys();
    const Keys held = DataSetKeys();
    ASSERT_FALSE(shown.empty()) << "the grid lists no row while the dataset holds " << held.size();
    EXPECT_TRUE(std::includes(held.begin(), held.end(), shown.begin(), shown.end()))
        << "every row shown is a record the dataset holds";
    EXPECT_EQ(FocusedKey(), CursorKey());
  }

  bool refusing_ = false;
  int raises_ = 0;
};

TEST_F(GridUnderARefusingBeforeScrollTest, ATimersRefreshKeepsTheRowsAndEachActionTellsItsRefusalOnce) {
  ClickAt(CellPoint(datei_, 2));
  ASSERT_EQ(FocusedKey(), 3);
  refusing_ = true;
  const grid_real_input::TToldErrors told;

  ASSERT_NO_FATAL_FAILURE(RefreshFromATimer());
  EXPECT_GT(raises_, 0) << "the refresh's load met the refusal";
  EXPECT_EQ(told.All(), Texts{kNoMove}) << "the refresh's failure, once";
  ExpectTheDataSetsRowsFocusedOnTheCursor();

  const int raises_before_down = raises_;
  PressKey(VK_DOWN);
  EXPECT_GT(raises_, raises_before_down) << "the Down met the refusal";
  EXPECT_EQ(told.All(), (Texts{kNoMove, kNoMove})) << "the Down's refusal, once";
  EXPECT_EQ(CursorKey(), 3) << "the refused move left the cursor";
  ExpectTheDataSetsRowsFocusedOnTheCursor();

  // A click on file 6's row: refused, and told once.
  const int raises_before_click = raises_;
  ClickAt(CellPoint(datei_, 5));
  EXPECT_GT(raises_, raises_before_click) << "the click met the refusal";
  EXPECT_EQ(told.All(), (Texts{kNoMove, kNoMove, kNoMove})) << "the click's refusal, once";
  EXPECT_EQ(CursorKey(), 3);
  ExpectTheDataSetsRowsFocusedOnTheCursor();

  // The program lets moves go again: the user's next Down moves on.
  refusing_ = false;
  PressKey(VK_DOWN);
  EXPECT_EQ(ShownKeys(), DataSetKeys());
  EXPECT_EQ(FocusedKey(), 4);
  EXPECT_EQ(FocusedKey(), CursorKey());
  EXPECT_EQ(told.All().size(), 3u);
}

}  // namespace grid_acts_on_focused_record_win_test
