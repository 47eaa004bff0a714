/*
 * Runs the same conditions through two filters and compares the rows: the controller testing
 * records itself, and the dataset applying the expression text built by the criteria. A test binds
 * a grid, adds conditions to its criteria and sets Active; AutoDataSetFilter then passes the text
 * on to the dataset's Filter and Filtered. FiltersRecordsItself tells whether the controller does
 * the work. Further tests cover the change handler, null tests for queries, copied settings, and a
 * load that fails partway.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/db/db_data_filter_criteria.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/db_data_test_query.h"

namespace {

using db_data_test::TFileListGrid;
using Keys = std::vector<int32_t>;

// The conditions are added by a function because they refer to the columns of one particular
// fixture, and the loop makes a new fixture for each case.
struct TFilterCase {
  const char* name;
  std::function<void(TFileListGrid&, TlxDBDataFilterCriteria&)> build;
};

// With AutoDataSetFilter the criteria's expression becomes the dataset's
// filter: the dataset must accept it and select what the controller's own
// filter selects.
TEST(DBDataFilterTest, TheDataSetFilterSelectsWhatTheControllerFilterSelects) {
  const TFilterCase cases[] = {
      {"equal",
       [](TFileListGrid& f, TlxDBDataFilterCriteria& c) {
         c.AddItem(nullptr, f.grid.GetItem(f.grid.sortkey), fokEqual, Variant(2), "2");
       }},
      {"greater",
       [](TFileListGrid& f, TlxDBDataFilterCriteria& c) {
         c.AddItem(nullptr, f.grid.GetItem(f.groesse), fokGreater, Variant(250.0), "250");
       }},
      {"like",
       [](TFileListGrid& f, TlxDBDataFilterCriteria& c) {
         // The percent sign stands for a run of characters and the underscore for exactly one, so
         // "C:\\f1.pdf" matches and "C:\\ohne.pdf" does not.
         c.AddItem(nullptr, f.grid.GetItem(f.datei), fokLike, Variant("%f_.pdf"), "");
       }},
      {"null",
       [](TFileListGrid& f, TlxDBDataFilterCriteria& c) {
         c.AddItem(nullptr, f.grid.GetItem(f.groesse), fokEqual, Variant::Null(), "");
       }},
      {"or",
       [](TFileListGrid& f, TlxDBDataFilterCriteria& c) {
         // Joined by AND the two conditions would select nothing, as no key is both 1 and between
         // 3 and 4. With OR the keys 1, 3 and 4 remain.
         c.Root().SetBoolOperatorKind(fbkOr);
         c.AddItem(nullptr, f.grid.GetItem(f.grid.sortkey), fokEqual, Variant(1), "");
         c.AddItem(nullptr, f.grid.GetItem(f.grid.sortkey), fokBetween, VarArrayOf({Variant(3), Variant(4)}), "");
       }},
  };
  for (const TFilterCase& test : cases) {
    SCOPED_TRACE(test.name);
    TFileListGrid fixture;
    fixture.files.AddRows(4);
    // A fifth row without a size and with a differently formed path: it is the row the null case
    // has to find and the like case has to leave out.
    fixture.files.cds->Append();
    fixture.files.datei->SetAsString("C:\\ohne.pdf");
    fixture.files.sortkey->SetAsInteger(5);
    fixture.files.cds->Post();
    fixture.Bind();
    TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
    test.build(fixture, filter);
    filter.SetActive(true);
    // Taken while the controller still filters by itself, this is the expected result for the
    // dataset's filter below.
    const Keys by_controller = fixture.grid.Keys();
    EXPECT_TRUE(filter.FiltersRecordsItself());
    EXPECT_FALSE(fixture.files.cds->Filtered());

    filter.SetAutoDataSetFilter(true);
    EXPECT_FALSE(filter.FiltersRecordsItself());
    EXPECT_TRUE(fixture.files.cds->Filtered());
    EXPECT_EQ(fixture.files.cds->Filter(), filter.BuildExpressionText());
    // The dataset now withholds the other records, so the controller's record count itself shrinks
    // to the number of matches.
    EXPECT_EQ(fixture.grid.GetRecordCount(), static_cast<int32_t>(by_controller.size()));
    EXPECT_EQ(fixture.grid.Keys(), by_controller);
    EXPECT_EQ(fixture.files.Keys(), by_controller);
  }
}

TEST(DBDataFilterTest, AnEmptyCriteriaClearsTheDataSetFilter) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.Bind();
  TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
  filter.AddItem(nullptr, fixture.grid.GetItem(fixture.grid.sortkey), fokEqual, Variant(2), "2");
  filter.SetActive(true);
  filter.SetAutoDataSetFilter(true);
  ASSERT_TRUE(fixture.files.cds->Filtered());
  // Discards the loads counted during setup, so that the count checked at the end covers just the
  // removal of the conditions.
  fixture.grid.TakeLoads();

  filter.RemoveAllItems();
  EXPECT_EQ(fixture.files.cds->Filter(), "");
  EXPECT_FALSE(fixture.files.cds->Filtered());
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3}));
  // The dataset's one notification reloaded the controller once.
  EXPECT_EQ(fixture.grid.TakeLoads(), 1);
}

// Installing the handler is enough to take the filtering away from the controller;
// AutoDataSetFilter is not switched on here. The last text seen is the one compared, so the test
// does not depend on how often adding a condition calls the handler.
TEST(DBDataFilterTest, BeforeChangeSeesTheDataSetAndTheExpression) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();
  TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
  std::vector<std::string> seen;
  filter.OnBeforeChange = [&](TlxDBDataFilterCriteria*, TDataSet* dataset, const std::string& text) {
    seen.push_back(dataset->Name() + ": " + text);
  };
  filter.AddItem(nullptr, fixture.grid.GetItem(fixture.grid.sortkey), fokEqual, Variant(2), "2");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "cdsDateien: " + filter.BuildExpressionText());
  // The handler filters instead of the controller.
  filter.SetActive(true);
  EXPECT_FALSE(filter.FiltersRecordsItself());
}

// In SQL a comparison with NULL is not true even for a null value, so a query needs IS NULL and IS
// NOT NULL in place of the equality operators.
TEST(DBDataFilterTest, AQueryDataSetGetsSqlNullTests) {
  TComponent owner(nullptr);
  auto* query = new db_data_test::TFileQuery(&owner);
  query->Open();
  auto* source = new TDataSource(&owner);
  source->SetDataSet(query);
  db_data_test::TTestDBGrid grid;
  const int32_t path = grid.AddColumn("Datei");
  grid.SetDataSource(source);
  TlxDBDataFilterCriteria& filter = grid.DBFilter();

  filter.AddItem(nullptr, grid.GetItem(path), fokEqual, Variant::Null(), "");
  EXPECT_EQ(filter.BuildExpressionText(), "(Datei IS NULL)");
  // The first condition has to go, or the next text would hold both.
  filter.RemoveAllItems();
  filter.AddItem(nullptr, grid.GetItem(path), fokNotEqual, Variant::Null(), "");
  EXPECT_EQ(filter.BuildExpressionText(), "(Datei IS NOT NULL)");

  // A dataset that is no query keeps the controller's own null tests.
  TFileListGrid fixture;
  fixture.Bind();
  fixture.grid.DBFilter().AddItem(nullptr, fixture.grid.GetItem(fixture.datei), fokEqual, Variant::Null(), "");
  EXPECT_NE(fixture.grid.DBFilter().BuildExpressionText(), "(Datei IS NULL)");
  grid.SetDataSource(nullptr);
}

// Neither grid has a data source, so the settings can be changed, copied and reset without a
// dataset. Both are set to the opposite of their defaults, so a value that was not copied would
// show.
TEST(DBDataFilterTest, AssigningAndResettingCoverTheDataSetSettings) {
  db_data_test::TTestDBGrid from;
  db_data_test::TTestDBGrid to;
  from.DBFilter().SetAutoDataSetFilter(true);
  from.DBFilter().SetIgnoreOrigin(false);
  to.DBFilter().AssignFrom(&from.DBFilter(), false);
  EXPECT_TRUE(to.DBFilter().AutoDataSetFilter());
  EXPECT_FALSE(to.DBFilter().IgnoreOrigin());
  to.DBFilter().ResetToDefaults();
  EXPECT_FALSE(to.DBFilter().AutoDataSetFilter());
  EXPECT_TRUE(to.DBFilter().IgnoreOrigin());
}

// The dataset filter read from a component stream that breaks off anywhere
// keeps everything it had: its settings, Active, its conditions, and so the
// dataset's Filter and Filtered and the rows shown.
TEST(DBDataFilterTest, AComponentStreamThatBreaksOffLeavesTheDataSetFilterAsItWas) {
  TFileListGrid written;
  written.files.AddRows(4);
  written.Bind();
  TlxDBDataFilterCriteria& source = written.grid.DBFilter();
  {
    // Groups the six changes that follow. The inner block ends the scope before the criteria is
    // written to the stream.
    TlxFilterChangesScope changes(source);
    source.AddItem(nullptr, written.grid.GetItem(written.datei), fokGreater, Variant("C:\\f2.pdf"), "C:\\f2.pdf");
    source.SetDateTimeFormat("yyyy-mm-dd");
    source.SetIgnoreOrigin(false);
    source.SetOptions(lxFilterOption(fcoCaseInsensitive));
    source.SetActive(true);
    source.SetAutoDataSetFilter(true);
  }
  TMemoryStream whole;
  source.SaveToComponentStream(whole);
  // A reference into the stream's own buffer, so whole must outlive the loop and not be written to
  // while it runs.
  const std::vector<uint8_t>& bytes = whole.Bytes();

  // The columns of this grid carry neither ids nor names: its condition
  // cannot be found again through a stream, only kept.
  TFileListGrid target;
  target.files.AddRows(4);
  target.Bind();
  TlxDBDataFilterCriteria& filter = target.grid.DBFilter();
  filter.AddItem(nullptr, target.grid.GetItem(target.grid.sortkey), fokEqual, Variant(2), "2");
  filter.SetActive(true);
  filter.SetAutoDataSetFilter(true);
  const std::string expression = filter.BuildExpressionText();
  const Keys keys = target.grid.Keys();
  ASSERT_EQ(keys, (Keys{2}));
  ASSERT_EQ(target.files.cds->Filter(), expression);
  // Runs over the proper prefixes, from no bytes up to all but the last one. The same criteria
  // takes every attempt, so a trace left by one failed load would show in the checks of that
  // round.
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TMemoryStream part;
    part.WriteBuffer(bytes.data(), static_cast<int64_t>(length));
    // Writing leaves the position at the end; without the rewind the load would find nothing to
    // read, whatever the length.
    part.SetPosition(0);
    EXPECT_THROW(filter.LoadFromComponentStream(part), Exception);
    EXPECT_EQ(filter.BuildExpressionText(), expression);
    EXPECT_TRUE(filter.Active());
    EXPECT_TRUE(filter.AutoDataSetFilter());
    EXPECT_TRUE(filter.IgnoreOrigin());
    EXPECT_EQ(filter.DateTimeFormat(), "");
    EXPECT_EQ(filter.Options(), 0);
    // The failed load must also release its lock on the criteria, or later changes would be held
    // back.
    EXPECT_EQ(filter.LockCount(), 0);
    EXPECT_TRUE(target.files.cds->Filtered());
    EXPECT_EQ(target.files.cds->Filter(), expression);
    EXPECT_EQ(target.grid.Keys(), keys);
  }

  whole.SetPosition(0);
  filter.LoadFromComponentStream(whole);
  EXPECT_EQ(filter.BuildExpressionText(), source.BuildExpressionText());
  EXPECT_FALSE(filter.IgnoreOrigin());
  EXPECT_EQ(filter.DateTimeFormat(), "yyyy-mm-dd");
  EXPECT_EQ(target.files.cds->Filter(), source.BuildExpressionText());
  // The loaded condition replaces the one on key 2: paths greater than "C:\\f2.pdf" are those of
  // the files 3 and 4.
  EXPECT_EQ(target.grid.Keys(), (Keys{3, 4}));
}

}  // namespace
