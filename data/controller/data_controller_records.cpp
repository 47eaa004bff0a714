/*
 * Reads, writes, adds, removes, copies and streams records, choosing each time between the
 * provider's source and the controller's own storage. Indexes from 0 up are ordinary records,
 * whose values go to the source in provider mode; negative indexes are internal records, held in
 * the storage in either mode. Deleting or resizing in the storage first settles the selection, the
 * bookmark and the running edit, and then announces the change through DataChanged. Saving and
 * loading a stream both order the value defs by their fields' places in the field list, so the two
 * must agree on those fields.
 */
#include "data/controller/data_controller.h"

#include "data/controller/data_locate.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope.h"

void TlxCustomDataController::CheckRecordRange(int32_t record_index) const {
  if (record_index >= 0 && record_index < GetRecordCount())
    return;
  // Two internal records pass as well: the new item record and the provider's saved record.
  // kLxNoEditedRecord is refused even if one of them equals it, and a new item index of 0, meaning
  // none, cannot match because only negative indexes get this far.
  if (record_index < 0 && record_index != kLxNoEditedRecord &&
      (record_index == new_item_record_index_ || record_index == provider_->SavedRecordIndex()))
    return;
  lxDataControllerError(lxSDataRecordIndexError);
}

void TlxCustomDataController::SetRecordCount(int32_t count) {
  if (IsGridMode())
    return;
  count = std::max(count, 0);
  const int32_t old_count = GetRecordCount();
  if (count == old_count)
    return;
  if (IsProviderMode()) {
    provider_->SetRecordCount(count);
    return;
  }
  storage_->SetRecordCount(count);
  // The count is read back: if the storage kept its old count, there is nothing to announce.
  if (GetRecordCount() == old_count)
    return;
  TUpdateScope update(*this);
  info_->ValidateSelection();
  CheckBookmark(-1);
  // With -1 only an edit at or past the new count is reset: after shrinking from 10 records to 6,
  // an edit of record 7 goes and one of record 5 stays.
  ResetEditingIfAffected(-1);
  DataChanged(count > old_count ? dckAdded : dckDeleted, -1, -1);
}

Variant TlxCustomDataController::GetValue(int32_t record_index, int32_t item_index) {
  CheckRecordRange(record_index);
  return GetFieldValue(record_index, *ItemField(item_index));
}

std::string TlxCustomDataController::GetDisplayText(int32_t record_index, int32_t item_index) {
  CheckRecordRange(record_index);
  return GetFieldDisplayText(record_index, *ItemField(item_index));
}

bool TlxCustomDataController::CanAccessFieldValue(const TlxCustomDataField& field) const {
  if (!field.IsInternal())
    return true;
  // An internal field can be read from the source only when it refers to a field that is not
  // internal itself.
  return field.ReferenceField() && !field.ReferenceField()->IsInternal();
}

// An internal record skips the provider mode branch, since the source does not know it, and is
// read from the storage. A field without a value def reads as Null.
Variant TlxCustomDataController::GetFieldValue(int32_t record_index, TlxCustomDataField& field) {
  if (record_index >= 0 && IsProviderMode() && CanAccessFieldValue(field))
    return provider_->GetValue(record_index, field);
  if (IsGridMode() && CanAccessFieldValue(field))
    return provider_->GetExternalValue(record_index, field);
  const TlxValueDef* def = field.ValueDef();
  return def ? storage_->ValueOf(record_index, *def) : Variant::Null();
}

std::string TlxCustomDataController::GetFieldDisplayText(int32_t record_index, TlxCustomDataField& field) {
  if (record_index >= 0 && IsProviderMode() && CanAccessFieldValue(field))
    return provider_->GetDisplayText(record_index, field);
  if (IsGridMode() && CanAccessFieldValue(field))
    return provider_->GetExternalDisplayText(record_index, field);
  const TlxValueDef* def = field.ValueDef();
  return def ? storage_->DisplayTextOf(record_index, *def) : std::string();
}

