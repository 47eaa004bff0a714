/*
 * Connects a lookup editor to a list held in a dataset, turning keys into display texts and typed
 * text into list records. Outside grid mode the list's data controller answers both; in grid mode
 * the dataset itself is searched, and the texts found for keys are cached. When the edited field
 * is a lookup field, Changed and UpdateLookupField derive the list source, the key fields and the
 * display column from it. Searches that move the dataset's cursor run between LockListDataChanged
 * and UnlockListDataChanged, which must stay paired.
 */
#include "editors/kinds/lookup/db_lookup_edit_win.h"

#include "data/db/db_data_controller.h"
#include "data/db/db_data_field.h"
#include "editors/kinds/db/db_edit_default_values_provider.h"
#include "editors/kinds/lookup/db_lookup_links.h"
#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/base/component.h"

namespace {

constexpr const char* kCircularDataLink = "Zirkuläre Datenverbindungen sind nicht erlaubt";
constexpr const char* kPropertyDefinedByLookupField = "Eigenschaft bereits durch Lookup-Feld definiert";

}  // namespace

// --- lookup data ----------------------------------------------------------------------------

void TlxCustomDBLookupEditLookupData::SetCurrentKeyFromRecord(int32_t record_index) {
  auto* properties = static_cast<TlxCustomDBLookupEditProperties*>(LookupProperties());
  TlxDBDataController* controller = properties->GetListDBDataController();
  // A negative index means that no record is chosen: the key becomes Null instead of keeping its
  // old value.
  if (record_index < 0 || controller == nullptr) {
    StoreCurrentKey(Variant::Null());
    return;
  }
  StoreCurrentKey(controller->GetRecordKeyValue(record_index));
}

void TlxCustomDBLookupEditLookupData::SyncFocusedRecord() {
  auto* properties = static_cast<TlxCustomDBLookupEditProperties*>(LookupProperties());
  TlxDBDataController* controller = properties->GetListDBDataController();
  if (controller == nullptr)
    return;
  // The locate moves the list's cursor, which must not be taken for a change of the list's data.
  // The scope exit stands outside the try, so the lock is released after either handler too.
  properties->LockListDataChanged();
  TScopeExit unlock([properties] { properties->UnlockListDataChanged(); });
  try {
    controller->LocateByKey(CurrentKey());
  } catch (const EVariantError&) {
    // A key of the wrong shape has no row.
  } catch (const EDatabaseError&) {
    // Nor has a key the list dataset cannot search.
  }
}

// --- properties -----------------------------------------------------------------------------

TlxCustomDBLookupEditProperties::TlxCustomDBLookupEditProperties(TPersistent* owner)
    : TlxCustomLookupEditProperties(owner) {}

TlxCustomDBLookupEditProperties::~TlxCustomDBLookupEditProperties() {
  // The lookup field may outlive these properties: stop watching it first.
  SetLookupField(nullptr);
  free_notificator_.reset();
  lookup_cache_.reset();
  cached_lookup_source_.reset();
}

TlxCustomDataController* TlxCustomDBLookupEditProperties::GetListDataController() const {
  return GetListDBDataController();
}

TField* TlxCustomDBLookupEditProperties::GetDataField() const {
  // The edited field is known only through the default values provider. Without one, or with one
  // that is not of the database kind, there is no data field and therefore no lookup field either.
  IlxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  if (provider == nullptr)
    return nullptr;
  auto* db_provider = dynamic_cast<TlxCustomDBEditDefaultValuesProvider*>(provider->GetProviderObject());
  return db_provider != nullptr ? db_provider->Field() : nullptr;
}

TField* TlxCustomDBLookupEditProperties::GetLookupField() const {
  TField* field = GetDataField();
  // The answer is worked out anew on each call, while lookup_field_ holds the field last applied.
  // A field being destroyed counts as none, so UpdateLookupField, when called from the free
  // notification, lets go of it.
  if (field == nullptr || field->FieldKind() != fkLookup || field->ComponentState().Contains(csDestroying))
    return nullptr;
  return field;
}

TField* TlxCustomDBLookupEditProperties::GetDisplayField() const {
  const int32_t index = GetActualDisplayColumnIndex();
  return index == -1 ? nullptr : GetListColumnField(index);
}

