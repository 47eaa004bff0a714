// The base painter: headers, footers, filter buttons, tabs, the indicator,
// size grip, calendar and scheduler parts, the clock and the panel group.
#include <cmath>

#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"
#include "ui/foundation/painters/painter_glyphs_win.h"

namespace {

// Fixed RGB values, so the parts drawn with them keep their look when the system colours change,
// unlike those drawn with clBtnFace or clBtnShadow.
constexpr TColor kProgressFrameColor = RGBColor(128, 128, 128);
constexpr TColor kClockHandColor = RGBColor(0, 128, 128);
constexpr TColor kClockDotLightColor = RGBColor(0, 255, 255);

}  // namespace

// --- headers ----------------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintHeader(TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds,
                                              TlxHeaderNeighbors neighbors, TlxBorders borders, TlxButtonState state,
                                              TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line,
                                              bool show_end_ellipsis, std::string_view text, const TFont* font,
                                              TColor text_color, TColor background_color,
                                              const TlxBackgroundCallback& on_draw_background, bool /*is_last*/,
                                              bool /*reserved*/) const {
  // The border and the content are placed from the same `borders`: GetHeaderContentBounds leaves
  // free the sides named there, so a different set in one of the two calls would leave a gap or
  // let the content cover a border. `neighbors` matters to the border alone.
  PaintHeaderBorder(canvas, bounds, neighbors, borders);
  PaintContent(canvas, GetHeaderContentBounds(bounds, borders), text_bounds, state, align_horz, align_vert, multi_line,
               show_end_ellipsis, text, font, text_color, background_color, on_draw_background, false);
}

void TlxCustomLookAndFeelPainter::PaintHeaderWithNeighbors(
    TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds, TlxHeaderNeighbors neighbors, TlxBorders borders,
    TlxButtonState state, TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
    std::string_view text, const TFont* font, TColor text_color, TColor background_color,
    const TlxBackgroundCallback& on_draw_background) const {
  PaintHeader(canvas, bounds, text_bounds, neighbors, borders, state, align_horz, align_vert, multi_line,
              show_end_ellipsis, text, font, text_color, background_color, on_draw_background, false, false);
}

// Inverts the pixels already on the canvas, so it has to come after the header is painted. A
// second call over the same bounds turns them back and the effect is gone.
void TlxCustomLookAndFeelPainter::PaintHeaderPressedEffect(TlxCanvas& canvas, const TRect& bounds) const {
  canvas.InvertRect(bounds);
}

void TlxCustomLookAndFeelPainter::PaintHeaderControlSection(TlxCanvas& canvas, const TRect& bounds,
                                                            const TRect& text_bounds, TlxHeaderNeighbors /*neighbors*/,
                                                            TlxBorders borders, TlxButtonState state,
                                                            TAlignment align_horz, TlxAlignmentVert align_vert,
                                                            bool multi_line, bool show_end_ellipsis,
                                                            std::string_view text, const TFont* font, TColor text_color,
                                                            TColor background_color) const {
  // The state goes to the border and to the content bounds alike, because the border size of a
  // section may depend on it. `text_bounds` is passed on as given; the shift of a pressed section
  // is added later, by PaintHeaderControlSectionContent.
  PaintHeaderControlSectionBorder(canvas, bounds, borders, state);
  PaintHeaderControlSectionContent(canvas, GetHeaderControlSectionContentBounds(bounds, state), text_bounds, state,
                                   align_horz, align_vert, multi_line, show_end_ellipsis, text, font, text_color,
                                   background_color);
}

void TlxCustomLookAndFeelPainter::PaintHeaderControlSectionContent(TlxCanvas& canvas, const TRect& bounds,
                                                                   const TRect& text_bounds, TlxButtonState state,
                                                                   TAlignment align_horz, TlxAlignmentVert align_vert,
                                                                   bool multi_line, bool show_end_ellipsis,
                                                                   std::string_view text, const TFont* font,
                                                                   TColor text_color, TColor background_color) const {
  // The fill covers the whole content area and so comes before the text. The text rectangle is
  // moved here and not by the callers; moving it before this call as well would shift a pressed
  // caption by two pixels.
  canvas.FillRectColor(bounds, background_color);
  PaintHeaderControlSectionText(canvas, GetHeaderControlSectionTextBounds(text_bounds, state), state, align_horz,
                                align_vert, multi_line, show_end_ellipsis, text, font, text_color);
}

