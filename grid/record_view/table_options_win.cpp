/*
 * Applies the option groups, styles and background bitmaps of a table view and turns changes to
 * them into effects on the view. The Assign methods take their own settings when the source is of
 * the matching class and hand the source to the base class in either case. Setters with side
 * effects compare with the present value first, then reach the view, its data objects or its
 * navigators. The style methods resolve a cell's paint parameters: GetDataCellParams chooses
 * between selection and content, the content path picks a style index and an optional style from
 * an event, and GetDefaultViewParams supplies the painter's colours for an index.
 */
#include "grid/record_view/table_options_win.h"
#include "platform/rtl/class_cast.h"

#include "data/controller/data_controller.h"
#include "data/controller/data_search.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_win.h"

namespace {

// Callers test the result for null, because an options object may have no table view to act on.
TlxCustomGridTableView* TableViewOf(const TlxCustomGridOptions& options) {
  return ClassCast<TlxCustomGridTableView>(options.GetGridView());
}

// Does nothing without a table view or a navigator notifier. The setters call it after SetOption,
// so a navigator that asks for the option while refreshing reads the new value.
void RefreshNavigators(const TlxCustomGridOptions& options) {
  if (TlxCustomGridTableView* view = TableViewOf(options))
    if (view->NavigatorNotifier() != nullptr)
      view->NavigatorNotifier()->RefreshNavigators();
}

}  // namespace

// --- TlxCustomGridTableOptionsBehavior -----------------------------------------------------------

void TlxCustomGridTableOptionsBehavior::Assign(const TPersistent* source) {
  // A null source or one of another class fails the cast and skips the block. Values go through
  // the setters rather than straight into the fields, so side effects run for this view too:
  // copying a false IncSearch, for example, cancels a search running here.
  if (const auto* other = dynamic_cast<const TlxCustomGridTableOptionsBehavior*>(source)) {
    SetAlwaysShowEditor(other->AlwaysShowEditor());
    SetBestFitMaxRecordCount(other->BestFitMaxRecordCount());
    SetCellHints(other->CellHints());
    SetCopyCaptionsToClipboard(other->CopyCaptionsToClipboard());
    SetDragDropText(other->DragDropText());
    SetDragFocusing(other->DragFocusing());
    SetDragHighlighting(other->DragHighlighting());
    SetDragOpening(other->DragOpening());
    SetDragScrolling(other->DragScrolling());
    SetFocusCellOnCycle(other->FocusCellOnCycle());
    SetFocusCellOnTab(other->FocusCellOnTab());
    SetFocusFirstCellOnNewRecord(other->FocusFirstCellOnNewRecord());
    SetGoToNextCellOnEnter(other->GoToNextCellOnEnter());
    SetImmediateEditor(other->ImmediateEditor());
    SetIncSearch(other->IncSearch());
    SetIncSearchItem(other->IncSearchItem());
    SetNavigatorHints(other->NavigatorHints());
    SetPullFocusing(other->PullFocusing());
  }
  // Stands outside the block so that a source sharing only the base class still hands over the
  // base settings.
  TlxCustomGridOptionsBehavior::Assign(source);
}

void TlxCustomGridTableOptionsBehavior::SetFocusCellOnTab(bool value) {
  // The site asks the view at every key whether it wants Tab (the view
  // asks this option), so the change counts from the next key on.
  SetOption(focus_cell_on_tab_, value, vckProperty);
}

// Switching off ends a search in progress, which would otherwise stay active with no option to
// back it. The early return means that setting false twice does not cancel again.
void TlxCustomGridTableOptionsBehavior::SetIncSearch(bool value) {
  if (inc_search_ == value)
    return;
  // The search is cancelled while inc_search_ is still true; the option changes only afterwards.
  // Without a view or data controller there is nothing to cancel and the value is just stored.
  if (!value)
    if (TlxCustomGridView* view = GetGridView(); view != nullptr && view->DataController() != nullptr)
      view->DataController()->Search().Cancel();
  SetOption(inc_search_, value, vckProperty);
}

// --- TlxCustomGridTableOptionsCustomize ----------------------------------------------------------

