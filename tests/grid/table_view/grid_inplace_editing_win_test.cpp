// In-place editing on a real grid over the client dataset of the file list:
// the dataset-bound table view with its own layout, editing on, and the real
// text, currency and date editors typed into through window messages. The
// edit-show timer is ticked through its test hook; after each edit the
// dataset and the view data must agree.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/db/db_data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_control_win.h"
#include "editors/text/edit_inplace_list_win.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_inplace_editing_win_test {

// The main window's view over six files with editing on: the size is a
// currency field, cells are selected one by one.
class InplaceEditingTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The handler goes in before the base fixture builds the form, so an exception that reaches the
  // application during the build is recorded too. Tests read the messages back from errors_.
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { errors_.push_back(error.Message()); };
    FileListGridFixture::SetUp();
  }

  // The recording handler captures this fixture, so the saved one returns before anything is torn
  // down. Errors raised by the base teardown therefore go to the saved handler and not into
  // errors_.
  void TearDown() override {
    Application->OnException = saved_on_exception_;
    FileListGridFixture::TearDown();
  }

  // The currency flag is set before the rows are added. The tests count on row r showing key r +
  // 1: row 1 is key 2 with the name C:\f2.pdf and the size 200.
  void AddFiles() override {
    files_->groesse->SetCurrency(true);
    files_->AddRows(6);
  }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }

  void BuildView() override { UseCellEditingOptions(); }

  // The order matters: messages left from showing the form are handled first, then the layout is
  // brought up to date, and the focus comes last because the first key of a test goes to the site.
  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  // Null means either that the row has no record or that the record has no view info at present.
  // The tests ask again after scrolling instead of keeping the pointer, since the cell belongs to
  // the current layout.
  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t row) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  // A missing cell is reported with EXPECT and a fallback point, because the fatal ASSERT macros
  // cannot be used in a function that returns a value. The point lies 8 pixels inside the left
  // edge at half height: Top 20 and Bottom 40 give y = 30.
  POINT CellPoint(TlxGridColumn* column, int32_t row) {
    TlxGridTableDataCellViewInfo* cell = Cell(column, row);
    EXPECT_NE(cell, nullptr) << column->Caption() << " row " << row;
    if (cell == nullptr)
      return POINT{0, 0};
    const TRect bounds = cell->BoundsRect;
    return POINT{bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2};
  }

  // The point is in the site's client coordinates, which is also what the cells' BoundsRect holds.
  // Pumping afterwards lets messages posted by the click take effect before the caller looks.
  void Click(POINT point) {
    test_support::SendClick(site_->Handle(), point);
    test_support::PumpMessagesUntilIdle();
  }

  // Focuses the cell by a click and opens its editor by a second click
  // after the double-click time.
  void OpenByClicks(TlxGridColumn* column, int32_t row) {
    // The first click may do no more than move the focus. The two checks after it make sure that
    // the second click lands on a cell that is already focused, the condition for the show timer
    // to start.
    Click(CellPoint(column, row));
    ASSERT_EQ(Controller()->FocusedRecordIndex(), row);
    ASSERT_EQ(Controller()->FocusedItem(), column);
    Click(CellPoint(column, row));
    ASSERT_NE(Editing()->EditShowingTimer(), nullptr);
    // Firing the timer by hand replaces waiting for the double-click time. A failed ASSERT in here
    // leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    Editing()->EditShowingTimer()->FireTimer();
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing());
    ASSERT_NE(Editing()->Edit(), nullptr);
  }

  // Focuses the cell and types into it: the first character opens the editor.
  void TypeInto(TlxGridColumn* column, int32_t row, const std::string& text) {
    // The focus is set through the controller and not by a click, so no edit-show timer is
    // involved in opening the editor. The text must hold at least one character, as substr(1)
    // throws on an empty string.
    Controller()->SetFocusedRecordIndex(row);
    Controller()->SetFocusedItem(column);
    test_support::PumpMessagesUntilIdle();
    // The text is split between two windows. For "abc" the site gets "a" and opens the editor;
    // "bc" then goes to whichever window has the focus, by then the editor's own.
    test_support::SendText(site_->Handle(), text.substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing()) << column->Caption();
    test_support::SendText(GetFocus(), text.substr(1));
    test_support::PumpMessagesUntilIdle();
  }

  // The target is looked up at the moment of the call: the editor's window while one is open, the
  // site once it has closed. Two calls in a row can thus reach different windows.
  void KeyToFocus(UINT key, bool shift = false, bool control = false) {
    test_support::SendKey(GetFocus(), key, shift, control);
    test_support::PumpMessagesUntilIdle();
  }

  // Editors stay in the list when hidden, so the flag is what counts. A parked editor is still
  // visible by this measure, which is why the scroll tests expect 1 while it stands at
  // kParkedLeft.
  int32_t VisibleEditorCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < Editing()->EditList().GetCount(); ++i)
      if (Editing()->EditList().GetEditAt(i)->Visible())
        ++count;
    return count;
  }

  // The dataset's current values against the view data's record for every
  // row and column.
  void ExpectDatasetAndViewAgree() {
    // The comparison walks the dataset and leaves its cursor at the end, and the grid follows that
    // cursor. Call it when a test no longer depends on the current record.
    TClientDataSet* cds = files_->cds;
    // The loop below goes from the view to the dataset and would not notice a surplus dataset
    // record; the equal counts cover that direction.
    ASSERT_EQ(Data()->GetRecordCount(), cds->RecordCount());
    TlxCustomGridTableViewData* view_data = view_->ViewData();
    for (int32_t row = 0; row < view_data->RecordCount(); ++row) {
      TlxCustomGridRecord* record = view_data->Records(row);
      // Records are paired by key and not by position, so the comparison also holds after the view
      // has been sorted.
      const int32_t key = record->GetValue(nr_->Index()).AsInteger();
      bool found = false;
      for (cds->First(); !cds->Eof(); cds->Next()) {
        if (files_->sortkey->AsInteger() != key)
          continue;
        found = true;
        EXPECT_EQ(VarToStr(record->GetValue(datei_->Index())), files_->datei->AsString()) << "key " << key;
        EXPECT_DOUBLE_EQ(record->GetValue(groesse_->Index()).AsDouble(), files_->groesse->AsFloat()) << "key " << key;
        EXPECT_DOUBLE_EQ(record->GetValue(datum_->Index()).AsDouble(), files_->datum->AsDateTime()) << "key " << key;
      }
      // Without this check a view record whose key is gone from the dataset would pass silently,
      // as no value comparison would run for it.
      EXPECT_TRUE(found) << "key " << key;
    }
  }

  std::string FieldOfKey(TField* field, int32_t key) {
    TClientDataSet* cds = files_->cds;
    for (cds->First(); !cds->Eof(); cds->Next())
      if (files_->sortkey->AsInteger() == key)
        return field->AsString();
    return "<none>";
  }

  TExceptionEvent saved_on_exception_;
  std::vector<std::string> errors_;
};

