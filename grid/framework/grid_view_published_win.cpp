// The stored form every view shares: the drag mode and popup menu its grid
// site keeps, whether its clones follow it, and its events.

#include "grid/framework/grid_view_win.h"
#include "platform/rtl/property.h"

void TlxCustomGridView::Publish(TPropertyListBuilder& properties) {
  using V = TlxCustomGridView;
  auto p = properties.For<V>();
  p.Enumeration("DragMode", &V::DragMode, &V::SetDragMode, {"dmManual", "dmAutomatic"}, std::optional{dmManual});
  p.Reference<TComponent>("PopupMenu", &V::PopupMenu, &V::SetPopupMenu);
  // A form holds patterns only; a clone follows its pattern's value.
  p.Boolean("Synchronization", &V::Synchronization, &V::SetSynchronization, true);
  p.Event("OnGetStoredProperties", &V::OnGetStoredProperties);
  p.Event("OnGetStoredPropertyValue", &V::OnGetStoredPropertyValue);
  p.Event("OnSetStoredPropertyValue", &V::OnSetStoredPropertyValue);
  // The platform events live in the site's fields: published through the
  // view's accessors.
  p.Event("OnDblClick", &V::OnDblClick, &V::SetOnDblClick);
  p.Event("OnDragDrop", &V::OnDragDrop, &V::SetOnDragDrop);
  p.Event("OnDragOver", &V::OnDragOver, &V::SetOnDragOver);
  p.Event("OnEndDrag", &V::OnEndDrag, &V::SetOnEndDrag);
  p.Event("OnKeyDown", &V::OnKeyDown, &V::SetOnKeyDown);
  p.Event("OnKeyPress", &V::OnKeyPress, &V::SetOnKeyPress);
  p.Event("OnKeyUp", &V::OnKeyUp, &V::SetOnKeyUp);
  p.Event("OnMouseDown", &V::OnMouseDown, &V::SetOnMouseDown);
  p.Event("OnMouseEnter", &V::OnMouseEnter, &V::SetOnMouseEnter);
  p.Event("OnMouseLeave", &V::OnMouseLeave, &V::SetOnMouseLeave);
  p.Event("OnMouseMove", &V::OnMouseMove, &V::SetOnMouseMove);
  p.Event("OnMouseUp", &V::OnMouseUp, &V::SetOnMouseUp);
  p.Event("OnMouseWheel", &V::OnMouseWheel, &V::SetOnMouseWheel);
  p.Event("OnMouseWheelDown", &V::OnMouseWheelDown, &V::SetOnMouseWheelDown);
  p.Event("OnMouseWheelUp", &V::OnMouseWheelUp, &V::SetOnMouseWheelUp);
  p.Event("OnStartDrag", &V::OnStartDrag, &V::SetOnStartDrag);
}
