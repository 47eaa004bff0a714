// A master view and its details stay whole as a caller drives them:
// - a focused detail freed by its master's data (a refresh, a close, a
//   deleted or filtered-away master record, a changed master key) is told
//   of once, after the master's data controller is done: the form's
//   handler reads the master's state after the action;
// - a detail whose load raises leaves its master laid out and drawn with
//   all its rows and the row collapsed, reports the error once, tells the
//   put-back expansion as a collapse, and no later layout loads it again;
// - a master reload keeps the expanded record's detail and tells only that
//   record's expansion, once, with the record readable, whether its detail
//   is keyed or not and whether it loads or fails;
// - a detail view the program's handler declines is asked for once more in
//   the same request, a detail whose load raised is not;
// - a close of the master's dataset inside a bracket of the program's ends
//   as it does outside one: no records, no rows drawn, the details freed;
// - the selection's event goes out as the view hears of the change inside
//   a program's grid bracket, and waits inside a held move of the data
//   controller.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_master_detail_whole_win_test {

// The pages of the files, with a calculated field whose handler raises on
// one page while armed, as a detail dataset that cannot read a record
// does. Every raise is counted: each is one load of that page.
struct TFailingPages {
  TFailingPages() {
    auto* datei = new TStringField(&cds);
    datei->SetFieldName("Datei");
    datei->SetSize(100);
    datei->SetDataSet(&cds);
    auto* sortkey = new TIntegerField(&cds);
    sortkey->SetFieldName("Sortkey");
    sortkey->SetDataSet(&cds);
    auto* seite = new TStringField(&cds);
    seite->SetFieldName("Seite");
    seite->SetSize(120);
    seite->SetFieldKind(fkCalculated);
    seite->SetDataSet(&cds);
    cds.OnCalcFields = [this, datei, seite](TDataSet*) {
      const std::string page = datei->AsString();
      if (armed && page == bad_page) {
        ++raises;
        throw Exception("Seite " + page + " ist nicht lesbar");
      }
      seite->SetAsString("Seite " + page);
    };
    cds.CreateDataSet();
    source.SetDataSet(&cds);
  }

  void Add(const std::string& page, int32_t key) {
    cds.Append();
    cds.FieldByName("Datei")->SetAsString(page);
    cds.FieldByName("Sortkey")->SetAsInteger(key);
    cds.Post();
  }

  // The message of a raise.
  std::string Error() const { return "Seite " + bad_page + " ist nicht lesbar"; }

  // The page that cannot be read while armed: the second of file 2, or its
  // first ("c1").
  std::string bad_page = "c2";
  bool armed = false;
  int raises = 0;
  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
};

// Three files as master rows; pages "a1", "a2" of file 1, "c1", "c2" of
// file 2, "e1" of file 3.
class MasterDetailWholeTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    view_->OptionsView()->SetGroupByBox(false);
    failing_pages_ = std::make_unique<TFailingPages>();
    for (const char* page : {"a1", "a2"})
      failing_pages_->Add(page, 1);
    for (const char* page : {"c1", "c2"})
      failing_pages_->Add(page, 2);
    failing_pages_->Add("e1", 3);
    failing_pages_->cds.First();
    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, &failing_pages_->source, "Seiten");
  }

  void SetUp() override {
    PagesDetailGridFixture::SetUp();
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { reported_.push_back(error.Message()); };
  }

  void TearDown() override {
    Application->OnException = saved_on_exception_;
    PagesDetailGridFixture::TearDown();
    failing_pages_.reset();
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // The master's layout and paint once the message loop is idle: every
  // master record has its laid-out row, and what the site shows equals a
  // forced full layout and repaint (a layout left half made draws
  // otherwise).
  void ExpectMasterDrawnWhole(int32_t records, const char* what) {
    test_support::PumpMessagesUntilIdle();
    site_->Update();
    ExpectSameAsFullRepaint(what);
    ASSERT_EQ(view_->ViewData()->RecordCount(), records) << what;
    for (int32_t row = 0; row < records; ++row) {
      auto* layout = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(Rows()->ItemIndexOf(row)));
      ASSERT_NE(layout, nullptr) << what << ": row " << row << " is laid out";
      TlxGridTableDataCellViewInfo* cell = layout->GetCellViewInfoByItem(datei_);
      ASSERT_NE(cell, nullptr) << what << ": row " << row;
      std::string text;
      cell->GetText(text);
      EXPECT_EQ(text, "C:\\f" + std::to_string(row + 1) + ".pdf") << what << ": row " << row;
    }
  }

  // A resize of the grid, as the user's drag of the form's border makes.
  void Resize(int32_t width_delta) {
    grid_->SetBounds(grid_->Left(), grid_->Top(), grid_->Width() + width_delta, grid_->Height());
    test_support::PumpMessagesUntilIdle();
    site_->Update();
    test_support::PumpMessagesUntilIdle();
  }

  // A point on the expand button of master row `row`.
  std::optional<TPoint> ExpandButtonPoint(int32_t row) {
    return FindPoint([row](TlxCustomGridHitTest* hit_test) {
      auto* button = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
      return button != nullptr && button->GridRecord() != nullptr && button->GridRecord()->Index() == row;
    });
  }

  std::unique_ptr<TFailingPages> failing_pages_;
  TlxGridDBTableView* pattern_ = nullptr;
  TExceptionEvent saved_on_exception_;
  std::vector<std::string> reported_;
};

