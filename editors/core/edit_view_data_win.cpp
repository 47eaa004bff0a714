/*
 * Turns an editor's properties, style and pointer position into a filled view info, and measures
 * the size an editor needs. Calculate settles the state first, because the state selects the style
 * that the borders, colours and buttons are then read from. The buttons are laid out next, and the
 * client rectangle is what they and the border leave over. MeasureEditSize runs the same
 * calculation on unbounded bounds and reads the frame's size back from the result. The view info
 * also carries memory between calls: the previous border and button states influence the next
 * calculation.
 */
#include "editors/core/edit_view_data_win.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_button_layout.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_paint_rules.h"
#include "editors/core/edit_paint_utils_win.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// Calculate masks the shift state with this set, so that a held Ctrl or Shift key does not defeat
// the exact comparisons in IsLeftOnly.
const TShiftState kMouseShift = TShiftState{ssLeft, ssRight, ssMiddle, ssDouble};

// The extent is a rectangle used as four widths, one for each side. A rectangle (0, 0, 100, 20)
// with extent (2, 2, 2, 2) becomes (2, 2, 98, 18). Nothing is clamped, so an extent larger than
// the rectangle turns it inside out.
TRect Deflate(const TRect& rect, const TRect& extent) {
  return TRect(rect.Left + extent.Left, rect.Top + extent.Top, rect.Right - extent.Right, rect.Bottom - extent.Bottom);
}

// Compares whole sets: left together with right is not left only. The second form accepts the
// press that makes a double click.
bool IsLeftOnly(TShiftState shift) { return shift == TShiftState{ssLeft} || shift == TShiftState{ssLeft, ssDouble}; }

// ssDouble is left out on purpose of the test: it describes a click and does not say that a button
// is down.
bool HoldsMouseButton(TShiftState shift) { return !(shift * TShiftState{ssLeft, ssRight, ssMiddle}).Empty(); }

// Whether the only visible button is a drop-down arrow.
bool HasLoneDropDownButton(const TlxEditButtons& buttons) {
  if (buttons.CountVisible() != 1)
    return false;
  for (int32_t i = 0; i < buttons.Count(); ++i)
    if (const TlxEditButton* button = buttons.GetButton(i); button->Visible())
      return button->Kind() == bkDown;
  return false;
}

}  // namespace

// The properties must not be null, because InitFromProperties reads the buttons and the alignment
// from them at once. The style may be null, but then only work that needs no style is possible.
TlxCustomEditViewData::TlxCustomEditViewData(TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
                                             bool inplace)
    : properties_(properties), style_(style), inplace_(inplace) {
  InitFromProperties();
}

bool TlxCustomEditViewData::IsNativeStyle(const TlxLookAndFeel* look_and_feel) {
  return look_and_feel != nullptr && look_and_feel->NativeStyle() && lxThemeAvailableFor(totEdit);
}

void TlxCustomEditViewData::InitFromProperties() {
  // Decoding and measuring a cell value need no style, so a view data made
  // only for them may come without one.
  NativeStyle = style_ != nullptr && IsNativeStyle(style_->LookAndFeel());
  SkinPainter = style_ != nullptr ? lxGetSkinPainter(style_->LookAndFeel()) : nullptr;
  // The number is cached here and sizes the button records later, so InitFromProperties has to run
  // again after buttons are added, removed, shown or hidden.
  VisibleButtonCount = properties_->Buttons()->CountVisible();
  TlxEditAlignment* alignment = properties_->GetAlignment();
  HorzAlignment = alignment->Horz();
  VertAlignment = alignment->Vert();
  PrepareTextParams(TextParams);
}

// The fourth value is the bottom margin: a stand-alone editor keeps 3 below the text, an in-place
// one only 1.
TRect TlxCustomEditViewData::GetTextMargins() const { return inplace_ ? TRect(1, 1, 1, 1) : TRect(1, 1, 1, 3); }

void TlxCustomEditViewData::PrepareTextParams(TlxEditTextParams& params) const {
  params.Margins = GetTextMargins();
  // Both margin sets have 1 at the left and 1 at the right, so the correction is 3 - 1 - 1 = 1.
  params.HorizontalCorrection = 3 - params.Margins.Left - params.Margins.Right;
  // Count includes hidden buttons, so an in-place native editor gets the extra unit even when none
  // of its buttons shows.
  params.VerticalCorrection = NativeStyle && inplace_ && properties_->Buttons()->Count() > 0 ? 1 : 0;
  params.TextRect = TRect();
  params.Flags = kLxTextParamsPressedContentMoves;
}

