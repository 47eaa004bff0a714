// A linked filter the builder cannot show: a condition on an item the link
// does not offer (a grid column that cannot be filtered) refuses the whole
// filter with the builder's error. Criteria and rows stay as they were, and
// Apply refuses too, so the link's filter keeps every condition.
#include "editors/kinds/filter/filter_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/storage/typed_stream.h"
#include "platform/rtl/memory_stream.h"
#include "tests/editors/kinds/filter_builder_fixture.h"

namespace {

using filter_builder_test::TBuilderFixture;
using filter_builder_test::TItem;
using filter_builder_test::TLinkCriteria;

constexpr const char* kBuildingError = "Can't build filter from source";

class FilterBuilderLinkTest : public ::testing::Test, public TBuilderFixture {
 protected:
  FilterBuilderLinkTest() {
    hidden = link.Add(4, "Hidden", &StatelessInstance<TlxStringValueType>());
    hidden->offered = false;
    other_hidden = link.Add(5, "Other", &StatelessInstance<TlxIntegerValueType>());
    other_hidden->offered = false;
  }

  // A filter source: fills the link's criteria.
  struct Source {
    const char* name;
    std::function<void(FilterBuilderLinkTest&)> fill;
    bool shown;
  };

  static std::vector<Source> Sources() {
    return {
        {"unoffered item at the top",
         [](FilterBuilderLinkTest& t) {
           t.AddLinked(nullptr, t.name, fokLike, Variant("a%"), "a%");
           t.AddLinked(nullptr, t.hidden, fokEqual, Variant("h"), "h");
         },
         false},
        {"unoffered item in a nested group",
         [](FilterBuilderLinkTest& t) {
           t.AddLinked(nullptr, t.name, fokLike, Variant("a%"), "a%");
           TlxFilterCriteriaItemList* group = t.LinkRoot().AddSubList(fbkOr);
           t.AddLinked(group, t.size, fokGreater, Variant(3), "3");
           TlxFilterCriteriaItemList* inner = group->AddSubList(fbkNotAnd);
           t.AddLinked(inner, t.hidden, fokEqual, Variant("h"), "h");
         },
         false},
        {"several unoffered items",
         [](FilterBuilderLinkTest& t) {
           t.AddLinked(nullptr, t.hidden, fokNotEqual, Variant("h"), "h");
           TlxFilterCriteriaItemList* group = t.LinkRoot().AddSubList(fbkAnd);
           t.AddLinked(group, t.other_hidden, fokLess, Variant(7), "7");
           t.AddLinked(group, t.art, fokEqual, Variant("x"), "x");
         },
         false},
        {"only an unoffered item",
         [](FilterBuilderLinkTest& t) { t.AddLinked(nullptr, t.other_hidden, fokEqual, Variant(1), "1"); }, false},
        {"every item offered",
         [](FilterBuilderLinkTest& t) {
           t.AddLinked(nullptr, t.name, fokLike, Variant("a%"), "a%");
           TlxFilterCriteriaItemList* group = t.LinkRoot().AddSubList(fbkOr);
           t.AddLinked(group, t.size, fokGreater, Variant(3), "3");
           t.AddLinked(group, t.art, fokInList, VarArrayOf({Variant("x"), Variant("y")}), "x;y");
         },
         true},
    };
  }

  TlxFilterCriteriaItemList& LinkRoot() { return link.criteria->Root(); }
  void AddLinked(TlxFilterCriteriaItemList* list, TItem* item, TlxFilterOperatorKind kind, const Variant& value,
                 const std::string& text) {
    link.criteria->AddItem(list != nullptr ? list : &LinkRoot(), item, kind, value, text);
  }

  // The link's filter in a fresh criteria, for the same filter again.
  void RefillLink(const Source& source) {
    link.criteria = std::make_unique<TLinkCriteria>(link.items);
    source.fill(*this);
  }

  static std::vector<uint8_t> BytesOf(TlxFilterCriteria& criteria) {
    TMemoryStream stream;
    criteria.WriteToStream(stream);
    return stream.Bytes();
  }
  std::vector<uint8_t> LinkBytes() { return BytesOf(*link.criteria); }
  std::vector<uint8_t> BuilderBytes() { return BytesOf(builder.Criteria()); }

