// The filter builder on a real data controller: the rows built from its
// criteria, edited and applied, make the controller filter its records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/kinds/filter/filter_builder.h"
#include "platform/rtl/memory_stream.h"
#include "tests/editors/kinds/filter_builder_fixture.h"
#include "tests/editors/kinds/filter_controller_link.h"

namespace {

// "Name" (text) and "Größe" (integer) over six records.
class TFileController : public filter_builder_test::TColumnController {
 public:
  // Fills the records at construction, so a test can filter at once. The expected row counts in
  // the tests are worked out from this list.
  TFileController()
      : TColumnController({lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxIntegerValueType>()}) {
    // The scope stays open to the end of the constructor and so spans the record count and all
    // twelve stored values.
    TUpdateScope update(*this);
    const std::vector<std::pair<std::string, int32_t>> records = {{"Rechnung", 1}, {"Angebot", 3}, {"Rechnung", 5},
                                                                  {"Mahnung", 7},  {"Angebot", 9}, {"Brief", 4}};
    // The count comes first because the values are stored by record index, 0 to 5.
    SetRecordCount(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
      DataStorage().StoreValue(static_cast<int32_t>(i), *ItemField(0)->ValueDef(), Variant(records[i].first));
      DataStorage().StoreValue(static_cast<int32_t>(i), *ItemField(1)->ValueDef(), Variant(records[i].second));
    }
  }
};

class FilterBuilderControllerTest : public ::testing::Test {
 protected:
  FilterBuilderControllerTest()
      : link(controller, {"Name", "Größe"}, {&name_properties, &size_properties}),
        host(Rect(0, 0, 400, 300)),
        builder(host, measurer) {
    // Applying hands the rows over to the linked filter and then calls this handler, which
    // switches the controller's filter on.
    builder.OnApplyFilter = [this](TObject*) { controller.Filter().SetActive(true); };
    builder.SetLink(&link);
  }
  // Adds one complete row the way a user would: item, operator, then operands. The new row is
  // found through the focus, which adding moves to it; the reference cast throws if anything else
  // is focused.
  TlxConditionViewInfo& AddCondition(int32_t item, TlxFilterConditionOperator op, std::vector<Variant> values) {
    builder.AddCondition(nullptr);
    auto& condition = dynamic_cast<TlxConditionViewInfo&>(*builder.FocusedInfo.Row);
    condition.SelectItem(item);
    condition.SetOperator(op);
    condition.FitOperands(true);
    // Fitting gives the operands the operator calls for; a list may need more. The loop only adds,
    // so surplus operands would stay.
    while (condition.Values().Count() < static_cast<int32_t>(values.size()))
      condition.Values().AddOperand();
    for (size_t i = 0; i < values.size(); ++i) {
      condition.Values().Item(static_cast<int32_t>(i)).Value = values[i];
      condition.Values().Item(static_cast<int32_t>(i)).OperandText = values[i].AsString();
    }
    return condition;
  }

  // The order of these members matters: the link points to the controller and both properties, the
  // builder to host and measurer. Destruction runs in reverse, so the builder goes before what it
  // uses.
  TFileController controller;
  filter_builder_test::TTextProperties name_properties{nullptr};
  filter_builder_test::TTextProperties size_properties{nullptr};
  filter_builder_test::TControllerLink link;
  TlxWindowlessFilterBuilderHost host;
  filter_builder_test::TCellMeasurer measurer;
  TlxFilterBuilder builder;
};

TEST_F(FilterBuilderControllerTest, AppliedRowsFilterTheRecords) {
  ASSERT_EQ(controller.GetRowCount(), 6);
  // The bounds are given high first and still select 3 to 8, with 3 itself included.
  AddCondition(1, fcoBetween, {Variant(8), Variant(3)});
  builder.ApplyFilter();
  EXPECT_EQ(controller.GetRowCount(), 4);  // 3, 5, 7 and 4

  builder.Root().GroupOperator = fbkAnd;
  AddCondition(0, fcoLike, {Variant("%ung")});
  builder.ApplyFilter();
  EXPECT_EQ(controller.GetRowCount(), 2);  // Rechnung 5, Mahnung 7

  // The negated group keeps exactly the records the last filter dropped: 6 - 2 = 4.
  builder.Root().GroupOperator = fbkNotAnd;
  builder.ApplyFilter();
  EXPECT_EQ(controller.GetRowCount(), 4);
}

TEST_F(FilterBuilderControllerTest, InListsAndBlanksFilterAsWritten) {
  AddCondition(0, fcoInList, {Variant("Brief"), Variant("Angebot")});
  builder.ApplyFilter();
  EXPECT_EQ(controller.GetRowCount(), 3);
  // Without this the next condition would be joined to the list condition instead of standing
  // alone.
  builder.Clear();
  AddCondition(1, fcoBlanks, {});
  builder.ApplyFilter();
  EXPECT_EQ(controller.GetRowCount(), 0);
}

TEST_F(FilterBuilderControllerTest, SavedFilesMatchTheControllersOwnWriter) {
  AddCondition(1, fcoGreater, {Variant(4)});
  AddCondition(0, fcoNotInList, {Variant("Brief"), Variant("Größe")});
  builder.ApplyFilter();
  TMemoryStream builder_file;
  builder.SaveToStream(builder_file);
  TMemoryStream controller_file;
  controller.Filter().WriteToStream(controller_file);
  // Rules out that the two files match merely because both filters are empty.
  EXPECT_EQ(controller.Filter().Root().ItemCount(), 2);
  EXPECT_EQ(builder_file.Bytes(), controller_file.Bytes());
}

}  // namespace
