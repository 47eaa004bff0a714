#pragma once
// The events of a control that is dragged to dock (DragKind dkDock): the
// start of the drag and its end, docked, floated or given up. A control
// that offers them derives from TDockEvents besides its control class; the
// toolkit's drag fires them for any control that does.

#include <cstdint>
#include <functional>

#include "platform/rtl/object.h"

class TDragDockObject;

// The drag of `sender` begins; the handler may set the object's DockRect.
using TStartDockEvent = std::function<void(TObject* sender, TDragDockObject& drag_object)>;
// The drag of `sender` ended: `target` is the control of the site it docked
// onto, null when it floated or stayed; (x, y) is the drop point in the
// target's client coordinates (on the screen without a target).
using TEndDockEvent = std::function<void(TObject* sender, TObject* target, int32_t x, int32_t y)>;

class TDockEvents {
 public:
  virtual ~TDockEvents() = default;

  TStartDockEvent OnStartDock;
  TEndDockEvent OnEndDock;

  virtual void DoStartDock(TObject* sender, TDragDockObject& drag_object) {
    if (OnStartDock)
      OnStartDock(sender, drag_object);
  }
  virtual void DoEndDock(TObject* sender, TObject* target, int32_t x, int32_t y) {
    if (OnEndDock)
      OnEndDock(sender, target, x, y);
  }
};
