/*
 * Keeps what one item of a table view shows and allows: caption, width, visibility, options,
 * styles and the editor properties of its cells. Sort and group positions are not held here but
 * looked up through the view by the item's index, so they read as soNone or -1 outside a view.
 * RefreshEffectiveProperties settles which editor properties apply, and GetProperties hands them
 * out, with the data field's provider set if they belong to this item. A typical setter compares,
 * stores, and then tells the view through Changed. Initialize has to run before options, styles or
 * date ranges are used.
 */
#include "grid/record_view/table_items_win.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "data/controller/data_controller.h"
#include "data/controller/data_search.h"
#include "data/storage/value_types.h"
#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/default_editors.h"
#include "editors/text/text_view_win.h"
#include "grid/filtering/grid_date_range.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/filtering/table_filtering.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/bitmap.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace {

// Capability bits of the editor properties an item asks about.
constexpr uint32_t kCapabilityWrapsInCell = 2;
constexpr uint32_t kCapabilityFiltering = 8;
constexpr uint32_t kCapabilityIncSearch = 64;
constexpr uint32_t kCapabilitySorting = 256;
constexpr uint32_t kCapabilitySortByDisplayText = 512;

// The data controller's edit operation that lets the grid edit in place:
// the provider is not active or follows its source record by record.
constexpr uint8_t kEditOperationInPlace = 16;

// What an editor that reads a field's display format for a focused editor
// holds: 2 is the key of a lookup field.
constexpr int32_t kFieldDisplayFormatLookupKey = 2;

// The capabilities are a mask in which each operation has its own bit. A result of 72, which is 64
// + 8, allows incremental search and filtering, but not sorting, whose bit is 256.
bool HasCapability(TlxCustomEditProperties* properties, uint32_t bit) {
  // Without properties the data field's plain text editing applies, which
  // supports every operation.
  return properties == nullptr || (properties->GetEditCapabilities() & bit) != 0;
}

// The canvas of the view's site, or, before the site exists, one over a
// bitmap of its own, so that a best fit never depends on being shown.
class TMeasuringCanvas {
 public:
  // A canvas that is passed in is only borrowed and must outlive this object. Otherwise the bitmap
  // is made first, because the own canvas draws on it. The members are declared in the same order,
  // so the canvas is destroyed before its bitmap.
  explicit TMeasuringCanvas(TlxCanvas* site_canvas) : canvas_(site_canvas) {
    if (canvas_ != nullptr)
      return;
    bitmap_ = std::make_unique<TBitmap>(1, 1, pf32bit);
    own_canvas_ = std::make_unique<TlxCanvas>(bitmap_->Canvas());
    canvas_ = own_canvas_.get();
  }
  TlxCanvas& Canvas() const { return *canvas_; }

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TlxCanvas> own_canvas_;
  TlxCanvas* canvas_;
};

// The horizontal parts of an editor's size: what it adds around its content, and the narrowest
// content it accepts. CalculateBestFitWidth raises the widest text to the second and then adds the
// first.
struct TEditFrame {
  int32_t width = 0;
  int32_t min_content_width = 0;
};

// The editor's frame around its content, its buttons included: the kind's
// own view info laid out without a width limit.
TEditFrame MeasureEditFrame(TlxCanvas& canvas, TlxCustomEditViewData& view_data) {
  const TlxEditViewInfoClass info_class = view_data.Properties()->GetViewInfoClass();
  // An editor kind may have no creator for a view info. The base class then takes its place, so
  // that Calculate has an object to fill.
  const std::unique_ptr<TlxCustomEditViewInfo> view_info =
      info_class.Create != nullptr ? info_class.Create() : std::make_unique<TlxCustomEditViewInfo>();
  // Half of the largest value leaves room for borders and margins to be added to the edges without
  // an overflow. The mouse position (-1, -1) lies outside this rectangle, so no part of the editor
  // is measured as if the mouse were over it.
  constexpr int32_t kUnlimited = std::numeric_limits<int32_t>::max() / 2;
  view_data.Calculate(canvas, TRect(0, 0, kUnlimited, kUnlimited), TPoint(-1, -1), kLxNoMouseButton, {}, *view_info,
                      false);
  TSize frame;
  TSize min_content;
  view_data.MeasureFrameFromViewInfo(canvas, *view_info, frame, min_content);
  return {frame.cx, min_content.cx};
}

}  // namespace

// --- options ---------------------------------------------------------------------------------------

TPersistent* TlxCustomGridTableItemCustomOptions::GetOwner() const { return item_; }

// Options can exist without an item. There is no view to ask then, and Changed does nothing.
TlxCustomGridTableView* TlxCustomGridTableItemCustomOptions::GridView() const {
  return item_ != nullptr ? item_->GridView() : nullptr;
}

void TlxCustomGridTableItemCustomOptions::Changed(TlxGridViewChangeKind kind) {
  if (item_ != nullptr)
    item_->Changed(kind);
}

// Copies through the setters and not the fields, so that a value that differs also has its effects
// here: switching editing off closes the open editor, and switching incremental search off ends a
// running search. A source of another class is left to the base class.
void TlxCustomGridTableItemOptions::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomGridTableItemOptions*>(source);
  if (other == nullptr) {
    TlxCustomGridTableItemCustomOptions::Assign(source);
    return;
  }
  SetEditing(other->Editing());
  SetFiltering(other->Filtering());
  SetFilteringFilteredItemsList(other->FilteringFilteredItemsList());
  SetFilteringMRUItemsList(other->FilteringMRUItemsList());
  SetFilteringPopup(other->FilteringPopup());
  SetFilteringPopupMultiSelect(other->FilteringPopupMultiSelect());
  SetFocusing(other->Focusing());
  SetGrouping(other->Grouping());
  SetIgnoreTimeForFiltering(other->IgnoreTimeForFiltering());
  SetIncSearch(other->IncSearch());
  SetMoving(other->Moving());
  SetShowCaption(other->ShowCaption());
  SetShowEditButtons(other->ShowEditButtons());
  SetSortByDisplayText(other->SortByDisplayText());
  SetSorting(other->Sorting());
}

void TlxCustomGridTableItemOptions::SetEditing(bool value) {
  if (editing_ == value)
    return;
  // A value typed into an item that may no longer be edited is given up,
  // not written: the open editor goes first.
  if (!value)
    if (TlxGridEditingController* editing = GridView() != nullptr ? GridView()->EditingControllerIfAny() : nullptr;
        editing != nullptr && editing->EditingItem() == Item())
      editing->SetEditingItem(nullptr);
  editing_ = value;
  Changed(vckLayout);
}

void TlxCustomGridTableItemOptions::SetFiltering(bool value) {
  if (filtering_ == value)
    return;
  // Stored before the view refreshes, because CanFilter reads this flag and would otherwise still
  // give the old answer while the view gathers its filterable items.
  filtering_ = value;
  if (TlxCustomGridTableView* view = GridView())
    view->RefreshFilterableItems();
  Changed(vckSize);
}

void TlxCustomGridTableItemOptions::SetFocusing(bool value) {
  if (focusing_ == value)
    return;
  // The flag changes before the focus moves. CanFocus already refuses this item then, so a search
  // for the next item to focus cannot settle on it again.
  focusing_ = value;
  if (TlxCustomGridTableView* view = GridView(); !value && view != nullptr && view->FocusedItem() == Item())
    view->FocusNextItemAfter(Item());
  Changed(vckProperty);
}

void TlxCustomGridTableItemOptions::SetIgnoreTimeForFiltering(bool value) {
  if (ignore_time_for_filtering_ == value)
    return;
  // IsDateOnlyFiltering reads this flag, so it has to hold the new value before the refresh. The
  // refresh is made whatever the item's value type is.
  ignore_time_for_filtering_ = value;
  if (TlxCustomGridTableView* view = GridView(); view != nullptr && view->DataController() != nullptr)
    view->DataController()->Refresh();
  Changed(vckProperty);
}

void TlxCustomGridTableItemOptions::SetIncSearch(bool value) {
  if (inc_search_ == value)
    return;
  // A search running in this item ends with the switch, so that the keys
  // that follow no longer go to it.
  if (!value)
    if (TlxCustomGridTableView* view = GridView(); view != nullptr && view->DataController() != nullptr) {
      TlxDataControllerSearch& search = view->DataController()->Search();
      // The search belongs to the whole data controller. It is cancelled only if it runs in this
      // item, and one that runs in another item goes on.
      if (search.IsSearching() && search.SearchItemIndex() == Item()->Index())
        search.Cancel();
    }
  inc_search_ = value;
  Changed(vckProperty);
}

void TlxCustomGridTableItemOptions::SetShowCaption(bool value) {
  if (show_caption_ == value)
    return;
  show_caption_ = value;
  Changed(vckLayout);
}

