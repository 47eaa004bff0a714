#include "data/db/db_data_controller.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "data/controller/controller_info.h"
#include "data/controller/data_locate.h"
#include "data/db/db_data_filter_criteria.h"
#include "data/db/db_data_link.h"
#include "data/db/db_data_relation.h"
#include "data/db/db_data_summary_item.h"
#include "data/db/db_field_helpers.h"
#include "data/db/db_grouped_editing.h"
#include "data/storage/data_controller_texts.h"
#include "data/storage/variant_utils.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_set.h"
#include "platform/db/data_set_load_scope.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/rtl/uncaught_errors.h"

// Dataset fields tell this component when they go; the data fields then
// drop their binding.
class TlxDBDataController::TFieldNotifier : public TComponent {
 public:
  explicit TFieldNotifier(TlxDBDataController& controller) : TComponent(nullptr), controller_(controller) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Told from the going field's destructor: the reload its going starts
    // reports a handler's error instead of ending the process.
    if (operation == opRemove && !controller_.Destroying())
      RunReportingErrors([this, component] { controller_.Fields().NotifyComponentRemoval(component); });
  }

 private:
  TlxDBDataController& controller_;
};

namespace {

Variant ValuesOf(const std::vector<Variant>& values) {
  if (values.size() == 1)
    return values[0];
  Variant array = VarArrayCreate(0, static_cast<int32_t>(values.size()) - 1, varVariant);
  for (size_t i = 0; i < values.size(); ++i)
    VarArrayPut(array, values[i], static_cast<int32_t>(i));
  return array;
}

// The key's parts in key field order: the value itself for one field, the
// leading elements of an array for several; false when they do not fit.
bool SplitKey(const Variant& key, size_t field_count, std::vector<Variant>& parts) {
  if (field_count == 1) {
    if (key.IsArray())
      return false;
    parts.push_back(key);
    return true;
  }
  if (!key.IsArray())
    return false;
  const int32_t low = VarArrayLowBound(key);
  if (VarArrayHighBound(key) - low + 1 < static_cast<int32_t>(field_count))
    return false;
  for (size_t i = 0; i < field_count; ++i)
    parts.push_back(VarArrayGet(key, low + static_cast<int32_t>(i)));
  return true;
}

// The storage's def a locate object's search record def mirrors.
const TlxValueDef* StorageDefOf(const TlxValueDef& def) {
  if (const auto* internal = dynamic_cast<const TlxInternalValueDef*>(&def))
    if (internal->Mirrored() != nullptr)
      return internal->Mirrored();
  return &def;
}

// Hands the locate object's search record the key values it is given;
// every other value stays empty.
class TKeyValuesReader : public TlxValueDefReader {
 public:
  void Put(const TlxValueDef& def, const Variant& value) { values_.emplace_back(&def, value); }
  Variant ValueFor(const TlxValueDef& def) override {
    const Variant* value = Find(def);
    return value != nullptr ? *value : Variant::Null();
  }
  bool SkipsDef(const TlxValueDef& def) override { return Find(def) == nullptr; }

 private:
  const Variant* Find(const TlxValueDef& def) const {
    const TlxValueDef* own = StorageDefOf(def);
    for (const auto& [key_def, value] : values_)
      if (key_def == own)
        return &value;
    return nullptr;
  }

  std::vector<std::pair<const TlxValueDef*, Variant>> values_;
};

// Hands the locate object's search record the key fields' values of the
// dataset's current record, and nothing else: the locate compares values.
// Another field's value or any display text would run a program's
// OnGetText for nothing at every move of the cursor and in the settle of a
// load whose error unwinds, and a raise there would leave the focus
// behind the cursor.
class TKeyFieldsDBReader : public TlxValueDefDBReader {
 public:
  explicit TKeyFieldsDBReader(const std::vector<TlxDBDataField*>& keys) {
    for (const TlxDBDataField* key : keys)
      key_defs_.push_back(key->ValueDef());
  }
  bool SkipsDef(const TlxValueDef& def) override {
    const bool key = std::find(key_defs_.begin(), key_defs_.end(), StorageDefOf(def)) != key_defs_.end();
    return !key || TlxValueDefDBReader::SkipsDef(def);
  }
  std::string DisplayTextFor(const TlxValueDef&) override { return {}; }

 private:
  std::vector<const TlxValueDef*> key_defs_;
};

}  // namespace

TlxDBDataController::TlxDBDataController(TComponent* owner) : TlxCustomDataController(owner) {
  notifier_ = std::make_unique<TFieldNotifier>(*this);
  CreateDescendantParts();
  mode_controller_ = std::make_unique<TlxDBDataModeController>(*this);
  bookmark_selection_ = std::make_unique<TlxDBDataSelection>(
      [this](const std::string& a, const std::string& b) { return DBProvider().CompareBookmarks(a, b); });
}

TlxDBDataController::~TlxDBDataController() {
  BeginDestroying();
  // Leaving the dataset may reload the providers that waited for this one.
  RunReportingErrors([this] { DBProvider().DataLink().SetDataSource(nullptr); });
  key_field_ = nullptr;
  mode_controller_.reset();
}

const TClass* TlxDBDataController::GetFilterCriteriaClass() const { return &TlxDBDataFilterCriteria::kClass; }
const TClass* TlxDBDataController::GetRelationClass() const { return &TlxDBDataRelation::kClass; }
const TClass* TlxDBDataController::GetSummaryItemClass() const { return &TlxDBDataSummaryItem::kClass; }

TlxDBDataFilterCriteria& TlxDBDataController::DBFilter() const {
  return static_cast<TlxDBDataFilterCriteria&>(Filter());
}

void TlxDBDataController::CopyFrom(const TPersistent* source) {
  TlxCustomDataController::CopyFrom(source);
  const auto* other = dynamic_cast<const TlxDBDataController*>(source);
  if (other == nullptr)
    return;
  SetDataModeController(other->DataModeController());
  SetDataSource(other->DataSource());
  SetKeyFieldNames(other->KeyFieldNames());
  SetDetailKeyFieldNames(other->DetailKeyFieldNames());
  SetMasterKeyFieldNames(other->MasterKeyFieldNames());
  OnDetailHasChildren = other->OnDetailHasChildren;
}

// --- Properties

TDataSource* TlxDBDataController::DataSource() const { return DBProvider().DataLink().DataSource(); }

void TlxDBDataController::SetDataSource(TDataSource* source) {
  TlxDBDataLink& link = DBProvider().DataLink();
  if (source == link.DataSource())
    return;
  const bool was_active = link.Active();
  link.SetDataSource(source);
  if (link.Active() == was_active)
    UpdateFields();
  DataSourceChanged();
}

void TlxDBDataController::SetKeyFieldNames(const std::string& names) {
  if (names == key_field_names_)
    return;
  key_field_names_ = names;
  BindKeyField();
}

