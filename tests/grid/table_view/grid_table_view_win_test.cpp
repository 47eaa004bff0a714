// The table view's model on a real grid: option defaults, clamps and the
// kind of change each setter reports, the selection rules, the stored and
// older stored names, the preview column, style resolution order, the
// column summary, and the rows (filter row, group rows, keys, kinds).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/text/text_edit_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/form.h"
#include "tests/grid/table_view/grid_table_view_stand_in_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_table_view_win_test {

using grid_table_view_stand_in::TStandInTableView;

// Virtual-key codes as plain numbers. KeyDown takes its key by reference as uint16_t, so the tests
// copy a code into a variable and then look whether the row set it to 0 (used) or left it (not
// handled).
constexpr uint16_t kKeyEscape = 27;
constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyRight = 39;

class TableViewModelTest : public ::testing::Test {
 protected:
  // The columns get their value types before the form shows and before the layout is calculated,
  // so the first layout already knows both columns.
  void SetUp() override {
    const grid_view_form::TGridViewForm<TStandInTableView> parts =
        grid_view_form::BuildGridViewForm<TStandInTableView>({500, 360}, {400, 250});
    form_ = parts.form;
    grid_ = parts.grid;
    view_ = parts.view;
    level_ = parts.level;
    nr_ = AddColumn("Nr.", lxValueTypeClass<TlxIntegerValueType>());
    datei_ = AddColumn("Datei", lxValueTypeClass<TlxStringValueType>());
    form_->Show();
    // The rectangle has the 400 by 250 size handed to BuildGridViewForm for the grid above; change
    // both together.
    view_->ViewInfo()->MainCalculate(TRect(0, 0, 400, 250));
    test_support::PumpMessagesUntilIdle();
    // This has to stay last. Building, showing and pumping may report changes of their own, and a
    // test must see only those it causes itself.
    view_->changes.clear();
  }

  // The form goes first, then the message queue is drained, and only then are the shared edit
  // repositories released. Keep this order, so that nothing on the form outlives the repository it
  // may draw on.
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  // Columns are told apart by the order of creation: SetUp makes "Nr." first and "Datei" second,
  // and AddRows addresses the values by each column's Index().
  TlxGridColumn* AddColumn(const std::string& caption, TlxValueTypeClass type) {
    TlxGridColumn* column = view_->CreateColumn();
    column->SetCaption(caption);
    column->DataBinding()->SetValueTypeClass(type);
    return column;
  }

  // Appends one record per pair, number first and text second. The update scope lasts until the
  // function returns, so the controller handles all rows as one batch and a caller sees the
  // finished result. Do not read row counts inside the loop.
  void AddRows(const std::vector<std::pair<int32_t, std::string>>& rows) {
    TlxCustomDataController* controller = view_->DataController();
    TUpdateScope update(*controller);
    for (const auto& [nr, datei] : rows) {
      const int32_t record = controller->AppendRecord();
      controller->SetValue(record, nr_->Index(), Variant(nr));
      controller->SetValue(record, datei_->Index(), Variant(datei));
    }
  }

  // Gives the condition linked to this column, or null when the column has none; tests use the
  // null to prove that a condition was removed.
  TlxFilterCriteriaItem* FilterOf(TlxGridColumn* column) {
    return view_->DataController()->Filter().ItemForLink(column);
  }

  // Plain pointers into the form's object tree. TearDown frees form_ alone and touches none of the
  // others, which is why a test may delete datei_ itself as long as it does not use the pointer
  // afterwards.
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TStandInTableView* view_ = nullptr;
  TlxGridLevel* level_ = nullptr;
  TlxGridColumn* nr_ = nullptr;
  TlxGridColumn* datei_ = nullptr;
};

TEST_F(TableViewModelTest, OptionsStartAtTheirDefaults) {
  TlxGridTableOptionsView* view = view_->OptionsView();
  TlxGridTableOptionsCustomize* customize = view_->OptionsCustomize();
  TlxGridTableOptionsBehavior* behavior = view_->OptionsBehavior();
  TlxGridTableOptionsSelection* selection = view_->OptionsSelection();
  // A name starting with "!" is an option that starts switched off; its value is negated here, so
  // that one EXPECT_TRUE fits the whole table.
  const std::vector<std::pair<const char*, bool>> flags = {
      {"ColumnHeaderHints", behavior->ColumnHeaderHints()},
      {"CopyPreviewToClipboard", behavior->CopyPreviewToClipboard()},
      {"ExpandMasterRowOnDblClick", behavior->ExpandMasterRowOnDblClick()},
      {"ColumnFiltering", customize->ColumnFiltering()},
      {"ColumnHidingOnGrouping", customize->ColumnHidingOnGrouping()},
      {"ColumnHorzSizing", customize->ColumnHorzSizing()},
      {"!DataRowSizing", !customize->DataRowSizing()},
      {"!GroupBySorting", !customize->GroupBySorting()},
      {"!CellMultiSelect", !selection->CellMultiSelect()},
      {"CellSelect", selection->CellSelect()},
      {"!ColumnAutoWidth", !view->ColumnAutoWidth()},
      {"ExpandButtonsForEmptyDetails", view->ExpandButtonsForEmptyDetails()},
      {"!Footer", !view->Footer()},
      {"GroupByBox", view->GroupByBox()},
      {"Header", view->Header()},
      {"!Indicator", !view->Indicator()},
      {"!FilterRow.Visible", !view_->FilterRow()->Visible()},
      {"!NewItemRow.Visible", !view_->NewItemRow()->Visible()},
      {"Preview.AutoHeight", view_->Preview()->AutoHeight()},
      {"!Preview.Visible", !view_->Preview()->Visible()},
      {"column GroupFooters", datei_->Options()->GroupFooters()},
      {"column HorzSizing", datei_->Options()->HorzSizing()},
      {"!column CellMerging", !datei_->Options()->CellMerging()},
  };
  // The name is printed on failure, since the loop alone would not tell which option is wrong.
  for (const auto& [name, value] : flags)
    EXPECT_TRUE(value) << name;
  EXPECT_EQ(view->IndicatorWidth(), 12);
  EXPECT_EQ(view->GridLines(), glBoth);
  EXPECT_EQ(view->GroupFooters(), gfInvisible);
  EXPECT_EQ(view->GroupRowStyle(), grsStandard);
  EXPECT_EQ(view->GridLineColor(), clDefault);
  // The option itself stays clDefault; GetGridLineColor resolves that to the painter's colour. The
  // separator colour of the filter row is checked in the same resolved form below.
  EXPECT_EQ(view->GetGridLineColor(), view_->LookAndFeelPainter()->GetDefaultGridLineColor());
  EXPECT_EQ(view_->FilterRow()->SeparatorWidth(), 6);
  EXPECT_EQ(view_->FilterRow()->InfoText(), "Click here to define a filter");
  EXPECT_EQ(view_->NewItemRow()->InfoText(), "Click here to add a new row");
  EXPECT_EQ(view_->FilterRow()->GetSeparatorColor(), view_->LookAndFeelPainter()->GetDefaultHeaderColor());
  EXPECT_EQ(view_->FilterRow()->ApplyChanges(), fracOnCellExit);
  EXPECT_EQ(view_->Preview()->LeftIndent(), 20);
  EXPECT_EQ(view_->Preview()->RightIndent(), 5);
  EXPECT_EQ(view_->Preview()->MaxLineCount(), 3);
  EXPECT_EQ(view_->DateTimeHandling()->Grouping(), dtgByDateAndTime);
  EXPECT_EQ(datei_->MinWidth(), 20);
  EXPECT_EQ(datei_->HeaderGlyphAlignmentVert(), vaCenter);
  EXPECT_EQ(view_->GetLayoutCustomizationCaption(), "Columns customization");
}

