// Every answer the toolkit gives about the focus agrees with the system's
// at each step: Focused(), the focused window the toolkit keeps, and the
// form's active control. A focus message a program sends to a window the
// focus is not on (a hidden control, an unfocused one) moves none of them;
// a move between windows the toolkit does not own is seen; and a form
// whose window the system activates again (after a message box, another
// form, another program) gives the focus back to its control without
// making it leave and enter again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/toolkit/edit.h"
#include "platform/toolkit/focus_tracking.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/message_dialog.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/helper_process.h"
#include "tests/support/modal_script.h"

namespace focus_answers_test {

using form_fixture::MakeForm;
using form_fixture::Pump;

class FocusAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = MakeForm(300, 200);
    first_ = AddEdit(0);
    second_ = AddEdit(40);
    hidden_ = AddEdit(80);
    hidden_->SetVisible(false);
    for (TEdit* edit : {first_, second_}) {
      edit->OnEnter = [this, edit](TObject*) { Note(edit, "enter"); };
      edit->OnExit = [this, edit](TObject*) { Note(edit, "exit"); };
    }
    form_fixture::ShowAndSettle(*form_);
    SetForegroundWindow(form_->Handle());
    first_->SetFocus();
    Pump(200);
    ASSERT_EQ(GetFocus(), first_->Handle());
    events_.clear();
  }

  TEdit* AddEdit(int32_t top) {
    auto* edit = new TEdit(form_.get());
    edit->SetBounds(10, top, 120, 24);
    edit->SetParent(form_.get());
    return edit;
  }

  void Note(TEdit* edit, const char* what) {
    events_.push_back(std::string(edit == first_ ? "first " : "second ") + what);
  }

  // Each control, the toolkit's focused window and the form's active
  // control answer as the system does; `step` names the moment.
  void ExpectAnswersAsTheSystem(const char* step) const {
    const HWND focus = GetFocus();
    EXPECT_EQ(focus_tracking::FocusedWindow(), focus) << step;
    for (TEdit* edit : {first_, second_, hidden_})
      EXPECT_EQ(edit->Focused(), focus == edit->Handle()) << step << ": " << edit->Top();
    // The form's active control is one of its own controls.
    if (FindControl(focus) != nullptr && GetAncestor(focus, GA_ROOT) == form_->Handle() && focus != form_->Handle()) {
      EXPECT_EQ(form_->ActiveControl() != nullptr ? form_->ActiveControl()->Handle() : nullptr, focus) << step;
    }
  }

  form_fixture::FormPtr<TForm> form_;
  TEdit* first_ = nullptr;
  TEdit* second_ = nullptr;
  TEdit* hidden_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(FocusAnswersTest, AFocusMessageToAWindowWithoutTheFocusMovesNoAnswer) {
  // Sent as a program sends them, to windows the focus is not on.
  SendMessageW(hidden_->Handle(), WM_SETFOCUS, 0, 0);
  ExpectAnswersAsTheSystem("WM_SETFOCUS sent to a hidden edit");
  SendMessageW(second_->Handle(), WM_SETFOCUS, 0, 0);
  ExpectAnswersAsTheSystem("WM_SETFOCUS sent to an unfocused edit");
  EXPECT_TRUE(first_->Focused());
  EXPECT_EQ(form_->ActiveControl(), first_);
  EXPECT_EQ(events_, std::vector<std::string>{}) << "nobody entered or left";

  // A focus loss sent to the focused window is no loss either.
  SendMessageW(first_->Handle(), WM_KILLFOCUS, 0, 0);
  ExpectAnswersAsTheSystem("WM_KILLFOCUS sent to the focused edit");

  // The real moves still count.
  second_->SetFocus();
  Pump(100);
  ExpectAnswersAsTheSystem("moved to the second edit");
  EXPECT_TRUE(second_->Focused());
}