void TlxDBDataController::SetDetailKeyFieldNames(const std::string& names) {
  if (names == detail_key_field_names_)
    return;
  detail_key_field_names_ = names;
  KeyFieldNamesChanged();
}

void TlxDBDataController::SetMasterKeyFieldNames(const std::string& names) {
  if (names == master_key_field_names_)
    return;
  master_key_field_names_ = names;
  KeyFieldNamesChanged();
}

void TlxDBDataController::KeyFieldNamesChanged() {
  if (auto* relation = dynamic_cast<TlxDBDataRelation*>(GetMasterRelation()))
    relation->NotifyKeyFieldsChanged();
}

void TlxDBDataController::BindKeyField() {
  if (key_field_names_.empty()) {
    if (key_field_ != nullptr) {
      TlxCustomDataField* field = std::exchange(key_field_, nullptr);
      Fields().Remove(field);
    }
    Change(dccDataChanged);
    return;
  }
  if (key_field_ == nullptr)
    key_field_ = static_cast<TlxDBDataField*>(CreateInternalField());
  SetFieldNameBinding(*key_field_, key_field_names_, false);
}

// --- Dataset access

TDataSet* TlxDBDataController::GetDataSet() const { return DBProvider().DataSet(); }

int32_t TlxDBDataController::GetDataSetRecordCount() const {
  const TDataSet* dataset = GetDataSet();
  return dataset != nullptr && dataset->Active() ? dataset->RecordCount() : 0;
}

int32_t TlxDBDataController::GetDataSetRecNo() const {
  const TDataSet* dataset = GetDataSet();
  return dataset != nullptr && dataset->Active() ? dataset->RecNo() : -1;
}

void TlxDBDataController::SetDataSetRecNo(int32_t number) {
  if (TDataSet* dataset = GetDataSet())
    dataset->SetRecNo(number);
}

// --- Items by field

TlxDBDataField* TlxDBDataController::ItemDBField(int32_t item_index) const {
  return dynamic_cast<TlxDBDataField*>(ItemField(item_index));
}

std::string TlxDBDataController::GetItemFieldName(int32_t item_index) const {
  CheckItemRange(item_index);
  const TlxDBDataField* field = ItemDBField(item_index);
  return field != nullptr ? field->FieldName() : std::string();
}

TField* TlxDBDataController::GetItemField(int32_t item_index) const {
  const TlxDBDataField* field = ItemDBField(item_index);
  return field != nullptr ? field->Field() : nullptr;
}

TObject* TlxDBDataController::GetItemByFieldName(const std::string& name) const {
  for (int32_t item = 0; item < GetItemCount(); ++item) {
    const TlxDBDataField* field = ItemDBField(item);
    if (field != nullptr && AnsiCompareText(field->FieldName(), name) == 0)
      return GetItem(item);
  }
  return nullptr;
}

void TlxDBDataController::ChangeFieldName(int32_t item_index, const std::string& name) {
  TlxDBDataField* field = ItemDBField(item_index);
  if (field != nullptr && field->FieldName() != name)
    SetFieldNameBinding(*field, name, false);
}

// --- Field binding

void TlxDBDataController::SetFieldNameBinding(TlxDBDataField& field, const std::string& names, bool lookup_keys) {
  const TlxValueTypeClass old_type = field.ValueTypeClass();
  field.FreeSubFields();
  if (!lookup_keys)
    field.StoreFieldName(names);
  if (lxDBHasMultipleFieldNames(names) || (lookup_keys && !names.empty())) {
    TUpdateScope update(*this);
    if (!lookup_keys)
      field.SetField(nullptr);
    field.ReferTo(nullptr);
    size_t start = 0;
    for (;;) {
      const size_t end = names.find(';', start);
      const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
      auto* sub = static_cast<TlxDBDataField*>(CreateInternalField());
      field.AddSubField(sub);
      SetFieldNameBinding(*sub, name, false);
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  } else if (!lookup_keys) {
    field.ReferTo(nullptr);
    TlxDBDataField* same = nullptr;
    for (int32_t i = 0; !names.empty() && i < Fields().Count() && same == nullptr; ++i) {
      auto* other = dynamic_cast<TlxDBDataField*>(Fields().FieldAt(i));
      if (other != nullptr && other != &field && other->ParentField() == nullptr &&
          other->ReferenceField() == nullptr && AnsiCompareText(other->FieldName(), names) == 0)
        same = other;
    }
    if (same != nullptr) {
      field.ReferTo(same);
      Change(dccDataChanged);
    } else {
      if (names.empty()) {
        field.SetField(nullptr);
        field.ChangeValueTypeClass(nullptr);
      }
      StructureChanged();
    }
  }
  if (field.ValueTypeClass() != old_type && !field.IsInternal())
    ItemValueTypeClassChanged(ItemIndexOfField(&field));
}

void TlxDBDataController::BindDataField(TlxDBDataField& field, bool lookup_only) {
  if (field.ReferenceField() != nullptr)
    return;
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr)
    return;
  if (lookup_only && (field.ParentField() == nullptr || !field.ParentField()->IsLookup()))
    return;
  if (lxDBHasMultipleFieldNames(field.FieldName()))
    return;  // its sub-fields are bound one by one
  TField* old = field.Field();
  TField* found = nullptr;
  if (!reset_dataset_fields_ && !field.FieldName().empty()) {
    found = dataset->FindField(field.FieldName());
    if (found == nullptr)
      found = dataset->AggFields().FindField(field.FieldName());
  }
  field.SetField(found);
  if (found == nullptr) {
    field.NotifyValueTypeChanged();
    return;
  }
  field.BindToField(found, found != old);
  if (found->Lookup() && !lookup_only && field.SubFields().empty())
    SetFieldNameBinding(field, found->KeyFields(), true);
}

void TlxDBDataController::UpdateField(TlxCustomDataField& field) {
  if (auto* db_field = dynamic_cast<TlxDBDataField*>(&field))
    BindDataField(*db_field, false);
}

void TlxDBDataController::UpdateFields() {
  for (const bool lookup_only : {false, true}) {
    std::vector<TWeakRef<TlxDBDataField>> fields;
    for (int32_t i = 0; i < Fields().Count(); ++i)
      if (auto* field = dynamic_cast<TlxDBDataField*>(Fields().FieldAt(i)))
        fields.emplace_back(field);
    for (const TWeakRef<TlxDBDataField>& field : fields)
      if (TlxDBDataField* live = field.Get())
        BindDataField(*live, lookup_only);
  }
}

void TlxDBDataController::FieldDestroyed(TlxCustomDataField* field) {
  TlxCustomDataController::FieldDestroyed(field);
  Fields().SetFieldDestroyed(false);
}

void TlxDBDataController::OwnerLoaded() {
  if (!loaded_ && DBProvider().HasSourceFields())
    StructureChanged();
  TlxCustomDataController::OwnerLoaded();
  loaded_ = true;
}

