#pragma once
// The data controller: the object through which every data-aware view
// reaches its data. It owns the record storage, one data field per view
// item, the provider (editing and outside sources), the row engine
// (filtered, sorted, grouped rows with focus and selection), the filter and
// the grouping facade. Every change funnels into change bits that become
// notifications, in a fixed order, when the outermost update bracket closes.

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/controller/controller_info.h"
#include "data/controller/data_controller_marks.h"
#include "data/controller/data_controller_types.h"
#include "data/controller/data_fields.h"
#include "data/controller/data_provider.h"
#include "data/storage/data_storage.h"
#include "data/controller/update_control_info.h"
#include "data/controller/view_data_model.h"
#include "platform/db/data_set_load_scope.h"
#include "platform/rtl/component.h"
#include "platform/rtl/invariant.h"
#include "platform/rtl/observer_list.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/update_batch.h"

class TlxCustomDataController;
class TlxDataControllerGroups;
class TlxDataFilterCriteria;
class TlxDataFilterList;
class TlxDataSummary;
class TlxCustomDataRelation;
class TlxCustomDataRelationList;
class TlxDetailObject;
class TlxSaveObject;
class TlxDataControllerSearch;
class TlxDataControllerNotifier;

using TlxDataControllerNotifyEvent = std::function<void(TlxCustomDataController* ADataController)>;
using TlxDataDetailExpandedEvent = std::function<void(TlxCustomDataController* ADataController, int32_t ARecordIndex)>;
using TlxDataDetailExpandingEvent =
    std::function<void(TlxCustomDataController* ADataController, int32_t ARecordIndex, bool& AAllow)>;
using TlxDataFilterRecordEvent =
    std::function<void(TlxCustomDataController* ADataController, int32_t ARecordIndex, bool& Accept)>;
using TlxDataControllerCompareEvent =
    std::function<void(TlxCustomDataController* ADataController, int32_t ARecordIndex1, int32_t ARecordIndex2,
                       int32_t AItemIndex, const Variant& V1, const Variant& V2, int32_t& Compare)>;
using TlxDataRecordChangedEvent =
    std::function<void(TlxCustomDataController* ADataController, int32_t ARecordIndex, int32_t AItemIndex)>;
using TlxUpdateControlEvent = std::function<void(TlxUpdateControlInfo& info)>;

// The controller's change bits.
enum TlxDataControllerChange : uint16_t {
  dccItemsChanged = 1,
  dccDataChanged = 2,
  dccFocus = 4,
  dccSelection = 8,
  dccDetailLayout = 16,
  dccSummaryLayout = 32,
  dccSearch = 64,
  dccSorting = 128,
  dccGrouping = 256,
  dccDetailData = 512,
  dccBookmark = 1024,
  dccUpdateRecord = 2048,
};

// What the controller's owner holds back while the controller handles a
// notice of its data source (a dataset's event): the owner's handlers would
// read the controller's work half done. End lets them run; the hold may
// outlive the controller, which a handler may free.
class TlxSourceNoticeHold {
 public:
  virtual ~TlxSourceNoticeHold() = default;
  virtual void End() = 0;
};

// The kinds of the controller's update brackets (BeginUpdate, and
// BeginUpdateWithOwner that also holds the owner's).
enum class TlxUpdateBracketKind : uint8_t { kController, kWithOwner };

// What a controller holds while a view reads its rows (see
// TlxCustomDataController::HoldForViewRead): the read of its dataset's
// records, or nothing. Taken for every cell a layout reads, it is a count
// in the watch the controller keeps, not an object of its own.
using TlxViewReadHold = TDataSetViewReadScope;

// Views reach it through IlxViewDataModel for rows, values, sort and edit.
class TlxCustomDataController : public TPersistent, public IlxViewDataModel {
  friend class TlxControllerWorkScope;
  friend class TlxViewReadingScope;

