// The stored form of a container: its four state styles, each read into
// the container's own style object (what a style stores is decided by the
// style itself: assigned values the container uses), and the controller
// of its normal style, read through and never written. Beside them the
// platform members the toolkit's window control leaves out, which every
// editor and bordered list control offers: size limits, hints that follow
// the parent's, and the dock events.

#include "editors/container/container_win.h"
#include "platform/rtl/property.h"

void TlxContainer::Publish(TPropertyListBuilder& properties) {
  using C = TlxContainer;
  auto p = properties.For<C>();
  p.Reference<TlxStyleController>("FakeStyleController", &C::FakeStyleController, &C::SetFakeStyleController).Stored =
      [](const TPersistent&) { return false; };
  const TClass& style_class = TlxContainerStyle::kClass;
  p.Persistent("Style", style_class, [](const C& self) -> TObject* { return self.GetStyle(); });
  p.Persistent("StyleDisabled", style_class, [](const C& self) -> TObject* { return self.GetStyleDisabled(); });
  p.Persistent("StyleFocused", style_class, [](const C& self) -> TObject* { return self.GetStyleFocused(); });
  p.Persistent("StyleHot", style_class, [](const C& self) -> TObject* { return self.GetStyleHot(); });
  // The colour the style was given; one the container takes from its
  // style's default or its parent is not its own and is not stored (read,
  // it would become the style's own).
  p.Integer("Color", &TControl::Color, &TControl::SetColor, clWindow).Stored = [](const TPersistent& self) {
    return static_cast<const C&>(self).GetStyle()->AssignedValues().Contains(csvColor);
  };
  // A container takes the focus unless told otherwise.
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  // Read through the container's own setters, which hand the drag settings
  // on to the inner control: through the toolkit's, a list box read with
  // automatic dragging would never drag.
  p.Integer("DragCursor", &TControl::DragCursor, &C::SetDragCursor, crDrag);
  p.Enumeration("DragKind", &TControl::DragKind, &C::SetDragKind, {"dkDrag", "dkDock"},
                std::optional<TDragKind>(dkDrag));
  p.Enumeration("DragMode", &TControl::DragMode, &C::SetDragMode, {"dmManual", "dmAutomatic"},
                std::optional<TDragMode>(dmManual));
  lxPublishControlPlatformMembers<C>(properties);
  p.Event("OnStartDock", &C::OnStartDock);
  p.Event("OnEndDock", &C::OnEndDock);
}

void TlxContainer::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const TSize size = platform_members_.Clamp(width, height);
  TlxControl::SetBounds(left, top, size.cx, size.cy);
}
