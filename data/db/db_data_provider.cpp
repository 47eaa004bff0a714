#include "data/db/db_data_provider.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "data/db/db_data_controller.h"
#include "data/db/db_data_field.h"
#include "data/db/db_data_link.h"
#include "data/db/db_data_relation.h"
#include "data/db/db_field_helpers.h"
#include "data/db/db_grouped_editing.h"
#include "data/controller/data_relations.h"
#include "data/storage/variant_utils.h"
#include "platform/db/calc_fields_left_out_scope.h"
#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

// Created with the first provider and freed with the last.
std::unique_ptr<std::vector<TlxDBDataProvider*>>& ProviderList() {
  static std::unique_ptr<std::vector<TlxDBDataProvider*>> list;
  return list;
}

}  // namespace

// --- TlxDBDataAssignedFields

void TlxDBDataAssignedFields::Add(TField* field) {
  if (field != nullptr && !Contains(field))
    fields_.push_back(field);
}

void TlxDBDataAssignedFields::AddFields(const std::vector<TField*>& fields) {
  for (TField* field : fields)
    Add(field);
}

void TlxDBDataAssignedFields::AddFieldsByName(const TDataSet* dataset, std::string_view names) {
  if (dataset == nullptr)
    return;
  size_t start = 0;
  for (;;) {
    const size_t end = names.find(';', start);
    Add(dataset->FindField(names.substr(start, end == std::string_view::npos ? names.npos : end - start)));
    if (end == std::string_view::npos)
      return;
    start = end + 1;
  }
}

bool TlxDBDataAssignedFields::Contains(const TField* field) const {
  return std::find(fields_.begin(), fields_.end(), field) != fields_.end();
}

// --- TlxValueDefDBReader

// A load asks for every def of every record: the data field behind a link
// and whether the load skips it (the controller's mode, which a load does
// not change) are found once per reader, the dataset field it is bound to
// each time.
const TlxValueDefDBReader::TLinkedField& TlxValueDefDBReader::LinkedFieldOf(const TlxValueDef& def) {
  const TObject* link = def.GetLink();
  for (const TLinkedField& known : linked_fields_)
    if (known.Link == link)
      return known;
  const auto* field = dynamic_cast<const TlxDBDataField*>(link);
  linked_fields_.push_back({link, field, field == nullptr || field->IsInternalForSource()});
  if (!reading_.has_value() && field != nullptr && field->Field() != nullptr && field->Field()->DataSet() != nullptr)
    reading_.emplace(*field->Field()->DataSet());
  return linked_fields_.back();
}

const TlxDBDataField* TlxValueDefDBReader::DataFieldOf(const TlxValueDef& def) { return LinkedFieldOf(def).Field; }

TField* TlxValueDefDBReader::BoundField(const TlxValueDef& def) {
  if (&def == asked_def_)
    return asked_field_;
  const TlxDBDataField* field = DataFieldOf(def);
  return field != nullptr ? field->Field() : nullptr;
}

std::string TlxValueDefDBReader::DisplayTextFor(const TlxValueDef& def) {
  const TField* field = BoundField(def);
  return field != nullptr ? field->DisplayText() : TlxValueDefReader::DisplayTextFor(def);
}

Variant TlxValueDefDBReader::ValueFor(const TlxValueDef& def) {
  const TField* field = BoundField(def);
  if (field == nullptr)
    return TlxValueDefReader::ValueFor(def);
  return lxDBFieldValueOrNull(*field);
}

bool TlxValueDefDBReader::SkipsDef(const TlxValueDef& def) {
  asked_def_ = nullptr;
  const TLinkedField& linked = LinkedFieldOf(def);
  if (linked.Skipped)
    return true;
  asked_def_ = &def;
  asked_field_ = linked.Field->Field();
  return false;
}

// --- TlxDBDataProvider

TlxDBDataProvider::TlxDBDataProvider(TlxCustomDataController* controller) : TlxCustomDataProvider(controller) {
  link_ = std::make_unique<TlxDBDataLink>(*this);
  if (!ProviderList())
    ProviderList() = std::make_unique<std::vector<TlxDBDataProvider*>>();
  ProviderList()->push_back(this);
}

TlxDBDataProvider::~TlxDBDataProvider() {
  std::vector<TlxDBDataProvider*>& list = *ProviderList();
  for (TlxDBDataProvider* other : list) {
    std::vector<TlxDBDataProvider*>& waiting = other->waiting_providers_;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
  }
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (list.empty())
    ProviderList().reset();
  // Those still waiting for this provider's load hear of the dataset's
  // change now rather than never; they no longer find this one among the
  // providers, whose controller is half gone.
  RunReportingErrors([this] { NotifyWaitingProviders(); });
  link_.reset();
}

const std::vector<TlxDBDataProvider*>& TlxDBDataProvider::Providers() {
  static const std::vector<TlxDBDataProvider*> none;
  return ProviderList() ? *ProviderList() : none;
}

TlxDBDataController& TlxDBDataProvider::DBController() const {
  return static_cast<TlxDBDataController&>(DataController());
}

TDataSet* TlxDBDataProvider::DataSet() const { return link_ ? link_->DataSet() : nullptr; }

bool TlxDBDataProvider::SameDataSet(const TlxDBDataProvider& other) const {
  return DataSet() != nullptr && other.DataSet() == DataSet();
}

// --- Answers

