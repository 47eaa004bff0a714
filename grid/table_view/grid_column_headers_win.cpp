/*
 * Lays out, hit-tests and paints column headers, both in the header row and in the group-by box. A
 * container creates one header cell per column on demand and supplies its width limits and indent.
 * A calculated cell builds its areas (sizing edge, filter button, sorting mark, glyph) and shares
 * its room between them and the caption. Hit tests try areas before their cell and cells before
 * their container, and painting passes down the same levels. The set of areas depends on mouse
 * state and the filter popup, so a change there means creating the areas again and then laying out
 * the text.
 */
#include "grid/table_view/grid_column_headers_win.h"

#include <algorithm>
#include <limits>

#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "grid/record_view/table_layout_math.h"

namespace {

// Room left at either side of the caption and next to each area that stands beside it; it enters
// the width worked out in GetNeededWidth.
constexpr int32_t kTextMargin = 2;

TlxGridAreaAlignHorz AreaAlignHorz(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify:
      return gaaLeft;
    case taRightJustify:
      return gaaRight;
    case taCenter:
      break;
  }
  return gaaCenter;
}

// Whatever is neither top nor bottom is laid out centred.
TlxGridAreaAlignVert AreaAlignVert(TlxAlignmentVert alignment) {
  switch (alignment) {
    case vaTop:
      return gavTop;
    case vaBottom:
      return gavBottom;
    default:
      break;
  }
  return gavCenter;
}

}  // namespace

// --- TlxGridColumnHeaderViewInfo ---------------------------------------------------

TlxGridColumnHeaderViewInfo::TlxGridColumnHeaderViewInfo(TlxGridColumnContainerViewInfo* container,
                                                         TlxGridColumn* column)
    : TlxCustomGridViewCellViewInfo(container->TlxCustomGridViewCellViewInfo::OwnerViewInfo()),
      container_(container),
      column_(column) {}

// The areas point back to this header, so they go first, while the header's other members are
// still intact.
TlxGridColumnHeaderViewInfo::~TlxGridColumnHeaderViewInfo() { areas_.clear(); }

TlxGridTableView* TlxGridColumnHeaderViewInfo::TableView() const { return container_->TableView(); }

TlxGridTableViewInfo* TlxGridColumnHeaderViewInfo::TableViewInfo() const { return container_->TableViewInfo(); }

TlxHeaderNeighbors TlxGridColumnHeaderViewInfo::Neighbors() const { return container_->GetColumnNeighbors(column_); }

// Matches descendants of the class as well and returns the first match in creation order. The
// pointer is good only until the next CreateAreas.
TlxGridColumnHeaderAreaViewInfo* TlxGridColumnHeaderViewInfo::FindArea(const TClass& area_class) const {
  for (const auto& area : areas_)
    if (area->ClassType()->InheritsFrom(&area_class))
      return area.get();
  return nullptr;
}

bool TlxGridColumnHeaderViewInfo::IsPressed() { return MouseState() == gmsPressed; }

// Judged by the view's visible columns, not by the cell's place in its container.
bool TlxGridColumnHeaderViewInfo::IsRightmost() const {
  TlxGridTableView* view = container_->TableView();
  return view != nullptr && view->VisibleColumnCount() > 0 &&
         view->VisibleColumns(view->VisibleColumnCount() - 1) == column_;
}

int32_t TlxGridColumnHeaderViewInfo::GetCellBorderWidth() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetHeaderBorderSize() : 0;
}

// The paint parameters must be up to date before the font is read from them.
int32_t TlxGridColumnHeaderViewInfo::CalculateHeight() {
  CalculateParamsIfNeeded();
  const int32_t text_height = TableViewInfo()->GetFontHeight(PaintParams().Font);
  return lxGridHeaderItemHeight(text_height, GetCellBorderWidth());
}

// A Width of -1 means not worked out yet. Once set, the value is returned unchanged, so a new
// column width has no effect until Width is -1 again.
int32_t TlxGridColumnHeaderViewInfo::CalculateWidth() {
  if (Width == -1)
    Width = CheckWidth(container_->GetColumnWidth(column_));
  return Width;
}

void TlxGridColumnHeaderViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  AdditionalWidthAtLeft = 0;
  AdditionalHeightAtTop = 0;
  if (width == -1)
    width = CalculateWidth();
  // RealWidth leaves out the level indent that only the first visible column carries: a cell 120
  // wide with an indent of 20 has a RealWidth of 100.
  RealWidth = width - container_->GetColumnIndent(column_->VisibleIndex());
  CheckVisibility();
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
  // The areas must exist before the text is laid out, and both steps come after the base call
  // because the layout starts from the cell's new bounds.
  CreateAreas();
  CalculateTextArea();
}