void TlxCustomGridTableItemOptions::SetSortByDisplayText(TlxGridItemSortByDisplayText value) {
  if (sort_by_display_text_ == value)
    return;
  // The data is refreshed only if the item takes part in the sorting. For an item with sort index
  // -1 the switch has no influence on the order of the rows, so a property change is enough.
  sort_by_display_text_ = value;
  if (TlxCustomGridTableView* view = GridView(); view != nullptr && Item()->SortIndex() != -1)
    view->DataController()->Refresh();
  Changed(vckProperty);
}

// --- styles ----------------------------------------------------------------------------------------

TlxCustomGridTableItemStyles::TlxCustomGridTableItemStyles(TlxCustomGridTableItem* item)
    : TlxCustomGridStyles(item), item_(item) {}

// The base class takes what it can first. The content style and its handler are copied only from
// another item's styles and stay as they are for any other source.
void TlxCustomGridTableItemStyles::Assign(const TPersistent* source) {
  TlxCustomGridStyles::Assign(source);
  if (const auto* other = dynamic_cast<const TlxCustomGridTableItemStyles*>(source)) {
    SetIndexedStyle(kContent, other->GetIndexedStyle(kContent));
    OnGetContentStyle = other->OnGetContentStyle;
  }
}

TlxCustomGridView* TlxCustomGridTableItemStyles::GetGridView() const { return item_->GridView(); }

// The handler may name a style for the record, and GetViewParams combines it with the content
// style. The record can be null: CalculateBestFitWidth asks without one when it measures the
// editor's frame, so a handler must be ready for that.
void TlxCustomGridTableItemStyles::GetContentParams(TlxCustomGridRecord* record, TlxPaintParams& params) {
  TlxStyle* named = nullptr;
  if (OnGetContentStyle)
    OnGetContentStyle(item_->GridView(), record, item_, named);
  GetViewParams(kContent, record, named, params);
}

// Only the content style falls back on the view's styles. Other indexes, and an item outside a
// view, keep what the base class filled in.
void TlxCustomGridTableItemStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxCustomGridStyles::GetDefaultViewParams(index, data, params);
  TlxCustomGridTableView* view = item_->GridView();
  if (index != kContent || view == nullptr)
    return;
  // The view's content parameters for the record fill what the item's own
  // style leaves unset.
  view->Styles()->GetContentParams(ClassCast<TlxCustomGridRecord>(data), item_, params);
}

// --- TlxCustomGridTableItem --------------------------------------------------------------------------

TlxCustomGridTableItem::TlxCustomGridTableItem(TComponent* owner) : TlxComponent(owner) {}

// The order of the steps matters. Editors are dropped while the properties they were opened with
// still exist, repository links are cut while the view is still known, and the view removes the
// item before the options and styles it may ask for are freed. The cells come last, since
// everything before may still reach the item through them.
TlxCustomGridTableItem::~TlxCustomGridTableItem() {
  // The editing controller finds its editors by their properties: none may
  // stay listed under the copy that goes with the item (a view that goes
  // takes its editors along).
  if (grid_view_ != nullptr && !grid_view_->GetIsDestroying())
    DropEditorsOf(editing_copy_.get());
  SetRepositoryItem(nullptr);
  // SetRepositoryItem returns at once if no repository item was set, and then has not cut the link
  // to the default item. That is done here in either case.
  ForgetDefaultRepositoryItem();
  // A view that goes on refilters and re-sorts without the item, which may
  // run a program's handlers.
  if (grid_view_ != nullptr)
    RunReportingErrors([this] { grid_view_->RemoveItem(this); });
  DestroySubObjects();
  edit_view_data_.reset();
  cell_style_.reset();
  // Cells laid out for the item may outlive it (a view frees its items
  // before its layout): they must not reach back into it.
  for (TlxCustomGridCellViewInfo* cell : cells_)
    if (auto* data_cell = dynamic_cast<TlxGridTableDataCellViewInfo*>(cell))
      data_cell->ForgetItem();
  cells_.clear();
}

// Once only: the class factory of a read item has already done it when the
// view that creates items asks again.
void TlxCustomGridTableItem::Initialize() {
  if (options_ == nullptr)
    CreateSubObjects();
}

// The old binding is destroyed while the old view is still set, and the new one is made only after
// the new view is stored, because CreateDataBinding asks the view for the class. With a null view
// the item ends up without a binding and without effective properties.
void TlxCustomGridTableItem::SetGridView(TlxCustomGridTableView* value) {
  if (grid_view_ == value)
    return;
  if (grid_view_ != nullptr)
    DestroyDataBinding();
  grid_view_ = value;
  if (grid_view_ != nullptr) {
    CreateDataBinding();
    RefreshGroupingDateRanges();
  }
  RefreshEffectiveProperties();
}

void TlxCustomGridTableItem::SetIndex(int32_t value) {
  if (grid_view_ != nullptr)
    grid_view_->ChangeItemIndex(this, value);
}

// --- published ---

std::string TlxCustomGridTableItem::Caption() const { return caption_assigned_ ? caption_ : GetDefaultCaption(); }

// The value is compared with the caption in effect, which may be the field's default. With the
// default "Name", setting "Name" stores nothing and the caption goes on following the field, while
// setting "Title" fixes it. RestoreDefaults makes it follow the field again.
void TlxCustomGridTableItem::SetCaption(const std::string& value) {
  if (value == Caption())
    return;
  caption_ = value;
  caption_assigned_ = true;
  CaptionChanged();
}

void TlxCustomGridTableItem::SetAlternateCaption(const std::string& value) {
  if (alternate_caption_ == value)
    return;
  alternate_caption_ = value;
  CaptionChanged();
}

// A negative limit becomes 0, which GetBestFitWidth takes as no limit.
void TlxCustomGridTableItem::SetBestFitMaxWidth(int32_t value) {
  value = std::max(value, 0);
  if (best_fit_max_width_ == value)
    return;
  best_fit_max_width_ = value;
  Changed(vckProperty);
}

// The value is copied into the item's own binding, which exists only while the item is in a view.
// Outside a view the call has no effect.
void TlxCustomGridTableItem::SetDataBinding(const TlxGridItemDataBinding& value) {
  if (data_binding_ != nullptr)
    data_binding_->Assign(&value);
}

void TlxCustomGridTableItem::SetDateTimeGrouping(TlxGridDateTimeGrouping value) {
  if (date_time_grouping_ == value)
    return;
  date_time_grouping_ = value;
  DateTimeGroupingChanged();
}

TAlignment TlxCustomGridTableItem::HeaderAlignmentHorz() const {
  return header_alignment_horz_assigned_ ? header_alignment_horz_ : taLeftJustify;
}

// Setting the alignment already in effect does not mark it as assigned: on a new item,
// taLeftJustify changes nothing. The vertical alignment works alike with vaTop.
void TlxCustomGridTableItem::SetHeaderAlignmentHorz(TAlignment value) {
  if (value == HeaderAlignmentHorz())
    return;
  header_alignment_horz_ = value;
  header_alignment_horz_assigned_ = true;
  Changed(vckLayout);
}

TlxAlignmentVert TlxCustomGridTableItem::HeaderAlignmentVert() const {
  return header_alignment_vert_assigned_ ? header_alignment_vert_ : vaTop;
}

void TlxCustomGridTableItem::SetHeaderAlignmentVert(TlxAlignmentVert value) {
  if (value == HeaderAlignmentVert())
    return;
  header_alignment_vert_ = value;
  header_alignment_vert_assigned_ = true;
  Changed(vckLayout);
}

namespace {

// The item or its view may be in the middle of reading stored values. The width setters ask this,
// so that they do not correct one value against another that may not have been read yet.
bool IsItemLoading(const TlxCustomGridTableItem& item) {
  return item.ComponentState().Contains(csLoading) || (item.GridView() != nullptr && item.GridView()->IsLoading());
}

}  // namespace

// For an item of fixed width the minimum is the width itself. The minimum that was set stays in
// min_width_ but is not reported.
int32_t TlxCustomGridTableItem::MinWidth() const { return HasFixedWidth() ? Width() : min_width_; }

// While loading, only the minimum is stored, as the width may still follow. Afterwards a smaller
// width is raised: at width 50 a minimum of 80 leads to SetWidth(80), which tells the view itself.
// At width 100 the width stays and only the size change is announced.
void TlxCustomGridTableItem::SetMinWidth(int32_t value) {
  value = std::max(value, 0);
  if (min_width_ == value)
    return;
  min_width_ = value;
  if (IsItemLoading(*this))
    return;
  if (Width() < min_width_)
    SetWidth(min_width_);
  else
    Changed(vckSize);
}

int32_t TlxCustomGridTableItem::Width() const { return width_assigned_ ? width_ : GetDefaultWidth(); }

void TlxCustomGridTableItem::SetWidth(int32_t value) {
  // An item of fixed width ignores the minimum, but its width cannot be negative. For other items
  // with a minimum of 20, a width of 5 becomes 20.
  value = std::max(value, HasFixedWidth() ? 0 : min_width_);
  // While loading, a width equal to the current one is stored too and so counts as assigned.
  // Dropped here, it would follow a default that may differ once the field is known.
  if (!IsItemLoading(*this) && value == Width())
    return;
  width_ = value;
  width_assigned_ = true;
  Changed(vckSize);
}

