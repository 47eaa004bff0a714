// Deleting many records of an in-memory dataset in one pass: the same
// records leave, in the same order, as deleting them one by one would
// leave, and the cursor, bookmarks and links stay sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/client_data_set.h"
#include "platform/db/db_errors.h"
#include "tests/platform/db/file_list.h"

namespace {

using db_test::TFileList;

// Rows keyed 1 ... count, more than the helper's dates of one month allow.
void AddKeyedRows(TFileList& list, int32_t count) {
  // Every row has the same size and date; only path and key vary. The keys rise with the position,
  // so in a fresh list key and record number agree.
  for (int32_t key = 1; key <= count; ++key)
    list.Add("C:\\r" + std::to_string(key) + ".pdf", 1.0, 45000.0, key);
}

// The keys left after deleting the rows whose key is in `leaving`, one
// Delete each: what the bulk removal must leave.
std::vector<int32_t> KeysAfterOneByOne(int rows, const std::set<int32_t>& leaving) {
  // Delete already puts the cursor on the following record, so Next is called only for a row that
  // stays; calling it after a Delete would skip a row. Deleting the last row can lead back to a
  // row already kept, which is harmless since its key is not in the set.
  TFileList list;
  AddKeyedRows(list, rows);
  list.cds->First();
  while (!list.cds->Eof()) {
    if (leaving.contains(list.sortkey->AsInteger()))
      list.cds->Delete();
    else
      list.cds->Next();
  }
  return list.Keys();
}

TEST(DeleteRecords, LeavesWhatDeletingOneByOneLeavesInAnyShape) {
  // A number of rows and the keys to remove from them. The name appears in failure messages.
  struct Shape {
    const char* name;
    int rows;
    std::set<int32_t> leaving;
  };
  std::set<int32_t> every_second;
  std::set<int32_t> all;
  for (int32_t key = 1; key <= 200; ++key) {
    all.insert(key);
    if (key % 2 == 0)
      every_second.insert(key);
  }
  // The shapes cover the borders of a bulk removal: nothing to remove, either end, a gap of
  // adjacent rows, many separate gaps (100 of 200 rows) and nothing left. The unknown keys 0, 11
  // and 99 lie outside 1 to 10 and must have no effect.
  const Shape shapes[] = {
      {"none", 10, {}},
      {"unknown keys", 10, {0, 11, 99}},
      {"first", 10, {1}},
      {"last", 10, {10}},
      {"first, middle and last", 10, {1, 5, 10}},
      {"a run", 10, {3, 4, 5, 6}},
      {"every second", 200, every_second},
      {"all", 200, all},
      {"one row, gone", 1, {1}},
  };
  for (const Shape& shape : shapes) {
    TFileList list;
    AddKeyedRows(list, shape.rows);
    // The question receives no argument and reads the field instead, so DeleteRecords has to show
    // each record through the fields while it asks.
    list.cds->DeleteRecords([&] { return shape.leaving.contains(list.sortkey->AsInteger()); });
    EXPECT_EQ(list.Keys(), KeysAfterOneByOne(shape.rows, shape.leaving)) << shape.name;
    EXPECT_EQ(list.cds->RecordCount(), static_cast<int32_t>(list.Keys().size())) << shape.name;
  }
}

TEST(DeleteRecords, TheCursorKeepsItsRecordOrTakesTheNextOneLeft) {
  // The cursor's place before the removal, the keys to remove, and the key the cursor must stand
  // on afterwards.
  struct Case {
    const char* name;
    int32_t cursor_key;
    std::set<int32_t> leaving;
    int32_t key_after;  // 0: no record left
  };
  // With six rows and the cursor on 4, removing 3 to 5 leads to 6, the next one left. Removing 4
  // to 6 leaves nothing behind the cursor, so it goes back to 3.
  const Case cases[] = {
      {"its record stays", 4, {1, 2, 6}, 4},
      {"its record leaves", 4, {3, 4, 5}, 6},
      {"it and all after it leave", 4, {4, 5, 6}, 3},
      {"everything leaves", 2, {1, 2, 3, 4, 5, 6}, 0},
  };
  for (const Case& c : cases) {
    TFileList list;
    list.AddRows(6);
    // Works as a search by key only because the fresh rows are numbered like their keys.
    list.cds->SetRecNo(c.cursor_key);
    list.cds->DeleteRecords([&] { return c.leaving.contains(list.sortkey->AsInteger()); });
    if (c.key_after == 0) {
      EXPECT_TRUE(list.cds->IsEmpty()) << c.name;
      EXPECT_TRUE(list.cds->Eof()) << c.name;
      continue;
    }
    EXPECT_EQ(list.sortkey->AsInteger(), c.key_after) << c.name << ": the fields read the cursor's record";
    // The record number must agree with the fields. If 1, 2 and 6 leave, the rows are 3, 4, 5; key
    // 4 then has number 2 and is found at index 1.
    const int32_t record_number = list.cds->RecNo();
    EXPECT_EQ(list.Keys()[static_cast<size_t>(record_number - 1)], c.key_after) << c.name;
  }
}

TEST(DeleteRecords, BookmarksOfTheRecordsLeftStayValidAndTheOthersDoNot) {
  TFileList list;
  list.AddRows(8);
  std::vector<TBookmark> marks;
  for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
    marks.push_back(list.cds->Bookmark());
  // Removes keys 3 and 6, so records move up both between and behind the gaps while the bookmarks
  // were taken before.
  list.cds->DeleteRecords([&] { return list.sortkey->AsInteger() % 3 == 0; });
  for (size_t index = 0; index < marks.size(); ++index) {
    // The marks were collected from the first row on, so index 0 belongs to key 1.
    const int32_t key = static_cast<int32_t>(index) + 1;
    ASSERT_EQ(list.cds->BookmarkValid(marks[index]), key % 3 != 0) << key;
    if (key % 3 == 0) {
      // An outdated bookmark must raise and not lead to whichever record now has that place.
      EXPECT_THROW(list.cds->GotoBookmark(marks[index]), EDatabaseError) << key;
      continue;
    }
    list.cds->GotoBookmark(marks[index]);
    EXPECT_EQ(list.sortkey->AsInteger(), key);
  }
  // The records left stay editable and new ones are appended after them.
  list.Add("C:\\neu.pdf", 1, 0, 9);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 2, 4, 5, 7, 8, 9}));
}

