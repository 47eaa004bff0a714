#pragma once
// What must hold of the sweep's world after any run, an injected error or
// not: every row names a record the storage holds and every cell of it
// reads; the master's focused record is the record the dataset's cursor
// stands on; a view's filterable items are its live columns; levels and
// views point at each other; the detail events told make the expansions
// there are. Each check answers the broken ones as lines of text.

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "tests/grid/sweep/grid_sweep_world_win.h"

namespace grid_sweep {

using TProblems = std::vector<std::string>;

inline std::string ErrorText(const std::exception& error) {
  if (const auto* exception = dynamic_cast<const Exception*>(&error))
    return exception->Message();
  return error.what();
}

// Rows and cells of one view, through its data controller and through the
// grid's records.
inline void CheckRowsOf(TlxCustomGridTableView& view, const std::string& what, TProblems& problems) {
  TlxCustomDataController* data = view.DataController();
  const int32_t records = data->GetRecordCount();
  const int32_t rows = data->GetRowCount();
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t record = data->GetRowInfo(row).RecordIndex;
    if (record >= records) {
      problems.push_back(what + ": row " + std::to_string(row) + " names record " + std::to_string(record) + " of " +
                         std::to_string(records));
      continue;
    }
    if (record < 0)
      continue;
    for (int32_t item = 0; item < data->GetItemCount(); ++item) {
      try {
        data->GetDisplayText(record, item);
      } catch (const std::exception& error) {
        problems.push_back(what + ": row " + std::to_string(row) + " does not read: " + ErrorText(error));
        break;
      }
    }
  }
  if (data->FocusedRecordIndex() >= records)
    problems.push_back(what + ": focus on record " + std::to_string(data->FocusedRecordIndex()) + " of " +
                       std::to_string(records));
  TlxCustomGridTableViewData* view_data = view.ViewData();
  for (int32_t index = 0; index < view_data->RecordCount(); ++index) {
    TlxCustomGridRecord* record = view_data->Records(index);
    if (record->RecordIndex() >= records) {
      problems.push_back(what + ": grid record " + std::to_string(index) + " names record " +
                         std::to_string(record->RecordIndex()) + " of " + std::to_string(records));
      continue;
    }
    if (record->RecordIndex() < 0 || !record->IsData())
      continue;
    for (int32_t item = 0; item < view.ItemCount(); ++item) {
      try {
        record->GetDisplayText(item);
      } catch (const std::exception& error) {
        problems.push_back(what + ": grid record " + std::to_string(index) + " does not read: " + ErrorText(error));
        break;
      }
    }
  }
}

// The filterable items are live columns of the view (compared as
// pointers before any is read), and each caption reads.
inline void CheckFilterableItems(TlxCustomGridTableView& view, const std::string& what, TProblems& problems) {
  std::set<TlxCustomGridTableItem*> live;
  for (int32_t item = 0; item < view.ItemCount(); ++item)
    live.insert(view.Items(item));
  for (int32_t index = 0; index < view.FilterableItemCount(); ++index) {
    TlxCustomGridTableItem* item = view.GetFilterableItem(index);
    if (live.count(item) == 0) {
      problems.push_back(what + ": filterable item " + std::to_string(index) + " is no live column");
      continue;
    }
    std::string caption;
    view.GetCaption(index, caption);
  }
}

// The master's focused data record is the record the dataset's cursor
// stands on (read by the customer's key).
inline void CheckFocusAndCursor(TSweepWorld& world, TProblems& problems) {
  if (world.master == nullptr || world.nr == nullptr || world.files == nullptr)
    return;
  TClientDataSet& files = world.files->cds;
  // Browsing, or editing: the record edited is the one the grid shows
  // focused, where the program's edit of the focused row lands.
  if (!files.Active() || (files.State() != dsBrowse && files.State() != dsEdit) || files.IsEmpty())
    return;
  TlxCustomDataController* data = world.master->DataController();
  const int32_t focused = data->FocusedRecordIndex();
  if (focused < 0 || focused >= data->GetRecordCount())
    return;
  const Variant key = data->GetValue(focused, world.nr->Index());
  const int32_t cursor_key = files.FieldByName("Sortkey")->AsInteger();
  if (key.IsNull() || VarToStr(key) != std::to_string(cursor_key))
    problems.push_back("the master's focus is on customer " + VarToStr(key) + ", the cursor on customer " +
                       std::to_string(cursor_key));
}

