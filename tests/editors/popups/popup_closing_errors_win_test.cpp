// A popup whose OnClosing raises: it has left the shown list by then, so
// it is hidden all the same, and the error reaches the one who closed it
// (the program's call, or the hooks' report to the application) once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editors/popups/open_popup_fixture_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace {

using popup_test::OpenPopupFixture;

void RaiseOnClosing(TForm&, TlxCustomPopupWindow& popup) {
  popup.OnClosing = [](TObject*, int32_t) { throw Exception("Schließen verweigert"); };
}

TEST(PopupClosingErrorsTest, AClosingHandlerThatRaisesLeavesThePopupHiddenAndItsErrorMetOnce) {
  struct Case {
    const char* what;
    // Closes the popup and returns the errors its caller met.
    std::function<std::vector<std::string>(OpenPopupFixture&)> close;
  };
  const Case cases[] = {
      {"closed by the program",
       [](OpenPopupFixture& f) {
         std::vector<std::string> raised;
         try {
           f.popup->ClosePopup();
         } catch (const Exception& error) {
           raised.push_back(error.what());
         }
         return raised;
       }},
      {"closed by a press outside",
       [](OpenPopupFixture& f) {
         test_support::InputClick(f.other->Handle(), POINT{20, 20});
         test_support::PumpUntil([&] { return f.Closed(); });
         return std::vector<std::string>{};
       }},
  };
  for (const Case& c : cases) {
    OpenPopupFixture fixture(RaiseOnClosing);
    ASSERT_TRUE(lxIsShownPopup(fixture.popup)) << c.what;
    ASSERT_TRUE(IsWindowVisible(fixture.popup->Handle())) << c.what;
    std::vector<std::string> met = c.close(fixture);
    test_support::PumpMessagesUntilIdle();
    EXPECT_TRUE(fixture.Closed()) << c.what;
    met.insert(met.end(), fixture.reported.begin(), fixture.reported.end());
    EXPECT_EQ(met, std::vector<std::string>{"Schließen verweigert"}) << c.what;
  }
}

}  // namespace
