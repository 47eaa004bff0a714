/*
 * Implements how table rows react to keys, expand and collapse, and turn cell input into filter
 * conditions, together with the view data that picks and makes them. Rows hold little state:
 * expansion of details and groups, active relations and filter conditions live in the data
 * controller, and rows ask it each time. Expanding or collapsing can rebuild the rows, so code
 * that goes on afterwards keeps the record index and looks the row up again. The filter row stands
 * outside the numbered records and is owned by the view data. Master rows lead to detail views
 * through the controller's link objects, which is how recursive operations and focus moves reach
 * nested tables.
 */
#include "grid/table_view/grid_rows_win.h"

#include <exception>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "data/filter/filter_value_list.h"
#include "editors/core/edit_properties.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_group_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

// Windows virtual-key codes; the multiply key is the asterisk of the numeric keypad.
constexpr uint16_t kKeyEscape = 27;
constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyRight = 39;
constexpr uint16_t kKeyMultiply = 106;

// Blank means null, unassigned or an empty text. A number 0 or a text of one space is not blank
// and still makes a filter condition.
bool IsBlankValue(const Variant& value) {
  return value.IsNull() || value.IsEmpty() || (value.IsText() && VarToStr(value).empty());
}

}  // namespace

// --- TlxCustomGridRow ----------------------------------------------------------------------------

TlxGridTableView* TlxCustomGridRow::GridView() const {
  // The cast is unchecked: these rows may only be made for a TlxGridTableView, and ViewData below
  // relies on a TlxGridViewData in the same way.
  return static_cast<TlxGridTableView*>(TlxCustomGridRecord::GridView());
}

TlxGridLevel* TlxCustomGridRow::GridLevel() const { return GridView()->Level(); }

TlxGridViewData* TlxCustomGridRow::ViewData() const {
  return static_cast<TlxGridViewData*>(TlxCustomGridRecord::ViewData());
}

// Identity decides, not the class. While the filter row is switched off FilterRow() is null, which
// no row equals.
bool TlxCustomGridRow::IsFilterRow() const { return ViewData()->FilterRow() == this; }

bool TlxCustomGridRow::IsNewItemRow() const { return IsNewItemRecord(); }

TlxGridMasterDataRow* TlxCustomGridRow::AsMasterDataRow() {
  auto* row = dynamic_cast<TlxGridMasterDataRow*>(this);
  if (row == nullptr)
    throw EInvalidCast();
  return row;
}

// The inherited handling runs first, and the switch sees whatever it left in `key`. A handled key
// is set to 0, others pass on unchanged: Right on a collapsed expandable row expands it and gives
// 0, while on an expanded row it stays 39 for the caller. After Expand or Collapse only `key` is
// touched, since the row may have been replaced.
void TlxCustomGridRow::KeyDown(uint16_t& key, TShiftState shift) {
  TlxCustomGridRecord::KeyDown(key, shift);
  switch (key) {
    case kKeyLeft:
      if (GetExpandable() && GetExpanded()) {
        Collapse(false);
        key = 0;
      }
      return;
    case kKeyRight:
      if (GetExpandable() && !GetExpanded()) {
        Expand(false);
        key = 0;
      }
      return;
    case kKeyMultiply:
      if (GetExpandable()) {
        Expand(true);
        key = 0;
      }
      return;
    default:
      return;
  }
}

// --- TlxGridDataRow ------------------------------------------------------------------------------

const TClass* TlxGridDataRow::GetViewInfoCacheItemClass() const { return &TlxGridTableViewInfoCacheItem::kClass; }

const TClass* TlxGridDataRow::GetViewInfoClass() const { return &TlxGridDataRowViewInfo::kClass; }

// --- TlxGridFilterRow ----------------------------------------------------------------------------

TlxGridFilterRow::TlxGridFilterRow(TlxCustomGridTableViewData* view_data, const TlxRowInfo& row_info, int32_t index)
    : TlxGridNewItemRow(view_data, row_info, index) {}

TlxGridFilterRow::~TlxGridFilterRow() { SetSelected(false); }

