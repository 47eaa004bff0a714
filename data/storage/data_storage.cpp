/*
 * Stores records as raw byte buffers whose layout is worked out from a list of value defs. Normal
 * records have indexes from 0 up; internal ones have negative indexes and a def list of their own
 * that mirrors the normal one. A buffer holds a header and then one area per def with storage; a
 * null buffer is a record without values. Whoever changes the layout must free or convert the
 * buffers by the old offsets and sizes. Changes go through NoteChange, which renews the generation
 * that a TlxStoredColumn remembers.
 */
#include "data/storage/data_storage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "data/storage/data_controller_texts.h"
#include "data/storage/read_errors.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/list_algorithms.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/base/stream_text_mark.h"

namespace {

// A bit of the buffer's first byte: NewInternalRecord sets it and looks for it to tell a taken
// slot from one it may reuse.
constexpr uint8_t kInternalRecordInUse = 1;
constexpr int32_t kRecordIdOffset = 1;
constexpr int32_t kTextSlotSize = static_cast<int32_t>(sizeof(void*));

// Shared by every storage, so that no two storages hand out one generation.
uint64_t NextGeneration() {
  // The numbers need to be unique but order no other memory, so relaxed is enough. The first one
  // handed out is 1.
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A def's area is the null flag, the data and then the text slot if there is one: at offset 5 with
// 4 data bytes, the flag is byte 5, the data bytes 6 to 9 and the slot starts at 10.
uint8_t* NullFlagOf(uint8_t* buffer, const TlxValueDef& def) { return buffer + def.Offset(); }
uint8_t* DataOf(uint8_t* buffer, const TlxValueDef& def) { return buffer + def.Offset() + 1; }
uint8_t* TextSlotOf(uint8_t* buffer, const TlxValueDef& def) { return buffer + def.Offset() + 1 + def.DataSize(); }

// The ID starts at byte 1 and so is not aligned for an int32_t; memcpy reads it without a
// misaligned access.
int32_t ReadId(const uint8_t* buffer) {
  int32_t id = 0;
  std::memcpy(&id, buffer + kRecordIdOffset, sizeof id);
  return id;
}

void WriteId(uint8_t* buffer, int32_t id) { std::memcpy(buffer + kRecordIdOffset, &id, sizeof id); }

// Releases what the value refers to and zero-fills its data: a null value
// has all-zero data bytes.
void ClearValue(uint8_t* buffer, const TlxValueDef& def) {
  uint8_t* data = DataOf(buffer, def);
  // The release comes before the zeroing, because the data bytes may hold the last reference to
  // what the value owns.
  def.ValueTypeClass()->ReleaseBuffer(data);
  std::memset(data, 0, static_cast<size_t>(def.DataSize()));
  *NullFlagOf(buffer, def) = 0;
}

// A null clears the value; anything else is converted by the value type
// before it touches the data area.
void WriteValue(uint8_t* buffer, const TlxValueDef& def, const Variant& value) {
  if (value.IsNull()) {
    ClearValue(buffer, def);
    return;
  }
  // The flag is set after the write, so a conversion that throws leaves a null value null.
  def.ValueTypeClass()->WriteBufferValue(DataOf(buffer, def), value);
  *NullFlagOf(buffer, def) = 1;
}

void ReleaseDefValues(uint8_t* buffer, const TlxValueDef& def) {
  if (!def.HasStorage())
    return;
  // The null flag is not asked: a null value is released too, and ReleaseBuffer then meets
  // all-zero data bytes.
  def.ValueTypeClass()->ReleaseBuffer(DataOf(buffer, def));
  if (def.KeepsDisplayText())
    def.ValueTypeClass()->ReleaseDisplayText(TextSlotOf(buffer, def));
}

}  // namespace

// TlxValueDef

TlxValueDef::TlxValueDef(TlxValueDefs& owner, TlxValueTypeClass value_type) : owner_(owner), value_type_(value_type) {}

// An unstored def still has storage while the storage keeps all values; the flag decides only in
// the stored-values mode.
bool TlxValueDef::HasStorage() const { return stored_ || !owner_.DataStorage().OnlyStoredValues(); }

void TlxValueDef::SetLink(TObject* link) {
  owner_.DataStorage().NoteChange();
  link_ = link;
}

void TlxValueDef::CopyFrom(const TlxValueDef& other) {
  owner_.DataStorage().NoteChange();
  stored_ = other.stored_;
  text_stored_ = other.text_stored_;
}

// A real change costs the records of this layout the values of all their defs, because ReshapeFor
// frees the buffers. Setting the flag it already has costs nothing.
void TlxValueDef::SetStored(bool stored) {
  if (stored_ == stored)
    return;
  owner_.ReshapeFor([this, stored] { stored_ = stored; });
  owner_.NotifyDefChanged(*this, true);
}

void TlxValueDef::SetStreamStored(bool stream_stored) {
  owner_.DataStorage().NoteChange();
  stream_stored_ = stream_stored;
}

// The text slot adds the size of a pointer to each record and moves the areas behind it, so this
// too has to go through ReshapeFor.
void TlxValueDef::SetTextStored(bool text_stored) {
  if (text_stored_ == text_stored)
    return;
  owner_.ReshapeFor([this, text_stored] { text_stored_ = text_stored; });
  owner_.NotifyDefChanged(*this, true);
}

// Nulls sort first: a null against a value gives 0 - 1 = -1, a value against a null 1 - 0 = 1, and
// two nulls give 0.
int TlxValueDef::CompareWithNullFlags(bool null1, bool null2, const void* value1, const void* value2) const {
  if (null1 || null2)
    return static_cast<int>(null2) - static_cast<int>(null1);
  return value_type_->CompareTypedValues(value1, value2);
}

// The sizes follow the flags as they are now. A 4-byte value with a text slot takes 1 + 4 + 8 = 13
// bytes where pointers have 8; a def without storage takes none and shares its offset with the
// next def.
void TlxValueDef::PlaceAt(int32_t offset) {
  offset_ = offset;
  data_size_ = value_type_->BufferSize();
  buffer_size_ = HasStorage() ? 1 + data_size_ + (text_stored_ ? kTextSlotSize : 0) : 0;
}

// TlxInternalValueDef

TlxValueDef* TlxInternalValueDef::Mirrored() const { return static_cast<TlxValueDef*>(RawLink()); }

// The mirror's own link is the normal def, so the link asked for is fetched from there and follows
// a later SetLink on that def.
TObject* TlxInternalValueDef::GetLink() const {
  const TlxValueDef* normal = Mirrored();
  return normal != nullptr ? normal->GetLink() : nullptr;
}

// TlxValueDefs

TlxValueDefs::TlxValueDefs(TlxDataStorage& storage) : storage_(storage) {}

TlxValueDefs::~TlxValueDefs() = default;

void TlxValueDefs::NotifyDefChanged(TlxValueDef& def, bool resync_needed) {
  storage_.AfterValueDefChange(def, resync_needed);
}

std::unique_ptr<TlxValueDef> TlxValueDefs::CreateValueDef(TlxValueTypeClass value_type) {
  return std::make_unique<TlxValueDef>(*this, value_type);
}

// Areas follow each other in list order: from a start of 5, areas of 5 and 13 bytes get the
// offsets 5 and 10 and the record size becomes 23. Existing buffers are not touched; the callers
// bring them into line.
void TlxValueDefs::LayOut(int32_t start_offset) {
  storage_.NoteChange();
  record_offset_ = start_offset;
  int32_t offset = start_offset;
  for (const auto& def : items_) {
    def->PlaceAt(offset);
    offset += def->BufferSize();
  }
  record_size_ = offset;
}

bool TlxValueDefs::IsInternal() const { return this == &storage_.InternalValueDefs(); }

void TlxValueDefs::ReshapeFor(const std::function<void()>& change) {
  // The records of this layout keep existing, without values: their bytes
  // were laid out for the old flags.
  storage_.NoteChange();
  // The old flags and offsets still hold here, so references are released from the places they
  // were written to. The change may run only after this loop.
  for (TlxRecordBuffer& buffer : storage_.BuffersOf(*this))
    storage_.FreeBuffer(buffer, *this);
  change();
  storage_.LayOutValueDefs(*this);
}

TlxValueDef* TlxValueDefs::AddValueDef(TlxValueTypeClass value_type, bool stored, bool text_stored, TObject* link) {
  storage_.NoteChange();
  std::unique_ptr<TlxValueDef> def = CreateValueDef(value_type);
  def->SetLink(link);
  def->stored_ = stored;
  def->text_stored_ = text_stored;
  // The offset 0 is provisional: this call is made for BufferSize, which the resizing needs. The
  // layout below gives the real offset.
  def->PlaceAt(0);
  // The new area goes after the last def's: zero bytes, a null value.
  const int32_t growth = def->BufferSize();
  if (growth > 0) {
    for (TlxRecordBuffer& buffer : storage_.BuffersOf(*this))
      if (buffer != nullptr)
        buffer = storage_.ResizedBuffer(buffer, record_size_, record_size_ + growth);
  }
  TlxValueDef* added = def.get();
  items_.push_back(std::move(def));
  // This updates record_size_, which the resizing above needed at its old value.
  storage_.LayOutValueDefs(*this);
  // The mirror is added as stored even when the new def is not, so internal records have room for
  // its value. The test also ends the recursion, as this call comes back here for the internal
  // list.
  if (!IsInternal())
    storage_.InternalValueDefs().AddValueDef(value_type, true, text_stored, added);
  return added;
}

void TlxValueDefs::FreeValueDef(TlxValueDef* def) {
  const int32_t index = IndexOf(def);
  if (index < 0)
    return;
  storage_.NoteChange();
  // The mirror goes first, while its link still points to a living def.
  if (!IsInternal())
    storage_.InternalValueDefs().FreeMirrorOf(*def);
  std::vector<TlxRecordBuffer>& buffers = storage_.BuffersOf(*this);
  if (def->HasStorage() && StoredCount() < 2) {
    // The last def with storage: the records stay, without values.
    for (TlxRecordBuffer& buffer : buffers)
      storage_.FreeBuffer(buffer, *this);
  } else if (def->HasStorage()) {
    const int32_t size = def->BufferSize();
    // The bytes behind the area: in a record of 23 bytes, removing 5 bytes at offset 5 moves 13
    // bytes down and leaves a record of 18.
    const int32_t tail = record_size_ - def->Offset() - size;
    for (TlxRecordBuffer& buffer : buffers) {
      if (buffer == nullptr)
        continue;
      // References are released before the following areas are moved over them. The move's source
      // and target may overlap, hence memmove.
      ReleaseDefValues(buffer, *def);
      std::memmove(buffer + def->Offset(), buffer + def->Offset() + size, static_cast<size_t>(tail));
      buffer = storage_.ResizedBuffer(buffer, record_size_, record_size_ - size);
    }
  }
  // The stream order holds plain pointers to the defs, so this one has to leave it before the
  // erase below destroys it.
  if (storage_.stream_order_) {
    auto& order = *storage_.stream_order_;
    order.erase(std::remove(order.begin(), order.end(), def), order.end());
  }
  items_.erase(items_.begin() + index);
  storage_.LayOutValueDefs(*this);
}

// Taking the last def each time leaves no areas behind it to move.
void TlxValueDefs::DeleteAll() {
  while (!items_.empty())
    FreeValueDef(items_.back().get());
}

// While a stream order is set, an index into the normal defs means a place in that order, whereas
// IndexOf keeps counting in layout order. A negative index becomes a huge position, which at()
// refuses with an exception like one past the end.
TlxValueDef* TlxValueDefs::ItemAt(int32_t index) const {
  const auto position = static_cast<size_t>(index);
  if (storage_.stream_order_ && !IsInternal())
    return storage_.stream_order_->at(position);
  return items_.at(position).get();
}

int32_t TlxValueDefs::IndexOf(const TlxValueDef* def) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == def)
      return static_cast<int32_t>(i);
  return -1;
}

