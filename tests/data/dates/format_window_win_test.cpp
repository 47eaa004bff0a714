/*
 * Sends real Windows messages to the controller's window and checks which of them reread the user
 * locale and reach the listener. The window exists only while a listener is registered, so the
 * listener is added before the handle is asked for, and the handle is dead after its removal.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "data/dates/format_controller.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/application.h"

namespace {

class Listener : public IlxFormatListener, public IlxTimeChangeListener {
 public:
  void FormatsChanged() override { ++formats_changed; }
  void SystemTimeChanged() override { ++time_changed; }
  int formats_changed = 0;
  int time_changed = 0;
};

LRESULT SendSettingChange(HWND window, WPARAM wparam, const wchar_t* section) {
  return SendMessageW(window, WM_SETTINGCHANGE, wparam, reinterpret_cast<LPARAM>(section));
}

TEST(FormatControllerWindowTest, SystemBroadcastsReachTheListeners) {
  TlxFormatController& controller = lxGetFormatController();
  Listener listener;
  controller.AddListener(&listener);
  const HWND window = reinterpret_cast<HWND>(controller.WindowHandle());
  ASSERT_TRUE(IsWindow(window));

  TScopedLocale locale("de-DE");
  // Compared by address, so a reload counts even if the machine's locale is German too.
  const TLocale* german = &UserLocale();
  const int before = listener.formats_changed;

  EXPECT_EQ(SendSettingChange(window, 0, L"Policy"), 0);
  EXPECT_EQ(SendSettingChange(window, 1, L"intl"), 0);
  EXPECT_EQ(&UserLocale(), german);
  EXPECT_EQ(listener.formats_changed, before);

  // The application's switch turns the reload off; it is set back at once because the last intl
  // message below needs it on.
  GetApplication()->SetUpdateFormatSettings(false);
  EXPECT_EQ(SendSettingChange(window, 0, L"intl"), 0);
  GetApplication()->SetUpdateFormatSettings(true);
  EXPECT_EQ(&UserLocale(), german);
  EXPECT_EQ(listener.formats_changed, before);

  EXPECT_EQ(SendSettingChange(window, 0, L"intl"), 0);
  EXPECT_NE(&UserLocale(), german);  // the user's own settings were read again
  EXPECT_EQ(listener.formats_changed, before + 1);
  // The remainder turns 7 into 0, the controller's Sunday, and keeps 1 to 6.
  EXPECT_EQ(controller.WeekStartDay(), UserLocale().Settings().FirstDayOfWeek % 7);

  EXPECT_EQ(listener.time_changed, 0);
  EXPECT_EQ(SendMessageW(window, WM_TIMECHANGE, 0, 0), 0);
  EXPECT_EQ(listener.time_changed, 1);

  controller.RemoveListener(&listener);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