// The information is fixed instead of being read from the data controller: the filter row belongs
// to no record, which the index -1 expresses.
void TlxGridFilterRow::RefreshRecordInfo() {
  TlxRowInfo info;
  info.Level = 0;
  info.Expanded = false;
  info.RecordIndex = -1;
  SetRowInfo(info);
}

void TlxGridFilterRow::SetSelected(bool value) {
  // An unchanged value must not cause a repaint. The new state is stored before Invalidate, which
  // is called only for a view that has a site.
  if (selected_ == value)
    return;
  selected_ = value;
  if (TlxGridTableView* view = GridView())
    if (view->Site() != nullptr)
      Invalidate();
}

TlxDataFilterCriteriaItem* TlxGridFilterRow::FilterCriteriaItem(int32_t item_index) const {
  TlxGridTableView* view = GridView();
  if (item_index < 0 || item_index >= view->ColumnCount())
    return nullptr;
  // Conditions are found by the column object they are linked to, not by its position. The cast
  // yields null both for a column without a condition and for an item of another kind.
  auto* item =
      dynamic_cast<TlxDataFilterCriteriaItem*>(view->DataController()->Filter().ItemForLink(view->Columns(item_index)));
  // A condition the row cannot express is treated as absent, so the cell reads as empty although
  // the filter itself stays in force.
  if (item == nullptr || !IsFilterOperatorSupported(item->OperatorKind(), item->Value()))
    return nullptr;
  return item;
}

std::string TlxGridFilterRow::GetDisplayText(int32_t item_index) {
  TlxDataFilterCriteriaItem* item = FilterCriteriaItem(item_index);
  return item != nullptr ? item->DisplayValue() : std::string();
}

Variant TlxGridFilterRow::GetValue(int32_t item_index) {
  TlxDataFilterCriteriaItem* item = FilterCriteriaItem(item_index);
  return item != nullptr ? item->Value() : Variant::Null();
}

void TlxGridFilterRow::SetDisplayText(int32_t item_index, const std::string& text) {
  // Only the text of an existing condition changes. Without one the call does nothing, so a new
  // condition has to come from SetValue.
  if (TlxDataFilterCriteriaItem* item = FilterCriteriaItem(item_index))
    item->SetDisplayValue(text);
}

void TlxGridFilterRow::SetValue(int32_t item_index, const Variant& value) {
  TlxGridTableView* view = GridView();
  if (item_index < 0 || item_index >= view->ColumnCount())
    return;
  TlxGridColumn* column = view->Columns(item_index);
  // Clearing the cell removes only this column's condition and leaves before the change bracket is
  // opened.
  if (IsBlankValue(value)) {
    column->DataBinding()->SetFiltered(false);
    return;
  }
  TlxDataFilterCriteria& filter = view->DataController()->Filter();
  filter.BeginChanges();
  // The bracket is closed on every way out, also when formatting the text or adding the condition
  // raises.
  TScopeExit end_changes([&filter] { filter.EndChanges(); });
  filter.SetActive(true);
  const std::string display_text = GetFilterDisplayText(item_index, value);
  const TlxFilterOperatorKind kind = GetFilterOperatorKind(value, true);
  column->DataBinding()->AddFilterCondition(nullptr, kind, value, display_text, true);
}

std::string TlxGridFilterRow::GetFilterDisplayText(int32_t item_index, const Variant& value) {
  TlxGridTableView* view = GridView();
  TlxGridColumn* column = view->Columns(item_index);
  // The text the column's own value list shows for the value is preferred, so the condition reads
  // as it would when picked from that list. The list is built anew for each call and freed on
  // return, hence the result is a string of its own.
  std::unique_ptr<TlxGridFilterValueList> list = ViewData()->CreateFilterValueList();
  column->DataBinding()->LoadFilterValueList(*list, true, false);
  const int32_t index = list->IndexOfValue(value);
  if (index >= 0)
    return list->EntryAt(index).DisplayText;
  std::string text;
  // A value not in the list is formatted by the column's edit properties, or converted plainly
  // when there are none.
  if (TlxCustomEditProperties* properties = column->GetProperties())
    properties->FormatDisplayText(value, text, true);
  else
    text = VarToStr(value);
  return text;
}

