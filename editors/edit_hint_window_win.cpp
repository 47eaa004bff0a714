/*
 * Shows one line of hint text in a topmost popup window that does not take activation. A caller
 * first measures the text with CalcHintRect, directly or through lxCalcEditHintBounds, and passes
 * the rectangle to ActivateHint, which keeps the text for Paint and shows the window. Window
 * messages reach the object through the pointer kept in GWLP_USERDATA, so a paint without that
 * pointer falls to the default procedure.
 */
#include "editors/edit_hint_window_win.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"LxEditHintWindow";
constexpr int32_t kBorderWidth = 1;
// Space between the border and the text, per side.
constexpr int32_t kTextMargin = 2;
constexpr UINT kTextFlags = DT_NOPREFIX | DT_LEFT | DT_SINGLELINE;

void RegisterHintWindowClass(WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // Registering the same class name twice in one module fails, so windows after the first reuse
  // the class found here.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClassName, &existing))
    return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_SAVEBITS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  window_class.lpszClassName = kWindowClassName;
  RegisterClassExW(&window_class);
}

// The caller owns the returned font. Null is a valid result: measuring and painting then both keep
// the DC's own font, so they still agree.
HFONT CreateStatusFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    return nullptr;
  return CreateFontIndirectW(&metrics.lfStatusFont);
}

std::wstring Wide(const std::string& text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

TlxEditHintWindow::TlxEditHintWindow() : font_(CreateStatusFont()) {
  RegisterHintWindowClass(&TlxEditHintWindow::WindowProc);
  handle_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kWindowClassName, L"",
                            WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (handle_ != nullptr)
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TlxEditHintWindow::~TlxEditHintWindow() {
  if (handle_ != nullptr) {
    // DestroyWindow sends messages synchronously; with the pointer cleared first, none of them
    // reaches an object that is being destroyed.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (font_ != nullptr)
    DeleteObject(font_);
}

bool TlxEditHintWindow::Visible() const { return handle_ != nullptr && IsWindowVisible(handle_); }

TRect TlxEditHintWindow::CalcHintRect(int32_t max_width, const std::string& text) const {
  const std::wstring measured = Wide(text);
  RECT rect{0, 0, max_width, 0};
  HDC dc = GetDC(handle_);
  if (dc != nullptr) {
    TScopeExit release([this, dc] { ReleaseDC(handle_, dc); });
    // The old font goes back before the scope exit releases the DC, and font_ must be out of every
    // DC before the destructor deletes it.
    HGDIOBJ old_font = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rect, kTextFlags | DT_CALCRECT);
    if (old_font != nullptr)
      SelectObject(dc, old_font);
  }
  const int32_t margin = kBorderWidth + kTextMargin;
  // Text measured at 100 by 15 gives 106 by 21, with 3 pixels per side. A single line can measure
  // wider than max_width, so the width is capped before the margins are added.
  return TRect(0, 0, std::min<int32_t>(rect.right, max_width) + 2 * margin, rect.bottom + 2 * margin);
}

void TlxEditHintWindow::ActivateHint(const TRect& bounds, const std::string& text) {
  if (handle_ == nullptr)
    return;
  text_ = text;
  wide_text_ = Wide(text);
  bounds_ = bounds;
  SetWindowPos(handle_, HWND_TOPMOST, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Moving a visible window to the same bounds need not repaint it, so new text is invalidated
  // explicitly and painted at once by UpdateWindow.
  InvalidateRect(handle_, nullptr, TRUE);
  UpdateWindow(handle_);
}

void TlxEditHintWindow::Hide() {
  if (Visible())
    ShowWindow(handle_, SW_HIDE);
  text_.clear();
}

void TlxEditHintWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle_, &paint);
  TScopeExit end([this, &paint] { EndPaint(handle_, &paint); });
  RECT client;
  GetClientRect(handle_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  HGDIOBJ old_font = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // WS_BORDER lies outside the client area, so only the text margin comes off here, although
  // CalcHintRect adds the border too.
  InflateRect(&client, -kTextMargin, -kTextMargin);
  DrawTextW(dc, wide_text_.c_str(), static_cast<int>(wide_text_.size()), &client, kTextFlags);
  if (old_font != nullptr)
    SelectObject(dc, old_font);
}

LRESULT CALLBACK TlxEditHintWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TlxEditHintWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (self != nullptr) {
        self->Paint();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; claiming the erase as done avoids flicker.
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TRect lxCalcEditHintBounds(const TlxEditHintWindow& window, const TPoint& screen_point, const std::string& text) {
  const TRect size = window.CalcHintRect(GetSystemMetrics(SM_CXSCREEN), text);
  const int32_t top = screen_point.Y + GetSystemMetrics(SM_CYCURSOR);
  return TRect(screen_point.X, top, screen_point.X + size.Width(), top + size.Height());
}
