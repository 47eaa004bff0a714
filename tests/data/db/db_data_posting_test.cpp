// Where an edit of the dataset-bound controller goes: into the dataset,
// posted there, or, when the dataset takes no edit from the controller,
// into the storage, posted at once.

#include <gtest/gtest.h>

#include "data/storage/value_types.h"
#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;

// Three files and a note column the dataset does not know.
struct TNotedFiles : TFileListGrid {
  TNotedFiles() {
    files.AddRows(3);
    grid.columns.push_back(std::make_unique<data_controller_test::TColumn>("Notiz"));
    grid.AddItem(grid.columns.back().get());
    note = grid.GetItemCount() - 1;
    grid.SetItemValueTypeClass(note, lxValueTypeClass<TlxStringValueType>());
  }

  int32_t note = -1;
};

// The dataset cannot take the controller's edits: a value of the unbound
// column is kept in the storage and posted at once, and the dataset stays
// as it was.
TEST(DBDataPostingTest, WithoutADataSetEditAnUnboundValueIsPostedAtOnce) {
  struct TCase {
    const char* name;
    void (*shut)(TNotedFiles& fixture);
  };
  const TCase cases[] = {
      {"a read-only dataset", [](TNotedFiles& fixture) { fixture.files.cds->SetReadOnly(true); }},
      {"no sync mode", [](TNotedFiles& fixture) { fixture.grid.DataModeController().SetSyncMode(false); }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TNotedFiles fixture;
    fixture.Bind();
    test.shut(fixture);
    fixture.grid.ChangeFocusedRowIndex(1);
    const int32_t record = fixture.grid.FocusedRecordIndex();

    EXPECT_TRUE(fixture.grid.SetEditingValue(fixture.note, Variant("gedruckt")));
    EXPECT_EQ(VarToStr(fixture.grid.GetValue(record, fixture.note)), "gedruckt");
    EXPECT_FALSE(fixture.grid.IsEditing());
    EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
    EXPECT_EQ(fixture.files.Keys(), (std::vector<int32_t>{1, 2, 3}));
  }
}

// dcoImmediatePost still edits the dataset: each value is posted there.
TEST(DBDataPostingTest, ImmediatePostWritesEveryValueIntoTheDataSet) {
  TNotedFiles fixture;
  fixture.Bind();
  fixture.grid.SetOptions(fixture.grid.GetOptions() | dcoImmediatePost);
  fixture.grid.ChangeFocusedRowIndex(1);

  EXPECT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\neu.pdf")));
  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_FALSE(fixture.grid.IsEditing());
  fixture.files.cds->SetRecNo(2);
  EXPECT_EQ(fixture.files.datei->AsString(), "C:\\neu.pdf");
  EXPECT_EQ(VarToStr(fixture.grid.GetValue(fixture.grid.FocusedRecordIndex(), fixture.datei)), "C:\\neu.pdf");
}

// A post reloads the storage once, after the dataset posted, inside the
// controller's owner bracket; with smart refresh it refreshes its one
// record as the dataset posts, with no bracket held.
TEST(DBDataPostingTest, OnlyAPostWithoutSmartRefreshHoldsTheOwnerBracket) {
  struct TCase {
    const char* name;
    bool smart_refresh;
    bool bracket_held;
  };
  const TCase cases[] = {{"reload", false, true}, {"smart refresh", true, false}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TNotedFiles fixture;
    fixture.grid.SetKeyFieldNames("Sortkey");
    fixture.grid.DataModeController().SetSmartRefresh(test.smart_refresh);
    fixture.Bind();
    fixture.grid.ChangeFocusedRowIndex(1);
    ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\anders.pdf")));
    int32_t lock_count = -1;
    fixture.files.cds->AfterPost = [&](TDataSet*) { lock_count = fixture.grid.GetLockCount(); };

    fixture.grid.Post();
    EXPECT_EQ(lock_count > 0, test.bracket_held);
    EXPECT_EQ(fixture.grid.GetLockCount(), 0);
    EXPECT_EQ(VarToStr(fixture.grid.GetValue(fixture.grid.FocusedRecordIndex(), fixture.datei)), "C:\\anders.pdf");
    fixture.files.cds->AfterPost = nullptr;
  }
}

}  // namespace
