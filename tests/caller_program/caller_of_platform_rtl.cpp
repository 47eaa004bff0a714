// A caller's program linking only the run-time layer: a sorted string list.
#include <string>

#include "platform/rtl/strings.h"
#include "tests/caller_program/caller_check.h"

int main() {
  return caller_check::CheckLibraryWork("caller_of_platform_rtl", [] {
    TStringList names;
    for (const char* name : {"Zeitplan der Woche", "Angebot an den Kunden", "Monatsbericht"})
      names.Add(name);
    names.Sort();
    return names.Count() == 3 && names[0] == "Angebot an den Kunden" && names[2] == "Zeitplan der Woche";
  });
}
