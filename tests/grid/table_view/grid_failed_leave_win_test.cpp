// Leaving a cell whose typed value the program refuses, as a user leaves
// it: by a click on another row, on a header or on another control of the
// form, by Tab, Shift+Tab, Enter, Down, Up, PageDown or the mouse wheel,
// with real input through the system's focus and capture. Each failed
// leave is told once, the focus stays in the editor on the edited row with
// the typed text, the rest of the press does not go on, and the typed value
// reaches the record it was typed into, and no other, once every check
// passes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/db/db_data_controller.h"
#include "editors/core/edit_control_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/edit.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"
#include "tests/support/input.h"
#include "tests/support/reported_errors.h"

namespace grid_failed_leave_win_test {

using grid_cell_typing::PressKey;
using Texts = std::vector<std::string>;

constexpr int32_t kEditedRow = 1;
constexpr char kTyped[] = "D:\\neu.pdf";
constexpr char kRefusal[] = "Der Dateiname wird abgelehnt";

// What refuses the typed value. The editor's check refuses by its error
// flag (kEditorValidate) or by raising (kEditorValidateRaising); the
// editor's notice of a changed value refuses it by raising; the field's
// OnGetText raises when the grid, told of the stored value, asks for its
// text (kFieldGetText).
enum class TRefuser {
  kFieldValidate,
  kFieldChange,
  kFieldGetText,
  kEditorValidate,
  kEditorValidateRaising,
  kEditorValueChanged,
  kBeforePost
};

using grid_real_input::TToldErrors;

// The main window's grid over six files with cells edited one by one, and
// an edit of the form after the grid in the tab order. The test types into
// the file name of row 1 and leaves the cell; the refuser raises while
// `refusals_left` is not 0 (a negative count: every time).
class FailedLeaveTest : public grid_cell_typing::CellTypingGridTest {
 protected:
  int RowCount() const override { return 6; }

  // The file name shows through the program's OnGetText, bound before the
  // grid reads the rows, so that the grid keeps the text it was given; it
  // refuses the typed name once armed.
  void AddFiles() override {
    CellTypingGridTest::AddFiles();
    files_->datei->OnGetText = [this](TField* field, std::string& text, bool) {
      text = field->AsString();
      if (get_text_refuses_ && text == kTyped)
        RefuseWhenDue();
    };
  }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    other_ = grid_view_form::AddEdit(form_, {10, 340, 200, 24});
  }

  void TearDown() override {
    EXPECT_EQ(told_.All(), Texts{}) << "nothing told outside the leaves";
    CellTypingGridTest::TearDown();
  }

  // Makes `refuser` refuse the next `count` values it is asked about.
  void Arm(TRefuser refuser, int32_t count) {
    refusals_left_ = count;
    switch (refuser) {
      case TRefuser::kFieldValidate:
        files_->datei->OnValidate = [this](TField*) { RefuseWhenDue(); };
        break;
      case TRefuser::kFieldChange:
        files_->datei->OnChange = [this](TField*) { RefuseWhenDue(); };
        break;
      case TRefuser::kFieldGetText:
        get_text_refuses_ = true;
        break;
      case TRefuser::kEditorValidate:
        datei_->GetProperties()->OnValidate = [this](TObject*, Variant&, std::string& error_text, bool& error) {
          error = RefusalDue();
          if (error)
            error_text = kRefusal;
        };
        break;
      case TRefuser::kEditorValidateRaising:
        datei_->GetProperties()->OnValidate = [this](TObject*, Variant&, std::string&, bool&) { RefuseWhenDue(); };
        break;
      case TRefuser::kEditorValueChanged:
        datei_->GetProperties()->OnEditValueChanged = [this](TObject*) { RefuseWhenDue(); };
        break;
      case TRefuser::kBeforePost:
        files_->cds->BeforePost = [this](TDataSet*) { RefuseWhenDue(); };
        break;
    }
  }

  bool RefusalDue() {
    if (refusals_left_ == 0)
      return false;
    if (refusals_left_ > 0)
      --refusals_left_;
    ++refusals_;
    return true;
  }

  void RefuseWhenDue() {
    if (RefusalDue())
      throw Exception(kRefusal);
  }

  // A real press and release of the left button at a point of `control`;
  // the capture is noted between the two.
  void ClickAt(TWinControl* control, const TPoint& point) {
    const TPoint screen = control->ClientToScreen(point);
    capture_after_press_ = grid_cell_typing::ClickAtScreen(POINT{screen.X, screen.Y});
  }

