// The drag kind and cursor given to a list box or a check list box through
// the toolkit's setters (a caller holding a TControl*, past the container's
// own setters) reach its inner list when a press may start a drag, as the
// drag mode is asked there: a list set to dock docks from a press on an
// item, with the list's cursor.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/text/list_box_win.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace list_drag_settings_win_test {

using test_support::PumpMessagesUntilIdle;

TEST(ListDragSettingsTest, DragKindAndCursorSetPastTheContainerReachTheInnerList) {
  lxEditorsInitialize();
  SetCursorPos(5, 5);
  auto* form = new TForm(nullptr);
  form->SetBounds(60, 60, 380, 240);
  auto* list = new TlxListBox(form);
  list->SetParent(form);
  list->SetBounds(10, 20, 160, 120);
  auto* check_list = new TlxCheckListBox(form);
  check_list->SetParent(form);
  check_list->SetBounds(190, 20, 160, 120);
  for (const char* text : {"Apfel", "Birne", "Kiwi"}) {
    list->Items().Add(text);
    check_list->Items().Add()->SetText(text);
  }
  form->Show();
  SetForegroundWindow(form->Handle());
  PumpMessagesUntilIdle();
  struct Box {
    const char* name;
    TlxContainer* container;
    TListBox* inner;
  };
  const Box boxes[] = {{"list box", list, &list->InnerListBox()},
                       {"check list box", check_list, &check_list->InnerCheckListBox()}};
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    std::vector<TObject*> docking;
    box.container->OnStartDock = [&](TObject* sender, TDragDockObject&) { docking.push_back(sender); };
    TControl& as_control = *box.container;
    as_control.SetDragKind(dkDock);
    as_control.SetDragCursor(crHandPoint);
    as_control.SetDragMode(dmAutomatic);
    // Right of the item's text, clear of a check.
    const TRect rect = box.inner->ItemRect(1);
    POINT item{rect.Right - 10, (rect.Top + rect.Bottom) / 2};
    ClientToScreen(box.inner->Handle(), &item);
    test_support::InputMouseAt(item);
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntilIdle(500);
    EXPECT_EQ(box.inner->DragKind(), dkDock);
    EXPECT_EQ(box.inner->DragCursor(), crHandPoint);
    EXPECT_EQ(docking, std::vector<TObject*>{box.container});
    CancelDrag();
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTUP);
    SetCursorPos(5, 5);
    PumpMessagesUntilIdle();
    box.container->OnStartDock = nullptr;
  }
  form->Free();
  PumpMessagesUntilIdle();
  lxEditorsFinalize();
}

}  // namespace list_drag_settings_win_test
