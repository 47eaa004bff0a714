#include "grid/record_view/grid_editing_controller_win.h"

#include <windows.h>

#include <utility>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "data/storage/data_controller_texts.h"
#include "data/storage/variant_utils.h"
#include "editors/core/edit_control_win.h"
#include "editors/text/edit_inplace_list_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/thread.h"
#include "platform/toolkit/application.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

bool IsModifierKey(uint16_t key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

bool IsExactly(TShiftState shift, TShiftState wanted) {
  TShiftState keys;
  for (TShiftStateFlag flag : {ssShift, ssAlt, ssCtrl})
    if (shift.Contains(flag))
      keys.Include(flag);
  return keys == wanted;
}

bool EditHoldsFocus(TlxCustomEdit* edit) {
  if (edit == nullptr)
    return false;
  HWND focus = GetFocus();
  return edit->Focused() || (focus != nullptr && edit->OwnsWindow(focus));
}

}  // namespace

bool TlxGridEditingController::EditHasFocus() const { return EditHoldsFocus(edit_); }

TlxGridEditingController::TlxGridEditingController(TlxCustomGridTableController* controller)
    : controller_(controller), edit_list_(std::make_unique<TlxInplaceEditList>()) {}

TlxGridEditingController::~TlxGridEditingController() {
  edit_showing_timer_.Stop();
  if (edit_ != nullptr) {
    UnassignEditEvents();
    edit_ = nullptr;
  }
  editing_item_ = nullptr;
  edit_list_.reset();
}

TlxCustomGridTableView* TlxGridEditingController::TableView() const { return controller_->TableView(); }

TlxCustomEditProperties* TlxGridEditingController::EditingProperties() const {
  if (editing_item_ == nullptr)
    return nullptr;
  return editing_item_->DoGetPropertiesForEdit(controller_->GetFocusedRecord());
}

TlxTimer* TlxGridEditingController::EditShowingTimer() const { return edit_showing_timer_.Get(); }

std::unique_ptr<TlxCustomEditData>& TlxGridEditingController::EditDataOf(TlxCustomGridTableItem* item) {
  return edit_data_[item];
}

TlxGridTableDataCellViewInfo* TlxGridEditingController::FocusedCellOf(TlxCustomGridTableItem* item) const {
  TlxCustomGridRecord* record = controller_->GetFocusedRecord();
  if (item == nullptr || record == nullptr || !record->HasViewInfo())
    return nullptr;
  return record->ViewInfo()->GetCellViewInfoByItem(item);
}

bool TlxGridEditingController::IsEditRectInView(TlxGridTableDataCellViewInfo* cell, TRect& rect) const {
  if (cell == nullptr)
    return false;
  cell->GetEditorRect(rect);
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(cell->GridViewInfo());
  if (view_info == nullptr || rect.IsEmpty())
    return false;
  TRect area;
  view_info->GetEditorAreaBounds(area);
  return rect.Left >= area.Left && rect.Top >= area.Top && rect.Right <= area.Right && rect.Bottom <= area.Bottom;
}

// --- showing --------------------------------------------------------------------

bool TlxGridEditingController::BeginEditingItem(TlxCustomGridTableItem* item) {
  TlxCustomGridTableView* view = TableView();
  // Not only the switches: a cell merged over several records, or one of a
  // record whose cells take no focus, has no single value to edit.
  if (!item->CanEdit() || !view->DoEditing(item))
    return false;
  view->SetFocusedItem(item);
  if (view->FocusedItem() != item)
    return false;
  TStateScope<bool> setting(editing_item_setting_, true);
  if (editing_item_ != nullptr)
    HideEdit(false);
  editing_item_ = item;
  return true;
}

void TlxGridEditingController::SetEditingItem(TlxCustomGridTableItem* item) {
  if (item == editing_item_ || editing_item_setting_)
    return;
  if (item == nullptr) {
    HideEdit(false);
    return;
  }
  if (!BeginEditingItem(item))
    return;
  TStateScope<bool> setting(editing_item_setting_, true);
  TScopeFail clear([this] { editing_item_ = nullptr; });
  ShowEdit(item);
  if (edit_ == nullptr && !edit_preparing_)
    editing_item_ = nullptr;
}

