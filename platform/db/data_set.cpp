#include "platform/db/data_set.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>
#include <vector>

#include "platform/db/data_set_internal.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/filter_expression.h"
#include "platform/db/record_store.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

uint64_t NextSerial() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

bool SameStorage(TFieldType field_type, TFieldType def_type) {
  if (field_type == def_type)
    return true;
  const bool field_text = field_type == ftString || field_type == ftFixedChar;
  const bool def_text = def_type == ftString || def_type == ftFixedChar;
  return field_text && def_text;
}

}  // namespace

std::vector<std::string_view> SplitFieldNames(std::string_view names) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos)
      end = names.size();
    std::string_view part = names.substr(start, end - start);
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    if (!part.empty())
      parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), fields_(this), agg_fields_(this), field_defs_(this), serial_(NextSerial()) {}

TDataSet::~TDataSet() {
  Destroying();
  // A handler freed the dataset while writes into it were kept: they end
  // without it.
  for (TKeptWrite* write = kept_write_; write != nullptr; write = write->outer_)
    write->dataset_ = nullptr;
  // And while its operations were under way: they end without it, and
  // what waited for them goes with it.
  for (TDataSetOperationScope* operation = operation_; operation != nullptr; operation = operation->outer_)
    operation->dataset_ = nullptr;
  // And inside the program's code it ran: the calls end uncounted.
  for (TProgramCodeCall* call = program_code_; call != nullptr; call = call->outer_)
    call->dataset_ = nullptr;
  // A descendant closes in its own destructor, while its store exists.
  state_ = dsInactive;
  // Each source leaves the list before it hears of it.
  // Each source's links reload, and its OnStateChange runs.
  for (TDataSource& source : data_sources_) {
    data_sources_.RemoveObserver(&source);
    RunReportingErrors([&source, this] { source.DataSetDestroyed(this); });
  }
  // The dataset frees its fields, wherever they are owned, but a field
  // that owns the dataset (directly or further up): that one is freeing it
  // or outlives it, and its own owner frees it.
  std::vector<TField*> fields(fields_.begin(), fields_.end());
  fields.insert(fields.end(), agg_fields_.begin(), agg_fields_.end());
  fields_.Clear();
  agg_fields_.Clear();
  for (TField* field : fields) {
    field->ForgetDataSet();
    if (!IsOwnedBy(*field))
      delete field;
  }
}

bool TDataSet::IsOwnedBy(const TComponent& component) const {
  for (const TComponent* owner = Owner(); owner != nullptr; owner = owner->Owner()) {
    if (owner == &component)
      return true;
  }
  return false;
}

// --- Stored form

void TDataSet::GetChildren(const TGetChildProc& proc, TComponent* root) {
  std::vector<TField*> stored;
  for (const TFields* list : {&fields_, &agg_fields_}) {
    for (TField* field : *list) {
      if (field->Owner() == root && !field->IsSubComponent())
        stored.push_back(field);
    }
  }
  // A copy: the callback may create or free components.
  for (TField* field : stored)
    proc(field);
}

void TDataSet::SetChildOrder(TComponent* child, int32_t order) {
  auto* field = dynamic_cast<TField*>(child);
  if (field == nullptr || field->DataSet() != this || order < 0 || order >= fields_.Count())
    return;
  field->SetIndex(order);
}

// --- Opening and closing

void TDataSet::SetActive(bool active) {
  if (active == Active())
    return;
  if (active)
    OpenCursor();
  else
    CloseCursor();
}

// A load that opens the dataset (a detail's query run anew for its
// master's keys) walks it from its first record once the open is done:
// what the open's handlers do to fill it or move in it are ordinary calls.
void TDataSet::OpenCursor() {
  const TOuterLoad outer_load = BeginLoadAt(kNoLoad);
  const TScopeExit load_again([this, outer_load] { EndLoad(outer_load); });
  DoBeforeOpen();
  {
    bool store_open = false;
    TScopeFail undo_open([&] {
      filter_expression_.reset();
      records_ = nullptr;
      if (store_open)
        InternalClose();
      UnbindFields();
      if (default_fields_)
        DestroyDefaultFields();
    });
    if (fields_.Count() == 0) {
      CreateDefaultFields();
      default_fields_ = true;
    }
    BindFields();
    InternalOpen();
    store_open = true;
    records_ = &Store();
    if (filtered_) {
      CompileFilter();
      if (FilterActive())
        Records().ApplyFilter([this](std::byte* block) { return RecordPassesFilter(block); });
    }
  }
  const int32_t count = Records().Count();
  position_ = count > 0 ? 0 : -1;
  bof_ = true;
  eof_ = count == 0;
  SetState(dsBrowse);
  DoAfterOpen();
  DoAfterScroll();
}

