// The stored form of the scroll bar: range, position, steps, its
// look-and-feel and its 3-D look (the requested value), its size limits,
// drag cursor, hint setting and dock events. The range read is kept until
// the read ends and applied at once, so that no order of its values passes
// through an empty range.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/published_ctl3d.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace {

// A stored step outside its type's range is a damaged description: the
// read fails rather than taking a step that scrolls backwards or not at all.
auto StoredStep(void (TlxScrollBar::*set)(int32_t), const char* name) {
  return [set, name](TlxScrollBar& bar, int64_t value) {
    if (!lxIsScrollBarStep(value))
      throw EReadError(std::string(name) + " property out of range");
    (bar.*set)(static_cast<int32_t>(value));
  };
}

}  // namespace

void TlxScrollBar::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxScrollBar>();
  PublishCtl3D(p);
  p.Enumeration("Kind", &TlxScrollBar::Kind, &TlxScrollBar::SetKind, {"sbHorizontal", "sbVertical"},
                std::optional{sbHorizontal});
  p.Integer("LargeChange", &TlxScrollBar::LargeChange, StoredStep(&TlxScrollBar::SetLargeChange, "LargeChange"), 1);
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const TlxScrollBar& bar) { return &const_cast<TlxScrollBar&>(bar).LookAndFeel(); });
  using R = TLoadingRange;
  // A range value: kept aside while the bar is read, else set at once.
  const auto RangeValue = [](int32_t R::*field, void (TlxScrollBar::*set)(int32_t)) {
    return [field, set](TlxScrollBar& bar, int64_t value) {
      if (bar.ComponentState().Contains(csLoading))
        bar.LoadingRange().*field = static_cast<int32_t>(value);
      else
        (bar.*set)(static_cast<int32_t>(value));
    };
  };
  p.Integer("Max", &TlxScrollBar::Max, RangeValue(&R::max, &TlxScrollBar::SetMax), 100);
  p.Integer("Min", &TlxScrollBar::Min, RangeValue(&R::min, &TlxScrollBar::SetMin), 0);
  p.Integer("PageSize", &TlxScrollBar::PageSize, RangeValue(&R::page_size, &TlxScrollBar::SetPageSize));
  p.Integer("Position", &TlxScrollBar::Position, RangeValue(&R::position, &TlxScrollBar::SetPosition), 0);
  p.Integer("SmallChange", &TlxScrollBar::SmallChange, StoredStep(&TlxScrollBar::SetSmallChange, "SmallChange"), 1);
  p.Boolean("UnlimitedTracking", &TlxScrollBar::UnlimitedTracking, &TlxScrollBar::SetUnlimitedTracking, false);
  p.Persistent("Constraints", TPublishedSizeConstraints::kClass, &TlxScrollBar::ConstraintsObject);
  p.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  PublishParentShowHint(p);
  p.Event("OnChange", &TlxScrollBar::OnChange);
  p.Event("OnScroll", &TlxScrollBar::OnScroll);
  p.Event("OnStartDock", &TlxScrollBar::OnStartDock);
  p.Event("OnEndDock", &TlxScrollBar::OnEndDock);
}
