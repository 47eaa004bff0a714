#include "data/dates/calendar_info.h"

// Natively there is no platform calendar information.
int32_t lxGetCalendarInfo(uint32_t /*locale*/, int32_t /*calendar*/, uint32_t /*type*/, char* /*buffer*/,
                          int32_t /*size*/, uint32_t* /*number*/) {
  return 0;
}

std::optional<std::string> lxGetCalendarYearMonthFormat(int32_t /*calendar_type*/) { return std::nullopt; }