// A Close runs also inside an operation under way (a handler's): the
// operation then ends with the closed dataset's error.
void TDataSet::CloseCursor() {
  if (IsEditState(state_))
    CancelEdit();
  DoBeforeClose();
  // Counted before anyone hears of the close: a handler's write or read
  // under way finds its record gone from here on.
  ++closings_;
  // The operations under way have nothing left to guard: they end with the
  // closed dataset's error, and a handler may open the dataset anew and
  // work in it meanwhile.
  for (TDataSetOperationScope* operation = operation_; operation != nullptr; operation = operation->outer_) {
    operation->guarded_ = false;
    operation->outer_guarded_phase_ = false;
  }
  refusal_watch_->guarded_phase = false;
  SetState(dsInactive);
  records_ = nullptr;
  InternalClose();
  filter_expression_.reset();
  UnbindFields();
  position_ = -1;
  bof_ = eof_ = true;
  insert_position_ = -1;
  modified_ = false;
  if (default_fields_)
    DestroyDefaultFields();
  DoAfterClose();
}

void TDataSet::CreateDefaultFields() {
  for (int32_t i = 0; i < field_defs_.Count(); ++i)
    field_defs_.Items(i)->CreateField(this, this);
}

void TDataSet::DestroyDefaultFields() {
  default_fields_ = false;
  std::vector<TField*> fields(fields_.begin(), fields_.end());
  fields_.Clear();
  for (TField* field : fields) {
    field->ForgetDataSet();
    delete field;
  }
}

void TDataSet::BindFields() {
  auto layout = std::make_unique<TRecordLayout>();
  has_calculated_fields_ = false;
  for (TField* field : fields_) {
    int32_t field_no = 0;
    if (field->FieldKind() == fkData) {
      const int32_t index = field_defs_.IndexOf(field->FieldName());
      if (index < 0)
        DatabaseError(db_text::FieldNotFound(field->FieldName()), this);
      const TFieldDef* def = field_defs_.Items(index);
      if (!SameStorage(field->DataType(), def->DataType()))
        DatabaseError(db_text::FieldTypeMismatch(field->FieldName(), FieldTypeName(field->DataType()),
                                                 FieldTypeName(def->DataType())),
                      this);
      field_no = index + 1;
    } else if (field->FieldKind() != fkInternalCalc) {
      has_calculated_fields_ = true;
    }
    field->Bind(layout->AddSlot(field->StorageKind()), field_no);
  }
  layout_ = std::move(layout);
  edit_buffer_ = TRecordBuffer(*layout_);
  scratch_ = TRecordBuffer(*layout_);
}

void TDataSet::UnbindFields() {
  active_block_ = nullptr;
  active_display_ = -1;
  edit_buffer_ = TRecordBuffer();
  scratch_ = TRecordBuffer();
  for (TField* field : fields_)
    field->Bind(-1, 0);
  layout_.reset();
}

void TDataSet::ThrowClosed() const { DatabaseError(db_text::kDataSetClosed, this); }

void TDataSet::CheckInactive() const {
  if (Active())
    DatabaseError(db_text::kDataSetOpen, this);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify())
    DatabaseError(db_text::kDataSetReadOnly, this);
}

void TDataSet::CheckFieldListChange() const { CheckInactive(); }

void TDataSet::SetReadOnly(bool read_only) { read_only_ = read_only; }

// --- Fields

TField* TDataSet::FieldByName(std::string_view name) const { return fields_.FieldByName(name); }

void TDataSet::GetFieldList(std::vector<TField*>& list, std::string_view names) const {
  for (std::string_view name : SplitFieldNames(names))
    list.push_back(FieldByName(name));
}

std::vector<TField*> TDataSet::GetFieldList(std::string_view names) const {
  std::vector<TField*> list;
  GetFieldList(list, names);
  return list;
}

void TDataSet::FieldAdded(TField* field) {
  if (field->FieldKind() == fkAggregate)
    agg_fields_.Add(field);
  else
    fields_.Add(field);
  DataEvent(deFieldListChange, {});
}

