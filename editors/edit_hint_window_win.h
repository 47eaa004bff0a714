#pragma once
// The window that shows an editor button's hint: a bordered popup in the
// tooltip colours with the system's status font, never activated, above
// every window, and transparent to the mouse so that the button under it
// keeps its hot state. Included only from Windows sources.

#include <windows.h>

#include <string>

#include "platform/rtl/geometry.h"

class TlxEditHintWindow {
 public:
  TlxEditHintWindow();
  ~TlxEditHintWindow();
  TlxEditHintWindow(const TlxEditHintWindow&) = delete;
  TlxEditHintWindow& operator=(const TlxEditHintWindow&) = delete;

  HWND Handle() const { return handle_; }
  bool Visible() const;
  const std::string& Text() const { return text_; }
  // The window's rectangle on the screen as last placed.
  TRect BoundsRect() const { return bounds_; }

  // The size `text` needs at most `max_width` pixels wide, with the
  // border and margins, at (0, 0).
  TRect CalcHintRect(int32_t max_width, const std::string& text) const;
  void ActivateHint(const TRect& bounds, const std::string& text);
  void Hide();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();

  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  std::string text_;
  std::wstring wide_text_;
  TRect bounds_;
};

// Where a hint for `text` shows for the cursor at `screen_point`: below the
// point by the cursor's height, measured at most the screen's width.
TRect lxCalcEditHintBounds(const TlxEditHintWindow& window, const TPoint& screen_point, const std::string& text);
