/*
 * Works out two kinds of hint by testing a cell's concrete type with dynamic_cast, so a null cell
 * or one of another type gets no hint. One function also computes where the text goes, the other
 * searches the editor's buttons for the point. No state is kept between calls.
 */
#include "grid/table_view/grid_hint_sources_win.h"

#include "editors/core/edit_view_info_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/table_cells_win.h"

namespace {

constexpr int32_t kQuickCustomizationHintGap = 5;

}  // namespace

bool lxGetQuickCustomizationButtonHint(TlxCustomGridCellViewInfo* cell, int32_t text_margin, std::string& text,
                                       TRect& text_bounds) {
  auto* button = dynamic_cast<TlxGridIndicatorHeaderItemViewInfo*>(cell);
  if (button == nullptr || !button->IsQuickCustomizationEnabled())
    return false;
  text = lxLookupResString(&slxGridColumnsQuickCustomizationHint);
  const TRect bounds = button->BoundsRect;
  // Button bottom 20 and margin 3 give 20 + 5 + 3 = 28 for the text, so the window's edge lands at
  // 25.
  const int32_t top = bounds.Bottom + kQuickCustomizationHintGap + text_margin;
  const int32_t left = bounds.Left + text_margin;
  text_bounds = TRect(left, top, left + bounds.Width(), top + bounds.Height());
  return !text.empty();
}

std::string lxGetCellEditButtonHint(TlxCustomGridCellViewInfo* cell, const TPoint& point) {
  auto* data_cell = dynamic_cast<TlxGridTableDataCellViewInfo*>(cell);
  if (data_cell == nullptr || !data_cell->ShowsEditButtons() || data_cell->IsEditing())
    return {};
  const TlxCustomEditViewInfo* edit_view_info = data_cell->EditViewInfo();
  if (edit_view_info == nullptr)
    return {};
  // Button bounds are relative to the edit view info's origin, so the point is shifted before the
  // comparison.
  const TPoint local(point.X - edit_view_info->Origin.X, point.Y - edit_view_info->Origin.Y);
  for (int32_t i = 0; i < edit_view_info->ButtonCount(); ++i) {
    if (!edit_view_info->Button(i).Bounds.Contains(local))
      continue;
    std::string hint = lxGetEditButtonHint(*edit_view_info, i);
    if (const size_t bar = hint.find('|'); bar != std::string::npos)
      hint.resize(bar);
    return hint;
  }
  return {};
}
