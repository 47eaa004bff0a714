// A master/detail grid after a master load that ended part-way for a reason
// no handler gave (memory: a std::bad_alloc at customer 3, so that only
// customers 1 and 2 were read): no row shows a record that is gone, and the
// next top-level action of the user or the program lists every customer
// once, before it moves any focus:
// - the user's Down and click, which the grid's site takes (the loop's idle
//   moment came inside the program's update bracket, where nothing
//   reloads);
// - the program's GotoNext after its bracket;
// - the program focusing a detail, and the loop's idle moment after it;
// - while the program holds a line's edit open, the user's press reloads
//   nothing; once it is posted, the next press does, and the typed value
//   lands only in its own record.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/platform/db/out_of_memory_records.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_part_way_load_win_test {

using db_test::TFailingRecords;
using grid_failed_read::FailedReadGridTest;
using Names = std::vector<std::string>;

const Names kCustomers = {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};
const Names kLines = {"Zeile 1.1", "Zeile 1.2", "Zeile 1.3", "Zeile 2.1", "Zeile 2.2", "Zeile 4.1", "Zeile 4.2"};

class PartWayLoadGridFixture;

// The master's load that runs out of memory at customer 3, with the focus
// and the dataset's cursor on customer 2, and the customers' names the
// dataset holds afterwards.
struct PartWayLoad {
  const char* what;
  void (*run)(TFailingRecords& customers);
  Names customers;
};

void PrintTo(const PartWayLoad& load, std::ostream* out) { *out << load.what; }

// What follows the load; the customer the focus must be on afterwards
// (empty: wherever) and the lines the dataset must hold.
struct NextStep {
  const char* what;
  void (*run)(PartWayLoadGridFixture& test, const PartWayLoad& load);
  std::string focused;
  Names lines;
};

void PrintTo(const NextStep& step, std::ostream* out) { *out << step.what; }

class PartWayLoadGridFixture : public FailedReadGridTest {
 public:
  using FailedReadGridTest::customers_;
  using FailedReadGridTest::DetailOf;
  using FailedReadGridTest::lines_;
  using FailedReadGridTest::MasterRow;
  using FailedReadGridTest::Relayout;
  using FileListGridFixture::FocusSite;
  using FileListGridFixture::site_;
  using FileListGridFixture::view_;

  void AddFiles() override {
    FailedReadGridTest::AddFiles();
    db_test::RunOutOfMemoryAtTheBadRecord(*customers_);
    customers_->bad_name = "Kunde 3";
  }

  void BuildView() override {
    FailedReadGridTest::BuildView();
    if (!Keyed())
      view_->DataController()->SetKeyFieldNames("");
    pattern_->OptionsData()->SetEditing(true);
  }

  // Whether the customers are found by their "Nr" or by the cursor's
  // moves.
  virtual bool Keyed() const { return true; }

  // Customer 1's row expanded, the focus on customer 2's row.
  void AfterShow() override {
    FailedReadGridTest::AfterShow();
    MasterRow(0)->Expand(false);
    Relayout();
    view_->DataController()->ChangeFocusedRecordIndex(1);
    test_support::PumpMessagesUntilIdle();
  }

  TlxCustomDataController& Data() { return *view_->DataController(); }

  // The load, which must end part-way with the error the load let through.
  void Fail(const PartWayLoad& load) {
    EXPECT_THROW(load.run(*customers_), std::bad_alloc);
    EXPECT_TRUE(Data().LoadEndedPartWay());
  }

  // The load inside the program's update bracket, whose end comes after
  // the loop's idle moment: the reload waits for the next top-level
  // action.
  void FailInABracket(const PartWayLoad& load) {
    Data().BeginUpdate();
    Fail(load);
    test_support::PumpMessagesUntilIdle();
    Data().EndUpdate();
    test_support::PumpMessagesUntilIdle();
    ExpectOnlyTheCustomersReadBefore("after the bracket");
    // The last customer read, which a step that counted in only those
    // could not leave downwards.
    Data().ChangeFocusedRecordIndex(1);
    FocusSite();
    view_->SetFocused(true);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(FocusedCustomer(), load.customers[1]);
    ExpectOnlyTheCustomersReadBefore("focused on the last customer read");
  }

  void ExpectOnlyTheCustomersReadBefore(const char* what) {
    EXPECT_EQ(Data().GetRecordCount(), 2) << what;
    ExpectRowsReadable(Data(), what);
  }

