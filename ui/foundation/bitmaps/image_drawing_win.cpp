/*
 * Draws images by composing them in off-screen bitmaps and copying the result to the target
 * context. An image is first read into plain 32-bit pixels, see-through ones are cleared, the draw
 * mode alters what is left, and the blend puts it over a copy of the background. Blending prefers
 * the system function, which is looked up once and shared by the callers here, with a per-pixel
 * loop as the fallback. Rotation, mask rendering and palette-aware copying work on whole bitmaps
 * alongside this.
 */
#include "ui/foundation/bitmaps/image_drawing_win.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/bitmaps/lx_bitmap_win.h"
#include "ui/foundation/bitmaps/pixel_access_win.h"
#include "ui/foundation/bitmaps/resample_bitmap_win.h"

namespace {

using TAlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// msimg32 bound when first needed and freed when the module ends.
class TSystemAlphaBlend {
 public:
  // The function pointer stays null when either the library or its export cannot be found, and
  // callers take that as the sign to blend in software.
  TSystemAlphaBlend() : library_(LoadLibraryW(L"msimg32.dll")) {
    if (library_ != nullptr)
      function_ =
          reinterpret_cast<TAlphaBlendFunction>(reinterpret_cast<void*>(GetProcAddress(library_, "AlphaBlend")));
  }
  ~TSystemAlphaBlend() {
    if (library_ != nullptr)
      FreeLibrary(library_);
  }
  // The object owns one library reference; a copy would release it a second time.
  TSystemAlphaBlend(const TSystemAlphaBlend&) = delete;
  TSystemAlphaBlend& operator=(const TSystemAlphaBlend&) = delete;

  TAlphaBlendFunction Function() const { return function_; }

 private:
  HMODULE library_;
  TAlphaBlendFunction function_ = nullptr;
};

TAlphaBlendFunction SystemAlphaBlend() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const TSystemAlphaBlend binding;
  return binding.Function();
}

// The two alphas multiply: each pixel's own alpha is scaled by the constant one. With a constant
// of 64, a fully opaque source pixel contributes 64/255, about a quarter, and the background the
// rest. AC_SRC_ALPHA expects colour channels already multiplied by alpha.
BLENDFUNCTION BlendOf(uint8_t constant_alpha) {
  BLENDFUNCTION blend{};
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = constant_alpha;
  blend.AlphaFormat = AC_SRC_ALPHA;
  return blend;
}

// Works on copies that start at (0, 0), so the destination is touched only by the final BitBlt.
// The source area is cut out before scaling, which keeps pixels outside source_rect from entering
// the resampled result.
void BlendInSoftware(HDC destination, HDC source, const TRect& destination_rect, const TRect& source_rect,
                     bool smooth_stretch, uint8_t constant_alpha) {
  const int32_t width = destination_rect.Width();
  const int32_t height = destination_rect.Height();
  TlxBitmap background(width, height);
  BitBlt(background.Canvas().Handle(), 0, 0, width, height, destination, destination_rect.Left, destination_rect.Top,
         SRCCOPY);
  TlxBitmap original(source_rect.Width(), source_rect.Height());
  BitBlt(original.Canvas().Handle(), 0, 0, source_rect.Width(), source_rect.Height(), source, source_rect.Left,
         source_rect.Top, SRCCOPY);
  TlxBitmap sized(width, height);
  if (smooth_stretch) {
    lxResampleBitmap(original, sized, true);
  } else {
    StretchBlt(sized.Canvas().Handle(), 0, 0, width, height, original.Canvas().Handle(), 0, 0, original.Width(),
               original.Height(), SRCCOPY);
  }
  // The system blend can be present here too, because a smooth stretch between different sizes
  // also takes this path. By now both bitmaps have the destination size, so no further scaling
  // happens.
  if (TAlphaBlendFunction blend = SystemAlphaBlend()) {
    blend(background.Canvas().Handle(), 0, 0, width, height, sized.Canvas().Handle(), 0, 0, width, height,
          BlendOf(constant_alpha));
  } else {
    // Both bitmaps were made with the same width and height, so one index addresses matching
    // pixels in the two vectors.
    std::vector<uint32_t> pixels = background.GetPixels();
    const std::vector<uint32_t> over = sized.GetPixels();
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = lxBlendPixel(over[i], pixels[i], constant_alpha);
    background.SetPixels(pixels);
  }
  GdiFlush();
  BitBlt(destination, destination_rect.Left, destination_rect.Top, width, height, background.Canvas().Handle(), 0, 0,
         SRCCOPY);
}