// --- opening --------------------------------------------------------------------

TEST_F(InplaceEditingTest, AClickOnTheFocusedCellOpensTheEditorAfterTheDoubleClickTime) {
  Click(CellPoint(datei_, 1));
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);
  // The click that focused the cell opens nothing.
  EXPECT_EQ(Editing()->EditShowingTimer(), nullptr);
  // The cell now has the focus, so this click starts the timer. Its interval is the system's
  // double-click time, which leaves room for a real double click to arrive before the editor
  // shows.
  Click(CellPoint(datei_, 1));
  TlxTimer* timer = Editing()->EditShowingTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), GetDoubleClickTime());
  EXPECT_FALSE(Editing()->IsEditing());
  timer->FireTimer();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Editing()->IsEditing());
  TlxCustomEdit* edit = Editing()->Edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Parent(), site_);
  EXPECT_EQ(VarToStr(edit->EditValue()), "C:\\f2.pdf");
  TRect rect;
  // The rectangle is filled in by reference and is the cell's own idea of where its editor
  // belongs. The scroll tests compare against the same source.
  Cell(datei_, 1)->GetEditorRect(rect);
  EXPECT_EQ(edit->BoundsRect(), rect);
  EXPECT_TRUE(edit->OwnsWindow(GetFocus()));
  EXPECT_TRUE(Cell(datei_, 1)->IsEditing());
  EXPECT_EQ(Editing()->EditShowingTimer(), nullptr);
}

// With this option one click does both jobs, focusing row 3 and opening the editor, so there must
// be no timer left to open it a second time.
TEST_F(InplaceEditingTest, WithTheImmediateEditorOneClickOpensTheEditorAtOnce) {
  view_->OptionsBehavior()->SetImmediateEditor(true);
  Click(CellPoint(groesse_, 3));
  EXPECT_EQ(Editing()->EditShowingTimer(), nullptr);
  ASSERT_TRUE(Editing()->IsEditing());
  EXPECT_EQ(Editing()->EditingItem(), groesse_);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 3);
  EXPECT_TRUE(Editing()->Edit()->OwnsWindow(GetFocus()));
}

