/*
 * Checks the radio group's settings without any window: how an edit value finds its item, how an
 * item gives back a value and a text, which setters notify the owner, and what survives Assign and
 * a trip through a stream. AddItem fills a properties object and the tests then call its lookups
 * directly. The filter helper is tested on the same kind of items, since it turns an item index
 * into an operand and back. The module test comes last and works on global registries, so it has
 * its own order of start, lookup, end and release.
 */
#include "editors/kinds/radio/radio_group_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/memory_stream.h"

namespace radio_group_properties_test {

// Gives the streaming test a component to write and read, since the properties are reached through
// an owning item. ClassType has to return this class's own kClass, which carries the name, the
// parent class, the factory and the Publish function.
class RadioItem : public TlxEditRepositoryItemOf<RadioItem, TlxRadioGroupProperties> {
 public:
  static constexpr TClass kClass{"TestRadioGroupRepositoryItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<RadioItem>, &RadioItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};

// Leaving out the value passes Null, and an item whose value is Null stands for its caption in all
// the lookups below. The returned pointer lets a test change the item afterwards.
TlxRadioGroupItem* AddItem(TlxCustomRadioGroupProperties& properties, const std::string& caption,
                           const Variant& value = Variant::Null()) {
  TlxRadioGroupItem* item = properties.RadioItems().Add();
  item->SetCaption(caption);
  item->SetValue(value);
  return item;
}

TEST(RadioGroupPropertiesTest, ValuesSelectItemsByCaptionOrByValue) {
  TlxRadioGroupProperties properties(nullptr);
  AddItem(properties, "Yes");
  AddItem(properties, "No");
  AddItem(properties, "Wahr", Variant(true));
  AddItem(properties, "Eins", Variant(int32_t{1}));
  AddItem(properties, "Auch eins", Variant(int32_t{1}));
  AddItem(properties, "");
  struct Case {
    Variant value;
    int32_t index;
  };
  // The expected indexes follow the order of the AddItem calls: Yes 0, No 1, Wahr 2, Eins 3, Auch
  // eins 4 and the empty caption 5. So 1.0 equals the integer 1 and stops at 3; index 4 is out of
  // reach by value. A result of -1 means that no item is selected.
  const Case cases[] = {
      {Variant("No"), 1},    {Variant("no"), -1},       // captions compare with case
      {Variant("True"), 2},                             // a Boolean on either side compares as text
      {Variant(true), 2},    {Variant(int32_t{1}), 3},  // the first of equal values wins
      {Variant(1.0), 3},     {Variant(""), 5},          // a Null value with an empty caption matches ""
      {Variant::Null(), -1}, {Variant(), -1},
      {Variant("Eins"), -1},  // an item with a value is not matched by caption
  };
  for (const Case& c : cases) {
    EXPECT_EQ(properties.GetItemIndexOfValue(c.value), c.index) << VarToStrDef(c.value, "<null>");
    Variant display;
    // The display value of a radio group is the item index itself, so it must agree with
    // GetItemIndexOfValue, including -1 for no match.
    properties.ConvertToDisplayValue(c.value, display, false);
    EXPECT_EQ(display.AsInteger(), c.index);
  }
}

TEST(RadioGroupPropertiesTest, DisplayTextIsTheCaptionOrTheDefaultCaption) {
  TlxRadioGroupProperties properties(nullptr);
  AddItem(properties, "Ja");
  AddItem(properties, "Nein", Variant(int32_t{0}));
  properties.SetDefaultCaption("(keine)");
  std::string text;
  properties.FormatDisplayText(Variant("Ja"), text, true);
  EXPECT_EQ(text, "Ja");
  properties.FormatDisplayText(Variant(int32_t{0}), text, true);
  EXPECT_EQ(text, "Nein");
  properties.FormatDisplayText(Variant("ja"), text, true);
  EXPECT_EQ(text, "(keine)");
  // Two edit values count as equal when they select the same item, not when they are the same
  // value: 0 and 0.0 both select index 1. Further down, "Ja" selects index 0 and 0 selects index
  // 1, so they differ.
  EXPECT_TRUE(properties.EditValuesEqual(Variant(int32_t{0}), Variant(0.0)));
  EXPECT_TRUE(properties.EditValuesEqual(Variant("x"), Variant("y")));  // both select none
  EXPECT_FALSE(properties.EditValuesEqual(Variant("Ja"), Variant(int32_t{0})));
  // The value of an item: its Value, else its Caption; none: DefaultValue.
  properties.SetDefaultValue(Variant(int32_t{-1}));
  EXPECT_EQ(properties.GetItemValue(0).AsString(), "Ja");
  EXPECT_EQ(properties.GetItemValue(1).AsInteger(), 0);
  // With two items, -1 and 9 lie outside the range on either side, and both give DefaultValue
  // instead of failing.
  EXPECT_EQ(properties.GetItemValue(-1).AsInteger(), -1);
  EXPECT_EQ(properties.GetItemValue(9).AsInteger(), -1);
}

TEST(RadioGroupPropertiesTest, ValueChangesAreStrictAndColumnsNeverZero) {
  TlxRadioGroupProperties properties(nullptr);
  int changes = 0;
  properties.SetOwnerChangedHandler([&changes](TlxCustomEditProperties*) { ++changes; });
  // Without items the count is still 1, so code that divides by the number of columns never meets
  // zero.
  EXPECT_EQ(properties.GetColumnCount(), 1);
  EXPECT_EQ(properties.GetEditCapabilities(), 1951u);
  TlxRadioGroupItem* item = AddItem(properties, "A", Variant(int32_t{1}));
  EXPECT_EQ(properties.GetEditCapabilities(), 1983u);
  // Adding and filling the item may already have notified the owner, so counting starts afresh
  // here.
  changes = 0;
  item->SetValue(Variant(int32_t{1}));
  EXPECT_EQ(changes, 0);
  item->SetValue(Variant(1.0));  // equal value, other type: a change
  EXPECT_EQ(changes, 1);
  // A new object already holds Null as its default, so setting Null again is no change and the
  // count stays at 1.
  properties.SetDefaultValue(Variant::Null());
  EXPECT_EQ(changes, 1);
  properties.SetDefaultValue(Variant(int32_t{3}));
  EXPECT_EQ(changes, 2);
  properties.SetColumns(4);
  // The column count is limited by the number of items: four columns are asked for, one item
  // exists, so one column is used.
  EXPECT_EQ(properties.GetColumnCount(), 1);
}

TEST(RadioGroupPropertiesTest, AssignCopiesItemsValuesAndDefaults) {
  TlxRadioGroupProperties source(nullptr);
  AddItem(source, "A", Variant(int32_t{5}));
  AddItem(source, "B");
  source.SetDefaultCaption("nichts");
  source.SetDefaultValue(Variant("?"));
  source.SetWordWrap(true);
  source.SetColumns(2);
  TlxRadioGroupProperties copy(nullptr);
  copy.Assign(&source);
  ASSERT_EQ(copy.RadioItems().Count(), 2);
  EXPECT_EQ(copy.RadioItems().GetItem(0)->Value().AsInteger(), 5);
  // The Null value has to arrive as Null. If the copy replaced it with some other value, item "B"
  // would no longer be found by its caption.
  EXPECT_TRUE(copy.RadioItems().GetItem(1)->Value().IsNull());
  EXPECT_EQ(copy.DefaultCaption(), "nichts");
  EXPECT_EQ(copy.DefaultValue().AsString(), "?");
  EXPECT_TRUE(copy.WordWrap());
  EXPECT_EQ(copy.Columns(), 2);
}

TEST(RadioGroupPropertiesTest, ItemsAndSettingsGoThroughAFormDescription) {
  RadioItem written(nullptr);
  TlxRadioGroupProperties& properties = *written.GetProperties();
  AddItem(properties, "Erster", Variant(int32_t{10}));
  AddItem(properties, "Zweiter");
  properties.RadioItems().GetItem(1)->SetTag(4);
  properties.RadioItems().GetItem(1)->SetEnabled(false);
  properties.SetColumns(2);
  properties.SetDefaultValue(Variant(int32_t{-1}));
  properties.SetImmediatePost(true);
  TMemoryStream stream;
  stream.WriteComponent(written);
  RadioItem read(nullptr);
  // Writing leaves the position at the end of the stream, so reading has to go back to the start
  // first.
  stream.SetPosition(0);
  stream.ReadComponent(&read);
  const TlxRadioGroupProperties& loaded = *read.GetProperties();
  ASSERT_EQ(loaded.RadioItems().Count(), 2);
  EXPECT_EQ(loaded.RadioItems().GetItem(0)->Caption(), "Erster");
  EXPECT_EQ(loaded.RadioItems().GetItem(0)->Value().AsInteger(), 10);
  EXPECT_TRUE(loaded.RadioItems().GetItem(1)->Value().IsNull());
  EXPECT_EQ(loaded.RadioItems().GetItem(1)->Tag(), 4);
  EXPECT_FALSE(loaded.RadioItems().GetItem(1)->Enabled());
  EXPECT_EQ(loaded.Columns(), 2);
  EXPECT_EQ(loaded.DefaultValue().AsInteger(), -1);
  EXPECT_TRUE(loaded.ImmediatePost());
  // The default caption was not touched before writing, so after reading it must still count as
  // unset.
  EXPECT_FALSE(loaded.DefaultCaptionNeedsStoring());
}

TEST(FilterRadioGroupHelperTest, OperandsComeFromTheItems) {
  TlxRadioGroupProperties properties(nullptr);
  AddItem(properties, "Rot", Variant(int32_t{1}));
  AddItem(properties, "Grün");
  properties.SetDefaultCaption("keine");
  properties.SetDefaultValue(Variant(int32_t{0}));
  const TlxFilterRadioGroupHelper& helper = StatelessInstance<TlxFilterRadioGroupHelper>();
  TlxFilterConditionOperators operators;
  // The last argument decides about the list operators: with false fcoInList is left out, with
  // true fcoInList and fcoNotInList are offered.
  helper.GetSupportedOperators(&properties, nullptr, operators, false);
  EXPECT_TRUE(operators.Contains(fcoEqual) && operators.Contains(fcoNotEqual) && operators.Contains(fcoBlanks) &&
              operators.Contains(fcoNonBlanks));
  EXPECT_FALSE(operators.Contains(fcoInList) || operators.Contains(fcoLess) || operators.Contains(fcoLike));
  helper.GetSupportedOperators(&properties, nullptr, operators, true);
  EXPECT_TRUE(operators.Contains(fcoInList) && operators.Contains(fcoNotInList));
  EXPECT_TRUE(helper.UsesDisplayText());

  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(TlxFilterRadioGroupHelper::GetItemTexts(properties), (std::vector<std::string>{"Rot", "Grün"}));
  Variant value;
  std::string text;
  TlxFilterRadioGroupHelper::ItemOperand(properties, 0, value, text);
  EXPECT_EQ(value.AsInteger(), 1);
  EXPECT_EQ(text, "Rot");
  // Without a Value the item stands for its Caption, as in the records.
  TlxFilterRadioGroupHelper::ItemOperand(properties, 1, value, text);
  EXPECT_EQ(value, Variant("Grün"));
  EXPECT_EQ(text, "Grün");
  // Two items exist, so -1 and 2 both lie outside them. The operand then is DefaultValue with the
  // default caption as its text.
  TlxFilterRadioGroupHelper::ItemOperand(properties, -1, value, text);
  EXPECT_EQ(value.AsInteger(), 0);
  EXPECT_EQ(text, "keine");
  TlxFilterRadioGroupHelper::ItemOperand(properties, 2, value, text);
  EXPECT_EQ(text, "keine");
  EXPECT_EQ(TlxFilterRadioGroupHelper::ItemIndexOfValue(properties, Variant(int32_t{1})), 0);
  EXPECT_EQ(TlxFilterRadioGroupHelper::ItemIndexOfValue(properties, Variant("Grün")), 1);
  EXPECT_EQ(TlxFilterRadioGroupHelper::ItemIndexOfValue(properties, Variant("grün")), -1);
}

TEST(RadioGroupModuleTest, RegistersTheKindAndItsFilterHelper) {
  lxRadioGroupModuleStart();
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxRadioGroupProperties::kClass),
            &StatelessInstance<TlxFilterRadioGroupHelper>());
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxRadioGroupProperties"), nullptr);
  lxRadioGroupModuleEnd();
  // The controller may be gone once the module has ended, so its existence is asked first; the
  // lookup runs only if it is still there, and then must find no helper.
  EXPECT_TRUE(!lxFilterEditsControllerExists() ||
              lxGetFilterEditsController().FindHelperClass(&TlxRadioGroupProperties::kClass) == nullptr);
  // The kind stays registered until the registry itself goes.
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxRadioGroupProperties"), nullptr);
  // The registry is global, so it is released here and later tests in the same process do not meet
  // this registration.
  lxFreeRegisteredEditProperties();
}

}  // namespace radio_group_properties_test
