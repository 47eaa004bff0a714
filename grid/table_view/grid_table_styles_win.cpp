// The table view's styles and their resolution order, the column styles,
// the column's summary view and the table summary group links.
#include <string>

#include "data/controller/data_controller.h"
#include "platform/rtl/class_cast.h"
#include "data/summaries/data_summary.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/colors/office11_colors_win.h"

namespace {

// Goes from the summary item to its data controller and from there to the controller's owner
// component. The result is null while the item has no controller, so callers have to expect that.
TlxGridTableView* TableViewOf(const TlxCustomDataSummaryItem& item) {
  TlxCustomDataController* controller = item.OwnerDataController();
  return controller != nullptr ? ClassCast<TlxGridTableView>(controller->OwnerComponent()) : nullptr;
}

// Three summary indexes share two positions: kGroup becomes spGroup, while kFooter and
// kGroupFooter both become spFooter. Those last two differ only by the list that ItemsAt picks, so
// index and position have to be used together.
TlxSummaryPosition PositionOfSummaryIndex(int32_t index) {
  return index == TlxGridColumnSummary::kGroup ? spGroup : spFooter;
}

}  // namespace

// --- TlxGridColumnSummary ------------------------------------------------------------------------

void TlxGridColumnSummary::Assign(const TPersistent* source) {
  // The cast also yields null for a null source or one of another class, and then nothing changes.
  const auto* other = dynamic_cast<const TlxGridColumnSummary*>(source);
  if (other == nullptr || other == this)
    return;
  // The values live in the view's summary items and not in this object. Each getter therefore
  // reads through the other column's view and each setter writes through this column's view. If
  // this column has no view, the copy has no effect.
  for (int32_t index : {kFooter, kGroupFooter, kGroup}) {
    SetFormat(index, other->Format(index));
    SetKind(index, other->Kind(index));
  }
  SetSortByGroupFooterSummary(other->SortByGroupFooterSummary());
  SetSortByGroupSummary(other->SortByGroupSummary());
}

// Every accessor below goes through here. Null means that the column has no view, no data
// controller or no valid index yet: getters then answer skNone, an empty string or false, and
// setters drop the value. A non-null result also guarantees that Item()->Index() is not negative,
// which the callers rely on.
TlxDataSummaryItems* TlxGridColumnSummary::ItemsAt(int32_t index) const {
  TlxCustomGridTableView* view = Item()->GridView();
  if (view == nullptr || view->DataController() == nullptr || Item()->Index() < 0)
    return nullptr;
  TlxDataSummary& summary = view->DataController()->Summary();
  // kFooter has its own list. kGroupFooter and kGroup share the default group items, so
  // kGroupFooter is looked up there with spFooter and kGroup with spGroup.
  if (index == kFooter)
    return &summary.FooterSummaryItems();
  return &summary.DefaultGroupSummaryItems();
}

TlxDataSummaryItem* TlxGridColumnSummary::SummaryItem(int32_t index) const {
  TlxDataSummaryItems* items = ItemsAt(index);
  if (items == nullptr)
    return nullptr;
  return items->FindItemForDataItem(Item()->Index(), PositionOfSummaryIndex(index), false, skNone);
}

TlxSummaryKind TlxGridColumnSummary::Kind(int32_t index) const {
  TlxDataSummaryItems* items = ItemsAt(index);
  return items != nullptr ? items->GetKindForItem(Item()->Index(), PositionOfSummaryIndex(index)) : skNone;
}

void TlxGridColumnSummary::SetKind(int32_t index, TlxSummaryKind value) {
  if (TlxDataSummaryItems* items = ItemsAt(index))
    items->SetKindForItem(Item()->Index(), PositionOfSummaryIndex(index), value);
}

std::string TlxGridColumnSummary::Format(int32_t index) const {
  TlxDataSummaryItems* items = ItemsAt(index);
  return items != nullptr ? items->GetFormatForItem(Item()->Index(), PositionOfSummaryIndex(index)) : std::string();
}