TEST_F(TableViewModelTest, SettersClampAndReportTheirKindOfChange) {
  // One row of the table: a setter call, a getter to read the result back as an integer, the value
  // expected after clamping, and the exact list of change kinds the view should have been told of.
  struct Case {
    const char* name;
    std::function<void(TlxGridTableView&)> set;
    std::function<int32_t(TlxGridTableView&)> read;
    int32_t expected;
    std::vector<TlxGridViewChangeKind> changes;
  };
  // The clamp of a row height of 1 is only visible if the minimum is larger than 1, so the test
  // stops here otherwise.
  const int32_t min_row = view_->MinDataRowHeight();
  ASSERT_GT(min_row, 1);
  // The negative and too small inputs show the lower limits: a separator of 1 becomes 2, an
  // indicator of -5 becomes 0. Heights treat 0 apart: -3 ends at 0, while 1 is raised to the
  // minimum row height. An empty list means that the call must report nothing, as when Footer is
  // set to the value it already has.
  const Case cases[] = {
      {"SeparatorWidth 1",
       [](auto& v) { v.FilterRow()->SetSeparatorWidth(1); },
       [](auto& v) { return v.FilterRow()->SeparatorWidth(); },
       2,
       {vckSize}},
      {"IndicatorWidth -5",
       [](auto& v) { v.OptionsView()->SetIndicatorWidth(-5); },
       [](auto& v) { return v.OptionsView()->IndicatorWidth(); },
       0,
       {vckSize}},
      {"DataRowHeight -3",
       [](auto& v) { v.OptionsView()->SetDataRowHeight(-3); },
       [](auto& v) { return v.OptionsView()->DataRowHeight(); },
       0,
       {}},
      {"DataRowHeight 1",
       [](auto& v) { v.OptionsView()->SetDataRowHeight(1); },
       [](auto& v) { return v.OptionsView()->DataRowHeight(); },
       min_row,
       {vckSize}},
      {"HeaderHeight -1",
       [](auto& v) { v.OptionsView()->SetHeaderHeight(-1); },
       [](auto& v) { return v.OptionsView()->HeaderHeight(); },
       0,
       {}},
      {"RowSeparatorWidth 3",
       [](auto& v) { v.OptionsView()->SetRowSeparatorWidth(3); },
       [](auto& v) { return v.OptionsView()->RowSeparatorWidth(); },
       3,
       {vckSize}},
      {"GridLineColor",
       [](auto& v) { v.OptionsView()->SetGridLineColor(clRed); },
       [](auto& v) { return v.OptionsView()->GetGridLineColor(); },
       clRed,
       {vckLayout}},
      {"ColumnHeaderHints",
       [](auto& v) { v.OptionsBehavior()->SetColumnHeaderHints(false); },
       [](auto& v) { return int32_t{v.OptionsBehavior()->ColumnHeaderHints()}; },
       0,
       {vckProperty}},
      {"ColumnHorzSizing",
       [](auto& v) { v.OptionsCustomize()->SetColumnHorzSizing(false); },
       [](auto& v) { return int32_t{v.OptionsCustomize()->ColumnHorzSizing()}; },
       0,
       {vckLayout}},
      {"hidden Preview.LeftIndent -1",
       [](auto& v) { v.Preview()->SetLeftIndent(-1); },
       [](auto& v) { return v.Preview()->LeftIndent(); },
       0,
       {vckProperty}},
      {"InfoText",
       [](auto& v) { v.NewItemRow()->SetInfoText("Neu"); },
       [](auto& v) { return int32_t{v.NewItemRow()->IsInfoTextStored()}; },
       1,
       {vckLayout}},
      {"Footer same value",
       [](auto& v) { v.OptionsView()->SetFooter(false); },
       [](auto& v) { return int32_t{v.OptionsView()->Footer()}; },
       0,
       {}},
  };
  // All cases run on the same view in table order, so a later case starts from what the earlier
  // ones left. A new case must not depend on a default that one above it has changed.
  for (const Case& c : cases) {
    // Clearing per case keeps the lists apart. They are compared whole, so a doubled or additional
    // notification fails just as a missing one does.
    view_->changes.clear();
    c.set(*view_);
    EXPECT_EQ(c.read(*view_), c.expected) << c.name;
    EXPECT_EQ(view_->changes, c.changes) << c.name;
  }
  // A preview that shows reports its settings as size changes.
  view_->Preview()->SetColumn(datei_);
  // The same group of settings reported vckProperty in the table above, where the preview was
  // hidden. It needs both a column and Visible to show.
  view_->Preview()->SetVisible(true);
  view_->changes.clear();
  // The negative count is clamped to 0, and the one call gives exactly one size change.
  view_->Preview()->SetMaxLineCount(-2);
  EXPECT_EQ(view_->Preview()->MaxLineCount(), 0);
  EXPECT_EQ(view_->changes, (std::vector<TlxGridViewChangeKind>{vckSize}));
  // 9 lies outside the enumeration. The setter must refuse it before storing anything, so the old
  // value is still there on the next line.
  EXPECT_THROW(view_->OptionsView()->SetGridLines(static_cast<TlxGridLines>(9)), EPropertyConvertError);
  EXPECT_EQ(view_->OptionsView()->GridLines(), glBoth);
}

