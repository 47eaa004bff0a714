/*
 * Connects a filter builder to a window: it turns keys, mouse and scroll bars into builder calls
 * and has the painter draw the result. Clicks, Enter and Space all meet in ActivateElement, which
 * opens a menu, a list or an editor for the builder's focused element or adds a row or value. The
 * builder's FocusedInfo, HotInfo and EditMode are the shared state, and EditMode keeps new clicks
 * out while something is open. Choices from a list are written to the row only after a check that
 * it still exists. The derived control adds the published properties and the link to a component,
 * which it gives up when that component is freed.
 */
#include "editors/kinds/filter/filter_control_win.h"

#include <algorithm>

#include "editors/core/filter_control_strings.h"
#include "editors/kinds/filter/filter_inplace_editing_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/color.h"

namespace {

// Indexed like the part fonts, in the order of the names in Publish: boolean operator, item,
// condition, value.
constexpr TColor kPartFontColors[4] = {clRed, clGreen, clMaroon, clBlue};

}  // namespace

TlxCustomFilterControl::TlxCustomFilterControl(TComponent* owner) : TlxControl(owner) {
  for (size_t i = 0; i < part_fonts_.size(); ++i) {
    part_fonts_[i] = std::make_unique<TFont>();
    part_fonts_[i]->Assign(&Font());
    part_fonts_[i]->SetColor(kPartFontColors[i]);
    if (i < 3)
      part_fonts_[i]->SetStyle({fsUnderline});
    // Attached after the font has been set up. The builder is created further down, so a change
    // event during this loop would reach a null pointer.
    part_fonts_[i]->OnChange = [this](TObject*) { builder_->RequestLayout(); };
  }
  // The measurer comes before the builder, which is constructed with a reference to it.
  measurer_ = std::make_unique<TlxFilterCanvasMeasurer>(*this);
  builder_ = std::make_unique<TlxFilterBuilder>(*this, *measurer_);
  painter_ = std::make_unique<TlxFilterControlPainter>(*this);
  row_menu_ = new TPopupMenu(this);
  // The tags 0 to 3 equal the item positions, and RowMenuClick chooses the action by them: add
  // condition, add group, separator, remove.
  for (int32_t tag = 0; tag < 4; ++tag) {
    auto* item = new TMenuItem(row_menu_);
    item->SetTag(tag);
    item->OnClick = [this](TObject* sender) { RowMenuClick(sender); };
    row_menu_->Items().Add(item);
  }
  row_menu_->Items().Items(2)->SetCaption("-");
  SetWantedKeys({wkAll, wkArrows, wkChars});
  SetColor(clBtnFace);
  SetParentColor(false);
  SetTabStop(true);
  SetBounds(Left(), Top(), 300, 200);
  inplace_ = std::make_unique<TlxFilterInplaceEditing>();
  format_observation_.Observe(&lxGetFormatController());
  builder_->OnApplyFilter = [this](TObject*) { DoApplyFilter(); };
}

// The order matters: mouse tracking and format observation stop first, then the control is marked
// as being destroyed, which makes CanLayout refuse. An open editor is closed without applying its
// value before its owner goes.
TlxCustomFilterControl::~TlxCustomFilterControl() {
  format_observation_.Reset();
  lxStopMouseTracking(this);
  Destroying();
  if (inplace_ != nullptr && inplace_->OperandEditorOpen())
    inplace_->CloseOperandEditor(false);
  inplace_.reset();
  DestroyComponents();
  // The menu was owned by this control and has just been freed by DestroyComponents.
  row_menu_ = nullptr;
}

// --- texts and state ------------------------------------------------------------------

void TlxCustomFilterControl::SetWantTabs(bool value) {
  builder_->SetWantTabs(value);
  // WantedKeys is read into a local set, changed and written back. With wkTab in it the Tab key
  // reaches KeyDown and walks the elements instead of leaving the control.
  TlxWantedKeys keys = WantedKeys();
  if (value)
    keys.Include(wkTab);
  else
    keys.Exclude(wkTab);
  SetWantedKeys(keys);
}

