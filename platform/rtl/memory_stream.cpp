/*
 * Keeps a byte vector and a position, with reads and seeks going through ReadFromBlock and
 * SeekInBlock, while writes grow the vector through SetSize. Growth beyond the limit or the
 * available memory fails with EStreamError. Loading and saving move the whole block at once, and
 * loading leaves the position at 0.
 */
#include "platform/rtl/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_view_stream.h"

namespace {

// The platform's memory streams are 32-bit; a larger request comes from a
// corrupt length and fails like an exhausted heap.
constexpr int64_t kMaxMemoryStreamSize = INT32_MAX;

}  // namespace

int64_t TMemoryStream::Read(void* buffer, int64_t count) { return ReadFromBlock(data_, position_, buffer, count); }

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0)
    return 0;
  // Tested by subtraction, because position_ + count itself could overflow.
  if (count > std::numeric_limits<int64_t>::max() - position_)
    return 0;
  const int64_t end = position_ + count;
  // A write past the end fills the gap with zeros: with size 4, position 10 and count 2 the block
  // grows to 12 and bytes 4 to 9 are 0.
  if (end > Size())
    SetSize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  return SeekInBlock(position_, offset, origin, Size());
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0)
    size = 0;
  try {
    if (size > kMaxMemoryStreamSize)
      throw std::bad_alloc();
    data_.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  // A position beyond the new size is pulled back to the new end.
  position_ = std::min(position_, size);
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const int64_t size = source.Size();
  SetSize(size);
  if (size != 0)
    source.ReadBuffer(data_.data(), size);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& file_name) {
  TFileStream file(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& destination) const {
  if (!data_.empty())
    destination.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, fmCreate);
  SaveToStream(file);
}
