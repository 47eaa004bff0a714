/*
 * Ties a waiting drag to one record: equal infos name the same record, and running one expands it.
 */
#include "grid/record_view/grid_drag_open_info_expand_win.h"

#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_view_win.h"

bool TlxGridDragOpenInfoExpand::Equals(const TlxCustomGridDragOpenInfo& other) const {
  // The base comparison goes first, since the cast relies on it.
  return TlxCustomGridDragOpenInfo::Equals(other) &&
         static_cast<const TlxGridDragOpenInfoExpand&>(other).grid_record_ == grid_record_;
}

void TlxGridDragOpenInfoExpand::Run() {
  if (grid_record_ != nullptr)
    grid_record_->Expand(false);
}

bool TlxGridDragOpenInfoExpand::OpensRecordOf(const TlxCustomGridView* view) const {
  return grid_record_ != nullptr && grid_record_->GridView() == view;
}