// Date entries, date groups and date-only filtering are for date-time and
// SQL time stamp values only, each switched by the view's date handling.
TEST_F(TableViewModelTest, DateAnswersAreForDateAndTimeStampValuesOnly) {
  // is_date is the answer expected once the matching option or handler is on; with everything off
  // the answer is false for each type.
  struct TCase {
    const char* name;
    TlxValueTypeClass value_type;
    bool is_date;
  };
  const std::vector<TCase> cases = {{"string", lxValueTypeClass<TlxStringValueType>(), false},
                                    {"integer", lxValueTypeClass<TlxIntegerValueType>(), false},
                                    {"date-time", lxValueTypeClass<TlxDateTimeValueType>(), true},
                                    {"SQL time stamp", lxValueTypeClass<TlxSQLTimeStampValueType>(), true}};
  TlxCustomGridTableDateTimeHandling* handling = view_->DateTimeHandling();
  for (const TCase& c : cases) {
    // The same column changes its type each round, so the filters, the time option and the
    // handlers have to be put back to "off" for the next type.
    datei_->DataBinding()->SetValueTypeClass(c.value_type);
    // No filter members and no ignoring of time: the baseline in which even the two date types
    // must answer false.
    handling->SetFilters(0);
    handling->SetIgnoreTimeForFiltering(false);
    EXPECT_FALSE(datei_->UsesDateFilterEntries(false)) << c.name;
    EXPECT_FALSE(datei_->UsesDateFilterEntries(true)) << c.name;
    EXPECT_FALSE(datei_->IsDateOnlyFiltering()) << c.name;

    // Relative entries come with the first six members, month and year
    // entries with the last two.
    handling->SetFilters(lxDateTimeFilterBit(dtfRelativeWeeks));
    // The argument picks the family of entries: true asks for the relative ones, false for month
    // and year. A single member of one family must not switch on the other, so both are asked each
    // time.
    EXPECT_EQ(datei_->UsesDateFilterEntries(true), c.is_date) << c.name;
    EXPECT_FALSE(datei_->UsesDateFilterEntries(false)) << c.name;
    handling->SetFilters(lxDateTimeFilterBit(dtfYears));
    EXPECT_FALSE(datei_->UsesDateFilterEntries(true)) << c.name;
    EXPECT_EQ(datei_->UsesDateFilterEntries(false), c.is_date) << c.name;
    // The filter members are emptied again, which leaves the handler below as the sole reason for
    // a true answer.
    handling->SetFilters(0);
    // A handler that builds the ranges offers month and year entries too.
    view_->OnInitFilteringDateRanges = [](TlxCustomGridTableItem*, TlxGridDateRanges*) {};
    EXPECT_EQ(datei_->UsesDateFilterEntries(false), c.is_date) << c.name;
    // The handler sits on the view, not on the column, and would otherwise still count in the next
    // round.
    view_->OnInitFilteringDateRanges = nullptr;

    handling->SetIgnoreTimeForFiltering(true);
    EXPECT_EQ(datei_->IsDateOnlyFiltering(), c.is_date) << c.name;

    // Grouping ranges depend on a handler: with none set the answer is false even for a date
    // column, and a handler does not make a string or integer column answer true.
    EXPECT_FALSE(datei_->UsesGroupingDateRanges(true)) << c.name;
    // Unlike the filtering handler above, this one is set on the column.
    datei_->OnInitGroupingDateRanges = [](TlxCustomGridTableItem*, TlxGridDateRanges*) {};
    EXPECT_EQ(datei_->UsesGroupingDateRanges(true), c.is_date) << c.name;
    datei_->OnInitGroupingDateRanges = nullptr;
  }
}

TEST_F(TableViewModelTest, CellMultiSelectForcesTheOtherSelectionOptions) {
  TlxGridTableOptionsSelection* selection = view_->OptionsSelection();
  // CellSelect starts at the opposite of the forced value, so the later true proves the forcing.
  // InvertSelect and MultiSelect already stand where cell multi-select wants them.
  selection->SetCellSelect(false);
  selection->SetInvertSelect(false);
  selection->SetMultiSelect(true);
  selection->SetCellMultiSelect(true);
  EXPECT_TRUE(selection->CellSelect());
  EXPECT_FALSE(selection->InvertSelect());
  EXPECT_TRUE(selection->MultiSelect());
  // While on, the values it forces cannot be undone nor are they stored.
  selection->SetCellSelect(false);
  selection->SetInvertSelect(true);
  selection->SetMultiSelect(false);
  EXPECT_TRUE(selection->CellSelect());
  EXPECT_FALSE(selection->InvertSelect());
  EXPECT_TRUE(selection->MultiSelect());
  // A forced value is not written out, since it follows from CellMultiSelect. Storing it would
  // record a choice that was not made for that option.
  EXPECT_FALSE(selection->IsCellSelectStored());
  EXPECT_FALSE(selection->IsMultiSelectStored());

  // Switching off does not bring back what was set before the forcing: MultiSelect was true and
  // now reads false, InvertSelect was false and now reads true, and CellSelect, set to false
  // twice, still reads true.
  selection->SetCellMultiSelect(false);
  EXPECT_FALSE(selection->MultiSelect());
  EXPECT_TRUE(selection->InvertSelect());
  EXPECT_TRUE(selection->CellSelect());
}

