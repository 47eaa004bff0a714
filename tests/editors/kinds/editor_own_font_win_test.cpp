// A font set on an editor control (not taken from its parent) stays the
// control's through every later change around it: getting its first parent,
// its parent's font changing, moving to another parent, and the form being
// scaled to a new font. The control, its normal style and its inner control
// all keep showing it.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editors/container/container_win.h"
#include "editors/editors_module_win.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/control_unit_win.h"

namespace editor_own_font_win_test {

using editor_kinds_table::ContainerKinds;
using editor_kinds_table::Kind;
using test_support::PumpMessagesUntilIdle;

constexpr int32_t kOwnSize = 14;

void SetOwnFont(TlxContainer& control) {
  control.Font().SetName("Courier New");
  control.Font().SetSize(kOwnSize);
}

// What happens around the control after it got its own font; the control
// is made without parent and given its font first.
struct Change {
  const char* name;
  std::function<void(TForm& form, TlxContainer& control)> run;
  // The size the own font has after the change (scaling changes it).
  std::function<bool(int32_t size)> size_ok;
};

bool KeepsOwnSize(int32_t size) { return size == kOwnSize; }

std::vector<Change> Changes() {
  return {
      {"the first parent", [](TForm& form, TlxContainer& control) { control.SetParent(&form); }, KeepsOwnSize},
      {"the parent's font changes",
       [](TForm& form, TlxContainer& control) {
         control.SetParent(&form);
         PumpMessagesUntilIdle();
         form.Font().SetName("Arial");
         form.Font().SetSize(20);
       },
       KeepsOwnSize},
      {"a new parent",
       [](TForm& form, TlxContainer& control) {
         control.SetParent(&form);
         PumpMessagesUntilIdle();
         auto* panel = new TPanel(&form);
         panel->SetParent(&form);
         panel->SetBounds(0, 60, 280, 80);
         control.SetParent(panel);
       },
       KeepsOwnSize},
      {"the form scaled to a larger font",
       [](TForm& form, TlxContainer& control) {
         control.SetParent(&form);
         PumpMessagesUntilIdle();
         TFont larger;
         larger.SetName("Tahoma");
         larger.SetSize(16);
         lxScaleFormToFont(&form, larger);
       },
       [](int32_t size) { return size > kOwnSize; }},
  };
}

class EditorOwnFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    SetCursorPos(0, 0);
  }
  void TearDown() override { lxEditorsFinalize(); }
};

TEST_F(EditorOwnFontTest, AnOwnFontSurvivesEveryChangeAroundTheControl) {
  for (const Change& change : Changes()) {
    for (const Kind& kind : ContainerKinds()) {
      SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
      TForm* form = new TForm(nullptr);
      form->SetBounds(40, 40, 300, 180);
      form->Font().SetName("Tahoma");
      form->Font().SetSize(8);
      auto* control = dynamic_cast<TlxContainer*>(kind.create(form));
      ASSERT_NE(control, nullptr);
      SetOwnFont(*control);
      change.run(*form, *control);
      control->SetBounds(10, 10, 160, kind.height);
      form->Show();
      PumpMessagesUntilIdle();
      control->RefreshViewNow();
      PumpMessagesUntilIdle();

      EXPECT_FALSE(control->ParentFont());
      EXPECT_EQ(control->Font().Name(), "Courier New");
      EXPECT_TRUE(change.size_ok(control->Font().Size())) << control->Font().Size();
      ASSERT_NE(control->GetStyle()->Font(), nullptr);
      EXPECT_EQ(control->GetStyle()->Font()->Name(), "Courier New");
      EXPECT_EQ(control->GetStyle()->Font()->Size(), control->Font().Size());
      if (TWinControl* inner = control->InnerControl()) {
        EXPECT_EQ(inner->Font().Name(), "Courier New");
        EXPECT_EQ(inner->Font().Size(), control->Font().Size());
      }
      form->Free();
      PumpMessagesUntilIdle();
    }
  }
}

TEST_F(EditorOwnFontTest, ParentFontSwitchedOnAfterAnOwnFontTakesTheParentsAgain) {
  for (const Kind& kind : ContainerKinds()) {
    SCOPED_TRACE(kind.name);
    TForm* form = new TForm(nullptr);
    form->Font().SetName("Tahoma");
    form->Font().SetSize(9);
    auto* control = dynamic_cast<TlxContainer*>(kind.create(form));
    ASSERT_NE(control, nullptr);
    control->SetParent(form);
    SetOwnFont(*control);
    PumpMessagesUntilIdle();
    control->SetParentFont(true);
    PumpMessagesUntilIdle();
    EXPECT_EQ(control->Font().Name(), "Tahoma");
    EXPECT_EQ(control->Font().Size(), 9);
    EXPECT_EQ(control->GetStyle()->Font()->Name(), "Tahoma");
    form->Font().SetSize(11);
    PumpMessagesUntilIdle();
    EXPECT_EQ(control->Font().Size(), 11);
    EXPECT_EQ(control->GetStyle()->Font()->Size(), 11);
    form->Free();
    PumpMessagesUntilIdle();
  }
}

}  // namespace editor_own_font_win_test
