// The stored form every view shares: the drag mode and popup menu its grid
// site keeps, and whether its clones follow it.

#include "grid/framework/grid_view_win.h"
#include "platform/rtl/property.h"

void TlxCustomGridView::Publish(TPropertyListBuilder& properties) {
  using V = TlxCustomGridView;
  auto p = properties.For<V>();
  p.Enumeration("DragMode", &V::DragMode, &V::SetDragMode, {"dmManual", "dmAutomatic"}, std::optional{dmManual});
  p.Reference<TComponent>("PopupMenu", &V::PopupMenu, &V::SetPopupMenu);
  // A form holds patterns only; a clone follows its pattern's value.
  p.Boolean("Synchronization", &V::Synchronization, &V::SetSynchronization, true);
}