int32_t TlxValueDefs::StoredCount() const {
  return static_cast<int32_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& def) { return def->HasStorage(); }));
}

// TlxInternalValueDefs

std::unique_ptr<TlxValueDef> TlxInternalValueDefs::CreateValueDef(TlxValueTypeClass value_type) {
  return std::make_unique<TlxInternalValueDef>(*this, value_type);
}

TlxInternalValueDef* TlxInternalValueDefs::FindMirrorOf(const TlxValueDef& normal_def) const {
  // Mirrors are added in the order of their defs, so when DeleteAll takes the normal defs from the
  // back, the search from this end meets the mirror early.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    auto* mirror = static_cast<TlxInternalValueDef*>(ItemAt(i));
    if (mirror->RawLink() == &normal_def)
      return mirror;
  }
  return nullptr;
}

void TlxInternalValueDefs::FreeMirrorOf(const TlxValueDef& normal_def) {
  if (TlxInternalValueDef* mirror = FindMirrorOf(normal_def))
    FreeValueDef(mirror);
}

// TlxValueDefReader

std::string TlxValueDefReader::DisplayTextFor(const TlxValueDef&) { return {}; }
// A def that the reader does not override is filled with null rather than skipped, so a fill also
// clears what the record held there.
Variant TlxValueDefReader::ValueFor(const TlxValueDef&) { return Variant::Null(); }
bool TlxValueDefReader::SkipsDef(const TlxValueDef&) { return false; }

