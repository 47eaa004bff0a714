/*
 * Holds the built-in texts of the grid and hands them out by resource record. There are two routes
 * to them: lxRegisterGridStrings and lxUnregisterGridStrings list the main table under the grid's
 * product key and take it out again, counted by one shared start count, while lxGridText and
 * lxGridEditingText add their table on first use and then look the text up on each call. Reading a
 * text therefore needs no earlier registration. The editing texts live in a table and product of
 * their own.
 */
#include "grid/framework/grid_strings.h"

#include "ui/foundation/base/module_start_count.h"

namespace {

// Each entry pairs the address of a record with its built-in text. The order is visible outside,
// as lxGridStringTable returns this array itself. Texts with placeholders are format strings:
// slxGridChartValueHintFormat has three %s, so changing their number or order also affects the
// code that fills them in.
constexpr TlxStringResource kGridTexts[] = {
    {&slxGridDeletingConfirmationCaption, "Confirm"},
    {&slxGridDeletingFocusedConfirmationText, "Delete record?"},
    {&slxGridDeletingSelectedConfirmationText, "Delete all selected records?"},
    {&slxGridNoDataInfoText, "<No data to display>"},
    {&slxGridFilterRowInfoText, "Click here to define a filter"},
    {&slxGridNewItemRowInfoText, "Click here to add a new row"},
    {&slxGridFilterIsEmpty, "<Filter is Empty>"},
    {&slxGridCustomizationFormCaption, "Customization"},
    {&slxGridCustomizationFormColumnsPageCaption, "Columns"},
    {&slxGridGroupByBoxCaption, "Drag a column header here to group by that column"},
    {&slxGridFilterApplyButtonCaption, "Apply Filter"},
    {&slxGridFilterCustomizeButtonCaption, "Customize..."},
    {&slxGridColumnsQuickCustomizationHint, "Click here to show/hide/move columns"},
    {&slxGridYesterday, "Yesterday"},
    {&slxGridToday, "Today"},
    {&slxGridTomorrow, "Tomorrow"},
    {&slxGridLast30Days, "Last 30 days"},
    {&slxGridLast14Days, "Last 14 days"},
    {&slxGridLast7Days, "Last 7 days"},
    {&slxGridNext7Days, "Next 7 days"},
    {&slxGridNext14Days, "Next 14 days"},
    {&slxGridNext30Days, "Next 30 days"},
    {&slxGridLastTwoWeeks, "Last two weeks"},
    {&slxGridLastWeek, "Last week"},
    {&slxGridThisWeek, "This week"},
    {&slxGridNextWeek, "Next week"},
    {&slxGridNextTwoWeeks, "Next two weeks"},
    {&slxGridLastMonth, "Last month"},
    {&slxGridThisMonth, "This month"},
    {&slxGridNextMonth, "Next month"},
    {&slxGridLastYear, "Last year"},
    {&slxGridThisYear, "This year"},
    {&slxGridNextYear, "Next year"},
    {&slxGridPast, "Past"},
    {&slxGridFuture, "Future"},
    {&slxGridMonthFormat, "mmmm yyyy"},
    {&slxGridYearFormat, "yyyy"},
    {&slxGridRecursiveLevels, "You cannot create recursive levels"},
    {&slxGridCustomizationFormBandsPageCaption, "Bands"},
    {&slxGridBandsQuickCustomizationHint, "Click here to show/hide/move bands"},
    {&slxGridCustomizationFormRowsPageCaption, "Rows"},
    {&slxGridConverterIntermediaryMissing,
     "Missing an intermediary component!\nPlease add a %s component to the form."},
    {&slxGridConverterNotExistGrid, "The grid does not exist"},
    {&slxGridConverterNotExistComponent, "The component does not exist"},
    {&slxImportErrorCaption, "Import error"},
    {&slxNotExistGridView, "The grid view does not exist"},
    {&slxNotExistGridLevel, "The active grid level does not exist"},
    {&slxCantCreateExportOutputFile, "Cannot create the export output file"},
    {&lxSEditRepositoryExtLookupComboBoxItem, "ExtLookupComboBox|A lookup whose drop-down is a grid"},
    {&slxGridChartCategoriesDisplayText, "Data"},
    {&slxGridChartValueHintFormat, "%s for %s is %s"},
    {&slxGridChartPercentValueTickMarkLabelFormat, "0%"},
    {&slxGridChartToolBoxDataLevels, "Data Levels:"},
    {&slxGridChartToolBoxDataLevelSelectValue, "select value"},
    {&slxGridChartToolBoxCustomizeButtonCaption, "Customize Chart"},
    {&slxGridChartNoneDiagramDisplayText, "No diagram"},
    {&slxGridChartColumnDiagramDisplayText, "Column diagram"},
    {&slxGridChartBarDiagramDisplayText, "Bar diagram"},
    {&slxGridChartLineDiagramDisplayText, "Line diagram"},
    {&slxGridChartAreaDiagramDisplayText, "Area diagram"},
    {&slxGridChartPieDiagramDisplayText, "Pie diagram"},
    {&slxGridChartCustomizationFormSeriesPageCaption, "Series"},
    {&slxGridChartCustomizationFormSortBySeries, "Sort by:"},
    {&slxGridChartCustomizationFormNoSortedSeries, "<none series>"},
    {&slxGridChartCustomizationFormDataGroupsPageCaption, "Data Groups"},
    {&slxGridChartCustomizationFormOptionsPageCaption, "Options"},
    {&slxGridChartLegend, "Legend"},
    {&slxGridChartLegendKeyBorder, "Key Border"},
    {&slxGridChartPosition, "Position"},
    {&slxGridChartPositionDefault, "Default"},
    {&slxGridChartPositionNone, "None"},
    {&slxGridChartPositionLeft, "Left"},
    {&slxGridChartPositionTop, "Top"},
    {&slxGridChartPositionRight, "Right"},
    {&slxGridChartPositionBottom, "Bottom"},
    {&slxGridChartAlignment, "Alignment"},
    {&slxGridChartAlignmentDefault, "Default"},
    {&slxGridChartAlignmentStart, "Start"},
    {&slxGridChartAlignmentCenter, "Center"},
    {&slxGridChartAlignmentEnd, "End"},
    {&slxGridChartOrientation, "Orientation"},
    {&slxGridChartOrientationDefault, "Default"},
    {&slxGridChartOrientationHorizontal, "Horizontal"},
    {&slxGridChartOrientationVertical, "Vertical"},
    {&slxGridChartBorder, "Border"},
    {&slxGridChartTitle, "Title"},
    {&slxGridChartToolBox, "Toolbox"},
    {&slxGridChartDiagramSelector, "Diagram Selector"},
    {&slxGridChartOther, "Other"},
    {&slxGridChartValueHints, "Value Hints"},
};

// Kept apart from kGridTexts, so lxGridStringTable does not list these entries and
// lxGridBuiltInText returns an empty text for slxGridEditValueNotStored.
constexpr TlxStringResource kGridEditingTexts[] = {
    {&slxGridEditValueNotStored,
     "Der eingegebene Wert wurde nicht gespeichert, weil inzwischen ein anderer Datensatz ausgewählt wurde."},
};

// The one count that both the start and the end of the module work on. As a function-local static
// it is built on the first call, so it can be used even while other files' static objects are
// still being initialised.
TlxModuleStartCount& GridTextsModule() {
  static TlxModuleStartCount module;
  return module;
}

}  // namespace

