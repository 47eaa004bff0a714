// The stored form of a container's four state styles. Each is read into
// the container's own style object; what a style stores is decided by the
// style itself (assigned values the container uses).

#include "editors/container/container_win.h"
#include "platform/rtl/property.h"

void TlxContainer::Publish(TPropertyListBuilder& properties) {
  using C = TlxContainer;
  auto p = properties.For<C>();
  const TClass& style_class = TlxContainerStyle::kClass;
  p.Persistent("Style", style_class, [](const C& self) -> TObject* { return self.GetStyle(); });
  p.Persistent("StyleDisabled", style_class, [](const C& self) -> TObject* { return self.GetStyleDisabled(); });
  p.Persistent("StyleFocused", style_class, [](const C& self) -> TObject* { return self.GetStyleFocused(); });
  p.Persistent("StyleHot", style_class, [](const C& self) -> TObject* { return self.GetStyleHot(); });
}
