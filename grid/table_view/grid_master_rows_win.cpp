/*
 * Measures, places, paints and hit-tests data rows that can hold a detail view below their cells.
 * A row's constructor loads the active detail and hands its details site a context of values and
 * callbacks; measuring then runs from PrepareDetailsSite, which sets the height limit, to the
 * site's Heights. Results are kept in the record's cache item, so that a later row for the same
 * record can reuse them, and the same item carries a destroyed site's saved info to its successor.
 * Calculate places the expand button cell first, then the site and the details area beside it.
 */
#include "grid/table_view/grid_master_rows_win.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

void TlxGridMasterTableViewInfoCacheItem::StoreDetailsSiteCachedInfo(
    std::unique_ptr<TlxCustomGridDetailsSiteViewInfoCachedInfo> info) {
  // A destructor must not raise: a stale object here is a fault of the
  // site's life cycle, reported while debugging, and the new one wins.
#ifndef NDEBUG
  if (details_site_cached_info_ != nullptr)
    OutputDebugStringA("CacheItem.IsDetailsSiteCachedInfoAssigned\n");
#endif
  // Takes ownership, and the assignment destroys an info that was still waiting here. The
  // constructor of the next site for the record takes the stored one out again.
  details_site_cached_info_ = std::move(info);
}

// Forgets the measured site sizes so that the next site measures afresh. The saved site info is
// not a measurement and is left alone here.
void TlxGridMasterTableViewInfoCacheItem::UnassignValues(bool keep_master) {
  TlxGridTableViewInfoCacheItem::UnassignValues(keep_master);
  details_site_heights_.reset();
  details_site_width_.reset();
}

TlxGridDetailsSiteViewInfo::TlxGridDetailsSiteViewInfo(TlxGridLevel* master_level, TlxGridDetailsSiteContext context)
    : TlxCustomGridDetailsSiteViewInfo(master_level), context_(std::move(context)) {
  // The parameter has been moved from by now, so the body must read `context_` and not `context`.
  if (context_.CacheItem != nullptr && context_.CacheItem->IsDetailsSiteCachedInfoAssigned())
    RestoreFromCachedInfo(context_.CacheItem->TakeDetailsSiteCachedInfo());
}

// An internal site, or one without a cache item, leaves nothing behind. Otherwise the info is
// created here, while the site's own members still exist; the row's destructor has set a current
// cache item just before.
TlxGridDetailsSiteViewInfo::~TlxGridDetailsSiteViewInfo() {
  if (context_.Internal || context_.CacheItem == nullptr)
    return;
  context_.CacheItem->StoreDetailsSiteCachedInfo(CreateCachedInfo());
}

// Measuring a detail lays it out (off the screen): it is done once per
// site, and kept in the cache item for the next sites of the record unless
// the room below the row cut the detail: in another place the room
// differs.
const TlxGridDetailsSiteHeights& TlxGridDetailsSiteViewInfo::Heights() {
  if (heights_.has_value())
    return *heights_;
  // The item is looked up anew through the callback, as `CacheItem` in the context is only the one
  // known at construction.
  TlxGridMasterTableViewInfoCacheItem* cache_item = context_.CurrentCacheItem ? context_.CurrentCacheItem() : nullptr;
  if (cache_item != nullptr && cache_item->DetailsSiteHeights().has_value()) {
    heights_ = cache_item->DetailsSiteHeights();
    return *heights_;
  }
  // Must run before CalculateHeight: the row's callback sets the site's maximum height, and
  // without it the detail would be measured against no proper limit.
  if (context_.BeforeMeasuring)
    context_.BeforeMeasuring();
  TlxGridDetailsSiteHeights heights;
  heights.Height = CalculateHeight();
  // The qualified names bypass virtual dispatch. An override answering from Heights() would come
  // back here before `heights_` is set and recurse without end.
  heights.NormalHeight = TlxCustomGridDetailsSiteViewInfo::GetNormalHeight();
  heights.FullyVisible = TlxCustomGridDetailsSiteViewInfo::GetFullyVisible();
  // Has to be assigned before the IsCut() call below, which itself goes through Heights() and
  // would otherwise start measuring again.
  heights_ = heights;
  if (cache_item != nullptr && !IsCut())
    cache_item->SetDetailsSiteHeights(heights);
  return *heights_;
}

