/*
 * Checks how edit properties report changes, resolve values, validate, copy themselves and manage
 * their buttons. A setter stores its value and then calls the owner's handler, unless an update
 * bracket, the change lock or an owner in destruction holds the call back and leaves the change
 * pending. Values nobody assigned are read from the default values provider, and assigning one
 * locally overrides it until the defaults are restored. The helper classes stand in for the three
 * parties around the properties: the owner that counts calls, the provider that makes suggestions
 * and the editor that validates.
 */
#include "editors/core/edit_properties.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/property.h"
#include "tests/support/broken_invariants.h"

namespace {

// Counts the owner's change callbacks.
struct ChangeCounter {
  // The handler captures this, so the counter must stay at its address while the properties can
  // still notify. Settings made before it is attached are not counted.
  explicit ChangeCounter(TlxCustomEditProperties& properties) {
    properties.SetOwnerChangedHandler([this](TlxCustomEditProperties*) { ++calls; });
  }
  int calls = 0;
};

// A kind that works with a display value and publishes its limits, as the
// spin and currency kinds do.
class ValueKindProperties : public TlxCustomEditProperties {
 public:
  // Publishing MaxValue here is what lets an assigned 0 be stored through the assigned flag; a
  // kind that does not publish the limit never stores the flag.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<ValueKindProperties>();
    p.Float("MaxValue", &ValueKindProperties::MaxValue, &ValueKindProperties::SetMaxValue);
  }
  // Names the base kind's class as parent and passes both the construction function and Publish,
  // so the published limit belongs to this kind alone.
  static constexpr TClass kClass{"ValueKindProperties", &TlxCustomEditProperties::kClass,
                                 &ConstructInstance<ValueKindProperties>, &ValueKindProperties::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TPersistent;
  using TlxCustomEditProperties::TlxCustomEditProperties;

  // Validation runs only for kinds that answer true here; the base class leaves the display value
  // and the error untouched.
  bool HasDisplayValue() const override { return true; }
};

// A provider that forbids changes, suggests right alignment and read-only.
class LockedDataProvider : public TlxCustomEditDefaultValuesProvider {
 public:
  using TlxCustomEditDefaultValuesProvider::TlxCustomEditDefaultValuesProvider;
  // Counts only while ReadOnly is unassigned: a locally assigned False allows changes in spite of
  // this answer.
  bool AllowsModification() const override { return false; }
  TAlignment SuggestedAlignment() const override { return taRightJustify; }
  bool SuggestedReadOnly() const override { return true; }
  // Differs from 0, which an unassigned limit reads without a provider, so a test can tell where
  // the value came from.
  double SuggestedMaxValue() const override { return 99; }
};

// An editor as far as validation sees it.
class ShownEdit : public IlxEditControl {
 public:
  // An empty std::function converts to false, so an edit without a handler reports none and
  // DoValidate is not needed for it.
  bool HasValidateHandler() const override { return static_cast<bool>(handler); }
  // All three arguments are passed on by reference, so the handler can replace the value, the text
  // and the error flag in place. Calling it with no handler set would throw
  // std::bad_function_call.
  void DoValidate(Variant& display_value, std::string& error_text, bool& error) override {
    handler(display_value, error_text, error);
  }
  // A fixed text that no test types, so finding it in the display value proves that the value was
  // taken from the editor.
  std::string ShownText() const override { return "shown"; }

