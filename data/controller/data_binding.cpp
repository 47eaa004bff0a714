/*
 * Passes changes between a control and its data through optional events, and compares before
 * storing, so that setting the same read-only state or control again raises no notice.
 */
#include "data/controller/data_binding.h"

TlxCustomDataBinding::TlxCustomDataBinding(TPersistent* owner, TComponent* data_component)
    : data_component_(data_component), owner_(owner) {}

void TlxCustomDataBinding::NotifyDataChanged() {
  if (OnDataChange)
    OnDataChange(this);
}

void TlxCustomDataBinding::NotifyStateChanged() {
  if (OnStateChange)
    OnStateChange(this);
}

void TlxCustomDataBinding::ChangeReadOnly(bool value) {
  if (read_only_ == value)
    return;
  // Stored before the notice, so an OnStateChange handler that asks IsReadOnly already reads the
  // new value.
  read_only_ = value;
  NotifyStateChanged();
}

void TlxCustomDataBinding::RequestControlValue() {
  if (OnUpdateData)
    OnUpdateData(this);
}

bool TlxCustomDataBinding::HandleExecuteAction(TObject*) { return false; }

void TlxCustomDataBinding::SetStoredValue(const Variant&) {}

bool TlxCustomDataBinding::HandleUpdateAction(TObject*) { return false; }

void TlxCustomDataBinding::SetBoundControl(TObject* control) {
  if (visual_control_ == control)
    return;
  visual_control_ = control;
  BoundControlChanged();
}
