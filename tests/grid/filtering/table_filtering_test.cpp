/*
 * Checks the filtering options of a grid's table view: the list of recent filters, the option
 * setters, the choice of filter dialog, reading of older stored properties and the replacement of
 * parts by descendants. Each test works on a fresh TTestFilteringView, which holds a data
 * controller with its filter and the option objects under test. A test changes the filter or an
 * option; the options answer through the view's callbacks, which log into changes and calls, and
 * the test compares those logs and the resulting state. Applying a filter reports the change first
 * and adds it to the recent list afterwards, an order the expected counts rest on.
 */
#include "grid/filtering/table_filtering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/string_stream.h"
#include "tests/grid/filtering/table_filtering_test_view.h"

namespace {

using table_filtering_test::TTestFilteringView;
using Change = TlxGridOptionsChange;
using Texts = std::vector<std::string>;

// Reads through the visible index, which leaves out the entry equal to the current filter, so the
// captions come newest first without the one in force. The result is empty when nothing is
// visible.
Texts VisibleCaptions(const TlxGridFilterMRUItems& items) {
  Texts captions;
  for (int32_t i = 0; i < items.VisibleCount(); ++i)
    captions.push_back(items.VisibleItems(i)->GetCaption());
  return captions;
}

// Counts kSize alone, so other kinds of change logged by the same step do not disturb the figure.
// The log is not cleared between steps, which makes the expected counts cumulative.
int32_t SizeChanges(const TTestFilteringView& view) {
  return static_cast<int32_t>(std::count(view.changes.begin(), view.changes.end(), Change::kSize));
}

// The filter in force is itself an entry but is not shown, so the list keeps one entry more than
// it shows: ten visible need eleven kept.
TEST(GridFilterMRUTest, TwelveFiltersKeepElevenAndShowTenButTheCurrent) {
  TTestFilteringView view;
  TlxGridFilterMRUItems& mru = view.filtering.MRUItems();
  EXPECT_EQ(mru.MaxCount(), 11);
  // Value 1 falls off when 12 arrives, leaving 12 down to 2. With 12 in force the visible entries
  // run from 11 at index 0 to 2 at index 9.
  for (int32_t value = 1; value <= 12; ++value)
    view.ApplyEquals(view.grid.groesse, value);
  EXPECT_EQ(mru.GetCount(), 11);
  ASSERT_EQ(mru.VisibleCount(), 10);
  EXPECT_EQ(mru.VisibleItems(0)->GetCaption(), "(Groesse = 11)");
  EXPECT_EQ(mru.VisibleItems(9)->GetCaption(), "(Groesse = 2)");
  EXPECT_TRUE(view.filtering.HasVisibleMRUItems());
  // The hidden entry is still reachable by the plain index, where the newest stands first.
  EXPECT_TRUE(mru.Items(0)->IsEqualToCriteria(view.grid.Filter()));
  // Each entry owns a criteria of the data controller besides its filter.
  EXPECT_EQ(view.grid.FilterList().Count(), 11);

  // With no conditions in force no entry matches the current filter, so all eleven become visible
  // and 12 moves to visible index 0.
  view.ClearFilter();
  EXPECT_EQ(mru.VisibleCount(), 11);
  EXPECT_EQ(mru.VisibleItems(0)->GetCaption(), "(Groesse = 12)");
  // The visible indexes now run from 0 to 10, so 11 is the first one past the end.
  EXPECT_THROW(mru.VisibleItems(11), EListError);
  EXPECT_THROW(mru.VisibleItems(-1), EListError);
}

// ApplyEquals builds its condition anew each time, so the repeated filter has to be recognised by
// its content and not by the object.
TEST(GridFilterMRUTest, AnEqualFilterMovesToTheFront) {
  TTestFilteringView view;
  view.ApplyEquals(view.grid.datei, "a");
  view.ApplyEquals(view.grid.datei, "b");
  view.ApplyEquals(view.grid.groesse, 3);
  // The list was (Groesse = 3), b, a; the old entry for "a" moves to the front, giving a, (Groesse
  // = 3), b. Without the match there would be four entries and four criteria in FilterList.
  view.ApplyEquals(view.grid.datei, "a");
  TlxGridFilterMRUItems& mru = view.filtering.MRUItems();
  EXPECT_EQ(mru.GetCount(), 3);
  EXPECT_EQ(mru.Items(0)->GetCaption(), "(Datei = a)");
  EXPECT_EQ(VisibleCaptions(mru), (Texts{"(Groesse = 3)", "(Datei = b)"}));
  EXPECT_EQ(view.grid.FilterList().Count(), 3);
  // A filter without conditions is never listed.
  view.ClearFilter();
  // Null stands for the view's current filter, as in ApplyEquals, and ClearFilter has just emptied
  // that one.
  view.filtering.AddFilterToMRU(nullptr);
  EXPECT_EQ(mru.GetCount(), 3);
}

// A size change is due only when the visible count passes between zero and more than zero. The
// remarks beside the steps give that count before and after each one.
TEST(GridFilterMRUTest, OnlyAppearingAndVanishingOfTheListResizesTheView) {
  TTestFilteringView view;
  view.ApplyEquals(view.grid.datei, "a");  // listed but hidden: 0 visible
  EXPECT_EQ(SizeChanges(view), 0);
  EXPECT_FALSE(view.filtering.HasVisibleMRUItems());
  // FilterChanged runs while the list holds just "a", which no longer equals the filter and so
  // comes into view. That is the step from 0 to 1; adding "b" afterwards shows nothing more, since
  // "b" is in force.
  view.ApplyEquals(view.grid.datei, "b");  // 0 -> 1
  EXPECT_EQ(SizeChanges(view), 1);
  view.ApplyEquals(view.grid.datei, "c");  // 1 -> 2
  view.ClearFilter();                      // 2 -> 3
  EXPECT_EQ(SizeChanges(view), 1);
  view.filtering.MRUItems().Clear();
  // FilterChanged makes the options look at the visible count again, so by now the emptied list
  // has been reported as one more size change.
  view.filtering.FilterChanged();  // 3 -> 0
  EXPECT_EQ(SizeChanges(view), 2);

  // Without the list switched on the count changes alone say nothing.
  view.filtering.SetMRUItemsList(false);
  // Switching the list off reports a size change of its own, although no entry is left to vanish.
  EXPECT_EQ(SizeChanges(view), 3);
  view.ApplyEquals(view.grid.datei, "d");
  // With the list switched on, "d" would come into view here and count as a size change.
  view.ApplyEquals(view.grid.datei, "e");
  EXPECT_EQ(SizeChanges(view), 3);
  EXPECT_FALSE(view.filtering.HasVisibleMRUItems());
}

TEST(GridFilterMRUTest, EntriesLeftWithoutConditionsGoWhenAnItemIsRemoved) {
  TTestFilteringView view;
  view.ApplyEquals(view.grid.datei, "a");
  view.ApplyEquals(view.grid.groesse, 1);
  view.ApplyEquals(view.grid.datei, "b");
  view.ApplyEquals(view.grid.groesse, 2);
  TlxGridFilterMRUItems& mru = view.filtering.MRUItems();
  // Newest first these are (Groesse = 2), (Datei = b), (Groesse = 1) and (Datei = a).
  ASSERT_EQ(mru.GetCount(), 4);
  // Removing the size column takes its conditions out of every filter of
  // the data controller, the recent ones included.
  TlxCustomDataField* field = view.grid.ItemField(view.grid.groesse);
  // The current filter is (Groesse = 2), so it ends up empty. It then matches no entry, which is
  // why both survivors are visible below.
  view.grid.Filter().RemoveItemsByField(field);
  view.grid.FilterList().RemoveItemsByField(field);
  view.filtering.FilterChanged();
  // Has to follow the removal of the conditions, since an entry can only go once its filter is
  // empty. The two size entries go together with their criteria, and the others keep their order.
  mru.DeleteEmptyFilters();
  ASSERT_EQ(mru.GetCount(), 2);
  EXPECT_EQ(mru.Items(0)->GetCaption(), "(Datei = b)");
  EXPECT_EQ(mru.Items(1)->GetCaption(), "(Datei = a)");
  EXPECT_EQ(VisibleCaptions(mru), (Texts{"(Datei = b)", "(Datei = a)"}));
  EXPECT_EQ(view.grid.FilterList().Count(), 2);
}

TEST(GridFilterMRUTest, LoweringTheCountDropsTheOldest) {
  TTestFilteringView view;
  for (int32_t value = 1; value <= 5; ++value)
    view.ApplyEquals(view.grid.groesse, value);
  // A limit of 2 keeps three entries, 5, 4 and 3, and drops 2 and 1 at once. As 5 is in force, 4
  // and 3 are the visible ones.
  view.filtering.SetMRUItemsListCount(2);
  TlxGridFilterMRUItems& mru = view.filtering.MRUItems();
  EXPECT_EQ(mru.MaxCount(), 3);
  EXPECT_EQ(mru.GetCount(), 3);
  EXPECT_EQ(VisibleCaptions(mru), (Texts{"(Groesse = 4)", "(Groesse = 3)"}));
  // Zero is not raised by the one hidden entry: MaxCount stays 0 and nothing is dropped any more.
  // The three entries kept so far and the fifteen values from 6 to 20 make 18.
  view.filtering.SetMRUItemsListCount(0);  // no limit
  EXPECT_EQ(mru.MaxCount(), 0);
  for (int32_t value = 6; value <= 20; ++value)
    view.ApplyEquals(view.grid.groesse, value);
  EXPECT_EQ(mru.GetCount(), 18);
}

TEST(GridFilteringOptionsTest, SettersClampAndReportTheirKindOfChange) {
  // The two functions let one table reach all the option objects. Flags, enumerations and numbers
  // are brought to int32_t by read, so that one comparison serves every case.
  struct Case {
    const char* name;
    std::function<void(TTestFilteringView&)> set;
    std::function<int32_t(const TTestFilteringView&)> read;
    int32_t expected;
    // The whole log expected from the setter, in order; an empty list means that it must report
    // nothing.
    std::vector<Change> changes;
  };
  // Negative counts and widths end at 0. A DropDownWidth of -1 clamps to the value already held
  // and is silent, while 200 is reported. An MRUItemsListCount of -1 gives a MaxCount of 0, which
  // is no limit, and not 1. dtgDefault is turned into dtgByDateAndTime, the grouping already in
  // force, so it reports nothing either.
  const Case cases[] = {
      {"MaxDropDownItemCount -3",
       [](auto& v) { v.filtering.ColumnPopup().SetMaxDropDownItemCount(-3); },
       [](const auto& v) { return v.filtering.ColumnPopup().MaxDropDownItemCount(); },
       0,
       {Change::kProperty}},
      {"DropDownWidth -1",
       [](auto& v) { v.filtering.ColumnPopup().SetDropDownWidth(-1); },
       [](const auto& v) { return v.filtering.ColumnPopup().DropDownWidth(); },
       0,
       {}},
      {"DropDownWidth 200",
       [](auto& v) { v.filtering.ColumnPopup().SetDropDownWidth(200); },
       [](const auto& v) { return v.filtering.ColumnPopup().DropDownWidth(); },
       200,
       {Change::kProperty}},
      {"MultiSelect",
       [](auto& v) { v.filtering.ColumnPopup().SetMultiSelect(false); },
       [](const auto& v) { return int32_t{v.filtering.ColumnPopup().MultiSelect()}; },
       0,
       {Change::kProperty}},
      {"ApplyMultiSelectChanges",
       [](auto& v) { v.filtering.ColumnPopup().SetApplyMultiSelectChanges(fpacOnButtonClick); },
       [](const auto& v) { return int32_t{v.filtering.ColumnPopup().ApplyMultiSelectChanges()}; },
       1,
       {Change::kProperty}},
      {"MRUItemsListCount -1",
       [](auto& v) { v.filtering.SetMRUItemsListCount(-1); },
       [](const auto& v) { return v.filtering.MRUItems().MaxCount(); },
       0,
       {Change::kProperty}},
      {"MRUItemsList",
       [](auto& v) { v.filtering.SetMRUItemsList(false); },
       [](const auto& v) { return int32_t{v.filtering.MRUItemsList()}; },
       0,
       {Change::kSize}},
      {"ColumnFilteredItemsList",
       [](auto& v) { v.filtering.SetColumnFilteredItemsList(true); },
       [](const auto& v) { return int32_t{v.filtering.ColumnFilteredItemsList()}; },
       1,
       {Change::kProperty}},
      {"ColumnMRUItemsList same value",
       [](auto& v) { v.filtering.SetColumnMRUItemsList(true); },
       [](const auto& v) { return int32_t{v.filtering.ColumnMRUItemsList()}; },
       1,
       {}},
      {"ColumnMRUItemsListCount -2",
       [](auto& v) { v.filtering.SetColumnMRUItemsListCount(-2); },
       [](const auto& v) { return v.filtering.ColumnMRUItemsListCount(); },
       0,
       {Change::kProperty}},
      {"CustomizeDialog",
       [](auto& v) { v.filter_box.SetCustomizeDialog(false); },
       [](const auto& v) { return int32_t{v.filter_box.CustomizeDialog()}; },
       0,
       {Change::kLayout}},
      {"MRUItemsListDropDownCount -5",
       [](auto& v) { v.filter_box.SetMRUItemsListDropDownCount(-5); },
       [](const auto& v) { return v.filter_box.MRUItemsListDropDownCount(); },
       0,
       {}},
      {"Position",
       [](auto& v) { v.filter_box.SetPosition(fpTop); },
       [](const auto& v) { return int32_t{v.filter_box.Position()}; },
       int32_t{fpTop},
       {Change::kLayout}},
      {"Visible",
       [](auto& v) { v.filter_box.SetVisible(fvAlways); },
       [](const auto& v) { return int32_t{v.filter_box.Visible()}; },
       int32_t{fvAlways},
       {Change::kSize}},
      {"DateFormat",
       [](auto& v) { v.date_time.SetDateFormat("dd.mm."); },
       [](const auto& v) { return int32_t{v.date_time.DateFormat() == "dd.mm."}; },
       1,
       {Change::kSize}},
      {"UseShortTimeFormat",
       [](auto& v) { v.date_time.SetUseShortTimeFormat(false); },
       [](const auto& v) { return int32_t{v.date_time.UseShortTimeFormat()}; },
       0,
       {Change::kSize}},
      {"Filters",
       [](auto& v) { v.date_time.SetFilters(lxDateTimeFilterBit(dtfMonths)); },
       [](const auto& v) { return int32_t{v.date_time.Filters()}; },
       0x40,
       {Change::kProperty}},
      {"Grouping default",
       [](auto& v) { v.date_time.SetGrouping(dtgDefault); },
       [](const auto& v) { return int32_t{v.date_time.Grouping()}; },
       int32_t{dtgByDateAndTime},
       {}},
      {"Grouping by month",
       [](auto& v) { v.date_time.SetGrouping(dtgByMonth); },
       [](const auto& v) { return int32_t{v.date_time.Grouping()}; },
       int32_t{dtgByMonth},
       {Change::kProperty}},
  };
  for (const Case& c : cases) {
    // A new view for each case gives default values and empty logs; with a shared one the changes
    // of earlier cases would count in later ones.
    TTestFilteringView view;
    c.set(view);
    EXPECT_EQ(c.read(view), c.expected) << c.name;
    // The log is compared as a whole, so building the view and its options must not report a
    // change either.
    EXPECT_EQ(view.changes, c.changes) << c.name;
  }
}

TEST(GridFilteringOptionsTest, ChangesThatReachTheItemsAndTheData) {
  TTestFilteringView view;
  view.filtering.SetColumnMRUItemsListCount(7);
  view.date_time.SetGrouping(dtgByYear);  // no items: a property change
  // From here on the view claims to have items, so a new grouping goes to
  // ItemsDateTimeGroupingChanged, which the grouping by year above did not reach.
  view.has_items = true;
  view.date_time.SetGrouping(dtgRelativeToToday);
  // Setting the same grouping again must not regroup the items, so "items regroup" appears just
  // once in the calls.
  view.date_time.SetGrouping(dtgRelativeToToday);
  view.date_time.SetIgnoreTimeForFiltering(true);
  EXPECT_EQ(view.calls, (Texts{"item MRU count 7", "items regroup", "filter values"}));
  // The value 9 is refused before it is stored, so the grouping set earlier is still in force
  // afterwards.
  EXPECT_THROW(view.date_time.SetGrouping(static_cast<TlxGridDateTimeGrouping>(9)), EPropertyConvertError);
  EXPECT_EQ(view.date_time.Grouping(), dtgRelativeToToday);
}

// The popup options get no Assign call of their own: they are nested in the filtering options and
// have to travel with them.
TEST(GridFilteringOptionsTest, AssignCopiesEveryValue) {
  TTestFilteringView source;
  source.filtering.SetColumnFilteredItemsList(true);
  source.filtering.SetColumnMRUItemsListCount(3);
  source.filtering.ColumnPopup().SetMaxDropDownItemCount(4);
  source.filtering.ColumnPopup().SetMultiSelect(false);
  source.filtering.SetMRUItemsListCount(2);
  source.filter_box.SetPosition(fpTop);
  source.filter_box.SetMRUItemsListDropDownCount(6);
  source.date_time.SetMonthFormat("mm.yyyy");
  source.date_time.SetUseLongDateFormat(false);
  source.date_time.SetFilters(0xFF);

  TTestFilteringView copy;
  copy.filtering.Assign(&source.filtering);
  copy.filter_box.Assign(&source.filter_box);
  copy.date_time.Assign(&source.date_time);
  EXPECT_TRUE(copy.filtering.ColumnFilteredItemsList());
  EXPECT_EQ(copy.filtering.ColumnMRUItemsListCount(), 3);
  EXPECT_EQ(copy.filtering.ColumnPopup().MaxDropDownItemCount(), 4);
  EXPECT_FALSE(copy.filtering.ColumnPopup().MultiSelect());
  // The limit of 2 set in the source shows up as 3, because MaxCount includes the entry for the
  // current filter.
  EXPECT_EQ(copy.filtering.MRUItems().MaxCount(), 3);
  EXPECT_EQ(copy.filter_box.Position(), fpTop);
  EXPECT_EQ(copy.filter_box.MRUItemsListDropDownCount(), 6);
  EXPECT_EQ(copy.date_time.GetMonthFormat(), "mm.yyyy");
  // No date format of its own was set, so the empty text shows that the switched-off long date
  // format was copied; with it on, the region's format would appear.
  EXPECT_EQ(copy.date_time.GetDateFormat(), "");
  EXPECT_EQ(copy.date_time.Filters(), 0xFF);
  // Assigning tells the copy's view of the new count just as the setter does, and only once.
  EXPECT_EQ(copy.calls, (Texts{"item MRU count 3"}));
  // Filtering options are no source for a filter box, so the mismatch raises an error.
  EXPECT_THROW(copy.filter_box.Assign(&source.filtering), EConvertError);
}

TEST(GridFilteringOptionsTest, FormatsFallBackOnTheRegionAndTheGridTexts) {
  // Set before any format is read, so that the results do not depend on the region of the machine
  // running the test.
  TScopedLocale locale("en-US");
  TTestFilteringView view;
  TlxCustomGridTableDateTimeHandling& handling = view.date_time;
  EXPECT_EQ(handling.GetHourFormat(), UserLocale().Settings().ShortTimeFormat);
  EXPECT_EQ(handling.GetDateFormat(), UserLocale().Settings().LongDateFormat);
  EXPECT_EQ(handling.GetMonthFormat(), "mmmm yyyy");
  EXPECT_EQ(handling.GetYearFormat(), "yyyy");
  // With both switches off and no format of their own, hours and dates have nothing to fall back
  // on and give an empty text.
  handling.SetUseShortTimeFormat(false);
  handling.SetUseLongDateFormat(false);
  EXPECT_EQ(handling.GetHourFormat(), "");
  EXPECT_EQ(handling.GetDateFormat(), "");
  // A format set explicitly wins although the switches are still off.
  handling.SetHourFormat("hh");
  handling.SetDateFormat("d.m.");
  handling.SetYearFormat("yy");
  EXPECT_EQ(handling.GetHourFormat(), "hh");
  EXPECT_EQ(handling.GetDateFormat(), "d.m.");
  EXPECT_EQ(handling.GetYearFormat(), "yy");
}

// OnFilterDialogShow is asked first and can end the matter. The custom dialog then opens only when
// an item is given, the root is AND and the column offers the operators in use. Otherwise
// OnFilterCustomization is asked, and the filter builder opens if that does not handle it.
TEST(GridCustomizeFilterTest, TheDialogThatFitsOpens) {
  struct Case {
    const char* name;
    bool with_item;
    bool or_root;
    bool operators_offered;  // the column's dialog offers the operators of its conditions
    bool dialog_show_done;
    bool customization_done;
    // One flag scripts both dialogs, since at most one of them opens in a case.
    bool dialog_ok;  // the custom dialog's OK or the builder's apply
    Texts calls;
    bool active_after;
    int32_t recent_after;
  };
  const Case cases[] = {
      {"handler does it", true, false, true, true, false, true, {"OnFilterDialogShow item"}, false, 0},
      {"custom dialog OK",
       true,
       false,
       true,
       false,
       false,
       true,
       {"OnFilterDialogShow item", "custom filter dialog"},
       true,
       1},
      {"custom dialog cancelled",
       true,
       false,
       true,
       false,
       false,
       false,
       {"OnFilterDialogShow item", "custom filter dialog"},
       false,
       0},
      {"no item: builder",
       false,
       false,
       true,
       false,
       false,
       true,
       {"OnFilterDialogShow", "OnFilterCustomization", "filter builder"},
       true,
       1},
      {"OR root: builder",
       true,
       true,
       true,
       false,
       false,
       false,
       {"OnFilterDialogShow item", "OnFilterCustomization", "filter builder"},
       false,
       0},
      {"customization handler does it",
       false,
       false,
       true,
       false,
       true,
       true,
       {"OnFilterDialogShow", "OnFilterCustomization"},
       false,
       0},
      {"an operator the column's dialog lacks: builder",
       true,
       false,
       false,
       false,
       false,
       true,
       {"OnFilterDialogShow item", "OnFilterCustomization", "filter builder"},
       true,
       1},
  };
  for (const Case& c : cases) {
    TTestFilteringView view;
    view.filter_dialog_show_done = c.dialog_show_done;
    view.filter_customization_done = c.customization_done;
    view.custom_dialog_ok = c.dialog_ok;
    view.builder_applies = c.dialog_ok;
    view.item_operators_offered = c.operators_offered;
    TlxDataFilterCriteria& filter = view.grid.Filter();
    {
      // The scope ends with its block, before CustomizeFilter runs. The filter is not switched on
      // here and the scripted dialogs do not touch it, so an active filter afterwards is the work
      // of CustomizeFilter.
      TlxFilterChangesScope changes(filter);
      filter.Root().SetBoolOperatorKind(c.or_root ? fbkOr : fbkAnd);
      filter.AddItem(&filter.Root(), view.grid.columns[0].get(), fokEqual, "a", "a");
    }
    // The item itself is the view's business; only whether one is given counts here.
    auto* item = c.with_item ? reinterpret_cast<TlxCustomGridTableItem*>(view.grid.columns[0].get()) : nullptr;
    // The item points to a data column in disguise, so it may only be handed on and compared with
    // null.
    view.filtering.CustomizeFilter(item);
    EXPECT_EQ(view.calls, c.calls) << c.name;
    EXPECT_EQ(filter.Active(), c.active_after) << c.name;
    EXPECT_EQ(view.filtering.MRUItems().GetCount(), c.recent_after) << c.name;
  }
}

TEST(GridCustomizeFilterTest, AnEmptyFilterFromTheBuilderStaysOff) {
  TTestFilteringView view;
  view.builder_applies = true;
  // The builder calls apply just as in the accepted cases above, but there are no conditions, so
  // the filter is neither switched on nor listed.
  view.filtering.CustomizeFilter(nullptr);
  EXPECT_FALSE(view.grid.Filter().Active());
  EXPECT_EQ(view.filtering.MRUItems().GetCount(), 0);
}

TEST(GridFilteringStreamTest, OlderPropertiesAreReadIntoTheirNewPlaces) {
  RegisterStreamableClasses({&TTestFilteringView::kClass});
  // Builds a component's binary form by hand: signature, class name, component name, then the
  // properties. The first list end closes the properties, the second the empty list of child
  // components.
  auto write_legacy = [](const std::function<void(TWriter&)>& properties) {
    TStringStream stream;
    TWriter writer(stream);
    writer.WriteSignature();
    writer.WriteStr("TTestFilteringView");
    writer.WriteStr("View");
    properties(writer);
    writer.WriteListEnd();
    writer.WriteListEnd();
    return stream.DataString();
  };
  const std::string bytes = write_legacy([](TWriter& writer) {
    writer.WritePropName("Filtering.CustomizeDialog");
    writer.WriteBoolean(false);
    writer.WritePropName("Filtering.DropDownWidth");
    writer.WriteInteger(180);
    writer.WritePropName("Filtering.MaxDropDownCount");
    // Negative on purpose: a stored value is clamped like one that is set, so -4 reads back as 0.
    writer.WriteInteger(-4);
    writer.WritePropName("Filtering.MRUItemsListDropDownCount");
    writer.WriteInteger(8);
    writer.WritePropName("Filtering.Position");
    writer.WriteIdent("fpTop");
    writer.WritePropName("Filtering.Visible");
    writer.WriteIdent("fvAlways");
  });
  TTestFilteringView view;
  {
    TStringStream stream(bytes);
    stream.ReadComponent(&view);
  }
  EXPECT_FALSE(view.filter_box.CustomizeDialog());
  EXPECT_EQ(view.filtering.ColumnPopup().DropDownWidth(), 180);
  EXPECT_EQ(view.filtering.ColumnPopup().MaxDropDownItemCount(), 0);
  EXPECT_EQ(view.filter_box.MRUItemsListDropDownCount(), 8);
  EXPECT_EQ(view.filter_box.Position(), fpTop);
  EXPECT_EQ(view.filter_box.Visible(), fvAlways);

  // Written back, they live in their new places only.
  TStringStream written;
  written.WriteComponent(view);
  // Property names stand in the binary form as plain dotted paths, which is why a text search can
  // tell the new place from the old one.
  EXPECT_NE(written.DataString().find("FilterBox.Position"), std::string::npos);
  EXPECT_EQ(written.DataString().find("Filtering.Position"), std::string::npos);
  EXPECT_NE(written.DataString().find("Filtering.ColumnPopup.DropDownWidth"), std::string::npos);

  // An identifier that the enumeration does not have must fail the read and leave the property at
  // its default.
  const std::string unknown = write_legacy([](TWriter& writer) {
    writer.WritePropName("Filtering.Visible");
    writer.WriteIdent("fvSometimes");
  });
  TTestFilteringView other;
  TStringStream stream(unknown);
  EXPECT_THROW(stream.ReadComponent(&other), EReadError);
  EXPECT_EQ(other.filter_box.Visible(), fvNonEmpty);
  // The registration outlives the test's objects, so it is taken back here. The checks above are
  // EXPECTs, which do not leave the test early; an ASSERT would skip this line on failure.
  UnRegisterStreamableClass(TTestFilteringView::kClass);
}

}  // namespace

