/*
 * Drives the filter builder without a window: a filter is put into the linked criteria, linking
 * turns it into rows, and the tests then move the focus, edit, lay out, save, load and apply. Data
 * passes through three places, the link's criteria, the builder's own criteria and the rows, and
 * an edit stays in the rows until it is applied or saved. Most edits act on the focused element,
 * so tests set the focused row first and the element within it second. Row indexes count from the
 * root at 0, in display order. A refused load or apply must leave rows and criteria as they were.
 */
#include "editors/kinds/filter/filter_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/storage/typed_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/strings.h"
#include "tests/editors/kinds/filter_builder_fixture.h"

namespace {

using filter_builder_test::TBuilderFixture;
using filter_builder_test::TCellMeasurer;
using filter_builder_test::TItem;

class FilterBuilderTest : public ::testing::Test, public TBuilderFixture {
 protected:
  // The index is checked by at() and the kind by the reference cast, so a wrong row throws and
  // fails the test. Edits shift the indexes, which is why callers look rows up again.
  TlxConditionViewInfo& ConditionAt(int32_t row) {
    return dynamic_cast<TlxConditionViewInfo&>(*builder.RowList().at(static_cast<size_t>(row)));
  }
  // Root, "Name like", an AND group holding "Art in (x, y)".
  void BuildTwoLevels() {
    TlxFilterCriteriaItemList& root = link.criteria->Root();
    link.criteria->AddItem(&root, name, fokLike, Variant("a%"), "a%");
    TlxFilterCriteriaItemList* group = root.AddSubList(fbkAnd);
    link.criteria->AddItem(group, art, fokInList, VarArrayOf({Variant("x"), Variant("y")}), "x;y");
    // Linking comes last because it builds the rows from the filter as it stands. The result is
    // row 0 the root, 1 "Name", 2 the group and 3 "Art", the indexes used by the tests.
    builder.SetLink(&link);
  }
  // Shows the builder's own criteria, not the rows: an edit that has not been applied does not
  // change these bytes.
  std::vector<uint8_t> CriteriaBytes() {
    TMemoryStream stream;
    builder.Criteria().WriteToStream(stream);
    return stream.Bytes();
  }
};

TEST_F(FilterBuilderTest, FocusMovesThroughEveryElementAndTheFooter) {
  BuildTwoLevels();
  enum Move { kTab, kShiftTab, kLeft, kRight, kUp, kDown };
  struct Step {
    Move move;
    int32_t row;  // index in the row list; -1 for the footer
    uint8_t kind;
    int32_t operand;
  };
  // Each step starts where the one before ended, so a step cannot be moved or removed alone. Tab
  // walks on from row to row and stops at the footer, while Left stops at the row's own button.
  // Only the list condition has an add-value element; the "like" row goes from its operand
  // straight to row 2. Up and Down land on the item of a condition or the operator of a group, and
  // Up on the root stays there.
  const Step steps[] = {
      {kTab, 1, fhkRowButton, -1},
      {kTab, 1, fhkItem, -1},
      {kTab, 1, fhkOperator, -1},
      {kTab, 1, fhkOperand, 0},
      {kTab, 2, fhkRowButton, -1},
      {kTab, 2, fhkBoolOperator, -1},
      {kTab, 3, fhkRowButton, -1},
      {kTab, 3, fhkItem, -1},
      {kTab, 3, fhkOperator, -1},
      {kTab, 3, fhkOperand, 0},
      {kTab, 3, fhkOperand, 1},
      {kTab, 3, fhkAddValue, 1},
      {kTab, -1, fhkFooterButton, -1},
      {kTab, -1, fhkFooterButton, -1},
      {kShiftTab, 3, fhkAddValue, 1},
      {kShiftTab, 3, fhkOperand, 1},
      {kShiftTab, 3, fhkOperand, 0},
      {kShiftTab, 3, fhkOperator, -1},
      {kLeft, 3, fhkItem, -1},
      {kLeft, 3, fhkRowButton, -1},
      {kLeft, 3, fhkRowButton, -1},
      {kShiftTab, 2, fhkBoolOperator, -1},
      {kUp, 1, fhkItem, -1},
      {kRight, 1, fhkOperator, -1},
      {kDown, 2, fhkBoolOperator, -1},
      {kDown, 3, fhkItem, -1},
      {kDown, -1, fhkFooterButton, -1},
      {kUp, 3, fhkItem, -1},
      {kDown, -1, fhkFooterButton, -1},
      {kRight, 3, fhkItem, -1},
      {kUp, 2, fhkBoolOperator, -1},
      {kUp, 1, fhkItem, -1},
      {kUp, 0, fhkBoolOperator, -1},
      {kUp, 0, fhkBoolOperator, -1},
  };
  // Linking leaves the focus on the root's operator, which is where the first step sets out.
  ASSERT_EQ(builder.FocusedInfo.Kind, fhkBoolOperator);
  int step_number = 0;
  for (const Step& step : steps) {
    switch (step.move) {
      case kTab:
        builder.FocusNext(true);
        break;
      case kShiftTab:
        builder.FocusPrev(true);
        break;
      case kLeft:
        builder.FocusPrev(false);
        break;
      case kRight:
        builder.FocusNext(false);
        break;
      case kUp:
        builder.FocusUp(false);
        break;
      case kDown:
        builder.FocusDown(false);
        break;
    }
    ++step_number;
    EXPECT_EQ(builder.FocusedInfo.Kind, step.kind) << "step " << step_number;
    // The footer belongs to no row, so its -1 must not be used as an index.
    if (step.row >= 0) {
      EXPECT_EQ(builder.FocusedInfo.Row, builder.RowList()[static_cast<size_t>(step.row)]) << "step " << step_number;
    }
    // The operand index has a meaning only for these two elements; the -1 in the other steps is
    // not compared.
    if (step.kind == fhkOperand || step.kind == fhkAddValue) {
      EXPECT_EQ(builder.FocusedInfo.OperandIndex, step.operand) << "step " << step_number;
    }
  }
}

TEST_F(FilterBuilderTest, RemovingTheOnlyConditionOfNestedGroupsRemovesThem) {
  TlxFilterCriteriaItemList& root = link.criteria->Root();
  link.criteria->AddItem(&root, name, fokEqual, Variant("a"), "a");
  TlxFilterCriteriaItemList* outer = root.AddSubList(fbkOr);
  TlxFilterCriteriaItemList* inner = outer->AddSubList(fbkAnd);
  link.criteria->AddItem(inner, size, fokEqual, Variant(1), "1");
  builder.SetLink(&link);
  // Root, "Name", the outer group, the inner group and the "Size" condition.
  ASSERT_EQ(builder.RowList().size(), 5u);
  builder.FocusedInfo.Row = builder.RowList()[4];
  builder.SetFocusedElement(fhkItem);

  // Taking the condition away empties the inner group, which goes and so empties the outer one: 5
  // - 3 = 2 rows. The focus moves to the last row left.
  builder.RemoveFocused();

  ASSERT_EQ(builder.RowList().size(), 2u);
  EXPECT_EQ(builder.FocusedInfo.Row, builder.RowList()[1]);
  EXPECT_EQ(builder.FocusedInfo.Kind, fhkItem);
  builder.RemoveFocused();
  EXPECT_EQ(builder.RowList().size(), 1u);
  EXPECT_EQ(builder.FocusedInfo.Kind, fhkBoolOperator);
  builder.RemoveFocused();  // the root stays
  EXPECT_EQ(builder.RowList().size(), 1u);
}

TEST_F(FilterBuilderTest, RemovingListOperandsKeepsTheLastForTheRow) {
  link.criteria->AddItem(&link.criteria->Root(), art, fokInList, VarArrayOf({Variant("x"), Variant("y"), Variant("z")}),
                         "x;y;z");
  builder.SetLink(&link);
  builder.FocusedInfo.Row = builder.RowList()[1];
  builder.SetFocusedElement(fhkOperand, 1);
  // Removes "y" from x, y, z. "z" moves down to index 1 and the focus steps back to index 0.
  builder.RemoveFocused();
  ASSERT_EQ(ConditionAt(1).Values().Count(), 2);
  EXPECT_EQ(ConditionAt(1).Values().Item(1).OperandText, "z");
  EXPECT_EQ(builder.FocusedInfo.OperandIndex, 0);
  builder.RemoveFocused();
  EXPECT_EQ(ConditionAt(1).Values().Count(), 1);
  // A list condition cannot be left without operands, so removing the last one removes the row,
  // and only the root remains.
  builder.RemoveFocused();
  EXPECT_EQ(builder.RowList().size(), 1u);
}

TEST_F(FilterBuilderTest, AddingAValueFocusesIt) {
  BuildTwoLevels();
  builder.FocusedInfo.Row = builder.RowList()[3];
  builder.SetFocusedElement(fhkAddValue);
  builder.AddOperandValue();
  // "x" and "y" were there, so the new operand is the third and takes the focus at index 2.
  EXPECT_EQ(ConditionAt(3).Values().Count(), 3);
  EXPECT_EQ(builder.FocusedInfo.Kind, fhkOperand);
  EXPECT_EQ(builder.FocusedInfo.OperandIndex, 2);
}

TEST_F(FilterBuilderTest, StructureEditsNeedItems) {
  // Without a link there is no item a condition could use, so both calls must do nothing instead
  // of adding unusable rows.
  builder.AddCondition(nullptr);
  builder.AddGroup();
  EXPECT_EQ(builder.RowList().size(), 1u);
  builder.SetLink(&link);
  builder.AddGroup();
  // A new group is never left empty: it brings a first condition along, 1 + 2 = 3 rows, and the
  // focus goes to that condition, not to the group.
  ASSERT_EQ(builder.RowList().size(), 3u);
  EXPECT_TRUE(builder.RowList()[1]->IsGroup());
  EXPECT_EQ(builder.RowList()[2]->Parent(), builder.RowList()[1]);
  EXPECT_EQ(builder.FocusedInfo.Row, builder.RowList()[2]);
  EXPECT_EQ(builder.FocusedInfo.Kind, fhkItem);
}

TEST_F(FilterBuilderTest, LayoutPlacesLinkTextsBehindTheRowButton) {
  link.criteria->AddItem(&link.criteria->Root(), name, fokEqual, Variant("abc"), "abc");
  // This operator needs no value, so the row has an operand without a visible rectangle.
  link.criteria->AddItem(&link.criteria->Root(), size, fokToday, Variant::Null(), "");
  builder.SetLink(&link);
  const TlxFilterControlViewInfo& view = builder.ViewInfo();
  // Every character has the same width in the measurer, so expected widths can be counted in
  // characters: "Name" takes four, plus 2 pixels.
  const int32_t cell = TCellMeasurer::kCharWidth;
  // One and a half times the text height plus 4, rounded up. With a text height of 13 that would
  // be 17 * 3 = 51, and (51 + 1) / 2 = 26.
  ASSERT_EQ(view.LineHeight, ((TCellMeasurer::kTextHeight + 4) * 3 + 1) / 2);
  EXPECT_TRUE(view.Active);

  TlxConditionViewInfo& equals = ConditionAt(1);
  // The root takes the first line, so the first condition starts one line height down.
  EXPECT_EQ(equals.RowRect, Rect(0, view.LineHeight, 400, 2 * view.LineHeight));
  EXPECT_EQ(equals.ButtonRect.Left, view.LineHeight + 4);
  EXPECT_EQ(equals.ButtonRect.Width(), 3 * cell);
  EXPECT_EQ(equals.ItemCaptionRect.Left, equals.ButtonRect.Right + 8);
  EXPECT_EQ(equals.ItemCaptionRect.Width(), 4 * cell + 2);
  EXPECT_EQ(equals.ItemCaptionRect.Height(), TCellMeasurer::kTextHeight + 3);
  EXPECT_EQ(equals.OperatorCaptionRect.Left, equals.ItemCaptionRect.Right + 8);
  EXPECT_EQ(equals.Values().Item(0).OperandRect.Left, equals.OperatorCaptionRect.Right + 8);

  TlxConditionViewInfo& today = ConditionAt(2);
  EXPECT_TRUE(today.Values().Item(0).OperandRect.IsEmpty());
  // The 16 stands for two gaps of 8, before the item and before the operator. The empty operand
  // must add neither a width nor a third gap.
  EXPECT_EQ(today.MeasureWidth(), today.ButtonRect.Width() + today.Indent + 5 + today.ItemCaptionRect.Width() +
                                      today.OperatorCaptionRect.Width() + 16);
  EXPECT_EQ(view.FooterButtonRect.Left, today.Indent + 4);
  // The footer follows the three rows, two pixels into the next line.
  EXPECT_EQ(view.FooterButtonRect.Top, 3 * view.LineHeight + 2);
}

TEST_F(FilterBuilderTest, HitTestNamesTheElementUnderAPoint) {
  BuildTwoLevels();
  const TlxFilterControlViewInfo& view = builder.ViewInfo();
  auto center = [](const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
  TlxConditionViewInfo& list = ConditionAt(3);
  struct Case {
    TPoint point;
    uint8_t kind;
    const TlxCustomRowViewInfo* row;
    int32_t operand;
  };
  // A group's caption is not an element of its own, yet the hit still names its row. The plus
  // button reports no operand here, whereas focusing it by Tab keeps the index of the last one.
  // The last two points lie in the empty corner of the window and left of it.
  const Case cases[] = {
      {center(builder.Root().ButtonRect), fhkRowButton, &builder.Root(), -1},
      {center(builder.Root().GroupOperatorRect), fhkBoolOperator, &builder.Root(), -1},
      {center(builder.Root().GroupCaptionRect), fhkNone, &builder.Root(), -1},
      {center(list.ItemCaptionRect), fhkItem, &list, -1},
      {center(list.OperatorCaptionRect), fhkOperator, &list, -1},
      {center(list.Values().Item(1).OperandRect), fhkOperand, &list, 1},
      {center(list.Values().PlusButtonRect), fhkAddValue, &list, -1},
      {center(view.FooterButtonRect), fhkFooterButton, nullptr, -1},
      {Point(399, 299), fhkNone, nullptr, -1},
      {Point(-1, 5), fhkNone, nullptr, -1},
  };
  for (const Case& c : cases) {
    // A new result for each point, so nothing found for one case can leak into the next.
    TlxFilterBuilderHitInfo hit;
    builder.ViewInfo().HitTest(0, c.point, hit);
    EXPECT_EQ(hit.Kind, c.kind) << c.point.X << "," << c.point.Y;
    if (c.row != nullptr) {
      EXPECT_EQ(hit.Row, c.row);
    }
    EXPECT_EQ(hit.OperandIndex, c.operand);
  }
}

TEST_F(FilterBuilderTest, FocusRectangleFollowsTheFocusedElement) {
  BuildTwoLevels();
  // The frame is the focused element's rectangle grown by one pixel on each side.
  EXPECT_EQ(builder.ViewInfo().FocusRect, builder.Root().GroupOperatorRect.Inflate(1, 1));
  builder.FocusedInfo.Row = builder.RowList()[3];
  builder.SetFocusedElement(fhkOperand, 1);
  EXPECT_EQ(builder.ViewInfo().FocusRect, ConditionAt(3).Values().Item(1).OperandRect.Inflate(1, 1));
  builder.SetFocusedElement(fhkAddValue);
  // The plus button gets no frame; its focus shows in the button state instead.
  EXPECT_TRUE(builder.ViewInfo().FocusRect.IsEmpty());
  EXPECT_EQ(ConditionAt(3).Values().PlusButtonState, lxbsDefault);
  builder.SetLink(nullptr);
  builder.LayoutChanged();
  // With nothing linked the frame surrounds the whole 400 x 300 window, 2 pixels inside its edges,
  // and the footer button is disabled.
  EXPECT_EQ(builder.ViewInfo().FocusRect, Rect(2, 2, 398, 298));
  EXPECT_EQ(builder.ViewInfo().FooterButtonState, lxbsDisabled);
}

TEST_F(FilterBuilderTest, TopRowStaysWithinItsRange) {
  builder.SetLink(&link);
  builder.AddCondition(nullptr);
  // Two rows fit into the window, so 0 is the only valid top row, and values on both sides are
  // pulled back to it.
  builder.SetTopRow(5);
  EXPECT_EQ(builder.TopRow(), 0);
  builder.SetTopRow(-3);
  EXPECT_EQ(builder.TopRow(), 0);
  // With the root and the first condition this makes 32 rows, more than the height of 300 can
  // show.
  for (int i = 0; i < 30; ++i)
    builder.AddCondition(nullptr);
  // The new last row was scrolled into view.
  EXPECT_GT(builder.TopRow(), 0);
  EXPECT_LE(builder.RowList().back()->RowRect.Bottom, 300);
  const int32_t rows = static_cast<int32_t>(builder.RowList().size());
  builder.SetTopRow(1000);
  // The extra 1 leaves a line for the footer below the last row. If 10 lines fitted, the limit
  // would be 32 - 10 + 1 = 23: rows 23 to 31 take nine lines and the footer the tenth.
  EXPECT_EQ(builder.TopRow(), rows - builder.VisibleRowCount() + 1);
  builder.SetLeftOffset(-5);
  EXPECT_EQ(builder.LeftOffset(), 0);
}

TEST_F(FilterBuilderTest, LayoutScrollsBackWhenRowsGo) {
  builder.SetLink(&link);
  for (int i = 0; i < 30; ++i)
    builder.AddCondition(nullptr);
  ASSERT_GT(builder.TopRow(), 0);
  // Only the root is left, so the old top row is out of range. Keeping it would place the footer
  // above the window, with a negative top.
  builder.Clear();
  EXPECT_EQ(builder.TopRow(), 0);
  EXPECT_GE(builder.ViewInfo().FooterButtonRect.Top, 0);
}

TEST_F(FilterBuilderTest, NullStringSurvivesReloadedTexts) {
  EXPECT_EQ(builder.NullString(), "<empty>");
  builder.LoadNullStringDefault("<leer>");
  EXPECT_EQ(builder.NullString(), "<leer>");
  // A text set explicitly wins over later defaults; until then a newly loaded default replaces the
  // earlier one.
  builder.SetNullString("(nichts)");
  builder.LoadNullStringDefault("<empty>");
  EXPECT_EQ(builder.NullString(), "(nichts)");
}

TEST_F(FilterBuilderTest, ItemListHoldsFilterableItemsSortedOnRequest) {
  size->properties = std::make_unique<TlxCustomEditProperties>(nullptr);  // cannot filter
  builder.SetLink(&link);
  TStringList list;
  builder.FillItemList(&list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "Name");
  builder.SetSortItems(true);
  // The list is filled a second time without being cleared, and the count of 2 shows that filling
  // replaces the old entries.
  builder.FillItemList(&list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "Art");
  // The number attached to an entry moves with it when sorted: "Art" is listed first but still
  // carries 2.
  EXPECT_EQ(list.Data(0), 2);
  EXPECT_EQ(list[1], "Name");
}

TEST_F(FilterBuilderTest, OperatorListFollowsTheItemAndTheCriteria) {
  builder.SetLink(&link);
  builder.AddCondition(nullptr);
  TStringList list;
  // The operators are those of the focused row, here the condition just added.
  builder.FillOperatorList(&list);
  ASSERT_EQ(list.Count(), 14);
  EXPECT_EQ(list[6], "like");
  builder.Criteria().SetSupportedLike(false);
  builder.FillOperatorList(&list);
  // Switching off support removes two entries, 14 - 2 = 12, with "like" among them.
  EXPECT_EQ(list.Count(), 12);
  EXPECT_EQ(list.IndexOf("like"), -1);
  EXPECT_EQ(list.Data(0), fcoEqual);
}

TEST_F(FilterBuilderTest, SaveClearOpenGivesTheSameRows) {
  BuildTwoLevels();
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "filter_builder_test.flt").string();
  builder.SaveToFile(path);
  const std::vector<uint8_t> saved = CriteriaBytes();
  builder.Clear();
  ASSERT_EQ(builder.RowList().size(), 1u);
  builder.LoadFromFile(path);
  EXPECT_EQ(builder.RowList().size(), 4u);
  EXPECT_EQ(CriteriaBytes(), saved);
  // Loading alone could fill the criteria correctly and the rows wrongly. Writing the rows back
  // and getting the same bytes shows that they hold the complete filter too.
  builder.ApplyRowsToCriteria();
  EXPECT_EQ(CriteriaBytes(), saved);
  std::filesystem::remove(path);
}

TEST_F(FilterBuilderTest, AnOpenedFileWritesTheSameBytesEveryTime) {
  // A between on "Name" with one operand, "x", whose text is blank: the
  // rows complete it with an empty bound, written first as "blank;".
  TMemoryStream file;
  lxWriteInteger(file, 1);  // version 1 with one root child
  // After the root's child count comes one condition: kind byte 0, operator, display text, item id
  // and value, in the order the reader takes them.
  lxWriteByte(file, 0);
  lxWriteByte(file, fokBetween);
  lxWriteAnsiString(file, "\x12");
  lxWriteInteger(file, name->id);
  lxWriteVariant(file, Variant("x"));
  builder.SetLink(&link);
  std::vector<uint8_t> previous;
  // Pass 0 reads the file written by hand, and each later pass reads what the one before saved.
  // Comparing starts at pass 1, when there is an earlier result.
  for (int pass = 0; pass < 3; ++pass) {
    file.SetPosition(0);
    builder.LoadFromStream(file);
    TMemoryStream saved;
    builder.SaveToStream(saved);
    if (pass > 0) {
      EXPECT_EQ(saved.Bytes(), previous) << "pass " << pass;
    }
    previous = saved.Bytes();
    // Emptied first, so that no bytes of a longer earlier file remain behind the new ones.
    file.Clear();
    file.WriteBuffer(previous.data(), static_cast<int64_t>(previous.size()));
  }
  auto& written = dynamic_cast<TlxFilterCriteriaItem&>(*builder.Criteria().Root().ItemAt(0));
  EXPECT_EQ(written.DisplayValue(), "blank;");
}

TEST_F(FilterBuilderTest, AFailedLoadReplacesNothing) {
  BuildTwoLevels();
  // Makes five rows while the criteria still describe four. A failed load that rebuilt the rows
  // from the criteria would lose this one and show in the row count.
  builder.AddCondition(nullptr);  // an edit not yet applied
  const std::vector<uint8_t> criteria_before = CriteriaBytes();

  TMemoryStream deep;
  lxWriteInteger(deep, -1);
  // Each group has a single child that is again a group, 100000 levels deep. A reader that
  // recursed without a limit could run out of stack before it reached the end.
  for (int i = 0; i < 100000; ++i) {
    lxWriteByte(deep, fbkAnd);
    lxWriteInteger(deep, 1);
    lxWriteByte(deep, 1);
  }
  TMemoryStream truncated;
  lxWriteInteger(truncated, -2);
  lxWriteByte(truncated, fbkOr);
  // Three children are announced and none follows.
  lxWriteInteger(truncated, 3);
  TMemoryStream huge_root_count;  // version 1: the header is the root's count
  // Claims 2147483632 children with a single byte behind it, so the count must not be believed
  // before the data is there.
  lxWriteInteger(huge_root_count, 0x7FFFFFF0);
  lxWriteByte(huge_root_count, 0);
  TMemoryStream unknown_kind;
  lxWriteInteger(unknown_kind, -1);
  lxWriteByte(unknown_kind, fbkAnd);
  lxWriteInteger(unknown_kind, 1);
  lxWriteByte(unknown_kind, 0);
  // The entry is a condition whose operator byte, 36, the reader has to refuse.
  lxWriteByte(unknown_kind, 36);
  for (TMemoryStream* stream : {&deep, &truncated, &huge_root_count, &unknown_kind}) {
    stream->SetPosition(0);
    try {
      builder.LoadFromStream(*stream);
      // This leaves the test without throwing, so the handler below cannot hide it. An exception
      // of another type is not caught here and fails the test as well.
      FAIL() << "a bad filter loaded";
    } catch (const ElxFilterControlError& error) {
      EXPECT_STREQ(error.what(), "Can't build filter from source");
    }
    EXPECT_EQ(builder.RowList().size(), 5u);
    // Checked after every stream, so a partly read filter from one cannot be covered up by the
    // next.
    EXPECT_EQ(CriteriaBytes(), criteria_before);
  }
}

TEST_F(FilterBuilderTest, LoadingWithoutItemsIsRefused) {
  TMemoryStream stream;
  link.criteria->WriteToStream(stream);
  stream.SetPosition(0);
  // The stream itself is well formed. The load is refused because the builder has no link and thus
  // no items to match conditions against.
  EXPECT_THROW(builder.LoadFromStream(stream), ElxFilterControlError);
}

TEST_F(FilterBuilderTest, ApplyCopiesTheRowsIntoTheLinkedCriteria) {
  BuildTwoLevels();
  int applied = 0;
  // Looks the group up in the link on every call, because applying may replace the lists and a
  // kept pointer could be stale. The unchecked cast relies on the root's second entry being the
  // group.
  auto group_size = [&] {
    return static_cast<TlxFilterCriteriaItemList*>(link.criteria->Root().ItemAt(1))->ItemCount();
  };
  builder.OnApplyFilter = [&](TObject*) {
    ++applied;
    // The handler must already see the new condition, so the copy into the link comes before the
    // event.
    EXPECT_EQ(group_size(), 2);
  };
  builder.AddCondition(nullptr);  // into the group of the last row
  builder.ApplyFilter();
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(group_size(), 2);
  EXPECT_TRUE(builder.Criteria().HasSameContent(*link.criteria, false));
  EXPECT_EQ(builder.RowList().size(), 5u);

  // An incomplete row: nothing is copied and nobody hears of an apply.
  builder.AddCondition(nullptr);
  // A condition without an item cannot be written, which is enough to refuse the whole apply.
  ConditionAt(5).LinkObject = nullptr;
  EXPECT_THROW(builder.ApplyFilter(), ElxFilterControlError);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(group_size(), 2);
  // The unfinished row stays, so the edit can be completed and applied again.
  EXPECT_EQ(builder.RowList().size(), 6u);
}

TEST_F(FilterBuilderTest, CaptionAndTextDescribeTheRows) {
  link.criteria->AddItem(&link.criteria->Root(), size, fokGreater, Variant(3), "3");
  builder.SetLink(&link);
  EXPECT_EQ(builder.GetFilterCaption(), link.criteria->BuildCaptionText());
  EXPECT_EQ(builder.GetFilterText(), link.criteria->BuildExpressionText());
  // The comparisons above would also pass on two empty texts. Finding the field name shows that
  // the condition is really in the expression.
  EXPECT_NE(builder.GetFilterText().find("F2"), std::string::npos);
}

}  // namespace
