/*
 * Checks which notifications a data link receives, and in what order, as a dataset and its data
 * source are driven through edits, moves, closing and destruction. In most tests a link is
 * attached to the source of a small file list, the list is acted on, and the log drained with
 * Take() is compared with the expected entries. Two local link classes go further: one raises from
 * its change handler, the other walks the dataset from inside it. The last tests cover the window
 * of records a link keeps around the cursor and the conditions for starting an edit through it.
 */
#include "platform/db/data_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/broken_invariants.h"
#include "tests/support/reported_errors.h"

namespace {

using db_test::TFileList;
using db_test::TRecordingLink;
using Log = std::vector<std::string>;

TEST(DataLinkNotifications, FollowAppendPostDeleteAndEmpty) {
  TFileList list;
  TRecordingLink link;
  link.SetDataSource(list.source);
  // Take() also empties the log, so each expectation covers only what happened since the previous
  // Take(). A step without one would leak its entries into the next comparison.
  EXPECT_EQ(link.Take(), Log{"active"});
  EXPECT_EQ(link.DataSet(), list.cds);

  list.cds->Append();
  EXPECT_EQ(link.Take(), (Log{"check", "editing", "changed"}));
  EXPECT_TRUE(link.Editing());
  list.datei->SetAsString("C:\\a.pdf");
  list.sortkey->SetAsInteger(1);
  EXPECT_EQ(link.Take(), (Log{"record Datei", "record Sortkey"}));
  list.cds->Post();
  // "update" comes first: links may still write pending values into the record before the post
  // leaves the edit state.
  EXPECT_EQ(link.Take(), (Log{"update", "check", "browsing", "changed"}));

  list.Add("C:\\b.pdf", 2, 0, 2);
  // Drops the entries of the added row. The cursor is now on the second record, which is why
  // First() reports -1.
  link.Take();
  list.cds->First();
  EXPECT_EQ(link.Take(), (Log{"check", "scrolled -1"}));
  list.cds->Next();
  EXPECT_EQ(link.Take(), (Log{"check", "scrolled 1"}));
  list.cds->Next();  // at the end: nothing moves
  EXPECT_EQ(link.Take(), Log{"check"});

  list.cds->Edit();
  // Starting an edit reports "record" without a field name, while the field writes above each name
  // their field.
  EXPECT_EQ(link.Take(), (Log{"check", "editing", "record"}));
  list.cds->Cancel();
  EXPECT_EQ(link.Take(), (Log{"check", "browsing", "changed"}));

  list.cds->Delete();
  EXPECT_EQ(link.Take(), (Log{"check", "changed"}));
  list.cds->EmptyDataSet();
  // Emptying the dataset logs no "check", unlike the Delete() before it.
  EXPECT_EQ(link.Take(), Log{"changed"});
  EXPECT_EQ(list.cds->RecordCount(), 0);

  list.cds->Close();
  EXPECT_EQ(link.Take(), Log{"inactive"});
  EXPECT_FALSE(link.Active());
}

TEST(DataLinkNotifications, DisableControlsHoldsThemBackUntilTheLastEnable) {
  TFileList list;
  list.AddRows(3);
  TRecordingLink link;
  link.SetDataSource(list.source);
  int changes = 0;
  list.source->OnDataChange = [&changes](TObject*, TField*) { ++changes; };
  link.Take();

  // Disabling nests: two calls need two enables. After the first enable the add, the move and the
  // delete are still held back, and the second folds them all into a single "changed".
  list.cds->DisableControls();
  list.cds->DisableControls();
  EXPECT_TRUE(list.cds->ControlsDisabled());
  list.Add("C:\\x.pdf", 1, 0, 4);
  list.cds->First();
  list.cds->Delete();
  list.cds->EnableControls();
  EXPECT_TRUE(link.Take().empty());
  list.cds->EnableControls();
  EXPECT_FALSE(list.cds->ControlsDisabled());
  EXPECT_EQ(link.Take(), Log{"changed"});
  EXPECT_EQ(changes, 1);

  // A state left different from the one at the first disable is reported
  // before the one data-set change.
  list.cds->DisableControls();
  // Browsing at the disable, editing at the enable: the difference in state is reported, but the
  // "check" an Edit() normally logs is not made up for.
  list.cds->Edit();
  list.cds->EnableControls();
  EXPECT_EQ(link.Take(), (Log{"editing", "changed"}));
  list.cds->Cancel();
  link.Take();

  // Closing inside the bracket leaves only the state change.
  list.cds->DisableControls();
  list.cds->Close();
  list.cds->EnableControls();
  EXPECT_EQ(link.Take(), Log{"inactive"});
  // An unbalanced enable does nothing (a broken bracket in checking builds).
  test_support::ScopedReleaseInvariants release;
  list.cds->EnableControls();
  EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  EXPECT_TRUE(link.Take().empty());
}

TEST(DataLinkNotifications, UpdateDataWritesWithoutEchoToTheWritingLink) {
  TFileList list;
  list.AddRows(1);
  TRecordingLink editor;
  TRecordingLink viewer;
  editor.SetDataSource(list.source);
  viewer.SetDataSource(list.source);
  // When asked to update, this link writes edited_text into edited_field, as an edit control would
  // with typed text.
  editor.edited_field = list.datei;
  editor.edited_text = "C:\\typed.pdf";
  ASSERT_TRUE(editor.Edit());
  editor.Take();
  viewer.Take();
  list.cds->Post();
  EXPECT_EQ(editor.Take(), (Log{"update", "check", "browsing", "changed"}));
  // The editor was attached first and is asked first. Its write reaches the viewer as "record
  // Datei" before the viewer's own "update", while the editor's log shows no entry for its own
  // write.
  EXPECT_EQ(viewer.Take(), (Log{"record Datei", "update", "check", "browsing", "changed"}));
  EXPECT_EQ(list.datei->AsString(), "C:\\typed.pdf");
}

TEST(DataLinkNotifications, FocusControlStopsAtTheLinkThatTakesIt) {
  TFileList list;
  list.AddRows(1);
  TRecordingLink first;
  TRecordingLink second;
  first.SetDataSource(list.source);
  second.SetDataSource(list.source);
  first.Take();
  second.Take();
  list.groesse->FocusControl();
  EXPECT_EQ(first.Take(), Log{"focus Groesse"});
  EXPECT_EQ(second.Take(), Log{"focus Groesse"});
  // Links are asked in the order they were attached, so once the first takes the focus the second
  // hears nothing.
  first.consume_focus = true;
  list.groesse->FocusControl();
  EXPECT_EQ(first.Take(), Log{"focus Groesse"});
  EXPECT_TRUE(second.Take().empty());
}

TEST(DataLinkNotifications, FieldPresentationChangesAreLayoutChanges) {
  TFileList list;
  TRecordingLink link;
  link.SetDataSource(list.source);
  link.Take();
  list.groesse->SetDisplayFormat("0,.###");
  list.datum->SetDisplayLabel("Geändert");
  list.datum->SetDisplayLabel("Geändert");  // the same text: no change
  list.datum->SetVisible(false);
  // Three entries for four calls, because setting an equal label is not reported.
  EXPECT_EQ(link.Take(), (Log{"layout", "layout", "layout"}));
  EXPECT_EQ(list.datum->DisplayName(), "Geändert");
}

TEST(DataLinkNotifications, DisabledOrDetachedSourceMakesTheLinkInactive) {
  TFileList list;
  TRecordingLink link;
  int state_changes = 0;
  list.source->OnStateChange = [&state_changes](TObject*) { ++state_changes; };
  link.SetDataSource(list.source);
  list.source->SetEnabled(false);
  EXPECT_EQ(list.source->State(), dsInactive);
  list.source->SetEnabled(true);
  link.SetDataSource(nullptr);
  EXPECT_EQ(link.Take(), (Log{"active", "inactive", "active", "inactive"}));
  // The source's event counts only the disable and the enable. The link's log has four entries
  // because attaching and detaching the link are reported to it as well.
  EXPECT_EQ(state_changes, 2);

  link.SetDataSource(list.source);
  link.Take();
  delete list.source;
  list.source = nullptr;
  EXPECT_EQ(link.Take(), Log{"inactive"});
  EXPECT_EQ(link.DataSource(), nullptr);
}

TEST(DataLinkNotifications, SwitchingBetweenOpenDatasetsReachesTheLinks) {
  TFileList first;
  TFileList second;
  first.AddRows(2);
  second.AddRows(5);
  TRecordingLink link;
  link.SetDataSource(first.source);
  first.source->SetDataSet(second.cds);
  EXPECT_EQ(link.Take(), (Log{"active", "inactive", "active"}));
  EXPECT_EQ(link.DataSet(), second.cds);
  second.cds->First();
  // AddRows(5) left the cursor on record 5, so going to record 1 is a scroll of 1 - 5 = -4.
  EXPECT_EQ(link.Take(), (Log{"check", "scrolled -4"}));
  EXPECT_TRUE(first.cds->Active());
}

TEST(DataLinkNotifications, DestroyedDatasetTurnsTheLinksInactive) {
  TFileList list;
  TRecordingLink link;
  link.SetDataSource(list.source);
  link.Take();
  delete list.cds;
  list.cds = nullptr;
  EXPECT_EQ(link.Take(), Log{"inactive"});
  EXPECT_EQ(list.source->DataSet(), nullptr);
}

// A view whose handler of a dataset's change raises, as a program's
// OnDataChanged that refuses the rows it is shown.
class TRaisingLink : public TDataLink {
 public:
  explicit TRaisingLink(std::string message) : message_(std::move(message)) {}
  ~TRaisingLink() override { SetDataSource(nullptr); }

