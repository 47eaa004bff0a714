/*
 * Draws buttons, headers, footers, tabs, scroll bars and scheduler parts as plain fills and thin
 * single-colour frames. A paint method turns the state it is given into a colour, often through
 * one of the virtual colour getters, and draws it with lxFrame1 or FillRectColor; text, arrows and
 * whole buttons are left to shared helpers such as PaintContent and PaintButton. Nothing is stored
 * between calls, so a derived look can recolour the parts by overriding the getters alone. Drawing
 * order matters where areas overlap: faces come before the arrows, text and borders that lie on
 * them.
 */
#include "ui/foundation/painters/ultra_flat_painter_win.h"

#include "ui/foundation/colors/color_mix_win.h"
#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/standard_painters_win.h"

TColor TlxUltraFlatLookAndFeelPainter::GetFilterButtonFrameColor(TlxButtonState state) const {
  return state == lxbsNormal ? clBtnShadow : clHighlight;
}

// Normal, default and disabled buttons share the default branch, so a disabled face looks like an
// idle one and only its frame, drawn by PaintButtonBorder, differs.
TColor TlxUltraFlatLookAndFeelPainter::GetButtonColor(TlxButtonState state) const {
  switch (state) {
    case lxbsHot:
      return lxHotHighlightColor();
    case lxbsPressed:
      return lxPressedHighlightColor();
    default:
      return clBtnFace;
  }
}

// The focus rectangle sits three pixels inside each edge: a 20 by 20 button gets a 14 by 14 one. A
// button six pixels wide or high has nothing left after that, and the full rectangle is returned
// instead of an empty one.
TRect TlxUltraFlatLookAndFeelPainter::GetButtonFocusRect(TlxCanvas& /*canvas*/, const TRect& rect) const {
  const TRect focus = lxInflated(rect, -3);
  return focus.IsEmpty() ? rect : focus;
}

// Room each button leaves around its face, matching what PaintButtonInGroup draws. Top and bottom
// take two pixels, one for the group's frame and one for the button's own edge; inner sides need
// only the button's own pixel. In a group of three the left margins are 2, 1, 1 and the right
// margins 1, 1, 2.
TlxMargins TlxUltraFlatLookAndFeelPainter::GetButtonGroupBorderSizes(int32_t button_count, int32_t button_index) const {
  TlxMargins sizes(1, 2, 1, 2);
  if (button_index == 0)
    sizes.Left = 2;
  else if (button_index == button_count - 1)
    sizes.Right = 2;
  return sizes;
}

// A pressed face is filled with a highlight colour, so the symbol switches to the matching text
// colour and default_color is ignored. In other states the base class decides.
TColor TlxUltraFlatLookAndFeelPainter::GetButtonSymbolColor(TlxButtonState state, TColor default_color) const {
  if (state == lxbsPressed)
    return clHighlightText;
  return TlxCustomLookAndFeelPainter::GetButtonSymbolColor(state, default_color);
}

// A header with a neighbour on its left or above leaves out that edge, because PaintHeaderBorder
// gives each header a right and a bottom line and the neighbour's line already separates the two.
// Neighbours on the right or below therefore change nothing.
TlxBorders TlxUltraFlatLookAndFeelPainter::GetHeaderBorders(TlxHeaderNeighbors neighbors) const {
  TlxBorders borders = lxAllBorders;
  if (neighbors.Contains(bLeft))
    borders.Exclude(bLeft);
  if (neighbors.Contains(bTop))
    borders.Exclude(bTop);
  return borders;
}

void TlxUltraFlatLookAndFeelPainter::PaintBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame1(canvas, rect, clBtnShadow);
}

// The number of nested frames must agree with GetButtonBorderSize: two for lxbsDefault, one
// otherwise. Hot and pressed fall to the default branch and get the highlight colour.
void TlxUltraFlatLookAndFeelPainter::PaintButtonBorder(TlxCanvas& canvas, const TRect& rect,
                                                       TlxButtonState state) const {
  switch (state) {
    case lxbsDefault:
      lxFrame1(canvas, rect, clWindowFrame);
      lxFrame1(canvas, lxInflated(rect, -1), clWindowFrame);
      return;
    case lxbsNormal:
      lxFrame1(canvas, rect, clBtnText);
      return;
    case lxbsDisabled:
      lxFrame1(canvas, rect, clBtnShadow);
      return;
    default:
      lxFrame1(canvas, rect, clHighlight);
      return;
  }
}