// Values that are not text always compare with Equal. For text, checking wildcards picks the
// operator for new input: if the percent wildcard is %, "ab%" gives Like and "ab" gives Equal.
// Without the check any text gives Like, which IsFilterOperatorSupported uses to learn what may be
// shown.
TlxFilterOperatorKind TlxGridFilterRow::GetFilterOperatorKind(const Variant& value, bool check_wildcards) const {
  if (!value.IsText())
    return fokEqual;
  if (!check_wildcards)
    return fokLike;
  const TlxDataFilterCriteria& filter = GridView()->DataController()->Filter();
  const std::string text = VarToStr(value);
  const bool has_wildcard = text.find(filter.PercentWildcard()) != std::string::npos ||
                            text.find(filter.UnderscoreWildcard()) != std::string::npos;
  return has_wildcard ? fokLike : fokEqual;
}

bool TlxGridFilterRow::IsFilterOperatorSupported(TlxFilterOperatorKind kind, const Variant& value) const {
  // Equal is accepted for every value, and Like only for text: a Like condition on the number 5
  // fails, because the second test yields Equal for it.
  return kind == fokEqual || kind == GetFilterOperatorKind(value, false);
}

void TlxGridFilterRow::KeyDown(uint16_t& key, TShiftState shift) {
  // The inherited handling comes first, so Escape leaves the row only if nothing there has
  // consumed the key.
  TlxGridNewItemRow::KeyDown(key, shift);
  if (key != kKeyEscape)
    return;
  // Giving up the focus: no row of the view is focused then.
  SetSelected(false);
  key = 0;
  GridView()->MoveFocusedRow(-1);
}

// --- TlxGridMasterDataRow ------------------------------------------------------------------------

bool TlxGridMasterDataRow::HasChildren() const {
  TlxGridLevel* level = GridLevel();
  if (level == nullptr || RecordIndex() < 0)
    return false;
  // Only visible levels count, but the controller numbers relations by a level's index among all
  // children. With child 0 hidden and child 1 visible, VisibleItems(0) has Index() 1, and relation
  // 1 is asked.
  for (int32_t i = 0; i < level->VisibleCount(); ++i)
    if (DataController()->DetailHasChildren(RecordIndex(), level->VisibleItems(i)->Index()))
      return true;
  return false;
}

bool TlxGridMasterDataRow::GetExpandable() const {
  // An expanded row stays expandable even when its details have become empty; otherwise the user
  // could not collapse it again.
  return GridView()->OptionsView()->GetExpandButtonsForEmptyDetails() || HasChildren() || GetExpanded();
}

bool TlxGridMasterDataRow::GetExpanded() const {
  // The index test comes first, so the controller is never asked about a row without a record.
  return RecordIndex() >= 0 && DataController()->GetDetailExpanded(RecordIndex());
}

bool TlxGridMasterDataRow::ExpandsOnDblClick() const {
  return GetExpandable() && GridView()->OptionsBehavior()->ExpandMasterRowOnDblClick();
}

bool TlxGridMasterDataRow::HoldsFocusedView() const {
  TlxCustomGridView* master = GridView();
  TlxCustomGrid* grid = master != nullptr ? master->Grid() : nullptr;
  // Climbs from the focused view through its masters until it finds the view lying directly in
  // this row's view. Focus two levels down is therefore found as well, and that view's master
  // record tells whether it hangs under this row or a sibling.
  for (TlxCustomGridView* view = grid != nullptr ? grid->FocusedView() : nullptr; view != nullptr && view->IsDetail();
       view = view->MasterGridView())
    if (view->MasterGridView() == master)
      return view->MasterRecordIndex() == RecordIndex();
  return false;
}

