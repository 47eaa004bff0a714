// A form freed with its controls' events bound to its own methods: the
// controls move their selection, active page, active level and the focus
// as their items and children go, but tell no handler, because the form's
// own members are already destroyed by then. The handlers note into an
// observer that outlives the form, so a call during the destruction is
// seen without touching freed memory.
//
// Grid views over a dataset get the same care for their focus and
// selection events (focused record, selection, focused item and the
// grid's focused view): freed with the form in every order of their
// parts, from a page control's sheets, after their data source, from the
// form's own button, and read from a stored form. The same events still
// reach a living form when a column or the data source goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/support/form_text.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace form_destruction_events_win_test {

// What the handlers did, kept beyond the form.
struct TEventLog {
  bool form_going = false;
  std::vector<std::string> while_alive;
  std::vector<std::string> while_going;
  // Each focused-record move as its handler read it: the previous and the
  // focused record's first cell, "-" for no record.
  std::vector<std::string> record_moves;
};

// A form whose handlers read its own member before they note their event
// into a log that outlives the form. The destructors of the forms below
// have nothing to undo, so from this one on the form counts as going.
class TNotingForm : public TForm {
 public:
  explicit TNotingForm(TEventLog& log) : TForm(nullptr), log_(log) { SetBounds(40, 40, 640, 480); }
  ~TNotingForm() override { log_.form_going = true; }

 protected:
  void Note(const std::string& event) {
    // The read a handler of a half-freed form would do: the text lives on
    // the heap, which the checking heap fills once the member is gone.
    const std::string entry = prefix_ + event;
    (log_.form_going ? log_.while_going : log_.while_alive).push_back(entry.substr(prefix_.size()));
  }
  // The read a handler of a focus move does: the two records' first cells
  // (their row numbers while the view has no columns yet). A record freed
  // with the rows it showed would be read after its end.
  void NoteRecordMove(const TlxCustomGridTableView& view, TlxCustomGridRecord* previous, TlxCustomGridRecord* focused) {
    const auto text_of = [&view](TlxCustomGridRecord* record) {
      if (record == nullptr)
        return std::string("-");
      return view.ItemCount() > 0 ? record->GetDisplayText(0) : "#" + std::to_string(record->Index());
    };
    log_.record_moves.push_back(text_of(previous) + " > " + text_of(focused));
  }
  TNotifyEvent Noting(const std::string& event) {
    return [this, event](TObject*) { Note(event); };
  }

  // A page control at `bounds` of the sheets "Eins", "Zwei" and "Drei";
  // `fill` gets each sheet with its caption.
  TlxPageControl* AddThreeSheets(const TRect& bounds, const std::function<void(TlxTabSheet*, const char*)>& fill) {
    auto* pages = new TlxPageControl(this);
    pages->SetParent(this);
    pages->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    for (const char* caption : {"Eins", "Zwei", "Drei"}) {
      auto* page = new TlxTabSheet(this);
      page->SetCaption(caption);
      page->SetPageControl(pages);
      fill(page, caption);
    }
    return pages;
  }

 private:
  TEventLog& log_;
  // Destroyed before the components: a handler run afterwards reads it
  // after its end.
  const std::string prefix_ = "Formular mit Steuerelementen und ihren Ereignissen: ";
};

// Every control that moves a selection or an active item when a child or
// an item goes, each showing its last item, and a focused list box.
class TWatchedForm : public TNotingForm {
 public:
  explicit TWatchedForm(TEventLog& log) : TNotingForm(log) {
    AddPageControl();
    AddTabControl();
    AddGrid();
    AddLists();
  }

  TlxListBox* List() const { return list_; }

 private:
  void AddPageControl() {
    TlxPageControl* pages = AddThreeSheets(TRect(10, 10, 310, 160), [this](TlxTabSheet* page, const char* caption) {
      page->OnShow = Noting(std::string("OnShow ") + caption);
      page->OnHide = Noting(std::string("OnHide ") + caption);
    });
    pages->OnPageChanging = [this](TObject*, TlxTabSheet*, bool&) { Note("OnPageChanging"); };
    pages->OnChanging = [this](TObject*, bool&) { Note("page control OnChanging"); };
    pages->OnChange = Noting("page control OnChange");
    pages->SetActivePage(pages->Pages(2));
  }

