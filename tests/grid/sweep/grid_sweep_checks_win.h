#pragma once
// What must hold of the sweep's world after any run, an injected error or
// not: every row names a record the storage holds and every cell of it
// reads; the master's focused record is the record the dataset's cursor
// stands on (with none focused, the controller refuses an edit); a view's
// filterable items are its live columns; levels and views point at each
// other; the detail events told make the expansions there are; the
// selection names live rows; the master's records are the dataset's. Each
// check answers the broken ones as lines of text.

#include <exception>
#include <map>
#include <optional>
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

// Whether the master's data controller opens an edit when the program
// asks it to edit "the focused row"; an edit it opens is cancelled again.
inline bool ControllerOpensAnEdit(TSweepWorld& world) {
  TlxCustomDataController* data = world.master->DataController();
  try {
    data->Edit();
  } catch (const std::exception&) {
    return false;
  }
  const bool editing = world.files->cds.State() == dsEdit;
  if (editing)
    data->Cancel();
  return editing;
}

// The master's focused data record is the record the dataset's cursor
// stands on (read by the customer's key). With no row focused the program's
// edit of the focused row has no record the user sees, so the controller
// must refuse it: an edit it opens there writes into a record the grid
// does not show.
inline void CheckFocusAndCursor(TSweepWorld& world, TProblems& problems) {
  if (world.master == nullptr || world.nr == nullptr || world.files == nullptr)
    return;
  TClientDataSet& files = world.files->cds;
  // Browsing, or editing: the record edited is the one the grid shows
  // focused, where the program's edit of the focused row lands.
  if (!files.Active() || (files.State() != dsBrowse && files.State() != dsEdit) || files.IsEmpty())
    return;
  TlxCustomDataController* data = world.master->DataController();
  const int32_t cursor_key = files.FieldByName("Sortkey")->AsInteger();
  const int32_t row = data->FocusedRowIndex();
  if (row < 0 || row >= data->GetRowCount()) {
    if (files.State() == dsEdit)
      problems.push_back("no row is focused while customer " + std::to_string(cursor_key) + " is being edited");
    else if (ControllerOpensAnEdit(world))
      problems.push_back("no row is focused, the cursor stands on customer " + std::to_string(cursor_key) +
                         " and the controller's Edit opens an edit there");
    return;
  }
  // A group row stands for no one record.
  if (data->GetRowInfo(row).Level < data->Groups().GroupedItemCount())
    return;
  const int32_t focused = data->FocusedRecordIndex();
  if (focused < 0 || focused >= data->GetRecordCount()) {
    problems.push_back("row " + std::to_string(row) + " is focused over record " + std::to_string(focused) + " of " +
                       std::to_string(data->GetRecordCount()));
    return;
  }
  const Variant key = data->GetValue(focused, world.nr->Index());
  if (key.IsNull() || VarToStr(key) != std::to_string(cursor_key))
    problems.push_back("the master's focus is on customer " + VarToStr(key) + ", the cursor on customer " +
                       std::to_string(cursor_key));
}

// The selected rows are rows the master has, each over a record it holds.
inline void CheckSelection(TSweepWorld& world, TProblems& problems) {
  if (world.master == nullptr)
    return;
  TlxCustomDataController* data = world.master->DataController();
  for (int32_t index = 0; index < data->GetSelectedCount(); ++index) {
    const int32_t row = data->GetSelectedRowIndex(index);
    if (row < 0 || row >= data->GetRowCount()) {
      problems.push_back("selection " + std::to_string(index) + " names row " + std::to_string(row) + " of " +
                         std::to_string(data->GetRowCount()));
      continue;
    }
    const int32_t record = data->GetRowInfo(row).RecordIndex;
    if (record >= data->GetRecordCount())
      problems.push_back("selected row " + std::to_string(row) + " names record " + std::to_string(record) + " of " +
                         std::to_string(data->GetRecordCount()));
  }
}

// The customer's "Datei" as stored (the posted value, not an open edit's);
// none when the dataset holds no such customer.
inline std::optional<std::string> StoredText(TClientDataSet& files, int32_t key) {
  if (files.Lookup("Sortkey", Variant(key), "Sortkey").IsNull())
    return std::nullopt;
  return VarToStr(files.Lookup("Sortkey", Variant(key), "Datei"));
}

// The calculated name the master lists for record `record` (customer
// `key`): the one the customer's stored file name makes.
inline bool CalculatedValueListed(TSweepWorld& world, int32_t record, const Variant& key) {
  if (world.name == nullptr)
    return true;
  const Variant stored = world.files->cds.Lookup("Sortkey", key, "Datei");
  const Variant listed = world.master->DataController()->GetValue(record, world.name->Index());
  return !listed.IsNull() && VarToStr(listed) == "Kunde " + VarToStr(stored);
}

