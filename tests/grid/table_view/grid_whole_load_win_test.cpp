// A master/detail grid after a master reload that met a customer it cannot
// read (its calculated field's handler raises): the reload listed every
// customer at once and left nothing to complete, so that what the user and
// the program do next (a Down into the expanded row's detail, a click on a
// line, typing into a line and Down, the program focusing the detail, the
// program freeing the form) reloads nothing inside another operation: the
// process lives, no freed record is read, and a typed value lands only in
// its own record. A line's typed value is posted before the master
// reloads, moves, expands, sorts or collapses, or an error is told and the
// value kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/controls_disabled_scope.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_whole_load_win_test {

using db_test::TFailingRecords;
using grid_failed_read::FailedReadGridTest;
using Names = std::vector<std::string>;

// Customer 1's row expanded and focused on its name; its lines can be
// edited in their cells.
class WholeLoadGridTest : public FailedReadGridTest {
 public:
  using FailedReadGridTest::customers_;
  using FailedReadGridTest::DetailOf;
  using FailedReadGridTest::ErrorsOf;
  using FailedReadGridTest::lines_;
  using FailedReadGridTest::MasterNames;
  using FailedReadGridTest::name_;
  using FileListGridFixture::FocusSite;
  using FileListGridFixture::form_;
  using FileListGridFixture::Relayout;
  using FileListGridFixture::site_;
  using FileListGridFixture::view_;

  void BuildView() override {
    FailedReadGridTest::BuildView();
    pattern_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    pattern_->OptionsSelection()->SetCellSelect(true);
  }

  void AfterShow() override {
    FailedReadGridTest::AfterShow();
    MasterRow(0)->Expand(false);
    Relayout();
    view_->DataController()->SetFocusedRowIndex(0);
    view_->Controller()->SetFocusedItem(name_);
    test_support::PumpMessagesUntilIdle();
  }

  // A point in the name cell of line `row` of customer 1's detail.
  std::optional<TPoint> LineNamePoint(int32_t row) {
    TlxGridTableView* detail = DetailOf(0);
    if (detail == nullptr)
      return std::nullopt;
    return FindPoint([detail, row](TlxCustomGridHitTest* hit_test) {
      auto* cell = dynamic_cast<TlxGridRecordCellHitTest*>(hit_test);
      return cell != nullptr && cell->GridRecord() != nullptr && cell->GridRecord()->GridView() == detail &&
             cell->GridRecord()->Index() == row && cell->Item != nullptr && cell->Item->Index() == 1;
    });
  }

  void ClickAt(const TPoint& point) {
    test_support::InputClick(site_->Handle(), POINT{point.X, point.Y});
    test_support::PumpMessagesUntilIdle();
  }

  void PressKey(UINT key) {
    test_support::InputKey(key);
    test_support::PumpMessagesUntilIdle();
  }

  // Line 1.`row + 1` of customer 1, whose detail shows it, edited in the
  // lines' dataset to `name`, not posted: the detail's open edit.
  void EditLine(int32_t row, const std::string& name) {
    TFailingRecords& lines = *lines_;
    ASSERT_TRUE(lines.cds.Locate("Name", Variant("Zeile 1." + std::to_string(row + 1)), {}));
    lines.cds.Edit();
    lines.name->SetAsString(name);
    test_support::PumpMessagesUntilIdle();
  }

