/*
 * Draws text cells onto an off-screen surface and checks the pixels, rectangles and flags that
 * result. TextCell joins the pieces: properties create the view data, the view data calculates the
 * view info and puts the value into it, and the view info draws itself. Options, selection and
 * colours belong to the view data or the style and have to be set before Show, which runs these
 * steps in order. The tests then read the view info or the surface.
 */
#include "editors/text/text_view_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace text_view_test {

using painter_test::Surface;

// The pixel checks take any colour other than this one for text, so the cells need a plain
// background.
constexpr TColor kBackground = 0xFFFFFF;
constexpr TColor kText = 0x000000;

// A text cell drawn without a window, as a grid column draws it.
class TextCell {
 public:
  // Without a border and with fixed colours, a pixel that differs from the background can only
  // come from the text. The surface may be larger than the bounds later passed to Show.
  explicit TextCell(TlxCustomTextEditProperties& properties, bool inplace = true, int32_t width = 120,
                    int32_t height = 40)
      : properties_(properties), inplace_(inplace), surface_(width, height) {
    style_.SetColor(kBackground);
    style_.SetTextColor(kText);
    style_.SetBorderStyle(ebsNone);
  }

  // The view data is created on first use and then kept, so what a test sets on it still applies
  // when Show runs. The downcast relies on text properties creating text view data; release hands
  // the ownership over to data_.
  TlxCustomTextEditViewData& data() {
    if (data_ == nullptr) {
      std::unique_ptr<TlxCustomEditViewData> made = properties_.CreateViewData(&style_, inplace_, false);
      data_.reset(static_cast<TlxCustomTextEditViewData*>(made.release()));
    }
    return *data_;
  }
  TlxCustomTextEditViewInfo& info() { return info_; }
  TlxEditStyle& style() { return style_; }
  TlxCanvas& canvas() { return surface_.canvas(); }
  Surface& surface() { return surface_; }

  // The steps depend on each other: the layout is calculated for the bounds, the value is put into
  // that layout, and the result is painted. The mouse position of -1, -1 lies outside the bounds
  // and no button is down, so no hot or pressed state gets in.
  void Show(const Variant& value, const TRect& bounds) {
    data().Calculate(canvas(), bounds, TPoint(-1, -1), kLxNoMouseButton, {}, info_, false);
    data().ApplyEditValueToViewInfo(canvas(), value, info_);
    info_.Draw(canvas());
  }
  bool IsText(int32_t x, int32_t y) { return surface_.At(x, y) != static_cast<COLORREF>(kBackground); }
  // Columns [from, to) holding a pixel that is not background in rows [top, bottom).
  int32_t TextPixels(int32_t from, int32_t to, int32_t top, int32_t bottom) {
    // Adds one per pixel and not per column. The number depends on the font, so the tests only ask
    // whether it is zero.
    int32_t count = 0;
    for (int32_t x = from; x < to; ++x)
      for (int32_t y = top; y < bottom; ++y)
        count += IsText(x, y) ? 1 : 0;
    return count;
  }

 private:
  TlxCustomTextEditProperties& properties_;
  bool inplace_;
  TlxEditStyle style_{nullptr, false};
  // Declared after style_, whose address it was created with, so that it is destroyed before the
  // style is.
  std::unique_ptr<TlxCustomTextEditViewData> data_;
  TlxCustomTextEditViewInfo info_;
  Surface surface_;
};

