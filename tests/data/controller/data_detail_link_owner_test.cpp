// A detail clone's link object that is also a component of someone else
// (as a grid's clone view belongs to the form): whichever owner frees it
// first, it is freed exactly once. Run under ASan natively, a second free
// ends the program.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/controller/data_relations.h"
#include "platform/rtl/component.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TColumn;
using data_controller_test::TTestGrid;

// The clone's component: it owns the clone controller, which names it as
// its owner, and counts its instances.
class TCloneComponent : public TComponent {
 public:
  TCloneComponent(TComponent* owner, int32_t& alive) : TComponent(owner), alive_(alive) {
    ++alive_;
    controller = std::make_unique<TlxDataController>(this);
  }
  ~TCloneComponent() override {
    controller.reset();
    --alive_;
  }
  std::unique_ptr<TlxDataController> controller;

 private:
  int32_t& alive_;
};

// A master whose link objects are components of `form`.
class TFormMaster : public TTestGrid {
 public:
  TFormMaster() { AddColumn("Name", lxValueTypeClass<TlxStringValueType>()); }

  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override {
    auto link = std::make_unique<TCloneComponent>(&form, alive);
    link->controller->SetMasterRelation(relation, record);
    return link;
  }
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TCloneComponent*>(link)->controller.get();
  }

  TComponent form{nullptr};
  int32_t alive = 0;
};

struct TFormMasterDetail {
  TFormMasterDetail() {
    master->AddRows({{"a"}, {"b"}, {"c"}});
    relation = master->RelationList().NewRelation(&orders);
    orders_template.AttachToMasterRelation(relation, true);
  }
  TColumn orders{"Orders"};
  TTestGrid orders_template;
  std::unique_ptr<TFormMaster> master = std::make_unique<TFormMaster>();
  TlxCustomDataRelation* relation = nullptr;
};

TEST(DataDetailLinkOwnerTest, AComponentFreedByItsOwnerLeavesItsMasterRecord) {
  TFormMasterDetail setup;
  TFormMaster& master = *setup.master;
  ASSERT_NE(master.GetDetailLinkObject(1, 0), nullptr);
  ASSERT_NE(master.GetDetailLinkObject(2, 0), nullptr);
  EXPECT_EQ(master.alive, 2);
  // The form goes first, as it does when a window closes: the master
  // records no longer hold the clones, and freeing the master frees
  // nothing a second time.
  master.form.DestroyComponents();
  EXPECT_EQ(master.alive, 0);
  EXPECT_FALSE(master.IsDetailLinkObjectCreated(1, 0));
  EXPECT_FALSE(master.IsDetailLinkObjectCreated(2, 0));
  // Asked again, the record makes a new clone.
  ASSERT_NE(master.GetDetailLinkObject(1, 0), nullptr);
  EXPECT_EQ(master.alive, 1);
  setup.master.reset();
}

TEST(DataDetailLinkOwnerTest, AMasterFreedFirstFreesItsClonesOnceAndTheirOwnerForgetsThem) {
  TFormMasterDetail setup;
  TFormMaster& master = *setup.master;
  master.GetDetailLinkObject(0, 0);
  master.GetDetailLinkObject(2, 0);
  EXPECT_EQ(master.form.ComponentCount(), 2);
  // Clearing one record frees its clone through the link; the form no
  // longer lists it.
  master.RelationList().ClearDetailObject(0, -1);
  EXPECT_EQ(master.alive, 1);
  EXPECT_EQ(master.form.ComponentCount(), 1);
  // Deleting the master record whose clone exists frees it once too.
  master.DeleteRecord(2);
  EXPECT_EQ(master.alive, 0);
  EXPECT_EQ(master.form.ComponentCount(), 0);
}

}  // namespace