  void Wheel(int delta) {
    const TPoint screen = site_->ClientToScreen(CellPoint(groesse_, 3));
    test_support::InputWheelAt(POINT{screen.X, screen.Y}, delta);
    grid_cell_typing::Settle();
  }

  // The errors the program was told of while `action` ran.
  static Texts ReportsOf(const std::function<void()>& action) {
    const TToldErrors told;
    action();
    return told.All();
  }

  // The file names of the dataset's records in key order, read without
  // moving its cursor when the record is being edited.
  Texts StoredNames() {
    TClientDataSet* cds = files_->cds;
    if (cds->State() == dsEdit || cds->State() == dsInsert)
      return {"<being edited: " + files_->datei->AsString() + ">"};
    Texts names;
    TBookmark mark = cds->GetBookmark();
    for (cds->First(); !cds->Eof(); cds->Next())
      names.push_back(files_->datei->AsString());
    cds->GotoBookmark(mark);
    cds->FreeBookmark(mark);
    return names;
  }

  static Texts OriginalNames() {
    Texts names;
    for (int32_t key = 1; key <= 6; ++key)
      names.push_back("C:\\f" + std::to_string(key) + ".pdf");
    return names;
  }

  // The editor is open on the edited row's file name with the typed text
  // and holds the keyboard focus.
  void ExpectEditorKept(const std::string& what) {
    EXPECT_EQ(Controller()->FocusedRecordIndex(), kEditedRow) << what;
    EXPECT_EQ(Controller()->FocusedItem(), datei_) << what;
    ASSERT_TRUE(Editing()->IsEditing()) << what;
    TlxCustomEdit* edit = Editing()->Edit();
    ASSERT_NE(edit, nullptr) << what;
    EXPECT_TRUE(edit->Visible()) << what;
    EXPECT_TRUE(edit->OwnsWindow(GetFocus())) << what << ": the focus stays in the editor";
    EXPECT_EQ(edit->ShownText(), kTyped) << what;
    EXPECT_EQ(files_->sortkey->AsInteger(), kEditedRow + 1) << what << ": the cursor on the edited record";
  }

  // Whatever the leaves do not tell shows no box.
  const TToldErrors told_;
  TEdit* other_ = nullptr;
  int32_t refusals_left_ = 0;
  int32_t refusals_ = 0;
  bool get_text_refuses_ = false;
  HWND capture_after_press_ = nullptr;
};

// --- each way of leaving --------------------------------------------------------------------

// A leave of the edited cell; `attempt` counts the tries of one test, so
// that a second click lands elsewhere than the first (the same point again
// would be a double click).
struct Leave {
  const char* what;
  std::function<void(FailedLeaveTest& test, int32_t attempt)> leave;
  // The leave goes on with the press of a button in the grid's site.
  bool presses_in_site = false;
  // The view scrolls in grid mode, where the wheel moves the focused row.
  bool grid_mode = false;
};

void PrintTo(const Leave& leave, std::ostream* out) { *out << leave.what; }

// A way of leaving, with what refuses the typed value: the field's check
// (asked as the value is written) or the editor's own check or notice of
// the changed value (asked before the editor lets the focus go).
using LeaveRefusedBy = std::tuple<Leave, TRefuser>;

void PrintTo(TRefuser refuser, std::ostream* out) {
  switch (refuser) {
    case TRefuser::kFieldValidate:
      *out << "the field's OnValidate";
      return;
    case TRefuser::kFieldChange:
      *out << "the field's OnChange";
      return;
    case TRefuser::kFieldGetText:
      *out << "the field's OnGetText";
      return;
    case TRefuser::kEditorValidate:
      *out << "the editor's check";
      return;
    case TRefuser::kEditorValidateRaising:
      *out << "the editor's check raising";
      return;
    case TRefuser::kEditorValueChanged:
      *out << "the editor's OnEditValueChanged";
      return;
    case TRefuser::kBeforePost:
      *out << "BeforePost";
      return;
  }
}

