/*
 * Reads and seeks over a block of memory with functions that take the position by reference, so
 * that TMemoryStream and TMemoryViewStream each keep their own position and share the same rules.
 * BytesInPlace gives the rest of either stream as a span over its bytes, without a copy.
 */
#include "platform/rtl/memory_view_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/memory_stream.h"

int64_t ReadFromBlock(std::span<const uint8_t> block, int64_t& position, void* buffer, int64_t count) {
  const auto size = static_cast<int64_t>(block.size());
  if (count <= 0 || position < 0 || position >= size)
    return 0;
  // With 10 bytes, position 8 and count 5, 2 bytes are copied and the position becomes 10.
  const int64_t available = std::min(count, size - position);
  std::memcpy(buffer, block.data() + position, static_cast<size_t>(available));
  position += available;
  return available;
}

// Stores the result without checking it against the block; ReadFromBlock tests the position before
// using it.
int64_t SeekInBlock(int64_t& position, int64_t offset, TSeekOrigin origin, int64_t size) {
  switch (origin) {
    case soBeginning:
      position = offset;
      break;
    case soCurrent:
      position += offset;
      break;
    case soEnd:
      position = size + offset;
      break;
  }
  return position;
}

int64_t TMemoryViewStream::Read(void* buffer, int64_t count) { return ReadFromBlock(bytes_, position_, buffer, count); }

int64_t TMemoryViewStream::Write(const void*, int64_t) { return 0; }

int64_t TMemoryViewStream::Seek(int64_t offset, TSeekOrigin origin) {
  return SeekInBlock(position_, offset, origin, Size());
}

namespace {

// The part of `bytes` from `position` on; empty past the end, nothing
// before the start.
std::optional<std::span<const uint8_t>> FromPosition(std::span<const uint8_t> bytes, int64_t position) {
  if (position < 0)
    return std::nullopt;
  if (position >= static_cast<int64_t>(bytes.size()))
    return bytes.subspan(bytes.size());
  return bytes.subspan(static_cast<size_t>(position));
}

}  // namespace

// Does not advance the stream, so a caller that consumes the bytes has to move the position
// itself.
std::optional<std::span<const uint8_t>> BytesInPlace(TStream& stream) {
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream))
    return FromPosition(memory->Bytes(), memory->Position());
  if (auto* view = dynamic_cast<TMemoryViewStream*>(&stream))
    return FromPosition(view->Bytes(), view->Position());
  return std::nullopt;
}
