/*
 * Paints an edit control from an already calculated view info and works out which areas differ
 * between two view infos. A full draw goes through lxDrawEditBackgroundAndBorder, which paints
 * frame and background by theme, skin or plain colours and then calls DrawButtons. Each visible
 * button passes through PaintButton to PaintButtonLayers, where the frame step shrinks the bounds
 * and picks colours, the face fills what is left and the content goes on top. Handlers may take
 * over at several of these stages by setting a handled flag. GetChangedRegion and
 * RepaintChangedInRect compare against an earlier view info, so bounds, states and colours must be
 * calculated before either drawing or comparing.
 */
#include "editors/core/edit_view_info_win.h"

#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/core/edit_properties.h"
#include "editors/container/solid_brush_cache_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/colors/gradient_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

void MoveRect(TRect& rect, int32_t dx, int32_t dy) { rect = rect.Offset(dx, dy); }

// The last argument of InvalidateRect also asks for the background to be erased at the next paint.
void InvalidateArea(HWND window, const TRect& rect) {
  const RECT area = rect;
  InvalidateRect(window, &area, TRUE);
}

// A change of state or colour repaints the whole picture (border and
// buttons included), limited to `limit` when the caller gives one.
void InvalidatePicture(HWND window, const TlxCustomEditViewInfo& info, const TRect& limit) {
  // An empty `limit` means no limit at all, so passing one repaints the full Bounds rather than
  // nothing.
  InvalidateArea(window, limit.IsEmpty() ? info.Bounds : info.Bounds.Intersect(limit));
}

}  // namespace

// --- TlxCustomEditViewInfo -----------------------------------------------------------

void TlxCustomEditViewInfo::GetLookAndFeelColors(TColor& content_color, TColor& text_color) const {
  // clDefault tells the caller that the skin has no say; GetButtonColors replaces it with a
  // fallback.
  content_color = clDefault;
  text_color = clDefault;
  if (SkinPainter == nullptr || Edit == nullptr || Inplace)
    return;
  // A colour assigned in either the normal style or the style now in use wins over the skin.
  // Content and text are tested separately, so an editor with only csvColor assigned still gets
  // the skin's text colour.
  const TlxCustomEditStyle* normal = Edit->GetStyle();
  const TlxCustomEditStyle* current = Edit->GetCurrentEditStyle();
  const auto assigns = [&](TlxContainerStyleValue value) {
    return normal->IsValueAssigned(value) || (current != nullptr && current->IsValueAssigned(value));
  };
  const bool disabled = !Enabled;
  if (!assigns(csvColor))
    content_color = SkinPainter->GetDefaultEditorBackgroundColor(disabled);
  if (!assigns(csvTextColor))
    text_color = SkinPainter->GetDefaultEditorTextColor(disabled);
}

// Colours are resolved in steps: the skin first, then the editor's current style, and without an
// editor clWindow or, when disabled, clBtnFace. On return neither result is left at clDefault by
// the skin step alone.
void TlxCustomEditViewInfo::GetButtonColors(TColor& content_color, TColor& text_color) const {
  GetLookAndFeelColors(content_color, text_color);
  if (content_color == clDefault) {
    if (Edit != nullptr)
      content_color = Edit->GetCurrentEditStyle()->GetColor();
    else
      content_color = Enabled ? clWindow : clBtnFace;
  }
  if (text_color == clDefault)
    text_color = clBtnText;
}

// Maps a button kind to the number PaintEditorButton expects. Pictures and captions share 2
// because DrawButtonContent draws both itself over the skin's face.
int32_t lxSkinEditButtonKind(TlxEditButtonKind kind) {
  switch (kind) {
    case bkEllipsis:
      return 3;
    case bkDown:
      return 1;
    case bkGlyph:
    case bkText:
      break;
  }
  return 2;
}

// The table is in the order of the state values 0 to 3. A larger value is clamped, so 5 reads
// entry 3 and gives lxbsHot instead of reading past the end.
TlxButtonState lxSkinEditButtonState(uint8_t state) {
  constexpr TlxButtonState kByState[] = {lxbsDisabled, lxbsNormal, lxbsPressed, lxbsHot};
  return kByState[std::min<uint8_t>(state, 3)];
}

// The cast keeps the numeric value, so the enumerators of the two border style types have to stay
// in step.
TlxContainerBorderStyle TlxCustomEditViewInfo::GetActualBorderStyle() const {
  return static_cast<TlxContainerBorderStyle>(EditBorderStyle);
}

// This paints the buttons too, because the routine it calls ends with DrawButtons.
void TlxCustomEditViewInfo::RenderFrame(TlxCanvas& canvas) { lxDrawEditBackgroundAndBorder(canvas, *this, true, 0); }

// The handler runs before the base class draws, so the base's drawing lands on top of the
// handler's.
void TlxCustomEditViewInfo::Draw(TlxCanvas& canvas) {
  if (OnPaint)
    OnPaint(*this, canvas);
  TlxContainerViewInfo::Draw(canvas);
}

// Copies the remembered picture, including the pressed and hot button, so that a later comparison
// starts from it. When `other` is null or not an edit view info the cast yields null and only the
// base part is taken.
void TlxCustomEditViewInfo::TakeStateFrom(const TlxContainerViewInfo* other) {
  TlxContainerViewInfo::TakeStateFrom(other);
  const auto* old = dynamic_cast<const TlxCustomEditViewInfo*>(other);
  if (old == nullptr)
    return;
  BackgroundColor = old->BackgroundColor;
  BorderColor = old->BorderColor;
  EditBorderStyle = old->EditBorderStyle;
  ContainerState = old->ContainerState;
  ThemedState = old->ThemedState;
  // The count has to match before the loop, which writes to Button(i) for each index the old view
  // info has.
  SetButtonCount(old->ButtonCount());
  for (int32_t i = 0; i < old->ButtonCount(); ++i)
    Button(i).CopyFrom(old->Button(i));
  PressedButton = old->PressedButton;
  HotButton = old->HotButton;
}

