/*
 * Runs the list inside a check list box: items_ holds the texts and check states, and the list
 * control's own lines mirror the texts. Geometry() feeds row heights, hit tests and painting
 * alike, so they agree on where a check lies. A left press is recorded before the list processes
 * it, then either toggles at once or waits for a release over the same check. Toggle() changes the
 * item and reports through ClickCheck(), while EditValueToStates() and StatesToEditValue() convert
 * between the states and the container's edit value. Handlers can destroy the list, so the input
 * methods test an alive token after calling the base.
 */
#include "editors/kinds/check/check_list_box_win.h"

#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/painters/painter_glyphs_win.h"
#include "ui/foundation/painters/standard_painters_win.h"

namespace {

// The length is fixed at 2, so text must hold at least two characters. The font is deselected
// before the DC is released, as locals are destroyed in reverse order.
int32_t FontTextHeight(TFont& font, const char16_t* text) {
  TWindowDC screen;
  TSelectedObject selected(screen.Handle(), font.Handle());
  SIZE size{};
  GetTextExtentPoint32W(screen.Handle(), reinterpret_cast<LPCWSTR>(text), 2, &size);
  return size.cy;
}

// Serves callers that have no mouse message to read keys from, such as scrolling. GetKeyState() is
// negative while a key is down; its toggle bit does not matter here.
TShiftState CurrentShiftState() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0)
    shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0)
    shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0)
    shift.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0)
    shift.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0)
    shift.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0)
    shift.Include(ssMiddle);
  return shift;
}

}  // namespace

TlxCustomInnerCheckListBox::TlxCustomInnerCheckListBox(TComponent* owner)
    : TlxCustomInnerListBox(owner),
      items_(std::make_unique<TlxCheckListBoxItems>(this, this)),
      check_painter_(std::make_unique<TlxCustomCheckBoxViewInfo>()) {
  GetCheckMetrics(metrics_);
  SetStyle(lbOwnerDrawFixed);
}

TlxCustomInnerCheckListBox::~TlxCustomInnerCheckListBox() {
  lxStopMouseTracking(&leave_tracker_);
  // The items know this list as their host. Detaching first keeps their destruction from calling
  // back into a list that is itself being destroyed.
  items_->DetachHost();
  items_.reset();
  glyph_.reset();
}

// Null when the container is of another class or absent. The list then falls back to defaults:
// checks shown, captions as the value format, an ultra-flat check border.
TlxCustomCheckListBox* TlxCustomInnerCheckListBox::CheckListBox() const {
  return dynamic_cast<TlxCustomCheckListBox*>(Container());
}

// Asking for the glyph creates it, so painting and Geometry() read glyph_ directly. Each change to
// the bitmap, including SetGlyph()'s assignment, recalculates the row height.
TBitmap* TlxCustomInnerCheckListBox::Glyph() {
  if (glyph_ == nullptr) {
    glyph_ = std::make_unique<TBitmap>();
    glyph_->OnChange = [this](TObject*) { RecalcItemHeight(); };
  }
  return glyph_.get();
}

void TlxCustomInnerCheckListBox::SetGlyph(TBitmap* value) { Glyph()->Assign(value); }

void TlxCustomInnerCheckListBox::SetGlyphCount(int32_t value) {
  if (value == glyph_count_)
    return;
  glyph_count_ = value;
  // Without a bitmap the count does not affect the check size, so there is nothing to recalculate.
  if (glyph_ != nullptr)
    RecalcItemHeight();
}

bool TlxCustomInnerCheckListBox::ChecksShown() const {
  const TlxCustomCheckListBox* owner = CheckListBox();
  return owner == nullptr || owner->ShowChecks();
}

// Calls TryEdit() at every use, so callers put this test last in their conditions: with checks
// shown the binding is not asked.
bool TlxCustomInnerCheckListBox::BindingRefusesEditing() const {
  TlxCustomCheckListBox* owner = CheckListBox();
  return owner != nullptr && !owner->DataBinding().TryEdit();
}