// Replaces all areas, so any area pointer held from before is dangling afterwards. Classes are
// matched by exact address, so a class other than these four gets no area.
void TlxGridColumnHeaderViewInfo::CreateAreas() {
  areas_.clear();
  std::vector<const TClass*> classes;
  EnumAreaClasses(classes);
  for (const TClass* area_class : classes) {
    if (area_class == &TlxGridColumnHeaderHorzSizingEdgeViewInfo::kClass)
      areas_.push_back(std::make_unique<TlxGridColumnHeaderHorzSizingEdgeViewInfo>(this));
    else if (area_class == &TlxGridColumnHeaderSortingMarkViewInfo::kClass)
      areas_.push_back(std::make_unique<TlxGridColumnHeaderSortingMarkViewInfo>(this));
    else if (area_class == &TlxGridColumnHeaderFilterButtonViewInfo::kClass)
      areas_.push_back(std::make_unique<TlxGridColumnHeaderFilterButtonViewInfo>(this));
    else if (area_class == &TlxGridColumnHeaderGlyphViewInfo::kClass)
      areas_.push_back(std::make_unique<TlxGridColumnHeaderGlyphViewInfo>(this));
  }
}

// The order here is the order of creation and so of hit testing and painting: where areas overlap,
// the sizing edge is hit before the filter button, and the button before the sorting mark.
void TlxGridColumnHeaderViewInfo::EnumAreaClasses(std::vector<const TClass*>& classes) {
  if (HasHorzSizingEdge())
    classes.push_back(&TlxGridColumnHeaderHorzSizingEdgeViewInfo::kClass);
  // While widths are being measured, a button that is hidden for now counts too, so that the cell
  // has room for it when it appears.
  if (HasFilterButton() && (IsFilterButtonVisible() || IsMeasuringWidth()))
    classes.push_back(&TlxGridColumnHeaderFilterButtonViewInfo::kClass);
  if (HasSortingMark())
    classes.push_back(&TlxGridColumnHeaderSortingMarkViewInfo::kClass);
  if (HasGlyph())
    classes.push_back(&TlxGridColumnHeaderGlyphViewInfo::kClass);
}

// Describes each area to the layout function, then hands the resulting rectangles back. The specs
// and the results follow the order of areas_, which is why a plain index pairs them up.
void TlxGridColumnHeaderViewInfo::CalculateTextArea() {
  std::vector<TlxGridHeaderArea> specs;
  specs.reserve(areas_.size());
  for (const auto& area : areas_) {
    TlxGridHeaderArea spec;
    spec.Width = area->AreaWidth();
    spec.Height = area->AreaHeight();
    spec.AlignHorz = AreaAlignHorz(area->AlignmentHorz());
    spec.AlignVert = AreaAlignVert(area->AlignmentVert());
    spec.InsideTextArea = area->AlignWithText();
    spec.TakesCaptionSpace = area->OccupiesSpace();
    // One property drives both flags: an area either stands inside the text area or hangs over the
    // right border.
    spec.StraddlesRightEdge = !area->AlignWithText();
    specs.push_back(spec);
  }
  std::string caption;
  GetText(caption);
  // An empty caption has width 0 and is not measured.
  const int32_t caption_width = caption.empty() ? 0 : TextWidth();
  const TlxGridHeaderLayout layout = lxGridLayoutHeaderAreas(BoundsRect, ContentBounds(), specs, caption.empty(),
                                                             GetTextAlignHorz() == taCenter, caption_width);
  TextAreaBounds = layout.TextArea;
  for (size_t index = 0; index < areas_.size(); ++index)
    areas_[index]->CalculateByRect(layout.Areas[index]);
}

// An area counts only when there is a caption for it to stand beside, so a header with an empty
// caption has none at either side.
bool TlxGridColumnHeaderViewInfo::HasAreaAtSide(TAlignment side) {
  std::string caption;
  GetText(caption);
  if (caption.empty())
    return false;
  for (const auto& area : areas_)
    if (area->OccupiesSpace() && area->AlignWithText() && area->AlignmentHorz() == side)
      return true;
  return false;
}

void TlxGridColumnHeaderViewInfo::CheckVisibility() {
  // Horizontal visibility only: a header laid out off-screen still places
  // its cells so that the rows find their columns.
  visible_by_scroll_ = true;
}

// A column cannot be resized from its header in the group-by box, even when it allows resizing.
bool TlxGridColumnHeaderViewInfo::HasHorzSizingEdge() {
  return column_->CanHorzSize() && container_->GetKind() == ccHeader;
}

bool TlxGridColumnHeaderViewInfo::HasFilterButton() { return column_->CanFilter(true); }

