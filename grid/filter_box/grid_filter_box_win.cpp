/*
 * Lays out, hit tests and paints the band that shows a table's current filter as text, together
 * with the buttons standing on it. The band creates a button container, the container creates the
 * buttons, and each button goes back through the container to the band for the filter criteria and
 * the view's filtering object. Sizes come first: the visible buttons give the band's least height
 * and the margins of its text area. Calculate then places the band and after it the buttons, one
 * of which reads the band's text bounds. The band and the drop-down button also share a pressed
 * look, so a state change in one can set the state of the other.
 */
#include "grid/filter_box/grid_filter_box_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

// The gap between the buttons and between a button and the band's edge.
constexpr int32_t kButtonGap = 4;
// Added to the tallest button for the band's height.
constexpr int32_t kButtonsVerticalRoom = 8;
// How far right of the text the drop-down arrow may stand at most.
constexpr int32_t kDropDownTextGap = 9;
// Taken off the text area on the left and on the right.
constexpr int32_t kTextIndent = 3;

// Half of `value` rounded to the nearest integer, halves away from zero.
int32_t HalfRounded(int32_t value) { return value >= 0 ? (value + 1) / 2 : -((-value + 1) / 2); }

}  // namespace

// --- TlxGridFilterViewInfo ----------------------------------------------------------

TlxGridFilterViewInfo::TlxGridFilterViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxCustomGridPartViewInfo(owner_view_info) {
  // The container is built with this band as its owner while buttons_view_info_ is still null, so
  // the constructors of the container and of its buttons must not look for the container through
  // the band. The cast is unchecked: the class returned has to descend from
  // TlxGridFilterButtonsViewInfo.
  const TClass* buttons_class = GetButtonsViewInfoClass();
  buttons_view_info_.reset(static_cast<TlxGridFilterButtonsViewInfo*>(buttons_class->CreateInstance(this)));
}

TlxGridFilterViewInfo::~TlxGridFilterViewInfo() {
  // The mark has to come before the buttons go. MouseStateChanged and the drop-down button's
  // BeforeMouseStateChange test it, and so leave the view and the band alone if a mouse state
  // changes during destruction.
  MarkBeingDestroyed();
  buttons_view_info_.reset();
}

const TClass* TlxGridFilterViewInfo::GetButtonsViewInfoClass() const { return &TlxGridFilterButtonsViewInfo::kClass; }

// Returns a reference to the data controller's own filter, not a copy, so what the buttons change
// through it takes effect on the view's data directly.
TlxDataFilterCriteria& TlxGridFilterViewInfo::Criteria() const { return GridView()->DataController()->Filter(); }

// The result can be tested for null, and the callers here do so before using it.
TlxCustomGridTableFiltering* TlxGridFilterViewInfo::Filtering() const {
  return static_cast<TlxCustomGridTableView*>(GridView())->Filtering();
}

bool TlxGridFilterViewInfo::FilterHasItems() const { return !Criteria().HasNoItems(); }

// The larger of the text's need and the buttons' need. With a text height of 16 and a tallest
// visible button of 17, that is max(16 + 6, 17 + 8) = 25. Without a visible button MaxHeight gives
// 0 and the text alone decides.
int32_t TlxGridFilterViewInfo::CalculateHeight() {
  return std::max(TextHeightWithOffset() + 6, buttons_view_info_->MaxHeight());
}

int32_t TlxGridFilterViewInfo::CalculateWidth() { return OwnerViewInfo()->ClientWidth(); }

// Every position other than fpTop puts the band at the bottom.
TlxGridPartAlignment TlxGridFilterViewInfo::GetAlignment() {
  auto* view = static_cast<TlxCustomGridTableView*>(GridView());
  return view->FilterBox()->Position() == fpTop ? gpaTop : gpaBottom;
}

// An empty bitmap is turned into null, so callers have one case to test for "no picture".
TBitmap* TlxGridFilterViewInfo::GetBackgroundBitmap() {
  TlxCustomGridBackgroundBitmaps* bitmaps = GridView()->BackgroundBitmaps();
  TBitmap* bitmap = bitmaps != nullptr ? bitmaps->GetBitmap(TlxCustomGridTableBackgroundBitmaps::kFilterBox) : nullptr;
  return bitmap != nullptr && !bitmap->Empty() ? bitmap : nullptr;
}