bool TlxGridEditingController::PrepareEdit(TlxCustomGridTableItem* item, bool for_mouse) {
  controller_->ClearCheckEditPending();
  if (edit_preparing_ || leave_.HideRuns() || item == nullptr || controller_->GetFocusedRecord() == nullptr)
    return false;
  TlxGridSite* site = controller_->Site();
  if (site == nullptr)
    return false;
  TStateScope<bool> preparing(edit_preparing_, true);
  bool result = false;
  if (item == editing_item_ && !editing_item_setting_) {
    if (edit_ == nullptr)
      return false;
    result = for_mouse || (site->Focused() && !EditHoldsFocus(edit_));
  } else {
    if (!site->Focused())
      return false;
    if (item != editing_item_ && !BeginEditingItem(item))
      return false;
    TRect rect;
    TlxGridTableDataCellViewInfo* cell = FocusedCellOf(item);
    if (!IsEditRectInView(cell, rect) || (!ShowsEditorAlways() && !cell->CanShowEdit())) {
      editing_item_ = nullptr;
      return false;
    }
    TlxCustomEditProperties* properties = EditingProperties();
    if (properties == nullptr) {
      editing_item_ = nullptr;
      return false;
    }
    TlxEditRepositoryItem* repository_item = item->RepositoryItem();
    const bool own_properties = repository_item != nullptr && repository_item->Properties() == properties;
    TScopeFail stop([this] { editing_item_ = nullptr; });
    if (own_properties)
      properties = item->Properties();
    edit_ = edit_list_->ObtainEdit(properties);
    if (own_properties)
      edit_->SetRepositoryItem(repository_item);
    InitEdit();
    item_left_ = nullptr;
    result = true;
  }
  if (TlxGridTableDataCellViewInfo* cell = FocusedCellOf(item))
    cell->Invalidate();
  if (result)
    SetSiteTabStop(false);
  return result;
}

void TlxGridEditingController::ShowEdit(TlxCustomGridTableItem* item) {
  if (item == nullptr)
    item = controller_->FocusedItem();
  if (item == nullptr || !PrepareEdit(item, false) || edit_ == nullptr)
    return;
  edit_->Activate(EditDataOf(item));
}

void TlxGridEditingController::ShowEditByKey(TlxCustomGridTableItem* item, char16_t key) {
  if (item == nullptr)
    item = controller_->FocusedItem();
  if (item == nullptr || !PrepareEdit(item, false) || edit_ == nullptr)
    return;
  TlxCustomEdit* edit = edit_;
  TlxGridViewWatch watch(TableView());
  edit_start_asked_ = false;
  edit->ActivateByKey(key, EditDataOf(item));
  // The program's code the editor's activation ran (a repaint of the focus
  // it took, a message box there) may have collapsed the master row whose
  // detail this view is: the site's window went, the editor's with it, and
  // the key reached no editor to begin its edit. It is told, not dropped.
  if (!watch.Alive() || edit_start_asked_ || edit_ != edit || !edit->ForwardsActivationKey(key) || !SiteTaken())
    return;
  GiveUpFirstKey();
}

void TlxGridEditingController::ShowEditByMouse(TlxCustomGridTableItem* item, TShiftState shift, int32_t x, int32_t y) {
  if (item == nullptr)
    item = controller_->FocusedItem();
  if (item == nullptr || !PrepareEdit(item, true) || edit_ == nullptr)
    return;
  edit_->ActivateByMouse(shift, x, y, EditDataOf(item));
}

void TlxGridEditingController::ShowEditAtPress(TlxCustomGridTableItem* item, TShiftState shift, int32_t x, int32_t y,
                                               bool by_mouse) {
  leave_.NotePressOpenedEdit(false);
  if (by_mouse)
    ShowEditByMouse(item, shift, x, y);
  else
    ShowEdit(item);
  leave_.NotePressOpenedEdit(IsEditing() && EditHasFocus());
}

bool TlxGridEditingController::TakePressOpenedEdit() { return leave_.TakePressOpenedEdit(); }

void TlxGridEditingController::InitEdit() {
  edit_->SetParent(controller_->Site());
  PlaceEdit();
  UpdateEditValue();
  AssignEditEvents();
}

