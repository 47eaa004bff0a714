/*
 * Keeps a table view's filtering settings, for the drop-down, the filter box and date-time values,
 * along with its list of recently used filters. A setter stores a value only when it differs and
 * then tells the view, mostly through Changed, with the sort of change deciding how much the view
 * has to redo. Filters accepted in a dialog pass through AddFilterToMRU into the recent list,
 * where each entry holds a criteria of its own. A second list of plain pointers leaves out the
 * filter now in force, so RefreshVisibleItems has to run whenever the recent list or the view's
 * filter changes. Settings can exist without a view; they then store values and notify nobody.
 */
#include "grid/filtering/table_filtering.h"

#include <utility>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/property.h"
#include "ui/foundation/base/unit_routines.h"

namespace {

// The binary form of a criteria, as the MRU list compares filters.
std::unique_ptr<TMemoryStream> FilterBytes(const TlxFilterCriteria& criteria) {
  auto stream = std::make_unique<TMemoryStream>();
  // Writing only reads the criteria; the flag it keeps while writing is
  // put back when it is done.
  const_cast<TlxFilterCriteria&>(criteria).SaveToBinaryStream(*stream, 0);
  return stream;
}

// Equal means the same bytes when written out. Both filters are written anew for each comparison,
// so refreshing a long recent list costs two writes per entry.
bool SameFilter(const TlxFilterCriteria& a, const TlxFilterCriteria& b) {
  return lxMemoryStreamsEqual(*FilterBytes(a), *FilterBytes(b));
}

// Setters clamp before they compare, so -3 given to a setting that is already 0 counts as no
// change.
int32_t NotNegative(int32_t value) { return value < 0 ? 0 : value; }

template <class Enum>
Enum ReadIdentifier(TReader& reader, std::initializer_list<std::pair<const char*, Enum>> names) {
  // The match is exact, including case. A name outside the list, say "fpLeft" for a position, ends
  // in EReadError instead of a default.
  const std::string identifier = reader.ReadIdent();
  for (const auto& [name, value] : names)
    if (identifier == name)
      return value;
  throw EReadError("Invalid property value");
}

}  // namespace

// --- TlxGridFilteringOptions ---------------------------------------------------------------------

void TlxGridFilteringOptions::Changed(TlxGridOptionsChange change) const {
  // Without a view the new value is simply kept, and nothing is reported.
  if (view_ != nullptr)
    view_->OptionsChanged(change);
}

// --- TlxGridFilterMRUItem ------------------------------------------------------------------------

TlxGridFilterMRUItem::TlxGridFilterMRUItem(TlxDataFilterCriteria* filter, const TlxFilterCriteria& source)
    : filter_(filter) {
  if (filter == nullptr)
    throw EInvalidOperation("A recently used filter needs its criteria");
  // The entry fills its own criteria from the source, so it can outlast the filter it was made
  // from.
  filter->AssignFrom(&source, false);
}

// The entry owns its criteria, although the data controller may free it earlier. `filter_` has to
// read as null by then; deleting null does nothing, while a stale pointer would be freed twice.
TlxGridFilterMRUItem::~TlxGridFilterMRUItem() {
  // The data controller lists the criteria until it is freed; when the
  // controller went first, it freed the criteria itself.
  delete filter_.Get();
}

// An entry whose criteria is gone equals nothing, not even itself, because both sides must still
// have one.
bool TlxGridFilterMRUItem::IsEqualTo(const TlxMRUItem& other) const {
  const auto* other_filter = dynamic_cast<const TlxGridFilterMRUItem*>(&other);
  const TlxDataFilterCriteria* criteria = other_filter != nullptr ? other_filter->Filter() : nullptr;
  return criteria != nullptr && IsEqualToCriteria(*criteria);
}

bool TlxGridFilterMRUItem::IsEqualToCriteria(const TlxFilterCriteria& criteria) const {
  const TlxDataFilterCriteria* filter = Filter();
  return filter != nullptr && SameFilter(*filter, criteria);
}

std::string TlxGridFilterMRUItem::GetCaption() const {
  const TlxDataFilterCriteria* filter = Filter();
  return filter != nullptr ? filter->BuildCaptionText() : std::string();
}

// --- TlxGridFilterMRUItems -----------------------------------------------------------------------

