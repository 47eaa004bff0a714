/*
 * Ties a record source, its fields, the record storage and the row engine together and tells the
 * outside what changed. A change lands as a bit in changes_ or as a pending data change;
 * CheckChanges sends the merged news once no update bracket is open and the row engine is not
 * calculating. Structure changes go through StructureChanged and UpdateStructure to ReloadStorage,
 * which empties the storage, loads it again and then settles selection, rows and focus. Handlers
 * may free the controller while they run, so code that goes on after a notice holds an alive
 * token, and a false result means that no member may be touched again.
 */
#include "data/controller/data_controller.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/controller/data_keys.h"
#include "data/controller/data_locate.h"
#include "data/controller/data_relations.h"
#include "data/controller/data_search.h"
#include "data/summaries/data_summary.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

// Texts with two marks take their numbers in reading order: first the run of errors, then the
// count of records. A translation has to keep that order, because WithNumbers fills the marks by
// position.
constexpr TlxStringResource kControllerEditingTexts[] = {
    {&lxSDataCurrentRecordNotFocused, "Kein fokussierter Datensatz zum Bearbeiten oder Löschen"},
    {&lxSDataLoadErrorFollowed, "Beim Laden folgte ein weiterer Fehler; die nicht lesbaren Werte bleiben leer."},
    {&lxSDataLoadErrorsFollowed, "Beim Laden folgten %d weitere Fehler; die nicht lesbaren Werte bleiben leer."},
    {&lxSDataLoadRecordLeftUnasked,
     "Nach %d Fehlern in Folge wurde ein weiterer Datensatz ohne erneuten Versuch geladen; auch seine Werte bleiben "
     "leer."},
    {&lxSDataLoadRecordsLeftUnasked,
     "Nach %d Fehlern in Folge wurden %d weitere Datensätze ohne erneuten Versuch geladen; auch ihre Werte bleiben "
     "leer."},
    {&lxSDataExpansionErrorFollowed, "Beim erneuten Aufklappen der Details folgte ein weiterer Fehler."},
    {&lxSDataExpansionErrorsFollowed, "Beim erneuten Aufklappen der Details folgten %d weitere Fehler."},
    {&lxSDataDetailsOperationUnderWay,
     "Ein Datensatz wird gerade bearbeitet; Auf- und Zuklappen der Details ist erst danach möglich."},
    {&lxSDataDetailsAtWork,
     "Die Details werden gerade gelesen oder angezeigt; Auf- und Zuklappen der Details ist erst danach möglich."},
    {&lxSDataDeleteRecordMoved,
     "Das Programm hat einen ausgewählten Datensatz inzwischen verschoben oder geändert; er wird nicht gelöscht."},
    {&lxSDataSelectRecordMoved,
     "Das Programm hat den Datensatz inzwischen verschoben oder geändert; er wird nicht ausgewählt."},
    {&lxSDataEditRecordMoved,
     "Das Programm hat den Datensatz inzwischen verschoben oder die Bearbeitung beendet; der Wert wird nicht "
     "übernommen."},
};

// `text` with its marks "%d" replaced by `numbers` in their order.
std::string WithNumbers(std::string text, std::initializer_list<size_t> numbers) {
  // The search goes on behind the digits just written, so each number lands in the next mark. With
  // {3, 12}, "%d of %d" becomes "3 of 12". Numbers left over when the marks run out are dropped,
  // and marks without a number stay as they are.
  size_t mark = 0;
  for (const size_t number : numbers) {
    mark = text.find("%d", mark);
    if (mark == std::string::npos)
      break;
    const std::string digits = std::to_string(number);
    text.replace(mark, 2, digits);
    mark += digits.size();
  }
  return text;
}

// How many errors followed the first in one load, and how many records a
// handler given up was not asked for, in the words of the report of errors
// met together.
std::string LoadErrorsFollowedText(const TlxReadErrors& errors) {
  // The singular text has no mark, so a count of 1 skips WithNumbers; other counts go through it.
  const size_t following = errors.Following();
  std::string text = following == 1 ? lxDataControllerText(lxSDataLoadErrorFollowed)
                                    : WithNumbers(lxDataControllerText(lxSDataLoadErrorsFollowed), {following});
  const size_t unasked = errors.RecordsLeftUnasked();
  if (unasked == 0)
    return text;
  const TlxResourceString& unasked_text = unasked == 1 ? lxSDataLoadRecordLeftUnasked : lxSDataLoadRecordsLeftUnasked;
  // The sentence on unasked records is appended to the one on errors. Its singular text has a
  // single mark, so there the second number is simply not used.
  return text + " " + WithNumbers(lxDataControllerText(unasked_text), {TlxReadErrors::kRaisesInARowAsked, unasked});
}

}  // namespace

void lxRegisterDataControllerEditingStrings() {
  // The static local runs its initialiser on the first call and on no later one, so callers may
  // call this freely before they look up a text.
  static const bool registered = [] {
    lxRegisterProductStrings(kLxDataControllerEditingProductKey, kControllerEditingTexts);
    return true;
  }();
  (void)registered;
}

void lxDataControllerError(const TlxResourceString& text) {
  // Registered first, because the text is looked up in the next step and must be known by then.
  lxRegisterDataControllerEditingStrings();
  lxRaiseDataControllerError(lxDataControllerText(text));
}

// A load that runs while another error unwinds (a dataset that tells its
// controls of a change on its way out of a failed read) met that error's
// handler again: the error on its way is the one told.
void lxRaiseLoadErrors(const TlxReadErrors& errors) {
  if (!errors.Any() || std::uncaught_exceptions() > 0)
    return;
  // A lone error goes on as the very object that was caught, so its type survives and callers can
  // still catch it by class.
  if (errors.Following() == 0)
    std::rethrow_exception(errors.First());
  lxRegisterDataControllerEditingStrings();
  std::string first;
  try {
    // Rethrowing is the way to get at the message behind an exception_ptr. An error that is not an
    // Exception passes this handler and leaves the function as it is, without the count of the
    // others.
    std::rethrow_exception(errors.First());
  } catch (const Exception& error) {
    first = error.Message();
  }
  throw Exception(first + "\r\n\r\n" + LoadErrorsFollowedText(errors));
}

