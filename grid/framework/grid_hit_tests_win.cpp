#include "grid/framework/grid_hit_tests_win.h"

#include <memory>
#include <vector>

#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_cursors.h"

// A record hit test's record and the drag objects of the column and row
// hit tests are resolved where those classes live: the records with the
// view data (grid_records_win.cpp), the moving and sizing objects with the
// table view (grid_sizing_objects_win.cpp).

namespace {

// One instance per hit-test class, searched by exact class.
std::vector<std::unique_ptr<TlxCustomGridHitTest>>& SharedHitTests() {
  static std::vector<std::unique_ptr<TlxCustomGridHitTest>> hit_tests;
  return hit_tests;
}

}  // namespace

TlxCustomGridHitTest* lxGridGetHitTest(const TClass* hit_test_class, const TPoint& point) {
  std::vector<std::unique_ptr<TlxCustomGridHitTest>>& hit_tests = SharedHitTests();
  TlxCustomGridHitTest* found = nullptr;
  for (const std::unique_ptr<TlxCustomGridHitTest>& hit_test : hit_tests)
    if (hit_test->ClassType() == hit_test_class) {
      found = hit_test.get();
      break;
    }
  if (found == nullptr) {
    std::unique_ptr<TObject> made(hit_test_class->CreateInstance(nullptr));
    auto* typed = dynamic_cast<TlxCustomGridHitTest*>(made.get());
    if (typed == nullptr)
      return nullptr;
    made.release();
    hit_tests.emplace_back(typed);
    found = typed;
  }
  found->Pos = point;
  return found;
}

void lxGridFreeHitTests() { SharedHitTests().clear(); }

TlxCustomGridHitTest::~TlxCustomGridHitTest() { SetViewInfo(nullptr); }

void TlxCustomGridHitTest::SetViewInfo(TlxCustomGridCellViewInfo* value) {
  if (view_info_ == value)
    return;
  if (view_info_ != nullptr && view_info_->LinkedHitTest() == this)
    view_info_->SetLinkedHitTest(nullptr);
  view_info_ = value;
  if (view_info_ == nullptr)
    return;
  // A cell keeps one link: a hit test of another class that still points
  // at it would be left with a dangling cell once the cell goes.
  TlxCustomGridHitTest* previous = view_info_->LinkedHitTest();
  if (previous != nullptr && previous != this && previous->view_info_ == view_info_)
    previous->view_info_ = nullptr;
  view_info_->SetLinkedHitTest(this);
}

TCursor TlxGridDesignSelectorHitTest::Cursor() const { return crHandPoint; }

TCursor TlxGridColumnHeaderHorzSizingEdgeHitTest::Cursor() const { return static_cast<TCursor>(GridHorzSizeCursor); }

TCursor TlxGridRowIndicatorHitTest::Cursor() const {
  return MultiSelect ? static_cast<TCursor>(GridSelectRowCursor) : crDefault;
}

TCursor TlxGridRowSizingEdgeHitTest::Cursor() const { return static_cast<TCursor>(GridVertSizeCursor); }
