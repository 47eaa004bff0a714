/*
 * Runs a drag inside one control and keeps track of the toolkit drag object that is currently over
 * a control. An in-control drag goes through StartDragging, MoveDragging and StopDragging, which
 * update the mouse points and then call the overridable steps. The toolkit side shares two
 * file-level pointers, the drag object and the control that took it in, which must be cleared
 * before either one is freed.
 */
#include "ui/foundation/controls/drag_and_drop_win.h"

#include "platform/toolkit/screen.h"
#include "ui/foundation/controls/control_win.h"
#include "ui/foundation/system/library_cursors.h"

namespace {

TDragObject* current_drag_object = nullptr;
// The control that took the current drag object in.
const TlxControl* current_drag_target = nullptr;

}  // namespace

TlxDragAndDropObject::TlxDragAndDropObject(TlxControl* control)
    : canvas_(control != nullptr ? &control->Canvas() : nullptr), control_(control) {}

void TlxDragAndDropObject::SetDirty(bool value) {
  // DirtyChanged runs on a real change, so a series of moves that each set false reports it once.
  if (dirty_ == value)
    return;
  dirty_ = value;
  DirtyChanged();
}

void TlxDragAndDropObject::StartDragging() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint point = control_->ScreenToClient(TPoint(cursor.x, cursor.y));
  current_mouse_pos_ = point;
  // Equal points mean that the first move sees the starting position as its previous one. A null
  // control is accepted by the constructor but not here.
  prev_mouse_pos_ = point;
  BeginDragAndDrop();
}

void TlxDragAndDropObject::MoveDragging(const TPoint& point, bool& accepted) {
  prev_mouse_pos_ = current_mouse_pos_;
  current_mouse_pos_ = point;
  DragAndDrop(point, accepted);
}

void TlxDragAndDropObject::StopDragging(bool accepted) {
  EndDragAndDrop(accepted);
  AfterDragAndDrop(accepted);
}

void TlxDragAndDropObject::DragAndDrop(const TPoint& /*point*/, bool& accepted) {
  SetDirty(false);
  Screen->SetCursor(GetDragAndDropCursor(accepted));
}

void TlxDragAndDropObject::EndDragAndDrop(bool /*accepted*/) { SetDirty(true); }

TCursor TlxDragControlObject::GetDragCursor(bool accepted, int32_t x, int32_t y) {
  auto* control = dynamic_cast<TlxControl*>(Control());
  if (accepted && control != nullptr && control->IsCopyDragDrop())
    return crLxDragCopy;
  return TDragControlObject::GetDragCursor(accepted, x, y);
}

void TlxDragControlObject::Finished(TObject* target, int32_t x, int32_t y, bool accepted) {
  // The base class finishes first, while the object is whole; after the delete no member may be
  // touched.
  TDragControlObject::Finished(target, x, y, accepted);
  if (current_drag_object == this)
    current_drag_object = nullptr;
  delete this;
}

TDragObject* lxCurrentDragObject() { return current_drag_object; }

void lxSetCurrentDragObject(TDragObject* drag_object, const TlxControl* target) {
  current_drag_object = drag_object;
  current_drag_target = drag_object != nullptr ? target : nullptr;
}

void lxForgetCurrentDragTarget(const TlxControl* control) {
  // A control other than the recorded one leaves the current drag alone.
  if (control == nullptr || control != current_drag_target)
    return;
  current_drag_object = nullptr;
  current_drag_target = nullptr;
}
