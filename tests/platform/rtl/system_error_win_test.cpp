// The system's error texts as messages show them: without a full stop at the
// end, and without the placeholders some of them are written with. Windows
// only: the native texts have no placeholders.
#ifdef _WIN32

#include "platform/rtl/system_error.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(SystemErrorText, InsertsAreFilledOrRemoved) {
  // "%1 is not a valid Win32 application." and its kin name the program.
  const std::string filled = SystemErrorText(ERROR_BAD_EXE_FORMAT, {"C:\\Programme\\kein-programm.txt"});
  EXPECT_NE(filled.find("C:\\Programme\\kein-programm.txt"), std::string::npos) << filled;
  EXPECT_EQ(filled.find('%'), std::string::npos) << filled;

  const std::string removed = SystemErrorText(ERROR_BAD_EXE_FORMAT);
  EXPECT_FALSE(removed.empty());
  EXPECT_EQ(removed.find('%'), std::string::npos) << removed;
  EXPECT_NE(removed.back(), '.');
  EXPECT_NE(removed.back(), ' ');
}

}  // namespace

#endif  // _WIN32