TDataSet* TlxCustomDBLookupEditProperties::ListDataSet() const {
  TlxDBDataController* controller = GetListDBDataController();
  return controller != nullptr ? controller->GetDataSet() : nullptr;
}

// True when the single key field is also the displayed field, so that a key can serve as its own
// text. Key names such as "ID;LANG" name two fields and do not qualify. Outside lsEditList the
// field must be a string field as well.
bool TlxCustomDBLookupEditProperties::IsKeyDisplayField() const {
  const std::string names = KeyFieldNames();
  if (names.empty() || names.find(';') != std::string::npos)
    return false;
  TDataSet* dataset = ListDataSet();
  if (dataset == nullptr)
    return false;
  TField* key_field = dataset->FindField(names);
  if (key_field == nullptr || key_field != GetDisplayField())
    return false;
  return DropDownListStyle() == lsEditList || dynamic_cast<TStringField*>(key_field) != nullptr;
}

void TlxCustomDBLookupEditProperties::CheckNotDefinedByLookupField() const {
  // syncing_ is set while SetLookupField applies the lookup field's own settings; at other times a
  // list defined by a lookup field refuses changes by raising an exception.
  if (IsDefinedByLookupField() && !syncing_)
    DatabaseError(kPropertyDefinedByLookupField);
}

bool TlxCustomDBLookupEditProperties::IsCircularLink(const TDataSource* list_source) const {
  TField* data_field = GetDataField();
  if (data_field == nullptr || list_source == nullptr)
    return false;
  return lxIsCircularDataLink(data_field->DataSet(), list_source->DataSet());
}

void TlxCustomDBLookupEditProperties::CheckCircularLink() const {
  TlxDBDataController* controller = GetListDBDataController();
  if (controller != nullptr && IsCircularLink(controller->DataSource()))
    DatabaseError(kCircularDataLink);
}

// --- settings -------------------------------------------------------------------------------

void TlxCustomDBLookupEditProperties::SetGridMode(bool value) {
  if (value == GridMode())
    return;
  // The cache is created or dropped before Changed runs, because Changed passes the grid mode on
  // to the list controller and derives the link again.
  if (value)
    lookup_cache_ = std::make_unique<TlxLookupList>();
  else
    lookup_cache_.reset();
  Changed();
}

std::string TlxCustomDBLookupEditProperties::KeyFieldNames() const {
  TlxDBDataController* controller = GetListDBDataController();
  return controller != nullptr ? controller->KeyFieldNames() : std::string();
}

void TlxCustomDBLookupEditProperties::SetKeyFieldNames(const std::string& names) {
  CheckNotDefinedByLookupField();
  if (TlxDBDataController* controller = GetListDBDataController())
    controller->SetKeyFieldNames(names);
}

std::string TlxCustomDBLookupEditProperties::ListFieldNames() const {
  std::string names;
  // Columns NAME and CITY give "NAME;CITY"; a list without columns gives an empty string.
  for (int32_t i = 0; i < GetListColumnCount(); ++i) {
    std::string name;
    GetListColumnFieldName(i, name);
    if (i > 0)
      names += ';';
    names += name;
  }
  return names;
}

void TlxCustomDBLookupEditProperties::SetListFieldNames(const std::string& names) {
  // Read before the columns are replaced, because the names are derived from the columns and not
  // stored.
  const std::string old_names = ListFieldNames();
  {
    BeginListColumnsUpdate();
    TScopeExit end([this] { EndListColumnsUpdate(); });
    // The new names may lack the lookup field's result column and may be fewer than before. The
    // column is therefore seen to and the display index clamped within the same column update.
    SetListColumnFieldNames(names);
    UpdateDisplayColumnFromLookupField();
    ClampDisplayColumnIndex();
  }
  if (old_names != names)
    Changed();
}

void TlxCustomDBLookupEditProperties::SetDisplayColumnIndex(int32_t index) {
  CheckNotDefinedByLookupField();
  TlxCustomLookupEditProperties::SetDisplayColumnIndex(index);
}

