#pragma once
// The frame's bevels as every windowed class that publishes them stores
// them, each only where it differs from the window control's default.

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/property.h"
#include "platform/toolkit/win_control.h"

// The stored names of TBevelCut, in its order (the panel's own bevels use
// them too).
inline const std::vector<std::string>& BevelCutNames() {
  static const std::vector<std::string> names{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  return names;
}

template <class T>
void PublishBevels(TTypedPropertyBuilder<T>& p) {
  const TWindowBevels defaults;
  const std::vector<std::string>& cuts = BevelCutNames();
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