namespace {

// Called from the initializer list, so a null owner is refused before the reference member is
// bound to it.
TlxCustomGridTableFiltering& RequireFiltering(TlxCustomGridTableFiltering* filtering) {
  if (filtering == nullptr)
    throw EInvalidOperation("The recently used filters belong to filtering options");
  return *filtering;
}

}  // namespace

TlxGridFilterMRUItems::TlxGridFilterMRUItems(TlxCustomGridTableFiltering* filtering)
    : filtering_(RequireFiltering(filtering)) {}

void TlxGridFilterMRUItems::AddFilter(const TlxFilterCriteria& criteria) {
  // An empty filter is passed over before the view is looked at, so it raises no error even when
  // there is no view.
  if (criteria.HasNoItems())
    return;
  IlxGridTableFilteringView* view = filtering_.View();
  if (view == nullptr)
    throw EInvalidOperation("Recently used filters need the view's data controller");
  // The view creates the criteria, the new entry takes it over, and the list takes over the entry.
  Add(std::make_unique<TlxGridFilterMRUItem>(view->CreateFilterCriteria(), criteria));
  // The visible list holds plain pointers, so it is rebuilt at once in case Add let go of an older
  // entry.
  RefreshVisibleItems();
}

void TlxGridFilterMRUItems::RefreshVisibleItems() {
  // Taken before the list is cleared; it is what the owner compares with the new count.
  const int32_t previous_count = VisibleCount();
  visible_.clear();
  const TlxDataFilterCriteria* current = filtering_.CurrentFilter();
  for (int32_t i = 0; i < GetCount(); ++i) {
    TlxGridFilterMRUItem* item = Items(i);
    // The filter in force is not offered again. With three entries, one of them current, two are
    // visible; with no view all three are.
    if (current == nullptr || !item->IsEqualToCriteria(*current))
      visible_.push_back(item);
  }
  // Only a change in number is reported. When one entry leaves and another takes its place, the
  // owner hears nothing.
  if (VisibleCount() != previous_count)
    filtering_.MRUVisibleCountChanged(previous_count, VisibleCount());
}

void TlxGridFilterMRUItems::DeleteEmptyFilters() {
  const int32_t previous_count = GetCount();
  // Runs from the end, so a deletion does not move the entries still to be checked.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    const TlxDataFilterCriteria* filter = Items(i)->Filter();
    // An entry that has lost its criteria can no longer be applied and goes the same way as an
    // empty one.
    if (filter == nullptr || filter->HasNoItems()) {
      // The visible list must not keep the entry while it is freed.
      std::erase(visible_, Items(i));
      Delete(i);
    }
  }
  // Nothing deleted means the visible list still holds, and the costly comparisons are spared.
  if (GetCount() != previous_count)
    RefreshVisibleItems();
}

// The index counts visible entries only. When the current filter is entry 0 of the full list,
// visible index 0 is entry 1.
TlxGridFilterMRUItem* TlxGridFilterMRUItems::VisibleItems(int32_t index) const {
  if (index < 0 || index >= VisibleCount())
    throw EListError::IndexOutOfBounds(index);
  return visible_[static_cast<size_t>(index)];
}

TlxGridFilterMRUItem* TlxGridFilterMRUItems::Items(int32_t index) const {
  // Valid as long as AddFilter's entry type is the only one put into this list.
  return static_cast<TlxGridFilterMRUItem*>(GetItem(index));
}

// --- TlxGridItemFilterPopupOptions ---------------------------------------------------------------

TlxGridItemFilterPopupOptions::TlxGridItemFilterPopupOptions(TlxCustomGridTableFiltering* filtering)
    : TlxGridFilteringOptions(filtering != nullptr ? filtering->View() : nullptr) {}

void TlxGridItemFilterPopupOptions::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridItemFilterPopupOptions>();
  // The names stand in the order of the enumeration's values; a new value needs its name at the
  // same position.
  p.Enumeration("ApplyMultiSelectChanges", &TlxGridItemFilterPopupOptions::ApplyMultiSelectChanges,
                &TlxGridItemFilterPopupOptions::SetApplyMultiSelectChanges, {"fpacImmediately", "fpacOnButtonClick"},
                std::optional(fpacImmediately));
  p.Integer("DropDownWidth", &TlxGridItemFilterPopupOptions::DropDownWidth,
            &TlxGridItemFilterPopupOptions::SetDropDownWidth, 0);
  p.Integer("MaxDropDownItemCount", &TlxGridItemFilterPopupOptions::MaxDropDownItemCount,
            &TlxGridItemFilterPopupOptions::SetMaxDropDownItemCount, 15);
  p.Boolean("MultiSelect", &TlxGridItemFilterPopupOptions::MultiSelect, &TlxGridItemFilterPopupOptions::SetMultiSelect,
            true);
}

