/*
 * Shows a popup window anchored to an owner cell of a grid view, with a list box whose rows can be
 * picked or checked. Popup() renews the owner control, style, font and bounds before showing the
 * window, and hiding it is reported back to the owner cell. The inner list box passes keys and
 * mouse events to the outer one, which tracks the pressed row and the checked indexes and ends in
 * DoAction(). A filter variant draws separator rows and lets its popup decide which rows take a
 * check. An action may free the controls, so alive tokens guard what follows it.
 */
#include "grid/record_view/grid_popups_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "data/filter/filter_value_list.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_popup_list_style_win.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/table_controller_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/painters/standard_painters_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

// The site comes first because a cell's bounds are in its client coordinates; the grid stands in
// while the view has no site.
TControl* PopupOwnerControlOf(TlxCustomGridView* view) {
  if (view == nullptr)
    return nullptr;
  if (TlxGridSite* site = view->Site())
    return site;
  return view->Grid();
}

}  // namespace

// --- TlxCustomGridPopup ------------------------------------------------------

TlxCustomGridPopup::TlxCustomGridPopup(TlxCustomGridView* grid_view)
    : TlxCustomPopupWindow(PopupOwnerControlOf(grid_view)), grid_view_(grid_view) {
  SetColor(clWindow);
}

TlxCustomGridPopup::~TlxCustomGridPopup() {
  // The cell must not keep a link to a freed popup.
  if (owner_view_info_ != nullptr)
    owner_view_info_->PopupDestroyed();
}

// Without a cell this falls back to OwnerRect, which InitPopup() last filled, so the bounds
// outlive a dropped link.
void TlxCustomGridPopup::GetOwnerBounds(TRect& rect) {
  if (owner_view_info_ != nullptr)
    owner_view_info_->GetPopupOwnerBounds(rect);
  else
    rect = OwnerRect;
}

// The borders are taken off because the result limits the content, not the window: an owner 120
// wide with borders of 2 in total gives 118, and the framed popup is again 120.
int32_t TlxCustomGridPopup::GetMinWidth() {
  TRect bounds;
  GetOwnerBounds(bounds);
  return bounds.Width() - GetBordersWidth();
}

void TlxCustomGridPopup::Popup() {
  // A window that still holds the capture from the opening press would go on receiving the mouse
  // input meant for the popup.
  if (GetCapture() != nullptr)
    ReleaseCapture();
  // The site may have been rebuilt since the popup was made.
  SetOwnerControl(PopupOwnerControlOf(grid_view_));
  InitPopup();
  ShowPopupFocused(nullptr);
}

void TlxCustomGridPopup::InitPopup() {
  ChangeBorderStyle(static_cast<TlxPopupFrameStyle>(Painter().GetPopupBorderStyle()));
  if (TlxCustomGrid* grid = grid_view_ != nullptr ? grid_view_->Grid() : nullptr)
    Font().Assign(&grid->Font());
  TRect bounds;
  GetOwnerBounds(bounds);
  OwnerRect = bounds;
}

// Only a null `value` can close the popup; passing another cell relinks it while it stays open.
// ClosePopup() must run before the assignment because VisibleChanged() reports through
// owner_view_info_.
void TlxCustomGridPopup::SetOwnerViewInfo(IlxCustomGridPopupOwner* value) {
  if (value == owner_view_info_)
    return;
  IlxCustomGridPopupOwner* old_owner = owner_view_info_;
  // A popup that goes with its cell closes before the link is dropped, so
  // that the old cell hears of it.
  if (value == nullptr && old_owner != nullptr && Visible() && old_owner->ClosePopupWithOwner())
    ClosePopup();
  owner_view_info_ = value;
}

void TlxCustomGridPopup::ClosePopup() { TlxCustomPopupWindow::ClosePopup(); }

void TlxCustomGridPopup::GetOwnerScreenBounds(TRect& rect) {
  TControl* owner = OwnerControl();
  if (owner_view_info_ == nullptr || owner == nullptr) {
    TlxCustomPopupWindow::GetOwnerScreenBounds(rect);
    return;
  }
  // The cell's bounds are in the site's client coordinates.
  TRect bounds;
  GetOwnerBounds(bounds);
  const TPoint top_left = owner->ClientToScreen(bounds.TopLeft());
  const TPoint bottom_right = owner->ClientToScreen(bounds.BottomRight());
  rect = TRect(top_left.X, top_left.Y, bottom_right.X, bottom_right.Y);
}