 public:
  using TOwnerType = TComponent;
  static constexpr TClass kClass{"TlxCustomDataController", &TPersistent::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxCustomDataController(TComponent* owner);
  ~TlxCustomDataController() override;

  TPersistent* GetOwner() const override { return owner_; }
  // Options, filter and event handlers from another controller.
  virtual void CopyFrom(const TPersistent* source);
  void Assign(const TPersistent* source) override { CopyFrom(source); }

  // Items and fields.
  virtual TlxCustomDataField* CreateInternalField();
  virtual TlxCustomDataField* CreateField();
  // Appends a record through a reader, with the smart-load flag set: in
  // provider mode the custom data source's reader, else one of the
  // provider's reader class; outside provider mode dckAdded follows.
  virtual int32_t AddRecordThroughReader();
  virtual TObject* GetItem(int32_t index) const = 0;
  virtual int32_t GetItemCount() const { return fields_->ItemCount(); }
  virtual int32_t GetItemID(TObject* item) const;
  virtual std::string GetItemName(TObject* item) const;
  virtual TObject* FindItemByID(int32_t id) const;
  virtual TObject* FindItemByName(const std::string& name) const;
  // The item of this controller with the ID of another controller's item
  // (a detail clone's column for its template's); none for an item that
  // has no ID.
  virtual TObject* FindCorrespondingItem(TObject* item) const;
  virtual TlxCustomDataField* AddItem(TObject* item);
  virtual void RemoveItem(TObject* item);
  virtual void UpdateItemIndexes();
  void CheckItemRange(int32_t item_index) const;
  TlxCustomDataField* ItemField(int32_t item_index) const;
  int32_t ItemIndexOfField(const TlxCustomDataField* field) const;
  virtual void SetItemValueTypeClass(int32_t item_index, TlxValueTypeClass value_type);
  TlxValueTypeClass GetItemValueTypeClass(int32_t item_index) const;
  virtual void SetItemTextStored(int32_t item_index, bool stored);
  virtual bool GetItemTextStored(int32_t item_index) const;
  virtual void SetItemVariantCompare(int32_t item_index, bool value);
  virtual bool GetItemVariantCompare(int32_t item_index) const;
  virtual void ItemValueTypeClassChanged(int32_t) {}

  // Class-returning operations.
  virtual const TClass* GetProviderClass() const { return &TlxCustomDataProvider::kClass; }
  virtual const TClass* GetSelectionClass() const { return &TlxDataSelection::kClass; }
  virtual const TClass* GetFieldClass() const { return &TlxCustomDataField::kClass; }
  virtual const TClass* GetFilterCriteriaClass() const;
  virtual const TClass* GetSummaryClass() const;
  virtual const TClass* GetSummaryItemClass() const;
  virtual const TClass* GetSummaryGroupItemLinkClass() const;
  virtual const TClass* GetSearchClass() const;
  // Null: the base controller cannot order groups by their summaries.
  virtual const TClass* GetSortingBySummaryEngineClass() const { return nullptr; }

  // Actions offered to the controller's view; the base takes none (the
  // dataset-bound controller passes them to its data link).
  virtual bool ExecuteAction(TObject*) { return false; }
  virtual bool UpdateAction(TObject*) { return false; }

  // Owner and state.
  TComponent* OwnerComponent() const { return owner_; }
  virtual bool IsOwnerLoading() const;
  virtual bool IsOwnerDestroying() const;
  bool IsOwnerReading() const;
  virtual bool IsProviderMode() const { return provider_->CustomDataSource() != nullptr; }
  bool IsGridMode() const { return provider_->IsGridMode(); }
  TlxDataControllerOptions GetOptions() const { return options_; }
  void SetOptions(TlxDataControllerOptions options);
  bool HasOption(TlxDataControllerOption option) const { return (options_ & option) != 0; }
  bool Active() const { return active_; }
  bool Destroying() const { return destroying_; }
  TlxDataStorage& DataStorage() const { return *storage_; }
  TlxCustomDataProvider& Provider() const { return *provider_; }
  TlxCustomDataControllerInfo& ControllerInfo() const { return *info_; }
  TlxCustomDataFieldList& Fields() const { return *fields_; }
  TlxDataControllerGroups& Groups() const { return *groups_; }
  TlxDataFilterCriteria& Filter() const { return *filter_; }
  void SetFilter(const TlxDataFilterCriteria& filter);
  TlxDataFilterList& FilterList() const { return *filter_list_; }
  TlxDataFilterCriteria* CreateFilterCriteria();
  void SetOnFilterRecord(TlxDataFilterRecordEvent handler);
  // Built on first use, so that a descendant's class takes part.
  TlxDataControllerSearch& Search() const;
  // In grid mode the source searches itself; the base finds nothing.
  virtual bool SearchInDataSource(const std::string&, bool, bool) { return false; }
  // Built on first use, so that a descendant's summary classes take part.
  TlxDataSummary& Summary() const;
  void SetSummary(const TlxDataSummary& summary);
  bool IsRelationTemplate() const { return IsTemplateController(); }
  virtual bool IsGridModeStructureChanged() const { return IsGridMode() && structure_changed_; }
  // Grouping needs every record: a grouped view leaves grid mode, and
  // removing the last grouping returns to it; either rebuilds the structure.
  void CheckGridModeChanged();
  const TlxDataFilterRecordEvent& OnFilterRecord() const { return on_filter_record_; }

  // Update brackets, changes and notifications.
  void BeginUpdate();
  void EndUpdate();
  int32_t GetLockCount() const { return info_->LockCount(); }
  // The controller's bracket that also holds its owner's (the grid's view
  // brackets its own updates around it). Each end closes the bracket of its
  // own kind: an EndUpdate closing a BeginUpdateWithOwner would leave the
  // owner's bracket open.
  virtual void BeginUpdateWithOwner() { OpenBracket(TlxUpdateBracketKind::kWithOwner); }
  virtual void EndUpdateWithOwner() { CloseBracket(TlxUpdateBracketKind::kWithOwner); }
  void Change(uint16_t bits);
  // Tells the owner of the changes gathered so far. A receiver may free the
  // controller (a form that frees a grid view from its focus event frees the
  // view's controller with it): false then, and the caller must not touch it.
  bool CheckChanges();
  virtual void BeforeCheckUpdate() {}
  virtual void DataChanged(TlxDataChangeKind kind, int32_t item_index, int32_t record_index);
  virtual void Refresh();
  void RefreshData() { Refresh(); }
  virtual bool RefreshIfItemSorted(int32_t item_index);
  virtual void RefreshSource() {}
  // The source's cursor, kept across a walk of it by the caller.
  virtual void SaveSourcePosition() { provider_->SavePos(); }
  virtual void RestoreSourcePosition() { provider_->RestorePos(); }
  virtual void NotifyControl(TlxUpdateControlInfo& info);
  void NotifyGroupingChanging();
  virtual void DoDataChanged();
  int32_t AddDataChangedListener(TObject* object, TNotifyEvent method);
  // Removes the object's first registration, whichever form added it.
  void RemoveDataChangedListener(TObject* object);
  // A listener named by its object and method, which compare (a
  // TNotifyEvent does not): removing it removes that registration, not the
  // object's first one.
  template <class T>
  int32_t AddDataChangedListener(T* object, void (T::*method)(TObject*)) {
    listeners_.Add(AddDataChangedListenerKey(ListeningObject(object), MethodBytes(method)),
                   [object, method](TObject* sender) { (object->*method)(sender); });
    return listeners_.Count() - 1;
  }
  template <class T>
  void RemoveDataChangedListener(T* object, void (T::*method)(TObject*)) {
    const std::string method_bytes = MethodBytes(method);
    RemoveDataChangedListenerKey(ListeningObject(object), &method_bytes);
  }
  // The registrations held, one per listener added and not yet removed.
  int32_t DataChangedListenerCount() const { return static_cast<int32_t>(listener_keys_.size()); }
  void LockDataChanged() { data_changed_lock_.Begin(); }
  void UnlockDataChanged() { data_changed_lock_.End(); }
  virtual bool IsDataChangedLocked() const { return data_changed_lock_.Updating(); }
  bool IsNotCalculatingInfo() const { return !info_->Calculating(); }
  bool IsProviderLocked() const { return provider_->NotificationLockCount() != 0; }
  void BeginLocate();
  void EndLocate();
  // A peek at another window record (the cursor goes there and back) moves
  // nothing the controller shows, so a locate lock held meanwhile must not
  // make it follow the cursor: the window would be refreshed, and the view
  // asking for that record would ask again.
  bool IsGridModeNotifyLocked() const { return grid_mode_lock_.Updating() && !cursor_peek_.Updating(); }
  void BeginCursorPeek() { cursor_peek_.Begin(); }
  void EndCursorPeek() { cursor_peek_.End(); }
  virtual void StructureChanged();
  virtual void SetActive(bool value);
  virtual void SourceScrolled(int32_t) { CheckFocusing(); }
  virtual void CheckFocusing();
  virtual void FilterChanged();
  virtual void FieldDestroyed(TlxCustomDataField* field);
  // A component that was being watched is going away.
  virtual void ComponentRemoved(TComponent* component);
  TlxDataControllerNotifier& Notifier() const { return *notifier_; }
  virtual void ReloadStorage();
  // The error on its way out of the last load came after that load ran to
  // its end: every record is listed, only values whose read raised are
  // empty. A caller that would throw away a failed load keeps this one.
  bool LoadRanWholeWithReadErrors() const { return load_ran_whole_with_read_errors_; }
  // A load that ended part-way for a reason no program handler gave (an
  // error the load could not collect: memory) keeps the records it read,
  // and the rows show only those. The whole load follows at the start of
  // the next top-level action of the user or the program, or once the
  // application's loop goes idle (ReloadAfterPartWayLoads): never inside
  // another operation, whose callers hold records of this storage.
  bool LoadEndedPartWay() const { return load_ended_part_way_; }
  // The records a reload listed were changed again by the program's
  // handlers of its last load (an expansion told at its end that deletes a
  // record), after the one reload more such a change is given: they are
  // out of date as those of a load that ended part-way, and the whole load
  // follows in the same way. `marked_before_reload`: the reload began with
  // the mark (the idle moment's own), which queues nothing again.
  void MarkLoadOutOfDate(bool marked_before_reload);
  // The start of a top-level action: every controller of this one's
  // master-detail tree whose load ended part-way loads whole again, if the
  // tree is at rest (IsTreeAtRest); otherwise the next such start tries
  // again. The loop's first idle moment after the load is one such start. A reload that ends part-way again stays
  // marked; one that met a program handler's error lists every record and raises it once. It may free the details of
  // this controller's records, and this controller when it is one of them.
  void ReloadAfterPartWayLoads();
  // Nothing of this controller's master-detail tree is under way: no update
  // bracket is open, no notice is being told, no load runs, no edit is open
  // (of the tree's own controllers or of their datasets), no hold is set
  // and no error unwinds.
  bool IsTreeAtRest();
  // --- Operations of the sources under way
  // Whether the program's code of an operation of this controller's source
  // runs now (a dataset's BeforePost, a field's OnValidate...).
  virtual bool SourceRunsOperationCode() const { return false; }
  // Runs `work` as this controller's own edit of its source's record: a
  // reload of a master-detail tree that holds the record waits for its end.
  virtual void RunAsOwnEdit(const std::function<void()>& work) { work(); }
  // RunAsOwnEdit for a detail clone (one with a master), `work` as it is
  // for any other controller.
  void RunAsDetailsOwnEdit(const std::function<void()>& work);
  // Runs `work` once the source's operations under way have ended (at
  // once when none is); requests under one key wait once. Where the
  // operation fails and leaves its edit open, `dropped` runs instead (when
  // given).
  virtual void RunWhenSourceOperationsEnd(const void* /*key*/, const std::function<void()>& work,
                                          const std::function<void()>& /*dropped*/) {
    work();
  }
  // This controller or a detail clone below it whose source runs the
  // program's code of an operation; null when none.
  TlxCustomDataController* FindSourceRunningOperationCode();
  // A reload of this controller's records, which hold the record of such
  // an operation (its own source's, or a detail's below it), would finish,
  // give up or free what the operation works on: it waits until that
  // operation has ended and runs once then. One asked for while a detail
  // clone below works (IsAtWork), which the reload would free under its
  // own feet, while this controller recalculates its rows (its
  // OnFilterRecord or OnCompare asked for it), or while a view paints the
  // rows of this controller or of a clone below (IsViewReading), waits for
  // the loop's idle moment. True when it waits.
  bool WaitForOperationInTree();
  // The controller works on a notice of its source or on its source (its
  // reload, its own edit), running the program's handlers on the way
  // (TlxControllerWorkScope).
  bool IsAtWork() const { return work_depth_ > 0; }
  // A view paints the controller's rows, reading its records
  // by index and calling the program's handlers on the way (a cell's
  // custom draw, which may open a message box): TlxViewReadingScope.
  bool IsViewReading() const { return view_reading_depth_ > 0; }
  // What a view's layout holds while it reads the rows and calls the
  // program's text handlers on the way (a cell's OnGetDataText, a footer's
  // OnGetText): a controller of a dataset keeps the program's calls on it
  // from changing the records under the read (they are refused as inside
  // a load). The hold outlives the controller when a handler frees it
  // meanwhile. A controller with no dataset counts in a watch of its own,
  // which nobody asks: the read is the same inline count everywhere.
  TlxViewReadHold HoldForViewRead() { return TlxViewReadHold(*view_read_watch_); }
  // `visit` for this controller and every detail clone below it, depth
  // first, until it answers false; false then.
  bool VisitTree(const std::function<bool(TlxCustomDataController&)>& visit);
  // While held, no part-way load of the tree reloads (the grid holds it
  // while a site handles a message, in which views move their focus and
  // the program's handlers run).
  void HoldPartWayReloads() { part_way_reload_holds_.Begin(); }
  void ReleasePartWayReloads() { part_way_reload_holds_.End(); }
  // Fields and storage again, after a custom data source came or went.
  virtual void RebuildStructure();
  // Field-structure lock: while held, re-synchronising the fields with the
  // source is only marked; the last close runs StructureChanged.
  void BeginUpdateFields() { fields_lock_.Begin(); }
  void EndUpdateFields();
  virtual bool SyncsFieldsWithSource() const { return IsProviderMode() || structure_recreated_; }
  // Lets every field follow the source once (UpdateField), even when doing
  // so destroys fields on the way.
  virtual void UpdateFields();
  virtual void UpdateField(TlxCustomDataField&) {}
  virtual void NotifyRecordLoaded(int32_t record_index) { provider_->RecordLoaded(record_index); }
  // Appends a record filled from `reader` (defs it calls internal are
  // skipped); in provider mode the provider appends a record carrying the
  // handle of the custom source's record that the reader names (the
  // source's own reader names it when `reader` is not a source reader).
  virtual int32_t AppendRecordFromReader(TlxValueDefReader& reader);
  // Removes a record from the storage (and from the custom source in
  // provider mode) without the bookkeeping of DeleteRecord.
  virtual void DeleteStorageRecord(int32_t record_index);
  // Whether the storage's records are given IDs that survive structure
  // changes; applied at creation and by every structure rebuild.
  virtual bool WantsRecordIDs() const { return false; }
  // The provider allows records without a custom source, and none is set.
  virtual bool KeepsStorageRecords() const { return !IsProviderMode(); }
  virtual void NotifyStorageLoaded() {}
  virtual void BeginStorageLoad() { storage_->BeforeBulkLoad(); }
  virtual void EndStorageLoad() { storage_->AfterBulkLoad(); }
  // The internal field of 64-bit source handles while a custom data source
  // is assigned; null otherwise.
  TlxCustomDataField* RecordHandlesField() const { return record_handles_field_; }
  virtual void AfterStorageLoaded() {}
  virtual void SummaryChanged(bool values_only) { info_->SummaryChanged(values_only); }
  // The owner finished loading: the data change and after-summary step
  // held back meanwhile run now.
  virtual void OwnerLoaded();

  // Records, values and the stream.
  void CheckRecordRange(int32_t record_index) const;
  int32_t GetRecordCount() const override { return storage_->RecordCount(); }
  virtual void SetRecordCount(int32_t count);
  Variant GetValue(int32_t record_index, int32_t item_index) override;
  void SetValue(int32_t record_index, int32_t item_index, const Variant& value) override;
  std::string GetDisplayText(int32_t record_index, int32_t item_index) override;
  void SetDisplayText(int32_t record_index, int32_t item_index, const std::string& text) override;
  virtual Variant GetFieldValue(int32_t record_index, TlxCustomDataField& field);
  virtual std::string GetFieldDisplayText(int32_t record_index, TlxCustomDataField& field);
  virtual bool CanAccessFieldValue(const TlxCustomDataField& field) const;
  int32_t AppendRecord();
  int32_t InsertRecord(int32_t record_index);
  void DeleteRecord(int32_t record_index);
  // Copies every value of one record into another: in provider mode a
  // normal destination is written in the custom data source, value by value
  // (CopyValueToSource), any other one in the storage. Values of a normal
  // record in provider mode are read from the source, where they live.
  virtual void CopyRecord(int32_t source_record, int32_t destination_record);
  // Writes the value `reader` gives for `def` into the custom data source's
  // record, and its display text when the def keeps texts.
  virtual void CopyValueToSource(const TlxValueDef& def, int32_t destination_record, TlxValueDefReader& reader);
  virtual void RecordInserted(int32_t record_index);
  virtual void RecordDeleted(int32_t record_index);
  std::vector<Variant> GetGroupingValues(int32_t record_index);
  virtual Variant GetGroupingFieldValue(int32_t record_index, TlxCustomDataField& field) {
    return GetFieldValue(record_index, field);
  }
  int32_t GetNewItemRecordIndex() final;
  virtual void InternalRecordsCleared();
  // The value that finds the record again after a reload.
  Variant GetRecordIdentity(int32_t record_index) override { return Variant(record_index); }

  // Keys: records identified by key values, and the state kept by them.
  virtual void GetKeyFieldList(std::vector<TlxCustomDataField*>&) const {}
  virtual Variant GetKeyValue(int32_t record_index, const std::vector<TlxCustomDataField*>& key_fields);
  virtual bool UsesRecordKeys() const;
  virtual Variant GetRecordKeyValue(int32_t record_index);
  // Saves expanded details and selected records by key on the first open;
  // the last close restores them.
  void BeginKeepState();
  void EndKeepState();
  int32_t KeepStateCount() const { return keep_state_count_; }
  void CheckSelectionAndBookmark(int32_t record_index);
  void SaveStorageToStream(TStream& stream);
  void LoadStorageFromStream(TStream& stream);

  // Editing and deleting.
  void Append() override;
  void Insert() override;
  void Edit() override;
  void Post(bool force = false) override;
  void PostIfEditing() override;
  void Cancel() override;
  bool StartItemEdit(int32_t item_index) override;
  virtual bool IsItemEditable(int32_t) const { return true; }
  bool SetEditingValue(int32_t item_index, const Variant& value,
                       TlxEditingValueKind kind = TlxEditingValueKind::kValue) override;
  Variant GetEditingValue(int32_t item_index, TlxEditingValueKind kind = TlxEditingValueKind::kValue) override;
  void UpdateData() override;
  virtual void UpdateEditorValue() {}
  void FinishEditing() override {}
  bool IsEditing() const final;
  // Raises when the source's current record, which an edit, a post or a
  // delete would change, is not the record the controller shows focused
  // (a load that ended part-way, for a reason no handler gave, left the
  // cursor on a record it did not read). A controller that keeps its own
  // records has nothing to check.
  virtual void CheckCurrentRecordFocused() const {}
  // Raises, once, when the edit begun for the record a value is written
  // for (by the write itself, the user's first key, the program's Edit)
  // was left by the program's code that beginning ran (an AfterEdit, a
  // footer summary's handler): the value is refused, never written into
  // another record or dropped without a word. A controller that keeps its
  // own records has nothing to check.
  virtual void RefuseValueOfLeftEdit() {}
  uint8_t GetEditState() const override;
  uint8_t GetEditOperations() const override;
  virtual bool IsImmediatePost() const;
  int32_t GetEditingOrFocusedRecordIndex() override;
  virtual int32_t GetFocusedRecordIndexForEdit();
  bool IsNewItemRowFocused() const final;
  void SetNewItemRowFocused(bool value) final;
  void ClearNewItemRowFocus();
  bool UseNewItemRowForEditing() const { return use_new_item_row_for_editing_; }
  void SetUseNewItemRowForEditing(bool value);
  virtual void ResetEditingIfAffected(int32_t record_index);
  void DeleteFocused() override;
  void DeleteSelection() override;
  // Sorts, drops duplicates, lowers the nearest record, and lets the
  // provider delete the list.
  void DeleteRecords(std::vector<int32_t> records);
  int32_t NearestRecordIndex() const { return nearest_record_index_; }
  void SetNearestRecordIndex(int32_t record) { nearest_record_index_ = record; }
  void FocusNearestRecord();
  bool InDeleteSelection() const { return in_delete_selection_; }
  bool InCancel() const { return in_cancel_; }
  void SetSmartLoad(bool value) { in_smart_load_ = value; }
  bool InSmartLoad() const { return in_smart_load_; }
  virtual bool CreatesRecordsThroughReader() const { return false; }
  virtual bool IsSmartRefresh() const { return false; }
  virtual void DoAfterCancel();
  virtual void DoAfterDelete();
  virtual void DoAfterInsert();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoBeforeDelete(int32_t record_index);
  virtual void DoBeforeInsert();
  virtual void DoBeforePost();
  virtual void DoNewRecord(int32_t record_index);

  // Rows, focus, selection, navigation and the bookmark.
  int32_t GetRowCount() const final { return info_->GetRowCount(); }
  TlxRowInfo GetRowInfo(int32_t row) const final { return info_->GetRowInfo(row); }
  int32_t GetRowIndexByRecordIndex(int32_t record, bool make_visible) final;
  Variant GetRowValue(const TlxRowInfo& row_info, int32_t item_index) final;
  std::string GetRowDisplayText(const TlxRowInfo& row_info, int32_t item_index) final;
  void ForEachRow(bool selected_only, const TlxForEachRowProc& procedure) override;
  int32_t FocusedRowIndex() const final { return info_->FocusedRowIndex(); }
  int32_t FocusedRecordIndex() const final { return info_->FocusedRecordIndex(); }
  virtual int32_t GetCurrentRecordIndex() const { return FocusedRecordIndex(); }
  virtual int32_t GetSourceCurrentRecordIndex() const;
  int32_t GetLastRowRecordIndex() const;
  int32_t GetNearestRowIndex(int32_t row) const { return info_->GetNearestRowIndex(row); }
  bool ChangeFocusedRowIndex(int32_t row) final;
  bool SetFocusedRowIndex(int32_t row) { return ChangeFocusedRowIndex(row); }
  void ChangeFocusedRecordIndex(int32_t record);
  virtual bool CanFocusRecord(int32_t record);
  virtual void BeforeFocusedRowChange(int32_t) {}
  virtual void SyncSourceToFocusedRecord() {}
  void FocusFirstRowIfNone();
  virtual bool FocusSelectedRow(int32_t position);
  // Gives the item's control the focus (a view answers); false when none
  // did.
  virtual bool FocusItem(int32_t /*item_index*/) { return false; }
  // Scrolls the window of a grid-mode source; nothing otherwise.
  virtual void ScrollInGridMode(int32_t /*distance*/) {}
  void GotoFirst() override;
  void GotoLast() override;
  void GotoNext() override;
  void GotoPrev() override;
  virtual void MoveBy(int32_t distance);
  bool IsBOF() const override { return GetRowCount() == 0 || FocusedRowIndex() == 0; }
  bool IsEOF() const override { return GetRowCount() == 0 || FocusedRowIndex() == GetRowCount() - 1; }
  bool MultiSelect() const final { return multi_select_; }
  void SetMultiSelect(bool value);
  virtual bool IsSingleSelect() const { return !multi_select_; }
  virtual bool CanSelectRow(int32_t) { return true; }
  bool FocusedSelected() const { return focused_selected_; }
  void SetFocusedSelected(bool value);
  void ChangeRowSelection(int32_t row, bool select) override;
  virtual void ClearSelectionAnchor() { info_->ClearSelectionAnchor(); }
  void ClearSelection() override;
  int32_t GetSelectedCount() const override;
  int32_t GetSelectedRowIndex(int32_t position) const override;
  bool IsRowSelected(int32_t row) const override;
  virtual int32_t GetSelectionAnchorRowIndex() const { return info_->Selection().AnchorRowIndex(); }
  bool HasSelectionAnchor() const override { return GetSelectionAnchorRowIndex() != -1; }
  void SetSelectionAnchor(int32_t row) override;
  void SelectAll() override;
  void SelectFromAnchor(int32_t row, bool keep_selection) override;
  void SelectRange(int32_t from, int32_t to);
  virtual void SelectFocusedRow();
  void SelectOnlyFocusedRow();
  void DeselectAll() { info_->ClearSelection(); }
  void RefreshPrevSelectionInfo();
  virtual bool SaveBookmark();
  // Saves, and reports dccBookmark when it saved.
  bool SaveBookmarkAndNotify();
  virtual void ClearBookmark();
  void ClearBookmarkAndNotify();
  virtual bool GotoBookmark();
  // False without a bookmark.
  bool GotoBookmarkIfAvailable();
  virtual bool IsBookmarkAvailable() const { return bookmark_record_index_ != -1; }
  virtual bool IsBookmarkRow(int32_t row) const;
  virtual bool IsBookmarkInvalidatedBy(int32_t record) const;
  virtual void CheckBookmark(int32_t record);
  int32_t BookmarkRecordIndex() const { return bookmark_record_index_; }

  // Comparison, sorting and filtering.
  virtual int32_t CompareByField(int32_t record1, int32_t record2, TlxCustomDataField& field);
  virtual int32_t CompareRecordIndexes(int32_t record1, int32_t record2) const;
  virtual int32_t CompareBySortingField(int32_t record1, int32_t record2, const TlxSortingFieldEntry& entry);
  virtual Variant GetComparisonValue(int32_t record, TlxCustomDataField& field);
  // Whether sorting, grouping and filtering may read stored values straight
  // from the storage where a field compares by them, instead of calling the
  // comparisons above and GetFilterValue record by record. A descendant that
  // overrides those returns false.
  virtual bool ReadsStoredValuesDirectly() const { return true; }
  virtual bool NeedsVariantCompare(const TlxCustomDataField& field) const;
  virtual bool IsItemComparedAsText(int32_t item_index) const;
  virtual bool NeedsStringConversionCompare(const TlxCustomDataField& field) const;
  virtual bool ComparesByDisplayText(const TlxCustomDataField& field) const;
  virtual bool IsItemSortedByDisplayText(int32_t, bool) const { return false; }
  int32_t CompareStrings(const std::string& s1, const std::string& s2) const;
  // How sort keys of the field's texts are made so that they stand in the
  // order CompareByField gives the texts, where it compares them through
  // CompareStrings by the locale or upper-cased; none otherwise.
  std::optional<TlxTextKeyRule> TextKeyRule(const TlxCustomDataField& field) const;
  int32_t FindRecordByFieldValues(int32_t search_record, const std::vector<TlxCustomDataField*>& fields);
  // Binary search of the sorted record list for a record equal to the
  // search record on grouping levels 0 .. level_count - 1.
  int32_t FindRecordInGroups(int32_t search_record, int32_t level_count) const;
  // Hooks around a locate object's filling of its search record.
  virtual void BeginInternalRecordCopy() {}
  virtual void EndInternalRecordCopy() {}
  TlxDataSortOrder GetItemSortOrder(int32_t item_index) const final;
  int32_t GetItemSortIndex(int32_t item_index) const final;
  int32_t GetSortingItemCount() const final;
  int32_t GetSortingItemIndex(int32_t position) const;
  void ChangeSortOrder(int32_t item_index, TlxDataSortOrder order) final;
  void ChangeSortIndex(int32_t item_index, int32_t position) final;
  void ClearSorting(bool keep_grouped_orders) final;
  int32_t GetSortingBySummaryItemIndex() const;
  void SetSortingBySummaryItemIndex(int32_t item_index);
  void SortingBySummaryChanged() { marks_.SortingBySummaryChanged = true; }
  virtual bool DoFilterRecord(int32_t record);
  virtual bool HasFilterRecordHandler() const { return static_cast<bool>(on_filter_record_); }
  virtual Variant GetFilterValue(int32_t record, TlxCustomDataField& field) { return GetFieldValue(record, field); }
  virtual std::string GetFilterDisplayText(int32_t record, int32_t item_index) {
    return GetDisplayText(record, item_index);
  }
  virtual std::string GetIncrementalSearchText(int32_t record, int32_t item_index) {
    return GetDisplayText(record, item_index);
  }
  virtual std::string GetItemDisplayName(int32_t) const { return {}; }
  virtual std::string GetItemFilterFieldName(int32_t item_index) const { return GetItemDisplayName(item_index); }
  int32_t GetFilteredRecordCount() const { return info_->RecordListCount(); }
  int32_t GetFilteredRecordIndex(int32_t position) const { return info_->RecordIndexAt(position); }
  int32_t GetFilteredIndexByRecordIndex(int32_t record) const { return info_->RecordListIndexOf(record); }
  virtual int32_t SetIncrementalFilter(int32_t item_index, const std::string& text);
  virtual void ResetIncrementalFilter();
  bool ChangeIncrementalFilterText(const std::string& text);
  virtual std::string GetIncrementalFilterText() const { return incremental_filter_text_; }
  virtual bool IsIncrementalFilterActive() const;
  virtual bool MatchesIncrementalFilter(int32_t record);
  virtual int32_t FindRowByItemText(int32_t start, int32_t item_index, const std::string& text, bool partial, bool wrap,
                                    bool forward);

  // Master-detail: relations, detail modes, link objects and expansion.
  virtual const TClass* GetRelationClass() const;
  // Built on first use.
  TlxCustomDataRelationList& RelationList() const;
  bool HasRelations() const;
  // 0 plain, 1 relation template, 2 detail clone.
  int32_t GetDetailMode() const;
  bool IsTemplateController() const { return GetDetailMode() == 1; }
  virtual void SetMasterRelation(TlxCustomDataRelation* relation, int32_t master_record);
  void AttachToMasterRelation(TlxCustomDataRelation* relation, bool as_template);
  void SetTemplateMark(bool value);
  virtual TlxCustomDataRelation* GetMasterRelation() const { return master_relation_; }
  virtual bool HasMasterRelation() const { return master_relation_ != nullptr; }
  virtual int32_t GetMasterRecordIndex() const { return master_record_index_; }
  void SetMasterRecordIndex(int32_t record) { master_record_index_ = record; }
  virtual TlxCustomDataController* GetMasterDataController() const;
  const TlxCustomDataController* GetRootMasterController() const;
  TlxCustomDataController* GetRootMasterController();
  const TlxCustomDataController* GetTemplateController() const;
  // The hold of the owner for one notice of the data source; none by
  // default.
  virtual std::unique_ptr<TlxSourceNoticeHold> HoldForSourceNotice() { return nullptr; }
  // The owner object of a detail clone for the record; the caller owns it.
  virtual std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation*, int32_t) { return nullptr; }
  virtual TlxCustomDataController* GetDetailLinkDataController(TObject*) const { return nullptr; }
  TObject* GetDetailLinkObject(int32_t record, int32_t relation_index);
  bool IsDetailLinkObjectCreated(int32_t record, int32_t relation_index) const;
  TlxCustomDataController* GetDetailDataController(int32_t record, int32_t relation_index);
  bool IsCreatingLinkObject() const { return creating_link_object_; }
  TlxCustomDataController* CreatingDetailController() const { return creating_detail_controller_; }
  void ForEachDetailController(TlxCustomDataRelation* relation,
                               const std::function<void(TlxCustomDataController& detail)>& procedure);
  void DetachDetailControllers(TlxCustomDataRelation* relation);
  bool GetDetailExpanded(int32_t record) const;
  int32_t GetDetailActiveRelationIndex(int32_t record);
  virtual int32_t GetDefaultActiveRelationIndex() const { return 0; }
  bool ChangeDetailExpanding(int32_t record, bool expand);
  // Called by CreateDetailLinkObject when the record's detail could not be
  // made (its load raised): the request asks no second time, and the
  // record's expansion is put back, so that no layout makes the detail
  // again until it is expanded anew. The handlers hear the put-back as a
  // collapse, after the expansion.
  void DetailLinkObjectFailed(int32_t record);
  virtual bool CanChangeDetailExpanding(int32_t record, bool expand);
  virtual void DoDetailExpanded(int32_t record);
  virtual void DoDetailCollapsed(int32_t record);
  void ChangeDetailActiveRelation(int32_t record, int32_t relation_index);
  bool DetailHasChildren(int32_t record, int32_t relation_index);
  void ClearDetailsHasChildren();
  void ResetDetailObject(int32_t record, int32_t relation_index);
  void ResetDetails();
  void ResetAllDetails();
  virtual void ResetDetailsOfRelation(TObject* item);
  virtual void DetailDataChanged(TlxCustomDataRelation* relation);
  virtual void FinishDetailsEditing();
  void FinishDetailEditsBeforeReload();
  virtual bool FinishMasterEditing() { return true; }
  virtual bool FollowsMasterFocus() const { return false; }
  // The active detail controller of the record, when its link object
  // exists, focuses its first row unless a row is focused in it.
  void FocusActiveDetail(int32_t record);
  bool InFocusDetails() const { return in_focus_details_; }
  virtual void SyncDetailWithMaster() {}
  bool InDetailExpanding() const { return detail_expanding_; }

