/*
 * Turns an image value and the image settings into a painted cell or editor.
 * TlxImageViewData::Calculate copies the placement settings, and a stand-alone editor's picture,
 * into the view info, while ApplyEditValueToViewInfo decodes a cell's value into a picture kept
 * there. RenderFrame then draws the caption or the picture from that stored state.
 * MeasureContentSize decodes in the same way but into a temporary picture, so measuring leaves the
 * view info untouched.
 */
#include "editors/kinds/image/image_view_win.h"

#include <cmath>

#include "editors/container/container_style_win.h"
#include "editors/kinds/image/image_picture_value_win.h"
#include "editors/kinds/image/image_properties_win.h"
#include "editors/kinds/image/image_proportional_rect.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/picture.h"
#include "ui/foundation/canvas/canvas_text_flags.h"
#include "ui/foundation/canvas/draw_helpers_win.h"

namespace {

const TlxCustomImageProperties* ImageProperties(const TlxCustomEditProperties* properties) {
  return dynamic_cast<const TlxCustomImageProperties*>(properties);
}

bool PictureIsEmpty(const TPicture* picture) {
  return picture == nullptr || picture->Graphic() == nullptr || picture->Graphic()->Empty();
}

// Halves rounded to even, as the size measurement asks.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

// The clear brush keeps Rectangle from painting over the inside; the caller's brush style is put
// back afterwards.
void lxImageDrawFocusFrame(TlxCanvas& canvas, const TRect& rect) {
  const TBrushStyle old_style = canvas.Brush().Style();
  canvas.Brush().SetStyle(bsClear);
  canvas.Canvas().Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
  canvas.Brush().SetStyle(old_style);
}

// --- TlxImageViewInfo --------------------------------------------------------

TlxImageViewInfo::TlxImageViewInfo() = default;
// Defined here because the header only forward-declares TPicture and TBitmap, and unique_ptr needs
// the complete types to delete them.
TlxImageViewInfo::~TlxImageViewInfo() = default;

void TlxImageViewInfo::SetPicture(TPicture* picture) { picture_ = picture; }

// Also makes the owned picture the one drawn, replacing a pointer set through SetPicture.
TPicture& TlxImageViewInfo::OwnedPicture() {
  if (!owned_picture_)
    owned_picture_ = std::make_unique<TPicture>();
  picture_ = owned_picture_.get();
  return *owned_picture_;
}

bool TlxImageViewInfo::RepaintsOnStateChange() const { return PictureIsEmpty(picture_) && !Caption.empty(); }

// Needs a non-null picture, which RenderFrame ensures by handling the empty case first. With
// Proportional and Center, a 200x50 picture in a 100x100 client shrinks to 100x25 and moves down
// by 75 / 2 = 37.
TRect TlxImageViewInfo::PictureRect(const TRect& client) const {
  const int32_t width = picture_->Width();
  const int32_t height = picture_->Height();
  TRect rect;
  // Proportional alone only shrinks a picture that is too large; together with Stretch it also
  // enlarges a small one.
  if (Stretch || (Proportional && (height > client.Height() || width > client.Width())))
    rect = Proportional ? lxImageCalcProportionalRect(client, width, height) : client;
  else
    rect = TRect(client.Left, client.Top, client.Left + width, client.Top + height);
  // For a picture larger than the client the difference is negative, so it is cut about equally on
  // both sides. Without centring, the scroll offset moves the picture left and up.
  if (Center)
    rect = rect.Offset((client.Width() - rect.Width()) / 2, (client.Height() - rect.Height()) / 2);
  else
    rect = rect.Offset(-Offset.X, -Offset.Y);
  return rect;
}

void TlxImageViewInfo::PaintParentBackground(TlxCanvas& canvas) {
  if (Control == nullptr)
    return;
  canvas.PushClipRegion();
  canvas.IntersectClip(Bounds);
  lxPaintParentImage(Control, canvas, Bounds, true);
  canvas.PopClipRegion();
}

void TlxImageViewInfo::RenderFrame(TlxCanvas& canvas) {
  TRect client = ClientRect;
  // The parent's image has to go down first, since everything later is drawn over it.
  if (Transparent)
    PaintParentBackground(canvas);
  if (PictureIsEmpty(picture_)) {
    TlxCustomEditViewInfo::RenderFrame(canvas);
    canvas.Brush().SetColor(BackgroundColor);
    if (!Caption.empty()) {
      canvas.Brush().SetStyle(bsClear);
      if (Font != nullptr)
        canvas.AssignFont(*Font);
      canvas.Font().SetColor(TextColor);
      canvas.DrawTextInRect(Caption, client, lxtfCenterX | lxtfCenterY | lxtfSingleLine);
      canvas.Brush().SetStyle(bsSolid);
    }
    if (ShowFocusFrame)
      lxImageDrawFocusFrame(canvas, client);
    return;
  }
  const TRect picture_rect = PictureRect(client);
  canvas.PushClipRegion();
  // Taking the client out of the clip limits this call to the border area; DrawGraphic covers the
  // inside.
  canvas.ExcludeFromClip(client);
  lxDrawEditBackgroundAndBorder(canvas, *this, true, 0);
  canvas.PopClipRegion();
  if (ShowFocusFrame) {
    lxImageDrawFocusFrame(canvas, client);
    // The client shrinks by a pixel on each side so the picture can't cover the frame. The picture
    // rectangle was worked out before, so gaining focus doesn't rescale or shift the picture.
    client = client.Inflate(-1, -1);
  }
  canvas.PushClipRegion();
  canvas.IntersectClip(client);
  DrawGraphic(canvas, picture_rect, client);
  canvas.PopClipRegion();
}

void TlxImageViewInfo::DrawGraphic(TlxCanvas& canvas, const TRect& picture_rect, const TRect& client) {
  TGraphic* graphic = picture_->Graphic();
  if (Transparent || !graphic->Transparent()) {
    canvas.Canvas().StretchDraw(picture_rect, graphic);
  } else {
    // A see-through graphic in an opaque editor goes over the background
    // colour through a bitmap, so that nothing old shines through.
    try {
      if (!temporary_bitmap_) {
        temporary_bitmap_ = std::make_unique<TBitmap>();
        temporary_bitmap_->SetPixelFormat(pfDevice);
      }
      // The bitmap is kept between paints and sized to the scaled picture, not to the client.
      temporary_bitmap_->SetSize(picture_rect.Width(), picture_rect.Height());
      const TRect whole(0, 0, picture_rect.Width(), picture_rect.Height());
      temporary_bitmap_->Canvas().Brush().SetColor(BackgroundColor);
      temporary_bitmap_->Canvas().FillRect(whole);
      temporary_bitmap_->Canvas().StretchDraw(whole, graphic);
      canvas.Canvas().Draw(picture_rect.Left, picture_rect.Top, temporary_bitmap_.get());
    } catch (const EOutOfResources&) {
      // When the bitmap can't be created or sized, the background and the graphic go straight to
      // the canvas instead.
      canvas.FillRectColor(client, BackgroundColor);
      canvas.Canvas().StretchDraw(picture_rect, graphic);
    }
  }
  // Only the client area outside the picture is still unpainted. A transparent editor keeps the
  // parent's image there, and a picture covering the whole client leaves nothing to fill.
  if (Transparent || picture_rect.Intersect(client) == client)
    return;
  canvas.PushClipRegion();
  canvas.ExcludeFromClip(picture_rect);
  canvas.FillRectColor(client, BackgroundColor);
  canvas.PopClipRegion();
}

// --- TlxImageViewData --------------------------------------------------------

void TlxImageViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                 TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  TlxCustomEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto* image_info = dynamic_cast<TlxImageViewInfo*>(&view_info);
  const TlxCustomImageProperties* properties = ImageProperties(Properties());
  if (image_info == nullptr || properties == nullptr || bounds.IsEmpty())
    return;
  // A view info that already owns a picture keeps it; otherwise it borrows the editor's, without
  // taking ownership.
  if (EditorPicture != nullptr && !image_info->OwnsPicture())
    image_info->SetPicture(EditorPicture);
  image_info->Caption = properties->Caption();
  image_info->Center = properties->Center();
  image_info->Stretch = properties->Stretch();
  image_info->Proportional = properties->Proportional();
  image_info->ShowFocusFrame = properties->ShowFocusRect() && Focused && !IsInplace();
  // These placements don't scroll, so an offset left from an earlier setting would shift the
  // picture wrongly.
  if (image_info->Center || image_info->Stretch || image_info->Proportional)
    image_info->Offset = TPoint(0, 0);
}

