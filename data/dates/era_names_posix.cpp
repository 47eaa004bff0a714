#include "data/dates/era_names.h"

// Natively there is no platform locale data: the tables' names serve.
std::vector<std::string> lxPlatformEraNames(int32_t /*calendar_type*/) { return {}; }
