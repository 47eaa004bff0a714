/*
 * Drives whole editors and checks how a value travels: it is stored, reported through change
 * events, validated and posted, or refused on the way. Most tests take an editor from an EditForm,
 * hook handlers to its properties and then set a value. A value set between SetUserChange(true)
 * and SetUserChange(false) counts as the user's and can be refused by OnEditing or read-only
 * properties; outside that pair it is the program's. Later tests add the in-place list,
 * activation, shared repository items and focus changes, which decide whose properties apply and
 * when a held value is validated.
 */
#include "editors/core/edit_control_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/core/edit_error.h"
#include "editors/text/edit_inplace_list_win.h"
#include "platform/toolkit/application.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/broken_invariants.h"

namespace {

using edit_test::EditForm;
using edit_test::TestEdit;
using edit_test::TestEditProperties;

// Records the change events of an editor's own properties, in order.
struct EventLog {
  // The handlers hold the address of this log, so events reach this object and not a copy of it.
  // They replace whatever handlers the two events had before.
  explicit EventLog(TlxCustomEditProperties* properties, const std::string& prefix = "") {
    properties->OnChange = [this, prefix](TObject*) { events.push_back(prefix + "change"); };
    properties->OnEditValueChanged = [this, prefix](TObject*) { events.push_back(prefix + "value"); };
  }
  std::vector<std::string> events;
};

// --- storing values and change events ------------------------------------------------

TEST(EditControlTest, StoringAValueRaisesChangesOnlyWhenThePropertiesTrackThem) {
  EditForm<TestEdit> tracked;
  EventLog log(tracked.edit->Properties());
  tracked.edit->SetEditValue(Variant("a"));
  // A direct store reports "value" before "change"; an unlock reports them the other way round, as
  // the next test shows.
  EXPECT_EQ(log.events, (std::vector<std::string>{"value", "change"}));
  tracked.edit->SetEditValue(Variant("a"));
  EXPECT_EQ(log.events.size(), 2u) << "an equal value is no change";
  EXPECT_EQ(VarToStr(tracked.edit->EditValue()), "a");

  // The base editor with its default properties stores the value just the same but raises neither
  // event.
  EditForm<TlxCustomEdit> plain;
  EventLog plain_log(plain.edit->Properties());
  plain.edit->SetEditValue(Variant("b"));
  EXPECT_TRUE(plain_log.events.empty());
  EXPECT_EQ(VarToStr(plain.edit->EditValue()), "b");
}

TEST(EditControlTest, ChangesWhileLockedComeOnceAtTheLastUnlockUnlessDropped) {
  struct Case {
    bool invoke;
    std::vector<std::string> expected;
  };
  // Two values set under two locks give one pair of events, not two. With invoke false the held
  // events are dropped for good.
  for (const Case& c : {Case{true, {"change", "value"}}, Case{false, {}}}) {
    EditForm<TestEdit> fixture;
    EventLog log(fixture.edit->Properties());
    fixture.edit->LockChangeEvents(true);
    fixture.edit->LockChangeEvents(true);
    fixture.edit->SetEditValue(Variant("one"));
    fixture.edit->SetEditValue(Variant("two"));
    // Locks are counted: this call takes the count from 2 to 1, and only the next one, from 1 to
    // 0, may raise the events.
    fixture.edit->LockChangeEvents(false, c.invoke);
    EXPECT_TRUE(log.events.empty()) << "an inner unlock raises nothing";
    fixture.edit->LockChangeEvents(false, c.invoke);
    EXPECT_EQ(log.events, c.expected) << c.invoke;
    // The surplus unlock breaks an invariant, which this scope counts. The editor must end up
    // unlocked, so the count may not go below zero.
    test_support::ScopedReleaseInvariants release;
    fixture.edit->LockChangeEvents(false);  // an unlock too many does nothing
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
    EXPECT_FALSE(fixture.edit->AreChangeEventsLocked());
  }
}

TEST(EditControlTest, AValueSetInsideOnEditingIsIgnored) {
  EditForm<TestEdit> fixture;
  int asked = 0;
  // The nested call arrives while the editor is still waiting for the answer to its question. The
  // value of the outer call must be the one that is stored once the handler agrees.
  fixture.edit->OnEditing = [&](TObject*, bool& can_edit) {
    ++asked;
    fixture.edit->SetEditValue(Variant("from the handler"));
    can_edit = true;
  };
  fixture.edit->SetUserChange(true);
  fixture.edit->SetEditValue(Variant("typed"));
  fixture.edit->SetUserChange(false);
  EXPECT_GE(asked, 1);
  EXPECT_EQ(VarToStr(fixture.edit->EditValue()), "typed");
  EXPECT_TRUE(fixture.edit->Modified());

  // A refusing handler keeps the value away.
  fixture.edit->OnEditing = [](TObject*, bool& can_edit) { can_edit = false; };
  // Clears the mark left by the accepted change, so that the refusal meets an editor that counts
  // as untouched since entry.
  fixture.edit->SetModifiedAfterEnter(false);
  fixture.edit->SetUserChange(true);
  fixture.edit->SetEditValue(Variant("refused"));
  fixture.edit->SetUserChange(false);
  EXPECT_EQ(VarToStr(fixture.edit->EditValue()), "typed");
}

TEST(EditControlTest, ReadOnlyPropertiesRefuseAUserChange) {
  EditForm<TestEdit> fixture;
  fixture.edit->Properties()->SetReadOnly(true);
  fixture.edit->SetUserChange(true);
  // Read-only properties stop the edit before a value is looked at, so the editor still holds Null
  // afterwards. The same call outside the user bracket goes through, because read-only binds the
  // user and not the program.
  EXPECT_FALSE(fixture.edit->TryStartEditing());
  fixture.edit->SetEditValue(Variant("x"));
  fixture.edit->SetUserChange(false);
  EXPECT_TRUE(fixture.edit->EditValue().IsNull());
  fixture.edit->SetEditValue(Variant("by the program"));
  EXPECT_EQ(VarToStr(fixture.edit->EditValue()), "by the program");
}

// --- validation ----------------------------------------------------------------------

TEST(EditControlTest, AnUnmodifiedEditorValidatesWithoutAskingOnValidate) {
  EditForm<TestEdit> fixture;
  int validations = 0;
  fixture.edit->Properties()->OnValidate = [&](TObject*, Variant&, std::string&, bool&) { ++validations; };
  // A value set by the program does not mark the editor as modified, so ValidateEdit succeeds
  // without calling the handler.
  fixture.edit->SetEditValue(Variant("x"));
  EXPECT_TRUE(fixture.edit->ValidateEdit(true));
  EXPECT_EQ(validations, 0);

  // The flag alone is enough to make validation ask. After a success Validated() is true, and that
  // keeps the third call from asking again although nothing has reset the flag here.
  fixture.edit->SetModified(true);
  EXPECT_TRUE(fixture.edit->ValidateEdit(true));
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(fixture.edit->Validated());
  EXPECT_TRUE(fixture.edit->ValidateEdit(true));
  EXPECT_EQ(validations, 1) << "an already validated value is not asked again";
}

TEST(EditControlTest, ARefusedValueRaisesTheHandlersTextOrAbortsSilently) {
  EditForm<TestEdit> fixture;
  // The handler captures this text by reference, so changing it between the calls selects the kind
  // of failure: a text gives ElxEditValidationError with that text, an empty one gives EAbort.
  std::string error_text = "Nicht erlaubt";
  fixture.edit->Properties()->OnValidate = [&](TObject*, Variant&, std::string& text, bool& error) {
    error = true;
    text = error_text;
  };
  fixture.edit->SetEditValue(Variant("x"));
  fixture.edit->SetModified(true);
  // With false the refusal comes back only as the return value; with true it is thrown. A refused
  // value stays unvalidated, so the handler is asked anew each time.
  EXPECT_FALSE(fixture.edit->ValidateEdit(false));
  try {
    fixture.edit->ValidateEdit(true);
    ADD_FAILURE() << "no error raised";
  } catch (const ElxEditValidationError& error) {
    EXPECT_EQ(std::string(error.what()), "Nicht erlaubt");
  }
  EXPECT_TRUE(fixture.edit->IsFocusWithin()) << "the editor takes the focus to show the error";
  error_text.clear();
  EXPECT_THROW(fixture.edit->ValidateEdit(true), EAbort);
  EXPECT_FALSE(fixture.edit->Validated());
}

// --- in place ----------------------------------------------------------------------

TEST(EditControlTest, AnInplaceChangeHandlerSeesTheEditorModifiedAndLeavesItAsItWas) {
  lxEditorsInitialize();
  // The caller owns the editor. It is freed by hand at the end, since the unique_ptr would
  // otherwise outlive lxEditorsFinalize.
  std::unique_ptr<TlxCustomEdit> edit(TlxCustomEdit::CreateInplace(TestEdit::kClass, nullptr, true));
  ASSERT_TRUE(edit->IsInplace());
  EXPECT_FALSE(edit->AutoSize());
  bool seen_modified = false;
  bool seen_after_enter = false;
  // Both flags are read inside the handler because they are set only for the length of the event.
  // The value comes from the program, so they are false again once SetEditValue returns.
  edit->Properties()->OnChange = [&](TObject*) {
    seen_modified = edit->Modified();
    seen_after_enter = edit->ModifiedAfterEnter();
  };
  edit->SetEditValue(Variant("v"));
  EXPECT_TRUE(seen_modified);
  EXPECT_TRUE(seen_after_enter);
  EXPECT_FALSE(edit->Modified());
  EXPECT_FALSE(edit->ModifiedAfterEnter());
  edit.reset();
  lxEditorsFinalize();
}

TEST(EditControlTest, AnInplacePostErrorIsShownAndTheEditorStaysModified) {
  lxEditorsInitialize();
  std::unique_ptr<TlxCustomEdit> edit(TlxCustomEdit::CreateInplace(TestEdit::kClass, nullptr, true));
  std::vector<std::string> shown;
  // An in-place editor reports a failed post here instead of throwing it to the caller, so
  // PostEditValue returns normally and the flags are the only sign that the value was not written.
  Application->OnException = [&](TObject*, const Exception& error) { shown.push_back(error.what()); };
  edit->OnPostEditValue = [](TObject*) { throw ElxEditError("Schreiben fehlgeschlagen"); };
  edit->SetUserChange(true);
  edit->SetEditValue(Variant("new"));
  edit->SetUserChange(false);
  ASSERT_TRUE(edit->Modified());
  EXPECT_NO_THROW(edit->PostEditValue(true));
  EXPECT_EQ(shown, (std::vector<std::string>{"Schreiben fehlgeschlagen"}));
  EXPECT_TRUE(edit->Modified());
  EXPECT_TRUE(edit->ModifiedAfterEnter()) << "the host must not take the value as written";
  EXPECT_FALSE(edit->IsPosting());

  // Once posting works, the editor counts as written.
  edit->OnPostEditValue = nullptr;
  edit->PostEditValue(false);
  EXPECT_FALSE(edit->ModifiedAfterEnter());
  // Application outlives the test while the handler refers to the local vector, so it has to be
  // taken off before the test returns.
  Application->OnException = nullptr;
  edit.reset();
  lxEditorsFinalize();
}

// A binding whose data refuses every write.
class RefusingBinding : public TlxEditDataBinding {
 public:
  static constexpr TClass kClass{"TRefusingBinding", &TlxEditDataBinding::kClass, &ConstructInstance<RefusingBinding>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditDataBinding::TlxEditDataBinding;
  // The failure comes from the data side here, not from an OnPostEditValue handler as in the
  // in-place test.
  void WriteDataValue(const Variant&) override { throw ElxEditError("Datensatz gesperrt"); }
};

class RefusingEdit : public TlxCustomEdit {
 public:
  static constexpr TClass kClass{"TRefusingEdit", &TlxCustomEdit::kClass, &ConstructInstance<RefusingEdit>};
  const TClass* ClassType() const override { return &kClass; }
  // Pairs the test properties with the refusing binding, so a post from this editor ends in the
  // throwing write.
  explicit RefusingEdit(TComponent* owner)
      : TlxCustomEdit(owner, TestEditProperties::kClass, RefusingBinding::kClass) {}
};

TEST(EditControlTest, AStandAlonePostErrorIsPassedOnAndTheEditorTakesTheFocus) {
  EditForm<RefusingEdit> fixture;
  fixture.edit->SetModified(true);
  // In contrast to the in-place editor, the error reaches the caller. IsPosting must be reset even
  // when the post is left by an exception, or the editor would seem to be posting for ever.
  EXPECT_THROW(fixture.edit->PostEditValue(false), ElxEditError);
  EXPECT_TRUE(fixture.edit->IsFocusWithin());
  EXPECT_FALSE(fixture.edit->IsPosting());
}

TEST(EditControlTest, TheInplaceListReusesAForgottenEditorForOtherPropertiesOfItsClass) {
  lxEditorsInitialize();
  {
    TestEditProperties first(nullptr);
    TestEditProperties second(nullptr);
    // Marks the first properties, so that the copied setting tells which of the two the editor was
    // last set up for.
    first.SetBeepOnError(true);
    TlxInplaceEditList list;
    TlxCustomEdit* edit = list.ObtainEdit(&first);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ClassType(), &TestEdit::kClass);
    EXPECT_TRUE(edit->IsInplace());
    EXPECT_FALSE(edit->Visible());
    EXPECT_TRUE(edit->Properties()->BeepOnError()) << "the column's settings are copied in";
    EXPECT_EQ(list.ObtainEdit(&first), edit);

    // Forgetting only cuts the tie between editor and properties; the editor stays in the list.
    // The next request from properties of the same class takes it over with their settings, so the
    // count remains 1.
    list.ForgetProperties(&first);
    EXPECT_EQ(list.ObtainEdit(&second), edit);
    EXPECT_FALSE(edit->Properties()->BeepOnError());
    EXPECT_EQ(list.GetCount(), 1);

    // The old editor now serves the second properties, so the first ones get a new one and the
    // count goes to 2.
    TlxCustomEdit* fresh = list.ObtainEdit(&first);
    EXPECT_NE(fresh, edit);
    EXPECT_EQ(list.GetCount(), 2);
    // Removing the second properties' editor moves the fresh one to index 0. Index 1 is then past
    // the end and raises EListError.
    list.RemoveEditFor(&second);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEditAt(0), fresh);
    EXPECT_THROW(list.GetEditAt(1), EListError);
    list.RemoveEditFor(&second);  // nothing bound: nothing happens
    EXPECT_EQ(list.GetCount(), 1);
  }
  lxEditorsFinalize();
}

