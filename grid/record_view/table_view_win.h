/*
 * Declares an abstract grid view in which several lists point at the same item objects, and which
 * answers a navigator and a filter builder through two interfaces. Inline accessors read the lists
 * and parts directly, while changes go through out-of-line methods, many of them virtual so that
 * descendants can extend them. Data notices arrive as calls such as DataChanged or
 * FocusedRecordChanged, and table events leave through the public std::function fields. Group,
 * sort and restored indexes can be parked in private lists during assigning or restoring, so those
 * phases have to be closed by their matching end call.
 */
#pragma once
// TlxCustomGridTableView: the common ancestor of views whose records are
// made of items (the table view and the dataset-bound table view). It owns
// the item list and its derived lists (visible, filterable), hooks the items
// to the data controller's fields, turns the data controller's notices into
// view updates, owns the table-level option objects, fires the table view's
// events, serves the navigator and the filter builder, and copies rows to
// the clipboard. Included only from Windows sources.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/kinds/filter/filter_builder.h"
#include "editors/kinds/filter/filter_rows.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/grid_item_order.h"
#include "platform/rtl/variant.h"

// Names are enough for the pointers and signatures in this header. The unique_ptr fields further
// down also accept incomplete types, but code that deletes their objects needs the full
// definitions, so the source that defines the destructor must include them.
class TlxCanvas;
class TlxCustomEdit;
class TlxCustomGridCellViewInfo;
class TlxGridDateRanges;
class TlxCustomGridRecord;
class TlxCustomGridTableController;
class TlxGridEditingController;
class TlxCustomGridTableDateTimeHandling;
class TlxCustomGridTableFiltering;
class TlxCustomGridTableItem;
class TlxCustomGridTableOptionsBehavior;
class TlxCustomGridTableOptionsCustomize;
class TlxCustomGridTableOptionsData;
class TlxCustomGridTableOptionsSelection;
class TlxCustomGridTableOptionsView;
class TlxCustomGridTableViewData;
class TlxCustomGridTableViewInfo;
class TlxCustomGridTableViewStyles;
// This name alone would not do for a base class, which must be complete where a class derives from
// it; the full definition has to arrive through the includes above.
class TlxCustomGridView;
class TlxGridFilterBox;
class TlxGridTableDataCellViewInfo;
class TlxCustomGridPartViewInfo;
class TlxNavigatorControlButtons;
class TlxSelectionChangedInfo;
// Needed ahead of the class itself because the event signatures below take a pointer to it as
// their sender.
class TlxCustomGridTableView;
class IlxGridTableFilteringView;

using TlxGridAllowRecordOperationEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridRecord* record, bool& allow)>;
using TlxGridCellClickEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridCellViewInfo* cell_view_info, TMouseButton button,
                       TShiftState shift, bool& handled)>;
using TlxGridPartCustomDrawBackgroundEvent = std::function<void(TlxCustomGridTableView* sender, TlxCanvas* canvas,
                                                                TlxCustomGridCellViewInfo* view_info, bool& done)>;
using TlxGridEditingEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item, bool& allow)>;
using TlxGridCustomTableItemEvent = std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item)>;
using TlxGridEditKeyEvent = std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item,
                                               TlxCustomEdit* edit, uint16_t& key, TShiftState shift)>;
using TlxGridEditKeyPressEvent = std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item,
                                                    TlxCustomEdit* edit, char16_t& key)>;
using TlxGridFilterCustomizationEvent = std::function<void(TlxCustomGridTableView* sender, bool& done)>;
using TlxGridFilterDialogShowEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item, bool& done)>;
using TlxGridFocusedItemChangedEvent = std::function<void(
    TlxCustomGridTableView* sender, TlxCustomGridTableItem* prev_focused_item, TlxCustomGridTableItem* focused_item)>;
using TlxGridFocusedRecordChangedEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridRecord* prev_focused_record,
                       TlxCustomGridRecord* focused_record, bool new_item_record_focusing_changed)>;
using TlxGridGetCellHeightEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                       TlxGridTableDataCellViewInfo* cell_view_info, int32_t& height)>;
using TlxGridGetDragDropTextEvent = std::function<void(TlxCustomGridTableView* sender, TlxCustomGridRecord* record,
                                                       TlxCustomGridTableItem* item, std::string& text)>;
