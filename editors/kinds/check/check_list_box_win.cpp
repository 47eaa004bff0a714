/*
 * Wraps an inner list box in an editor container and keeps three things in step: the item states,
 * the edit value and the value held by the data binding. With checks shown, a bound value goes
 * through SetEditValue into the states, and states changed in the list come back through
 * TakeEditValueFromStates. Without checks, the bound value is the text of the selected line
 * instead. The flag from_states_ remembers which side spoke last, and a change of format uses it
 * to decide which side is rebuilt. Row heights come from the inner list, so changes of font, style
 * or images must have it measure again before the outer height is snapped to rows.
 */
#include "editors/kinds/check/check_list_box_win.h"

#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_properties.h"
#include "editors/text/list_box_integral_height.h"
#include "editors/text/list_box_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

bool IsListBoxMessage(UINT message) { return message >= LB_ADDSTRING && message <= 0x1B0; }

int32_t TextWidth(TFont& font, const std::string& text) {
  TWindowDC screen;
  TSelectedObject selected(screen.Handle(), font.Handle());
  // The width is measured on UTF-16 text, because the call counts UTF-16 units and not the bytes
  // of the UTF-8 string.
  const std::u16string wide = Utf8ToUtf16(text);
  SIZE size{};
  GetTextExtentPoint32W(screen.Handle(), reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()), &size);
  return size.cx;
}

TlxEditBorderStyle CheckBorderStyleFor(TlxLookAndFeelKind kind) {
  switch (kind) {
    case lfFlat:
      return ebsFlat;
    case lfStandard:
      return ebs3D;
    case lfUltraFlat:
      return ebsUltraFlat;
    case lfOffice11:
      return ebsOffice11;
  }
  // Reached for a kind the switch does not name; such a look gets the ultra-flat border.
  return ebsUltraFlat;
}

}  // namespace

void TlxCheckListBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCheckListBox>();
  p.Boolean("AllowDblClickToggle", &TlxCheckListBox::AllowDblClickToggle, &TlxCheckListBox::SetAllowDblClickToggle,
            true);
  p.Boolean("AllowGrayed", &TlxCheckListBox::AllowGrayed, &TlxCheckListBox::SetAllowGrayed, false);
  p.Boolean("AutoComplete", &TlxCheckListBox::AutoComplete, &TlxCheckListBox::SetAutoComplete, true);
  p.Integer("AutoCompleteDelay", &TlxCheckListBox::AutoCompleteDelay, &TlxCheckListBox::SetAutoCompleteDelay, 500);
  p.Integer("Columns", &TlxCheckListBox::Columns, &TlxCheckListBox::SetColumns, 0);
  // Stands ahead of Items: grayed states set while the format is still cvfInteger would be turned
  // into unchecked by the items' SetState.
  p.Enumeration("EditValueFormat", &TlxCheckListBox::EditValueFormat, &TlxCheckListBox::SetEditValueFormat,
                {"cvfCaptions", "cvfIndices", "cvfInteger", "cvfStatesString"},
                std::optional<TlxCheckStatesValueFormat>(cvfInteger));
  // The check states are stored as the items' states; the value follows.
  p.VariantValue("EditValue", &TlxCheckListBox::EditValue, &TlxCheckListBox::SetEditValue).Stored =
      [](const TPersistent&) { return false; };
  p.Persistent("Glyph", TBitmap::kClass, &TlxCheckListBox::Glyph).Stored = [](const TPersistent& self) {
    return static_cast<const TlxCheckListBox&>(self).HasGlyph();
  };
  // After the glyph: a count without a glyph changes nothing.
  p.Integer("GlyphCount", &TlxCheckListBox::GlyphCount, &TlxCheckListBox::SetGlyphCount, 6);
  p.Reference<TCustomImageList>("Images", &TlxCheckListBox::Images, &TlxCheckListBox::SetImages);
  p.Enumeration("ImeMode", &TlxCheckListBox::ImeMode, &TlxCheckListBox::SetImeMode, lxImeModeNames(),
                std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &TlxCheckListBox::ImeName, &TlxCheckListBox::SetImeName);
  p.Enumeration("ImageLayout", &TlxCheckListBox::ImageLayout, &TlxCheckListBox::SetImageLayout,
                {"ilBeforeChecks", "ilAfterChecks"}, std::optional<TlxCheckListBoxImageLayout>(ilBeforeChecks));
  p.Boolean("IntegralHeight", &TlxCheckListBox::IntegralHeight, &TlxCheckListBox::SetIntegralHeight, false);
  p.Persistent("Items", TlxCheckListBoxItems::kClass, &TlxCheckListBox::ItemsObject);
  p.Boolean("ReadOnly", &TlxCheckListBox::ReadOnly, &TlxCheckListBox::SetReadOnly, false);
  p.Integer("ScrollWidth", &TlxCheckListBox::ScrollWidth, &TlxCheckListBox::SetScrollWidth, 0);
  p.Boolean("ShowChecks", &TlxCheckListBox::ShowChecks, &TlxCheckListBox::SetShowChecks, true);
  p.Boolean("Sorted", &TlxCheckListBox::Sorted, &TlxCheckListBox::SetSorted, false);
  p.Integer("TabWidth", &TlxCheckListBox::TabWidth, &TlxCheckListBox::SetTabWidth, 0);
  p.Event("OnCheckStatesToEditValue", &TlxCheckListBox::OnCheckStatesToEditValue);
  // The accessor returns a reference that can be written to and is not const, so reading it from a
  // const object needs the cast.
  p.Event(
      "OnClickCheck",
      [](const TlxCheckListBox& self) -> const TlxClickCheckEvent& {
        return const_cast<TlxCheckListBox&>(self).OnClickCheck();
      },
      [](TlxCheckListBox& self, TlxClickCheckEvent handler) { self.OnClickCheck() = std::move(handler); });
  p.Event("OnDrawItem", &TlxCheckListBox::OnDrawItem);
  p.Event("OnEditValueChanged", &TlxCheckListBox::OnEditValueChanged);
  p.Event("OnEditValueToCheckStates", &TlxCheckListBox::OnEditValueToCheckStates);
  p.Event("OnMeasureItem", &TlxCheckListBox::OnMeasureItem);
}

