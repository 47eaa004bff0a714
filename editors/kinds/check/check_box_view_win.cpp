/*
 * Lays out and paints a check box. The view data's Calculate fills a view info with the look, the
 * rectangles and the button state, and ApplyEditValueToViewInfo adds the check state that the edit
 * value stands for; both end by recomputing the focus rectangle, which depends on layout and
 * caption alike. RenderFrame paints from those stored fields, and DrawCheck chooses between user
 * glyph, skin, visual style and classic drawing. One check-mark mask is shared by all views and is
 * used by the classic drawing for its UltraFlat and Office11 looks.
 */
#include "editors/kinds/check/check_box_view_win.h"

#include "editors/core/edit_paint_rules.h"
#include "editors/core/edit_paint_utils_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/menus.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/painters/painter_glyphs_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

constexpr int32_t kThemeCheckBoxPart = 3;
// OBM_CHECKBOXES, which the headers declare only for OEMRESOURCE builds.
constexpr WORD kSystemCheckBoxesBitmap = 32759;

// Returned by reference so that making and freeing the mask work on the same handle; null means
// there is none at present.
HBITMAP& CheckMarkMaskSlot() {
  static HBITMAP mask = nullptr;
  return mask;
}

// The mask of one glyph cell: unchecked and checked cells of the system's
// check-box bitmap compared pixel by pixel.
HBITMAP MakeCheckMarkMask() {
  const HBITMAP boxes = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kSystemCheckBoxesBitmap));
  if (boxes == nullptr)
    return nullptr;
  // Declared before the device contexts and the selection so that it is destroyed after them: GDI
  // does not delete a bitmap that is still selected.
  TOwnedBitmap owned_boxes(boxes);
  BITMAP info{};
  GetObjectW(boxes, sizeof(info), &info);
  const TSize cell = lxCheckButtonGlyphSize();
  const int32_t cell_width = info.bmWidth / 4;  // four cells in a row
  // Limiting the size to one cell keeps both reads inside their own cells. With a bitmap 64 pixels
  // wide a cell is 16, so a 13 pixel glyph compares columns 0 to 12 with columns 16 to 28.
  const int32_t width = std::min(cell.cx, cell_width);
  const int32_t height = std::min<int32_t>(cell.cy, info.bmHeight / 3);
  const TWindowDC screen_dc;
  const HDC screen = screen_dc.Handle();
  TMemoryDC source(screen);
  TSelectedObject selected_source(source.Handle(), boxes);
  TMemoryDC target(screen);
  const HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  {
    // This selection ends with the block, before the mask is handed out, because a bitmap can be
    // selected into only one device context at a time.
    TSelectedObject selected_target(target.Handle(), mask);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // Whatever the two cells have in common turns white and drops out; only the pixels that
        // checking changes become black.
        const bool same = GetPixel(source.Handle(), x, y) == GetPixel(source.Handle(), x + cell_width, y);
        SetPixel(target.Handle(), x, y, same ? RGB(255, 255, 255) : RGB(0, 0, 0));
      }
    }
  }
  return mask;
}

}  // namespace

HBITMAP lxCheckMarkMask() {
  HBITMAP& mask = CheckMarkMaskSlot();
  // A failed attempt leaves the slot null, so the next call tries again and callers have to cope
  // with null. The handle stays owned by the slot and is not the caller's to delete.
  if (mask == nullptr)
    mask = MakeCheckMarkMask();
  return mask;
}

void lxFreeCheckMarkMask() {
  HBITMAP& mask = CheckMarkMaskSlot();
  if (mask != nullptr)
    DeleteObject(mask);
  // Without this reset a later lxCheckMarkMask would return the deleted handle instead of making a
  // new mask.
  mask = nullptr;
}

// --- TlxCustomCheckBoxViewInfo ---------------------------------------------------------------------

TlxCheckBoxState TlxCustomCheckBoxViewInfo::ShownCheckState() const {
  // Only the painted state changes here. CheckState itself stays grayed, so RepaintChangedInRect
  // still notices a change between grayed and unchecked.
  if (CheckState == cbsGrayed && NullStyle == nssUnchecked)
    return cbsUnchecked;
  return CheckState;
}

