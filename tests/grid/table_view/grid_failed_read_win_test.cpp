// A master/detail grid over datasets that cannot read one record (a
// calculated field whose handler raises), as a program drives it:
// - a focus move onto that record, by code, a key or a click, reports the
//   error once and leaves the focus and the dataset's cursor on the same
//   record, so that the program's next edit of the focused row lands in
//   the record the user sees;
// - a reload that meets the record, in the master or in a detail, runs to
//   its end: it reports the error once, lists every record with the value
//   the handler could not give empty, leaves the focus on the cursor's
//   record and the view drawn whole; nothing is read again later inside
//   the program's next work.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/platform/db/failing_records.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_failed_read_win_test {

using db_test::TFailingRecords;
using Names = std::vector<std::string>;

using grid_failed_read::FailedReadGridTest;

// --- a failed focus move ------------------------------------------------------------------

struct FocusMove {
  const char* what;
  const char* bad_name;
  std::function<void(FailedReadGridTest& test)> move;
};

void PrintTo(const FocusMove& move, std::ostream* out) { *out << move.what; }

class FailedFocusMoveTest : public FailedReadGridTest, public ::testing::WithParamInterface<FocusMove> {
 public:
  using FailedReadGridTest::Key;
  using FailedReadGridTest::NameCellPoint;
  using FileListGridFixture::Click;
  using FileListGridFixture::view_;
};