int32_t TlxCustomDBLookupEditProperties::GetDisplayColumnIndex() const {
  TField* lookup_field = GetLookupField();
  // A lookup field with a result field dictates the display column, whatever index was set. The
  // result is -1 while no column shows that field.
  if (lookup_field != nullptr && !lookup_field->LookupResultField().empty())
    return IndexOfListColumnField(lookup_field->LookupResultField());
  return TlxCustomLookupEditProperties::GetDisplayColumnIndex();
}

// --- the lookup field -----------------------------------------------------------------------

void TlxCustomDBLookupEditProperties::UpdateLookupField() {
  // The link is applied before the check, since CheckCircularLink examines the data source that
  // the controller has by then.
  SetLookupField(GetLookupField());
  CheckCircularLink();
}

void TlxCustomDBLookupEditProperties::UpdateDisplayColumnFromLookupField() {
  TField* lookup_field = GetLookupField();
  if (lookup_field != nullptr && !lookup_field->LookupResultField().empty())
    AddListColumnForField(lookup_field->LookupResultField());
}

void TlxCustomDBLookupEditProperties::HandleLookupSourceFreeNotification(TComponent* /*sender*/) {
  UpdateLookupField();
}

void TlxCustomDBLookupEditProperties::SetLookupField(TField* field) {
  if (field == lookup_field_)
    return;
  // Stored before the list is touched: SetListFieldNames below can end in Changed, which comes
  // back here through UpdateLookupField and must find the field already in place to stop at the
  // test above.
  lookup_field_ = field;
  TlxDBDataController* controller = GetListDBDataController();
  if (field == nullptr) {
    free_notificator_.reset();
    lookup_source_ = nullptr;
    // Only the data source made here is taken away from the controller; a list source set in
    // another way stays.
    if (controller != nullptr && cached_lookup_source_ != nullptr &&
        controller->DataSource() == cached_lookup_source_.get())
      controller->SetDataSource(nullptr);
    return;
  }
  // One data source serves successive lookup fields: it survives a reset to no field, and only its
  // dataset is exchanged.
  if (cached_lookup_source_ == nullptr)
    cached_lookup_source_ = std::make_unique<TDataSource>(nullptr);
  lookup_source_ = cached_lookup_source_.get();
  // A fresh notificator watches just the new field. When that field is freed, the handler asks for
  // the lookup field again, so lookup_field_ is not left pointing at it.
  free_notificator_ = std::make_unique<TlxFreeNotificator>(nullptr);
  free_notificator_->OnFreeNotification = [this](TComponent* sender) { HandleLookupSourceFreeNotification(sender); };
  free_notificator_->AddSender(field);
  lookup_source_->SetDataSet(field->LookupDataSet());
  if (controller == nullptr)
    return;
  // Without this flag SetKeyFieldNames below would be refused by CheckNotDefinedByLookupField, as
  // the list now belongs to the lookup field.
  TStateScope<bool> syncing(syncing_, true);
  // The list's own data changes must not re-enter while it is being set up.
  TlxLookupPropertiesLock lock(this);
  controller->SetDataSource(lookup_source_);
  // Existing columns are kept when one of them already shows the result field; otherwise the list
  // is set up anew from that field.
  if (IndexOfListColumnField(field->LookupResultField()) == -1)
    SetListFieldNames(field->LookupResultField());
  SetKeyFieldNames(field->LookupKeyFields());
  SetListFieldIndex(0);
}

// --- overrides ------------------------------------------------------------------------------

void TlxCustomDBLookupEditProperties::Assign(const TPersistent* source) {
  const auto* db_lookup = dynamic_cast<const TlxCustomDBLookupEditProperties*>(source);
  if (db_lookup == nullptr) {
    TlxCustomLookupEditProperties::Assign(source);
    return;
  }
  TUpdateScope end(*this);
  TlxCustomLookupEditProperties::Assign(source);
  SetCaseSensitiveSearch(db_lookup->CaseSensitiveSearch());
  // With a lookup field the key fields come from that field, and setting them here would raise an
  // exception.
  if (!IsDefinedByLookupField())
    SetKeyFieldNames(db_lookup->KeyFieldNames());
}

void TlxCustomDBLookupEditProperties::ReleaseDefaultValuesProvider() {
  TlxCustomLookupEditProperties::ReleaseDefaultValuesProvider();
  // The lookup field went with the provider: derive the list settings
  // again without telling the editors.
  BeginUpdate();
  TScopeExit end([this] { EndUpdate(false); });
  Changed();
}

