/*
 * Pins down what a bookmark means to a client dataset: it names one record rather than a position,
 * and it belongs to the dataset that gave it out. The tests mostly fill a TFileList, whose rows
 * carry sort keys counting up from 1, take bookmarks and then change the records or the cursor.
 * Sort key and record number together show where the cursor ended up. Where controls matter, a
 * recording link logs what they are told, and Take hands over that log and clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/platform/db/file_list.h"

namespace {

using db_test::TFileList;

TEST(Bookmarks, SurviveInsertsAndDeletesOfOtherRecords) {
  TFileList list;
  list.AddRows(5);
  list.cds->SetRecNo(4);
  const TBookmark fourth = list.cds->GetBookmark();
  list.cds->SetRecNo(2);
  const TBookmark second = list.cds->GetBookmark();

  // The keys go from 1, 2, 3, 4, 5 to 100, 2, 3, 4: key 1 is deleted, 100 is inserted before key
  // 2, and key 5 is deleted at the end. The marked records keep the numbers 2 and 4 because one
  // row left and one arrived in front of them.
  list.cds->First();
  list.cds->Delete();
  list.cds->Insert();
  list.sortkey->SetAsInteger(100);
  list.cds->Post();
  list.cds->Last();
  list.cds->Delete();

  list.cds->GotoBookmark(fourth);
  EXPECT_EQ(list.sortkey->AsInteger(), 4);
  EXPECT_EQ(list.cds->RecNo(), 4);
  list.cds->GotoBookmark(second);
  EXPECT_EQ(list.sortkey->AsInteger(), 2);
  EXPECT_TRUE(list.cds->BookmarkValid(fourth));
  EXPECT_LT(list.cds->CompareBookmarks(second, fourth), 0);
  EXPECT_GT(list.cds->CompareBookmarks(fourth, second), 0);
  EXPECT_EQ(list.cds->CompareBookmarks(fourth, fourth), 0);
  // An empty bookmark sorts before a real one and equals another empty one, so it can be compared
  // without raising.
  EXPECT_LT(list.cds->CompareBookmarks(TBookmark(), fourth), 0);
  EXPECT_EQ(list.cds->CompareBookmarks(TBookmark(), TBookmark()), 0);
}

TEST(Bookmarks, OfADeletedRecordIsInvalidAndCannotBeGone) {
  TFileList list;
  list.AddRows(3);
  list.cds->SetRecNo(2);
  const TBookmark bookmark = list.cds->Bookmark();
  // Deleting record 2 of 3 leaves the cursor on the record with key 3, and the refused jump below
  // must not move it from there.
  list.cds->Delete();
  EXPECT_FALSE(list.cds->BookmarkValid(bookmark));
  try {
    list.cds->GotoBookmark(bookmark);
    FAIL() << "went to a deleted record";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "cdsDateien: Datensatz nicht gefunden");
  }
  EXPECT_EQ(list.sortkey->AsInteger(), 3);

  // Emptying starts new ids: old bookmarks never point at new records.
  list.cds->First();
  const TBookmark first = list.cds->Bookmark();
  list.cds->EmptyDataSet();
  // The new rows repeat the old keys, so a bookmark matched by key or position would count as
  // valid again.
  list.AddRows(3);
  EXPECT_FALSE(list.cds->BookmarkValid(first));
  EXPECT_THROW(list.cds->GotoBookmark(first), EDatabaseError);
}

TEST(Bookmarks, OfAnotherDatasetOrMalformedRaise) {
  TFileList list;
  TFileList other;
  list.AddRows(2);
  other.AddRows(2);
  // Both lists hold the same rows, so only the dataset it came from sets this bookmark apart.
  // BookmarkValid answers false for it, while going to it or comparing it raises.
  const TBookmark foreign = other.cds->Bookmark();
  EXPECT_FALSE(list.cds->BookmarkValid(foreign));
  try {
    list.cds->GotoBookmark(foreign);
    FAIL() << "went to another dataset's bookmark";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "cdsDateien: Die Datensatzmarke gehört zu einer anderen Datenmenge");
  }
  EXPECT_THROW(list.cds->GotoBookmark("garbage"), EDatabaseError);
  EXPECT_THROW(list.cds->CompareBookmarks(foreign, list.cds->Bookmark()), EDatabaseError);
  EXPECT_FALSE(list.cds->BookmarkValid("garbage"));
  // An empty bookmark goes nowhere.
  list.cds->GotoBookmark(TBookmark());
  EXPECT_EQ(list.cds->RecNo(), 2);
}

TEST(Bookmarks, EmptyWithoutARecordOrWhileInserting) {
  TFileList list;
  EXPECT_TRUE(list.cds->Bookmark().empty());
  // The record being inserted has no bookmark yet, just as an empty or a closed dataset has none.
  list.cds->Append();
  EXPECT_TRUE(list.cds->Bookmark().empty());
  list.cds->Cancel();
  list.cds->Close();
  EXPECT_TRUE(list.cds->Bookmark().empty());
  EXPECT_FALSE(list.cds->BookmarkValid("0123456789abcdef"));
}

TEST(Bookmarks, ScrollToTheMarkedRecordWithTheDistanceMoved) {
  TFileList list;
  list.AddRows(6);
  list.cds->SetRecNo(5);
  const TBookmark fifth = list.cds->Bookmark();
  list.cds->First();
  db_test::TRecordingLink link;
  link.SetDataSource(list.source);
  // Drops what attaching the link logged, so the next Take shows the jump alone: from record 1 to
  // record 5 is a distance of 4.
  link.Take();
  list.cds->GotoBookmark(fifth);
  EXPECT_EQ(link.Take(), (std::vector<std::string>{"check", "scrolled 4"}));
}

struct TInsertAfterCase {
  const char* what;
  // The record the new one goes after is deleted before the insert.
  bool named_record_gone;
  bool post;
  std::vector<int32_t> keys;
};

// A new record goes right after the record its bookmark names, whichever
// record the cursor stands on (here the fifth), or at the end once that
// record is gone; a cancel returns to the cursor's record. The bookmark
// is found by a key without moving the cursor.
TEST(Bookmarks, NameTheRecordANewOneIsInsertedAfterWhereverTheCursorStands) {
  const TInsertAfterCase cases[] = {
      {"posted", false, true, {1, 2, 100, 3, 4, 5}},
      {"cancelled", false, false, {1, 2, 3, 4, 5}},
      {"posted after the record named was deleted", true, true, {1, 3, 4, 5, 100}},
  };
  for (const TInsertAfterCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFileList list;
    list.AddRows(5);
    list.cds->SetRecNo(5);
    db_test::TRecordingLink link;
    link.SetDataSource(list.source);
    link.Take();
    const TBookmark second = list.cds->LocateBookmark("Sortkey", Variant(2), {});
    EXPECT_TRUE(list.cds->LocateBookmark("Sortkey", Variant(9), {}).empty());
    EXPECT_EQ(list.cds->RecNo(), 5) << "the search moved nothing";
    EXPECT_TRUE(link.Take().empty());
    // The delete takes the cursor away from the fifth record, so Last puts it back on key 5 before
    // the insert.
    if (c.named_record_gone) {
      list.cds->GotoBookmark(second);
      list.cds->Delete();
      list.cds->Last();
    }

    // Unlike GotoBookmark, this accepts the bookmark of a deleted record: with keys 1, 3, 4, 5
    // left, 100 goes to the end.
    list.cds->InsertAfter(second);
    list.sortkey->SetAsInteger(100);
    if (c.post)
      list.cds->Post();
    else
      list.cds->Cancel();

    EXPECT_EQ(list.sortkey->AsInteger(), c.post ? 100 : 5);
    EXPECT_EQ(list.Keys(), c.keys);
  }
}

}  // namespace
