/*
 * Lays out, hit-tests, scrolls and paints a view made of records. The table view info calculates
 * its parts first, then the records view info, which keeps a list of record view infos that begins
 * at the top record; the painters later walk the same objects. Scrolling changes the top record
 * and then either shifts that list and builds just the newly exposed rows, or recalculates the
 * view. List positions and record indexes are different numbers, tied together by the top record
 * and the layout direction. The navigator buttons are shared by the view infos of a view and have
 * one owner at a time.
 */
#include "grid/record_view/table_view_info_win.h"

#include <algorithm>
#include <cstdlib>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

// --- TlxCustomGridTableViewInfo -----------------------------------------------------

TlxCustomGridTableViewInfo::TlxCustomGridTableViewInfo(TlxCustomGridView* grid_view)
    : TlxCustomGridViewInfo(grid_view) {}

// The buttons are released first, since they would otherwise keep this object as their owner. The
// navigator site goes before the navigator because its destructor may still call MouseLeave, which
// passes the pointer on to the navigator. A part takes itself off parts_ when destroyed, so the
// resets must run while that list exists.
TlxCustomGridTableViewInfo::~TlxCustomGridTableViewInfo() {
  AttachNavigatorButtons(false);
  records_view_info_.reset();
  navigator_site_view_info_.reset();
  navigator_view_info_.reset();
  filter_view_info_.reset();
}

// An unchecked cast: a table view info may be created only for a view derived from
// TlxCustomGridTableView. ViewData relies on the same rule.
TlxCustomGridTableView* TlxCustomGridTableViewInfo::GridView() const {
  return static_cast<TlxCustomGridTableView*>(TlxCustomGridViewInfo::GridView());
}

TlxCustomGridTableViewData* TlxCustomGridTableViewInfo::ViewData() const {
  return static_cast<TlxCustomGridTableViewData*>(TlxCustomGridViewInfo::ViewData());
}

// Takes the part off the list without deleting it; a part that is not listed changes nothing.
void TlxCustomGridTableViewInfo::RemovePart(TlxCustomGridPartViewInfo* part) { std::erase(parts_, part); }

// The part is removed before the index is clamped, so the index means the final position. With
// parts A, B and C, moving A to 5 clamps to 2 and gives B, C, A; a negative index puts the part
// first. A part that was not listed is inserted.
void TlxCustomGridTableViewInfo::MovePart(TlxCustomGridPartViewInfo* part, int32_t index) {
  RemovePart(part);
  index = std::clamp(index, 0, PartCount());
  parts_.insert(parts_.begin() + index, part);
}

int32_t TlxCustomGridTableViewInfo::PartIndex(const TlxCustomGridPartViewInfo* part) const {
  const auto found = std::find(parts_.begin(), parts_.end(), part);
  return found == parts_.end() ? -1 : static_cast<int32_t>(found - parts_.begin());
}

// Sums the heights the parts stored at their last calculation. A hidden part counts as nothing
// because CalculateInvisible sets its Height to 0.
int32_t TlxCustomGridTableViewInfo::PartsHeight(TlxGridPartAlignment alignment) const {
  int32_t height = 0;
  for (TlxCustomGridPartViewInfo* part : parts_)
    if (part->GetAlignment() == alignment)
      height += part->Height;
  return height;
}

int32_t TlxCustomGridTableViewInfo::ExpandButtonSize() const {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetExpandButtonSize() : 0;
}

// A fixed FirstRecordIndex wins over the scrolled position and is returned unclamped. Otherwise
// the stored position is clamped on reading, not corrected: if it is 90 and 50 records are left,
// the answer is 49. Without records the answer is -1, which callers have to handle.
int32_t TlxCustomGridTableViewInfo::TopRecordIndex() const {
  if (FirstRecordIndex != -1)
    return FirstRecordIndex;
  TlxCustomGridTableViewData* view_data = ViewData();
  if (view_data == nullptr || view_data->RecordCount() == 0)
    return -1;
  return std::clamp(scrolled_top_record_index_, 0, view_data->RecordCount() - 1);
}

int32_t TlxCustomGridTableViewInfo::VisibleRecordCount() const {
  return records_view_info_ != nullptr ? records_view_info_->VisibleCount : 0;
}

// Moves the top record by delta and reuses the laid-out rows where possible. With 100 records, top
// 95 and delta 10, the wanted 105 is clamped to 99, so the move becomes 4.
void TlxCustomGridTableViewInfo::ScrollRecords(int32_t delta) {
  TlxCustomGridTableViewData* view_data = ViewData();
  if (delta == 0 || records_view_info_ == nullptr || view_data == nullptr || view_data->RecordCount() == 0)
    return;
  const int32_t old_top = TopRecordIndex();
  // Added in 64 bits so that a very large delta cannot overflow before the clamp brings it back
  // into range.
  const int64_t wanted = static_cast<int64_t>(old_top) + delta;
  scrolled_top_record_index_ = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, view_data->RecordCount() - 1));
  // Read back through TopRecordIndex so that delta is what really happened. At the end of the
  // data, or with a fixed FirstRecordIndex, it is 0 and nothing is redrawn.
  delta = TopRecordIndex() - old_top;
  if (delta == 0)
    return;
  // Asked before DoOffset, because that call changes the item list the answer depends on. It
  // repeats the test DoOffset makes, and so tells whether pixels on screen can be moved or the
  // whole view has to be repainted.
  const bool reuses = CanOffset(delta, 0, 0) && CanOffsetRecords(delta);
  DoOffset(delta, 0, 0);
  auto* painter = dynamic_cast<TlxCustomGridTablePainter*>(Painter());
  if (!reuses || painter == nullptr) {
    GridView()->Invalidate();
    return;
  }
  // The kept records moved by ItemsOffset pixels: up for later records,
  // down for earlier ones.
  painter->Scroll(records_view_info_->ItemsOffset, 0, 0);
}

// A class that is null or abstract means the view has no such element, and the pointer stays
// empty; the rest of the code tests for that. The records view info is made last, after the
// elements around it.
void TlxCustomGridTableViewInfo::CreateViewInfos() {
  if (const TClass* filter_class = GetFilterViewInfoClass(); filter_class != nullptr && !filter_class->IsAbstract())
    filter_view_info_.reset(static_cast<TlxGridFilterViewInfo*>(filter_class->CreateInstance(this)));
  TlxCustomGridViewInfo::CreateViewInfos();
  if (const TClass* site_class = GetNavigatorSiteViewInfoClass(); site_class != nullptr && !site_class->IsAbstract())
    navigator_site_view_info_.reset(static_cast<TlxNavigatorSiteViewInfo*>(site_class->CreateInstance(this)));
  // The navigator survives a recreation of the other view infos, see DestroyViewInfos, so it is
  // made only when there is none yet.
  if (navigator_view_info_ == nullptr && GetNavigatorViewInfoClass() != nullptr) {
    navigator_view_info_ = std::make_unique<TlxNavigatorViewInfo>(this, true);
    AttachNavigatorButtons(true);
  }
  if (const TClass* records_class = GetRecordsViewInfoClass(); records_class != nullptr && !records_class->IsAbstract())
    records_view_info_.reset(static_cast<TlxCustomGridRecordsViewInfo*>(records_class->CreateInstance(this)));
}

// Works from the records outwards, with the filter last. When the view infos are about to be
// recreated, the navigator and its hold on the buttons are kept; otherwise the buttons are
// released before the navigator is destroyed.
void TlxCustomGridTableViewInfo::DestroyViewInfos(bool is_recreating) {
  records_view_info_.reset();
  navigator_site_view_info_.reset();
  if (!is_recreating) {
    AttachNavigatorButtons(false);
    navigator_view_info_.reset();
  }
  TlxCustomGridViewInfo::DestroyViewInfos(is_recreating);
  filter_view_info_.reset();
}