void TlxCustomDataController::SetValue(int32_t record_index, int32_t item_index, const Variant& value) {
  if (IsGridMode())
    return;
  CheckRecordRange(record_index);
  TlxCustomDataField& field = *ItemField(item_index);
  if (IsProviderMode() && record_index >= 0)
    provider_->SetValue(record_index, field, value);
  else if (const TlxValueDef* def = field.ValueDef())
    storage_->StoreValue(record_index, *def, value);
  DataChanged(dckValue, item_index, record_index);
}

void TlxCustomDataController::SetDisplayText(int32_t record_index, int32_t item_index, const std::string& text) {
  if (IsGridMode())
    return;
  CheckRecordRange(record_index);
  // In the storage, only a def that keeps display texts takes the text.
  TlxCustomDataField& field = *ItemField(item_index);
  if (IsProviderMode() && record_index >= 0)
    provider_->SetDisplayText(record_index, field, text);
  else if (const TlxValueDef* def = field.ValueDef(); def && def->KeepsDisplayText())
    storage_->StoreDisplayText(record_index, *def, text);
  DataChanged(dckValue, item_index, record_index);
}

int32_t TlxCustomDataController::AppendRecord() {
  // The reader route is asked first because it handles provider mode itself and announces its own
  // record.
  if (CreatesRecordsThroughReader())
    return AddRecordThroughReader();
  if (IsProviderMode())
    return provider_->AppendRecord();
  const int32_t record = storage_->AddRecord();
  DataChanged(dckAdded, -1, -1);
  return record;
}

int32_t TlxCustomDataController::InsertRecord(int32_t record_index) {
  // An index equal to the record count is allowed and inserts at the end. The reader route appends
  // whatever index was asked for, so callers must go by the returned index.
  if (record_index < 0 || record_index > GetRecordCount())
    lxDataControllerError(lxSDataRecordIndexError);
  if (CreatesRecordsThroughReader())
    return AddRecordThroughReader();
  if (IsProviderMode())
    return provider_->InsertRecord(record_index);
  storage_->InsertRecordAt(record_index);
  RecordInserted(record_index);
  DataChanged(dckAdded, -1, -1);
  return record_index;
}

void TlxCustomDataController::DeleteRecord(int32_t record_index) {
  CheckRecordRange(record_index);
  // While a record is being added through a reader, a delete only drops it from the source and the
  // storage; the selection, bookmark and edit are left alone and nothing is announced.
  if (in_smart_load_ && CreatesRecordsThroughReader()) {
    DeleteStorageRecord(record_index);
    return;
  }
  // The provider lets go of the edited index before the record disappears, so RecordDeleted below
  // no longer finds an edit on it.
  if (record_index == provider_->EditedRecordIndex())
    provider_->SetEditedRecordIndex(kLxNoEditedRecord);
  if (record_index < 0) {
    storage_->FreeInternalRecord(record_index);
    // Zero stands for "no new item record", so GetNewItemRecordIndex makes a fresh one when next
    // asked.
    if (record_index == new_item_record_index_)
      new_item_record_index_ = 0;
    return;
  }
  if (IsProviderMode())
    provider_->DeleteRecord(record_index);
  storage_->RemoveRecord(record_index);
  // This follows the removal because ResetEditingIfAffected compares the edited index with the
  // record count as it is after the delete.
  RecordDeleted(record_index);
  info_->ValidateSelection();
  DataChanged(dckDeleted, -1, -1);
}

void TlxCustomDataController::DeleteStorageRecord(int32_t record_index) {
  if (IsProviderMode())
    provider_->DeleteRecord(record_index);
  storage_->RemoveRecord(record_index);
}

int32_t TlxCustomDataController::AddRecordThroughReader() {
  int32_t record = -1;
  {
    // The flag holds only while the record is read; DeleteRecord takes its short path during that
    // time. It is put back before DataChanged below, and also when the read raises.
    TStateScope smart_load(in_smart_load_, true);
    if (IsProviderMode()) {
      record = AppendRecordFromReader(provider_->SourceRecordReader());
    } else {
      // Outside provider mode a reader of the provider's class is made for this one record and
      // freed at the end of the block.
      std::unique_ptr<TlxValueDefReader> reader =
          lxCreatePart<TlxValueDefReader>(provider_->GetValueDefReaderClass(), provider_.get());
      record = AppendRecordFromReader(*reader);
    }
  }
  if (!IsProviderMode())
    DataChanged(dckAdded, -1, -1);
  return record;
}

