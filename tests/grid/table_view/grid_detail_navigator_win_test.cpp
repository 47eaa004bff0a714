// A detail view shows the navigator its pattern was given: a master row
// expanded by a real click brings a detail whose navigator hides what the
// pattern hides, draws the pattern's own glyphs, asks before deleting as
// the pattern does and reports its clicks to the pattern's handler.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "platform/toolkit/image_list.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_detail_navigator_win_test {

// The colour of the pattern's one own glyph: no default glyph has it.
constexpr COLORREF kGlyphColor = RGB(255, 0, 0);

class DetailNavigatorTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }

  void BuildView() override {
    AddNumberedFiles(3);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    // Pages of file 1: "a", "b" and "c"; of file 2: "d".
    pages_ = std::make_unique<db_test::TFileList>();
    for (const char* page : {"a", "b", "c"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("d", 1, EncodeDate(2024, 1, 1), 2);
    pages_->cds->First();

    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source);
    pattern_->OptionsView()->SetNavigator(true);

    // The pattern's navigator: no Delete button, its own glyph on Next,
    // the confirmation asked for, a handler that notes each click.
    images_ = new TImageList(12, 11, form_);
    TBitmap glyph(12, 11, pf24bit);
    glyph.Canvas().Brush().SetColor(kGlyphColor);
    glyph.Canvas().FillRect(TRect(0, 0, 12, 11));
    ASSERT_EQ(images_->Add(glyph, nullptr), 0);
    TlxNavigatorControlButtons* buttons = pattern_->NavigatorButtons();
    buttons->Buttons(nbkDelete)->SetVisible(false);
    buttons->SetImages(images_);
    buttons->Buttons(nbkNext)->SetImageIndex(0);
    buttons->SetConfirmDelete(true);
    buttons->SetOnButtonClick([this](TObject* sender, int32_t kind, bool& /*done*/) {
      clicks_.push_back(Click{sender, kind});
    });
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // A real click on the expand button of master row `row`.
  void ClickExpandButton(int32_t row) {
    const std::optional<TPoint> point = FindPoint([row](TlxCustomGridHitTest* hit_test) {
      auto* expand = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
      return expand != nullptr && expand->GridRecordIndex == row;
    });
    ASSERT_TRUE(point.has_value()) << "row " << row << " shows an expand button";
    test_support::InputClick(site_->Handle(), POINT{point->X + 2, point->Y + 2});
    ASSERT_TRUE(test_support::PumpUntil([&] {
      TlxGridMasterDataRow* master = MasterRow(row);
      return master != nullptr && master->Expanded();
    }));
    test_support::PumpMessagesUntilIdle();
  }

  struct Click {
    TObject* sender;
    int32_t kind;
  };

  TlxGridDBTableView* pattern_ = nullptr;
  TImageList* images_ = nullptr;
  std::vector<Click> clicks_;
};

TEST_F(DetailNavigatorTest, AnExpandedDetailShowsThePatternsNavigator) {
  ClickExpandButton(0);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(detail, pattern_);
  TlxNavigatorControlButtons* buttons = detail->NavigatorButtons();
  EXPECT_FALSE(buttons->Buttons(nbkDelete)->Visible());
  EXPECT_TRUE(buttons->Buttons(nbkInsert)->Visible());
  EXPECT_EQ(buttons->Images(), images_);
  EXPECT_EQ(buttons->Buttons(nbkNext)->ImageIndex(), 0);
  EXPECT_TRUE(buttons->ConfirmDelete());
  // The buttons still act on the detail, not on the pattern.
  EXPECT_EQ(buttons->DataSource(), static_cast<IlxNavigator*>(detail));

  // The detail's navigator lays out no Delete button and draws Next with
  // the pattern's glyph.
  auto* layout = static_cast<TlxCustomGridTableViewInfo*>(detail->ViewInfo());
  TlxNavigatorViewInfo* navigator = layout->NavigatorViewInfo();
  ASSERT_NE(navigator, nullptr);
  EXPECT_EQ(navigator->GetButtonInfo(buttons->Buttons(nbkDelete)), nullptr);
  TlxNavigatorButtonViewInfo* next = navigator->GetButtonInfo(buttons->Buttons(nbkNext));
  ASSERT_NE(next, nullptr);
  TlxGridSite* detail_site = detail->Site();
  ASSERT_NE(detail_site, nullptr);
  detail_site->Invalidate();
  detail_site->Update();
  test_support::PumpMessagesUntilIdle();
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(detail_site->Handle());
  const TRect& bounds = next->Bounds;
  // The buttons lie in the detail's own window, where it shows them.
  const TRect shown(0, 0, detail_site->ClientWidth(), detail_site->ClientHeight());
  EXPECT_TRUE(shown.Contains(bounds.TopLeft()) && shown.Contains(TPoint(bounds.Right - 1, bounds.Bottom - 1)))
      << bounds.Left << ", " << bounds.Top << " - " << bounds.Right << ", " << bounds.Bottom;
  EXPECT_EQ(pixels.At((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2), kGlyphColor);

  // A real click on Next reaches the pattern's handler, sent by the
  // detail's buttons, and moves the detail's focus.
  detail->DataController()->ChangeFocusedRowIndex(0);
  test_support::PumpMessagesUntilIdle();
  const POINT centre{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  test_support::InputClick(detail_site->Handle(), centre);
  ASSERT_TRUE(test_support::PumpUntil([&] { return !clicks_.empty(); }));
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0].sender, buttons);
  EXPECT_EQ(clicks_[0].kind, nbkNext);
  EXPECT_EQ(detail->DataController()->FocusedRowIndex(), 1);
}

// A detail is never written with the form, and neither are its columns,
// though the form owns them: only the pattern's column is the form's child.
TEST_F(DetailNavigatorTest, ADetailsColumnsAreNotWrittenWithTheForm) {
  ClickExpandButton(0);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->ItemCount(), 1);
  EXPECT_TRUE(detail->IsTransient());
  EXPECT_TRUE(detail->Items(0)->IsTransient());
  EXPECT_EQ(detail->Items(0)->Owner(), form_);
  EXPECT_FALSE(pattern_->Items(0)->IsTransient());
  const auto written = [this](TlxCustomGridTableView& view) {
    std::vector<TComponent*> children;
    view.GetChildren([&](TComponent* child) { children.push_back(child); }, form_);
    return children;
  };
  EXPECT_EQ(written(*detail), std::vector<TComponent*>{});
  EXPECT_EQ(written(*pattern_), std::vector<TComponent*>{pattern_->Items(0)});
}

// The pattern's list goes first: neither the pattern nor its shown detail
// keeps drawing from it.
TEST_F(DetailNavigatorTest, AFreedImageListLeavesThePatternAndItsDetails) {
  ClickExpandButton(0);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->NavigatorButtons()->Images(), images_);
  delete images_;
  images_ = nullptr;
  EXPECT_EQ(pattern_->NavigatorButtons()->Images(), nullptr);
  EXPECT_EQ(detail->NavigatorButtons()->Images(), nullptr);
  Calculate();
  detail->Site()->Invalidate();
  detail->Site()->Update();
  test_support::PumpMessagesUntilIdle();
}

}  // namespace grid_detail_navigator_win_test