class FailedLeaveWayTest : public FailedLeaveTest, public ::testing::WithParamInterface<LeaveRefusedBy> {
 public:
  using FailedLeaveTest::CellPoint;
  using FailedLeaveTest::ClickAt;
  using FailedLeaveTest::Wheel;
  using FileListGridFixture::datum_;
  using FileListGridFixture::groesse_;
  using FileListGridFixture::HeaderPoint;
  using FileListGridFixture::site_;

  TEdit* Other() const { return other_; }

 protected:
  void SetUp() override {
    FailedLeaveTest::SetUp();
    if (Way().grid_mode) {
      view_->DataController()->DataModeController().SetGridMode(true);
      Relayout();
    }
  }

  const Leave& Way() const { return std::get<Leave>(GetParam()); }

  // Makes the check refuse the next `count` values it is asked about and
  // types into the edited cell. The editor's properties are copied as it
  // opens: its handlers are in place before the typing, which asks none
  // of them (what it told would fail the test as told outside a leave).
  void ArmAndType(int32_t count) {
    Arm(std::get<TRefuser>(GetParam()), count);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(datei_, kEditedRow, kTyped));
  }

  void LeaveCell(int32_t attempt) { Way().leave(*this, attempt); }
};

// The refusal every time: each try to leave is told once and changes
// nothing; Esc then gives the edit up.
TEST_P(FailedLeaveWayTest, ARefusalEveryTimeIsToldOnceAndKeepsTheEditor) {
  ASSERT_NO_FATAL_FAILURE(ArmAndType(-1));

  EXPECT_EQ(ReportsOf([this] { LeaveCell(0); }), Texts{kRefusal});
  EXPECT_EQ(refusals_, 1) << "the handler is asked once";
  ExpectEditorKept("after the failed leave");
  EXPECT_EQ(files_->datei->AsString(), "C:\\f2.pdf") << "the refused value is not in the record";
  if (Way().presses_in_site) {
    EXPECT_NE(capture_after_press_, site_->Handle()) << "the press holds no capture";
  }

  // A second try is a second report, and changes nothing either.
  EXPECT_EQ(ReportsOf([this] { LeaveCell(1); }), Texts{kRefusal});
  ExpectEditorKept("after the second failed leave");

  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_FALSE(Data()->IsEditing());
  EXPECT_EQ(StoredNames(), OriginalNames());
}

// The refusal once: the failed leave is told once and keeps the editor, as
// the rest of the same press or key finds the handler quiet; the next
// leave stores the typed value in the edited record alone.
TEST_P(FailedLeaveWayTest, ARefusalOnceKeepsTheEditorAndTheNextLeaveStoresTheValueInTheEditedRecord) {
  ASSERT_NO_FATAL_FAILURE(ArmAndType(1));

  EXPECT_EQ(ReportsOf([this] { LeaveCell(0); }), Texts{kRefusal});
  ExpectEditorKept("after the failed leave");
  EXPECT_EQ(files_->datei->AsString(), "C:\\f2.pdf") << "the rest of the press does not store the refused value";

  EXPECT_EQ(ReportsOf([this] { LeaveCell(1); }), Texts{}) << "the second leave passes";
  EXPECT_FALSE(Editing()->IsEditing());
  if (Data()->IsEditing())
    Data()->Post();
  Texts expected = OriginalNames();
  expected[kEditedRow] = kTyped;
  EXPECT_EQ(StoredNames(), expected);
}