void TDataSet::FieldRemoved(TField* field) {
  // The field leaves every list that names it before the close below runs
  // the program's BeforeClose and AfterClose, which may read every field:
  // a field half freed would answer them with an error, and a default
  // field still listed would be freed by the close a second time.
  fields_.Remove(field);
  agg_fields_.Remove(field);
  // A field freed while the dataset is open takes its storage slot away.
  if (Active() && !ComponentState().Contains(csDestroying)) {
    // The compiled filter reads its fields directly; the close drops it in
    // any case, and a filter applied again is compiled from its text anew.
    filter_expression_.reset();
    Close();
  }
  DataEvent(deFieldListChange, {});
}

// --- State, records for fields and links

void TDataSet::SetState(TDataSetState state) {
  if (state == state_)
    return;
  state_ = state;
  WorkingCopyChanged();
  // The sources hear of the new state whatever reading the record raises
  // (OnCalcFields): a source left at the old state would never start an
  // edit again, and its controls would write into a browsing dataset.
  ReadActiveRecordTelling(deUpdateState);
}

void TDataSet::MoveCursor(int32_t position) {
  position_ = position;
  ReadActiveRecord();
}

// The record's calculated values are still those of the read that entered
// it (unless the failed move was a read of this very record again, which
// left them empty). Reading it again would run the program's handler a
// second time while the first error unwinds, and could raise once more.
void TDataSet::ReturnCursor(int32_t position, uint64_t closings) {
  if (ClosedSince(closings))
    return;
  position_ = position;
  active_display_ = DisplayCursor();
  active_block_ = position >= 0 ? Records().At(position) : nullptr;
}

void TDataSet::ReadActiveRecord() {
  active_display_ = DisplayCursor();
  if (state_ == dsInactive) {
    active_block_ = nullptr;
    return;
  }
  if (IsEditState(state_)) {
    active_block_ = edit_buffer_.Data();
    return;
  }
  active_block_ = position_ >= 0 ? Records().At(position_) : nullptr;
  if (has_calculated_fields_ && active_block_ != nullptr)
    CalculateFields(const_cast<std::byte*>(active_block_));
}

void TDataSet::ReadActiveRecordTellingControls() { ReadActiveRecordTelling(deDataSetChange); }

void TDataSet::ReadActiveRecordTelling(TDataEvent event) {
  {
    TScopeUndo tell_controls([this, event] { DataEvent(event, {}); });
    ReadActiveRecord();
    tell_controls.Dismiss();
  }
  DataEvent(event, {});
}

int32_t TDataSet::DisplayCount() const {
  if (!Active())
    return 0;
  return Records().Count() + (state_ == dsInsert ? 1 : 0);
}

int32_t TDataSet::DisplayCursor() const { return state_ == dsInsert ? insert_position_ : position_; }

void TDataSet::SelectDisplayRecord(int32_t display_position) {
  if (!Active())
    return;
  if (display_position == DisplayCursor()) {
    ReadActiveRecord();
    return;
  }
  if (display_position < 0 || display_position >= DisplayCount())
    return;
  int32_t position = display_position;
  if (state_ == dsInsert && display_position > insert_position_)
    --position;
  std::byte* block = Records().At(position);
  active_block_ = block;
  active_display_ = display_position;
  if (has_calculated_fields_)
    CalculateFields(block);
}

// A handler that closes the dataset here (the program's OnCalcFields, a
// lookup's) ends the calculation with the closed dataset's error: the
// record it was calculating is gone, and whoever read or wrote it has
// nothing left to go on with.
void TDataSet::CalculateFields(std::byte* block) {
  if (!has_calculated_fields_)
    return;
  // The calculated values of the working copy change with it: a kept
  // write gives them back too (its handler's OnCalcFields need not run
  // again for that).
  if (KeepingWrites() && block == edit_buffer_.Data())
    KeepCalculatedValues();
  for (TField* field : fields_) {
    if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
      layout_->SetNull(block, field->Slot(), true);
  }
  if (calc_fields_left_out_.Updating())
    return;
  const uint64_t closings = closings_;
  {
    // The handlers run on the record's block: a call that would free it or
    // move the cursor away is refused, a Refresh waits for the read's end.
    const TDataSetOperationScope reading(*this, TDataSetOperation::kCalculate);
    TTemporaryRecord calculating(*this, block, dsCalcFields);
    for (TField* field : fields_) {
      if (field->FieldKind() != fkLookup || field->LookupDataSet() == nullptr)
        continue;
      const std::vector<TField*> keys = GetFieldList(field->KeyFields());
      if (keys.empty())
        continue;
      Variant key_values;
      if (keys.size() == 1) {
        key_values = keys.front()->AsVariant();
      } else {
        key_values = VarArrayCreate(0, static_cast<int32_t>(keys.size()) - 1, varVariant);
        for (size_t i = 0; i < keys.size(); ++i)
          VarArrayPut(key_values, keys[i]->AsVariant(), static_cast<int32_t>(i));
      }
      const Variant value =
          field->LookupDataSet()->Lookup(field->LookupKeyFields(), key_values, field->LookupResultField());
      ThrowIfClosedSince(closings);
      field->SetAsVariant(value);
      ThrowIfClosedSince(closings);
    }
    DoOnCalcFields();
  }
  ThrowIfClosedSince(closings);
}