// The navigator site takes a strip of the client area only when there is no horizontal scroll bar.
// With a bar it shares the bar's row, where AdjustHScrollBarBounds makes room for it.
void TlxCustomGridTableViewInfo::AdjustClientBounds(TRect& rect) {
  TlxGridSite* site = Site();
  if (CalculateDown && navigator_site_view_info_ != nullptr && navigator_site_view_info_->GetVisible() &&
      site != nullptr && !site->IsHScrollBarShown())
    rect.Bottom -= navigator_site_view_info_->GetHeight();
}

void TlxCustomGridTableViewInfo::Calculate() {
  // The view's own view info tells the controller, which lays the in-place
  // editor over its cell again; measuring copies do not.
  auto* controller = IsInternal() ? nullptr : dynamic_cast<TlxCustomGridTableController*>(Controller());
  if (controller != nullptr)
    controller->BeforeViewInfoCalculation();
  // Iterates over a copy, so a part that is added, removed or moved during a calculation does not
  // invalidate the loop. The parts come before the records because their heights limit the client
  // area the records are laid out in.
  for (TlxCustomGridPartViewInfo* part : std::vector<TlxCustomGridPartViewInfo*>(parts_))
    part->MainCalculate();
  if (records_view_info_ != nullptr)
    records_view_info_->MainCalculate();
  TlxCustomGridViewInfo::Calculate();
  if (controller != nullptr)
    controller->AfterViewInfoCalculation();
  if (navigator_site_view_info_ == nullptr || !navigator_site_view_info_->GetVisible())
    return;
  // A view info made while an older one still hosted the buttons takes
  // them over once that one has let them go.
  AttachNavigatorButtons(true);
  TRect bounds;
  // The bounds are asked for twice on purpose. The first call supplies the height the buttons are
  // measured with; that measurement sets NavigatorSize, on which the site's width depends, so the
  // second call returns the rectangle that is actually used.
  GetNavigatorSiteBounds(bounds);
  NavigatorSize = CalculateNavigatorSize(bounds.Height());
  GetNavigatorSiteBounds(bounds);
  navigator_site_view_info_->CalculateByRect(bounds);
  if (navigator_view_info_ != nullptr)
    navigator_view_info_->Recalculate();
}

// Height goes in as the room available and may come back changed by the navigator, as width does.
// Without a navigator the size is 0 by 0.
TPoint TlxCustomGridTableViewInfo::CalculateNavigatorSize(int32_t height) {
  if (navigator_view_info_ == nullptr)
    return TPoint(0, 0);
  int32_t width = 0;
  navigator_view_info_->Calculate(width, height, false);
  return TPoint(width, height);
}

const TClass* TlxCustomGridTableViewInfo::GetNavigatorViewInfoClass() const { return &TlxNavigatorViewInfo::kClass; }

// Does nothing when the view has no buttons. Detaching is ignored unless this object is the owner,
// so destroying a measuring copy leaves the buttons with the view info that shows them.
void TlxCustomGridTableViewInfo::AttachNavigatorButtons(bool attach) {
  TlxCustomGridTableView* view = GridView();
  TlxNavigatorControlButtons* buttons = view != nullptr ? view->NavigatorButtons() : nullptr;
  if (buttons == nullptr)
    return;
  // A second view info of the same view (one that only measures) must not
  // take the buttons from the one that shows them.
  if (attach && buttons->NavigatorOwner() == nullptr)
    buttons->SetNavigatorOwner(this);
  else if (!attach && buttons->NavigatorOwner() == this)
    buttons->SetNavigatorOwner(nullptr);
}

// --- IlxNavigatorOwner ------------------------------------------------------------------------

void TlxCustomGridTableViewInfo::NotifyButtonsChanged(int32_t kind) {
  // Kind 0 is passed on as a property change; any other kind makes the view lay itself out again.
  GridView()->Changed(kind == 0 ? vckProperty : vckLayout);
}

TRect TlxCustomGridTableViewInfo::GetButtonsBounds() {
  TRect rect;
  GetNavigatorBounds(rect);
  return rect;
}

TlxCustomNavigatorButtons* TlxCustomGridTableViewInfo::GetButtonsObject() { return GridView()->NavigatorButtons(); }

// Null until the site has a window handle, so callers must expect to have no canvas to measure or
// draw with.
TCanvas* TlxCustomGridTableViewInfo::GetButtonsCanvas() {
  TlxGridSite* site = Site();
  if (site == nullptr || !site->HandleAllocated())
    return nullptr;
  return &Canvas().Canvas();
}

TWinControl* TlxCustomGridTableViewInfo::GetHostControl() { return Site(); }

TlxLookAndFeel* TlxCustomGridTableViewInfo::GetHostLookAndFeel() { return GridView()->LookAndFeel(); }

TComponent* TlxCustomGridTableViewInfo::GetPersistentOwner() { return GridView(); }

bool TlxCustomGridTableViewInfo::ShowsHints() { return GridView()->OptionsBehavior()->NavigatorHints(); }

void TlxCustomGridTableViewInfo::RefreshButtons() {
  if (navigator_view_info_ != nullptr)
    navigator_view_info_->RefreshEnabledStates();
}

// Remeasures the buttons and picks the cheaper update. If the size equals the one laid out, a
// repaint is enough; if the buttons went from 180 to 150 wide, the site and the scroll bar beside
// it have to move, so the view is laid out again. Skipped while updates are locked.
void TlxCustomGridTableViewInfo::ButtonsStateChanged() {
  TlxCustomGridTableView* view = GridView();
  if (view->IsUpdateLocked() || view->Grid() == nullptr || navigator_view_info_ == nullptr)
    return;
  // Marked dirty before measuring, so that the comparison below uses the new state of the buttons.
  navigator_view_info_->MakeDirty();
  TRect bounds;
  GetNavigatorSiteBounds(bounds);
  if (CalculateNavigatorSize(bounds.Height()) == NavigatorSize)
    view->Invalidate();
  else
    view->LayoutChanged();
}

// What is left for records after the top and bottom parts. The result is right only when the parts
// have their current heights.
void TlxCustomGridTableViewInfo::GetClientBounds(TRect& rect) {
  TlxCustomGridViewInfo::GetClientBounds(rect);
  rect.Top += TopPartsHeight();
  rect.Bottom -= BottomPartsHeight();
}

void TlxCustomGridTableViewInfo::CalculateNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) {
  TlxGridSite* site = Site();
  if (navigator_site_view_info_ != nullptr && navigator_site_view_info_->GetVisible() && site != nullptr &&
      !site->IsHScrollBarShown())
    height += navigator_site_view_info_->GetHeight();
  TlxCustomGridViewInfo::CalculateNaturalHeight(max_size, height, fully_visible);
}

void TlxCustomGridTableViewInfo::ControlFocusChanged() {
  if (records_view_info_ != nullptr)
    records_view_info_->ControlFocusChanged();
}

