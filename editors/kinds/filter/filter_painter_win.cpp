/*
 * Measures, places and draws the filter control's rows through one off-screen canvas. The measurer
 * turns an operand into a size, then into a ready view kept in its OperandViewInfo; the painter
 * draws that view, or the operand's text where there is none, so PlaceOperand has to run before
 * PaintRow for a value to appear in its own kind. Measuring and painting share the same fonts,
 * text and background helpers, which keeps sizes and drawing in step. Paint clears the bitmap,
 * draws the rows from the top row down, then the footer, focus frame and border, and ends with one
 * copy to the target.
 */
#include "editors/kinds/filter/filter_painter_win.h"

#include <algorithm>

#include "editors/core/edit_properties.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

// While an operand is measured and drawn its properties announce no change
// and consult no provider of field defaults; both come back afterwards,
// also when drawing fails.
class TOperandPropertiesScope {
 public:
  // The lock state is read in the initialiser, before the body overwrites it, so a scope opened on
  // properties that are already locked leaves them locked.
  explicit TOperandPropertiesScope(TlxCustomEditProperties& properties)
      : properties_(properties), was_locked_(properties.IsChangeLocked()) {
    properties_.SetChangedLock(true);
    provider_ = properties_.DefaultValuesProvider();
    if (provider_ != nullptr)
      properties_.SetDefaultValuesProvider(nullptr);
  }
  // Undoes the constructor in reverse order: the provider returns while the lock still holds, and
  // only then does the old lock state come back.
  ~TOperandPropertiesScope() {
    if (provider_ != nullptr)
      properties_.SetDefaultValuesProvider(provider_);
    properties_.SetChangedLock(was_locked_);
  }
  // A copy would restore the provider and the lock a second time, at the end of its own life.
  TOperandPropertiesScope(const TOperandPropertiesScope&) = delete;
  TOperandPropertiesScope& operator=(const TOperandPropertiesScope&) = delete;

 private:
  // Held by reference, so the properties must outlive the scope.
  TlxCustomEditProperties& properties_;
  bool was_locked_;
  IlxEditDefaultValuesProvider* provider_ = nullptr;
};

// A kind whose filter helper drops the edit buttons of its operand editors
// shows none on its operands either, not even highlighted.
void HideButtonsTheEditorLacks(const TlxCustomEditProperties& properties, TlxCustomEditViewData& data) {
  if (!lxFilterEditsControllerExists())
    return;
  // A kind with no registered helper is treated like one that drops its buttons.
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(properties.ClassType());
  if (helper == nullptr || !helper->KeepsEditButtons())
    data.VisibleButtonCount = 0;
}

// The holder is created on the first call and shared by the getter and the finalizer, so both work
// on the same brush.
TOwnedBrush& DottedBrushSlot() {
  static TOwnedBrush brush;
  return brush;
}

}  // namespace

// The caller must not delete the handle: the slot owns it until lxFilterPainterFinalize. A call
// after that finds the slot empty and makes a new brush.
HBRUSH lxFilterDottedBrush() {
  TOwnedBrush& slot = DottedBrushSlot();
  if (slot.Get() == nullptr) {
    // Rows of 16-bit words: bit 7 - x is pixel x; 0 where x and y share
    // their parity.
    WORD rows[8];
    // Row 0 is 0x55, binary 01010101, so pixel 0 is 0 and pixel 1 is 1; row 1 is 0xAA, the
    // reverse. The word's low byte comes first in memory and holds the eight pixels.
    for (int y = 0; y < 8; ++y)
      rows[y] = y % 2 == 0 ? 0x55 : 0xAA;
    TOwnedBitmap pattern(CreateBitmap(8, 8, 1, 1, rows));
    // The brush keeps its own copy of the pattern, so the bitmap can go at the end of this block.
    // Being monochrome, it takes its colours from the device context at each fill, and one brush
    // serves every colour scheme.
    slot.Reset(CreatePatternBrush(pattern.Get()));
  }
  return slot.Get();
}

void lxFilterPainterFinalize() { DottedBrushSlot().Reset(nullptr); }