// The popup is fetched only after HasFilterPopup confirms there is one, so this query is not what
// asks for it first.
bool TlxGridColumnHeaderViewInfo::IsFilterPopupOpenHere() {
  auto* controller = dynamic_cast<TlxGridTableController*>(Controller());
  if (controller == nullptr || !controller->HasFilterPopup())
    return false;
  TlxGridFilterPopup* popup = controller->FilterPopup();
  // One column can have a header in both containers, so the column alone does not decide. If the
  // popup was opened from the box, the flag is true and the cell in the header row, comparing true
  // with false, answers no.
  return popup->Visible() && popup->Item() == column_ &&
         controller->FilterButtonInGroupByBox() == (container_->GetKind() == ccGroupByBox);
}

bool TlxGridColumnHeaderViewInfo::IsFilterButtonVisible() {
  TlxGridTableView* view = TableView();
  if (view != nullptr && view->OptionsView()->ShowColumnFilterButtons() == sfbAlways)
    return true;
  // An open popup keeps the button in place after the mouse has left the cell.
  return MouseState() != gmsNormal || IsFilterPopupOpenHere();
}

void TlxGridColumnHeaderViewInfo::MouseStateChanged(TlxGridCellMouseState prev_state) {
  TlxCustomGridViewCellViewInfo::MouseStateChanged(prev_state);
  // With sfbWhenSelected the button comes and goes with the hot look, and
  // the caption gives way to it.
  if (!IsCalculated() || !HasFilterButton())
    return;
  const bool shows_button = FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass) != nullptr;
  // Areas are rebuilt only when the button has to appear or vanish; other state changes leave the
  // existing area objects alive.
  if (shows_button == IsFilterButtonVisible())
    return;
  CreateAreas();
  CalculateTextArea();
  Invalidate();
}

// Opens the drop-down from code by putting the button into the pressed state, as a click would.
// The result is false if the cell is not calculated, the column cannot be filtered or no button
// could be brought up.
bool TlxGridColumnHeaderViewInfo::DropDownFilterPopup() {
  if (!IsCalculated() || !HasFilterButton())
    return false;
  // A button shown only on a hot cell does not exist yet. Making the cell hot runs
  // MouseStateChanged, which creates it, and therefore the button is looked up again below.
  if (FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass) == nullptr)
    SetMouseState(gmsHot);
  TlxGridColumnHeaderAreaViewInfo* button = FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass);
  if (button == nullptr)
    return false;
  button->SetMouseState(gmsPressed);
  return true;
}

bool TlxGridColumnHeaderViewInfo::HasSortingMark() { return column_->SortOrder() != soNone; }

// std::clamp needs its lower bound not to exceed the upper one, and with automatic widths the
// maximum can fall below the minimum. With a minimum of 50 and a maximum of 30 the upper bound
// becomes 50, so a width of 80 turns into 50.
int32_t TlxGridColumnHeaderViewInfo::CheckWidth(int32_t width) {
  return std::clamp(width, GetMinWidth(), std::max(GetMinWidth(), GetMaxWidth()));
}

std::string TlxGridColumnHeaderViewInfo::GetCaption() { return column_->Caption(); }

// Without automatic column width there is no upper limit. With it, the limit depends on the widths
// and minimum widths of all columns in the container and on the width available to them.
int32_t TlxGridColumnHeaderViewInfo::GetMaxWidth() {
  TlxGridTableView* view = TableView();
  if (view == nullptr || !view->OptionsView()->ColumnAutoWidth())
    return std::numeric_limits<int32_t>::max();
  std::vector<int32_t> widths;
  std::vector<int32_t> min_widths;
  const int32_t count = container_->ItemCount();
  for (int32_t index = 0; index < count; ++index) {
    TlxGridColumn* column = container_->GetColumn(index);
    TlxGridColumnHeaderViewInfo* cell = container_->ExistingItem(index);
    // Reads the stored Width or the column's own width and does not call CalculateWidth, which
    // would come back here through CheckWidth and recurse.
    widths.push_back(cell != nullptr && cell->Width != -1 ? cell->Width : container_->GetColumnWidth(column));
    min_widths.push_back(container_->GetColumnMinWidth(column));
  }
  return lxGridColumnMaxWidth(widths, min_widths, column_->VisibleIndex(), TableViewInfo()->AutoWidthAvailableWidth(),
                              true);
}

int32_t TlxGridColumnHeaderViewInfo::GetMinWidth() { return container_->GetColumnMinWidth(column_); }

// The width at which the whole caption fits beside its areas. A caption of 60 with borders of 1
// and a sorting mark of 16 beside it needs 60 + 4 + 2 + 16 + 2 = 84 when AdditionalWidthAtLeft is
// 0.
int32_t TlxGridColumnHeaderViewInfo::GetNeededWidth() {
  CalculateParamsIfNeeded();
  // The cell may be measured before it was ever calculated, and then it has no areas yet to add
  // up.
  if (areas_.empty())
    CreateAreas();
  int32_t width =
      TextWidth() + 2 * kTextMargin + GetBorderWidth(bLeft) + GetBorderWidth(bRight) - AdditionalWidthAtLeft;
  for (const auto& area : areas_)
    if (area->OccupiesSpace() && area->AlignWithText())
      width += area->AreaWidth() + kTextMargin;
  return width;
}

