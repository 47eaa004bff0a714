// The base painter: bounds, colours, arrows, buttons, expand buttons, check
// boxes and radio buttons, plus the canvas helpers every painter uses.
#include "ui/foundation/painters/look_and_feel_painter_win.h"

#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/painter_glyphs_win.h"

namespace {

// The two caption sets both centre on each axis and show the prefix; they differ only in keeping
// to a single line or breaking at words. PaintButton picks between them by word_wrap.
constexpr TlxCanvasTextFlags kButtonCaptionFlags = lxtfCenterX | lxtfCenterY | lxtfSingleLine | lxtfShowPrefix;
constexpr TlxCanvasTextFlags kButtonWrappedCaptionFlags = lxtfCenterX | lxtfCenterY | lxtfShowPrefix | lxtfWordBreak;

}  // namespace

// --- shared canvas helpers ---------------------------------------------------

TRect lxInflated(const TRect& rect, int32_t amount) { return lxRectExpand(rect, amount, amount); }

// The side left out is the one the button opens towards: a next button has no right edge and the
// other button has no left edge.
TlxBorders lxSchedulerNavButtonSides(bool next_button) {
  return next_button ? TlxBorders{bLeft, bTop, bBottom} : TlxBorders{bTop, bRight, bBottom};
}

// Brush and pen both take the colour because a polygon is filled with the brush and outlined with
// the pen; a pen left over from earlier drawing would show as a rim. The canvas keeps these
// settings afterwards, so the next drawing starts with a solid brush in this colour.
void lxFillTriangle(TlxCanvas& canvas, const TlxTriangle& triangle, TColor color) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  canvas.Polygon({triangle.begin(), triangle.end()});
}

void lxDrawStroke(TlxCanvas& canvas, const TlxStroke& stroke, TColor color) {
  // An empty stroke returns before the pen is touched, so the canvas keeps its previous pen
  // settings.
  if (stroke.empty())
    return;
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  canvas.Polyline(stroke);
}

// Builds the flags from one horizontal choice, one vertical choice and one line mode, then the
// optional ellipsis. For example taCenter, vaCenter, one line and an ellipsis give lxtfCenterX,
// lxtfCenterY, lxtfSingleLine and lxtfEndEllipsis.
TlxCanvasTextFlags lxCellTextFlags(TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line,
                                   bool show_end_ellipsis) {
  TlxCanvasTextFlags flags = 0;
  switch (align_horz) {
    case taRightJustify:
      flags |= lxtfRight;
      break;
    case taCenter:
      flags |= lxtfCenterX;
      break;
    // Alignments other than right and centre end up on the left, so the flags have a horizontal
    // choice for whatever value comes in.
    default:
      flags |= lxtfLeft;
      break;
  }
  switch (align_vert) {
    case vaBottom:
      flags |= lxtfBottom;
      break;
    case vaCenter:
      flags |= lxtfCenterY;
      break;
    // In the same way, a vertical alignment other than bottom or centre becomes top.
    default:
      flags |= lxtfTop;
      break;
  }
  flags |= multi_line ? lxtfWordBreak : lxtfSingleLine;
  if (show_end_ellipsis)
    flags |= lxtfEndEllipsis;
  return flags;
}

// Empty text returns before the canvas is changed. A null font means the text is drawn in
// whichever font the canvas holds at that moment.
void lxDrawCellText(TlxCanvas& canvas, const TRect& text_bounds, TAlignment align_horz, TlxAlignmentVert align_vert,
                    bool multi_line, bool show_end_ellipsis, std::string_view text, const TFont* font,
                    TColor text_color, bool enabled) {
  if (text.empty())
    return;
  if (font != nullptr)
    canvas.AssignFont(*font);
  // The colour is set after the font is assigned, so text_color wins over a colour the font may
  // bring along.
  canvas.Font().SetColor(text_color);
  canvas.Brush().SetStyle(bsClear);
  canvas.DrawTextInRect(text, text_bounds, lxCellTextFlags(align_horz, align_vert, multi_line, show_end_ellipsis),
                        enabled);
  // The brush goes back to solid whatever its style was on entry. PaintCheckMark decides by the
  // brush style whether to fill, so a clear brush left behind here would change later drawing.
  canvas.Brush().SetStyle(bsSolid);
}