// The value decides, not the text: an OperandText left beside a Null value is ignored.
std::string lxFilterOperandText(const TlxConditionViewInfo& condition, const TlxValueInfo& value) {
  if (value.Value.IsNull())
    return condition.Control()->NullString();
  return value.OperandText;
}

// --- measuring ------------------------------------------------------------------

TlxFilterCanvasMeasurer::TlxFilterCanvasMeasurer(TlxCustomFilterControl& control)
    : control_(control), bitmap_(1, 1), canvas_(std::make_unique<TlxCanvas>(bitmap_.Canvas())) {}

// Defined here because the header only declares TlxEditStyle, and destroying its unique_ptr needs
// the full type.
TlxFilterCanvasMeasurer::~TlxFilterCanvasMeasurer() = default;

// The font stays selected on the shared canvas afterwards, so code that draws or measures next has
// to select its own.
void TlxFilterCanvasMeasurer::SelectFont(int32_t font) {
  canvas_->AssignFont(font == kLxFilterControlFont ? control_.Font() : control_.PartFont(font));
}

TSize TlxFilterCanvasMeasurer::TextExtent(int32_t font, std::string_view text) {
  SelectFont(font);
  // The height is the font's, also for an empty text.
  return {canvas_->MeasureTextWidth(text), canvas_->MeasureTextHeight("Yy")};
}

int32_t TlxFilterCanvasMeasurer::EditorTextHeight() {
  // A single-line in-place editor: the text with its frame and margins.
  SelectFont(kLxFilterOperandFont);
  return canvas_->MeasureTextHeight("Yy") + 4;
}

// Null means that the operand is handled as plain text. MeasureOperand and PlaceOperand both
// decide through this method, so an operand is not measured one way and placed the other. The
// returned properties belong to the condition.
TlxCustomEditProperties* TlxFilterCanvasMeasurer::OperandDrawer(TlxConditionViewInfo& condition,
                                                                const TlxValueInfo& value) {
  if (value.Value.IsNull())
    return nullptr;
  TlxCustomEditProperties* properties = condition.OperandProperties();
  // A kind without a view of its own draws no value: its text stands in.
  if (properties == nullptr || properties->GetViewInfoClass().Class == &TlxCustomEditViewInfo::kClass ||
      properties->GetViewInfoClass().Create == nullptr)
    return nullptr;
  return properties;
}

// For a helper that works with display text the view receives the text itself as its value;
// otherwise, or without a helper, it receives the raw value.
Variant TlxFilterCanvasMeasurer::ShownValue(const TlxConditionViewInfo& condition, const TlxValueInfo& value) {
  if (condition.HelperClass != nullptr && condition.HelperClass->UsesDisplayText())
    return Variant(value.OperandText);
  return value.Value;
}

// The highlighted colour is the one PaintRow fills behind the focused operand, so the view and the
// area around it match.
TColor TlxFilterCanvasMeasurer::OperandBackground(bool highlighted) const {
  return highlighted ? clWindow : control_.Painter().GetBackgroundColor();
}

// One style object serves all operands and is set anew on each call, so the returned reference
// describes only the latest request.
TlxEditStyle& TlxFilterCanvasMeasurer::OperandStyle(bool highlighted) {
  if (operand_style_ == nullptr) {
    operand_style_ = std::make_unique<TlxEditStyle>(nullptr, true);
    // Linked once, when the style is made; from then on the operands follow the control's look and
    // feel.
    if (TlxLookAndFeel* look_and_feel = operand_style_->LookAndFeel())
      look_and_feel->SetMaster(&control_.LookAndFeel());
  }
  // Font, colours and button mode are refreshed each time, because the control's font, enabled
  // state or the highlighting may differ from the last call.
  TFont& font = control_.PartFont(kLxFilterOperandFont);
  operand_style_->SetFont(&font);
  operand_style_->SetTextColor(control_.Enabled() ? font.Color() : clBtnShadow);
  operand_style_->SetButtonTransparency(highlighted ? ebtNone : ebtHideInactive);
  operand_style_->SetColor(OperandBackground(highlighted));
  return *operand_style_;
}