void TlxCustomGridTableOptionsCustomize::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxCustomGridTableOptionsCustomize*>(source)) {
    SetItemFiltering(other->ItemFiltering());
    SetItemGrouping(other->ItemGrouping());
    SetItemHiding(other->ItemHiding());
    SetItemMoving(other->ItemMoving());
    SetItemSorting(other->ItemSorting());
    SetItemsQuickCustomization(other->ItemsQuickCustomization());
    SetItemsQuickCustomizationMaxDropDownCount(other->ItemsQuickCustomizationMaxDropDownCount());
    SetItemsQuickCustomizationReordering(other->ItemsQuickCustomizationReordering());
  }
  TlxCustomGridOptions::Assign(source);
}

// At design time the answer is true whatever the option says. Otherwise qcrEnabled gives true and
// qcrDefault follows item_moving_: qcrDefault with item moving off gives false, while qcrEnabled
// with it off still gives true.
bool TlxCustomGridTableOptionsCustomize::SupportsItemsQuickCustomizationReordering() const {
  TlxCustomGridView* view = GetGridView();
  if (view != nullptr && view->ComponentState().Contains(csDesigning))
    return true;
  return reordering_ == qcrEnabled || (reordering_ == qcrDefault && item_moving_);
}

// --- TlxCustomGridTableOptionsData ---------------------------------------------------------------

void TlxCustomGridTableOptionsData::Assign(const TPersistent* source) {
  // Copying can act on the data of this view: if Editing is true here and false in the source,
  // SetEditing drops an edit in progress.
  if (const auto* other = dynamic_cast<const TlxCustomGridTableOptionsData*>(source)) {
    SetAppending(other->Appending());
    SetCancelOnExit(other->CancelOnExit());
    SetDeleting(other->Deleting());
    SetDeletingConfirmation(other->DeletingConfirmation());
    SetEditing(other->Editing());
    SetInserting(other->Inserting());
  }
  TlxCustomGridOptionsData::Assign(source);
}

void TlxCustomGridTableOptionsData::SetDeleting(bool value) {
  // Without this test every repeated assignment, including one from Assign, would refresh the
  // navigators for nothing.
  if (deleting_ == value)
    return;
  SetOption(deleting_, value, vckProperty);
  RefreshNavigators(*this);
}

// Switching off first closes the editor, then cancels the record's edit, then stores the option
// and refreshes the navigators. The order matters: cancelling the record with the editor still
// open would leave an editor on a record no longer being edited.
void TlxCustomGridTableOptionsData::SetEditing(bool value) {
  if (editing_ == value)
    return;
  if (!value)
    if (TlxCustomGridTableView* view = TableViewOf(*this)) {
      // The open editor goes without writing its text, then the record's
      // edit is given up.
      if (TlxGridEditingController* editing = view->EditingControllerIfAny())
        editing->SetEditingItem(nullptr);
      // Cancel is called only for a record in edit, so switching the option off while merely
      // browsing leaves the data model alone.
      if (view->DataModel() != nullptr && view->DataModel()->IsEditing())
        view->DataModel()->Cancel();
    }
  // Reported as a layout change, unlike deleting and inserting, which are reported as property
  // changes.
  SetOption(editing_, value, vckLayout);
  RefreshNavigators(*this);
}

void TlxCustomGridTableOptionsData::SetInserting(bool value) {
  if (inserting_ == value)
    return;
  SetOption(inserting_, value, vckProperty);
  RefreshNavigators(*this);
}

// --- TlxCustomGridTableOptionsSelection ----------------------------------------------------------

void TlxCustomGridTableOptionsSelection::Assign(const TPersistent* source) {
  // CellSelect and MultiSelect reach beyond this object: the first can move the view's focused
  // item, the second writes to the data controller. A source without a view or data model reports
  // MultiSelect as false, and that false is what gets copied.
  if (const auto* other = dynamic_cast<const TlxCustomGridTableOptionsSelection*>(source)) {
    SetCellSelect(other->CellSelect());
    SetHideFocusRect(other->HideFocusRect());
    SetHideSelection(other->HideSelection());
    SetInvertSelect(other->InvertSelect());
    SetMultiSelect(other->MultiSelect());
    SetUnselectFocusedRecordOnExit(other->UnselectFocusedRecordOnExit());
  }
  TlxCustomGridOptionsSelection::Assign(source);
}

