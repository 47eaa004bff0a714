// TlxCanvas: fills, frames, edges, regions and glyphs.

#include <memory>

#include "platform/rtl/scope.h"
#include "platform/toolkit/image_list.h"
#include "ui/foundation/canvas/canvas_layout.h"
#include "ui/foundation/canvas/canvas_win.h"

// Paints fills, frames, edges, focus rectangles, regions and glyphs through canvas_. The brush is
// shared state: most methods set its colour, only when it differs, and then fill, and the colour
// stays set afterwards. That is why clDefault in the rectangle fills means painting with whatever
// the brush holds. Frames are drawn as one filled band per side, with the geometry taken from the
// layout functions. Where a method takes exclude, each filled rectangle is subtracted from the
// clip region so that later drawing leaves it alone.
void TlxCanvas::SetBrushColor(TColor color) {
  if (Brush().Color() != color)
    Brush().SetColor(color);
}

void TlxCanvas::FillRectColor(const TRect& rect, TColor color) {
  // Caught before the brush is touched, since clNone asks for no painting at all.
  if (color == clNone)
    return;
  if (color != clDefault)
    SetBrushColor(color);
  canvas_->FillRect(rect);
}

void TlxCanvas::FillRectTiled(const TRect& rect, TBitmap* bitmap, bool exclude) {
  if (rect.IsEmpty())
    return;
  if (bitmap != nullptr && !bitmap->Empty()) {
    // The tiles are laid from the canvas origin, not from the rectangle, so the pattern runs on
    // unbroken across adjoining fills.
    for (const TlxTilePart& part : lxTileParts(rect, bitmap->Width(), bitmap->Height()))
      canvas_->CopyRect(part.Dest, bitmap->Canvas(), part.Source);
  } else {
    // Without a usable bitmap the brush fills as the caller left it; the frame methods pass
    // nullptr to get plain bands this way.
    canvas_->FillRect(rect);
  }
  // Has to follow the fill, which would otherwise be clipped away itself.
  if (exclude)
    ApplyClipRegion(TlxRegion::CreateFromRect(rect), roSubtract, true);
}

void TlxCanvas::FrameRectSides(const TRect& rect, TColor color, int32_t width, uint8_t sides, bool exclude) {
  if (rect.IsEmpty())
    return;
  if (color != clDefault)
    SetBrushColor(color);
  // The bands overlap in the corners, which does not show because they share one colour.
  for (const uint8_t side : {lxFrameSideLeft, lxFrameSideRight, lxFrameSideTop, lxFrameSideBottom})
    if ((sides & side) != 0)
      FillRectTiled(lxFrameSideBand(rect, side, width), nullptr, exclude);
}

void TlxCanvas::FillRectWithFrame(const TRect& rect, const TlxPaintParams& params, uint8_t sides, TColor frame_color,
                                  int32_t frame_width, bool exclude) {
  FrameRectSides(rect, frame_color, frame_width, sides, exclude);
  // Sides without a frame keep their edge, so the fill reaches right up to them.
  const TRect inside = lxRectInsideFrame(rect, sides, frame_width);
  const bool has_bitmap = params.Bitmap != nullptr && !params.Bitmap->Empty();
  // No colour and no bitmap: the inside stays as it is, as with FillRectColor.
  if (params.Color == clNone && !has_bitmap)
    return;
  // clNone gets this far only with a bitmap, whose tiles cover the inside without the brush.
  if (params.Color != clDefault && params.Color != clNone)
    SetBrushColor(params.Color);
  FillRectTiled(inside, params.Bitmap, exclude);
}

void TlxCanvas::DrawTwoColorFrame(const TRect& rect, TColor left_top_color, TColor right_bottom_color,
                                  TlxBorders borders, int32_t line_width) {
  struct Band {
    TlxBorder border;
    uint8_t side;
    TColor color;
  };
  // The order settles the corners: right and bottom are painted last, so with all borders the
  // top-right and bottom-left corners take right_bottom_color.
  const Band bands[] = {{bLeft, lxFrameSideLeft, left_top_color},
                        {bTop, lxFrameSideTop, left_top_color},
                        {bRight, lxFrameSideRight, right_bottom_color},
                        {bBottom, lxFrameSideBottom, right_bottom_color}};
  for (const Band& band : bands) {
    if (!borders.Contains(band.border))
      continue;
    SetBrushColor(band.color);
    FillRectTiled(lxFrameSideBand(rect, band.side, line_width), nullptr, false);
  }
}

