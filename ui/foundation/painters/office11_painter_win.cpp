/*
 * Supplies the colours and drawing of the Office 11 look, mostly by looking up the shared palette
 * and falling back on the ultra-flat base class for the rest. Header shades start in four getters,
 * which the sorting mark, the cell content and the header border all read, so changing one getter
 * moves them together. Blended shades pass through a small process-wide cache, while flat ones
 * come straight from the palette. Scroll bars and the scheduler navigator button are handed to
 * other painters. Within a paint method, later steps overdraw earlier ones, so the order of calls
 * is part of the result.
 */
#include "ui/foundation/painters/office11_painter_win.h"

#include <algorithm>
#include <array>

#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/colors/gradient_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

// Fetched anew on each use; keeping the reference or a colour from it across paints would risk
// showing an old palette.
const TlxOffice11Palette& Palette() { return lxOffice11Palette(); }

// Must stay equal to what GetExpandButtonSize returns, since callers lay out by that number while
// the glyph is always copied at this size.
constexpr int32_t kExpandGlyphSize = 11;

// lxMixRGB ends with the screen's nearest colour, which asks the display on
// every call; a grid frame mixes the same few pairs for every cell, so the
// last mixes are kept (a new palette brings new pairs).
TColor Mixed(TColor c1, TColor c2, int32_t percent) {
  // One remembered mix: the first three fields are the key, compared exactly and in order, so
  // swapping the two colours counts as a different entry.
  struct Mix {
    TColor C1;
    TColor C2;
    int32_t Percent;
    TColor Result;
  };
  static std::array<Mix, 8> mixes{};
  // Slot to be written next. It wraps from 7 to 0, so the ninth distinct mix replaces the oldest
  // one.
  static size_t next = 0;
  // Number of filled slots. The search stops here, so a zeroed slot can never match a real request
  // for colour 0 at 0 percent.
  static size_t used = 0;
  for (size_t i = 0; i < used; ++i)
    if (mixes[i].C1 == c1 && mixes[i].C2 == c2 && mixes[i].Percent == percent)
      return mixes[i].Result;
  const TColor result = lxMixRGB(c1, c2, percent);
  mixes[next] = {c1, c2, percent, result};
  next = (next + 1) % mixes.size();
  // When next wraps to 0 the array has just become full, so 8 is taken instead; from then on max
  // keeps used at 8 even though next starts again from 1.
  used = std::max(used, next == 0 ? mixes.size() : next);
  return result;
}

// The expand button glyph: the program's bitmap when it carries one, else
// the same 11 x 11 figure drawn here (frame, light face, plus or minus).
void DrawExpandGlyph(TCanvas& target, bool expanded) {
  // A bitmap from the program wins over the drawn figure and is copied unscaled, so its top left
  // 11 x 11 pixels are what shows.
  if (HBITMAP resource = lxOffice11ExpandButtonBitmap(expanded)) {
    const TMemoryDC source(target.Handle());
    // Declared after the memory DC and therefore destroyed before it, so the selection ends while
    // the DC still exists.
    const TSelectedObject selected(source.Handle(), resource);
    BitBlt(target.Handle(), 0, 0, kExpandGlyphSize, kExpandGlyphSize, source.Handle(), 0, 0, SRCCOPY);
    return;
  }
  const TRect all(0, 0, kExpandGlyphSize, kExpandGlyphSize);
  // The whole square gets the frame colour first; the gradient then covers all but the outer
  // pixel, which leaves the frame standing.
  target.Brush().SetColor(RGBColor(120, 152, 181));
  target.FillRect(all);
  lxPaintGradient(target.Handle(), lxRectExpand(all, -1, -1), clWhite, RGBColor(198, 212, 223), false);
  target.Brush().SetColor(clBlack);
  // Right and bottom are exclusive: this is row 5, columns 3 to 7, a five pixel bar centred in the
  // 11 pixel square. A collapsed node adds column 5, rows 3 to 7, which turns the minus into a
  // plus.
  target.FillRect(TRect(3, 5, 8, 6));
  if (!expanded)
    target.FillRect(TRect(5, 3, 6, 8));
}

}  // namespace

