/*
 * Paints the plain parts of an editor: fills, frames, arrows, lines and glyphs, and picks colours
 * by button state. Bands and frames come down to FillRect with a solid brush from the cache, where
 * the right and bottom edges are not painted. The edge and frame routines shrink the caller's
 * rectangle as they draw, so calls can follow one another from the outside in.
 */
#include "editors/core/edit_paint_utils_win.h"

#include <algorithm>
#include <memory>

#include "editors/core/edit_button_view_info_win.h"
#include "editors/container/solid_brush_cache_win.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/painters/office11_painter_win.h"

namespace {

// A rectangle turned inside out counts as empty too.
bool IsEmptyRect(const TRect& rect) { return rect.Right <= rect.Left || rect.Bottom <= rect.Top; }

void Band(TlxCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, HBRUSH brush) {
  lxFillRectWithBrush(canvas.Handle(), TRect(left, top, right, bottom), brush);
}

}  // namespace

void lxFillRectWithBrush(HDC dc, const TRect& rect, HBRUSH brush) {
  const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
  FillRect(dc, &area, brush);
}

void lxFillRectWithColor(TlxCanvas& canvas, const TRect& rect, TColor color) {
  lxFillRectWithBrush(canvas.Handle(), rect, lxGetSolidBrush(color));
}

void lxFillRectAroundHoleWithBrush(TlxCanvas& canvas, const TRect& rect, const TRect& hole, HBRUSH brush) {
  // With the hole covering the whole rectangle there is nothing left to paint.
  if (IsEmptyRect(rect) || rect == hole)
    return;
  if (IsEmptyRect(hole)) {
    lxFillRectWithBrush(canvas.Handle(), rect, brush);
    return;
  }
  // The side bands run the full height, and the top and bottom ones fit between them, so no pixel
  // is painted twice. For (0, 0, 10, 10) with the hole (2, 3, 8, 9) they are (0, 0, 2, 10), (2, 0,
  // 8, 3), (2, 9, 8, 10) and (8, 0, 10, 10). The hole is expected to lie inside the rectangle.
  Band(canvas, rect.Left, rect.Top, hole.Left, rect.Bottom, brush);
  Band(canvas, hole.Left, rect.Top, hole.Right, hole.Top, brush);
  Band(canvas, hole.Left, hole.Bottom, hole.Right, rect.Bottom, brush);
  Band(canvas, hole.Right, rect.Top, rect.Right, rect.Bottom, brush);
}

// Each edge drawn moves that side in by one, and the next edge uses the smaller rectangle, so the
// corners go to the left and right edges. Left and top on (0, 0, 10, 10) paint (0, 0, 1, 10) and
// (1, 0, 10, 1) and leave (1, 1, 10, 10).
void lxDrawEdgeLines(TlxCanvas& canvas, TRect& rect, uint32_t edges, TColor color) {
  TlxBrushPaintScope paint;
  const HBRUSH brush = lxGetSolidBrush(color);
  if ((edges & kLxEdgeLeft) != 0) {
    Band(canvas, rect.Left, rect.Top, rect.Left + 1, rect.Bottom, brush);
    ++rect.Left;
  }
  if ((edges & kLxEdgeRight) != 0) {
    Band(canvas, rect.Right - 1, rect.Top, rect.Right, rect.Bottom, brush);
    --rect.Right;
  }
  if ((edges & kLxEdgeTop) != 0) {
    Band(canvas, rect.Left, rect.Top, rect.Right, rect.Top + 1, brush);
    ++rect.Top;
  }
  if ((edges & kLxEdgeBottom) != 0) {
    Band(canvas, rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom, brush);
    --rect.Bottom;
  }
}

void lxDrawTwoColorFrameAndShrink(TlxCanvas& canvas, TRect& rect, TColor top_left, TColor bottom_right) {
  TlxBrushPaintScope paint;
  const HBRUSH light = lxGetSolidBrush(top_left);
  const HBRUSH dark = lxGetSolidBrush(bottom_right);
  // The top and left lines stop one pixel short, which leaves the top right and bottom left
  // corners to the second colour.
  Band(canvas, rect.Left, rect.Top, rect.Right - 1, rect.Top + 1, light);
  Band(canvas, rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1, light);
  Band(canvas, rect.Right - 1, rect.Top, rect.Right, rect.Bottom, dark);
  Band(canvas, rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom, dark);
  rect = TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
}

