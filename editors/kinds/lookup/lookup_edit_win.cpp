/*
 * Turns typed text into a list row, the row into a key and a key back into text for a combo box
 * whose drop-down is a list over a data controller. The lookup data holds the editor's current key
 * and whether the list is shown; the properties, which several editors may share, give access to
 * the list and hold the display column. Typing and navigation focus a record and store its key,
 * and posting converts the text to that key. InitializeList and ListClosed must pair: the first
 * hooks the list's events and locks its change notices, the second undoes both and applies a
 * change held meanwhile.
 */
#include "editors/kinds/lookup/lookup_edit_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "editors/popups/edit_popup_window_win.h"
#include "editors/core/edit_style_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

// The text of a record in an item of the list, or empty without a record.
std::string RecordText(TlxCustomDataController& controller, int32_t record, int32_t item) {
  // Both indexes use -1 for none: no record found, or a list without columns.
  if (record < 0 || item < 0)
    return {};
  return controller.GetDisplayText(record, item);
}

}  // namespace

// --- the properties' lock -------------------------------------------------------------------

TlxLookupPropertiesLock::TlxLookupPropertiesLock(TlxCustomLookupEditProperties* properties) : properties_(properties) {
  // While the properties are locked, HandleListDataChanged drops list changes altogether; it does
  // not hold them for later. The pointer is kept, so the destructor unlocks the same properties
  // even if the editor has since turned to others.
  if (properties_ != nullptr)
    properties_->Lock();
}

TlxLookupPropertiesLock::~TlxLookupPropertiesLock() {
  if (properties_ != nullptr)
    properties_->Unlock();
}

// --- lookup data ----------------------------------------------------------------------------

TlxCustomLookupEditLookupData::TlxCustomLookupEditLookupData(TlxCustomLookupEdit* owner)
    : TlxCustomTextEditLookupData(owner), owner_(owner), current_key_(Variant::Null()) {}

// Asked for on each use and not kept, because the editor's active properties can change, for
// example with its repository item.
TlxCustomLookupEditProperties* TlxCustomLookupEditLookupData::LookupProperties() const {
  return owner_->GetActiveLookupProperties();
}

TlxCustomDataController* TlxCustomLookupEditLookupData::ListDataController() const {
  return LookupProperties()->GetListDataController();
}

// -1 when the list has no columns, which the callers treat as having nothing to search.
int32_t TlxCustomLookupEditLookupData::DisplayColumn() const {
  return LookupProperties()->GetActualDisplayColumnIndex();
}

int32_t TlxCustomLookupEditLookupData::FocusedRecord() const {
  TlxCustomDataController* controller = ListDataController();
  return controller != nullptr ? controller->FocusedRecordIndex() : -1;
}

void TlxCustomLookupEditLookupData::LockProperties() { LookupProperties()->Lock(); }

void TlxCustomLookupEditLookupData::UnlockProperties() { LookupProperties()->Unlock(); }

// The limit is applied before the rounding: a height of 300 with a limit of 250 reaches
// GetNearestListHeight as 250. A limit of 0 or less means none, and the width is left alone.
bool TlxCustomLookupEditLookupData::AdjustListSize(TSize& size, int32_t max_height) {
  if (max_height > 0 && max_height < size.cy)
    size.cy = max_height;
  TlxCustomLookupEditProperties* properties = LookupProperties();
  if (properties->CanAdjustListHeight())
    size.cy = properties->GetNearestListHeight(size.cy);
  return true;
}

void TlxCustomLookupEditLookupData::InitializeList() {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  TlxLookupPropertiesLock lock(properties);
  // This lock outlasts the method and is released in ListClosed. Until then a change of the list's
  // data is only noted, so it cannot reset the editors under an open list.
  properties->LockListDataChanged();
  properties->PrepareList();
  // The handlers capture this object while the list belongs to the properties, so ListClosed has
  // to remove them before another editor shows the list or this object goes.
  properties->SetListEventHandlers([this](TObject* sender) { HandleListClick(sender); },
                                   [this](TObject* sender) { HandleListFocusChange(sender); },
                                   [this](TObject* sender, bool accept) { HandleListCloseUp(sender, accept); });
  TlxCustomEditStyle* style = owner_->GetCurrentEditStyle();
  // The list looks like the editor's buttons.
  properties->SetListStyle(owner_->PopupLookAndFeel(), style->GetColor(), style->GetTextFont());
  properties->ListShowing();
  visible_ = true;
  // The key places the focus first, and UpdateFromText then keeps that row if its text matches.
  // With "Smith" in records 2 and 5 and key 5, the focus stays on 5, where a search by text alone
  // could settle on 2. This needs visible_ set beforehand, as a hidden list is always searched.
  SyncListToCurrentKey();
  UpdateFromText();
}

