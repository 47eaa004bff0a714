#include "data/db/db_data_link.h"

#include <memory>

#include "data/controller/data_controller.h"
#include "data/db/db_data_provider.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

TlxDBDataLink::TlxDBDataLink(TlxDBDataProvider& provider) : provider_(provider) { SetVisualControl(true); }

// Detaching here, while the provider still exists, keeps the last
// notifications away from a half-destroyed provider.
TlxDBDataLink::~TlxDBDataLink() {
  RunReportingErrors([this] { SetDataSource(nullptr); });
}

// The owner's handlers that a notice gives rise to (a detail view freed by
// its master's records tells of the focus it gave up) run once the
// controller is done with it. They may free the controller and this link:
// nothing of this link is touched after them.
//
// The notice is the controller's work: a master's reload asked for by a
// handler it runs waits rather than free the controller under it.
template <class Notice>
void TlxDBDataLink::HoldOwnerFor(Notice&& notice) {
  TlxCustomDataController& controller = provider_.DataController();
  const TlxControllerWorkScope at_work(controller);
  std::unique_ptr<TlxSourceNoticeHold> hold = controller.HoldForSourceNotice();
  if (hold == nullptr) {
    notice();
    return;
  }
  // Every move of a walk over the dataset is a notice: the end on failure
  // asks the run-time nothing unless the notice raises.
  TScopeUndo end_held([&hold] { hold->End(); });
  notice();
  end_held.Dismiss();
  hold->End();
}

void TlxDBDataLink::DataEvent(TDataEvent event, TDataEventInfo info) {
  HoldOwnerFor([this, event, info] {
    TDataLink::DataEvent(event, info);
    if (event == deDisabledStateChange && info.field == nullptr && info.focus_field == nullptr &&
        info.scroll_distance == 0)
      layout_changed_ = true;
  });
}

// A dataset opened or closed tells its links here, not through DataEvent.
void TlxDBDataLink::ActiveChanged() {
  HoldOwnerFor([this] {
    provider_.HandleActiveChanged();
    if (!Active())
      layout_changed_ = false;
  });
}

void TlxDBDataLink::DataSetChanged() {
  if (layout_changed_ && !in_handover_) {
    TStateScope handover(in_handover_, true);
    LayoutChanged();
    return;
  }
  provider_.HandleDataSetChanged();
}

void TlxDBDataLink::DataSetScrolled(int32_t distance) { provider_.DataScrolled(distance); }

void TlxDBDataLink::EditingChanged() { provider_.HandleEditingChanged(); }

void TlxDBDataLink::FocusControl(TField*& field) { provider_.HandleFocusControl(field); }

// A layout change that meets an insert or a running delete is handled as
// a change of the data. That handling does not look at the pending layout
// change again (it waits for the insert to end), so the two handlings
// never call each other without end.
void TlxDBDataLink::LayoutChanged() {
  if (provider_.LayoutChangeMeansDataChange()) {
    TStateScope handover(in_handover_, true);
    provider_.HandleDataSetChanged();
    return;
  }
  provider_.HandleLayoutChanged();
  layout_changed_ = false;
}

void TlxDBDataLink::RecordChanged(TField* field) { provider_.RecordChanged(field); }

void TlxDBDataLink::UpdateData() { provider_.HandleUpdateData(); }

namespace {

// Runs `step` of the action on the source when it is a data source action
// that handles the source.
bool OfferToSource(TObject* action, TDataSource* source, void (IlxDataSourceAction::*step)(TDataSource&)) {
  auto* source_action = dynamic_cast<IlxDataSourceAction*>(action);
  if (source_action == nullptr || source == nullptr || !source_action->HandlesTarget(*source))
    return false;
  (source_action->*step)(*source);
  return true;
}

}  // namespace

bool TlxDBDataLink::ExecuteAction(TObject* action) {
  return OfferToSource(action, DataSource(), &IlxDataSourceAction::ExecuteTarget);
}

bool TlxDBDataLink::UpdateAction(TObject* action) {
  return OfferToSource(action, DataSource(), &IlxDataSourceAction::UpdateTarget);
}
