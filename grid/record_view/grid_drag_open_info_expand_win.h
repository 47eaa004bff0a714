#pragma once
// What a drag waiting over a record's expand button does: it opens the
// record. Included only from Windows sources.

#include "grid/framework/grid_control_win.h"

class TlxCustomGridRecord;

// Opens a record's expand button while another drag waits over it.
class TlxGridDragOpenInfoExpand : public TlxCustomGridDragOpenInfo {
 public:
  static constexpr TClass kClass{"TlxGridDragOpenInfoExpand", &TlxCustomGridDragOpenInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  explicit TlxGridDragOpenInfoExpand(TlxCustomGridRecord* grid_record) : grid_record_(grid_record) {}

  TlxCustomGridRecord* GridRecord() const { return grid_record_; }
  bool Equals(const TlxCustomGridDragOpenInfo& other) const override;
  void Run() override;
  bool OpensRecordOf(const TlxCustomGridView* view) const override;

 private:
  TlxCustomGridRecord* grid_record_;
};
