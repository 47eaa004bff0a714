#pragma once
// The table view's model half without a dataset: the real table view
// with the grid data controller, its items and records, and the
// framework's plain view info, controller and painter, for tests of what
// the view holds (records, items, navigation) rather than how it lays
// them out. Records count themselves, so tests see when the view data
// drops and makes them.

#include <memory>

#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_win.h"
#include "tests/grid/grid_test_view_win.h"

namespace table_model_test_view {

// The framework's view info as it is: the table view's own lays out
// records, which the model half does not need.
class TTableViewInfo : public TlxCustomGridViewInfo {
 public:
  static constexpr TClass kClass{"TTableViewInfo", &TlxCustomGridViewInfo::kClass, &ConstructInstance<TTableViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewInfo::TlxCustomGridViewInfo;
};

class TTableItem : public TlxCustomGridTableItem {
 public:
  static constexpr TClass kClass{"TTableItem", &TlxCustomGridTableItem::kClass, &ConstructInstance<TTableItem>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TTableItem(TComponent* owner) : TlxCustomGridTableItem(owner) {}
};

class TTableRecord : public TlxCustomGridRecord {
 public:
  static constexpr TClass kClass{"TTableRecord", &TlxCustomGridRecord::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TTableRecord(TlxCustomGridTableViewData* data, const TlxRowInfo& info, int32_t index)
      : TlxCustomGridRecord(data, info, index) {
    ++live_count;
  }
  ~TTableRecord() override { --live_count; }
  bool GetHasCells() const override { return true; }
  const TClass* GetViewInfoCacheItemClass() const override { return &TlxCustomGridViewInfoCacheItem::kClass; }
  const TClass* GetViewInfoClass() const override { return &TlxCustomGridViewInfo::kClass; }

  // The records alive in the process, of every view of this class.
  static inline int live_count = 0;
};

class TTableViewData : public TlxCustomGridTableViewData {
 public:
  static constexpr TClass kClass{"TTableViewData", &TlxCustomGridTableViewData::kClass,
                                 &ConstructInstance<TTableViewData>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableViewData::TlxCustomGridTableViewData;
  const TClass* GetRecordClass(const TlxRowInfo& /*row_info*/) const override { return &TTableRecord::kClass; }

 protected:
  std::unique_ptr<TlxCustomGridRecord> CreateRecordOfClass(const TClass* /*record_class*/, const TlxRowInfo& row_info,
                                                           int32_t index) override {
    return std::make_unique<TTableRecord>(this, row_info, index);
  }
};

class TTableView : public TlxCustomGridTableView {
 public:
  static constexpr TClass kClass{"TTableView", &TlxCustomGridTableView::kClass, &lxConstructGridView<TTableView>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TTableView(TComponent* owner) : TlxCustomGridTableView(owner) {}

  const TClass* GetItemClass() const override { return &TTableItem::kClass; }
  const TClass* GetControllerClass() const override { return &TlxCustomGridController::kClass; }
  const TClass* GetDataControllerClass() const override { return &TlxGridDataController::kClass; }
  const TClass* GetPainterClass() const override { return &TlxCustomGridPainter::kClass; }
  const TClass* GetViewDataClass() const override { return &TTableViewData::kClass; }
  const TClass* GetViewInfoCacheClass() const override { return &grid_test_view::TTestViewInfoCache::kClass; }
  const TClass* GetViewInfoClass() const override { return &TTableViewInfo::kClass; }
};

}  // namespace table_model_test_view
