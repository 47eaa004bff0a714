/*
 * Keeps an unbound grid's records in its form description, and turns the picks in an item's filter
 * list into conditions of the controller's filter. Records read from a form wait in a side buffer
 * until LoadPendingData puts them into the controller's storage. A binding stores no value type of
 * its own: it asks the controller by its item's index, so the answer depends on the item standing
 * in a view with a controller. Filter values go out as list entries and come back as entry
 * indexes, which become conditions linked to the item.
 */
#include "grid/record_view/grid_data_controller_win.h"
#include "platform/rtl/class_cast.h"

#include <algorithm>

#include "data/controller/data_relations.h"
#include "data/summaries/data_summary.h"
#include "data/db/db_data_controller.h"
#include "editors/default_editors.h"
#include "grid/framework/grid_data_property.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "ui/foundation/base/unit_routines.h"

namespace {

TlxCustomGridTableView* AsTableView(TlxCustomGridView* view) { return ClassCast<TlxCustomGridTableView>(view); }

}  // namespace

// --- TlxGridDataController -----------------------------------------------------------------------

void TlxGridDataController::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridDataController>();
  // There is a getter and no setter: the reader gets the controller's own filter object and fills
  // it in place.
  p.Persistent("Filter", TlxDataFilterCriteria::kClass,
               [](const TlxGridDataController& self) -> TObject* { return &self.Filter(); });
  // The names carry no values, so a name can be matched to its option only by its place in the
  // list. Keep the order in step with the option type.
  p.SetOf(
      "Options", [](const TlxGridDataController& self) { return static_cast<int64_t>(self.GetOptions()); },
      [](TlxGridDataController& self, int64_t value) { self.SetOptions(static_cast<TlxDataControllerOptions>(value)); },
      {"dcoAnsiSort", "dcoCaseInsensitive", "dcoAssignGroupingValues", "dcoAssignMasterDetailKeys", "dcoSaveExpanding",
       "dcoSortByDisplayText", "dcoFocusTopRowAfterSorting", "dcoGroupsAlwaysExpanded", "dcoImmediatePost",
       "dcoInsertOnNewItemRowFocusing"},
      kLxDefaultDataControllerOptions);
  p.Persistent("Summary", TlxDataSummary::kClass,
               [](const TlxGridDataController& self) -> TObject* { return &self.Summary(); });
  using C = TlxCustomDataController;
  p.Event("OnAfterCancel", &C::OnAfterCancel);
  p.Event("OnAfterDelete", &C::OnAfterDelete);
  p.Event("OnAfterInsert", &C::OnAfterInsert);
  p.Event("OnAfterPost", &C::OnAfterPost);
  p.Event("OnBeforeCancel", &C::OnBeforeCancel);
  p.Event("OnBeforeDelete", &C::OnBeforeDelete);
  p.Event("OnBeforeInsert", &C::OnBeforeInsert);
  p.Event("OnBeforePost", &C::OnBeforePost);
  p.Event("OnNewRecord", &C::OnNewRecord);
  p.Event("OnRecordChanged", &C::OnRecordChanged);
  lxPublishGridDataControllerEvents(properties.For<TlxGridDataController>());
}

TlxGridDataController::TlxGridDataController(TComponent* owner) : TlxGridViewDataController(owner) {}

TlxGridDataController::~TlxGridDataController() = default;

// --- "Data" ---

void TlxGridDataController::DefineProperties(TFiler& filer) {
  // TlxDataController is named directly, so an override added in the TlxGridViewDataController
  // layer between would not run from here.
  TlxDataController::DefineProperties(filer);
  // In provider mode the property is not defined at all, so "Data" is neither written nor read.
  if (IsProviderMode())
    return;
  // The last argument tells whether there is anything to write. It is worked out on each call that
  // gets here, whichever way the filer runs.
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
      HasDataToStore(filer.Ancestor()));
}

// Nothing reaches the controller's storage here. A second read before LoadPendingData replaces the
// buffer of the first.
void TlxGridDataController::ReadData(TStream& stream) {
  // The buffer is read aside first, so a damaged property leaves any
  // buffer pending from before as it was.
  auto buffer = std::make_unique<TMemoryStream>();
  lxReadGridDataProperty(stream, *buffer);
  pending_data_ = std::move(buffer);
}

// The storage is saved whole into memory and then wrapped by lxWriteGridDataProperty. ReadData
// takes that wrapping off with lxReadGridDataProperty, so the two have to change together.
void TlxGridDataController::WriteData(TStream& stream) {
  TMemoryStream storage;
  SaveStorageToStream(storage);
  lxWriteGridDataProperty(stream, storage);
}