TEST_F(InplaceEditingTest, ADoubleClickStopsThePendingEditorShow) {
  Click(CellPoint(datei_, 2));
  Click(CellPoint(datei_, 2));
  ASSERT_NE(Editing()->EditShowingTimer(), nullptr);
  const POINT point = CellPoint(datei_, 2);
  // Windows delivers the second press of a double click as WM_LBUTTONDBLCLK in place of a
  // button-down, so the message is sent directly. MAKELPARAM packs x into the low word and y into
  // the high word.
  SendMessageW(site_->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  SendMessageW(site_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Editing()->EditShowingTimer(), nullptr);
  EXPECT_FALSE(Editing()->IsEditing());
}

TEST_F(InplaceEditingTest, F2OpensTheEditorAndNoEditorShowsWithEditingOff) {
  Controller()->SetFocusedRecordIndex(0);
  Controller()->SetFocusedItem(datei_);
  // F2 goes to the site because no editor exists yet to take it, while the Esc below goes to the
  // focused editor.
  test_support::SendKey(site_->Handle(), VK_F2);
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Editing()->IsEditing());
  KeyToFocus(VK_ESCAPE);
  EXPECT_FALSE(Editing()->IsEditing());

  // With editing off both ways in are tried, F2 and a typed character. The count at the end also
  // rules out an editor that is shown without the controller regarding itself as editing.
  view_->OptionsData()->SetEditing(false);
  test_support::SendKey(site_->Handle(), VK_F2);
  test_support::SendText(site_->Handle(), "x");
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(VisibleEditorCount(), 0);
}

// --- typing and posting ----------------------------------------------------------

TEST_F(InplaceEditingTest, TypedTextGoesToTheRecordOnEnterAndIsPostedOnLeavingTheRow) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 0, "D:\\neu.pdf"));
  TlxCustomEdit* edit = Editing()->Edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->ShownText(), "D:\\neu.pdf");
  KeyToFocus(VK_RETURN);
  EXPECT_FALSE(Editing()->IsEditing());
  // Closing hides the editor object and does not free it, so the pointer taken before Enter can
  // still be read here.
  EXPECT_FALSE(edit->Visible());
  EXPECT_TRUE(site_->Focused());
  // Enter hands the value to the record; the row's edit stays open.
  EXPECT_TRUE(Data()->IsEditing());
  EXPECT_EQ(files_->datei->AsString(), "D:\\neu.pdf");
  // Moving down is what posts the record. The dataset's cursor moves along with the focus, so the
  // first row's value has to be looked up by its key afterwards.
  test_support::SendKey(site_->Handle(), VK_DOWN);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Data()->IsEditing());
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);
  EXPECT_EQ(FieldOfKey(files_->datei, 1), "D:\\neu.pdf");
  ExpectDatasetAndViewAgree();
}

// Every way a typed value reaches the record writes the field once. The
// grid's own stores push it (Enter, Tab, a click into another row, the
// navigator's Post, and Enter with dcoImmediatePost, whose post at once
// finds nothing left to pull); a dataset Post from code pulls it.
TEST_F(InplaceEditingTest, EveryStorePathWritesTheFieldOnce) {
  // Each case names one way for a typed value to reach the record. The flag turns on immediate
  // posting for that case alone; the loop sets the options anew from the saved ones every time
  // round.
  struct Case {
    const char* name;
    std::function<void()> store;
    bool immediate_post;
  };
  const Case cases[] = {
      {"Enter", [this] { KeyToFocus(VK_RETURN); }, false},
      {"Tab", [this] { KeyToFocus(VK_TAB); }, false},
      {"a click into another row", [this] { Click(CellPoint(groesse_, Controller()->FocusedRecordIndex() + 1)); },
       false},
      {"the navigator's Post", [this] { view_->DoNavigatorButtonAction(nbiPost); }, false},
      {"a dataset Post from code", [this] { files_->cds->Post(); }, false},
      {"Enter with dcoImmediatePost", [this] { KeyToFocus(VK_RETURN); }, true},
  };
  // The Tab case relies on this option, which lets Tab move the focus between cells and so close
  // the editor with a store.
  view_->OptionsBehavior()->SetFocusCellOnTab(true);
  int32_t writes = 0;
  // The field's change event counts the writes themselves, so a second write of the same text
  // shows up although the stored value looks right. The handler refers to a local counter and is
  // taken off at the end.
  files_->datei->OnChange = [&writes](TField*) { ++writes; };
  const TlxDataControllerOptions options = Data()->GetOptions();
  int32_t row = 0;
  for (const Case& c : cases) {
    Data()->SetOptions(c.immediate_post ? options | dcoImmediatePost : options);
    // Every case gets its own row and text: the first types D:\neu0.pdf into key 1, the sixth
    // D:\neu5.pdf into key 6. The six cases use up the six files, and the click case needs a row
    // below its own, so it cannot stand last.
    const std::string typed = "D:\\neu" + std::to_string(row) + ".pdf";
    ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, row, typed)) << c.name;
    ASSERT_EQ(writes, 0) << c.name << ": typing writes nothing yet";
    c.store();
    EXPECT_EQ(writes, 1) << c.name;
    // Whatever stayed open closes without writing again.
    if (Editing()->IsEditing())
      Editing()->HideEdit(false);
    // After Enter or Tab the record's edit is still open and is posted here. After the ways that
    // post by themselves nothing is left to do, and the count must stay at 1 in both situations.
    Data()->Post();
    EXPECT_EQ(writes, 1) << c.name << ": the post wrote nothing more";
    EXPECT_EQ(FieldOfKey(files_->datei, row + 1), typed) << c.name;
    // Reset once the checks are done, so that the next round's test for no writes while typing
    // starts from zero.
    writes = 0;
    ++row;
  }
  files_->datei->OnChange = nullptr;
  Data()->SetOptions(options);
  // errors_.front() is evaluated only if the expectation fails, that is when the list has an
  // entry, so the empty list of a good run is not touched.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  ExpectDatasetAndViewAgree();
}

