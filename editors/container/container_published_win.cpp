// The stored form of a container: its four state styles, each read into
// the container's own style object (what a style stores is decided by the
// style itself: assigned values the container uses), and the controller
// of its normal style, read through and never written.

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
}
