/*
 * Checks how filter conditions and their value editors are prepared. Operator numbers are mapped
 * to criteria kinds and back, a helper narrows the operators to those a value type supports,
 * checks the typed operand and sets up the editor's properties, and a registry finds the helper
 * for a properties class. The first tests call free functions and helpers that keep no state
 * between calls. The registry tests share one global controller, created on request and freed with
 * its last registration, so their fixture empties it after each test.
 */
#include "editors/core/filter_edit_helper.h"

#include <gtest/gtest.h>

#include "editors/core/edit_properties.h"
#include "ui/foundation/base/resource_strings.h"

namespace {

// A branch of properties classes as the editor kinds build it: each leaf
// derives from its custom class.
constexpr TClass kCustomTextProperties{"CustomTextProperties", &TlxCustomEditProperties::kClass};
// Each descriptor holds the address of its parent, so a parent has to be declared first. The chain
// runs from the button classes through mask and text up to TlxCustomEditProperties.
constexpr TClass kTextProperties{"TextProperties", &kCustomTextProperties};
constexpr TClass kCustomMaskProperties{"CustomMaskProperties", &kTextProperties};
constexpr TClass kMaskProperties{"MaskProperties", &kCustomMaskProperties};
constexpr TClass kCustomButtonProperties{"CustomButtonProperties", &kMaskProperties};
constexpr TClass kButtonProperties{"ButtonProperties", &kCustomButtonProperties};
// The image classes branch off at the root, so they share no ancestor with the text chain except
// TlxCustomEditProperties. This gives the lookup test a class for which no helper is found.
constexpr TClass kCustomImageProperties{"CustomImageProperties", &TlxCustomEditProperties::kClass};
constexpr TClass kImageProperties{"ImageProperties", &kCustomImageProperties};

class TextHelper : public TlxCustomFilterEditHelper {
 public:
  static constexpr TClass kClass{"TextHelper", &TlxCustomFilterEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }
};

class MaskHelper : public TextHelper {
 public:
  // The descriptor's parent repeats the C++ base class. The two are written separately and have to
  // be changed together.
  static constexpr TClass kClass{"MaskHelper", &TextHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }
};

// A helper whose value check fails with its own error.
class ThrowingHelper : public TlxCustomFilterEditHelper {
 public:
  static constexpr TClass kClass{"ThrowingHelper", &TlxCustomFilterEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }
  // Throws a different type from ElxFilterControlError, so the operand test can tell a translated
  // error from one that was merely passed on.
  bool IsValueAcceptable(TlxValueTypeClass, Variant&) const override { throw EConvertError("not a number"); }
};

// Helpers and value types are passed as pointers to shared instances. The registry tests compare
// these pointers, which works because repeated calls give the same address.
TlxFilterEditHelperClass Text() { return &StatelessInstance<TextHelper>(); }
TlxFilterEditHelperClass Mask() { return &StatelessInstance<MaskHelper>(); }
TlxFilterEditHelperClass Base() { return &StatelessInstance<TlxCustomFilterEditHelper>(); }
TlxValueTypeClass StringType() { return &StatelessInstance<TlxStringValueType>(); }
TlxValueTypeClass IntegerType() { return &StatelessInstance<TlxIntegerValueType>(); }

TEST(FilterConditionOperatorsTest, OperatorsMapOntoCriteriaKindsAndBack) {
  struct Case {
    TlxFilterConditionOperator op;
    TlxFilterOperatorKind kind;
    const char* caption;
  };
  // Operators 1 and 9 share fokEqual, and 2 and 10 share fokNotEqual, so a kind alone cannot tell
  // a comparison from a blank test.
  const Case cases[] = {
      {1, fokEqual, "equals"},
      {2, fokNotEqual, "does not equal"},
      {6, fokGreaterEqual, "is greater than or equal to"},
      {7, fokLike, "like"},
      {8, fokNotLike, "not like"},
      {9, fokEqual, "is blank"},
      {10, fokNotEqual, "is not blank"},
      {11, fokBetween, "between"},
      {14, fokNotInList, "not in"},
      {15, fokYesterday, "is yesterday"},
      {25, fokInPast, "is past"},
      {36, fokInFuture, "is future"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxFilterOperatorToKind(c.op), c.kind) << int(c.op);
    EXPECT_EQ(lxFilterOperatorText(c.op), c.caption) << int(c.op);
  }
  // Every operator but the blank pair comes back from its kind.
  for (TlxFilterConditionOperator op = 1; op <= 36; ++op) {
    // Operator 9 becomes fokEqual, and with the null flag false that kind comes back as 1, so the
    // blank pair cannot make the round trip.
    if (op == fcoBlanks || op == fcoNonBlanks)
      continue;
    EXPECT_EQ(lxFilterKindToOperator(lxFilterOperatorToKind(op), false), op) << int(op);
  }
  // 0 and 37 lie just outside the range 1 to 36. Their caption is empty, but the kind of 0 is
  // still fokEqual, so the kind does not reveal an invalid operator.
  EXPECT_EQ(lxFilterOperatorText(0), "");
  EXPECT_EQ(lxFilterOperatorText(37), "");
  EXPECT_EQ(lxFilterOperatorToKind(0), fokEqual);
}

TEST(FilterConditionOperatorsTest, NullOperandsAndNullKindsGiveTheBlankOperators) {
  // The second argument says that the operand is null. It turns equal and not equal into the blank
  // operators but leaves between as it is, while fokNull and fokNotNull give the blank operators
  // even without it.
  EXPECT_EQ(lxFilterKindToOperator(fokEqual, true), fcoBlanks);
  EXPECT_EQ(lxFilterKindToOperator(fokNotEqual, true), fcoNonBlanks);
  EXPECT_EQ(lxFilterKindToOperator(fokBetween, true), fcoBetween);
  EXPECT_EQ(lxFilterKindToOperator(fokNull, false), fcoBlanks);
  EXPECT_EQ(lxFilterKindToOperator(fokNotNull, false), fcoNonBlanks);
  EXPECT_EQ(lxFilterKindToOperator(200, false), fcoNone);
}

TEST(FilterConditionOperatorsTest, SetsHoldOperatorsUpTo36Only) {
  TlxFilterConditionOperators set = TlxFilterConditionOperators::Range(1, 36);
  EXPECT_TRUE(set.Contains(36));
  EXPECT_FALSE(set.Contains(0));
  // Including a number above 36 is ignored without an error, and the set stays as it was.
  set.Include(37);
  EXPECT_FALSE(set.Contains(37));
  set.Exclude(36);
  EXPECT_FALSE(set.Contains(36));
  EXPECT_TRUE(TlxFilterConditionOperators().Empty());
}

TEST(FilterEditHelperTest, SupportedOperatorsDependOnExtensionAndValueType) {
  struct Case {
    TlxValueTypeClass value_type;
    bool extended;
    TlxFilterConditionOperators expected;
  };
  // Operators 7 and 8, the like pair, appear only for the string type, and 11 to 14 only when
  // extended is true. A null value type is treated as one without like: its extended set goes from
  // 6 to 9.
  const Case cases[] = {
      {StringType(), false, TlxFilterConditionOperators::Range(1, 10)},
      {IntegerType(), false, {1, 2, 3, 4, 5, 6, 9, 10}},
      {nullptr, true, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}},
      {StringType(), true, TlxFilterConditionOperators::Range(1, 14)},
  };
  for (const Case& c : cases) {
    // The set starts with 30, which no expected set contains, so the comparison also proves that
    // the call replaces earlier contents instead of adding to them.
    TlxFilterConditionOperators operators{30};
    Base()->GetSupportedOperators(nullptr, c.value_type, operators, c.extended);
    EXPECT_TRUE(operators == c.expected);
  }
}