std::byte* TDataSet::BeginFieldWrite(TField* field) {
  CheckActive();
  switch (state_) {
    case dsCalcFields:
    case dsInternalCalc:
      if (field->FieldKind() == fkData)
        DatabaseError(db_text::FieldReadOnly(field->DisplayName()), this);
      return const_cast<std::byte*>(active_block_);
    case dsEdit:
    case dsInsert:
    case dsSetKey:
      if ((field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) || field->ReadOnly())
        DatabaseError(db_text::FieldReadOnly(field->DisplayName()), this);
      if (KeepingWrites()) [[unlikely]]
        undo_log_.Keep(*layout_, edit_buffer_.Data(), field->Slot());
      return edit_buffer_.Data();
    default:
      DatabaseError(db_text::kNotEditing, this);
  }
}

// OnChange runs once the value is stored and told, and its handler may write
// other fields before it raises: all of that is given back. The kept write
// logs the value of every slot changed while it runs, not the whole record:
// a field with OnChange costs a write little more than one without.
TKeptWrite::TKeptWrite(TDataSet& dataset, const TField* field) : dataset_(&dataset), field_(field) {
  dataset.BeginKeptWrite(*this);
}

TKeptWrite::~TKeptWrite() {
  if (dataset_ != nullptr)
    dataset_->EndKeptWrite(*this);
}

void TDataSet::BeginKeptWrite(TKeptWrite& write) {
  write.outer_ = kept_write_;
  write.log_start_ = undo_log_.Length();
  write.working_copy_ = working_copy_;
  write.modified_ = modified_;
  kept_write_ = &write;
}

void TDataSet::EndKeptWrite(TKeptWrite& write) {
  kept_write_ = write.outer_;
  // What the write changed stays logged for the writes around it, whose
  // handlers may still refuse theirs.
  if (kept_write_ == nullptr)
    undo_log_.ForgetFrom(0);
}

void TDataSet::KeepCalculatedValues() {
  for (const TField* field : fields_) {
    if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
      undo_log_.Keep(*layout_, edit_buffer_.Data(), field->Slot());
  }
}

void TDataSet::WorkingCopyChanged() {
  ++working_copy_;
  undo_log_.ForgetFrom(0);
}

// A value refused after it was stored must not stay in the working copy,
// or the next post stores it although the caller met the error: a
// program's OnCalcFields raising for it, a control that cannot show it
// (its program's OnGetText, say), or the field's OnChange. Where nothing
// after the store can raise (no calculated fields, no control to tell, no
// OnChange) the write takes the short way: a load writes value after value.
void TDataSet::FieldWritten(TField* field, std::byte* block, bool value_before_kept) {
  if (state_ == dsCalcFields || state_ == dsInternalCalc)
    return;
  if (kept_write_ != nullptr && kept_write_->field_ == field) {
    const TKeptWrite& kept = *kept_write_;
    TScopeUndo give_back([&kept] {
      if (kept.dataset_ != nullptr)
        kept.dataset_->GiveBackKeptWrite(kept);
    });
    TellFieldWritten(field, block);
    give_back.Dismiss();
    return;
  }
  if (!value_before_kept) {
    TellFieldWritten(field, block);
    return;
  }
  const TRefusableWrite write{field->Slot(), modified_, working_copy_, AliveToken()};
  TScopeUndo give_back([this, &write] { GiveBackRefusedWrite(write); });
  TellFieldWritten(field, block);
  give_back.Dismiss();
}

