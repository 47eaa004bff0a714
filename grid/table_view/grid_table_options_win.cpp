/*
 * Holds the working rules of a table view's option groups: which values a setter accepts, what
 * else it has to change, and how the view hears of it. A typical setter corrects or refuses the
 * value, stores it and reports a kind of change (vckProperty, vckLayout or vckSize), while Assign
 * copies through these setters so that the same rules apply to copied values. Options can exist
 * without a view, so code that reaches for one tests for null first. Grouping by sorting, the
 * special rows and the preview column go further and update the view's columns, its view data or
 * its data controller. Colour getters replace clDefault with the painter's colour at the time of
 * the call.
 */
#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/class_cast.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/object.h"

// The one route from an options object to its table view. Callers here test the result for null,
// and new ones should too, because options without a view still take and keep values.
TlxGridTableView* lxTableViewOfOptions(const TlxCustomGridOptions& options) {
  return ClassCast<TlxGridTableView>(options.GetGridView());
}

// --- TlxGridTableOptionsBehavior -----------------------------------------------------------------

void TlxGridTableOptionsBehavior::Assign(const TPersistent* source) {
  // A null source or one of another class makes the cast null, which skips just this class's own
  // values. The base Assign below gets the source in either case.
  if (const auto* other = dynamic_cast<const TlxGridTableOptionsBehavior*>(source)) {
    SetColumnHeaderHints(other->ColumnHeaderHints());
    SetCopyPreviewToClipboard(other->CopyPreviewToClipboard());
    SetExpandMasterRowOnDblClick(other->ExpandMasterRowOnDblClick());
  }
  TlxCustomGridTableOptionsBehavior::Assign(source);
}

// --- TlxGridTableOptionsCustomize ----------------------------------------------------------------

void TlxGridTableOptionsCustomize::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridTableOptionsCustomize*>(source)) {
    SetColumnHidingOnGrouping(other->ColumnHidingOnGrouping());
    SetColumnHorzSizing(other->ColumnHorzSizing());
    SetDataRowSizing(other->DataRowSizing());
    // If this differs from the present value, the copy also ungroups the columns of the receiving
    // view and clears its sorting.
    SetGroupBySorting(other->GroupBySorting());
    SetGroupRowSizing(other->GroupRowSizing());
  }
  TlxCustomGridTableOptionsCustomize::Assign(source);
}

// Switches the flag and, when there is a view, first brings it to a state with no grouped and no
// sorted columns. This happens in both directions, on turning the flag on and on turning it off.
void TlxGridTableOptionsCustomize::SetGroupBySorting(bool value) {
  if (group_by_sorting_ == value)
    return;
  TlxGridTableView* view = lxTableViewOfOptions(*this);
  if (view != nullptr) {
    // Sorting that groups and plain sorting do not mix: both start empty.
    TUpdateScope end_update(*view);
    // Every grouped column is ungrouped and shown, whatever the
    // grouping options say now.
    for (int32_t i = view->GroupedColumnCount() - 1; i >= 0; --i) {
      // Going from the last index down keeps the remaining indexes valid while columns leave the
      // grouped list. With three columns, counting up would remove the first, then find the former
      // third at index 1 and miss the second.
      TlxGridColumn* column = view->GroupedColumns(i);
      column->SetGroupIndex(-1);
      column->SetVisible(true);
    }
    view->DataModel()->ClearSorting(false);
    // The flag changes after the grouping and sorting are gone, so the steps above still run under
    // the old value.
    group_by_sorting_ = value;
  } else {
    group_by_sorting_ = value;
  }
  // The update scope ended with the block above, so this report goes out after the regrouping has
  // been closed.
  Changed(vckProperty);
}

// --- TlxGridTableOptionsSelection ----------------------------------------------------------------

