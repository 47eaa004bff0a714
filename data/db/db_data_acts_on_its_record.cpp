// The controller's acts on the record they mean: after its own move the
// program's code may have moved the cursor on or changed the records, and
// the controller follows the dataset before the act, which is done on the
// record it names or refused.

#include "data/db/db_data_acts_on_its_record.h"

#include <algorithm>

#include "data/controller/data_controller_types.h"
#include "data/db/db_data_controller.h"
#include "data/db/db_data_provider.h"
#include "data/storage/variant_utils.h"
#include "platform/db/data_set.h"

void lxRefuseActOnMovedRecord(TlxActOnRecord act) {
  lxDataControllerError(act == TlxActOnRecord::kDelete ? lxSDataDeleteRecordMoved : lxSDataSelectRecordMoved);
}

namespace {

// The record number a move by `distance` from the cursor reaches when no
// handler moves on.
int32_t MeantRecNo(const TDataSet& dataset, int32_t distance) {
  const int32_t from = dataset.RecNo();
  if (dataset.IsEmpty() || (distance > 0 && dataset.Eof()) || (distance < 0 && dataset.Bof()))
    return from;
  return std::clamp(from + distance, 1, dataset.RecordCount());
}

}  // namespace

// MoveBy answers where the cursor ended, the program's own moves in its
// AfterScroll counted in: the place the move meant is known beforehand. A
// handler that deleted or added a record leaves another record in that
// place, which the count of records tells.
TlxMeantMove lxMoveToMeantRecord(TDataSet& dataset, int32_t distance) {
  const int32_t from = dataset.RecNo();
  const int32_t meant = MeantRecNo(dataset, distance);
  const int32_t count = dataset.RecordCount();
  dataset.MoveBy(distance);
  return {meant - from, dataset.RecNo() == meant && dataset.RecordCount() == count};
}

int32_t lxStepToMeantRecord(TDataSet& dataset, int32_t distance, TlxActOnRecord act) {
  const TlxMeantMove move = lxMoveToMeantRecord(dataset, distance);
  if (!move.reached)
    lxRefuseActOnMovedRecord(act);
  return move.moved;
}

void lxGoToMeantPlace(TDataSet& dataset, int32_t place, int32_t count, TlxActOnRecord act) {
  if (dataset.RecordCount() != count || !lxMoveToMeantRecord(dataset, place - dataset.RecNo()).reached ||
      dataset.RecNo() != place)
    lxRefuseActOnMovedRecord(act);
}

void lxFirstMeantRecord(TDataSet& dataset, TlxActOnRecord act) {
  dataset.First();
  if (!dataset.IsEmpty() && dataset.RecNo() != 1)
    lxRefuseActOnMovedRecord(act);
}

void lxGoToMeantBookmark(TDataSet& dataset, const std::string& bookmark, TlxActOnRecord act) {
  dataset.GotoBookmark(bookmark);
  if (dataset.GetBookmark() != bookmark)
    lxRefuseActOnMovedRecord(act);
}

TlxRecordMeant TlxDBDataController::MeantRecord(int32_t record) {
  TlxRecordMeant meant;
  meant.Record = record;
  if (UsesRecordKeys() && record >= 0 && record < GetRecordCount())
    meant.Key = GetRecordKeyValue(record);
  return meant;
}

bool TlxDBDataController::CursorOnMeantRecord(const TlxRecordMeant& meant) const {
  const TlxDBDataProvider& provider = DBProvider();
  if (provider.RecordsChangedInOwnMove())
    return false;
  const TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !dataset->Active())
    return false;
  if (UsesRecordKeys())
    return lxVariantEquals(GetDataSetKeyValue(), meant.Key);
  return !own_move_missed_;
}

bool TlxDBDataController::FollowProgramAfterOwnMove(const TlxRecordMeant& meant) {
  TlxDBDataProvider& provider = DBProvider();
  const bool on_meant = CursorOnMeantRecord(meant);
  program_moved_on_last_move_ = !on_meant;
  provider.ForgetRecordsChangedInOwnMove();
  provider.FollowChangeSeenWhileLocating();
  if (on_meant)
    return true;
  CheckFocusing();
  return false;
}

// The move's error is the one the caller tells, while the rows stand
// before the user: they must be the dataset's records by then, not the
// records before the program's change, which the locate took for a
// scroll. What the reading raises again (the same handler at each move) is
// not told a second time; a reading that did not end whole leaves the
// records out of date, to load whole at the next moment at rest.
void TlxDBDataController::FollowProgramAfterFailedOwnMove() noexcept {
  TlxDBDataProvider& provider = DBProvider();
  provider.ForgetRecordsChangedInOwnMove();
  const TAliveToken alive = AliveToken();
  try {
    provider.FollowChangeSeenWhileLocating();
    return;
  } catch (...) {
  }
  try {
    if (alive.Alive())
      MarkLoadOutOfDate(false);
  } catch (...) {
    // Without memory for the queued load, the next whole load lists them.
  }
}

std::string TlxDBDataController::RowBookmarkToSelect(int32_t row) {
  bool program_moved = false;
  std::string bookmark = PeekRowBookmark(row, program_moved);
  if (program_moved)
    lxRefuseActOnMovedRecord(TlxActOnRecord::kSelect);
  return bookmark;
}

// The edit begun for the record (TlxDBDataProvider::BeginEditOfCursorRecord)
// is not open there any more: the value typed for that record is refused,
// the focus on the cursor's record, whether the edit was begun by the write
// itself or earlier (the user's first key, the program's Edit).
void TlxDBDataController::RefuseValueOfLeftEdit() {
  if (!DBProvider().TakeBegunEditLeft())
    return;
  CheckFocusing();
  lxDataControllerError(lxSDataEditRecordMoved);
}
