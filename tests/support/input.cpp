/*
 * Produces mouse and keyboard input by two routes. The Send functions pass client coordinates or
 * keys straight to the window procedure with SendMessage, which has handled them when the call
 * returns. The Input functions queue events in the system with SendInput, so the target sees them
 * only when its thread pumps messages. The Input functions that press a mouse button record the
 * press per thread, and InputClick reads that record before it clicks.
 */
#include "tests/support/input.h"

#include <cstdlib>
#include <vector>

namespace test_support {
namespace {

// The WORD casts keep the low 16 bits of each coordinate, so -1 travels as 0xFFFF and a receiver
// that reads signed words gets -1 back.
LPARAM PointParam(POINT point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

// Bit 0 is a repeat count of 1 and the scan code starts at bit 16; a release also sets bit 30 (the
// key was down) and bit 31 (it is going up). Scan code 0x1E gives 0x001E0001 for the press and
// 0xC01E0001 in the low 32 bits for the release.
LPARAM KeyParam(UINT virtual_key, bool key_up) {
  const UINT scan_code = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
  LPARAM lparam = 1 | (static_cast<LPARAM>(scan_code) << 16);
  if (key_up)
    lparam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return lparam;
}

INPUT KeyInput(UINT virtual_key, bool key_up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtual_key);
  input.ki.dwFlags = key_up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Where and when this thread's input last pressed a mouse button.
struct TLastPress {
  bool any = false;
  POINT screen_point{};
  ULONGLONG tick = 0;
};

TLastPress& LastPress() {
  thread_local TLastPress press;
  return press;
}

void NotePress(POINT screen_point) { LastPress() = {true, screen_point, GetTickCount64()}; }

// A test clicks faster than a hand: a click near the last press, within the
// double-click time, would be the second click of a double click. A single
// click waits that time out, as a user's second click does.
void WaitOutDoubleClick(POINT screen_point) {
  const TLastPress& last = LastPress();
  // The system's double-click rectangle is centred on the first press, hence the halves: with a
  // width of 4, a click 2 pixels away still waits, one 3 pixels away does not.
  if (!last.any || std::abs(screen_point.x - last.screen_point.x) > GetSystemMetrics(SM_CXDOUBLECLK) / 2 ||
      std::abs(screen_point.y - last.screen_point.y) > GetSystemMetrics(SM_CYDOUBLECLK) / 2)
    return;
  const ULONGLONG apart = GetDoubleClickTime() + 50;
  const ULONGLONG since = GetTickCount64() - last.tick;
  // The times are unsigned, so the comparison must come before the subtraction. With a
  // double-click time of 500 ms and 200 ms gone, this sleeps 350 ms.
  if (since < apart)
    Sleep(static_cast<DWORD>(apart - since));
}

}  // namespace

void SendClick(HWND window, POINT client_point, MouseButton button) {
  const bool left = button == MouseButton::kLeft;
  const LPARAM where = PointParam(client_point);
  SendMessageA(window, WM_MOUSEMOVE, 0, where);
  // The key state describes the buttons after the change: the pressed button is in it on the way
  // down and gone on the way up.
  SendMessageA(window, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON, where);
  SendMessageA(window, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, where);
}

void SendDoubleClick(HWND window, POINT client_point) {
  const LPARAM where = PointParam(client_point);
  SendClick(window, client_point);
  // The system replaces the second button-down with a double-click message, so the sequence is
  // down, up, double click, up.
  SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  SendMessageA(window, WM_LBUTTONUP, 0, where);
}

void SendMouseMove(HWND window, POINT client_point, WPARAM key_state) {
  SendMessageA(window, WM_MOUSEMOVE, key_state, PointParam(client_point));
}

void SendKey(HWND window, UINT virtual_key, bool shift, bool control) {
  // The receiver asks GetKeyState for modifiers, so hold them for real.
  std::vector<INPUT> held;
  if (shift)
    held.push_back(KeyInput(VK_SHIFT, false));
  if (control)
    held.push_back(KeyInput(VK_CONTROL, false));
  if (!held.empty())
    SendInput(static_cast<UINT>(held.size()), held.data(), sizeof(INPUT));

  SendMessageA(window, WM_KEYDOWN, virtual_key, KeyParam(virtual_key, false));
  SendMessageA(window, WM_KEYUP, virtual_key, KeyParam(virtual_key, true));

  // The press records are reused as releases, so exactly the modifiers pressed above are let go;
  // otherwise they would stay down for later input.
  for (INPUT& input : held)
    input.ki.dwFlags = KEYEVENTF_KEYUP;
  if (!held.empty())
    SendInput(static_cast<UINT>(held.size()), held.data(), sizeof(INPUT));
}

void SendText(HWND window, const std::string& text) {
  // The first call only measures and the second fills the string. Empty text yields length 0 and
  // no messages; a character outside the basic plane yields two units and so two messages.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  for (wchar_t unit : wide)
    SendMessageW(window, WM_CHAR, unit, 1);
}

void InputClick(HWND window, POINT client_point, MouseButton button) {
  POINT screen_point = client_point;
  ClientToScreen(window, &screen_point);
  // This must run before NotePress, or the click would be measured against itself. The cursor must
  // also be in place before SendInput, as the button events carry no position.
  WaitOutDoubleClick(screen_point);
  SetCursorPos(screen_point.x, screen_point.y);
  NotePress(screen_point);
  const bool left = button == MouseButton::kLeft;
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

void InputDoubleClick(HWND window, POINT client_point) {
  POINT screen_point = client_point;
  ClientToScreen(window, &screen_point);
  SetCursorPos(screen_point.x, screen_point.y);
  NotePress(screen_point);
  INPUT inputs[4] = {};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
  SendInput(4, inputs, sizeof(INPUT));
}

void InputMouseAt(POINT screen_point, DWORD button_flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input spans the primary screen as 0 to 65535, so the last pixel must map to 65535. At
  // a width of 1920, x = 1919 gives 65535 and x = 960 gives 32785.
  input.mi.dx = MulDiv(screen_point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen_point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button_flags;
  SendInput(1, &input, sizeof(INPUT));
  if ((button_flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN)) != 0)
    NotePress(screen_point);
}

// The modifiers enclose the key and are released in reverse order. One SendInput call keeps other
// input from slipping in between.
void InputKey(UINT virtual_key, bool shift, bool control) {
  std::vector<INPUT> inputs;
  if (shift)
    inputs.push_back(KeyInput(VK_SHIFT, false));
  if (control)
    inputs.push_back(KeyInput(VK_CONTROL, false));
  inputs.push_back(KeyInput(virtual_key, false));
  inputs.push_back(KeyInput(virtual_key, true));
  if (control)
    inputs.push_back(KeyInput(VK_CONTROL, true));
  if (shift)
    inputs.push_back(KeyInput(VK_SHIFT, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void InputAltKey(UINT virtual_key) {
  INPUT inputs[4] = {KeyInput(VK_MENU, false), KeyInput(virtual_key, false), KeyInput(virtual_key, true),
                     KeyInput(VK_MENU, true)};
  SendInput(4, inputs, sizeof(INPUT));
}

void InputWheelAt(POINT screen_point, int delta) {
  SetCursorPos(screen_point.x, screen_point.y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The cast keeps the bits of a negative delta: -120 is stored as 0xFFFFFF88.
  input.mi.mouseData = static_cast<DWORD>(delta);
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  SendInput(1, &input, sizeof(INPUT));
}

}  // namespace test_support
