/*
 * Connects a controller's filter conditions with the filter of its dataset. A change ends in
 * DoChanged, which finishes a running edit, raises OnBeforeChange, hands the expression to the
 * dataset if that is switched on, and only then lets the base class react. After each change that
 * went through, a snapshot of the conditions is kept; when the dataset refuses an expression, that
 * snapshot is put back and the error travels on. Without a dataset-bound controller the dataset
 * steps are skipped.
 */
#include "data/db/db_data_filter_criteria.h"

#include "data/db/db_adapters.h"
#include "data/db/db_data_controller.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_set.h"
#include "platform/rtl/scope.h"

namespace {

// Null when the criteria belong to a controller that is not dataset-bound, so callers test the
// result.
TlxDBDataController* DBControllerOf(const TlxDataFilterCriteria& criteria) {
  return dynamic_cast<TlxDBDataController*>(&criteria.DataController());
}

}  // namespace

const TClass* TlxDBDataFilterCriteriaItem::OperatorClassForKind(TlxFilterOperatorKind kind) const {
  const TClass* operator_class = TlxDataFilterCriteriaItem::OperatorClassForKind(kind);
  const auto* criteria = dynamic_cast<const TlxDataFilterCriteria*>(OwningCriteria());
  const TlxDBDataController* controller = criteria != nullptr ? DBControllerOf(*criteria) : nullptr;
  const TDataSet* dataset = controller != nullptr ? controller->GetDataSet() : nullptr;
  // The base class's choice is only the starting point: an adapter found for this dataset receives
  // it and may put another operator class in its place.
  if (const TlxDBFilterOperatorAdapter* adapter = lxDBGetFilterOperatorAdapter(dataset))
    adapter->PrepareFilterOperatorClass(*this, dataset, operator_class);
  return operator_class;
}

void TlxDBDataFilterCriteria::SetAutoDataSetFilter(bool value) {
  if (value == auto_data_set_filter_)
    return;
  auto_data_set_filter_ = value;
  MarkChanged();
}

void TlxDBDataFilterCriteria::SetIgnoreOrigin(bool value) {
  if (value == ignore_origin_)
    return;
  ignore_origin_ = value;
  MarkChanged();
}

void TlxDBDataFilterCriteria::AssignFrom(const TPersistent* source, bool version2_only) {
  const auto* other = dynamic_cast<const TlxDBDataFilterCriteria*>(source);
  if (other == nullptr) {
    TlxDataFilterCriteria::AssignFrom(source, version2_only);
    return;
  }
  // One batch spans the base conditions and both flags, so they are handled as a single change.
  // The guard closes it even if the base assignment raises.
  BeginChanges();
  TScopeExit end([this] { EndChanges(); });
  TlxDataFilterCriteria::AssignFrom(source, version2_only);
  SetAutoDataSetFilter(other->auto_data_set_filter_);
  SetIgnoreOrigin(other->ignore_origin_);
}

void TlxDBDataFilterCriteria::AssignEvents(const TlxFilterCriteria& source) {
  TlxDataFilterCriteria::AssignEvents(source);
  if (const auto* other = dynamic_cast<const TlxDBDataFilterCriteria*>(&source)) {
    OnBeforeChange = other->OnBeforeChange;
    OnFormatFilterTextValue = other->OnFormatFilterTextValue;
  }
}

void TlxDBDataFilterCriteria::ResetToDefaults() {
  BeginChanges();
  TScopeExit end([this] { EndChanges(); });
  TlxDataFilterCriteria::ResetToDefaults();
  SetAutoDataSetFilter(false);
  SetIgnoreOrigin(true);
}

void TlxDBDataFilterCriteria::DoFormatFilterTextValue(const TlxFilterCriteriaItem&, const Variant& value,
                                                      std::string& text) const {
  if (OnFormatFilterTextValue)
    OnFormatFilterTextValue(const_cast<TlxDBDataFilterCriteria*>(this), value, text);
}

// Smart refresh rules the dataset filter out even when the automatic filter is switched on.
bool TlxDBDataFilterCriteria::DataSetFilterApplies() const {
  const TlxDBDataController* controller = DBControllerOf(*this);
  return auto_data_set_filter_ && controller != nullptr && !controller->IsSmartRefresh();
}

// A handler on OnBeforeChange counts as filtering done elsewhere, so merely assigning one makes
// this answer false, just as an applying dataset filter does.
bool TlxDBDataFilterCriteria::FiltersRecordsItself() const {
  return TlxDataFilterCriteria::FiltersRecordsItself() && !OnBeforeChange && !DataSetFilterApplies();
}

