// The typed views of messages and the notifications a parent passes on to
// the child they concern, read from records as the system fills them.

#include "platform/toolkit/messages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/toolkit/form.h"
#include "platform/toolkit/win_control.h"
#include "tests/platform/toolkit/form_fixture.h"

namespace messages_test {

// Adds nothing to TCustomControl but its constructors; the notification test only needs a child
// that has a window.
class Box : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
};

// Builds records by hand and reads them through the typed views. A view works on the record it was
// given, so its setters must show up in the TMessage itself.
TEST(MessageViews, ReadWhatTheSystemPacksIntoTheRecord) {
  // Negative coordinates (left of or above the window) keep their sign.
  TMessage move{WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<uint16_t>(-5), 17), 0};
  // The -5 is packed as 0xFFFB in the low word; read without its sign it would come out as 65531.
  TMouseMessage mouse(move);
  EXPECT_EQ(mouse.Msg(), static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(mouse.Pos(), TPoint(-5, 17));
  EXPECT_EQ(mouse.Keys(), static_cast<uint32_t>(MK_LBUTTON | MK_SHIFT));
  mouse.SetResult(3);
  EXPECT_EQ(move.Result, 3);

  // The high word holds the signed distance and the low word the keys: -120 is packed as 0xFF88
  // and must not leak into Keys(). Wheel messages carry screen coordinates, unlike WM_MOUSEMOVE,
  // hence ScreenPos().
  TMessage wheel{WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<uint16_t>(-WHEEL_DELTA)), MAKELPARAM(300, 400), 0};
  EXPECT_EQ(TMouseMessage(wheel).WheelDelta(), -WHEEL_DELTA);
  EXPECT_EQ(TMouseMessage(wheel).Keys(), static_cast<uint32_t>(MK_CONTROL));
  EXPECT_EQ(TMouseMessage(wheel).ScreenPos(), TPoint(300, 400));

  // Bit 29 of LParam is the flag for Alt being held; the 1 in the low bits is the repeat count.
  // The plain key further down has only the repeat count, so AltDown() is false there.
  TMessage key{WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(1u << 29 | 1u), 0};
  TKeyMessage key_view(key);
  EXPECT_EQ(key_view.CharCode(), VK_F4);
  EXPECT_TRUE(key_view.AltDown());
  key_view.SetCharCode(0);
  EXPECT_EQ(key.WParam, 0u) << "a handler that takes the key clears it in the record";
  TMessage plain_key{WM_KEYDOWN, 'A', 1, 0};
  EXPECT_FALSE(TKeyMessage(plain_key).AltDown());

  auto form = form_fixture::MakeForm();
  // For WM_KILLFOCUS the handle names the window that gains the focus, which is why the view calls
  // it the other window.
  TMessage focus{WM_KILLFOCUS, reinterpret_cast<WPARAM>(form->Handle()), 0, 0};
  EXPECT_EQ(TFocusMessage(focus).OtherWindow(), form->Handle());
  // This record carries a pointer to the control object in LParam, not a window handle.
  TMessage changed{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form.get()), 0};
  EXPECT_EQ(TFocusChangedMessage(changed).Sender(), form.get());

  // A zero LParam stands for the receiving control itself, so IsFor accepts the form although the
  // record names no one. When a control is named, only that one matches, and nullptr does not.
  TMessage enter_self{CM_MOUSEENTER, 0, 0, 0};
  TMessage enter_child{CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(form.get()), 0};
  EXPECT_TRUE(TMouseEnterLeaveMessage(enter_self).IsFor(form.get()));
  EXPECT_TRUE(TMouseEnterLeaveMessage(enter_child).IsFor(form.get()));
  EXPECT_FALSE(TMouseEnterLeaveMessage(enter_child).IsFor(nullptr));

  TMessage paint{WM_PAINT, 0, 0, 0};
  EXPECT_EQ(TPaintMessage(paint).DC(), nullptr);
}