// --- a focused detail freed by its master's data --------------------------------

// What a handler of the focus event reads of the master: its rows, its
// focused record and that record's file name ("Null" for a value that is
// not there, "-" with no focused record).
struct MasterState {
  int32_t rows = -1;
  int32_t focused_record = -2;
  std::string file;
  bool operator==(const MasterState&) const = default;
};

void PrintTo(const MasterState& state, std::ostream* out) {
  *out << state.rows << " rows, focused record " << state.focused_record << " (" << state.file << ")";
}

struct MasterAction {
  const char* what;
  std::function<void(TClientDataSet& files)> act;
  MasterState after;
};

void PrintTo(const MasterAction& action, std::ostream* out) { *out << action.what; }

class DetailFreedByItsMasterTest : public MasterDetailWholeTest, public ::testing::WithParamInterface<MasterAction> {
 protected:
  void AfterShow() override {
    MasterDetailWholeTest::AfterShow();
    MasterRow(0)->Expand(false);
    Relayout();
    detail_ = DetailOf(0);
    ASSERT_NE(detail_, nullptr);
    FocusSite();
    Key(VK_DOWN);
    ASSERT_EQ(grid_->FocusedView(), detail_);
    grid_->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView* previous, TlxCustomGridView* focused) {
      FocusMoved(previous, focused);
    };
  }

  // The handler may free the master, which took the focus.
  void FocusMoved(TlxCustomGridView* previous, TlxCustomGridView* focused) {
    heard_.push_back({previous, focused, ReadMaster()});
    if (!std::exchange(free_master_on_focus_, false))
      return;
    delete view_;
    view_ = nullptr;
  }

  MasterState ReadMaster() const {
    TlxCustomDataController* data = view_->DataController();
    MasterState state;
    state.rows = view_->ViewData()->RecordCount();
    state.focused_record = data->FocusedRecordIndex();
    if (state.focused_record < 0) {
      state.file = "-";
      return state;
    }
    const Variant value = data->GetValue(state.focused_record, datei_->Index());
    state.file = value.IsNull() ? "Null" : VarToStr(value);
    return state;
  }

  struct Heard {
    TlxCustomGridView* previous;
    TlxCustomGridView* focused;
    MasterState master;
  };

  TlxGridTableView* detail_ = nullptr;
  std::vector<Heard> heard_;
  bool free_master_on_focus_ = false;
};