// Adds to the base's region either the whole Bounds, when the frame, theme state or button count
// differs, or just the parts of the buttons that changed. Border colour counts only while there is
// a border to show it.
std::unique_ptr<TlxRegion> TlxCustomEditViewInfo::GetChangedRegion(const TlxContainerViewInfo* other) const {
  std::unique_ptr<TlxRegion> region = TlxContainerViewInfo::GetChangedRegion(other);
  const auto* old = dynamic_cast<const TlxCustomEditViewInfo*>(other);
  const bool has_border = EditBorderStyle != ebsNone;
  const bool frame_same = old != nullptr && (!has_border || old->BorderColor == BorderColor) &&
                          old->EditBorderStyle == EditBorderStyle && old->ButtonCount() == ButtonCount() &&
                          old->ThemedState == ThemedState;
  if (!frame_same) {
    region->CombineWith(TlxRegion::CreateFromRect(Bounds), roAdd);
    return region;
  }
  // Reaching this loop means both view infos have the same number of buttons, which is what makes
  // old->Button(i) valid.
  for (int32_t i = 0; i < ButtonCount(); ++i)
    region->CombineWith(Button(i).GetUpdateRegion(old->Button(i)), roAdd);
  return region;
}

// Shifts the rectangles this class adds to the base's. A new absolute rectangle here or in the
// button view info needs a line of its own, or it stays behind when a calculated picture is moved.
void TlxCustomEditViewInfo::MoveBy(int32_t dx, int32_t dy) {
  TlxContainerViewInfo::MoveBy(dx, dy);
  MoveRect(InnerEditRect, dx, dy);
  MoveRect(ShadowRect, dx, dy);
  for (auto& button : Buttons) {
    MoveRect(button->Bounds, dx, dy);
    MoveRect(button->VisibleBounds, dx, dy);
  }
}

// Buttons that survive the resize keep their objects and contents, and new slots are filled so
// that no entry is null. Going from 2 to 4 keeps the first two and creates two; a negative count
// acts as 0.
void TlxCustomEditViewInfo::SetButtonCount(int32_t count) {
  const size_t wanted = static_cast<size_t>(std::max(count, 0));
  Buttons.resize(wanted);
  for (auto& button : Buttons)
    if (button == nullptr)
      button = std::make_unique<TlxEditButtonViewInfo>();
}

// Button bounds are relative to Origin, so the point is converted first: with Origin (100, 20),
// point (110, 25) is tested as (10, 5). The full Bounds are used, not VisibleBounds.
bool TlxCustomEditViewInfo::IsPointOnButton(const TPoint& point) const {
  const TPoint local(point.X - Origin.X, point.Y - Origin.Y);
  return std::any_of(Buttons.begin(), Buttons.end(),
                     [&](const auto& button) { return button->Bounds.Contains(local); });
}

// Returns true only when an in-place editor's handler reports the background as drawn; on false
// the caller goes on with the normal painting.
bool TlxCustomEditViewInfo::TryCustomDrawBackground(TlxCanvas& canvas) {
  bool handled = false;
  if (Inplace && OnDrawBackground)
    OnDrawBackground(*this, canvas, handled);
  return handled;
}

// The order of the tests sets the priority. In-place, a handler beats transparency, which beats a
// plain fill. Stand-alone, transparency beats the parent's background, and the native style only
// decides between fill and frame at the end. Transparency can come from the view info or from the
// editor.
TlxEditBackgroundDrawMode TlxCustomEditViewInfo::GetBackgroundDrawMode() const {
  const bool transparent = Transparent || (Edit != nullptr && Edit->Transparent());
  if (Inplace) {
    if (OnDrawBackground) {
      // The handler claims the drawing only by answering; asking it here
      // would paint, so an assigned handler counts as the claim.
      return ebdmCustom;
    }
    return transparent ? ebdmNothing : ebdmFill;
  }
  if (transparent)
    return ebdmParentImage;
  if (Edit != nullptr && Edit->UsesParentBackground())
    return ebdmParentBackground;
  return NativeStyle ? ebdmFill : ebdmFrame;
}

bool TlxCustomEditViewInfo::HasSpecialBackground() const {
  const TlxEditBackgroundDrawMode mode = GetBackgroundDrawMode();
  return mode != ebdmFrame && mode != ebdmFill;
}

void TlxCustomEditViewInfo::DrawEditBackground(TlxCanvas& canvas, const TRect& rect, bool clip_only_to_rect,
                                               const TRect& exclude) {
  canvas.PushDC();
  // The excluded area and the clips set below last until PopDC, so the caller gets its clip back
  // unchanged.
  if (!clip_only_to_rect)
    canvas.ExcludeFromClip(exclude);
  switch (GetBackgroundDrawMode()) {
    // The handler is not told `rect`, so the clip is what keeps its drawing inside it.
    case ebdmCustom:
      canvas.IntersectClip(rect);
      TryCustomDrawBackground(canvas);
      break;
    // This mode paints the complete picture with border and buttons and does not use `rect`; only
    // the exclusion above narrows it.
    case ebdmFrame:
      lxDrawEditBackgroundAndBorder(canvas, *this, true, 0);
      break;
    case ebdmFill:
      lxFillRectWithColor(canvas, rect, BackgroundColor);
      break;
    case ebdmParentImage:
      // A window-less picture has no parent to copy from.
      if (Edit != nullptr)
        lxPaintParentImage(Edit, canvas, rect, true);
      break;
    case ebdmParentBackground:
      if (Edit != nullptr)
        lxDrawParentBackground(Edit, canvas, rect);
      break;
    case ebdmNothing:
      break;
  }
  canvas.PopDC();
}

