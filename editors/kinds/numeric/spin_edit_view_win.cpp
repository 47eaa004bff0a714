/*
 * Lays out and paints the arrow buttons of a spin edit. The view data first lets the text view
 * calculate, places two or four buttons through its own bounds override, then turns the button
 * states into theme states. The view info paints from what was stored there: a nonzero NativePart
 * and NativeState send a button to the theme, otherwise frames and arrow glyphs are drawn by
 * button shape. The line between two themed buttons is painted last, from the delimiter points of
 * the layout.
 */
#include "editors/kinds/numeric/spin_edit_view_win.h"

#include <algorithm>

#include "editors/core/edit_paint_utils_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

// --- TlxSpinEditViewData --------------------------------------------------------------------------

TlxCustomSpinEditProperties* TlxSpinEditViewData::GetProperties() const {
  // The cast is unchecked, so this view data may only be built over spin edit properties, as their
  // GetViewDataClass does.
  return static_cast<TlxCustomSpinEditProperties*>(Properties());
}

// While a key spins, no button can be pressed with the mouse, so the two ways of spinning never
// show two pressed buttons at once.
bool TlxSpinEditViewData::CanPressButton(const TlxCustomEditViewInfo& /*view_info*/, int32_t /*index*/) const {
  return KeyboardSpinState == 0;
}

bool TlxSpinEditViewData::IsButtonDown(const TlxCustomEditViewInfo& /*view_info*/, int32_t index) const {
  // KeyboardSpinState is the index plus 1, which leaves 0 free for "no key": state 2 shows button
  // 1 as down, and state 0 matches no button.
  return index + 1 == KeyboardSpinState;
}

bool TlxSpinEditViewData::IsSpinNative() const { return NativeStyle && lxThemeAvailableFor(totSpin); }

void TlxSpinEditViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                    TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  TlxCustomTextEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  // Runs after the base calculation because the theme states are derived from the State and
  // NativePart it leaves in each button.
  UpdateButtonThemeStates(view_info);
}

