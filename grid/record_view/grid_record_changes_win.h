#pragma once
// The changes of a record view that the grid's queue runs: the repaint of
// one record or one of its cells, and the focused record's move. Included
// only from Windows sources.

#include <cstdint>

#include "grid/framework/grid_changes_win.h"

class TlxCustomGridRecord;
class TlxCustomGridRecordViewInfo;
class TlxCustomGridTableItem;
class TlxCustomGridTableView;
class TlxCustomGridView;

class TlxGridRecordChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridRecordChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxGridRecordChange(TlxCustomGridView* grid_view, TlxCustomGridTableItem* item, int32_t record_index,
                      TlxCustomGridRecord* grid_record)
      : TlxCustomGridViewChange(grid_view), item_(item), record_index_(record_index), grid_record_(grid_record) {}
  TlxCustomGridTableItem* Item() const { return item_; }
  int32_t RecordIndex() const { return record_index_; }
  TlxCustomGridRecord* GridRecord() const { return grid_record_; }

  void Execute() override;
  bool IsCoveredBy(const TlxCustomGridChange& other) const override;
  bool IsEqual(const TlxCustomGridChange& other) const override;
  size_t EqualityHash() const override;
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override;

 private:
  // Lays the record's cells out again in place and invalidates them.
  void RedrawRecord(TlxCustomGridView& view, TlxCustomGridRecordViewInfo& record_view_info);

  TlxCustomGridTableItem* item_;
  int32_t record_index_;
  TlxCustomGridRecord* grid_record_;
};

// Raises the view's selection event. Queued while the grid's changes are
// held for a move of the data controller (TlxGridChangesHeld), so that the
// event runs once the data controller that reported the change is done:
// the handler may free the view and the data controller with it.
class TlxGridSelectionChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridSelectionChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridSelectionChange(TlxCustomGridTableView* grid_view);
  bool RunsLocked() const override { return false; }
  void Execute() override;
};

// Runs unlocked, so the records it repaints are placed already.
class TlxGridFocusedRecordChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridFocusedRecordChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxGridFocusedRecordChange(TlxCustomGridTableView* grid_view, bool new_item_record_focusing_changed,
                             int32_t focused_record_index, int32_t prev_focused_record_index);
  int32_t PrevFocusedRecordIndex() const { return prev_focused_record_index_; }
  int32_t FocusedRecordIndex() const { return focused_record_index_; }
  bool NewItemRecordFocusingChanged() const { return new_item_record_focusing_changed_; }

  bool RunsLocked() const override { return false; }
  void Execute() override;

 private:
  // Repaints the records that lost and took the focus (or the whole view
  // when record heights follow the focus).
  void RepaintFocusedRecords(TlxCustomGridTableView* view) const;

  int32_t prev_focused_record_index_;
  int32_t focused_record_index_;
  bool new_item_record_focusing_changed_;
};
