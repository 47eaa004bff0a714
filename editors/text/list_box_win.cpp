/*
 * Puts a system list box inside a styled container and makes the selected item's text the value of
 * a data binding. Keys and presses reach the inner list box first, which asks the binding whether
 * an edit may start before the selection is allowed to move. In the other direction the binding
 * calls back: a changed source selects the matching item, and a requested update stores the
 * selected text. Heights set through SetBounds or found by PlaceInnerControl go through
 * SnapHeight, which gathers borders, scroll bar sizes and row heights and leaves the search for
 * whole rows to lxSnapToIntegralHeight.
 */
#include "editors/text/list_box_win.h"

#include "editors/container/container_routines_win.h"
#include "editors/text/list_box_integral_height.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"

namespace {

// The font is selected into a window DC for the measurement. tmHeight is ascent plus descent;
// external leading is not part of it.
int32_t FontTextHeight(TFont& font) {
  TWindowDC screen;
  TSelectedObject selected(screen.Handle(), font.Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.Handle(), &metrics);
  return metrics.tmHeight;
}

// Both ends of the range belong to it. TlxListBox::WndProc forwards whatever this accepts to the
// inner window.
bool IsListBoxMessage(UINT message) { return message >= LB_ADDSTRING && message <= 0x1B0; }

}  // namespace

// --- TlxInnerListBox ---------------------------------------------------------------------

TlxListBox* TlxInnerListBox::ListBox() const { return dynamic_cast<TlxListBox*>(Container()); }

// The control's handler comes first. The base draws when the handler declines, or when the parent
// container is no TlxListBox, so an item is not painted twice.
void TlxInnerListBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
  if (TlxListBox* list = ListBox(); list != nullptr && list->DoDrawItem(LxCanvas(), index, rect, state))
    return;
  TlxCustomInnerListBox::DrawItem(index, rect, state);
}

// With OnDrawItem assigned the answer is false whatever the base says: the handler paints the
// whole item, and a second focus rectangle would be drawn over its work.
bool TlxInnerListBox::NeedsFocusRect() const {
  const TlxListBox* list = ListBox();
  return TlxCustomInnerListBox::NeedsFocusRect() && (list == nullptr || !list->OnDrawItem);
}

void TlxInnerListBox::KeyDown(uint16_t& key, TShiftState shift) {
  if (TlxListBox* list = ListBox()) {
    // A refused navigation key is zeroed, which also stops the base call below, so the selection
    // stays on the bound value. Escape resets the binding but keeps its key code and still reaches
    // the base.
    if (lxIsListNavigationKey(key) && !list->DataBinding().TryEdit())
      key = 0;
    else if (key == VK_ESCAPE)
      list->DataBinding().Reset();
  }
  if (key != 0)
    TlxCustomInnerListBox::KeyDown(key, shift);
}

void TlxInnerListBox::KeyPress(char16_t& key) {
  // Characters below the space, such as Enter (13) or Backspace (8), pass without asking the
  // binding; only printable ones could move the selection by typing.
  if (TlxListBox* list = ListBox(); list != nullptr && key >= u' ' && !list->DataBinding().TryEdit())
    key = 0;
  if (key != 0)
    TlxCustomInnerListBox::KeyPress(key);
}

void TlxInnerListBox::Click() {
  TlxListBox* list = ListBox();
  if (list != nullptr && !list->DataBinding().TryEdit())
    return;
  // Taken before the base click, because a click handler may destroy the control. The container
  // deletes this list box in its destructor, so `list` is used afterwards only while this object
  // is still alive.
  const TAliveToken alive = AliveToken();
  TlxCustomInnerListBox::Click();
  if (alive.Alive() && list != nullptr)
    list->RequestScrollBarsSync();
}

bool TlxInnerListBox::CanFocus() const {
  const TlxListBox* list = ListBox();
  // Inside a TlxListBox both the container and the inner list box must agree.
  return list != nullptr ? list->CanFocus() && TlxCustomInnerListBox::CanFocus() : TlxCustomInnerListBox::CanFocus();
}

void TlxInnerListBox::WndProc(TMessage& message) {
  TlxListBox* list = ListBox();
  const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
  if (press && list != nullptr && !list->DataBinding().TryEdit()) {
    // A bound value that may not change: the press only takes the focus.
    if (CanFocus())
      SetFocus();
    // The base window procedure does not see this press, so MouseDown is called by hand for the
    // mouse handlers to learn of it.
    const TMouseMessage mouse(message);
    MouseDown(mbLeft, KeysToShiftState(mouse.Keys()), mouse.Pos().X, mouse.Pos().Y);
    // Passed on, the message would make the system list box select the row under the pointer,
    // which the binding has just refused.
    return;
  }
  TlxCustomInnerListBox::WndProc(message);
}

