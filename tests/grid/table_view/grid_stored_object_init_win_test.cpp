// What a restore of a user's layout makes in the table view goes to the
// program's OnInitStoredObject before the stored values reach it: the
// program binds a column the grid lacked, and the column made again shows
// its field's values where the layout put it. A stored child the view
// makes nothing for is not reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_stored_object_init_win_test {

// Columns named as a form names them: the stored names are the names.
class StoredObjectInitTest : public grid_file_list_form::FileListGridTest {
 protected:
  void Configure() override {
    nr_->SetName("ColNr");
    datei_->SetName("ColDatei");
    groesse_->SetName("ColGroesse");
    datum_->SetName("ColDatum");
  }
};

TEST_F(StoredObjectInitTest, ARestoreHandsWhatItMakesToTheProgramBeforeItsValues) {
  const std::string first_file = view_->ViewData()->Records(0)->GetDisplayText(datei_->Index());
  ASSERT_FALSE(first_file.empty());
  delete datei_;
  datei_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(view_->ColumnCount(), 3);

  std::vector<TObject*> initialized;
  view_->OnInitStoredObject = [&](TlxCustomGridView* sender, TObject* object) {
    EXPECT_EQ(sender, view_);
    initialized.push_back(object);
    if (auto* column = dynamic_cast<TlxGridDBColumn*>(object))
      column->DataBinding()->SetFieldName("Datei");
  };

  view_->BeginRestoring();
  view_->SetRestoring(true);
  ASSERT_EQ(view_->FindItemByStoredName("ColDatei"), nullptr);
  TObject* made = view_->CreateStoredObject("ColDatei", "TlxGridDBColumn");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(initialized, std::vector<TObject*>{made}) << "told once, as soon as it is made";
  auto* column = dynamic_cast<TlxGridDBColumn*>(made);
  ASSERT_NE(column, nullptr);
  column->SetStoredPropertyValue("Index", Variant(1));
  // Without the summary option the view makes no summary: nothing to tell.
  EXPECT_EQ(view_->CreateStoredObject("FooterSummaryItem0", "TlxGridDBTableSummaryItem"), nullptr);
  view_->SetRestoring(false);
  view_->EndRestoring();
  test_support::PumpMessagesUntilIdle();

  EXPECT_EQ(initialized.size(), 1u);
  EXPECT_EQ(view_->ColumnCount(), 4);
  EXPECT_EQ(column->Index(), 1) << "the stored place";
  EXPECT_EQ(view_->ViewData()->Records(0)->GetDisplayText(column->Index()), first_file)
      << "the column made again shows the field the program bound it to";
}

}  // namespace grid_stored_object_init_win_test
