/*
 * Builds the drop-down editor whose popup is a list of strings, from its settings down to the
 * filter row's use of it. A changed setting notifies through Changed(), and the view data then
 * decides whether the edit area shows text or a picture of an item. On dropping down, the editor
 * asks its lookup data for the list's size, and the popup window adds its borders and applies the
 * user's or the configured size. The list box finds its editor again through OwnerEdit() and
 * borrows its draw and measure handlers. Handlers can destroy the control that calls them, so
 * several paths hold an alive token and test it before touching members again.
 */
#include "editors/popups/combo_box_win.h"

#include <algorithm>

#include "editors/core/edit_repository.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kComboBoxKindText = "ComboBox|Represents the combo box editor";

}  // namespace

// --- properties ---------------------------------------------------------------------------

TlxCustomComboBoxProperties::TlxCustomComboBoxProperties(TPersistent* owner) : TlxCustomDropDownEditProperties(owner) {}

// A source of another kind, or null, goes to the base class alone, and the combo box's own fields
// then keep their values. With a combo box source, the setters run inside one update scope.
void TlxCustomComboBoxProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomComboBoxProperties*>(source);
  if (other == nullptr) {
    TlxCustomDropDownEditProperties::Assign(source);
    return;
  }
  // Opened before the base assignment, so that the base settings and the fields below belong to
  // the same update. The scope closes when the function returns.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomDropDownEditProperties::Assign(source);
  SetDropDownListStyle(other->drop_down_list_style_);
  SetDropDownRows(other->drop_down_rows_);
  SetItemHeight(other->item_height_);
  SetRevertable(other->revertable_);
  // Plain members without setters: replacing a handler sends no change notice of its own.
  OnDrawItem = other->OnDrawItem;
  OnMeasureItem = other->OnMeasureItem;
}

const TClass* TlxCustomComboBoxProperties::GetEditControlClass() const { return &TlxComboBox::kClass; }

const TClass* TlxCustomComboBoxProperties::GetPopupWindowClass() const { return &TlxComboBoxPopupWindow::kClass; }

// Pairs the class with a factory, since a class reference alone cannot call a constructor with
// these arguments. A descendant that needs other view data overrides this and supplies both.
TlxEditViewDataClass TlxCustomComboBoxProperties::GetViewDataClass() const {
  return {&TlxCustomComboBoxViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomComboBoxViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomComboBoxProperties::GetViewInfoClass() const {
  return {&TlxCustomComboBoxViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxCustomComboBoxViewInfo>(); }};
}

// --- the owner-drawn edit area -----------------------------------------------------

void TlxCustomComboBoxViewInfo::SetItemToDraw(int32_t index, TlxCustomComboBox* combo,
                                              TlxCustomComboBoxProperties* properties) {
  // The pointers are borrowed, not owned. They have to stay valid for as long as this picture may
  // be painted, or be replaced by another call.
  item_to_draw_ = index;
  combo_ = combo;
  properties_ = properties;
  if (index < 0) {
    OnOwnerDraw = nullptr;
    return;
  }
  // The handler captures this object and no index: DrawEditAreaItem reads item_to_draw_ when
  // painting happens. Going from item 3 to item 5 therefore needs no other handler, while -1 has
  // to remove it so that the text is painted again.
  OnOwnerDraw = [this](TlxCanvas& canvas, TRect& rect) { DrawEditAreaItem(canvas, rect); };
}

// Highlighted while the selection bar is shown, in the editor's colours
// otherwise.
void TlxCustomComboBoxViewInfo::DrawEditAreaItem(TlxCanvas& canvas, const TRect& rect) {
  // odComboBoxEdit tells a draw handler that it paints the edit area and not a row of the list.
  // The state follows Focused, whereas the colours below follow DrawSelectionBar.
  const TOwnerDrawState state =
      Focused ? TOwnerDrawState{odSelected, odFocused, odComboBoxEdit} : TOwnerDrawState{odComboBoxEdit};
  TCanvas& target = canvas.Canvas();
  // Assigned before the colours are set, because assigning a font brings its colour along and
  // would undo clHighlightText or TextColor.
  if (Font != nullptr)
    target.Font().Assign(Font);
  if (DrawSelectionBar) {
    target.Brush().SetColor(clHighlight);
    target.Font().SetColor(clHighlightText);
  } else {
    target.Brush().SetColor(BackgroundColor);
    target.Font().SetColor(TextColor);
  }
  // The editor's DoDrawItem calls its own handler and the repository item's. The branch further
  // down serves cells that have no editor.
  if (combo_ != nullptr) {
    combo_->DoDrawItem(target, item_to_draw_, rect, state);
    return;
  }
  // A handler gets a null control here, so one shared with cells must not rely on its first
  // argument.
  if (properties_ != nullptr && properties_->OnDrawItem)
    properties_->OnDrawItem(nullptr, target, item_to_draw_, rect, state);
}

TlxCustomComboBoxProperties* TlxCustomComboBoxViewData::ComboProperties() const {
  return dynamic_cast<TlxCustomComboBoxProperties*>(Properties());
}

// Settles the item after the base calculation. An item is drawn when there is an editor, its style
// is lsFixedList and a draw handler exists in its own or its repository properties; otherwise the
// text stays.
void TlxCustomComboBoxViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                          TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  TlxCustomDropDownEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto* combo = dynamic_cast<TlxCustomComboBox*>(Edit);
  TlxCustomComboBoxProperties* properties = ComboProperties();
  const bool drawn_by_owner = combo != nullptr && properties != nullptr &&
                              properties->DropDownListStyle() == lsFixedList && combo->HasDrawItemHandler();
  // An editor with no item chosen has a negative index and shows its text as well. Without an
  // editor this writes -1, so a cell's item survives only if ApplyEditValueToViewInfo runs
  // afterwards.
  SetItemToDraw(drawn_by_owner ? combo->ItemIndex() : -1, view_info);
}

