/*
 * Lays out a grid view, paints it and keeps its per-record values. A layout runs through
 * MainCalculate: it finds the mouse, places the site, lets the virtual Calculate do the work, then
 * updates scroll bars and decides whether the site is shown. Painting starts with the whole client
 * area as background, takes away what is excluded and fills the rest, so it relies on the client
 * bounds the latest layout stored. The flags for calculating and measuring are shared state: they
 * stop nested layouts and keep measuring from showing or hiding the site.
 */
#include "grid/framework/grid_view_info_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bitmap.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/canvas/region_win.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/system/control_unit_win.h"

// --- TlxCustomGridViewInfo ---------------------------------------------------

TlxCustomGridViewInfo::TlxCustomGridViewInfo(TlxCustomGridView* grid_view) : TlxGridViewHandler(grid_view) {}

TlxCustomGridViewInfo::~TlxCustomGridViewInfo() { DestroySite(); }

// The site comes first, so an override of CreateViewInfos can already use it. Both steps call
// virtual methods, which a constructor of this class could not dispatch to a descendant.
void TlxCustomGridViewInfo::Initialize() {
  CreateSite();
  CreateViewInfos();
}

// Kept out of the destructor because DestroyViewInfos is virtual: called from there, it would no
// longer reach a descendant's override.
void TlxCustomGridViewInfo::BeforeDestruction() { DestroyViewInfos(false); }

void TlxCustomGridViewInfo::CreateSite() { site_ = lxCreatePart<TlxGridSite>(GetSiteClass(), this); }

// reset() clears the pointer before it deletes, so code called back while the site is being
// destroyed finds Site() null.
void TlxCustomGridViewInfo::DestroySite() { site_.reset(); }

bool TlxCustomGridViewInfo::HasSiteClientBounds() const { return !site_client_bounds_.IsEmpty(); }

// Needs a site: call it only between Initialize and the destruction of the site.
TlxCanvas& TlxCustomGridViewInfo::Canvas() const { return site_->CurrentCanvas(); }

TRect TlxCustomGridViewInfo::ClientBounds() {
  // Bounds set by FixClientBounds win over the virtual GetClientBounds until ResetViewInfos drops
  // them.
  if (has_fixed_client_bounds_)
    return fixed_client_bounds_;
  TRect bounds;
  GetClientBounds(bounds);
  return bounds;
}

int32_t TlxCustomGridViewInfo::ClientHeight() { return ClientBounds().Height(); }

int32_t TlxCustomGridViewInfo::ClientWidth() { return ClientBounds().Width(); }

bool TlxCustomGridViewInfo::IsInternal() const {
  if (GetIsInternalUse())
    return true;
  // A detail inside an internal master is internal too, at any depth: with C in B in A and only A
  // marked internal, C asks B, B asks A, and the answer is true.
  TlxCustomGridView* master = GridView()->MasterGridView();
  return master != nullptr && master->ViewInfo() != nullptr && master->ViewInfo()->IsInternal();
}

void TlxCustomGridViewInfo::FixClientBounds(const TRect& rect) {
  fixed_client_bounds_ = rect;
  has_fixed_client_bounds_ = true;
}

TWinControl* TlxCustomGridViewInfo::SiteParentControl() const {
  TlxCustomGridView* master = GridView()->MasterGridView();
  // A detail's site is a child of its master's site; a top-level view's site sits directly on the
  // grid.
  if (master != nullptr)
    return master->Site();
  return GridView()->Grid();
}

// The list does not own the cells and does not look for duplicates: a cell added twice has two
// entries.
void TlxCustomGridViewInfo::AddLiveCell(TlxCustomGridCellViewInfo* cell) { live_cells_.push_back(cell); }

bool TlxCustomGridViewInfo::IsCellAlive(const TlxCustomGridCellViewInfo* cell) const {
  // Compares addresses without dereferencing the cell, so the question can be asked about a
  // pointer whose cell may already be gone.
  return std::find(live_cells_.begin(), live_cells_.end(), cell) != live_cells_.end();
}