  // The summary's after-summary step waits while the owner loads; the
  // controller runs it once loading ends (OwnerLoaded).
  void SetAfterSummaryPending(bool pending) { marks_.AfterSummaryPending = pending; }

  // Events.
  TlxDataControllerNotifyEvent OnAfterCancel;
  TlxDataControllerNotifyEvent OnAfterDelete;
  TlxDataControllerNotifyEvent OnAfterInsert;
  TlxDataControllerNotifyEvent OnAfterPost;
  TlxDataControllerNotifyEvent OnBeforeCancel;
  TlxDataDetailExpandedEvent OnBeforeDelete;
  TlxDataControllerNotifyEvent OnBeforeInsert;
  TlxDataControllerNotifyEvent OnBeforePost;
  TlxDataDetailExpandedEvent OnNewRecord;
  TlxDataControllerCompareEvent OnCompare;
  TNotifyEvent OnDataChanged;
  TlxDataDetailExpandingEvent OnDetailCollapsing;
  TlxDataDetailExpandedEvent OnDetailCollapsed;
  TlxDataDetailExpandingEvent OnDetailExpanding;
  TlxDataDetailExpandedEvent OnDetailExpanded;
  TNotifyEvent OnGroupingChanged;
  TlxDataRecordChangedEvent OnRecordChanged;
  TNotifyEvent OnSortingChanged;
  TlxUpdateControlEvent OnUpdateControl;

