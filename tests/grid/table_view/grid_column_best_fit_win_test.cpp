// Best fit of a column on a real grid over the file list's dataset: the
// column is at least as wide as its view footer cells and its group footer
// cells need, measured in the footer's own font.
#include <gtest/gtest.h>

#include <string>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/date_time.h"
#include "platform/toolkit/font.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_column_best_fit_win_test {

class ColumnBestFitTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // Sizes 100, 100, 200: two groups by size.
  void AddFiles() override {
    files_->Add("C:\\a.pdf", 100, EncodeDate(2024, 1, 1), 1);
    files_->Add("C:\\b.pdf", 100, EncodeDate(2024, 1, 2), 2);
    files_->Add("C:\\c.pdf", 200, EncodeDate(2024, 1, 3), 3);
  }
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(false);
    nr_ = AddColumn("Nr.", "Sortkey", 46);
    datei_ = AddColumn("Datei", "Datei", 200);
    groesse_ = AddColumn("Größe", "Groesse", 114);
  }

  // The width a footer cell needs for `text`: the text in the footer's
  // font, the text margins, the cell's borders and its offsets.
  int32_t FooterCellWidthFor(const std::string& text, TFont* font) const {
    TlxCanvas& canvas = ViewInfo()->Canvas();
    if (font != nullptr)
      canvas.Font().Assign(font);
    TlxPainterClass painter = view_->LookAndFeelPainter();
    return canvas.MeasureTextWidth(text) + 2 * 2 + 2 * painter->GetFooterBorderSize() +
           2 * painter->GetFooterCellOffset();
  }

  // The best fit of `column` with its current settings, the column's width
  // put back afterwards so that cases do not build on each other.
  int32_t BestFitOf(TlxGridColumn* column) {
    const int32_t width = column->Width();
    Calculate();
    column->ApplyBestFit();
    const int32_t fitted = column->Width();
    column->SetWidth(width);
    return fitted;
  }
};

TEST_F(ColumnBestFitTest, TheViewFooterWidensAColumnToItsWidestSummary) {
  const int32_t without_footer = BestFitOf(nr_);
  TlxDataSummaryItems& items = view_->DataController()->Summary().FooterSummaryItems();
  TlxDataSummaryItem* count = items.AddItem(nr_, spFooter, skCount, "'Dateien: '0");
  TlxDataSummaryItem* longest = items.AddItem(nr_, spFooter, skMax, "'Höchste Nummer von allen: '0");
  view_->OptionsView()->SetFooterMultiSummaries(true);
  // Hidden, the footer takes no part.
  EXPECT_EQ(BestFitOf(nr_), without_footer);

  view_->OptionsView()->SetFooter(true);
  Calculate();
  EXPECT_EQ(view_->DataController()->Summary().GetFooterSummaryText(count->Index()), "Dateien: 3");
  const std::string text = view_->DataController()->Summary().GetFooterSummaryText(longest->Index());
  ASSERT_EQ(text, "Höchste Nummer von allen: 3");
  TFont* footer_font = ViewInfo()->FooterViewInfo()->PaintParams().Font;
  const int32_t needed = FooterCellWidthFor(text, footer_font);
  ASSERT_GT(needed, without_footer);
  // The second summary of the column is the wider one: it decides.
  EXPECT_EQ(BestFitOf(nr_), needed);

  // A bold footer font measures wider, and the best fit follows it.
  auto* bold = new TlxStyle(form_);
  TFont font;
  font.Assign(footer_font);
  font.SetStyle({fsBold});
  bold->SetFont(&font);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kFooter, bold);
  Calculate();
  ASSERT_GT(FooterCellWidthFor(text, ViewInfo()->FooterViewInfo()->PaintParams().Font), needed);
  EXPECT_EQ(BestFitOf(nr_), FooterCellWidthFor(text, ViewInfo()->FooterViewInfo()->PaintParams().Font));

  // A column whose cells are wider than its footer keeps its own width.
  datei_->SetWidth(40);
  items.AddItem(datei_, spFooter, skCount, "0");
  view_->OptionsView()->SetFooter(false);
  const int32_t datei_without_footer = BestFitOf(datei_);
  view_->OptionsView()->SetFooter(true);
  EXPECT_EQ(BestFitOf(datei_), datei_without_footer);
}

TEST_F(ColumnBestFitTest, GroupFootersOnScreenWidenTheirColumn) {
  view_->DataController()->Summary().DefaultGroupSummaryItems().AddItem(nr_, spFooter, skCount,
                                                                        "'Dateien dieser Gruppe: '0");
  view_->BeginUpdate();
  groesse_->SetGroupIndex(0);
  view_->EndUpdate();
  view_->OptionsView()->SetGroupFooters(gfInvisible);
  view_->DataController()->Groups().FullExpand();
  const int32_t without_footers = BestFitOf(nr_);

  view_->OptionsView()->SetGroupFooters(gfVisibleWhenExpanded);
  Calculate();
  // The group of size 100 closes with "2", that of size 200 with "1": both
  // texts are as wide, so either footer cell's font and text decide.
  TlxGridRowFooterViewInfo* footer = nullptr;
  for (int32_t index = 0; index < ViewInfo()->RowsViewInfo()->Count() && footer == nullptr; ++index)
    if (auto* row = dynamic_cast<TlxCustomGridRowViewInfo*>(ViewInfo()->RowsViewInfo()->ExistingItem(index)))
      if (row->HasFooters() && row->FootersViewInfo()->Count() > 0)
        footer = row->FootersViewInfo()->Items(0);
  ASSERT_NE(footer, nullptr);
  ASSERT_EQ(footer->CellCount(), 1);
  std::string text;
  footer->Cells(0)->GetText(text);
  ASSERT_EQ(text.rfind("Dateien dieser Gruppe: ", 0), 0u) << text;
  const int32_t needed = FooterCellWidthFor(text, footer->Cells(0)->PaintParams().Font);
  ASSERT_GT(needed, without_footers);
  EXPECT_EQ(BestFitOf(nr_), needed);

  // Collapsed groups show no footers in this mode: nothing widens.
  view_->DataController()->Groups().FullCollapse();
  EXPECT_EQ(BestFitOf(nr_), without_footers);
}

}  // namespace grid_column_best_fit_win_test