void TlxGridEditingController::PlaceEdit() {
  if (edit_ == nullptr)
    return;
  TlxGridTableDataCellViewInfo* cell = FocusedCellOf(editing_item_);
  if (cell != nullptr && !cell->BoundsRect.IsEmpty()) {
    if (initiating_editing_ || !edit_preparing_)
      edit_update_needed_ = true;
    else
      UpdateEditBounds();
  }
  is_edit_placed_ = true;
}

void TlxGridEditingController::UpdateEditBounds() {
  edit_update_needed_ = false;
  if (edit_ == nullptr)
    return;
  TlxGridTableDataCellViewInfo* cell = FocusedCellOf(editing_item_);
  TRect rect;
  if (!IsEditRectInView(cell, rect))
    return;
  edit_->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  if (TlxEditStyle* style = cell->EditStyle())
    edit_->SetStyle(style);
  TableView()->DoInitEdit(editing_item_, edit_);
}

void TlxGridEditingController::UpdateEditIfNeeded() {
  if (edit_update_needed_)
    UpdateEditBounds();
}

void TlxGridEditingController::ParkEdit() {
  if (edit_ == nullptr || edit_->Left() == kParkedLeft)
    return;
  edit_->SetBounds(kParkedLeft, edit_->Top(), edit_->Width(), edit_->Height());
}

void TlxGridEditingController::CheckEditVisible() {
  if (!IsEditing() || edit_ == nullptr || edit_preparing_)
    return;
  TRect rect;
  if (IsEditRectInView(FocusedCellOf(editing_item_), rect))
    UpdateEditBounds();
  else
    ParkEdit();
}

void TlxGridEditingController::AfterViewInfoCalculation() {
  if (!IsEditing() || edit_ == nullptr)
    return;
  TRect rect;
  const bool in_view = IsEditRectInView(FocusedCellOf(editing_item_), rect);
  if (in_view) {
    // The cell exists in this calculation: the editor follows it.
    if (!edit_preparing_)
      UpdateEditBounds();
    return;
  }
  edit_update_needed_ = false;
  if (!edit_preparing_)
    ParkEdit();
}

bool TlxGridEditingController::IsImmediateEditor() { return TableView()->OptionsBehavior()->ImmediateEditor(); }

// --- values -------------------------------------------------------------------------

bool TlxGridEditingController::CanUpdateEditValue() {
  return !TableView()->IsPattern() && IsEditing() && edit_ != nullptr && !leave_.HideRuns() && !initiating_editing_ &&
         !edit_->IsPosting() && !edit_->IsValidating();
}

void TlxGridEditingController::UpdateEditValue() {
  if (!CanUpdateEditValue())
    return;
  {
    edit_->LockChangeEvents(true);
    TScopeExit unlock([this] { edit_->LockChangeEvents(false, false); });
    Variant value = controller_->GetFocusedRecord() != nullptr ? editing_item_->GetEditValue() : Variant::Null();
    NoteEditorRecord();
    TableView()->DoInitEditValue(editing_item_, edit_, value);
    edit_->SetEditValue(value);
  }
  edit_->SelectAll();
}

void TlxGridEditingController::UpdateValue() {
  if (!HasUnwrittenValue())
    return;
  // Pulled from inside the editor's own check of this very value (the
  // program posts or moves in the check's handler or its message box):
  // the value has not passed the check, and checking it again there would
  // run the check inside itself. It stays in the editor for the leave
  // that runs the check, which finds out where its record went.
  if (edit_->IsValidating())
    return;
  edit_->ValidateEdit(true);
  if (edit_ == nullptr)
    return;
  TlxCustomEdit* edit = edit_;
  const bool modified = edit->Modified();
  const Variant value = TakeEditValue();
  // The editor's own check may have run a handler's modal loop, in which
  // the program moved the cursor: the value belongs to the record it was
  // typed into, and goes nowhere else.
  if (!EditorRecordIsFocused()) {
    GiveUpEditValue(AnotherRecordTookTheFocus());
    return;
  }
  TScopeFail refused([this, edit, modified, &value] {
    // The record did not take it: the value stays the editor's to write,
    // and the editor stays open with it, as long as the record it belongs
    // to is still the one shown. Put back over another record, the next
    // leave would write it there. The refusal is what the user is told.
    if (edit_ != edit)
      return;
    if (!EditorRecordIsFocused()) {
      GiveUpEditValue(false);
      return;
    }
    PutBackRefusedEditValue(*edit, value);
    edit->SetModified(modified);
    edit->SetModifiedAfterEnter(true);
  });
  const TlxEditorLeavePhase interrupted = leave_.BeginWrite();
  TScopeExit written([this, interrupted] { leave_.EndWrite(interrupted); });
  WriteEditValue(value);
}

