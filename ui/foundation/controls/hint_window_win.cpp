/*
 * Shows a text in a small topmost popup made directly with the Windows API. A caller sets the
 * font, asks CalcHintRect for the size, moves that rectangle to its place and passes it to
 * ActivateHint, which stores the text and paints at once. The window procedure finds its object
 * through the window's user data, and both measuring and painting take their flags from TextFlags
 * so that lines break alike.
 */
#include "ui/foundation/controls/hint_window_win.h"

#include <optional>

#include "platform/rtl/text.h"
#include "platform/toolkit/gdi_holders.h"

namespace {

// A window class's style cannot differ per window, so the shadowed hints
// have a class of their own.
constexpr wchar_t kPlainClassName[] = L"LxHintWindow";
constexpr wchar_t kShadowedClassName[] = L"LxShadowedHintWindow";

const wchar_t* RegisterHintWindowClass(bool drop_shadow, WNDPROC procedure) {
  const wchar_t* name = drop_shadow ? kShadowedClassName : kPlainClassName;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // The class is registered once per process; later hints of the same kind find it here and reuse
  // it.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing))
    return name;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_SAVEBITS | (drop_shadow ? CS_DROPSHADOW : 0);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
  return name;
}

std::wstring Wide(const std::string& text) {
  const std::u16string wide = Utf8ToUtf16(text);
  // wchar_t is 16 bits wide on Windows, so the UTF-16 units can be copied one by one.
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

TlxHintWindow::TlxHintWindow(bool drop_shadow) {
  const wchar_t* class_name = RegisterHintWindowClass(drop_shadow, &TlxHintWindow::WindowProc);
  handle_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, class_name, L"", WS_POPUP | WS_BORDER,
                            0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Messages sent during creation arrive before this and find a null pointer, which WindowProc has
  // to allow for.
  if (handle_ != nullptr)
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TlxHintWindow::~TlxHintWindow() {
  if (handle_ == nullptr)
    return;
  // Cut the link first, so that messages sent while the window is destroyed no longer reach this
  // object.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

bool TlxHintWindow::Visible() const { return handle_ != nullptr && IsWindowVisible(handle_); }

// DT_NOPREFIX keeps an ampersand in the text as a character instead of underlining the next one.
UINT TlxHintWindow::TextFlags() const { return DT_NOPREFIX | DT_LEFT | (multi_line_ ? DT_WORDBREAK : DT_SINGLELINE); }

TRect TlxHintWindow::CalcHintRect(int32_t max_width, const std::string& text, bool multi_line) {
  // Must be set before measuring, since TextFlags reads it.
  multi_line_ = multi_line;
  const std::wstring measured = Wide(text);
  RECT rect{0, 0, max_width, 0};
  const TWindowDC dc(handle_);
  if (dc.Handle() != nullptr) {
    std::optional<TSelectedObject> font;
    if (font_ != nullptr)
      font.emplace(dc.Handle(), font_);
    // DT_CALCRECT draws nothing and changes rect to the size of the text. Without a device context
    // rect keeps max_width and a height of 0.
    DrawTextW(dc.Handle(), measured.c_str(), static_cast<int>(measured.size()), &rect, TextFlags() | DT_CALCRECT);
  }
  // The margins come on top of max_width: a text of 80 x 13 has 3 pixels added on each side and
  // gives 86 x 19.
  const int32_t margin = kBorderWidth + kTextMargin;
  return TRect(0, 0, rect.right + 2 * margin, rect.bottom + 2 * margin);
}

void TlxHintWindow::ActivateHint(const TRect& bounds, const std::string& text, bool multi_line) {
  if (handle_ == nullptr)
    return;
  text_ = text;
  multi_line_ = multi_line;
  // Kept as a member because later paint messages draw it again.
  wide_text_ = Wide(text);
  bounds_ = bounds;
  SetWindowPos(handle_, HWND_TOPMOST, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(handle_, nullptr, TRUE);
  UpdateWindow(handle_);
}

void TlxHintWindow::Hide() {
  if (Visible())
    ShowWindow(handle_, SW_HIDE);
}

void TlxHintWindow::Paint() {
  const TPaintDC paint(handle_);
  const HDC dc = paint.Handle();
  RECT client;
  GetClientRect(handle_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  std::optional<TSelectedObject> font;
  if (font_ != nullptr)
    font.emplace(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The border lies outside the client area, so just the text margin is taken off here: a client
  // area of 84 x 17 leaves 80 x 13 for the text.
  InflateRect(&client, -kTextMargin, -kTextMargin);
  DrawTextW(dc, wide_text_.c_str(), static_cast<int>(wide_text_.size()), &client, TextFlags());
}

LRESULT CALLBACK TlxHintWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TlxHintWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (self != nullptr) {
        self->Paint();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would add flicker.
      return 1;
    case WM_NCHITTEST:
      // The hint never takes the mouse from what lies under it.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
