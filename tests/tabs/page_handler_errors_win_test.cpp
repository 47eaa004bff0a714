// A program handler that raises while the user switches pages, by a real
// click on a tab or Ctrl+Tab from an edit inside the page, with the
// application's own loop taking the input as the program's does: the
// error reaches the application's exception handler once (no box of its
// own in the middle of the switch), and the page control is left whole:
// either the old page or the new one is active, shown and chosen on the
// tab row.

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/input.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_finder.h"
#include "tests/tabs/tab_test_geometry.h"

namespace page_handler_errors_win_test {

enum class THandler { kPageChanging, kChange, kNewPageShow, kOldPageHide };
enum class TSwitch { kClickOnTheTab, kCtrlTab };

struct TCase {
  const char* name;
  THandler raising;
  TSwitch by;
  // The page active afterwards, by caption.
  const char* active;
};

void PrintTo(const TCase& row, std::ostream* out) { *out << row.name; }

const TCase kCases[] = {
    {"PageChangingOnAClick", THandler::kPageChanging, TSwitch::kClickOnTheTab, "Eins"},
    {"PageChangingOnCtrlTab", THandler::kPageChanging, TSwitch::kCtrlTab, "Eins"},
    {"ChangeOnAClick", THandler::kChange, TSwitch::kClickOnTheTab, "Zwei"},
    {"NewPageShowOnAClick", THandler::kNewPageShow, TSwitch::kClickOnTheTab, "Zwei"},
    {"NewPageShowOnCtrlTab", THandler::kNewPageShow, TSwitch::kCtrlTab, "Zwei"},
    {"OldPageHideOnAClick", THandler::kOldPageHide, TSwitch::kClickOnTheTab, "Zwei"},
};

// The application's loop as the program runs it: an error that leaves a
// message's handling goes to the application's exception handler.
void PumpAsTheProgramDoes() {
  for (int escaped = 0; escaped < 10; ++escaped) {
    try {
      application_loop::PumpUntilIdle();
      return;
    } catch (...) {
      Application->HandleException(Application);
    }
  }
}

class PageHandlerErrorsTest : public ::testing::TestWithParam<TCase> {
 protected:
  void SetUp() override {
    lxPCRegisterShippedPainters();
    SetCursorPos(0, 0);
    form_ = new TForm(nullptr);
    form_->SetBounds(60, 60, 400, 300);
    control_ = new TlxPageControl(form_);
    control_->SetParent(form_);
    control_->SetBounds(10, 10, 340, 220);
    for (const char* caption : {"Eins", "Zwei", "Drei"}) {
      TlxTabSheet* page = new TlxTabSheet(form_);
      page->SetCaption(caption);
      page->SetPageControl(control_);
      TEdit* edit = new TEdit(form_);
      edit->SetParent(page);
      edit->SetBounds(10, 10, 100, 20);
      pages_.push_back(page);
      edits_.push_back(edit);
    }
    control_->SetActivePage(pages_[0]);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Application->OnException = [this](TObject*, const Exception& error) { reported_.push_back(error.Message()); };
    // A box of its own would wait for the user in the middle of the switch.
    test_support::RunWhileModal([this] {
      HWND box = test_support::FindThreadDialog();
      if (box == nullptr)
        return false;
      boxes_.push_back(test_support::WindowTitle(box));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return true;
    });
    PumpAsTheProgramDoes();
  }
  void TearDown() override {
    // The real cursor stays where the test left it, over the next test's
    // window.
    SetCursorPos(0, 0);
    test_support::StopModalScript();
    Application->OnException = nullptr;
    form_->Free();
    PumpAsTheProgramDoes();
    lxPCUnregisterShippedPainters();
  }

  void RaiseIn(THandler handler) {
    const auto raise = [](TObject*) { throw Exception("Der Handler ist fehlgeschlagen"); };
    switch (handler) {
      case THandler::kPageChanging:
        control_->OnPageChanging = [raise](TObject* sender, TlxTabSheet*, bool&) { raise(sender); };
        break;
      case THandler::kChange:
        control_->OnChange = raise;
        break;
      case THandler::kNewPageShow:
        pages_[1]->OnShow = raise;
        break;
      case THandler::kOldPageHide:
        pages_[0]->OnHide = raise;
        break;
    }
  }

  TForm* form_ = nullptr;
  TlxPageControl* control_ = nullptr;
  std::vector<TlxTabSheet*> pages_;
  std::vector<TEdit*> edits_;
  std::vector<std::string> reported_;
  std::vector<std::string> boxes_;
};

TEST_P(PageHandlerErrorsTest, TheErrorIsReportedOnceAndOnePageIsActive) {
  const TCase& row = GetParam();
  test_support::InputClick(edits_[0]->Handle(), POINT{5, 5});
  PumpAsTheProgramDoes();
  ASSERT_EQ(GetFocus(), edits_[0]->Handle());
  RaiseIn(row.raising);
  if (row.by == TSwitch::kCtrlTab) {
    test_support::InputKey(VK_TAB, false, true);
  } else {
    const TPoint at = Centre(control_->Tabs().GetTab(1)->DisplayRect());
    test_support::InputClick(control_->Handle(), POINT{at.X, at.Y});
  }
  PumpAsTheProgramDoes();

  EXPECT_EQ(reported_, std::vector<std::string>{"Der Handler ist fehlgeschlagen"});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  ASSERT_NE(control_->ActivePage(), nullptr);
  EXPECT_EQ(control_->ActivePage()->Caption(), row.active);
  EXPECT_EQ(control_->TabIndex(), control_->ActivePage()->PageIndex());
  for (TlxTabSheet* page : pages_)
    EXPECT_EQ(IsWindowVisible(page->Handle()) != FALSE, page == control_->ActivePage()) << page->Caption();
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Handlers, PageHandlerErrorsTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace page_handler_errors_win_test