void TlxCustomLookupEditLookupData::ListClosed() {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  {
    // The lock has to end with this block: under it HandleListDataChanged returns at once, and the
    // held change applied below would reach no editor.
    TlxLookupPropertiesLock lock(properties);
    // Reset under both locks, so that the rows coming back are not passed to the editors as a
    // change of data.
    ResetIncrementalFilter();
    visible_ = false;
    properties->SetListEventHandlers(nullptr, nullptr, nullptr);
    properties->ReleaseListMouse();
    properties->ListClosing();
    // Balances the lock taken in InitializeList. Should unlocking raise a notice, the properties'
    // lock drops it, and the held flag alone decides what follows.
    properties->UnlockListDataChanged();
  }
  // The list's data changed while it was shown (its dataset closed, say):
  // the editors still show texts of rows that may be gone, and a text the
  // user never touched would find no row on leaving and lose its key.
  properties->ApplyHeldListDataChange();
}

void TlxCustomLookupEditLookupData::DetachList() { LookupProperties()->DetachListControl(); }

void TlxCustomLookupEditLookupData::PositionListOnText() {
  LookupProperties()->PositionListOnTextHook(owner_->ShownText());
}

bool TlxCustomLookupEditLookupData::ContainsItemText(const std::string& text) {
  return LookupProperties()->IsLookupItemText(text);
}

TWinControl* TlxCustomLookupEditLookupData::GetListControl() { return LookupProperties()->GetListControl(); }

void TlxCustomLookupEditLookupData::GetDisplayText(const Variant& key, std::string& text) {
  LookupProperties()->GetDisplayText(key, text);
}

void TlxCustomLookupEditLookupData::GetListSize(TSize& size) {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  // With 8 drop-down rows and 3 records the list is 3 rows high; an empty list still gets the
  // height of one row. Without a controller the full number of drop-down rows is used.
  int32_t rows = properties->DropDownRows();
  if (TlxCustomDataController* controller = ListDataController())
    rows = std::min(rows, controller->GetRowCount());
  size.cx = properties->GetListColumnsWidth();
  size.cy = properties->GetListHeightForRows(std::max(rows, 1));
}

// Moves the list's focus and picks the row it lands on, with the list open or closed. A missing or
// empty list leaves key and text untouched.
void TlxCustomLookupEditLookupData::MoveCurrentItem(TlxLookupMoveDirection direction, bool cycle) {
  TlxCustomDataController* controller = ListDataController();
  if (controller == nullptr || controller->GetRecordCount() == 0)
    return;
  TlxCustomLookupEditProperties* properties = LookupProperties();
  TlxLookupPropertiesLock lock(properties);
  // The filter goes first so that the move runs over all rows, and the height is then fitted to
  // the rows that came back.
  ResetIncrementalFilter();
  UpdateListHeight();
  {
    properties->LockListDataChanged();
    TScopeExit unlock([properties] { properties->UnlockListDataChanged(); });
    const int32_t page = properties->DropDownRows();
    switch (direction) {
      case lmdFirst:
        controller->GotoFirst();
        break;
      case lmdLast:
        controller->GotoLast();
        break;
      default:
        // A relative move starts from this editor's key, since the focus of a shared list may have
        // been left elsewhere by another editor. First and last need no starting point.
        SyncListToCurrentKey();
        if (direction == lmdNext || direction == lmdPageDown) {
          // Cycling applies only when the focus already stands on the last row; a page move from
          // an earlier row goes by the number of drop-down rows and does not wrap. The upward
          // branch mirrors this at the first row.
          if (cycle && controller->IsEOF())
            controller->GotoFirst();
          else if (direction == lmdNext)
            controller->GotoNext();
          else
            controller->MoveBy(page);
        } else {
          if (cycle && controller->IsBOF())
            controller->GotoLast();
          else if (direction == lmdPrior)
            controller->GotoPrev();
          else
            controller->MoveBy(-page);
        }
        break;
    }
  }
  // Without a focused record this is -1 and the key becomes null. The select notice comes last, so
  // that its handler finds the new key and the row selection in place.
  const int32_t record = controller->FocusedRecordIndex();
  SetCurrentKeyFromRecord(record);
  MarkFocusedRowSelected(record != -1);
  DoSelectItem();
}

