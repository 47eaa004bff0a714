/*
 * Lays out and paints a group box, its caption and its frame, and runs the control around them.
 * The properties name the view data and view info classes; the control's PrepareViewData copies
 * its settings into the view data, Calculate turns them into rectangles and colours in the view
 * info, and RenderFrame paints from those alone. With a skin, the caption may instead lie in the
 * window frame: WM_NCCALCSIZE then reserves its band and WM_NCPAINT paints it, both measured by
 * NonClientCaptionExtent. Setting changes go through Rebuild, which refreshes font and text before
 * it recalculates.
 */
#include "editors/kinds/group_box/group_box_win.h"

#include <algorithm>

#include "editors/core/edit_paint_rules.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/core/edit_style_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/menus.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// The push-button theme's group-box part.
constexpr int32_t kThemeGroupBoxPart = 4;
constexpr int32_t kShadowWidth = 3;
// The theme's text colour property.
constexpr int kThemeTextColorProperty = 3803;

bool IsSkinActive(const TlxLookAndFeel* look_and_feel) { return lxGetSkinPainter(look_and_feel) != nullptr; }

// The one component of `margins` on the caption's side.
int32_t SideComponent(const TRect& margins, TlxCaptionSide side) {
  switch (side) {
    case TlxCaptionSide::kTop:
      return margins.Top;
    case TlxCaptionSide::kBottom:
      return margins.Bottom;
    case TlxCaptionSide::kLeft:
      return margins.Left;
    case TlxCaptionSide::kRight:
      return margins.Right;
    case TlxCaptionSide::kNone:
      break;
  }
  return 0;
}

// The band of `thickness` along the caption's side of `rect`, inside it.
TRect InnerBand(const TRect& rect, TlxCaptionSide side, int32_t thickness) {
  switch (side) {
    case TlxCaptionSide::kTop:
      return TRect(rect.Left, rect.Top, rect.Right, rect.Top + thickness);
    case TlxCaptionSide::kBottom:
      return TRect(rect.Left, rect.Bottom - thickness, rect.Right, rect.Bottom);
    case TlxCaptionSide::kLeft:
      return TRect(rect.Left, rect.Top, rect.Left + thickness, rect.Bottom);
    case TlxCaptionSide::kRight:
      return TRect(rect.Right - thickness, rect.Top, rect.Right, rect.Bottom);
    case TlxCaptionSide::kNone:
      break;
  }
  // A caption in the middle has no side: its band runs the full width, centred in height. In a
  // height of 100, a thickness of 20 starts 40 below the top.
  return TRect(rect.Left, rect.Top + (rect.Height() - thickness) / 2, rect.Right,
               rect.Top + (rect.Height() - thickness) / 2 + thickness);
}

// The band of `thickness` just outside `rect` on the caption's side.
TRect OuterBand(const TRect& rect, TlxCaptionSide side, int32_t thickness) {
  switch (side) {
    case TlxCaptionSide::kTop:
      return TRect(rect.Left, rect.Top - thickness, rect.Right, rect.Top);
    case TlxCaptionSide::kBottom:
      return TRect(rect.Left, rect.Bottom, rect.Right, rect.Bottom + thickness);
    case TlxCaptionSide::kLeft:
      return TRect(rect.Left - thickness, rect.Top, rect.Left, rect.Bottom);
    case TlxCaptionSide::kRight:
      return TRect(rect.Right, rect.Top, rect.Right + thickness, rect.Bottom);
    case TlxCaptionSide::kNone:
      break;
  }
  return TRect();
}

// The margins' four fields are widths to take off each side, not coordinates, as with the other
// extents in this code.
TRect Deflated(const TRect& rect, const TRect& margins) {
  return TRect(rect.Left + margins.Left, rect.Top + margins.Top, rect.Right - margins.Right,
               rect.Bottom - margins.Bottom);
}

// Places `size` in `area` by the caption position: across the band's
// length as the position says, and centred across its thickness.
TRect AlignInBand(const TRect& area, const TSize& size, TlxCaptionAlignment alignment) {
  // Both axes start out centred and each case below replaces one of them, so a position named for
  // the middle of a side needs no case of its own.
  int32_t left = area.Left + (area.Width() - size.cx) / 2;
  int32_t top = area.Top + (area.Height() - size.cy) / 2;
  switch (alignment) {
    case alTopLeft:
    case alBottomLeft:
      left = area.Left;
      break;
    case alTopRight:
    case alBottomRight:
      left = area.Right - size.cx;
      break;
    case alLeftTop:
    case alRightTop:
      top = area.Top;
      break;
    case alLeftBottom:
    case alRightBottom:
      top = area.Bottom - size.cy;
      break;
    default:
      break;
  }
  // Text longer than the band would start before it or end beyond it; the intersection keeps the
  // result within the area.
  return TRect(left, top, left + size.cx, top + size.cy).Intersect(area);
}

// What the window frame takes for a non-client caption: the skin's caption
// extent on the caption's side only.
TRect NonClientExtentOf(TlxPainterClass skin, TlxCaptionAlignment alignment) {
  // Without a skin the caption is painted inside the client area, so the window frame gives up
  // nothing.
  if (skin == nullptr)
    return TRect();
  const TlxCaptionSide side = lxCaptionSideOf(alignment);
  const int32_t thickness = SideComponent(skin->GetGroupBoxBorderSize(true, lxGroupBoxPainterSide(alignment)), side);
  switch (side) {
    case TlxCaptionSide::kTop:
      return TRect(0, thickness, 0, 0);
    case TlxCaptionSide::kBottom:
      return TRect(0, 0, 0, thickness);
    case TlxCaptionSide::kLeft:
      return TRect(thickness, 0, 0, 0);
    case TlxCaptionSide::kRight:
      return TRect(0, 0, thickness, 0);
    case TlxCaptionSide::kNone:
      break;
  }
  return TRect();
}

// The system hands out the message number at run time, the same one for the same name. It is
// therefore no constant and cannot be a case label, which is why WndProc compares it in its
// default branch.
UINT UpdateNonClientAreaMessage() {
  static const UINT message = RegisterWindowMessageW(L"WM_LXUPDATENONCLIENTAREA");
  return message;
}