void lxRaiseExpansionErrors(const std::vector<std::exception_ptr>& errors) {
  if (errors.empty())
    return;
  // The callback gets the number of errors after the first and supplies the sentence that counts
  // them.
  ThrowFirstCountingTheRest(errors, [](size_t others) {
    lxRegisterDataControllerEditingStrings();
    return others == 1 ? lxDataControllerText(lxSDataExpansionErrorFollowed)
                       : WithNumbers(lxDataControllerText(lxSDataExpansionErrorsFollowed), {others});
  });
}

void lxRaiseDataControllerError(const std::string& message) { throw ElxInvalidDataControllerOperation(message); }

// The parts are built in the order they lean on each other: filter, provider and row engine
// receive this controller when storage, groups and fields already exist. ResetDataChange puts the
// pending change into its empty state before the notifier is created.
TlxCustomDataController::TlxCustomDataController(TComponent* owner) : owner_(owner) {
  storage_ = std::make_unique<TlxDataStorage>();
  groups_ = std::make_unique<TlxDataControllerGroups>(*this);
  fields_ = std::make_unique<TlxCustomDataFieldList>(*this);
  filter_list_ = std::make_unique<TlxDataFilterList>();
  filter_ = lxCreatePart<TlxDataFilterCriteria>(GetFilterCriteriaClass(), this);
  provider_ = lxCreatePart<TlxCustomDataProvider>(GetProviderClass(), this);
  info_ = std::make_unique<TlxCustomDataControllerInfo>(*this);
  ResetDataChange();
  notifier_ = std::make_unique<TlxDataControllerNotifier>(nullptr, *this);
  storage_->OnInternalRecordsCleared = [this](TObject*) { InternalRecordsCleared(); };
}

void TlxCustomDataController::CreateDescendantParts() {
  // A virtual call made in the base constructor cannot reach a descendant's override, so the
  // filter and provider made there have the base's classes. Asking again once the descendant
  // exists replaces both; pointers to the earlier two must not be kept across this call.
  filter_ = lxCreatePart<TlxDataFilterCriteria>(GetFilterCriteriaClass(), this);
  provider_ = lxCreatePart<TlxCustomDataProvider>(GetProviderClass(), this);
  ApplyRecordIdSetting();
}

void TlxCustomDataController::ApplyRecordIdSetting() {
  storage_->SetUsesRecordIds(KeepsStorageRecords() && WantsRecordIDs());
}

TlxCustomDataController::~TlxCustomDataController() {
  // Set before anything is freed: IsOwnerDestroying answers true from here on, which silences
  // DoDataChanged, and FieldDestroyed stops before it reaches the filter, the summary or the row
  // engine.
  destroying_ = true;
  ForgetLoadEndedPartWay();
  ForgetWaitForWorkEnd();
  notifier_.reset();
  // The master lets go of this controller first (its record's link and
  // its relation; no program code runs): the details freed next go on to
  // their last notices, which may run a program's handlers that reach the
  // master.
  RunReportingErrors([this] { ReleaseFromMasterRecord(); });
  RunReportingErrors([this] { DetachFromMasterRelation(); });
  RunReportingErrors([this] { FreeDetailObjects(); });
  // The users of fields and records go before the fields and the storage they point into.
  // FieldDestroyed tests relations_ and destroying_ first, so a field that reports its end during
  // this teardown reaches none of the parts already freed.
  relations_.reset();
  info_.reset();
  summary_.reset();
  filter_.reset();
  filter_list_->Clear();
  filter_list_.reset();
  storage_->ClearAll(false);
  // The callback captures this controller, so it is taken off before the storage itself is
  // destroyed further down.
  storage_->OnInternalRecordsCleared = nullptr;
  groups_.reset();
  fields_.reset();
  provider_.reset();
  storage_.reset();
  search_.reset();
  listeners_.Clear();
}

void TlxCustomDataController::CopyFrom(const TPersistent* source) {
  // Another kind of source is left to TPersistent. From a controller the options, filter, summary
  // and event handlers are taken over; fields, records and registered listeners are not copied.
  const auto* other = dynamic_cast<const TlxCustomDataController*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetOptions(other->options_);
  filter_->AssignFrom(other->filter_.get(), true);
  Summary().CopyFrom(other->Summary());
  OnAfterCancel = other->OnAfterCancel;
  OnAfterDelete = other->OnAfterDelete;
  OnAfterInsert = other->OnAfterInsert;
  OnAfterPost = other->OnAfterPost;
  OnBeforeCancel = other->OnBeforeCancel;
  OnBeforeDelete = other->OnBeforeDelete;
  OnBeforeInsert = other->OnBeforeInsert;
  OnBeforePost = other->OnBeforePost;
  // Goes through the setter, unlike the plain events around it, because a new record filter
  // handler has to mark the filter as changed.
  SetOnFilterRecord(other->on_filter_record_);
  OnNewRecord = other->OnNewRecord;
  OnCompare = other->OnCompare;
  OnDataChanged = other->OnDataChanged;
  OnGroupingChanged = other->OnGroupingChanged;
  OnRecordChanged = other->OnRecordChanged;
  OnSortingChanged = other->OnSortingChanged;
}

const TClass* TlxCustomDataController::GetFilterCriteriaClass() const { return &TlxDataFilterCriteria::kClass; }

const TClass* TlxCustomDataController::GetSearchClass() const { return &TlxDataControllerSearch::kClass; }

