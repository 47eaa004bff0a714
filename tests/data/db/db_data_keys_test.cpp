/*
 * Checks that a controller grid and its dataset stay in step over record keys, focus, edits, posts
 * and layout changes. The tests fill a file list, set up keys or modes on the grid, bind the two,
 * then act on one side and read the result on both. Record indexes start at 0 while Sortkey starts
 * at 1, so index 1 holds key 2. The load count shows whether a change was taken over record by
 * record or by reading the whole list again.
 */
#include <gtest/gtest.h>

#include "data/db/db_data_link.h"
#include "platform/db/db_errors.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using Keys = std::vector<int32_t>;

TEST(DBDataKeysTest, ASingleKeyFieldFindsAndLocatesRecords) {
  TFileListGrid fixture;
  fixture.files.AddRows(5);
  fixture.grid.SetKeyFieldNames("Sortkey");
  fixture.Bind();
  ASSERT_TRUE(fixture.grid.UsesRecordKeys());

  // Key 4 sits at index 3, and a key no record has gives -1. With one key field the key must be a
  // plain value: an array is not matched even when its single element is 4.
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(Variant(4)), 3);
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(Variant(9)), -1);
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(VarArrayOf({Variant(4)})), -1);
  EXPECT_EQ(fixture.grid.GetRecordKeyValue(1).AsInteger(), 2);

  // Locating by key moves the controller's focus and the dataset's cursor together, so both are
  // read back.
  EXPECT_TRUE(fixture.grid.LocateByKey(Variant(2)));
  EXPECT_EQ(fixture.grid.FocusedKey(), 2);
  EXPECT_EQ(fixture.CursorKey(), 2);
  // A key no record has clears the focus.
  EXPECT_FALSE(fixture.grid.LocateByKey(Variant(9)));
  EXPECT_EQ(fixture.grid.FocusedRowIndex(), -1);
}

TEST(DBDataKeysTest, TwoKeyNamesMakeOneKeyFieldWithTwoSubFields) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.grid.SetKeyFieldNames("Datei;Sortkey");
  fixture.Bind();

  ASSERT_NE(fixture.grid.KeyField(), nullptr);
  EXPECT_EQ(fixture.grid.KeyField()->SubFieldCount(), 2);
  EXPECT_EQ(fixture.grid.KeyFieldList().size(), 2u);
  const Variant key = fixture.grid.GetRecordKeyValue(2);
  ASSERT_TRUE(key.IsArray());
  // High bound minus low bound is 1 for two elements. They follow the order of the key names:
  // Datei at 0, Sortkey at 1.
  EXPECT_EQ(VarArrayHighBound(key) - VarArrayLowBound(key), 1);
  EXPECT_EQ(VarToStr(VarArrayGet(key, 0)), "C:\\f3.pdf");
  EXPECT_EQ(VarArrayGet(key, 1).AsInteger(), 3);
  // Both parts must belong to the same record; here the second file's name and sort key meet at
  // index 1.
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(VarArrayOf({Variant("C:\\f2.pdf"), Variant(2)})), 1);
  // A key of too few parts, or a single value, finds nothing.
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(VarArrayOf({Variant("C:\\f2.pdf")})), -1);
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(Variant(2)), -1);

  // Focusing a row locates its key in the dataset.
  fixture.grid.ChangeFocusedRecordIndex(0);
  EXPECT_EQ(fixture.CursorKey(), 1);
}

TEST(DBDataKeysTest, SettingTheSameKeyNamesAgainDoesNothing) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.grid.SetKeyFieldNames("Sortkey");
  fixture.Bind();
  // The pointer is kept to compare identity: setting equal names must leave this very field object
  // in place, not build an equal one.
  TlxDBDataField* key = fixture.grid.KeyField();

  fixture.grid.SetKeyFieldNames("Sortkey");
  EXPECT_EQ(fixture.grid.KeyField(), key);
  EXPECT_EQ(fixture.grid.TakeLoads(), 0);
  EXPECT_TRUE(fixture.grid.TakeLog().empty());

  // Empty names remove the key field, and the controller stops using record keys.
  fixture.grid.SetKeyFieldNames("");
  EXPECT_EQ(fixture.grid.KeyField(), nullptr);
  EXPECT_FALSE(fixture.grid.UsesRecordKeys());
}