// Asks the screen device about the font that GDI really selects for this handle, which may differ
// from the one named. The metrics start at zero, so a failed query counts as not TrueType.
bool IsTrueTypeFont(TFont& font) {
  TWindowDC screen;
  TSelectedObject selected(screen.Handle(), font.Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.Handle(), &metrics);
  return (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

// GDI measures UTF-16, so the text is converted first. An ampersand is measured like any other
// character; callers that show it as a hotkey mark strip it beforehand. If the measurement fails,
// the extent is zero.
TSize TextExtent(TFont& font, const std::string& text) {
  TWindowDC screen;
  TSelectedObject selected(screen.Handle(), font.Handle());
  const std::u16string wide = Utf8ToUtf16(text);
  SIZE size{};
  GetTextExtentPoint32W(screen.Handle(), reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()), &size);
  return TSize(size.cx, size.cy);
}

// The two switches settle the two axes separately, so the result holds one horizontal and one
// vertical flag: alRightCenter gives lxtfRight with lxtfCenterY, and alLeftTop falls to both
// defaults, lxtfLeft with lxtfTop.
TlxCanvasTextFlags PanelAlignmentFlags(TlxCaptionAlignment alignment) {
  TlxCanvasTextFlags flags = 0;
  switch (alignment) {
    case alTopCenter:
    case alBottomCenter:
    case alCenterCenter:
      flags |= lxtfCenterX;
      break;
    case alTopRight:
    case alBottomRight:
    case alRightTop:
    case alRightCenter:
    case alRightBottom:
      flags |= lxtfRight;
      break;
    default:
      flags |= lxtfLeft;
      break;
  }
  switch (alignment) {
    case alLeftCenter:
    case alRightCenter:
    case alCenterCenter:
      flags |= lxtfCenterY;
      break;
    case alBottomLeft:
    case alBottomCenter:
    case alBottomRight:
    case alLeftBottom:
    case alRightBottom:
      flags |= lxtfBottom;
      break;
    default:
      flags |= lxtfTop;
      break;
  }
  return flags;
}

}  // namespace

// --- TlxCustomGroupBoxProperties -----------------------------------------------------------------

const TClass* TlxCustomGroupBoxProperties::GetEditControlClass() const { return &TlxCustomGroupBox::kClass; }

// The class goes together with a function that creates an instance of it, so a caller can both
// compare the type and build the object without knowing it.
TlxEditViewDataClass TlxCustomGroupBoxProperties::GetViewDataClass() const {
  return {&TlxGroupBoxViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxGroupBoxViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomGroupBoxProperties::GetViewInfoClass() const {
  return {&TlxGroupBoxViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxGroupBoxViewInfo>(); }};
}

// --- TlxPanelStyle -------------------------------------------------------------------------------

void TlxPanelStyle::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxPanelStyle>();
  p.Boolean("Active", &TlxPanelStyle::Active, &TlxPanelStyle::SetActive, false);
  p.Integer("CaptionIndent", &TlxPanelStyle::CaptionIndent, &TlxPanelStyle::SetCaptionIndent, kLxMinPanelCaptionIndent);
  p.Enumeration("OfficeBackgroundKind", &TlxPanelStyle::OfficeBackgroundKind, &TlxPanelStyle::SetOfficeBackgroundKind,
                {"pobkGradient", "pobkOffice11Color", "pobkStyleColor"},
                std::optional<TlxPanelOffice11BackgroundKind>(pobkOffice11Color));
  p.Boolean("WordWrap", &TlxPanelStyle::WordWrap, &TlxPanelStyle::SetWordWrap, false);
}

TPersistent* TlxPanelStyle::GetOwner() const { return owner_; }

// Copying goes through the setters, so the indent is clamped again and each value that differs
// starts its own rebuild of the owner. A null source or one of another type is left to the base
// class.
void TlxPanelStyle::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxPanelStyle*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetActive(other->Active());
  SetCaptionIndent(other->CaptionIndent());
  SetOfficeBackgroundKind(other->OfficeBackgroundKind());
  SetWordWrap(other->WordWrap());
}

// Rebuilds in both directions, since panel mode decides whether a side caption is turned, where
// the caption lies and whether it may sit in the window frame. The other settings matter only
// while the panel is active and rebuild only then.
void TlxPanelStyle::SetActive(bool value) {
  if (value == active_)
    return;
  active_ = value;
  owner_->Rebuild();
}

void TlxPanelStyle::SetCaptionIndent(int32_t value) {
  // Clamped before the comparison, so that setting 0 while the indent is already at the minimum of
  // 2 counts as no change.
  value = std::max(value, kLxMinPanelCaptionIndent);
  if (value == caption_indent_)
    return;
  caption_indent_ = value;
  if (active_)
    owner_->Rebuild();
}

void TlxPanelStyle::SetOfficeBackgroundKind(TlxPanelOffice11BackgroundKind value) {
  if (value == office_background_kind_)
    return;
  office_background_kind_ = value;
  const TlxLookAndFeel* look_and_feel = owner_->GetStyle()->LookAndFeel();
  // The kind only selects colours for the Office 11 panel background, so under another look the
  // value is stored without a rebuild.
  if (active_ && look_and_feel != nullptr && look_and_feel->Kind() == lfOffice11)
    owner_->Rebuild();
}

void TlxPanelStyle::SetWordWrap(bool value) {
  if (value == word_wrap_)
    return;
  word_wrap_ = value;
  if (active_)
    owner_->Rebuild();
}

// --- TlxGroupBoxViewInfo -------------------------------------------------------------------------

void TlxGroupBoxViewInfo::MoveBy(int32_t dx, int32_t dy) {
  TlxCustomTextEditViewInfo::MoveBy(dx, dy);
  CaptionRect = CaptionRect.Offset(dx, dy);
  FrameRect = FrameRect.Offset(dx, dy);
}

// The index by which the skin painter is told the caption's side: 0 top, 1 bottom, 2 left, 3
// right, 4 middle. The layout and the painting both take it from here, so the sizes asked for and
// the picture drawn belong to the same side.
int32_t lxGroupBoxPainterSide(TlxCaptionAlignment alignment) {
  switch (lxCaptionSideOf(alignment)) {
    case TlxCaptionSide::kTop:
      return 0;
    case TlxCaptionSide::kBottom:
      return 1;
    case TlxCaptionSide::kLeft:
      return 2;
    case TlxCaptionSide::kRight:
      return 3;
    case TlxCaptionSide::kNone:
      break;
  }
  return 4;
}

