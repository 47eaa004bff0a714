/*
 * Connects a control to a dataset through a data source and keeps a window of buffer_count_ rows,
 * starting at display position first_, around the dataset's cursor. The source's events arrive in
 * DataEvent, which updates the active and editing flags or refits the window before it calls the
 * matching handler. Row indexes taken and returned here are relative to first_. Handlers run after
 * the link's own state is updated, so they can read the new window.
 */
#include "platform/db/data_link.h"

#include <algorithm>

#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

TDataLink::~TDataLink() {
  if (source_ != nullptr)
    source_->RemoveDataLink(this);
  source_ = nullptr;
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == source_)
    return;
  if (data_source_fixed_)
    DatabaseError(db_text::kDataSourceChange);
  // Leaves the old source completely before joining the new one. With source_ null, UpdateState
  // finds the link inactive, so an active link reports the change to inactive before the new
  // source can make it active again.
  if (source_ != nullptr) {
    source_->RemoveDataLink(this);
    source_ = nullptr;
    UpdateState();
  }
  source_ = source;
  if (source_ != nullptr) {
    source_->AddDataLink(this);
    UpdateState();
  }
}

// Only drops the pointer and updates the state; unlike SetDataSource, it does not call
// RemoveDataLink on the source.
void TDataLink::DataSourceGone() {
  source_ = nullptr;
  UpdateState();
}

TDataSet* TDataLink::DataSet() const { return source_ != nullptr ? source_->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool read_only) {
  if (read_only == read_only_)
    return;
  read_only_ = read_only;
  UpdateState();
}

// Works out both flags afresh and calls a handler only for a flag that changed. The active flag
// goes first because editing depends on it.
void TDataLink::UpdateState() {
  const bool active =
      source_ != nullptr && source_->DataSet() != nullptr && source_->Enabled() && source_->State() != dsInactive;
  if (active != active_) {
    active_ = active;
    first_ = 0;
    if (active_)
      FitWindow();
    // A handler the change runs may free the link (its grid view goes).
    const TAliveToken alive = AliveToken();
    ActiveChanged();
    if (!alive.Alive())
      return;
  }
  const bool editing = active_ && !read_only_ && source_ != nullptr && IsEditState(source_->State());
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

// Moves the window as little as needed to show the cursor and returns how far it moved. With 5
// rows, first_ 0 and the cursor at 7 of 10 records, first_ becomes 3 and the result is 3. If
// first_ was 8 with the cursor at 9, the fill step pulls it back to 5 and returns -3.
int32_t TDataLink::FitWindow() {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr)
    return 0;
  const int32_t old_first = first_;
  const int32_t count = dataset->DisplayCount();
  const int32_t cursor = dataset->DisplayCursor();
  if (cursor < 0) {
    first_ = 0;
  } else {
    if (cursor < first_)
      first_ = cursor;
    else if (cursor >= first_ + buffer_count_)
      first_ = cursor - buffer_count_ + 1;
    // Keep the window full where the records allow it.
    if (first_ + buffer_count_ > count)
      first_ = std::max(0, count - buffer_count_);
  }
  return first_ - old_first;
}

int32_t TDataLink::ActiveRecord() const {
  const TDataSet* dataset = DataSet();
  if (!active_ || dataset == nullptr)
    return 0;
  return std::max(0, dataset->ActiveDisplayPosition() - first_);
}

// The index counts from the top of the window: with first_ at 3, index 2 selects display position
// 5.
void TDataLink::SetActiveRecord(int32_t index) {
  TDataSet* dataset = DataSet();
  if (!active_ || dataset == nullptr)
    return;
  dataset->SelectDisplayRecord(first_ + index);
}

void TDataLink::SetBufferCount(int32_t count) {
  // At least one row is kept, so the window can always hold the cursor's record.
  count = std::max(count, 1);
  if (count == buffer_count_)
    return;
  buffer_count_ = count;
  if (active_)
    FitWindow();
}

int32_t TDataLink::RecordCount() const {
  const TDataSet* dataset = DataSet();
  if (!active_ || dataset == nullptr)
    return 0;
  // Counts the rows actually filled: with first_ 3 and 5 rows, 10 records give 5 and 6 records
  // give 3.
  return std::clamp(dataset->DisplayCount() - first_, 0, buffer_count_);
}

bool TDataLink::Edit() {
  if (!read_only_ && source_ != nullptr)
    source_->Edit();
  // Reports the link's own flag, not the outcome of the call above; the flag changes only when
  // UpdateState runs.
  return editing_;
}

void TDataLink::UpdateRecord() {
  // While the flag is set, DataEvent holds back RecordChanged, so writes made by UpdateData do not
  // come back to the control as changes to show.
  TStateScope updating(updating_, true);
  UpdateData();
}

bool TDataLink::Bof() const {
  const TDataSet* dataset = DataSet();
  // Without a dataset both Bof and Eof are true, so a loop that runs until either one ends at
  // once.
  return dataset == nullptr || dataset->Bof();
}

bool TDataLink::Eof() const {
  const TDataSet* dataset = DataSet();
  return dataset == nullptr || dataset->Eof();
}

int32_t TDataLink::MoveBy(int32_t distance) {
  TDataSet* dataset = DataSet();
  return dataset == nullptr ? 0 : dataset->MoveBy(distance);
}

void TDataLink::DataEvent(TDataEvent event, TDataEventInfo info) {
  // Handled before the active test, because an inactive link needs this event to become active.
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!active_)
    return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!updating_)
        RecordChanged(info.field);
      break;
    case deDataSetChange:
      FitWindow();
      DataSetChanged();
      break;
    case deDataSetScroll:
      // The window is fitted first, and the handler receives the distance it moved, which is 0
      // when the cursor stayed inside it.
      DataSetScrolled(FitWindow());
      break;
    case deLayoutChange:
      FitWindow();
      LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl: {
      // The event carries a pointer to a field pointer, and either of them may be null.
      if (info.focus_field != nullptr && *info.focus_field != nullptr)
        FocusControl(*info.focus_field);
      break;
    }
    default:
      break;
  }
}
