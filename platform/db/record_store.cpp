/*
 * Keeps records in three lists of block pointers: by id, in storage order and, under a filter, in
 * view order. A new record enters the id table first and then the sequences; a removed one leaves
 * the sequences first, and its values are destroyed before its block returns to the pool.
 * Inserting or removing in the current sequence lowers dirty_from_ to the first position that
 * shifts, and PositionOf renumbers from there when asked.
 */
#include "platform/db/record_store.h"

#include <algorithm>
#include <limits>

#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

TRecordStore::~TRecordStore() { DestroyRecords(); }

std::byte* TRecordStore::NewRecord(std::byte* values) {
  // Deleted records keep their entry in the table, so this counts every id given since the last
  // Clear, not the live records.
  if (by_id_.size() >= std::numeric_limits<uint32_t>::max() - 1)
    throw EDatabaseError("Too many records");
  by_id_.push_back(nullptr);
  // Every record stored passes here: the undo asks the run-time nothing
  // unless the store raises.
  TScopeUndo drop_id([this] { by_id_.pop_back(); });
  std::byte* block = blocks_.Take();
  layout_.Construct(block);
  layout_.MoveValues(values, block);
  by_id_.back() = block;
  drop_id.Dismiss();
  // An id is the table index plus one, so the first record gets 1. Construct zeroes the header, so
  // the id is written after it.
  TRecordLayout::RecordId(block) = static_cast<uint32_t>(by_id_.size());
  return block;
}

void TRecordStore::ForgetRecord(std::byte* block) {
  by_id_[TRecordLayout::RecordId(block) - 1] = nullptr;
  layout_.Destroy(block);
  blocks_.Give(block);
}

void TRecordStore::DestroyRecords() {
  for (std::byte* block : by_id_) {
    if (block != nullptr)
      layout_.Destroy(block);
  }
}

void TRecordStore::ReleaseWhenEmpty() {
  if (!stored_.empty())
    return;
  blocks_.Release();
}

std::byte* TRecordStore::InsertAt(int32_t position, std::byte* values, bool visible) {
  std::byte* block = NewRecord(values);
  if (!filtered_) {
    stored_.insert(stored_.begin() + position, block);
    Invalidate(position);
    return block;
  }
  // A view position is turned into a storage index through the record standing there. With A B C D
  // stored and B D in view, inserting X at 1 finds D at index 3, giving A B C X D and B X D.
  const size_t stored_index = position < Count() ? StoredIndexOf(At(position)) : stored_.size();
  stored_.insert(stored_.begin() + static_cast<std::ptrdiff_t>(stored_index), block);
  if (visible) {
    view_.insert(view_.begin() + position, block);
    Invalidate(position);
  }
  return block;
}

std::byte* TRecordStore::Append(std::byte* values, bool visible) {
  std::byte* block = NewRecord(values);
  stored_.push_back(block);
  if (filtered_ && visible)
    view_.push_back(block);
  if (!filtered_ || visible) {
    // Appending keeps every hint right; the new one is right at once.
    const int32_t position = Count() - 1;
    TRecordLayout::PositionHint(block) = position;
    // The mark may move on only when every earlier hint is right: with five records and the mark
    // at 5, appending makes it 6, while a mark at 2 stays.
    if (dirty_from_ == position)
      dirty_from_ = position + 1;
  }
  return block;
}

void TRecordStore::DeleteAt(int32_t position) {
  std::byte* block = At(position);
  if (filtered_) {
    view_.erase(view_.begin() + position);
    stored_.erase(stored_.begin() + static_cast<std::ptrdiff_t>(StoredIndexOf(block)));
  } else {
    stored_.erase(stored_.begin() + position);
  }
  Invalidate(position);
  ForgetRecord(block);
  ReleaseWhenEmpty();
}

void TRecordStore::DeleteBlocks(const std::vector<std::byte*>& blocks) {
  if (blocks.empty())
    return;
  std::vector<bool> leaving(by_id_.size());
  for (std::byte* block : blocks)
    leaving[TRecordLayout::RecordId(block) - 1] = true;
  const auto leaves = [&leaving](std::byte* block) { return leaving[TRecordLayout::RecordId(block) - 1]; };
  const std::vector<std::byte*>& sequence = Sequence();
  const auto first_leaving = std::find_if(sequence.begin(), sequence.end(), leaves);
  // Taken before the erasing, while the positions still hold. If no leaving record is in the
  // current sequence, this is its length and the mark stays.
  Invalidate(static_cast<int32_t>(first_leaving - sequence.begin()));
  std::erase_if(stored_, leaves);
  std::erase_if(view_, leaves);
  // By id, so that a block named twice is destroyed once.
  for (size_t index = 0; index < leaving.size(); ++index) {
    if (leaving[index])
      ForgetRecord(by_id_[index]);
  }
  ReleaseWhenEmpty();
}

void TRecordStore::HideAt(int32_t position) {
  if (!filtered_)
    return;
  view_.erase(view_.begin() + position);
  Invalidate(position);
}

void TRecordStore::Clear() {
  stored_.clear();
  view_.clear();
  // This walks by_id_, so the table is emptied only afterwards, and the chunks go last because
  // destroying needs their memory.
  DestroyRecords();
  by_id_.clear();
  blocks_.Release();
  ++generation_;
  dirty_from_ = 0;
}

size_t TRecordStore::StoredIndexOf(std::byte* block) const {
  auto it = std::find(stored_.begin(), stored_.end(), block);
  return static_cast<size_t>(it - stored_.begin());
}

int32_t TRecordStore::PositionOf(std::byte* block) const {
  const int32_t hint = TRecordLayout::PositionHint(block);
  // A record outside the view may carry an old hint that now belongs to another record, so the
  // block at that position is compared too.
  if (hint >= 0 && hint < dirty_from_ && hint < Count() && At(hint) == block)
    return hint;
  const std::vector<std::byte*>& sequence = Sequence();
  for (size_t i = static_cast<size_t>(std::max(dirty_from_, 0)); i < sequence.size(); ++i)
    TRecordLayout::PositionHint(sequence[i]) = static_cast<int32_t>(i);
  dirty_from_ = Count();
  const int32_t renumbered = TRecordLayout::PositionHint(block);
  if (renumbered >= 0 && renumbered < Count() && At(renumbered) == block)
    return renumbered;
  return -1;
}

std::byte* TRecordStore::FindById(uint32_t id) const {
  if (id == 0 || id > by_id_.size())
    return nullptr;
  return by_id_[id - 1];
}

void TRecordStore::ApplyFilter(const std::function<bool(std::byte* block)>& accept) {
  // Built aside, so that an accept that throws leaves the previous sequence in force.
  std::vector<std::byte*> view;
  for (std::byte* block : stored_) {
    if (accept(block))
      view.push_back(block);
  }
  view_ = std::move(view);
  filtered_ = true;
  dirty_from_ = 0;
}

void TRecordStore::ClearFilter() {
  view_.clear();
  filtered_ = false;
  dirty_from_ = 0;
}