// Chooses the item for a cell painted without an editor by looking its display text up in the
// items. The base call has to come first, because it prepares the text that is looked up.
void TlxCustomComboBoxViewData::ApplyEditValueToViewInfo(TlxCanvas& canvas, const Variant& edit_value,
                                                         TlxCustomEditViewInfo& view_info) {
  TlxCustomDropDownEditViewData::ApplyEditValueToViewInfo(canvas, edit_value, view_info);
  // With an editor, Calculate has taken the item from ItemIndex(), which must not be replaced by a
  // search for the text.
  if (Edit != nullptr)
    return;
  TlxCustomComboBoxProperties* properties = ComboProperties();
  if (properties == nullptr || properties->DropDownListStyle() != lsFixedList || !properties->OnDrawItem) {
    // Clears an item left from an earlier cell, since the same view info can be filled again with
    // other properties.
    SetItemToDraw(-1, view_info);
    return;
  }
  const auto& info = static_cast<const TlxCustomTextEditViewInfo&>(view_info);
  // With the items Red, Green and Blue, the text Green gives index 1 and is drawn by the handler.
  // A text that is not in the list gives -1 and is shown as plain text.
  SetItemToDraw(properties->Items()->IndexOf(info.Text), view_info);
}

void TlxCustomComboBoxViewData::SetItemToDraw(int32_t index, TlxCustomEditViewInfo& view_info) {
  // Kept here as well as in the view info, so that ItemToDraw() answers even when the view info is
  // of another kind.
  item_to_draw_ = index;
  // Only the combo box's own picture draws items; a kind that names
  // another view info shows its text.
  if (auto* info = dynamic_cast<TlxCustomComboBoxViewInfo*>(&view_info))
    info->SetItemToDraw(index, dynamic_cast<TlxCustomComboBox*>(Edit), ComboProperties());
}

// Translates the list style into the text editor's terms. IsItemNavigationAllowed relies on the
// result: any style but tesFreeText lets the list follow the text without further tests.
TlxTextEditingStyle TlxCustomComboBoxProperties::GetEditingStyle() const {
  switch (drop_down_list_style_) {
    case lsEditFixedList:
      return tesListText;
    case lsFixedList:
      return tesFixedList;
    case lsEditList:
      break;
  }
  // Reached for lsEditList, and for a value outside the enumeration.
  return tesFreeText;
}

void TlxCustomComboBoxProperties::SetDropDownListStyle(TlxEditDropDownListStyle value) {
  if (drop_down_list_style_ == value)
    return;
  drop_down_list_style_ = value;
  Changed();
}

// Zero and negative counts are dropped without notice. As the field starts at 8 and is written
// nowhere else, the row count is at least 1 wherever it is read.
void TlxCustomComboBoxProperties::SetDropDownRows(int32_t value) {
  if (value <= 0 || drop_down_rows_ == value)
    return;
  drop_down_rows_ = value;
  Changed();
}

// The flag itself lives in the base class's popup settings; this adds the early exit for an
// unchanged value and the change notice.
void TlxCustomComboBoxProperties::SetDropDownSizeable(bool value) {
  if (PopupSizeable() == value)
    return;
  SetPopupSizeable(value);
  Changed();
}

// A value of 0 or less is stored as it is; TlxComboBoxListBox::GetItemHeight then falls back to
// the list's own height.
void TlxCustomComboBoxProperties::SetItemHeight(int32_t value) {
  if (item_height_ == value)
    return;
  item_height_ = value;
  Changed();
}