void TlxSpinEditViewData::CalculateButtonBounds(TlxCanvas& canvas, TlxCustomEditViewInfo& view_info, const TRect& work,
                                                const std::vector<TlxButtonLayoutItem>& items) {
  auto* spin_info = dynamic_cast<TlxSpinEditViewInfo*>(&view_info);
  // Anything that is not a spin picture with at least one pair of buttons keeps the text editor's
  // ordinary button layout.
  if (spin_info == nullptr || items.empty() || view_info.ButtonCount() < 2) {
    TlxCustomTextEditViewData::CalculateButtonBounds(canvas, view_info, work, items);
    return;
  }
  const TlxSpinEditButtons& spin_buttons = *GetProperties()->SpinButtons();
  const TlxSpinEditButtonsPosition position = spin_buttons.Position();
  const bool fast = view_info.ButtonCount() >= 4;
  spin_info->ButtonsPosition = position;
  const bool native = IsSpinNative();

  // Metrics.
  if (view_info.Font != nullptr)
    canvas.AssignFont(*view_info.Font);
  // The width of the last layout item serves as the width of the button column; the arrow size
  // follows from it and from half the height of the work area.
  const int32_t column_width = items.back().Width;
  const int32_t height = work.Bottom - work.Top;
  spin_info->ArrowSize = lxCalcArrowGlyphSize(TSize{column_width + 2, height / 2 + 2}, adUp).cy;
  int32_t width = lxSpinClassicButtonWidth(spin_info->ArrowSize);
  // -1 means that no skin has given a width for the fast buttons; it is then derived from the
  // ordinary width further down.
  int32_t fast_width = -1;
  if (SkinPainter != nullptr) {
    const TlxSpinButtonWidths skin = lxSpinSkinButtonWidths(SkinPainter->GetEditButtonSize().cy, spin_info->ArrowSize);
    width = skin.Button;
    fast_width = skin.FastButton;
  } else if (native) {
    const TRect content = GetContentExtent(view_info);
    const TRect client = GetClientExtent();
    const int32_t v = GetInsetsSize().cy + canvas.MeasureTextHeight("Zg") + content.Top + content.Bottom - client.Top -
                      client.Bottom - 1;
    // Half of the height, rounded up: a v of 21 gives 10 + 1 = 11, a v of 20 gives 10.
    width = v / 2 + (v % 2 != 0 ? 1 : 0);
  }
  const bool custom_drawing = spin_info->HasCustomButtonDrawing();
  TlxSpinLayoutInput input;
  input.Work = work;
  input.Position = position;
  input.FastButtons = fast;
  input.ColumnWidth = column_width;
  input.ButtonWidth = width;
  input.FastButtonWidth = fast_width >= 0 ? fast_width : lxSpinFastButtonWidth(width);
  // Room for the line between the buttons is kept only when the theme draws them; a drawing
  // handler gets buttons without the gap.
  input.Delimiter = native && !custom_drawing ? 1 : 0;
  input.BottomIndent = input.Delimiter == 1 && lxIsDesktopCompositionOn() ? 1 : 0;
  TlxSpinLayout layout = lxLayoutSpinButtons(input);
  if (native)
    lxSetSpinDelimiterLine(layout, position);
  spin_info->DelimiterFrom = layout.DelimiterFrom;
  spin_info->DelimiterTo = layout.DelimiterTo;

  const int32_t count = std::min(view_info.ButtonCount(), 4);
  for (int32_t i = 0; i < count; ++i) {
    TlxEditButtonViewInfo& info = view_info.Button(i);
    info.Bounds = layout.Bounds[static_cast<size_t>(i)];
    // Bounds keeps the full layout rectangle, while the visible part is cut to the border, so a
    // button in a narrow editor may be partly or wholly hidden.
    info.VisibleBounds = info.Bounds.Intersect(view_info.BorderRect);
    // The part depends on NativeStyle alone. If the spin theme cannot be opened, the NativeState
    // of 0 still sends the button to the ordinary frame drawing.
    info.NativePart = NativeStyle ? lxSpinThemePart(i, position) : 0;
  }
  // The side groups for the frames of the common styles.
  const bool left_right = position == sbpHorzLeftRight;
  // -1 stands for no button on the left side. With four buttons split left and right, the left
  // group runs from fast down to down and the right group from up to fast up.
  LeftSideLeftmostButton = left_right ? (fast ? kLxSpinFastDownButton : kLxSpinDownButton) : -1;
  LeftSideRightmostButton = left_right ? kLxSpinDownButton : -1;
  if (left_right)
    RightSideLeftmostButton = kLxSpinUpButton;
  else if (position == sbpHorzRight)
    RightSideLeftmostButton = fast ? kLxSpinFastDownButton : kLxSpinDownButton;
  else
    RightSideLeftmostButton = fast ? kLxSpinFastDownButton : kLxSpinUpButton;
  // In every position the right group ends with an up button, the fast one when there are four.
  RightSideRightmostButton = fast ? kLxSpinFastUpButton : kLxSpinUpButton;
}

void TlxSpinEditViewData::InitButtonViewInfo(const TlxCustomEditViewInfo& view_info, int32_t button_index,
                                             TlxEditButtonViewInfo& button) {
  TlxCustomTextEditViewData::InitButtonViewInfo(view_info, button_index, button);
  // Only the split position moves buttons to the left of the text, and only the two down buttons;
  // the up buttons keep the alignment the base gave them.
  if (GetProperties()->SpinButtons()->Position() == sbpHorzLeftRight &&
      (button_index == kLxSpinDownButton || button_index == kLxSpinFastDownButton))
    button.LeftAlignment = true;
}

bool TlxSpinEditViewData::IsButtonWidthFixed(int32_t index) const {
  return index == kLxSpinDownButton && GetProperties()->SpinButtons()->Position() == sbpVert;
}