void TlxCustomLookAndFeelPainter::PaintHeaderControlSectionText(TlxCanvas& canvas, const TRect& text_bounds,
                                                                TlxButtonState state, TAlignment align_horz,
                                                                TlxAlignmentVert align_vert, bool multi_line,
                                                                bool show_end_ellipsis, std::string_view text,
                                                                const TFont* font, TColor text_color) const {
  if (text.empty())
    return;
  // A disabled caption ignores `text_color` and is drawn twice for an etched look: a highlight
  // copy one pixel right and down, then the shadow copy in place. The order matters, since the
  // second copy has to cover the first where the two overlap.
  if (state != lxbsDisabled) {
    lxDrawCellText(canvas, text_bounds, align_horz, align_vert, multi_line, show_end_ellipsis, text, font, text_color);
    return;
  }
  lxDrawCellText(canvas, lxRectShifted(text_bounds, 1, 1), align_horz, align_vert, multi_line, show_end_ellipsis, text,
                 font, clBtnHighlight);
  lxDrawCellText(canvas, text_bounds, align_horz, align_vert, multi_line, show_end_ellipsis, text, font, clBtnShadow);
}

// Splits the row into three: an indent at each end painted from `view_params` without a frame, and
// the middle in `color`. With bounds from 0 to 200 and an indent of 20, the ends are 0 to 20 and
// 180 to 200, and `color` fills 20 to 180.
void TlxCustomLookAndFeelPainter::PaintHeaderSeparator(TlxCanvas& canvas, const TRect& bounds, int32_t indent_size,
                                                       TColor color, const TlxPaintParams& view_params) const {
  const TRect left(bounds.Left, bounds.Top, bounds.Left + indent_size, bounds.Bottom);
  const TRect right(bounds.Right - indent_size, bounds.Top, bounds.Right, bounds.Bottom);
  canvas.FillRectWithFrame(left, view_params, 0, clDefault, 0);
  canvas.FillRectWithFrame(right, view_params, 0, clDefault, 0);
  canvas.FillRectColor(lxRectExpand(bounds, -indent_size, 0), color);
}

// Grows the rectangle on each side that is in `borders` but that GetHeaderBorders does not give
// for these neighbors, which puts that border outside the original bounds. With a border size of
// 1, a left edge at 10 moves to 9; GetHeaderContentBounds with the same `borders` then brings it
// back to 10, so the content keeps its place.
TRect TlxCustomLookAndFeelPainter::GetHeaderBoundsForNeighbors(const TRect& bounds, TlxHeaderNeighbors neighbors,
                                                               TlxBorders borders) const {
  const TlxBorders pushed = borders - GetHeaderBorders(neighbors);
  const int32_t size = GetHeaderBorderSize();
  TRect r = bounds;
  if (pushed.Contains(bLeft))
    r.Left -= size;
  if (pushed.Contains(bTop))
    r.Top -= size;
  if (pushed.Contains(bRight))
    r.Right += size;
  if (pushed.Contains(bBottom))
    r.Bottom += size;
  return r;
}

// Takes the border size off the sides named in `borders` and leaves the others where they are.
// With a size of 2 and the left and top borders, (0, 0, 100, 20) becomes (2, 2, 100, 20). Bounds
// smaller than their borders come out inverted, as nothing is clamped here.
TRect TlxCustomLookAndFeelPainter::GetHeaderContentBounds(const TRect& bounds, TlxBorders borders) const {
  const int32_t size = GetHeaderBorderSize();
  TRect r = bounds;
  if (borders.Contains(bLeft))
    r.Left += size;
  if (borders.Contains(bTop))
    r.Top += size;
  if (borders.Contains(bRight))
    r.Right -= size;
  if (borders.Contains(bBottom))
    r.Bottom -= size;
  return r;
}

// A pressed section moves its text one pixel right and down, as if it sank with the button; the
// rectangle keeps its size, so the text wraps and is cut off as before.
TRect TlxCustomLookAndFeelPainter::GetHeaderControlSectionTextBounds(const TRect& bounds, TlxButtonState state) const {
  return state == lxbsPressed ? lxRectShifted(bounds, 1, 1) : bounds;
}