  int heard = 0;

 protected:
  void DataSetChanged() override {
    // Counted before the throw, so a view that refuses the notice still counts as having heard it.
    ++heard;
    if (!message_.empty())
      throw EDatabaseError(message_);
  }

 private:
  std::string message_;
};

// Every view hears a notice although one refuses it, and what they raise
// is one failure of the notice: told once, the views that met a different
// error counted in its message, nothing left over to be reported elsewhere.
TEST(DataLinkNotifications, TheErrorsOfTheViewsAreOneFailureOfTheNotice) {
  struct TCase {
    std::vector<std::string> raised;  // per view; empty: the view takes it
    std::string told;
  };
  // The first error in view order gives the text. In the last row B and C differ from A while the
  // second A does not, which makes 2 further errors; a single one uses the singular sentence.
  const std::vector<TCase> cases{
      {{"Ansicht A"}, "Ansicht A"},
      {{"", "Ansicht A", ""}, "Ansicht A"},
      {{"Ansicht A", "Ansicht A", "Ansicht A"}, "Ansicht A"},
      {{"Ansicht A", "Ansicht B"}, "Ansicht A\r\n\r\nBeim Benachrichtigen der Ansichten folgte ein weiterer Fehler."},
      {{"Ansicht A", "", "Ansicht B", "Ansicht A", "Ansicht C"},
       "Ansicht A\r\n\r\nBeim Benachrichtigen der Ansichten folgten 2 weitere Fehler."},
  };
  for (const TCase& row : cases) {
    const test_support::TReportedErrors reported;
    TFileList list;
    list.AddRows(2);
    // Declared after the list, so the views are destroyed first and detach from a source that
    // still exists.
    std::vector<std::unique_ptr<TRaisingLink>> views;
    for (const std::string& message : row.raised) {
      views.push_back(std::make_unique<TRaisingLink>(message));
      views.back()->SetDataSource(list.source);
    }
    std::string told;
    try {
      list.cds->Refresh();
    } catch (const EDatabaseError& error) {
      told = error.Message();
    }
    EXPECT_EQ(told, row.told) << row.raised.size() << " views";
    for (const std::unique_ptr<TRaisingLink>& view : views)
      EXPECT_GE(view->heard, 1) << "every view hears the notice";
    // The streamed front() is evaluated only when the check fails, so it is not reached with an
    // empty list.
    EXPECT_TRUE(reported.Messages().empty()) << reported.Messages().front();
  }
}

// A link that copies every row whenever the data changes, walking the
// dataset inside DisableControls and returning to the record it was on,
// as the grid's data controller does.
class TLoadingLink : public TDataLink {
 public:
  explicit TLoadingLink(TFileList& list) : list_(list) {}
  ~TLoadingLink() override { SetDataSource(nullptr); }

