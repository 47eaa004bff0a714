#pragma once
// The text of the exception being handled, for reports that must name it
// whatever it is. Header only, with nothing but the standard library: the
// stand-ins for outside programs, which link no library of the project,
// use it too.

#include <exception>
#include <string>
#include <string_view>

// What the exception being handled says: its what(), or `unknown` for one
// that is no std::exception. Call only from a catch block.
inline std::string CurrentExceptionText(std::string_view unknown) {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return std::string(unknown);
  }
}
