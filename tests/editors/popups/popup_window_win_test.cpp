/*
 * Drives real popup windows on a live form and checks when they open, where they appear, what
 * closes them and what they leave behind. Most tests build a PopupFixture, configure its popup
 * with MakePopup and show it with Open; the messages or input they then send take effect while the
 * message queue is pumped, so checks follow a pump. ClaimingPopup and RecordingControl log what
 * reaches them, and the tests compare those logs. The list of shown popups, the hooks and the
 * activation lock are shared by the whole process, so each test has to leave them as it found
 * them.
 */
#include "editors/popups/popup_window_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/toolkit/form.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace {

using test_support::PumpMessagesUntilIdle;
using test_support::PumpUntil;

// A windowed control that remembers its presses and the system keys it got.
class RecordingControl : public TlxControl {
 public:
  using TlxControl::TlxControl;
  std::vector<UINT> messages;

 protected:
  // Records the message first and then passes it on, so the control still reacts as it normally
  // would. Just these three kinds are kept: a non-empty list therefore means a press or a system
  // key arrived, not some paint or timer message.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_SYSKEYDOWN || message.Msg == WM_RBUTTONDOWN)
      messages.push_back(message.Msg);
    TlxControl::WndProc(message);
  }
};

// A popup that claims presses on its owner when told to.
class ClaimingPopup : public TlxCustomPopupWindow {
 public:
  using TlxCustomPopupWindow::TlxCustomPopupWindow;
  bool claim = false;
  int32_t owner_presses = 0;
  std::vector<std::string> events;

  // Counts the question before answering it, so a test can tell "asked and declined" from "never
  // asked". The answer is whatever the test put into claim.
  bool HandleOwnerMouseDown(HWND, UINT, const TPoint&, TShiftState) override {
    ++owner_presses;
    return claim;
  }
  // The four notifications append to one list, so their relative order can be compared as well as
  // their number.
  void FireShowing() override { events.push_back("showing"); }
  void FireShowed() override { events.push_back("shown"); }
  void FireClosing(int32_t) override { events.push_back("closing"); }
  void FireClosed(int32_t) override { events.push_back("closed"); }
};