TEST(FilterEditHelperTest, OperandCheckNullsEmptyTextAndRejectsWhatTheTypeRefuses) {
  // The counter runs on through the whole test: it stays 0 over the accepted operands, then
  // becomes 1 and 2 with the two rejected ones.
  int rejected = 0;
  const auto reject = [&rejected] { ++rejected; };

  // The operand is changed in place: empty text is no integer, so it becomes null and is not
  // rejected.
  Variant empty(std::string{});
  lxCheckFilterOperand(empty, fcoEqual, Base(), IntegerType(), reject);
  EXPECT_TRUE(empty.IsNull());

  Variant empty_text(std::string{});
  // For the string type empty text is a value in its own right, so the variant stays a string.
  lxCheckFilterOperand(empty_text, fcoEqual, Base(), StringType(), reject);
  EXPECT_EQ(empty_text.Type(), varString);

  // A like pattern is not held to the value type: "a%" is no integer and still passes.
  Variant pattern(std::string("a%"));
  lxCheckFilterOperand(pattern, fcoLike, Base(), IntegerType(), reject);
  EXPECT_EQ(rejected, 0);

  Variant number(std::string("12"));
  lxCheckFilterOperand(number, fcoGreater, Base(), IntegerType(), reject);
  EXPECT_EQ(rejected, 0);

  Variant word(std::string("twelve"));
  try {
    lxCheckFilterOperand(word, fcoGreater, Base(), IntegerType(), reject);
    ADD_FAILURE() << "no error";
  } catch (const ElxFilterControlError& error) {
    EXPECT_EQ(error.Message(), "Invalid value");
  }
  // The callback runs in addition to the exception, so a caller gets both signals for one bad
  // operand.
  EXPECT_EQ(rejected, 1);

  // The helper's own error is replaced by the filter's.
  Variant any(int32_t{1});
  EXPECT_THROW(lxCheckFilterOperand(any, fcoEqual, &StatelessInstance<ThrowingHelper>(), IntegerType(), reject),
               ElxFilterControlError);
  EXPECT_EQ(rejected, 2);

  // Without a value type nothing is checked.
  Variant unchecked(std::string{});
  lxCheckFilterOperand(unchecked, fcoEqual, Base(), nullptr, reject);
  EXPECT_EQ(unchecked.Type(), varString);
}