namespace {

// Whether `point` lies in `bounds` widened by `extent`, measured in 64 bits:
// a host's extent may be as wide as it likes without wrapping round.
bool LiesInTrackingBounds(const TRect& bounds, const TRect& extent, const TPoint& point) {
  const int64_t x = point.X;
  const int64_t y = point.Y;
  // Left and top are inclusive, right and bottom exclusive. With Right 100 and an extent of 2, x =
  // 101 is inside and x = 102 is outside.
  return x >= int64_t{bounds.Left} - extent.Left && x < int64_t{bounds.Right} + extent.Right &&
         y >= int64_t{bounds.Top} - extent.Top && y < int64_t{bounds.Bottom} + extent.Bottom;
}

}  // namespace

// Disabled overrides everything and design mode overrides focus and pointer. Otherwise the hot bit
// is added to the active or normal state, so a focused editor under the pointer reports both.
uint8_t TlxCustomEditViewData::ComputeEditState(const TPoint& point, TShiftState shift) const {
  if (!Enabled)
    return kLxContainerStateDisabled;
  if (Designing)
    return kLxContainerStateNormal;
  uint8_t state = Focused ? kLxContainerStateActive : kLxContainerStateNormal;
  // While the editor holds the capture (a press on it, a button held down)
  // the pointer over it keeps it hot, whatever buttons are down.
  const bool over = Edit != nullptr ? Edit->GetMouseTrackingBounds().Contains(point)
                                    : LiesInTrackingBounds(LastBounds, InplaceFrameExtent, point);
  // A mouse button held without the capture means that the press belongs to something else, and
  // dragging across the editor must not make it hot.
  if (over && (!HoldsMouseButton(shift) || EditorHoldsCapture()))
    state |= kLxContainerStateHot;
  return state;
}

bool TlxCustomEditViewData::EditorHoldsCapture() const {
  // HandleAllocated comes first so that Handle is asked only of an editor that already has a
  // window.
  return Edit != nullptr && Edit->HandleAllocated() && GetCapture() == Edit->Handle();
}

// The order of the tests is the precedence: disabled, read-only, focused, hot, normal. The focused
// number depends on desktop composition, just as the theme part chosen in Calculate does, so the
// two have to be changed together.
int32_t TlxCustomEditViewData::GetEditThemeState(const TlxCustomEditViewInfo& view_info) const {
  const uint8_t state = view_info.ContainerState;
  if ((state & kLxContainerStateDisabled) != 0)
    return 4;
  if (properties_->GetReadOnly())
    return 6;
  if ((state & kLxContainerStateActive) != 0)
    return lxIsDesktopCompositionOn() ? 3 : 5;
  if ((state & kLxContainerStateHot) != 0)
    return 2;
  return 1;
}

// Reads the button's State, SingleDropDown and LeftAlignment, so these must be filled in before
// the call. A NativePart of 0 remains when the style is not native or the theme cannot be opened.
void TlxCustomEditViewData::ComputeButtonThemeState(TlxEditButtonViewInfo& button) const {
  button.NativePart = 0;
  if (!NativeStyle)
    return;
  const TlxThemedObjectType type = button.SingleDropDown ? totComboBox : totButton;
  const HTHEME theme = lxOpenThemeHandle(type);
  if (theme == nullptr)
    return;
  button.NativePart = 1;
  if (button.SingleDropDown && lxIsDesktopCompositionOn() && !inplace_)
    button.NativePart = button.LeftAlignment ? 7 : 6;
  // Push buttons and drop-down buttons number their states alike.
  constexpr int32_t kByState[] = {4, 1, 3, 2};
  // The table is indexed by the button state and has four entries, so states above 3 are cut down
  // to 3. State 0 gives 4, state 1 gives 1, state 2 gives 3 and state 3 gives 2.
  button.NativeState = kByState[std::min<uint8_t>(button.State, 3)];
  button.ThemedBackgroundPartlyTransparent =
      lxUxIsThemeBackgroundPartiallyTransparent(theme, button.NativePart, button.NativeState);
}

bool TlxCustomEditViewData::HasThickBorder() const {
  if (Edit == nullptr)
    return style_->GetBorderStyle() == ebsThick;
  // With an editor present its four state styles are asked, not just the current one, so the
  // answer stays the same as the state changes.
  for (const TlxCustomEditStyle* style :
       {Edit->GetStyle(), Edit->GetStyleFocused(), Edit->GetStyleDisabled(), Edit->GetStyleHot()})
    if (style != nullptr && style->GetBorderStyle() == ebsThick)
      return true;
  return false;
}

bool TlxCustomEditViewData::HasShadow() const { return style_->Shadow() && !NativeStyle; }

// The ultra-flat and Office 11 borders take the room of a single border. What sets them apart is
// the colour, which GetBorderColor picks from the unreduced style.
TlxEditBorderStyle TlxCustomEditViewData::GetEffectiveBorderStyle() const {
  if (inplace_)
    return ebsNone;
  const TlxEditBorderStyle style = style_->GetBorderStyle();
  return style == ebsUltraFlat || style == ebsOffice11 ? ebsSingle : style;
}