void TlxCustomGridPopup::Paint() {
  DrawFrame();
  TRect client;
  CalcClientRect(client);
  LxCanvas().FillRectColor(client, Color());
}

// Only the change to hidden is reported to the cell; being shown is not.
void TlxCustomGridPopup::VisibleChanged() {
  TlxCustomPopupWindow::VisibleChanged();
  if (!Visible() && owner_view_info_ != nullptr)
    owner_view_info_->PopupClosed();
}

// The fallback lets a popup without a view still be measured and drawn, so callers need no null
// test.
const TlxCustomLookAndFeelPainter& TlxCustomGridPopup::Painter() const {
  if (grid_view_ != nullptr)
    return *grid_view_->LookAndFeelPainter();
  return StatelessInstance<TlxStandardLookAndFeelPainter>();
}

// --- TlxGridPopupInnerListBox ------------------------------------------------

TlxGridPopupListBox* TlxGridPopupInnerListBox::PopupListBox() const {
  return dynamic_cast<TlxGridPopupListBox*>(ListBox());
}

// The popup's list box sees the key first and zeroes the ones it uses, which keeps them from the
// base list. After a zeroed key no member is touched here, as the action may have freed this
// control.
void TlxGridPopupInnerListBox::KeyDown(uint16_t& key, TShiftState shift) {
  if (TlxGridPopupListBox* box = PopupListBox())
    box->HandleKeyDown(key);
  if (key != 0)
    TlxInnerListBox::KeyDown(key, shift);
}

void TlxGridPopupInnerListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxInnerListBox::MouseDown(button, shift, x, y);
  if (TlxGridPopupListBox* box = PopupListBox())
    box->HandleMouseDown(button, TPoint(x, y));
}

void TlxGridPopupInnerListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxInnerListBox::MouseMove(shift, x, y);
  if (TlxGridPopupListBox* box = PopupListBox())
    box->HandleMouseMove(TPoint(x, y));
}

void TlxGridPopupInnerListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The base MouseUp() may run handlers that free this control, so the token is taken before the
  // call and tested before PopupListBox() is reached.
  const TAliveToken alive = AliveToken();
  TlxInnerListBox::MouseUp(button, shift, x, y);
  if (!alive.Alive())
    return;
  if (TlxGridPopupListBox* box = PopupListBox())
    box->HandleMouseUp(button, TPoint(x, y));
}

void TlxGridPopupInnerListBox::MouseLeave() {
  TlxInnerListBox::MouseLeave();
  if (TlxGridPopupListBox* box = PopupListBox())
    box->HandleMouseLeave();
}

// --- TlxGridPopupListBox -----------------------------------------------------

TlxGridPopupListBox::TlxGridPopupListBox(TlxCustomGridPopup* popup)
    : TlxListBox(popup, lxDataBindingClassOf<TlxCustomDataBinding>(), &TlxGridPopupInnerListBox::kClass),
      popup_(popup) {
  SetParent(popup);
  InitStyle();
}

void TlxGridPopupListBox::InitStyle() {
  lxInitGridPopupListStyle(*this);
  // Set after the common style so that owner drawing holds whatever list style that call chose.
  // Fixed means one height for all rows, the one AdjustSize() sets.
  SetListStyle(lbOwnerDrawFixed);
}

const TlxCustomLookAndFeelPainter& TlxGridPopupListBox::Painter() const { return popup_->Painter(); }

// The 4 extra pixels leave 2 on each side once DrawItemCheck() centres the box: a button 13 wide
// gets a column of 17.
int32_t TlxGridPopupListBox::CheckAreaWidth() const { return Painter().GetCheckButtonSize().cx + 4; }

bool TlxGridPopupListBox::HasCheckBoxes(int32_t /*index*/) { return show_checks_; }

