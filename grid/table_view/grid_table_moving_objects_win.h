#pragma once
// The moving objects of a view's items: a table item (a column) dragged
// over the view's headers, from and to the customization form. Included
// only from Windows sources.

#include "grid/framework/grid_view_controller_win.h"

class TlxCustomGridTableMovingObject : public TlxCustomGridMovingObject {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableMovingObject", &TlxCustomGridMovingObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridMovingObject::TlxCustomGridMovingObject;
};

class TlxGridItemContainerZone : public TObject {
 public:
  static constexpr TClass kClass{"TlxGridItemContainerZone", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TObject::TObject;
};

class TlxCustomGridTableItemMovingObject : public TlxCustomGridTableMovingObject {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableItemMovingObject", &TlxCustomGridTableMovingObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableMovingObject::TlxCustomGridTableMovingObject;
};
