// The editors' mouse-wheel cursor: what the module start registers under
// its number is the editors' own wheel image, not a stock cursor.
#include <windows.h>

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/editors_module_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/screen.h"

namespace edit_mouse_wheel_cursor_win_test {

// A monochrome cursor's two masks, one pixel at a time: 'X' black,
// '.' white, ' ' see-through, '~' inverted.
class CursorMasks {
 public:
  explicit CursorMasks(HCURSOR cursor) {
    ok_ = GetIconInfo(cursor, &info_) != FALSE;
    dc_ = CreateCompatibleDC(nullptr);
    if (ok_)
      old_ = SelectObject(dc_, info_.hbmMask);
  }
  ~CursorMasks() {
    if (ok_)
      SelectObject(dc_, old_);
    DeleteDC(dc_);
    if (info_.hbmMask != nullptr)
      DeleteObject(info_.hbmMask);
    if (info_.hbmColor != nullptr)
      DeleteObject(info_.hbmColor);
  }
  CursorMasks(const CursorMasks&) = delete;
  CursorMasks& operator=(const CursorMasks&) = delete;

  bool Monochrome() const { return ok_ && info_.hbmColor == nullptr; }
  DWORD HotX() const { return info_.xHotspot; }
  DWORD HotY() const { return info_.yHotspot; }
  // The AND mask stands above the XOR mask in one bitmap twice as high.
  char At(int x, int y) const {
    const bool and_bit = GetPixel(dc_, x, y) != 0;
    const bool xor_bit = GetPixel(dc_, x, y + 32) != 0;
    if (and_bit)
      return xor_bit ? '~' : ' ';
    return xor_bit ? '.' : 'X';
  }

 private:
  ICONINFO info_{};
  bool ok_ = false;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST(EditMouseWheelCursorTest, TheModuleStartRegistersTheWheelImageUnderItsNumber) {
  lxEditorsInitialize();
  TScopeExit end([] {
    lxEditorsFinalize();
    lxFreeRegisteredEditProperties();
    lxFreeDefaultEditRepository();
  });
  const HCURSOR wheel = Screen->Cursors(crLxEditMouseWheel);
  ASSERT_NE(wheel, nullptr);

  const CursorMasks masks(wheel);
  ASSERT_TRUE(masks.Monochrome());
  EXPECT_EQ(masks.HotX(), 15u);
  EXPECT_EQ(masks.HotY(), 15u);
  // The knob: a black ring, white inside; the arrowheads' tips above and
  // below it, their bases five rows further in; clear in between and in
  // the corners.
  EXPECT_EQ(masks.At(15, 15), '.');
  EXPECT_EQ(masks.At(12, 15), '.');
  EXPECT_EQ(masks.At(11, 15), 'X');
  EXPECT_EQ(masks.At(19, 15), 'X');
  EXPECT_EQ(masks.At(15, 11), 'X');
  EXPECT_EQ(masks.At(15, 4), 'X');
  EXPECT_EQ(masks.At(11, 8), 'X');
  EXPECT_EQ(masks.At(15, 26), 'X');
  EXPECT_EQ(masks.At(19, 22), 'X');
  EXPECT_EQ(masks.At(15, 3), ' ');
  EXPECT_EQ(masks.At(15, 9), ' ');
  EXPECT_EQ(masks.At(0, 0), ' ');
  EXPECT_EQ(masks.At(31, 31), ' ');
}

}  // namespace edit_mouse_wheel_cursor_win_test