// A new window starts with scroll bars of its own, so the container's bars are brought in line
// once the base has made the handle.
void TlxInnerListBox::CreateWnd() {
  TlxCustomInnerListBox::CreateWnd();
  if (TlxListBox* list = ListBox())
    list->SyncScrollBarsWithInnerControl(false);
}

// --- TlxListBox -------------------------------------------------------------------------------

void TlxListBox::Publish(TPropertyListBuilder& properties) {
  using L = TlxListBox;
  auto p = properties.For<L>();
  p.Boolean("AutoComplete", &L::AutoComplete, &L::SetAutoComplete, true);
  p.Integer("AutoCompleteDelay", &L::AutoCompleteDelay, &L::SetAutoCompleteDelay, 500);
  p.Integer("Columns", &L::Columns, &L::SetColumns, 0);
  p.Boolean("ExtendedSelect", &L::ExtendedSelect, &L::SetExtendedSelect, true);
  p.Enumeration("ImeMode", &L::ImeMode, &L::SetImeMode, lxImeModeNames(), std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &L::ImeName, &L::SetImeName);
  p.Boolean("IntegralHeight", &L::IntegralHeight, &L::SetIntegralHeight, false);
  p.Integer("ItemHeight", &L::ItemHeight, &L::SetItemHeight);
  // The list style before the items: a virtual list keeps none of its own.
  p.Enumeration("ListStyle", &L::ListStyle, &L::SetListStyle,
                {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"},
                std::optional<TListBoxStyle>(lbStandard));
  // Items are left out of a form description for the virtual styles, whose texts come from the
  // OnData handler.
  p.Persistent("Items", TStrings::kClass, [](const L& self) -> TObject* { return &self.Items(); }).Stored =
      [](const TPersistent& self) { return !static_cast<const L&>(self).InnerListBox().IsVirtual(); };
  p.Boolean("MultiSelect", &L::MultiSelect, &L::SetMultiSelect, false);
  p.Boolean("ReadOnly", &L::ReadOnly, &L::SetReadOnly, false);
  p.Integer("ScrollWidth", &L::ScrollWidth, &L::SetScrollWidth, 0);
  p.Boolean("Sorted", &L::Sorted, &L::SetSorted, false);
  p.Integer("TabWidth", &L::TabWidth, &L::SetTabWidth, 0);
  // The virtual styles ask the inner list box's handlers; the control
  // publishes them as its own.
  p.Event(
      "OnData", [](const L& self) -> const TLBGetDataEvent& { return self.InnerListBox().OnData; },
      [](L& self, TLBGetDataEvent handler) { self.InnerListBox().OnData = std::move(handler); });
  p.Event(
      "OnDataFind", [](const L& self) -> const TLBFindDataEvent& { return self.InnerListBox().OnDataFind; },
      [](L& self, TLBFindDataEvent handler) { self.InnerListBox().OnDataFind = std::move(handler); });
  p.Event(
      "OnDataObject", [](const L& self) -> const TLBGetDataObjectEvent& { return self.InnerListBox().OnDataObject; },
      [](L& self, TLBGetDataObjectEvent handler) { self.InnerListBox().OnDataObject = std::move(handler); });
  p.Event("OnDrawItem", &L::OnDrawItem);
  // Published through its setter: storing the handler alone would not install the bridge on the
  // inner list box. OnDrawItem needs no setter, as DoDrawItem looks at it for each item.
  p.Event("OnMeasureItem", &L::OnMeasureItem, &L::SetOnMeasureItem);
}

TlxListBox::TlxListBox(TComponent* owner, const TlxDataBindingClass& binding_class, TlxInnerListBoxClass inner_class)
    : TlxContainer(owner), data_binding_class_(binding_class), inner_list_box_class_(inner_class) {
  // The binding is built before the inner list box, whose key, click and press handling uses
  // DataBinding() without a null test.
  data_binding_ = binding_class.Create(this, this);
  data_binding_->SetBoundControl(this);
  data_binding_->OnDataChange = [this](TObject*) { ReadBoundValue(); };
  data_binding_->OnStateChange = [this](TObject*) { RefreshViewNow(); };
  data_binding_->OnUpdateData = [this](TObject*) { WriteBoundValue(); };
  // The list box belongs to this control as an owned component.
  inner_list_box_ = lxCreateInnerControl<TlxInnerListBox>(inner_class, this);
  inner_list_box_->SetContainer(this);
  inner_list_box_->SetParent(this);
  inner_list_box_->LookAndFeel().SetMaster(GetStyle()->LookAndFeel());
  SetInnerControl(inner_list_box_);
  // The default size comes last, when SetBounds can already ask the inner list box for row
  // heights.
  SetBounds(Left(), Top(), 121, 97);
}

TlxListBox::~TlxListBox() {
  Destroying();
  // The base lets go of the inner control before it is deleted, so it is not left with a dangling
  // pointer. The field is cleared afterwards because SetBounds, PlaceInnerControl and WndProc test
  // it.
  SetInnerControl(nullptr);
  delete inner_list_box_;
  inner_list_box_ = nullptr;
}

bool TlxListBox::DoDrawItem(TlxCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  if (!OnDrawItem)
    return false;
  OnDrawItem(this, canvas, index, rect, state);
  return true;
}

void TlxListBox::SetColumns(int32_t value) {
  inner_list_box_->SetColumns(value);
  // A list box with several columns scrolls sideways instead of down, so the container's bars may
  // have to change.
  SyncScrollBarsWithInnerControl(false);
}

void TlxListBox::SetIntegralHeight(bool value) {
  if (value == integral_height_)
    return;
  integral_height_ = value;
  // Turning the option on snaps the present height at once. Turning it off leaves the snapped
  // height, as the height once requested is not kept.
  PlaceInnerControl();
}

void TlxListBox::SetItems(const TStrings& items) {
  inner_list_box_->SetItems(items);
  // The bound text may now stand at another index or be missing, so the selection is looked up
  // again.
  ReadBoundValue();
}

int32_t TlxListBox::ItemAtPosition(const TPoint& point, bool existing) const {
  // From the control's coordinates to the inner list box's: with the inner one at (2, 2), the
  // point (10, 20) becomes (8, 18). GetItemRectInContainer goes the opposite way.
  return inner_list_box_->ItemAtPos(TPoint(point.X - inner_list_box_->Left(), point.Y - inner_list_box_->Top()),
                                    existing);
}

TRect TlxListBox::GetItemRectInContainer(int32_t index) const {
  const TRect rect = inner_list_box_->ItemRect(index);
  return rect.Offset(inner_list_box_->Left(), inner_list_box_->Top());
}

void TlxListBox::SetOnMeasureItem(TlxListBoxMeasureItemEvent handler) {
  OnMeasureItem = std::move(handler);
  if (!OnMeasureItem) {
    inner_list_box_->OnMeasureItem = nullptr;
    return;
  }
  // The bridge calls DoMeasureItem rather than the handler, so a descendant's override takes part.
  // Once the handler is cleared, the inner event is empty too.
  inner_list_box_->OnMeasureItem = [this](TObject*, int32_t index, int32_t& height) { DoMeasureItem(index, height); };
}

void TlxListBox::DoMeasureItem(int32_t index, int32_t& height) {
  if (OnMeasureItem)
    OnMeasureItem(this, index, height);
}

// Looks for the first item whose text matches the stored value; among duplicates the lowest index
// wins. Without data or without a match the index becomes -1.
void TlxListBox::ReadBoundValue() {
  int32_t found = -1;
  if (data_binding_->IsDataAvailable()) {
    const std::string text = VarToStr(data_binding_->GetStoredValue());
    TStrings& items = Items();
    for (int32_t index = 0; index < items.Count() && found < 0; ++index)
      if (lxTextsEqual(items[index], text, false))
        found = index;
  }
  SetItemIndex(found);
}

void TlxListBox::WriteBoundValue() {
  const int32_t index = ItemIndex();
  // A virtual list has no item texts to read, and an index can lie outside the items. Both cases,
  // like no selection, store an empty string.
  const bool selected = index >= 0 && !inner_list_box_->IsVirtual() && index < Items().Count();
  data_binding_->SetStoredValue(Variant(selected ? Items()[index] : std::string()));
}

void TlxListBox::DoExit() {
  if (!IsBeingDestroyed() && !exiting_) {
    // Committing can move the focus and bring DoExit back; the flag makes the nested call skip a
    // second commit.
    TStateScope<bool> exiting(exiting_, true);
    // Runs only when the commit throws. The focus returns to this control, and the exception
    // leaves before the base DoExit is reached.
    TScopeFail refocus([this] {
      if (CanFocus())
        SetFocus();
    });
    data_binding_->CommitData();
  }
  TlxContainer::DoExit();
}

void TlxListBox::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TlxContainer::GetChildren(
      [this, &proc](TComponent* child) {
        if (child != inner_list_box_)
          proc(child);
      },
      root);
}