// The first matching case decides. Transparent and native borders take 2 on all four sides
// whatever edges are chosen, while skinned and plain borders take room only at the chosen edges.
TRect TlxCustomEditViewData::GetBorderExtent() const {
  if (inplace_)
    return InplaceFrameExtent;
  TRect extent;
  if (SkinPainter != nullptr)
    extent = GetSkinBorderExtent();
  else if (style_->TransparentBorder())
    extent = TRect(2, 2, 2, 2);
  else if (!style_->CanHaveBorder() || (NativeStyle && style_->GetBorderStyle() == ebsNone))
    extent = TRect();
  else if (NativeStyle)
    extent = TRect(2, 2, 2, 2);
  else
    extent = GetEdgesExtent(lxGetEditBorderWidth(GetEffectiveBorderStyle(), false));
  // The shadow falls to the right and below, so only those two sides grow, on top of whatever the
  // border took.
  if (HasShadow()) {
    extent.Right += lxEditShadowSize;
    extent.Bottom += lxEditShadowSize;
  }
  return extent;
}

TRect TlxCustomEditViewData::GetEdgesExtent(int32_t width) const {
  const TlxBorders edges = style_->Edges();
  return TRect(edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0, edges.Contains(bRight) ? width : 0,
               edges.Contains(bBottom) ? width : 0);
}

TRect TlxCustomEditViewData::GetSkinBorderExtent() const {
  if (!style_->CanHaveBorder() || style_->GetBorderStyle() == ebsNone)
    return TRect();
  // A thick border in any state style keeps the frame wide in all of them,
  // so that the content does not jump when the state changes.
  const TlxEditBorderStyle style = HasThickBorder() ? ebsThick : GetEffectiveBorderStyle();
  return GetEdgesExtent(lxGetEditBorderWidth(style, true));
}

// The room between the outer bounds and the area where buttons are placed. It differs from the
// border extent only for a stand-alone native editor, where the theme's content margins replace
// the border's width.
TRect TlxCustomEditViewData::GetClientExtent() const {
  if (inplace_)
    return InplaceFrameExtent;
  if (!NativeStyle)
    return GetBorderExtent();
  // The visual style's frame keeps its own room around the content.
  if (style_->CanHaveBorder() && style_->GetBorderStyle() != ebsNone)
    return lxPainter<TlxWinXPLookAndFeelPainter>().GetEditContentMargins();
  return style_->TransparentBorder() ? TRect(2, 2, 2, 2) : TRect();
}

// Works out how far the content lies inside the bounds once border and buttons have taken their
// room. The button bounds must be final, since they are read here.
TRect TlxCustomEditViewData::GetContentExtent(const TlxCustomEditViewInfo& view_info) const {
  TRect extent = GetBorderExtent();
  if (properties_->ButtonsViewStyle() != 0 && view_info.ButtonCount() > 0) {
    const TRect client = GetClientExtent();
    extent.Left = client.Left;
    extent.Right = client.Right;
  }
  const TRect& bounds = view_info.Bounds;
  // A button's distance is measured from the editor's outer edge and already contains the border,
  // hence the maximum and not a sum. With bounds from 0 to 100, a border of 2 and a right-hand
  // button from 83 to 98, the right extent is max(2, 17) = 17.
  for (const auto& button : view_info.Buttons) {
    if (button->LeftAlignment)
      extent.Left = std::max(extent.Left, button->Bounds.Right - bounds.Left);
    else
      extent.Right = std::max(extent.Right, bounds.Right - button->Bounds.Left);
  }
  return extent;
}

TColor TlxCustomEditViewData::GetBorderColor() const {
  // Focus counts as hot even when the style does not track the pointer; the pointer alone counts
  // only with HotTrack on.
  const bool hot = Focused || ((EditState & kLxContainerStateHot) != 0 && style_->HotTrack());
  if (SkinPainter != nullptr)
    return SkinPainter->GetContainerFrameColor(hot);
  switch (style_->GetBorderStyle()) {
    case ebsUltraFlat:
    case ebsOffice11:
      return hot || (Designing && Enabled) ? lxGetHighlightBorderColor(style_->GetBorderStyle() == ebsOffice11)
                                           : clBtnShadow;
    default:
      return style_->BorderColor();
  }
}