TEST(DBDataKeysTest, AKeyNameWithoutAFieldRaisesWhenTheCursorMustFollow) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  // An unknown name is accepted here and by the binding. The error comes only when a focus change
  // has to find the record's key in the dataset.
  fixture.grid.SetKeyFieldNames("Fehlt");
  fixture.Bind();

  try {
    fixture.grid.ChangeFocusedRecordIndex(0);
    FAIL() << "no error";
  } catch (const ElxInvalidDataControllerOperation& error) {
    EXPECT_STREQ(error.what(), "Key Field not found");
  }
  // The error is raised before a locate is tried, and the three loaded records stay.
  EXPECT_EQ(fixture.grid.Provider().LocateCount(), 0);
  EXPECT_EQ(fixture.grid.GetRecordCount(), 3);
}

// A dataset whose key the dataset itself assigns when a record is posted.
struct TAutoKeyList {
  TAutoKeyList() {
    // The dataset must be closed while its structure changes. With the old definitions cleared,
    // CreateDataSet builds them anew from the field objects, so Id becomes part of it.
    files.cds->Close();
    id = new TAutoIncField(owner.get());
    id->SetFieldName("Id");
    id->SetDataSet(files.cds);
    files.cds->FieldDefs().Clear();
    files.cds->CreateDataSet();
  }
  // Owns the Id field, which is why the pointer below is a bare one. Members are destroyed in
  // reverse order, so the field goes after the file list that uses it.
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  db_test::TFileList files;
  TAutoIncField* id = nullptr;
};

TEST(DBDataSmartRefreshTest, APostRereadsOnlyThePostedRecord) {
  TFileListGrid fixture;
  fixture.files.AddRows(4);
  fixture.grid.SetKeyFieldNames("Sortkey");
  fixture.grid.DataModeController().SetSmartRefresh(true);
  fixture.Bind();
  ASSERT_TRUE(fixture.grid.IsSmartRefresh());
  fixture.grid.ChangeFocusedRecordIndex(1);

  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\anders.pdf")));
  fixture.grid.Post();

  // No load ran, so the new name at index 1 came from reading that one record again.
  EXPECT_EQ(fixture.grid.TakeLoads(), 0);
  EXPECT_EQ(fixture.grid.GetValue(1, fixture.datei).AsString(), "C:\\anders.pdf");
  EXPECT_EQ(fixture.grid.FocusedKey(), 2);
  EXPECT_EQ(fixture.files.datei->AsString(), "C:\\anders.pdf");
}

TEST(DBDataSmartRefreshTest, AnAutoIncrementKeyAssignedAtPostKeepsTheNewRecord) {
  TAutoKeyList list;
  db_data_test::TTestDBGrid grid;
  grid.sortkey = grid.AddColumn("Sortkey");
  const int32_t id = grid.AddColumn("Id");
  grid.SetKeyFieldNames("Id");
  grid.DataModeController().SetSmartRefresh(true);
  grid.SetDataSource(list.files.source);
  list.files.AddRows(2);
  // Takes the count of the loads caused so far, so that the zero expected later speaks for the
  // append and the post alone.
  grid.TakeLoads();
  ASSERT_EQ(grid.GetRecordCount(), 2);

  grid.Append();
  ASSERT_TRUE(grid.SetEditingValue(grid.sortkey, Variant(3)));
  // Until the post the new record has no key, so it cannot be found by one; the controller has to
  // carry it over the moment its key appears.
  EXPECT_TRUE(grid.GetValue(grid.Provider().EditedRecordIndex(), id).IsNull());
  grid.Post();

  EXPECT_EQ(grid.TakeLoads(), 0);
  ASSERT_EQ(grid.GetRecordCount(), 3);
  EXPECT_EQ(grid.GetValue(2, grid.sortkey).AsInteger(), 3);
  EXPECT_EQ(grid.GetValue(2, id).AsInteger(), list.id->AsInteger());
  // Comparing numbers is not enough, since two nulls may convert to the same number.
  EXPECT_FALSE(grid.GetValue(2, id).IsNull());
  grid.SetDataSource(nullptr);
}

