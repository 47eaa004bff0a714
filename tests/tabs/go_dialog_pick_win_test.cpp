// The tab-list menu opened by a real click on its button and an entry
// picked by real keys, while the program adds or removes tabs behind the
// open menu (its loop runs the program's timers and messages): the pick
// chooses the tab whose entry the user picked, wherever it stands now, and
// nothing once that tab is gone.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/input.h"
#include "tests/support/modal_script.h"
#include "tests/tabs/tab_form_fixture.h"
#include "tests/tabs/tab_test_geometry.h"

namespace go_dialog_pick_win_test {

using application_loop::PumpUntilIdle;

struct TCase {
  const char* name;
  std::function<void(TlxTabs&)> program;
  // The entry picked, by its place in the menu (the tabs as the menu
  // opened: "Eins", "Zwei", "Drei", "Vier").
  int picked_entry;
  const char* chosen;
};

void PrintTo(const TCase& row, std::ostream* out) { *out << row.name; }

const TCase kCases[] = {
    {"NothingChanged", [](TlxTabs&) {}, 2, "Drei"},
    {"ATabBeforeThePickRemoved", [](TlxTabs& tabs) { tabs.Delete(0); }, 2, "Drei"},
    {"ATabInsertedBeforeThePick", [](TlxTabs& tabs) { tabs.Insert(0, "Null"); }, 1, "Zwei"},
    {"ThePickedTabRemoved", [](TlxTabs& tabs) { tabs.Delete(tabs.IndexOf("Zwei")); }, 1, "Eins"},
};

class GoDialogPickTest : public TTabFormTest<::testing::TestWithParam<TCase>> {
 protected:
  GoDialogPickTest() : TTabFormTest({"Eins", "Zwei", "Drei", "Vier"}) {}
  void SetUp() override {
    SetCursorPos(0, 0);
    TTabFormTest::SetUp();
    control_->SetOptions(control_->Options() | lxPCOptionBit(pcoGoDialog));
    SetForegroundWindow(form_->Handle());
    PumpUntilIdle();
  }
  void TearDown() override {
    // The real cursor stays where the test left it, over the next test's
    // window.
    SetCursorPos(0, 0);
    test_support::StopModalScript();
    TTabFormTest::TearDown();
  }
};

TEST_P(GoDialogPickTest, ThePickChoosesTheTabItsEntryShowed) {
  const TCase& row = GetParam();
  bool menu_seen = false;
  test_support::RunWhileModal([&] {
    if (test_support::FindThreadWindow(L"#32768") == nullptr)
      return false;
    menu_seen = true;
    row.program(control_->Tabs());
    for (int step = 0; step <= row.picked_entry; ++step)
      test_support::InputKey(VK_DOWN);
    test_support::InputKey(VK_RETURN);
    return true;
  });
  const TRect button = control_->PainterObject()->GetGoDialogButtonBounds();
  ASSERT_FALSE(button.IsEmpty());
  application_loop::Click(control_->Handle(), POINT{Centre(button).X, Centre(button).Y});
  PumpUntilIdle();
  ASSERT_TRUE(menu_seen);
  EXPECT_EQ(control_->Tabs().Get(control_->TabIndex()), row.chosen);
  EXPECT_FALSE(control_->GoDialogShowing());
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, GoDialogPickTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace go_dialog_pick_win_test
