// TlxControl's part in both kinds of dragging: the library's own drag and
// drop as a state machine of DragDropPhase, and the toolkit's drag between
// controls with the control's drag object and drag images.

#include "platform/rtl/scope.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/controls/control_win.h"
#include "ui/foundation/controls/drag_and_drop_win.h"
#include "ui/foundation/system/control_unit_win.h"

// --- the library's drag and drop ----------------------------------------------

const TClass* TlxControl::GetDragAndDropObjectClass() {
  return drag_drop_object_class_ != nullptr ? drag_drop_object_class_ : &TlxDragAndDropObject::kClass;
}

// The object is made on first use and kept until FinishDragAndDrop or the control's destructor
// resets it.
TlxDragAndDropObject& TlxControl::EnsureDragAndDropObject() {
  if (drag_drop_object_ == nullptr) {
    std::unique_ptr<TObject> object(GetDragAndDropObjectClass()->CreateInstance(this));
    auto* typed = dynamic_cast<TlxDragAndDropObject*>(object.get());
    // Until the cast has succeeded `object` owns the instance, so the throw frees one of the wrong
    // type.
    if (typed == nullptr)
      throw EInvalidOperation("The drag-and-drop class of a control must derive from TlxDragAndDropObject");
    object.release();
    drag_drop_object_.reset(typed);
  }
  return *drag_drop_object_;
}

void TlxControl::BeginDragAndDrop() {
  EnsureDragAndDropObject().StartDragging();
  SetMouseCapture(true);
  // Remembered for EndDragAndDrop, which puts this cursor back.
  cursor_before_drag_and_drop_ = Screen->Cursor();
  drag_drop_phase_ = dpDragging;
}

void TlxControl::DragAndDropMove(const TPoint& point, bool& accepted) {
  EnsureDragAndDropObject().MoveDragging(point, accepted);
}

void TlxControl::EndDragAndDrop(bool accepted) {
  // The phase turns idle before the capture goes, so whatever the release sets off no longer finds
  // a drag running. The object hears of the end last, with cursor and capture already restored.
  SetDragDropPhase(dpIdle);
  Screen->SetCursor(cursor_before_drag_and_drop_);
  SetMouseCapture(false);
  capture_object_ = nullptr;
  if (drag_drop_object_ != nullptr)
    drag_drop_object_->StopDragging(accepted);
}

void TlxControl::FinishDragAndDrop(bool accepted) {
  // Ending a drag can lead back here, for instance through WM_CANCELMODE; the inner call returns
  // and the outer one finishes. While the flag is set, SetDragDropPhase does not report a
  // cancelled mouse operation.
  if (finishing_drag_and_drop_)
    return;
  TAliveToken alive = AliveToken();
  TStateScope finishing(finishing_drag_and_drop_, true);
  // Runs on every way out, also when StopDragging throws, and frees the object even if the drag
  // was merely pending.
  TScopeExit free_object([this, &alive] {
    if (alive.Alive())
      drag_drop_object_.reset();
  });
  // A pending drag never had StartDragging called, so it gets no StopDragging either, just the
  // idle phase.
  if (drag_drop_phase_ == dpDragging)
    EndDragAndDrop(accepted);
  else
    SetDragDropPhase(dpIdle);
}

// --- the toolkit's drag and drop -----------------------------------------------

const TClass* TlxControl::GetDragControlObjectClass() { return &TlxDragControlObject::kClass; }

const TClass* TlxControl::GetDragImagesClass() { return &TlxDragImageList::kClass; }

// The high bit of GetAsyncKeyState tells that the key is down at this moment.
bool TlxControl::IsCopyDragDrop() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

void TlxControl::DoStartDrag(TDragObject*& drag_object) {
  Update();
  TAliveToken alive = AliveToken();
  TCustomControl::DoStartDrag(drag_object);
  if (!alive.Alive())
    return;
  // A handler may have supplied its own object; the control's class is used only when none did,
  // and a null class means no object at all.
  if (drag_object == nullptr) {
    if (const TClass* cls = GetDragControlObjectClass()) {
      std::unique_ptr<TObject> object(cls->CreateInstance(this));
      drag_object = dynamic_cast<TDragObject*>(object.get());
      if (drag_object != nullptr)
        object.release();
    }
  }
  // A refused object is deleted here, wherever it came from, and the caller gets null back.
  if (drag_object != nullptr && !AcceptsDragObject(drag_object)) {
    delete drag_object;
    drag_object = nullptr;
    CancelDrag();
  }
}

TDragImageList* TlxControl::GetDragImages() {
  if (!HasDragImages())
    return nullptr;
  if (drag_images_ == nullptr) {
    std::unique_ptr<TObject> object(GetDragImagesClass()->CreateInstance(nullptr));
    auto* images = dynamic_cast<TDragImageList*>(object.get());
    if (images == nullptr)
      return nullptr;
    object.release();
    drag_images_.reset(images);
    InitDragImages(*drag_images_);
  }
  // An empty list is kept but reported as null, so InitDragImages is not run again for it during
  // the same drag.
  return drag_images_->Count() > 0 ? drag_images_.get() : nullptr;
}

void TlxControl::InitDragImages(TDragImageList& images) {
  const TPoint size = GetDragImagesSize();
  images.SetSize(size.X, size.Y);
  // A zero width or height leaves the list without an image, which GetDragImages then turns into
  // null.
  if (size.X == 0 || size.Y == 0)
    return;
  TBitmap bitmap(size.X, size.Y);
  TlxCanvas canvas(bitmap.Canvas());
  DrawDragImage(canvas, TRect(0, 0, size.X, size.Y));
  images.AddMasked(bitmap, bitmap.TransparentColor());
}

void TlxControl::DoEndDrag(TObject* target, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TCustomControl::DoEndDrag(target, x, y);
  // Dropped after each drag, so the next one draws its images afresh.
  if (alive.Alive())
    drag_images_.reset();
}

void TlxControl::DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
  // Leaving the control clears the current drag object; the other states make it current with this
  // control as target.
  if (auto* drag_object = dynamic_cast<TDragObject*>(source))
    lxSetCurrentDragObject(state == dsDragLeave ? nullptr : drag_object, this);
  TCustomControl::DragOver(source, x, y, state, accept);
}

void TlxControl::DragDrop(TObject* source, int32_t x, int32_t y) {
  if (source == lxCurrentDragObject())
    lxSetCurrentDragObject(nullptr);
  TCustomControl::DragDrop(source, x, y);
}

void TlxControl::RunWithDragImageHidden(const std::function<void()>& work) {
  TDragObject* drag_object = lxCurrentDragObject();
  if (drag_object == nullptr) {
    work();
    return;
  }
  drag_object->HideDragImage();
  // Shows the image again even if `work` throws, but only while the same object is still current:
  // `work` may have ended the drag, and then the pointer must not be used.
  TScopeExit show_again([drag_object] {
    if (lxCurrentDragObject() == drag_object)
      drag_object->ShowDragImage();
  });
  work();
}