TEST(DeleteRecords, UnderAFilterOnlyTheFilteredRecordsAreAskedAndTheHiddenOnesStay) {
  TFileList list;
  list.AddRows(10);
  list.cds->SetFilter("Sortkey > 4");
  list.cds->SetFiltered(true);
  std::vector<int32_t> asked;
  // The list of asked keys shows that each visible record is asked exactly once and in order. Keys
  // 2 and 4 would also meet the condition, but the filter hides them and they survive.
  list.cds->DeleteRecords([&] {
    asked.push_back(list.sortkey->AsInteger());
    return list.sortkey->AsInteger() % 2 == 0;
  });
  EXPECT_EQ(asked, (std::vector<int32_t>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{5, 7, 9}));
  list.cds->SetFiltered(false);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 9}));
}

TEST(DeleteRecords, LinksAreToldOnceAndAFailingQuestionDeletesNothing) {
  TFileList list;
  list.AddRows(5);
  list.cds->SetRecNo(3);
  db_test::TRecordingLink link;
  link.SetDataSource(list.source);
  // Takes away the notes caused by attaching the link, so that only those of the removal are
  // counted.
  link.Take();
  // Four records leave, yet one "changed" is expected. The cursor stands on key 3, the record that
  // stays, so no scroll is reported.
  list.cds->DeleteRecords([&] { return list.sortkey->AsInteger() != 3; });
  const std::vector<std::string> told = link.Take();
  EXPECT_EQ(std::count(told.begin(), told.end(), "changed"), 1);
  EXPECT_EQ(
      std::count_if(told.begin(), told.end(), [](const std::string& note) { return note.starts_with("scrolled"); }), 0);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{3}));

  // One record is left from the first part, so there are five now. That is the count expected
  // after the failed call.
  list.AddRows(4);
  list.cds->SetRecNo(2);
  const int32_t cursor_key = list.sortkey->AsInteger();
  link.Take();
  // The exception reaches the caller with its own type. Records already answered with true must
  // stay as well, so nothing may be removed before the last answer is in.
  EXPECT_THROW(list.cds->DeleteRecords([&] {
    if (list.sortkey->AsInteger() == 3)
      throw std::runtime_error("no answer");
    return true;
  }),
               std::runtime_error);
  EXPECT_EQ(list.sortkey->AsInteger(), cursor_key) << "the fields read the cursor's record again";
  EXPECT_EQ(list.cds->RecordCount(), 5);
  // Other notes are allowed, but none that tells the links of a change or a scroll that did not
  // happen.
  for (const std::string& note : link.Take())
    EXPECT_TRUE(note != "changed" && !note.starts_with("scrolled")) << note;
}

TEST(DeleteRecords, APendingEditIsPostedFirstAndAReadOnlyDataSetRefuses) {
  TFileList list;
  list.AddRows(3);
  list.cds->SetRecNo(2);
  list.cds->Edit();
  list.datei->SetAsString("C:\\geaendert.pdf");
  // The edited record has key 2 and stays, with the cursor on it. Its new path must still be there
  // in browse state, so the edit was posted and not cancelled.
  list.cds->DeleteRecords([&] { return list.sortkey->AsInteger() == 1; });
  EXPECT_EQ(list.cds->State(), dsBrowse);
  EXPECT_EQ(list.datei->AsString(), "C:\\geaendert.pdf");

  list.cds->SetReadOnly(true);
  EXPECT_THROW(list.cds->DeleteRecords([] { return true; }), EDatabaseError);
  // Three rows less key 1 make two; the refused call has removed none of them.
  EXPECT_EQ(list.cds->RecordCount(), 2);
}

}  // namespace