// A value operand is measured and drawn by its item's own editor kind, as
// its column shows it (dates, check marks, amounts); the null text as
// plain text.
TSize TlxFilterCanvasMeasurer::MeasureOperand(TlxConditionViewInfo& condition, TlxValueInfo& value, bool highlighted) {
  TlxCustomEditProperties* properties = OperandDrawer(condition, value);
  if (properties == nullptr) {
    SelectFont(kLxFilterOperandFont);
    const std::string text = lxFilterOperandText(condition, value);
    // The extra 4 and 2 pixels are the margins PaintRow uses when it draws the text 2 pixels in
    // and 1 pixel down: a text of 30 x 13 gives an operand of 34 x 15.
    return {canvas_->MeasureTextWidth(text) + 4, canvas_->MeasureTextHeight("Yy") + 2};
  }
  // Declared before the view data, so the data is destroyed first, while the properties are still
  // locked.
  TOperandPropertiesScope locked(*properties);
  std::unique_ptr<TlxCustomEditViewData> data = properties->CreateViewData(&OperandStyle(highlighted), true, false);
  HideButtonsTheEditorLacks(*properties, *data);
  return data->MeasureEditSize(*canvas_, ShownValue(condition, value), TlxEditSizeProperties());
}

// OperandRect must be set already, since the view is calculated for that rectangle.
void TlxFilterCanvasMeasurer::PlaceOperand(TlxConditionViewInfo& condition, TlxValueInfo& value, bool highlighted) {
  TlxCustomEditProperties* properties = OperandDrawer(condition, value);
  if (properties == nullptr) {
    // Removes a view left from an earlier value; with none, PaintRow draws the text.
    value.OperandViewInfo.reset();
    return;
  }
  TOperandPropertiesScope locked(*properties);
  std::unique_ptr<TlxCustomEditViewData> data = properties->CreateViewData(&OperandStyle(highlighted), true, false);
  HideButtonsTheEditorLacks(*properties, *data);
  std::unique_ptr<TlxCustomEditViewInfo> view_info = properties->GetViewInfoClass().Create();
  data->ApplyEditValueToViewInfo(*canvas_, ShownValue(condition, value), *view_info);
  // Calculated with the point outside the operand and no mouse button.
  data->Calculate(*canvas_, value.OperandRect, TPoint(-1, -1), kLxNoMouseButton, TShiftState(), *view_info, false);
  // The operand font and its colour over the row's background, as the link
  // texts are drawn.
  TFont& font = control_.PartFont(kLxFilterOperandFont);
  // The view stores a pointer to the control's part font, not a copy, so the font has to live as
  // long as the placed view.
  view_info->Font = &font;
  view_info->TextColor = control_.Enabled() ? font.Color() : clBtnShadow;
  view_info->AssignBackgroundColor(OperandBackground(highlighted));
  // Stored last: if a step above throws, the operand keeps its previous view.
  value.OperandViewInfo = std::move(view_info);
}

void TlxFilterCanvasMeasurer::SetSize(int32_t width, int32_t height) {
  if (bitmap_.Width() == width && bitmap_.Height() == height)
    return;
  // A control of zero width or height still gets a bitmap of at least one pixel each way.
  bitmap_.SetSize(std::max(width, 1), std::max(height, 1));
}

// --- painting -------------------------------------------------------------------

TColor lxFilterSkinColor(const TlxLookAndFeel& look_and_feel, TColor control_color) {
  TlxPainterClass skin = look_and_feel.SkinPainter();
  if (skin == nullptr)
    return control_color;
  const TColor color = skin->GetDefaultContentColor();
  return color == clDefault ? control_color : color;
}

// Virtual, and the measurer asks for it too, so an override changes the row background and the
// operand views together.
TColor TlxFilterControlPainter::GetBackgroundColor() const {
  return lxFilterSkinColor(control_.LookAndFeel(), control_.Color());
}

// The font is selected through the control's buffer, not through the canvas argument, so the
// canvas passed in has to be that buffer's own.
void TlxFilterControlPainter::LinkText(TlxCanvas& canvas, int32_t font, int32_t x, int32_t y, std::string_view text) {
  control_.Buffer().SelectFont(font);
  // With a transparent background the second pass below does not wipe out the highlight drawn by
  // the first.
  canvas.Brush().SetStyle(bsClear);
  if (!control_.ViewInfo().Active) {
    // Inactive text is drawn twice, a light copy one pixel right and down and the shadow colour
    // over it, which gives the embossed look.
    canvas.Font().SetColor(clBtnHighlight);
    canvas.Canvas().TextOut(x + 1, y + 1, text);
    canvas.Font().SetColor(clBtnShadow);
  }
  canvas.Canvas().TextOut(x, y, text);
}

