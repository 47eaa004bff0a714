/*
 * Holds an image, a mask and a mask colour per list entry, and puts off making the bitmaps until
 * something asks for them. A strip source is stored as a shared pointer and a rectangle; the first
 * access through Image, Mask or a setter turns it into pixels. The item forwards to this holder,
 * and the collection passes its compression setting to present and future items.
 */
#include "ui/foundation/bitmaps/image_info_win.h"

#include <utility>

#include "platform/rtl/exceptions.h"
#include "ui/foundation/bitmaps/pixel_access_win.h"

// --- TlxImageInfo -------------------------------------------------------------------

TlxImageInfo::TlxImageInfo() = default;

TlxImageInfo::~TlxImageInfo() = default;

void TlxImageInfo::Assign(const TPersistent* source) {
  // Asking the other object for its bitmaps makes them there if needed, so assigning from an entry
  // with pending pixels also settles that entry.
  const auto* other = dynamic_cast<const TlxImageInfo*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetImage(other->Image());
  SetMask(other->Mask());
  mask_color_ = other->mask_color_;
}

namespace {

void CopyInto(TlxCustomBitmap& own, TBitmap* value) {
  // A missing or empty source empties the own bitmap but keeps the object, so pointers obtained
  // from Image or Mask stay valid.
  if (value == nullptr || value->Empty()) {
    own.SetSize(0, 0);
    return;
  }
  own.Assign(value);
  own.Handle();
}

// The bitmap as a fresh one of the format, with `pixels` written into it:
// what assigning a bitmap of those pixels gives.
void WriteFresh(TlxCustomBitmap& own, const TlxPixelImage& pixels, TPixelFormat format) {
  // The bitmap may have been in use before the strip was set, so transparency, alpha handling and
  // format are reset and nothing of its earlier content affects the new pixels.
  own.SetTransparent(false);
  own.SetTransparentColor(clDefault);
  own.SetAlphaFormat(afIgnored);
  own.SetPixelFormat(format);
  own.SetSize(pixels.Width, pixels.Height);
  lxWriteBitmapPixels(pixels, own);
}

}  // namespace

TlxCustomBitmap* TlxImageInfo::Image() const {
  MakeBitmaps();
  return image_.get();
}

TlxCustomBitmap* TlxImageInfo::Mask() const {
  MakeBitmaps();
  return mask_.get();
}

void TlxImageInfo::SetImage(TBitmap* value) {
  // Pending pixels have to be written before the new value is copied in. Left pending, they would
  // overwrite this image on the next access; written now, they still supply the mask that belongs
  // with them.
  MakeBitmaps();
  CopyInto(*image_, value);
}

void TlxImageInfo::SetMask(TBitmap* value) {
  MakeBitmaps();
  CopyInto(*mask_, value);
}