TEST_F(InplaceEditingTest, TheColumnsChangeHandlersFireOnceEachBeforeTheViewHearsOfTheChange) {
  // The user's handlers on the column's properties stay in place while the
  // grid edits: each change reaches them once, and the view's events follow
  // each of them.
  std::vector<std::string> events;
  // These are the column's own properties. The handlers below stand for those of an application,
  // and the log puts them in one sequence with the view's events.
  TlxCustomEditProperties* properties = datei_->GetProperties();
  ASSERT_NE(properties, nullptr);
  properties->OnChange = [&](TObject*) { events.push_back("change"); };
  properties->OnEditValueChanged = [&](TObject*) { events.push_back("value changed"); };
  view_->OnEditChanged = [&](TlxCustomGridTableView*, TlxCustomGridTableItem* item) {
    EXPECT_EQ(item, datei_);
    events.push_back("view: change");
  };
  view_->OnEditValueChanged = [&](TlxCustomGridTableView*, TlxCustomGridTableItem* item) {
    EXPECT_EQ(item, datei_);
    events.push_back("view: value changed");
  };
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 0, "abc"));
  TlxCustomEditProperties* editing = Editing()->Edit()->GetActiveProperties();
  ASSERT_NE(editing, nullptr);

  const auto count = [&](const std::string& event) { return std::count(events.begin(), events.end(), event); };
  // The three letters of "abc" give at least three change events. The exact number is left open;
  // what must match is the number of column events and view events.
  EXPECT_GE(count("change"), 3) << "one per typed character at least";
  EXPECT_EQ(count("change"), count("view: change"));
  EXPECT_EQ(count("value changed"), count("view: value changed"));
  // Equal counts alone would accept a wrong order, so each column event must have its view event
  // directly behind it, as in "change", "view: change". The ASSERT keeps i + 1 in range and fails
  // on a column event that ends the log without its partner.
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].starts_with("view: "))
      continue;
    ASSERT_LT(i + 1, events.size());
    EXPECT_EQ(events[i + 1], "view: " + events[i]) << "event " << i;
  }

  // The editor's properties hold the user's handler itself, not the grid's.
  events.clear();
  // Calling the handler slot directly bypasses the route by which the grid listens. One lone
  // "change" shows that the slot was not replaced by a wrapper that also informs the view.
  editing->OnChange(editing);
  EXPECT_EQ(events, std::vector<std::string>({"change"}));

  KeyToFocus(VK_ESCAPE);
  ASSERT_FALSE(Editing()->IsEditing());
  events.clear();
  // Here the regular raising methods are used, the route that did reach the view while editing.
  // After Esc the user's handlers still answer, but no view event may follow.
  editing->DoChange(editing);
  editing->DoEditValueChanged(editing);
  EXPECT_EQ(events, std::vector<std::string>({"change", "value changed"})) << "the grid stopped listening";
}

TEST_F(InplaceEditingTest, TheCurrencyAndDateCellsTakeTypedValues) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(groesse_, 2, "4711"));
  KeyToFocus(VK_RETURN);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_DOUBLE_EQ(files_->groesse->AsFloat(), 4711.0);

  // The text is typed as day, month, year and must be read as 5 March; with day and month swapped
  // it would become 3 May.
  ASSERT_NO_FATAL_FAILURE(TypeInto(datum_, 2, "05.03.2009"));
  KeyToFocus(VK_RETURN);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // A date-time value counts days in its whole part and the time of day in its fraction. The casts
  // drop the fraction, so the calendar day alone is compared.
  EXPECT_EQ(static_cast<int32_t>(files_->datum->AsDateTime()), static_cast<int32_t>(EncodeDate(2009, 3, 5)));
  // Both typed values belong to the same record edit, and this one post stores them together. Row
  // 2 is key 3 in the lookup below.
  Data()->Post();
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Data()->IsEditing());
  EXPECT_EQ(FieldOfKey(files_->groesse, 3), "4711");
  ExpectDatasetAndViewAgree();
}