// The flag stops re-entry: if drawing a button leads back here, for instance through a handler
// that calls RenderFrame, the inner call returns at once instead of recursing without end.
void TlxCustomEditViewInfo::DrawButtons(TlxCanvas& canvas) {
  if (drawing_buttons_)
    return;
  drawing_buttons_ = true;
  for (int32_t i = 0; i < ButtonCount(); ++i)
    DrawButton(canvas, i);
  drawing_buttons_ = false;
}

void TlxCustomEditViewInfo::DrawButton(TlxCanvas& canvas, int32_t index) {
  // The button gets the editor's current background on each draw, because the frame routines read
  // the colour of a transparent face from the button.
  TlxEditButtonViewInfo& button = Button(index);
  button.BackgroundColor = BackgroundColor;
  if (button.VisibleBounds.IsEmpty())
    return;
  // True when part of the button lies outside BorderRect. With a BorderRect from 0 to 100, a
  // button from 90 to 110 intersects to 90 to 100, differs from its Bounds and is clipped to
  // VisibleBounds.
  const bool sticks_out = button.Bounds != button.Bounds.Intersect(BorderRect);
  // The frame and face routines leave the context as they found it; only a
  // clip or a handler's drawing needs the context saved.
  const bool saves_context = sticks_out || OnDrawButton;
  if (saves_context)
    canvas.PushDC();
  if (sticks_out)
    canvas.IntersectClip(button.VisibleBounds);
  // A handler that sets the flag replaces the whole button, face and content included; otherwise
  // the standard painting follows over whatever it drew.
  bool handled = false;
  if (OnDrawButton)
    OnDrawButton(*this, canvas, handled, index);
  if (!handled)
    PaintButton(canvas, index);
  if (saves_context)
    canvas.PopDC();
}

bool TlxCustomEditViewInfo::PaintsButtonThroughBitmap(const TlxEditButtonViewInfo& button) const {
  // A skin's button picture is layered too: face first, content on top.
  return SkinPainter != nullptr || (button.Kind == bkGlyph && lxIsBitmapUsable(button.Glyph));
}

// Layers that would overpaint each other on screen are built in a bitmap and copied in one step.
// An empty button takes the direct route, so no bitmap of zero size is made.
void TlxCustomEditViewInfo::PaintButton(TlxCanvas& canvas, int32_t index) {
  const TlxEditButtonViewInfo& button = Button(index);
  if (button.Bounds.IsEmpty() || !PaintsButtonThroughBitmap(button)) {
    PaintButtonLayers(canvas, index);
    return;
  }
  TBitmap bitmap;
  bitmap.SetSize(button.Bounds.Width(), button.Bounds.Height());
  TlxCanvas bitmap_canvas(bitmap.Canvas());
  // The bitmap's canvas does not share the caller's font, which a caption uses when the view info
  // has no Font of its own.
  bitmap_canvas.AssignFont(canvas.Font());
  // The layers draw at the button's own coordinates; the bitmap's corner
  // stands at the button's corner.
  bitmap_canvas.AssignWindowOrigin(button.Bounds.TopLeft());
  PaintButtonLayers(bitmap_canvas, index);
  // The copy reads its source from (0, 0), so the shifted origin must be undone first. A button at
  // (80, 2) to (97, 20) uses a 17 by 18 bitmap, and its corner pixel is found at (0, 0).
  bitmap_canvas.AssignWindowOrigin(TPoint(0, 0));
  canvas.CopyRectFrom(button.Bounds, bitmap.Canvas(), TRect(0, 0, button.Bounds.Width(), button.Bounds.Height()));
}

bool TlxCustomEditViewInfo::TryCustomDrawButtonBackground(TlxCanvas& canvas, int32_t index, const TRect& bounds) {
  bool handled = false;
  if (OnDrawButtonBackground)
    OnDrawButtonBackground(*this, canvas, handled, index, bounds);
  return handled;
}

// The order matters: DrawButtonFrame reduces `bounds` to the area the face has to fill and sets
// `content` and both colours, which the next two steps use. An empty `content` means there is
// nothing to draw on the face.
void TlxCustomEditViewInfo::PaintButtonLayers(TlxCanvas& canvas, int32_t index) {
  const TlxEditButtonViewInfo& button = Button(index);
  // These colours remain in force when an OnDrawButtonBorder handler takes over the frame, since
  // it returns rectangles but no colours.
  TColor content_color = clBtnFace;
  TColor text_color = clBtnText;
  TRect bounds = button.Bounds;
  TRect content;
  DrawButtonFrame(canvas, index, content_color, text_color, content, bounds);
  if (!bounds.IsEmpty() && !TryCustomDrawButtonBackground(canvas, index, bounds)) {
    // A button whose NativePart is 0 has no theme picture and gets the plain or gradient fill even
    // in native style.
    if (button.NativeStyle && button.NativePart != 0)
      DrawThemedButtonBackground(canvas, button, bounds);
    else
      FillButtonBackground(canvas, button, content_color, bounds);
  }
  if (!content.IsEmpty())
    DrawButtonContent(canvas, index, PressedContentMoves(button), content_color, text_color, content);
}

// Only a pressed button's content can move. The flag is bit value 2, so Flags of 3 moves it and
// Flags of 1 does not; without an editor it moves.
bool TlxCustomEditViewInfo::PressedContentMoves(const TlxEditButtonViewInfo& button) const {
  if (button.State != kLxButtonStatePressed)
    return false;
  // An editor's kind decides through the text parameters it measured.
  return Edit == nullptr || (Edit->MeasuredTextParams().Flags & kLxTextParamsPressedContentMoves) != 0;
}

namespace {

// The button's part and state numbers belong to the class chosen here, so both have to change
// together. The result can be null, and the caller tests for it.
HTHEME ButtonTheme(const TlxEditButtonViewInfo& button) {
  return lxOpenThemeHandle(button.SingleDropDown ? totComboBox : totButton);
}

}  // namespace