// The order matters: the binding exists before its callbacks are set, and the inner list is made,
// parented and handed to the container before the check style and the bounds are set. SetBounds
// comes last because snapping the height asks the inner list for its row height.
TlxCustomCheckListBox::TlxCustomCheckListBox(TComponent* owner, const TlxDataBindingClass& binding_class,
                                             TlxInnerCheckListBoxClass inner_class)
    : TlxContainer(owner), data_binding_class_(binding_class), inner_class_(inner_class) {
  data_binding_ = binding_class.Create(this, this);
  data_binding_->SetBoundControl(this);
  data_binding_->OnDataChange = [this](TObject*) { ReadBoundValue(); };
  data_binding_->OnStateChange = [this](TObject*) { RefreshViewNow(); };
  data_binding_->OnUpdateData = [this](TObject*) { WriteBoundValue(); };
  inner_ = lxCreateInnerControl<TlxCustomInnerCheckListBox>(inner_class, this);
  inner_->SetContainer(this);
  inner_->SetParent(this);
  inner_->LookAndFeel().SetMaster(GetStyle()->LookAndFeel());
  SetInnerControl(inner_);
  images_change_link_ = std::make_unique<TChangeLink>();
  // A change inside the image list can alter the image size, and with it the row height.
  images_change_link_->OnChange = [this](TObject*) { inner_->RecalcItemHeight(); };
  sort_list_ = std::make_unique<TStringList>();
  UpdateCheckStyle();
  SetBounds(Left(), Top(), 121, 97);
}

// The change link is taken out of the image list while it still exists, since its owner frees it
// after this body. The container lets go of the inner list before the delete, and inner_ is set to
// null because several methods here test it and can still be called during teardown.
TlxCustomCheckListBox::~TlxCustomCheckListBox() {
  Destroying();
  if (images_ != nullptr)
    images_->UnRegisterChanges(images_change_link_.get());
  SetInnerControl(nullptr);
  delete inner_;
  inner_ = nullptr;
}

void TlxCustomCheckListBox::DoEditValueChanged() {
  if (OnEditValueChanged && !DestroyingWithOwner())
    OnEditValueChanged(this);
}

