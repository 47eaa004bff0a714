#pragma once
// The provider of a dataset-bound controller. It owns the data link that
// follows the dataset and turns the dataset's notifications into
// controller changes (open and close, reload, scroll, edit state), and the
// controller's requests into dataset operations (moves, edit, insert,
// append, post, cancel, delete). Every provider of the process is listed,
// so that a provider that walks its dataset keeps the others of the same
// dataset from reloading meanwhile: they wait and get one data-set-changed
// notification when the walk ends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/controller/data_provider.h"
#include "data/storage/data_storage.h"
#include "platform/db/before_scroll_left_out_scope.h"
#include "platform/db/calc_fields_left_out_scope.h"
#include "platform/db/data_set.h"
#include "platform/db/data_set_load_scope.h"
#include "platform/db/db_types.h"

class TDataSet;
class TField;
class TlxDBDataController;
class TlxDBDataField;
class TlxDBDataLink;

// The dataset fields a provider filled itself while it created a record.
class TlxDBDataAssignedFields {
 public:
  void Add(TField* field);
  void AddFields(const std::vector<TField*>& fields);
  // The fields of `dataset` named in `names` ("A;B"); unknown names are
  // skipped.
  void AddFieldsByName(const TDataSet* dataset, std::string_view names);
  void Clear() { fields_.clear(); }
  bool IsEmpty() const { return fields_.empty(); }
  bool Contains(const TField* field) const;

 private:
  std::vector<TField*> fields_;
};

// Reads a record's values from the dataset's current record: each value
// definition from the dataset field its data field is bound to.
class TlxValueDefDBReader : public TlxValueDefReader {
 public:
  static constexpr TClass kClass{"TlxValueDefDBReader", &TlxValueDefReader::kClass,
                                 &ConstructInstance<TlxValueDefDBReader>};
  const TClass* ClassType() const override { return &kClass; }

  std::string DisplayTextFor(const TlxValueDef& def) override;
  Variant ValueFor(const TlxValueDef& def) override;
  bool SkipsDef(const TlxValueDef& def) override;

 private:
  struct TLinkedField {
    const TObject* Link;
    const TlxDBDataField* Field;
    bool Skipped;
  };
  const TLinkedField& LinkedFieldOf(const TlxValueDef& def);
  const TlxDBDataField* DataFieldOf(const TlxValueDef& def);
  TField* BoundField(const TlxValueDef& def);

  std::vector<TLinkedField> linked_fields_;
  // The read is the controller's own work on the dataset of its first
  // bound field: the program's code it runs (a field's OnGetText) may not
  // move the cursor, post, cancel or delete the record being read.
  std::optional<TDataSetLoadScope> reading_;
  // A load asks whether it skips a def, then for its value and display
  // text: the dataset field found for the first question answers the
  // other two.
  const TlxValueDef* asked_def_ = nullptr;
  TField* asked_field_ = nullptr;
};