// Tells whether this row takes a check, not whether it is checked. DoAction() uses the answer to
// choose between toggling and closing the popup.
bool TlxGridPopupListBox::HasCheck(int32_t index) {
  return index != -1 && show_checks_ && HasCheckBoxes(index) && CanCheckItem(index);
}

bool TlxGridPopupListBox::IsChecked(int32_t index) const {
  return std::find(checked_indexes_.begin(), checked_indexes_.end(), index) != checked_indexes_.end();
}

// The early return also protects the erase: past it, an unchecking call is sure to find the index,
// so erase() never gets the end iterator. It also keeps this method from adding an index twice.
void TlxGridPopupListBox::SetChecked(int32_t index, bool checked) {
  if (IsChecked(index) == checked)
    return;
  if (checked)
    checked_indexes_.push_back(index);
  else
    checked_indexes_.erase(std::find(checked_indexes_.begin(), checked_indexes_.end(), index));
  InvalidateItem(index);
}

// The list is taken as given. Indexes should be distinct, since SetChecked() removes a single
// entry per call.
void TlxGridPopupListBox::SetCheckedIndexes(const std::vector<int32_t>& indexes) {
  checked_indexes_ = indexes;
  Invalidate();
}

// A real change of mode drops the checks, so turn checks on first and call SetCheckedIndexes()
// afterwards.
void TlxGridPopupListBox::SetShowChecks(bool value) {
  if (show_checks_ == value)
    return;
  show_checks_ = value;
  checked_indexes_.clear();
  Invalidate();
}

void TlxGridPopupListBox::ToggleCheck(int32_t index) { SetChecked(index, !IsChecked(index)); }

// Mouse handlers pass -1 when no row was hit, so an index out of range is simply ignored, as is a
// list whose window does not exist yet.
void TlxGridPopupListBox::InvalidateItem(int32_t index) {
  if (index < 0 || index >= ItemCount() || !InnerListBox().HandleAllocated())
    return;
  const TRect rect = InnerListBox().ItemRect(index);
  ::InvalidateRect(InnerListBox().WindowHandle(), reinterpret_cast<const RECT*>(&rect), TRUE);
}

// "Qq" has both a tall letter and a descender, so the height fits any row's text. With text 13
// high, TextOffsetVert 1 and a check button of 13, the row is max(15, 17) = 17.
int32_t TlxGridPopupListBox::GetItemHeight() {
  Popup()->LxCanvas().Font().Assign(&Font());
  int32_t height = Popup()->LxCanvas().MeasureTextHeight("Qq") + 2 * TextOffsetVert;
  if (show_checks_)
    height = std::max(height, Painter().GetCheckButtonSize().cy + 4);
  return height;
}

// A MaxVisibleItemCount of 0 or less means no limit. With a limit of 15, 20 items show 15 rows and
// 8 items show 8.
int32_t TlxGridPopupListBox::GetVisibleItemCount(const TStrings& items) {
  if (MaxVisibleItemCount > 0 && items.Count() >= MaxVisibleItemCount)
    return MaxVisibleItemCount;
  return items.Count();
}

// Sizes the list to `items`, or to its own items when null. The order of the width steps matters:
// content is cut to MaxWidth, the scroll bar is added on top so that it takes no text space, and
// MinWidth comes last and wins. Content of 230 with MaxWidth 200, a scroll bar of 17 and MinWidth
// 240 goes 200, 217, 240.
void TlxGridPopupListBox::AdjustSize(const TStrings* items) {
  const TStrings& list = items != nullptr ? *items : Items();
  TlxCanvas& canvas = Popup()->LxCanvas();
  canvas.Font().Assign(&Font());
  const int32_t item_height = std::max(1, GetItemHeight());
  SetItemHeight(item_height);
  const int32_t visible_count = GetVisibleItemCount(list);
  const int32_t client_height = visible_count * item_height;
  int32_t widest = 0;
  for (int32_t i = 0; i < list.Count(); ++i)
    widest = std::max(widest, canvas.MeasureTextWidth(list.Strings(i)));
  int32_t client_width = widest + TextOffsetLeft + TextOffsetRight;
  if (show_checks_)
    client_width += CheckAreaWidth();
  if (MaxWidth > 0)
    client_width = std::min(client_width, MaxWidth);
  if (visible_count < list.Count())
    client_width += GetSystemMetrics(SM_CXVSCROLL);
  // MinWidth is overwritten from the popup's owner on each call, so a value set by hand does not
  // last.
  MinWidth = Popup()->GetMinWidth();
  if (MinWidth > 0)
    client_width = std::max(client_width, MinWidth);
  SetBounds(Left(), Top(), client_width, client_height);
}