void TlxGridMasterDataRow::DoCollapse(bool recurse) {
  const int32_t record = RecordIndex();
  // The focus cannot stay in details that leave the screen: the master row
  // takes it, and with it the window focus.
  if (HoldsFocusedView()) {
    TlxCustomGridView* master = GridView();
    // Moving the focus can end with the view destroyed, so the watch is checked before the view or
    // this row is touched again.
    TlxGridViewWatch watch(master);
    master->MoveFocusedRow(Index());
    if (!watch.Alive())
      return;
    master->SetFocused(true);
  }
  if (recurse && GetExpanded()) {
    TlxGridLevel* level = GridLevel();
    for (int32_t relation = 0; level != nullptr && relation < level->Count(); ++relation) {
      // Details not yet created have nothing to collapse; asking for their link object would make
      // them just to close them.
      if (!DataController()->IsDetailLinkObjectCreated(record, relation))
        continue;
      auto* detail = dynamic_cast<TlxCustomGridTableView*>(DataController()->GetDetailLinkObject(record, relation));
      if (detail != nullptr)
        detail->ViewData()->Collapse(true);
    }
  }
  // Runs for both kinds of collapse and after the nested views, which are still reachable through
  // the record's link objects at that point.
  DataController()->ChangeDetailExpanding(record, false);
}

void TlxGridMasterDataRow::DoExpand(bool recurse) {
  // Everything needed after the expansion is copied to locals first, because the row may be
  // replaced while it runs.
  const int32_t record = RecordIndex();
  TlxCustomDataController* controller = DataController();
  TlxCustomGridTableViewData* view_data = TlxCustomGridRecord::ViewData();
  TlxCustomGridView* view = GridView();
  TlxGridViewWatch watch(view);
  TStepErrors errors;
  bool refused = false;
  // The detail is made here, before the master is laid out again, so that
  // an error of its load reaches the caller of the expansion (the message
  // loop's handler for a click or a key) once, after a layout of the
  // master that shows the record collapsed again.
  auto load = [&] {
    TlxGridDetailLoadErrorClaim claim;
    try {
      refused = !controller->ChangeDetailExpanding(record, true);
      if (refused)
        return;
      // A handler may have collapsed the record again or freed the view, so both are checked. The
      // row is fetched by record index since its object may be new, and ActiveDetailGridView is
      // called for its effect of making the detail, not for its result.
      if (watch.Alive() && controller->GetDetailExpanded(record))
        if (auto* row = dynamic_cast<TlxGridMasterDataRow*>(view_data->GetRecordByRecordIndex(record)))
          row->ActiveDetailGridView();
    } catch (...) {
      // A handler of the expansion (the collapse that puts back a failed
      // load, told after it) raised: its error comes after the load's.
      claim.ClaimCurrent();
    }
    errors.Add(claim.Errors());
  };
  // The master's layout at the bracket's end may run a program's handler
  // (a cell's text, a drawing) that raises: the bracket is a scope of its
  // own, never inside a holder whose destructor may not raise. A handler
  // of the expansion may free the form, the grid with it: the scope then
  // has no bracket left to close.
  errors.Run([&] {
    if (TlxCustomGrid* grid = view->Grid()) {
      // The scope ends after load() returns, so the master is laid out once, with the outcome of
      // the load already known.
      TUpdateScope<TlxCustomGrid> relayout(*grid);
      load();
    } else {
      load();
    }
  });
  // Collected errors are raised only here, after the update bracket has closed.
  errors.ThrowIfAny();
  if (refused || !watch.Alive())
    return;
  // The expansion may have rebuilt the rows: this object may be gone.
  TlxCustomGridRecord* again = view_data->GetRecordByRecordIndex(record);
  // Recursion goes on only if the same row object still stands for the record and the detail is
  // still expanded. The pointer is compared before any member is read.
  if (again != this || !recurse || !controller->GetDetailExpanded(record))
    return;
  // Unlike the recursive collapse, this asks for the link object of every relation without first
  // testing whether it was created.
  TlxGridLevel* level = GridLevel();
  for (int32_t relation = 0; level != nullptr && relation < level->Count(); ++relation) {
    TObject* detail = controller->GetDetailLinkObject(record, relation);
    if (auto* table = dynamic_cast<TlxCustomGridTableView*>(detail))
      table->ViewData()->Expand(true);
  }
}

