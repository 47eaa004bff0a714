#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/controller/data_relations.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/update_batch.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/support/reported_errors.h"

namespace {

using data_controller_test::TColumn;
using data_controller_test::TTestGrid;

// A detail view's controller; counts how many exist.
class TDetailGrid : public TTestGrid {
 public:
  explicit TDetailGrid(std::shared_ptr<int32_t> alive = nullptr) : alive_(std::move(alive)) {
    AddColumn("Position", lxValueTypeClass<TlxIntegerValueType>());
    if (alive_)
      ++*alive_;
  }
  ~TDetailGrid() override {
    if (alive_)
      --*alive_;
  }

 private:
  // Shared: clones may outlive the master's own members while it is freed.
  std::shared_ptr<int32_t> alive_;
};

// The owner object of one clone, as a grid's clone view would be.
class TLink : public TObject {
 public:
  explicit TLink(std::unique_ptr<TDetailGrid> grid) : clone(std::move(grid)) {}
  std::unique_ptr<TDetailGrid> clone;
};

// What the master's owner does when asked for a link object: make it,
// decline (as a level whose handler chooses no view), fail to load the
// detail (and say so), or raise.
enum class TLinkAnswer { kMake, kDecline, kFail, kRaise };

// A master that creates a clone per link object, with one record per
// master record number (so has-children differs between records).
class TMasterGrid : public TTestGrid {
 public:
  TMasterGrid() { AddColumn("Name", lxValueTypeClass<TlxStringValueType>()); }

  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override {
    ++links_asked;
    switch (answer) {
      case TLinkAnswer::kMake:
        break;
      case TLinkAnswer::kDecline:
        return nullptr;
      case TLinkAnswer::kFail:
        DetailLinkObjectFailed(record);
        return nullptr;
      case TLinkAnswer::kRaise:
        throw Exception("Positionen nicht lesbar");
    }
    auto clone = std::make_unique<TDetailGrid>(clones);
    clone->SetMasterRelation(relation, record);
    if (record % 2 == 1)
      clone->AddRows({{1}});
    return std::make_unique<TLink>(std::move(clone));
  }
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TLink*>(link)->clone.get();
  }
  int32_t GetDefaultActiveRelationIndex() const override { return default_relation; }
  void DetailDataChanged(TlxCustomDataRelation* relation) override {
    ++detail_data_changes;
    TTestGrid::DetailDataChanged(relation);
  }

  int32_t default_relation = 0;
  TLinkAnswer answer = TLinkAnswer::kMake;
  int32_t links_asked = 0;
  int32_t ClonesAlive() const { return *clones; }
  std::shared_ptr<int32_t> clones = std::make_shared<int32_t>(0);
  int32_t detail_data_changes = 0;
};

// A master with one detail level: relation 0 for `orders`, whose template
// controller is `orders_template`.
struct TMasterDetail {
  TMasterDetail() {
    master.AddRows({{"a"}, {"b"}, {"c"}, {"d"}});
    relation = master.RelationList().NewRelation(&orders);
    orders_template.AttachToMasterRelation(relation, true);
  }
  TMasterGrid master;
  TColumn orders{"Orders"};
  TDetailGrid orders_template;
  TlxCustomDataRelation* relation = nullptr;
};

TEST(DataRelationsTest, FirstRelationCreatesTheDetailFieldAndLastFreesIt) {
  TMasterGrid master;
  const int32_t fields = master.Fields().Count();
  TColumn item("Orders");
  TlxCustomDataRelation* relation = master.RelationList().NewRelation(&item);
  EXPECT_EQ(master.Fields().Count(), fields + 1);
  ASSERT_NE(master.RelationList().DetailObjectField(), nullptr);
  EXPECT_TRUE(master.RelationList().DetailObjectField()->IsInternal());
  EXPECT_EQ(master.RelationList().FindByItem(&item), relation);
  EXPECT_EQ(relation->IndexInList(), 0);
  delete relation;
  EXPECT_EQ(master.Fields().Count(), fields);
  EXPECT_EQ(master.RelationList().DetailObjectField(), nullptr);
}

