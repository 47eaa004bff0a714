/*
 * Binds a table view to a dataset: the controller ties the view's items to fields, and each item's
 * data binding passes its field on to the editors' default values. A field name set on an item
 * goes to the controller, which resolves it; Init then hands data source, field and name to the
 * provider, and InitItemBindings repeats that for every item when the source or the fields change.
 * In grid mode with a sequenced dataset the scroll methods work in record numbers of the dataset,
 * not in loaded rows. The module functions at the end register the classes and the view.
 */
#include "grid/table_view/grid_db_table_view_win.h"

#include <algorithm>

#include "data/controller/data_filter_criteria.h"
#include "data/controller/data_relations.h"
#include "data/db/db_data_mode_controller.h"
#include "data/summaries/data_summary.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/filtering/table_filtering.h"
#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/base/unit_routines.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/system/control_unit_win.h"

// --- TlxGridDBDataController ---------------------------------------------------------------------

void TlxGridDBDataController::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridDBDataController>();
  p.Reference<TDataSource>("DataSource", &TlxGridDBDataController::DataSource, &TlxGridDBDataController::SetDataSource);
  p.String("DetailKeyFieldNames", &TlxGridDBDataController::DetailKeyFieldNames,
           &TlxGridDBDataController::SetDetailKeyFieldNames);
  p.String("KeyFieldNames", &TlxGridDBDataController::KeyFieldNames, &TlxGridDBDataController::SetKeyFieldNames);
  p.String("MasterKeyFieldNames", &TlxGridDBDataController::MasterKeyFieldNames,
           &TlxGridDBDataController::SetMasterKeyFieldNames);
  // Published without a setter: the controller owns the object, and loading fills its properties
  // in place. Filter and Summary below follow the same rule.
  p.Persistent("DataModeController", TlxDBDataModeController::kClass,
               [](const TlxGridDBDataController& self) -> TObject* { return &self.DataModeController(); });
  p.Persistent("Filter", TlxDataFilterCriteria::kClass,
               [](const TlxGridDBDataController& self) -> TObject* { return &self.Filter(); });
  p.SetOf(
      "Options", [](const TlxGridDBDataController& self) { return static_cast<int64_t>(self.GetOptions()); },
      [](TlxGridDBDataController& self, int64_t value) {
        self.SetOptions(static_cast<TlxDataControllerOptions>(value));
      },
      {"dcoAnsiSort", "dcoCaseInsensitive", "dcoAssignGroupingValues", "dcoAssignMasterDetailKeys", "dcoSaveExpanding",
       "dcoSortByDisplayText", "dcoFocusTopRowAfterSorting", "dcoGroupsAlwaysExpanded", "dcoImmediatePost",
       "dcoInsertOnNewItemRowFocusing"},
      kLxDefaultDataControllerOptions);
  p.Persistent("Summary", TlxDataSummary::kClass,
               [](const TlxGridDBDataController& self) -> TObject* { return &self.Summary(); });
  lxPublishGridDataControllerEvents(p);
  p.Event("OnDetailHasChildren", &TlxDBDataController::OnDetailHasChildren);
}

TlxGridDBDataController::TlxGridDBDataController(TComponent* owner) : TlxGridViewDataController(owner) {}

TlxGridDBDataController::~TlxGridDBDataController() = default;

bool TlxGridDBDataController::IsSequencedScrolling() const {
  TlxCustomGridTableView* view = TableView();
  TDataSet* dataset = GetDataSet();
  // Record numbers can stand for scroll positions only if the dataset numbers its records and the
  // view's records are equally high. When one condition fails, the scroll methods below decline
  // with false or -1.
  return IsGridMode() && dataset != nullptr && dataset->IsSequenced() && view != nullptr &&
         view->HasEqualHeightRecords();
}

TlxCustomGridTableController* TlxGridDBDataController::TableController() const {
  TlxCustomGridTableView* view = TableView();
  return view != nullptr ? view->Controller() : nullptr;
}