void TlxCustomEditViewInfo::DrawButtonFrameThemed(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                  TColor& content_color, TColor& text_color, TRect& content,
                                                  TRect& bounds) {
  // Nothing is drawn at this stage. `bounds` stays untouched so that the themed background later
  // covers the whole button, border included.
  content_color = BackgroundColor;
  text_color = clBtnText;
  // The drop-down part draws its own arrow.
  if (button.SingleDropDown || OnDrawButton) {
    // The empty rectangle makes PaintButtonLayers skip the content step. With an OnDrawButton
    // handler the content is the whole button instead.
    content = button.SingleDropDown ? TRect() : bounds;
    return;
  }
  // Starting from the full bounds gives a usable content rectangle when no theme can be opened.
  RECT inner = bounds;
  const HTHEME theme = lxOpenThemeHandle(totButton);
  if (theme != nullptr)
    lxUxGetThemeBackgroundContentRect(theme, canvas.Handle(), 1, button.NativeState, bounds, inner);
  content = TRect(inner);
}

void TlxCustomEditViewInfo::DrawThemedButtonBackground(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                       const TRect& rect) {
  const HTHEME theme = ButtonTheme(button);
  if (theme != nullptr)
    lxUxDrawThemeBackground(theme, canvas.Handle(), button.NativePart, button.NativeState, rect);
}

void TlxCustomEditViewInfo::FillEditBackground(TlxCanvas& canvas, bool draw_background, int32_t combo_look) {
  // `fill` is the area still to be painted: all of Bounds without a frame, or the interior that
  // DrawNativeFrame reports after drawing one.
  TRect fill = Bounds;
  const bool framed = !Inplace && EditBorderStyle != ebsNone;
  if (framed)
    fill = DrawNativeFrame(canvas, combo_look);
  // The test comes after the frame, so a transparent editor still shows its border and only loses
  // the fill.
  if (Transparent)
    return;
  // Without a background only the ring outside the border rectangle is
  // filled: the editor's inner control paints the rest.
  const HBRUSH brush = lxGetSolidBrush(BackgroundColor);
  // With look 2 not even the ring is filled.
  if (!draw_background && framed) {
    if (combo_look != 2)
      lxFillRectAroundHoleWithBrush(canvas, fill, BorderRect, brush);
    return;
  }
  ::FillRect(canvas.Handle(), &static_cast<const RECT&>(fill), brush);
}

// Draws the themed frame and returns the interior it left alone, which the caller fills. Without a
// theme it draws nothing and returns all of Bounds.
TRect TlxCustomEditViewInfo::DrawNativeFrame(TlxCanvas& canvas, int32_t combo_look) {
  const bool composition = lxIsDesktopCompositionOn();
  // A drop-down list look with composition is a push button over the
  // whole editor; otherwise the edit class's frame.
  const bool push_button = composition && combo_look == 2;
  const HTHEME theme = lxOpenThemeHandle(push_button ? totButton : totEdit);
  if (theme == nullptr)
    return Bounds;
  // The part number goes with the theme class opened above: 6 is used only for the edit class with
  // composition on, 1 in the other cases.
  const int32_t part = push_button || !composition ? 1 : 6;
  // The push button is drawn one pixel larger on each side, so Bounds of (0, 0, 100, 20) become
  // (-1, -1, 101, 21) and its outermost pixels fall outside the editor.
  const TRect part_rect = push_button ? Bounds.Inflate(1, 1) : Bounds;
  TRect fill;
  switch (combo_look) {
    case 1:
      // Three pixels go on each side and one more on the right: (0, 0, 100, 20) leaves (3, 3, 96,
      // 17).
      fill = Bounds.Inflate(-3, -3);
      fill.Right -= 1;
      break;
    case 2:
      // Under composition the push button covers the whole editor, so the empty result keeps the
      // clip open here and leaves the caller nothing to fill.
      fill = composition ? TRect() : ClientRect;
      break;
    default:
      if (composition) {
        fill = Bounds.Inflate(-2, -2);
      } else {
        RECT content = part_rect;
        lxUxGetThemeBackgroundContentRect(theme, canvas.Handle(), part, ThemedState, part_rect, content);
        fill = TRect(content);
      }
      break;
  }
  canvas.PushDC();
  // Cutting the interior out keeps both the parent's background and the theme part off the area
  // the caller fills afterwards.
  if (!fill.IsEmpty())
    canvas.ExcludeFromClip(fill);
  // Where the part lets the parent show through, the parent is painted
  // under it first.
  if (Edit != nullptr && lxUxIsThemeBackgroundPartiallyTransparent(theme, part, ThemedState))
    lxDrawParentBackground(Edit, canvas, Bounds);
  lxUxDrawThemeBackground(theme, canvas.Handle(), part, ThemedState, part_rect);
  canvas.PopDC();
  return fill;
}

void TlxCustomEditViewInfo::FillButtonBackground(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor color,
                                                 const TRect& rect) {
  // The gradient is only for an enabled, opaque btsOffice11 button without a skin; failing one
  // condition means a flat fill with the colour from the frame step.
  const bool gradient = button.Style == btsOffice11 && button.Gradient && !button.Transparent &&
                        button.State != kLxButtonStateDisabled && SkinPainter == nullptr;
  if (!gradient) {
    lxFillRectWithColor(canvas, rect, color);
    return;
  }
  // The gradient runs over the border rectangle's height, so that buttons
  // of one editor shade alike whatever their own frame left over.
  TRect band(rect.Left, BorderRect.Top, rect.Right, BorderRect.Bottom);
  // A button at rest runs its gradient one pixel shorter at both ends: a border rectangle from 2
  // to 20 gives a band from 3 to 19.
  if (button.State == kLxButtonStateNormal)
    band = band.Inflate(0, -1);
  const TlxGradientColors colors = lxGetOffice11ButtonGradient(button.State);
  canvas.PushDC();
  // The band is as tall as the border rectangle and can reach beyond `rect`, so without this clip
  // the gradient would paint over the button's own frame.
  canvas.IntersectClip(rect);
  lxPaintGradient(canvas.Handle(), band, colors.From, colors.To, false);
  canvas.PopDC();
}