void TlxGridColumnSummary::SetFormat(int32_t index, const std::string& value) {
  if (TlxDataSummaryItems* items = ItemsAt(index))
    items->SetFormatForItem(Item()->Index(), PositionOfSummaryIndex(index), value);
}

// Reads the same list as SortByGroupSummary. The two flags are kept apart only by the position,
// spFooter here and spGroup there.
bool TlxGridColumnSummary::SortByGroupFooterSummary() const {
  TlxDataSummaryItems* items = ItemsAt(kGroupFooter);
  return items != nullptr && items->GetSortedForItem(Item()->Index(), spFooter);
}

void TlxGridColumnSummary::SetSortByGroupFooterSummary(bool value) {
  if (TlxDataSummaryItems* items = ItemsAt(kGroupFooter))
    items->SetSortedForItem(Item()->Index(), spFooter, value);
}

bool TlxGridColumnSummary::SortByGroupSummary() const {
  TlxDataSummaryItems* items = ItemsAt(kGroup);
  return items != nullptr && items->GetSortedForItem(Item()->Index(), spGroup);
}

void TlxGridColumnSummary::SetSortByGroupSummary(bool value) {
  if (TlxDataSummaryItems* items = ItemsAt(kGroup))
    items->SetSortedForItem(Item()->Index(), spGroup, value);
}

// --- TlxGridColumnStyles -------------------------------------------------------------------------

TlxGridColumn* TlxGridColumnStyles::Column() const { return dynamic_cast<TlxGridColumn*>(Item()); }

// Null when the styles have no item or the item has no table view; GetDefaultViewParams then stays
// with the inherited defaults.
TlxGridTableView* TlxGridColumnStyles::TableView() const {
  return ClassCast<TlxGridTableView>(Item() != nullptr ? Item()->GridView() : nullptr);
}

// A source of another class still gives its inherited part through the base call, and only the
// styles and handlers declared here are skipped.
void TlxGridColumnStyles::Assign(const TPersistent* source) {
  TlxCustomGridTableItemStyles::Assign(source);
  const auto* other = dynamic_cast<const TlxGridColumnStyles*>(source);
  if (other == nullptr)
    return;
  // Relies on the indexes from kFooter to kHeader being contiguous. A style index added outside
  // that range would not be copied by this loop.
  for (int32_t index = kFooter; index <= kHeader; ++index)
    SetIndexedStyle(index, other->GetIndexedStyle(index));
  // The handlers are written straight into the fields, so copying them does not raise a change
  // notification for each one as the setters do.
  on_get_footer_style_ = other->on_get_footer_style_;
  on_get_footer_style_ex_ = other->on_get_footer_style_ex_;
  on_get_footer_summary_style_ = other->on_get_footer_summary_style_;
  on_get_group_summary_style_ = other->on_get_group_summary_style_;
  on_get_header_style_ = other->on_get_header_style_;
}

namespace {

// Shared by the handler setters below. The field is replaced before Changed is called, so whatever
// reacts to the notification already finds the new handler. Without an item the handler is just
// stored.
template <class Handler>
void SetColumnStyleHandler(TlxCustomGridTableItem* item, Handler& field, Handler handler) {
  field = std::move(handler);
  if (item != nullptr)
    item->Changed(vckProperty);
}

}  // namespace

void TlxGridColumnStyles::SetOnGetFooterStyle(TlxGridGetCellStyleEvent handler) {
  SetColumnStyleHandler(Item(), on_get_footer_style_, std::move(handler));
}

void TlxGridColumnStyles::SetOnGetFooterStyleEx(TlxGridGetFooterStyleExEvent handler) {
  SetColumnStyleHandler(Item(), on_get_footer_style_ex_, std::move(handler));
}

void TlxGridColumnStyles::SetOnGetFooterSummaryStyle(TlxGridGetFooterSummaryStyleEvent handler) {
  SetColumnStyleHandler(Item(), on_get_footer_summary_style_, std::move(handler));
}

