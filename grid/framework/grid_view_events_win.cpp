// The platform events of a view: each lives in the site's own event field,
// so that the site fires it as a control fires its events.
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/invariant.h"

// Reads a handler through a pointer to member, so one body serves all the getters below. Holder is
// deduced apart from the site class because &TlxGridSite::OnKeyDown has the type of the class that
// declares the field, and that may be a base of TlxGridSite.
template <class Event, class Holder>
Event TlxCustomGridView::SiteEvent(Event Holder::*field) const {
  const TlxGridSite* site = Site();
  // The handler comes back by value, so assigning to the result does not change the site. A view
  // without a site answers with a default-constructed Event.
  return site != nullptr ? site->*field : Event();
}

// Event is deduced from both arguments and the two must agree exactly, so a setter that pairs a
// handler with a field of another event type does not compile.
template <class Event, class Holder>
void TlxCustomGridView::SetSiteEvent(Event Holder::*field, Event handler) {
  TlxGridSite* site = Site();
  // Every view has its site from the end of its construction until it is
  // freed; a handler set without one would be lost.
  CheckInvariant(site != nullptr, "a view's event set while it has no site");
  // Should CheckInvariant return, the null site must still not be dereferenced; the handler is
  // then dropped and no change is reported.
  if (site == nullptr)
    return;
  // Replaces the handler that was there; the field holds one handler, not a chain.
  site->*field = std::move(handler);
  // Reported after the store, so code that reacts to the change already reads the new handler. The
  // old one is not compared: setting the same handler again reports a change too.
  Changed(vckProperty);
}

// The event types guard these pairs only in part. OnDblClick, OnMouseEnter and OnMouseLeave are
// all TNotifyEvent, so naming the wrong one of these fields would compile and hand the handler to
// another event.
TNotifyEvent TlxCustomGridView::OnDblClick() const { return SiteEvent(&TlxGridSite::OnDblClick); }
void TlxCustomGridView::SetOnDblClick(TNotifyEvent handler) {
  SetSiteEvent(&TlxGridSite::OnDblClick, std::move(handler));
}

TDragDropEvent TlxCustomGridView::OnDragDrop() const { return SiteEvent(&TlxGridSite::OnDragDrop); }
void TlxCustomGridView::SetOnDragDrop(TDragDropEvent handler) {
  SetSiteEvent(&TlxGridSite::OnDragDrop, std::move(handler));
}

TDragOverEvent TlxCustomGridView::OnDragOver() const { return SiteEvent(&TlxGridSite::OnDragOver); }
void TlxCustomGridView::SetOnDragOver(TDragOverEvent handler) {
  SetSiteEvent(&TlxGridSite::OnDragOver, std::move(handler));
}

TEndDragEvent TlxCustomGridView::OnEndDrag() const { return SiteEvent(&TlxGridSite::OnEndDrag); }
void TlxCustomGridView::SetOnEndDrag(TEndDragEvent handler) {
  SetSiteEvent(&TlxGridSite::OnEndDrag, std::move(handler));
}

TKeyEvent TlxCustomGridView::OnKeyDown() const { return SiteEvent(&TlxGridSite::OnKeyDown); }
void TlxCustomGridView::SetOnKeyDown(TKeyEvent handler) { SetSiteEvent(&TlxGridSite::OnKeyDown, std::move(handler)); }

TKeyPressEvent TlxCustomGridView::OnKeyPress() const { return SiteEvent(&TlxGridSite::OnKeyPress); }
void TlxCustomGridView::SetOnKeyPress(TKeyPressEvent handler) {
  SetSiteEvent(&TlxGridSite::OnKeyPress, std::move(handler));
}

// Has the same type as OnKeyDown, so the compiler cannot tell the two fields apart; getter and
// setter must name the same one.
TKeyEvent TlxCustomGridView::OnKeyUp() const { return SiteEvent(&TlxGridSite::OnKeyUp); }
void TlxCustomGridView::SetOnKeyUp(TKeyEvent handler) { SetSiteEvent(&TlxGridSite::OnKeyUp, std::move(handler)); }

TMouseEvent TlxCustomGridView::OnMouseDown() const { return SiteEvent(&TlxGridSite::OnMouseDown); }
void TlxCustomGridView::SetOnMouseDown(TMouseEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseDown, std::move(handler));
}

TNotifyEvent TlxCustomGridView::OnMouseEnter() const { return SiteEvent(&TlxGridSite::OnMouseEnter); }
void TlxCustomGridView::SetOnMouseEnter(TNotifyEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseEnter, std::move(handler));
}

TNotifyEvent TlxCustomGridView::OnMouseLeave() const { return SiteEvent(&TlxGridSite::OnMouseLeave); }
void TlxCustomGridView::SetOnMouseLeave(TNotifyEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseLeave, std::move(handler));
}

TMouseMoveEvent TlxCustomGridView::OnMouseMove() const { return SiteEvent(&TlxGridSite::OnMouseMove); }
void TlxCustomGridView::SetOnMouseMove(TMouseMoveEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseMove, std::move(handler));
}

TMouseEvent TlxCustomGridView::OnMouseUp() const { return SiteEvent(&TlxGridSite::OnMouseUp); }
void TlxCustomGridView::SetOnMouseUp(TMouseEvent handler) { SetSiteEvent(&TlxGridSite::OnMouseUp, std::move(handler)); }

TMouseWheelEvent TlxCustomGridView::OnMouseWheel() const { return SiteEvent(&TlxGridSite::OnMouseWheel); }
void TlxCustomGridView::SetOnMouseWheel(TMouseWheelEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseWheel, std::move(handler));
}

// The two wheel directions have fields of their own beside OnMouseWheel; setting one leaves the
// others as they were.
TMouseWheelUpDownEvent TlxCustomGridView::OnMouseWheelDown() const { return SiteEvent(&TlxGridSite::OnMouseWheelDown); }
void TlxCustomGridView::SetOnMouseWheelDown(TMouseWheelUpDownEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseWheelDown, std::move(handler));
}

TMouseWheelUpDownEvent TlxCustomGridView::OnMouseWheelUp() const { return SiteEvent(&TlxGridSite::OnMouseWheelUp); }
void TlxCustomGridView::SetOnMouseWheelUp(TMouseWheelUpDownEvent handler) {
  SetSiteEvent(&TlxGridSite::OnMouseWheelUp, std::move(handler));
}

TStartDragEvent TlxCustomGridView::OnStartDrag() const { return SiteEvent(&TlxGridSite::OnStartDrag); }
void TlxCustomGridView::SetOnStartDrag(TStartDragEvent handler) {
  SetSiteEvent(&TlxGridSite::OnStartDrag, std::move(handler));
}