// Row heights for the walk in lxSnapToIntegralHeight, which also asks for rows past the last item.
// The owner-drawn styles answer from the item height, the others from the font's text height.
int32_t TlxListBox::GetItemHeightAt(int32_t index) {
  switch (ListStyle()) {
    case lbOwnerDrawFixed:
    case lbVirtualOwnerDraw:
      return inner_list_box_->ItemHeight();
    case lbOwnerDrawVariable: {
      int32_t height = inner_list_box_->ItemHeight();
      // There is nothing to measure past the last item, so such rows keep the plain item height.
      if (index < ItemCount())
        inner_list_box_->MeasureItem(index, height);
      return height;
    }
    case lbStandard:
    case lbVirtual:
      break;
  }
  return FontTextHeight(Font());
}

bool lxListBoxSnapsHeight(const TlxContainer& box, bool integral_height) {
  // With left, right or client alignment the parent dictates the height, and snapping would work
  // against the layout.
  const TAlign align = box.Align();
  return integral_height && !box.ComponentState().Contains(csLoading) && align != alLeft && align != alRight &&
         align != alClient;
}

// With borders of 4 in all, rows of 13, no horizontal scrolling and 97 requested, seven rows give
// 95 and eight give 108, so the result is 95.
int32_t lxSnapListBoxHeight(TlxContainer& box, int32_t item_count, int32_t scroll_width,
                            std::function<int32_t(int32_t index)> item_height, int32_t requested) {
  const TRect extent = box.GetBorderExtent();
  TlxIntegralHeightMetrics metrics;
  metrics.VerticalBorders = extent.Top + extent.Bottom;
  metrics.HorizontalBorders = extent.Left + extent.Right;
  metrics.ControlWidth = box.Width();
  metrics.ItemCount = item_count;
  metrics.HorizontalScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  metrics.VerticalScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics.ScrollWidth = scroll_width;
  metrics.ItemHeight = std::move(item_height);
  return lxSnapToIntegralHeight(metrics, requested);
}