// Paints from back to front: background, Office 11 panel, caption, then frame. An editor inside a
// cell gets its background only, with neither caption nor frame.
void TlxGroupBoxViewInfo::RenderFrame(TlxCanvas& canvas) {
  if (Inplace) {
    canvas.FillRectColor(Bounds, BackgroundColor);
    return;
  }
  if (SkinPainter != nullptr)
    DrawSkinBackground(canvas);
  else if (!Transparent)
    canvas.FillRectColor(Bounds, BackgroundColor);
  if (Office11PanelPainter != nullptr)
    DrawOffice11PanelBackground(canvas);
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  // A non-client caption is painted with the window frame.
  if (!NonClientCaption)
    DrawCaption(canvas);
  // The frame line runs through the middle of the caption's band. Cutting the band out of the clip
  // after the caption is drawn leaves a gap in the line; without it the frame would strike through
  // the text. A panel's caption lies inside the frame and needs no gap.
  if (!PanelMode && !CaptionRect.IsEmpty())
    canvas.ExcludeFromClip(CaptionRect);
  // The skin's content picture is its frame.
  if (SkinPainter == nullptr)
    DrawFrame(canvas);
}

void TlxGroupBoxViewInfo::DrawOffice11PanelBackground(TlxCanvas& canvas) {
  const TlxOffice11Palette& palette = lxOffice11Palette();
  const auto light = static_cast<TColor>(palette.BarLightColor);
  const auto dark = static_cast<TColor>(palette.BarDarkColor);
  // Only the gradient kind sets a second colour. The other two leave it at clDefault and pass a
  // single colour: the mixed bar colours, or the style's background.
  TColor from = BackgroundColor;
  TColor to = clDefault;
  switch (OfficeBackgroundKind) {
    case pobkGradient:
      from = light;
      to = dark;
      break;
    case pobkOffice11Color:
      from = lxMixRGB(light, dark, 50);
      break;
    case pobkStyleColor:
      break;
  }
  TRect rect = FrameRect;
  // The themed border is drawn over the panel's edge: the panel stays
  // inside it.
  if (NativeStyle && FrameStyle != ebsNone) {
    const int32_t border = Office11PanelPainter->GetBorderSize();
    rect = rect.Inflate(-border, -border);
  }
  Office11PanelPainter->PaintPanelBackground(canvas, Owner, from, to, rect);
}

// The owner's handler comes first and, when it reports the work done, replaces the whole skin
// background. After that panel mode takes precedence over the border style, and a box without a
// border is painted by a separate painter call.
void TlxGroupBoxViewInfo::DrawSkinBackground(TlxCanvas& canvas) {
  if (Owner != nullptr && Owner->RunBackgroundPaintHook(canvas, Bounds))
    return;
  if (PanelMode) {
    SkinPainter->PaintPanelContent(canvas, FrameRect, FrameStyle != ebsNone);
    return;
  }
  if (FrameStyle == ebsNone) {
    SkinPainter->PaintGroupBoxBackground(canvas, Bounds, FrameRect);
    return;
  }
  // The parent's image goes down before the content picture, so that it can show wherever that
  // picture does not cover the bounds.
  if (Owner != nullptr)
    lxPaintParentImage(Owner, canvas, Bounds, false);
  SkinPainter->PaintGroupBoxContent(canvas, FrameRect, lxGroupBoxPainterSide(Alignment), Edges);
}

// Lets the owner's handler change how thick the skin's caption band is. The edge on the control's
// outer side stays put and the inner one moves: a bottom caption from 85 to 105 that is given a
// thickness of 30 runs from 75 to 105.
void TlxGroupBoxViewInfo::AdjustCaptionThickness() {
  if (SkinPainter == nullptr || CaptionRect.IsEmpty())
    return;
  const TlxCaptionSide side = lxCaptionSideOf(Alignment);
  const bool across_width = side == TlxCaptionSide::kLeft || side == TlxCaptionSide::kRight;
  int32_t thickness = across_width ? CaptionRect.Width() : CaptionRect.Height();
  if (Owner == nullptr || !Owner->OnMeasureCaptionHeight)
    return;
  Owner->OnMeasureCaptionHeight(Owner, thickness);
  switch (side) {
    case TlxCaptionSide::kTop:
      CaptionRect.Bottom = CaptionRect.Top + thickness;
      break;
    case TlxCaptionSide::kBottom:
      CaptionRect.Top = CaptionRect.Bottom - thickness;
      break;
    case TlxCaptionSide::kLeft:
      CaptionRect.Right = CaptionRect.Left + thickness;
      break;
    case TlxCaptionSide::kRight:
      CaptionRect.Left = CaptionRect.Right - thickness;
      break;
    case TlxCaptionSide::kNone:
      CaptionRect.Bottom = CaptionRect.Top + thickness;
      break;
  }
}

// Shared by RenderFrame and PaintNonClientCaption, so it relies only on the view info and the
// canvas. The clip is set before the owner's handler runs and keeps its drawing within the band
// too; a handler that reports the work done replaces both the caption picture and the text.
void TlxGroupBoxViewInfo::DrawCaption(TlxCanvas& canvas) {
  if (Text.empty() || CaptionRect.IsEmpty() || CaptionFont == nullptr)
    return;
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  canvas.IntersectClip(CaptionRect);
  if (Owner != nullptr && Owner->RunCaptionPaintHook(canvas, CaptionRect))
    return;
  if (SkinPainter != nullptr && !PanelMode) {
    const int32_t side = lxGroupBoxPainterSide(Alignment);
    SkinPainter->PaintGroupBoxCaption(canvas, CaptionRect, side);
  }
  canvas.AssignFont(*CaptionFont);
  canvas.Font().SetColor(CaptionColor);
  // With a clear brush the text leaves the caption picture or panel behind it visible. The scope
  // exit puts the solid brush back on the early return for side captions as well.
  canvas.Brush().SetStyle(bsClear);
  TScopeExit solid([&canvas] { canvas.Brush().SetStyle(bsSolid); });
  // Panel mode draws side captions upright, with the alignment flags; the font is turned only
  // outside it.
  if (!PanelMode && lxIsSideCaption(Alignment)) {
    DrawSideCaption(canvas);
    return;
  }
  TlxCanvasTextFlags flags = lxtfShowPrefix;
  if (PanelMode) {
    flags |= PanelAlignmentFlags(Alignment);
    flags |= PanelWordWrap ? lxtfWordBreak : lxtfSingleLine;
  } else {
    flags |= lxtfSingleLine | lxtfLeft | lxtfTop;
  }
  canvas.DrawTextInRect(Text, TextRect, flags, Enabled);
}