// Inside the site's client area the parts are asked in list order and before the records, and
// hidden parts are skipped. The navigator site is asked only for points outside that area. When
// nobody claims the point, the inherited test answers.
TlxCustomGridHitTest* TlxCustomGridTableViewInfo::GetHitTest(const TPoint& point) {
  if (SiteClientBounds().Contains(point)) {
    for (TlxCustomGridPartViewInfo* part : parts_) {
      if (!part->GetVisible())
        continue;
      if (TlxCustomGridHitTest* hit_test = part->GetHitTest(point))
        return hit_test;
    }
    if (records_view_info_ != nullptr)
      if (TlxCustomGridHitTest* hit_test = records_view_info_->GetHitTest(point))
        return hit_test;
  } else if (navigator_site_view_info_ != nullptr) {
    if (TlxCustomGridHitTest* hit_test = navigator_site_view_info_->GetHitTest(point))
      return hit_test;
  }
  return TlxCustomGridViewInfo::GetHitTest(point);
}

void TlxCustomGridTableViewInfo::AdjustHScrollBarBounds(TRect& rect) {
  if (navigator_site_view_info_ != nullptr && navigator_site_view_info_->GetVisible())
    rect.Left += navigator_site_view_info_->GetWidth();
}

// A fixed first record marks a view info that serves another purpose than showing the scrolled
// view, so it counts as internal.
bool TlxCustomGridTableViewInfo::GetIsInternalUse() const {
  return TlxCustomGridViewInfo::GetIsInternalUse() || FirstRecordIndex != -1;
}

void TlxCustomGridTableViewInfo::ChangeSiteVisibility(bool visible) {
  if (records_view_info_ != nullptr)
    records_view_info_->UpdateDetailsVisibility(visible);
  TlxCustomGridViewInfo::ChangeSiteVisibility(visible);
}

void TlxCustomGridTableViewInfo::GetNavigatorBounds(TRect& rect) {
  GetNavigatorSiteBounds(rect);
  rect.Right = rect.Left + NavigatorSize.X;
}

void TlxCustomGridTableViewInfo::AfterOffset() {
  if (records_view_info_ != nullptr)
    records_view_info_->AfterOffset();
}

void TlxCustomGridTableViewInfo::BeforeOffset() {
  if (records_view_info_ != nullptr)
    records_view_info_->BeforeOffset();
}

// Starts from the client area, which excludes the parts, and walks outwards from the last part to
// this one. With client top 50 and top parts A of 20 and B of 30, B gets 20 to 50 and A gets 0 to
// 20. Bottom parts mirror this, so an earlier part lies further from the records on either side.
void TlxCustomGridTableViewInfo::GetPartBounds(TlxCustomGridPartViewInfo* part, TRect& rect) {
  rect = ClientBounds();
  // An auto-width part spans the whole site; other parts start at the client's left edge and use
  // their own width.
  if (part->IsAutoWidth()) {
    rect.Left = SiteClientBounds().Left;
    rect.Right = SiteClientBounds().Right;
  } else {
    rect.Right = rect.Left + part->CalculateWidth();
  }
  const int32_t own_index = PartIndex(part);
  for (int32_t i = PartCount() - 1; i >= own_index && i >= 0; --i) {
    TlxCustomGridPartViewInfo* other = parts_[static_cast<size_t>(i)];
    if (other->GetAlignment() == gpaTop)
      rect.Top -= other->Height;
    else
      rect.Bottom += other->Height;
  }
  if (part->GetAlignment() == gpaTop)
    rect.Bottom = rect.Top + part->Height;
  else
    rect.Top = rect.Bottom - part->Height;
}

const TClass* TlxCustomGridTableViewInfo::GetFilterViewInfoClass() const { return &TlxGridFilterViewInfo::kClass; }

int32_t TlxCustomGridTableViewInfo::GetNavigatorOffset() { return GridView()->OptionsView()->NavigatorOffset(); }

// There are two places for the navigator site. Beside a horizontal scroll bar it ends where the
// bar begins: a bar starting at 170 and a site 170 wide give 0 to 170. Without a bar it is a strip
// under the client area and the bottom parts.
void TlxCustomGridTableViewInfo::GetNavigatorSiteBounds(TRect& rect) {
  TlxGridSite* site = Site();
  const int32_t site_width = navigator_site_view_info_ != nullptr ? navigator_site_view_info_->GetWidth() : 0;
  const int32_t site_height = navigator_site_view_info_ != nullptr ? navigator_site_view_info_->GetHeight() : 0;
  if (site != nullptr && site->IsHScrollBarShown()) {
    // Where the bar goes once this layout places it, not where an older
    // layout of another height left it.
    rect = site->HScrollBar() != nullptr ? site->GetHScrollBarBounds() : TRect();
    rect.Right = rect.Left;
    rect.Left = rect.Right - site_width;
    return;
  }
  rect = ClientBounds();
  rect.Bottom += BottomPartsHeight();
  // The strip also runs under the vertical scroll bar, whose width is not part of the client area.
  if (site != nullptr && site->IsVScrollBarShown() && site->VScrollBar() != nullptr)
    rect.Right += site->VScrollBar()->Width();
  rect.Top = rect.Bottom;
  rect.Bottom = rect.Top + site_height;
}

const TClass* TlxCustomGridTableViewInfo::GetNavigatorSiteViewInfoClass() const {
  return &TlxNavigatorSiteViewInfo::kClass;
}

void TlxCustomGridTableViewInfo::GetNoDataInfoText(std::string& text) {
  text = GridView()->OptionsView()->NoDataToDisplayInfoText();
}

// Limits the text to the records' content area when there is one, so that it is not centred over
// other elements of the client area; an empty content area is ignored.
void TlxCustomGridTableViewInfo::GetNoDataInfoTextBounds(TRect& rect) {
  rect = ClientBounds();
  if (records_view_info_ != nullptr && !records_view_info_->RecordsContentBounds.IsEmpty())
    rect = rect.Intersect(records_view_info_->RecordsContentBounds);
}

void TlxCustomGridTableViewInfo::GetNoDataInfoTextParams(TlxPaintParams& params) {
  GridView()->Styles()->GetViewParams(TlxCustomGridViewStyles::kBackground, nullptr, nullptr, params);
}

// The text needs two things: a records view info that is empty, and a text that is not. Setting an
// empty text is therefore the way to show nothing.
bool TlxCustomGridTableViewInfo::ShowNoDataInfoText() {
  if (records_view_info_ == nullptr || !records_view_info_->IsEmpty())
    return false;
  std::string text;
  GetNoDataInfoText(text);
  return !text.empty();
}

// Height taken by everything except records. The scroll bar and the navigator share one row, so at
// most one of them is added; without extras only the parts count.
int32_t TlxCustomGridTableViewInfo::GetNonRecordsHeight(bool with_extras) {
  int32_t height = TopPartsHeight() + BottomPartsHeight();
  if (!with_extras)
    return height;
  TlxGridSite* site = Site();
  const bool h_scroll_bar = site != nullptr && site->IsHScrollBarShown();
  if (h_scroll_bar)
    AddHScrollBarHeight(height);
  else if (navigator_site_view_info_ != nullptr && navigator_site_view_info_->GetVisible())
    height += navigator_site_view_info_->GetHeight();
  return height;
}

void TlxCustomGridTableViewInfo::OffsetRecords(int32_t delta) {
  if (records_view_info_ != nullptr)
    records_view_info_->OffsetRecords(delta);
}

void TlxCustomGridTableViewInfo::OffsetHorizontally(int32_t dx, int32_t dy) {
  if (records_view_info_ != nullptr)
    records_view_info_->Offset(dx, dy);
}

bool TlxCustomGridTableViewInfo::CanOffsetRecords(int32_t delta) {
  return records_view_info_ != nullptr && records_view_info_->CanOffsetRecords(delta);
}