TEST(MessageViews, ReadNotificationsCharactersAndFrameRecords) {
  auto form = form_fixture::MakeForm();
  HWND window = form->Handle();

  // A button's click: code in the high word, id in the low word.
  TMessage command{CN_COMMAND, MAKEWPARAM(42, BN_CLICKED), reinterpret_cast<LPARAM>(window), 0};
  // BN_CLICKED is 0, the same high word a menu command has, so the code cannot tell the two apart;
  // only the control handle in LParam can.
  TCommandMessage command_view(command);
  EXPECT_EQ(command_view.NotifyCode(), static_cast<uint16_t>(BN_CLICKED));
  EXPECT_EQ(command_view.ItemId(), 42);
  EXPECT_EQ(command_view.Control(), window);
  EXPECT_TRUE(command_view.IsFrom(window));
  command_view.SetResult(0);
  EXPECT_EQ(command.Result, 0);
  // A menu item's command names no control, so it is from no window.
  TMessage menu_command{WM_COMMAND, MAKEWPARAM(7, 0), 0, 5};
  EXPECT_EQ(TCommandMessage(menu_command).Control(), nullptr);
  // Control() is null here, yet IsFrom(nullptr) must stay false: a plain comparison of the two
  // would hand menu commands to a control that has no window.
  EXPECT_FALSE(TCommandMessage(menu_command).IsFrom(nullptr));

  // A character above the Latin range and a changed one written back.
  TMessage typed{WM_CHAR, 0x20AC, 1, 0};
  TCharMessage char_view(typed);
  // The euro sign needs the full 16 bits; cut to one byte it would become 0xAC.
  EXPECT_EQ(char_view.Char(), u'\u20AC');
  EXPECT_EQ(char_view.KeyData(), 1u);
  char_view.SetChar(u'x');
  EXPECT_EQ(typed.WParam, static_cast<WPARAM>(u'x'));

  DRAWITEMSTRUCT draw{};
  draw.itemID = 3;
  TMessage draw_message{WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), 0};
  TDrawItemMessage draw_view(draw_message);
  // The view hands out the sender's own pointer, not a copy of the record.
  EXPECT_EQ(draw_view.Item(), &draw);
  draw_view.SetResult(1);
  EXPECT_EQ(draw_message.Result, 1);
  MEASUREITEMSTRUCT measure{};
  TMessage measure_message{CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), 0};
  // The view is a temporary, but the height stays because it is written through the pointer into
  // the caller's record.
  TMeasureItemMessage(measure_message).Item()->itemHeight = 17;
  EXPECT_EQ(measure.itemHeight, 17u) << "the receiver fills the sender's record";
  TMessage no_record{CN_DRAWITEM, 0, 0, 0};
  // A message without a record gives a null item, so a handler has to check before it reads.
  EXPECT_EQ(TDrawItemMessage(no_record).Item(), nullptr);

  // WM_NCCALCSIZE: the first rectangle of the record, or the lone RECT.
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = RECT{10, 20, 110, 220};
  params.rgrc[1] = RECT{1, 2, 3, 4};
  TMessage with_params{WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params), 0};
  // WParam decides what LParam points to: NCCALCSIZE_PARAMS for TRUE, a single RECT for FALSE.
  // Rect() returns a reference in both cases, so the change lands in the caller's memory: left
  // goes from 10 to 15 here, and bottom from 60 to 54 below.
  TNcCalcSizeMessage(with_params).Rect().left += 5;
  EXPECT_TRUE(TNcCalcSizeMessage(with_params).CalcValidRects());
  EXPECT_EQ(params.rgrc[0].left, 15);
  EXPECT_EQ(params.rgrc[1].left, 1) << "only the window rectangle turns into the client area";
  RECT lone{0, 0, 50, 60};
  TMessage without_params{WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&lone), 0};
  TNcCalcSizeMessage(without_params).Rect().bottom -= 6;
  EXPECT_FALSE(TNcCalcSizeMessage(without_params).CalcValidRects());
  EXPECT_EQ(lone.bottom, 54);

  // WM_CONTEXTMENU from the mouse left of the screen's origin keeps the
  // sign; from the keyboard it is (-1, -1).
  TMessage clicked{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(static_cast<uint16_t>(-30), 40), 0};
  TContextMenuMessage clicked_view(clicked);
  EXPECT_EQ(clicked_view.Window(), window);
  EXPECT_EQ(clicked_view.ScreenPos(), TPoint(-30, 40));
  // A negative x alone does not mean the keyboard.
  EXPECT_FALSE(clicked_view.FromKeyboard());
  TMessage from_keys{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(0xFFFF, 0xFFFF), 0};
  EXPECT_TRUE(TContextMenuMessage(from_keys).FromKeyboard());

  // WM_SETCURSOR over a disabled window's frame: a negative hit-test code.
  TMessage set_cursor{WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                      MAKELPARAM(static_cast<uint16_t>(HTERROR), WM_LBUTTONDOWN), 0};
  EXPECT_EQ(TSetCursorMessage(set_cursor).Window(), window);
  // HTERROR is -2 and travels as 0xFFFE in the low word, so an unsigned read would give 65534.
  EXPECT_EQ(TSetCursorMessage(set_cursor).HitTest(), HTERROR);
  TMessage in_client{WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), 0};
  EXPECT_EQ(TSetCursorMessage(in_client).HitTest(), HTCLIENT);
}

