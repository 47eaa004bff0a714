#pragma once
// Helpers shared by the dataset's source files.

#include "platform/db/data_set.h"
#include "platform/rtl/scope.h"

// Lets fields read another record, in another state (calculating fields,
// filtering, searching), for the guard's lifetime; the state is set without
// telling anyone, and everything is restored on leaving, also on failure.
// A handler that closed the dataset meanwhile left nothing to restore: the
// block and the state saved belong to records that are gone, and the
// dataset stays as the close (or an opening after it) left it.
class TTemporaryRecord {
 public:
  TTemporaryRecord(TDataSet& dataset, const std::byte* block, TDataSetState state)
      : dataset_(dataset),
        saved_block_(dataset.active_block_),
        saved_display_(dataset.active_display_),
        saved_state_(dataset.state_),
        closings_(dataset.closings_) {
    dataset.active_block_ = block;
    dataset.state_ = state;
  }
  ~TTemporaryRecord() {
    if (dataset_.ClosedSince(closings_))
      return;
    dataset_.active_block_ = saved_block_;
    dataset_.active_display_ = saved_display_;
    dataset_.state_ = saved_state_;
  }
  TTemporaryRecord(const TTemporaryRecord&) = delete;
  TTemporaryRecord& operator=(const TTemporaryRecord&) = delete;

 private:
  TDataSet& dataset_;
  const std::byte* saved_block_;
  int32_t saved_display_;
  TDataSetState saved_state_;
  uint64_t closings_;
};

// A record that cannot be read (its calculated fields raise) is not
// entered: the cursor stays on the record the controls show, so that what a
// program writes next reaches that record. No scroll is told. Inline, so
// that a move of a walk (Next) pays no call for it.
[[gnu::always_inline]] inline void TDataSet::ScrollTo(int32_t position, bool bof, bool eof) {
  const uint64_t closings = closings_;
  {
    // BeforeScroll and the read of the record entered (OnCalcFields) are
    // the move's guarded phase.
    TDataSetOperationScope scrolling(*this, TDataSetOperation::kScroll);
    DoBeforeScroll();
    ThrowIfClosedSince(closings);
    const int32_t old_position = position_;
    // Every move of a walk passes here: the put-back asks the run-time
    // nothing unless the read raises.
    TScopeUndo stay([this, old_position, closings] {
      ++move_counts_.unread;
      ReturnCursor(old_position, closings);
    });
    MoveCursor(position);
    stay.Dismiss();
    ++move_counts_.entered;
    bof_ = bof;
    eof_ = eof;
    scrolling.EndGuardedPhase();
    if (position_ != old_position)
      DataEvent(deDataSetScroll, TDataEventInfo::Scroll(position_ - old_position));
  }
  DoAfterScroll();
}

// Splits "A;B" into trimmed names; empty parts are dropped.
std::vector<std::string_view> SplitFieldNames(std::string_view names);
