#include <gtest/gtest.h>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/db_data_test_query.h"

namespace db_data_details_test {

using db_data_test::TFileListGrid;
using db_data_test::TTestDBGrid;
using Keys = std::vector<int32_t>;

// Files of the master list by their "Sortkey": the detail dataset holds,
// in key order, two rows for key 1, three for key 2 and none for key 3.
void AddDetailRows(db_test::TFileList& details) {
  const std::vector<std::pair<std::string, int32_t>> rows = {{"a", 1}, {"b", 1}, {"c", 2}, {"d", 2}, {"e", 2}};
  for (const auto& [name, key] : rows)
    details.Add(name, 1.0, EncodeDate(2024, 1, 1), key);
}

// A master grid over three files whose detail level is the detail dataset
// tied by "Sortkey" to "Sortkey".
struct TMasterDetail {
  TMasterDetail() {
    master.files.AddRows(3);
    master.grid.SetKeyFieldNames("Sortkey");
    master.Bind();
    AddDetailRows(details);
    relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
    detail.ShowAsSortkeyDetail();
    detail.AttachToMasterRelation(relation, true);
    detail.SetDataSource(details.source);
  }
  ~TMasterDetail() { detail.AttachToMasterRelation(nullptr, false); }

  // A clone of the detail for one master record.
  std::unique_ptr<TTestDBGrid> Clone(int32_t master_record) {
    auto clone = std::make_unique<TTestDBGrid>();
    clone->ShowAsSortkeyDetail();
    clone->SetDataSource(details.source);
    clone->SetMasterRelation(relation, master_record);
    return clone;
  }

  TFileListGrid master;
  db_test::TFileList details;
  data_controller_test::TColumn level{"Dateien"};
  TTestDBGrid detail;
  TlxDBDataRelation* relation = nullptr;
};

TEST(DBDataDetailsTest, ADetailLoadsOnlyTheRecordsOfItsMasterRecord) {
  TMasterDetail fixture;
  // The template shows no master record and so holds no records.
  EXPECT_EQ(fixture.detail.GetRecordCount(), 0);

  struct TCase {
    int32_t master_record;
    std::vector<std::string> names;
  };
  const TCase cases[] = {{0, {"a", "b"}}, {1, {"c", "d", "e"}}, {2, {}}};
  for (const TCase& test : cases) {
    std::unique_ptr<TTestDBGrid> clone = fixture.Clone(test.master_record);
    EXPECT_EQ(clone->MasterDetailKeyValues().AsInteger(), test.master_record + 1);
    EXPECT_EQ(clone->Column(0), test.names) << test.master_record;
    EXPECT_TRUE(clone->DBProvider().DataSetIsCurrent());
    clone->SetDataSource(nullptr);
  }
}

TEST(DBDataDetailsTest, TheLastLoadedDetailHoldsTheSharedCursor) {
  TMasterDetail fixture;
  std::unique_ptr<TTestDBGrid> first = fixture.Clone(0);
  std::unique_ptr<TTestDBGrid> second = fixture.Clone(1);
  EXPECT_FALSE(first->DBProvider().DataSetIsCurrent());
  EXPECT_TRUE(second->DBProvider().DataSetIsCurrent());
  first->MarkDataSetCurrent();
  EXPECT_TRUE(first->DBProvider().DataSetIsCurrent());
  EXPECT_FALSE(second->DBProvider().DataSetIsCurrent());
  EXPECT_EQ(second->FocusedRecordIndex(), -1);
  first->SetDataSource(nullptr);
  second->SetDataSource(nullptr);
}

TEST(DBDataDetailsTest, HasChildrenAsksTheDetailDataSetOnceAndKeepsItsCursor) {
  TMasterDetail fixture;
  fixture.details.cds->Last();
  const int32_t cursor = fixture.details.cds->RecNo();
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(0, 0));
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(1, 0));
  EXPECT_FALSE(fixture.master.grid.DetailHasChildren(2, 0));
  EXPECT_EQ(fixture.details.cds->RecNo(), cursor);
  EXPECT_FALSE(fixture.details.cds->ControlsDisabled());

  // The handler decides when there is one; answers are kept until cleared.
  int32_t asked = 0;
  fixture.master.grid.OnDetailHasChildren = [&](TlxCustomDataController*, int32_t record, int32_t relation,
                                                const std::string& names, const Variant& keys, bool& has_children) {
    ++asked;
    EXPECT_EQ(relation, 0);
    EXPECT_EQ(names, "Sortkey");
    EXPECT_EQ(keys.AsInteger(), record + 1);
    has_children = record == 2;
  };
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(0, 0));
  EXPECT_EQ(asked, 0);
  fixture.master.grid.ClearDetailsHasChildren();
  EXPECT_FALSE(fixture.master.grid.DetailHasChildren(0, 0));
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(2, 0));
  EXPECT_EQ(asked, 2);
}