// Moves the existing layout when it can and recalculates it otherwise. A non-zero delta selects
// the record path and dx and dy are then not applied; they matter only when delta is 0.
// BeforeOffset and AfterOffset run only around a real move, not around a recalculation.
void TlxCustomGridTableViewInfo::DoOffset(int32_t delta, int32_t dx, int32_t dy) {
  const bool can_offset = CanOffset(delta, dx, dy) && (delta == 0 || CanOffsetRecords(delta));
  if (!can_offset) {
    Recalculate();
    return;
  }
  BeforeOffset();
  if (delta != 0)
    OffsetRecords(delta);
  else
    OffsetHorizontally(dx, dy);
  AfterOffset();
}

// --- TlxCustomGridPartViewInfo ---------------------------------------------------------

TlxCustomGridPartViewInfo::TlxCustomGridPartViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxCustomGridViewCellViewInfo(owner_view_info) {
  // IsPart cannot be asked here (the descendant is not made yet); parts
  // that are no parts leave the list in their own constructor.
  if (auto* table = dynamic_cast<TlxCustomGridTableViewInfo*>(owner_view_info)) {
    table->AddPart(this);
    registered_ = true;
  }
}

// registered_ is set only after the owner proved to be a table view info, which makes the
// unchecked cast in OwnerViewInfo valid here. The owner must still exist at this point.
TlxCustomGridPartViewInfo::~TlxCustomGridPartViewInfo() {
  if (registered_)
    OwnerViewInfo()->RemovePart(this);
}

TlxCustomGridTableViewInfo* TlxCustomGridPartViewInfo::OwnerViewInfo() const {
  return static_cast<TlxCustomGridTableViewInfo*>(TlxCustomGridViewCellViewInfo::OwnerViewInfo());
}

int32_t TlxCustomGridPartViewInfo::Index() const { return OwnerViewInfo()->PartIndex(this); }

void TlxCustomGridPartViewInfo::SetIndex(int32_t index) { OwnerViewInfo()->MovePart(this, index); }

void TlxCustomGridPartViewInfo::MainCalculate() {
  if (GetVisible())
    CalculateVisible();
  else
    CalculateInvisible();
}

// The handler runs after the inherited drawing and gets its result in done by reference, so it can
// see that the background is drawn already and can change the answer.
bool TlxCustomGridPartViewInfo::CustomDrawBackground(TlxCanvas& canvas) {
  bool done = TlxCustomGridViewCellViewInfo::CustomDrawBackground(canvas);
  if (auto& handler = OwnerViewInfo()->GridView()->OnCustomDrawPartBackground; handler)
    handler(OwnerViewInfo()->GridView(), &canvas, this, done);
  return done;
}

bool TlxCustomGridPartViewInfo::HasCustomDrawBackground() {
  return static_cast<bool>(OwnerViewInfo()->GridView()->OnCustomDrawPartBackground);
}

const TClass* TlxCustomGridPartViewInfo::GetPainterClass() const { return &TlxCustomGridPartPainter::kClass; }

void TlxCustomGridPartViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
  OwnerViewInfo()->InitHitTest(hit_test);
}

void TlxCustomGridPartViewInfo::GetPartBounds(TRect& rect) { OwnerViewInfo()->GetPartBounds(this, rect); }

// Height has to become 0, not just the rectangle, because the part sums and GetPartBounds add up
// Height without asking for visibility.
void TlxCustomGridPartViewInfo::CalculateInvisible() {
  Height = 0;
  Calculate(0, 0, 0, 0);
}

