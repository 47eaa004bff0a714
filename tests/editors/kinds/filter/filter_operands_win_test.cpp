// Filter operands of the editor kinds in a real filter builder: the operand
// editors keep their kind's button and keys, operands are drawn with the
// column's own settings, and an operand no editor can take leaves nothing
// open.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/core/edit_view_info_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/filter/filter_inplace_editing_win.h"
#include "editors/kinds/filter/filter_value_edit_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "editors/popups/popup_window_win.h"
#include "editors/text/text_edit_control_win.h"
#include "editors/text/text_view_win.h"
#include "platform/toolkit/application.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/filter_builder_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace filter_operands_win_test {

using filter_builder_test::TItem;

// One object plays both parts the tests need: a component, so the form can own it and the control
// can take it as its link, and the fixture's link, whose items and criteria Column fills.
class TLinkComponent : public TComponent, public filter_builder_test::TLink {
 public:
  explicit TLinkComponent(TComponent* owner) : TComponent(owner) {}
};

// A unit's start and end functions, kept as a pair so that SetUp and TearDown work from the same
// list.
struct TModule {
  void (*start)();
  void (*end)();
};

// The order is part of the contract: SetUp starts the modules from front to back and TearDown ends
// them from back to front. A new module belongs after those it builds on.
const std::vector<TModule>& Modules() {
  static const std::vector<TModule> modules = {
      {lxTextEditInitialize, lxTextEditFinalize},       {lxMaskEditInitialize, lxMaskEditFinalize},
      {lxComboBoxInitialize, lxComboBoxFinalize},       {lxSpinEditModuleStart, lxSpinEditModuleEnd},
      {lxTimeEditModuleStart, lxTimeEditModuleEnd},     {lxDateEditModuleStart, lxDateEditModuleEnd},
      {lxCalcEditModuleStart, lxCalcEditModuleEnd},     {lxImageComboBoxModuleStart, lxImageComboBoxModuleEnd},
      {lxCheckBoxModuleStart, lxCheckBoxModuleEnd},     {lxRadioGroupModuleStart, lxRadioGroupModuleEnd},
      {lxButtonEditModuleStart, lxButtonEditModuleEnd}, {lxMRUEditModuleStart, lxMRUEditModuleEnd},
  };
  return modules;
}

// Looks the helper up by the runtime class of the properties, so a test gets the one registered
// for the concrete kind although it holds a base reference. The caller has to check the result for
// null.
TlxFilterEditHelperClass HelperOf(const TlxCustomEditProperties& properties) {
  return lxGetFilterEditsController().FindHelperClass(properties.ClassType());
}

