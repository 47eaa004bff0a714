// The platform's era names: EnumCalendarInfoExEx with CAL_SERASTRING for
// the user's locale. Windows lists every era of a calendar, oldest first;
// Wine 8 gives only the current era's name, and only when the locale's own
// calendar is asked (ja-JP: "令和"; zh-TW: "民國"; th-TH: "พ.ศ."; ko-KR an
// empty name; no Hijri name).
#include <windows.h>

#include "data/dates/era_names.h"
#include "platform/rtl/text.h"

namespace {

BOOL CALLBACK CollectEraName(LPWSTR name, CALID /*calendar*/, LPWSTR /*reserved*/, LPARAM names) {
  std::u16string text(reinterpret_cast<const char16_t*>(name));
  if (!text.empty())
    reinterpret_cast<std::vector<std::string>*>(names)->push_back(Utf16ToUtf8(text));
  return TRUE;
}

}  // namespace

std::vector<std::string> lxPlatformEraNames(int32_t calendar_type) {
  std::vector<std::string> names;
  if (!EnumCalendarInfoExEx(CollectEraName, LOCALE_NAME_USER_DEFAULT, static_cast<CALID>(calendar_type), nullptr,
                            CAL_SERASTRING, reinterpret_cast<LPARAM>(&names)))
    names.clear();
  return names;
}