class TlxDBDataProvider : public TlxCustomDataProvider {
 public:
  static constexpr TClass kClass{"TlxDBDataProvider", &TlxCustomDataProvider::kClass,
                                 &ConstructInstance<TlxDBDataProvider>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxDBDataProvider(TlxCustomDataController* controller);
  ~TlxDBDataProvider() override;

  TlxDBDataController& DBController() const;
  TlxDBDataLink& DataLink() const { return *link_; }
  TDataSet* DataSet() const;
  TlxDBDataAssignedFields& AssignedFields() { return assigned_fields_; }

  // Overrides of the base provider.
  bool IsCustomDataSourceSupported() const override { return false; }
  const TClass* GetValueDefReaderClass() const override { return &TlxValueDefDBReader::kClass; }
  bool IsGridMode() const override;
  bool IsActive() const override;
  bool IsOtherInsertingOnSource() const override;
  bool MirroredInsertEnded() const override {
    if (!in_insert_sync_)
      return false;
    const TDataSet* dataset = DataSet();
    return dataset == nullptr || dataset->State() != dsInsert;
  }
  bool IsSyncMode() const override;
  bool IsDataAvailable() const override;
  bool HasSourceFields() const override;
  bool IsBOF() const override;
  bool IsEOF() const override;
  int32_t RecordCountToLoad() const override;
  bool IsEditing() const override;
  bool IsInserting() const override;
  bool IsModified() const override;
  void RecordLoaded(int32_t record_index) override;
  void First() override;
  void Prev() override;
  void Next() override;
  void Last() override;
  void MoveBy(int32_t distance) override;
  void SavePos() override;
  void RestorePos() override;
  void BeginLoadReads(TlxReadErrors& errors) override;
  void EndLoadReads() override;
  void NextRaisedInLoad() override;
  bool CanDelete() const override;
  bool CanModify() const override;
  bool CanInitEditing(int32_t record_index) override;
  void Append() override;
  void Insert() override;
  void Edit() override;
  void Post(bool force) override;
  void Cancel() override;
  void PostEditingData() override;
  void GetEditingValue(int32_t record_index, TlxCustomDataField& field, TlxEditingValueKind kind,
                       Variant& value) override;
  bool SetEditingValue(int32_t record_index, TlxCustomDataField& field, const Variant& value,
                       TlxEditingValueKind kind) override;
  void AssignItemValue(int32_t record_index, TlxCustomDataField& field, const Variant& value) override;
  void InitInsertingRecord(int32_t record_index, const std::vector<Variant>& grouping_values) override;
  void DeleteFocused() override;
  void DeleteRecords(const std::vector<int32_t>& records) override;
  void DeleteSelection() override;
  void LoadGridModeBuffer() override;
  Variant GetExternalValue(int32_t record_index, TlxCustomDataField& field) override;
  std::string GetExternalDisplayText(int32_t record_index, TlxCustomDataField& field) override;
  void EndDeleting() override;
  void BeginLocate() override;
  void LockNotify() override;
  void UnlockNotify() override;
  int32_t GetSourceRecordIndex() const override;
  void ActiveChanged(bool active) override;
  void DataScrolled(int32_t distance) override;
  void LayoutChanged(int32_t flags) override;
  bool GetDetailHasChildren(int32_t record_index, int32_t relation_index) override;

  // The dataset takes no edit from this controller (closed, read-only or
  // out of sync): an edit stays in the storage, as the base provider keeps
  // it, and is posted at once. dcoImmediatePost alone does not make it
  // so: the dataset still edits and posts each value.
  bool PostsEveryValueAtOnce() const;

  // New virtual operations.
  virtual bool IsDataSetModified() const;
  virtual bool IsBookmarkValid(const std::string& bookmark) const;
  virtual int32_t CompareBookmarks(const std::string& a, const std::string& b) const;
  virtual void CancelDataSet();
  virtual void RecordChanged(TField* field);
  // Reads the edited record again from the dataset, when it is this
  // provider's record.
  void ReadBackEditedRecord();

  // The editing value by kind: 0 the value, 1 the edit text, 2 a lookup
  // field's key values.
  Variant EditingValueOfKind(int32_t record_index, TlxCustomDataField& field, TlxEditingValueKind kind);

  // What the data link hands over.
  void HandleActiveChanged();
  void HandleDataSetChanged();
  void HandleEditingChanged();
  void HandleFocusControl(TField*& field);
  void HandleLayoutChanged();
  void HandleUpdateData();
  // Whether the layout-changed notification goes to the data-set-changed
  // handling instead.
  bool LayoutChangeMeansDataChange() const;

  // The dataset is busy for this provider: some provider of it walks,
  // notifies its waiting providers or locates.
  bool IsDataSetBusy() const;
  bool PostLocateMark() const { return post_locate_mark_; }
  void ClearPostLocateMark() { post_locate_mark_ = false; }
  int32_t CurrentRecordIndex() const { return current_record_index_; }
  // The controller's own move of the cursor to the record it focuses (its
  // locate or MoveBy), inside which the program's AfterScroll runs. A
  // change of the records heard inside it is the program's: while the
  // controller locates by keys it is taken for a scroll then, and followed
  // once the locate has ended (FollowChangeSeenWhileLocating).
  bool& OwnMoveFlag() { return in_own_move_; }
  bool RecordsChangedInOwnMove() const { return records_changed_in_own_move_; }
  void ForgetRecordsChangedInOwnMove() { records_changed_in_own_move_ = false; }
  // Reads the records again when a change of them was taken for a scroll
  // while this provider located; nothing while it still locates.
  void FollowChangeSeenWhileLocating();
  bool ChangeSeenWhileLocating() const { return change_seen_while_locating_; }
  void SetCurrentRecordIndex(int32_t record) { current_record_index_ = record; }
  bool InInsert() const { return in_insert_; }
  // Within First: a dataset field freed now was freed by a reopening.
  bool InFirst() const { return in_first_; }
  bool InCanInitEditing() const { return in_can_init_editing_; }
  // Whether the program's code ran by the last edit this provider began
  // left that edit's record (moved the cursor on, ended the edit, took the
  // record away); asking forgets it, so the value typed for the record is
  // refused once.
  bool TakeBegunEditLeft() { return std::exchange(begun_edit_left_, false); }
  // Details that share a dataset: whether the cursor serves this one.
  bool DataSetIsCurrent() const { return dataset_is_current_; }
  void SetDataSetIsCurrent(bool value) { dataset_is_current_ = value; }
  // Sends the waiting providers a data-set-changed notification each, last
  // first.
  void NotifyWaitingProviders();
  // The smart refresh of the edited record after a post.
  void SmartRefreshEditedRecord();
  void ResetSmartRefreshState();
  // With smart refresh a record inserted through the new-item row gets a
  // real storage record when the dataset leaves its insert state; the
  // smart refresh then re-reads that one instead of the storage.
  void KeepPostedNewItem();
  bool IsSmartRefresh() const;
  int32_t UpdatingRecordIndex() const { return updating_record_; }
  void ForgetRecord(int32_t record_index);

  // The process-wide list of providers.
  static const std::vector<TlxDBDataProvider*>& Providers();

 private:
  void InsertOrAppend(bool append);
  // What the program's code left of an edit begun: the edit open on its
  // record (or nothing to judge: the dataset closed, the controller freed),
  // the record browsed with the edit ended, or the cursor on another.
  enum class TBegunEdit { kOpen, kEndedOnItsRecord, kLeft };
  // Runs `begin`, which begins the dataset's edit of the cursor's record,
  // and notes whether that edit is still open there afterwards.
  TBegunEdit BeginEditOfCursorRecord(const std::function<void()>& begin);
  // The dataset posts, or, unless forced, takes its browse mode.
  void PostDataSet(bool force);
  // Whether the dataset inserts a record that this provider did not start
  // and the controller shows it as its own inserted record.
  bool MirrorsDataSetInsert() const;
  // The controller's own insert under way, whose mirror goes where the
  // controller asked, not where the dataset's cursor is.
  enum class TOwnInsert { kNone, kInsert, kAppend };
  bool MirrorAppends(TOwnInsert own) const;
  void SynchronizeInsert();
  // The program's code the mirroring ran began another insert in place of
  // the one mirrored: the new row goes where the dataset holds its record.
  void FollowProgramInsert();
  // Notes the mirror record of an insert the dataset gives up unposted
  // while it is being mirrored.
  void NoteInsertGivenUpInSync();
  // The focus goes to the record the dataset's cursor stands on before the
  // dataset's edit of it is mirrored.
  void FocusCursorRecordForEdit();
  void RefreshGridModeWindow();
  // A move of a load's walk (`move` moves the dataset's cursor). A record
  // whose calculated fields raise is entered with the dataset's OnCalcFields
  // left out, its calculated values empty; the error is kept. Once the
  // handler has raised as often in a row as a load asks it, it is left out
  // for the rest of the load.
  template <class Move>
  void MoveReadingPast(TDataSet& dataset, Move move);
  // A move of the walk by `move` raised, its error kept; `before` counted
  // the dataset's moves before it. Whatever the move entered stays; a
  // record whose read raised is entered again without the handler; a move
  // refused before it entered is made again, and refused twice is made
  // without the program's BeforeScroll for the rest of the load.
  template <class Move>
  void GoOnAfterRaise(TDataSet& dataset, const TlxReadErrors& errors, TDataSet::TMoveCounts before, Move move);
  // Enters the record whose handler raised on the way in by `move` again
  // with the handler left out.
  template <class Move>
  void EnterWithoutHandler(TDataSet& dataset, const TlxReadErrors& errors, Move move);
  void NextAfterRaises(TDataSet& dataset);
  void NextWithHandlerGivenUp(TDataSet& dataset);
  void LeaveOutCalcHandler(TDataSet& dataset);
  void ReturnToSavedPosition(TDataSet& dataset);
  void PutBackCalcHandler();
  // Whether the load under way entered the record of `block` without the
  // dataset's OnCalcFields.
  bool ReadWithoutHandlerInLoad(const std::byte* block) const;
  void FindUnreadableWindowRecords(TlxReadErrors& errors);
  template <class Read>
  void ReadWithoutCalcHandler(TDataSet& dataset, Read read);
  // Makes the window's record `record` the dataset's active one.
  void SelectWindowRecord(int32_t record);
  void SelectWindowRecordMarkingUnreadable(int32_t record);
  // Whether a window slot other than the focused one holds detail objects.
  bool OtherRecordHasDetails() const;
  // Reads a field of the window's record; the cursor does not move.
  template <class Read>
  auto ReadWindowRecord(int32_t record_index, TlxCustomDataField& field, Read read, decltype(read(nullptr)) none);
  void RememberUpdatingRecord(bool inserting);
  void DeleteByKeys(const std::vector<int32_t>& records);
  void DeleteByPosition(const std::vector<int32_t>& records);
  bool SameDataSet(const TlxDBDataProvider& other) const;
  void SetPostLocateMarks();
  // The dataset's position expressed as a storage record, without keys.
  void ResyncCurrentRecordFromCursor();
  // A detail outside grid mode: it loads only its master's records.
  bool IsDetailLoad() const;
  // Joins the waiting list of another provider of the dataset that walks
  // or locates it; answers whether it did.
  bool WaitForBusyProvider();
  // A detail in SQL mode leaves a change alone that is not its own.
  bool IgnoresDataSetChange() const;

  TlxDBDataAssignedFields assigned_fields_;
  std::unique_ptr<TlxDBDataLink> link_;
  bool in_can_init_editing_ = false;
  bool begun_edit_left_ = false;
  bool in_set_data_source_ = false;
  bool in_first_ = false;
  bool in_insert_ = false;
  TOwnInsert own_insert_ = TOwnInsert::kNone;
  bool in_insert_sync_ = false;
  // A data-set change into another insert met while mirroring one.
  bool program_insert_in_sync_ = false;
  // The follow of such an insert is placing its record: the dataset's
  // notices meanwhile are judged once it is placed.
  bool following_insert_ = false;
  // The dataset's records when the insert mirrored began, and the mirror
  // record of that insert once the dataset gave it up unposted while the
  // mirroring ran: it stays in the storage until the next load (which a
  // recalculation under way makes wait).
  int32_t records_when_mirrored_ = 0;
  int32_t given_up_insert_record_ = kLxNoEditedRecord;
  bool in_notify_ = false;
  bool in_update_grid_mode_ = false;
  // The editor's value pulled in by a post was read back inside its write
  // (SetEditingValue): the post's own read after the pull is not needed.
  bool pulled_value_read_back_ = false;
  bool dataset_is_current_ = false;
  std::vector<TlxDBDataProvider*> waiting_providers_;
  bool post_locate_mark_ = false;
  bool in_own_move_ = false;
  bool records_changed_in_own_move_ = false;
  bool change_seen_while_locating_ = false;
  int32_t current_record_index_ = -1;
  // The dataset's calculated and lookup fields, left out for the rest of
  // a load.
  std::optional<TCalcFieldsLeftOutScope> calc_fields_left_out_;
  // The program's BeforeScroll, left out for the rest of a load that it
  // refused twice.
  std::optional<TBeforeScrollLeftOutScope> before_scroll_left_out_;
  // The records the load under way entered without it.
  std::vector<const std::byte*> unreadable_blocks_;
  // The dataset's moves before the walk's last Next, while no handler
  // raised.
  TDataSet::TMoveCounts walk_left_;
  // The load under way on the dataset, from BeginLoadReads to
  // EndLoadReads: the program's code run inside it may not move the
  // cursor under the walk.
  std::optional<TDataSetLoadScope> load_;
  // Grid mode: the window's records whose calculated fields raised, by
  // their slot and the dataset's block of the record found there.
  struct TUnreadableWindowRecord {
    int32_t Index = -1;
    const std::byte* Block = nullptr;
    bool operator==(const TUnreadableWindowRecord&) const = default;
  };
  // Whether every unreadable record of the window is among `known`.
  bool AllKnownUnreadable(const std::vector<TUnreadableWindowRecord>& known) const;
  std::vector<TUnreadableWindowRecord> unreadable_window_records_;
  // Grid mode: an edit ended; the window's reload that follows tells no
  // error of a record that the window's reads met (and told) already.
  bool window_reload_after_edit_ = false;
  struct TSavedPosition {
    std::string Bookmark;
    // The record's block when saved in browse state, else null.
    const std::byte* Block = nullptr;
    int32_t ActiveRecord = 0;
    bool Bof = false;
    bool Eof = false;
  } saved_;
  int32_t updating_prev_focused_record_ = -1;
  int32_t updating_record_ = kLxNoEditedRecord;
  bool updating_record_is_inserting_ = false;
  int32_t updating_new_record_ = -1;
};
