/*
 * Shows a one-line hint in the system's status font. The window creates that font, hands it to the
 * base class, which measures and shows the text with wrapping off, and deletes it at the end.
 * lxCalcEditHintBounds joins the measured size to a cursor position.
 */
#include "editors/core/edit_hint_window_win.h"

#include <algorithm>

namespace {

HFONT CreateStatusFont() {
  NONCLIENTMETRICSW metrics{};
  // Windows reads the structure's size from this field and refuses the call when it is not set.
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    return nullptr;
  return CreateFontIndirectW(&metrics.lfStatusFont);
}

}  // namespace

TlxEditHintWindow::TlxEditHintWindow() : TlxHintWindow(/*drop_shadow=*/false), status_font_(CreateStatusFont()) {
  SetFontHandle(status_font_);
}

TlxEditHintWindow::~TlxEditHintWindow() {
  if (status_font_ != nullptr)
    DeleteObject(status_font_);
}

TRect TlxEditHintWindow::CalcHintRect(int32_t max_width, const std::string& text) {
  TRect rect = TlxHintWindow::CalcHintRect(max_width, text, /*multi_line=*/false);
  // A single line longer than the limit is cut, not let out past it.
  const int32_t frame = 2 * (kBorderWidth + kTextMargin);
  // The limit counts the text alone, so the frame is added to it: with a frame of 6 in total, a
  // limit of 100 lets Right reach 106.
  rect.Right = std::min(rect.Right, max_width + frame);
  return rect;
}

void TlxEditHintWindow::ActivateHint(const TRect& bounds, const std::string& text) {
  TlxHintWindow::ActivateHint(bounds, text, /*multi_line=*/false);
}

void TlxEditHintWindow::Hide() {
  TlxHintWindow::Hide();
  ClearText();
}

TRect lxCalcEditHintBounds(TlxEditHintWindow& window, const TPoint& screen_point, const std::string& text) {
  const TRect size = window.CalcHintRect(GetSystemMetrics(SM_CXSCREEN), text);
  // For the point (200, 300), a cursor height of 32 and a size of 80 by 18, the result is (200,
  // 332, 280, 350).
  const int32_t top = screen_point.Y + GetSystemMetrics(SM_CYCURSOR);
  return TRect(screen_point.X, top, screen_point.X + size.Width(), top + size.Height());
}