void TlxCustomGridTableItem::SetVisible(bool value) {
  if (value == GetVisible())
    return;
  if (grid_view_ == nullptr) {
    visible_ = value;
    VisibleChanged();
    return;
  }
  // Changing one item may also change whether others are actually visible, so the state of all
  // items is noted before the change and compared after it. The two lists are matched by position,
  // so VisibleChanged must not add, remove or move items.
  std::vector<bool> was_actually_visible;
  for (int32_t i = 0; i < grid_view_->ItemCount(); ++i)
    was_actually_visible.push_back(grid_view_->Items(i)->GetActuallyVisible());
  visible_ = value;
  VisibleChanged();
  TlxCustomGridTableView* view = grid_view_;
  // Several items may change at once. The update scope stays open until the loop is done, so the
  // view can handle them together.
  TUpdateScope end_update(*view);
  for (int32_t i = 0; i < view->ItemCount(); ++i) {
    TlxCustomGridTableItem* item = view->Items(i);
    const bool now = item->GetActuallyVisible();
    if (now != was_actually_visible[static_cast<size_t>(i)])
      view->ItemVisibilityChanged(item, now);
  }
}

void TlxCustomGridTableItem::SetVisibleForCustomization(bool value) {
  if (visible_for_customization_ == value)
    return;
  visible_for_customization_ = value;
  VisibleForCustomizationChanged();
}

// Copies the values into the item's own properties and takes no ownership of the argument. Before
// SetPropertiesClass has made such properties there is nothing to copy into, and the call has no
// effect.
void TlxCustomGridTableItem::SetProperties(const TlxCustomEditProperties* value) {
  if (properties_ != nullptr && value != nullptr)
    properties_->Assign(value);
}

std::string TlxCustomGridTableItem::PropertiesClassName() const {
  return properties_ != nullptr ? std::string(properties_->ClassType()->ClassName()) : std::string();
}

void TlxCustomGridTableItem::SetPropertiesClassName(const std::string& value) {
  SetPropertiesClass(lxGetRegisteredEditProperties().FindByClassName(value));
}

// Only the class is compared, so naming the present class again keeps the properties with all
// their values. Null frees them, and the item falls back on its repository item or the field's
// default.
void TlxCustomGridTableItem::SetPropertiesClass(const TClass* value) {
  if (properties_class_ == value)
    return;
  // The cells have to let go of the properties before these are freed, or they would go on
  // pointing to a deleted object.
  ForgetPropertiesOfCells();
  properties_.reset();
  properties_class_ = value;
  if (value != nullptr) {
    properties_ = lxCreatePart<TlxCustomEditProperties>(value, this);
    // The handler captures this item, which owns the properties and therefore outlives them. In a
    // pattern view a change of the properties is not passed on.
    properties_->SetOwnerChangedHandler([this](TlxCustomEditProperties* /*properties*/) {
      if (grid_view_ == nullptr || !grid_view_->IsPattern())
        PropertiesChanged();
    });
  }
  RefreshEffectiveProperties();
  PropertiesChanged();
}

// The repository item is not owned. Listening tells this item when the shared properties change,
// and the free notification tells it when the component goes. The two links are made and undone
// together, and editors opened with the old properties are removed before the new ones apply.
void TlxCustomGridTableItem::SetRepositoryItem(TlxEditRepositoryItem* value) {
  if (repository_item_ == value)
    return;
  if (repository_item_ != nullptr) {
    repository_item_->RemoveListener(this);
    repository_item_->RemoveFreeNotification(this);
    DropEditorsOf(repository_item_->Properties());
  }
  // Let go before the new item links: the default item may be the one
  // named, and letting go of it later would cut the new link.
  ForgetDefaultRepositoryItem();
  repository_item_ = value;
  if (repository_item_ != nullptr) {
    repository_item_->AddListener(this);
    repository_item_->FreeNotification(this);
  }
  RefreshEffectiveProperties();
  PropertiesChanged();
}

// Looks the properties up again if LetGoOfDefaultRepositoryItem has marked them stale, which is
// why this method is not const and the const checks below cast. The result is null outside a view
// or if the field has no default. HasCapability treats null as supporting everything.
TlxCustomEditProperties* TlxCustomGridTableItem::GetProperties() {
  if (effective_properties_stale_)
    RefreshEffectiveProperties();
  if (effective_properties_ != nullptr)
    InitProperties(effective_properties_);
  return effective_properties_;
}

// A handler may have chosen properties that are not this item's. InitProperties recognizes these
// and leaves them without this item's provider.
TlxCustomEditProperties* TlxCustomGridTableItem::GetPropertiesForRecord(TlxCustomGridRecord* record) {
  TlxCustomEditProperties* properties = DoGetProperties(record);
  if (properties != nullptr)
    InitProperties(properties);
  return properties;
}

void TlxCustomGridTableItem::SetTag(int32_t value) {
  if (tag_ == value)
    return;
  tag_ = value;
  Changed(vckProperty);
}

// A repository item comes first, then the item's own properties, then the default for the data
// field: an item with both of the first two shows with the repository item's. Cells and links that
// point to the former choice are released before the new one is made. No default is looked up
// while the item is being destroyed, as that would create a link again that the destructor has to
// cut.
void TlxCustomGridTableItem::RefreshEffectiveProperties() {
  effective_properties_stale_ = false;
  editing_copy_stale_ = true;
  ForgetDefaultRepositoryItem();
  ForgetPropertiesOfCells();
  effective_properties_ = nullptr;
  if (grid_view_ == nullptr)
    return;
  if (properties_ != nullptr && repository_item_ == nullptr) {
    effective_properties_ = properties_.get();
  } else if (repository_item_ != nullptr) {
    effective_properties_ = repository_item_->Properties();
  } else if (data_binding_ != nullptr && !ComponentState().Contains(csDestroying)) {
    // Has to be stored before PropertiesForEditing is called, which compares its argument with the
    // properties of this default item and otherwise returns it unchanged.
    last_used_default_repository_item_ = data_binding_->GetDefaultRepositoryItem();
    if (last_used_default_repository_item_ != nullptr) {
      last_used_default_repository_item_->AddListener(this);
      // Also told when the item is freed: a link made while its listeners
      // hear of its going is one that telling never reaches.
      last_used_default_repository_item_->FreeNotification(this);
      // Where the field decides what the value is, the item's own copy.
      effective_properties_ = PropertiesForEditing(last_used_default_repository_item_->Properties());
    }
  }
}

void TlxCustomGridTableItem::DefaultValuesChanged() {
  RefreshEffectiveProperties();
  PropertiesChanged();
}

void TlxCustomGridTableItem::ForgetPropertiesOfCells() {
  for (TlxCustomGridCellViewInfo* cell : cells_)
    if (auto* data_cell = dynamic_cast<TlxGridTableDataCellViewInfo*>(cell))
      data_cell->ForgetProperties();
}

// Undoes both links that RefreshEffectiveProperties made. The pointer is null afterwards, so a
// second call does nothing.
void TlxCustomGridTableItem::ForgetDefaultRepositoryItem() {
  if (last_used_default_repository_item_ != nullptr) {
    last_used_default_repository_item_->RemoveListener(this);
    last_used_default_repository_item_->RemoveFreeNotification(this);
  }
  last_used_default_repository_item_ = nullptr;
}

// Runs while the default item is going away. Unlike RefreshEffectiveProperties it looks up no
// successor but only marks the properties stale, so that the next GetProperties does it.
void TlxCustomGridTableItem::LetGoOfDefaultRepositoryItem() {
  ForgetDefaultRepositoryItem();
  editing_copy_stale_ = true;
  ForgetPropertiesOfCells();
  effective_properties_ = nullptr;
  // The next default is looked up when the properties are asked for.
  effective_properties_stale_ = true;
  edit_view_data_.reset();
}

// Editors are found by the address of their properties, so this has to be called before the
// properties are freed or replaced. If the view has no editing controller yet, there is nothing to
// remove.
void TlxCustomGridTableItem::DropEditorsOf(TlxCustomEditProperties* properties) {
  if (grid_view_ == nullptr || properties == nullptr)
    return;
  if (TlxGridEditingController* editing = grid_view_->EditingControllerIfAny())
    editing->RemoveEdit(properties);
}

// A sorted or grouped item refreshes the data, because the properties can shape the display text
// by which rows are ordered. For any other item a size change is enough. A view that is being
// destroyed is left alone.
void TlxCustomGridTableItem::PropertiesChanged() {
  if (grid_view_ == nullptr || grid_view_->GetIsDestroying())
    return;
  if (!ComponentState().Contains(csDestroying))
    grid_view_->RefreshFilterableItems();
  edit_view_data_.reset();
  if (SortIndex() != -1 || GroupIndex() != -1)
    grid_view_->DataController()->Refresh();
  else
    Changed(vckSize);
}