namespace {

TEST(GridFilteringOptionsTest, TheViewMakesItsOptionsByClass) {
  TTestFilteringView view;
  for (const TClass* options_class :
       {&TlxCustomGridTableFiltering::kClass, &TlxGridFilterBox::kClass, &TlxCustomGridTableDateTimeHandling::kClass}) {
    // The instance belongs to this pointer and goes at the end of the pass, while the view it
    // refers to still exists.
    std::unique_ptr<TObject> options(options_class->CreateInstance(&view));
    auto* made = dynamic_cast<TlxGridFilteringOptions*>(options.get());
    ASSERT_NE(made, nullptr) << options_class->ClassName();
    EXPECT_EQ(made->View(), &view);
  }
  // A plain component does not implement the filtering view's interface, so the options have
  // nothing to work with and refuse to be made.
  TComponent not_a_view(nullptr);
  EXPECT_THROW(TlxGridFilterBox::kClass.CreateInstance(&not_a_view), EInvalidOperation);
}

}  // namespace

namespace {

// Adds no behaviour of its own, counting included; its class reference is what tells it from the
// base class.
class TCountingMRUItems : public TlxGridFilterMRUItems {
 public:
  static constexpr TClass kClass{"TCountingMRUItems", &TlxGridFilterMRUItems::kClass,
                                 &ConstructInstance<TCountingMRUItems>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridFilterMRUItems::TlxGridFilterMRUItems;
};

class TWidePopupOptions : public TlxGridItemFilterPopupOptions {
 public:
  static constexpr TClass kClass{"TWidePopupOptions", &TlxGridItemFilterPopupOptions::kClass,
                                 &ConstructInstance<TWidePopupOptions>};
  const TClass* ClassType() const override { return &kClass; }
  // The width is set in the constructor, so it serves as this class's default for any filtering
  // options that use it.
  explicit TWidePopupOptions(TlxCustomGridTableFiltering* filtering) : TlxGridItemFilterPopupOptions(filtering) {
    SetDropDownWidth(400);
  }
};

// Names the classes of its parts through virtual methods. C++ does not dispatch to a descendant
// while the base constructor runs, so these overrides can take effect only if the parts are made
// after that.
class TOwnPartsFiltering : public TlxCustomGridTableFiltering {
 public:
  using TlxCustomGridTableFiltering::TlxCustomGridTableFiltering;
  TlxGridItemFilterPopupOptionsClass GetItemPopupClass() const override { return &TWidePopupOptions::kClass; }
  TlxGridFilterMRUItemsClass GetMRUItemsClass() const override { return &TCountingMRUItems::kClass; }
};

TEST(GridFilteringOptionsTest, ADescendantNamesItsOwnParts) {
  TTestFilteringView view;
  TOwnPartsFiltering filtering(&view);
  EXPECT_EQ(filtering.MRUItems().ClassType(), &TCountingMRUItems::kClass);
  // The replaced list still gets the usual limit of ten visible entries and the current one.
  EXPECT_EQ(filtering.MRUItems().MaxCount(), 11);
  EXPECT_EQ(filtering.ColumnPopup().ClassType(), &TWidePopupOptions::kClass);
  EXPECT_EQ(filtering.ColumnPopup().DropDownWidth(), 400);
}

}  // namespace