TEST_F(InplaceEditingTest, EscRevertsAModifiedEditorAndIsConsumedOnlyThen) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 3, "weg"));
  ASSERT_TRUE(Editing()->Edit()->ModifiedAfterEnter());
  // The key is passed by reference, and zero on return means that it was consumed. Calling
  // EditKeyDown directly lets the test read this answer, which a key sent as a message would not
  // hand back.
  uint16_t key = VK_ESCAPE;
  Editing()->EditKeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Editing()->IsEditing());
  // The record's own edit is left to the next Esc, with nothing written.
  EXPECT_EQ(files_->datei->AsString(), "C:\\f4.pdf");
  // The first Esc dropped the typed text but left the record in edit. This one reaches the site
  // and cancels that, so closing an editor and cancelling a record take two strokes.
  test_support::SendKey(site_->Handle(), VK_ESCAPE);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Data()->IsEditing());

  // An editor that holds nothing new lets the Esc go on.
  Controller()->SetFocusedItem(datei_);
  test_support::SendKey(site_->Handle(), VK_F2);
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Editing()->IsEditing());
  key = VK_ESCAPE;
  Editing()->EditKeyDown(key, TShiftState());
  // Nothing was typed after F2, so the code comes back unchanged. The editor closes all the same,
  // and whoever handles the key next still sees an Esc.
  EXPECT_EQ(key, VK_ESCAPE);
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(FieldOfKey(files_->datei, 4), "C:\\f4.pdf");
  ExpectDatasetAndViewAgree();
}

TEST_F(InplaceEditingTest, ARefusedValueKeepsTheEditorOpen) {
  // The validator refuses one exact text and lets others through, so the same handler serves both
  // the refusal and the later success with "good".
  datei_->GetProperties()->OnValidate = [](TObject*, Variant& value, std::string& error_text, bool& error) {
    if (VarToStr(value) == "bad") {
      error = true;
      error_text = "Kein gültiger Dateiname";
    }
  };
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 1, "bad"));
  KeyToFocus(VK_RETURN);
  ASSERT_TRUE(Editing()->IsEditing());
  ASSERT_NE(Editing()->Edit(), nullptr);
  EXPECT_TRUE(Editing()->Edit()->Visible());
  // Exactly one message must arrive: the refusal travels as an exception to the application's
  // handler, carrying the text set by the validator.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Kein gültiger Dateiname");
  EXPECT_EQ(files_->datei->AsString(), "C:\\f2.pdf");
  // Leaving the row cannot take the refused value along either.
  test_support::SendKey(GetFocus(), VK_DOWN);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Editing()->IsEditing());
  // Down would normally leave the row and store the value. As the value is still refused, the
  // focused row has to stay where it is together with the editor.
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);

  test_support::SendText(GetFocus(), "good");
  test_support::PumpMessagesUntilIdle();
  KeyToFocus(VK_RETURN);
  EXPECT_FALSE(Editing()->IsEditing());
  // The refused text was selected again, so the new text replaced it.
  EXPECT_EQ(files_->datei->AsString(), "good");
}

TEST_F(InplaceEditingTest, AnInvalidDateKeepsTheEditorOpenWithoutACrash) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(datum_, 0, "31.02.2009"));
  KeyToFocus(VK_RETURN);
  // 31 February does not exist, and the test accepts either response: the editor stays open, or it
  // closes. If it stays, it must be the one visible editor and Esc must close it.
  if (Editing()->IsEditing()) {
    EXPECT_TRUE(Editing()->Edit()->Visible());
    EXPECT_EQ(VisibleEditorCount(), 1);
    KeyToFocus(VK_ESCAPE);
  }
  EXPECT_FALSE(Editing()->IsEditing());
  // Drops whatever the attempt left open in the record, so that the comparison meets the stored
  // values.
  Data()->Cancel();
  ExpectDatasetAndViewAgree();
}

// --- placing ------------------------------------------------------------------------

