/*
 * Reports the desktop's size, work area and monitors by asking Windows at each call, and keeps
 * what the program itself must remember: the cursor table, the list of forms, and the focused form
 * and control. The constructor fills the table with shared system cursors and two built from
 * character drawings, then reads the menu and icon fonts. Cursor ids are looked up in one map,
 * while a separate list holds the handles to destroy, because shared cursors must not be
 * destroyed. The monitor list is rebuilt for each question, so a display that is added or removed
 * shows up at the next call.
 */
#include "platform/toolkit/screen.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/toolkit/callback_error.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"

namespace {

// The toolkit's own cursor shapes, 32 x 32: 'X' black, '.' white, anything
// else see-through. The hot spot is the top-left tip.
constexpr std::array<std::string_view, 22> kDragCursorRows{
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XXXXXXXXXX",
    "      X........X",
    "      X........X",
    "      X........X",
    "      X........X",
    "      XXXXXXXXXX",
};

constexpr std::array<std::string_view, 24> kMultiDragCursorRows{
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..XXXXXXXX",
    "      XXXXXXXXX.X",
    "      X........X.X",
    "      X........X.X",
    "      X........X.X",
    "      X........X.X",
    "      XXXXXXXXXX.X",
    "        X........X",
    "        XXXXXXXXXX",
};

// Turns a drawing into the two one-bit masks of a cursor. A pixel is see-through with AND 1 and
// XOR 0, black with both 0, and white with AND 0 and XOR 1. Rows may be shorter than 32
// characters, but there must be at most 32 of them, since only the columns are checked against the
// size.
template <size_t N>
HCURSOR CursorFromRows(const std::array<std::string_view, N>& rows) {
  constexpr int kSize = 32;
  std::array<uint8_t, kSize * kSize / 8> and_mask;
  std::array<uint8_t, kSize * kSize / 8> xor_mask{};
  and_mask.fill(0xFF);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size() && x < kSize; ++x) {
      const char pixel = rows[y][x];
      if (pixel != 'X' && pixel != '.')
        continue;
      // Each row takes 4 bytes, leftmost pixel in the highest bit: x = 9, y = 10 gives byte 40 + 1
      // = 41 and bit 0x80 >> 1 = 0x40.
      const size_t byte = y * kSize / 8 + x / 8;
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      and_mask[byte] &= static_cast<uint8_t>(~bit);
      if (pixel == '.')
        xor_mask[byte] |= bit;
    }
  }
  return CreateCursor(GetModuleHandleW(nullptr), 0, 0, kSize, kSize, and_mask.data(), xor_mask.data());
}

struct SystemCursor {
  TCursor id;
  LPCSTR shape;
};

// Several ids may share a shape. The entry for crDefault is needed, as it is the fallback for ids
// without an entry.
const std::array kSystemCursors{
    SystemCursor{crDefault, IDC_ARROW},
    SystemCursor{crArrow, IDC_ARROW},
    SystemCursor{crCross, IDC_CROSS},
    SystemCursor{crIBeam, IDC_IBEAM},
    SystemCursor{crSizeNESW, IDC_SIZENESW},
    SystemCursor{crSizeNS, IDC_SIZENS},
    SystemCursor{crSizeNWSE, IDC_SIZENWSE},
    SystemCursor{crSizeWE, IDC_SIZEWE},
    SystemCursor{crUpArrow, IDC_UPARROW},
    SystemCursor{crHourGlass, IDC_WAIT},
    SystemCursor{crNoDrop, IDC_NO},
    SystemCursor{crHSplit, IDC_SIZEWE},
    SystemCursor{crVSplit, IDC_SIZENS},
    SystemCursor{crSQLWait, IDC_WAIT},
    SystemCursor{crNo, IDC_NO},
    SystemCursor{crAppStart, IDC_APPSTARTING},
    SystemCursor{crHelp, IDC_HELP},
    SystemCursor{crHandPoint, IDC_HAND},
    SystemCursor{crSizeAll, IDC_SIZEALL},
};

// What the enumeration callback fills in, passed to it by address through the LPARAM.
struct MonitorSearch {
  std::vector<TMonitor> monitors;
  TCallbackError error;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* search = reinterpret_cast<MonitorSearch*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // A monitor that cannot be described is passed over and the enumeration goes on. Numbers come
  // from the size of the list, so they stay without gaps: if the second of three fails, the third
  // gets number 1.
  if (!GetMonitorInfoW(monitor, &info))
    return TRUE;
  TMonitor entry;
  entry.Handle = monitor;
  entry.MonitorNum = static_cast<int32_t>(search->monitors.size());
  entry.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  entry.BoundsRect = info.rcMonitor;
  entry.WorkareaRect = info.rcWork;
  // Growing the list can throw, and an exception must not unwind through the system's enumeration
  // code, so the push runs inside the error holder. AllMonitors asks the holder once the
  // enumeration is over.
  return search->error.Run([&] { search->monitors.push_back(entry); });
}

std::vector<TMonitor> AllMonitors() {
  MonitorSearch search;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&search));
  search.error.ThrowIfAny();
  return std::move(search.monitors);
}

TMonitor MonitorOf(HMONITOR handle) {
  for (const TMonitor& monitor : AllMonitors())
    if (monitor.Handle == handle)
      return monitor;
  // A monitor with a null Handle stands for "not found", for example when its details could not be
  // read.
  return {};
}

}  // namespace

HCURSOR SystemArrowCursor() {
  static const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  return arrow;
}

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), menu_font_(std::make_unique<TFont>()), icon_font_(std::make_unique<TFont>()) {
  pixels_per_inch_ = GetDeviceCaps(TWindowDC().Handle(), LOGPIXELSY);
  CreateToolkitCursors();
  ReadSystemFonts();
}