void TlxGroupBoxViewInfo::DrawSideCaption(TlxCanvas& canvas) {
  // The font is turned: the text starts at the bottom reading upwards on
  // the left, at the top reading downwards on the right.
  const bool left = lxCaptionSideOf(Alignment) == TlxCaptionSide::kLeft;
  // GDI places text by the top left corner of its own reading direction. For text reading upwards
  // that corner is at the bottom left of the rectangle, for text reading downwards at the top
  // right.
  const int32_t x = left ? TextRect.Left : TextRect.Right;
  const int32_t y = left ? TextRect.Bottom - 1 : TextRect.Top + 1;
  const std::u16string wide = Utf8ToUtf16(Text);
  const RECT clip = TextRect;
  // ExtTextOutW is called on the device directly, so colour, background mode and font are set on
  // the device as well, not through the canvas.
  SetTextColor(canvas.Handle(), ColorToColorRef(CaptionColor));
  SetBkMode(canvas.Handle(), TRANSPARENT);
  TSelectedObject selected(canvas.Handle(), CaptionFont->Handle());
  // This call knows no hotkey marks and would draw an ampersand as it stands, which is why
  // RefreshCaptionText removes it from side captions.
  ExtTextOutW(canvas.Handle(), x, y, ETO_CLIPPED, &clip, reinterpret_cast<LPCWSTR>(wide.c_str()),
              static_cast<UINT>(wide.size()), nullptr);
}

void TlxGroupBoxViewInfo::DrawFrame(TlxCanvas& canvas) {
  TRect rect = FrameRect;
  // The theme draws the complete frame, so the border style and the frame colour have no effect
  // here. The state follows Enabled: 1 when enabled, 2 when disabled.
  if (ThemedFrame) {
    const RECT frame = rect;
    lxUxDrawThemeBackground(lxOpenThemeHandle(totButton), canvas.Handle(), kThemeGroupBoxPart, Enabled ? 1 : 2, frame,
                            nullptr);
    return;
  }
  switch (FrameStyle) {
    case ebsSingle:
      canvas.FrameRectSides(rect, FrameColor, 1, 0x0F);
      break;
    case ebsThick:
      canvas.FrameRectSides(rect, FrameColor, 2, 0x0F);
      break;
    case ebsFlat:
      // Two nested one-pixel frames, the dark one outside and the light one directly within it,
      // make the flat double line.
      canvas.FrameRectSides(rect, clBtnShadow, 1, 0x0F);
      canvas.FrameRectSides(rect.Inflate(-1, -1), clBtnHighlight, 1, 0x0F);
      break;
    case ebs3D:
      if (Ctl3D) {
        // Both frames are one pixel smaller than the rectangle, so that the light one, moved by
        // (1, 1), still fits. For 0, 0, 185, 105 the dark frame is 0, 0, 184, 104 and the light
        // one 1, 1, 185, 105. The dark one comes second and wins where they cross.
        const TRect shadow(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1);
        canvas.FrameRectSides(shadow.Offset(1, 1), clBtnHighlight, 1, 0x0F);
        canvas.FrameRectSides(shadow, clBtnShadow, 1, 0x0F);
      } else {
        canvas.FrameRectSides(rect, clWindowFrame, 1, 0x0F);
        canvas.FrameRectSides(rect.Inflate(-1, -1), BackgroundColor, 1, 0x0F);
      }
      break;
    case ebsUltraFlat:
    case ebsOffice11:
      canvas.FrameRectSides(rect, FrameColor, 1, 0x0F);
      break;
    default:
      break;
  }
}

// --- TlxGroupBoxViewData -------------------------------------------------------------------------

void TlxGroupBoxViewData::GetSkinEdgesExtent(TRect& extent) const {
  // A skinned border takes one pixel on each edge that the style shows and nothing on a hidden
  // edge.
  const TlxBorders edges = GetEditStyle()->Edges();
  extent = TRect(edges.Contains(bLeft) ? 1 : 0, edges.Contains(bTop) ? 1 : 0, edges.Contains(bRight) ? 1 : 0,
                 edges.Contains(bBottom) ? 1 : 0);
}

// The common condition for GetBorderExtent and GetContentExtent: in a cell, in panel mode or with
// a middle caption, the frame keeps its normal place and the caption adds nothing to either
// extent.
bool TlxGroupBoxViewData::CaptionMovesFrame() const {
  return !IsInplace() && !PanelActive && Alignment != alCenterCenter;
}

// Outside panel mode a shadow is possible only with the caption at the top or on the left, and the
// base class still has the last word. For the other positions lxGroupBoxCaptionRect therefore
// receives a shadow of 0.
bool TlxGroupBoxViewData::HasShadow() const {
  if (NativeStyle || SkinPainter != nullptr)
    return false;
  if (!PanelActive) {
    const TlxCaptionSide side = lxCaptionSideOf(Alignment);
    if (side == TlxCaptionSide::kBottom || side == TlxCaptionSide::kRight || side == TlxCaptionSide::kNone)
      return false;
  }
  return TlxCustomEditViewData::HasShadow();
}

TRect TlxGroupBoxViewData::GetBorderExtent() const {
  TRect extent;
  if (SkinPainter != nullptr && !IsInplace())
    GetSkinEdgesExtent(extent);
  else
    extent = TlxCustomEditViewData::GetBorderExtent();
  // A caption in the window frame takes no room inside it.
  if (!CaptionMovesFrame() || NonClientCaption)
    return extent;
  // The caption's extent replaces the border width on its side and is not added to it. With a text
  // height of 13 at the top, the extent is 13 / 2 + 1 = 7, which puts the frame line at about the
  // middle of the text.
  const TRect caption = lxGroupBoxCaptionBorderExtent(Alignment, CaptionTextHeight);
  switch (lxCaptionSideOf(Alignment)) {
    case TlxCaptionSide::kTop:
      extent.Top = caption.Top;
      break;
    case TlxCaptionSide::kBottom:
      extent.Bottom = caption.Bottom;
      break;
    case TlxCaptionSide::kLeft:
      extent.Left = caption.Left;
      break;
    case TlxCaptionSide::kRight:
      extent.Right = caption.Right;
      break;
    case TlxCaptionSide::kNone:
      break;
  }
  return extent;
}