// Takes a value from outside and spreads it over the lines. The states are set even when the value
// is equal, as the lines may have changed since; just the event depends on a difference. It fires
// after the states are in place, so a handler sees value and lines agree.
void TlxCustomCheckListBox::SetEditValue(const Variant& value) {
  const Variant previous = edit_value_;
  from_states_ = false;
  edit_value_ = value;
  inner_->EditValueToStates();
  if (!lxVarEqualsStrict(previous, edit_value_))
    DoEditValueChanged();
}

// The opposite direction: the value was made from the states, so it is stored directly. Going
// through SetEditValue would write the states again and mark the value as coming from outside.
void TlxCustomCheckListBox::TakeEditValueFromStates(const Variant& value) {
  const Variant previous = edit_value_;
  edit_value_ = value;
  from_states_ = true;
  if (!lxVarEqualsStrict(previous, edit_value_))
    DoEditValueChanged();
}

// Null or empty is left to `allow_empty`. Numbers pass as they are, and text passes when it reads
// as an integer or a float, such as "12"; other types are refused.
bool TlxCustomCheckListBox::IsValidEditValue(const Variant& value, bool allow_empty) const {
  if (lxIsValueNullOrEmpty(value))
    return allow_empty;
  if (VarIsNumeric(value) || value.Type() == VarFMTBcd())
    return true;
  if (!value.IsText())
    return false;
  const std::string text = VarToStr(value);
  return lxIsValidIntegerText(text) || lxIsValidFloatText(text);
}

void TlxCustomCheckListBox::SetEditValueFormat(TlxCheckStatesValueFormat value) {
  if (value == edit_value_format_)
    return;
  edit_value_format_ = value;
  // The value came from outside, so it stays as it is and is read again under the new format to
  // set the lines.
  if (!from_states_) {
    inner_->EditValueToStates();
    return;
  }
  if (value == cvfInteger) {
    // The lock keeps the edit value from being rebuilt for each grayed line; the call after this
    // block builds it once. No notification is asked for, since every SetState already has its
    // line redrawn.
    TlxCheckStatesLock lock(Items(), false);
    for (int32_t index = 0; index < Items().Count(); ++index)
      if (Items().GetItem(index)->State() == cbsGrayed)
        Items().GetItem(index)->SetState(cbsUnchecked);
  }
  inner_->StatesToEditValue();
}

// Five rows of 16 pixels with a border of 2 above and below give 5 * 16 + 4 = 84.
int32_t TlxCustomCheckListBox::GetHeightForRows(int32_t row_count) {
  const TRect extent = GetBorderExtent();
  return row_count * inner_->ItemHeight() + extent.Top + extent.Bottom;
}

int32_t TlxCustomCheckListBox::GetWidthForItem(int32_t index) {
  const TRect extent = GetBorderExtent();
  // An index outside the list measures an empty text, so the result is the width of a line with no
  // words.
  const std::string text = index >= 0 && index < Items().Count() ? Items().GetItem(index)->Text() : std::string();
  return extent.Left + extent.Right + inner_->GetCheckAreaWidth() + TextWidth(Font(), text) +
         inner_->Metrics().ExtraWidth;
}

// The check area and the extra width are the same for every line, so they are added once to the
// widest text. An empty list gives the width of those fixed parts and the borders.
int32_t TlxCustomCheckListBox::CalcWidthToFitItems() {
  int32_t widest = 0;
  for (int32_t index = 0; index < Items().Count(); ++index)
    widest = std::max(widest, TextWidth(inner_->Font(), Items().GetItem(index)->Text()));
  const TRect extent = GetBorderExtent();
  return extent.Left + extent.Right + inner_->GetCheckAreaWidth() + inner_->Metrics().ExtraWidth + widest;
}

int32_t TlxCustomCheckListBox::ItemIndexAtPoint(const TPoint& point, bool existing) const {
  // The point is given in the container's coordinates and the inner list expects its own: with the
  // inner list at (2, 2), the point (10, 20) becomes (8, 18). GetItemRect shifts the other way.
  return inner_->ItemAtPos(TPoint(point.X - inner_->Left(), point.Y - inner_->Top()), existing);
}

TRect TlxCustomCheckListBox::GetItemRect(int32_t index) const {
  return inner_->ItemRect(index).Offset(inner_->Left(), inner_->Top());
}

