// The filter builder's structure edits, focus movement, layout and
// scrolling.
#include <algorithm>

#include "editors/kinds/filter/filter_builder.h"
#include "platform/rtl/scope.h"

// --- structure edits -------------------------------------------------------------

TlxGroupViewInfo* TlxFilterBuilder::NearestGroup(TlxCustomRowViewInfo* row) const {
  // A null row stands for the root and a group for itself, while a condition leads to its parent,
  // so new rows land beside the condition they were asked from.
  if (row == nullptr)
    return root_.get();
  if (auto* group = dynamic_cast<TlxGroupViewInfo*>(row))
    return group;
  return row->Parent() != nullptr ? row->Parent() : root_.get();
}

void TlxFilterBuilder::AddCondition(TlxCustomRowViewInfo* row) {
  if (!HasItems())
    return;
  // Without a row the last listed one decides. If that is a condition inside a nested group, the
  // new condition joins that nested group and not the root.
  TlxGroupViewInfo* group = NearestGroup(row != nullptr ? row : row_list_.back());
  TlxCustomRowViewInfo* condition = group->AppendRow(std::make_unique<TlxConditionViewInfo>(this, nullptr, group));
  // The list is rebuilt before the focus moves, because MakeFocusedVisible looks rows up by their
  // index in it.
  RebuildRowList();
  // Through the footer first, so that the new last row scrolls into view.
  FocusedInfo.Kind = fhkFooterButton;
  MakeFocusedVisible();
  FocusedInfo.Row = condition;
  FocusedInfo.Kind = fhkItem;
  // -1 stands for no operand. FocusedElementRect and SetFocusedElement test the index against the
  // operand count before they use it.
  FocusedInfo.OperandIndex = -1;
  view_info_->Calculate();
  host_.Repaint();
}

// A new group gets its first condition at once: AddCondition receives the group itself,
// NearestGroup returns it unchanged, and the focus ends on the condition inside it.
void TlxFilterBuilder::AddGroup() {
  if (!HasItems())
    return;
  TlxGroupViewInfo* parent = NearestGroup(FocusedInfo.Row);
  TlxCustomRowViewInfo* group = parent->AppendRow(std::make_unique<TlxGroupViewInfo>(this, nullptr, parent));
  RebuildRowList();
  AddCondition(group);
}

void TlxFilterBuilder::AddOperandValue() {
  TlxConditionViewInfo* condition = FocusedCondition();
  if (!HasItems() || condition == nullptr)
    return;
  condition->Values().AddOperand();
  FocusedInfo.Kind = fhkOperand;
  FocusedInfo.OperandIndex = condition->Values().Count() - 1;
  // ContentWidth must already include the new operand when the offset is worked out below.
  view_info_->Calculate();
  // Scrolls to the right end with a margin of 2. With a content width of 500 and a client right
  // edge of 300 the offset is 202, and LayoutChanged then finds an excess of 300 + 202 - 500 - 2 =
  // 0 and leaves it alone.
  left_offset_ = std::max(view_info_->ContentWidth - host_.ClientBounds().Right + 2, 0);
  RequestLayout();
}

// Takes away a single value only while a list condition has more than one. The last value, or any
// other focused element, removes the whole row.
void TlxFilterBuilder::RemoveFocused() {
  TlxConditionViewInfo* condition = FocusedCondition();
  if (condition != nullptr && FocusedInfo.Kind == fhkOperand && condition->IsListOperator() &&
      condition->Values().Count() > 1)
    RemoveOperandValue();
  else
    RemoveRow();
}

// The root is never removed here. For root > A > B > condition, with one row in each group, the
// loop climbs from the condition to B and then to A, so one FreeRow call takes the whole branch.
void TlxFilterBuilder::RemoveRow() {
  TlxCustomRowViewInfo* row = FocusedInfo.Row;
  if (!HasItems() || row == nullptr || row == root_.get())
    return;
  // A group left without conditions goes with its last one.
  while (row->Parent() != root_.get() && row->Parent()->RowCount() == 1)
    row = row->Parent();
  // Index and predecessor are read while the row still exists and the list still holds it. After
  // FreeRow the pointer must not be used.
  const int32_t index = RowIndex(row);
  TlxCustomRowViewInfo* previous = index > 0 ? row_list_[static_cast<size_t>(index - 1)] : root_.get();
  row->Parent()->FreeRow(row);
  FocusedInfo.Row = previous;
  FocusedInfo.Kind = previous->IsGroup() ? fhkBoolOperator : fhkItem;
  FocusedInfo.OperandIndex = -1;
  // The hot element may lie in the freed row, so its row pointer is dropped as well.
  HotInfo = TlxFilterBuilderHitInfo();
  RebuildRowList();
  view_info_->Calculate();
  host_.ScrollRangeChanged();
  MakeFocusedVisible();
}