TEST(TextViewTest, DefaultItemsDrawNumbersAndFileNamesAsAlignedText) {
  TlxEditDataRegisteredRepositoryItems& registry = lxGetEditDataRegisteredRepositoryItems();
  TlxEditRepositoryItem* item = registry.GetItemForValueType(lxValueTypeClass<TlxIntegerValueType>());
  ASSERT_NE(item, nullptr);
  // The cast relies on the item registered for integers having text edit properties.
  auto* properties = static_cast<TlxCustomTextEditProperties*>(item->Properties());
  TextCell left(*properties);
  left.Show(Variant(12345), TRect(0, 0, 120, 20));
  EXPECT_EQ(left.info().Text, "12345");
  EXPECT_GT(left.TextPixels(0, 60, 0, 20), 0);
  // The pair of checks proves the alignment without knowing the font: there are pixels in the left
  // half and none in the right.
  EXPECT_EQ(left.TextPixels(60, 120, 0, 20), 0) << "left-aligned text stays on the left";

  TlxTextEditProperties right_aligned(nullptr);
  right_aligned.GetAlignment()->SetHorz(taRightJustify);
  TextCell right(right_aligned);
  right.Show(Variant("Datei.txt"), TRect(0, 0, 120, 20));
  EXPECT_EQ(right.TextPixels(0, 50, 0, 20), 0);
  EXPECT_GT(right.TextPixels(60, 120, 0, 20), 0);
}

// Drawing must not fail on a stored value the numeric kind cannot read. The same cell is then
// shown a real number, which has to be formatted again by "0.00".
TEST(TextViewTest, ANumericValueTheKindCannotReadIsDrawnAsItsText) {
  struct NumericProperties : TlxTextEditProperties {
    using TlxTextEditProperties::TlxTextEditProperties;
    bool IsNumericValue() const override { return true; }
  } properties(nullptr);
  properties.SetDisplayFormat("0.00");
  TextCell cell(properties);
  cell.Show(Variant("n/a"), TRect(0, 0, 120, 20));
  EXPECT_EQ(cell.info().Text, "n/a");
  EXPECT_GT(cell.TextPixels(0, 60, 0, 20), 0);
  cell.Show(Variant(2.5), TRect(0, 0, 120, 20));
  EXPECT_EQ(cell.info().Text, "2.50");
}

// Hiding the cursor gives the second editor the no-editing style. Aligning both texts to the top
// and right makes the one-pixel shift show in exactly the two edges compared.
TEST(TextViewTest, FixedListsMoveTheirTextOnePixelDownAndIn) {
  TlxTextEditProperties free_text(nullptr);
  TlxTextEditProperties fixed(nullptr);
  fixed.SetHideCursor(true);
  for (TlxTextEditProperties* properties : {&free_text, &fixed}) {
    properties->GetAlignment()->SetHorz(taRightJustify);
    properties->GetAlignment()->SetVert(taTopJustify);
  }
  TextCell a(free_text, false);
  TextCell b(fixed, false);
  a.Show(Variant("x"), TRect(0, 0, 100, 30));
  b.Show(Variant("x"), TRect(0, 0, 100, 30));
  EXPECT_EQ(b.info().TextRect.Top, a.info().TextRect.Top + 1);
  EXPECT_EQ(b.info().TextRect.Right, a.info().TextRect.Right - 1);
}

// At a height of 8 a line of text does not fit. A standalone editor ends its text rect at the
// bottom of the client rect, while an in-place cell just keeps the short one.
TEST(TextViewTest, AShortEditorGetsOneLineOfTextClippedAtItsClientRect) {
  TlxTextEditProperties properties(nullptr);
  TextCell editor(properties, false);
  editor.Show(Variant("Zg"), TRect(0, 0, 100, 8));
  const int32_t line = editor.canvas().MeasureTextHeight("Zg");
  // If a line fitted into 8 pixels, the checks below would prove nothing.
  ASSERT_GT(line, 8);
  EXPECT_EQ(editor.info().TextRect.Bottom, editor.info().ClientRect.Bottom);
  TextCell cell(properties, true);
  cell.Show(Variant("Zg"), TRect(0, 0, 100, 8));
  EXPECT_LT(cell.info().TextRect.Height(), line) << "an in-place cell keeps its short rect";
}

