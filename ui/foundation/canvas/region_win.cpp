/*
 * Keeps one GDI region handle for the life of the object and combines, compares and queries it.
 * Emptiness, bounds, shifting and hit tests accept a null handle, so a released region can still
 * be used. CombineWith writes its result into this object's own handle and creates one first if
 * there is none.
 */
#include "ui/foundation/canvas/region_win.h"

// roSet and unknown values both give RGN_COPY.
int lxRegionCombineMode(TlxRegionOperation operation) {
  switch (operation) {
    case roAdd:
      return RGN_OR;
    case roSubtract:
      return RGN_DIFF;
    case roIntersect:
      return RGN_AND;
    case roSet:
      break;
  }
  return RGN_COPY;
}

TlxRegion::TlxRegion() : handle_(CreateRectRgn(0, 0, 0, 0)) {}

TlxRegion::TlxRegion(HRGN handle) : handle_(handle) {}

TlxRegion::TlxRegion(const TRect& rect) : TlxRegion(rect.Left, rect.Top, rect.Right, rect.Bottom) {}

TlxRegion::TlxRegion(int32_t left, int32_t top, int32_t right, int32_t bottom)
    : handle_(CreateRectRgn(left, top, right, bottom)) {}

TlxRegion::~TlxRegion() { ReleaseHandle(); }

void TlxRegion::ReleaseHandle() {
  if (handle_ == nullptr)
    return;
  DeleteObject(handle_);
  handle_ = nullptr;
}

bool TlxRegion::IsEmptyRegion() const {
  RECT box;
  return handle_ == nullptr || GetRgnBox(handle_, &box) == NULLREGION;
}

TRect TlxRegion::BoundsRect() const {
  RECT box{};
  if (handle_ == nullptr || GetRgnBox(handle_, &box) == ERROR)
    return TRect();
  return TRect(box);
}

void TlxRegion::CombineWith(const TlxRegion& other, TlxRegionOperation operation) {
  // Copying a region onto itself changes nothing. The other operations do run with itself:
  // roSubtract then leaves it empty.
  if (&other == this && operation == roSet)
    return;
  // A region without a handle (released) takes part as an empty one.
  if (handle_ == nullptr)
    handle_ = CreateRectRgn(0, 0, 0, 0);
  // `other` is const, so a released one gets a temporary empty region instead of a new handle.
  // Intersecting with it empties this region; adding or subtracting it changes nothing.
  HRGN other_handle = other.handle_;
  HRGN empty = nullptr;
  if (other_handle == nullptr)
    other_handle = empty = CreateRectRgn(0, 0, 0, 0);
  // RGN_COPY ignores the second source, so `other` has to be passed as the first.
  if (operation == roSet)
    CombineRgn(handle_, other_handle, nullptr, RGN_COPY);  // copies the first source
  else
    CombineRgn(handle_, handle_, other_handle, lxRegionCombineMode(operation));
  if (empty != nullptr)
    DeleteObject(empty);
}

// A null pointer leaves this region as it is, even for roIntersect, whereas a released region
// counts as empty.
void TlxRegion::CombineWith(std::unique_ptr<TlxRegion> other, TlxRegionOperation operation) {
  if (other == nullptr)
    return;
  CombineWith(*other, operation);
}

bool TlxRegion::SameAs(const TlxRegion* other) const {
  if (other == nullptr)
    return false;
  // Must come before the handle comparison, which answers false as soon as one side has no handle.
  if (IsEmptyRegion() && other->IsEmptyRegion())
    return true;
  return SameAsHandle(other->handle_);
}

bool TlxRegion::SameAsHandle(HRGN other) const {
  if (handle_ == nullptr || other == nullptr)
    return false;
  return EqualRgn(handle_, other) != FALSE;
}

void TlxRegion::Shift(int32_t dx, int32_t dy) {
  if (handle_ != nullptr)
    OffsetRgn(handle_, dx, dy);
}

bool TlxRegion::ContainsXY(int32_t x, int32_t y) const {
  return handle_ != nullptr && PtInRegion(handle_, x, y) != FALSE;
}