void TlxGridEditingController::NoteEditorRecord() {
  IlxViewDataModel* model = TableView()->DataModel();
  editor_record_index_ = model->FocusedRecordIndex();
  editor_record_identity_ = editor_record_index_ >= 0 ? model->GetRecordIdentity(editor_record_index_) : Variant();
  editor_record_count_ = model->GetRecordCount();
}

bool TlxGridEditingController::EditorRecordIsFocused() const {
  if (leave_.EditorRecordLeft())
    return false;
  IlxViewDataModel* model = TableView()->DataModel();
  // A record index names another record once records came or went (the
  // program deleted the editor's record, and the next took its index).
  const int32_t record = model->FocusedRecordIndex();
  if (record != editor_record_index_ || model->GetRecordCount() != editor_record_count_)
    return false;
  return record < 0 || lxVariantEquals(model->GetRecordIdentity(record), editor_record_identity_);
}

void TlxGridEditingController::GiveUpEditValue(bool tell_user) {
  if (!leave_.HideRuns()) {
    HideEdit(false);
    return;
  }
  if (tell_user)
    leave_.GiveUpValueDuringHide();
  else
    leave_.RecordLeftDuringHide();
}

bool TlxGridEditingController::AnotherRecordTookTheFocus() const {
  IlxViewDataModel* model = TableView()->DataModel();
  // No record focused: the view lost its data (taken from its level, its
  // dataset closed), not a record the user could have typed into instead.
  if (model->FocusedRecordIndex() < 0)
    return false;
  // Records went: the program itself took the editor's record away (it
  // cancelled the new record the value was typed into, deleted or
  // filtered it out), which is no news to it.
  return model->GetRecordCount() >= editor_record_count_;
}

void TlxGridEditingController::HideEditForFocusedRecordChange(bool same_row) {
  // The program's code the start of the edit ran moved the focus: the
  // start decides what becomes of the editor and its key, after it.
  if (!same_row && initiating_editing_)
    return;
  // Inside a running hide (a handler's modal loop in the check or the
  // write) the editor cannot close now: the value goes into no record
  // after this, and the editor closes at the hide's end.
  if (!same_row && leave_.HideRuns()) {
    leave_.RecordLeftDuringHide();
    return;
  }
  // A value the data side did not take before the move (still in the
  // editor, or on its way out of it inside a handler's modal loop) can
  // only land in the newly focused record now: it is dropped.
  const bool value_pending = HasUnwrittenValue() || leave_.ValueOnItsWay();
  // The user left the cell and the editor's own check of the value runs,
  // out of any hide (the editor's exit, the grid's pull before a move or
  // a sort): the program's code in the check moved another record into
  // the focus. The user asked for the value to be stored, so its loss is
  // told, as a hide that gives it up tells it.
  const bool leave_loses_value =
      !same_row && value_pending && edit_ != nullptr && edit_->IsValidating() && AnotherRecordTookTheFocus();
  HideEdit(same_row || !value_pending);
  if (leave_loses_value)
    TellValueGivenUpAfterCheck();
}

// Raised here, the notice would go into the program's code that moved
// (its Next or Post inside the check) and fail that call instead: it is
// told once the loop has come back out of the check and its handler.
void TlxGridEditingController::TellValueGivenUpAfterCheck() {
  if (TableView()->GetIsDestroying())
    return;
  TThread::Queue([] { throw Exception(lxGridEditingText(slxGridEditValueNotStored)); });
}

// A refusal met after the record took the value (the field's OnChange, the
// record's calculation, a control that cannot show it) gives the record
// back, and the notice of the record given back set the editor to the old
// value: the typed one is put back, without the editor's change events.
void TlxGridEditingController::PutBackRefusedEditValue(TlxCustomEdit& edit, const Variant& value) {
  if (lxVariantEquals(edit.EditValue(), value))
    return;
  edit.LockChangeEvents(true);
  TScopeExit unlock([&edit] { edit.LockChangeEvents(false, false); });
  edit.SetEditValue(value);
}