void TlxGridTableOptionsSelection::Assign(const TPersistent* source) {
  // This comes before the base Assign because a change of the flag forces the other selection
  // switches. In the reverse order it would overwrite values just copied; this way the base writes
  // last, with the guards already matching the source's flag.
  if (const auto* other = dynamic_cast<const TlxGridTableOptionsSelection*>(source))
    SetCellMultiSelect(other->CellMultiSelect());
  TlxCustomGridTableOptionsSelection::Assign(source);
}

// Cell multi-selection works with one fixed combination of the other switches. Turning it on gives
// CellSelect true, InvertSelect false and MultiSelect true; turning it off gives true, true and
// false. The values held before it was turned on are not brought back.
void TlxGridTableOptionsSelection::SetCellMultiSelect(bool value) {
  if (cell_multi_select_ == value)
    return;
  // The forced values are written while the flag is off, so the guards
  // below do not refuse them.
  cell_multi_select_ = false;
  SetCellSelect(true);
  SetInvertSelect(!value);
  SetMultiSelect(value);
  // Set last: from here on the guards in the three setters below hold the forced combination in
  // place.
  cell_multi_select_ = value;
  Changed(vckProperty);
}

bool TlxGridTableOptionsSelection::IsInvertSelectStored() const {
  // While the flag is on, the value is forced and follows from the flag itself, so storing it
  // would add nothing.
  return !cell_multi_select_ && TlxCustomGridTableOptionsSelection::IsInvertSelectStored();
}

bool TlxGridTableOptionsSelection::IsMultiSelectStored() const {
  return !cell_multi_select_ && TlxCustomGridTableOptionsSelection::IsMultiSelectStored();
}

void TlxGridTableOptionsSelection::SetCellSelect(bool value) {
  // A request that conflicts with cell multi-selection is dropped without an error and without a
  // change report. The caller has to turn CellMultiSelect off first.
  if (cell_multi_select_ && !value)
    return;
  TlxCustomGridTableOptionsSelection::SetCellSelect(value);
}

void TlxGridTableOptionsSelection::SetInvertSelect(bool value) {
  // Here true is the conflicting value, the reverse of the other two guards, because cell
  // multi-selection needs InvertSelect to be false.
  if (cell_multi_select_ && value)
    return;
  TlxCustomGridTableOptionsSelection::SetInvertSelect(value);
}

void TlxGridTableOptionsSelection::SetMultiSelect(bool value) {
  if (cell_multi_select_ && !value)
    return;
  TlxCustomGridTableOptionsSelection::SetMultiSelect(value);
}

// --- TlxGridTableOptionsView ---------------------------------------------------------------------

namespace {

template <class Enum>
void CheckEnumRange(Enum value, Enum last) {
  // Guards against integers cast to the enum, for example from a stored form: -1 fails the first
  // test and last + 1 the second. The test covers the range between, so the enum must have no
  // gaps, and last must be its highest enumerator.
  if (static_cast<int32_t>(value) < 0 || static_cast<int32_t>(value) > static_cast<int32_t>(last))
    throw EPropertyConvertError("Invalid property value");
}

}  // namespace

void TlxGridTableOptionsView::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridTableOptionsView*>(source)) {
    SetColumnAutoWidth(other->ColumnAutoWidth());
    // The copied height is checked against the receiving view, not the source's. A source height
    // of 20 becomes 24 here if this view's minimum is 24.
    SetDataRowHeight(other->DataRowHeight());
    SetExpandButtonsForEmptyDetails(other->ExpandButtonsForEmptyDetails());
    SetFooter(other->Footer());
    SetFooterAutoHeight(other->FooterAutoHeight());
    SetFooterMultiSummaries(other->FooterMultiSummaries());
    SetGridLineColor(other->GridLineColor());
    SetGridLines(other->GridLines());
    SetGroupByBox(other->GroupByBox());
    SetGroupFooterMultiSummaries(other->GroupFooterMultiSummaries());
    SetGroupFooters(other->GroupFooters());
    SetGroupRowHeight(other->GroupRowHeight());
    SetGroupRowStyle(other->GroupRowStyle());
    SetGroupSummaryLayout(other->GroupSummaryLayout());
    SetHeader(other->Header());
    SetHeaderHeight(other->HeaderHeight());
    SetIndicator(other->Indicator());
    SetIndicatorWidth(other->IndicatorWidth());
    SetRowSeparatorColor(other->RowSeparatorColor());
    SetRowSeparatorWidth(other->RowSeparatorWidth());
  }
  TlxCustomGridTableOptionsView::Assign(source);
}

