#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/db_data_test_query.h"

namespace detail_expanding_under_edit_test {

using Keys = std::vector<int32_t>;

// A master of customers 1-3 keyed by "Sortkey" (unless asked without a
// key) with one detail level, filtered to the customers up to 5; each
// expansion and collapse the master tells is logged by customer.
struct TMasterDetail {
  explicit TMasterDetail(bool keyed = true) {
    master.files.AddRows(3);
    master.files.cds->SetOnFilterRecord(
        [this](TDataSet*, bool& accept) { accept = master.files.sortkey->AsInteger() <= 5; });
    master.files.cds->SetFiltered(true);
    if (keyed)
      master.grid.SetKeyFieldNames("Sortkey");
    master.Bind();
    auto* relation = static_cast<TlxDBDataRelation*>(master.grid.RelationList().NewRelation(&level));
    details.Add("a", 1.0, EncodeDate(2024, 1, 1), 1);
    detail.ShowAsSortkeyDetail();
    detail.AttachToMasterRelation(relation, true);
    detail.SetDataSource(details.source);
    master.grid.OnDetailExpanded = [this](TlxCustomDataController*, int32_t record) { Tell("+", record); };
    master.grid.OnDetailCollapsed = [this](TlxCustomDataController*, int32_t record) { Tell("-", record); };
  }
  ~TMasterDetail() { detail.AttachToMasterRelation(nullptr, false); }

  void Tell(const char* sign, int32_t record) {
    if (!told.empty())
      told += ' ';
    told += sign + std::to_string(master.grid.GetValue(record, master.grid.sortkey).AsInteger());
  }

  int32_t RecordOf(int32_t key) {
    for (int32_t record = 0; record < master.grid.GetRecordCount(); ++record)
      if (master.grid.GetValue(record, master.grid.sortkey).AsInteger() == key)
        return record;
    return -1;
  }

  Keys ExpandedKeys() {
    Keys keys;
    for (int32_t record = 0; record < master.grid.GetRecordCount(); ++record)
      if (master.grid.GetDetailExpanded(record))
        keys.push_back(master.grid.GetValue(record, master.grid.sortkey).AsInteger());
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  db_data_test::TFileListGrid master;
  db_test::TFileList details;
  data_controller_test::TColumn level{"Dateien"};
  db_data_test::TTestDBGrid detail;
  std::string told;
};

// How the open edit ends when the expansion finishes it. A posted record
// leaves the filter, so that the reload renumbers the records after it.
enum class TOpen { GivenUp, InsertPosted, EditPosted };
enum class TTarget { At, After };

// Customer 2 (record 1) is focused; the insert goes in before it and, when
// posted, is customer 7; the edit makes customer 2 customer 9.
void OpenEdit(TMasterDetail& fixture, TOpen open) {
  db_data_test::TTestDBGrid& grid = fixture.master.grid;
  ASSERT_TRUE(grid.ChangeFocusedRowIndex(1));
  if (open == TOpen::EditPosted) {
    grid.Edit();
    fixture.master.files.sortkey->SetAsInteger(9);
    return;
  }
  grid.Insert();
  if (open == TOpen::InsertPosted)
    fixture.master.files.sortkey->SetAsInteger(7);
}

// Records before the edited one keep their numbers through the finish;
// the edited record itself and those after it are the ones found again.
TEST(DetailExpandingUnderEditTest, TheRecordTheCallerNamedIsExpandedOrCollapsedOnce) {
  struct TCase {
    const char* name;
    TOpen open;
    bool expand;
    TTarget target;
    // The customers expanded before the edit opens.
    Keys expanded_before;
    bool result;
    const char* told;
    Keys expanded_after;
  };
  // Told: "+N" customer N expanded, "-N" collapsed, in order; the reload
  // after the finish tells again each expansion it keeps.
  const TCase cases[] = {
      {"given up, expand at", TOpen::GivenUp, true, TTarget::At, {1}, false, "+1", {1}},
      {"given up, expand after", TOpen::GivenUp, true, TTarget::After, {1}, true, "+1 +2", {1, 2}},
      {"given up, collapse at", TOpen::GivenUp, false, TTarget::At, {1, 2, 3}, false, "+1 +2 +3", {1, 2, 3}},
      {"given up, collapse after", TOpen::GivenUp, false, TTarget::After, {1, 2, 3}, true, "+1 +2 +3 -2", {1, 3}},
      {"posted, expand at", TOpen::InsertPosted, true, TTarget::At, {1}, false, "+1", {1}},
      {"posted, expand after", TOpen::InsertPosted, true, TTarget::After, {1}, true, "+1 +2", {1, 2}},
      {"posted, collapse at", TOpen::InsertPosted, false, TTarget::At, {1, 2, 3}, false, "+1 +2 +3", {1, 2, 3}},
      {"posted, collapse after", TOpen::InsertPosted, false, TTarget::After, {1, 2, 3}, true, "+1 +2 +3 -2", {1, 3}},
      {"edit posted, expand at", TOpen::EditPosted, true, TTarget::At, {1}, false, "+1", {1}},
      {"edit posted, expand after", TOpen::EditPosted, true, TTarget::After, {1}, true, "+1 +3", {1, 3}},
      {"edit posted, collapse at", TOpen::EditPosted, false, TTarget::At, {1, 2, 3}, false, "+1 +3", {1, 3}},
      {"edit posted, collapse after", TOpen::EditPosted, false, TTarget::After, {1, 2, 3}, true, "+1 +3 -3", {1}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TMasterDetail fixture;
    for (const int32_t key : test.expanded_before)
      ASSERT_TRUE(fixture.master.grid.ChangeDetailExpanding(fixture.RecordOf(key), true));
    fixture.told.clear();
    OpenEdit(fixture, test.open);
    const int32_t edited = fixture.master.grid.Provider().EditedRecordIndex();
    ASSERT_EQ(edited, 1);
    const int32_t record = edited + static_cast<int32_t>(test.target);

    EXPECT_EQ(fixture.master.grid.ChangeDetailExpanding(record, test.expand), test.result);
    EXPECT_EQ(fixture.told, test.told);
    EXPECT_EQ(fixture.ExpandedKeys(), test.expanded_after);
  }
}

// Without a key the records after the edited one are found again by their
// place: one place up when the finish took the edited record away. (Such a
// reload keeps no expansion, so only expanding is asked.)
TEST(DetailExpandingUnderEditTest, WithoutAKeyTheRecordAfterTheEditedOneIsFoundByItsPlace) {
  for (const TOpen open : {TOpen::GivenUp, TOpen::InsertPosted, TOpen::EditPosted}) {
    SCOPED_TRACE(static_cast<int>(open));
    TMasterDetail fixture(false);
    OpenEdit(fixture, open);
    const int32_t after_edited = fixture.master.grid.Provider().EditedRecordIndex() + 1;
    const int32_t customer = open == TOpen::EditPosted ? 3 : 2;

    EXPECT_TRUE(fixture.master.grid.ChangeDetailExpanding(after_edited, true));
    EXPECT_EQ(fixture.told, "+" + std::to_string(customer));
    EXPECT_EQ(fixture.ExpandedKeys(), (Keys{customer}));
  }
}

}  // namespace detail_expanding_under_edit_test