  // Types `text` into the focused cell of the window that has the focus:
  // the first character opens the editor, the rest goes into it.
  static void Type(const std::string& text) {
    test_support::SendText(GetFocus(), text.substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(GetFocus(), text.substr(1));
    test_support::PumpMessagesUntilIdle();
  }
};

// The master reloads with customer `bad` unreadable; the typed name, if the
// reload is the user's post, is "Kunde 1x".
struct MasterReload {
  const char* what;
  void (*run)(WholeLoadGridTest& test);
  bool typed = false;
};

void PrintTo(const MasterReload& reload, std::ostream* out) { *out << reload.what; }

struct NextStep {
  const char* what;
  // Runs the step; answers the line names the lines dataset must hold
  // after it.
  Names (*run)(WholeLoadGridTest& test);
};

void PrintTo(const NextStep& step, std::ostream* out) { *out << step.what; }

const Names kLines = {"Zeile 1.1", "Zeile 1.2", "Zeile 1.3", "Zeile 2.1", "Zeile 2.2", "Zeile 4.1", "Zeile 4.2"};

namespace master_reload {

void TheUsersPostByTheDownKey(WholeLoadGridTest& test) {
  test.FocusSite();
  WholeLoadGridTest::Type("Kunde 1x");
  test.customers_->armed = true;
  test.PressKey(VK_DOWN);
}

void TheDataSetsRefresh(WholeLoadGridTest& test) {
  test.customers_->armed = true;
  test.customers_->cds.Refresh();
}

// The program walks the customers with their controls off; `arm` makes the
// reload that EnableControls starts meet the bad customer.
void WalkTheCustomers(TFailingRecords& customers, bool arm) {
  TControlsDisabledScope quiet(customers.cds);
  const TBookmark cursor = customers.cds.GetBookmark();
  for (customers.cds.First(); !customers.cds.Eof(); customers.cds.Next()) {
  }
  customers.cds.GotoBookmark(cursor);
  customers.armed = arm;
}

void EnableControlsAfterAWalk(WholeLoadGridTest& test) { WalkTheCustomers(*test.customers_, true); }

}  // namespace master_reload

namespace next_step {

Names DownIntoTheDetail(WholeLoadGridTest& test) {
  test.FocusSite();
  test.PressKey(VK_DOWN);
  test.PressKey(VK_DOWN);
  return kLines;
}

Names AClickOnALine(WholeLoadGridTest& test) {
  const std::optional<TPoint> point = test.LineNamePoint(1);
  EXPECT_TRUE(point.has_value());
  if (point.has_value())
    test.ClickAt(*point);
  return kLines;
}

// A click on line 1.2, "Neu" written into its name's working copy (as
// the user's typed value sits there), Down.
Names EditALineAndDown(WholeLoadGridTest& test) {
  const std::optional<TPoint> point = test.LineNamePoint(1);
  EXPECT_TRUE(point.has_value());
  if (!point.has_value())
    return kLines;
  test.ClickAt(*point);
  test.EditLine(1, "Neu");
  test.PressKey(VK_DOWN);
  Names lines = kLines;
  lines[1] = "Neu";
  return lines;
}

Names TheProgramFocusesTheDetail(WholeLoadGridTest& test) {
  TlxGridTableView* detail = test.DetailOf(0);
  EXPECT_NE(detail, nullptr);
  if (detail != nullptr)
    detail->SetFocused(true);
  test_support::PumpMessagesUntilIdle();
  return kLines;
}

Names TheProgramFreesTheForm(WholeLoadGridTest& test) {
  std::exchange(test.form_, nullptr)->Free();
  test_support::PumpMessagesUntilIdle();
  return kLines;
}

}  // namespace next_step

class WholeLoadNextStepTest : public WholeLoadGridTest,
                              public ::testing::WithParamInterface<std::tuple<MasterReload, NextStep, int32_t>> {};

TEST_P(WholeLoadNextStepTest, EveryCustomerIsListedAndTheNextStepReadsNothingFreed) {
  const auto& [reload, step, bad] = GetParam();
  customers_->bad_name = "Kunde " + std::to_string(bad);
  TlxCustomDataController& data = *view_->DataController();

  EXPECT_EQ(ErrorsOf([&] { reload.run(*this); }), Names{customers_->Error()}) << "told once";

  Names customers = {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};
  if (reload.typed)
    customers[0] = "Kunde 1x";
  EXPECT_EQ(MasterNames(), customers) << "every customer, at once; the typed name in its customer only";
  ASSERT_GE(data.FocusedRecordIndex(), 0);
  EXPECT_EQ(VarToStr(data.GetValue(data.FocusedRecordIndex(), name_->Index())), customers_->name->AsString())
      << "the focus on the cursor's record";

  // The handler still raises for the bad customer: nothing in the next
  // step may read it again.
  const int raises = customers_->raises;
  const Names expected_lines = [&] {
    Names lines;
    EXPECT_EQ(ErrorsOf([&] { lines = step.run(*this); }), Names{}) << "nothing raised, nothing reloaded";
    return lines;
  }();
  EXPECT_EQ(customers_->raises, raises) << "the customers are not read again";
  customers_->armed = false;
  EXPECT_EQ(lines_->Names(), expected_lines) << "a typed line in its own record only";
  EXPECT_EQ(customers_->Names(), customers) << "the typed name in its customer only";
  if (form_ == nullptr)
    return;
  EXPECT_EQ(data.GetRecordCount(), 5);
  ExpectSameAsFullRepaint("after the next step");
}

const NextStep kNextSteps[] = {
    {"Down into the detail", next_step::DownIntoTheDetail},
    {"a click on a line", next_step::AClickOnALine},
    {"a line's edit and Down", next_step::EditALineAndDown},
    {"the program focuses the detail", next_step::TheProgramFocusesTheDetail},
    {"the program frees the form", next_step::TheProgramFreesTheForm},
};

INSTANTIATE_TEST_SUITE_P(ProgramReloads, WholeLoadNextStepTest,
                         ::testing::Combine(::testing::Values(MasterReload{"the dataset's Refresh",
                                                                           master_reload::TheDataSetsRefresh},
                                                              MasterReload{"EnableControls after a walk",
                                                                           master_reload::EnableControlsAfterAWalk}),
                                            ::testing::ValuesIn(kNextSteps), ::testing::Values(1, 3, 4, 5)));

// Customer 1 holds the typed name, which the post's reload reads: the
// customers after it fail.
INSTANTIATE_TEST_SUITE_P(UsersPost, WholeLoadNextStepTest,
                         ::testing::Combine(::testing::Values(MasterReload{"the user's post by the Down key",
                                                                           master_reload::TheUsersPostByTheDownKey,
                                                                           true}),
                                            ::testing::ValuesIn(kNextSteps), ::testing::Values(3, 4, 5)));

// --- a detail's open edit and the master's reload or walk ----------------------------------

// What the master does while the user's typed value sits in a line's
// editor: the program's reload of the master (its dataset's Refresh, a
// posted edit, EnableControls after a walk), or a move, an expand, a sort
// or a collapse of the master rows.
struct MasterWork {
  const char* what;
  void (*run)(WholeLoadGridTest& test);
};

void PrintTo(const MasterWork& work, std::ostream* out) { *out << work.what; }

namespace master_work {

void TheDataSetsRefresh(WholeLoadGridTest& test) { test.customers_->cds.Refresh(); }

void APostedEdit(WholeLoadGridTest& test) {
  TFailingRecords& customers = *test.customers_;
  const TBookmark cursor = customers.cds.GetBookmark();
  customers.cds.Last();
  customers.cds.Edit();
  customers.name->SetAsString("Kunde 5a");
  customers.cds.Post();
  customers.cds.GotoBookmark(cursor);
}

void EnableControlsAfterAWalk(WholeLoadGridTest& test) { master_reload::WalkTheCustomers(*test.customers_, false); }

void AFocusMove(WholeLoadGridTest& test) { test.view_->DataController()->SetFocusedRowIndex(1); }

void ExpandTheSecondCustomer(WholeLoadGridTest& test) {
  test.MasterRow(1)->Expand(false);
  test.Relayout();
}

void SortByName(WholeLoadGridTest& test) {
  test.view_->DataController()->ChangeSortOrder(test.name_->Index(), soDescending);
  test.Relayout();
}

void CollapseAll(WholeLoadGridTest& test) {
  test.view_->ViewData()->Collapse(true);
  test.Relayout();
}

}  // namespace master_work

class DetailEditMasterWorkTest : public WholeLoadGridTest,
                                 public ::testing::WithParamInterface<std::tuple<MasterWork, bool>> {};

// Line 1.2's name edited to "Neu" through the detail's data controller (as
// the user's typed value sits in the working copy); then the master works,
// with or without a master reload that met an unreadable customer before.
// The typed value is posted into line 1.2 as a move of the focus posts it,
// and nothing is thrown away without a word: where it is not posted, the
// line's edit is still open with the value (the work read no line again,
// or its post's error was told).
TEST_P(DetailEditMasterWorkTest, TheDetailsTypedValueIsPostedOrAnErrorTold) {
  const auto& [work, failed_reload_before] = GetParam();
  if (failed_reload_before) {
    customers_->bad_name = "Kunde 3";
    EXPECT_EQ(ErrorsOf([this] { master_reload::TheDataSetsRefresh(*this); }), Names{customers_->Error()});
    customers_->armed = false;
  }
  EditLine(1, "Neu");
  ASSERT_EQ(lines_->cds.State(), dsEdit);

  const Names errors = ErrorsOf([&] { work.run(*this); });

  Names expected = kLines;
  expected[1] = "Neu";
  TFailingRecords& lines = *lines_;
  if (lines.cds.State() == dsEdit) {
    // Left open (the work read no line again), or an error told: the value
    // is still there.
    EXPECT_EQ(lines.name->AsString(), "Neu") << "the edit kept its value";
  } else {
    EXPECT_EQ(errors, Names{}) << "a post's error keeps the edit open";
    EXPECT_EQ(lines.Names(), expected) << "the typed value posted into its own line";
  }
  EXPECT_EQ(view_->DataController()->GetRecordCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Works, DetailEditMasterWorkTest,
    ::testing::Combine(
        ::testing::Values(MasterWork{"the dataset's Refresh", master_work::TheDataSetsRefresh},
                          MasterWork{"a posted edit", master_work::APostedEdit},
                          MasterWork{"EnableControls after a walk", master_work::EnableControlsAfterAWalk},
                          MasterWork{"a focus move", master_work::AFocusMove},
                          MasterWork{"expanding the second customer", master_work::ExpandTheSecondCustomer},
                          MasterWork{"a sort by name", master_work::SortByName},
                          MasterWork{"collapse all", master_work::CollapseAll}),
        ::testing::Bool()));

}  // namespace grid_whole_load_win_test
