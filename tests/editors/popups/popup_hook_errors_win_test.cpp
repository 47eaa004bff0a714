// An error of a popup's close handler, run by the popup module's hooks inside
// the system's code: it is reported once to the application and the popup
// is closed all the same.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editors/popups/open_popup_fixture_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace {

using test_support::PumpMessagesUntilIdle;
using test_support::PumpUntil;

// A form that refuses to close; the owner's popup is open and its
// OnClosed raises.
class FailingPopupFixture : public popup_test::OpenPopupFixture {
 public:
  FailingPopupFixture()
      : OpenPopupFixture([](TForm& refusing_form, TlxCustomPopupWindow& failing_popup) {
          refusing_form.OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
          failing_popup.OnClosed = [](TObject*, int32_t) { throw Exception("Schließen fehlgeschlagen"); };
        }) {}
};

TEST(PopupHookErrorsTest, AClosingHandlerThatRaisesInsideAHookIsReportedOnceAndThePopupIsClosed) {
  struct Case {
    const char* what;
    std::function<void(FailingPopupFixture&)> close;
  };
  const Case cases[] = {
      {"the owner form is asked to close",
       [](FailingPopupFixture& f) { SendMessageW(f.form->Handle(), WM_CLOSE, 0, 0); }},
      {"the application is deactivated",
       [](FailingPopupFixture& f) { SendMessageW(f.form->Handle(), WM_ACTIVATEAPP, FALSE, 0); }},
      {"the owner is hidden", [](FailingPopupFixture& f) { ShowWindow(f.owner->Handle(), SW_HIDE); }},
      {"a press outside the popup",
       [](FailingPopupFixture& f) {
         test_support::InputClick(f.other->Handle(), POINT{20, 20});
       }},
  };
  for (const Case& c : cases) {
    FailingPopupFixture fixture;
    ASSERT_TRUE(lxIsShownPopup(fixture.popup)) << c.what;
    c.close(fixture);
    PumpUntil([&] { return fixture.Closed(); });
    PumpMessagesUntilIdle();
    EXPECT_TRUE(fixture.Closed()) << c.what;
    EXPECT_EQ(fixture.reported, std::vector<std::string>{"Schließen fehlgeschlagen"}) << c.what;
  }
}

}  // namespace
