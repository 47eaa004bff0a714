// The stored form of the scroll bar: range, position, steps, its
// look-and-feel and its 3-D look (the requested value). The maximum comes
// before the minimum, so that a stored range above the default one reads
// back without passing through an empty range.

#include "platform/rtl/property.h"
#include "platform/toolkit/published_ctl3d.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

void TlxScrollBar::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxScrollBar>();
  PublishCtl3D(p);
  p.Enumeration("Kind", &TlxScrollBar::Kind, &TlxScrollBar::SetKind, {"sbHorizontal", "sbVertical"},
                std::optional{sbHorizontal});
  p.Integer("LargeChange", &TlxScrollBar::LargeChange, &TlxScrollBar::SetLargeChange, 1);
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const TlxScrollBar& bar) { return &const_cast<TlxScrollBar&>(bar).LookAndFeel(); });
  p.Integer("Max", &TlxScrollBar::Max, &TlxScrollBar::SetMax, 100);
  p.Integer("Min", &TlxScrollBar::Min, &TlxScrollBar::SetMin, 0);
  p.Integer("PageSize", &TlxScrollBar::PageSize, &TlxScrollBar::SetPageSize);
  p.Integer("Position", &TlxScrollBar::Position, &TlxScrollBar::SetPosition, 0);
  p.Integer("SmallChange", &TlxScrollBar::SmallChange, &TlxScrollBar::SetSmallChange, 1);
  p.Boolean("UnlimitedTracking", &TlxScrollBar::UnlimitedTracking, &TlxScrollBar::SetUnlimitedTracking, false);
}