TScreen::~TScreen() {
  for (HCURSOR cursor : owned_cursors_)
    DestroyCursor(cursor);
}

void TScreen::CreateToolkitCursors() {
  for (const SystemCursor& entry : kSystemCursors)
    cursors_[entry.id] = LoadCursorA(nullptr, entry.shape);
  // An entry holding null is not the same as no entry: crNone finds its null and hides the
  // pointer, where a missing id would show the arrow.
  cursors_[crNone] = nullptr;
  // When the cursor cannot be created, its id stays out of the map and so gives the arrow.
  if (HCURSOR drag = CursorFromRows(kDragCursorRows)) {
    cursors_[crDrag] = drag;
    owned_cursors_.push_back(drag);
  }
  if (HCURSOR multi_drag = CursorFromRows(kMultiDragCursorRows)) {
    cursors_[crMultiDrag] = multi_drag;
    owned_cursors_.push_back(multi_drag);
  }
}

void TScreen::ReadSystemFonts() {
  NONCLIENTMETRICSW metrics{};
  // The system checks the structure by its size, so this must be set before the call. If a query
  // fails, the font stays as it was constructed.
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    menu_font_->SetHandle(CreateFontIndirectW(&metrics.lfMenuFont));
  LOGFONTW icon_font{};
  if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon_font), &icon_font, 0))
    icon_font_->SetHandle(CreateFontIndirectW(&icon_font));
}

int32_t TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int32_t TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

// The origin is that of the primary monitor, so left and top can be negative: with a second
// 1920-pixel monitor to the left of a primary one as wide, left is -1920 and the width 3840.
TRect TScreen::DesktopRect() const {
  const int32_t left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int32_t top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(left, top, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    return Rect(0, 0, Width(), Height());
  return area;
}

int32_t TScreen::MonitorCount() const { return static_cast<int32_t>(AllMonitors().size()); }

TMonitor TScreen::Monitors(int32_t index) const {
  // One snapshot serves both the check and the access. The count can change after an earlier
  // MonitorCount, so a loop over the indexes may still meet EListError.
  const std::vector<TMonitor> monitors = AllMonitors();
  if (index < 0 || index >= static_cast<int32_t>(monitors.size()))
    throw EListError::IndexOutOfBounds(index);
  return monitors[static_cast<size_t>(index)];
}

TMonitor TScreen::MonitorFromPoint(TPoint point) const {
  // A point outside the monitors gives the nearest one.
  return MonitorOf(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

void TScreen::SetCursor(TCursor cursor) {
  // Stored before any message is sent, so a window that reads Cursor while answering WM_SETCURSOR
  // sees the new value.
  cursor_ = cursor;
  if (cursor != crDefault) {
    ::SetCursor(Cursors(cursor));
    return;
  }
  // Back to what the window under the mouse wants: ask it as the system
  // would after a mouse move.
  POINT point{};
  GetCursorPos(&point);
  HWND window = WindowFromPoint(point);
  // Only a window of this thread is asked; sending to another thread's window would wait for that
  // thread to answer.
  if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word, so the hit test has to come first.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
    return;
  }
  ::SetCursor(Cursors(crDefault));
}

HCURSOR TScreen::Cursors(TCursor id) {
  const auto found = cursors_.find(id);
  if (found != cursors_.end())
    return found->second;
  return cursors_[crDefault];
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
  const auto found = cursors_.find(id);
  if (found != cursors_.end()) {
    const auto owned = std::find(owned_cursors_.begin(), owned_cursors_.end(), found->second);
    // The old handle is destroyed only if the screen owns it.
    if (owned != owned_cursors_.end() && found->second != cursor) {
      DestroyCursor(found->second);
      owned_cursors_.erase(owned);
    }
  }
  // Null removes the entry, after which the id gives the arrow; crNone keeps its null.
  if (cursor == nullptr && id != crNone) {
    cursors_.erase(id);
    return;
  }
  cursors_[id] = cursor;
  // Only handles set under positive ids are taken over for destruction.
  if (cursor != nullptr && id > 0)
    owned_cursors_.push_back(cursor);
}

TCustomForm* TScreen::Forms(int32_t index) const {
  if (index < 0 || index >= FormCount())
    throw EListError::IndexOutOfBounds(index);
  return forms_[static_cast<size_t>(index)];
}

void TScreen::AddForm(TCustomForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

void TScreen::SetFocusedForm(TCustomForm* form, TWinControl* control) {
  const bool form_changed = active_form_.Get() != form;
  const bool control_changed = active_control_.Get() != control;
  // Both references change before either event fires, so a handler of the control's event already
  // sees the new form as well.
  active_form_ = TWeakRef<TCustomForm>(form);
  active_control_ = TWeakRef<TWinControl>(control);
  if (control_changed && OnActiveControlChange)
    OnActiveControlChange(this);
  if (form_changed && OnActiveFormChange)
    OnActiveFormChange(this);
}

TPoint TMouse::CursorPos() const {
  POINT point{};
  GetCursorPos(&point);
  return point;
}

void TMouse::SetCursorPos(TPoint point) { ::SetCursorPos(point.X, point.Y); }

bool TMouse::WheelPresent() const { return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0; }

int32_t TMouse::WheelScrollLines() const {
  // Stays 3 if the query fails. The "one page per notch" setting, WHEEL_PAGESCROLL, is 0xFFFFFFFF
  // and comes out as -1, which callers must treat separately from a line count.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int32_t>(lines);
}

bool TMouse::MousePresent() const { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }

TScreen* GetScreen() {
  static TScreen* screen = new TScreen(nullptr);  // lives for the process
  return screen;
}

TMouse* GetMouse() {
  static TMouse mouse;
  return &mouse;
}