// --- sorting and grouping, kept by the data controller ---

TlxDataSortOrder TlxCustomGridTableItem::SortOrder() const {
  if (grid_view_ == nullptr || index_ < 0)
    return soNone;
  return grid_view_->DataModel()->GetItemSortOrder(index_);
}

void TlxCustomGridTableItem::SetSortOrder(TlxDataSortOrder value) {
  if (grid_view_ == nullptr || index_ < 0 || SortOrder() == value)
    return;
  grid_view_->DataModel()->ChangeSortOrder(index_, value);
}

int32_t TlxCustomGridTableItem::SortIndex() const {
  if (grid_view_ == nullptr || index_ < 0)
    return -1;
  return grid_view_->DataModel()->GetItemSortIndex(index_);
}

void TlxCustomGridTableItem::SetSortIndex(int32_t value) {
  if (grid_view_ == nullptr || index_ < 0)
    return;
  // While the view assigns its items, a position such as 2 may count on other items that have not
  // taken their places yet, so it is handed to the view to be parked. Taking an item out with -1
  // depends on no other item and goes on at once.
  if (grid_view_->IsAssigningItems() && value != -1) {
    grid_view_->ParkSortIndex(this, value);
    return;
  }
  if (SortIndex() == value)
    return;
  grid_view_->DataModel()->ChangeSortIndex(index_, value);
}

int32_t TlxCustomGridTableItem::GroupIndex() const {
  if (grid_view_ == nullptr || index_ < 0)
    return -1;
  return grid_view_->DataController()->Groups().GroupIndexOfItem(index_);
}

void TlxCustomGridTableItem::SetGroupIndex(int32_t value) {
  if (grid_view_ == nullptr || index_ < 0)
    return;
  if (grid_view_->IsAssigningItems() && value != -1) {
    grid_view_->ParkGroupIndex(this, value);
    return;
  }
  if (GroupIndex() == value)
    return;
  // Noted only on the step from ungrouped to grouped, and before the change, since grouping may
  // affect visibility. Moving from group 1 to group 0 keeps what was noted first. Just after an
  // assignment of items the flag is left alone too.
  if (GroupIndex() == -1 && !grid_view_->IsAfterAssigningItems())
    was_visible_before_grouping_ = GetVisible();
  grid_view_->DataController()->Groups().ChangeGroupIndex(index_, value);
}

bool TlxCustomGridTableItem::IsSortOrderStored() const { return SortOrder() != soNone && SortIndex() != -1; }

// Only the flags are cleared. The old values stay in their fields, but the getters no longer read
// them and return the defaults. One size change covers all of them.
void TlxCustomGridTableItem::RestoreDefaults() {
  caption_assigned_ = false;
  header_alignment_horz_assigned_ = false;
  header_alignment_vert_assigned_ = false;
  width_assigned_ = false;
  Changed(vckSize);
}

// With check_sizing an item that cannot be resized is left as it is. Without it, an item of fixed
// width is sized as well.
void TlxCustomGridTableItem::ApplyBestFit(bool check_sizing, bool fire_event) {
  if (grid_view_ == nullptr || grid_view_->IsPattern() || (check_sizing && !CanHorzSize()))
    return;
  // Runs when the method is left, so SizeChanged comes after the width is stored and the view has
  // been told. It also runs if a handler throws during the measuring.
  TScopeExit size_changed([this, fire_event] { SizeChanged(fire_event); });
  ForceWidth(GetBestFitWidth());
  Changed(vckSize);
}

// An option set to on or off decides alone. At the default, a handler for the data text calls for
// sorting by text. Otherwise both the caller's default and the editor's capability are needed, and
// an item without properties counts as capable.
bool TlxCustomGridTableItem::IsSortedByDisplayText(bool default_value) const {
  switch (options_ != nullptr ? options_->SortByDisplayText() : isbtDefault) {
    case isbtOn:
      return true;
    case isbtOff:
      return false;
    default:
      if (OnGetDataText)
        return true;
      return default_value &&
             HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilitySortByDisplayText);
  }
}

namespace {

// Date and time values, also as SQL time stamps.
bool IsDateTimeItem(const TlxCustomGridTableItem& item) {
  if (item.DataBinding() == nullptr)
    return false;
  const TlxValueTypeClass value_type = item.DataBinding()->GetValueTypeClass();
  return value_type == lxValueTypeClass<TlxDateTimeValueType>() ||
         value_type == lxValueTypeClass<TlxSQLTimeStampValueType>();
}

}  // namespace

// With by_handler the question is whether a handler of the item or the view could supply ranges.
// Without it, the question is whether any ranges exist now. Items without date values answer false
// to both.
bool TlxCustomGridTableItem::UsesGroupingDateRanges(bool by_handler) const {
  if (!IsDateTimeItem(*this))
    return false;
  if (by_handler)
    return OnInitGroupingDateRanges || (grid_view_ != nullptr && grid_view_->OnInitGroupingDateRanges);
  return grouping_date_ranges_ != nullptr && grouping_date_ranges_->Count() > 0;
}

// With relative only the relative filters count. Otherwise month or year filters are enough, and
// so is a handler of the item or the view, which may add ranges even if no filter is set.
bool TlxCustomGridTableItem::UsesDateFilterEntries(bool relative) const {
  if (!IsDateTimeItem(*this))
    return false;
  const TlxGridDateTimeFilters filters = GetDateTimeFilters();
  if (relative)
    return (filters & kLxRelativeDateTimeFilters) != 0;
  return lxHasDateTimeFilter(filters, dtfMonths) || lxHasDateTimeFilter(filters, dtfYears) ||
         OnInitFilteringDateRanges || (grid_view_ != nullptr && grid_view_->OnInitFilteringDateRanges);
}

// An item set to dtgDefault takes over the view's grouping, and any other setting overrides it.
// The handlers run after Build, so they find the built ranges and can change them. Does nothing
// before Initialize or outside a view.
void TlxCustomGridTableItem::RefreshGroupingDateRanges() {
  if (grouping_date_ranges_ == nullptr || grid_view_ == nullptr)
    return;
  const TlxGridDateTimeGrouping grouping =
      date_time_grouping_ == dtgDefault ? grid_view_->DateTimeHandling()->Grouping() : date_time_grouping_;
  grouping_date_ranges_->Build(grid_view_->DateTimeHandling(), grouping);
  DoInitGroupingDateRanges();
}

// The filter ranges and the recently used filter values belong to the former type and are cleared
// before anything is built anew. The grouping ranges are rebuilt at once, while the filter ranges
// stay empty until DoInitFilteringDateRanges builds them.
void TlxCustomGridTableItem::ValueTypeClassChanged() {
  if (filtering_date_ranges_ != nullptr)
    filtering_date_ranges_->Clear();
  if (data_binding_ != nullptr && data_binding_->FilterMRUValueItems() != nullptr)
    data_binding_->FilterMRUValueItems()->Clear();
  RefreshGroupingDateRanges();
  RefreshEffectiveProperties();
  PropertiesChanged();
}

// Called by SetVisible after the new value is stored but before the items are compared, so
// whatever an override changes about actual visibility is still noticed.
void TlxCustomGridTableItem::VisibleChanged() {}

void TlxCustomGridTableItem::VisibleForCustomizationChanged() { Changed(vckProperty); }

void TlxCustomGridTableItem::AddCell(TlxCustomGridCellViewInfo* cell) { cells_.push_back(cell); }

// The list does not own its cells. Every entry of the cell is removed, and a cell that is not
// listed changes nothing.
void TlxCustomGridTableItem::RemoveCell(TlxCustomGridCellViewInfo* cell) {
  cells_.erase(std::remove(cells_.begin(), cells_.end(), cell), cells_.end());
}

// The style is shared and counted: it is made for the first user and freed with the last. After
// two calls, the first ReleaseCellStyle keeps it and the second frees it. The item owns the style,
// so a caller must not keep the pointer beyond its own release.
TlxEditStyle* TlxCustomGridTableItem::AcquireCellStyle() {
  if (cell_style_ == nullptr)
    cell_style_ = CreateEditStyle();
  ++cell_style_use_count_;
  return cell_style_.get();
}

void TlxCustomGridTableItem::ReleaseCellStyle() {
  if (cell_style_use_count_ == 0)
    return;
  if (--cell_style_use_count_ == 0)
    cell_style_.reset();
}

// --- overridable ---

std::string TlxCustomGridTableItem::GetStoredObjectName() const {
  // In a view that stores under a name of its own the item is known by its number, so id 7 gives
  // "7". Otherwise its component name is used.
  if (grid_view_ != nullptr && !grid_view_->StoringName().empty())
    return std::to_string(id_);
  return Name();
}