bool TlxGridPopupListBox::DoDrawItem(TlxCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  TRect text_rect = rect;
  TRect check_rect = rect;
  if (show_checks_) {
    check_rect.Right = check_rect.Left + CheckAreaWidth();
    text_rect.Left = check_rect.Right;
  }
  const bool has_check = HasCheck(index);
  TOwnerDrawState text_state = state;
  // A checked row is highlighted like a selected one. The brush colour set here is what
  // DrawItemText() fills the text area with, so it must be chosen before that call.
  if (has_check && IsChecked(index)) {
    canvas.SetBrushColor(clHighlight);
    canvas.Font().SetColor(clHighlightText);
    text_state.Include(odSelected);
  } else if (state.Contains(odSelected)) {
    canvas.SetBrushColor(clHighlight);
    canvas.Font().SetColor(clHighlightText);
  } else {
    canvas.SetBrushColor(Color());
    canvas.Font().SetColor(Font().Color());
  }
  // The check column is painted in the plain list colour, so the highlight covers the text part
  // only.
  if (show_checks_)
    canvas.FillRectColor(check_rect, Color());
  DrawItemText(canvas, index, text_state, text_rect);
  // Gets the original `state`, not `text_state`: a row highlighted merely for being checked must
  // not show its button as hot.
  if (has_check)
    DrawItemCheck(canvas, index, state, check_rect);
  if (state.Contains(odFocused))
    canvas.DrawFocusFrame(rect);
  return true;
}

void TlxGridPopupListBox::DrawItemCheck(TlxCanvas& canvas, int32_t index, TOwnerDrawState state, const TRect& rect) {
  const TSize size = Painter().GetCheckButtonSize();
  const int32_t left = rect.Left + (rect.Width() - size.cx) / 2;
  const int32_t top = rect.Top + (rect.Height() - size.cy) / 2;
  const TRect box(left, top, left + size.cx, top + size.cy);
  TlxButtonState button_state = lxbsNormal;
  const bool focused_and_selected = state.Contains(odFocused) && state.Contains(odSelected);
  // The pressed look lasts only while pressed_item_index_ names this row; HandleMouseMove() clears
  // it once the pointer leaves the row.
  if (focused_and_selected)
    button_state = index == pressed_item_index_ ? lxbsPressed : lxbsHot;
  Painter().PaintCheckButtonByCheckState(canvas, box, button_state, IsChecked(index));
}

void TlxGridPopupListBox::DrawItemText(TlxCanvas& canvas, int32_t index, TOwnerDrawState /*state*/, const TRect& rect) {
  canvas.FillRectColor(rect, canvas.Brush().Color());
  TRect text_rect = rect;
  text_rect.Left += TextOffsetLeft;
  canvas.DrawTextInRect(Items().Strings(index), text_rect, lxtfLeft | lxtfCenterY | lxtfSingleLine);
}

// A row with a check toggles and leaves the popup open; another row closes the popup first.
// OnAction runs last, so its handler sees the new check state, and it is skipped if closing or
// toggling freed this list box.
void TlxGridPopupListBox::DoAction(int32_t index) {
  if (index == -1)
    return;
  const TAliveToken alive = AliveToken();
  if (HasCheck(index))
    ToggleCheck(index);
  else
    popup_->ClosePopup();
  if (alive.Alive() && OnAction)
    OnAction(this, index);
}

int32_t TlxGridPopupListBox::ItemAtInnerPoint(const TPoint& point) const {
  return InnerListBox().ItemAtPos(point, true);
}