// A part font is worth storing only if it differs from what the constructor and FontChanged give
// it: name, height and charset of the control's font, its fixed colour, and an underline for the
// first three parts.
bool TlxCustomFilterControl::PartFontNeedsStoring(int32_t index) const {
  const TFont& part = PartFont(index);
  // The control's font has no const accessor; it is only read here.
  const TFont& font = const_cast<TlxCustomFilterControl*>(this)->Font();
  const TFontStyles default_style = index < 3 ? TFontStyles{fsUnderline} : TFontStyles{};
  return part.Name() != font.Name() || part.Height() != font.Height() || part.Charset() != font.Charset() ||
         part.Color() != kPartFontColors[index] || part.Style() != default_style;
}

void TlxCustomFilterControl::LoadTexts() {
  row_menu_->Items().Items(0)->SetCaption(lxFilterControlResString(lxSFilterAddCondition));
  row_menu_->Items().Items(1)->SetCaption(lxFilterControlResString(lxSFilterAddGroup));
  row_menu_->Items().Items(2)->SetCaption("-");
  builder_->Root().Caption = lxFilterControlResString(lxSFilterRootGroupCaption);
  ViewInfo().FooterCaption = lxFilterControlResString(lxSFilterFooterAddCondition);
  lxLoadFilterCaptionTables();
  builder_->LoadNullStringDefault(lxFilterControlResString(lxSFilterControlNullString));
  // The new captions may have other widths, so the rows have to be measured again.
  builder_->RequestLayout();
}

// The focus inside the operand editor counts as the control's own.
bool TlxCustomFilterControl::HasFocus() {
  return Focused() || (inplace_ != nullptr && inplace_->OperandEditorFocused());
}

// The builder asks this before each requested layout. Without a window handle, or during loading
// or destruction, the request is dropped.
bool TlxCustomFilterControl::CanLayout() {
  const TComponentState state = ComponentState();
  return HandleAllocated() && !state.Contains(csDestroying) && !state.Contains(csLoading);
}

void TlxCustomFilterControl::CloseOperandEditor(bool apply) {
  TlxFilterBuilder& builder = *builder_;
  // Both states are cleared before the early return, so a call without an open editor still brings
  // the builder back to normal.
  builder.OperandError = false;
  builder.EditMode = femNone;
  if (inplace_ == nullptr || !inplace_->OperandEditorOpen())
    return;
  // If closing throws because the value is refused, OperandError becomes true on the way out.
  // MouseDown then ignores clicks until a later close succeeds.
  TScopeFail refused([&builder] { builder.OperandError = true; });
  inplace_->CloseOperandEditor(apply);
  builder.MakeFocusedVisible();
}

void TlxCustomFilterControl::DoApplyFilter() {
  if (OnApplyFilter)
    OnApplyFilter(this);
}

void TlxCustomFilterControl::ForgetOperandEditor() {
  if (inplace_ != nullptr)
    inplace_->ForgetOperandEditor();
}

// --- window events ------------------------------------------------------------------

void TlxCustomFilterControl::CreateWnd() {
  TlxControl::CreateWnd();
  // The handle exists now, so the layout request at the end of LoadTexts is no longer refused for
  // want of one. A recreated window loads its texts again.
  LoadTexts();
}

void TlxCustomFilterControl::BoundsChanged() {
  TlxControl::BoundsChanged();
  if (builder_ != nullptr)
    builder_->RequestLayout();
}

void TlxCustomFilterControl::FocusChanged() {
  TlxControl::FocusChanged();
  builder_->RequestLayout();
}

void TlxCustomFilterControl::FontChanged() {
  TlxControl::FontChanged();
  if (builder_ == nullptr)
    return;
  // Each change to a part font asks for a layout. Four fonts with three settings could cause
  // twelve, and the lock reduces them to the one made by UnlockLayout.
  builder_->LockLayout();
  TScopeExit unlock([this] { builder_->UnlockLayout(); });
  // Colour and style are left out, so the parts keep telling themselves apart after a font change.
  for (auto& font : part_fonts_) {
    font->SetName(Font().Name());
    font->SetHeight(Font().Height());
    font->SetCharset(Font().Charset());
  }
}

void TlxCustomFilterControl::CMEnabledChanged(TMessage& message) {
  TlxControl::CMEnabledChanged(message);
  builder_->RequestLayout();
}

void TlxCustomFilterControl::Paint() {
  painter_->Paint(*measurer_, Canvas().Handle());
  RefreshScrollBars();
}

// --- scrolling ------------------------------------------------------------------------

