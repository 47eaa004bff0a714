// The stored form of the table views: their option groups, navigator
// buttons, filtering and date handling in place, and for the dataset-bound
// view its data controller (data source, key fields, data mode, filter,
// summaries).

#include "grid/filtering/table_filtering.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/property.h"

namespace {

// A summary item of a table view names its column and may carry a text of
// its own; the item's kind, format and position are the data summary's.
template <class Item>
void PublishTableSummaryItem(TPropertyListBuilder& properties) {
  // One list serves both item kinds, so a property added here appears for the unbound and the
  // dataset-bound item alike.
  auto p = properties.For<Item>();
  // The template keyword is needed because the type of p depends on Item; without it the angle
  // bracket would be read as a comparison.
  p.template Reference<TlxGridColumn>("Column", &Item::Column, &Item::SetColumn);
  p.String("DisplayText", &Item::DisplayText, &Item::SetDisplayText);
  p.Boolean("Sorted", &Item::Sorted, &Item::SetSorted, false);
  // True is also the value the field has in a new item, so the two have to be changed together.
  p.Boolean("VisibleForCustomization", &Item::VisibleForCustomization, &Item::SetVisibleForCustomization, true);
}

// The events of the record-based view, kept in its public fields: setting
// one through the form needs no notification beyond what reading does.
void PublishTableViewEvents(TPropertyListBuilder& properties) {
  using V = TlxCustomGridTableView;
  // The handlers are addressed as members of the record-based class V but published for
  // TlxGridTableView, so the builder is opened for the derived class.
  auto p = properties.For<TlxGridTableView>();
  // These entries give a member pointer alone, so setting one writes the field directly and runs
  // no setter of the view.
  p.Event("OnCanFocusRecord", &V::OnCanFocusRecord);
  p.Event("OnCanSelectRecord", &V::OnCanSelectRecord);
  p.Event("OnCellClick", &V::OnCellClick);
  p.Event("OnCellDblClick", &V::OnCellDblClick);
  p.Event("OnCustomDrawCell", &V::OnCustomDrawCell);
  p.Event("OnCustomDrawPartBackground", &V::OnCustomDrawPartBackground);
  p.Event("OnCustomization", &V::OnCustomization);
  p.Event("OnEditChanged", &V::OnEditChanged);
  p.Event("OnEditing", &V::OnEditing);
  p.Event("OnEditKeyDown", &V::OnEditKeyDown);
  p.Event("OnEditKeyPress", &V::OnEditKeyPress);
  p.Event("OnEditKeyUp", &V::OnEditKeyUp);
  p.Event("OnEditValueChanged", &V::OnEditValueChanged);
  p.Event("OnFilterControlDialogShow", &V::OnFilterControlDialogShow);
  p.Event("OnFilterCustomization", &V::OnFilterCustomization);
  p.Event("OnFilterDialogShow", &V::OnFilterDialogShow);
  p.Event("OnFocusedItemChanged", &V::OnFocusedItemChanged);
  p.Event("OnFocusedRecordChanged", &V::OnFocusedRecordChanged);
  p.Event("OnGetCellHeight", &V::OnGetCellHeight);
  p.Event("OnGetDragDropText", &V::OnGetDragDropText);
  p.Event("OnInitEdit", &V::OnInitEdit);
  p.Event("OnInitEditValue", &V::OnInitEditValue);
  p.Event("OnInitFilteringDateRanges", &V::OnInitFilteringDateRanges);
  p.Event("OnInitGroupingDateRanges", &V::OnInitGroupingDateRanges);
  p.Event("OnInitStoredObject", &V::OnInitStoredObject);
  p.Event("OnSelectionChanged", &V::OnSelectionChanged);
  p.Event("OnTopRecordIndexChanged", &V::OnTopRecordIndexChanged);
}

}  // namespace

// The concrete item class is passed on, so the accessors are taken from the instantiation over its
// own base.
void TlxGridTableSummaryItem::Publish(TPropertyListBuilder& properties) {
  PublishTableSummaryItem<TlxGridTableSummaryItem>(properties);
}

void TlxGridDBTableSummaryItem::Publish(TPropertyListBuilder& properties) {
  PublishTableSummaryItem<TlxGridDBTableSummaryItem>(properties);
}

void TlxGridTableSummaryGroupItemLink::Publish(TPropertyListBuilder& properties) {
  using L = TlxGridTableSummaryGroupItemLink;
  // A group link carries its column and nothing else in this list; whatever the link points to has
  // to be restored elsewhere.
  properties.For<L>().Reference<TlxGridColumn>("Column", &L::Column, &L::SetColumn);
}

