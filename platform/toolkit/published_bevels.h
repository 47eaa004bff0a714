#pragma once
// The frame's bevels as every windowed class that publishes them stores
// them, each only where it differs from the window control's default.

#include <optional>

#include "platform/rtl/property.h"
#include "platform/toolkit/win_control.h"

template <class T>
void PublishBevels(TTypedPropertyBuilder<T>& p) {
  const TWindowBevels defaults;
  const std::vector<std::string> cuts = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  p.SetOf(
      "BevelEdges", [](const T& control) { return control.BevelEdges().Bits(); },
      [](T& control, uint32_t bits) { control.SetBevelEdges(TBevelEdges::FromBits(bits & 0xF)); },
      {"beLeft", "beTop", "beRight", "beBottom"}, defaults.Edges.Bits());
  p.Enumeration("BevelInner", &T::BevelInner, &T::SetBevelInner, cuts, std::optional{defaults.Inner});
  p.Enumeration("BevelOuter", &T::BevelOuter, &T::SetBevelOuter, cuts, std::optional{defaults.Outer});
  p.Enumeration("BevelKind", &T::BevelKind, &T::SetBevelKind, {"bkNone", "bkTile", "bkSoft", "bkFlat"},
                std::optional{defaults.Kind});
  p.Integer("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, defaults.Width);
}