// The one list control moves into the popup of the editor that opens it; DetachListControl takes
// it out again.
void TlxCustomLookupEditLookupData::PrepareListInPopup(TWinControl* popup_window) {
  if (TWinControl* list = LookupProperties()->GetListControl())
    list->SetParent(popup_window);
}

// Also True for a list without columns. CanDropDown relies on this to refuse an opening that would
// show nothing.
bool TlxCustomLookupEditLookupData::IsEmpty() {
  TlxCustomDataController* controller = ListDataController();
  return DisplayColumn() == -1 || controller == nullptr || controller->GetRecordCount() == 0;
}

bool TlxCustomLookupEditLookupData::IsMouseOverList(const TPoint& screen_point) {
  TWinControl* grid = LookupProperties()->GetListGrid();
  // Converting screen to client coordinates needs a window, so a grid without a handle counts as
  // not under the mouse.
  if (grid == nullptr || !grid->HandleAllocated())
    return false;
  return LookupProperties()->IsPointOnListRow(grid->ScreenToClient(screen_point));
}

void TlxCustomLookupEditLookupData::FocusRecord(int32_t record) {
  if (TlxCustomDataController* controller = ListDataController())
    controller->ChangeFocusedRecordIndex(record);
}

bool TlxCustomLookupEditLookupData::ApplyIncrementalFilter(const std::string& text, int32_t& record) {
  TlxCustomDataController* controller = ListDataController();
  if (controller == nullptr) {
    // Properties without a list find nothing.
    record = -1;
    return false;
  }
  // Read before the new filter replaces it, for putting back below.
  const std::string previous = controller->GetIncrementalFilterText();
  record = controller->SetIncrementalFilter(DisplayColumn(), text);
  if (record != -1)
    return true;
  // When "ab" finds nothing after "a", the list returns to the rows of "a". In the lsEditList
  // style the failed filter stays instead.
  if (LookupProperties()->DropDownListStyle() != lsEditList)
    controller->SetIncrementalFilter(DisplayColumn(), previous);
  return false;
}

// Completes typed text: it finds a row by partial match, makes its key current and returns the
// row's text split into the typed part and the rest. With the list open and incremental filtering
// on, the filter itself does the search.
bool TlxCustomLookupEditLookupData::Locate(std::string& text, std::string& tail, bool /*next*/) {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  TlxCustomDataController* controller = ListDataController();
  const int32_t column = DisplayColumn();
  if (column == -1 || controller == nullptr)
    return false;
  TlxLookupPropertiesLock lock(properties);
  int32_t record = -1;
  if (visible_ && properties->IsIncrementalFiltering() && !text.empty()) {
    ApplyIncrementalFilter(text, record);
    UpdateListHeight();
  } else {
    // Reached here with an empty text, so the filter left by earlier typing is removed and all
    // rows return before the search.
    if (visible_ && properties->IsIncrementalFiltering()) {
      ResetIncrementalFilter();
      UpdateListHeight();
    }
    record = properties->FindByText(column, text, true);
  }
  // A miss only unmarks the focused row; the current key keeps its last value.
  if (record == -1) {
    MarkFocusedRowSelected(false);
    return false;
  }
  FocusRecord(record);
  SetCurrentKeyFromRecord(record);
  MarkFocusedRowSelected(true);
  // Split in UTF-16 units, so that a character of several UTF-8 bytes is not cut. For "Ber" and
  // the row "Berlin" the text becomes "Ber" and the tail "lin", both taken from the row. The
  // smaller length keeps the split inside the row's text.
  const std::u16string found = Utf8ToUtf16(RecordText(*controller, record, column));
  const size_t typed = std::min(found.size(), Utf8ToUtf16(text).size());
  text = Utf16ToUtf8(found.substr(0, typed));
  tail = Utf16ToUtf8(found.substr(typed));
  return true;
}