TEST_P(DetailFreedByItsMasterTest, TheFormHearsOnceWhatTheMasterIsAfterIt) {
  GetParam().act(*files_->cds);
  ASSERT_EQ(heard_.size(), 1u) << "one focus event";
  EXPECT_EQ(heard_[0].previous, nullptr) << "the detail is gone";
  EXPECT_EQ(heard_[0].focused, view_);
  EXPECT_EQ(grid_->FocusedView(), view_);
  EXPECT_EQ(heard_[0].master, GetParam().after) << "read in the handler";
  EXPECT_EQ(ReadMaster(), GetParam().after) << "read afterwards";
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(heard_.size(), 1u) << "nothing told later";
}

// The handler frees the master view that took the focus, and the details
// with it: the grid is left whole, with no focused view, and paints; the
// dataset works on.
TEST_P(DetailFreedByItsMasterTest, AHandlerThatFreesTheMasterLeavesTheGridWhole) {
  free_master_on_focus_ = true;
  GetParam().act(*files_->cds);
  EXPECT_EQ(view_, nullptr) << "the handler freed the master";
  EXPECT_EQ(heard_.size(), 2u) << "the move, then the focus leaving the master freed";
  EXPECT_EQ(grid_->FocusedView(), nullptr);
  test_support::PumpMessagesUntilIdle();
  grid_->Invalidate();
  grid_->Update();
  test_support::PumpMessagesUntilIdle();
  if (!files_->cds->Active())
    return;
  files_->cds->Refresh();
  test_support::PumpMessagesUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DetailFreedByItsMasterTest,
    ::testing::Values(MasterAction{"Refresh", [](TClientDataSet& files) { files.Refresh(); }, {3, 0, "C:\\f1.pdf"}},
                      MasterAction{"Close", [](TClientDataSet& files) { files.Close(); }, {0, -1, "-"}},
                      MasterAction{"the expanded master record deleted",
                                   [](TClientDataSet& files) {
                                     files.First();
                                     files.Delete();
                                   },
                                   {2, 0, "C:\\f2.pdf"}},
                      MasterAction{"the expanded master record filtered away",
                                   [](TClientDataSet& files) {
                                     files.SetOnFilterRecord([](TDataSet* dataset, bool& accept) {
                                       accept = dataset->FieldByName("Sortkey")->AsInteger() != 1;
                                     });
                                     files.SetFiltered(true);
                                   },
                                   {2, 0, "C:\\f2.pdf"}},
                      MasterAction{"the expanded master record's key changed",
                                   [](TClientDataSet& files) {
                                     files.First();
                                     files.Edit();
                                     files.FieldByName("Sortkey")->SetAsInteger(9);
                                     files.Post();
                                   },
                                   {3, 0, "C:\\f1.pdf"}}));

// --- a detail whose load raises ----------------------------------------------------------

// How master row 1 (file 2, one of whose pages cannot be read) is
// expanded; answers the errors its caller got.
using TExpandFailing = std::function<std::vector<std::string>(MasterDetailWholeTest& test)>;

struct FailingLoad {
  const char* what;
  TExpandFailing expand;
  // The page that cannot be read: "c1" makes the detail's first record
  // fail, so its first locate; "" fails nothing.
  const char* bad_page = "c2";
  // The detail is keyed by "Sortkey;Datei", so that its locates make
  // other providers of the pages wait for it.
  bool keyed = false;
  // The program's OnDetailCollapsed raises when the expansion is put back.
  bool collapse_raises = false;
};

void PrintTo(const FailingLoad& load, std::ostream* out) {
  *out << load.what << (*load.bad_page != '\0' ? ", page " + std::string(load.bad_page) : ", every page readable")
       << (load.keyed ? ", keyed" : "") << (load.collapse_raises ? ", a raising collapse handler" : "");
}

class FailingDetailLoadTest : public MasterDetailWholeTest, public ::testing::WithParamInterface<FailingLoad> {
 public:
  using MasterDetailWholeTest::DetailOf;
  using MasterDetailWholeTest::ExpandButtonPoint;
  using MasterDetailWholeTest::failing_pages_;
  using MasterDetailWholeTest::MasterRow;
  using MasterDetailWholeTest::reported_;
  using PagesDetailGridFixture::Click;
  using PagesDetailGridFixture::Data;
  using PagesDetailGridFixture::files_;
  using PagesDetailGridFixture::Relayout;