// A hidden caption is reported as empty text, which the layout and the painter then treat like a
// column without a caption. A column without options shows its caption.
void TlxGridColumnHeaderViewInfo::GetText(std::string& text) {
  text = column_->Options() != nullptr && !column_->Options()->ShowCaption() ? std::string() : GetCaption();
}

TAlignment TlxGridColumnHeaderViewInfo::GetTextAlignHorz() const { return column_->HeaderAlignmentHorz(); }

TlxAlignmentVert TlxGridColumnHeaderViewInfo::GetTextAlignVert() const { return column_->HeaderAlignmentVert(); }

// Which borders are drawn can depend on the neighbouring headers; without a painter the cell gets
// all of them.
TlxBorders TlxGridColumnHeaderViewInfo::GetBorders() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetHeaderBorders(Neighbors()) : lxAllBorders;
}

int32_t TlxGridColumnHeaderViewInfo::GetBorderWidth(TlxBorder /*side*/) { return GetCellBorderWidth(); }

void TlxGridColumnHeaderViewInfo::GetViewParams(TlxPaintParams& params) {
  TlxGridTableView* view = TableView();
  if (view != nullptr)
    view->Styles()->GetHeaderParams(column_, params);
}

const TClass* TlxGridColumnHeaderViewInfo::GetHitTestClass() const { return &TlxGridColumnHeaderHitTest::kClass; }

const TClass* TlxGridColumnHeaderViewInfo::GetPainterClass() const { return &TlxGridColumnHeaderPainter::kClass; }

bool TlxGridColumnHeaderViewInfo::GetShowEndEllipsis() {
  TlxGridTableView* view = TableView();
  return view != nullptr && view->OptionsView()->HeaderEndEllipsis();
}

bool TlxGridColumnHeaderViewInfo::GetMeasureMultiLine() { return container_->IsItemAutoHeight(); }

// Measuring with several lines implies painting with several, since otherwise the extra height
// would stay empty. The reverse does not hold.
bool TlxGridColumnHeaderViewInfo::GetPaintMultiLine() {
  return GetMeasureMultiLine() || container_->IsItemMultiLinePainting();
}

TBitmap* TlxGridColumnHeaderViewInfo::GetBackgroundBitmap() {
  TlxGridTableView* view = TableView();
  return view != nullptr && view->BackgroundBitmaps() != nullptr ? view->BackgroundBitmaps()->GetBitmap(4) : nullptr;
}

bool TlxGridColumnHeaderViewInfo::GetHotTrack() {
  TlxPainterClass painter = LookAndFeelPainter();
  if (painter != nullptr && painter->HeaderHotTrackEnabled())
    return true;
  // A filter button that shows only on a hot cell needs the hot state.
  TlxGridTableView* view = TableView();
  return HasFilterButton() && view != nullptr && view->OptionsView()->ShowColumnFilterButtons() == sfbWhenSelected;
}

bool TlxGridColumnHeaderViewInfo::HasHint() {
  TlxGridTableView* view = TableView();
  return view != nullptr && view->OptionsBehavior()->ColumnHeaderHints();
}

// The container records its kind first, then the base class and the column add theirs. Where two
// of them write the same field, the later and more specific one wins.
void TlxGridColumnHeaderViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  container_->InitHitTest(hit_test);
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
  if (auto* column_hit_test = dynamic_cast<TlxCustomGridColumnHitTest*>(hit_test))
    column_hit_test->Column = column_;
}

TlxCustomGridHitTest* TlxGridColumnHeaderViewInfo::GetHitTest(const TPoint& point) {
  // The areas first, in creation order: the sizing edge reaches beyond the
  // cell's right border.
  for (const auto& area : areas_)
    if (area->IsCalculated())
      if (TlxCustomGridHitTest* hit_test = area->GetHitTest(point))
        return hit_test;
  return TlxCustomGridViewCellViewInfo::GetHitTest(point);
}

// The text area and the areas are kept in the same coordinates as the cell, so they must move by
// the same distance or they would stay behind when the view scrolls.
void TlxGridColumnHeaderViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridViewCellViewInfo::Offset(dx, dy);
  TextAreaBounds = TextAreaBounds.Offset(dx, dy);
  for (const auto& area : areas_)
    area->Offset(dx, dy);
}

bool TlxGridColumnHeaderViewInfo::HasCustomDraw() {
  TlxGridTableView* view = TableView();
  return static_cast<bool>(column_->OnCustomDrawHeader()) || (view != nullptr && view->HasCustomDrawColumnHeader());
}