void TlxCustomGridViewInfo::RemoveLiveCell(TlxCustomGridCellViewInfo* cell, bool all) {
  if (all) {
    std::erase(live_cells_, cell);
    return;
  }
  // Takes out one entry. A cell added twice is still alive after one such call, and gone after a
  // second call or one call with `all`.
  const auto found = std::find(live_cells_.begin(), live_cells_.end(), cell);
  if (found != live_cells_.end())
    live_cells_.erase(found);
}

void TlxCustomGridViewInfo::AddHScrollBarHeight(int32_t& height) const {
  if (site_ != nullptr && site_->IsHScrollBarShown() && site_->HScrollBar() != nullptr)
    height += site_->HScrollBar()->Height();
}

void TlxCustomGridViewInfo::UpdateMousePos() {
  // A parked site keeps the last known position, since this returns before the reset below.
  if (site_ == nullptr || site_->IsParked())
    return;
  // Reset first, so each early way out below leaves the view info without a position rather than
  // with a stale one.
  mouse_pos_ = TPoint(kLxGridNoMousePos, kLxGridNoMousePos);
  if (!site_->HandleAllocated() || site_->ComponentState().Contains(csDesigning) ||
      GridView()->ComponentState().Contains(csDesigning))
    return;
  if (const std::optional<TPoint> cursor = CursorPosOverSite())
    mouse_pos_ = site_->ScreenToClient(*cursor);
}

// Every layout asks where the pointer is, and asking the window server is a
// round trip (under Wine also one to the X server) that costs more than
// laying out a page. The application follows the pointer over its controls
// (mouse moves, mouse leave, idle): over another control no cell of this
// site can be under it, and over this site its last move is where it is.
// Without an application nobody follows it, and the system is asked.
std::optional<TPoint> TlxCustomGridViewInfo::CursorPosOverSite() const {
  const TApplication* application = CurrentApplication();
  if (application == nullptr) {
    TPoint cursor;
    lxGetCursorPosSafe(cursor);
    return cursor;
  }
  TControl* under_pointer = application->MouseControl();
  if (under_pointer == nullptr || !site_->ContainsControl(under_pointer))
    return std::nullopt;
  // Screen coordinates, like the system's answer above: UpdateMousePos converts either result with
  // ScreenToClient.
  return application->LastMousePos();
}

void TlxCustomGridViewInfo::UpdateSiteVisibility(bool can_show) {
  // An internal view, or one that is only being measured, must not show or hide its site.
  if (!CanUpdateScreenState())
    return;
  // Counts decisions, not actual changes: hiding a site that is already hidden adds one as well.
  ++site_visibility_updates_;
  // While this flag is up IsIdle answers false, so code called during the change can tell that the
  // view is busy.
  TStateScope changing(is_visibility_changing_, true);
  ChangeSiteVisibility(can_show && GridView()->IsVisible());
}

int32_t TlxCustomGridViewInfo::GetFontHeight(TFont* font) {
  TlxCanvas& canvas = Canvas();
  // The canvas keeps this font after the call. With a null font the text is measured in whatever
  // font the canvas has now.
  if (font != nullptr)
    canvas.Font().Assign(font);
  return canvas.MeasureTextHeight("Qq");
}

void TlxCustomGridViewInfo::GetNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) {
  // Makes CanUpdateScreenState answer false, so a layout run for measuring leaves the site's
  // visibility alone.
  TStateScope sizing(is_size_calculating_, true);
  CalculateNaturalHeight(max_size, height, fully_visible);
}

void TlxCustomGridViewInfo::GetNaturalWidth(int32_t max_width, int32_t& width) {
  TStateScope sizing(is_size_calculating_, true);
  CalculateNaturalWidth(max_width, width);
}

