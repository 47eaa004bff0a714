#pragma once
// Checks of the data sweep that judge what the operation saw on its way,
// not only what it left: each names a fault whose trace the checks at
// rest cannot tell from a sound refusal.

#include <string>
#include <vector>

#include "tests/data/db/data_reentry_sweep_world.h"

namespace data_reentry_sweep {

// The controller's refusal of a value whose edit the program's code left
// or ended while it began.
inline constexpr char kValueOfLeftEditRefused[] =
    "Das Programm hat den Datensatz inzwischen verschoben oder die Bearbeitung beendet; der Wert wird nicht "
    "übernommen.";

// A value whose write begins its record's edit, as the user's first key
// does (`write_begins_edit`), stays the user's when the program's code
// ended that edit once and left the cursor browsing on the record
// (`browsing_on_its_record`: an AfterEdit, the views told of the edit or a
// footer summary's handler that posts, cancels or sorts): the edit begins
// once more and takes the value. Refused there, the user's key is lost
// though the record never went. A program that moved, closed or freed, or
// ends the edit at every call, has the value refused by right.
inline void CheckValueKeptOnItsRecord(bool write_begins_edit, int program_acts, bool program_moved_away,
                                      bool browsing_on_its_record, const std::vector<std::string>& raised,
                                      std::vector<std::string>& problems) {
  if (!write_begins_edit || program_acts != 1 || program_moved_away || !browsing_on_its_record)
    return;
  for (const std::string& error : raised)
    if (error == kValueOfLeftEditRefused)
      problems.push_back(
          "the value was refused though the program's code only ended its edit, once, on its own "
          "record: the edit is begun once more and takes it");
}

// The customer list right after the operation, before the loop's idle
// moment: a reload inside it lists the records its walk read, so that the
// rows the operation's error is told over are the dataset's. A walk whose
// moves the program's BeforeScroll refuses goes on without asking it once
// it refused twice; ended at its first refused move instead, it would list
// no customer at all until the next moment at rest.
inline void CheckCustomersListedAtOnce(TSweepWorld& world, std::vector<std::string>& problems) {
  const TTestDBGrid* controller = world.customers.get();
  const TDataSet* dataset = world.customer_data;
  if (controller == nullptr || dataset == nullptr || !dataset->Active() || dataset->State() != dsBrowse ||
      dataset->IsEmpty() || controller->GetRecordCount() != 0)
    return;
  problems.push_back(std::string(SideName(TSide::kMaster)) + ": right after the operation the list shows no record, " +
                     "the dataset holds " + std::to_string(dataset->RecordCount()));
}

}  // namespace data_reentry_sweep