// A stand-alone editor with a border or hot tracking takes its button style from the border, any
// other from the look and feel. The entry for ebsNone is therefore reached only through hot
// tracking.
TlxEditButtonStyle TlxCustomEditViewData::GetDefaultButtonStyle() const {
  const bool bordered_or_hot = style_->GetBorderStyle() != ebsNone || style_->HotTrack();
  if (!inplace_ && bordered_or_hot) {
    constexpr TlxEditButtonStyle kByBorder[] = {btsSimple, btsHotFlat,   bts3D,      btsFlat,
                                                bts3D,     btsUltraFlat, btsOffice11};
    const TlxEditBorderStyle border = style_->GetBorderStyle();
    // The tables follow the order of their enumerations, and the bound test keeps a larger value
    // from reading past the end. A new border style or look-and-feel kind needs a matching entry
    // and bound.
    return border <= ebsOffice11 ? kByBorder[border] : bts3D;
  }
  constexpr TlxEditButtonStyle kByLookAndFeel[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
  const TlxLookAndFeelKind kind = style_->LookAndFeel()->Kind();
  return kind <= lfOffice11 ? kByLookAndFeel[kind] : bts3D;
}

TlxEditButtonStyle TlxCustomEditViewData::GetEffectiveButtonStyle() const {
  const TlxEditButtonStyle style = style_->GetButtonStyle();
  return style == btsDefault ? GetDefaultButtonStyle() : style;
}

uint32_t TlxCustomEditViewData::ComputePaintFlags() const {
  // The bits are gathered in a local copy, so a bit added for the present text rectangle does not
  // linger in PaintFlags.
  uint32_t flags = PaintFlags;
  if (!TextParams.TextRect.IsEmpty())
    flags |= 4;
  if ((TextParams.Flags & 1) != 0)
    flags |= 16;
  return flags;
}

void TlxCustomEditViewData::ComputeStateAndBorder(const TPoint& point, TShiftState shift,
                                                  TlxCustomEditViewInfo& view_info) {
  // The state comes first because the style for it is looked up next, and everything after that
  // line, here and in Calculate, reads the newly selected style.
  view_info.ContainerState = ComputeEditState(point, shift);
  SelectedForDisplay = (view_info.ContainerState & (kLxContainerStateActive | kLxContainerStateHot)) != 0;
  if (Edit != nullptr)
    style_ = static_cast<TlxCustomEditStyle*>(Edit->SelectStyleForState(view_info.ContainerState));
  // HotTrackMode is 0 when the editor does not track, 1 when it tracks but is neither active nor
  // hot, and 2 when it is one of these.
  if (Designing || inplace_ || !style_->HotTrack())
    view_info.HotTrackMode = 0;
  else
    view_info.HotTrackMode = SelectedForDisplay ? 2 : 1;
  // A native stand-alone frame is drawn by the visual style in every state:
  // the normal style's border decides whether there is one.
  if (inplace_ || !NativeStyle)
    view_info.EditBorderStyle = GetEffectiveBorderStyle();
  else
    view_info.EditBorderStyle = static_cast<TlxCustomEditStyle*>(style_->GetMasterStyle())->GetBorderStyle();
}

TColor TlxCustomEditViewData::DefaultBackgroundColor(const TlxCustomEditViewInfo& view_info) const {
  // A disabled native editor without a colour of its own shows the visual
  // style's disabled field.
  TColor color = clDefault;
  // ThemedState must be set already, which is why Calculate fills the theme fields before it asks
  // for colours. A colour assigned in the style stops the theme lookup, and the style's colour is
  // returned below.
  if (NativeStyle && !Enabled && !style_->FindAssignedColor(color) &&
      lxGetThemeFillColor(totEdit, lxIsDesktopCompositionOn() ? 3 : 1, view_info.ThemedState, color))
    return color;
  return style_->GetColor();
}

// Fills the view info for the given bounds and pointer. Pass the same view info from call to call:
// its old border style and button states are read before they are overwritten, and a button press
// cannot be followed without them.
void TlxCustomEditViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                      TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  shift = shift * kMouseShift;
  // Set before the state is computed, because without an editor control ComputeEditState tests the
  // pointer against these bounds.
  LastBounds = bounds;

  // Taken before the first pass overwrites EditBorderStyle, so both passes compare with the border
  // of the previous calculation.
  const int32_t old_border_width = lxGetEditBorderWidth(view_info.EditBorderStyle, false);
  // Two passes are the limit. If the width drops from 2 to 1 the state is computed once more and
  // then accepted, so a pointer on the edge cannot keep the loop alternating between two styles.
  for (int pass = 0; pass < 2; ++pass) {
    ComputeStateAndBorder(point, shift, view_info);
    // A border that got thinner may leave the pointer outside the editor
    // it was over: the state, and so the style, are asked once more.
    if (inplace_ || NativeStyle || lxGetEditBorderWidth(view_info.EditBorderStyle, false) >= old_border_width)
      break;
  }

  view_info.BorderStyle = static_cast<TlxContainerBorderStyle>(view_info.EditBorderStyle);
  EditState = view_info.ContainerState;
  view_info.Properties = properties_;

  const uint8_t buttons_view_style = properties_->ButtonsViewStyle();
  // In place, a right bound of the largest integer marks the unbounded rectangle of
  // MeasureEditSize, across which buttons cannot be stretched. Stand-alone, only view style 1
  // stretches them.
  StretchButtons = inplace_ ? bounds.Right != std::numeric_limits<int32_t>::max() && buttons_view_style != 0
                            : buttons_view_style == 1;

  view_info.Bounds = bounds;
  view_info.Enabled = Enabled;
  view_info.Focused = Focused;
  view_info.Designing = Designing;
  view_info.Inplace = inplace_;
  view_info.Selected = Selected;
  view_info.PaintOptions = ComputePaintFlags();
  view_info.Edges = style_->Edges();
  view_info.Font = style_->GetTextFont();
  view_info.Shadow = !inplace_ && HasShadow();
  view_info.NativeStyle = NativeStyle;
  view_info.SkinPainter = SkinPainter;
  view_info.Edit = Edit;

  if (NativeStyle) {
    view_info.ThemedObjectType = totEdit;
    view_info.ThemedPart = lxIsDesktopCompositionOn() ? 6 : 1;
    view_info.ThemedState = GetEditThemeState(view_info);
  }
  view_info.BorderExtent = GetBorderExtent();
  view_info.BorderWidth = lxGetEditBorderWidth(view_info.EditBorderStyle, SkinPainter != nullptr);
  view_info.BorderRect = Deflate(bounds, view_info.BorderExtent);
  view_info.ShadowRect = view_info.BorderRect;
  view_info.HasInplaceFrameExtent = InplaceFrameExtent != TRect();
  if (!inplace_)
    view_info.BorderColor = GetBorderColor();
  TColor content_color = clDefault;
  TColor text_color = clDefault;
  // The look and feel has the first say on both colours, and clDefault means it left one open. The
  // text then falls back to TextColor and finally to the style, the background to
  // DefaultBackgroundColor.
  view_info.GetLookAndFeelColors(content_color, text_color);
  if (text_color == clDefault)
    text_color = TextColor != clDefault ? TextColor : style_->GetTextColor();
  view_info.TextColor = text_color;
  view_info.AssignBackgroundColor(content_color != clDefault ? content_color : DefaultBackgroundColor(view_info));

  // Runs after the background colour is assigned, which the buttons copy, and before the client
  // rectangle, which depends on the button bounds.
  CalculateButtonsViewInfo(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  view_info.ClientRect = Deflate(bounds, GetContentExtent(view_info));
  // Where a shown inner control sits, wherever the editor placed it: what
  // is invalidated around it need not reach under it. A hidden one leaves
  // its place to the editor's own drawing.
  const TWinControl* inner_control = Edit != nullptr ? Edit->InnerControl() : nullptr;
  view_info.InnerEditRect =
      inner_control != nullptr && inner_control->Visible() ? inner_control->BoundsRect() : view_info.ClientRect;
  const TlxEditPopupBorderStyle popup = style_->GetPopupBorderStyle();
  // A style that names a popup border wins. Otherwise a default is worked out only for a real
  // editor; without one the field keeps its earlier value.
  if (popup != epbsDefault)
    view_info.PopupBorderStyle = popup;
  else if (Edit != nullptr)
    view_info.PopupBorderStyle = GetDefaultPopupBorderStyle(view_info);
}

TlxEditPopupBorderStyle TlxCustomEditViewData::GetDefaultPopupBorderStyle(
    const TlxCustomEditViewInfo& view_info) const {
  if (inplace_)
    return lxPopupBorderStyleOfLookAndFeel(style_->LookAndFeel()->Kind());
  const TlxEditBorderStyle border = style_->GetBorderStyle();
  // The border decides unless there is none and the editor has buttons; then the first button's
  // style does. The count test also protects the access to button 0 below.
  if (border != ebsNone || view_info.ButtonCount() == 0)
    return lxPopupBorderStyleOfBorder(border);
  return lxPopupBorderStyleOfLookAndFeel(lxEditButtonStyleLookAndFeelKind(view_info.Button(0).Style));
}

// Copies one button's settings into its record. The index counts the properties' whole collection,
// hidden buttons included, while the record sits at a slot among the visible ones: if the second
// of three buttons is hidden, the third has slot 1 but ButtonIndex 2.
void TlxCustomEditViewData::InitButtonViewInfo(const TlxCustomEditViewInfo& view_info, int32_t button_index,
                                               TlxEditButtonViewInfo& button) {
  const TlxEditButton& source = *properties_->Buttons()->GetButton(button_index);
  button.ButtonIndex = button_index;
  button.SingleDropDown = VisibleButtonCount == 1 && source.Kind() == bkDown;
  button.Kind = source.Kind();
  if (source.Kind() == bkText) {
    button.Caption = source.Caption();
    button.DisplayCaption = source.DisplayCaption();
    button.TextColor = SkinPainter != nullptr ? SkinPainter->GetEditButtonTextColor() : source.TextColor();
  }
  button.ContentAlignment = source.ContentAlignment();
  button.Default = source.Default();
  button.Gradient = style_->GetGradientButtons();
  button.Inplace = inplace_;
  button.LeftAlignment = source.LeftAlignment();
  button.LeftEnd = false;
  button.RightEnd = false;
  button.NativeStyle = NativeStyle;
  button.Stretchable = source.Stretchable();
  button.Glyph = source.GlyphIfCreated();
  button.Width = source.Width();
  // A width of 0 means none was set, and only then is the handler asked. It must come before
  // lxCalcEditButtonWidth, which receives this record.
  if (button.Width == 0 && OnGetDefaultButtonWidth)
    OnGetDefaultButtonWidth(*this, button_index, button.Width);
  const TlxEditButtonTransparency transparency = style_->GetButtonTransparency();
  const bool active = (view_info.ContainerState & (kLxContainerStateActive | kLxContainerStateHot)) != 0;
  button.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !active);
  button.BackgroundColor = view_info.BackgroundColor;
}