Variant TlxGridEditingController::TakeEditValue() {
  Variant value = edit_->EditValue();
  edit_->SetModified(false);
  edit_->SetModifiedAfterEnter(false);
  return value;
}

bool TlxGridEditingController::HasUnwrittenValue() const {
  return IsEditing() && edit_ != nullptr && edit_->ModifiedAfterEnter();
}

void TlxGridEditingController::WriteEditValue(const Variant& value) {
  if (editing_item_ != nullptr)
    TableView()->DataModel()->SetEditingValue(editing_item_->Index(), value, editing_item_->GetEditValueKind());
}

void TlxGridEditingController::UpdateData() { TableView()->DataModel()->UpdateData(); }

bool TlxGridEditingController::CanInitEditing() {
  // The keys after a refused first key belong with it: they stay the
  // editor's text, and begin no edit of the record the focus went to.
  if (start_refused_)
    return true;
  if (editing_item_ == nullptr || !StartDataEdit())
    return false;
  // Starting the edit may have made the record (an insert from the new
  // item row): the value typed from now on belongs to the inserted record.
  if (!leave_.EditorRecordLeft() && (TableView()->DataModel()->GetEditState() & dceInsert) != 0) {
    NoteEditorRecord();
    return true;
  }
  // The program's code the start ran (a notice of the edit begun, its
  // message box) may have moved off the record or taken it away: the key
  // that began the edit belongs to that record and is typed into no other.
  // A dataset's controller refuses such a key with its one message before
  // this (see StartDataEdit); any other data's editor closes here. A
  // collapse of the master row whose detail the key was typed into leaves
  // the record where it was and ends nothing the data could refuse, but
  // takes the view's site from the grid: the key is told, not dropped.
  if (!EditorRecordIsFocused() || !SiteStillShown()) {
    GiveUpFirstKey();
    return false;
  }
  return true;
}

void TlxGridEditingController::GiveUpFirstKey() {
  const bool site_taken = SiteTaken();
  GiveUpEditValue(false);
  if (site_taken)
    lxDataControllerError(lxSDataEditRecordMoved);
}

// A dataset's controller refuses the key whose edit the program's code
// took away while it began (moved off the record, deleted it, ended the
// edit), the focus on the cursor's record. The key is the user's, typed
// while another record was shown focused: it is told once and kept as the
// editor's text, now over the focused record, and neither the keys after
// it nor a leave write it into that record (see RunHide and the Enter in
// EditKeyDown).
bool TlxGridEditingController::StartDataEdit() {
  try {
    return TableView()->DataModel()->StartItemEdit(editing_item_->Index());
  } catch (const Exception& error) {
    if (error.Message() != lxDataControllerText(lxSDataEditRecordMoved) || edit_ == nullptr)
      throw;
    Application->HandleException(controller_->Site());
  }
  start_refused_ = true;
  NoteEditorRecord();
  return true;
}

bool TlxGridEditingController::SiteTaken() const {
  const TlxGridSite* site = controller_->Site();
  return site == nullptr || site->Parent() == nullptr;
}

bool TlxGridEditingController::SiteStillShown() const {
  // The start's program code may have collapsed the master row whose
  // detail this view is: its site is taken from the grid, and an editor
  // on it has no window to take the key to.
  const TlxGridSite* site = controller_->Site();
  return site != nullptr && site->Parent() != nullptr && edit_ != nullptr && edit_->Parent() != nullptr;
}

bool TlxGridEditingController::CanFocusSite() {
  return edit_ == nullptr || !EditHoldsFocus(edit_) || leave_.HideRuns();
}

bool TlxGridEditingController::IsHideEditOnFocusedRecordChange() {
  TlxCustomGridTableView* view = TableView();
  if (!view->OptionsBehavior()->AlwaysShowEditor() || editing_item_ == nullptr)
    return true;
  TlxCustomGridTableItem* item = editing_item_;
  if (item->OnGetProperties || item->OnGetPropertiesForEdit || item->ShowButtons(false))
    return true;
  TlxCustomEditProperties* properties = item->GetProperties();
  if (properties != nullptr && (properties->GetEditCapabilities() & 1) != 0)
    return true;
  return static_cast<bool>(view->OnEditing) || static_cast<bool>(view->OnInitEdit);
}

// --- hiding -------------------------------------------------------------------------