// TlxDataStorage

TlxDataStorage::TlxDataStorage()
    : value_defs_(std::make_unique<TlxValueDefs>(*this)),
      internal_value_defs_(std::make_unique<TlxInternalValueDefs>(*this)) {
  NoteChange();
  // Buffers are allocated by the record size, so it has to cover the header even before the first
  // def is added.
  LayOutValueDefs(*value_defs_);
  LayOutValueDefs(*internal_value_defs_);
}

TlxDataStorage::~TlxDataStorage() {
  // Set before the records go, so it already holds when the handler for cleared internal records
  // is called.
  destroying_ = true;
  // Records go before the defs, because releasing their values needs the defs' types and offsets.
  // Freeing the defs then finds no buffers to shrink.
  DropInternalRecords();
  DropRecords(true);
  value_defs_->DeleteAll();
  internal_value_defs_->DeleteAll();
}

void TlxDataStorage::LayOutValueDefs(TlxValueDefs& defs) {
  NoteChange();
  defs.LayOut(RecordHeaderSize());
}

// Once a new number is taken, further calls return at once until generation_seen_ is set again, so
// a long run of changes touches the shared counter once.
void TlxDataStorage::NoteChange() {
  if (!generation_seen_)
    return;
  generation_ = NextGeneration();
  generation_seen_ = false;
}

void TlxDataStorage::AfterValueDefChange(TlxValueDef&, bool) {}

TlxValueDefs& TlxDataStorage::ValueDefsForRecord(int32_t record_index) const {
  if (record_index < 0)
    return *internal_value_defs_;
  return *value_defs_;
}

std::vector<TlxRecordBuffer>& TlxDataStorage::BuffersOf(const TlxValueDefs& defs) {
  return &defs == internal_value_defs_.get() ? internal_records_ : records_;
}

TlxRecordBuffer& TlxDataStorage::BufferSlot(int32_t record_index) {
  // The storage itself is not const here, so the const overload's result may be written through.
  return const_cast<TlxRecordBuffer&>(static_cast<const TlxDataStorage*>(this)->BufferSlot(record_index));
}

