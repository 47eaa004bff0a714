// TlxContainer: how the look reaches the control. The paths between the
// control's own font and colour and its normal style, and the changes of
// the look-and-feel and the system colours. A font or colour set on the control (in code, from a
// form description, from the parent or by scaling) is stored into the
// style, and the style's resolved values are what the control and its
// inner control show; the internal-setting flag keeps the way back from
// looping.

#include <windows.h>

#include "editors/container/container_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/gdi_holders.h"

void TlxContainer::Loaded() {
  TlxControl::Loaded();
  SyncInnerDragSettings();
  platform_members_.ParentShowHintSetting().TakeParents();
  HandleStyleChange(GetStyle());
}

void TlxContainer::CMFontChanged(TMessage& message) {
  TlxControl::CMFontChanged(message);
  if (creating_ || IsBeingDestroyed())
    return;
  if (!internal_setting_) {
    GetStyle()->TakeFontKeepingAssignment(Font());
    return;
  }
  PlaceInnerControl();
  SyncScrollBarsWithInnerControl(false);
  RefreshViewNow();
}

void TlxContainer::CMParentColorChanged(TMessage& message) {
  TlxContainerStyle* style = GetStyle();
  const bool was_assigned = style->AssignedValues().Contains(csvColor);
  TlxControl::CMParentColorChanged(message);
  if (!was_assigned || TlxControl::ParentColor()) {
    TlxContainerStyleValues values = style->AssignedValues();
    values.Exclude(csvColor);
    style->SetAssignedValues(values);
  }
  if (style->GetColorForControl() != Color())
    HandleStyleChange(style);
  if (IsTransparentBackground() && !TlxControl::ParentColor())
    Invalidate();
}

void TlxContainer::CMParentFontChanged(TMessage& message) {
  TlxContainerStyle* style = GetStyle();
  const bool was_assigned = style->AssignedValues().Contains(csvFont);
  TlxControl::CMParentFontChanged(message);
  if (!TlxControl::ParentFont())
    style->RefreshFont();
  if (!was_assigned || TlxControl::ParentFont()) {
    TlxContainerStyleValues values = style->AssignedValues();
    values.Exclude(csvFont);
    style->SetAssignedValues(values);
  }
}

void TlxContainer::ChangeScale(int32_t multiplier, int32_t divider) {
  TlxContainerStyle* style = GetStyle();
  TFont* found = nullptr;
  const bool scalable = multiplier != divider && divider != 0 && style->FindAssignedFont(found);
  {
    // A font of the control's own is the style's: scaling it must not flow
    // back into the style a second time.
    TStateScope<bool> internal(internal_setting_, internal_setting_ || !TlxControl::ParentFont());
    TlxControl::ChangeScale(multiplier, divider);
  }
  if (!scalable) {
    // A font of the control's own that the style holds unassigned was
    // scaled on the control alone: the style takes it, so that the control
    // and its inner control show the same font.
    if (multiplier != divider && !TlxControl::ParentFont())
      style->TakeFontKeepingAssignment(Font());
    return;
  }
  if (style->AssignedValues().Contains(csvFont)) {
    TFont scaled;
    scaled.Assign(style->Font());
    scaled.SetSize(MulDiv(scaled.Size(), multiplier, divider));
    style->SetFont(&scaled);
    return;
  }
  if (ComponentState().Contains(csLoading))
    if (TlxStyleController* controller = style->GetEffectiveStyleController())
      controller->ScaleFont(multiplier, divider);
}

void TlxContainer::LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
  TlxControl::LookAndFeelChanged(sender, changed_values);
  if (creating_ || IsBeingDestroyed())
    return;
  RefreshViewNow();
  Invalidate();
}

namespace {

// Makes a brush or pen build its handle again for the colour it holds.
template <class GraphicsObject>
void RebuildForColor(GraphicsObject& object) {
  const TColor color = object.Color();
  object.SetColor(color == clBlack ? clWhite : clBlack);
  object.SetColor(color);
}

}  // namespace

void TlxContainer::ForgetSystemColorObjects() {
  // The canvas keeps what it made for a system colour while the colour's
  // value stays the same; after a change of the system colours that is the
  // old colour.
  RebuildForColor(Canvas().Brush());
  RebuildForColor(Canvas().Pen());
}

void TlxContainer::PrintClient(HDC dc) {
  if (dc == nullptr || IsBeingDestroyed())
    return;
  const TSavedDCState saved(dc);
  TFlagScope paint_copy(ControlState(), csPaintCopy);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}
