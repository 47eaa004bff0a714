/*
 * Checks how key and summary fields named by text attach to a dataset-bound grid controller, with
 * an in-memory-style file list supplying the rows. In the relation tests a detail controller's key
 * field names flow to its relation, which then reads key values from the master's records. In the
 * summary tests a footer item gets its own entry in the grid's field list and takes its sum and
 * currency flag from the dataset field behind it. Field counts before and after each naming show
 * that these entries come and go with the names.
 */
#include <gtest/gtest.h>

#include "data/summaries/data_summary.h"
#include "data/db/db_data_relation.h"
#include "data/db/db_data_summary_item.h"
#include "data/storage/variant_utils.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_relation_test {

using db_data_test::TFileListGrid;
using db_data_test::TTestDBGrid;

// A master grid over the file list with one detail level whose template
// controller is `detail`.
struct TFileListMaster {
  TFileListMaster() {
    // The rows get the sort keys 1, 2 and 3, while records are counted from 0, so the key of
    // record n is n + 1 in the tests below.
    master.files.AddRows(3);
    master.Bind();
    relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
    detail.AttachToMasterRelation(relation, true);
  }
  // A destructor's body runs before its members are destroyed, so the detail lets go while the
  // relation and the master still exist.
  ~TFileListMaster() { detail.AttachToMasterRelation(nullptr, false); }

  TFileListGrid master;
  data_controller_test::TColumn level{"Level"};
  TTestDBGrid detail;
  TlxDBDataRelation* relation = nullptr;
};

TEST(DBDataRelationTest, TheMasterKeyFieldFollowsTheDetailsMasterKeyFieldNames) {
  TFileListMaster fixture;
  TlxDBDataRelation& relation = *fixture.relation;
  const int32_t fields = fixture.master.grid.Fields().Count();
  EXPECT_EQ(relation.MasterKeyField(), nullptr);
  EXPECT_FALSE(relation.IsLinked());
  EXPECT_TRUE(relation.GetMasterKeyValues(0).IsEmpty());

  fixture.detail.SetMasterKeyFieldNames("Sortkey");
  ASSERT_NE(relation.MasterKeyField(), nullptr);
  EXPECT_EQ(relation.MasterKeyField()->Field(), fixture.master.files.sortkey);
  // The master already has a "Sortkey" column, yet the count rises by one: the relation adds a
  // field of its own instead of borrowing the column's.
  EXPECT_EQ(fixture.master.grid.Fields().Count(), fields + 1);
  // Without detail key field names the relation links nothing yet.
  EXPECT_FALSE(relation.IsLinked());
  EXPECT_TRUE(relation.GetMasterKeyValues(1).IsEmpty());

  fixture.detail.SetDetailKeyFieldNames("Sortkey");
  EXPECT_TRUE(relation.IsLinked());
  EXPECT_EQ(relation.DetailKeyFieldNames(), "Sortkey");
  EXPECT_EQ(relation.GetMasterKeyValues(1).AsInteger(), 2);

  // The shape of the result follows the master names: one name gives a plain value, two names
  // split at the semicolon give an array in the order of the names. Record 2 yields 3 and its file
  // name.
  fixture.detail.SetMasterKeyFieldNames("Sortkey;Datei");
  const Variant pair = relation.GetMasterKeyValues(2);
  ASSERT_TRUE(pair.IsArray());
  EXPECT_EQ(VarArrayGet(pair, 0).AsInteger(), 3);
  EXPECT_EQ(VarToStr(VarArrayGet(pair, 1)), "C:\\f3.pdf");

  // The detail key names are still set here, so this shows that a link needs both sides.
  fixture.detail.SetMasterKeyFieldNames("");
  EXPECT_EQ(relation.MasterKeyField(), nullptr);
  EXPECT_EQ(fixture.master.grid.Fields().Count(), fields);
  EXPECT_FALSE(relation.IsLinked());
}

TEST(DBDataRelationTest, MasterKeyValuesOfARecordOutOfRangeRaise) {
  TFileListMaster fixture;
  fixture.detail.SetMasterKeyFieldNames("Sortkey");
  fixture.detail.SetDetailKeyFieldNames("Sortkey");
  // With three records the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(fixture.relation->GetMasterKeyValues(3), ElxInvalidDataControllerOperation);
  EXPECT_THROW(fixture.relation->GetMasterKeyValues(-1), ElxInvalidDataControllerOperation);
}

