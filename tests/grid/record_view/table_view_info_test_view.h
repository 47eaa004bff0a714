/*
 * Test classes are plugged into the real table view through its class-returning overrides: the
 * view names its item, painter, view data and view info classes, the view info names the rows
 * class, and a record asks the view's row_class which row to build. Rows are stacked from the top
 * of the records area in steps of one fixed height, until the records run out or the next row
 * would start below the area. A row is either a coloured band or a set of data cells that it owns.
 * The view also carries the switches a test sets and the list of toggled records it reads back,
 * while the painter logs scroll shifts.
 */
#pragma once
// A record-based view for the layout tests: the real table view with rows
// of a fixed height laid out from the top record, whose records are rows
// drawn as plain cells or made of data cells, one per visible item.

#include <memory>
#include <string>
#include <vector>

#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"

namespace table_view_info_test {

// Both row classes return this as their height and TRowsViewInfo multiplies by it for the row
// tops, so rows touch without overlapping. Give a row another height and the tops, the scroll
// distance and the visible count no longer agree.
constexpr int32_t kRowHeight = 20;

// Rows draw like plain cells; the record painter keeps them out of the
// view's background.
class TRowPainter : public TlxCustomGridRecordPainter {
 public:
  static constexpr TClass kClass{"TRowPainter", &TlxCustomGridRecordPainter::kClass, &ConstructInstance<TRowPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecordPainter::TlxCustomGridRecordPainter;
  // Naming the cell painter in the call skips the record painter's own version of the step; a
  // plain inherited call would bring it back.
  void DoPaint() override { TlxCustomGridCellPainter::DoPaint(); }
  void DrawBackground() override { TlxCustomGridCellPainter::DrawBackground(); }
};

// A row: a band in a colour of its own with the file name in black.
class TRowViewInfo : public TlxCustomGridRecordViewInfo {
 public:
  static constexpr TClass kClass{"TRowViewInfo", &TlxCustomGridRecordViewInfo::kClass,
                                 &ConstructInstance<TRowViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecordViewInfo::TlxCustomGridRecordViewInfo;

  int32_t CalculateHeight() override { return kRowHeight; }
  int32_t CalculateWidth() override { return RecordsViewInfo()->RecordsBounds.Width(); }
  // The colour follows the record index, not the place on screen: records 0, 1, 2, 3 give white,
  // yellow, aqua, white. Neighbours therefore differ, and a row drawn one or two places off shows
  // in the pixels. The row must have a record, with an index of 0 or more, since % keeps a
  // negative sign.
  void GetViewParams(TlxPaintParams& params) override {
    static constexpr TColor kColors[] = {clWhite, clYellow, clAqua};
    params.Color = kColors[GridRecord()->RecordIndex() % 3];
    params.TextColor = clBlack;
  }
  void GetText(std::string& text) override { text = GridRecord()->GetDisplayText(0); }
  const TClass* GetPainterClass() const override { return &TRowPainter::kClass; }
  // An expandable row has its button in the first 16 pixels.
  void GetExpandButtonAreaBounds(TRect& rect) override {
    rect = TRect(BoundsRect.Left, BoundsRect.Top, BoundsRect.Left + 16, BoundsRect.Bottom);
  }
  // The button fills its whole area, so both rectangles stay equal; for the row at top 40 they are
  // (0, 40, 16, 60).
  void CalculateExpandButtonBounds(TRect& rect) override { GetExpandButtonAreaBounds(rect); }
};

class TRowsViewInfo : public TlxCustomGridRecordsViewInfo {
 public:
  static constexpr TClass kClass{"TRowsViewInfo", &TlxCustomGridRecordsViewInfo::kClass,
                                 &ConstructInstance<TRowsViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecordsViewInfo::TlxCustomGridRecordsViewInfo;

  // Rows are rebuilt from index 0, which stands for the top record. The visible count comes last
  // because it is taken from the rows just laid out.
  void Calculate() override {
    TlxCustomGridRecordsViewInfo::Calculate();
    ClearItems();
    // The test is on a row's top, so a row cut off at the bottom is still laid out: in an area
    // from 0 to 150, row 7 starts at 140 and is taken, row 8 would start at 160 and ends the loop.
    // With fewer records MaxItemCount ends it sooner.
    for (int32_t i = 0; i < MaxItemCount() && GetRowTop(i) < RecordsBounds.Bottom; ++i)
      CalculateItem(Item(i), i);
    CalculateVisibleCount();
  }
  // A partly shown last row counts as visible here: 8 rows for 150 pixels, not 7.
  void CalculateVisibleCount() override { VisibleCount = Count(); }
  int32_t GetRowLeft(int32_t /*index*/) override { return RecordsBounds.Left; }
  // The index counts from the top record. The top is pure arithmetic, so it can be asked for a row
  // that has no view info yet, as the loop in Calculate does.
  int32_t GetRowTop(int32_t index) override { return RecordsBounds.Top + index * kRowHeight; }
  // The distance the picture moves when the top record moves by count: 3 records down give -60, so
  // the rows go up; -2 gives 40. A single product is enough only because the rows are equally
  // high.
  int32_t GetRowsHeightDelta(int32_t count) override { return -count * kRowHeight; }
  void OffsetRow(int32_t index, int32_t dy) override {
    // An index without a view info is skipped, so a caller may pass a range that is not fully laid
    // out.
    if (TlxCustomGridRecordViewInfo* item = ExistingItem(index))
      item->DoOffset(0, dy);
  }
};

class TTestTableViewInfo : public TlxCustomGridTableViewInfo {
 public:
  static constexpr TClass kClass{"TTestTableViewInfo", &TlxCustomGridTableViewInfo::kClass,
                                 &ConstructInstance<TTestTableViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableViewInfo::TlxCustomGridTableViewInfo;
  const TClass* GetRecordsViewInfoClass() const override { return &TRowsViewInfo::kClass; }
};

class TTableItem : public TlxCustomGridTableItem {
 public:
  static constexpr TClass kClass{"TInfoTableItem", &TlxCustomGridTableItem::kClass, &ConstructInstance<TTableItem>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TTableItem(TComponent* owner) : TlxCustomGridTableItem(owner) {}
};

// A row made of data cells, one per visible item, each as wide as its item.
// Like the table's data rows it keeps its cells while the items shown stay
// the same: a row laid out again (when its record gains the focus during a
// press on one of its cells) must not free the cell being pressed.
class TDataRowViewInfo : public TlxCustomGridRecordViewInfo {
 public:
  static constexpr TClass kClass{"TDataRowViewInfo", &TlxCustomGridRecordViewInfo::kClass,
                                 &ConstructInstance<TDataRowViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecordViewInfo::TlxCustomGridRecordViewInfo;

  int32_t CalculateHeight() override { return kRowHeight; }
  int32_t CalculateWidth() override { return RecordsViewInfo()->RecordsBounds.Width(); }
  // Cells are replaced only when the visible items changed, but their bounds are worked out each
  // time. With item widths of 60 and 40 and a left of 0, the cells start at 0 and 60. They follow
  // the item widths alone and are not fitted to the row's width.
  void Calculate(int32_t left, int32_t top, int32_t width, int32_t height) override {
    TlxCustomGridRecordViewInfo::Calculate(left, top, width, height);
    if (!ShowsVisibleItems()) {
      cells.clear();
      for (int32_t i = 0; i < GridView()->VisibleItemCount(); ++i)
        cells.push_back(std::make_unique<TlxGridTableDataCellViewInfo>(this, GridView()->VisibleItems(i)));
    }
    int32_t x = left;
    for (const std::unique_ptr<TlxGridTableDataCellViewInfo>& cell : cells) {
      cell->BeforeRecalculation();
      cell->Calculate(x, top, cell->Item()->Width(), height);
      x += cell->Item()->Width();
    }
  }
  // The cells hold absolute positions, so they have to move along with the row; moving the row
  // alone would leave them drawn and hit at the old place.
  void Offset(int32_t dx, int32_t dy) override {
    TlxCustomGridRecordViewInfo::Offset(dx, dy);
    for (const std::unique_ptr<TlxGridTableDataCellViewInfo>& cell : cells)
      cell->DoOffset(dx, dy);
  }
  // Cells are asked first, so that a point on one names the cell. The row itself answers only
  // where no cell does, for example to the right of the last one.
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override {
    for (const std::unique_ptr<TlxGridTableDataCellViewInfo>& cell : cells)
      if (TlxCustomGridHitTest* hit_test = cell->GetHitTest(point))
        return hit_test;
    return TlxCustomGridRecordViewInfo::GetHitTest(point);
  }
  const TClass* GetPainterClass() const override;

  // Owned by the row and open to the painter. A pointer to a cell ends with the next rebuild in
  // Calculate.
  std::vector<std::unique_ptr<TlxGridTableDataCellViewInfo>> cells;

 private:
  // Compares the items by identity and in order: hiding, showing or swapping items gives false, a
  // changed width does not. The sizes are compared first, which keeps the index passed to
  // VisibleItems in range.
  bool ShowsVisibleItems() const {
    if (static_cast<int32_t>(cells.size()) != GridView()->VisibleItemCount())
      return false;
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->Item() != GridView()->VisibleItems(static_cast<int32_t>(i)))
        return false;
    return true;
  }
};

class TDataRowPainter : public TlxCustomGridRecordPainter {
 public:
  static constexpr TClass kClass{"TDataRowPainter", &TlxCustomGridRecordPainter::kClass,
                                 &ConstructInstance<TDataRowPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecordPainter::TlxCustomGridRecordPainter;
  void DoPaint() override {
    // The cast relies on this painter being named only by TDataRowViewInfo.
    for (const std::unique_ptr<TlxGridTableDataCellViewInfo>& cell : static_cast<TDataRowViewInfo&>(ViewInfo()).cells)
      cell->Paint(&Canvas());
  }
};

// Defined down here because it needs TDataRowPainter, whose DoPaint in turn needs the complete row
// class.
inline const TClass* TDataRowViewInfo::GetPainterClass() const { return &TDataRowPainter::kClass; }

class TRowRecord : public TlxCustomGridRecord {
 public:
  // No construct function is given: TRowViewData::CreateRecordOfClass makes these records itself.
  static constexpr TClass kClass{"TRowRecord", &TlxCustomGridRecord::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRecord::TlxCustomGridRecord;
  bool GetHasCells() const override { return true; }
  const TClass* GetViewInfoCacheItemClass() const override { return &TlxCustomGridTableViewInfoCacheItem::kClass; }
  const TClass* GetViewInfoClass() const override;
  bool GetExpandable() const override;
  void ToggleExpanded() override;
};

class TRowViewData : public TlxCustomGridTableViewData {
 public:
  static constexpr TClass kClass{"TRowViewData", &TlxCustomGridTableViewData::kClass, &ConstructInstance<TRowViewData>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableViewData::TlxCustomGridTableViewData;
  const TClass* GetRecordClass(const TlxRowInfo& /*row_info*/) const override { return &TRowRecord::kClass; }

 protected:
  // The class passed in can be ignored because GetRecordClass names TRowRecord for every row.
  // Returning a second class there means choosing between them here too.
  std::unique_ptr<TlxCustomGridRecord> CreateRecordOfClass(const TClass* /*record_class*/, const TlxRowInfo& row_info,
                                                           int32_t index) override {
    return std::make_unique<TRowRecord>(this, row_info, index);
  }
};

// The table painter, recording the record shifts it is asked to scroll by.
class TScrollRecordingPainter : public TlxCustomGridTablePainter {
 public:
  static constexpr TClass kClass{"TScrollRecordingPainter", &TlxCustomGridTablePainter::kClass,
                                 &ConstructInstance<TScrollRecordingPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTablePainter::TlxCustomGridTablePainter;
  void ScrollRecords(int32_t dy) override {
    record_shifts.push_back(dy);
    TlxCustomGridTablePainter::ScrollRecords(dy);
  }
  // Shifts in pixels in the order they came, negative for rows moving up. Nothing empties the
  // list, so a test sees the scrolls since the painter was made.
  std::vector<int32_t> record_shifts;
};

class TInfoTableView : public TlxCustomGridTableView {
 public:
  static constexpr TClass kClass{"TInfoTableView", &TlxCustomGridTableView::kClass,
                                 &lxConstructGridView<TInfoTableView>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TInfoTableView(TComponent* owner) : TlxCustomGridTableView(owner) {}

  const TClass* GetItemClass() const override { return &TTableItem::kClass; }
  const TClass* GetControllerClass() const override { return &TlxCustomGridController::kClass; }
  const TClass* GetDataControllerClass() const override { return &TlxGridDataController::kClass; }
  const TClass* GetPainterClass() const override { return &TScrollRecordingPainter::kClass; }
  const TClass* GetViewDataClass() const override { return &TRowViewData::kClass; }
  const TClass* GetViewInfoCacheClass() const override { return &TlxCustomGridTableViewInfoCache::kClass; }
  const TClass* GetViewInfoClass() const override { return &TTestTableViewInfo::kClass; }

  // What the rows are made of: plain cells or data cells.
  const TClass* row_class = &TRowViewInfo::kClass;
  bool expandable_rows = false;
  // Indexes of the records whose expanded state was toggled.
  std::vector<int32_t> toggled;
};

// The casts in these three methods require the records to belong to a TInfoTableView, and they
// need that class complete, hence their place after it.
inline const TClass* TRowRecord::GetViewInfoClass() const {
  return static_cast<TInfoTableView*>(GridView())->row_class;
}

inline bool TRowRecord::GetExpandable() const { return static_cast<TInfoTableView*>(GridView())->expandable_rows; }

// Only logs the row index; the record's expanded state stays as it was.
inline void TRowRecord::ToggleExpanded() { static_cast<TInfoTableView*>(GridView())->toggled.push_back(Index()); }

}  // namespace table_view_info_test