// Doubles as the range check: -1, as from a list with no selection, gives false, so callers may
// pass ItemIndex() straight on.
bool TlxCustomInnerCheckListBox::IsEnabledItem(int32_t index) const {
  return index >= 0 && index < items_->Count() && items_->GetItem(index)->Enabled();
}

TlxCheckListBoxGeometry TlxCustomInnerCheckListBox::Geometry() {
  TlxCheckListBoxGeometry geometry;
  geometry.Metrics = metrics_;
  const TlxCustomCheckListBox* owner = CheckListBox();
  geometry.ShowChecks = ChecksShown();
  // The count test also guards the division. A bitmap 39 wide with 3 glyphs gives checks 13 wide;
  // at 40 wide the remainder is dropped and it is still 13.
  if (HasGlyph() && glyph_count_ > 0) {
    geometry.CheckSize = TSize(glyph_->Width() / glyph_count_, glyph_->Height());
  } else if (owner != nullptr && owner->NativeChecks()) {
    const auto& painter = lxPainter<TlxWinXPLookAndFeelPainter>();
    geometry.CheckSize = painter.GetCheckButtonSize();
    geometry.CheckGlyphBorder = painter.GetCheckBorderSize();
  } else {
    geometry.CheckSize = lxCheckButtonGlyphSize();
    geometry.CheckGlyphBorder = lxPainter<TlxStandardLookAndFeelPainter>().GetCheckBorderSize();
  }
  if (owner != nullptr && owner->Images() != nullptr) {
    geometry.HasImages = true;
    geometry.ImageSize = TSize(owner->Images()->Width(), owner->Images()->Height());
    geometry.ImagesBeforeChecks = owner->ImageLayout() == ilBeforeChecks;
  }
  return geometry;
}

int32_t TlxCustomInnerCheckListBox::GetCheckAreaWidth() { return lxCheckListAreaWidth(Geometry()); }

int32_t TlxCustomInnerCheckListBox::GetItemHeightForChecks() {
  // The sample has two characters, the length FontTextHeight() measures.
  return lxCheckListItemHeight(Geometry(), FontTextHeight(Font(), u"Zg"));
}

// Hit tests pass false for inflated, painting and invalidating pass true. DrawCheck() and
// InvalidateCheck() must agree on it, or part of a changed check would not be repainted.
TRect TlxCustomInnerCheckListBox::GetCheckRect(const TRect& item_rect, bool inflated) {
  return lxCheckListCheckRect(Geometry(), item_rect, inflated);
}

// Takes client coordinates and gives -1 for anything but a check. A disabled item's check still
// gives its index, so callers that toggle test IsEnabledItem() too.
int32_t TlxCustomInnerCheckListBox::CheckIndexAt(int32_t x, int32_t y) {
  if (!HandleAllocated() || !ChecksShown())
    return -1;
  const int32_t index = ItemAtPos(TPoint(x, y), true);
  // The position is looked up among the text lines, whose number can differ from items_ until
  // RebuildLines() has run.
  if (index < 0 || index >= items_->Count())
    return -1;
  return GetCheckRect(ItemRect(index), false).Contains(TPoint(x, y)) ? index : -1;
}

void TlxCustomInnerCheckListBox::RecalcItemHeight() {
  // Changes made before the window exists are not lost: CreateWnd() calls this again.
  if (!HandleAllocated())
    return;
  // Rows of variable height get theirs from MeasureItem().
  if (Style() != lbOwnerDrawVariable)
    SetItemHeight(GetItemHeightForChecks());
  if (TlxCustomCheckListBox* owner = CheckListBox())
    owner->SyncScrollBarsWithInnerControl(false);
  InvalidateChecks();
}