// Picks one way to frame the button, in fixed priority: a handler that claims it, the theme, the
// skin, then the button style. The colours, `content` and `bounds` are results that
// PaintButtonLayers relies on.
void TlxCustomEditViewInfo::DrawButtonFrame(TlxCanvas& canvas, int32_t index, TColor& content_color, TColor& text_color,
                                            TRect& content, TRect& bounds) {
  const TlxEditButtonViewInfo& button = Button(index);
  if (OnDrawButtonBorder) {
    bool handled = false;
    OnDrawButtonBorder(*this, canvas, handled, bounds, content, index);
    if (handled)
      return;
  }
  // Only this local copy changes to btsFlat, so a simple button looks raised or sunken while hot
  // or pressed and returns to its plain look afterwards.
  TlxEditButtonStyle style = button.Style;
  const bool active = button.State == kLxButtonStatePressed || button.State == kLxButtonStateHot;
  if (style == btsSimple && active)
    style = btsFlat;
  if (button.NativeStyle && button.NativePart != 0) {
    DrawButtonFrameThemed(canvas, button, content_color, text_color, content, bounds);
    return;
  }
  if (SkinPainter != nullptr) {
    // The skin draws the whole button in the content step; the frame only
    // gives the colours.
    GetButtonColors(content_color, text_color);
    content = bounds;
    return;
  }
  switch (style) {
    case btsFlat:
      DrawButtonFrameFlat(canvas, button, content_color, text_color, content, bounds);
      break;
    case btsHotFlat:
      DrawButtonFrameHotFlat(canvas, button, content_color, text_color, content, bounds);
      break;
    case btsSimple:
      DrawButtonFrameSimple(canvas, button, content_color, text_color, content, bounds);
      break;
    case btsUltraFlat:
    case btsOffice11:
      DrawButtonFrameUltraFlat(canvas, button, content_color, text_color, content, bounds, style == btsOffice11);
      break;
    default:
      DrawButtonFrame3D(canvas, button, content_color, text_color, content, bounds);
      break;
  }
}

namespace {

// A transparent button shows the editor's background, which DrawButton stored in it just before.
TColor FaceColor(const TlxEditButtonViewInfo& button) {
  return button.Transparent ? button.BackgroundColor : clBtnFace;
}

}  // namespace

// Both states draw two nested frames. The raised one uses light and dark edges, while the pressed
// one uses a shadow line and a ring in the face colour.
void TlxCustomEditViewInfo::DrawButtonFrame3D(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                              TColor& content_color, TColor& text_color, TRect& content,
                                              TRect& bounds) {
  content_color = FaceColor(button);
  text_color = clBtnText;
  if (button.State == kLxButtonStatePressed) {
    lxDrawFrameAndShrink(canvas, bounds, clBtnShadow);
    lxDrawFrameAndShrink(canvas, bounds, content_color);
  } else {
    lxDrawTwoColorFrameAndShrink(canvas, bounds, cl3DLight, cl3DDkShadow);
    lxDrawTwoColorFrameAndShrink(canvas, bounds, clBtnHighlight, clBtnShadow);
  }
  content = bounds;
}

void TlxCustomEditViewInfo::DrawButtonFrameFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                TColor& content_color, TColor& text_color, TRect& content,
                                                TRect& bounds) {
  content_color = FaceColor(button);
  text_color = clBtnText;
  lxDrawEdgeLines(canvas, bounds, kLxEdgeLeft, content_color);
  // Pressing swaps the two colours, which turns the raised edge into a sunken one.
  if (button.State == kLxButtonStatePressed)
    lxDrawTwoColorFrameAndShrink(canvas, bounds, clBtnShadow, clBtnHighlight);
  else
    lxDrawTwoColorFrameAndShrink(canvas, bounds, clBtnHighlight, clBtnShadow);
  lxDrawEdgeLines(canvas, bounds, kLxEdgeRight, content_color);
  content = bounds;
}