void lxFrame(TlxCanvas& canvas, const TRect& rect, TColor left_top, TColor right_bottom, TlxBorders borders) {
  canvas.DrawTwoColorFrame(rect, left_top, right_bottom, borders, 1);
}

void lxFrame1(TlxCanvas& canvas, const TRect& rect, TColor color, TlxBorders borders) {
  canvas.DrawTwoColorFrame(rect, color, color, borders, 1);
}

// --- bounds and style ----------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintBackground(TlxCanvas& canvas, const TRect& rect, bool transparent,
                                                  TColor background_color, TBitmap* background_bitmap) const {
  // An opaque background is the plain colour and the bitmap is ignored. A transparent one tiles
  // the bitmap, and with a null or empty bitmap nothing is drawn, so what is already on the canvas
  // stays visible.
  if (!transparent) {
    canvas.FillRectColor(rect, background_color);
    return;
  }
  if (background_bitmap != nullptr && !background_bitmap->Empty())
    canvas.FillRectTiled(rect, background_bitmap);
}

void TlxCustomLookAndFeelPainter::PaintButtonArrow(TlxCanvas& canvas, const TRect& rect, TColor color) const {
  lxFillTriangle(canvas, lxDropDownTriangle(rect), color);
}

// Paints the background over bounds and then the text inside text_bounds, so the two rectangles
// can differ. The state and the footer flag make no difference here; a descendant can use them.
void TlxCustomLookAndFeelPainter::PaintContent(TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds,
                                               TlxButtonState /*state*/, TAlignment align_horz,
                                               TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
                                               std::string_view text, const TFont* font, TColor text_color,
                                               TColor background_color, const TlxBackgroundCallback& on_draw_background,
                                               bool /*is_footer*/) const {
  // The function is tested before it is called, since calling an empty std::function throws. A
  // callback that answers true replaces only the fill; the text below is drawn in either case.
  if (!on_draw_background || !on_draw_background(canvas, bounds))
    canvas.FillRectColor(bounds, background_color);
  lxDrawCellText(canvas, text_bounds, align_horz, align_vert, multi_line, show_end_ellipsis, text, font, text_color);
}

// Takes the cell border off with a negative amount. The base border size is 0, so here the content
// covers the whole cell.
TRect TlxCustomLookAndFeelPainter::GetFooterCellContentBounds(const TRect& bounds) const {
  return lxInflated(bounds, -GetFooterCellBorderSize());
}

// Starts from the content bounds, so an overridden border size moves the text too: with a border
// of 1 the rectangle shrinks by 1 and then by another 2.
TRect TlxCustomLookAndFeelPainter::GetFooterCellTextBounds(const TRect& bounds) const {
  return lxInflated(GetFooterCellContentBounds(bounds), -2);
}

// --- arrows, borders and buttons ------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintArrow(TlxCanvas& canvas, const TRect& rect, TlxArrowDirection direction,
                                             TColor color) const {
  lxFillTriangle(canvas, ComputeArrowTriangle(rect, direction, true), color);
}

void TlxCustomLookAndFeelPainter::PaintArrowButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                   TlxArrowDirection direction, bool draw_border) const {
  // Both branches fill the face, and they must run before the triangle, which would otherwise be
  // painted over. With a border, the face and edge come from PaintArrowButtonBorder, so a
  // descendant can replace them together.
  if (draw_border)
    PaintArrowButtonBorder(canvas, rect, state);
  else
    canvas.FillRectColor(rect, GetButtonColor(state));
  lxFillTriangle(canvas, ComputeArrowTriangle(rect, direction, false), GetButtonSymbolColor(state));
}

void TlxCustomLookAndFeelPainter::PaintArrowButtonBorder(TlxCanvas& canvas, const TRect& rect,
                                                         TlxButtonState state) const {
  // The fill covers the whole rectangle, border area included, so the border has to be drawn after
  // it.
  canvas.FillRectColor(rect, GetButtonColor(state));
  PaintButtonBorder(canvas, rect, state);
}