// A detail level in grid mode: the template is no grid itself, and the
// master asks the detail dataset for children as without grid mode.
TEST(DBDataDetailsTest, AGridModeDetailLevelStillFindsTheChildrenOfEachMaster) {
  TMasterDetail fixture;
  fixture.detail.DataModeController().SetGridMode(true);
  EXPECT_FALSE(fixture.detail.IsGridMode());
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(0, 0));
  EXPECT_TRUE(fixture.master.grid.DetailHasChildren(1, 0));
  EXPECT_FALSE(fixture.master.grid.DetailHasChildren(2, 0));
}

// A master in grid mode holds its window's records in slots: a detail
// opened on one record must not reappear on the record a scroll brings
// into the same slot, whether the window moves by one, by a page or to the
// end, and back.
TEST(DBDataDetailsTest, AGridModeMasterNeverShowsAnotherRecordsDetails) {
  db_data_test::TFileListGrid master;
  master.files.AddRows(20);
  master.files.cds->First();
  master.grid.DataModeController().SetGridModeBufferCount(4);
  master.grid.DataModeController().SetGridMode(true);
  master.Bind();
  db_test::TFileList details;
  AddDetailRows(details);
  data_controller_test::TColumn level{"Dateien"};
  auto* relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
  TTestDBGrid detail;
  detail.ShowAsSortkeyDetail();
  detail.AttachToMasterRelation(relation, true);
  detail.SetDataSource(details.source);
  ASSERT_TRUE(master.grid.IsGridMode());

  const auto expanded_keys = [&] {
    Keys keys;
    for (int32_t record = 0; record < master.grid.GetRecordCount(); ++record)
      if (master.grid.GetDetailExpanded(record))
        keys.push_back(master.grid.GetValue(record, master.grid.sortkey).AsInteger());
    return keys;
  };
  struct TStep {
    const char* name;
    void (*scroll)(db_test::TFileList& files);
  };
  const TStep steps[] = {
      {"by one", [](db_test::TFileList& files) { files.cds->MoveBy(4); }},
      {"by a page", [](db_test::TFileList& files) { files.cds->MoveBy(8); }},
      {"to the end", [](db_test::TFileList& files) { files.cds->Last(); }},
      {"back to the start", [](db_test::TFileList& files) { files.cds->First(); }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    // Open the details of the focused record, then scroll the window.
    const int32_t focused = master.grid.FocusedRecordIndex();
    ASSERT_GE(focused, 0);
    master.grid.ChangeDetailExpanding(focused, true);
    const int32_t opened_key = master.grid.GetValue(focused, master.grid.sortkey).AsInteger();
    EXPECT_EQ(expanded_keys(), (Keys{opened_key}));
    step.scroll(master.files);
    for (const int32_t key : expanded_keys())
      EXPECT_EQ(key, opened_key) << "a slot shows the details of the record it held before";
  }
  detail.AttachToMasterRelation(nullptr, false);
  detail.SetDataSource(nullptr);
}

TEST(DBDataDetailsTest, TheTemplateMovesItsMasterToTheMasterRecordOfTheDetailCursor) {
  TMasterDetail fixture;
  fixture.detail.SetKeyFieldNames("Datei");
  ASSERT_TRUE(fixture.detail.DBProvider().IsSyncMode());
  fixture.master.grid.ChangeFocusedRecordIndex(2);
  ASSERT_EQ(fixture.master.CursorKey(), 3);

  // The detail cursor moves to "d", a row of master key 2.
  fixture.details.cds->Locate("Datei", Variant("d"), {});
  EXPECT_EQ(fixture.master.CursorKey(), 2);
  EXPECT_EQ(fixture.master.grid.FocusedKey(), 2);
  EXPECT_TRUE(fixture.master.grid.GetDetailExpanded(1));
  EXPECT_EQ(fixture.master.grid.GetDetailActiveRelationIndex(1), 0);

  // A row whose key no master record has leaves the master where it is.
  fixture.details.Add("x", 1.0, EncodeDate(2024, 1, 1), 9);
  fixture.details.cds->Last();
  EXPECT_EQ(fixture.master.CursorKey(), 2);
  EXPECT_EQ(fixture.master.grid.FocusedKey(), 2);
}

TEST(DBDataDetailsTest, ANewDetailRecordHoldingOnlyItsMasterKeysIsNotModified) {
  TMasterDetail fixture;
  std::unique_ptr<TTestDBGrid> clone = fixture.Clone(1);
  clone->SetKeyFieldNames("Datei");
  ASSERT_TRUE(clone->DBProvider().IsSyncMode());
  ASSERT_EQ(clone->Column(0), (std::vector<std::string>{"c", "d", "e"}));

  clone->Append();
  ASSERT_EQ(fixture.details.cds->State(), dsInsert);
  EXPECT_EQ(fixture.details.sortkey->AsInteger(), 2);
  EXPECT_FALSE(clone->DBProvider().IsDataSetModified());
  clone->Post();
  EXPECT_EQ(fixture.details.cds->State(), dsBrowse);
  EXPECT_EQ(clone->Column(0), (std::vector<std::string>{"c", "d", "e"}));

  clone->Append();
  fixture.details.datei->SetAsString("f");
  EXPECT_TRUE(clone->DBProvider().IsDataSetModified());
  clone->Post();
  EXPECT_EQ(clone->Column(0), (std::vector<std::string>{"c", "d", "e", "f"}));
  EXPECT_EQ(fixture.details.Keys(), (Keys{1, 1, 2, 2, 2, 2}));
  clone->SetDataSource(nullptr);
}

TEST(DBDataDetailsTest, MovingInADetailPostsThePendingEditOfItsMaster) {
  TMasterDetail fixture;
  std::unique_ptr<TTestDBGrid> clone = fixture.Clone(1);
  clone->SetKeyFieldNames("Datei");
  fixture.master.files.cds->SetRecNo(2);
  fixture.master.files.cds->Edit();
  fixture.master.files.datei->SetAsString("C:\\geändert.pdf");

  ASSERT_TRUE(clone->ChangeFocusedRowIndex(2));
  EXPECT_EQ(fixture.master.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.master.grid.Column(fixture.master.datei)[1], "C:\\geändert.pdf");
  EXPECT_EQ(VarToStr(clone->GetValue(clone->FocusedRecordIndex(), 0)), "e");
  clone->SetDataSource(nullptr);
}

// Two details share the detail dataset's cursor: a record change the
// cursor reports while it serves the other detail is no change of this
// detail's edited record.
TEST(DBDataDetailsTest, ARecordChangeOfTheOtherDetailsCursorLeavesTheEditedRecord) {
  TMasterDetail fixture;
  std::unique_ptr<TTestDBGrid> first = fixture.Clone(0);
  std::unique_ptr<TTestDBGrid> second = fixture.Clone(1);
  for (TTestDBGrid* clone : {first.get(), second.get()})
    clone->SetKeyFieldNames("Datei");
  first->MarkDataSetCurrent();
  first->ChangeFocusedRowIndex(1);
  first->Edit();
  ASSERT_EQ(fixture.details.cds->State(), dsEdit);
  const int32_t edited = first->Provider().EditedRecordIndex();
  ASSERT_EQ(VarToStr(first->GetValue(edited, 0)), "b");

  struct TCase {
    const char* name;
    TTestDBGrid* current;
    std::string shown;
  };
  const TCase cases[] = {
      {"the cursor serves the other detail", second.get(), "b"},
      {"the cursor serves this detail", first.get(), "geändert"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    test.current->MarkDataSetCurrent();
    fixture.details.datei->SetAsString("geändert");
    EXPECT_EQ(VarToStr(first->GetValue(edited, 0)), test.shown);
  }
  fixture.details.cds->Cancel();
  first->SetDataSource(nullptr);
  second->SetDataSource(nullptr);
}

// Details in SQL mode whose query runs on a parameter: each clone shows
// the query's rows for its master record's keys.
struct TQueryDetails {
  explicit TQueryDetails(db_data_test::TFileQuery::TFields fields = db_data_test::TFileQuery::TFields::Persistent) {
    master.files.AddRows(3);
    master.Bind();
    query = new db_data_test::TFileQuery(&owner, fields);
    source = new TDataSource(&owner);
    source->SetDataSet(query);
    query->Open();
    relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
    detail.SetDetailKeyFieldNames("Sortkey");
    detail.SetMasterKeyFieldNames("Sortkey");
    detail.AttachToMasterRelation(relation, true);
  }
  ~TQueryDetails() {
    for (const std::unique_ptr<TTestDBGrid>& clone : clones) {
      clone->SetMasterRelation(nullptr, -1);
      clone->SetDataSource(nullptr);
    }
    detail.AttachToMasterRelation(nullptr, false);
  }

  TTestDBGrid& Clone(int32_t master_record) {
    clones.push_back(std::make_unique<TTestDBGrid>());
    TTestDBGrid& clone = *clones.back();
    clone.AddColumn("Datei");
    clone.sortkey = clone.AddColumn("Sortkey");
    clone.DataModeController().SetDetailInSQLMode(true);
    clone.SetDetailKeyFieldNames("Sortkey");
    clone.SetMasterKeyFieldNames("Sortkey");
    clone.SetDataSource(source);
    clone.SetMasterRelation(relation, master_record);
    return clone;
  }

  TFileListGrid master;
  TComponent owner{nullptr};
  db_data_test::TFileQuery* query = nullptr;
  TDataSource* source = nullptr;
  data_controller_test::TColumn level{"Dateien"};
  TTestDBGrid detail;
  std::vector<std::unique_ptr<TTestDBGrid>> clones;
  TlxDBDataRelation* relation = nullptr;
};

// One clone, of the second master record.
struct TQueryDetail : TQueryDetails {
  TTestDBGrid& clone = Clone(1);
};

TEST(DBDataDetailsTest, InSqlModeTheQueryRunsForTheMasterKeys) {
  TQueryDetail fixture;
  EXPECT_EQ(fixture.query->Params()->ParamByName("Sortkey")->Value().AsInteger(), 2);
  EXPECT_EQ(fixture.clone.Keys(), (Keys{2, 2, 2}));
}

TEST(DBDataDetailsTest, TheCurrentQueryCheckReopensOnlyAQueryForOtherKeys) {
  TQueryDetail fixture;
  const int32_t runs = fixture.query->runs;
  fixture.clone.SyncDetailWithMaster();
  EXPECT_EQ(fixture.query->runs, runs);

  // Someone changed the parameter without running the query again.
  fixture.query->Params()->ParamByName("Sortkey")->SetValue(Variant(5));
  fixture.clone.SyncDetailWithMaster();
  EXPECT_EQ(fixture.query->runs, runs + 1);
  EXPECT_EQ(fixture.query->Params()->ParamByName("Sortkey")->Value().AsInteger(), 2);
  EXPECT_FALSE(fixture.query->ControlsDisabled());
  EXPECT_FALSE(fixture.clone.InCheckCurrentQuery());
  EXPECT_EQ(fixture.clone.Keys(), (Keys{2, 2, 2}));

  // The handler answers instead of the parameters when it is set.
  bool asked = false;
  fixture.clone.DataModeController().OnDetailIsCurrentQuery = [&](TlxDBDataModeController*, TDataSet* dataset,
                                                                  const std::string& names, const Variant& values) {
    asked = dataset == fixture.query && names == "Sortkey" && values.AsInteger() == 2;
    return true;
  };
  fixture.query->Params()->ParamByName("Sortkey")->SetValue(Variant(6));
  fixture.clone.SyncDetailWithMaster();
  EXPECT_TRUE(asked);
  EXPECT_EQ(fixture.query->runs, runs + 1);
}

// Details in SQL mode over a query with default fields: reopening the
// query for one master's keys frees the dataset fields every detail of it
// was bound to and creates new ones.
struct TDefaultFieldQueryDetails : TQueryDetails {
  TDefaultFieldQueryDetails() : TQueryDetails(db_data_test::TFileQuery::TFields::Default) {}
};

TEST(DBDataDetailsTest, DetailsRebindTheFieldsOfAReopenedQuery) {
  TDefaultFieldQueryDetails fixture;
  TTestDBGrid& first = fixture.Clone(0);
  EXPECT_EQ(first.Keys(), (Keys{1, 1, 1}));
  EXPECT_EQ(first.Column(0), (std::vector<std::string>{"C:\\1_1.pdf", "C:\\1_2.pdf", "C:\\1_3.pdf"}));
  first.TakeLoads();
  first.TakeLog();

  // The second master's detail reopens the query once and reads its rows
  // through the new fields in one load.
  const int32_t runs = fixture.query->runs;
  TTestDBGrid& second = fixture.Clone(1);
  EXPECT_EQ(fixture.query->runs, runs + 1);
  EXPECT_EQ(second.Keys(), (Keys{2, 2, 2}));
  EXPECT_EQ(second.Column(0), (std::vector<std::string>{"C:\\2_1.pdf", "C:\\2_2.pdf", "C:\\2_3.pdf"}));
  EXPECT_EQ(second.GetItemField(second.sortkey), fixture.query->FindField("Sortkey"));

  // The first detail keeps its records, bound to the new fields, and hears
  // of it.
  EXPECT_EQ(first.Keys(), (Keys{1, 1, 1}));
  EXPECT_EQ(first.GetItemField(first.sortkey), fixture.query->FindField("Sortkey"));
  EXPECT_EQ(first.GetItemField(0), fixture.query->FindField("Datei"));
  EXPECT_EQ(fixture.query->Params()->ParamByName("Sortkey")->Value().AsInteger(), 2);
  EXPECT_EQ(first.TakeLog(), (std::vector<std::string>{"data 4 -1 -1"}));
}

// The current-query check reopens the query without a load after it: the
// detail binds to the new fields itself, and its records stay.
TEST(DBDataDetailsTest, TheCurrentQueryCheckRebindsTheDetailToTheReopenedFields) {
  TDefaultFieldQueryDetails fixture;
  TTestDBGrid& detail = fixture.Clone(1);
  ASSERT_EQ(detail.Keys(), (Keys{2, 2, 2}));
  detail.TakeLoads();
  detail.TakeLog();

  fixture.query->Params()->ParamByName("Sortkey")->SetValue(Variant(5));
  detail.SyncDetailWithMaster();
  EXPECT_EQ(detail.GetItemField(detail.sortkey), fixture.query->FindField("Sortkey"));
  EXPECT_EQ(detail.GetItemField(0), fixture.query->FindField("Datei"));
  EXPECT_EQ(detail.Keys(), (Keys{2, 2, 2}));
}

// Reloads run inside a keep-state bracket: records selected by key stay
// selected when the rows before them go.
TEST(DBDataDetailsTest, AReloadKeepsTheSelectionByKey) {
  TFileListGrid fixture;
  fixture.files.AddRows(5);
  fixture.grid.SetKeyFieldNames("Sortkey");
  fixture.Bind();
  fixture.grid.SetMultiSelect(true);
  fixture.grid.ChangeRowSelection(1, true);
  fixture.grid.ChangeRowSelection(3, true);

  fixture.files.cds->First();
  fixture.files.cds->Delete();
  ASSERT_EQ(fixture.grid.Keys(), (Keys{2, 3, 4, 5}));
  Keys selected;
  for (int32_t row = 0; row < fixture.grid.GetRowCount(); ++row)
    if (fixture.grid.IsRowSelected(row))
      selected.push_back(fixture.grid.Keys()[static_cast<size_t>(row)]);
  EXPECT_EQ(selected, (Keys{2, 4}));
}

}  // namespace db_data_details_test
