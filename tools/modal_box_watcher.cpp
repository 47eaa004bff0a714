// Waits until a box of the system's dialog manager (window class "#32770":
// a message box, a message dialog, a file dialog) is shown on the desktop,
// prints one line "box <title>: <text>" for it and ends with 0. A box on a
// desktop nobody watches waits for a click that never comes, and the
// program that shows it uses no CPU while it waits: scripts/bench runs this
// beside each Windows benchmark program so that such a program is ended at
// once and its box named, rather than holding the run until its time limit.
//
//   modal_box_watcher.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/program_failure_win.h"
#include "platform/rtl/text.h"

namespace {

constexpr DWORD kLookEveryMs = 250;

std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0)
    return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, reinterpret_cast<LPWSTR>(text.data()), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

std::u16string ClassName(HWND window) {
  char16_t name[64] = {};
  const int length = GetClassNameW(window, reinterpret_cast<LPWSTR>(name), static_cast<int>(std::size(name)));
  return std::u16string(name, static_cast<size_t>(std::max(length, 0)));
}

// One line of output: the box's line breaks become blanks.
std::u16string OnOneLine(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\r' || c == u'\n' || c == u'\t')
      c = u' ';
  return text;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM lparam) {
  auto& texts = *reinterpret_cast<std::u16string*>(lparam);
  const std::u16string text = WindowText(child);
  // The message stands in static controls; buttons only answer it.
  if (text.empty() || ClassName(child) != u"Static")
    return TRUE;
  if (!texts.empty())
    texts += u' ';
  texts += OnOneLine(text);
  return TRUE;
}

BOOL CALLBACK FindVisibleBox(HWND window, LPARAM lparam) {
  if (!IsWindowVisible(window) || ClassName(window) != u"#32770")
    return TRUE;
  *reinterpret_cast<HWND*>(lparam) = window;
  return FALSE;
}

HWND VisibleBox() {
  HWND box = nullptr;
  EnumWindows(FindVisibleBox, reinterpret_cast<LPARAM>(&box));
  return box;
}

std::string Description(HWND box) {
  std::u16string texts;
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&texts));
  return Utf16ToUtf8(OnOneLine(WindowText(box))) + ": " + Utf16ToUtf8(texts);
}

int WaitForBox() {
  for (;;) {
    if (HWND box = VisibleBox()) {
      std::printf("box %s\n", Description(box).c_str());
      std::fflush(stdout);
      return 0;
    }
    Sleep(kLookEveryMs);
  }
}

}  // namespace

int main() { return RunReportingFailure(WaitForBox); }