// The options object keeps no copy of this flag; the data model's value is the answer, and false
// stands in when there is no view or data model.
bool TlxCustomGridTableOptionsSelection::MultiSelect() const {
  TlxCustomGridView* view = GetGridView();
  return view != nullptr && view->DataModel() != nullptr && view->DataModel()->MultiSelect();
}

// Keeps the focused item in step with the option: switching on focuses the first item that can
// take focus, switching off leaves no item focused. An unchanged value returns early, since
// setting true again would otherwise move the user's focus back to the first item.
void TlxCustomGridTableOptionsSelection::SetCellSelect(bool value) {
  if (cell_select_ == value)
    return;
  // Stored before the view is called, so focus code that asks for this option already sees the new
  // value. As SetOption is not used here, the change is reported by hand at the end.
  cell_select_ = value;
  if (TlxCustomGridTableView* view = TableViewOf(*this)) {
    if (value)
      view->FocusFirstFocusableItem();
    else
      view->SetFocusedItem(nullptr);
  }
  Changed(vckProperty);
}

// Written through the data controller and read back through the data model. With no data
// controller the call has no effect and the value is not remembered for later.
void TlxCustomGridTableOptionsSelection::SetMultiSelect(bool value) {
  TlxCustomGridView* view = GetGridView();
  if (view == nullptr || view->DataController() == nullptr || MultiSelect() == value)
    return;
  view->DataController()->SetMultiSelect(value);
  Changed(vckProperty);
}

// --- TlxCustomGridTableOptionsView ---------------------------------------------------------------

void TlxCustomGridTableOptionsView::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxCustomGridTableOptionsView*>(source)) {
    SetCellAutoHeight(other->CellAutoHeight());
    SetCellEndEllipsis(other->CellEndEllipsis());
    SetCellTextMaxLineCount(other->CellTextMaxLineCount());
    SetFocusRect(other->FocusRect());
    SetItemCaptionAutoHeight(other->ItemCaptionAutoHeight());
    SetItemCaptionEndEllipsis(other->ItemCaptionEndEllipsis());
    SetNavigator(other->Navigator());
    SetNavigatorOffset(other->NavigatorOffset());
    // The own text or none, as the source keeps it; a shown view repaints.
    SetOption(no_data_to_display_info_text_, other->no_data_to_display_info_text_, vckLayout);
    SetShowEditButtons(other->ShowEditButtons());
    SetShowItemFilterButtons(other->ShowItemFilterButtons());
  }
  TlxCustomGridOptionsView::Assign(source);
}

// The follow-up is left to ItemCaptionAutoHeightChanged instead of a plain change notice, and runs
// only on a real change.
void TlxCustomGridTableOptionsView::SetItemCaptionAutoHeight(bool value) {
  if (item_caption_auto_height_ == value)
    return;
  item_caption_auto_height_ = value;
  ItemCaptionAutoHeightChanged();
}

// What counts is whether an own text is set, not what it contains, so an own text that is empty is
// returned as it is. Without one the text is looked up at each call, which lets a changed
// translation show at once.
std::string TlxCustomGridTableOptionsView::NoDataToDisplayInfoText() const {
  if (no_data_to_display_info_text_.has_value())
    return *no_data_to_display_info_text_;
  return lxGridText(slxGridNoDataInfoText);
}

void TlxCustomGridTableOptionsView::SetNoDataToDisplayInfoText(const std::string& value) {
  // The built-in text is kept as "none of its own", so a translation set
  // later still shows.
  std::optional<std::string> own;
  // The comparison is with the built-in text, not the translated one. Passing the text that
  // NoDataToDisplayInfoText returns under a translation therefore stores it as an own text, and
  // later translations no longer show. Assign copies the optional itself for this reason.
  if (value != lxGridBuiltInText(slxGridNoDataInfoText))
    own = value;
  SetOption(no_data_to_display_info_text_, own, vckLayout);
}

bool TlxCustomGridTableOptionsView::IsNoDataToDisplayInfoTextStored() const {
  return no_data_to_display_info_text_.has_value();
}

