#pragma once
// Watches one window of this thread for what moves it: its place and its
// place among its siblings (the z-order), as its window procedure is told.

#include <windows.h>

namespace test_support {

class WindowMoveWatch {
 public:
  explicit WindowMoveWatch(HWND window);
  ~WindowMoveWatch();
  WindowMoveWatch(const WindowMoveWatch&) = delete;
  WindowMoveWatch& operator=(const WindowMoveWatch&) = delete;

  // Changes of the window's place in its parent.
  int Moves() const;
  // Changes of the window's place among its siblings.
  int ZOrderChanges() const;

 private:
  HHOOK hook_ = nullptr;
};

}  // namespace test_support