// A height of 120 against a normal height of 300 is cut; equal heights are not.
bool TlxGridDetailsSiteViewInfo::IsCut() { return Heights().Height < Heights().NormalHeight; }

// Same lookup order as Heights(): own value, cache item, calculation. The width is cached without
// the exception for cut details.
int32_t TlxGridDetailsSiteViewInfo::GetWidth() {
  if (width_.has_value())
    return *width_;
  TlxGridMasterTableViewInfoCacheItem* cache_item = context_.CurrentCacheItem ? context_.CurrentCacheItem() : nullptr;
  if (cache_item != nullptr && cache_item->DetailsSiteWidth().has_value()) {
    width_ = cache_item->DetailsSiteWidth();
    return *width_;
  }
  width_ = CalculateWidth();
  if (cache_item != nullptr)
    cache_item->SetDetailsSiteWidth(*width_);
  return *width_;
}

// Tabs on the left get a class that adds a bottom grid line; for the other positions the base
// class decides.
const TClass* TlxGridDetailsSiteViewInfo::GetTabsViewInfoClass() {
  if (Level()->Options().DetailTabsPosition() == dtpLeft)
    return &TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::kClass;
  return TlxCustomGridDetailsSiteViewInfo::GetTabsViewInfoClass();
}

void TlxGridDetailsSiteViewInfo::InitTabHitTest(TlxGridDetailsSiteTabHitTest* hit_test) {
  hit_test->Owner = Level()->Control();
  hit_test->Record = context_.MasterRecord;
}

void TlxGridDetailsSiteViewInfo::LevelTabChanged(TlxGridLevel* level, bool focus_view) {
  if (context_.OnLevelTabChanged)
    context_.OnLevelTabChanged(level, focus_view);
}

// Without a callback, a level counts as having details as soon as it has a grid view, whatever the
// record holds.
bool TlxGridDetailsSiteViewInfo::HasLevelDetails(TlxGridLevel* level) {
  return context_.HasDetails ? context_.HasDetails(level) : level->GridView() != nullptr;
}

// --- TlxGridDetailSitesHandOver ----------------------------------------------------------

TlxGridDetailSitesHandOver::TlxGridDetailSitesHandOver(TlxGridTableViewInfo& master) {
  TlxGridRowsViewInfo* rows = master.RowsViewInfo();
  if (rows == nullptr)
    return;
  // ExistingItem can give null for a row that has not been built; dynamic_cast passes the null on,
  // and such rows are skipped like those without a visible detail.
  for (int32_t i = 0; i < rows->Count(); ++i) {
    auto* row = dynamic_cast<TlxGridMasterDataRowViewInfo*>(rows->ExistingItem(i));
    TlxGridDetailsSiteViewInfo* details =
        row != nullptr && row->DetailsSiteVisible() ? row->DetailsSiteViewInfo() : nullptr;
    TlxCustomGridView* view = details != nullptr ? details->LookedUpActiveGridView() : nullptr;
    if (view == nullptr || view->ViewInfo() == nullptr)
      continue;
    details->HandActiveSiteOver();
    // The update counter is read after HandActiveSiteOver, so the destructor notices only
    // visibility updates made later than the hand-over.
    details_.push_back({view, view->ViewInfo(), view->ViewInfo()->SiteVisibilityUpdates()});
  }
}

TlxGridDetailSitesHandOver::~TlxGridDetailSitesHandOver() {
  for (const THandedDetail& handed : details_) {
    // Hiding a site may run the program's focus handlers: each detail is
    // looked at afresh.
    TlxCustomGridView* view = handed.view.Get();
    // Only a detail nobody has taken over is hidden. A view that is gone or being destroyed, has
    // another view info, or has had its visibility updated since (a counter of 5 now reading 6) is
    // left as it is.
    if (view == nullptr || view->GetIsDestroying())
      continue;
    TlxCustomGridViewInfo* view_info = view->ViewInfo();
    if (view_info == nullptr || view_info != handed.view_info ||
        view_info->SiteVisibilityUpdates() != handed.visibility_updates)
      continue;
    // Errors are reported instead of leaving the destructor, so one failing detail does not keep
    // the remaining ones from being handled.
    RunReportingErrors([view_info] { view_info->UpdateSiteVisibility(false); });
  }
}

