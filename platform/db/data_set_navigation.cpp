// TDataSet: moving the cursor, record numbers and bookmarks.

#include <algorithm>
#include <cstring>

#include "platform/db/data_set.h"
#include "platform/db/data_set_internal.h"
#include "platform/db/db_errors.h"
#include "platform/db/record_store.h"

namespace {

// A bookmark: the dataset's serial number, the store's generation and the
// record's id.
constexpr size_t kBookmarkSize = sizeof(uint64_t) + 2 * sizeof(uint32_t);

// The parts are checked from the outside in: the serial tells whose bookmark it is, the generation
// whether its id still applies, and only then is the id looked up.
struct TBookmarkParts {
  uint64_t serial = 0;
  uint32_t generation = 0;
  uint32_t id = 0;
};

TBookmark EncodeBookmark(const TBookmarkParts& parts) {
  TBookmark bookmark(kBookmarkSize, '\0');
  // The layout is serial in bytes 0 to 7, generation in 8 to 11 and id in 12 to 15, in the
  // machine's byte order. DecodeBookmark must use the same offsets.
  std::memcpy(bookmark.data(), &parts.serial, sizeof(parts.serial));
  std::memcpy(bookmark.data() + 8, &parts.generation, sizeof(parts.generation));
  std::memcpy(bookmark.data() + 12, &parts.id, sizeof(parts.id));
  return bookmark;
}

bool DecodeBookmark(const TBookmark& bookmark, TBookmarkParts& parts) {
  if (bookmark.size() != kBookmarkSize)
    return false;
  std::memcpy(&parts.serial, bookmark.data(), sizeof(parts.serial));
  std::memcpy(&parts.generation, bookmark.data() + 8, sizeof(parts.generation));
  std::memcpy(&parts.id, bookmark.data() + 12, sizeof(parts.id));
  return true;
}

}  // namespace

// With no records the position becomes -1 and both end flags are set.
void TDataSet::First() {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kMove);
  CheckBrowseMode();
  const int32_t count = Records().Count();
  ScrollTo(count > 0 ? 0 : -1, true, count == 0);
}

void TDataSet::Last() {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kMove);
  CheckBrowseMode();
  const int32_t count = Records().Count();
  ScrollTo(count - 1, count == 0, true);
}

int32_t TDataSet::MoveBy(int32_t distance) {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kMove);
  CheckBrowseMode();
  // A move further past an end already reached does nothing and fires no scroll events.
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
    return 0;
  bool bof = false;
  bool eof = false;
  const int64_t count = Records().Count();
  // The sum is taken in 64 bits, so a very large distance cannot overflow before it is limited.
  int64_t target = int64_t{position_} + distance;
  // Only a move beyond the last record sets eof. With 5 records and position 3, a distance of 1
  // lands on 4 with eof false; a distance of 4 aims at 7, lands on 4 with eof true and returns 1.
  if (target >= count) {
    target = count - 1;
    eof = true;
  }
  // This follows the upper limit on purpose: with no records that limit gives -1, and a forward
  // move then sets both flags.
  if (target < 0) {
    target = count > 0 ? 0 : -1;
    bof = true;
  }
  const int32_t old_position = position_;
  ScrollTo(static_cast<int32_t>(target), bof, eof);
  return position_ - old_position;
}

// Numbers start at 1; an empty dataset gives 0 and a record being inserted gives -1.
int32_t TDataSet::RecNo() const {
  CheckActive();
  if (state_ == dsInsert)
    return -1;
  return position_ + 1;
}

void TDataSet::SetRecNo(int32_t number) {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kMove);
  CheckBrowseMode();
  const int32_t count = Records().Count();
  if (count == 0)
    return;
  // The clamp needs a count of at least 1, hence the return above. With 5 records, 9 selects
  // position 4 and 0 selects position 0.
  const int32_t target = std::clamp(number, 1, count) - 1;
  if (target == position_)
    return;
  ScrollTo(target, false, false);
}

int32_t TDataSet::RecordCount() const {
  CheckActive();
  return Records().Count();
}

// A record being inserted counts as content although the store may hold none.
bool TDataSet::IsEmpty() const {
  if (!Active())
    return true;
  return Records().Count() == 0 && state_ != dsInsert;
}

// --- Bookmarks

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || position_ < 0 || state_ == dsInsert)
    return TBookmark();
  return BookmarkAt(position_);
}

TBookmark TDataSet::BookmarkAt(int32_t position) const {
  const std::byte* block = Records().At(position);
  return EncodeBookmark({serial_, Records().Generation(), TRecordLayout::RecordId(block)});
}

int32_t TDataSet::PositionOfBookmark(const TBookmark& bookmark) const {
  TBookmarkParts parts;
  if (!DecodeBookmark(bookmark, parts))
    DatabaseError(db_text::kInvalidBookmark, this);
  if (parts.serial != serial_)
    DatabaseError(db_text::kForeignBookmark, this);
  // Ids are looked up only within their own generation; a bookmark from another one counts as a
  // record that is gone, not as an error.
  if (parts.generation != Records().Generation())
    return -1;
  std::byte* block = Records().FindById(parts.id);
  return block == nullptr ? -1 : Records().PositionOf(block);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kMove);
  // An empty bookmark is ignored before CheckBrowseMode, so it leaves an edit under way alone.
  if (bookmark.empty())
    return;
  CheckBrowseMode();
  const int32_t position = PositionOfBookmark(bookmark);
  if (position < 0)
    DatabaseError(db_text::kRecordNotFound, this);
  ScrollTo(position, false, false);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  if (!Active() || bookmark.empty())
    return false;
  TBookmarkParts parts;
  // PositionOfBookmark raises for a malformed or foreign bookmark, so both cases are answered here
  // with false first.
  if (!DecodeBookmark(bookmark, parts) || parts.serial != serial_)
    return false;
  return PositionOfBookmark(bookmark) >= 0;
}

int32_t TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  // Empty bookmarks sort before all others and equal each other, and comparing them needs no open
  // dataset.
  if (a.empty() || b.empty())
    return (a.empty() ? 0 : 1) - (b.empty() ? 0 : 1);
  CheckActive();
  const int32_t position_a = PositionOfBookmark(a);
  const int32_t position_b = PositionOfBookmark(b);
  if (position_a >= 0 && position_b >= 0)
    return (position_a > position_b) - (position_a < position_b);
  // A record that is gone has no place any more; the bytes keep the order
  // total.
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}