// Asked for every value a load reads (through IsInternalForSource): the
// mode set, false in most views, decides before the dataset is looked up.
bool TlxDBDataProvider::IsGridMode() const {
  if (!DBController().DataModeController().GridMode())
    return false;
  const TDataSet* dataset = DataSet();
  // A relation template only describes its details: each detail, not the
  // template, holds a window of the dataset.
  return (dataset == nullptr || !dataset->IsUnidirectional()) && !LoadAllNeeded() &&
         !DBController().IsRelationTemplate();
}

bool TlxDBDataProvider::IsActive() const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->State() != dsInactive;
}

bool TlxDBDataProvider::IsOtherInsertingOnSource() const {
  for (const TlxDBDataProvider* other : Providers())
    if (other != this && SameDataSet(*other) && other->in_insert_)
      return true;
  return false;
}

bool TlxDBDataProvider::IsSyncMode() const {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr || !dataset->Active() || dataset->IsUnidirectional())
    return false;
  const TlxDBDataController& controller = DBController();
  const TlxDBDataModeController& mode = controller.DataModeController();
  if (!mode.GridMode() && !mode.SyncMode())
    return false;
  if (!controller.IsDBDetail())
    return true;
  if (!mode.DetailCursorSync())
    return false;
  if (mode.DetailInSQLMode() && !controller.IsDataSetCurrent())
    return false;
  return controller.UsesRecordKeys() || IsGridMode();
}

bool TlxDBDataProvider::IsDataAvailable() const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->Active() && !dataset->ControlsDisabled();
}

bool TlxDBDataProvider::HasSourceFields() const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->FieldCount() > 0 && (dataset->Active() || !dataset->DefaultFields());
}

bool TlxDBDataProvider::IsBOF() const {
  const TDataSet* dataset = DataSet();
  return dataset == nullptr || dataset->Bof() || !link_->Active();
}

bool TlxDBDataProvider::IsDetailLoad() const { return DBController().IsDBDetail() && !IsGridMode(); }

bool TlxDBDataProvider::IsEOF() const {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr)
    return true;
  if (!IsDetailLoad())
    return dataset->Eof() || !link_->Active();
  const TlxDBDataController& controller = DBController();
  const Variant& keys = controller.MasterDetailKeyValues();
  if (keys.IsEmpty() || dataset->Eof())
    return true;
  if (IsEditState(dataset->State()))
    return false;
  return !lxVariantEquals(TlxDBDataController::DataSetValues(dataset, controller.DetailKeyNamesInUse()), keys);
}

// A detail loads only its master's records: how many is not known.
int32_t TlxDBDataProvider::RecordCountToLoad() const {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr || !link_->Active() || IsDetailLoad())
    return 0;
  return std::max(dataset->RecordCount(), 0);
}

bool TlxDBDataProvider::PostsEveryValueAtOnce() const { return NeedsImmediatePost(); }

bool TlxDBDataProvider::IsEditing() const {
  if (PostsEveryValueAtOnce())
    return TlxCustomDataProvider::IsEditing();
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && IsEditState(dataset->State());
}

bool TlxDBDataProvider::IsInserting() const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->State() == dsInsert;
}

// Only an open edit holds changes to post. A program's check run by a
// write (a field's OnValidate) may post, cancel or move the edit away
// while the value goes in: the write's marks stay behind on a dataset
// that edits nothing, and a post of them finds no edit to post.
bool TlxDBDataProvider::IsModified() const {
  if (!PostsEveryValueAtOnce() && !IsEditing())
    return false;
  return TlxCustomDataProvider::IsModified() || IsDataSetModified();
}

bool TlxDBDataProvider::CanDelete() const {
  const TDataSet* dataset = DataSet();
  return CanModify() && dataset != nullptr && !dataset->IsEmpty();
}

bool TlxDBDataProvider::CanModify() const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->Active() && dataset->CanModify() && IsSyncMode();
}

bool TlxDBDataProvider::IsSmartRefresh() const {
  return DBController().UsesRecordKeys() && !IsGridMode() && DBController().DataModeController().SmartRefresh();
}

bool TlxDBDataProvider::IsBookmarkValid(const std::string& bookmark) const {
  const TDataSet* dataset = DataSet();
  return dataset != nullptr && dataset->Active() && dataset->BookmarkValid(bookmark);
}

int32_t TlxDBDataProvider::CompareBookmarks(const std::string& a, const std::string& b) const {
  if (!link_->Active())
    return -1;
  return DataSet()->CompareBookmarks(a, b);
}

int32_t TlxDBDataProvider::GetSourceRecordIndex() const {
  if (TlxCustomDataProvider::IsEditing())
    return EditedRecordIndex();
  return current_record_index_;
}

// --- Moving the cursor

void TlxDBDataProvider::RecordLoaded(int32_t record_index) {
  if (DBController().UsesRecordKeys() || saved_.Bookmark.empty())
    return;
  // A live record keeps its block: another block is another record, found
  // without making its bookmark. The same block may be a new record in the
  // place of a deleted one, so the bookmark decides.
  const TDataSet* dataset = DataSet();
  if (saved_.Block != nullptr && dataset->State() == dsBrowse && dataset->ActiveBlock() != saved_.Block)
    return;
  if (dataset->GetBookmark() == saved_.Bookmark)
    current_record_index_ = record_index;
}

