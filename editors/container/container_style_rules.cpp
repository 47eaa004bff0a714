/*
 * Turns style value numbers into names, picks default borders, and walks the linked styles and
 * controllers through which a value can be inherited. Both walks note the links already met, so a
 * chain that loops still ends: the value search then returns null, and the controller check
 * answers that the style is not reached. Nothing is kept between calls.
 */
#include "editors/container/container_style_rules.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by style value, so the order must follow the csv constants: value 4 gives "Font" because
// csvFont is 4.
constexpr std::array<const char*, kLxContainerStyleValueCount> kValueNames = {
    "BorderColor", "BorderStyle", "Color",     "Edges",     "Font",
    "HotTrack",    "Shadow",      "TextColor", "TextStyle", "TransparentBorder",
};

// Notes a link; true when it was met before.
bool Visited(std::vector<const void*>& seen, const void* link) {
  if (std::find(seen.begin(), seen.end(), link) != seen.end())
    return true;
  seen.push_back(link);
  return false;
}

}  // namespace

bool lxContainerStyleValueName(int32_t value, std::string& name) {
  if (value < 0 || value >= kLxContainerStyleValueCount) {
    name.clear();
    return false;
  }
  name = kValueNames[static_cast<size_t>(value)];
  return true;
}

TlxContainerBorderStyle lxBorderStyleOfLookAndFeel(TlxLookAndFeelKind kind) {
  switch (kind) {
    case lfFlat:
      return cbsFlat;
    case lfStandard:
      return cbs3D;
    case lfUltraFlat:
      return cbsUltraFlat;
    case lfOffice11:
      return cbsOffice11;
  }
  return cbs3D;
}

TlxContainerBorderStyle lxStateBorderStyle(TlxContainerBorderStyle master, TlxContainerStateItem state,
                                           bool hot_track) {
  if (!hot_track || (state != csActive && state != csHotTrack))
    return master;
  // With HotTrack on, a cbsSingle master gives cbsThick for csActive; csDisabled has already
  // returned cbsSingle above.
  switch (master) {
    case cbsNone:
      return cbsFlat;
    case cbsSingle:
    case cbsThick:
      return cbsThick;
    case cbsFlat:
    case cbs3D:
      return cbs3D;
    case cbsUltraFlat:
    case cbsOffice11:
      return master;
  }
  return master;
}

const IlxStyleChainLink* lxFindStyleValueHolder(const IlxStyleChainLink* style, TlxContainerStyleValue value) {
  std::vector<const void*> seen;
  for (const IlxStyleChainLink* link = style; link != nullptr; link = link->ControllerStateStyle()) {
    if (Visited(seen, link))
      return nullptr;
    if (link->HoldsValue(value))
      return link;
  }
  return nullptr;
}

bool lxControllerChainLeadsTo(const IlxStyleControllerLink* controller, const void* style) {
  std::vector<const void*> seen;
  for (const IlxStyleControllerLink* link = controller; link != nullptr; link = link->NormalStyleController()) {
    // Compared before the loop test, so a controller whose own normal style is the given one is
    // found on the first step.
    if (link->NormalStyleIdentity() == style)
      return true;
    // A chain that already loops without this style cannot reach it.
    if (Visited(seen, link))
      return false;
  }
  return false;
}