void TlxCustomCheckListBox::SetColumns(int32_t value) {
  inner_->SetColumns(value);
  // The columns decide whether the inner list scrolls, so the container's scroll bars are matched
  // again afterwards.
  SyncScrollBarsWithInnerControl(false);
}

void TlxCustomCheckListBox::SetScrollWidth(int32_t value) {
  inner_->SetScrollWidth(value);
  SyncScrollBarsWithInnerControl(false);
}

// Two links are kept to the list: the change link for new measurements, and the free notification
// that lets Notification clear images_ when the list is destroyed. Both are undone for the old
// list before the new one is stored, otherwise the old list would go on triggering measurements
// here.
void TlxCustomCheckListBox::SetImages(TCustomImageList* value) {
  if (value == images_)
    return;
  if (images_ != nullptr) {
    images_->UnRegisterChanges(images_change_link_.get());
    images_->RemoveFreeNotification(this);
  }
  images_ = value;
  if (images_ != nullptr) {
    images_->RegisterChanges(images_change_link_.get());
    images_->FreeNotification(this);
  }
  inner_->RecalcItemHeight();
}

void TlxCustomCheckListBox::Notification(TComponent* component, TOperation operation) {
  TlxContainer::Notification(component, operation);
  // The list is going away by itself, so images_ is simply cleared. The inner list may already be
  // gone if this arrives while the control is being torn down.
  if (operation == opRemove && component != nullptr && component == images_) {
    images_ = nullptr;
    if (inner_ != nullptr)
      inner_->RecalcItemHeight();
  }
}

void TlxCustomCheckListBox::SetImageLayout(TlxCheckListBoxImageLayout value) {
  if (value == image_layout_)
    return;
  image_layout_ = value;
  // Swapping the check and the image changes neither the area width nor the row height, so drawing
  // again is enough and nothing is measured.
  inner_->InvalidateChecks();
}

void TlxCustomCheckListBox::SetIntegralHeight(bool value) {
  if (value == integral_height_)
    return;
  integral_height_ = value;
  PlaceInnerControl();
}

void TlxCustomCheckListBox::SetItems(const TlxCheckListBoxItems& items) {
  Items().Assign(&items);
  // The copied states do not have the last word: with checks shown, the bound value is read again
  // and sets the states of the new lines.
  ReadBoundValue();
}

void TlxCustomCheckListBox::SetShowChecks(bool value) {
  if (value == show_checks_)
    return;
  show_checks_ = value;
  inner_->RecalcItemHeight();
  // Switching the checks also switches what the bound value means, from states to the text of the
  // selected line or back, so it has to be read anew.
  data_binding_->Reset();
}

void TlxCustomCheckListBox::SetSorted(bool value) {
  if (value == sorted_)
    return;
  sorted_ = value;
  // Turning sorting off leaves the lines in their present order.
  if (sorted_)
    SortItems();
}

// Sorts a helper list of texts and item pointers, then moves the real items to match. The items
// themselves are kept, so state, image and object travel with the text. The sorting_ flag turns
// away a call that comes in while the lines are being moved.
void TlxCustomCheckListBox::SortItems() {
  if (sorting_)
    return;
  TStateScope<bool> sorting(sorting_, true);
  TlxCheckListBoxItems& items = Items();
  // The states are the truth while the lines move: the value follows them.
  inner_->StatesToEditValue();
  // The helper list is kept between sorts and brought to the right length here; the loop below
  // overwrites every entry.
  while (sort_list_->Count() > items.Count())
    sort_list_->Delete(sort_list_->Count() - 1);
  while (sort_list_->Count() < items.Count())
    sort_list_->Add(std::string());
  for (int32_t index = 0; index < items.Count(); ++index) {
    sort_list_->Put(index, items.GetItem(index)->Text());
    sort_list_->PutObject(index, items.GetItem(index));
  }
  sort_list_->CustomSort([](const TStringList& list, int32_t i, int32_t j) {
    const int order = AnsiCompareText(list[i], list[j]);
    if (order != 0)
      return order;
    // Equal texts keep their order.
    const int32_t a = static_cast<TlxCheckListBoxItem*>(list.Objects(i))->Index();
    const int32_t b = static_cast<TlxCheckListBoxItem*>(list.Objects(j))->Index();
    return a < b ? -1 : (a > b ? 1 : 0);
  });
  {
    TUpdateScope update(items);
    // Going upwards keeps finished places intact, as each later item comes from its own place or
    // from further back. From C, A, B: A to 0 gives A, C, B, then B to 1 gives A, B, C, and C is
    // already at 2.
    for (int32_t index = 0; index < sort_list_->Count(); ++index)
      static_cast<TlxCheckListBoxItem*>(sort_list_->Objects(index))->SetIndex(index);
  }
  inner_->InvalidateChecks();
}