// Paints one button inside a frame that the whole group shares. For the first of three buttons
// with rect (0, 0, 20, 20), the area becomes (1, 1, 20, 19), as only the outer sides give up a
// pixel to the group frame. When idle, a one-pixel edge in the background colour leaves the face
// (2, 2, 19, 18), which is what GetButtonGroupBorderSizes promises.
void TlxUltraFlatLookAndFeelPainter::PaintButtonInGroup(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                        int32_t button_count, int32_t button_index,
                                                        TColor background_color) const {
  const bool first = button_index == 0;
  const bool last = button_index == button_count - 1;
  TRect r(rect.Left + (first ? 1 : 0), rect.Top + 1, rect.Right - (last ? 1 : 0), rect.Bottom - 1);
  // A lit button has no edge of its own. It draws a vertical line on each side that faces another
  // button and shrinks r past it, so the face fill below does not cover the line. A lone button is
  // both first and last and gets no lines.
  if (state == lxbsHot || state == lxbsPressed) {
    const TColor line = GetFrameLightColor();
    if (!first) {
      canvas.FillRectColor(TRect(r.Left, r.Top, r.Left + 1, r.Bottom), line);
      ++r.Left;
    }
    if (!last) {
      canvas.FillRectColor(TRect(r.Right - 1, r.Top, r.Right, r.Bottom), line);
      --r.Right;
    }
  } else {
    lxFrame1(canvas, r, background_color);
    r = lxInflated(r, -1);
  }
  canvas.FillRectColor(r, GetButtonColor(state));
}

// The flag first wins when both are set; second matters only when first is false.
void TlxUltraFlatLookAndFeelPainter::PaintButtonGroupBorder(TlxCanvas& canvas, const TRect& rect, bool first,
                                                            bool second) const {
  lxFrame1(canvas, rect, first ? clBtnText : second ? GetFrameLightColor() : clBtnShadow);
}

void TlxUltraFlatLookAndFeelPainter::PaintExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                       TColor color) const {
  lxFrame1(canvas, rect, clBtnShadow);
  canvas.FillRectColor(lxInflated(rect, -1), color == clDefault ? clBtnFace : color);
  PaintExpandCross(canvas, rect, expanded, clBtnText);
  // Taking the button out of the clip region keeps whatever is painted afterwards, such as a row
  // background, from covering it. This has to be the last step, since the button's own drawing
  // would be clipped too.
  canvas.ExcludeFromClip(rect);
}

// Two nested frames make a border two pixels wide; the inner one follows the state through
// GetCheckButtonColor.
void TlxUltraFlatLookAndFeelPainter::PaintCheckBorder(TlxCanvas& canvas, const TRect& rect,
                                                      TlxButtonState state) const {
  lxFrame1(canvas, rect, clBtnText);
  lxFrame1(canvas, lxInflated(rect, -1), GetCheckButtonColor(state));
}

void TlxUltraFlatLookAndFeelPainter::PaintHeaderBorder(TlxCanvas& canvas, const TRect& rect,
                                                       TlxHeaderNeighbors /*neighbors*/, TlxBorders borders) const {
  // Right and bottom are drawn whatever borders says, and only left and top can be left out. This
  // is the other half of the rule in GetHeaderBorders.
  TlxBorders sides{bRight, bBottom};
  if (borders.Contains(bLeft))
    sides.Include(bLeft);
  if (borders.Contains(bTop))
    sides.Include(bTop);
  lxFrame1(canvas, rect, clBtnText, sides);
}

void TlxUltraFlatLookAndFeelPainter::PaintHeaderWithNeighbors(
    TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds, TlxHeaderNeighbors neighbors, TlxBorders borders,
    TlxButtonState state, TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
    std::string_view text, const TFont* font, TColor text_color, TColor background_color,
    const TlxBackgroundCallback& on_draw_background) const {
  // The content goes first because it covers all of bounds; the border then lands on top, one
  // pixel inside. The text area shrinks by the same pixel to stay clear of that border.
  PaintContent(canvas, bounds, lxInflated(text_bounds, -1), state, align_horz, align_vert, multi_line,
               show_end_ellipsis, text, font, text_color, background_color, on_draw_background, false);
  PaintHeaderBorder(canvas, lxInflated(bounds, -1), neighbors, borders);
}

void TlxUltraFlatLookAndFeelPainter::PaintHeaderControlSectionBorder(TlxCanvas& canvas, const TRect& rect,
                                                                     TlxBorders borders, TlxButtonState state) const {
  lxFrame1(canvas, rect, state == lxbsDisabled ? clBtnShadow : clBlack, borders);
}

void TlxUltraFlatLookAndFeelPainter::PaintHeaderControlSectionContent(
    TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds, TlxButtonState state, TAlignment align_horz,
    TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis, std::string_view text, const TFont* font,
    TColor text_color, TColor background_color) const {
  // A disabled section counts as lit here, which gives it clBtnFace from GetButtonColor and not
  // the caller's background colour.
  const bool lit = state == lxbsHot || state == lxbsPressed || state == lxbsDisabled;
  canvas.FillRectColor(bounds, lit ? GetButtonColor(state) : background_color);
  PaintHeaderControlSectionText(canvas, text_bounds, state, align_horz, align_vert, multi_line, show_end_ellipsis, text,
                                font, text_color);
}

void TlxUltraFlatLookAndFeelPainter::PaintSortingMark(TlxCanvas& canvas, const TRect& rect, bool ascending) const {
  // Both arrow colours are the same, so the mark has no light and dark side.
  PaintSortArrow(canvas, rect, clBtnShadow, clBtnShadow, ascending);
}