void TlxGridTableOptionsView::DefineProperties(TFiler& filer) {
  TlxCustomGridTableOptionsView::DefineProperties(filer);
  // Each value is read completely before anything is stored, so a value
  // that does not convert leaves the row options as they were.
  auto new_item_row = [this]() -> TlxGridNewItemRowOptions* {
    // The view is looked up when a value is read, not when the names are defined, so each reader
    // works with the row that exists at that moment.
    TlxGridTableView* view = lxTableViewOfOptions(*this);
    return view != nullptr ? view->NewItemRow() : nullptr;
  };
  // With no writer and a false last argument, this name is accepted on reading but not written.
  // The same holds for the three names below, which also pass their values to the new-item row.
  filer.DefineProperty(
      "NewItemRow",
      [new_item_row](TReader& reader) {
        const bool value = reader.ReadBoolean();
        // The value has been read even if there is no row to take it, so the reader stands behind
        // it and can go on with the next property.
        if (TlxGridNewItemRowOptions* row = new_item_row())
          row->SetVisible(value);
      },
      nullptr, false);
  filer.DefineProperty(
      "NewItemRowInfoText",
      [new_item_row](TReader& reader) {
        const std::string value = reader.ReadString();
        if (TlxGridNewItemRowOptions* row = new_item_row())
          row->SetInfoText(value);
      },
      nullptr, false);
  filer.DefineProperty(
      "NewItemRowSeparatorColor",
      [new_item_row](TReader& reader) {
        // A colour can be stored as an identifier or as a number, and the two need different
        // reader calls, so the type is looked at first.
        const TValueType type = reader.NextValue();
        const TColor value =
            type == vaIdent ? StringToColor(reader.ReadIdent()) : static_cast<TColor>(reader.ReadInteger());
        if (TlxGridNewItemRowOptions* row = new_item_row())
          row->SetSeparatorColor(value);
      },
      nullptr, false);
  filer.DefineProperty(
      "NewItemRowSeparatorWidth",
      [new_item_row](TReader& reader) {
        const auto value = static_cast<int32_t>(reader.ReadInteger());
        if (TlxGridNewItemRowOptions* row = new_item_row())
          row->SetSeparatorWidth(value);
      },
      nullptr, false);
}

void TlxGridTableOptionsView::SetDataRowHeight(int32_t value) {
  // The check takes its argument by reference and corrects it in place, so the line below compares
  // and stores the corrected height.
  CheckDataRowHeight(value);
  SetOption(data_row_height_, value, vckSize);
}

void TlxGridTableOptionsView::SetGroupRowHeight(int32_t value) {
  CheckGroupRowHeight(value);
  SetOption(group_row_height_, value, vckSize);
}

void TlxGridTableOptionsView::SetGridLines(TlxGridLines value) {
  // Throws before anything is stored, so a refused value leaves the option and the view untouched.
  CheckEnumRange(value, glHorizontal);
  SetOption(grid_lines_, value, vckSize);
}

void TlxGridTableOptionsView::SetGroupFooters(TlxGridGroupFootersMode value) {
  CheckEnumRange(value, gfAlwaysVisible);
  SetOption(group_footers_, value, vckSize);
}

void TlxGridTableOptionsView::SetGroupRowStyle(TlxGridGroupRowStyle value) {
  CheckEnumRange(value, grsOffice11);
  SetOption(group_row_style_, value, vckSize);
}