void TlxCustomFilterControl::InitScrollBarsParams() {
  const TlxFilterControlViewInfo& view_info = ViewInfo();
  // No line has been measured yet, and the page size below divides by this height.
  if (view_info.LineHeight == 0)
    return;
  const TRect client = GetClientBounds();
  const int32_t rows = static_cast<int32_t>(builder_->RowList().size());
  // The positions are row indexes, 0 to rows - 1. A client height of 200 with lines of 20 gives a
  // page of 9.
  SetScrollBarParams(sbVertical, 0, rows - 1, 1, client.Height() / view_info.LineHeight - 1, builder_->TopRow(), true,
                     true);
  SetScrollBarParams(sbHorizontal, 0, view_info.ContentWidth, 1, client.Width(), builder_->LeftOffset(), true, true);
}

void TlxCustomFilterControl::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  TlxFilterBuilder& builder = *builder_;
  const TRect client = GetClientBounds();
  if (kind == sbVertical) {
    // A page is one row less than fits, so one row stays in sight as a guide, and at least 1, so
    // that a very low window still scrolls.
    const int32_t page = std::max(client.Height() / std::max(ViewInfo().LineHeight, 1) - 1, 1);
    switch (code) {
      case scLineUp:
        builder.SetTopRow(builder.TopRow() - 1);
        break;
      case scLineDown:
        builder.SetTopRow(builder.TopRow() + 1);
        break;
      case scPageUp:
        builder.SetTopRow(builder.TopRow() - page);
        break;
      case scPageDown:
        builder.SetTopRow(builder.TopRow() + page);
        break;
      case scTrack:
        builder.SetTopRow(position);
        break;
      default:
        break;
    }
    // The setters limit the row to the valid range, so the position actually reached is handed
    // back to the scroll bar.
    position = builder.TopRow();
    return;
  }
  switch (code) {
    case scLineUp:
      // Sideways the unit is the pixel: 8 for a line step and the client width for a page.
      builder.SetLeftOffset(builder.LeftOffset() - 8);
      break;
    case scLineDown:
      builder.SetLeftOffset(builder.LeftOffset() + 8);
      break;
    case scPageUp:
      builder.SetLeftOffset(builder.LeftOffset() - client.Width());
      break;
    case scPageDown:
      builder.SetLeftOffset(builder.LeftOffset() + client.Width());
      break;
    case scTrack:
      builder.SetLeftOffset(position);
      break;
    default:
      break;
  }
  position = builder.LeftOffset();
}

// --- keys -----------------------------------------------------------------------------

void TlxCustomFilterControl::KeyDown(uint16_t& key, TShiftState shift) {
  TlxControl::KeyDown(key, shift);
  TlxFilterBuilder& builder = *builder_;
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_TAB:
      // Ctrl+Tab leaves the control for the parent's next one, with Shift for the previous one.
      // That is the way out when Tab itself moves between elements.
      if (ctrl) {
        if (TWinControl* parent = Parent())
          parent->SelectNext(this, !shift.Contains(ssShift), true);
      } else if (shift.Contains(ssShift)) {
        builder.FocusPrev(true);
      } else {
        builder.FocusNext(true);
      }
      // Marks the key as used, so that Tab is not handled a second time.
      key = 0;
      break;
    case VK_LEFT:
      // The arrows pass false: left and right stay within a row, while up and down go to the main
      // element of the neighbouring row.
      builder.FocusPrev(false);
      break;
    case VK_UP:
      builder.FocusUp(false);
      break;
    case VK_RIGHT:
      builder.FocusNext(false);
      break;
    case VK_DOWN:
      builder.FocusDown(false);
      break;
    case VK_INSERT:
      // Insert counts only without modifiers, and Delete only together with Ctrl.
      if (shift.Empty())
        builder.AddCondition(builder.FocusedInfo.Row);
      break;
    case VK_DELETE:
      if (ctrl)
        builder.RemoveFocused();
      break;
    default:
      break;
  }
}

void TlxCustomFilterControl::KeyPress(char16_t& key) {
  TlxControl::KeyPress(key);
  if (key == u'\r' || key == u' ') {
    // Enter and Space do the same as a click on the focused element, except that an operand editor
    // is told it was not opened by the mouse.
    ActivateElement(builder_->FocusedInfo.Kind, false);
    return;
  }
  // Typing on an operand opens its editor and passes the character on, so the first keystroke is
  // not lost. A key set to 0 was already used by the inherited handler.
  if (key != 0 && key != u'\x1b' && key != u'\t' && builder_->FocusedInfo.Kind == fhkOperand)
    ShowOperandEditor(lxFilterActivateByKey, key);
}

