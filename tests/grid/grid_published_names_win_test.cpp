// The published names of the grid's stored classes, written down from what
// the classes promise, compared both ways with their property lists: a
// member or event that goes missing, or one that appears unasked, fails
// here. Names a class inherits from the platform or foundation class it
// builds on are taken from that class's own list.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_names.h"
#include "ui/foundation/base/component.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_published_names_win_test {

// One row of the table. The names expected of `cls` are those of `base` plus `own`. Rows are
// filled in by position, and `cls` and `base` have the same type, so swapping the two still
// compiles. Both point at static class descriptors, so a row owns nothing but its strings.
struct ClassNames {
  // The second test looks classes up by this address, not by name or ancestry. A derived class
  // therefore needs a row of its own: the row for TlxGridTableView does not stand in for
  // TlxGridDBTableView, although their names are the same.
  const TClass* cls;
  // The platform class whose published names it inherits as they are.
  const TClass* base;
  // Holds what lies between `base` and `cls`, not just what `cls` itself adds.
  // TlxGridRootLevelOptions, for example, is measured from TPersistent, so it repeats the four
  // names in the row of TlxGridLevelOptions.
  std::vector<std::string> own;
};

// Takes `names` by value, so the shared constants passed in stay as they are and can serve several
// rows. Duplicates are kept, so a name belongs in one of the two lists, not both. Calls nest: the
// table view rows join 22 view names, 28 record-based ones and 23 of their own, which makes 73.
std::vector<std::string> Joined(std::vector<std::string> names, const std::vector<std::string>& more) {
  // A vector may not insert a range of its own elements. Because `names` is a separate copy, this
  // holds even if a caller passes the same list twice.
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

// The bevels of a windowed control's frame.
const std::vector<std::string> kWindowBevelNames = {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter",
                                                    "BevelWidth"};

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

// Shared by the rows of the column's styles and the view's styles, so a name added here is
// expected of both classes. OnGetContentStyle is also common to them, but each row spells it out
// itself; adding it here as well would list it twice.
const std::vector<std::string> kColumnStyleEvents = {
    "OnGetFooterStyle", "OnGetFooterStyleEx", "OnGetFooterSummaryStyle", "OnGetGroupSummaryStyle", "OnGetHeaderStyle"};

// Sixteen names, to which the row of TlxNavigatorControlButtons adds three, making 19. What a
// single button publishes is a different matter and stands in the row of TlxNavigatorButton.
const std::vector<std::string> kNavigatorButtonNames = {
    "First",  "PriorPage", "Prior", "Next",   "NextPage", "Last",         "Insert",       "Append",
    "Delete", "Edit",      "Post",  "Cancel", "Refresh",  "SaveBookmark", "GotoBookmark", "Filter"};

// A table item's switches as the column's options publish them.
const std::vector<std::string> kItemOptionNames = {"Editing",
                                                   "Filtering",
                                                   "FilteringFilteredItemsList",
                                                   "FilteringMRUItemsList",
                                                   "FilteringPopup",
                                                   "FilteringPopupMultiSelect",
                                                   "Focusing",
                                                   "Grouping",
                                                   "IgnoreTimeForFiltering",
                                                   "IncSearch",
                                                   "Moving",
                                                   "ShowCaption",
                                                   "ShowEditButtons",
                                                   "SortByDisplayText",
                                                   "Sorting"};

// The settings both special rows share.
const std::vector<std::string> kSpecialRowNames = {"InfoText", "SeparatorColor", "SeparatorWidth", "Visible"};

// What a table summary item publishes besides the data summary's own.
const std::vector<std::string> kTableSummaryItemNames = {"Column", "DisplayText", "Sorted", "VisibleForCustomization"};

// The expectations both tests share: the first checks each row's names, the second uses the `cls`
// column as the set of known classes. A new grid class that a form can hold needs a row here, and
// a newly published member goes into its class's row or into the shared list that row joins.
const std::vector<ClassNames>& Table() {
  // Built on the first call and kept until the program ends, so the joins run once and the
  // returned reference stays valid. The first call comes from a running test, by which time the
  // name lists above, which are initialised at startup, are filled.
  static const std::vector<ClassNames> table = {
      {&TlxGrid::kClass, &TWinControl::kClass,
       Joined(kWindowBevelNames,
              {"BorderStyle", "Constraints", "DragCursor", "DragOpening", "DragOpeningWaitTime", "LevelTabs",
               "LookAndFeel", "RootLevelOptions", "RootLevelStyles", "TabStop", "OnActiveTabChanged", "OnEndDock",
               "OnFocusedViewChanged", "OnLayoutChanged", "OnStartDock"})},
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
      {&TlxGridDBTableSummaryItem::kClass, &TPersistent::kClass,
       Joined({"Format", "Kind", "Position", "OnGetText", "FieldName"}, kTableSummaryItemNames)},
      // The view's option objects.
      {&TlxGridTableOptionsBehavior::kClass,
       &TPersistent::kClass,
       {"PostponedSynchronization",
        "AlwaysShowEditor",
        "BestFitMaxRecordCount",
        "CellHints",
        "CopyCaptionsToClipboard",
        "DragDropText",
        "DragFocusing",
        "DragHighlighting",
        "DragOpening",
        "DragScrolling",
        "FocusCellOnCycle",
        "FocusCellOnTab",
        "FocusFirstCellOnNewRecord",
        "GoToNextCellOnEnter",
        "ImmediateEditor",
        "IncSearch",
        "IncSearchItem",
        "NavigatorHints",
        "PullFocusing",
        "ColumnHeaderHints",
        "CopyPreviewToClipboard",
        "ExpandMasterRowOnDblClick"}},
      {&TlxGridTableOptionsCustomize::kClass,
       &TPersistent::kClass,
       {"ColumnFiltering", "ColumnGrouping", "ColumnHiding", "ColumnMoving", "ColumnSorting",
        "ColumnsQuickCustomization", "ColumnsQuickCustomizationMaxDropDownCount", "ColumnsQuickCustomizationReordering",
        "ColumnHidingOnGrouping", "ColumnHorzSizing", "DataRowSizing", "GroupBySorting", "GroupRowSizing"}},
      {&TlxGridTableOptionsData::kClass,
       &TPersistent::kClass,
       {"Appending", "CancelOnExit", "Deleting", "DeletingConfirmation", "Editing", "Inserting"}},
      {&TlxGridTableOptionsSelection::kClass,
       &TPersistent::kClass,
       {"CellMultiSelect", "CellSelect", "HideFocusRect", "HideFocusRectOnExit", "HideSelection", "InvertSelect",
        "MultiSelect", "UnselectFocusedRecordOnExit"}},
      {&TlxGridTableOptionsView::kClass,
       &TPersistent::kClass,
       {"ScrollBars",
        "CellAutoHeight",
        "CellEndEllipsis",
        "CellTextMaxLineCount",
        "FocusRect",
        "HeaderAutoHeight",
        "HeaderEndEllipsis",
        "Navigator",
        "NavigatorOffset",
        "NoDataToDisplayInfoText",
        "ShowEditButtons",
        "ShowColumnFilterButtons",
        "ColumnAutoWidth",
        "DataRowHeight",
        "ExpandButtonsForEmptyDetails",
        "Footer",
        "FooterAutoHeight",
        "FooterMultiSummaries",
        "GridLineColor",
        "GridLines",
        "GroupByBox",
        "GroupFooterMultiSummaries",
        "GroupFooters",
        "GroupRowHeight",
        "GroupRowStyle",
        "GroupSummaryLayout",
        "Header",
        "HeaderHeight",
        "Indicator",
        "IndicatorWidth",
        "RowSeparatorColor",
        "RowSeparatorWidth"}},
      {&TlxGridFilterRowOptions::kClass, &TPersistent::kClass, Joined(kSpecialRowNames, {"ApplyChanges"})},
      {&TlxGridNewItemRowOptions::kClass, &TPersistent::kClass, kSpecialRowNames},
      {&TlxGridPreview::kClass,
       &TPersistent::kClass,
       {"AutoHeight", "Column", "LeftIndent", "MaxLineCount", "Place", "RightIndent", "Visible"}},
      {&TlxGridTableBackgroundBitmaps::kClass,
       &TPersistent::kClass,
       {"Background", "Content", "FilterBox", "Footer", "Header", "Group", "GroupByBox", "Indicator", "Preview"}},
      {&TlxGridTableDateTimeHandling::kClass,
       &TPersistent::kClass,
       {"DateFormat", "Filters", "Grouping", "HourFormat", "IgnoreTimeForFiltering", "MonthFormat", "UseLongDateFormat",
        "UseShortTimeFormat", "YearFormat"}},
      // Filtering and the filter box.
      {&TlxGridTableFiltering::kClass,
       &TPersistent::kClass,
       {"ColumnFilteredItemsList", "ColumnMRUItemsList", "ColumnMRUItemsListCount", "ColumnPopup", "MRUItemsList",
        "MRUItemsListCount"}},
      {&TlxGridItemFilterPopupOptions::kClass,
       &TPersistent::kClass,
       {"ApplyMultiSelectChanges", "DropDownWidth", "MaxDropDownItemCount", "MultiSelect"}},
      {&TlxGridFilterBox::kClass,
       &TPersistent::kClass,
       {"CustomizeDialog", "MRUItemsListDropDownCount", "Position", "Visible"}},
      // The column's sub-objects.
      {&TlxGridColumnOptions::kClass, &TPersistent::kClass,
       Joined(kItemOptionNames, {"CellMerging", "GroupFooters", "HorzSizing"})},
      {&TlxGridItemDataBinding::kClass, &TPersistent::kClass, {"ValueType"}},
      {&TlxGridItemDBDataBinding::kClass, &TPersistent::kClass, {"ValueType", "FieldName"}},
      // A style sheet of table views, held by a style repository.
      {&TlxGridTableViewStyleSheet::kClass, &TlxCustomStyleSheet::kClass, {"Styles"}},
  };
  return table;
}

// Works from class descriptors alone and creates no form, grid or view, so it needs neither the
// module start nor the message pumping of the test below. A deliberate change to a class's
// published members has to be made in its row too, or this test fails.
TEST(GridPublishedNamesTest, EachClassPublishesWhatItsTableNames) {
  // The base's names are not written out in the row. A change to what the platform class publishes
  // therefore calls for no edit here, as long as the grid class still takes those names over
  // unchanged.
  for (const ClassNames& entry : Table())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// The grid's own classes (not the platform's, the data's or the editors',
// which have tables of their own) that `instance` holds in its published
// sub-objects and collections, itself included.
void CollectGridClasses(const TPersistent& instance, std::set<const TClass*>& classes) {
  // ClassType is virtual, so this is the name of the object's actual class even though `instance`
  // is only known as a TPersistent.
  const std::string name(instance.ClassType()->ClassName());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: "TlxGridColumn" gives 0 and passes, while "TForm" gives npos. It decides only what is
  // recorded. The walk below goes on either way, so a grid object held inside an object of another
  // family is still found.
  if (name.rfind("TlxGrid", 0) == 0 || name.rfind("TlxNavigator", 0) == 0)
    classes.insert(instance.ClassType());
  // Moves down through published properties, so an object that a class holds without publishing it
  // is not reached from here.
  for (const TPropInfo& property : instance.ClassType()->Properties().Items()) {
    // Events and plain values hold no object to enter. References lead to objects that belong
    // elsewhere, and following them could lead round in a circle. Nothing here remembers which
    // objects were visited, so the recursion relies on keeping to owned sub-objects to come to an
    // end.
    if (property.Kind != TTypeKind::tkClass || property.IsReference())
      continue;
    // A property may hold no object at all. Both casts below then give null, and the walk moves on
    // to the next property.
    const TObject* object = property.GetObj(instance);
    // Collections have to be tried first, since a TCollection is itself a TPersistent. With the
    // order reversed, the walk would enter the collection as an ordinary object and pass over its
    // items.
    if (const auto* items = dynamic_cast<const TCollection*>(object)) {
      // Each item is walked as an object in its own right, which lets the recursion pass through
      // nested collections, such as the links inside a summary group. The collection's own class
      // is not recorded, only what its items lead to. An empty collection adds nothing, which is
      // why the test below fills the ones it cares about.
      for (int32_t i = 0; i < items->Count(); ++i)
        CollectGridClasses(*items->Items(i), classes);
      continue;
    }
    // Objects that are not persistent have no published members to walk, so they are left alone.
    if (const auto* sub_object = dynamic_cast<const TPersistent*>(object))
      CollectGridClasses(*sub_object, classes);
  }
}

// Every class of the grid a form holds, down to the summary items and each
// column's binding, has its names in the table: none is left out.
TEST(GridPublishedNamesTest, EveryClassAGridFormHoldsIsInTheTable) {
  // Paired with the module end at the bottom of the test. The form and its views are created and
  // freed between the two calls.
  lxGridDBTableViewModuleStart();
  {
    // Owns the components created below, so the raw pointers are never deleted by hand. The inner
    // block ends the form's life before the messages are pumped and the module is ended.
    TForm form(nullptr);
    auto* grid = new TlxGrid(&form);
    // The owner given to the constructor settles who frees the grid; the parent set here settles
    // which window it sits in. Both happen to be the form.
    grid->SetParent(&form);
    // Both kinds of table view are built because their parts differ in class: this one brings the
    // plain data controller and column binding, the dataset-bound one further down brings its own
    // versions of them.
    auto* view = lxCreateGridView<TlxGridTableView>(&form);
    view->SetParentComponent(grid);
    TlxGridColumn* column = view->CreateColumn();
    // The footer and group kinds are set so that there are summary items for the walk to meet.
    // With the summaries left empty, their item class would not be reached and so would not be
    // checked.
    column->Summary()->SetFooterKind(skCount);
    column->Summary()->SetGroupKind(skCount);
    // Adds a summary group with one link directly, through the data controller. The last
    // expectation of this test depends on this line, because it demands that the class of such a
    // link was reached.
    view->DataController()->Summary().SummaryGroups().AddGroup()->Links().AddLink();
    // Left without a level and without a data source. The walk starts from the form's components
    // and looks at classes rather than data, so neither is needed.
    auto* db_view = lxCreateGridView<TlxGridDBTableView>(&form);
    db_view->SetParentComponent(grid);
    db_view->CreateColumn()->Summary()->SetFooterKind(skCount);
    // Brings the level class and its published sub-objects, such as its options and styles, into
    // the form.
    auto* level = new TlxGridLevel(&form);
    level->SetParentComponent(grid);
    level->SetGridView(view);

    // Keyed by the address of the class descriptor, so many objects of one class, or one object
    // met along two paths, leave a single entry.
    std::set<const TClass*> reached;
    // Starts from each component the form owns rather than from the form itself, so views and
    // levels are entered directly and need not be reachable through the grid's properties.
    for (int32_t i = 0; i < form.ComponentCount(); ++i)
      CollectGridClasses(*form.Components(i), reached);
    std::set<const TClass*> listed;
    for (const ClassNames& entry : Table())
      listed.insert(entry.cls);
    // Checks one direction only: what was reached must be listed. The table may hold more than
    // this form does, for example TlxGridTableViewStyleSheet, which belongs to a style repository.
    // Since this is an expectation and not an assertion, one run names all the unlisted classes.
    for (const TClass* cls : reached)
      EXPECT_TRUE(listed.count(cls)) << cls->ClassName() << " is held by a grid form but not in the table";
    // Guards the check above against passing for want of anything to check, since a walk that
    // stopped early would find few classes and report none. The link lies deep: view, data
    // controller, summary, summary groups, group, links, link. Reaching it shows that the
    // recursion passes through sub-objects and nested collections alike.
    EXPECT_TRUE(reached.count(&TlxGridTableSummaryGroupItemLink::kClass)) << "the walk misses the summary links";
  }
  // Runs once the form is gone, so that messages still queued from its life are handled before the
  // module ends and do not spill over into the next test.
  test_support::PumpMessagesUntilIdle();
  lxGridDBTableViewModuleEnd();
}

}  // namespace grid_published_names_win_test