  static constexpr const char* kCollapseError = "Zuklappen abgelehnt";

 protected:
  // While the page cannot be read: the detail events as a program that
  // counts its expanded rows hears them (a reload that keeps a record
  // expanded tells its expansion again), the file name of each event's
  // record as its handler reads it, and the level's requests for a view.
  void AfterShow() override {
    MasterDetailWholeTest::AfterShow();
    failing_pages_->bad_page = GetParam().bad_page;
    if (GetParam().keyed)
      pattern_->DataController()->SetKeyFieldNames("Sortkey;Datei");
    Data()->OnDetailExpanded = [this](TlxCustomDataController*, int32_t record) {
      if (!failing_pages_->armed)
        return;
      detail_events_.push_back("expanded " + std::to_string(record));
      files_heard_.push_back(FileOf(record));
    };
    Data()->OnDetailCollapsed = [this](TlxCustomDataController*, int32_t record) {
      if (!failing_pages_->armed)
        return;
      detail_events_.push_back("collapsed " + std::to_string(record));
      files_heard_.push_back(FileOf(record));
      if (GetParam().collapse_raises)
        throw Exception(kCollapseError);
    };
    pattern_->Level()->OnGetGridView = [this](TlxGridLevel*, TlxCustomGridRecord*, TlxCustomGridView*&) {
      if (failing_pages_->armed)
        ++views_asked_while_unreadable_;
    };
  }

  // The file name of master record `record` as the data controller reads
  // it ("Null" for a value that is not there).
  std::string FileOf(int32_t record) const {
    if (record < 0 || record >= Data()->GetRecordCount())
      return "no record";
    const Variant value = Data()->GetValue(record, datei_->Index());
    return value.IsNull() ? "Null" : VarToStr(value);
  }

  // What the detail events of master row `row` read: its file, once per
  // event.
  std::vector<std::string> FileHeardFor(int32_t row, size_t events) const {
    return std::vector<std::string>(events, "C:\\f" + std::to_string(row + 1) + ".pdf");
  }

  std::vector<std::string> detail_events_;
  std::vector<std::string> files_heard_;
  int views_asked_while_unreadable_ = 0;
};

// A detail's load lists every page with what could be read and runs to its
// end; the row expands, and the page's error is told once.
TEST_P(FailingDetailLoadTest, EveryPageIsListedTheErrorReportedOnceAndNothingLoadsAgain) {
  ExpectMasterDrawnWhole(3, "before");
  const std::vector<std::string> to_caller = GetParam().expand(*this);
  test_support::PumpMessagesUntilIdle();
  std::vector<std::string> errors = to_caller;
  errors.insert(errors.end(), reported_.begin(), reported_.end());
  EXPECT_EQ(errors, std::vector<std::string>{failing_pages_->Error()})
      << "reported once, to the caller or by the application; nothing collapses";
  // A keyed detail's locates make the pattern over the same pages wait for
  // the load; it reads the pages again once the load is done, and meets
  // the same page.
  const int raises = failing_pages_->raises;
  EXPECT_GE(raises, 1);
  if (!GetParam().keyed) {
    EXPECT_EQ(raises, 1) << "loaded once";
  }
  EXPECT_EQ(views_asked_while_unreadable_, 1) << "the detail is made once";
  EXPECT_TRUE(MasterRow(1)->GetExpanded()) << "the row expands";
  const int32_t record = MasterRow(1)->RecordIndex();
  EXPECT_EQ(detail_events_, std::vector<std::string>{"expanded " + std::to_string(record)});
  EXPECT_EQ(files_heard_, FileHeardFor(1, 1)) << "the event's record is read whole";
  ASSERT_TRUE(MasterRow(1)->HasActiveDetailGridView()) << "the detail stays";
  TlxGridTableView* detail = DetailOf(1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->DataController()->GetRecordCount(), 2) << "every page listed";
  ExpectMasterDrawnWhole(3, "after the load");

  const size_t reported = reported_.size();
  Resize(-40);
  Resize(+40);
  ExpectMasterDrawnWhole(3, "after resizes");
  EXPECT_EQ(reported_.size(), reported) << "nothing reported again";
  EXPECT_EQ(failing_pages_->raises, raises) << "no layout loads the detail again";
  EXPECT_TRUE(MasterRow(1)->HasActiveDetailGridView());
  EXPECT_EQ(detail_events_.size(), 1u) << "nothing told again";

  // Collapsed and expanded anew with the pages readable, the detail loads
  // once more and shows them.
  failing_pages_->armed = false;
  MasterRow(1)->Collapse(false);
  Relayout();
  MasterRow(1)->Expand(false);
  Relayout();
  detail = DetailOf(1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->DataController()->GetRecordCount(), 2);
}

