#pragma once
// The marks the data controller's parts leave for one another between two
// passes of the row engine. The part that makes a change sets its mark (the
// grouping facade a grouping change, the controller's sort entry points a
// sorting change, the storage load a fresh load); the row engine reads and
// clears the marks when it rebuilds the rows and passes the changes on. Its
// change requests answer what changed and leave the marking to the entry
// point that called them. The controller owns one set and lends it only to
// its parts in this folder; others reach it through its operations.

#include <string>

class TlxCustomDataField;

// What a running incremental search has typed and where. It is kept by the
// controller rather than by the search object: the controller ends the
// search when the focus moves and when the searched field goes, also before
// anything has asked for the search object.
struct TlxIncrementalSearchState {
  TlxCustomDataField* Field = nullptr;
  bool Searching = false;
  std::string Text;
};

struct TlxDataControllerMarks {
  // Set by a post and by a filter change; the filtering step of the row
  // engine turns it into FilterChanged once records were filtered away.
  bool CheckFocusingAfterFilter = false;
  // The focus goes to the first row after the rows are rebuilt, when no
  // row is focused.
  bool FilterChanged = false;
  bool GroupingChanged = false;
  bool SortingChanged = false;
  // The groups are to be ordered again by their summaries.
  bool SortingBySummaryChanged = false;
  // The storage was loaded from the source since the last pass (the top
  // row takes the focus with dcoFocusTopRowAfterSorting).
  bool LoadedStorage = false;
  // Held while a reloaded storage validates the selection.
  bool InStorageLoad = false;
  // The summary's after-summary step waits for the owner to finish loading.
  bool AfterSummaryPending = false;
  TlxIncrementalSearchState IncrementalSearch;
};