void TlxCustomGridViewInfo::MainCalculate(const TRect& bounds) {
  // A layout asked for from within a layout is dropped, not queued; otherwise a callback during
  // SetBounds or Calculate could recurse.
  if (is_calculating_)
    return;
  // Runs before the flag goes up, so IsCalculating still answers false inside an override.
  PrepareCalculation();
  is_calculating_ = true;
  {
    // Runs when the block is left, by an exception too, so the flag cannot stay up and block later
    // layouts. It is lowered before AfterCalculation, so a layout asked for from there is carried
    // out instead of dropped.
    TScopeExit finish([this] {
      is_calculating_ = false;
      AfterCalculation();
      UpdateSiteVisibility(true);
    });
    if (site_ != nullptr) {
      // The site is placed before its client bounds are read, because Calculate lays out inside
      // them. Bounds of (10, 20, 210, 120) give a site at 10, 20 that is 200 wide and 100 high.
      site_->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
      site_client_bounds_ = site_->GetClientBounds();
    }
    Calculate();
  }
  // A data change that arrived during the calculation was held back: run
  // it now, so the records match the data controller's rows again.
  GridView()->RunHeldDataChange();
}

void TlxCustomGridViewInfo::Recalculate() {
  if (site_ != nullptr)
    MainCalculate(site_->BoundsRect());
}

void TlxCustomGridViewInfo::CreateViewInfos() {
  if (!GridView()->ComponentState().Contains(csDesigning))
    return;
  const TClass* selector_class = GetDesignSelectorViewInfoClass();
  if (selector_class == nullptr || !selector_class->InheritsFrom(&TlxCustomGridCellViewInfo::kClass))
    return;
  design_selector_.reset(static_cast<TlxGridDesignSelectorViewInfo*>(selector_class->CreateInstance(this)));
}

void TlxCustomGridViewInfo::DestroyViewInfos(bool /*is_recreating*/) { design_selector_.reset(); }

void TlxCustomGridViewInfo::ResetViewInfos() {
  // Without this, ClientBounds would go on answering with the rectangle fixed for the old view
  // infos.
  has_fixed_client_bounds_ = false;
  DestroyViewInfos(true);
  CreateViewInfos();
}

// Made only at design time (CreateViewInfos), which this program never is.
const TClass* TlxCustomGridViewInfo::GetDesignSelectorViewInfoClass() const {
  return &TlxGridDesignSelectorViewInfo::kClass;
}

bool TlxCustomGridViewInfo::CanUnparentSite() const {
  TlxCustomGridView* view = GridView();
  TlxCustomGrid* grid = view->Grid();
  // With no grid, no focused view, or a view being destroyed, there is no focus to protect.
  if (grid == nullptr || view->GetIsDestroying() || grid->FocusedView() == nullptr)
    return true;
  if (site_ != nullptr && site_->Focused())
    return false;
  // Unparenting a site that holds the focused view's site would take the
  // keyboard focus away with it.
  TlxGridSite* focused_site = grid->FocusedView()->Site();
  return site_ == nullptr || focused_site == nullptr || !site_->ContainsControl(focused_site);
}

const TClass* TlxCustomGridViewInfo::GetSiteClass() const { return &TlxGridSite::kClass; }

void TlxCustomGridViewInfo::AfterCalculation() {
  TlxCustomGridController* controller = Controller();
  if (controller == nullptr)
    return;
  // Runs at the end of a layout, on the way out of MainCalculate. An internal view leaves the
  // scroll bars alone.
  if (!IsInternal())
    controller->UpdateScrollBars(true);
  if (CanCheckCoordinates())
    controller->CheckCoordinates();
}

void TlxCustomGridViewInfo::Calculate() {
  if (design_selector_ == nullptr)
    return;
  TPoint position;
  GetDesignSelectorPos(position);
  design_selector_->Calculate(position.X, position.Y);
}

void TlxCustomGridViewInfo::CalculateNaturalHeight(const TSize& /*max_size*/, int32_t& height,
                                                   bool& /*fully_visible*/) {
  // Only adds the scroll bar to the height passed in; `max_size` is not applied and
  // `fully_visible` stays as the caller set it.
  AddHScrollBarHeight(height);
}