// A form at (100, 100) with an owner container and another control; a
// popup of 80 x 60 opens below the owner.
class PopupFixture {
 public:
  // The library and the default style controller are set up before the first control exists, and
  // the destructor takes them down in the opposite order. The popup is left to MakePopup, because
  // some tests need the state before there is one.
  PopupFixture() {
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(100, 100, 320, 240);
    owner = new TlxContainer(form);
    owner->SetParent(form);
    owner->SetBounds(10, 10, 120, 24);
    other = new RecordingControl(form);
    other->SetParent(form);
    other->SetBounds(10, 150, 100, 40);
    form->Show();
    PumpMessagesUntilIdle();
  }
  // The popup goes before the form that holds its owner. A test that frees the popup itself must
  // set the pointer to nullptr first, or it would be deleted twice here. The pump handles what the
  // freed windows left in the queue before the style controller goes.
  ~PopupFixture() {
    delete popup;
    if (form != nullptr)
      form->Free();
    PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  PopupFixture(const PopupFixture&) = delete;
  PopupFixture& operator=(const PopupFixture&) = delete;

  // Prepares a popup without showing it. Automatic sizing is off so that the 80 x 60 bounds hold,
  // and the modal loop is off so that ShowPopupFocused returns to the test; a test of the loop
  // switches it on again afterwards.
  ClaimingPopup* MakePopup(bool captures_focus) {
    popup = new ClaimingPopup(owner);
    popup->AutoSizeToChildren = false;
    popup->SetBounds(0, 0, 80, 60);
    // The rectangle is in the owner's own coordinates, here (0, 0, 120, 24), and the popup is
    // expected directly under its lower edge.
    popup->OwnerRect = TRect(0, 0, owner->Width(), owner->Height());
    popup->ChangeFocusCapture(captures_focus);
    popup->SetModalLoop(false);
    return popup;
  }

  // Opens the popup and lets the system settle.
  void Open() {
    popup->ShowPopupFocused(nullptr);
    PumpMessagesUntilIdle();
  }

  bool Shown() const { return lxIsShownPopup(popup); }

  TForm* form;
  TlxContainer* owner;
  RecordingControl* other;
  ClaimingPopup* popup = nullptr;
};

TEST(PopupWindowTest, HooksAreInstalledOnlyWhileAPopupIsShownOrTheLockHeld) {
  PopupFixture fixture;
  EXPECT_FALSE(lxPopupHooksInstalled());
  fixture.MakePopup(false);
  EXPECT_FALSE(lxPopupHooksInstalled()) << "creating the window";
  // Forces the window handle into existence without showing it, which separates "has a window"
  // from "is shown": the hooks depend on the second.
  fixture.popup->HandleNeeded();
  EXPECT_FALSE(lxPopupHooksInstalled()) << "after creating the window";
  fixture.Open();
  ASSERT_TRUE(fixture.Shown());
  EXPECT_TRUE(lxPopupHooksInstalled());
  fixture.popup->ClosePopup();
  EXPECT_FALSE(fixture.Shown());
  EXPECT_FALSE(lxPopupHooksInstalled());

  lxChangePopupActivationLock(true);
  EXPECT_TRUE(lxPopupHooksInstalled());
  lxChangePopupActivationLock(false);
  EXPECT_FALSE(lxPopupHooksInstalled());
  // One release too many. If the count went to -1 here, the next lock would bring it to 0 and the
  // hooks would be missing in the check that follows.
  lxChangePopupActivationLock(false);  // never below zero
  lxChangePopupActivationLock(true);
  EXPECT_TRUE(lxPopupHooksInstalled());
  lxChangePopupActivationLock(false);
  EXPECT_FALSE(lxPopupHooksInstalled());
}

TEST(PopupWindowTest, ShowAndCloseRunTheNotificationsInOrderAndPlaceThePopupBelowTheOwner) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.Open();
  ASSERT_TRUE(fixture.Shown());
  EXPECT_TRUE(IsWindowVisible(fixture.popup->Handle()));
  RECT window{};
  GetWindowRect(fixture.popup->Handle(), &window);
  // The owner's top left corner on the screen. Its height is 24, so the popup's top must be 24
  // below this point and its left edge level with it.
  const TPoint owner_origin = fixture.owner->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(window.left, owner_origin.X);
  EXPECT_EQ(window.top, owner_origin.Y + 24);
  // A non-activating popup leaves the activation where it was.
  EXPECT_EQ(GetActiveWindow(), fixture.form->Handle());

  // The repeated show and the repeated close must add no events; the comparison with exactly four
  // entries below would catch either.
  fixture.popup->ShowPopupFocused(nullptr);  // already shown: nothing
  fixture.popup->ClosePopup();
  fixture.popup->ClosePopup();  // not shown: nothing
  EXPECT_EQ(fixture.popup->events, (std::vector<std::string>{"showing", "shown", "closing", "closed"}));
  EXPECT_FALSE(IsWindowVisible(fixture.popup->Handle()));
}

TEST(PopupWindowTest, AnOwnerThatIsNotShownOpensNoPopup) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.owner->SetVisible(false);
  fixture.Open();
  EXPECT_FALSE(fixture.Shown());
  EXPECT_TRUE(fixture.popup->events.empty());
}

TEST(PopupWindowTest, AClickOutsideClosesThePopupAndStillReachesItsTarget) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.Open();
  ASSERT_TRUE(fixture.Shown());
  test_support::InputClick(fixture.other->Handle(), POINT{20, 20});
  EXPECT_TRUE(PumpUntil([&] { return !fixture.Shown(); }));
  // The popup may be gone before the press has been delivered to the control behind it, so the
  // press gets a wait of its own. The assertion after it guards front(), which must not be called
  // on an empty vector.
  PumpUntil([&] { return !fixture.other->messages.empty(); }, 2000);
  ASSERT_FALSE(fixture.other->messages.empty());
  EXPECT_EQ(fixture.other->messages.front(), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_FALSE(lxPopupHooksInstalled());
}

TEST(PopupWindowTest, AClickInsideThePopupKeepsItOpen) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.Open();
  test_support::InputClick(fixture.popup->Handle(), POINT{30, 30});
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.Shown());
}

