// The popup edit's open popup closes on the editor's keys as a user
// presses them: real keys by SendInput, the messages taken by the
// application's own loop as a program's loop takes them. The hosted
// control holds an edit, which has the focus; Esc and Enter close the
// popup (Enter accepting), and so do Alt+Down, Alt+Up and F4.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/panel.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"

namespace popup_edit_keys_win_test {

using form_fixture::Pump;

// A form with a popup edit whose popup hosts a panel holding an edit, and
// a second control to leave the editor for.
class PopupEditKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    SetCursorPos(5, 5);
    form_ = new TForm(nullptr);
    form_->SetBounds(60, 60, 420, 300);
    edit_ = new TlxPopupEdit(form_);
    edit_->SetParent(form_);
    edit_->SetBounds(10, 10, 150, 24);
    other_ = new TEdit(form_);
    other_->SetParent(form_);
    other_->SetBounds(10, 200, 150, 24);
    hosted_ = new TPanel(form_);
    hosted_->SetParent(form_);
    hosted_->SetBounds(220, 60, 160, 80);
    hosted_->SetVisible(false);
    inner_ = new TEdit(form_);
    inner_->SetParent(hosted_);
    inner_->SetBounds(8, 8, 120, 24);
    edit_->GetProperties()->SetPopupControl(hosted_);
    edit_->GetProperties()->OnCloseUp = [this](TObject*) { closed_reasons_.push_back(edit_->CloseUpReason()); };
    form_->Show();
    SetForegroundWindow(form_->Handle());
    edit_->SetFocus();
    Pump();
  }
  void TearDown() override {
    form_->Free();
    Pump();
    lxEditorsFinalize();
  }

  static void PressKey(UINT key) {
    test_support::InputKey(key);
    Pump();
  }
  static void PressAltKey(UINT key) {
    test_support::InputAltKey(key);
    Pump();
  }

  // Opens the popup by Alt+Down; the hosted edit then has the focus.
  void Open() {
    PressAltKey(VK_DOWN);
    ASSERT_TRUE(edit_->GetDroppedDown());
    ASSERT_EQ(GetFocus(), inner_->Handle()) << "the hosted control's edit takes the focus";
  }

  TForm* form_ = nullptr;
  TlxPopupEdit* edit_ = nullptr;
  TEdit* other_ = nullptr;
  TPanel* hosted_ = nullptr;
  TEdit* inner_ = nullptr;
  std::vector<int32_t> closed_reasons_;
};

TEST_F(PopupEditKeysTest, EscEnterAndTheToggleKeyCloseThePopup) {
  struct Case {
    const char* name;
    UINT key;
    bool alt;
    int32_t reason;
  };
  const Case cases[] = {{"Esc", VK_ESCAPE, false, crCancel},
                        {"Enter", VK_RETURN, false, crEnter},
                        {"Alt+Down", VK_DOWN, true, crClose},
                        {"Alt+Up", VK_UP, true, crClose},
                        {"F4", VK_F4, false, crClose}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closed_reasons_.clear();
    Open();
    if (c.alt)
      PressAltKey(c.key);
    else
      PressKey(c.key);
    EXPECT_FALSE(edit_->GetDroppedDown());
    EXPECT_FALSE(lxIsShownPopup(edit_->PopupWindow()));
    EXPECT_EQ(closed_reasons_, std::vector<int32_t>{c.reason});
    EXPECT_EQ(hosted_->Parent(), form_) << "the hosted control went home";
    EXPECT_FALSE(hosted_->Visible());
    EXPECT_TRUE(edit_->IsFocusWithin()) << "the focus is back in the editor";
    EXPECT_EQ(edit_->Focused(), GetFocus() == edit_->Handle());
    EXPECT_EQ(form_->ActiveControl() != nullptr ? form_->ActiveControl()->Handle() : nullptr, GetFocus());
  }
}

}  // namespace popup_edit_keys_win_test
