/*
 * Stores a bitmap's file image behind a 32-bit size, either plain or run-length coded behind a
 * marked header, and reads both back. Writing builds the plain form first and codes all of it, so
 * the size field is itself inside the packets. Reading looks for the mark, then compares the coded
 * length, the expanded length and the size field before it expands anything. Decoding, measuring
 * and fetching the size field share one packet walker, so they agree on what a cut-off packet
 * yields.
 */
#include "ui/foundation/bitmaps/bitmap_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"

namespace {

constexpr std::array<uint8_t, 4> kMark = {'X', 'D', 'B', 'M'};
constexpr uint16_t kVersion = 1;
constexpr int64_t kHeaderSize = 10;
constexpr uint8_t kLiteralBit = 0x80;

// The caller has already seen two equal bytes, hence the start at 2. Longer runs are split at the
// limit: 300 equal bytes give packets of 125, 125 and 50.
size_t RepeatLength(std::span<const uint8_t> data, size_t start) {
  size_t length = 2;
  while (start + length < data.size() && length < lxMaxBitmapRun && data[start + length] == data[start])
    ++length;
  return length;
}

// For 1 2 3 3 the loop takes three bytes and stops at the second 3; one is then given back,
// leaving the literal 1 2 and a repeat of 3. At least one byte is always taken, so the coder
// advances.
size_t LiteralLength(std::span<const uint8_t> data, size_t start) {
  size_t length = 1;
  while (start + length < data.size() && length < lxMaxBitmapRun && data[start + length] != data[start + length - 1])
    ++length;
  // The last byte taken pairs with the next one: leave it to the repeat run.
  if (length > 1 && start + length < data.size() && data[start + length] == data[start + length - 1])
    --length;
  return length;
}

// The lowest byte goes first whatever the machine's order: 0x01020304 is stored as 04 03 02 01.
void PutUInt32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUInt32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Calls `run`(count, literal bytes or null, repeated byte) for each packet
// of `coded` while it answers true; a packet cut off by the end yields the
// bytes that are there.
template <class Run>
void WalkRuns(std::span<const uint8_t> coded, Run&& run) {
  size_t position = 0;
  while (position < coded.size()) {
    const uint8_t control = coded[position++];
    // All seven bits are accepted, so a count may reach 127 although the coder stops at 125. A
    // count of 0 yields nothing, but a repeat packet still uses up its byte.
    const size_t count = control & 0x7F;
    if (control & kLiteralBit) {
      const size_t available = std::min(count, coded.size() - position);
      if (!run(available, coded.data() + position, uint8_t{0}))
        return;
      position += available;
    } else if (position < coded.size()) {
      // A repeat control that is the last byte has no byte to copy and yields nothing.
      if (!run(count, nullptr, coded[position++]))
        return;
    }
  }
}

// The first four expanded bytes (the plain form's size field), or fewer
// when the packets hold fewer.
std::vector<uint8_t> ExpandedSizeField(std::span<const uint8_t> coded) {
  std::vector<uint8_t> field;
  WalkRuns(coded, [&](size_t count, const uint8_t* literal, uint8_t repeated) {
    // The field can span packets: size 5 is 05 00 00 00, coded as a literal 05 and a repeat of 00.
    // That repeat also covers any zeros that start the image, so the loop stops at four bytes
    // within a packet.
    for (size_t i = 0; i < count && field.size() < 4; ++i)
      field.push_back(literal != nullptr ? literal[i] : repeated);
    return field.size() < 4;
  });
  return field;
}

// The plain form in memory: the size field, then the image.
std::vector<uint8_t> PlainForm(std::span<const uint8_t> image) {
  // The readers take the size as a signed 32-bit number and refuse negative ones, so a larger
  // image could not be read back.
  if (image.size() > static_cast<size_t>(INT32_MAX))
    throw EWriteError();
  std::vector<uint8_t> plain(4 + image.size());
  PutUInt32(plain, 0, static_cast<uint32_t>(image.size()));
  if (!image.empty())
    std::memcpy(plain.data() + 4, image.data(), image.size());
  return plain;
}

// The image of a plain form held in memory; the size field must account
// for every byte after it.
std::vector<uint8_t> ImageOfPlainForm(const std::vector<uint8_t>& plain) {
  if (plain.size() < 4)
    throw EReadError();
  const int32_t size = static_cast<int32_t>(GetUInt32(plain.data()));
  if (size < 0 || static_cast<size_t>(size) != plain.size() - 4)
    throw EReadError();
  return std::vector<uint8_t>(plain.begin() + 4, plain.end());
}

std::vector<uint8_t> ReadCompressed(TStream& stream, const std::array<uint8_t, kHeaderSize>& header) {
  const int32_t length = static_cast<int32_t>(GetUInt32(header.data()));
  // Checked before the buffer is allocated, so a damaged length cannot ask for more memory than
  // the stream has bytes.
  if (length < 0 || length > stream.Remaining())
    throw EReadError();
  std::vector<uint8_t> coded(static_cast<size_t>(length));
  if (length > 0)
    stream.ReadBuffer(coded.data(), length);
  // The size field and the length the packets expand to are compared
  // before anything is expanded: a few megabytes of packets can stand for
  // hundreds of megabytes.
  const std::vector<uint8_t> size_field = ExpandedSizeField(coded);
  const int64_t expanded = lxDecodedBitmapRunsLength(coded);
  // The limit applies to the whole plain form, including its four size bytes.
  if (size_field.size() < 4 || expanded > lxMaxBitmapDataBytes)
    throw EReadError();
  const int32_t size = static_cast<int32_t>(GetUInt32(size_field.data()));
  // The expanded length counts the size field, which the stored size leaves out.
  if (size < 0 || static_cast<int64_t>(size) != expanded - 4)
    throw EReadError();
  return ImageOfPlainForm(lxDecodeBitmapRuns(coded, expanded));
}

std::vector<uint8_t> ReadPlain(TStream& stream) {
  uint32_t field = 0;
  if (stream.Remaining() < 4)
    throw EReadError();
  stream.ReadBuffer(&field, 4);
  const int32_t size = static_cast<int32_t>(field);
  if (size < 0 || size > stream.Remaining())
    throw EReadError();
  std::vector<uint8_t> image(static_cast<size_t>(size));
  if (size > 0)
    stream.ReadBuffer(image.data(), size);
  return image;
}

}  // namespace

