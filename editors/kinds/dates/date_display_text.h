#pragma once
// The text a date editor shows for a value it is not editing, which is
// also what a grid's date cells show: the locale's short date, and its time
// when the value has a time of day, exactly as lxDateTimeToEditText writes
// them without a mask.
//
// A grid asks for many such texts at a time, and the system reads the
// locale's pictures anew for every value. Here each locale's pictures are
// read once: a picture made of numbers and separators only (days, months,
// two- or four-digit years, hours, minutes, seconds) is then written
// directly. Any other picture (names, eras, time markers, quoted text), a
// calendar that is not Gregorian and a date the system writes specially go
// to lxDateTimeToEditText as before.

#include <string>

#include "platform/rtl/date_time.h"

std::string lxDateDisplayText(TDateTime date);
