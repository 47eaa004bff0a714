/*
 * Passes start and end through one shared counter; the numbers are assigned before the select-row
 * image is stored.
 */
#include "grid/framework/grid_cursors_win.h"

#include <windows.h>

#include "grid/framework/grid_cursors.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

// The local static is built on first use, so a start during static initialisation finds it ready.
TlxModuleStartCount& GridCursorsModule() {
  static TlxModuleStartCount module;
  return module;
}

}  // namespace

void lxStartGridCursors() {
  GridCursorsModule().Start([] {
    lxAssignGridCursorNumbers();
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), kGridSelectRowCursorResource);
    if (cursor != nullptr)
      Screen->SetCursors(GridSelectRowCursor, cursor);
  });
}

void lxEndGridCursors() {
  GridCursorsModule().End([] {});
}
