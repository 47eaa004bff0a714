#include "platform/toolkit/published_size_constraints.h"

#include "platform/rtl/property.h"

void TPublishedSizeConstraints::SetValue(const TSizeConstraints& value) {
  if (value_ == value)
    return;
  value_ = value;
  if (changed_)
    changed_(value_);
}

void TPublishedSizeConstraints::SetMaxHeight(int32_t value) {
  TSizeConstraints limits = value_;
  limits.MaxHeight = value;
  SetValue(limits);
}

void TPublishedSizeConstraints::SetMaxWidth(int32_t value) {
  TSizeConstraints limits = value_;
  limits.MaxWidth = value;
  SetValue(limits);
}

void TPublishedSizeConstraints::SetMinHeight(int32_t value) {
  TSizeConstraints limits = value_;
  limits.MinHeight = value;
  SetValue(limits);
}

void TPublishedSizeConstraints::SetMinWidth(int32_t value) {
  TSizeConstraints limits = value_;
  limits.MinWidth = value;
  SetValue(limits);
}

void TPublishedSizeConstraints::Assign(const TPersistent* source) {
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