void TlxDBDataProvider::First() {
  TlxCustomDataProvider::First();
  TStateScope first(in_first_, true);
  TDataSet* dataset = DataSet();
  TlxDBDataController& controller = DBController();
  if (dataset == nullptr || !dataset->Active())
    return;
  if (!IsDetailLoad() || controller.MasterDetailKeyValues().IsEmpty()) {
    if (LoadErrors() != nullptr)
      MoveReadingPast(*dataset, [dataset] { dataset->First(); });
    else
      dataset->First();
    return;
  }
  bool reopened = false;
  const auto detail_first = [&] {
    controller.DataModeController().DoDetailFirst(controller.DetailKeyNamesInUse(), controller.MasterDetailKeyValues(),
                                                  reopened);
  };
  if (LoadErrors() != nullptr)
    MoveReadingPast(*dataset, detail_first);
  else
    detail_first();
  if (reopened)
    SavePos();
  controller.MarkDataSetCurrent();
  if (FieldsRecreated())
    controller.RebindDetailsAfterFieldsRecreated();
}

void TlxDBDataProvider::Prev() {
  if (TDataSet* dataset = DataSet())
    dataset->Prior();
}

void TlxDBDataProvider::Next() {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr)
    return;
  const TlxReadErrors* errors = LoadErrors();
  if (errors != nullptr && !errors->NoneRaised()) {
    NextAfterRaises(*dataset);
    return;
  }
  // Until a handler raised in this load no record was entered without it,
  // and the load takes the first raise (NextRaisedInLoad).
  if (errors != nullptr)
    walk_left_ = dataset->MoveCounts();
  dataset->Next();
}

// The first raise of a load's walk, as MoveReadingPast takes every later
// one; a later one (the handler left out, a move that raises all the same)
// goes on.
void TlxDBDataProvider::NextRaisedInLoad() {
  TDataSet* dataset = DataSet();
  TlxReadErrors* errors = LoadErrors();
  if (dataset == nullptr || errors == nullptr || !errors->NoneRaised())
    throw;
  errors->Keep(dataset);
  GoOnAfterRaise(*dataset, *errors, walk_left_, [dataset] { dataset->Next(); });
}

// A Next on the last record reads it again on its way to the end: one the
// walk entered without the handler is left so.
void TlxDBDataProvider::NextAfterRaises(TDataSet& dataset) {
  if (calc_fields_left_out_.has_value())
    NextWithHandlerGivenUp(dataset);
  else if (ReadWithoutHandlerInLoad(dataset.ActiveBlock()) && dataset.RecNo() == dataset.RecordCount())
    ReadWithoutCalcHandler(dataset, [&dataset] { dataset.Next(); });
  else
    MoveReadingPast(dataset, [&dataset] { dataset.Next(); });
}

// The handler given up is left out for the rest of the load: each record
// the walk enters is one it was not asked for.
void TlxDBDataProvider::NextWithHandlerGivenUp(TDataSet& dataset) {
  dataset.Next();
  if (!dataset.Eof())
    LoadErrors()->LeftUnasked(&dataset);
}

bool TlxDBDataProvider::ReadWithoutHandlerInLoad(const std::byte* block) const {
  return !unreadable_blocks_.empty() &&
         std::find(unreadable_blocks_.begin(), unreadable_blocks_.end(), block) != unreadable_blocks_.end();
}

template <class Move>
void TlxDBDataProvider::MoveReadingPast(TDataSet& dataset, Move move) {
  if (calc_fields_left_out_.has_value()) {
    move();
    return;
  }
  TlxReadErrors& errors = *LoadErrors();
  const TDataSet::TMoveCounts before = dataset.MoveCounts();
  try {
    move();
    errors.Passed(&dataset);
    return;
  } catch (const Exception&) {
    errors.Keep(&dataset);
  }
  GoOnAfterRaise(dataset, errors, before, move);
}

// The dataset tells which step of the move raised. A move that entered
// its record (a handler after it raised: an AfterScroll whose own move was
// refused) leaves the walk there, whether or not the record is the one it
// stood on before (a First on the first record). Reading the record put
// the cursor back on the record it left (OnCalcFields raised): the record
// is entered again without the handler. A move refused before it entered
// (the program's BeforeScroll raised: a program that forbids leaving its
// record) is asked for once more. A second refusal is the program's answer
// for the whole load, which walks on without asking again: ended there,
// the load would list fewer records than the dataset holds (none, when
// its first move was refused), with the cursor on a record no row shows.
// The walk returns to the saved record at its end, so the cursor stays
// where the program keeps it, and the refusal is told once.
template <class Move>
void TlxDBDataProvider::GoOnAfterRaise(TDataSet& dataset, const TlxReadErrors& errors, TDataSet::TMoveCounts before,
                                       Move move) {
  const TDataSet::TMoveCounts after = dataset.MoveCounts();
  if (after.entered != before.entered)
    return;
  if (after.unread != before.unread) {
    EnterWithoutHandler(dataset, errors, move);
    return;
  }
  try {
    move();
    return;
  } catch (const Exception&) {
    const TDataSet::TMoveCounts again = dataset.MoveCounts();
    if (again.entered != after.entered || again.unread != after.unread)
      throw;
  }
  if (!before_scroll_left_out_.has_value())
    before_scroll_left_out_.emplace(dataset);
  move();
}