bool TlxDBDataController::IsGridModeStructureChanged() const {
  if (TlxCustomDataController::IsGridModeStructureChanged() || in_grid_mode_buffer_update_)
    return true;
  const TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || dataset->Active() || !dataset->DefaultFields())
    return false;
  return (DBProvider().ActiveChanging() && reset_dataset_fields_) || dataset->ControlsDisabled();
}

void TlxDBDataController::ResetDataSetFields() {
  TStateScope resetting(reset_dataset_fields_, true);
  UpdateFields();
}

void TlxDBDataController::WatchComponent(TComponent* component) { component->FreeNotification(notifier_.get()); }

// --- Keys

bool TlxDBDataController::UsesRecordKeys() const { return key_field_ != nullptr && !IsGridMode(); }

std::vector<TlxDBDataField*> TlxDBDataController::KeyFieldList() const {
  std::vector<TlxDBDataField*> list;
  lxDBGetKeyFields(key_field_, list);
  return list;
}

void TlxDBDataController::GetKeyFieldList(std::vector<TlxCustomDataField*>& list) const {
  for (TlxDBDataField* field : KeyFieldList())
    list.push_back(field);
}

Variant TlxDBDataController::GetRecordKeyValue(int32_t record_index) {
  CheckRecordRange(record_index);
  const std::vector<TlxDBDataField*> keys = KeyFieldList();
  if (keys.empty())
    return Variant::Null();
  std::vector<Variant> values;
  for (TlxDBDataField* key : keys)
    values.push_back(GetFieldValue(record_index, *key));
  return ValuesOf(values);
}

Variant TlxDBDataController::GetDataSetKeyValue() const {
  const std::vector<TlxDBDataField*> keys = KeyFieldList();
  if (keys.empty())
    return Variant::Null();
  std::vector<Variant> values;
  for (const TlxDBDataField* key : keys) {
    const TField* field = key->Field();
    if (field == nullptr)
      lxDataControllerError(lxSDBKeyFieldNotFound);
    values.push_back(lxDBFieldValueOrNull(*field));
  }
  return ValuesOf(values);
}

int32_t TlxDBDataController::FindRecordIndexByKey(const Variant& key_value) {
  if (IsGridMode()) {
    std::vector<TlxCustomDataField*> keys;
    GetKeyFieldList(keys);
    for (int32_t record = 0; record < GetRecordCount(); ++record)
      if (lxVariantEquals(GetKeyValue(record, keys), key_value))
        return record;
    return -1;
  }
  const std::vector<TlxDBDataField*> keys = KeyFieldList();
  std::vector<Variant> parts;
  if (keys.empty() || !SplitKey(key_value, keys.size(), parts))
    return -1;
  TKeyValuesReader reader;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i]->ValueDef() == nullptr)
      return -1;
    reader.Put(*keys[i]->ValueDef(), parts[i]);
  }
  return FindRecordThroughReader(keys, reader);
}

int32_t TlxDBDataController::FindRecordThroughReader(const std::vector<TlxDBDataField*>& keys,
                                                     TlxValueDefReader& reader) {
  TlxDataControllerKeyLocateObject locate(this);
  locate.KeyFields().assign(keys.begin(), keys.end());
  locate.ReadFrom(reader);
  return locate.FindRecordIndex();
}

bool TlxDBDataController::LocateByKey(const Variant& key_value) {
  ReloadAfterPartWayLoads();
  const int32_t record = FindRecordIndexByKey(key_value);
  if (record == -1 && IsGridMode()) {
    TlxDBDataProvider& provider = DBProvider();
    TDataSet* dataset = GetDataSet();
    bool found = false;
    {
      provider.BeginLocate();
      TScopeExit end([&] { provider.EndLocate(); });
      found = dataset != nullptr && lxDBCanLocateKeyValues(dataset, key_field_names_, key_value) &&
              dataset->Locate(key_field_names_, key_value, {});
    }
    if (found)
      ChangeRowSelection(FocusedRowIndex(), true);
    return found;
  }
  const int32_t row = record >= 0 ? GetRowIndexByRecordIndex(record, true) : -1;
  ChangeFocusedRowIndex(row);
  return row != -1;
}

int32_t TlxDBDataController::LocateByKeyFields(const TlxDBKeyFieldsProc& fill) {
  std::vector<TlxDBDataField*> list;
  fill(list);
  if (list.empty())
    return -1;
  for (const TlxDBDataField* key : list)
    if (key->Field() == nullptr || key->ValueDef() == nullptr)
      return -1;
  TKeyFieldsDBReader reader(list);
  return FindRecordThroughReader(list, reader);
}

bool TlxDBDataController::SyncDataSetToRecord(int32_t record_index) {
  if (record_index < 0)
    return false;
  TDataSet* dataset = GetDataSet();
  TlxDBDataProvider& provider = DBProvider();
  if (UsesRecordKeys()) {
    const Variant key = GetRecordKeyValue(record_index);
    const Variant current = GetDataSetKeyValue();
    if (lxVariantEquals(key, current) && record_index == provider.CurrentRecordIndex()) {
      FinishEditing();
      return true;
    }
    FinishEditing();
    const TStateScope moving(provider.OwnMoveFlag(), true);
    return dataset != nullptr && dataset->Locate(key_field_names_, key, {});
  }
  FinishEditing();
  const TStateScope moving(provider.OwnMoveFlag(), true);
  if (dataset != nullptr)
    own_move_missed_ = !lxMoveToMeantRecord(*dataset, record_index - provider.CurrentRecordIndex()).reached;
  return true;
}

// --- Overrides

bool TlxDBDataController::CanFocusRecord(int32_t record) {
  TlxDBDataProvider& provider = DBProvider();
  if (record < 0 && !UseNewItemRowForEditing())
    return TlxCustomDataController::CanFocusRecord(record);  // no record to move the cursor to
  if ((provider.IsInserting() && record == provider.EditedRecordIndex()) || (UseNewItemRowForEditing() && record < 0)) {
    if (!provider.IsInserting() && record < 0)
      Post(false);
    return true;
  }
  bool answer = false;
  bool cursor_moved = false;
  const TlxRecordMeant meant = MeantRecord(record);
  provider.ForgetRecordsChangedInOwnMove();
  own_move_missed_ = false;
  const TAliveToken alive = AliveToken();
  {
    // Runs once the move's own scopes below have ended.
    const TScopeFail follow_failed_move([this, &alive, &cursor_moved] {
      if (alive.Alive() && cursor_moved)
        FollowProgramAfterFailedOwnMove();
    });
    // The move runs the program's AfterScroll, which may refresh the
    // master: that reload would free this detail clone while its move goes
    // on, and waits while the clone is at work.
    const TlxControllerWorkScope at_work(*this);
    BeginLocate();
    TScopeExit end([this] { EndLocate(); });
    const bool cursor_sync_detail = IsDBDetail() && DataModeController().DetailCursorSync();
    if (cursor_sync_detail && in_reset_dataset_current_) {
      answer = TlxCustomDataController::CanFocusRecord(record);
    } else {
      if (cursor_sync_detail)
        CheckCurrentQuery();
      cursor_moved = provider.IsSyncMode();
      answer = cursor_moved ? SyncDataSetToRecord(record) : TlxCustomDataController::CanFocusRecord(record);
    }
  }
  // The move ran the program's AfterScroll: the focus goes where the
  // cursor went, which is the record meant only when the program left it
  // there and changed nothing.
  if (cursor_moved)
    answer = FollowProgramAfterOwnMove(meant) && answer;
  AfterStorageLoaded();
  return answer;
}

