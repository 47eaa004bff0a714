/*
 * Checks the numbers the grid's cursors hold after lxStartGridCursors and the picture behind the
 * select-row one. Each test makes its checks between lxStartGridCursors and lxEndGridCursors. For
 * the picture, CursorMasks reads the mask bits and the hot spot out of the cursor handle, so
 * single pixels can be compared without drawing anything.
 */
#include "grid/framework/grid_cursors_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "grid/framework/grid_cursors.h"
#include "platform/toolkit/screen.h"

namespace {

// The and/xor masks of a cursor image at one pixel: 'X' black, '.' white,
// ' ' see-through.
class CursorMasks {
 public:
  // When GetIconInfo fails, monochrome_ stays false and the hot spot -1. At() may be called only
  // after Monochrome() returned true, because bits_ is empty otherwise.
  explicit CursorMasks(HCURSOR cursor) {
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info))
      return;
    hot_x_ = static_cast<int32_t>(info.xHotspot);
    hot_y_ = static_cast<int32_t>(info.yHotspot);
    // A monochrome cursor keeps both masks in one bitmap, and mask above xor.
    BITMAP bitmap{};
    GetObjectA(info.hbmMask, sizeof(bitmap), &bitmap);
    width_ = bitmap.bmWidth;
    const int32_t height = info.hbmColor == nullptr ? bitmap.bmHeight / 2 : bitmap.bmHeight;
    monochrome_ = info.hbmColor == nullptr && height == 32 && width_ == 32;
    if (monochrome_) {
      // Rows are padded to whole 16-bit words: 32 pixels give 4 bytes, and the 64 rows of both
      // masks 256 bytes.
      const int32_t stride = ((width_ + 15) / 16) * 2;
      bits_.resize(static_cast<size_t>(stride * bitmap.bmHeight));
      GetBitmapBits(info.hbmMask, static_cast<LONG>(bits_.size()), bits_.data());
      stride_ = stride;
    }
    // GetIconInfo hands over copies of the bitmaps, which the caller has to delete.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
      DeleteObject(info.hbmColor);
  }

  bool Monochrome() const { return monochrome_; }
  int32_t HotX() const { return hot_x_; }
  int32_t HotY() const { return hot_y_; }
  char At(int32_t x, int32_t y) const {
    const bool and_bit = Bit(x, y);
    // The xor mask starts 32 rows down, which is why only 32 by 32 images count as monochrome.
    const bool xor_bit = Bit(x, y + 32);
    if (and_bit)
      return ' ';
    return xor_bit ? '.' : 'X';
  }

 private:
  bool Bit(int32_t x, int32_t y) const {
    // The leftmost pixel is the highest bit: x = 27 lies in byte 3 under mask 0x10.
    const uint8_t byte = bits_[static_cast<size_t>(y * stride_ + x / 8)];
    return (byte & (0x80 >> (x % 8))) != 0;
  }

  bool monochrome_ = false;
  int32_t width_ = 0;
  int32_t stride_ = 0;
  int32_t hot_x_ = -1;
  int32_t hot_y_ = -1;
  std::vector<uint8_t> bits_;
};

TEST(GridCursorsTest, StartPointsSixAtTheFoundationAndKeepsTheSelectRowNumber) {
  lxStartGridCursors();
  struct Case {
    TlxCursorId number;
    TlxCursorId expected;
  };
  // The numbers are copied into the cases, so the table is built after the start call.
  const std::array cases{
      Case{GridHorzSizeCursor, 2110},  Case{GridVertSizeCursor, 2109}, Case{GridRemoveCursor, 2108},
      Case{GridNoDropCursor, 2112},    Case{GridDragCursor, 2113},     Case{GridMultiDragCursor, 2111},
      Case{GridSelectRowCursor, 4007},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.number, c.expected);
  lxEndGridCursors();
}

TEST(GridCursorsTest, TheSelectRowImageComesFromTheProgramsResources) {
  HCURSOR resource = LoadCursorA(GetModuleHandleA(nullptr), kGridSelectRowCursorResource);
  ASSERT_NE(resource, nullptr);
  lxStartGridCursors();
  HCURSOR registered = Screen->Cursors(GridSelectRowCursor);
  EXPECT_NE(registered, nullptr);
  EXPECT_NE(registered, LoadCursorA(nullptr, IDC_ARROW));

  const CursorMasks masks(registered);
  ASSERT_TRUE(masks.Monochrome());
  EXPECT_EQ(masks.HotX(), 27);
  EXPECT_EQ(masks.HotY(), 15);
  // The arrow: black at its tip and shaft, a white rim, clear far away.
  EXPECT_EQ(masks.At(27, 15), 'X');
  EXPECT_EQ(masks.At(10, 15), 'X');
  EXPECT_EQ(masks.At(28, 15), '.');
  EXPECT_EQ(masks.At(0, 0), ' ');
  EXPECT_EQ(masks.At(31, 31), ' ');
  lxEndGridCursors();
}

}  // namespace