void TlxUltraFlatLookAndFeelPainter::PaintFooterBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame1(canvas, rect, GetFooterSeparatorColor(), TlxBorders{bRight, bBottom});
}

void TlxUltraFlatLookAndFeelPainter::PaintFooterCellBorder(TlxCanvas& canvas, const TRect& rect) const {
  lxFrame1(canvas, rect, GetFooterSeparatorColor());
}

void TlxUltraFlatLookAndFeelPainter::PaintFilterDropDownButton(TlxCanvas& canvas, const TRect& rect,
                                                               TlxButtonState state, bool filter_active) const {
  lxFrame1(canvas, rect, GetFilterButtonFrameColor(state));
  const TRect inside = lxInflated(rect, -1);
  canvas.FillRectColor(inside, GetButtonColor(state));
  // An active filter turns the arrow blue in every state, even pressed, where GetButtonSymbolColor
  // would otherwise choose the highlight text colour.
  PaintButtonArrow(canvas, inside, filter_active ? clBlue : GetButtonSymbolColor(state));
}

// Fills the strip for one side of a tab. The dark colour goes to the far side, the bottom for
// vertical tabs and the right for horizontal ones; other sides are light.
void TlxUltraFlatLookAndFeelPainter::PaintTabBorder(TlxCanvas& canvas, const TRect& rect, TlxBorder side,
                                                    TlxBorders /*borders*/, bool vertical) const {
  const bool dark = vertical ? side == bBottom : side == bRight;
  TRect strip = rect;
  // The right strip of a horizontal tab stops short by one border width, so a strip from 0 to 20
  // is filled from 0 to 19.
  if (!vertical && side == bRight)
    strip.Bottom -= GetTabBorderSize(vertical);
  canvas.FillRectColor(strip, dark ? GetTabFrameDarkColor() : GetTabFrameLightColor());
}

void TlxUltraFlatLookAndFeelPainter::PaintTabsRoot(TlxCanvas& canvas, const TRect& rect, TlxBorders borders,
                                                   bool vertical) const {
  // FrameRectSides takes its sides as a bit mask, so the border set is translated flag by flag.
  uint8_t sides = 0;
  if (borders.Contains(bLeft))
    sides |= lxFrameSideLeft;
  if (borders.Contains(bTop))
    sides |= lxFrameSideTop;
  if (borders.Contains(bRight))
    sides |= lxFrameSideRight;
  if (borders.Contains(bBottom))
    sides |= lxFrameSideBottom;
  canvas.FrameRectSides(rect, GetTabFrameLightColor(), GetTabBorderSize(vertical), sides);
}

void TlxUltraFlatLookAndFeelPainter::PaintScrollBarPart(TlxCanvas& canvas, bool horizontal, const TRect& rect,
                                                        TlxScrollBarPart part, TlxButtonState state) const {
  // A disabled scroll bar shows no thumb, and the page areas are left to fill its place.
  if (rect.IsEmpty() || part == sbpNone || (part == sbpThumbnail && state == lxbsDisabled))
    return;
  if (part == sbpPageUp || part == sbpPageDown) {
    lxPaintScrollBarPage(canvas, rect, state == lxbsPressed);
    return;
  }
  // Thumb and arrow buttons share the ordinary button drawing with an empty caption; the arrow is
  // added afterwards so that the face does not cover it.
  PaintButton(canvas, rect, "", state);
  if (part != sbpThumbnail)
    PaintScrollBarArrow(canvas, rect, state, lxScrollBarArrowDirection(horizontal, part));
}

void TlxUltraFlatLookAndFeelPainter::PaintSchedulerNavButtonFace(TlxCanvas& canvas, const TRect& bounds,
                                                                 const TRect& arrow_rect, bool next_button,
                                                                 TlxButtonState state) const {
  // The fill covers all of bounds, so the frame and then the arrow must follow it.
  canvas.FillRectColor(bounds, clBtnFace);
  lxFrame1(canvas, bounds, state == lxbsHot ? GetTabFrameLightColor() : GetTabFrameDarkColor(),
           lxSchedulerNavButtonSides(next_button));
  PaintSchedulerNavButtonArrow(canvas, arrow_rect, next_button, GetButtonSymbolColor(state));
}

void TlxUltraFlatLookAndFeelPainter::PaintSchedulerNavigatorButton(TlxCanvas& canvas, const TRect& rect,
                                                                   TlxButtonState state) const {
  PaintButton(canvas, rect, "", state, state == lxbsHot || state == lxbsPressed);
}

void TlxUltraFlatLookAndFeelPainter::PaintSchedulerSplitterBorder(TlxCanvas& canvas, const TRect& rect,
                                                                  const TlxPaintParams& view_params,
                                                                  bool horizontal) const {
  const TColor line = GetDefaultSchedulerBorderColor();
  // Both splitter lines use one colour. Only the returned rectangle is filled, which leaves the
  // lines just drawn visible.
  const TRect r = lxSplitterLines(canvas, rect, horizontal, line, line);
  canvas.FillRectWithFrame(r, view_params, 0, clDefault, 0);
}