TEST_F(TableViewModelTest, GroupBySortingClearsGroupingAndSorting) {
  AddRows({{1, "b"}, {2, "a"}, {3, "b"}});
  // The index 0 makes this the first grouping level. The ASSERTs make sure there is a grouping and
  // a sorting to clear; without them the zeros below would prove nothing.
  ASSERT_TRUE(datei_->GroupBy(0));
  nr_->SetSortOrder(soDescending);
  ASSERT_EQ(view_->GroupedColumnCount(), 1);
  EXPECT_FALSE(datei_->Visible());  // hidden on grouping
  ASSERT_EQ(nr_->SortOrder(), soDescending);

  // Nothing is checked between the two setters, so the result holds for the pair: no grouped
  // column, no sorted column, and the column that grouping had hidden is visible again.
  view_->OptionsCustomize()->SetColumnGrouping(false);
  view_->OptionsCustomize()->SetGroupBySorting(true);
  EXPECT_EQ(view_->GroupedColumnCount(), 0);
  EXPECT_EQ(view_->SortedColumnCount(), 0);
  EXPECT_TRUE(datei_->Visible());
  EXPECT_EQ(nr_->SortOrder(), soNone);
}

TEST_F(TableViewModelTest, ThePreviewColumnLeavesTheHeaderPanelEvenWhileHidden) {
  ASSERT_EQ(view_->VisibleColumnCount(), 2);
  // Being chosen as the preview column is enough to take the column out of the headers: the
  // visible count drops from 2 to 1 although the preview itself is not shown. The column is not
  // offered for customization either.
  view_->Preview()->SetColumn(datei_);
  EXPECT_FALSE(view_->Preview()->Visible());
  EXPECT_TRUE(datei_->IsPreview());
  EXPECT_FALSE(datei_->Visible());
  EXPECT_EQ(view_->VisibleColumnCount(), 1);
  EXPECT_FALSE(datei_->VisibleForCustomization());
  // Active needs a column and Visible together. Here just the column is set, so cell merging stays
  // possible.
  EXPECT_FALSE(view_->Preview()->Active());
  EXPECT_TRUE(view_->CanCellMerging());

  // With an active preview, cells can no longer merge and records can no longer be taken as
  // equally high. Code that relies on one height for all rows has to ask HasEqualHeightRecords
  // first.
  view_->Preview()->SetVisible(true);
  EXPECT_TRUE(view_->Preview()->Active());
  EXPECT_FALSE(view_->CanCellMerging());
  EXPECT_FALSE(view_->HasEqualHeightRecords());

  // Removing the column from the preview gives it back to the headers without a call to make it
  // visible.
  view_->Preview()->SetColumn(nullptr);
  EXPECT_TRUE(datei_->Visible());
  EXPECT_TRUE(datei_->VisibleForCustomization());
  EXPECT_EQ(view_->VisibleColumnCount(), 2);

  // Freeing the preview column clears the preview's column.
  view_->Preview()->SetColumn(datei_);
  // The preview must drop its pointer when the column goes, or it would keep a dangling one. From
  // here on datei_ itself is dangling and must not be used in this test.
  delete datei_;
  EXPECT_EQ(view_->Preview()->Column(), nullptr);
}

TEST_F(TableViewModelTest, StoredPropertiesConvertBeforeAnythingChanges) {
  struct Case {
    Variant value;
    TlxGridGroupFootersMode expected;
  };
  // The property accepts boolean words as well as numbers. Words are matched whatever their case:
  // true stands for gfVisibleWhenExpanded and false for gfInvisible. Numbers are the ordinals of
  // the enumeration, so 2 is gfAlwaysVisible, which no boolean word can express.
  const Case cases[] = {{Variant("True"), gfVisibleWhenExpanded},
                        {Variant("FALSE"), gfInvisible},
                        {Variant(2), gfAlwaysVisible},
                        {Variant(1), gfVisibleWhenExpanded}};
  for (const Case& c : cases) {
    view_->SetStoredPropertyValue("GroupFooters", c.value);
    EXPECT_EQ(view_->OptionsView()->GroupFooters(), c.expected) << VarToStr(c.value);
  }
  // Starting from the last member makes a silent fallback visible: a bad value that turned into 0
  // or 1 would change the setting and fail the check in the loop.
  view_->OptionsView()->SetGroupFooters(gfAlwaysVisible);
  // 3 and -1 are the first numbers beyond either end of the valid range 0 to 2, and "maybe" is
  // neither a boolean word nor a number.
  for (const Variant& bad : {Variant("maybe"), Variant(3), Variant(-1)}) {
    EXPECT_THROW(view_->SetStoredPropertyValue("GroupFooters", bad), EPropertyConvertError) << VarToStr(bad);
    EXPECT_EQ(view_->OptionsView()->GroupFooters(), gfAlwaysVisible);
  }
  Variant value;
  // Reading gives the ordinal, even though boolean words are accepted on the way in.
  view_->GetStoredPropertyValue("GroupFooters", value);
  EXPECT_EQ(value.AsInteger(), 2);

  datei_->SetWidth(150);
  datei_->SetStoredPropertyValue("Width", Variant(90));
  EXPECT_EQ(datei_->Width(), 90);
  // The conversion fails before the width is touched, so the 90 from the valid call stays.
  EXPECT_THROW(datei_->SetStoredPropertyValue("Width", Variant("breit")), EPropertyConvertError);
  EXPECT_EQ(datei_->Width(), 90);
  EXPECT_THROW(datei_->SetStoredPropertyValue("GroupIndex", Variant("erste")), EPropertyConvertError);
  // -1 means that the column is not grouped; the failed conversion must not have grouped it.
  EXPECT_EQ(datei_->GroupIndex(), -1);

  // The name of the whole row takes a boolean here and acts on its Visible. The record is checked
  // too, because the view data has to create it at once.
  view_->SetStoredPropertyValue("NewItemRow", Variant("TRUE"));
  EXPECT_TRUE(view_->NewItemRow()->Visible());
  EXPECT_NE(view_->GetViewData()->NewItemRecord(), nullptr);
}

// A reader that hands one stored value to the property of the given name,
// as the form reader does for a name the class does not publish.
class TOneValueReader : public TReader {
 public:
  TOneValueReader(TStream& stream, std::string name) : TReader(stream), name_(std::move(name)) {}
  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& /*write*/,
                      bool /*has_data*/) override {
    // A property defined without a read procedure does not count as found. The read procedure gets
    // this reader and takes the value from its stream.
    if (name == name_ && read) {
      found = true;
      read(*this);
    }
  }
  // Without this flag a name that the object no longer defines would go unnoticed: nothing would
  // be read and nothing would fail at that point.
  bool found = false;

 private:
  std::string name_;
};

