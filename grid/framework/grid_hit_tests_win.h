/*
 * Gives the kinds of place under the pointer classes of their own, in a tree whose branches add
 * what a kind needs: a view, then a column, or a record and its item. Code that has found a place
 * asks lxGridGetHitTest for the matching class and then fills in the fields; callers read the
 * code, the cursor and the drag object class through virtual methods. The lookup sets Pos and
 * nothing else, so a reused instance still holds the fields of its last use, and a field left
 * unset names an old element.
 */
#pragma once
// The hit tests of the grid: what lies under a point of a site. One shared
// instance per class (lxGridGetHitTest hands it out with Pos set; a second
// request for the same class overwrites the first), whose code callers
// compare and whose fields name the element. Included only from Windows
// sources.

#include <cstdint>

#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"
#include "platform/toolkit/types.h"

// Names are enough here, because the hit tests only hold pointers to these types. Code that
// follows such a pointer needs the full type.
class TlxCustomGridCellViewInfo;
class TlxCustomGridRecord;
class TlxCustomGridTableItem;
class TlxCustomGridTableViewData;
class TlxCustomGridView;
class TlxDataSummaryItem;
class TlxGridColumn;
class TlxGridLevel;
class TlxCustomGrid;

// Root of the tree. Its kClass names no construct function, unlike those of the concrete classes,
// so it serves as a base and is not meant to be requested from lxGridGetHitTest. The code -1 marks
// a class that has not given itself one.
class TlxCustomGridHitTest : public TObject {
 public:
  // The address of kClass is the identity of the class. A static constexpr member is implicitly
  // inline, so that address is the same in every source that includes this header, and comparing
  // pointers works. The second argument has to name the C++ base, as it does throughout the tree.
  static constexpr TClass kClass{"TlxCustomGridHitTest", &TObject::kClass};
  // A concrete class has to override this together with kClass. One that declared only kClass
  // would answer with its base's, so the search by exact class would never find it and would store
  // one more instance on each request.
  const TClass* ClassType() const override { return &kClass; }
  // Drops the link by way of SetViewInfo, so a cell is not left pointing at a freed hit test when
  // the shared instances go.
  ~TlxCustomGridHitTest() override;

  // Written on every lookup, for a new instance and a reused one alike.
  TPoint Pos;
  // Null until a cell is linked, and null again once another hit test takes the same cell over.
  TlxCustomGridCellViewInfo* ViewInfo() const { return view_info_; }
  // Keeps the two-way link: the old cell forgets this hit test.
  void SetViewInfo(TlxCustomGridCellViewInfo* value);

  // --- class operations, in slot order ---------------------------------
  virtual int32_t GetHitTestCode() const { return -1; }
  virtual TCursor Cursor() const { return crDefault; }
  // Null stands for no drag object. The column header, its sizing edge and the row sizing edge
  // answer with a class instead.
  virtual const TClass* DragAndDropObjectClass() const { return nullptr; }

 private:
  // Not owned: the destructor unlinks the cell and does not delete it.
  TlxCustomGridCellViewInfo* view_info_ = nullptr;
};

// Base of the hit tests that lie within a view. Like the root it has no construct function.
// GridView is a plain pointer that the lookup leaves alone, so it may still name the view of the
// previous hit.
class TlxCustomGridViewHitTest : public TlxCustomGridHitTest {
 public:
  static constexpr TClass kClass{"TlxCustomGridViewHitTest", &TlxCustomGridHitTest::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxCustomGridView* GridView = nullptr;
};
// Shares code 0 with TlxGridViewNoneHitTest but has no GridView. A caller that sees 0 must
// therefore check the class before it reads a view.
class TlxGridNoneHitTest : public TlxCustomGridHitTest {
 public:
  static constexpr TClass kClass{"TlxGridNoneHitTest", &TlxCustomGridHitTest::kClass,
                                 &ConstructInstance<TlxGridNoneHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 0; }
};

// The counterpart of TlxGridNoneHitTest inside a view: a dynamic_cast to TlxCustomGridViewHitTest
// succeeds here and fails there, although both answer 0.
class TlxGridViewNoneHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridViewNoneHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridViewNoneHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 0; }
};

class TlxGridNavigatorHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridNavigatorHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridNavigatorHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 1; }
};

class TlxGridCustomizationFormHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridCustomizationFormHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridCustomizationFormHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 2; }
};

// The only class on the view branch with a code below 100 that changes the cursor; it shows the
// hand.
class TlxGridDesignSelectorHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridDesignSelectorHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridDesignSelectorHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 3; }
  TCursor Cursor() const override;
};