void TlxCustomDBLookupEditProperties::Changed() {
  // The order matters: cached texts may no longer fit the settings, so they go first. The
  // controller learns the grid mode before a lookup field can attach its source, and the inherited
  // Changed runs last, when the derived list settings are in place.
  ClearLookupCache();
  if (TlxDBDataController* controller = GetListDBDataController())
    controller->DataModeController().SetGridMode(GridMode());
  UpdateLookupField();
  UpdateDisplayColumnFromLookupField();
  TlxCustomLookupEditProperties::Changed();
}

const TClass* TlxCustomDBLookupEditProperties::GetEditControlClass() const { return &TlxCustomDBLookupEdit::kClass; }

TAlignment TlxCustomDBLookupEditProperties::GetDefaultHorzAlignment() const {
  if (TField* field = GetDisplayField())
    return field->Alignment();
  return TlxCustomLookupEditProperties::GetDefaultHorzAlignment();
}

int32_t TlxCustomDBLookupEditProperties::GetDefaultMaxLength() const {
  if (TField* field = GetDisplayField())
    return field->Size();
  return TlxCustomLookupEditProperties::GetDefaultMaxLength();
}

int32_t TlxCustomDBLookupEditProperties::CanUseFieldDisplayFormat(bool edit_focused) const {
  // For a lookup field the result is 1, or 2 while the editor has the focus. GetEmptyValue builds
  // its key of several parts only for 2.
  if (GetLookupField() != nullptr)
    return edit_focused ? 2 : 1;
  return TlxCustomLookupEditProperties::CanUseFieldDisplayFormat(edit_focused);
}

void TlxCustomDBLookupEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                            bool edit_focused) const {
  // Without the focus the key is its own text: "DE" shows as "DE" with no search, even if the list
  // has no such record.
  if (IsKeyDisplayField() && DropDownListStyle() != lsEditList && !edit_focused) {
    display_value = Variant(VarToStr(edit_value));
    return;
  }
  TlxCustomLookupEditProperties::ConvertToDisplayValue(edit_value, display_value, edit_focused);
}

bool TlxCustomDBLookupEditProperties::IsIncrementalFiltering() const {
  return !GridMode() && TlxCustomLookupEditProperties::IsIncrementalFiltering();
}

void TlxCustomDBLookupEditProperties::GetNullKey(Variant& key) const { key = lxLookupNullKey(KeyFieldNames()); }

bool TlxCustomDBLookupEditProperties::UsesTextAsEditValue() const {
  // Typed text can stand as the edit value only where the displayed field is the key itself.
  return DropDownListStyle() == lsEditList && IsKeyDisplayField();
}

void TlxCustomDBLookupEditProperties::LockListDataChanged() {
  TlxCustomLookupEditProperties::LockListDataChanged();
  TlxDBDataController* controller = GetListDBDataController();
  if (controller == nullptr || !controller->IsGridMode())
    return;
  // The count records that a locate bracket was opened, so that UnlockListDataChanged knows it has
  // one to close.
  grid_mode_locks_.Begin();
  // The locate bracket keeps the list grid from following the cursor
  // moves that find the texts of keys.
  controller->BeginLocate();
}

void TlxCustomDBLookupEditProperties::UnlockListDataChanged() {
  // Tests the count and not the controller's grid mode, so a bracket that was opened is closed
  // even if the mode has changed since. The steps undo those of LockListDataChanged in reverse
  // order.
  if (grid_mode_locks_.Updating()) {
    if (TlxDBDataController* controller = GetListDBDataController())
      controller->EndLocate();
    grid_mode_locks_.End();
  }
  TlxCustomLookupEditProperties::UnlockListDataChanged();
}

// The text searches of these properties move the dataset's cursor, and such a move can arrive here
// as a list change. in_own_locate_ tells it from a real one; otherwise a search could empty the
// cache that it is about to fill.
void TlxCustomDBLookupEditProperties::HandleListDataChanged(TObject* sender) {
  // Texts cached for keys go stale with the list's data, also while the
  // properties themselves hold back their change notification.
  if (!in_own_locate_)
    ClearLookupCache();
  TlxCustomLookupEditProperties::HandleListDataChanged(sender);
}

