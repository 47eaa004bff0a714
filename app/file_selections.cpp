/*
 * Stores named lists of file paths in the program INI, where an index section maps each name to
 * the section that holds its paths. Listing, saving, loading and deleting each open the settings,
 * work on the INI in memory and close it again, which writes changes back. After a failed
 * OpenConfig nothing is left open to close. Section names are derived from the selection names and
 * can coincide, so a save first checks for another name that holds the same section.
 */
#include "app/file_selections.h"

#include <algorithm>

#include "app/config.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

bool IsStored(std::string_view name, const std::vector<SavedSelection>& stored) {
  return std::any_of(stored.begin(), stored.end(), [name](const SavedSelection& entry) { return entry.name == name; });
}

// The other stored name that maps to the same section as `name`, by the
// naming rule or by the section it names. Section names compare as the INI
// file compares them, without regard to letter case.
const SavedSelection* SectionHolder(std::string_view name, const std::vector<SavedSelection>& stored) {
  const std::string section = SelectionSectionName(name);
  for (const SavedSelection& entry : stored) {
    // The same name is no conflict, as saving under it replaces its own selection.
    if (entry.name == name)
      continue;
    // With "Mai 1" stored, the new name "mai1" also gives DATEIEN_SAVED_MAI1, so "Mai 1" is
    // returned as the holder.
    if (AnsiSameText(entry.section, section) || AnsiSameText(SelectionSectionName(entry.name), section))
      return &entry;
  }
  return nullptr;
}

std::string NewNameProblem(std::string_view name) {
  if (name.find_first_of("=[];") != std::string_view::npos)
    return "Der Name darf die Zeichen = [ ] ; nicht enthalten.";
  // front and back need a name that is not empty; SelectionSaveProblem has turned an empty one
  // away before it calls this.
  if (name.front() == ' ' || name.back() == ' ')
    return "Der Name darf nicht mit einem Leerzeichen beginnen oder enden.";
  return {};
}

std::string HeldSectionMessage(std::string_view name, const std::string& holder) {
  return "Unter dem Namen „" + std::string(name) + "“ kann nicht gespeichert werden: die gespeicherte Auswahl „" +
         holder +
         "“ belegt denselben Eintrag, denn die Namen unterscheiden sich nur in Groß-/Kleinschreibung oder "
         "Leerzeichen. Wählen Sie „" +
         holder + "“, um diese Auswahl zu ersetzen, oder geben Sie einen anderen Namen ein.";
}

// The entries of "DATEIEN_SAVED" in the open program INI.
std::vector<SavedSelection> ReadSavedSelections() {
  TStringList lines;
  ConfigReadSectionValues(kSavedSelectionsSection, lines);
  std::vector<SavedSelection> stored;
  for (int32_t i = 0; i < lines.Count(); ++i)
    stored.push_back(SavedSelection{lines.Names(i), lines.ValueFromIndex(i)});
  return stored;
}

bool SectionStillNamed(const std::string& section, const std::vector<SavedSelection>& stored, std::string_view except) {
  // `except` leaves out the entry about to be replaced or deleted, which would otherwise keep its
  // own section alive.
  return std::any_of(stored.begin(), stored.end(), [&](const SavedSelection& entry) {
    return entry.name != except && AnsiSameText(entry.section, section);
  });
}

}  // namespace

std::string SelectionSectionName(std::string_view name) {
  std::string joined;
  for (char c : name) {
    // Only the space character is dropped; a tab would stay in the section name.
    if (c != ' ')
      joined += c;
  }
  return "DATEIEN_SAVED_" + AnsiUpperCase(joined);
}

std::string SelectionSaveProblem(std::string_view name, const std::vector<SavedSelection>& stored) {
  if (name.empty())
    return kNoSelectionNameMessage;
  // The rules on characters and outer blanks hold for new names only, so a stored name that breaks
  // them can still be saved over. The comparison is exact: "mai" counts as new beside "Mai" and is
  // then refused by the section check.
  if (!IsStored(name, stored)) {
    if (std::string problem = NewNameProblem(name); !problem.empty())
      return problem;
  }
  if (const SavedSelection* holder = SectionHolder(name, stored))
    return HeldSectionMessage(name, holder->name);
  return {};
}

std::vector<SavedSelection> SavedSelections() {
  // An empty result means either that nothing is stored or that the settings could not be opened.
  if (!OpenConfig())
    return {};
  std::vector<SavedSelection> stored = ReadSavedSelections();
  CloseConfig();
  return stored;
}

SaveSelectionResult SaveSelection(const std::string& name, const std::vector<std::string>& paths) {
  if (!OpenConfig())
    return {};
  const std::vector<SavedSelection> stored = ReadSavedSelections();
  // The file may have changed since the name was chosen.
  if (std::string problem = SelectionSaveProblem(name, stored); !problem.empty()) {
    CloseConfig();
    return SaveSelectionResult{false, std::move(problem)};
  }
  const std::string section = SelectionSectionName(name);
  if (ConfigValueExists(kSavedSelectionsSection, name)) {
    // A section named by hand goes with the name, unless another name
    // still refers to it.
    const std::string previous = ConfigReadStr(kSavedSelectionsSection, name, std::string());
    if (!previous.empty() && !SectionStillNamed(previous, stored, name))
      ConfigEraseSection(previous);
    // When the name pointed to another section, this one may still hold old lines. No other name
    // loses its paths here, since SelectionSaveProblem has already refused a section that another
    // entry refers to.
    ConfigEraseSection(section);
    ConfigDeleteKey(kSavedSelectionsSection, name);
  }
  ConfigWriteStr(kSavedSelectionsSection, name, section);
  TStringList texts;
  for (const std::string& path : paths)
    texts.Add(path);
  ConfigWriteSectionList(section, texts);
  CloseConfig();
  return SaveSelectionResult{true, {}};
}

std::optional<std::vector<std::string>> LoadSelection(const std::string& name) {
  if (!OpenConfig())
    return std::nullopt;
  if (!ConfigValueExists(kSavedSelectionsSection, name)) {
    CloseConfig();
    return std::nullopt;
  }
  const std::string section = ConfigReadStr(kSavedSelectionsSection, name, std::string());
  TStringList lines;
  // A name stored without a section gives an empty list, whereas an unknown name gives nullopt.
  if (!section.empty())
    ConfigReadSectionValues(section, lines);
  CloseConfig();
  std::vector<std::string> paths;
  // Only the text after "=" is taken as the path; the keys in the section play no part, and the
  // paths follow the order of its lines.
  for (int32_t i = 0; i < lines.Count(); ++i)
    paths.push_back(lines.ValueFromIndex(i));
  return paths;
}

bool DeleteSelection(const std::string& name) {
  if (!OpenConfig())
    return false;
  const std::vector<SavedSelection> stored = ReadSavedSelections();
  const std::string section = ConfigReadStr(kSavedSelectionsSection, name, std::string());
  // A section that another name shares stays, and only this name leaves the index. For an unknown
  // name the section reads as empty and nothing is erased; the result is still true, as it tells
  // only that the settings could be opened.
  if (!section.empty() && !SectionStillNamed(section, stored, name))
    ConfigEraseSection(section);
  ConfigDeleteKey(kSavedSelectionsSection, name);
  CloseConfig();
  return true;
}