// Without an ancestor of this class, one record is enough to store. With one, both storages are
// saved and compared, so an inherited form writes its data only when it differs: if the ancestor
// has 3 records and this controller 0, the empty state is written, while 0 records without an
// ancestor write nothing.
bool TlxGridDataController::HasDataToStore(const TPersistent* ancestor) {
  const auto* ancestor_controller = dynamic_cast<const TlxGridDataController*>(ancestor);
  if (ancestor_controller == nullptr)
    return GetRecordCount() > 0;
  TMemoryStream own;
  SaveStorageToStream(own);
  TMemoryStream inherited;
  // SaveStorageToStream is not const, hence the cast; the ancestor is only read out here.
  const_cast<TlxGridDataController*>(ancestor_controller)->SaveStorageToStream(inherited);
  return !lxMemoryStreamsEqual(own, inherited);
}

// The buffer leaves pending_data_ before loading starts, so a further call, even from inside the
// load, finds none and cannot load the same records twice. OwnerLoaded runs on each call, buffer
// or not.
void TlxGridDataController::LoadPendingData() {
  OwnerLoaded();
  if (pending_data_ == nullptr)
    return;
  // Freed also when loading raises; the error passes on.
  std::unique_ptr<TMemoryStream> buffer = std::move(pending_data_);
  lxLoadGridDataBuffer(*this, *buffer);
}

// --- services and extensions ---

void TlxGridDataController::AssignData(TlxCustomDataController* data_controller) {
  // A null source leaves the present records alone; it does not clear them.
  if (data_controller == nullptr)
    return;
  TMemoryStream storage;
  data_controller->SaveStorageToStream(storage);
  // Saving leaves the position at the end of the stream, where a load would find nothing to read.
  storage.SetPosition(0);
  LoadStorageFromStream(storage);
}

const TClass* TlxGridDataController::GetItemDataBindingClass() { return &TlxGridItemDataBinding::kClass; }

// The constructor of TlxGridItemDataBinding builds its provider from this class, so an override
// must name one that can be created on a binding.
const TClass* TlxGridDataController::GetItemDefaultValuesProviderClass() {
  return &TlxGridDefaultValuesProvider::kClass;
}

bool TlxGridDataController::IsBOF() const {
  // The first-row test of the table controller: the focused row is the
  // first one (or there is none).
  return GetRowCount() == 0 || FocusedRowIndex() <= 0;
}

// An empty controller is at both ends. With 5 rows only index 4 is the end, and a negative index,
// which IsBOF accepts as the start, is not the end.
bool TlxGridDataController::IsEOF() const { return GetRowCount() == 0 || FocusedRowIndex() == GetRowCount() - 1; }

// --- answered by the view ---

TObject* TlxGridDataController::GetItem(int32_t index) const {
  TlxCustomGridTableView* view = AsTableView(GridView());
  // Without a table view, or with an index outside its items, the inherited answer stands in.
  if (view == nullptr || index < 0 || index >= view->ItemCount())
    return TlxDataController::GetItem(index);
  return view->Items(index);
}

// --- TlxGridDefaultValuesProvider ----------------------------------------------------------------

TlxGridDefaultValuesProvider::TlxGridDefaultValuesProvider(TlxGridItemDataBinding* binding)
    : TlxCustomEditDefaultValuesProvider(binding), binding_(binding) {}

bool TlxGridDefaultValuesProvider::IsDisplayFormatDefined(bool is_inplace) const {
  if (binding_ == nullptr || binding_->Item() == nullptr)
    return false;
  TlxCustomGridTableItem* item = binding_->Item();
  // A handler that supplies the text counts as a format whatever the data is. Without it only a
  // database controller can answer yes.
  if (item->OnGetDataText)
    return true;
  const auto* db_controller = dynamic_cast<const TlxDBDataController*>(binding_->DataController());
  // The index is tested before it is handed on, and is_inplace goes in inverted.
  return db_controller != nullptr && item->Index() >= 0 &&
         db_controller->UsesItemDisplayText(item->Index(), !is_inplace);
}

// --- TlxGridItemDataBinding ----------------------------------------------------------------------

namespace {

// The value list's view of the item a binding ties to the data controller.
class TBindingFilterValueListItem : public IlxGridFilterValueListItem {
 public:
  // Only a reference is kept, so an instance must not outlive its binding; the methods below
  // create one on the stack for a single call. The binding must have an item, since Item()
  // dereferences it.
  explicit TBindingFilterValueListItem(TlxGridItemDataBinding& binding) : binding_(binding) {}