 protected:
  // A derived controller's destructor lets go of its source before this
  // class's runs: from that step on the controller is being freed, tells
  // the program's handlers nothing (they would act on a list being freed,
  // a detail list its master's reload frees among them) and reloads
  // nothing.
  void BeginDestroying() { destroying_ = true; }
  // The watch the views' reads count in from now on (see HoldForViewRead).
  void KeepWatchForViewReads(const TSharedRefusalWatch& watch) { view_read_watch_ = watch; }
  // The class-returning operations answer for a descendant only once its
  // constructor runs: it calls this to swap the provider and the filter
  // for its own classes.
  void CreateDescendantParts();
  // This controller's own part of IsTreeAtRest.
  virtual bool IsAtRest() const;
  void ApplyRecordIdSetting();
  virtual void DoGroupingChanged();
  // Not again while its own handler runs: a handler that sorts would
  // otherwise hear of its own change without end.
  virtual void DoSortingChanged();

 private:
  // The parts that leave marks for one another between two passes of the
  // row engine: the engine itself, the grouping facade and the incremental
  // search. They live in this folder; nothing outside it sees the marks.
  friend class TlxCustomDataControllerInfo;
  friend class TlxDataControllerGroups;
  friend class TlxDataControllerSearch;
  TlxDataControllerMarks& Marks() { return marks_; }
  void OpenBracket(TlxUpdateBracketKind kind);
  void CloseBracket(TlxUpdateBracketKind kind);
  // A sort entry point changed the sorting: a pending edit is posted under
  // the old order, and the next pass of the row engine reports the change.
  void NoteSortingChanged();
  // StartItemEdit for a value of the kind, which the data field must take.
  bool StartItemEditOfKind(int32_t item_index, TlxEditingValueKind kind);

