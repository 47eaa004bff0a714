/*
 * Implements the columns of a table view and the view that holds them: widths, grouping, cell
 * merging, filter row values, custom drawing events and stored layout. A column reaches its view
 * through GridView(), which can be null, and passes changes on through Changed. The two share the
 * selection anchor and the preview column, both of which must let go of a column that leaves. The
 * view's typed getters cast parts whose classes are picked by its Get...Class methods, so each
 * pair has to agree. Starting the module registers the classes for streaming and the view as
 * "Table".
 */
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/class_cast.h"

#include <algorithm>
#include <string_view>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "editors/core/edit_properties.h"
#include "editors/core/filter_condition_operators.h"
#include "editors/core/filter_edit_helper.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/table_layout_math.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/bitmap.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/geometry/auto_width.h"

namespace {

// The text margin a cell keeps on each side of its text.
constexpr int32_t kCellTextMargin = 2;

// Field and argument must have the same handler type, since Handler is deduced from both. Nothing
// is compared, so setting the same handler again also reports a change.
template <class Handler>
void SetViewHandler(TlxGridTableView& view, Handler& field, Handler handler) {
  field = std::move(handler);
  view.Changed(vckProperty);
}

}  // namespace

// --- TlxGridColumnOptions ------------------------------------------------------------------------

void TlxGridColumnOptions::Assign(const TPersistent* source) {
  // Column options come only from other column options, while the base runs for any source and
  // takes what the kinds share.
  if (const auto* other = dynamic_cast<const TlxGridColumnOptions*>(source)) {
    SetCellMerging(other->CellMerging());
    SetGroupFooters(other->GroupFooters());
    SetHorzSizing(other->HorzSizing());
  }
  TlxCustomGridTableItemOptions::Assign(source);
}

// --- TlxGridColumn -------------------------------------------------------------------------------

TlxGridColumn::TlxGridColumn(TComponent* owner) : TlxCustomGridTableItem(owner) {
  // A new column centres its header glyph vertically until told otherwise.
  header_glyph_alignment_vert_ = vaCenter;
}

TlxGridColumn::~TlxGridColumn() {
  // The view holds plain pointers to the column as selection anchor and as preview column; both
  // would dangle if the column went without clearing them. A column without a view has nothing to
  // clear.
  if (TlxGridTableView* view = GridView()) {
    if (view->ColumnSelectionAnchor() == this)
      view->SetColumnSelectionAnchor(nullptr);
    if (view->Preview() != nullptr)
      view->Preview()->ColumnRemoved(this);
  }
  selected_ = false;
}

TlxGridTableView* TlxGridColumn::GridView() const {
  return ClassCast<TlxGridTableView>(TlxCustomGridTableItem::GridView());
}

TlxGridColumnOptions* TlxGridColumn::Options() const {
  // The cast is not checked: it holds as long as the options object made for a column is a
  // TlxGridColumnOptions or derives from it. The same goes for the styles below.
  return static_cast<TlxGridColumnOptions*>(TlxCustomGridTableItem::Options());
}

TlxGridColumnStyles* TlxGridColumn::Styles() const {
  return static_cast<TlxGridColumnStyles*>(TlxCustomGridTableItem::Styles());
}

void TlxGridColumn::SetSummary(const TlxGridColumnSummary& value) {
  // The summary exists between CreateSubObjects and DestroySubObjects; a value set outside that
  // span is dropped.
  if (summary_ != nullptr)
    summary_->Assign(&value);
}

void TlxGridColumn::CreateSubObjects() {
  TlxCustomGridTableItem::CreateSubObjects();
  header_glyph_ = std::make_unique<TBitmap>();
  // Changes made on the bitmap itself, not only through SetHeaderGlyph, have to reach the layout,
  // because the glyph counts in the header's width. The handler captures the column, which owns
  // the bitmap, so it does not outlast it.
  header_glyph_->OnChange = [this](TObject* sender) { HeaderGlyphChanged(sender); };
  summary_ = std::make_unique<TlxGridColumnSummary>(this);
}

void TlxGridColumn::DestroySubObjects() {
  // Taken down in the reverse order of creation, with the base's objects last, since the summary
  // was made on top of the others.
  summary_.reset();
  header_glyph_.reset();
  TlxCustomGridTableItem::DestroySubObjects();
}

void TlxGridColumn::HeaderGlyphChanged(TObject* /*sender*/) { Changed(vckLayout); }

void TlxGridColumn::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridColumn*>(source)) {
    // Copied only if the source had an alignment assigned. Copying the suggested one would fix it
    // here, and the column would no longer follow its own data binding.
    if (other->footer_alignment_horz_assigned_)
      SetFooterAlignmentHorz(other->footer_alignment_horz_);
    if (other->group_summary_alignment_assigned_)
      SetGroupSummaryAlignment(other->group_summary_alignment_);
    SetHeaderGlyph(other->HeaderGlyph());
    SetHeaderGlyphAlignmentHorz(other->HeaderGlyphAlignmentHorz());
    SetHeaderGlyphAlignmentVert(other->HeaderGlyphAlignmentVert());
    if (other->Summary() != nullptr)
      SetSummary(*other->Summary());
    // The handlers go straight into the fields, so no property change is reported for each of
    // them.
    on_compare_row_values_for_cell_merging_ = other->on_compare_row_values_for_cell_merging_;
    on_compare_values_for_cell_merging_ = other->on_compare_values_for_cell_merging_;
    on_custom_draw_footer_cell_ = other->on_custom_draw_footer_cell_;
    on_custom_draw_group_summary_cell_ = other->on_custom_draw_group_summary_cell_;
    on_custom_draw_header_ = other->on_custom_draw_header_;
    on_header_click_ = other->on_header_click_;
  }
  TlxCustomGridTableItem::Assign(source);
}

// --- alignments ---

TAlignment TlxGridColumn::SuggestedAlignment() const {
  TlxGridItemDataBinding* binding = DataBinding();
  // Without a binding, or without a provider of default values, there is nothing to derive an
  // alignment from and the text goes left.
  if (binding == nullptr || binding->DefaultValuesProvider() == nullptr)
    return taLeftJustify;
  return binding->DefaultValuesProvider()->SuggestedAlignment();
}

TAlignment TlxGridColumn::FooterAlignmentHorz() const {
  return footer_alignment_horz_assigned_ ? footer_alignment_horz_ : SuggestedAlignment();
}

void TlxGridColumn::SetFooterAlignmentHorz(TAlignment value) {
  const bool loading = ComponentState().Contains(csLoading);
  // An equal value is skipped only once an alignment has been assigned. The first call must go
  // through even if the value equals the field's, because it sets the flag that stops the column
  // from following the suggestion. While loading, the call always goes through.
  if (footer_alignment_horz_assigned_ && value == footer_alignment_horz_ && !loading)
    return;
  footer_alignment_horz_ = value;
  footer_alignment_horz_assigned_ = true;
  Changed(vckLayout);
}