TEST(DataRelationsTest, DetailModes) {
  TMasterDetail setup;
  EXPECT_EQ(setup.master.GetDetailMode(), 0);
  EXPECT_EQ(setup.orders_template.GetDetailMode(), 1);
  EXPECT_EQ(setup.relation->DetailDataController(), &setup.orders_template);
  EXPECT_EQ(setup.orders_template.GetMasterDataController(), &setup.master);
  TlxCustomDataController* clone = setup.master.GetDetailDataController(1, 0);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetDetailMode(), 2);
  EXPECT_EQ(clone->GetMasterRecordIndex(), 1);
  EXPECT_EQ(clone->GetTemplateController(), &setup.orders_template);
  EXPECT_EQ(setup.master.CreatingDetailController(), nullptr);
  // The template mark alone makes a template.
  TDetailGrid marked;
  marked.SetTemplateMark(true);
  EXPECT_EQ(marked.GetDetailMode(), 1);
  EXPECT_TRUE(marked.IsRelationTemplate());
}

TEST(DataRelationsTest, LinkObjectsAreMadeOncePerRecordAndRelation) {
  TMasterDetail setup;
  TObject* link = setup.master.GetDetailLinkObject(2, 0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(setup.master.GetDetailLinkObject(2, 0), link);
  EXPECT_EQ(setup.master.links_asked, 1);
  EXPECT_TRUE(setup.master.IsDetailLinkObjectCreated(2, 0));
  EXPECT_FALSE(setup.master.IsDetailLinkObjectCreated(1, 0));
  // A record without a detail object has nothing to clear.
  EXPECT_FALSE(setup.master.RelationList().ClearDetailObject(3, -1));
  EXPECT_TRUE(setup.master.RelationList().ClearDetailObject(2, -1));
  EXPECT_EQ(setup.master.ClonesAlive(), 0);
  EXPECT_THROW(setup.master.GetDetailLinkObject(9, 0), ElxInvalidDataControllerOperation);
}

TEST(DataRelationsTest, ClonesFollowTheirMasterRecords) {
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  std::vector<TlxCustomDataController*> clones;
  for (int32_t record = 1; record <= 3; ++record)
    clones.push_back(master.GetDetailDataController(record, 0));
  master.InsertRecord(2);
  EXPECT_EQ(clones[0]->GetMasterRecordIndex(), 1);
  EXPECT_EQ(clones[1]->GetMasterRecordIndex(), 3);
  EXPECT_EQ(clones[2]->GetMasterRecordIndex(), 4);
  master.DeleteRecord(2);
  EXPECT_EQ(clones[0]->GetMasterRecordIndex(), 1);
  EXPECT_EQ(clones[1]->GetMasterRecordIndex(), 2);
  EXPECT_EQ(clones[2]->GetMasterRecordIndex(), 3);
  // Deleting a master record frees its clone with its detail object.
  master.DeleteRecord(1);
  EXPECT_EQ(master.ClonesAlive(), 2);
  EXPECT_EQ(clones[1]->GetMasterRecordIndex(), 1);
}

TEST(DataRelationsTest, ExpandingAsksTheHandlersAndReportsLayout) {
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  std::vector<std::string> events;
  master.OnDetailExpanding = [&](TlxCustomDataController*, int32_t record, bool& allow) {
    events.push_back("expanding " + std::to_string(record));
    allow = record != 2;
  };
  master.OnDetailExpanded = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("expanded " + std::to_string(record));
  };
  master.OnDetailCollapsed = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("collapsed " + std::to_string(record));
  };
  master.log.clear();
  EXPECT_TRUE(master.ChangeDetailExpanding(1, true));
  EXPECT_TRUE(master.GetDetailExpanded(1));
  EXPECT_TRUE(master.ChangeDetailExpanding(1, true));  // already expanded: no events
  EXPECT_FALSE(master.ChangeDetailExpanding(2, true));
  EXPECT_FALSE(master.GetDetailExpanded(2));
  EXPECT_TRUE(master.ChangeDetailExpanding(1, false));
  EXPECT_FALSE(master.ChangeDetailExpanding(7, true));
  EXPECT_EQ(events, (std::vector<std::string>{"expanding 1", "expanded 1", "expanding 2", "collapsed 1"}));
  EXPECT_NE(std::find(master.log.begin(), master.log.end(), "layout"), master.log.end());
}

