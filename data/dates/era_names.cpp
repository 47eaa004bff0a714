#include "data/dates/era_names.h"

#include <algorithm>

#include "data/dates/calendar_table.h"

namespace {

constexpr size_t kMaxEraNames = 7;

}  // namespace

std::vector<std::string> lxEraNamesOf(const TlxCustomCalendarTable& table) {
  const TlxEras& eras = table.Eras();
  std::vector<std::string> names = lxPlatformEraNames(table.WindowsCalendarType());
  if (static_cast<int32_t>(names.size()) == eras.Count())
    return names;
  // A platform that names only some eras (Wine knows only the current
  // Japanese one) cannot be matched era by era.
  names.clear();
  for (int32_t i = 0; i < eras.Count(); ++i)
    names.push_back(eras.Era(i)->Name());
  return names;
}

int32_t lxFindEraByText(const std::vector<std::string>& names, const std::string& text) {
  if (text.empty())
    return -1;
  const size_t count = std::min(names.size(), kMaxEraNames);
  for (size_t i = 0; i < count; ++i)
    if (!names[i].empty() && names[i].find(text) != std::string::npos)
      return static_cast<int32_t>(i);
  return -1;
}