void TlxCustomLookupEditLookupData::SetListBounds(const TRect& rect) {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  TWinControl* grid = properties->GetListGrid();
  if (grid == nullptr)
    return;
  grid->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  // The focused row is scrolled into view last, once the grid has its window and final height.
  grid->HandleNeeded();
  properties->MakeListFocusedRowVisible();
}

void TlxCustomLookupEditLookupData::CommitListSelection() {
  // Counts as a choice only if exactly one row is selected and it is the focused one; otherwise
  // key and text stay as they are.
  if (!IsListSelectionValid())
    return;
  SetCurrentKeyFromRecord(FocusedRecord());
  DoSelectItem();
}

// For keys that come from outside the list, whose focus must follow. Keys taken from the focused
// record go through StoreCurrentKey alone, as the list already stands there.
void TlxCustomLookupEditLookupData::SetCurrentKey(const Variant& key) {
  StoreCurrentKey(key);
  SyncListToCurrentKey();
}

void TlxCustomLookupEditLookupData::StoreCurrentKey(const Variant& key) {
  // Compared before the key is overwritten but reported after, so a handler reads the new key, and
  // storing an equal one raises no notice.
  const bool changed = !lxVarEqualsStrict(current_key_, key);
  current_key_ = key;
  if (changed)
    DoCurrentKeyChanged();
}

void TlxCustomLookupEditLookupData::TextChanged() {
  if (!owner_->IsItemNavigationAllowed())
    return;
  // List changes raised while the text is being matched are dropped, so they do not reset the text
  // the user is typing.
  TlxLookupPropertiesLock lock(LookupProperties());
  UpdateFromText();
}

void TlxCustomLookupEditLookupData::DoCurrentKeyChanged() {
  if (const TNotifyEvent& handler = GetOnCurrentKeyChanged())
    handler(this);
}

void TlxCustomLookupEditLookupData::DoSelectItem() {
  if (const TNotifyEvent& handler = GetOnSelectItem())
    handler(this);
}

void TlxCustomLookupEditLookupData::SetCurrentKeyFromRecord(int32_t record_index) {
  // Here the key is the record index itself: record 4 gives key 4 and -1 gives null.
  // SyncFocusedRecord and LookupKeyToItemIndex read it back the same way, so the three have to
  // agree.
  StoreCurrentKey(record_index < 0 ? Variant::Null() : Variant(record_index));
}

void TlxCustomLookupEditLookupData::SyncFocusedRecord() {
  TlxCustomDataController* controller = ListDataController();
  if (controller == nullptr)
    return;
  // A null, empty, array or non-numeric key, or one past the end such as 7 among 5 records, leaves
  // the focus where it was.
  int32_t record = -1;
  if (!current_key_.IsNull() && !current_key_.IsEmpty() && !current_key_.IsArray() && VarIsNumeric(current_key_))
    record = current_key_.AsInteger();
  if (record >= 0 && record < controller->GetRecordCount())
    controller->ChangeFocusedRecordIndex(record);
}

void TlxCustomLookupEditLookupData::HandleListClick(TObject* /*sender*/) { CommitListSelection(); }

void TlxCustomLookupEditLookupData::HandleListCloseUp(TObject* /*sender*/, bool accept) {
  owner_->CloseUp(accept ? crEnter : crCancel);
}

bool TlxCustomLookupEditLookupData::IsListSelectionValid() {
  TlxCustomDataController* controller = ListDataController();
  if (controller == nullptr || controller->GetSelectedCount() != 1)
    return false;
  return controller->GetSelectedRowIndex(0) == controller->FocusedRowIndex();
}

void TlxCustomLookupEditLookupData::MarkFocusedRowSelected(bool selected) {
  TlxCustomDataController* controller = ListDataController();
  if (controller == nullptr)
    return;
  // Selection works on row indexes, which need not equal the record indexes used for keys.
  const int32_t row = controller->FocusedRowIndex();
  if (row == -1)
    return;
  controller->ChangeRowSelection(row, selected);
}

