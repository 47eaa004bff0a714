/*
 * Runs one mouse drag at a time, from the press to the drop or cancellation, for both ordinary
 * drags and docking drags. The free functions at the end forward to a single session, whose hidden
 * window captures the mouse and turns messages into MoveTo and Finish. An ordinary drag sends
 * CM_DRAG enter, move, leave and drop messages to the control under the mouse and ends with the
 * drag object's Finished. A docking drag hands positions to TDragDockObject and ends with
 * DoEndDock. Handlers may free controls or end the drag, so controls are held weakly and checked
 * again after calls.
 */
#include "platform/toolkit/drag.h"

#include <cstdlib>
#include <memory>

#include "platform/rtl/scope.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/dock_events.h"
#include "platform/toolkit/dock_site.h"
#include "platform/toolkit/drag_image_list.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/utility_window.h"
#include "platform/toolkit/win_control.h"

// The one running drag. The hidden capture window receives every mouse
// message while it runs.
class DragSession {
 public:
  static DragSession& Current() {
    static DragSession session;
    return session;
  }

  // Rests on the weak reference to the source, so a drag whose source has been freed counts as
  // over.
  bool Active() const { return source_.Get() != nullptr; }
  TControl* Source() const { return source_.Get(); }

  void Start(TControl* control, bool immediate, int32_t threshold) {
    if (Active() || control == nullptr)
      return;
    POINT cursor{};
    GetCursorPos(&cursor);
    start_ = cursor;
    TDragObject* object = nullptr;
    if (control->DragKind() == dkDock) {
      auto dock_object = std::make_unique<TDragDockObject>(*control);
      if (auto* events = dynamic_cast<TDockEvents*>(control)) {
        const TAliveToken alive = control->AliveToken();
        events->DoStartDock(control, *dock_object);
        // The handler may have freed the control. Nothing but the start point has been stored yet,
        // so returning leaves the session idle.
        if (!alive.Alive())
          return;
      }
      dock_object->StartTracking(start_);
      // The typed pointer is taken before ownership moves to owned_object_; both refer to the same
      // object.
      dock_object_ = dock_object.get();
      owned_object_ = std::move(dock_object);
      object = owned_object_.get();
    } else {
      const TAliveToken alive = control->AliveToken();
      control->DoStartDrag(object);
      if (!alive.Alive())
        return;
      // An object supplied by the handler is used but not owned by the session; only the default
      // one made here is.
      if (object == nullptr) {
        owned_object_ = std::make_unique<TDragControlObject>(control);
        object = owned_object_.get();
      }
    }
    object_ = object;
    source_ = TWeakRef<TControl>(control);
    images_ = TWeakRef<TDragImageList>(object->GetDragImages());
    // A negative threshold asks for the mouse's general setting; zero is kept as given.
    threshold_ = threshold >= 0 ? threshold : Mouse->DragThreshold();
    moved_beyond_threshold_ = immediate;
    // Created for the first drag and kept for later ones.
    if (capture_window_ == nullptr)
      capture_window_ = AllocateHWnd([this](TMessage& message) { CaptureWindowProc(message); });
    SetCapture(capture_window_);
    if (immediate)
      MoveTo(start_);
  }

  void MoveTo(TPoint point) {
    if (!Active())
      return;
    object_->drag_pos_ = point;
    if (dock_object_ != nullptr) {
      // Docking asks dock sites, not drop targets, and shows a frame.
      dock_object_->TrackTo(point);
      ::SetCursor(Screen->Cursors(crDefault));
      return;
    }
    TControl* target = FindDragTarget(point, false);
    TControl* previous = target_.Get();
    // On a change of target the old one hears the leave before the new one hears the enter; the
    // enter's answer already decides acceptance, so no move follows for the same point.
    if (target != previous) {
      if (previous != nullptr)
        SendDrag(previous, dmDragLeave, point);
      target_ = TWeakRef<TControl>(target);
      accepted_ = target != nullptr && SendDrag(target, dmDragEnter, point) != 0;
    } else if (target != nullptr) {
      accepted_ = SendDrag(target, dmDragMove, point) != 0;
    }
    // A handler may have ended the drag, which clears object_. The target is then read again
    // through its weak reference because it may have been freed too.
    if (!Active())
      return;
    target = target_.Get();
    object_->drag_target_ = target;
    const TPoint client = target != nullptr ? target->ScreenToClient(point) : point;
    ::SetCursor(Screen->Cursors(object_->GetDragCursor(accepted_, client.X, client.Y)));
    MoveDragImage(point, target);
  }