// The handler is asked again at the next record, unless it raised as often
// in a row as a load asks it.
template <class Move>
void TlxDBDataProvider::EnterWithoutHandler(TDataSet& dataset, const TlxReadErrors& errors, Move move) {
  LeaveOutCalcHandler(dataset);
  TScopeExit put_back([&] {
    if (errors.Asks(&dataset))
      PutBackCalcHandler();
  });
  move();
  unreadable_blocks_.push_back(dataset.ActiveBlock());
}

// The dataset leaves its calculated and lookup fields out, not the
// program's handler: a lookup that raises is left out as OnCalcFields is,
// and the program reads and sets OnCalcFields as it put it meanwhile.
void TlxDBDataProvider::LeaveOutCalcHandler(TDataSet& dataset) {
  if (!calc_fields_left_out_.has_value())
    calc_fields_left_out_.emplace(dataset);
}

// The scope ends nothing when a handler freed the dataset meanwhile.
void TlxDBDataProvider::PutBackCalcHandler() { calc_fields_left_out_.reset(); }

void TlxDBDataProvider::BeginLoadReads(TlxReadErrors& errors) {
  given_up_insert_record_ = kLxNoEditedRecord;
  TlxCustomDataProvider::BeginLoadReads(errors);
  TDataSet* dataset = DataSet();
  DBController().KeepDataSetForViewReads(dataset, IsGridMode());
  if (dataset != nullptr)
    load_.emplace(*dataset);
}

void TlxDBDataProvider::EndLoadReads() {
  load_.reset();
  unreadable_blocks_.clear();
  PutBackCalcHandler();
  before_scroll_left_out_.reset();
  TlxCustomDataProvider::EndLoadReads();
}

void TlxDBDataProvider::Last() {
  TDataSet* dataset = DataSet();
  if (dataset != nullptr && dataset->Active())
    dataset->Last();
}

void TlxDBDataProvider::MoveBy(int32_t distance) {
  if (TDataSet* dataset = DataSet())
    dataset->MoveBy(distance);
}

void TlxDBDataProvider::SavePos() {
  TDataSet* dataset = DataSet();
  saved_ = {};
  if (dataset == nullptr || !dataset->Active())
    return;
  saved_.Bookmark = dataset->GetBookmark();
  saved_.Block = dataset->State() == dsBrowse ? dataset->ActiveBlock() : nullptr;
  saved_.ActiveRecord = link_->ActiveRecord();
  saved_.Bof = dataset->Bof();
  saved_.Eof = dataset->Eof();
}

// The pairs of moves return to the same record but put it back at its
// place in the data link's window.
void TlxDBDataProvider::RestorePos() {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || !dataset->Active())
    return;
  try {
    // A saved record the walk entered without the handler (its error kept)
    // is entered so again.
    if (LoadErrors() == nullptr)
      ReturnToSavedPosition(*dataset);
    else if (saved_.Block != nullptr && ReadWithoutHandlerInLoad(saved_.Block))
      ReadWithoutCalcHandler(*dataset, [&] { ReturnToSavedPosition(*dataset); });
    else
      MoveReadingPast(*dataset, [&] { ReturnToSavedPosition(*dataset); });
  } catch (const EDatabaseError&) {
    // A position that is gone is no reason to fail the load that ends here.
  }
}

void TlxDBDataProvider::ReturnToSavedPosition(TDataSet& dataset) {
  if (!saved_.Bookmark.empty() && dataset.BookmarkValid(saved_.Bookmark)) {
    dataset.GotoBookmark(saved_.Bookmark);
    const int32_t active = link_->ActiveRecord();
    const int32_t buffers = link_->BufferCount();
    if (saved_.ActiveRecord < active) {
      dataset.MoveBy(buffers - saved_.ActiveRecord - 1);
      dataset.MoveBy(saved_.ActiveRecord - buffers + 1);
    } else if (saved_.ActiveRecord > active) {
      dataset.MoveBy(-saved_.ActiveRecord);
      dataset.MoveBy(saved_.ActiveRecord);
    }
  }
  if (saved_.Bof && !dataset.Bof())
    dataset.Prior();
  if (saved_.Eof && !dataset.Eof())
    dataset.Next();
}

// --- Locks and the busy test

void TlxDBDataProvider::SetPostLocateMarks() {
  for (TlxDBDataProvider* other : Providers())
    if (SameDataSet(*other))
      other->post_locate_mark_ = true;
}

void TlxDBDataProvider::BeginLocate() {
  TlxCustomDataProvider::BeginLocate();
  if (IsEditing())
    SetPostLocateMarks();
}

// The lock gives up the dataset's open edit; not one whose operation's
// program code runs (a line's OnValidate whose handler reloads): that is
// refused, before anything is locked.
void TlxDBDataProvider::LockNotify() {
  TDataSet* dataset = DataSet();
  if (dataset != nullptr && dataset->Active() && IsEditState(dataset->State()))
    dataset->RefuseInsideOperation(TDataSetCall::kCancel);
  TlxCustomDataProvider::LockNotify();
  if (dataset == nullptr)
    return;
  dataset->DisableControls();
  if (dataset->Active() && IsEditState(dataset->State())) {
    SetPostLocateMarks();
    dataset->Cancel();
  }
}

// The controls come back while the lock still counts: the one notification
// that EnableControls sends then meets a busy dataset and is only a scroll.
void TlxDBDataProvider::UnlockNotify() {
  TScopeExit lower([this] { TlxCustomDataProvider::UnlockNotify(); });
  if (TDataSet* dataset = DataSet())
    dataset->EnableControls();
}