  int32_t FilterValueItemIndex() const override { return Item().Index(); }
  TObject* FilterItemLink() const override { return &Item(); }
  bool IsDateTimeItem() const override { return Item().UsesDateFilterEntries() || IsDateTimeValueType(); }
  const TlxCustomGridTableDateTimeHandling& ViewDateTimeHandling() const override {
    return *Item().GridView()->DateTimeHandling();
  }
  bool IgnoresTimeForFiltering() const override { return Item().IsDateOnlyFiltering(); }
  bool HasInitFilteringDateRangesHandler() const override {
    return static_cast<bool>(Item().OnInitFilteringDateRanges) ||
           static_cast<bool>(Item().GridView()->OnInitFilteringDateRanges);
  }
  TlxGridDateRanges& RebuildFilteringDateRanges() override;
  TlxDataFilterCriteria& ViewFilter() override { return Item().GridView()->DataController()->Filter(); }
  void CustomizeFilter() override { Item().GridView()->Filtering()->CustomizeFilter(&Item()); }
  void DoUserFiltering(const Variant& value, const std::string& display_text) override {
    Item().DoUserFiltering(value, display_text);
  }
  void AddFilterCondition(TlxFilterCriteriaItemList* target, TlxFilterOperatorKind kind, const Variant& value,
                          const std::string& display_text, bool replace) override {
    binding_.AddFilterCondition(target, kind, value, display_text, replace);
  }
  std::string FilterValueDisplayText(const Variant& value) override {
    std::string text;
    if (TlxCustomEditProperties* properties = Item().GetProperties())
      properties->FormatDisplayText(value, text, true);
    else
      text = VarToStr(value);
    return text;
  }
  TlxGridFilterMRUValueItems* RecentValues() override { return binding_.FilterMRUValueItems(); }

 private:
  TlxCustomGridTableItem& Item() const { return *binding_.Item(); }
  // The classes are compared for identity, so a type derived from TlxDateTimeValueType does not
  // count.
  bool IsDateTimeValueType() const { return binding_.GetValueTypeClass() == lxValueTypeClass<TlxDateTimeValueType>(); }

  TlxGridItemDataBinding& binding_;
};

TlxGridDateRanges& TBindingFilterValueListItem::RebuildFilteringDateRanges() {
  // The ranges are set up anew on each call before they are handed out.
  Item().DoInitFilteringDateRanges();
  return *Item().FilteringDateRanges();
}

// A nested list fails the cast and gives false. GetFilterActiveValueIndexes relies on this for its
// static_cast.
bool IsConditionOfItem(const TlxCustomFilterCriteriaItem* node, TObject* item) {
  const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(node);
  return condition != nullptr && condition->ItemLink() == item;
}

}  // namespace

void TlxGridItemDataBinding::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridItemDataBinding>();
  // Storing is decided by the virtual IsValueTypeStored, so a derived binding can change when the
  // type is written.
  p.String("ValueType", &TlxGridItemDataBinding::ValueType, &TlxGridItemDataBinding::SetValueType).Stored =
      [](const TPersistent& self) { return static_cast<const TlxGridItemDataBinding&>(self).IsValueTypeStored(); };
}

TlxGridItemDataBinding::TlxGridItemDataBinding(TlxCustomGridTableItem* item) : item_(item) {
  const TClass* provider_class = &TlxGridDefaultValuesProvider::kClass;
  // DataController() works through item_, which the initializer has already set. Without a
  // controller, or with one that names no class, the default provider class stays.
  auto* extensions =
      DataController() != nullptr ? dynamic_cast<IlxGridDataControllerExtensions*>(DataController()) : nullptr;
  if (extensions != nullptr && extensions->GetItemDefaultValuesProviderClass() != nullptr)
    provider_class = extensions->GetItemDefaultValuesProviderClass();
  default_values_provider_ = lxCreatePart<TlxCustomEditDefaultValuesProvider>(provider_class, this);
  filter_mru_value_items_ = lxCreatePart<TlxGridFilterMRUValueItems>(GetFilterMRUValueItemsClass(), this);
  if (TlxCustomGridTableView* view = item_ != nullptr ? item_->GridView() : nullptr)
    filter_mru_value_items_->SetMaxCount(view->Filtering()->ColumnMRUItemsListCount());
}

TlxGridItemDataBinding::~TlxGridItemDataBinding() = default;

void TlxGridItemDataBinding::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxGridItemDataBinding*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // The item is not copied. The data pointer is shared, and the type goes to the controller, so it
  // arrives only if this binding's item has a controller and an index.
  SetData(other->Data());
  SetValueTypeClass(other->GetValueTypeClass());
}

