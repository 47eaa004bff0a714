#pragma once
// TDataSet: a cursor over records with fields, a state machine (inactive,
// browse, edit, insert, ...), bookmarks, locating, filtering and the data
// events that data sources pass on to data links.
//
// The records live in a TRecordStore that a descendant (TClientDataSet)
// provides when the dataset opens. Positions count from 0 in the cursor's
// order (the filtered order while a filter applies); RecNo counts from 1.
//
// Notifications, in the order they reach the links of every data source:
//   Open        state change (links: active changed)
//   Close       state change (links: active changed)
//   First, Last, Next, Prior, MoveBy, RecNo, GotoBookmark, Locate
//               data set scrolled, with the distance the cursor moved
//   Edit        state change (editing changed), record changed
//   Insert, Append
//               state change (editing changed), OnNewRecord, data set changed
//   field write record changed with the field
//   Post        update data, check browse mode, state change, data set changed
//   Cancel      check browse mode, state change, data set changed
//   Delete      check browse mode, (state change), data set changed
//   EmptyDataSet, filter changes, Refresh
//               data set changed
// While controls are disabled nothing is sent; the last EnableControls sends
// a state change when the state differs from the one at the first
// DisableControls, then one data set changed (layout changed when a layout
// change was held back) while the dataset is open.

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/data_set_operation.h"
#include "platform/db/db_types.h"
#include "platform/db/field.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/kept_write.h"
#include "platform/db/record_layout.h"
#include "platform/db/record_undo_log.h"
#include "platform/db/refusal_watch.h"
#include "platform/rtl/component.h"
#include "platform/rtl/observer_list.h"
#include "platform/rtl/update_batch.h"
#include "platform/rtl/variant.h"

class TDataSource;
class TProgramCodeCall;
class TDataSetViewReadScope;
class TRecordStore;
class TFilterExpression;

class TDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet* dataset)>;
using TFilterRecordEvent = std::function<void(TDataSet* dataset, bool& accept)>;

class TDataSet : public TComponent {
 public:
  static constexpr TClass kClass{"TDataSet", &TComponent::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  // --- Stored form
  // The persistent fields are written as the dataset's children: those the
  // root owns (the form's fields, not the ones the dataset makes for
  // itself), in field order, then the aggregate fields. Read back, they
  // belong to the form again and take their place in the field list.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  TComponent* GetChildOwner() override { return nullptr; }
  void SetChildOrder(TComponent* child, int32_t order) override;

  // --- Opening and closing
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }

  // --- Fields
  TFields& Fields() { return fields_; }
  const TFields& Fields() const { return fields_; }
  TFieldDefs& FieldDefs() { return field_defs_; }
  const TFieldDefs& FieldDefs() const { return field_defs_; }
  // Aggregate fields are listed apart from the record's fields.
  TFields& AggFields() { return agg_fields_; }
  const TFields& AggFields() const { return agg_fields_; }
  int32_t FieldCount() const { return fields_.Count(); }
  // Case-insensitive; FieldByName raises "Field 'x' not found".
  TField* FindField(std::string_view name) const { return fields_.FindField(name); }
  TField* FieldByName(std::string_view name) const;
  // The fields named in `names` ("A;B"), in that order; raises for a name
  // that is not a field.
  void GetFieldList(std::vector<TField*>& list, std::string_view names) const;
  std::vector<TField*> GetFieldList(std::string_view names) const;
  // True when the fields were made from the field definitions at opening
  // (and are freed at closing) rather than defined in code.
  bool DefaultFields() const { return default_fields_; }