const TlxRecordBuffer& TlxDataStorage::BufferSlot(int32_t record_index) const {
  if (record_index >= 0) {
    if (record_index >= RecordCount())
      throw EListError::IndexOutOfBounds(record_index);
    return records_[static_cast<size_t>(record_index)];
  }
  // Index -1 is position 0 and -3 is position 2. The sum is done in 64 bits, since negating the
  // smallest int32_t would overflow.
  const int64_t position = -static_cast<int64_t>(record_index) - 1;
  if (position >= static_cast<int64_t>(internal_records_.size()))
    throw EListError::IndexOutOfBounds(record_index);
  return internal_records_[static_cast<size_t>(position)];
}

bool TlxDataStorage::HasBuffer(int32_t record_index) const { return Buffer(record_index) != nullptr; }

uint8_t* TlxDataStorage::AllocatedBuffer(int32_t record_index) {
  TlxRecordBuffer& buffer = BufferSlot(record_index);
  if (buffer != nullptr)
    return buffer;
  NoteChange();
  // The new buffer is all zero bytes, so the record reads as all null with the ID 0.
  buffer = NewBuffer(ValueDefsForRecord(record_index));
  return buffer;
}

TlxRecordBuffer TlxDataStorage::NewBuffer(const TlxValueDefs& defs) {
  return static_cast<TlxRecordBuffer>(
      pool_.AllocateZeroed(static_cast<size_t>(defs.RecordSize()), TlxBlockUse::kRecord));
}

// Shrinking cuts off the tail without releasing anything in it, so the caller must have released
// or moved those values before.
TlxRecordBuffer TlxDataStorage::ResizedBuffer(TlxRecordBuffer buffer, int32_t old_size, int32_t new_size) {
  auto* resized = static_cast<TlxRecordBuffer>(pool_.Allocate(static_cast<size_t>(new_size), TlxBlockUse::kRecord));
  const int32_t kept = std::min(old_size, new_size);
  std::memcpy(resized, buffer, static_cast<size_t>(kept));
  std::memset(resized + kept, 0, static_cast<size_t>(new_size - kept));
  // The references now live in the copy, so the old block is given back without releasing them.
  // The caller's pointer is stale after this and has to take the returned one.
  DiscardBuffer(buffer, old_size);
  return resized;
}

// Gives back the memory alone; FreeBuffer also releases what the values refer to. The size must be
// the one the buffer was allocated with.
void TlxDataStorage::DiscardBuffer(TlxRecordBuffer& buffer, int32_t size) {
  pool_.Free(buffer, static_cast<size_t>(size));
  buffer = nullptr;
}

// Callers may pass a normal def for an internal record; its value then lies where the mirror says.
// The result is null when there is no mirror, which the readers take as a null value and the
// stores as nothing to do.
const TlxValueDef* TlxDataStorage::DefForRecord(int32_t record_index, const TlxValueDef& def) const {
  if (record_index >= 0 || &def.ValueDefs() == internal_value_defs_.get())
    return &def;
  return internal_value_defs_->FindMirrorOf(def);
}

void TlxDataStorage::ReleaseValues(uint8_t* buffer, const TlxValueDefs& defs) const {
  for (int32_t i = 0; i < defs.Count(); ++i)
    ReleaseDefValues(buffer, *defs.ItemAt(i));
}

// Offsets and size are taken from the defs as they stand, so this has to run before the layout
// that the buffer was written with changes.
void TlxDataStorage::FreeBuffer(TlxRecordBuffer& buffer, const TlxValueDefs& defs) {
  if (buffer == nullptr)
    return;
  ReleaseValues(buffer, defs);
  DiscardBuffer(buffer, defs.RecordSize());
}

void TlxDataStorage::GiveRecordId(int32_t record_index) {
  if (!uses_record_ids_)
    return;
  uint8_t* buffer = AllocatedBuffer(record_index);
  // The ID 0 means that none was given yet; an ID that is already there stays.
  if (ReadId(buffer) != 0)
    return;
  NoteChange();
  WriteId(buffer, record_id_counter_++);
}

void TlxDataStorage::SetRecordCount(int32_t count) {
  NoteChange();
  count = std::max(count, 0);
  while (RecordCount() > count) {
    FreeBuffer(records_.back(), *value_defs_);
    records_.pop_back();
  }
  while (RecordCount() < count)
    AddRecord();
  // No normal record holds an ID any more, so numbering can start again at 1.
  if (records_.empty())
    record_id_counter_ = 1;
}

void TlxDataStorage::ReserveRecords(int32_t count) {
  // The records' list may move.
  NoteChange();
  if (count > RecordCount())
    records_.reserve(static_cast<size_t>(count));
}

// The record starts without a buffer. With record IDs in use GiveRecordId allocates one at once to
// hold the ID; otherwise the first store does.
int32_t TlxDataStorage::AddRecord() {
  NoteChange();
  records_.emplace_back();
  const int32_t index = RecordCount() - 1;
  GiveRecordId(index);
  return index;
}

