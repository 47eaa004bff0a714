// The dataset-bound controller's bookmark, record identities and row walk
// in grid mode, where the storage holds only the data link's window and
// records are found again by dataset bookmarks.
#include "data/db/db_data_controller.h"

#include "data/controller/data_search.h"
#include "data/db/db_data_field.h"
#include "data/db/db_data_link.h"
#include "data/db/db_data_provider.h"
#include "platform/db/data_set.h"
#include "platform/db/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

TDataSet* TlxDBDataController::NavigableDataSet() const {
  TDataSet* dataset = GetDataSet();
  return dataset != nullptr && dataset->Active() ? dataset : nullptr;
}

bool TlxDBDataController::SaveBookmark() {
  if (!IsGridMode())
    return TlxCustomDataController::SaveBookmark();
  TDataSet* dataset = GetDataSet();
  if (dataset == nullptr || !dataset->Active())
    return false;
  std::string current = dataset->GetBookmark();
  if (current == grid_mode_bookmark_)
    return false;
  grid_mode_bookmark_ = std::move(current);
  return true;
}

bool TlxDBDataController::GotoBookmark() {
  if (!IsGridMode())
    return TlxCustomDataController::GotoBookmark();
  TDataSet* dataset = GetDataSet();
  if (!IsBookmarkAvailable() || dataset == nullptr || !dataset->Active())
    return false;
  dataset->GotoBookmark(grid_mode_bookmark_);
  RefreshPrevSelectionInfo();
  return true;
}

void TlxDBDataController::ClearBookmark() {
  grid_mode_bookmark_.clear();
  TlxCustomDataController::ClearBookmark();
}

bool TlxDBDataController::IsBookmarkAvailable() const {
  if (!IsGridMode())
    return TlxCustomDataController::IsBookmarkAvailable();
  return !grid_mode_bookmark_.empty();
}

bool TlxDBDataController::IsBookmarkRow(int32_t row) const {
  if (!IsGridMode())
    return TlxCustomDataController::IsBookmarkRow(row);
  // Reading a row's bookmark moves the dataset there and back.
  return IsBookmarkAvailable() && const_cast<TlxDBDataController*>(this)->GetRowBookmark(row) == grid_mode_bookmark_;
}

bool TlxDBDataController::IsBookmarkInvalidatedBy(int32_t record) const {
  if (!IsGridMode())
    return TlxCustomDataController::IsBookmarkInvalidatedBy(record);
  return GetDataSet() == nullptr || !DBProvider().IsBookmarkValid(grid_mode_bookmark_);
}

Variant TlxDBDataController::GetRecordIdentity(int32_t record_index) {
  if (!IsGridMode())
    return TlxCustomDataController::GetRecordIdentity(record_index);
  return Variant(GetRowBookmark(GetRowIndexByRecordIndex(record_index, false)));
}

void TlxDBDataController::ForEachRow(bool selected_only, const TlxForEachRowProc& procedure) {
  TDataSet* dataset = GetDataSet();
  if (!IsGridMode() || dataset == nullptr || !dataset->Active()) {
    TlxCustomDataController::ForEachRow(selected_only, procedure);
    return;
  }
  // The walk moves the dataset, and with it the window and the focus; the
  // cursor goes back to its record afterwards, so that a walk (a copy to
  // the clipboard, say) leaves the view where it was.
  const std::string start = dataset->GetBookmark();
  TScopeExit back([&] {
    if (!start.empty() && DBProvider().IsBookmarkValid(start))
      dataset->GotoBookmark(start);
  });
  const auto pass_focused_row = [&] {
    const int32_t row = FocusedRowIndex();
    if (row >= 0)
      procedure(row, GetRowInfo(row));
  };
  if (selected_only && IsSingleSelect()) {
    if (GetSelectedCount() > 0)
      pass_focused_row();
    return;
  }
  if (selected_only) {
    // The list is copied: moving the dataset may drop bookmarks that are
    // no longer valid.
    std::vector<std::string> bookmarks;
    for (int32_t i = 0; i < GetSelectedBookmarkCount(); ++i)
      bookmarks.push_back(GetSelectedBookmark(i));
    for (const std::string& bookmark : bookmarks) {
      dataset->GotoBookmark(bookmark);
      pass_focused_row();
    }
    return;
  }
  dataset->First();
  while (!dataset->Eof()) {
    pass_focused_row();
    dataset->Next();
  }
}

namespace {

// Whether the dataset's current record shows `upper_text` at the start of
// the field's text, ignoring case.
bool CurrentRecordMatches(const TlxCustomDataField* field, const std::string& upper_text) {
  const auto* db_field = dynamic_cast<const TlxDBDataField*>(field);
  TField* bound = db_field != nullptr ? db_field->Field() : nullptr;
  return bound != nullptr && AnsiUpperCase(bound->DisplayText()).starts_with(upper_text);
}

}  // namespace

bool TlxDBDataController::SearchInDataSource(const std::string& text, bool forward, bool next) {
  TDataSet* dataset = GetDataSet();
  if (!IsGridMode() || DBProvider().IsEditing() || dataset == nullptr || !dataset->Active() || dataset->IsEmpty())
    return false;
  TlxDataControllerSearch& search = Search();
  search.Lock();
  TScopeExit unlock_search([&] { search.Unlock(); });
  const int32_t item = search.SearchItemIndex();
  const TlxCustomDataField* field = item >= 0 ? ItemField(item) : nullptr;
  const std::string upper_text = AnsiUpperCase(text);
  if (!next && CurrentRecordMatches(field, upper_text)) {
    CheckFocusing();
    return true;
  }
  bool found = false;
  {
    TlxDBDataProvider& provider = DBProvider();
    provider.LockNotify();
    TScopeExit unlock([&] { provider.UnlockNotify(); });
    const std::string start = dataset->GetBookmark();
    const bool wrap = !next;
    while (!found) {
      forward ? dataset->Next() : dataset->Prior();
      if (forward ? dataset->Eof() : dataset->Bof()) {
        if (!wrap)
          break;
        forward ? dataset->First() : dataset->Last();
      }
      if (dataset->GetBookmark() == start)
        break;
      found = CurrentRecordMatches(field, upper_text);
    }
    if (!found)
      dataset->GotoBookmark(start);
  }
  if (!found)
    return false;
  // The window follows the cursor the walk left on the match.
  DBProvider().DataLink().NotifyDataSetChanged();
  RefreshPrevSelectionInfo();
  Change(dccItemsChanged);
  return true;
}