void TlxCustomLookAndFeelPainter::PaintScrollBarArrow(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                      TlxArrowDirection direction) const {
  TRect r = rect;
  // A pressed arrow moves by the same distance to the right and down. The base shift is 0, so it
  // stays put unless a descendant overrides GetButtonTextShift.
  if (state == lxbsPressed)
    r = lxRectShifted(r, GetButtonTextShift(), GetButtonTextShift());
  const TlxTriangle triangle = ComputeArrowTriangle(r, direction, true);
  if (state != lxbsDisabled) {
    lxFillTriangle(canvas, triangle, GetButtonSymbolColor(state));
    return;
  }
  // The disabled look is two triangles, the light copy moved one pixel right and down, so a corner
  // at (5, 7) goes to (6, 8). The light copy is painted first; in the other order it would cover
  // most of the shadow triangle.
  TlxTriangle embossed = triangle;
  for (TPoint& point : embossed) {
    ++point.X;
    ++point.Y;
  }
  lxFillTriangle(canvas, embossed, clBtnHighlight);
  lxFillTriangle(canvas, triangle, clBtnShadow);
}

TRect TlxCustomLookAndFeelPainter::GetButtonFocusRect(TlxCanvas& /*canvas*/, const TRect& rect) const {
  const TRect focus = lxInflated(rect, -4);
  // A button too small to lose 4 on each side would end up with an empty focus rectangle, so the
  // full rectangle is returned instead.
  return focus.IsEmpty() ? rect : focus;
}

TlxMargins TlxCustomLookAndFeelPainter::GetButtonGroupBorderSizes(int32_t /*button_count*/,
                                                                  int32_t /*button_index*/) const {
  const int32_t size = GetButtonBorderSize(lxbsNormal);
  return TlxMargins(size, size, size, size);
}

// The disabled state is tested first, so a disabled symbol is in the shadow colour even when the
// caller passes a colour of its own.
TColor TlxCustomLookAndFeelPainter::GetButtonSymbolColor(TlxButtonState state, TColor default_color) const {
  if (state == lxbsDisabled)
    return clBtnShadow;
  return default_color == clDefault ? clBtnText : default_color;
}

// Works from the outside in: border, face, then caption. Colours left at clDefault are looked up
// by state through the virtual colour methods, while a colour given by the caller is used as it is
// in every state.
void TlxCustomLookAndFeelPainter::PaintButton(TlxCanvas& canvas, const TRect& rect, std::string_view caption,
                                              TlxButtonState state, bool draw_border, TColor background_color,
                                              TColor text_color, bool word_wrap) const {
  TRect r = rect;
  if (draw_border) {
    PaintButtonBorder(canvas, r, state);
    // The face is filled only inside the border, measured for the same state as the border just
    // drawn. If the two disagreed, the fill would cover part of the edge or leave a gap.
    r = lxInflated(r, -GetButtonBorderSize(state));
  }
  if (background_color == clDefault)
    background_color = GetButtonColor(state);
  canvas.FillRectColor(r, background_color);
  if (text_color == clDefault)
    text_color = GetButtonSymbolColor(state);
  canvas.Font().SetColor(text_color);
  canvas.Brush().SetStyle(bsClear);
  // The caption area comes from the rectangle left after the border, and in the pressed state only
  // the caption moves; the face stays where it is.
  TRect text_rect = lxButtonCaptionRect(r);
  if (state == lxbsPressed)
    text_rect = lxRectShifted(text_rect, GetButtonTextShift(), GetButtonTextShift());
  // PaintButtonInGroup and PaintGroupExpandButton pass an empty caption to get just the border and
  // face, so no text call is made for them.
  if (!caption.empty())
    canvas.DrawTextInRect(caption, text_rect, word_wrap ? kButtonWrappedCaptionFlags : kButtonCaptionFlags,
                          state != lxbsDisabled);
  canvas.Brush().SetStyle(bsSolid);
}

// Draws a complete button with the default border and the face colour of the state, through the
// virtual PaintButton, so an override of that method shows in groups too.
void TlxCustomLookAndFeelPainter::PaintButtonInGroup(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                     int32_t /*button_count*/, int32_t /*button_index*/,
                                                     TColor /*background_color*/) const {
  PaintButton(canvas, rect, "", state);
}

// --- expand buttons ----------------------------------------------------------------

void TlxCustomLookAndFeelPainter::PaintGroupExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                         TlxButtonState state) const {
  // The button goes first because its face fill would wipe out the mark.
  PaintButton(canvas, rect, "", state);
  PaintGroupExpandMark(canvas, rect, expanded, state);
}