void TlxDataStorage::InsertRecordAt(int32_t index) {
  // An index equal to the record count is accepted and appends.
  if (index < 0 || index > RecordCount())
    throw EListError::IndexOutOfBounds(index);
  NoteChange();
  records_.emplace(records_.begin() + index);
  GiveRecordId(index);
}

void TlxDataStorage::RemoveRecord(int32_t index) {
  NoteChange();
  if (index < 0) {
    // The slot of an internal record stays in the list, since erasing it would renumber the
    // others. Normal records behind a removed one do move down by one.
    FreeInternalRecord(index);
    return;
  }
  FreeBuffer(BufferSlot(index), *value_defs_);
  records_.erase(records_.begin() + index);
  if (records_.empty())
    record_id_counter_ = 1;
}

int32_t TlxDataStorage::NewInternalRecord() {
  NoteChange();
  size_t position = 0;
  // Stops at the first slot that has no buffer or lacks the in-use bit: with positions 0 and 2
  // taken, position 1 is reused and the result is -2.
  while (position < internal_records_.size() && internal_records_[position] != nullptr &&
         (internal_records_[position][0] & kInternalRecordInUse) != 0)
    ++position;
  if (position == internal_records_.size())
    internal_records_.emplace_back();
  TlxRecordBuffer& slot = internal_records_[position];
  // A store into a freed internal record gives its slot a buffer without the in-use bit; what it
  // holds is released before the slot is reused.
  FreeBuffer(slot, *internal_value_defs_);
  slot = NewBuffer(*internal_value_defs_);
  slot[0] = kInternalRecordInUse;
  return -static_cast<int32_t>(position) - 1;
}

void TlxDataStorage::FreeInternalRecord(int32_t index) {
  if (index >= 0)
    return;
  NoteChange();
  FreeBuffer(BufferSlot(index), *internal_value_defs_);
}

void TlxDataStorage::ClearAll(bool keep_internal_records) {
  NoteChange();
  if (!keep_internal_records)
    DropInternalRecords();
  DropRecords(true);
}

void TlxDataStorage::DropRecords(bool empty_list) {
  NoteChange();
  for (TlxRecordBuffer& buffer : records_)
    FreeBuffer(buffer, *value_defs_);
  if (empty_list)
    records_.clear();
  if (records_.empty())
    record_id_counter_ = 1;
  // When the list is kept and record IDs are in use, each record gets a fresh buffer with a new
  // ID; the counter runs on, so the dropped IDs do not come back.
  for (int32_t i = 0; i < RecordCount(); ++i)
    GiveRecordId(i);
}

void TlxDataStorage::DropInternalRecords() {
  NoteChange();
  for (TlxRecordBuffer& buffer : internal_records_)
    FreeBuffer(buffer, *internal_value_defs_);
  internal_records_.clear();
  // The handler is called when the list is already empty, and also when there was nothing to drop.
  DoInternalRecordsCleared();
}

void TlxDataStorage::DoInternalRecordsCleared() {
  if (OnInternalRecordsCleared)
    OnInternalRecordsCleared(this);
}

Variant TlxDataStorage::ValueOf(int32_t record_index, const TlxValueDef& def) const {
  uint8_t* buffer = Buffer(record_index);
  const TlxValueDef* target = DefForRecord(record_index, def);
  // The order of the checks matters: a def without storage shares its offset with whatever
  // follows, so its null flag must not be read.
  if (buffer == nullptr || target == nullptr || !target->HasStorage() || *NullFlagOf(buffer, *target) == 0)
    return Variant::Null();
  return target->ValueTypeClass()->ReadBufferValue(DataOf(buffer, *target));
}

void TlxDataStorage::StoreValue(int32_t record_index, const TlxValueDef& def, const Variant& value) {
  const TlxValueDef* target = DefForRecord(record_index, def);
  if (target == nullptr || !target->HasStorage())
    return;
  NoteChange();
  TlxRecordBuffer& slot = BufferSlot(record_index);
  // A record without values gets its buffer only once the value converted,
  // so that a failed store leaves it as it was.
  const TlxValueDefs& defs = ValueDefsForRecord(record_index);
  TlxRecordBuffer fresh = slot == nullptr ? NewBuffer(defs) : nullptr;
  // After a successful store `fresh` is null and this does nothing. Discarding is enough
  // otherwise, because a failed conversion has put no references into the zeroed buffer.
  TScopeExit discard([this, &fresh, &defs] {
    if (fresh != nullptr)
      DiscardBuffer(fresh, defs.RecordSize());
  });
  // Text cells written during this scope come from this storage's own pool.
  TlxCellPoolScope cells(&pool_);
  WriteValue(fresh != nullptr ? fresh : slot, *target, value);
  if (fresh != nullptr)
    slot = std::exchange(fresh, nullptr);
}

std::string TlxDataStorage::DisplayTextOf(int32_t record_index, const TlxValueDef& def) const {
  uint8_t* buffer = Buffer(record_index);
  const TlxValueDef* target = DefForRecord(record_index, def);
  if (buffer == nullptr || target == nullptr || !target->HasStorage())
    return {};
  // A kept text is returned whatever the null flag says, so a null value can have one. The default
  // text is made from the value and therefore needs one.
  if (target->KeepsDisplayText())
    return target->ValueTypeClass()->ReadDisplayText(TextSlotOf(buffer, *target));
  if (*NullFlagOf(buffer, *target) == 0)
    return {};
  return target->ValueTypeClass()->DefaultDisplayText(DataOf(buffer, *target));
}

