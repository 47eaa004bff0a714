#pragma once
// The window that shows a grid cell's hint: the cell's font over the cell's
// text, one line or broken at words, with a shadow. Included only from
// Windows sources.

#include "ui/foundation/controls/hint_window_win.h"

class TFont;

class TlxGridHintWindow : public TlxHintWindow {
 public:
  TlxGridHintWindow() : TlxHintWindow(/*drop_shadow=*/true) {}

  // The font is the cell's own, which outlives the shown hint.
  void SetFont(TFont& font);
};