void TlxCustomEditViewInfo::DrawButtonFrameHotFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                   TColor& content_color, TColor& text_color, TRect& content,
                                                   TRect& bounds) {
  // Indexed by state like the table in lxSkinEditButtonState, so a pressed opaque button has
  // clBtnText as its face; the caption then switches to clWindow to stay readable.
  constexpr TColor kByState[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  content_color = button.Transparent ? button.BackgroundColor : kByState[std::min<uint8_t>(button.State, 3)];
  // The text lies to the right of a left-aligned button and to the left of the others, so the end
  // flag on that side tells whether this button is the last one before the text.
  const bool next_to_text = button.LeftAlignment ? button.RightEnd : button.LeftEnd;
  if (next_to_text) {
    lxDrawFrameAndShrink(canvas, bounds, clBtnShadow);
  } else {
    // A button with a neighbour towards the text draws that side in its face colour. The neighbour
    // draws its own line there, so the two are parted by one line and not two.
    const uint32_t towards_text = button.LeftAlignment ? kLxEdgeRight : kLxEdgeLeft;
    lxDrawEdgeLines(canvas, bounds, (kLxEdgeLeft | kLxEdgeTop | kLxEdgeRight | kLxEdgeBottom) & ~towards_text,
                    clBtnShadow);
    lxDrawEdgeLines(canvas, bounds, towards_text, content_color);
  }
  const bool active = button.State == kLxButtonStatePressed || button.State == kLxButtonStateHot;
  // Three cases: clBtnText at rest or disabled, clBtnShadow for a hot transparent button, which
  // has no dark face behind its caption, and clWindow for the other active ones.
  text_color = !active ? clBtnText : button.Transparent && button.State == kLxButtonStateHot ? clBtnShadow : clWindow;
  lxDrawEdgeLines(canvas, bounds, kLxEdgeLeft | kLxEdgeRight, content_color);
  content = bounds;
}

// Called only for buttons at rest or disabled, because DrawButtonFrame sends hot and pressed ones
// to the flat frame.
void TlxCustomEditViewInfo::DrawButtonFrameSimple(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                  TColor& content_color, TColor& text_color, TRect& content,
                                                  TRect& bounds) {
  // This tests the editor's transparency, not the button's. A transparent editor leaves the outer
  // pixel unpainted, but the bounds shrink anyway so that the content keeps its place.
  if (!Transparent)
    lxDrawFrameAndShrink(canvas, bounds, button.BackgroundColor);
  else
    bounds = bounds.Inflate(-1, -1);
  content_color = FaceColor(button);
  text_color = clBtnText;
  lxDrawEdgeLines(canvas, bounds, kLxEdgeLeft | kLxEdgeRight, content_color);
  content = bounds;
}

void TlxCustomEditViewInfo::DrawButtonFrameUltraFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button,
                                                     TColor& content_color, TColor& text_color, TRect& content,
                                                     TRect& bounds, bool office11) {
  const bool active = button.State == kLxButtonStatePressed || button.State == kLxButtonStateHot;
  // The tests run from strongest to weakest: transparency hides any state colour, and a disabled
  // button keeps clBtnFace even in the office11 look.
  if (button.Transparent)
    content_color = button.BackgroundColor;
  else if (button.State == kLxButtonStateDisabled)
    content_color = clBtnFace;
  else if (active)
    content_color = lxGetFlatButtonStateColor(button.State == kLxButtonStatePressed, office11);
  else
    content_color = office11 ? lxGetOffice11ButtonFaceColor() : clBtnFace;
  text_color = clBtnText;
  const TColor highlight = lxGetHighlightBorderColor(office11);
  // Whether a border surrounds the buttons: a cell learns it from bit value 4 of its paint
  // options, a stand-alone editor from its border style.
  const bool outer_border = Inplace ? (PaintOptions & 4) != 0 : EditBorderStyle != ebsNone;
  if (!active || !outer_border) {
    if (active)
      lxDrawFrameAndShrink(canvas, bounds, highlight);
    else if (!button.Transparent)
      lxDrawFrameAndShrink(canvas, bounds, button.BackgroundColor);
    else
      bounds = bounds.Inflate(-1, -1);
    // Only the content gets narrower, from 10 to 27 down to 11 to 26 for example; the face still
    // fills the full `bounds`.
    content = bounds.Inflate(-1, 0);
    return;
  }
  // Inside a border, a group end or the border's edge takes the border's
  // line, so the highlight goes only where the button meets the text.
  uint32_t sides = 0;
  if (bounds.Left > BorderRect.Left && !button.LeftEnd)
    sides |= kLxEdgeLeft;
  if (bounds.Right < BorderRect.Right && !button.RightEnd)
    sides |= kLxEdgeRight;
  // A top or bottom line is needed only where there is a gap to the border: with BorderRect.Top at
  // 2, a button starting at 3 gets the line and one starting at 2 does not.
  if (bounds.Top > BorderRect.Top)
    sides |= kLxEdgeTop;
  if (bounds.Bottom < BorderRect.Bottom)
    sides |= kLxEdgeBottom;
  lxDrawEdgeLines(canvas, bounds, sides, highlight);
  content = bounds;
}

void TlxCustomEditViewInfo::DrawButtonContent(TlxCanvas& canvas, int32_t index, bool pressed, TColor /*content_color*/,
                                              TColor text_color, const TRect& rect) {
  const TlxEditButtonViewInfo& button = Button(index);
  const bool enabled = button.State != kLxButtonStateDisabled;
  if (SkinPainter != nullptr) {
    // The skin paints its face first, limited to `rect`. A picture or caption then carries on to
    // the common drawing below, so this context is closed before the next one opens.
    canvas.PushDC();
    canvas.IntersectClip(rect);
    SkinPainter->PaintEditorButton(canvas, rect, lxSkinEditButtonKind(button.Kind),
                                   lxSkinEditButtonState(button.State));
    canvas.PopDC();
    // Only a glyph or a caption goes on the skin's face; its arrows and
    // dots are the skin's own.
    if (button.Kind != bkGlyph && button.Kind != bkText)
      return;
  } else if (button.Kind == bkEllipsis || button.Kind == bkDown) {
    // The glyphs fill rectangles with cached brushes and leave the canvas's
    // font, brush and pen alone: the clip is all there is to put back, and
    // putting back the clip alone costs a grid far less per cell than
    // saving and restoring the whole context.
    const HDC dc = canvas.Handle();
    // GetClipRgn copies into an existing region, hence the empty one made here. It returns 1 only
    // if a clip was set, and that answer decides how the clip is put back.
    TOwnedRegion saved(CreateRectRgn(0, 0, 0, 0));
    const bool clipped = GetClipRgn(dc, saved.Get()) == 1;
    canvas.IntersectClip(rect);
    if (button.Kind == bkEllipsis)
      lxDrawButtonEllipsis(canvas, rect, pressed, enabled, text_color);
    else
      lxDrawComboDropArrow(canvas, rect, button.Bounds, Inplace, pressed, enabled, text_color);
    // A null region removes the clip, which is right when there was none before. SelectClipRgn
    // works on a copy, so `saved` can be freed on return.
    SelectClipRgn(dc, clipped ? saved.Get() : nullptr);
    return;
  }
  canvas.PushDC();
  canvas.IntersectClip(rect);
  switch (button.Kind) {
    // Both kinds have already returned above, with or without a skin; the labels complete the
    // switch.
    case bkEllipsis:
    case bkDown:
      break;
    case bkText: {
      if (Font != nullptr)
        canvas.AssignFont(*Font);
      // A hot or pressed btsHotFlat button must use the colour its frame routine chose, since the
      // face is dark then. Otherwise the button's own TextColor applies, and the editor's when
      // that is clDefault.
      const bool hot_flat_active =
          button.Style == btsHotFlat && (button.State == kLxButtonStatePressed || button.State == kLxButtonStateHot);
      const TColor color = hot_flat_active ? text_color : button.TextColor == clDefault ? TextColor : button.TextColor;
      lxDrawButtonText(canvas, rect, button, pressed, color, !Inplace);
      break;
    }
    case bkGlyph:
      lxDrawButtonGlyph(canvas, rect, button, pressed);
      break;
  }
  canvas.PopDC();
}