void TlxSpinEditViewData::UpdateButtonThemeStates(TlxCustomEditViewInfo& view_info) const {
  const bool native = IsSpinNative();
  const HTHEME theme = native ? lxOpenThemeHandle(totSpin) : nullptr;
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    TlxEditButtonViewInfo& button = view_info.Button(i);
    if (!native || theme == nullptr) {
      // A state of 0 tells DrawButtonFrame not to use the theme. It is written on every pass, so a
      // state from an earlier themed calculation cannot survive a theme change.
      button.NativeState = 0;
      continue;
    }
    button.NativeState = lxSpinThemeState(button.State);
    // The answer depends on both part and state, so it is asked again whenever the state is
    // recalculated.
    button.ThemedBackgroundPartlyTransparent =
        lxUxIsThemeBackgroundPartiallyTransparent(theme, button.NativePart, button.NativeState);
  }
}

// --- TlxSpinEditViewInfo --------------------------------------------------------------------------

void TlxSpinEditViewInfo::RenderFrame(TlxCanvas& canvas) { lxDrawSpinEditViewInfo(canvas, *this); }

void TlxSpinEditViewInfo::DrawButtonFrame(TlxCanvas& canvas, int32_t index, TColor& content_color, TColor& text_color,
                                          TRect& content, TRect& bounds) {
  const TlxEditButtonViewInfo& button = Button(index);
  if (button.NativeStyle && button.NativePart != 0 && button.NativeState != 0) {
    // The theme draws frame and arrow: nothing is drawn over it unless a
    // handler draws the buttons itself.
    DrawThemedButtonBackground(canvas, button, button.Bounds);
    // An empty content leaves no room for a second arrow over the themed one, and the empty bounds
    // below leave nothing more to frame. A drawing handler still receives the whole button as its
    // content.
    content = HasCustomButtonDrawing() ? bounds : TRect();
    bounds = TRect();
    return;
  }
  TlxCustomTextEditViewInfo::DrawButtonFrame(canvas, index, content_color, text_color, content, bounds);
}

void TlxSpinEditViewInfo::DrawThemedButtonBackground(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                     const TRect& rect) {
  const HTHEME theme = lxOpenThemeHandle(totSpin);
  // The theme can be gone by the time of painting; the button background is then simply not
  // painted.
  if (theme == nullptr)
    return;
  const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
  lxUxDrawThemeBackground(theme, canvas.Handle(), button.NativePart, button.NativeState, area, nullptr);
}

void TlxSpinEditViewInfo::DrawButtonFrameHotFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                 TColor& content_color, TColor& text_color, TRect& content,
                                                 TRect& bounds) {
  constexpr TColor kByState[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  // Clamped to the last entry of the colour table, so a state above 3 cannot read past its end.
  const uint8_t state = std::min<uint8_t>(button.State, 3);
  content_color = button.Transparent ? button.BackgroundColor : kByState[state];
  const bool active = state == kLxButtonStatePressed || state == kLxButtonStateHot;
  // Three cases: a button neither pressed nor hot uses the normal text colour, a transparent hot
  // one the shadow colour, and every other active one the highlight colour.
  text_color = !active ? clBtnText : button.Transparent && state == kLxButtonStateHot ? clBtnShadow : clBtnHighlight;
  const int32_t kind = lxSpinHotFlatEdgeKind(button.ButtonIndex, ButtonCount(), ButtonsPosition);
  const uint32_t shadow = lxSpinHotFlatShadowEdges(kind);
  constexpr uint32_t kAll = kLxEdgeLeft | kLxEdgeTop | kLxEdgeRight | kLxEdgeBottom;
  // Each side moves in once, in its own colour.
  TRect shadow_rect = bounds;
  lxDrawEdgeLines(canvas, shadow_rect, shadow, clBtnShadow);
  // A second copy of the untouched bounds: the remaining sides must start from the outer
  // rectangle, not from the one the shadow lines have already moved in.
  TRect rest = bounds;
  lxDrawEdgeLines(canvas, rest, kAll & ~shadow, content_color);
  bounds = bounds.Inflate(-1, -1);
  content = bounds;
}

void TlxSpinEditViewInfo::DrawButtonFrameUltraFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                   TColor& content_color, TColor& text_color, TRect& content,
                                                   TRect& bounds, bool office11) {
  const bool active = button.State == kLxButtonStatePressed || button.State == kLxButtonStateHot;
  const bool outer_border = Inplace ? (PaintOptions & 4) != 0 : EditBorderStyle != ebsNone;
  // The special shape matters only for a pressed or hot button inside a visible border; otherwise
  // the base draws the frame and the content is what it leaves of the bounds.
  if (!active || !outer_border) {
    TlxCustomTextEditViewInfo::DrawButtonFrameUltraFlat(canvas, button, content_color, text_color, content, bounds,
                                                        office11);
    content = bounds;
    return;
  }
  // Inside a border the highlight lines follow the button's shape.
  content_color = button.Transparent                      ? button.BackgroundColor
                  : button.State == kLxButtonStatePressed ? clHighlight
                                                          : clInfoBk;
  text_color = clBtnText;
  const int32_t shape = lxSpinUltraFlatShape(button.ButtonIndex, ButtonCount(), ButtonsPosition);
  // Whether the button touches the left border is part of the choice, so the answer changes when
  // the editor becomes too narrow for the full button.
  const uint32_t edges = lxSpinUltraFlatHighlightEdges(shape, button.Bounds.Left == BorderRect.Left);
  // The content shrinks by one pixel on all four sides, whichever sides get a line: a 16 by 10
  // button leaves 14 by 8, and the arrow does not shift between shapes.
  content = bounds.Inflate(-1, -1);
  lxDrawEdgeLines(canvas, bounds, edges, clHighlight);
}