  // A point in the name cell of customer `customer`'s row, or of line
  // `line` of customer 1's detail (-1: a customer's).
  std::optional<TPoint> NamePoint(int32_t customer, int32_t line = -1) {
    TlxCustomGridView* detail = line >= 0 ? DetailOf(0) : nullptr;
    return FindPoint([&](TlxCustomGridHitTest* hit_test) {
      auto* cell = dynamic_cast<TlxGridRecordCellHitTest*>(hit_test);
      if (cell == nullptr || cell->GridRecord() == nullptr || cell->Item == nullptr || cell->Item->Index() != 1)
        return false;
      if (line >= 0)
        return cell->GridRecord()->GridView() == detail && cell->GridRecord()->Index() == line;
      return cell->GridRecord()->GridView() == view_ && cell->GridRecord()->Index() == customer;
    });
  }

  void PressKey(UINT key) {
    test_support::InputKey(key);
    test_support::PumpMessagesUntilIdle();
  }
  void PressDown() { PressKey(VK_DOWN); }

  // The program's edit of line 1.`line + 1`'s name in the lines' dataset,
  // not posted: the detail's open edit, as a typed value sits there.
  void EditLine(int32_t line, const std::string& name) {
    ASSERT_TRUE(lines_->cds.Locate("Name", Variant("Zeile 1." + std::to_string(line + 1)), {}));
    lines_->cds.Edit();
    lines_->name->SetAsString(name);
  }

  std::string FocusedCustomer() {
    const int32_t record = Data().FocusedRecordIndex();
    return record >= 0 ? VarToStr(Data().GetValue(record, name_->Index())) : std::string();
  }
};

class PartWayLoadGridTest : public PartWayLoadGridFixture,
                            public ::testing::WithParamInterface<std::tuple<PartWayLoad, NextStep, bool>> {
 public:
  bool Keyed() const override { return std::get<2>(GetParam()); }
};

namespace part_way_load {

void Refresh(TFailingRecords& customers) {
  customers.armed = true;
  customers.cds.Refresh();
}

void APostedEdit(TFailingRecords& customers) {
  customers.cds.Edit();
  customers.name->SetAsString("Kunde 2a");
  customers.armed = true;
  customers.cds.Post();
}

}  // namespace part_way_load

namespace next_step {

void TheUsersDown(PartWayLoadGridFixture& test, const PartWayLoad& load) {
  test.FailInABracket(load);
  test.PressDown();
}

// Customer 1's row collapsed first: the point stays on customer 4's row
// whatever the reload makes of the expansion.
void AClickOnCustomer4(PartWayLoadGridFixture& test, const PartWayLoad& load) {
  test.MasterRow(0)->Collapse(false);
  test.Relayout();
  const std::optional<TPoint> point = test.NamePoint(3);
  ASSERT_TRUE(point.has_value());
  test.FailInABracket(load);
  test_support::InputClick(test.site_->Handle(), POINT{point->X, point->Y});
  test_support::PumpMessagesUntilIdle();
}

void TheProgramsGotoNext(PartWayLoadGridFixture& test, const PartWayLoad& load) {
  test.FailInABracket(load);
  test.Data().GotoNext();
  test_support::PumpMessagesUntilIdle();
}

void TheProgramFocusesTheDetail(PartWayLoadGridFixture& test, const PartWayLoad& load) {
  test.Fail(load);
  TlxGridTableView* detail = test.DetailOf(0);
  ASSERT_NE(detail, nullptr);
  detail->SetFocused(true);
  test_support::PumpMessagesUntilIdle();
}

// The line's edit is opened in customer 1's detail (expanded again, as the
// program may) after the load: the user's Down finds it open and reloads
// nothing (the reload would give the typed value up). Once the program
// has posted the line, the next Down reloads.
void ALineTypedThenDown(PartWayLoadGridFixture& test, const PartWayLoad& load) {
  test.FailInABracket(load);
  test.MasterRow(0)->Expand(false);
  test.Relayout();
  ASSERT_NE(test.DetailOf(0), nullptr);
  test.EditLine(1, "Neu");
  test_support::PumpMessagesUntilIdle();
  test.FocusSite();
  test.PressDown();
  EXPECT_EQ(test.lines_->cds.State(), dsEdit);
  EXPECT_EQ(test.lines_->name->AsString(), "Neu") << "the typed value is kept";
  test.ExpectOnlyTheCustomersReadBefore("the press that found the line's edit open");
  test.lines_->cds.Post();
  test_support::PumpMessagesUntilIdle();
  test.PressDown();
}

}  // namespace next_step