void TlxGridDBDataController::AnchorFocusedRow() {
  // Without a focused row the index is negative and the old anchor stays.
  if (FocusedRowIndex() >= 0)
    SetSelectionAnchor(FocusedRowIndex());
}

// --- services ---

void TlxGridDBDataController::CreateAllItems(bool missing_items_only) {
  TDataSet* dataset = GetDataSet();
  TlxCustomGridTableView* view = TableView();
  if (dataset == nullptr || view == nullptr)
    return;
  // The scope objects undo their steps in reverse order, also when an exception leaves the loop:
  // first the field update ends, then the view's update, and last the hourglass goes.
  lxShowHourglass();
  TScopeExit hide_hourglass([] { lxHideHourglass(); });
  TUpdateScope end_update(*view);
  BeginUpdateFields();
  TScopeExit end_fields([this] { EndUpdateFields(); });
  for (int32_t i = 0; i < dataset->Fields().Count(); ++i) {
    TField* field = dataset->Fields()[i];
    // With missing_items_only false, a field that already has an item gets a second one.
    if (missing_items_only && GetItemByFieldName(field->FieldName()) != nullptr)
      continue;
    TlxCustomGridTableItem* item = view->CreateItem();
    if (auto* binding = dynamic_cast<TlxGridItemDBDataBinding*>(item->DataBinding()))
      binding->SetFieldName(field->FieldName());
    // The name is set after the field, as it is built from the field name and made unique under
    // the view's owner.
    item->SetName(lxMakeUniqueComponentName(view->Owner(), view, item, "TlxGrid", field->FieldName()));
    item->SetVisible(field->Visible());
  }
}

void TlxGridDBDataController::DeleteAllItems() {
  TlxCustomGridTableView* view = TableView();
  if (view == nullptr)
    return;
  // Frees the items last first and starts the IDs again at 0.
  view->ClearItems();
}

// Adds the component that owns the data source, such as a data module, when it is not the view's
// own owner. A source without an owner adds nothing, and an owner already listed is not added
// twice.
void TlxGridDBDataController::GetFakeComponentLinks(std::vector<TComponent*>& list) {
  TDataSource* source = DataSource();
  TlxCustomGridView* view = GridView();
  if (source == nullptr || source->Owner() == nullptr || view == nullptr || source->Owner() == view->Owner())
    return;
  if (std::find(list.begin(), list.end(), source->Owner()) == list.end())
    list.push_back(source->Owner());
}

// Tells whether CreateAllItems for missing items would find nothing to add. Without a dataset
// there are no fields to miss, so the answer is true.
bool TlxGridDBDataController::HasAllItems() {
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr)
    return true;
  for (int32_t i = 0; i < dataset->Fields().Count(); ++i)
    if (GetItemByFieldName(dataset->Fields()[i]->FieldName()) == nullptr)
      return false;
  return true;
}

// --- extensions ---

const TClass* TlxGridDBDataController::GetItemDataBindingClass() { return &TlxGridItemDBDataBinding::kClass; }

const TClass* TlxGridDBDataController::GetItemDefaultValuesProviderClass() {
  return &TlxGridDBDefaultValuesProvider::kClass;
}

// In grid mode the table controller asks the dataset through this
// controller, so the dataset answers here directly.
bool TlxGridDBDataController::IsBOF() const {
  TlxCustomGridTableController* controller = TableController();
  // Outside grid mode the table controller answers, since the view's sorted or filtered order, not
  // the dataset's cursor, decides what comes first or last.
  if (IsGridMode() || controller == nullptr)
    return TlxDBDataController::IsBOF();
  return controller->IsBOF();
}

bool TlxGridDBDataController::IsEOF() const {
  TlxCustomGridTableController* controller = TableController();
  if (IsGridMode() || controller == nullptr)
    return TlxDBDataController::IsEOF();
  return controller->IsEOF();
}

bool TlxGridDBDataController::DoScroll(bool forward) {
  // The result tells whether the scroll was handled here, not whether the focus moved: at the last
  // record it is still true, and the selection anchor stays where it was.
  if (!IsSequencedScrolling())
    return false;
  TlxCustomGridTableController* controller = TableController();
  if (controller == nullptr)
    return true;
  const bool moved = forward ? controller->GoToNext(false, false) : controller->GoToPrev(false, false);
  if (moved)
    AnchorFocusedRow();
  return true;
}