// Height comes first: GetPartBounds uses it to place this part and to work out its opposite edge.
void TlxCustomGridPartViewInfo::CalculateVisible() {
  Height = CalculateHeight();
  TRect rect;
  GetPartBounds(rect);
  Calculate(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// --- TlxCustomGridRecordsViewInfo -------------------------------------------------------

TlxCustomGridRecordsViewInfo::TlxCustomGridRecordsViewInfo(TlxCustomGridTableViewInfo* owner_view_info)
    : owner_view_info_(owner_view_info) {}

TlxCustomGridRecordsViewInfo::~TlxCustomGridRecordsViewInfo() { ClearItems(); }

void TlxCustomGridRecordsViewInfo::ClearItems() {
  // Later records first, so a record's view-info link never points at a
  // freed item while the list shrinks.
  while (!items_.empty())
    items_.pop_back();
}

TlxCustomGridTableView* TlxCustomGridRecordsViewInfo::GridView() const { return owner_view_info_->GridView(); }

TlxCustomGridTableViewData* TlxCustomGridRecordsViewInfo::ViewData() const { return owner_view_info_->ViewData(); }

// Returns what is there and creates nothing. The result can be null even for a valid index, since
// scrolling may leave a slot whose record gave no view info.
TlxCustomGridRecordViewInfo* TlxCustomGridRecordsViewInfo::ExistingItem(int32_t index) const {
  if (index < 0 || index >= Count())
    return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// Creates items on demand, one at a time and in order. With 3 items, Item(3) makes the fourth,
// while Item(4) returns null. An item that has lost its record is reported as null too, although
// it keeps its slot.
TlxCustomGridRecordViewInfo* TlxCustomGridRecordsViewInfo::Item(int32_t index) {
  if (index < 0 || index > Count())
    return nullptr;
  if (index == Count()) {
    std::unique_ptr<TlxCustomGridRecordViewInfo> item = CreateItem(index);
    if (item == nullptr)
      return nullptr;
    items_.push_back(std::move(item));
  }
  TlxCustomGridRecordViewInfo* item = items_[static_cast<size_t>(index)].get();
  return item != nullptr && item->GridRecord() != nullptr ? item : nullptr;
}

// How many records lie from the top record to the end in the layout direction. With 100 records
// and top 90 that is 10 when laying out downwards and 91 upwards, counting the top record itself.
int32_t TlxCustomGridRecordsViewInfo::MaxItemCount() const {
  const int32_t top = TopRecordIndex();
  TlxCustomGridTableViewData* view_data = ViewData();
  if (top == -1 || view_data == nullptr || view_data->RecordCount() == 0)
    return 0;
  const int32_t count = owner_view_info_->CalculateDown ? view_data->RecordCount() - top : top + 1;
  return std::max(count, 0);
}

// With top record 90, item 3 is record 93 in a downward layout and record 87 in an upward one. The
// result is not checked against the record count; CreateRecordViewInfo does that.
int32_t TlxCustomGridRecordsViewInfo::RecordIndexOf(int32_t item_index) const {
  return owner_view_info_->CalculateDown ? TopRecordIndex() + item_index : TopRecordIndex() - item_index;
}

// The inverse of RecordIndexOf, except that a record without an item in the list gives -1.
int32_t TlxCustomGridRecordsViewInfo::ItemIndexOf(int32_t record_index) const {
  const int32_t index =
      owner_view_info_->CalculateDown ? record_index - TopRecordIndex() : TopRecordIndex() - record_index;
  return index >= 0 && index < Count() ? index : -1;
}

// Worked out on first use and kept, a null result included, until BeforeRecalculation clears the
// flag.
TlxGridTableDataCellViewInfo* TlxCustomGridRecordsViewInfo::IncSearchingCellViewInfo() {
  if (!is_inc_searching_cell_valid_)
    CalculateIncSearchingCell();
  return inc_searching_cell_;
}

void TlxCustomGridRecordsViewInfo::Paint(TlxCanvas& canvas) {
  TlxCustomGridRecordsPainter painter(canvas, *this);
  painter.Paint();
}

void TlxCustomGridRecordsViewInfo::AfterCalculation() {}

void TlxCustomGridRecordsViewInfo::PrepareCalculation() { BackgroundBitmap = GetBackgroundBitmap(); }

void TlxCustomGridRecordsViewInfo::BeforeRecalculation() {
  // Read once when the view's calculation began.
  if (!owner_view_info_->IsCalculating())
    owner_view_info_->UpdateMousePos();
  is_inc_searching_cell_valid_ = false;
}

// Fills the two rectangles in this order so that the content bounds can build on the records
// bounds.
void TlxCustomGridRecordsViewInfo::Calculate() {
  GetBounds(RecordsBounds);
  GetContentBounds(RecordsContentBounds);
}

// Incremental search belongs to the table controller; until it searches,
// no cell is the searched one.
void TlxCustomGridRecordsViewInfo::CalculateIncSearchingCell() {
  inc_searching_cell_ = nullptr;
  is_inc_searching_cell_valid_ = true;
}

void TlxCustomGridRecordsViewInfo::GetCellAreaBounds(TlxCustomGridCellViewInfo* /*cell*/, TRect& rect) {
  owner_view_info_->GetCellsAreaBounds(rect);
}

// An assigned OnGetCellHeight handler counts as automatic height even when the option is off,
// because rows can then no longer be taken to share one height.
bool TlxCustomGridRecordsViewInfo::GetAutoHeightOption() {
  TlxCustomGridTableView* view = GridView();
  return view->OptionsView()->CellAutoHeight() || static_cast<bool>(view->OnGetCellHeight);
}

TBitmap* TlxCustomGridRecordsViewInfo::GetBackgroundBitmap() {
  TlxCustomGridBackgroundBitmaps* bitmaps = GridView()->BackgroundBitmaps();
  TBitmap* bitmap = bitmaps != nullptr ? bitmaps->GetBitmap(1) : nullptr;
  // An unassigned bitmap is no background: the rows keep their colours.
  return bitmap != nullptr && !bitmap->Empty() ? bitmap : nullptr;
}

void TlxCustomGridRecordsViewInfo::ControlFocusChanged() {
  for (const std::unique_ptr<TlxCustomGridRecordViewInfo>& item : items_)
    if (item != nullptr)
      item->ControlFocusChanged();
}

void TlxCustomGridRecordsViewInfo::UpdateDetailsVisibility(bool visible) {
  for (const std::unique_ptr<TlxCustomGridRecordViewInfo>& item : items_)
    if (item != nullptr)
      item->UpdateDetailsVisibility(visible);
}

// At least one row has to remain for a shift to pay. With 10 items a move by 9 is possible, and a
// move by 10 leads to a recalculation.
bool TlxCustomGridRecordsViewInfo::CanOffsetRecords(int32_t delta) {
  return !items_.empty() && std::abs(delta) < Count();
}

TlxCustomGridHitTest* TlxCustomGridRecordsViewInfo::GetHitTest(const TPoint& point) {
  for (const std::unique_ptr<TlxCustomGridRecordViewInfo>& item : items_)
    if (item != nullptr)
      if (TlxCustomGridHitTest* hit_test = item->GetHitTest(point))
        return hit_test;
  return nullptr;
}

// Compared by identity only: a caller may hold a record that a data change
// has freed meanwhile, whose view info has forgotten it.
TlxCustomGridRecordViewInfo* TlxCustomGridRecordsViewInfo::GetRecordViewInfo(TlxCustomGridRecord* record) {
  if (record == nullptr)
    return nullptr;
  for (const std::unique_ptr<TlxCustomGridRecordViewInfo>& item : items_)
    if (item != nullptr && item->GridRecord() == record)
      return item.get();
  return nullptr;
}

// Every entry that lays rows out, measures or paints them reads their cells
// through one TlxGridLayoutReads: a cell whose handler raises is laid out
// empty and the rows after it are laid out all the same.
void TlxCustomGridRecordsViewInfo::MainCalculate() {
  TlxGridLayoutReads reads(GridView());
  PrepareCalculation();
  Calculate();
  AfterCalculation();
}

void TlxCustomGridRecordsViewInfo::CalculateItem(TlxCustomGridRecordViewInfo* item, int32_t index) {
  item->CalculateAt(GetRowLeft(index), GetRowTop(index));
}

// Shifts the item list after the top record has changed. With 10 items and delta 3, items 0 to 2
// are dropped, 7 are kept and moved, and slots 7 to 9 are filled. With delta -3 the last three are
// dropped and slots 0 to 2 are filled. ItemsOffset ends as the distance the kept rows moved, which
// the painter needs afterwards.
void TlxCustomGridRecordsViewInfo::OffsetRecords(int32_t delta) {
  TlxGridLayoutReads reads(GridView());
  ItemsOffset = 0;
  if (delta == 0)
    return;
  const int32_t moved = std::min(std::abs(delta), Count());
  // For a forward move the distance is measured while the leaving rows are still in the list. For
  // a backward move it has to wait until the rows entering at the front exist, see below.
  if (delta > 0)
    ItemsOffset = GetRowsHeightDelta(delta);
  // The items that leave go first; the rest move up (or down) in the list.
  if (delta > 0) {
    items_.erase(items_.begin(), items_.begin() + moved);
    items_.resize(items_.size() + static_cast<size_t>(moved));
  } else {
    // Dropping from the end and then building a new list keeps the order: empty slots first, the
    // kept items after them.
    items_.resize(items_.size() - static_cast<size_t>(moved));
    std::vector<std::unique_ptr<TlxCustomGridRecordViewInfo>> shifted(static_cast<size_t>(moved));
    for (std::unique_ptr<TlxCustomGridRecordViewInfo>& item : items_)
      shifted.push_back(std::move(item));
    items_ = std::move(shifted);
  }
  const int32_t kept = Count() - moved;
  if (delta > 0)
    for (int32_t i = 0; i < kept; ++i)
      OffsetRow(i, ItemsOffset);
  // Near the end of the data there are fewer records than slots. With 50 records and top 45 only 5
  // items may stay, so the surplus slots are cut off before anything is created in them.
  if (Count() > MaxItemCount())
    items_.resize(static_cast<size_t>(MaxItemCount()));
  const int32_t first_free = delta > 0 ? kept : 0;
  for (int32_t i = first_free; i < first_free + moved && i < Count(); ++i) {
    // CreateItem converts the position with the new top record, so the scroll position must have
    // been stored before this method is called.
    items_[static_cast<size_t>(i)] = CreateItem(i);
    // Rows entering at the end can be laid out at once, as the rows above them are already in
    // place. Rows entering at the front are left to the last loop.
    if (items_[static_cast<size_t>(i)] != nullptr && delta > 0)
      CalculateItem(items_[static_cast<size_t>(i)].get(), i);
  }
  if (delta < 0) {
    ItemsOffset = GetRowsHeightDelta(delta);
    for (int32_t i = moved; i < Count(); ++i)
      OffsetRow(i, ItemsOffset);
  }
  CalculateVisibleCount();
  // Catches the rows that were created but not laid out yet, chiefly those that entered at the
  // front. It runs after the visible count and the offsets are settled.
  for (int32_t i = 0; i < Count(); ++i) {
    TlxCustomGridRecordViewInfo* item = items_[static_cast<size_t>(i)].get();
    if (item != nullptr && !item->IsCalculated())
      CalculateItem(item, i);
  }
}

void TlxCustomGridRecordsViewInfo::Offset(int32_t dx, int32_t dy) {
  RecordsBounds = RecordsBounds.Offset(dx, dy);
  RecordsContentBounds = RecordsContentBounds.Offset(dx, dy);
}

std::unique_ptr<TlxCustomGridRecordViewInfo> TlxCustomGridRecordsViewInfo::CreateItem(int32_t index) {
  return CreateRecordViewInfo(RecordIndexOf(index));
}

// Uses the item on screen when the record has one. Otherwise a temporary view info is made,
// measured and destroyed on return. An invalid record index measures as 0.
int32_t TlxCustomGridRecordsViewInfo::MeasureRecordHeight(int32_t record_index) {
  TlxGridLayoutReads reads(GridView());
  if (TlxCustomGridRecordViewInfo* laid_out = ExistingItem(ItemIndexOf(record_index)))
    return laid_out->CalculateHeight();
  std::unique_ptr<TlxCustomGridRecordViewInfo> item = CreateRecordViewInfo(record_index);
  return item != nullptr ? item->CalculateHeight() : 0;
}

// Returns null for an index outside the data and for a record whose view info class is missing or
// abstract, so callers have to test the result.
std::unique_ptr<TlxCustomGridRecordViewInfo> TlxCustomGridRecordsViewInfo::CreateRecordViewInfo(int32_t record_index) {
  TlxCustomGridTableViewData* view_data = ViewData();
  if (view_data == nullptr || !view_data->IsRecordIndexValid(record_index))
    return nullptr;
  TlxCustomGridRecord* record = view_data->Records(record_index);
  const TClass* view_info_class = record->GetViewInfoClass();
  if (view_info_class == nullptr || view_info_class->IsAbstract())
    return nullptr;
  // CreateInstance takes a single argument, so the target bundles the two that a record view info
  // needs. It lives on the stack and is valid only during the call.
  TlxGridRecordViewInfoTarget target(this, record);
  // Held as a TObject until the cast has succeeded, so an object of an unexpected class is deleted
  // on the early return. After release the returned pointer is the sole owner.
  std::unique_ptr<TObject> made(view_info_class->CreateInstance(&target));
  auto* item = dynamic_cast<TlxCustomGridRecordViewInfo*>(made.get());
  if (item == nullptr)
    return nullptr;
  made.release();
  return std::unique_ptr<TlxCustomGridRecordViewInfo>(item);
}

void TlxCustomGridRecordsPainter::Paint() {
  TlxGridLayoutReads reads(records_view_info_.GridView());
  // Skips empty slots, items that lost their record and items without a layout, so painting
  // between a data change and the next calculation does not touch them.
  for (int32_t i = 0; i < records_view_info_.Count(); ++i) {
    TlxCustomGridRecordViewInfo* item = records_view_info_.ExistingItem(i);
    if (item != nullptr && item->GridRecord() != nullptr && item->IsCalculated())
      item->Paint(&canvas_);
  }
}

// --- TlxCustomGridRecordViewInfo ---------------------------------------------------------

TlxCustomGridRecordViewInfo::TlxCustomGridRecordViewInfo(TlxCustomGridRecordsViewInfo* records_view_info,
                                                         TlxCustomGridRecord* record)
    : TlxCustomGridViewCellViewInfo(records_view_info->OwnerViewInfo()),
      records_view_info_(records_view_info),
      record_(record) {
  // True means that another view info already stands for the record, so this one is secondary, for
  // instance a temporary made for measuring. It then neither registers itself nor clears the link
  // when destroyed.
  is_record_view_info_assigned_ = record_ != nullptr && record_->HasViewInfo();
  if (record_ != nullptr && !is_record_view_info_assigned_)
    record_->SetViewInfo(this);
}

// The link is cleared only if this object set it and it still points here, so a newer view info of
// the same record is not cut off.
TlxCustomGridRecordViewInfo::~TlxCustomGridRecordViewInfo() {
  if (record_ != nullptr && !is_record_view_info_assigned_ && record_->ViewInfo() == this)
    record_->SetViewInfo(nullptr);
}

TlxCustomGridTableView* TlxCustomGridRecordViewInfo::GridView() const { return records_view_info_->GridView(); }

// Cache items are found by record index, not by position on screen. Null when there is no record
// or no cache.
TlxCustomGridTableViewInfoCacheItem* TlxCustomGridRecordViewInfo::CacheItem() const {
  if (record_ == nullptr)
    return nullptr;
  TlxCustomGridViewInfoCache* cache = GridView()->ViewInfoCache();
  return cache != nullptr ? ClassCast<TlxCustomGridTableViewInfoCacheItem>(cache->Item(record_->Index())) : nullptr;
}

bool TlxCustomGridRecordViewInfo::Expanded() { return record_ != nullptr && record_->Expanded(); }

bool TlxCustomGridRecordViewInfo::Focused() const { return record_ != nullptr && record_->IsFocused(); }

// The state is read once per layout and then kept; CalculateAt makes it stale. Between two
// calculations a changed selection is therefore not noticed here.
bool TlxCustomGridRecordViewInfo::Selected() {
  if (!is_selected_cache_valid_) {
    selected_cache_ = CalculateSelected();
    is_selected_cache_valid_ = true;
  }
  return selected_cache_;
}

// A linear search, because the position changes as the list is shifted and is not stored. An
// object outside the list, such as one made for measuring, gets -1.
int32_t TlxCustomGridRecordViewInfo::Index() const {
  for (int32_t i = 0; i < records_view_info_->Count(); ++i)
    if (records_view_info_->ExistingItem(i) == this)
      return i;
  return -1;
}

// Lays the record out again at the same top left corner. The rows after it are not moved, so this
// suits changes that leave the height alone.
void TlxCustomGridRecordViewInfo::RecalculateInPlace() {
  TlxGridLayoutReads reads(GridView());
  BeforeRecalculation();
  CalculateAt(BoundsRect.Left, BoundsRect.Top);
  AfterRecalculation();
}

// Takes the height from the cache if it is there, and otherwise calculates and stores it. A change
// that affects the height must therefore clear the cached value, or the old height comes back. The
// const_cast is needed because calculating is not a const operation.
int32_t TlxCustomGridRecordViewInfo::GetHeight() const {
  TlxCustomGridTableViewInfoCacheItem* cache_item = CacheItem();
  if (cache_item != nullptr && cache_item->IsHeightAssigned())
    return cache_item->CachedHeight();
  const int32_t height = const_cast<TlxCustomGridRecordViewInfo*>(this)->CalculateHeight();
  if (cache_item != nullptr)
    cache_item->SetCachedHeight(height);
  return height;
}

const TClass* TlxCustomGridRecordViewInfo::GetHitTestClass() const { return &TlxGridRecordHitTest::kClass; }

const TClass* TlxCustomGridRecordViewInfo::GetPainterClass() const { return &TlxCustomGridRecordPainter::kClass; }

bool TlxCustomGridRecordViewInfo::GetVisible() { return Index() < records_view_info_->VisibleCount; }

void TlxCustomGridRecordViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
  if (auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test))
    record_hit_test->SetGridRecord(record_);
}

void TlxCustomGridRecordViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridViewCellViewInfo::Offset(dx, dy);
  ExpandButtonBounds = ExpandButtonBounds.Offset(dx, dy);
}