// Invalidates as little as the differences from `old` allow and returns whether anything was
// invalidated. A null window, as for a window-less cell, gives false. `rect` limits only the
// whole-picture cases, not the border ring or single buttons.
bool TlxCustomEditViewInfo::RepaintChangedInRect(HWND window, const TRect& rect,
                                                 const TlxCustomEditViewInfo* old) const {
  if (window == nullptr)
    return false;
  if (old == nullptr) {
    InvalidatePicture(window, *this, rect);
    return true;
  }
  // A difference here shows across the whole picture. The container state counts only for kinds
  // that repaint on it, and unequal button counts must leave here because the loop below pairs
  // buttons by index.
  if (old->ThemedState != ThemedState || old->BackgroundColor != BackgroundColor ||
      (RepaintsOnStateChange() && old->ContainerState != ContainerState) || old->ButtonCount() != ButtonCount()) {
    InvalidatePicture(window, *this, rect);
    return true;
  }
  bool invalidated = false;
  const bool has_border = EditBorderStyle != ebsNone;
  // Only the ring between Bounds and BorderRect is invalidated, so a changed border colour does
  // not make the text area flicker.
  if ((has_border && old->BorderColor != BorderColor) || old->EditBorderStyle != EditBorderStyle) {
    lxInvalidateRectAroundHole(window, Bounds, BorderRect, true);
    invalidated = true;
  }
  // The |= does not short-circuit, so each button is still checked after the first one that
  // changed.
  for (int32_t i = 0; i < ButtonCount(); ++i)
    invalidated |= Button(i).InvalidateIfChanged(window, old->Button(i), Origin);
  return invalidated;
}

// --- Unit routines -------------------------------------------------------------------

int32_t lxGetEditHitPart(const TPoint& point, const TlxCustomEditViewInfo& view_info) {
  // Returns a button index from 0 up, -1 inside the border rectangle or -2 outside it. The
  // recorded hot button comes first, so `point` matters only when no button is hot.
  if (view_info.HotButton >= 0)
    return view_info.HotButton;
  return view_info.BorderRect.Contains(point) ? -1 : -2;
}

std::string lxGetEditButtonHint(const TlxCustomEditViewInfo& view_info, int32_t index) {
  // Two index spaces meet here: `index` counts the buttons in the view info, ButtonIndex points
  // into the properties. If the second of three buttons is hidden, view index 1 can stand for
  // button 2. Both are range-checked, as the properties' collection may have a different length.
  if (index < 0 || index >= view_info.ButtonCount() || view_info.Properties == nullptr)
    return {};
  const TlxEditButtons& buttons = *view_info.Properties->Buttons();
  const int32_t button_index = view_info.Button(index).ButtonIndex;
  if (button_index < 0 || button_index >= buttons.Count())
    return {};
  return buttons.GetButton(button_index)->Hint();
}

bool TlxCustomEditViewInfo::GetHintAtPoint(const TPoint& /*point*/, std::string& text) const {
  // The hint follows the hot button and not the point; with HotButton at -1 the text is empty and
  // the result false. Only the part before the bar is kept, so "Save|Save the file" gives "Save".
  text = lxGetEditButtonHint(*this, HotButton);
  if (const size_t bar = text.find('|'); bar != std::string::npos)
    text.resize(bar);
  return !text.empty();
}

// Takes the part numbers that lxGetEditHitPart returns. For -2 or an index beyond the last button
// the result is an empty rectangle.
TRect lxGetEditPartBounds(const TlxCustomEditViewInfo& view_info, int32_t part) {
  if (part == -1) {
    TRect area = view_info.BorderRect;
    if (view_info.ButtonCount() > 0)
      area.Right = std::min(area.Right, view_info.Button(0).Bounds.Left);
    return area;
  }
  if (part >= 0 && part < view_info.ButtonCount())
    return view_info.Button(part).Bounds;
  return {};
}

namespace {

// Cuts off `rect` the buttons that cover full-height strips at its sides.
// False when a button lies anywhere else: then only a clip keeps a fill of
// `rect` off it.
bool CutSideButtons(TRect& rect, const std::vector<std::unique_ptr<TlxEditButtonViewInfo>>& buttons) {
  // Buttons that do not overlap `rect` cannot be painted over by its fill and are left out from
  // the start.
  std::vector<TRect> pending;
  for (const auto& button : buttons)
    if (!button->VisibleBounds.Intersect(rect).IsEmpty())
      pending.push_back(button->VisibleBounds);
  bool cut = true;
  // Passes repeat because an inner button reaches the side only after the outer one is cut. With
  // `rect` from 0 to 100 and buttons 66 to 83 and 83 to 100, the first pass cuts to 83 and the
  // second to 66. A pass that cuts nothing ends the loop.
  while (cut && !pending.empty()) {
    cut = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const TRect& strip = *it;
      const bool full_height = strip.Top <= rect.Top && strip.Bottom >= rect.Bottom;
      const bool at_left = strip.Left <= rect.Left;
      const bool at_right = strip.Right >= rect.Right;
      // An earlier cut can already have removed the overlap; such a button needs nothing more.
      if (strip.Intersect(rect).IsEmpty()) {
        it = pending.erase(it);
        continue;
      }
      if (!full_height || (!at_left && !at_right)) {
        ++it;
        continue;
      }
      // One button covers the full width, so `rect` becomes empty and the caller has nothing to
      // fill.
      if (at_left && at_right)
        rect.Right = rect.Left;
      else if (at_left)
        rect.Left = strip.Right;
      else
        rect.Right = strip.Left;
      // `strip` refers to this element, so its sides must be read before the erase.
      it = pending.erase(it);
      cut = true;
    }
  }
  // On false `rect` may already be partly cut; the caller then drops it and works from the view
  // info's own rectangles.
  return pending.empty();
}

