#pragma once
// What the file list's "Datum" column must hold to show a date whole: its
// cells show a file's date as the short date and long time of the user's
// locale, whose length varies with the locale (an English time carries
// "AM" or "PM", a German one does not).

#include <string>
#include <vector>

#include "platform/rtl/format_settings.h"

// The texts among which the widest date and time of `settings` lies: a day
// with two digits in every month (a locale may write the month's name),
// before and after noon (a 12-hour clock writes its markers), each with
// two-digit hours, minutes and seconds.
std::vector<std::string> WidestDateTimeCandidates(const TFormatSettings& settings);
