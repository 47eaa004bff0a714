/*
 * Scans the filtered rows for a text prefix and moves the controller's focus to the first hit.
 * StartSearch picks the column, tries the focused row first, and stores the flag and text on
 * success. SearchNext needs both and goes on from the focused row. In grid mode the controller
 * searches its data source instead, and no scan runs here.
 */
#include "data/controller/data_search.h"

#include "data/controller/data_controller.h"
#include "data/storage/data_utils.h"
#include "platform/rtl/scope.h"

TlxIncrementalSearchState& TlxDataControllerSearch::State() const { return controller_.Marks().IncrementalSearch; }

int32_t TlxDataControllerSearch::SearchItemIndex() const {
  const TlxCustomDataField* field = State().Field;
  return field ? controller_.ItemIndexOfField(field) : -1;
}

bool TlxDataControllerSearch::IsSearching() const { return State().Searching; }

std::string TlxDataControllerSearch::SearchText() const { return State().Text; }

void TlxDataControllerSearch::SetSearchItem(int32_t item_index) {
  controller_.CheckItemRange(item_index);
  State().Field = controller_.ItemField(item_index);
}

void TlxDataControllerSearch::Cancel() {
  // FocusFoundPosition holds the lock while it moves the focus, so a Cancel made in response to
  // that move is ignored and the search goes on.
  if (locked_ || !State().Searching)
    return;
  State().Text.clear();
  State().Searching = false;
  controller_.Change(dccSearch);
}

bool TlxDataControllerSearch::Matches(int32_t position, const std::string& text) const {
  const int32_t record = controller_.GetFilteredRecordIndex(position);
  return lxTextEqualsOrStartsWith(controller_.GetIncrementalSearchText(record, SearchItemIndex()), text, true);
}

int32_t TlxDataControllerSearch::ScanForText(int32_t from, int32_t to, const std::string& text, bool forward) {
  const int32_t count = controller_.GetFilteredRecordCount();
  if (to == -1)
    to = forward ? count - 1 : 0;
  // A start past the end takes no step: with 5 rows, a forward scan from 5 or a backward scan from
  // -1 gives -1.
  if (forward) {
    for (int32_t position = std::max(from, 0); position <= to && position < count; ++position)
      if (Matches(position, text))
        return position;
  } else {
    for (int32_t position = std::min(from, count - 1); position >= to && position >= 0; --position)
      if (Matches(position, text))
        return position;
  }
  return -1;
}

void TlxDataControllerSearch::FocusFoundPosition(int32_t position) {
  Lock();
  // Unlocks on an exception too; otherwise Cancel would stay blocked.
  TScopeExit unlock([this] { Unlock(); });
  controller_.ChangeFocusedRecordIndex(controller_.GetFilteredRecordIndex(position));
  controller_.SelectFocusedRow();
}

bool TlxDataControllerSearch::StartSearch(int32_t item_index, const std::string& text) {
  if (text.empty() || controller_.GetFilteredRecordCount() == 0)
    return false;
  // Must come before the scan, because Matches takes the column from the state.
  SetSearchItem(item_index);
  bool found = false;
  if (controller_.IsGridMode()) {
    found = controller_.SearchInDataSource(text, true, false);
  } else {
    const int32_t focused = controller_.FocusedRecordIndex();
    const int32_t focused_position = focused < 0 ? -1 : controller_.GetFilteredIndexByRecordIndex(focused);
    const int32_t start = std::max(focused_position, 0);
    int32_t position = ScanForText(start, -1, text, true);
    // Wraps round to the rows above the focus: with 10 rows and position 4 focused, the first scan
    // covers 4 to 9 and this one 0 to 3. With start at 0 nothing is left, and start - 1 would be
    // read as the far end.
    if (position == -1 && start > 0)
      position = ScanForText(0, start - 1, text, true);
    if (position != -1) {
      FocusFoundPosition(position);
      found = true;
    }
  }
  if (!found)
    return false;
  // Written only after a hit, so a failed attempt keeps the previous flag and text.
  State().Searching = true;
  State().Text = text;
  controller_.Change(dccSearch);
  controller_.SelectOnlyFocusedRow();
  return true;
}

bool TlxDataControllerSearch::SearchNext(bool forward) {
  const std::string& text = State().Text;
  if (!State().Searching || text.empty() || State().Field == nullptr || controller_.GetFilteredRecordCount() == 0)
    return false;
  bool found = false;
  if (controller_.IsGridMode()) {
    found = controller_.SearchInDataSource(text, forward, true);
  } else {
    const int32_t focused = controller_.FocusedRecordIndex();
    const int32_t p = focused < 0 ? -1 : controller_.GetFilteredIndexByRecordIndex(focused);
    if (p < 0)
      return false;
    // Leaves out the focused row and does not wrap: from position 4, forward begins at 5 and
    // backward at 3.
    const int32_t position = forward ? ScanForText(p + 1, -1, text, true) : ScanForText(p - 1, 0, text, false);
    if (position != -1) {
      FocusFoundPosition(position);
      found = true;
    }
  }
  if (found)
    controller_.SelectOnlyFocusedRow();
  return found;
}