TEST(EditControlTest, FreedPropertiesLeaveTheInplaceListFreeForReuse) {
  lxEditorsInitialize();
  {
    TlxInplaceEditList list;
    TlxCustomEdit* edit = nullptr;
    {
      // These properties die at the end of the block while an editor is still tied to them. Nobody
      // calls ForgetProperties, so the list has to drop the tie by itself.
      TestEditProperties column(nullptr);
      edit = list.ObtainEdit(&column);
    }
    TestEditProperties other(nullptr);
    // The lookup for other properties of the same class finds the editor that was left free.
    EXPECT_EQ(list.LookupEdit(&other), edit);
  }
  lxEditorsFinalize();
}

TEST(EditControlTest, ActivationByKeyTypesTheKeyUnlessTheKindKeepsIt) {
  EditForm<TestEdit> fixture;
  TlxInplaceEditList list;
  TestEditProperties column(nullptr);
  auto* edit = static_cast<TestEdit*>(list.ObtainEdit(&column));
  // The editor needs a parent on a live form before it can be shown and take the focus.
  edit->SetParent(fixture.form);
  edit->SetBounds(10, 40, 100, 20);
  std::unique_ptr<TlxCustomEditData> data;
  edit->ActivateByKey(u'x', data);
  // Runs the messages that activation leaves in the queue before focus and typed text are checked.
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(edit->Activated());
  EXPECT_TRUE(edit->Visible());
  EXPECT_TRUE(edit->IsFocusWithin());
  EXPECT_EQ(edit->typed, "x");

  edit->typed.clear();
  // This key goes through the same call as the x above, but the editor does not take it as text.
  edit->ActivateByKey(u'#', data);
  EXPECT_EQ(edit->typed, "");
  EXPECT_EQ(data, nullptr) << "the kind keeps no edit data";

  // A user's change gives Deactivate something to validate; it returns true only if the editor may
  // be left.
  edit->SetUserChange(true);
  edit->SetEditValue(Variant("cell"));
  edit->SetUserChange(false);
  EXPECT_TRUE(edit->ModifiedAfterEnter());
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_TRUE(edit->Validated());
  EXPECT_FALSE(edit->ClickTimerRunning());
  // The editor belongs to the list and not to the form, so it leaves the form before either is
  // destroyed.
  edit->SetParent(nullptr);
}