  void AddTabControl() {
    auto* tabs = new TlxTabControl(this);
    tabs->SetParent(this);
    tabs->SetBounds(320, 10, 300, 80);
    for (const char* caption : {"A", "B", "C"})
      tabs->Tabs().Add(caption);
    tabs->OnChanging = [this](TObject*, bool&) { Note("tab control OnChanging"); };
    tabs->OnChange = Noting("tab control OnChange");
    tabs->SetTabIndex(2);
  }

  void AddGrid() {
    auto* grid = new TlxGrid(this);
    grid->SetParent(this);
    grid->SetBounds(10, 170, 300, 150);
    for (const char* caption : {"Erste", "Zweite"}) {
      auto* view = lxCreateGridView<TlxGridTableView>(this);
      view->SetParentComponent(grid);
      auto* level = new TlxGridLevel(this);
      level->SetCaption(caption);
      level->SetParentComponent(grid);
      level->SetGridView(view);
    }
    grid->OnActiveTabChanged = [this](TlxCustomGrid*, TlxGridLevel*) { Note("OnActiveTabChanged"); };
    grid->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView*, TlxCustomGridView*) {
      Note("OnFocusedViewChanged");
    };
    grid->OnLayoutChanged = [this](TlxCustomGrid*, TlxCustomGridView*) { Note("OnLayoutChanged"); };
    grid->SetActiveLevel(grid->RootLevel()->Items(1));
  }

  void AddLists() {
    list_ = new TlxListBox(this);
    list_->SetParent(this);
    list_->SetBounds(320, 100, 140, 80);
    check_list_ = new TlxCheckListBox(this);
    check_list_->SetParent(this);
    check_list_->SetBounds(470, 100, 140, 80);
    for (const char* text : {"Apfel", "Birne", "Kiwi"}) {
      list_->Items().Add(text);
      check_list_->Items().Add()->SetText(text);
    }
    list_->SetItemIndex(2);
    check_list_->SetItemIndex(2);
    list_->OnClick = Noting("list OnClick");
    list_->OnEnter = Noting("list OnEnter");
    list_->OnExit = Noting("list OnExit");
    check_list_->OnClick = Noting("check list OnClick");
    check_list_->OnEditValueChanged = Noting("check list OnEditValueChanged");

    auto* group = new TlxRadioGroup(this);
    group->SetParent(this);
    group->SetBounds(320, 190, 200, 110);
    for (const char* caption : {"Rot", "Grün", "Blau"})
      group->GetProperties().RadioItems().Add()->SetCaption(caption);
    group->SetItemIndex(2);
    group->GetProperties().OnChange = Noting("radio group OnChange");
    group->GetProperties().OnEditValueChanged = Noting("radio group OnEditValueChanged");
    group->OnClick = Noting("radio group OnClick");
    group->OnEnter = Noting("radio group OnEnter");
    group->OnExit = Noting("radio group OnExit");

    auto* edit = new TlxTextEdit(this);
    edit->SetParent(this);
    edit->SetBounds(320, 310, 200, 24);
    edit->OnEnter = Noting("edit OnEnter");
    edit->OnExit = Noting("edit OnExit");
  }

  TlxListBox* list_ = nullptr;
  TlxCheckListBox* check_list_ = nullptr;
};

TEST(FormDestructionEventsTest, AFreedFormHearsNoEventOfItsControls) {
  lxEditorsInitialize();
  lxPCRegisterShippedPainters();
  TEventLog log;
  auto* form = new TWatchedForm(log);
  form->Show();
  test_support::PumpMessagesUntilIdle();
  form->List()->SetFocus();
  test_support::PumpMessagesUntilIdle();
  // The handlers are bound and heard while the form lives.
  EXPECT_FALSE(log.while_alive.empty());

  form->Free();
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(log.form_going);
  EXPECT_EQ(log.while_going, std::vector<std::string>{});

  lxPCUnregisterShippedPainters();
  lxEditorsFinalize();
}