class FilterOperandsTest : public ::testing::Test {
 protected:
  // The modules start before the form and the control exist, because the editors and helpers the
  // builder uses are registered through them.
  void SetUp() override {
    for (const TModule& module : Modules())
      module.start();
    // Errors handed to the application are collected as text, so a test can assert on them
    // afterwards. The handler captures this, which is why TearDown has to clear it before the
    // fixture goes away.
    Application->OnException = [this](TObject*, const Exception& error) { errors.push_back(error.what()); };
    // The form starts at 40, 40, so a pointer at the screen's corner lies outside it and cannot
    // highlight a part of the builder by chance.
    SetCursorPos(0, 0);
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 560, 300);
    // The form owns both the link and the control, so the fixture keeps plain pointers and frees
    // neither of them itself.
    link_ = new TLinkComponent(form_);
    control_ = new TlxFilterControl(form_);
    control_->SetParent(form_);
    control_->SetBounds(10, 10, 520, 220);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    // The loop walks its own copy of the list, since closing a popup changes the set of shown
    // ones. Closing one may also take others down with it, so each entry is looked up again before
    // it is used.
    const std::vector<TlxCustomPopupWindow*> shown = lxShownPopups();
    for (auto popup = shown.rbegin(); popup != shown.rend(); ++popup)
      if (lxIsShownPopup(*popup))
        (*popup)->ClosePopup();
    // Freeing the form takes the control and the link with it. The error handler stays in place
    // until the messages this leaves behind have been pumped, and the modules end after that, when
    // no editor needs them any more.
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    Application->OnException = nullptr;
    for (auto module = Modules().rbegin(); module != Modules().rend(); ++module)
      module->end();
  }

  // One column of the kind, filtered by "column <kind> value", shown.
  TItem* Column(std::unique_ptr<TlxCustomEditProperties> properties, TlxValueTypeClass type, TlxFilterOperatorKind kind,
                const Variant& value, const std::string& text) {
    TItem* item = link_->Add(1, "Spalte", type);
    // The link's item owns the properties from here on. A test that wants to inspect them has to
    // do so before it calls Column.
    item->properties = std::move(properties);
    // The condition is put into the criteria before the control gets the link, so the builder
    // loads a complete filter in one go. The criteria item refers to the column item, which
    // therefore has to outlive it.
    link_->criteria->AddItem(&link_->criteria->Root(), item, kind, value, text);
    control_->SetLinkComponent(link_);
    test_support::PumpMessagesUntilIdle();
    return item;
  }
  TlxFilterBuilder& Builder() { return control_->Builder(); }
  // Row 1 is the single condition that Column adds below the root. The row is looked up at each
  // call instead of being stored, so the result follows the rows when the builder makes them anew.
  // A missing row or one of another type throws.
  TlxConditionViewInfo& Condition() { return dynamic_cast<TlxConditionViewInfo&>(*Builder().RowList().at(1)); }
  TlxFilterInplaceEditing& Editing() { return dynamic_cast<TlxFilterInplaceEditing&>(*control_->InplaceEditing()); }
  TlxCustomEdit* Editor() { return Editing().OperandEditor(); }
  // This is a reference into the current layout. Tests that go on to click or focus copy the
  // rectangle first or read it again, because highlighting can change it.
  const TRect& OperandRect() { return Condition().Values().Item(0).OperandRect; }
  // A real click; the pointer then leaves the control, as after a user's
  // click, so that no tracking of it runs on.
  void Click(POINT point) {
    test_support::InputClick(control_->Handle(), point);
    test_support::PumpMessagesUntilIdle(300);
    SetCursorPos(0, 0);
    test_support::PumpMessagesUntilIdle();
  }
  // Clicks 4 pixels inside the left edge at half height, clear of a button at the right. An
  // operand at 100..160 by 20..38 is hit at 104, 29.
  void ClickOperand() {
    const TRect& rect = OperandRect();
    Click(POINT{rect.Left + 4, (rect.Top + rect.Bottom) / 2});
  }
  // No window is named, so the key goes to whatever has the focus. Tests therefore check that the
  // operand editor is focused before they press one.
  void Key(UINT key) {
    test_support::InputKey(key);
    test_support::PumpMessagesUntilIdle();
  }
  // A fresh start for the next case of a table.
  void SetUpColumnAgain() {
    // The order runs from user to used: the editor closes, the control lets go of the link, the
    // criteria drop their references to the column items, and then the items are destroyed with
    // their properties. Errors are cleared last so that a case does not answer for the one before.
    // It also runs ahead of the first case, when there is nothing to undo.
    control_->CloseOperandEditor(false);
    control_->SetLinkComponent(nullptr);
    link_->criteria->RemoveAllItems();
    link_->items.clear();
    errors.clear();
    test_support::PumpMessagesUntilIdle();
  }
  // The operand focused and drawn highlighted, as the mouse or the keys
  // leave it before its editor opens.
  void FocusOperand() {
    control_->SetFocus();
    // The focus is written straight into the builder's state, without a mouse move or key. That
    // alone draws nothing, so the view info has to be calculated again before a test reads the
    // operand's rectangle or buttons.
    Builder().FocusedInfo.Row = &Condition();
    Builder().FocusedInfo.Kind = fhkOperand;
    Builder().FocusedInfo.OperandIndex = 0;
    control_->ViewInfo().Calculate();
    test_support::PumpMessagesUntilIdle();
  }

  TForm* form_ = nullptr;
  TLinkComponent* link_ = nullptr;
  TlxFilterControl* control_ = nullptr;
  std::vector<std::string> errors;
};

