#pragma once
// The stored information of an image list: per image a copy of its image
// bitmap, its mask bitmap and its mask colour. The collection is what the
// list stores as "ImageInfo", so that 32-bit images with alpha survive
// saving and loading.
//
// The bitmaps are made when first asked for, and an image read from a
// system list comes in as a rectangle of the strip's pixels, written into
// them then, so that a list taking over a stored strip of thousands of
// images makes no bitmap and copies no pixels it does not use.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/rtl/collection.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/color.h"
#include "ui/foundation/bitmaps/custom_bitmap_win.h"
#include "ui/foundation/bitmaps/image_strip_pixels.h"

class TlxImageInfo : public TPersistent {
 public:
  static constexpr TClass kClass{"TlxImageInfo", &TPersistent::kClass, &ConstructInstance<TlxImageInfo>};
  const TClass* ClassType() const override { return &kClass; }

  TlxImageInfo();
  ~TlxImageInfo() override;

  // Never null; made when first asked for, from the strip SetFromStrip
  // named when its pixels are still pending.
  TlxCustomBitmap* Image() const;
  TlxCustomBitmap* Mask() const;
  TColor MaskColor() const { return mask_color_; }
  void SetMaskColor(TColor color) { mask_color_ = color; }
  // Image, mask and mask colour of another image information.
  void Assign(const TPersistent* source) override;
  // Copy `value` into the own bitmap (null empties it).
  virtual void SetImage(TBitmap* value);
  virtual void SetMask(TBitmap* value);
  // The image and mask at `rect` of a strip read from a system list, as a
  // 32-bit image and a monochrome mask; their pixels are taken when the
  // bitmaps are first asked for.
  void SetFromStrip(std::shared_ptr<const TlxImageStripPixels> strip, const TRect& rect);
  // Whether both bitmaps store compressed data; setting sets both.
  bool CompressData() const;
  void SetCompressData(bool compress);

 private:
  struct PendingPixels {
    std::shared_ptr<const TlxImageStripPixels> Strip;
    TRect Rect;
  };
  // Makes the bitmaps when they are not there yet, and writes pending
  // pixels into them.
  void MakeBitmaps() const;

  mutable std::unique_ptr<TlxCustomBitmap> image_;
  mutable std::unique_ptr<TlxCustomBitmap> mask_;
  // Pixels taken but not yet written into the bitmaps.
  mutable std::optional<PendingPixels> pending_;
  // The bitmaps' CompressData while they are not made.
  bool compress_data_ = false;
  TColor mask_color_ = clNone;
};

class TlxImageInfoItem : public TCollectionItem {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxImageInfoItem", &TCollectionItem::kClass, &ConstructInstance<TlxImageInfoItem>,
                                 &TlxImageInfoItem::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxImageInfoItem(TCollection* collection);
  ~TlxImageInfoItem() override;

  TlxImageInfo& ImageInfo() { return info_; }
  const TlxImageInfo& ImageInfo() const { return info_; }
  TBitmap* Image() const { return info_.Image(); }
  void SetImage(TBitmap* value) { info_.SetImage(value); }
  TBitmap* Mask() const { return info_.Mask(); }
  void SetMask(TBitmap* value) { info_.SetMask(value); }
  TColor MaskColor() const { return info_.MaskColor(); }
  void SetMaskColor(TColor color) { info_.SetMaskColor(color); }
  // True when both bitmaps store compressed data; setting sets both.
  bool CompressData() const;
  void SetCompressData(bool compress);

  void Assign(const TPersistent* source) override;

 private:
  TlxImageInfo info_;
};

class TlxImageInfoCollection : public TCollection {
 public:
  static constexpr TClass kClass{"TlxImageInfoCollection", &TCollection::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // `owner` is the image list the collection is stored with.
  explicit TlxImageInfoCollection(TPersistent* owner);

  TlxImageInfoItem* Items(int32_t index) const { return static_cast<TlxImageInfoItem*>(TCollection::Items(index)); }
  bool CompressData() const { return compress_data_; }
  // Sets every item's too.
  void SetCompressData(bool compress);

  TlxImageInfoItem* Add(TBitmap* image, TBitmap* mask, TColor mask_color);
  // An item of a strip's image (see TlxImageInfo::SetFromStrip), mask
  // colour clNone.
  TlxImageInfoItem* AddFromStrip(std::shared_ptr<const TlxImageStripPixels> strip, const TRect& rect);
  void Move(int32_t current_index, int32_t new_index);
  // -1 deletes every item.
  void Delete(int32_t index);

 protected:
  // A new item, added here or read from a stream, takes CompressData.
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  bool compress_data_ = false;
};