// What drawing needs of an image: its pixels, whether their alpha counts,
// and which pixels the image list's mask hides.
struct TSourceImage {
  TlxPixelImage Pixels;
  bool AlphaCounts = false;
  std::vector<bool> Masked;
};

// Only a 32-bit glyph can carry alpha. The mask list stays empty, since a glyph gets its
// transparency from colours instead.
TSourceImage GlyphImage(TBitmap& glyph) { return {lxReadBitmapPixels(glyph), glyph.PixelFormat() == pf32bit, {}}; }

// The list keeps its images in shared bitmaps, so image and mask are both cropped to the rectangle
// of this index. That makes Masked run parallel to Pixels. If the lookup fails, the result has no
// size, and the caller stops on that.
TSourceImage ListImage(TCustomImageList& images, int32_t index) {
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(images.Handle(), index, &info))
    return {};
  TSourceImage source;
  source.Pixels = lxCropPixels(lxReadSystemBitmapPixels(info.hbmImage), TRect(info.rcImage));
  BITMAP strip{};
  source.AlphaCounts = GetObjectW(info.hbmImage, sizeof strip, &strip) != 0 && strip.bmBitsPixel == 32;
  if (info.hbmMask != nullptr) {
    const TlxPixelImage mask = lxCropPixels(lxReadSystemBitmapPixels(info.hbmMask), TRect(info.rcImage));
    source.Masked.reserve(mask.Pixels.size());
    // A mask pixel of any colour but black hides the image pixel; the top byte is ignored in the
    // test.
    for (const uint32_t pixel : mask.Pixels)
      source.Masked.push_back((pixel & 0x00FFFFFFu) != 0);
  }
  return source;
}

// Makes an image without alpha opaque and clears the pixels that its mask,
// its mask colour or its transparent colours make see-through.
void ClearSeeThroughPixels(TSourceImage& source, const TlxPixelTransparency& transparency) {
  for (size_t i = 0; i < source.Pixels.Pixels.size(); ++i) {
    uint32_t& pixel = source.Pixels.Pixels[i];
    // Alpha is set to 255 first, so kept pixels end up opaque whatever their top byte held. For
    // example 0x00336699 becomes 0xFF336699, or 0 if it is see-through. Zero is also correct
    // premultiplied transparent black, which adds nothing in the blend.
    pixel |= 0xFF000000u;
    // The size check covers images without a mask, whose list is empty.
    const bool masked = i < source.Masked.size() && source.Masked[i];
    if (masked || transparency.IsTransparent(pixel))
      pixel = 0;
  }
}

}  // namespace

bool lxSystemAlphaBlendAvailable() { return SystemAlphaBlend() != nullptr; }

void lxAlphaBlend(HDC destination, HDC source, const TRect& destination_rect, const TRect& source_rect,
                  bool smooth_stretch, uint8_t constant_alpha) {
  if (destination_rect.Width() <= 0 || destination_rect.Height() <= 0 || source_rect.Width() <= 0 ||
      source_rect.Height() <= 0)
    return;
  const bool same_size =
      destination_rect.Width() == source_rect.Width() && destination_rect.Height() == source_rect.Height();
  TAlphaBlendFunction blend = SystemAlphaBlend();
  // Equal sizes need no resampling, so a smooth request from 16x16 to 16x16 still goes directly to
  // the system. From 16x16 to 32x32 it takes the path with copies.
  if (blend != nullptr && (!smooth_stretch || same_size)) {
    blend(destination, destination_rect.Left, destination_rect.Top, destination_rect.Width(), destination_rect.Height(),
          source, source_rect.Left, source_rect.Top, source_rect.Width(), source_rect.Height(),
          BlendOf(constant_alpha));
    return;
  }
  BlendInSoftware(destination, source, destination_rect, source_rect, smooth_stretch, constant_alpha);
}