int32_t TlxCustomDataController::AppendRecordFromReader(TlxValueDefReader& reader) {
  if (IsProviderMode()) {
    // The record lives in the source; the controller keeps only its handle.
    auto* source_reader = dynamic_cast<TlxExternalDataSourceReader*>(&reader);
    // A reader of another kind cannot feed the source, so the provider's own source reader is used
    // in its place.
    return provider_->AppendRecordFromSourceReader(source_reader ? *source_reader : provider_->SourceRecordReader());
  }
  return AddRecordReadWhole(reader);
}

// Run once per record of a load: the undo asks the run-time nothing on the
// way that does not raise.
int32_t TlxCustomDataController::AddRecordReadWhole(TlxValueDefReader& reader) {
  const int32_t record = storage_->AddRecord();
  // If the fill raises, the half-read record is removed again. The undo is dismissed before the
  // notice, so an exception from NotifyRecordLoaded leaves the complete record in place.
  TScopeUndo drop([this, record] { storage_->RemoveRecord(record); });
  storage_->FillRecordFromReader(record, reader);
  drop.Dismiss();
  NotifyRecordLoaded(record);
  return record;
}

void TlxCustomDataController::AddLoadedRecord(TlxValueDefReader& reader, TlxReadErrors& errors) {
  const int32_t record = storage_->AddRecord();
  // Works as AddRecordReadWhole does, except that the fill is given the caller's error list; an
  // exception that still leaves the fill removes the record.
  TScopeUndo drop([this, record] { storage_->RemoveRecord(record); });
  storage_->FillRecordFromReader(record, reader, errors);
  drop.Dismiss();
  NotifyRecordLoaded(record);
}

void TlxCustomDataController::RecordDeleted(int32_t record_index) {
  if (record_index < 0)
    return;
  // An edit of this record or a later one is reset, as its index no longer fits: deleting record 5
  // ends an edit of record 8 but not one of record 3.
  ResetEditingIfAffected(record_index);
  // Details know their master record by index, so those after the deleted record move down by one.
  if (HasRelations())
    ShiftDetailMasterIndexes(record_index, -1);
  // The bookmark follows its record down; the deleted record takes it along.
  if (bookmark_record_index_ == record_index) {
    ClearBookmark();
    changes_ |= dccBookmark;
  } else if (bookmark_record_index_ > record_index) {
    --bookmark_record_index_;
  }
}

namespace {

// Reads one record as the controller holds it. In provider mode the values
// of a normal record live in the custom data source and are read there;
// the storage keeps only the record's handle. Every other value comes from
// the storage.
class TRecordReader : public TlxValueDefReader {
 public:
  TRecordReader(TlxCustomDataController& controller, int32_t record) : controller_(controller), record_(record) {}

  Variant ValueFor(const TlxValueDef& def) override {
    // A null field here means that the storage holds the value, as SourceFieldOf decides for both
    // the value and the text.
    if (TlxCustomDataField* field = SourceFieldOf(def))
      return controller_.Provider().GetValue(record_, *field);
    return controller_.DataStorage().ValueOf(record_, NormalDefOf(def));
  }

  std::string DisplayTextFor(const TlxValueDef& def) override {
    if (TlxCustomDataField* field = SourceFieldOf(def))
      return controller_.Provider().GetDisplayText(record_, *field);
    return controller_.DataStorage().DisplayTextOf(record_, NormalDefOf(def));
  }

  // The defs of the controller's own bookkeeping (the record handles, a
  // record's details): no item of the source takes them.
  bool IsInternal(const TlxValueDef& def) const { return lxIsValueDefOfInternalField(def); }
  // Nor does a copy of the record: the copy would own the record's details
  // too, and freeing it (the edit's saved copy, once the edit ends) would
  // free the details the record still shows.
  bool SkipsDef(const TlxValueDef& def) override { return IsInternal(def); }

