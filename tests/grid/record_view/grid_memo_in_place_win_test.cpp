// The memo as the grid's in-place editor of a dataset field, by real input
// (SendInput) taken by the application's own loop: it opens by a click,
// F2 and typing (the typed character arrives), takes several lines (Enter
// breaks the line while WantReturns is on), and leaves by Ctrl+Enter, Tab
// or a click on another record, storing its text in the record it was
// opened on and in no other; Esc gives the text back. Down moves the caret
// between the memo's lines, so it is no way out. Afterwards the grid takes
// the mouse and the keys. The memo comes from the field's type or from
// properties the program gives, on columns made before or after the view
// gets its data source.

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/memo/memo_win.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/record_view/grid_customer_grid_win.h"

namespace grid_memo_in_place_win_test {

using customer_grid::Order;
using customer_grid::Texts;
using customer_grid::TypeText;

// The customer every test edits (record index 2, customer 3) and the one a
// click elsewhere goes to (record index 0).
constexpr int32_t kEditedRow = 2;
constexpr int32_t kOtherRow = 0;
constexpr int32_t kLastRow = customer_grid::kCustomerCount - 1;

// Where the column's memo comes from and what it edits: the memo field's
// default editor, or memo properties the program gives a column of the
// memo field or of a string field.
enum class MemoSource { kMemoFieldDefault, kGivenOnMemoField, kGivenOnStringField };

struct Setup {
  MemoSource source;
  Order order;
};

const char* SourceName(MemoSource source) {
  switch (source) {
    case MemoSource::kMemoFieldDefault:
      return "MemoFieldDefault";
    case MemoSource::kGivenOnMemoField:
      return "GivenOnMemoField";
    case MemoSource::kGivenOnStringField:
      return "GivenOnStringField";
  }
  return "";
}

std::string SetupName(const Setup& setup) {
  return std::string(SourceName(setup.source)) + "_" + customer_grid::OrderName(setup.order);
}

// The field the memo edits, and its text in customer 3.
std::string FieldOf(MemoSource source) { return source == MemoSource::kGivenOnStringField ? "Name" : "Notiz"; }
std::string OldTextOf(MemoSource source) { return source == MemoSource::kGivenOnStringField ? "Kunde 3" : "Notiz 3"; }

void PrintTo(const Setup& setup, std::ostream* out) { *out << SetupName(setup); }

class MemoInPlaceTest : public ::testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { shown_.push_back(error.Message()); };
    modules_ = std::make_unique<customer_grid::TEditorModulesScope>();
    customers_ = std::make_unique<customer_grid::Customers>();
    before_ = customers_->Snapshot();
    grid_ = std::make_unique<customer_grid::TCustomerGrid>(
        *customers_, GetParam().order, [this](customer_grid::TCustomerGrid& grid) { MakeColumns(grid); });
  }

  void TearDown() override {
    grid_.reset();
    customers_.reset();
    modules_.reset();
    Application->OnException = saved_on_exception_;
  }

  // Nr, the memo, and Web after it (where Tab goes).
  virtual void MakeColumns(customer_grid::TCustomerGrid& grid) {
    nr_ = grid.AddColumn("Nr");
    memo_ = grid.AddColumn(FieldOf(GetParam().source));
    if (GetParam().source != MemoSource::kMemoFieldDefault)
      memo_->SetPropertiesClass(&TlxMemoProperties::kClass);
    next_ = grid.AddColumn("Web");
  }

  TlxGridTableController* Controller() const { return grid_->Controller(); }
  TlxCustomMemo* Memo() const { return dynamic_cast<TlxCustomMemo*>(grid_->Edit()); }
  bool IsEditingTheMemo() const { return grid_->IsEditing(memo_); }

  void OpenByClick() { ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(memo_, kEditedRow)); }

  void OpenByF2() {
    ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(memo_, kEditedRow));
    application_loop::PressKey(VK_F2);
  }

  // The memo opens and holds the focus, in customer 3.
  void ExpectTheMemoIsOpen() const {
    ASSERT_EQ(Controller()->FocusedRecordIndex(), kEditedRow);
    ASSERT_TRUE(IsEditingTheMemo()) << "the editor opens";
    ASSERT_NE(Memo(), nullptr) << "the editor is a memo";
    ASSERT_TRUE(Memo()->OwnsWindow(GetFocus())) << "the memo has the focus";
  }

  // Opens by F2 and replaces the whole text with two lines typed with
  // Enter between them.
  void OpenAndTypeTwoLines() {
    ASSERT_NO_FATAL_FAILURE(OpenByF2());
    ASSERT_NO_FATAL_FAILURE(ExpectTheMemoIsOpen());
    application_loop::PressKey('A', false, true);
    ASSERT_NO_FATAL_FAILURE(TypeText("Eins"));
    application_loop::PressKey(VK_RETURN);
    ASSERT_NO_FATAL_FAILURE(TypeText("Zwei"));
    ASSERT_TRUE(IsEditingTheMemo()) << "Enter breaks the line; the editor stays";
    ASSERT_EQ(Memo()->ShownText(), "Eins\r\nZwei");
  }

  // The memo's field and its text in customer 3 before any change.
  TField* EditedField() const { return customers_->Field(FieldOf(GetParam().source)); }
  std::string OldText() const { return OldTextOf(GetParam().source); }
  std::string StoredText() const { return VarToStr(customers_->ValueOf(kEditedRow + 1, EditedField()->FieldName())); }

  // Every customer but 3 keeps all its values; customer 3 keeps all but
  // the memo's field.
  void ExpectOnlyTheEditedTextChanged() const {
    std::vector<Texts> after = customers_->Snapshot();
    ASSERT_EQ(after.size(), before_.size());
    for (size_t row = 0; row < after.size(); ++row) {
      for (size_t field = 0; field < after[row].size(); ++field) {
        if (static_cast<int32_t>(row) == kEditedRow && customers_->cds->Fields()[field] == EditedField())
          continue;
        EXPECT_EQ(after[row][field], before_[row][field]) << "customer " << row + 1 << ", field " << field;
      }
    }
  }

  // The grid takes the mouse (a click focuses customer 4) and the keys
  // (Up goes back to customer 3), and nothing was reported.
  void ExpectTheGridTakesMouseAndKeys() {
    ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(nr_, 3));
    EXPECT_EQ(Controller()->FocusedRecordIndex(), 3) << "a click focuses another record";
    if (grid_->Editing()->IsEditing())
      application_loop::PressKey(VK_ESCAPE);
    application_loop::PressKey(VK_UP);
    EXPECT_EQ(Controller()->FocusedRecordIndex(), 2) << "Up moves the focus";
    EXPECT_EQ(shown_, Texts{});
  }

  TExceptionEvent saved_on_exception_;
  Texts shown_;
  std::unique_ptr<customer_grid::TEditorModulesScope> modules_;
  std::unique_ptr<customer_grid::Customers> customers_;
  std::vector<Texts> before_;
  std::unique_ptr<customer_grid::TCustomerGrid> grid_;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* memo_ = nullptr;
  TlxGridDBColumn* next_ = nullptr;
};