// --- mouse ----------------------------------------------------------------------------

void TlxCustomFilterControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseDown(button, shift, x, y);
  TlxFilterBuilder& builder = *builder_;
  // After a refused operand value clicks are ignored, so the focus cannot move off it.
  if (builder.OperandError || !builder.HasItems())
    return;
  // The hit is taken afresh, because the last mouse move may be older than the current layout.
  ViewInfo().HitTest(shift.Bits(), Point(x, y), builder.HotInfo);
  if (builder.HotInfo.Kind == fhkNone || builder.EditMode != femNone || button != mbLeft)
    return;
  // Copies row, kind and operand index together, so the focus never mixes parts of two elements.
  builder.FocusedInfo = builder.HotInfo;
  // Scrolls before the activation, because lists and editors are placed by the element's
  // rectangle.
  builder.MakeFocusedVisible();
  ActivateElement(builder.FocusedInfo.Kind, true);
}

void TlxCustomFilterControl::UpdateHotInfo(const TPoint& point, uint32_t shift) {
  TlxFilterBuilder& builder = *builder_;
  TlxFilterBuilderHitInfo hot;
  ViewInfo().HitTest(shift, point, hot);
  const TlxFilterBuilderHitInfo old = builder.HotInfo;
  // Stored before the early returns below, since GetCursorAt also needs elements that are not
  // drawn hot.
  builder.HotInfo = hot;
  // Only the buttons and the operands are drawn hot.
  auto drawn_hot = [](uint8_t kind) {
    return kind == fhkRowButton || kind == fhkOperand || kind == fhkFooterButton || kind == fhkAddValue;
  };
  if (!drawn_hot(old.Kind) && !drawn_hot(hot.Kind))
    return;
  // Repaints just the rows whose look changes. From an operand in row 2 to one in row 3 both rows
  // are invalidated; from operand 0 to operand 1 of one row, that row once; within one operand,
  // nothing.
  if (old.Row != hot.Row) {
    if (drawn_hot(old.Kind))
      ViewInfo().InvalidateRow(old.Row);
    if (!drawn_hot(hot.Kind)) {
      ViewInfo().UpdateButtonState(true);
      return;
    }
  } else if (old.Kind == hot.Kind && old.OperandIndex == hot.OperandIndex) {
    return;
  }
  ViewInfo().InvalidateRow(hot.Row);
  ViewInfo().UpdateButtonState(true);
}

void TlxCustomFilterControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  StartMouseTracking();
  UpdateHotInfo(Point(x, y), shift.Bits());
}

// Called on entering and on each move, so the tracked area follows a resized control.
void TlxCustomFilterControl::StartMouseTracking() {
  mouse_inside_ = true;
  lxStartMouseTracking(this, TRect(0, 0, Width(), Height()), this);
}

void TlxCustomFilterControl::DoMouseEnter(TControl* control) {
  TlxControl::DoMouseEnter(control);
  StartMouseTracking();
}

// ForgetHotElement clears mouse_inside_, so a MouseLeave that arrives afterwards returns without
// doing anything.
void TlxCustomFilterControl::DoMouseLeave(TControl* control) {
  TlxControl::DoMouseLeave(control);
  ForgetHotElement();
}

void TlxCustomFilterControl::MouseLeave() {
  // The toolkit and the tracking may both report one leave: its event is
  // raised once.
  if (!mouse_inside_)
    return;
  ForgetHotElement();
  TlxControl::MouseLeave();
}

void TlxCustomFilterControl::ForgetHotElement() {
  mouse_inside_ = false;
  lxStopMouseTracking(this);
  // The kind alone is reset, which is enough because fhkNone marks the whole hit as empty.
  builder_->HotInfo.Kind = fhkNone;
  builder_->RequestLayout();
}

// The position is ignored: the cursor follows the hot element that the last mouse move stored.
TCursor TlxCustomFilterControl::GetCursorAt(int32_t /*x*/, int32_t /*y*/) {
  if (builder_->IsHotTrackOn() && builder_->HotInfo.Kind != fhkNone)
    return crHandPoint;
  return crDefault;
}

// --- elements -------------------------------------------------------------------------