// Searches for the whole text, unlike Locate. A hit moves the list's focus and the current key; a
// miss leaves the key for the caller to deal with.
bool TlxCustomLookupEditLookupData::LocateText(const std::string& text) {
  TlxCustomDataController* controller = ListDataController();
  const int32_t column = DisplayColumn();
  if (controller == nullptr || column == -1) {
    return false;
  }
  const int32_t record = LookupProperties()->FindByText(column, text, false);
  if (record == -1) {
    MarkFocusedRowSelected(false);
    return false;
  }
  FocusRecord(record);
  SetCurrentKeyFromRecord(record);
  MarkFocusedRowSelected(true);
  return true;
}

void TlxCustomLookupEditLookupData::ResetIncrementalFilter() {
  if (TlxCustomDataController* controller = ListDataController())
    controller->ResetIncrementalFilter();
}

void TlxCustomLookupEditLookupData::SyncListToCurrentKey() {
  SyncFocusedRecord();
  LookupProperties()->MakeListFocusedRowVisible();
}

void TlxCustomLookupEditLookupData::UpdateFromText() {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  // During a list change the editors take their text from the key; searching for the old text now
  // could find nothing and clear that key.
  if (properties->InListDataChange())
    return;
  TlxCustomDataController* controller = ListDataController();
  const std::string text = owner_->ShownText();
  if (visible_ && properties->IsIncrementalFiltering() && controller != nullptr) {
    if (controller->ChangeIncrementalFilterText(text))
      UpdateListHeight();
  }
  const int32_t column = DisplayColumn();
  if (column == -1 || controller == nullptr)
    return;
  const int32_t focused = controller->FocusedRecordIndex();
  // In an open list a focused row that already reads as the text is kept, so equal texts do not
  // jump to another row. A closed list is searched regardless, as its focus may stem from another
  // editor.
  bool matched = focused != -1 && AnsiSameText(RecordText(*controller, focused, column), text);
  if (!matched || !visible_) {
    const int32_t record = properties->FindByText(column, text, false);
    if (record != -1)
      FocusRecord(record);
    // Unlike in Locate, a miss clears the key to null.
    SetCurrentKeyFromRecord(record);
    matched = record != -1;
  }
  MarkFocusedRowSelected(matched);
}

void TlxCustomLookupEditLookupData::UpdateListHeight() {
  TlxCustomLookupEditProperties* properties = LookupProperties();
  TlxCustomEditPopupWindow* popup = owner_->PopupWindow();
  TlxCustomDataController* controller = ListDataController();
  if (!visible_ || popup == nullptr || !popup->Visible() || controller == nullptr)
    return;
  // Same row limits as in GetListSize: at least one, at most the drop-down rows.
  const int32_t rows = std::max(std::min(controller->GetRowCount(), properties->DropDownRows()), 1);
  const int32_t height = properties->GetListHeightForRows(rows);
  TWinControl* grid = properties->GetListGrid();
  // An unchanged height ends here, which spares the popup a new placement on each keystroke.
  if (grid == nullptr || grid->ClientHeight() == height)
    return;
  // A height the user dragged is kept; the popup is still positioned again.
  if (!owner_->UserResizedPopup())
    owner_->ResetPopupHeight();
  owner_->PositionPopupWindow();
}

// --- properties -----------------------------------------------------------------------------

TlxCustomLookupEditProperties::TlxCustomLookupEditProperties(TPersistent* owner) : TlxCustomComboBoxProperties(owner) {
  // With auto size off, CalculatePopupContentSize makes the list at least as wide as the editor.
  SetDropDownAutoSize(false);
  SetDropDownListStyle(lsEditFixedList);
}

TlxCustomLookupEditProperties::~TlxCustomLookupEditProperties() = default;

void TlxCustomLookupEditProperties::Assign(const TPersistent* source) {
  const auto* lookup = dynamic_cast<const TlxCustomLookupEditProperties*>(source);
  if (lookup == nullptr) {
    TlxCustomComboBoxProperties::Assign(source);
    return;
  }
  TUpdateScope end(*this);
  TlxCustomComboBoxProperties::Assign(source);
  // A lookup field that defines the list also decides its display column, so the copied one is
  // ignored then. Otherwise the index is written past the clamp of SetDisplayColumnIndex and
  // fitted to the columns on reading, in GetActualDisplayColumnIndex.
  if (!IsDefinedByLookupField())
    display_column_index_ = lookup->display_column_index_;
  SetIncrementalFiltering(lookup->IncrementalFiltering());
}

