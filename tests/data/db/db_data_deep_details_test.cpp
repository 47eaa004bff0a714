// Details below details: customers, their orders, each order's lines and
// each line's parts, every level keyed to the one above by its "Oben"
// against the above's "Nr". A level's clones are made as the grid's level
// makes them: the clone takes its template's relations by copy and is tied
// to its master record. Every level, however deep, lists the records of
// the record it was expanded from, and no other.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "platform/rtl/update_batch.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/numbered_level_records.h"

namespace db_data_deep_details_test {

using db_data_test::TColumn;
using db_data_test::TTestDBGrid;

class TDeepWorld;

// A controller of one level: its template, the top level or a clone.
class TLevelGrid : public TTestDBGrid {
 public:
  TLevelGrid(TDeepWorld& world, int32_t depth);

  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override;
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TLevelGrid*>(link);
  }

  // The record whose "Nr" is `number`; -1 when none is loaded.
  int32_t RecordOf(int32_t number) {
    for (int32_t record = 0; record < GetRecordCount(); ++record)
      if (GetValue(record, nr_item).AsInteger() == number)
        return record;
    return -1;
  }

  // The "Nr" values of the rows in view order.
  std::vector<int32_t> Numbers() {
    std::vector<int32_t> numbers;
    for (int32_t row = 0; row < GetRowCount(); ++row)
      numbers.push_back(GetRowValue(GetRowInfo(row), nr_item).AsInteger());
    return numbers;
  }

  // The clone that shows the details of the record numbered `number`;
  // null when the record is not loaded or has no details.
  TLevelGrid* DetailOf(int32_t number) {
    const int32_t record = RecordOf(number);
    if (record < 0)
      return nullptr;
    return static_cast<TLevelGrid*>(GetDetailDataController(record, 0));
  }

  const int32_t depth;
  int32_t nr_item = -1;

 private:
  TDeepWorld& world_;
};

// Four levels: customers 1 to 3; orders 11, 12 of customer 1, 21, 22 of
// customer 2 and 31 of customer 3; lines 111 of order 11, 211 of order 21
// and 221, 222, 223 of order 22; parts 2221, 2222 of line 222 and 2231 of
// line 223. The templates of the lower levels hang below the top level by
// one relation each, as a grid's levels do.
class TDeepWorld {
 public:
  static constexpr int32_t kLevels = 4;

  explicit TDeepWorld(int32_t levels) {
    for (int32_t customer : {1, 2, 3})
      records[0].Add(customer, 0);
    for (auto [order, customer] : {std::array{11, 1}, {12, 1}, {21, 2}, {22, 2}, {31, 3}})
      records[1].Add(order, customer);
    for (auto [line, order] : {std::array{111, 11}, {211, 21}, {221, 22}, {222, 22}, {223, 22}})
      records[2].Add(line, order);
    for (auto [part, line] : {std::array{2221, 222}, {2222, 222}, {2231, 223}})
      records[3].Add(part, line);
    for (auto& level : records)
      level.cds.First();
    for (int32_t depth = 0; depth < levels; ++depth)
      grids.push_back(std::make_unique<TLevelGrid>(*this, depth));
    for (int32_t depth = 1; depth < levels; ++depth) {
      TlxCustomDataRelation* relation = grids[depth - 1]->RelationList().NewRelation(&items[depth]);
      grids[depth]->AttachToMasterRelation(relation, true);
    }
  }

  // The top level goes first, with its clones and theirs; then each
  // template, which lets the one below it go.
  ~TDeepWorld() {
    for (auto& grid : grids)
      grid.reset();
  }

  TLevelGrid& Top() { return *grids[0]; }
  TLevelGrid& TemplateAt(int32_t depth) { return *grids[static_cast<size_t>(depth)]; }
  bool HasLevel(int32_t depth) const { return depth < static_cast<int32_t>(grids.size()); }

  std::array<db_test::TNumberedLevelRecords, kLevels> records;
  std::array<TColumn, kLevels> items{TColumn{"Kunden"}, TColumn{"Auftraege"}, TColumn{"Positionen"}, TColumn{"Teile"}};
  std::vector<std::unique_ptr<TLevelGrid>> grids;
};

TLevelGrid::TLevelGrid(TDeepWorld& world, int32_t level_depth) : depth(level_depth), world_(world) {
  nr_item = AddColumn("Nr");
  AddColumn("Name");
  if (depth > 0) {
    AddColumn("Oben");
    SetDetailKeyFieldNames("Oben");
    SetMasterKeyFieldNames("Nr");
  }
  SetDataSource(&world_.records[static_cast<size_t>(depth)].source);
}

// As the grid's level: the clone's relations are copies of its template's,
// taken before the clone is tied to its master record.
std::unique_ptr<TObject> TLevelGrid::CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) {
  const int32_t below = depth + 1;
  if (!world_.HasLevel(below))
    return nullptr;
  auto clone = std::make_unique<TLevelGrid>(world_, below);
  {
    TlxCustomDataRelationList& relations = clone->RelationList();
    TUpdateScope end_relations(relations);
    relations.AssignRelations(world_.TemplateAt(below).RelationList());
  }
  clone->SetMasterRelation(relation, record);
  return clone;
}