// Checks how a parent finds the child a notification is about. Depending on the message the child
// is named by a handle in LParam, by a handle inside a record, or only by its control id.
TEST(ChildNotifications, EachNamesTheChildItConcernsAndOthersNone) {
  auto form = form_fixture::MakeForm();
  auto* child = new Box(form.get());
  child->SetParent(form.get());
  HWND child_window = child->Handle();
  HWND parent = form->Handle();

  NMHDR notify{child_window, 0, 0};
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.hwndItem = child_window;
  // Still holds the child's handle, so only CtlType can tell the lookup that this record belongs
  // to a menu and concerns no child.
  DRAWITEMSTRUCT menu_draw = draw;
  menu_draw.CtlType = ODT_MENU;
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  // MEASUREITEMSTRUCT has no window handle, only the id, so the child has to be looked up among
  // the parent's children. That is what the parent argument of ChildOfNotification is for, and why
  // the box is given its parent first.
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID(child_window));
  DELETEITEMSTRUCT deleted{};
  deleted.hwndItem = child_window;
  COMPAREITEMSTRUCT compared{};
  compared.hwndItem = child_window;
  const auto by_window = reinterpret_cast<LPARAM>(child_window);

  struct Case {
    UINT msg;
    LPARAM lparam;
    HWND child;
  };
  // A null child is a valid answer: WM_NOTIFY without a record and the menu's WM_DRAWITEM still
  // count as child notifications but name nobody.
  const Case cases[] = {
      {WM_COMMAND, by_window, child_window},
      {WM_HSCROLL, by_window, child_window},
      {WM_VSCROLL, by_window, child_window},
      {WM_VKEYTOITEM, by_window, child_window},
      {WM_CHARTOITEM, by_window, child_window},
      {WM_CTLCOLOREDIT, by_window, child_window},
      {WM_CTLCOLORSTATIC, by_window, child_window},
      {WM_CTLCOLORBTN, by_window, child_window},
      {WM_NOTIFY, reinterpret_cast<LPARAM>(&notify), child_window},
      {WM_NOTIFY, 0, nullptr},
      {WM_DRAWITEM, reinterpret_cast<LPARAM>(&draw), child_window},
      {WM_DRAWITEM, reinterpret_cast<LPARAM>(&menu_draw), nullptr},
      {WM_MEASUREITEM, reinterpret_cast<LPARAM>(&measure), child_window},
      {WM_DELETEITEM, reinterpret_cast<LPARAM>(&deleted), child_window},
      {WM_COMPAREITEM, reinterpret_cast<LPARAM>(&compared), child_window},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsChildNotification(c.msg)) << c.msg;
    const TMessage message{c.msg, 0, c.lparam, 0};
    EXPECT_EQ(ChildOfNotification(message, parent), c.child) << c.msg;
  }
  for (UINT other : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_MOUSEMOVE), static_cast<UINT>(WM_KEYDOWN),
                     static_cast<UINT>(CM_MOUSEENTER)}) {
    EXPECT_FALSE(IsChildNotification(other)) << other;
    // LParam holds the real child handle here, yet the result must be null: the message number
    // decides first, since in WM_MOUSEMOVE, for one, LParam holds coordinates.
    EXPECT_EQ(ChildOfNotification(TMessage{other, 0, by_window, 0}, parent), nullptr) << other;
  }
}

}  // namespace messages_test