void TlxCustomEditViewData::CalculateButtonsViewInfo(TlxCanvas& canvas, const TRect& bounds, const TPoint& point,
                                                     int32_t button, TShiftState shift,
                                                     TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  const TlxEditButtonTransparency transparency = style_->GetButtonTransparency();
  const bool focused = Focused;
  const bool hot = (view_info.ContainerState & kLxContainerStateHot) != 0;
  std::vector<uint8_t> old_states;
  // The states are saved before SetButtonCount and the layout touch the records, because
  // ComputeButtonStates needs them to recognise a press in progress.
  for (const auto& old : view_info.Buttons)
    old_states.push_back(old->State);
  // ebtHideInactive shows the buttons only with focus, ebtHideUnselected with focus or under the
  // pointer. Hidden buttons leave no records, so the content gets their room.
  if (VisibleButtonCount == 0 || (!focused && transparency == ebtHideInactive) ||
      (!focused && !hot && transparency == ebtHideUnselected)) {
    view_info.SetButtonCount(0);
    return;
  }
  view_info.SetButtonCount(VisibleButtonCount);
  // States are matched by slot. Slots that are new start as normal, and surplus old ones are
  // dropped.
  old_states.resize(static_cast<size_t>(VisibleButtonCount), kLxButtonStateNormal);
  view_info.ButtonReallyPressed = false;
  // The pressed button is remembered across a mouse event only; in any other recalculation -1
  // matches no slot.
  const int32_t previously_pressed = is_mouse_event ? view_info.PressedButton : -1;
  view_info.PressedButton = -1;
  view_info.HotButton = -1;

  // Layout: the visible buttons from the last to the first.
  // A lone themed drop-down button of a stand-alone editor under desktop
  // composition is drawn over the whole frame, as the system's combo box.
  const bool over_frame =
      NativeStyle && !inplace_ && HasLoneDropDownButton(*properties_->Buttons()) && lxIsDesktopCompositionOn();
  const TRect work = over_frame ? bounds : Deflate(bounds, GetClientExtent());
  const TlxEditButtons& buttons = *properties_->Buttons();
  std::vector<TlxButtonLayoutItem> items;
  int32_t slot = 0;
  bool font_prepared = false;
  for (int32_t i = 0; i < buttons.Count(); ++i) {
    const TlxEditButton& source = *buttons.GetButton(i);
    if (!source.Visible())
      continue;
    // The records were counted when VisibleButtonCount was cached, so this stops the walk from
    // going past them if more buttons are visible by now.
    if (slot >= view_info.ButtonCount())
      break;
    TlxEditButtonViewInfo& info = view_info.Button(slot++);
    if (source.Kind() == bkText && !font_prepared && view_info.Font != nullptr) {
      canvas.AssignFont(*view_info.Font);
      font_prepared = true;
    }
    info.Style = GetEffectiveButtonStyle();
    InitButtonViewInfo(view_info, i, info);
    items.push_back({lxCalcEditButtonWidth(canvas, info), info.LeftAlignment, info.Stretchable, IsButtonWidthFixed(i)});
  }
  // Drops records that got no button, which keeps records and layout items equal in number for
  // CalculateButtonBounds.
  view_info.SetButtonCount(slot);
  CalculateButtonBounds(canvas, view_info, work, items);

  ComputeButtonStates(point, button, shift, view_info, previously_pressed, old_states);

  // Group ends.
  const bool both_sides = LeftSideLeftmostButton >= 0 && RightSideLeftmostButton >= 0;
  // When stretched buttons stand on both sides the two groups meet, so their inner edges are not
  // ends of a row and stay unmarked.
  const bool mark_inner = !(StretchButtons && both_sides);
  if (LeftSideLeftmostButton >= 0)
    view_info.Button(LeftSideLeftmostButton).LeftEnd = true;
  if (RightSideRightmostButton >= 0)
    view_info.Button(RightSideRightmostButton).RightEnd = true;
  if (mark_inner && LeftSideRightmostButton >= 0)
    view_info.Button(LeftSideRightmostButton).RightEnd = true;
  if (mark_inner && RightSideLeftmostButton >= 0)
    view_info.Button(RightSideLeftmostButton).LeftEnd = true;
  // Done last, since the layout and the theme part have already used the real side.
  // GetContentExtent then measures each of these buttons from the right edge.
  if (StretchButtons)
    for (auto& info : view_info.Buttons)
      info->LeftAlignment = false;
}