// One request for a link object asks the master's owner once more only
// when nothing was made and nothing failed; whatever the answer, the
// creation marks are cleared and a later request asks again.
struct TLinkRequest {
  const char* name;
  TLinkAnswer answer;
  int32_t asked;
  bool made;
};

class DetailLinkRequestTest : public testing::TestWithParam<TLinkRequest> {};

TEST_P(DetailLinkRequestTest, AsksOnceMoreOnlyWhenNothingWasMadeAndNothingFailed) {
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  master.answer = GetParam().answer;
  TObject* link = nullptr;
  if (GetParam().answer == TLinkAnswer::kRaise) {
    EXPECT_THROW(master.GetDetailLinkObject(2, 0), Exception);
  } else {
    link = master.GetDetailLinkObject(2, 0);
  }
  EXPECT_EQ(master.links_asked, GetParam().asked);
  EXPECT_EQ(link != nullptr, GetParam().made);
  EXPECT_EQ(master.IsDetailLinkObjectCreated(2, 0), GetParam().made);
  EXPECT_FALSE(master.IsCreatingLinkObject());
  EXPECT_FALSE(setup.orders_template.IsCreatingLinkObject());
  EXPECT_EQ(master.CreatingDetailController(), nullptr);

  master.answer = TLinkAnswer::kMake;
  master.links_asked = 0;
  EXPECT_NE(master.GetDetailLinkObject(2, 0), nullptr);
  EXPECT_EQ(master.links_asked, GetParam().made ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DetailLinkRequestTest,
                         testing::Values(TLinkRequest{"Made", TLinkAnswer::kMake, 1, true},
                                         TLinkRequest{"Declined", TLinkAnswer::kDecline, 2, false},
                                         TLinkRequest{"Failed", TLinkAnswer::kFail, 1, false},
                                         TLinkRequest{"Raised", TLinkAnswer::kRaise, 1, false}),
                         [](const testing::TestParamInfo<TLinkRequest>& param) { return param.param.name; });

// A detail that could not be made puts its record's expansion back, and
// the handlers hear it as a collapse after the expansion: also when the
// layout that the expansion asks for is where the detail fails, before
// the expansion is told.
struct TFailedDetail {
  const char* name;
  bool asked_by_the_expansions_layout;
};

class FailedDetailTest : public testing::TestWithParam<TFailedDetail> {};

TEST_P(FailedDetailTest, TheExpansionIsPutBackAndToldAsACollapseAfterIt) {
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  master.answer = TLinkAnswer::kFail;
  std::vector<std::string> events;
  master.OnDetailExpanded = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("expanded " + std::to_string(record));
  };
  master.OnDetailCollapsed = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("collapsed " + std::to_string(record));
  };
  // As a grid lays out an expanded record: with its detail.
  if (GetParam().asked_by_the_expansions_layout)
    master.OnUpdateControl = [&](TlxUpdateControlInfo& info) {
      if (info.Kind() == TlxUpdateControlKind::kLayoutChanged && master.GetDetailExpanded(1))
        master.GetDetailLinkObject(1, 0);
    };

  EXPECT_TRUE(master.ChangeDetailExpanding(1, true));
  if (!GetParam().asked_by_the_expansions_layout) {
    EXPECT_EQ(master.GetDetailLinkObject(1, 0), nullptr);
  }
  EXPECT_FALSE(master.GetDetailExpanded(1));
  EXPECT_EQ(events, (std::vector<std::string>{"expanded 1", "collapsed 1"}));
  EXPECT_EQ(master.links_asked, 1);

  // Expanded anew, the record asks for its detail again.
  master.answer = TLinkAnswer::kMake;
  EXPECT_TRUE(master.ChangeDetailExpanding(1, true));
  EXPECT_NE(master.GetDetailLinkObject(1, 0), nullptr);
  EXPECT_TRUE(master.GetDetailExpanded(1));
  EXPECT_EQ(events, (std::vector<std::string>{"expanded 1", "collapsed 1", "expanded 1"}));
}