  std::vector<int32_t> keys;
  int loads = 0;
  int ignored = 0;

 protected:
  void ActiveChanged() override {
    if (Active())
      Load();
  }
  void DataSetChanged() override {
    // A row being inserted is not loaded yet; the "changed" that follows its post does that.
    // Adding one row therefore costs one load, not two.
    if (State() == dsInsert)
      return;
    Load();
  }

 private:
  TDataSetState State() const { return DataSet()->State(); }
  void Load() {
    if (loading_) {
      // The enable at the end of the walk reports the walk itself.
      ++ignored;
      return;
    }
    loading_ = true;
    ++loads;
    TDataSet& dataset = *DataSet();
    // The bracket must open before the first move, and the bookmark must be taken before First()
    // leaves the record.
    dataset.DisableControls();
    const TBookmark bookmark = dataset.Bookmark();
    keys.clear();
    for (dataset.First(); !dataset.Eof(); dataset.Next())
      keys.push_back(list_.sortkey->AsInteger());
    // With no rows there is no record to return to, and the bookmark is empty.
    if (!bookmark.empty())
      dataset.GotoBookmark(bookmark);
    dataset.EnableControls();
    // Cleared only after EnableControls(), which calls DataSetChanged() again. Cleared earlier,
    // that call would start another walk, and so on without end.
    loading_ = false;
  }