bool TlxCustomGridTableItem::GetStoredProperties(TStrings* properties) {
  for (const std::string& name : lxTableItemStoredPropertyNames())
    properties->Add(name);
  if (OnGetStoredProperties)
    OnGetStoredProperties(this, properties);
  return true;
}

// The handler is reached only for names that the item does not answer itself. It can add
// properties but cannot replace the value of "Index" or "Visible".
void TlxCustomGridTableItem::GetStoredPropertyValue(const std::string& name, Variant& value) {
  if (name == "AlignmentHorz") {
    TlxCustomEditProperties* properties = GetProperties();
    const TAlignment alignment = properties != nullptr ? properties->GetAlignment()->Horz() : taLeftJustify;
    value = Variant::FromByte(static_cast<uint8_t>(alignment));
  } else if (name == "Index") {
    value = Variant(index_);
  } else if (name == "Visible") {
    value = Variant(GetVisible());
  } else if (name == "SortOrder") {
    value = Variant::FromByte(static_cast<uint8_t>(SortOrder()));
  } else if (name == "SortIndex") {
    value = Variant(SortIndex());
  } else if (name == "WasVisibleBeforeGrouping") {
    value = Variant(was_visible_before_grouping_);
  } else if (OnGetStoredPropertyValue) {
    OnGetStoredPropertyValue(this, name, value);
  }
}

void TlxCustomGridTableItem::SetStoredAlignmentHorz(const Variant& value) {
  // Checked before anything changes: an ordinal outside the enumeration is
  // the conversion error and the item stays as it was.
  const auto alignment = static_cast<TAlignment>(lxStoredOrdinal(value, 3, "AlignmentHorz"));
  TlxCustomEditProperties* properties = GetProperties();
  if (properties == nullptr || properties->GetAlignment()->Horz() == alignment)
    return;
  // An item that shows with the default gets properties of its own here, of the same class and
  // with the same values. The new alignment then stays with this item.
  if (repository_item_ == nullptr && properties_ == nullptr) {
    // The shared default properties must not change for every item.
    SetPropertiesClass(properties->ClassType());
    properties_->Assign(properties);
  }
  // Asked for again, because SetPropertiesClass may have replaced the effective properties since
  // the first call.
  if (TlxCustomEditProperties* own = GetProperties())
    own->GetAlignment()->SetHorz(alignment);
}

void TlxCustomGridTableItem::SetStoredPropertyValue(const std::string& name, const Variant& value) {
  if (grid_view_ == nullptr)
    return;
  if (name == "AlignmentHorz") {
    SetStoredAlignmentHorz(value);
  } else if (name == "Index") {
    // Clamped before it is parked or applied, so no value can grow a list.
    const int32_t index = lxStoredItemIndex(value, grid_view_->ItemCount(), name);
    // During a restore the index is parked with the view. Moving each item at once would shift
    // others that were already put in their places.
    if (grid_view_->IsRestoring())
      grid_view_->ParkRestoringIndex(this, index);
    else
      grid_view_->ChangeItemIndex(this, index);
  } else if (name == "Visible") {
    SetVisible(lxStoredBoolean(value, name));
  } else if (name == "SortOrder") {
    SetSortOrder(static_cast<TlxDataSortOrder>(lxStoredOrdinal(value, 3, name)));
  } else if (name == "SortIndex") {
    SetStoredSortIndex(lxStoredInteger(value, name));
  } else if (name == "WasVisibleBeforeGrouping") {
    was_visible_before_grouping_ = lxStoredBoolean(value, name);
  } else if (OnSetStoredPropertyValue) {
    OnSetStoredPropertyValue(this, name, value);
  }
}

void TlxCustomGridTableItem::SetStoredSortIndex(int32_t index) {
  // A saved -1 means the item stood out of the sort order. Its saved order,
  // written just before, put it into the order again (a grouped item's
  // order is its group's, and its group index follows later); the data
  // controller would move it to the front rather than take it out.
  if (index == -1 && SortIndex() >= 0 && GroupIndex() < 0) {
    // Taking away the order takes the item out of the sorting. For example, an item saved as
    // ascending with index -1 was put at position 0 when its order was read, and leaves that place
    // again here.
    grid_view_->DataModel()->ChangeSortOrder(index_, soNone);
    return;
  }
  SetSortIndex(index);
}

// Needs grid_view_, which SetGridView stores before it calls this. A view that names no binding
// class gets the plain one.
void TlxCustomGridTableItem::CreateDataBinding() {
  const TClass* binding_class = grid_view_->GetItemDataBindingClass();
  if (binding_class == nullptr)
    binding_class = &TlxGridItemDataBinding::kClass;
  data_binding_ = lxCreatePart<TlxGridItemDataBinding>(binding_class, this);
  data_binding_->Init();
  // An unbound item's field holds text until told otherwise, so that its
  // values are kept and stored; a bound item's type comes from its field.
  if (TlxValueTypeClass value_type = data_binding_->GetDefaultValueTypeClass())
    data_binding_->SetValueTypeClass(value_type);
}

void TlxCustomGridTableItem::DestroyDataBinding() { data_binding_.reset(); }

// The classes come from overridable methods, so this cannot be done in the constructor, where the
// overrides of derived classes are not in effect yet. Options and styles get this item as their
// owner, the date ranges get none.
void TlxCustomGridTableItem::CreateSubObjects() {
  options_ = lxCreatePart<TlxCustomGridTableItemOptions>(GetOptionsClass(), this);
  styles_ = lxCreatePart<TlxCustomGridTableItemStyles>(GetStylesClass(), this);
  filtering_date_ranges_ = lxCreatePart<TlxGridFilteringDateRanges>(GetFilteringDateRangesClass(), nullptr);
  grouping_date_ranges_ = lxCreatePart<TlxGridGroupingDateRanges>(GetGroupingDateRangesClass(), nullptr);
}

void TlxCustomGridTableItem::DestroySubObjects() {
  grouping_date_ranges_.reset();
  filtering_date_ranges_.reset();
  styles_.reset();
  options_.reset();
}

const TClass* TlxCustomGridTableItem::GetFilteringDateRangesClass() const {
  return &TlxGridFilteringDateRanges::kClass;
}

const TClass* TlxCustomGridTableItem::GetGroupingDateRangesClass() const { return &TlxGridGroupingDateRanges::kClass; }

void TlxCustomGridTableItem::SizeChanged(bool /*fire_event*/) {}

// The result is the widest content, but at least the editor's narrowest, plus the frame and 2
// more. With a widest text of 90, a narrowest content of 16 and a frame of 22, that gives 90 + 22
// + 2 = 114. It is 0 without a view, an index or properties. The best fit limit is applied later,
// in GetBestFitWidth.
int32_t TlxCustomGridTableItem::CalculateBestFitWidth() {
  if (grid_view_ == nullptr || index_ < 0)
    return 0;
  TlxCustomEditProperties* properties = GetProperties();
  if (properties == nullptr)
    return 0;
  TlxEditStyle* style = AcquireCellStyle();
  // The style is counted, so it has to be released on every way out, including a handler that
  // throws while a record is measured.
  TScopeExit release_style([this] { ReleaseCellStyle(); });
  const std::unique_ptr<TlxCustomEditViewData> view_data = CreateCellViewData(*properties, style);
  TlxEditSizeProperties limits;
  // Text is measured with several lines only where the rows can show them. The limits and the view
  // data get the same maximum, so that both break the text alike.
  if (BestFitMeasuresMultiLine()) {
    limits.MaxLineCount = grid_view_->OptionsView()->CellTextMaxLineCount();
    view_data->MaxLineCount = limits.MaxLineCount;
    if (auto* text_view_data = dynamic_cast<TlxCustomTextEditViewData*>(view_data.get()))
      text_view_data->Options |= kLxTextViewSingleLineMayWrap;
  }
  TMeasuringCanvas measuring(grid_view_->Site() != nullptr ? &grid_view_->ViewInfo()->Canvas() : nullptr);
  TlxCanvas& canvas = measuring.Canvas();
  // An editor that can use the field's display format is measured with the record's display text.
  // For the others the value itself is passed, and the editor turns it into what it shows.
  const bool display_text = properties->CanUseFieldDisplayFormat(false) != 0;
  int32_t widest = 0;
  ForEachBestFitRecord([&](TlxCustomGridRecord& record) {
    TlxPaintParams params;
    styles_->GetContentParams(&record, params);
    // Set up again for each record, because the content parameters, and with them the font, can
    // differ from one to the next.
    InitStyle(*style, params, record.IsFocused());
    // Carries the record to the display text handler that CreateCellViewData installs, so that a
    // text changed by OnGetDisplayText is measured as changed.
    view_data->Data = &record;
    const Variant value = display_text ? Variant(record.GetDisplayText(index_)) : record.GetValue(index_);
    widest = std::max(widest, view_data->MeasureContentSize(canvas, value, limits).cx);
  });
  // No record belongs to the frame. With null here the display text handler returns without
  // calling OnGetDisplayText.
  view_data->Data = nullptr;
  // The frame with the buttons as the focused record shows them: the
  // column must fit them wherever they appear.
  TlxPaintParams params;
  styles_->GetContentParams(nullptr, params);
  InitStyle(*style, params, true);
  const TEditFrame frame = MeasureEditFrame(canvas, *view_data);
  const int32_t width = std::max(widest, frame.min_content_width) + frame.width;
  return width > 0 ? width + 2 : 0;
}