// Derives straight from the root, so it has no GridView, and code that casts to
// TlxCustomGridViewHitTest passes it by. What it names instead are the level, the grid and, for a
// detail's tabs, the master record.
class TlxGridDetailsSiteTabHitTest : public TlxCustomGridHitTest {
 public:
  static constexpr TClass kClass{"TlxGridDetailsSiteTabHitTest", &TlxCustomGridHitTest::kClass,
                                 &ConstructInstance<TlxGridDetailsSiteTabHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 50; }
  TlxGridLevel* Level = nullptr;
  TlxCustomGrid* Owner = nullptr;
  // The master record whose details show the tab; null on the grid's top.
  TlxCustomGridRecord* Record = nullptr;
};

// The filter hit tests hold codes 101 to 105 and are siblings. A hit on one of the buttons is not
// a TlxGridFilterHitTest by cast, so code that wants the whole filter area has to test for all
// five.
class TlxGridFilterHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFilterHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFilterHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 101; }
};

class TlxGridFilterActivateButtonHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFilterActivateButtonHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFilterActivateButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 102; }
};

class TlxGridFilterCloseButtonHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFilterCloseButtonHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFilterCloseButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 103; }
};

class TlxGridFilterDropDownButtonHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFilterDropDownButtonHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFilterDropDownButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 104; }
};

class TlxGridFilterCustomizeButtonHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFilterCustomizeButtonHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFilterCustomizeButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 105; }
};

// Base of the hit tests that belong to a record. It keeps the index, the kind and the view data
// rather than a record pointer, and GridRecord and SetGridRecord translate between the two forms.
class TlxGridRecordHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridRecordHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridRecordHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 106; }
  // Only declared here: the bodies need the full record and view data types, which this header
  // merely names.
  TlxCustomGridRecord* GridRecord() const;
  void SetGridRecord(TlxCustomGridRecord* value);
  // Starts at -1, which is no valid index; 0 is already the first record.
  int32_t GridRecordIndex = -1;
  int32_t GridRecordKind = -1;
  TlxCustomGridTableViewData* ViewData = nullptr;
  // Whether a mouse-down here focuses and selects the record.
  virtual bool CanClick() const { return true; }
};

// Adds the item to the record, so that the two together name one cell. Item stays null until it is
// filled in.
class TlxGridRecordCellHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridRecordCellHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridRecordCellHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 107; }
  TlxCustomGridTableItem* Item = nullptr;
};

// Still names its record, but CanClick is false: pressing the button must not also focus and
// select the record.
class TlxGridExpandButtonHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridExpandButtonHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridExpandButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 108; }
  bool CanClick() const override { return false; }
};

class TlxGridGroupByBoxHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridGroupByBoxHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridGroupByBoxHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 201; }
};

// Base of the hit tests that name a column, again without a construct function. Column and
// ColumnContainerKind belong together, as the same column may be met in more than one container.
class TlxCustomGridColumnHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxCustomGridColumnHitTest", &TlxCustomGridViewHitTest::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxGridColumn* Column = nullptr;
  int32_t ColumnContainerKind = 0;
};

// Drag class of its own: dragging the header is a different operation from dragging its sizing
// edge, which is a sibling class with code 203.
class TlxGridColumnHeaderHitTest : public TlxCustomGridColumnHitTest {
 public:
  static constexpr TClass kClass{"TlxGridColumnHeaderHitTest", &TlxCustomGridColumnHitTest::kClass,
                                 &ConstructInstance<TlxGridColumnHeaderHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 202; }
  const TClass* DragAndDropObjectClass() const override;
};

// Not derived from TlxGridColumnHeaderHitTest, so a cast to the header class keeps the edge out
// and a drag begun here cannot be taken for a header drag.
class TlxGridColumnHeaderHorzSizingEdgeHitTest : public TlxCustomGridColumnHitTest {
 public:
  static constexpr TClass kClass{"TlxGridColumnHeaderHorzSizingEdgeHitTest", &TlxCustomGridColumnHitTest::kClass,
                                 &ConstructInstance<TlxGridColumnHeaderHorzSizingEdgeHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 203; }
  TCursor Cursor() const override;
  const TClass* DragAndDropObjectClass() const override;
};

class TlxGridColumnHeaderFilterButtonHitTest : public TlxCustomGridColumnHitTest {
 public:
  static constexpr TClass kClass{"TlxGridColumnHeaderFilterButtonHitTest", &TlxCustomGridColumnHitTest::kClass,
                                 &ConstructInstance<TlxGridColumnHeaderFilterButtonHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 204; }
};

// Carries no column, in contrast to TlxGridFooterCellHitTest, which sits on the column branch.
// Neither class can be cast to the other.
class TlxGridFooterHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFooterHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridFooterHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 205; }
};

