// The stored form of a table view's option groups: customizing, data,
// selection and view, by the names the table view gives them (Column...,
// Header... for the record view's Item... switches).

#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/property.h"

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
  p.Integer("ColumnsQuickCustomizationMaxDropDownCount", &O::ItemsQuickCustomizationMaxDropDownCount,
            &O::SetItemsQuickCustomizationMaxDropDownCount, 0);
  p.Enumeration("ColumnsQuickCustomizationReordering", &O::ItemsQuickCustomizationReordering,
                &O::SetItemsQuickCustomizationReordering, {"qcrDefault", "qcrEnabled", "qcrDisabled"},
                std::optional{qcrDefault});
  p.Boolean("DataRowSizing", &O::DataRowSizing, &O::SetDataRowSizing, false);
  p.Boolean("GroupBySorting", &O::GroupBySorting, &O::SetGroupBySorting, false);
  p.Boolean("GroupRowSizing", &O::GroupRowSizing, &O::SetGroupRowSizing, false);
}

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
  p.Boolean("CellMultiSelect", &O::CellMultiSelect, &O::SetCellMultiSelect, false);
  p.Boolean("CellSelect", &O::CellSelect, &O::SetCellSelect, true).Stored = [](const TPersistent& self) {
    return static_cast<const O&>(self).IsCellSelectStored();
  };
  p.Boolean("HideFocusRect", &O::HideFocusRect, &O::SetHideFocusRect, true);
  p.Boolean("HideSelection", &O::HideSelection, &O::SetHideSelection, false);
  p.Boolean("InvertSelect", &O::InvertSelect, &O::SetInvertSelect).Stored = [](const TPersistent& self) {
    return static_cast<const O&>(self).IsInvertSelectStored();
  };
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
  p.Integer("DataRowHeight", &O::DataRowHeight, &O::SetDataRowHeight, 0);
  p.Boolean("ExpandButtonsForEmptyDetails", &O::ExpandButtonsForEmptyDetails, &O::SetExpandButtonsForEmptyDetails,
            true);
  p.Boolean("FocusRect", &O::FocusRect, &O::SetFocusRect, true);
  p.Boolean("Footer", &O::Footer, &O::SetFooter, false);
  p.Boolean("FooterAutoHeight", &O::FooterAutoHeight, &O::SetFooterAutoHeight, false);
  p.Boolean("FooterMultiSummaries", &O::FooterMultiSummaries, &O::SetFooterMultiSummaries, false);
  p.Integer("GridLineColor", &O::GridLineColor, &O::SetGridLineColor, clDefault);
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
  p.String("NoDataToDisplayInfoText", &O::NoDataToDisplayInfoText, &O::SetNoDataToDisplayInfoText).Stored =
      [](const TPersistent& self) { return static_cast<const O&>(self).IsNoDataToDisplayInfoTextStored(); };
  p.Integer("RowSeparatorColor", &O::RowSeparatorColor, &O::SetRowSeparatorColor, clDefault);
  p.Integer("RowSeparatorWidth", &O::RowSeparatorWidth, &O::SetRowSeparatorWidth, 0);
  p.Enumeration("ShowColumnFilterButtons", &O::ShowColumnFilterButtons, &O::SetShowColumnFilterButtons,
                {"sfbAlways", "sfbWhenSelected"}, std::optional{sfbWhenSelected});
  p.Enumeration("ShowEditButtons", &O::ShowEditButtons, &O::SetShowEditButtons,
                {"gsebNever", "gsebForFocusedRecord", "gsebAlways"}, std::optional{gsebNever});
}