void TlxGridItemFilterPopupOptions::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxGridItemFilterPopupOptions*>(source);
  // A source of another class, or null, is left to the inherited Assign.
  if (other == nullptr) {
    TlxGridFilteringOptions::Assign(source);
    return;
  }
  // Copying goes through the setters, so each setting that differs is reported by itself: two
  // differences give two notifications.
  SetApplyMultiSelectChanges(other->apply_multi_select_changes_);
  SetDropDownWidth(other->drop_down_width_);
  SetMaxDropDownItemCount(other->max_drop_down_item_count_);
  SetMultiSelect(other->multi_select_);
}

void TlxGridItemFilterPopupOptions::SetApplyMultiSelectChanges(TlxGridItemFilterPopupApplyChangesMode value) {
  if (value == apply_multi_select_changes_)
    return;
  apply_multi_select_changes_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxGridItemFilterPopupOptions::SetDropDownWidth(int32_t value) {
  // Comes before the comparison, so the stored width is never negative through this setter.
  value = NotNegative(value);
  if (value == drop_down_width_)
    return;
  drop_down_width_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxGridItemFilterPopupOptions::SetMaxDropDownItemCount(int32_t value) {
  value = NotNegative(value);
  if (value == max_drop_down_item_count_)
    return;
  max_drop_down_item_count_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxGridItemFilterPopupOptions::SetMultiSelect(bool value) {
  if (value == multi_select_)
    return;
  multi_select_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

// --- TlxCustomGridTableFiltering -----------------------------------------------------------------

TlxCustomGridTableFiltering::TlxCustomGridTableFiltering(IlxGridTableFilteringView* view)
    : TlxGridFilteringOptions(view) {}

TlxCustomGridTableFiltering::~TlxCustomGridTableFiltering() = default;

TlxGridItemFilterPopupOptions& TlxCustomGridTableFiltering::ColumnPopup() const {
  // Made on first request, even through a const object, and kept from then on. GetItemPopupClass
  // decides the class.
  if (item_popup_ == nullptr)
    item_popup_ = lxCreatePart<TlxGridItemFilterPopupOptions>(GetItemPopupClass(),
                                                              const_cast<TlxCustomGridTableFiltering*>(this));
  return *item_popup_;
}

TlxGridFilterMRUItems& TlxCustomGridTableFiltering::MRUItems() const {
  if (mru_items_ == nullptr) {
    mru_items_ =
        lxCreatePart<TlxGridFilterMRUItems>(GetMRUItemsClass(), const_cast<TlxCustomGridTableFiltering*>(this));
    // The limit is set at once, so the list is bounded before its first entry; later changes
    // arrive through SetMRUItemsListCount.
    mru_items_->SetMaxCount(MRUItemsMaxCount());
  }
  return *mru_items_;
}

void TlxCustomGridTableFiltering::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomGridTableFiltering>();
  p.Boolean("ColumnFilteredItemsList", &TlxCustomGridTableFiltering::ColumnFilteredItemsList,
            &TlxCustomGridTableFiltering::SetColumnFilteredItemsList, false);
  p.Boolean("ColumnMRUItemsList", &TlxCustomGridTableFiltering::ColumnMRUItemsList,
            &TlxCustomGridTableFiltering::SetColumnMRUItemsList, true);
  p.Integer("ColumnMRUItemsListCount", &TlxCustomGridTableFiltering::ColumnMRUItemsListCount,
            &TlxCustomGridTableFiltering::SetColumnMRUItemsListCount, 5);
  // The getter creates the part when needed, so the pointer handed out is not null.
  p.Persistent("ColumnPopup", TlxGridItemFilterPopupOptions::kClass,
               [](const TlxCustomGridTableFiltering& self) { return &self.ColumnPopup(); });
  p.Boolean("MRUItemsList", &TlxCustomGridTableFiltering::MRUItemsList, &TlxCustomGridTableFiltering::SetMRUItemsList,
            true);
  p.Integer("MRUItemsListCount", &TlxCustomGridTableFiltering::MRUItemsListCount,
            &TlxCustomGridTableFiltering::SetMRUItemsListCount, 10);
}

void TlxCustomGridTableFiltering::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomGridTableFiltering*>(source);
  if (other == nullptr) {
    TlxGridFilteringOptions::Assign(source);
    return;
  }
  SetColumnFilteredItemsList(other->item_filtered_items_list_);
  SetColumnMRUItemsList(other->item_mru_items_list_);
  SetColumnMRUItemsListCount(other->item_mru_items_list_count_);
  // Reading the source's popup options creates them there if they did not exist yet.
  SetColumnPopup(&other->ColumnPopup());
  SetMRUItemsList(other->mru_items_list_);
  // The settings are copied, but the recently used filters themselves stay with their own view.
  SetMRUItemsListCount(other->mru_items_list_count_);
}

void TlxCustomGridTableFiltering::DefineProperties(TFiler& filer) {
  TlxGridFilteringOptions::DefineProperties(filer);
  // Older form descriptions kept the filter box and drop-down settings
  // here; they are read into their present homes and never written back.
  auto filter_box = [this]() -> TlxGridFilterBox* { return View() != nullptr ? &View()->ViewFilterBox() : nullptr; };
  filer.DefineProperty(
      "CustomizeDialog",
      [filter_box](TReader& reader) {
        // The value is read before the filter box is looked up. Without a view it still has to be
        // consumed, or the reader would stand in the middle of this property when the next one
        // begins.
        const bool value = reader.ReadBoolean();
        if (TlxGridFilterBox* box = filter_box())
          box->SetCustomizeDialog(value);
      },
      nullptr, false);
  // The column popup belongs to these options, so this setting is kept even without a view. A
  // negative width ends up as 0.
  filer.DefineProperty(
      "DropDownWidth",
      [this](TReader& reader) { ColumnPopup().SetDropDownWidth(static_cast<int32_t>(reader.ReadInteger())); }, nullptr,
      false);
  // The old name differs from the present one, MaxDropDownItemCount.
  filer.DefineProperty(
      "MaxDropDownCount",
      [this](TReader& reader) { ColumnPopup().SetMaxDropDownItemCount(static_cast<int32_t>(reader.ReadInteger())); },
      nullptr, false);
  filer.DefineProperty(
      "MRUItemsListDropDownCount",
      [filter_box](TReader& reader) {
        // Read first for the same reason as CustomizeDialog; the box's setter turns a negative
        // count into 0.
        const auto value = static_cast<int32_t>(reader.ReadInteger());
        if (TlxGridFilterBox* box = filter_box())
          box->SetMRUItemsListDropDownCount(value);
      },
      nullptr, false);
  filer.DefineProperty(
      "Position",
      [filter_box](TReader& reader) {
        // The name is checked even when there is no box to receive it, so a bad one stops the
        // reading either way.
        const auto value = ReadIdentifier<TlxGridFilterPosition>(reader, {{"fpTop", fpTop}, {"fpBottom", fpBottom}});
        if (TlxGridFilterBox* box = filter_box())
          box->SetPosition(value);
      },
      nullptr, false);
  filer.DefineProperty(
      "Visible",
      [filter_box](TReader& reader) {
        // All three names must be listed here as well as in TlxGridFilterBox::Publish; a name
        // known only there would fail in an older description.
        const auto value = ReadIdentifier<TlxGridFilterVisible>(
            reader, {{"fvNever", fvNever}, {"fvNonEmpty", fvNonEmpty}, {"fvAlways", fvAlways}});
        if (TlxGridFilterBox* box = filter_box())
          box->SetVisible(value);
      },
      nullptr, false);
}

// To be called after the view's filter has changed: the new filter then drops out of the visible
// entries and the previous one, if recorded, comes back.
void TlxCustomGridTableFiltering::FilterChanged() { MRUItems().RefreshVisibleItems(); }

TlxGridItemFilterPopupOptionsClass TlxCustomGridTableFiltering::GetItemPopupClass() const {
  return &TlxGridItemFilterPopupOptions::kClass;
}

TlxGridFilterMRUItemsClass TlxCustomGridTableFiltering::GetMRUItemsClass() const {
  return &TlxGridFilterMRUItems::kClass;
}

bool TlxCustomGridTableFiltering::HasVisibleMRUItems() const {
  // With the setting off, the right side is not evaluated and the recent list is not created just
  // to answer this.
  return mru_items_list_ && MRUItems().VisibleCount() > 0;
}

// Going from 0 to 2 or from 1 to 0 is reported, from 2 to 3 is not. While the recent list is
// switched off, nothing is.
void TlxCustomGridTableFiltering::MRUVisibleCountChanged(int32_t previous_count, int32_t new_count) {
  // Only appearing and disappearing changes the filter box's layout.
  if (mru_items_list_ && (previous_count == 0 || new_count == 0))
    Changed(TlxGridOptionsChange::kSize);
}

void TlxCustomGridTableFiltering::AddFilterToMRU(const TlxFilterCriteria* criteria) {
  // Null stands for the view's current filter. With no view there is none, and the call does
  // nothing.
  if (criteria == nullptr)
    criteria = CurrentFilter();
  if (criteria != nullptr)
    MRUItems().AddFilter(*criteria);
}

void TlxCustomGridTableFiltering::CustomizeFilter(TlxCustomGridTableItem* item) {
  IlxGridTableFilteringView* view = View();
  if (view == nullptr)
    throw EInvalidOperation("Filter dialogs need the view");
  // A handler that returns true has dealt with the request; no dialog opens and nothing is
  // recorded here.
  if (view->DoFilterDialogShow(item))
    return;
  TlxDataFilterCriteria& filter = view->ViewFilter();
  // The simple dialog works on one item. Without an item, with a filter that needs the builder, or
  // with operators the dialog does not offer for the item, the builder takes over. The null test
  // comes first because the last test dereferences the item.
  if (item == nullptr || view->FilterNeedsFilterBuilder(filter) || !view->DialogOffersItemOperators(*item, filter)) {
    // This second handler is asked only on the way to the builder, not before the simple dialog.
    if (view->DoFilterCustomization())
      return;
    // The callback keeps a plain `this`, so these options must still exist when the builder
    // reports its result.
    view->ShowFilterBuilderDialog([this] { ApplyFilterBuilderResult(); });
    return;
  }
  // False leaves the filter's active state and the recent list as they are.
  if (!view->ShowCustomFilterDialog(*item))
    return;
  filter.SetActive(true);
  // Null records the view's current filter, the one the dialog has just edited.
  AddFilterToMRU(nullptr);
}

void TlxCustomGridTableFiltering::ApplyFilterBuilderResult() {
  // Fetched again instead of being carried over from CustomizeFilter; null when there is no view.
  TlxDataFilterCriteria* filter = CurrentFilter();
  if (filter == nullptr)
    return;
  // An empty result does not switch the filter on. The call below is harmless then, as AddFilter
  // passes over an empty criteria.
  if (!filter->HasNoItems())
    filter->SetActive(true);
  AddFilterToMRU(filter);
}

void TlxCustomGridTableFiltering::SetColumnFilteredItemsList(bool value) {
  if (value == item_filtered_items_list_)
    return;
  item_filtered_items_list_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxCustomGridTableFiltering::SetColumnMRUItemsList(bool value) {
  if (value == item_mru_items_list_)
    return;
  item_mru_items_list_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxCustomGridTableFiltering::SetColumnMRUItemsListCount(int32_t value) {
  value = NotNegative(value);
  if (value == item_mru_items_list_count_)
    return;
  item_mru_items_list_count_ = value;
  // The view gets the clamped count, so -1 arrives as 0, and gets it before the general
  // notification.
  if (View() != nullptr)
    View()->ItemMRUItemsCountChanged(value);
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxCustomGridTableFiltering::SetMRUItemsList(bool value) {
  if (value == mru_items_list_)
    return;
  mru_items_list_ = value;
  // Reported as a size change, as in MRUVisibleCountChanged. The recorded filters are kept while
  // the setting is off and show again when it is switched on.
  Changed(TlxGridOptionsChange::kSize);
}

void TlxCustomGridTableFiltering::SetMRUItemsListCount(int32_t value) {
  value = NotNegative(value);
  if (value == mru_items_list_count_)
    return;
  mru_items_list_count_ = value;
  // The limit is applied first and the visible list rebuilt straight after. Entries dropped by the
  // lower limit may still be pointed at in between, so nothing should read the visible list
  // between these two calls.
  MRUItems().SetMaxCount(MRUItemsMaxCount());
  MRUItems().RefreshVisibleItems();
  Changed(TlxGridOptionsChange::kProperty);
}

// Null without a view, so callers have to check before using it.
TlxDataFilterCriteria* TlxCustomGridTableFiltering::CurrentFilter() const {
  return View() != nullptr ? &View()->ViewFilter() : nullptr;
}

// --- TlxGridFilterBox ----------------------------------------------------------------------------

void TlxGridFilterBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridFilterBox>();
  p.Boolean("CustomizeDialog", &TlxGridFilterBox::CustomizeDialog, &TlxGridFilterBox::SetCustomizeDialog, true);
  p.Integer("MRUItemsListDropDownCount", &TlxGridFilterBox::MRUItemsListDropDownCount,
            &TlxGridFilterBox::SetMRUItemsListDropDownCount, 0);
  p.Enumeration("Position", &TlxGridFilterBox::Position, &TlxGridFilterBox::SetPosition, {"fpTop", "fpBottom"},
                std::optional(fpBottom));
  p.Enumeration("Visible", &TlxGridFilterBox::Visible, &TlxGridFilterBox::SetVisible,
                {"fvNever", "fvNonEmpty", "fvAlways"}, std::optional(fvNonEmpty));
}

void TlxGridFilterBox::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxGridFilterBox*>(source);
  // Any other source, null included, goes to the inherited Assign.
  if (other == nullptr) {
    TlxGridFilteringOptions::Assign(source);
    return;
  }
  SetCustomizeDialog(other->customize_dialog_);
  SetMRUItemsListDropDownCount(other->mru_items_list_drop_down_count_);
  SetPosition(other->position_);
  SetVisible(other->visible_);
}

void TlxGridFilterBox::SetCustomizeDialog(bool value) {
  if (value == customize_dialog_)
    return;
  customize_dialog_ = value;
  // Box settings differ in what they report: this one and the position ask for a new layout,
  // visibility for a size change, and the drop-down count only for a property change.
  Changed(TlxGridOptionsChange::kLayout);
}

void TlxGridFilterBox::SetMRUItemsListDropDownCount(int32_t value) {
  value = NotNegative(value);
  if (value == mru_items_list_drop_down_count_)
    return;
  mru_items_list_drop_down_count_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxGridFilterBox::SetPosition(TlxGridFilterPosition value) {
  if (value == position_)
    return;
  position_ = value;
  Changed(TlxGridOptionsChange::kLayout);
}

void TlxGridFilterBox::SetVisible(TlxGridFilterVisible value) {
  if (value == visible_)
    return;
  visible_ = value;
  Changed(TlxGridOptionsChange::kSize);
}

// --- TlxCustomGridTableDateTimeHandling ----------------------------------------------------------

void TlxCustomGridTableDateTimeHandling::Publish(TPropertyListBuilder& properties) {
  using Self = TlxCustomGridTableDateTimeHandling;
  auto p = properties.For<Self>();
  p.String("DateFormat", &Self::DateFormat, &Self::SetDateFormat);
  // The names follow the order of the set's members, so a new filter needs its name at the
  // matching place.
  p.SetOf("Filters", &Self::Filters, &Self::SetFilters,
          {"dtfRelativeDays", "dtfRelativeDayPeriods", "dtfRelativeWeeks", "dtfRelativeMonths", "dtfRelativeYears",
           "dtfPastFuture", "dtfMonths", "dtfYears"},
          0);
  // dtgDefault is listed to keep the names in step with the values, though SetGrouping does not
  // store it.
  p.Enumeration(
      "Grouping", &Self::Grouping, &Self::SetGrouping,
      {"dtgDefault", "dtgByDateAndTime", "dtgRelativeToToday", "dtgByHour", "dtgByDate", "dtgByMonth", "dtgByYear"},
      std::optional(dtgByDateAndTime));
  p.String("HourFormat", &Self::HourFormat, &Self::SetHourFormat);
  p.Boolean("IgnoreTimeForFiltering", &Self::IgnoreTimeForFiltering, &Self::SetIgnoreTimeForFiltering, false);
  p.String("MonthFormat", &Self::MonthFormat, &Self::SetMonthFormat);
  p.Boolean("UseLongDateFormat", &Self::UseLongDateFormat, &Self::SetUseLongDateFormat, true);
  p.Boolean("UseShortTimeFormat", &Self::UseShortTimeFormat, &Self::SetUseShortTimeFormat, true);
  p.String("YearFormat", &Self::YearFormat, &Self::SetYearFormat);
}

void TlxCustomGridTableDateTimeHandling::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomGridTableDateTimeHandling*>(source);
  if (other == nullptr) {
    TlxGridFilteringOptions::Assign(source);
    return;
  }
  SetDateFormat(other->DateFormat());
  SetFilters(other->filters_);
  SetGrouping(other->grouping_);
  SetHourFormat(other->HourFormat());
  // Unlike the others, this setter reports through FilterValuesChanged, so a difference here
  // reaches the view by another route.
  SetIgnoreTimeForFiltering(other->ignore_time_for_filtering_);
  SetMonthFormat(other->MonthFormat());
  SetUseLongDateFormat(other->UseLongDateFormat());
  SetUseShortTimeFormat(other->UseShortTimeFormat());
  SetYearFormat(other->YearFormat());
}

// `format` is one of the text fields of `formats_`, changed in place. The four format setters
// share this so that they compare and report alike.
void TlxCustomGridTableDateTimeHandling::SetFormat(std::string& format, const std::string& value) {
  if (value == format)
    return;
  format = value;
  Changed(TlxGridOptionsChange::kSize);
}

void TlxCustomGridTableDateTimeHandling::SetDateFormat(const std::string& value) {
  SetFormat(formats_.DateFormat, value);
}

void TlxCustomGridTableDateTimeHandling::SetHourFormat(const std::string& value) {
  SetFormat(formats_.HourFormat, value);
}

void TlxCustomGridTableDateTimeHandling::SetMonthFormat(const std::string& value) {
  SetFormat(formats_.MonthFormat, value);
}

void TlxCustomGridTableDateTimeHandling::SetYearFormat(const std::string& value) {
  SetFormat(formats_.YearFormat, value);
}

void TlxCustomGridTableDateTimeHandling::SetFilters(TlxGridDateTimeFilters value) {
  if (value == filters_)
    return;
  filters_ = value;
  Changed(TlxGridOptionsChange::kProperty);
}

void TlxCustomGridTableDateTimeHandling::SetGrouping(TlxGridDateTimeGrouping value) {
  // Replaced before the comparison: dtgDefault given while dtgByDateAndTime is stored counts as no
  // change, and the getter does not return dtgDefault after a call here.
  if (value == dtgDefault)
    value = dtgByDateAndTime;
  // A number cast to the enumeration can lie past its last value; it is refused before anything is
  // stored.
  if (value > dtgByYear)
    throw EPropertyConvertError("Invalid date-time grouping " + std::to_string(static_cast<int>(value)));
  if (value == grouping_)
    return;
  // Stored before the view is told, so whoever reacts to the notification reads the new grouping.
  grouping_ = value;
  // With items present they are told in place of the general notification, not in addition to it.
  // A missing view also takes the other branch, where Changed does nothing.
  if (View() != nullptr && View()->HasItems())
    View()->ItemsDateTimeGroupingChanged();
  else
    Changed(TlxGridOptionsChange::kProperty);
}

void TlxCustomGridTableDateTimeHandling::SetIgnoreTimeForFiltering(bool value) {
  if (value == ignore_time_for_filtering_)
    return;
  ignore_time_for_filtering_ = value;
  // This is the only report made; there is no Changed call, since the setting affects which values
  // the filter works with.
  if (View() != nullptr)
    View()->FilterValuesChanged();
}

void TlxCustomGridTableDateTimeHandling::SetUseLongDateFormat(bool value) {
  if (value == formats_.UseLongDateFormat)
    return;
  formats_.UseLongDateFormat = value;
  Changed(TlxGridOptionsChange::kSize);
}

void TlxCustomGridTableDateTimeHandling::SetUseShortTimeFormat(bool value) {
  if (value == formats_.UseShortTimeFormat)
    return;
  formats_.UseShortTimeFormat = value;
  Changed(TlxGridOptionsChange::kSize);
}
