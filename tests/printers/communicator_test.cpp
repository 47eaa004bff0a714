/*
 * Exercises TprCommunicator through two small derived classes: how user names follow component
 * names and stay unique within an owner, and how renames, removals and numbered events reach other
 * components. Components are made with new and left to an owner declared first on the stack, since
 * both uniqueness and numbering look at the owner's other components. Listener tests collect what
 * they hear in a local vector, so one comparison checks who was told, in which order and with
 * which number. The later tests cover design state, the designer interface and the type
 * information of the user name.
 */
#include "printers/communicator.h"

#include <gtest/gtest.h>

#include "printers/report_helpers.h"

namespace {

// A report component as the report code derives them, with a published
// scripting name.
class TprLabel : public TprCommunicator {
 public:
  // Publishing the property is what makes loading fill in an empty user name; TprShape leaves it
  // out to show the other case.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TprLabel>();
    p.String("UserName", &TprLabel::GetUserName, &TprLabel::SetUserName);
  }
  static constexpr TClass kClass{"TprLabel", &TprCommunicator::kClass, &ConstructInstance<TprLabel>,
                                 &TprLabel::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit TprLabel(TComponent* owner) : TprCommunicator(owner) {}

  // Keeps the bits of each report, not the resulting state, so a test can tell a repeated call
  // from a real change.
  void DesignStateChanged(uint16_t bits) override { changed_bits.push_back(bits); }
  std::vector<uint16_t> changed_bits;
};

// Has no publish function, so its own class record carries no UserName property.
class TprShape : public TprCommunicator {
 public:
  static constexpr TClass kClass{"TprShape", &TprCommunicator::kClass, &ConstructInstance<TprShape>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TprShape(TComponent* owner) : TprCommunicator(owner) {}
};

TEST(Communicator, DefaultUserNameDropsTheLibraryPrefix) {
  TComponent owner(nullptr);
  auto* label = new TprLabel(&owner);
  label->SetName("prLabel1");
  EXPECT_EQ(label->GetDefaultUserName(), "Label1");
  EXPECT_EQ(label->GetUserName(), "Label1");  // the user name followed the name
  auto* other = new TprLabel(&owner);
  // A name without the library prefix becomes the user name whole.
  other->SetName("Caption");
  EXPECT_EQ(other->GetUserName(), "Caption");
  // The user name has only ever come from the component name, so this rename still carries it
  // along.
  label->SetName("prHeading");
  EXPECT_EQ(label->GetUserName(), "Heading");
  label->SetUserName("Fixed");
  label->SetName("prFooter");  // the user name no longer follows
  EXPECT_EQ(label->GetUserName(), "Fixed");
}

TEST(Communicator, UserNamesStayUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* first = new TprLabel(&owner);
  first->SetUserName("Label");
  auto* fifth = new TprLabel(&owner);
  // Takes a name ending in a digit, needed below for the case where no further number is tried.
  fifth->SetUserName("Label5");
  auto* label = new TprLabel(&owner);
  label->SetUserName("Start");

  label->SetUserName("a b");  // not an identifier
  EXPECT_EQ(label->GetUserName(), "Start");
  // Names are compared without regard to case, so "label" clashes with "Label". The number goes
  // after the text as typed, which gives "label1", not "Label1".
  label->SetUserName("label");  // used: the first free numbered one
  EXPECT_EQ(label->GetUserName(), "label1");
  auto* another = new TprLabel(&owner);
  // "Label" is taken by the first component and "label1" blocks "Label1", so 2 is the first free
  // number.
  another->SetUserName("Label");
  EXPECT_EQ(another->GetUserName(), "Label2");
  another->SetUserName("Label5");  // used and ends in a digit: unchanged
  EXPECT_EQ(another->GetUserName(), "Label2");
  another->SetUserName("Label2");  // its own name
  EXPECT_EQ(another->GetUserName(), "Label2");
  EXPECT_EQ(label->FindUserName("LABEL5"), fifth);
  // A name counts as valid for the component that already holds it; "Label5" belongs to another
  // one and is refused.
  EXPECT_TRUE(label->IsValidUserName("label1"));
  EXPECT_FALSE(label->IsValidUserName("Label5"));
}

TEST(Communicator, LoadedGivesAnEmptyUserNameItsDefault) {
  TComponent owner(nullptr);
  auto* label = new TprLabel(&owner);
  // While loading, setting the name does not bring the user name along, so it stays empty until
  // Loaded runs.
  label->BeginLoading();
  label->SetName("prTitle");
  EXPECT_EQ(label->GetUserName(), "");
  label->EndReading();
  label->Loaded();
  EXPECT_EQ(label->GetUserName(), "Title");

  // Without a published UserName nothing is set on loading.
  auto* shape = new TprShape(&owner);
  shape->Loaded();
  EXPECT_EQ(shape->GetUserName(), "");
}

TEST(Communicator, UniqueNamesCountPerClass) {
  TComponent owner(nullptr);
  // Only the stem followed by a plain number uses up a number: 1, 2 and 4 are taken here, while
  // "Label_x" and "Labelx1" take none. The first gap is therefore 3.
  for (const char* name : {"Label1", "Label2", "Label4", "Label_x", "Labelx1"})
    (new TprLabel(&owner))->SetName(name);
  (new TprShape(&owner))->SetName("Label3");  // another class: does not count
  auto* label = new TprLabel(&owner);
  EXPECT_EQ(prUniqueComponentNumber(&owner, "Label", *label), "Label3");
  EXPECT_EQ(label->GetUniqueUserName(*label, ""), "Label3");
  // Numbering runs separately for the stem "prLabel", which none of the components uses yet, so it
  // starts at 1.
  EXPECT_EQ(label->GetUniqueComponentName(), "prLabel1");
  // Without an owner there is nothing to compare with, and the stem comes back without a number.
  EXPECT_EQ(prUniqueComponentNumber(nullptr, "Label", *label), "Label");
  // The two stems differ in how much of "TprLabel" they drop: the first character here, the first
  // three below.
  EXPECT_EQ(prClassNameStem1(*label), "prLabel");
  EXPECT_EQ(prClassNameStem3(*label), "Label");
}

TEST(Communicator, ListenersHearRenamesAndRemovals) {
  TComponent owner(nullptr);
  auto* source = new TprLabel(&owner);
  auto* first = new TprLabel(&owner);
  auto* second = new TprLabel(&owner);
  std::vector<std::string> heard;
  for (TprLabel* listener : {first, second}) {
    source->AddNotify(listener);
    // The listener's name is read when the message arrives, not when the handler is set, so the
    // names given below appear in the record. A "?" would show a message that came before them.
    listener->OnNotify = [&heard, listener](TObject*, TprCommunicator*, int32_t operation) {
      heard.push_back((listener->Name().empty() ? "?" : listener->Name()) + ":" + std::to_string(operation));
    };
  }
  first->SetName("One");
  second->SetName("Two");
  // Setting the user name sends operation 3 to the listeners in the order they were added.
  source->SetUserName("Renamed");
  EXPECT_EQ(heard, (std::vector<std::string>{"One:3", "Two:3"}));

  heard.clear();
  delete second;  // a listener that goes first leaves the list
  EXPECT_EQ(source->NotifyCount(), 1);
  // Freeing the source sends operation 0 to the listener that is left; the one freed before it
  // must not be called.
  delete source;
  EXPECT_EQ(heard, (std::vector<std::string>{"One:0"}));
}

TEST(Communicator, EventsReachTheListenersOfTheirId) {
  TComponent owner(nullptr);
  auto* source = new TprShape(&owner);
  std::vector<std::string> heard;
  std::vector<TprShape*> listeners;
  for (const char* name : {"A", "B", "C"}) {
    auto* listener = new TprShape(&owner);
    listener->SetName(name);
    // A listener hears just the ids set in its event set. 255 is the highest id used, next to the
    // out-of-range 256 tried below.
    listener->EventSet().set(5);
    listener->EventSet().set(255);
    listener->OnEventNotify = [&heard, listener](TObject*, TprCommunicator*, int32_t id, const Variant&) {
      heard.push_back(listener->Name() + std::to_string(id));
    };
    source->AddEventNotify(listener);
    listeners.push_back(listener);
  }
  // B stays in the list but no longer wants event 5, so the walk has to pass over it and still
  // reach C.
  listeners[1]->EventSet().reset(5);
  source->SendEventNotify(source, 5, Variant(1));
  EXPECT_EQ(heard, (std::vector<std::string>{"A5", "C5"}));

  heard.clear();
  // Ids beyond either end of the event set reach nobody and raise nothing.
  source->SendEventNotify(source, 256, Variant());
  source->SendEventNotify(source, -1, Variant());
  EXPECT_TRUE(heard.empty());

  // A listener that leaves the list while it hears does not make the walk
  // skip the next one.
  heard.clear();
  listeners[0]->OnEventNotify = [&heard, source, first = listeners[0]](TObject*, TprCommunicator*, int32_t id,
                                                                       const Variant&) {
    heard.push_back("A" + std::to_string(id));
    // Changes the list in the middle of the walk. B and C must still hear this event, although A's
    // place is gone.
    source->RemoveEventNotify(first);
  };
  source->SendEventNotify(source, 255, Variant());
  EXPECT_EQ(heard, (std::vector<std::string>{"A255", "B255", "C255"}));

  // One that frees a later listener while it hears is told once, and the
  // freed one not at all.
  heard.clear();
  // A has left the list by now, so B is called first and frees C before its turn. The walk must
  // notice this, or it would call a freed object.
  listeners[1]->OnEventNotify = [&heard, doomed = listeners[2]](TObject*, TprCommunicator*, int32_t id,
                                                                const Variant&) {
    heard.push_back("B" + std::to_string(id));
    delete doomed;
  };
  source->SendEventNotify(source, 255, Variant());
  EXPECT_EQ(heard, (std::vector<std::string>{"B255"}));
  EXPECT_EQ(source->EventNotifyCount(), 1);
}

TEST(Communicator, RenameBroadcastsItsEvent) {
  TComponent owner(nullptr);
  auto* source = new TprShape(&owner);
  auto* listener = new TprShape(&owner);
  listener->EventSet().set(kprEventNameChanged);
  int heard = 0;
  listener->OnEventNotify = [&heard, source](TObject*, TprCommunicator* from, int32_t id, const Variant&) {
    // Counts a call only if both the sender and the id match, so other events cannot make the test
    // pass.
    heard += from == source && id == kprEventNameChanged;
  };
  source->AddEventNotify(listener);
  source->SetName("prShape1");
  EXPECT_EQ(heard, 1);
  // With this state set, a rename no longer sends the name event, and the count stays at 1.
  source->AddDesignState(kprDesignStateKeepUserName);
  source->SetName("prShape2");
  EXPECT_EQ(heard, 1);
}

TEST(Communicator, DesignStateChangesAreReportedOnce) {
  TprLabel label(nullptr);
  // The state runs 0x01, 0x01, 0x07, 0x07, 0x05. The second and fourth calls change no bit and are
  // not reported, which leaves three entries.
  label.AddDesignState(0x01);
  label.AddDesignState(0x01);
  label.AddDesignState(0x06);
  label.RemoveDesignState(0x08);
  label.RemoveDesignState(0x02);
  EXPECT_EQ(label.DesignState(), 0x05);
  EXPECT_EQ(label.changed_bits, (std::vector<uint16_t>{0x01, 0x06, 0x02}));
}

TEST(Communicator, ChangeOwnerKeepsUserNamesUnique) {
  TComponent first_owner(nullptr);
  TComponent second_owner(nullptr);
  auto* moving = new TprLabel(&first_owner);
  moving->SetUserName("Total");
  auto* resident = new TprLabel(&second_owner);
  resident->SetUserName("Total");
  // The user name is checked against the new owner's components. "Total" is taken there, so the
  // arriving component gets the number and the resident keeps its name.
  moving->ChangeOwner(&second_owner);
  EXPECT_EQ(moving->Owner(), &second_owner);
  EXPECT_EQ(first_owner.ComponentCount(), 0);
  EXPECT_EQ(moving->GetUserName(), "Total1");
}

// Records each designer call as a text, so their order can be compared too. For a property change
// only the first number is kept.
class TRecordingDesigner : public TObject, public IprComponentDesigner {
 public:
  void Refresh() override { calls.push_back("refresh"); }
  void Modified() override { calls.push_back("modified"); }
  void ComponentMessage(const std::string& text, TprCommunicator*) override { calls.push_back(text); }
  void PropertyChanged(int32_t what, int32_t, int32_t) override { calls.push_back(std::to_string(what)); }
  std::vector<std::string> calls;
};

TEST(Communicator, DesignerCallsGoThroughItsInterface) {
  TprLabel label(nullptr);
  label.DesignerRefresh();  // no designer: nothing happens
  TRecordingDesigner designer;
  label.SetComponentDesigner(&designer);
  EXPECT_EQ(label.GetDesignerInterface(), &designer);
  label.DesignerRefresh();
  label.DesignerModified();
  label.DesignerMessage("hello");
  label.DesignerPropertyChanged(4, 0, 1);
  EXPECT_EQ(designer.calls, (std::vector<std::string>{"refresh", "modified", "hello", "4"}));
  TObject plain;
  // An object without the designer interface can be set, but the interface then reads as null.
  label.SetComponentDesigner(&plain);
  EXPECT_EQ(label.GetDesignerInterface(), nullptr);
}

TEST(Communicator, TypeInformationOfTheUserName) {
  const TrtRTTI& rtti = StatelessInstance<TrtTprCommunicatorRTTI>();
  TStringList names;
  // The type information lists UserName even for TprShape, which publishes no such property
  // itself.
  rtti.GetPropList(&TprShape::kClass, names);
  EXPECT_GE(names.IndexOf("UserName"), 0);
  TrtPropRec rec;
  // Asserted rather than expected, because the checks below read the record it fills.
  ASSERT_TRUE(rtti.GetPropRec(&TprShape::kClass, "UserName", rec));
  EXPECT_EQ(rec.DataType, rtdtString);
  EXPECT_FALSE(rec.ReadOnly);

  TprShape shape(nullptr);
  TrtValue value;
  value.text = "Chart";
  ASSERT_TRUE(rtti.SetPropValue(&shape, "UserName", value));
  EXPECT_EQ(shape.GetUserName(), "Chart");
  EXPECT_EQ(rtti.GetPropText(&shape, "UserName"), "Chart");
}

}  // namespace