void TlxCustomGridRecordViewInfo::BeforeRecalculation() {
  TlxCustomGridViewCellViewInfo::BeforeRecalculation();
  records_view_info_->BeforeRecalculation();
}

// The expand button is tested before the record, since a point over it would otherwise be taken by
// the record's own area. InitHitTest then adds the record to the hit test so that a click knows
// what to toggle.
TlxCustomGridHitTest* TlxCustomGridRecordViewInfo::GetHitTest(const TPoint& point) {
  if (HasExpandButtonHitTest() && record_ != nullptr && record_->GetExpandable()) {
    TRect area;
    GetExpandButtonAreaBounds(area);
    if (area.Contains(point)) {
      TlxCustomGridHitTest* hit_test = lxGridGetHitTest<TlxGridExpandButtonHitTest>(point);
      InitHitTest(hit_test);
      return hit_test;
    }
  }
  return TlxCustomGridViewCellViewInfo::GetHitTest(point);
}

// The inherited handling goes first, and a click it has dealt with is not processed again. Next
// comes toggling the record with the left button, which ends the click. What is left is processed
// as a click only when the site has the focus and the button is not the middle one.
bool TlxCustomGridRecordViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  bool handled = TlxCustomGridViewCellViewInfo::MouseDown(hit_test, button, shift);
  if (!handled && button == mbLeft && hit_test != nullptr && hit_test->GetHitTestCode() == 108 && record_ != nullptr) {
    record_->ToggleExpanded();
    return true;
  }
  if (handled || button == mbMiddle || !CanClick(hit_test))
    return handled;
  TlxGridSite* site = OwnerViewInfo()->Site();
  if (site != nullptr && site->Focused())
    return ProcessClick(hit_test, button, shift);
  return handled;
}