// Runs one value through a write and a read: write puts it into the stream, and the target's own
// DefineProperties picks the procedure to read it. An exception from that procedure passes through
// to the caller, which the test for an unknown colour name relies on.
template <class Write>
void ReadOlderName(TPersistent& target, const std::string& name, Write write) {
  TMemoryStream stream;
  {
    // The inner block ends the writer before the stream is rewound, so its work on the stream is
    // complete when the reader starts.
    TWriter writer(stream);
    write(writer);
  }
  // Writing left the position at the end, where the reader would find no value.
  stream.SetPosition(0);
  TOneValueReader reader(stream, name);
  target.DefineProperties(reader);
  EXPECT_TRUE(reader.found) << name;
}

TEST_F(TableViewModelTest, OlderStoredNamesGoToTheNewItemRow) {
  // The old names are read through the options object, but each check looks at NewItemRow(), where
  // the values now belong.
  TlxGridTableOptionsView& options = *view_->OptionsView();
  ReadOlderName(options, "NewItemRowSeparatorColor", [](TWriter& w) { w.WriteIdent("clRed"); });
  EXPECT_EQ(view_->NewItemRow()->SeparatorColor(), clRed);
  // A colour may be stored as an identifier or as a plain number, and both forms must be read.
  ReadOlderName(options, "NewItemRowSeparatorColor", [](TWriter& w) { w.WriteInteger(0x00112233); });
  EXPECT_EQ(view_->NewItemRow()->SeparatorColor(), 0x00112233);
  // An identifier that names no colour: the conversion error, nothing set.
  EXPECT_THROW(ReadOlderName(options, "NewItemRowSeparatorColor", [](TWriter& w) { w.WriteIdent("clNichtDa"); }),
               EConvertError);
  EXPECT_EQ(view_->NewItemRow()->SeparatorColor(), 0x00112233);

  // The old name goes through the same lower limit as the setter: the stored 1 comes out as 2.
  ReadOlderName(options, "NewItemRowSeparatorWidth", [](TWriter& w) { w.WriteInteger(1); });
  EXPECT_EQ(view_->NewItemRow()->SeparatorWidth(), 2);
  ReadOlderName(options, "NewItemRowInfoText", [](TWriter& w) { w.WriteString("Neue Zeile"); });
  EXPECT_EQ(view_->NewItemRow()->InfoText(), "Neue Zeile");
  ReadOlderName(options, "NewItemRow", [](TWriter& w) { w.WriteBoolean(true); });
  EXPECT_TRUE(view_->NewItemRow()->Visible());

  // The same for the filtering object, whose two old names now lead to its ColumnPopup().
  TlxGridTableFiltering& filtering = *view_->Filtering();
  ReadOlderName(filtering, "ColumnPopupDropDownWidth", [](TWriter& w) { w.WriteInteger(240); });
  EXPECT_EQ(filtering.ColumnPopup().DropDownWidth(), 240);
  ReadOlderName(filtering, "ColumnPopupMaxDropDownItemCount", [](TWriter& w) { w.WriteInteger(12); });
  EXPECT_EQ(filtering.ColumnPopup().MaxDropDownItemCount(), 12);
}

TEST_F(TableViewModelTest, StylesResolveHandlerThenAssignedStyleThenDefault) {
  TlxPainterClass painter = view_->LookAndFeelPainter();
  TlxPaintParams params;
  // Nothing is assigned yet, so the search ends at the painter's default. Each step below adds a
  // source that ranks higher and uses a colour of its own, so the colour tells which source
  // answered.
  datei_->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, painter->GetDefaultHeaderColor());

  auto* view_header = new TlxStyle(form_);
  view_header->SetColor(clRed);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kHeader, view_header);
  datei_->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, clRed);

  auto* column_header = new TlxStyle(form_);
  column_header->SetColor(clBlue);
  // The column's style beats the view's for this column alone; "Nr." still gets the view's red.
  datei_->Styles()->SetHeader(column_header);
  datei_->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, clBlue);
  nr_->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, clRed);

  auto* handed = new TlxStyle(form_);
  handed->SetColor(clLime);
  // The handler captures this variable by reference, so the test can change its answer later
  // without setting a new handler.
  TlxStyle* answer = handed;
  view_->Styles()->SetOnGetHeaderStyle(
      [&answer](TlxGridTableView*, TlxGridColumn*, TlxStyle*& style) { style = answer; });
  // The column has no header style of its own, so lime replaces the view's red here: the handler
  // is asked before the assigned style.
  view_->Styles()->GetHeaderParams(nr_, params);
  EXPECT_EQ(params.Color, clLime);
  answer = nullptr;  // a handler that returns none leaves the assigned style
  view_->Styles()->GetHeaderParams(nr_, params);
  EXPECT_EQ(params.Color, clRed);

  // Record and item may be null for parts of the view that belong to neither, such as the
  // indicator and the info text of the new item row.
  view_->Styles()->GetViewParams(TlxGridTableViewStyles::kIndicator, nullptr, nullptr, params);
  EXPECT_EQ(params.TextColor, painter->GetDefaultHeaderTextColor());
  view_->Styles()->GetViewParams(TlxGridTableViewStyles::kNewItemRowInfoText, nullptr, nullptr, params);
  EXPECT_EQ(params.TextColor, clGrayText);
}

TEST_F(TableViewModelTest, ASortedSummaryInAGroupFooterTakesTheGroupFooterSortedSummaryStyle) {
  // Choosing a kind creates the summary item, and the kind can be read back from it. It must exist
  // before the column can be sorted by it.
  nr_->Summary()->SetGroupFooterKind(skSum);
  TlxDataSummaryItem* item = nr_->Summary()->SummaryItem(TlxGridColumnSummary::kGroupFooter);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ClassType(), &TlxGridTableSummaryItem::kClass);
  EXPECT_EQ(nr_->Summary()->GroupFooterKind(), skSum);
  nr_->Summary()->SetSortByGroupFooterSummary(true);
  ASSERT_TRUE(item->Sorted());

  auto* sorted = new TlxStyle(form_);
  sorted->SetColor(clYellow);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kGroupFooterSortedSummary, sorted);
  // Both styles are assigned in different colours, so each result below shows which of the two was
  // picked.
  auto* footer = new TlxStyle(form_);
  footer->SetColor(clFuchsia);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kFooter, footer);

  TlxPaintParams params;
  // The item is the same sorted one in both calls; only the last argument differs. With 0 the
  // style for sorted group footer summaries applies, with -1 the plain footer style does, although
  // the item is still sorted.
  view_->Styles()->GetFooterCellParams(nullptr, nr_, params, item, 0);
  EXPECT_EQ(params.Color, clYellow);
  view_->Styles()->GetFooterCellParams(nullptr, nr_, params, item, -1);
  EXPECT_EQ(params.Color, clFuchsia);
}

