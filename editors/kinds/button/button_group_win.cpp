/*
 * Calculates, measures and paints the buttons of a group box, and keeps one child window per item
 * in an editor that has a window. The view data fills a view info with captions, bounds and
 * states; the control then moves its children to those bounds, while a cell without a window or a
 * copy of the picture paints them from the same figures. Changes of properties, style, enabling or
 * cursor end in UpdateButtons, which first matches the number of children to the items and then
 * refreshes their look. Input of the children is routed back to the group in the group's
 * coordinates.
 */
#include "editors/kinds/button/button_group_win.h"

#include <algorithm>
#include <limits>

#include "editors/core/edit_style_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

constexpr TlxCanvasTextFlags kSingleLineFlags = 609;
// Used as it stands for drawing; MeasureContentSize replaces the vertical centring before it
// measures with it.
constexpr TlxCanvasTextFlags kWrappedFlags = 1697;
// The paint flag that asks for multi-line captions.
constexpr uint32_t kMultiLinePaintFlag = 2;

bool IsPointIn(const TRect& rect, const TPoint& point) { return rect.Contains(point); }

}  // namespace

// --- TlxCustomButtonGroupProperties (Windows classes) --------------------------------------------

const TClass* TlxCustomButtonGroupProperties::GetEditControlClass() const { return &TlxCustomButtonGroup::kClass; }

// Pairs the class with a function that makes an instance, so that the caller can create the view
// data without knowing its type.
TlxEditViewDataClass TlxCustomButtonGroupProperties::GetViewDataClass() const {
  return {&TlxButtonGroupViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxButtonGroupViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomButtonGroupProperties::GetViewInfoClass() const {
  return {&TlxButtonGroupViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxButtonGroupViewInfo>(); }};
}

// --- TlxGroupBoxButtonViewInfo -------------------------------------------------------------------

TRect TlxGroupBoxButtonViewInfo::GetGlyphRect(const TSize& glyph_size, bool glyph_at_left,
                                              bool /*painting_copy*/) const {
  // Centres the glyph in the height of the button: 13 pixels in a button of 20 start (20 - 13) / 2
  // = 3 below its top. At the right side the glyph ends exactly at the button's right edge.
  const int32_t top = Bounds.Top + (Bounds.Height() - glyph_size.cy) / 2;
  const int32_t left = glyph_at_left ? Bounds.Left : Bounds.Right - glyph_size.cx;
  return TRect(left, top, left + glyph_size.cx, top + glyph_size.cy);
}

// --- TlxButtonGroupViewInfo ----------------------------------------------------------------------

void TlxButtonGroupViewInfo::SetGroupButtonCount(int32_t count) {
  // The old view infos go before the new ones are made, so a reference taken from GroupButton
  // earlier must be fetched again after this call.
  Buttons.clear();
  for (int32_t i = 0; i < count; ++i)
    Buttons.push_back(CreateButtonViewInfo());
}

void TlxButtonGroupViewInfo::RenderFrame(TlxCanvas& canvas) {
  // The frame comes first, so that the buttons are drawn over it and not covered by it.
  TlxGroupBoxViewInfo::RenderFrame(canvas);
  if (PaintsButtons)
    DrawButtons(canvas);
}

void TlxButtonGroupViewInfo::PaintButton(TlxCanvas& canvas, int32_t index) {
  const TlxGroupBoxButtonViewInfo& button = GroupButton(index);
  // The glyph's place is settled before anything is drawn, because background, glyph and caption
  // all depend on it. The background has to precede the other two, which it would otherwise paint
  // over; a copy of the picture gets no button background here.
  const TRect glyph = button.GetGlyphRect(GetButtonGlyphSize(), GlyphAtLeft, PaintingCopy);
  if (!PaintingCopy)
    DrawEditBackground(canvas, button.Bounds, IsButtonGlyphTransparent(button), glyph);
  DrawButtonGlyph(canvas, button, glyph);
  DrawButtonCaption(canvas, button, glyph);
}

// --- TlxButtonGroupViewData ----------------------------------------------------------------------

bool TlxButtonGroupViewData::IsButtonNativeStyle(const TlxLookAndFeel* look_and_feel) {
  // All three must hold: a look and feel is given, it asks for the native style, and a theme for
  // buttons is available. Null therefore means not native.
  return look_and_feel != nullptr && look_and_feel->NativeStyle() && lxThemeAvailableFor(totButton);
}

TlxCanvasTextFlags TlxButtonGroupViewData::GetDrawTextFlags() const {
  // Captions wrap only when the paint flags allow several lines and the properties ask for it;
  // either one alone leaves them on a single line.
  const bool multi_line = (PaintFlags & kMultiLinePaintFlag) != 0;
  return multi_line && GroupProperties().WordWrap() ? kWrappedFlags : kSingleLineFlags;
}

void TlxButtonGroupViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                       TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  TlxGroupBoxViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  // A view info of another type keeps what the base class has calculated and gets no button
  // settings.
  auto* group_info = dynamic_cast<TlxButtonGroupViewInfo*>(&view_info);
  if (group_info == nullptr)
    return;
  group_info->ButtonTextFlags = GetDrawTextFlags();
  group_info->ButtonMargins = GetButtonMargins();
  // An editor window shows its children as the buttons; only a copy of
  // its picture (and a window-less cell) paints them.
  group_info->PaintingCopy = Edit != nullptr && Edit->IsPaintingCopy();
  group_info->PaintsButtons = Edit == nullptr || group_info->PaintingCopy;
}