int32_t TlxDBDataController::GetCurrentRecordIndex() const {
  if (IsGridMode())
    return DBProvider().DataLink().ActiveRecord();
  return TlxCustomDataController::GetCurrentRecordIndex();
}

bool TlxDBDataController::CanAccessFieldValue(const TlxCustomDataField& field) const {
  if (TlxCustomDataController::CanAccessFieldValue(field))
    return true;
  const auto* db_field = dynamic_cast<const TlxDBDataField*>(&field);
  return db_field != nullptr && db_field->Field() != nullptr;
}

bool TlxDBDataController::IsSmartRefresh() const { return DBProvider().IsSmartRefresh(); }

// The dataset edits, posts and deletes its cursor's record. That record
// must be the one the controller shows focused: where the cursor stands on
// a record no row shows (a load that ended part-way for a reason no handler
// gave), the program's edit of "the focused row" would land in a record the
// user cannot see. The program is told instead, and its next focus move
// gives it a record to work on. An empty dataset and a new record have nothing the
// controller could show in their place, and a dataset the controller does
// not edit (read-only, or not followed by the cursor) keeps the values in
// the controller's own focused record. An edit already open on a record
// the controller read stays with it, even when the focus has gone since
// (a view leaving its grid lets go of its rows before its editor writes
// what the user typed).
void TlxDBDataController::CheckCurrentRecordFocused() const {
  const TDataSet* dataset = GetDataSet();
  if (!DBProvider().CanModify() || dataset->IsEmpty() || IsNewItemRowFocused() || dataset->State() == dsInsert)
    return;
  const int32_t current = DBProvider().CurrentRecordIndex();
  const bool focused = FocusedRowIndex() >= 0 && FocusedRecordIndex() == current;
  if (current >= 0 && (focused || dataset->State() == dsEdit))
    return;
  lxDataControllerError(lxSDataCurrentRecordNotFocused);
}

// The providers of the dataset that waited for this load hear of the
// dataset's change however it ends. A failed load would otherwise leave them
// waiting for the next, and the next may be this controller's last: the
// detach in its destructor, where a program's handler that their reload
// runs could not raise. Their errors after a failed load are that load's
// (they read the same records), and its own error is the one told.
//
// A load that ended part-way ends as a whole one does: a focus on a
// record it did not reach is forgotten, and the mark of a locate it served
// does not outlive it.
//
// A reload inside the program's code of an operation under way on a
// dataset of the tree (a detail line's BeforePost that refreshes the
// customers) would post, give up or free the record of that operation: it
// waits for the operation's end (WaitForOperationInTree). While the form
// that owns the controller is being destroyed nothing is reloaded. The
// reload is the controller's own work on its dataset: a Refresh the
// program asks for meanwhile waits for its end.
//
// A reload asked for inside the controller's own reload (a handler that
// its load, or the freeing of its details, runs changes the dataset again)
// would free the records and detail objects the outer reload is working
// on: it waits for the outer one and runs once after it, in the same call.
// One asked for by that second load's handlers is not run in the call,
// which would go on without end for a handler that changes the dataset at
// every load: the records are out of date (MarkLoadOutOfDate). The second
// load's error, while the first load's error is on its way, is that load's error
// again (the same records read by the same handlers), and is not told
// twice.
void TlxDBDataController::ReloadStorage() {
  if (IsOwnerDestroying() || WaitForOperationInTree())
    return;
  if (reload_under_way_) {
    reload_asked_again_ = true;
    return;
  }
  const TAliveToken alive = AliveToken();
  const bool marked_before = LoadEndedPartWay();
  std::exception_ptr first_error;
  bool asked_again = false;
  for (int pass = 0; pass < 2 && alive.Alive(); ++pass) {
    reload_asked_again_ = false;
    reload_under_way_ = true;
    try {
      RunAsOperation(TDataSetOperation::kControllerWork, [this] { ReloadStorageNow(); });
    } catch (...) {
      if (first_error == nullptr)
        first_error = std::current_exception();
    }
    if (!alive.Alive())
      break;
    reload_under_way_ = false;
    asked_again = std::exchange(reload_asked_again_, false);
    if (!asked_again)
      break;
  }
  if (asked_again && alive.Alive())
    MarkLoadOutOfDate(marked_before);
  if (first_error != nullptr)
    std::rethrow_exception(first_error);
}

// The controller is at work for as long (IsAtWork): its reload also while
// what waited for the end of its operation on the dataset runs, since its
// callers go on with it after; its own edit not, as the edits end their
// callers' work, which look at nothing of the controller after them.
void TlxDBDataController::RunAsOperation(TDataSetOperation operation, const std::function<void()>& work) {
  std::optional<TlxControllerWorkScope> reloading;
  if (operation == TDataSetOperation::kControllerWork)
    reloading.emplace(*this);
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr) {
    const TlxControllerWorkScope at_work(*this);
    work();
    return;
  }
  const TDataSetOperationScope under_way(*dataset, operation);
  const TlxControllerWorkScope at_work(*this);
  work();
}
// The filter runs while the controller rebuilds its rows from its records,
// as a load reads them. A move, post, cancel, delete, insert or edit of the
// dataset that the program's OnFilterRecord makes would sync the focus of
// rows half rebuilt, and make the next list's filter of the same notice
// find the cursor elsewhere: it is refused as inside a load ("Die Ansicht
// liest gerade die Datensätze; ..."), the same at every call.
bool TlxDBDataController::DoFilterRecord(int32_t record) {
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !HasFilterRecordHandler())
    return TlxCustomDataController::DoFilterRecord(record);
  const TDataSetLoadScope reading(*dataset);
  const TProgramCodeCall program_code(dataset);
  return TlxCustomDataController::DoFilterRecord(record);
}