TlxDataControllerSearch& TlxCustomDataController::Search() const {
  // Made on first use, so a controller that is never searched carries no search object. The
  // const_cast lets a const accessor create it, with this controller as its owner.
  if (!search_)
    search_ = lxCreatePart<TlxDataControllerSearch>(GetSearchClass(), const_cast<TlxCustomDataController*>(this));
  return *search_;
}

const TClass* TlxCustomDataController::GetSummaryClass() const { return &TlxDataSummary::kClass; }

const TClass* TlxCustomDataController::GetSummaryItemClass() const { return &TlxDataSummaryItem::kClass; }

const TClass* TlxCustomDataController::GetSummaryGroupItemLinkClass() const {
  return &TlxDataSummaryGroupItemLink::kClass;
}

TlxDataSummary& TlxCustomDataController::Summary() const {
  // Created on first use like the search. Code that merely wants to clean up tests summary_
  // itself, as FieldDestroyed does, and so avoids creating a summary for nothing.
  if (!summary_)
    summary_ = lxCreatePart<TlxDataSummary>(GetSummaryClass(), const_cast<TlxCustomDataController*>(this));
  return *summary_;
}

void TlxCustomDataController::SetSummary(const TlxDataSummary& summary) { Summary().Assign(&summary); }

TlxCustomDataField* TlxCustomDataController::CreateField() {
  return fields_->Add(lxCreatePart<TlxCustomDataField>(GetFieldClass(), fields_.get()));
}

TlxCustomDataField* TlxCustomDataController::CreateInternalField() {
  std::unique_ptr<TlxCustomDataField> field = lxCreatePart<TlxCustomDataField>(GetFieldClass(), fields_.get());
  // Marked before the list takes it over, so the list already sees an internal field when it is
  // added. ItemIndexOfField answers -1 for such a field.
  field->MarkInternal(true);
  return fields_->Add(std::move(field));
}

int32_t TlxCustomDataController::GetItemID(TObject*) const { return -1; }

std::string TlxCustomDataController::GetItemName(TObject* item) const {
  if (auto* component = dynamic_cast<TComponent*>(item))
    return component->Name();
  return {};
}

TObject* TlxCustomDataController::FindItemByID(int32_t id) const {
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (GetItemID(GetItem(i)) == id)
      return GetItem(i);
  return nullptr;
}

TObject* TlxCustomDataController::FindCorrespondingItem(TObject* item) const {
  if (item == nullptr)
    return nullptr;
  const int32_t id = GetItemID(item);
  // A negative ID means that the item has none. Without this test a search for -1 would match the
  // first item whose GetItemID also answers -1, as the base's does for every item.
  return id < 0 ? nullptr : FindItemByID(id);
}

TObject* TlxCustomDataController::FindItemByName(const std::string& name) const {
  // CompareText ignores case, and the first match in item order wins when several items share a
  // name.
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (CompareText(GetItemName(GetItem(i)), name) == 0)
      return GetItem(i);
  return nullptr;
}

TlxCustomDataField* TlxCustomDataController::AddItem(TObject* item) {
  // An item has at most one field. The error is thrown before a field is created, so a second
  // attempt leaves the list as it was.
  if (fields_->FieldByItem(item))
    lxDataControllerError(lxSDataItemExistError);
  TlxCustomDataField* field = CreateField();
  field->SetItem(item);
  return field;
}

void TlxCustomDataController::RemoveItem(TObject* item) {
  TlxCustomDataField* field = fields_->FieldByItem(item);
  if (!field)
    return;
  // The scope gathers whatever the removal changes into one pass at its end. An item without a
  // field returned above, so it starts no pass.
  TUpdateScope update(*this);
  fields_->Remove(field);
}

void TlxCustomDataController::UpdateItemIndexes() {
  // Lines the fields up with the items, which ItemField relies on when it takes a field by item
  // index. Items without a field are passed over, and the change is told once, after the last
  // move.
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (TlxCustomDataField* field = fields_->FieldByItem(GetItem(i)))
      field->SetIndex(i);
  Change(dccItemsChanged);
}

void TlxCustomDataController::CheckItemRange(int32_t item_index) const {
  if (item_index < 0 || item_index >= GetItemCount())
    lxDataControllerError(lxSDataItemIndexError);
}

TlxCustomDataField* TlxCustomDataController::ItemField(int32_t item_index) const {
  // Throws for an index outside 0 to GetItemCount() - 1, so callers can use the field without a
  // check of their own.
  CheckItemRange(item_index);
  return fields_->FieldAt(item_index);
}

int32_t TlxCustomDataController::ItemIndexOfField(const TlxCustomDataField* field) const {
  if (!field || field->IsInternal())
    return -1;
  return fields_->IndexOf(field);
}

void TlxCustomDataController::SetItemValueTypeClass(int32_t item_index, TlxValueTypeClass value_type) {
  TlxCustomDataField* field = ItemField(item_index);
  if (field->ValueTypeClass() == value_type)
    return;
  // Asked while the field still has its old type: if the summary objects by raising, neither the
  // field nor the rows have been touched.
  Summary().CheckFieldValueType(*field, value_type);
  field->ChangeValueTypeClass(value_type);
  info_->FieldChanged(field);
  // In provider mode the storage is rebuilt as well, so no record read under the old type stays
  // behind.
  if (IsProviderMode())
    RebuildStructure();
  ItemValueTypeClassChanged(item_index);
}

TlxValueTypeClass TlxCustomDataController::GetItemValueTypeClass(int32_t item_index) const {
  return ItemField(item_index)->ValueTypeClass();
}

void TlxCustomDataController::SetItemTextStored(int32_t item_index, bool stored) {
  TlxCustomDataField* field = ItemField(item_index);
  if (field->TextStored() == stored)
    return;
  field->SetStoresText(stored);
  info_->FieldChanged(field);
}

bool TlxCustomDataController::GetItemTextStored(int32_t item_index) const {
  return ItemField(item_index)->TextStored();
}