void TlxCustomGridViewInfo::CalculateNaturalWidth(int32_t max_width, int32_t& width) {
  if (site_ != nullptr && site_->IsVScrollBarShown() && site_->VScrollBar() != nullptr)
    width += site_->VScrollBar()->Width();
  // The limit is applied after the scroll bar is added: a width of 190 and a bar of 17 make 207,
  // which a maximum of 200 cuts to 200.
  width = std::min(width, max_width);
}

TlxCustomGridHitTest* TlxCustomGridViewInfo::GetHitTest(const TPoint& point) {
  TlxCustomGridHitTest* hit_test = lxGridGetHitTest<TlxGridViewNoneHitTest>(point);
  InitHitTest(hit_test);
  return hit_test;
}

TBitmap* TlxCustomGridViewInfo::GetBackgroundBitmap() {
  TlxCustomGridBackgroundBitmaps* bitmaps = GridView()->BackgroundBitmaps();
  return bitmaps != nullptr ? bitmaps->GetBitmap(TlxCustomGridBackgroundBitmaps::kBackground) : nullptr;
}

TColor TlxCustomGridViewInfo::GetBackgroundColor() {
  TlxPaintParams params;
  GridView()->Styles()->GetViewParams(TlxCustomGridViewStyles::kBackground, nullptr, nullptr, params);
  return params.Color;
}

void TlxCustomGridViewInfo::GetDesignSelectorPos(TPoint& point) const {
  point = TPoint(site_client_bounds_.Left, site_client_bounds_.Top);
}

bool TlxCustomGridViewInfo::CanUpdateScreenState() const { return !IsInternal() && !is_size_calculating_; }

void TlxCustomGridViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  // A hit test of another kind, or a null one, fails the cast and is left untouched.
  if (auto* view_hit_test = dynamic_cast<TlxCustomGridViewHitTest*>(hit_test))
    view_hit_test->GridView = GridView();
}

void TlxCustomGridViewInfo::ChangeSiteVisibility(bool visible) {
  // Copes with a missing site itself, so it may come before the test for one.
  UpdateMousePos();
  if (site_ == nullptr)
    return;
  if (visible) {
    site_->SetParent(SiteParentControl());
    return;
  }
  // Parking changes only the left edge, so the size survives; the next MainCalculate sets the
  // bounds again and brings the site back.
  if (!CanUnparentSite()) {
    // Still parented, so the focus stays with it; far off to the right it
    // is out of sight.
    site_->SetBounds(kLxGridParkedSiteLeft, site_->Top(), site_->Width(), site_->Height());
    return;
  }
  // The site is only detached. It stays owned here, and showing it again gives it back its parent.
  site_->SetParent(nullptr);
}

TlxCustomGridHitTest* TlxCustomGridViewInfo::GetHitTestAtPoint(const TPoint& point) {
  TlxCustomGridController* controller = Controller();
  // The customization form lies over the site, so it is asked first. Its bounds are compared in
  // screen coordinates, hence the conversion and the need for a window handle.
  if (controller != nullptr && controller->HasCustomizationForm() && site_ != nullptr && site_->HandleAllocated() &&
      controller->CustomizationFormBounds().Contains(site_->ClientToScreen(point))) {
    TlxCustomGridHitTest* hit_test = lxGridGetHitTest<TlxGridCustomizationFormHitTest>(point);
    InitHitTest(hit_test);
    return hit_test;
  }
  // The design selector comes before the view's own parts; a null answer from it passes the point
  // on to GetHitTest.
  if (design_selector_ != nullptr) {
    if (TlxCustomGridHitTest* hit_test = design_selector_->GetHitTest(point))
      return hit_test;
  }
  return GetHitTest(point);
}

// --- TlxCustomGridPainter ----------------------------------------------------