bool TlxCustomGridRecordViewInfo::CalculateSelected() { return record_ != nullptr && record_->Selected(); }

bool TlxCustomGridRecordViewInfo::HideFocusRectOnExit() { return GridView()->OptionsSelection()->HideFocusRect(); }

// With cell selection on and inverted selection off the record shows no focus rectangle; the other
// three combinations do show one.
bool TlxCustomGridRecordViewInfo::ShowFocusRect() {
  TlxCustomGridTableOptionsSelection* options = GridView()->OptionsSelection();
  return !(options->CellSelect() && !options->InvertSelect());
}

bool TlxCustomGridRecordViewInfo::CanClick(TlxCustomGridHitTest* hit_test) {
  auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
  return record_hit_test != nullptr && record_hit_test->CanClick();
}

bool TlxCustomGridRecordViewInfo::ProcessClick(TlxCustomGridHitTest* /*hit_test*/, TMouseButton /*button*/,
                                               TShiftState shift) {
  // The second press of a double click is reported as handled without focusing again.
  if (shift.Contains(ssDouble))
    return true;
  // Focusing through the record until the table controller takes it over.
  TAliveToken alive = GridView()->AliveToken();
  if (record_ != nullptr)
    record_->SetFocused(true);
  // Focusing can run code that destroys the view, and this object with it. The token was taken
  // beforehand and is a local, so it can be asked safely; no member may be used after SetFocused.
  return alive.Alive();
}

void TlxCustomGridRecordViewInfo::GetInvalidationBounds(TlxCustomGridTableItem* item, TRect& rect) {
  if (item != nullptr)
    GetItemBounds(item, rect);
  else
    rect = BoundsRect;
}

// The order matters: the cached selection is dropped first so that the parameters see the current
// state, the parameters settle the width, and only then are the bounds calculated. The button's
// place is worked out last, from the finished bounds.
void TlxCustomGridRecordViewInfo::CalculateAt(int32_t left, int32_t top) {
  is_selected_cache_valid_ = false;
  // The params settle the width that GetWidth answers.
  CalculateParamsIfNeeded();
  Calculate(left, top, GetWidth(), GetHeight());
  if (record_ != nullptr && record_->GetExpandable())
    CalculateExpandButtonBounds(ExpandButtonBounds);
}

// Focus rectangle and drop frame are drawn over the finished content. The expand button is drawn
// here or in BeforePaint, depending on IsExpandButtonPaintedFirst; the two conditions are
// opposites, so it is drawn once.
void TlxCustomGridRecordPainter::AfterPaint() {
  DrawFocusRect();
  DrawDropTargetFrame();
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  if (record.GridRecord() != nullptr && record.GridRecord()->GetExpandable() && !IsExpandButtonPaintedFirst())
    DrawExpandButton();
  if (TlxCustomGridPainter* painter = record.GridView()->Painter())
    painter->ExcludeFromBackground(record.BoundsRect);
  TlxCustomGridCellPainter::AfterPaint();
}

void TlxCustomGridRecordPainter::BeforePaint() {
  TlxCustomGridCellPainter::BeforePaint();
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  if (record.GridRecord() != nullptr && record.GridRecord()->GetExpandable() && IsExpandButtonPaintedFirst())
    DrawExpandButton();
  DrawBackground();
}

void TlxCustomGridRecordPainter::DrawBackground() {
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  if (!record.HasBackgroundBitmap())
    return;
  TRect rect;
  record.GetBackgroundBitmapBounds(rect);
  DrawBackgroundBitmapTo(Canvas(), rect);
}

void TlxCustomGridRecordPainter::DrawExpandButton() {
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  TlxPainterClass painter = record.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  // The clip region is saved and restored by the scope guard, so whatever clipping the button
  // painter sets does not affect later drawing, even if painting throws.
  Canvas().PushClipRegion();
  TScopeExit restore([this] { Canvas().PopClipRegion(); });
  painter->PaintExpandButton(Canvas(), record.ExpandButtonBounds, record.Expanded(), clDefault);
}

void TlxCustomGridRecordPainter::DrawFocusRect() {
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  if (!record.Focused() || !record.ShowFocusRect())
    return;
  TRect rect;
  record.GetFocusRectBounds(rect);
  if (TlxCustomGridPainter* painter = record.GridView()->Painter())
    painter->DrawFocusRect(rect, record.HideFocusRectOnExit());
}

void TlxCustomGridRecordPainter::DrawDropTargetFrame() {
  TlxCustomGridRecordViewInfo& record = RecordViewInfo();
  if (record.GridRecord() == nullptr || !record.GridRecord()->IsHighlighted())
    return;
  // A frame in the selection colour, in the selected text colour over a
  // selected record: the record a drag would drop on stands out whether
  // it is selected or not, and its content stays readable.
  TRect rect;
  record.GetFocusRectBounds(rect);
  const TColor color = record.Selected() ? clHighlightText : clHighlight;
  Canvas().FrameRectSides(rect, color, kDropTargetFrameWidth,
                          lxFrameSideLeft | lxFrameSideTop | lxFrameSideRight | lxFrameSideBottom);
}

// --- navigator site --------------------------------------------------------------------------

TlxNavigatorSiteViewInfo::~TlxNavigatorSiteViewInfo() {
  // If the pointer is over the site while it is destroyed, leaving is played out now so that no
  // hot state remains. MouseLeave reaches the navigator through the table view info, which is why
  // that one destroys the site first.
  if (MouseState() != gmsNormal)
    MouseLeave();
}

int32_t TlxNavigatorSiteViewInfo::CalculateHeight() { return GetHeight(); }

int32_t TlxNavigatorSiteViewInfo::CalculateWidth() { return GetWidth(); }

// Matches the scroll bar, whose row the site shares. When the bar reports no height, the system's
// height for horizontal bars is used, so the strip does not collapse.
int32_t TlxNavigatorSiteViewInfo::GetHeight() const {
  int32_t height = 0;
  TableViewInfo()->AddHScrollBarHeight(height);
  if (height == 0)
    height = GetSystemMetrics(SM_CYHSCROLL);
  return height;
}

// Depends on NavigatorSize, so the buttons have to be measured before this width is right: an
// offset of 50 and buttons 120 wide give 170.
int32_t TlxNavigatorSiteViewInfo::GetWidth() const {
  return TableViewInfo()->GetNavigatorOffset() + TableViewInfo()->NavigatorSize.X;
}

bool TlxNavigatorSiteViewInfo::GetVisible() { return TableViewInfo()->GridView()->OptionsView()->Navigator(); }

