/*
 * Draws the parts of controls in two classic looks, building edges from nested one-pixel frames in
 * system colours: light at top left with dark at bottom right reads as raised, the reverse as
 * sunken. Free functions hold the drawing both painters share, while the painter methods choose
 * colours, depth and order and leave fills, text and arrows to inherited methods such as
 * PaintButton and PaintHeader. The painters hold no data of their own; the scroll-bar page pattern
 * comes from the shared glyph store. The number of nested frames must agree with the border-size
 * getters, because content is inset by those sizes.
 */
#include "ui/foundation/painters/standard_painters_win.h"

#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/painter_glyphs_win.h"

// --- shared classic drawing ---------------------------------------------------

void lxPaintRaisedHeaderBorder(TlxCanvas& canvas, const TRect& rect, TlxHeaderNeighbors neighbors) {
  lxFrame(canvas, rect, clBtnHighlight, clBtnShadow);
  // Right and Bottom lie one past the last pixel, so in a header with Top 0 and Bottom 20 the
  // softened pixels are rows 1 and 18. They break the vertical edge just inside the corners.
  if (neighbors.Contains(bLeft)) {
    canvas.PutPixel(rect.Left, rect.Top + 1, clBtnFace);
    canvas.PutPixel(rect.Left, rect.Bottom - 2, clBtnFace);
  }
  if (neighbors.Contains(bRight)) {
    // Putting highlight in the top right corner lets the light top line run on into the neighbour
    // instead of ending in the frame's dark right edge.
    canvas.PutPixel(rect.Right - 1, rect.Top, clBtnHighlight);
    canvas.PutPixel(rect.Right - 1, rect.Top + 1, clBtnFace);
    canvas.PutPixel(rect.Right - 1, rect.Bottom - 2, clBtnFace);
  }
}

// Paints one side per call. Where sides meet, the strip is shortened and single pixels a step away
// form a cut corner; sides without a case of their own keep the whole rect. Only the far side is
// in shadow: the bottom for vertical tabs, the right for horizontal ones.
void lxPaintClassicTabBorder(TlxCanvas& canvas, const TRect& rect, TlxBorder side, TlxBorders borders, bool vertical) {
  TRect strip = rect;
  bool shadow = false;
  if (vertical) {
    if (side == bLeft) {
      // For Top 0 and Bottom 20 with both bTop and bBottom present, the strip keeps rows 2 to 17
      // and the corner pixels fall on rows 1 and 18. With neither, it keeps rows 1 to 18 and they
      // fall on 0 and 19.
      strip.Top += borders.Contains(bTop) ? 2 : 1;
      strip.Bottom -= borders.Contains(bBottom) ? 2 : 1;
      canvas.PutPixel(strip.Left + 1, strip.Top - 1, clBtnHighlight);
      canvas.PutPixel(strip.Left + 1, strip.Bottom, clBtnHighlight);
    } else if ((side == bTop || side == bBottom) && borders.Contains(bLeft)) {
      ++strip.Left;
    }
    shadow = side == bBottom;
  } else {
    if (side == bLeft || side == bRight) {
      if (borders.Contains(bTop))
        strip.Top += 2;
      if (borders.Contains(bBottom))
        --strip.Bottom;
    } else if (side == bTop) {
      ++strip.Left;
      --strip.Right;
      // The strip is already narrowed here, so Left - 1 and Right are the first and last columns
      // of the original rect.
      canvas.PutPixel(strip.Left - 1, strip.Top + 1, clBtnHighlight);
      canvas.PutPixel(strip.Right, strip.Top + 1, clBtnHighlight);
    }
    shadow = side == bRight;
  }
  canvas.FillRectColor(strip, shadow ? clBtnShadow : clBtnHighlight);
}

void lxPaintScrollBarPage(TlxCanvas& canvas, const TRect& rect, bool pressed) {
  canvas.Brush().SetBitmap(&lxStdScrollBarBitmap(pressed));
  canvas.Canvas().FillRect(rect);
  // The pattern belongs to the shared glyph store and is only lent to the brush. Left in place, it
  // would show up in later brush fills on this canvas.
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetStyle(bsSolid);
}

