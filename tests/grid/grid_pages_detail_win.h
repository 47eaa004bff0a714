#pragma once
// The master-detail shape the grid tests build on the file list: a detail
// level under the files' level whose pattern shows the pages of each file,
// tied to it by "Sortkey", and the ways to a master row and the detail it
// shows.

#include <cstdint>
#include <string>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/data_source.h"
#include "platform/toolkit/form.h"

namespace grid_pages_detail {

// A level under `master_level` showing a new pattern over `pages`: one
// column "Seite" of the pages' file names, 200 wide; nothing edited or
// added, no group-by box, whole rows selected.
inline TlxGridDBTableView* AddPagesLevel(TForm* form, TlxGrid* grid, TlxGridLevel* master_level, TDataSource* pages,
                                         const std::string& caption = {}) {
  auto* detail_level = new TlxGridLevel(form);
  detail_level->SetParentComponent(master_level);
  if (!caption.empty())
    detail_level->SetCaption(caption);
  auto* pattern = lxCreateGridView<TlxGridDBTableView>(form);
  pattern->SetParentComponent(grid);
  detail_level->SetGridView(pattern);
  pattern->OptionsData()->SetEditing(false);
  pattern->OptionsData()->SetAppending(false);
  pattern->OptionsData()->SetInserting(false);
  pattern->OptionsView()->SetGroupByBox(false);
  pattern->OptionsSelection()->SetCellSelect(false);
  pattern->DataController()->SetDataSource(pages);
  pattern->DataController()->SetDetailKeyFieldNames("Sortkey");
  pattern->DataController()->SetMasterKeyFieldNames("Sortkey");
  TlxGridDBColumn* page = pattern->CreateColumn();
  page->SetCaption("Seite");
  page->DataBinding()->SetFieldName("Datei");
  page->SetWidth(200);
  return pattern;
}

inline TlxGridMasterDataRow* MasterRow(TlxCustomGridTableView& master, int32_t row) {
  return dynamic_cast<TlxGridMasterDataRow*>(master.ViewData()->Records(row));
}

// The detail view shown in master row `row`; null when it has none.
inline TlxGridTableView* DetailOf(TlxCustomGridTableView& master, int32_t row) {
  TlxGridMasterDataRow* master_row = MasterRow(master, row);
  return master_row != nullptr ? dynamic_cast<TlxGridTableView*>(master_row->ActiveDetailGridView()) : nullptr;
}

}  // namespace grid_pages_detail