  // Runs `action` and answers the text of the builder's error it raised,
  // empty when it raised none.
  static std::string BuilderErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ElxFilterControlError& error) {
      return error.what();
    }
    return std::string();
  }

  // The rows as text: each row's level, then a group's operator or a
  // condition's item, operator and first operand text.
  std::string RowsText() const {
    std::string text;
    for (const TlxCustomRowViewInfo* row : builder.RowList()) {
      text += std::to_string(row->Level) + ":";
      if (const auto* group = dynamic_cast<const TlxGroupViewInfo*>(row))
        text += "group " + std::to_string(group->GroupOperator);
      else if (const auto* condition = dynamic_cast<const TlxConditionViewInfo*>(row))
        text += condition->ItemCaption + " " + std::to_string(condition->Operator) + " " +
                (condition->Values().Count() > 0 ? condition->Values().Item(0).OperandText : std::string());
      text += ";";
    }
    return text;
  }

  TItem* hidden = nullptr;
  TItem* other_hidden = nullptr;
};

TEST_F(FilterBuilderLinkTest, LinkingToAFilterItCannotShowChangesNothing) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.name);
    RefillLink(source);
    TlxFilterBuilder fresh(host, measurer);
    int applied = 0;
    fresh.OnApplyFilter = [&applied](TObject*) { ++applied; };
    const std::vector<uint8_t> link_before = LinkBytes();

    const std::string error = BuilderErrorOf([&] { fresh.SetLink(&link); });

    if (source.shown) {
      EXPECT_EQ(error, "");
      EXPECT_TRUE(fresh.ShowsLinkFilter());
      EXPECT_EQ(fresh.RowList().size(), 5u);
      EXPECT_TRUE(fresh.Criteria().HasSameContent(*link.criteria, false));
    } else {
      EXPECT_EQ(error, kBuildingError);
      EXPECT_FALSE(fresh.ShowsLinkFilter());
      // Only the root, over an empty criteria, as before the link.
      EXPECT_EQ(fresh.RowList().size(), 1u);
      EXPECT_TRUE(fresh.Criteria().HasNoItems());
    }
    // Apply writes only rows that show the link's filter; rows that could
    // not be built from it would empty it.
    EXPECT_EQ(BuilderErrorOf([&] { fresh.ApplyFilter(); }), source.shown ? "" : kBuildingError);
    EXPECT_EQ(applied, source.shown ? 1 : 0);
    EXPECT_EQ(LinkBytes(), link_before);
    fresh.SetLink(nullptr);
  }
}

// A link taken while a form is read shows its filter at the first layout,
// when its own filter is complete: a filter the rows cannot show raises
// nothing there and stays unshown, and the first Apply raises the error
// without touching it. Apply before any layout shows the filter first.
TEST_F(FilterBuilderLinkTest, ALinkShownLaterRaisesOnlyAtTheFirstApply) {
  for (const Source& source : Sources()) {
    for (const bool layout_first : {true, false}) {
      SCOPED_TRACE(std::string(source.name) + (layout_first ? ", laid out first" : ", applied first"));
      link.criteria = std::make_unique<TLinkCriteria>(link.items);
      TlxFilterBuilder fresh(host, measurer);
      int applied = 0;
      fresh.OnApplyFilter = [&applied](TObject*) { ++applied; };
      // Named before the link's filter is read.
      EXPECT_EQ(BuilderErrorOf([&] { fresh.SetLinkShownLater(&link); }), "");
      EXPECT_FALSE(fresh.ShowsLinkFilter());
      source.fill(*this);
      const std::vector<uint8_t> link_before = LinkBytes();
      if (layout_first) {
        EXPECT_EQ(BuilderErrorOf([&] { fresh.RequestLayout(); }), "");
        EXPECT_EQ(fresh.ShowsLinkFilter(), source.shown);
        EXPECT_EQ(fresh.RowList().size(), source.shown ? 5u : 1u);
      }
      EXPECT_EQ(BuilderErrorOf([&] { fresh.ApplyFilter(); }), source.shown ? "" : kBuildingError);
      EXPECT_EQ(applied, source.shown ? 1 : 0);
      EXPECT_EQ(LinkBytes(), link_before);
      EXPECT_EQ(fresh.ShowsLinkFilter(), source.shown);
      fresh.SetLink(nullptr);
    }
  }
}