TEST(EditControlTest, ActivationByMouseStartsTheDoubleClickWindow) {
  EditForm<TestEdit> fixture;
  std::unique_ptr<TlxCustomEdit> edit(TlxCustomEdit::CreateInplace(TestEdit::kClass, nullptr, true));
  // Hidden first, so that its being visible later proves that activation showed it.
  edit->SetVisible(false);
  edit->SetParent(fixture.form);
  edit->SetBounds(10, 40, 100, 20);
  std::unique_ptr<TlxCustomEditData> data;
  // The point 20, 45 lies inside the editor's bounds in the form, x 10 to 110 and y 40 to 60.
  edit->ActivateByMouse({}, 20, 45, data);
  EXPECT_TRUE(edit->ClickTimerRunning());
  EXPECT_TRUE(edit->Visible());
  // Leaving the editor must stop the click timer, which would otherwise go on running for an
  // editor no longer in use.
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_FALSE(edit->ClickTimerRunning());
  edit->SetParent(nullptr);
}

// --- repository items ------------------------------------------------------------------

class OtherProperties : public TlxCustomEditProperties {
 public:
  static constexpr TClass kClass{"TOtherProperties", &TlxCustomEditProperties::kClass,
                                 &ConstructInstance<OtherProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomEditProperties::TlxCustomEditProperties;
};

class OtherItem : public TlxEditRepositoryItem {
 public:
  static constexpr TClass kClass{"TOtherItem", &TlxEditRepositoryItem::kClass, &ConstructInstance<OtherItem>};
  const TClass* ClassType() const override { return &kClass; }
  // The item carries properties of a class that does not derive from TestEditProperties, which is
  // what makes TestEdit refuse it.
  explicit OtherItem(TComponent* owner) : TlxEditRepositoryItem(owner, OtherProperties::kClass) {}
};

class TestItem : public TlxEditRepositoryItem {
 public:
  static constexpr TClass kClass{"TTestItem", &TlxEditRepositoryItem::kClass, &ConstructInstance<TestItem>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TestItem(TComponent* owner) : TlxEditRepositoryItem(owner, TestEditProperties::kClass) {}
};

// Run alone as in a program that starts no editor kind: the refusal still
// says why.
TEST(EditControlTest, AnUnacceptableRepositoryItemIsRefusedAndTheOldOneStays) {
  EditForm<TestEdit> fixture;
  // The form is passed as owner of both items, so the test does not delete them.
  auto* good = new TestItem(fixture.form);
  auto* bad = new OtherItem(fixture.form);
  fixture.edit->SetRepositoryItem(good);
  try {
    fixture.edit->SetRepositoryItem(bad);
    ADD_FAILURE() << "the item was taken";
  } catch (const ElxEditError& error) {
    EXPECT_EQ(std::string(error.what()), "The repository item is not acceptable");
  }
  // The refusal comes before anything is replaced: the item and the active properties are still
  // those of the first assignment.
  EXPECT_EQ(fixture.edit->RepositoryItem(), good);
  EXPECT_EQ(fixture.edit->GetActiveProperties(), good->Properties());
}

TEST(EditControlTest, EventsGoToTheOwnPropertiesFirstAndThenToTheItems) {
  EditForm<TestEdit> fixture;
  auto* item = new TestItem(fixture.form);
  std::vector<std::string> events;
  fixture.edit->Properties()->OnButtonClick = [&](TObject*, int32_t i) {
    events.push_back("own " + std::to_string(i));
  };
  // An item adds its handlers to the editor's own and does not replace them. One shared vector
  // records both, so it also proves their order.
  item->Properties()->OnButtonClick = [&](TObject*, int32_t i) { events.push_back("item " + std::to_string(i)); };
  fixture.edit->SetRepositoryItem(item);
  fixture.edit->FireButtonClick(2);
  EXPECT_EQ(events, (std::vector<std::string>{"own 2", "item 2"}));

  // Each log has its own vector, so this part checks the order of events within each set of
  // properties but not between the two.
  EventLog own(fixture.edit->Properties(), "own ");
  EventLog item_log(item->Properties(), "item ");
  fixture.edit->SetEditValue(Variant("z"));
  EXPECT_EQ(own.events, (std::vector<std::string>{"own value", "own change"}));
  EXPECT_EQ(item_log.events, (std::vector<std::string>{"item value", "item change"}));
}

TEST(EditControlTest, AFreedRepositoryItemIsForgottenByEveryEditorQuietly) {
  EditForm<TestEdit> fixture;
  auto* item = new TestItem(fixture.form);
  fixture.edit->SetRepositoryItem(item);
  fixture.other->SetRepositoryItem(item);
  // The logs are hooked up after the items are assigned, so they can catch only events raised by
  // the deletion.
  EventLog first(fixture.edit->Properties());
  EventLog second(fixture.other->Properties());
  // Both editors share this item and must each let go of it, or they would keep a pointer to freed
  // memory. Their active properties fall back to their own.
  delete item;
  EXPECT_EQ(fixture.edit->RepositoryItem(), nullptr);
  EXPECT_EQ(fixture.other->RepositoryItem(), nullptr);
  EXPECT_TRUE(first.events.empty());
  EXPECT_TRUE(second.events.empty());
  EXPECT_EQ(fixture.edit->GetActiveProperties(), fixture.edit->Properties());

  // The own properties speak for the editor again.
  fixture.edit->Properties()->SetReadOnly(true);
  EXPECT_TRUE(fixture.edit->IsEffectivelyReadOnly());
}

// --- entering, leaving and restoring -------------------------------------------------------

TEST(EditControlTest, RestoringGivesBackTheValueOnEntry) {
  EditForm<TestEdit> fixture;
  fixture.edit->SetEditValue(Variant("before"));
  // Gaining the focus fixes the value to restore, so "before" has to be set ahead of this line.
  fixture.FocusEdit();
  fixture.edit->SetUserChange(true);
  fixture.edit->SetEditValue(Variant("typed"));
  fixture.edit->SetUserChange(false);
  ASSERT_TRUE(fixture.edit->Modified());
  fixture.edit->RestoreEnterValue();
  EXPECT_EQ(VarToStr(fixture.edit->EditValue()), "before");
  EXPECT_FALSE(fixture.edit->Modified());
  // Restoring clears Modified but not this flag: the value was touched since entry, even though it
  // is back where it started.
  EXPECT_TRUE(fixture.edit->ModifiedAfterEnter());

  // Without restorable properties nothing happens.
  EditForm<TlxCustomEdit> plain;
  plain.edit->SetEditValue(Variant("before"));
  plain.FocusEdit();
  plain.edit->SetUserChange(true);
  plain.edit->SetEditValue(Variant("typed"));
  plain.edit->SetUserChange(false);
  // The base properties do not support restoring, so the call leaves both the typed value and the
  // modified flag alone.
  plain.edit->RestoreEnterValue();
  EXPECT_EQ(VarToStr(plain.edit->EditValue()), "typed");
  EXPECT_TRUE(plain.edit->Modified());
}

TEST(EditControlTest, LeavingValidatesAndRaisesWhatWasHeldBack) {
  EditForm<TestEdit> fixture;
  int validations = 0;
  fixture.edit->Properties()->OnValidate = [&](TObject*, Variant&, std::string&, bool&) { ++validations; };
  fixture.FocusEdit();
  fixture.edit->SetUserChange(true);
  fixture.edit->SetEditValue(Variant("typed"));
  fixture.edit->SetUserChange(false);
  // Moving the focus to the second control is what triggers the validation; the test never calls
  // ValidateEdit itself. The handler must run exactly once, and the editor is unmodified
  // afterwards.
  fixture.other->SetFocus();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(validations, 1);
  EXPECT_FALSE(fixture.edit->Modified());
}

}  // namespace