const TClass* TlxCustomLookupEditProperties::GetEditControlClass() const { return &TlxCustomLookupEdit::kClass; }

uint32_t TlxCustomLookupEditProperties::GetEditCapabilities() const {
  uint32_t capabilities = TlxCustomComboBoxProperties::GetEditCapabilities();
  if (CanUseFieldDisplayFormat(false) == 0)
    capabilities |= 0x200;
  return capabilities;
}

void TlxCustomLookupEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                          bool edit_focused) const {
  // The base converts where the text is itself the value, and for a lookup field's editor without
  // focus. Once focused, that editor shows the text its list gives for the key.
  if (UsesTextAsEditValue() || (HasLookupField() && !edit_focused)) {
    TlxCustomComboBoxProperties::ConvertToDisplayValue(edit_value, display_value, edit_focused);
    return;
  }
  std::string text;
  GetDisplayText(edit_value, text);
  display_value = Variant(text);
}

bool TlxCustomLookupEditProperties::IsLookupItemText(std::string_view text) const {
  const int32_t column = GetActualDisplayColumnIndex();
  if (column == -1 || GetListDataController() == nullptr)
    return false;
  return FindByText(column, std::string(text), false) != -1;
}

// Arrows and page keys move through the list unless Alt is held. Home and End do so only with
// Ctrl, since alone they move the caret in the text.
bool TlxCustomLookupEditProperties::IsLookupNavigationKey(uint16_t key, uint32_t shift) const {
  const TShiftState state = TShiftState::FromBits(shift);
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      return !state.Contains(ssAlt);
    case VK_HOME:
    case VK_END:
      return state.Contains(ssCtrl);
    default:
      return false;
  }
}

// Answers -1 for a missing list or a column out of range; callers use any other result as a record
// index.
int32_t TlxCustomLookupEditProperties::FindByText(int32_t item_index, const std::string& text, bool partial) const {
  TlxCustomDataController* controller = GetListDataController();
  if (controller == nullptr || item_index < 0 || item_index >= controller->GetItemCount())
    return -1;
  return controller->FindRowByItemText(0, item_index, text, partial, false, true);
}

int32_t TlxCustomLookupEditProperties::GetActualDisplayColumnIndex() const {
  // Index 4 with 3 columns gives 2, and with no columns the result is -1.
  const int32_t index = GetDisplayColumnIndex();
  const int32_t count = GetListColumnCount();
  return index < count ? index : count - 1;
}

void TlxCustomLookupEditProperties::HandleListDataChanged(TObject* /*sender*/) {
  // The first test stops Changed() from re-entering through list changes it causes itself. Changes
  // under the properties' lock are dropped, while those under the controller's lock are held
  // below.
  if (in_data_change_ || IsLocked())
    return;
  if (IsListDataChangedLocked()) {
    list_data_change_held_ = true;
    return;
  }
  list_data_change_held_ = false;
  // InListDataChange answers True while Changed() runs; the editors use that to keep their key and
  // renew the text from it.
  TStateScope<bool> changing(in_data_change_, true);
  Changed();
}

void TlxCustomLookupEditProperties::ApplyHeldListDataChange() {
  // Runs all the tests again, so if a lock is still in force the flag stays set for a later call.
  if (list_data_change_held_)
    HandleListDataChanged(nullptr);
}

void TlxCustomLookupEditProperties::AddDataChangedHandler() {
  TlxCustomDataController* controller = GetListDataController();
  if (controller == nullptr)
    return;
  controller->AddDataChangedListener(this, [this](TObject* sender) { HandleListDataChanged(sender); });
  // Remembered so that the listener is removed from the controller it was added to, even if the
  // list has another one by then.
  listened_controller_ = controller;
}

void TlxCustomLookupEditProperties::RemoveDataChangedHandler() {
  if (listened_controller_ == nullptr)
    return;
  listened_controller_->RemoveDataChangedListener(this);
  listened_controller_ = nullptr;
}

