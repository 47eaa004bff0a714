/*
 * Turns a controller's contents and notifications into plain strings and numbers that a test can
 * compare directly. AddColumn creates an item and returns its index, which the other methods take
 * to address values; columns have to exist before AddRows, which fills items by position. Handlers
 * set in the constructor write descriptors and events to one shared log, so their relative order
 * can be checked. The derived file grid is the same thing with two columns already in place.
 */
#pragma once
// A test descendant of the data controller that plays the grid: it owns
// column objects as items and logs every change descriptor and event in
// the order they arrive.

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"

namespace data_controller_test {

class TColumn : public TObject {
 public:
  explicit TColumn(std::string column_name) : name(std::move(column_name)) {}
  std::string name;
};

// The kind decides which class the descriptor is cast to, with no check at run time, so each kind
// must belong to exactly the class named in its case. Tests compare these texts literally: a focus
// move from row 0 to row 2 reads "row 0>2".
inline std::string Describe(const TlxUpdateControlInfo& info) {
  switch (info.Kind()) {
    case TlxUpdateControlKind::kDataChanged: {
      const auto& data = static_cast<const TlxDataChangedInfo&>(info);
      return "data " + std::to_string(data.ChangeKind) + " " + std::to_string(data.ItemIndex) + " " +
             std::to_string(data.RecordIndex);
    }
    case TlxUpdateControlKind::kFocusedRowChanged: {
      const auto& row = static_cast<const TlxFocusedRowChangedInfo&>(info);
      return "row " + std::to_string(row.PrevFocusedRowIndex) + ">" + std::to_string(row.FocusedRowIndex);
    }
    case TlxUpdateControlKind::kFocusedRecordChanged: {
      const auto& record = static_cast<const TlxFocusedRecordChangedInfo&>(info);
      return "record " + std::to_string(record.PrevFocusedRecordIndex) + ">" +
             std::to_string(record.FocusedRecordIndex);
    }
    case TlxUpdateControlKind::kSelectionChanged: {
      const auto& selection = static_cast<const TlxSelectionChangedInfo&>(info);
      std::string text = "selection";
      // Rows 1 and 3 give "selection 1 3"; with no row indexes the text is the bare word.
      for (int32_t i = 0; i < selection.RowIndexCount(); ++i)
        text += " " + std::to_string(selection.RowIndexAt(i));
      return text;
    }
    case TlxUpdateControlKind::kLayoutChanged:
      return "layout";
    case TlxUpdateControlKind::kGroupingChanging:
      return "grouping-changing";
    case TlxUpdateControlKind::kUpdateRecord:
      return "update " + std::to_string(static_cast<const TlxUpdateRecordInfo&>(info).RecordIndex);
    case TlxUpdateControlKind::kBookmarkChanged:
      return "bookmark";
    // Leaves the switch for the class name below, which also serves a kind that has no case here.
    case TlxUpdateControlKind::kSearchChanged:
      break;
  }
  return std::string(info.ClassName());
}

class TTestGrid : public TlxDataController {
 public:
  TTestGrid() : TlxDataController(nullptr) {
    // The handlers capture this, so they write to the log of this very object. Anything the base
    // constructor reports comes before they are set and is not logged.
    OnUpdateControl = [this](TlxUpdateControlInfo& info) { log.push_back(Describe(info)); };
    OnDataChanged = [this](TObject*) { log.push_back("OnDataChanged"); };
    OnSortingChanged = [this](TObject*) { log.push_back("OnSortingChanged"); };
    OnGroupingChanged = [this](TObject*) { log.push_back("OnGroupingChanged"); };
  }

  int32_t AddColumn(const std::string& name, TlxValueTypeClass type) {
    // The vector owns the column while the controller gets a plain pointer. Holding it by
    // unique_ptr keeps that address valid when the vector grows.
    columns.push_back(std::make_unique<TColumn>(name));
    AddItem(columns.back().get());
    // The new item is taken to be the last one, so the first column gets index 0 and the second
    // index 1.
    const int32_t index = GetItemCount() - 1;
    SetItemValueTypeClass(index, type);
    return index;
  }

  // Appends records of the given values, in one bracket.
  void AddRows(const std::vector<std::vector<Variant>>& rows) {
    TUpdateScope update(*this);
    for (const auto& row : rows) {
      const int32_t record = AppendRecord();
      // Values go to items by position: {"c", 3} fills items 0 and 1. A shorter row leaves its
      // remaining items unset; a longer one would address items that do not exist.
      for (size_t item = 0; item < row.size(); ++item)
        SetValue(record, static_cast<int32_t>(item), row[item]);
    }
  }

  // The values of one item, row by row in view order.
  std::vector<std::string> Column(int32_t item) {
    // Uses the stored values and not the display texts, so an overridden display text does not
    // show up here.
    std::vector<std::string> values;
    for (int32_t row = 0; row < GetRowCount(); ++row)
      values.push_back(VarToStr(GetRowValue(GetRowInfo(row), item)));
    return values;
  }

  // Position is the row and content is the record: {3, 0, 2, 1} means that record 3 is shown
  // first.
  std::vector<int32_t> RecordOrder() {
    std::vector<int32_t> records;
    for (int32_t row = 0; row < GetRowCount(); ++row)
      records.push_back(GetRowInfo(row).RecordIndex);
    return records;
  }

  // The cast is unchecked, so every item has to be a TColumn, as AddColumn makes them.
  std::string GetItemDisplayName(int32_t item) const override { return static_cast<TColumn*>(GetItem(item))->name; }

  std::string GetFieldDisplayText(int32_t record, TlxCustomDataField& field) override {
    // Notes each read, repeats included, so a test can tell which records had their text fetched
    // and how often.
    read_texts.push_back(record);
    return VarToStr(GetFieldValue(record, field));
  }

  std::vector<std::unique_ptr<TColumn>> columns;
  std::vector<std::string> log;
  std::vector<int32_t> read_texts;
};

// The file list's columns.
class TFileGrid : public TTestGrid {
 public:
  // The order of these calls fixes the indexes at 0 and 1, and rows written as name then size rely
  // on it.
  TFileGrid() {
    datei = AddColumn("Datei", lxValueTypeClass<TlxStringValueType>());
    groesse = AddColumn("Groesse", lxValueTypeClass<TlxIntegerValueType>());
  }
  int32_t datei = 0;
  int32_t groesse = 0;
};

}  // namespace data_controller_test
