// A double click on a column header's sizing edge, as a user makes it with
// the mouse: the column takes its best fit for every editor kind, a column
// kept from sizing keeps its width, and under automatic column widths the
// fit is shared out with the neighbours as sizing by dragging is.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/text/text_edit_properties.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/date_time.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"

namespace grid_header_double_click_win_test {

class HeaderDoubleClickTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override {
    files_->Add("C:\\ein recht langer Dateiname.pdf", 100, EncodeDate(2024, 1, 1), 1);
    files_->Add("C:\\b.pdf", 123456789, EncodeDate(2024, 1, 2), 2);
  }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }
  TBounds GridBounds() const override { return {10, 10, 620, 300}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(false);
    AddFileListColumns(46, 90, 40, 107);
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  // The best fit of `column` as the column computes it, its width put back.
  int32_t BestFitOf(TlxGridColumn* column) {
    const int32_t width = column->Width();
    Calculate();
    column->ApplyBestFit();
    const int32_t fitted = column->Width();
    column->SetWidth(width);
    Calculate();
    return fitted;
  }

  // A point on the sizing edge at the right of `column`'s header.
  std::optional<TPoint> SizingEdgeOf(TlxGridColumn* column) {
    return FindPoint([column](TlxCustomGridHitTest* hit_test) {
      auto* edge = dynamic_cast<TlxGridColumnHeaderHorzSizingEdgeHitTest*>(hit_test);
      return edge != nullptr && edge->Column == column;
    });
  }

  // Two real clicks in a row at the same point: the system makes the
  // second a double click.
  void InputDoubleClick(const TPoint& point) {
    test_support::InputDoubleClick(site_->Handle(), POINT{point.X, point.Y});
    test_support::PumpMessagesUntilIdle();
  }

  // The widths of all four columns as the header shows them.
  std::vector<int32_t> ShownWidths() {
    std::vector<int32_t> widths;
    for (TlxGridColumn* column : {static_cast<TlxGridColumn*>(nr_), static_cast<TlxGridColumn*>(datei_),
                                  static_cast<TlxGridColumn*>(groesse_), static_cast<TlxGridColumn*>(datum_)})
      widths.push_back(Header()->GetItem(column->VisibleIndex())->Width);
    return widths;
  }
};

TEST_F(HeaderDoubleClickTest, ADoubleClickOnTheEdgeFitsTheColumnForEveryEditorKind) {
  struct TKind {
    const char* name;
    const TClass* properties_class;
  };
  const std::vector<TKind> kinds = {{"text", &TlxTextEditProperties::kClass},
                                    {"memo", &TlxMemoProperties::kClass},
                                    {"button edit", &TlxButtonEditProperties::kClass},
                                    {"check box", &TlxCheckBoxProperties::kClass},
                                    {"blob", &TlxBlobEditProperties::kClass}};
  int32_t changes = 0;
  view_->SetOnColumnSizeChanged([&](TlxGridTableView*, TlxGridColumn* column) {
    if (column == datei_)
      ++changes;
  });
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    datei_->SetPropertiesClass(kind.properties_class);
    datei_->SetWidth(kind.properties_class == &TlxCheckBoxProperties::kClass ? 90 : 30);
    const int32_t fitted = BestFitOf(datei_);
    ASSERT_NE(fitted, datei_->Width()) << "the case must change the width";
    const std::optional<TPoint> edge = SizingEdgeOf(datei_);
    ASSERT_TRUE(edge.has_value());
    const int32_t changes_before = changes;
    InputDoubleClick(*edge);
    EXPECT_EQ(datei_->Width(), fitted);
    EXPECT_EQ(changes, changes_before + 1) << "the size-change event fires once";
    // The other columns keep their widths.
    EXPECT_EQ(nr_->Width(), 46);
    EXPECT_EQ(groesse_->Width(), 40);
  }
}

TEST_F(HeaderDoubleClickTest, ASingleClickOrADoubleClickOffTheEdgeLeavesTheWidth) {
  const std::optional<TPoint> edge = SizingEdgeOf(datei_);
  ASSERT_TRUE(edge.has_value());
  ASSERT_NE(BestFitOf(datei_), 90);
  test_support::InputClick(site_->Handle(), POINT{edge->X, edge->Y});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(datei_->Width(), 90);

  const std::optional<TPoint> caption = HeaderPoint(datei_, false, 20);
  ASSERT_TRUE(caption.has_value());
  InputDoubleClick(*caption);
  EXPECT_EQ(datei_->Width(), 90);
}

TEST_F(HeaderDoubleClickTest, EveryEdgeUnderAutoWidthSharesTheFitWithTheNeighbours) {
  view_->OptionsView()->SetColumnAutoWidth(true);
  // The last edge too: that column is sized against the ones to its left.
  for (TlxGridColumn* column : {static_cast<TlxGridColumn*>(nr_), static_cast<TlxGridColumn*>(datei_),
                                static_cast<TlxGridColumn*>(groesse_), static_cast<TlxGridColumn*>(datum_)}) {
    SCOPED_TRACE(column->Caption());
    Calculate();
    const std::vector<int32_t> before = ShownWidths();
    const std::optional<TPoint> edge = SizingEdgeOf(column);
    ASSERT_TRUE(edge.has_value());
    InputDoubleClick(*edge);
    Calculate();
    const std::vector<int32_t> after = ShownWidths();
    int32_t total_before = 0;
    int32_t total_after = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      total_before += before[i];
      total_after += after[i];
    }
    EXPECT_EQ(total_after, total_before) << "the columns still fill the grid";
    // The stored widths are the shown ones, as after sizing by dragging.
    for (TlxGridColumn* each : {static_cast<TlxGridColumn*>(nr_), static_cast<TlxGridColumn*>(datei_),
                                static_cast<TlxGridColumn*>(groesse_), static_cast<TlxGridColumn*>(datum_)})
      EXPECT_EQ(each->Width(), after[static_cast<size_t>(each->VisibleIndex())]) << each->Caption();
  }
}

TEST_F(HeaderDoubleClickTest, AColumnKeptFromSizingShowsNoEdgeAndKeepsItsWidth) {
  datei_->Options()->SetHorzSizing(false);
  Calculate();
  EXPECT_FALSE(SizingEdgeOf(datei_).has_value());
  view_->OptionsCustomize()->SetColumnHorzSizing(false);
  datei_->Options()->SetHorzSizing(true);
  Calculate();
  EXPECT_FALSE(SizingEdgeOf(datei_).has_value());
  const std::optional<TPoint> caption = HeaderPoint(datei_, false, 20);
  ASSERT_TRUE(caption.has_value());
  InputDoubleClick(*caption);
  EXPECT_EQ(datei_->Width(), 90);
}

}  // namespace grid_header_double_click_win_test