void TlxImageViewData::ApplyEditValueToViewInfo(TlxCanvas& /*canvas*/, const Variant& edit_value,
                                                TlxCustomEditViewInfo& view_info) {
  auto* image_info = dynamic_cast<TlxImageViewInfo*>(&view_info);
  const TlxCustomImageProperties* properties = ImageProperties(Properties());
  // A stand-alone editor's picture is the value itself: decoding it again
  // would only rewrite the picture the editor holds.
  if (image_info == nullptr || properties == nullptr || EditorPicture != nullptr)
    return;
  const bool holds_bytes = VarIsArray(edit_value) || (VarIsStr(edit_value) && !edit_value.AsString().empty());
  if (!holds_bytes) {
    // Only the graphic is dropped; the picture object stays for the next value, and RenderFrame
    // falls back to the caption.
    if (image_info->Picture() != nullptr)
      image_info->Picture()->SetGraphic(nullptr);
    return;
  }
  TPicture& picture = image_info->Picture() != nullptr ? *image_info->Picture() : image_info->OwnedPicture();
  lxLoadPictureFromValue(picture, properties->GetGraphicClass(Item, RecordIndex, false), edit_value);
  // With gtDefault the decoded graphic keeps its own transparency.
  if (properties->GraphicTransparency() != gtDefault && picture.Graphic() != nullptr)
    picture.Graphic()->SetTransparent(properties->GraphicTransparency() == gtTransparent);
}

