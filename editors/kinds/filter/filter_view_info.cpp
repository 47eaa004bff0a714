/*
 * Lays the builder out in one pass and answers hit tests from the rectangles that pass leaves
 * behind. The whole-layout Calculate fixes the line height, hands each row of the row list its
 * line, and then places the footer button and the focus rectangle. Within a row the elements are
 * placed left to right, each starting from the right edge of the one before, and a condition
 * passes on to its operands last. HitTest takes the same way down, so it is right only after
 * Calculate has run for the current rows. Focused and hot elements are read from the builder.
 */
#include "editors/kinds/filter/filter_view_info.h"

#include <algorithm>

#include "data/filter/filter_texts.h"
#include "editors/core/filter_control_strings.h"
#include "editors/kinds/filter/filter_builder.h"
#include "editors/kinds/filter/filter_rows.h"

namespace {

TSize Extent(const TlxCustomRowViewInfo& row, int32_t font, std::string_view text) {
  return row.Control()->ViewInfo().Measurer().TextExtent(font, text);
}

// A link text's place: 2 pixels wider and taller than the text, `gap`
// pixels after `left`, centred in the row.
TRect LinkTextRect(const TlxCustomRowViewInfo& row, int32_t font, std::string_view text, int32_t left) {
  const TSize size = Extent(row, font, text);
  // With `left` 100, a text of 40 x 13 and a row from 0 to 30, the rectangle runs from 108 to 150
  // and from 7 to 22.
  return lxCenterRectVert(row.RowRect, left + 8, size.cx + 2, size.cy + 2);
}

bool IsHotElement(TlxFilterBuilder& control, const TlxCustomRowViewInfo* row, uint8_t kind, int32_t index = -1) {
  const TlxFilterBuilderHitInfo& hot = control.HotInfo;
  // A negative index leaves the operand out of the comparison, for elements that a row has only
  // once.
  return control.IsHotTrackOn() && hot.Row == row && hot.Kind == kind && (index < 0 || hot.OperandIndex == index);
}

bool IsFocusedElement(const TlxFilterBuilder& control, const TlxCustomRowViewInfo* row, uint8_t kind,
                      int32_t index = -1) {
  const TlxFilterBuilderHitInfo& focused = control.FocusedInfo;
  return focused.Row == row && focused.Kind == kind && (index < 0 || focused.OperandIndex == index);
}

}  // namespace

TRect lxCenterRectVert(const TRect& bounds, int32_t left, int32_t width, int32_t height) {
  // An element taller than its bounds sticks out on both sides: height 33 in bounds of 30 gives -3
  // / 2 = -1, one pixel above the top.
  const int32_t top = bounds.Top + (bounds.Height() - height) / 2;
  return Bounds(left, top, width, height);
}

// --- rows -----------------------------------------------------------------------

void TlxCustomRowViewInfo::Calculate(const TRect& row_rect) {
  // Must be set before the rest, as the indent and the centring of each element read it.
  RowRect = row_rect;
  Level = LevelOfTree();
  // One line height per level: with lines of 24 pixels a row at level 2 is indented by 48.
  Indent = Level * RowRect.Height();
  ButtonText = Parent() == nullptr ? lxFilterControlResString(lxSFilterRootButtonCaption) : "...";
  int32_t width = 0;
  if (Parent() == nullptr)
    width = Extent(*this, kLxFilterControlFont, ButtonText + "00").cx;
  else
    width = Extent(*this, kLxFilterControlFont, "0").cx * static_cast<int32_t>(ButtonText.size());
  ButtonRect = lxCenterRectVert(RowRect, RowRect.Left + Indent + 4, width, RowRect.Height() - 4);

  TlxFilterBuilder& control = *Control();
  // The order decides when several apply: an inactive builder disables the button whatever is
  // focused, and focus wins over hot.
  if (!control.ViewInfo().Active)
    ButtonState = lxbsDisabled;
  else if (IsFocusedElement(control, this, fhkRowButton))
    ButtonState = lxbsDefault;
  else if (IsHotElement(control, this, fhkRowButton))
    ButtonState = lxbsHot;
  else
    ButtonState = lxbsNormal;
}

int32_t TlxCustomRowViewInfo::MeasureWidth() const { return ButtonRect.Width() + Indent + 5; }

void TlxCustomRowViewInfo::HitTest(const TPoint& point, TlxFilterBuilderHitInfo& hit_info) {
  if (ButtonRect.Contains(point))
    hit_info.Kind = fhkRowButton;
}