TlxCustomGridPainter::TlxCustomGridPainter(TlxCustomGridView* grid_view) : TlxGridViewHandler(grid_view) {}

TlxCustomGridPainter::~TlxCustomGridPainter() = default;

TlxCustomGridViewInfo* TlxCustomGridPainter::ViewInfo() const {
  // Hides the base class's ViewInfo, which is not virtual: during a Paint with another view info,
  // a call through TlxGridViewHandler still gets the view's own.
  return view_info_ != nullptr ? view_info_ : GridView()->ViewInfo();
}

TlxCanvas& TlxCustomGridPainter::Canvas() const { return canvas_ != nullptr ? *canvas_ : ViewInfo()->Canvas(); }

void TlxCustomGridPainter::Paint(TlxCanvas* canvas, TlxCustomGridViewInfo* view_info) {
  canvas_ = canvas;
  view_info_ = view_info;
  // Both pointers are borrowed for one Paint. They are cleared on an exception too, so Canvas and
  // ViewInfo fall back to the view's own afterwards.
  TScopeExit clear([this] {
    canvas_ = nullptr;
    view_info_ = nullptr;
  });
  TlxCustomGridController* controller = Controller();
  if (controller != nullptr)
    controller->BeforePaint();
  BeforePaint();
  PaintContent();
  AfterPaint();
  if (controller != nullptr)
    controller->AfterPaint();
}

void TlxCustomGridPainter::ExcludeFromBackground(const TRect& rect) {
  // Works only between BeforePaint and AfterPaint, while the region exists. With a client area of
  // 200 by 100, excluding the rectangle (0, 0, 200, 20) leaves rows 20 to 99 to be filled.
  if (background_region_ != nullptr)
    background_region_->CombineWith(TlxRegion(rect), roSubtract);
}

void TlxCustomGridPainter::UpdateSite() {
  if (TlxGridSite* site = GridView()->Site())
    site->Update();
}

void TlxCustomGridPainter::InvalidateRect(const TRect& rect) {
  if (TlxGridSite* site = GridView()->Site())
    site->InvalidateRect(rect, false);
}

void TlxCustomGridPainter::InvalidateRegion(TlxRegion* region) {
  if (TlxGridSite* site = GridView()->Site(); site != nullptr && region != nullptr)
    site->InvalidateRegion(region, false);
}

void TlxCustomGridPainter::DrawBackground() {
  if (background_region_ == nullptr)
    return;
  TlxCanvas& canvas = Canvas();
  TlxCustomGridViewInfo* view_info = ViewInfo();
  if (TBitmap* bitmap = view_info->GetBackgroundBitmap(); bitmap != nullptr && !bitmap->Empty()) {
    // Tiling covers the whole client area, so the clip is narrowed to the uncovered region to
    // protect cells already painted, then put back.
    std::unique_ptr<TlxRegion> saved_clip = canvas.CopyClipRegion();
    canvas.ApplyClipRegion(*background_region_, roIntersect);
    canvas.FillRectTiled(view_info->SiteClientBounds(), bitmap);
    canvas.ApplyClipRegion(std::move(saved_clip), roSet);
    return;
  }
  canvas.FillRegionColor(background_region_->Handle(), view_info->GetBackgroundColor());
}

void TlxCustomGridPainter::AfterPaint() {
  DrawBackground();
  // The region goes once it is drawn, so a later ExcludeFromBackground has no effect until the
  // next BeforePaint.
  background_region_.reset();
  if (before_paint_clip_region_ != nullptr)
    Canvas().ApplyClipRegion(std::move(before_paint_clip_region_), roSet);
}

void TlxCustomGridPainter::BeforePaint() {
  // Saved so that AfterPaint can undo whatever clipping the painting of the content leaves behind.
  before_paint_clip_region_ = Canvas().CopyClipRegion();
  background_region_ = std::make_unique<TlxRegion>(ViewInfo()->SiteClientBounds());
  if (TlxGridDesignSelectorViewInfo* selector = ViewInfo()->DesignSelectorViewInfo())
    selector->Paint(&Canvas());
}