void TlxCustomDataController::SetItemVariantCompare(int32_t item_index, bool value) {
  TlxCustomDataField* field = ItemField(item_index);
  if (field->ValueCompare() == value)
    return;
  field->SetValueCompare(value);
  info_->FieldChanged(field);
}

bool TlxCustomDataController::GetItemVariantCompare(int32_t item_index) const {
  return ItemField(item_index)->ValueCompare();
}

bool TlxCustomDataController::IsOwnerLoading() const { return owner_ && owner_->ComponentState().Contains(csLoading); }

bool TlxCustomDataController::IsOwnerDestroying() const {
  // The flag covers a controller that is freed while its owner lives on, or that has no owner; the
  // component state covers an owner on its way out.
  return destroying_ || (owner_ && owner_->ComponentState().Contains(csDestroying));
}

bool TlxCustomDataController::IsOwnerReading() const { return owner_ && owner_->ComponentState().Contains(csReading); }

void TlxCustomDataController::SetOptions(TlxDataControllerOptions options) {
  if (options_ == options)
    return;
  options_ = options;
  Refresh();
}

void TlxCustomDataController::SetFilter(const TlxDataFilterCriteria& filter) { filter_->AssignFrom(&filter, false); }

TlxDataFilterCriteria* TlxCustomDataController::CreateFilterCriteria() {
  return filter_list_->Add(lxCreatePart<TlxDataFilterCriteria>(GetFilterCriteriaClass(), this));
}

void TlxCustomDataController::SetOnFilterRecord(TlxDataFilterRecordEvent handler) {
  const bool had = static_cast<bool>(on_filter_record_);
  on_filter_record_ = std::move(handler);
  // Two handlers cannot be compared, so setting one counts as a change even if it is the same
  // again, and so does taking one away. Going from none to none is the one case that leaves the
  // filter alone.
  if (had || on_filter_record_)
    filter_->MarkChanged();
}

void TlxCustomDataController::BeginUpdate() { OpenBracket(TlxUpdateBracketKind::kController); }

void TlxCustomDataController::EndUpdate() { CloseBracket(TlxUpdateBracketKind::kController); }

void TlxCustomDataController::OpenBracket(TlxUpdateBracketKind kind) {
  // The kind is recorded so that CloseBracket can refuse an end without a matching begin; the row
  // engine keeps its own lock, which holds its pipeline back meanwhile.
  open_brackets_.Open(kind);
  info_->BeginUpdate();
}

void TlxCustomDataController::CloseBracket(TlxUpdateBracketKind kind) {
  // A stray end does nothing in a release build: it closes no bracket.
  if (!open_brackets_.Close(kind, kind == TlxUpdateBracketKind::kController
                                      ? "EndUpdate without a BeginUpdate of its own open"
                                      : "EndUpdateWithOwner without a BeginUpdateWithOwner of its own open"))
    return;
  // Closing the info's bracket may already tell the owner of the changes,
  // and a receiver may free this controller.
  const TAliveToken alive = AliveToken();
  info_->EndUpdate();
  if (alive.Alive())
    CheckChanges();
}

void TlxCustomDataController::Change(uint16_t bits) {
  // Bits add up while a bracket is open; CheckChanges sends them together when the last one
  // closes, so ten changes of the focus inside a bracket lead to one notice.
  changes_ |= bits;
  CheckChanges();
}

bool TlxCustomDataController::SendInfo(TlxUpdateControlInfo& info) {
  // A focus that moves, or a record that changes, for any other reason
  // ends a running incremental search.
  const TlxUpdateControlKind kind = info.Kind();
  if (marks_.IncrementalSearch.Searching &&
      (kind == TlxUpdateControlKind::kFocusedRecordChanged || kind == TlxUpdateControlKind::kUpdateRecord))
    Search().Cancel();
  const TAliveToken alive = AliveToken();
  // The earlier value is put back rather than false, so a notice sent from inside another one does
  // not end the outer one's mark. The guard restores it also when a receiver throws.
  const bool was_notifying = std::exchange(in_control_notification_, true);
  TScopeExit restore([this, &alive, was_notifying] {
    if (alive.Alive())
      in_control_notification_ = was_notifying;
  });
  NotifyControl(info);
  return alive.Alive();
}

bool TlxCustomDataController::CheckChanges() {
  // True means that the controller still exists, not that something was sent: with a lock open the
  // bits stay in changes_ for a later call.
  if (GetLockCount() != 0 || info_->Calculating())
    return true;
  // The receivers' handlers run (OnDataChanged, OnRecordChanged...): the
  // controller is at work.
  const TlxControllerWorkScope at_work(*this);
  BeforeCheckUpdate();
  const TAliveToken alive = AliveToken();
  // A structure change put off by a bracket is news of its own: the source
  // closed inside the bracket sets no change bit, and its records must go
  // all the same. Its reload reports what changed.
  if (structure_changed_) {
    // Cleared before the call, because StructureChanged sets it again if it has to put the work
    // off once more; clearing it afterwards would lose that request.
    structure_changed_ = false;
    StructureChanged();
    if (!alive.Alive())
      return false;
  }
  if (changes_ == 0)
    return true;
  const bool was_telling = std::exchange(telling_changes_, true);
  TScopeExit told([this, &alive, was_telling] {
    if (alive.Alive())
      telling_changes_ = was_telling;
  });
  // Taken and zeroed before the first receiver runs. A change made by a handler then sets fresh
  // bits and is told by its own call, and the bits held here are not sent twice.
  const uint16_t bits = std::exchange(changes_, 0);
  // Only the widest of these notices goes out. With dccDataChanged and dccUpdateRecord both set,
  // receivers get the data change alone, which already covers the record.
  if (bits & dccDataChanged) {
    NotifyDataChanged();
  } else if (bits & (dccItemsChanged | dccDetailLayout | dccSummaryLayout)) {
    TlxLayoutChangedInfo info;
    SendInfo(info);
  } else if (bits & dccUpdateRecord) {
    TlxUpdateRecordInfo info(FocusedRecordIndex());
    SendInfo(info);
  }
  if (!alive.Alive())
    return false;
  if ((bits & dccFocus) && !NotifyFocus())
    return false;
  if ((bits & dccSelection) && !NotifySelection())
    return false;
  if (bits & dccSearch) {
    TlxSearchChangedInfo info;
    if (!SendInfo(info))
      return false;
  }
  if (bits & dccBookmark) {
    TlxBookmarkChangedInfo info;
    if (!SendInfo(info))
      return false;
  }
  // While the owner is being read the event is skipped for good: the bit has already been taken
  // out of changes_, so nothing repeats it later.
  if ((bits & dccGrouping) && !IsOwnerReading())
    DoGroupingChanged();
  if (!alive.Alive())
    return false;
  if ((bits & dccSorting) && !IsOwnerReading())
    DoSortingChanged();
  if (!alive.Alive())
    return false;
  // A clone's reload may move the focus its template shows.
  if ((bits & dccDetailData) && GetDetailMode() == 2)
    if (auto* template_controller = const_cast<TlxCustomDataController*>(GetTemplateController()))
      template_controller->CheckFocusing();
  return alive.Alive();
}