void TlxCustomInnerCheckListBox::InvalidateChecks() {
  if (HandleAllocated())
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TlxCustomInnerCheckListBox::InvalidateItem(int32_t index) {
  if (!HandleAllocated() || index < 0)
    return;
  const RECT rect = ItemRect(index);
  InvalidateRect(Handle(), &rect, TRUE);
}

void TlxCustomInnerCheckListBox::InvalidateCheck(int32_t index) {
  // Lets -1, meaning no check, pass without effect, so the hot and pressed setters need no test of
  // their own.
  if (!HandleAllocated() || index < 0 || index >= Count())
    return;
  const RECT rect = GetCheckRect(ItemRect(index), true);
  // The background is not erased, which avoids flicker as the mouse moves over the checks.
  InvalidateRect(Handle(), &rect, FALSE);
}

void TlxCustomInnerCheckListBox::ClickCheck(int32_t index, TlxCheckBoxState previous_state,
                                            TlxCheckBoxState new_state) {
  // The handler receives the container as its sender, not this inner list.
  if (OnClickCheck)
    OnClickCheck(CheckListBox(), index, previous_state, new_state);
}

void TlxCustomInnerCheckListBox::Toggle(int32_t index) {
  if (!IsEnabledItem(index))
    return;
  TlxCustomCheckListBox* owner = CheckListBox();
  // The binding is asked only while the focus is within the container; a toggle made from
  // elsewhere goes ahead without it.
  if (owner != nullptr && owner->IsFocusWithin() && !owner->DataBinding().TryEdit())
    return;
  TlxCheckListBoxItem* item = items_->GetItem(index);
  const TlxCheckBoxState previous = item->State();
  item->SetState(lxNextCheckListState(previous, allow_grayed_, CheckItemsValueFormat()));
  // The state is read back from the item, so the handler learns what the item holds rather than
  // what was requested.
  ClickCheck(index, previous, item->State());
}

void TlxCustomInnerCheckListBox::EditValueToStates() {
  TlxCustomCheckListBox* owner = CheckListBox();
  if (owner == nullptr)
    return;
  TlxCheckStates states(static_cast<size_t>(items_->Count()), cbsUnchecked);
  if (owner->OnEditValueToCheckStates) {
    owner->OnEditValueToCheckStates(owner, owner->EditValue(), states);
    // A handler may return any number of states. With 5 items and 3 states the last two become
    // unchecked; surplus states are cut off, so the loop below stays in range.
    states.resize(static_cast<size_t>(items_->Count()), cbsUnchecked);
  } else {
    lxValueToCheckStates(owner->EditValue(), *items_, owner->EditValueFormat(), states);
  }
  // The lock spans the whole loop, as a half-copied set of states matches neither the old edit
  // value nor the new one.
  TlxCheckStatesLock lock(*items_, false);
  for (int32_t index = 0; index < items_->Count(); ++index)
    items_->GetItem(index)->SetState(states[static_cast<size_t>(index)]);
}

void TlxCustomInnerCheckListBox::StatesToEditValue() {
  TlxCustomCheckListBox* owner = CheckListBox();
  if (owner == nullptr)
    return;
  TlxCheckStates states;
  states.reserve(static_cast<size_t>(items_->Count()));
  for (int32_t index = 0; index < items_->Count(); ++index)
    states.push_back(items_->GetItem(index)->State());
  Variant value;
  // A handler replaces the built-in conversion entirely. If it leaves value alone, the container
  // receives a default Variant.
  if (owner->OnCheckStatesToEditValue)
    owner->OnCheckStatesToEditValue(owner, states, value);
  else
    value = lxCheckStatesToValue(states, *items_, owner->EditValueFormat());
  owner->TakeEditValueFromStates(value);
}

TlxCheckStatesValueFormat TlxCustomInnerCheckListBox::CheckItemsValueFormat() const {
  const TlxCustomCheckListBox* owner = CheckListBox();
  return owner != nullptr ? owner->EditValueFormat() : cvfCaptions;
}

void TlxCustomInnerCheckListBox::CheckItemTextChanged(int32_t index, const std::string& text) {
  TStrings& lines = TCustomListControl::Items();
  // An index without a line yet is ignored; RebuildLines() takes the text from the item later.
  if (index >= 0 && index < lines.Count())
    lines.Put(index, text);
}

void TlxCustomInnerCheckListBox::RebuildLines() {
  TStrings& lines = TCustomListControl::Items();
  // Clearing the lines loses the selection and the scroll position, so both are read first.
  const int32_t item_index = ItemIndex();
  const int32_t top_index = TopIndex();
  {
    TUpdateScope update(lines);
    lines.Clear();
    for (int32_t index = 0; index < items_->Count(); ++index)
      lines.Add(items_->GetItem(index)->Text());
  }
  // With item 4 selected and 3 lines left, the last line, 2, is selected; an empty list gives -1,
  // no selection. The top row is restored afterwards because selecting can scroll the list.
  SetItemIndex(std::min(item_index, lines.Count() - 1));
  SetTopIndex(top_index);
}

void TlxCustomInnerCheckListBox::CheckItemsUpdated(TCollectionItem* item) {
  // A null item means more than one item may have changed. For a single item with matching counts
  // the lines stay, its text having its own path through CheckItemTextChanged().
  if (item == nullptr || TCustomListControl::Items().Count() != items_->Count())
    RebuildLines();
  TlxCustomCheckListBox* owner = CheckListBox();
  if (owner == nullptr)
    return;
  // Sorting comes before the conversion, since states are matched to items by index.
  if (owner->Sorted())
    owner->SortItems();
  if (owner->FromStates())
    StatesToEditValue();
  else
    EditValueToStates();
}

void TlxCustomInnerCheckListBox::DrawCheck(TlxCanvas& canvas, const TRect& item_rect, TlxCheckBoxState state,
                                           TlxCheckButtonState paint_state) {
  if (item_rect.Top < 0)
    return;
  const TlxCustomCheckListBox* owner = CheckListBox();
  // One painter object serves every row, so each field that can vary is set on every call; one
  // left out would keep the previous row's value.
  TlxCustomCheckBoxViewInfo& painter = *check_painter_;
  painter.CheckRect = GetCheckRect(item_rect, true);
  painter.HasUserGlyph = HasGlyph() && glyph_count_ > 0;
  painter.Glyph = glyph_.get();
  painter.GlyphCount = glyph_count_;
  painter.NativeStyle = owner != nullptr && owner->NativeChecks();
  TlxEditBorderStyle style = owner != nullptr ? owner->CheckBorderStyle() : ebsUltraFlat;
  const bool hot_or_pressed = paint_state == cbnHot || paint_state == cbnPressed;
  // A flat check is raised while hot or pressed. Only the local copy changes, not the container's
  // setting.
  if (!painter.NativeStyle && style == ebsFlat && hot_or_pressed)
    style = ebs3D;
  painter.CheckBorderStyle = style;
  painter.CheckButtonState = paint_state;
  painter.CheckState = state;
  painter.BackgroundColor = Color();
  painter.BorderColor = clBtnText;
  painter.Enabled = paint_state != cbnDisabled;
  painter.DrawCheck(canvas, true);
}

void TlxCustomInnerCheckListBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
  TlxCustomCheckListBox* owner = CheckListBox();
  if (owner == nullptr) {
    TlxCustomInnerListBox::DrawItem(index, rect, state);
    return;
  }
  // The container gets the row's text part, cut by the same geometry that places the check.
  owner->DrawListItem(LxCanvas(), index, lxCheckListTextPart(Geometry(), rect), state);
}