namespace failing_load {

std::vector<std::string> ByTheProgram(MasterDetailWholeTest& base) {
  auto& test = static_cast<FailingDetailLoadTest&>(base);
  test.failing_pages_->armed = true;
  std::vector<std::string> errors;
  try {
    test.MasterRow(1)->Expand(false);
  } catch (const Exception& error) {
    errors.push_back(error.Message());
  }
  return errors;
}

std::vector<std::string> ByAClick(MasterDetailWholeTest& base) {
  auto& test = static_cast<FailingDetailLoadTest&>(base);
  const std::optional<TPoint> button = test.ExpandButtonPoint(1);
  EXPECT_TRUE(button.has_value());
  test.failing_pages_->armed = true;
  if (button.has_value())
    test.Click(*button);
  return {};
}

std::vector<std::string> ThroughTheDataController(MasterDetailWholeTest& base) {
  auto& test = static_cast<FailingDetailLoadTest&>(base);
  const int32_t record = test.MasterRow(1)->RecordIndex();
  test.failing_pages_->armed = true;
  std::vector<std::string> errors;
  try {
    EXPECT_TRUE(test.Data()->ChangeDetailExpanding(record, true));
  } catch (const Exception& error) {
    errors.push_back(error.Message());
  }
  return errors;
}

// Master row 1 expanded with its pages readable, then `reload` of the
// master's dataset while the page cannot be read.
std::vector<std::string> ExpandedThenReloaded(MasterDetailWholeTest& base,
                                              const std::function<void(TClientDataSet& files)>& reload) {
  auto& test = static_cast<FailingDetailLoadTest&>(base);
  // A keyed pattern's key change moves the master to the pages' cursor
  // (the first page, of file 1) and expands that row: master row 1 is to be
  // the one expanded row.
  test.MasterRow(0)->Collapse(false);
  test.MasterRow(1)->Expand(false);
  test.Relayout();
  EXPECT_NE(test.DetailOf(1), nullptr);
  for (const int32_t row : {0, 2})
    EXPECT_FALSE(test.MasterRow(row)->GetExpanded()) << "before the reload, row " << row;
  test.failing_pages_->armed = true;
  std::vector<std::string> errors;
  try {
    reload(*test.files_->cds);
  } catch (const Exception& error) {
    errors.push_back(error.Message());
  }
  return errors;
}

std::vector<std::string> AsTheMasterReloads(MasterDetailWholeTest& base) {
  return ExpandedThenReloaded(base, [](TClientDataSet& files) { files.Refresh(); });
}

// A change of another master record than the expanded one, posted.
std::vector<std::string> AsAPostedMasterChangeReloads(MasterDetailWholeTest& base) {
  return ExpandedThenReloaded(base, [](TClientDataSet& files) {
    files.First();
    files.Edit();
    files.FieldByName("Groesse")->SetAsFloat(123.0);
    files.Post();
  });
}

}  // namespace failing_load