// The span points at an array with static storage, so it stays valid for the whole run and nobody
// has to free it.
std::span<const TlxStringResource> lxGridStringTable() { return kGridTexts; }

// Records are matched by address, not by identifier. The inline constants of the header have one
// address across the program, so pass the constant itself; a copy of it would find nothing. The
// translated text is never consulted.
std::string lxGridBuiltInText(const TlxResourceString& record) {
  for (const TlxStringResource& resource : kGridTexts)
    if (resource.Record == &record)
      return resource.Text;
  return {};
}

// The registration is passed as a callback, so the start count decides whether it runs. Balance
// each call with one of lxUnregisterGridStrings.
void lxRegisterGridStrings() {
  GridTextsModule().Start([] { lxRegisterProductStrings(kLxDataGridProductKey, kGridTexts); });
}

// Only the listing under the grid's product key is removed; the editing product has another key
// and is not touched.
void lxUnregisterGridStrings() {
  GridTextsModule().End([] { lxGetResourceStringsRepository().UnregisterProduct(kLxDataGridProductKey); });
}

// The start count is not changed here, so reading a text needs no matching
// lxUnregisterGridStrings. The static's initialiser runs once, even with several threads calling,
// and the comma expression merely gives it a value to keep.
std::string lxGridText(const TlxResourceString& record) {
  // Only the string table holds the texts; the repository merely lists
  // their identifiers, so a text is there even before the module started.
  static const bool texts_added = (lxAddStringResources(kGridTexts), true);
  (void)texts_added;
  // Looked up anew on each call; only the adding of the table is remembered, never a text.
  return lxLookupResString(record);
}

// Unlike lxGridText, the first call here also registers the product, outside the module's start
// count. If that registration throws, the static stays uninitialised and the next call tries
// again.
std::string lxGridEditingText(const TlxResourceString& record) {
  static const bool registered = (lxRegisterProductStrings(kLxDataGridEditingProductKey, kGridEditingTexts), true);
  (void)registered;
  return lxLookupResString(record);
}