TEST(PopupWindowTest, AClaimedClickOnTheOwnerClosesWithoutReopeningAndAnUnclaimedOneJustCloses) {
  struct Case {
    bool claim;
    bool closed_by_owner_click;
  };
  // In both cases the popup closes and is asked exactly once. The difference is
  // ClosedByOwnerClick: it is true when the popup claimed the press and false when the press was
  // left to the owner.
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    PopupFixture fixture;
    fixture.MakePopup(false);
    fixture.popup->claim = c.claim;
    fixture.Open();
    test_support::InputClick(fixture.owner->Handle(), POINT{30, 10});
    EXPECT_TRUE(PumpUntil([&] { return !fixture.Shown(); })) << c.claim;
    EXPECT_EQ(fixture.popup->owner_presses, 1) << c.claim;
    EXPECT_EQ(fixture.popup->ClosedByOwnerClick(), c.closed_by_owner_click) << c.claim;
  }
}

TEST(PopupWindowTest, HidingTheOwnerClosesItsPopupAndEveryNewerOne) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  // The second popup is opened from a control inside the first, so the two form a chain.
  auto* first_content = new TlxContainer(fixture.popup);
  first_content->SetParent(fixture.popup);
  first_content->SetBounds(5, 5, 60, 20);
  fixture.Open();
  // Lives on the stack and is declared after the fixture, so it is destroyed before the first
  // popup and the content control that owns it.
  ClaimingPopup second(first_content);
  second.AutoSizeToChildren = false;
  second.SetBounds(0, 0, 50, 50);
  second.OwnerRect = TRect(0, 0, 60, 20);
  second.ChangeFocusCapture(false);
  second.SetModalLoop(false);
  second.ShowPopupFocused(nullptr);
  PumpMessagesUntilIdle();
  ASSERT_EQ(lxShownPopups().size(), 2u);

  // A click into the second popup keeps the first one open.
  test_support::InputClick(second.Handle(), POINT{10, 10});
  PumpMessagesUntilIdle();
  EXPECT_EQ(lxShownPopups().size(), 2u);

  // Only the first popup's owner is hidden. The second popup has a different owner and must close
  // because it is newer than the first.
  ShowWindow(fixture.owner->Handle(), SW_HIDE);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.Shown());
  EXPECT_FALSE(lxIsShownPopup(&second));
  EXPECT_EQ(second.events.back(), "closed");
}

TEST(PopupWindowTest, ClosingOrDeactivatingTheOwnerFormClosesANonActivatingPopup) {
  for (UINT message : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_ACTIVATEAPP)}) {
    PopupFixture fixture;
    fixture.MakePopup(false);
    // The form refuses to close, so it survives WM_CLOSE and the popup's closing is the effect of
    // the request alone. For WM_ACTIVATEAPP the zero wParam sent below means that the application
    // is being deactivated.
    fixture.form->OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
    fixture.Open();
    ASSERT_TRUE(fixture.Shown());
    SendMessageW(fixture.form->Handle(), message, 0, 0);
    PumpMessagesUntilIdle();
    EXPECT_FALSE(fixture.Shown()) << message;
  }
}

TEST(PopupWindowTest, ANonActivatingPopupLetsOnlyPagingArrowsAndF4ThroughAsSystemKeys) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.other->SetFocus();
  fixture.Open();
  // Alt+F4 last: it closes the form, and the popup with it.
  for (UINT key :
       {static_cast<UINT>('A'), static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_F5), static_cast<UINT>(VK_F4)}) {
    // Cleared for each key, so that a key let through earlier can't pass for the current one. Down
    // and F4 must arrive; A and F5 must be dropped.
    fixture.other->messages.clear();
    PostMessageW(fixture.other->Handle(), WM_SYSKEYDOWN, key, 0x20000001);
    PumpMessagesUntilIdle();
    const bool reached = !fixture.other->messages.empty();
    EXPECT_EQ(reached, key == VK_DOWN || key == VK_F4) << key;
  }
  fixture.popup->ClosePopup();
  // Alt+F4 has closed the form, so it is shown again. The letter A, dropped while the popup was
  // open, must now get through.
  fixture.form->Show();
  PumpMessagesUntilIdle();
  fixture.other->messages.clear();
  PostMessageW(fixture.other->Handle(), WM_SYSKEYDOWN, 'A', 0x20000001);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.other->messages.empty()) << "no popup: nothing is dropped";
}