void TlxGridTableOptionsView::SetGroupSummaryLayout(TlxGridGroupSummaryLayout value) {
  CheckEnumRange(value, gslAlignWithColumnsAndDistribute);
  SetOption(group_summary_layout_, value, vckSize);
}

// Brings a height into the form the option keeps: 0, or at least the view's minimum. With a
// minimum of 18, -5 becomes 0, 10 becomes 18 and 25 stays. Without a view there is no minimum to
// compare with, and a positive value stays as given.
void TlxGridTableOptionsView::CheckDataRowHeight(int32_t& value) const {
  if (value <= 0) {
    value = 0;
    return;
  }
  if (TlxGridTableView* view = lxTableViewOfOptions(*this))
    value = std::max(value, view->MinDataRowHeight());
}

// Follows the same rule as the data row check but measures against the minimum for group rows, so
// the two heights can be limited differently.
void TlxGridTableOptionsView::CheckGroupRowHeight(int32_t& value) const {
  if (value <= 0) {
    value = 0;
    return;
  }
  if (TlxGridTableView* view = lxTableViewOfOptions(*this))
    value = std::max(value, view->MinGroupRowHeight());
}

bool TlxGridTableOptionsView::GetExpandButtonsForEmptyDetails() const {
  TlxCustomGridView* view = GetGridView();
  // The view's level can veto the buttons through TabsForEmptyDetails. Where there is no view or
  // no level, nothing vetoes them and the option's own value stands.
  const bool level_shows_empty =
      view == nullptr || view->Level() == nullptr || view->Level()->Options().TabsForEmptyDetails();
  return expand_buttons_for_empty_details_ && level_shows_empty;
}

// The table view info of the layout answers whether it supports several
// summaries per footer cell and aligned group summaries; this view info
// does, so the options' values hold.
bool TlxGridTableOptionsView::GetFooterMultiSummaries() const { return footer_multi_summaries_; }

bool TlxGridTableOptionsView::GetGroupFooterMultiSummaries() const { return group_footer_multi_summaries_; }

TlxGridGroupSummaryLayout TlxGridTableOptionsView::GetGroupSummaryLayout() const { return group_summary_layout_; }

TColor TlxGridTableOptionsView::GetGridLineColor() const {
  // Resolved on every call rather than stored, so the result follows a change of painter.
  return grid_line_color_ != clDefault ? grid_line_color_ : LookAndFeelPainter()->GetDefaultGridLineColor();
}

TColor TlxGridTableOptionsView::GetRowSeparatorColor() const {
  return row_separator_color_ != clDefault ? row_separator_color_
                                           : LookAndFeelPainter()->GetDefaultRecordSeparatorColor();
}

// --- TlxGridSpecialRowOptions --------------------------------------------------------------------

void TlxGridSpecialRowOptions::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridSpecialRowOptions*>(source)) {
    if (other->info_text_assigned_)
      SetInfoText(other->info_text_);
    SetSeparatorColor(other->SeparatorColor());
    SetSeparatorWidth(other->SeparatorWidth());
    // Visibility is copied after the text and the separator, so the update it sets off in the view
    // already finds those values in place.
    SetVisible(other->Visible());
  }
  TlxCustomGridOptions::Assign(source);
}

std::string TlxGridSpecialRowOptions::InfoText() const {
  return info_text_assigned_ ? info_text_ : GetDefaultInfoText();
}

void TlxGridSpecialRowOptions::SetInfoText(const std::string& value) {
  // The comparison uses the text in effect, assigned or default. Setting the default text on a row
  // without a text of its own therefore changes nothing.
  if (value == InfoText())
    return;
  info_text_ = value;
  // Setting the default text on a row with its own text clears the mark, and from then on InfoText
  // follows GetDefaultInfoText again.
  info_text_assigned_ = value != GetDefaultInfoText();
  Changed(vckLayout);
}

