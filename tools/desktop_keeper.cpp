// Keeps a Wine session's desktop open while it lives. Wine closes a desktop
// about a second after its last program ends, and the next program starts
// the desktop's process again. A program started while the old one is still
// closing loses its first top-level window with the desktop, without an
// error of its own; and each restart costs the next program a start of that
// process. scripts/environment.sh starts one of these in each test
// environment, before the first test, and `wineserver -k` ends it with the
// session.
//
//   desktop_keeper.exe
//
// Prints "ready" once the desktop's window stands, then waits until it is
// ended. It makes no window, so no test meets it.
#include <windows.h>

#include <cstdio>

int main() {
  // Loading the window library makes this process a user of the session's
  // desktop; asking for the desktop's window starts its process when none
  // runs, and returns once that process has its window.
  if (GetDesktopWindow() == nullptr) {
    std::fprintf(stderr, "desktop_keeper: the session has no desktop window\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