 private:
  // The storage finds the def of a record's own layout from the normal def,
  // whichever layout `def` belongs to.
  static const TlxValueDef& NormalDefOf(const TlxValueDef& def) {
    // A def of the internal layout names the normal def it mirrors; a def that mirrors nothing is
    // passed on as it is.
    if (const auto* mirror = dynamic_cast<const TlxInternalValueDef*>(&def))
      if (const TlxValueDef* normal = mirror->Mirrored())
        return *normal;
    return def;
  }

  TlxCustomDataField* SourceFieldOf(const TlxValueDef& def) const {
    if (record_ < 0 || !controller_.IsProviderMode())
      return nullptr;
    // A def with no link, or one linked to something other than a field, gives null here and is
    // read from the storage.
    auto* field = dynamic_cast<TlxCustomDataField*>(def.GetLink());
    return field != nullptr && controller_.CanAccessFieldValue(*field) ? field : nullptr;
  }

  TlxCustomDataController& controller_;
  int32_t record_;
};

}  // namespace

void TlxCustomDataController::CopyRecord(int32_t source_record, int32_t destination_record) {
  TRecordReader reader(*this, source_record);
  // An ordinary record in provider mode has its values in the source, so they are written one by
  // one through the provider. Every other destination, internal records included, is filled in the
  // storage; the reader finds the source record's values wherever they live.
  if (IsProviderMode() && destination_record >= 0) {
    storage_->ForEachValueDefOfRecord(source_record, [&](TlxValueDef& def, int32_t) {
      if (!reader.IsInternal(def))
        CopyValueToSource(def, destination_record, reader);
    });
  } else {
    storage_->FillRecordFromReader(destination_record, reader);
  }
  // A copy into an internal record, such as one that saves an edit, is not announced.
  if (destination_record >= 0)
    DataChanged(dckRecord, -1, -1);
}

void TlxCustomDataController::CopyValueToSource(const TlxValueDef& def, int32_t destination_record,
                                                TlxValueDefReader& reader) {
  // A def without a field has no item in the source to take its value, so it is passed over.
  auto* field = dynamic_cast<TlxCustomDataField*>(def.GetLink());
  if (field == nullptr)
    return;
  provider_->SetValue(destination_record, *field, reader.ValueFor(def));
  if (def.KeepsDisplayText())
    provider_->SetDisplayText(destination_record, *field, reader.DisplayTextFor(def));
}

std::vector<Variant> TlxCustomDataController::GetGroupingValues(int32_t record_index) {
  TlxGroupingFieldList& grouping = info_->GroupingFieldList();
  // There is one value for each grouping level even when the record index is out of range; the
  // values are then left empty, so callers can still index by level.
  std::vector<Variant> values(static_cast<size_t>(grouping.Count()));
  if (record_index < 0 || record_index >= GetRecordCount())
    return values;
  for (int32_t level = 0; level < grouping.Count(); ++level)
    values[static_cast<size_t>(level)] = GetGroupingFieldValue(record_index, *grouping.GetEntry(level).Field);
  return values;
}

int32_t TlxCustomDataController::GetNewItemRecordIndex() {
  // The record is made on first use and kept for later calls. Zero can mean "none yet" because
  // internal records have negative indexes.
  if (new_item_record_index_ == 0)
    new_item_record_index_ = storage_->NewInternalRecord();
  return new_item_record_index_;
}

void TlxCustomDataController::InternalRecordsCleared() {
  // Both kept indexes would otherwise name internal records that are gone; the next
  // GetNewItemRecordIndex makes a new one.
  provider_->ClearSavedRecordIndex();
  new_item_record_index_ = 0;
}

namespace {

// Stands first in the stream and is compared whole on loading, so a changed mark makes streams
// saved before it unreadable.
constexpr char kStorageStreamMark[] = "DataController1";

// Marks the defs that a storage stream carries and counts them.
int32_t MarkStreamedDefs(TlxCustomDataFieldList& fields) {
  int32_t count = 0;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    TlxCustomDataField* field = fields.FieldAt(i);
    if (field->ReferenceField())
      continue;
    if (TlxValueDef* def = field->ValueDef()) {
      // The mark is written both ways, so one left from an earlier save or load does not linger on
      // an internal field's def.
      def->SetStreamStored(!field->IsInternal());
      if (!field->IsInternal())
        ++count;
    }
  }
  return count;
}

}  // namespace