void TlxGridFilterViewInfo::GetViewParams(TlxPaintParams& params) {
  static_cast<TlxCustomGridTableView*>(GridView())
      ->Styles()
      ->GetViewParams(TlxCustomGridTableViewStyles::kFilterBox, nullptr, nullptr, params);
}

// Criteria that yield no caption get a fixed text instead, so the band is not blank when it is
// shown without a filter.
void TlxGridFilterViewInfo::GetText(std::string& text) {
  text = Criteria().BuildCaptionText();
  if (text.empty())
    text = lxGridText(slxGridFilterIsEmpty);
}

// Narrows the inherited area by what the buttons take on each side. Two visible left buttons 16
// wide take 44, so the text starts 44 + 3 = 47 right of the inherited edge. The room for the
// drop-down button is kept on the right even when that button later moves next to a short text.
void TlxGridFilterViewInfo::GetTextAreaBounds(TRect& rect) {
  TlxCustomGridPartViewInfo::GetTextAreaBounds(rect);
  rect.Left += buttons_view_info_->LeftButtonsWidth() + kTextIndent;
  rect.Right -= buttons_view_info_->RightButtonsWidth() + kTextIndent;
}

bool TlxGridFilterViewInfo::GetVisible() {
  switch (static_cast<TlxCustomGridTableView*>(GridView())->FilterBox()->Visible()) {
    case fvNever:
      return false;
    case fvNonEmpty:
      return FilterHasItems();
    case fvAlways:
      return true;
  }
  // Reached only with a value outside the three cases; the band then stays hidden.
  return false;
}

const TClass* TlxGridFilterViewInfo::GetHitTestClass() const { return &TlxGridFilterHitTest::kClass; }

// The text reacts to the mouse only while there are recent filters to list, the same condition
// that shows the drop-down button.
bool TlxGridFilterViewInfo::GetHotTrack() {
  TlxCustomGridTableFiltering* filtering = Filtering();
  return filtering != nullptr && filtering->HasVisibleMRUItems();
}

// Narrows the band's own area to the text: a point on the band but beside the text is not its own,
// even when the inherited test accepts it.
bool TlxGridFilterViewInfo::IsHitTestOwn(TlxCustomGridHitTest* hit_test) {
  if (!TlxCustomGridPartViewInfo::IsHitTestOwn(hit_test))
    return false;
  TRect text_bounds;
  TextBounds(text_bounds);
  return text_bounds.Contains(hit_test->Pos);
}

void TlxGridFilterViewInfo::MouseStateChanged(TlxGridCellMouseState prev_state) {
  // Only the text changes its look (underlined while hot or pressed).
  if (!IsBeingDestroyed()) {
    TRect text_bounds;
    TextBounds(text_bounds);
    GridView()->InvalidateRect(text_bounds);
  }
  TlxCustomGridPartViewInfo::MouseStateChanged(prev_state);
  // A press on the text also presses the drop-down button, so the two act as one control. The way
  // back is in that button's BeforeMouseStateChange, which sets the band to normal; as that is not
  // the pressed state, the call does not come round to here again.
  if (MouseState() == gmsPressed)
    if (TlxCustomGridFilterButtonViewInfo* drop_down = buttons_view_info_->DropDownButtonViewInfo())
      drop_down->SetMouseState(gmsPressed);
}

const TClass* TlxGridFilterViewInfo::GetPainterClass() const { return &TlxGridFilterPainter::kClass; }

// The inherited step must run first: the buttons are placed in an area taken from the band, and
// the drop-down button reads the band's text bounds while it is being placed.
void TlxGridFilterViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  TlxCustomGridPartViewInfo::Calculate(left, top, width, height);
  TRect buttons_area;
  GetButtonsAreaBounds(buttons_area);
  buttons_view_info_->Calculate(buttons_area);
}

// The buttons lie on the band, so they are asked first; only a point that none of them claims is
// left to the band itself.
TlxCustomGridHitTest* TlxGridFilterViewInfo::GetHitTest(const TPoint& point) {
  if (TlxCustomGridHitTest* hit_test = buttons_view_info_->GetHitTest(point))
    return hit_test;
  return TlxCustomGridPartViewInfo::GetHitTest(point);
}