// --- TlxGridMasterDataRowViewInfo --------------------------------------------------------

namespace {

bool HasHorizontalGridLines(TlxGridTableView* view) {
  const TlxGridLines lines = view->OptionsView()->GridLines();
  return lines == glBoth || lines == glHorizontal;
}

}  // namespace

TlxGridMasterDataRowViewInfo::TlxGridMasterDataRowViewInfo(TlxGridRecordViewInfoTarget* target)
    : TlxGridDataRowViewInfo(target) {
  TlxGridMasterDataRow* row = MasterRow();
  // A detail whose load raises puts the record's expansion back: the row
  // is laid out collapsed then.
  TlxCustomGridView* active_view = row != nullptr && Expanded() ? row->ActiveDetailGridView() : nullptr;
  // Expanded() is asked a second time on purpose: loading the detail above may have collapsed the
  // record, and an earlier answer would build a site for a detail that failed to load.
  details_site_visible_ = row != nullptr && Expanded();
  if (details_site_visible_) {
    details_area_ = std::make_unique<TlxGridDetailsAreaViewInfo>(this);
    TlxGridDetailsSiteContext context;
    context.Container = TableView()->Site();
    context.MasterRecord = row;
    context.ActiveLevel = row->ActiveDetailLevel();
    context.ActiveView = active_view;
    context.Internal = TableViewInfo()->IsInternal();
    context.CacheItem = MasterCacheItem();
    context.CurrentCacheItem = [this] { return MasterCacheItem(); };
    context.BeforeMeasuring = [this] { PrepareDetailsSite(); };
    context.HorizontalGridLines = HasHorizontalGridLines(TableView());
    context.GridLineColor = TableViewInfo()->GridLineColor();
    context.GridLineWidth = TableViewInfo()->GridLineWidth();
    // Room left after the level indents and one more indent for the expand button column: 800 - 40
    // - 20 = 740. A client area narrower than the indents gives 0 and not a negative width.
    context.MaxWidth =
        std::max(TableViewInfo()->ClientWidth() - GetLevelIndentsWidth() - TableViewInfo()->LevelIndent, 0);
    context.OnLevelTabChanged = [row](TlxGridLevel* level, bool focus_view) {
      const int32_t record_index = row->RecordIndex();
      // Choosing a detail may rebuild the view's records: `row` is not
      // touched afterwards, its detail is found among the level's clones.
      row->SetActiveDetailIndex(level->Index());
      TlxCustomGridView* pattern = level->GridView();
      if (!focus_view || pattern == nullptr)
        return;
      for (int32_t i = 0; i < pattern->CloneCount(); ++i)
        if (pattern->Clones(i)->MasterRecordIndex() == record_index) {
          pattern->Clones(i)->SetFocused(true);
          return;
        }
    };
    context.HasDetails = [row](TlxGridLevel* level) {
      // A negative record index is answered with false before it can reach the data controller.
      return row->RecordIndex() >= 0 && row->DataController()->DetailHasChildren(row->RecordIndex(), level->Index());
    };
    // Only the focused row's tabs underline their letters; the site lives
    // no longer than this row.
    context.ShowsAccelerators = [this] { return IsRecordFocused(); };
    details_site_ = std::make_unique<TlxGridDetailsSiteViewInfo>(TableView()->Level(), std::move(context));
  }
  // Built for collapsed rows too, so code below may use it without a check, unlike the site and
  // the area, which exist only when the details are visible.
  expand_button_cell_ = std::make_unique<TlxGridExpandButtonCellViewInfo>(this);
}