TEST_F(FocusAnswersTest, TheFocusedWindowFollowsMovesBetweenWindowsNotOurs) {
  // Plain system windows on the form, none of them the toolkit's.
  const auto add_foreign = [this](int top) {
    return CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 150, top, 100, 24, form_->Handle(), nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  };
  const HWND foreign = add_foreign(0);
  const HWND other_foreign = add_foreign(40);
  ::SetFocus(foreign);
  ExpectAnswersAsTheSystem("on a foreign window");
  // No window of ours hears of this move.
  ::SetFocus(other_foreign);
  ExpectAnswersAsTheSystem("from one foreign window to another");
  ::SetFocus(nullptr);
  ExpectAnswersAsTheSystem("on no window");
  ::SetFocus(other_foreign);
  ExpectAnswersAsTheSystem("from no window to a foreign one");
  ::SetFocus(second_->Handle());
  ExpectAnswersAsTheSystem("back on one of ours");
  DestroyWindow(foreign);
  DestroyWindow(other_foreign);
}

TEST_F(FocusAnswersTest, AMessageBoxClosingGivesTheFocusBackWithoutLeavingTheControl) {
  test_support::RunWhileModal([] {
    const HWND box = test_support::FindThreadDialog();
    if (box == nullptr)
      return false;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
  });
  MessageDlg("Hinweis", mtInformation, {mbOK}, 0);
  Pump(200);
  test_support::StopModalScript();
  EXPECT_EQ(GetFocus(), first_->Handle());
  ExpectAnswersAsTheSystem("after the message box");
  EXPECT_EQ(events_, std::vector<std::string>{}) << "the edit neither left nor entered";
}

TEST_F(FocusAnswersTest, AnotherFormTakingAndGivingBackTheFocusLeavesTheControlAlone) {
  auto other = MakeForm(200, 100);
  auto* other_edit = new TEdit(other.get());
  other_edit->SetParent(other.get());
  form_fixture::ShowAndSettle(*other);
  SetForegroundWindow(other->Handle());
  Pump(200);
  ExpectAnswersAsTheSystem("on the other form");
  SetForegroundWindow(form_->Handle());
  Pump(200);
  EXPECT_EQ(GetFocus(), first_->Handle());
  ExpectAnswersAsTheSystem("back on the form");
  EXPECT_EQ(events_, std::vector<std::string>{}) << "the edit neither left nor entered";
}

// The first visible top-level window of the process `id`.
HWND VisibleWindowOf(DWORD id) {
  struct Search {
    DWORD id;
    HWND found;
  } search{id, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->id || !IsWindowVisible(window))
          return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(FocusAnswersTest, AnotherProgramTakingAndGivingBackTheFocusLeavesTheControlAlone) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  std::string notepad;
  for (const wchar_t* c = folder; *c != 0; ++c)
    notepad.push_back(static_cast<char>(*c));
  notepad += "\\notepad.exe";
  test_support::HelperProcess program;
  ASSERT_TRUE(program.Start(notepad));
  HWND window = nullptr;
  ASSERT_TRUE(form_fixture::PumpUntil([&] { return (window = VisibleWindowOf(program.id())) != nullptr; }, 20000));
  // A program still starting may bring itself to the front once more after
  // the focus came back: wait until it waits for its user.
  if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, program.id())) {
    WaitForInputIdle(process, 10000);
    CloseHandle(process);
  }
  SetForegroundWindow(window);
  form_fixture::PumpUntil([&] { return GetForegroundWindow() == window; }, 5000);
  Pump(300);
  ExpectAnswersAsTheSystem("another program in front");
  EXPECT_FALSE(first_->Focused());

  // The desktop may refuse a foreground request while the other program is
  // still busy starting (a loaded machine); the user would click again.
  // The focus must stay back, not only arrive for a moment.
  auto focus_is_back = [&] {
    if (GetFocus() != first_->Handle())
      return false;
    Pump(200);
    return GetFocus() == first_->Handle();
  };
  for (int request = 0; request < 5 && !focus_is_back(); ++request) {
    SetForegroundWindow(form_->Handle());
    form_fixture::PumpUntil([&] { return GetFocus() == first_->Handle(); }, 3000);
  }
  EXPECT_EQ(GetFocus(), first_->Handle());
  ExpectAnswersAsTheSystem("back from the other program");
  EXPECT_EQ(events_, std::vector<std::string>{}) << "the edit neither left nor entered";
  program.Terminate();
}

}  // namespace focus_answers_test
