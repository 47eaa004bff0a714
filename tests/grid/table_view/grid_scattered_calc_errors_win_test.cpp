// A grid over customers whose OnCalcFields cannot read every second one
// (as a program's handler that meets bad data here and there): the load
// that the user's post starts lists every customer and shows every
// calculated value the handler could give, the ones past its eighth error
// too; the first error is told once, with how many followed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/view_data_model.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_scattered_calc_errors_win_test {

using db_test::TFailingRecords;
using grid_failed_read::FailedReadGridTest;
using Names = std::vector<std::string>;

constexpr int32_t kCustomers = 25;

// The odd customers but 3, the row below the user's, cannot be read: 12
// of them, scattered over the whole load.
bool Unreadable(int32_t number) { return number % 2 == 1 && number != 3; }

// 25 customers; the user edits the name of customer 2 in its cell.
class ScatteredCalcErrorsGridTest : public FailedReadGridTest {
 protected:
  void AddFiles() override {
    FailedReadGridTest::AddFiles();
    for (int32_t number = 6; number <= kCustomers; ++number)
      customers_->Add(number, "Kunde " + std::to_string(number));
    customers_->cds.First();
    TFailingRecords& customers = *customers_;
    customers.cds.OnCalcFields = [&customers](TDataSet*) {
      const int32_t number = customers.nr->AsInteger();
      if (customers.armed && Unreadable(number)) {
        ++customers.raises;
        throw Exception("Kunde " + std::to_string(number) + " ist nicht lesbar");
      }
      customers.anzeige->SetAsString("[" + customers.name->AsString() + "]");
    };
  }

  void BuildView() override {
    FailedReadGridTest::BuildView();
    view_->OptionsSelection()->SetCellSelect(true);
  }

  void AfterShow() override {
    FailedReadGridTest::AfterShow();
    view_->DataController()->SetFocusedRowIndex(1);
    view_->Controller()->SetFocusedItem(name_);
    test_support::PumpMessagesUntilIdle();
  }

  // The texts of column `item` row by row, as the view's data model gives
  // them to its cells.
  Names ColumnTexts(int32_t item) {
    IlxViewDataModel& model = *view_->DataModel();
    Names texts;
    for (int32_t row = 0; row < model.GetRowCount(); ++row)
      texts.push_back(model.GetRowDisplayText(model.GetRowInfo(row), item));
    return texts;
  }
};

TEST_F(ScatteredCalcErrorsGridTest, TheUsersPostShowsEveryReadableCalculatedValueAndTellsTheErrorOnce) {
  FocusSite();
  // The first character opens the editor, the rest goes into it.
  test_support::SendText(GetFocus(), "K");
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(GetFocus(), "unde 2x");
  test_support::PumpMessagesUntilIdle();

  const Names errors = ErrorsOf([&] {
    customers_->armed = true;
    test_support::InputKey(VK_DOWN);
    test_support::PumpMessagesUntilIdle();
  });
  customers_->armed = false;

  EXPECT_EQ(errors, Names{"Kunde 1 ist nicht lesbar\r\n\r\nBeim Laden folgten 11 weitere Fehler; die nicht lesbaren "
                          "Werte bleiben leer."})
      << "told once, every error counted";
  Names names;
  Names anzeige;
  for (int32_t number = 1; number <= kCustomers; ++number) {
    const std::string name = number == 2 ? "Kunde 2x" : "Kunde " + std::to_string(number);
    names.push_back(name);
    anzeige.push_back(Unreadable(number) ? std::string() : "[" + name + "]");
  }
  EXPECT_EQ(ColumnTexts(name_->Index()), names) << "every customer, the typed name posted";
  EXPECT_EQ(ColumnTexts(2), anzeige) << "every readable calculated value";
}

}  // namespace grid_scattered_calc_errors_win_test