INSTANTIATE_TEST_SUITE_P(
    Loads, FailingDetailLoadTest,
    ::testing::Values(
        FailingLoad{"expanded by the program", failing_load::ByTheProgram},
        FailingLoad{"expanded by a click on the expand button", failing_load::ByAClick},
        FailingLoad{"expanded through the data controller", failing_load::ThroughTheDataController},
        FailingLoad{"expanded before, loaded again as the master reloads", failing_load::AsTheMasterReloads},
        FailingLoad{"expanded by the program", failing_load::ByTheProgram, "c1", true},
        FailingLoad{"expanded by a click on the expand button", failing_load::ByAClick, "c1", true},
        FailingLoad{"expanded through the data controller", failing_load::ThroughTheDataController, "c1", true},
        FailingLoad{"expanded by the program", failing_load::ByTheProgram, "c2", false, true},
        FailingLoad{"expanded by a click on the expand button", failing_load::ByAClick, "c2", false, true},
        FailingLoad{"expanded through the data controller", failing_load::ThroughTheDataController, "c2", false, true},
        FailingLoad{"expanded by the program", failing_load::ByTheProgram, "c1", true, true},
        FailingLoad{"expanded by a click on the expand button", failing_load::ByAClick, "c1", true, true},
        FailingLoad{"expanded before, loaded again as the master reloads", failing_load::AsTheMasterReloads, "c1",
                    true},
        FailingLoad{"expanded before, loaded again as a posted master change reloads",
                    failing_load::AsAPostedMasterChangeReloads, "c1", true}));

// The same reloads with every page readable: the detail is made once more
// for the expanded record only, and shows its pages.
class ReadableDetailReloadTest : public FailingDetailLoadTest {};

TEST_P(ReadableDetailReloadTest, OnlyTheExpandedRecordIsToldOnceAndItsDetailMadeOnce) {
  const std::vector<std::string> to_caller = GetParam().expand(*this);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(to_caller, std::vector<std::string>{});
  EXPECT_EQ(reported_, std::vector<std::string>{});
  EXPECT_EQ(failing_pages_->raises, 0);
  const int32_t record = MasterRow(1)->RecordIndex();
  EXPECT_EQ(detail_events_, std::vector<std::string>{"expanded " + std::to_string(record)})
      << "the kept expansion is told again, for its record alone";
  EXPECT_EQ(files_heard_, FileHeardFor(1, 1)) << "after the master's rows are read";
  EXPECT_EQ(views_asked_while_unreadable_, 1) << "the detail is made once in the reload";
  for (const int32_t row : {0, 2})
    EXPECT_FALSE(MasterRow(row)->GetExpanded()) << "row " << row << " was not expanded";
  ASSERT_TRUE(MasterRow(1)->GetExpanded());
  TlxGridTableView* detail = DetailOf(1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->DataController()->GetRecordCount(), 2);
  ExpectMasterDrawnWhole(3, "after the reload");
}

INSTANTIATE_TEST_SUITE_P(Reloads, ReadableDetailReloadTest,
                         ::testing::Values(FailingLoad{"expanded before, loaded again as the master reloads",
                                                       failing_load::AsTheMasterReloads, "", true},
                                           FailingLoad{
                                               "expanded before, loaded again as a posted master change reloads",
                                               failing_load::AsAPostedMasterChangeReloads, "", true}));

// --- a detail view the program declines -------------------------------------------------

// The level's handler answers no view for the file in master row 1; the
// other files keep the pattern's.
class DeclinedDetailViewTest : public MasterDetailWholeTest {
 protected:
  void AfterShow() override {
    MasterDetailWholeTest::AfterShow();
    declined_record_ = MasterRow(1)->RecordIndex();
    shown_record_ = MasterRow(0)->RecordIndex();
    pattern_->Level()->OnGetGridView = [this](TlxGridLevel*, TlxCustomGridRecord* master, TlxCustomGridView*& view) {
      const int32_t record = master != nullptr ? master->RecordIndex() : -1;
      asked_for_.push_back(record);
      if (record == declined_record_)
        view = nullptr;
    };
  }

  int32_t declined_record_ = -1;
  int32_t shown_record_ = -1;
  std::vector<int32_t> asked_for_;
};

struct DetailRequest {
  const char* what;
  // Asks for the detail view of `record` (shown in master row `row`).
  std::function<TObject*(TlxCustomGridTableView& master, int32_t row, int32_t record)> request;
};

