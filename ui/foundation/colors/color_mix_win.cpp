/*
 * Mixes the current system colours and fits the result to what the screen can show. Nothing is
 * cached, so each call follows a changed colour scheme.
 */
#include "ui/foundation/colors/color_mix_win.h"

#include <windows.h>

#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/colors/color_mix.h"

TColor lxMixSystemColors(int8_t face_percent, int8_t highlight_percent, int8_t window_percent) {
  // The mixer works on plain RGB bits, so system colour constants are resolved by ColorToColorRef
  // first.
  const uint32_t mixed = lxMixColorChannels(ColorToColorRef(clBtnFace), ColorToColorRef(clHighlight),
                                            ColorToColorRef(clWindow), face_percent, highlight_percent, window_percent);
  return static_cast<TColor>(mixed);
}

TColor lxGetNearestScreenColor(TColor color) {
  const TWindowDC screen;
  if (screen.Handle() == nullptr)
    return ColorToRGB(color);
  const COLORREF nearest = GetNearestColor(screen.Handle(), ColorToColorRef(color));
  // CLR_INVALID: the screen could not tell; the colour itself is the best answer.
  return nearest == CLR_INVALID ? ColorToRGB(color) : static_cast<TColor>(nearest);
}

TColor lxHotHighlightColor() { return lxGetNearestScreenColor(lxMixSystemColors(-2, 30, 72)); }

// These percentages add up to 98, so a channel of 200 in all three colours comes out as 196.
TColor lxPressedHighlightColor() { return lxGetNearestScreenColor(lxMixSystemColors(14, 44, 40)); }