// The new-item row edits an internal record; once the dataset has posted
// it, a real record holds it, re-read from the dataset, without a reload.
TEST(DBDataSmartRefreshTest, ARecordPostedThroughTheNewItemRowIsAddedWithoutAReload) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.grid.SetKeyFieldNames("Sortkey");
  fixture.grid.DataModeController().SetSmartRefresh(true);
  fixture.grid.SetUseNewItemRowForEditing(true);
  fixture.Bind();
  fixture.grid.SetNewItemRowFocused(true);
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.grid.sortkey, Variant(9)));
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\neu.pdf")));
  // A negative index marks the internal record of the new-item row, which is not among the three
  // loaded ones.
  ASSERT_LT(fixture.grid.Provider().EditedRecordIndex(), 0);

  fixture.grid.Post();

  EXPECT_EQ(fixture.grid.TakeLoads(), 0);
  EXPECT_EQ(fixture.files.cds->RecordCount(), 4);
  ASSERT_EQ(fixture.grid.GetRecordCount(), 4);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3, 9}));
  EXPECT_EQ(fixture.grid.GetValue(3, fixture.datei).AsString(), "C:\neu.pdf");
  EXPECT_FALSE(fixture.grid.IsEditing());

  // The next one goes the same way, after the first.
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.grid.sortkey, Variant(10)));
  fixture.grid.Post();
  EXPECT_EQ(fixture.grid.TakeLoads(), 0);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3, 9, 10}));
}

TEST(DBDataEditingTest, ValuesWrittenThroughTheControllerReachTheDataSet) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.Bind();
  fixture.grid.ChangeFocusedRecordIndex(0);

  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\neu.pdf")));
  // Writing a value is enough to put the dataset into edit state; no separate call to begin
  // editing is needed.
  EXPECT_EQ(fixture.files.cds->State(), dsEdit);
  EXPECT_TRUE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.grid.GetEditingValue(fixture.datei).AsString(), "C:\\neu.pdf");
  // The edit text goes through the field's text.
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.groesse, Variant("12,5"), TlxEditingValueKind::kEditText));
  EXPECT_DOUBLE_EQ(fixture.files.groesse->AsFloat(), 12.5);
  // Read back by kind: the edit text as the field shows it, or the value.
  EXPECT_EQ(VarToStr(fixture.grid.GetEditingValue(fixture.groesse, TlxEditingValueKind::kEditText)), "12,5");
  // The handler changes the text alone: the edit text becomes "12,5 KB" while the value read by
  // default stays 12.5.
  fixture.files.groesse->OnGetText = [](TField* field, std::string& text, bool) {
    text = FloatToStr(field->AsFloat(), GermanFormatSettings()) + " KB";
  };
  EXPECT_EQ(VarToStr(fixture.grid.GetEditingValue(fixture.groesse, TlxEditingValueKind::kEditText)), "12,5 KB");
  EXPECT_DOUBLE_EQ(fixture.grid.GetEditingValue(fixture.groesse).AsDouble(), 12.5);
  fixture.files.groesse->OnGetText = nullptr;
  fixture.grid.Post();

  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.grid.Column(fixture.datei)[0], "C:\\neu.pdf");
  EXPECT_DOUBLE_EQ(fixture.grid.GetValue(0, fixture.groesse).AsDouble(), 12.5);
}

TEST(DBDataEditingTest, AppendThroughTheControllerCreatesOneRecord) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();

  fixture.grid.Append();
  EXPECT_EQ(fixture.files.cds->State(), dsInsert);
  // The row being inserted counts at once, 2 + 1 = 3. The post turns this same row into the record
  // with key 3, so no fourth row appears.
  EXPECT_EQ(fixture.grid.GetRecordCount(), 3);
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.grid.sortkey, Variant(3)));
  fixture.grid.Post();

  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3}));
  EXPECT_EQ(fixture.grid.FocusedKey(), 3);
}