TlxGridMasterDataRowViewInfo::~TlxGridMasterDataRowViewInfo() {
  // The cache item taken at construction may be gone with a data change,
  // and the whole cache goes before the view info when the view does.
  if (details_site_ != nullptr)
    details_site_->SetCacheItem(TableView()->GetIsDestroying() ? nullptr : MasterCacheItem());
  // The site is released in the destructor's body because its own destructor writes to the cache
  // item set above, and its callbacks point into this row, whose members are still alive here.
  expand_button_cell_.reset();
  details_site_.reset();
  details_area_.reset();
}

TlxGridMasterDataRow* TlxGridMasterDataRowViewInfo::MasterRow() const {
  return dynamic_cast<TlxGridMasterDataRow*>(GridRecord());
}

// Null when the row has no cache item or one of another type; callers must allow for both.
TlxGridMasterTableViewInfoCacheItem* TlxGridMasterDataRowViewInfo::MasterCacheItem() const {
  return dynamic_cast<TlxGridMasterTableViewInfoCacheItem*>(CacheItem());
}

// Gives the room left for the details. With the content top at 20 and rows of 30 and 50 above,
// this row starts at 100; if GetRestHeight(100) is 300 and the data part takes 25, 275 remain. The
// result can be negative.
int32_t TlxGridMasterDataRowViewInfo::CalculateRestHeight(int32_t data_height) {
  // The row's top: the rows above it lie one below the other from the
  // content top (their heights are known before this one is measured).
  TlxGridRowsViewInfo* rows = RowsViewInfo();
  int32_t top = rows->RecordsContentBounds.Top;
  const int32_t index = Index();
  for (int32_t previous = 0; previous < index; ++previous)
    if (TlxCustomGridRecordViewInfo* row = rows->ExistingItem(previous))
      top = lxSaturatingAdd(top, row->GetHeight());
  return lxSaturatingSub(rows->GetRestHeight(top), data_height);
}

// The data row's own height: with cell auto height the data part grows
// with its cells, and the details start below it. Measured once per view
// info, as the content height asks for it again and again.
int32_t TlxGridMasterDataRowViewInfo::DataPartHeight() {
  // Negative means not measured yet; a measured height of 0 is kept and not calculated again.
  if (data_part_height_ < 0)
    data_part_height_ = CalculateDataRowHeight();
  return data_part_height_;
}

void TlxGridMasterDataRowViewInfo::PrepareDetailsSite() {
  if (site_prepared_ || !DetailsSiteVisible())
    return;
  // Set before the work starts. The site's BeforeMeasuring callback leads back here, and a nested
  // call must return at once instead of looping.
  site_prepared_ = true;
  RestHeight = CalculateRestHeight(DataPartHeight());
  // RestHeight keeps the raw, possibly negative value, while the limit for the site starts from at
  // least 0. The level may then change the limit in place before the site receives it.
  int32_t max_height = std::max(RestHeight, 0);
  TableView()->Level()->CheckHeight(max_height);
  details_site_->SetMaxHeight(max_height);
}

int32_t TlxGridMasterDataRowViewInfo::CalculateHeight() {
  TlxCustomGridTableViewInfoCacheItem* cache = CacheItem();
  // A cached height ends the work here, so on this path the details are neither prepared nor
  // measured.
  if (cache != nullptr && cache->IsHeightAssigned())
    return cache->CachedHeight();
  int32_t height = DataPartHeight();
  if (DetailsSiteVisible()) {
    PrepareDetailsSite();
    height = lxSaturatingAdd(height, details_site_->GetHeight());
  }
  // A row whose details the room below it cuts is as high as that room,
  // which is another elsewhere.
  if (cache != nullptr && (!DetailsSiteVisible() || !details_site_->IsCut()))
    cache->SetCachedHeight(height);
  return height;
}

int32_t TlxGridMasterDataRowViewInfo::GetHeight() const {
  // The const_cast lets a const query fill the caches, so the object behind it must not itself be
  // declared const.
  return const_cast<TlxGridMasterDataRowViewInfo*>(this)->CalculateHeight();
}

int32_t TlxGridMasterDataRowViewInfo::GetContentHeight() {
  const int32_t content = TlxGridDataRowViewInfo::GetContentHeight();
  // Below the data part the row holds its details.
  if (!DetailsSiteVisible())
    return content;
  // With details visible the base height would cover them too. For a content height of 224, a data
  // part of 24 and 1 of non-content height the result is min(224, 23) = 23.
  return std::min(content, std::max(lxSaturatingSub(DataPartHeight(), GetNonContentHeight()), 0));
}