void lxDrawFrameAndShrink(TlxCanvas& canvas, TRect& rect, TColor color) {
  lxDrawTwoColorFrameAndShrink(canvas, rect, color, color);
}

// Builds the arrow from one-pixel bands, `size` of them from tip to base. Size 4 gives bands of 1,
// 3, 5 and 7 pixels, so the base is 2 * 4 - 1 = 7. A twin arrow is two of these one behind the
// other, centred as one shape.
void lxDrawArrowGlyph(TlxCanvas& canvas, int32_t size, const TRect& rect, TColor color, bool pressed, bool twin,
                      TlxArrowDirection direction) {
  if (size <= 0)
    return;
  const int32_t count = twin ? 2 : 1;
  const bool vertical = direction == adUp || direction == adDown;
  const int32_t base = 2 * size - 1;
  const int32_t box_width = vertical ? base : count * size;
  const int32_t box_height = vertical ? count * size : base;
  // An arrow larger than the rectangle gets a negative offset and sticks out on both sides;
  // nothing here clips it.
  int32_t x = rect.Left + (rect.Right - rect.Left - box_width) / 2;
  int32_t y = rect.Top + (rect.Bottom - rect.Top - box_height) / 2;
  if (pressed) {
    ++x;
    ++y;
  }
  TlxBrushPaintScope paint;
  const HBRUSH brush = lxGetSolidBrush(color);
  for (int32_t arrow = 0; arrow < count; ++arrow) {
    for (int32_t step = 0; step < size; ++step) {
      // Half the band's length beside the tip: the tip row is one pixel.
      const int32_t half = (direction == adUp || direction == adLeft) ? step : size - 1 - step;
      // With size 4, half 0 gives 3 to 4, a single pixel in the middle, and half 3 gives 0 to 7,
      // the whole base. Up and left arrows begin with the tip, down and right ones with the base.
      const int32_t from = size - 1 - half;
      const int32_t to = size + half;
      if (vertical)
        Band(canvas, x + from, y + step, x + to, y + step + 1, brush);
      else
        Band(canvas, x + step, y + from, x + step + 1, y + to, brush);
    }
    if (vertical)
      y += size;
    else
      x += size;
  }
}

bool lxIsBitmapUsable(const TBitmap* bitmap) {
  return bitmap != nullptr && !bitmap->Empty() && bitmap->Width() != 0 && bitmap->Height() != 0;
}

void lxDrawEditGlyph(TlxCanvas& canvas, int32_t x, int32_t y, TColor background, bool enabled, TBitmap& glyph) {
  canvas.DrawGlyphBitmap(x, y, glyph, enabled, background);
}

void lxDrawPolyLineSolid(TlxCanvas& canvas, const std::vector<TPoint>& points, bool use_brush, TColor color) {
  if (points.empty())
    return;
  if (!use_brush) {
    canvas.Pen().SetColor(color);
    canvas.Polyline(points);
    // A polyline leaves out its last pixel, so that one is set separately.
    canvas.PutPixel(points.back().X, points.back().Y, color);
    return;
  }
  for (size_t i = 1; i < points.size(); ++i) {
    const TPoint& from = points[i - 1];
    const TPoint& to = points[i];
    // Diagonal segments have no rectangle; the routine draws the straight
    // lines of frames and marks.
    if (from.X != to.X && from.Y != to.Y)
      continue;
    // The added 1 takes in the end point, as a fill stops before its right and bottom edges: (2,
    // 5) to (8, 5) fills (2, 5, 9, 6).
    lxFillRectWithColor(
        canvas,
        TRect(std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X) + 1, std::max(from.Y, to.Y) + 1),
        color);
  }
  // Covers a single point, which has no segments, and a last segment that was skipped as diagonal.
  const TPoint& last = points.back();
  lxFillRectWithColor(canvas, TRect(last.X, last.Y, last.X + 1, last.Y + 1), color);
}

bool lxIsImageListSized(const TCustomImageList* images) {
  return images != nullptr && images->Width() > 0 && images->Height() > 0;
}

