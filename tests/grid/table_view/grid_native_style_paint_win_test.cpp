// A grid looks the same every time it is painted, in the native style and
// in the flat one: the cells' and headers' texts keep their own font and
// colour through repaints, whatever text the device context drew last.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/native_painter_win.h"

namespace grid_native_style_paint_win_test {

// The look a case paints in: the visual styles' painter, or the flat one.
struct TLook {
  const char* name;
  bool native;
};

class LookPaintTest : public grid_file_list_form::FileListGridFixture, public ::testing::WithParamInterface<TLook> {
 protected:
  void AddFiles() override { AddNumberedFiles(12); }
  void ConfigureGrid() override {
    if (GetParam().native)
      grid_->LookAndFeel().SetNativeStyle(true);
    else
      grid_->LookAndFeel().SetKind(lfFlat);
  }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsView()->SetGroupByBox(true);
    AddFileListColumns(46, 200, 114, 107);
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  // The painter the case asks for, so that a missing theme fails the case
  // rather than testing the other painter twice.
  bool PaintsAsAsked() const {
    const bool native = dynamic_cast<const TlxWinXPLookAndFeelPainter*>(view_->LookAndFeelPainter()) != nullptr;
    return native == GetParam().native;
  }

  // Whether the rectangle holds a pixel at least as dark as `darkest`
  // in every channel: black text on the light header face.
  static bool HoldsDarkPixel(const test_support::WindowPixels& pixels, const TRect& rect, int32_t darkest) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x) {
        const COLORREF color = pixels.At(x, y);
        if (GetRValue(color) <= darkest && GetGValue(color) <= darkest && GetBValue(color) <= darkest)
          return true;
      }
    return false;
  }
};

TEST_P(LookPaintTest, RepaintsShowWhatTheFirstPaintShowed) {
  ASSERT_TRUE(PaintsAsAsked());
  const test_support::WindowPixels first = Pixels();
  // A repaint of what is laid out, one after a new layout, and repaints
  // after that: the cells reused from the layout draw as they did.
  Repaint();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Pixels(), first, "a second paint");
  Calculate();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Pixels(), first, "a paint after a new layout");
  Repaint();
  Repaint();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Pixels(), first, "the fourth paint");
}

TEST_P(LookPaintTest, HeaderCaptionsAreDrawnInTheHeadersTextColour) {
  ASSERT_TRUE(PaintsAsAsked());
  Repaint();
  const test_support::WindowPixels pixels = Pixels();
  TlxGridHeaderViewInfo* header = Header();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->ItemCount(), 4);
  for (int32_t index = 0; index < header->ItemCount(); ++index) {
    TlxGridColumnHeaderViewInfo* cell = header->GetItem(index);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(HoldsDarkPixel(pixels, cell->TextAreaBounds, 0x60))
        << "caption " << cell->Column()->Caption() << " within (" << cell->TextAreaBounds.Left << ", "
        << cell->TextAreaBounds.Top << ") - (" << cell->TextAreaBounds.Right << ", " << cell->TextAreaBounds.Bottom
        << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, LookPaintTest, ::testing::Values(TLook{"Native", true}, TLook{"Flat", false}),
                         [](const ::testing::TestParamInfo<TLook>& look) { return std::string(look.param.name); });

}  // namespace grid_native_style_paint_win_test