// --- focus and selection events of grid views ------------------------------

// The parts of a grid over a dataset of its own. The form owns each of them
// and frees them last made first: the order they are made in is the order
// of their destruction read backwards.
enum class TGridPart { kDataSet, kDataSource, kGrid, kView, kColumns, kLevel };

struct TBoundGrid {
  TClientDataSet* data_set = nullptr;
  TDataSource* source = nullptr;
  TlxGrid* grid = nullptr;
  TlxGridDBTableView* view = nullptr;
  std::vector<TlxGridDBColumn*> columns;
  TlxGridLevel* level = nullptr;

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view->Controller()); }
};

const std::vector<TGridPart> kDesignedOrder = {TGridPart::kDataSet, TGridPart::kDataSource, TGridPart::kGrid,
                                               TGridPart::kView,    TGridPart::kColumns,    TGridPart::kLevel};

// The events the grids' handlers note, by the names they note.
const std::set<std::string> kFocusEvents = {"OnFocusedRecordChanged", "OnSelectionChanged", "OnFocusedItemChanged",
                                            "OnFocusedViewChanged"};

const char* const kFieldNames[] = {"Name", "Nummer", "Menge"};
constexpr int32_t kRowCount = 5;

// A client dataset of kFieldNames with kRowCount rows, its fields owned by
// `owner` as a form's persistent fields are.
TClientDataSet* AddNumbersDataSet(TComponent* owner) {
  auto* data_set = new TClientDataSet(owner);
  auto* name = new TStringField(owner);
  name->SetFieldName(kFieldNames[0]);
  name->SetSize(40);
  name->SetDataSet(data_set);
  for (const char* field_name : {kFieldNames[1], kFieldNames[2]}) {
    auto* field = new TIntegerField(owner);
    field->SetFieldName(field_name);
    field->SetDataSet(data_set);
  }
  data_set->CreateDataSet();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    data_set->Append();
    data_set->FieldByName(kFieldNames[0])->SetAsString("Zeile " + std::to_string(row));
    data_set->FieldByName(kFieldNames[1])->SetAsInteger(row);
    data_set->FieldByName(kFieldNames[2])->SetAsInteger(10 * row);
    data_set->Post();
  }
  data_set->First();
  return data_set;
}

// Row 2 and the second column focused, rows 1 and 3 selected as well.
void FocusAndSelect(const TBoundGrid& parts) {
  parts.Controller()->SetFocusedItem(parts.columns[1]);
  parts.Controller()->SetFocusedRecordIndex(2);
  IlxViewDataModel& model = *parts.view->DataModel();
  model.ChangeRowSelection(1, true);
  model.ChangeRowSelection(3, true);
  test_support::PumpMessagesUntilIdle();
}

// A form of grids whose focus and selection handlers read the form's own
// member, as handlers of a real form read its fields.
class TGridWatchedForm : public TNotingForm {
 public:
  using TNotingForm::TNotingForm;

  // A grid in `parent` over a dataset of its own, its parts made in
  // `order`, with the four handlers bound before the parts are joined (the
  // level's view becomes the grid's focused view then).
  TBoundGrid& AddGrid(TWinControl* parent, const std::vector<TGridPart>& order = kDesignedOrder) {
    grids_.push_back(std::make_unique<TBoundGrid>());
    TBoundGrid& parts = *grids_.back();
    for (TGridPart part : order)
      MakePart(parts, part, parent);
    Watch(parts);
    Connect(parts);
    return parts;
  }

  // A page control of three sheets, each holding such a grid; the second
  // sheet is active.
  void AddPagesOfGrids() {
    TlxPageControl* pages =
        AddThreeSheets(TRect(10, 10, 610, 410), [this](TlxTabSheet* page, const char*) { AddGrid(page); });
    pages->SetActivePage(pages->Pages(1));
  }

  // A button that frees the form from its click, by the deferred release.
  TButton* AddReleasingButton() {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(10, 420, 120, 28);
    button->SetCaption("Schließen");
    button->OnClick = [this](TObject*) { Release(); };
    return button;
  }