void TlxGridPopupListBox::HandleKeyDown(uint16_t& key) {
  switch (key) {
    case VK_RETURN:
    case VK_SPACE: {
      const int32_t index = ItemIndex();
      // The key is cleared before the action, which may free this list box. It counts as used even
      // with no row selected, when DoAction(-1) does nothing.
      key = 0;
      DoAction(index);
      break;
    }
    case VK_ESCAPE:
      key = 0;
      popup_->ClosePopup();
      break;
    default:
      break;
  }
}

void TlxGridPopupListBox::HandleMouseDown(TMouseButton /*button*/, const TPoint& point) {
  pressed_item_index_ = ItemAtInnerPoint(point);
  InvalidateItem(pressed_item_index_);
}

void TlxGridPopupListBox::HandleMouseMove(const TPoint& point) {
  const int32_t index = ItemAtInnerPoint(point);
  // The selection follows the pointer without a press. Over empty space the last row stays
  // selected.
  if (index != -1 && index != ItemIndex())
    SetItemIndex(index);
  // Leaving the pressed row cancels the press for good; coming back does not restore it. Press row
  // 2, move to row 3 and back, and the release finds -1 as the pressed row, so a check on row 2
  // stays as it was.
  if (pressed_item_index_ != -1 && index != pressed_item_index_) {
    InvalidateItem(pressed_item_index_);
    pressed_item_index_ = -1;
  }
}

void TlxGridPopupListBox::HandleMouseUp(TMouseButton /*button*/, const TPoint& point) {
  const int32_t index = ItemAtInnerPoint(point);
  // Copied and reset before DoAction(), after which this object may be gone. The redraw then shows
  // the button released.
  const int32_t pressed = pressed_item_index_;
  pressed_item_index_ = -1;
  InvalidateItem(pressed);
  // A check toggles only for the item the press began on, so a drag across
  // the list checks nothing by accident.
  if (HasCheck(index) && index != pressed)
    return;
  // Rows without a check act on the release alone, wherever the press began.
  DoAction(index);
}

void TlxGridPopupListBox::HandleMouseLeave() {
  // With no row selected, Enter and Space do nothing until the pointer or the keyboard picks a row
  // again.
  SetItemIndex(-1);
  pressed_item_index_ = -1;
}

// --- TlxGridFilterPopupListBox -----------------------------------------------

bool TlxGridFilterPopupListBox::IsSeparator(int32_t index) const {
  // List rows and the popup's values are matched by position, so both must keep the same order.
  // With another kind of popup, no values or an index out of range, the row counts as ordinary.
  auto* popup = dynamic_cast<TlxGridFilterPopup*>(Popup());
  if (popup == nullptr || popup->Values() == nullptr || index < 0 || index >= popup->Values()->Count())
    return false;
  return popup->Values()->EntryAt(index).Kind == fvkSeparator;
}

// Without a box HasCheck() is false for a separator, so it can neither be toggled nor drawn with a
// button.
bool TlxGridFilterPopupListBox::HasCheckBoxes(int32_t index) {
  return TlxGridPopupListBox::HasCheckBoxes(index) && !IsSeparator(index);
}

bool TlxGridFilterPopupListBox::CanCheckItem(int32_t index) {
  auto* popup = dynamic_cast<TlxGridFilterPopup*>(Popup());
  return popup != nullptr && popup->IsCheckable(index);
}

bool TlxGridFilterPopupListBox::DoDrawItem(TlxCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  if (!IsSeparator(index))
    return TlxGridPopupListBox::DoDrawItem(canvas, index, rect, state);
  // Filled in the plain list colour whatever `state` says, so a separator never looks selected or
  // focused.
  canvas.FillRectColor(rect, Color());
  // Centres a rule 3 pixels high: two lines of 1 pixel with a gap of 1 between them. In a row from
  // 0 to 17, y is 7, the lines lie at 7 and 9, and 7 pixels stay free above and below.
  const int32_t y = (rect.Top + rect.Bottom - 3) / 2;
  canvas.FillRectColor(TRect(rect.Left, y, rect.Right, y + 1), clBtnShadow);
  canvas.FillRectColor(TRect(rect.Left, y + 2, rect.Right, y + 3), clBtnShadow);
  return true;
}