void TlxFilterControlPainter::PaintRow(TlxCanvas& canvas, TlxCustomRowViewInfo& row) {
  // The fill comes first, since it covers the whole row. A row that is neither group nor condition
  // gets just its button and level lines.
  canvas.FillRectColor(row.RowRect, GetBackgroundColor());
  canvas.AssignFont(control_.Font());
  control_.GetPainter()->PaintButton(canvas, row.ButtonRect, row.ButtonText, row.ButtonState);
  if (auto* group = dynamic_cast<TlxGroupViewInfo*>(&row)) {
    LinkText(canvas, kLxFilterControlFont, group->GroupCaptionRect.Left, group->GroupCaptionRect.Top + 1,
             group->Caption);
    LinkText(canvas, kLxFilterBoolOperatorFont, group->GroupOperatorRect.Left + 1, group->GroupOperatorRect.Top + 1,
             group->GroupOperatorText);
  } else if (auto* condition = dynamic_cast<TlxConditionViewInfo*>(&row)) {
    LinkText(canvas, kLxFilterItemFont, condition->ItemCaptionRect.Left + 1, condition->ItemCaptionRect.Top + 1,
             condition->ItemCaption);
    LinkText(canvas, kLxFilterOperatorFont, condition->OperatorCaptionRect.Left + 1,
             condition->OperatorCaptionRect.Top + 1, condition->OperatorCaption);
    // The list can hold a value even when the operator takes none, because FitOperands leaves one
    // there; hence the test of the operator as well as the count.
    TlxValuesViewInfo& values = condition->Values();
    if (condition->TakesOperands() && values.Count() > 0) {
      const TlxFilterBuilderHitInfo& focused = control_.Builder().FocusedInfo;
      for (int32_t i = 0; i < values.Count(); ++i) {
        const TlxValueInfo& value = values.Item(i);
        const bool highlighted =
            focused.Row == condition && focused.Kind == fhkOperand && focused.OperandIndex == i && control_.HasFocus();
        if (highlighted)
          canvas.FillRectColor(value.OperandRect, clWindow);
        if (auto* drawer = dynamic_cast<TlxCustomEditViewInfo*>(value.OperandViewInfo.get()))
          drawer->Draw(canvas);
        else
          LinkText(canvas, kLxFilterOperandFont, value.OperandRect.Left + 2, value.OperandRect.Top + 1,
                   lxFilterOperandText(*condition, value));
        // Separators stand between operands only: three list values give two commas, and the last
        // is followed by the closing bracket and the plus button.
        const bool last = i == values.Count() - 1;
        if (condition->IsRangeOperator() && !last)
          LinkText(canvas, kLxFilterOperatorFont, value.OperandRect.Right + 4, value.OperandRect.Top + 1,
                   values.Separator);
        if (condition->IsListOperator() && !last)
          LinkText(canvas, kLxFilterOperandFont, value.OperandRect.Right + 2, value.OperandRect.Top + 1, ", ");
      }
      if (condition->IsListOperator()) {
        // The count was tested above, so there is a last item.
        const TRect& last_rect = values.Item(values.Count() - 1).OperandRect;
        LinkText(canvas, kLxFilterOperandFont, condition->OperatorCaptionRect.Right + 4,
                 condition->OperatorCaptionRect.Top, "(");
        LinkText(canvas, kLxFilterOperandFont, last_rect.Right + 3, last_rect.Top + 1, ")");
        // LinkText left the operand font selected; the button needs the control's font again.
        canvas.AssignFont(control_.Font());
        control_.GetPainter()->PaintButton(canvas, values.PlusButtonRect, "+", values.PlusButtonState);
      }
    }
  }
  // Drawn after the row's fill, which would cover the lines. A level above 0 also guarantees the
  // parent that PaintLevelLines dereferences.
  if (control_.Builder().ShowLevelLines() && row.Level > 0)
    PaintLevelLines(canvas, row);
}

