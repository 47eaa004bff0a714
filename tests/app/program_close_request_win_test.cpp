// The print tool ended as `taskkill /PID` ends it: a close request
// (WM_CLOSE, posted) to every top-level window of its process, the hidden
// ones among them (the printer box's list window, the application's own
// window), in whatever order they come. Whichever window hears first, the
// program ends as it ends by its close box, and the settings file keeps the
// stored printer, or the one the user chose, and the window's place.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/ini_file.h"
#include "platform/rtl/text.h"
#include "tests/app/program_process_win.h"
#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_finder.h"

namespace program_close_request_win_test {

namespace fs = std::filesystem;
using program_process::ProgramPath;

// A top-level window named so that a later run of the program finds its
// like: its class, and its place among the windows of that class.
struct TNamedWindow {
  std::string name;
  HWND window;
};

std::vector<TNamedWindow> TopLevelWindowsOf(DWORD process_id) {
  struct TSearch {
    DWORD process_id;
    std::vector<HWND> found;
  } search{process_id, {}};
  EnumWindows(
      [](HWND window, LPARAM lparam) -> BOOL {
        auto* state = reinterpret_cast<TSearch*>(lparam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == state->process_id)
          state->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  std::map<std::string, int> seen;
  std::vector<TNamedWindow> named;
  for (HWND window : search.found) {
    const std::string class_name = test_support::WindowClassName(window);
    named.push_back({class_name + " " + std::to_string(++seen[class_name]), window});
  }
  return named;
}

// Posts the close request to the window named `first`, then to every other
// top-level window of the process, as taskkill posts it to all of them.
// False when the process has no window of that name.
bool CloseAsTaskkillDoes(DWORD process_id, const std::string& first) {
  const std::vector<TNamedWindow> windows = TopLevelWindowsOf(process_id);
  const auto found =
      std::find_if(windows.begin(), windows.end(), [&](const TNamedWindow& named) { return named.name == first; });
  if (found == windows.end())
    return false;
  PostMessageW(found->window, WM_CLOSE, 0, 0);
  for (const TNamedWindow& named : windows) {
    if (named.window != found->window)
      PostMessageW(named.window, WM_CLOSE, 0, 0);
  }
  return true;
}

// The program started from a folder whose program INI names `printer`,
// with its main window shown.
struct TStartedProgram {
  explicit TStartedProgram(const std::string& printer) {
    folder = test_support::MakeTemporaryFolder("close-request");
    std::ofstream(fs::u8path(folder + "Setting.Ini"), std::ios::binary)
        << "[INI-DATEI]\r\nGlobal=.\r\n[Fensterpositionen]\r\nfmMain=110,90,700,320\r\n";
    std::ofstream(fs::u8path(folder + "LumarPdfPrinter.ini"), std::ios::binary)
        << "[Drucker]\r\nName=" << printer << "\r\n";
    if (!program.Start(ProgramPath(), "", folder))
      return;
    window = program.WaitForWindow("Lumar PDF-Printer", 30000);
    if (window != nullptr)
      test_support::PumpUntil([&] { return IsWindowVisible(window) != FALSE; });
  }

  std::string StoredPrinter() const {
    return TMemIniFile(folder + "LumarPdfPrinter.ini").ReadString("Drucker", "Name", "(kein Eintrag)");
  }
  std::string StoredPlace() const {
    return TMemIniFile(folder + "Setting.Ini").ReadString("Fensterpositionen", "fmMain", "(kein Eintrag)");
  }

  std::string folder;
  test_support::HelperProcess program;
  HWND window = nullptr;
};

HWND PrinterBoxOf(HWND window) {
  return program_process::FindChild(window,
                                    [](HWND child) { return test_support::WindowClassName(child) == "TComboBox"; });
}

// The box's text, asked of the box itself: the system answers another
// process's GetWindowText with the window's caption, which a combo box does
// not keep.
std::string BoxText(HWND box) {
  wchar_t text[256] = {};
  SendMessageW(box, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
}

TEST(ProgramCloseRequest, KeepsTheStoredPrinterWhicheverWindowHearsFirst) {
  std::vector<std::string> names;
  {
    TStartedProgram probe("Datei");
    ASSERT_NE(probe.window, nullptr);
    for (const TNamedWindow& named : TopLevelWindowsOf(probe.program.id()))
      names.push_back(named.name);
    PostMessageW(probe.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(probe.program.WaitForExit(30000), 0u);
  }
  std::string listed;
  for (const std::string& name : names)
    listed += name + "; ";
  ASSERT_NE(std::find(names.begin(), names.end(), "ComboLBox 1"), names.end())
      << "the printer box's list is a top-level window of its own: " << listed;

  for (const std::string& first : names) {
    SCOPED_TRACE("the close request reaches " + first + " first");
    TStartedProgram started("Datei");
    ASSERT_NE(started.window, nullptr);
    HWND box = PrinterBoxOf(started.window);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(BoxText(box), "Datei");

    ASSERT_TRUE(CloseAsTaskkillDoes(started.program.id(), first));

    EXPECT_EQ(started.program.WaitForExit(30000), 0u);
    EXPECT_EQ(started.StoredPrinter(), "Datei");
    EXPECT_EQ(started.StoredPlace(), "110,90,700,320");
  }
}

TEST(ProgramCloseRequest, StoresThePrinterTheUserChoseWhenTheListHearsFirst) {
  TStartedProgram started("Datei");
  ASSERT_NE(started.window, nullptr);
  HWND box = PrinterBoxOf(started.window);
  ASSERT_NE(box, nullptr);
  // The item above the stored printer ("Default" is first), picked by key
  // as the user picks it.
  PostMessageW(box, WM_KEYDOWN, VK_UP, 1);
  PostMessageW(box, WM_KEYUP, VK_UP, 0xC0000001);
  ASSERT_TRUE(test_support::PumpUntil([&] { return BoxText(box) != "Datei"; }, 10000));
  const std::string chosen = BoxText(box);
  ASSERT_FALSE(chosen.empty());

  ASSERT_TRUE(CloseAsTaskkillDoes(started.program.id(), "ComboLBox 1"));

  EXPECT_EQ(started.program.WaitForExit(30000), 0u);
  EXPECT_EQ(started.StoredPrinter(), chosen);
}

// The window place is the other setting the end writes from a window: a
// window minimized when the close request comes shows its icon's bounds,
// parked off the desktop, and a maximized one the bounds of the whole
// screen; neither must replace the place the user gave it, to which the
// window returns when restored and at the next start.
TEST(ProgramCloseRequest, AMinimizedOrMaximizedWindowKeepsItsPlace) {
  struct TShownAs {
    const char* name;
    int show_command;
    BOOL (*holds)(HWND window);
  };
  const TShownAs cases[] = {
      {"minimized", SW_MINIMIZE, [](HWND window) { return IsIconic(window); }},
      {"maximized", SW_MAXIMIZE, [](HWND window) { return IsZoomed(window); }},
  };
  for (const TShownAs& shown : cases) {
    SCOPED_TRACE(shown.name);
    TStartedProgram started("Datei");
    ASSERT_NE(started.window, nullptr);
    ShowWindow(started.window, shown.show_command);
    ASSERT_TRUE(test_support::PumpUntil([&] { return shown.holds(started.window) != FALSE; }, 10000));

    ASSERT_TRUE(CloseAsTaskkillDoes(started.program.id(), "ComboLBox 1"));

    EXPECT_EQ(started.program.WaitForExit(30000), 0u);
    EXPECT_EQ(started.StoredPlace(), "110,90,700,320");
    EXPECT_EQ(started.StoredPrinter(), "Datei");
  }
}

}  // namespace program_close_request_win_test
