/*
 * Describes errno values as text and reads the calling thread's errno.
 */
#include <errno.h>
#include <string.h>

#include "platform/rtl/message_inserts.h"
#include "platform/rtl/system_error.h"

std::string SystemErrorText(int32_t code, const std::vector<std::string>& inserts) {
  char buffer[256] = {};
  // The GNU strerror_r may return a string outside `buffer`, so its result is what gets read.
  return FillMessageInserts(strerror_r(code, buffer, sizeof buffer), inserts);
}

int32_t LastSystemError() { return errno; }
