/*
 * Compares a tree of menu items with the system menus built from it, while items are added,
 * changed, moved, hidden and freed. Asking a menu for its handle builds the system menu, and tests
 * keep such handles to check that later changes reach the same menu. Choices arrive as commands,
 * as shortcuts or as keys in an open popup, and all of them end in the item's click event. An open
 * popup blocks its caller, so those tests arrange the answering keys before they call Popup. Other
 * tests cover shortcut texts, owner drawing and the release of handles.
 */
#include "platform/toolkit/menus.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image_list.h"
#include "tests/platform/toolkit/message_dialog_test.h"
#include "tests/support/message_pump.h"

namespace {

using toolkit_test::FindThreadWindow;
using toolkit_test::HeldKeys;
using toolkit_test::RunWhileModal;

// Creates an item without an owner and hangs it under the parent. The returned pointer is for
// setting up and checking, and callers here do not free it.
TMenuItem* NewItem(TMenuItem& parent, const std::string& caption, TShortCut shortcut = scNone) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  item->SetShortCut(shortcut);
  parent.Add(item);
  return item;
}

// Reads an entry's text from the system and returns it as UTF-8, so that umlauts compare with the
// literals in the tests. At most 127 characters are read. A missing or empty text gives an empty
// string.
std::string MenuText(HMENU menu, int position) {
  wchar_t text[128] = {};
  const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
  char utf8[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof(utf8), nullptr, nullptr);
  // The conversion was given an explicit length and so writes no terminator. The zeros already in
  // the buffer end the string.
  return utf8;
}

// Returns state and type flags combined in one number, so a test can mask out either kind. The
// flags tested here use different bits.
UINT MenuState(HMENU menu, int position) {
  MENUITEMINFOW info{};
  // The system reads the structure's size first and rejects the call when it is not set.
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  // TRUE makes the second argument a position. Otherwise it would be taken as a command id.
  GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
  return info.fState | info.fType;
}

TEST(ShortCutTest, TextsFollowTheUserLanguageAndReadBack) {
  const std::string ctrl_s = ShortCutToText(ShortCut('S', {ssCtrl}));
  // Key names come from the user's language, and the test knows the English and the German one.
  EXPECT_TRUE(ctrl_s == "Ctrl+S" || ctrl_s == "Strg+S") << ctrl_s;
  EXPECT_EQ(ShortCutToText(scNone), "");
  const TShortCut cases[] = {
      ShortCut('S', {ssCtrl}),       ShortCut(VK_F5, {ssShift, ssCtrl}),
      ShortCut('X', {ssAlt}),        ShortCut(VK_DELETE, {}),
      ShortCut(VK_DELETE, {ssCtrl}), ShortCut(VK_INSERT, {ssShift}),
      ShortCut(VK_F1, {}),           ShortCut('7', {ssCtrl}),
      ShortCut(VK_RETURN, {ssCtrl}), ShortCut(VK_HOME, {ssCtrl}),
      ShortCut(VK_ESCAPE, {}),       ShortCut(VK_DOWN, {ssAlt}),
  };
  for (TShortCut shortcut : cases) {
    const std::string text = ShortCutToText(shortcut);
    EXPECT_FALSE(text.empty()) << shortcut;
    // The text is read back in the same language it was written in, so the round trip holds
    // whatever the key names are.
    EXPECT_EQ(TextToShortCut(text), shortcut) << text;
  }
  // English names are understood whatever the layout; case does not matter.
  EXPECT_EQ(TextToShortCut("Ctrl+S"), ShortCut('S', {ssCtrl}));
  EXPECT_EQ(TextToShortCut("shift+ctrl+f5"), ShortCut(VK_F5, {ssShift, ssCtrl}));
  // Modifiers without a key, or with an unknown key name, make no shortcut at all instead of a
  // partial one.
  EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), scNone);
  EXPECT_EQ(TextToShortCut(""), scNone);

  uint16_t key = 0;
  TShiftState shift;
  ShortCutToKey(ShortCut(VK_F5, {ssShift, ssAlt}), key, shift);
  EXPECT_EQ(key, VK_F5);
  EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
  // 0x1FF is 511 and does not fit the single byte of a virtual key code, so the result is no
  // shortcut rather than a cut-off key.
  EXPECT_EQ(ShortCut(0x1FF, {}), scNone);
}