TlxEditButtonStyle TlxButtonGroupViewData::ButtonStyle(const TlxButtonGroupViewInfo& view_info) const {
  TlxCustomEditStyle* style = GetEditStyle();
  // An in-place editor takes its button style from the look and feel, and a missing one counts as
  // standard, which gives 3D buttons.
  if (IsInplace()) {
    const TlxLookAndFeel* look_and_feel = style->LookAndFeel();
    switch (look_and_feel != nullptr ? look_and_feel->Kind() : lfStandard) {
      case lfFlat:
        return btsFlat;
      case lfUltraFlat:
        return btsUltraFlat;
      case lfOffice11:
        return btsOffice11;
      default:
        return bts3D;
    }
  }
  // Outside in-place editing the border decides. The two special borders of the style are tested
  // first and win over the border recorded in the view info, which only chooses between flat and
  // 3D.
  const TlxEditBorderStyle border = style->GetBorderStyle();
  if (border == ebsUltraFlat)
    return btsUltraFlat;
  if (border == ebsOffice11)
    return btsOffice11;
  switch (view_info.EditBorderStyle) {
    case ebsSingle:
    case ebsThick:
    case ebsFlat:
      return btsFlat;
    default:
      return bts3D;
  }
}

void TlxButtonGroupViewData::PrepareButtonViewInfos(TlxButtonGroupViewInfo& view_info) {
  const TlxButtonGroupItems& items = GroupProperties().Items();
  // Needs at least one item, which CalculateButtonsViewInfo makes sure of, as the row count is a
  // divisor below. Buttons run down the columns: with two rows, index 3 is in column 3 / 2 = 1 and
  // row 3 % 2 = 1.
  const int32_t rows = GroupProperties().GetRowCount();
  const TlxEditButtonStyle style = ButtonStyle(view_info);
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    TlxGroupBoxButtonViewInfo& button = view_info.GroupButton(i);
    button.Transparent = !view_info.EraseOnInvalidate;
    button.Style = style;
    button.Caption = items.GetItem(i)->Caption();
    button.Column = i / rows;
    button.Row = i % rows;
  }
}

void TlxButtonGroupViewData::CalculateButtonPositions(TlxCanvas& /*canvas*/, TlxButtonGroupViewInfo& view_info) {
  TlxButtonGroupMetrics metrics;
  // No canvas is passed here, while MeasureContentSize passes one, so an implementation of
  // GetButtonMetrics has to work with null too.
  GetButtonMetrics(nullptr, metrics);
  const TRect extent = GetContentExtent(view_info);
  TlxButtonGroupGrid grid;
  // The extent is a width on each side, not a rectangle: bounds of 0, 0, 200, 100 with an extent
  // of 5, 15, 5, 5 leave a content of 5, 15, 195, 95.
  grid.Content = TRect(LastBounds.Left + extent.Left, LastBounds.Top + extent.Top, LastBounds.Right - extent.Right,
                       LastBounds.Bottom - extent.Bottom);
  grid.Columns = GroupProperties().GetColumnCount();
  grid.Rows = GroupProperties().GetRowCount();
  grid.ColumnOffset = metrics.ColumnOffset;
  grid.ColumnCorrection = metrics.ColumnCorrection;
  grid.ColumnSpacing = metrics.ColumnSpacing;
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    TlxGroupBoxButtonViewInfo& button = view_info.GroupButton(i);
    button.Bounds = lxButtonGroupButtonBounds(grid, i);
    button.VisibleBounds = button.Bounds;
  }
}