bool TlxGridDBDataController::DoScrollPage(bool forward) {
  if (!IsSequencedScrolling())
    return false;
  TlxCustomGridTableController* controller = TableController();
  if (controller == nullptr)
    return true;
  // The record number is taken before and after, because the anchor may follow only if the page
  // step really moved the dataset; on the last page it can stay put.
  const int32_t record_number = GetDataSetRecNo();
  if (forward)
    controller->FocusNextPage(false);
  else
    controller->FocusPrevPage(false);
  if (GetDataSetRecNo() != record_number)
    AnchorFocusedRow();
  return true;
}

int32_t TlxGridDBDataController::GetScrollBarPos() {
  if (!IsSequencedScrolling())
    return -1;
  // Record numbers start at 1 and positions at 0, so record 5 gives position 4. While a record is
  // being inserted the last position is kept, so the scroll box does not jump with a record that
  // has no settled number yet.
  if ((GetEditState() & dceInsert) == 0)
    last_scroll_bar_pos_ = GetDataSetRecNo() - 1;
  return last_scroll_bar_pos_;
}

int32_t TlxGridDBDataController::GetScrollBarRecordCount() {
  if (!IsSequencedScrolling())
    return -1;
  // The extra rows let the last record reach the top. With 100 records and 20 rows the total is
  // 119; a page of 20 can then start no later than 99, the position of record 100.
  return GetDataSetRecordCount() + GetDefaultGridModeBufferCount() - 1;
}

bool TlxGridDBDataController::SetScrollBarPos(int32_t position) {
  if (!IsSequencedScrolling())
    return false;
  // Position 4 asks for record 5. A dataset already there is left alone, which avoids a needless
  // move, and the anchor follows only if the dataset really arrived at the record asked for.
  if (GetDataSetRecNo() != position + 1) {
    SetDataSetRecNo(position + 1);
    if (GetDataSetRecNo() == position + 1)
      AnchorFocusedRow();
  }
  return true;
}

// --- dataset steps ---

void TlxGridDBDataController::DataSetCurrentChanged(bool is_current) {
  // The base class takes in the dataset's new record first, so navigators and layout are refreshed
  // from the state after the change.
  TlxDBDataController::DataSetCurrentChanged(is_current);
  TlxCustomGridTableView* view = TableView();
  if (view == nullptr)
    return;
  if (view->NavigatorNotifier() != nullptr)
    view->NavigatorNotifier()->RefreshNavigators();
  view->LayoutChanged();
}

void TlxGridDBDataController::DataSourceChanged() {
  TlxDBDataController::DataSourceChanged();
  // The bindings are renewed before the view hears of the change, so whatever it asks of its items
  // then comes from the new source.
  InitItemBindings();
  if (TlxCustomGridView* view = GridView())
    view->Changed(vckProperty);
}

// The base class binds the fields anew first; the items can pass on their new fields only after
// that.
void TlxGridDBDataController::UpdateFields() {
  TlxGridViewDataController::UpdateFields();
  InitItemBindings();
}

// The items' default values providers answer for the data source and the
// fields bound now: columns are made before and after the data source is
// set, and fields are bound again whenever the dataset's structure changes.
void TlxGridDBDataController::InitItemBindings() {
  TlxCustomGridTableView* view = TableView();
  // A view being destroyed may have items half taken down, so they are not touched.
  if (view == nullptr || view->GetIsDestroying())
    return;
  for (int32_t i = 0; i < view->ItemCount(); ++i)
    if (TlxGridItemDataBinding* binding = view->Items(i)->DataBinding())
      binding->Init();
}