TRect TlxGroupBoxViewData::GetContentExtent(const TlxCustomEditViewInfo& /*view_info*/) const {
  TRect extent = GetBorderExtent();
  if (SkinPainter != nullptr && !IsInplace()) {
    const int32_t side = lxGroupBoxPainterSide(Alignment);
    extent = PanelActive ? SkinPainter->GetPanelBorderSize() : SkinPainter->GetGroupBoxBorderSize(false, side);
    // Moving the rectangle by the same amount both ways adds that amount to all four fields. As
    // these are widths, each side grows by the painter's border.
    extent = extent.Offset(SkinPainter->GetBorderSize(), SkinPainter->GetBorderSize());
  }
  if (!CaptionMovesFrame() || NonClientCaption)
    return extent;
  // Worked out before the switch changes the extent. For a top caption without a skin and a text
  // height of 13, extent.Top is already 7, so the content starts at 13 + 7 + 3 = 23.
  const int32_t band = CaptionTextHeight + extent.Top + 3;
  switch (lxCaptionSideOf(Alignment)) {
    case TlxCaptionSide::kTop:
      extent.Top = band;
      break;
    case TlxCaptionSide::kBottom:
      extent.Bottom = band;
      break;
    case TlxCaptionSide::kLeft:
      extent.Left = band;
      break;
    case TlxCaptionSide::kRight:
      extent.Right = band;
      break;
    case TlxCaptionSide::kNone:
      break;
  }
  return extent;
}

// The ultra-flat and Office 11 borders ignore the style's own border colour: they use the
// highlight colour while enabled and the button shadow when disabled.
TColor TlxGroupBoxViewData::GetBorderColor() const {
  const TlxEditBorderStyle style = GetEditStyle()->GetBorderStyle();
  if (style != ebsUltraFlat && style != ebsOffice11)
    return GetEditStyle()->BorderColor();
  if (!Enabled)
    return clBtnShadow;
  return clHighlight;
}

TlxEditBorderStyle TlxGroupBoxViewData::GetEffectiveBorderStyle() const { return GetEditStyle()->GetBorderStyle(); }

// Runs the base calculation, then fills in the group box's part of the view info in the order the
// steps depend on: settings and colours, the frame, and the caption last. A view info of another
// type gets only the base result.
void TlxGroupBoxViewData::Calculate(TlxCanvas& canvas, const TRect& window_bounds, const TPoint& point, int32_t button,
                                    TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  // The editor measures its window; a caption in the window frame leaves
  // the picture only the client area.
  TRect bounds = window_bounds;
  if (NonClientCaption && SkinPainter != nullptr && !PanelActive) {
    const TRect frame = NonClientExtentOf(SkinPainter, Alignment);
    // Only the right and bottom edges move, since client coordinates start at the client area's
    // own corner wherever the caption lies. A left caption of 20 turns a width of 185 into 165,
    // with the same left edge.
    bounds = TRect(bounds.Left, bounds.Top, bounds.Right - frame.Left - frame.Right,
                   bounds.Bottom - frame.Top - frame.Bottom);
  }
  TlxCustomEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto* group_info = dynamic_cast<TlxGroupBoxViewInfo*>(&view_info);
  if (group_info == nullptr)
    return;
  TlxGroupBoxViewInfo& info = *group_info;
  info.Alignment = Alignment;
  info.Text = CaptionText;
  info.CaptionFont = CaptionFont;
  // The colour starts with the caption font's, or the button text colour without a font. A skin
  // replaces it unless it answers clDefault; otherwise a themed frame replaces it if the theme can
  // supply a colour. A failed query keeps the font's colour.
  info.CaptionColor = CaptionFont != nullptr ? CaptionFont->Color() : clBtnText;
  if (SkinPainter != nullptr) {
    const TColor skin_color = SkinPainter->GetGroupBoxTextColor();
    if (skin_color != clDefault)
      info.CaptionColor = skin_color;
  } else if (ThemedFrame) {
    COLORREF themed = 0;
    if (SUCCEEDED(lxUxGetThemeColor(lxOpenThemeHandle(totButton), kThemeGroupBoxPart, Enabled ? 1 : 2,
                                    kThemeTextColorProperty, themed)))
      info.CaptionColor = static_cast<TColor>(themed);
  }
  info.PanelMode = PanelActive;
  info.PanelWordWrap = PanelWordWrap;
  info.Ctl3D = Ctl3D;
  info.Transparent = Transparent;
  info.Inplace = IsInplace();
  // The view data's flag says that a theme could draw the frame; the view info's says that it
  // will. A panel draws its own border, so the flag is dropped there.
  info.ThemedFrame = ThemedFrame && !PanelActive;
  info.FrameStyle = GetEffectiveBorderStyle();
  info.FrameColor = GetBorderColor();
  info.Enabled = Enabled;
  info.CaptionHalfHeight = CaptionTextHeight / 2;
  info.NonClientCaption = NonClientCaption && SkinPainter != nullptr && !PanelActive;
  info.Owner = Owner;
  info.Office11PanelPainter = PanelActive && SkinPainter == nullptr && !IsInplace() ? Office11Painter : nullptr;
  info.OfficeBackgroundKind = OfficeBackgroundKind;
  info.NativeStyle = NativeStyle;
  // The frame: the border rectangle widened by the border's width; a
  // skin's frame picture covers the whole control.
  const int32_t width = lxGetEditBorderWidth(info.FrameStyle, SkinPainter != nullptr);
  if (PanelActive || (SkinPainter != nullptr && !IsInplace()))
    info.FrameRect = bounds;
  else
    info.FrameRect = info.BorderRect.Inflate(width, width);
  // Placing comes last because it reads what was stored above: the skin path needs
  // NonClientCaption, and AdjustCaptionThickness needs Owner and Alignment.
  if (SkinPainter != nullptr && !PanelActive && !IsInplace())
    PlaceSkinCaption(info);
  else
    PlaceCaption(canvas, info);
}