// Meant for the two arrow parts only: everything except sbpLineUp comes out as right or down, so
// pages and the thumbnail have to be dealt with before the call.
TlxArrowDirection lxScrollBarArrowDirection(bool horizontal, TlxScrollBarPart part) {
  if (horizontal)
    return part == sbpLineUp ? adLeft : adRight;
  return part == sbpLineUp ? adUp : adDown;
}

// Only the pressed state changes the edge; default, hot and disabled all look raised. The blue
// arrow is the one sign of an active filter.
void lxPaintClassicFilterDropDownButton(const TlxCustomLookAndFeelPainter& painter, TlxCanvas& canvas,
                                        const TRect& rect, TlxButtonState state, bool filter_active) {
  if (state == lxbsPressed)
    lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
  else
    lxFrame(canvas, rect, clBtnHighlight, clBtnShadow);
  const TRect inside = lxInflated(rect, -1);
  canvas.FillRectColor(inside, clBtnFace);
  painter.PaintButtonArrow(canvas, inside, filter_active ? clBlue : clBtnText);
}

// The result is one pixel smaller across the splitter and one pixel longer at each end along it,
// so calls can be nested. A horizontal rect (0, 0, 100, 6) paints rows 0 and 5 and returns (-1, 1,
// 101, 5).
TRect lxSplitterLines(TlxCanvas& canvas, const TRect& rect, bool horizontal, TColor first, TColor second) {
  if (horizontal) {
    canvas.FillRectColor(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1), first);
    canvas.FillRectColor(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), second);
    return TRect(rect.Left - 1, rect.Top + 1, rect.Right + 1, rect.Bottom - 1);
  }
  canvas.FillRectColor(TRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), first);
  canvas.FillRectColor(TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), second);
  return TRect(rect.Left + 1, rect.Top - 1, rect.Right - 1, rect.Bottom + 1);
}

namespace {

// The standard look's frame of scroll-bar arrows and thumbs.
void PaintScrollButtonFrame(TlxCanvas& canvas, const TRect& rect, bool pressed_arrow) {
  // Both branches draw two rings, so the interior is the same size whether or not the arrow is
  // pressed. The pressed one is flat, with a single colour per ring.
  if (pressed_arrow) {
    lxFrame1(canvas, rect, clBtnShadow);
    lxFrame1(canvas, lxInflated(rect, -1), clBtnFace);
    return;
  }
  lxFrame(canvas, rect, clBtnFace, cl3DDkShadow);
  lxFrame(canvas, lxInflated(rect, -1), clBtnHighlight, clBtnShadow);
}

UINT ScrollArrowFrameState(bool horizontal, TlxScrollBarPart part) {
  if (horizontal)
    return part == sbpLineUp ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
  return part == sbpLineUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
}

// Both painters ask this before drawing anything. A disabled scroll bar therefore shows its arrows
// and page areas but no thumbnail.
bool SkipsScrollBarPart(const TRect& rect, TlxScrollBarPart part, TlxButtonState state) {
  return rect.IsEmpty() || part == sbpNone || (part == sbpThumbnail && state == lxbsDisabled);
}

}  // namespace

// --- standard ----------------------------------------------------------------------

void TlxStandardLookAndFeelPainter::PaintBorder(TlxCanvas& canvas, const TRect& rect) const {
  // Two sunken rings, matching the 2 that GetBorderSize reports.
  lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
  lxFrame(canvas, lxInflated(rect, -1), cl3DDkShadow, cl3DLight);
}

// The default state puts a black ring outside the two raised ones, three pixels in total, which is
// why GetButtonBorderSize answers 3 for it and 2 otherwise. Hot and disabled are drawn like
// normal.
void TlxStandardLookAndFeelPainter::PaintButtonBorder(TlxCanvas& canvas, const TRect& rect,
                                                      TlxButtonState state) const {
  TRect r = rect;
  if (state == lxbsPressed) {
    lxFrame1(canvas, r, clBlack);
    lxFrame1(canvas, lxInflated(r, -1), clBtnShadow);
    return;
  }
  if (state == lxbsDefault) {
    lxFrame1(canvas, r, clBlack);
    r = lxInflated(r, -1);
  }
  lxFrame(canvas, r, clBtnHighlight, cl3DDkShadow);
  lxFrame(canvas, lxInflated(r, -1), cl3DLight, clBtnShadow);
}