void TlxCustomFilterControl::ActivateElement(uint8_t kind, bool by_mouse) {
  // Works on the builder's focused element, so callers set the focus first. The footer button
  // passes a null row, which sends the new condition to the group of the last row.
  switch (kind) {
    case fhkRowButton:
      ShowRowMenu();
      break;
    case fhkBoolOperator:
      ShowGroupOperatorList();
      break;
    case fhkItem:
      ShowItemList();
      break;
    case fhkOperator:
      ShowOperatorList();
      break;
    case fhkOperand:
      ShowOperandEditor(by_mouse ? lxFilterActivateByMouse : lxFilterActivatePlain, 0);
      break;
    case fhkFooterButton:
      builder_->AddCondition(nullptr);
      break;
    case fhkAddValue:
      builder_->AddOperandValue();
      break;
    default:
      break;
  }
}

void TlxCustomFilterControl::ShowRowMenu() {
  TlxFilterBuilder& builder = *builder_;
  TlxCustomRowViewInfo* row = builder.FocusedInfo.Row;
  if (!builder.HasItems() || row == nullptr)
    return;
  const bool root = row == &builder.Root();
  // An empty root has nothing to clear, so the separator and the last item are hidden.
  const bool removable = !root || builder.Root().RowCount() > 0;
  TMenuItem& items = row_menu_->Items();
  items.Items(2)->SetVisible(removable);
  items.Items(3)->SetVisible(removable);
  items.Items(3)->SetCaption(lxFilterControlResString(root ? lxSFilterClearAll : lxSFilterRemoveRow));
  const TPoint at = ClientToScreen(Point(row->ButtonRect.Left, row->ButtonRect.Bottom));
  // Keeps EditMode at femRowMenu while the menu is up, so that MouseDown does not activate another
  // element meanwhile.
  TStateScope menu_open(builder.EditMode, femRowMenu);
  row_menu_->Popup(at.X, at.Y);
}

void TlxCustomFilterControl::RowMenuClick(TObject* sender) {
  TlxFilterBuilder& builder = *builder_;
  switch (static_cast<TMenuItem*>(sender)->Tag()) {
    case 0:
      builder.AddCondition(builder.FocusedInfo.Row);
      break;
    case 1:
      builder.AddGroup();
      break;
    // For the root this item reads as clear all, and the root itself stays. ShowRowMenu sets the
    // caption by the same test.
    case 3:
      if (builder.FocusedInfo.Row == &builder.Root())
        builder.Clear();
      else
        builder.RemoveRow();
      break;
    default:
      break;
  }
}

void TlxCustomFilterControl::FinishList() {
  builder_->EditMode = femNone;
  // The choice may have changed captions and their widths. MakeFocusedVisible reads the rectangles
  // before it calculates anew, so they must be current here.
  ViewInfo().Calculate();
  builder_->MakeFocusedVisible();
  if (CanFocus())
    SetFocus();
}

// While a list is dropped down its own message loop runs: the linked
// component may be freed meanwhile, and with it every row.
bool TlxCustomFilterControl::RowOutlivedList(const TlxCustomRowViewInfo* row, IlxFilterControl* link) const {
  // The row pointer is only compared and never followed, as it may already be dangling. A changed
  // link, or none at all, also discards the choice.
  const std::vector<TlxCustomRowViewInfo*>& rows = builder_->RowList();
  return link != nullptr && builder_->Link() == link && std::find(rows.begin(), rows.end(), row) != rows.end();
}

void TlxCustomFilterControl::ShowGroupOperatorList() {
  TlxFilterBuilder& builder = *builder_;
  auto* group = dynamic_cast<TlxGroupViewInfo*>(builder.FocusedInfo.Row);
  if (!builder.HasItems() || group == nullptr || inplace_ == nullptr)
    return;
  TStringList items;
  // Each caption carries its operator as data, and that value comes back in `chosen`, not the
  // position in the list.
  for (int32_t kind = fbkAnd; kind <= fbkNotOr; ++kind)
    items.AddData(lxFilterBoolOperatorCaption(static_cast<TlxFilterBoolOperatorKind>(kind)), kind);
  builder.EditMode = femBoolOperatorList;
  // Resets the mode on every way out: a cancelled list, a vanished row or an exception.
  TScopeExit done([this] { builder_->EditMode = femNone; });
  intptr_t chosen = 0;
  // Noted before the list opens, so that RowOutlivedList can tell whether the link changed in the
  // meantime.
  IlxFilterControl* link = builder.Link();
  if (!inplace_->ChooseFromList(*this, femBoolOperatorList, items, group->GroupOperatorRect, group->GroupOperatorText,
                                chosen) ||
      !RowOutlivedList(group, link))
    return;
  // Keeps the returned number within the enumeration before it is cast.
  group->GroupOperator = static_cast<TlxFilterBoolOperatorKind>(std::clamp<intptr_t>(chosen, fbkAnd, fbkNotOr));
  FinishList();
}