// Each level of the tree under `parent` belongs to the grid and its view
// names it back; every pattern view the grid holds names a level of the
// tree or none.
inline void CollectLevels(TlxGridLevel* parent, std::set<TlxGridLevel*>& levels) {
  for (int32_t index = 0; index < parent->Count(); ++index) {
    TlxGridLevel* level = parent->Items(index);
    levels.insert(level);
    CollectLevels(level, levels);
  }
}

inline void CheckLevelsAndViews(TlxCustomGrid& grid, TProblems& problems) {
  std::set<TlxGridLevel*> levels;
  CollectLevels(grid.RootLevel(), levels);
  for (TlxGridLevel* level : levels) {
    if (level->Control() != &grid)
      problems.push_back("a level names another grid");
    if (level->GridView() != nullptr && level->GridView()->Level() != level)
      problems.push_back("a level's view names another level");
  }
  for (int32_t index = 0; index < grid.ViewCount(); ++index) {
    TlxCustomGridView* view = grid.Views(index);
    if (view->Level() != nullptr && levels.count(view->Level()) == 0)
      problems.push_back("view " + std::to_string(index) + " names a level the grid does not hold");
  }
}

// Every view of the grid and every detail shown in a master row.
inline void CheckViews(TSweepWorld& world, TProblems& problems) {
  if (world.grid == nullptr)
    return;
  CheckLevelsAndViews(*world.grid, problems);
  for (int32_t index = 0; index < world.grid->ViewCount(); ++index) {
    auto* view = dynamic_cast<TlxCustomGridTableView*>(world.grid->Views(index));
    if (view == nullptr)
      continue;
    const std::string what = "view " + std::to_string(index);
    CheckFilterableItems(*view, what, problems);
    CheckRowsOf(*view, what, problems);
  }
  if (world.master == nullptr)
    return;
  for (int32_t row = 0; row < world.master->ViewData()->RecordCount(); ++row) {
    auto* master_row = dynamic_cast<TlxGridMasterDataRow*>(world.master->ViewData()->Records(row));
    if (master_row == nullptr || !master_row->HasActiveDetailGridView())
      continue;
    if (auto* detail = dynamic_cast<TlxCustomGridTableView*>(master_row->ActiveDetailGridView()))
      CheckRowsOf(*detail, "the detail of master row " + std::to_string(row), problems);
  }
}

// The master records whose details are expanded now.
inline std::set<int32_t> ExpandedRecords(TSweepWorld& world) {
  std::set<int32_t> expanded;
  if (world.master == nullptr)
    return expanded;
  TlxCustomDataController* data = world.master->DataController();
  for (int32_t record = 0; record < data->GetRecordCount(); ++record)
    if (data->GetDetailExpanded(record))
      expanded.insert(record);
  return expanded;
}

// Told in order from `before`, the detail events leave each record
// expanded at most once and end on the expansions there are.
inline void CheckDetailEvents(TSweepWorld& world, const std::set<int32_t>& before, TProblems& problems) {
  if (world.master == nullptr)
    return;
  std::set<int32_t> told = before;
  // A reload of the master drops the expansions with its records and puts
  // back those it kept, telling each once more: one such repeat of a
  // record's expansion is the reload's, a second is a fault.
  std::set<int32_t> told_again;
  for (const std::string& event : world.detail_events) {
    const bool expanded = event.rfind("expanded ", 0) == 0;
    const int32_t record = std::stoi(event.substr(event.find(' ') + 1));
    const bool was = told.count(record) != 0;
    if (expanded && was && told_again.insert(record).second)
      continue;
    if (expanded == was)
      problems.push_back("detail events unpaired: " + event + " told twice");
    if (expanded)
      told.insert(record);
    else
      told.erase(record);
  }
  // A record the master no longer holds (its dataset closed) is not told
  // collapsed: its expansion went with it.
  std::erase_if(told, [&](int32_t record) { return record >= world.master->DataController()->GetRecordCount(); });
  const std::set<int32_t> expanded = ExpandedRecords(world);
  if (told == expanded)
    return;
  std::string events;
  for (const std::string& event : world.detail_events)
    events += " [" + event + "]";
  std::string records;
  for (int32_t record : expanded)
    records += " " + std::to_string(record);
  problems.push_back("the detail events told do not make the expansions there are:" + events + "; expanded:" + records);
}

}  // namespace grid_sweep