class TlxGridFooterCellHitTest : public TlxCustomGridColumnHitTest {
 public:
  static constexpr TClass kClass{"TlxGridFooterCellHitTest", &TlxCustomGridColumnHitTest::kClass,
                                 &ConstructInstance<TlxGridFooterCellHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 206; }
  TlxDataSummaryItem* SummaryItem = nullptr;
};

// A footer by inheritance but not by code: a cast to TlxGridFooterHitTest succeeds, while a
// comparison with 205 fails because this class answers 207. Code must pick the test that fits its
// purpose.
class TlxGridGroupFooterHitTest : public TlxGridFooterHitTest {
 public:
  static constexpr TClass kClass{"TlxGridGroupFooterHitTest", &TlxGridFooterHitTest::kClass,
                                 &ConstructInstance<TlxGridGroupFooterHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 207; }
};

// The same split as for the group footer: Column and SummaryItem are inherited from
// TlxGridFooterCellHitTest, but the code is 208 instead of 206.
class TlxGridGroupFooterCellHitTest : public TlxGridFooterCellHitTest {
 public:
  static constexpr TClass kClass{"TlxGridGroupFooterCellHitTest", &TlxGridFooterCellHitTest::kClass,
                                 &ConstructInstance<TlxGridGroupFooterCellHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 208; }
};

// A record hit test with CanClick left at true, so a press on the indicator acts on the record.
class TlxGridRowIndicatorHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridRowIndicatorHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridRowIndicatorHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 209; }
  // Decides the cursor: true gives the row selecting cursor, false the default one. As the
  // instance is shared, it must be set again for each hit.
  bool MultiSelect = false;
  TCursor Cursor() const override;
};

// Names the record whose edge is dragged. Both the cursor and the drag class differ from the base,
// while CanClick stays true.
class TlxGridRowSizingEdgeHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridRowSizingEdgeHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridRowSizingEdgeHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 210; }
  TCursor Cursor() const override;
  const TClass* DragAndDropObjectClass() const override;
};

class TlxGridIndicatorHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridIndicatorHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridIndicatorHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 211; }
};

// Derived from TlxGridIndicatorHitTest, so a cast to that class finds the header too, whereas code
// 211 does not.
class TlxGridIndicatorHeaderHitTest : public TlxGridIndicatorHitTest {
 public:
  static constexpr TClass kClass{"TlxGridIndicatorHeaderHitTest", &TlxGridIndicatorHitTest::kClass,
                                 &ConstructInstance<TlxGridIndicatorHeaderHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 212; }
};

// Belongs to a record, yet a press here leaves focus and selection alone.
class TlxGridRowLevelIndentHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridRowLevelIndentHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridRowLevelIndentHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 213; }
  bool CanClick() const override { return false; }
};

class TlxGridHeaderHitTest : public TlxCustomGridViewHitTest {
 public:
  static constexpr TClass kClass{"TlxGridHeaderHitTest", &TlxCustomGridViewHitTest::kClass,
                                 &ConstructInstance<TlxGridHeaderHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 214; }
};

// On the record branch, so it has a GridRecord but no Column. That is why it declares a
// SummaryItem of its own, unrelated to the one in TlxGridFooterCellHitTest.
class TlxGridGroupSummaryHitTest : public TlxGridRecordHitTest {
 public:
  static constexpr TClass kClass{"TlxGridGroupSummaryHitTest", &TlxGridRecordHitTest::kClass,
                                 &ConstructInstance<TlxGridGroupSummaryHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 215; }
  TlxDataSummaryItem* SummaryItem = nullptr;
};

// Takes Item from TlxGridRecordCellHitTest and passes for a record cell in a cast, but answers 231
// rather than 107.
class TlxGridPreviewHitTest : public TlxGridRecordCellHitTest {
 public:
  static constexpr TClass kClass{"TlxGridPreviewHitTest", &TlxGridRecordCellHitTest::kClass,
                                 &ConstructInstance<TlxGridPreviewHitTest>};
  const TClass* ClassType() const override { return &kClass; }
  int32_t GetHitTestCode() const override { return 231; }
};

// The shared instance of a hit-test class, with Pos set to the point.
TlxCustomGridHitTest* lxGridGetHitTest(const TClass* hit_test_class, const TPoint& point);
// Typed form of the lookup. T needs a kClass of its own that names a construct function.
template <class T>
T* lxGridGetHitTest(const TPoint& point) {
  // The static_cast holds because the instance was found or made by T's own kClass. A T that
  // merely inherited kClass would get an object of its base here. Null passes through unchanged.
  return static_cast<T*>(lxGridGetHitTest(&T::kClass, point));
}
// Frees the shared instances (the grid module's end).
void lxGridFreeHitTests();