void lxDrawImageOverBackground(HDC destination, const TRect& image_rect, const TRect& background_rect, TBitmap* glyph,
                               TCustomImageList* images, int32_t image_index, int32_t draw_mode, bool smooth_stretch,
                               HBRUSH background_brush, TColor mask_color, bool glyph_transparent) {
  // The index is checked against the count before use. A glyph takes precedence when both sources
  // are given.
  const bool has_list_image = images != nullptr && image_index >= 0 && image_index < images->Count();
  if (glyph == nullptr && !has_list_image)
    return;
  if (background_rect.Width() <= 0 || background_rect.Height() <= 0)
    return;

  // Everything is composed in this bitmap and reaches the destination in one copy, so no
  // half-drawn state shows. Coordinates inside it are relative to background_rect.
  TlxBitmap work(background_rect.Width(), background_rect.Height());
  if (background_brush != nullptr) {
    const RECT whole{0, 0, work.Width(), work.Height()};
    FillRect(work.Canvas().Handle(), &whole, background_brush);
  } else {
    BitBlt(work.Canvas().Handle(), 0, 0, work.Width(), work.Height(), destination, background_rect.Left,
           background_rect.Top, SRCCOPY);
  }

  TSourceImage source = glyph != nullptr ? GlyphImage(*glyph) : ListImage(*images, image_index);
  if (source.Pixels.Width <= 0 || source.Pixels.Height <= 0)
    return;
  // A 32-bit image whose alpha bytes are all zero is treated as having no alpha; taken literally,
  // it would be entirely invisible.
  const bool alpha = source.AlphaCounts && std::any_of(source.Pixels.Pixels.begin(), source.Pixels.Pixels.end(),
                                                       [](uint32_t pixel) { return (pixel >> 24) != 0; });
  TlxBitmap image(source.Pixels.Width, source.Pixels.Height);
  // An image with real alpha skips this step, so its mask, mask_color and the glyph's transparent
  // colour have no effect on it.
  if (!alpha) {
    if (mask_color != clNone)
      image.TransparentColors().push_back(lxPixelToRGB(lxColorToBGRA(mask_color, 0)));
    if (glyph != nullptr && glyph_transparent)
      image.TransparentColors().push_back(lxPixelToRGB(lxColorToBGRA(glyph->TransparentColor(), 0)));
    ClearSeeThroughPixels(source, image.Transparency());
  }
  // The pixels are written after the clearing above, so the effects below start from an image
  // whose see-through pixels are already zero.
  lxWriteBitmapPixels(source.Pixels, image);

  // Shifts the image into the work bitmap's coordinates: an image at left 12 over a background at
  // left 10 lands at 2.
  TRect target(image_rect.Left - background_rect.Left, image_rect.Top - background_rect.Top,
               image_rect.Right - background_rect.Left, image_rect.Bottom - background_rect.Top);
  uint8_t blend_alpha = 255;
  switch (draw_mode) {
    case lxidmDisabled:
      // With alpha, the disabled look is grey at 151/255, about 59 percent strength. Without it,
      // the grey image stays at full strength and gets a highlight-coloured shadow instead.
      if (alpha) {
        image.ProcessPixels(lxpfGreenGrey);
        blend_alpha = 151;
      } else {
        image.ProcessPixels(lxpfDisabledGrey);
        image.AddShadow(image, 1, clBtnHighlight, false);
      }
      break;
    case lxidmFaded:
      image.ProcessPixels(lxpfLuminanceGrey);
      // About a quarter of full strength, so most of the background shows through.
      blend_alpha = 64;
      break;
    case lxidmGrayed:
      image.ProcessPixels(lxpfAverageGrey);
      break;
    case lxidmLightened:
      image.ProcessPixels(lxpfLighten);
      break;
    case lxidmShadowed:
      image.AddShadow(image, 2, clBtnShadow, true);
      // The target grows by one on every side, two in each dimension, matching the shadow size of
      // 2: (2, 2, 18, 18) becomes (1, 1, 19, 19).
      target = TRect(target.Left - 1, target.Top - 1, target.Right + 1, target.Bottom + 1);
      break;
    // The normal mode and unknown values draw the image unaltered at full strength.
    default:
      break;
  }
  image.AlphaBlendTo(work, target, smooth_stretch, blend_alpha);
  lxDrawBitmapWithPalette(destination, work, background_rect, TPoint(0, 0), SRCCOPY);
}

