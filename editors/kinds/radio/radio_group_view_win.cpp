/*
 * Lays out and draws a radio group from view info objects, with a themed and a classic path for
 * each glyph. Calculate fixes the glyph side, leaves the layout to the button group base and then
 * stores glyph size and background; ApplyEditValueToViewInfo turns the edit value into ItemIndex.
 * Native states and classic glyphs both compare ItemIndex with a button's own index, so it has to
 * be current before either is worked out. Native buttons are drawn by the button theme from
 * NativeState, others by the skin painter or a look-and-feel painter.
 */
#include "editors/kinds/radio/radio_group_view_win.h"

#include "editors/core/edit_style_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/painter_glyphs_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// The button theme's radio-button part.
constexpr int32_t kThemeRadioButtonPart = 2;
// The paint flag that asks for multi-line captions.
constexpr uint32_t kMultiLinePaintFlag = 2;

// States other than disabled, pressed and hot are painted as normal.
TlxButtonState PainterState(uint8_t state) {
  switch (state) {
    case kLxButtonStateDisabled:
      return lxbsDisabled;
    case kLxButtonStatePressed:
      return lxbsPressed;
    case kLxButtonStateHot:
      return lxbsHot;
    default:
      return lxbsNormal;
  }
}

TSize RadioGlyphSize(const TlxLookAndFeel* look_and_feel) {
  // Without a look-and-feel the standard painter supplies the size, so the metrics get a glyph
  // size in either case.
  const TlxPainterClass painter =
      look_and_feel != nullptr ? look_and_feel->PainterFor(totButton) : lxLookAndFeelPainterOfKind(lfStandard);
  return painter->GetRadioButtonSize();
}

}  // namespace

TlxLookAndFeelKind lxLookAndFeelKindOfButtonStyle(TlxEditButtonStyle style) {
  switch (style) {
    case btsFlat:
      return lfFlat;
    case btsUltraFlat:
      return lfUltraFlat;
    case btsOffice11:
      return lfOffice11;
    // A style with no case above falls back on the standard kind.
    default:
      return lfStandard;
  }
}

int32_t lxRadioGroupThemeState(uint8_t button_state, bool selected) {
  int32_t state = 1;
  switch (button_state) {
    case kLxButtonStateDisabled:
      state = 4;
      break;
    case kLxButtonStatePressed:
      state = 3;
      break;
    case kLxButtonStateHot:
      state = 2;
      break;
    default:
      state = 1;
      break;
  }
  // The selected states follow the four unselected ones in the same order, so adding 4 moves
  // between the blocks: hot is 2, hot and selected is 2 + 4 = 6.
  return selected ? state + 4 : state;
}

// --- TlxCustomRadioGroupProperties (Windows classes) ----------------------------------------------

TlxEditViewDataClass TlxCustomRadioGroupProperties::GetViewDataClass() const {
  return {&TlxCustomRadioGroupViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomRadioGroupViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomRadioGroupProperties::GetViewInfoClass() const {
  return {&TlxCustomRadioGroupViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxCustomRadioGroupViewInfo>(); }};
}

// --- TlxRadioGroupButtonViewInfo -----------------------------------------------------------------

TRect TlxRadioGroupButtonViewInfo::GetGlyphRect(const TSize& glyph_size, bool glyph_at_left, bool painting_copy) const {
  const TRect rect = TlxGroupBoxButtonViewInfo::GetGlyphRect(glyph_size, glyph_at_left, painting_copy);
  return painting_copy && !NativeStyle ? rect.Offset(1, 0) : rect;
}

// --- TlxCustomRadioGroupViewInfo -----------------------------------------------------------------

TlxCustomRadioGroupViewInfo::TlxCustomRadioGroupViewInfo() { lxRadioButtonGlyphs(); }

// A special background makes glyphs of both styles count as transparent. Otherwise only a themed
// glyph can be, depending on its current state; a classic one is painted with BackgroundColor
// behind it.
bool TlxCustomRadioGroupViewInfo::IsButtonGlyphTransparent(const TlxGroupBoxButtonViewInfo& button) const {
  if (HasSpecialBackground())
    return true;
  return button.NativeStyle && lxUxIsThemeBackgroundPartiallyTransparent(lxOpenThemeHandle(totButton),
                                                                         kThemeRadioButtonPart, button.NativeState);
}

void TlxCustomRadioGroupViewInfo::DrawButtonGlyph(TlxCanvas& canvas, const TlxGroupBoxButtonViewInfo& button,
                                                  const TRect& glyph_rect) {
  // The clip keeps a glyph larger than its button from spilling over the neighbours. The scope
  // exit takes it off again on the early return of the themed path as well.
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  canvas.IntersectClip(button.Bounds);
  if (button.NativeStyle) {
    const RECT rect = glyph_rect;
    lxUxDrawThemeBackground(lxOpenThemeHandle(totButton), canvas.Handle(), kThemeRadioButtonPart, button.NativeState,
                            rect, nullptr);
    return;
  }
  // A skin painter wins over the button's style; the style picks the painter only when no skin is
  // set.
  const TlxPainterClass painter =
      SkinPainter != nullptr ? SkinPainter : lxLookAndFeelPainterOfKind(lxLookAndFeelKindOfButtonStyle(button.Style));
  // clDefault stands in for the colour when the background is special, so that BackgroundColor is
  // not handed to the painter over it.
  const TColor background = HasSpecialBackground() ? clDefault : BackgroundColor;
  painter->PaintRadioButton(canvas, glyph_rect.Left, glyph_rect.Top, PainterState(button.State),
                            button.ButtonIndex == ItemIndex, false, background, Designing);
}

void TlxCustomRadioGroupViewInfo::DrawButtonCaption(TlxCanvas& canvas, const TlxGroupBoxButtonViewInfo& button,
                                                    const TRect& glyph_rect) {
  if (Font != nullptr)
    canvas.AssignFont(*Font);
  // Set after AssignFont, so that TextColor has the last word over the font's own colour.
  canvas.Font().SetColor(TextColor);
  TRect text = button.Bounds;
  if (GlyphAtLeft)
    text.Left = glyph_rect.Right;
  else
    text.Right = glyph_rect.Left;
  // Right and bottom margins are subtracted, so the themed -1 values make the text one pixel
  // taller at top and bottom. With bounds 0 to 100 and a left glyph ending at 16, the caption runs
  // from 21 to 99 in classic style and from 19 to 100 in themed style.
  const TRect margins = button.NativeStyle ? TRect(3, -1, 0, -1) : TRect(5, 0, 1, 0);
  text =
      TRect(text.Left + margins.Left, text.Top + margins.Top, text.Right - margins.Right, text.Bottom - margins.Bottom);
  if (PaintingCopy)
    text = text.Offset(0, -1);
  // A clear brush lets the text leave the background behind it alone; the solid style is put back
  // before the return below can be taken.
  canvas.Brush().SetStyle(bsClear);
  canvas.DrawTextInRect(button.Caption, text, ButtonTextFlags, Enabled);
  canvas.Brush().SetStyle(bsSolid);
  if (Inplace || !Focused || button.Caption.empty())
    return;
  // The frame hugs the measured text, not the whole caption area: one pixel on each side and a
  // second one at the bottom. A text extent of (20, 4, 60, 17) gives a frame of (19, 3, 61, 19).
  TRect extent = text;
  canvas.CalcTextRect(button.Caption, extent, ButtonTextFlags);
  extent = extent.Inflate(1, 1);
  extent.Bottom += 1;
  canvas.SetBrushColor(BackgroundColor);
  canvas.DrawFocusFrame(extent);
}

// --- TlxCustomRadioGroupViewData -----------------------------------------------------------------

void TlxCustomRadioGroupViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                            TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  // The side is set before the base calculation, so that the layout made there already sees it.
  if (auto* radio = dynamic_cast<TlxCustomRadioGroupViewInfo*>(&view_info))
    radio->GlyphAtLeft = true;
  TlxButtonGroupViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto* radio = dynamic_cast<TlxCustomRadioGroupViewInfo*>(&view_info);
  if (radio == nullptr)
    return;
  radio->GlyphSize = RadioGlyphSize(GetEditStyle()->LookAndFeel());
  radio->BackgroundColor = GetEditStyle()->GetColor();
}

