#include "platform/db/client_data_set.h"

#include <algorithm>
#include <vector>

#include "platform/db/controls_disabled_scope.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/record_store.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

void TClientDataSet::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TClientDataSet>();
  p.Boolean("ReadOnly", &TClientDataSet::ReadOnly, &TClientDataSet::SetReadOnly, false);
  p.String("Filter", &TClientDataSet::Filter, &TClientDataSet::SetFilter);
  p.Boolean("Filtered", &TClientDataSet::Filtered, &TClientDataSet::SetFiltered, false);
}

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() {
  Destroying();
  // An event handler that fails while the dataset goes is reported; the
  // records go with it all the same.
  RunReportingErrors([this] { Close(); });
}

void TClientDataSet::CreateDataSet() {
  CheckInactive();
  if (FieldDefs().Count() == 0) {
    for (TField* field : Fields()) {
      if (field->FieldKind() == fkData)
        FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
    }
  }
  if (FieldDefs().Count() == 0)
    DatabaseError(db_text::kNoFieldsDefined, this);
  created_ = true;
  next_auto_inc_ = 1;
  TScopeFail not_created([this] { created_ = false; });
  Open();
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  if (IsEditState(State())) {
    const uint64_t closings = Closings();
    Cancel();
    ThrowIfClosedSince(closings);
  }
  store_->Clear();
  AfterStoreEmptied();
}

namespace {

// How many records ahead a pass over the records asks for their memory.
constexpr int32_t kReadAhead = 8;

}  // namespace

void TClientDataSet::DeleteRecords(const std::function<bool()>& leaving) {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  const int32_t count = store_->Count();
  const int32_t cursor = DisplayCursor();
  std::vector<std::byte*> leaving_blocks;
  std::byte* kept_cursor = nullptr;
  std::byte* last_kept_before_cursor = nullptr;
  {
    // The fields read the cursor's record again however the asking ends.
    TScopeExit reread_cursor([this, cursor] { SelectDisplayRecord(cursor); });
    for (int32_t position = 0; position < count; ++position) {
      // The records lie apart in memory: ask for the next ones early.
      if (position + kReadAhead < count)
        __builtin_prefetch(store_->At(position + kReadAhead));
      SelectDisplayRecord(position);
      std::byte* block = store_->At(position);
      const uint64_t closings = Closings();
      const bool leaves = leaving();
      // The program's answer may close the dataset: no records are left.
      ThrowIfClosedSince(closings);
      if (leaves) {
        leaving_blocks.push_back(block);
      } else if (position < cursor) {
        last_kept_before_cursor = block;
      } else if (kept_cursor == nullptr) {
        kept_cursor = block;
      }
    }
  }
  if (leaving_blocks.empty())
    return;
  if (kept_cursor == nullptr)
    kept_cursor = last_kept_before_cursor;

  TControlsDisabledScope quiet(*this);
  store_->DeleteBlocks(leaving_blocks);
  // The old position may name no record now: start from none, then go to
  // the record the cursor keeps.
  AfterStoreEmptied();
  if (kept_cursor != nullptr)
    SetRecNo(store_->PositionOf(kept_cursor) + 1);
}

void TClientDataSet::InternalOpen() {
  if (!created_)
    DatabaseError(db_text::kMissingData, this);
  store_ = std::make_unique<TRecordStore>(Layout());
}

void TClientDataSet::InternalClose() {
  store_.reset();
  created_ = false;
}

TRecordStore& TClientDataSet::Store() const { return *store_; }

void TClientDataSet::InternalBeforeStore(std::byte* block, bool inserting) {
  if (inserting)
    NumberAutoIncFields(block);
}

void TClientDataSet::NumberAutoIncFields(std::byte* block) {
  const TRecordLayout& layout = Layout();
  for (TField* field : Fields()) {
    if (field->DataType() != ftAutoInc || field->FieldKind() != fkData)
      continue;
    const int32_t slot = field->Slot();
    if (layout.IsNull(block, slot)) {
      layout.Put<int64_t>(block, slot, next_auto_inc_++);
      continue;
    }
    // A number given by hand moves the counter past it.
    next_auto_inc_ = std::max(next_auto_inc_, layout.Get<int64_t>(block, slot) + 1);
  }
}