void TlxCustomCheckBoxViewInfo::RenderFrame(TlxCanvas& canvas) {
  const TlxEditBackgroundDrawMode mode = GetBackgroundDrawMode();
  const bool special = mode != ebdmFill && mode != ebdmFrame;
  DrawEditBackground(canvas, Bounds, special && (HasUserGlyph || NativeStyle || SkinPainter != nullptr),
                     CheckRect.Inflate(-CheckBorderOffset, -CheckBorderOffset));
  // In the special modes neither the skin's fill nor the classic ring is painted, since either
  // would cover the background just drawn.
  DrawCheck(canvas, !special);
  if (Alignment != taCenter && !Text.empty() && !TextRect.IsEmpty()) {
    canvas.AssignFont(*Font);
    canvas.Font().SetColor(TextColor);
    // The clear brush keeps the caption from painting a box over the background; the brush goes
    // back to solid for later drawing on the same canvas.
    canvas.Brush().SetStyle(bsClear);
    const bool embossed = !Enabled && !TextColorAssigned && !NativeStyle;
    canvas.DrawTextInRect(Text, TextRect, DrawTextFlags, !embossed);
    canvas.Brush().SetStyle(bsSolid);
  }
  if (!FocusRect.IsEmpty())
    canvas.DrawFocusFrame(FocusRect);
}

void TlxCustomCheckBoxViewInfo::DrawCheck(TlxCanvas& canvas, bool draw_background) {
  if (CheckRect.IsEmpty())
    return;
  // The first look that applies wins, in the order user glyph, skin, visual style, classic.
  // Calculate sizes CheckRect by the same order, so the two have to change together.
  if (HasUserGlyph) {
    DrawUserGlyph(canvas);
    return;
  }
  if (SkinPainter != nullptr) {
    if (draw_background)
      lxFillRectWithColor(canvas, CheckRect, BackgroundColor);
    SkinPainter->PaintCheckButton(canvas, CheckRect, lxCheckButtonPainterState(CheckButtonState), ShownCheckState());
    return;
  }
  // The theme is asked for again because it may have been switched off since Calculate ran; the
  // check then falls through to the classic drawing.
  if (NativeStyle && lxThemeAvailableFor(totButton)) {
    DrawThemedCheck(canvas);
    return;
  }
  DrawClassicCheck(canvas, draw_background);
}

void TlxCustomCheckBoxViewInfo::DrawUserGlyph(TlxCanvas& canvas) {
  // The images stand side by side: a glyph 78 pixels wide with 6 images has 13 pixels for each,
  // and image 2 starts at 26. GlyphCount must be positive here, which HasUserGlyph guarantees.
  const int32_t image_width = Glyph->Width() / GlyphCount;
  const int32_t image = lxCheckBoxGlyphImage(ShownCheckState(), CheckButtonState == cbnPressed, GlyphCount);
  // Centers the cut vertically: a glyph 15 high in a check 13 high is read from row 1.
  const int32_t top = (Glyph->Height() - CheckRect.Height()) / 2;
  TBitmap piece(CheckRect.Width(), CheckRect.Height());
  piece.Canvas().CopyRect(
      TRect(0, 0, CheckRect.Width(), CheckRect.Height()), Glyph->Canvas(),
      TRect(image * image_width, top, image * image_width + CheckRect.Width(), top + CheckRect.Height()));
  // The cut-out piece is a new bitmap, so it has to be told which color the full glyph treats as
  // transparent.
  piece.SetTransparentColor(Glyph->TransparentColor());
  canvas.DrawGlyphBitmap(CheckRect.Left, CheckRect.Top, piece, CheckButtonState != cbnDisabled, BackgroundColor);
}

void TlxCustomCheckBoxViewInfo::DrawThemedCheck(TlxCanvas& canvas) {
  const HTHEME theme = lxOpenThemeHandle(totButton);
  const RECT rect = CheckRect;
  lxUxDrawThemeBackground(theme, canvas.Handle(), kThemeCheckBoxPart,
                          lxCheckBoxThemeState(ShownCheckState(), CheckButtonState), rect, nullptr);
}

