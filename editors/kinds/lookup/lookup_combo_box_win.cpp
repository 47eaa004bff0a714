/*
 * Builds the lookup combo box on a grid that its properties object creates and owns: the base
 * class's virtual column operations are answered from that grid, and changes to the grid's options
 * are passed on through Changed(). The list is defined either by the grid's own source and columns
 * or by a lookup field, and the setters, Assign and the published properties tell the two cases
 * apart. A filter helper adapts the editor for entering filter values. Module start registers the
 * editor kind, the helper and a preconfigured repository item, and module end takes the helper and
 * the item away again.
 */
#include "editors/kinds/lookup/lookup_combo_box_win.h"

#include "editors/core/edit_properties_published.h"

#include <utility>

#include "editors/core/edit_repository.h"
#include "editors/core/filter_condition_operators.h"
#include "editors/kinds/db/db_registered_repository_items.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/object.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace {

constexpr const char* kLookupComboBoxKindText = "LookupComboBox|Represents a lookup combo box control";
// Registration and unregistration of the lookup item must pass the same value, since the item is
// found again by it.
constexpr int32_t kDefaultVersion = -1;

}  // namespace

// --- properties -----------------------------------------------------------------------------

TlxLookupComboBoxProperties::TlxLookupComboBoxProperties(TPersistent* owner)
    : TlxCustomDBLookupEditProperties(owner),
      grid_(static_cast<TlxCustomLookupDBGrid*>(GetLookupGridClass().CreateInstance(nullptr))) {
  grid_->SetPopupMode(true);
  grid_->Options().OnChanged = [this](TObject* sender) { HandleListOptionsChanged(sender); };
  // By now grid_ is set and virtual calls reach this class, so GetListDBDataController() answers
  // with the grid's controller. Inside the base constructor it would still have answered null.
  AddDataChangedHandler();
}

TlxLookupComboBoxProperties::~TlxLookupComboBoxProperties() {
  RemoveDataChangedHandler();
  // The lookup field's source feeds the grid: let go of it while both live.
  SetLookupField(nullptr);
  // Done here rather than left to member destruction, so the grid is gone before the base
  // destructor runs. reset() clears grid_ before deleting the grid, so GetListDBDataController()
  // answers null during the teardown.
  grid_.reset();
}

void TlxLookupComboBoxProperties::HandleListOptionsChanged(TObject* /*sender*/) { Changed(); }

const TClass* TlxLookupComboBoxProperties::GetEditControlClass() const { return &TlxLookupComboBox::kClass; }

int32_t TlxLookupComboBoxProperties::GetListColumnCount() const { return grid_->Columns().Count(); }

int32_t TlxLookupComboBoxProperties::GetListColumnsWidth() const {
  int32_t width = 0;
  for (int32_t i = 0; i < grid_->Columns().Count(); ++i)
    width += grid_->Columns().GetItem(i)->Width();
  return width;
}

// Replaces the three handlers together: an event passed empty clears its handler instead of
// keeping the former one.
void TlxLookupComboBoxProperties::SetListEventHandlers(TNotifyEvent on_click, TNotifyEvent on_focus_change,
                                                       TlxLookupListCloseUpEvent on_close_up) {
  grid_->OnClick = std::move(on_click);
  grid_->OnFocusedRowChanged = std::move(on_focus_change);
  grid_->OnCloseUp = std::move(on_close_up);
}

// The master look and the color are set on each call, while a null font leaves the grid's present
// font in place.
void TlxLookupComboBoxProperties::SetListStyle(TlxLookAndFeel* look_and_feel, TColor color, TFont* font) {
  grid_->LookAndFeel().SetMaster(look_and_feel);
  grid_->SetColor(color);
  if (font != nullptr)
    grid_->SetFont(*font);
}

void TlxLookupComboBoxProperties::ReleaseListMouse() {
  // The handle is asked for only once the grid has a window, and a capture held by some other
  // window is left alone.
  if (grid_->HandleAllocated() && GetCapture() == grid_->Handle())
    ReleaseCapture();
}