INSTANTIATE_TEST_SUITE_P(Requests, FailedDetailTest,
                         testing::Values(TFailedDetail{"AfterTheExpansion", false},
                                         TFailedDetail{"InTheExpansionsLayout", true}),
                         [](const testing::TestParamInfo<TFailedDetail>& param) { return param.param.name; });

// A program's handler in the layout that an expansion asks for raises: the
// error reaches the caller, and the expansion it made is told all the same.
TEST(DataRelationsTest, AnExpansionWhoseLayoutRaisesIsStillTold) {
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  std::vector<std::string> events;
  master.OnDetailExpanded = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("expanded " + std::to_string(record));
  };
  master.OnDetailCollapsed = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("collapsed " + std::to_string(record));
  };
  master.OnUpdateControl = [&](TlxUpdateControlInfo& info) {
    if (info.Kind() == TlxUpdateControlKind::kLayoutChanged && master.GetDetailExpanded(1))
      throw Exception("Layout nicht möglich");
  };

  EXPECT_THROW(master.ChangeDetailExpanding(1, true), Exception);
  EXPECT_TRUE(master.GetDetailExpanded(1));
  EXPECT_EQ(events, std::vector<std::string>{"expanded 1"});
}

TEST(DataRelationsTest, DefaultActiveRelationIsCorrected) {
  TMasterGrid master;
  master.AddRows({{"a"}, {"b"}});
  TColumn first("First");
  TColumn second("Second");
  TlxCustomDataRelation* relation1 = master.RelationList().NewRelation(&first);
  TlxCustomDataRelation* relation2 = master.RelationList().NewRelation(&second);
  TDetailGrid second_template;
  second_template.AttachToMasterRelation(relation2, true);
  master.default_relation = 5;
  // Past the last relation: the last, which has a detail controller.
  EXPECT_EQ(master.GetDetailActiveRelationIndex(0), 1);
  // A relation without a detail controller gives way to the first that has one.
  master.default_relation = 0;
  EXPECT_EQ(master.GetDetailActiveRelationIndex(1), 1);
  master.ChangeDetailActiveRelation(1, 0);
  EXPECT_EQ(master.RelationList().ReadDetailObject(1)->ActiveRelationIndex, 0);
  (void)relation1;
  // Without any detail controller the list is empty and details go away.
  second_template.AttachToMasterRelation(nullptr, false);
  EXPECT_EQ(relation2->DetailDataController(), nullptr);
  EXPECT_EQ(master.GetDetailActiveRelationIndex(1), -1);
  EXPECT_EQ(master.RelationList().GetDetailObject(1), nullptr);
  EXPECT_EQ(master.RelationList().ReadDetailObject(1), nullptr);
}

TEST(DataRelationsTest, AssignRelationsUpdatesOnce) {
  TMasterGrid source;
  TColumn first("First");
  TColumn second("Second");
  source.RelationList().NewRelation(&first);
  source.RelationList().NewRelation(&second);
  TMasterGrid target;
  target.RelationList().AssignRelations(source.RelationList());
  EXPECT_EQ(target.detail_data_changes, 1);
  ASSERT_EQ(target.RelationList().Count(), 2);
  EXPECT_EQ(target.RelationList().RelationAt(1)->Item(), &second);
  target.RelationList().Move(0, 1);
  EXPECT_EQ(target.RelationList().RelationAt(0)->Item(), &second);
}

TEST(DataRelationsTest, HasChildrenComesFromTheCloneOnceItExists) {
  TMasterDetail setup;
  // Not in provider mode and without an active provider: no children.
  EXPECT_FALSE(setup.master.DetailHasChildren(1, 0));
  // With a clone, its records decide.
  setup.master.GetDetailLinkObject(1, 0);
  setup.master.GetDetailLinkObject(2, 0);
  EXPECT_TRUE(setup.master.DetailHasChildren(1, 0));
  EXPECT_FALSE(setup.master.DetailHasChildren(2, 0));
}