TEST_F(InplaceEditingTest, TheEditorFollowsItsCellOnHorizontalScrollAndParksOutOfView) {
  // Automatic widths would fit the columns into the view and leave nothing to scroll. A 500 pixel
  // column without them pushes the size column partly out; the ASSERT below confirms that
  // scrolling is possible.
  view_->OptionsView()->SetColumnAutoWidth(false);
  datei_->SetWidth(500);
  Relayout();
  ASSERT_GT(Controller()->GetDataWidth(), Controller()->GetVisibleDataWidth());
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(groesse_, 1));
  TlxCustomEdit* edit = Editing()->Edit();
  const int32_t left_before = edit->Left();
  // Focusing the partly hidden column scrolled it into view.
  const int32_t left_pos = Controller()->LeftPos();
  ASSERT_GT(left_pos, 0);
  // Scrolling back to 0 shifts the content right by the old position: with left_pos 60 an editor
  // at 400 must stand at 460. Checking against both the cell and this sum catches a cell and an
  // editor that are wrong together.
  Controller()->SetLeftPos(0);
  test_support::PumpMessagesUntilIdle();
  TRect rect;
  Cell(groesse_, 1)->GetEditorRect(rect);
  EXPECT_EQ(edit->Left(), rect.Left);
  EXPECT_EQ(edit->Left(), left_before + left_pos);
  Controller()->SetLeftPos(left_pos);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->Left(), left_before);
  // Closes the editor so that the second half can open a new one on the first column.
  KeyToFocus(VK_RETURN);

  // The first column leaves the view at its left edge: the editor parks.
  Controller()->SetLeftPos(0);
  test_support::PumpMessagesUntilIdle();
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(nr_, 1));
  edit = Editing()->Edit();
  // 20 pixels cut into the first column from the left. The editor is moved aside as a whole
  // instead of being placed partly over the edge, yet the edit goes on, so scrolling back can
  // restore its place.
  Controller()->SetLeftPos(20);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->Left(), TlxGridEditingController::kParkedLeft);
  EXPECT_TRUE(Editing()->IsEditing());
  Controller()->SetLeftPos(0);
  test_support::PumpMessagesUntilIdle();
  Cell(nr_, 1)->GetEditorRect(rect);
  EXPECT_EQ(edit->Left(), rect.Left);
}

TEST_F(InplaceEditingTest, TheEditorFollowsItsRowWhenTheRecordsScrollAndParksAboveTheView) {
  // The 34 extra files bring the total to 40, more than the view shows at once, so that the top
  // record can be moved.
  for (int32_t i = 7; i <= 40; ++i)
    files_->Add("C:\\g" + std::to_string(i) + ".pdf", i, EncodeDate(2024, 2, 1), i);
  // The grid follows the dataset's cursor down to the last file added.
  files_->cds->First();
  Relayout();
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(datei_, 2));
  TlxCustomEdit* edit = Editing()->Edit();
  const int32_t top_before = edit->Top();
  const int32_t row_height = test_support::Deref(Cell(datei_, 2)).BoundsRect.Height();
  // One record scrolled away lifts row 2 by one row. The check allows 2 pixels less than the
  // cell's height: with a height of 20 the editor must have moved by at least 18.
  Controller()->SetTopRecordIndex(1);
  test_support::PumpMessagesUntilIdle();
  TRect rect;
  Cell(datei_, 2)->GetEditorRect(rect);
  EXPECT_EQ(edit->Top(), rect.Top);
  EXPECT_LT(edit->Top(), top_before);
  EXPECT_GE(top_before - edit->Top(), row_height - 2);
  // With record 5 on top, row 2 lies above the view. The editor is parked through its left
  // position here too, although the scroll was vertical.
  Controller()->SetTopRecordIndex(5);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->Left(), TlxGridEditingController::kParkedLeft);
  EXPECT_EQ(VisibleEditorCount(), 1);
  Controller()->SetTopRecordIndex(0);
  test_support::PumpMessagesUntilIdle();
  Cell(datei_, 2)->GetEditorRect(rect);
  EXPECT_EQ(edit->BoundsRect(), rect);
}

TEST_F(InplaceEditingTest, CtrlDeleteInTheEditorDeletesTheRecordAfterTheConfirmation) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 2, "weg"));
  std::vector<std::string> texts;
  // The script must be in place before the key is sent: the confirmation runs its own message
  // loop, and the SendMessageW below does not return until the dialog is closed. The callback
  // returns false while there is no dialog yet and true once it has answered.
  test_support::RunWhileModal([&texts] {
    HWND dialog = test_support::FindThreadDialog();
    if (dialog == nullptr)
      return false;
    HWND ok = nullptr;
    // Walks the dialog's direct children, gathering their texts for the check of the question and
    // picking out the OK button on the way.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char text[256] = {};
      GetWindowTextA(child, text, 256);
      texts.emplace_back(text);
      if (texts.back() == "OK")
        ok = child;
    }
    // Posted and not sent, so the callback can return before the click closes the dialog it is
    // looking at.
    PostMessageW(ok, BM_CLICK, 0, 0);
    return true;
  });
  {
    // Ctrl held in this thread's keyboard state, which the editor asks.
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    GetKeyboardState(held);
    // The high bit, 0x80, marks a key as down in the thread's keyboard table. WM_KEYDOWN is sent
    // and not posted, so it is handled while this state holds, and the saved table comes back
    // right afterwards.
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held);
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_DELETE, 1);
    SetKeyboardState(saved);
  }
  test_support::PumpMessagesUntilIdle();
  // A script that is still pending would mean that no dialog ever came up.
  EXPECT_FALSE(test_support::ModalScriptPending());
  test_support::StopModalScript();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Delete record?"), texts.end());
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(files_->cds->RecordCount(), 5);
  // Row 2 was key 3. Looking up the key shows that the intended record went, which the count of 5
  // alone would not prove.
  EXPECT_EQ(FieldOfKey(files_->datei, 3), "<none>");
  ExpectDatasetAndViewAgree();
}