  const std::vector<std::unique_ptr<TBoundGrid>>& Grids() const { return grids_; }

 private:
  void MakePart(TBoundGrid& parts, TGridPart part, TWinControl* parent) {
    switch (part) {
      case TGridPart::kDataSet:
        parts.data_set = AddNumbersDataSet(this);
        return;
      case TGridPart::kDataSource:
        parts.source = new TDataSource(this);
        return;
      case TGridPart::kGrid:
        parts.grid = new TlxGrid(this);
        parts.grid->SetParent(parent);
        parts.grid->SetBounds(10, 10, 560, 300);
        return;
      case TGridPart::kView:
        parts.view = lxCreateGridView<TlxGridDBTableView>(this);
        return;
      case TGridPart::kColumns:
        for (size_t i = 0; i < std::size(kFieldNames); ++i)
          parts.columns.push_back(static_cast<TlxGridDBColumn*>(TlxGridDBColumn::kClass.CreateInstance(this)));
        return;
      case TGridPart::kLevel:
        parts.level = new TlxGridLevel(this);
        return;
    }
  }

  // The parts joined as a designer joins them, whatever order they were
  // made in.
  static void Connect(TBoundGrid& parts) {
    parts.source->SetDataSet(parts.data_set);
    parts.view->SetParentComponent(parts.grid);
    parts.level->SetParentComponent(parts.grid);
    parts.level->SetGridView(parts.view);
    parts.view->OptionsSelection()->SetMultiSelect(true);
    parts.view->OptionsSelection()->SetCellSelect(true);
    parts.view->DataController()->SetDataSource(parts.source);
    for (size_t i = 0; i < parts.columns.size(); ++i) {
      parts.columns[i]->SetParentComponent(parts.view);
      parts.columns[i]->DataBinding()->SetFieldName(kFieldNames[i]);
    }
  }

  void Watch(TBoundGrid& parts) {
    parts.view->OnFocusedRecordChanged = [this](TlxCustomGridTableView* view, TlxCustomGridRecord* previous,
                                                TlxCustomGridRecord* focused, bool) {
      Note("OnFocusedRecordChanged");
      NoteRecordMove(*view, previous, focused);
    };
    parts.view->OnSelectionChanged = [this](TlxCustomGridTableView*) { Note("OnSelectionChanged"); };
    parts.view->OnFocusedItemChanged = [this](TlxCustomGridTableView*, TlxCustomGridTableItem*,
                                              TlxCustomGridTableItem*) { Note("OnFocusedItemChanged"); };
    parts.grid->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView*, TlxCustomGridView*) {
      Note("OnFocusedViewChanged");
    };
  }

  std::vector<std::unique_ptr<TBoundGrid>> grids_;
};

class GridFocusEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    lxPCRegisterShippedPainters();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxGridDBTableViewModuleStart();
  }
  void TearDown() override {
    test_support::PumpMessagesUntilIdle();
    lxGridDBTableViewModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
    lxPCUnregisterShippedPainters();
    lxEditorsFinalize();
  }

  // Shows the form, then focuses and selects in each of its grids.
  static void ShowAndFocus(TGridWatchedForm& form) {
    form.Show();
    test_support::PumpMessagesUntilIdle();
    for (const std::unique_ptr<TBoundGrid>& parts : form.Grids())
      FocusAndSelect(*parts);
  }

  struct TShownGrid {
    TGridWatchedForm* form;
    TBoundGrid& parts;
  };
  // A form with one grid whose parts are made in `order`, shown, focused
  // and selected, its four handlers heard.
  static TShownGrid ShowFormWithAGrid(TEventLog& log, const std::vector<TGridPart>& order = kDesignedOrder) {
    auto* form = new TGridWatchedForm(log);
    TBoundGrid& parts = form->AddGrid(form, order);
    ShowAndFocus(*form);
    ExpectEveryEventHeard(log);
    return {form, parts};
  }

  // Each of the four handlers was heard while the form lived: they are
  // bound and reached.
  static void ExpectEveryEventHeard(const TEventLog& log) {
    const std::set<std::string> heard(log.while_alive.begin(), log.while_alive.end());
    for (const std::string& event : kFocusEvents)
      EXPECT_EQ(heard.count(event), 1u) << event << " was not heard while the form lived";
  }

  static void ExpectNothingHeardWhileGoing(const TEventLog& log) {
    EXPECT_TRUE(log.form_going);
    EXPECT_EQ(log.while_going, std::vector<std::string>{});
  }
};