void TlxButtonGroupViewData::CalculateButtonsViewInfo(TlxCanvas& canvas, const TRect& /*bounds*/, const TPoint& point,
                                                      int32_t button, TShiftState shift,
                                                      TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  auto* group_info = dynamic_cast<TlxButtonGroupViewInfo*>(&view_info);
  if (group_info == nullptr)
    return;
  // The view infos are made anew to the number of items, which lets the following steps use one
  // index for both. The order of those steps matters, since the states compare the mouse point
  // with the bounds set just before.
  const int32_t count = GroupProperties().Items().Count();
  group_info->SetGroupButtonCount(count);
  if (count == 0)
    return;
  PrepareButtonViewInfos(*group_info);
  CalculateButtonPositions(canvas, *group_info);
  CalculateButtonStates(point, button, shift, *group_info, is_mouse_event);
}

void TlxButtonGroupViewData::CalculateButtonStates(const TPoint& point, int32_t button, TShiftState shift,
                                                   TlxButtonGroupViewInfo& view_info, bool is_mouse_event) const {
  // Saved before the fields are reset below. While the mouse moves with the left button held, no
  // button code says which one was pressed, and this index keeps that button pressed as long as
  // the point is inside it. Without a mouse event there is nothing to carry on.
  const int32_t old_pressed = is_mouse_event ? view_info.PressedButton : -1;
  view_info.ButtonReallyPressed = false;
  view_info.PressedButton = -1;
  view_info.HotButton = -1;
  TlxCustomEditStyle* style = GetEditStyle();
  const bool native = IsButtonNativeStyle(style->LookAndFeel());
  const TlxEditButtonTransparency transparency = style->GetButtonTransparency();
  const bool left = shift.Contains(ssLeft);
  // The left button alone, also in a double click. With Ctrl or Shift held the set differs, and
  // such a click does not press the button.
  const bool plain_left = shift == TShiftState{ssLeft} || shift == TShiftState{ssLeft, ssDouble};
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    TlxGroupBoxButtonViewInfo& item = view_info.GroupButton(i);
    const uint8_t was = item.State;
    item.ButtonIndex = i;
    item.NativeStyle = native;
    // The middle setting makes a button transparent only while the editor is neither focused nor
    // shown as selected.
    item.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !Focused && !SelectedForDisplay);
    item.BackgroundColor = view_info.BackgroundColor;
    const bool down = IsButtonDown(view_info, i);
    // The tests go by priority: a disabled editor overrides everything, and a button that is down
    // skips the test of the point, so that it shows as pressed wherever the mouse is, also at
    // design time.
    if (!Enabled) {
      item.State = kLxButtonStateDisabled;
    } else if (!down && (Designing || !IsPointIn(item.Bounds, point))) {
      item.State = kLxButtonStateNormal;
    } else {
      // The left button is held, no new click has come, and the point is in the button that has
      // the capture. That button may be pressed again without another click, provided
      // CanPressButton agrees.
      const bool re_entered =
          button == kLxNoMouseButton && left && was == kLxButtonStateNormal && GetCapturedButtonIndex() == i;
      const bool held = was == kLxButtonStatePressed && left;
      if (down || (button == mbLeft && plain_left) || held || re_entered)
        view_info.ButtonReallyPressed = true;
      // An empty shift state is required, so a held key or mouse button keeps a button from
      // turning hot.
      if (!down && shift.Empty() && !re_entered) {
        item.State = kLxButtonStateHot;
        view_info.HotButton = i;
      } else if (down || (re_entered && CanPressButton(view_info, i)) ||
                 (plain_left && ((button == mbLeft && CanPressButton(view_info, i)) || i == old_pressed)) || held) {
        item.State = kLxButtonStatePressed;
        // When several buttons are down, the last of them remains recorded here.
        view_info.PressedButton = i;
      } else {
        item.State = kLxButtonStateNormal;
      }
    }
    // Comes last in the loop because the state, the native flag and the transparency have to be
    // final by then.
    CalculateButtonNativeState(view_info, item);
  }
}