TEST_P(PartWayLoadGridTest, TheNextTopLevelActionListsEveryCustomerOnce) {
  const auto& [load, step, keyed] = GetParam();
  ASSERT_EQ(FocusedCustomer(), "Kunde 2");
  reported_.clear();
  step.run(*this, load);
  // Read before the dataset's walks below move its cursor, which the
  // focus follows.
  const std::string focused = FocusedCustomer();

  EXPECT_FALSE(Data().LoadEndedPartWay());
  EXPECT_EQ(reported_, Names{}) << "nothing raised after the load";
  EXPECT_EQ(Data().GetRecordCount(), 5);
  ExpectRowsReadable(Data(), "after the step");
  if (!step.focused.empty()) {
    EXPECT_EQ(focused, step.focused) << "the step counted in every customer";
  }
  EXPECT_EQ(MasterNames(), customers_->Names()) << "every customer, once";
  EXPECT_EQ(customers_->Names(), load.customers) << "the posted name in its customer only";
  EXPECT_EQ(lines_->Names(), step.lines) << "a typed line in its own record only";
  ExpectSameAsFullRepaint("after the step");
}

Names LinesWithNeu() {
  Names lines = kLines;
  lines[1] = "Neu";
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PartWayLoadGridTest,
    ::testing::Combine(
        ::testing::Values(PartWayLoad{"the dataset's Refresh", part_way_load::Refresh, kCustomers},
                          PartWayLoad{"a posted edit",
                                      part_way_load::APostedEdit,
                                      {"Kunde 1", "Kunde 2a", "Kunde 3", "Kunde 4", "Kunde 5"}}),
        ::testing::Values(NextStep{"the user's Down", next_step::TheUsersDown, "Kunde 3", kLines},
                          NextStep{"a click on customer 4", next_step::AClickOnCustomer4, "Kunde 4", kLines},
                          NextStep{"the program's GotoNext", next_step::TheProgramsGotoNext, "Kunde 3", kLines},
                          NextStep{"the program focuses the detail", next_step::TheProgramFocusesTheDetail, "", kLines},
                          NextStep{"a line typed, Down, posted, Down", next_step::ALineTypedThenDown, "Kunde 3",
                                   LinesWithNeu()}),
        ::testing::Bool()));

// Customer 1's detail loads its lines again and runs out of memory at line
// 1.2, inside the program's bracket of the master: only line 1.1 is shown,
// and the user's next Down lists every line.
using DetailPartWayLoadGridTest = PartWayLoadGridFixture;

TEST_F(DetailPartWayLoadGridTest, TheUsersNextPressListsEveryLineOfTheDetailOnce) {
  db_test::RunOutOfMemoryAtTheBadRecord(*lines_);
  lines_->bad_name = "Zeile 1.2";
  ASSERT_NE(DetailOf(0), nullptr);
  ASSERT_EQ(DetailOf(0)->DataController()->GetRecordCount(), 3);

  Data().BeginUpdate();
  lines_->armed = true;
  EXPECT_THROW(lines_->cds.Refresh(), std::bad_alloc);
  test_support::PumpMessagesUntilIdle();
  Data().EndUpdate();
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(DetailOf(0), nullptr);
  TlxCustomDataController* lines = DetailOf(0)->DataController();
  EXPECT_TRUE(lines->LoadEndedPartWay());
  EXPECT_EQ(lines->GetRecordCount(), 1);
  ExpectRowsReadable(*lines, "the lines read before");

  FocusSite();
  PressDown();

  ASSERT_NE(DetailOf(0), nullptr);
  lines = DetailOf(0)->DataController();
  EXPECT_FALSE(lines->LoadEndedPartWay());
  Names shown;
  for (int32_t row = 0; row < lines->GetRowCount(); ++row)
    shown.push_back(VarToStr(lines->GetRowValue(lines->GetRowInfo(row), 1)));
  EXPECT_EQ(shown, (Names{"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"})) << "every line, once";
  EXPECT_EQ(MasterNames(), kCustomers);
  ExpectSameAsFullRepaint("after the Down");
}

}  // namespace grid_part_way_load_win_test