  // --- Navigation
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Answers the distance actually moved.
  int32_t MoveBy(int32_t distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  // 1-based number of the current record; 0 when empty, -1 while a new
  // record is being inserted. Setting it moves to that record (clamped to
  // the first and the last one).
  int32_t RecNo() const;
  void SetRecNo(int32_t number);
  int32_t RecordCount() const;
  bool IsEmpty() const;
  bool IsSequenced() const { return true; }
  bool IsUnidirectional() const { return false; }

  // --- Editing
  void Append();
  void Insert();
  // Begins a new record right after `record` wherever the cursor stands
  // (at the end when that record is gone by the time the insert begins);
  // a cancel returns to the cursor. A list whose records stand in groups
  // (a detail's lines among the other masters' lines) appends to its group
  // so, whatever the program's scroll handlers did with the cursor.
  void InsertAfter(const TBookmark& record);
  // On an empty dataset Edit starts an insert, as a control typing into an
  // empty list expects.
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Ends a pending edit: posts it when modified, else cancels it.
  void CheckBrowseMode() {
    // Browsing with no control that may hold a pending edit: nothing to
    // post, nobody to ask (a walk's every move passes here).
    if (state_ == dsBrowse && data_sources_.Empty())
      return;
    EndEditForBrowse();
  }
  // Asks the controls to write their pending values into the record.
  void UpdateRecord();
  // Sets every field of the working copy to null.
  void ClearFields();
  bool Modified() const { return modified_; }
  virtual bool CanModify() const { return Active() && !read_only_; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  // Shows the stored records again. A pending edit ends first as
  // CheckBrowseMode ends it: its changes are posted into their own record
  // (kept, not dropped), an unchanged one is cancelled.
  // Inside an operation under way it waits for the outermost one's end.
  void Refresh();

  // --- Operations under way (TDataSetOperationScope)
  bool OperationUnderWay() const { return operation_ != nullptr; }
  // Whether the program's code of an operation runs now, in the guarded
  // phase of the innermost operation or of one around it, or a data
  // controller's own edit is under way.
  bool RunningOperationCode() const;
  // Raises the German refusal when `call` may not run inside the guarded
  // phase of the innermost operation under way, or of the one a data
  // controller's own work was begun in (a sort a handler asked for, which
  // posts the edit the handler's operation works on), or inside the
  // program's code that a load under way runs; does nothing otherwise.
  // Finding nothing to refuse (no guarded phase, no program's code of a
  // load) costs one test and no call.
  void RefuseInsideOperation(TDataSetCall call) const {
    if (refusal_watch_->MayRefuse()) [[unlikely]]
      RefuseIfGuarded(call);
  }
  // Runs `work` once the outermost operation under way has ended (at once
  // when none is). Requests under one key wait once: a second one before
  // the end is the first. An operation that fails and leaves an edit open
  // drops them, so that nothing posts, gives up or reads that edit while
  // its error is on its way: `dropped`, where given, runs then instead (a
  // master's view waiting for its detail marks its own records out of
  // date).
  void RunWhenOperationsEnd(const void* key, std::function<void()> work, std::function<void()> dropped = nullptr);

  // --- Loads (TDataSetLoadScope)
  // A data controller's load walks the cursor over the records and reads
  // each (and its read of one record, the one it edits, reads that one):
  // the load is the controller's own work, and the program's code runs
  // inside it (the walk's BeforeScroll, AfterScroll and OnCalcFields, a
  // field's OnGetText that the load reads, OnFilterRecord). The dataset
  // counts how deep the program's code it runs is (TProgramCodeCall); a
  // load remembers the depth it began at. Its own moves are made there and
  // pass; a move, post, cancel, delete, insert, edit or filter change made
  // deeper, from the program's code inside it, would change the records or
  // the cursor under the load: it is refused ("Die Ansicht liest gerade
  // die Datensätze; ..."), and a Refresh waits for the load's end.
  bool LoadUnderWay() const { return load_depth_ != kNoLoad; }
  // A view's read of the records it shows (TDataSetViewReadScope) is a load
  // whose every call of the program's code is the load's, counted in the
  // watch apart from the depths: a layout takes one for each cell it
  // reads. A data controller keeps the watch for its views' reads.
  const TSharedRefusalWatch& RefusalWatch() const { return refusal_watch_; }

  // The moves so far that entered their record, and those whose record's
  // read raised (OnCalcFields, a lookup) and left the cursor where it was.
  // A walk whose move raised tells by them which step failed: a handler
  // after the move (AfterScroll), the read, or one before it (BeforeScroll,
  // a refusal of the move itself).
  struct TMoveCounts {
    uint32_t entered = 0;
    uint32_t unread = 0;
  };
  TMoveCounts MoveCounts() const { return move_counts_; }

  // --- Bookmarks
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }
  // The current record's bookmark; empty when there is none.
  TBookmark GetBookmark() const;
  // Raises "Record not found" for a record that is gone or filtered out,
  // and "Bookmark belongs to another dataset" / "Invalid bookmark" for a
  // bookmark this dataset never gave.
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark) const;
  // Negative, 0 or positive by the records' order; an empty bookmark comes
  // first.
  int32_t CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
  void FreeBookmark(TBookmark& bookmark) { bookmark.clear(); }

