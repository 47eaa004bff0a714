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

// The controller's own steps over the dataset for an act that takes each
// record it reaches (a selection's walk, a delete of listed records). Each
// runs the program's AfterScroll; one that moved on from the record the
// step reached refuses `act`, so that no record is taken that the step did
// not mean.
// The record number a move by `distance` from the cursor reaches when no
// handler moves on.
int32_t lxMeantRecNo(const TDataSet& dataset, int32_t distance);
int32_t lxStepToMeantRecord(TDataSet& dataset, int32_t distance, TlxActOnRecord act);
// Moves to the record at `place` among `count` records: the records as
// many as the act expects (a handler that deleted or added one before the
// move shifted every place) and the cursor on that place after the move.
void lxGoToMeantPlace(TDataSet& dataset, int32_t place, int32_t count, TlxActOnRecord act);
void lxFirstMeantRecord(TDataSet& dataset, TlxActOnRecord act);
void lxGoToMeantBookmark(TDataSet& dataset, const std::string& bookmark, TlxActOnRecord act);