void TlxGroupViewInfo::Calculate(const TRect& row_rect) {
  TlxCustomRowViewInfo::Calculate(row_rect);
  GroupOperatorText = lxFilterBoolOperatorCaption(GroupOperator);
  GroupOperatorRect = LinkTextRect(*this, kLxFilterBoolOperatorFont, GroupOperatorText, ButtonRect.Right);
  GroupCaptionRect = LinkTextRect(*this, kLxFilterControlFont, Caption, GroupOperatorRect.Right);
}

int32_t TlxGroupViewInfo::MeasureWidth() const {
  // Adds up rectangles set by Calculate; the 16 covers the two gaps of 8 pixels before the
  // operator and the caption.
  return TlxCustomRowViewInfo::MeasureWidth() + GroupOperatorRect.Width() + GroupCaptionRect.Width() + 16;
}

void TlxGroupViewInfo::HitTest(const TPoint& point, TlxFilterBuilderHitInfo& hit_info) {
  // The base sets Kind only on a hit, so the caller must pass fhkNone in for the later elements to
  // be tried.
  TlxCustomRowViewInfo::HitTest(point, hit_info);
  if (hit_info.Kind == fhkNone && GroupOperatorRect.Contains(point))
    hit_info.Kind = fhkBoolOperator;
}

void TlxConditionViewInfo::Calculate(const TRect& row_rect) {
  TlxCustomRowViewInfo::Calculate(row_rect);
  ItemCaptionRect = LinkTextRect(*this, kLxFilterItemFont, ItemCaption, ButtonRect.Right);
  OperatorCaption = lxFilterOperatorCaption(Operator);
  OperatorCaptionRect = LinkTextRect(*this, kLxFilterOperatorFont, OperatorCaption, ItemCaptionRect.Right);
  // Comes last because the operands start from the right edge of the operator caption.
  Values().Calculate();
}

int32_t TlxConditionViewInfo::MeasureWidth() const {
  int32_t operand_width = 0;
  const TlxValuesViewInfo& values = Values();
  // Measured from the operator's right edge to the last element, so the gaps, brackets and
  // separators between the operands are included.
  if (TakesOperands() && IsListOperator())
    operand_width = values.PlusButtonRect.Right - OperatorCaptionRect.Right;
  else if (TakesOperands() && values.Count() > 0)
    operand_width = values.Item(values.Count() - 1).OperandRect.Right - OperatorCaptionRect.Right;
  return TlxCustomRowViewInfo::MeasureWidth() + ItemCaptionRect.Width() + OperatorCaptionRect.Width() + operand_width +
         16;
}

void TlxConditionViewInfo::HitTest(const TPoint& point, TlxFilterBuilderHitInfo& hit_info) {
  TlxCustomRowViewInfo::HitTest(point, hit_info);
  if (hit_info.Kind != fhkNone)
    return;
  if (ItemCaptionRect.Contains(point))
    hit_info.Kind = fhkItem;
  else if (OperatorCaptionRect.Contains(point))
    hit_info.Kind = fhkOperator;
  else
    Values().HitTest(point, hit_info);
}

// --- operands -------------------------------------------------------------------