void TlxGridEditingController::SetSiteTabStop(bool value) {
  if (TlxGridSite* site = controller_->Site())
    site->SetTabStop(value);
}

void TlxGridEditingController::HideEdit(bool accept) {
  controller_->ClearCheckEditPending();
  edit_update_needed_ = false;
  StopEditShowingTimer();
  if (!IsEditing())
    return;
  if (leave_.HideRuns()) {
    // Asked from inside the hide that runs (a handler's modal loop in the
    // write, the program moving the cursor there): a hide that gives the
    // value up is kept for the end of the running one, which else would
    // leave the editor open over a record the value does not belong to.
    leave_.AskHideDuringHide(accept);
    return;
  }
  leave_.BeginHide();
  {
    // An error on its way out of the hide is the one the user is told.
    TScopeFail failed([this] { FinishHide(leave_.EndHide()); });
    RunHide(accept);
  }
  // Told once, by the error on its way out of the leave that asked to
  // store the value; a view on its way out has no one to tell.
  if (FinishHide(leave_.EndHide()) && !TableView()->GetIsDestroying())
    throw Exception(lxGridEditingText(slxGridEditValueNotStored));
}

bool TlxGridEditingController::FinishHide(TlxAfterHide after) {
  if (after == TlxAfterHide::kNothing)
    return false;
  if (IsEditing())
    HideEdit(false);
  return after == TlxAfterHide::kCloseEditorAndTell;
}

void TlxGridEditingController::RunHide(bool accept) {
  TlxCustomGridTableView* view = TableView();
  // Asked from inside the editor's own check of its value (the program
  // closes the data there): the value has not passed, and cannot be
  // stored; the editor closes without it, as its data went.
  if (accept && edit_ != nullptr && edit_->IsValidating())
    accept = false;
  // Keys whose edit the data refused as they were typed were told not to
  // be taken: no leave writes them into the record the program's code left
  // the focus on, and the editor closes without them.
  if (std::exchange(start_refused_, false))
    accept = false;
  if (accept) {
    // A refused value keeps the editor open; the refusal was shown by the
    // editor (or raised from its validation), so the abort stays silent.
    if (edit_ != nullptr && !edit_->Deactivate())
      throw EAbort("");
    // The grid stores the value itself, in one push: the editor's value
    // moves into the record, so the UpdateData that follows finds nothing
    // in the editor to pull. (Not every editor kind asks to start editing
    // before it takes typed text, the mask editor does not, so a pull
    // alone could miss the value.)
    UpdateValue();
    UpdateData();
    if (edit_ != nullptr && editing_item_ != nullptr)
      edit_->GetActiveProperties()->PropagateTo(editing_item_->GetPropertiesForRecord(controller_->GetFocusedRecord()));
  }
  {
    TStateScope<bool> setting(editing_item_setting_, true);
    editing_item_ = nullptr;
  }
  if (view->IsFocused())
    SetSiteTabStop(true);
  if (edit_ != nullptr) {
    TlxCustomEdit* edit = edit_;
    DoneEdit();
    const bool had_focus = EditHoldsFocus(edit);
    edit_ = nullptr;
    TlxGridSite* site = controller_->Site();
    if (had_focus && view->IsFocused() && site != nullptr) {
      edit->SetModifiedAfterEnter(false);
      if (!view->GetIsDestroying()) {
        const bool allow = controller_->AllowCheckEdit();
        controller_->SetAllowCheckEdit(false);
        TScopeExit restore([this, allow] { controller_->SetAllowCheckEdit(allow); });
        site->SetFocus();
      }
    } else {
      controller_->InvalidateFocusedRecord();
    }
    // The editor stays the site's child, hidden: it may be hidden from
    // inside its own key handler, where taking its window away is not safe.
    edit->SetRepositoryItem(nullptr);
    edit->SetVisible(false);
  }
}

void TlxGridEditingController::RemoveEdit(TlxCustomEditProperties* properties) {
  if (edit_ != nullptr && edit_list_->LookupEdit(properties) == edit_)
    HideEdit(false);
  edit_list_->RemoveEditFor(properties);
}

void TlxGridEditingController::ItemRemoved(TlxCustomGridTableItem* item) {
  if (edit_show_item_ == item)
    StopEditShowingTimer();
  if (editing_item_ == item)
    HideEdit(false);
  if (item_left_ == item)
    item_left_ = nullptr;
  edit_data_.erase(item);
}