void TlxDBDataController::ReloadStorageNow() {
  FinishDataSetEditBeforeReload();
  TScopeExit tell_waiting([this] { DBProvider().NotifyWaitingProviders(); });
  TScopeExit settle([this] {
    ForgetVanishedFocus();
    DBProvider().ClearPostLocateMark();
  });
  BeginKeepState();
  TScopeExit end([this] { EndKeepState(); });
  TlxCustomDataController::ReloadStorage();
}

// The load's walk would give up the dataset's open edit (another view's of
// the same dataset: a detail's line while another detail of it loads) with
// what was typed into it. It is finished first, as a move of the focus
// finishes it: posted, or its post's error stops the load and the value
// stays. A new record nobody wrote to yet has nothing to lose. Grid mode
// reads no records.
void TlxDBDataController::FinishDataSetEditBeforeReload() {
  const TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !dataset->Active() || IsGridMode() || DBProvider().InInserting())
    return;
  if (dataset->State() == dsEdit || (dataset->State() == dsInsert && dataset->Modified()))
    FinishEditing();
}

// The walk finds the cursor's record again (RecordLoaded); until then the
// cursor is on no loaded record.
void TlxDBDataController::BeginStorageLoad() {
  if (!IsGridMode()) {
    DBProvider().SetCurrentRecordIndex(-1);
    ForgetEditEndedByDataSet();
  }
  TlxCustomDataController::BeginStorageLoad();
}

// An edit of a stored record that the dataset no longer has (posted or
// given up) ends when the dataset tells of its new state. A reload that
// comes first (the controls enabled again after a post) reads the records
// anew, and one that raised part-way keeps that notice from coming: the
// edited record's index, of the records before the load, would stand for
// the cursor's record in the settle and keep the focus off it.
void TlxDBDataController::ForgetEditEndedByDataSet() {
  TlxDBDataProvider& provider = DBProvider();
  const TDataSet* dataset = GetDataSet();
  if (provider.PostsEveryValueAtOnce() || dataset == nullptr || IsEditState(dataset->State()))
    return;
  if (provider.EditedRecordIndex() >= 0)
    provider.ResetEditing();
}

// A view's layout calls the program's text handlers, and a change of the
// dataset one made would free the rows under the read: the read is a load
// of the dataset whose records the rows were loaded from, which is kept
// until the next load, whatever changes meanwhile. In grid mode the rows
// are the dataset's own window, which the controller moves over as it
// reads: nothing is held.
void TlxDBDataController::KeepDataSetForViewReads(const TDataSet* dataset, bool grid_mode) {
  KeepWatchForViewReads(dataset != nullptr && !grid_mode ? dataset->RefusalWatch() : TSharedRefusalWatch());
}

bool TlxDBDataController::IsAtRest() const {
  if (!TlxCustomDataController::IsAtRest() || in_check_browse_mode_ || in_check_current_query_ ||
      in_reset_dataset_current_)
    return false;
  const TDataSet* dataset = GetDataSet();
  if (dataset == nullptr)
    return true;
  const TDataSetState state = dataset->State();
  return (state == dsBrowse || state == dsInactive) && !dataset->ControlsDisabled() && !DBProvider().IsDataSetBusy();
}

// Rows that vanished with a closed dataset leave no focused record behind.
void TlxDBDataController::ForgetVanishedFocus() {
  if (FocusedRowIndex() == -1 && FocusedRecordIndex() >= GetRecordCount())
    ControllerInfo().FocusingInfo().Clear();
}

void TlxDBDataController::RebuildStructure() {
  if (!IsGridMode())
    DBProvider().DataLink().SetBufferCount(1);
  TlxCustomDataController::RebuildStructure();
  if (DBProvider().IsActive())
    StructureChanged();
}

void TlxDBDataController::CheckFocusing() {
  TUpdateScope update(*this);
  TlxCustomDataController::CheckFocusing();
  TlxDBDataProvider& provider = DBProvider();
  if (!provider.IsSyncMode())
    return;
  if (IsRelationTemplate()) {
    if (!IsOwnerLoading() && !provider.ActiveChanging() && !provider.IsDataSetBusy() && CursorMovedSinceFollowed())
      PositionMasterChain();
    return;
  }
  if (UsesRecordKeys()) {
    const int32_t record =
        LocateByKeyFields([this](std::vector<TlxDBDataField*>& list) { lxDBGetKeyFields(key_field_, list); });
    if (record != provider.CurrentRecordIndex()) {
      provider.SetCurrentRecordIndex(record);
      TlxCustomDataController::CheckFocusing();
    }
  }
  FollowSourceRecord();
}

// The master chain follows the detail dataset's cursor where the program
// or the user moved it; the master moved on its own since (its cursor is
// not tied to the detail's) stays where it is when the detail's records
// are only read again. A record being written has no master yet: it is
// followed once it is stored.
bool TlxDBDataController::CursorMovedSinceFollowed() {
  const TDataSet* dataset = GetDataSet();
  if (dataset != nullptr && IsEditState(dataset->State()))
    return true;
  std::string record = dataset != nullptr && dataset->Active() ? dataset->GetBookmark() : std::string();
  if (record == followed_record_)
    return false;
  followed_record_ = std::move(record);
  return true;
}

// In sync mode the focus is on the record the dataset's cursor is on.
void TlxDBDataController::FollowSourceRecord() {
  if (Provider().LocateCount() > 0 && ControllerInfo().Focusing())
    return;
  const int32_t source = GetSourceCurrentRecordIndex();
  if (source != FocusedRecordIndex() && source < GetRecordCount() && !IsNewItemRowFocused())
    ControllerInfo().ResetFocusToSource();
}

void TlxDBDataController::RecordDeleted(int32_t record_index) {
  TlxCustomDataController::RecordDeleted(record_index);
  DBProvider().ForgetRecord(record_index);
}

bool TlxDBDataController::IsDataChangedLocked() const {
  if (TlxCustomDataController::IsDataChangedLocked())
    return true;
  const TDataSet* dataset = GetDataSet();
  return IsGridMode() && dataset != nullptr && dataset->State() == dsInsert;
}

void TlxDBDataController::SetItemValueTypeClass(int32_t item_index, TlxValueTypeClass value_type) {
  if (GetItemField(item_index) != nullptr)
    return;
  TlxCustomDataController::SetItemValueTypeClass(item_index, value_type);
}

bool TlxDBDataController::UsesItemDisplayText(int32_t item_index, bool flag) const {
  const TField* field = GetItemField(item_index);
  return !(flag && field != nullptr && lxDBIsCurrencyField(*field));
}

Variant TlxDBDataController::GetGroupingFieldValue(int32_t record_index, TlxCustomDataField& field) {
  auto* db_field = dynamic_cast<TlxDBDataField*>(&field);
  if (db_field == nullptr || !db_field->IsLookup())
    return TlxCustomDataController::GetGroupingFieldValue(record_index, field);
  const std::vector<TlxDBDataField*>& subs = db_field->SubFields();
  if (subs.empty())
    return Variant::Null();
  std::vector<Variant> values;
  for (TlxDBDataField* sub : subs)
    values.push_back(GetFieldValue(record_index, *sub));
  return ValuesOf(values);
}