// The column shows the text itself, not a placeholder of the field's.
TEST_P(MemoInPlaceTest, TheCellShowsTheText) { EXPECT_EQ(grid_->GridText(memo_, kEditedRow), OldText()); }

// A click and F2 open the memo on the text; a typed character opens it and
// arrives in it (the memo does not select its text on entry, so it goes
// in front). Esc gives the text back every time.
TEST_P(MemoInPlaceTest, OpensByAClickF2AndTypingAndEscGivesTheTextBack) {
  enum class WayIn { kClick, kF2, kTyping };
  for (const WayIn way : {WayIn::kClick, WayIn::kF2, WayIn::kTyping}) {
    SCOPED_TRACE(way == WayIn::kClick ? "click" : way == WayIn::kF2 ? "F2" : "typing");
    switch (way) {
      case WayIn::kClick:
        ASSERT_NO_FATAL_FAILURE(OpenByClick());
        break;
      case WayIn::kF2:
        ASSERT_NO_FATAL_FAILURE(OpenByF2());
        break;
      case WayIn::kTyping:
        ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(memo_, kEditedRow));
        ASSERT_NO_FATAL_FAILURE(TypeText("X"));
        break;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheMemoIsOpen());
    EXPECT_EQ(Memo()->ShownText(), way == WayIn::kTyping ? "X" + OldText() : OldText());

    application_loop::PressKey(VK_ESCAPE);
    EXPECT_FALSE(IsEditingTheMemo()) << "Esc closes the memo";
    // A typed character began the record's edit: the next Esc ends it.
    if (customers_->cds->State() == dsEdit)
      application_loop::PressKey(VK_ESCAPE);
    EXPECT_EQ(StoredText(), OldText());
    EXPECT_EQ(grid_->GridText(memo_, kEditedRow), OldText());
  }
  ExpectOnlyTheEditedTextChanged();
  ASSERT_NO_FATAL_FAILURE(ExpectTheGridTakesMouseAndKeys());
}

