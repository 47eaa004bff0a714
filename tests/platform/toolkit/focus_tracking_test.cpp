// Focused() answers from the focus changes the toolkit's windows saw; the
// system's GetFocus() is the oracle at every step, including moves that
// concern windows the toolkit does not own.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/platform/toolkit/form_fixture.h"

namespace {

using form_fixture::MakeForm;
using form_fixture::Pump;

class FocusTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = MakeForm(300, 200);
    first_ = AddEdit(0);
    second_ = AddEdit(40);
    form_fixture::ShowAndSettle(*form_);
  }

  TEdit* AddEdit(int32_t top) {
    auto* edit = new TEdit(form_.get());
    edit->SetBounds(10, top, 120, 24);
    edit->SetParent(form_.get());
    return edit;
  }

  // Each control answers as the system does.
  void ExpectAnswersAsTheSystem(const char* step) const {
    const HWND focus = GetFocus();
    EXPECT_EQ(first_->Focused(), focus == first_->Handle()) << step;
    EXPECT_EQ(second_->Focused(), focus == second_->Handle()) << step;
  }

  form_fixture::FormPtr<TForm> form_;
  TEdit* first_ = nullptr;
  TEdit* second_ = nullptr;
};

TEST_F(FocusTrackingTest, FollowsTheFocusBetweenOursAndForeignWindows) {
  first_->SetFocus();
  Pump(100);
  ASSERT_TRUE(first_->Focused());
  ExpectAnswersAsTheSystem("on the first edit");

  // Moved by the system's call, not the toolkit's.
  ::SetFocus(second_->Handle());
  ExpectAnswersAsTheSystem("moved to the second edit by the system");
  EXPECT_TRUE(second_->Focused());

  // A window the toolkit does not own takes it, then gives it to another
  // foreign window: none of ours has it at either step.
  const HWND foreign = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 150, 0, 100, 24, form_->Handle(),
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
  const HWND other_foreign = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 150, 40, 100, 24, form_->Handle(),
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ::SetFocus(foreign);
  ExpectAnswersAsTheSystem("on a foreign window");
  ::SetFocus(other_foreign);
  ExpectAnswersAsTheSystem("from one foreign window to another");
  EXPECT_FALSE(first_->Focused());
  EXPECT_FALSE(second_->Focused());

  // Back from a foreign window to one of ours.
  ::SetFocus(first_->Handle());
  ExpectAnswersAsTheSystem("back on the first edit");
  EXPECT_TRUE(first_->Focused());

  // Taken away from everything.
  ::SetFocus(nullptr);
  ExpectAnswersAsTheSystem("on no window");
  EXPECT_FALSE(first_->Focused());
  DestroyWindow(foreign);
  DestroyWindow(other_foreign);
}

TEST_F(FocusTrackingTest, AFocusedControlThatGoesLeavesNoAnswerBehind) {
  second_->SetFocus();
  Pump(100);
  ASSERT_TRUE(second_->Focused());
  delete second_;
  second_ = AddEdit(80);
  Pump(100);
  ExpectAnswersAsTheSystem("after the focused edit went");
  EXPECT_FALSE(second_->Focused());
  second_->SetFocus();
  Pump(100);
  EXPECT_TRUE(second_->Focused());
  ExpectAnswersAsTheSystem("on the new edit");
}

}  // namespace