void TlxCustomDBLookupEditProperties::ClearLookupCache() const {
  if (lookup_cache_ != nullptr)
    lookup_cache_->Clear();
}

// --- texts and searches ---------------------------------------------------------------------

int32_t TlxCustomDBLookupEditProperties::FindRecordIndexByKey(const Variant& key) const {
  TlxDBDataController* controller = GetListDBDataController();
  if (controller == nullptr)
    return -1;
  try {
    // A key that cannot be compared with the list's keys counts as not found.
    return controller->FindRecordIndexByKey(key);
  } catch (const EVariantError&) {
    return -1;
  }
}

std::string TlxCustomDBLookupEditProperties::LocateDisplayText(const Variant& key) const {
  TDataSet* dataset = ListDataSet();
  TField* display_field = GetDisplayField();
  // Each failure below gives an empty text, which a caller cannot tell from a found record whose
  // display field is empty.
  if (dataset == nullptr || !dataset->Active() || display_field == nullptr)
    return {};
  const std::string names = KeyFieldNames();
  // Tested before the search because, unlike FindByText, this method catches no exception that
  // Locate may raise.
  if (!lxDBCanLocateKeyValues(dataset, names, key))
    return {};
  TStateScope<bool> locating(in_own_locate_, true);
  if (!dataset->Locate(names, key, TLocateOptions{}))
    return {};
  // Locate has moved the dataset to the matching record, so the field now holds that record's
  // text. The cursor is not moved back here.
  return display_field->AsString();
}

void TlxCustomDBLookupEditProperties::GridModeDisplayText(const Variant& key, std::string& text) const {
  int32_t position = 0;
  // On a miss, position tells where the key belongs, and Insert below relies on it. The cache must
  // therefore not change between the two calls.
  if (lookup_cache_->Find(key, position)) {
    text = lookup_cache_->ItemAt(position).DisplayText;
    return;
  }
  // Reading a text is const for callers, yet the search has to lock the list and move its cursor.
  auto* self = const_cast<TlxCustomDBLookupEditProperties*>(this);
  {
    self->LockListDataChanged();
    TScopeExit unlock([self] { self->UnlockListDataChanged(); });
    text = LocateDisplayText(key);
  }
  // A missing key is cached too, so that it is not searched again.
  if (lookup_cache_ != nullptr)
    lookup_cache_->Insert(position, key, text);
}

void TlxCustomDBLookupEditProperties::GetDisplayText(const Variant& key, std::string& text) const {
  // The text is cleared first, so it stays empty without a display column, without a controller or
  // for a key that has no record.
  text.clear();
  const int32_t column = GetActualDisplayColumnIndex();
  TlxDBDataController* controller = GetListDBDataController();
  if (column == -1 || controller == nullptr)
    return;
  if (GridMode()) {
    GridModeDisplayText(key, text);
    return;
  }
  const int32_t record = FindRecordIndexByKey(key);
  if (record != -1)
    text = controller->GetDisplayText(record, column);
}

int32_t TlxCustomDBLookupEditProperties::FindByText(int32_t item_index, const std::string& text, bool partial) const {
  // Outside grid mode the inherited search does the work; the rest searches the dataset and needs
  // it to be open.
  if (!GridMode())
    return TlxCustomLookupEditProperties::FindByText(item_index, text, partial);
  TlxDBDataController* controller = GetListDBDataController();
  TDataSet* dataset = ListDataSet();
  if (controller == nullptr || dataset == nullptr || !dataset->Active() || item_index == -1)
    return -1;
  auto* self = const_cast<TlxCustomDBLookupEditProperties*>(this);
  self->LockListDataChanged();
  TScopeExit unlock([self] { self->UnlockListDataChanged(); });
  // Empty text stays an empty string for a string field but becomes Null for other fields, where
  // an empty string is no value. Text such as "12" is passed on as text in both cases.
  const TField* field = controller->GetItemField(item_index);
  const Variant value =
      text.empty() && dynamic_cast<const TStringField*>(field) == nullptr ? Variant::Null() : Variant(text);
  // The options can combine: with partial set and case-sensitive search off, "ber" finds "Berlin".
  TLocateOptions options;
  if (!case_sensitive_search_)
    options.Include(loCaseInsensitive);
  if (partial)
    options.Include(loPartialKey);
  try {
    TStateScope<bool> locating(in_own_locate_, true);
    if (!dataset->Locate(controller->GetItemFieldName(item_index), value, options))
      return -1;
  } catch (const EDatabaseError&) {
    return -1;
  } catch (const EVariantError&) {
    return -1;
  }
  // Callers need a controller record index, not a dataset position, so the row reached by the
  // locate is read back as the focused record. The value is taken before the scope exit ends the
  // locate bracket.
  return controller->FocusedRecordIndex();
}