void TlxStandardLookAndFeelPainter::PaintExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                      TColor color) const {
  lxFrame(canvas, rect, clBtnHighlight, cl3DDkShadow);
  lxFrame1(canvas, lxInflated(rect, -1), clBtnShadow, TlxBorders{bRight, bBottom});
  // The edge is one pixel thick at left and top but two at right and bottom. At the 12-pixel size
  // of GetExpandButtonSize, that leaves 9 by 9 pixels, an odd size in which the cross can have a
  // true centre line.
  const TRect inside(rect.Left + 1, rect.Top + 1, rect.Right - 2, rect.Bottom - 2);
  canvas.FillRectColor(inside, color == clDefault ? clBtnFace : color);
  PaintExpandCross(canvas, inside, expanded, clBtnText);
  // Taking the button out of the clip region keeps later painting from covering it, so a caller
  // can fill the surrounding background afterwards.
  canvas.ExcludeFromClip(rect);
}

void TlxStandardLookAndFeelPainter::PaintGroupExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                           TlxButtonState state) const {
  // Group buttons in the standard look borrow the flat one. The qualified call picks the
  // base-class body directly, yet virtual calls made inside that body still reach the flat
  // painter, because it is the object the method runs on.
  const TlxCustomLookAndFeelPainter& flat = lxPainter<TlxFlatLookAndFeelPainter>();
  flat.TlxCustomLookAndFeelPainter::PaintGroupExpandButton(canvas, rect, expanded, state);
}

void TlxStandardLookAndFeelPainter::PaintCheckBorder(TlxCanvas& canvas, const TRect& rect,
                                                     TlxButtonState /*state*/) const {
  lxFrame(canvas, rect, cl3DDkShadow, cl3DLight);
  lxFrame(canvas, lxInflated(rect, -1), clBtnShadow, clBtnHighlight);
}

void TlxStandardLookAndFeelPainter::PaintHeaderBorder(TlxCanvas& canvas, const TRect& rect,
                                                      TlxHeaderNeighbors neighbors, TlxBorders /*borders*/) const {
  lxPaintRaisedHeaderBorder(canvas, rect, neighbors);
}

// The pressed edge is one ring and the others are two, in step with
// GetHeaderControlSectionBorderSize. The inner ring is inset on all four sides, even along a side
// that borders leaves out.
void TlxStandardLookAndFeelPainter::PaintHeaderControlSectionBorder(TlxCanvas& canvas, const TRect& rect,
                                                                    TlxBorders borders, TlxButtonState state) const {
  if (state == lxbsPressed) {
    lxFrame1(canvas, rect, clBtnShadow, borders);
    return;
  }
  lxFrame(canvas, rect, clBtnHighlight, cl3DDkShadow, borders);
  lxFrame(canvas, lxInflated(rect, -1), cl3DLight, clBtnShadow, borders);
}

void TlxStandardLookAndFeelPainter::PaintSortingMark(TlxCanvas& canvas, const TRect& rect, bool ascending) const {
  PaintSortArrow(canvas, rect, clBtnShadow, clBtnHighlight, ascending);
}

void TlxStandardLookAndFeelPainter::PaintFooterBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame(canvas, rect, clBtnHighlight, clBtnShadow);
}

void TlxStandardLookAndFeelPainter::PaintFooterCellBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
}

void TlxStandardLookAndFeelPainter::PaintFilterDropDownButton(TlxCanvas& canvas, const TRect& rect,
                                                              TlxButtonState state, bool filter_active) const {
  lxPaintClassicFilterDropDownButton(*this, canvas, rect, state, filter_active);
}

void TlxStandardLookAndFeelPainter::PaintTabBorder(TlxCanvas& canvas, const TRect& rect, TlxBorder side,
                                                   TlxBorders borders, bool vertical) const {
  lxPaintClassicTabBorder(canvas, rect, side, borders, vertical);
}

void TlxStandardLookAndFeelPainter::PaintTabsRoot(TlxCanvas& canvas, const TRect& rect, TlxBorders borders,
                                                  bool /*vertical*/) const {
  lxFrame(canvas, rect, clBtnHighlight, clBtnShadow, borders);
}

