#pragma once
// The window that shows an editor button's hint: one line in the system's
// status font. Included only from Windows sources.

#include <string>

#include "ui/foundation/controls/hint_window_win.h"

class TlxEditHintWindow : public TlxHintWindow {
 public:
  TlxEditHintWindow();
  ~TlxEditHintWindow() override;

  // The size `text` needs at most `max_width` pixels wide, with the border
  // and margins, at (0, 0).
  TRect CalcHintRect(int32_t max_width, const std::string& text);
  void ActivateHint(const TRect& bounds, const std::string& text);
  void Hide();

 private:
  HFONT status_font_ = nullptr;
};

// Where a hint for `text` shows for the cursor at `screen_point`: below the
// point by the cursor's height, measured at most the screen's width.
TRect lxCalcEditHintBounds(TlxEditHintWindow& window, const TPoint& screen_point, const std::string& text);