// --- the control ----------------------------------------------------------------------------

TlxCustomDBLookupEdit::TlxCustomDBLookupEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomLookupEdit(owner, properties_class) {
  InstallLookupData(std::make_unique<TlxCustomDBLookupEditLookupData>(this));
}

Variant TlxCustomDBLookupEdit::GetEmptyValue() const {
  TlxCustomDBLookupEditProperties* properties = ActiveDBLookupProperties();
  const bool focused = const_cast<TlxCustomDBLookupEdit*>(this)->IsFocusedForFormatting();
  const std::string names = properties->KeyFieldNames();
  // Null is empty enough unless CanUseFieldDisplayFormat gives 2, as for a focused editor on a
  // lookup field, and the key has several fields. Then the empty value is an array with one Null
  // per field: "ID;LANG" gives bounds 0 to 1 and two Nulls.
  if (properties->CanUseFieldDisplayFormat(focused) != 2 || names.find(';') == std::string::npos)
    return Variant::Null();
  TDataSource* source = properties->LookupSource();
  TDataSet* dataset = source != nullptr ? source->DataSet() : nullptr;
  const int32_t count = dataset != nullptr ? static_cast<int32_t>(dataset->GetFieldList(names).size()) : 0;
  if (count == 0)
    return Variant::Null();
  Variant value = VarArrayCreate(0, count - 1, varVariant);
  for (int32_t i = 0; i < count; ++i)
    VarArrayPut(value, Variant::Null(), i);
  return value;
}

bool TlxCustomDBLookupEdit::IsValidDataChar(char16_t ch) {
  // The displayed field judges the character, not the key field: a list keyed by number but
  // showing names accepts what the name field accepts.
  if (TField* field = ActiveDBLookupProperties()->GetDisplayField())
    return field->IsValidChar(ch);
  return true;
}

void TlxCustomDBLookupEdit::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                  bool edit_focused) {
  TlxCustomDBLookupEditProperties* properties = ActiveDBLookupProperties();
  // The control asks for the focus itself, so outside lsEditList an editor without it shows a key
  // that is also the display field as plain text, even if edit_focused is passed as true.
  if (properties->DropDownListStyle() == lsEditList || IsFocusWithin() || !properties->IsKeyDisplayField()) {
    properties->ConvertToDisplayValue(edit_value, display_value, edit_focused);
    return;
  }
  display_value = Variant(VarToStr(edit_value));
}

void TlxCustomDBLookupEdit::ItemIndexToLookupKey(int32_t index, Variant& key) {
  TlxDBDataController* controller = ActiveDBLookupProperties()->GetListDBDataController();
  // Item indexes of this editor are record indexes of the list controller. LookupKeyToItemIndex
  // goes the other way and gives -1 for a key without a record.
  key = index < 0 || controller == nullptr ? Variant::Null() : controller->GetRecordKeyValue(index);
}

int32_t TlxCustomDBLookupEdit::LookupKeyToItemIndex(const Variant& key) {
  return ActiveDBLookupProperties()->FindRecordIndexByKey(key);
}

void TlxCustomDBLookupEdit::PopupWindowClosed(int32_t reason) {
  // Handlers run while the popup closes may destroy the editor, so the token is taken first and
  // tested before any member is used again.
  const TAliveToken alive = AliveToken();
  TlxCustomLookupEdit::PopupWindowClosed(reason);
  if (!alive.Alive())
    return;
  TlxDBDataController* controller = ActiveDBLookupProperties()->GetListDBDataController();
  // In sync mode the list dataset's cursor follows the list: it returns to
  // the record of the edit value.
  if (controller != nullptr && controller->DataModeController().SyncMode())
    GetLookupEditData()->SetCurrentKey(GetEditValue());
}