// A negative amount shrinks the rectangle, here by the border size of the given state on all four
// sides.
TRect TlxCustomLookAndFeelPainter::GetHeaderControlSectionContentBounds(const TRect& bounds,
                                                                        TlxButtonState state) const {
  return lxInflated(bounds, -GetHeaderControlSectionBorderSize(state));
}

int32_t TlxCustomLookAndFeelPainter::GetHeaderWidth(TlxCanvas& canvas, TlxBorders borders, std::string_view text,
                                                    const TFont* font) const {
  // The given font stays assigned to the canvas after the call. With a null font the text is
  // measured in whatever font the canvas holds, so the caller must have set the right one first.
  if (font != nullptr)
    canvas.AssignFont(*font);
  int32_t width = canvas.MeasureTextWidth(text) + 4;
  if (borders.Contains(bLeft))
    width += GetHeaderBorderSize();
  if (borders.Contains(bRight))
    width -= GetHeaderBorderSize();
  return width;
}

// Draws the arrow as one connected line: each segment starts where the one before it ended, so the
// segments must be drawn in the order of the path. The pen colour is set before each LineTo
// because light and shadow segments may alternate.
void TlxCustomLookAndFeelPainter::PaintSortArrow(TlxCanvas& canvas, const TRect& rect, TColor shadow_color,
                                                 TColor light_color, bool ascending) const {
  const TlxSortArrowPath path = lxSortArrowPath(rect, GetSortingMarkSize(), ascending);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.MoveTo(path.Start.X, path.Start.Y);
  for (const TlxSortArrowSegment& segment : path.Segments) {
    canvas.Pen().SetColor(segment.Light ? light_color : shadow_color);
    canvas.LineTo(segment.To.X, segment.To.Y);
  }
}

// --- footer, filter and window ------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintGroupByBox(TlxCanvas& canvas, const TRect& rect, bool transparent,
                                                  TColor background_color, TBitmap* background_bitmap) const {
  PaintBackground(canvas, rect, transparent, background_color, background_bitmap);
}

void TlxCustomLookAndFeelPainter::PaintFooterCell(TlxCanvas& canvas, const TRect& bounds, TAlignment align_horz,
                                                  TlxAlignmentVert align_vert, bool multi_line, std::string_view text,
                                                  const TFont* font, TColor text_color, TColor background_color,
                                                  const TlxBackgroundCallback& on_draw_background) const {
  // All three areas come from the one `bounds`: the border is drawn on it, and the content and
  // text rectangles are derived from it. A caller therefore cannot place the text itself, as it
  // can with PaintHeader.
  PaintFooterCellBorder(canvas, bounds);
  PaintContent(canvas, GetFooterCellContentBounds(bounds), GetFooterCellTextBounds(bounds), lxbsDefault, align_horz,
               align_vert, multi_line, false, text, font, text_color, background_color, on_draw_background, true);
}

void TlxCustomLookAndFeelPainter::PaintFooterContent(TlxCanvas& canvas, const TRect& rect,
                                                     const TlxPaintParams& view_params) const {
  // An empty rectangle is left alone. For any other, the 0 passed for the sides means a fill from
  // `view_params` with no frame around it.
  if (rect.IsEmpty())
    return;
  canvas.FillRectWithFrame(rect, view_params, 0, clDefault, 0);
}

void TlxCustomLookAndFeelPainter::PaintFooterSeparator(TlxCanvas& canvas, const TRect& rect) const {
  canvas.FillRectColor(rect, GetFooterSeparatorColor());
}

void TlxCustomLookAndFeelPainter::PaintFilterActivateButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                            bool checked) const {
  PaintCheckButtonByCheckState(canvas, rect, state, checked);
}

void TlxCustomLookAndFeelPainter::PaintFilterCloseButton(TlxCanvas& canvas, const TRect& rect,
                                                         TlxButtonState state) const {
  PaintButtonBorder(canvas, rect, state);
  // The border size is that of the normal state whatever `state` is, so the face keeps its place
  // and size while the button is hovered or pressed. State shows through the border, the face
  // colour and the cross instead.
  const TRect inside = lxInflated(rect, -GetButtonBorderSize(lxbsNormal));
  canvas.FillRectColor(inside, GetButtonColor(state));
  PaintButtonCross(canvas, inside, GetButtonSymbolColor(state), GetButtonSymbolState(state));
}