bool TlxCustomLookupEditProperties::IsListDataChangedLocked() const {
  TlxCustomDataController* controller = GetListDataController();
  return controller != nullptr && controller->IsDataChangedLocked();
}

// Lock and unlock each ask for the controller anew, so the list must keep the same one between
// them or the counts go out of step.
void TlxCustomLookupEditProperties::LockListDataChanged() {
  if (TlxCustomDataController* controller = GetListDataController())
    controller->LockDataChanged();
}

void TlxCustomLookupEditProperties::UnlockListDataChanged() {
  if (TlxCustomDataController* controller = GetListDataController())
    controller->UnlockDataChanged();
}

void TlxCustomLookupEditProperties::SetDisplayColumnIndex(int32_t index) {
  // With 3 columns 7 becomes 2 and -1 becomes 0. Without columns the result is 0, so no negative
  // index is stored here.
  index = std::max(std::min(index, GetListColumnCount() - 1), 0);
  if (index == display_column_index_)
    return;
  display_column_index_ = index;
  Changed();
}

void TlxCustomLookupEditProperties::ClampDisplayColumnIndex() {
  // With the columns cut from 3 to 1, a stored 2 becomes 0. With none left, the setter turns the
  // -1 passed here into 0.
  if (display_column_index_ >= GetListColumnCount())
    SetDisplayColumnIndex(GetListColumnCount() - 1);
}

void TlxCustomLookupEditProperties::DetachListControl() {
  if (TWinControl* grid = GetListGrid())
    grid->SetParent(nullptr);
}

// --- the control ----------------------------------------------------------------------------

TlxCustomLookupEdit::TlxCustomLookupEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomComboBox(owner, properties_class) {
  InstallLookupData(std::make_unique<TlxCustomLookupEditLookupData>(this));
  // The base constructor's set-up runs before this class exists.
  SetWidth(145);
}

void TlxCustomLookupEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                    bool /*edit_focused*/) {
  TlxCustomLookupEditProperties* properties = GetActiveLookupProperties();
  if (properties->UsesTextAsEditValue()) {
    edit_value = display_value;
    return;
  }
  TlxCustomLookupEditLookupData* lookup = GetLookupEditData();
  const std::string text = VarToStrDef(display_value, "");
  // The current key is tried before any search: if its text is the shown text it wins, which
  // preserves the user's choice among rows that read the same.
  Variant key = lookup->CurrentKey();
  std::string key_text;
  lookup->GetDisplayText(key, key_text);
  if (key_text == text) {
    edit_value = key;
    return;
  }
  // The search also moves the list's focus and the current key, so converting a text is not free
  // of side effects. GetEditingValue shares them.
  if (lookup->LocateText(text)) {
    edit_value = lookup->CurrentKey();
    return;
  }
  // A text that names no row posts the properties' null key, not the last key chosen.
  properties->GetNullKey(edit_value);
}

Variant TlxCustomLookupEdit::GetEditingValue() {
  Variant value;
  ConvertDisplayToEditValue(Variant(Text()), value, IsFocusedForFormatting());
  return value;
}

void TlxCustomLookupEdit::BeginPosting() {
  // The flag makes repeated calls lock only once. The lock comes before the base call, so that
  // list changes caused by posting do not reset the editors halfway.
  if (!posting_locked_) {
    GetActiveLookupProperties()->Lock();
    posting_locked_ = true;
  }
  TlxCustomComboBox::BeginPosting();
}

void TlxCustomLookupEdit::EndPosting() {
  // The base finishes first, still under the lock; the flag is cleared before unlocking, so a
  // nested call cannot unlock twice.
  TlxCustomComboBox::EndPosting();
  if (posting_locked_) {
    posting_locked_ = false;
    GetActiveLookupProperties()->Unlock();
  }
}

void TlxCustomLookupEdit::DoEditEnter() {
  TlxCustomComboBox::DoEditEnter();
  // The list may stand on another editor's row, so on entry it is matched to this editor's text.
  GetLookupEditData()->TextChanged();
}

void TlxCustomLookupEdit::DropDown() {
  TlxCustomComboBox::DropDown();
  // Opening may have placed the list by text; the edit value then names the exact row among equal
  // texts.
  GetLookupEditData()->SetCurrentKey(GetEditValue());
}