void TlxImageInfo::SetFromStrip(std::shared_ptr<const TlxImageStripPixels> strip, const TRect& rect) {
  if (strip == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
    throw EInvalidArgument("An image of a strip needs the strip and a rectangle");
  // Only the reference and the rectangle are kept, and they replace any earlier pending pair. The
  // shared pointer keeps the strip alive until the pixels are taken.
  pending_ = PendingPixels{std::move(strip), rect};
}

// Const because the getters call it; the members it fills are mutable. Both bitmaps are made in
// the same step, so testing image_ alone is enough here and in the compression methods.
void TlxImageInfo::MakeBitmaps() const {
  if (!image_) {
    image_ = std::make_unique<TlxCustomBitmap>();
    mask_ = std::make_unique<TlxCustomBitmap>();
    image_->SetCompressData(compress_data_);
    mask_->SetCompressData(compress_data_);
  }
  if (!pending_)
    return;
  // Taken out first: the pixels are written once, whatever happens below.
  const PendingPixels pixels = std::move(*pending_);
  // Moving from an optional leaves it engaged, so without the reset the next call would run again
  // with an emptied strip pointer.
  pending_.reset();
  // 32 bits keep the image's alpha channel, while the mask needs only one bit per pixel.
  WriteFresh(*image_, pixels.Strip->Image(pixels.Rect), pf32bit);
  WriteFresh(*mask_, pixels.Strip->Mask(pixels.Rect), pf1bit);
}

// Once the bitmaps exist, their own flags decide, since callers can change them directly through
// Image or Mask. If only one of the two is set, the answer is false.
bool TlxImageInfo::CompressData() const {
  if (!image_)
    return compress_data_;
  return image_->CompressData() && mask_->CompressData();
}

void TlxImageInfo::SetCompressData(bool compress) {
  // The setting needs no pixels: pending ones stay pending.
  compress_data_ = compress;
  if (!image_)
    return;
  image_->SetCompressData(compress);
  mask_->SetCompressData(compress);
}

// --- TlxImageInfoItem ---------------------------------------------------------------

void TlxImageInfoItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxImageInfoItem>();
  // Image and mask are published with a getter only, which works because the getters never return
  // null. Reading either property makes the bitmaps and takes any pending pixels.
  p.Persistent("Image", TBitmap::kClass, &TlxImageInfoItem::Image);
  p.Persistent("Mask", TBitmap::kClass, &TlxImageInfoItem::Mask);
  p.Integer("MaskColor", &TlxImageInfoItem::MaskColor, &TlxImageInfoItem::SetMaskColor, clNone);
}

TlxImageInfoItem::TlxImageInfoItem(TCollection* collection) : TCollectionItem(collection) {}

TlxImageInfoItem::~TlxImageInfoItem() = default;

bool TlxImageInfoItem::CompressData() const { return info_.CompressData(); }

void TlxImageInfoItem::SetCompressData(bool compress) { info_.SetCompressData(compress); }

void TlxImageInfoItem::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxImageInfoItem*>(source)) {
    info_.Assign(&other->info_);
    return;
  }
  TCollectionItem::Assign(source);
}

// --- TlxImageInfoCollection ---------------------------------------------------------

TlxImageInfoCollection::TlxImageInfoCollection(TPersistent* owner) : TCollection(TlxImageInfoItem::kClass, owner) {}

void TlxImageInfoCollection::SetCompressData(bool compress) {
  // Stored as well as passed on, because Notify hands this value to items added later.
  compress_data_ = compress;
  for (int32_t i = 0; i < Count(); ++i)
    Items(i)->SetCompressData(compress);
}

void TlxImageInfoCollection::Notify(TCollectionItem* item, TCollectionNotification action) {
  TCollection::Notify(item, action);
  // The cast relies on the collection being constructed with TlxImageInfoItem as its item class.
  if (action == cnAdded)
    static_cast<TlxImageInfoItem*>(item)->SetCompressData(compress_data_);
}

TlxImageInfoItem* TlxImageInfoCollection::Add(TBitmap* image, TBitmap* mask, TColor mask_color) {
  // The item joins the collection first, so Notify has set its compression before SetImage makes
  // the bitmaps. A null image or mask leaves an empty bitmap.
  auto* item = static_cast<TlxImageInfoItem*>(TCollection::Add());
  item->SetImage(image);
  item->SetMask(mask);
  item->SetMaskColor(mask_color);
  return item;
}

TlxImageInfoItem* TlxImageInfoCollection::AddFromStrip(std::shared_ptr<const TlxImageStripPixels> strip,
                                                       const TRect& rect) {
  auto* item = static_cast<TlxImageInfoItem*>(TCollection::Add());
  // No bitmap is made here; items of one strip share its pixels through the pointer.
  item->ImageInfo().SetFromStrip(std::move(strip), rect);
  item->SetMaskColor(clNone);
  return item;
}

void TlxImageInfoCollection::Move(int32_t current_index, int32_t new_index) {
  Items(current_index)->SetIndex(new_index);
}

void TlxImageInfoCollection::Delete(int32_t index) {
  // Handled before the base call, as -1 is not an index but the request to remove everything.
  if (index == -1) {
    Clear();
    return;
  }
  TCollection::Delete(index);
}