void TlxGridTableView::Publish(TPropertyListBuilder& properties) {
  using V = TlxGridTableView;
  auto p = properties.For<V>();
  // Parts are published with their class and a getter, without a setter, so this list offers no
  // way to replace the object itself. Returning one as TObject* needs its full class definition,
  // which is why the option headers are included above.
  p.Persistent("BackgroundBitmaps", TlxGridTableBackgroundBitmaps::kClass,
               [](const V& view) -> TObject* { return view.BackgroundBitmaps(); });
  p.Persistent("DateTimeHandling", TlxGridTableDateTimeHandling::kClass,
               [](const V& view) -> TObject* { return view.DateTimeHandling(); });
  p.Persistent("Filtering", TlxGridTableFiltering::kClass, [](const V& view) -> TObject* { return view.Filtering(); });
  p.Persistent("FilterRow", TlxGridFilterRowOptions::kClass,
               [](const V& view) -> TObject* { return view.FilterRow(); });
  p.Persistent("NavigatorButtons", TlxNavigatorControlButtons::kClass,
               [](const V& view) -> TObject* { return view.NavigatorButtons(); });
  // The new item row, filter row and preview exist from CreateOptions until DestroyOptions;
  // outside that span their getters have no object to return.
  p.Persistent("NewItemRow", TlxGridNewItemRowOptions::kClass,
               [](const V& view) -> TObject* { return view.NewItemRow(); });
  p.Persistent("OptionsBehavior", TlxGridTableOptionsBehavior::kClass,
               [](const V& view) -> TObject* { return view.OptionsBehavior(); });
  p.Persistent("OptionsCustomize", TlxGridTableOptionsCustomize::kClass,
               [](const V& view) -> TObject* { return view.OptionsCustomize(); });
  p.Persistent("OptionsData", TlxGridTableOptionsData::kClass,
               [](const V& view) -> TObject* { return view.OptionsData(); });
  p.Persistent("OptionsSelection", TlxGridTableOptionsSelection::kClass,
               [](const V& view) -> TObject* { return view.OptionsSelection(); });
  p.Persistent("OptionsView", TlxGridTableOptionsView::kClass,
               [](const V& view) -> TObject* { return view.OptionsView(); });
  p.Persistent("Preview", TlxGridPreview::kClass, [](const V& view) -> TObject* { return view.Preview(); });
  p.Persistent("Styles", TlxGridTableViewStyles::kClass, [](const V& view) -> TObject* { return view.Styles(); });
  // An unbound view keeps its data, filter and summaries in its own
  // controller; the dataset-bound view publishes its controller class.
  p.Persistent("DataController", TlxGridDataController::kClass,
               [](const V& view) -> TObject* { return view.TlxCustomGridView::DataController(); });
  p.Persistent("FilterBox", TlxGridFilterBox::kClass, [](const V& view) -> TObject* { return view.FilterBox(); });
  // The events inherited from the record-based view go in first, as plain fields; the table view's
  // own follow with a getter and a setter each.
  PublishTableViewEvents(properties);
  // The setter reports a property change to the view after storing the handler, which a plain
  // field entry would not do. The explicit const auto& return type matters too: with a deduced
  // one, each read would copy the handler.
  p.Event(
      "OnColumnHeaderClick", [](const V& view) -> const auto& { return view.on_column_header_click_; },
      &V::SetOnColumnHeaderClick);
  p.Event(
      "OnColumnPosChanged", [](const V& view) -> const auto& { return view.on_column_pos_changed_; },
      &V::SetOnColumnPosChanged);
  // Raised through TlxGridColumn::SizeChanged, and there only if the caller asks for the event.
  p.Event(
      "OnColumnSizeChanged", [](const V& view) -> const auto& { return view.on_column_size_changed_; },
      &V::SetOnColumnSizeChanged);
  p.Event(
      "OnCustomDrawColumnHeader", [](const V& view) -> const auto& { return view.on_custom_draw_column_header_; },
      &V::SetOnCustomDrawColumnHeader);
  p.Event(
      "OnCustomDrawFooterCell", [](const V& view) -> const auto& { return view.on_custom_draw_footer_cell_; },
      &V::SetOnCustomDrawFooterCell);
  p.Event(
      "OnCustomDrawGroupCell", [](const V& view) -> const auto& { return view.on_custom_draw_group_cell_; },
      &V::SetOnCustomDrawGroupCell);
  // This handler is the last one asked for a group summary cell: if the cell or its column reports
  // the drawing as done, it does not run.
  p.Event(
      "OnCustomDrawGroupSummaryCell",
      [](const V& view) -> const auto& { return view.on_custom_draw_group_summary_cell_; },
      &V::SetOnCustomDrawGroupSummaryCell);
  p.Event(
      "OnCustomDrawIndicatorCell", [](const V& view) -> const auto& { return view.on_custom_draw_indicator_cell_; },
      &V::SetOnCustomDrawIndicatorCell);
  // A plain notification: the handler receives the view as sender and has to read the new position
  // from it.
  p.Event(
      "OnLeftPosChanged", [](const V& view) -> const auto& { return view.on_left_pos_changed_; },
      &V::SetOnLeftPosChanged);
}

void TlxGridDBTableView::Publish(TPropertyListBuilder& properties) {
  // Uses the same property name as the table view's list, but with the dataset-bound class and
  // this view's own DataController() getter. The table view's list reads the controller through
  // TlxCustomGridView instead, so a change to the property may be needed in both.
  auto p = properties.For<TlxGridDBTableView>();
  // Before the items: the columns' field names go to this controller.
  p.Persistent("DataController", TlxGridDBDataController::kClass,
               [](const TlxGridDBTableView& view) -> TObject* { return view.DataController(); });
}