// Page areas and the thumbnail return early, so the code after them deals with arrows only. Hot is
// folded into normal first, as this look has no hover effect.
void TlxStandardLookAndFeelPainter::PaintScrollBarPart(TlxCanvas& canvas, bool horizontal, const TRect& rect,
                                                       TlxScrollBarPart part, TlxButtonState state) const {
  if (SkipsScrollBarPart(rect, part, state))
    return;
  if (state == lxbsHot)
    state = lxbsNormal;
  const bool pressed = state == lxbsPressed;
  if (part == sbpPageUp || part == sbpPageDown) {
    lxPaintScrollBarPage(canvas, rect, pressed);
    return;
  }
  if (part == sbpThumbnail) {
    // The thumbnail keeps its raised frame even while pressed. Its fill is inset by the normal
    // border size, 2, the thickness of the two rings just drawn.
    PaintScrollButtonFrame(canvas, rect, false);
    canvas.FillRectColor(lxInflated(rect, -GetButtonBorderSize(lxbsNormal)), clBtnFace);
    return;
  }
  // Shifting by one pixel right and down makes the arrow move when pressed. The system call needs
  // a writable RECT, hence the copy.
  RECT frame = pressed ? lxRectShifted(rect, 1, 1) : rect;
  UINT frame_state = ScrollArrowFrameState(horizontal, part);
  if (state == lxbsDisabled)
    frame_state |= DFCS_INACTIVE;
  if (pressed)
    frame_state |= DFCS_FLAT;
  DrawFrameControl(canvas.Handle(), &frame, DFC_SCROLL, frame_state);
  // Has to follow DrawFrameControl, which paints edges of its own; these rings go over them at the
  // unshifted position, so only the arrow appears to move.
  PaintScrollButtonFrame(canvas, rect, pressed);
}

void TlxStandardLookAndFeelPainter::PaintMonthHeader(TlxCanvas& canvas, const TRect& bounds, std::string_view text,
                                                     TlxHeaderNeighbors neighbors, const TlxPaintParams& view_params,
                                                     int32_t arrows, int32_t side_width,
                                                     const TlxBackgroundCallback& on_draw_background) const {
  // A side facing a neighbouring month gets no black line, and the content bounds are worked out
  // from the same set of sides.
  TlxBorders sides = lxAllBorders;
  if (neighbors.Contains(bLeft))
    sides.Exclude(bLeft);
  if (neighbors.Contains(bRight))
    sides.Exclude(bRight);
  lxFrame1(canvas, bounds, clBlack, sides);
  const TRect content = GetHeaderContentBounds(bounds, sides);
  PaintHeader(canvas, content, content, neighbors, lxAllBorders, lxbsNormal, taCenter, vaCenter, false, false, text,
              view_params.Font, view_params.TextColor, view_params.Color, on_draw_background);
  // Drawn after the header, whose area the arrows share, so that they stay on top. They are placed
  // by the full bounds, not the content rect.
  PaintMonthHeaderArrows(canvas, bounds, arrows, side_width, clWindowText);
}

void TlxStandardLookAndFeelPainter::PaintSchedulerSplitterBorder(TlxCanvas& canvas, const TRect& rect,
                                                                 const TlxPaintParams& view_params,
                                                                 bool horizontal) const {
  // The second pair nests inside the first. A horizontal splitter with Top 0 and Bottom 6 gets
  // lines on rows 0 and 5, then 1 and 4, and the view's fill takes rows 2 and 3.
  TRect r = lxSplitterLines(canvas, rect, horizontal, clBtnFace, cl3DDkShadow);
  r = lxSplitterLines(canvas, r, horizontal, clBtnHighlight, clBtnShadow);
  canvas.FillRectWithFrame(r, view_params, 0, clDefault, 0);
}

// --- flat ----------------------------------------------------------------------------

void TlxFlatLookAndFeelPainter::PaintBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
}

// One ring, sunken when pressed and raised otherwise. The default state adds a black ring outside
// it, giving the 2 pixels GetButtonBorderSize reports.
void TlxFlatLookAndFeelPainter::PaintButtonBorder(TlxCanvas& canvas, const TRect& rect, TlxButtonState state) const {
  if (state == lxbsPressed) {
    lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
    return;
  }
  TRect r = rect;
  if (state == lxbsDefault) {
    lxFrame1(canvas, r, clBlack);
    r = lxInflated(r, -1);
  }
  lxFrame(canvas, r, clBtnHighlight, clBtnShadow);
}