void TlxFilterControlPainter::PaintLevelLines(TlxCanvas& canvas, TlxCustomRowViewInfo& row) {
  HDC dc = canvas.Handle();
  // Brings the text and background colours back when the method ends, so later drawing does not
  // inherit those of the pattern.
  TSavedDCState saved(dc);
  // The pattern's 0-pixels take the text colour, its 1-pixels the
  // background colour.
  SetTextColor(dc, ColorToRGB(GetBackgroundColor()) & 0xFFFFFF);
  SetBkColor(dc, ColorToRGB(cl3DDkShadow) & 0xFFFFFF);
  HBRUSH brush = lxFilterDottedBrush();
  auto line = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const RECT rect{left, top, right, bottom};
    // Skips empty spans, as when the row's button starts 3 pixels or less to the right of the
    // vertical line.
    if (right > left && bottom > top)
      FillRect(dc, &rect, brush);
  };
  // With a parent button at 8 and, for this row, a button 20 wide at 30, top 40 and height 21, x
  // is 18: the line runs down from 40 to 50, then across from 18 to 27.
  const int32_t half_button = row.ButtonRect.Width() / 2;
  const int32_t half_row = row.RowRect.Height() / 2;
  const int32_t x = row.Parent()->ButtonRect.Left + half_button;
  const int32_t top = row.RowRect.Top;
  line(x, top, x + 1, top + half_row);
  // A last child stops at the middle and forms a corner. Others continue to the row's end; the
  // added 1 makes up the pixel lost in halving an odd height, here 40 + 20 + 1 = 61.
  if (!row.IsLastChild())
    line(x, top + half_row, x + 1, top + 2 * half_row + 1);
  line(x, top + half_row, row.ButtonRect.Left - 3, top + half_row + 1);
  for (TlxCustomRowViewInfo* ancestor = row.Parent(); ancestor != nullptr && ancestor->Parent() != nullptr;
       ancestor = ancestor->Parent()) {
    // An ancestor with siblings further down needs its line carried through this row at full
    // height; below a last child there is nothing left to connect. The loop ends before the root,
    // which has no parent to hang from.
    if (ancestor->IsLastChild())
      continue;
    const int32_t ancestor_x = ancestor->Parent()->ButtonRect.Left + half_button;
    line(ancestor_x, top, ancestor_x + 1, row.RowRect.Bottom);
  }
}

void TlxFilterControlPainter::Paint(TlxFilterCanvasMeasurer& buffer, HDC target) {
  TlxFilterBuilder& builder = control_.Builder();
  TlxFilterControlViewInfo& view_info = builder.ViewInfo();
  const TRect bounds = control_.ClientBounds();
  buffer.SetSize(control_.Width(), control_.Height());
  TlxCanvas& canvas = buffer.BufferCanvas();
  // The bitmap still holds the previous painting, so all of it is cleared.
  canvas.FillRectColor(Rect(0, 0, control_.Width(), control_.Height()), GetBackgroundColor());
  const auto& rows = builder.RowList();
  // A negative top row counts as 0, and one past the end draws no rows.
  for (size_t i = static_cast<size_t>(std::max(builder.TopRow(), 0)); i < rows.size(); ++i) {
    TlxCustomRowViewInfo& row = *rows[i];
    // Rows are taken from top to bottom, so the first that starts at or below the client area ends
    // the loop.
    if (row.RowRect.Top >= bounds.Bottom)
      break;
    PaintRow(canvas, row);
  }
  // The rows leave other fonts selected. The footer comes after them and so covers any part of a
  // row that reaches into it.
  canvas.AssignFont(control_.Font());
  control_.GetPainter()->PaintButton(canvas, view_info.FooterButtonRect, view_info.FooterCaption,
                                     view_info.FooterButtonState);
  if (!view_info.FocusRect.IsEmpty() && control_.HasFocus())
    canvas.DrawFocusFrame(view_info.FocusRect);
  // After everything else, so that nothing drawn near the edges overlaps the border.
  control_.GetPainter()->PaintBorder(canvas, Rect(0, 0, control_.Width(), control_.Height()));
  BitBlt(target, 0, 0, control_.Width(), control_.Height(), canvas.Handle(), 0, 0, SRCCOPY);
}