void TlxCustomLookAndFeelPainter::PaintSmallExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                         TColor frame_color, TColor fill_color) const {
  lxFrame1(canvas, rect, frame_color);
  // With clDefault the inside is left unpainted. A fill is shrunk by 1 so that it does not cover
  // the one-pixel frame drawn above.
  if (fill_color != clDefault)
    canvas.FillRectColor(lxInflated(rect, -1), fill_color);
  PaintExpandCross(canvas, rect, expanded, clBtnText);
}

// Left and top edges count as inside, right and bottom do not, so two buttons that touch never
// both claim a point. With Left 10 and Right 25, X of 24 is a hit and 25 is a miss.
bool TlxCustomLookAndFeelPainter::HitTestGroupExpandButton(const TRect& rect, const TPoint& point) const {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

void TlxCustomLookAndFeelPainter::PaintExpandCross(TlxCanvas& canvas, const TRect& rect, bool expanded, TColor color) {
  const TlxExpandCross cross = lxExpandCross(rect, expanded);
  canvas.FillRectColor(cross.Horizontal, color);
  // When the vertical bar is empty only the horizontal one is drawn, which turns the plus into a
  // minus.
  if (!cross.Vertical.IsEmpty())
    canvas.FillRectColor(cross.Vertical, color);
}

void TlxCustomLookAndFeelPainter::PaintGroupExpandMark(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                       TlxButtonState state) const {
  const TColor color = GetButtonSymbolColor(state);
  for (const TlxStroke& stroke : lxGroupExpandMarkStrokes(rect, expanded))
    lxDrawStroke(canvas, stroke, color);
}

// --- check boxes and radio buttons --------------------------------------------------

TColor TlxCustomLookAndFeelPainter::GetCheckButtonColor(TlxButtonState state) const {
  return state == lxbsPressed || state == lxbsDisabled ? clBtnFace : clWindow;
}

TSize TlxCustomLookAndFeelPainter::GetCheckButtonSize() const { return lxCheckButtonGlyphSize(); }

void TlxCustomLookAndFeelPainter::PaintCheckMark(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                 bool checked, TColor color) const {
  // The brush style on entry is an input: a solid brush means fill the background, while a caller
  // that sets another style, such as bsClear, keeps what is beneath the mark.
  if (canvas.Brush().Style() == bsSolid)
    canvas.FillRectColor(rect, GetCheckButtonColor(state));
  if (!checked)
    return;
  for (const TlxStroke& stroke : lxCheckMarkStrokes(rect))
    lxDrawStroke(canvas, stroke, color);
}

// Maps the two-state flag to checked or unchecked, so cbsGrayed can be reached only through
// PaintCheckButton.
void TlxCustomLookAndFeelPainter::PaintCheckButtonByCheckState(TlxCanvas& canvas, const TRect& rect,
                                                               TlxButtonState state, bool checked) const {
  PaintCheckButton(canvas, rect, state, checked ? cbsChecked : cbsUnchecked);
}

void TlxCustomLookAndFeelPainter::PaintCheckButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                   TlxCheckBoxState check_state) const {
  PaintCheckBorder(canvas, rect, state);
  // The mark gets only the area within the border, so its background fill does not run over the
  // edge that was drawn just before.
  const TRect inside = lxInflated(rect, -GetCheckBorderSize());
  const bool dim = state == lxbsDisabled || check_state == cbsGrayed;
  PaintCheckMark(canvas, inside, state, check_state == cbsChecked, dim ? clGrayText : clBtnText);
}

void TlxCustomLookAndFeelPainter::PaintRadioButton(TlxCanvas& canvas, int32_t x, int32_t y, TlxButtonState state,
                                                   bool checked, bool focused, TColor background_color,
                                                   bool designing) const {
  // The glyph kind follows from GetLookAndFeelStyle, so a descendant changes its radio buttons by
  // answering another style. The size comes from the same glyph source through GetRadioButtonSize,
  // which keeps layout and drawing in step.
  lxRadioButtonGlyphs().PaintGlyph(canvas.Canvas(), x, y, lxStyleToLookAndFeelKind(GetLookAndFeelStyle()), state,
                                   checked, focused, designing, background_color);
}

TSize TlxCustomLookAndFeelPainter::GetRadioButtonSize() const { return lxRadioButtonGlyphs().GetGlyphSize(); }