// The parts go in each order: whichever of them goes first, the view moves
// its focus and selection without telling the form.
TEST_F(GridFocusEventsTest, AFreedFormHearsNoFocusOrSelectionEventInAnyOrderOfItsGridsParts) {
  using enum TGridPart;
  struct Case {
    const char* what;
    std::vector<TGridPart> order;
  };
  const Case cases[] = {
      {"level, columns, view, grid, data source, dataset", kDesignedOrder},
      {"the dataset first", {kDataSource, kGrid, kView, kColumns, kLevel, kDataSet}},
      {"the data source first", {kDataSet, kGrid, kView, kColumns, kLevel, kDataSource}},
      {"the columns first", {kDataSet, kDataSource, kGrid, kView, kLevel, kColumns}},
      {"the view first", {kDataSet, kDataSource, kGrid, kColumns, kLevel, kView}},
      {"the grid first", {kDataSet, kDataSource, kView, kColumns, kLevel, kGrid}},
      {"the columns before their view, the level last", {kLevel, kDataSet, kDataSource, kGrid, kView, kColumns}},
      {"the view, the columns, the dataset, the grid", {kDataSource, kLevel, kGrid, kDataSet, kColumns, kView}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("freed first to last: ") + c.what);
    TEventLog log;
    ShowFormWithAGrid(log, c.order).form->Free();
    test_support::PumpMessagesUntilIdle();
    ExpectNothingHeardWhileGoing(log);
  }
}

// The data source goes while the form lives (its events may come), then
// the form.
TEST_F(GridFocusEventsTest, AFormFreedAfterItsDataSourceHearsNothingOnceItGoes) {
  TEventLog log;
  const TShownGrid shown = ShowFormWithAGrid(log);
  delete shown.parts.source;
  test_support::PumpMessagesUntilIdle();
  shown.form->Free();
  test_support::PumpMessagesUntilIdle();
  ExpectNothingHeardWhileGoing(log);
}

TEST_F(GridFocusEventsTest, AFormFreedWithGridsOnThreeSheetsHearsNothing) {
  TEventLog log;
  auto* form = new TGridWatchedForm(log);
  form->AddPagesOfGrids();
  ShowAndFocus(*form);
  ExpectEveryEventHeard(log);

  form->Free();
  test_support::PumpMessagesUntilIdle();
  ExpectNothingHeardWhileGoing(log);
}

// The form's own button releases it: the form goes later, from the message
// loop, while nothing of the click is on the stack any more.
TEST_F(GridFocusEventsTest, AFormReleasedFromItsOwnButtonHearsNothing) {
  TEventLog log;
  TButton* button = ShowFormWithAGrid(log).form->AddReleasingButton();
  test_support::PumpMessagesUntilIdle();

  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  test_support::PumpMessagesUntilIdle();
  ExpectNothingHeardWhileGoing(log);
}

