/*
 * Tests cutting rectangles out of an image strip and its optional one-bit mask. The strip takes
 * both at construction and refuses pixel or mask data that do not match the stated sizes, so the
 * cuts can rely on them. Set mask bits come out as white pixels and clear ones as 0, and areas
 * outside the strip read as 0 in both. The counting image gives every pixel its own value, so a
 * wrong offset shows at once.
 */
#include "ui/foundation/bitmaps/image_strip_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

constexpr uint32_t kWhite = TlxImageStripPixels::kMaskWhite;

// A 20 x 3 image whose pixel (x, y) is x + 100 * y + 1.
TlxPixelImage CountingImage() {
  TlxPixelImage image{20, 3, {}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 20; ++x)
      image.Pixels.push_back(static_cast<uint32_t>(x + 100 * y + 1));
  return image;
}

// A 20 x 3 mask (rows of 4 bytes) with the pixels given set.
TlxMaskBits MaskWith(const std::vector<TPoint>& set) {
  // Twenty pixels need three bytes, but each row takes four, so a row's start must be computed
  // from the row size and not from the width.
  TlxMaskBits mask{20, 3, 4, std::vector<uint8_t>(12, 0)};
  // The leftmost pixel is the highest bit. Point (19, 2) goes to byte 2 * 4 + 2 = 10 with the bit
  // 0x80 >> 3 = 0x10.
  for (const TPoint& point : set)
    mask.Bits[static_cast<size_t>(point.Y * 4 + point.X / 8)] |= static_cast<uint8_t>(0x80 >> (point.X % 8));
  return mask;
}

TEST(ImageStripPixelsTest, MaskBitsRunFromTheHighestBitAndAreClearOutside) {
  const TlxMaskBits mask = MaskWith({{0, 0}, {7, 0}, {8, 1}, {19, 2}});
  struct Case {
    int32_t x;
    int32_t y;
    bool set;
  };
  // x = 20 still falls within the four bytes of a row but lies outside the width, so it has to
  // read as clear.
  const Case cases[] = {
      {0, 0, true},  {1, 0, false},  {7, 0, true},   {8, 0, false},  {8, 1, true},
      {19, 2, true}, {18, 2, false}, {-1, 0, false}, {20, 2, false}, {0, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mask.IsSet(c.x, c.y), c.set) << c.x << ", " << c.y;
}

TEST(ImageStripPixelsTest, ImagesAndMasksAreCutAtTheirRectangle) {
  const TlxImageStripPixels strip(CountingImage(), MaskWith({{9, 1}, {10, 2}}));
  // Right and bottom are exclusive, giving 4 x 2 pixels. The first is (8, 1) with the value 8 +
  // 100 + 1 = 109.
  const TlxPixelImage image = strip.Image(TRect(8, 1, 12, 3));
  ASSERT_EQ(image.Width, 4);
  ASSERT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{109, 110, 111, 112, 209, 210, 211, 212}));

  const TlxPixelImage mask = strip.Mask(TRect(8, 1, 12, 3));
  // Mask pixels are relative to the rectangle: (9, 1) becomes column 1 of the first row, and (10,
  // 2) column 2 of the second, which is index 6.
  EXPECT_EQ(mask.Pixels, (std::vector<uint32_t>{0, kWhite, 0, 0, 0, 0, kWhite, 0}));

  // Past the strip's right edge: clear image, opaque (black) mask.
  const TlxPixelImage beyond = strip.Image(TRect(18, 2, 22, 3));
  // Columns 18 and 19 exist and give 219 and 220; columns 20 and 21 are past the edge. The result
  // keeps the full requested width.
  EXPECT_EQ(beyond.Pixels, (std::vector<uint32_t>{219, 220, 0, 0}));
  EXPECT_EQ(strip.Mask(TRect(18, 2, 22, 3)).Pixels, (std::vector<uint32_t>(4, 0)));
}

TEST(ImageStripPixelsTest, AStripWithoutMaskHasAnAllWhiteMask) {
  const TlxImageStripPixels strip(CountingImage(), std::nullopt);
  const TlxPixelImage mask = strip.Mask(TRect(0, 0, 3, 2));
  EXPECT_EQ(mask.Width, 3);
  EXPECT_EQ(mask.Height, 2);
  EXPECT_EQ(mask.Pixels, (std::vector<uint32_t>(6, kWhite)));
}

TEST(ImageStripPixelsTest, PixelsThatDoNotMatchTheirSizeAreRefused) {
  struct Case {
    const char* name;
    TlxPixelImage image;
    std::optional<TlxMaskBits> mask;
  };
  // Each case misses one condition: 59 pixels instead of 60, a negative width, rows of 2 bytes
  // that hold only 16 of 20 pixels, and 11 mask bytes instead of 3 * 4 = 12.
  const Case cases[] = {
      {"too few pixels", TlxPixelImage{20, 3, std::vector<uint32_t>(59)}, std::nullopt},
      {"negative width", TlxPixelImage{-1, 3, {}}, std::nullopt},
      {"mask rows too short", CountingImage(), TlxMaskBits{20, 3, 2, std::vector<uint8_t>(6)}},
      {"mask bits missing", CountingImage(), TlxMaskBits{20, 3, 4, std::vector<uint8_t>(11)}},
  };
  for (const Case& c : cases)
    EXPECT_THROW(TlxImageStripPixels(c.image, c.mask), EInvalidArgument) << c.name;
  // An empty image without a mask is valid and must not be refused.
  EXPECT_NO_THROW(TlxImageStripPixels(TlxPixelImage{}, std::nullopt));
}

}  // namespace