  TFileList& list_;
  bool loading_ = false;
};

TEST(DataLinkLoading, ReloadsOncePerChangeAndReturnsToTheRecord) {
  TFileList list;
  list.AddRows(4);
  list.cds->SetRecNo(3);
  TLoadingLink link(list);
  link.SetDataSource(list.source);
  EXPECT_EQ(link.loads, 1);
  // The one ignored notice comes from the enable that ended the first load.
  EXPECT_EQ(link.ignored, 1);
  EXPECT_EQ(link.keys, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(list.sortkey->AsInteger(), 3);

  list.Add("C:\\e.pdf", 5, 0, 5);
  EXPECT_EQ(link.loads, 2);
  EXPECT_EQ(link.keys.size(), 5u);

  list.cds->DisableControls();
  for (int32_t key = 6; key <= 8; ++key)
    list.Add("C:\\more.pdf", 1, 0, key);
  list.cds->First();
  list.cds->Delete();
  list.cds->EnableControls();
  // Three adds, a move and a delete in one bracket cause one load. Keys 1 to 8 lose the first, and
  // the cursor stays on the record after the deleted one, key 2.
  EXPECT_EQ(link.loads, 3);
  EXPECT_EQ(link.keys, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list.sortkey->AsInteger(), 2);

  list.cds->EmptyDataSet();
  EXPECT_EQ(link.loads, 4);
  EXPECT_TRUE(link.keys.empty());
}

TEST(DataLinkWindow, KeepsTheCursorInsideAWindowOfBufferCountRecords) {
  TFileList list;
  list.AddRows(10);
  list.cds->First();
  TRecordingLink link;
  link.SetDataSource(list.source);
  link.SetBufferCount(3);
  link.Take();
  EXPECT_EQ(link.RecordCount(), 3);
  EXPECT_EQ(link.ActiveRecord(), 0);

  struct Step {
    int move;
    std::string logged;
    int active_record;
  };
  // The logged number is how far the window moved, not the cursor. From rows 1-3 with the cursor
  // on 1, two steps stay inside; the third reaches row 4 and shifts the window to 2-4. Going back
  // 2 lands on row 2, its top, and one more back shifts it to 1-3.
  const Step steps[] = {
      {1, "scrolled 0", 1}, {1, "scrolled 0", 2}, {1, "scrolled 1", 2}, {-2, "scrolled 0", 0}, {-1, "scrolled -1", 0},
  };
  for (const Step& step : steps) {
    list.cds->MoveBy(step.move);
    EXPECT_EQ(link.Take(), (Log{"check", step.logged})) << "move " << step.move;
    EXPECT_EQ(link.ActiveRecord(), step.active_record) << "move " << step.move;
  }

  list.cds->Last();
  // The window goes from rows 1-3 to 8-10, a shift of 7, with the cursor on its last row.
  EXPECT_EQ(link.Take(), (Log{"check", "scrolled 7"}));
  EXPECT_EQ(link.ActiveRecord(), 2);
  EXPECT_EQ(link.RecordCount(), 3);

  // The window's records can be read without moving the cursor.
  link.SetActiveRecord(0);
  EXPECT_EQ(list.sortkey->AsInteger(), 8);
  // Puts the active record back on the cursor's row after the read. RecNo() stays 10 because only
  // the record the fields read from was switched.
  link.SetActiveRecord(2);
  EXPECT_EQ(list.sortkey->AsInteger(), 10);
  EXPECT_EQ(list.cds->RecNo(), 10);
  EXPECT_TRUE(link.Take().empty());

  link.SetBufferCount(0);
  // A buffer count below one is raised to one, so the window still holds the current record.
  EXPECT_EQ(link.BufferCount(), 1);
  EXPECT_EQ(link.RecordCount(), 1);
}

TEST(DataLinkWindow, ShowsTheRecordBeingInsertedInItsPlace) {
  TFileList list;
  list.AddRows(3);
  TRecordingLink link;
  link.SetDataSource(list.source);
  link.SetBufferCount(5);
  list.cds->SetRecNo(2);
  list.cds->Insert();
  list.sortkey->SetAsInteger(42);
  // The unposted record counts as a row of the window: three stored plus one, placed before the
  // former record 2 at index 1.
  EXPECT_EQ(link.RecordCount(), 4);
  EXPECT_EQ(link.ActiveRecord(), 1);
  const int32_t expected[] = {1, 42, 2, 3};
  for (int32_t i = 0; i < 4; ++i) {
    link.SetActiveRecord(i);
    EXPECT_EQ(list.sortkey->AsInteger(), expected[i]) << "row " << i;
  }
  // Points the fields at the inserted record again before it is posted.
  link.SetActiveRecord(1);
  list.cds->Post();
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 42, 2, 3}));
}

TEST(DataLinkWindow, EditAsksTheDataSourceUnlessReadOnly) {
  TFileList list;
  list.AddRows(1);
  TRecordingLink link;
  link.SetDataSource(list.source);
  link.SetReadOnly(true);
  EXPECT_FALSE(link.Edit());
  EXPECT_EQ(list.cds->State(), dsBrowse);
  link.SetReadOnly(false);
  list.source->SetAutoEdit(false);
  // Both the link and the source must allow the edit: a writable link is still refused while the
  // source's AutoEdit is off.
  EXPECT_FALSE(link.Edit());
  list.source->SetAutoEdit(true);
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(list.cds->State(), dsEdit);
}

}  // namespace