TEST(PopupWindowTest, AnActivatingPopupTakesTheFocusAndItsLoopEndsOnAModalResult) {
  PopupFixture fixture;
  fixture.MakePopup(true);
  fixture.popup->SetModalLoop(true);
  auto* inner = new TlxContainer(fixture.popup);
  inner->SetParent(fixture.popup);
  inner->SetBounds(5, 5, 60, 20);
  bool had_focus = false;
  // Registered before the popup is shown, because the show call below doesn't return until the
  // loop ends. The script answers false until the popup is listed, then notes the focus and sets
  // the modal result that ends the loop.
  test_support::RunWhileModal([&] {
    if (!fixture.Shown())
      return false;
    had_focus = inner->HandleAllocated() && (GetFocus() == inner->Handle());
    fixture.popup->SetModalResult(mrOk);
    return true;
  });
  fixture.popup->ShowPopupFocused(nullptr);  // returns once the loop ends
  EXPECT_TRUE(had_focus);
  EXPECT_FALSE(fixture.Shown());
  EXPECT_FALSE(lxPopupHooksInstalled());
}

TEST(PopupWindowTest, AFocusChangeInsideThePopupRunsUnderTheActivationLock) {
  PopupFixture fixture;
  fixture.MakePopup(true);
  auto* first = new TlxContainer(fixture.popup);
  first->SetParent(fixture.popup);
  first->SetBounds(5, 5, 60, 20);
  auto* second = new TlxContainer(fixture.popup);
  second->SetParent(fixture.popup);
  second->SetBounds(5, 30, 60, 20);
  std::vector<bool> locked_on_enter;
  // Samples the lock at the moment the focus enters the second control. The expected single true
  // means one entry, made under the lock; the check after it shows the lock was released again.
  second->OnEnter = [&](TObject*) { locked_on_enter.push_back(lxPopupActivationLocked()); };
  fixture.Open();
  ASSERT_TRUE(fixture.Shown());
  second->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(locked_on_enter, std::vector<bool>{true});
  EXPECT_FALSE(lxPopupActivationLocked());
  EXPECT_TRUE(fixture.Shown());
}

TEST(PopupWindowTest, APopupFreedInItsOwnLoopEndsTheLoopAndLeavesNoHandles) {
  PopupFixture fixture;
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  for (int round = 0; round < 3; ++round) {
    fixture.MakePopup(true)->SetModalLoop(true);
    ClaimingPopup* shown = fixture.popup;
    // The fixture gives up the popup because the script deletes it. From then on only the local
    // pointer names it, and after ShowPopupFocused returns it must not be followed.
    fixture.popup = nullptr;
    // The script frees the popup it sees listed.
    test_support::RunWhileModal([&] {
      if (!lxIsShownPopup(shown))
        return false;
      delete shown;
      return true;
    });
    shown->ShowPopupFocused(nullptr);
    EXPECT_TRUE(lxShownPopups().empty());
    EXPECT_FALSE(lxPopupHooksInstalled());
  }
  PumpMessagesUntilIdle();
  // Fewer objects than before are acceptable, more are not. With three rounds, a handle lost in
  // each one would show as growth.
  EXPECT_LE(test_support::CountGdiObjects(), gdi_before);
  EXPECT_LE(test_support::CountUserObjects(), user_before);
}

TEST(PopupWindowTest, AnOwnerFreedWhileThePopupIsOpenCausesNoFault) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.Open();
  // Frees the owner but not the popup, which must drop its reference: OwnerControl is null
  // afterwards. The click then runs the hooks for a popup without an owner, and the final
  // ClosePopup does nothing if that click has already closed it.
  delete fixture.owner;
  fixture.owner = nullptr;
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.popup->OwnerControl(), nullptr);
  test_support::InputClick(fixture.other->Handle(), POINT{20, 20});
  PumpMessagesUntilIdle();
  fixture.popup->ClosePopup();
  EXPECT_FALSE(fixture.Shown());
  EXPECT_FALSE(lxPopupHooksInstalled());
}

// A form that remembers the caption activations it was sent.
class CaptionRecordingForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<WPARAM> nc_activations;

  // Notes wParam before the form handles the message: FALSE asks for an inactive caption, TRUE for
  // an active one.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_NCACTIVATE)
      nc_activations.push_back(message.WParam);
    TForm::WndProc(message);
  }
};