bool TlxGridColumn::IsFooterAlignmentHorzStored() const {
  // An assigned alignment that matches the suggestion is left out of the store. With a suggestion
  // of right, an assigned right is not stored but an assigned centre is; a column read back
  // without the value follows the suggestion again.
  return footer_alignment_horz_assigned_ && footer_alignment_horz_ != SuggestedAlignment();
}

TAlignment TlxGridColumn::GroupSummaryAlignment() const {
  // Kept apart from the footer alignment: each has its own flag, so one can be assigned while the
  // other still follows the suggestion.
  return group_summary_alignment_assigned_ ? group_summary_alignment_ : SuggestedAlignment();
}

void TlxGridColumn::SetGroupSummaryAlignment(TAlignment value) {
  const bool loading = ComponentState().Contains(csLoading);
  if (group_summary_alignment_assigned_ && value == group_summary_alignment_ && !loading)
    return;
  group_summary_alignment_ = value;
  group_summary_alignment_assigned_ = true;
  Changed(vckLayout);
}

bool TlxGridColumn::IsGroupSummaryAlignmentStored() const {
  // Compared with the suggestion at the time of storing, so the answer can change when the data
  // binding does.
  return group_summary_alignment_assigned_ && group_summary_alignment_ != SuggestedAlignment();
}

void TlxGridColumn::SetHeaderGlyph(const TBitmap* value) {
  if (header_glyph_ == nullptr)
    return;
  if (value == nullptr) {
    // Null clears the picture by assigning an empty bitmap, so the column keeps the one bitmap
    // object that CreateSubObjects gave its change handler.
    TBitmap empty;
    header_glyph_->Assign(&empty);
  } else {
    header_glyph_->Assign(value);
  }
  Changed(vckLayout);
}

void TlxGridColumn::SetHeaderGlyphAlignmentHorz(TAlignment value) {
  if (header_glyph_alignment_horz_ == value)
    return;
  header_glyph_alignment_horz_ = value;
  Changed(vckLayout);
}

void TlxGridColumn::SetHeaderGlyphAlignmentVert(TlxAlignmentVert value) {
  if (header_glyph_alignment_vert_ == value)
    return;
  header_glyph_alignment_vert_ = value;
  Changed(vckLayout);
}

// --- events ---