void TlxCustomLookupEdit::RefreshDisplayValue() {
  TlxCustomComboBox::RefreshDisplayValue();
  if (IsPopupOpen())
    GetLookupEditData()->SetCurrentKey(GetEditValue());
}

// A list record renamed (or any change of the list's data) while the user
// has chosen a row and not yet left the editor: the shown text may name no
// row any more, and the text editor's check of a modified text would empty
// it, and the value posted on leaving with it. Every editor takes its text
// from the key after a list change; a modified one from the key its text
// chose, which the lookup data holds.
void TlxCustomLookupEdit::ValidateLookupText() {
  if (GetActiveLookupProperties()->InListDataChange() && TakeTextFromChosenKey())
    return;
  TlxCustomComboBox::ValidateLookupText();
}

bool TlxCustomLookupEdit::TakeTextFromChosenKey() {
  // Only a modified text not yet validated is taken from the chosen key; False hands the decision
  // to the base check.
  if (IsInnerControlUnavailable() || !Modified() || Validated())
    return false;
  TlxCustomLookupEditLookupData* lookup = GetLookupEditData();
  std::string text;
  lookup->GetDisplayText(lookup->CurrentKey(), text);
  // No text for the key means that its row can no longer be named, so the base check decides.
  if (text.empty())
    return false;
  const std::string shown = ShownText();
  if (text == shown)
    return true;
  // A pick leaves its text selected, so that what the user types next
  // replaces it; the same text under its new name must too, or the typed
  // characters would land in front of it and find nothing.
  const bool whole_text_selected =
      !shown.empty() && GetSelStart() == 0 && GetSelLength() == static_cast<int32_t>(Utf8ToUtf16(shown).size());
  {
    // Assigning the display value must not alter the modified state, or the pending choice might
    // not be posted on leaving.
    PushModifiedState();
    TScopeExit pop([this] { PopModifiedState(); });
    DataBinding()->AssignDisplayValue(Variant(text));
  }
  if (whole_text_selected)
    SelectAll();
  return true;
}

// Done before the change, while the active properties are still those whose list may sit in this
// editor's popup.
void TlxCustomLookupEdit::BeforeRepositoryItemChange() { GetActiveLookupProperties()->DetachListControl(); }

int32_t TlxCustomLookupEdit::LookupKeyToItemIndex(const Variant& key) {
  if (key.IsNull() || key.IsEmpty() || key.IsArray() || !VarIsNumeric(key))
    return -1;
  return key.AsInteger();
}

bool TlxCustomLookupEdit::CanDropDown() { return !GetLookupEditData()->IsEmpty(); }

TSize TlxCustomLookupEdit::CalculatePopupContentSize() {
  TSize size;
  GetLookupEditData()->GetListSize(size);
  TlxCustomLookupEditProperties* properties = GetActiveLookupProperties();
  // A set drop-down width wins outright. Otherwise, without auto size, the list fills the editor's
  // width less the popup's borders: 200 with borders of 1 and columns of 150 gives 198, while
  // columns of 250 stay at 250.
  if (properties->DropDownWidth() > 0) {
    size.cx = properties->DropDownWidth();
  } else if (!properties->DropDownAutoSize() && PopupWindow() != nullptr) {
    const TRect extent = PopupWindow()->GetViewInfo().GetBorderExtent();
    size.cx = std::max(size.cx, GetPopupOwnerBounds().Width() - extent.Left - extent.Right);
  }
  if (PopupWindow() != nullptr) {
    const TSize available = PopupWindow()->GetAvailableContentSize();
    GetLookupEditData()->AdjustListSize(size, available.cy);
  }
  return size;
}

bool TlxCustomLookupEdit::AdjustLookupListSize(TSize& size, const TSize& available) {
  return GetLookupEditData()->AdjustListSize(size, available.cy);
}

// The visibility test keeps ListClosed paired with InitializeList; an extra call would release a
// lock on the list's notices that was never taken.
void TlxCustomLookupEdit::DoFinalizePopup() {
  // Every opening that initialized the list ends here, also one that found
  // nothing to show.
  if (GetLookupEditData()->IsListVisible())
    GetLookupEditData()->ListClosed();
  TlxCustomComboBox::DoFinalizePopup();
}
