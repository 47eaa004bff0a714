// The stored form of a table view's option groups: behaviour, customizing,
// data, selection and view, by the names the table view gives them
// (Column..., Header... for the record view's Item... switches), the filter
// row, new-item row and preview, and the background bitmaps.

#include <initializer_list>

#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/bitmap.h"

// Each registration ties a name in the stored form to a getter and a setter, so a value that is
// read passes through the same setter as one set by code, with that setter's checks and side
// effects. The last argument is the default and has to match what a new object starts with, or a
// stored form that leaves defaults out comes back different. Like the other Publish methods here,
// this one does not call its base class's version.
void TlxGridTableOptionsCustomize::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridTableOptionsCustomize;
  auto p = properties.For<O>();
  p.Boolean("ColumnFiltering", &O::ColumnFiltering, &O::SetColumnFiltering, true);
  p.Boolean("ColumnGrouping", &O::ColumnGrouping, &O::SetColumnGrouping, true);
  p.Boolean("ColumnHiding", &O::ColumnHiding, &O::SetColumnHiding, false);
  p.Boolean("ColumnHidingOnGrouping", &O::ColumnHidingOnGrouping, &O::SetColumnHidingOnGrouping, true);
  p.Boolean("ColumnHorzSizing", &O::ColumnHorzSizing, &O::SetColumnHorzSizing, true);
  p.Boolean("ColumnMoving", &O::ColumnMoving, &O::SetColumnMoving, true);
  p.Boolean("ColumnSorting", &O::ColumnSorting, &O::SetColumnSorting, true);
  p.Boolean("ColumnsQuickCustomization", &O::ColumnsQuickCustomization, &O::SetColumnsQuickCustomization, false);
  // The stored name says Columns while the accessors say Items. Stored forms depend on the string
  // alone: an accessor can be renamed freely, but a changed string no longer matches what was
  // stored under it.
  p.Integer("ColumnsQuickCustomizationMaxDropDownCount", &O::ItemsQuickCustomizationMaxDropDownCount,
            &O::SetItemsQuickCustomizationMaxDropDownCount, 0);
  // The names come without their values, so a name can be tied to an enumerator only by its place
  // in the list. The list has to keep the enum's order, and a new enumerator goes into both at the
  // same position.
  p.Enumeration("ColumnsQuickCustomizationReordering", &O::ItemsQuickCustomizationReordering,
                &O::SetItemsQuickCustomizationReordering, {"qcrDefault", "qcrEnabled", "qcrDisabled"},
                std::optional{qcrDefault});
  p.Boolean("DataRowSizing", &O::DataRowSizing, &O::SetDataRowSizing, false);
  // Reading a value that differs from the current one runs the full SetGroupBySorting, which
  // ungroups and shows the view's grouped columns and clears its sorting, so this switch alters
  // more than a flag.
  p.Boolean("GroupBySorting", &O::GroupBySorting, &O::SetGroupBySorting, false);
  p.Boolean("GroupRowSizing", &O::GroupRowSizing, &O::SetGroupRowSizing, false);
}

// All six are plain switches with a fixed default and no storing test. Appending is the one that
// starts off. Changing a default here also changes the meaning of stored forms that left the value
// out.
void TlxGridTableOptionsData::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridTableOptionsData;
  auto p = properties.For<O>();
  p.Boolean("Appending", &O::Appending, &O::SetAppending, false);
  p.Boolean("CancelOnExit", &O::CancelOnExit, &O::SetCancelOnExit, true);
  p.Boolean("Deleting", &O::Deleting, &O::SetDeleting, true);
  p.Boolean("DeletingConfirmation", &O::DeletingConfirmation, &O::SetDeletingConfirmation, true);
  p.Boolean("Editing", &O::Editing, &O::SetEditing, true);
  p.Boolean("Inserting", &O::Inserting, &O::SetInserting, true);
}

