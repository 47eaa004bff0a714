/*
 * Holds what a fill looks like and makes the GDI brush for it only when Handle() is called.
 * Setters that alter something end in Changed(), after which Handle() builds from the fields
 * again. A bitmap that is not empty outranks colour and style. Before reuse, a handle made from a
 * system colour is checked against that colour's present value.
 */
#include "platform/toolkit/brush.h"

#include <array>

#include "platform/toolkit/bitmap.h"

void TBrush::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TBrush*>(source);
  if (other == nullptr) {
    TGraphicsObject::Assign(source);
    return;
  }
  if (color_ == other->color_ && style_ == other->style_ && bitmap_ == other->bitmap_)
    return;
  color_ = other->color_;
  style_ = other->style_;
  bitmap_ = other->bitmap_;
  Changed();
}

void TBrush::SetColor(TColor color) {
  // Setting the same colour on a clear brush still counts as a change, as it turns solid.
  if (color == color_ && style_ != bsClear) {
    if (HandleIsStale())
      Changed();
    return;
  }
  color_ = color;
  // A colour means a fill: a clear brush becomes solid again.
  if (style_ == bsClear)
    style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_)
    return;
  style_ = style;
  Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
  if (bitmap == bitmap_)
    return;
  bitmap_ = bitmap;
  Changed();
}

bool TBrush::HandleIsStale() const {
  const bool made_from_color = bitmap_ == nullptr && style_ != bsClear;
  return handle_ != nullptr && made_from_color && IsSystemColor(color_) && ColorToColorRef(color_) != made_from_;
}

HBRUSH TBrush::Handle() {
  if (HandleIsStale())
    Changed();
  if (handle_ != nullptr)
    return static_cast<HBRUSH>(handle_);
  owns_handle_ = true;
  made_from_ = ColorToColorRef(color_);
  if (bitmap_ != nullptr && !bitmap_->Empty()) {
    handle_ = CreatePatternBrush(bitmap_->Handle());
  } else if (style_ == bsClear) {
    // Stock objects belong to the system, so the handle is marked as not owned.
    handle_ = GetStockObject(NULL_BRUSH);
    owns_handle_ = false;
  } else if (style_ == bsSolid) {
    handle_ = CreateSolidBrush(ColorToColorRef(color_));
  } else {
    static constexpr std::array<int, 6> kHatches{HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                                 HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
    // The styles count from bsHorizontal = 2, so bsCross (6) takes entry 4, HS_CROSS; the table
    // must keep the enum's order.
    handle_ = CreateHatchBrush(kHatches[style_ - bsHorizontal], ColorToColorRef(color_));
  }
  return static_cast<HBRUSH>(handle_);
}