class TChildSource : public TlxExternalDataSource {
 public:
  void SetCurrentProvider(TlxCustomDataProvider* current) override { provider = current; }
  THandle AppendRecord() override { return ++next; }
  THandle InsertRecord(THandle) override { return ++next; }
  void DeleteRecord(THandle) override {}
  std::string GetDisplayText(THandle, int32_t) override { return {}; }
  Variant GetValue(THandle, int32_t) override { return Variant::Null(); }
  void SetValue(THandle, int32_t, const Variant&) override {}
  void LoadRecordHandles() override {
    for (THandle handle = 1; handle <= 3; ++handle)
      provider->AppendRecordHandle(handle);
  }
  void SetRecordCount(int32_t) override {}
  bool GetDetailHasChildren(THandle handle, int32_t) override {
    ++questions;
    return handle == 2;
  }
  TlxCustomDataProvider* provider = nullptr;
  THandle next = 100;
  int32_t questions = 0;
};

TEST(DataRelationsTest, ProviderIsAskedOnceUntilTheCacheIsCleared) {
  TChildSource source;
  TMasterGrid master;
  master.Provider().SetCustomDataSource(&source);
  ASSERT_EQ(master.GetRecordCount(), 3);
  TColumn orders("Orders");
  TDetailGrid orders_template;
  orders_template.AttachToMasterRelation(master.RelationList().NewRelation(&orders), true);
  EXPECT_TRUE(master.DetailHasChildren(1, 0));
  EXPECT_FALSE(master.DetailHasChildren(0, 0));
  EXPECT_TRUE(master.DetailHasChildren(1, 0));
  EXPECT_EQ(source.questions, 2);
  master.ClearDetailsHasChildren();
  EXPECT_TRUE(master.DetailHasChildren(1, 0));
  EXPECT_EQ(source.questions, 3);
  master.Provider().SetCustomDataSource(nullptr);
}

TEST(DataRelationsTest, ADetailChangeDropsTheMastersCachedAnswers) {
  TChildSource master_source;
  TChildSource detail_source;
  TMasterGrid master;
  master.Provider().SetCustomDataSource(&master_source);
  TColumn orders("Orders");
  TDetailGrid orders_template;
  orders_template.Provider().SetCustomDataSource(&detail_source);
  orders_template.AttachToMasterRelation(master.RelationList().NewRelation(&orders), true);
  EXPECT_TRUE(master.DetailHasChildren(1, 0));
  ASSERT_TRUE(master.RelationList().ReadDetailObject(1)->InfoObjectAt(0)->HasChildrenKnown);
  // The clone works on the template's source and reports its changes up.
  TlxCustomDataController* clone = master.GetDetailDataController(0, 0);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsProviderMode());
  EXPECT_TRUE(master.DetailHasChildren(1, 0));
  ASSERT_TRUE(master.RelationList().ReadDetailObject(1)->InfoObjectAt(0)->HasChildrenKnown);
  clone->DataChanged(dckValue, 0, 0);
  EXPECT_FALSE(master.RelationList().ReadDetailObject(1)->InfoObjectAt(0)->HasChildrenKnown);
  master.ResetDetails();
  orders_template.Provider().SetCustomDataSource(nullptr);
  master.Provider().SetCustomDataSource(nullptr);
}

// Three levels, each made as a grid's levels make them: the customers'
// clones of the orders take the orders template's relations by copy, and
// the orders' clones of the lines are tied to those copies. The lines'
// template works on its own source and has one level without a template
// before it, as a child level without a view.
class TOrdersGrid : public TDetailGrid {
 public:
  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override {
    auto clone = std::make_unique<TDetailGrid>();
    clone->SetMasterRelation(relation, record);
    return std::make_unique<TLink>(std::move(clone));
  }
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TLink*>(link)->clone.get();
  }
};

class TCustomersGrid : public TTestGrid {
 public:
  explicit TCustomersGrid(TOrdersGrid& orders) : orders_template_(orders) {
    AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
  }
  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override {
    auto clone = std::make_unique<TOrdersGrid>();
    {
      TlxCustomDataRelationList& relations = clone->RelationList();
      TUpdateScope end_relations(relations);
      relations.AssignRelations(orders_template_.RelationList());
    }
    clone->SetMasterRelation(relation, record);
    return std::make_unique<TLink>(std::move(clone));
  }
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TLink*>(link)->clone.get();
  }

 private:
  TOrdersGrid& orders_template_;
};