Variant TlxDBDataController::GetFilterValue(int32_t record_index, TlxCustomDataField& field) {
  return GetGroupingFieldValue(record_index, field);
}

std::string TlxDBDataController::GetItemFilterFieldName(int32_t item_index) const {
  const TlxDBDataField* field = ItemDBField(item_index);
  if (field == nullptr)
    return TlxCustomDataController::GetItemFilterFieldName(item_index);
  const TField* bound = field->Field();
  if (bound == nullptr)
    return field->FieldName();
  if (!bound->Lookup())
    return lxDBFilterFieldName(bound, DBFilter().IgnoreOrigin());
  std::string names;
  for (const TlxDBDataField* sub : field->SubFields()) {
    if (!names.empty())
      names += ';';
    names += sub->Field() != nullptr ? lxDBFilterFieldName(sub->Field(), DBFilter().IgnoreOrigin()) : sub->FieldName();
  }
  return names;
}

bool TlxDBDataController::SourceRunsOperationCode() const {
  const TDataSet* dataset = GetDataSet();
  return dataset != nullptr && dataset->RunningOperationCode();
}

void TlxDBDataController::RunAsOwnEdit(const std::function<void()>& work) {
  RunAsOperation(TDataSetOperation::kControllerEdit, work);
}

void TlxDBDataController::RunWhenSourceOperationsEnd(const void* key, const std::function<void()>& work,
                                                     const std::function<void()>& dropped) {
  if (TDataSet* dataset = GetDataSet()) {
    dataset->RunWhenOperationsEnd(key, work, dropped);
    return;
  }
  work();
}

// While the form that owns the controller is being destroyed, the open
// edit is neither posted nor given up here (no BeforePost of the program's
// runs inside the destruction): it ends as closing its dataset ends it.
//
// The post runs the program's code to its end (AfterPost, the views told
// of the posted record and the handlers their paint calls), where a change
// of a master's dataset asks for the master's reload, which would free
// this detail clone before its details are finished: the controller is at
// work meanwhile, and that reload waits for the loop's idle moment.
void TlxDBDataController::FinishEditing() {
  if (IsOwnerDestroying())
    return;
  const TAliveToken alive = AliveToken();
  const TlxControllerWorkScope at_work(*this);
  const bool was_checking = std::exchange(in_check_browse_mode_, true);
  const TScopeExit checked([&] {
    if (alive.Alive())
      in_check_browse_mode_ = was_checking;
  });
  TDataSet* dataset = GetDataSet();
  if (dataset != nullptr && dataset->Active()) {
    dataset->DataEvent(deCheckBrowseMode, TDataEventInfo{});
    if (IsEditState(dataset->State())) {
      dataset->UpdateRecord();
      if (DBProvider().IsModified()) {
        if (!IsGridMode() && !IsSmartRefresh()) {
          TControlsDisabledScope disabled(*dataset);
          dataset->Post();
        } else {
          dataset->Post();
        }
      } else {
        Cancel();
      }
    }
  }
  if (alive.Alive())
    FinishDetailsEditing();
}

void TlxDBDataController::RefreshSource() {
  if (TDataSet* dataset = GetDataSet())
    dataset->Refresh();
}

// --- Master-detail

void TlxDBDataController::DetailDataChanged(TlxCustomDataRelation* relation) {
  TlxCustomDataController::DetailDataChanged(relation);
  if (Destroying() || !HasRelations())
    return;
  TlxCustomDataRelationList& list = RelationList();
  for (int32_t i = 0; i < list.Count(); ++i)
    if (auto* db_relation = dynamic_cast<TlxDBDataRelation*>(list.RelationAt(i)))
      db_relation->BindMasterKeyField();
}

void TlxDBDataController::SetMasterRelation(TlxCustomDataRelation* relation, int32_t master_record) {
  TlxCustomDataController::SetMasterRelation(relation, master_record);
  auto* db_relation = dynamic_cast<TlxDBDataRelation*>(relation);
  if (db_relation == nullptr || master_record == -1)
    return;
  master_detail_key_values_ = db_relation->GetMasterKeyValues(master_record);
  StructureChanged();
}

// --- Reading records from the dataset

void TlxDBDataController::ReadRecordFromDataSet(int32_t record_index) {
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !dataset->Active() || record_index == kLxNoEditedRecord)
    return;
  TlxValueDefDBReader reader;
  DataStorage().FillRecordFromReader(record_index, reader);
}

void TlxDBDataController::UpdateEditingRecord() {
  const int32_t record = Provider().EditedRecordIndex();
  if (record == kLxNoEditedRecord || record >= GetRecordCount())
    return;
  lxDBSaveExpandingAsGrouped(*this, record);
  ReadRecordFromDataSet(record);
  DataChanged(dckRecord, -1, record);
}

// --- Grid mode

void TlxDBDataController::CheckGridMode() const {
  if (!IsGridMode())
    lxDataControllerError(lxSDBNotInGridMode);
}

void TlxDBDataController::UpdateGridModeBufferCount() {
  if (!IsGridMode())
    return;
  {
    TStateScope updating(in_grid_mode_buffer_update_, true);
    DBProvider().DataLink().NotifyDataSetChanged();
  }
  // The resized window was loaded without a summary pass: the pass runs on
  // the window as it stands now, and the owner lays itself out after it as
  // after any other.
  SummaryChanged(false);
}

// The program's navigation (and the grid's, through its keys and its
// navigator) starts at rest: a load that ended part-way loads whole first,
// and the move then counts in every record.
void TlxDBDataController::GotoFirst() {
  ReloadAfterPartWayLoads();
  if (!IsGridMode())
    TlxCustomDataController::GotoFirst();
  else if (TDataSet* dataset = NavigableDataSet())
    dataset->First();
}

void TlxDBDataController::GotoLast() {
  ReloadAfterPartWayLoads();
  if (!IsGridMode())
    TlxCustomDataController::GotoLast();
  else if (TDataSet* dataset = NavigableDataSet())
    dataset->Last();
}

void TlxDBDataController::GotoNext() {
  ReloadAfterPartWayLoads();
  if (!IsGridMode())
    TlxCustomDataController::GotoNext();
  else if (TDataSet* dataset = NavigableDataSet())
    dataset->Next();
}

void TlxDBDataController::GotoPrev() {
  ReloadAfterPartWayLoads();
  if (!IsGridMode())
    TlxCustomDataController::GotoPrev();
  else if (TDataSet* dataset = NavigableDataSet())
    dataset->Prior();
}

void TlxDBDataController::MoveBy(int32_t distance) {
  ReloadAfterPartWayLoads();
  if (!IsGridMode())
    TlxCustomDataController::MoveBy(distance);
  else if (TDataSet* dataset = NavigableDataSet())
    dataset->MoveBy(distance);
}

