#pragma once
// A form with an owner container and another control to press outside the
// popup; the owner's popup is open, takes no focus and runs no loop of its
// own, and the errors reported to the application are collected.

#include <functional>
#include <string>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "editors/popups/popup_window_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"

namespace popup_test {

class OpenPopupFixture {
 public:
  // `set_handlers` gives the form and the popup their handlers before the
  // popup opens.
  explicit OpenPopupFixture(const std::function<void(TForm&, TlxCustomPopupWindow&)>& set_handlers) {
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(100, 100, 320, 240);
    owner = new TlxContainer(form);
    owner->SetParent(form);
    owner->SetBounds(10, 10, 120, 24);
    other = new TlxControl(form);
    other->SetParent(form);
    other->SetBounds(10, 150, 100, 40);
    form->Show();
    popup = new TlxCustomPopupWindow(owner);
    set_handlers(*form, *popup);
    popup->AutoSizeToChildren = false;
    popup->SetBounds(0, 0, 80, 60);
    popup->OwnerRect = TRect(0, 0, owner->Width(), owner->Height());
    popup->ChangeFocusCapture(false);
    popup->SetModalLoop(false);
    popup->ShowPopupFocused(nullptr);
    test_support::PumpMessagesUntilIdle();
    Application->OnException = [this](TObject*, const Exception& error) { reported.push_back(error.what()); };
  }
  ~OpenPopupFixture() {
    Application->OnException = nullptr;
    delete popup;
    form->Free();
    test_support::PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  OpenPopupFixture(const OpenPopupFixture&) = delete;
  OpenPopupFixture& operator=(const OpenPopupFixture&) = delete;

  // Off the shown list, its window hidden and the popup itself not visible.
  bool Closed() const { return !lxIsShownPopup(popup) && !IsWindowVisible(popup->Handle()) && !popup->Visible(); }

  TForm* form;
  TlxContainer* owner;
  TlxControl* other;
  TlxCustomPopupWindow* popup;
  std::vector<std::string> reported;
};

}  // namespace popup_test