// A close by a control told of the value leaves the write without the
// record it was told of: it ends with the closed dataset's error rather
// than run the field's OnChange for a value that is nowhere. A close by
// OnChange, the write's last step, leaves nothing undone.
void TDataSet::TellFieldWritten(TField* field, std::byte* block) {
  modified_ = true;
  const uint64_t closings = closings_;
  if (has_calculated_fields_ && field->FieldKind() == fkData)
    CalculateFields(block);
  DataEvent(deFieldChange, TDataEventInfo::Field(field));
  // A control that freed the field closed its open dataset with it (see
  // FieldRemoved): past this check the field lives.
  ThrowIfClosedSince(closings);
  if (field->OnChange) {
    const TProgramCodeCall code(this);
    field->OnChange(field);
  }
}

// The write is given back only to the working copy it went into: a handler
// that posted, cancelled, closed or freed the dataset left none of the
// write's, and a working copy begun since (another record's edit, say) is
// not the write's to change.
void TDataSet::GiveBackKeptWrite(const TKeptWrite& write) {
  if (working_copy_ != write.working_copy_)
    return;
  undo_log_.GiveBackTo(write.log_start_, *layout_, edit_buffer_.Data());
  modified_ = write.modified_;
  // The controls were told of the refused value; they show the record as
  // it is again.
  DataEvent(deRecordChange, {});
}

void TDataSet::GiveBackRefusedWrite(const TRefusableWrite& write) {
  if (!write.dataset_alive.Alive() || working_copy_ != write.working_copy)
    return;
  layout_->CopySlot(scratch_.Data(), edit_buffer_.Data(), write.slot);
  modified_ = write.modified_before;
  if (has_calculated_fields_)
    CalculateFields(edit_buffer_.Data());
  DataEvent(deRecordChange, {});
}

void TDataSet::GiveBackWhenRefused(const std::function<void()>& writes) {
  if (!IsEditState(state_)) {
    writes();
    return;
  }
  const TKeptWrite kept(*this, nullptr);
  TScopeUndo give_back([&kept] {
    if (kept.dataset_ != nullptr)
      kept.dataset_->GiveBackKeptWrite(kept);
  });
  writes();
  give_back.Dismiss();
}

// --- Operations under way

bool TDataSet::RunningOperationCode() const {
  for (const TDataSetOperationScope* operation = operation_; operation != nullptr; operation = operation->outer_)
    if (operation->guarded_ || operation->operation_ == TDataSetOperation::kControllerEdit)
      return true;
  return false;
}

// The guarded phase of an operation names itself in the refusal; the
// program's code a load runs outside any (its AfterScroll, a field's
// OnGetText it reads) names the load.
void TDataSet::RefuseIfGuarded(TDataSetCall call) const {
  for (const TDataSetOperationScope* operation = operation_; operation != nullptr; operation = operation->outer_) {
    if (operation->guarded_)
      RefuseCall(*operation, call);
    if (!IsControllerOperation(operation->operation_))
      break;
  }
  if (program_code_depth_ > load_depth_ || refusal_watch_->view_reads > view_reads_at_load_)
    DatabaseError(db_text::CallRefusedDuringOperation(TDataSetOperation::kLoad, call), this);
}

// The refusal names the operation that reads the record whose calculated
// fields run the handler (a move, a refresh), when there is one.
void TDataSet::RefuseCall(const TDataSetOperationScope& guarded, TDataSetCall call) const {
  const TDataSetOperationScope* named = &guarded;
  while (named->operation_ == TDataSetOperation::kCalculate && named->outer_ != nullptr)
    named = named->outer_;
  DatabaseError(db_text::CallRefusedDuringOperation(named->operation_, call), this);
}

void TDataSet::RunWhenOperationsEnd(const void* key, std::function<void()> work, std::function<void()> dropped) {
  if (operation_ == nullptr) {
    work();
    return;
  }
  // The work of this key runs now (a Refresh that waited, whose handlers
  // ask for one again): what it does covers the request.
  if (std::find(running_work_keys_.begin(), running_work_keys_.end(), key) != running_work_keys_.end())
    return;
  for (const TWaitingWork& waiting : waiting_work_)
    if (waiting.key == key)
      return;
  waiting_work_.push_back({key, std::move(work), std::move(dropped)});
  work_waiting_ = true;
}

