/*
 * Tests the run coder and the two stored forms of bitmap data built on it. The plain form is a
 * four-byte little-endian size and the image; the compressed form is the coded length, the XDBM
 * mark, the bytes 1 and 0, and then the coded bytes, which decode to a complete plain form.
 * Reading therefore checks two lengths, the outer coded one and the inner image size, and a
 * mismatch in either must end in EReadError.
 */
#include "ui/foundation/bitmaps/bitmap_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
// Marks builds that can measure peak memory; elsewhere the packet bomb test checks only the error.
#define LX_TEST_HAS_PEAK_MEMORY 1
#endif

#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "tests/ui/foundation/bitmaps/stored_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes Written(const Bytes& image, bool compress) {
  TMemoryStream stream;
  lxWriteBitmapData(stream, image, compress);
  return stream.Bytes();
}

Bytes ReadBack(const Bytes& stored) {
  TMemoryStream stream;
  bitmaps_test::FillFromStart(stream, stored);
  return lxReadBitmapData(stream);
}

// A compressed form with a chosen length field and coded bytes.
Bytes CompressedForm(int32_t length, const Bytes& coded) {
  // Sized once and filled: GCC 12's bounds checks misread a vector grown
  // by the coded bytes in the optimised build.
  Bytes bytes(10 + coded.size());
  // Writes the length with its lowest byte first. The cast to unsigned lets a negative length
  // through as a bit pattern, so -1 becomes four 0xFF bytes. Byte 9 is not set below and keeps its
  // zero.
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
  bytes[4] = 'X';
  bytes[5] = 'D';
  bytes[6] = 'B';
  bytes[7] = 'M';
  bytes[8] = 1;
  std::copy(coded.begin(), coded.end(), bytes.begin() + 10);
  return bytes;
}

TEST(BitmapRunsTest, CodesRunsAsTheCoderRuleSays) {
  struct Case {
    const char* name;
    Bytes data;
    Bytes coded;
  };
  Bytes three_hundred_coded = {125, 9, 125, 9, 50, 9};
  // The low seven bits of a lead byte are a count. With the high bit set, that many literal bytes
  // follow; with it clear, the next byte is repeated. So 5, 5, 5 becomes 03 05 and 7, 8 becomes 82
  // 07 08. The coder ends a run at 125, which splits 300 equal bytes into 125 + 125 + 50.
  const Case cases[] = {
      {"repeat then literal", {5, 5, 5, 7, 8}, {0x03, 0x05, 0x82, 0x07, 0x08}},
      {"300 equal bytes", Repeat(9, 300), three_hundred_coded},
      {"single byte", {42}, {0x81, 42}},
      {"empty", {}, {}},
      {"literal stops before a pair", {1, 2, 3, 3}, {0x82, 1, 2, 0x02, 3}},
      {"pair then single", {4, 4, 6}, {0x02, 4, 0x81, 6}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxEncodeBitmapRuns(c.data), c.coded) << c.name;
    EXPECT_EQ(lxDecodeBitmapRuns(c.coded), c.data) << c.name;
  }
}

TEST(BitmapRunsTest, LongLiteralsSplitAtTheRunLimit) {
  // Neighbouring bytes always differ, also where 255 wraps to 0, so no repeat packet can arise.
  // The 300 literals take three packets whose lead bytes stand at 0, 126 and 252.
  Bytes data(300);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i);
  const Bytes coded = lxEncodeBitmapRuns(data);
  ASSERT_EQ(coded.size(), 300u + 3u);
  EXPECT_EQ(coded[0], 0x80 | 125);
  EXPECT_EQ(coded[126], 0x80 | 125);
  EXPECT_EQ(coded[252], 0x80 | 50);
  EXPECT_EQ(lxDecodeBitmapRuns(coded), data);
}

TEST(BitmapRunsTest, DecodingStopsAtTheEndInsideAPacket) {
  // The lead byte promises five literals but only two are there, and those two are kept. A repeat
  // packet without its value byte yields nothing.
  EXPECT_EQ(lxDecodeBitmapRuns(Bytes{0x85, 1, 2}), (Bytes{1, 2}));
  EXPECT_EQ(lxDecodeBitmapRuns(Bytes{0x05}), Bytes{});
  // The second argument limits the decoded length: two packets of 127 make 254, which is over 200.
  // The decoder accepts counts up to 127 although the coder stops at 125.
  EXPECT_THROW(lxDecodeBitmapRuns(Bytes{0x7F, 0, 0x7F, 0}, 200), EReadError);
}

TEST(BitmapDataTest, PlainAndCompressedFormsReadBackTheImage) {
  // Every seventh byte is overwritten, which leaves short runs of 0xEE between literals. That
  // exercises both packet kinds and still compresses: seven bytes take about four.
  Bytes image(1000, 0xEE);
  for (size_t i = 0; i < image.size(); i += 7)
    image[i] = static_cast<uint8_t>(i);
  for (bool compress : {false, true}) {
    const Bytes stored = Written(image, compress);
    EXPECT_EQ(ReadBack(stored), image) << compress;
  }
  const Bytes plain = Written(image, false);
  ASSERT_EQ(plain.size(), 1004u);
  // 1000 is 0x03E8, stored with the low byte first, and the field adds four bytes to make 1004.
  EXPECT_EQ(plain[0], 0xE8);
  EXPECT_EQ(plain[1], 0x03);
  const Bytes compressed = Written(image, true);
  EXPECT_EQ(Bytes(compressed.begin() + 4, compressed.begin() + 10), (Bytes{'X', 'D', 'B', 'M', 1, 0}));
  EXPECT_LT(compressed.size(), plain.size());
}