// The cross is laid out from the width of the filter close button, whichever button it is drawn
// on, and the pressed flag goes to the layout function. PaintFilterCloseButton passes the symbol
// state here, not the button state, so the two may differ.
void TlxCustomLookAndFeelPainter::PaintButtonCross(TlxCanvas& canvas, const TRect& rect, TColor color,
                                                   TlxButtonState state) const {
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  for (const auto& line : lxButtonCrossLines(rect, GetFilterCloseButtonSize().cx, state == lxbsPressed)) {
    canvas.MoveTo(line[0].X, line[0].Y);
    canvas.LineTo(line[1].X, line[1].Y);
  }
}

void TlxCustomLookAndFeelPainter::PaintFilterPanel(TlxCanvas& canvas, const TRect& rect, bool transparent,
                                                   TColor background_color, TBitmap* background_bitmap) const {
  PaintBackground(canvas, rect, transparent, background_color, background_bitmap);
}

void TlxCustomLookAndFeelPainter::PaintWindowContent(TlxCanvas& canvas, const TRect& rect) const {
  canvas.FillRectColor(rect, clBtnFace);
}

// --- indicator ------------------------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintIndicatorCustomizationMark(TlxCanvas& canvas, const TRect& rect,
                                                                  TColor color) const {
  const TlxCustomizationMark mark = lxCustomizationMark(rect);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  // The mark has two parts, lines drawn with the pen and bullets set as single pixels. PutPixel
  // does not use the pen, so the bullets need the colour passed again.
  for (const auto& line : mark.Lines) {
    canvas.MoveTo(line[0].X, line[0].Y);
    canvas.LineTo(line[1].X, line[1].Y);
  }
  for (const TPoint& bullet : mark.Bullets)
    canvas.PutPixel(bullet.X, bullet.Y, color);
}

void TlxCustomLookAndFeelPainter::PaintIndicatorImage(TlxCanvas& canvas, const TRect& rect,
                                                      TlxIndicatorKind kind) const {
  // ikNone has no image, so the images start at the kind after it: kind 1 draws image 0. Without
  // this check ikNone would ask for image -1, and a kind above ikFilter would ask for an image
  // past the last indicator.
  if (kind == ikNone || kind > ikFilter)
    return;
  TCustomImageList& images = lxIndicatorImages();
  // Centres the image in `rect`: a 16 pixel image between 0 and 20 starts at (0 + 20 - 16) / 2 =
  // 2. An image larger than the rectangle sticks out on both sides, as nothing is clipped here.
  images.Draw(canvas.Canvas(), (rect.Left + rect.Right - images.Width()) / 2,
              (rect.Top + rect.Bottom - images.Height()) / 2, kind - 1, true);
}

void TlxCustomLookAndFeelPainter::PaintIndicatorItem(TlxCanvas& canvas, const TRect& bounds, TlxIndicatorKind kind,
                                                     TColor background_color,
                                                     const TlxBackgroundCallback& on_draw_background) const {
  // The indicator cell is a header with empty text, so it takes its border and background from
  // PaintHeader, and the image goes on top. The borders are those of a header with neighbors above
  // and below, while the neighbor set passed for painting is empty.
  PaintHeader(canvas, bounds, bounds, TlxHeaderNeighbors{}, GetHeaderBorders(TlxHeaderNeighbors{bTop, bBottom}),
              lxbsNormal, taLeftJustify, vaTop, false, false, "", nullptr, clNone, background_color, on_draw_background,
              false, false);
  PaintIndicatorImage(canvas, bounds, kind);
}

void TlxCustomLookAndFeelPainter::PaintIndicatorItemWithNeighbors(
    TlxCanvas& canvas, const TRect& bounds, TlxIndicatorKind kind, TColor background_color,
    const TlxBackgroundCallback& on_draw_background) const {
  // Differs from PaintIndicatorItem in asking for all four borders and in going through
  // PaintHeaderWithNeighbors, so a painter that treats neighbors in a special way there also does
  // so for the indicator.
  PaintHeaderWithNeighbors(canvas, bounds, bounds, TlxHeaderNeighbors{}, lxAllBorders, lxbsNormal, taLeftJustify, vaTop,
                           false, false, "", nullptr, clNone, background_color, on_draw_background);
  PaintIndicatorImage(canvas, bounds, kind);
}