// Each waiting work runs, also after one that raised: the first error is
// passed on (or reported, while the operation's own error unwinds). An
// operation that failed and left its edit open drops what waited for it:
// a Refresh would post or give up that edit while the error is on its
// way, and a reload would read it.
void TDataSet::RunWaitingWork() {
  const bool unwinding = std::uncaught_exceptions() > 0;
  if (unwinding && IsEditState(state_)) {
    std::vector<TWaitingWork> dropped = std::exchange(waiting_work_, {});
    work_waiting_ = false;
    for (TWaitingWork& work : dropped)
      if (work.dropped)
        RunReportingErrors(work.dropped);
    return;
  }
  const TAliveToken alive = AliveToken();
  TStepErrors errors;
  while (alive.Alive() && !waiting_work_.empty() && operation_ == nullptr) {
    TWaitingWork work = std::move(waiting_work_.front());
    waiting_work_.erase(waiting_work_.begin());
    work_waiting_ = !waiting_work_.empty();
    running_work_keys_.push_back(work.key);
    const auto run = [&] {
      TScopeExit done([this, &alive] {
        if (alive.Alive())
          running_work_keys_.pop_back();
      });
      work.run();
    };
    if (unwinding)
      RunReportingErrors(run);
    else
      errors.Run(run);
  }
  errors.ThrowIfAny();
}

// --- Data sources and events

void TDataSet::AddDataSource(TDataSource* source) { data_sources_.AddObserver(source); }

void TDataSet::RemoveDataSource(TDataSource* source) { data_sources_.RemoveObserver(source); }

// DataEvent comes here with a source to tell or with the controls
// disabled.
void TDataSet::TellDataSources(TDataEvent event, TDataEventInfo info) {
  if (controls_disabled_.Updating()) {
    if (event == deLayoutChange || (event == deUpdateState && state_ == dsInactive))
      enable_event_ = deLayoutChange;
    return;
  }
  // Every data source hears the event even when a handler behind one
  // raises, as every link of one source does.
  TStepErrors errors;
  for (TDataSource& source : data_sources_)
    errors.Run([&] { source.DataEvent(event, info); });
  errors.ThrowIfAny();
}

void TDataSet::DisableControls() {
  controls_disabled_.Begin([this] {
    disable_state_ = state_;
    enable_event_ = deDataSetChange;
  });
}

void TDataSet::EnableControls() {
  controls_disabled_.End([this] {
    const TAliveToken alive = AliveToken();
    if (disable_state_ != state_)
      DataEvent(deUpdateState, {});
    if (alive.Alive() && disable_state_ != dsInactive && state_ != dsInactive)
      DataEvent(enable_event_, {});
  });
}

// --- Events

void TDataSet::RunHandler(const TDataSetNotifyEvent& handler) {
  if (!handler)
    return;
  const TProgramCodeCall code(this);
  handler(this);
}

void TDataSet::DoBeforeOpen() { RunHandler(BeforeOpen); }
void TDataSet::DoAfterOpen() { RunHandler(AfterOpen); }
void TDataSet::DoBeforeClose() { RunHandler(BeforeClose); }
void TDataSet::DoAfterClose() { RunHandler(AfterClose); }
void TDataSet::DoBeforeInsert() { RunHandler(BeforeInsert); }
void TDataSet::DoAfterInsert() { RunHandler(AfterInsert); }
void TDataSet::DoBeforeEdit() { RunHandler(BeforeEdit); }
void TDataSet::DoAfterEdit() { RunHandler(AfterEdit); }
void TDataSet::DoBeforePost() { RunHandler(BeforePost); }
void TDataSet::DoAfterPost() { RunHandler(AfterPost); }
void TDataSet::DoBeforeCancel() { RunHandler(BeforeCancel); }
void TDataSet::DoAfterCancel() { RunHandler(AfterCancel); }
void TDataSet::DoBeforeDelete() { RunHandler(BeforeDelete); }
void TDataSet::DoAfterDelete() { RunHandler(AfterDelete); }
void TDataSet::DoBeforeScroll() {
  if (!before_scroll_left_out_.Updating())
    RunHandler(BeforeScroll);
}
void TDataSet::DoAfterScroll() { RunHandler(AfterScroll); }
void TDataSet::DoOnNewRecord() { RunHandler(OnNewRecord); }
void TDataSet::DoOnCalcFields() { RunHandler(OnCalcFields); }