bool TlxDBDataProvider::IsDataSetBusy() const {
  if (post_locate_mark_)
    return false;
  const bool by_keys = DBController().UsesRecordKeys() || IsGridMode();
  // A grid-mode controller that locates itself follows its own cursor.
  const bool own_grid_mode_lock = IsGridMode() && DataController().IsGridModeNotifyLocked();
  for (const TlxDBDataProvider* other : Providers()) {
    if (!SameDataSet(*other))
      continue;
    if (other->in_notify_)
      return true;
    const bool locked = other->NotificationLockCount() > 0 || (by_keys && other->LocateCount() > 0);
    if (locked && !own_grid_mode_lock)
      return true;
  }
  return false;
}

void TlxDBDataProvider::NotifyWaitingProviders() {
  if (in_notify_)
    return;
  TStateScope notifying(in_notify_, true);
  // Each waiting provider is told, also after one whose reload raised (a
  // program's handler): none is left waiting for a load that has ended.
  TStepErrors errors;
  while (!waiting_providers_.empty()) {
    TlxDBDataProvider* waiting = waiting_providers_.back();
    waiting_providers_.pop_back();
    errors.Run([waiting] { waiting->link_->NotifyDataSetChanged(); });
  }
  errors.ThrowIfAny();
}

// --- Notifications

void TlxDBDataProvider::HandleActiveChanged() {
  {
    SetActiveChanging(true);
    TScopeExit changed([this] { SetActiveChanging(false); });
    // No handler runs while the owner loads, so the controller is still
    // there to mark.
    const bool owner_loading = DBController().IsOwnerLoading();
    ActiveChanged(link_->Active());
    if (owner_loading)
      DBController().MarkLoaded();
  }
  const TDataSet* dataset = DataSet();
  in_set_data_source_ = dataset != nullptr && dataset->State() == dsInsert;
}

void TlxDBDataProvider::ActiveChanged(bool active) {
  TlxDBDataController& controller = DBController();
  const TDataSet* dataset = DataSet();
  if (!active && dataset != nullptr && dataset->DefaultFields())
    controller.ResetDataSetFields();
  TlxCustomDataProvider::ActiveChanged(active);
  if (!active)
    controller.ForgetVanishedFocus();
}

void TlxDBDataProvider::HandleDataSetChanged() {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr)
    return;
  if (following_insert_) {
    program_insert_in_sync_ = program_insert_in_sync_ || dataset->State() == dsInsert;
    return;
  }
  if (in_own_move_)
    records_changed_in_own_move_ = true;
  if (WaitForBusyProvider())
    return;
  if (IgnoresDataSetChange())
    return;
  if (IsDataSetBusy()) {
    if (LocateCount() > 0)
      change_seen_while_locating_ = true;
    DataScrolled(0);
    return;
  }
  if (IsGridMode()) {
    RefreshGridModeWindow();
    return;
  }
  const TDataSetState state = dataset->State();
  if (!IsEditState(state)) {
    if (IsSmartRefresh())
      SmartRefreshEditedRecord();
    else
      DataChanged(dckAll, -1, -1);
    DataScrolled(0);
    ResetSmartRefreshState();
    return;
  }
  if (state == dsInsert) {
    if (MirrorsDataSetInsert())
      SynchronizeInsert();
    else if (in_insert_sync_)
      program_insert_in_sync_ = true;
    return;
  }
  if (!IsSyncMode())
    return;
  // A batch (controls disabled) may have moved the cursor and left an edit
  // open there. No reload runs under an open edit (reading the records
  // would post it), but the focus follows the cursor to the record being
  // edited, and the edit the controller knows of is that record's: an edit
  // begun on the focused record before the focus followed is let go first,
  // so that moving the focus does not post it into the wrong record.
  const int32_t edited_before = EditedRecordIndex();
  ResyncCurrentRecordFromCursor();
  if (edited_before != kLxNoEditedRecord && !IsInserting())
    ResetEditing();
  DataScrolled(0);
  if (edited_before != kLxNoEditedRecord && EditedRecordIndex() == kLxNoEditedRecord) {
    TStateScope<bool> copying(DBController().UnboundCopyFlag(), true);
    DoEdit();
    RememberUpdatingRecord(false);
  }
}

void TlxDBDataProvider::FollowChangeSeenWhileLocating() {
  if (!change_seen_while_locating_ || LocateCount() > 0)
    return;
  change_seen_while_locating_ = false;
  HandleDataSetChanged();
}

bool TlxDBDataProvider::MirrorsDataSetInsert() const {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr || dataset->State() != dsInsert || TlxCustomDataProvider::IsInserting() || in_insert_sync_)
    return false;
  const TlxDBDataController& controller = DBController();
  if (controller.IsRelationTemplate() || (controller.IsDBDetail() && !controller.IsDataSetCurrent()))
    return false;
  return controller.DataModeController().MirrorDataSetInserts() && IsSyncMode();
}