TEST(DBDataRelationTest, ACloneTakesItsMasterRecordsKeyValues) {
  TFileListMaster fixture;
  fixture.detail.SetMasterKeyFieldNames("Sortkey");
  fixture.detail.SetDetailKeyFieldNames("Sortkey");
  TTestDBGrid clone;
  clone.SetMasterKeyFieldNames("Sortkey");
  clone.SetMasterRelation(fixture.relation, 2);
  EXPECT_EQ(clone.GetDetailMode(), 2);
  // Record 2 of the master holds sort key 3, and the clone takes that value through the relation
  // although the relation's template is another controller.
  EXPECT_EQ(clone.MasterDetailKeyValues().AsInteger(), 3);
  clone.SetMasterRelation(nullptr, -1);
}

// --- Summary items bound to a dataset field by name

TEST(DBDataSummaryItemTest, AnItemNamingADataSetFieldSumsItWithoutAColumn) {
  db_data_test::TTestDBGrid grid;
  db_test::TFileList files;
  files.AddRows(4);
  grid.AddColumn("Datei");
  auto* item = static_cast<TlxDBDataSummaryItem*>(grid.Summary().FooterSummaryItems().Add());
  // The static_cast above is unchecked, so this stops the test before the item is used as a class
  // it is not.
  ASSERT_EQ(item->ClassType(), &TlxDBDataSummaryItem::kClass);
  item->SetKind(skSum);
  const int32_t fields = grid.Fields().Count();
  // No data source is set yet: the name alone creates the field, and binding the grid later
  // connects it to the dataset's field.
  item->SetFieldName("Groesse");
  EXPECT_EQ(grid.Fields().Count(), fields + 1);

  grid.SetDataSource(files.source);
  ASSERT_NE(item->DataField(), nullptr);
  EXPECT_EQ(item->DataField()->Field(), files.groesse);
  EXPECT_EQ(item->GetValueField(), item->DataField());
  EXPECT_DOUBLE_EQ(grid.Summary().GetFooterSummaryValue(0).AsDouble(), 1000.0);

  // A posted drop reloads the storage and the sum follows.
  files.Add("C:\\neu.pdf", 50.0, EncodeDate(2024, 2, 1), 9);
  EXPECT_DOUBLE_EQ(grid.Summary().GetFooterSummaryValue(0).AsDouble(), 1050.0);

  item->SetFieldName("");
  EXPECT_EQ(item->DataField(), nullptr);
  EXPECT_EQ(grid.Fields().Count(), fields);
  // Locals are destroyed in reverse order, so the file list goes before the grid. The grid must
  // drop the source here, while it still exists.
  grid.SetDataSource(nullptr);
}

TEST(DBDataSummaryItemTest, TheCurrencyFlagComesFromTheBoundDataSetField) {
  db_data_test::TTestDBGrid grid;
  db_test::TFileList files;
  files.AddRows(1);
  auto* item = static_cast<TlxDBDataSummaryItem*>(grid.Summary().FooterSummaryItems().Add());
  // Unbound: the value's own type decides.
  EXPECT_TRUE(item->IsCurrencyType(varCurrency));
  item->SetFieldName("Groesse");
  grid.SetDataSource(files.source);
  // The same varCurrency that counted as currency while unbound no longer does, because the bound
  // field's flag overrides the value's type.
  EXPECT_FALSE(item->IsCurrencyType(varCurrency));
  EXPECT_EQ(item->ValueFormatKind(varDouble), 0);
  // The grid stays bound while the dataset is closed and created again, so the item has to give
  // the new flag without being named or bound anew.
  files.cds->Close();
  files.groesse->SetCurrency(true);
  files.cds->CreateDataSet();
  EXPECT_TRUE(item->IsCurrencyType(varDouble));
  EXPECT_EQ(item->ValueFormatKind(varDouble), 1);
  grid.SetDataSource(nullptr);
}

TEST(DBDataSummaryItemTest, AssigningCopiesTheFieldName) {
  db_data_test::TTestDBGrid grid;
  TlxDataFooterSummaryItems& items = grid.Summary().FooterSummaryItems();
  auto* source = static_cast<TlxDBDataSummaryItem*>(items.Add());
  source->SetKind(skMax);
  source->SetFieldName("Datum");
  auto* copy = static_cast<TlxDBDataSummaryItem*>(items.Add());
  copy->Assign(source);
  EXPECT_EQ(copy->FieldName(), "Datum");
  EXPECT_EQ(copy->Kind(), skMax);
  ASSERT_NE(copy->DataField(), nullptr);
  // Both items are named "Datum" but each has its own field, so clearing one item's name need not
  // disturb the other.
  EXPECT_NE(copy->DataField(), source->DataField());
}

}  // namespace db_data_relation_test
