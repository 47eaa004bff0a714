// A grid looks the same every time it is painted, in the native style and
// in the flat one: the cells' and headers' texts keep their own font and
// colour through repaints, whatever text the device context drew last.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/toolkit/edit.h"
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

// A look: the kind and whether the visual styles' painter draws.
struct TLookSetting {
  const char* name;
  TlxLookAndFeelKind kind;
  bool native;
};

void Apply(TlxLookAndFeel& look_and_feel, const TLookSetting& look) {
  look_and_feel.SetKind(look.kind);
  look_and_feel.SetNativeStyle(look.native);
}

// A grid switched from one look to another paints, every time, what a twin
// grid made in the new look paints. The switch is the grid's own, or the
// program's: the grids then follow the root look and feel.
struct TLookSwitch {
  const char* name;
  TLookSetting from;
  TLookSetting to;
  bool through_root;
};

class LookSwitchTest : public grid_file_list_form::FileListGridFixture,
                       public ::testing::WithParamInterface<TLookSwitch> {
 protected:
  TBounds FormBounds() const override { return {20, 20, 700, 330}; }
  TBounds GridBounds() const override { return {10, 10, 320, 240}; }
  void AddFiles() override { AddNumberedFiles(12); }
  void ConfigureGrid() override {
    TlxLookAndFeel& root = *lxGetRootLookAndFeel();
    saved_root_ = TLookSetting{"saved", root.Kind(), root.NativeStyle()};
    Apply(GetParam().through_root ? root : grid_->LookAndFeel(), GetParam().from);
  }
  void TearDown() override {
    FileListGridFixture::TearDown();
    Apply(*lxGetRootLookAndFeel(), saved_root_);
  }
  // Switches the grid, or the program, to the new look.
  void Switch() { Apply(GetParam().through_root ? *lxGetRootLookAndFeel() : grid_->LookAndFeel(), GetParam().to); }
  void BuildView() override { Configure(*view_); }

  // Both views: the file list's columns, no group-by box, whole rows.
  // Both views: the file list's four columns sharing the width, the
  // group-by box and the indicator shown, whole rows selected.
  static void Configure(TlxGridDBTableView& view) {
    view.OptionsView()->SetColumnAutoWidth(true);
    view.OptionsView()->SetGroupByBox(true);
    view.OptionsView()->SetIndicator(true);
    view.OptionsSelection()->SetCellSelect(false);
    const char* fields[] = {"Sortkey", "Datei", "Groesse", "Datum"};
    const char* captions[] = {"Nr.", "Datei", "Größe", "Datum"};
    const int32_t widths[] = {46, 150, 90, 90};
    for (int i = 0; i < 4; ++i) {
      TlxGridDBColumn* column = view.CreateColumn();
      column->SetCaption(captions[i]);
      column->DataBinding()->SetFieldName(fields[i]);
      column->SetWidth(widths[i]);
    }
  }

  void AfterShow() override {
    // Neither grid has the focus: both draw their rows alike.
    other_ = new TEdit(form_);
    other_->SetParent(form_);
    other_->SetBounds(10, 260, 100, 24);
    SetForegroundWindow(form_->Handle());
    other_->SetFocus();
    test_support::PumpMessagesUntilIdle();
    Calculate();
  }

  // The twin: a grid beside the first, in the new look from its start.
  void MakeTwin() {
    twin_grid_ = grid_view_form::AddGrid(form_, {350, 10, 320, 240});
    if (!GetParam().through_root)
      Apply(twin_grid_->LookAndFeel(), GetParam().to);
    twin_view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, twin_grid_, twin_view_);
    twin_view_->DataController()->SetDataSource(files_->source);
    Configure(*twin_view_);
    test_support::PumpMessagesUntilIdle();
    other_->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }

  static test_support::WindowPixels Painted(TlxGridSite& site) {
    site.Invalidate();
    site.Update();
    test_support::PumpMessagesUntilIdle();
    return test_support::WindowPixels::Capture(site.Handle());
  }

  TLookSetting saved_root_{};
  TEdit* other_ = nullptr;
  TlxGrid* twin_grid_ = nullptr;
  TlxGridDBTableView* twin_view_ = nullptr;
};

TEST_P(LookSwitchTest, EveryRepaintAfterTheSwitchDrawsWhatAGridMadeInTheNewLookDraws) {
  Switch();
  test_support::PumpMessagesUntilIdle();
  MakeTwin();
  ASSERT_EQ(view_->LookAndFeelPainter(), twin_view_->LookAndFeelPainter());
  ASSERT_EQ(site_->Width(), twin_view_->Site()->Width());
  ASSERT_EQ(site_->Height(), twin_view_->Site()->Height());
  const test_support::WindowPixels twin = Painted(*twin_view_->Site());
  grid_full_repaint_check::ExpectSameAsFullRepaint(Painted(*site_), twin, "the first paint after the switch");
  grid_full_repaint_check::ExpectSameAsFullRepaint(Painted(*site_), twin, "a second paint");
  Calculate();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Painted(*site_), twin, "a paint after a new layout");
}

// The first paint after the switch is the one a forced full repaint of
// the grid and its children, and a repaint after a scroll there and back,
// must give again: the cells keep the grid's font on every paint.
TEST_P(LookSwitchTest, AForcedFullRepaintAndAScrollDrawWhatTheFirstPaintAfterTheSwitchDrew) {
  Switch();
  test_support::PumpMessagesUntilIdle();
  const test_support::WindowPixels first = Pixels();
  RedrawWindow(grid_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  test_support::PumpMessagesUntilIdle();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Pixels(), first, "a forced full repaint");
  ViewInfo()->ScrollRecords(1);
  test_support::PumpMessagesUntilIdle();
  ViewInfo()->ScrollRecords(-1);
  test_support::PumpMessagesUntilIdle();
  grid_full_repaint_check::ExpectSameAsFullRepaint(Pixels(), first, "a scroll down and back");
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LookSwitchTest,
    ::testing::Values(
        TLookSwitch{"FlatToNative", {"flat", lfFlat, false}, {"native", lfStandard, true}, false},
        TLookSwitch{"NativeToFlat", {"native", lfStandard, true}, {"flat", lfFlat, false}, false},
        TLookSwitch{"FlatToStandard", {"flat", lfFlat, false}, {"standard", lfStandard, false}, false},
        TLookSwitch{"StandardToNative", {"standard", lfStandard, false}, {"native", lfStandard, true}, false},
        TLookSwitch{"ProgramFlatToNative", {"flat", lfFlat, false}, {"native", lfStandard, true}, true},
        TLookSwitch{"ProgramNativeToFlat", {"native", lfStandard, true}, {"flat", lfFlat, false}, true},
        TLookSwitch{"ProgramFlatToStandard", {"flat", lfFlat, false}, {"standard", lfStandard, false}, true}),
    [](const ::testing::TestParamInfo<TLookSwitch>& look) { return std::string(look.param.name); });

}  // namespace grid_native_style_paint_win_test