int32_t TlxGridDBDataController::GetDefaultGridModeBufferCount() const {
  // The records the view can show at once: its client height over the
  // smallest data row.
  auto* view = dynamic_cast<TlxGridTableView*>(GridView());
  if (view != nullptr && view->ViewInfo() != nullptr && view->ViewInfo()->HasSiteClientBounds()) {
    // The lower limit of 1 keeps the division valid. A client height of 400 over rows of 21 gives
    // 19, as the part of a row left over is not counted; a result of 0 falls through to the base
    // class's count.
    const int32_t row_height = std::max(view->MinDataRowHeight(), 1);
    const int32_t count = view->ViewInfo()->ClientHeight() / row_height;
    if (count > 0)
      return count;
  }
  return TlxDBDataController::GetDefaultGridModeBufferCount();
}

void TlxGridDBDataController::AfterSequencedScroll() {
  TlxDBDataController::AfterSequencedScroll();
  TlxCustomGridView* view = GridView();
  if (view == nullptr)
    return;
  // The layout is renewed before the scroll bars, so they are set from the records now shown.
  view->LayoutChanged();
  if (TlxCustomGridController* controller = view->Controller())
    controller->UpdateScrollBars(false);
}

// --- answered by the view (as the unbound grid controller does) ---

bool TlxGridDBDataController::FollowsMasterFocus() const {
  TlxCustomGridView* view = GridView();
  if (view == nullptr)
    return false;
  // A view follows its master's focus when it is synchronized, and in the designer whatever that
  // setting is.
  return view->Synchronization() || view->ComponentState().Contains(csDesigning);
}

TObject* TlxGridDBDataController::GetItem(int32_t index) const {
  TlxCustomGridTableView* view = TableView();
  // The view's items answer first. An index they do not cover must still be a valid field index,
  // which the range check below enforces.
  if (view != nullptr && index >= 0 && index < view->ItemCount())
    return view->Items(index);
  // The dataset controller keeps no items of its own: the field's.
  CheckItemRange(index);
  return Fields().FieldAt(index)->Item();
}

// A lookup field takes no edit text: its column's editor holds the key,
// which goes into the lookup's key fields, and the edit starts as a write
// of that kind does. (The controller's own start for a kind is out of
// reach here.)
bool TlxGridDBDataController::StartItemEdit(int32_t item_index) {
  TlxCustomGridTableItem* item = TableItem(item_index);
  if (item == nullptr || item->GetEditValueKind() != TlxEditingValueKind::kLookupKeys)
    return TlxGridViewDataController::StartItemEdit(item_index);
  TlxCustomDataField& field = *ItemField(item_index);
  // A provider that cannot modify still lets an unbound field through, as its value is not written
  // to the dataset.
  if (!Provider().CanModify() && !field.IsUnbound())
    return false;
  if (!IsItemEditable(item_index) || !field.CanWriteValueOfKind(TlxEditingValueKind::kLookupKeys))
    return false;
  // The provider has the last word, for the record being edited or else the focused one; the
  // checks before it concern just the item and its field.
  return Provider().CanInitEditing(GetEditingOrFocusedRecordIndex());
}

bool TlxGridDBDataController::FocusItem(int32_t item_index) {
  TlxCustomGridTableView* view = TableView();
  TlxCustomGridTableItem* item = TableItem(item_index);
  // CanFocus is asked with no record, so the answer concerns the item alone. False leaves the
  // focus as it was.
  if (view == nullptr || item == nullptr || !item->CanFocus(nullptr))
    return false;
  view->SetFocusedItem(item);
  return true;
}

// --- TlxGridDBDefaultValuesProvider --------------------------------------------------------------

TlxGridDBDefaultValuesProvider::TlxGridDBDefaultValuesProvider(TlxGridItemDataBinding* binding)
    : TlxCustomDBEditDefaultValuesProvider(binding), binding_(binding) {}

bool TlxGridDBDefaultValuesProvider::AllowsModification() const {
  // An item without a field name has no field whose rules could forbid a change, so its editor
  // stays open to input.
  return field_name_.empty() || TlxCustomDBEditDefaultValuesProvider::AllowsModification();
}