// While the form lives, what its grid's view loses is told as ever: the
// focused column hidden or freed moves the focus to the next column; the
// rows going with the data source, however it goes, take the selection
// and the focus. The focused record's handler is told of that move too,
// with no record on either side: the record that was focused went with
// its row, and a handler must never be given it.
TEST_F(GridFocusEventsTest, ALivingFormHearsTheFocusMoveWhenAColumnOrTheDataSourceGoes) {
  struct Case {
    const char* what;
    std::function<void(TBoundGrid&)> act;
    std::vector<std::string> expected;
    // The focused-record moves heard, as the handler read their records.
    std::vector<std::string> record_moves;
  };
  const std::vector<std::string> rows_gone = {"OnSelectionChanged", "OnFocusedRecordChanged"};
  const std::vector<std::string> to_no_record = {"- > -"};
  const Case cases[] = {
      {"the focused column hidden",
       [](TBoundGrid& parts) { parts.columns[1]->SetVisible(false); },
       {"OnFocusedItemChanged"},
       {}},
      {"the focused column freed", [](TBoundGrid& parts) { delete parts.columns[1]; }, {"OnFocusedItemChanged"}, {}},
      {"the data source freed", [](TBoundGrid& parts) { delete parts.source; }, rows_gone, to_no_record},
      {"the view unlinked from its data source",
       [](TBoundGrid& parts) { parts.view->DataController()->SetDataSource(nullptr); }, rows_gone, to_no_record},
      {"the dataset taken from the data source", [](TBoundGrid& parts) { parts.source->SetDataSet(nullptr); },
       rows_gone, to_no_record},
      {"the dataset closed", [](TBoundGrid& parts) { parts.data_set->Close(); }, rows_gone, to_no_record},
      {"the dataset freed", [](TBoundGrid& parts) { delete parts.data_set; }, rows_gone, to_no_record},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEventLog log;
    const TShownGrid shown = ShowFormWithAGrid(log);
    log.while_alive.clear();
    log.record_moves.clear();

    c.act(shown.parts);
    test_support::PumpMessagesUntilIdle();
    const std::set<std::string> heard(log.while_alive.begin(), log.while_alive.end());
    for (const std::string& event : c.expected)
      EXPECT_EQ(heard.count(event), 1u) << event << " not among " << testing::PrintToString(log.while_alive);
    EXPECT_EQ(log.record_moves, c.record_moves);
    if (heard.count("OnFocusedRecordChanged") != 0) {
      EXPECT_EQ(shown.parts.view->DataModel()->FocusedRowIndex(), -1);
    }
    shown.form->Free();
    test_support::PumpMessagesUntilIdle();
    ExpectNothingHeardWhileGoing(log);
  }
}

// A value being typed into the focused cell when the data source goes: the
// editor stood on the focused record and closes with it, as it does on
// any move of the focused record, rather than staying open over no record.
TEST_F(GridFocusEventsTest, AnEditorOpenOnTheFocusedRecordClosesWhenTheDataSourceGoes) {
  TEventLog log;
  const TShownGrid shown = ShowFormWithAGrid(log);
  TlxGridSite* site = shown.parts.view->Site();
  SetFocus(site->Handle());
  test_support::PumpMessagesUntilIdle();
  // The first key opens the editor, the next lands in it.
  test_support::SendText(site->Handle(), "7");
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(GetFocus(), "8");
  test_support::PumpMessagesUntilIdle();
  TlxGridEditingController* editing = shown.parts.Controller()->EditingController();
  ASSERT_TRUE(editing->IsEditing());
  log.record_moves.clear();

  delete shown.parts.source;
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(editing->IsEditing());
  EXPECT_EQ(log.record_moves, std::vector<std::string>{"- > -"});
  shown.form->Free();
  test_support::PumpMessagesUntilIdle();
  ExpectNothingHeardWhileGoing(log);
}

// A focused view freed from a living form hands the grid's focus on (here
// to no view, it was the grid's only one) and the form hears that once,
// while the view is still whole; the view takes its columns, rows and
// selection with it without a word of them, as their handlers would be
// given the view half freed.
TEST_F(GridFocusEventsTest, AViewFreedFromALivingFormTellsOnlyThatTheFocusLeftIt) {
  TEventLog log;
  const TShownGrid shown = ShowFormWithAGrid(log);
  log.while_alive.clear();

  delete shown.parts.view;
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(shown.parts.grid->FocusedView(), nullptr);
  EXPECT_EQ(log.while_alive, std::vector<std::string>{"OnFocusedViewChanged"});
  shown.form->Free();
  test_support::PumpMessagesUntilIdle();
  ExpectNothingHeardWhileGoing(log);
}

