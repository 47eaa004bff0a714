#pragma once
// A bordered popup showing a hint text in the tooltip colours: never
// activated, above every window, and transparent to the mouse so that what
// lies under it keeps its hot state. The editors' button hints and the
// grid's cell hints are both shown in one. Included only from Windows
// sources.

#include <windows.h>

#include <string>

#include "platform/rtl/geometry.h"

class TlxHintWindow {
 public:
  // Border plus the inner margin around the text, per side.
  static constexpr int32_t kBorderWidth = 1;
  static constexpr int32_t kTextMargin = 2;

  explicit TlxHintWindow(bool drop_shadow);
  virtual ~TlxHintWindow();
  TlxHintWindow(const TlxHintWindow&) = delete;
  TlxHintWindow& operator=(const TlxHintWindow&) = delete;

  HWND Handle() const { return handle_; }
  bool Visible() const;
  const std::string& Text() const { return text_; }
  // The window's rectangle on the screen as last placed.
  TRect BoundsRect() const { return bounds_; }

  // The font the text is drawn in; the caller keeps it alive.
  void SetFontHandle(HFONT font) { font_ = font; }
  // The rectangle the text needs when it may take `max_width` pixels, with
  // the border and margins, at (0, 0). Multi-line text breaks at words.
  TRect CalcHintRect(int32_t max_width, const std::string& text, bool multi_line);
  // Places the window at `bounds` (screen) with `text` and shows it.
  void ActivateHint(const TRect& bounds, const std::string& text, bool multi_line);
  void Hide();

 protected:
  void ClearText() { text_.clear(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();
  UINT TextFlags() const;

  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  std::string text_;
  std::wstring wide_text_;
  bool multi_line_ = false;
  TRect bounds_;
};