// CellSelect, InvertSelect and MultiSelect depend on each other: each is
// stored by the selection's own tests, and CellMultiSelect before them.
void TlxGridTableOptionsSelection::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridTableOptionsSelection;
  auto p = properties.For<O>();
  // A change of this flag rewrites the other three: true gives CellSelect true, InvertSelect false
  // and MultiSelect true. Were it read after them, it would overwrite what had just been read;
  // read first, it lays the base that they then adjust.
  p.Boolean("CellMultiSelect", &O::CellMultiSelect, &O::SetCellMultiSelect, false);
  p.Boolean("CellSelect", &O::CellSelect, &O::SetCellSelect, true).Stored = [](const TPersistent& self) {
    // The test is handed a general TPersistent. The static cast relies on the list being built for
    // objects of this class, as For<O>() above sets up.
    return static_cast<const O&>(self).IsCellSelectStored();
  };
  p.Boolean("HideFocusRect", &O::HideFocusRect, &O::SetHideFocusRect, true);
  // The older name of the same value: read, never written twice.
  p.Boolean("HideFocusRectOnExit", &O::HideFocusRect, &O::SetHideFocusRect, true).Stored = [](const TPersistent&) {
    return false;
  };
  p.Boolean("HideSelection", &O::HideSelection, &O::SetHideSelection, false);
  // No fixed default is passed, since the expected value depends on CellMultiSelect. With that
  // flag on, IsInvertSelectStored answers false: reading the flag back already forces InvertSelect
  // to false.
  p.Boolean("InvertSelect", &O::InvertSelect, &O::SetInvertSelect).Stored = [](const TPersistent& self) {
    return static_cast<const O&>(self).IsInvertSelectStored();
  };
  // The test answers false under CellMultiSelect here too, because the forced true returns with
  // that flag. With the flag off, the base class's test decides.
  p.Boolean("MultiSelect", &O::MultiSelect, &O::SetMultiSelect).Stored = [](const TPersistent& self) {
    return static_cast<const O&>(self).IsMultiSelectStored();
  };
  p.Boolean("UnselectFocusedRecordOnExit", &O::UnselectFocusedRecordOnExit, &O::SetUnselectFocusedRecordOnExit, true);
}