void TlxButtonGroupViewData::MeasureFrameFromViewInfo(TlxCanvas& /*canvas*/, const TlxCustomEditViewInfo& /*view_info*/,
                                                      TSize& size, TSize& min_content_size) const {
  // The frame is reported as nothing because MeasureContentSize adds its own share of it: the
  // frame width when the width is free, the border's height when the width is given.
  size = TSize{0, 0};
  min_content_size = TSize{0, 0};
}

TSize TlxButtonGroupViewData::MeasureContentSize(TlxCanvas& canvas, const Variant& /*edit_value*/,
                                                 const TlxEditSizeProperties& limits) const {
  // The font has to be selected before the metrics and the texts are measured, or the sizes would
  // belong to whatever font the canvas had before.
  if (TFont* font = GetEditStyle()->GetTextFont())
    canvas.AssignFont(*font);
  const int32_t insets = TextParams.Margins.Top + TextParams.Margins.Bottom + TextParams.VerticalCorrection;
  TlxButtonGroupMetrics metrics;
  GetButtonMetrics(&canvas, metrics);
  // The sample has a capital and a descender, so the line height does not depend on the letters in
  // the captions.
  const int32_t line_height = canvas.MeasureTextHeight("Zg") + insets;
  const TlxButtonGroupItems& items = GroupProperties().Items();
  const int32_t count = items.Count();
  // An empty group still takes the height of one line, and leaving here keeps the row and column
  // counts from being asked without items.
  if (count == 0)
    return TSize{limits.Width < 0 ? 0 : limits.Width, line_height};
  const int32_t columns = GroupProperties().GetColumnCount();
  const int32_t rows = GroupProperties().GetRowCount();
  // A negative width means that the width is free. All columns then get the width of the widest
  // caption, on one line: a caption of 40, a gap of 4 and a glyph of 13 in three columns, with a
  // spacing of 2 and a frame of 6, make 57 * 3 + 2 * 2 + 6 = 181.
  if (limits.Width < 0) {
    int32_t widest = 0;
    for (int32_t i = 0; i < count; ++i)
      widest = std::max(widest, canvas.MeasureTextWidth(items.GetItem(i)->Caption()));
    const int32_t width = (widest + metrics.GlyphTextGap + metrics.GlyphWidth) * columns +
                          (columns - 1) * metrics.ColumnSpacing + metrics.FrameWidth;
    return TSize{width, rows * std::max(metrics.GlyphHeight, line_height)};
  }
  // What one column leaves for text: a width of 200 less 2 on either side and one spacing of 6
  // gives 190 / 2 = 95 for each of two columns, and a glyph of 13 with an offset of 3 leaves 79.
  // The minimum of 1 keeps the rectangle valid in a very narrow group.
  const int32_t caption_width = std::max(1, (limits.Width - InplaceFrameExtent.Left - InplaceFrameExtent.Right +
                                             metrics.WidthCorrection - (columns - 1) * metrics.ColumnSpacing) /
                                                    columns -
                                                metrics.GlyphWidth - metrics.GlyphLeftOffset);
  int32_t row_height = line_height;
  if (GroupProperties().WordWrap()) {
    // Text is measured from the top because the rectangle is given a practically unlimited height,
    // in which centring has no meaning. Half the largest integer leaves room for arithmetic on its
    // edges.
    const TlxCanvasTextFlags flags = static_cast<TlxCanvasTextFlags>((kWrappedFlags & ~lxtfCenterY) | lxtfTop);
    for (int32_t i = 0; i < count; ++i) {
      const std::string& caption = items.GetItem(i)->Caption();
      if (caption.empty())
        continue;
      TRect rect(0, 0, caption_width, std::numeric_limits<int32_t>::max() / 2);
      canvas.CalcTextRect(caption, rect, flags);
      // The rows share one height, so the tallest wrapped caption sets it for all of them.
      row_height = std::max(row_height, rect.Height() + insets);
    }
  }
  int32_t height = rows * row_height;
  // An in-place editor is measured without the border.
  if (!IsInplace()) {
    const TRect extent = GetBorderExtent();
    height += extent.Top + extent.Bottom;
  }
  return TSize{limits.Width, height};
}

