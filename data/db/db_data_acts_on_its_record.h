#pragma once
// The record a controller's act means. The controller's work is a move
// followed by an act (the focus moved to a record, then the edit a key
// begins there; a locate of a selected record's key, then its delete; a
// move to a row, then its bookmark). The program's code runs between the
// two (an AfterScroll, a message box it opens) and may move the cursor on
// or change the records. The act names its record before the move, by key
// or by place, and asks after it whether the cursor still stands there:
// if not, the controller follows the dataset and the act is refused,
// never done to the record the cursor happens to stand on.

#include <cstdint>
#include <string>

#include "platform/rtl/variant.h"

class TDataSet;

struct TlxRecordMeant {
  // The record's key, for a controller that finds its records by key.
  Variant Key;
  // The record's place among the controller's records.
  int32_t Record = -1;
};

// The acts a program's move can take their record from.
enum class TlxActOnRecord { kDelete, kSelect };

// Refuses `act`, whose record the program's code moved away from or
// changed, with the German text the user reads.
[[noreturn]] void lxRefuseActOnMovedRecord(TlxActOnRecord act);

// How far a move of the controller's own went, and whether the cursor
// stands on the record it meant.
struct TlxMeantMove {
  // The distance the move meant, less than asked for where the records
  // end.
  int32_t moved = 0;
  bool reached = false;
};

// Moves the cursor by `distance`: the move runs the program's AfterScroll,
// which may move on or delete or add a record (leaving another record at
// the place reached). The one way the controller moves and then checks
// that it stands on the record it meant.
TlxMeantMove lxMoveToMeantRecord(TDataSet& dataset, int32_t distance);

// The controller's own steps over the dataset for an act that takes each
// record it reaches (a selection's walk, a delete of listed records). One
// whose move did not reach the record meant refuses `act`, so that no
// record is taken that the step did not mean.
int32_t lxStepToMeantRecord(TDataSet& dataset, int32_t distance, TlxActOnRecord act);
// Moves to the record at `place` among `count` records: the records as
// many as the act expects (a handler that deleted or added one shifted
// every place) and the cursor on that place after the move.
void lxGoToMeantPlace(TDataSet& dataset, int32_t place, int32_t count, TlxActOnRecord act);
void lxFirstMeantRecord(TDataSet& dataset, TlxActOnRecord act);
void lxGoToMeantBookmark(TDataSet& dataset, const std::string& bookmark, TlxActOnRecord act);