std::vector<uint8_t> lxEncodeBitmapRuns(std::span<const uint8_t> data) {
  std::vector<uint8_t> coded;
  // Only a first estimate. Data such as 1 2 2 repeated takes four coded bytes for every three and
  // makes the vector grow.
  coded.reserve(data.size() + data.size() / lxMaxBitmapRun + 2);
  size_t position = 0;
  while (position < data.size()) {
    const bool repeat = position + 1 < data.size() && data[position] == data[position + 1];
    if (repeat) {
      const size_t length = RepeatLength(data, position);
      coded.push_back(static_cast<uint8_t>(length));
      coded.push_back(data[position]);
      position += length;
      continue;
    }
    const size_t length = LiteralLength(data, position);
    coded.push_back(static_cast<uint8_t>(kLiteralBit | length));
    coded.insert(coded.end(), data.begin() + static_cast<std::ptrdiff_t>(position),
                 data.begin() + static_cast<std::ptrdiff_t>(position + length));
    position += length;
  }
  return coded;
}

std::vector<uint8_t> lxDecodeBitmapRuns(std::span<const uint8_t> coded, int64_t limit) {
  std::vector<uint8_t> data;
  WalkRuns(coded, [&](size_t count, const uint8_t* literal, uint8_t repeated) {
    // Tested before the packet is added, so the result never grows past the limit.
    if (static_cast<int64_t>(data.size() + count) > limit)
      throw EReadError();
    if (literal != nullptr)
      data.insert(data.end(), literal, literal + count);
    else
      data.insert(data.end(), count, repeated);
    return true;
  });
  return data;
}

int64_t lxDecodedBitmapRunsLength(std::span<const uint8_t> coded) {
  int64_t length = 0;
  WalkRuns(coded, [&](size_t count, const uint8_t*, uint8_t) {
    length += static_cast<int64_t>(count);
    return true;
  });
  return length;
}

void lxWriteBitmapData(TStream& stream, std::span<const uint8_t> image, bool compress) {
  const std::vector<uint8_t> plain = PlainForm(image);
  if (!compress) {
    stream.WriteBuffer(plain.data(), static_cast<int64_t>(plain.size()));
    return;
  }
  const std::vector<uint8_t> coded = lxEncodeBitmapRuns(plain);
  // The header's length field is read back as a signed 32-bit number, which sets this bound.
  if (coded.size() > static_cast<size_t>(INT32_MAX))
    throw EWriteError();
  std::vector<uint8_t> header(kHeaderSize);
  PutUInt32(header, 0, static_cast<uint32_t>(coded.size()));
  std::copy(kMark.begin(), kMark.end(), header.begin() + 4);
  header[8] = static_cast<uint8_t>(kVersion);
  header[9] = static_cast<uint8_t>(kVersion >> 8);
  stream.WriteBuffer(header.data(), kHeaderSize);
  stream.WriteBuffer(coded.data(), static_cast<int64_t>(coded.size()));
}

std::vector<uint8_t> lxReadBitmapData(TStream& stream) {
  if (stream.Remaining() >= kHeaderSize) {
    const int64_t start = stream.Position();
    std::array<uint8_t, kHeaderSize> header{};
    stream.ReadBuffer(header.data(), kHeaderSize);
    // In plain data the image starts at offset 4, and a bitmap file starts with "BM", so it does
    // not match the mark.
    if (std::equal(kMark.begin(), kMark.end(), header.begin() + 4))
      return ReadCompressed(stream, header);
    // The ten bytes belong to the plain form, so ReadPlain must start again at its size field.
    stream.SetPosition(start);
  }
  return ReadPlain(stream);
}
