#pragma once
// Charset facts that both text layout and the data layer's date names need.

#include <cstdint>

// Whether the charset's script runs right to left (Hebrew and Arabic): text
// layout mirrors such rows, and date names take their last character as the
// first one a reader sees.
bool lxCharsetReordersText(uint8_t charset);
