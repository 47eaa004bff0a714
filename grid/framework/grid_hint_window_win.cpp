/*
 * Passes a font to the hint window by its handle alone.
 */
#include "grid/framework/grid_hint_window_win.h"

#include "platform/toolkit/font.h"

void TlxGridHintWindow::SetFont(TFont& font) { SetFontHandle(font.Handle()); }