void TlxGridMasterDataRow::ToggleExpanded() {
  TlxCustomDataController* controller = DataController();
  IlxViewDataModel* model = DataModel();
  // The extra layout below concerns only grid mode with a focused, collapsed row; every other case
  // is the plain toggle.
  if (!controller->IsGridMode() || GetExpanded() || !IsFocused()) {
    TlxGridDataRow::ToggleExpanded();
    return;
  }
  // Record, view and model are read before toggling, as the row may not outlive it. The layout
  // follows only if the focus is still on the same record.
  const int32_t record = RecordIndex();
  TlxCustomGridView* view = GridView();
  TlxGridDataRow::ToggleExpanded();
  if (model->FocusedRecordIndex() == record)
    view->LayoutChanged();
}

// This getter can write. If the stored relation is visible but empty and tabs for empty details
// are off, the first relation with children is made active: with relation 0 stored and empty and
// relation 1 filled, the call stores and returns 1. A hidden stored level is replaced by the first
// visible one. Callers must therefore expect a change of the active detail.
int32_t TlxGridMasterDataRow::ActiveDetailIndex() {
  const int32_t record = RecordIndex();
  if (record < 0)
    return -1;
  TlxCustomDataController* controller = DataController();
  const int32_t index = controller->GetDetailActiveRelationIndex(record);
  // No correction is made during destruction: the stored index goes back as it is, and nothing is
  // written to the controller.
  if (index == -1 || GridView()->GetIsDestroying())
    return index;
  TlxGridLevel* level = GridLevel();
  if (level == nullptr || index >= level->Count())
    return index;
  TlxGridLevel* child = level->Items(index);
  if (child->Visible()) {
    if (level->Options().TabsForEmptyDetails() || controller->DetailHasChildren(record, index))
      return index;
    for (int32_t relation = 0; relation < level->Count(); ++relation) {
      if (controller->DetailHasChildren(record, relation)) {
        SetActiveDetailIndex(relation);
        return relation;
      }
    }
    return -1;
  }
  TlxGridLevel* first_visible = level->FirstVisibleChild();
  if (first_visible == nullptr)
    return -1;
  SetActiveDetailIndex(first_visible->Index());
  return first_visible->Index();
}

void TlxGridMasterDataRow::SetActiveDetailIndex(int32_t value) {
  TlxCustomGridView* view = GridView();
  // The change is bracketed as one update of the view, and the scope closes the bracket even if
  // the controller raises.
  TUpdateScope end_update(*view);
  DataController()->ChangeDetailActiveRelation(RecordIndex(), value);
}

TlxGridLevel* TlxGridMasterDataRow::ActiveDetailLevel() {
  const int32_t index = ActiveDetailIndex();
  TlxGridLevel* level = GridLevel();
  // The upper bound is tested again because ActiveDetailIndex hands back a stored index beyond the
  // level's children uncorrected.
  return index >= 0 && level != nullptr && index < level->Count() ? level->Items(index) : nullptr;
}

// Asking for the link object can create the detail view and load its data. Use
// HasActiveDetailGridView to find out whether one exists without making it.
TlxCustomGridView* TlxGridMasterDataRow::ActiveDetailGridView() {
  const int32_t index = ActiveDetailIndex();
  if (index == -1)
    return nullptr;
  return dynamic_cast<TlxCustomGridView*>(DataController()->GetDetailLinkObject(RecordIndex(), index));
}

bool TlxGridMasterDataRow::HasActiveDetailGridView() {
  if (!HasValidRecordIndex())
    return false;
  const int32_t index = ActiveDetailIndex();
  return index != -1 && DataController()->IsDetailLinkObjectCreated(RecordIndex(), index);
}

// Follows the order on screen from the top: the detail's filter row, its new-item row, then the
// first record that can take the focus. Null means that the detail offers none or is not a table
// of records.
TlxCustomGridRecord* TlxGridMasterDataRow::GetFirstFocusableChild() {
  if (!GetExpanded())
    return TlxGridDataRow::GetFirstFocusableChild();
  auto* detail = dynamic_cast<TlxCustomGridTableView*>(ActiveDetailGridView());
  if (detail == nullptr)
    return nullptr;
  if (auto* table = dynamic_cast<TlxGridTableView*>(detail))
    if (table->ViewData()->FilterRow() != nullptr)
      return table->ViewData()->FilterRow();
  if (detail->ViewData()->NewItemRecord() != nullptr)
    return detail->ViewData()->NewItemRecord();
  for (int32_t row = 0; row < detail->ViewData()->RecordCount(); ++row)
    if (detail->ViewData()->Records(row)->CanFocus())
      return detail->ViewData()->Records(row);
  return nullptr;
}