void TlxCustomGridPainter::DrawFocusRect(const TRect& rect, bool hide_when_inactive) {
  TlxCanvas& canvas = Canvas();
  if (GridView()->IsGridFocused()) {
    canvas.DrawFocusFrame(rect);
    return;
  }
  if (hide_when_inactive)
    return;
  // An inverted one-pixel frame: top and bottom rows, then the columns
  // between them, so no corner is inverted twice.
  canvas.InvertRect(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
  canvas.InvertRect(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
  // For the rectangle (0, 0, 10, 5) the rows take y 0 and 4 with 10 pixels each, and the columns y
  // 1 to 3 with 3 each: 26 pixels, each inverted once. A second inversion would restore a pixel.
  canvas.InvertRect(TRect(rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1));
  canvas.InvertRect(TRect(rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1));
}

// --- TlxCustomGridViewInfoCache ----------------------------------------------

TlxCustomGridViewInfoCache::~TlxCustomGridViewInfoCache() = default;

TlxCustomGridViewInfoCacheItem* TlxCustomGridViewInfoCache::GetExistingItem(int32_t index) const {
  // Unlike Item, this neither grows the cache nor creates an item, so it suits callers that only
  // look.
  if (index < 0 || index >= Count())
    return nullptr;
  return items_.Existing(index);
}

TlxCustomGridViewInfoCacheItem* TlxCustomGridViewInfoCache::Item(int32_t index) {
  if (index < 0)
    return nullptr;
  // Indexes start at 0, so Item(4) needs 5 slots. The item itself is made on first use, and the
  // result is null if CreateItem made none.
  items_.Grow(index + 1);
  std::unique_ptr<TlxCustomGridViewInfoCacheItem>& slot = items_.Slot(index);
  if (slot == nullptr)
    slot = CreateItem(GetItemClass(index), index);
  return slot.get();
}

std::unique_ptr<TlxCustomGridViewInfoCacheItem> TlxCustomGridViewInfoCache::CreateItemOfClass(const TClass* item_class,
                                                                                              int32_t index) {
  // Checked before the cast below, which does no checking of its own; a missing, abstract or
  // unrelated class gives null.
  if (item_class == nullptr || item_class->IsAbstract() ||
      !item_class->InheritsFrom(&TlxCustomGridViewInfoCacheItem::kClass))
    return nullptr;
  std::unique_ptr<TlxCustomGridViewInfoCacheItem> item(
      static_cast<TlxCustomGridViewInfoCacheItem*>(item_class->CreateInstance(this)));
  // The factory passes only the owner, and that constructor leaves the index at -1.
  item->index_ = index;
  return item;
}

void TlxCustomGridViewInfoCache::SetCount(int32_t count) { items_.Reset(count); }

void TlxCustomGridViewInfoCache::Clear() { items_.Clear(); }

void TlxCustomGridViewInfoCache::UnassignValues(bool keep_master) {
  // Clearing an item can lead back here through another cache; the flag ends such a round.
  if (is_unassigning_values_)
    return;
  TStateScope unassigning(is_unassigning_values_, true);
  items_.ForEachExisting([keep_master](TlxCustomGridViewInfoCacheItem& item) { item.UnassignValues(keep_master); });
  if (keep_master)
    return;
  // The master rows measured this detail: their cached sizes are stale too.
  for (TlxCustomGridView* view = GridView(); view->IsDetail(); view = view->MasterGridView()) {
    TlxCustomGridView* master = view->MasterGridView();
    if (master == nullptr)
      break;
    // With C in B in A, clearing C's cache clears B's row that holds C, then A's row that holds B.
    // A row of -1 means there is none to clear, but the walk goes on upwards.
    const int32_t master_row = view->MasterRowIndex();
    if (master_row != -1 && master->ViewInfoCache() != nullptr)
      master->ViewInfoCache()->Item(master_row)->UnassignValues(false);
  }
}
