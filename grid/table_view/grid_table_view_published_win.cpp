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
  auto p = properties.For<Item>();
  p.template Reference<TlxGridColumn>("Column", &Item::Column, &Item::SetColumn);
  p.String("DisplayText", &Item::DisplayText, &Item::SetDisplayText);
  p.Boolean("VisibleForCustomization", &Item::VisibleForCustomization, &Item::SetVisibleForCustomization, true);
}

}  // namespace

void TlxGridTableSummaryItem::Publish(TPropertyListBuilder& properties) {
  PublishTableSummaryItem<TlxGridTableSummaryItem>(properties);
}

void TlxGridDBTableSummaryItem::Publish(TPropertyListBuilder& properties) {
  PublishTableSummaryItem<TlxGridDBTableSummaryItem>(properties);
}

void TlxGridTableView::Publish(TPropertyListBuilder& properties) {
  using V = TlxGridTableView;
  auto p = properties.For<V>();
  p.Persistent("BackgroundBitmaps", TlxGridTableBackgroundBitmaps::kClass,
               [](const V& view) -> TObject* { return view.BackgroundBitmaps(); });
  p.Persistent("DateTimeHandling", TlxGridTableDateTimeHandling::kClass,
               [](const V& view) -> TObject* { return view.DateTimeHandling(); });
  p.Persistent("Filtering", TlxGridTableFiltering::kClass, [](const V& view) -> TObject* { return view.Filtering(); });
  p.Persistent("FilterRow", TlxGridFilterRowOptions::kClass,
               [](const V& view) -> TObject* { return view.FilterRow(); });
  p.Persistent("NavigatorButtons", TlxNavigatorControlButtons::kClass,
               [](const V& view) -> TObject* { return view.NavigatorButtons(); });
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
}

void TlxGridDBTableView::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridDBTableView>();
  // Before the items: the columns' field names go to this controller.
  p.Persistent("DataController", TlxGridDBDataController::kClass,
               [](const TlxGridDBTableView& view) -> TObject* { return view.DataController(); });
}
