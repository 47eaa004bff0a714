/*
 * Asks Windows for calendar information through the ANSI query and turns the year-month format
 * into UTF-8. The function is fetched by name for each call, and a missing module or function ends
 * in 0, the same answer as a failed query.
 */
#include <windows.h>

#include "data/dates/calendar_info.h"
#include "platform/rtl/text.h"

namespace {

using TGetCalendarInfoA = int(WINAPI*)(LCID, CALID, CALTYPE, LPSTR, int, LPDWORD);

// Text of the ANSI code page as UTF-8.
std::string AnsiToUtf8(const char* text, int length) {
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
  if (wide_length <= 0)
    return {};
  std::u16string wide(static_cast<size_t>(wide_length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, length, reinterpret_cast<LPWSTR>(wide.data()), wide_length);
  return Utf16ToUtf8(wide);
}

}  // namespace

int32_t lxGetCalendarInfo(uint32_t locale, int32_t calendar, uint32_t type, char* buffer, int32_t size,
                          uint32_t* number) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr)
    return 0;
  const auto query =
      reinterpret_cast<TGetCalendarInfoA>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetCalendarInfoA")));
  if (query == nullptr)
    return 0;
  DWORD value = 0;
  const int written = query(static_cast<LCID>(locale), static_cast<CALID>(calendar), static_cast<CALTYPE>(type), buffer,
                            size, number != nullptr ? &value : nullptr);
  // Written after a failed query too, where it is 0 unless the query set it.
  if (number != nullptr)
    *number = static_cast<uint32_t>(value);
  return written;
}

std::optional<std::string> lxGetCalendarYearMonthFormat(int32_t calendar_type) {
  char format[256];
  const int32_t written = lxGetCalendarInfo(kLxUserDefaultLocale, calendar_type, kLxCalendarYearMonthFormat, format,
                                            static_cast<int32_t>(sizeof format), nullptr);
  // The count includes the terminating zero: 8 means 7 characters, 1 an empty format and 0 a
  // failure, so the last two both give none.
  if (written <= 1)
    return std::nullopt;
  return AnsiToUtf8(format, written - 1);
}