void TlxCustomCheckBoxViewInfo::DrawClassicCheck(TlxCanvas& canvas, bool draw_background) {
  TRect rect = CheckRect;
  // Ring and border together take up two pixels: a border width of 1 leaves a ring of 1, and a
  // width of 2 leaves none. Calculate derives CheckBorderOffset by the same formula, and
  // RenderFrame relies on it for the background.
  const int32_t ring = 2 - lxGetEditBorderWidth(CheckBorderStyle, false);
  if (draw_background && ring > 0)
    canvas.FrameRectSides(rect, BackgroundColor, ring, 0x0F);
  rect = rect.Inflate(-ring, -ring);
  const bool hot_or_pressed = CheckButtonState == cbnHot || CheckButtonState == cbnPressed;
  switch (CheckBorderStyle) {
    case ebsSingle:
      lxDrawFrameAndShrink(canvas, rect, BorderColor);
      break;
    case ebsThick:
      lxDrawFrameAndShrink(canvas, rect, BorderColor);
      lxDrawFrameAndShrink(canvas, rect, BorderColor);
      break;
    case ebsFlat:
      lxDrawTwoColorFrameAndShrink(canvas, rect, clBtnShadow, clBtnHighlight);
      lxDrawFrameAndShrink(canvas, rect, clBtnFace);
      break;
    case ebs3D:
      lxDrawTwoColorFrameAndShrink(canvas, rect, clBtnShadow, clBtnHighlight);
      lxDrawTwoColorFrameAndShrink(canvas, rect, cl3DDkShadow, cl3DLight);
      break;
    case ebsUltraFlat:
    case ebsOffice11: {
      TColor frame = clBtnShadow;
      // The highlight color goes to a hot or pressed check, an enabled one at design time and a
      // focused one in its normal state. A disabled check matches neither branch and keeps the
      // shadow color.
      if (hot_or_pressed || (Designing && Enabled) || (CheckButtonState == cbnNormal && Focused))
        frame = clHighlight;
      else if (CheckBorderStyle == ebsOffice11 && CheckButtonState == cbnNormal && !Designing && !Focused)
        frame = clBtnText;
      lxDrawFrameAndShrink(canvas, rect, frame);
      break;
    }
    default:
      break;
  }
  // Measured from CheckRect and not from the shrunken rect, so the inner area is the same for each
  // border style: a 17 pixel check leaves 13.
  const TRect mark = CheckRect.Inflate(-2, -2);
  const TlxCheckBoxState state = ShownCheckState();
  const bool disabled = CheckButtonState == cbnDisabled;
  if (CheckBorderStyle == ebsUltraFlat || CheckBorderStyle == ebsOffice11) {
    TColor fill = clWindow;
    if (hot_or_pressed)
      fill = clBtnFace;
    else if (disabled || (state == cbsGrayed && NullStyle == nssInactive))
      fill = clBtnFace;
    lxFillRectWithColor(canvas, mark, fill);
    // A grayed state that arrives here is either nssInactive, which ends with the face-colored
    // fill, or nssGrayedChecked, which counts as marked; ShownCheckState has already turned
    // nssUnchecked into unchecked.
    const bool marked = state == cbsChecked || (state == cbsGrayed && NullStyle == nssGrayedChecked);
    const HBITMAP mask = lxCheckMarkMask();
    if (!marked || mask == nullptr)
      return;
    const TColor brush_color = state == cbsChecked && !disabled ? clBtnText : clBtnShadow;
    canvas.PushClipRegion();
    TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
    canvas.IntersectClip(mark);
    TMemoryDC mask_dc(canvas.Handle());
    TSelectedObject selected(mask_dc.Handle(), mask);
    BITMAP info{};
    GetObjectW(mask, sizeof(info), &info);
    // The brush where the mask is black, the picture where it is white.
    TOwnedBrush brush(CreateSolidBrush(ColorToColorRef(brush_color)));
    TSelectedObject selected_brush(canvas.Handle(), brush.Get());
    const COLORREF saved_text = SetTextColor(canvas.Handle(), RGB(0, 0, 0));
    const COLORREF saved_back = SetBkColor(canvas.Handle(), RGB(255, 255, 255));
    constexpr DWORD kMaskCopy = 0x00E20746;  // destination where white, brush where black
    // The mask covers a whole glyph cell including its frame area, so it is placed two pixels
    // outside mark, at the corner of CheckRect, and the clip cuts off what lies beyond mark.
    BitBlt(canvas.Handle(), mark.Left - 2, mark.Top - 2, info.bmWidth, info.bmHeight, mask_dc.Handle(), 0, 0,
           kMaskCopy);
    SetTextColor(canvas.Handle(), saved_text);
    SetBkColor(canvas.Handle(), saved_back);
    return;
  }
  // DFCS_BUTTONCHECK is zero, so adding DFCS_BUTTON3STATE below selects the three-state button and
  // does not mix two kinds.
  UINT flags = DFCS_BUTTONCHECK;
  if (CheckBorderStyle != ebs3D)
    flags |= DFCS_FLAT;
  // A disabled check is drawn as a pushed three-state button whatever its value; the value only
  // decides between DFCS_CHECKED and DFCS_INACTIVE.
  if (disabled) {
    const bool inactive = state == cbsUnchecked || (state == cbsGrayed && NullStyle != nssGrayedChecked);
    flags |= DFCS_BUTTON3STATE | DFCS_PUSHED | (inactive ? DFCS_INACTIVE : DFCS_CHECKED);
  } else if (state == cbsChecked) {
    flags |= DFCS_CHECKED;
  } else if (state == cbsGrayed) {
    flags |= DFCS_BUTTON3STATE;
    if (NullStyle == nssInactive)
      flags |= DFCS_INACTIVE;
    else if (NullStyle == nssGrayedChecked)
      flags |= DFCS_CHECKED;
  }
  if (CheckButtonState == cbnPressed)
    flags |= DFCS_PUSHED;
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  canvas.IntersectClip(mark);
  // DrawFrameControl paints a border of its own. Growing the rectangle by two pixels puts that
  // border outside the clip, so the frame drawn above stays visible.
  RECT frame = mark.Inflate(2, 2);
  DrawFrameControl(canvas.Handle(), &frame, DFC_BUTTON, flags);
}

