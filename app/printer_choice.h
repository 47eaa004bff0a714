#pragma once
// The printer the user chose, kept by name in the program INI. A stored
// printer that is no longer installed must not be replaced by another one
// without a word: no printer is selected then, the user hears of it once at
// start-up, a print run is refused until one is chosen, and the stored name
// stays until the user picks another printer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stored name and the combo item it named at start-up.
struct StoredPrinter {
  std::string name;
  // The item's index, -1 when the name names none (an empty name never does).
  int32_t index = -1;

  // A printer was stored and none of the items is it any more.
  bool Missing() const;
};

// Finds the stored printer among the combo's items ("Default" first, then
// the installed printers). Letter case does not count, nor do blanks around
// a name, which an INI file cannot keep.
StoredPrinter FindStoredPrinter(const std::vector<std::string>& items, std::string stored_name);

// The name that goes back to the settings at exit: the stored one, as it
// was written, while the selection is still the one made from it at
// start-up; otherwise the selected item's text (empty without one). An
// item whose text is empty names no printer the user could have chosen (a
// combo box whose list window a close request destroyed answers so): the
// stored name stays.
std::string PrinterNameToStore(const StoredPrinter& stored, int32_t selected_index, const std::string& selected_text);

// The number of the chosen printer among the printers installed now, as the
// platform's printer object counts them: -1 for "Default" (item 0), else the
// position of its name. None when the chosen printer is no longer installed
// (the list was filled at start-up; a printer removed since would otherwise
// shift another into its place).
std::optional<int32_t> InstalledPrinterIndex(int32_t selected_index, std::string_view selected_name,
                                             const std::vector<std::string>& installed);

// What the user is told.
std::string MissingPrinterMessage(std::string_view name);
// The system lists no printer at all: "Default" names none either.
std::string NoPrinterInstalledMessage();
std::string NoPrinterSelectedMessage();
std::string PrinterGoneMessage(std::string_view name);
