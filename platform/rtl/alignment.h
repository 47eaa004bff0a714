#pragma once
// Horizontal alignment of a value in its cell or control. Fields report it;
// edits, editors and grids draw with it.

#include <cstdint>
#include <string>
#include <vector>

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// The values' names in stored forms, in the order of the enumeration.
inline const std::vector<std::string>& AlignmentNames() {
  static const std::vector<std::string> names{"taLeftJustify", "taRightJustify", "taCenter"};
  return names;
}