// The mirror of GetFirstFocusableChild: records from the bottom up, then the new-item row, then
// the filter row.
TlxCustomGridRecord* TlxGridMasterDataRow::GetLastFocusableChild(bool recursive) {
  if (!GetExpanded())
    return nullptr;
  auto* detail = dynamic_cast<TlxCustomGridTableView*>(ActiveDetailGridView());
  if (detail == nullptr)
    return nullptr;
  for (int32_t row = detail->ViewData()->RecordCount() - 1; row >= 0; --row) {
    TlxCustomGridRecord* record = detail->ViewData()->Records(row);
    if (!record->CanFocus())
      continue;
    // Descends into the record's own details first. A collapsed master row returns null there, so
    // the record itself becomes the answer.
    if (recursive)
      if (TlxCustomGridRecord* child = record->GetLastFocusableChild(true))
        return child;
    return record;
  }
  if (detail->ViewData()->NewItemRecord() != nullptr)
    return detail->ViewData()->NewItemRecord();
  if (auto* table = dynamic_cast<TlxGridTableView*>(detail))
    return table->ViewData()->FilterRow();
  return nullptr;
}

const TClass* TlxGridMasterDataRow::GetViewInfoCacheItemClass() const {
  return &TlxGridMasterTableViewInfoCacheItem::kClass;
}

const TClass* TlxGridMasterDataRow::GetViewInfoClass() const { return &TlxGridMasterDataRowViewInfo::kClass; }

// --- TlxGridGroupRow -----------------------------------------------------------------------------

TlxGridColumn* TlxGridGroupRow::GroupedColumn() const { return GridView()->GroupedColumns(Level()); }

TlxDataGroupSummaryItems* TlxGridGroupRow::GroupSummaryItems() const {
  return DataController()->Summary().GroupSummaryItemsForLevel(Level());
}

bool TlxGridGroupRow::GetExpandable() const { return (DataController()->GetOptions() & dcoGroupsAlwaysExpanded) == 0; }

bool TlxGridGroupRow::IsParent() const { return Level() < DataController()->Groups().GroupedItemCount(); }

void TlxGridGroupRow::DoCollapse(bool recurse) {
  // A plain collapse of a collapsed row is skipped, but a recursive one always goes through,
  // because groups inside may still be expanded. DoExpand mirrors this. Groups are addressed by
  // row index, not by record index.
  if (recurse || GetExpanded())
    DataController()->Groups().ChangeExpanding(Index(), false, recurse);
}

void TlxGridGroupRow::DoExpand(bool recurse) {
  if (recurse || !GetExpanded())
    DataController()->Groups().ChangeExpanding(Index(), true, recurse);
}

std::string TlxGridGroupRow::GetDisplayText(int32_t item_index) {
  TlxGridColumn* column = GroupedColumn();
  // With date ranges the text names the range and not the single date of the record, and
  // `item_index` plays no part.
  if (column != nullptr && column->UsesGroupingDateRanges()) {
    std::string text;
    ViewData()->GetGroupingDisplayText(RecordIndex(), column->Index(), text, gdcGrouping);
    return text;
  }
  return TlxCustomGridRow::GetDisplayText(item_index);
}

// A column captioned "Country" with the value Italy gives "Country : Italy"; without a caption
// only the value's text remains. The index -1 stands for the group's own value, not a column's.
void TlxGridGroupRow::GetGroupCaption(std::string& text) {
  TlxGridColumn* column = GroupedColumn();
  text = column != nullptr ? column->Caption() : std::string();
  if (!text.empty())
    text += " : ";
  text += GetDisplayText(-1);
}