void TlxFilterBuilder::RemoveOperandValue() {
  TlxConditionViewInfo* condition = FocusedCondition();
  if (!HasItems() || condition == nullptr)
    return;
  condition->Values().DeleteOperand(FocusedInfo.OperandIndex);
  // Deleting operand 2 moves the focus to operand 1. Deleting operand 0 keeps index 0, which then
  // means the value that followed.
  if (FocusedInfo.OperandIndex > 0)
    --FocusedInfo.OperandIndex;
  view_info_->Calculate();
  host_.ScrollRangeChanged();
  MakeFocusedVisible();
}

// --- focus movement --------------------------------------------------------------

void TlxFilterBuilder::SetFocusedElement(uint8_t kind, int32_t operand_index) {
  // Row has to be set beforehand, since FocusedCondition works from it. An operand index outside
  // the condition's range leaves the former index standing.
  FocusedInfo.Kind = kind;
  if (TlxConditionViewInfo* condition = FocusedCondition())
    if (operand_index >= 0 && operand_index < condition->Values().Count())
      FocusedInfo.OperandIndex = operand_index;
  view_info_->Calculate();
  MakeFocusedVisible();
}

void TlxFilterBuilder::FocusRow(TlxCustomRowViewInfo* row) {
  FocusedInfo.Row = row;
  SetFocusedElement(row->IsGroup() ? fhkBoolOperator : fhkItem);
}

// Used when the focus enters a row from behind. The add button is focused together with the index
// of the last value, because FocusPrev steps from the button back to the operand with that index.
void TlxFilterBuilder::FocusLastElement(TlxCustomRowViewInfo* row) {
  FocusedInfo.Row = row;
  auto* condition = dynamic_cast<TlxConditionViewInfo*>(row);
  if (condition == nullptr)
    SetFocusedElement(fhkBoolOperator);
  else if (condition->IsListOperator())
    SetFocusedElement(fhkAddValue, condition->Values().Count() - 1);
  else if (condition->TakesOperands() && condition->Values().Count() > 0)
    SetFocusedElement(fhkOperand, condition->Values().Count() - 1);
  else
    SetFocusedElement(fhkOperator);
}

// Walks a row as button, item, operator, operands, add button; a group has just its button and its
// operator. With `wrap` the end of a row leads to the next row's button, without it the focus
// stops there.
void TlxFilterBuilder::FocusNext(bool wrap) {
  TlxCustomRowViewInfo* row = FocusedInfo.Row;
  if (row == nullptr)
    return;
  TlxConditionViewInfo* condition = FocusedCondition();
  switch (FocusedInfo.Kind) {
    case fhkRowButton:
      SetFocusedElement(row->IsGroup() ? fhkBoolOperator : fhkItem);
      break;
    case fhkBoolOperator:
    case fhkAddValue:
      if (wrap)
        FocusDown(true);
      break;
    case fhkItem:
      SetFocusedElement(fhkOperator);
      break;
    case fhkOperator:
      if (condition != nullptr && condition->TakesOperands())
        SetFocusedElement(fhkOperand, 0);
      else if (wrap)
        FocusDown(true);
      break;
    case fhkOperand:
      if (condition == nullptr)
        break;
      if (FocusedInfo.OperandIndex + 1 < condition->Values().Count())
        SetFocusedElement(fhkOperand, FocusedInfo.OperandIndex + 1);
      else if (condition->IsListOperator())
        SetFocusedElement(fhkAddValue);
      else if (wrap)
        FocusDown(true);
      break;
    // Wrapping ends at the footer. Without it the focus returns to the main element of the last
    // row.
    case fhkFooterButton:
      if (!wrap)
        FocusRow(row_list_.back());
      break;
    default:
      break;
  }
}

