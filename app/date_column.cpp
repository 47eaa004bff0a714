/*
 * Builds 24 sample texts, two for each month of 2088: January, for instance, gives the 28th at
 * 10:58:58 and at 22:58:58.
 */
#include "app/date_column.h"

#include "platform/rtl/date_text.h"
#include "platform/rtl/date_time.h"

std::vector<std::string> WidestDateTimeCandidates(const TFormatSettings& settings) {
  std::vector<std::string> texts;
  for (int month = 1; month <= 12; ++month) {
    for (int hour : {10, 22}) {
      const TDateTime value = EncodeDate(2088, month, 28) + EncodeTime(hour, 58, 58, 0);
      texts.push_back(DateTimeToStr(value, settings));
    }
  }
  return texts;
}