  void Finish(bool drop) {
    // Releasing the capture below sends WM_CAPTURECHANGED, which calls Finish again; finishing_
    // turns that nested call away.
    if (!Active() || finishing_)
      return;
    if (dock_object_ != nullptr) {
      FinishDocking(drop);
      return;
    }
    finishing_ = true;
    TControl* target = target_.Get();
    // A drop counts only if the mouse went beyond the threshold and the target accepted the last
    // enter or move. Otherwise the target gets a leave.
    const bool accepted = drop && moved_beyond_threshold_ && target != nullptr && accepted_;
    const TPoint point = object_->drag_pos_;
    object_->cancelling_ = !drop;
    EndDragImage();
    if (GetCapture() == capture_window_)
      ReleaseCapture();
    if (target != nullptr) {
      const TAliveToken alive = target->AliveToken();
      SendDrag(target, accepted ? dmDragDrop : dmDragLeave, point);
      if (!alive.Alive())
        target = nullptr;
    }
    TDragObject* object = object_;
    // Ownership moves to a local so that the object outlives Reset; the session is already idle
    // when Finished runs its handlers.
    std::unique_ptr<TDragObject> owned = std::move(owned_object_);
    Reset();
    const TPoint client = target != nullptr ? target->ScreenToClient(point) : point;
    object->Finished(accepted ? target : nullptr, client.X, client.Y, accepted);
    // Back to the cursor of whatever is under the mouse.
    Screen->SetCursor(Screen->Cursor());
    finishing_ = false;
  }

  // Docks or floats the control where the frame showed it; a press without
  // a move beyond the threshold leaves it where it is.
  void FinishDocking(bool drop) {
    finishing_ = true;
    // Clears the flag on each way out, including an exception from placing the control.
    TScopeExit finished([this] { finishing_ = false; });
    const bool moved = moved_beyond_threshold_;
    if (GetCapture() == capture_window_)
      ReleaseCapture();
    std::unique_ptr<TDragObject> owned = std::move(owned_object_);
    TDragDockObject* dock_object = dock_object_;
    TControl* control = source_.Get();
    // Read before Reset, which clears object_.
    const TPoint point = object_->drag_pos_;
    Reset();
    Screen->SetCursor(Screen->Cursor());
    // The target has to be noted before Drop, for DoEndDock to report it afterwards.
    const TDockSite* site = dock_object->TargetSite();
    TWinControl* target = drop && moved && site != nullptr ? &site->SiteControl() : nullptr;
    const TAliveToken alive = control->AliveToken();
    // With false, Drop only takes the frame away and reports that nothing was placed.
    const bool placed = dock_object->Drop(drop && moved);
    auto* events = dynamic_cast<TDockEvents*>(control);
    if (events == nullptr || !alive.Alive())
      return;
    // A site that refused is not reported: the handler gets a null target and the point in screen
    // coordinates, just as for floating.
    if (!placed)
      target = nullptr;
    const TPoint at = target != nullptr ? target->ScreenToClient(point) : point;
    events->DoEndDock(control, target, at.X, at.Y);
  }

  // The source is going away: end without calling anything on it.
  void Forget() {
    EndDragImage();
    if (GetCapture() == capture_window_)
      ReleaseCapture();
    Reset();
  }

 private:
  // The images follow the mouse over controls that display drag images,
  // drawn over the top-level window under the mouse; elsewhere they are
  // taken off the screen while the drag goes on.
  void MoveDragImage(TPoint point, TControl* target) {
    TDragImageList* images = images_.Get();
    if (images == nullptr || images->Count() == 0)
      return;
    HWND window = nullptr;
    if (target != nullptr && target->ControlStyle().Contains(csDisplayDragImage))
      window = GetAncestor(WindowFromPoint(point), GA_ROOT);
    if (window == nullptr) {
      images->DragUnlock();
      return;
    }
    POINT client = point;
    ScreenToClient(window, &client);
    // The first suitable window starts the image drag; after that the images are only locked to
    // the window now under the mouse.
    if (images->Dragging())
      images->DragLock(window, client.x, client.y);
    else
      images->BeginDrag(window, client.x, client.y);
  }