TEST(ShortCutTest, HotkeyMarksAreStripped) {
  // A doubled mark stands for one real ampersand and a single one is dropped, even at the end. In
  // "&&&A" the first two give "&" and the third only marks the A, which leaves "&A".
  const std::pair<const char*, const char*> cases[] = {
      {"&Datei", "Datei"}, {"Save && Exit", "Save & Exit"}, {"End&", "End"}, {"&&&A", "&A"}, {"", ""}, {"-", "-"},
  };
  for (const auto& [caption, expected] : cases)
    EXPECT_EQ(StripHotkey(caption), expected) << caption;
}

TEST(MenuTest, SystemMenusFollowTheItems) {
  TMainMenu menu(nullptr);
  TMenuItem* file = NewItem(menu.Items(), "&Datei");
  TMenuItem* save = NewItem(*file, "&Speichern", ShortCut('S', {ssCtrl}));
  NewItem(*file, "-");
  TMenuItem* hidden = NewItem(*file, "Versteckt");
  hidden->SetVisible(false);
  TMenuItem* exit = NewItem(*file, "&Beenden");
  TMenuItem* view = NewItem(menu.Items(), "&Ansicht");
  TMenuItem* big = NewItem(*view, "Groß");
  TMenuItem* small = NewItem(*view, "Klein");
  TMenuItem* other = NewItem(*view, "Andere Gruppe");
  for (TMenuItem* item : {big, small})
    item->SetRadioItem(true);
  other->SetRadioItem(true);
  // The third item sits in a group of its own, so its check must survive the changes to the other
  // two.
  other->SetGroupIndex(1);
  other->SetChecked(true);

  HMENU bar = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file_menu = GetSubMenu(bar, 0);
  ASSERT_EQ(file_menu, file->Handle());
  // Speichern, the separator and Beenden remain, so positions in the system menu can differ from
  // the indexes of the items.
  ASSERT_EQ(GetMenuItemCount(file_menu), 3);  // the hidden item is left out
  // A tab separates the caption from the shortcut, which the system then aligns at the right.
  EXPECT_EQ(MenuText(file_menu, 0), "&Speichern\t" + ShortCutToText(ShortCut('S', {ssCtrl})));
  EXPECT_NE(MenuState(file_menu, 1) & MFT_SEPARATOR, 0u);
  EXPECT_EQ(MenuText(file_menu, 2), "&Beenden");

  exit->SetEnabled(false);
  save->SetChecked(true);
  save->SetDefault(true);
  // The handle was fetched before these changes, so the built menu has to be updated in place.
  EXPECT_NE(MenuState(file_menu, 2) & MFS_DISABLED, 0u);
  EXPECT_NE(MenuState(file_menu, 0) & MFS_CHECKED, 0u);
  EXPECT_NE(MenuState(file_menu, 0) & MFS_DEFAULT, 0u);
  hidden->SetVisible(true);
  EXPECT_EQ(GetMenuItemCount(file_menu), 4);
  exit->SetCaption("Schl&ießen");
  // With the hidden item back at position 2, Beenden has moved from 2 to 3.
  EXPECT_EQ(MenuText(file_menu, 3), "Schl&ießen");

  // Radio items of one group are checked one at a time.
  big->SetChecked(true);
  // Checking the second item of the group clears the first without a call on it.
  small->SetChecked(true);
  EXPECT_FALSE(big->Checked());
  EXPECT_TRUE(small->Checked());
  EXPECT_TRUE(other->Checked());
  HMENU view_menu = view->Handle();
  EXPECT_NE(MenuState(view_menu, 1) & MFT_RADIOCHECK, 0u);
  EXPECT_EQ(MenuState(view_menu, 0) & MFS_CHECKED, 0u);

  // Moving and removing items rebuilds the menus.
  save->SetMenuIndex(3);
  EXPECT_EQ(file->IndexOf(save), 3);
  // The ten characters are the caption with its mark, and cutting there leaves out the tab and the
  // shortcut text.
  EXPECT_EQ(MenuText(file_menu, 3).substr(0, 10), "&Speichern");
  view->Remove(other);
  EXPECT_EQ(GetMenuItemCount(view_menu), 2);
  file->Add(other);
  // Once removed from one parent, an item can be added to another, which then becomes its Parent.
  EXPECT_EQ(other->Parent(), file);
  EXPECT_EQ(GetMenuItemCount(file_menu), 5);
  // The search ignores both the access mark and case: "&Speichern" is found as "speichern".
  EXPECT_EQ(file->Find("speichern"), save);
  EXPECT_EQ(file->Find("Nichts"), nullptr);
  EXPECT_THROW(file->Items(9), EListError);
  // Otherwise the tree would contain a loop, and walking it would never end.
  EXPECT_THROW(save->Add(file), EInvalidOperation);  // an item cannot hold its parent

  // A sub-menu that loses its last entry becomes a plain entry.
  view->Clear();
  // Position 1 of the bar is the view entry. The entry itself stays, only its sub-menu is gone.
  EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
  EXPECT_EQ(view->GetParentMenu(), &menu);
}

