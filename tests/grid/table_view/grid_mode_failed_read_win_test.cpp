// A grid in grid mode, which holds only a window of the dataset's records,
// over customers of whom one cannot be read (its calculated field's
// OnCalcFields raises, or its name's OnGetText): when the window moves
// over it (a scroll), is read again (the dataset's Refresh) or follows a
// posted edit, every record of the window is listed with the value that
// could not be read empty, the error is told once, the focus stays on the
// dataset's cursor, and what the user does next reads nothing freed.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/failing_records.h"
#include "tests/support/message_pump.h"

namespace grid_mode_failed_read_win_test {

using db_test::TFailingRecords;
using Names = std::vector<std::string>;

constexpr int32_t kCustomers = 60;

// Which handler cannot read the bad customer.
enum class THandler { kCalcFields, kNameText };

void PrintTo(THandler handler, std::ostream* out) {
  *out << (handler == THandler::kCalcFields ? "OnCalcFields" : "the name's OnGetText");
}

class GridModeFailedReadTest : public grid_file_list_form::FileListGridFixture {
 public:
  using FileListGridFixture::Key;
  using FileListGridFixture::Relayout;
  using FileListGridFixture::Repaint;
  using FileListGridFixture::view_;

  TBounds FormBounds() const override { return {40, 40, 700, 420}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }

  void AddFiles() override {
    customers_ = std::make_unique<TFailingRecords>();
    customers_->AddCustomers(kCustomers);
  }

  void BindDataSource() override { view_->DataController()->SetDataSource(&customers_->source); }

  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    nr_ = AddColumn("Nr.", "Nr", 46);
    name_ = AddColumn("Name", "Name", 200);
    anzeige_ = AddColumn("Anzeige", "Anzeige", 200);
  }

