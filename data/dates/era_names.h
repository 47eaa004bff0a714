#pragma once
// Era names of the non-Gregorian calendars, for reading a date whose format
// begins with the era ("g"). The platform names eras where its locale data
// has them; a calendar table carries its own names for the rest.

#include <cstdint>
#include <string>
#include <vector>

class TlxCustomCalendarTable;

// The era names the platform gives for the calendar type in the user's
// locale, oldest first, empty names left out; none natively.
std::vector<std::string> lxPlatformEraNames(int32_t calendar_type);

// One name per era of the table, oldest first: the platform's when it names
// every era of the table, else the table's own.
std::vector<std::string> lxEraNamesOf(const TlxCustomCalendarTable& table);

// The index of the first era whose name contains `text` (at most the first
// seven names count); -1 for an empty text or no such era.
int32_t lxFindEraByText(const std::vector<std::string>& names, const std::string& text);