// The column's handler is asked first; the view's handler gets its turn only if the column did not
// draw the header itself.
bool TlxGridColumnHeaderViewInfo::CustomDraw(TlxCanvas& canvas) {
  if (column_->DoCustomDrawHeader(&canvas, this))
    return true;
  TlxGridTableView* view = TableView();
  return view != nullptr && view->DoCustomDrawColumnHeader(&canvas, this);
}

// --- TlxGridGroupByBoxColumnHeaderViewInfo ---------------------------------------------

int32_t TlxGridGroupByBoxColumnHeaderViewInfo::CalculateHeight() { return Container()->GetItemHeight(); }

// In the group-by box the alternate caption takes precedence, and an empty one falls back to the
// normal caption.
std::string TlxGridGroupByBoxColumnHeaderViewInfo::GetCaption() {
  const std::string& alternate = Column()->AlternateCaption();
  return alternate.empty() ? Column()->Caption() : alternate;
}

// True only while the box is working out column widths, which makes EnumAreaClasses include a
// hidden filter button.
bool TlxGridGroupByBoxColumnHeaderViewInfo::IsMeasuringWidth() {
  auto* box = dynamic_cast<TlxGridGroupByBoxViewInfo*>(Container());
  return box != nullptr && box->CalculatingColumnWidth;
}

// --- TlxGridColumnContainerViewInfo --------------------------------------------------

TlxGridColumnContainerViewInfo::TlxGridColumnContainerViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxCustomGridPartViewInfo(owner_view_info) {}

// The cells reach their view through this container, so they are destroyed before the rest of it.
TlxGridColumnContainerViewInfo::~TlxGridColumnContainerViewInfo() { items_.clear(); }

// The cast is unchecked: a container may only be created with a table view info as its owner.
TlxGridTableViewInfo* TlxGridColumnContainerViewInfo::TableViewInfo() const {
  return static_cast<TlxGridTableViewInfo*>(OwnerViewInfo());
}

TlxGridTableView* TlxGridColumnContainerViewInfo::TableView() const { return TableViewInfo()->TableView(); }

// Destroys all header cells and forgets the shared height, so pointers to cells must not be kept
// across this call.
void TlxGridColumnContainerViewInfo::ResetItems() {
  items_.clear();
  item_height_ = -1;
}

// Creates the cell on first use and returns null for an index outside the columns.
TlxGridColumnHeaderViewInfo* TlxGridColumnContainerViewInfo::GetItem(int32_t index) {
  const int32_t count = GetColumnCount();
  if (index < 0 || index >= count)
    return nullptr;
  // Resizing keeps the cells whose index survives, drops those past the new count and adds empty
  // slots. Kept cells stay bound to the column they were created for, so a change in column order
  // needs ResetItems.
  if (static_cast<int32_t>(items_.size()) != count)
    items_.resize(static_cast<size_t>(count));
  std::unique_ptr<TlxGridColumnHeaderViewInfo>& slot = items_[static_cast<size_t>(index)];
  if (slot == nullptr)
    slot = CreateItem(index);
  return slot.get();
}

// Never creates a cell; null also means that the column has no cell yet, so callers have to check
// for it.
TlxGridColumnHeaderViewInfo* TlxGridColumnContainerViewInfo::ExistingItem(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(items_.size()))
    return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// The height is shared by the container's cells and stays cached until ResetItems sets it back to
// -1.
int32_t TlxGridColumnContainerViewInfo::GetItemHeight() {
  if (item_height_ == -1)
    item_height_ = CalculateItemHeight();
  return item_height_;
}

// The level indents are added to the first column alone. With indents of 20, a column of width 100
// takes 120 in first place and 100 anywhere else.
int32_t TlxGridColumnContainerViewInfo::GetColumnIndent(int32_t index) {
  return index == 0 ? TableViewInfo()->GetLevelIndentsWidth() : 0;
}

std::unique_ptr<TlxGridColumnHeaderViewInfo> TlxGridColumnContainerViewInfo::CreateItem(int32_t index) {
  return std::make_unique<TlxGridColumnHeaderViewInfo>(this, GetColumn(index));
}

// Based on the container's own font, not on that of a single header, so that one height serves all
// its cells.
int32_t TlxGridColumnContainerViewInfo::CalculateItemHeight() {
  CalculateParamsIfNeeded();
  TlxPainterClass painter = LookAndFeelPainter();
  const int32_t border = painter != nullptr ? painter->GetHeaderBorderSize() : 0;
  return lxGridHeaderItemHeight(TableViewInfo()->GetFontHeight(PaintParams().Font), border);
}

// The minimum includes the indent as GetColumnWidth does, so that CheckWidth compares like with
// like.
int32_t TlxGridColumnContainerViewInfo::GetColumnMinWidth(TlxGridColumn* column) {
  return lxSaturatingAdd(GetColumnIndent(column->VisibleIndex()), column->MinWidth());
}

