// The published names of the grid's stored classes, written down from what
// the classes promise, compared both ways with their property lists: a
// member or event that goes missing, or one that appears unasked, fails
// here. Names a class inherits from the platform or foundation class it
// builds on are taken from that class's own list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "tests/support/published_names.h"
#include "ui/foundation/base/component.h"

namespace grid_published_names_win_test {

struct ClassNames {
  const TClass* cls;
  // The platform class whose published names it inherits as they are.
  const TClass* base;
  std::vector<std::string> own;
};

std::vector<std::string> Joined(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

// Every view: its site's settings and platform events, and the stored-object
// events.
const std::vector<std::string> kViewNames = {"DragMode",
                                             "PopupMenu",
                                             "Synchronization",
                                             "OnDblClick",
                                             "OnDragDrop",
                                             "OnDragOver",
                                             "OnEndDrag",
                                             "OnKeyDown",
                                             "OnKeyPress",
                                             "OnKeyUp",
                                             "OnMouseDown",
                                             "OnMouseEnter",
                                             "OnMouseLeave",
                                             "OnMouseMove",
                                             "OnMouseUp",
                                             "OnMouseWheel",
                                             "OnMouseWheelDown",
                                             "OnMouseWheelUp",
                                             "OnStartDrag",
                                             "OnGetStoredProperties",
                                             "OnGetStoredPropertyValue",
                                             "OnSetStoredPropertyValue"};

// The record-based view's own names.
const std::vector<std::string> kCustomTableViewNames = {"FilterBox",
                                                        "NavigatorButtons",
                                                        "OnCanFocusRecord",
                                                        "OnCanSelectRecord",
                                                        "OnCellClick",
                                                        "OnCellDblClick",
                                                        "OnCustomDrawCell",
                                                        "OnCustomDrawPartBackground",
                                                        "OnEditing",
                                                        "OnEditChanged",
                                                        "OnEditValueChanged",
                                                        "OnEditKeyDown",
                                                        "OnEditKeyUp",
                                                        "OnEditKeyPress",
                                                        "OnFilterControlDialogShow",
                                                        "OnFilterCustomization",
                                                        "OnFilterDialogShow",
                                                        "OnFocusedItemChanged",
                                                        "OnFocusedRecordChanged",
                                                        "OnGetCellHeight",
                                                        "OnGetDragDropText",
                                                        "OnInitEdit",
                                                        "OnInitEditValue",
                                                        "OnInitFilteringDateRanges",
                                                        "OnInitGroupingDateRanges",
                                                        "OnSelectionChanged",
                                                        "OnTopRecordIndexChanged",
                                                        "OnInitStoredObject"};

// The table view's own names.
const std::vector<std::string> kTableViewNames = {"BackgroundBitmaps",
                                                  "DataController",
                                                  "DateTimeHandling",
                                                  "Filtering",
                                                  "FilterRow",
                                                  "NewItemRow",
                                                  "OptionsBehavior",
                                                  "OptionsCustomize",
                                                  "OptionsData",
                                                  "OptionsSelection",
                                                  "OptionsView",
                                                  "Preview",
                                                  "Styles",
                                                  "OnColumnHeaderClick",
                                                  "OnColumnPosChanged",
                                                  "OnColumnSizeChanged",
                                                  "OnCustomDrawColumnHeader",
                                                  "OnCustomDrawFooterCell",
                                                  "OnCustomDrawGroupCell",
                                                  "OnCustomDrawGroupSummaryCell",
                                                  "OnCustomDrawIndicatorCell",
                                                  "OnLeftPosChanged",
                                                  "OnCustomization"};

// A table item's settings and events as the column publishes them.
const std::vector<std::string> kColumnNames = {
    "AlternateCaption", "BestFitMaxWidth", "Caption", "DateTimeGrouping", "FooterAlignmentHorz", "GroupIndex",
    "GroupSummaryAlignment", "HeaderAlignmentHorz", "HeaderAlignmentVert", "HeaderGlyph", "HeaderGlyphAlignmentHorz",
    "HeaderGlyphAlignmentVert", "MinWidth", "Options", "Properties", "PropertiesClassName", "RepositoryItem",
    "SortIndex", "SortOrder", "Styles", "Summary", "Tag", "Visible", "VisibleForCustomization", "Width", "DataBinding",
    // The cell multi-select mark.
    "Selected",
    // The item's events.
    "OnCustomDrawCell", "OnGetCellHint", "OnGetDataText", "OnGetDisplayText", "OnGetFilterDisplayText",
    "OnGetFilterValues", "OnGetProperties", "OnGetPropertiesForEdit", "OnGetStoredProperties",
    "OnGetStoredPropertyValue", "OnSetStoredPropertyValue", "OnInitFilteringDateRanges", "OnInitGroupingDateRanges",
    "OnUserFiltering",
    // The column's own.
    "OnCompareRowValuesForCellMerging", "OnCompareValuesForCellMerging", "OnCustomDrawFooterCell",
    "OnCustomDrawGroupSummaryCell", "OnCustomDrawHeader", "OnHeaderClick"};

// What both grid data controllers publish.
const std::vector<std::string> kDataControllerNames = {"Filter",
                                                       "Options",
                                                       "Summary",
                                                       "OnCompare",
                                                       "OnDataChanged",
                                                       "OnDetailCollapsing",
                                                       "OnDetailCollapsed",
                                                       "OnDetailExpanding",
                                                       "OnDetailExpanded",
                                                       "OnFilterRecord",
                                                       "OnGroupingChanged",
                                                       "OnSortingChanged"};

const std::vector<std::string> kColumnStyleEvents = {
    "OnGetFooterStyle", "OnGetFooterStyleEx", "OnGetFooterSummaryStyle", "OnGetGroupSummaryStyle", "OnGetHeaderStyle"};

const std::vector<std::string> kNavigatorButtonNames = {
    "First",  "PriorPage", "Prior", "Next",   "NextPage", "Last",         "Insert",       "Append",
    "Delete", "Edit",      "Post",  "Cancel", "Refresh",  "SaveBookmark", "GotoBookmark", "Filter"};

const std::vector<ClassNames>& Table() {
  static const std::vector<ClassNames> table = {
      {&TlxGrid::kClass,
       &TWinControl::kClass,
       {"BorderStyle", "DragOpening", "DragOpeningWaitTime", "LevelTabs", "LookAndFeel", "RootLevelOptions",
        "RootLevelStyles", "TabStop", "OnActiveTabChanged", "OnFocusedViewChanged", "OnLayoutChanged"}},
      {&TlxGridLevelTabs::kClass,
       &TPersistent::kClass,
       {"CaptionAlignment", "ImageBorder", "Images", "Slants", "Style"}},
      {&TlxGridLevel::kClass,
       &TlxComponent::kClass,
       {"Caption", "GridView", "ImageIndex", "MaxDetailHeight", "Options", "Styles", "Visible", "OnGetGridView"}},
      {&TlxGridLevelOptions::kClass,
       &TPersistent::kClass,
       {"DetailFrameColor", "DetailFrameWidth", "DetailTabsPosition", "TabsForEmptyDetails"}},
      {&TlxGridRootLevelOptions::kClass,
       &TPersistent::kClass,
       {"DetailFrameColor", "DetailFrameWidth", "DetailTabsPosition", "TabsForEmptyDetails"}},
      {&TlxGridLevelStyles::kClass,
       &TPersistent::kClass,
       {"Tab", "TabsBackground", "OnGetOwnTabStyle", "OnGetTabStyle"}},
      {&TlxGridTableView::kClass, &TlxComponent::kClass,
       Joined(Joined(kViewNames, kCustomTableViewNames), kTableViewNames)},
      {&TlxGridDBTableView::kClass, &TlxComponent::kClass,
       Joined(Joined(kViewNames, kCustomTableViewNames), kTableViewNames)},
      {&TlxGridColumn::kClass, &TlxComponent::kClass, kColumnNames},
      {&TlxGridDBColumn::kClass, &TlxComponent::kClass, kColumnNames},
      {&TlxGridColumnSummary::kClass,
       &TPersistent::kClass,
       {"FooterFormat", "FooterKind", "GroupFooterFormat", "GroupFooterKind", "GroupFormat", "GroupKind",
        "SortByGroupFooterSummary", "SortByGroupSummary"}},
      {&TlxGridColumnStyles::kClass, &TPersistent::kClass,
       Joined({"Content", "Footer", "GroupSummary", "Header", "OnGetContentStyle"}, kColumnStyleEvents)},
      {&TlxGridTableViewStyles::kClass, &TPersistent::kClass,
       Joined({"Background",
               "Content",
               "ContentEven",
               "ContentOdd",
               "FilterBox",
               "Inactive",
               "IncSearch",
               "Selection",
               "FilterRowInfoText",
               "Footer",
               "Group",
               "GroupByBox",
               "GroupFooterSortedSummary",
               "GroupSortedSummary",
               "GroupSummary",
               "Header",
               "NewItemRowInfoText",
               "Indicator",
               "Preview",
               "StyleSheet",
               "OnGetContentStyle",
               "OnGetGroupStyle",
               "OnGetPreviewStyle"},
              kColumnStyleEvents)},
      {&TlxGridDataController::kClass, &TPersistent::kClass,
       Joined(kDataControllerNames,
              {"OnAfterCancel", "OnAfterDelete", "OnAfterInsert", "OnAfterPost", "OnBeforeCancel", "OnBeforeDelete",
               "OnBeforeInsert", "OnBeforePost", "OnNewRecord", "OnRecordChanged"})},
      {&TlxGridDBDataController::kClass, &TPersistent::kClass,
       Joined(kDataControllerNames, {"DataModeController", "DataSource", "DetailKeyFieldNames", "KeyFieldNames",
                                     "MasterKeyFieldNames", "OnDetailHasChildren"})},
      {&TlxNavigatorControlButtons::kClass, &TPersistent::kClass,
       Joined(kNavigatorButtonNames, {"ConfirmDelete", "Images", "OnButtonClick"})},
      {&TlxNavigatorButton::kClass, &TPersistent::kClass, {"Enabled", "Hint", "ImageIndex", "Visible"}},
      {&TlxGridTableSummaryItem::kClass,
       &TPersistent::kClass,
       {"Format", "Kind", "Position", "OnGetText", "Column", "DisplayText", "Sorted", "VisibleForCustomization"}},
      {&TlxGridTableSummaryGroupItemLink::kClass, &TPersistent::kClass, {"Column"}},
  };
  return table;
}

TEST(GridPublishedNamesTest, EachClassPublishesWhatItsTableNames) {
  for (const ClassNames& entry : Table())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

}  // namespace grid_published_names_win_test