TEST_P(FailedFocusMoveTest, TheFocusAndTheCursorStayOnOneRecordAndAnEditLandsThere) {
  TlxCustomDataController& data = *view_->DataController();
  data.SetFocusedRowIndex(1);
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(customers_->nr->AsInteger(), 2);
  customers_->bad_name = GetParam().bad_name;
  customers_->armed = true;

  EXPECT_EQ(ErrorsOf([this] { GetParam().move(*this); }), Names{customers_->Error()}) << "told once";

  EXPECT_EQ(data.FocusedRowIndex(), 1);
  EXPECT_EQ(customers_->nr->AsInteger(), 2) << "the dataset's cursor on the focused record";

  customers_->armed = false;
  data.Edit();
  data.SetEditingValue(name_->Index(), Variant("Neu"));
  data.Post();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(customers_->Names(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Kunde 5"}));
  EXPECT_EQ(MasterNames(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Kunde 5"}));
}

namespace focus_move {

void ByCode(FailedReadGridTest& base) {
  static_cast<FailedFocusMoveTest&>(base).view_->DataController()->SetFocusedRowIndex(2);
}

void ByTheDownKey(FailedReadGridTest& base) { static_cast<FailedFocusMoveTest&>(base).Key(VK_DOWN); }

void ByTheUpKey(FailedReadGridTest& base) { static_cast<FailedFocusMoveTest&>(base).Key(VK_UP); }

void ByTheEndKey(FailedReadGridTest& base) { static_cast<FailedFocusMoveTest&>(base).Key(VK_END); }

void ByAClick(FailedReadGridTest& base) {
  auto& test = static_cast<FailedFocusMoveTest&>(base);
  const std::optional<TPoint> cell = test.NameCellPoint(3);
  ASSERT_TRUE(cell.has_value());
  test.Click(*cell);
}

}  // namespace focus_move

INSTANTIATE_TEST_SUITE_P(Moves, FailedFocusMoveTest,
                         ::testing::Values(FocusMove{"by code", "Kunde 3", focus_move::ByCode},
                                           FocusMove{"by the Down key", "Kunde 3", focus_move::ByTheDownKey},
                                           FocusMove{"by the Up key", "Kunde 1", focus_move::ByTheUpKey},
                                           FocusMove{"by the End key", "Kunde 5", focus_move::ByTheEndKey},
                                           FocusMove{"by a click on a row", "Kunde 4", focus_move::ByAClick}));

// --- a reload that fails part-way ----------------------------------------------------------

struct FailedReload {
  const char* what;
  // Expands what the reload needs and makes it fail; answers the data
  // controller that failed (the master's or a detail's).
  std::function<TlxCustomDataController*(FailedReadGridTest& test)> prepare;
  std::function<void(FailedReadGridTest& test)> reload;
  // The records the failed controller lists: every record of its dataset.
  int32_t records_listed;
  // The master row whose detail failed (-1: the master failed), and its
  // lines once read again.
  int32_t detail_row = -1;
  int32_t lines_read_again = 0;
};

void PrintTo(const FailedReload& reload, std::ostream* out) { *out << reload.what; }

class FailedReloadTest : public FailedReadGridTest, public ::testing::WithParamInterface<FailedReload> {
 public:
  using FailedReadGridTest::customers_;
  using FailedReadGridTest::DetailOf;
  using FailedReadGridTest::lines_;
  using FailedReadGridTest::MasterRow;
  using FileListGridFixture::Relayout;
  using FileListGridFixture::view_;
};

TEST_P(FailedReloadTest, EveryRowStaysReadableAndTheNextReloadIsWhole) {
  TlxCustomDataController* failed = GetParam().prepare(*this);
  ASSERT_NE(failed, nullptr);
  const TAliveToken failed_alive = failed->AliveToken();
  const bool in_master = failed == view_->DataController();
  TFailingRecords& records = in_master ? *customers_ : *lines_;

  EXPECT_EQ(ErrorsOf([this] { GetParam().reload(*this); }), Names{records.Error()}) << "told once";

  ExpectRowsReadable(*view_->DataController(), "master");
  const int32_t focused = view_->DataController()->FocusedRecordIndex();
  if (focused >= 0) {
    EXPECT_EQ(VarToStr(view_->DataController()->GetValue(focused, name_->Index())), customers_->name->AsString())
        << "the master's cursor on its focused record";
  }
  if (failed_alive.Alive()) {
    ExpectRowsReadable(*failed, "the failed controller");
    EXPECT_EQ(failed->GetRecordCount(), GetParam().records_listed);
  }
  ExpectSameAsFullRepaint("after the failed reload");

  records.armed = false;
  records.cds.Refresh();
  test_support::PumpMessagesUntilIdle();
  ExpectRowsReadable(*view_->DataController(), "master, reloaded");
  EXPECT_EQ(MasterNames(), customers_->Names());
  ExpectSameAsFullRepaint("after the next reload");
  if (in_master) {
    // Customer 4 opens its lines.
    MasterRow(3)->Expand(false);
    Relayout();
    TlxGridTableView* detail = DetailOf(3);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->DataController()->GetRecordCount(), 2);
    return;
  }
  TlxGridTableView* detail = DetailOf(GetParam().detail_row);
  ASSERT_NE(detail, nullptr);
  ExpectRowsReadable(*detail->DataController(), "detail, reloaded");
  EXPECT_EQ(detail->DataController()->GetRecordCount(), GetParam().lines_read_again);
}

namespace failed_reload {

// The master's focus and the cursor on its last row, past the customer
// that fails.
TlxCustomDataController* FocusLastCustomer(FailedReadGridTest& test) {
  TlxCustomDataController* data = test.view_->DataController();
  data->SetFocusedRowIndex(4);
  test_support::PumpMessagesUntilIdle();
  return data;
}

void EnableControlsAfterABatch(FailedReadGridTest& test) {
  TFailingRecords& customers = *test.customers_;
  TControlsDisabledScope quiet(customers.cds);
  customers.cds.Append();
  customers.nr->SetAsInteger(6);
  customers.name->SetAsString("Kunde 6");
  customers.cds.Post();
  customers.armed = true;
}

void APostedEdit(FailedReadGridTest& test) {
  TFailingRecords& customers = *test.customers_;
  customers.cds.Edit();
  customers.name->SetAsString("Kunde 1a");
  customers.armed = true;
  customers.cds.Post();
}

// The lines of the customer in master row `row` shown and focused on their
// last; their second cannot be read while armed.
TlxCustomDataController* ExpandCustomer(FailedReadGridTest& base, int32_t row) {
  auto& test = static_cast<FailedReloadTest&>(base);
  test.MasterRow(row)->Expand(false);
  test.Relayout();
  TlxGridTableView* detail = test.DetailOf(row);
  if (detail == nullptr)
    return nullptr;
  TlxCustomDataController* data = detail->DataController();
  data->SetFocusedRowIndex(data->GetRowCount() - 1);
  test.lines_->bad_name = "Zeile " + std::to_string(row + 1) + ".2";
  test.lines_->cds.First();
  return data;
}

TlxCustomDataController* ExpandFirstCustomer(FailedReadGridTest& base) { return ExpandCustomer(base, 0); }

void TheDetailDataSetRefreshed(FailedReadGridTest& base) {
  auto& test = static_cast<FailedReloadTest&>(base);
  test.lines_->armed = true;
  test.lines_->cds.Refresh();
}

// Customer 4's lines expanded, the master's focus on customer 1.
TlxCustomDataController* ExpandFourthCustomerFocusAway(FailedReadGridTest& base) {
  TlxCustomDataController* detail = ExpandCustomer(base, 3);
  auto& test = static_cast<FailedReloadTest&>(base);
  test.view_->DataController()->SetFocusedRowIndex(0);
  test_support::PumpMessagesUntilIdle();
  return detail;
}

// A third line of customer 4 appended; the post's reload fails.
void ALineAppended(FailedReadGridTest& base) {
  auto& test = static_cast<FailedReloadTest&>(base);
  TFailingRecords& lines = *test.lines_;
  lines.cds.Append();
  lines.kunde->SetAsInteger(4);
  lines.nr->SetAsInteger(3);
  lines.name->SetAsString("Zeile 4.3");
  lines.armed = true;
  lines.cds.Post();
}

}  // namespace failed_reload

INSTANTIATE_TEST_SUITE_P(
    Reloads, FailedReloadTest,
    ::testing::Values(
        FailedReload{"EnableControls after a batch change", failed_reload::FocusLastCustomer,
                     failed_reload::EnableControlsAfterABatch, 6},
        FailedReload{"a posted edit's reload", failed_reload::FocusLastCustomer, failed_reload::APostedEdit, 5},
        FailedReload{"the detail dataset's Refresh", failed_reload::ExpandFirstCustomer,
                     failed_reload::TheDetailDataSetRefreshed, 3, 0, 3},
        FailedReload{"a line appended while the master row is away", failed_reload::ExpandFourthCustomerFocusAway,
                     failed_reload::ALineAppended, 3, 3, 3}));

}  // namespace grid_failed_read_win_test

// --- the next work after a master reload that met an unreadable record ------------------------

namespace grid_failed_read_win_test {

struct NextWork {
  const char* what;
  std::function<void(FailedReadGridTest& test)> work;
};

void PrintTo(const NextWork& work, std::ostream* out) { *out << work.what; }

class FailedReloadNextWorkTest : public FailedReadGridTest,
                                 public ::testing::WithParamInterface<std::tuple<FailedReload, NextWork>> {};

// Customer 1's lines expanded (a collapse has something to do), the
// master's focus and the cursor on customer 5, past the customer that
// fails. The failed reload listed every customer; paints, however many,
// read no record again, and the program's next work with the grid, the
// handler quiet, shows every customer, with the focus and the cursor on
// one record.
TEST_P(FailedReloadNextWorkTest, ShowsEveryRecordOnceTheHandlerIsQuiet) {
  const FailedReload& reload = std::get<0>(GetParam());
  MasterRow(0)->Expand(false);
  Relayout();
  reload.prepare(*this);
  EXPECT_EQ(ErrorsOf([&] { reload.reload(*this); }), Names{customers_->Error()}) << "told once";
  customers_->armed = false;
  TlxCustomDataController& data = *view_->DataController();
  ASSERT_EQ(data.GetRecordCount(), reload.records_listed) << "every customer, at once";
  for (int paint = 0; paint < 3; ++paint)
    Repaint();
  EXPECT_EQ(data.GetRecordCount(), reload.records_listed) << "a paint reads nothing again";

  EXPECT_EQ(ErrorsOf([this] { std::get<1>(GetParam()).work(*this); }), Names{});

  ExpectRowsReadable(data, "master");
  const int32_t focused = data.FocusedRecordIndex();
  ASSERT_GE(focused, 0);
  EXPECT_EQ(VarToStr(data.GetValue(focused, name_->Index())), customers_->name->AsString())
      << "the cursor on the focused record";
  Names names = MasterNames();
  std::sort(names.begin(), names.end());
  Names all = customers_->Names();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(names, all) << "every customer";
  ExpectSameAsFullRepaint("after the next work");
}

namespace next_work {

void TheDownKey(FailedReadGridTest& test) { test.Key(VK_DOWN); }

void AClickOnTheSecondRow(FailedReadGridTest& test) {
  const std::optional<TPoint> cell = test.NameCellPoint(1);
  ASSERT_TRUE(cell.has_value());
  test.Click(*cell);
}

void CollapseAll(FailedReadGridTest& test) {
  test.view_->ViewData()->Collapse(true);
  test.Relayout();
}

void ExpandTheSecondCustomer(FailedReadGridTest& test) {
  test.MasterRow(1)->Expand(false);
  test.Relayout();
}

void SortByName(FailedReadGridTest& test) {
  test.view_->DataController()->ChangeSortOrder(test.name_->Index(), soDescending);
  test.Relayout();
}

}  // namespace next_work

namespace failed_reload {

void TheDataSetRefreshed(FailedReadGridTest& test) {
  TFailingRecords& customers = *test.customers_;
  customers.armed = true;
  customers.cds.Refresh();
}

// The data source enabled again: its links hear the dataset open.
void TheDataSourceEnabledAgain(FailedReadGridTest& test) {
  TFailingRecords& customers = *test.customers_;
  customers.source.SetEnabled(false);
  customers.armed = true;
  customers.source.SetEnabled(true);
}

}  // namespace failed_reload

INSTANTIATE_TEST_SUITE_P(
    NextWorks, FailedReloadNextWorkTest,
    ::testing::Combine(::testing::Values(FailedReload{"EnableControls after a batch change",
                                                      failed_reload::FocusLastCustomer,
                                                      failed_reload::EnableControlsAfterABatch, 6},
                                         FailedReload{"a posted edit's reload", failed_reload::FocusLastCustomer,
                                                      failed_reload::APostedEdit, 5},
                                         FailedReload{"the dataset's Refresh", failed_reload::FocusLastCustomer,
                                                      failed_reload::TheDataSetRefreshed, 5},
                                         FailedReload{"the data source enabled again", failed_reload::FocusLastCustomer,
                                                      failed_reload::TheDataSourceEnabledAgain, 5}),
                       ::testing::Values(NextWork{"the Down key", next_work::TheDownKey},
                                         NextWork{"a click on the second row", next_work::AClickOnTheSecondRow},
                                         NextWork{"collapse all", next_work::CollapseAll},
                                         NextWork{"expanding the second customer", next_work::ExpandTheSecondCustomer},
                                         NextWork{"a sort by name", next_work::SortByName})));

// --- the program's and the user's edit after a reload that met an unreadable record -----------

// The failed Refresh listed every customer and kept the focus on customer
// 5, where the cursor stayed: the program's edit of the focused row through
// the data controller lands in customer 5. The user's click then focuses
// another row, and what the user types into its cell lands in that
// customer only.
TEST_F(FailedReadGridTest, AfterAFailedRefreshOnlyTheRecordShownFocusedIsEdited) {
  TlxCustomDataController& data = *view_->DataController();
  data.SetFocusedRowIndex(4);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(ErrorsOf([this] { failed_reload::TheDataSetRefreshed(*this); }), Names{customers_->Error()});
  customers_->armed = false;
  ASSERT_EQ(data.FocusedRowIndex(), 4);
  EXPECT_EQ(data.GetRecordCount(), 5) << "every customer";

  EXPECT_EQ(ErrorsOf([&] { data.Edit(); }), Names{});
  EXPECT_EQ(ErrorsOf([&] { data.SetEditingValue(name_->Index(), Variant("Neu 5")); }), Names{});
  EXPECT_EQ(ErrorsOf([&] { data.Post(); }), Names{});
  EXPECT_EQ(customers_->cds.State(), dsBrowse);
  EXPECT_EQ(customers_->Names(), (Names{"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Neu 5"}))
      << "the change in the focused customer only";

  // The user's way: a click on customer 2's name, the editor, typing, Enter.
  view_->OptionsSelection()->SetCellSelect(true);
  const std::optional<TPoint> cell = NameCellPoint(1);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(ErrorsOf([&] { Click(*cell); }), Names{});
  ASSERT_EQ(data.FocusedRowIndex(), 1);
  EXPECT_EQ(data.GetRecordCount(), 5);
  view_->Controller()->SetFocusedItem(name_);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(ErrorsOf([this] {
              test_support::SendText(site_->Handle(), "N");
              test_support::PumpMessagesUntilIdle();
              test_support::SendText(GetFocus(), "eu");
              test_support::SendKey(GetFocus(), VK_RETURN, false, false);
              test_support::PumpMessagesUntilIdle();
            }),
            Names{});
  EXPECT_EQ(MasterNames(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Neu 5"}));
  EXPECT_EQ(customers_->Names(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Neu 5"}));
}

// --- the in-place editor's post whose reload cannot read the posted record ----------------

// The names' text handler refuses the bad record once it is posted, as a
// program's OnGetText that meets bad data: the controller keeps the text
// of a field with a text handler, so the handler runs for each record a
// reload reads, after the record's values are stored. While the record is
// edited, the editor's reads of it pass. The master is sorted by name, as
// a click on its header sorts it.
class FailedTextReadGridTest : public FailedReadGridTest {
 public:
  void AddFiles() override {
    FailedReadGridTest::AddFiles();
    TFailingRecords& data = *customers_;
    data.cds.OnCalcFields = [&data](TDataSet*) { data.anzeige->SetAsString("[" + data.name->AsString() + "]"); };
    data.name->OnGetText = [&data](TField* field, std::string& text, bool) {
      text = field->AsString();
      if (data.armed && text == data.bad_name && data.cds.State() == dsBrowse) {
        ++data.raises;
        throw Exception(data.Error());
      }
    };
  }
};

// The user types a new name into customer 2's cell and leaves the row by
// the Down key; the post's reload cannot read the posted record's text.
// The error is told once; every customer is listed, the posted one with
// its text empty, and the focus is on the row of the cursor's record. The
// user's next click focuses the row clicked; the typed name is in customer
// 2 only.
TEST_F(FailedTextReadGridTest, APostByTheDownKeyWhoseReloadFailsLeavesTheFocusOnTheCursorsRecordOrOnNone) {
  TlxCustomDataController& data = *view_->DataController();
  data.ChangeSortOrder(name_->Index(), soAscending);
  view_->OptionsSelection()->SetCellSelect(true);
  data.SetFocusedRowIndex(1);
  view_->Controller()->SetFocusedItem(name_);
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(site_->Handle(), "N");
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(GetFocus(), "eu");
  test_support::PumpMessagesUntilIdle();
  customers_->bad_name = "Neu";
  customers_->armed = true;

  EXPECT_EQ(ErrorsOf([this] { test_support::SendKey(GetFocus(), VK_DOWN, false, false); }), Names{customers_->Error()})
      << "told once";
  customers_->armed = false;

  ExpectRowsReadable(data, "master");
  EXPECT_EQ(data.GetRecordCount(), 5) << "every customer";
  for (int32_t row = 0; row < data.GetRowCount(); ++row) {
    const TlxRowInfo info = data.GetRowInfo(row);
    const std::string value = VarToStr(data.GetRowValue(info, name_->Index()));
    EXPECT_EQ(data.GetRowDisplayText(info, name_->Index()), value == "Neu" ? std::string() : value)
        << "row " << row << ": the refused text empty, every other one read";
  }
  const Names shown = MasterNames();
  const auto cursor_row = std::find(shown.begin(), shown.end(), customers_->name->AsString());
  ASSERT_NE(cursor_row, shown.end());
  EXPECT_EQ(data.FocusedRowIndex(), cursor_row - shown.begin())
      << "the focus on the cursor's record, " << customers_->name->AsString();
  ExpectSameAsFullRepaint("after the failed reload");

  const std::optional<TPoint> cell = NameCellPoint(0);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(ErrorsOf([&] { Click(*cell); }), Names{});
  EXPECT_EQ(data.FocusedRowIndex(), 0);
  EXPECT_EQ(customers_->nr->AsInteger(), 1) << "the cursor on the focused record";
  EXPECT_EQ(customers_->Names(), (Names{"Kunde 1", "Neu", "Kunde 3", "Kunde 4", "Kunde 5"}));
  EXPECT_EQ(MasterNames(), (Names{"Kunde 1", "Kunde 3", "Kunde 4", "Kunde 5", "Neu"}));
}

}  // namespace grid_failed_read_win_test

// --- a detail bound while one of its lines cannot be read -------------------------------------

namespace grid_failed_read_win_test {

// The lines' pattern shows their calculated "Anzeige" too.
class FailedDetailBindTest : public FailedReadGridTest, public ::testing::WithParamInterface<const char*> {
 public:
  using FailedReadGridTest::DetailOf;
  using FailedReadGridTest::lines_;
  using FailedReadGridTest::MasterRow;
  using FileListGridFixture::Relayout;

  void BuildView() override {
    FailedReadGridTest::BuildView();
    TlxGridDBColumn* column = pattern_->CreateColumn();
    column->SetCaption("Anzeige");
    column->DataBinding()->SetFieldName("Anzeige");
    column->SetWidth(150);
  }
};

// Customer 1's lines shown for the first time, by its expand, while line
// `bad` cannot be read: the row expands, every line is listed, the one
// that could not be read with its calculated value empty, and the error is
// told once.
TEST_P(FailedDetailBindTest, EveryLineIsListedAndTheErrorToldOnce) {
  lines_->bad_name = GetParam();
  lines_->armed = true;

  EXPECT_EQ(ErrorsOf([this] {
              MasterRow(0)->Expand(false);
              Relayout();
            }),
            Names{lines_->Error()})
      << "told once";
  lines_->armed = false;

  EXPECT_TRUE(MasterRow(0)->Expanded());
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  TlxCustomDataController& data = *detail->DataController();
  ExpectRowsReadable(data, "the lines");
  Names names;
  Names shown;
  for (int32_t row = 0; row < data.GetRowCount(); ++row) {
    const TlxRowInfo info = data.GetRowInfo(row);
    names.push_back(VarToStr(data.GetRowValue(info, 1)));
    shown.push_back(VarToStr(data.GetRowValue(info, 2)));
  }
  EXPECT_EQ(names, (Names{"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"})) << "every line";
  for (size_t line = 0; line < names.size() && line < shown.size(); ++line)
    EXPECT_EQ(shown[line], names[line] == GetParam() ? std::string() : "[" + names[line] + "]") << names[line];
  ExpectSameAsFullRepaint("after the expand");
}

INSTANTIATE_TEST_SUITE_P(Lines, FailedDetailBindTest, ::testing::Values("Zeile 1.1", "Zeile 1.2", "Zeile 1.3"));

}  // namespace grid_failed_read_win_test
