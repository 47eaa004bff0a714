#pragma once
// The system's description of an error number (errno natively, the
// GetLastError code on Windows), without a trailing full stop, for messages
// that go on after it.

#include <cstdint>
#include <string>
#include <vector>

// The text's inserts ("%1" ...) are filled from `inserts` in order; those
// without a value are removed (FillMessageInserts), so that no placeholder
// reaches a user.
std::string SystemErrorText(int32_t code, const std::vector<std::string>& inserts = {});
// The code of the last failed system call of this thread.
int32_t LastSystemError();