// --- TlxCustomGridTableViewStyles ----------------------------------------------------------------

void TlxCustomGridTableViewStyles::Assign(const TPersistent* source) {
  TlxCustomGridViewStyles::Assign(source);
  const auto* other = dynamic_cast<const TlxCustomGridTableViewStyles*>(source);
  if (other == nullptr)
    return;
  // Relies on the style indexes being consecutive from kContent to kSelection; a new index is
  // copied by this loop only if its value lies within that range.
  for (int32_t index = kContent; index <= kSelection; ++index)
    SetIndexedStyle(index, other->GetIndexedStyle(index));
  OnGetContentStyle = other->OnGetContentStyle;
}

TlxCustomGridTableView* TlxCustomGridTableViewStyles::GridView() const {
  return ClassCast<TlxCustomGridTableView>(GetGridView());
}

// Uses the selection style when the view draws the record as active and the inactive style
// otherwise. The cell position lives on the stack, so it is valid only during the GetViewParams
// call.
void TlxCustomGridTableViewStyles::GetSelectionParams(TlxCustomGridRecord* record, TObject* item,
                                                      TlxPaintParams& params) {
  TlxGridCellPos position(record, item);
  const int32_t index = GridView()->DrawRecordActive(record) ? kSelection : kInactive;
  GetViewParams(index, &position, nullptr, params);
  // Cleared last, because GetViewParams may have filled in a bitmap that would be painted in place
  // of the selection colour.
  params.Bitmap = nullptr;
}

// A null item is accepted and means the record as a whole. An item that is not a table item leaves
// params untouched, so the caller's values stand.
void TlxCustomGridTableViewStyles::GetCellContentParams(TlxCustomGridRecord* record, TObject* item,
                                                        TlxPaintParams& params) {
  auto* table_item = dynamic_cast<TlxCustomGridTableItem*>(item);
  if (item == nullptr || table_item != nullptr)
    GetDataCellContentParams(record, table_item, params);
}

// The event may name a style, which is passed on to GetViewParams along with the index. The even
// or odd index is used only if a style is assigned to it. For record 3 with an odd style set, the
// index is kContentOdd; with none set it stays kContent, and GetDefaultViewParams still gives the
// odd colour from the record's index.
void TlxCustomGridTableViewStyles::GetContentParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                                    TlxPaintParams& params) {
  TlxStyle* named = nullptr;
  if (record != nullptr && OnGetContentStyle)
    OnGetContentStyle(GridView(), record, item, named);
  int32_t index = kContent;
  if (record != nullptr) {
    const int32_t parity_index = record->Index() % 2 == 0 ? kContentEven : kContentOdd;
    if (GetIndexedStyle(parity_index) != nullptr)
      index = parity_index;
  }
  if (index == kContent) {
    // Here the data is the record itself, not a cell position; GetDefaultViewParams accepts both
    // forms.
    GetViewParams(kContent, record, named, params);
    return;
  }
  TlxGridDataCellPos position(record, item);
  GetViewParams(index, &position, named, params);
}

void TlxCustomGridTableViewStyles::GetDataCellContentParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                                            TlxPaintParams& params) {
  if (item == nullptr) {
    GetRecordParams(record, nullptr, params);
    return;
  }
  // An item answers through its own styles object, so styles set on the item can take part before
  // the view's.
  item->Styles()->GetContentParams(record, params);
}

// A cell being edited is never drawn as selected. With use_cell_state both the record and the cell
// must be drawn selected and a cell must be given, so a null cell yields content parameters;
// without it the record's state alone decides and cell is not looked at.
void TlxCustomGridTableViewStyles::GetDataCellParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                                     bool editing, TlxGridTableDataCellViewInfo* cell,
                                                     bool use_cell_state, TlxPaintParams& params) {
  bool selected = false;
  TlxCustomGridTableView* view = GridView();
  if (!editing && view != nullptr) {
    if (use_cell_state)
      selected = cell != nullptr && view->DrawRecordSelected(record, item, nullptr) &&
                 view->DrawCellSelected(record, item, nullptr);
    else
      selected = view->DrawRecordSelected(record, item, nullptr);
  }
  if (selected)
    GetSelectionParams(record, item, params);
  else
    GetDataCellContentParams(record, item, params);
}