// --- TlxCustomButtonGroup ------------------------------------------------------------------------

TlxCustomButtonGroup::TlxCustomButtonGroup(TComponent* owner, const TClass& properties_class)
    : TlxCustomGroupBox(owner, properties_class) {
  SetAutoSize(false);
  SetTabStop(true);
  // Cleared last: until then HandleStyleChange leaves the children alone and Focused does not look
  // for them.
  creating_ = false;
}

// The children go while the group's own members still exist, since RemoveButton needs the list. A
// count of 0 also bypasses the single-item branch.
TlxCustomButtonGroup::~TlxCustomButtonGroup() { SynchronizeButtonCount(0); }

int32_t TlxCustomButtonGroup::IndexOfButton(const TWinControl* button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  return it == buttons_.end() ? -1 : static_cast<int32_t>(it - buttons_.begin());
}

// Only takes the button off the list and does not delete it; a button that is not listed is
// ignored.
void TlxCustomButtonGroup::RemoveButton(TWinControl* button) {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  if (it != buttons_.end())
    buttons_.erase(it);
}

void TlxCustomButtonGroup::ArrangeButtons() {
  const TlxButtonGroupViewInfo& info = ButtonGroupViewInfo();
  // Children and view infos can differ in number for a moment, for example while an item is being
  // removed, so only the pairs that exist are placed.
  const int32_t count = std::min(ButtonCount(), info.ButtonCount());
  for (int32_t i = 0; i < count; ++i) {
    const TRect& bounds = info.Button(i).Bounds;
    Button(i)->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
}

void TlxCustomButtonGroup::InitButton(TWinControl* button) {
  button->SetShowHint(false);
  button->SetParent(this);
  RouteChildEvents(button);
}

void TlxCustomButtonGroup::RouteChildEvents(TWinControl* button) {
  // The group answers for its children: their input reaches its handlers
  // in its own coordinates.
  button->OnDragDrop = [this, button](TObject* source, TObject*, int32_t x, int32_t y) {
    // A child reports points from its own corner: x = 5 in a button whose Left is 100 becomes 105
    // in the group. The position is read when the event comes, so it stays right after the buttons
    // are rearranged.
    DragDrop(source, x + button->Left(), y + button->Top());
  };
  button->OnDragOver = [this, button](TObject*, TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
    DragOver(source, x + button->Left(), y + button->Top(), state, accept);
  };
  // The key is passed by reference, so a handler of the group that sets it to 0 also uses it up
  // for the child.
  button->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
  button->OnKeyPress = [this](TObject*, char16_t& key) { KeyPress(key); };
  button->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState shift) { KeyUp(key, shift); };
  button->OnMouseDown = [this, button](TObject*, TMouseButton mouse_button, TShiftState shift, int32_t x, int32_t y) {
    MouseDown(mouse_button, shift, x + button->Left(), y + button->Top());
  };
  button->OnMouseMove = [this, button](TObject*, TShiftState shift, int32_t x, int32_t y) {
    MouseMove(shift, x + button->Left(), y + button->Top());
  };
  button->OnMouseUp = [this, button](TObject*, TMouseButton mouse_button, TShiftState shift, int32_t x, int32_t y) {
    MouseUp(mouse_button, shift, x + button->Left(), y + button->Top());
  };
  // The wheel is the exception: it is not routed to the group but marked as not handled.
  button->OnMouseWheel = [](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = false; };
}

void TlxCustomButtonGroup::SynchronizeButtonCount(int32_t count) {
  const TlxButtonGroupItems& items = GroupProperties().Items();
  // During a single-item report only the child concerned is made or deleted and the others keep
  // their windows. A mere change of an item needs neither; UpdateButtons does the rest.
  if (items.Notifying() && count > 0) {
    const int32_t index = items.ChangedIndex();
    if (items.ChangeKind() == TlxButtonGroupChange::kAdded) {
      if (TWinControl* button = CreateButton())
        InitButton(button);
      return;
    }
    if (items.ChangeKind() == TlxButtonGroupChange::kRemoved && index >= 0 && index < ButtonCount())
      delete Button(index);
    return;
  }
  if (count == ButtonCount())
    return;
  // Aligning is held back while many children come or go, and the scope exit resumes it on the
  // early return as well.
  DisableAlign();
  TScopeExit enable_align([this] { EnableAlign(); });
  while (ButtonCount() > count)
    delete buttons_.back();
  while (ButtonCount() < count) {
    TWinControl* button = CreateButton();
    if (button == nullptr)
      return;
    InitButton(button);
  }
}