// The image is drawn into a bitmap first and copied to the canvas in one go. A bitmap passed in is
// drawn on as it is, so its own content shows through and `background` goes unused; without one, a
// temporary bitmap is filled with `background` first.
void lxDrawImageListImage(TlxCanvas& canvas, TCustomImageList& images, int32_t index, TBitmap* bitmap, bool enabled,
                          TColor background, const TRect& rect) {
  std::unique_ptr<TBitmap> own;
  if (bitmap == nullptr) {
    own = std::make_unique<TBitmap>(images.Width(), images.Height());
    own->Canvas().Brush().SetColor(background);
    own->Canvas().FillRect(TRect(0, 0, images.Width(), images.Height()));
    bitmap = own.get();
  }
  images.Draw(bitmap->Canvas(), 0, 0, index, enabled);
  canvas.Canvas().Draw(rect.Left, rect.Top, bitmap);
}

bool lxIsRegionEmpty(HRGN region) {
  RECT box;
  // A failed call returns a different value from NULLREGION, so an invalid region is not reported
  // as empty.
  return GetRgnBox(region, &box) == NULLREGION;
}

// The result replaces `region`; `other` is left as it was, and both stay with the caller.
void lxUniteRegion(HRGN region, HRGN other) { CombineRgn(region, region, other, RGN_OR); }

// Sent rather than posted, so the control has dealt with the key before this returns. The zero
// means no repeat count or scan code goes with it.
void lxSendKeyDown(TWinControl& edit, uint16_t key) { SendMessageW(edit.Handle(), WM_KEYDOWN, key, 0); }

void lxSendChar(TWinControl& edit, char16_t ch) { SendMessageW(edit.Handle(), WM_CHAR, ch, 0); }

TlxPainterClass lxGetSkinPainter(const TlxLookAndFeel* look_and_feel) {
  return look_and_feel == nullptr ? nullptr : look_and_feel->SkinPainter();
}

void lxDrawEditFrameWithPainter(TlxCanvas& canvas, TControl* control, const TRect& frame, int32_t width, TColor color,
                                bool parent_shows) {
  if (parent_shows && control != nullptr) {
    canvas.PushClipRegion();
    // The inside is cut out of the clip, so the parent's image is painted only on the strip the
    // frame covers and the editor's content stays untouched.
    canvas.ExcludeFromClip(frame.Inflate(-width, -width));
    lxPaintParentImage(control, canvas, frame, false);
    canvas.PopClipRegion();
  }
  TRect rect = frame;
  // Each pass shrinks `rect` by one pixel a side, so a width of 2 draws two frames, one inside the
  // other.
  for (int32_t i = 0; i < width; ++i)
    lxDrawFrameAndShrink(canvas, rect, color);
}

TColor lxGetHotTrackTextColor() {
  // Every supported system has the hot-light colour.
  return clHotLight;
}

TColor lxGetHighlightBorderColor(bool office11) {
  return office11 ? TColor(lxOffice11Palette().SelectedBorderColor) : clHighlight;
}

TColor lxGetFlatButtonStateColor(bool pressed, bool office11) {
  const TlxButtonState state = pressed ? lxbsPressed : lxbsHot;
  if (office11)
    return lxPainter<TlxOffice11LookAndFeelPainter>().GetButtonColor(state);
  return lxPainter<TlxUltraFlatLookAndFeelPainter>().GetButtonColor(state);
}

TColor lxGetOffice11ButtonFaceColor() { return lxPainter<TlxOffice11LookAndFeelPainter>().GetButtonColor(lxbsNormal); }

// The first colour begins the gradient and the second ends it. Any state other than pressed, hot
// or normal gets the same colour twice, which makes a plain face.
TlxGradientColors lxGetOffice11ButtonGradient(uint8_t state) {
  const TlxOffice11Palette& palette = lxOffice11Palette();
  switch (state) {
    case kLxButtonStatePressed:
      return {palette.PressedColor1, palette.PressedColor2};
    case kLxButtonStateHot:
      return {palette.HotColor1, palette.HotColor2};
    case kLxButtonStateNormal:
      return {palette.BarLightColor, palette.BarDarkColor};
    default:
      return {clBtnFace, clBtnFace};
  }
}