  // --- Searching
  // Moves to the first record whose fields match `key_values` (a single
  // value for one field, a variant array for several). Null matches null.
  bool Locate(std::string_view key_fields, const Variant& key_values, TLocateOptions options);
  // The bookmark of the first record Locate would move to, or an empty
  // one; the cursor does not move.
  TBookmark LocateBookmark(std::string_view key_fields, const Variant& key_values, TLocateOptions options);
  // The value of `result_fields` (an array for several) of the first
  // matching record, or null; the cursor does not move.
  Variant Lookup(std::string_view key_fields, const Variant& key_values, std::string_view result_fields);

  // --- Filtering
  // An expression over the fields: comparisons (= <> < > <= >=), LIKE,
  // BETWEEN, IN, IS [NOT] NULL, AND, OR, NOT, parentheses, field names
  // plain or in [brackets], quoted texts, numbers, NULL, TRUE and FALSE.
  // A text that does not parse raises EDatabaseError when the filter
  // would apply.
  const std::string& Filter() const { return filter_text_; }
  void SetFilter(const std::string& text);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  TFilterOptions FilterOptions() const { return filter_options_; }
  void SetFilterOptions(TFilterOptions options);
  const TFilterRecordEvent& OnFilterRecord() const { return on_filter_record_; }
  void SetOnFilterRecord(TFilterRecordEvent handler);