void TlxCustomButtonGroup::UpdateButtons() {
  const TlxButtonGroupItems& items = GroupProperties().Items();
  // Comes first because the loops below work on the children that exist after it.
  SynchronizeButtonCount(items.Count());
  // While an item is being removed it is still counted: the report that
  // follows at once brings the rest in step.
  if (items.Notifying() && items.ChangeKind() == TlxButtonGroupChange::kRemoved)
    return;
  RefreshFromCursor(false);
  const int32_t count = std::min(ButtonCount(), items.Count());
  for (int32_t i = 0; i < count; ++i)
    Button(i)->SetEnabled(Enabled() && items.GetItem(i)->Enabled());
  // A button is usable only when both the group and its item are enabled, which the loop above has
  // settled; the styles and the cursor are the same for all buttons.
  UpdateButtonStyles();
  for (TWinControl* button : buttons_)
    button->SetCursor(Cursor());
}

void TlxCustomButtonGroup::UpdateButtonStyles() {
  TlxContainerStyle* current = GetCurrentStyle();
  TFont* normal_font = GetStyle()->GetTextFont();
  TFont* current_font = current != nullptr ? current->GetTextFont() : nullptr;
  for (TWinControl* button : buttons_) {
    if (current != nullptr)
      button->SetColor(current->GetColor());
    if (normal_font == nullptr)
      continue;
    // Assigning the font replaces its colour too, so the colour of the current style must be set
    // afterwards. Face and size thus stay those of the normal style, whatever state the group is
    // in.
    button->Font().Assign(normal_font);
    if (current_font != nullptr)
      button->Font().SetColor(current_font->Color());
  }
}

int32_t TlxCustomButtonGroup::GetButtonIndexAt(const TPoint& point) const {
  // Tests the calculated bounds and not the child windows, so it depends on the last calculation;
  // the point is in the group's coordinates.
  const TlxButtonGroupViewInfo& info = ButtonGroupViewInfo();
  for (int32_t i = 0; i < info.ButtonCount(); ++i)
    if (info.Button(i).Bounds.Contains(point))
      return i;
  return -1;
}

int32_t TlxCustomButtonGroup::GetFocusedButtonIndex() const {
  for (int32_t i = 0; i < ButtonCount(); ++i)
    if (Button(i)->Focused())
      return i;
  return -1;
}

bool TlxCustomButtonGroup::Focused() const {
  // The group counts as focused while one of its children has the focus, so moving between the
  // buttons does not look like leaving the editor.
  if (TlxCustomGroupBox::Focused())
    return true;
  return !creating_ && GetFocusedButtonIndex() >= 0;
}

bool TlxCustomButtonGroup::IsChildControlDC(HDC dc) {
  // The null test matters because a button without a device context could otherwise match a null
  // argument.
  for (int32_t i = 0; i < ButtonCount(); ++i)
    if (dc != nullptr && GetButtonDC(i) == dc)
      return true;
  return false;
}

bool TlxCustomButtonGroup::RecalculateAndInvalidate(const TPoint& point, int32_t button_code, bool mouse_event,
                                                    TShiftState shift) {
  // The base class calculates the new bounds first; only then can the children be moved to them.
  // The result speaks of the calculation alone.
  const bool changed = TlxCustomGroupBox::RecalculateAndInvalidate(point, button_code, mouse_event, shift);
  ArrangeButtons();
  return changed;
}