// A controller that holds its grid-mode lock only locates in the dataset:
// no load of its own ends that, so a provider waiting for it would hear of
// the change late or never. The busy test decides for it instead (a post
// made while locating has set its post-locate mark).
bool TlxDBDataProvider::WaitForBusyProvider() {
  for (TlxDBDataProvider* other : Providers()) {
    if (other == this || !SameDataSet(*other))
      continue;
    const bool other_busy =
        other->NotificationLockCount() > 0 || (DBController().UsesRecordKeys() && other->LocateCount() > 0);
    if (!other_busy || other->DataController().IsGridModeNotifyLocked())
      continue;
    std::vector<TlxDBDataProvider*>& waiting = other->waiting_providers_;
    if (std::find(waiting.begin(), waiting.end(), this) == waiting.end())
      waiting.push_back(this);
    return true;
  }
  return false;
}

bool TlxDBDataProvider::IgnoresDataSetChange() const {
  const TlxDBDataController& controller = DBController();
  const TlxDBDataModeController& mode = controller.DataModeController();
  if (!controller.IsDBDetail() || !mode.DetailInSQLMode())
    return false;
  if (!mode.DetailCursorSync())
    return true;
  const Variant& keys = controller.MasterDetailKeyValues();
  return !dataset_is_current_ && !keys.IsEmpty() &&
         !lxVariantEquals(TlxDBDataController::DataSetValues(DataSet(), controller.DetailKeyNamesInUse()), keys);
}

bool TlxDBDataProvider::GetDetailHasChildren(int32_t record_index, int32_t relation_index) {
  TlxCustomDataRelation* relation = DBController().RelationList().RelationAt(relation_index);
  if (relation == nullptr)
    return false;
  auto* db_relation = dynamic_cast<TlxDBDataRelation*>(relation);
  if (db_relation == nullptr || db_relation->TemplateDBController() == nullptr)
    return TlxCustomDataProvider::GetDetailHasChildren(record_index, relation_index);
  return DBController().DetailDataSetHasChildren(record_index, *relation);
}

void TlxDBDataProvider::DataScrolled(int32_t distance) {
  if (!IsGridMode()) {
    if (current_record_index_ >= 0)
      current_record_index_ += distance;
    TlxCustomDataProvider::DataScrolled(distance);
    return;
  }
  TlxDBDataController& controller = DBController();
  current_record_index_ = link_->ActiveRecord();
  const TAliveToken alive = controller.AliveToken();
  TlxReadErrors window_errors;
  {
    TUpdateScope update(controller);
    if (distance != 0) {
      // The window shows other records now: its slots' detail objects
      // belonged to the records they held before, and the records that
      // cannot be read are found out once, before the rows read them.
      controller.GridModeRecordsScrolled();
      FindUnreadableWindowRecords(window_errors);
      controller.Refresh();
      if (controller.HasRelations())
        controller.ResetAllDetails();
    }
    TlxCustomDataProvider::DataScrolled(distance);
  }
  if (alive.Alive()) {
    const TDataSet* dataset = DataSet();
    if (dataset != nullptr && dataset->IsSequenced())
      controller.AfterSequencedScroll();
  }
  lxRaiseLoadErrors(window_errors);
}

// --- Grid mode

void TlxDBDataProvider::LoadGridModeBuffer() {
  TlxDBDataController& controller = DBController();
  link_->SetBufferCount(controller.DataModeController().EffectiveGridModeBufferCount());
  TlxDataStorage& storage = controller.DataStorage();
  storage.ClearAll(false);
  storage.SetRecordCount(link_->RecordCount());
  current_record_index_ = link_->ActiveRecord();
  if (LoadErrors() != nullptr)
    FindUnreadableWindowRecords(*LoadErrors());
}

// The window's records are read when the rows are drawn, each read running
// the dataset's OnCalcFields again. One whose handler raises is found once
// per window, its error kept for the window's load; from then on it is read
// with the handler left out, its calculated values empty, so that a paint
// neither raises nor asks the handler again.
void TlxDBDataProvider::FindUnreadableWindowRecords(TlxReadErrors& errors) {
  unreadable_window_records_.clear();
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || !link_->Active() || !dataset->HasCalculatedFields())
    return;
  const int32_t active = link_->ActiveRecord();
  for (int32_t record = 0; record < link_->RecordCount(); ++record) {
    if (!errors.Asks(dataset)) {
      ReadWithoutCalcHandler(*dataset, [&] { link_->SetActiveRecord(record); });
      unreadable_window_records_.push_back({record, dataset->ActiveBlock()});
      errors.LeftUnasked(dataset);
      continue;
    }
    try {
      link_->SetActiveRecord(record);
      errors.Passed(dataset);
    } catch (const Exception&) {
      errors.Keep(dataset);
      // The dataset keeps the record it selected; only the handler failed.
      unreadable_window_records_.push_back({record, dataset->ActiveBlock()});
    }
  }
  SelectWindowRecord(active);
}

template <class Read>
void TlxDBDataProvider::ReadWithoutCalcHandler(TDataSet& dataset, Read read) {
  const TCalcFieldsLeftOutScope left_out(dataset);
  read();
}

// A record found unreadable is selected without the handler; the window
// may have moved over other records since (a scroll), and a slot that
// holds another record now is read as any other.
void TlxDBDataProvider::SelectWindowRecord(int32_t record) {
  const auto known =
      std::find_if(unreadable_window_records_.begin(), unreadable_window_records_.end(),
                   [record](const TUnreadableWindowRecord& unreadable) { return unreadable.Index == record; });
  TDataSet* dataset = DataSet();
  if (known == unreadable_window_records_.end() || dataset == nullptr) {
    link_->SetActiveRecord(record);
    return;
  }
  ReadWithoutCalcHandler(*dataset, [&] { link_->SetActiveRecord(record); });
  if (dataset->ActiveBlock() != known->Block)
    link_->SetActiveRecord(record);
}

