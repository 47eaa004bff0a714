/*
 * Lays out, hit-tests and paints a grid view that shows records, with a view info class for each
 * area and a matching painter for most of them. The table view info owns the filter box, navigator
 * and records view infos. The records view info owns one view info per row and reaches the canvas
 * and top record back through its owner, so an owner must outlive what it holds. Virtual functions
 * that return class records choose the concrete types, which lets a derived view swap a piece
 * without touching the rest. Measured row heights sit in cache items keyed by record index, so
 * they outlast the row view infos.
 */
#pragma once
// The layout of a record-based view: parts (bands above and below the
// records), the records area with one record view info per visible
// record, the navigator site, the table painter with the no-data text, and
// the per-record cache items. Included only from Windows sources.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/framework/grid_cells_win.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/framework/grid_view_info_win.h"

class TlxCustomGridRecord;
class TlxCustomGridTableItem;
class TlxCustomGridRecordViewInfo;
class TlxCustomGridRecordsViewInfo;
class TlxCustomGridTableView;
class TlxCustomGridTableViewData;
class TlxGridFilterViewInfo;
class TlxGridTableDataCellViewInfo;
class TlxNavigatorSiteViewInfo;
class TlxNavigatorViewInfo;
class TlxCustomGridPartViewInfo;

enum TlxGridPartAlignment : int32_t { gpaTop = 0, gpaBottom = 1 };

// GetRecordsViewInfoClass is pure, so only derived views can be instantiated, and kClass therefore
// carries no construct function. The class also serves as the owner that the navigator buttons
// talk to, through the IlxNavigatorOwner overrides near its end.
class TlxCustomGridTableViewInfo : public TlxCustomGridViewInfo, public IlxNavigatorOwner {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableViewInfo", &TlxCustomGridViewInfo::kClass};
  // Every class here pairs a static kClass, which links to its parent's record, with this
  // override. A derived class that omits the override reports its parent's class at run time.
  const TClass* ClassType() const override { return &kClass; }
  explicit TlxCustomGridTableViewInfo(TlxCustomGridView* grid_view);
  // Must be defined where the filter, navigator and records view info types are complete. They are
  // only forward-declared at this point, and destroying a unique_ptr to an incomplete type does
  // not compile.
  ~TlxCustomGridTableViewInfo() override;

  bool CalculateDown = true;
  // -1 means not set, since 0 is a valid record index. While it is unset, TopRecordIndex falls
  // back to the scrolled position.
  int32_t FirstRecordIndex = -1;
  TPoint NavigatorSize;

  TlxCustomGridTableView* GridView() const;
  TlxCustomGridTableViewData* ViewData() const;
  // This accessor and the three below return null while the matching unique_ptr is empty, so code
  // that can run before CreateViewInfos or after DestroyViewInfos has to check. The objects stay
  // owned here and callers must not delete them.
  TlxGridFilterViewInfo* FilterViewInfo() const { return filter_view_info_.get(); }
  TlxNavigatorSiteViewInfo* NavigatorSiteViewInfo() const { return navigator_site_view_info_.get(); }
  TlxNavigatorViewInfo* NavigatorViewInfo() const { return navigator_view_info_.get(); }
  TlxCustomGridRecordsViewInfo* RecordsViewInfo() const { return records_view_info_.get(); }
  int32_t PartCount() const { return static_cast<int32_t>(parts_.size()); }
  // An index out of range throws std::out_of_range. A negative one does too, because the cast
  // turns it into a huge size_t; for example, -1 becomes the largest possible value.
  TlxCustomGridPartViewInfo* Parts(int32_t index) const { return parts_.at(static_cast<size_t>(index)); }
  // Appends without looking for a duplicate and without taking ownership. A part must be taken out
  // with RemovePart before it is freed, or the list keeps a dangling pointer.
  void AddPart(TlxCustomGridPartViewInfo* part) { parts_.push_back(part); }
  void RemovePart(TlxCustomGridPartViewInfo* part);
  void MovePart(TlxCustomGridPartViewInfo* part, int32_t index);
  // Finds a part by its address, so the result is a position in the current order and goes stale
  // after AddPart, RemovePart or MovePart.
  int32_t PartIndex(const TlxCustomGridPartViewInfo* part) const;
  int32_t PartsHeight(TlxGridPartAlignment alignment) const;
  int32_t TopPartsHeight() const { return PartsHeight(gpaTop); }
  int32_t BottomPartsHeight() const { return PartsHeight(gpaBottom); }
  int32_t ExpandButtonSize() const;
  // FirstRecordIndex when set, else the scrolled-to top record.
  int32_t TopRecordIndex() const;
  // Where the records start when no FirstRecordIndex is set; the table
  // controller keeps it as it scrolls.
  int32_t ScrolledTopRecordIndex() const { return scrolled_top_record_index_; }
  // Only stores the value: it does not check the range, move any row or repaint. ScrollRecords is
  // the call that moves rows already laid out.
  void SetScrolledTopRecordIndex(int32_t value) { scrolled_top_record_index_ = value; }
  int32_t VisibleRecordCount() const;
  // Scrolls the records by `delta` records, reusing the view infos that
  // stay visible, and repaints (scrolling the window where it can).
  void ScrollRecords(int32_t delta);