int32_t TlxGridMasterDataRowViewInfo::GetCellsAreaLeft() {
  // Shifts the cells right by one indent to make room for the expand button. GetCellsAreaWidth
  // takes off the same amount, which keeps the right edge in place; change the two together.
  return lxSaturatingAdd(TlxGridDataRowViewInfo::GetCellsAreaLeft(), TableViewInfo()->LevelIndent);
}

int32_t TlxGridMasterDataRowViewInfo::GetCellsAreaWidth() {
  return std::max(TlxGridDataRowViewInfo::GetCellsAreaWidth() - TableViewInfo()->LevelIndent, 0);
}

void TlxGridMasterDataRowViewInfo::GetExpandButtonAreaBounds(TRect& rect) {
  // The strip between the content's left edge and the first cell, only as high as the data part,
  // so the button stays beside the cells and not in the middle of the details.
  rect =
      TRect(GetContentLeft(), BoundsRect.Top, GetCellsAreaLeft(), lxSaturatingAdd(BoundsRect.Top, GetContentHeight()));
}

void TlxGridMasterDataRowViewInfo::CalculateExpandButtonBounds(TRect& rect) {
  GetExpandButtonAreaBounds(rect);
  // A row without bounds gets an empty button rectangle, so there is no spot to draw or hit.
  if (BoundsRect.IsEmpty()) {
    rect = TRect();
    return;
  }
  const int32_t size = TableViewInfo()->ExpandButtonSize();
  rect.Left += TableViewInfo()->ExpandButtonIndent;
  rect.Right = rect.Left + size;
  // Height() still uses the area's old Bottom here, so Top has to be set before Bottom. An area
  // from 20 to 44 with a button of 9 gives 20 + 15 / 2 = 27, then a bottom of 36.
  rect.Top += (rect.Height() - size) / 2;
  rect.Bottom = rect.Top + size;
}

bool TlxGridMasterDataRowViewInfo::MustPlaceDetails() {
  if (!DetailsSiteVisible())
    return false;
  if (TableViewInfo()->IsCalculating())
    return true;
  // Outside a calculation (rows coming in as the view scrolls) a detail
  // already on the screen stays where it is; one parked off the screen, or
  // taken off it when its row scrolled out, is placed again.
  TlxCustomGridView* view = details_site_->ActiveGridView();
  if (view == nullptr || view->Site() == nullptr)
    return false;
  TlxGridSite* site = view->Site();
  return site->IsParked() || site->Parent() == nullptr;
}

void TlxGridMasterDataRowViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  PrepareDetailsSite();
  TlxGridDataRowViewInfo::Calculate(left, top, width, height);
  expand_button_cell_->Calculate(GetContentLeft(), BoundsRect.Top);
  if (!MustPlaceDetails())
    return;
  // The details begin where the expand button cell ends, so that cell must be calculated first,
  // even on the path that leaves the details where they are.
  const int32_t details_left = expand_button_cell_->BoundsRect.Right;
  const int32_t details_top = lxSaturatingAdd(BoundsRect.Top, GetContentHeight());
  details_site_->Calculate(details_left, details_top);
  details_area_->Calculate(details_left, details_top);
}

void TlxGridMasterDataRowViewInfo::BeforeRecalculation() {
  TlxGridDataRowViewInfo::BeforeRecalculation();
  if (DetailsSiteVisible()) {
    // The row may have gained or lost focus since the last layout, so the underlined tab letters
    // are brought up to date here.
    details_site_->ChangeTabsAcceleratorMode(IsRecordFocused());
    details_area_->BeforeRecalculation();
  }
  expand_button_cell_->BeforeRecalculation();
}

void TlxGridMasterDataRowViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxGridDataRowViewInfo::Offset(dx, dy);
  expand_button_cell_->DoOffset(dx, dy);
  // An area that was not calculated means the details were not placed, so there is nothing to
  // move.
  if (!DetailsSiteVisible() || !details_area_->IsCalculated())
    return;
  details_area_->DoOffset(dx, dy);
  // The site is calculated again at the shifted corner: from (40, 100) with dy = -20 it goes to
  // (40, 80).
  const TRect site = details_site_->Bounds();
  details_site_->Calculate(site.Left + dx, site.Top + dy);
}

