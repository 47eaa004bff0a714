// Events in stored components: a description names the handler by the
// root's published method, reading binds it, writing stores the name again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"
#include "tests/support/form_text.h"

namespace component_events_stream_test {

using TKeyEvent = std::function<void(TObject* sender, int32_t& key)>;

// A component with three events: OnClick and OnKey are plain members, OnSiteClick goes through
// accessors. OnKey takes an extra key argument, so a handler can fit one event and not another.
class TClicker : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TClicker>();
    p.Event("OnClick", &TClicker::OnClick);
    p.Event("OnKey", &TClicker::OnKey);
    // Given a getter and a setter in place of a member, so reading stores the handler by calling
    // SetOnSiteClick.
    p.Event("OnSiteClick", &TClicker::OnSiteClick, &TClicker::SetOnSiteClick);
  }
  static constexpr TClass kClass{"TClicker", &TComponent::kClass, &ConstructInstance<TClicker>, &TClicker::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TComponent::TComponent;

  void Click() {
    if (OnClick)
      OnClick(this);
  }

  // An event kept in a part, reached through accessors.
  TNotifyEvent OnSiteClick() const { return site.OnClick; }
  void SetOnSiteClick(TNotifyEvent handler) {
    site.OnClick = std::move(handler);
    // Counts every call, also one that clears the event, so a test can tell whether a read went
    // through the setter and how often.
    ++site_event_changes;
  }

  TNotifyEvent OnClick;
  TKeyEvent OnKey;
  // Open to the tests, so they can check what the setter stored without going through the getter.
  struct {
    TNotifyEvent OnClick;
  } site;
  int site_event_changes = 0;
};

// The root of the stored forms. Handler names in the description are looked up among the methods
// published here, also for events of the buttons inside it.
class TEventForm : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TEventForm>();
    p.Event("OnClick", &TEventForm::OnClick);
    // The string is the name used in form texts, and the method's signature decides which events
    // it fits.
    p.Method("ButtonClick", &TEventForm::ButtonClick);
    p.Method("OtherClick", &TEventForm::OtherClick);
    p.Method("KeyHandler", &TEventForm::KeyHandler);
  }
  static constexpr TClass kClass{"TEventForm", &TComponent::kClass, &ConstructInstance<TEventForm>,
                                 &TEventForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TComponent::TComponent;

  void ButtonClick(TObject* sender) {
    ++button_clicks;
    last_sender = sender;
  }
  void OtherClick(TObject*) { ++other_clicks; }
  // Changes the key so that a test can see the reference reach the caller; with its second
  // parameter it fits OnKey but not OnClick.
  void KeyHandler(TObject*, int32_t& key) { key = 0; }

  TNotifyEvent OnClick;
  int button_clicks = 0;
  int other_clicks = 0;
  TObject* last_sender = nullptr;
};

class ComponentEventsStreamTest : public ::testing::Test {
 protected:
  // Form texts give classes by name, so both must be registered before a load can create them;
  // TearDown takes them out again for the tests that follow.
  void SetUp() override { RegisterStreamableClasses({&TEventForm::kClass, &TClicker::kClass}); }
  void TearDown() override {
    UnRegisterStreamableClass(TEventForm::kClass);
    UnRegisterStreamableClass(TClicker::kClass);
  }

  static std::string Binary(const std::string& text) { return test_support::FormTextToBinary(text); }
  static std::string Text(TComponent& component) { return test_support::ComponentToFormText(component); }
  static std::unique_ptr<TEventForm> Load(const std::string& text) {
    return test_support::ReadComponentFromFormText<TEventForm>(text);
  }
};

// Serves as input and as the expected output of the writing test, so its indentation and property
// order must be exactly what the writer produces. Both buttons share one handler, which shows that
// a method can be bound more than once.
constexpr const char* kForm =
    "object Form1: TEventForm\n"
    "  OnClick = OtherClick\n"
    "  object Button1: TClicker\n"
    "    OnClick = ButtonClick\n"
    "    OnKey = KeyHandler\n"
    "  end\n"
    "  object Button2: TClicker\n"
    "    OnClick = ButtonClick\n"
    "  end\n"
    "end\n";

TEST_F(ComponentEventsStreamTest, ReadingBindsTheRootsMethodsByName) {
  std::unique_ptr<TEventForm> form = Load(kForm);
  auto* button = static_cast<TClicker*>(form->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);

  button->Click();
  EXPECT_EQ(form->button_clicks, 1);
  // The method runs on the form, but the sender is the button that was clicked.
  EXPECT_EQ(form->last_sender, button);
  static_cast<TClicker*>(form->FindComponent("Button2"))->Click();
  // The second button's click is counted on the same form, taking the count from 1 to 2.
  EXPECT_EQ(form->button_clicks, 2);
  form->OnClick(form.get());
  EXPECT_EQ(form->other_clicks, 1);
  // 13 goes in by reference and comes back as 0, so the bound handler works on the caller's own
  // variable.
  int32_t key = 13;
  button->OnKey(button, key);
  EXPECT_EQ(key, 0);
}