void TlxGridGroupRow::GetGroupDisplayText(std::string& text) {
  // The caption call replaces what `text` held, so the summary must be appended after it. An empty
  // summary adds no trailing space.
  GetGroupCaption(text);
  const std::string summary = DataController()->Summary().GetGroupRowSummaryText(Index());
  if (!summary.empty())
    text += " " + summary;
}

void TlxGridGroupRow::GetGroupValue(Variant& value) {
  value = GetValue(-1);
  TlxGridColumn* column = GroupedColumn();
  if (column != nullptr && column->UsesGroupingDateRanges()) {
    Variant converted;
    // Uses the same grouping conversion kind as GetDisplayText, so the value and the shown text
    // follow the same range.
    ViewData()->ConvertDateValue(column, value, converted, gdcGrouping);
    value = converted;
  }
}

const TClass* TlxGridGroupRow::GetViewInfoCacheItemClass() const { return &TlxGridTableViewInfoCacheItem::kClass; }

const TClass* TlxGridGroupRow::GetViewInfoClass() const { return &TlxGridGroupRowViewInfo::kClass; }

// --- TlxGridViewData -----------------------------------------------------------------------------

TlxGridViewData::TlxGridViewData(TlxCustomGridView* grid_view) : TlxCustomGridTableViewData(grid_view) {
  // During construction the virtual calls inside resolve to this class, so a derived class's
  // HasFilterRow or GetFilterRowClass is not consulted here.
  RecreateFilterRow();
}

TlxGridViewData::~TlxGridViewData() { filter_row_.reset(); }

TlxGridTableView* TlxGridViewData::GridView() const {
  return static_cast<TlxGridTableView*>(TlxCustomGridTableViewData::GridView());
}

bool TlxGridViewData::HasFilterRow() const {
  TlxGridTableView* view = GridView();
  return view != nullptr && view->FilterRow() != nullptr && view->FilterRow()->Visible();
}

bool TlxGridViewData::HasNewItemRecord() const {
  TlxGridTableView* view = GridView();
  return view != nullptr && view->NewItemRow() != nullptr && view->NewItemRow()->Visible();
}

void TlxGridViewData::RecreateFilterRow() {
  if (!HasFilterRow()) {
    filter_row_.reset();
    return;
  }
  // An existing row is kept, and with it its selected state; repeated calls are harmless to it.
  if (filter_row_ != nullptr)
    return;
  std::unique_ptr<TlxCustomGridRecord> row = CreateRecordOfClass(GetFilterRowClass(), TlxRowInfo{}, -1);
  // The cast is unchecked: whatever class GetFilterRowClass names, CreateRecordOfClass must build
  // a TlxGridFilterRow or a descendant for it.
  filter_row_.reset(static_cast<TlxGridFilterRow*>(row.release()));
  filter_row_->RefreshRecordInfo();
}

const TClass* TlxGridViewData::GetRecordClass(const TlxRowInfo& row_info) const {
  // With two grouped columns, levels 0 and 1 are group rows and level 2 holds the data. Only data
  // rows are then split by whether the view has details.
  if (row_info.Level < DataController()->Groups().GroupedItemCount())
    return &TlxGridGroupRow::kClass;
  if (GridView()->HasDetails())
    return &TlxGridMasterDataRow::kClass;
  return &TlxGridDataRow::kClass;
}

int32_t TlxGridViewData::GetRecordKind(const TlxCustomGridRecord* record) const {
  // The null test matters while the filter row is off: a null record would otherwise equal the
  // empty pointer and be reported as the filter row.
  if (record != nullptr && record == filter_row_.get())
    return grkFilterRow;
  return TlxCustomGridTableViewData::GetRecordKind(record);
}

TlxCustomGridRecord* TlxGridViewData::GetRecordByKind(int32_t kind, int32_t index) {
  // Visibility is asked again, so a row still held after being switched off is not handed out.
  if (kind == grkFilterRow)
    return HasFilterRow() ? filter_row_.get() : nullptr;
  return TlxCustomGridTableViewData::GetRecordByKind(kind, index);
}