  // --- overrides ---------------------------------------------------------
  void CreateViewInfos() override;
  void DestroyViewInfos(bool is_recreating) override;
  void AdjustClientBounds(TRect& rect) override;
  void Calculate() override;
  void GetClientBounds(TRect& rect) override;
  void CalculateNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) override;
  void ControlFocusChanged() override;
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override;
  void AdjustHScrollBarBounds(TRect& rect) override;
  bool GetIsInternalUse() const override;
  // Takes the visibility of the whole site, which matters to rows that host detail views; the
  // records and record view infos have UpdateDetailsVisibility for that purpose.
  void ChangeSiteVisibility(bool visible) override;

  // --- overridable, in slot order --------------------------------------
  virtual void GetNavigatorBounds(TRect& rect);
  virtual void AfterOffset();
  virtual void BeforeOffset();
  virtual void GetPartBounds(TlxCustomGridPartViewInfo* part, TRect& rect);
  // The base answers -1, which cannot be mistaken for a real count of 0 rows. Callers must treat a
  // negative result as no estimate.
  virtual int32_t GetVisibleRowCountEstimate() { return -1; }
  virtual int32_t GetMaxVisibleRowCount() { return 0; }
  // Returns a class record instead of an object, so that a derived view can substitute its own
  // type. The record has to include a construct function, as TlxGridFilterViewInfo::kClass does by
  // passing &ConstructInstance.
  virtual const TClass* GetFilterViewInfoClass() const;
  virtual int32_t GetNavigatorOffset();
  virtual void GetNavigatorSiteBounds(TRect& rect);
  virtual const TClass* GetNavigatorSiteViewInfoClass() const;
  virtual const TClass* GetNavigatorViewInfoClass() const;
  virtual void GetNoDataInfoText(std::string& text);
  virtual void GetNoDataInfoTextBounds(TRect& rect);
  virtual void GetNoDataInfoTextParams(TlxPaintParams& params);
  virtual bool ShowNoDataInfoText();
  virtual int32_t GetNonRecordsHeight(bool with_extras);
  virtual const TClass* GetRecordsViewInfoClass() const = 0;
  // The editor, rows and data areas below all default to this rectangle through the virtual call.
  // Overriding this one function therefore moves all four, while overriding one of the others
  // moves that area alone.
  virtual void GetCellsAreaBounds(TRect& rect) { rect = ClientBounds(); }
  virtual void GetEditorAreaBounds(TRect& rect) { GetCellsAreaBounds(rect); }
  virtual void GetRowsAreaBounds(TRect& rect) { GetCellsAreaBounds(rect); }
  virtual void GetDataAreaBounds(TRect& rect) { GetCellsAreaBounds(rect); }
  virtual void OffsetRecords(int32_t delta);
  virtual void OffsetHorizontally(int32_t dx, int32_t dy);
  // The base allows every offset. A derived view that cannot move its content by some delta, dx or
  // dy has to refuse here. The delta counts records, while dx and dy are distances.
  virtual bool CanOffset(int32_t /*delta*/, int32_t /*dx*/, int32_t /*dy*/) { return true; }
  virtual bool CanOffsetRecords(int32_t delta);
  virtual void DoOffset(int32_t delta, int32_t dx, int32_t dy);
  // Passes the height through unchanged, and GetRowsHeight below answers 0 for every count. A view
  // with real rows has to override them together so that the two agree.
  virtual int32_t GetHeightForRows(int32_t height) { return height; }
  virtual int32_t GetRowsHeight(int32_t /*count*/) { return 0; }
  // The navigator buttons' size for a site of `height`; (0, 0) without
  // navigator buttons.
  virtual TPoint CalculateNavigatorSize(int32_t height);

  // --- IlxNavigatorOwner: the view's navigator buttons live in the site --
  void NotifyButtonsChanged(int32_t kind) override;
  TRect GetButtonsBounds() override;
  TlxCustomNavigatorButtons* GetButtonsObject() override;
  TCanvas* GetButtonsCanvas() override;
  TWinControl* GetHostControl() override;
  bool IsHostFocused() override { return false; }
  TlxLookAndFeel* GetHostLookAndFeel() override;
  TComponent* GetPersistentOwner() override;
  bool ShowsHints() override;
  // Fixed at false, like IsHostFocused, so as far as the buttons can tell their host never has the
  // focus and they do not take it.
  bool TakesFocus() override { return false; }
  void RefreshButtons() override;
  void ButtonsStateChanged() override;
  // Makes this view info the host of the view's navigator buttons, or
  // gives the buttons up when it goes. The view makes its buttons after
  // its view info and attaches them then.
  void AttachNavigatorButtons(bool attach);

 private:
  // Non-owning pointers in band order. The list is declared before filter_view_info_, and members
  // are destroyed in reverse order, so it still exists while the filter box, itself a part, is
  // being destroyed.
  std::vector<TlxCustomGridPartViewInfo*> parts_;
  std::unique_ptr<TlxGridFilterViewInfo> filter_view_info_;
  std::unique_ptr<TlxNavigatorSiteViewInfo> navigator_site_view_info_;
  std::unique_ptr<TlxNavigatorViewInfo> navigator_view_info_;
  std::unique_ptr<TlxCustomGridRecordsViewInfo> records_view_info_;
  // Starts at 0, so a new view with FirstRecordIndex at -1 begins at record 0. If FirstRecordIndex
  // is then set to 5, TopRecordIndex gives 5 and this value stays untouched underneath.
  int32_t scrolled_top_record_index_ = 0;
};