void TlxDataStorage::StoreDisplayText(int32_t record_index, const TlxValueDef& def, const std::string& text) {
  const TlxValueDef* target = DefForRecord(record_index, def);
  if (target == nullptr || !target->KeepsDisplayText())
    return;
  NoteChange();
  uint8_t* buffer = AllocatedBuffer(record_index);
  TlxCellPoolScope cells(&pool_);
  target->ValueTypeClass()->WriteDisplayText(TextSlotOf(buffer, *target), text);
}

// Copies the address of the record list, its length and the def's offset. These hold only while
// the storage stays at the generation taken here, which is why even reserving room counts as a
// change.
TlxStoredColumn::TlxStoredColumn(const TlxDataStorage& storage, const TlxValueDef& def)
    : records_(storage.records_.data()),
      record_count_(storage.RecordCount()),
      value_type_(def.ValueTypeClass()),
      offset_(def.Offset()),
      has_storage_(def.HasStorage()),
      generation_(storage.Generation()) {}

void TlxStoredColumn::ThrowOutOfBounds(int32_t record_index) { throw EListError::IndexOutOfBounds(record_index); }

// Returns true for a null value and then leaves `value` as it was.
bool TlxDataStorage::ValueForCompare(int32_t record_index, const TlxValueDef& def, const void*& value) const {
  uint8_t* buffer = Buffer(record_index);
  const TlxValueDef* target = DefForRecord(record_index, def);
  if (buffer == nullptr || target == nullptr || !target->HasStorage() || *NullFlagOf(buffer, *target) == 0)
    return true;
  value = target->ValueTypeClass()->AdjustValuePointer(DataOf(buffer, *target));
  return false;
}

int TlxDataStorage::CompareRecordValues(int32_t record1, int32_t record2, const TlxValueDef& def) const {
  const void* value1 = nullptr;
  const void* value2 = nullptr;
  const bool null1 = ValueForCompare(record1, def, value1);
  const bool null2 = ValueForCompare(record2, def, value2);
  if (null1 || null2)
    return static_cast<int>(null2) - static_cast<int>(null1);
  // Neither def can be null here, since a missing mirror has already counted as a null value
  // above.
  const TlxValueDef* target = DefForRecord(record1, def);
  const TlxValueDef* target2 = DefForRecord(record2, def);
  // Both buffers hold the value in the same place when the layouts agree.
  if (target == target2)
    return target->ValueTypeClass()->CompareBuffers(DataOf(Buffer(record1), *target), DataOf(Buffer(record2), *target));
  // One record is normal and the other internal, so each value was located through its own def.
  // The mirror was created with the same value type, so one comparison serves both.
  return target->ValueTypeClass()->CompareTypedValues(value1, value2);
}

// Without record IDs the bytes after the record flags belong to the first
// def: an ID is neither read from nor written over them (an index out of
// range is refused all the same).
int32_t TlxDataStorage::RecordIdOf(int32_t record_index) {
  if (!uses_record_ids_) {
    BufferSlot(record_index);
    return 0;
  }
  // Asking for an ID may allocate: a record without a buffer gets a zeroed one and reports 0.
  return ReadId(AllocatedBuffer(record_index));
}

void TlxDataStorage::StoreRecordId(int32_t record_index, int32_t id) {
  if (!uses_record_ids_) {
    BufferSlot(record_index);
    return;
  }
  NoteChange();
  WriteId(AllocatedBuffer(record_index), id);
}

// A load fills every def of every record through here: the values go into
// the record's buffer directly, as StoreValue and StoreDisplayText would
// put them. `read_value` and `read_text` read one def's value and text.
template <class ReadValue, class ReadText>
void TlxDataStorage::FillRecord(int32_t record_index, TlxValueDefReader& reader, ReadValue read_value,
                                ReadText read_text) {
  // The reader may run any code: the change is noted once it is over.
  TScopeExit noted([this] { NoteChange(); });
  // The buffer and the def list are held across the reader's calls, so a reader must not remove
  // this record or change the defs meanwhile.
  uint8_t* buffer = AllocatedBuffer(record_index);
  const TlxValueDefs& defs = ValueDefsForRecord(record_index);
  TlxCellPoolScope cells(&pool_);
  for (int32_t i = 0; i < defs.Count(); ++i) {
    const TlxValueDef& def = *defs.ItemAt(i);
    if (!def.HasStorage() || reader.SkipsDef(def))
      continue;
    // The value is read before the buffer is touched, so a reader that throws leaves this def as
    // it was, with the earlier defs already filled.
    WriteValue(buffer, def, read_value(def));
    if (def.TextStored())
      def.ValueTypeClass()->WriteDisplayText(TextSlotOf(buffer, def), read_text(def));
  }
}

void TlxDataStorage::FillRecordFromReader(int32_t record_index, TlxValueDefReader& reader) {
  FillRecord(
      record_index, reader, [&reader](const TlxValueDef& def) { return reader.ValueFor(def); },
      [&reader](const TlxValueDef& def) { return reader.DisplayTextFor(def); });
}