// Refilling a shown menu costs one rebuild of the system menu, not one per
// item: clearing tells the menu once, and the items added inside an update
// bracket are built into the system menu when the bracket closes.
TEST(MenuTest, ClearingAndRefillingRebuildsOnce) {
  TPopupMenu menu(nullptr);
  for (int i = 0; i < 50; ++i)
    NewItem(menu.Items(), "Alt " + std::to_string(i));
  // Builds the system menu before the changes, so the counts below show when it is updated.
  HMENU handle = menu.Handle();
  int changes = 0;
  menu.OnChange = [&changes](TObject*) { ++changes; };

  menu.Items().Clear();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GetMenuItemCount(handle), 0);

  changes = 0;
  {
    // The bracket closes when this object leaves its block, so the checks inside see the state
    // before the update and those behind it the state after.
    TUpdateScope<TMenu> update(menu);
    for (int i = 0; i < 50; ++i)
      NewItem(menu.Items(), "Neu " + std::to_string(i));
    EXPECT_EQ(changes, 0);
    // The 50 items already exist in the tree, but the system menu still holds none of them.
    EXPECT_EQ(GetMenuItemCount(handle), 0);
  }
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(GetMenuItemCount(handle), 50);
  EXPECT_EQ(MenuText(handle, 0), "Neu 0");
  EXPECT_EQ(MenuText(handle, 49), "Neu 49");

  // A bracket without a change neither rebuilds nor tells.
  changes = 0;
  { TUpdateScope<TMenu> update(menu); }
  EXPECT_EQ(changes, 0);
}