void TlxValuesViewInfo::Calculate() {
  TlxConditionViewInfo& condition = *condition_;
  if (!condition.TakesOperands()) {
    // Clears the places left from an operator that did take operands. The plus button matters
    // most, as HitTest tries it before asking whether the condition takes operands.
    for (auto& value : list_)
      value->OperandRect = TRect();
    PlusButtonRect = TRect();
    return;
  }
  TlxFilterBuilder& control = *condition.Control();
  TlxFilterControlViewInfo& view_info = control.ViewInfo();
  IlxFilterTextMeasurer& measurer = view_info.Measurer();
  int32_t pen = condition.OperatorCaptionRect.Right + 8;
  Separator.clear();
  if (condition.IsRangeOperator()) {
    Separator = lxGetFilterResString(lxSFilterAndCaption);
  } else if (condition.IsListOperator()) {
    // Leaves room for the opening bracket before the first operand of a list.
    pen += measurer.TextExtent(kLxFilterOperandFont, "(").cx;
    Separator = ", ";
  }
  const int32_t separator_width = measurer.TextExtent(kLxFilterOperandFont, Separator).cx;
  for (int32_t i = 0; i < Count(); ++i) {
    TlxValueInfo& value = Item(i);
    // An operand is highlighted when hot while nothing is being edited, or when focused while the
    // window has the focus; both need hot tracking to be on.
    const bool highlighted =
        (IsHotElement(control, &condition, fhkOperand, i) && control.EditMode == femNone) ||
        (control.Host().HasFocus() && IsFocusedElement(control, &condition, fhkOperand, i) && control.IsHotTrackOn());
    TSize size = measurer.MeasureOperand(condition, value, highlighted);
    // Widens a short highlighted operand to at least twelve digits; the operands after it move
    // right accordingly.
    if (highlighted)
      size.cx = std::max(size.cx, view_info.MinOperandWidth);
    value.OperandRect = lxCenterRectVert(condition.RowRect, pen, size.cx, size.cy);
    measurer.PlaceOperand(condition, value, highlighted);
    // Relies on the range and list operators lying together in the enumeration. With an operand 50
    // wide and a separator 12 wide the pen moves by 70 here, and by 54 for other operators.
    if (condition.Operator >= fcoBetween && condition.Operator <= fcoNotInList)
      pen += value.OperandRect.Width() + separator_width + 8;
    else
      pen += value.OperandRect.Width() + 4;
  }
  if (!condition.IsListOperator() || Count() == 0) {
    PlusButtonRect = TRect();
    return;
  }
  // Leaves room for the closing bracket and one more digit after the last operand.
  const int32_t left = Item(Count() - 1).OperandRect.Right + measurer.TextExtent(kLxFilterOperandFont, ")0").cx;
  PlusButtonRect = lxCenterRectVert(condition.RowRect, left, measurer.TextExtent(kLxFilterOperandFont, "000").cx,
                                    condition.RowRect.Height() - 4);
  if (!view_info.Active)
    PlusButtonState = lxbsDisabled;
  else if (IsFocusedElement(control, &condition, fhkAddValue))
    PlusButtonState = lxbsDefault;
  else if (IsHotElement(control, &condition, fhkAddValue))
    PlusButtonState = lxbsHot;
  else
    PlusButtonState = lxbsNormal;
}

void TlxValuesViewInfo::HitTest(const TPoint& point, TlxFilterBuilderHitInfo& hit_info) {
  if (PlusButtonRect.Contains(point)) {
    hit_info.Kind = fhkAddValue;
    return;
  }
  if (!condition_->TakesOperands())
    return;
  for (int32_t i = 0; i < Count(); ++i) {
    if (Item(i).OperandRect.Contains(point)) {
      hit_info.Kind = fhkOperand;
      hit_info.OperandIndex = i;
      return;
    }
  }
}

// --- the whole layout -----------------------------------------------------------

TlxFilterControlViewInfo::TlxFilterControlViewInfo(TlxFilterBuilder& control, IlxFilterTextMeasurer& measurer)
    : control_(control), measurer_(measurer) {
  FooterCaption = lxFilterControlResString(lxSFilterFooterAddCondition);
}

void TlxFilterControlViewInfo::Calculate() {
  const TRect client = control_.Host().ClientBounds();
  // Set before the rows are calculated, since their buttons take the disabled state from it.
  Active = control_.HasItems() && control_.Host().IsEnabled();
  FooterCaption = lxFilterControlResString(lxSFilterFooterAddCondition);
  LineHeight = measurer_.TextExtent(kLxFilterControlFont, "Yy").cy;
  MinOperandWidth = measurer_.TextExtent(kLxFilterControlFont, "0").cx * 12;
  for (int32_t font : {kLxFilterBoolOperatorFont, kLxFilterItemFont, kLxFilterOperatorFont})
    LineHeight = std::max(LineHeight, measurer_.TextExtent(font, "Yy").cy);
  // max(line, editor) * 3 / 2, rounded to the nearest.
  const int32_t tallest = std::max(LineHeight, measurer_.EditorTextHeight());
  // A tallest text of 13 gives 40 / 2 = 20, and one of 16 gives 49 / 2 = 24.
  LineHeight = (tallest * 3 + 1) / 2;

  // Scrolling is built into the first rectangle: with TopRow 3 and lines of 20 pixels the first
  // row lies 60 above the client top and the fourth at it. Rows scrolled out are still calculated,
  // so ContentWidth covers the whole tree.
  TRect row = Rect(client.Left - control_.LeftOffset(), client.Top, client.Right, client.Top + LineHeight)
                  .Offset(0, -control_.TopRow() * LineHeight);
  ContentWidth = 0;
  for (TlxCustomRowViewInfo* item : control_.RowList()) {
    item->Calculate(row);
    ContentWidth = std::max(ContentWidth, item->MeasureWidth());
    row = row.Offset(0, LineHeight);
  }
  // After the loop `row` is the line below the last row; the footer button takes that row's
  // indent.
  const int32_t indent = control_.RowList().empty() ? 0 : control_.RowList().back()->Indent;
  const TRect footer(row.Left + indent + 4, row.Top, row.Right, row.Bottom);
  const int32_t footer_width = measurer_.TextExtent(kLxFilterControlFont, FooterCaption + "00").cx;
  FooterButtonRect = lxCenterRectVert(footer, footer.Left, footer_width, LineHeight - 4);
  ContentWidth = std::max(ContentWidth, FooterButtonRect.Width() + indent + 4);
  UpdateButtonState(false);
  CalculateFocusRect();
}