// A record that the window's last finding did not meet (the handler
// raised only since) raises here once: the reader tells the error, and
// later reads of the window leave the handler out for it.
void TlxDBDataProvider::SelectWindowRecordMarkingUnreadable(int32_t record) {
  try {
    SelectWindowRecord(record);
  } catch (const Exception&) {
    const TDataSet* dataset = DataSet();
    if (dataset != nullptr)
      unreadable_window_records_.push_back({record, dataset->ActiveBlock()});
    throw;
  }
}

void TlxDBDataProvider::RefreshGridModeWindow() {
  TlxDBDataController& controller = DBController();
  TDataSet* dataset = DataSet();
  TlxReadErrors window_errors;
  const bool after_edit = std::exchange(window_reload_after_edit_, false);
  const std::vector<TUnreadableWindowRecord> told = unreadable_window_records_;
  TStateScope updating(in_update_grid_mode_, true);
  TlxOwnerUpdateScope end(controller);
  link_->SetBufferCount(controller.DataModeController().EffectiveGridModeBufferCount());
  current_record_index_ = link_->ActiveRecord();
  if (link_->RecordCount() != controller.GetRecordCount() || IsInserting()) {
    DataChanged(dckAll, -1, -1);
    if (controller.InGridModeBufferUpdate() && IsEditState(dataset->State()) && !link_->ReadOnly())
      link_->NotifyEditingChanged();
  } else if (!IsEditing()) {
    // The window moved over other records: the records it shows now are
    // found out once, and the first error is raised once it is whole.
    FindUnreadableWindowRecords(window_errors);
    controller.Refresh();
  }
  controller.CheckFocusing();
  TlxDBDataSelection& selection = controller.BookmarkSelection();
  for (int32_t i = selection.Count() - 1; i >= 0; --i)
    if (selection.At(i).empty() || !IsBookmarkValid(selection.At(i)))
      selection.RemoveAt(i);
  if (MirrorsDataSetInsert())
    SynchronizeInsert();
  if (OtherRecordHasDetails())
    controller.ResetAllDetails();
  // The edit's own layouts read the window that the posted edit reloads:
  // the records that could not be read then were told then.
  if (after_edit && AllKnownUnreadable(told))
    return;
  lxRaiseLoadErrors(window_errors);
}

bool TlxDBDataProvider::AllKnownUnreadable(const std::vector<TUnreadableWindowRecord>& known) const {
  return std::all_of(unreadable_window_records_.begin(), unreadable_window_records_.end(),
                     [&known](const TUnreadableWindowRecord& unreadable) {
                       return std::find(known.begin(), known.end(), unreadable) != known.end();
                     });
}

bool TlxDBDataProvider::OtherRecordHasDetails() const {
  TlxDBDataController& controller = DBController();
  if (!controller.HasRelations())
    return false;
  const int32_t focused = controller.FocusedRecordIndex();
  for (int32_t record = 0; record < controller.GetRecordCount(); ++record)
    if (record != focused && controller.RelationList().ReadDetailObject(record) != nullptr)
      return true;
  return false;
}

template <class Read>
auto TlxDBDataProvider::ReadWindowRecord(int32_t record_index, TlxCustomDataField& field, Read read,
                                         decltype(read(nullptr)) none) {
  auto* db_field = dynamic_cast<TlxDBDataField*>(&field);
  TField* bound = db_field != nullptr ? db_field->Field() : nullptr;
  if (bound == nullptr || !link_->Active())
    return none;
  if (record_index < 0 || record_index >= link_->RecordCount())
    return IsInserting() ? read(bound) : none;
  const int32_t active = link_->ActiveRecord();
  // A paint reads record after record through here: the way back asks the
  // run-time nothing unless the read raises. After a raise the active
  // record's own handler may raise in turn; the read's error is the one told.
  TScopeUndo return_to_active([this, active] { SelectWindowRecord(active); });
  SelectWindowRecordMarkingUnreadable(record_index);
  // The record's OnCalcFields may have refreshed the dataset, which reads
  // the cursor's record into the window after the handler: the value read
  // would be that record's, not the row's.
  if (link_->ActiveRecord() != record_index)
    SelectWindowRecordMarkingUnreadable(record_index);
  auto value = read(bound);
  return_to_active.Dismiss();
  SelectWindowRecord(active);
  return value;
}

Variant TlxDBDataProvider::GetExternalValue(int32_t record_index, TlxCustomDataField& field) {
  return ReadWindowRecord(
      record_index, field,
      [](const TField* bound) { return bound == nullptr ? Variant::Null() : lxDBFieldValueOrNull(*bound); },
      Variant::Null());
}

std::string TlxDBDataProvider::GetExternalDisplayText(int32_t record_index, TlxCustomDataField& field) {
  return ReadWindowRecord(
      record_index, field, [](const TField* bound) { return bound == nullptr ? std::string() : bound->DisplayText(); },
      std::string());
}

