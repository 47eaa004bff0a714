/*
 * Funnels every change of a control's four size limits through SetValue, which stores the new set
 * and then tells the owner through its callback. The setters for a single extent copy the current
 * limits, change one field and pass the whole set on.
 */
#include "platform/toolkit/published_size_constraints.h"

#include "platform/rtl/property.h"

namespace {

// `limits` with one of its extents changed.
TSizeConstraints WithLimit(TSizeConstraints limits, int32_t TSizeConstraints::*extent, int32_t value) {
  limits.*extent = value;
  return limits;
}

}  // namespace

void TPublishedSizeConstraints::SetValue(const TSizeConstraints& value) {
  // Equal limits end here, so the callback runs only for a real change.
  if (value_ == value)
    return;
  // Stored before the callback runs, so a callback that reads Value already sees the new limits.
  value_ = value;
  if (changed_)
    changed_(value_);
}

void TPublishedSizeConstraints::SetMaxHeight(int32_t value) {
  SetValue(WithLimit(value_, &TSizeConstraints::MaxHeight, value));
}

void TPublishedSizeConstraints::SetMaxWidth(int32_t value) {
  SetValue(WithLimit(value_, &TSizeConstraints::MaxWidth, value));
}

void TPublishedSizeConstraints::SetMinHeight(int32_t value) {
  SetValue(WithLimit(value_, &TSizeConstraints::MinHeight, value));
}

void TPublishedSizeConstraints::SetMinWidth(int32_t value) {
  SetValue(WithLimit(value_, &TSizeConstraints::MinWidth, value));
}

void TPublishedSizeConstraints::Assign(const TPersistent* source) {
  // Only the limits are copied; the owner and the callback stay this object's own.
  if (const auto* other = dynamic_cast<const TPublishedSizeConstraints*>(source)) {
    SetValue(other->value_);
    return;
  }
  TPersistent::Assign(source);
}

void TPublishedSizeConstraints::Publish(TPropertyListBuilder& properties) {
  using C = TPublishedSizeConstraints;
  auto p = properties.For<C>();
  p.Integer("MaxHeight", &C::MaxHeight, &C::SetMaxHeight, 0);
  p.Integer("MaxWidth", &C::MaxWidth, &C::SetMaxWidth, 0);
  p.Integer("MinHeight", &C::MinHeight, &C::SetMinHeight, 0);
  p.Integer("MinWidth", &C::MinWidth, &C::SetMinWidth, 0);
}
