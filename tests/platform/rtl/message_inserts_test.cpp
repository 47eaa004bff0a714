/*
 * Tables of message texts check how FillMessageInserts puts numbered values into a text, resolves
 * its % escapes and tidies up where a value is lacking.
 */
#include "platform/rtl/message_inserts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct InsertCase {
  std::string text;
  std::vector<std::string> inserts;
  std::string expected;
};

TEST(FillMessageInserts, FillsInsertsByNumberWithOrWithoutAFormat) {
  // All digits after the % count: with twelve values %12 gives the twelfth, l, and not a followed
  // by 2. A format between exclamation marks is dropped, so %1!d! gives just 7, and %0 ends the
  // text.
  const InsertCase cases[] = {
      {"Bad EXE format for %1.", {"C:\\x\\handler.txt"}, "Bad EXE format for C:\\x\\handler.txt."},
      {"%1 is not a valid Win32 application.", {"C:\\a.exe"}, "C:\\a.exe is not a valid Win32 application."},
      {"%2 before %1", {"eins", "zwei"}, "zwei before eins"},
      {"value %1!d! of %2!s!", {"7", "x"}, "value 7 of x"},
      {"%12 and %1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, "l and a"},
      {"100%% done%n%tnext%b!%0 never shown", {}, "100% done\n\tnext !"},
      {"keep %z and % . and %. and %!", {}, "keep %z and  . and . and !"},
      {"trailing %", {}, "trailing %"},
  };
  for (const InsertCase& c : cases)
    EXPECT_EQ(FillMessageInserts(c.text, c.inserts), c.expected) << c.text;
}

TEST(FillMessageInserts, RemovesInsertsWithoutAValueAndTheBlanksAroundThem) {
  // An insert without a value takes the quotes or brackets around it along, and one blank: "file
  // '%1' could" becomes "file could".
  const InsertCase cases[] = {
      {"Bad EXE format for %1.", {}, "Bad EXE format for."},
      {"%1 is not a valid Win32 application.", {}, "is not a valid Win32 application."},
      {"The file '%1' could not be opened.", {}, "The file could not be opened."},
      {"The file \"%1\" is in use", {}, "The file is in use"},
      {"Between %1 and %2 nothing", {"a"}, "Between a and nothing"},
      {"At the end %3", {"a"}, "At the end"},
      {"line one%n%1 is gone", {}, "line one\nis gone"},
      {"Error (%1) while reading", {}, "Error while reading"},
      {"glued%1text", {}, "gluedtext"},
  };
  for (const InsertCase& c : cases)
    EXPECT_EQ(FillMessageInserts(c.text, c.inserts), c.expected) << c.text;
}

}  // namespace