bool TlxGridDBDefaultValuesProvider::IsDisplayFormatDefined(bool is_inplace) const {
  if (binding_ == nullptr || binding_->Item() == nullptr)
    return false;
  TlxCustomGridTableItem* item = binding_->Item();
  // A handler that supplies the text counts as a format of its own, whatever the field says.
  if (item->OnGetDataText)
    return true;
  const auto* db_controller = dynamic_cast<const TlxDBDataController*>(binding_->DataController());
  return db_controller != nullptr && item->Index() >= 0 &&
         db_controller->UsesItemDisplayText(item->Index(), !is_inplace);
}

// --- TlxGridItemDBDataBinding --------------------------------------------------------------------

void TlxGridItemDBDataBinding::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridItemDBDataBinding>();
  p.String("FieldName", &TlxGridItemDBDataBinding::FieldName, &TlxGridItemDBDataBinding::SetFieldName);
}

TlxGridDBDataController* TlxGridItemDBDataBinding::DataController() const {
  return dynamic_cast<TlxGridDBDataController*>(TlxGridItemDataBinding::DataController());
}

std::string TlxGridItemDBDataBinding::FieldName() const {
  TlxGridDBDataController* controller = DataController();
  // An item that has not been given an index yet has no place in the controller's list, so its
  // name is empty and not an error.
  if (controller == nullptr || Item() == nullptr || Item()->Index() < 0)
    return {};
  return controller->GetItemFieldName(Item()->Index());
}

void TlxGridItemDBDataBinding::SetFieldName(const std::string& value) {
  TlxGridDBDataController* controller = DataController();
  if (controller == nullptr || Item() == nullptr || Item()->Index() < 0 || value == FieldName())
    return;
  // The remembered filter values were picked from the old field and would make no sense for the
  // new one. Setting the same name again returns above and keeps them.
  if (FilterMRUValueItems() != nullptr)
    FilterMRUValueItems()->Clear();
  controller->ChangeFieldName(Item()->Index(), value);
  // A name that another item binds already refers to its field without a
  // new binding pass of the controller.
  Init();
}

TField* TlxGridItemDBDataBinding::Field() const {
  TlxGridDBDataController* controller = DataController();
  if (controller == nullptr || Item() == nullptr || Item()->Index() < 0)
    return nullptr;
  return controller->GetItemField(Item()->Index());
}

void TlxGridItemDBDataBinding::Assign(const TPersistent* source) {
  // The field is bound before the base class copies the rest. A binding of another kind has no
  // field name to give, so this item's own name stays.
  if (const auto* other = dynamic_cast<const TlxGridItemDBDataBinding*>(source))
    SetFieldName(other->FieldName());
  TlxGridItemDataBinding::Assign(source);
}

// The name of the field actually found. It is empty while the name cannot be resolved, for
// instance without a dataset, where FieldName still returns what was set.
std::string TlxGridItemDBDataBinding::GetBoundFieldName() const {
  TField* field = Field();
  return field != nullptr ? field->FieldName() : std::string();
}

void TlxGridItemDBDataBinding::Init() {
  auto* provider = dynamic_cast<TlxGridDBDefaultValuesProvider*>(DefaultValuesProvider());
  TlxGridDBDataController* controller = DataController();
  if (provider == nullptr || controller == nullptr)
    return;
  TField* field = Field();
  const std::string field_name = FieldName();
  // Init runs on every field update, so an unchanged binding ends here and the item is not told to
  // rebuild its defaults for nothing. The name is compared too: it can change while the field
  // stays null.
  if (provider->DataSource() == controller->DataSource() && provider->Field() == field &&
      provider->FieldName() == field_name)
    return;
  provider->SetDataSource(controller->DataSource());
  provider->SetField(field);
  provider->SetFieldName(field_name);
  if (Item() != nullptr)
    Item()->DefaultValuesChanged();
}

// With a field name the type follows from the field, so it is stored only for an unbound item.
bool TlxGridItemDBDataBinding::IsValueTypeStored() const { return FieldName().empty(); }

std::string TlxGridItemDBDataBinding::GetDefaultCaption() const {
  if (TField* field = Field())
    return field->DisplayName();
  // With no field found the name set by the user serves as caption, so a column stays recognizable
  // while its dataset is missing.
  return FieldName();
}