void TlxCustomCheckBoxViewInfo::TakeStateFrom(const TlxContainerViewInfo* other) {
  TlxCustomEditViewInfo::TakeStateFrom(other);
  // The button state has to be carried over because Calculate reads the previous one to decide
  // whether a press goes on. Rectangles are not copied.
  if (const auto* check = dynamic_cast<const TlxCustomCheckBoxViewInfo*>(other)) {
    CheckState = check->CheckState;
    CheckButtonState = check->CheckButtonState;
  }
}

void TlxCustomCheckBoxViewInfo::MoveBy(int32_t dx, int32_t dy) {
  TlxCustomEditViewInfo::MoveBy(dx, dy);
  // The base class does not know these three rectangles; one left out would stay behind when the
  // view moves.
  CheckRect = CheckRect.Offset(dx, dy);
  FocusRect = FocusRect.Offset(dx, dy);
  TextRect = TextRect.Offset(dx, dy);
}

bool TlxCustomCheckBoxViewInfo::RepaintChangedInRect(HWND window, const TRect& rect,
                                                     const TlxCustomEditViewInfo* old) const {
  if (window == nullptr)
    return false;
  // The base comparison runs first and in each case, so its own repainting is not skipped when the
  // check has changed too.
  bool changed = TlxCustomEditViewInfo::RepaintChangedInRect(window, rect, old);
  const auto* old_check = dynamic_cast<const TlxCustomCheckBoxViewInfo*>(old);
  // Without an earlier check box view info there is nothing to compare with, so the check counts
  // as changed. Origin turns CheckRect into the window's coordinates, which InvalidateRect
  // expects.
  if (old_check == nullptr || old_check->CheckState != CheckState || old_check->CheckButtonState != CheckButtonState) {
    const RECT check = CheckRect.Offset(Origin.X, Origin.Y);
    InvalidateRect(window, &check, FALSE);
    changed = true;
  }
  return changed;
}

// --- TlxCustomCheckBoxViewData ---------------------------------------------------------------------

TlxCustomCheckBoxProperties& TlxCustomCheckBoxViewData::CheckProperties() const {
  // The cast is unchecked, so this view data must be constructed with check box properties.
  return static_cast<TlxCustomCheckBoxProperties&>(*Properties());
}

// Calculate stores these flags for painting, and CalculateFocusRect measures with them, so caption
// and focus frame stay in step.
TlxCanvasTextFlags TlxCustomCheckBoxViewData::GetDrawTextFlags() const {
  const TlxCustomCheckBoxProperties& properties = CheckProperties();
  TlxCanvasTextFlags flags = lxtfShowPrefix;
  flags |= HorzAlignment == taCenter ? lxtfCenterX : lxtfLeft;
  if (properties.MultiLine())
    flags |= lxtfWordBreak | lxtfNoClip;
  else
    flags |= lxtfSingleLine;
  flags |= properties.MultiLine() && !IsInplace() ? lxtfTop : lxtfCenterY;
  return flags;
}

void TlxCustomCheckBoxViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                          TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  // The base has to run first: the layout and the hit test below read ClientRect and BorderRect,
  // which are not set here.
  TlxCustomEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  // Measuring calculates into a plain editor view info: nothing more then.
  auto* check_info = dynamic_cast<TlxCustomCheckBoxViewInfo*>(&view_info);
  if (check_info == nullptr)
    return;
  TlxCustomCheckBoxViewInfo& info = *check_info;
  TlxCustomCheckBoxProperties& properties = CheckProperties();
  info.DrawTextFlags = GetDrawTextFlags();
  if (!IsInplace())
    info.Text = ControlCaption;
  const TAlignment alignment = properties.GetAlignment()->Horz();
  // A grid cell without text centers its check even when the properties say left, unless
  // UseAlignmentWhenInplace or ShowsCaptionInplace is on. A stand-alone check box takes the
  // properties' alignment as it is.
  info.Alignment =
      IsInplace() && !properties.ShowsCaptionInplace() && !properties.UseAlignmentWhenInplace() && info.Text.empty()
          ? taCenter
          : alignment;
  info.CheckBorderStyle = GetEditStyle()->GetBorderStyle();
  if (view_info.HotTrackMode == 2)
    info.CheckBorderStyle = lxRaisedCheckBorderStyle(info.CheckBorderStyle);
  info.GlyphCount = properties.GlyphCount();
  // The pointer is borrowed from the properties. HasGlyph is asked first so that a mere layout
  // does not create an empty glyph.
  info.Glyph = properties.HasGlyph() ? properties.GetGlyph() : nullptr;
  // The test for a positive count also protects the divisions by GlyphCount, here and in
  // DrawUserGlyph.
  info.HasUserGlyph = info.Glyph != nullptr && info.GlyphCount > 0 && !info.Glyph->Empty();
  info.NullStyle = properties.NullStyle();
  info.NativeStyle = NativeStyle && lxThemeAvailableFor(totButton);
  const bool skinned = SkinPainter != nullptr;
  info.CheckBorderOffset =
      info.NativeStyle || info.HasUserGlyph || skinned ? 0 : 2 - lxGetEditBorderWidth(info.CheckBorderStyle, false);
  info.TextColorAssigned =
      TextColor != clDefault || (skinned && SkinPainter->GetDefaultEditorTextColor(!Enabled) != clDefault);
  if (const TlxCustomEditStyle* style = GetEditStyle(); style != nullptr && style->IsValueAssigned(csvTextColor))
    info.TextColorAssigned = true;

  TSize check_size = lxCheckButtonGlyphSize();
  // A glyph of 78 by 13 pixels with 6 images gives a check of 13 by 13.
  if (info.HasUserGlyph)
    check_size = TSize{info.Glyph->Width() / info.GlyphCount, info.Glyph->Height()};
  else if (skinned)
    check_size = SkinPainter->GetCheckButtonSize();
  else if (info.NativeStyle)
    check_size = lxPainter<TlxWinXPLookAndFeelPainter>().GetCheckButtonSize();

  TlxCheckBoxLayoutInput layout_input;
  layout_input.Client = view_info.ClientRect;
  layout_input.CheckSize = check_size;
  layout_input.Alignment = info.Alignment;
  layout_input.Inplace = IsInplace();
  layout_input.ClassicLook = !info.NativeStyle && !skinned;
  layout_input.InplaceTextTop = TextParams.Margins.Top;
  layout_input.InplaceTextBottom = TextParams.Margins.Bottom;
  layout_input.EmbossedCaption = !Enabled && !info.TextColorAssigned && !info.NativeStyle && !skinned;
  const TlxCheckBoxLayout layout = lxLayoutCheckBox(layout_input);
  info.CheckRect = layout.CheckRect;
  info.TextRect = layout.TextRect;

  // The order of the tests sets the priority: disabled beats Space, and Space beats the pointer,
  // so a key press shows wherever the mouse is.
  if (!Enabled) {
    info.CheckButtonState = cbnDisabled;
  } else if (KeyboardPressed) {
    info.CheckButtonState = cbnPressed;
  } else if (!Designing && view_info.BorderRect.Contains(point)) {
    // A press starts with the left button over the view and no other shift state. A call with
    // another button value keeps it only if the info was already pressed; leaving BorderRect
    // resets it to normal, so moving back in with the button held does not by itself press again.
    const bool left_only = shift == TShiftState{ssLeft};
    if (shift.Empty())
      info.CheckButtonState = cbnHot;
    else if (left_only && (button == mbLeft || info.CheckButtonState == cbnPressed))
      info.CheckButtonState = cbnPressed;
    else
      info.CheckButtonState = cbnNormal;
  } else {
    info.CheckButtonState = cbnNormal;
  }
  CalculateFocusRect(canvas, info);
  // Has to follow the choice of button state, which decides the color.
  if (IsInplace() && info.CheckBorderStyle == ebsSingle)
    info.BorderColor = info.CheckButtonState == cbnHot || (Designing && Enabled) ? clHighlight : clBtnShadow;
}