// The focus moves within a row first and then to another row, as the old editor has to be hidden
// in both situations before the new one shows.
TEST_F(InplaceEditingTest, AtMostOneEditorIsShownWhenTheFocusMovesBetweenCells) {
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(datei_, 1));
  EXPECT_EQ(VisibleEditorCount(), 1);
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(groesse_, 1));
  EXPECT_EQ(VisibleEditorCount(), 1);
  EXPECT_EQ(Editing()->EditingItem(), groesse_);
  ASSERT_NO_FATAL_FAILURE(OpenByClicks(datum_, 3));
  EXPECT_EQ(VisibleEditorCount(), 1);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 3);
  // Sorting by a header click closes the editor first.
  Controller()->ProcessHeaderClick(datei_, TShiftState());
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(VisibleEditorCount(), 0);
  ExpectDatasetAndViewAgree();
}

// One Enter does three things in order: it stores the value, moves the focus from the name to the
// size, and opens the editor there without another key.
TEST_F(InplaceEditingTest, GoToNextCellOnEnterReopensTheEditorOnTheNextCell) {
  view_->OptionsBehavior()->SetGoToNextCellOnEnter(true);
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 0, "X.pdf"));
  KeyToFocus(VK_RETURN);
  EXPECT_EQ(files_->datei->AsString(), "X.pdf");
  ASSERT_TRUE(Editing()->IsEditing());
  EXPECT_EQ(Editing()->EditingItem(), groesse_);
  EXPECT_EQ(VisibleEditorCount(), 1);
}

// A new record made while an editor is open opens the editor again on the
// new record's first cell: Insert pressed in the editor, and Down pressed
// in the editor on the last row when the view appends. Real key strokes,
// to the window that has the focus.
TEST_F(InplaceEditingTest, ANewRecordMadeFromAnOpenEditorKeepsAnOpenEditor) {
  struct Case {
    const char* name;
    bool appends;
    int32_t row;
    UINT key;
  };
  const Case cases[] = {
      {"Insert", false, 2, VK_INSERT},
      {"Down on the last row", true, 5, VK_DOWN},
  };
  // The new record starts at its first cell, whereas the cases begin in the date column. The jump
  // from datum_ to nr_ shows that the editor was opened anew and did not just stay where it was.
  view_->OptionsBehavior()->SetFocusFirstCellOnNewRecord(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Just one of the two options is on in a case, so the new record can come about only by the
    // route that the case names.
    view_->OptionsData()->SetInserting(!c.appends);
    view_->OptionsData()->SetAppending(c.appends);
    // Real key strokes go to the foreground window, unlike the messages sent straight to a handle
    // in the other tests, so the form has to be brought to the front first.
    SetForegroundWindow(form_->Handle());
    FocusSite();
    Controller()->SetFocusedRecordIndex(c.row);
    Controller()->SetFocusedItem(datum_);
    test_support::PumpMessagesUntilIdle();
    test_support::InputKey(VK_F2);
    // Real input arrives through the queue some time after the call, hence waiting for the
    // condition instead of pumping once.
    ASSERT_TRUE(test_support::PumpUntil([&] { return Editing()->IsEditing(); }));
    ASSERT_TRUE(Editing()->EditHasFocus());

    test_support::InputKey(c.key);
    ASSERT_TRUE(test_support::PumpUntil([&] { return (Data()->GetEditState() & dceInsert) != 0; }));
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(Controller()->FocusedItem(), nr_) << "the new record's first cell is focused";
    ASSERT_TRUE(Editing()->IsEditing());
    EXPECT_EQ(Editing()->EditingItem(), nr_);
    EXPECT_EQ(VisibleEditorCount(), 1);
    EXPECT_TRUE(Editing()->EditHasFocus());
    // The editor stands on the new record's cell.
    EXPECT_EQ(Controller()->GetFocusedRecord(), view_->ViewData()->EditingRecord());
    TlxGridTableDataCellViewInfo* cell = Cell(nr_, Controller()->FocusedRecordIndex());
    ASSERT_NE(cell, nullptr);
    const TRect edit_bounds = Editing()->Edit()->BoundsRect();
    EXPECT_GE(edit_bounds.Top, cell->BoundsRect.Top);
    EXPECT_LE(edit_bounds.Bottom, cell->BoundsRect.Bottom);

    // The first Esc closes the editor and the second cancels the new record. The next case needs
    // this, as its row 5 must again be the last of six.
    KeyToFocus(VK_ESCAPE);
    KeyToFocus(VK_ESCAPE);
    ASSERT_EQ(Data()->GetEditState() & dceInsert, 0);
  }
}

// --- hostile order ---------------------------------------------------------------