void TlxCustomDataController::DoGroupingChanged() {
  if (OnGroupingChanged)
    OnGroupingChanged(this);
}

void TlxCustomDataController::DoSortingChanged() {
  // A handler that sorts again would otherwise be called from within itself without end.
  if (in_sorting_changed_event_ || !OnSortingChanged)
    return;
  TStateScope running(in_sorting_changed_event_, true);
  OnSortingChanged(this);
}

void TlxCustomDataController::ResetDataChange() {
  // "Everything" is the resting value on purpose: a bare Change(dccDataChanged), as after a load,
  // reports everything without a call of DataChanged. pending_reset_ makes the next DataChanged
  // overwrite these values instead of merging with them.
  pending_kind_ = dckAll;
  pending_item_ = -1;
  pending_record_ = -1;
  pending_reset_ = true;
}

// Example: a value change of item 2 in record 5 is kept as it is. Item 3 of record 5 after it
// widens the report to dckRecord with item -1 and record 5. A change in record 6 widens it again,
// to dckAll with both indexes -1. From there it cannot narrow until the report is sent and reset.
void TlxCustomDataController::DataChanged(TlxDataChangeKind kind, int32_t item_index, int32_t record_index) {
  // Merge so that the report never says less than what happened: one item
  // of one record, one record, added or deleted records, or everything.
  if (pending_reset_) {
    pending_kind_ = kind;
    pending_item_ = item_index;
    pending_record_ = record_index;
    pending_reset_ = false;
  } else if (pending_kind_ == dckAll || kind == dckAll || record_index != pending_record_) {
    pending_kind_ = dckAll;
    pending_item_ = -1;
    pending_record_ = -1;
  } else if (kind == pending_kind_ && (kind != dckValue || item_index == pending_item_)) {
    // The same change again.
  } else if ((kind == dckValue || kind == dckRecord) && (pending_kind_ == dckValue || pending_kind_ == dckRecord)) {
    pending_kind_ = dckRecord;
    pending_item_ = -1;
  } else {
    pending_kind_ = dckAll;
    pending_item_ = -1;
    pending_record_ = -1;
  }
  // Everything changed means a full reload through UpdateStructure. The narrower kinds further
  // down keep the stored records and just have the rows built again.
  if (kind == dckAll) {
    UpdateStructure(false);
    ForgetMasterHasChildren();
    return;
  }
  if (kind == dckAdded || kind == dckDeleted)
    info_->FocusChanged(false);
  info_->Refresh();
  if (!CheckChanges())
    return;
  ForgetMasterHasChildren();
}

void TlxCustomDataController::ForgetMasterHasChildren() {
  // The master's cached answer whether this detail has records may be stale.
  if (!(IsProviderMode() || provider_->IsActive()) || provider_->IsEditing() || provider_->IsInserting())
    return;
  if (TlxCustomDataController* master = GetMasterDataController())
    master->ClearDetailsHasChildren();
}

bool TlxCustomDataController::NotifyDataChanged() {
  const TAliveToken alive = AliveToken();
  // The reset also runs when a receiver throws, so a report that was already sent does not merge
  // into the next one.
  TScopeExit reset([this, &alive] {
    if (alive.Alive())
      ResetDataChange();
  });
  // A value change that names no item is told as a change of the whole record.
  if (pending_kind_ == dckValue && pending_item_ == -1)
    pending_kind_ = dckRecord;
  // Zero in new_item_record_index_ means that there is no such record. The index may itself be -1,
  // which elsewhere stands for an unknown record; with this test a change in the new item row
  // stays a record change instead of widening to dckAll in the next step.
  const bool new_item =
      pending_record_ == new_item_record_index_ && new_item_record_index_ != 0 && use_new_item_row_for_editing_;
  if ((pending_kind_ == dckValue || pending_kind_ == dckRecord) && pending_record_ == -1 && !new_item)
    pending_kind_ = dckAll;
  TlxDataChangedInfo info(pending_kind_, pending_item_, pending_record_);
  if (!SendInfo(info))
    return false;
  DoDataChanged();
  return alive.Alive();
}

void TlxCustomDataController::DoDataChanged() {
  if (IsOwnerDestroying())
    return;
  if (!OnDataChanged && !OnRecordChanged && listeners_.Empty())
    return;
  if (IsOwnerLoading()) {
    // OwnerLoaded calls again when loading is over. NotifyDataChanged has reset the pending change
    // by then, so without a newer change that late call raises OnDataChanged and the listeners but
    // no OnRecordChanged.
    data_changed_pending_ = true;
    return;
  }
  data_changed_pending_ = false;
  TAliveToken alive = AliveToken();
  if ((pending_kind_ == dckValue || pending_kind_ == dckRecord) && pending_record_ != -1 && OnRecordChanged)
    OnRecordChanged(this, pending_record_, pending_item_);
  if (!alive.Alive())
    return;
  if (OnDataChanged)
    OnDataChanged(this);
  // In grid mode a running locate moves the source's buffer about, so the listeners are spared
  // those passing states.
  if (!alive.Alive() || (IsGridMode() && provider_->LocateCount() > 0))
    return;
  listeners_.Notify(this);
}