TEST(FilterEditHelperTest, ValueEditorPropertiesAreSetUpForFiltering) {
  // The source is given settings that differ from those expected in the target, so a value copied
  // by mistake would show.
  TlxCustomEditProperties source(nullptr);
  source.SetReadOnly(true);
  source.SetBeepOnError(true);
  source.GetAlignment()->SetHorz(taRightJustify);
  source.GetAlignment()->SetVert(taVCenter);
  source.Buttons()->AddButton();
  source.OnChange = [](TObject*) {};
  source.OnValidate = [](TObject*, Variant&, std::string&, bool&) {};
  TlxCustomEditDefaultValuesProvider provider(nullptr);
  source.SetDefaultValuesProvider(&provider);

  TlxCustomEditProperties target(nullptr);
  Base()->InitValueEditorProperties(&target, &source, false);
  EXPECT_EQ(target.GetAlignment()->Horz(), taLeftJustify);
  EXPECT_EQ(target.GetAlignment()->Vert(), taTopJustify);
  EXPECT_FALSE(target.BeepOnError());
  EXPECT_EQ(target.Buttons()->Count(), 0);
  EXPECT_FALSE(target.GetReadOnly());
  // Read-only is false and also marked as assigned, which tells an explicit setting from an
  // untouched default.
  EXPECT_TRUE(target.AssignedValues()->ReadOnly());
  EXPECT_TRUE(target.ValidateOnEnter());
  EXPECT_EQ(target.DefaultValuesProvider(), &provider);
  EXPECT_FALSE(target.OnChange);
  EXPECT_FALSE(target.OnValidate);

  TlxCustomEditProperties keeping(nullptr);
  Base()->InitValueEditorProperties(&keeping, &source, true);
  // The last argument decides whether the source's buttons are carried over: one here, none in the
  // call with false.
  EXPECT_EQ(keeping.Buttons()->Count(), 1);
}

class FilterEditsControllerTest : public ::testing::Test {
 protected:
  // The registry is global and outlives a test, so whatever is left in it would reach the next
  // one.
  ~FilterEditsControllerTest() override {
    // Existence is checked and the controller fetched anew on each pass, because unregistering the
    // last pair frees it and a kept reference would dangle.
    while (lxFilterEditsControllerExists()) {
      TlxFilterEditsController& controller = lxGetFilterEditsController();
      // Merely asking for the controller creates it, so a test can leave one without pairs, and
      // Pair(0) would then have nothing to return.
      if (controller.PairCount() == 0) {
        // An empty registry goes with any unregistration.
        controller.UnregisterHelper(&kTextProperties, Text());
        continue;
      }
      const TlxRegisteredClassListItemData& pair = controller.Pair(0);
      // The pair's key is the parent; unregister through a child of it.
      const TClass child{"Child", pair.ItemClass};
      const TClassRef helper_class = pair.RegisteredClass;
      // Every helper class other than MaskHelper is taken for TextHelper, so a test that registers
      // a third helper needs its own case here.
      TlxFilterEditHelperClass helper = helper_class == &MaskHelper::kClass ? Mask() : Text();
      controller.UnregisterHelper(&child, helper);
    }
  }
};

TEST_F(FilterEditsControllerTest, HelpersAreKeyedByTheParentAndFoundForDescendants) {
  TlxFilterEditsController& controller = lxGetFilterEditsController();
  controller.RegisterHelper(&kTextProperties, Text());
  controller.RegisterHelper(&kMaskProperties, Mask());

  EXPECT_EQ(controller.Pair(0).ItemClass, &kCustomTextProperties);
  EXPECT_EQ(controller.FindHelperClass(&kTextProperties), Text());
  // kMaskProperties also descends from the key of the text registration, but the nearer key,
  // kCustomMaskProperties, wins.
  EXPECT_EQ(controller.FindHelperClass(&kMaskProperties), Mask());
  // No registration of its own: the nearest registered ancestor's helper.
  EXPECT_EQ(controller.FindHelperClass(&kButtonProperties), Mask());
  EXPECT_EQ(controller.FindHelperClass(&kImageProperties), nullptr);
  EXPECT_EQ(controller.FindHelperClass(nullptr), nullptr);
}

TEST_F(FilterEditsControllerTest, TheLastUnregistrationFreesTheRegistry) {
  lxGetFilterEditsController().RegisterHelper(&kTextProperties, Text());
  lxGetFilterEditsController().RegisterHelper(&kMaskProperties, Mask());

  // One pair remains after this, so the registry survives, and the button class falls back from
  // the mask helper to the text helper further up its chain.
  lxGetFilterEditsController().UnregisterHelper(&kMaskProperties, Mask());
  ASSERT_TRUE(lxFilterEditsControllerExists());
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&kButtonProperties), Text());

  lxGetFilterEditsController().UnregisterHelper(&kTextProperties, Text());
  EXPECT_FALSE(lxFilterEditsControllerExists());

  // This call builds a new registry, which starts without the earlier pairs. It is left empty for
  // the fixture's destructor to remove.
  TlxFilterEditsController& fresh = lxGetFilterEditsController();
  EXPECT_EQ(fresh.PairCount(), 0);
  EXPECT_EQ(fresh.FindHelperClass(&kTextProperties), nullptr);
}

}  // namespace