// Empty names and fields that already have a column are ignored, so repeated calls add no
// duplicates. A new column goes to the front: adding A and then B leaves B before A.
void TlxLookupComboBoxProperties::AddListColumnForField(const std::string& field_name) {
  if (field_name.empty() || IndexOfListColumnField(field_name) != -1)
    return;
  TlxLookupDBGridColumn* column = grid_->DBColumns().Add();
  column->SetFieldName(field_name);
  column->SetIndex(0);
}

TField* TlxLookupComboBoxProperties::GetListColumnField(int32_t index) const {
  return grid_->DBColumns().GetItem(index)->GetField();
}

void TlxLookupComboBoxProperties::GetListColumnFieldName(int32_t index, std::string& name) const {
  name = grid_->DBColumns().GetItem(index)->FieldName();
}

int32_t TlxLookupComboBoxProperties::IndexOfListColumnField(const std::string& field_name) const {
  TlxLookupDBGridColumn* column = grid_->DBColumns().FindByFieldName(field_name);
  return column != nullptr ? column->Index() : -1;
}

// Unlike the other accessors this one tolerates a missing grid, because it can be asked while the
// grid is being destroyed.
TlxDBDataController* TlxLookupComboBoxProperties::GetListDBDataController() const {
  return grid_ != nullptr ? &grid_->DBDataController() : nullptr;
}

// Both follow-up steps must see the new columns. The lookup field gets its say on the display
// column first; the clamp comes last because an index such as 3, valid for five columns, is out of
// range for two.
void TlxLookupComboBoxProperties::SetListColumns(const TlxLookupDBGridColumns* columns) {
  grid_->AssignColumns(columns);
  UpdateDisplayColumnFromLookupField();
  ClampDisplayColumnIndex();
}

// Answers null while a lookup field defines the list, even though the grid then has a source of
// its own. Code that needs the real source has to ask the grid.
TDataSource* TlxLookupComboBoxProperties::ListSource() const {
  return IsDefinedByLookupField() ? nullptr : grid_->DataSource();
}

// Both checks raise before the grid is touched, so a refused source leaves the old one connected.
// Null skips the circular test and disconnects the list.
void TlxLookupComboBoxProperties::SetListSource(TDataSource* source) {
  CheckNotDefinedByLookupField();
  if (source != nullptr && IsCircularLink(source))
    DatabaseError("Zirkuläre Datenverbindungen sind nicht erlaubt");
  grid_->SetDataSource(source);
  Changed();
}

// The handler is kept in the grid's data controller alone, so getter and setter have no second
// copy to keep in step.
const TNotifyEvent& TlxLookupComboBoxProperties::OnSortingChanged() const {
  return grid_->DataController().OnSortingChanged;
}

void TlxLookupComboBoxProperties::SetOnSortingChanged(TNotifyEvent handler) {
  grid_->DataController().OnSortingChanged = std::move(handler);
}

// Only a source of this class brings grid settings along; for any other source the base class
// decides alone what is taken over.
void TlxLookupComboBoxProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxLookupComboBoxProperties*>(source);
  if (other == nullptr) {
    TlxCustomDBLookupEditProperties::Assign(source);
    return;
  }
  // Lives until the method returns, so the late SetListColumns() at the end still falls inside the
  // same update.
  TUpdateScope end(*this);
  SetGridMode(other->GridMode());
  SetListOptions(other->ListOptions());
  // Read once, before the base Assign() runs, so that just one of the two SetListColumns() calls
  // is made even if that call changes the lookup field.
  const bool defined_by_field = IsDefinedByLookupField();
  if (!defined_by_field) {
    // Skipped under a lookup field because SetListSource() would raise. The other grid is asked
    // directly, since ListSource() answers null when a lookup field defines the other list.
    SetListSource(other->grid_->DataSource());
    SetListColumns(other->ListColumns());
  }
  SetOnSortingChanged(other->OnSortingChanged());
  TlxCustomDBLookupEditProperties::Assign(source);
  // A lookup field's columns come last, after the settings they depend on.
  if (defined_by_field)
    SetListColumns(other->ListColumns());
}