  class TDeletingScope;
  // The key of one data-changed registration: its object and, for the
  // (object, method) form, the method's bytes (empty for a TNotifyEvent).
  // It lives as long as the registration.
  struct TListenerKey {
    const void* Object;
    std::string Method;
  };

  template <class Method>
  static std::string MethodBytes(Method method) {
    std::string bytes(sizeof method, '\0');
    std::memcpy(bytes.data(), &method, sizeof method);
    return bytes;
  }
  // An object as both forms of registration name it: an object that is a
  // TObject by its TObject address, so that the (object) removal finds it.
  template <class T>
  static const void* ListeningObject(T* object) {
    if constexpr (std::is_base_of_v<TObject, T>)
      return static_cast<const TObject*>(object);
    else
      return object;
  }
  const void* AddDataChangedListenerKey(const void* object, std::string method);
  // Removes the first registration of the object (with that method, when
  // one is given) and its key.
  void RemoveDataChangedListenerKey(const void* object, const std::string* method);

  void ResetDataChange();
  int32_t PostEditedRecordBeforeFocusing(int32_t row);
  int32_t PostEditedRecordBeforeFocusingGroup(int32_t row, int32_t level);
  // Each answers whether the controller outlived its receivers.
  bool NotifyDataChanged();
  bool NotifyFocus();
  bool NotifySelection();
  bool SendInfo(TlxUpdateControlInfo& info);
  void UpdateStructure(bool force);
  void LoadStorage(TlxReadErrors& errors);
  // Adds a record filled from `reader`. A record whose reading raised
  // part-way (a field's text handler refusing its display text) goes again
  // before the error goes on: the storage holds no record half read, which
  // would show, sort and be focused with values it never got.
  int32_t AddRecordReadWhole(TlxValueDefReader& reader);
  // A record of a load: a value whose read raises is left empty, its error
  // kept in `errors`.
  void AddLoadedRecord(TlxValueDefReader& reader, TlxReadErrors& errors);
  // The marks of a load that ended part-way, and the whole reload that
  // follows it at the loop's next idle moment.
  void MarkLoadEndedPartWay();
  void ForgetLoadEndedPartWay();
  void QueuePartWayReload();
  // The first controller of the tree below this one whose load ended
  // part-way; null when none.
  TlxCustomDataController* FindPartWayLoadInTree();
  // Whether a detail clone below this controller is at work, and the
  // reload that waits for the idle moment then.
  bool DetailAtWork();
  // Whether a detail clone below this controller (not this one) is at work
  // or has its rows read by a view.
  bool CloneBelowAtWork();
  void QueueReloadAfterDetailWork();
  void WaitForWorkEnd();
  void ForgetWaitForWorkEnd();
  void WorkScopeEnded() noexcept;
  void ReloadAfterOperation();
  void ReloadAsTheSourceChanged();
  // What follows a load of the storage, also one that ended part-way:
  // rows, selection, bookmark and focus over the records it holds, and the
  // notices of the change.
  void SettleLoadedStorage(bool through_reader);
  void ForgetMasterHasChildren();
  void SelectFocusedAsSingle();
  void ShiftDetailMasterIndexes(int32_t first, int32_t delta);
  // A record's details were expanded or collapsed: change bit 16, unless
  // the master has a bracket open (it lays its details out at its end).
  void DetailExpansionChanged();
  // SetEditingValue's work, as the controller's own edit.
  bool SetEditingValueNow(int32_t item_index, const Variant& value, TlxEditingValueKind kind);
  // Finishes the open edit; the record's index afterwards, or -1 when the
  // record is gone with it.
  int32_t FinishEditingKeepingRecord(int32_t record);
  // Collapses the record whose detail could not be made, and tells it.
  void PutBackDetailExpanding(int32_t record);
  // Frees every record's detail object (and with it the clones) while the
  // relations they point to still exist.
  void FreeDetailObjects();
  void DetachFromMasterRelation();
  // A clone freed by its owner component before its master record let it
  // go takes itself out of that record's detail object.
  void ReleaseFromMasterRecord();

