/*
 * Checks the settings of the check box kind without any control: how an edit value becomes a
 * state, a text and a display number, which values the setters accept, and when the owner hears of
 * a change. Most of it rests on three values, for checked, grayed and unchecked, which start as
 * True, Null and False and must stay different from each other. The final tests look at the filter
 * helper built on those values and at registering and unregistering the kind in shared tables.
 */
#include "editors/kinds/check/check_box_properties.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"

namespace check_box_properties_test {

// The handler installed in SetUp counts owner notifications, so a test can tell a refused or
// unchanged setting from an accepted one.
class CheckBoxPropertiesTest : public ::testing::Test {
 protected:
  TlxCheckBoxProperties properties{nullptr};
  int32_t changes = 0;

  void SetUp() override {
    properties.SetOwnerChangedHandler([this](TlxCustomEditProperties*) { ++changes; });
  }
};

TEST_F(CheckBoxPropertiesTest, EditValuesMapToStatesAndTexts) {
  struct Case {
    Variant value;
    TlxCheckBoxState state;
    const char* text;
  };
  const Case cases[] = {
      {Variant::Null(), cbsGrayed, ""},        {Variant("abc"), cbsGrayed, ""},
      {Variant(int32_t{5}), cbsGrayed, ""},    {Variant(true), cbsChecked, "True"},
      {Variant(false), cbsUnchecked, "False"}, {Variant(), cbsGrayed, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(properties.GetCheckState(c.value), c.state) << VarToStrDef(c.value, "null");
    // Starts as "x" so that an empty result proves the text was really written.
    std::string text = "x";
    properties.FormatDisplayText(c.value, text, true);
    EXPECT_EQ(text, c.text);
    Variant display;
    // The display value is the number of the state, not its text.
    properties.ConvertToDisplayValue(c.value, display, false);
    EXPECT_EQ(display.AsInteger(), static_cast<int32_t>(c.state));
  }
  // Equality goes by state: "abc" and Null are different values, yet both map to grayed.
  EXPECT_TRUE(properties.EditValuesEqual(Variant("abc"), Variant::Null()));
  EXPECT_FALSE(properties.EditValuesEqual(Variant(true), Variant(false)));
  EXPECT_EQ(properties.GetEditValueOfState(cbsGrayed).Type(), varNull);
  // 7 is no state and gives an empty variant, which is not the same as Null, the value of grayed.
  EXPECT_TRUE(properties.GetEditValueOfState(7).IsEmpty());
}

TEST_F(CheckBoxPropertiesTest, AStringValueComparesWithBooleansThroughTheirTexts) {
  properties.SetValueChecked(Variant("True"));
  EXPECT_EQ(properties.ValueChecked().AsString(), "True");
  EXPECT_EQ(properties.GetCheckState(Variant(true)), cbsChecked);
  // The Boolean True matches through its text "True", but two strings are compared with their
  // case, so "true" matches none of the values and falls to grayed.
  EXPECT_EQ(properties.GetCheckState(Variant("true")), cbsGrayed);
}

TEST_F(CheckBoxPropertiesTest, ValueSettersRefuseValuesThatBreakTheRules) {
  properties.SetValueChecked(Variant(false));  // equals ValueUnchecked
  EXPECT_TRUE(properties.ValueChecked().AsBoolean());
  properties.SetValueChecked(Variant::Null());
  EXPECT_FALSE(properties.ValueChecked().IsNull());
  // Null is the grayed value at this point, so neither of the other two may take it.
  properties.SetValueUnchecked(Variant::Null());
  EXPECT_FALSE(properties.ValueUnchecked().IsNull());
  EXPECT_EQ(changes, 0);
  // Strictly different: the integer 1 is not the Boolean True.
  properties.SetValueGrayed(Variant(int32_t{1}));
  EXPECT_EQ(properties.ValueGrayed().AsInteger(), 1);
  properties.SetValueGrayed(Variant::Null());
  EXPECT_TRUE(properties.ValueGrayed().IsNull());
  // One for the step to 1 and one for the step back to Null; the refused setters added nothing.
  EXPECT_EQ(changes, 2);
  // The arguments run checked, grayed, unchecked. Two equal ones refuse the whole set, so checked
  // is still True afterwards.
  properties.SetValues(Variant("J"), Variant("J"), Variant("N"));  // two equal
  EXPECT_TRUE(properties.ValueChecked().AsBoolean());
  properties.SetValues(Variant("J"), Variant::Null(), Variant("N"));
  EXPECT_EQ(properties.ValueChecked().AsString(), "J");
  EXPECT_EQ(properties.ValueUnchecked().AsString(), "N");
}

TEST_F(CheckBoxPropertiesTest, OnlyTheThreeValuesAreValid) {
  for (Variant value : {Variant(true), Variant(false), Variant::Null()})
    EXPECT_TRUE(properties.IsEditValueValid(value, false)) << VarToStrDef(value, "null");
  // The type counts here as well: "True" is a text and 0 an integer, so neither passes for the
  // Boolean it resembles.
  for (Variant value : {Variant("True"), Variant(int32_t{0}), Variant("x")})
    EXPECT_FALSE(properties.IsEditValueValid(value, false)) << VarToStrDef(value, "null");
}

TEST_F(CheckBoxPropertiesTest, SettersNotifyOnlyOnChange) {
  // This call and the next repeat the current settings, so the owner is not notified.
  properties.SetAllowGrayed(false);
  properties.SetNullStyle(nssGrayedChecked);
  properties.SetGlyphCount(3);  // no glyph: nothing to redraw
  EXPECT_EQ(changes, 0);
  properties.SetAllowGrayed(true);
  properties.SetDisplayChecked("Ja");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(properties.DisplayCheckedNeedsStoring());
  EXPECT_FALSE(properties.DisplayUncheckedNeedsStoring());
  properties.SetCaption("");
  // An empty caption still counts as assigned, which tells it from one that was never set, and
  // setting it does not notify the owner.
  EXPECT_TRUE(properties.IsCaptionAssigned());
  EXPECT_EQ(changes, 2);
}

TEST_F(CheckBoxPropertiesTest, AssignCopiesSettingsAndValues) {
  TlxCheckBoxProperties source(nullptr);
  source.SetAllowGrayed(true);
  source.SetDisplayGrayed("?");
  source.SetMultiLine(true);
  source.SetNullStyle(nssInactive);
  source.SetValues(Variant(int32_t{1}), Variant(int32_t{2}), Variant(int32_t{0}));
  properties.Assign(&source);
  EXPECT_TRUE(properties.AllowGrayed());
  EXPECT_EQ(properties.DisplayGrayed(), "?");
  EXPECT_TRUE(properties.MultiLine());
  EXPECT_EQ(properties.NullStyle(), nssInactive);
  EXPECT_EQ(properties.GetCheckState(Variant(int32_t{1})), cbsChecked);
  EXPECT_EQ(properties.GetCheckState(Variant(int32_t{0})), cbsUnchecked);
  EXPECT_EQ(changes, 1);  // one notification for the whole copy
}

TEST_F(CheckBoxPropertiesTest, KindAnswers) {
  EXPECT_TRUE(properties.HasDisplayValue());
  EXPECT_TRUE(properties.IsActivationKey(u' '));
  EXPECT_FALSE(properties.IsActivationKey(u'x'));
  EXPECT_EQ(properties.GetEditCapabilities(), 1453u);
  EXPECT_NE(properties.GetEditorKindFlags() & 4u, 0u);
}

TEST(FilterCheckBoxHelperTest, TwoItemsAndFourOperators) {
  TlxCheckBoxProperties properties(nullptr);
  TlxFilterConditionOperators operators;
  StatelessInstance<TlxFilterCheckBoxHelper>().GetSupportedOperators(&properties, nullptr, operators, true);
  EXPECT_EQ(operators, (TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks}));
  std::string checked;
  std::string unchecked;
  TlxFilterCheckBoxHelper::GetItemTexts(properties, checked, unchecked);
  EXPECT_EQ(checked, "True");
  EXPECT_EQ(unchecked, "False");
  Variant value;
  std::string text;
  // Item 0 is checked and item 1 unchecked, while -1, no item, gives Null with an empty text.
  // ItemIndexOfValue runs the same mapping backwards.
  TlxFilterCheckBoxHelper::ItemOperand(properties, -1, value, text);
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(text, "");
  TlxFilterCheckBoxHelper::ItemOperand(properties, 1, value, text);
  EXPECT_FALSE(value.AsBoolean());
  EXPECT_EQ(text, "False");
  EXPECT_EQ(TlxFilterCheckBoxHelper::ItemIndexOfValue(properties, Variant(true)), 0);
  EXPECT_EQ(TlxFilterCheckBoxHelper::ItemIndexOfValue(properties, Variant(false)), 1);
  EXPECT_EQ(TlxFilterCheckBoxHelper::ItemIndexOfValue(properties, Variant::Null()), -1);
}

TEST(CheckBoxModuleTest, RegistersTheKindAndItsFilterHelper) {
  lxCheckBoxModuleStart();
  // The addresses are compared, so StatelessInstance must hand out the same object on each call.
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxCheckBoxProperties::kClass),
            &StatelessInstance<TlxFilterCheckBoxHelper>());
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxCheckBoxProperties"), nullptr);
  lxCheckBoxModuleEnd();
  // Existence is asked first, so the lookup runs only on a controller that is still there after
  // the module's end.
  EXPECT_TRUE(!lxFilterEditsControllerExists() ||
              lxGetFilterEditsController().FindHelperClass(&TlxCheckBoxProperties::kClass) == nullptr);
  lxFreeRegisteredEditProperties();
}

}  // namespace check_box_properties_test