void TlxCustomFilterControl::ShowItemList() {
  TlxFilterBuilder& builder = *builder_;
  TlxConditionViewInfo* condition = builder.FocusedCondition();
  if (!builder.HasItems() || condition == nullptr || inplace_ == nullptr)
    return;
  TStringList items;
  builder.FillItemList(&items);
  builder.EditMode = femItemList;
  TScopeExit done([this] { builder_->EditMode = femNone; });
  intptr_t chosen = 0;
  IlxFilterControl* link = builder.Link();
  if (!inplace_->ChooseFromList(*this, femItemList, items, condition->ItemCaptionRect, condition->ItemCaption,
                                chosen) ||
      !RowOutlivedList(condition, link))
    return;
  // The item is selected first, because the test for fcoLike below must see the operators and the
  // value type of the new item.
  condition->SelectItem(static_cast<int32_t>(chosen));
  // Choosing an item moves the focus on to the operator, the next thing to fill in.
  builder.FocusedInfo.Kind = fhkOperator;
  if (condition->OfferedOperators.Contains(fcoLike) && condition->ValueTypeClass != nullptr &&
      condition->ValueTypeClass->IsTextType())
    condition->SetOperator(fcoLike);
  FinishList();
}

void TlxCustomFilterControl::ShowOperatorList() {
  TlxFilterBuilder& builder = *builder_;
  TlxConditionViewInfo* condition = builder.FocusedCondition();
  if (!builder.HasItems() || condition == nullptr || inplace_ == nullptr)
    return;
  TStringList items;
  builder.FillOperatorList(&items);
  builder.EditMode = femOperatorList;
  TScopeExit done([this] { builder_->EditMode = femNone; });
  intptr_t chosen = 0;
  IlxFilterControl* link = builder.Link();
  if (!inplace_->ChooseFromList(*this, femOperatorList, items, condition->OperatorCaptionRect,
                                condition->OperatorCaption, chosen) ||
      !RowOutlivedList(condition, link))
    return;
  // The operator is set first, since both the fitting of the operands and the question whether it
  // takes any depend on it.
  condition->SetOperator(static_cast<TlxFilterConditionOperator>(chosen));
  condition->FitOperands(true);
  if (condition->TakesOperands()) {
    builder.FocusedInfo.Kind = fhkOperand;
    // The focus goes on to the first value, so the user can type it right away.
    builder.FocusedInfo.OperandIndex = 0;
  }
  FinishList();
}

void TlxCustomFilterControl::ShowOperandEditor(uint8_t activation, char16_t key) {
  TlxFilterBuilder& builder = *builder_;
  TlxConditionViewInfo* condition = builder.FocusedCondition();
  if (!builder.HasItems() || condition == nullptr || inplace_ == nullptr)
    return;
  const int32_t index = builder.FocusedInfo.OperandIndex;
  // The focus may carry -1 or an index left from another condition, which must not reach the
  // editor.
  if (index < 0 || index >= condition->Values().Count())
    return;
  // Scrolls first, so that the editor opens where the operand finally lies.
  builder.MakeFocusedVisible();
  builder.EditMode = femOperandEditor;
  // An editor that could not be opened (an operand it cannot take) leaves
  // nothing half-open: clicks and keys go on working.
  TScopeExit settle([this] {
    if (inplace_ == nullptr || !inplace_->OperandEditorOpen())
      builder_->EditMode = femNone;
  });
  inplace_->OpenOperandEditor(*this, *condition, index, activation, key);
}

// --- the linked component -------------------------------------------------------------