// The drawn length is cut to what the text holds: start 3 with length 10 in "abcde" leaves 5 - 3 =
// 2. A start beyond the end or below zero selects nothing.
TEST(TextViewTest, SelectionsAreClampedToTheTextAndColoured) {
  TlxTextEditProperties properties(nullptr);
  struct Case {
    int32_t start;
    int32_t length;
    int32_t drawn;
  } cases[] = {{10, 3, 0}, {3, 10, 2}, {-1, 2, 0}, {0, 5, 5}};
  for (const Case& c : cases) {
    TextCell cell(properties);
    cell.data().SelStart = c.start;
    cell.data().SelLength = c.length;
    cell.Show(Variant("abcde"), TRect(0, 0, 120, 20));
    EXPECT_EQ(cell.info().TextOutData.SelLength, c.drawn) << c.start << "+" << c.length;
  }
  // Without colours of its own over a highlight-coloured cell: white on black.
  TextCell cell(properties);
  // Highlight colours would not stand out on a cell that already has the highlight colour, so
  // black and white replace them.
  cell.style().SetColor(clHighlight);
  cell.data().SelStart = 0;
  cell.data().SelLength = 5;
  cell.Show(Variant("WWWWW"), TRect(0, 0, 120, 20));
  EXPECT_EQ(cell.info().SelBackgroundColor, 0);
  EXPECT_EQ(cell.info().SelTextColor, 0xFFFFFF);
  // A set text colour gets its inverse as background.
  TextCell coloured(properties);
  coloured.data().SelStart = 0;
  coloured.data().SelLength = 1;
  coloured.data().SelTextColor = 0x0000FF;
  coloured.Show(Variant("W"), TRect(0, 0, 120, 20));
  // Each colour byte is inverted: 0xFFFFFF less 0x0000FF is 0xFFFF00.
  EXPECT_EQ(coloured.info().SelBackgroundColor, 0xFFFF00);
}

// An empty text normally still measures as high as a line, so that an empty row keeps its height;
// the option gives that up.
TEST(TextViewTest, MeasuringAnEmptyTextWithTheZeroOptionGivesNoHeight) {
  TlxTextEditProperties properties(nullptr);
  TextCell cell(properties);
  cell.data().Options = kLxTextViewEmptyMeasuresZero;
  TlxEditSizeProperties request;
  request.Width = 100;
  EXPECT_EQ(cell.data().MeasureValueContentSize(cell.canvas(), Variant(""), request).cy, 0);
  cell.data().Options = 0;
  EXPECT_GT(cell.data().MeasureValueContentSize(cell.canvas(), Variant(""), request).cy, 0);
  // A width of -1 leaves the text unbounded, so the measured width follows the text itself.
  request.Width = -1;
  const TSize wide = cell.data().MeasureValueContentSize(cell.canvas(), Variant("WWWWWWWW"), request);
  const TSize narrow = cell.data().MeasureValueContentSize(cell.canvas(), Variant("W"), request);
  EXPECT_GT(wide.cx, narrow.cx);
}

// Wrapping replaces the single-line flag with word breaks. Centring rows that are taller than the
// cell would push the first one above its top edge, so the vertical alignment is dropped and the
// text starts at the top.
TEST(TextViewTest, AWrappingCellBreaksItsTextAndStartsAtTheTopWhenRowsDoNotFit) {
  TlxTextEditProperties properties(nullptr);
  properties.GetAlignment()->SetVert(taVCenter);
  TextCell cell(properties, true, 200, 60);
  cell.data().Options = kLxTextViewSingleLineMayWrap;
  cell.Show(Variant("one two three four five six"), TRect(0, 0, 50, 20));
  const TlxTextOutFlags flags = cell.info().DrawTextFlags;
  EXPECT_NE(flags & lxtoWordBreak, 0u);
  EXPECT_EQ(flags & lxtoSingleLine, 0u);
  EXPECT_EQ(flags & lxtoVertAlignMask, 0u) << "rows taller than the cell start at the top";
  EXPECT_GT(cell.TextPixels(0, 50, 0, 5), 0) << "text in the top rows";

  TextCell single(properties, true, 200, 60);
  single.Show(Variant("one two three four five six"), TRect(0, 0, 50, 20));
  EXPECT_NE(single.info().DrawTextFlags & lxtoSingleLine, 0u);
}