  bool active_ = false;
  bool data_changed_pending_ = false;
  int32_t bookmark_record_index_ = -1;
  TUpdateBatch data_changed_lock_;
  uint16_t changes_ = 0;
  // The data-changed listeners, keyed by the listening object.
  TCallbackList<TObject*> listeners_;
  std::vector<std::unique_ptr<TListenerKey>> listener_keys_;
  std::unique_ptr<TlxDataStorage> storage_;
  bool destroying_ = false;
  std::unique_ptr<TlxDataControllerGroups> groups_;
  std::unique_ptr<TlxCustomDataFieldList> fields_;
  std::unique_ptr<TlxDataFilterCriteria> filter_;
  std::unique_ptr<TlxDataFilterList> filter_list_;
  bool focused_selected_ = true;
  TlxCustomDataField* incremental_filter_field_ = nullptr;
  std::string incremental_filter_text_;
  bool in_cancel_ = false;
  bool in_control_notification_ = false;
  bool in_sorting_changed_event_ = false;
  bool in_smart_load_ = false;
  bool in_focus_details_ = false;
  bool internal_record_search_ = false;
  bool items_updating_ = false;
  TUpdateBatch grid_mode_lock_;
  TUpdateBatch cursor_peek_;
  int32_t new_item_record_index_ = 0;
  bool new_item_row_focused_ = false;
  bool multi_select_ = false;
  TlxDataControllerOptions options_ = kLxDefaultDataControllerOptions;
  TComponent* owner_ = nullptr;
  int32_t prev_selected_count_ = 0;
  int32_t prev_selected_row_ = -1;
  std::unique_ptr<TlxCustomDataProvider> provider_;
  bool structure_changed_ = false;
  bool structure_recreated_ = false;
  TUpdateBatch fields_lock_{TUpdateBatch::kUpdateAlways};
  bool fields_update_pending_ = false;
  TlxCustomDataField* record_handles_field_ = nullptr;
  bool use_new_item_row_for_editing_ = false;
  TlxDataFilterRecordEvent on_filter_record_;
  TlxDataChangeKind pending_kind_ = dckAll;
  int32_t pending_item_ = -1;
  int32_t pending_record_ = -1;
  // The pending change is the reset state (nothing merged since the last
  // notification), apart from a merged dckAll.
  bool pending_reset_ = true;
  bool in_delete_selection_ = false;
  int32_t nearest_record_index_ = -1;
  TlxDataControllerMarks marks_;
  bool load_ran_whole_with_read_errors_ = false;
  bool load_ended_part_way_ = false;
  bool part_way_reload_queued_ = false;
  // A reload waits for the idle moment, a detail clone below having been
  // at work when it was asked for.
  bool reload_queued_after_detail_work_ = false;
  // That reload met the detail's work still under way at the idle moment,
  // and waits for its end (WorkScopeEnded).
  bool reload_waits_for_work_end_ = false;
  int32_t work_depth_ = 0;
  int32_t view_reading_depth_ = 0;
  TSharedRefusalWatch view_read_watch_;
  bool in_reload_ = false;
  // The changes gathered are being told (CheckChanges): the receivers'
  // handlers run.
  bool telling_changes_ = false;
  TUpdateBatch part_way_reload_holds_;
  TBracketKinds<TlxUpdateBracketKind> open_brackets_;
  TlxCustomDataField* sorting_by_summary_field_ = nullptr;
  TlxCustomDataRelation* master_relation_ = nullptr;
  int32_t master_record_index_ = -1;
  bool template_mark_ = false;
  bool creating_link_object_ = false;
  bool recreating_link_object_ = false;
  // Set by DetailLinkObjectFailed while a link object is being made.
  bool link_object_failed_ = false;
  bool detail_expanding_ = false;
  // The record whose expansion ChangeDetailExpanding has made and not yet
  // told (-1: none), and whether a failed detail put it back meanwhile.
  struct TUntoldExpansion {
    int32_t Record = -1;
    bool PutBack = false;
  };
  TUntoldExpansion untold_expansion_;
  TlxCustomDataController* creating_detail_controller_ = nullptr;
  mutable std::unique_ptr<TlxCustomDataRelationList> relations_;
  std::unique_ptr<TlxSaveObject> keep_state_;
  int32_t keep_state_count_ = 0;
  mutable std::unique_ptr<TlxDataSummary> summary_;
  mutable std::unique_ptr<TlxDataControllerSearch> search_;
  std::unique_ptr<TlxDataControllerNotifier> notifier_;
  // Last in the list: freed first, while the parts it works on still exist.
  std::unique_ptr<TlxCustomDataControllerInfo> info_;
};