void TlxFilterControl::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxFilterControl>();
  const char* const part_names[4] = {"FontBoolOperator", "FontItem", "FontCondition", "FontValue"};
  for (int32_t index = 0; index < 4; ++index) {
    // The index is captured by value, because the accessors run long after this loop has ended.
    p.Persistent(part_names[index], TFont::kClass, [index](const TlxFilterControl& self) -> TObject* {
       return &self.PartFont(index);
     }).Stored = [index](const TPersistent& self) {
      return static_cast<const TlxFilterControl&>(self).PartFontNeedsStoring(index);
    };
  }
  // A filter control is drawn on the button face and takes the focus
  // unless told otherwise.
  p.Integer("Color", &TControl::Color, &TControl::SetColor, clBtnFace).Stored = [](const TPersistent& self) {
    return !static_cast<const TControl&>(self).ParentColor();
  };
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  p.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  PublishParentShowHint(p);
  p.Boolean(
      "HotTrackOnUnfocused", [](const TlxFilterControl& self) { return self.Builder().HotTrackOnUnfocused(); },
      [](TlxFilterControl& self, bool value) { self.Builder().SetHotTrackOnUnfocused(value); }, true);
  p.Reference<TComponent>("LinkComponent", &TlxFilterControl::LinkComponent, &TlxFilterControl::SetLinkComponent);
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const TlxFilterControl& self) { return const_cast<TlxFilterControl&>(self).GetLookAndFeel(); });
  // Compared with the resource text and not with a fixed one, so an untouched default is not
  // stored and can follow the language.
  p.String(
       "NullString", [](const TlxFilterControl& self) { return self.Builder().NullString(); },
       [](TlxFilterControl& self, const std::string& value) { self.Builder().SetNullString(value); })
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxFilterControl&>(self).Builder().NullString() !=
           lxFilterControlResString(lxSFilterControlNullString);
  };
  p.Boolean(
      "ShowLevelLines", [](const TlxFilterControl& self) { return self.Builder().ShowLevelLines(); },
      [](TlxFilterControl& self, bool value) { self.Builder().SetShowLevelLines(value); }, true);
  p.Boolean(
      "SortItems", [](const TlxFilterControl& self) { return self.Builder().SortItems(); },
      [](TlxFilterControl& self, bool value) { self.Builder().SetSortItems(value); }, false);
  p.Boolean("WantTabs", &TlxFilterControl::WantTabs, &TlxFilterControl::SetWantTabs, false);
  p.Event("OnApplyFilter", &TlxFilterControl::OnApplyFilter);
  p.Event("OnStartDock", &TlxFilterControl::OnStartDock);
  p.Event("OnEndDock", &TlxFilterControl::OnEndDock);
}

TlxFilterControl::~TlxFilterControl() {
  // The component would otherwise keep a pointer to this control and notify it after its end.
  if (link_component_ != nullptr)
    link_component_->RemoveFreeNotification(this);
}

void TlxFilterControl::SetLinkComponent(TComponent* component) {
  // A component that does not offer the interface counts as none, so passing one removes the
  // existing link.
  if (component != nullptr && Supports<IlxFilterControl>(component) == nullptr)
    component = nullptr;
  // Setting the same component again returns here and leaves the rows alone.
  if (component == link_component_)
    return;
  if (link_component_ != nullptr)
    link_component_->RemoveFreeNotification(this);
  link_component_ = component;
  // Asks to be told when the component is freed. Notification then clears the link before the
  // pointer dangles.
  if (link_component_ != nullptr)
    link_component_->FreeNotification(this);
  IlxFilterControl* link = link_component_ != nullptr ? Supports<IlxFilterControl>(link_component_) : nullptr;
  // While the form is loading, the link is handed over for later display, as CanLayout refuses
  // until loading is done.
  if (ComponentState().Contains(csLoading))
    Builder().SetLinkShownLater(link);
  else
    Builder().SetLink(link);
}

bool TlxFilterControl::CanLayout() {
  // A linked component that is still loading holds the layout back as well.
  return TlxCustomFilterControl::CanLayout() &&
         (link_component_ == nullptr || !link_component_->ComponentState().Contains(csLoading));
}

void TlxFilterControl::Loaded() {
  TlxCustomFilterControl::Loaded();
  parent_show_hint_.TakeParents();
}

void TlxFilterControl::Notification(TComponent* component, TOperation operation) {
  TlxCustomFilterControl::Notification(component, operation);
  // The linked component is being destroyed. Dropping the link here is also what lets
  // RowOutlivedList notice the loss when a list is open at that moment.
  if (operation == opRemove && component == link_component_ && component != nullptr)
    SetLinkComponent(nullptr);
}