void PrintTo(const DetailRequest& request, std::ostream* out) { *out << request.what; }

class DeclinedDetailRequestTest : public DeclinedDetailViewTest, public ::testing::WithParamInterface<DetailRequest> {};

TEST_P(DeclinedDetailRequestTest, TheHandlerIsAskedOnceMoreWhenNothingWasMadeAndOnceWhenAViewWas) {
  TlxCustomGridTableView& master = *view_;
  EXPECT_EQ(GetParam().request(master, 1, declined_record_), nullptr);
  EXPECT_EQ(asked_for_, (std::vector<int32_t>{declined_record_, declined_record_}))
      << "the request runs once more, as a re-creation";
  EXPECT_TRUE(reported_.empty());

  asked_for_.clear();
  EXPECT_NE(GetParam().request(master, 0, shown_record_), nullptr);
  EXPECT_EQ(asked_for_, std::vector<int32_t>{shown_record_}) << "a view made is asked for once";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DeclinedDetailRequestTest,
    ::testing::Values(DetailRequest{"by the data controller",
                                    [](TlxCustomGridTableView& master, int32_t, int32_t record) {
                                      return master.DataController()->GetDetailLinkObject(record, 0);
                                    }},
                      DetailRequest{"by the master row",
                                    [](TlxCustomGridTableView& master, int32_t row, int32_t) -> TObject* {
                                      return grid_pages_detail::MasterRow(master, row)->ActiveDetailGridView();
                                    }}));

// --- a close of the master's dataset ------------------------------------------------------

struct CloseBracket {
  const char* what;
  // Runs `close` inside the bracket the program opens on the master view.
  std::function<void(TlxGridDBTableView& master, const std::function<void()>& close)> around;
};

void PrintTo(const CloseBracket& bracket, std::ostream* out) { *out << bracket.what; }

class ClosedMasterTest : public MasterDetailWholeTest, public ::testing::WithParamInterface<CloseBracket> {
 protected:
  // Master row 0 shows its pages.
  void AfterShow() override {
    MasterDetailWholeTest::AfterShow();
    MasterRow(0)->Expand(false);
    Relayout();
  }

  // The bounds of master row 0's file name cell.
  TRect FirstFileCell() const {
    auto* layout = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(Rows()->ItemIndexOf(0)));
    TlxGridTableDataCellViewInfo* cell = layout != nullptr ? layout->GetCellViewInfoByItem(datei_) : nullptr;
    return cell != nullptr ? cell->BoundsRect : TRect();
  }

  // The colours the site shows inside `rect`: one where nothing is drawn
  // on the background, more where a text is.
  size_t ColoursIn(const TRect& rect) const {
    const test_support::WindowPixels pixels = Pixels();
    std::set<COLORREF> colours;
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x)
        colours.insert(pixels.At(x, y));
    return colours.size();
  }
};

TEST_P(ClosedMasterTest, NoRowIsLeftOrDrawnAndTheExpandedDetailIsFreed) {
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  TlxGridViewWatch detail_alive(detail);
  Calculate();
  // Inside its borders.
  const TRect file_cell = FirstFileCell().Inflate(-2, -2);
  ASSERT_FALSE(file_cell.IsEmpty());
  ASSERT_GT(ColoursIn(file_cell), 1u) << "the first file's name is drawn";

  GetParam().around(*view_, [this] { files_->cds->Close(); });
  EXPECT_EQ(Data()->GetRecordCount(), 0) << "once the bracket ends";
  EXPECT_EQ(view_->ViewData()->RecordCount(), 0) << "once the bracket ends";
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Data()->GetRecordCount(), 0) << "after the message loop";
  EXPECT_EQ(view_->ViewData()->RecordCount(), 0) << "after the message loop";
  EXPECT_FALSE(detail_alive.Alive()) << "the expanded record's detail is freed";
  EXPECT_EQ(pattern_->CloneCount(), 0);

  Calculate();
  EXPECT_EQ(Rows()->Count(), 0) << "after a full layout";
  EXPECT_EQ(ColoursIn(file_cell), 1u) << "after a full repaint, no file name is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, ClosedMasterTest,
    ::testing::Values(
        CloseBracket{"outside any bracket", [](TlxGridDBTableView&, const std::function<void()>& close) { close(); }},
        CloseBracket{"inside the data controller's bracket",
                     [](TlxGridDBTableView& master, const std::function<void()>& close) {
                       TUpdateScope bracket(*master.DataController());
                       close();
                     }},
        CloseBracket{"inside the view's bracket", [](TlxGridDBTableView& master, const std::function<void()>& close) {
                       TUpdateScope bracket(master);
                       close();
                     }}));