int32_t TlxGridColumnContainerViewInfo::GetColumnWidth(TlxGridColumn* column) {
  return lxSaturatingAdd(GetColumnIndent(column->VisibleIndex()), column->Width());
}

// Reaches to the right edge of the client area, so a column dropped past the last header still
// lands in a zone.
void TlxGridColumnContainerViewInfo::GetZoneAreaBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Right = TableViewInfo()->ClientBounds().Right;
}

// Returns -1 when the container is hidden or the point is above or below it. The top edge belongs
// to the area and the bottom edge does not: from 10 to 30, a Y of 10 is inside and 30 is outside.
int32_t TlxGridColumnContainerViewInfo::GetZone(const TPoint& point) {
  if (!GetVisible())
    return -1;
  TRect area;
  GetZoneAreaBounds(area);
  if (point.Y < area.Top || point.Y >= area.Bottom)
    return -1;
  std::vector<TlxGridCellSpan> spans;
  // Columns that have no cell yet add no span, so zones are counted over the existing cells.
  for (int32_t index = 0; index < GetColumnCount(); ++index)
    if (TlxGridColumnHeaderViewInfo* cell = ExistingItem(index))
      spans.push_back({cell->BoundsRect.Left, cell->BoundsRect.Right});
  return lxGridDropZone(area.Left, area.Right, spans, point.X);
}

// Cells are asked before the container, so the container answers only for its free space.
TlxCustomGridHitTest* TlxGridColumnContainerViewInfo::GetHitTest(const TPoint& point) {
  for (const auto& item : items_)
    if (item != nullptr && item->IsCalculated())
      if (TlxCustomGridHitTest* hit_test = item->GetHitTest(point))
        return hit_test;
  return TlxCustomGridPartViewInfo::GetHitTest(point);
}

void TlxGridColumnContainerViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridPartViewInfo::InitHitTest(hit_test);
  if (auto* column_hit_test = dynamic_cast<TlxCustomGridColumnHitTest*>(hit_test))
    column_hit_test->ColumnContainerKind = GetKind();
}

void TlxGridColumnContainerViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridPartViewInfo::Offset(dx, dy);
  for (const auto& item : items_)
    if (item != nullptr)
      item->Offset(dx, dy);
}

const TClass* TlxGridColumnContainerViewInfo::GetPainterClass() const { return &TlxGridColumnContainerPainter::kClass; }

// --- header areas ---------------------------------------------------------------------

TlxGridColumnHeaderAreaViewInfo::TlxGridColumnHeaderAreaViewInfo(TlxGridColumnHeaderViewInfo* header)
    : TlxCustomGridViewCellViewInfo(header->OwnerViewInfo()), header_(header) {}

const TClass* TlxGridColumnHeaderAreaViewInfo::GetHitTestClass() const { return &TlxGridColumnHeaderHitTest::kClass; }

// The header fills in its column and container kind first, so a hit on an area still tells which
// column it belongs to.
void TlxGridColumnHeaderAreaViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  header_->InitHitTest(hit_test);
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
}

const TClass* TlxGridColumnHeaderHorzSizingEdgeViewInfo::GetHitTestClass() const {
  return &TlxGridColumnHeaderHorzSizingEdgeHitTest::kClass;
}

TlxGridColumnHeaderFilterButtonViewInfo::TlxGridColumnHeaderFilterButtonViewInfo(TlxGridColumnHeaderViewInfo* header)
    : TlxGridColumnHeaderAreaViewInfo(header) {}

// The button can be destroyed by CreateAreas while its drop-down is open, so the links are
// released here. At this point virtual calls still reach this class's overrides, which they no
// longer would in a base destructor.
TlxGridColumnHeaderFilterButtonViewInfo::~TlxGridColumnHeaderFilterButtonViewInfo() { ReleaseLinks(); }

int32_t TlxGridColumnHeaderFilterButtonViewInfo::AreaWidth() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFilterDropDownButtonSize().cx : 15;
}

const TClass* TlxGridColumnHeaderFilterButtonViewInfo::GetHitTestClass() const {
  return &TlxGridColumnHeaderFilterButtonHitTest::kClass;
}

const TClass* TlxGridColumnHeaderFilterButtonViewInfo::GetPainterClass() const {
  return &TlxGridColumnHeaderFilterButtonPainter::kClass;
}

// Answers from HasFilterPopup alone, without asking the controller for the popup itself.
bool TlxGridColumnHeaderFilterButtonViewInfo::IsPopupCreated() {
  auto* controller = dynamic_cast<TlxCustomGridTableController*>(Controller());
  return controller != nullptr && controller->HasFilterPopup();
}

TObject* TlxGridColumnHeaderFilterButtonViewInfo::GetPopup() {
  auto* controller = dynamic_cast<TlxCustomGridTableController*>(Controller());
  return controller != nullptr ? controller->FilterPopup() : nullptr;
}