void TlxGridColumnStyles::SetOnGetGroupSummaryStyle(TlxGridGetGroupSummaryStyleEvent handler) {
  SetColumnStyleHandler(Item(), on_get_group_summary_style_, std::move(handler));
}

void TlxGridColumnStyles::SetOnGetHeaderStyle(TlxGridGetHeaderStyleEvent handler) {
  SetColumnStyleHandler(Item(), on_get_header_style_, std::move(handler));
}

// Up to three handlers run in turn on the same style variable, from the general to the specific,
// so a later one sees and may replace the choice of an earlier one. If the first sets style A and
// the summary handler sets style B, GetViewParams receives B.
void TlxGridColumnStyles::GetFooterParams(TlxCustomGridRecord* row, int32_t footer_group_level,
                                          TlxDataSummaryItem* summary_item, TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  TlxGridTableView* view = TableView();
  if (on_get_footer_style_)
    on_get_footer_style_(view, row, Column(), style);
  if (on_get_footer_style_ex_)
    on_get_footer_style_ex_(view, row, Column(), footer_group_level, style);
  // A cell without a summary item has nothing to hand to this handler, so only the first two are
  // asked.
  if (summary_item != nullptr && on_get_footer_summary_style_)
    on_get_footer_summary_style_(view, row, Column(), footer_group_level, summary_item, style);
  // Packs the cell's coordinates so that GetDefaultViewParams can unpack them and ask the view's
  // styles about the same cell. It lives on the stack, so the pointer must not be kept after the
  // call.
  TlxGridRowFooterCellPos position(row, Column(), footer_group_level, summary_item);
  GetViewParams(kFooter, &position, style, params);
}

// The handler is asked only when there is a record. A record that is not a group row reaches it as
// a null row, so handlers have to allow for that.
void TlxGridColumnStyles::GetGroupSummaryParams(TlxCustomGridRecord* record, TlxDataSummaryItem* summary_item,
                                                TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (record != nullptr && on_get_group_summary_style_)
    on_get_group_summary_style_(TableView(), dynamic_cast<TlxGridGroupRow*>(record), Column(), summary_item, style);
  TlxGridGroupSummaryInfo info(record, summary_item);
  GetViewParams(kGroupSummary, &info, style, params);
}

// No data is passed because the column is already known from this object; the view's version has
// to pass it.
void TlxGridColumnStyles::GetHeaderParams(TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (on_get_header_style_)
    on_get_header_style_(TableView(), Column(), style);
  GetViewParams(kHeader, nullptr, style, params);
}

// The step from column level to view level: for a footer, group summary or header, the question
// goes on to the same-named method of the view's styles, where the view's own handlers and styles
// get their turn. Content, and columns without a table view, use the inherited defaults.
void TlxGridColumnStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxGridTableView* view = TableView();
  if (view == nullptr || index == kContent) {
    TlxCustomGridTableItemStyles::GetDefaultViewParams(index, data, params);
    return;
  }
  TlxGridTableViewStyles* styles = view->Styles();
  switch (index) {
    case kFooter: {
      // Without a position the view is asked for a footer with no row, using the declared default
      // arguments.
      auto* position = dynamic_cast<TlxGridRowFooterCellPos*>(data);
      if (position != nullptr)
        styles->GetFooterParams(position->Row, Column(), params, position->SummaryItem, position->FooterGroupLevel);
      else
        styles->GetFooterParams(nullptr, Column(), params);
      break;
    }
    case kGroupSummary: {
      auto* info = dynamic_cast<TlxGridGroupSummaryInfo*>(data);
      styles->GetGroupSummaryParams(info != nullptr ? info->Row : nullptr,
                                    info != nullptr ? info->SummaryItem : nullptr, params);
      break;
    }
    case kHeader:
      styles->GetHeaderParams(Column(), params);
      break;
    default:
      TlxCustomGridTableItemStyles::GetDefaultViewParams(index, data, params);
      break;
  }
}

// --- TlxGridTableViewStyles ----------------------------------------------------------------------

TlxGridTableView* TlxGridTableViewStyles::TableView() const { return ClassCast<TlxGridTableView>(GetGridView()); }