// Places a skinned caption's band first and then the text within it. Empty text or a missing font
// leaves both rectangles empty, which the painting takes as no caption.
void TlxGroupBoxViewData::PlaceSkinCaption(TlxGroupBoxViewInfo& info) const {
  info.CaptionRect = TRect();
  info.TextRect = TRect();
  if (CaptionText.empty() || CaptionFont == nullptr)
    return;
  const int32_t side = lxGroupBoxPainterSide(Alignment);
  const TlxCaptionSide caption_side = lxCaptionSideOf(Alignment);
  const TSize text = TextExtent(*CaptionFont, StripHotkey(CaptionText));
  // A side caption reads along the side: its height is across the band.
  const bool turned = lxIsSideCaption(Alignment);
  const TSize along_band = turned ? TSize(text.cy, text.cx) : text;
  // The band is at least as high as the "Qq" sample, so it does not shrink with the caption's
  // text.
  const int32_t text_thickness = std::max(text.cy, CaptionTextHeight);
  // The skin's caption part: its border sizes are what the caption's
  // picture adds to the text across the band.
  const TRect extents = SkinPainter->GetGroupBoxBorderSize(true, side);
  if (info.NonClientCaption) {
    // The band lies in the window frame, just outside the client area.
    info.CaptionRect = OuterBand(info.Bounds, caption_side, SideComponent(extents, caption_side));
  } else {
    // Inside the client area the band must hold the text and the picture's border. In the window
    // frame, above, it is as thick as what NonClientExtentOf takes, so it fills the reserved
    // space: with a top extent of 20 it runs from -20 to 0 in client coordinates.
    info.CaptionRect = InnerBand(info.Bounds, caption_side, text_thickness + SideComponent(extents, caption_side));
  }
  // The text keeps clear of the caption picture's own border.
  TRect margins = extents;
  switch (caption_side) {
    case TlxCaptionSide::kTop:
    case TlxCaptionSide::kBottom:
      // AlignInBand already centres the text across the band, so only the margins at the band's
      // two ends are kept: left and right here, top and bottom for a side caption.
      margins.Top = margins.Bottom = 0;
      break;
    default:
      margins.Left = margins.Right = 0;
      break;
  }
  info.TextRect = AlignInBand(Deflated(info.CaptionRect, margins), along_band, Alignment);
  info.AdjustCaptionThickness();
}

// Places the caption when no skin does. In panel mode the text is measured and put inside the
// frame; otherwise it gets a band on the control's edge, which RenderFrame cuts out of the frame
// line.
void TlxGroupBoxViewData::PlaceCaption(TlxCanvas& canvas, TlxGroupBoxViewInfo& info) const {
  info.CaptionRect = TRect();
  info.TextRect = TRect();
  if (CaptionText.empty() || CaptionFont == nullptr)
    return;
  const TRect& bounds = info.Bounds;
  if (PanelActive) {
    const TRect content = lxPanelContentRect(Alignment, bounds, lxGetEditBorderWidth(GetEffectiveBorderStyle(), false),
                                             PanelCaptionIndent);
    canvas.AssignFont(*CaptionFont);
    // Measuring starts from the content rectangle so that its width limits a wrapped caption, and
    // the call changes it to the size the text needs. The left and top flags do not matter for the
    // final place, which lxPanelCaptionRect works out from the size alone.
    TRect measured = content;
    canvas.CalcTextRect(CaptionText, measured,
                        lxtfShowPrefix | (PanelWordWrap ? lxtfWordBreak : lxtfSingleLine) | lxtfLeft | lxtfTop);
    const TRect placed = lxPanelCaptionRect(Alignment, bounds, lxGetEditBorderWidth(GetEffectiveBorderStyle(), false),
                                            PanelCaptionIndent, TSize(measured.Width(), measured.Height()));
    info.TextRect = placed;
    info.CaptionRect = placed;
    return;
  }
  // The caption's extent: along its reading direction and across it.
  const TSize text = TextExtent(*CaptionFont, StripHotkey(CaptionText));
  const TSize caption = TSize(text.cx, text.cy);
  // The caption rectangle is computed for a control whose corner is at 0, 0 and then moved to
  // where the bounds really start.
  const TRect rect =
      lxGroupBoxCaptionRect(Alignment, caption, TSize(bounds.Width(), bounds.Height()), HasShadow() ? kShadowWidth : 0)
          .Offset(bounds.Left, bounds.Top);
  info.CaptionRect = rect;
  info.TextRect = rect;
}

// --- TlxCustomGroupBox ---------------------------------------------------------------------------

TlxCustomGroupBox::TlxCustomGroupBox(TComponent* owner, const TClass& properties_class)
    : TlxCustomEdit(owner, properties_class) {
  ControlStyle().Include(csAcceptsControls);
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csClickEvents);
  // The font must exist before RefreshCaptionFont, which does nothing without one. The panel style
  // is created first as well, since it decides whether a side caption is turned.
  caption_font_ = std::make_unique<TFont>();
  panel_style_ = CreatePanelStyle();
  RefreshCaptionFont();
  SetBounds(Left(), Top(), 185, 105);
  SetTabStop(false);
}

TlxCustomGroupBox::~TlxCustomGroupBox() = default;

// The handler reports through done. It starts as false, so without a handler, or with one that
// leaves it alone, the normal painting follows.
bool TlxCustomGroupBox::RunCaptionPaintHook(TlxCanvas& canvas, const TRect& bounds) {
  bool done = false;
  if (OnCustomDrawCaption)
    OnCustomDrawCaption(this, canvas, done, bounds);
  return done;
}

bool TlxCustomGroupBox::RunBackgroundPaintHook(TlxCanvas& canvas, const TRect& bounds) {
  bool done = false;
  if (OnCustomDrawContentBackground)
    OnCustomDrawContentBackground(this, canvas, done, bounds);
  return done;
}

// The one test for a caption in the window frame. PrepareViewData and NonClientCaptionExtent both
// use it, so the picture inside and the frame around it agree on where the caption is.
bool TlxCustomGroupBox::HasNonClientCaption() {
  const TlxLookAndFeel* look_and_feel = GetStyle()->LookAndFeel();
  return !panel_style_->Active() && AllowsNonClientCaption() && IsSkinActive(look_and_feel) && !Caption().empty();
}

void TlxCustomGroupBox::SetAlignment(TlxCaptionAlignment value) {
  if (value == alignment_)
    return;
  alignment_ = value;
  Rebuild();
}

// Font and text are refreshed first because PrepareViewData hands them to the calculation. Without
// a window there is nothing to recalculate yet. The children are realigned at the end, as the room
// left for them depends on the caption and panel settings.
void TlxCustomGroupBox::Rebuild() {
  RefreshCaptionFont();
  RefreshCaptionText();
  if (HandleAllocated())
    RecalculateAtCursor();
  RequestNonClientUpdate();
  Invalidate();
  Realign();
}

