// An error of a popup's close handler, run by the popup module's hooks inside
// the system's code: it is reported once to the application and the popup
// is closed all the same.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "editors/popups/popup_window_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace {

using test_support::PumpMessagesUntilIdle;
using test_support::PumpUntil;

// A form that refuses to close, with an owner container and another
// control; the owner's popup is open and its OnClosed raises.
class FailingPopupFixture {
 public:
  FailingPopupFixture() {
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(100, 100, 320, 240);
    form->OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
    owner = new TlxContainer(form);
    owner->SetParent(form);
    owner->SetBounds(10, 10, 120, 24);
    other = new TlxControl(form);
    other->SetParent(form);
    other->SetBounds(10, 150, 100, 40);
    form->Show();
    popup = new TlxCustomPopupWindow(owner);
    popup->OnClosed = [](TObject*, int32_t) { throw Exception("Schließen fehlgeschlagen"); };
    popup->AutoSizeToChildren = false;
    popup->SetBounds(0, 0, 80, 60);
    popup->OwnerRect = TRect(0, 0, owner->Width(), owner->Height());
    popup->ChangeFocusCapture(false);
    popup->SetModalLoop(false);
    popup->ShowPopupFocused(nullptr);
    PumpMessagesUntilIdle();
    Application->OnException = [this](TObject*, const Exception& error) { reported.push_back(error.what()); };
  }
  ~FailingPopupFixture() {
    Application->OnException = nullptr;
    delete popup;
    form->Free();
    PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  FailingPopupFixture(const FailingPopupFixture&) = delete;
  FailingPopupFixture& operator=(const FailingPopupFixture&) = delete;

  bool Closed() const { return !lxIsShownPopup(popup) && !IsWindowVisible(popup->Handle()); }

  TForm* form;
  TlxContainer* owner;
  TlxControl* other;
  TlxCustomPopupWindow* popup;
  std::vector<std::string> reported;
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