TEST(MenuTest, CommandsAndShortcutsClickItems) {
  TPopupMenu menu(nullptr);
  TMenuItem* file = NewItem(menu.Items(), "&Datei");
  TMenuItem* save = NewItem(*file, "&Speichern", ShortCut('S', {ssCtrl}));
  TMenuItem* hidden = NewItem(*file, "Geheim", ShortCut(VK_F9, {}));
  hidden->SetVisible(false);
  TMenuItem* toggle = NewItem(menu.Items(), "Umschalten", ShortCut('T', {ssCtrl, ssShift}));
  toggle->SetAutoCheck(true);
  std::vector<std::string> clicks;
  for (TMenuItem* item : {save, hidden, toggle})
    item->OnClick = [&clicks](TObject* sender) { clicks.push_back(static_cast<TMenuItem*>(sender)->Caption()); };

  // Save lies one level down, so the dispatch has to search the sub-menus as well.
  EXPECT_TRUE(menu.DispatchCommand(save->Command()));
  // Command 0 belongs to no item, so it is refused and leaves no entry in the click log.
  EXPECT_FALSE(menu.DispatchCommand(0));
  EXPECT_NE(save->Command(), toggle->Command());
  EXPECT_EQ(menu.FindItemByCommand(toggle->Command()), toggle);

  {
    // The key message carries only the key itself. Ctrl and Shift are taken from the keyboard
    // state, which this object sets while it lives.
    HeldKeys ctrl({VK_CONTROL});
    // A match does more than answer true: it clicks the item, which adds to the log checked at the
    // end.
    EXPECT_TRUE(menu.IsShortCut(TMessage{WM_KEYDOWN, 'S', 0, 0}));
    EXPECT_FALSE(menu.IsShortCut(TMessage{WM_KEYDOWN, 'T', 0, 0}));  // Shift is missing
  }
  EXPECT_FALSE(menu.IsShortCut(TMessage{WM_KEYDOWN, 'S', 0, 0}));   // Ctrl is missing
  EXPECT_TRUE(menu.IsShortCut(TMessage{WM_KEYDOWN, VK_F9, 0, 0}));  // hidden items still answer
  {
    HeldKeys ctrl_shift({VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(menu.IsShortCut(TMessage{WM_KEYDOWN, 'T', 0, 0}));
  }
  // AutoCheck flips the mark on a click by shortcut just as on any other click.
  EXPECT_TRUE(toggle->Checked());

  file->SetEnabled(false);  // a disabled parent silences its items
  {
    HeldKeys ctrl({VK_CONTROL});
    EXPECT_FALSE(menu.IsShortCut(TMessage{WM_KEYDOWN, 'S', 0, 0}));
  }
  // The entries come from the dispatched command, Ctrl+S, F9 and Ctrl+Shift+T, in that order. The
  // refused calls added nothing.
  EXPECT_EQ(clicks, (std::vector<std::string>{"&Speichern", "&Speichern", "Geheim", "Umschalten"}));
}

TEST(MenuTest, FormMenuBarAnswersShortcutsAndCommands) {
  auto* form = new TForm(nullptr);
  form->SetBounds(10, 10, 300, 200);
  // The menu lives on the stack without an owner, so it outlives the form, which the checks after
  // Free depend on.
  TMainMenu menu(nullptr);
  TMenuItem* file = NewItem(menu.Items(), "&Datei");
  TMenuItem* save = NewItem(*file, "&Speichern", ShortCut('S', {ssCtrl}));
  TMenuItem* close = NewItem(*file, "&Beenden");
  int saves = 0;
  int closes = 0;
  save->OnClick = [&](TObject*) { ++saves; };
  close->OnClick = [&](TObject*) { ++closes; };
  SetFormMenu(*form, &menu);
  EXPECT_EQ(FormMenu(*form), &menu);
  form->Show();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(form->HandleAllocated());
  EXPECT_EQ(GetMenu(form->WindowHandle()), menu.Handle());

  // A key through the program's message loop reaches the shortcut.
  SetFocus(form->WindowHandle());
  {
    HeldKeys ctrl({VK_CONTROL});
    // Posted rather than sent, so the key passes through the message loop, where shortcuts are
    // tried. Ctrl must stay held until the loop has run.
    PostMessageW(GetFocus(), WM_KEYDOWN, 'S', 1);
    Application->ProcessMessages();
  }
  EXPECT_EQ(saves, 1);
  // The system reports a chosen entry by its command.
  PostMessageW(form->WindowHandle(), WM_COMMAND, MAKEWPARAM(close->Command(), 0), 0);
  // A high word of 0 together with lParam 0 marks the command as coming from a menu.
  Application->ProcessMessages();
  EXPECT_EQ(closes, 1);

  // A new window gets the menu bar again.
  form->RecreateWnd();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(GetMenu(form->WindowHandle()), menu.Handle());

  // Windows destroys a menu bar together with the window it is attached to, so the checks below
  // look at the menu after the form is gone.
  form->Free();
  EXPECT_EQ(menu.WindowHandle(), nullptr);
  // The menu outlived the window intact.
  EXPECT_EQ(GetMenuItemCount(menu.Handle()), 1);
  EXPECT_TRUE(IsMenu(file->Handle()));
}

TEST(MenuTest, PopupMenuIsAnsweredByKeys) {
  TPopupMenu menu(nullptr);
  TMenuItem* open = NewItem(menu.Items(), "&Öffnen");
  TMenuItem* save = NewItem(menu.Items(), "&Speichern");
  std::vector<std::string> events;
  menu.OnPopup = [&](TObject*) { events.push_back("popup"); };
  open->OnClick = [&](TObject*) { events.push_back("open"); };
  save->OnClick = [&](TObject*) { events.push_back("save"); };

  auto answer = [](std::vector<std::pair<UINT, WPARAM>> keys) {
    // The keys are copied into the callback, because it runs during Popup, when this lambda has
    // already returned.
    RunWhileModal([keys] {
      // This is the system's own window class for open menus. While no such window exists the
      // callback answers false and leaves the keys unsent.
      HWND window = FindThreadWindow(L"#32768");
      if (window == nullptr)
        return false;
      for (const auto& [message, key] : keys)
        PostMessageW(window, message, key, 0);
      return true;
    });
  };
  // The first Down selects Öffnen, the second Speichern, and Return chooses it. This has to be
  // arranged first, because Popup returns only when the menu has closed.
  answer({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}});
  menu.Popup(100, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "save"}));
  EXPECT_FALSE(menu.Showing());

  events.clear();
  answer({{WM_CHAR, 's'}});  // the underlined letter
  menu.Popup(50, 60);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "save"}));

  events.clear();
  answer({{WM_KEYDOWN, VK_ESCAPE}});
  menu.Popup(50, 60);
  // OnPopup comes before the menu is shown, so it is logged even when Escape closes the menu
  // without a choice.
  EXPECT_EQ(events, (std::vector<std::string>{"popup"}));

  // A control's context menu request goes through the same way.
  TComponent control_stand_in(nullptr);
  events.clear();
  answer({{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}});
  menu.SetPopupComponent(&control_stand_in);
  menu.Popup(10, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "open"}));
  EXPECT_EQ(menu.PopupComponent(), &control_stand_in);
}