void TlxCustomDataController::OwnerLoaded() {
  // Comes before the delayed data event, so its handlers meet a filter that is already complete.
  Filter().LoadPendingCriteria();
  if (data_changed_pending_)
    DoDataChanged();
  if (marks_.AfterSummaryPending)
    Summary().DoAfterSummary();
}

bool TlxCustomDataController::NotifyFocus() {
  // Both rows are read before the first notice, so the record notice carries the same pair even if
  // a receiver of the row notice moves the focus.
  const int32_t prev_row = info_->PrevFocusedRowIndex();
  const int32_t row = info_->FocusedRowIndex();
  // A row that went with its records is told as no row (nothing may read
  // it any more), yet leaving it is a move of its own: the receivers still
  // show it focused.
  if (prev_row != row || info_->PrevFocusedRowGone()) {
    TlxFocusedRowChangedInfo info(prev_row, row);
    if (!SendInfo(info))
      return false;
  }
  const int32_t prev_record = info_->PrevFocusedRecordIndex();
  const int32_t record = info_->FocusedRecordIndex();
  if (prev_record >= 0 || record >= 0 || info_->PrevFocusChanged()) {
    TlxFocusedRecordChangedInfo info(prev_record, record, row, prev_row, info_->PrevFocusChanged());
    if (!SendInfo(info))
      return false;
  }
  // Done last: if a receiver throws, the old focus stays stored and the next call still sees the
  // difference.
  info_->StorePrevFocus();
  return true;
}

bool TlxCustomDataController::NotifySelection() {
  const int32_t count = GetSelectedCount();
  const int32_t row = count == 1 ? GetSelectedRowIndex(0) : -1;
  // Single rows are reported only between states with at most one row selected. From row 3 to rows
  // 3 and 5 sends -1 and -1; back to row 5 sends -1 and -1 again, because the count before was 2;
  // from row 5 to row 7 sends 5 and 7.
  const bool many = count > 1 || prev_selected_count_ > 1;
  TlxSelectionChangedInfo info(many ? -1 : prev_selected_row_, many ? -1 : row);
  // Stored before sending, because the receiver may free this controller and no member can be
  // written after that.
  prev_selected_count_ = count;
  prev_selected_row_ = row;
  return SendInfo(info);
}

void TlxCustomDataController::NotifyControl(TlxUpdateControlInfo& info) {
  if (OnUpdateControl)
    OnUpdateControl(info);
}

void TlxCustomDataController::NotifyGroupingChanging() {
  TlxGroupingChangingInfo info;
  SendInfo(info);
}

int32_t TlxCustomDataController::AddDataChangedListener(TObject* object, TNotifyEvent method) {
  // The key's address identifies the registration, so one object can register several times. The
  // result is the listener's position at this moment; it shifts when an earlier one is removed.
  listeners_.Add(AddDataChangedListenerKey(object, std::string()), std::move(method));
  return listeners_.Count() - 1;
}

void TlxCustomDataController::RemoveDataChangedListener(TObject* object) {
  RemoveDataChangedListenerKey(object, nullptr);
}

const void* TlxCustomDataController::AddDataChangedListenerKey(const void* object, std::string method) {
  // Each key lives in its own allocation: its address is handed out as the listener's identity and
  // must stay valid when the vector grows.
  listener_keys_.push_back(std::make_unique<TListenerKey>(TListenerKey{object, std::move(method)}));
  return listener_keys_.back().get();
}

void TlxCustomDataController::RemoveDataChangedListenerKey(const void* object, const std::string* method) {
  // The keys are in the order of registration, as the listeners are.
  const auto found = std::find_if(listener_keys_.begin(), listener_keys_.end(), [&](const auto& key) {
    return key->Object == object && (method == nullptr || key->Method == *method);
  });
  if (found == listener_keys_.end())
    return;
  // The listener goes first, while the key whose address names it still exists. One call takes
  // away one registration, the oldest that fits; a null method fits whichever method was
  // registered.
  listeners_.Remove(found->get());
  listener_keys_.erase(found);
}

void TlxCustomDataController::BeginLocate() {
  grid_mode_lock_.Begin();
  provider_->BeginLocate();
}

void TlxCustomDataController::EndLocate() {
  // Undone in the reverse order of BeginLocate, so the grid mode lock still holds while the
  // provider finishes.
  provider_->EndLocate();
  grid_mode_lock_.End();
}

void TlxCustomDataController::Refresh() {
  // With the scope open the request is merely noted; the rows are rebuilt once, when the outermost
  // bracket closes.
  TUpdateScope update(*this);
  info_->Refresh();
}

bool TlxCustomDataController::RefreshIfItemSorted(int32_t item_index) {
  // An index of -1 stands for all items and refreshes without a look at the sorting. Grouping
  // counts too, since groups are formed from sorted records.
  bool sorted = item_index == -1;
  if (!sorted) {
    TlxCustomDataField* field = ItemField(item_index);
    sorted = info_->SortingFieldList().Find(field) >= 0 || info_->GroupingFieldList().Find(field) >= 0;
  }
  if (sorted)
    Refresh();
  return sorted;
}