  std::function<void(Variant&, std::string&, bool&)> handler;
};

TEST(EditPropertiesTest, ChangesInsideTheBracketReachTheOwnerOnce) {
  TlxCustomEditProperties properties(nullptr);
  ChangeCounter counter(properties);

  // Three settings change between the bracket's ends, yet the handler runs once, when the
  // outermost EndUpdate(true) closes it.
  properties.BeginUpdate();
  properties.SetAutoSelect(false);
  properties.SetBeepOnError(true);
  properties.SetClearKey(46);
  EXPECT_EQ(counter.calls, 0);
  properties.EndUpdate(true);
  EXPECT_EQ(counter.calls, 1);

  // EndUpdate(false) drops the change; the next outermost bracket starts clean.
  properties.BeginUpdate();
  properties.SetTransparent(true);
  properties.EndUpdate(false);
  EXPECT_EQ(counter.calls, 1);
  // The dropped change stays marked as pending after the bracket closes. It is the next outermost
  // BeginUpdate that clears the mark, which keeps the following EndUpdate(true) from reporting it
  // late.
  EXPECT_TRUE(properties.IsChangePending());
  properties.BeginUpdate();
  EXPECT_FALSE(properties.IsChangePending());
  properties.EndUpdate(true);
  EXPECT_EQ(counter.calls, 1);

  // A stray end changes nothing (a broken bracket in checking builds); an
  // unchanged value notifies nobody.
  {
    test_support::ScopedReleaseInvariants release;
    properties.EndUpdate(true);
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  }
  // EndUpdate(false) dropped only the notification, not the value: Transparent is already true, so
  // this write is no change and the following one to false is.
  properties.SetTransparent(true);
  EXPECT_EQ(counter.calls, 1);
  properties.SetTransparent(false);
  EXPECT_EQ(counter.calls, 2);
}

TEST(EditPropertiesTest, TheChangeLockKeepsChangesPending) {
  TlxCustomEditProperties properties(nullptr);
  ChangeCounter counter(properties);
  properties.SetChangedLock(true);
  properties.SetImmediatePost(true);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_TRUE(properties.IsChangePending());
  // Lifting the lock does not send the held change. The single call comes from the next setting;
  // had unlocking sent one as well, the count would be 2.
  properties.SetChangedLock(false);
  properties.SetImmediatePost(false);
  EXPECT_EQ(counter.calls, 1);
}

// The exception passes through the setter to its caller, and the handler nesting must be wound
// back on that way out too. Otherwise the properties would go on reporting that they are inside a
// change handler.
TEST(EditPropertiesTest, AFailingOwnerCallbackLeavesTheHandlerNestingBalanced) {
  TlxCustomEditProperties properties(nullptr);
  bool inside = false;
  properties.SetOwnerChangedHandler([&](TlxCustomEditProperties* changed) {
    // Read inside the callback and kept in a local, because the throw ends the handler before
    // anything could be checked after it.
    inside = changed->IsInChangeHandler();
    throw std::runtime_error("owner failed");
  });
  EXPECT_THROW(properties.SetAutoSelect(false), std::runtime_error);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(properties.IsInChangeHandler());
}

TEST(EditPropertiesTest, AnOwnerBeingDestroyedHearsNothing) {
  TComponent owner(nullptr);
  TlxCustomEditProperties properties(&owner);
  ChangeCounter counter(properties);
  // Puts the owner into its destruction state without freeing it, so the properties can still look
  // at it. The change is stored and marked as pending, but the handler is not called.
  owner.Destroying();
  properties.SetAutoSelect(false);
  EXPECT_EQ(counter.calls, 0);
  EXPECT_TRUE(properties.IsChangePending());
}

TEST(EditPropertiesTest, ReadOnlyIsAssignedBySettingItAndOnlyThenInForce) {
  TlxCustomEditProperties properties(nullptr);
  ChangeCounter counter(properties);
  LockedDataProvider provider(nullptr);
  properties.SetDefaultValuesProvider(&provider);
  // Nothing is assigned yet, so both answers come from the provider: it suggests read-only and
  // forbids changes.
  EXPECT_TRUE(properties.GetReadOnly());
  EXPECT_FALSE(properties.IsModificationAllowed());

  // Assigning False changes the value in force from the suggested True, so it notifies once and
  // sets the assigned flag. Repeating it finds the value both assigned and equal and stays silent.
  properties.SetReadOnly(false);
  EXPECT_TRUE(properties.AssignedValues()->ReadOnly());
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(properties.GetReadOnly());
  // Assigned False wins over a provider that forbids changes.
  EXPECT_TRUE(properties.IsModificationAllowed());
  properties.SetReadOnly(false);
  EXPECT_EQ(counter.calls, 1);

  // Clears the assigned flag, so the earlier False no longer counts and the provider's True is in
  // force again.
  properties.AssignedValues()->RestoreDefaults();
  EXPECT_FALSE(properties.AssignedValues()->ReadOnly());
  EXPECT_TRUE(properties.GetReadOnly());
}

TEST(EditPropertiesTest, ModificationFollowsReadOnlyAndTheProvider) {
  // The value in read_only matters only when assign_read_only is set. The last two rows use the
  // same forbidding provider and differ just in the assignment: an assigned False allows the
  // change, an unassigned one leaves the decision to the provider.
  struct Case {
    bool assign_read_only;
    bool read_only;
    bool with_provider;
    bool allowed;
  };
  const Case cases[] = {
      {false, false, false, true},
      {true, true, false, false},
      {true, false, true, true},
      {false, false, true, false},
  };
  for (const Case& c : cases) {
    TlxCustomEditProperties properties(nullptr);
    TlxCustomEditDefaultValuesProvider neutral(nullptr);
    // Declared after the properties and therefore destroyed before them; a provider detaches
    // itself when it goes, so the properties are not left pointing at it.
    LockedDataProvider locked(nullptr);
    if (c.with_provider)
      properties.SetDefaultValuesProvider(&locked);
    if (c.assign_read_only)
      properties.SetReadOnly(c.read_only);
    EXPECT_EQ(properties.IsModificationAllowed(), c.allowed);
  }
}

TEST(EditPropertiesTest, LimitsComeFromTheLocalValueThenTheProvider) {
  ValueKindProperties properties(nullptr);
  LockedDataProvider provider(nullptr);
  properties.SetDefaultValuesProvider(&provider);
  EXPECT_EQ(properties.MaxValue(), 99);
  // A suggested limit is not the properties' own, so although MaxValue reads 99 there is nothing
  // to store.
  EXPECT_FALSE(properties.AssignedValues()->MaxValueNeedsStoring());

  // An assigned 0 must win over the suggested 99, so being assigned is tracked apart from the
  // number. A stored 0 would look like an unassigned limit, which is why the flag has to be stored
  // with it.
  properties.SetMaxValue(0);
  EXPECT_EQ(properties.MaxValue(), 0);
  // The kind publishes MaxValue itself: an assigned 0 is stored through the flag.
  EXPECT_TRUE(properties.MaxValueNeedsStoring());
  EXPECT_TRUE(properties.AssignedValues()->MaxValueNeedsStoring());
  // A limit of 5 speaks for itself when stored, so the separate flag is no longer needed, though
  // the limit itself still is.
  properties.SetMaxValue(5);
  EXPECT_TRUE(properties.MaxValueNeedsStoring());
  EXPECT_FALSE(properties.AssignedValues()->MaxValueNeedsStoring());

  // The base class publishes no limits, so its flag is never stored alone.
  TlxCustomEditProperties plain(nullptr);
  plain.SetMaxValue(0);
  EXPECT_TRUE(plain.MaxValueNeedsStoring());
  EXPECT_FALSE(plain.AssignedValues()->MaxValueNeedsStoring());
}

TEST(EditPropertiesTest, ValueComparisons) {
  TlxCustomEditProperties properties(nullptr);
  EXPECT_TRUE(properties.EditValuesEqual(Variant::Null(), Variant::Null()));
  EXPECT_FALSE(properties.EditValuesEqual(Variant::Null(), Variant(int32_t{0})));
  // The looser comparison goes by value across numeric types, so integer 1 equals 1.0, while Null
  // equals only Null and not 0.
  EXPECT_TRUE(properties.EditValuesEqual(Variant(int32_t{1}), Variant(1.0)));

  // The strict comparison also wants the same type: 1 against 1.0 is equal for editing but not
  // strictly. A string "1" and the integer 1 differ under both.
  struct Case {
    Variant v1;
    Variant v2;
    bool edit_equal;
    bool strict_equal;
  };
  const Case cases[] = {
      {Variant(int32_t{1}), Variant(1.0), true, false},
      {Variant(int32_t{1}), Variant(int32_t{1}), true, true},
      {Variant(std::string("1")), Variant(int32_t{1}), false, false},
      {Variant(true), Variant(true), true, true},
      {Variant(std::string("a")), Variant(std::string("b")), false, false},
      {Variant::Null(), Variant::Null(), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxEditValuesEqual(c.v1, c.v2), c.edit_equal);
    EXPECT_EQ(lxVarEqualsStrict(c.v1, c.v2), c.strict_equal);
  }
}

TEST(EditPropertiesTest, ValidationErrorWithUntouchedValueShowsTheEditorsText) {
  ValueKindProperties properties(nullptr);
  ShownEdit edit;
  // Reports an error but touches neither value nor text, so validation has to fill in both: the
  // standard message, and the text the editor shows in place of "typed".
  edit.handler = [](Variant&, std::string&, bool& error) { error = true; };

  Variant display(std::string("typed"));
  std::string error_text;
  bool error = false;
  properties.ValidateDisplayValue(display, error_text, error, &edit);
  EXPECT_TRUE(error);
  EXPECT_EQ(error_text, "Invalid input value. Use escape key to abandon changes");
  EXPECT_EQ(VarToStr(display), "shown");

  // A handler that changes the value keeps its value.
  edit.handler = [](Variant& value, std::string&, bool& error_flag) {
    value = Variant(std::string("fixed"));
    error_flag = true;
  };
  display = Variant(std::string("typed"));
  bool changed = false;
  // Runs the handler without the properties' own check for a display value and tells through the
  // last argument whether the handler changed the value. A changed value is kept, so "fixed" is
  // not replaced by "shown".
  TlxCustomEditProperties::RunValidateEvent(display, error_text, error, &edit, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(VarToStr(display), "fixed");

  // Kinds without a display value validate nothing.
  TlxCustomEditProperties plain(nullptr);
  display = Variant(std::string("typed"));
  // The runs above left an error and a message behind; both are reset so that the checks below can
  // only see what this call does.
  error = false;
  error_text.clear();
  plain.ValidateDisplayValue(display, error_text, error, &edit);
  EXPECT_FALSE(error);
  EXPECT_TRUE(error_text.empty());
}

TEST(EditPropertiesTest, ASuggestedAlignmentIsShownUnassignedAndCopiedAsAssigned) {
  TlxCustomEditProperties source(nullptr);
  LockedDataProvider provider(nullptr);
  source.SetDefaultValuesProvider(&provider);
  // The returned alignment already shows the provider's suggestion, but the horizontal part is not
  // marked as assigned, so it is not stored.
  EXPECT_EQ(source.GetAlignment()->Horz(), taRightJustify);
  EXPECT_FALSE(source.GetAlignment()->IsHorzAssigned());
  EXPECT_FALSE(source.AlignmentNeedsStoring());

  TlxCustomEditProperties copy(nullptr);
  // The copy has no provider to ask, so the effective right alignment is written into it as an
  // assigned value. From then on it needs storing.
  copy.Assign(&source);
  EXPECT_TRUE(copy.GetAlignment()->IsHorzAssigned());
  EXPECT_EQ(copy.GetAlignment()->Horz(), taRightJustify);
  EXPECT_TRUE(copy.AlignmentNeedsStoring());

  // Writing through the returned object reaches the stored alignment.
  copy.GetAlignment()->SetVert(taVCenter);
  EXPECT_EQ(copy.GetAlignment()->Vert(), taVCenter);
  copy.RestoreDefaults();
  EXPECT_FALSE(copy.GetAlignment()->IsHorzAssigned());
}

TEST(EditPropertiesTest, AssignCopiesSettingsAndOnlyAssignedLimitsInOneChange) {
  TlxCustomEditProperties source(nullptr);
  source.SetAutoSelect(false);
  source.SetClickKey(13);
  source.SetMinValue(3);
  source.SetImmediatePost(true);
  source.SetValidateOnEnter(true);
  source.Buttons()->AddButton()->SetKind(bkEllipsis);
  source.OnChange = [](TObject*) {};

  TlxCustomEditProperties target(nullptr);
  // Set before the counter is attached, so it is not counted. It gives the target an assigned
  // limit that the source lacks.
  target.SetMaxValue(7);
  ChangeCounter counter(target);
  // Many settings differ, but the copy reports them as one change. The limits follow the source's
  // assigned flags: MinValue arrives as an assigned 3, and the target's MaxValue of 7 loses its
  // assignment and reads 0.
  target.Assign(&source);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(target.AutoSelect());
  EXPECT_EQ(target.ClickKey(), 13);
  EXPECT_TRUE(target.AssignedValues()->MinValue());
  EXPECT_EQ(target.MinValue(), 3);
  EXPECT_FALSE(target.AssignedValues()->MaxValue());
  EXPECT_EQ(target.MaxValue(), 0);
  EXPECT_TRUE(target.ImmediatePost());
  EXPECT_TRUE(target.ValidateOnEnter());
  ASSERT_EQ(target.Buttons()->Count(), 1);
  EXPECT_EQ(target.Buttons()->GetButton(0)->Kind(), bkEllipsis);
  EXPECT_TRUE(target.OnChange);
  // The capabilities follow from the copied button; the comparison is exact, so no other
  // capability may be set.
  EXPECT_EQ(target.GetEditCapabilities(), kLxEditCapButtons);
}

TEST(EditPropertiesTest, AFreedProviderDetachesFromEveryProperties) {
  TlxCustomEditProperties first(nullptr);
  TlxCustomEditProperties second(nullptr);
  TlxCustomEditDefaultValuesProvider other(nullptr);
  {
    // Freed at the end of this block while first still refers to it. Only properties that use this
    // provider are reset, so second keeps the other one.
    LockedDataProvider provider(nullptr);
    first.SetDefaultValuesProvider(&provider);
    second.SetDefaultValuesProvider(&other);
  }
  EXPECT_EQ(first.DefaultValuesProvider(), nullptr);
  EXPECT_EQ(second.DefaultValuesProvider(), &other);
  // With the provider gone its read-only suggestion is gone too, and the unassigned value falls
  // back to False.
  EXPECT_FALSE(first.GetReadOnly());
}

TEST(EditPropertiesTest, ButtonChangesNotifyAndKeepOneDefault) {
  TlxCustomEditProperties properties(nullptr);
  ChangeCounter counter(properties);
  TlxEditButton* first = properties.Buttons()->AddButton();
  TlxEditButton* second = properties.Buttons()->AddButton();
  // How many calls adding two buttons makes is left open; only that there are some is required,
  // and later checks count from a fresh start.
  const int after_adding = counter.calls;
  EXPECT_GT(after_adding, 0);

  first->SetDefault(true);
  // At most one button is the default, so making the second one the default takes the mark from
  // the first.
  second->SetDefault(true);
  EXPECT_FALSE(first->Default());
  EXPECT_TRUE(second->Default());

  const int before = counter.calls;
  // Neither write counts as a change, so a negative width is not taken over as a new value.
  second->SetWidth(-4);
  second->SetWidth(0);
  EXPECT_EQ(counter.calls, before);
  second->SetVisible(false);
  EXPECT_EQ(counter.calls, before + 1);
  EXPECT_EQ(properties.Buttons()->CountVisible(), 1);
}

TEST(EditPropertiesTest, ButtonCaptionsAreShownWithoutAcceleratorMarks) {
  struct Case {
    const char* caption;
    const char* shown;
  };
  // A single mark is dropped and a doubled one becomes a plain ampersand, so "A&&B" gives "A&B". A
  // mark at the very end has no letter to underline and leaves an underscore: "End&" gives "End_".
  const Case cases[] = {{"&Open", "Open"}, {"A&&B", "A&B"}, {"End&", "End_"}, {"", ""}, {"x&y&z", "xyz"}};
  for (const Case& c : cases)
    EXPECT_EQ(lxEditButtonDisplayCaption(c.caption), c.shown) << c.caption;
}

TEST(EditPropertiesTest, OwnerComponentIsFoundUpTheOwnerChain) {
  TComponent owner(nullptr);
  TlxCustomEditProperties properties(&owner);
  // The search climbs from the button collection through the properties to the component. A
  // component given directly is its own answer, and a chain that ends without one gives null.
  EXPECT_EQ(lxFindOwnerComponent(properties.Buttons()), &owner);
  EXPECT_EQ(lxFindOwnerComponent(&owner), &owner);
  TlxCustomEditProperties loose(nullptr);
  EXPECT_EQ(lxFindOwnerComponent(&loose), nullptr);
}

}  // namespace
