/*
 * Builds numbered component names and reads numbers that may be stored in more than one form. For
 * a name, the numbers that sibling components carry behind a common stem are collected, sorted,
 * and searched for the first gap. Stored numbers are read according to the type of the next value,
 * so integers and floats both end up as 32-bit integers.
 */
#include "printers/report_helpers.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/filer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"
#include "printers/units.h"

namespace {

// The positive number that follows `stem` in `name`, or 0 when the rest of
// the name is not such a number.
int64_t NumberAfterStem(std::string_view name, std::string_view stem) {
  if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem)
    return 0;
  std::string_view digits = name.substr(stem.size());
  // Longer numbers than this are no counter a user would continue.
  if (digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return 0;
  // At most nine digits get here, so the conversion cannot overflow. Leading zeros vanish: "007"
  // counts as 7.
  return std::stoll(std::string(digits));
}

}  // namespace

const std::string prDefaultName = "Default";

int32_t prNumberAt(const TStringList& list, int32_t index) { return StrToIntDef(list.Line(index), 0); }

int32_t prReadIntegerOrFloat(TReader& reader) {
  switch (reader.NextValue()) {
    case vaExtended:
    case vaDouble:
    case vaSingle:
      return prRoundToInt32(reader.ReadFloat());
    default: {
      int64_t value = reader.ReadInteger();
      return prTruncToInt32(static_cast<double>(value));
    }
  }
}

bool prHasPublishedProperty(const TObject& object, std::string_view name) {
  return object.ClassType()->Properties().Find(name) != nullptr;
}

std::string prClassNameStem1(const TObject& object) {
  std::string_view name = object.ClassName();
  // Capping the start at the name's length keeps substr from throwing on a shorter name, which
  // gives an empty result instead.
  return std::string(name.substr(std::min<size_t>(1, name.size())));
}

std::string prClassNameStem3(const TObject& object) {
  std::string_view name = object.ClassName();
  return std::string(name.substr(std::min<size_t>(3, name.size())));
}

std::string prUniqueComponentNumber(const TComponent* owner, std::string_view stem, const TComponent& component) {
  if (owner == nullptr)
    return std::string(stem);
  std::vector<int64_t> taken;
  for (int32_t i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* other = owner->Components(i);
    // The component itself is skipped, so a number it already carries still counts as free for it.
    if (other == &component || !other->InheritsFrom(component.ClassType()))
      continue;
    if (int64_t number = NumberAfterStem(other->Name(), stem); number > 0)
      taken.push_back(number);
  }
  std::sort(taken.begin(), taken.end());
  // Duplicates must go before the scan: with 1, 1, 2 the second 1 would differ from the expected 2
  // and end the search on a taken number.
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  // With 1, 2 and 4 taken, the candidate moves from 1 to 3, meets 4 and stops, so 3 is used. With
  // nothing taken it stays 1.
  int64_t free_number = 1;
  for (int64_t number : taken) {
    if (number != free_number)
      break;
    ++free_number;
  }
  return std::string(stem) + std::to_string(free_number);
}

std::string prGetEnumName(const std::vector<std::string>& value_names, int64_t value) {
  if (value < 0 || value >= static_cast<int64_t>(value_names.size()))
    return {};
  return value_names[static_cast<size_t>(value)];
}