  // --- Controls
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controls_disabled_.Updating(); }

  // --- Calculated fields left out
  // Between these brackets (TCalcFieldsLeftOutScope), the dataset enters
  // and reads records with their calculated and lookup fields empty: no
  // lookup is made and OnCalcFields does not run. A load lists a record
  // whose calculations raise so, with what could be read, while the
  // program's handlers stay where the program put them.
  void BeginCalcFieldsLeftOut() { calc_fields_left_out_.Begin(); }
  void EndCalcFieldsLeftOut() { calc_fields_left_out_.End(); }
  bool CalcFieldsLeftOut() const { return calc_fields_left_out_.Updating(); }

  // --- BeforeScroll left out
  // Between these brackets (TBeforeScrollLeftOutScope) a move does not ask
  // the program's BeforeScroll: a load whose walk it refused twice walks on
  // to list every record, and the program's answer stands for the load.
  void BeginBeforeScrollLeftOut() { before_scroll_left_out_.Begin(); }
  void EndBeforeScrollLeftOut() { before_scroll_left_out_.End(); }
  // Whether the open dataset has calculated or lookup fields, whose reads
  // run the lookups and OnCalcFields.
  bool HasCalculatedFields() const { return has_calculated_fields_; }

  // --- Relations with other datasets
  // The master's data source for a detail dataset; none here.
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // The field of a master dataset that nests this one; none here.
  virtual TField* DataSetField() const { return nullptr; }

  // --- Events
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;

  // --- For fields, data sources and data links
  // The record fields read: the cursor's record, the working copy while
  // editing, or a record selected for display; null when there is none.
  const std::byte* ActiveBlock() const { return active_block_; }
  const TRecordLayout& Layout() const { return *layout_; }
  // The working copy a field may write into (raises when not editing or
  // when the field cannot be written now).
  std::byte* BeginFieldWrite(TField* field);
  // Runs `writes` with the working copy as it finds it kept: when they
  // raise, the copy is given back with the modified mark it had and the
  // controls hear of the record again. For a refusal that comes after the
  // write itself has ended: a control that wrote with its own notices held
  // and reads the record back once the write is done.
  void GiveBackWhenRefused(const std::function<void()>& writes);
  // Whether a write of `field` runs a program's code once the value is
  // stored (the calculated fields, the controls told of it), which may
  // refuse the value after the store: only then is the value before the
  // write kept in the scratch block.
  bool KeepsValueBeforeWrite(const TField& field) const {
    return (has_calculated_fields_ && field.FieldKind() == fkData) ||
           (!data_sources_.Empty() && !controls_disabled_.Updating());
  }
  // A field wrote into the working copy: marks the record modified,
  // calculates the record, tells the controls and runs OnChange. When one
  // of them raises, the write is given back: the field's value before it
  // (in the scratch block when `value_before_kept`), or the whole record as
  // the field's kept write (TKeptWrite) found it, with the modified mark it
  // had.
  void FieldWritten(TField* field, std::byte* block, bool value_before_kept);
  // A scratch copy used to restore a field's value when OnValidate, or a
  // step after the store, refuses it.
  std::byte* ScratchBlock() { return scratch_.Data(); }

  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  // Sends an event to every data source (unless controls are disabled).
  // Inline: a dataset no control is told of (a walk, a fill) pays no call
  // for the notices of its every move and write.
  void DataEvent(TDataEvent event, TDataEventInfo info) {
    if (data_sources_.Empty() && !controls_disabled_.Updating())
      return;
    TellDataSources(event, info);
  }
  // Records a data link window counts: the cursor's record in the display
  // order (which holds the record being inserted at its place), and the
  // number of records in it.
  int32_t DisplayCount() const;
  int32_t DisplayCursor() const;
  // The display position of the record fields read now.
  int32_t ActiveDisplayPosition() const { return active_display_; }
  // Lets fields read the record at a display position without moving the
  // cursor (a data link's ActiveRecord); out-of-range positions are ignored.
  void SelectDisplayRecord(int32_t display_position);

  // How many times the dataset has closed. A close frees the record layout,
  // the working copy, the records and the fields the dataset made itself:
  // a block, the layout or such a field taken before a program's handler
  // ran (a field's OnValidate, OnCalcFields, a control told of a change) is
  // good after it only while the count is unchanged.
  uint64_t Closings() const { return closings_; }
  bool ClosedSince(uint64_t closings) const { return closings_ != closings; }
  // Raises the closed dataset's error when a handler closed the dataset
  // since `closings` was read: the caller's work has nothing left to work
  // on (it is no longer there to store a value or a record into).
  void ThrowIfClosedSince(uint64_t closings) const {
    if (closings_ != closings) [[unlikely]]
      ThrowClosed();
  }

  // Field list maintenance, for TField: the list may change only while the
  // dataset is closed (EDatabaseError otherwise).
  void CheckFieldListChange() const;
  void FieldAdded(TField* field);
  void FieldRemoved(TField* field);
  // The dataset's serial number, part of every bookmark it gives.
  uint64_t Serial() const { return serial_; }

 protected:
  // The descendant prepares its record store (Store() answers it while the
  // dataset is open) and drops it.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual TRecordStore& Store() const = 0;
  // A new record's initial values (auto-increment keys, say).
  virtual void InternalInitRecord(std::byte* /*block*/) {}
  // Called for every record before it is stored by Post.
  virtual void InternalBeforeStore(std::byte* /*block*/, bool /*inserting*/) {}

  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoOnNewRecord();
  virtual void DoOnCalcFields();

  void CheckActive() const {
    if (!Active()) [[unlikely]]
      ThrowClosed();
  }
  void CheckInactive() const;
  // Raises the closed dataset's error.
  [[noreturn, gnu::cold]] void ThrowClosed() const;
  void CheckCanModify() const;
  // Every record is gone (EmptyDataSet): the cursor is reset and the links
  // are told.
  void AfterStoreEmptied();

 private:
  friend class TTemporaryRecord;
  friend class TKeptWrite;
  friend class TDataSetOperationScope;
  friend class TProgramCodeCall;
  friend class TDataSetLoadScope;
  friend class TDataSetViewReadScope;

  static constexpr uint32_t kNoLoad = UINT32_MAX;

  void OpenCursor();
  void CloseCursor();
  // True when `component` is this dataset's owner or further up its chain.
  bool IsOwnedBy(const TComponent& component) const;
  void CreateDefaultFields();
  void DestroyDefaultFields();
  void BindFields();
  void UnbindFields();
  void SetState(TDataSetState state);
  // Ends an edit, an insert or a key's entry: the browse state, and the
  // controls told of the record now current, also when the state's notice
  // raised.
  void ReturnToBrowse();
  // Puts the cursor on a position (-1: no record) and reads its record.
  void MoveCursor(int32_t position);
  // Puts the cursor back on the record it stood on before a move that
  // failed, without reading it again; not where a handler closed the
  // dataset since `closings`, which left no record to go back to.
  void ReturnCursor(int32_t position, uint64_t closings);
  void ReadActiveRecord();
  // Reads the record the cursor stands on after the records changed under
  // it, and tells the controls of the change even when that read raises
  // (a program's OnCalcFields): they must not go on showing records the
  // store no longer holds.
  void ReadActiveRecordTellingControls();
  // Reads the active record and tells the controls `event` even when the
  // read raises (OnCalcFields), so that they never miss the change.
  void ReadActiveRecordTelling(TDataEvent event);
  // CheckBrowseMode's work: the controls asked to write what they hold,
  // then the edit posted (or given up when nothing changed).
  void EndEditForBrowse();
  void TellDataSources(TDataEvent event, TDataEventInfo info);
  // Runs the lookups and OnCalcFields for the record of `block`, its
  // calculated values emptied first; only empties them while calculated
  // fields are left out.
  void CalculateFields(std::byte* block);
  // What a write that a step after the store may refuse needs to be given
  // back; see FieldWritten.
  struct TRefusableWrite {
    int32_t slot;
    bool modified_before;
    uint64_t working_copy;
    TAliveToken dataset_alive;
  };
  // Marks the record modified, calculates it, tells the controls and runs
  // the field's OnChange.
  void TellFieldWritten(TField* field, std::byte* block);
  // Puts the written field's value kept in the scratch block back and
  // calculates the record again.
  void GiveBackRefusedWrite(const TRefusableWrite& write);
  // Kept writes (TKeptWrite) begin and end; while one is under way, every
  // change of the working copy is logged first.
  void BeginKeptWrite(TKeptWrite& write);
  void EndKeptWrite(TKeptWrite& write);
  bool KeepingWrites() const { return kept_write_ != nullptr; }
  // Logs the working copy's calculated values before they are calculated
  // again.
  void KeepCalculatedValues();
  // Gives the working copy back as the kept write found it (the calculated
  // values with it), with the modified mark it had, and tells the controls;
  // only to the working copy the write went into.
  void GiveBackKeptWrite(const TKeptWrite& write);
  // A new working copy begins or ends: what was logged of the one before
  // can be given back to no write.
  void WorkingCopyChanged();
  // Where a new record goes: before the current one, after a record named
  // by its bookmark, or after the last.
  enum class TInsertPlace { kBeforeCurrent, kAfterRecord, kAtEnd };
  void BeginInsertAppend(TInsertPlace place, const TBookmark& record = {});
  // The guarded phase of an insert and the notice of the new record.
  void BeginInsertRecord(TInsertPlace place, const TBookmark& record, uint64_t closings,
                         TDataSetOperationScope& inserting);
  // The store's position the new record takes, read once the program's
  // Before events have run.
  int32_t InsertPosition(TInsertPlace place, const TBookmark& record) const;
  // Post's work up to AfterPost; whether AfterPost is due.
  [[gnu::always_inline]] inline bool PostRecord();
  // Cancel's work, also for a Close inside an operation under way.
  void CancelEdit();
  void RefuseIfGuarded(TDataSetCall call) const;
  [[noreturn, gnu::cold]] void RefuseCall(const TDataSetOperationScope& guarded, TDataSetCall call) const;
  // Runs the program's `handler` of a dataset event, counted as the
  // program's code (TProgramCodeCall).
  void RunHandler(const TDataSetNotifyEvent& handler);
  // A load begins at the depth of the program's code now: answers the
  // depth to go back to at its end. A load the program's code begins
  // inside another (a handler's change that reloads a second view of the
  // dataset) is that view's own work: its walk moves at its depth, and
  // puts the cursor back where it found it.
  // The views' reads under way are set aside meanwhile: the load's own
  // moves pass, as they would without them.
  struct TOuterLoad {
    uint32_t depth;
    uint16_t view_reads_at_load;
  };
  TOuterLoad BeginLoad() { return BeginLoadAt(program_code_depth_); }
  // kNoLoad: the calls are ordinary ones until EndLoad.
  TOuterLoad BeginLoadAt(uint32_t depth) {
    const TOuterLoad outer{std::exchange(load_depth_, depth),
                           std::exchange(view_reads_at_load_, refusal_watch_->view_reads)};
    NoteLoadCode();
    return outer;
  }
  void EndLoad(TOuterLoad outer) {
    load_depth_ = outer.depth;
    view_reads_at_load_ = outer.view_reads_at_load;
    NoteLoadCode();
  }
  // Keeps the watch's load_code as the depths now say.
  void NoteLoadCode() { refusal_watch_->load_code = program_code_depth_ > load_depth_; }
  // The outermost operation ended: what waited for it runs.
  [[gnu::cold]] void RunWaitingWork();
  // Moves the cursor with the scroll events and sets Bof and Eof once it
  // stands on the record; a move whose record cannot be read leaves the
  // cursor and both flags where they were.
  void ScrollTo(int32_t position, bool bof, bool eof);
  void CheckRequiredFields() const;
  void StorePendingRecord();
  // The open store, without a virtual call on the hot paths.
  TRecordStore& Records() const { return *records_; }
  // Filter support.
  bool FilterActive() const;
  bool RecordPassesFilter(std::byte* block);
  // Filters the store by the changed setting and shows its first record.
  // A failure before the store is filtered anew leaves the store as it was
  // and runs `restore_setting`; once filtered, the change holds.
  void ApplyFilterChange(const std::function<void()>& restore_setting);
  void FilterRecords();
  void ShowFirstFilteredRecord();
  void CompileFilter();
  // Locate support.
  int32_t FindRecord(const std::vector<TField*>& fields, const Variant& values, TLocateOptions options);
  int32_t PositionOfBookmark(const TBookmark& bookmark) const;
  TBookmark BookmarkAt(int32_t position) const;

  TFields fields_;
  TFields agg_fields_;
  TFieldDefs field_defs_;
  std::unique_ptr<TRecordLayout> layout_;
  TRecordBuffer edit_buffer_;
  TRecordBuffer scratch_;
  // The innermost kept write, and the values its writes and those of the
  // writes around it changed.
  TKeptWrite* kept_write_ = nullptr;
  TRecordUndoLog undo_log_;
  // Counts the working copies: a write is given back only into its own.
  uint64_t working_copy_ = 0;
  TObserverList<TDataSource> data_sources_;
  TRecordStore* records_ = nullptr;
  // The innermost operation under way, and the work waiting for the end of
  // the outermost one, by key; the keys whose work runs now.
  TDataSetOperationScope* operation_ = nullptr;
  struct TWaitingWork {
    const void* key;
    std::function<void()> run;
    std::function<void()> dropped;
  };
  std::vector<TWaitingWork> waiting_work_;
  // Whether waiting_work_ holds any: the one test an operation's end makes.
  bool work_waiting_ = false;
  std::vector<const void*> running_work_keys_;
  // The innermost call of the program's code under way and how many are,
  // and the depth the load under way began at (kNoLoad: none).
  TProgramCodeCall* program_code_ = nullptr;
  uint32_t program_code_depth_ = 0;
  uint32_t load_depth_ = kNoLoad;
  // The views' reads counted in the watch when the innermost load began:
  // those are set aside while it runs.
  uint16_t view_reads_at_load_ = 0;
  // What RefuseInsideOperation looks at in one test (see TRefusalWatch).
  // Kept by the operations, the calls of the program's code, the loads and
  // the views' reads as they begin and end.
  TSharedRefusalWatch refusal_watch_;
  TMoveCounts move_counts_;

  TDataSetState state_ = dsInactive;
  uint64_t closings_ = 0;
  // Cursor: position in the store's sequence, -1 when there is no record.
  int32_t position_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  const std::byte* active_block_ = nullptr;
  int32_t active_display_ = -1;
  // While inserting: where the new record shows, and where the cursor was.
  int32_t insert_position_ = -1;
  int32_t position_before_insert_ = -1;
  bool modified_ = false;
  bool read_only_ = false;
  bool default_fields_ = false;
  bool has_calculated_fields_ = false;

  TUpdateBatch calc_fields_left_out_{TUpdateBatch::kUpdateAlways};
  TUpdateBatch before_scroll_left_out_{TUpdateBatch::kUpdateAlways};
  // DisableControls brackets; closing the last sends what was held back.
  TUpdateBatch controls_disabled_{TUpdateBatch::kUpdateAlways};
  TDataSetState disable_state_ = dsInactive;
  TDataEvent enable_event_ = deDataSetChange;

  std::string filter_text_;
  bool filtered_ = false;
  TFilterOptions filter_options_;
  TFilterRecordEvent on_filter_record_;
  std::unique_ptr<TFilterExpression> filter_expression_;

  uint64_t serial_;
};

