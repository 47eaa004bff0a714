// The row painter's own steps: level indents, the bottom line of the last
// row and the row separator. Rows leave their whole rectangle out of the
// view's background, so every pixel of the indents is painted here.
#include <algorithm>

#include "grid/table_view/grid_data_rows_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_view_win.h"

namespace {

bool HasHorizontalLines(TlxGridTableView* view) {
  const TlxGridLines lines = view->OptionsView()->GridLines();
  return lines == glBoth || lines == glHorizontal;
}

// Whether the row's record is the last one of its enclosing group whose
// level indent has index `indent_index`: the next record, if any, lies at
// that level or further out.
bool ClosesGroupAtIndent(TlxCustomGridRowViewInfo& row, int32_t indent_index) {
  // Traced with a record at level 2 followed by one at level 1: indent 1 closes because 1 <= 1,
  // while indent 0 stays open because 1 <= 0 fails.
  TlxCustomGridRecord* record = row.GridRecord();
  TlxCustomGridTableViewData* view_data = row.RowsViewInfo()->ViewData();
  if (record == nullptr || view_data == nullptr)
    return false;
  const int32_t next = record->Index() + 1;
  // With no record left to continue a group, the final record closes every indent it has.
  if (next >= view_data->RecordCount())
    return true;
  return view_data->Records(next)->Level() <= indent_index;
}

}  // namespace

TlxCustomGridRowViewInfo& TlxCustomGridRowPainter::RowViewInfo() const {
  return static_cast<TlxCustomGridRowViewInfo&>(ViewInfo());
}

// The row's own surroundings go first, and the inherited painting of the record comes last. The
// bottom line and the separator are asked for only when the row reports them.
void TlxCustomGridRowPainter::DoPaint() {
  DrawFooters();
  DrawIndents();
  if (RowViewInfo().HasBottomLine())
    DrawBottomLine();
  if (RowViewInfo().GetSeparatorWidth() != 0)
    DrawSeparator();
  TlxCustomGridRecordPainter::DoPaint();
}

void TlxCustomGridRowPainter::DrawIndents() {
  TlxCustomGridRowViewInfo& row = RowViewInfo();
  TlxGridTableViewInfo* table = row.TableViewInfo();
  const int32_t count = table->GetLevelIndentCount(row.Level());
  const int32_t indent = table->LevelIndent;
  for (int32_t index = 0; index < count; ++index) {
    // Indents lie side by side from the row's left edge: with a left of 10 and a LevelIndent of
    // 20, index 0 covers 10 to 30 and index 1 covers 30 to 50. The additions saturate, so extreme
    // scroll positions do not wrap round.
    const int32_t left = lxSaturatingAdd(row.BoundsRect.Left, index * indent);
    DrawIndent(TRect(left, row.BoundsRect.Top, lxSaturatingAdd(left, indent), row.BoundsRect.Bottom), index);
  }
}

void TlxCustomGridRowPainter::DrawIndent(const TRect& rect, int32_t indent_index) {
  TlxCustomGridRowViewInfo& row = RowViewInfo();
  TlxGridTableView* view = row.TableView();
  TlxGridTableViewInfo* table = row.TableViewInfo();
  const bool lines = HasHorizontalLines(view);
  const bool closes = ClosesGroupAtIndent(row, indent_index);
  const int32_t line_width = table->GridLineWidth();
  // `main` is the part filled with the group background. What is cut off it at the right and
  // bottom is left for lines and the separator.
  TRect main = rect;
  if (lines)
    main.Right -= line_width;
  if (lines && closes)
    main.Bottom -= line_width;
  if (closes)
    main.Bottom -= row.GetSeparatorWidth();
  // An indent smaller than its lines and separator would turn the rectangle inside out, so it is
  // clamped to empty.
  main.Right = std::max(main.Right, main.Left);
  main.Bottom = std::max(main.Bottom, main.Top);
  TlxCustomGridBackgroundBitmaps* bitmaps = view->BackgroundBitmaps();
  TBitmap* bitmap = bitmaps != nullptr ? bitmaps->GetBitmap(TlxGridTableBackgroundBitmaps::kGroup) : nullptr;
  if (bitmap != nullptr) {
    Canvas().FillRectTiled(main, bitmap);
  } else {
    // The colour comes from the group style of this indent's own level, so nested indents can
    // differ. A group bitmap takes precedence over it.
    TlxPaintParams params;
    view->Styles()->GetGroupParams(nullptr, indent_index, params);
    Canvas().FillRectColor(main, params.Color);
  }
  const TColor line_color = table->GridLineColor();
  if (main.Right < rect.Right)
    Canvas().FillRectColor(TRect(main.Right, rect.Top, rect.Right, main.Bottom), line_color);
  // Where the group goes on, main.Bottom equals rect.Bottom and nothing is drawn here. With a
  // bottom of 100, a line of 1 and a separator of 3, a closing row has main.Bottom at 96 and its
  // line from 96 to 97.
  const int32_t below = std::min(lxSaturatingAdd(main.Bottom, line_width), rect.Bottom);
  if (main.Bottom < below)
    Canvas().FillRectColor(TRect(rect.Left, main.Bottom, rect.Right, below), line_color);
}

void TlxCustomGridRowPainter::DrawBottomLine() {
  TRect rect;
  RowViewInfo().GetBottomLineBounds(rect);
  Canvas().FillRectColor(rect, RowViewInfo().TableViewInfo()->GridLineColor());
}

void TlxCustomGridRowPainter::DrawSeparator() {
  TRect rect;
  RowViewInfo().GetSeparatorBounds(rect);
  Canvas().FillRectColor(rect, RowViewInfo().GetSeparatorColor());
}
