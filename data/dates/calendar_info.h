#pragma once
// Calendar information from the platform: the ANSI query by locale and
// calendar type, and the calendar's own year-month format built on it.

#include <cstdint>
#include <optional>
#include <string>

// The platform's calendar information query (GetCalendarInfoA), looked up
// by name in Kernel32 on every call: the characters written to `buffer`
// (or, with CAL_RETURN_NUMBER in `type`, the size of the number written to
// `number`); 0 when the platform has no such query or fails. `buffer` and
// `number` may be null when the call asks for neither.
int32_t lxGetCalendarInfo(uint32_t locale, int32_t calendar, uint32_t type, char* buffer, int32_t size,
                          uint32_t* number);

// The query's type of a calendar's year-month format, and the user
// locale's id, as the platform numbers them.
inline constexpr uint32_t kLxCalendarYearMonthFormat = 0x2F;  // CAL_SYEARMONTH
inline constexpr uint32_t kLxUserDefaultLocale = 0x400;       // LOCALE_USER_DEFAULT

// The year-month format of the calendar type in the user's locale, as
// UTF-8; none when the platform answers nothing.
std::optional<std::string> lxGetCalendarYearMonthFormat(int32_t calendar_type);