// Builds its form by hand because PopupFixture makes a plain TForm that records nothing. Setup and
// teardown keep the fixture's order.
TEST(PopupWindowTest, TheOwnerFormKeepsAnActiveCaptionWhileThePopupIsOpenAndLosesItWithTheLastPopup) {
  lxContainerInitialize();
  lxGetDefaultEditStyleController();
  auto* form = new CaptionRecordingForm(nullptr);
  form->SetBounds(100, 100, 300, 200);
  auto* owner = new TlxContainer(form);
  owner->SetParent(form);
  owner->SetBounds(10, 10, 100, 24);
  auto* other_form = new TForm(nullptr);
  other_form->SetBounds(500, 100, 200, 150);
  form->Show();
  PumpMessagesUntilIdle();
  auto* popup = new ClaimingPopup(owner);
  popup->AutoSizeToChildren = false;
  popup->SetBounds(0, 0, 60, 40);
  popup->ChangeFocusCapture(false);
  popup->SetModalLoop(false);
  popup->ShowPopupFocused(nullptr);
  PumpMessagesUntilIdle();

  // Another form takes the activation: the owner form's caption stays.
  form->nc_activations.clear();
  other_form->Show();
  SetActiveWindow(other_form->Handle());
  PumpMessagesUntilIdle();
  for (WPARAM active : form->nc_activations)
    EXPECT_NE(active, static_cast<WPARAM>(FALSE)) << "swallowed while the popup is open";

  form->nc_activations.clear();
  popup->ClosePopup();
  PumpMessagesUntilIdle();
  // The deactivation held back while the popup was open is made up for on closing, so the first
  // message recorded now must be FALSE.
  ASSERT_FALSE(form->nc_activations.empty());
  EXPECT_EQ(form->nc_activations.front(), static_cast<WPARAM>(FALSE));

  delete popup;
  other_form->Free();
  form->Free();
  PumpMessagesUntilIdle();
  lxFreeDefaultEditStyleController();
  lxContainerFinalize();
}

TEST(PopupWindowTest, AsynchronousCloseClosesAndReopenShowsAgain) {
  PopupFixture fixture;
  fixture.MakePopup(false);
  fixture.Open();
  lxPostPopupClose(fixture.popup);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.Shown());
  // Closing hides the popup but keeps its window, so the handle can still receive the posted
  // request to show again.
  PostMessageW(fixture.popup->Handle(), LX_POPUP_REOPEN, 0, 0);
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.Shown());
}

TEST(PopupWindowTest, RemovingPendingMessagesKeepsOthersAndPutsAQuitBack) {
  PopupFixture fixture;
  const HWND window = fixture.other->Handle();
  PumpMessagesUntilIdle();
  for (UINT message : {WM_USER + 1, WM_USER + 2, WM_USER + 1, WM_USER + 3})
    PostMessageW(window, message, 0, 0);
  // The queue holds +1, +2, +1, +3. With false as the last argument one message goes, leaving +2,
  // +1, +3; the later call with true removes the two in its range and leaves +3.
  EXPECT_TRUE(lxRemovePendingMessages(window, WM_USER + 1, WM_USER + 2, false));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window, WM_USER + 1, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2)) << "only the first was removed";
  EXPECT_TRUE(lxRemovePendingMessages(window, WM_USER + 1, WM_USER + 2, true));
  ASSERT_TRUE(PeekMessageW(&message, window, WM_USER + 1, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_FALSE(lxRemovePendingMessages(window, WM_USER + 1, WM_USER + 3, true));

  PostQuitMessage(7);
  // A quit message can be fetched whatever the filter, so the function must post it again with its
  // exit code and not count it as removed. The test then takes it out itself, or it would end the
  // message loop of a later test.
  EXPECT_FALSE(lxRemovePendingMessages(nullptr, 0, 0, true));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST(PopupWindowTest, TheFocusControlIsTheRequestedTabStopElseTheFirstElseThePopup) {
  PopupFixture fixture;
  fixture.MakePopup(true);
  EXPECT_EQ(lxPickPopupFocusControl(fixture.popup, nullptr), fixture.popup);
  auto* first = new TlxContainer(fixture.popup);
  first->SetParent(fixture.popup);
  auto* second = new TlxContainer(fixture.popup);
  second->SetParent(fixture.popup);
  fixture.popup->SetVisible(true);
  EXPECT_EQ(lxPickPopupFocusControl(fixture.popup, second), second);
  // Without its tab stop the requested control no longer qualifies, so the choice falls back to
  // the first control.
  second->SetTabStop(false);
  EXPECT_EQ(lxPickPopupFocusControl(fixture.popup, second), first);
  fixture.popup->SetVisible(false);
}

}  // namespace