TEST(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawn) {
  TPopupMenu menu(nullptr);
  menu.SetOwnerDraw(true);
  TMenuItem* first = NewItem(menu.Items(), "Erster");
  TMenuItem* second = NewItem(menu.Items(), "Zweiter", ShortCut('Z', {ssCtrl}));
  NewItem(menu.Items(), "-");
  // Both lists are filled while the popup is open and are read only after it has closed.
  std::vector<std::string> measured;
  std::vector<int> drawn_heights;
  first->OnMeasureItem = [&](TObject*, TCanvas&, int32_t& width, int32_t& height) {
    measured.push_back("first");
    // The handler's size is passed back through the references. Its 30 pixels must reappear as the
    // height of the rectangle in the draw event.
    width = 120;
    height = 30;
  };
  first->OnDrawItem = [&](TObject*, TCanvas& canvas, TRect rect, bool) {
    drawn_heights.push_back(rect.Height());
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(rect);
  };
  // The second uses the toolkit's drawing, with an image.
  TImageList images(16, 16);
  TBitmap glyph(16, 16, pf24bit);
  glyph.Canvas().Brush().SetColor(clBlue);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  images.Add(glyph, nullptr);
  menu.SetImages(&images);
  second->SetImageIndex(0);

  COLORREF first_pixel = CLR_INVALID;
  COLORREF image_pixel = CLR_INVALID;
  RunWhileModal([&] {
    HWND window = FindThreadWindow(L"#32768");
    // The window may exist before its items are painted, so the callback also waits for the first
    // draw before it samples pixels.
    if (window == nullptr || drawn_heights.empty())
      return false;
    HDC dc = GetDC(window);
    RECT first_rect{};
    RECT second_rect{};
    GetMenuItemRect(nullptr, menu.Handle(), 0, &first_rect);
    GetMenuItemRect(nullptr, menu.Handle(), 1, &second_rect);
    POINT origin{0, 0};
    // Item rectangles come in screen coordinates while the device context counts from the window's
    // client corner, so that corner is subtracted.
    ClientToScreen(window, &origin);
    first_pixel = GetPixel(dc, first_rect.left - origin.x + 10, first_rect.top - origin.y + 10);
    // The 8 is half of the 16-pixel image, so the sample falls inside the blue glyph at the left
    // of the item.
    image_pixel =
        GetPixel(dc, second_rect.left - origin.x + 2 + 8, (second_rect.top + second_rect.bottom) / 2 - origin.y);
    ReleaseDC(window, dc);
    // Closes the menu so that Popup below can return.
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  });
  menu.Popup(20, 20);
  // The list holds one entry because only the first item has a handler and it is asked once for
  // its size.
  EXPECT_EQ(measured, (std::vector<std::string>{"first"}));
  ASSERT_FALSE(drawn_heights.empty());
  EXPECT_EQ(drawn_heights[0], 30);
  EXPECT_EQ(first_pixel, RGB(255, 0, 0));
  EXPECT_EQ(image_pixel, RGB(0, 0, 255));

  // Measuring outside a shown menu, as callers that size popups do.
  HDC screen = GetDC(nullptr);
  TCanvas canvas;
  canvas.SetHandle(screen);
  int32_t width = 0;
  int32_t height = 0;
  second->MeasureItem(canvas, width, height);
  // The canvas only borrows the screen's device context and has to let go of it before it is
  // released.
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, screen);
  // The image sets the least height: 16 pixels and 4 more make 20.
  EXPECT_GE(height, 16 + 4);
  EXPECT_GT(width, 16);
}