void TlxCustomCheckListBox::UpdateCheckStyle() {
  const TlxLookAndFeel* look_and_feel = GetStyle()->LookAndFeel();
  // Native drawing needs both the button and the combo box theme. If either is missing, the border
  // follows the look's kind.
  native_checks_ = look_and_feel != nullptr && look_and_feel->NativeStyle() && lxThemeAvailableFor(totButton) &&
                   lxThemeAvailableFor(totComboBox);
  if (!native_checks_ && look_and_feel != nullptr)
    check_border_style_ = CheckBorderStyleFor(look_and_feel->Kind());
}

// The check style is settled before the rows are measured, so that the new measurement can use it.
void TlxCustomCheckListBox::HandleStyleChange(TObject* style) {
  TlxContainer::HandleStyleChange(style);
  UpdateCheckStyle();
  if (inner_ != nullptr)
    inner_->RecalcItemHeight();
}

void TlxCustomCheckListBox::ReadBoundValue() {
  if (show_checks_) {
    SetEditValue(data_binding_->GetStoredValue());
    return;
  }
  // Without checks the stored text picks the line. No data or no matching text leaves -1, which
  // clears the selection.
  int32_t found = -1;
  if (data_binding_->IsDataAvailable())
    found = Items().IndexOfText(VarToStr(data_binding_->GetStoredValue()));
  SetItemIndex(found);
}

void TlxCustomCheckListBox::WriteBoundValue() {
  if (show_checks_) {
    data_binding_->SetStoredValue(edit_value_);
    return;
  }
  const int32_t index = ItemIndex();
  // With no line selected, an empty string is stored.
  const bool selected = index >= 0 && index < Items().Count();
  data_binding_->SetStoredValue(Variant(selected ? Items().GetItem(index)->Text() : std::string()));
}

void TlxCustomCheckListBox::DoExit() {
  if (!IsBeingDestroyed() && !exiting_) {
    // Committing can move the focus and bring another exit; the flag keeps that one from
    // committing again.
    TStateScope<bool> exiting(exiting_, true);
    // If the commit throws, the focus is put back so the user can correct the value, and the
    // exception skips the base DoExit below.
    TScopeFail refocus([this] {
      if (CanFocus())
        SetFocus();
    });
    data_binding_->CommitData();
  }
  TlxContainer::DoExit();
}

void TlxCustomCheckListBox::Loaded() {
  TlxContainer::Loaded();
  // The bound value is read here because the items and the format it depends on have been loaded
  // by now.
  data_binding_->Reset();
  if (inner_->HandleAllocated())
    inner_->RecreateWnd();
}

// The inner list is made by the constructor. Passing it on as a child would store it too, and
// loading would then bring a second one.
void TlxCustomCheckListBox::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TlxContainer::GetChildren(
      [this, &proc](TComponent* child) {
        if (child != inner_)
          proc(child);
      },
      root);
}

