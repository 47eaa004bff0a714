#pragma once
// A control's size limits as a form description stores them: the four
// extents of TSizeConstraints as published properties, each stored when it
// is set (not 0). The control that owns the object hears every change and
// applies the new limits.

#include <cstdint>
#include <functional>

#include "platform/rtl/persistent.h"
#include "platform/toolkit/size_constraints.h"

class TPropertyListBuilder;

class TPublishedSizeConstraints : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TSizeConstraints", &TPersistent::kClass, nullptr,
                                 &TPublishedSizeConstraints::Publish};
  const TClass* ClassType() const override { return &kClass; }

  // `changed` runs after each change with the new limits.
  TPublishedSizeConstraints(TPersistent* owner, std::function<void(const TSizeConstraints&)> changed)
      : owner_(owner), changed_(std::move(changed)) {}

  const TSizeConstraints& Value() const { return value_; }
  void SetValue(const TSizeConstraints& value);

  int32_t MaxHeight() const { return value_.MaxHeight; }
  int32_t MaxWidth() const { return value_.MaxWidth; }
  int32_t MinHeight() const { return value_.MinHeight; }
  int32_t MinWidth() const { return value_.MinWidth; }
  void SetMaxHeight(int32_t value);
  void SetMaxWidth(int32_t value);
  void SetMinHeight(int32_t value);
  void SetMinWidth(int32_t value);

  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
  std::function<void(const TSizeConstraints&)> changed_;
  TSizeConstraints value_;
};