bool TlxCustomGridTableItem::BestFitMeasuresMultiLine() const {
  // A view may lay itself out with a view info of its own that keeps no
  // rows of records (a stand-in): then rows neither grow nor are fixed.
  const TlxCustomGridViewInfo* base_view_info = static_cast<const TlxCustomGridView*>(grid_view_)->ViewInfo();
  const auto* view_info = dynamic_cast<const TlxCustomGridTableViewInfo*>(base_view_info);
  TlxCustomGridRecordsViewInfo* records = view_info != nullptr ? view_info->RecordsViewInfo() : nullptr;
  return records != nullptr && (records->IsAutoHeight() || records->HasFixedRowHeight());
}

template <class Visit>
void TlxCustomGridTableItem::ForEachBestFitRecord(Visit&& visit) const {
  TlxCustomDataController* controller = grid_view_->DataController();
  IlxViewDataModel* model = grid_view_->DataModel();
  TlxCustomGridTableViewData* view_data = grid_view_->ViewData();
  if (view_data == nullptr)
    return;
  // The model and the view data can differ in their number of rows. The smaller one keeps both
  // lookups in the loop within their range.
  const int32_t row_count = std::min(model->GetRowCount(), view_data->RecordCount());
  const int32_t limit = grid_view_->OptionsBehavior()->BestFitMaxRecordCount();
  TlxCustomGridTableController* table_controller = grid_view_->Controller();
  const int32_t top = table_controller != nullptr ? std::max(table_controller->TopRecordIndex(), 0) : 0;
  // A limit of 0 visits all rows. Otherwise the visit starts at the top record: with top 40, a
  // limit of 10 and 45 rows, it runs from 40 to the smaller of 44 and 49, which is five rows.
  // Group rows in this range use up the limit but are not measured.
  const int32_t first = limit == 0 ? 0 : top;
  const int32_t last = limit == 0 ? row_count - 1 : std::min(row_count - 1, first + limit - 1);
  // Group rows lie at the levels below the number of grouped items. With two grouped items they
  // have levels 0 and 1, and data rows start at level 2.
  const int32_t data_level = controller->Groups().GroupedItemCount();
  for (int32_t row = first; row <= last; ++row)
    if (model->GetRowInfo(row).Level >= data_level)
      visit(*view_data->Records(row));
}

bool TlxCustomGridTableItem::CanAutoHeight() const {
  return HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilityWrapsInCell);
}

// Whether the editor kind can change a value is the editor's own business
// (a check box, an image); the grid asks only whether it may edit here.
bool TlxCustomGridTableItem::CanEdit() const {
  // The focused cell has to be laid out, so without a focused record, or if the record has no view
  // info, nothing can be edited. GetEditable is asked first and is false without a view, which is
  // why the next statement uses the view without a check.
  if (!GetEditable() || !CanFocus(FocusedRecord()) || GetFocusedCellViewInfo() == nullptr)
    return false;
  return (grid_view_->DataModel()->GetEditOperations() & kEditOperationInPlace) != 0;
}

// Without popup only the editor's capability and the item's own option count. The popup also needs
// the view's permission and the item's popup option.
bool TlxCustomGridTableItem::CanFilter(bool popup) const {
  if (!HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilityFiltering) ||
      !options_->Filtering())
    return false;
  if (!popup)
    return true;
  return grid_view_ != nullptr && grid_view_->OptionsCustomize()->ItemFiltering() && options_->FilteringPopup();
}

bool TlxCustomGridTableItem::CanFilterMultiSelect() const {
  return grid_view_ != nullptr && grid_view_->Filtering()->ColumnPopup().MultiSelect() &&
         options_->FilteringPopupMultiSelect();
}

// The recently used values are offered only if the popup does not allow several values to be
// chosen at once.
bool TlxCustomGridTableItem::CanFilterMRUValueItems() const {
  return grid_view_ != nullptr && grid_view_->Filtering()->ColumnMRUItemsList() && options_->FilteringMRUItemsList() &&
         !CanFilterMultiSelect();
}

// Without a record the question is a general one, and the view's cell selection decides. With a
// record, the record decides. Hidden items and items with focusing switched off are refused in
// both cases.
bool TlxCustomGridTableItem::CanFocus(TlxCustomGridRecord* record) const {
  if (!GetActuallyVisible() || !options_->Focusing() || grid_view_ == nullptr)
    return false;
  if (record == nullptr)
    return grid_view_->OptionsSelection()->CellSelect();
  return record->CanFocusCells();
}

bool TlxCustomGridTableItem::CanGroup() const {
  return HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilitySorting) &&
         grid_view_ != nullptr && grid_view_->OptionsCustomize()->ItemGrouping() && options_->Grouping();
}

// The last visible item has to stay: it is the one at visible index 0 while the count is 1. With
// two visible items either can go, provided that it can be moved.
bool TlxCustomGridTableItem::CanHide() const {
  if (grid_view_ == nullptr)
    return false;
  const bool only_visible = grid_view_->VisibleItemCount() == 1 && visible_index_ == 0;
  return !only_visible && CanMove();
}

bool TlxCustomGridTableItem::CanHorzSize() const { return !HasFixedWidth(); }

bool TlxCustomGridTableItem::IsDateOnlyFiltering() const {
  return IsDateTimeItem(*this) && grid_view_ != nullptr && grid_view_->DateTimeHandling()->IgnoreTimeForFiltering() &&
         options_->IgnoreTimeForFiltering();
}

bool TlxCustomGridTableItem::CanIncSearch() const {
  return HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilityIncSearch) &&
         grid_view_ != nullptr && grid_view_->OptionsBehavior()->IncSearch() && options_->IncSearch();
}

bool TlxCustomGridTableItem::StartEditing() {
  return grid_view_ != nullptr && index_ >= 0 && grid_view_->DataModel()->StartItemEdit(index_);
}

// At design time the item can be moved even if the options forbid it. Otherwise both the view and
// the item have to allow it.
bool TlxCustomGridTableItem::CanMove() const {
  if (ComponentState().Contains(csDesigning))
    return true;
  return grid_view_ != nullptr && grid_view_->OptionsCustomize()->ItemMoving() && options_->Moving();
}

bool TlxCustomGridTableItem::CanSort() const {
  return HasCapability(const_cast<TlxCustomGridTableItem*>(this)->GetProperties(), kCapabilitySorting) &&
         grid_view_ != nullptr && grid_view_->OptionsCustomize()->ItemSorting() && options_->Sorting();
}

void TlxCustomGridTableItem::CaptionChanged() {
  if (grid_view_ != nullptr)
    grid_view_->ItemCaptionChanged(this);
}

void TlxCustomGridTableItem::Changed(TlxGridViewChangeKind kind) {
  if (grid_view_ != nullptr)
    grid_view_->Changed(kind);
}

void TlxCustomGridTableItem::DataChanged() {}

// The ranges are rebuilt before the data is refreshed, so that the groups are formed with the new
// ones. An item that is not grouped needs no refresh of the data.
void TlxCustomGridTableItem::DateTimeGroupingChanged() {
  RefreshGroupingDateRanges();
  if (grid_view_ != nullptr && GroupIndex() != -1)
    grid_view_->DataController()->Refresh();
  Changed(vckSize);
}

// Stores the width without telling the view, so the caller has to do that, as ApplyBestFit does.
// While it runs, IsSizing answers true. The minimum still applies unless the width is fixed.
void TlxCustomGridTableItem::ForceWidth(int32_t width) {
  TStateScope forcing(forcing_width_, true);
  width_ = std::max(width, HasFixedWidth() ? 0 : min_width_);
  width_assigned_ = true;
}

// A limit of 200 cuts a best fit of 300 to 200. ForceWidth applies the minimum afterwards, so for
// an item of variable width a minimum of 250 wins and the result is 250.
int32_t TlxCustomGridTableItem::GetBestFitWidth() {
  int32_t width = CalculateBestFitWidth();
  if (best_fit_max_width_ > 0)
    width = std::min(width, best_fit_max_width_);
  return width;
}

uint32_t TlxCustomGridTableItem::GetDateTimeFilters() const {
  return grid_view_ != nullptr ? grid_view_->DateTimeHandling()->Filters() : 0;
}

bool TlxCustomGridTableItem::GetEditable() const {
  return grid_view_ != nullptr && grid_view_->OptionsData()->Editing() && options_->Editing();
}