// A load that met no error yet reads each value as the plain fill does,
// only inside a try: the collector is looked at once per record.
void TlxDataStorage::FillRecordFromReader(int32_t record_index, TlxValueDefReader& reader, TlxReadErrors& errors) {
  const auto value = [&reader](const TlxValueDef& def) { return reader.ValueFor(def); };
  const auto text = [&reader](const TlxValueDef& def) { return reader.DisplayTextFor(def); };
  const auto null = [] { return Variant::Null(); };
  const auto no_text = [] { return std::string(); };
  using TRead = TlxReadErrors::TRead;
  if (errors.NoneRaised()) {
    FillRecord(
        record_index, reader,
        [&](const TlxValueDef& def) {
          return errors.ReadWhileNoneRaised(
              &def, TRead::kValue, [&] { return value(def); }, null);
        },
        [&](const TlxValueDef& def) {
          return errors.ReadWhileNoneRaised(
              &def, TRead::kText, [&] { return text(def); }, no_text);
        });
    return;
  }
  // After an error each read goes through ReadKeepingError, which is told the def and whether its
  // value or its text is being read.
  FillRecord(
      record_index, reader,
      [&](const TlxValueDef& def) {
        return errors.ReadKeepingError(
            &def, TRead::kValue, [&] { return value(def); }, null);
      },
      [&](const TlxValueDef& def) {
        return errors.ReadKeepingError(
            &def, TRead::kText, [&] { return text(def); }, no_text);
      });
}

// The procedure is given the defs to write with: its change is noted once
// it is over.
void TlxDataStorage::ForEachValueDefOfRecord(int32_t record_index, const TlxDefProcedure& procedure) {
  TScopeExit noted([this] { NoteChange(); });
  const TlxValueDefs& defs = ValueDefsForRecord(record_index);
  for (int32_t i = 0; i < defs.Count(); ++i)
    procedure(*defs.ItemAt(i), record_index);
}

void TlxDataStorage::SaveRecord(int32_t record_index, TStream& stream) const {
  uint8_t* buffer = Buffer(record_index);
  // A record is written as a "no values" boolean, the ID if IDs are in use, and then for each
  // streamed def a null flag, the value unless null, and any kept text. Neither the ID setting nor
  // the defs are written, so a load needs the same setup and the same stream order.
  lxWriteBoolean(stream, buffer == nullptr);
  if (buffer == nullptr)
    return;
  if (uses_record_ids_)
    lxWriteInteger(stream, ReadId(buffer));
  TlxStream values(stream);
  for (int32_t i = 0; i < value_defs_->Count(); ++i) {
    const TlxValueDef& def = *value_defs_->ItemAt(i);
    if (!def.StreamStored() || !def.HasStorage())
      continue;
    // The stream's flag is the reverse of the buffer's: true stands for null there, while 1 in the
    // buffer stands for a value.
    const bool is_null = *NullFlagOf(buffer, def) == 0;
    lxWriteBoolean(values, is_null);
    if (!is_null)
      def.ValueTypeClass()->SaveValue(DataOf(buffer, def), values);
    if (def.KeepsDisplayText())
      def.ValueTypeClass()->SaveDisplayText(TextSlotOf(buffer, def), values);
  }
}

void TlxDataStorage::ReadRecordValues(uint8_t* buffer, TlxStream& stream) const {
  for (int32_t i = 0; i < value_defs_->Count(); ++i) {
    const TlxValueDef& def = *value_defs_->ItemAt(i);
    if (!def.StreamStored() || !def.HasStorage())
      continue;
    // Read as a byte and not as a boolean, so that anything but 0 or 1 is refused as a read error.
    // With 1 the def keeps the zero bytes of its new buffer.
    const uint8_t null_flag = lxReadByte(stream);
    if (null_flag > 1)
      lxRaiseDataReadError();
    if (null_flag == 0) {
      def.ValueTypeClass()->LoadValue(DataOf(buffer, def), stream);
      *NullFlagOf(buffer, def) = 1;
    }
    if (def.KeepsDisplayText())
      def.ValueTypeClass()->LoadDisplayText(TextSlotOf(buffer, def), stream);
  }
}

TlxRecordBuffer TlxDataStorage::ReadRecordBuffer(TStream& stream, int32_t& id) {
  TlxStream values(stream);
  id = 0;
  if (lxReadBoolean(values))
    return nullptr;
  // Nothing of a record whose read fails survives.
  TlxRecordBuffer buffer = NewBuffer(*value_defs_);
  // Frees the values too, because defs read before the failure may already hold references.
  TScopeExit free_broken([this, &buffer] { FreeBuffer(buffer, *value_defs_); });
  if (uses_record_ids_) {
    id = lxReadInteger(values);
    WriteId(buffer, id);
  }
  TlxCellPoolScope cells(&pool_);
  ReadRecordValues(buffer, values);
  // Emptying `buffer` disarms the guard, as FreeBuffer ignores null, and hands the buffer to the
  // caller.
  return std::exchange(buffer, nullptr);
}

