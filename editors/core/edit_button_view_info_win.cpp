/*
 * Measures editor buttons, draws their content and decides when one needs repainting. DiffersFrom
 * is the one test behind both GetUpdateRegion and InvalidateIfChanged. lxCalcEditButtonWidth also
 * settles whether a button stays native, so NativeStyle should be read after it has run. The
 * ellipsis and the picture are placed through lxCenterInButton, while the text and the drop arrow
 * work out their own areas. Except for pictures, disabled content is drawn twice: a highlight copy
 * one pixel right and down, then a shadow copy over it.
 */
#include "editors/core/edit_button_view_info_win.h"

#include <algorithm>

#include "editors/core/edit_paint_rules.h"
#include "editors/core/edit_paint_utils_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

void TlxEditButtonViewInfo::CopyFrom(const TlxEditButtonViewInfo& source) {
  NativeState = source.NativeState;
  BackgroundColor = source.BackgroundColor;
  Bounds = source.Bounds;
  VisibleBounds = source.VisibleBounds;
  Style = source.Style;
  State = source.State;
}

// Bounds and captions are not compared, so a button that only moved or got another text counts as
// unchanged; a caller cannot rely on this test to repaint it.
bool TlxEditButtonViewInfo::DiffersFrom(const TlxEditButtonViewInfo& old) const {
  return Style != old.Style || State != old.State || BackgroundColor != old.BackgroundColor ||
         NativeState != old.NativeState;
}

std::unique_ptr<TlxRegion> TlxEditButtonViewInfo::GetUpdateRegion(const TlxEditButtonViewInfo& old) const {
  if (!DiffersFrom(old))
    return TlxRegion::Create();
  return TlxRegion::CreateFromRect(Bounds);
}

bool TlxEditButtonViewInfo::InvalidateIfChanged(HWND window, const TlxEditButtonViewInfo& old,
                                                const TPoint& offset) const {
  if (!DiffersFrom(old))
    return false;
  const RECT area = TRect(Bounds).Offset(offset.X, offset.Y);
  // The last argument asks for the background to be erased: an opaque button requests it, a
  // transparent one does not.
  InvalidateRect(window, &area, !Transparent);
  return true;
}

namespace {

TlxMargins NativeButtonContentMargins() {
  return lxPainter<TlxWinXPLookAndFeelPainter>().GetPushButtonContentMargins();
}

}  // namespace

int32_t lxGetEditButtonContentTopOffset(TlxEditButtonStyle style, bool native) {
  if (native) {
    const TlxMargins margins = NativeButtonContentMargins();
    return margins.Top + margins.Bottom;
  }
  // The style's numeric value is the index, so the table needs an entry for each value up to
  // btsOffice11; higher styles get 0.
  constexpr int32_t kOffsets[] = {0, 4, 2, 2, 2, 2, 2};
  return style <= btsOffice11 ? kOffsets[style] : 0;
}

int32_t lxGetEditButtonContentMargin(bool native) {
  if (!native)
    return kLxEditButtonContentMargin;
  const TlxMargins margins = NativeButtonContentMargins();
  return margins.Left + margins.Right;
}

int32_t lxCalcEditButtonWidth(TlxCanvas& canvas, TlxEditButtonViewInfo& button) {
  // This must come before the margin is read, because the margin depends on NativeStyle.
  if (button.NativeStyle && !lxThemeAvailableFor(button.SingleDropDown ? totComboBox : totButton))
    button.NativeStyle = false;
  const int32_t margin = lxGetEditButtonContentMargin(button.NativeStyle);
  if (button.Width >= 1)
    return std::max(button.Width, margin);
  // A glyph button without a usable picture falls through and gets the same width as an arrow
  // button.
  if (button.Kind == bkGlyph && lxIsBitmapUsable(button.Glyph))
    return button.Glyph->Width() + margin;
  const int32_t arrow_height = GetSystemMetrics(SM_CYHSCROLL);
  // The text is measured without accelerator marks. With the classic margin of 4, a caption 40
  // wide asks for 4 + 40 + 3 = 47; a very short one is held at the scroll bar height.
  if (button.Kind == bkText)
    return std::max(arrow_height, margin + canvas.MeasureTextWidth(button.DisplayCaption) + 3);
  return arrow_height;
}

TPoint lxCenterInButton(const TSize& size, bool pressed, const TRect& content) {
  TPoint origin(content.Left + (content.Width() - size.cx) / 2, content.Top + (content.Height() - size.cy) / 2);
  // Both directions must have room or neither moves. An 8 x 8 size in 10 x 10 content starts at
  // 1,1 and, pressed, at 2,2, ending exactly on the edge; a 10 x 10 size stays at 0,0.
  if (pressed && origin.X + 1 + size.cx <= content.Right && origin.Y + 1 + size.cy <= content.Bottom) {
    ++origin.X;
    ++origin.Y;
  }
  return origin;
}

