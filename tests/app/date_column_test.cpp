// The texts among which the "Datum" column looks for its widest date: the
// locale's short date and long time, before and after noon, in every month.
#include "app/date_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(WidestDateTimeCandidates, GiveTheLocalesDateAndTimeBeforeAndAfterNoonInEveryMonth) {
  const struct {
    const char* locale;
    const TFormatSettings& settings;
    std::vector<std::string> among;
  } cases[] = {
      {"de-DE", GermanFormatSettings(), {"28.01.2088 10:58:58", "28.12.2088 22:58:58"}},
      {"en-US", EnglishFormatSettings(), {"1/28/2088 10:58:58 AM", "12/28/2088 10:58:58 PM"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> texts = WidestDateTimeCandidates(c.settings);
    EXPECT_EQ(texts.size(), 24u) << c.locale;
    for (const std::string& text : c.among)
      EXPECT_TRUE(Holds(texts, text)) << c.locale << ": " << text;
  }
}

}  // namespace