void TlxLookupComboBoxProperties::Publish(TPropertyListBuilder& properties) {
  // The text editor's vocabulary without what belongs to a list of its own
  // strings (lookup items, incremental search) or to free typing (password
  // echo, the error beep): the list here is the grid's.
  lxPublishOnly(properties, lxPublishTextEditSettings,
                {"Alignment", "AssignedValues", "AutoSelect", "CharCase", "ClearKey", "HideSelection", "ImeMode",
                 "ImeName", "MaxLength", "OEMConvert", "ReadOnly", "UseLeftAlignmentOnEditing", "OnChange",
                 "OnEditValueChanged", "OnValidate", "OnNewLookupDisplayText"});
  lxPublishDropDownEditSettings(properties);
  using P = TlxLookupComboBoxProperties;
  auto p = properties.For<P>();
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
  p.Boolean("CaseSensitiveSearch", &P::CaseSensitiveSearch, &P::SetCaseSensitiveSearch, false);
  p.Boolean("DropDownAutoSize", &P::DropDownAutoSize, &P::SetDropDownAutoSize, false);
  p.Integer("DropDownHeight", &P::DropDownHeight, &P::SetDropDownHeight, 0);
  p.Enumeration("DropDownListStyle", &P::DropDownListStyle, &P::SetDropDownListStyle,
                {"lsEditFixedList", "lsEditList", "lsFixedList"},
                std::optional<TlxEditDropDownListStyle>(lsEditFixedList));
  p.Integer("DropDownRows", &P::DropDownRows, &P::SetDropDownRows, 8);
  p.Boolean("DropDownSizeable", &P::DropDownSizeable, &P::SetDropDownSizeable, false);
  p.Integer("DropDownWidth", &P::DropDownWidth, &P::SetDropDownWidth, 0);
  p.Boolean("GridMode", &P::GridMode, &P::SetGridMode, false);
  p.Boolean("IncrementalFiltering", &P::IncrementalFiltering, &P::SetIncrementalFiltering, true);
  p.String("KeyFieldNames", &P::KeyFieldNames, &P::SetKeyFieldNames);
  p.Integer("ListFieldIndex", &P::ListFieldIndex, &P::SetListFieldIndex, 0);
  // A lookup field defines its own list: then its columns and source are
  // the field's, not the form's.
  const auto stored_without_lookup_field = [](const TPersistent& self) {
    return !static_cast<const P&>(self).IsDefinedByLookupField();
  };
  p.Persistent("ListColumns", TlxLookupDBGridColumns::kClass, [](const P& self) -> TObject* {
     return self.ListColumns();
   }).Stored = stored_without_lookup_field;
  p.String("ListFieldNames", &P::ListFieldNames, &P::SetListFieldNames);
  p.Persistent("ListOptions", TlxLookupDBGridOptions::kClass,
               [](const P& self) -> TObject* { return self.ListOptions(); });
  p.Reference<TDataSource>("ListSource", &P::ListSource, &P::SetListSource).Stored = stored_without_lookup_field;
  p.Boolean("Revertable", &P::Revertable, &P::SetRevertable, false);
  p.Event("OnSortingChanged", &P::OnSortingChanged, &P::SetOnSortingChanged);
}

// --- the control ----------------------------------------------------------------------------

void TlxLookupComboBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxLookupComboBox>();
  p.Persistent("Properties", TlxLookupComboBoxProperties::kClass, &TlxLookupComboBox::GetProperties);
  PublishValueControlMembers(properties, true);
}

// --- the filter helper ----------------------------------------------------------------------

bool TlxFilterLookupComboBoxHelper::KeepsDefaultValuesProvider(const TlxCustomEditProperties* source_properties) const {
  // The data field, and with it a lookup field, is reached through the default values provider, so
  // a list defined that way would lose its definition without the provider. A null source or one
  // of another kind fails the cast and answers false.
  const auto* lookup = dynamic_cast<const TlxCustomLookupEditProperties*>(source_properties);
  return lookup != nullptr && lookup->IsDefinedByLookupField();
}

// Replaces whatever set the caller passed in. The choice is the same for each value type and for
// the extended mode: equality and blank tests, with no ordering or pattern operators.
void TlxFilterLookupComboBoxHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                          TlxValueTypeClass /*value_type*/,
                                                          TlxFilterConditionOperators& operators,
                                                          bool /*extended*/) const {
  operators = TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks};
}

void TlxFilterLookupComboBoxHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                              const TlxCustomEditProperties* source_properties,
                                                              bool keep_buttons) const {
  // The base call goes first so that the drop-down settings below win over whatever it has set.
  // Properties that are not a lookup editor's keep the base result.
  TlxFilterComboBoxHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  auto* lookup = dynamic_cast<TlxCustomLookupEditProperties*>(properties);
  if (lookup == nullptr)
    return;
  lookup->SetDropDownAutoSize(true);
  lookup->SetDropDownListStyle(lsFixedList);
  lookup->SetDropDownSizeable(true);
  lookup->SetIncrementalFiltering(true);
}

void TlxFilterLookupComboBoxHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                                   Variant& value, std::string& display_text) const {
  // A null edit fails the cast as well and takes the base class's path.
  auto* lookup = dynamic_cast<TlxCustomLookupEdit*>(edit);
  if (lookup == nullptr) {
    TlxFilterComboBoxHelper::GetFilterValue(edit, properties, value, display_text);
    return;
  }
  value = lookup->EditValue();
  display_text.clear();
  // The value is the key and the text is looked up from it: for key 7 on a row showing "Berlin",
  // value becomes 7 and display_text "Berlin". The text is cleared beforehand so nothing of the
  // caller's old string remains if the lookup writes none.
  lookup->GetLookupEditData()->GetDisplayText(value, display_text);
}

// --- the module -----------------------------------------------------------------------------

namespace {

TlxModuleStartCount& LookupComboBoxModule() {
  // Constructed on the first call, so it can be used whatever the order of static initialization
  // across the program.
  static TlxModuleStartCount count;
  return count;
}

// The lookup entry's item: its grid holds a dataset-bound data controller,
// which must go before the data layer's own process-wide lists do.
TlxEditRepositoryLookupComboBoxItem*& LookupEntryItem() {
  static TlxEditRepositoryLookupComboBoxItem* item = nullptr;
  return item;
}

}  // namespace

void lxLookupComboBoxModuleStart() {
  LookupComboBoxModule().Start([] {
    RegisterStreamableClasses({&TlxEditRepositoryLookupComboBoxItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxLookupComboBoxProperties::kClass, kLookupComboBoxKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxLookupComboBoxProperties::kClass,
                                                &StatelessInstance<TlxFilterLookupComboBoxHelper>());
    // The cast relies on the repository creating exactly the class it is asked for.
    auto* item = static_cast<TlxEditRepositoryLookupComboBoxItem*>(
        lxGetDefaultEditRepository().CreateItemOfClass(TlxEditRepositoryLookupComboBoxItem::kClass));
    TlxLookupComboBoxProperties* properties = item->GetProperties();
    properties->ListOptions()->SetGridLines(glNone);
    properties->SetDropDownListStyle(lsEditFixedList);
    properties->ListOptions()->SetShowHeader(false);
    // Registered only after its properties are set, so whoever obtains the item from the registry
    // finds it fully configured.
    lxGetEditDBRegisteredRepositoryItems().RegisterLookupItem(kDefaultVersion, item);
    LookupEntryItem() = item;
  });
}

void lxLookupComboBoxModuleEnd() {
  LookupComboBoxModule().End([] {
    // The registry lets go of the item before it is deleted and so never holds a dangling pointer.
    lxGetEditDBRegisteredRepositoryItems().UnregisterLookupItem(kDefaultVersion);
    // The stored pointer is cleared as it is read, so a further end without a start in between
    // finds null and deletes nothing twice.
    if (TlxEditRepositoryLookupComboBoxItem* item = std::exchange(LookupEntryItem(), nullptr)) {
      // Detached from its owner first, so the owner does not keep a deleted component in its list.
      if (TComponent* owner = item->Owner())
        owner->RemoveComponent(item);
      delete item;
    }
    // Asking whether the controller exists lets the module end in either order with it. The helper
    // passed is the same shared instance that was registered.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxLookupComboBoxProperties::kClass,
                                                    &StatelessInstance<TlxFilterLookupComboBoxHelper>());
  });
}