void TlxCustomInnerCheckListBox::MeasureItem(int32_t index, int32_t& height) {
  height = GetItemHeightForChecks();
  TlxCustomCheckListBox* owner = CheckListBox();
  // The handler starts from the calculated height, which stands if it changes nothing.
  if (owner != nullptr && owner->OnMeasureItem)
    owner->OnMeasureItem(owner, index, height);
}

void TlxCustomInnerCheckListBox::CreateWnd() {
  TlxCustomInnerListBox::CreateWnd();
  RecalcItemHeight();
}

void TlxCustomInnerCheckListBox::Click() {
  if (!ChecksShown() && BindingRefusesEditing())
    return;
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::Click();
  if (!alive.Alive())
    return;
  if (TlxCustomCheckListBox* owner = CheckListBox())
    owner->RequestScrollBarsSync();
}

void TlxCustomInnerCheckListBox::DblClick() {
  // The second press of a fast pair arrives as a double-click message and bypasses
  // HandleLeftButtonDown(), so a double click on a check is toggled here.
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::DblClick();
  if (!alive.Alive())
    return;
  const int32_t selected = ItemIndex();
  if (!IsEnabledItem(selected))
    return;
  // A double click brings no coordinates, so the cursor is read. Off the check, the row toggles
  // only if allow_dbl_click_toggle_ is set.
  POINT cursor{};
  GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  if (CheckIndexAt(cursor.x, cursor.y) == selected || allow_dbl_click_toggle_)
    Toggle(selected);
}

