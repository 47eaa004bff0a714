/*
 * Copies the foundation's cursor numbers into six of the grid's variables, leaving
 * GridSelectRowCursor alone.
 */
#include "grid/framework/grid_cursors.h"

void lxAssignGridCursorNumbers() {
  GridHorzSizeCursor = crLxHorzSize;
  GridVertSizeCursor = crLxVertSize;
  GridRemoveCursor = crLxRemove;
  GridNoDropCursor = crLxNoDrop;
  GridDragCursor = crLxDrag;
  GridMultiDragCursor = crLxMultiDrag;
}
