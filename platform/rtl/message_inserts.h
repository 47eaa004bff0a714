#pragma once
// The inserts of a system message text: "%1" to "%99" (each perhaps followed
// by a "!format!"), and the escapes "%%", "%n", "%r", "%t", "%b", "%0", "% ",
// "%." and "%!". The system hands such a text out raw when it is read without
// values; a message that shows it must fill or remove them.

#include <string>
#include <string_view>
#include <vector>

// `text` with insert n replaced by inserts[n - 1] and the escapes by what
// they stand for ("%0" ends the text). An insert without a value is removed,
// and with it what would read wrongly without it: the blank before it, a
// pair of quotes left empty, a blank left before a closing mark.
std::string FillMessageInserts(std::string_view text, const std::vector<std::string>& inserts);