using TlxGridInitEditEvent =
    std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item, TlxCustomEdit* edit)>;
using TlxGridInitEditValueEvent = std::function<void(TlxCustomGridTableView* sender, TlxCustomGridTableItem* item,
                                                     TlxCustomEdit* edit, Variant& value)>;
using TlxGridCustomTableViewEvent = std::function<void(TlxCustomGridTableView* sender)>;
using TlxGridTableInitDateRangesEvent =
    std::function<void(TlxCustomGridTableItem* sender, TlxGridDateRanges* date_ranges)>;

// Navigator button indexes of the table view's actions.
enum TlxNavigatorButtonIndex : int32_t {
  // These numbers travel as plain int32_t through PerformButtonAction and DoNavigatorButtonAction,
  // so both sides must agree on the values. The enum is unscoped and converts by itself: passing
  // nbiPost hands over 10. Renumbering an entry changes the meaning of indexes already held as
  // integers.
  nbiFirst = 0,
  nbiPriorPage = 1,
  nbiPrior = 2,
  nbiNext = 3,
  nbiNextPage = 4,
  nbiLast = 5,
  nbiInsert = 6,
  nbiAppend = 7,
  nbiDelete = 8,
  nbiEdit = 9,
  nbiPost = 10,
  nbiCancel = 11,
  nbiRefresh = 12,
  nbiSaveBookmark = 13,
  nbiGotoBookmark = 14,
  // The indexes run without a gap from 0 to 15, so a table with one entry per button needs 16
  // places. Add a new button after this one to keep the existing numbers.
  nbiFilter = 15,
};