TlxCustomGridHitTest* TlxGridMasterDataRowViewInfo::GetHitTest(const TPoint& point) {
  // The details are asked first; if they give no hit test for the point, the plain row still
  // answers.
  if (DetailsSiteVisible() && details_site_->Bounds().Contains(point))
    if (TlxCustomGridHitTest* hit_test = details_site_->GetHitTest(point))
      return hit_test;
  return TlxGridDataRowViewInfo::GetHitTest(point);
}

bool TlxGridMasterDataRowViewInfo::IsSiteAtMaxDetailHeight() {
  const int32_t max_detail_height = TableView()->Level()->MaxDetailHeight();
  // A maximum of 0 stands for no limit, so it never counts as reached.
  return max_detail_height != 0 && details_site_->GetHeight() == max_detail_height;
}

bool TlxGridMasterDataRowViewInfo::IsFullyVisible() {
  if (!TlxGridDataRowViewInfo::IsFullyVisible())
    return false;
  // Details held at the level's maximum height count as fully visible even if their content is
  // taller, as scrolling the master would not reveal more.
  if (!DetailsSiteVisible() || IsSiteAtMaxDetailHeight())
    return true;
  return details_site_->GetFullyVisible();
}

int32_t TlxGridMasterDataRowViewInfo::GetVisibleHeight() {
  const int32_t height = TlxGridDataRowViewInfo::GetVisibleHeight();
  if (!DetailsSiteVisible())
    return height;
  // Calculating upwards, a row whose details would be cut never fits.
  if (!details_site_->GetFullyVisible() && !TableViewInfo()->CalculateDown && Index() > 0 && !IsSiteAtMaxDetailHeight())
    return 0x3FFFFFFF;
  // Replaces the height the details got with the one they want: a visible height of 224 with
  // details of 200 that normally need 500 gives 524.
  return lxSaturatingAdd(height, details_site_->GetNormalHeight() - details_site_->GetHeight());
}

bool TlxGridMasterDataRowViewInfo::IsDetailVisible(TlxCustomGridView* detail) {
  // Compares levels, not views: a view of the active level counts whichever record it belongs to.
  return DetailsSiteVisible() && detail != nullptr && details_site_->GetActiveLevel() == detail->Level();
}

void TlxGridMasterDataRowViewInfo::UpdateDetailsVisibility(bool visible) {
  TlxGridDataRowViewInfo::UpdateDetailsVisibility(visible);
  if (DetailsSiteVisible())
    details_site_->VisibilityChanged(visible);
}

bool TlxGridMasterDataRowViewInfo::ProcessDialogChar(char16_t ch) {
  if (TlxGridDataRowViewInfo::ProcessDialogChar(ch))
    return true;
  // The row's own handling goes first; the detail tabs see the character only if it was not used.
  return DetailsSiteVisible() && details_site_->ProcessDialogChar(ch);
}

const TClass* TlxGridMasterDataRowViewInfo::GetPainterClass() const { return &TlxGridMasterDataRowPainter::kClass; }

bool TlxGridMasterDataRowViewInfo::IsRecordFocused() { return Focused(); }

// --- TlxGridMasterDataRowPainter ---------------------------------------------------------

void TlxGridMasterDataRowPainter::DoPaint() {
  // The details go first so that their rectangle is already excluded from the background when the
  // rest of the row is painted.
  if (MasterRowViewInfo().DetailsSiteVisible())
    DrawDetails();
  TlxGridDataRowPainter::DoPaint();
}

void TlxGridMasterDataRowPainter::DrawCells() {
  TlxGridDataRowPainter::DrawCells();
  DrawExpandButtonCell();
}