// A form read from its description: the handlers are bound by name, and
// the columns, the focus the view gives its first column and the rows of
// an open dataset all arrive while the form is read.
class TStoredGridForm : public TForm {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TStoredGridForm>();
    p.Method("ViewFocusedRecordChanged", &TStoredGridForm::ViewFocusedRecordChanged);
    p.Method("ViewSelectionChanged", &TStoredGridForm::ViewSelectionChanged);
    p.Method("ViewFocusedItemChanged", &TStoredGridForm::ViewFocusedItemChanged);
    p.Method("GridFocusedViewChanged", &TStoredGridForm::GridFocusedViewChanged);
  }
  static constexpr TClass kClass{"TStoredGridForm", &TForm::kClass, nullptr, &TStoredGridForm::Publish};
  const TClass* ClassType() const override { return &kClass; }

  // The open dataset and its data source, named as the description names
  // them: the read binds the view to them.
  explicit TStoredGridForm(std::vector<std::string>& heard) : TForm(nullptr), heard_(heard) {
    TClientDataSet* data_set = AddNumbersDataSet(this);
    data_set->SetName("cdsZahlen");
    auto* source = new TDataSource(this);
    source->SetName("dsZahlen");
    source->SetDataSet(data_set);
  }

  void ViewFocusedRecordChanged(TlxCustomGridTableView*, TlxCustomGridRecord*, TlxCustomGridRecord*, bool) {
    heard_.push_back("OnFocusedRecordChanged");
  }
  void ViewSelectionChanged(TlxCustomGridTableView*) { heard_.push_back("OnSelectionChanged"); }
  void ViewFocusedItemChanged(TlxCustomGridTableView*, TlxCustomGridTableItem*, TlxCustomGridTableItem*) {
    heard_.push_back("OnFocusedItemChanged");
  }
  void GridFocusedViewChanged(TlxCustomGrid*, TlxCustomGridView*, TlxCustomGridView*) {
    heard_.push_back("OnFocusedViewChanged");
  }

 private:
  std::vector<std::string>& heard_;
};

TEST_F(GridFocusEventsTest, AStoredFormIsReadWithoutAFocusOrSelectionEvent) {
  const std::string text =
      "object GridForm: TStoredGridForm\n"
      "  object Grid1: TlxGrid\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 400\n"
      "    Height = 200\n"
      "    OnFocusedViewChanged = GridFocusedViewChanged\n"
      "    object View1: TlxGridDBTableView\n"
      "      OnFocusedItemChanged = ViewFocusedItemChanged\n"
      "      OnFocusedRecordChanged = ViewFocusedRecordChanged\n"
      "      OnSelectionChanged = ViewSelectionChanged\n"
      "      DataController.DataSource = dsZahlen\n"
      "      OptionsSelection.MultiSelect = True\n"
      "      object View1Name: TlxGridDBColumn\n"
      "        DataBinding.FieldName = 'Name'\n"
      "      end\n"
      "      object View1Nummer: TlxGridDBColumn\n"
      "        DataBinding.FieldName = 'Nummer'\n"
      "      end\n"
      "    end\n"
      "    object Level1: TlxGridLevel\n"
      "      GridView = View1\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::vector<std::string> heard;
  auto form = std::make_unique<TStoredGridForm>(heard);
  test_support::ReadFormTextInto(*form, text);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(heard, std::vector<std::string>{});

  // The handlers are bound: the form hears the focus move once it is read.
  auto* view = dynamic_cast<TlxGridDBTableView*>(form->FindComponent("View1"));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ColumnCount(), 2);
  static_cast<TlxGridTableController*>(view->Controller())->SetFocusedItem(view->Columns(1));
  view->DataController()->ChangeFocusedRowIndex(3);
  test_support::PumpMessagesUntilIdle();
  const std::set<std::string> after_read(heard.begin(), heard.end());
  EXPECT_EQ(after_read.count("OnFocusedItemChanged"), 1u);
  EXPECT_EQ(after_read.count("OnFocusedRecordChanged"), 1u);
  form.reset();
  test_support::PumpMessagesUntilIdle();
}

}  // namespace form_destruction_events_win_test