namespace leave {

FailedLeaveWayTest& Test(FailedLeaveTest& base) { return static_cast<FailedLeaveWayTest&>(base); }

void ClickOnAnotherRow(FailedLeaveTest& base, int32_t attempt) {
  FailedLeaveWayTest& test = Test(base);
  test.ClickAt(test.site_, test.CellPoint(test.groesse_, 3 + attempt));
}

void ClickOnAHeader(FailedLeaveTest& base, int32_t attempt) {
  FailedLeaveWayTest& test = Test(base);
  const std::optional<TPoint> header = test.HeaderPoint(attempt == 0 ? test.groesse_ : test.datum_);
  ASSERT_TRUE(header.has_value());
  test.ClickAt(test.site_, *header);
}

void ClickOnAnotherControl(FailedLeaveTest& base, int32_t attempt) {
  FailedLeaveWayTest& test = Test(base);
  test.ClickAt(test.Other(), TPoint(10 + 60 * attempt, 10));
}

void Tab(FailedLeaveTest&, int32_t) { PressKey(VK_TAB); }
void ShiftTab(FailedLeaveTest&, int32_t) { PressKey(VK_TAB, true); }
void Enter(FailedLeaveTest&, int32_t) { PressKey(VK_RETURN); }
void Down(FailedLeaveTest&, int32_t) { PressKey(VK_DOWN); }
void Up(FailedLeaveTest&, int32_t) { PressKey(VK_UP); }
void PageDown(FailedLeaveTest&, int32_t) { PressKey(VK_NEXT); }
void WheelDown(FailedLeaveTest& base, int32_t) { Test(base).Wheel(-WHEEL_DELTA); }

}  // namespace leave

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedLeaveWayTest,
    ::testing::Combine(::testing::Values(Leave{"a click on another row", leave::ClickOnAnotherRow, true},
                                         Leave{"a click on a header", leave::ClickOnAHeader, true},
                                         Leave{"a click on another control", leave::ClickOnAnotherControl},
                                         Leave{"Tab", leave::Tab}, Leave{"Shift+Tab", leave::ShiftTab},
                                         Leave{"Enter", leave::Enter}, Leave{"Down", leave::Down},
                                         Leave{"Up", leave::Up}, Leave{"PageDown", leave::PageDown},
                                         Leave{"the mouse wheel in grid mode", leave::WheelDown, false, true}),
                       ::testing::Values(TRefuser::kFieldValidate, TRefuser::kFieldGetText, TRefuser::kEditorValidate,
                                         TRefuser::kEditorValidateRaising, TRefuser::kEditorValueChanged)));

// --- each check that refuses ------------------------------------------------------------------

// A refusal by another check than the field's OnValidate (among them the
// post that the press's own move of the record sets off once the editor
// let its value go), or a leave by a double click: the press meets the
// refusal once and leaves the editor open on the typed value.
struct RefusedLeave {
  const char* what;
  TRefuser refuser;
  std::function<void(FailedLeaveTest& test, int32_t attempt)> leave;
};

void PrintTo(const RefusedLeave& leave, std::ostream* out) { *out << leave.what; }

class FailedLeaveRefuserTest : public FailedLeaveTest, public ::testing::WithParamInterface<RefusedLeave> {};

TEST_P(FailedLeaveRefuserTest, EachRefusalIsToldOnceAndKeepsTheEditor) {
  // The editor's properties are copied as it opens: its check is in place
  // before the typing, quiet until armed.
  Arm(GetParam().refuser, 0);
  ASSERT_NO_FATAL_FAILURE(TypeIntoCell(datei_, kEditedRow, kTyped));
  refusals_left_ = -1;

  EXPECT_EQ(ReportsOf([this] { GetParam().leave(*this, 0); }), Texts{kRefusal});
  EXPECT_EQ(refusals_, 1) << "the check is asked once";
  ExpectEditorKept("after the failed leave");

  refusals_left_ = 0;
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Data()->IsEditing());
  EXPECT_EQ(StoredNames(), OriginalNames());
}

namespace leave {

void DoubleClickOnAnotherRow(FailedLeaveTest& base, int32_t /*attempt*/) {
  FailedLeaveWayTest& test = Test(base);
  const TPoint point = test.CellPoint(test.groesse_, 3);
  test.ClickAt(test.site_, point);
  test.ClickAt(test.site_, point);
}

}  // namespace leave

INSTANTIATE_TEST_SUITE_P(
    Refusals, FailedLeaveRefuserTest,
    ::testing::Values(
        RefusedLeave{"the field's OnChange, a click on another row", TRefuser::kFieldChange, leave::ClickOnAnotherRow},
        RefusedLeave{"the field's OnChange, a click on a header", TRefuser::kFieldChange, leave::ClickOnAHeader},
        RefusedLeave{"the editor's check, a click on another row", TRefuser::kEditorValidate, leave::ClickOnAnotherRow},
        RefusedLeave{"the editor's check, a click on a header", TRefuser::kEditorValidate, leave::ClickOnAHeader},
        RefusedLeave{"the field's OnValidate, a double click on another row", TRefuser::kFieldValidate,
                     leave::DoubleClickOnAnotherRow},
        RefusedLeave{"BeforePost, a click on another row", TRefuser::kBeforePost, leave::ClickOnAnotherRow},
        RefusedLeave{"BeforePost, a click on a header", TRefuser::kBeforePost, leave::ClickOnAHeader}));

}  // namespace grid_failed_leave_win_test