// --- operand editors ----------------------------------------------------------------

// The calculator's and the image combo box's operand editors keep the
// drop-down button of their kind, prepared as the kinds' helpers say.
TEST_F(FilterOperandsTest, DropDownKindsKeepTheirButtonInTheOperandEditor) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    std::function<void(TlxCustomEditProperties&)> check;
  };
  const std::vector<Case> cases = {
      {"calculator", [] { return std::make_unique<TlxCalcEditProperties>(nullptr); },
       [](TlxCustomEditProperties& operand) {
         auto* calc = dynamic_cast<TlxCustomCalcEditProperties*>(&operand);
         // A failed ASSERT inside a lambda leaves just the lambda, so the loop still goes on to
         // the next kind. What it does prevent is the null pointer being used below.
         ASSERT_NE(calc, nullptr);
         EXPECT_TRUE(calc->QuickClose()) << "the calculator closes on '='";
       }},
      {"image combo box",
       [] {
         auto properties = std::make_unique<TlxImageComboBoxProperties>(nullptr);
         // The column is set up to differ from what the check expects: no descriptions, an
         // editable list, 3 rows. The values found later (descriptions shown, fixed list, 8 rows)
         // must then come from the helper's preparation, while the one item shows that the
         // column's own list is still carried over.
         properties->SetShowDescriptions(false);
         properties->SetDropDownListStyle(lsEditList);
         properties->SetDropDownRows(3);
         properties->Items()->Add()->SetDescription("Offen");
         return properties;
       },
       [](TlxCustomEditProperties& operand) {
         auto* image = dynamic_cast<TlxCustomImageComboBoxProperties*>(&operand);
         ASSERT_NE(image, nullptr);
         EXPECT_EQ(image->DropDownListStyle(), lsFixedList);
         EXPECT_TRUE(image->ShowDescriptions());
         EXPECT_TRUE(image->ImmediateDropDown());
         EXPECT_EQ(image->DropDownRows(), 8) << "the combo box helper's preparation runs first";
         EXPECT_EQ(image->Items()->Count(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<TlxCustomEditProperties> column = c.make();
    TlxFilterEditHelperClass helper = HelperOf(*column);
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(dynamic_cast<const TlxFilterDropDownEditHelper*>(helper), nullptr);
    EXPECT_TRUE(helper->KeepsEditButtons());
    // The editor has no owner, so the unique_ptr deletes it. The column's properties are declared
    // earlier in the block and are thus destroyed after the editor made from them.
    std::unique_ptr<TlxCustomEdit> edit(lxCreateFilterValueEdit(helper, column.get(), nullptr));
    TlxCustomEditProperties& operand = *edit->GetActiveProperties();
    EXPECT_EQ(operand.Buttons()->Count(), 1) << "the drop-down button stays";
    c.check(operand);
  }
}

// Up and Down belong to the operand editor first: spin and time operands
// spin with them and stay open; Enter stores what they spun to. A spin
// operand at its MaxValue goes no higher.
TEST_F(FilterOperandsTest, ArrowsSpinSpinAndTimeOperands) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    TlxValueTypeClass type;
    Variant value;
    std::function<void(const Variant& stored)> check;
  };
  // One press of Up is traced per case: 4 becomes 5, 9 stays 9 because MaxValue is 9, and the time
  // 0.5, half a day and so noon, must grow. How far a time moves is left open, since that depends
  // on the part being spun.
  const std::vector<Case> cases = {
      {"spin", [] { return std::make_unique<TlxSpinEditProperties>(nullptr); },
       &StatelessInstance<TlxIntegerValueType>(), Variant(4),
       [](const Variant& stored) { EXPECT_EQ(stored.AsInteger(), 5); }},
      {"spin at its maximum",
       [] {
         auto properties = std::make_unique<TlxSpinEditProperties>(nullptr);
         properties->SetMaxValue(9.0);
         properties->SetMinValue(0.0);
         return properties;
       },
       &StatelessInstance<TlxIntegerValueType>(), Variant(9),
       [](const Variant& stored) { EXPECT_EQ(stored.AsInteger(), 9); }},
      {"time", [] { return std::make_unique<TlxTimeEditProperties>(nullptr); },
       &StatelessInstance<TlxDateTimeValueType>(), Variant::FromDate(0.5),
       [](const Variant& stored) { EXPECT_GT(stored.AsDouble(), 0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpColumnAgain();
    Column(c.make(), c.type, fokEqual, c.value, c.value.AsString());
    ClickOperand();
    ASSERT_NE(Editor(), nullptr);
    // Without the focus the Up key would go to the builder and move its own focus, and the checks
    // below would fail for the wrong reason.
    ASSERT_TRUE(Editing().OperandEditorFocused());
    Key(VK_UP);
    EXPECT_TRUE(Editing().OperandEditorOpen()) << "Up spins the operand instead of leaving it";
    EXPECT_EQ(Builder().EditMode, femOperandEditor);
    Key(VK_RETURN);
    EXPECT_FALSE(Editing().OperandEditorOpen());
    // The value is read from the condition after the editor has closed, so this tests what Enter
    // stored and not what the editor was showing.
    c.check(Condition().Values().Item(0).Value);
    EXPECT_TRUE(errors.empty());
  }
}

// A click on the operand's drop-down button opens the editor over the
// operand exactly, behind the control's other children, and passes the click
// on: the calculator drops down at once.
TEST_F(FilterOperandsTest, AClickOnTheOperandsButtonDropsItDown) {
  Column(std::make_unique<TlxCalcEditProperties>(nullptr), &StatelessInstance<TlxFloatValueType>(), fokEqual,
         Variant(12.5), "12,5");
  // Under the mouse the operand is drawn with its button at the right.
  const TRect before = OperandRect();
  // This first click lands at the left, on the text, and shows that the operand opens at all. The
  // editor is then closed again so that the second click meets a drawn operand and not an open
  // editor.
  Click(POINT{before.Left + 2, (before.Top + before.Bottom) / 2});
  ASSERT_NE(Editor(), nullptr);
  control_->CloseOperandEditor(false);
  test_support::PumpMessagesUntilIdle();
  FocusOperand();
  // The rectangle is taken anew after the focus is set, because a highlighted operand has its
  // button and may be wider than before. A point 3 pixels inside the right edge then lies on that
  // button.
  const TRect rect = OperandRect();
  ASSERT_GT(rect.Width(), 0);
  Click(POINT{rect.Right - 3, (rect.Top + rect.Bottom) / 2});
  TlxCustomEdit* edit = Editor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->BoundsRect(), rect) << "the editor covers the operand, no wider";
  // GW_HWNDNEXT gives the sibling below in the Z order, so null means that the editor is the last
  // one.
  EXPECT_EQ(GetWindow(edit->Handle(), GW_HWNDNEXT), nullptr) << "the editor lies behind the control's children";
  EXPECT_TRUE(edit->IsPopupOpen()) << "the click reached the button";
  EXPECT_EQ(edit->GetStyle()->GetButtonTransparency(), ebtHideUnselected);
  EXPECT_EQ(edit->GetStyle()->GetColor(), clWindow);
  EXPECT_EQ(edit->GetStyle()->Font()->Color(), control_->PartFont(kLxFilterOperandFont).Color());
  EXPECT_TRUE(errors.empty());
}

// Check-box and radio-group operands are drawn by their column's kind with
// the column's own settings (its texts, its items), not a kind's defaults.
TEST_F(FilterOperandsTest, CheckBoxAndRadioGroupOperandsTakeTheColumnsSettings) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    Variant value;
    std::function<void(TlxCustomEditProperties& operand)> check;
  };
  const std::vector<Case> cases = {
      {"check box",
       [] {
         auto properties = std::make_unique<TlxCheckBoxProperties>(nullptr);
         // The values and texts are unlike a check box's own, so a match can come from the column
         // alone. "J" has to count as checked, and "N" has to be shown as "Nein".
         properties->SetValueChecked(Variant("J"));
         properties->SetValueUnchecked(Variant("N"));
         properties->SetDisplayChecked("Ja");
         properties->SetDisplayUnchecked("Nein");
         return properties;
       },
       Variant("J"),
       [](TlxCustomEditProperties& operand) {
         auto* check_box = dynamic_cast<TlxCustomCheckBoxProperties*>(&operand);
         ASSERT_NE(check_box, nullptr) << "drawn as a check box";
         EXPECT_EQ(check_box->ValueChecked().AsString(), "J");
         EXPECT_EQ(check_box->GetCheckState(Variant("J")), cbsChecked);
         std::string text;
         check_box->FormatDisplayText(Variant("N"), text, true);
         EXPECT_EQ(text, "Nein");
       }},
      {"radio group",
       [] {
         auto properties = std::make_unique<TlxRadioGroupProperties>(nullptr);
         const char* captions[] = {"Offen", "Erledigt"};
         for (int32_t i = 0; i < 2; ++i) {
           TlxRadioGroupItem* item = properties->RadioItems().Add();
           item->SetCaption(captions[i]);
           // The value equals the index: 0 stands for "Offen" and 1 for "Erledigt". The operand 1
           // must therefore be shown by its caption and not as a number.
           item->SetValue(Variant(i));
         }
         return properties;
       },
       Variant(1),
       [](TlxCustomEditProperties& operand) {
         auto* radio = dynamic_cast<TlxCustomRadioGroupProperties*>(&operand);
         ASSERT_NE(radio, nullptr) << "drawn as a radio group";
         ASSERT_EQ(radio->RadioItems().Count(), 2);
         std::string text;
         radio->FormatDisplayText(Variant(1), text, true);
         EXPECT_EQ(text, "Erledigt");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpColumnAgain();
    // The variant value type lets one call serve both cases, whose operands are a string and an
    // integer.
    Column(c.make(), &StatelessInstance<TlxVariantValueType>(), fokEqual, c.value, c.value.AsString());
    TlxCustomEditProperties* operand = Condition().OperandProperties();
    ASSERT_NE(operand, nullptr);
    c.check(*operand);
    EXPECT_EQ(operand->DefaultValuesProvider(), nullptr);
    // The operand is drawn: its view info is the column kind's.
    ASSERT_NE(Condition().Values().Item(0).OperandViewInfo, nullptr);
    EXPECT_TRUE(errors.empty());
  }
}

// Kinds whose helper drops the editor's buttons (button edit, recently-used
// list) show none on their operands, also highlighted; a drop-down kind
// shows its button when highlighted.
TEST_F(FilterOperandsTest, AHighlightedOperandShowsTheButtonsItsEditorKeeps) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    int32_t buttons;
  };
  const std::vector<Case> cases = {
      {"button edit",
       [] {
         auto properties = std::make_unique<TlxButtonEditProperties>(nullptr);
         // The column must have a button for the test to mean anything, so one is added if the
         // kind starts out with none.
         if (properties->Buttons()->Count() == 0)
           properties->Buttons()->Add();
         return properties;
       },
       0},
      {"recently used", [] { return std::make_unique<TlxMRUEditProperties>(nullptr); }, 0},
      {"calculator", [] { return std::make_unique<TlxCalcEditProperties>(nullptr); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpColumnAgain();
    std::unique_ptr<TlxCustomEditProperties> properties = c.make();
    // Guards the expected zeros: had the column no visible button, an operand without one would
    // prove nothing. The check comes before Column, which takes the properties away.
    ASSERT_GT(properties->Buttons()->CountVisible(), 0);
    Column(std::move(properties), &StatelessInstance<TlxStringValueType>(), fokEqual, Variant("7"), "7");
    FocusOperand();
    const auto* view_info =
        dynamic_cast<const TlxCustomEditViewInfo*>(Condition().Values().Item(0).OperandViewInfo.get());
    ASSERT_NE(view_info, nullptr);
    EXPECT_EQ(view_info->ButtonCount(), c.buttons);
  }
}

// Operands a file may hold that their column's kind cannot show (a text
// in a date, number or time column): whether the editor takes them or not,
// nothing stays half-open, and the builder goes on taking clicks.
TEST_F(FilterOperandsTest, AnOperandTheEditorCannotTakeLeavesNothingHalfOpen) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    TlxValueTypeClass type;
  };
  const std::vector<Case> cases = {
      {"date", [] { return std::make_unique<TlxDateEditProperties>(nullptr); },
       &StatelessInstance<TlxDateTimeValueType>()},
      {"time", [] { return std::make_unique<TlxTimeEditProperties>(nullptr); },
       &StatelessInstance<TlxDateTimeValueType>()},
      {"spin", [] { return std::make_unique<TlxSpinEditProperties>(nullptr); },
       &StatelessInstance<TlxIntegerValueType>()},
      {"calculator", [] { return std::make_unique<TlxCalcEditProperties>(nullptr); },
       &StatelessInstance<TlxFloatValueType>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpColumnAgain();
    Column(c.make(), c.type, fokEqual, Variant("kein Wert"), "kein Wert");
    // The click may make the editor raise an error while it takes the text. That error ends up in
    // errors through the fixture's handler instead of stopping the test.
    ClickOperand();
    std::string raised;
    for (const std::string& error : errors)
      raised += error + "; ";
    const bool open = Editing().OperandEditorOpen();
    // Both outcomes are accepted, but the builder's mode has to agree with the editor: an operand
    // mode without an open editor, or the reverse, is the half-open state this test looks for.
    EXPECT_EQ(Builder().EditMode, open ? femOperandEditor : femNone) << raised;
    if (open) {
      EXPECT_TRUE(Editing().OperandEditorFocused());
      EXPECT_TRUE(Editor()->Visible());
      control_->CloseOperandEditor(false);
      test_support::PumpMessagesUntilIdle();
    } else if (Editor() == nullptr) {
      EXPECT_FALSE(raised.empty()) << "an editor that did not open says why";
    }
    // The rows are counted after the editor is closed and before the click, so the difference of
    // one is the footer button's doing. A builder with 2 rows has to have 3 afterwards.
    const size_t rows = Builder().RowList().size();
    const TRect footer = control_->ViewInfo().FooterButtonRect;
    Click(POINT{footer.Left + 4, footer.Top + 4});
    EXPECT_EQ(Builder().RowList().size(), rows + 1) << "the footer button still adds a condition";
  }
}

// --- the lists and the layout -------------------------------------------------------

// Every list is the same combo box, without a button, in its element's
// part font (not underlined while open); Space chooses as Enter does.
TEST_F(FilterOperandsTest, ListsShareOneComboInTheElementsFontAndSpaceChooses) {
  Column(std::make_unique<TlxSpinEditProperties>(nullptr), &StatelessInstance<TlxIntegerValueType>(), fokEqual,
         Variant(3), "3");
  // The defaults are chosen to fail the checks: no combo, no colour, underlined, -1 buttons. A
  // script that did not run cannot pass for one that saw the right things.
  struct Seen {
    TlxComboBox* combo = nullptr;
    TColor font_color = clNone;
    bool underlined = true;
    int32_t visible_buttons = -1;
  };
  // Arms a script that runs while the list is open. It gives up its turn with false until the list
  // has dropped down, then notes the list's looks, sends Down and Space, and ends with true. The
  // looks have to be noted before the keys, because choosing closes the list. The script holds
  // seen by reference, so seen must outlive it.
  auto open_and_choose_next = [this](Seen& seen) {
    test_support::RunWhileModal([this, &seen] {
      TlxComboBox* list = Editing().OpenList();
      if (list == nullptr || !list->GetDroppedDown())
        return false;
      seen.combo = list;
      seen.font_color = list->GetStyle()->Font()->Color();
      seen.underlined = list->GetStyle()->Font()->Style().Contains(fsUnderline);
      seen.visible_buttons = list->GetProperties()->Buttons()->CountVisible();
      test_support::InputKey(VK_DOWN);
      test_support::InputKey(VK_SPACE);
      return true;
    });
  };
  Seen operator_list;
  // The script has to be armed before the click, since the click does not return until the list
  // has closed again.
  open_and_choose_next(operator_list);
  const TRect operator_rect = Condition().OperatorCaptionRect;
  Click(POINT{operator_rect.Left + 2, (operator_rect.Top + operator_rect.Bottom) / 2});
  // Stopped before the first ASSERT, which may leave the test: a script still waiting for a list
  // would otherwise write to a local that is gone.
  test_support::StopModalScript();
  ASSERT_NE(operator_list.combo, nullptr);
  EXPECT_EQ(operator_list.font_color, control_->PartFont(kLxFilterOperatorFont).Color());
  EXPECT_FALSE(operator_list.underlined);
  EXPECT_EQ(operator_list.visible_buttons, 0);
  EXPECT_EQ(Condition().Operator, fcoNotEqual) << "Space took the entry below \"equals\"";
  EXPECT_EQ(Builder().EditMode, femNone);
  EXPECT_EQ(Editing().OpenList(), nullptr);
  // The combo is hidden after the choice and not destroyed, so the pointer stays valid and can be
  // compared with the one the next list uses.
  EXPECT_FALSE(operator_list.combo->Visible());

  Seen bool_list;
  open_and_choose_next(bool_list);
  const TRect bool_rect = Builder().Root().GroupOperatorRect;
  Click(POINT{bool_rect.Left + 2, (bool_rect.Top + bool_rect.Bottom) / 2});
  test_support::StopModalScript();
  EXPECT_EQ(bool_list.combo, operator_list.combo) << "one combo serves every list";
  EXPECT_EQ(bool_list.font_color, control_->PartFont(kLxFilterBoolOperatorFont).Color());
  EXPECT_EQ(Builder().Root().GroupOperator, fbkOr);
  EXPECT_TRUE(errors.empty());
}

// Operands show dates in the regional formats: a change of the formats
// lays the rows out again, in the new format.
TEST_F(FilterOperandsTest, ARegionalFormatChangeLaysTheOperandsOutAgain) {
  // The German formats must be in force before Column lays the operand out, or the first text
  // would depend on the machine's settings. Day 40000 is 6 July 2009, so it is written with dots
  // here and with slashes in the American formats below.
  TScopedLocale german("de-DE");
  Column(std::make_unique<TlxDateEditProperties>(nullptr), &StatelessInstance<TlxDateTimeValueType>(), fokEqual,
         Variant::FromDate(40000.0), "06.07.2009");
  // The view info is fetched at each call, because a new layout may replace it. If it is not a
  // text view info the result is empty, which fails the searches for a separator instead of
  // crashing.
  auto shown_text = [this] {
    const auto* view_info =
        dynamic_cast<const TlxCustomTextEditViewInfo*>(Condition().Values().Item(0).OperandViewInfo.get());
    return view_info != nullptr ? view_info->Text : std::string();
  };
  const std::string german_text = shown_text();
  EXPECT_NE(german_text.find('.'), std::string::npos) << german_text;
  {
    // The inner block limits the American formats. When it ends the German ones apply again, and
    // after another pump the text must be the same as at the start, so the layout follows a change
    // in both directions.
    TScopedLocale american("en-US");
    test_support::PumpMessagesUntilIdle();
    const std::string american_text = shown_text();
    EXPECT_NE(american_text.find('/'), std::string::npos) << american_text;
  }
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(shown_text(), german_text);
}

}  // namespace filter_operands_win_test