void TlxCustomInnerCheckListBox::KeyDown(uint16_t& key, TShiftState shift) {
  if (TlxCustomCheckListBox* owner = CheckListBox()) {
    if (!ChecksShown() && lxIsListNavigationKey(key) && BindingRefusesEditing())
      key = 0;
    else if (key == VK_ESCAPE)
      owner->DataBinding().Reset();
  }
  // Space is not consumed: after the toggle the base still gets the key, provided the list
  // outlived the handlers.
  if (key == VK_SPACE && ChecksShown()) {
    const TAliveToken alive = AliveToken();
    Toggle(ItemIndex());
    if (!alive.Alive())
      return;
  }
  if (key != 0)
    TlxCustomInnerListBox::KeyDown(key, shift);
}

void TlxCustomInnerCheckListBox::KeyPress(char16_t& key) {
  // Printable characters would move the selection through the list's type-ahead search. Control
  // characters such as Enter and Escape lie below the space and pass.
  if (!ChecksShown() && key >= u' ' && BindingRefusesEditing())
    key = 0;
  if (key != 0)
    TlxCustomInnerListBox::KeyPress(key);
}

void TlxCustomInnerCheckListBox::HandleLeftButtonDown(TMessage& message) {
  const TMouseMessage mouse(message);
  const TPoint point = mouse.Pos();
  if (!ChecksShown() && BindingRefusesEditing()) {
    // Nothing may change: the press only takes the focus.
    if (CanFocus())
      SetFocus();
    MouseDown(mbLeft, KeysToShiftState(mouse.Keys()), point.X, point.Y);
    return;
  }
  TlxCustomCheckListBox* owner = CheckListBox();
  // Found before the base sees the message, because selecting a row can scroll the list and put
  // another row under the mouse.
  down_check_ = CheckIndexAt(point.X, point.Y);
  // In a client area 100 high, a row from 90 to 106 is cut off. Pressing it may scroll it into
  // view, so MouseDown() toggles it at once instead of waiting for the release.
  down_item_visible_ = down_check_ >= 0 && ItemRect(down_check_).Bottom <= ClientHeight();
  down_drag_automatic_ = owner != nullptr && owner->DragMode() == dmAutomatic;
  const TDragMode saved_mode = owner != nullptr ? owner->DragMode() : dmManual;
  const TDragMode inner_mode = DragMode();
  if (owner != nullptr)
    owner->SetDragMode(dmManual);
  // The owner's automatic drag drags from the press as the inner list's
  // own does, also when only the toolkit's setter gave it to the owner.
  if (down_drag_automatic_)
    SetDragMode(dmAutomatic);
  const TAliveToken alive = AliveToken();
  // Runs on exceptions too. The token is declared earlier and so outlives this guard, which
  // touches nothing once the list is gone.
  TScopeExit restore([this, owner, saved_mode, inner_mode, &alive] {
    if (!alive.Alive())
      return;
    SetDragMode(inner_mode);
    if (owner != nullptr)
      owner->SetDragMode(saved_mode);
    // The recorded check is valid only while this one press is being processed.
    down_check_ = -1;
  });
  TlxCustomInnerListBox::WndProc(message);
}

void TlxCustomInnerCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::MouseDown(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft)
    return;
  // A toggle whose handler raises still ends the press as drawn.
  TScopeExit show_pressed([this, &alive] {
    if (!alive.Alive())
      return;
    SetHotCheck(-1);
    SetDrawnPressedCheck(pressed_check_);
  });
  if (down_check_ == -1)
    return;
  // With automatic dragging MouseUp() does not toggle, so the press has to. A disabled item lands
  // in the other branch and is refused on release.
  if ((down_drag_automatic_ || !down_item_visible_) && IsEnabledItem(down_check_))
    Toggle(down_check_);
  else
    pressed_check_ = down_check_;
}

void TlxCustomInnerCheckListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::MouseUp(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft)
    return;
  // The press ends also when the toggle's handler raises: a pressed check
  // left behind would make the next double click toggle twice.
  TScopeExit release([this, &alive, shift, x, y] {
    if (!alive.Alive())
      return;
    // The press is cleared before the hot check is worked out, so the check under the mouse can
    // turn hot again once no key or button is held.
    pressed_check_ = -1;
    UpdateHotCheck(shift, x, y);
    SetDrawnPressedCheck(-1);
  });
  const TlxCustomCheckListBox* owner = CheckListBox();
  if (owner != nullptr && owner->DragMode() == dmAutomatic)
    return;
  const int32_t check = CheckIndexAt(x, y);
  // Compares with the drawn press, which is -1 while the mouse is off the check. Pressing 3 and
  // releasing on 4 does nothing; moving back to 3 before the release toggles it.
  if (check != -1 && check == drawn_pressed_check_ && IsEnabledItem(check))
    Toggle(check);
}

void TlxCustomInnerCheckListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::MouseMove(shift, x, y);
  if (!alive.Alive())
    return;
  const TlxCustomCheckListBox* owner = CheckListBox();
  // Losing the capture during automatic dragging means the drag has taken over the mouse, so the
  // press is dropped.
  if (owner != nullptr && owner->DragMode() == dmAutomatic && GetCapture() != Handle()) {
    pressed_check_ = -1;
    SetDrawnPressedCheck(-1);
  }
  if (pressed_check_ == -1) {
    UpdateHotCheck(shift, x, y);
  } else {
    SetHotCheck(-1);
    // The check looks released while the mouse is away from it and pressed again on return;
    // pressed_check_ remembers it meanwhile.
    SetDrawnPressedCheck(CheckIndexAt(x, y) == pressed_check_ ? pressed_check_ : -1);
  }
  lxStartMouseTracking(this, ClientRect(), &leave_tracker_);
}

bool TlxCustomInnerCheckListBox::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  const TAliveToken alive = AliveToken();
  const bool handled = TlxCustomInnerListBox::DoMouseWheel(shift, wheel_delta, mouse_pos);
  // The rows move under a resting mouse without any mouse move, so the hot check is looked up
  // again.
  if (alive.Alive())
    UpdateHotCheckFromCursor();
  return handled;
}

void TlxCustomInnerCheckListBox::WndProc(TMessage& message) {
  // HandleLeftButtonDown() passes the message to the base itself, so it must not be passed on
  // again below.
  if (message.Msg == WM_LBUTTONDOWN) {
    HandleLeftButtonDown(message);
    return;
  }
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::WndProc(message);
  if (alive.Alive() && (message.Msg == WM_HSCROLL || message.Msg == WM_VSCROLL))
    UpdateHotCheckFromCursor();
}

void TlxCustomInnerCheckListBox::UpdateHotCheck(TShiftState shift, int32_t x, int32_t y) {
  // Keys or buttons held keep the hot check where it was.
  if (shift.Empty())
    SetHotCheck(CheckIndexAt(x, y));
}

void TlxCustomInnerCheckListBox::UpdateHotCheckFromCursor() {
  if (!HandleAllocated())
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  UpdateHotCheck(CurrentShiftState(), cursor.x, cursor.y);
}

void TlxCustomInnerCheckListBox::HandleMouseLeave() {
  SetHotCheck(-1);
  // The next MouseMove() starts tracking again.
  lxStopMouseTracking(&leave_tracker_);
}

void TlxCustomInnerCheckListBox::SetHotCheck(int32_t index) {
  if (index == hot_check_)
    return;
  InvalidateCheck(hot_check_);
  hot_check_ = index;
  InvalidateCheck(hot_check_);
}

// Holds the check painted as pressed, as opposed to pressed_check_, where the press began. Both
// the old and the new check are invalidated so neither keeps a stale look.
void TlxCustomInnerCheckListBox::SetDrawnPressedCheck(int32_t index) {
  if (index == drawn_pressed_check_)
    return;
  InvalidateCheck(drawn_pressed_check_);
  drawn_pressed_check_ = index;
  InvalidateCheck(drawn_pressed_check_);
}