void lxRotateBitmap(TlxCanvas*, TBitmap& bitmap, int32_t angle_index, bool mirror) {
  // Index 0 without mirroring would change nothing, so it is skipped; with mirroring it still goes
  // through.
  if (bitmap.Empty() || angle_index < 0 || angle_index > 3 || (angle_index == 0 && !mirror))
    return;
  // The turned pixels are held separately before the resize, which may discard the bitmap's
  // content. The new size comes from them because a turn can exchange width and height.
  const TlxPixelImage turned = lxRotatePixels(lxReadBitmapPixels(bitmap), angle_index, mirror);
  bitmap.SetSize(turned.Width, turned.Height);
  lxWriteBitmapPixels(turned, bitmap);
}

void lxRenderBitmapMask(TlxBitmap& bitmap, TBitmap& destination) {
  // The mask is made in a copy, so the caller's bitmap keeps its pixels. CopyBitmap transfers
  // pixels only, which is why the transparency settings are carried over one by one.
  TlxBitmap copy(bitmap.Width(), bitmap.Height());
  copy.CopyBitmap(bitmap);
  copy.SetTransparentBkColor(bitmap.TransparentBkColor());
  copy.TransparentColors() = bitmap.TransparentColors();
  if (!copy.IsAlphaUsed())
    copy.SetTransparentColor(bitmap.TransparentColor());
  copy.ProcessPixels(lxpfMask);
  // The destination is not resized; GDI clips whatever does not fit into it.
  BitBlt(destination.Canvas().Handle(), 0, 0, copy.Width(), copy.Height(), copy.Canvas().Handle(), 0, 0, SRCCOPY);
}

void lxDrawBitmapWithPalette(HDC dc, TBitmap& bitmap, const TRect& destination_rect, const TPoint& source_point,
                             DWORD raster_operation) {
  HPALETTE palette = nullptr;
  HPALETTE previous = nullptr;
  const std::vector<TColor> colors = bitmap.PaletteColors();
  if (!colors.empty() && GetDeviceCaps(dc, BITSPIXEL) <= 8) {
    // A device of at most 8 bits per pixel shows no more than 256 colours,
    // so a fixed-size palette record holds every entry it can realise.
    struct {
      WORD palVersion;
      WORD palNumEntries;
      PALETTEENTRY palPalEntry[256];
    } logical{};
    // Entries beyond 256 are dropped, which keeps the loop within the array.
    const size_t count = std::min<size_t>(colors.size(), std::size(logical.palPalEntry));
    logical.palVersion = 0x300;
    logical.palNumEntries = static_cast<WORD>(count);
    for (size_t i = 0; i < count; ++i)
      logical.palPalEntry[i] = PALETTEENTRY{GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    // TRUE selects it as a background palette, so it maps to colours the device already has where
    // it can and does not take over the system palette.
    previous = SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
  }
  BitBlt(dc, destination_rect.Left, destination_rect.Top, destination_rect.Width(), destination_rect.Height(),
         bitmap.Canvas().Handle(), source_point.X, source_point.Y, raster_operation);
  if (palette != nullptr) {
    // The previous palette goes back first, because a GDI palette must not be deleted while it is
    // selected into a context.
    SelectPalette(dc, previous, TRUE);
    DeleteObject(palette);
  }
}

std::unique_ptr<TBitmap> lxCreateSizedBitmap(int32_t width, int32_t height, TPixelFormat format) {
  return std::make_unique<TBitmap>(width, height, format);
}

std::unique_ptr<TBitmap> lxCreateBitmapForSize(const TSize& size, TPixelFormat format) {
  return lxCreateSizedBitmap(size.cx, size.cy, format);
}

int32_t lxGetBitmapBitsPerPixel(const TBitmap& bitmap, HDC dc) {
  // These two formats name no fixed depth, so the device context has to supply it.
  if (bitmap.PixelFormat() == pfDevice || bitmap.PixelFormat() == pfCustom)
    return GetDeviceCaps(dc, BITSPIXEL);
  return BitsPerPixel(bitmap.PixelFormat());
}