// The master's records against the dataset's: while the dataset browses,
// each record the master holds is a customer the dataset holds, and, with
// `whole`, the master holds every one; while it inserts, the master has a
// focused row for the new record. A half-made record left by a failed
// insert shows as a record of the master the dataset lacks, or an insert
// the grid does not show.
// With `whole`, each record also lists the calculated name its stored file
// name makes: a load that met an error in one record fills the others.
inline void CheckRecordsAgree(TSweepWorld& world, bool whole, TProblems& problems) {
  if (world.master == nullptr || world.nr == nullptr || world.files == nullptr || !world.files->cds.Active())
    return;
  TClientDataSet& files = world.files->cds;
  TlxCustomDataController* data = world.master->DataController();
  if (world.master->ViewData()->RecordCount() != data->GetRowCount())
    problems.push_back("the grid has " + std::to_string(world.master->ViewData()->RecordCount()) +
                       " rows, the master's controller " + std::to_string(data->GetRowCount()));
  if (files.State() == dsInsert) {
    if (data->FocusedRowIndex() < 0 || !data->IsEditing())
      problems.push_back("the dataset inserts a record the grid does not show as edited");
    return;
  }
  if (files.State() != dsBrowse)
    return;
  // A reload that waited for a detail's operation which failed and left
  // its edit open: the master's records are out of date, and load whole
  // once the tree is at rest, never posting that edit. Until then the
  // master may list what the program changed meanwhile.
  if (data->LoadEndedPartWay() && !data->IsTreeAtRest())
    return;
  int32_t held = 0;
  int32_t calculated_empty = 0;
  for (int32_t record = 0; record < data->GetRecordCount(); ++record) {
    const Variant key = data->GetValue(record, world.nr->Index());
    if (key.IsNull() || files.Lookup("Sortkey", key, "Sortkey").IsNull()) {
      problems.push_back("the master holds record " + std::to_string(record) + " (customer " + VarToStr(key) +
                         ") the dataset does not");
      continue;
    }
    ++held;
    if (whole && !CalculatedValueListed(world, record, key))
      ++calculated_empty;
  }
  if (whole && held != files.RecordCount())
    problems.push_back("the master holds " + std::to_string(held) + " of the dataset's " +
                       std::to_string(files.RecordCount()) + " customers");
  if (calculated_empty > world.calculated_values_refused)
    problems.push_back("the master lists " + std::to_string(calculated_empty) +
                       " customers without the calculated name their file name makes (readable: " +
                       std::to_string(world.calculated_values_refused) + " may be empty)");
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

// The customers whose details are expanded now.
inline std::set<int32_t> ExpandedCustomers(TSweepWorld& world) {
  std::set<int32_t> expanded;
  if (world.master == nullptr)
    return expanded;
  TlxCustomDataController* data = world.master->DataController();
  for (int32_t record = 0; record < data->GetRecordCount(); ++record)
    if (data->GetDetailExpanded(record))
      expanded.insert(world.CustomerOf(record));
  return expanded;
}

// The customers the master holds now.
inline std::set<int32_t> HeldCustomers(TSweepWorld& world) {
  std::set<int32_t> held;
  if (world.master == nullptr)
    return held;
  for (int32_t record = 0; record < world.master->DataController()->GetRecordCount(); ++record)
    held.insert(world.CustomerOf(record));
  return held;
}

// What a customer whose expansion is lost without a word shows as: the
// line's start, up to the events told.
inline std::string LostExpansion(int32_t customer) {
  return "customer " + std::to_string(customer) + " collapsed, no collapse told";
}

// Told in order from `before`, the detail events leave each customer
// expanded at most once and end on the expansions there are. A reload of
// the master drops the expansions with its records and puts back those it
// kept, telling each once more: a customer told expanded again while the
// master reloads is that reload's, once per reload; anywhere else, or a
// second time in one reload, it is a fault.
inline void CheckDetailEvents(TSweepWorld& world, const std::set<int32_t>& before, TProblems& problems) {
  if (world.master == nullptr)
    return;
  std::string events;
  for (const TSweepWorld::TDetailEvent& event : world.detail_events)
    events += " [" + event.Text() + "]";
  const std::string told_text = " (told:" + events + ")";
  std::set<int32_t> told = before;
  // The reload in which each customer was told expanded again.
  std::map<int32_t, int32_t> told_again_in;
  for (const TSweepWorld::TDetailEvent& event : world.detail_events) {
    const bool was = told.count(event.customer) != 0;
    if (event.expanded && was && event.reload >= 0) {
      auto [again, first] = told_again_in.try_emplace(event.customer, event.reload);
      if (first || again->second != event.reload) {
        again->second = event.reload;
        continue;
      }
    }
    if (event.expanded == was)
      problems.push_back("detail events unpaired: " + event.Text() + " told twice" + told_text);
    if (event.expanded)
      told.insert(event.customer);
    else
      told.erase(event.customer);
  }
  // A customer the master no longer holds (deleted, or its dataset
  // closed) is not told collapsed: its expansion went with it.
  const std::set<int32_t> held = HeldCustomers(world);
  std::erase_if(told, [&](int32_t customer) { return held.count(customer) == 0; });
  const std::set<int32_t> expanded = ExpandedCustomers(world);
  for (int32_t customer : expanded)
    if (told.count(customer) == 0)
      problems.push_back("customer " + std::to_string(customer) + " expanded, no expansion told" + told_text);
  for (int32_t customer : told)
    if (expanded.count(customer) == 0)
      problems.push_back(LostExpansion(customer) + told_text);
}

}  // namespace grid_sweep