// Draws one line of a 3D edge, with `outer` choosing between the colours of its two rings. Sunken
// puts the dark colour at the left and top, raised at the right and bottom, as if light fell from
// the top left.
void TlxCanvas::Draw3DEdge(const TRect& rect, bool sunken, bool outer, TlxBorders borders) {
  TColor left_top;
  TColor right_bottom;
  if (sunken) {
    left_top = outer ? clBtnShadow : cl3DDkShadow;
    right_bottom = outer ? clBtnHighlight : cl3DLight;
  } else {
    left_top = outer ? clBtnHighlight : cl3DLight;
    right_bottom = outer ? clBtnShadow : cl3DDkShadow;
  }
  DrawTwoColorFrame(rect, left_top, right_bottom, borders, 1);
}

void TlxCanvas::DrawFocusFrame(const TRect& rect) {
  // The dotted frame inverts through the text and background colours: fixed
  // ones make it look the same on every background.
  SetBrushColor(clWhite);
  Font().SetColor(clBlack);
  // The focus rectangle takes its colours from the device context, so the text colour is set there
  // as well as in the font.
  SetTextColor(Handle(), RGB(0, 0, 0));
  canvas_->DrawFocusRect(rect);
}

void TlxCanvas::DrawFocusFrames(const TRect& rect, int32_t count) {
  TRect frame = rect;
  for (int32_t i = 0; i < count; ++i) {
    DrawFocusFrame(frame);
    // Three frames on (0, 0, 20, 20) end with (2, 2, 18, 18); a count of 0 or less draws none.
    frame = TRect(frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1);
  }
}

void TlxCanvas::InvertRect(const TRect& rect) {
  // This mode only inverts what is already there and ignores the source, so the canvas can stand
  // in as its own source.
  canvas_->SetCopyMode(cmDstInvert);
  canvas_->CopyRect(rect, *canvas_, rect);
  // Tiled fills copy through the same canvas and would invert if the mode stayed.
  canvas_->SetCopyMode(cmSrcCopy);
}

void TlxCanvas::FillRegionColor(HRGN region, TColor color) {
  // The colour is used as given; clNone and clDefault are not singled out here as they are in
  // FillRectColor.
  SetBrushColor(color);
  FillRgn(Handle(), region, Brush().Handle());
}

void TlxCanvas::FrameRegionColor(HRGN region, TColor color, int32_t frame_width, int32_t frame_height) {
  SetBrushColor(color);
  FrameRgn(Handle(), region, Brush().Handle(), frame_width, frame_height);
}

void TlxCanvas::FillAndFrameRegion(const TlxRegion& region, TColor fill_color, TColor frame_color, int32_t frame_width,
                                   int32_t frame_height) {
  FillAndFrameRegionHandle(region.Handle(), fill_color, frame_color, frame_width, frame_height);
}

void TlxCanvas::FillAndFrameRegionHandle(HRGN region, TColor fill_color, TColor frame_color, int32_t frame_width,
                                         int32_t frame_height) {
  if (region == nullptr)
    return;
  // FrameRgn paints its border inside the region, so a fill coming second would cover it.
  FillRegionColor(region, fill_color);
  FrameRegionColor(region, frame_color, frame_width, frame_height);
}

void TlxCanvas::DrawGlyphBitmap(int32_t x, int32_t y, TBitmap& bitmap, bool enabled, TColor background) {
  if (bitmap.Empty())
    return;
  const TRect bounds(0, 0, bitmap.Width(), bitmap.Height());
  if (enabled) {
    // BrushCopy puts the brush in place of the transparent colour: a clear one lets the canvas
    // show through, a solid one paints the background there.
    TPropertyScope style(Brush(), &TBrush::Style, &TBrush::SetStyle, background == clNone ? bsClear : bsSolid);
    if (background != clNone)
      SetBrushColor(background);
    canvas_->BrushCopy(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap, bounds, bitmap.TransparentColor());
    return;
  }
  // The image list draws the embossed disabled look of a masked image. The
  // bitmap's own transparent colour (fixed, or its bottom-left pixel) is
  // what it leaves out.
  TImageList images(bitmap.Width(), bitmap.Height());
  images.AddMasked(bitmap, bitmap.TransparentColor());
  if (background == clNone) {
    images.Draw(*canvas_, x, y, 0, false);
    return;
  }
  // Background and glyph are put together off screen, from (0, 0), so that the canvas receives the
  // finished picture in one step.
  TBitmap backdrop(bitmap.Width(), bitmap.Height());
  backdrop.Canvas().Brush().SetColor(background);
  backdrop.Canvas().FillRect(bounds);
  images.Draw(backdrop.Canvas(), 0, 0, 0, false);
  canvas_->Draw(x, y, &backdrop);
}