TPersistent* TlxGridItemDataBinding::GetOwner() const { return item_; }

TlxCustomGridView* TlxGridItemDataBinding::GridView() const { return item_ != nullptr ? item_->GridView() : nullptr; }

TlxCustomDataController* TlxGridItemDataBinding::DataController() const {
  TlxCustomGridView* view = GridView();
  return view != nullptr ? view->DataController() : nullptr;
}

// The binding does not own the object. Setting the same pointer again sends no change notice.
void TlxGridItemDataBinding::SetData(TObject* value) {
  if (data_ == value)
    return;
  data_ = value;
  if (item_ != nullptr)
    item_->Changed(vckProperty);
}

// Null means there is nothing to ask: no controller, no item, or an index the controller lacks,
// such as 3 when it has 3 items.
TlxValueTypeClass TlxGridItemDataBinding::GetValueTypeClass() const {
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr || item_ == nullptr || item_->Index() < 0 || item_->Index() >= controller->GetItemCount())
    return nullptr;
  return controller->GetItemValueTypeClass(item_->Index());
}

void TlxGridItemDataBinding::SetValueTypeClass(TlxValueTypeClass value) {
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr || item_ == nullptr || item_->Index() < 0 || GetValueTypeClass() == value)
    return;
  controller->SetItemValueTypeClass(item_->Index(), value);
}

std::string TlxGridItemDataBinding::ValueType() const {
  TlxValueTypeClass value_type = GetValueTypeClass();
  return value_type != nullptr ? value_type->Caption() : std::string();
}

// A type is set by its caption, looked up in the value type registry. The caption already in force
// changes nothing.
void TlxGridItemDataBinding::SetValueType(const std::string& caption) {
  if (caption == ValueType())
    return;
  SetValueTypeClass(lxGetValueTypeRegistry().FindByCaption(caption));
}

TlxValueTypeClass TlxGridItemDataBinding::GetDefaultValueTypeClass() const {
  return lxValueTypeClass<TlxStringValueType>();
}

const TClass* TlxGridItemDataBinding::GetFilterMRUValueItemsClass() const {
  return &TlxGridFilterMRUValueItems::kClass;
}

// A string item writes no type and one of another type does. A null type, as without a controller,
// also differs from the default.
bool TlxGridItemDataBinding::IsValueTypeStored() const { return GetValueTypeClass() != GetDefaultValueTypeClass(); }

TlxEditRepositoryItem* TlxGridItemDataBinding::GetDefaultRepositoryItem() const {
  return lxGetEditDataRegisteredRepositoryItems().GetItemForValueType(GetValueTypeClass());
}

void TlxGridItemDataBinding::ApplyFilterEntry(TlxGridFilterValueList& value_list, int32_t index) {
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr)
    return;
  TBindingFilterValueListItem list_item(*this);
  // Both flags are true here and false in ApplyFilterActiveValueIndexes, which removes the item's
  // conditions itself and then adds several side by side.
  TlxGridFilterValueList::ApplyEntry(value_list, list_item, index, true, true, &controller->Filter().Root());
}

IlxEditDefaultValuesProvider* TlxGridItemDataBinding::GetDefaultValuesProviderInterface() {
  return default_values_provider_.get();
}

// --- filtering through the binding ---

bool TlxGridItemDataBinding::IsFiltered() const {
  TlxCustomDataController* controller = DataController();
  return controller != nullptr && controller->Filter().LocateItemByLink(item_) != nullptr;
}

// Only false acts. True names no condition that could be added, so it is ignored.
void TlxGridItemDataBinding::SetFiltered(bool value) {
  if (value || DataController() == nullptr)
    return;
  DataController()->Filter().RemoveItemsByLink(item_);
}

void TlxGridItemDataBinding::AddFilterCondition(TlxFilterCriteriaItemList* list, TlxFilterOperatorKind operator_kind,
                                                const Variant& value, const std::string& display_text,
                                                bool replace_existing) {
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr)
    return;
  std::string text = display_text;
  // Null and array values get no plain conversion; their text stays empty unless the item supplies
  // one in the next step.
  if (text.empty() && !VarIsNull(value) && !VarIsArray(value))
    text = VarToStr(value);
  item_->DoGetFilterDisplayText(value, text);
  TlxDataFilterCriteria& filter = controller->Filter();
  // Opened before the removal, so that removing and adding fall within one change of the filter.
  TlxFilterChangesScope changes(filter);
  // The item's conditions go from the whole filter, not only from the list the new one is added
  // to.
  if (replace_existing)
    filter.RemoveItemsByLink(item_);
  filter.AddItem(list != nullptr ? list : &filter.Root(), item_, operator_kind, value, text);
}