// --- size grip, calendar, scheduler, clock ---------------------------------------------------

TSize TlxCustomLookAndFeelPainter::GetSizeGripSize() const {
  // The width of a vertical scroll bar and the height of a horizontal one, which make up the
  // corner where the two bars meet.
  return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TlxCustomLookAndFeelPainter::PaintSizeGrip(TlxCanvas& canvas, const TRect& rect, TColor background_color) const {
  canvas.FillRectColor(rect, background_color);
  // DrawFrameControl takes a pointer to a rectangle that is not const, so it gets a copy.
  RECT r = rect;
  DrawFrameControl(canvas.Handle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TlxCustomLookAndFeelPainter::ComputeSchedulerNavButtonRects(bool next_button, bool collapsed, TSize caption_size1,
                                                                 TSize caption_size2, TRect& bounds, TRect& text_rect,
                                                                 TRect& arrow_rect) const {
  // The sizes come from GetSchedulerNavButtonSizes and not straight from the base table, so a
  // painter that supplies its own sizes there gets matching rectangles. Just the `cx` of each
  // caption is used: the captions are turned a quarter, so their width is what sets the length of
  // the button.
  TlxSchedulerNavButtonSizes sizes;
  GetSchedulerNavButtonSizes(next_button, sizes.Margins, sizes.ArrowSize);
  lxComputeSchedulerNavButtonRects(sizes, collapsed, caption_size1.cx, caption_size2.cx, bounds, text_rect, arrow_rect);
}

void TlxCustomLookAndFeelPainter::GetSchedulerNavButtonSizes(bool next_button, TlxMargins& border_sizes,
                                                             TSize& arrow_size) const {
  const TlxSchedulerNavButtonSizes sizes = lxBaseSchedulerNavButtonSizes(next_button);
  border_sizes = sizes.Margins;
  arrow_size = sizes.ArrowSize;
}

void TlxCustomLookAndFeelPainter::PaintMonthHeader(TlxCanvas& canvas, const TRect& bounds, std::string_view text,
                                                   TlxHeaderNeighbors neighbors, const TlxPaintParams& view_params,
                                                   int32_t arrows, int32_t side_width,
                                                   const TlxBackgroundCallback& on_draw_background) const {
  // `bounds` serves as the text rectangle too, so the month name is centred across the whole
  // header and not between the arrows. The arrows follow the header because its background would
  // cover them.
  PaintHeader(canvas, bounds, bounds, neighbors, GetHeaderBorders(neighbors), lxbsNormal, taCenter, vaCenter, false,
              false, text, view_params.Font, view_params.TextColor, view_params.Color, on_draw_background);
  PaintMonthHeaderArrows(canvas, bounds, arrows, side_width, clWindowText);
}

void TlxCustomLookAndFeelPainter::PaintMonthHeaderArrows(TlxCanvas& canvas, const TRect& bounds, int32_t arrows,
                                                         int32_t side_width, TColor color) const {
  TRect r = bounds;
  // The arrows are laid out in the area below the top border; the other three edges stay as they
  // were.
  r.Top += GetBorderSize();
  for (const TlxTriangle& arrow : lxMonthHeaderArrows(r, arrows, side_width))
    lxFillTriangle(canvas, arrow, color);
}

void TlxCustomLookAndFeelPainter::PaintSchedulerEventProgress(TlxCanvas& canvas, const TRect& bounds,
                                                              const TRect& progress, const TlxPaintParams& view_params,
                                                              bool frame_only) const {
  // With `frame_only` the inside keeps what was painted before; otherwise it is filled from
  // `view_params` within the same one pixel frame. The progress bar is filled in both cases, and
  // last, since the body would cover it.
  if (frame_only)
    lxFrame1(canvas, bounds, kProgressFrameColor);
  else
    canvas.FillRectWithFrame(bounds, view_params,
                             lxFrameSideLeft | lxFrameSideTop | lxFrameSideRight | lxFrameSideBottom,
                             kProgressFrameColor, 1);
  canvas.FillRectColor(progress, clNavy);
}

void TlxCustomLookAndFeelPainter::PaintSchedulerNavButton(TlxCanvas& canvas, const TRect& bounds, bool next_button,
                                                          TlxButtonState state, std::string_view caption,
                                                          const TRect& text_rect, const TRect& arrow_rect) const {
  // The face and its arrow are painted even when there is no caption to show, so a button with an
  // empty text rectangle is still complete.
  PaintSchedulerNavButtonFace(canvas, bounds, arrow_rect, next_button, state);
  if (text_rect.IsEmpty() || caption.empty())
    return;
  // The caption reads from bottom to top: a font turned a quarter counter-
  // clockwise, its extent centred in the text rectangle.
  canvas.PushState();
  canvas.RotateFont(90);
  // The font's present colour is handed over as the second argument, the colour to use where the
  // state asks for no other. The colour, the turned font and the clip are changed after PushState
  // so that they do not reach later painting.
  canvas.Font().SetColor(GetButtonSymbolColor(state, canvas.Font().Color()));
  canvas.Brush().SetStyle(bsClear);
  // The extent is used as that of unturned text: `cx` runs along the line and becomes the height
  // on screen, `cy` becomes the width. In a text rectangle from (0, 0) to (20, 100), a caption of
  // 60 by 12 starts at x = (20 - 12) / 2 = 4 and y = (100 + 60) / 2 = 80 and runs up to 20,
  // leaving 20 free at both ends. The plus sign in `y` is there because the text starts at the
  // bottom.
  const TSize extent = canvas.MeasureTextExtent(caption);
  const int32_t x = (text_rect.Left + text_rect.Right - extent.cy) / 2;
  const int32_t y = (text_rect.Top + text_rect.Bottom + extent.cx) / 2;
  canvas.IntersectClip(text_rect);
  canvas.Canvas().TextOut(x, y, caption);
  canvas.PopState();
  // Once a caption has been drawn the brush is left solid, whatever style it had on entry, so
  // later fills are not transparent.
  canvas.Brush().SetStyle(bsSolid);
}

void TlxCustomLookAndFeelPainter::PaintSchedulerNavButtonFace(TlxCanvas& canvas, const TRect& bounds,
                                                              const TRect& arrow_rect, bool next_button,
                                                              TlxButtonState state) const {
  canvas.FillRectColor(bounds, clBtnFace);
  const TlxBorders sides = lxSchedulerNavButtonSides(next_button);
  lxFrame1(canvas, bounds, clBtnShadow, sides);
  // The inner frame lies one pixel inside the outer one, except on the side facing away from the
  // content, which has no edge to clear. With bounds (0, 0, 20, 100) the next button gets (1, 1,
  // 20, 99) and the previous one (0, 1, 19, 99).
  TRect inner(bounds.Left, bounds.Top + 1, bounds.Right, bounds.Bottom - 1);
  if (next_button)
    ++inner.Left;
  else
    --inner.Right;
  const bool pressed = state == lxbsPressed;
  // Pressing turns the pair highlight and face into shadow and highlight, which makes the button
  // look sunken. The arrow is not moved; its colour alone follows the state.
  lxFrame(canvas, inner, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnFace, sides);
  PaintSchedulerNavButtonArrow(canvas, arrow_rect, next_button, GetButtonSymbolColor(state));
}

void TlxCustomLookAndFeelPainter::PaintSchedulerNavButtonArrow(TlxCanvas& canvas, const TRect& rect, bool next_button,
                                                               TColor color) const {
  // The arrow is put together from filled rectangles, so it needs neither pen nor polygon and
  // leaves both as they were.
  for (const TRect& strip : lxSchedulerNavArrowStrips(rect, next_button))
    canvas.FillRectColor(strip, color);
}

void TlxCustomLookAndFeelPainter::PaintSchedulerNavigatorButton(TlxCanvas& canvas, const TRect& rect,
                                                                TlxButtonState state) const {
  PaintButton(canvas, rect, "", state);
}

void TlxCustomLookAndFeelPainter::PaintClock(TlxCanvas& canvas, const TRect& bounds, int32_t hour, int32_t minute,
                                             int32_t second, TColor background_color) const {
  const TlxClockGeometry clock = lxClockGeometry(bounds);
  // The dial is painted from the front to the back: each dot is drawn and then cut out of the clip
  // region, so the background fill and the hands that follow cannot touch it. The region must be
  // pushed first and popped at the end, or later painting would miss the twelve dots.
  canvas.PushClipRegion();
  // Counts in minutes, from 0 to 55 in steps of 5, which gives the twelve hour marks.
  for (int32_t i = 0; i < 60; i += 5) {
    const TPoint p = lxClockDialPoint(clock, i);
    // The five fills cover a 3 by 3 square with no gap or overlap. For a point at (10, 10), the
    // centre is one pixel; the light colour takes (9, 9), (10, 9) and (9, 10); the dark one takes
    // column 11 from 9 to 11, then (9, 11) and (10, 11). The excluded rectangle is exactly this
    // square, so a pixel left out here would never get the background.
    canvas.PutPixel(p.X, p.Y, kClockHandColor);
    canvas.FillRectColor(TRect(p.X - 1, p.Y - 1, p.X + 1, p.Y), kClockDotLightColor);
    canvas.FillRectColor(TRect(p.X - 1, p.Y, p.X, p.Y + 1), kClockDotLightColor);
    canvas.FillRectColor(TRect(p.X + 1, p.Y - 1, p.X + 2, p.Y + 2), clBtnText);
    canvas.FillRectColor(TRect(p.X - 1, p.Y + 1, p.X + 1, p.Y + 2), clBtnText);
    canvas.ExcludeFromClip(TRect(p.X - 1, p.Y - 1, p.X + 2, p.Y + 2));
  }
  canvas.FillRectColor(bounds, background_color);
  struct Hand {
    double angle;
    int32_t width;
    double tip;
    double tail;
  };
  // The hour angle also depends on the minute and second, and the minute angle on the second, so
  // the hands move between marks instead of jumping. The hour hand is wider and shorter, and the
  // minute hand comes second so that it lies on top where they cross.
  const Hand hands[] = {{lxClockHourAngle(hour, minute, second), 9, 0.75, 0.15},
                        {lxClockMinuteAngle(minute, second), 7, 0.85, 0.2}};
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kClockHandColor);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(kClockHandColor);
  for (const Hand& hand : hands) {
    const auto corners = lxClockHandCorners(clock, hand.angle, hand.width, hand.tip, hand.tail);
    canvas.Polygon({corners.begin(), corners.end()});
  }
  // The second hand is a line, not a polygon, in the one pixel pen set for the outlines above;
  // only the colour changes. Drawn last, it lies over both other hands.
  const TPoint tip = lxClockSecondHandTip(clock, lxClockSecondAngle(second));
  canvas.Pen().SetColor(clRed);
  // The casts drop any fraction of the centre, so 50.5 becomes pixel 50.
  canvas.MoveTo(static_cast<int32_t>(clock.CentreX), static_cast<int32_t>(clock.CentreY));
  canvas.LineTo(tip.X, tip.Y);
  canvas.PopClipRegion();
}

// --- panel group --------------------------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintNavigatorGlyph(TlxCanvas& canvas, TCustomImageList* images, int32_t image_index,
                                                      const TRect& button_rect, bool enabled, bool /*user_glyphs*/,
                                                      int32_t /*button*/) const {
  // Without an image list there is no glyph and nothing is drawn. Otherwise the image goes to the
  // top left corner of `button_rect`, not to its middle, so a caller that wants it centred passes
  // a rectangle already moved.
  if (images == nullptr)
    return;
  images->Draw(canvas.Canvas(), button_rect.Left, button_rect.Top, image_index, enabled);
}

void TlxCustomLookAndFeelPainter::PaintPanelBackground(TlxCanvas& canvas, TControl* /*control*/, TColor /*color_from*/,
                                                       TColor /*color_to*/, const TRect& bounds) const {
  // Both colours and the control are ignored here, so a panel looks like the background of a group
  // box. `bounds` is passed for both rectangles, which makes the whole panel the area to paint.
  PaintGroupBoxBackground(canvas, bounds, bounds);
}
