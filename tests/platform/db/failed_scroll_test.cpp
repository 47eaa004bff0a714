// A move of the cursor onto a record that cannot be read (its calculated
// fields raise) leaves the cursor on the record it stood on, with that
// record's values, Bof and Eof as they were, and no scroll told: whatever
// the program writes next reaches the record its controls show. Every way
// the cursor moves is one row; the program's handler runs once per failed
// move, also when no record can be read at all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/db/failing_records.h"
#include "tests/platform/db/file_list.h"

namespace failed_scroll_test {

using db_test::TFailingRecords;

struct TMove {
  const char* what;
  int32_t start;  // the customer the cursor stands on
  const char* bad_name;
  std::function<void(TFailingRecords&, const TBookmark&)> move;
};

// Five customers; the bookmark passed to a move is that of customer 3.
const TMove kMoves[] = {
    {"Next", 2, "Kunde 3", [](TFailingRecords& data, const TBookmark&) { data.cds.Next(); }},
    {"Prior", 4, "Kunde 3", [](TFailingRecords& data, const TBookmark&) { data.cds.Prior(); }},
    {"First", 4, "Kunde 1", [](TFailingRecords& data, const TBookmark&) { data.cds.First(); }},
    {"Last", 2, "Kunde 5", [](TFailingRecords& data, const TBookmark&) { data.cds.Last(); }},
    {"MoveBy", 1, "Kunde 3", [](TFailingRecords& data, const TBookmark&) { data.cds.MoveBy(2); }},
    {"MoveBy past the end", 2, "Kunde 5", [](TFailingRecords& data, const TBookmark&) { data.cds.MoveBy(10); }},
    {"SetRecNo", 5, "Kunde 3", [](TFailingRecords& data, const TBookmark&) { data.cds.SetRecNo(3); }},
    {"Locate", 1, "Kunde 3", [](TFailingRecords& data, const TBookmark&) { data.cds.Locate("Nr", Variant(3), {}); }},
    {"GotoBookmark", 5, "Kunde 3", [](TFailingRecords& data, const TBookmark& third) { data.cds.GotoBookmark(third); }},
};

class FailedScrollTest : public ::testing::TestWithParam<bool> {};

// Without and with every record failing: the put-back must not read the
// record it returns to again, or a handler that fails everywhere would
// raise a second time while the first error unwinds.
TEST_P(FailedScrollTest, LeavesTheCursorOnItsRecordForEveryMove) {
  const bool every_record = GetParam();
  for (const TMove& m : kMoves) {
    SCOPED_TRACE(m.what);
    TFailingRecords data;
    data.AddCustomers(5);
    data.cds.SetRecNo(3);
    const TBookmark third = data.cds.GetBookmark();
    data.cds.SetRecNo(m.start);
    db_test::TRecordingLink link;
    link.SetDataSource(&data.source);
    int after_scroll = 0;
    data.cds.AfterScroll = [&](TDataSet*) { ++after_scroll; };
    const bool bof = data.cds.Bof();
    const bool eof = data.cds.Eof();
    data.bad_name = m.bad_name;
    data.every_record = every_record;
    data.armed = true;
    link.Take();

    std::vector<std::string> errors;
    try {
      m.move(data, third);
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }

    EXPECT_EQ(errors, std::vector<std::string>{data.Error()});
    EXPECT_EQ(data.raises, 1) << "the handler ran once, for the record the move wanted";
    EXPECT_EQ(data.cds.RecNo(), m.start);
    EXPECT_EQ(data.nr->AsInteger(), m.start);
    EXPECT_EQ(data.anzeige->AsString(), "[Kunde " + std::to_string(m.start) + "]");
    EXPECT_EQ(data.cds.Bof(), bof);
    EXPECT_EQ(data.cds.Eof(), eof);
    EXPECT_EQ(after_scroll, 0);
    for (const std::string& notice : link.Take())
      EXPECT_NE(notice.rfind("scrolled", 0), 0u) << notice;

    // The program's next write reaches the record the cursor stayed on.
    data.armed = false;
    data.cds.Edit();
    data.name->SetAsString("Neu");
    data.cds.Post();
    std::vector<std::string> expected = {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};
    expected[m.start - 1] = "Neu";
    EXPECT_EQ(data.Names(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(FailedScroll, FailedScrollTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("EveryRecordFails") : std::string("OneRecordFails");
                         });

// Once the handler is quiet again the same move goes through and is told.
TEST(FailedScroll, TheSameMoveSucceedsOnceTheRecordCanBeRead) {
  TFailingRecords data;
  data.AddCustomers(5);
  data.cds.SetRecNo(2);
  db_test::TRecordingLink link;
  link.SetDataSource(&data.source);
  data.armed = true;
  EXPECT_THROW(data.cds.Next(), Exception);
  data.armed = false;
  link.Take();
  data.cds.Next();
  EXPECT_EQ(data.nr->AsInteger(), 3);
  EXPECT_EQ(data.anzeige->AsString(), "[Kunde 3]");
  EXPECT_EQ(link.Take(), (std::vector<std::string>{"check", "scrolled 1"}));
}

}  // namespace failed_scroll_test