TEST_F(ComponentEventsStreamTest, WritingStoresTheNamesOfBoundMethods) {
  std::unique_ptr<TEventForm> form = Load(kForm);
  EXPECT_EQ(Text(*form), kForm);
}

// An event behind a getter and a setter reads, fires and writes as a
// member does; the setter sees each change.
TEST_F(ComponentEventsStreamTest, AnEventBehindAccessorsRoundTrips) {
  const std::string text =
      "object Form1: TEventForm\n"
      "  object Button1: TClicker\n"
      "    OnSiteClick = OtherClick\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TEventForm> form = Load(text);
  auto* button = static_cast<TClicker*>(form->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  // Exactly one change: the load binds the event through the setter once.
  EXPECT_EQ(button->site_event_changes, 1);
  ASSERT_TRUE(button->site.OnClick);
  button->site.OnClick(button);
  EXPECT_EQ(form->other_clicks, 1);
  EXPECT_EQ(Text(*form), text);

  TStringStream stream(
      Binary("object Form1: TEventForm\n  object Button1: TClicker\n    OnSiteClick = nil\n  end\nend\n"));
  // Reads into the form that already exists: Button1 is matched by name and kept, so the pointer
  // taken earlier stays valid, and nil empties its event.
  stream.ReadComponent(form.get());
  EXPECT_FALSE(button->site.OnClick);
}

TEST_F(ComponentEventsStreamTest, AnEventSetInCodeIsNotStored) {
  std::unique_ptr<TEventForm> form = Load(kForm);
  auto* button = static_cast<TClicker*>(form->FindComponent("Button1"));
  // A lambda matches no published method, so there is no name to store and the line is left out.
  // The cleared OnKey is left out too, which leaves Button1 in the text with no properties at all.
  button->OnClick = [](TObject*) {};
  button->OnKey = nullptr;

  EXPECT_EQ(Text(*form),
            "object Form1: TEventForm\n"
            "  OnClick = OtherClick\n"
            "  object Button1: TClicker\n"
            "  end\n"
            "  object Button2: TClicker\n"
            "    OnClick = ButtonClick\n"
            "  end\n"
            "end\n");
}

TEST_F(ComponentEventsStreamTest, NilClearsAnEvent) {
  TEventForm form(nullptr);
  // Owned by the form, which frees it, so the test does not delete it.
  auto* button = new TClicker(&form);
  // The name ties this button to "object Button1" in the description; the nil then reaches the
  // lambda set here.
  button->SetName("Button1");
  button->OnClick = [](TObject*) {};
  TStringStream stream(
      Binary("object Form1: TEventForm\n"
             "  object Button1: TClicker\n"
             "    OnClick = nil\n"
             "  end\n"
             "end\n"));
  stream.ReadComponent(&form);
  EXPECT_FALSE(button->OnClick);
}

// A name the root does not publish, or a method that does not fit the
// event, fails the read with a clear error and leaves nothing behind.
TEST_F(ComponentEventsStreamTest, AMethodThatDoesNotFitFailsTheRead) {
  // One line to put into Button1's block and the full error it must give. The first names a method
  // the form lacks; the others exist but take the wrong parameters, such as ButtonClick, which has
  // no key for OnKey. The last takes the route through the accessors.
  struct Case {
    const char* assignment;
    const char* message;
  };
  const Case cases[] = {
      {"OnClick = Missing",
       "Invalid property value for Button1.OnClick: 'Missing' (Method Missing of TEventForm does not exist)"},
      {"OnKey = ButtonClick",
       "Invalid property value for Button1.OnKey: 'ButtonClick' (Method ButtonClick does not fit the event OnKey)"},
      {"OnClick = KeyHandler",
       "Invalid property value for Button1.OnClick: 'KeyHandler' (Method KeyHandler does not fit the event "
       "OnClick)"},
      {"OnSiteClick = KeyHandler",
       "Invalid property value for Button1.OnSiteClick: 'KeyHandler' (Method KeyHandler does not fit the event "
       "OnSiteClick)"},
  };
  for (const Case& c : cases) {
    // A fresh form for each case, so the component count at the end speaks for this read alone.
    TEventForm form(nullptr);
    TStringStream stream(Binary(std::string("object Form1: TEventForm\n"
                                            "  object Button1: TClicker\n    ") +
                                c.assignment + "\n  end\nend\n"));
    try {
      stream.ReadComponent(&form);
      // Reached only when the read did not raise; the text tells which case it was.
      ADD_FAILURE() << c.assignment;
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    // Button1 was described before the failing line, so a count of 0 shows that the failed read
    // leaves no half-read button with the form.
    EXPECT_EQ(form.ComponentCount(), 0) << c.assignment;
  }
}

}  // namespace component_events_stream_test