// How the user leaves the memo after typing two lines, and whether the
// lines are stored.
enum class WayOut { kCtrlEnter, kTabToTheNextCell, kTabOutOfTheGrid, kClickOtherRecord, kEsc };

const char* WayOutName(WayOut way) {
  switch (way) {
    case WayOut::kCtrlEnter:
      return "Ctrl+Enter";
    case WayOut::kTabToTheNextCell:
      return "Tab to the next cell";
    case WayOut::kTabOutOfTheGrid:
      return "Tab out of the grid";
    case WayOut::kClickOtherRecord:
      return "a click on another record";
    case WayOut::kEsc:
      return "Esc";
  }
  return "";
}

// Two lines typed with Enter between them leave by each way: Ctrl+Enter,
// Tab (to the next cell, or with FocusCellOnTab off to the next control)
// and a click on another record store them in customer 3 alone, Esc gives
// the text back; the grid then takes the mouse and the keys.
TEST_P(MemoInPlaceTest, EnterBreaksTheLineAndEachWayOutStoresTheLinesInTheEditedRecordOnly) {
  for (const WayOut way : {WayOut::kCtrlEnter, WayOut::kTabToTheNextCell, WayOut::kTabOutOfTheGrid,
                           WayOut::kClickOtherRecord, WayOut::kEsc}) {
    SCOPED_TRACE(WayOutName(way));
    grid_->View()->OptionsBehavior()->SetFocusCellOnTab(way == WayOut::kTabToTheNextCell);
    ASSERT_NO_FATAL_FAILURE(OpenAndTypeTwoLines());
    int32_t focused_after = kEditedRow;
    switch (way) {
      case WayOut::kCtrlEnter:
        application_loop::PressKey(VK_RETURN, false, true);
        break;
      case WayOut::kTabToTheNextCell:
        application_loop::PressKey(VK_TAB);
        EXPECT_EQ(grid_->View()->FocusedItem(), next_) << "Tab goes on to the next cell";
        break;
      case WayOut::kTabOutOfTheGrid:
        application_loop::PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), grid_->EditAfter()->Handle()) << "Tab goes on to the next control";
        break;
      case WayOut::kClickOtherRecord:
        ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(nr_, kOtherRow));
        focused_after = kOtherRow;
        break;
      case WayOut::kEsc:
        application_loop::PressKey(VK_ESCAPE);
        break;
    }
    EXPECT_FALSE(IsEditingTheMemo()) << "the memo closes";
    EXPECT_EQ(Controller()->FocusedRecordIndex(), focused_after);
    // A move to another record posts the record's edit; the editor the
    // click opens there is closed again.
    ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(nr_, kLastRow));
    while (grid_->Editing()->IsEditing())
      application_loop::PressKey(VK_ESCAPE);

    const std::string expected = way == WayOut::kEsc ? OldText() : "Eins\r\nZwei";
    EXPECT_EQ(StoredText(), expected) << "the text stored in customer 3";
    EXPECT_EQ(grid_->GridText(memo_, kEditedRow), expected) << "the grid's text";
    ExpectOnlyTheEditedTextChanged();
    // The next round starts from the old text again.
    customers_->cds->Locate("Nr", Variant(kEditedRow + 1), {});
    customers_->cds->Edit();
    EditedField()->SetAsString(OldText());
    customers_->cds->Post();
    application_loop::PumpUntilIdle();
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheGridTakesMouseAndKeys());
}

// Without WantTabs a Tab is no character of the memo's, also where the
// focus has nowhere to go on to (the grid the form's only tab stop, Tab
// not moving between cells): the memo stays open with its lines as typed.
TEST_P(MemoInPlaceTest, TabTypesNoTabWhereTheFocusCannotMoveOn) {
  grid_->EditAfter()->SetTabStop(false);
  ASSERT_NO_FATAL_FAILURE(OpenAndTypeTwoLines());
  application_loop::PressKey(VK_TAB);
  ASSERT_TRUE(IsEditingTheMemo());
  EXPECT_EQ(Memo()->ShownText(), "Eins\r\nZwei") << "Tab types nothing";

  application_loop::PressKey(VK_RETURN, false, true);
  ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(nr_, kLastRow));
  while (grid_->Editing()->IsEditing())
    application_loop::PressKey(VK_ESCAPE);
  EXPECT_EQ(StoredText(), "Eins\r\nZwei");
  ExpectOnlyTheEditedTextChanged();
}