TEST_F(TableViewModelTest, Office11GroupRowsArePaintedOnTheWindowColour) {
  AddRows({{1, "a"}});
  // No column is grouped, so this is a data row. The colour asked for depends on the group row
  // style option, which makes a real group row unnecessary.
  TlxCustomGridRecord* record = view_->GetViewData()->Records(0);
  TlxPaintParams params;
  view_->Styles()->GetGroupParams(record, 0, params);
  EXPECT_EQ(params.Color, view_->LookAndFeelPainter()->GetDefaultGroupColor());
  view_->OptionsView()->SetGroupRowStyle(grsOffice11);
  view_->Styles()->GetGroupParams(record, 0, params);
  EXPECT_EQ(params.Color, clWindow);
}

TEST_F(TableViewModelTest, TheFilterRowTurnsValuesIntoConditions) {
  AddRows({{1, "a.pdf"}, {2, "b.pdf"}, {3, "ab.pdf"}});
  // The row object exists only while the option is on, so callers have to expect null. The end of
  // the test checks the same after hiding it.
  EXPECT_EQ(view_->GetViewData()->FilterRow(), nullptr);
  view_->FilterRow()->SetVisible(true);
  TlxGridFilterRow* row = view_->GetViewData()->FilterRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(view_->GetViewData()->GetRecordByKind(grkFilterRow, 0), row);
  EXPECT_EQ(view_->GetViewData()->GetRecordKind(row), grkFilterRow);
  EXPECT_TRUE(row->IsFilterRow());

  // Text without a wildcard becomes an equality condition: of the three files just "a.pdf"
  // matches, not "ab.pdf".
  row->SetValue(datei_->Index(), Variant("a.pdf"));
  ASSERT_NE(FilterOf(datei_), nullptr);
  EXPECT_EQ(FilterOf(datei_)->OperatorKind(), fokEqual);
  EXPECT_EQ(view_->DataController()->GetRowCount(), 1);
  EXPECT_EQ(row->GetDisplayText(datei_->Index()), "a.pdf");

  // The percent sign turns the condition into a pattern and replaces the earlier one for this
  // column. "a%" matches "a.pdf" and "ab.pdf", hence 2 rows.
  row->SetValue(datei_->Index(), Variant("a%"));
  EXPECT_EQ(FilterOf(datei_)->OperatorKind(), fokLike);
  EXPECT_EQ(view_->DataController()->GetRowCount(), 2);

  // Conditions of different columns apply together: of the two rows left by "a%" only number 3,
  // "ab.pdf", remains.
  row->SetValue(nr_->Index(), Variant(3));
  EXPECT_EQ(FilterOf(nr_)->OperatorKind(), fokEqual);
  EXPECT_EQ(view_->DataController()->GetRowCount(), 1);

  // An empty text removes the condition instead of searching for empty names, and null does the
  // same below. With both gone, all 3 rows are back.
  row->SetValue(datei_->Index(), Variant(""));
  EXPECT_EQ(FilterOf(datei_), nullptr);
  row->SetValue(nr_->Index(), Variant::Null());
  EXPECT_EQ(FilterOf(nr_), nullptr);
  EXPECT_EQ(view_->DataController()->GetRowCount(), 3);

  // A condition the row cannot show leaves the cell empty.
  TlxDataFilterCriteria& filter = view_->DataController()->Filter();
  // Added straight to the filter, not through the row. The row handled equality and patterns
  // above; for "greater" it gives no item, a null value and an empty text, although the filter
  // does hold the condition.
  filter.Root().AddCondition(nr_, fokGreater, Variant(1), "1");
  EXPECT_EQ(row->FilterCriteriaItem(nr_->Index()), nullptr);
  EXPECT_TRUE(row->GetValue(nr_->Index()).IsNull());
  EXPECT_EQ(row->GetDisplayText(nr_->Index()), "");

  row->SetSelected(true);
  // Escape is used up by the selected filter row: the key becomes 0 and the row loses its
  // selection.
  uint16_t key = kKeyEscape;
  row->KeyDown(key, TShiftState{});
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(row->GetSelected());

  // The row goes away with the option, so the pointer in row is not used after this.
  view_->FilterRow()->SetVisible(false);
  EXPECT_EQ(view_->GetViewData()->FilterRow(), nullptr);
  EXPECT_EQ(view_->GetViewData()->GetRecordByKind(grkFilterRow, 0), nullptr);
}

TEST_F(TableViewModelTest, GroupRowsCaptionsKeysAndRowClasses) {
  AddRows({{1, "b"}, {2, "a"}, {3, "b"}});
  TlxGridViewData* data = view_->GetViewData();
  EXPECT_EQ(data->Records(0)->ClassType(), &TlxGridDataRow::kClass);
  // A plain data row is no master row, and asking for one throws instead of returning null. Check
  // the class first where either kind can occur.
  EXPECT_THROW(static_cast<TlxCustomGridRow*>(data->Records(0))->AsMasterDataRow(), EInvalidCast);

  ASSERT_TRUE(datei_->GroupBy(0));
  // Three records in two groups: the groups start collapsed, so just the rows for "a" and "b"
  // count.
  ASSERT_EQ(data->RecordCount(), 2);
  auto* group = dynamic_cast<TlxGridGroupRow*>(data->Records(0));
  ASSERT_NE(group, nullptr);
  std::string caption;
  group->GetGroupCaption(caption);
  EXPECT_EQ(caption, "Datei : a");
  // With an empty caption the separator " : " goes as well, leaving the bare value.
  datei_->SetCaption("");
  group->GetGroupCaption(caption);
  EXPECT_EQ(caption, "a");

  // Left on a collapsed group row is left to the controller.
  uint16_t key = kKeyLeft;
  group->KeyDown(key, TShiftState{});
  EXPECT_EQ(key, kKeyLeft);
  // Right on a collapsed group expands it and uses the key up. Group "a" holds one record, so the
  // count goes from 2 to 3.
  key = kKeyRight;
  group->KeyDown(key, TShiftState{});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(data->RecordCount(), 3);
  // The row is fetched anew after expanding, since the change in the record list may have replaced
  // the objects; the old pointer is not used again.
  auto* expanded = dynamic_cast<TlxGridGroupRow*>(data->Records(0));
  ASSERT_NE(expanded, nullptr);
  EXPECT_TRUE(expanded->GetExpanded());
  EXPECT_EQ(data->Records(1)->ClassType(), &TlxGridDataRow::kClass);
  // An expanded group has nothing more to open, so Right is passed on unchanged.
  key = kKeyRight;
  expanded->KeyDown(key, TShiftState{});
  EXPECT_EQ(key, kKeyRight);
}