// Posted rather than sent, so the frame changes only after the current message is finished.
// Nothing is posted without a window or during destruction.
void TlxCustomGroupBox::RequestNonClientUpdate() {
  if (!HandleAllocated() || !AllowsNonClientCaption() || IsBeingDestroyed())
    return;
  PostMessageW(Handle(), UpdateNonClientAreaMessage(), 0, 0);
}

// WM_NCCALCSIZE reserves this extent and PaintNonClientCaption paints in it. An empty rectangle
// means that the caption is not in the window frame.
TRect TlxCustomGroupBox::NonClientCaptionExtent() {
  if (!HasNonClientCaption())
    return TRect();
  return NonClientExtentOf(lxGetSkinPainter(GetStyle()->LookAndFeel()), alignment_);
}

void TlxCustomGroupBox::PaintNonClientCaption() {
  const TRect extent = NonClientCaptionExtent();
  if (extent == TRect())
    return;
  // The frame may be painted before the first calculation; the editor's
  // own calculation lays the caption out (the container's alone would not).
  TlxGroupBoxViewInfo& info = GroupViewInfo();
  if (info.CaptionRect.IsEmpty())
    RecalculateAtCursor();
  if (info.CaptionRect.IsEmpty())
    return;
  // A device for the whole window is needed, as the normal client device cannot draw in the frame.
  const TWindowDC window_dc(Handle(), TWindowDC::kWholeWindow);
  const HDC dc = window_dc.Handle();
  if (dc == nullptr)
    return;
  TCanvas window_canvas;
  window_canvas.SetHandle(dc);
  // The device belongs to window_dc, so the canvas lets go of it before either of them is
  // destroyed.
  TScopeExit detach([&window_canvas] { window_canvas.SetHandle(nullptr); });
  TlxCanvas canvas(window_canvas);
  // The picture's coordinates are the client area's: the band lies just
  // outside it, where the frame is.
  SetWindowOrgEx(dc, -extent.Left, -extent.Top, nullptr);
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  // Clip regions are in device coordinates and ignore the window origin set above, so the band is
  // moved by hand. A top caption from -20 to 0 in client coordinates becomes 0 to 20 from the
  // window's top edge.
  const TRect band = info.CaptionRect.Offset(extent.Left, extent.Top);
  const HRGN clip = CreateRectRgn(band.Left, band.Top, band.Right, band.Bottom);
  ExtSelectClipRgn(dc, clip, RGN_AND);
  // Selecting the clip region works on a copy, so this one can be deleted at once.
  DeleteObject(clip);
  // Under the caption's own picture, what the parent shows through.
  if (Parent() != nullptr)
    canvas.FillRectColor(info.CaptionRect, Parent()->Color());
  info.DrawCaption(canvas);
}

void TlxCustomGroupBox::LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
  TlxCustomEdit::LookAndFeelChanged(sender, changed_values);
  // A skin may have come or gone, which moves the caption into or out of the window frame. The
  // posted update deals with the frame later, while the recalculation below brings the client
  // picture up to date now.
  RequestNonClientUpdate();
  if (HandleAllocated())
    RecalculateAtCursor();
  Invalidate();
}

// Starts again from the style's text font each time, then sets the direction for the current
// position. An editor in a cell shows no caption and is skipped.
void TlxCustomGroupBox::RefreshCaptionFont() {
  if (caption_font_ == nullptr || IsInplace())
    return;
  if (TFont* font = GetStyle()->GetTextFont())
    caption_font_->Assign(font);
  const bool side =
      panel_style_ == nullptr ? lxIsSideCaption(alignment_) : !panel_style_->Active() && lxIsSideCaption(alignment_);
  if (!side) {
    caption_font_->SetOrientation(0);
    return;
  }
  // GDI cannot turn bitmap fonts, so a font that is not TrueType is replaced for a side caption.
  if (!IsTrueTypeFont(*caption_font_))
    caption_font_->SetName("Arial");
  // Orientation is in tenths of a degree, counter-clockwise: 900 reads upwards and 2700 downwards.
  // DrawSideCaption picks its starting corner to match.
  caption_font_->SetOrientation(lxCaptionSideOf(alignment_) == TlxCaptionSide::kLeft ? 900 : 2700);
}

// Only the displayed text loses its hotkey mark on a turned caption. CM_DIALOGCHAR looks at
// Caption() itself, so the accelerator still works.
void TlxCustomGroupBox::RefreshCaptionText() {
  if (panel_style_ == nullptr)
    return;
  const bool side = lxIsSideCaption(alignment_) && !panel_style_->Active();
  caption_text_ = side ? StripHotkey(Caption()) : Caption();
}

// Measures a fixed sample, so the frame's position depends on the font and not on what the caption
// says.
int32_t TlxCustomGroupBox::CaptionTextHeight() const {
  return caption_font_ != nullptr ? TextExtent(*caption_font_, "Qq").cy : 0;
}

void TlxCustomGroupBox::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomEdit::PrepareViewData(view_data);
  auto* group = dynamic_cast<TlxGroupBoxViewData*>(&view_data);
  if (group == nullptr)
    return;
  group->Alignment = alignment_;
  group->CaptionText = caption_text_;
  // The view data borrows the font from the control, and Calculate passes the same pointer on to
  // the view info. Neither may use it after the control is gone.
  group->CaptionFont = caption_font_.get();
  group->CaptionTextHeight = CaptionTextHeight();
  group->PanelActive = panel_style_ != nullptr && panel_style_->Active();
  group->PanelCaptionIndent = panel_style_ != nullptr ? panel_style_->CaptionIndent() : kLxMinPanelCaptionIndent;
  group->PanelWordWrap = panel_style_ != nullptr && panel_style_->WordWrap();
  group->Ctl3D = Ctl3D();
  group->Transparent = IsTransparentNow();
  group->NonClientCaption = HasNonClientCaption();
  group->Owner = this;
  const TlxLookAndFeel* look_and_feel = GetStyle()->LookAndFeel();
  // The Office 11 panel painter is used only for that look without native style or a skin. The
  // themed frame below also needs an available button theme, and accepts either native style or
  // the Office 11 look.
  const bool office11 = look_and_feel != nullptr && look_and_feel->Kind() == lfOffice11 &&
                        !look_and_feel->NativeStyle() && !IsSkinActive(look_and_feel);
  group->Office11Painter = office11 ? lxLookAndFeelPainterOfKind(lfOffice11) : nullptr;
  group->OfficeBackgroundKind = panel_style_ != nullptr ? panel_style_->OfficeBackgroundKind() : pobkOffice11Color;
  group->ThemedFrame = look_and_feel != nullptr &&
                       (look_and_feel->NativeStyle() || look_and_feel->Kind() == lfOffice11) &&
                       lxThemeAvailableFor(totButton) && !IsSkinActive(look_and_feel);
}