// Builds the outer frame from BorderRect in two stages. The shadow is placed against the edges
// that exist; the missing right and bottom widths are added afterwards for the border. With
// BorderRect (2, 2, 98, 18), width 2 and no right edge, the shadow sees a right side of 98 and the
// border one of 100.
void PaintFrameAndShadow(TlxCanvas& canvas, TlxCustomEditViewInfo& view_info) {
  TRect frame = view_info.BorderRect;
  const int32_t width = view_info.BorderWidth;
  frame.Left -= width;
  frame.Top -= width;
  if (view_info.Edges.Contains(bRight))
    frame.Right += width;
  if (view_info.Edges.Contains(bBottom))
    frame.Bottom += width;
  if (view_info.Shadow)
    lxDrawShadowBand(canvas, frame);
  if (!view_info.Edges.Contains(bRight))
    frame.Right += width;
  if (!view_info.Edges.Contains(bBottom))
    frame.Bottom += width;
  if (view_info.SkinPainter != nullptr) {
    // A skin frames only a stand-alone editor that has a border; a grid
    // cell or a frameless kind (the check box) gets none.
    if (view_info.Inplace || view_info.EditBorderStyle == ebsNone || width <= 0)
      return;
    lxDrawEditFrameWithPainter(canvas, view_info.Edit, frame, width, view_info.BorderColor, true);
    return;
  }
  view_info.PaintBorder(canvas, frame);
}

}  // namespace

// Takes one of three routes: the theme, a fast one without any clip, or a general one that clips
// the buttons out. Each route ends with DrawButtons. Without `draw_background` the inner area is
// left for someone else to paint.
void lxDrawEditBackgroundAndBorder(TlxCanvas& canvas, TlxCustomEditViewInfo& view_info, bool draw_background,
                                   int32_t combo_look) {
  TlxBrushPaintScope paint;
  // An in-place editor with a background handler skips the theme route, because only the general
  // route asks the handler.
  if (view_info.NativeStyle && !(view_info.Inplace && view_info.OnDrawBackground)) {
    canvas.PushDC();
    for (const auto& button : view_info.Buttons)
      canvas.ExcludeFromClip(button->VisibleBounds);
    view_info.FillEditBackground(canvas, draw_background, combo_look);
    // The buttons were cut out of the clip, so it has to be restored before they are drawn, or
    // they would not appear.
    canvas.PopDC();
    view_info.DrawButtons(canvas);
    return;
  }
  const HBRUSH brush = lxGetSolidBrush(view_info.BackgroundColor);
  const bool fills = !view_info.Transparent && draw_background;
  // The common picture (no shadow, no custom background, buttons as strips
  // at the sides) needs no clip: the fill leaves the buttons' strips out
  // by itself. Saving and restoring the context per cell is what a grid
  // would otherwise pay most for.
  TRect fill = view_info.Inplace ? view_info.Bounds : view_info.BorderRect;
  // In this case only the margin around BorderRect is filled. That ring is not a single rectangle
  // that CutSideButtons could trim, so it needs the general route.
  const bool hole_fill =
      view_info.Inplace && !view_info.Transparent && !draw_background && view_info.HasInplaceFrameExtent;
  // CutSideButtons stands last because it changes `fill` and is worth its cost only when the other
  // conditions already allow the fast route.
  if (!view_info.Shadow && !(view_info.Inplace && view_info.OnDrawBackground) && !hole_fill &&
      CutSideButtons(fill, view_info.Buttons)) {
    PaintFrameAndShadow(canvas, view_info);
    if (fills && !fill.IsEmpty())
      lxFillRectWithBrush(canvas.Handle(), fill, brush);
    view_info.DrawButtons(canvas);
    return;
  }
  // The buttons paint their own area; keeping the frame's fill out of it
  // avoids a flicker of the background under each button.
  canvas.PushDC();
  for (const auto& button : view_info.Buttons)
    canvas.ExcludeFromClip(button->VisibleBounds);
  // A handler that claims the background replaces frame, shadow and fill together; the buttons are
  // still drawn after it.
  if (!view_info.TryCustomDrawBackground(canvas)) {
    PaintFrameAndShadow(canvas, view_info);
    // A cell fills its whole Bounds, or just the host's margin when the background is not wanted.
    // A stand-alone editor fills only inside BorderRect, so that the frame just painted survives.
    if (view_info.Inplace) {
      if (!view_info.Transparent) {
        if (draw_background)
          lxFillRectWithBrush(canvas.Handle(), view_info.Bounds, brush);
        else if (view_info.HasInplaceFrameExtent)
          lxFillRectAroundHoleWithBrush(canvas, view_info.Bounds, view_info.BorderRect, brush);
      }
    } else if (fills) {
      lxFillRectWithBrush(canvas.Handle(), view_info.BorderRect, brush);
    }
  }
  canvas.PopDC();
  view_info.DrawButtons(canvas);
}