void TlxComboBoxProperties::Publish(TPropertyListBuilder& properties) {
  // The text and mask settings (ReadOnly among them) belong to the combo
  // box's vocabulary as well; without them they were lost in streaming.
  TlxMaskEditProperties::Publish(properties);
  lxPublishDropDownEditSettings(properties);
  using P = TlxCustomComboBoxProperties;
  auto p = properties.For<P>();
  p.Boolean("ImmediateUpdateText", &P::ImmediateUpdateText, &P::SetImmediateUpdateText, false);
  // The lookup items go by the combo box's own names; the text editor's
  // names stay readable but are not written twice.
  p.Persistent("Items", TStringList::kClass, &P::LookupItems);
  // Reads into the same list as Items. Its Stored test answers false, so older names are accepted
  // on reading while one copy is written.
  p.Persistent("LookupItems", TStringList::kClass, &P::LookupItems).Stored = [](const TPersistent&) { return false; };
  p.Boolean("LookupItemsSorted", &P::LookupItemsSorted, &P::SetLookupItemsSorted, false).Stored =
      [](const TPersistent&) { return false; };
  p.Boolean("DropDownAutoWidth", &P::DropDownAutoWidth, &P::SetDropDownAutoWidth, true);
  // The names stand in the order of the enumeration's values, and the default repeats the field's
  // initial value. A change to either in the header has to be made here too, as for the 8 rows
  // below.
  p.Enumeration("DropDownListStyle", &P::DropDownListStyle, &P::SetDropDownListStyle,
                {"lsEditFixedList", "lsEditList", "lsFixedList"}, std::optional<TlxEditDropDownListStyle>(lsEditList));
  p.Integer("DropDownRows", &P::DropDownRows, &P::SetDropDownRows, 8);
  p.Boolean("DropDownSizeable", &P::DropDownSizeable, &P::SetDropDownSizeable, false);
  p.Integer("DropDownWidth", &P::DropDownWidth, &P::SetDropDownWidth, 0);
  p.Integer("ItemHeight", &P::ItemHeight, &P::SetItemHeight, 0);
  p.Boolean("Revertable", &P::Revertable, &P::SetRevertable, false);
  p.Boolean("Sorted", &P::Sorted, &P::SetSorted, false);
  p.Event("OnDrawItem", &P::OnDrawItem);
  p.Event("OnMeasureItem", &P::OnMeasureItem);
}

// --- the list --------------------------------------------------------------------------------

TlxCustomComboBoxListBox::TlxCustomComboBoxListBox(TComponent* owner) : TlxCustomEditListBox(owner) {
  // Starts with rows of varying height; TlxComboBoxListBox::ListPrepared settles the style once
  // the handlers are known.
  SetStyle(lbOwnerDrawVariable);
}

// Null when the list belongs to an editor of another kind, or to none. The callers test for it and
// fall back to the plain list's behaviour.
TlxCustomComboBox* TlxCustomComboBoxListBox::ComboBox() const { return dynamic_cast<TlxCustomComboBox*>(OwnerEdit()); }

void TlxCustomComboBoxListBox::CreateParams(TCreateParams& params) {
  TlxCustomEditListBox::CreateParams(params);
  // Owner-drawn rows may depend on the width: they are redrawn on resizing.
  if (TlxCustomComboBox* combo = ComboBox(); combo != nullptr && combo->HasDrawItemHandler())
    params.WindowClass.style |= CS_HREDRAW;
}

// Takes the text from the lookup data, so that the list shows what the editor would.
// GetLookupData() is null for lookup kinds without an item list, and the base list then supplies
// the text.
void TlxCustomComboBoxListBox::GetItemText(int32_t index, std::string& text) {
  TlxCustomComboBox* combo = ComboBox();
  if (combo == nullptr || combo->GetLookupData() == nullptr) {
    TlxCustomEditListBox::GetItemText(index, text);
    return;
  }
  combo->GetLookupData()->GetItemText(index, text);
}

// False tells the caller that nothing was painted and the standard drawing is still due. True
// means that the handlers had the row, whatever they painted.
bool TlxCustomComboBoxListBox::DrawItemByOwner(int32_t index, const TRect& rect, TOwnerDrawState state) {
  TlxCustomComboBox* combo = ComboBox();
  if (combo == nullptr || !combo->HasDrawItemHandler())
    return false;
  combo->DoDrawItem(Canvas(), index, rect, state);
  return true;
}

// Adds the rows up one by one, as a measure handler may give them different heights: rows of 16,
// 20 and 16 make 52 for a count of 3. A count of 0 or less gives 0.
int32_t TlxCustomComboBoxListBox::GetItemsHeight(int32_t count) {
  int32_t height = 0;
  for (int32_t i = 0; i < count; ++i)
    height += GetItemHeight(i);
  return height;
}

void TlxCustomComboBoxListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  // The list just shown under the pointer keeps the current item selected.
  if (TlxCustomComboBox* combo = ComboBox(); combo != nullptr && combo->IgnoreNextListMouseMove()) {
    // One move is swallowed for each time the flag is set. The next real movement of the mouse
    // selects rows as usual.
    combo->SetIgnoreNextListMouseMove(false);
    return;
  }
  TlxCustomEditListBox::MouseMove(shift, x, y);
}