void TlxDataStorage::PlaceReadRecord(int32_t record_index, TlxRecordBuffer buffer, int32_t id) {
  NoteChange();
  TlxRecordBuffer& slot = BufferSlot(record_index);
  FreeBuffer(slot, *value_defs_);
  slot = buffer;
  // Keeps the counter above the loaded IDs: with the counter at 3, loading ID 7 sets it to 8.
  // INT32_MAX is left out because adding 1 would overflow.
  if (uses_record_ids_ && id >= record_id_counter_ && id < INT32_MAX)
    record_id_counter_ = id + 1;
}

void TlxDataStorage::LoadRecord(int32_t record_index, TStream& stream) {
  // BufferSlot would take a negative index as an internal record, but the stream holds the layout
  // of the normal defs. Checking before the read also means that no buffer is left without a
  // place.
  if (record_index < 0 || record_index >= RecordCount())
    throw EListError::IndexOutOfBounds(record_index);
  TScopeExit noted([this] { NoteChange(); });
  int32_t id = 0;
  // The old record is replaced only after the read has succeeded, so a failed load leaves it as it
  // was.
  TlxRecordBuffer buffer = ReadRecordBuffer(stream, id);
  PlaceReadRecord(record_index, buffer, id);
}

void TlxDataStorage::LoadRecords(int32_t count, TStream& stream) {
  TScopeExit noted([this] { NoteChange(); });
  std::vector<TlxRecordBuffer> buffers;
  std::vector<int32_t> ids;
  // Records read before a failure release their values.
  TScopeExit release([this, &buffers] {
    for (TlxRecordBuffer& buffer : buffers)
      FreeBuffer(buffer, *value_defs_);
  });
  for (int32_t record = 0; record < count; ++record) {
    int32_t id = 0;
    // The slot first, so that a read record always has a place to be freed from.
    buffers.push_back(nullptr);
    buffers.back() = ReadRecordBuffer(stream, id);
    ids.push_back(id);
  }
  // The existing records are untouched up to here, so a failed read keeps them. With record IDs in
  // use, records added now first get IDs of their own, which the buffers placed below replace.
  SetRecordCount(count);
  for (int32_t record = 0; record < count; ++record)
    PlaceReadRecord(record, std::exchange(buffers[static_cast<size_t>(record)], nullptr),
                    ids[static_cast<size_t>(record)]);
}

void TlxDataStorage::BeginStreamOrder(const TlxDefOrder& order) {
  NoteChange();
  auto sorted = std::make_unique<std::vector<TlxValueDef*>>();
  for (int32_t i = 0; i < value_defs_->Count(); ++i)
    sorted->push_back(value_defs_->ItemAt(i));
  // Sorts a list of pointers and leaves the layout order alone, so no buffer changes. Defs that
  // compare equal keep the order ItemAt gives now, which is the earlier stream order if one is
  // still set.
  MergeSortStable(*sorted, [&order](const TlxValueDef* a, const TlxValueDef* b) { return order(*a, *b) < 0; });
  stream_order_ = std::move(sorted);
}

void TlxDataStorage::EndStreamOrder() {
  NoteChange();
  stream_order_.reset();
}

void TlxDataStorage::SetUsesRecordIds(bool uses) {
  if (uses_record_ids_ == uses)
    return;
  NoteChange();
  // Normal records lose their values (and IDs); internal records keep theirs
  // and move their values behind the new header.
  for (TlxRecordBuffer& buffer : records_)
    FreeBuffer(buffer, *value_defs_);
  // Header and size are taken before the flag flips, because the buffers still have the old
  // layout.
  const int32_t old_header = RecordHeaderSize();
  const int32_t old_size = internal_value_defs_->RecordSize();
  uses_record_ids_ = uses;
  LayOutValueDefs(*value_defs_);
  LayOutValueDefs(*internal_value_defs_);
  const int32_t new_header = RecordHeaderSize();
  for (TlxRecordBuffer& buffer : internal_records_) {
    if (buffer == nullptr)
      continue;
    TlxRecordBuffer moved = NewBuffer(*internal_value_defs_);
    // Only the flag byte is carried over, so an internal record has the ID 0 afterwards.
    moved[0] = buffer[0];
    // The areas keep their order and sizes, so one copy moves them all: when the header grows from
    // 1 to 5 bytes, a record of 14 bytes becomes 18, with 13 bytes copied from offset 1 to offset
    // 5.
    std::memcpy(moved + new_header, buffer + old_header, static_cast<size_t>(old_size - old_header));
    // Discarded without releasing, since the moved copy now holds the references.
    DiscardBuffer(buffer, old_size);
    buffer = moved;
  }
}

void TlxDataStorage::SetOnlyStoredValues(bool only_stored) {
  if (only_stored_values_ == only_stored)
    return;
  NoteChange();
  // Freed before the flag flips, because HasStorage and with it the areas to release depend on the
  // mode. The records stay, but lose their IDs along with their values.
  for (TlxRecordBuffer& buffer : records_)
    FreeBuffer(buffer, *value_defs_);
  only_stored_values_ = only_stored;
  // The internal layout is left alone: AddValueDef creates mirrors as stored, so the mode does not
  // change their areas.
  LayOutValueDefs(*value_defs_);
}