// With three bases, a pointer to the view and its IlxNavigator or IlxFilterControl pointer may
// hold different addresses. Let the compiler convert between them; a round trip through void* or a
// reinterpret_cast would lose the adjustment.
class TlxCustomGridTableView : public TlxCustomGridView, public IlxNavigator, public IlxFilterControl {
 public:
  // Links to the parent's record, so a class test can walk up the chain through TlxCustomGridView.
  // A descendant needs a kClass of its own and a ClassType override, or its objects report
  // themselves as this class.
  static constexpr TClass kClass{"TlxCustomGridTableView", &TlxCustomGridView::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxCustomGridTableView(TComponent* owner);
  TlxCustomGridTableView(TlxCustomGrid* control, bool cloned);
  // Must be defined where the types of the unique_ptr fields are complete. A defaulted body in
  // this header would have to delete types that are known here by name only.
  ~TlxCustomGridTableView() override;

  // --- parts under their table types -----------------------------------
  TlxCustomGridTableController* Controller() const;
  // The editing controller when the view runs a table controller (a view
  // may run with the framework's plain one), else null.
  TlxGridEditingController* EditingControllerIfAny() const;
  TlxCustomGridTableViewData* ViewData() const;
  // The return type promises the table's view info, yet a view may run with the framework's plain
  // one. Code inside the class that can meet that case has TableViewInfoIfAny, which answers null
  // instead.
  TlxCustomGridTableViewInfo* ViewInfo() const;
  TlxCustomGridTableOptionsBehavior* OptionsBehavior() const;
  TlxCustomGridTableOptionsData* OptionsData() const;
  TlxCustomGridTableOptionsSelection* OptionsSelection() const;
  TlxCustomGridTableOptionsView* OptionsView() const;
  TlxCustomGridTableViewStyles* Styles() const;
  // This and the other get() accessors below lend a pointer that the view still owns: callers must
  // not delete it or keep it beyond the view. The result is null while the field is empty.
  TlxCustomGridTableDateTimeHandling* DateTimeHandling() const { return date_time_handling_.get(); }
  TlxGridFilterBox* FilterBox() const { return filter_box_.get(); }
  TlxCustomGridTableFiltering* Filtering() const { return filtering_.get(); }
  TlxCustomGridTableOptionsCustomize* OptionsCustomize() const { return options_customize_.get(); }
  TlxNavigatorControlButtons* NavigatorButtons() const { return navigator_buttons_.get(); }
  TlxNavigatorControlNotifier* NavigatorNotifier() const { return navigator_notifier_.get(); }

  // --- items -----------------------------------------------------------
  int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
  // The cast and at() together check both ends of the range. With 3 items, index 3 throws
  // std::out_of_range, and -1 becomes the largest size_t and throws too, so a "not found" index of
  // -1 must be tested before the call.
  TlxCustomGridTableItem* Items(int32_t index) const { return items_.at(static_cast<size_t>(index)); }
  // Visible items have their own numbering. If items 0, 2 and 3 of four are visible, this returns
  // 3 and VisibleItems(1) is Items(2); an index from one list must not be used in another.
  int32_t VisibleItemCount() const { return static_cast<int32_t>(visible_items_.size()); }
  TlxCustomGridTableItem* VisibleItems(int32_t index) const { return visible_items_.at(static_cast<size_t>(index)); }
  int32_t FilterableItemCount() const { return static_cast<int32_t>(filterable_items_.size()); }
  // Takes a position in the filterable list, the same list that GetCount reports to the filter
  // builder, and throws std::out_of_range outside it.
  TlxCustomGridTableItem* GetFilterableItem(int32_t index) const {
    return filterable_items_.at(static_cast<size_t>(index));
  }
  TlxCustomGridTableItem* CreateItem();
  TlxCustomGridTableItem* FindItemByID(int32_t id) const;
  TlxCustomGridTableItem* FindItemByName(const std::string& name) const;
  TlxCustomGridTableItem* FindItemByStoredName(const std::string& name) const;
  int32_t GetNextID();
  // Const, so it is for looking at the next ID without taking it; GetNextID is the non-const call
  // for obtaining one.
  int32_t NextID() const { return ids_.Next(); }
  void ReleaseID(int32_t id);
  void ClearItems();
  // filterable_items_ is a stored list, not a computed answer, so it has to be rebuilt when what
  // makes an item filterable changes. Positions obtained before a rebuild may point at other items
  // afterwards.
  void RefreshFilterableItems();
  // Opens the phase in which items park their group and sort indexes. The state is a bool and not
  // a counter, so the flag cannot tell one open bracket from two; do not nest these calls, and
  // reach EndAssignItems on every path out.
  void BeginAssignItems();
  void EndAssignItems();
  bool IsAssigningItems() const { return assigning_items_; }
  bool IsAfterAssigningItems() const { return after_assigning_items_; }
  // Parks an item's group or sort index while items are assigned.
  void ParkGroupIndex(TlxCustomGridTableItem* item, int32_t index);
  // A sort index is a place among the other sorted items. An item that should come second, index
  // 1, may be assigned before the one with index 0 exists, so its place is remembered until the
  // others are known. Grouping has a separate list, as one item can have both indexes.
  void ParkSortIndex(TlxCustomGridTableItem* item, int32_t index);
  // Parks an item's restored index while the view is restoring.
  void ParkRestoringIndex(TlxCustomGridTableItem* item, int32_t index);
  void AssignItems(const TlxCustomGridTableView* source);
  // PerformButtonAction forwards here with the index unchanged, and SupportsButtonAction agrees to
  // whatever number it is given, so no range check happens on the way in.
  void DoNavigatorButtonAction(int32_t button_index);
  // The navigator in the view's own site shows what the data now allows.
  void RefreshOwnNavigator();
  TlxCustomGridRecord* GetMasterRecord() const;
  void MakeMasterRecordVisible();
  void CopyToClipboard(bool copy_all);
  // The item whose cell has the focus; changing it fires
  // OnFocusedItemChanged.
  TlxCustomGridTableItem* FocusedItem() const { return focused_item_; }
  // focused_item_ is private and others read it through FocusedItem, which can return null when no
  // item has the focus. Change it through this method, since writing the field directly would skip
  // the event.
  void SetFocusedItem(TlxCustomGridTableItem* item);
  void FocusFirstFocusableItem();
  // The next focusable visible item after `item` (wrapping to the ones
  // before it) takes the focus, or none.
  void FocusNextItemAfter(TlxCustomGridTableItem* item);
  // The view as the filtering objects see it.
  IlxGridTableFilteringView* FilteringLink() const { return filtering_link_.get(); }
  // The clipboard text CopyToClipboard puts on the clipboard.
  std::string GetClipboardText(bool copy_all);

  // --- events ----------------------------------------------------------
  TlxGridAllowRecordOperationEvent OnCanFocusRecord;
  // The answer comes back through the bool reference. A handler that does not touch it leaves the
  // value the caller put there, so that starting value is the default decision.
  TlxGridAllowRecordOperationEvent OnCanSelectRecord;
  // Like the other event fields, this is empty until a handler is assigned, and calling an empty
  // std::function throws std::bad_function_call. Test the field before firing.
  TlxGridCellClickEvent OnCellClick;
  TlxGridCellClickEvent OnCellDblClick;
  std::function<void(TlxCustomGridTableView*, TlxCanvas*, TlxGridTableDataCellViewInfo*, bool&)> OnCustomDrawCell;
  TlxGridPartCustomDrawBackgroundEvent OnCustomDrawPartBackground;
  TlxGridEditingEvent OnEditing;
  TlxGridCustomTableItemEvent OnEditChanged;
  TlxGridCustomTableItemEvent OnEditValueChanged;
  // The key is passed by reference, so a handler can replace it for the code that runs after the
  // event; read it again after the call instead of using a saved copy.
  TlxGridEditKeyEvent OnEditKeyDown;
  TlxGridEditKeyEvent OnEditKeyUp;
  // One char16_t holds a single UTF-16 code unit. A character beyond U+FFFF takes two units, so a
  // handler cannot see it whole in one call.
  TlxGridEditKeyPressEvent OnEditKeyPress;
  TNotifyEvent OnFilterControlDialogShow;
  TlxGridFilterCustomizationEvent OnFilterCustomization;
  TlxGridFilterDialogShowEvent OnFilterDialogShow;
  TlxGridFocusedItemChangedEvent OnFocusedItemChanged;
  TlxGridFocusedRecordChangedEvent OnFocusedRecordChanged;
  // The height is passed in and out: a handler can start from the value it receives and enlarge or
  // replace it.
  TlxGridGetCellHeightEvent OnGetCellHeight;
  TlxGridGetDragDropTextEvent OnGetDragDropText;
  TlxGridInitEditEvent OnInitEdit;
  TlxGridInitEditValueEvent OnInitEditValue;
  // The sender here is the item and not the view, unlike the events whose first parameter is the
  // table view. The date ranges are passed as a pointer for the handler to fill or change.
  TlxGridTableInitDateRangesEvent OnInitFilteringDateRanges;
  TlxGridTableInitDateRangesEvent OnInitGroupingDateRanges;
  TlxGridCustomTableViewEvent OnSelectionChanged;
  TNotifyEvent OnTopRecordIndexChanged;

  // The selection moved: its event runs now, also inside a grid bracket of
  // the program's, or, while the grid's changes are held for a move of the
  // data controller, when that move ends (then outside the data controller
  // that reported it, as the handler may free the view).
  void AddSelectionChange();

  // --- overridable, in slot order --------------------------------------
  virtual void CreatePendingItemLists();
  // Works with CreatePendingItemLists as a pair around item assignment. Both are virtual, so a
  // descendant that parks further kinds of index can extend the two together and keep the
  // inherited grouping and sorting.
  virtual void ApplyPendingItemLists();
  // The declaration order of these virtuals usually decides their vtable slots. Inserting or
  // moving one shifts those after it, so code compiled against the former header must be rebuilt.
  virtual bool IsScrollableBy(int32_t row_delta);
  virtual bool CanSelectRecord(int32_t record_index);
  virtual bool StartItemEditing(int32_t item_index);
  virtual int32_t GetLevelIndex() const;
  // The result is delivered through the vector reference, and the order of its entries is what the
  // caller sees as the item order.
  virtual void GetItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list, bool copy_all);
  virtual void GetVisibleItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list);
  virtual bool HasEqualHeightRecords();
  virtual bool RecordHeightDependsOnData();
  virtual bool RecordHeightDependsOnFocus();
  virtual void ScrollData(int32_t row_delta, int32_t dx, int32_t dy);
  virtual void PostEditValue();
  virtual void AddItem(TlxCustomGridTableItem* item);
  virtual void RemoveItem(TlxCustomGridTableItem* item);
  virtual void ChangeItemIndex(TlxCustomGridTableItem* item, int32_t new_index);
  // Moving an item from 4 to 1 pushes those at 1, 2 and 3 to 2, 3 and 4 and leaves the rest in
  // place. The item's new position gives one end of the affected range, and old_index supplies the
  // other.
  virtual void RefreshItemIndexes(TlxCustomGridTableItem* item, int32_t old_index);
  virtual void ItemVisibilityChanged(TlxCustomGridTableItem* item, bool visible);
  // The visible list repeats pointers from the item list, so a change of visibility or of item
  // order makes it stale until it is rebuilt.
  virtual void RefreshVisibleItemsList();
  // Pure virtual, which makes this class abstract. It must not be called while this class's
  // constructor or destructor runs, because no descendant's override is in effect then; item
  // creation that depends on it has to wait.
  virtual const TClass* GetItemClass() const = 0;
  virtual const TClass* GetItemDataBindingClass() const;
  virtual void DataChanged();
  virtual void DataLayoutChanged();
  virtual bool DoCellClick(TlxCustomGridCellViewInfo* cell, TMouseButton button, TShiftState shift);
  virtual bool DoCellDblClick(TlxCustomGridCellViewInfo* cell, TMouseButton button, TShiftState shift);
  virtual bool DoEditing(TlxCustomGridTableItem* item);
  virtual void DoTopRecordIndexChanged();
  virtual void FilterChanged();
  virtual void DoFocusedItemChanged(TlxCustomGridTableItem* prev_focused_item, TlxCustomGridTableItem* focused_item);
  virtual void FocusedRecordChanged(int32_t prev_focused_row, int32_t focused_row,
                                    bool new_item_record_focusing_changed);
  virtual void GroupingChanging();
  virtual void ItemCaptionChanged(TlxCustomGridTableItem* item);
  virtual void ItemValueTypeClassChanged(int32_t item_index);
  virtual void RecordChanged(int32_t record_index);
  void RecordCountChanged() override;
  void DataControllerOwnerLoaded() override;
  virtual void SearchChanged();
  virtual void SelectionChanged(TlxSelectionChangedInfo* info);
  virtual bool DrawCellSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                TlxCustomGridCellViewInfo* cell);
  virtual bool DrawRecordSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                  TlxCustomGridCellViewInfo* cell);
  virtual bool DrawRecordActive(TlxCustomGridRecord* record);
  virtual bool DrawRecordFocused(TlxCustomGridRecord* record);
  virtual bool DrawRecordSelectedLook(TlxCustomGridRecord* record);
  virtual bool DrawSelection();
  virtual bool CanFocusRecord(int32_t record_index);
  virtual bool DoCustomDrawCell(TlxCanvas* canvas, TlxGridTableDataCellViewInfo* view_info);
  virtual bool DoCustomDrawPartBackground(TlxCanvas* canvas, TlxCustomGridCellViewInfo* view_info);
  virtual void DoEditChanged(TlxCustomGridTableItem* item);
  virtual void DoEditKeyDown(TlxCustomGridTableItem* item, TlxCustomEdit* edit, uint16_t& key, TShiftState shift);
  virtual void DoEditKeyPress(TlxCustomGridTableItem* item, TlxCustomEdit* edit, char16_t& key);
  virtual void DoEditKeyUp(TlxCustomGridTableItem* item, TlxCustomEdit* edit, uint16_t& key, TShiftState shift);
  virtual void DoEditValueChanged(TlxCustomGridTableItem* item);
  virtual void DoGetCellHeight(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                               TlxGridTableDataCellViewInfo* cell_view_info, int32_t& height);
  virtual void DoInitEdit(TlxCustomGridTableItem* item, TlxCustomEdit* edit);
  virtual void DoInitEditValue(TlxCustomGridTableItem* item, TlxCustomEdit* edit, Variant& value);
  virtual bool DoFilterCustomization();
  virtual bool DoFilterDialogShow(TlxCustomGridTableItem* item);
  // Rows arrive as numbers, while OnFocusedRecordChanged hands its handler record pointers. The
  // numbers therefore have to be turned into records before the event can fire.
  virtual void DoFocusedRecordChanged(int32_t prev_focused_row, int32_t focused_row,
                                      bool new_item_record_focusing_changed);
  virtual void DoGetDragDropText(TlxCustomGridRecord* record, TlxCustomGridTableItem* item, std::string& text);
  virtual void DoInitFilteringDateRanges(TlxCustomGridTableItem* item);
  virtual void DoInitGroupingDateRanges(TlxCustomGridTableItem* item);
  virtual void DoSelectionChanged();
  // A descendant overrides these class getters to substitute its own parts. The class named must
  // derive from the type of the matching field, for example TlxCustomGridTableFiltering for
  // filtering_, or the field could not hold the object.
  virtual const TClass* GetDateTimeHandlingClass() const;
  virtual const TClass* GetFilterBoxClass() const;
  virtual const TClass* GetFilteringClass() const;
  virtual const TClass* GetNavigatorButtonsClass() const;
  virtual const TClass* GetOptionsCustomizeClass() const;
  // The default is null, meaning that this level names no summary class, so a caller must test the
  // result before creating an object from it.
  virtual const TClass* GetSummaryItemClass() const { return nullptr; }
  virtual const TClass* GetSummaryGroupItemLinkClass() const { return nullptr; }
  virtual void ApplyBestFit(TlxCustomGridTableItem* item, bool check_sizing, bool fire_event);
  virtual bool IsTableLike() const { return false; }

  // --- view framework --------------------------------------------------
  const TClass* GetControllerClass() const override;
  const TClass* GetPainterClass() const override;
  const TClass* GetViewDataClass() const override;
  const TClass* GetViewInfoCacheClass() const override;
  const TClass* GetViewInfoClass() const override;
  const TClass* GetBackgroundBitmapsClass() const override;
  const TClass* GetOptionsBehaviorClass() const override;
  const TClass* GetOptionsDataClass() const override;
  const TClass* GetOptionsSelectionClass() const override;
  const TClass* GetOptionsViewClass() const override;
  const TClass* GetStylesClass() const override;
  // Virtual calls from a base class constructor or destructor do not reach these overrides. The
  // create and destroy calls have to be made while this class's part of the object is alive.
  void CreateOptions() override;
  void DestroyOptions() override;
  void CreateHandlers() override;
  void DestroyHandlers() override;
  bool GetStoredProperties(TStrings* properties) override;
  // Storing goes by name: GetStoredProperties lists the names, this method reads a value and
  // SetStoredPropertyValue writes it back. A new property needs the same spelling in the three
  // places, or it is lost between saving and restoring.
  void GetStoredPropertyValue(const std::string& name, Variant& value) override;
  void SetStoredPropertyValue(const std::string& name, const Variant& value) override;
  TObject* CreateStoredObject(const std::string& object_name, const std::string& class_name) override;
  void GetStoredChildren(std::vector<TlxGridStoredChild>& children) override;
  void AssignLayout(TlxCustomGridView* view) override;
  void PrepareLayoutCopy(TlxCustomGridView* view) override;
  bool HasLayoutCustomization() const override { return true; }
  void BeginRestoring() override;
  // Closes the phase opened by BeginRestoring, during which restored indexes are parked. Leaving
  // it out would keep items from reaching their stored places.
  void EndRestoring() override;
  void RestoreDefaults() override;
  bool CanFocus() const override;
  bool WantsTabKey() const override;
  bool IsGridFocused() const override;
  void CheckState() override;
  bool IsDetailVisible(TlxCustomGridView* detail_view) const override;
  void RequestSizeChange() override;
  void DetailVisibilityChanged(TlxGridLevel* child_level, int32_t old_visible_count,
                               int32_t new_visible_count) override;
  void UpdateControl(TlxUpdateControlInfo& info) override;
  void Assign(const TPersistent* source) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // Components announce their removal through this call, which is the moment to let go of raw
  // pointers to them; the lists and focused_item_ hold such pointers and do not notice a deletion
  // by themselves.
  void Notification(TComponent* component, TOperation operation) override;
  // What it writes is the root's: read back, it belongs to the root again.
  TComponent* GetChildOwner() override { return nullptr; }
  void SetName(const std::string& new_name) override;

  // --- IlxNavigator ----------------------------------------------------
  bool CanAppendRecord() override;
  bool CanDeleteRecord() override;
  bool CanEditRecord() override;
  bool CanInsertRecord() override;
  bool IsDataActive() override;
  bool IsAtBeginning() override;
  bool HasBookmark() override;
  bool IsEditingRecord() override;
  bool IsAtEnd() override;
  void ForgetBookmark() override;
  void PerformButtonAction(int32_t button_index) override { DoNavigatorButtonAction(button_index); }
  TlxNavigatorControlNotifier* GetButtonsNotifier() override { return navigator_notifier_.get(); }
  // Returns true for whatever index is passed, even one outside 0 to 15. Whether an action is
  // possible at the moment is a separate question, answered by calls such as CanDeleteRecord.
  bool SupportsButtonAction(int32_t /*button_index*/) override { return true; }

  // --- IlxFilterControl ------------------------------------------------
  void GetCaption(int32_t index, std::string& caption) override;
  // Counts filterable items and not the whole item list. If items 1, 3 and 4 of six are
  // filterable, this returns 3, and position 2 stands for item 4.
  int32_t GetCount() override { return FilterableItemCount(); }
  TlxFilterCriteria* GetCriteria() override;
  TObject* GetItemLink(int32_t index) override;
  int32_t GetItemLinkID(int32_t index) override;
  void GetItemLinkName(int32_t index, std::string& name) override;
  void GetFieldName(int32_t index, std::string& name) override;
  TlxCustomEditProperties* GetProperties(int32_t index) override;
  TlxValueTypeClass GetValueType(int32_t index) override;

 private:
  // The navigator's Delete: through the controller's deleting, with its
  // confirmation and multi-selection rule, after closing an open editor.
  void DeleteByNavigator();
  // The controller when it is a table controller (a view may run with the
  // framework's plain one), else null.
  TlxCustomGridTableController* TableControllerIfAny() const;
  // The view info when it is a table view's (a view may run with the
  // framework's plain one, which hosts no navigator), else null.
  TlxCustomGridTableViewInfo* TableViewInfoIfAny() const;
  // An open editor takes the editing item's current value.
  void ReloadEditValue();

  // Setting restored indexes one by one would disturb earlier ones: an item placed at 2 slides to
  // 3 when another is then moved from 5 to 0. Collecting them first lets the final order be worked
  // out together.
  void ApplyRestoringIndexes();
  // Takes a removed item out of every list and index of the view and its
  // data controller.
  void UnlinkItem(TlxCustomGridTableItem* item);

  // Declared ahead of the other owning fields, so it is destroyed after them. filtering_ and
  // filter_box_ are gone before the link is; moving this line below them would reverse that.
  std::unique_ptr<IlxGridTableFilteringView> filtering_link_;
  // Borrowed from the item list, and null when no item has the focus. It must be cleared or moved
  // on before the item it points to is destroyed.
  TlxCustomGridTableItem* focused_item_ = nullptr;
  bool destroying_items_ = false;
  // Holds plain pointers, so destroying the vector does not destroy the items. An item's position
  // here is the index that Items takes.
  std::vector<TlxCustomGridTableItem*> items_;
  // This list and the next hold second pointers to objects from items_. An item that goes away has
  // to leave them as well, or a later VisibleItems or GetFilterableItem call returns a dangling
  // pointer.
  std::vector<TlxCustomGridTableItem*> visible_items_;
  std::vector<TlxCustomGridTableItem*> filterable_items_;
  TlxGridItemIDs ids_;
  bool assigning_items_ = false;
  bool after_assigning_items_ = false;
  // Filled during item assignment and meaningful only until the parked indexes are applied. The
  // entries are borrowed, so an item removed in the meantime has to be taken out of here too.
  std::vector<TlxCustomGridTableItem*> pending_grouped_items_;
  std::vector<TlxCustomGridTableItem*> pending_sorted_items_;
  std::vector<TlxCustomGridTableItem*> restoring_items_;
  // Fields are destroyed in reverse order of declaration, after the destructor body: of the parts
  // from here down, the navigator notifier goes first and this one last. Keep that in mind before
  // reordering them.
  std::unique_ptr<TlxCustomGridTableDateTimeHandling> date_time_handling_;
  std::unique_ptr<TlxGridFilterBox> filter_box_;
  std::unique_ptr<TlxCustomGridTableFiltering> filtering_;
  std::unique_ptr<TlxCustomGridTableOptionsCustomize> options_customize_;
  std::unique_ptr<TlxNavigatorControlButtons> navigator_buttons_;
  // NavigatorNotifier and GetButtonsNotifier both lend out this same object. A navigator that
  // keeps the pointer must drop it before the view is destroyed.
  std::unique_ptr<TlxNavigatorControlNotifier> navigator_notifier_;
};
