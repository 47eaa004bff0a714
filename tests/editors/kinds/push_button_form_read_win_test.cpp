// The push button read from a form description keeps the members it
// republishes beside the toolkit button's: its action, its size limits,
// which hold every size it is given, and a ShowHint of its own against the
// form's.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/kinds/button/button_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "platform/toolkit/actions.h"
#include "platform/toolkit/form.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"

namespace push_button_form_read_win_test {

class PushButtonFormReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader finds classes by the names in the text, so they must be registered before a test
    // reads a form. This runs again for each test in the process.
    lxRegisterEditorControlClasses();
    RegisterStreamableClass(TAction::kClass);
  }
  // The form goes first and its pending messages are handled before TAction is unregistered, so no
  // action outlives its registration.
  void TearDown() override {
    form_.reset();
    test_support::PumpMessagesUntilIdle();
    UnRegisterStreamableClass(TAction::kClass);
  }

  // Builds a new form, and the assignment then frees the previous one with its components.
  // References and pointers taken from the old form are invalid afterwards.
  TForm& Read(const std::string& text) {
    form_ = std::make_unique<TForm>(nullptr);
    test_support::ReadFormTextInto(*form_, text);
    return *form_;
  }
  // Looks in the form read last, so a form must exist. The reference holds until the next Read.
  TlxButton& Button(const char* name) {
    auto* button = dynamic_cast<TlxButton*>(form_->FindComponent(name));
    EXPECT_NE(button, nullptr) << name;
    return *button;
  }

  std::unique_ptr<TForm> form_;
};

TEST_F(PushButtonFormReadTest, LimitsAndAnOwnShowHintReadBack) {
  // Button1's stored size breaks both limits: a width of 200 is cut to 50 and a height of 10 is
  // raised to 30.
  Read(
      "object Form1: TForm\n"
      "  ShowHint = True\n"
      "  object Button1: TlxButton\n"
      "    Constraints.MaxWidth = 50\n"
      "    Constraints.MinHeight = 30\n"
      "    Width = 200\n"
      "    Height = 10\n"
      "    ParentShowHint = False\n"
      "    ShowHint = False\n"
      "  end\n"
      "  object Button2: TlxButton\n"
      "  end\n"
      "end\n");
  // The first pass checks the form as read, writes it and reads it back; the second repeats the
  // checks on the result and stops.
  for (int32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as read" : "written and read again");
    TlxButton& limited = Button("Button1");
    EXPECT_EQ(limited.Constraints().MaxWidth, 50);
    EXPECT_EQ(limited.Width(), 50);
    EXPECT_EQ(limited.Height(), 30);
    EXPECT_FALSE(limited.ParentShowHintSetting().Value());
    EXPECT_FALSE(limited.ShowHint());
    TlxButton& plain = Button("Button2");
    EXPECT_TRUE(plain.ParentShowHintSetting().Value());
    EXPECT_TRUE(plain.ShowHint()) << "taken from the form";
    if (pass == 1)
      break;
    const std::string text = test_support::ComponentToFormText(*form_);
    // Button2 is the last object, so the text from its start to the end holds nothing of Button1,
    // whose settings are stored.
    const std::string defaults = text.substr(text.find("object Button2"));
    for (const char* name : {"Constraints", "ParentShowHint", "ShowHint", "Action"})
      EXPECT_EQ(defaults.find(name), std::string::npos) << name << "\n" << defaults;
    Read(text);
  }
  // Limits set later size the button again.
  TlxButton& limited = Button("Button1");
  // No minimum height is set here, yet the height stays 30: a new limit changes a size only where
  // the size breaks it.
  TSizeConstraints narrower;
  narrower.MaxWidth = 40;
  limited.SetConstraints(narrower);
  EXPECT_EQ(limited.Width(), 40);
  EXPECT_EQ(limited.Height(), 30);
}

// The action is named in the form and found again when it is read.
TEST_F(PushButtonFormReadTest, TheActionIsStoredByNameAndReadBack) {
  form_ = std::make_unique<TForm>(nullptr);
  // The reference is stored as a name, so the action needs one before the form is written.
  form_->SetName("Form1");
  auto* action = new TAction(form_.get());
  action->SetName("Drucken1");
  auto* button = new TlxButton(form_.get());
  button->SetName("Button1");
  button->SetParent(form_.get());
  button->SetAction(action);
  const std::string text = test_support::ComponentToFormText(*form_);
  EXPECT_NE(text.find("Action = Drucken1"), std::string::npos) << text;
  Read(text);
  TBasicAction* read = Button("Button1").Action();
  ASSERT_NE(read, nullptr);
  // Compares pointers: the button must refer to the very action in the new form.
  EXPECT_EQ(read, form_->FindComponent("Drucken1"));
}

}  // namespace push_button_form_read_win_test