// BeginUpdateWithOwner for the length of a scope: the controller's bracket
// together with the one of the view that owns it.
class TlxOwnerUpdateScope {
 public:
  explicit TlxOwnerUpdateScope(TlxCustomDataController& controller)
      : controller_(controller), exceptions_(std::uncaught_exceptions()) {
    controller_.BeginUpdateWithOwner();
  }
  TlxOwnerUpdateScope(const TlxOwnerUpdateScope&) = delete;
  TlxOwnerUpdateScope& operator=(const TlxOwnerUpdateScope&) = delete;
  ~TlxOwnerUpdateScope() noexcept(false) {
    RunScopeCleanup([this] { controller_.EndUpdateWithOwner(); }, exceptions_);
  }

 private:
  TlxCustomDataController& controller_;
  int exceptions_;
};

// The controller's work for the length of a scope (IsAtWork). The work may
// free the controller.
class TlxControllerWorkScope {
 public:
  explicit TlxControllerWorkScope(TlxCustomDataController& controller)
      : controller_(controller), alive_(controller.AliveToken()) {
    ++controller.work_depth_;
  }
  TlxControllerWorkScope(const TlxControllerWorkScope&) = delete;
  TlxControllerWorkScope& operator=(const TlxControllerWorkScope&) = delete;
  ~TlxControllerWorkScope() {
    if (alive_.Alive() && --controller_.work_depth_ == 0)
      controller_.WorkScopeEnded();
  }