// The height comes in up to two steps: a positive ItemHeight setting or else the base list's
// height, and then the measure handlers, which receive that value and may change it.
int32_t TlxComboBoxListBox::GetItemHeight(int32_t index) {
  TlxCustomComboBox* combo = ComboBox();
  const int32_t fixed = combo != nullptr ? combo->ComboProperties()->ItemHeight() : 0;
  int32_t height = fixed > 0 ? fixed : TlxCustomComboBoxListBox::GetItemHeight(index);
  // Index -1 asks for the general row height and must not reach a handler, which expects an
  // existing item. With ItemHeight 20 and a handler that adds 4, index 0 gives 24 and index -1
  // gives 20.
  if (index >= 0 && combo != nullptr && combo->HasMeasureItemHandler())
    combo->DoMeasureItem(index, Canvas(), height);
  return height;
}

// Uses the same rule as the size calculation, so the rows take the heights the popup was sized
// for.
void TlxComboBoxListBox::MeasureItem(int32_t index, int32_t& height) { height = GetItemHeight(index); }

// Sets the general row height first and then the style. Without a measure handler the rows are
// alike, and the fixed style spares asking for each one.
void TlxComboBoxListBox::ListPrepared() {
  TlxCustomComboBox* combo = ComboBox();
  SetItemHeight(GetItemHeight(-1));
  SetStyle(combo != nullptr && combo->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

void TlxComboBoxListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The base class's mouse handling can run code that destroys this list, so its life is tested
  // before any member is used.
  TAliveToken alive = AliveToken();
  TlxCustomComboBoxListBox::MouseUp(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft || !HandleAllocated())
    return;
  // The second argument limits the search to existing rows. Releasing the button below the last
  // item gives a negative index and leaves the popup open.
  const int32_t index = ItemAtPos(TPoint(x, y), true);
  if (index < 0)
    return;
  // The capture is given up before the popup closes; otherwise the mouse would stay bound to a
  // list that is being hidden.
  if (GetCapture() == Handle())
    ReleaseCapture();
  // The order matters: the row is made current first, since CloseUp(crEnter) then accepts the
  // current item as the value.
  SetListItemIndex(index);
  if (TlxCustomComboBox* combo = ComboBox())
    combo->CloseUp(crEnter);
}

void TlxComboBoxListBox::WndProc(TMessage& message) {
  TlxCustomComboBoxListBox::WndProc(message);
  if (message.Msg != WM_SIZE || !HandleAllocated())
    return;
  // Both bars leave a square between them; its grip is drawn anew.
  TlxCustomComboBox* combo = ComboBox();
  // The styles are read from the window itself, because Windows sets and clears them as the bars
  // come and go. RDW_FRAME takes effect together with RDW_INVALIDATE.
  if (combo != nullptr && combo->GetDroppedDown() && (GetWindowLongW(Handle(), GWL_STYLE) & WS_VSCROLL) != 0 &&
      (GetWindowLongW(Handle(), GWL_STYLE) & WS_HSCROLL) != 0)
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// --- the lookup data ---------------------------------------------------------------------------

TlxComboBoxLookupData::TlxComboBoxLookupData(TlxCustomComboBox* owner) : TlxCustomTextEditLookupData(owner) {}

TlxCustomComboBox* TlxComboBoxLookupData::ComboBox() const { return static_cast<TlxCustomComboBox*>(GetOwnerEdit()); }

// Gathers what the size rules need, so that these stay free of window calls. The widths of all
// items are measured on each call, which includes every step of a drag through AdjustListSize.
TlxComboBoxListMetrics TlxComboBoxLookupData::Metrics() {
  TlxComboBoxListMetrics metrics;
  metrics.ItemCount = GetItemCount();
  metrics.DropDownRows = ComboBox()->ComboProperties()->DropDownRows();
  metrics.VerticalScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics.HorizontalScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  TlxCustomEditListBox* list = List();
  if (list == nullptr) {
    // Without a list the heights and the widest width are 0, but the function is still set,
    // because calling an empty std::function would throw.
    metrics.ItemHeight = [](int32_t) { return 0; };
    return metrics;
  }
  for (int32_t i = 0; i < metrics.ItemCount; ++i)
    metrics.MaxItemWidth = std::max(metrics.MaxItemWidth, list->GetItemWidth(i));
  // Holds the bare list pointer, so the metrics are good for immediate use and must not be kept
  // beyond the list's life.
  metrics.ItemHeight = [list](int32_t index) { return list->GetItemHeight(index); };
  return metrics;
}

// The limits are passed by value and so are copied before `size` is overwritten with the result.
// Height goes first in the other overload, hence cy before cx.
void TlxComboBoxLookupData::GetListSize(TSize& size) { GetListSize(size.cy, size.cx, size); }

void TlxComboBoxLookupData::GetListSize(int32_t available_height, int32_t width_limit, TSize& size) {
  const TlxComboBoxListMetrics metrics = Metrics();
  size = lxComboBoxListSize(metrics, available_height, width_limit);
  // The scroll extent comes from the same metrics as the size, so the horizontal range matches the
  // width that was compared with the limit.
  if (TlxCustomEditListBox* list = List())
    list->SetScrollWidth(lxComboBoxListScrollWidth(metrics));
}

// The snapping rule compares the dragged size with this one, so it has to be read before the list
// is resized. Without a list it is zero by zero.
TSize TlxComboBoxLookupData::PresentListSize() const {
  TlxCustomEditListBox* list = List();
  return list != nullptr ? TSize{list->Width(), list->Height()} : TSize{};
}

bool TlxComboBoxLookupData::AdjustListSize(TSize& size, int32_t available_height, int32_t available_width) {
  size = lxSnapComboBoxListSize(Metrics(), size, PresentListSize(), available_height, available_width);
  return true;
}

void TlxComboBoxLookupData::PrepareListInPopup(TWinControl* popup_window) {
  TlxCustomTextEditLookupData::PrepareListInPopup(popup_window);
  // The list's scroll bars look like the editor's buttons.
  TlxCustomEditListBox* list = List();
  auto* editor = dynamic_cast<TlxCustomDropDownEdit*>(GetOwnerEdit());
  if (list != nullptr && editor != nullptr)
    list->LookAndFeel().SetMaster(editor->PopupLookAndFeel());
}

// --- the popup window ----------------------------------------------------------------------------

void TlxComboBoxPopupWindow::CalcSize() {
  TStateScope calculating(CalculatingSizeFlag(), true);
  GetViewInfo().SizingCorner = pscBottomRight;
  auto* combo = dynamic_cast<TlxCustomComboBox*>(OwnerControl());
  if (combo == nullptr) {
    TlxCustomEditPopupWindow::CalcSize();
    return;
  }
  const TRect owner = OwnerScreenRect();
  const TRect extent = GetViewInfo().GetBorderExtent();
  const TSize frame = GetFrameExtent();
  const TSize content = combo->CalculatePopupContentSize();
  // A size from dragging counts only while the popup can still be dragged; after sizing is
  // switched off the calculated size applies again.
  const bool user_sized = combo->UserResizedPopup() && Sizeable();
  // The editor's width remains when AutoSize is off and no PopupWidth is set.
  int32_t width = owner.Width();
  if (user_sized)
    width = PopupWidth();
  else if (!AutoSize() && PopupWidth() > 0)
    width = PopupWidth();
  else if (AutoSize())
    width = std::max(content.cx + extent.Left + extent.Right, owner.Width());
  int32_t height = content.cy + extent.Top + extent.Bottom;
  // PopupHeight 0 means that no height was chosen, so the content's height stays. A popup that
  // sizes itself and cannot be dragged ignores a stored height.
  if ((user_sized || PopupHeight() != 0) && (Sizeable() || !AutoSize()))
    height = PopupHeight();
  if (Sizeable()) {
    width = std::max(width, MinWidth());
    height = std::max(height, MinHeight());
  }
  // The frame's own extent is the last lower bound, so that an empty list or a small setting
  // cannot make the window smaller than its frame.
  SetBounds(Left(), Top(), std::max(width, frame.cx), std::max(height, frame.cy));
}

// --- the editor ---------------------------------------------------------------------------------------

TlxCustomComboBox::TlxCustomComboBox(TComponent* owner, const TClass& properties_class)
    : TlxCustomDropDownEdit(owner, properties_class, TlxEditDataBinding::kClass, &lxCreateDropDownEditData,
                            TlxCustomComboBoxInnerEdit::kClass) {
  // ComboProperties() and the handler tests cast the properties without checking their type.
  // Refusing a foreign class here is what makes those casts valid.
  if (!properties_class.InheritsFrom(&TlxCustomComboBoxProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no combo box properties class");
  InstallLookupData(std::make_unique<TlxComboBoxLookupData>(this));
  ControlStyle().Exclude(csClickEvents);
}

// Looks at the editor's own properties and then at those of its repository item, the same two
// places that DoDrawItem calls. Both have to be changed together, or a row would be claimed as
// drawn with nothing painted.
bool TlxCustomComboBox::HasDrawItemHandler() const {
  const auto* own = static_cast<const TlxCustomComboBoxProperties*>(Properties());
  if (own != nullptr && own->OnDrawItem)
    return true;
  const TlxEditRepositoryItem* item = RepositoryItem();
  const auto* shared = item != nullptr ? dynamic_cast<const TlxCustomComboBoxProperties*>(item->Properties()) : nullptr;
  return shared != nullptr && static_cast<bool>(shared->OnDrawItem);
}

bool TlxCustomComboBox::HasMeasureItemHandler() const {
  const auto* own = static_cast<const TlxCustomComboBoxProperties*>(Properties());
  if (own != nullptr && own->OnMeasureItem)
    return true;
  const TlxEditRepositoryItem* item = RepositoryItem();
  const auto* shared = item != nullptr ? dynamic_cast<const TlxCustomComboBoxProperties*>(item->Properties()) : nullptr;
  return shared != nullptr && static_cast<bool>(shared->OnMeasureItem);
}

// Both handlers run when both are set: the editor's own first, then the repository item's, which
// paints over it.
void TlxCustomComboBox::DoDrawItem(TCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  TAliveToken alive = AliveToken();
  if (auto* own = static_cast<TlxCustomComboBoxProperties*>(Properties()); own->OnDrawItem)
    own->OnDrawItem(this, canvas, index, rect, state);
  // The first handler may have destroyed the editor, and RepositoryItem() would then read freed
  // memory.
  if (!alive.Alive())
    return;
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* shared = dynamic_cast<TlxCustomComboBoxProperties*>(item->Properties());
        shared != nullptr && shared->OnDrawItem)
      shared->OnDrawItem(this, canvas, index, rect, state);
}

// The height is passed through both handlers in turn. If the first sets 20 and the shared one adds
// 4, the row is 24 high.
void TlxCustomComboBox::DoMeasureItem(int32_t index, TCanvas& canvas, int32_t& height) {
  if (auto* own = static_cast<TlxCustomComboBoxProperties*>(Properties()); own->OnMeasureItem)
    own->OnMeasureItem(this, index, canvas, height);
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* shared = dynamic_cast<TlxCustomComboBoxProperties*>(item->Properties());
        shared != nullptr && shared->OnMeasureItem)
      shared->OnMeasureItem(this, index, canvas, height);
}

// An empty list does not open. Kinds whose lookup data is no item list are not held back here and
// decide for themselves.
bool TlxCustomComboBox::CanDropDown() { return GetLookupData() == nullptr || !GetLookupData()->IsEmpty(); }

// Typing needs lsEditList as well as the base class's consent; both fixed-list styles refuse it.
bool TlxCustomComboBox::AllowsTextEditing() {
  return TlxCustomDropDownEdit::AllowsTextEditing() && ComboProperties()->DropDownListStyle() == lsEditList;
}

// Gives the size of the list without the popup's borders, which CalcSize adds. It is zero by zero
// while there is no popup or no item list.
TSize TlxCustomComboBox::CalculatePopupContentSize() {
  TlxCustomEditPopupWindow* popup = PopupWindow();
  TlxComboBoxLookupData* lookup = GetLookupData();
  if (popup == nullptr || lookup == nullptr)
    return TSize{};
  TlxCustomComboBoxProperties* properties = ComboProperties();
  const TSize available = popup->GetAvailableContentSize();
  int32_t width_limit = available.cx;
  // A list that neither adapts its width nor can be dragged is held to DropDownWidth, or to the
  // popup owner's width when that is below 1. Otherwise the available space is the limit.
  if (!properties->DropDownSizeable() && !properties->DropDownAutoWidth()) {
    const TRect extent = popup->GetViewInfo().GetBorderExtent();
    width_limit = properties->DropDownWidth() >= 1 ? properties->DropDownWidth() : GetPopupOwnerBounds().Width();
    // The setting means the outer width, so the borders come off: a DropDownWidth of 200 with
    // borders of 1 leaves 198 for the list, or less if the space is narrower. A wider item then
    // brings the horizontal scroll bar.
    width_limit = std::min(width_limit - extent.Left - extent.Right, available.cx);
  }
  TSize size;
  lookup->GetListSize(available.cy, width_limit, size);
  return size;
}

// False leaves `size` untouched and means that there is no item list to snap to. The height goes
// before the width in the call.
bool TlxCustomComboBox::AdjustLookupListSize(TSize& size, const TSize& available) {
  TlxComboBoxLookupData* lookup = GetLookupData();
  return lookup != nullptr && lookup->AdjustListSize(size, available.cy, available.cx);
}

void TlxCustomComboBox::SetupPopupWindow() {
  TlxCustomDropDownEdit::SetupPopupWindow();
  PopupWindow()->SetSysPanelStyle(ComboProperties()->DropDownSizeable());
}

void TlxCustomComboBox::PositionPopupWindow() {
  TlxCustomDropDownEdit::PositionPopupWindow();
  if (TlxComboBoxLookupData* lookup = GetLookupData())
    if (TWinControl* list = lookup->GetListControl())
      list->Invalidate();
}

void TlxCustomComboBox::PopupWindowShowed() {
  TlxCustomDropDownEdit::PopupWindowShowed();
  TlxComboBoxLookupData* lookup = GetLookupData();
  if (lookup == nullptr)
    return;
  // Screen coordinates, as IsMouseOverList expects. The flag is set afresh at each showing, so one
  // left over from an earlier popup is replaced.
  POINT cursor{};
  GetCursorPos(&cursor);
  // Hot tracking would move the selection to the row under the pointer.
  ignore_next_list_mouse_move_ = lookup->IsMouseOverList(TPoint(cursor.x, cursor.y));
}

void TlxCustomComboBox::SyncLookupToText() {
  if (TlxComboBoxLookupData* lookup = GetLookupData())
    lookup->TextChanged();
}

void TlxCustomComboBox::Activate(std::unique_ptr<TlxCustomEditData>& edit_data) {
  TlxCustomDropDownEdit::Activate(edit_data);
  SyncLookupToText();
}

// Decides whether a change of text may move the list's current item. With free text and a closed
// list, it may do so only while the editor has the focus and the current item's text equals the
// shown text; other typed text leaves the item alone.
bool TlxCustomComboBox::IsItemNavigationAllowed() {
  if (LookupChanging())
    return false;
  if (GetDroppedDown())
    return true;
  TlxCustomComboBoxProperties* properties = ComboProperties();
  // The popup may be closed for a moment with a request to reopen it waiting in the queue. It then
  // counts as open; PM_NOREMOVE leaves the message there for its real receiver.
  if (!properties->IsIncrementalLookupActive() && PopupWindow() != nullptr && PopupWindow()->HandleAllocated()) {
    MSG pending;
    if (PeekMessageW(&pending, PopupWindow()->WindowHandle(), LX_POPUP_REOPEN, LX_POPUP_REOPEN, PM_NOREMOVE) != 0)
      return true;
  }
  if (properties->GetEditingStyle() != tesFreeText)
    return true;
  if (!IsFocusWithin())
    return false;
  IlxTextEditLookupData* lookup = GetLookupDataIntf();
  if (lookup == nullptr)
    return false;
  Variant key;
  lookup->GetCurrentKey(key);
  std::string item_text;
  lookup->GetDisplayText(key, item_text);
  // The comparison ignores case, so typing green still matches the item Green.
  return AnsiSameText(item_text, ShownText());
}

// Lets the list follow the typed text and marks the value as modified when that moved the current
// item during incremental search. The key is taken before and after, since the base handling may
// move the item as well.
void TlxCustomComboBox::InnerEditChanged(TObject* sender) {
  // Through the interface: the lookup kinds keep keys that are no indexes.
  IlxTextEditLookupData* lookup = GetLookupDataIntf();
  Variant old_key;
  if (lookup != nullptr)
    lookup->GetCurrentKey(old_key);
  // Declared outside the block, because the unlocking at the block's end still has to ask it
  // whether the editor exists.
  TAliveToken alive = AliveToken();
  {
    LockChangeEvents(true);
    LockClick(true);
    // Releases the locks on every way out, exceptions included, in the reverse order of taking
    // them. A destroyed editor has no locks left to release.
    TScopeExit unlock([&] {
      if (!alive.Alive())
        return;
      LockClick(false);
      LockChangeEvents(false);
    });
    TlxCustomDropDownEdit::InnerEditChanged(sender);
    // The question is asked after the base handling, so that it is answered for the new text.
    if (alive.Alive() && lookup != nullptr && IsItemNavigationAllowed())
      lookup->TextChanged();
  }
  if (!alive.Alive() || lookup == nullptr)
    return;
  Variant new_key;
  lookup->GetCurrentKey(new_key);
  if (!lxEditValuesEqual(old_key, new_key) && ComboProperties()->IncrementalSearch())
    SetModifiedByUser();
}

// An inplace editor with a sizeable popup keeps the height in its edit data, so that resetting it
// leaves the properties, which other cells may share, unchanged. Elsewhere it is the properties'
// PopupHeight. Zero lets CalcSize use the rows' height again.
void TlxCustomComboBox::ResetPopupHeight() {
  TlxCustomComboBoxProperties* properties = ComboProperties();
  if (IsInplace() && properties->PopupSizeable()) {
    if (auto* data = dynamic_cast<TlxCustomDropDownEditData*>(EditData()))
      data->Height = 0;
    return;
  }
  properties->SetPopupHeight(0);
}

void TlxCustomComboBox::DblClick() {
  TlxCustomDropDownEdit::DblClick();
  TlxCustomComboBoxProperties* properties = ComboProperties();
  TlxComboBoxLookupData* lookup = GetLookupData();
  // Double-clicking steps through the items only with Revertable on, the list closed and something
  // in it.
  if (!properties->Revertable() || GetDroppedDown() || lookup == nullptr || lookup->IsEmpty())
    return;
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  TStateScope<bool> double_clicking(double_clicking_, true);
  // Remembered before the move, so that a step which ends on the same item neither marks the value
  // as modified nor posts it.
  const int32_t old_key = lookup->CurrentKey();
  if (!TryStartEditing())
    return;
  BeginLookupChange();
  lookup->MoveCurrentItem(lmdNext, true);
  EndLookupChange();
  if (lookup->CurrentKey() == old_key)
    return;
  SetModifiedByUser();
  // The value is validated last, so a refusal prevents the posting but leaves the new item shown.
  if (CanPostEditValue() && properties->ImmediatePost() && ValidateEdit(true))
    PostEditValue(false);
}

void TlxCustomComboBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxCustomDropDownEdit::MouseMove(shift, x, y);
  TlxComboBoxLookupData* lookup = GetLookupData();
  // The editor holds the capture while a press that began on it goes on. Plain hovering, or a
  // closed list, has nothing to hand over.
  if (!HandleAllocated() || GetCapture() != Handle() || !GetDroppedDown() || lookup == nullptr)
    return;
  TWinControl* list = lookup->GetListControl();
  if (list == nullptr || !list->HandleAllocated())
    return;
  const TPoint screen = ClientToScreen(TPoint(x, y));
  if (!lookup->IsMouseOverList(screen))
    return;
  // Dragging from the editor into the list: the list tracks the press.
  const TPoint local = list->ScreenToClient(screen);
  // Given up before the press is passed on, so that the list can take the capture for itself. The
  // button's release then reaches the list's MouseUp, which accepts the row.
  ReleaseCapture();
  SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.X, local.Y));
}