TColor TlxOffice11LookAndFeelPainter::GetHeaderBottomShade() const { return Palette().BarDarkColor; }
TColor TlxOffice11LookAndFeelPainter::GetHeaderShadowEdgeColor() const { return Palette().HeaderDarkEdgeColor; }
TColor TlxOffice11LookAndFeelPainter::GetHeaderLightEdgeColor() const { return Palette().HeaderLightEdgeColor; }
// Midway between the two bar colours, so the top of a header is already darker than a hot cell,
// which uses BarLightColor unmixed.
TColor TlxOffice11LookAndFeelPainter::GetHeaderTopShade() const {
  return Mixed(Palette().BarLightColor, Palette().BarDarkColor, 50);
}

// Every state other than normal, disabled included, gets the selection border colour.
TColor TlxOffice11LookAndFeelPainter::GetFilterButtonFrameColor(TlxButtonState state) const {
  return state == lxbsNormal ? GetHeaderShadowEdgeColor() : Palette().SelectedBorderColor;
}
TColor TlxOffice11LookAndFeelPainter::GetFrameLightColor() const { return Palette().SelectedBorderColor; }

// The default colours are plain palette lookups, and some roles share an entry: FaceColor serves
// this header, the footer, the minor time scale and the normal button face, so changing that entry
// changes them all.
TColor TlxOffice11LookAndFeelPainter::GetDefaultDateNavigatorHeaderColor() const { return Palette().FaceColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultDateNavigatorSelectionColor() const { return Palette().SelectionColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultFilterBoxColor() const { return Palette().FilterBoxColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultFilterBoxTextColor() const { return Palette().FilterBoxTextColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultFooterColor() const { return Palette().FaceColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultGroupColor() const { return Palette().GroupColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultGroupByBoxColor() const { return Palette().GroupByBoxColor; }
// The text takes the light bar colour, the same entry that fills a hot content cell.
TColor TlxOffice11LookAndFeelPainter::GetDefaultGroupByBoxTextColor() const { return Palette().BarLightColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultSchedulerBorderColor() const { return Palette().SchedulerBorderColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultSchedulerControlColor() const {
  return Palette().SchedulerControlColor;
}
TColor TlxOffice11LookAndFeelPainter::GetDefaultTabColor() const { return Palette().LightFaceColor; }
TColor TlxOffice11LookAndFeelPainter::GetDefaultTimeGridMinorScaleColor() const { return Palette().FaceColor; }

// Disabled takes the system button face rather than a palette entry. Normal and default both end
// in the last branch.
TColor TlxOffice11LookAndFeelPainter::GetButtonColor(TlxButtonState state) const {
  switch (state) {
    case lxbsHot:
      return Palette().HotColor1;
    case lxbsPressed:
      return Palette().PressedColor1;
    case lxbsDisabled:
      return clBtnFace;
    default:
      return Palette().FaceColor;
  }
}

// The caller's default colour is ignored. A pressed button gets highlight text just when the
// scheme colours are not in use; otherwise it falls through to the ordinary text colour.
TColor TlxOffice11LookAndFeelPainter::GetButtonSymbolColor(TlxButtonState state, TColor /*default_color*/) const {
  if (state == lxbsPressed && !lxOffice11UsesSchemeColors())
    return clHighlightText;
  if (state == lxbsDisabled)
    return Palette().DisabledTextColor;
  return Palette().TextColor;
}

// Hot, pressed and disabled check boxes match the push button; the remaining states keep the
// ultra-flat colour.
TColor TlxOffice11LookAndFeelPainter::GetCheckButtonColor(TlxButtonState state) const {
  if (state == lxbsHot || state == lxbsPressed || state == lxbsDisabled)
    return GetButtonColor(state);
  return TlxUltraFlatLookAndFeelPainter::GetCheckButtonColor(state);
}

void TlxOffice11LookAndFeelPainter::PaintBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame1(canvas, rect, Palette().BorderColor);
}

// The default button keeps the base class border. Hot and pressed have no case of their own and
// share the selection border in the last branch.
void TlxOffice11LookAndFeelPainter::PaintButtonBorder(TlxCanvas& canvas, const TRect& rect,
                                                      TlxButtonState state) const {
  switch (state) {
    case lxbsDefault:
      TlxUltraFlatLookAndFeelPainter::PaintButtonBorder(canvas, rect, state);
      return;
    case lxbsNormal:
      lxFrame1(canvas, rect, clBtnText);
      return;
    case lxbsDisabled:
      lxFrame1(canvas, rect, Palette().DisabledTextColor);
      return;
    default:
      lxFrame1(canvas, rect, Palette().SelectedBorderColor);
      return;
  }
}

// Composes the glyph off screen, tints its four corners towards the background so that they look
// rounded, then copies it in one step. The size is fixed, so a larger rect is filled only at its
// top left.
void TlxOffice11LookAndFeelPainter::PaintExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                      TColor /*color*/) const {
  TBitmap glyph(kExpandGlyphSize, kExpandGlyphSize, pf32bit);
  DrawExpandGlyph(glyph.Canvas(), expanded);
  // The background has to be read before the final BitBlt covers it. For an 11 x 11 rect the two
  // samples lie under opposite corners of the glyph.
  const TColor top_left = canvas.Canvas().Pixel(rect.Left, rect.Top);
  const TColor bottom_right = canvas.Canvas().Pixel(rect.Right - 1, rect.Bottom - 1);
  // Calls lxMixRGB directly, so pairs that depend on whatever background was sampled don't push
  // the header mixes out of the cache in Mixed.
  const TColor light_corner = lxMixRGB(lxOffice11ExpandButtonCornerColor1, top_left, 25);
  const TColor dark_corner = lxMixRGB(lxOffice11ExpandButtonCornerColor2, bottom_right, 25);
  constexpr int32_t last = kExpandGlyphSize - 1;
  // Set after the glyph is drawn, because the frame or the bitmap also covers the corners. Just
  // the top left one is light; the other three share the tint made from the bottom right sample.
  glyph.Canvas().SetPixel(0, 0, light_corner);
  glyph.Canvas().SetPixel(last, last, dark_corner);
  glyph.Canvas().SetPixel(0, last, dark_corner);
  glyph.Canvas().SetPixel(last, 0, dark_corner);
  BitBlt(canvas.Handle(), rect.Left, rect.Top, kExpandGlyphSize, kExpandGlyphSize, glyph.Canvas().Handle(), 0, 0,
         SRCCOPY);
}

// Small and normal buttons are the same picture. The frame colour is dropped here, and the fill
// colour passed on is ignored by PaintExpandButton.
void TlxOffice11LookAndFeelPainter::PaintSmallExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                           TColor /*frame_color*/, TColor fill_color) const {
  PaintExpandButton(canvas, rect, expanded, fill_color);
}

// Forwards everything to the ultra-flat header except the background callback, which becomes
// nullptr, so a caller's callback is not run for headers in this look.
void TlxOffice11LookAndFeelPainter::PaintHeader(TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds,
                                                TlxHeaderNeighbors neighbors, TlxBorders borders, TlxButtonState state,
                                                TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line,
                                                bool show_end_ellipsis, std::string_view text, const TFont* font,
                                                TColor text_color, TColor background_color,
                                                const TlxBackgroundCallback& /*on_draw_background*/, bool is_last,
                                                bool /*reserved*/) const {
  TlxUltraFlatLookAndFeelPainter::PaintHeader(canvas, bounds, text_bounds, neighbors, borders, state, align_horz,
                                              align_vert, multi_line, show_end_ellipsis, text, font, text_color,
                                              background_color, nullptr, is_last, false);
}

// Draws one pixel lines on the requested sides. The top and bottom lines come first because the
// side lines then recolour some of the end pixels. On a side with a neighbour the line stops
// short, which makes the joint between two cells look like an inset groove.
void TlxOffice11LookAndFeelPainter::PaintHeaderBorder(TlxCanvas& canvas, const TRect& rect,
                                                      TlxHeaderNeighbors neighbors, TlxBorders borders) const {
  const TColor top = GetHeaderTopShade();
  const TColor bottom = GetHeaderBottomShade();
  const TColor dark = GetHeaderShadowEdgeColor();
  const TColor light = GetHeaderLightEdgeColor();
  if (borders.Contains(bTop))
    canvas.FillRectColor(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1), top);
  if (borders.Contains(bBottom))
    canvas.FillRectColor(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), dark);
  if (borders.Contains(bLeft)) {
    const int32_t x = rect.Left;
    canvas.PutPixel(x, rect.Top + 1, top);
    if (neighbors.Contains(bLeft)) {
      canvas.PutPixel(x, rect.Top + 2, top);
      // Lower end of the groove: in a cell with rows 0 to 19 the light line ends at row 16, row 17
      // is a blend and row 18 has the plain bottom shade.
      canvas.PutPixel(x, rect.Bottom - 3, Mixed(top, bottom, 25));
      canvas.PutPixel(x, rect.Bottom - 2, bottom);
      canvas.FillRectColor(TRect(x, rect.Top + 2, x + 1, rect.Bottom - 3), light);
    } else {
      canvas.PutPixel(x, rect.Bottom - 2, bottom);
      canvas.FillRectColor(TRect(x, rect.Top + 1, x + 1, rect.Bottom - 2), light);
    }
  }
  if (borders.Contains(bRight)) {
    const int32_t x = rect.Right - 1;
    if (neighbors.Contains(bRight)) {
      canvas.PutPixel(x, rect.Top + 1, top);
      canvas.PutPixel(x, rect.Top + 2, top);
      canvas.PutPixel(x, rect.Bottom - 3, Mixed(top, bottom, 25));
      canvas.PutPixel(x, rect.Bottom - 2, bottom);
      canvas.FillRectColor(TRect(x, rect.Top + 2, x + 1, rect.Bottom - 3), dark);
    } else {
      // Without a neighbour the right edge is a full dark line with softened ends: in rows 0 to
      // 19, row 0 and row 18 are blends and rows 1 to 17 are dark. Row 0 replaces the pixel that
      // the top line has just put there.
      canvas.PutPixel(x, rect.Top, Mixed(top, dark, 50));
      canvas.PutPixel(x, rect.Bottom - 2, Mixed(bottom, dark, 50));
      canvas.FillRectColor(TRect(x, rect.Top + 1, x + 1, rect.Bottom - 2), dark);
    }
  }
}

void TlxOffice11LookAndFeelPainter::PaintHeaderControlSection(
    TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds, TlxHeaderNeighbors neighbors, TlxBorders borders,
    TlxButtonState state, TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
    std::string_view text, const TFont* font, TColor text_color, TColor background_color) const {
  // Goes through the virtual PaintHeader, so a derived header style also applies to control
  // sections.
  PaintHeader(canvas, bounds, text_bounds, neighbors, borders, state, align_horz, align_vert, multi_line,
              show_end_ellipsis, text, font, text_color, background_color, nullptr, false, false);
  // Comes last, since the pressed effect is laid over the finished header, text included.
  if (state == lxbsPressed)
    PaintHeaderPressedEffect(canvas, bounds);
}

void TlxOffice11LookAndFeelPainter::PaintSortingMark(TlxCanvas& canvas, const TRect& rect, bool ascending) const {
  PaintSortArrow(canvas, rect, GetHeaderShadowEdgeColor(), GetHeaderLightEdgeColor(), ascending);
}

// Paints background, then text, then the hot strip. The background colour argument is unused: the
// shades come from the palette unless the callback paints.
void TlxOffice11LookAndFeelPainter::PaintContent(TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds,
                                                 TlxButtonState state, TAlignment align_horz,
                                                 TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
                                                 std::string_view text, const TFont* font, TColor text_color,
                                                 TColor /*background_color*/,
                                                 const TlxBackgroundCallback& on_draw_background,
                                                 bool is_footer) const {
  const bool hot = state == lxbsHot;
  // A callback that returns true has painted the background itself; an empty one, or one that
  // returns false, leaves the work to the code below.
  if (!on_draw_background || !on_draw_background(canvas, bounds)) {
    // A hot cell uses one colour for both ends, which makes its gradient flat.
    const TColor top = hot ? Palette().BarLightColor : GetHeaderTopShade();
    const TColor bottom = hot ? Palette().BarLightColor : GetHeaderBottomShade();
    if (is_footer) {
      canvas.FillRectColor(bounds, top);
    } else {
      canvas.FillRectColor(TRect(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom - 3), top);
      // Fades the last four rows. With bounds from 0 to 20 the fill covers rows 0 to 16 and the
      // gradient rows 16 to 19; the shared row takes the gradient because it is drawn second.
      lxPaintGradient(canvas.Handle(), TRect(bounds.Left, bounds.Bottom - 4, bounds.Right, bounds.Bottom), top, bottom,
                      false);
    }
  }
  lxDrawCellText(canvas, text_bounds, align_horz, align_vert, multi_line, show_end_ellipsis, text, font, text_color);
  // The hot strip reaches outside the cell, one column to the left and one row below: for a bottom
  // of 20 it covers rows 18 to 20. It is drawn even when the callback supplied the background.
  if (hot)
    lxPaintGradient(canvas.Handle(), TRect(bounds.Left - 1, bounds.Bottom - 2, bounds.Right, bounds.Bottom + 1),
                    Palette().HotColor1, Palette().HotColor2, false);
}

void TlxOffice11LookAndFeelPainter::PaintScrollBarPart(TlxCanvas& canvas, bool horizontal, const TRect& rect,
                                                       TlxScrollBarPart part, TlxButtonState state) const {
  // Asked on every call, so switching visual styles on or off takes effect at the next paint.
  if (lxThemeAvailableFor(totScrollBar))
    lxPainter<TlxWinXPLookAndFeelPainter>().PaintScrollBarPart(canvas, horizontal, rect, part, state);
  else
    lxPainter<TlxStandardLookAndFeelPainter>().PaintScrollBarPart(canvas, horizontal, rect, part, state);
}

void TlxOffice11LookAndFeelPainter::PaintSizeGrip(TlxCanvas& canvas, const TRect& rect, TColor background_color) const {
  // The grip function gets just the dark and light dot colours, so the area behind the dots has to
  // be filled first.
  canvas.FillRectColor(rect, background_color);
  lxOffice11PaintSizeGrip(canvas.Handle(), rect, Palette().GripDarkColor, Palette().GripLightColor);
}

void TlxOffice11LookAndFeelPainter::PaintMonthHeader(TlxCanvas& canvas, const TRect& bounds, std::string_view text,
                                                     TlxHeaderNeighbors /*neighbors*/,
                                                     const TlxPaintParams& view_params, int32_t arrows,
                                                     int32_t side_width,
                                                     const TlxBackgroundCallback& on_draw_background) const {
  // Background and text stay one pixel inside the bounds, leaving the rim untouched, while the
  // arrows are placed from the full bounds.
  const TRect inner = lxInflated(bounds, -1);
  if (!on_draw_background || !on_draw_background(canvas, inner))
    canvas.FillRectWithFrame(inner, view_params, 0, clDefault, 0);
  lxDrawCellText(canvas, inner, taCenter, vaCenter, false, false, text, view_params.Font, view_params.TextColor);
  PaintMonthHeaderArrows(canvas, bounds, arrows, side_width, clWindowText);
}

// Like GetButtonColor, except that a disabled button keeps the normal face; its state shows in the
// arrow colour alone. The frame is drawn on the sides that lxSchedulerNavButtonSides picks for the
// direction.
void TlxOffice11LookAndFeelPainter::PaintSchedulerNavButtonFace(TlxCanvas& canvas, const TRect& bounds,
                                                                const TRect& arrow_rect, bool next_button,
                                                                TlxButtonState state) const {
  const TColor face = state == lxbsHot       ? Palette().HotColor1
                      : state == lxbsPressed ? Palette().PressedColor1
                                             : Palette().FaceColor;
  canvas.FillRectColor(bounds, face);
  lxFrame1(canvas, bounds, Palette().SchedulerBorderColor, lxSchedulerNavButtonSides(next_button));
  PaintSchedulerNavButtonArrow(canvas, arrow_rect, next_button, GetButtonSymbolColor(state));
}

void TlxOffice11LookAndFeelPainter::PaintSchedulerNavigatorButton(TlxCanvas& canvas, const TRect& rect,
                                                                  TlxButtonState state) const {
  lxPainter<TlxWinXPLookAndFeelPainter>().PaintSchedulerNavigatorButton(canvas, rect, state);
}

void TlxOffice11LookAndFeelPainter::PaintSchedulerBorder(TlxCanvas& canvas, const TRect& rect) const {
  // Asks the virtual getter rather than the palette, so a derived class can recolour the border by
  // overriding the getter.
  lxFrame1(canvas, rect, GetDefaultSchedulerBorderColor());
}

// clDefault works as "not given": without a first colour the parent's background shows through,
// without a second the fill is flat, and with both a gradient is drawn.
void TlxOffice11LookAndFeelPainter::PaintPanelBackground(TlxCanvas& canvas, TControl* control, TColor color_from,
                                                         TColor color_to, const TRect& bounds) const {
  if (color_from == clDefault) {
    // With neither a colour nor a control there is nothing to copy from, and the canvas is left as
    // it was.
    if (control != nullptr)
      lxDrawParentBackground(control, canvas, bounds);
    return;
  }
  if (color_to == clDefault) {
    canvas.FillRectColor(bounds, color_from);
    return;
  }
  lxPaintGradient(canvas.Handle(), bounds, color_from, color_to, false);
}