void TlxCustomRadioGroupViewData::ApplyEditValueToViewInfo(TlxCanvas& /*canvas*/, const Variant& edit_value,
                                                           TlxCustomEditViewInfo& view_info) {
  auto* radio = dynamic_cast<TlxCustomRadioGroupViewInfo*>(&view_info);
  if (radio == nullptr)
    return;
  // A value no item stands for gives -1, which equals no button's index, so no glyph is drawn
  // selected.
  radio->ItemIndex = PreviewMode ? 0 : RadioProperties().GetItemIndexOfValue(edit_value);
  if ((PaintFlags & kMultiLinePaintFlag) != 0)
    radio->PaintOptions |= kMultiLinePaintFlag;
}

// Without a canvas only the three column values are filled in, and the other fields keep what the
// caller put there. A caller that needs glyph size, gap or frame width has to pass a canvas.
void TlxCustomRadioGroupViewData::GetButtonMetrics(TlxCanvas* canvas, TlxButtonGroupMetrics& metrics) const {
  const bool native = IsButtonNativeStyle(GetEditStyle()->LookAndFeel());
  const bool inplace = IsInplace();
  metrics.ColumnOffset = inplace ? 1 : 6;
  metrics.ColumnCorrection = inplace ? -2 : -6;
  metrics.ColumnSpacing = 0;
  if (canvas == nullptr)
    return;
  metrics.GlyphLeftOffset = native ? 1 : 3;
  metrics.WidthCorrection = inplace ? -5 : -6;
  metrics.GlyphTextGap = native ? 5 : 7;
  metrics.FrameWidth = inplace ? 1 : 6;
  const TSize glyph = RadioGlyphSize(GetEditStyle()->LookAndFeel());
  metrics.GlyphWidth = glyph.cx;
  metrics.GlyphHeight = glyph.cy;
}

void TlxCustomRadioGroupViewData::CalculateButtonNativeState(TlxButtonGroupViewInfo& view_info,
                                                             TlxGroupBoxButtonViewInfo& button) const {
  // Classic buttons keep their native fields untouched, as DrawButtonGlyph reads them only in
  // native style.
  if (!button.NativeStyle)
    return;
  const auto* radio = dynamic_cast<const TlxCustomRadioGroupViewInfo*>(&view_info);
  // Relies on ItemIndex being set already. With ItemIndex 1, the button of index 1 in normal state
  // gets 1 + 4 = 5, its normal neighbours get 1.
  const bool selected = radio != nullptr && radio->ItemIndex == button.ButtonIndex;
  button.NativePart = kThemeRadioButtonPart;
  button.NativeState = lxRadioGroupThemeState(button.State, selected);
  button.ThemedBackgroundPartlyTransparent =
      lxUxIsThemeBackgroundPartiallyTransparent(lxOpenThemeHandle(totButton), button.NativePart, button.NativeState);
}
