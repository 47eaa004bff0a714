// A failed system call as a user reads it: the caller's German description
// first, then the system's number for whoever looks into it, and no number
// at all when the system gave none (a bare "0" told users nothing).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {

TEST(OSError, TheDescriptionLeadsAndOnlyARealCodeFollows) {
  struct Case {
    uint32_t code;
    const char* description;
    const char* expected;
  };
  const Case cases[] = {
      {0, "Das System hat das Fenster „TfmMain“ abgelehnt, ohne einen Grund zu nennen",
       "Das System hat das Fenster „TfmMain“ abgelehnt, ohne einen Grund zu nennen"},
      {1400, "Das System konnte das Fenster „TfmMain“ nicht erstellen: Ungültiges Fensterhandle",
       "Das System konnte das Fenster „TfmMain“ nicht erstellen: Ungültiges Fensterhandle (Systemfehler 1400)"},
      {4294967295u, "Zugriff verweigert", "Zugriff verweigert (Systemfehler 4294967295)"},
  };
  for (const Case& c : cases) {
    const EOSError error(c.code, c.description);
    EXPECT_EQ(error.Message(), c.expected);
    EXPECT_EQ(error.ErrorCode(), c.code);
  }
}

}  // namespace
