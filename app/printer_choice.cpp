/*
 * Matches printer names against lists and turns the outcome into an index, a name to store or a
 * German message. FindStoredPrinter records the start-up match; PrinterNameToStore later compares
 * the selection with that record, so both must work on the same item list. InstalledPrinterIndex
 * searches the list it is given by name, since combo positions may no longer fit.
 */
#include "app/printer_choice.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/text.h"

namespace {

bool SamePrinterName(std::string_view a, std::string_view b) { return AnsiSameText(TrimBlanks(a), TrimBlanks(b)); }

int32_t IndexOfPrinterName(const std::vector<std::string>& names, std::string_view name) {
  const auto found =
      std::find_if(names.begin(), names.end(), [name](const std::string& item) { return SamePrinterName(item, name); });
  return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

}  // namespace

bool StoredPrinter::Missing() const { return index < 0 && !TrimBlanks(name).empty(); }

StoredPrinter FindStoredPrinter(const std::vector<std::string>& items, std::string stored_name) {
  StoredPrinter stored{std::move(stored_name), -1};
  // A blank name is not searched for, as it would match a blank item.
  if (!TrimBlanks(stored.name).empty())
    stored.index = IndexOfPrinterName(items, stored.name);
  return stored;
}

std::string PrinterNameToStore(const StoredPrinter& stored, int32_t selected_index, const std::string& selected_text) {
  // Must come before the negative test: for a missing printer both indexes are -1 while nothing is
  // selected, and its name has to survive that.
  if (selected_index == stored.index)
    return stored.name;
  if (selected_index < 0)
    return std::string();
  return TrimBlanks(selected_text).empty() ? stored.name : selected_text;
}

std::optional<int32_t> InstalledPrinterIndex(int32_t selected_index, std::string_view selected_name,
                                             const std::vector<std::string>& installed) {
  if (selected_index < 0)
    return std::nullopt;
  if (selected_index == 0)
    return -1;
  const int32_t index = IndexOfPrinterName(installed, selected_name);
  // A failed search also yields -1, which to the caller would mean "Default", so it becomes
  // nullopt; combo item 3 found at position 1 gives 1.
  return index >= 0 ? std::optional<int32_t>(index) : std::nullopt;
}

std::string MissingPrinterMessage(std::string_view name) {
  return "Der eingestellte Drucker „" + std::string(name) +
         "“ ist nicht installiert. Es ist kein Drucker ausgewählt; bitte wählen Sie unter „Drucker“ einen Drucker "
         "aus, bevor Sie drucken.";
}

std::string NoPrinterInstalledMessage() {
  return "Auf diesem Computer ist kein Drucker eingerichtet. Bitte richten Sie einen Drucker ein, bevor Sie "
         "drucken.";
}

std::string NoPrinterSelectedMessage() {
  return "Es ist kein Drucker ausgewählt. Bitte wählen Sie unter „Drucker“ einen Drucker aus.";
}

std::string PrinterGoneMessage(std::string_view name) {
  return "Der Drucker „" + std::string(name) +
         "“ ist nicht mehr installiert. Bitte wählen Sie unter „Drucker“ einen anderen Drucker aus.";
}