// The reverse of FocusNext: a row is left at its button, and with `wrap` the focus enters the
// previous row at its last element.
void TlxFilterBuilder::FocusPrev(bool wrap) {
  switch (FocusedInfo.Kind) {
    case fhkRowButton:
      if (wrap)
        FocusUp(true);
      break;
    case fhkFooterButton:
      FocusUp(wrap);
      break;
    case fhkBoolOperator:
    case fhkItem:
      SetFocusedElement(fhkRowButton);
      break;
    case fhkOperator:
      SetFocusedElement(fhkItem);
      break;
    case fhkOperand:
      if (FocusedInfo.OperandIndex > 0)
        SetFocusedElement(fhkOperand, FocusedInfo.OperandIndex - 1);
      else
        SetFocusedElement(fhkOperator);
      break;
    case fhkAddValue:
      SetFocusedElement(fhkOperand, FocusedInfo.OperandIndex);
      break;
    default:
      break;
  }
}

void TlxFilterBuilder::FocusDown(bool wrap) {
  if (FocusedInfo.Kind == fhkFooterButton)
    return;
  const int32_t index = RowIndex(FocusedInfo.Row);
  // The last row leads to the footer button, and so does a focused row that is not in the list.
  // The footer takes over Kind alone, Row keeps its value.
  if (index < 0 || index + 1 >= static_cast<int32_t>(row_list_.size())) {
    SetFocusedElement(fhkFooterButton);
    return;
  }
  TlxCustomRowViewInfo* next = row_list_[static_cast<size_t>(index + 1)];
  if (wrap) {
    FocusedInfo.Row = next;
    SetFocusedElement(fhkRowButton);
  } else {
    FocusRow(next);
  }
}

void TlxFilterBuilder::FocusUp(bool wrap) {
  TlxCustomRowViewInfo* target = nullptr;
  if (FocusedInfo.Kind == fhkFooterButton) {
    target = row_list_.back();
  } else {
    const int32_t index = RowIndex(FocusedInfo.Row);
    // The first row has nothing above it, and -1 means that the focused row is not listed. The
    // focus stays put in both cases.
    if (index <= 0)
      return;
    target = row_list_[static_cast<size_t>(index - 1)];
  }
  if (wrap)
    FocusLastElement(target);
  else
    FocusRow(target);
}

// Returns an empty rectangle when the focused element does not exist, for instance an operand
// index past the end. MakeFocusedVisible then leaves the horizontal offset as it is.
TRect TlxFilterBuilder::FocusedElementRect() const {
  const TlxFilterBuilderHitInfo& focused = FocusedInfo;
  if (focused.Kind == fhkFooterButton)
    return view_info_->FooterButtonRect;
  if (focused.Row == nullptr)
    return TRect();
  if (focused.Kind == fhkRowButton) {
    TRect rect = focused.Row->ButtonRect;
    // Widening the root's button to the left makes MakeFocusedVisible scroll 4 further, so the
    // space before it comes into view too.
    if (focused.Row == root_.get())
      rect.Left -= 4;
    return rect;
  }
  if (focused.Kind == fhkBoolOperator) {
    const auto* group = dynamic_cast<const TlxGroupViewInfo*>(focused.Row);
    return group != nullptr ? group->GroupOperatorRect : TRect();
  }
  const TlxConditionViewInfo* condition = FocusedCondition();
  if (condition == nullptr)
    return TRect();
  switch (focused.Kind) {
    case fhkItem:
      return condition->ItemCaptionRect;
    case fhkOperator:
      return condition->OperatorCaptionRect;
    case fhkOperand:
      if (focused.OperandIndex >= 0 && focused.OperandIndex < condition->Values().Count())
        return condition->Values().Item(focused.OperandIndex).OperandRect;
      return TRect();
    case fhkAddValue:
      return condition->Values().PlusButtonRect;
    default:
      return TRect();
  }
}