TlxEditRepositoryItem* TlxGridItemDBDataBinding::GetDefaultRepositoryItem() const {
  TField* field = Field();
  if (field == nullptr)
    return TlxGridItemDataBinding::GetDefaultRepositoryItem();
  return lxGetEditDBRegisteredRepositoryItems().FindItemForField(field);
}

int32_t TlxGridItemDBDataBinding::GetDefaultWidth() const {
  TField* field = Field();
  TlxCustomGridTableItem* item = Item();
  TlxCustomGridView* view = item != nullptr ? item->GridView() : nullptr;
  // Measuring needs a field, a site and a canvas; before they exist the base class's default width
  // is used.
  if (field == nullptr || view == nullptr || view->ViewInfo() == nullptr || view->Site() == nullptr)
    return TlxGridItemDataBinding::GetDefaultWidth();
  TlxPaintParams params;
  item->Styles()->GetContentParams(nullptr, params);
  TlxCanvas& canvas = view->ViewInfo()->Canvas();
  if (params.Font != nullptr)
    canvas.Font().Assign(params.Font);
  // Counts the field's display width in zeros of the content font and adds 4 pixels: 10 characters
  // at 7 pixels each give 74.
  return canvas.MeasureTextWidth("0") * field->DisplayWidth() + 4;
}

// --- TlxGridDBColumn -----------------------------------------------------------------------------

void TlxGridDBColumn::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridDBColumn>();
  p.Persistent("DataBinding", TlxGridItemDBDataBinding::kClass,
               [](const TlxGridDBColumn& self) -> TObject* { return self.DataBinding(); });
}

TlxGridItemDBDataBinding* TlxGridDBColumn::DataBinding() const {
  return dynamic_cast<TlxGridItemDBDataBinding*>(TlxGridColumn::DataBinding());
}

void TlxGridDBColumn::SetDataBinding(const TlxGridItemDBDataBinding& value) {
  // Copies the contents into the column's own binding; the object passed in is not kept.
  if (TlxGridItemDBDataBinding* binding = DataBinding())
    binding->Assign(&value);
}

// --- TlxGridDBTableView --------------------------------------------------------------------------

TlxGridDBDataController* TlxGridDBTableView::DataController() const {
  // The cast is unchecked, so the controller the view creates must be of this class. CreateColumn
  // relies on the item class in the same way.
  return static_cast<TlxGridDBDataController*>(TlxGridTableView::DataController());
}

void TlxGridDBTableView::SetDataController(const TlxGridDBDataController& value) { DataController()->Assign(&value); }

TlxGridDBColumn* TlxGridDBTableView::CreateColumn() { return static_cast<TlxGridDBColumn*>(CreateItem()); }

// Null when no item is bound to the name or the item is not a column of this class.
TlxGridDBColumn* TlxGridDBTableView::GetColumnByFieldName(const std::string& field_name) const {
  return dynamic_cast<TlxGridDBColumn*>(DataController()->GetItemByFieldName(field_name));
}

// --- module --------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& DBTableViewModule() {
  // Held inside the function, the count is constructed on first use and so does not depend on the
  // order in which static objects of different sources are set up.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxGridDBTableViewModuleStart() {
  DBTableViewModule().Start([] {
    // The table view module this one builds on starts first and, in the end function below, ends
    // last. Each start needs its matching end for the count to come out even.
    lxGridTableViewModuleStart();
    RegisterStreamableClasses(
        {&TlxGridDBTableView::kClass, &TlxGridItemDBDataBinding::kClass, &TlxGridDBColumn::kClass});
    TlxGridRegisteredViews::Instance().AddClass(&TlxGridDBTableView::kClass, "DB Table");
  });
}

void lxGridDBTableViewModuleEnd() {
  DBTableViewModule().End([] {
    TlxGridRegisteredViews::Instance().RemoveClass(&TlxGridDBTableView::kClass);
    lxGridTableViewModuleEnd();
  });
}