TEST(DBDataEditingTest, ANewRecordHoldingOnlyTheAssignedMasterKeysIsNotModified) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.grid.SetDetailKeyFieldNames("Sortkey");
  // Gives the detail key its value: an appended record starts with 7 in Sortkey.
  fixture.grid.SetMasterDetailKeyValues(Variant(7));
  fixture.Bind();

  fixture.grid.Append();
  EXPECT_EQ(fixture.files.sortkey->AsInteger(), 7);
  // The 7 was filled in by the controller, not entered, so it does not count as a change.
  EXPECT_FALSE(fixture.grid.DBProvider().IsDataSetModified());
  // A non-forced post drops it.
  fixture.grid.Post();
  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2}));

  fixture.grid.Append();
  // A value written straight to the dataset's field does count, so the next post keeps the record
  // with its key 7.
  fixture.files.datei->SetAsString("C:\\neu.pdf");
  EXPECT_TRUE(fixture.grid.DBProvider().IsDataSetModified());
  fixture.grid.Post();
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 7}));
}

TEST(DBDataEditingTest, ADataSetErrorFromPostPropagatesAndReleasesEverything) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();
  // Makes each post fail from inside the dataset while the edit stays open.
  fixture.files.cds->BeforePost = [](TDataSet*) { DatabaseError("Speichern verweigert"); };
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\x.pdf")));

  EXPECT_THROW(fixture.grid.Post(), EDatabaseError);
  // The exception must not leave a lock or disabled controls behind, or the grid would stay
  // frozen. FinishEditing reaches the post by another call and is held to the same rule.
  EXPECT_EQ(fixture.grid.GetLockCount(), 0);
  EXPECT_FALSE(fixture.files.cds->ControlsDisabled());
  EXPECT_THROW(fixture.grid.FinishEditing(), EDatabaseError);
  EXPECT_FALSE(fixture.files.cds->ControlsDisabled());
  EXPECT_EQ(fixture.grid.GetLockCount(), 0);

  // Cancelling does not post, so the handler cannot stop it, and the second row shows its old name
  // again.
  fixture.grid.Cancel();
  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.grid.Column(fixture.datei)[1], "C:\\f2.pdf");
}

TEST(DBDataEditingTest, EmptyingTheDataSetDuringAnEditLeavesAnEmptyController) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.Bind();
  ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.datei, Variant("C:\\x.pdf")));

  // The records vanish beneath an open edit, so the controller has to give up the edit and the
  // focus along with its rows.
  fixture.files.cds->EmptyDataSet();

  EXPECT_EQ(fixture.grid.GetRecordCount(), 0);
  EXPECT_EQ(fixture.grid.FocusedRowIndex(), -1);
  EXPECT_FALSE(fixture.grid.IsEditing());
}

// Data event 14 marks a layout change; one that meets an insert hands the
// data-set-changed handling to the layout handling, which must not hand it
// back for ever.
TEST(DBDataLinkTest, APendingLayoutChangeDuringAnInsertEnds) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();
  // Raised by hand to leave a layout change pending before the insert begins.
  fixture.files.cds->DataEvent(deDisabledStateChange, TDataEventInfo{});
  ASSERT_TRUE(fixture.grid.DBProvider().DataLink().LayoutChangedPending());

  fixture.files.cds->Append();
  // The insert is mirrored; the layout change waits for its end.
  EXPECT_EQ(fixture.files.cds->State(), dsInsert);
  // The new row is already counted, 2 + 1 = 3, although the layout change is still waiting.
  EXPECT_EQ(fixture.grid.GetRecordCount(), 3);
  EXPECT_TRUE(fixture.grid.DBProvider().DataLink().LayoutChangedPending());
  fixture.files.sortkey->SetAsInteger(3);
  fixture.files.cds->Post();
  // Posting ends the insert, which lets the pending layout change run and clears its mark.
  EXPECT_FALSE(fixture.grid.DBProvider().DataLink().LayoutChangedPending());
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3}));
}

}  // namespace