bool TlxDBDataController::IsBOF() const {
  if (!IsGridMode())
    return TlxCustomDataController::IsBOF();
  const TDataSet* dataset = GetDataSet();
  return dataset == nullptr || dataset->Bof();
}

bool TlxDBDataController::IsEOF() const {
  if (!IsGridMode())
    return TlxCustomDataController::IsEOF();
  const TDataSet* dataset = GetDataSet();
  return dataset == nullptr || dataset->Eof();
}

void TlxDBDataController::ScrollInGridMode(int32_t distance) {
  TDataSet* dataset = GetDataSet();
  TlxDBDataLink& link = DBProvider().DataLink();
  if (!IsGridMode() || !DBProvider().IsDataAvailable() || distance == 0)
    return;
  if (distance < 0)
    distance -= link.ActiveRecord();
  else
    distance += link.RecordCount() - link.ActiveRecord() - 1;
  dataset->MoveBy(distance);
  RefreshPrevSelectionInfo();
  MarkFocusedRowSelected();
}

// The record the window lands on joins the selection: a multi-select list
// adds its bookmark, a single-select one selects its focused row.
void TlxDBDataController::MarkFocusedRowSelected() {
  if (!SelectsByBookmarks()) {
    SetFocusedSelected(true);
    return;
  }
  if (FocusedRowIndex() >= 0)
    ChangeRowSelection(FocusedRowIndex(), true);
}

bool TlxDBDataController::FocusSelectedRow(int32_t position) {
  if (!IsGridMode())
    return TlxCustomDataController::FocusSelectedRow(position);
  // The selected record need not lie in the window: the dataset goes to it
  // and the window follows.
  TDataSet* dataset = GetDataSet();
  const std::string bookmark = GetSelectedBookmark(position);
  if (dataset == nullptr || bookmark.empty() || !dataset->BookmarkValid(bookmark))
    return false;
  dataset->GotoBookmark(bookmark);
  return GetRowBookmark(FocusedRowIndex()) == bookmark;
}

std::string TlxDBDataController::GetRowBookmark(int32_t row) {
  bool program_moved = false;
  return PeekRowBookmark(row, program_moved);
}

// The move to the row runs the program's AfterScroll, which may move on
// (a handler that skips records): the bookmark is then none of the row's,
// and the cursor goes back to where the peek began.
std::string TlxDBDataController::PeekRowBookmark(int32_t row, bool& program_moved) {
  program_moved = false;
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !dataset->Active() || row < 0 || row >= GetRowCount())
    return {};
  const int32_t record = GetRowInfo(row).RecordIndex;
  const int32_t distance = record - DBProvider().DataLink().ActiveRecord();
  if (distance == 0)
    return dataset->GetBookmark();
  const int32_t count = dataset->RecordCount();
  const TScopeExit follow([this, dataset, count] { FollowRecordsChangedInPeek(*dataset, count); });
  return MoveToRowAndBack(*dataset, distance, program_moved);
}

std::string TlxDBDataController::MoveToRowAndBack(TDataSet& dataset, int32_t distance, bool& program_moved) {
  TlxDBDataProvider& provider = DBProvider();
  BeginCursorPeek();
  TScopeExit end_peek([this] { EndCursorPeek(); });
  provider.LockNotify();
  TScopeExit unlock([&] { provider.UnlockNotify(); });
  const std::string start = dataset.GetBookmark();
  const TlxMeantMove move = lxMoveToMeantRecord(dataset, distance);
  program_moved = !move.reached;
  if (program_moved) {
    dataset.GotoBookmark(start);
    return {};
  }
  std::string bookmark = dataset.GetBookmark();
  dataset.MoveBy(-move.moved);
  return bookmark;
}

// The peek holds the window's notices back, and the one the controls send
// when they come back is taken for a scroll: a record the program's
// AfterScroll deleted or added meanwhile would stay listed, or unlisted,
// and a row would show no record. The window follows once the peek has
// ended, also when the handler raised.
void TlxDBDataController::FollowRecordsChangedInPeek(const TDataSet& dataset, int32_t count) {
  if (dataset.Active() && dataset.RecordCount() != count)
    DBProvider().DataLink().NotifyDataSetChanged();
}

std::string TlxDBDataController::GetSelectedBookmark(int32_t position) const {
  CheckGridMode();
  if (IsSingleSelect())
    return const_cast<TlxDBDataController*>(this)->GetRowBookmark(FocusedRowIndex());
  return bookmark_selection_->At(position);
}

int32_t TlxDBDataController::GetSelectedBookmarkCount() const {
  CheckGridMode();
  return bookmark_selection_->Count();
}

std::string TlxDBDataController::GetSelectionAnchorBookmark() const {
  CheckGridMode();
  return bookmark_selection_->Anchor();
}

bool TlxDBDataController::IsRowSelectedByBookmark(int32_t row) {
  return bookmark_selection_->Contains(GetRowBookmark(row));
}

void TlxDBDataController::ChangeRowSelection(int32_t row, bool select) {
  if (!SelectsByBookmarks()) {
    TlxCustomDataController::ChangeRowSelection(row, select);
    return;
  }
  const std::string bookmark = RowBookmarkToSelect(row);
  if (bookmark.empty())
    return;
  if (select)
    bookmark_selection_->Add(bookmark);
  else
    bookmark_selection_->Remove(bookmark);
  // The views told of the selection read the rows' bookmarks, which runs
  // the program's AfterScroll: one that deleted or hid a selected record
  // took it out of the selection, and the user is told rather than left to
  // delete fewer records than he chose.
  const int32_t selected = bookmark_selection_->Count();
  Change(dccSelection);
  if (bookmark_selection_->Count() != selected)
    lxRefuseActOnMovedRecord(TlxActOnRecord::kSelect);
}

// Only a multi-select list keeps its selection as bookmarks; a single-select
// one (a lookup list in grid mode) selects its focused row as any other, so
// that its selected count and its selected rows come from the same place.
bool TlxDBDataController::SelectsByBookmarks() const { return IsGridMode() && !IsSingleSelect(); }

int32_t TlxDBDataController::GetSelectedCount() const {
  if (!SelectsByBookmarks())
    return TlxCustomDataController::GetSelectedCount();
  return bookmark_selection_->Count();
}

// A multi-select list in grid mode selects by bookmarks only: clearing and
// asking go to the same list that counts the selection.
void TlxDBDataController::ClearSelection() {
  TlxCustomDataController::ClearSelection();
  if (!SelectsByBookmarks() || bookmark_selection_->Count() == 0)
    return;
  bookmark_selection_->Clear();
  Change(dccSelection);
}