// Only the drop-down of this column, opened from this container, belongs
// to a new button: the same column's button in the other container, or
// another column's, must not take it over.
bool TlxGridColumnHeaderFilterButtonViewInfo::IsPopupOwnerless() {
  return TlxGridColumnHeaderAreaViewInfo::IsPopupOwnerless() && ColumnHeaderViewInfo()->IsFilterPopupOpenHere();
}

// Under the whole header cell, level with the button.
void TlxGridColumnHeaderFilterButtonViewInfo::GetPopupOwnerBounds(TRect& rect) {
  const TRect& header = ColumnHeaderViewInfo()->BoundsRect;
  rect = TRect(header.Left, BoundsRect.Top, header.Right, BoundsRect.Bottom);
}

// The container is recorded before the popup opens, because IsFilterPopupOpenHere compares against
// it to tell this button from the same column's button in the other container.
void TlxGridColumnHeaderFilterButtonViewInfo::DropDownPopup() {
  if (auto* controller = dynamic_cast<TlxGridTableController*>(Controller()))
    controller->SetFilterButtonInGroupByBox(ColumnHeaderViewInfo()->Container()->GetKind() == ccGroupByBox);
  TlxGridColumnHeaderAreaViewInfo::DropDownPopup();
}

// A column without a data binding counts as not filtered.
bool TlxGridColumnHeaderFilterButtonViewInfo::IsActive() {
  TlxGridItemDataBinding* binding = ColumnHeaderViewInfo()->Column()->DataBinding();
  return binding != nullptr && binding->IsFiltered();
}

TlxCustomGridTableItem* TlxGridColumnHeaderFilterButtonViewInfo::PopupItem() {
  return ColumnHeaderViewInfo()->Column();
}

int32_t TlxGridColumnHeaderSortingMarkViewInfo::AreaWidth() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetSortingMarkAreaSize().cx : 16;
}

int32_t TlxGridColumnHeaderSortingMarkViewInfo::AreaHeight() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetSortingMarkAreaSize().cy : 0;
}

// The mark exists only for a sorted column, so false stands for descending order here, not for
// unsorted.
bool TlxGridColumnHeaderSortingMarkViewInfo::Ascending() {
  return ColumnHeaderViewInfo()->Column()->SortOrder() == soAscending;
}

const TClass* TlxGridColumnHeaderSortingMarkViewInfo::GetPainterClass() const {
  return &TlxGridColumnHeaderSortingMarkPainter::kClass;
}

// Without a glyph the area takes no width.
int32_t TlxGridColumnHeaderGlyphViewInfo::AreaWidth() {
  TBitmap* glyph = ColumnHeaderViewInfo()->Column()->HeaderGlyph();
  return glyph != nullptr ? glyph->Width() : 0;
}

int32_t TlxGridColumnHeaderGlyphViewInfo::AreaHeight() {
  TBitmap* glyph = ColumnHeaderViewInfo()->Column()->HeaderGlyph();
  return glyph != nullptr ? glyph->Height() : 0;
}

TAlignment TlxGridColumnHeaderGlyphViewInfo::AlignmentHorz() {
  return ColumnHeaderViewInfo()->Column()->HeaderGlyphAlignmentHorz();
}

TlxAlignmentVert TlxGridColumnHeaderGlyphViewInfo::AlignmentVert() {
  return ColumnHeaderViewInfo()->Column()->HeaderGlyphAlignmentVert();
}

// --- painters ---------------------------------------------------------------------------

void TlxGridColumnContainerPainter::DrawContent() {
  Canvas().PushClipRegion();
  // The clip region is restored on every way out, including an exception thrown while a cell
  // paints.
  TScopeExit restore([this] { Canvas().PopClipRegion(); });
  Canvas().IntersectClip(Container().BoundsRect);
  // Whatever is drawn second lies on top, so this decides whether the container's own content may
  // cover the cells or the cells cover it.
  if (ItemsPaintedFirst()) {
    DrawItems();
    TlxCustomGridPartPainter::DrawContent();
  } else {
    TlxCustomGridPartPainter::DrawContent();
    DrawItems();
  }
}

void TlxGridColumnContainerPainter::DrawItems() {
  TlxGridColumnContainerViewInfo& container = Container();
  // Cells that were never created or calculated have no usable bounds and are passed over.
  for (int32_t index = 0; index < container.ItemCount(); ++index)
    if (TlxGridColumnHeaderViewInfo* cell = container.ExistingItem(index); cell != nullptr && cell->IsCalculated())
      cell->Paint(&Canvas());
}