void TlxCustomEditViewData::CalculateButtonBounds(TlxCanvas& /*canvas*/, TlxCustomEditViewInfo& view_info,
                                                  const TRect& work, const std::vector<TlxButtonLayoutItem>& items) {
  // The result's bounds are indexed like the items, which were added in slot order. A group index
  // below 0 stands for a side without buttons, as the checks in the caller expect.
  const TlxButtonLayoutResult layout = lxLayoutEditButtons(work, items, StretchButtons);
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    view_info.Button(i).Bounds = layout.Bounds[static_cast<size_t>(i)];
    view_info.Button(i).VisibleBounds = layout.VisibleBounds[static_cast<size_t>(i)];
  }
  LeftSideLeftmostButton = layout.LeftGroupFirst;
  LeftSideRightmostButton = layout.LeftGroupLast;
  RightSideLeftmostButton = layout.RightGroupFirst;
  RightSideRightmostButton = layout.RightGroupLast;
}

// Decides each button's state from the pointer, the mouse buttons and the state before. A left
// press over an enabled button makes it pressed if CanPressButton agrees; moving off makes it
// normal again unless IsButtonDown holds it; coming back with the button still held presses it
// again if it is the captured one.
void TlxCustomEditViewData::ComputeButtonStates(const TPoint& point, int32_t button, TShiftState shift,
                                                TlxCustomEditViewInfo& view_info, int32_t previously_pressed,
                                                const std::vector<uint8_t>& old_states) {
  const bool left_press = button == mbLeft;
  const bool left_only = IsLeftOnly(shift);
  const bool left_held = shift.Contains(ssLeft);
  const int32_t captured_button = GetCapturedButtonIndex();
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    TlxEditButtonViewInfo& info = view_info.Button(i);
    const bool was_pressed = old_states[static_cast<size_t>(i)] == kLxButtonStatePressed;
    const bool is_down = IsButtonDown(view_info, i);
    const bool button_enabled = properties_->Buttons()->GetButton(info.ButtonIndex)->Enabled();
    uint8_t state = kLxButtonStateNormal;
    if (!Enabled || !button_enabled) {
      state = kLxButtonStateDisabled;
    } else if (is_down || (!Designing && info.VisibleBounds.Contains(point))) {
      // This is the return to a button whose press has not ended: no new mouse button, left still
      // held, and the state normal because the pointer had left.
      const bool captured = button == kLxNoMouseButton && left_held &&
                            old_states[static_cast<size_t>(i)] == kLxButtonStateNormal && i == captured_button;
      // Wider than the pressed state: a left press on the button counts here even when
      // CanPressButton refuses it.
      if (is_down || (left_press && left_only) || (was_pressed && left_held) || captured)
        view_info.ButtonReallyPressed = true;
      if (is_down) {
        // A button held down by IsButtonDown is pressed wherever the pointer is, and in design
        // mode too.
        state = kLxButtonStatePressed;
      } else if (HoldsMouseButton(shift) || captured) {
        const bool presses = (captured && CanPressButton(view_info, i)) ||
                             (left_only && ((left_press && CanPressButton(view_info, i)) || i == previously_pressed)) ||
                             (was_pressed && left_held);
        state = presses ? kLxButtonStatePressed : kLxButtonStateNormal;
      } else {
        // Hot needs all mouse buttons up, so a drag that began elsewhere does not light the
        // buttons it crosses.
        state = kLxButtonStateHot;
      }
    }
    if (state == kLxButtonStatePressed)
      view_info.PressedButton = i;
    else if (state == kLxButtonStateHot)
      view_info.HotButton = i;
    // PressedButton and HotButton are set before the handler runs, so a state it changes is not
    // carried over to them.
    if (view_info.OnGetButtonState)
      view_info.OnGetButtonState(info, state);
    info.State = state;
    ComputeButtonThemeState(info);
  }
}