void TlxGridTableOptionsView::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridTableOptionsView;
  auto p = properties.For<O>();
  p.Boolean("CellAutoHeight", &O::CellAutoHeight, &O::SetCellAutoHeight, false);
  p.Boolean("CellEndEllipsis", &O::CellEndEllipsis, &O::SetCellEndEllipsis, false);
  p.Integer("CellTextMaxLineCount", &O::CellTextMaxLineCount, &O::SetCellTextMaxLineCount, 0);
  p.Boolean("ColumnAutoWidth", &O::ColumnAutoWidth, &O::SetColumnAutoWidth, false);
  // A default of 0 lies outside the real heights: CheckDataRowHeight turns anything at or below 0
  // into 0 and lifts a positive value to at least the view's minimum.
  p.Integer("DataRowHeight", &O::DataRowHeight, &O::SetDataRowHeight, 0);
  p.Boolean("ExpandButtonsForEmptyDetails", &O::ExpandButtonsForEmptyDetails, &O::SetExpandButtonsForEmptyDetails,
            true);
  p.Boolean("FocusRect", &O::FocusRect, &O::SetFocusRect, true);
  p.Boolean("Footer", &O::Footer, &O::SetFooter, false);
  p.Boolean("FooterAutoHeight", &O::FooterAutoHeight, &O::SetFooterAutoHeight, false);
  p.Boolean("FooterMultiSummaries", &O::FooterMultiSummaries, &O::SetFooterMultiSummaries, false);
  // The marker clDefault stands for a colour that has not been chosen, and GetGridLineColor
  // replaces it with the painter's colour on request. A real colour as the default here would no
  // longer follow the painter.
  p.Integer("GridLineColor", &O::GridLineColor, &O::SetGridLineColor, clDefault);
  // SetGridLines refuses a value beyond glHorizontal, the last name here, so a name appended to
  // this list also needs the upper bound in that setter moved. GroupFooters, GroupRowStyle and
  // GroupSummaryLayout are bound to their setters in the same way.
  p.Enumeration("GridLines", &O::GridLines, &O::SetGridLines, {"glBoth", "glNone", "glVertical", "glHorizontal"},
                std::optional{glBoth});
  p.Boolean("GroupByBox", &O::GroupByBox, &O::SetGroupByBox, true);
  p.Boolean("GroupFooterMultiSummaries", &O::GroupFooterMultiSummaries, &O::SetGroupFooterMultiSummaries, false);
  p.Enumeration("GroupFooters", &O::GroupFooters, &O::SetGroupFooters,
                {"gfInvisible", "gfVisibleWhenExpanded", "gfAlwaysVisible"}, std::optional{gfInvisible});
  p.Integer("GroupRowHeight", &O::GroupRowHeight, &O::SetGroupRowHeight, 0);
  p.Enumeration("GroupRowStyle", &O::GroupRowStyle, &O::SetGroupRowStyle, {"grsStandard", "grsOffice11"},
                std::optional{grsStandard});
  p.Enumeration("GroupSummaryLayout", &O::GroupSummaryLayout, &O::SetGroupSummaryLayout,
                {"gslStandard", "gslAlignWithColumns", "gslAlignWithColumnsAndDistribute"}, std::optional{gslStandard});
  p.Boolean("Header", &O::Header, &O::SetHeader, true);
  p.Boolean("HeaderAutoHeight", &O::HeaderAutoHeight, &O::SetHeaderAutoHeight, false);
  p.Boolean("HeaderEndEllipsis", &O::HeaderEndEllipsis, &O::SetHeaderEndEllipsis, false);
  p.Integer("HeaderHeight", &O::HeaderHeight, &O::SetHeaderHeight, 0);
  p.Boolean("Indicator", &O::Indicator, &O::SetIndicator, false);
  p.Integer("IndicatorWidth", &O::IndicatorWidth, &O::SetIndicatorWidth, 12);
  p.Boolean("Navigator", &O::Navigator, &O::SetNavigator, false);
  p.Integer("NavigatorOffset", &O::NavigatorOffset, &O::SetNavigatorOffset, 50);
  // There is no constant text to compare with here, so the options themselves answer whether the
  // text has to be stored.
  p.String("NoDataToDisplayInfoText", &O::NoDataToDisplayInfoText, &O::SetNoDataToDisplayInfoText).Stored =
      [](const TPersistent& self) { return static_cast<const O&>(self).IsNoDataToDisplayInfoTextStored(); };
  p.Integer("RowSeparatorColor", &O::RowSeparatorColor, &O::SetRowSeparatorColor, clDefault);
  p.Integer("RowSeparatorWidth", &O::RowSeparatorWidth, &O::SetRowSeparatorWidth, 0);
  // The default is the second name of the list, so it cannot be taken for granted as the enum's
  // first value and has to be given explicitly.
  p.Enumeration("ShowColumnFilterButtons", &O::ShowColumnFilterButtons, &O::SetShowColumnFilterButtons,
                {"sfbAlways", "sfbWhenSelected"}, std::optional{sfbWhenSelected});
  p.Enumeration("ShowEditButtons", &O::ShowEditButtons, &O::SetShowEditButtons,
                {"gsebNever", "gsebForFocusedRecord", "gsebAlways"}, std::optional{gsebNever});
  // Held by the view's site.
  p.Enumeration("ScrollBars", &TlxCustomGridOptionsView::ScrollBars, &TlxCustomGridOptionsView::SetScrollBars,
                {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, std::optional{ssBoth});
}

// --- behaviour ---

void TlxCustomGridOptionsBehavior::Publish(TPropertyListBuilder& properties) {
  using O = TlxCustomGridOptionsBehavior;
  properties.For<O>().Boolean("PostponedSynchronization", &O::PostponedSynchronization, &O::SetPostponedSynchronization,
                              true);
}