void TlxCustomComboBox::WndProc(TMessage& message) {
  // Releasing the button on the editor is no click.
  if (message.Msg == WM_LBUTTONUP)
    ControlState().Exclude(csClicked);
  TlxCustomDropDownEdit::WndProc(message);
}

void TlxComboBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxComboBox>();
  p.Persistent("Properties", TlxComboBoxProperties::kClass, &TlxComboBox::GetProperties);
  PublishTextControlMembers(properties, true);
  // The text holds the chosen item; an index read from a form is taken
  // once the items are there.
  p.Integer(
       "ItemIndex", [](const TlxComboBox& edit) { return const_cast<TlxComboBox&>(edit).ItemIndex(); },
       &TlxComboBox::SetItemIndexWhenLoaded)
      .Stored = [](const TPersistent&) { return false; };
}

// --- the module ------------------------------------------------------------------------------------------

namespace {

// Created on first use, so it is ready even when another module's start-up code calls
// lxComboBoxInitialize early.
TlxModuleStartCount& ComboBoxModule() {
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

// Makes the kind known in three places: the list of editor properties, the streaming classes and
// the filter controller. The registrations sit inside the counted start, so a caller need not know
// whether another has been here; pair the call with lxComboBoxFinalize.
void lxComboBoxInitialize() {
  ComboBoxModule().Start([] {
    lxGetRegisteredEditProperties().AddClass(&TlxComboBoxProperties::kClass, kComboBoxKindText);
    RegisterStreamableClasses({&TlxEditRepositoryComboBoxItem::kClass});
    lxGetFilterEditsController().RegisterHelper(&TlxComboBoxProperties::kClass,
                                                &StatelessInstance<TlxFilterComboBoxHelper>());
  });
}

void lxComboBoxFinalize() {
  ComboBoxModule().End([] {
    // The controller may already be gone at shutdown, so its existence is tested before it is
    // fetched. The helper is the same instance that was registered.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxComboBoxProperties::kClass,
                                                    &StatelessInstance<TlxFilterComboBoxHelper>());
  });
}

TClassRef TlxFilterComboBoxHelper::GetValueEditorClass() const { return &TlxComboBox::kClass; }

// Turns the properties into a closed choice among `texts`. Properties of another kind get the
// general filter settings instead, provided both sets are given.
void TlxFilterComboBoxHelper::PrepareFixedList(TlxCustomEditProperties* properties,
                                               const TlxCustomEditProperties* source_properties, bool keep_buttons,
                                               const std::vector<std::string>& texts) const {
  auto* combo = dynamic_cast<TlxCustomComboBoxProperties*>(properties);
  if (combo == nullptr) {
    if (properties != nullptr && source_properties != nullptr)
      TlxCustomFilterEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
    return;
  }
  TStringList items;
  for (const std::string& text : texts)
    items.Add(text);
  combo->SetItems(&items);
  // With this style nothing can be typed, so SelectedEntry reports a choice by its index in the
  // list.
  combo->SetDropDownListStyle(lsFixedList);
  combo->SetDefaultValuesProvider(nullptr);
  // Handlers of the source column must not run for the filter's own entries.
  ClearPropertiesEvents(combo);
}

// -1 stands both for an editor of another kind and for a combo box with no item chosen.
int32_t TlxFilterComboBoxHelper::SelectedEntry(TlxCustomEdit* edit) {
  auto* combo = dynamic_cast<TlxCustomComboBox*>(edit);
  return combo != nullptr ? combo->ItemIndex() : -1;
}

void TlxFilterComboBoxHelper::SelectEntry(TlxCustomEdit* edit, int32_t index) {
  if (auto* combo = dynamic_cast<TlxCustomComboBox*>(edit))
    combo->SetItemIndex(index);
}

// Prepares a combo box for entering a filter value.
void TlxFilterComboBoxHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  // Runs first, so that the fixed settings below have the last word over what it takes from the
  // source column.
  TlxFilterDropDownEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  auto* combo = dynamic_cast<TlxCustomComboBoxProperties*>(properties);
  if (combo == nullptr)
    return;
  combo->SetButtonGlyph(nullptr);
  combo->SetDropDownRows(8);
  // A filter value need not be among the column's items, so free typing is allowed even if the
  // column itself uses a fixed list.
  combo->SetDropDownListStyle(lsEditList);
  combo->SetImmediateDropDown(false);
  combo->SetPopupAlignment(taLeftJustify);
  combo->SetRevertable(false);
}