void TlxCustomDataController::UpdateStructure(bool force) {
  const TlxControllerWorkScope at_work(*this);
  TlxOwnerUpdateScope end(*this);
  // Without force the fields are matched to the source only if the source has fields to offer.
  // While the field list is locked the wish is noted in fields_update_pending_ instead.
  if (SyncsFieldsWithSource() && (force || provider_->HasSourceFields())) {
    if (fields_lock_.Updating())
      fields_update_pending_ = true;
    else if (!(provider_->IsGridModeUpdating() && provider_->IsInserting()) && !fields_->FieldDestroyed())
      UpdateFields();
  }
  // A set flag means that CheckChanges will run the structure change later and load then; loading
  // here as well would do the work twice.
  if (!structure_changed_)
    ReloadStorage();
  info_->Refresh();
  items_updating_ = false;
  structure_recreated_ = false;
}

void TlxCustomDataController::StructureChanged() {
  // Updating fields can bring control back here. The mark ends that circle, and the scope puts the
  // old value back on the way out.
  if (items_updating_)
    return;
  TStateScope updating(items_updating_, true);
  // Inside a bracket nothing is rebuilt; the flag lets CheckChanges do it when the last bracket
  // closes, even if no change bit is set.
  if (GetLockCount() > 0) {
    structure_changed_ = true;
    return;
  }
  if (SyncsFieldsWithSource())
    UpdateStructure(true);
}

void TlxCustomDataController::EndUpdateFields() {
  fields_lock_.End([this] {
    // Cleared before the rebuild, so an update that is put off again during it keeps its mark.
    fields_update_pending_ = false;
    StructureChanged();
  });
}

void TlxCustomDataController::UpdateFields() {
  // UpdateField may destroy fields, which shifts the positions in the list. The inner loop
  // therefore stops as soon as one is gone, and the outer one starts over from the front; the mark
  // on each field keeps those already done from being updated again. It ends when every remaining
  // field is marked.
  for (int32_t i = 0; i < fields_->Count(); ++i)
    fields_->FieldAt(i)->SetUpdatedInPass(false);
  bool all_updated = false;
  while (!all_updated) {
    fields_->SetFieldDestroyed(false);
    all_updated = true;
    for (int32_t i = 0; i < fields_->Count() && !fields_->FieldDestroyed(); ++i) {
      TlxCustomDataField* field = fields_->FieldAt(i);
      if (field->UpdatedInPass())
        continue;
      field->SetUpdatedInPass(true);
      UpdateField(*field);
    }
    for (int32_t i = 0; i < fields_->Count(); ++i)
      all_updated = all_updated && fields_->FieldAt(i)->UpdatedInPass();
  }
}

void TlxCustomDataController::SetActive(bool value) {
  active_ = value;
  StructureChanged();
  ForgetMasterHasChildren();
}

void TlxCustomDataController::ReloadStorage() {
  // Records of the controller's own (no outside source) are never thrown
  // away here: only a source can deliver them again.
  if (!IsProviderMode() && !provider_->IsActive() && !SyncsFieldsWithSource())
    return;
  // Open edits in details are ended while the records they belong to still exist; further down the
  // storage is emptied.
  FinishDetailEditsBeforeReload();
  const bool through_reader = CreatesRecordsThroughReader();
  info_->SaveExpandingBeforeReload();
  // During a smart load the reader adds to what is stored, so the records already there are kept.
  if (!(through_reader && in_smart_load_))
    storage_->ClearAll(provider_->DataChangedLocked());
  // A record whose read raises (a program's handler) is listed with what
  // could be read, and the load goes on to its end: the rows always equal
  // the source's records, and nothing is left to complete later inside
  // another operation, where callers up the stack hold records of this
  // storage. The first error is raised once the load is settled. A load
  // that still ends part-way (no handler's error: memory) keeps the
  // records read before, and the rows, the focus and the view follow
  // those: no row is left over a record the storage does not hold. It is
  // marked before the settle tells of it, and the next top-level action
  // loads whole again (ReloadAfterPartWayLoads).
  load_ran_whole_with_read_errors_ = false;
  const TAliveToken alive = AliveToken();
  const bool was_reloading = std::exchange(in_reload_, true);
  TScopeExit reloaded([this, &alive, was_reloading] {
    if (alive.Alive())
      in_reload_ = was_reloading;
  });
  TlxReadErrors errors;
  {
    // Runs on each way out of this block, the early return and an exception included. It is
    // declared before the part-way guard and so runs after it: a failed load is already marked
    // when the settle calls handlers.
    TScopeExit settle([this, through_reader] { SettleLoadedStorage(through_reader); });
    // Records that come through a reader, and a template's, are not loaded here; what remains is
    // to settle the rows and tell of the change.
    if (through_reader || IsTemplateController()) {
      ForgetLoadEndedPartWay();
      return;
    }
    TScopeUndo part_way([this] { MarkLoadEndedPartWay(); });
    LoadStorage(errors);
    part_way.Dismiss();
    ForgetLoadEndedPartWay();
  }
  // Reached after the settle, so the collected errors are raised over rows, focus and selection
  // that already match the storage.
  load_ran_whole_with_read_errors_ = errors.Any();
  lxRaiseLoadErrors(errors);
}

void TlxCustomDataController::SettleLoadedStorage(bool through_reader) {
  // Selected records are checked against the new storage before the rows are rebuilt from it, and
  // the focus is looked for after that, when there are rows to find. Receivers hear of the change
  // last.
  if (!through_reader) {
    TStateScope loading(marks_.InStorageLoad, true);
    info_->ValidateSelection();
    info_->Refresh();
    CheckBookmark(-1);
  }
  CheckFocusing();
  Change(dccDataChanged);
  AfterStorageLoaded();
  if (GetDetailMode() == 2)
    Change(dccDetailData);
  NotifyStorageLoaded();
}

