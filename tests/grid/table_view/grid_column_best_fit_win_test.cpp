// Best fit of a column on a real grid over the file list's dataset: the
// column is at least as wide as its view footer cells and its group footer
// cells need, measured in the footer's own font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/text/text_edit_properties.h"
#include "editors/text/text_view_win.h"
#include "grid/record_view/grid_records_win.h"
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

// The laid-out text editor of `column` in row `row`, or null.
TlxCustomTextEditViewInfo* TextCell(TlxGridDBTableView* view, TlxGridColumn* column, int32_t row) {
  TlxCustomGridRecord* record = view->ViewData()->Records(row);
  if (record->ViewInfo() == nullptr)
    return nullptr;
  TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(column);
  return cell != nullptr ? dynamic_cast<TlxCustomTextEditViewInfo*>(cell->EditViewInfo()) : nullptr;
}

// The width `text` takes in the font the cell's editor draws with.
int32_t DrawnTextWidth(TlxCanvas& canvas, const TlxCustomTextEditViewInfo& cell, const std::string& text) {
  if (cell.Font != nullptr)
    canvas.Font().Assign(cell.Font);
  return canvas.MeasureTextWidth(text);
}

TEST_F(ColumnBestFitTest, TheWidestTextJustFitsTheEditorsTextArea) {
  // The three names are equally long: the last becomes the longest.
  files_->cds->Last();
  files_->cds->Edit();
  files_->cds->FieldByName("Datei")->SetAsString("C:\\Rechnungen\\Jahresabschluss.pdf");
  files_->cds->Post();
  datei_->ApplyBestFit();
  Calculate();
  TlxCustomTextEditViewInfo* cell = TextCell(view_, datei_, 2);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->Text, "C:\\Rechnungen\\Jahresabschluss.pdf");
  const int32_t text_width = DrawnTextWidth(ViewInfo()->Canvas(), *cell, cell->Text);
  EXPECT_GE(cell->TextRect.Width(), text_width);
  // Two pixels narrower and the text no longer fits its area.
  datei_->SetWidth(datei_->Width() - 2);
  Calculate();
  cell = TextCell(view_, datei_, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_LT(cell->TextRect.Width(), text_width);
}

TEST_F(ColumnBestFitTest, AnEditorsButtonsWidenTheColumnByTheirWidth) {
  view_->OptionsView()->SetShowEditButtons(gsebAlways);
  const int32_t plain = BestFitOf(datei_);
  datei_->SetPropertiesClass(&TlxButtonEditProperties::kClass);
  const int32_t with_button = BestFitOf(datei_);
  datei_->ApplyBestFit();
  Calculate();
  TlxCustomGridRecord* record = view_->ViewData()->Records(0);
  ASSERT_NE(record->ViewInfo(), nullptr);
  TlxCustomEditViewInfo* editor = record->ViewInfo()->GetCellViewInfoByItem(datei_)->EditViewInfo();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->ButtonCount(), 1);
  EXPECT_EQ(with_button - plain, editor->Button(0).Bounds.Width());
}

TEST_F(ColumnBestFitTest, MultiLineTextsAreMeasuredByTheirWidestLineWhereRowsGrow) {
  files_->cds->First();
  files_->cds->Edit();
  files_->cds->FieldByName("Datei")->SetAsString("C:\\Rechnungen\r\nJanuar bis Dezember des Jahres.pdf");
  files_->cds->Post();
  // A memo always measures its lines; a plain text only where rows grow.
  const int32_t single_line = BestFitOf(datei_);
  view_->OptionsView()->SetCellAutoHeight(true);
  const int32_t multi_line = BestFitOf(datei_);
  EXPECT_LT(multi_line, single_line);
  // The longer line fits the fitted cell.
  datei_->ApplyBestFit();
  Calculate();
  TlxCustomTextEditViewInfo* cell = TextCell(view_, datei_, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_GE(cell->TextRect.Width(), DrawnTextWidth(ViewInfo()->Canvas(), *cell, "Januar bis Dezember des Jahres.pdf"));
}

TEST_F(ColumnBestFitTest, ALimitedRecordCountMeasuresFromTheTopRow) {
  files_->cds->First();
  files_->cds->Edit();
  files_->cds->FieldByName("Datei")->SetAsString("C:\\Rechnungen\\Jahresabschluss.pdf");
  files_->cds->Post();
  // More rows than the site shows, so that the top row can move.
  for (int32_t key = 4; key <= 40; ++key)
    files_->Add("C:\\z" + std::to_string(key) + ".pdf", 300, EncodeDate(2024, 2, 1), key);
  view_->Controller()->SetTopRecordIndex(0);
  const int32_t every_row = BestFitOf(datei_);
  view_->OptionsBehavior()->SetBestFitMaxRecordCount(2);
  EXPECT_EQ(BestFitOf(datei_), every_row);
  // With the long first row scrolled away the two rows below decide.
  view_->Controller()->SetTopRecordIndex(1);
  ASSERT_EQ(view_->Controller()->TopRecordIndex(), 1);
  const int32_t from_second_row = BestFitOf(datei_);
  EXPECT_LT(from_second_row, every_row);
  view_->OptionsBehavior()->SetBestFitMaxRecordCount(0);
  EXPECT_EQ(BestFitOf(datei_), every_row);
}

// Whether rows may grow with a kind's values is the kind's capability.
TEST_F(ColumnBestFitTest, AutoHeightFollowsTheEditorKindsCapability) {
  struct TKind {
    const TClass* properties_class;
    bool can_auto_height;
  };
  const std::vector<TKind> kinds = {{&TlxTextEditProperties::kClass, true},
                                    {&TlxMemoProperties::kClass, true},
                                    {&TlxButtonEditProperties::kClass, true},
                                    {&TlxCheckBoxProperties::kClass, false},
                                    {&TlxBlobEditProperties::kClass, false}};
  for (const TKind& kind : kinds) {
    datei_->SetPropertiesClass(kind.properties_class);
    EXPECT_EQ(datei_->CanAutoHeight(), kind.can_auto_height) << kind.properties_class->ClassName();
  }
}

}  // namespace grid_column_best_fit_win_test