void TlxDBDataProvider::HandleEditingChanged() {
  TScopeExit clear([this] { in_set_data_source_ = false; });
  if (following_insert_)
    return;
  const TDataSet* dataset = DataSet();
  if (link_->Active() && dataset != nullptr && IsEditState(dataset->State())) {
    if (!IsSyncMode())
      return;
    if (dataset->State() == dsInsert) {
      // In grid mode no data-set-changed notification follows a link that
      // met the insert already running, or a window that was resized.
      const bool window_new = in_set_data_source_ || DBController().InGridModeBufferUpdate();
      if (window_new && IsGridMode() && !dataset->ControlsDisabled() && !in_insert_ && MirrorsDataSetInsert())
        SynchronizeInsert();
      return;
    }
    if (EditedRecordIndex() == kLxNoEditedRecord) {
      TlxDBDataController& controller = DBController();
      FocusCursorRecordForEdit();
      TStateScope<bool> copying(controller.UnboundCopyFlag(), true);
      DoEdit();
      // Every value read back while the user types regroups the rows. The
      // record's neighbour keeps its place in the order, but it may open
      // the next group: the record is grouped by its values from before
      // the edit, until the edit ends.
      const int32_t edited = EditedRecordIndex();
      if (edited >= 0 && SavedRecordIndex() == 0 && controller.ControllerInfo().IsGrouped())
        CreateSavedRecord(edited);
      RememberUpdatingRecord(false);
    }
    return;
  }
  // The reload after the post regroups the rows: the expansion is saved
  // while the groups still hold the record by its values from before.
  lxDBSaveExpandingAsGrouped(DBController(), EditedRecordIndex());
  KeepPostedNewItem();
  window_reload_after_edit_ = IsGridMode();
  NoteInsertGivenUpInSync();
  ResetEditing();
}

// The edit mirrored is the focused record's, and what the dataset's
// record holds is read back into it. The dataset edits its cursor's
// record, which the focus follows, but not while the controller focuses a
// record and moves the cursor there itself: the program's AfterScroll of
// that move, an ordinary call, may move on and edit another record (the
// record after a deleted one was focused, and the handler edits the last).
// The focus goes to the cursor's record first, where a row shows it, so
// that the edit and its values land in that record, not in the one the
// controller was focusing. A relation template's focus does not follow
// the cursor (the cursor moves its master chain), nor does a detail's
// whose shared cursor serves another detail.
void TlxDBDataProvider::FocusCursorRecordForEdit() {
  TlxDBDataController& controller = DBController();
  const int32_t current = current_record_index_;
  if (IsGridMode() || current < 0 || current >= controller.GetRecordCount() ||
      current == controller.FocusedRecordIndex() || controller.IsNewItemRowFocused())
    return;
  if (controller.IsRelationTemplate() || (controller.IsDBDetail() && !controller.IsDataSetCurrent()))
    return;
  const int32_t row = controller.GetRowIndexByRecordIndex(current, true);
  if (row >= 0)
    controller.ControllerInfo().ForceFocusedRowIndex(row);
}

void TlxDBDataProvider::HandleFocusControl(TField*& field) {
  TlxDBDataController& controller = DBController();
  for (int32_t item = 0; item < controller.GetItemCount(); ++item) {
    TlxDBDataField* data_field = controller.ItemDBField(item);
    if (data_field == nullptr || data_field->IsInternal() || data_field->Field() != field)
      continue;
    if (controller.FocusItem(item))
      field = nullptr;
    return;
  }
}

bool TlxDBDataProvider::LayoutChangeMeansDataChange() const {
  const TDataSet* dataset = DataSet();
  return (dataset != nullptr && dataset->State() == dsInsert) || (IsSmartRefresh() && link_->PreventLayoutChanged());
}

void TlxDBDataProvider::HandleLayoutChanged() { LayoutChanged(0); }

void TlxDBDataProvider::LayoutChanged(int32_t flags) {
  for (const TlxDBDataProvider* other : Providers())
    if (other != this && SameDataSet(*other) && other->NotificationLockCount() > 0) {
      if (IsDataAvailable())
        DBController().UpdateFields();
      return;
    }
  TlxCustomDataProvider::LayoutChanged(flags);
}

// The read-back runs the program's text handlers (OnGetText), which may
// refresh the master: its reload, which frees this provider with its
// controller when that is a detail clone, waits until the read has ended.
void TlxDBDataProvider::RecordChanged(TField*) {
  DBController().RunAsOwnEdit([this] {
    ReadBackEditedRecord();
    ResetChanging();
  });
}

void TlxDBDataProvider::ReadBackEditedRecord() {
  TlxDBDataController& controller = DBController();
  // The shared cursor serves another detail: its record is not ours.
  const bool other_details_record =
      controller.IsDBDetail() && controller.DataModeController().DetailCursorSync() && !controller.IsDataSetCurrent();
  if (!other_details_record && TlxCustomDataProvider::IsEditing() && EditedRecordIndex() != kLxNoEditedRecord)
    controller.UpdateEditingRecord();
}

// As RecordChanged: a master reload asked by the read-back waits for its
// end.
void TlxDBDataProvider::HandleUpdateData() {
  DBController().RunAsOwnEdit([this] {
    pulled_value_read_back_ = false;
    PullEditorValue();
    if (!std::exchange(pulled_value_read_back_, false))
      ReadBackEditedRecord();
    ResetChanging();
  });
}

void TlxDBDataProvider::ResyncCurrentRecordFromCursor() {
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr || !dataset->Active() || DBController().UsesRecordKeys())
    return;
  current_record_index_ = dataset->IsEmpty() ? -1 : dataset->RecNo() - 1;
}
