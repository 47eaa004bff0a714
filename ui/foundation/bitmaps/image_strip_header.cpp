/*
 * Validates a stored image strip before its header is acted on, and turns strips of one particular
 * format straight into pixels. Check reads the fixed header through a Cursor, then CheckBitmap
 * takes the image and, when the flag is set, the mask from that same cursor, so the mask must
 * follow the last image row directly. The results are spans into the caller's bytes, not copies.
 * StoredPixels relies on those spans without bounds checks of its own, so it needs a header that
 * came from Check, while the bytes are still alive.
 */
#include "ui/foundation/bitmaps/image_strip_header.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace image_strip_header {

constexpr uint16_t kMark = 0x4C49;  // "IL"
constexpr uint16_t kVersion = 0x0101;
constexpr uint16_t kMaskFlag = 0x0001;
constexpr size_t kHeaderSize = 28;
constexpr uint16_t kBitmapMark = 0x4D42;  // "BM"
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr uint32_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;

[[noreturn]] void Refuse(const std::string& reason) { throw EReadError("Invalid image strip: " + reason); }

// Little-endian fields read from a cursor that refuses to run past the end.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The subtraction cannot wrap: both places that advance position_ compare with Left first.
  size_t Left() const { return bytes_.size() - position_; }
  // The next `count` bytes, skipped.
  std::span<const uint8_t> Take(uint64_t count, const char* what) {
    const size_t start = position_;
    // Skip does the bounds check, so subspan is reached only when the whole range is there.
    Skip(count, what);
    return bytes_.subspan(start, static_cast<size_t>(count));
  }
  void Skip(uint64_t count, const char* what) {
    // Comparing with what is left, instead of adding to the position, cannot overflow for any
    // 64-bit count, and the cast below then loses nothing.
    if (count > Left())
      Refuse(std::string(what) + " is cut short");
    position_ += static_cast<size_t>(count);
  }
  uint16_t Word(const char* what) { return static_cast<uint16_t>(Unsigned(2, what)); }
  uint32_t DoubleWord(const char* what) { return static_cast<uint32_t>(Unsigned(4, what)); }

 private:
  uint64_t Unsigned(size_t size, const char* what) {
    if (size > Left())
      Refuse(std::string(what) + " is cut short");
    // Lowest byte first: the bytes 49 4C give 0x49 | 0x4C << 8 = 0x4C49, which is kMark.
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
      value |= uint64_t{bytes_[position_ + i]} << (8 * i);
    position_ += size;
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

bool IsBitCount(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// One bitmap of the strip: its headers sound, all its rows present, and
// room for `header.Count` images four to a row. Answers where it lies.
TlxStoredStripBitmap CheckBitmap(Cursor& cursor, const TlxImageStripHeader& header, const char* what) {
  if (cursor.Word(what) != kBitmapMark)
    Refuse(std::string(what) + " has no bitmap mark");
  // The two mark bytes are already read, so 12 of the 14 remain. The pixel offset among them is
  // ignored: palette and rows are expected right behind the information header.
  cursor.Skip(kBitmapFileHeaderSize - 2, what);
  if (cursor.DoubleWord(what) != kBitmapInfoHeaderSize)
    Refuse(std::string(what) + " has an unknown header");
  const auto width = static_cast<int32_t>(cursor.DoubleWord(what));
  const auto stored_height = static_cast<int32_t>(cursor.DoubleWord(what));
  const uint16_t planes = cursor.Word(what);
  const uint16_t bits = cursor.Word(what);
  const uint32_t compression = cursor.DoubleWord(what);
  // The fields read so far take 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes. The colour count in the skipped
  // rest is not consulted, so a palette must have its full size.
  cursor.Skip(kBitmapInfoHeaderSize - 20, what);
  if (planes != 1 || !IsBitCount(bits) || compression != kUncompressed)
    Refuse(std::string(what) + " has an unknown pixel format");
  // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const int64_t height = stored_height < 0 ? -int64_t{stored_height} : int64_t{stored_height};
  if (width <= 0 || height <= 0)
    Refuse(std::string(what) + " is empty");
  // Rounded up, so a partly filled last row counts: 5 images need (5 + 3) / 4 = 2 rows, at 16 x 16
  // a bitmap of at least 64 x 32.
  const int64_t rows_of_images = (int64_t{header.Count} + lxImageStripColumns - 1) / lxImageStripColumns;
  // The last comparison matters for a count of 0, where no rows are needed but the bitmap must
  // still be one image high.
  if (int64_t{width} < int64_t{header.ImageWidth} * lxImageStripColumns ||
      height < rows_of_images * header.ImageHeight || height < header.ImageHeight)
    Refuse(std::string(what) + " holds fewer images than the header claims");
  TlxStoredStripBitmap bitmap;
  bitmap.Width = width;
  bitmap.Height = static_cast<int32_t>(height);
  bitmap.BottomUp = stored_height > 0;
  bitmap.Bits = bits;
  // Four bytes for each of 2^bits entries: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8 bits.
  if (bits <= 8)
    bitmap.Palette = cursor.Take(uint64_t{4} << bits, what);
  // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
  // bytes. Width and height are at most 2^31, so neither this nor the product below wraps in 64
  // bits before Take compares it.
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * bits + 31) / 32 * 4;
  bitmap.Rows = cursor.Take(stride * static_cast<uint64_t>(height), what);
  bitmap.Stride = static_cast<size_t>(stride);
  return bitmap;
}

// The rows of a stored bitmap top row first.
std::span<const uint8_t> Row(const TlxStoredStripBitmap& bitmap, int32_t y) {
  // In a bottom-up bitmap 32 rows high, the top row y = 0 is stored row 31.
  const int32_t stored_row = bitmap.BottomUp ? bitmap.Height - 1 - y : y;
  return bitmap.Rows.subspan(static_cast<size_t>(stored_row) * bitmap.Stride, bitmap.Stride);
}

// The rows are appended rather than written over zeros: a big strip's
// pixels run to megabytes of fresh memory, and each pass over it counts.
TlxPixelImage ImagePixels(const TlxStoredStripBitmap& bitmap) {
  TlxPixelImage image{bitmap.Width, bitmap.Height, {}};
  const size_t width = static_cast<size_t>(bitmap.Width);
  image.Pixels.reserve(width * static_cast<size_t>(bitmap.Height));
  for (int32_t y = 0; y < bitmap.Height; ++y) {
    const std::span<const uint8_t> row = Row(bitmap, y);
    const size_t at = image.Pixels.size();
    image.Pixels.resize(at + width);
    // Holds for 32-bit bitmaps only, which StoredPixels makes sure of: there a row is width * 4
    // bytes without padding.
    std::memcpy(image.Pixels.data() + at, row.data(), width * 4);
  }
  return image;
}

// A set bit stands for white: the palette says which value that is.
std::optional<TlxMaskBits> MaskBits(const TlxStoredStripBitmap& bitmap) {
  // Only blue, green and red are compared; the fourth byte of an entry is unused. Entries 0 and 1
  // exist because StoredPixels lets only one-bit masks through.
  const auto is_white = [&](size_t entry) {
    return bitmap.Palette[entry * 4] == 0xFF && bitmap.Palette[entry * 4 + 1] == 0xFF &&
           bitmap.Palette[entry * 4 + 2] == 0xFF;
  };
  const auto is_black = [&](size_t entry) {
    return bitmap.Palette[entry * 4] == 0 && bitmap.Palette[entry * 4 + 1] == 0 && bitmap.Palette[entry * 4 + 2] == 0;
  };
  // With black first the stored bits already mean what TlxMaskBits wants; with white first they
  // are inverted below. Any other pair of colours gives nothing.
  const bool white_is_one = is_black(0) && is_white(1);
  if (!white_is_one && !(is_white(0) && is_black(1)))
    return std::nullopt;
  TlxMaskBits mask{bitmap.Width, bitmap.Height, static_cast<int32_t>(bitmap.Stride), {}};
  mask.Bits.resize(bitmap.Stride * static_cast<size_t>(bitmap.Height));
  for (int32_t y = 0; y < bitmap.Height; ++y) {
    const std::span<const uint8_t> row = Row(bitmap, y);
    uint8_t* out = mask.Bits.data() + static_cast<size_t>(y) * bitmap.Stride;
    if (white_is_one) {
      std::memcpy(out, row.data(), row.size());
    } else {
      // Padding bits are inverted too, which does no harm because IsSet answers false from Width
      // on.
      for (size_t i = 0; i < row.size(); ++i)
        out[i] = static_cast<uint8_t>(~row[i]);
    }
  }
  return mask;
}

TlxImageStripHeader Check(std::span<const uint8_t> bytes) {
  // The reads and skips up to the first bitmap add up to exactly these 28 bytes.
  if (bytes.size() < kHeaderSize)
    Refuse("the header is cut short");
  Cursor cursor(bytes);
  if (cursor.Word("the header") != kMark || cursor.Word("the header") != kVersion)
    Refuse("unknown mark or version");
  TlxImageStripHeader header;
  header.Count = cursor.Word("the header");
  header.Capacity = cursor.Word("the header");
  cursor.Skip(2, "the header");  // growth
  header.ImageWidth = cursor.Word("the header");
  header.ImageHeight = cursor.Word("the header");
  cursor.Skip(4, "the header");  // background colour
  header.Flags = cursor.Word("the header");
  cursor.Skip(8, "the header");  // overlays
  if (header.Count > header.Capacity)
    Refuse("more images than room for them");
  if (header.ImageWidth == 0 || header.ImageHeight == 0)
    Refuse("an empty image size");
  header.Image = CheckBitmap(cursor, header, "the image bitmap");
  if ((header.Flags & kMaskFlag) != 0)
    header.Mask = CheckBitmap(cursor, header, "the mask bitmap");
  return header;
}

std::optional<TlxImageStripPixels> StoredPixels(const TlxImageStripHeader& strip) {
  if (strip.Image.Bits != 32)
    return std::nullopt;
  std::optional<TlxMaskBits> mask;
  // The bit count is tested before MaskBits looks at the palette, which is empty above 8 bits. A
  // mask that cannot be taken rejects the whole strip, because pixels without a mask would read as
  // a list that has none.
  if (strip.Mask) {
    if (strip.Mask->Bits != 1)
      return std::nullopt;
    mask = MaskBits(*strip.Mask);
    if (!mask)
      return std::nullopt;
  }
  return TlxImageStripPixels(ImagePixels(strip.Image), std::move(mask));
}

}  // namespace image_strip_header

TlxImageStripHeader lxCheckImageStrip(std::span<const uint8_t> bytes) { return image_strip_header::Check(bytes); }

std::optional<TlxImageStripPixels> lxStoredStripPixels(const TlxImageStripHeader& strip) {
  return image_strip_header::StoredPixels(strip);
}

TRect lxStoredStripImageRect(const TlxImageStripHeader& strip, int32_t index) {
  // For 16 x 16 images, index 6 gives left 6 % 4 * 16 = 32 and top 6 / 4 * 16 = 16. The index is
  // not compared with the count.
  const int32_t left = index % lxImageStripColumns * strip.ImageWidth;
  const int32_t top = index / lxImageStripColumns * strip.ImageHeight;
  return TRect(left, top, left + strip.ImageWidth, top + strip.ImageHeight);
}