bool TlxCustomGroupBox::IsBorderSelfDrawn() {
  return GetStyle()->TransparentBorder() && !panel_style_->Active() && TlxCustomEdit::IsBorderSelfDrawn();
}

TRect TlxCustomGroupBox::GetFrameRegionBounds() {
  TRect bounds = TlxCustomEdit::GetFrameRegionBounds();
  if (panel_style_ == nullptr || panel_style_->Active())
    return bounds;
  // The frame is moved in on the caption's side, so the region is stretched back to the control's
  // edge there; otherwise it would leave out the part of the caption beyond the frame line.
  switch (lxCaptionSideOf(alignment_)) {
    case TlxCaptionSide::kTop:
      bounds.Top = 0;
      break;
    case TlxCaptionSide::kBottom:
      bounds.Bottom = Height();
      break;
    case TlxCaptionSide::kLeft:
      bounds.Left = 0;
      break;
    case TlxCaptionSide::kRight:
      bounds.Right = Width();
      break;
    case TlxCaptionSide::kNone:
      break;
  }
  return bounds;
}

bool TlxCustomGroupBox::UsesParentBackground() const {
  const TlxLookAndFeel* look_and_feel = GetStyle()->LookAndFeel();
  return look_and_feel != nullptr && look_and_feel->NativeStyle() && ControlStyle().Contains(csParentBackground) &&
         !IsInplace() && !Transparent();
}

TlxContainerStyleValues TlxCustomGroupBox::GetIgnoredStyleValues() const {
  TlxContainerStyleValues values = TlxCustomEdit::GetIgnoredStyleValues();
  values.Include(csvHotTrack);
  return values;
}

// The state is ignored: focus and hot tracking do not change the style, only being enabled does.
TlxContainerStyle* TlxCustomGroupBox::SelectStyleForState(uint8_t /*state*/) {
  return Enabled() ? GetStyle() : GetStyleDisabled();
}

void TlxCustomGroupBox::HandleStyleChange(TObject* style) {
  // Done before the base class handles the change, so that whatever it recalculates finds the new
  // caption font.
  RefreshCaptionFont();
  TlxCustomEdit::HandleStyleChange(style);
}

// Builds view data for the moment from the current settings, so the room for child controls is
// right even if the last calculation is out of date. The content extent is then taken off each
// side.
void TlxCustomGroupBox::AdjustClientRect(TRect& rect) {
  if (IsBeingDestroyed() || panel_style_ == nullptr)
    return;
  std::unique_ptr<TlxCustomEditViewData> view_data = CreateViewData();
  PrepareViewData(*view_data);
  const TRect extent = view_data->GetContentExtent(GetViewInfo());
  rect = TRect(rect.Left + extent.Left, rect.Top + extent.Top, rect.Right - extent.Right, rect.Bottom - extent.Bottom);
}

// A handler that reports the work done replaces the whole painting, background, caption and frame
// included.
void TlxCustomGroupBox::Paint() {
  if (!DoCustomDraw())
    TlxCustomEdit::Paint();
}

bool TlxCustomGroupBox::DoCustomDraw() {
  bool done = false;
  if (OnCustomDraw)
    OnCustomDraw(this, done);
  return done;
}

// Focuses the first child window, in the order of the control list, that can take the focus.
// dialog_char_focus_ is true only while this runs. False means that there was none, and the
// accelerator is then left to the base class.
bool TlxCustomGroupBox::FocusFirstChild() {
  TStateScope<bool> focusing(dialog_char_focus_, true);
  for (int32_t index = 0; index < ControlCount(); ++index) {
    auto* child = dynamic_cast<TWinControl*>(Controls(index));
    if (child != nullptr && child->CanFocus()) {
      child->SetFocus();
      return true;
    }
  }
  return false;
}

void TlxCustomGroupBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      // The base class goes first in this and the next three cases, so that the work added here
      // builds on its result.
      TlxCustomEdit::WndProc(message);
      RefreshCaptionText();
      if (HandleAllocated())
        RecalculateAtCursor();
      RequestNonClientUpdate();
      Invalidate();
      return;
    case WM_NCCALCSIZE: {
      TlxCustomEdit::WndProc(message);
      const TRect extent = NonClientCaptionExtent();
      RECT& rect = TNcCalcSizeMessage(message).Rect();
      // The base class has already worked out the client area; the caption's band comes off it on
      // one side. A top caption of 20 moves rect.top down by 20, and without a caption in the
      // frame all four values are zero.
      rect.left += extent.Left;
      rect.top += extent.Top;
      rect.right -= extent.Right;
      rect.bottom -= extent.Bottom;
      return;
    }
    case WM_NCPAINT:
      TlxCustomEdit::WndProc(message);
      PaintNonClientCaption();
      return;
    case CM_FONTCHANGED:
      TlxCustomEdit::WndProc(message);
      // A new font changes the caption's height and with it the content extent, so the children
      // must move.
      Realign();
      return;
    case CM_DIALOGCHAR:
      // The tests run in this order so that the focus moves only for a matching key on a box that
      // can take it. The result of 1 reports the key as handled; in any other case the base class
      // sees it.
      if (IsAccel(TCharMessage(message).Char(), Caption()) && CanFocus() && FocusFirstChild()) {
        message.Result = 1;
        return;
      }
      break;
    default:
      if (message.Msg == UpdateNonClientAreaMessage()) {
        // Nothing moves or changes size: SWP_FRAMECHANGED only makes the system send WM_NCCALCSIZE
        // again. That happens within this call, so the recalculation below already finds the new
        // client area.
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // The caption's band moved in or out of the picture.
        RecalculateAtCursor();
        // RDW_FRAME brings on WM_NCPAINT, which paints the caption or clears away the old one; the
        // children are repainted too, as the client area may have moved under them.
        RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
        return;
      }
      break;
  }
  TlxCustomEdit::WndProc(message);
}