// --- the edit-show timer ----------------------------------------------------------

void TlxGridEditingController::StartEditShowingTimer(TlxCustomGridTableItem* item) {
  StopEditShowingTimer();
  if (IsImmediateEditor() || item == nullptr)
    return;
  edit_show_item_ = item;
  edit_showing_timer_.Start(GetDoubleClickTime(), [this] { ShowEditTimerFired(); });
}

void TlxGridEditingController::StopEditShowingTimer() {
  edit_show_item_ = nullptr;
  // Also from the timer's own tick: the slot frees the timer afterwards.
  edit_showing_timer_.Stop();
}

void TlxGridEditingController::ShowEditTimerFired() {
  TlxCustomGridTableItem* item = edit_show_item_;
  StopEditShowingTimer();
  if (item != nullptr && item == controller_->FocusedItem())
    SetEditingItem(item);
}

// --- editor events ------------------------------------------------------------------

void TlxGridEditingController::AssignEditEvents() {
  TlxCustomEdit* edit = edit_;
  edit->OnAfterKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    EditAfterKeyDown(sender, key, shift);
  };
  edit->OnEditing = [this](TObject* sender, bool& allow) { EditEditing(sender, allow); };
  edit->OnExit = [this](TObject* sender) { EditExit(sender); };
  edit->OnFocusChanged = [this](TObject* sender) { EditFocusChanged(sender); };
  edit->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    EditKeyDownHandler(sender, key, shift);
  };
  edit->OnKeyPress = [this](TObject* sender, char16_t& key) { EditKeyPress(sender, key); };
  edit->OnKeyUp = [this](TObject* sender, uint16_t& key, TShiftState shift) { EditKeyUp(sender, key, shift); };
  edit->OnPostEditValue = [this](TObject* sender) { EditPostEditValue(sender); };
  edit->OnExitRefused = [this](TObject*) { leave_.Refused(); };
  // The grid hears the properties' change events after the user's own
  // handlers, which stay where they are.
  TlxCustomEditProperties* properties = edit->GetActiveProperties();
  change_subscription_ = properties->AddChangeListener([this](TObject* sender) { EditChanged(sender); });
  edit_value_changed_subscription_ =
      properties->AddEditValueChangedListener([this](TObject* sender) { EditValueChanged(sender); });
}

void TlxGridEditingController::UnassignEditEvents() {
  if (edit_ != nullptr) {
    edit_->OnAfterKeyDown = nullptr;
    edit_->OnEditing = nullptr;
    edit_->OnExit = nullptr;
    edit_->OnFocusChanged = nullptr;
    edit_->OnKeyDown = nullptr;
    edit_->OnKeyPress = nullptr;
    edit_->OnKeyUp = nullptr;
    edit_->OnPostEditValue = nullptr;
    edit_->OnExitRefused = nullptr;
  }
  change_subscription_.Reset();
  edit_value_changed_subscription_.Reset();
}

void TlxGridEditingController::EditAfterKeyDown(TObject* /*sender*/, uint16_t& key, TShiftState shift) {
  if (key != 0 && controller_->IsKeyForController(key, shift))
    controller_->KeyDown(key, shift);
}

void TlxGridEditingController::EditChanged(TObject* /*sender*/) {
  TlxGridViewWatch watch(TableView());
  DoEditChanged();
  if (watch.Alive() && editing_item_ != nullptr)
    TableView()->DoEditChanged(editing_item_);
}

void TlxGridEditingController::EditEditing(TObject* /*sender*/, bool& allow) {
  edit_start_asked_ = true;
  TStateScope<bool> initiating(initiating_editing_, true);
  allow = CanInitEditing();
}

void TlxGridEditingController::EditExit(TObject* /*sender*/) {
  if (!IsHideEditOnExit() || leave_.HideRuns())
    return;
  // The refusal answers for this leave: a press that tries to take the
  // focus reads it afterwards.
  leave_.LeaveBegins();
  TlxCustomEdit* edit = edit_;
  TScopeFail refocus([this, edit] {
    // An editor closed meanwhile (its value given up, the record it
    // belongs to having moved away) has no leave left to refuse.
    if (edit == nullptr || edit_ != edit)
      return;
    if (edit->CanFocus())
      edit->SetFocus();
    leave_.Refused();
  });
  TlxCustomGridTableItem* item = editing_item_;
  const int32_t record = controller_->FocusedRecordIndex();
  const bool accept = !controller_->IsCancelOnExit();
  HideEdit(accept);
  if (accept) {
    item_left_ = item;
    record_left_ = record;
  }
}