// These names belong to the class that TlxGridTableOptionsBehavior builds on. The header, preview
// and master-row switches are registered separately below, so a name added here must not repeat
// one of those.
void TlxCustomGridTableOptionsBehavior::Publish(TPropertyListBuilder& properties) {
  using O = TlxCustomGridTableOptionsBehavior;
  auto p = properties.For<O>();
  p.Boolean("AlwaysShowEditor", &O::AlwaysShowEditor, &O::SetAlwaysShowEditor, false);
  p.Integer("BestFitMaxRecordCount", &O::BestFitMaxRecordCount, &O::SetBestFitMaxRecordCount, 0);
  p.Boolean("CellHints", &O::CellHints, &O::SetCellHints, false);
  p.Boolean("CopyCaptionsToClipboard", &O::CopyCaptionsToClipboard, &O::SetCopyCaptionsToClipboard, true);
  p.Boolean("DragDropText", &O::DragDropText, &O::SetDragDropText, false);
  p.Enumeration("DragFocusing", &O::DragFocusing, &O::SetDragFocusing, {"dfNone", "dfDragOver", "dfDragDrop"},
                std::optional{dfNone});
  p.Boolean("DragHighlighting", &O::DragHighlighting, &O::SetDragHighlighting, true);
  p.Boolean("DragOpening", &O::DragOpening, &O::SetDragOpening, true);
  p.Boolean("DragScrolling", &O::DragScrolling, &O::SetDragScrolling, true);
  p.Boolean("FocusCellOnCycle", &O::FocusCellOnCycle, &O::SetFocusCellOnCycle, false);
  p.Boolean("FocusCellOnTab", &O::FocusCellOnTab, &O::SetFocusCellOnTab, false);
  p.Boolean("FocusFirstCellOnNewRecord", &O::FocusFirstCellOnNewRecord, &O::SetFocusFirstCellOnNewRecord, false);
  p.Boolean("GoToNextCellOnEnter", &O::GoToNextCellOnEnter, &O::SetGoToNextCellOnEnter, false);
  p.Boolean("ImmediateEditor", &O::ImmediateEditor, &O::SetImmediateEditor, true);
  p.Boolean("IncSearch", &O::IncSearch, &O::SetIncSearch, false);
  // This is a link to another object rather than a value, so it has no default to compare with,
  // and the type argument narrows it to table items.
  p.Reference<TlxCustomGridTableItem>("IncSearchItem", &O::IncSearchItem, &O::SetIncSearchItem);
  p.Boolean("NavigatorHints", &O::NavigatorHints, &O::SetNavigatorHints, false);
  p.Boolean("PullFocusing", &O::PullFocusing, &O::SetPullFocusing, false);
}

void TlxGridTableOptionsBehavior::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridTableOptionsBehavior;
  auto p = properties.For<O>();
  p.Boolean("ColumnHeaderHints", &O::ColumnHeaderHints, &O::SetColumnHeaderHints, true);
  p.Boolean("CopyPreviewToClipboard", &O::CopyPreviewToClipboard, &O::SetCopyPreviewToClipboard, true);
  p.Boolean("ExpandMasterRowOnDblClick", &O::ExpandMasterRowOnDblClick, &O::SetExpandMasterRowOnDblClick, true);
}

// --- special rows and the preview ---

void TlxGridSpecialRowOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridSpecialRowOptions;
  auto p = properties.For<O>();
  // The default text differs by kind of row, because the filter row and the new-item row each
  // supply their own GetDefaultInfoText. No constant would fit both, so IsInfoTextStored compares
  // with the text of the row at hand.
  p.String("InfoText", &O::InfoText, &O::SetInfoText).Stored = [](const TPersistent& self) {
    return static_cast<const O&>(self).IsInfoTextStored();
  };
  p.Integer("SeparatorColor", &O::SeparatorColor, &O::SetSeparatorColor, clDefault);
  // SetSeparatorWidth lifts anything below 2 to 2, so a stored 1 is read as 2. A default below
  // that limit could not be reached through the setter.
  p.Integer("SeparatorWidth", &O::SeparatorWidth, &O::SetSeparatorWidth, 6);
  // SetVisible leads to VisibleChanged, which makes the view update the row. Listed last, it finds
  // the text and the separator already set when the values are read in this order.
  p.Boolean("Visible", &O::Visible, &O::SetVisible, false);
}

void TlxGridFilterRowOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridFilterRowOptions;
  // The filter row lists just its own setting. InfoText, the separator values and Visible are
  // registered by TlxGridSpecialRowOptions, whose Assign this class also builds on.
  properties.For<O>().Enumeration("ApplyChanges", &O::ApplyChanges, &O::SetApplyChanges,
                                  {"fracOnCellExit", "fracImmediately"}, std::optional{fracOnCellExit});
}

// The column is read by name once every column exists; SetColumn takes
// only a column of the preview's own view.
void TlxGridPreview::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridPreview;
  auto p = properties.For<O>();
  p.Boolean("AutoHeight", &O::AutoHeight, &O::SetAutoHeight, true);
  // Setting the column reaches beyond the preview: SetColumn also refreshes the visibility of the
  // column that leaves and of the one that comes.
  p.Reference<TlxGridColumn>("Column", &O::Column, &O::SetColumn);
  p.Integer("LeftIndent", &O::LeftIndent, &O::SetLeftIndent, 20);
  p.Integer("MaxLineCount", &O::MaxLineCount, &O::SetMaxLineCount, 3);
  p.Enumeration("Place", &O::Place, &O::SetPlace, {"prBottom", "prTop"}, std::optional{prBottom});
  p.Integer("RightIndent", &O::RightIndent, &O::SetRightIndent, 5);
  p.Boolean("Visible", &O::Visible, &O::SetVisible, false);
}

// --- background bitmaps ---

namespace {

// Pairs a stored name with the index that GetValue expects. The names passed below are string
// literals, so they outlive the temporary list that holds the pairs.
struct TNamedBitmapIndex {
  const char* name;
  int32_t index;
};

// A bitmap is made when first asked for, so a stored one always has an
// object to be read into.
template <class Bitmaps>
void PublishBitmapIndexes(TPropertyListBuilder& properties, std::initializer_list<TNamedBitmapIndex> indexes) {
  // Bitmaps has to be the class whose Publish is running and has to offer GetValue(index), since
  // the getters below receive their object as that type.
  auto p = properties.For<Bitmaps>();
  for (const TNamedBitmapIndex& bitmap : indexes) {
    // The index is copied out because the getter can be called long after this loop, when the
    // caller's temporary list is gone. Capturing the loop's reference instead would leave it
    // dangling.
    const int32_t index = bitmap.index;
    // GetValue can create the bitmap, so the const of the getter's argument has to be cast away.
    // No setter is passed: a stored picture is read into the object that the getter returns.
    p.Persistent(bitmap.name, TBitmap::kClass,
                 [index](const Bitmaps& bitmaps) -> TObject* { return const_cast<Bitmaps&>(bitmaps).GetValue(index); });
  }
}

}  // namespace

void TlxCustomGridBackgroundBitmaps::Publish(TPropertyListBuilder& properties) {
  PublishBitmapIndexes<TlxCustomGridBackgroundBitmaps>(properties, {{"Background", kBackground}});
}

void TlxCustomGridTableBackgroundBitmaps::Publish(TPropertyListBuilder& properties) {
  // The constant picks the slot, not the position in the list, so entries can change places
  // without a picture ending up in another slot.
  PublishBitmapIndexes<TlxCustomGridTableBackgroundBitmaps>(properties,
                                                            {{"Content", kContent}, {"FilterBox", kFilterBox}});
}

void TlxGridTableBackgroundBitmaps::Publish(TPropertyListBuilder& properties) {
  // A further bitmap at this level needs an entry here, an index inside the kFooter to kPreview
  // range that Assign copies, and a case in GetBitmapStyleIndex.
  PublishBitmapIndexes<TlxGridTableBackgroundBitmaps>(properties, {{"Footer", kFooter},
                                                                   {"Header", kHeader},
                                                                   {"Group", kGroup},
                                                                   {"GroupByBox", kGroupByBox},
                                                                   {"Indicator", kIndicator},
                                                                   {"Preview", kPreview}});
}