// --- TlxGridFilterButtonsViewInfo ---------------------------------------------------

TlxGridFilterButtonsViewInfo::TlxGridFilterButtonsViewInfo(TlxGridFilterViewInfo* filter_view_info)
    : filter_view_info_(filter_view_info) {
  // filter_view_info_ is already set by the initializer here, and it has to be: each button's
  // constructor reaches through the container to the band's owner view info.
  CreateItems();
}

TlxGridFilterButtonsViewInfo::~TlxGridFilterButtonsViewInfo() { DestroyItems(); }

// The class has to descend from TlxCustomGridFilterButtonViewInfo, as the cast is unchecked. The
// container owns the new button; the pointer returned stays valid while later buttons are added,
// because the vector moves only the owning pointers and not the buttons themselves.
TlxCustomGridFilterButtonViewInfo* TlxGridFilterButtonsViewInfo::AddItem(const TClass* button_class) {
  items_.emplace_back(static_cast<TlxCustomGridFilterButtonViewInfo*>(button_class->CreateInstance(this)));
  return items_.back().get();
}

// The order decides the layout. Close stands leftmost with activate after it, while customize
// takes the right edge and drop-down the place to its left. Drop-down must stay last: it may move
// itself far to the left, and a right-aligned button added after it would follow it there.
void TlxGridFilterButtonsViewInfo::CreateItems() {
  AddItem(&TlxGridFilterCloseButtonViewInfo::kClass);
  AddItem(&TlxGridFilterActivateButtonViewInfo::kClass);
  AddItem(&TlxGridFilterCustomizeButtonViewInfo::kClass);
  drop_down_button_view_info_ = AddItem(&TlxGridFilterDropDownButtonViewInfo::kClass);
}

// The drop-down pointer does not own its button, so it is cleared before the button is deleted;
// the band's MouseStateChanged then finds null and not a dead object.
void TlxGridFilterButtonsViewInfo::DestroyItems() {
  drop_down_button_view_info_ = nullptr;
  items_.clear();
}

int32_t TlxGridFilterButtonsViewInfo::MaxHeight() {
  int32_t tallest = 0;
  bool any_visible = false;
  for (const auto& item : items_) {
    if (!item->GetVisible())
      continue;
    any_visible = true;
    tallest = std::max(tallest, item->CalculateHeight());
  }
  return any_visible ? tallest + kButtonsVerticalRoom : 0;
}

// Counts a gap after each button and one more for the band's edge. Two buttons 16 wide give (16 +
// 4) + (16 + 4) + 4 = 44, which is where Calculate's left edge stands after placing them. A side
// without visible buttons takes 0, not a lone gap.
int32_t TlxGridFilterButtonsViewInfo::ButtonsWidth(bool right_aligned) {
  int32_t width = 0;
  bool any = false;
  for (const auto& item : items_) {
    if (!item->GetVisible() || item->IsRightAligned() != right_aligned)
      continue;
    any = true;
    width += item->CalculateWidth() + kButtonGap;
  }
  return any ? width + kButtonGap : 0;
}

// Fills the band from both ends: left and right are the next free edges, and each visible button
// moves the edge on its own side inwards. Hidden buttons take no room and keep the bounds they
// had.
void TlxGridFilterButtonsViewInfo::Calculate(const TRect& rect) {
  int32_t left = rect.Left + kButtonGap;
  int32_t right = rect.Right - kButtonGap;
  for (const auto& item : items_) {
    if (!item->GetVisible())
      continue;
    const int32_t width = item->CalculateWidth();
    const int32_t height = item->CalculateHeight();
    const bool right_aligned = item->IsRightAligned();
    const int32_t x = right_aligned ? right - width : left;
    // Centres the button vertically. In a band from 100 to 125, a button 16 high gets (100 + 125 -
    // 16) / 2 = 104.5, rounded to 105.
    const int32_t y = HalfRounded(rect.Top + rect.Bottom - height);
    // The next edge is read back from BoundsRect and not worked out from x, because a button may
    // change its place in its own Calculate, as the drop-down button does.
    item->Calculate(x, y, width, height);
    if (right_aligned)
      right = item->BoundsRect.Left - kButtonGap;
    else
      left = item->BoundsRect.Right + kButtonGap;
  }
}