TEST_F(TableViewModelTest, GroupSummaryCellsAreCustomDrawnColumnFirstThenView) {
  std::vector<std::string> calls;
  // Captured by reference, so that the same column handler can first claim the cell and later
  // leave it to the view.
  bool column_done = true;
  nr_->SetOnCustomDrawGroupSummaryCell([&](TObject*, TlxCanvas*, TlxGridGroupRow*, TlxGridColumn*, TlxDataSummaryItem*,
                                           TlxCustomGridViewCellViewInfo*, bool& done) {
    calls.push_back("column");
    done = column_done;
  });
  view_->SetOnCustomDrawGroupSummaryCell([&](TObject*, TlxCanvas*, TlxGridGroupRow*, TlxGridColumn*,
                                             TlxDataSummaryItem*, TlxCustomGridViewCellViewInfo*, bool& done) {
    calls.push_back("view");
    done = true;
  });
  // With true as the last argument the cell counts as done already: the answer is true and neither
  // handler runs.
  EXPECT_TRUE(TlxGridTableViewAccess::CustomDrawGroupSummaryCell(view_, nullptr, nullptr, nullptr, nr_, nullptr, true));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(
      TlxGridTableViewAccess::CustomDrawGroupSummaryCell(view_, nullptr, nullptr, nullptr, nr_, nullptr, false));
  EXPECT_EQ(calls, (std::vector<std::string>{"column"}));
  // A column handler that leaves done false hands the cell on, so the view's handler runs second
  // and its answer is the result.
  column_done = false;
  calls.clear();
  EXPECT_TRUE(
      TlxGridTableViewAccess::CustomDrawGroupSummaryCell(view_, nullptr, nullptr, nullptr, nr_, nullptr, false));
  EXPECT_EQ(calls, (std::vector<std::string>{"column", "view"}));
  // "Datei" has no handler of its own, so the true comes from the view's. Once that is removed,
  // "Datei" answers false while "Nr." still has its own.
  EXPECT_TRUE(TlxGridTableViewAccess::HasAnyCustomDrawGroupSummaryCell(view_, datei_, false));
  view_->SetOnCustomDrawGroupSummaryCell(nullptr);
  EXPECT_FALSE(TlxGridTableViewAccess::HasAnyCustomDrawGroupSummaryCell(view_, datei_, false));
  EXPECT_TRUE(TlxGridTableViewAccess::HasAnyCustomDrawGroupSummaryCell(view_, nr_, false));
}

}  // namespace grid_table_view_win_test

