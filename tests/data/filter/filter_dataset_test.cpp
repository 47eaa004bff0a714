// A criteria's expression text, set as the Filter of a real dataset, must
// select the same records as the criteria's own evaluation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/filter/filter_criteria.h"
#include "platform/rtl/clock.h"
#include "tests/platform/db/file_list.h"

namespace {

// Selects records from one dataset twice and expects the same list: once by evaluating the
// criteria on each record, once by setting their expression text as the dataset's Filter. The
// condition class reads a value by moving the dataset's cursor, and the criteria class ties
// conditions to dataset fields. The fixture owns the rows and the criteria, which the steps of the
// test refill in turn. Evaluation reports a record's position counted from 1 as its key, so the
// rows' keys must follow their order.
class TFieldCondition : public TlxFilterCriteriaItem {
 public:
  static constexpr TClass kClass{"TFieldCondition", &TlxFilterCriteriaItem::kClass,
                                 &ConstructInstance<TFieldCondition>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterCriteriaItem::TlxFilterCriteriaItem;

  Variant GetRecordValue(int32_t record_index) override {
    TField& field = Field();
    // Record indexes start at 0 and RecNo at 1, so index 0 reads record 1. The cursor stays on the
    // record read.
    field.DataSet()->SetRecNo(record_index + 1);
    return field.AsVariant();
  }
  std::string GetFieldCaption() const override { return Field().FieldName(); }
  std::string GetFieldName() const override { return Field().FieldName(); }

 private:
  // The cast is unchecked, so a condition must be linked to a TField and never to null.
  TField& Field() const { return static_cast<TField&>(*ItemLink()); }
};

class TFieldCriteria : public TlxFilterCriteria {
 public:
  int32_t GetItemLinkId(TObject*) const override { return 0; }
  std::string GetItemLinkName(TObject* link) const override { return static_cast<TField*>(link)->FieldName(); }
  const TClass* ConditionItemClass() const override { return &TFieldCondition::kClass; }
  // Conditions receive their field pointers directly in this test, so neither lookup has anything
  // to resolve.
  TObject* FindItemLinkById(int32_t) const override { return nullptr; }
  TObject* FindItemLinkByName(const std::string&) const override { return nullptr; }
};

class FilterDatasetTest : public testing::Test {
 protected:
  FilterDatasetTest() {
    files.AddRows(4);
    files.Add("C:\\Brief's.PDF", 0, EncodeDate(2025, 1, 15) + 0.5, 5);
    // groesse and datum get no value in this row, which gives the null conditions a record to tell
    // apart.
    files.cds->Append();
    files.datei->SetAsString("C:\\leer.pdf");
    files.sortkey->SetAsInteger(6);
    files.cds->Post();
  }

  std::vector<int32_t> ByCriteria() {
    std::vector<int32_t> keys;
    // The dataset must be unfiltered here so that the indexes cover all rows; ByDataset switches
    // its filter off again for that reason.
    const int32_t count = files.cds->RecordCount();
    for (int32_t i = 0; i < count; ++i)
      if (criteria.EvaluateRecord(i))
        keys.push_back(i + 1);
    files.cds->First();
    return keys;
  }

  std::vector<int32_t> ByDataset() {
    files.cds->SetFilter(criteria.BuildExpressionText());
    files.cds->SetFiltered(true);
    std::vector<int32_t> keys = files.Keys();
    files.cds->SetFiltered(false);
    return keys;
  }

  // Declared before the criteria and so destroyed after them, because their conditions point at
  // its fields.
  db_test::TFileList files;
  TFieldCriteria criteria;
};

TEST_F(FilterDatasetTest, ExpressionSelectsWhatEvaluationSelects) {
  // The clock stands at 06:00 and the fifth row is dated 12:00 the same day, so "today" has to
  // match by day, not by time.
  TScopedClock clock(EncodeDate(2025, 1, 15) + 0.25);
  auto* datei = files.datei;
  auto* groesse = files.groesse;
  auto* datum = files.datum;
  auto* sortkey = files.sortkey;
  struct Step {
    const char* name;
    std::function<void(TFieldCriteria&)> build;
  };
  const std::vector<Step> steps = {
      {"equal", [&](TFieldCriteria& c) { c.AddItem(nullptr, sortkey, fokEqual, Variant(2), "2"); }},
      {"null", [&](TFieldCriteria& c) { c.AddItem(nullptr, groesse, fokEqual, Variant::Null(), ""); }},
      {"not null", [&](TFieldCriteria& c) { c.AddItem(nullptr, groesse, fokNotNull, Variant::Null(), ""); }},
      {"like", [&](TFieldCriteria& c) { c.AddItem(nullptr, datei, fokLike, Variant("%f_.pdf"), ""); }},
      {"quote", [&](TFieldCriteria& c) { c.AddItem(nullptr, datei, fokEqual, Variant("C:\\Brief's.PDF"), ""); }},
      {"between",
       [&](TFieldCriteria& c) {
         c.AddItem(nullptr, sortkey, fokBetween, VarArrayOf({2, 4}), "2;4");
       }},
      {"not in",
       [&](TFieldCriteria& c) {
         c.AddItem(nullptr, sortkey, fokNotInList, VarArrayOf({1, 3}), "1;3");
       }},
      {"today", [&](TFieldCriteria& c) { c.AddItem(nullptr, datum, fokToday, Variant::Null(), ""); }},
      {"this year", [&](TFieldCriteria& c) { c.AddItem(nullptr, datum, fokLastYear, Variant::Null(), ""); }},
      {"or of ands",
       [&](TFieldCriteria& c) {
         c.Root().SetBoolOperatorKind(fbkOr);
         TlxFilterCriteriaItemList* both = c.Root().AddSubList(fbkAnd);
         both->AddCondition(sortkey, fokGreater, Variant(1), "");
         both->AddCondition(groesse, fokLess, Variant(300.0), "");
         c.AddItem(nullptr, sortkey, fokEqual, Variant(6), "");
       }},
      {"not or",
       [&](TFieldCriteria& c) {
         // Keeps a row only if both conditions fail: sortkey 6 is dropped for its null groesse
         // although it is not 1.
         c.Root().SetBoolOperatorKind(fbkNotOr);
         c.AddItem(nullptr, sortkey, fokEqual, Variant(1), "");
         c.AddItem(nullptr, groesse, fokEqual, Variant::Null(), "");
       }},
      {"empty not and", [&](TFieldCriteria& c) { c.Root().SetBoolOperatorKind(fbkNotAnd); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Steps share the criteria. Those that change the root's operator come last and each sets its
    // own, so none depends on an operator left behind.
    criteria.RemoveAllItems();
    step.build(criteria);
    const std::vector<int32_t> expected = ByCriteria();
    // Two results are pinned to fixed keys, since both ways could agree on a wrong list.
    if (std::string_view(step.name) == "equal") {
      EXPECT_EQ(expected, std::vector<int32_t>{2});
    }
    if (std::string_view(step.name) == "today") {
      EXPECT_EQ(expected, std::vector<int32_t>{5});
    }
    EXPECT_EQ(ByDataset(), expected) << criteria.BuildExpressionText();
  }
}

}  // namespace