TEST(MenuTest, FreeingItemsInAnyOrderIsSafe) {
  TComponent owner(nullptr);
  auto* menu = new TMainMenu(&owner);
  for (int i = 0; i < 3; ++i) {
    // Each item is known to two others, the owner and the parent item. Deleting it must take it
    // out of both, or it would be freed twice.
    auto* top = new TMenuItem(&owner);
    top->SetCaption("Top");
    menu->Items().Add(top);
    for (int j = 0; j < 3; ++j) {
      auto* sub = new TMenuItem(&owner);
      sub->SetCaption("Sub");
      top->Add(sub);
    }
  }
  // The system menu is built before the deletions, so they have to update it as well as the tree.
  menu->Handle();
  delete menu->Items()[1]->Items(0);
  EXPECT_EQ(menu->Items()[1]->Count(), 2);
  // This entry still has its three sub-items. The bar goes from three entries to two.
  delete menu->Items()[2];
  EXPECT_EQ(GetMenuItemCount(menu->Handle()), 2);
  // The owner frees the rest: items first (the newest first), then the menu.
}

TEST(MenuTest, ManyMenusLeaveNoHandlesBehind) {
  // Both menus live on the stack, so the end of each round runs their destructors, which have to
  // give back everything the round built.
  auto round = [] {
    TMainMenu bar(nullptr);
    TPopupMenu popup(nullptr);
    for (TMenu* menu : std::initializer_list<TMenu*>{&bar, &popup}) {
      for (int i = 0; i < 4; ++i) {
        TMenuItem* top = NewItem(menu->Items(), "Top");
        for (int j = 0; j < 3; ++j)
          NewItem(*top, "Sub", ShortCut(static_cast<uint16_t>('A' + j), {ssCtrl}));
      }
      menu->Handle();
      // After the system menus exist, one sub-menu is emptied and another hidden, so handles that
      // drop out of the tree early are counted too.
      menu->Items()[0]->Clear();
      menu->Items()[1]->SetVisible(false);
    }
  };
  toolkit_test::ExpectNoHandleLeaks(1000, round);
}

}  // namespace