// --- the selection's event ---------------------------------------------------------------

class SelectionEventTest : public MasterDetailWholeTest {
 protected:
  void BuildView() override {
    MasterDetailWholeTest::BuildView();
    view_->OptionsSelection()->SetMultiSelect(true);
    view_->OnSelectionChanged = [this](TlxCustomGridTableView* view) { Heard(view); };
  }

  void AfterShow() override {
    MasterDetailWholeTest::AfterShow();
    view_->DataController()->ClearSelection();
    test_support::PumpMessagesUntilIdle();
    heard_.clear();
  }

  // The handler frees the view, whose handler this is: nothing of the
  // handler's own is touched afterwards.
  void Heard(TlxCustomGridTableView* view) {
    heard_.push_back(view->DataController()->GetSelectedCount());
    if (!std::exchange(free_on_event_, false))
      return;
    delete view_;
    view_ = nullptr;
  }

  void SelectRow(int32_t row) { view_->DataController()->ChangeRowSelection(row, true); }

  // The grid works on without the master: it paints, and the detail
  // level's pattern is its one view.
  void ExpectGridWholeWithoutTheMaster() {
    EXPECT_EQ(view_, nullptr);
    EXPECT_EQ(grid_->FocusedView(), nullptr);
    EXPECT_EQ(grid_->ViewCount(), 1);
    grid_->Invalidate();
    grid_->Update();
    test_support::PumpMessagesUntilIdle();
  }

  std::vector<int32_t> heard_;
  bool free_on_event_ = false;
};

TEST_F(SelectionEventTest, InsideTheProgramsGridBracketEachSelectionIsHeardAsItIsMade) {
  {
    TUpdateScope<TlxCustomGrid> bracket(*grid_);
    SelectRow(1);
    EXPECT_EQ(heard_, std::vector<int32_t>{1});
    SelectRow(2);
    EXPECT_EQ(heard_, (std::vector<int32_t>{1, 2}));
  }
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(heard_, (std::vector<int32_t>{1, 2})) << "nothing more at the bracket's end";
}

TEST_F(SelectionEventTest, InsideAHeldMoveTheEventWaitsForTheMovesEnd) {
  {
    TlxGridChangesHeld held(view_);
    SelectRow(1);
    SelectRow(2);
    EXPECT_EQ(heard_, std::vector<int32_t>{}) << "nothing while the move is held";
  }
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(heard_.back(), 2) << "the handler reads the selection after the move";
}

TEST_F(SelectionEventTest, AViewFreedFromItInsideTheProgramsBracketLeavesTheGridWhole) {
  free_on_event_ = true;
  {
    TUpdateScope<TlxCustomGrid> bracket(*grid_);
    SelectRow(1);
    EXPECT_EQ(heard_, std::vector<int32_t>{1});
  }
  test_support::PumpMessagesUntilIdle();
  ExpectGridWholeWithoutTheMaster();
}

TEST_F(SelectionEventTest, AViewFreedFromItAfterAHeldMoveLeavesTheGridWhole) {
  free_on_event_ = true;
  {
    TlxGridChangesHeld held(view_);
    SelectRow(1);
    SelectRow(2);
  }
  EXPECT_EQ(heard_.size(), 1u);
  test_support::PumpMessagesUntilIdle();
  ExpectGridWholeWithoutTheMaster();
}

}  // namespace grid_master_detail_whole_win_test