TlxCustomGridHitTest* TlxGridFilterButtonsViewInfo::GetHitTest(const TPoint& point) {
  for (const auto& item : items_)
    if (TlxCustomGridHitTest* hit_test = item->GetHitTest(point))
      return hit_test;
  return nullptr;
}

// --- the buttons ----------------------------------------------------------------------

TlxCustomGridFilterButtonViewInfo::TlxCustomGridFilterButtonViewInfo(TlxGridFilterButtonsViewInfo* container)
    : TlxCustomGridViewCellViewInfo(container->FilterViewInfo()->OwnerViewInfo()), container_(container) {}

void TlxCustomGridFilterButtonViewInfo::GetViewParams(TlxPaintParams& params) {
  params = FilterViewInfo()->PaintParams();
}

int32_t TlxGridFilterCloseButtonViewInfo::CalculateHeight() {
  return LookAndFeelPainter()->GetFilterCloseButtonSize().cy;
}

int32_t TlxGridFilterCloseButtonViewInfo::CalculateWidth() {
  return LookAndFeelPainter()->GetFilterCloseButtonSize().cx;
}

// Removes the criteria's items. This button and the activate button are visible only while the
// criteria have items.
void TlxGridFilterCloseButtonViewInfo::Click() { Criteria().RemoveAllItems(); }

const TClass* TlxGridFilterCloseButtonViewInfo::GetHitTestClass() const {
  return &TlxGridFilterCloseButtonHitTest::kClass;
}

const TClass* TlxGridFilterCloseButtonViewInfo::GetPainterClass() const {
  return &TlxGridFilterCloseButtonPainter::kClass;
}

int32_t TlxGridFilterActivateButtonViewInfo::CalculateHeight() {
  return LookAndFeelPainter()->GetFilterActivateButtonSize().cy;
}

int32_t TlxGridFilterActivateButtonViewInfo::CalculateWidth() {
  return LookAndFeelPainter()->GetFilterActivateButtonSize().cx;
}

// Switches the filter on or off and leaves its items in place, so the same filter can be switched
// on again.
void TlxGridFilterActivateButtonViewInfo::Click() { Criteria().SetActive(!Criteria().Active()); }

const TClass* TlxGridFilterActivateButtonViewInfo::GetHitTestClass() const {
  return &TlxGridFilterActivateButtonHitTest::kClass;
}

const TClass* TlxGridFilterActivateButtonViewInfo::GetPainterClass() const {
  return &TlxGridFilterActivateButtonPainter::kClass;
}

// Replaces the inherited rule, which asks for filter items: the list of recent filters can be
// offered while no filter is set.
bool TlxGridFilterDropDownButtonViewInfo::GetVisible() {
  TlxCustomGridTableFiltering* filtering = FilterViewInfo()->Filtering();
  return filtering != nullptr && filtering->HasVisibleMRUItems();
}

// The same size as the close button.
int32_t TlxGridFilterDropDownButtonViewInfo::CalculateHeight() {
  return LookAndFeelPainter()->GetFilterCloseButtonSize().cy;
}

int32_t TlxGridFilterDropDownButtonViewInfo::CalculateWidth() {
  return LookAndFeelPainter()->GetFilterCloseButtonSize().cx;
}

// Runs while MouseState still holds the state being left. The destruction test keeps a button that
// goes down with its band from changing the band's state.
void TlxGridFilterDropDownButtonViewInfo::BeforeMouseStateChange() {
  // Closing the list ends the band's pressed look together with the arrow.
  if (MouseState() == gmsPressed && !FilterViewInfo()->IsBeingDestroyed())
    FilterViewInfo()->SetMouseState(gmsNormal);
}

void TlxGridFilterDropDownButtonViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A short text pulls the arrow next to it; a long one leaves it in its
  // right-aligned place.
  TRect text_bounds;
  FilterViewInfo()->TextBounds(text_bounds);
  // With its right-aligned place at 400, a text ending at 150 puts the arrow at min(400, 159) =
  // 159, while a text ending at 395 leaves it at 400. The button only ever moves left, so it
  // cannot run into the customize button.
  left = std::min(left, text_bounds.Right + kDropDownTextGap);
  TlxCustomGridFilterButtonViewInfo::Calculate(left, top, width, height);
}

const TClass* TlxGridFilterDropDownButtonViewInfo::GetHitTestClass() const {
  return &TlxGridFilterDropDownButtonHitTest::kClass;
}

const TClass* TlxGridFilterDropDownButtonViewInfo::GetPainterClass() const {
  return &TlxGridFilterDropDownButtonPainter::kClass;
}

// Null when the view's controller is of another kind; the callers here then report no popup or
// keep the plain bounds.
TlxCustomGridTableController* TlxGridFilterDropDownButtonViewInfo::TableController() {
  return dynamic_cast<TlxCustomGridTableController*>(Controller());
}

bool TlxGridFilterDropDownButtonViewInfo::IsPopupCreated() {
  TlxCustomGridTableController* controller = TableController();
  return controller != nullptr && controller->HasFilterMRUItemsPopup();
}

TObject* TlxGridFilterDropDownButtonViewInfo::GetPopup() {
  // No list without entries to show: the button is hidden then anyway.
  if (!GetVisible())
    return nullptr;
  TlxCustomGridTableController* controller = TableController();
  return controller != nullptr ? controller->FilterMRUItemsPopup() : nullptr;
}

// Starts with the button's own bounds, which stand unchanged when there is no table controller.
// Otherwise only the left edge moves, out to the filter text.
void TlxGridFilterDropDownButtonViewInfo::GetPopupOwnerBounds(TRect& rect) {
  rect = BoundsRect;
  TlxCustomGridTableController* controller = TableController();
  if (controller == nullptr)
    return;
  TlxGridFilterMRUItemsPopup* popup = controller->FilterMRUItemsPopup();
  TRect text_area;
  FilterViewInfo()->GetTextAreaBounds(text_area);
  // Takes off what the popup puts before its own texts, so that both texts line up. With the text
  // area at 60, a border of 1 and a text offset of 5 the edge is 54, and the list's text starts at
  // 54 + 1 + 5 = 60.
  rect.Left = text_area.Left - popup->GetBorderWidth(0) - popup->GetTextOffset();
}

// Depends on the option alone and not on the filter, so a filter can be built while none is set.
bool TlxGridFilterCustomizeButtonViewInfo::GetVisible() {
  return static_cast<TlxCustomGridTableView*>(GridView())->FilterBox()->CustomizeDialog();
}

int32_t TlxGridFilterCustomizeButtonViewInfo::CalculateHeight() {
  // The band asks for button sizes before it places the buttons, so the paint parameters, and with
  // them the font the text is measured in, must be ready here without a prior Calculate.
  CalculateParamsIfNeeded();
  return GetBorderWidth(bTop) + GetBorderWidth(bBottom) + TextHeightWithOffset() +
         2 * LookAndFeelPainter()->GetButtonTextOffset();
}

// Borders, text and the painter's text offset on both sides. With borders of 2, a text width of 60
// and an offset of 3 this is 2 + 2 + 60 + 2 * 3 = 70.
int32_t TlxGridFilterCustomizeButtonViewInfo::CalculateWidth() {
  CalculateParamsIfNeeded();
  return GetBorderWidth(bLeft) + GetBorderWidth(bRight) + TextWidthWithOffset() +
         2 * LookAndFeelPainter()->GetButtonTextOffset();
}

void TlxGridFilterCustomizeButtonViewInfo::Click() {
  if (TlxCustomGridTableFiltering* filtering = FilterViewInfo()->Filtering())
    filtering->CustomizeFilter(nullptr);
}

void TlxGridFilterCustomizeButtonViewInfo::GetText(std::string& text) {
  text = lxGridText(slxGridFilterCustomizeButtonCaption);
}

TlxBorders TlxGridFilterCustomizeButtonViewInfo::GetBorders() { return lxAllBorders; }