TEST(BitmapDataTest, ShortPlainDataReadsWithoutLookingForTheMark) {
  // An empty bitmap stores only its size field.
  EXPECT_EQ(Written({}, false), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(ReadBack({0, 0, 0, 0}), Bytes{});
  // These seven bytes are fewer than the ten of a compressed header, so looking for the mark must
  // not turn valid short data into a read error.
  EXPECT_EQ(ReadBack({3, 0, 0, 0, 7, 8, 9}), (Bytes{7, 8, 9}));
  EXPECT_EQ(ReadBack(Written({}, true)), Bytes{});
}

TEST(BitmapDataTest, LyingOrCutOffDataIsTheReadError) {
  // Codes to the six bytes 81 01 03 00 81 09. Several cases below reuse them with a false length,
  // so the valid form is first shown to read.
  const Bytes coded_five = lxEncodeBitmapRuns(Bytes{1, 0, 0, 0, 9});  // size 1, image {9}
  const Bytes good = CompressedForm(static_cast<int32_t>(coded_five.size()), coded_five);
  ASSERT_EQ(ReadBack(good), Bytes{9});
  struct Case {
    const char* name;
    Bytes stored;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"size field cut off", {1, 0}},
      {"plain size past the end", {5, 0, 0, 0, 1, 2}},
      {"plain size negative", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6}},
      {"coded length negative", CompressedForm(-1, coded_five)},
      {"coded length past the end", CompressedForm(static_cast<int32_t>(coded_five.size()) + 1, coded_five)},
      {"decoded shorter than its size field", CompressedForm(2, lxEncodeBitmapRuns(Bytes{2, 0, 0, 0, 9}))},
      {"decoded longer than its size field",
       [] {
         // The coded length is true here. The refusal has to come from the inner size field, which
         // says 0 while one image byte follows.
         const Bytes coded = lxEncodeBitmapRuns(Bytes{0, 0, 0, 0, 9});
         return CompressedForm(static_cast<int32_t>(coded.size()), coded);
       }()},
      {"decoded without a size field", CompressedForm(2, Bytes{0x81, 1})},
      {"packet cut off by the length", CompressedForm(3, coded_five)},
  };
  for (const Case& c : cases)
    EXPECT_THROW(ReadBack(c.stored), EReadError) << c.name;
}

#ifdef LX_TEST_HAS_PEAK_MEMORY
// Linux reports ru_maxrss in kilobytes, hence the factor. The value is a high-water mark that
// never falls, so a difference shows only growth beyond the earlier peak.
int64_t PeakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}
#endif

// About 9.5 MB of repeat packets standing for some 600 MB, behind a size
// field of 16 bytes: refused from the size field and the counted length,
// before any of it is expanded.
TEST(BitmapDataTest, APacketBombIsRefusedBeforeItExpands) {
  // A literal packet of four bytes that decodes to the size field 16; the repeat packets after it
  // stand for far more than that.
  Bytes coded = {0x84, 16, 0, 0, 0};
  constexpr size_t kRepeatPackets = 600u * 1000 * 1000 / 127;
  coded.reserve(coded.size() + 2 * kRepeatPackets);
  for (size_t i = 0; i < kRepeatPackets; ++i) {
    coded.push_back(0x7F);
    coded.push_back(0xAB);
  }
  const Bytes stored = CompressedForm(static_cast<int32_t>(coded.size()), coded);
  coded = Bytes();
  // The ten header bytes are skipped because the counter expects packets only. It adds up the
  // counts without producing the bytes.
  EXPECT_GT(lxDecodedBitmapRunsLength(std::span<const uint8_t>(stored).subspan(10)), lxMaxBitmapDataBytes);
#ifdef LX_TEST_HAS_PEAK_MEMORY
  const int64_t peak_before = PeakMemoryBytes();
#endif
  EXPECT_THROW(ReadBack(stored), EReadError);
#ifdef LX_TEST_HAS_PEAK_MEMORY
  // Two copies of the stored bytes at most; expanding would take hundreds
  // of megabytes.
  EXPECT_LT(PeakMemoryBytes() - peak_before, int64_t{64} * 1024 * 1024);
#endif
}

TEST(BitmapRunsTest, CountedLengthIsTheDecodedLength) {
  // Includes packets that are cut off, where the count must be what the decoder really delivers: 2
  // for 85 01 02 and 0 for a lone 05. The last case adds 3 + 2 + 127 = 132.
  const Bytes cases[] = {{}, {0x83, 1, 2, 3}, {0x05, 7}, {0x85, 1, 2}, {0x05}, {0x03, 9, 0x82, 1, 2, 0x7F, 4}};
  for (const Bytes& coded : cases)
    EXPECT_EQ(lxDecodedBitmapRunsLength(coded), static_cast<int64_t>(lxDecodeBitmapRuns(coded).size()));
}

}  // namespace