void TlxCustomButtonGroup::ActivateByMouse(TShiftState shift, int32_t x, int32_t y,
                                           std::unique_ptr<TlxCustomEditData>& edit_data) {
  // Activation comes first, and without a window after it there is no child to click.
  Activate(edit_data);
  if (!HandleAllocated())
    return;
  // The point arrives in the parent's coordinates and goes through the screen's to the group's
  // own, in which the button bounds are kept.
  TPoint point(x, y);
  if (Parent() != nullptr)
    point = ScreenToClient(Parent()->ClientToScreen(point));
  const int32_t index = GetButtonIndexAt(point);
  if (index < 0 || index >= ButtonCount() || !Button(index)->HandleAllocated())
    return;
  TWinControl* button = Button(index);
  // The message names the middle of the button, not the real point: 40, 10 in a button of 80 by
  // 20. It goes out as a press while the left button is still held and as a release otherwise.
  const LPARAM center = MAKELPARAM(button->Width() / 2, button->Height() / 2);
  const WPARAM keys = lxShiftToMouseKeys(shift);
  SendMessageW(button->Handle(), shift.Contains(ssLeft) ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys, center);
}

void TlxCustomButtonGroup::PropertiesChanged(TlxCustomEditProperties* properties) {
  // While the component is being read the children are left alone, and Loaded catches up. This
  // call runs inside the items' report, which is when SynchronizeButtonCount can see which item
  // changed.
  if (!ComponentState().Contains(csReading))
    UpdateButtons();
  TlxCustomGroupBox::PropertiesChanged(properties);
}

void TlxCustomButtonGroup::HandleStyleChange(TObject* style) {
  TlxCustomGroupBox::HandleStyleChange(style);
  if (!creating_)
    UpdateButtons();
}

void TlxCustomButtonGroup::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  const int32_t focused = GetFocusedButtonIndex();
  if (focused >= 0 && (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)) {
    const TlxButtonGroupMove move = key == VK_LEFT    ? TlxButtonGroupMove::kLeft
                                    : key == VK_UP    ? TlxButtonGroupMove::kUp
                                    : key == VK_RIGHT ? TlxButtonGroupMove::kRight
                                                      : TlxButtonGroupMove::kDown;
    // The smaller of the two counts makes sure that the target has a child window, and the row
    // count is asked only when there are items.
    const int32_t count = GroupProperties().Items().Count();
    const int32_t target = count > 0 ? lxButtonGroupMoveFocus(focused, std::min(count, ButtonCount()),
                                                              GroupProperties().GetRowCount(), move)
                                     : -1;
    if (target >= 0) {
      Button(target)->SetFocus();
      // A zero key tells the base class below that the arrow has been used. When the focus stays,
      // the key goes on unchanged.
      key = 0;
    }
  }
  TlxCustomGroupBox::ProcessEditKeyDown(key, shift);
}

void TlxCustomButtonGroup::CreateWnd() {
  TlxCustomGroupBox::CreateWnd();
  // Follows the base class so that the window exists when the children are put in it; the value is
  // shown last, once there are buttons to show it.
  UpdateButtons();
  RefreshDisplayValue();
}

void TlxCustomButtonGroup::Loaded() {
  TlxCustomGroupBox::Loaded();
  // Makes up for the changes that PropertiesChanged passed over during reading.
  UpdateButtons();
  RefreshDisplayValue();
}

void TlxCustomButtonGroup::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_ENABLEDCHANGED:
      // The base class handles the message first, so that UpdateButtons hands the group's new
      // state on to the children.
      TlxCustomGroupBox::WndProc(message);
      UpdateButtons();
      return;
    case CM_CURSORCHANGED:
      TlxCustomGroupBox::WndProc(message);
      UpdateButtons();
      return;
    case CM_CHILDKEY: {
      // Arrows move between the children by columns and rows and never
      // leave the group; the form's dialog keys would run through the
      // children in a line.
      const uint16_t key = TKeyMessage(message).CharCode();
      if ((key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) && GetFocusedButtonIndex() >= 0) {
        // A copy is passed because ProcessEditKeyDown may set it to 0. The result is 1 even when
        // the focus stays, so an arrow at the edge of the group ends here.
        uint16_t moved = key;
        ProcessEditKeyDown(moved, KeyboardStateToShiftState());
        message.Result = 1;
        return;
      }
      break;
    }
    case WM_WINDOWPOSCHANGED:
      TlxCustomGroupBox::WndProc(message);
      // A transparent group shows what lies behind it, which changes with its place, so the group
      // and its children are all painted again.
      if (!IsBeingDestroyed() && IsTransparentBackground() && HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
      return;
    default:
      break;
  }
  TlxCustomGroupBox::WndProc(message);
}