void TlxGridTableViewStyles::Assign(const TPersistent* source) {
  TlxCustomGridTableViewStyles::Assign(source);
  const auto* other = dynamic_cast<const TlxGridTableViewStyles*>(source);
  if (other == nullptr)
    return;
  // Lists each index from 8 to 18 once, as literals. A style index outside this list is not copied
  // here and has to be added by hand.
  for (int32_t index : {8, 9, 10, 11, 12, 13, 14, 15, 17, 16, 18})
    SetIndexedStyle(index, other->GetIndexedStyle(index));
  on_get_footer_style_ = other->on_get_footer_style_;
  on_get_footer_style_ex_ = other->on_get_footer_style_ex_;
  on_get_footer_summary_style_ = other->on_get_footer_summary_style_;
  on_get_group_style_ = other->on_get_group_style_;
  on_get_group_summary_style_ = other->on_get_group_summary_style_;
  on_get_header_style_ = other->on_get_header_style_;
  on_get_preview_style_ = other->on_get_preview_style_;
}

namespace {

// The view-level twin of SetColumnStyleHandler: it stores first, then notifies the view if there
// is one.
template <class Handler>
void SetViewStyleHandler(TlxCustomGridView* view, Handler& field, Handler handler) {
  field = std::move(handler);
  if (view != nullptr)
    view->Changed(vckProperty);
}

}  // namespace