void TlxGridColumn::SetOnCompareRowValuesForCellMerging(TlxGridColumnCompareRowValuesEvent handler) {
  // Like the other handler setters of the column, this one stores without comparing and reports a
  // property change, not a layout change: the column's place and size do not depend on it.
  on_compare_row_values_for_cell_merging_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::SetOnCompareValuesForCellMerging(TlxGridColumnCompareValuesEvent handler) {
  on_compare_values_for_cell_merging_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::SetOnCustomDrawFooterCell(TlxGridColumnCustomDrawHeaderEvent handler) {
  on_custom_draw_footer_cell_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::SetOnCustomDrawGroupSummaryCell(TlxGridGroupSummaryCellCustomDrawEvent handler) {
  on_custom_draw_group_summary_cell_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::SetOnCustomDrawHeader(TlxGridColumnCustomDrawHeaderEvent handler) {
  on_custom_draw_header_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::SetOnHeaderClick(TNotifyEvent handler) {
  on_header_click_ = std::move(handler);
  Changed(vckProperty);
}

void TlxGridColumn::DoHeaderClick() {
  // The handler may free the column or its view.
  TWeakRef<TlxGridTableView> view(GridView());
  TWeakRef<TlxGridColumn> self(this);
  // A copy runs, so that the handler outlives a column it frees.
  if (TNotifyEvent handler = on_header_click_)
    handler(this);
  // Both have to be alive: the view to raise its own event and the column to be passed to it. A
  // handler that frees either one ends the click here.
  TlxGridTableView* target = view.Get();
  if (target != nullptr && self)
    target->DoColumnHeaderClick(this);
}

bool TlxGridColumn::DoCustomDrawHeader(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info) {
  // Stays false if no handler is set, which tells the caller that the header still has to be
  // drawn.
  bool done = false;
  if (on_custom_draw_header_)
    on_custom_draw_header_(GridView(), canvas, view_info, done);
  return done;
}

bool TlxGridColumn::DoCustomDrawFooterCell(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info) {
  bool done = false;
  if (on_custom_draw_footer_cell_)
    on_custom_draw_footer_cell_(GridView(), canvas, view_info, done);
  return done;
}

bool TlxGridColumn::DoCustomDrawGroupSummaryCell(TlxCanvas* canvas, TlxCustomGridViewCellViewInfo* view_info,
                                                 TlxGridGroupRow* row, TlxDataSummaryItem* summary_item) {
  // The column goes to the handler twice, as sender and as the column of the summary. The view's
  // event has the same signature but passes the view as sender, so one handler can serve both and
  // tell them apart.
  bool done = false;
  if (on_custom_draw_group_summary_cell_)
    on_custom_draw_group_summary_cell_(this, canvas, row, this, summary_item, view_info, done);
  return done;
}

// --- cell merging ---

bool TlxGridColumn::CanCellMerging() const {
  // Both sides must agree: the column's own option, and the view, which refuses while a preview is
  // active or rows have separators.
  TlxGridTableView* view = GridView();
  return Options()->CellMerging() && view != nullptr && view->CanCellMerging();
}

bool TlxGridColumn::DoCompareValuesForCellMerging(TlxGridDataRow* row1, TlxCustomEditProperties* properties1,
                                                  const Variant& value1, TlxGridDataRow* row2,
                                                  TlxCustomEditProperties* properties2, const Variant& value2) {
  // Cells with different properties objects start as unequal even if their values match, since the
  // same value may be shown differently. Each handler then receives the result so far and can
  // overturn it; the one that also gets the rows runs last and so decides.
  bool equal = properties1 == properties2 && properties1 != nullptr && properties1->EditValuesEqual(value1, value2);
  if (on_compare_values_for_cell_merging_)
    on_compare_values_for_cell_merging_(this, properties1, value1, properties2, value2, equal);
  if (on_compare_row_values_for_cell_merging_)
    on_compare_row_values_for_cell_merging_(this, row1, properties1, value1, row2, properties2, value2, equal);
  return equal;
}

// --- place and visibility ---

bool TlxGridColumn::IsPreview() const {
  // The preview column is treated as hidden by the three visibility answers below, so it neither
  // takes a place among the columns nor appears in the customization list.
  TlxGridTableView* view = GridView();
  return view != nullptr && view->Preview() != nullptr && view->Preview()->Column() == this;
}

bool TlxGridColumn::GetVisible() const { return TlxCustomGridTableItem::GetVisible() && !IsPreview(); }

bool TlxGridColumn::GetActuallyVisible() const { return TlxCustomGridTableItem::GetActuallyVisible() && !IsPreview(); }

bool TlxGridColumn::GetVisibleForCustomization() const {
  return TlxCustomGridTableItem::GetVisibleForCustomization() && !IsPreview();
}

bool TlxGridColumn::IsLeft() const { return VisibleIndex() == 0; }

bool TlxGridColumn::IsRight() const {
  TlxGridTableView* view = GridView();
  // The test for a non-negative index matters when no column is visible: the count less one is
  // then -1, which a hidden column's negative index could match.
  return view != nullptr && VisibleIndex() >= 0 && VisibleIndex() == view->VisibleColumnCount() - 1;
}

bool TlxGridColumn::HidesOnGrouping() const {
  TlxGridTableView* view = GridView();
  return view != nullptr && view->OptionsCustomize()->ColumnHidingOnGrouping();
}

bool TlxGridColumn::GroupBy(int32_t group_index, bool can_show) {
  // At design time a column can be grouped even if its options forbid it. False means that nothing
  // was changed.
  if (!CanGroup() && !ComponentState().Contains(csDesigning))
    return false;
  const bool was_grouped = GroupIndex() != -1;
  TlxGridTableView* view = GridView();
  if (view == nullptr)
    return false;
  // Group index and visibility change together, so both are bracketed in one update of the view.
  TUpdateScope end_update(*view);
  if (group_index == -1) {
    SetGroupIndex(-1);
    // Shown again only if it really was grouped, the caller allows it and it was visible before; a
    // column the user had hidden earlier stays hidden.
    if (was_grouped && can_show && WasVisibleBeforeGrouping())
      SetVisible(true);
    return true;
  }
  // Remembered only on entering the grouping. A visible column grouped at 0 remembers true and may
  // then be hidden; moving it to 1 must not record that hidden state, or GroupBy(-1, true) would
  // no longer bring it back.
  if (!was_grouped)
    SetWasVisibleBeforeGrouping(Visible());
  SetGroupIndex(group_index);
  if (HidesOnGrouping() && CanHide())
    SetVisible(false);
  return true;
}

void TlxGridColumn::Focus() {
  TlxGridTableView* view = GridView();
  if (view == nullptr)
    return;
  // Moving to another column reduces the selection to that column and makes it the anchor for
  // later extension. Focusing the column that already has the focus leaves a selection of several
  // columns alone.
  if (view->FocusedItem() != this) {
    TUpdateScope end_update(*view);
    view->ClearColumnSelection();
    selected_ = true;
    view->SetColumnSelectionAnchor(this);
  }
  view->SetFocusedItem(this);
}

// --- sizing ---

bool TlxGridColumn::HasFixedWidth() const { return Options() != nullptr && !Options()->HorzSizing(); }

bool TlxGridColumn::CanHorzSize() const {
  TlxGridTableView* view = GridView();
  return TlxCustomGridTableItem::CanHorzSize() && view != nullptr && view->OptionsCustomize()->ColumnHorzSizing();
}

void TlxGridColumn::ForceWidth(int32_t width) {
  TlxGridTableView* view = GridView();
  const bool auto_width = view != nullptr && view->OptionsView()->ColumnAutoWidth();
  if (!auto_width) {
    // Without automatic widths the columns do not share a fixed space, so the neighbours keep
    // their widths.
    TlxCustomGridTableItem::ForceWidth(width);
    Changed(vckSize);
    return;
  }
  TUpdateScope end_update(*view);
  // The displayed widths become the stored ones, the column takes its new
  // width, and its neighbours to the right make room.
  view->StoreColumnAutoWidths();
  // Set after the first pass and before the second: the first stores the widths as displayed with
  // no column held, while the second has to know which column is being forced so that others give
  // way. The scope restores the flag on leaving.
  TStateScope forcing(forcing_width_, true);
  TlxCustomGridTableItem::ForceWidth(width);
  view->StoreColumnAutoWidths();
  Changed(vckSize);
}

void TlxGridColumn::SizeChanged(bool fire_event) {
  TlxGridTableView* view = GridView();
  if (view == nullptr)
    return;
  // A caller that passes false changes the size quietly; without a view there is no event to raise
  // in any case.
  if (fire_event)
    view->DoColumnSizeChanged(this);
}

int32_t TlxGridColumn::GridLineWidthForBestFit() const {
  TlxGridTableView* view = GridView();
  if (view == nullptr)
    return 0;
  const TlxGridLines lines = view->OptionsView()->GridLines();
  // Horizontal lines lie between rows and take nothing from a cell's width, so only the two modes
  // with vertical lines count.
  if (lines != glBoth && lines != glVertical)
    return 0;
  // One line at the cell's right edge.
  return 1;
}

int32_t TlxGridColumn::CalculateBestFitWidth() {
  TlxGridTableView* view = GridView();
  // A column outside a view or not in its item list cannot be measured and answers 0.
  if (view == nullptr || Index() < 0)
    return 0;
  int32_t width = TlxCustomGridTableItem::CalculateBestFitWidth() + GridLineWidthForBestFit();
  TlxCustomGridViewInfo* view_info = view->ViewInfo();
  // Header and footers are measured on the canvas of a view that is on a site. Otherwise, and for
  // a hidden column, the width found from the cells stands.
  if (view_info == nullptr || view->Site() == nullptr || !Visible())
    return width;
  TlxCanvas& canvas = view_info->Canvas();
  TlxPainterClass painter = view->LookAndFeelPainter();
  if (view->OptionsView()->Header()) {
    TlxPaintParams header;
    Styles()->GetHeaderParams(header);
    // The canvas must carry the header's font before the caption is measured, as a bold header,
    // for example, is wider than the same text in the cell font.
    if (header.Font != nullptr)
      canvas.Font().Assign(header.Font);
    // A caption 60 wide with a border of 1 a side needs 60 + 4 + 2 = 66. A glyph 16 wide then adds
    // 16 + 2, giving 84, and a sorted column adds its mark on top.
    int32_t header_width =
        canvas.MeasureTextWidth(Caption()) + 2 * kCellTextMargin + 2 * painter->GetHeaderBorderSize();
    if (SortOrder() != soNone)
      header_width += painter->GetSortingMarkAreaSize().cx;
    if (header_glyph_ != nullptr && !header_glyph_->Empty())
      header_width += header_glyph_->Width() + kCellTextMargin;
    // The widest part wins, so a short caption never narrows a column below what its cells need.
    width = std::max(width, header_width);
  }
  if (auto* table_view_info = dynamic_cast<TlxGridTableViewInfo*>(view_info)) {
    // The footer cells measure their summary texts in their own style, as
    // they are drawn; every summary of the column counts, not only the
    // first.
    if (view->OptionsView()->Footer())
      if (TlxGridFooterViewInfo* footer = table_view_info->FooterViewInfo())
        width = std::max(width, footer->GetColumnMaxNeededWidth(this));
    // Asked whether or not the view's footer is shown, because group footers are separate from it.
    if (TlxGridRowsViewInfo* rows = table_view_info->RowsViewInfo())
      width = std::max(width, rows->GroupFootersColumnMaxNeededWidth(this));
  }
  return width;
}

// --- editing, also in the filter row ---

bool TlxGridColumn::CanFocus(TlxCustomGridRecord* record) const {
  // The filter row is no data record, so the base's rules for records do not apply; there it
  // counts whether the column is shown and can be filtered.
  auto* row = dynamic_cast<TlxCustomGridRow*>(record);
  if (row != nullptr && row->IsFilterRow())
    return CanFocusInFilterRow();
  return TlxCustomGridTableItem::CanFocus(record);
}

bool TlxGridColumn::CanFocusInFilterRow() const { return GetActuallyVisible() && CanFilter(false); }

bool TlxGridColumn::CanEditInFilterRow() const { return CanFocusInFilterRow() && GetFocusedCellViewInfo() != nullptr; }

bool TlxGridColumn::CanEdit() const {
  TlxGridTableView* view = GridView();
  // A selected filter row is looked at before the focused row index, which would otherwise lead to
  // a data row while the user types in the filter row. With no row focused, focused stays null and
  // the base decides.
  TlxCustomGridRecord* focused = nullptr;
  if (view != nullptr && view->ViewData() != nullptr) {
    const int32_t row = view->DataModel()->FocusedRowIndex();
    TlxGridFilterRow* filter_row = view->ViewData()->FilterRow();
    if (filter_row != nullptr && filter_row->GetSelected())
      focused = filter_row;
    else if (row >= 0)
      focused = view->ViewData()->GetRecordByIndex(row);
  }
  auto* row = dynamic_cast<TlxCustomGridRow*>(focused);
  if (row != nullptr && row->IsFilterRow())
    return CanEditInFilterRow();
  // Merging rules out editing in data rows. The filter row is handled before this test, so a
  // column with merging can still be edited there.
  return TlxCustomGridTableItem::CanEdit() && !Options()->CellMerging();
}

bool TlxGridColumn::FilterRowUsesLike() const {
  TlxGridTableView* view = GridView();
  // The like form belongs to filtering that is applied immediately; in the other modes the typed
  // text is used as it stands.
  if (view == nullptr || view->FilterRow()->ApplyChanges() != fracImmediately)
    return false;
  TlxCustomEditProperties* properties = const_cast<TlxGridColumn*>(this)->GetProperties();
  if (properties == nullptr)
    return false;
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(properties->ClassType());
  if (helper == nullptr)
    return false;
  // The operators depend on the kind of editor and on the value type, so the helper found for the
  // editor's class is asked rather than the column.
  TlxFilterConditionOperators operators;
  helper->GetSupportedOperators(properties, DataBinding()->GetValueTypeClass(), operators, false);
  return operators.Contains(fcoLike);
}

Variant TlxGridColumn::GetFilterRowEditValue() {
  TlxGridTableView* view = GridView();
  TlxGridFilterRow* row = view != nullptr ? view->ViewData()->FilterRow() : nullptr;
  if (row == nullptr)
    return Variant::Null();
  Variant value = row->GetValue(Index());
  if (value.IsText() && FilterRowUsesLike()) {
    std::string text = VarToStr(value);
    // Takes off the one closing percent sign that SetFilterRowEditValue adds, so the editor shows
    // "ab" for a stored "ab%". A stored "ab%%" loses just one and reads "ab%".
    if (!text.empty() && text.back() == '%') {
      text.pop_back();
      value = Variant(text);
    }
  }
  return value;
}

void TlxGridColumn::SetFilterRowEditValue(const Variant& value) {
  TlxGridTableView* view = GridView();
  TlxGridFilterRow* row = view != nullptr ? view->ViewData()->FilterRow() : nullptr;
  if (row == nullptr)
    return;
  Variant edited = value;
  if (value.IsText() && FilterRowUsesLike()) {
    const std::string text = VarToStr(value);
    // Turns typed text into a search by prefix: "ab" becomes "ab%". Text already ending in a
    // percent sign is kept, so the sign is not doubled, and empty text stays empty rather than
    // becoming a pattern that matches any text.
    if (!text.empty() && text.back() != '%')
      edited = Variant(text + "%");
  }
  row->SetValue(Index(), edited);
  view->Filtering()->AddFilterToMRU(nullptr);
}

Variant TlxGridColumn::GetEditValue() {
  TlxGridTableView* view = GridView();
  TlxGridFilterRow* row = view != nullptr ? view->ViewData()->FilterRow() : nullptr;
  // While the filter row is selected, the value must come from there; the base's value belongs to
  // the data record.
  if (row != nullptr && row->GetSelected())
    return GetFilterRowEditValue();
  return TlxCustomGridTableItem::GetEditValue();
}

// --- stored properties ---

bool TlxGridColumn::GetStoredProperties(TStrings* properties) {
  // A name added here needs a branch in both methods below; one without a branch is passed on to
  // the base.
  properties->Add("GroupIndex");
  properties->Add("Width");
  return TlxCustomGridTableItem::GetStoredProperties(properties);
}

void TlxGridColumn::GetStoredPropertyValue(const std::string& name, Variant& value) {
  if (name == "GroupIndex")
    value = Variant(GroupIndex());
  else if (name == "Width")
    value = Variant(Width());
  else
    TlxCustomGridTableItem::GetStoredPropertyValue(name, value);
}

void TlxGridColumn::SetStoredPropertyValue(const std::string& name, const Variant& value) {
  // Converted before anything changes: a value that is no integer is the
  // conversion error and the column stays as it was.
  if (name == "GroupIndex")
    SetGroupIndex(lxStoredInteger(value, name));
  else if (name == "Width")
    SetWidth(lxStoredInteger(value, name));
  else
    TlxCustomGridTableItem::SetStoredPropertyValue(name, value);
}

// --- TlxGridTableView ----------------------------------------------------------------------------

TlxGridTableView::TlxGridTableView(TComponent* owner) : TlxCustomGridTableView(owner) {}

TlxGridTableView::TlxGridTableView(TlxCustomGrid* control, bool cloned) : TlxCustomGridTableView(control, cloned) {}

// The columns have to go in this destructor: calls made while its body runs still reach the
// overrides of this class, which they would no longer do from a base destructor.
TlxGridTableView::~TlxGridTableView() {
  // The columns move the focus as they go: marked as going first, the view
  // tells no handler of it.
  Destroying();
  // Columns go while the view's own objects still exist; the emptied
  // column list is no layout for the pattern or the clones to follow.
  StopSynchronization();
  // The data controller's update bracket ends: it may sort and group again.
  RunReportingErrors([this] { ClearItems(); });
}

TlxGridViewData* TlxGridTableView::ViewData() const {
  // The getters from here to Styles() cast without a check and rely on the Get...Class methods
  // further down. A derived view may pick another class for a part only if it derives from the one
  // cast to here.
  return static_cast<TlxGridViewData*>(TlxCustomGridView::ViewData());
}

TlxGridTableBackgroundBitmaps* TlxGridTableView::BackgroundBitmaps() const {
  return static_cast<TlxGridTableBackgroundBitmaps*>(TlxCustomGridView::BackgroundBitmaps());
}

TlxGridTableDateTimeHandling* TlxGridTableView::DateTimeHandling() const {
  return static_cast<TlxGridTableDateTimeHandling*>(TlxCustomGridTableView::DateTimeHandling());
}

TlxGridTableFiltering* TlxGridTableView::Filtering() const {
  return static_cast<TlxGridTableFiltering*>(TlxCustomGridTableView::Filtering());
}

TlxGridTableOptionsBehavior* TlxGridTableView::OptionsBehavior() const {
  return static_cast<TlxGridTableOptionsBehavior*>(TlxCustomGridView::OptionsBehavior());
}

TlxGridTableOptionsCustomize* TlxGridTableView::OptionsCustomize() const {
  return static_cast<TlxGridTableOptionsCustomize*>(TlxCustomGridTableView::OptionsCustomize());
}

TlxGridTableOptionsData* TlxGridTableView::OptionsData() const {
  return static_cast<TlxGridTableOptionsData*>(TlxCustomGridView::OptionsData());
}

TlxGridTableOptionsSelection* TlxGridTableView::OptionsSelection() const {
  return static_cast<TlxGridTableOptionsSelection*>(TlxCustomGridView::OptionsSelection());
}

TlxGridTableOptionsView* TlxGridTableView::OptionsView() const {
  return static_cast<TlxGridTableOptionsView*>(TlxCustomGridView::OptionsView());
}

TlxGridTableViewStyles* TlxGridTableView::Styles() const {
  return static_cast<TlxGridTableViewStyles*>(TlxCustomGridView::Styles());
}

// Like the two setters after it, this copies into the existing part instead of replacing it, so it
// needs a view whose options have been created.
void TlxGridTableView::SetFilterRow(const TlxGridFilterRowOptions& value) { filter_row_->Assign(&value); }

void TlxGridTableView::SetNewItemRow(const TlxGridNewItemRowOptions& value) { new_item_row_->Assign(&value); }

void TlxGridTableView::SetPreview(const TlxGridPreview& value) { preview_->Assign(&value); }

// --- columns ---

TlxGridColumn* TlxGridTableView::CreateColumn() { return static_cast<TlxGridColumn*>(CreateItem()); }

TlxGridColumn* TlxGridTableView::Columns(int32_t index) const { return static_cast<TlxGridColumn*>(Items(index)); }

TlxGridColumn* TlxGridTableView::VisibleColumns(int32_t index) const {
  return static_cast<TlxGridColumn*>(VisibleItems(index));
}

int32_t TlxGridTableView::GroupedColumnCount() const { return DataController()->Groups().GroupedItemCount(); }

TlxGridColumn* TlxGridTableView::GroupedColumns(int32_t group_index) const {
  const int32_t item_index = DataController()->Groups().GroupedItemIndex(group_index);
  // A grouped item's index is checked against the list before use, so a group level without a
  // matching column answers null.
  return item_index >= 0 && item_index < ItemCount() ? Columns(item_index) : nullptr;
}

int32_t TlxGridTableView::SortedColumnCount() const { return DataModel()->GetSortingItemCount(); }

TlxGridColumn* TlxGridTableView::SortedColumns(int32_t sort_index) const {
  // Searches the columns for the one holding this sort position; the cost grows with the number of
  // columns, which counts when a caller loops over all positions.
  for (int32_t i = 0; i < ItemCount(); ++i)
    if (Items(i)->SortIndex() == sort_index)
      return Columns(i);
  return nullptr;
}

std::vector<TlxGridColumn*> TlxGridTableView::SelectedColumns() const {
  // Listed in display order. Hidden columns are left out even if their flag is set.
  std::vector<TlxGridColumn*> selected;
  for (int32_t i = 0; i < VisibleColumnCount(); ++i)
    if (VisibleColumns(i)->Selected())
      selected.push_back(VisibleColumns(i));
  return selected;
}

void TlxGridTableView::ClearColumnSelection() {
  // Goes over all columns, not just the visible ones, so a hidden column does not come back
  // selected when it is shown later.
  for (int32_t i = 0; i < ColumnCount(); ++i)
    Columns(i)->SetSelected(false);
}

// --- widths and heights ---

int32_t TlxGridTableView::AutoWidthAvailableWidth() const {
  TlxCustomGridViewInfo* view_info = ViewInfo();
  // Zero stands for no width to share, and StoreColumnAutoWidths then leaves the columns as they
  // are.
  if (view_info == nullptr || !view_info->HasSiteClientBounds())
    return 0;
  int32_t width = view_info->ClientWidth();
  if (OptionsView()->Indicator())
    width -= OptionsView()->IndicatorWidth();
  // A client width of 500 with an indicator of 20 leaves 480; an indicator wider than the client
  // area gives 0, not a negative width.
  return std::max(width, 0);
}

void TlxGridTableView::StoreColumnAutoWidths() {
  const int32_t available = AutoWidthAvailableWidth();
  const int32_t count = VisibleColumnCount();
  // Before the view has its bounds there is nothing to share; going on would squeeze the columns
  // into no space and store that.
  if (available <= 0 || count == 0)
    return;
  // While a column is forced, it and the columns to its left keep their
  // widths: the columns to its right make room. The last column has none to
  // its right: the columns to its left make room, as when it is dragged.
  int32_t forced_index = -1;
  for (int32_t i = 0; i < count; ++i)
    if (VisibleColumns(i)->IsForcingWidth())
      forced_index = i;
  TlxAutoWidthObject distribution(count);
  distribution.AvailableWidth = available;
  for (int32_t i = 0; i < count; ++i) {
    TlxGridColumn* column = VisibleColumns(i);
    TlxAutoWidthItem* item = distribution.NewItem();
    // The present widths are the starting point of the distribution, so repeated calls build on
    // the widths stored by the one before.
    item->Width = column->Width();
    item->MinWidth = column->MinWidth();
    item->Fixed = lxGridAutoWidthIsFixed(i, !column->HasFixedWidth(), forced_index, count - 1);
  }
  // All shares are worked out before the first is applied, because applying one changes the width
  // that the loop above reads.
  distribution.Calculate();
  TUpdateScope end_update(*this);
  for (int32_t i = 0; i < count; ++i) {
    TlxGridColumn* column = VisibleColumns(i);
    // Calls the base's ForceWidth by name: the column's own would see automatic widths switched on
    // and call this method again.
    column->TlxCustomGridTableItem::ForceWidth(distribution.GetItem(i)->AutoWidth);
  }
  Changed(vckSize);
}

int32_t TlxGridTableView::MinDataRowHeight() const {
  // The tallest text cell: the content font's text height with the cell's
  // text margins, and the grid line below it.
  TlxCustomGridViewInfo* view_info = ViewInfo();
  // Without a view info no font can be measured; 1 keeps the height positive for callers.
  if (view_info == nullptr)
    return 1;
  TlxPaintParams params;
  Styles()->GetContentParams(nullptr, nullptr, params);
  // A font height of 13 gives 13 + 4 + 1 = 18.
  return view_info->GetFontHeight(params.Font) + 2 * kCellTextMargin + 1;
}

int32_t TlxGridTableView::MinGroupRowHeight() const {
  TlxCustomGridViewInfo* view_info = ViewInfo();
  if (view_info == nullptr)
    return 1;
  TlxPaintParams params;
  // No row is at hand for a minimum, so the style of group level 0 is taken, and the height is
  // then built as for data rows.
  Styles()->GetGroupParams(nullptr, 0, params);
  return view_info->GetFontHeight(params.Font) + 2 * kCellTextMargin + 1;
}

bool TlxGridTableView::CanCellMerging() const {
  // Merged cells have to touch. An active preview or a separator puts space between rows, so
  // either one rules out merging for the whole view. A view whose options are not yet made counts
  // as having no preview.
  return (preview_ == nullptr || !preview_->Active()) && OptionsView()->RowSeparatorWidth() == 0;
}

// --- events ---

void TlxGridTableView::SetOnColumnHeaderClick(TlxGridColumnEvent handler) {
  SetViewHandler(*this, on_column_header_click_, std::move(handler));
}

void TlxGridTableView::SetOnColumnPosChanged(TlxGridColumnEvent handler) {
  SetViewHandler(*this, on_column_pos_changed_, std::move(handler));
}

void TlxGridTableView::SetOnColumnSizeChanged(TlxGridColumnEvent handler) {
  SetViewHandler(*this, on_column_size_changed_, std::move(handler));
}

void TlxGridTableView::SetOnCustomDrawColumnHeader(TlxGridColumnCustomDrawHeaderEvent handler) {
  SetViewHandler(*this, on_custom_draw_column_header_, std::move(handler));
}

void TlxGridTableView::SetOnCustomDrawFooterCell(TlxGridColumnCustomDrawHeaderEvent handler) {
  SetViewHandler(*this, on_custom_draw_footer_cell_, std::move(handler));
}

void TlxGridTableView::SetOnCustomDrawGroupCell(TlxGridTableCellCustomDrawEvent handler) {
  SetViewHandler(*this, on_custom_draw_group_cell_, std::move(handler));
}

void TlxGridTableView::SetOnCustomDrawGroupSummaryCell(TlxGridGroupSummaryCellCustomDrawEvent handler) {
  SetViewHandler(*this, on_custom_draw_group_summary_cell_, std::move(handler));
}

void TlxGridTableView::SetOnCustomDrawIndicatorCell(TlxGridIndicatorCellCustomDrawEvent handler) {
  SetViewHandler(*this, on_custom_draw_indicator_cell_, std::move(handler));
}

void TlxGridTableView::SetOnLeftPosChanged(TNotifyEvent handler) {
  SetViewHandler(*this, on_left_pos_changed_, std::move(handler));
}

void TlxGridTableView::DoColumnHeaderClick(TlxGridColumn* column) {
  // Runs after the column's own click handler, and only if that handler has left column and view
  // alive.
  if (on_column_header_click_)
    on_column_header_click_(this, column);
}

void TlxGridTableView::DoColumnPosChanged(TlxGridColumn* column) {
  if (on_column_pos_changed_)
    on_column_pos_changed_(this, column);
}

void TlxGridTableView::DoColumnSizeChanged(TlxGridColumn* column) {
  if (on_column_size_changed_)
    on_column_size_changed_(this, column);
}

bool TlxGridTableView::DoCustomDrawColumnHeader(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info) {
  // As in the other custom drawing methods here, false is the answer without a handler, so the
  // caller goes on with its own drawing.
  bool done = false;
  if (on_custom_draw_column_header_)
    on_custom_draw_column_header_(this, canvas, view_info, done);
  return done;
}

bool TlxGridTableView::DoCustomDrawFooterCell(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info) {
  bool done = false;
  if (on_custom_draw_footer_cell_)
    on_custom_draw_footer_cell_(this, canvas, view_info, done);
  return done;
}

bool TlxGridTableView::DoCustomDrawGroupCell(TlxCanvas* canvas, TlxGridTableCellViewInfo* view_info) {
  bool done = false;
  if (on_custom_draw_group_cell_)
    on_custom_draw_group_cell_(this, canvas, view_info, done);
  return done;
}

bool TlxGridTableView::DoCustomDrawGroupSummaryCell(TlxCanvas* canvas, TlxCustomGridViewCellViewInfo* view_info,
                                                    TlxGridGroupRow* row, TlxGridColumn* column,
                                                    TlxDataSummaryItem* summary_item) {
  // The column can be null here: CustomDrawGroupSummaryCell below passes it on even if the summary
  // has none, so a handler must allow for that.
  bool done = false;
  if (on_custom_draw_group_summary_cell_)
    on_custom_draw_group_summary_cell_(this, canvas, row, column, summary_item, view_info, done);
  return done;
}

bool TlxGridTableView::DoCustomDrawIndicatorCell(TlxCanvas* canvas, TlxCustomGridIndicatorItemViewInfo* view_info) {
  bool done = false;
  if (on_custom_draw_indicator_cell_)
    on_custom_draw_indicator_cell_(this, canvas, view_info, done);
  return done;
}

void TlxGridTableView::DoLeftPosChanged() {
  if (on_left_pos_changed_)
    on_left_pos_changed_(this);
}

// --- part classes ---

const TClass* TlxGridTableView::GetControllerClass() const { return &TlxGridTableController::kClass; }

// The unbound controller. The getters of the dataset-bound view expect another class, so the
// choice of controller and the published DataController class belong together.
const TClass* TlxGridTableView::GetDataControllerClass() const { return &TlxGridDataController::kClass; }

const TClass* TlxGridTableView::GetPainterClass() const { return &TlxGridTablePainter::kClass; }

const TClass* TlxGridTableView::GetViewDataClass() const { return &TlxGridViewData::kClass; }

const TClass* TlxGridTableView::GetViewInfoClass() const { return &TlxGridTableViewInfo::kClass; }

const TClass* TlxGridTableView::GetBackgroundBitmapsClass() const { return &TlxGridTableBackgroundBitmaps::kClass; }

const TClass* TlxGridTableView::GetDateTimeHandlingClass() const { return &TlxGridTableDateTimeHandling::kClass; }

const TClass* TlxGridTableView::GetFilteringClass() const { return &TlxGridTableFiltering::kClass; }

const TClass* TlxGridTableView::GetOptionsBehaviorClass() const { return &TlxGridTableOptionsBehavior::kClass; }

const TClass* TlxGridTableView::GetOptionsCustomizeClass() const { return &TlxGridTableOptionsCustomize::kClass; }

const TClass* TlxGridTableView::GetOptionsDataClass() const { return &TlxGridTableOptionsData::kClass; }

const TClass* TlxGridTableView::GetOptionsSelectionClass() const { return &TlxGridTableOptionsSelection::kClass; }

const TClass* TlxGridTableView::GetOptionsViewClass() const { return &TlxGridTableOptionsView::kClass; }

const TClass* TlxGridTableView::GetStylesClass() const { return &TlxGridTableViewStyles::kClass; }

// Must be a class that offers the column and listing properties of a table summary item; the plain
// data summary item has no stored "Column".
const TClass* TlxGridTableView::GetSummaryItemClass() const { return &TlxGridTableSummaryItem::kClass; }

const TClass* TlxGridTableView::GetSummaryGroupItemLinkClass() const {
  return &TlxGridTableSummaryGroupItemLink::kClass;
}

std::string TlxGridTableView::GetLayoutCustomizationCaption() const { return "Columns customization"; }

void TlxGridTableView::CreateOptions() {
  TlxCustomGridTableView::CreateOptions();
  // The base's options come first, and the three row parts of this view are then made with the
  // view as their owner argument. Their classes are asked from the view, so a derived one can
  // supply its own.
  filter_row_ = lxCreatePart<TlxGridFilterRowOptions>(GetFilterRowOptionsClass(), this);
  new_item_row_ = lxCreatePart<TlxGridNewItemRowOptions>(GetNewItemRowOptionsClass(), this);
  preview_ = lxCreatePart<TlxGridPreview>(GetPreviewClass(), this);
}

void TlxGridTableView::DestroyOptions() {
  // Reset before the base's options go. From here on the pointer is null, which is why the methods
  // that may run during creation or teardown test preview_ before using it.
  preview_.reset();
  new_item_row_.reset();
  filter_row_.reset();
  TlxCustomGridTableView::DestroyOptions();
}

void TlxGridTableView::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridTableView*>(source)) {
    // The handlers are in place before the base copies the rest, so an event raised during the
    // copying already reaches them.
    on_column_header_click_ = other->on_column_header_click_;
    on_column_pos_changed_ = other->on_column_pos_changed_;
    on_column_size_changed_ = other->on_column_size_changed_;
    on_custom_draw_column_header_ = other->on_custom_draw_column_header_;
    on_custom_draw_footer_cell_ = other->on_custom_draw_footer_cell_;
    on_custom_draw_group_cell_ = other->on_custom_draw_group_cell_;
    on_custom_draw_group_summary_cell_ = other->on_custom_draw_group_summary_cell_;
    on_custom_draw_indicator_cell_ = other->on_custom_draw_indicator_cell_;
    on_left_pos_changed_ = other->on_left_pos_changed_;
    TlxCustomGridTableView::Assign(source);
    // The base knows nothing of these three parts, so they are copied here, and only between table
    // views.
    filter_row_->Assign(other->FilterRow());
    new_item_row_->Assign(other->NewItemRow());
    preview_->Assign(other->Preview());
    return;
  }
  TlxCustomGridTableView::Assign(source);
}

void TlxGridTableView::AssignLayout(TlxCustomGridView* view) {
  TlxCustomGridTableView::AssignLayout(view);
  auto* other = dynamic_cast<TlxGridTableView*>(view);
  // A view of another kind contributes only the layout that the base understands.
  if (other == nullptr)
    return;
  // Only the options that shape the layout are taken over; behaviour, selection and event handlers
  // stay this view's own, unlike in Assign.
  OptionsView()->SetDataRowHeight(other->OptionsView()->DataRowHeight());
  OptionsView()->SetFooter(other->OptionsView()->Footer());
  OptionsView()->SetGroupByBox(other->OptionsView()->GroupByBox());
  OptionsView()->SetGroupFooters(other->OptionsView()->GroupFooters());
  OptionsView()->SetGroupRowHeight(other->OptionsView()->GroupRowHeight());
}

bool TlxGridTableView::GetStoredProperties(TStrings* properties) {
  // The names listed here must match the branches of the two methods below, since a name without a
  // branch goes to the base.
  for (const char* name : {"Footer", "GroupByBox", "GroupFooters", "NewItemRow"})
    properties->Add(name);
  return TlxCustomGridTableView::GetStoredProperties(properties);
}

void TlxGridTableView::GetStoredPropertyValue(const std::string& name, Variant& value) {
  if (name == "Footer")
    value = Variant(OptionsView()->Footer());
  else if (name == "GroupByBox")
    value = Variant(OptionsView()->GroupByBox());
  else if (name == "GroupFooters")
    value = Variant(static_cast<int32_t>(OptionsView()->GroupFooters()));
  else if (name == "NewItemRow")
    value = Variant(NewItemRow()->Visible());
  else
    TlxCustomGridTableView::GetStoredPropertyValue(name, value);
}

void TlxGridTableView::SetStoredPropertyValue(const std::string& name, const Variant& value) {
  // Each value is converted before it is stored: a value that does not
  // convert is the conversion error and the view stays as it was.
  if (name == "Footer") {
    OptionsView()->SetFooter(lxStoredBoolean(value, name));
  } else if (name == "GroupByBox") {
    OptionsView()->SetGroupByBox(lxStoredBoolean(value, name));
  } else if (name == "GroupFooters") {
    // Older stores kept a Boolean as text.
    TlxGridGroupFootersMode mode;
    // A text such as "True" becomes gfVisibleWhenExpanded and a false one gfInvisible. Other
    // values are read as the number written by GetStoredPropertyValue; the limit is built from
    // gfAlwaysVisible, so a mode added after it needs the limit raised.
    if (value.IsText())
      mode = lxStoredBoolean(value, name) ? gfVisibleWhenExpanded : gfInvisible;
    else
      mode = static_cast<TlxGridGroupFootersMode>(lxStoredOrdinal(value, gfAlwaysVisible + 1, name));
    OptionsView()->SetGroupFooters(mode);
  } else if (name == "NewItemRow") {
    NewItemRow()->SetVisible(lxStoredBoolean(value, name));
  } else {
    TlxCustomGridTableView::SetStoredPropertyValue(name, value);
  }
}

TObject* TlxGridTableView::CreateStoredObject(const std::string& object_name, const std::string& class_name) {
  TObject* object = TlxCustomGridTableView::CreateStoredObject(object_name, class_name);
  // The hook runs once the base has made its choice, so a handler sees the object before the
  // caller restores its properties.
  DoInitStoredObject(object);
  return object;
}

// --- answers to the custom table view ---

bool TlxGridTableView::HasEqualHeightRecords() {
  // Group rows, previews and details each bring in heights of their own, so any of them ends the
  // shortcut of one height for all records.
  return TlxCustomGridTableView::HasEqualHeightRecords() && !(preview_ != nullptr && preview_->Active()) &&
         GroupedColumnCount() == 0 && !HasDetails();
}

bool TlxGridTableView::HasAutoHeightRecords() {
  // Either cells or an active preview can fit their height to the text; a preview set to auto
  // height but not active does not count.
  return OptionsView()->CellAutoHeight() || (preview_ != nullptr && preview_->Active() && preview_->AutoHeight());
}

bool TlxGridTableView::RecordHeightDependsOnData() {
  // An active preview with auto height follows the text of each record, so a change of data can
  // change heights even if the base says no.
  return TlxCustomGridTableView::RecordHeightDependsOnData() ||
         (preview_ != nullptr && preview_->Active() && preview_->AutoHeight());
}

bool TlxGridTableView::UsesSizeChanges() const {
  // A change of size matters to more than the visible range here: automatic column widths depend
  // on the client width, and previews and details take their space from it.
  return TlxCustomGridTableView::UsesSizeChanges() || OptionsView()->ColumnAutoWidth() ||
         (preview_ != nullptr && preview_->Active()) || HasDetails();
}

bool TlxGridTableView::CanScrollRowsByPixels() const { return !HasDetails(); }

bool TlxGridTableView::CanScrollHorizontallyByPixels() const {
  TlxCustomGrid* grid = Grid();
  // No pixel scrolling while the grid's updates are locked, since the layout it would move may be
  // out of date.
  if (grid != nullptr && grid->IsUpdateLocked())
    return false;
  // Details alone or grouping alone do not prevent it; only the two together do.
  return !(HasDetails() && GroupedColumnCount() > 0);
}

void TlxGridTableView::DetailDataChanged(TlxCustomGridView* detail_view) {
  TlxCustomGridTableView::DetailDataChanged(detail_view);
  // Expand buttons may appear or vanish with the detail's data.
  if (!OptionsView()->GetExpandButtonsForEmptyDetails())
    SizeChanged(false, false);
}

void TlxGridTableView::GetItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list, bool copy_all) {
  // Whatever the caller had in the list is dropped.
  list.clear();
  if (OptionsSelection()->CellMultiSelect() && !copy_all) {
    for (TlxGridColumn* column : SelectedColumns())
      list.push_back(column);
  } else {
    GetVisibleItemsForClipboard(list);
  }
  // The preview column counts as hidden, so the steps above did not add it; it is appended as the
  // last item when its text is to be copied.
  if (OptionsBehavior()->CopyPreviewToClipboard() && preview_ != nullptr && preview_->Active())
    list.push_back(preview_->Column());
}

bool TlxGridTableView::DrawCellSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                        TlxCustomGridCellViewInfo* cell) {
  if (!OptionsSelection()->CellMultiSelect())
    return TlxCustomGridTableView::DrawCellSelected(record, item, cell);
  // Rows that do not support selecting single cells fall back to the base's rule.
  auto* row = ClassCast<TlxCustomGridRow>(record);
  if (row == nullptr || !row->SupportsCellMultiSelect())
    return TlxCustomGridTableView::DrawCellSelected(record, item, cell);
  auto* column = ClassCast<TlxGridColumn>(item);
  // The cell being edited is left out of the selection drawing so that its editor does not stand
  // on a selected background.
  const bool editing_focused = record->IsEditing() && item == FocusedItem();
  return column != nullptr && column->Selected() && !editing_focused;
}

void TlxGridTableView::RemoveItem(TlxCustomGridTableItem* item) {
  // Compared as items: the column may be half destroyed by now.
  if (column_selection_anchor_ != nullptr && static_cast<TlxCustomGridTableItem*>(column_selection_anchor_) == item)
    column_selection_anchor_ = dynamic_cast<TlxGridColumn*>(FocusedItem() != item ? FocusedItem() : nullptr);
  // By now the anchor has moved to the focused column, or to none if the focused one is being
  // removed. The preview must let go as well, since it would otherwise keep a pointer to a removed
  // column.
  if (preview_ != nullptr && preview_->Column() != nullptr &&
      static_cast<TlxCustomGridTableItem*>(preview_->Column()) == item)
    preview_->ColumnRemoved(preview_->Column());
  // The base comes last, so the anchor and preview no longer point to the item when it leaves the
  // list.
  TlxCustomGridTableView::RemoveItem(item);
}

// --- TlxGridTableViewAccess and TlxGridColumnAccess ----------------------------------------------

bool TlxGridTableViewAccess::DoCustomDrawGroupCell(TlxGridTableView* view, TlxCanvas* canvas,
                                                   TlxGridTableCellViewInfo* view_info) {
  return view->DoCustomDrawGroupCell(canvas, view_info);
}

bool TlxGridTableViewAccess::DoCustomDrawGroupSummaryCell(TlxGridTableView* view, TlxCanvas* canvas,
                                                          TlxCustomGridViewCellViewInfo* view_info,
                                                          TlxGridGroupRow* row, TlxGridColumn* column,
                                                          TlxDataSummaryItem* summary_item) {
  return view->DoCustomDrawGroupSummaryCell(canvas, view_info, row, column, summary_item);
}

bool TlxGridTableViewAccess::HasCustomDrawGroupCell(const TlxGridTableView* view) {
  return view->HasCustomDrawGroupCell();
}

bool TlxGridTableViewAccess::HasCustomDrawGroupSummaryCell(const TlxGridTableView* view) {
  return view->HasCustomDrawGroupSummaryCell();
}

bool TlxGridTableViewAccess::CustomDrawGroupSummaryCell(TlxGridTableView* view, TlxCanvas* canvas,
                                                        TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                                        TlxGridColumn* column, TlxDataSummaryItem* summary_item,
                                                        bool cell_done) {
  // The handlers are asked from the narrowest to the widest: cell, column, view. The first that
  // reports the drawing as done ends the chain, so with the column's handler done the view's is
  // not called.
  if (cell_done)
    return true;
  if (column != nullptr &&
      TlxGridColumnAccess::DoCustomDrawGroupSummaryCell(column, canvas, view_info, row, summary_item))
    return true;
  return DoCustomDrawGroupSummaryCell(view, canvas, view_info, row, column, summary_item);
}

bool TlxGridTableViewAccess::HasAnyCustomDrawGroupSummaryCell(const TlxGridTableView* view, const TlxGridColumn* column,
                                                              bool cell_has_custom_draw) {
  // Asks about the same three sources that CustomDrawGroupSummaryCell goes through. A source added
  // there has to be added here, or callers would be told that there is no custom drawing.
  return cell_has_custom_draw || (column != nullptr && TlxGridColumnAccess::HasCustomDrawGroupSummaryCell(column)) ||
         HasCustomDrawGroupSummaryCell(view);
}

bool TlxGridColumnAccess::DoCustomDrawGroupSummaryCell(TlxGridColumn* column, TlxCanvas* canvas,
                                                       TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                                       TlxDataSummaryItem* summary_item) {
  // Leads to the column's own event only; the fallback to the view is made in
  // CustomDrawGroupSummaryCell.
  return column->DoCustomDrawGroupSummaryCell(canvas, view_info, row, summary_item);
}

bool TlxGridColumnAccess::HasCustomDrawGroupSummaryCell(const TlxGridColumn* column) {
  return column->HasCustomDrawGroupSummaryCell();
}

// --- module --------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& TableViewModule() {
  // Made on the first call, so it does not depend on the order in which the static objects of
  // different source files are set up. Start and end share this one count.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxGridTableViewModuleStart() {
  TableViewModule().Start([] {
    // The grid and its levels with the views they show: a form holding a
    // grid reads once the grid's modules run, before any grid is made.
    RegisterStreamableClasses({&TlxGrid::kClass, &TlxGridLevel::kClass, &TlxGridTableView::kClass,
                               &TlxGridColumn::kClass, &TlxGridTableViewStyleSheet::kClass});
    // The view class is offered under this name; the call at the module's end removes it by class,
    // not by name.
    TlxGridRegisteredViews::Instance().AddClass(&TlxGridTableView::kClass, "Table");
  });
}

void lxGridTableViewModuleEnd() {
  // Uses the same count as the start, so each call of the start needs its matching call here.
  TableViewModule().End([] { TlxGridRegisteredViews::Instance().RemoveClass(&TlxGridTableView::kClass); });
}
