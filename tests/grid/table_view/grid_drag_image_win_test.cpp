// The image of a row dragged out of the main window's grid: the focused
// cell's text, drawn in the font and colours the view's styles give its
// selection, and the selection's system colours in the grid's font where
// no style is set.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "grid/table_view/grid_table_controller_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/drag.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_drag_image_win_test {

COLORREF Rgb(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)); }

// What a drag of the focused row draws.
struct TDrawnDragImage {
  int32_t width = 0;
  int32_t height = 0;
  // Left of the frames the image is plain background.
  COLORREF background = CLR_INVALID;
  // Pixels of the text area in `text_color`.
  int32_t text_pixels = 0;
};

class DragImageTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 5; }
  void Configure() override { view_->OptionsBehavior()->SetDragDropText(true); }

  // Begins a drag of row 2 by its file name and draws the image the site
  // asks of the controller, counting the text's pixels in `text_color`.
  TDrawnDragImage DragRowTwo(TColor text_color) {
    Controller()->SetFocusedItem(datei_);
    Controller()->SetFocusedRecordIndex(2);
    test_support::PumpMessagesUntilIdle();
    TDragObject* drag_object = nullptr;
    Controller()->StartDrag(drag_object);
    EXPECT_EQ(Controller()->DragText(), "C:\\f3.pdf");
    const TPoint size = Controller()->GetDragImagesSize();
    TDrawnDragImage drawn{size.X, size.Y};
    if (size.X <= 0 || size.Y <= 0)
      return drawn;
    TBitmap bitmap(size.X, size.Y);
    TlxCanvas canvas(bitmap.Canvas());
    Controller()->DrawDragImage(canvas, TRect(0, 0, size.X, size.Y));
    HDC dc = bitmap.Canvas().Handle();
    drawn.background = GetPixel(dc, 2, size.Y / 2);
    const COLORREF text = Rgb(text_color);
    // The text lies right of the frames, 5 pixels in from them.
    for (int32_t y = 5; y < size.Y - 5; ++y)
      for (int32_t x = 30; x < size.X - 5; ++x)
        if (GetPixel(dc, x, y) == text)
          ++drawn.text_pixels;
    return drawn;
  }

  // The height of the drag text in `font`, as the image measures it.
  static int32_t TextHeightIn(const TFont& font) {
    TBitmap scratch(1, 1);
    TlxCanvas canvas(scratch.Canvas());
    canvas.AssignFont(font);
    return canvas.MeasureTextHeight("C:\\f3.pdf");
  }
};

TEST_F(DragImageTest, WithoutAStyleTheTextIsDrawnInTheSelectionColoursAndTheGridsFont) {
  const TDrawnDragImage drawn = DragRowTwo(clHighlightText);
  EXPECT_EQ(drawn.height, TextHeightIn(grid_->Font()) + 10);
  EXPECT_EQ(drawn.background, Rgb(clHighlight));
  EXPECT_GT(drawn.text_pixels, 0);
}

TEST_F(DragImageTest, TheSelectionStyleGivesTheTextItsFontAndColours) {
  constexpr TColor kAmber = static_cast<TColor>(RGB(255, 200, 40));
  constexpr TColor kNavy = static_cast<TColor>(RGB(0, 0, 140));
  auto* style = new TlxStyle(form_);
  style->SetColor(kAmber);
  style->SetTextColor(kNavy);
  TFont font;
  font.Assign(&grid_->Font());
  font.SetSize(20);
  font.SetStyle({fsBold});
  style->SetFont(&font);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kSelection, style);

  const TDrawnDragImage drawn = DragRowTwo(kNavy);
  EXPECT_EQ(drawn.height, TextHeightIn(font) + 10);
  EXPECT_GT(drawn.height, TextHeightIn(grid_->Font()) + 10);
  EXPECT_EQ(drawn.background, Rgb(kAmber));
  EXPECT_GT(drawn.text_pixels, 0);
}

// The site builds its drag image list from the same measure and drawing.
TEST_F(DragImageTest, TheSitesDragImageListTakesTheStyledSize) {
  auto* style = new TlxStyle(form_);
  TFont font;
  font.Assign(&grid_->Font());
  font.SetSize(20);
  style->SetFont(&font);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kSelection, style);
  const TDrawnDragImage drawn = DragRowTwo(clHighlightText);
  TDragImageList* images = site_->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Height(), drawn.height);
  EXPECT_EQ(images->Width(), drawn.width);
}

}  // namespace grid_drag_image_win_test
