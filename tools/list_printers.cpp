// Lists the printers a Wine prefix knows, as a program of the prefix sees
// them: one line "printer <name>" for each, then "default <name>" when a
// default printer is set, then "end". scripts/run asks it whether the
// prefix has learnt the print server's printers before it starts the
// program; the learning itself happens as this process loads the print
// spooler's library, when it is the first process of the prefix's session
// to do so.
//
//   list_printers.exe [--stay]
//
// With --stay it stays until it is ended: while it lives, no process of the
// session learns the printers again (see scripts/environment.sh).
#include <cstdio>
#include <string>
#include <string_view>

#include "app/program_failure_win.h"
#include "platform/toolkit/printers.h"

namespace {

void ListPrinters() {
  TPrinter printer;
  const TStringList& names = printer.Printers();
  for (int32_t i = 0; i < names.Count(); ++i)
    std::printf("printer %s\n", names[i].c_str());
  if (names.Count() == 0)
    return;
  // A prefix may list printers and name none the default.
  std::string device;
  std::string driver;
  std::string port;
  try {
    printer.SetPrinterIndex(-1);
    printer.GetPrinter(device, driver, port);
  } catch (const Exception&) {
    return;
  }
  if (!device.empty())
    std::printf("default %s\n", device.c_str());
}

int ListPrintersAndStay(bool stay) {
  ListPrinters();
  std::printf("end\n");
  std::fflush(stdout);
  if (stay)
    Sleep(INFINITE);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stay = argc > 1 && std::string_view(argv[1]) == "--stay";
  return RunReportingFailure([stay] { return ListPrintersAndStay(stay); });
}