// Returns the tallest glyph or caption, not a sum, as buttons stand side by side. It is 0 when no
// button adds a height.
int32_t TlxCustomEditViewData::MeasureButtonContentHeight(TlxCanvas& canvas,
                                                          const TlxCustomEditViewInfo& view_info) const {
  int32_t height = 0;
  bool font_prepared = false;
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    const TlxEditButtonViewInfo& button = view_info.Button(i);
    if (button.Kind == bkGlyph && lxIsBitmapUsable(button.Glyph))
      height = std::max(height, button.Glyph->Height());
    // A stand-alone editor's text buttons fit its own text line anyway.
    if (button.Kind != bkText || !inplace_)
      continue;
    if (!font_prepared) {
      if (TFont* font = style_->GetTextFont())
        canvas.AssignFont(*font);
      font_prepared = true;
    }
    height = std::max(height, canvas.MeasureTextHeight(button.DisplayCaption));
  }
  return height;
}

void TlxCustomEditViewData::MeasureFrameFromViewInfo(TlxCanvas& canvas, const TlxCustomEditViewInfo& view_info,
                                                     TSize& size, TSize& min_content_size) const {
  const TRect& bounds = view_info.Bounds;
  const TRect& client = view_info.ClientRect;
  // Adds up what lies between bounds and client on each side. With 2 at the left and a button
  // taking 17 at the right the frame is 19 wide, even when the bounds are unlimited.
  size = TSize{(client.Left - bounds.Left) + (bounds.Right - client.Right),
               (client.Top - bounds.Top) + (bounds.Bottom - client.Bottom)};
  const TRect client_extent = GetClientExtent();
  int32_t needed = 0;
  // A skin's buttons fill the frame: they keep no client margin of their own.
  const int32_t client_margins = SkinPainter != nullptr ? 0 : client_extent.Top + client_extent.Bottom;
  if (view_info.ButtonCount() > 0)
    needed = MeasureButtonContentHeight(canvas, view_info) + client_margins +
             lxGetEditButtonContentTopOffset(GetEffectiveButtonStyle(), NativeStyle);
  // Only the height that the frame does not already provide is asked of the content: buttons
  // needing 24 in a frame of 4 leave 20, and a frame that is high enough leaves 0.
  min_content_size = TSize{0, std::max(0, needed - size.cy)};
}