namespace grid_table_view_win_test {

TEST_F(TableViewModelTest, AViewWithADetailLevelShowsMasterRows) {
  auto* detail_level = new TlxGridLevel(form_);
  // Placing the new level below the view's own level is what gives the view details. It happens
  // before the rows are added, so their records are made as master rows.
  detail_level->SetParentComponent(level_);
  ASSERT_TRUE(view_->HasDetails());
  AddRows({{1, "a"}, {2, "b"}});
  TlxGridViewData* data = view_->GetViewData();
  auto* row = dynamic_cast<TlxGridMasterDataRow*>(data->Records(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->AsMasterDataRow(), row);
  // No view or data hangs on the detail level, so the row is a master row without children.
  EXPECT_FALSE(row->HasChildren());
  EXPECT_FALSE(row->GetExpanded());
  // An expand button even without detail data, until switched off.
  EXPECT_TRUE(row->GetExpandable());
  // The option is read when the row is asked, so the existing row changes its answer at once, for
  // the button and for the double click alike.
  view_->OptionsView()->SetExpandButtonsForEmptyDetails(false);
  EXPECT_FALSE(row->GetExpandable());
  EXPECT_FALSE(row->ExpandsOnDblClick());
  // A view with details cannot count on equal row heights, even with no row expanded.
  EXPECT_FALSE(view_->HasEqualHeightRecords());
}

}  // namespace grid_table_view_win_test

namespace grid_table_view_win_test {

TEST_F(TableViewModelTest, TypingInTheFilterRowFiltersByPrefixWhenAppliedImmediately) {
  lxTextEditInitialize();
  // Runs on each way out of the test, also when an ASSERT returns early, and before TearDown frees
  // the form.
  TScopeExit finalize([] { lxTextEditFinalize(); });
  AddRows({{1, "abc.pdf"}, {2, "b.pdf"}, {3, "abd.pdf"}});
  view_->FilterRow()->SetVisible(true);
  view_->FilterRow()->SetApplyChanges(fracImmediately);
  // The prefix search is for text: the string column uses it, the integer column does not.
  ASSERT_TRUE(datei_->FilterRowUsesLike());
  EXPECT_FALSE(nr_->FilterRowUsesLike());
  // In immediate mode the wildcard is added to what has been typed so far: "ab" is stored as
  // "ab%", which matches "abc.pdf" and "abd.pdf" but not "b.pdf".
  datei_->SetFilterRowEditValue(Variant("ab"));
  ASSERT_NE(FilterOf(datei_), nullptr);
  EXPECT_EQ(FilterOf(datei_)->OperatorKind(), fokLike);
  EXPECT_EQ(VarToStr(FilterOf(datei_)->Value()), "ab%");
  EXPECT_EQ(view_->DataController()->GetRowCount(), 2);
  // The editor sees the text without the wildcard it did not type.
  EXPECT_EQ(VarToStr(datei_->GetFilterRowEditValue()), "ab");
  // The applied filter also goes into the list of recently used ones.
  EXPECT_EQ(view_->Filtering()->MRUItems().GetCount(), 1);

  // Applied when the cell is left, the text is taken as typed.
  view_->FilterRow()->SetApplyChanges(fracOnCellExit);
  // The new condition replaces "ab%". No wildcard is added this time, so only the exact "b.pdf"
  // remains.
  datei_->SetFilterRowEditValue(Variant("b.pdf"));
  EXPECT_EQ(FilterOf(datei_)->OperatorKind(), fokEqual);
  EXPECT_EQ(view_->DataController()->GetRowCount(), 1);
}

}  // namespace grid_table_view_win_test

namespace grid_table_view_win_test {

TEST_F(TableViewModelTest, AGroupSummaryTakesTheColumnStyleThenTheViewStyleThenTheGroupColours) {
  AddRows({{1, "b"}, {2, "a"}, {3, "b"}});
  ASSERT_TRUE(datei_->GroupBy(0));
  // Creates the summary item shown in the group rows. It belongs to "Nr.", so the column style
  // tried below has to be set on that column and not on the grouped one.
  nr_->Summary()->SetGroupKind(skSum);
  TlxDataSummaryItem* item = nr_->Summary()->SummaryItem(TlxGridColumnSummary::kGroup);
  ASSERT_NE(item, nullptr);
  auto* group = dynamic_cast<TlxGridGroupRow*>(view_->GetViewData()->Records(0));
  ASSERT_NE(group, nullptr);

  // Nothing assigned: down to the group row's colours.
  TlxPaintParams params;
  // The column is not passed; it has to be found through the summary item.
  view_->Styles()->GetGroupSummaryCellParams(group, item, params);
  EXPECT_EQ(params.Color, view_->LookAndFeelPainter()->GetDefaultGroupColor());

  auto* view_summary = new TlxStyle(form_);
  view_summary->SetColor(clOlive);
  view_->Styles()->SetStyle(TlxGridTableViewStyles::kGroupSummary, view_summary);
  view_->Styles()->GetGroupSummaryCellParams(group, item, params);
  EXPECT_EQ(params.Color, clOlive);

  auto* column_summary = new TlxStyle(form_);
  column_summary->SetColor(clAqua);
  // The view's style is still assigned, so aqua shows that the column's style ranks above it.
  nr_->Styles()->SetGroupSummary(column_summary);
  view_->Styles()->GetGroupSummaryCellParams(group, item, params);
  EXPECT_EQ(params.Color, clAqua);

  std::string text;
  group->GetGroupDisplayText(text);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix check. The next line asks that something follows, the summary, without fixing its
  // wording.
  EXPECT_EQ(text.rfind("Datei : a", 0), 0u);
  EXPECT_GT(text.size(), std::string("Datei : a").size());
}

}  // namespace grid_table_view_win_test

namespace grid_table_view_win_test {

TEST_F(TableViewModelTest, AHeaderClickFiresTheColumnThenTheView) {
  std::vector<std::string> calls;
  // The text shows whether a sender was passed, so a null sender would fail the comparison with
  // "column".
  datei_->SetOnHeaderClick([&calls](TObject* sender) { calls.push_back(sender != nullptr ? "column" : "none"); });
  view_->SetOnColumnHeaderClick(
      [&calls](TlxGridTableView*, TlxGridColumn* column) { calls.push_back("view " + column->Caption()); });
  datei_->DoHeaderClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"column", "view Datei"}));

  // A handler that frees the column ends the step there.
  calls.clear();
  TlxGridColumn* doomed = datei_;
  // The column is captured by value and the call is noted before the delete, because the handler's
  // captures may be gone together with the column afterwards.
  doomed->SetOnHeaderClick([&calls, doomed](TObject*) {
    calls.push_back("freeing");
    delete doomed;
  });
  // The view's handler is still set, yet must not run: it would be given a freed column, and it
  // reads the caption. Code that follows a handler call has to check that the column still exists.
  doomed->DoHeaderClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"freeing"}));
  EXPECT_EQ(view_->ColumnCount(), 1);
}

TEST_F(TableViewModelTest, AssigningAViewCopiesItsSpecialRowsAndPreview) {
  // A second view on the same grid serves as the source. Each value set on it differs from the
  // default, so a value found in view_ must have been copied.
  TStandInTableView* other = lxCreateGridView<TStandInTableView>(form_);
  other->SetParentComponent(grid_);
  other->FilterRow()->SetVisible(true);
  other->FilterRow()->SetApplyChanges(fracImmediately);
  other->NewItemRow()->SetSeparatorWidth(9);
  other->Preview()->SetMaxLineCount(7);
  other->OptionsView()->SetFooter(true);
  view_->Assign(other);
  EXPECT_TRUE(view_->FilterRow()->Visible());
  // Copying the option is not enough; the filter row object has to have been created as well.
  EXPECT_NE(view_->GetViewData()->FilterRow(), nullptr);
  EXPECT_EQ(view_->FilterRow()->ApplyChanges(), fracImmediately);
  EXPECT_EQ(view_->NewItemRow()->SeparatorWidth(), 9);
  EXPECT_EQ(view_->Preview()->MaxLineCount(), 7);

  view_->AssignLayout(other);
  EXPECT_TRUE(view_->OptionsView()->Footer());
}

}  // namespace grid_table_view_win_test

namespace grid_table_view_win_test {

TEST_F(TableViewModelTest, AStyleSheetOfTheTableViewSuppliesAssignedStyles) {
  auto* sheet = new TlxGridTableViewStyleSheet(form_);
  // The sheet hands out its styles as a general object, and the cast proves that it holds the
  // table view's own kind, with the same style indexes as the view.
  auto* sheet_styles = dynamic_cast<TlxGridTableViewStyles*>(sheet->StylesObject());
  ASSERT_NE(sheet_styles, nullptr);
  auto* header = new TlxStyle(form_);
  header->SetColor(clTeal);
  sheet_styles->SetStyle(TlxGridTableViewStyles::kHeader, header);
  // Nothing is assigned to the column or directly to the view, so the teal found through the
  // column's header lookup can only come from the sheet.
  view_->Styles()->SetStyleSheet(sheet);
  ASSERT_EQ(view_->Styles()->StyleSheet(), sheet);
  TlxPaintParams params;
  datei_->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, clTeal);
}

}  // namespace grid_table_view_win_test