TSize TlxImageViewData::MeasureContentSize(TlxCanvas& canvas, const Variant& edit_value,
                                           const TlxEditSizeProperties& limits) const {
  if (!IsInplace())
    return EditorPicture != nullptr ? TSize(EditorPicture->Width(), EditorPicture->Height()) : TSize(0, 0);
  // One positive dimension is enough to take this path. The border is subtracted because the
  // result is content size: a 100x50 editor with one-pixel borders gives 98x48.
  if (InplaceEditorSize.cx > 0 || InplaceEditorSize.cy > 0) {
    const TRect border = GetBorderExtent();
    return TSize(InplaceEditorSize.cx - border.Left - border.Right, InplaceEditorSize.cy - border.Top - border.Bottom);
  }
  const TlxCustomImageProperties* properties = ImageProperties(Properties());
  if (properties == nullptr)
    return TSize(0, 0);
  // Stands when the value is not a string and there is no caption: no width, and a height of 15.
  TSize size(0, properties->DefaultHeight());
  if (VarIsStr(edit_value)) {
    TPicture picture;
    lxLoadPictureFromValue(picture, properties->GetGraphicClass(Item, RecordIndex, false), edit_value);
    const int32_t width = picture.Width();
    const int32_t height = picture.Height();
    size = TSize(width, height);
    // A width limit takes precedence and the height follows the picture's shape: a limit of 100
    // turns 300x200 into 100x67. The height limit counts only when the width can't be used, and
    // the checks on the picture's size prevent a division by zero.
    if (properties->Stretch()) {
      if (limits.Width > 0 && width > 0)
        size = TSize(limits.Width, RoundHalfEven(static_cast<double>(limits.Width) * height / width));
      else if (limits.Height > 0 && height > 0)
        size = TSize(RoundHalfEven(static_cast<double>(limits.Height) * width / height), limits.Height);
    }
  } else if (!properties->Caption().empty()) {
    // The style's font must be on the canvas before measuring, or the extent would belong to
    // whichever font was set last.
    TlxCustomEditStyle* style = GetEditStyle();
    if (style != nullptr && style->GetTextFont() != nullptr)
      canvas.AssignFont(*style->GetTextFont());
    size = canvas.MeasureTextExtent(properties->Caption());
  }
  return size;
}