TEST(TextViewTest, OnlyTruncatedTextGivesAHint) {
  TlxTextEditProperties properties(nullptr);
  TextCell fits(properties);
  fits.Show(Variant("ab"), TRect(0, 0, 100, 20));
  TRect hint_rect;
  // Both start with values the call has to overwrite: without a hint the text is emptied, and with
  // one multi_line ends up false.
  bool multi_line = true;
  std::string text = "old";
  EXPECT_FALSE(fits.info().GetButtonHint(fits.canvas(), TPoint(5, 10), hint_rect, multi_line, text, TRect()));
  EXPECT_EQ(text, "");

  TextCell cut(properties);
  cut.Show(Variant("a long file name that is cut.txt"), TRect(0, 0, 60, 20));
  EXPECT_TRUE(cut.info().GetButtonHint(cut.canvas(), TPoint(5, 10), hint_rect, multi_line, text, TRect()));
  EXPECT_EQ(text, "a long file name that is cut.txt");
  EXPECT_FALSE(multi_line);
  // The hint covers the text rect, so it appears in place of the cut text.
  EXPECT_EQ(hint_rect, cut.info().TextRect);
  EXPECT_FALSE(cut.info().GetButtonHint(cut.canvas(), TPoint(80, 10), hint_rect, multi_line, text, TRect()))
      << "a point outside the text rect";
}

// The rows hold positions of their own, worked out when the cell was shown. If MoveBy shifted only
// the rectangles, the text would still be drawn at its old place.
TEST(TextViewTest, MovingTheViewInfoMovesTheCachedRows) {
  TlxTextEditProperties properties(nullptr);
  TextCell cell(properties);
  cell.Show(Variant("abc"), TRect(0, 0, 60, 20));
  ASSERT_TRUE(cell.info().TextOutData.Initialized);
  const TRect rect = cell.info().TextRect;
  const int32_t row_x = lxGetTextRow(cell.info().TextOutData.TextRows, 0).X;
  cell.info().MoveBy(10, 5);
  EXPECT_EQ(cell.info().TextRect, rect.Offset(10, 5));
  EXPECT_EQ(lxGetTextRow(cell.info().TextOutData.TextRows, 0).X, row_x + 10);
}

// A grid leaves a cell's fill to an editor that says it fills its bounds:
// the claim must hold pixel for pixel, and whatever draws otherwise must
// not make it.
TEST(TextViewTest, AnInPlaceCellThatSaysItFillsItsBoundsCoversEveryPixelOfThem) {
  TlxTextEditProperties properties(nullptr);
  TextCell cell(properties);
  // Red is neither the background nor the text colour, so a red pixel left after drawing is one
  // the cell did not paint.
  cell.surface().Clear(clRed);
  cell.Show(Variant("abc"), TRect(0, 0, 120, 20));
  ASSERT_TRUE(cell.info().PaintsWholeBackground());
  int32_t uncovered = 0;
  for (int32_t x = 0; x < 120; ++x)
    for (int32_t y = 0; y < 20; ++y)
      uncovered += cell.surface().At(x, y) == RGB(255, 0, 0) ? 1 : 0;
  EXPECT_EQ(uncovered, 0);

  // The answer follows the current flags without a new calculation. Each flag is set back before
  // the next one is tried, so that each is seen to withdraw the claim alone.
  cell.info().Transparent = true;
  EXPECT_FALSE(cell.info().PaintsWholeBackground()) << "transparent";
  cell.info().Transparent = false;
  cell.info().DrawSelectionBar = true;
  EXPECT_FALSE(cell.info().PaintsWholeBackground()) << "selection bar";
  cell.info().DrawSelectionBar = false;
  // An installed handler is enough, even one that does nothing, because it may take over the fill.
  cell.info().OnDrawBackground = [](TlxCustomEditViewInfo&, TlxCanvas&, bool&) {};
  EXPECT_FALSE(cell.info().PaintsWholeBackground()) << "custom background";

  TextCell standalone(properties, false);
  standalone.Show(Variant("abc"), TRect(0, 0, 120, 20));
  EXPECT_FALSE(standalone.info().PaintsWholeBackground()) << "an editor with its own frame";
}

}  // namespace text_view_test