// Uses the border of the normal state on each side and in each mouse state, so the button does not
// change its size when it is hot or pressed.
int32_t TlxGridFilterCustomizeButtonViewInfo::GetBorderWidth(TlxBorder /*side*/) {
  return LookAndFeelPainter()->GetButtonBorderSize(lxbsNormal);
}

// Takes only the band's font and leaves the colours as they came; the painter passes clDefault for
// them, so the button does not wear the band's colours.
void TlxGridFilterCustomizeButtonViewInfo::GetViewParams(TlxPaintParams& params) {
  params.Font = FilterViewInfo()->PaintParams().Font;
}

const TClass* TlxGridFilterCustomizeButtonViewInfo::GetHitTestClass() const {
  return &TlxGridFilterCustomizeButtonHitTest::kClass;
}

const TClass* TlxGridFilterCustomizeButtonViewInfo::GetPainterClass() const {
  return &TlxGridFilterCustomizeButtonPainter::kClass;
}

// --- painters -------------------------------------------------------------------------

void TlxGridFilterPainter::DrawBackgroundRect(const TRect& rect) {
  TlxGridFilterViewInfo& band = FilterViewInfo();
  band.LookAndFeelPainter()->PaintFilterPanel(Canvas(), rect, band.HasBackgroundBitmap(), band.PaintParams().Color,
                                              band.GetBackgroundBitmap());
}

// The buttons come last, so that the band's background and text cannot cover them.
void TlxGridFilterPainter::DoPaint() {
  TlxCustomGridPartPainter::DoPaint();
  DrawButtons();
}

void TlxGridFilterPainter::DrawButtons() {
  TlxGridFilterButtonsViewInfo* buttons = FilterViewInfo().ButtonsViewInfo();
  for (int32_t i = 0; i < buttons->Count(); ++i)
    buttons->Items(i)->Paint();
}

void TlxGridFilterPainter::BeforeDrawText() {
  TlxCustomGridPartPainter::BeforeDrawText();
  text_was_underlined_ = false;
  const TlxGridCellMouseState state = FilterViewInfo().MouseState();
  TFontStyles style = Canvas().Font().Style();
  // A font that is underlined already is left alone and the flag stays false; otherwise
  // AfterDrawText would take away an underline that belongs to the font.
  if ((state == gmsHot || state == gmsPressed) && !style.Contains(fsUnderline)) {
    Canvas().Font().SetStyle(style.Include(fsUnderline));
    text_was_underlined_ = true;
  }
}

// Undoes BeforeDrawText in reverse order: first the added underline, then the inherited step.
// Without this the underline would stay on the canvas font for whatever is drawn next.
void TlxGridFilterPainter::AfterDrawText() {
  if (text_was_underlined_) {
    TFontStyles style = Canvas().Font().Style();
    Canvas().Font().SetStyle(style.Exclude(fsUnderline));
  }
  TlxCustomGridPartPainter::AfterDrawText();
}

void TlxGridFilterCloseButtonPainter::DrawContent() {
  LookAndFeelPainter()->PaintFilterCloseButton(Canvas(), ViewInfo().BoundsRect, ViewInfo().ButtonState());
}

void TlxGridFilterActivateButtonPainter::DrawContent() {
  LookAndFeelPainter()->PaintFilterActivateButton(Canvas(), ViewInfo().BoundsRect, ViewInfo().ButtonState(),
                                                  ButtonViewInfo().Criteria().Active());
}

void TlxGridFilterDropDownButtonPainter::DrawContent() {
  LookAndFeelPainter()->PaintFilterDropDownButton(Canvas(), ViewInfo().BoundsRect, ViewInfo().ButtonState(), false);
}

// Does not call the inherited DoPaint: one PaintButton call gets the bounds, the caption and the
// state. That is why the font is put on the canvas here.
void TlxGridFilterCustomizeButtonPainter::DoPaint() {
  const TlxPaintParams& params = ViewInfo().PaintParams();
  if (params.Font != nullptr)
    Canvas().AssignFont(*params.Font);
  std::string caption;
  ViewInfo().GetText(caption);
  LookAndFeelPainter()->PaintButton(Canvas(), ViewInfo().BoundsRect, caption, ViewInfo().ButtonState(), true, clDefault,
                                    clDefault, false);
}