// One call of the program's code by the dataset or its fields (an event
// handler), counted for the loads (see LoadUnderWay). Null once the
// dataset is gone: a handler may free it.
class TProgramCodeCall {
 public:
  // No dataset (a field of none): nothing to count.
  explicit TProgramCodeCall(TDataSet* dataset) : dataset_(dataset) {
    if (dataset == nullptr)
      return;
    outer_ = dataset->program_code_;
    dataset->program_code_ = this;
    ++dataset->program_code_depth_;
    dataset->NoteLoadCode();
  }
  ~TProgramCodeCall() {
    if (dataset_ == nullptr)
      return;
    dataset_->program_code_ = outer_;
    --dataset_->program_code_depth_;
    dataset_->NoteLoadCode();
  }
  TProgramCodeCall(const TProgramCodeCall&) = delete;
  TProgramCodeCall& operator=(const TProgramCodeCall&) = delete;

  // The dataset whose code runs; null once it is gone.
  TDataSet* DataSet() const { return dataset_; }

 private:
  friend class TDataSet;

  TDataSet* dataset_;
  TProgramCodeCall* outer_ = nullptr;
};

inline TDataSetOperationScope::TDataSetOperationScope(TDataSet& dataset, TDataSetOperation operation)
    : dataset_(&dataset),
      outer_(dataset.operation_),
      operation_(operation),
      guarded_(!IsControllerOperation(operation)),
      outer_guarded_phase_(dataset.refusal_watch_->guarded_phase) {
  dataset.operation_ = this;
  if (guarded_)
    dataset.refusal_watch_->guarded_phase = true;
}

inline TDataSetOperationScope::~TDataSetOperationScope() noexcept(false) {
  if (dataset_ == nullptr)
    return;
  dataset_->operation_ = outer_;
  dataset_->refusal_watch_->guarded_phase = outer_guarded_phase_;
  if (dataset_->work_waiting_ && outer_ == nullptr) [[unlikely]]
    dataset_->RunWaitingWork();
}

// Only the innermost operation ends its guarded phase: the ones inside it
// have ended by then. The dataset's own code ends it, on a dataset that
// lives (it goes on working on it).
inline void TDataSetOperationScope::EndGuardedPhase() {
  guarded_ = false;
  dataset_->refusal_watch_->guarded_phase = false;
}