void TlxFilterControlViewInfo::UpdateButtonState(bool invalidate) {
  // Kept so that the button is repainted only when its state really changes.
  const TlxButtonState old_state = FooterButtonState;
  if (!Active)
    FooterButtonState = lxbsDisabled;
  else if (control_.FocusedInfo.Kind == fhkFooterButton)
    FooterButtonState = lxbsDefault;
  else if (control_.IsHotTrackOn() && control_.HotInfo.Kind == fhkFooterButton)
    FooterButtonState = lxbsHot;
  else
    FooterButtonState = lxbsNormal;
  CalculateFocusRect();
  if (invalidate && old_state != FooterButtonState)
    control_.Host().RepaintRect(FooterButtonRect, true);
}

void TlxFilterControlViewInfo::CalculateFocusRect() {
  // Stays empty unless a text link or an operand has the focus; focused buttons show it by their
  // default state instead. Without items the whole client area, less 2 pixels on each side, is
  // framed.
  FocusRect = TRect();
  if (!control_.HasItems()) {
    FocusRect = control_.Host().ClientBounds().Inflate(-2, -2);
    return;
  }
  const TlxFilterBuilderHitInfo& focused = control_.FocusedInfo;
  TRect element;
  if (focused.Kind == fhkBoolOperator) {
    if (const auto* group = dynamic_cast<const TlxGroupViewInfo*>(focused.Row))
      element = group->GroupOperatorRect;
  } else if (const auto* condition = dynamic_cast<const TlxConditionViewInfo*>(focused.Row)) {
    if (focused.Kind == fhkItem)
      element = condition->ItemCaptionRect;
    else if (focused.Kind == fhkOperator)
      element = condition->OperatorCaptionRect;
    else if (focused.Kind == fhkOperand && focused.OperandIndex >= 0 &&
             focused.OperandIndex < condition->Values().Count())
      element = condition->Values().Item(focused.OperandIndex).OperandRect;
  }
  if (!element.IsEmpty())
    FocusRect = element.Inflate(1, 1);
}

void TlxFilterControlViewInfo::HitTest(uint32_t shift, const TPoint& point, TlxFilterBuilderHitInfo& hit_info) {
  hit_info.Kind = fhkNone;
  hit_info.Point = point;
  hit_info.Shift = shift;
  // A point that hits no row still reports one: the focused row, or else the root.
  hit_info.Row = control_.FocusedInfo.Row != nullptr ? control_.FocusedInfo.Row : &control_.Root();
  hit_info.OperandIndex = -1;
  if (!control_.Host().ClientBounds().Contains(point))
    return;
  if (FooterButtonRect.Contains(point)) {
    hit_info.Kind = fhkFooterButton;
    return;
  }
  const std::vector<TlxCustomRowViewInfo*>& rows = control_.RowList();
  // Rows before TopRow lie above the client area. A negative TopRow is raised to 0, since as
  // size_t it would become huge and skip every row.
  for (size_t i = static_cast<size_t>(std::max(control_.TopRow(), 0)); i < rows.size(); ++i) {
    if (rows[i]->RowRect.Contains(point)) {
      hit_info.Row = rows[i];
      rows[i]->HitTest(point, hit_info);
      return;
    }
  }
}

void TlxFilterControlViewInfo::InvalidateRow(TlxCustomRowViewInfo* row) {
  if (row == nullptr)
    return;
  // Reuses the rectangle of the last layout, so it suits changes inside the row only.
  // ContentWidth, FocusRect and the other rows are not updated; adding or removing rows needs a
  // full Calculate.
  row->Calculate(row->RowRect);
  control_.Host().RepaintRect(row->RowRect, false);
}
