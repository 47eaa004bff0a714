// Tab and Shift+Tab through a form of library editors by real key strokes:
// a container and its focused inner control are one stop, so every
// control is visited once in order both ways and the walk wraps around.
// The list of the tab order itself: the inner control stands in the
// container's place while it has the focus; a visible in-place editor keeps
// its host out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/container/container_win.h"
#include "editors/core/edit_control_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/memo/memo_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/panel.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace editor_tab_order_win_test {

using test_support::PumpMessagesUntilIdle;

// Two text edits around a list box, a memo, a check box and a radio group.
class TabFormFixture {
 public:
  TabFormFixture() {
    lxEditorsInitialize();
    SetCursorPos(0, 0);
    form = new TForm(nullptr);
    form->SetBounds(40, 40, 420, 520);
    first = Place(new TlxTextEdit(form), 10);
    list = Place(new TlxListBox(form), 40);
    list->SetHeight(80);
    for (const char* text : {"Apfel", "Birne", "Kiwi"})
      list->Items().Add(text);
    memo = Place(new TlxMemo(form), 130);
    memo->SetHeight(70);
    check = Place(new TlxCheckBox(form), 210);
    group = Place(new TlxRadioGroup(form), 240);
    group->SetHeight(110);
    for (const char* caption : {"Rot", "Grün", "Blau"})
      group->GetProperties().RadioItems().Add()->SetCaption(caption);
    group->SetItemIndex(1);
    last = Place(new TlxTextEdit(form), 360);
    form->Show();
    PumpMessagesUntilIdle();
  }
  ~TabFormFixture() {
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }
  TabFormFixture(const TabFormFixture&) = delete;
  TabFormFixture& operator=(const TabFormFixture&) = delete;

  // The windows that take the focus, in tab order.
  std::vector<HWND> Stops() const {
    return {Inner(first),    list->InnerListBox().Handle(),  memo->GetInnerMemo()->GetControl()->Handle(),
            check->Handle(), group->RadioButton(1).Handle(), Inner(last)};
  }
  static HWND Inner(TlxTextEdit* edit) { return edit->InnerControl()->Handle(); }

  TForm* form = nullptr;
  TlxTextEdit* first = nullptr;
  TlxListBox* list = nullptr;
  TlxMemo* memo = nullptr;
  TlxCheckBox* check = nullptr;
  TlxRadioGroup* group = nullptr;
  TlxTextEdit* last = nullptr;

 private:
  template <class Control>
  Control* Place(Control* control, int32_t top) {
    control->SetParent(form);
    control->SetBounds(10, top, 200, 24);
    return control;
  }
};

std::string Describe(const std::vector<HWND>& stops, HWND window) {
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == window)
      return "stop " + std::to_string(i);
  char class_name[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  return std::string("window of class ") + class_name;
}

TEST(EditorTabOrderTest, TabAndShiftTabVisitEveryControlOnceInOrderBothWays) {
  TabFormFixture fixture;
  const std::vector<HWND> stops = fixture.Stops();
  for (HWND stop : stops)
    ASSERT_NE(stop, nullptr);
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
    SetForegroundWindow(fixture.form->Handle());
    fixture.first->InnerControl()->SetFocus();
    PumpMessagesUntilIdle();
    ASSERT_EQ(GetFocus(), stops[0]) << "the focus is on " << Describe(stops, GetFocus());
    const auto count = static_cast<int32_t>(stops.size());
    int32_t expected = 0;
    // One full round and one step more: the walk wraps to where it began.
    for (int32_t step = 0; step <= count; ++step) {
      test_support::InputKey(VK_TAB, !forward);
      // The application's loop turns keys that no control wants into the
      // form's dialog keys, as the program's own loop does.
      Application->ProcessMessages();
      PumpMessagesUntilIdle();
      expected = forward ? (expected + 1) % count : (expected + count - 1) % count;
      const HWND focus = GetFocus();
      ASSERT_EQ(focus, stops[static_cast<size_t>(expected)])
          << "step " << step << " expected stop " << expected << ", the focus is on " << Describe(stops, focus);
    }
  }
}

TEST(EditorTabOrderTest, TheFocusedInnerControlTakesTheContainersPlaceInTheList) {
  TabFormFixture fixture;
  TWinControl* list_inner = &fixture.list->InnerListBox();
  std::vector<TWinControl*> order;
  fixture.form->GetTabOrderList(order);
  EXPECT_EQ(std::count(order.begin(), order.end(), fixture.list), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), list_inner), 1);

  list_inner->SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_EQ(fixture.form->ActiveControl(), list_inner);
  order.clear();
  fixture.form->GetTabOrderList(order);
  EXPECT_EQ(std::count(order.begin(), order.end(), fixture.list), 0);
  ASSERT_EQ(std::count(order.begin(), order.end(), list_inner), 1);
  // In the container's slot: right after the first edit's pair.
  const auto slot = std::find(order.begin(), order.end(), list_inner);
  EXPECT_EQ(*(slot - 1), fixture.first->InnerControl());
  // The memo, not yet focused, is listed with its inner control after it.
  const auto memo = std::find(order.begin(), order.end(), fixture.memo);
  ASSERT_NE(memo, order.end());
  EXPECT_EQ(*(memo + 1), fixture.memo->GetInnerMemo()->GetControl());
}

TEST(EditorTabOrderTest, AVisibleInplaceEditorKeepsItsHostOutOfTheOrder) {
  lxEditorsInitialize();
  {
    TForm form(nullptr);
    form.SetBounds(80, 80, 300, 200);
    auto* first = new TEdit(&form);
    first->SetParent(&form);
    auto* host = new TPanel(&form);
    host->SetParent(&form);
    host->SetTabStop(true);
    host->SetBounds(10, 40, 200, 60);
    auto* last = new TEdit(&form);
    last->SetParent(&form);
    last->SetTop(120);
    TlxCustomEdit* editor = TlxCustomEdit::CreateInplace(TlxTextEdit::kClass, &form, true);
    editor->SetParent(host);
    editor->SetBounds(5, 5, 100, 20);
    form.Show();
    PumpMessagesUntilIdle();

    editor->SetVisible(true);
    std::vector<TWinControl*> list;
    form.GetTabOrderList(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), host), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), editor), 1);

    editor->SetVisible(false);
    list.clear();
    form.GetTabOrderList(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), host), 1) << "a hidden editor changes nothing";
  }
  PumpMessagesUntilIdle();
  lxEditorsFinalize();
}

}  // namespace editor_tab_order_win_test