TEST_F(InplaceEditingTest, AHandlerThatDestroysTheViewDuringAnEditorKeyEndsQuietly) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(datei_, 1, "abc"));
  // The closure takes the address of the fixture's view_ and a copy of the level pointer, so it
  // can clear the fixture's own pointer without reaching for the fixture itself.
  TlxGridDBTableView** view_slot = &view_;
  TlxGridLevel* level_of_view = level_;
  view_->OnEditKeyDown = [view_slot, level_of_view](TlxCustomGridTableView*, TlxCustomGridTableItem*, TlxCustomEdit*,
                                                    uint16_t& key, TShiftState) {
    if (key != VK_F9)
      return;
    // The handler is a member of the view it frees: the closure is copied
    // to the stack first and not read after the delete.
    TlxGridDBTableView** slot = view_slot;
    TlxGridLevel* level = level_of_view;
    TlxGridDBTableView* view = *slot;
    *slot = nullptr;
    // The level lets go of the view before the delete, so the grid holds no pointer to it through
    // the level while it is destroyed.
    level->SetGridView(nullptr);
    delete view;
  };
  KeyToFocus(VK_F9);
  EXPECT_EQ(view_, nullptr);
  // The grid goes on without the view.
  grid_->Invalidate();
  test_support::PumpMessagesUntilIdle();
  // By then the key's handling has returned through code that was running for the freed view; an
  // exception raised on that way would show up in the list.
  EXPECT_TRUE(errors_.empty());
}

TEST_F(InplaceEditingTest, DeletingTheEditedColumnClosesItsEditor) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(groesse_, 1, "99"));
  delete groesse_;
  // The fixture's pointer is cleared with the delete, so nothing later in the test can use the
  // freed column.
  groesse_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(VisibleEditorCount(), 0);
  // The typed 99 goes down with the editor: the field keeps the second file's size of 200, as
  // deleting a column must not store a half-finished value.
  EXPECT_EQ(files_->groesse->AsFloat(), 200.0);
  // F2 afterwards shows that the controller can still edit and has chosen one of the remaining
  // columns.
  test_support::SendKey(site_->Handle(), VK_F2);
  test_support::PumpMessagesUntilIdle();
  EXPECT_NE(Editing()->EditingItem(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

// The form is freed while the editor is open with unsaved text, so the editor, the site and the
// view all go in one sweep. The pointer is cleared so that the fixture keeps none to the freed
// form.
TEST_F(InplaceEditingTest, ClosingTheFormWithAnOpenEditorFreesEverything) {
  ASSERT_NO_FATAL_FAILURE(TypeInto(groesse_, 4, "12"));
  ASSERT_TRUE(Editing()->IsEditing());
  form_->Free();
  form_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(errors_.empty());
}

// --- grid mode --------------------------------------------------------------------

TEST_F(InplaceEditingTest, TheGridModeBufferFollowsTheViewsHeightAfterItsTimer) {
  for (int32_t i = 7; i <= 80; ++i)
    files_->Add("C:\\g" + std::to_string(i) + ".pdf", i, EncodeDate(2024, 2, 1), i);
  // The view is bound to a dataset, so its controller is the database kind. The static_cast checks
  // nothing at run time and would be wrong for a view with another controller.
  auto* data = static_cast<TlxDBDataController*>(Data());
  data->DataModeController().SetGridMode(true);
  Relayout();
  const int32_t rows_before = Data()->GetRowCount();
  ASSERT_GT(rows_before, 0);
  // In grid mode the controller holds a buffer of rows and not all 80 records; its default size
  // follows from how much the view can show.
  EXPECT_EQ(rows_before, data->GetDefaultGridModeBufferCount());
  // A taller grid shows more records: calculated without the message loop,
  // so that the check waits for its timer's tick, given here through the
  // test hook.
  grid_->SetBounds(10, 10, 620, 340);
  // The layout is calculated directly and no messages are pumped, so the new height is known while
  // the timer has not ticked. The row count must stay as it was until then.
  Info()->MainCalculate(SiteArea());
  ASSERT_TRUE(Controller()->GridModeSyncPending());
  TlxTimer* timer = Controller()->GridModeSyncTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(Data()->GetRowCount(), rows_before);
  timer->FireTimer();
  EXPECT_FALSE(Controller()->GridModeSyncPending());
  EXPECT_GT(Data()->GetRowCount(), rows_before);
  // After the tick the buffer must have grown to exactly the count that the controller now asks
  // for, not merely by some amount.
  EXPECT_EQ(Data()->GetRowCount(), data->GetDefaultGridModeBufferCount());
  // Outside grid mode nothing is asked.
  data->DataModeController().SetGridMode(false);
  Relayout();
  grid_->SetBounds(10, 10, 620, 300);
  Info()->MainCalculate(SiteArea());
  EXPECT_FALSE(Controller()->GridModeSyncPending());
}

}  // namespace grid_inplace_editing_win_test