bool TlxListBox::SnapsHeight() const { return lxListBoxSnapsHeight(*this, integral_height_); }

int32_t TlxListBox::SnapHeight(int32_t height) {
  if (!SnapsHeight())
    return height;
  return lxSnapListBoxHeight(
      *this, ItemCount(), ScrollWidth(), [this](int32_t index) { return GetItemHeightAt(index); }, height);
}

void TlxListBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Until the inner list box exists there are no rows to measure, and the height is taken as it
  // comes.
  TlxContainer::SetBounds(left, top, width, inner_list_box_ != nullptr ? SnapHeight(height) : height);
}

void TlxListBox::PlaceInnerControl() {
  if (inner_list_box_ == nullptr)
    return;
  const TRect before = inner_list_box_->BoundsRect();
  // Declared ahead of the moves below, so that it runs after them on every way out and compares
  // the final rectangle with the one at entry.
  TScopeExit drop_moves([this, before] {
    // Moves queued for the old place would select the wrong item.
    if (inner_list_box_ != nullptr && inner_list_box_->BoundsRect() != before && inner_list_box_->HandleAllocated())
      lxRemovePendingMessages(inner_list_box_->WindowHandle(), WM_MOUSEMOVE, WM_MOUSEMOVE, true);
  });
  // A changed font alters the row height without any new bounds, so the present height is snapped
  // again here before the inner control is placed.
  const int32_t snapped = SnapHeight(Height());
  if (snapped != Height())
    SetHeight(snapped);
  TlxContainer::PlaceInnerControl();
}

void TlxListBox::WndProc(TMessage& message) {
  if (IsListBoxMessage(message.Msg) && inner_list_box_ != nullptr) {
    message.Result = SendMessageW(inner_list_box_->Handle(), message.Msg, message.WParam, message.LParam);
    return;
  }
  TlxContainer::WndProc(message);
  if (message.Msg == CM_FONTCHANGED && inner_list_box_ != nullptr) {
    // The base has handled the font change by now, so the rows are measured with the new font. The
    // window is then recreated, because a system list box asks for owner-drawn item heights when
    // it is created or filled, not when the font changes.
    PlaceInnerControl();
    inner_list_box_->RecreateWnd();
  }
}