bool TlxGridSpecialRowOptions::IsInfoTextStored() const {
  // The second test covers a default that has come to equal the assigned text since it was set,
  // for instance through a changed resource string.
  return info_text_assigned_ && info_text_ != GetDefaultInfoText();
}

TColor TlxGridSpecialRowOptions::GetSeparatorColor() const {
  return separator_color_ != clDefault ? separator_color_ : GetDefaultSeparatorColor();
}

void TlxGridSpecialRowOptions::SetSeparatorWidth(int32_t value) {
  // The lower limit is 2, so 0 and negative values also become 2. A separator cannot be removed
  // through its width.
  SetOption(separator_width_, std::max(value, 2), vckSize);
}

void TlxGridSpecialRowOptions::SetVisible(bool value) {
  if (visible_ == value)
    return;
  visible_ = value;
  VisibleChanged();
}

TColor TlxGridSpecialRowOptions::GetDefaultSeparatorColor() const {
  return LookAndFeelPainter()->GetDefaultHeaderColor();
}

// --- TlxGridFilterRowOptions ---------------------------------------------------------------------

void TlxGridFilterRowOptions::Assign(const TPersistent* source) {
  // Copied before the base Assign, which may show the row, so the row appears with the right way
  // of applying changes.
  if (const auto* other = dynamic_cast<const TlxGridFilterRowOptions*>(source))
    SetApplyChanges(other->ApplyChanges());
  TlxGridSpecialRowOptions::Assign(source);
}

std::string TlxGridFilterRowOptions::GetDefaultInfoText() const { return lxGridText(slxGridFilterRowInfoText); }

// Runs after visible_ has been changed, so view data that asks the options sees the new state. The
// change is reported even if there is no view data yet.
void TlxGridFilterRowOptions::VisibleChanged() {
  if (TlxGridTableView* view = lxTableViewOfOptions(*this))
    if (view->ViewData() != nullptr)
      view->ViewData()->RecreateFilterRow();
  Changed(vckSize);
}

// --- TlxGridNewItemRowOptions --------------------------------------------------------------------

std::string TlxGridNewItemRowOptions::GetDefaultInfoText() const { return lxGridText(slxGridNewItemRowInfoText); }

void TlxGridNewItemRowOptions::VisibleChanged() {
  if (TlxGridTableView* view = lxTableViewOfOptions(*this)) {
    if (view->ViewData() != nullptr)
      view->ViewData()->CheckNewItemRecord();
    // The data controller has to agree with the view data on whether the new-item row is used for
    // editing, so both are told on each change of visibility.
    if (view->DataController() != nullptr)
      view->DataController()->SetUseNewItemRowForEditing(Visible());
  }
  Changed(vckSize);
}

// --- TlxGridPreview ------------------------------------------------------------------------------

void TlxGridPreview::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxGridPreview*>(source)) {
    SetAutoHeight(other->AutoHeight());
    TlxGridTableView* view = lxTableViewOfOptions(*this);
    if (view != nullptr) {
      // The source's column usually belongs to another view, and SetColumn would refuse it, so the
      // matching column of this view is found by ID. If the source has no column or no match
      // exists, own stays null and the preview column is cleared.
      TlxGridColumn* own = nullptr;
      if (other->Column() != nullptr)
        own = dynamic_cast<TlxGridColumn*>(view->FindItemByID(other->Column()->ID()));
      SetColumn(own);
    }
    SetLeftIndent(other->LeftIndent());
    SetMaxLineCount(other->MaxLineCount());
    SetPlace(other->Place());
    SetRightIndent(other->RightIndent());
    SetVisible(other->Visible());
  }
  TlxCustomGridOptions::Assign(source);
}

