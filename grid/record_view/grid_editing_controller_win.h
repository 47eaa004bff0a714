#pragma once
// The in-place editing of record-based views. Cells draw without editor
// windows; only the cell being edited gets a real editor, taken from a list
// that keeps one hidden editor per properties object. The controller
// decides when that editor shows and hides, lays it over the focused cell
// (or out of sight when the cell is not fully in view), feeds it the
// value, routes its keys to the view's controller and writes the value
// back to the data controller. Included only from Windows sources.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/rtl/object.h"
#include "platform/rtl/observer_list.h"
#include "platform/rtl/variant.h"
#include "grid/record_view/grid_editor_leave.h"
#include "platform/toolkit/types.h"
#include "ui/foundation/system/timer_slot_win.h"

class TlxCustomEdit;
class TlxCustomEditData;
class TlxCustomEditProperties;
class TlxCustomGridTableController;
class TlxCustomGridTableItem;
class TlxCustomGridTableView;
class TlxGridTableDataCellViewInfo;
class TlxInplaceEditList;
class TlxTimer;

class TlxGridEditingController : public TObject {
 public:
  static constexpr TClass kClass{"TlxGridEditingController", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // The left edge that keeps an editor out of sight while its cell is not
  // in view.
  static constexpr int32_t kParkedLeft = 30000;

  explicit TlxGridEditingController(TlxCustomGridTableController* controller);
  ~TlxGridEditingController() override;
  TlxGridEditingController(const TlxGridEditingController&) = delete;
  TlxGridEditingController& operator=(const TlxGridEditingController&) = delete;

  TlxCustomGridTableController* Controller() const { return controller_; }
  TlxCustomGridTableView* TableView() const;
  TlxInplaceEditList& EditList() const { return *edit_list_; }
  TlxCustomEdit* Edit() const { return edit_; }
  TlxCustomGridTableItem* EditingItem() const { return editing_item_; }
  bool IsEditing() const { return editing_item_ != nullptr; }
  bool IsEditHiding() const { return leave_.HideRuns(); }
  bool IsEditPreparing() const { return edit_preparing_; }
  bool IsEditingItemSetting() const { return editing_item_setting_; }
  bool IsEditPlaced() const { return is_edit_placed_; }
  bool EditUpdateNeeded() const { return edit_update_needed_; }
  // Leaving the editor raised an error, in the grid's hiding of it or in
  // the editor's own check of its value, and the editor took the focus
  // back. Each leave answers it anew.
  bool IsErrorOnEditExit() const { return leave_.LeaveRefused(); }
  // Where the editor's leave stands.
  const TlxEditorLeave& Leave() const { return leave_; }
  // The editor, or a window inside it, has the keyboard focus.
  bool EditHasFocus() const;
  // The open editor holds a change not yet written to the data.
  bool HasUnwrittenValue() const;
  // The properties the editing item edits the focused record with.
  TlxCustomEditProperties* EditingProperties() const;
  // The timer that postpones showing the editor after a click, so that
  // tests tick it through FireTimer; null while none is pending.
  TlxTimer* EditShowingTimer() const;
  TlxCustomGridTableItem* EditShowItem() const { return edit_show_item_; }

  // --- non-virtual services ----------------------------------------------
  void SetEditingItem(TlxCustomGridTableItem* item);
  void ShowEdit(TlxCustomGridTableItem* item = nullptr);
  void ShowEditByKey(TlxCustomGridTableItem* item, char16_t key);
  void ShowEditByMouse(TlxCustomGridTableItem* item, TShiftState shift, int32_t x, int32_t y);
  // Opens the editor at the press on a cell (by the mouse, so that the
  // press goes on into the editor, when `by_mouse`). An editor that took
  // the focus keeps it for the rest of that press: see TakePressOpenedEdit.
  void ShowEditAtPress(TlxCustomGridTableItem* item, TShiftState shift, int32_t x, int32_t y, bool by_mouse);
  // Whether the press being handled opened the editor and left the focus
  // in it; answered once, by the site's focusing step at the end of the
  // press.
  bool TakePressOpenedEdit();
  // Moves the open editor's validated value into the record: the one write
  // of a typed value. The grid's own stores (Enter, Tab, leaving the cell
  // or the row, the navigator's Post) push it here; a post begun elsewhere
  // (a dataset Post from code) pulls it here through the data controller's
  // UpdateEditorValue. The value leaves the editor before it is written,
  // so that whatever the write runs (an immediate post pulls the editor's
  // value) finds nothing to write a second time.
  void UpdateValue();
  void UpdateEditValue();
  void PlaceEdit();
  void UpdateEditBounds();
  void UpdateEditIfNeeded();
  // Re-places the editor after the cells moved without a new calculation.
  void CheckEditVisible();
  void StartEditShowingTimer(TlxCustomGridTableItem* item);
  void StopEditShowingTimer();
  // The focused record's cell of the item, when it has a view info.
  TlxGridTableDataCellViewInfo* FocusedCellOf(TlxCustomGridTableItem* item) const;
  // The item is going away: an editor open on it closes without its value.
  void ItemRemoved(TlxCustomGridTableItem* item);
  // A press whose own move of the focused record failed after it took the
  // focus from the editor (and the editor's value into the record): the
  // editor opens again on the cell it left, so that the user goes on where
  // the move stopped, as after a key whose move failed.
  void ReopenAfterFailedPress();

  // --- overridable, in slot order ----------------------------------------
  virtual void AfterViewInfoCalculation();
  virtual void BeforeViewInfoCalculation() { is_edit_placed_ = false; }
  virtual bool CanInitEditing();
  virtual bool CanFocusSite();
  virtual bool CanUpdateEditValue();
  virtual void DoEditChanged() {}
  virtual void EditKeyDown(uint16_t& key, TShiftState shift);
  virtual bool IsHideEditOnExit() { return true; }
  virtual bool IsHideEditOnFocusedRecordChange();
  virtual void InitEdit();
  virtual void DoneEdit() { UnassignEditEvents(); }
  virtual void UpdateData();
  virtual bool PrepareEdit(TlxCustomGridTableItem* item, bool for_mouse);
  virtual void AssignEditEvents();
  virtual void UnassignEditEvents();
  virtual void EditAfterKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  virtual void EditChanged(TObject* sender);
  virtual void EditEditing(TObject* sender, bool& allow);
  virtual void EditExit(TObject* sender);
  virtual void EditFocusChanged(TObject* sender);
  virtual void EditKeyDownHandler(TObject* sender, uint16_t& key, TShiftState shift);
  virtual void EditKeyPress(TObject* sender, char16_t& key);
  virtual void EditKeyUp(TObject* sender, uint16_t& key, TShiftState shift);
  virtual void EditPostEditValue(TObject* sender);
  virtual void EditValueChanged(TObject* sender);
  virtual void HideEdit(bool accept);
  virtual void RemoveEdit(TlxCustomEditProperties* properties);
  // Whether an editor is to open at once on a press: ImmediateEditor.
  virtual bool IsImmediateEditor();
  // Whether the editor is to be created for the item whatever the cell
  // reports (the table view's filter row answers True).
  virtual bool ShowsEditorAlways() { return false; }
  // Writes a validated editor value to where the editing item keeps it.
  virtual void WriteEditValue(const Variant& value);

  // The focused record changed while the editor is open (by the user, the
  // program, a reload, a filter or a sort). The editor closes; a value not
  // yet in its own record is given up, as it could only land in another.
  void HideEditForFocusedRecordChange(bool same_row);
  // The record the editor's value was read from is the focused one still:
  // the only record a write from the editor may go into.
  virtual bool EditorRecordIsFocused() const;

 protected:
  void ParkEdit();
  bool IsEditRectInView(TlxGridTableDataCellViewInfo* cell, TRect& rect) const;
  void SetSiteTabStop(bool value);
  void ShowEditTimerFired();
  // Makes the item the editing item without showing the editor: asks the
  // view, focuses the item and hides an editor open on another item.
  bool BeginEditingItem(TlxCustomGridTableItem* item);

 private:
  std::unique_ptr<TlxCustomEditData>& EditDataOf(TlxCustomGridTableItem* item);
  // The open editor's value, taken out of it: the editor holds nothing
  // unwritten afterwards.
  Variant TakeEditValue();
  // Gives the editor back the value the record refused.
  static void PutBackRefusedEditValue(TlxCustomEdit& edit, const Variant& value);
  // Notes the focused record as the one the editor's value belongs to.
  void NoteEditorRecord();
  // The editor's value has no record left to go into: the editor closes
  // without it, once the hide that runs (if one does) has ended, and the
  // user is told so at that end when `tell_user` (not where the program
  // itself dropped the record, or an error told is the refusal).
  void GiveUpEditValue(bool tell_user);
  // Tells the value given up by a leave whose editor's check the program's
  // code moved off the record, once the check is over.
  void TellValueGivenUpAfterCheck();
  bool SiteStillShown() const;
  // The program's code took the view's site from the grid (collapsed the
  // master row whose detail this view is).
  bool SiteTaken() const;
  // The editor closes without the first key whose edit could not begin;
  // where the view's site was taken, the key is told, not dropped: the
  // record is still there, but no view is left to type it into.
  void GiveUpFirstKey();
  // Starts the data's edit for the editor's first key (see CanInitEditing).
  bool StartDataEdit();
  // The focus went from the editor's record to another one shown while
  // the editor's record stayed: not a view that lost its records, nor a
  // record the program took away itself (a cancelled insert, a delete).
  bool AnotherRecordTookTheFocus() const;
  // The steps of a hide (see HideEdit), with the leave in a hide.
  void RunHide(bool accept);
  // What the hide that ended left to do: the editor closes without its
  // value when a close was asked, or its record left, meanwhile. Answers
  // whether the user is to be told that the value was not stored.
  bool FinishHide(TlxAfterHide after);

  TlxCustomGridTableController* controller_;
  std::unique_ptr<TlxInplaceEditList> edit_list_;
  TlxCustomEdit* edit_ = nullptr;
  TlxCustomGridTableItem* editing_item_ = nullptr;
  bool editing_item_setting_ = false;
  bool edit_preparing_ = false;
  bool initiating_editing_ = false;
  // The data refused the edit the editor's first key began, the program's
  // code having taken it away: the keys typed are the editor's text alone,
  // over the record now focused, with no edit open for them.
  bool start_refused_ = false;
  // The editor asked to begin the edit for the key it was activated by
  // (see ShowEditByKey).
  bool edit_start_asked_ = false;
  bool is_edit_placed_ = false;
  bool edit_update_needed_ = false;
  TlxEditorLeave leave_;
  // The record the editor's value belongs to, as the data controller named
  // it when the value was read: its record index, its identity (which
  // tells a grid-mode window's slot with another record in it apart) and
  // the count of records the index was one of.
  int32_t editor_record_index_ = -1;
  Variant editor_record_identity_;
  int32_t editor_record_count_ = 0;
  // The grid's registrations with the editor's properties while it edits.
  TCallbackSubscription change_subscription_;
  TCallbackSubscription edit_value_changed_subscription_;
  // The cell the focus leaving last closed the editor of, with its value
  // taken, until an editor shows again. Only a failed press on the same
  // record and item, still being edited, opens it again.
  TlxCustomGridTableItem* item_left_ = nullptr;
  int32_t record_left_ = -1;
  TlxTimerSlot edit_showing_timer_;
  TlxCustomGridTableItem* edit_show_item_ = nullptr;
  // One edit data per item, kept across showings as the editors keep theirs.
  std::map<const TlxCustomGridTableItem*, std::unique_ptr<TlxCustomEditData>> edit_data_;
};