void TlxCustomDataController::LoadStorage(TlxReadErrors& errors) {
  // Provider mode fetches just the handles and collects no read errors here, grid mode fills a
  // buffer, and the remaining case walks the source from first to last and copies its records.
  if (IsProviderMode()) {
    BeginStorageLoad();
    TScopeExit end_load([this] { EndStorageLoad(); });
    provider_->LoadRecordHandles();
    marks_.LoadedStorage = true;
    return;
  }
  if (provider_->IsGridMode()) {
    BeginStorageLoad();
    TScopeExit end_load([this] { EndStorageLoad(); });
    provider_->BeginLoadReads(errors);
    TScopeExit end_reads([this] { provider_->EndLoadReads(); });
    provider_->LoadGridModeBuffer();
    return;
  }
  // The guards undo in reverse order: the storage load ends, the position is restored, the reads
  // end, and the notices are unlocked last. The walk and the jump back thus both happen while the
  // source's notices are locked.
  provider_->LockNotify();
  TScopeExit unlock([this] { provider_->UnlockNotify(); });
  provider_->BeginLoadReads(errors);
  TScopeExit end_reads([this] { provider_->EndLoadReads(); });
  provider_->SavePos();
  TScopeExit restore([this] { provider_->RestorePos(); });
  provider_->First();
  // The fields are matched again before the reader is made and the first record read, so the
  // values go into fields that fit the source.
  if (provider_->FieldsRecreated())
    UpdateFields();
  {
    BeginStorageLoad();
    TScopeExit end_load([this] { EndStorageLoad(); });
    std::unique_ptr<TlxValueDefReader> reader =
        lxCreatePart<TlxValueDefReader>(provider_->GetValueDefReaderClass(), provider_.get());
    // The count is a hint for the capacity; the loop goes by IsEOF, so a source that reports too
    // few or too many records still loads correctly.
    storage_->ReserveRecords(storage_->RecordCount() + provider_->RecordCountToLoad());
    while (!provider_->IsEOF()) {
      AddLoadedRecord(*reader, errors);
      // Taken here rather than inside the provider's Next: the try costs
      // the clean walk nothing here, where inside Next it would give every
      // move a frame of its own.
      try {
        provider_->Next();
      } catch (const Exception&) {
        provider_->NextRaisedInLoad();
      }
    }
  }
  marks_.LoadedStorage = provider_->ActiveChanging();
}

void TlxCustomDataController::RebuildStructure() {
  TlxOwnerUpdateScope end(*this);
  // Editing ends and the records go before the storage changes how it keeps values, so no record
  // stored one way is read the other way.
  provider_->ResetEditing();
  storage_->ClearAll(true);
  ClearBookmark();
  info_->Refresh();
  storage_->SetOnlyStoredValues(IsProviderMode() || IsGridMode());
  ApplyRecordIdSetting();
  // Afterwards the handles field exists exactly when provider mode is on. The member is set to
  // null before the removal, so nothing that runs during it finds a pointer to a dying field.
  if (!IsProviderMode() && record_handles_field_) {
    TlxCustomDataField* field = std::exchange(record_handles_field_, nullptr);
    fields_->Remove(field);
  } else if (IsProviderMode() && !record_handles_field_) {
    record_handles_field_ = CreateInternalField();
    // Source handles may be pointers: a 64-bit field keeps them whole.
    record_handles_field_->ChangeValueTypeClass(lxValueTypeClass<TlxLargeIntValueType>());
  }
  structure_recreated_ = true;
  StructureChanged();
}

void TlxCustomDataController::CheckGridModeChanged() {
  // Groups can be built only over the complete set of records, so grouping asks the provider to
  // load all of them. The costly rebuild follows just when this really switches grid mode on or
  // off.
  const bool grouped = info_->GroupingFieldList().Count() > 0;
  if (provider_->LoadAllNeeded() == grouped)
    return;
  const bool was_grid_mode = IsGridMode();
  provider_->SetLoadAllNeeded(grouped);
  if (IsGridMode() != was_grid_mode)
    RebuildStructure();
}

void TlxCustomDataController::CheckFocusing() {
  // A locate that runs while the row engine moves the focus is itself looking for the record;
  // correcting the focus now would work against it.
  if (provider_->LocateCount() > 0 && info_->Focusing())
    return;
  info_->CheckFocusedRow();
  info_->CheckUpdate();
}

void TlxCustomDataController::FilterChanged() {
  // Set before the refresh, so the pass that it starts already finds the mark. Cancel comes ahead
  // of it too, as the record being edited may drop out of the new filter.
  marks_.CheckFocusingAfterFilter = true;
  Cancel();
  Refresh();
  CheckBookmark(-1);
  RefreshPrevSelectionInfo();
}

void TlxCustomDataController::FieldDestroyed(TlxCustomDataField* field) {
  // Each holder of the pointer lets go of it here, and the row engine comes last. The relations
  // are told even during destruction; the parts after the check on destroying_ are left alone
  // then.
  if (field == record_handles_field_)
    record_handles_field_ = nullptr;
  if (relations_)
    relations_->RemoveDataField(field);
  if (destroying_)
    return;
  filter_list_->RemoveItemsByField(field);
  filter_->RemoveItemsByField(field);
  // Tests the pointer rather than calling Summary(), which would create a summary just to remove
  // nothing from it.
  if (summary_)
    summary_->RemoveFieldItems(field);
  if (field == sorting_by_summary_field_)
    sorting_by_summary_field_ = nullptr;
  if (field == marks_.IncrementalSearch.Field) {
    // The search is cancelled while its field is still set, and the pointer is cleared afterwards.
    Search().Cancel();
    marks_.IncrementalSearch.Field = nullptr;
  }
  if (field == incremental_filter_field_)
    ResetIncrementalFilter();
  info_->FieldRemoved(field);
}

TObject* TlxDataController::GetItem(int32_t index) const {
  // Item and field positions are the same here, so the item is read from the field at that index.
  CheckItemRange(index);
  return Fields().FieldAt(index)->Item();
}

// Active from construction on. The call runs inside the constructor, so overrides in a class
// derived from this one are not reached by it.
TlxDataController::TlxDataController(TComponent* owner) : TlxCustomDataController(owner) { SetActive(true); }