void TlxGridTableViewStyles::SetOnGetFooterStyle(TlxGridGetCellStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_footer_style_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetFooterStyleEx(TlxGridGetFooterStyleExEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_footer_style_ex_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetFooterSummaryStyle(TlxGridGetFooterSummaryStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_footer_summary_style_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetGroupStyle(TlxGridGetGroupStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_group_style_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetGroupSummaryStyle(TlxGridGetGroupSummaryStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_group_summary_style_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetHeaderStyle(TlxGridGetHeaderStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_header_style_, std::move(handler));
}

void TlxGridTableViewStyles::SetOnGetPreviewStyle(TlxGridGetCellStyleEvent handler) {
  SetViewStyleHandler(GetGridView(), on_get_preview_style_, std::move(handler));
}

// Picks the order in which a footer cell is resolved: the sorted-summary style first, then the
// column, then the view. The sorted style applies only to a sorted item at a group level; with
// level -1 even a sorted item goes down the ordinary path.
void TlxGridTableViewStyles::GetFooterCellParams(TlxCustomGridRecord* row, TlxGridColumn* column,
                                                 TlxPaintParams& params, TlxDataSummaryItem* summary_item,
                                                 int32_t footer_group_level) {
  if (footer_group_level != -1 && summary_item != nullptr && summary_item->Sorted()) {
    // The default for this index calls the column's or the view's GetFooterParams and not this
    // method, so the sorted branch cannot be entered again for the same cell.
    TlxGridRowFooterCellPos position(row, column, footer_group_level, summary_item);
    GetViewParams(kGroupFooterSortedSummary, &position, nullptr, params);
    return;
  }
  // With a column, its handlers and styles come first and the view is reached through the column's
  // GetDefaultViewParams. Without one, the view is asked directly.
  if (column != nullptr)
    column->Styles()->GetFooterParams(row, footer_group_level, summary_item, params);
  else
    GetFooterParams(row, nullptr, params, summary_item, footer_group_level);
}

// Also called from the column styles' GetDefaultViewParams, so the column's handlers may already
// have run for this cell. Handlers run in the same order as on the column, and the last style set
// is the one used.
void TlxGridTableViewStyles::GetFooterParams(TlxCustomGridRecord* row, TlxGridColumn* column, TlxPaintParams& params,
                                             TlxDataSummaryItem* summary_item, int32_t footer_group_level) {
  TlxStyle* style = nullptr;
  TlxGridTableView* view = TableView();
  if (on_get_footer_style_)
    on_get_footer_style_(view, row, column, style);
  if (on_get_footer_style_ex_)
    on_get_footer_style_ex_(view, row, column, footer_group_level, style);
  if (summary_item != nullptr && on_get_footer_summary_style_)
    on_get_footer_summary_style_(view, row, column, footer_group_level, summary_item, style);
  TlxGridRowFooterCellPos position(row, column, footer_group_level, summary_item);
  GetViewParams(kFooter, &position, style, params);
}

// The level argument counts only when there is no record. GetRecordParams passes -1 with a group
// row, and for a row at level 2 the handler still receives 2.
void TlxGridTableViewStyles::GetGroupParams(TlxCustomGridRecord* record, int32_t level, TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (on_get_group_style_)
    on_get_group_style_(TableView(), record, record != nullptr ? record->Level() : level, style);
  GetViewParams(kGroup, record, style, params);
}

// Runs twice for the item its group level is sorted by. The first pass asks for
// kGroupSortedSummary; the default for that index calls back here with the same row and item, and
// the second pass, with the flag set, takes the ordinary route through the column or the view.
void TlxGridTableViewStyles::GetGroupSummaryCellParams(TlxCustomGridRecord* row, TlxDataSummaryItem* summary_item,
                                                       TlxPaintParams& params) {
  auto* group_row = dynamic_cast<TlxGridGroupRow*>(row);
  TlxDataGroupSummaryItems* level_items = group_row != nullptr ? group_row->GroupSummaryItems() : nullptr;
  const bool sorting_item =
      summary_item != nullptr && level_items != nullptr && level_items->SortingSummaryItem() == summary_item;
  if (sorting_item && !resolving_group_sorted_summary_) {
    // The flag has to be set before GetViewParams. Otherwise the call back from
    // GetDefaultViewParams would take this branch again and recurse without end.
    TStateScope resolving(resolving_group_sorted_summary_, true);
    TlxGridGroupSummaryInfo info(row, summary_item);
    GetViewParams(kGroupSortedSummary, &info, nullptr, params);
    return;
  }
  // The linked item may be absent or something other than a column; the view's own group summary
  // styles then answer.
  auto* column = summary_item != nullptr ? dynamic_cast<TlxGridColumn*>(summary_item->LinkedItem()) : nullptr;
  if (column != nullptr)
    column->Styles()->GetGroupSummaryParams(row, summary_item, params);
  else
    GetGroupSummaryParams(row, summary_item, params);
}

// An unselected row is styled like a summary cell with no item, which can never match the sorting
// item. A selected row, as judged by the view's DrawRecordSelected, takes the selection parameters
// instead.
void TlxGridTableViewStyles::GetGroupSummaryAreaParams(TlxCustomGridRecord* row,
                                                       TlxDataGroupSummaryItems* summary_items,
                                                       TlxPaintParams& params) {
  TlxGridTableView* view = TableView();
  if (view == nullptr || !view->DrawRecordSelected(row, nullptr, nullptr)) {
    GetGroupSummaryCellParams(row, nullptr, params);
    return;
  }
  // The caller's list wins. Otherwise the group row's own list is used, and for a row that is not
  // a group row it stays null.
  TlxDataGroupSummaryItems* items = summary_items;
  if (items == nullptr)
    if (auto* group_row = dynamic_cast<TlxGridGroupRow*>(row))
      items = group_row->GroupSummaryItems();
  GetSelectionParams(row, items, params);
}

// The column is worked out again from the summary item because the column styles call this without
// passing themselves. The handler is skipped when there is no row.
void TlxGridTableViewStyles::GetGroupSummaryParams(TlxCustomGridRecord* row, TlxDataSummaryItem* summary_item,
                                                   TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (row != nullptr && on_get_group_summary_style_) {
    auto* column = summary_item != nullptr ? dynamic_cast<TlxGridColumn*>(summary_item->LinkedItem()) : nullptr;
    on_get_group_summary_style_(TableView(), dynamic_cast<TlxGridGroupRow*>(row), column, summary_item, style);
  }
  TlxGridGroupSummaryInfo info(row, summary_item);
  GetViewParams(kGroupSummary, &info, style, params);
}

void TlxGridTableViewStyles::GetHeaderParams(TlxGridColumn* column, TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (on_get_header_style_)
    on_get_header_style_(TableView(), column, style);
  GetViewParams(kHeader, column, style, params);
}

// The handler needs a record, but the style lookup runs without one too. The record travels inside
// the position, and GetDefaultViewParams takes it out again.
void TlxGridTableViewStyles::GetPreviewParams(TlxCustomGridRecord* record, TlxGridColumn* column,
                                              TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (record != nullptr && on_get_preview_style_)
    on_get_preview_style_(TableView(), record, column, style);
  TlxGridCellPos position(record, column);
  GetViewParams(kPreview, &position, style, params);
}

// The type of the item decides the route: a single summary item, a whole summary list, or anything
// else, which the base class handles.
void TlxGridTableViewStyles::GetCellContentParams(TlxCustomGridRecord* record, TObject* item, TlxPaintParams& params) {
  if (auto* summary_item = dynamic_cast<TlxDataSummaryItem*>(item)) {
    GetGroupSummaryCellParams(record, summary_item, params);
    return;
  }
  // A list stands for the summary area as a whole, so it is resolved with no item, as
  // GetGroupSummaryAreaParams does for an unselected row.
  if (dynamic_cast<TlxDataSummaryItems*>(item) != nullptr) {
    GetGroupSummaryCellParams(record, nullptr, params);
    return;
  }
  TlxCustomGridTableViewStyles::GetCellContentParams(record, item, params);
}

// Sends the preview column to the preview style. The kPreview default therefore has to call the
// base version by its qualified name, since a plain call would come back here and loop.
void TlxGridTableViewStyles::GetContentParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                              TlxPaintParams& params) {
  auto* column = ClassCast<TlxGridColumn>(item);
  if (column != nullptr && column->IsPreview()) {
    GetPreviewParams(record, column, params);
    return;
  }
  TlxCustomGridTableViewStyles::GetContentParams(record, item, params);
}

// Group rows use the group style whatever the item is. For the same reason as with the preview,
// the kGroup default calls the base version of this method explicitly.
void TlxGridTableViewStyles::GetRecordParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                             TlxPaintParams& params) {
  if (dynamic_cast<TlxGridGroupRow*>(record) != nullptr) {
    GetGroupParams(record, -1, params);
    return;
  }
  TlxCustomGridTableViewStyles::GetRecordParams(record, item, params);
}

// The base call fills every parameter first, and the cases below then replace only what differs. A
// case that sets just the colours thus keeps the other inherited values.
void TlxGridTableViewStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxCustomGridTableViewStyles::GetDefaultViewParams(index, data, params);
  TlxCustomGridView* view = GetGridView();
  // Indexes up to kLast are finished by the base call, and without a view there is no
  // look-and-feel painter to ask for colours.
  if (view == nullptr || index <= kLast)
    return;
  TlxPainterClass painter = view->LookAndFeelPainter();
  // Data arrives in several shapes: a record, a cell position holding one, or nothing. Cases that
  // need a more specific type cast the data again themselves.
  auto* position = ClassCast<TlxGridCellPos>(data);
  TlxCustomGridRecord* record = position != nullptr ? position->GridRecord : ClassCast<TlxCustomGridRecord>(data);
  switch (index) {
    // The info text keeps the row's own look and only its text turns grey.
    case kFilterRowInfoText:
    case kNewItemRowInfoText:
      GetRecordParams(record, nullptr, params);
      params.TextColor = clGrayText;
      break;
    case kFooter:
      params.Color = painter->GetDefaultFooterColor();
      params.TextColor = painter->GetDefaultFooterTextColor();
      break;
    case kGroup:
      TlxCustomGridTableViewStyles::GetRecordParams(record, nullptr, params);
      if (TableView() != nullptr && TableView()->OptionsView()->GroupRowStyle() == grsOffice11) {
        const TlxOffice11Palette& palette = lxOffice11Palette();
        // In the Office 11 style, an actual group row gets the window colour and the palette's
        // text colour. Without a record only the background is set, so the text colour from the
        // record parameters above remains.
        if (record != nullptr) {
          params.Color = clWindow;
          params.TextColor = static_cast<TColor>(palette.GroupRowTextColor);
        } else {
          params.Color = static_cast<TColor>(palette.GroupColor);
        }
      } else {
        params.Color = painter->GetDefaultGroupColor();
        params.TextColor = painter->GetDefaultGroupTextColor();
      }
      break;
    case kGroupByBox:
      params.Color = painter->GetDefaultGroupByBoxColor();
      params.TextColor = painter->GetDefaultGroupByBoxTextColor();
      break;
    // The fallback for a sorted group footer is its ordinary footer look. The column's
    // GetFooterParams is called directly, so its handlers still take part.
    case kGroupFooterSortedSummary: {
      auto* footer_position = dynamic_cast<TlxGridRowFooterCellPos*>(data);
      if (footer_position != nullptr && footer_position->Column != nullptr)
        footer_position->Column->Styles()->GetFooterParams(footer_position->Row, footer_position->FooterGroupLevel,
                                                           footer_position->SummaryItem, params);
      else
        GetFooterParams(nullptr, nullptr, params, nullptr, -1);
      break;
    }
    // When GetGroupSummaryCellParams started this lookup, its flag is still set and this call
    // takes the ordinary route. With no data, a null item cannot match the sorting item, so it
    // ends there as well.
    case kGroupSortedSummary: {
      auto* info = dynamic_cast<TlxGridGroupSummaryInfo*>(data);
      GetGroupSummaryCellParams(info != nullptr ? info->Row : nullptr, info != nullptr ? info->SummaryItem : nullptr,
                                params);
      break;
    }
    case kGroupSummary: {
      auto* info = dynamic_cast<TlxGridGroupSummaryInfo*>(data);
      // The unqualified call matters: for a group row it leads through GetGroupParams, so
      // summaries take on the group row's style, including one chosen by the group style handler.
      GetRecordParams(info != nullptr ? info->Row : nullptr, nullptr, params);
      break;
    }
    case kHeader:
    case kIndicator:
      params.Color = painter->GetDefaultHeaderColor();
      params.TextColor = painter->GetDefaultHeaderTextColor();
      break;
    // Uses the view's current preview column, not the column in the data. The content look of that
    // column is the base, and then the text colour is replaced.
    case kPreview: {
      TlxGridTableView* table = TableView();
      TlxGridColumn* column = table != nullptr ? table->Preview()->Column() : nullptr;
      TlxCustomGridTableViewStyles::GetContentParams(record, column, params);
      params.TextColor = painter->GetDefaultPreviewTextColor();
      break;
    }
    default:
      break;
  }
}

// --- TlxGridTableSummaryGroupItemLink ------------------------------------------------------------

TlxGridColumn* TlxGridTableSummaryGroupItemLink::Column() const { return dynamic_cast<TlxGridColumn*>(LinkedItem()); }

// The column is held as the generic linked item, which the view styles also read to find whose
// group summary styles apply. Changing it therefore changes the styling too.
void TlxGridTableSummaryGroupItemLink::SetColumn(TlxGridColumn* value) { SetLinkedItem(value); }

TlxGridTableView* TlxGridTableSummaryGroupItemLink::GridView() const { return TableViewOf(*this); }

// The column is stored in a form that SetStoredColumn can look up again, not as a pointer. It is
// derived from the current link on each call.
Variant TlxGridTableSummaryGroupItemLink::GetStoredColumn() const { return lxGridStoredColumnName(Column()); }

// The stored value is resolved against GridView(), which is null until the item has a data
// controller. The link therefore has to belong to its controller before this is called for the
// lookup to have a view.
void TlxGridTableSummaryGroupItemLink::SetStoredColumn(const Variant& value) {
  SetColumn(lxGridColumnByStoredName(GridView(), value));
}
