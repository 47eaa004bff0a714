// The stored printer found among the combo's items, what goes back at exit,
// and the chosen printer looked up among the printers installed now.
#include "app/printer_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The indexes expected in the first two tests are places in this list, so a new entry belongs at
// the end. Entry 0 is the default printer's item, not an installed printer's name.
const Names kItems{"Default", "PDF", "Datei", "Büro Süd", "Abteilung 3"};

// Index -1 stands both for a printer that is not found and for no stored name; only Missing()
// tells them apart. A blank name counts as none stored. The whole name must match: "DATEI " gives
// 2, but "Büro" does not find "Büro Süd".
TEST(PrinterChoice, TheStoredNameIsFoundIgnoringLetterCaseAndBlanks) {
  const struct {
    const char* stored;
    int32_t index;
    bool missing;
  } cases[] = {
      {"Datei", 2, false},    {"datei", 2, false},   {"DATEI ", 2, false},   {"büro süd", 3, false},
      {"BÜRO SÜD", 3, false}, {"default", 0, false}, {"Abgebaut", -1, true}, {"Büro", -1, true},
      {"", -1, false},        {"   ", -1, false},    {"Datei 2", -1, true},
  };
  for (const auto& c : cases) {
    const StoredPrinter stored = FindStoredPrinter(kItems, c.stored);
    EXPECT_EQ(stored.index, c.index) << c.stored;
    EXPECT_EQ(stored.Missing(), c.missing) << c.stored;
    EXPECT_EQ(stored.name, c.stored) << "the name is kept as written";
  }
}

// The stored spelling survives while the selection stays where it was found: "datei" is found at
// 2, and with 2 still selected "datei" goes back, not "Datei". Clearing a found printer, selection
// -1, stores an empty name, whereas -1 for a missing one keeps its name.
TEST(PrinterChoice, TheStoredNameGoesBackUnlessAnotherPrinterWasPicked) {
  const StoredPrinter missing = FindStoredPrinter(kItems, "Abgebaut");
  const StoredPrinter found = FindStoredPrinter(kItems, "datei");
  const StoredPrinter none = FindStoredPrinter(kItems, "");
  const struct {
    const char* name;
    // Refers to one of the three locals above, which must outlive the table.
    const StoredPrinter& stored;
    int32_t selected;
    const char* text;
    const char* kept;
  } cases[] = {
      {"missing, nothing picked", missing, -1, "", "Abgebaut"},
      {"missing, another picked", missing, 1, "PDF", "PDF"},
      {"missing, Default picked", missing, 0, "Default", "Default"},
      {"found, unchanged: written as it was", found, 2, "Datei", "datei"},
      {"found, another picked", found, 1, "PDF", "PDF"},
      {"found, selection cleared", found, -1, "", ""},
      {"none stored, none picked", none, -1, "", ""},
      {"none stored, one picked", none, 3, "Büro Süd", "Büro Süd"},
      // A combo box whose list window went with a close request names an
      // item with no text: no printer the user chose.
      {"found, an item without a name", found, 0, "", "datei"},
      {"found, an item of blanks", found, 1, "  ", "datei"},
      {"missing, an item without a name", missing, 0, "", "Abgebaut"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrinterNameToStore(c.stored, c.selected, c.text), c.kept) << c.name;
}

// The result is an index into the installed names, with -1 for the default printer and nullopt for
// none. The text decides, not the position: "Datei" at combo index 2 is 1 in at_start and 0 in
// one_removed. Going by position, the removed "Abteilung 3" at combo index 1 would turn into
// "Datei".
TEST(PrinterChoice, TheChosenPrinterIsLookedUpAmongThoseInstalledNow) {
  const Names at_start{"Abteilung 3", "Datei", "PDF"};
  const Names one_removed{"Datei", "PDF"};
  const struct {
    const char* name;
    int32_t selected;
    const char* text;
    const Names& installed;
    std::optional<int32_t> index;
  } cases[] = {
      {"Default is the default printer", 0, "Default", one_removed, -1},
      {"nothing selected", -1, "", at_start, std::nullopt},
      {"unchanged", 2, "Datei", at_start, 1},
      {"one before it removed: still itself", 2, "Datei", one_removed, 0},
      {"itself removed", 1, "Abteilung 3", one_removed, std::nullopt},
      {"letter case of the system", 2, "DATEI", at_start, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InstalledPrinterIndex(c.selected, c.text, c.installed), c.index) << c.name;
}

// The full wording is compared, so a changed message must be changed here too. Adjacent literals
// join without a separator, hence the blank before each break.
TEST(PrinterChoice, MessagesNameThePrinterAndAskForAChoice) {
  EXPECT_EQ(MissingPrinterMessage("Abteilung 3"),
            "Der eingestellte Drucker „Abteilung 3“ ist nicht installiert. Es ist kein Drucker ausgewählt; bitte "
            "wählen Sie unter „Drucker“ einen Drucker aus, bevor Sie drucken.");
  EXPECT_EQ(NoPrinterSelectedMessage(),
            "Es ist kein Drucker ausgewählt. Bitte wählen Sie unter „Drucker“ einen Drucker aus.");
  EXPECT_EQ(PrinterGoneMessage("Büro Süd"),
            "Der Drucker „Büro Süd“ ist nicht mehr installiert. Bitte wählen Sie unter „Drucker“ einen anderen "
            "Drucker aus.");
}

}  // namespace