void TlxCustomDataController::SaveStorageToStream(TStream& stream) {
  TlxWriter writer(stream);
  writer.WriteAnsiString(kStorageStreamMark);
  if (IsProviderMode()) {
    writer.WriteInteger(0);
    return;
  }
  // After the mark come the def count, the type name of each streamed def, the record count and
  // then the records. LoadStorageFromStream reads in exactly this order, so a change here needs
  // its match there.
  writer.WriteInteger(MarkStreamedDefs(*fields_));
  TlxCustomDataFieldList& fields = *fields_;
  // Defs compare by the place of their fields: a field at 2 against one at 5 gives -3 and comes
  // first. The casts rely on each raw link being a field.
  storage_->BeginStreamOrder([&fields](const TlxValueDef& a, const TlxValueDef& b) {
    return fields.IndexOf(static_cast<const TlxCustomDataField*>(a.RawLink())) -
           fields.IndexOf(static_cast<const TlxCustomDataField*>(b.RawLink()));
  });
  // The stream order is temporary and must also end when a write raises.
  TScopeExit order([this] { storage_->EndStreamOrder(); });
  TlxValueDefs& defs = storage_->ValueDefs();
  for (int32_t i = 0; i < defs.Count(); ++i)
    if (defs.ItemAt(i)->StreamStored())
      writer.WriteAnsiString(defs.ItemAt(i)->ValueTypeClass()->ClassName());
  writer.WriteInteger(GetRecordCount());
  for (int32_t record = 0; record < GetRecordCount(); ++record)
    storage_->SaveRecord(record, stream);
}

void TlxCustomDataController::LoadStorageFromStream(TStream& stream) {
  if (IsProviderMode())
    lxDataControllerError(lxSDataProviderModeError);
  // Raises, so nothing after a call to it runs. Read errors from a short or damaged stream are
  // turned into this one format error.
  auto invalid = [] { lxDataControllerError(lxSDataInvalidStreamFormat); };
  TlxReader reader(stream);
  try {
    if (reader.ReadAnsiString() != kStorageStreamMark)
      invalid();
  } catch (const EReadError&) {
    invalid();
  }
  int32_t def_count = 0;
  try {
    def_count = reader.ReadInteger();
  } catch (const EReadError&) {
    invalid();
  }
  // The call does more than count: it sets the StreamStored marks that the loop over the defs
  // below relies on, so it must come before it.
  if (def_count != MarkStreamedDefs(*fields_))
    invalid();
  TlxCustomDataFieldList& fields = *fields_;
  // The same order as in SaveStorageToStream; otherwise the type names would be held against the
  // wrong defs.
  storage_->BeginStreamOrder([&fields](const TlxValueDef& a, const TlxValueDef& b) {
    return fields.IndexOf(static_cast<const TlxCustomDataField*>(a.RawLink())) -
           fields.IndexOf(static_cast<const TlxCustomDataField*>(b.RawLink()));
  });
  TScopeExit order([this] { storage_->EndStreamOrder(); });
  TlxValueDefs& defs = storage_->ValueDefs();
  int32_t record_count = 0;
  try {
    // Only the value types are compared, not the fields' names, so the fields must stand in the
    // same order as when the stream was saved.
    for (int32_t i = 0; i < defs.Count(); ++i)
      if (defs.ItemAt(i)->StreamStored() && reader.ReadAnsiString() != defs.ItemAt(i)->ValueTypeClass()->ClassName())
        invalid();
    record_count = reader.ReadInteger();
  } catch (const EReadError&) {
    invalid();
  }
  // Every record takes at least one byte.
  if (record_count < 0 || record_count > stream.Size() - stream.Position())
    invalid();
  // The records are read in full before any of the held ones is replaced.
  TUpdateScope update(*this);
  try {
    storage_->LoadRecords(record_count, stream);
  } catch (const EReadError&) {
    invalid();
  }
  // The selection referred to the replaced records, so it is cleared as a whole, while an edit is
  // reset only when its index lies past the new record count.
  info_->ClearSelection();
  ResetEditingIfAffected(-1);
  DataChanged(dckAll, -1, -1);
  info_->Refresh();
}