void TlxFlatLookAndFeelPainter::PaintExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                  TColor color) const {
  PaintButton(canvas, rect, "", lxbsNormal, true, color, clDefault);
  // The inset of one is the flat button's normal border. With the 11-pixel button size, the cross
  // gets 9 by 9 pixels, as in the standard look.
  PaintExpandCross(canvas, lxInflated(rect, -1), expanded, clBtnText);
  canvas.ExcludeFromClip(rect);
}

void TlxFlatLookAndFeelPainter::PaintCheckBorder(TlxCanvas& canvas, const TRect& rect, TlxButtonState state) const {
  lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
  // The inner ring takes the state's check colour rather than a second edge, so the border looks
  // one pixel thick while still filling two.
  lxFrame1(canvas, lxInflated(rect, -1), GetCheckButtonColor(state));
}

void TlxFlatLookAndFeelPainter::PaintHeaderBorder(TlxCanvas& canvas, const TRect& rect, TlxHeaderNeighbors neighbors,
                                                  TlxBorders /*borders*/) const {
  lxPaintRaisedHeaderBorder(canvas, rect, neighbors);
}

// Pressing swaps the two colours and keeps the thickness at one pixel, unlike the standard look,
// where the edge gets thinner.
void TlxFlatLookAndFeelPainter::PaintHeaderControlSectionBorder(TlxCanvas& canvas, const TRect& rect,
                                                                TlxBorders borders, TlxButtonState state) const {
  if (state == lxbsPressed)
    lxFrame(canvas, rect, clBtnShadow, clBtnHighlight, borders);
  else
    lxFrame(canvas, rect, clBtnHighlight, clBtnShadow, borders);
}

void TlxFlatLookAndFeelPainter::PaintSortingMark(TlxCanvas& canvas, const TRect& rect, bool ascending) const {
  PaintSortArrow(canvas, rect, clBtnShadow, clBtnHighlight, ascending);
}

void TlxFlatLookAndFeelPainter::PaintFooterBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame(canvas, rect, clBtnHighlight, clBtnShadow);
}

void TlxFlatLookAndFeelPainter::PaintFooterCellBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame(canvas, rect, clBtnShadow, clBtnHighlight);
}

void TlxFlatLookAndFeelPainter::PaintFilterDropDownButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                          bool filter_active) const {
  lxPaintClassicFilterDropDownButton(*this, canvas, rect, state, filter_active);
}

void TlxFlatLookAndFeelPainter::PaintTabBorder(TlxCanvas& canvas, const TRect& rect, TlxBorder side, TlxBorders borders,
                                               bool vertical) const {
  lxPaintClassicTabBorder(canvas, rect, side, borders, vertical);
}

void TlxFlatLookAndFeelPainter::PaintTabsRoot(TlxCanvas& canvas, const TRect& rect, TlxBorders borders,
                                              bool /*vertical*/) const {
  lxFrame(canvas, rect, clBtnHighlight, clBtnShadow, borders);
}

void TlxFlatLookAndFeelPainter::PaintScrollBarPart(TlxCanvas& canvas, bool horizontal, const TRect& rect,
                                                   TlxScrollBarPart part, TlxButtonState state) const {
  if (SkipsScrollBarPart(rect, part, state))
    return;
  if (state == lxbsHot)
    state = lxbsNormal;
  if (part == sbpPageUp || part == sbpPageDown) {
    lxPaintScrollBarPage(canvas, rect, state == lxbsPressed);
    return;
  }
  // Thumbnail and arrows are both ordinary buttons here, so a pressed thumbnail does look pressed,
  // which it does not in the standard look.
  PaintButton(canvas, rect, "", state);
  if (part == sbpThumbnail)
    return;
  // The arrow goes on after the button, whose painting would cover it. The inset is the normal
  // border size, 1, whatever the state.
  PaintScrollBarArrow(canvas, lxInflated(rect, -GetButtonBorderSize(lxbsNormal)), state,
                      lxScrollBarArrowDirection(horizontal, part));
}

void TlxFlatLookAndFeelPainter::PaintSchedulerSplitterBorder(TlxCanvas& canvas, const TRect& rect,
                                                             const TlxPaintParams& view_params, bool horizontal) const {
  // A single pair of lines gives a raised bar; on a splitter 6 pixels thick the fill gets the 4
  // between them.
  const TRect r = lxSplitterLines(canvas, rect, horizontal, clBtnHighlight, clBtnShadow);
  canvas.FillRectWithFrame(r, view_params, 0, clDefault, 0);
}