void TlxGridMasterDataRowPainter::DrawDetails() {
  TlxGridMasterDataRowViewInfo& row = MasterRowViewInfo();
  TlxGridDetailsSiteViewInfo* site = row.DetailsSiteViewInfo();
  // Empty bounds mean the site has no place on the screen.
  if (site->Bounds().IsEmpty())
    return;
  site->Paint(Canvas());
  if (TlxCustomGridPainter* painter = row.GridView()->Painter())
    painter->ExcludeFromBackground(site->Bounds());
}

void TlxGridMasterDataRowPainter::DrawExpandButtonCell() {
  TlxGridMasterDataRowViewInfo& row = MasterRowViewInfo();
  TlxGridExpandButtonCellViewInfo* cell = row.ExpandButtonCellViewInfo();
  if (!cell->IsCalculated())
    return;
  Canvas().PushClipRegion();
  // Restores the clip region on each way out, an exception included; without it the exclusion
  // below would affect later drawing.
  TScopeExit restore([this] { Canvas().PopClipRegion(); });
  TRect cells_area;
  row.GetCellsAreaBounds(cells_area);
  // Keeps the button cell off the data cells where the two overlap.
  Canvas().ExcludeFromClip(cells_area);
  cell->Paint(&Canvas());
}

// --- TlxGridExpandButtonCellViewInfo -----------------------------------------------------

int32_t TlxGridExpandButtonCellViewInfo::GetBaseWidth() { return row_->TableViewInfo()->LevelIndent; }

int32_t TlxGridExpandButtonCellViewInfo::CalculateHeight() {
  // The cell runs down beside the details as well: 24 for the data part plus 200 for the details
  // gives 224.
  int32_t height = row_->GetContentHeight();
  if (row_->DetailsSiteVisible())
    height = lxSaturatingAdd(height, row_->DetailsAreaViewInfo()->CalculateHeight());
  return height;
}

int32_t TlxGridExpandButtonCellViewInfo::CalculateWidth() {
  // The column ends one level indent right of the indents, measured from
  // the client's left edge however far the row is scrolled.
  TlxGridTableViewInfo* table = row_->TableViewInfo();
  // With the client at 0 and both indents 20 the right edge is 40. Content starting at 20 gives a
  // width of 20; scrolled to 5 it gives 35, and beyond 40 it gives 0.
  const int32_t right = table->ClientBounds().Left + row_->GetLevelIndentsWidth() + GetBaseWidth();
  return std::max(right - row_->GetContentLeft(), 0);
}

TlxBorders TlxGridExpandButtonCellViewInfo::GetBorders() {
  const TlxGridCellLineBorders lines = row_->TableViewInfo()->GetCellBorders(false);
  TlxBorders borders;
  // The right line depends on the bottom lines being on, not on a setting for vertical lines, and
  // appears only when details are shown.
  if (lines.Bottom) {
    borders.Include(bBottom);
    if (row_->DetailsSiteVisible())
      borders.Include(bRight);
  }
  return borders;
}

void TlxGridExpandButtonCellViewInfo::GetBorderBounds(TlxBorder side, TRect& rect) {
  TlxGridCellViewInfo::GetBorderBounds(side, rect);
  if (side != bRight)
    return;
  // The right line runs only beside the details.
  rect.Top = lxSaturatingAdd(rect.Top, row_->GetContentHeight());
  // Starts the line higher by the bottom line's width: a top of 100, a content height of 24 and a
  // line of 1 give 123.
  if (GetBorders().Contains(bBottom))
    rect.Top -= BorderWidth(bBottom);
}

TColor TlxGridExpandButtonCellViewInfo::GetBorderColor(TlxBorder /*side*/) {
  return row_->TableViewInfo()->GridLineColor();
}

void TlxGridExpandButtonCellViewInfo::GetViewParams(TlxPaintParams& params) {
  row_->TableView()->Styles()->GetDataCellParams(GridRecord(), nullptr, false, nullptr, false, params);
}

const TClass* TlxGridExpandButtonCellViewInfo::GetPainterClass() const {
  return &TlxGridExpandButtonCellPainter::kClass;
}