const TlxValueType* TlxDBDataFilterCriteria::ItemLinkValueType(TObject* link) const {
  // A field with sub-fields, such as one named "A;B", stands for several values, so no single
  // value type can describe it.
  const auto* field = dynamic_cast<const TlxDBDataField*>(DataController().Fields().FieldByItem(link));
  if (field != nullptr && field->SubFieldCount() > 0)
    return nullptr;
  return TlxDataFilterCriteria::ItemLinkValueType(link);
}

void TlxDBDataFilterCriteria::ApplyToDataSet() {
  const TlxDBDataController* controller = DBControllerOf(*this);
  TDataSet* dataset = controller != nullptr ? controller->GetDataSet() : nullptr;
  if (dataset == nullptr)
    return;
  const std::string text = BuildExpressionText();
  TFilterOptions options;
  if (HasOption(fcoCaseInsensitive))
    options.Include(foCaseInsensitive);
  // Inactive conditions still store their text in the dataset but leave it unfiltered; active
  // conditions with an empty text do not switch filtering on either.
  const bool filtered = Active() && !text.empty();
  // Setting equal values again could make the dataset refilter for nothing, so all three must
  // differ from none of the current ones to skip the work.
  if (dataset->Filter() == text && dataset->FilterOptions() == options && dataset->Filtered() == filtered)
    return;
  TControlsDisabledScope disabled(*dataset);
  // An expression the dataset refuses leaves its filter as it was: the
  // filter is switched off first, so the old text is stored, not compiled,
  // and the old one then compiles as it did before.
  const std::string old_text = dataset->Filter();
  const TFilterOptions old_options = dataset->FilterOptions();
  const bool old_filtered = dataset->Filtered();
  TScopeFail restore([&] {
    dataset->SetFiltered(false);
    dataset->SetFilter(old_text);
    dataset->SetFilterOptions(old_options);
    dataset->SetFiltered(old_filtered);
  });
  dataset->SetFilter(text);
  dataset->SetFilterOptions(options);
  dataset->SetFiltered(filtered);
}

void TlxDBDataFilterCriteria::KeepAppliedState() {
  // The stream is filled before it replaces the old one, so a save that raises leaves the previous
  // snapshot whole.
  auto tree = std::make_unique<TMemoryStream>();
  SaveToBinaryStream(*tree, 0);
  applied_tree_ = std::move(tree);
  applied_active_ = Active();
  applied_auto_data_set_filter_ = auto_data_set_filter_;
}

void TlxDBDataFilterCriteria::RestoreAppliedState() {
  BeginChanges();
  // The batch closes with DiscardChanges, not EndChanges as elsewhere, because the values going
  // back are those already applied.
  TScopeExit discard([this] { DiscardChanges(); });
  if (applied_tree_ != nullptr) {
    applied_tree_->SetPosition(0);
    LoadFromBinaryStream(*applied_tree_);
  } else {
    // No change has gone through yet, so the state to return to has no conditions.
    RemoveAllItems();
  }
  SetActive(applied_active_);
  // Set directly, as the setter would mark a new change.
  auto_data_set_filter_ = applied_auto_data_set_filter_;
  // The dataset may have reloaded the controller meanwhile, filtered by
  // what was refused: the rows follow the conditions restored.
  DataController().FilterChanged();
}

// The order matters: editing ends before the dataset's filter changes, the dataset is filtered
// before the base class reacts, and the snapshot is taken last. During destruction only the base
// class's part runs.
void TlxDBDataFilterCriteria::DoChanged() {
  if (IsAdditional())
    return;
  TlxDBDataController* controller = DBControllerOf(*this);
  const bool destroying = IsDestroying();
  if (!destroying && controller != nullptr) {
    TDataSet* dataset = controller->GetDataSet();
    if (dataset != nullptr && IsEditState(dataset->State())) {
      // If the edit cannot be finished, its error passes on and the conditions are switched off,
      // in a batch closed by CancelChanges.
      TScopeFail deactivate([this] {
        BeginChanges();
        SetActive(false);
        CancelChanges();
      });
      controller->FinishEditing();
    }
    if (OnBeforeChange && !IsOwnerLoading())
      OnBeforeChange(this, dataset, BuildExpressionText());
    // Asked after the event, so a handler that switches the automatic filter takes effect in this
    // same change.
    if (DataSetFilterApplies() && dataset != nullptr) {
      // A refused filter is not half applied: the conditions go back to
      // what the dataset and the rows still show, and the error is raised.
      TScopeFail restore([this] { RestoreAppliedState(); });
      ApplyToDataSet();
    }
  }
  TlxDataFilterCriteria::DoChanged();
  // Reached only when nothing above raised, so the snapshot holds the last conditions that were
  // accepted.
  if (!destroying)
    KeepAppliedState();
  // The new filter may have hidden the focused row, which would leave a synchronised controller
  // with no focus.
  if (!destroying && controller != nullptr && controller->DBProvider().IsSyncMode())
    controller->FocusFirstRowIfNone();
}