void TlxCustomCheckListBox::DrawListItem(TlxCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  if (index >= 0 && index < Items().Count()) {
    const TlxCheckListBoxItem* item = Items().GetItem(index);
    TlxContainerStyle* style = GetCurrentStyle();
    if (TFont* font = style->GetTextFont())
      canvas.AssignFont(*font);
    const TlxCheckListBoxGeometry geometry = inner_->Geometry();
    // `rect` is just the text part of the line, so the full row is worked back from it to place
    // the check and the image.
    const TRect row = lxCheckListWholeRow(geometry, rect);
    TRect text_rect = rect;
    text_rect.Left += inner_->Metrics().TextIndent;
    const bool enabled = Enabled() && item->Enabled();
    const TColor background = ViewInfo().BackgroundColor;
    // The area in front of the text keeps the list's own colour.
    canvas.FillRectColor(TRect(row.Left, row.Top, rect.Left, row.Bottom), background);
    if (show_checks_) {
      // The order sets the rank: disabled wins over hot, and hot wins over pressed when both name
      // this line.
      TlxCheckButtonState paint_state = cbnNormal;
      if (!enabled)
        paint_state = cbnDisabled;
      else if (index == inner_->HotCheck())
        paint_state = cbnHot;
      else if (index == inner_->DrawnPressedCheck())
        paint_state = cbnPressed;
      inner_->DrawCheck(canvas, row, item->State(), paint_state);
    }
    // An index of -1 or one past the end of the image list draws no picture; the text stays where
    // it is, since its rectangle was given by the caller.
    if (images_ != nullptr && item->ImageIndex() >= 0 && item->ImageIndex() < images_->Count()) {
      const TRect image = lxCheckListImageRect(geometry, row);
      images_->Draw(canvas.Canvas(), image.Left, image.Top, item->ImageIndex(), enabled);
    }
    const bool selected = state.Contains(odSelected) && !ComponentState().Contains(csDesigning);
    TColor fill = background;
    TColor text_color = style->GetTextColor();
    // Selection goes first, so a selected line that is disabled still gets the highlight colours.
    // In the designer no line counts as selected.
    if (selected) {
      fill = clHighlight;
      text_color = clHighlightText;
    } else if (!enabled) {
      text_color = GetStyleDisabled()->GetTextColor();
    }
    canvas.FillRectColor(rect, fill);
    canvas.Font().SetColor(text_color);
    // A clear brush keeps the text from painting its own background over the fill; it is set back
    // to solid for whatever is drawn next.
    canvas.Brush().SetStyle(bsClear);
    TlxCanvasTextFlags flags = lxtfLeft | lxtfCenterY | lxtfSingleLine;
    if (TabWidth() > 0)
      flags |= lxtfExpandTabs;
    canvas.DrawTextInRect(item->Text(), text_rect, flags);
    canvas.Brush().SetStyle(bsSolid);
    if (state.Contains(odFocused))
      canvas.DrawFocusFrame(rect);
  } else {
    canvas.FillRectColor(rect, ViewInfo().BackgroundColor);
  }
  // The handler runs after the standard drawing and so paints over it. It is also called for an
  // index outside the list, which it must check before using it to fetch an item.
  DoDrawItem(index, rect, state);
}

void TlxCustomCheckListBox::DoDrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem)
    OnDrawItem(this, index, rect, state);
}

bool TlxCustomCheckListBox::SnapsHeight() const { return lxListBoxSnapsHeight(*this, integral_height_); }

int32_t TlxCustomCheckListBox::SnapHeight(int32_t height) {
  if (!SnapsHeight())
    return height;
  const int32_t row_height = inner_->ItemHeight();
  // The rows share one height, so the callback ignores the index it is given.
  return lxSnapListBoxHeight(
      *this, ItemCount(), ScrollWidth(), [row_height](int32_t) { return row_height; }, height);
}

void TlxCustomCheckListBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Before the inner list exists there is no row height to snap to, and the height is taken as
  // given.
  TlxContainer::SetBounds(left, top, width, inner_ != nullptr ? SnapHeight(height) : height);
}

void TlxCustomCheckListBox::PlaceInnerControl() {
  if (inner_ == nullptr)
    return;
  const int32_t snapped = SnapHeight(Height());
  // The height is set again just when snapping changes it, so one that already fits causes no
  // further resizing.
  if (snapped != Height())
    SetHeight(snapped);
  TlxContainer::PlaceInnerControl();
}

void TlxCustomCheckListBox::WndProc(TMessage& message) {
  // List box messages sent to the container are answered by the inner list, so a caller holding
  // the outer handle can, for instance, add a string. The base class does not see them.
  if (IsListBoxMessage(message.Msg) && inner_ != nullptr) {
    message.Result = SendMessageW(inner_->Handle(), message.Msg, message.WParam, message.LParam);
    return;
  }
  TlxContainer::WndProc(message);
  // Handled after the base class has taken in the new font. The rows are measured first, because
  // placing the inner list snaps the height to them.
  if (message.Msg == CM_FONTCHANGED && inner_ != nullptr) {
    inner_->RecalcItemHeight();
    PlaceInnerControl();
  }
}
