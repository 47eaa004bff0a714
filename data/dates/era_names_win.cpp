// The platform's era names: EnumCalendarInfoExEx with CAL_SERASTRING for
// the user's locale. Windows lists every era of a calendar, oldest first;
// Wine 8 gives only the current era's name, and only when the locale's own
// calendar is asked (ja-JP: "令和"; zh-TW: "民國"; th-TH: "พ.ศ."; ko-KR an
// empty name; no Hijri name).
#include <windows.h>

#include <utility>

#include "data/dates/era_names.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/callback_error.h"

namespace {

struct EraNameSearch {
  std::vector<std::string> names;
  TCallbackError error;
};

BOOL CALLBACK CollectEraName(LPWSTR name, CALID /*calendar*/, LPWSTR /*reserved*/, LPARAM data) {
  auto* search = reinterpret_cast<EraNameSearch*>(data);
  return search->error.Run([&] {
    const std::u16string text(reinterpret_cast<const char16_t*>(name));
    if (!text.empty())
      search->names.push_back(Utf16ToUtf8(text));
  });
}

}  // namespace

std::vector<std::string> lxPlatformEraNames(int32_t calendar_type) {
  EraNameSearch search;
  const bool listed = EnumCalendarInfoExEx(CollectEraName, LOCALE_NAME_USER_DEFAULT, static_cast<CALID>(calendar_type),
                                           nullptr, CAL_SERASTRING, reinterpret_cast<LPARAM>(&search)) != FALSE;
  search.error.ThrowIfAny();
  if (!listed)
    return {};
  return std::move(search.names);
}
