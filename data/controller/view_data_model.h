#pragma once
// IlxViewDataModel: the data controller as a view sees it. A view shows the
// controller's rows, reads and writes their values, orders them and edits
// them; it does that through this door and nothing wider. What a view needs
// beyond it (its items and fields, update brackets, events, the filter,
// summaries, grouping, master-detail, grid mode) it asks of the controller
// itself, where those parts live.
//
// TlxCustomDataController implements every operation under its own name.
// Those it keeps non-virtual for its row engine's sake it marks final, so a
// caller holding the controller itself still calls them directly; only a
// caller holding this interface pays the one indirect call.

#include <cstdint>
#include <functional>
#include <string>

#include "data/controller/data_controller_types.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

// The edit state bits of GetEditState.
enum TlxDataControllerEditState : uint8_t { dceInsert = 1, dceEdit = 2, dceChanging = 4, dceModified = 8 };

using TlxForEachRowProc = std::function<void(int32_t row_index, const TlxRowInfo& row_info)>;

class IlxViewDataModel : public virtual IInterface {
 public:
  // Rows: the filtered, sorted and grouped rows, their focus and selection.
  virtual int32_t GetRowCount() const = 0;
  virtual TlxRowInfo GetRowInfo(int32_t row) const = 0;
  // The row that shows the record; with make_visible a collapsed group
  // holding it is expanded first.
  virtual int32_t GetRowIndexByRecordIndex(int32_t record, bool make_visible) = 0;
  virtual void ForEachRow(bool selected_only, const TlxForEachRowProc& procedure) = 0;
  virtual int32_t FocusedRowIndex() const = 0;
  virtual int32_t FocusedRecordIndex() const = 0;
  // False when the focus did not move (a refused row or a failed post).
  virtual bool ChangeFocusedRowIndex(int32_t row) = 0;
  virtual bool IsBOF() const = 0;
  virtual bool IsEOF() const = 0;
  virtual void GotoFirst() = 0;
  virtual void GotoLast() = 0;
  virtual void GotoNext() = 0;
  virtual void GotoPrev() = 0;
  virtual bool IsNewItemRowFocused() const = 0;
  virtual void SetNewItemRowFocused(bool value) = 0;
  virtual bool MultiSelect() const = 0;
  virtual int32_t GetSelectedCount() const = 0;
  virtual int32_t GetSelectedRowIndex(int32_t position) const = 0;
  virtual bool IsRowSelected(int32_t row) const = 0;
  virtual void ChangeRowSelection(int32_t row, bool select) = 0;
  virtual void ClearSelection() = 0;
  virtual void SelectAll() = 0;
  virtual bool HasSelectionAnchor() const = 0;
  virtual void SetSelectionAnchor(int32_t row) = 0;
  virtual void SelectFromAnchor(int32_t row, bool keep_selection) = 0;

  // Values: a stored record's values and texts by record and item, and a
  // row's (a group row reads its grouping value).
  virtual int32_t GetRecordCount() const = 0;
  virtual Variant GetValue(int32_t record_index, int32_t item_index) = 0;
  virtual void SetValue(int32_t record_index, int32_t item_index, const Variant& value) = 0;
  virtual std::string GetDisplayText(int32_t record_index, int32_t item_index) = 0;
  virtual void SetDisplayText(int32_t record_index, int32_t item_index, const std::string& text) = 0;
  virtual Variant GetRowValue(const TlxRowInfo& row_info, int32_t item_index) = 0;
  virtual std::string GetRowDisplayText(const TlxRowInfo& row_info, int32_t item_index) = 0;
  // The value that finds the record again after a reload.
  virtual Variant GetRecordIdentity(int32_t record_index) = 0;

  // Sort: the items that order the rows, in their sort index order.
  virtual TlxDataSortOrder GetItemSortOrder(int32_t item_index) const = 0;
  virtual int32_t GetItemSortIndex(int32_t item_index) const = 0;
  virtual int32_t GetSortingItemCount() const = 0;
  virtual void ChangeSortOrder(int32_t item_index, TlxDataSortOrder order) = 0;
  virtual void ChangeSortIndex(int32_t item_index, int32_t position) = 0;
  virtual void ClearSorting(bool keep_grouped_orders) = 0;

  // Edit: the record being edited, the editing values of its items, and
  // storing or dropping them.
  virtual bool IsEditing() const = 0;
  // TlxDataControllerEditState bits.
  virtual uint8_t GetEditState() const = 0;
  // Bits: 1 append, 2 delete, 4 edit, 8 insert, 16 the provider is not
  // active or works in sync mode.
  virtual uint8_t GetEditOperations() const = 0;
  virtual int32_t GetEditingOrFocusedRecordIndex() = 0;
  virtual int32_t GetNewItemRecordIndex() = 0;
  virtual void Append() = 0;
  virtual void Insert() = 0;
  virtual void Edit() = 0;
  virtual void Post(bool force = false) = 0;
  virtual void PostIfEditing() = 0;
  virtual void Cancel() = 0;
  virtual void DeleteFocused() = 0;
  virtual void DeleteSelection() = 0;
  virtual bool StartItemEdit(int32_t item_index) = 0;
  virtual bool SetEditingValue(int32_t item_index, const Variant& value,
                               TlxEditingValueKind kind = TlxEditingValueKind::kValue) = 0;
  virtual Variant GetEditingValue(int32_t item_index, TlxEditingValueKind kind = TlxEditingValueKind::kValue) = 0;
  // Pulls the editor's value into the edited record (a post begun outside
  // the view's editor needs it).
  virtual void UpdateData() = 0;
  virtual void FinishEditing() = 0;
};
