#include "platform/db/data_source.h"

#include <exception>
#include <vector>

#include "platform/db/data_link.h"
#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/property.h"
#include "platform/rtl/uncaught_errors.h"

void TDataSource::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TDataSource>();
  p.Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true);
  p.Reference<TDataSet>("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  p.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true);
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  Destroying();
  if (dataset_ != nullptr) {
    dataset_->RemoveDataSource(this);
    dataset_ = nullptr;
  }
  // Every link learns that its source is gone (and turns inactive), last
  // first, each after it left the list.
  // A link's owner reloads, and may run a program's handlers.
  for (TDataLink& link : links_.Reversed()) {
    links_.RemoveObserver(&link);
    RunReportingErrors([&link] { link.DataSourceGone(); });
  }
}

void TDataSource::SetDataSet(TDataSet* dataset) {
  if (dataset == dataset_)
    return;
  if (IsLinkedTo(dataset))
    DatabaseError(db_text::kCircularDataLink, this);
  // The links see the old dataset go before the new one comes, so that a
  // switch between two open datasets reaches them as well.
  if (dataset_ != nullptr) {
    dataset_->RemoveDataSource(this);
    dataset_ = nullptr;
    UpdateState();
  }
  dataset_ = dataset;
  if (dataset_ != nullptr) {
    dataset_->AddDataSource(this);
    UpdateState();
  }
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  UpdateState();
}

void TDataSource::Edit() {
  if (auto_edit_ && state_ == dsBrowse && dataset_ != nullptr)
    dataset_->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* dataset) const {
  // Walk the dataset's masters; a bounded walk, so that a broken chain
  // cannot hang.
  for (int depth = 0; dataset != nullptr && depth < 1000; ++depth) {
    const TDataSource* master = dataset->GetDataSource();
    if (master == nullptr)
      return false;
    if (master == this)
      return true;
    dataset = master->DataSet();
  }
  return false;
}

void TDataSource::AddDataLink(TDataLink* link) { links_.AddObserver(link); }

void TDataSource::RemoveDataLink(TDataLink* link) { links_.RemoveObserver(link); }

void TDataSource::DataSetDestroyed(TDataSet* dataset) {
  if (dataset != dataset_)
    return;
  dataset_ = nullptr;
  UpdateState();
}

void TDataSource::UpdateState() {
  const TDataSetState state = enabled_ && dataset_ != nullptr ? dataset_->State() : dsInactive;
  if (state == state_)
    return;
  state_ = state;
  const bool alive = NotifyDataLinks(deUpdateState, {});
  if (alive && OnStateChange)
    OnStateChange(this);
}

// The walk over the links sees the source go (its list goes with it): a
// notice, of which a record makes some twenty, takes no token of its life.
bool TDataSource::NotifyDataLinks(TDataEvent event, TDataEventInfo info) {
  // Every link hears the event even when one link's handler raises: a link
  // left out would show the records as they were before it (a focus on
  // another record than the cursor's, rows of a reload it never made).
  // Their errors are one failure of the notice, told once: a program's
  // handler that raises in every view of the dataset, or raises in one and
  // is refused in another, is not told once per view.
  // A notice without an error (a record makes some twenty) takes nothing
  // from the list it leaves empty.
  TStepErrors errors;
  auto link = links_.begin();
  for (; link != links_.end(); ++link) {
    errors.Run([&] {
      if (event == deUpdateState)
        link->UpdateState();
      else
        link->DataEvent(event, info);
    });
  }
  if (!errors.Empty()) [[unlikely]]
    ThrowFirstCountingTheRest(errors.Take(), db_text::ErrorsFollowedInNotice);
  return !link.ListGone();
}

void TDataSource::DataEvent(TDataEvent event, TDataEventInfo info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (state_ == dsInactive)
    return;
  if (!NotifyDataLinks(event, info))
    return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (OnDataChange)
        OnDataChange(this, info.field);
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange)
        OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData)
        OnUpdateData(this);
      break;
    default:
      break;
  }
}