TEST(DataRelationsTest, AThirdLevelWorksOnItsTemplatesSourceAndRelationAsTheSecondDoes) {
  TChildSource orders_source;
  TChildSource lines_source;
  TColumn notes("Notizen");
  TColumn lines("Positionen");
  TOrdersGrid orders_template;
  orders_template.Provider().SetCustomDataSource(&orders_source);
  TDetailGrid lines_template;
  lines_template.Provider().SetCustomDataSource(&lines_source);
  TCustomersGrid customers(orders_template);
  customers.AddRows({{"a"}, {"b"}});
  TColumn orders("Auftraege");
  orders_template.AttachToMasterRelation(customers.RelationList().NewRelation(&orders), true);
  orders_template.RelationList().NewRelation(&notes);
  lines_template.AttachToMasterRelation(orders_template.RelationList().NewRelation(&lines), true);

  TlxCustomDataController* orders_of_b = customers.GetDetailDataController(1, 0);
  ASSERT_NE(orders_of_b, nullptr);
  EXPECT_EQ(orders_of_b->Provider().CustomDataSource(), &orders_source);
  ASSERT_EQ(orders_of_b->GetRecordCount(), 3);
  // Its records show the lines, the first relation with a template, as
  // the template's own records would.
  EXPECT_EQ(orders_of_b->GetDetailActiveRelationIndex(1), 1);
  TlxCustomDataController* lines_of_order = orders_of_b->GetDetailDataController(1, 1);
  ASSERT_NE(lines_of_order, nullptr);
  EXPECT_EQ(lines_of_order->GetMasterDataController(), orders_of_b);
  EXPECT_EQ(lines_of_order->GetMasterRecordIndex(), 1);
  EXPECT_EQ(lines_of_order->Provider().CustomDataSource(), &lines_source);
  EXPECT_EQ(lines_of_order->GetRecordCount(), 3);
  customers.ResetDetails();
}

TEST(DataRelationsTest, ControllersMayGoInEitherOrder) {
  std::shared_ptr<int32_t> clones;
  {
    auto master = std::make_unique<TMasterGrid>();
    master->AddRows({{"a"}, {"b"}});
    TColumn orders("Orders");
    auto orders_template = std::make_unique<TDetailGrid>();
    TlxCustomDataRelation* relation = master->RelationList().NewRelation(&orders);
    orders_template->AttachToMasterRelation(relation, true);
    master->ChangeDetailExpanding(0, true);
    master->GetDetailLinkObject(0, 0);
    master->GetDetailLinkObject(1, 0);
    clones = master->clones;
    EXPECT_EQ(*clones, 2);
    // The template first: the relation forgets it.
    orders_template.reset();
    EXPECT_EQ(relation->DetailDataController(), nullptr);
    master.reset();
  }
  EXPECT_EQ(*clones, 0);
  TDetailGrid orders_template;
  {
    TMasterGrid master;
    master.AddRows({{"a"}});
    TColumn orders("Orders");
    orders_template.AttachToMasterRelation(master.RelationList().NewRelation(&orders), true);
    master.GetDetailLinkObject(0, 0);
  }
  // The master first: the template is detached but keeps its template mark.
  EXPECT_EQ(orders_template.GetMasterRelation(), nullptr);
  EXPECT_EQ(orders_template.GetDetailMode(), 1);
}

TEST(DataRelationsTest, ResetAllDetailsCollapsesAndFreesClones) {
  TMasterDetail setup;
  setup.master.ChangeDetailExpanding(0, true);
  setup.master.GetDetailLinkObject(0, 0);
  ASSERT_EQ(setup.master.ClonesAlive(), 1);
  setup.master.ResetAllDetails();
  EXPECT_EQ(setup.master.ClonesAlive(), 0);
  EXPECT_FALSE(setup.master.GetDetailExpanded(0));
  // A template change resets the clones through the root master.
  setup.master.GetDetailLinkObject(1, 0);
  ASSERT_EQ(setup.master.ClonesAlive(), 1);
  setup.orders_template.DetailDataChanged(nullptr);
  EXPECT_EQ(setup.master.ClonesAlive(), 0);
}

