// What a container holds for its inner control whoever sets it: drag
// settings reached only through the toolkit's setters (a form description,
// a caller holding a TControl*) still drag the list box by a press on an
// item; a container whose inner control has the focus does not want it
// back from a click, nor does a click on its own scroll bars take it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace container_rules_win_test {

using test_support::PumpMessagesUntilIdle;

class ContainerRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 300);
    list = new TlxListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 40, 160, 120);
    for (const char* text : {"Apfel", "Abend", "Birne", "Banane", "Kiwi"})
      list->Items().Add(text);
    form->Show();
    SetForegroundWindow(form->Handle());
    PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  POINT ItemOnScreen(int32_t index) const {
    const TRect rect = list->InnerListBox().ItemRect(index);
    POINT point{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    ClientToScreen(list->InnerListBox().Handle(), &point);
    return point;
  }

  TForm* form = nullptr;
  TlxListBox* list = nullptr;
};

TEST_F(ContainerRulesTest, AutomaticDragSetPastTheContainerStillDragsTheListBox) {
  struct Setter {
    const char* name;
    void (*set)(TlxListBox& target, TDragMode mode);
  };
  const Setter setters[] = {
      {"the toolkit's setter",
       [](TlxListBox& target, TDragMode mode) { static_cast<TControl&>(target).SetDragMode(mode); }},
      {"the published property",
       [](TlxListBox& target, TDragMode mode) {
         const TPropInfo* property = target.ClassType()->Properties().Find("DragMode");
         ASSERT_NE(property, nullptr);
         property->SetOrd(target, mode);
       }},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    std::vector<TObject*> started;
    list->OnStartDrag = [&](TObject* sender, TDragObject*&) { started.push_back(sender); };
    setter.set(*list, dmAutomatic);
    ASSERT_EQ(list->DragMode(), dmAutomatic);
    const POINT item = ItemOnScreen(3);
    test_support::InputMouseAt(item);
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntilIdle();
    EXPECT_EQ(started, std::vector<TObject*>{list});
    EXPECT_TRUE(list->Dragging());
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTUP);
    PumpMessagesUntilIdle();
    EXPECT_FALSE(list->Dragging());

    setter.set(*list, dmManual);
    started.clear();
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTDOWN);
    test_support::InputMouseAt(item, MOUSEEVENTF_LEFTUP);
    PumpMessagesUntilIdle();
    EXPECT_TRUE(started.empty()) << "a manual list box only selects";
    list->OnStartDrag = nullptr;
  }
}

TEST_F(ContainerRulesTest, TheInnerControlTakesTheDragSettingsWhenItIsSet) {
  auto* edit = new TlxTextEdit(form);
  static_cast<TControl*>(edit)->SetDragCursor(crHandPoint);
  static_cast<TControl*>(edit)->SetDragKind(dkDock);
  static_cast<TControl*>(edit)->SetDragMode(dmAutomatic);
  edit->SetParent(form);
  edit->SetBounds(200, 10, 120, 24);
  ASSERT_NE(edit->InnerControl(), nullptr);
  edit->SyncInnerDragSettings();
  EXPECT_EQ(edit->InnerControl()->DragCursor(), crHandPoint);
  EXPECT_EQ(edit->InnerControl()->DragKind(), dkDock);
  EXPECT_EQ(edit->InnerControl()->DragMode(), dmAutomatic);
}

TEST_F(ContainerRulesTest, AContainerWhoseInnerControlHasTheFocusDoesNotWantItFromAClick) {
  list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_TRUE(list->InnerListBox().Focused());
  EXPECT_FALSE(list->WantsFocus());
  EXPECT_FALSE(list->MayFocusOnClick());
  EXPECT_FALSE(list->FocusesOnScrollBarClick());
  EXPECT_FALSE(list->AllowsDesignTimeDrag(0, 0));

  form->SetFocus();
  ::SetFocus(form->Handle());
  PumpMessagesUntilIdle();
  ASSERT_FALSE(list->InnerListBox().Focused());
  EXPECT_TRUE(list->WantsFocus());
  EXPECT_TRUE(list->MayFocusOnClick());
}

// A press on the inner control reaches the container as its own, but does
// not make the container take the focus from the inner control it is about
// to go to: while the press is handed on, the container may not focus on it.
TEST_F(ContainerRulesTest, APressOnTheInnerControlDoesNotMakeTheContainerTakeTheFocus) {
  auto* edit = new TlxTextEdit(form);
  edit->SetParent(form);
  edit->SetBounds(200, 10, 120, 24);
  PumpMessagesUntilIdle();
  ASSERT_NE(edit->InnerControl(), nullptr);
  list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_FALSE(edit->IsFocusWithin());
  ASSERT_TRUE(edit->MayFocusOnClick()) << "a click would focus the unfocused container";
  int32_t presses = 0;
  bool may_focus = true;
  bool from_inner = false;
  edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    ++presses;
    may_focus = edit->MayFocusOnClick();
    from_inner = edit->InInnerControlMouseDown();
  };
  const TRect inner = edit->InnerControl()->BoundsRect();
  POINT screen{(inner.Left + inner.Right) / 2, (inner.Top + inner.Bottom) / 2};
  ClientToScreen(edit->Handle(), &screen);
  test_support::InputMouseAt(screen);
  test_support::InputMouseAt(screen, MOUSEEVENTF_LEFTDOWN);
  test_support::InputMouseAt(screen, MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  edit->OnMouseDown = nullptr;
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(from_inner);
  EXPECT_FALSE(may_focus);
  EXPECT_FALSE(edit->InInnerControlMouseDown()) << "only while the press is handed on";
  EXPECT_EQ(GetFocus(), edit->InnerControl()->Handle());

  // An inner control that hands a press on before it takes the focus
  // itself: the container leaves the focus where it is.
  list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_FALSE(edit->IsFocusWithin());
  TShiftState left;
  left.Include(ssLeft);
  edit->InnerControlMouseDown(mbLeft, left, (inner.Left + inner.Right) / 2, (inner.Top + inner.Bottom) / 2);
  EXPECT_FALSE(edit->IsFocusWithin());
  EXPECT_EQ(GetFocus(), list->InnerListBox().Handle());
  ReleaseCapture();
  PumpMessagesUntilIdle();
}

}  // namespace container_rules_win_test