const TClass* TlxNavigatorSiteViewInfo::GetHitTestClass() const { return &TlxGridNavigatorHitTest::kClass; }

const TClass* TlxNavigatorSiteViewInfo::GetPainterClass() const { return &TlxNavigatorSitePainter::kClass; }

void TlxNavigatorSiteViewInfo::GetViewParams(TlxPaintParams& params) {
  TlxPainterClass painter = LookAndFeelPainter();
  params.Color = painter != nullptr ? painter->GetDefaultGridDetailsSiteColor() : clBtnFace;
}

// The buttons keep their own hot and pressed states; the site only passes
// the pointer on.
bool TlxNavigatorSiteViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton /*button*/,
                                         TShiftState /*shift*/) {
  if (TlxNavigatorViewInfo* navigator = TableViewInfo()->NavigatorViewInfo())
    navigator->MouseDown(hit_test->Pos);
  return true;
}

bool TlxNavigatorSiteViewInfo::MouseMove(TlxCustomGridHitTest* hit_test, TShiftState shift) {
  TlxCustomGridViewCellViewInfo::MouseMove(hit_test, shift);
  if (TlxNavigatorViewInfo* navigator = TableViewInfo()->NavigatorViewInfo())
    navigator->MouseMove(hit_test->Pos);
  return true;
}

bool TlxNavigatorSiteViewInfo::MouseUp(TlxCustomGridHitTest* hit_test, TMouseButton /*button*/, TShiftState /*shift*/) {
  if (TlxNavigatorViewInfo* navigator = TableViewInfo()->NavigatorViewInfo())
    navigator->MouseUp(hit_test->Pos);
  return true;
}

void TlxNavigatorSiteViewInfo::MouseLeave() {
  TlxCustomGridViewCellViewInfo::MouseLeave();
  // The navigator has no separate leave call here; a move to -1, -1 lies outside the buttons and
  // so clears the hot one.
  if (TlxNavigatorViewInfo* navigator = TableViewInfo()->NavigatorViewInfo())
    navigator->MouseMove(TPoint(-1, -1));
}

// --- TlxCustomGridTablePainter -------------------------------------------------------------------

void TlxCustomGridTablePainter::Scroll(int32_t records_shift, int32_t dx, int32_t dy) {
  TlxGridSite* site = GridView()->Site();
  if (site == nullptr || !site->HandleAllocated())
    return;
  // When pixels cannot be moved the whole view is repainted. Otherwise a record shift takes
  // precedence, and dx and dy are used only when it is 0.
  if (!CanScrollWindow()) {
    GridView()->Invalidate();
    return;
  }
  if (records_shift != 0)
    ScrollRecords(records_shift);
  else
    ScrollContent(dx, dy);
}

void TlxCustomGridTablePainter::DrawBackground() {
  TlxCustomGridPainter::DrawBackground();
  if (TableViewInfo()->ShowNoDataInfoText())
    DrawNoDataInfoText();
}

void TlxCustomGridTablePainter::BeforePaint() {
  TlxCustomGridPainter::BeforePaint();
  DrawNavigator();
}

void TlxCustomGridTablePainter::PaintContent() {
  TlxCustomGridPainter::PaintContent();
  DrawRecords();
}

// The view option is the general switch and is checked before the inherited drawing; whether a
// particular record wants the rectangle was decided by its ShowFocusRect.
void TlxCustomGridTablePainter::DrawFocusRect(const TRect& rect, bool hide_when_inactive) {
  if (GridView()->OptionsView() != nullptr &&
      static_cast<TlxCustomGridTableView*>(GridView())->OptionsView()->FocusRect())
    TlxCustomGridPainter::DrawFocusRect(rect, hide_when_inactive);
}

// Moving window pixels is right only if everything in the area moves with the records. A
// background bitmap or the text of an empty view stays in place and would be dragged along, so
// these cases need a repaint, as does design time.
bool TlxCustomGridTablePainter::CanScrollWindow() {
  TlxCustomGridTableViewInfo* view_info = TableViewInfo();
  if (GridView()->ComponentState().Contains(csDesigning))
    return false;
  if (TBitmap* bitmap = view_info->GetBackgroundBitmap(); bitmap != nullptr && !bitmap->Empty())
    return false;
  if (view_info->RecordsViewInfo() != nullptr && view_info->RecordsViewInfo()->BackgroundBitmap != nullptr)
    return false;
  return !view_info->ShowNoDataInfoText();
}

void TlxCustomGridTablePainter::DrawFilterBox() {
  if (TlxGridFilterViewInfo* filter = TableViewInfo()->FilterViewInfo())
    filter->Paint(&Canvas());
}

void TlxCustomGridTablePainter::DrawNoDataInfoText() {
  TlxCustomGridTableViewInfo* view_info = TableViewInfo();
  TlxPaintParams params;
  view_info->GetNoDataInfoTextParams(params);
  std::string text;
  view_info->GetNoDataInfoText(text);
  TRect bounds;
  view_info->GetNoDataInfoTextBounds(bounds);
  TlxCanvas& canvas = Canvas();
  canvas.ApplyViewParams(params);
  // A clear brush lets the background show through behind the text. The guard sets it back to
  // solid on leaving, also when drawing throws, because later drawing uses the same canvas.
  canvas.Brush().SetStyle(bsClear);
  TScopeExit solid([&canvas] { canvas.Brush().SetStyle(bsSolid); });
  canvas.DrawTextInRect(text, bounds, lxtfCenterX | lxtfCenterY | lxtfWordBreak, true);
}

void TlxCustomGridTablePainter::DrawNavigator() {
  TlxNavigatorSiteViewInfo* site = TableViewInfo()->NavigatorSiteViewInfo();
  if (site == nullptr || !site->GetVisible())
    return;
  if (TlxNavigatorViewInfo* navigator = TableViewInfo()->NavigatorViewInfo())
    navigator->Paint();
  site->Paint(&Canvas());
}

void TlxCustomGridTablePainter::DrawRecords() {
  if (TlxCustomGridRecordsViewInfo* records = TableViewInfo()->RecordsViewInfo())
    records->Paint(Canvas());
}

// This painter moves no pixels: the shift is ignored and the whole view is repainted, which is
// right for any layout.
void TlxCustomGridTablePainter::ScrollRecords(int32_t /*dy*/) { GridView()->Invalidate(); }

void TlxCustomGridTablePainter::ScrollContent(int32_t /*dx*/, int32_t /*dy*/) { GridView()->Invalidate(); }

// --- the cache ---------------------------------------------------------------------------------------

const TClass* TlxCustomGridTableViewInfoCache::GetItemClass(int32_t index) const {
  auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView());
  TlxCustomGridTableViewData* view_data = view != nullptr ? view->ViewData() : nullptr;
  // An index the data no longer has, or a view without view data, gets the general item class, so
  // a cache item can be made without touching a record.
  if (view_data == nullptr || !view_data->IsRecordIndexValid(index))
    return &TlxCustomGridTableViewInfoCacheItem::kClass;
  return view_data->Records(index)->GetViewInfoCacheItemClass();
}

std::unique_ptr<TlxCustomGridViewInfoCacheItem> TlxCustomGridTableViewInfoCache::CreateItem(const TClass* item_class,
                                                                                            int32_t index) {
  // A master row's item keeps its details site's measurements too.
  if (std::unique_ptr<TlxCustomGridViewInfoCacheItem> item = CreateItemOfClass(item_class, index))
    return item;
  // Reached when no item could be made from the given class; the cache then still gets a plain
  // table item and not a null pointer.
  return std::make_unique<TlxCustomGridTableViewInfoCacheItem>(this, index);
}