 private:
  TlxCustomDataController& controller_;
  TAliveToken alive_;
};

// A view's paint of the controller's rows for the length of a
// scope (IsViewReading). The program's handlers it calls may free the
// controller.
class TlxViewReadingScope {
 public:
  explicit TlxViewReadingScope(TlxCustomDataController& controller)
      : controller_(controller), alive_(controller.AliveToken()) {
    ++controller.view_reading_depth_;
  }
  TlxViewReadingScope(const TlxViewReadingScope&) = delete;
  TlxViewReadingScope& operator=(const TlxViewReadingScope&) = delete;
  ~TlxViewReadingScope() {
    if (alive_.Alive() && --controller_.view_reading_depth_ == 0)
      controller_.WorkScopeEnded();
  }

 private:
  TlxCustomDataController& controller_;
  TAliveToken alive_;
};

// HoldPartWayReloads on the root of a controller's master-detail tree for
// the length of a scope. The handling it brackets may free the controller.
class TlxPartWayReloadHold {
 public:
  explicit TlxPartWayReloadHold(TlxCustomDataController* controller);
  TlxPartWayReloadHold(const TlxPartWayReloadHold&) = delete;
  TlxPartWayReloadHold& operator=(const TlxPartWayReloadHold&) = delete;
  ~TlxPartWayReloadHold();

 private:
  TlxCustomDataController* root_ = nullptr;
  TAliveToken alive_;
};

// A controller that is active from its construction; its items are the
// items of its fields.
class TlxDataController : public TlxCustomDataController {
 public:
  static constexpr TClass kClass{"TlxDataController", &TlxCustomDataController::kClass,
                                 &ConstructInstance<TlxDataController>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxDataController(TComponent* owner);

  TObject* GetItem(int32_t index) const override;
};

// The controller's public grouping object.
class TlxDataControllerGroups {
 public:
  explicit TlxDataControllerGroups(TlxCustomDataController& controller) : controller_(controller) {}

  void ChangeExpanding(int32_t row, bool expanded, bool recursive);
  void ChangeGroupIndex(int32_t item_index, int32_t level);
  void ClearGrouping();
  void FullCollapse();
  void FullExpand();
  int32_t GroupedItemCount() const;
  int32_t GroupedItemIndex(int32_t level) const;
  int32_t GroupIndexOfItem(int32_t item_index) const;
  int32_t GroupingLevelOf(const TlxCustomDataField* field) const;
  int32_t DataGroupIndexByRowIndex(int32_t row) const;
  int32_t LevelOfGroup(int32_t group) const;
  int32_t ChildCount(int32_t group) const;
  int32_t ChildDataGroupIndex(int32_t group, int32_t n) const;
  int32_t NthChildRecordIndex(int32_t group, int32_t n) const;
  void CollectRecordIndexes(std::vector<int32_t>& list, int32_t group) const;
  void CollectRecordIndexesOfRow(std::vector<int32_t>& list, int32_t row) const;
  bool CanFocusRowIn(int32_t row, int32_t group_row) const;
  TlxDataGroups& GroupTree() const;
  TlxCustomDataControllerInfo& ControllerInfo() const { return controller_.ControllerInfo(); }

 private:
  TlxCustomDataController& controller_;
};