TSize TlxCustomCheckBoxViewData::MeasureValueContentSize(TlxCanvas& canvas, const Variant& /*edit_value*/,
                                                         const TlxEditSizeProperties& /*limits*/) const {
  // A skin's check has a size of its own.
  const TSize check = SkinPainter != nullptr ? SkinPainter->GetCheckButtonSize() : lxCheckButtonGlyphSize();
  if (TFont* font = GetEditStyle()->GetTextFont())
    canvas.AssignFont(*font);
  const std::string caption = StripHotkey(ControlCaption);
  const bool with_caption = !IsInplace() && !caption.empty();
  // Without a caption the sample text supplies the height of a line, so the size still follows the
  // font.
  const int32_t text_height = canvas.MeasureTextHeight(with_caption ? caption : std::string("Gg"));
  // With a 13 pixel check and text 16 high, a stand-alone check box is 16 + 4 = 20 high and a cell
  // 18. The width starts at 13 + 4 = 17, and a caption 40 wide brings it to 60.
  TSize size{check.cx + 4, std::max(check.cy, text_height) + (IsInplace() ? 2 : 4)};
  if (with_caption)
    size.cx += 3 + canvas.MeasureTextWidth(caption);
  return size;
}

void TlxCustomCheckBoxViewData::CalculateFocusRect(TlxCanvas& canvas, TlxCustomCheckBoxViewInfo& info) const {
  info.FocusRect = TRect();
  const TlxCustomCheckBoxProperties& properties = CheckProperties();
  const bool center = info.Alignment == taCenter;
  // Either the caption of a check that is not centered gets the frame, or a centered check in a
  // cell whose paint flags ask for it. A centered stand-alone check gets none.
  const bool has_focus_rect = Focused && ((!center && (!IsInplace() || properties.ShowsCaptionInplace())) ||
                                          (IsInplace() && center && (PaintFlags & 16) != 0));
  if (!has_focus_rect)
    return;
  if (center) {
    info.FocusRect = info.ClientRect.Inflate(-1, -1);
  } else {
    if (info.Text.empty())
      return;
    TRect text = info.TextRect;
    // Measuring shrinks the frame to the caption itself and needs the caption's font on the
    // canvas; with FullFocusRect the whole text area is framed.
    if (!properties.FullFocusRect()) {
      if (info.Font != nullptr)
        canvas.AssignFont(*info.Font);
      canvas.CalcTextRect(info.Text, text, info.DrawTextFlags);
    }
    info.FocusRect = text.Inflate(1, 1);
  }
  if (info.FocusRect.IsEmpty())
    return;
  // Keeps the frame within the view. With TextRect from 20 to 100 and BorderRect ending at 100,
  // the frame of 19 to 101 is cut to 19 to 99. In a cell it may not grow above or below the text
  // area either.
  TRect limit = center ? TRect(info.FocusRect.Left, info.ClientRect.Top, info.FocusRect.Right, info.ClientRect.Bottom)
                       : info.TextRect.Inflate(1, IsInplace() ? 0 : 1);
  if (!center)
    limit.Right = std::min(limit.Right, info.BorderRect.Right - 1);
  info.FocusRect = TRect(std::max(info.FocusRect.Left, limit.Left), std::max(info.FocusRect.Top, limit.Top),
                         std::min(info.FocusRect.Right, limit.Right), std::min(info.FocusRect.Bottom, limit.Bottom));
}

void TlxCustomCheckBoxViewData::ApplyEditValueToViewInfo(TlxCanvas& canvas, const Variant& edit_value,
                                                         TlxCustomEditViewInfo& view_info) {
  auto* check_info = dynamic_cast<TlxCustomCheckBoxViewInfo*>(&view_info);
  if (check_info == nullptr)
    return;
  TlxCustomCheckBoxViewInfo& info = *check_info;
  info.CheckState = PreviewMode ? cbsChecked : CheckProperties().GetCheckState(edit_value);
  // Must come before the focus rectangle, which reads Text. The empty text also lets a later
  // Calculate center the check.
  if (IsInplace() && !CheckProperties().ShowsCaptionInplace())
    info.Text.clear();
  CalculateFocusRect(canvas, info);
}