TEST(DBDataDeepDetailsTest, EveryLevelListsTheRecordsOfTheRecordItWasExpandedFrom) {
  TDeepWorld world(TDeepWorld::kLevels);
  struct TCase {
    std::vector<int32_t> path;  // the numbers expanded from the top down
    std::vector<int32_t> shown;
  };
  const std::vector<TCase> cases = {
      {{2}, {21, 22}},    {{1}, {11, 12}}, {{2, 22}, {221, 222, 223}},   {{2, 21}, {211}},       {{1, 11}, {111}},
      {{1, 12}, {}},      {{3, 31}, {}},   {{2, 22, 222}, {2221, 2222}}, {{2, 22, 223}, {2231}}, {{2, 22, 221}, {}},
      {{1, 11, 111}, {}},
  };
  for (const TCase& test_case : cases) {
    std::string where = "customer";
    TLevelGrid* level = &world.Top();
    for (const int32_t number : test_case.path) {
      where += " " + std::to_string(number);
      ASSERT_NE(level, nullptr) << where;
      level = level->DetailOf(number);
    }
    SCOPED_TRACE(where);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->depth, static_cast<int32_t>(test_case.path.size()));
    EXPECT_EQ(level->Numbers(), test_case.shown);
  }
}

TEST(DBDataDeepDetailsTest, ACloneRelationReadsItsKeysFromTheTemplateItWasCopiedFrom) {
  TDeepWorld world(3);
  TLevelGrid* orders = world.Top().DetailOf(2);
  ASSERT_NE(orders, nullptr);
  auto* relation = static_cast<TlxDBDataRelation*>(orders->RelationList().RelationAt(0));
  ASSERT_NE(relation, nullptr);
  // The copy is no template's relation: the lines' template stays where
  // it is attached.
  EXPECT_EQ(relation->DetailDataController(), nullptr);
  EXPECT_EQ(world.TemplateAt(2).GetMasterRelation(), world.TemplateAt(1).RelationList().RelationAt(0));
  EXPECT_EQ(relation->TemplateDBController(), &world.TemplateAt(2));
  EXPECT_TRUE(relation->IsLinked());
  EXPECT_EQ(relation->DetailKeyFieldNames(), "Oben");
  EXPECT_EQ(relation->GetMasterKeyValues(orders->RecordOf(22)).AsInteger(), 22);
  // Whether an order has lines is asked of the lines' dataset by its keys.
  EXPECT_TRUE(orders->DetailHasChildren(orders->RecordOf(22), 0));
  TLevelGrid* orders_of_one = world.Top().DetailOf(1);
  ASSERT_NE(orders_of_one, nullptr);
  EXPECT_TRUE(orders_of_one->DetailHasChildren(orders_of_one->RecordOf(11), 0));
  EXPECT_FALSE(orders_of_one->DetailHasChildren(orders_of_one->RecordOf(12), 0));
}

// Copies of the orders template's relations, as a clone takes them, that
// stay while the template relation changes: a template comes and goes on
// it, and then the relation itself is freed. A change of the template
// relation frees the clones below its master, but a copy held elsewhere
// must still not read the freed relation.
TEST(DBDataDeepDetailsTest, ACopiedRelationFollowsItsTemplateRelationAndOutlivesIt) {
  TDeepWorld world(3);
  TlxCustomDataRelation* template_relation = world.TemplateAt(1).RelationList().RelationAt(0);
  const auto copy_relations = [](TLevelGrid& target, TLevelGrid& source) {
    TlxCustomDataRelationList& relations = target.RelationList();
    TUpdateScope end_relations(relations);
    relations.AssignRelations(source.RelationList());
    return static_cast<TlxDBDataRelation*>(relations.RelationAt(0));
  };
  TLevelGrid copy(world, 1);
  TlxDBDataRelation* copied = copy_relations(copy, world.TemplateAt(1));
  TLevelGrid copy_of_copy(world, 1);
  TlxDBDataRelation* copied_twice = copy_relations(copy_of_copy, copy);
  const std::vector<TlxDBDataRelation*> copies = {copied, copied_twice};
  for (TlxDBDataRelation* relation : copies) {
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->DetailDataController(), nullptr);
    EXPECT_EQ(relation->TemplateDBController(), &world.TemplateAt(2));
    EXPECT_EQ(relation->DetailKeyFieldNames(), "Oben");
  }

  // Another template on the level, as when the level gets another view:
  // the copies read the new template's key names.
  world.TemplateAt(2).AttachToMasterRelation(nullptr, false);
  TLevelGrid replacement(world, 2);
  replacement.SetDetailKeyFieldNames("Nr");
  replacement.AttachToMasterRelation(template_relation, true);
  for (TlxDBDataRelation* relation : copies) {
    EXPECT_EQ(relation->TemplateDBController(), &replacement);
    EXPECT_EQ(relation->DetailKeyFieldNames(), "Nr");
  }

  // A template relation without its template: the copies are not linked.
  replacement.AttachToMasterRelation(nullptr, false);
  for (TlxDBDataRelation* relation : copies) {
    EXPECT_EQ(relation->TemplateDBController(), nullptr);
    EXPECT_FALSE(relation->IsLinked());
    EXPECT_TRUE(relation->GetMasterKeyValues(0).IsEmpty());
  }

  // The template relation is freed, as when its level is removed: the
  // copies read nothing of it after.
  world.TemplateAt(2).AttachToMasterRelation(template_relation, true);
  ASSERT_EQ(copied->TemplateDBController(), &world.TemplateAt(2));
  delete template_relation;
  for (TlxDBDataRelation* relation : copies) {
    EXPECT_EQ(relation->TemplateDBController(), nullptr);
    EXPECT_TRUE(relation->DetailKeyFieldNames().empty());
    EXPECT_TRUE(relation->MasterKeyFieldNames().empty());
  }
}

}  // namespace db_data_deep_details_test