TSize TlxCustomEditViewData::MeasureContentSize(TlxCanvas& canvas, const Variant& edit_value,
                                                const TlxEditSizeProperties& limits) const {
  // With any other view style the value is not measured. The content then has no width of its own
  // and the height of one text line, taken from a sample with a capital and a descender.
  if (properties_->ButtonsViewStyle() == 0)
    return MeasureValueContentSize(canvas, edit_value, limits);
  if (TFont* font = style_->GetTextFont())
    canvas.AssignFont(*font);
  const int32_t insets = TextParams.Margins.Top + TextParams.Margins.Bottom + TextParams.VerticalCorrection;
  return TSize{0, insets + canvas.MeasureTextHeight("Zg")};
}

// Measures by running a full Calculate, so it also overwrites LastBounds, EditState and the button
// group indexes, and may select another state style.
TSize TlxCustomEditViewData::MeasureEditSize(TlxCanvas& canvas, const Variant& edit_value,
                                             const TlxEditSizeProperties& limits) {
  // The kind's own view info: a kind's Calculate may fill fields only its
  // class has.
  const TlxEditViewInfoClass info_class = properties_->GetViewInfoClass();
  const std::unique_ptr<TlxCustomEditViewInfo> view_info =
      info_class.Create != nullptr ? info_class.Create() : std::make_unique<TlxCustomEditViewInfo>();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  Calculate(canvas, TRect(0, 0, kMax, kMax), TPoint(-1, -1), kLxNoMouseButton, {}, *view_info, false);
  TSize frame;
  TSize min_content;
  MeasureFrameFromViewInfo(canvas, *view_info, frame, min_content);
  TlxEditSizeProperties content_limits = limits;
  bool width_below_frame = false;
  // A negative limit means no limit and is passed on untouched. With a limit of 100 and a frame of
  // 19 the content gets 81; with a limit of 15 it would get -4, so the result is set back to 15
  // below.
  if (limits.Width >= 0) {
    content_limits.Width = limits.Width - frame.cx;
    width_below_frame = content_limits.Width < 0;
  }
  TSize content = MeasureContentSize(canvas, edit_value, content_limits);
  lxEnlargeSize(content, min_content);
  TSize result{frame.cx + content.cx, frame.cy + content.cy};
  if (width_below_frame)
    result.cx = limits.Width;
  ClampToConstraints(result);
  return result;
}

void TlxCustomEditViewData::ClampToConstraints(TSize& size) const {
  // The control's constraints concern its own size, so an in-place editor, whose host sets the
  // bounds, is not clamped.
  if (!inplace_ && Edit != nullptr)
    size = Edit->Constraints().Clamp(size);
}

void TlxCustomEditViewData::PrepareDisplayValue(const Variant& edit_value, std::string& text) {
  // GetDrawText works on a copy, so the value stays the same even if the caller's reference points
  // to something that changes meanwhile.
  const Variant copy = edit_value;
  GetDrawText(copy, text);
  // Runs last, so the handler receives the text that GetDrawText has already formed.
  if (OnGetDisplayText)
    OnGetDisplayText(Data, *this, text);
}