void TlxGridItemDataBinding::LoadFilterValueList(TlxGridFilterValueList& list, bool values_only, bool filtered_only) {
  TBindingFilterValueListItem list_item(*this);
  // The caller's wish for filtered values counts only when the item's own option agrees.
  list.LoadForItem(list_item, true, filtered_only && item_->Options()->FilteringFilteredItemsList());
  item_->DoGetFilterValues(&list);
  if (values_only) {
    // This runs after the item's DoGetFilterValues, so entries added there are sifted too. It goes
    // backwards because a deletion shifts what follows: going forwards, deleting entry 1 would
    // move entry 2 into its place and the loop would skip it.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
      if (list.EntryAt(i).Kind != fvkValue)
        list.Delete(i);
    return;
  }
  if (item_->CanFilterMRUValueItems())
    filter_mru_value_items_->AddToValueList(list);
}

void TlxGridItemDataBinding::GetFilterValues(TStrings& strings, TlxGridFilterValueList& value_list) {
  LoadFilterValueList(value_list, true, true);
  TUpdateScope end_update(strings);
  strings.Clear();
  for (int32_t i = 0; i < value_list.Count(); ++i) {
    std::string text = value_list.EntryAt(i).DisplayText;
    item_->DoGetFilterDisplayText(value_list.EntryAt(i).Value, text);
    // The object slot carries the entry's index, not a pointer, and must not be dereferenced. The
    // third string holds 2, which still finds its entry if the strings are reordered.
    strings.AddObject(text, reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
  }
}

std::vector<int32_t> TlxGridItemDataBinding::GetFilterActiveValueIndexes(TlxGridFilterValueList& value_list) {
  std::vector<int32_t> indexes;
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr)
    return indexes;
  auto add_entry_of = [&](const TlxFilterCriteriaItem* condition) {
    const int32_t index = value_list.FindItemForCriteriaItem(condition);
    // Conditions with no entry in the list are left out, as are custom entries, and an entry met
    // twice is reported once.
    if (index >= 0 && value_list.EntryAt(index).Kind != fvkCustom &&
        std::find(indexes.begin(), indexes.end(), index) == indexes.end())
      indexes.push_back(index);
  };
  const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(controller->Filter().LocateItemByLink(item_));
  if (condition == nullptr)
    return indexes;
  const TlxFilterCriteriaItemList* parent = condition->Parent();
  if (parent == nullptr)
    return indexes;
  // Under And only the located condition is reported. Under Or each condition of the item in the
  // same list counts: for "A = 1 or A = 5 or B = 3", item A gives the entries of 1 and 5. Other
  // operators give none.
  if (parent->BoolOperatorKind() == fbkAnd) {
    add_entry_of(condition);
  } else if (parent->BoolOperatorKind() == fbkOr) {
    for (int32_t i = 0; i < parent->ItemCount(); ++i)
      if (IsConditionOfItem(parent->ItemAt(i), item_))
        add_entry_of(static_cast<const TlxFilterCriteriaItem*>(parent->ItemAt(i)));
  }
  return indexes;
}

void TlxGridItemDataBinding::ApplyFilterActiveValueIndexes(TlxGridFilterValueList& value_list,
                                                           const std::vector<int32_t>& indexes) {
  TlxCustomDataController* controller = DataController();
  if (controller == nullptr)
    return;
  TlxDataFilterCriteria& filter = controller->Filter();
  TlxFilterChangesScope changes(filter);
  // The old conditions go first, so an empty index list simply ends the item's filtering.
  filter.RemoveItemsByLink(item_);
  if (indexes.empty())
    return;
  TlxFilterCriteriaItemList* root = &filter.Root();
  TlxFilterCriteriaItemList* target = root;
  // Several picks are alternatives and need an Or list. With an And root holding "B = 3", picking
  // 1 and 5 for A gives "B = 3 and (A = 1 or A = 5)", while a single pick goes straight into the
  // root. An Or root takes any number.
  const bool root_takes_them =
      root->BoolOperatorKind() == fbkOr || (root->BoolOperatorKind() == fbkAnd && indexes.size() == 1);
  if (!root_takes_them)
    target = root->AddSubList(fbkOr);
  TBindingFilterValueListItem list_item(*this);
  for (int32_t index : indexes)
    TlxGridFilterValueList::ApplyEntry(value_list, list_item, index, false, false, target);
}