  void AfterShow() override {
    view_->DataController()->DataModeController().SetGridMode(true);
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  void SetUp() override {
    FileListGridFixture::SetUp();
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { reported_.push_back(error.Message()); };
  }

  void TearDown() override {
    Application->OnException = saved_on_exception_;
    FileListGridFixture::TearDown();
    customers_.reset();
  }

  // The bad customer's name text refused while armed, as a program's
  // OnGetText that meets bad data; its calculated field reads.
  void RefuseTheNameText() {
    TFailingRecords& data = *customers_;
    data.cds.OnCalcFields = [&data](TDataSet*) { data.anzeige->SetAsString("[" + data.name->AsString() + "]"); };
    data.name->OnGetText = [&data](TField* field, std::string& text, bool) {
      text = field->AsString();
      if (data.armed && text == data.bad_name) {
        ++data.raises;
        throw Exception(data.Error());
      }
    };
  }

  // Runs `action` and answers the errors it raised to the caller and those
  // the application reported meanwhile.
  Names ErrorsOf(const std::function<void()>& action) {
    reported_.clear();
    Names errors;
    try {
      action();
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
    test_support::PumpMessagesUntilIdle();
    errors.insert(errors.end(), reported_.begin(), reported_.end());
    return errors;
  }

  // The text the grid laid out in `column`'s cell of row `row`; nullopt
  // when the row or the cell is not laid out.
  std::optional<std::string> CellText(int32_t row, TlxGridDBColumn* column) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    TlxCustomGridRecordViewInfo* row_info = record->ViewInfo();
    if (row_info == nullptr || !row_info->IsCalculated())
      return std::nullopt;
    TlxGridTableDataCellViewInfo* cell = row_info->GetCellViewInfoByItem(column);
    if (cell == nullptr)
      return std::nullopt;
    return cell->DisplayText();
  }

  // The window lists consecutive customers, every row laid out while it
  // shows: the bad one among them with the value its handler could not
  // give empty, every other with its values (read as the user reads them,
  // in the cells: a program's read of the bad customer asks its handler).
  // The focus is on the cursor's customer.
  void ExpectWholeWindow(THandler handler, const char* what, bool texts = true) {
    TlxCustomDataController& data = *view_->DataController();
    const int32_t count = data.GetRecordCount();
    ASSERT_GE(count, Rows()->VisibleCount) << what;
    ASSERT_EQ(view_->ViewData()->RecordCount(), count) << what;
    const std::optional<std::string> first = CellText(0, nr_);
    ASSERT_TRUE(first.has_value() && !first->empty()) << what;
    for (int32_t row = 0; row < Rows()->VisibleCount; ++row) {
      const int32_t nr = std::stoi(*first) + row;
      EXPECT_EQ(CellText(row, nr_), std::to_string(nr)) << what << ": row " << row << " lists the next customer";
      if (!texts)
        continue;
      const std::string name = "Kunde " + std::to_string(nr);
      const bool bad = name == customers_->bad_name;
      EXPECT_EQ(CellText(row, name_), bad && handler == THandler::kNameText ? std::string() : name)
          << what << ": row " << row;
      EXPECT_EQ(CellText(row, anzeige_), bad && handler == THandler::kCalcFields ? std::string() : "[" + name + "]")
          << what << ": row " << row;
    }
    const int32_t focused = data.FocusedRowIndex();
    ASSERT_GE(focused, 0) << what;
    EXPECT_EQ(CellText(focused, nr_), std::to_string(customers_->nr->AsInteger()))
        << what << ": the focus on the cursor's customer";
  }

  std::unique_ptr<TFailingRecords> customers_;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* name_ = nullptr;
  TlxGridDBColumn* anzeige_ = nullptr;
  TExceptionEvent saved_on_exception_;
  Names reported_;
};

struct WindowWork {
  const char* what;
  void (*run)(GridModeFailedReadTest& test);
};

void PrintTo(const WindowWork& work, std::ostream* out) { *out << work.what; }

namespace window_work {

// The focus goes to the page's last row, then the window scrolls a page
// down, over the bad customer.
void TwoPagesDown(GridModeFailedReadTest& test) {
  test.Key(VK_NEXT);
  test.Key(VK_NEXT);
}

void TheDataSetsRefresh(GridModeFailedReadTest& test) { test.customers_->cds.Refresh(); }

// The program edits the cursor's customer and posts it.
void APostedEdit(GridModeFailedReadTest& test) {
  TFailingRecords& customers = *test.customers_;
  customers.cds.Edit();
  customers.name->SetAsString(customers.name->AsString());
  customers.cds.Post();
}

}  // namespace window_work

class GridModeWindowTest : public GridModeFailedReadTest,
                           public ::testing::WithParamInterface<std::tuple<THandler, WindowWork>> {};

TEST_P(GridModeWindowTest, EveryRecordOfTheWindowIsListedAndTheErrorToldOnce) {
  const auto& [handler, work] = GetParam();
  if (handler == THandler::kNameText)
    RefuseTheNameText();
  const bool scrolls = work.run == window_work::TwoPagesDown;
  // Outside the first window for a scroll, inside it otherwise.
  customers_->bad_name = "Kunde " + std::to_string(scrolls ? Rows()->VisibleCount + 2 : 3);
  customers_->armed = true;

  EXPECT_EQ(ErrorsOf([&] { work.run(*this); }), Names{customers_->Error()}) << "told once";
  ExpectWholeWindow(handler, "after the work");

  // Paints read nothing again; the user's next keys work on.
  const int raises = customers_->raises;
  EXPECT_EQ(ErrorsOf([this] {
              for (int paint = 0; paint < 3; ++paint)
                Repaint();
            }),
            Names{});
  EXPECT_EQ(customers_->raises, raises) << "a paint asks no handler again";
  customers_->armed = false;
  EXPECT_EQ(ErrorsOf([this] { Key(VK_DOWN); }), Names{});
  ExpectWholeWindow(handler, "after Down", false);
}

const WindowWork kTwoPagesDown{"two pages down", window_work::TwoPagesDown};
const WindowWork kRefresh{"the dataset's Refresh", window_work::TheDataSetsRefresh};
const WindowWork kPostedEdit{"a posted edit", window_work::APostedEdit};

INSTANTIATE_TEST_SUITE_P(NameText, GridModeWindowTest,
                         ::testing::Combine(::testing::Values(THandler::kNameText),
                                            ::testing::Values(kTwoPagesDown, kRefresh, kPostedEdit)));

INSTANTIATE_TEST_SUITE_P(CalcFields, GridModeWindowTest,
                         ::testing::Combine(::testing::Values(THandler::kCalcFields),
                                            ::testing::Values(kTwoPagesDown, kRefresh, kPostedEdit)));

}  // namespace grid_mode_failed_read_win_test