  void EndDragImage() {
    if (TDragImageList* images = images_.Get())
      images->EndDrag();
    images_.Reset();
  }

  // The start point, threshold and moved flag keep their values, since Start sets them anew.
  void Reset() {
    source_.Reset();
    target_.Reset();
    object_ = nullptr;
    owned_object_.reset();
    dock_object_ = nullptr;
    images_.Reset();
    accepted_ = false;
  }

  LRESULT SendDrag(TControl* target, TDragMessage kind, TPoint point) {
    // The record lives on the stack, so its address is good only while Perform runs.
    TDragRec record{point, object_, target};
    return target->Perform(CM_DRAG, kind, reinterpret_cast<LPARAM>(&record));
  }

  void CaptureWindowProc(TMessage& message) {
    switch (message.Msg) {
      case WM_MOUSEMOVE: {
        // The screen position is asked for directly, as the message carries coordinates relative
        // to the hidden window.
        POINT cursor{};
        GetCursorPos(&cursor);
        const TPoint point(cursor);
        // Either axis is enough, and the flag stays set even if the mouse comes back. With a
        // threshold of 5, a move by (3, 4) is still a click and one by (5, 0) is a drag.
        if (!moved_beyond_threshold_ &&
            (std::abs(point.X - start_.X) >= threshold_ || std::abs(point.Y - start_.Y) >= threshold_))
          moved_beyond_threshold_ = true;
        if (moved_beyond_threshold_)
          MoveTo(point);
        break;
      }
      case WM_LBUTTONUP:
        Finish(true);
        break;
      case WM_RBUTTONDOWN:
      case WM_CANCELMODE:
        Finish(false);
        break;
      case WM_CAPTURECHANGED:
        // Losing the mouse to another window cancels the drag.
        if (TCaptureChangedMessage(message).NewCapture() != capture_window_)
          Finish(false);
        break;
      default:
        CallDefaultWindowProc(capture_window_, message);
        break;
    }
  }

  TWeakRef<TControl> source_;
  TWeakRef<TControl> target_;
  // The images of the drag object, as they were when the drag started.
  TWeakRef<TDragImageList> images_;
  // Points either to owned_object_ or to an object the start handler supplied.
  TDragObject* object_ = nullptr;
  std::unique_ptr<TDragObject> owned_object_;
  // The object of a docking drag (owned_object_), or null.
  TDragDockObject* dock_object_ = nullptr;
  HWND capture_window_ = nullptr;
  TPoint start_;
  int32_t threshold_ = 5;
  bool moved_beyond_threshold_ = false;
  // The target's answer to the latest enter or move; it picks the cursor and decides whether a
  // drop is possible.
  bool accepted_ = false;
  bool finishing_ = false;
};

TCursor TDragObject::GetDragCursor(bool accepted, int32_t, int32_t) { return accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject*, int32_t, int32_t, bool) {}

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages())
    images->HideDragImage();
}

void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages())
    images->ShowDragImage();
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int32_t, int32_t) {
  return accepted ? control_->DragCursor() : crNoDrop;
}

void TDragControlObject::Finished(TObject* target, int32_t x, int32_t y, bool accepted) {
  if (!accepted) {
    // A drag not accepted reports DragCanceled first and then DoEndDrag, unless the first handler
    // freed the control.
    const TAliveToken alive = control_->AliveToken();
    control_->DragCanceled();
    if (!alive.Alive())
      return;
  }
  control_->DoEndDrag(target, x, y);
}

TDragImageList* TDragControlObject::GetDragImages() { return control_->GetDragImages(); }

void StartControlDrag(TControl* control, bool immediate, int32_t threshold) {
  DragSession::Current().Start(control, immediate, threshold);
}

void FinishDrag(bool drop) { DragSession::Current().Finish(drop); }

void CancelDrag() { DragSession::Current().Finish(false); }

TControl* DragSourceControl() { return DragSession::Current().Source(); }

void ForgetDragSource(TControl* control) {
  // Without a drag the source is null, so the null test keeps a null argument from matching it.
  if (DragSession::Current().Source() == control && control != nullptr)
    DragSession::Current().Forget();
}

// Goes straight to MoveTo, without the threshold test the capture window applies.
void DragTo(TPoint screen_point) { DragSession::Current().MoveTo(screen_point); }