TlxButtonState TlxGridColumnHeaderPainter::PaintState() {
  TlxGridColumnHeaderViewInfo& header = Header();
  // A drag image shows the header plain.
  if (&Canvas() != &header.GetCanvas())
    return lxbsNormal;
  if (header.IsPressed())
    return lxbsPressed;
  return header.MouseState() == gmsHot ? lxbsHot : lxbsNormal;
}

// The pressed effect is laid over the finished cell, so it has to come last. Comparing the
// canvases keeps it out of a drag image.
void TlxGridColumnHeaderPainter::DoPaint() {
  TlxCustomGridCellPainter::DoPaint();
  if (&Canvas() == &Header().GetCanvas() && Header().IsPressed())
    DrawPressed();
}

// Without a painter nothing is drawn, the areas included.
void TlxGridColumnHeaderPainter::DrawContent() {
  TlxGridColumnHeaderViewInfo& header = Header();
  TlxPainterClass painter = header.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  std::string caption;
  header.GetText(caption);
  const TlxPaintParams& params = header.PaintParams();
  TlxGridHeaderViewInfo* header_part = header.TableViewInfo()->HeaderViewInfo();
  TlxBackgroundCallback background;
  // The callback stays empty unless there are both a header part to draw through and a bitmap; the
  // painter then has just the colour to work with.
  if (header_part != nullptr && header.HasBackgroundBitmap())
    background = [header_part](TlxCanvas& canvas, const TRect& rect) {
      return header_part->DrawBackgroundBitmap(canvas, rect);
    };
  painter->PaintHeader(Canvas(), header.BoundsRect, header.TextAreaBounds, header.Neighbors(), header.GetBorders(),
                       PaintState(), header.GetTextAlignHorz(), header.GetTextAlignVert(), header.GetPaintMultiLine(),
                       header.GetShowEndEllipsis(), caption, params.Font, params.TextColor, params.Color, background,
                       header.IsRightmost(), header.Container()->GetKind() == ccGroupByBox);
  // The areas lie within the surface PaintHeader has just filled and would disappear under it if
  // they were painted earlier.
  DrawAreas();
}

void TlxGridColumnHeaderPainter::DrawAreas() {
  // Clip changes made while painting one of the areas do not outlast this method.
  Canvas().PushClipRegion();
  TScopeExit restore([this] { Canvas().PopClipRegion(); });
  TlxGridColumnHeaderViewInfo& header = Header();
  for (int32_t index = 0; index < header.AreaViewInfoCount(); ++index)
    header.AreaViewInfos(index)->Paint(&Canvas());
}

void TlxGridColumnHeaderPainter::DrawPressed() {
  if (TlxPainterClass painter = Header().LookAndFeelPainter())
    painter->PaintHeaderPressedEffect(Canvas(), Header().BoundsRect);
}

void TlxGridGroupByBoxPainter::DrawBackground() {
  TlxGridColumnContainerViewInfo& box = Container();
  TlxPainterClass painter = box.LookAndFeelPainter();
  if (painter == nullptr) {
    TlxGridColumnContainerPainter::DrawBackground();
    return;
  }
  TBitmap* bitmap = box.GetBackgroundBitmap();
  painter->PaintGroupByBox(Canvas(), box.BoundsRect, bitmap != nullptr, box.PaintParams().Color, bitmap);
}

// The connectors come last, so that neither the cells nor the box's own content paints over them.
void TlxGridGroupByBoxPainter::DrawContent() {
  TlxGridColumnContainerPainter::DrawContent();
  DrawConnectors();
}

// Without a painter the cells are drawn first.
bool TlxGridGroupByBoxPainter::ItemsPaintedFirst() {
  TlxPainterClass painter = Container().LookAndFeelPainter();
  return painter == nullptr || painter->HeaderCellsPaintedFirst();
}

// Joins each header to the next with an angled line from its lower right corner.
void TlxGridGroupByBoxPainter::DrawConnectors() {
  TlxGridColumnContainerViewInfo& box = Container();
  const TColor color = clBtnText;
  // The last header has no successor and gets no line. Writing the test as index + 1 also ends the
  // loop at once for an empty box.
  for (int32_t index = 0; index + 1 < box.ItemCount(); ++index) {
    TlxGridColumnHeaderViewInfo* cell = box.ExistingItem(index);
    if (cell == nullptr || !cell->IsCalculated())
      continue;
    const int32_t right = cell->BoundsRect.Right;
    const int32_t bottom = cell->BoundsRect.Bottom;
    // For a cell with right edge 100 and bottom 30, the upright stroke covers x 92 to 93 and y 30
    // to 34, and the level one x 92 to 104 and y 33 to 34. They share one pixel at the corner, and
    // the level stroke ends 4 pixels beyond the cell.
    Canvas().FillRectColor(TRect(right - 8, bottom, right - 7, bottom + 4), color);
    Canvas().FillRectColor(TRect(right - 8, bottom + 3, right + 4, bottom + 4), color);
  }
}