void lxDrawButtonEllipsis(TlxCanvas& canvas, const TRect& content, bool pressed, bool enabled, TColor color) {
  // Content wider than 11 gets 2-pixel dots, 10 pixels over all; narrower content gets 1-pixel
  // dots, 7 over all.
  const int32_t dot = content.Width() > 11 ? 2 : 1;
  constexpr int32_t kGap = 2;
  const TSize size{dot * 3 + kGap * 2, dot};
  const TPoint origin = lxCenterInButton(size, pressed, content);
  const auto dots = [&](int32_t dx, int32_t dy, TColor dot_color) {
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t left = origin.X + dx + i * (dot + kGap);
      lxFillRectWithColor(canvas, TRect(left, origin.Y + dy, left + dot, origin.Y + dy + dot), dot_color);
    }
  };
  if (enabled) {
    dots(0, 0, color);
    return;
  }
  dots(1, 1, clBtnHighlight);
  dots(0, 0, clBtnShadow);
}

void lxDrawComboDropArrow(TlxCanvas& canvas, const TRect& content, const TRect& bounds, bool inplace, bool pressed,
                          bool enabled, TColor color) {
  // Centred over the whole button, not only its content: the frame of a
  // pressed button is thinner on one side.
  TRect area = content;
  // Recentres a span in the outer one without changing its length. For 2..17 inside 0..20 the
  // difference is 5, which first gives 2..18; the odd pixel is then taken off the low end, giving
  // 3..18, or off the high end when pressed, giving 2..17. An even difference shifts a pressed
  // span by one instead.
  const auto centre = [pressed](int32_t& low, int32_t& high, int32_t outer_low, int32_t outer_high) {
    const int32_t difference = (outer_high - outer_low) - (high - low);
    if (difference <= 0)
      return;
    low = outer_low + difference / 2;
    high = outer_high - difference / 2;
    if (difference % 2 != 0) {
      if (pressed)
        --high;
      else
        ++low;
    } else if (pressed) {
      ++low;
      ++high;
    }
  };
  centre(area.Left, area.Right, bounds.Left, bounds.Right);
  if (inplace)
    centre(area.Top, area.Bottom, bounds.Top, bounds.Bottom);
  // The arrow is sized from half the content, not from the recentred area, and has at least one
  // row however small the content is.
  const TSize glyph = lxCalcArrowGlyphSize(TSize{content.Width() / 2, content.Height() / 2}, adDown);
  const int32_t rows = std::max(1, glyph.cy);
  if (enabled) {
    lxDrawArrowGlyph(canvas, rows, area, color, pressed, false, adDown);
    return;
  }
  lxDrawArrowGlyph(canvas, rows, area.Offset(1, 1), clBtnHighlight, false, false, adDown);
  lxDrawArrowGlyph(canvas, rows, area, clBtnShadow, false, false, adDown);
}

TlxPainterClass lxGetButtonPainterClass(bool native, TlxLookAndFeelKind kind) {
  if (native && lxThemesAvailableForTypes(TlxThemedObjectTypes{}))
    return &lxPainter<TlxWinXPLookAndFeelPainter>();
  return lxLookAndFeelPainterOfKind(kind);
}

void lxDrawButtonGlyph(TlxCanvas& canvas, const TRect& content, const TlxEditButtonViewInfo& button, bool pressed) {
  if (!lxIsBitmapUsable(button.Glyph))
    return;
  // A picture larger than the content is centred on the part that fits and
  // cut by the clip the caller set.
  const TSize size{std::min(button.Glyph->Width(), content.Width()),
                   std::min(button.Glyph->Height(), content.Height())};
  TPoint origin = lxCenterInButton(size, pressed, content);
  // A picture 30 wide in content 20 wide was centred as if it were 20 wide; moving it left by 5
  // makes its middle 20 pixels show.
  origin.X -= (button.Glyph->Width() - size.cx) / 2;
  origin.Y -= (button.Glyph->Height() - size.cy) / 2;
  lxDrawEditGlyph(canvas, origin.X, origin.Y, clNone, button.State != kLxButtonStateDisabled, *button.Glyph);
}

void lxDrawButtonText(TlxCanvas& canvas, const TRect& content, const TlxEditButtonViewInfo& button, bool pressed,
                      TColor color, bool stand_alone) {
  // The 1 and 2 pixels left free at the sides equal the 3 that lxCalcEditButtonWidth adds to the
  // text width.
  TRect area(content.Left + 1, content.Top, content.Right - 2, content.Bottom);
  if (stand_alone) {
    ++area.Top;
    --area.Bottom;
  }
  if (pressed)
    area = area.Offset(1, 1);
  TlxCanvasTextFlags flags = lxtfCenterY | lxtfSingleLine | lxtfShowPrefix | lxtfEndEllipsis;
  flags |= button.ContentAlignment == taLeftJustify    ? lxtfLeft
           : button.ContentAlignment == taRightJustify ? lxtfRight
                                                       : lxtfCenterX;
  // With a clear brush the text does not fill its background; a filled one would cover the
  // highlight copy when the shadow copy is drawn over it.
  canvas.Brush().SetStyle(bsClear);
  if (button.State == kLxButtonStateDisabled) {
    canvas.Font().SetColor(clBtnHighlight);
    canvas.DrawTextInRect(button.Caption, area.Offset(1, 1), flags);
    canvas.Font().SetColor(clBtnShadow);
  } else {
    canvas.Font().SetColor(color);
  }
  canvas.DrawTextInRect(button.Caption, area, flags);
}