// One edge outside the data area is enough. If the area ends at 400, a cell that ends at 401
// counts as partly hidden and one that ends at 400 does not. Without a laid-out focused cell the
// answer is false.
bool TlxCustomGridTableItem::IsFocusedCellPartlyHidden() const {
  if (!CanScroll() || grid_view_ == nullptr)
    return false;
  TlxGridTableDataCellViewInfo* cell = GetFocusedCellViewInfo();
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(static_cast<TlxCustomGridView*>(grid_view_)->ViewInfo());
  if (cell == nullptr || view_info == nullptr)
    return false;
  TRect data_area;
  view_info->GetDataAreaBounds(data_area);
  const TRect& bounds = cell->BoundsRect;
  return bounds.Left < data_area.Left || bounds.Top < data_area.Top || bounds.Right > data_area.Right ||
         bounds.Bottom > data_area.Bottom;
}

Variant TlxCustomGridTableItem::GetEditValue() {
  if (grid_view_ == nullptr || index_ < 0)
    return Variant::Null();
  return grid_view_->DataModel()->GetEditingValue(index_, GetEditValueKind());
}

bool TlxCustomGridTableItem::SetEditValue(const Variant& value) {
  if (grid_view_ == nullptr || index_ < 0)
    return false;
  return grid_view_->DataModel()->SetEditingValue(index_, value, GetEditValueKind());
}

// Only a lookup's key differs from the value: the data's own texts for the
// other kinds would lose what their editors show (a currency, a date).
TlxEditingValueKind TlxCustomGridTableItem::GetEditValueKind() {
  // Asked for each time, because the handlers can choose different properties for each record.
  TlxCustomEditProperties* properties = DoGetPropertiesForEdit(FocusedRecord());
  if (properties == nullptr || properties->CanUseFieldDisplayFormat(true) != kFieldDisplayFormatLookupKey)
    return TlxEditingValueKind::kValue;
  return TlxEditingValueKind::kLookupKeys;
}

void TlxCustomGridTableItem::DoGetFilterDisplayText(const Variant& value, std::string& text) {
  if (OnGetFilterDisplayText)
    OnGetFilterDisplayText(this, value, text);
}

bool TlxCustomGridTableItem::IsSizing() const { return forcing_width_ || HasFixedWidth(); }

TlxCustomGridRecord* TlxCustomGridTableItem::FocusedRecord() const {
  // A controller that is not a table controller has no focused record to offer, and the result is
  // null, as it is without a view.
  auto* controller =
      grid_view_ != nullptr
          ? dynamic_cast<TlxCustomGridTableController*>(static_cast<TlxCustomGridView*>(grid_view_)->Controller())
          : nullptr;
  return controller != nullptr ? controller->GetFocusedRecord() : nullptr;
}

TlxGridTableDataCellViewInfo* TlxCustomGridTableItem::GetFocusedCellViewInfo() const {
  TlxCustomGridRecord* record = FocusedRecord();
  if (record == nullptr || !record->HasViewInfo())
    return nullptr;
  return record->ViewInfo()->GetCellViewInfoByItem(const_cast<TlxCustomGridTableItem*>(this));
}

// The cell style is shared by all users of this item, so this has to be called again before each
// use with other parameters. A null font leaves the one set before in effect.
void TlxCustomGridTableItem::InitStyle(TlxEditStyle& style, const TlxPaintParams& params, bool focused_record) const {
  style.SetColor(params.Color);
  if (params.Font != nullptr)
    style.SetFont(params.Font);
  style.SetTextColor(params.TextColor);
  style.SetButtonTransparency(ShowButtons(focused_record) ? ebtNone : ebtHideInactive);
  style.SetHotTrack(true);
}

// The item's option decides if it is set to never or always. Only at its default is the view
// asked, where gsebForFocusedRecord shows the buttons in the focused record alone.
// CalculateBestFitWidth passes true, so it leaves room for buttons that appear only there.
bool TlxCustomGridTableItem::ShowButtons(bool focused_record) const {
  switch (options_->ShowEditButtons()) {
    case isebNever:
      return false;
    case isebAlways:
      return true;
    default:
      break;
  }
  if (grid_view_ == nullptr)
    return false;
  switch (grid_view_->OptionsView()->ShowEditButtons()) {
    case gsebAlways:
      return true;
    case gsebForFocusedRecord:
      return focused_record;
    default:
      return false;
  }
}

std::string TlxCustomGridTableItem::GetDefaultCaption() const {
  return data_binding_ != nullptr ? data_binding_->GetDefaultCaption() : std::string();
}

int32_t TlxCustomGridTableItem::GetDefaultWidth() const {
  return data_binding_ != nullptr ? data_binding_->GetDefaultWidth() : 64;
}

// Without a handler the result is false, and it becomes true only if the handler sets it.
bool TlxCustomGridTableItem::DoCustomDrawCell(TlxCanvas* canvas, TlxGridTableDataCellViewInfo* view_info) {
  bool done = false;
  if (OnCustomDrawCell)
    OnCustomDrawCell(grid_view_, canvas, view_info, done);
  return done;
}

void TlxCustomGridTableItem::DoGetCellHint(TlxCustomGridRecord* record, TlxCustomGridCellViewInfo* cell,
                                           const TPoint& mouse_pos, std::string& hint_text, bool& is_hint_multi_line,
                                           TRect& hint_text_rect) {
  if (OnGetCellHint)
    OnGetCellHint(this, record, cell, mouse_pos, hint_text, is_hint_multi_line, hint_text_rect);
}

void TlxCustomGridTableItem::DoGetDataText(int32_t record_index, std::string& text) {
  if (OnGetDataText)
    OnGetDataText(this, record_index, text);
}

void TlxCustomGridTableItem::DoGetDisplayText(TlxCustomGridRecord* record, std::string& text) {
  if (OnGetDisplayText)
    OnGetDisplayText(this, record, text);
}

// Inside a layout a raising handler leaves the cell's text empty, as a
// refused data text does (TlxGridLayoutReads); the edited record's text
// raises as ever.
std::unique_ptr<TlxCustomEditViewData> TlxCustomGridTableItem::CreateCellViewData(TlxCustomEditProperties& properties,
                                                                                  TlxEditStyle* style) {
  std::unique_ptr<TlxCustomEditViewData> view_data = properties.CreateViewData(style, true, false);
  // Captures this item, so the view data must not be used after the item is gone. Data that is not
  // a record, null included, leaves the text unchanged.
  view_data->OnGetDisplayText = [this](TObject* data, TlxCustomEditViewData&, std::string& text) {
    auto* record = dynamic_cast<TlxCustomGridRecord*>(data);
    if (record == nullptr || !OnGetDisplayText)
      return;
    TlxGridLayoutReads* layout = TlxGridLayoutReads::Current();
    if (layout == nullptr || record->IsEditing()) {
      DoGetDisplayText(record, text);
      return;
    }
    // The handler works on a copy, and the text is assigned only from the result of ReadCell. A
    // handler that throws halfway therefore leaves no partly changed text.
    text = layout->ReadCell<std::string>(
        *record, index_, TlxReadErrors::TRead::kText,
        [this, record, &text] {
          std::string rewritten = text;
          DoGetDisplayText(record, rewritten);
          return rewritten;
        },
        std::string());
  };
  return view_data;
}

void TlxCustomGridTableItem::DoGetFilterValues(TlxGridFilterValueList* value_list) {
  if (OnGetFilterValues)
    OnGetFilterValues(this, value_list);
}

// The handler starts from the item's effective properties and may replace them for this record,
// also with null, so callers have to check the result.
TlxCustomEditProperties* TlxCustomGridTableItem::DoGetProperties(TlxCustomGridRecord* record) {
  TlxCustomEditProperties* properties = GetProperties();
  if (OnGetProperties)
    OnGetProperties(this, record, properties);
  return properties;
}

// Starts from the properties the record shows with, switches to the item's own copy where the
// field decides about the value, and gives the handler for editing the last word.
TlxCustomEditProperties* TlxCustomGridTableItem::DoGetPropertiesForEdit(TlxCustomGridRecord* record) {
  TlxCustomEditProperties* properties = PropertiesForEditing(DoGetProperties(record));
  if (OnGetPropertiesForEdit)
    OnGetPropertiesForEdit(this, record, properties);
  return properties;
}

// The ranges are built first, then the view's handlers see them, then the item's own, so the item
// can overrule what the view did.
void TlxCustomGridTableItem::DoInitFilteringDateRanges() {
  if (filtering_date_ranges_ == nullptr || grid_view_ == nullptr)
    return;
  filtering_date_ranges_->Build(grid_view_->DateTimeHandling(), GetDateTimeFilters());
  grid_view_->DoInitFilteringDateRanges(this);
  if (OnInitFilteringDateRanges)
    OnInitFilteringDateRanges(this, filtering_date_ranges_.get());
}