void TlxCustomGridTableViewStyles::GetRecordParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                                   TlxPaintParams& params) {
  GetContentParams(record, item, params);
}

// The data may be a cell position, a record or null, and the record is taken from whichever form
// arrives. The base class fills params first, and the cases below then replace the colours for the
// indexes they know.
void TlxCustomGridTableViewStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxCustomGridViewStyles::GetDefaultViewParams(index, data, params);
  TlxPainterClass painter = GetGridView()->LookAndFeelPainter();
  auto* position = ClassCast<TlxGridCellPos>(data);
  TlxCustomGridRecord* record = position != nullptr ? position->GridRecord : ClassCast<TlxCustomGridRecord>(data);
  switch (index) {
    case kContent:
      // Record 0 counts as even. Without a record, as for the empty area, there is no parity and
      // the neutral content colour is used.
      if (record != nullptr) {
        params.Color =
            record->Index() % 2 == 0 ? painter->GetDefaultContentEvenColor() : painter->GetDefaultContentOddColor();
      } else {
        params.Color = painter->GetDefaultContentColor();
      }
      params.TextColor = painter->GetDefaultContentTextColor();
      break;
    case kContentEven:
      params.Color = painter->GetDefaultContentEvenColor();
      params.TextColor = painter->GetDefaultContentTextColor();
      break;
    case kContentOdd:
      params.Color = painter->GetDefaultContentOddColor();
      params.TextColor = painter->GetDefaultContentTextColor();
      break;
    case kFilterBox:
      params.Color = painter->GetDefaultFilterBoxColor();
      params.TextColor = painter->GetDefaultFilterBoxTextColor();
      break;
    case kInactive:
    case kSelection: {
      // Font and the rest start from the cell's content parameters.
      if (position != nullptr)
        GetCellContentParams(position->GridRecord, position->Item, params);
      // The colours are set after the content parameters, so a cell's own colours do not show
      // through the selection while its font is kept. Without a cell position the base class
      // values serve as the starting point.
      params.Color = index == kInactive ? painter->GetDefaultInactiveColor() : painter->GetDefaultSelectionColor();
      params.TextColor =
          index == kInactive ? painter->GetDefaultInactiveTextColor() : painter->GetDefaultSelectionTextColor();
      break;
    }
    case kIncSearch:
      // clDefault is a marker and not a real colour, so code using these parameters has to choose
      // the actual colours itself.
      params.Color = clDefault;
      params.TextColor = clDefault;
      break;
    default:
      break;
  }
}

// --- TlxCustomGridTableBackgroundBitmaps ---------------------------------------------------------

void TlxCustomGridTableBackgroundBitmaps::Assign(const TPersistent* source) {
  TlxCustomGridBackgroundBitmaps::Assign(source);
  // A source of another class has already given its shared bitmaps through the base call and has
  // nothing more to offer.
  if (dynamic_cast<const TlxCustomGridTableBackgroundBitmaps*>(source) == nullptr)
    return;
  // The static_cast is valid because the dynamic_cast above succeeded. The const is removed only
  // to call GetValue; nothing is set on the source.
  auto* other =
      const_cast<TlxCustomGridTableBackgroundBitmaps*>(static_cast<const TlxCustomGridTableBackgroundBitmaps*>(source));
  SetValue(kContent, other->GetValue(kContent));
  SetValue(kFilterBox, other->GetValue(kFilterBox));
}

// Bitmap indexes and style indexes are separate numberings that share names: the case labels are
// this class's own, the returned values belong to the styles class. A new bitmap index needs a
// case here, or the base class decides its style.
int32_t TlxCustomGridTableBackgroundBitmaps::GetBitmapStyleIndex(int32_t index) const {
  switch (index) {
    case kContent:
      return TlxCustomGridTableViewStyles::kContent;
    case kFilterBox:
      return TlxCustomGridTableViewStyles::kFilterBox;
    default:
      return TlxCustomGridBackgroundBitmaps::GetBitmapStyleIndex(index);
  }
}