// A band above or below the records. Alignment, automatic width and scrolling are pure virtual, so
// each concrete band must decide all three. Its place among the bands is its position in the
// owner's part list, which makes Index and SetIndex depend on the part being in that list.
class TlxCustomGridPartViewInfo : public TlxCustomGridViewCellViewInfo {
 public:
  static constexpr TClass kClass{"TlxCustomGridPartViewInfo", &TlxCustomGridViewCellViewInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  explicit TlxCustomGridPartViewInfo(TlxCustomGridViewInfo* owner_view_info);
  ~TlxCustomGridPartViewInfo() override;

  int32_t Height = 0;
  // Hides the inherited accessor in order to return the table type. A part may therefore only be
  // created with a table view info as its owner, although the constructor accepts any
  // TlxCustomGridViewInfo.
  TlxCustomGridTableViewInfo* OwnerViewInfo() const;
  int32_t Index() const;
  void SetIndex(int32_t index);
  void MainCalculate();

  bool CustomDrawBackground(TlxCanvas& canvas) override;
  bool HasCustomDrawBackground() override;
  const TClass* GetPainterClass() const override;
  void InitHitTest(TlxCustomGridHitTest* hit_test) override;

  // --- overridable, in slot order --------------------------------------
  virtual void GetPartBounds(TRect& rect);
  // The invisible and visible cases are separate overrides, so a band can give up its space when
  // hidden without repeating that test in its normal layout.
  virtual void CalculateInvisible();
  virtual void CalculateVisible();
  virtual TlxGridPartAlignment GetAlignment() = 0;
  virtual bool IsAutoWidth() = 0;
  virtual bool IsPart() { return true; }
  virtual bool IsScrollable() = 0;

 private:
  bool registered_ = false;
};

// Record view infos are made through the record's view-info class with
// this as the owner.
class TlxGridRecordViewInfoTarget : public TObject {
 public:
  static constexpr TClass kClass{"TlxGridRecordViewInfoTarget", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxGridRecordViewInfoTarget(TlxCustomGridRecordsViewInfo* records_view_info, TlxCustomGridRecord* record)
      : RecordsViewInfo(records_view_info), Record(record) {}
  TlxCustomGridRecordsViewInfo* RecordsViewInfo;
  TlxCustomGridRecord* Record;
};

// Holds the rows currently laid out. Two numberings meet here: an item index counts positions in
// items_, while a record index counts records in the view data. RecordIndexOf and ItemIndexOf
// convert between them, and mixing them up goes unnoticed only while the view is scrolled to
// record 0.
class TlxCustomGridRecordsViewInfo : public TObject {
 public:
  static constexpr TClass kClass{"TlxCustomGridRecordsViewInfo", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TlxCustomGridTableViewInfo;
  explicit TlxCustomGridRecordsViewInfo(TlxCustomGridTableViewInfo* owner_view_info);
  ~TlxCustomGridRecordsViewInfo() override;

  // Shared by the rows: the base record view info returns this pointer as its own background
  // bitmap. It has to stay valid for as long as rows may paint.
  TBitmap* BackgroundBitmap = nullptr;
  // Must be set before GetContentBounds runs, because the base version copies this rectangle as
  // the content bounds.
  TRect RecordsBounds;
  TRect RecordsContentBounds;
  int32_t ItemsOffset = 0;
  // Kept apart from Count, which is the number of items created so far. The base
  // CalculateVisibleCount resets it to 0, so a derived class has to work out the real number.
  int32_t VisibleCount = 0;

  TlxCustomGridTableViewInfo* OwnerViewInfo() const { return owner_view_info_; }
  TlxCustomGridTableView* GridView() const;
  TlxCustomGridTableViewData* ViewData() const;
  TlxCanvas& Canvas() const { return owner_view_info_->Canvas(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t TopRecordIndex() const { return owner_view_info_->TopRecordIndex(); }
  // For an index below Count the stored item (null when it has no record);
  // for Count a new item is made and appended.
  TlxCustomGridRecordViewInfo* Item(int32_t index);
  // Being const, it cannot append to items_ the way Item does, so it suits painting and hit
  // testing, where a lookup must not create rows. The result may be null.
  TlxCustomGridRecordViewInfo* ExistingItem(int32_t index) const;
  int32_t MaxItemCount() const;
  int32_t RecordIndexOf(int32_t item_index) const;
  int32_t ItemIndexOf(int32_t record_index) const;
  TlxGridTableDataCellViewInfo* IncSearchingCellViewInfo();
  void Paint(TlxCanvas& canvas);
  // Frees every record view info.
  void ClearItems();

  // --- overridable, in slot order --------------------------------------
  virtual void AfterCalculation();
  // The calculation hooks let a derived class prepare before the rows are placed and finish
  // afterwards, without replacing Calculate itself.
  virtual void PrepareCalculation();
  virtual void BeforeRecalculation();
  virtual void AfterOffset() {}
  // Drops the cached incremental-search cell before the rows move. The cache is a raw pointer into
  // a row, and scrolling can remove that row. An override must call this base version or clear the
  // flag itself.
  virtual void BeforeOffset() { is_inc_searching_cell_valid_ = false; }
  virtual void Calculate();
  virtual void GetBounds(TRect& rect) { rect = owner_view_info_->ClientBounds(); }
  virtual void GetContentBounds(TRect& rect) { rect = RecordsBounds; }
  virtual void CalculateIncSearchingCell();
  virtual void CalculateVisibleCount() { VisibleCount = 0; }
  virtual void GetCellAreaBounds(TlxCustomGridCellViewInfo* cell, TRect& rect);
  // Part of a chain: GetCellAutoHeight asks IsAutoHeight, which asks GetAutoHeightOption.
  // Overriding a link changes the answers of those that call it, but not of those it calls.
  virtual bool IsAutoHeight() { return GetAutoHeightOption(); }
  virtual bool GetCellAutoHeight() { return IsAutoHeight(); }
  virtual bool GetAutoHeightOption();
  virtual TBitmap* GetBackgroundBitmap();
  // Row geometry is left entirely to derived classes. GetRowLeft, GetRowTop and OffsetRow take an
  // index and must agree on its meaning, or a row scrolled with OffsetRow ends up away from where
  // GetRowTop places it.
  virtual int32_t GetRowLeft(int32_t index) = 0;
  virtual int32_t GetRowsHeightDelta(int32_t count) = 0;
  virtual int32_t GetRowTop(int32_t index) = 0;
  // Tests the items made, not the records in the data. A view that has records still counts as
  // empty here before its first layout and after ClearItems.
  virtual bool IsEmpty() { return items_.empty(); }
  virtual void OffsetRow(int32_t index, int32_t dy) = 0;
  virtual void ControlFocusChanged();
  virtual void UpdateDetailsVisibility(bool visible);
  virtual bool CanOffsetRecords(int32_t delta);
  // The base adds nothing, so a height of 20 stays 20. A derived class that draws lines between
  // rows adds their thickness here.
  virtual int32_t GetRowHeightWithGridLine(int32_t height) { return height; }
  virtual TlxCustomGridHitTest* GetHitTest(const TPoint& point);
  virtual TlxCustomGridRecordViewInfo* GetRecordViewInfo(TlxCustomGridRecord* record);
  virtual bool HasFixedRowHeight() { return false; }
  virtual void MainCalculate();
  virtual void OffsetRecords(int32_t delta);
  virtual void Offset(int32_t dx, int32_t dy);
  virtual void CalculateItem(TlxCustomGridRecordViewInfo* item, int32_t index);
  // The height of a record's row wherever it stands: a laid-out row
  // answers itself, any other is measured apart from the layout, and the
  // record's cache item keeps the height for the next layout.
  int32_t MeasureRecordHeight(int32_t record_index);

 protected:
  // Makes the view info of the record at RecordIndexOf(index) through the
  // record's view-info class.
  virtual std::unique_ptr<TlxCustomGridRecordViewInfo> CreateItem(int32_t index);

 private:
  // Takes a record index, whereas CreateItem takes an item index. With records 10 to 14 laid out
  // downwards, item 2 stands for record 12, so passing 2 here would build the wrong row.
  std::unique_ptr<TlxCustomGridRecordViewInfo> CreateRecordViewInfo(int32_t record_index);

  TlxCustomGridTableViewInfo* owner_view_info_;
  // Owns the rows. A slot can be null when there is no record for it, so every loop over the items
  // has to check before dereferencing.
  std::vector<std::unique_ptr<TlxCustomGridRecordViewInfo>> items_;
  // Points to a cell inside one of the rows and is not owned. Use it only while
  // is_inc_searching_cell_valid_ is true; null together with a true flag can then mean that no
  // such cell was found.
  TlxGridTableDataCellViewInfo* inc_searching_cell_ = nullptr;
  bool is_inc_searching_cell_valid_ = false;
};

// Keeps references to the canvas and the records view info, so both must outlive the painter. It
// suits a short-lived object made for one paint pass.
class TlxCustomGridRecordsPainter : public TObject {
 public:
  static constexpr TClass kClass{"TlxCustomGridRecordsPainter", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxCustomGridRecordsPainter(TlxCanvas& canvas, TlxCustomGridRecordsViewInfo& records_view_info)
      : canvas_(canvas), records_view_info_(records_view_info) {}
  virtual void Paint();

 private:
  TlxCanvas& canvas_;
  TlxCustomGridRecordsViewInfo& records_view_info_;
};

class TlxCustomGridTableViewInfoCacheItem;

// One laid-out row. It borrows the canvas, the background bitmap and the owner from the records
// view info, which must not be null. The record pointer can become null during the row's life
// through RecordDestroyed, so code that uses GridRecord has to allow for that.
class TlxCustomGridRecordViewInfo : public TlxCustomGridViewCellViewInfo {
 public:
  using TOwnerType = TlxGridRecordViewInfoTarget;
  static constexpr TClass kClass{"TlxCustomGridRecordViewInfo", &TlxCustomGridViewCellViewInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxCustomGridRecordViewInfo(TlxCustomGridRecordsViewInfo* records_view_info, TlxCustomGridRecord* record);
  // Unpacks both pointers and does not keep the target, so as far as this constructor is concerned
  // the target may be a temporary that dies right after the call.
  explicit TlxCustomGridRecordViewInfo(TlxGridRecordViewInfoTarget* target)
      : TlxCustomGridRecordViewInfo(target->RecordsViewInfo, target->Record) {}
  ~TlxCustomGridRecordViewInfo() override;

  TRect ExpandButtonBounds;
  TlxCustomGridRecord* GridRecord() const { return record_; }
  TlxCustomGridRecordsViewInfo* RecordsViewInfo() const { return records_view_info_; }
  // Hides the inherited accessor and goes through records_view_info_, which gives the table view
  // info without a cast.
  TlxCustomGridTableViewInfo* OwnerViewInfo() const { return records_view_info_->OwnerViewInfo(); }
  TlxCustomGridTableView* GridView() const;
  TlxCustomGridTableViewInfoCacheItem* CacheItem() const;
  bool IsRecordViewInfoAssigned() const { return is_record_view_info_assigned_; }
  bool Expanded();
  bool Focused() const;
  // Not const, unlike Focused, because the answer can be cached on first use. CalculateSelected is
  // the overridable part that works it out.
  bool Selected();
  int32_t Index() const;
  void RecalculateInPlace();
  // The record is being freed (a data change); the view info shows
  // nothing until the layout is rebuilt.
  void RecordDestroyed() { record_ = nullptr; }

  // --- overrides -----------------------------------------------------------
  TBitmap* GetBackgroundBitmap() override { return records_view_info_->BackgroundBitmap; }
  TlxCanvas& GetCanvas() override { return records_view_info_->Canvas(); }
  int32_t GetHeight() const override;
  const TClass* GetHitTestClass() const override;
  const TClass* GetPainterClass() const override;
  bool GetVisible() override;
  void InitHitTest(TlxCustomGridHitTest* hit_test) override;
  // Has to move every rectangle the row keeps, ExpandButtonBounds included. One left behind would
  // make the button draw and react at its old place after a scroll.
  void Offset(int32_t dx, int32_t dy) override;
  void BeforeRecalculation() override;
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override;
  bool MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) override;

  // --- overridable, in slot order --------------------------------------
  virtual void CalculateExpandButtonBounds(TRect& rect) { rect = TRect(); }
  virtual bool CalculateSelected();
  virtual bool HasExpandButtonHitTest() { return true; }
  virtual void ControlFocusChanged() {}
  virtual bool GetAutoHeight() { return false; }
  // Falls back to GetRecordAreaBounds, which falls back to BoundsRect. Narrowing the record area
  // in a derived class therefore narrows the bitmap area too, but not the focus rectangle, which
  // reads BoundsRect directly.
  virtual void GetBackgroundBitmapBounds(TRect& rect) { GetRecordAreaBounds(rect); }
  virtual bool CellHasBackgroundBitmap(TlxCustomGridCellViewInfo* /*cell*/) { return HasBackgroundBitmap(); }
  virtual void GetRecordAreaBounds(TRect& rect) { rect = BoundsRect; }
  virtual void GetExpandButtonAreaBounds(TRect& rect) { rect = TRect(); }
  virtual void GetFocusRectBounds(TRect& rect) { rect = BoundsRect; }
  virtual bool HideFocusRectOnExit();
  virtual bool ShowFocusRect();
  virtual bool CanClick(TlxCustomGridHitTest* hit_test);
  virtual bool IsDetailVisible(TlxCustomGridView* /*detail*/) { return false; }
  virtual void UpdateDetailsVisibility(bool /*visible*/) {}
  virtual bool ProcessClick(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift);
  virtual void GetInvalidationBounds(TlxCustomGridTableItem* item, TRect& rect);
  virtual void GetItemBounds(TlxCustomGridTableItem* /*item*/, TRect& rect) { rect = TRect(); }
  // The base row has no cells, so it answers null here and an empty rectangle in GetItemBounds.
  // Callers must handle both, and a row type with cells should override the two together.
  virtual TlxGridTableDataCellViewInfo* GetCellViewInfoByItem(TlxCustomGridTableItem* /*item*/) { return nullptr; }
  virtual void CalculateAt(int32_t left, int32_t top);
  virtual bool ProcessDialogChar(char16_t /*ch*/) { return false; }

 private:
  TlxCustomGridRecordsViewInfo* records_view_info_;
  TlxCustomGridRecord* record_;
  bool is_record_view_info_assigned_ = false;
  bool selected_cache_ = false;
  // A separate flag is needed because false in selected_cache_ could mean either not selected or
  // not yet worked out. Whatever changes the selection has to clear it, or the row keeps its old
  // look.
  bool is_selected_cache_valid_ = false;
};

class TlxCustomGridRecordPainter : public TlxCustomGridCellPainter {
 public:
  static constexpr TClass kClass{"TlxCustomGridRecordPainter", &TlxCustomGridCellPainter::kClass,
                                 &ConstructInstance<TlxCustomGridRecordPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridCellPainter::TlxCustomGridCellPainter;

  // An unchecked cast, so this painter and those derived from it may only be created for a record
  // view info. TlxCustomGridTablePainter::TableViewInfo relies on the same kind of pairing.
  TlxCustomGridRecordViewInfo& RecordViewInfo() const { return static_cast<TlxCustomGridRecordViewInfo&>(ViewInfo()); }
  void AfterPaint() override;
  void BeforePaint() override;
  void DrawBackground() override;
  // Empty on purpose: a plain row has no text or content of its own to draw in this step. Its
  // drawing belongs to the background step and to the hooks before and after painting.
  void DoPaint() override {}

  virtual void DrawExpandButton();
  virtual bool IsExpandButtonPaintedFirst() { return false; }
  virtual void DrawFocusRect();
  // The record under a drag with DragHighlighting (IsHighlighted) gets a
  // frame of this width inside its focus bounds.
  static constexpr int32_t kDropTargetFrameWidth = 2;
  void DrawDropTargetFrame();
};

// Created through its class record with a plain view info as owner, and TableViewInfo then casts
// that owner without a check. Only a table view info may own a site.
class TlxNavigatorSiteViewInfo : public TlxCustomGridViewCellViewInfo {
 public:
  static constexpr TClass kClass{"TlxNavigatorSiteViewInfo", &TlxCustomGridViewCellViewInfo::kClass,
                                 &ConstructInstance<TlxNavigatorSiteViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewCellViewInfo::TlxCustomGridViewCellViewInfo;
  ~TlxNavigatorSiteViewInfo() override;

  TlxCustomGridTableViewInfo* TableViewInfo() const {
    return static_cast<TlxCustomGridTableViewInfo*>(OwnerViewInfo());
  }
  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  int32_t GetHeight() const override;
  int32_t GetWidth() const override;
  bool GetVisible() override;
  const TClass* GetHitTestClass() const override;
  bool GetHotTrack() override { return true; }
  const TClass* GetPainterClass() const override;
  void GetViewParams(TlxPaintParams& params) override;
  // The mouse overrides exist because the navigator buttons live inside this cell. MouseLeave
  // belongs to the set, since a button left hot or pressed would otherwise keep that look once the
  // pointer is gone.
  bool MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) override;
  bool MouseMove(TlxCustomGridHitTest* hit_test, TShiftState shift) override;
  bool MouseUp(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) override;
  void MouseLeave() override;
};

class TlxNavigatorSitePainter : public TlxCustomGridCellPainter {
 public:
  static constexpr TClass kClass{"TlxNavigatorSitePainter", &TlxCustomGridCellPainter::kClass,
                                 &ConstructInstance<TlxNavigatorSitePainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridCellPainter::TlxCustomGridCellPainter;
  // Takes the site out of the clip region, which keeps anything painted later in the same pass
  // from drawing over the navigator.
  bool ExcludeFromClipRect() override { return true; }
};

class TlxCustomGridTablePainter : public TlxCustomGridPainter {
 public:
  static constexpr TClass kClass{"TlxCustomGridTablePainter", &TlxCustomGridPainter::kClass,
                                 &ConstructInstance<TlxCustomGridTablePainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridPainter::TlxCustomGridPainter;

  TlxCustomGridTableViewInfo* TableViewInfo() const { return static_cast<TlxCustomGridTableViewInfo*>(ViewInfo()); }
  // Moves the records by `records_shift` pixels or the content by (dx,
  // dy): scrolls the window when it can, else repaints the view.
  void Scroll(int32_t records_shift, int32_t dx, int32_t dy);

  void DrawBackground() override;
  void BeforePaint() override;
  void PaintContent() override;
  void DrawFocusRect(const TRect& rect, bool hide_when_inactive) override;

  // --- overridable, in slot order --------------------------------------
  virtual bool CanScrollWindow();
  virtual void DrawFilterBox();
  virtual void DrawNoDataInfoText();
  virtual void DrawNavigator();
  virtual void DrawRecords();
  virtual void ScrollRecords(int32_t dy);
  virtual void ScrollContent(int32_t dx, int32_t dy);
};

class TlxDataFilterCriteria;
class TlxCustomGridTableFiltering;
class TlxGridFilterButtonsViewInfo;

// The filter box: the band that shows the view's filter as text, with its
// close, activate, customize and drop-down buttons (grid_filter_box_win.h).
class TlxGridFilterViewInfo : public TlxCustomGridPartViewInfo {
 public:
  static constexpr TClass kClass{"TlxGridFilterViewInfo", &TlxCustomGridPartViewInfo::kClass,
                                 &ConstructInstance<TlxGridFilterViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TlxGridFilterViewInfo(TlxCustomGridViewInfo* owner_view_info);
  // Defined out of line because TlxGridFilterButtonsViewInfo is only forward-declared here, and
  // buttons_view_info_ needs the complete type to delete it.
  ~TlxGridFilterViewInfo() override;

  TlxGridFilterButtonsViewInfo* ButtonsViewInfo() const { return buttons_view_info_.get(); }
  TlxDataFilterCriteria& Criteria() const;
  TlxCustomGridTableFiltering* Filtering() const;
  // The filter has conditions, whether or not it is switched on.
  bool FilterHasItems() const;

  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  TlxGridPartAlignment GetAlignment() override;
  // Together with IsScrollable answering false, this makes the box follow the width of the view
  // and stay in place while the records scroll sideways.
  bool IsAutoWidth() override { return true; }
  bool IsScrollable() override { return false; }
  TlxAlignmentVert GetTextAlignVert() const override { return vaCenter; }
  TBitmap* GetBackgroundBitmap() override;
  void GetViewParams(TlxPaintParams& params) override;
  void GetText(std::string& text) override;
  void GetTextAreaBounds(TRect& rect) override;
  bool GetVisible() override;
  const TClass* GetHitTestClass() const override;
  bool GetHotTrack() override;
  bool HasPopup() override { return true; }
  bool IsHitTestOwn(TlxCustomGridHitTest* hit_test) override;
  bool InvalidateOnStateChange() override { return false; }
  void MouseStateChanged(TlxGridCellMouseState prev_state) override;
  const TClass* GetPainterClass() const override;
  // Default arguments of a virtual function come from the static type of the call, not from the
  // override that runs. They must stay equal to those in the base declaration, or the same call
  // would behave differently through a base pointer.
  void Calculate(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1) override;
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override;

  // --- overridable, in slot order --------------------------------------
  virtual void GetButtonsAreaBounds(TRect& rect) { rect = BoundsRect; }
  virtual const TClass* GetButtonsViewInfoClass() const;

 private:
  std::unique_ptr<TlxGridFilterButtonsViewInfo> buttons_view_info_;
};

// Declared with the navigator's buttons (grid_navigator_win.h).
class TlxNavigatorViewInfo;

// Adds no drawing of its own. It gives the bands a painter class separate from that of ordinary
// cells, from which a band can derive.
class TlxCustomGridPartPainter : public TlxCustomGridCellPainter {
 public:
  static constexpr TClass kClass{"TlxCustomGridPartPainter", &TlxCustomGridCellPainter::kClass,
                                 &ConstructInstance<TlxCustomGridPartPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridCellPainter::TlxCustomGridCellPainter;
};

class TlxCustomGridTableViewInfoCacheItem : public TlxCustomGridViewInfoCacheItem {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableViewInfoCacheItem", &TlxCustomGridViewInfoCacheItem::kClass,
                                 &ConstructInstance<TlxCustomGridTableViewInfoCacheItem>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewInfoCacheItem::TlxCustomGridViewInfoCacheItem;

  // Meaningful only while IsHeightAssigned is true; otherwise it returns 0 or an outdated height.
  int32_t CachedHeight() const { return cached_height_; }
  bool IsHeightAssigned() const { return is_height_assigned_; }
  // Sets the flag along with the value, so a stored height of 0 still counts as assigned.
  void SetCachedHeight(int32_t value) {
    cached_height_ = value;
    is_height_assigned_ = true;
  }
  // Clears only the flag. After SetCachedHeight(20) and this call, CachedHeight still returns 20
  // but IsHeightAssigned is false, so the row must be measured again. The argument is ignored
  // because there is no master value to keep.
  void UnassignValues(bool /*keep_master*/) override { is_height_assigned_ = false; }

 private:
  int32_t cached_height_ = 0;
  bool is_height_assigned_ = false;
};

// The cache of a record-based view: one item per record index, of the
// class the record asks for.
class TlxCustomGridTableViewInfoCache : public TlxCustomGridViewInfoCache {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableViewInfoCache", &TlxCustomGridViewInfoCache::kClass,
                                 &ConstructInstance<TlxCustomGridTableViewInfoCache>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewInfoCache::TlxCustomGridViewInfoCache;

  // The class can differ from one record index to the next, so code that reads an item must not
  // assume one concrete type for the whole cache.
  const TClass* GetItemClass(int32_t index) const override;

 protected:
  std::unique_ptr<TlxCustomGridViewInfoCacheItem> CreateItem(const TClass* item_class, int32_t index) override;
};