bool TlxDBDataController::IsRowSelected(int32_t row) const {
  if (!SelectsByBookmarks())
    return TlxCustomDataController::IsRowSelected(row);
  auto& self = const_cast<TlxDBDataController&>(*this);
  const std::string bookmark = self.GetRowBookmark(row);
  return !bookmark.empty() && bookmark_selection_->Contains(bookmark);
}

int32_t TlxDBDataController::GetSelectedRowIndex(int32_t position) const {
  if (!SelectsByBookmarks())
    return TlxCustomDataController::GetSelectedRowIndex(position);
  auto& self = const_cast<TlxDBDataController&>(*this);
  // Reading a row's bookmark may follow records the program changed,
  // which drops bookmarks no longer valid from the list: the one wanted is
  // a copy.
  const std::string wanted = bookmark_selection_->At(position);
  for (int32_t row = 0; row < GetRowCount(); ++row)
    if (self.GetRowBookmark(row) == wanted)
      return row;
  return -1;
}

int32_t TlxDBDataController::GetSelectionAnchorRowIndex() const {
  return IsGridMode() ? -1 : TlxCustomDataController::GetSelectionAnchorRowIndex();
}

bool TlxDBDataController::HasSelectionAnchor() const {
  return IsGridMode() ? !bookmark_selection_->Anchor().empty() : TlxCustomDataController::HasSelectionAnchor();
}

void TlxDBDataController::SetSelectionAnchor(int32_t row) {
  if (!IsGridMode()) {
    TlxCustomDataController::SetSelectionAnchor(row);
    return;
  }
  if (row < 0 || row >= GetRowCount())
    lxDataControllerError(lxSDataRowIndexError);
  bookmark_selection_->SetAnchor(RowBookmarkToSelect(row));
}

void TlxDBDataController::SelectAll() {
  if (!SelectsByBookmarks()) {
    TlxCustomDataController::SelectAll();
    return;
  }
  TDataSet* dataset = GetDataSet();
  TlxDBDataProvider& provider = DBProvider();
  {
    provider.LockNotify();
    TScopeExit unlock([&] { provider.UnlockNotify(); });
    provider.SavePos();
    TScopeExit restore([&] { provider.RestorePos(); });
    TScopeFail forget([this] { bookmark_selection_->Clear(); });
    bookmark_selection_->Clear();
    for (lxFirstMeantRecord(*dataset, TlxActOnRecord::kSelect); !dataset->Eof();
         lxStepToMeantRecord(*dataset, 1, TlxActOnRecord::kSelect))
      if (CanSelectRow(-1))
        bookmark_selection_->Append(dataset->GetBookmark());
  }
  Change(dccSelection);
  AfterStorageLoaded();
}

// A range that differs from the listed one by one record at either end
// changes only that end.
bool TlxDBDataController::TrySelectOneStep(const std::string& low, const std::string& high, bool after_anchor) {
  TlxDBDataSelection& list = *bookmark_selection_;
  TDataSet* dataset = GetDataSet();
  const int32_t count = list.Count();
  if (count == 0)
    return false;
  if (DBProvider().CompareBookmarks(low, high) == 0) {
    list.Clear();
    if (CanSelectRow(-1))
      list.Append(low);
    return true;
  }
  const auto neighbour = [&](const std::string& bookmark, int32_t step) {
    lxGoToMeantBookmark(*dataset, bookmark, TlxActOnRecord::kSelect);
    return lxStepToMeantRecord(*dataset, step, TlxActOnRecord::kSelect) == step ? dataset->GetBookmark()
                                                                                : std::string();
  };
  if (after_anchor) {
    if (list.At(0) != low)
      return false;
    if (count >= 2 && list.At(count - 2) == high) {
      list.RemoveAt(count - 1);
      return true;
    }
    if (neighbour(high, -1) == list.At(count - 1)) {
      if (CanSelectRow(-1))
        list.Append(high);
      return true;
    }
    return false;
  }
  if (list.At(count - 1) != high)
    return false;
  if (count >= 2 && list.At(1) == low) {
    list.RemoveAt(0);
    return true;
  }
  if (neighbour(low, 1) == list.At(0)) {
    if (CanSelectRow(-1))
      list.InsertFirst(low);
    return true;
  }
  return false;
}

void TlxDBDataController::SelectBookmarkRange(const std::string& low, const std::string& high) {
  TDataSet* dataset = GetDataSet();
  TScopeFail forget([this] { bookmark_selection_->Clear(); });
  lxGoToMeantBookmark(*dataset, low, TlxActOnRecord::kSelect);
  while (!dataset->Eof()) {
    const std::string bookmark = dataset->GetBookmark();
    if (!bookmark_selection_->Contains(bookmark) && CanSelectRow(-1))
      bookmark_selection_->Add(bookmark);
    if (DBProvider().CompareBookmarks(bookmark, high) >= 0)
      break;
    lxStepToMeantRecord(*dataset, 1, TlxActOnRecord::kSelect);
  }
}

void TlxDBDataController::SelectFromAnchor(int32_t row, bool keep_selection) {
  if (!SelectsByBookmarks()) {
    TlxCustomDataController::SelectFromAnchor(row, keep_selection);
    return;
  }
  if (row < 0 || row >= GetRowCount())
    lxDataControllerError(lxSDataRowIndexError);
  TDataSet* dataset = GetDataSet();
  if (!HasSelectionAnchor() || (dataset->State() == dsInsert && dataset->Eof()))
    return;
  const std::string target = RowBookmarkToSelect(row);
  TlxDBDataProvider& provider = DBProvider();
  {
    provider.LockNotify();
    TScopeExit unlock([&] { provider.UnlockNotify(); });
    provider.SavePos();
    TScopeExit restore([&] { provider.RestorePos(); });
    const std::string& anchor = bookmark_selection_->Anchor();
    const bool after_anchor = provider.CompareBookmarks(anchor, target) <= 0;
    const std::string low = after_anchor ? anchor : target;
    const std::string high = after_anchor ? target : anchor;
    if (keep_selection || !TrySelectOneStep(low, high, after_anchor)) {
      if (!keep_selection)
        bookmark_selection_->Clear();
      SelectBookmarkRange(low, high);
    }
  }
  Change(dccSelection);
  AfterStorageLoaded();
}

void TlxDBDataController::DeleteSelection() {
  if (!SelectsByBookmarks()) {
    TlxCustomDataController::DeleteSelection();
    return;
  }
  if (bookmark_selection_->Count() == 0 || !Provider().CanDelete())
    return;
  Provider().DeleteSelection();
}

bool TlxDBDataController::ExecuteAction(TObject* action) {
  return TlxCustomDataController::ExecuteAction(action) || DBProvider().DataLink().ExecuteAction(action);
}

bool TlxDBDataController::UpdateAction(TObject* action) {
  return TlxCustomDataController::UpdateAction(action) || DBProvider().DataLink().UpdateAction(action);
}