void TlxSpinEditViewInfo::DrawButtonContent(TlxCanvas& canvas, int32_t index, bool pressed, TColor /*content_color*/,
                                            TColor text_color, const TRect& rect) {
  const TlxEditButtonViewInfo& button = Button(index);
  const TlxArrowDirection direction = lxSpinArrowDirection(index, ButtonsPosition);
  const bool twin = index == kLxSpinFastDownButton || index == kLxSpinFastUpButton;
  if (SkinPainter != nullptr) {
    // The skin's arrow picture is one arrow, fast buttons included.
    canvas.PushDC();
    // The clip is set between PushDC and PopDC, so it ends with this button and does not cut what
    // is painted afterwards.
    canvas.IntersectClip(rect);
    SkinPainter->PaintEditorButton(canvas, rect, lxSpinSkinArrowKind(index, ButtonsPosition),
                                   lxSkinEditButtonState(button.State));
    canvas.PopDC();
    return;
  }
  if (button.State == kLxButtonStateDisabled) {
    // Embossed: the highlight one pixel right and down, the shadow in place.
    lxDrawArrowGlyph(canvas, ArrowSize, rect.Offset(1, 1), clBtnHighlight, false, twin, direction);
    // Painted second so that the shadow arrow covers the highlight where the two overlap.
    lxDrawArrowGlyph(canvas, ArrowSize, rect, clBtnShadow, false, twin, direction);
    return;
  }
  lxDrawArrowGlyph(canvas, ArrowSize, rect, text_color, pressed, twin, direction);
}

void lxDrawSpinEditViewInfo(TlxCanvas& canvas, TlxSpinEditViewInfo& view_info) {
  view_info.RenderTextFrame(canvas);
  // The count is tested first because the next test reads a button. Buttons split left and right
  // do not touch, so there is no line between them.
  if (view_info.ButtonCount() == 0 || view_info.Button(kLxSpinDownButton).NativePart == 0 ||
      view_info.ButtonsPosition == sbpHorzLeftRight || view_info.HasCustomButtonDrawing())
    return;
  // Two default points mean that the layout set no delimiter line; without this test a single
  // pixel would be filled at the origin.
  if (view_info.DelimiterFrom == TPoint() && view_info.DelimiterTo == TPoint())
    return;
  canvas.PushDC();
  canvas.IntersectClip(view_info.BorderRect);
  // The end point belongs to the line, but a rectangle excludes its right and bottom edge, hence
  // the + 1: from (80, 10) to (95, 10) gives a fill 16 wide and 1 high.
  const TRect line(view_info.DelimiterFrom.X, view_info.DelimiterFrom.Y, view_info.DelimiterTo.X + 1,
                   view_info.DelimiterTo.Y + 1);
  lxFillRectWithColor(canvas, line, view_info.BackgroundColor);
  canvas.PopDC();
}