void TlxGridPreview::SetColumn(TlxGridColumn* value) {
  // A column of another view counts as no column, so passing one clears the present preview column
  // rather than leaving it as it was.
  if (value != nullptr && value->GridView() != GetGridView())
    value = nullptr;
  if (column_ == value)
    return;
  TlxGridTableView* view = lxTableViewOfOptions(*this);
  if (view == nullptr) {
    column_ = value;
    return;
  }
  // A column reads invisible while it is the preview column: the view's
  // visible list follows both the column leaving and the one coming.
  TUpdateScope end_update(*view);
  TlxGridColumn* old_column = column_;
  // Stored before the loop below, because GetVisible depends on which column is the preview: the
  // old one has to be seen as free and the new one as taken.
  column_ = value;
  for (TlxGridColumn* column : {old_column, value}) {
    if (column == nullptr)
      continue;
    // Changing from A to B refreshes A, then B. A null on either side, as when a preview column is
    // first set or is cleared, is skipped.
    column->VisibleChanged();
    view->ItemVisibilityChanged(column, column->GetVisible());
  }
  Changed(vckSize);
}

void TlxGridPreview::ColumnRemoved(TlxGridColumn* column) {
  // Drops the pointer when its column goes, so the preview does not keep a dead one. SetColumn is
  // not used, since it would refresh the visibility of the column being removed.
  if (column != nullptr && column == column_) {
    column_ = nullptr;
    // A hidden preview takes no room, so losing its column then needs no new layout.
    Changed(Visible() ? vckSize : vckProperty);
  }
}

// --- TlxGridTableBackgroundBitmaps ---------------------------------------------------------------

void TlxGridTableBackgroundBitmaps::Assign(const TPersistent* source) {
  TlxCustomGridTableBackgroundBitmaps::Assign(source);
  if (dynamic_cast<const TlxGridTableBackgroundBitmaps*>(source) == nullptr)
    return;
  // GetValue makes an empty bitmap on first use, hence not const.
  auto* other = const_cast<TlxGridTableBackgroundBitmaps*>(static_cast<const TlxGridTableBackgroundBitmaps*>(source));
  // Relies on the indexes from kFooter to kPreview being consecutive. One placed outside that
  // range would not be copied.
  for (int32_t index = kFooter; index <= kPreview; ++index)
    SetValue(index, other->GetValue(index));
}

// Maps a bitmap index to the index of the matching view style. The two sets are numbered
// separately, so neither may be used in place of the other.
int32_t TlxGridTableBackgroundBitmaps::GetBitmapStyleIndex(int32_t index) const {
  switch (index) {
    case kFooter:
      return TlxGridTableViewStyles::kFooter;
    case kHeader:
      return TlxGridTableViewStyles::kHeader;
    case kGroup:
      return TlxGridTableViewStyles::kGroup;
    case kGroupByBox:
      return TlxGridTableViewStyles::kGroupByBox;
    case kIndicator:
      return TlxGridTableViewStyles::kIndicator;
    case kPreview:
      return TlxGridTableViewStyles::kPreview;
    default:
      return TlxCustomGridTableBackgroundBitmaps::GetBitmapStyleIndex(index);
  }
}

// --- TlxGridTableFiltering -----------------------------------------------------------------------

void TlxGridTableFiltering::DefineProperties(TFiler& filer) {
  TlxCustomGridTableFiltering::DefineProperties(filer);
  // Accepts the popup's width under a flat name on the filtering options and passes it to
  // ColumnPopup. It has no writer, so this name is read but not stored; the item count below works
  // the same way.
  filer.DefineProperty(
      "ColumnPopupDropDownWidth",
      [this](TReader& reader) { ColumnPopup().SetDropDownWidth(static_cast<int32_t>(reader.ReadInteger())); }, nullptr,
      false);
  filer.DefineProperty(
      "ColumnPopupMaxDropDownItemCount",
      [this](TReader& reader) { ColumnPopup().SetMaxDropDownItemCount(static_cast<int32_t>(reader.ReadInteger())); },
      nullptr, false);
}