void TlxFilterBuilder::MakeFocusedVisible() {
  const TRect client = host_.ClientBounds();
  const int32_t index = std::max(RowIndex(FocusedInfo.Row), 0);
  if (index < top_row_) {
    top_row_ = index;
  } else {
    // The rectangles belong to the current top row, so each row scrolled away is simulated by
    // taking off one line height. With lines of 20, a bottom of 330 and a client bottom of 300,
    // two steps give 290.
    int32_t bottom = FocusedInfo.Kind == fhkFooterButton || FocusedInfo.Row == nullptr
                         ? view_info_->FooterButtonRect.Bottom
                         : FocusedInfo.Row->RowRect.Bottom;
    while (bottom > client.Bottom && top_row_ < static_cast<int32_t>(row_list_.size())) {
      ++top_row_;
      bottom -= view_info_->LineHeight;
    }
  }
  TRect rect = FocusedElementRect();
  if (!rect.IsEmpty()) {
    const int32_t left_before = rect.Left;
    // With a client right edge of 300 and an element from 290 to 340, the shift is 300 - 2 - 340 =
    // -42, so Left becomes 248 and the offset grows by 290 - 248 = 42.
    if (rect.Right >= client.Right)
      rect = rect.Offset(client.Right - 2 - rect.Right, 0);
    // Tested after the right edge, so an element wider than the client area shows its beginning.
    if (rect.Left < client.Left)
      rect = rect.Offset(client.Left - rect.Left, 0);
    left_offset_ = std::max(0, left_offset_ + left_before - rect.Left);
  }
  view_info_->Calculate();
  host_.ScrollRangeChanged();
  host_.Repaint();
}

// --- layout and scrolling ---------------------------------------------------------

void TlxFilterBuilder::LayoutChanged() {
  TlxFilterControlViewInfo& view_info = *view_info_;
  view_info.Calculate();
  const TRect client = host_.ClientBounds();
  // Takes back vertical scrolling once rows have gone and a whole line plus 2 is free below the
  // footer. The footer moves with each step, hence the new calculation inside the loop.
  while (top_row_ > 0 && client.Bottom - view_info.FooterButtonRect.Bottom >= view_info.LineHeight + 2) {
    --top_row_;
    view_info.Calculate();
  }
  if (left_offset_ > 0) {
    // Measures the empty space at the right. A client right edge of 300, an offset of 100 and a
    // content width of 350 leave 48, so the offset drops to 52.
    const int32_t excess = client.Right + left_offset_ - view_info.ContentWidth - 2;
    if (excess > 0) {
      left_offset_ = std::max(0, left_offset_ - excess);
      view_info.Calculate();
    }
  }
  host_.ScrollRangeChanged();
  host_.Repaint();
}

// A request made under the lock is dropped, not queued, and UnlockLayout makes up for it with a
// request of its own.
void TlxFilterBuilder::RequestLayout() {
  if (layout_lock_.Updating() || !host_.CanLayout())
    return;
  if (link_filter_pending_)
    ShowPendingLinkFilterQuietly();
  // Holding the lock during the layout makes a nested request return at once instead of recursing.
  // The scope exit releases it even if the layout throws.
  layout_lock_.Begin();
  TScopeExit unlock([this] { layout_lock_.End(); });
  LayoutChanged();
}

void TlxFilterBuilder::UnlockLayout() {
  // The lock must be released first, or the request below would be dropped as well.
  layout_lock_.End();
  RequestLayout();
}

// Counts whole lines, and gives 0 as long as no line height has been worked out.
int32_t TlxFilterBuilder::VisibleRowCount() {
  const int32_t line_height = view_info_->LineHeight;
  return line_height > 0 ? host_.ClientBounds().Height() / line_height : 0;
}

// With 20 rows and room for 10 lines the highest top row is 11. Rows 11 to 19 then fill nine lines
// and leave the tenth to the footer button.
void TlxFilterBuilder::SetTopRow(int32_t row) {
  // The lower bound last: with fewer rows than fit, the range is empty and
  // the first row stays on top.
  row = std::min(row, static_cast<int32_t>(row_list_.size()) - VisibleRowCount() + 1);
  row = std::max(row, 0);
  if (row == top_row_)
    return;
  top_row_ = row;
  RequestLayout();
}

void TlxFilterBuilder::SetLeftOffset(int32_t offset) {
  // With a content width of 500 and a client width of 300 the largest offset is 201. Content
  // narrower than the client makes the limit negative, which the next step turns into 0.
  offset = std::min(offset, view_info_->ContentWidth - host_.ClientBounds().Width() + 1);
  offset = std::max(offset, 0);
  if (offset == left_offset_)
    return;
  left_offset_ = offset;
  RequestLayout();
}