// Expects ranges that have just been built, as RefreshGroupingDateRanges does before the call. The
// item's handler runs after the view's and can overrule it.
void TlxCustomGridTableItem::DoInitGroupingDateRanges() {
  if (grid_view_ != nullptr)
    grid_view_->DoInitGroupingDateRanges(this);
  if (OnInitGroupingDateRanges)
    OnInitGroupingDateRanges(this, grouping_date_ranges_.get());
}

void TlxCustomGridTableItem::DoUserFiltering(const Variant& value, const std::string& display_text) {
  if (OnUserFiltering)
    OnUserFiltering(this, value, display_text);
}

// Only the item's own properties and its editing copy take the provider, and others are left as
// they are. Since GetProperties comes through here on each call, the provider is set only if it
// differs, which spares a possible change report each time.
void TlxCustomGridTableItem::InitProperties(TlxCustomEditProperties* properties) {
  if (properties == nullptr || data_binding_ == nullptr)
    return;
  if (properties != properties_.get() && properties != editing_copy_.get())
    return;
  IlxEditDefaultValuesProvider* provider = data_binding_->GetDefaultValuesProviderInterface();
  if (properties->DefaultValuesProvider() != provider)
    properties->SetDefaultValuesProvider(provider);
}

// Shared properties (a repository item's, the process-wide defaults of a
// value type) outlive any one item and serve every item that shows with
// them, each with its own field: they take no item's provider, which would
// be gone with its item, and with which the cells of the other items would
// be drawn (their alignment, their formats). Where the field decides what
// the value is (a lookup field, whose key the editor holds and whose list
// it defines; a memo or blob field, whose value, not its placeholder text,
// the editor shows), the item shows and edits with a copy of the defaults
// of its own, which takes its provider.
TlxCustomEditProperties* TlxCustomGridTableItem::PropertiesForEditing(TlxCustomEditProperties* properties) {
  // Only the properties of the current default item are ever replaced by a copy. The item's own, a
  // repository item's and those a handler chose are returned as they came.
  if (properties == nullptr || last_used_default_repository_item_ == nullptr ||
      properties != last_used_default_repository_item_->Properties())
    return properties;
  // Assign copies values but cannot change the class, so a copy of another class is given up. Its
  // editors go first, because they are found by the properties about to be freed.
  if (editing_copy_ != nullptr && editing_copy_->ClassType() != properties->ClassType()) {
    DropEditorsOf(editing_copy_.get());
    editing_copy_.reset();
  }
  if (editing_copy_ == nullptr) {
    editing_copy_ = lxCreatePart<TlxCustomEditProperties>(properties->ClassType(), this);
    editing_copy_stale_ = true;
  }
  // The copy is filled again only if the default may have changed since the last time.
  // RefreshEffectiveProperties and LetGoOfDefaultRepositoryItem set this mark.
  if (editing_copy_stale_) {
    editing_copy_->Assign(properties);
    editing_copy_stale_ = false;
  }
  InitProperties(editing_copy_.get());
  // The copy has the field's provider by now. If both give the same answer, the field changes
  // nothing and the shared properties are used. If the copy answers 2, the key of a lookup field,
  // and the shared ones 0, the copy is returned.
  if (editing_copy_->CanUseFieldDisplayFormat(true) == properties->CanUseFieldDisplayFormat(true))
    return properties;
  return editing_copy_.get();
}

std::unique_ptr<TlxEditStyle> TlxCustomGridTableItem::CreateEditStyle() {
  const TlxCustomEditProperties* properties = GetProperties();
  if (properties == nullptr)
    return std::make_unique<TlxEditStyle>(this, true);
  return properties->GetStyleClass().Create(this, true);
}

// --- component ---

void TlxCustomGridTableItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomGridTableItem*>(source);
  if (other == nullptr) {
    TlxComponent::Assign(source);
    return;
  }
  SetAlternateCaption(other->AlternateCaption());
  SetBestFitMaxWidth(other->BestFitMaxWidth());
  if (other->DataBinding() != nullptr)
    SetDataBinding(*other->DataBinding());
  // Written straight to the fields, since SetCaption would mark the caption as assigned. The view
  // hears of it through the CaptionChanged call at the end.
  caption_assigned_ = other->caption_assigned_;
  caption_ = other->caption_;
  SetDateTimeGrouping(other->DateTimeGrouping());
  SetGroupIndex(other->GroupIndex());
  header_alignment_horz_assigned_ = other->header_alignment_horz_assigned_;
  header_alignment_horz_ = other->header_alignment_horz_;
  header_alignment_vert_assigned_ = other->header_alignment_vert_assigned_;
  header_alignment_vert_ = other->header_alignment_vert_;
  SetMinWidth(other->min_width_);
  options_->Assign(other->Options());
  // The class comes first, because SetProperties only copies into properties that already exist.
  SetPropertiesClass(other->PropertiesClass());
  SetProperties(other->Properties());
  SetRepositoryItem(other->RepositoryItem());
  SetSortOrder(other->SortOrder());
  SetSortIndex(other->SortIndex());
  styles_->Assign(other->Styles());
  SetTag(other->Tag());
  SetVisible(other->Visible());
  SetVisibleForCustomization(other->VisibleForCustomization());
  // An unassigned width stays so, and the default of this item's own field applies. An assigned
  // one goes through SetWidth, which checks it against the minimum copied above.
  width_assigned_ = other->width_assigned_;
  if (other->width_assigned_)
    SetWidth(other->width_);
  OnCustomDrawCell = other->OnCustomDrawCell;
  OnGetCellHint = other->OnGetCellHint;
  OnGetDataText = other->OnGetDataText;
  OnGetDisplayText = other->OnGetDisplayText;
  OnGetFilterDisplayText = other->OnGetFilterDisplayText;
  OnGetFilterValues = other->OnGetFilterValues;
  OnGetProperties = other->OnGetProperties;
  OnGetPropertiesForEdit = other->OnGetPropertiesForEdit;
  OnGetStoredProperties = other->OnGetStoredProperties;
  OnGetStoredPropertyValue = other->OnGetStoredPropertyValue;
  OnSetStoredPropertyValue = other->OnSetStoredPropertyValue;
  OnInitFilteringDateRanges = other->OnInitFilteringDateRanges;
  OnInitGroupingDateRanges = other->OnInitGroupingDateRanges;
  OnUserFiltering = other->OnUserFiltering;
  CaptionChanged();
}

TComponent* TlxCustomGridTableItem::GetParentComponent() const { return grid_view_; }

// Adds the item to the view that is named as its parent. A parent of any other kind is ignored.
void TlxCustomGridTableItem::SetParentComponent(TComponent* parent) {
  if (auto* view = dynamic_cast<TlxCustomGridTableView*>(parent))
    view->AddItem(this);
}

void TlxCustomGridTableItem::Notification(TComponent* component, TOperation operation) {
  TlxComponent::Notification(component, operation);
  if (operation != opRemove)
    return;
  // Linked while the default item's listeners heard of its going, so never
  // told. Its properties are freed already and other items may hold them
  // until they hear of it too: nothing is laid out from here.
  if (component == last_used_default_repository_item_) {
    // The item is inside its component's destructor: its own parts, the
    // list of its listeners among them, are gone already, and the link
    // both ways was undone above. It is only forgotten.
    last_used_default_repository_item_ = nullptr;
    LetGoOfDefaultRepositoryItem();
    return;
  }
  // The item has told its listeners already (ItemRemoved): this is only
  // a freed item that never had this one listening.
  if (component == repository_item_) {
    // Cleared before the properties are looked up, or RefreshEffectiveProperties would read them
    // from the freed item again.
    repository_item_ = nullptr;
    RefreshEffectiveProperties();
    PropertiesChanged();
  }
}

void TlxCustomGridTableItem::ItemRemoved(TlxEditRepositoryItem* item) {
  if (item == last_used_default_repository_item_) {
    // The registries hear last: until they let go, the layout below would
    // find the going item again for this item or another.
    lxUnregisterGoingRepositoryItem(item);
    LetGoOfDefaultRepositoryItem();
    if (grid_view_ != nullptr && !grid_view_->GetIsDestroying())
      Changed(vckSize);
    return;
  }
  if (item != repository_item_)
    return;
  // The item still exists here, so both links can be undone and its editors removed by their
  // properties. The pointer is cleared before the refresh, which then falls back on the item's own
  // properties or the field's default.
  item->RemoveListener(this);
  item->RemoveFreeNotification(this);
  DropEditorsOf(item->Properties());
  repository_item_ = nullptr;
  RefreshEffectiveProperties();
  PropertiesChanged();
}

// A repository item's properties are used directly, so a change in them needs no new lookup, only
// the report to the view. A sender that is neither the default nor the repository item is ignored.
void TlxCustomGridTableItem::ItemPropertiesChanged(TlxEditRepositoryItem* item) {
  if (item == last_used_default_repository_item_)
    RefreshEffectiveProperties();  // the editing copy is made again
  else if (item != repository_item_)
    return;
  PropertiesChanged();
}