void TlxGridEditingController::ReopenAfterFailedPress() {
  TlxCustomGridTableItem* item = item_left_;
  item_left_ = nullptr;
  if (item == nullptr || IsEditing() || controller_->FocusedRecordIndex() != record_left_ ||
      controller_->FocusedItem() != item || !TableView()->DataModel()->IsEditing())
    return;
  ShowEdit(item);
}

void TlxGridEditingController::EditFocusChanged(TObject* /*sender*/) {
  // The editor holds the focus for the site: the grid repaints its focus
  // state as for the site's own focus change.
  if (TlxCustomGrid* grid = controller_->Control())
    grid->FocusStateChanged(EditHoldsFocus(edit_));
}

void TlxGridEditingController::EditKeyDownHandler(TObject* /*sender*/, uint16_t& key, TShiftState shift) {
  if (!IsModifierKey(key))
    controller_->MakeFocusedItemVisible();
  EditKeyDown(key, shift);
}

void TlxGridEditingController::EditKeyDown(uint16_t& key, TShiftState shift) {
  TlxCustomGridTableView* view = TableView();
  TlxGridViewWatch watch(view);
  if (editing_item_ != nullptr)
    view->DoEditKeyDown(editing_item_, edit_, key, shift);
  if (!watch.Alive()) {
    key = 0;
    return;
  }
  // An open list or popup of the editor takes Enter (its pick lands) and
  // Esc (it closes alone); hiding the editor first would close it unpicked.
  if ((key == VK_RETURN || key == VK_ESCAPE) && edit_ != nullptr && edit_->IsPopupOpen())
    return;
  switch (key) {
    case VK_RETURN: {
      // Ctrl+Enter too: a memo that wants Enter for its line breaks leaves
      // Ctrl+Enter to end the editing.
      if (!IsExactly(shift, TShiftState()) && !IsExactly(shift, TShiftState{ssShift}) &&
          !IsExactly(shift, TShiftState{ssCtrl}))
        return;
      key = 0;
      // The Enter typed with keys whose edit the data refused keeps them
      // in the editor, for the user to read what was not taken; the next
      // one writes them into the record then shown focused.
      if (std::exchange(start_refused_, false))
        return;
      HideEdit(true);
      if (!watch.Alive())
        return;
      // Ctrl+Enter moves nowhere: the table's Enter goes on to the next
      // cell only unmodified or with Shift.
      if (view->OptionsBehavior()->GoToNextCellOnEnter() && !shift.Contains(ssCtrl)) {
        uint16_t enter = VK_RETURN;
        {
          TStateScope<bool> passing(controller_->ProcessingEditorEnterFlag(), true);
          controller_->KeyDown(enter, shift);
        }
        if (watch.Alive())
          ShowEdit();
      } else {
        controller_->CheckEdit();
      }
      return;
    }
    case VK_ESCAPE: {
      const bool modified = edit_ != nullptr && edit_->ModifiedAfterEnter();
      HideEdit(false);
      if (watch.Alive())
        controller_->CheckEdit();
      if (modified)
        key = 0;
      return;
    }
    case VK_DELETE:
      if (IsExactly(shift, TShiftState{ssCtrl}))
        controller_->KeyDown(key, shift);
      return;
    default:
      return;
  }
}

void TlxGridEditingController::EditKeyPress(TObject* /*sender*/, char16_t& key) {
  if (editing_item_ != nullptr)
    TableView()->DoEditKeyPress(editing_item_, edit_, key);
}

void TlxGridEditingController::EditKeyUp(TObject* /*sender*/, uint16_t& key, TShiftState shift) {
  if (editing_item_ != nullptr)
    TableView()->DoEditKeyUp(editing_item_, edit_, key, shift);
}

void TlxGridEditingController::EditPostEditValue(TObject* /*sender*/) { UpdateValue(); }

void TlxGridEditingController::EditValueChanged(TObject* /*sender*/) {
  if (editing_item_ != nullptr)
    TableView()->DoEditValueChanged(editing_item_);
}