// Up and Down move the caret between the memo's lines; the memo stays open
// on customer 3 and writes nothing into the record meanwhile.
TEST_P(MemoInPlaceTest, UpAndDownMoveTheCaretAndLeaveNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenAndTypeTwoLines());
  application_loop::PressKey(VK_UP);
  application_loop::PressKey(VK_DOWN);
  EXPECT_TRUE(IsEditingTheMemo());
  EXPECT_EQ(Controller()->FocusedRecordIndex(), kEditedRow);
  EXPECT_EQ(Memo()->ShownText(), "Eins\r\nZwei");
  // Read where the dataset stands, without moving it (a move would post
  // the record, which takes the editor's value).
  ASSERT_EQ(customers_->nr->AsInteger(), kEditedRow + 1);
  EXPECT_EQ(EditedField()->AsString(), OldText()) << "nothing is written while the memo stays open";
}

std::vector<Setup> Setups() {
  std::vector<Setup> setups;
  for (const MemoSource source :
       {MemoSource::kMemoFieldDefault, MemoSource::kGivenOnMemoField, MemoSource::kGivenOnStringField})
    for (const Order order : {Order::kDataSourceFirst, Order::kColumnsFirst})
      setups.push_back({source, order});
  return setups;
}

INSTANTIATE_TEST_SUITE_P(Memos, MemoInPlaceTest, ::testing::ValuesIn(Setups()),
                         [](const ::testing::TestParamInfo<Setup>& setup_info) { return SetupName(setup_info.param); });

// Memo properties without WantReturns: Ctrl+Enter breaks the line and
// Enter ends the edit, storing the lines in customer 3 alone.
class MemoWithoutWantReturnsTest : public MemoInPlaceTest {
 protected:
  void MakeColumns(customer_grid::TCustomerGrid& grid) override {
    MemoInPlaceTest::MakeColumns(grid);
    static_cast<TlxMemoProperties*>(memo_->Properties())->SetWantReturns(false);
  }
};

TEST_P(MemoWithoutWantReturnsTest, CtrlEnterBreaksTheLineAndEnterStoresTheLines) {
  ASSERT_NO_FATAL_FAILURE(OpenByF2());
  ASSERT_NO_FATAL_FAILURE(ExpectTheMemoIsOpen());
  application_loop::PressKey('A', false, true);
  ASSERT_NO_FATAL_FAILURE(TypeText("Eins"));
  application_loop::PressKey(VK_RETURN, false, true);
  ASSERT_NO_FATAL_FAILURE(TypeText("Zwei"));
  ASSERT_TRUE(IsEditingTheMemo()) << "Ctrl+Enter breaks the line; the editor stays";
  EXPECT_EQ(Memo()->ShownText(), "Eins\r\nZwei");

  application_loop::PressKey(VK_RETURN);
  EXPECT_FALSE(IsEditingTheMemo()) << "Enter ends the edit";
  EXPECT_EQ(Controller()->FocusedRecordIndex(), kEditedRow);
  ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(nr_, kLastRow));
  while (grid_->Editing()->IsEditing())
    application_loop::PressKey(VK_ESCAPE);
  EXPECT_EQ(StoredText(), "Eins\r\nZwei");
  EXPECT_EQ(grid_->GridText(memo_, kEditedRow), "Eins\r\nZwei");
  ExpectOnlyTheEditedTextChanged();
  ASSERT_NO_FATAL_FAILURE(ExpectTheGridTakesMouseAndKeys());
}

INSTANTIATE_TEST_SUITE_P(GivenMemos, MemoWithoutWantReturnsTest,
                         ::testing::Values(Setup{MemoSource::kGivenOnMemoField, Order::kDataSourceFirst},
                                           Setup{MemoSource::kGivenOnMemoField, Order::kColumnsFirst},
                                           Setup{MemoSource::kGivenOnStringField, Order::kColumnsFirst}),
                         [](const ::testing::TestParamInfo<Setup>& setup_info) { return SetupName(setup_info.param); });

}  // namespace grid_memo_in_place_win_test