void TlxGridExpandButtonCellPainter::DrawBorder(TlxBorder side) {
  TlxCustomGridCellPainter::DrawBorder(side);
  // GetBorderBounds shortens the right line to the part beside the details, so the rest of its
  // column, beside the data cells, is filled with the background here. With a background bitmap
  // this fill is skipped.
  if (side != bRight || ViewInfo().HasBackgroundBitmap())
    return;
  auto& cell = static_cast<TlxGridExpandButtonCellViewInfo&>(ViewInfo());
  TRect line;
  cell.GetBorderBounds(side, line);
  TRect strip = line;
  strip.Top = cell.BoundsRect.Top;
  strip.Bottom = line.Top;
  if (!strip.IsEmpty())
    DrawBackgroundRect(strip);
}

// --- TlxGridDetailsAreaViewInfo -----------------------------------------------------------

int32_t TlxGridDetailsAreaViewInfo::CalculateHeight() { return row_->DetailsSiteViewInfo()->GetHeight(); }

// Uses the site's maximum width and not its actual one, so the area and its bottom line can reach
// past a narrow detail.
int32_t TlxGridDetailsAreaViewInfo::CalculateWidth() { return row_->DetailsSiteViewInfo()->GetMaxWidth(); }

TlxBorders TlxGridDetailsAreaViewInfo::GetBorders() {
  TlxBorders borders;
  if (HasHorizontalGridLines(row_->TableView()))
    borders.Include(bBottom);
  return borders;
}

TColor TlxGridDetailsAreaViewInfo::GetBorderColor(TlxBorder /*side*/) { return row_->TableViewInfo()->GridLineColor(); }

// --- TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo -------------------------------------

TlxGridDetailsSiteViewInfo& TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::MasterSite() const {
  // The unchecked cast holds because TlxGridDetailsSiteViewInfo itself names this class in
  // GetTabsViewInfoClass; another kind of site must not use it.
  return static_cast<TlxGridDetailsSiteViewInfo&>(*Site());
}

int32_t TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::BottomLineHeight() const {
  // Line width, colour and visibility come from the context filled when the row was built, so a
  // later change of the options shows only in a newly built row.
  return MasterSite().Context().GridLineWidth;
}

TColor TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::BottomLineColor() const {
  return MasterSite().Context().GridLineColor;
}

bool TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::HasBottomLine() const {
  return MasterSite().Context().HorizontalGridLines;
}

int32_t TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::CalculateHeight() {
  const int32_t height = TlxGridDetailsSiteLeftTabsViewInfo::CalculateHeight();
  // Adds the room that GetTabControlBounds takes away again: tabs of 100 and a line of 1 ask for
  // 101, and the tab control keeps its 100.
  return HasBottomLine() ? lxSaturatingAdd(height, BottomLineHeight()) : height;
}

void TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::GetTabControlBounds(TRect& bounds) {
  TlxGridDetailsSiteLeftTabsViewInfo::GetTabControlBounds(bounds);
  // The tab control stops above the line so that it does not cover it.
  if (HasBottomLine())
    bounds.Bottom = std::max(bounds.Bottom - BottomLineHeight(), bounds.Top);
}

void TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::GetBottomLineBounds(TRect& rect) {
  rect = Bounds();
  // The line lies along the bottom edge and is limited to the tabs' own area when that is lower
  // than the line is thick.
  rect.Top = std::max(rect.Bottom - BottomLineHeight(), rect.Top);
}

const TClass* TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::GetPainterClass() const {
  return &TlxGridMasterDataRowDetailsSiteTabsPainter::kClass;
}

std::unique_ptr<TlxGridDetailsSiteTabsPainter> TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo::CreatePainter(
    TlxCanvas& canvas) {
  return std::make_unique<TlxGridMasterDataRowDetailsSiteTabsPainter>(canvas, *this);
}

void TlxGridMasterDataRowDetailsSiteTabsPainter::DrawContent() {
  // The tabs are drawn first so that the line ends up on top of them.
  TlxGridDetailsSiteTabsPainter::DrawContent();
  if (tabs_.HasBottomLine())
    DrawBottomLine();
}

void TlxGridMasterDataRowDetailsSiteTabsPainter::DrawBottomLine() {
  TRect line;
  tabs_.GetBottomLineBounds(line);
  Canvas().FillRectColor(line, tabs_.BottomLineColor());
}