// A provider whose source cursor follows the focus, as a dataset's does.
class TSyncProvider : public TlxCustomDataProvider {
 public:
  static constexpr TClass kClass{"TSyncProvider", &TlxCustomDataProvider::kClass, &ConstructInstance<TSyncProvider>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomDataProvider::TlxCustomDataProvider;
  bool IsSyncMode() const override { return true; }
};

class TSyncMaster : public TMasterGrid {
 public:
  TSyncMaster() { CreateDescendantParts(); }
  const TClass* GetProviderClass() const override { return &TSyncProvider::kClass; }
  bool FollowsMasterFocus() const override { return follows; }
  bool follows = true;
};

// A master whose details follow its focus focuses the first row of the
// focused record's active detail, when that detail exists and has nothing
// focused; no detail is created for it.
TEST(DataRelationsTest, FocusMovesToTheFirstRowOfTheActiveDetail) {
  TSyncMaster master;
  TColumn orders("Orders");
  master.AddRows({{"a"}, {"b"}, {"c"}, {"d"}});
  TlxCustomDataRelation* relation = master.RelationList().NewRelation(&orders);
  TDetailGrid orders_template;
  orders_template.AttachToMasterRelation(relation, true);
  TlxCustomDataController* detail = master.GetDetailDataController(1, 0);
  ASSERT_EQ(detail->GetRowCount(), 1);
  ASSERT_EQ(detail->FocusedRowIndex(), -1);
  const int32_t links = master.links_asked;

  master.ChangeFocusedRowIndex(3);
  EXPECT_EQ(master.links_asked, links);
  master.ChangeFocusedRowIndex(1);
  EXPECT_EQ(detail->FocusedRowIndex(), 0);
  EXPECT_FALSE(master.InFocusDetails());

  detail->ChangeFocusedRowIndex(-1);
  master.follows = false;
  master.ChangeFocusedRowIndex(0);
  master.ChangeFocusedRowIndex(1);
  EXPECT_EQ(detail->FocusedRowIndex(), -1);
  orders_template.AttachToMasterRelation(nullptr, false);
}

// The template's source, whose first three leavings raise (a program's
// handler that raises as a clone lets go of its data).
class TRaisingLeaveSource : public TChildSource {
 public:
  void SetCurrentProvider(TlxCustomDataProvider* current) override {
    if (current == nullptr && raises < 3) {
      ++raises;
      throw Exception("Positionen nicht lesbar");
    }
    TChildSource::SetCurrentProvider(current);
  }
  int32_t raises = 0;
};

// A relation freed while the clones that leave it raise: every clone lets
// go of it, the master's list lets go of it and reloads without it (the
// clones go), and each error is reported once.
TEST(DataRelationsTest, AFreedRelationIsLetGoOfWhenItsDetailsRaise) {
  TRaisingLeaveSource source;
  TMasterDetail setup;
  TMasterGrid& master = setup.master;
  setup.orders_template.Provider().SetCustomDataSource(&source);
  for (int32_t record = 0; record < 3; ++record)
    ASSERT_TRUE(master.GetDetailDataController(record, 0)->IsProviderMode());
  ASSERT_EQ(master.ClonesAlive(), 3);
  {
    test_support::TReportedErrors reported;
    delete setup.relation;
    EXPECT_EQ(source.raises, 3) << "every clone left";
    EXPECT_EQ(reported.Messages(), std::vector<std::string>(3, "Positionen nicht lesbar"));
  }
  EXPECT_EQ(master.RelationList().Count(), 0);
  EXPECT_EQ(master.ClonesAlive(), 0) << "the master reloaded without the relation";
  EXPECT_EQ(setup.orders_template.GetMasterRelation(), nullptr);
  setup.orders_template.Provider().SetCustomDataSource(nullptr);
}
}  // namespace