// The walks below go by record number: an open edit is finished before
// them, since the finish may give an insert up or read the records again
// under new numbers and the walk would then pass a record by.
void TlxGridViewData::Collapse(bool recurse) {
  TlxCustomDataController* controller = DataController();
  controller->FinishEditing();
  if (!recurse) {
    TlxCustomGridTableViewData::Collapse(false);
    return;
  }
  TlxCustomGridView* view = GridView();
  TUpdateScope end_update(*view);
  IlxViewDataModel* model = DataModel();
  controller->Groups().FullCollapse();
  // Goes by record and not by shown row, since rows inside the groups just collapsed would be
  // missed. The update scope holds the whole run together as one change.
  for (int32_t record = 0; record < model->GetRecordCount(); ++record)
    if (controller->GetDetailExpanded(record))
      controller->ChangeDetailExpanding(record, false);
}

void TlxGridViewData::Expand(bool recurse) {
  DataController()->FinishEditing();
  // Groups are opened whatever `recurse` says; the flag matters only to the inherited call that
  // follows.
  DataController()->Groups().FullExpand();
  TlxCustomGridTableViewData::Expand(recurse);
}

TlxGridMasterDataRow* TlxGridViewData::MakeMasterRowForDetail() {
  TlxGridTableView* view = GridView();
  if (RecordCount() == 0 || !view->HasDetails())
    return nullptr;
  // The search starts at the focused row, or at row 0 when none is focused (-1), and does not look
  // above it.
  const int32_t top = std::max(view->DataModel()->FocusedRowIndex(), 0);
  // A master row already expanded is preferred, so that nothing is expanded without need.
  for (int32_t row = top; row < RecordCount(); ++row) {
    auto* master = dynamic_cast<TlxGridMasterDataRow*>(Records(row));
    if (master != nullptr && master->GetExpanded())
      return master;
  }
  TlxCustomGridRecord* start = Records(top);
  // Starting on a group, all its nested groups are opened so that data rows exist for the second
  // search.
  if (dynamic_cast<TlxGridGroupRow*>(start) != nullptr)
    start->Expand(true);
  for (int32_t row = top; row < RecordCount(); ++row) {
    if (auto* master = dynamic_cast<TlxGridMasterDataRow*>(Records(row))) {
      // Expanding may rebuild the rows, so the record number is saved and the row looked up afresh
      // for the caller.
      const int32_t record = master->RecordIndex();
      master->Expand(false);
      return dynamic_cast<TlxGridMasterDataRow*>(GetRecordByRecordIndex(record));
    }
  }
  return nullptr;
}

TlxCustomGridView* TlxGridViewData::MakeDetailVisible(TlxGridLevel* level) {
  TlxGridMasterDataRow* row = MakeMasterRowForDetail();
  if (row == nullptr || level == nullptr)
    return nullptr;
  if (row->GridLevel() == level->Parent())
    row->SetActiveDetailIndex(level->Index());
  // The active level is checked after the switch, because ActiveDetailIndex may have moved on from
  // a hidden or empty level. In that case the result is null, though the row is still brought into
  // view.
  TlxCustomGridView* detail = row->ActiveDetailLevel() == level ? row->ActiveDetailGridView() : nullptr;
  row->MakeVisible();
  return detail;
}

// Classes are matched by the exact address of their kClass, without regard to ancestry. A new row
// class needs its own branch here or in an override; otherwise it silently becomes a
// TlxGridDataRow.
std::unique_ptr<TlxCustomGridRecord> TlxGridViewData::CreateRecordOfClass(const TClass* record_class,
                                                                          const TlxRowInfo& row_info, int32_t index) {
  if (record_class == &TlxGridFilterRow::kClass)
    return std::make_unique<TlxGridFilterRow>(this, row_info, index);
  if (record_class == &TlxGridNewItemRow::kClass)
    return std::make_unique<TlxGridNewItemRow>(this, row_info, index);
  if (record_class == &TlxGridMasterDataRow::kClass)
    return std::make_unique<TlxGridMasterDataRow>(this, row_info, index);
  if (record_class == &TlxGridGroupRow::kClass)
    return std::make_unique<TlxGridGroupRow>(this, row_info, index);
  return std::make_unique<TlxGridDataRow>(this, row_info, index);
}