TEST_F(FilterBuilderLinkTest, AnUpdateItCannotShowKeepsTheRowsAndCriteriaShown) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.name);
    builder.SetLink(nullptr);
    link.criteria = std::make_unique<TLinkCriteria>(link.items);
    AddLinked(nullptr, size, fokEqual, Variant(1), "1");
    builder.SetLink(&link);
    const std::string rows_before = RowsText();
    const std::vector<uint8_t> criteria_before = BuilderBytes();
    ASSERT_EQ(rows_before, "0:group 0;1:Size 1 1;");

    // The component's filter changes from code.
    RefillLink(source);
    const std::vector<uint8_t> link_before = LinkBytes();
    const std::string error = BuilderErrorOf([&] { builder.UpdateFromLink(); });
    if (source.shown) {
      EXPECT_EQ(error, "");
      EXPECT_NE(RowsText(), rows_before);
      EXPECT_TRUE(builder.Criteria().HasSameContent(*link.criteria, false));
      continue;
    }
    EXPECT_EQ(error, kBuildingError);
    EXPECT_EQ(RowsText(), rows_before);
    EXPECT_EQ(BuilderBytes(), criteria_before);
    // Neither Apply nor the rows' own edits reach the link.
    builder.AddCondition(nullptr);
    EXPECT_EQ(BuilderErrorOf([&] { builder.ApplyFilter(); }), kBuildingError);
    EXPECT_EQ(LinkBytes(), link_before);

    // Once the link offers the items, its filter shows and Apply writes it
    // back as it was.
    hidden->offered = true;
    other_hidden->offered = true;
    EXPECT_EQ(BuilderErrorOf([&] { builder.UpdateFromLink(); }), "");
    EXPECT_TRUE(builder.ShowsLinkFilter());
    EXPECT_TRUE(builder.Criteria().HasSameContent(*link.criteria, false));
    builder.ApplyFilter();
    EXPECT_EQ(LinkBytes(), link_before);
    hidden->offered = false;
    other_hidden->offered = false;
  }
}

TEST_F(FilterBuilderLinkTest, AConditionAnApplyHandlerAddsOnAnUnofferedItemStays) {
  AddLinked(nullptr, name, fokEqual, Variant("x"), "x");
  builder.SetLink(&link);
  builder.OnApplyFilter = [this](TObject*) { AddLinked(nullptr, hidden, fokEqual, Variant("h"), "h"); };
  EXPECT_EQ(BuilderErrorOf([&] { builder.ApplyFilter(); }), kBuildingError);
  ASSERT_EQ(link.criteria->Root().ItemCount(), 2);
  EXPECT_EQ(dynamic_cast<TlxFilterCriteriaItem&>(*link.criteria->Root().ItemAt(1)).ItemLink(), hidden);
  // The rows show what was applied; applied again they would drop the
  // handler's condition.
  EXPECT_EQ(RowsText(), "0:group 0;1:Name 1 x;");
  builder.OnApplyFilter = nullptr;
  EXPECT_EQ(BuilderErrorOf([&] { builder.ApplyFilter(); }), kBuildingError);
  EXPECT_EQ(link.criteria->Root().ItemCount(), 2);
}

TEST_F(FilterBuilderLinkTest, AFileNamingAnUnofferedItemIsRefused) {
  AddLinked(nullptr, size, fokEqual, Variant(1), "1");
  builder.SetLink(&link);
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.name);
    const std::string rows_before = RowsText();
    const std::vector<uint8_t> criteria_before = BuilderBytes();
    // The file holds the source's filter, written by the link's criteria,
    // which knows every item.
    RefillLink(source);
    TMemoryStream file;
    link.criteria->WriteToStream(file);
    file.SetPosition(0);
    const std::string error = BuilderErrorOf([&] { builder.LoadFromStream(file); });
    if (source.shown) {
      EXPECT_EQ(error, "");
      EXPECT_TRUE(builder.Criteria().HasSameContent(*link.criteria, false));
      continue;
    }
    EXPECT_EQ(error, kBuildingError);
    EXPECT_EQ(RowsText(), rows_before);
    EXPECT_EQ(BuilderBytes(), criteria_before);
  }
}

}  // namespace
