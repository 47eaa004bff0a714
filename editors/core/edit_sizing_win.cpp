// TlxCustomEdit: the inner control's place, automatic size and the size
// stored in form descriptions.

#include <limits>

#include "editors/core/edit_control_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

// Under these alignments the height is not the edit's to choose, so a measured height is dropped.
// alClient and alCustom fix both dimensions, alTop and alBottom only the width.
bool AlignFixesHeight(TAlign align) {
  return align == alLeft || align == alRight || align == alClient || align == alCustom;
}

bool AlignFixesWidth(TAlign align) {
  return align == alTop || align == alBottom || align == alClient || align == alCustom;
}

}  // namespace

// --- the inner control ------------------------------------------------------------

void TlxCustomEdit::PlaceInnerControl() {
  if (!HandleAllocated() || IsBeingDestroyed())
    return;
  // The guard keeps the resize below from starting another measurement if it leads back here.
  if (IsAutoSizeActive() && !auto_size_guard_) {
    int32_t width = Width();
    int32_t height = Height();
    CalculateAutoSize(width, height);
    // Resizing only on a real difference lets repeated calls settle.
    if (width != Width() || height != Height()) {
      TStateScope<bool> guard(auto_size_guard_, true);
      int32_t left = Left();
      // Growing or shrinking then happens on the left: with Left 100 and Width 80, a new width of
      // 60 gives Left 120, and the right edge stays at 180. The first resize keeps Left as it was.
      if (KeepsRightEdgeOnAutoSize()) {
        if (!first_auto_width_pass_)
          left = Left() + Width() - width;
        first_auto_width_pass_ = false;
      }
      TlxContainer::SetBounds(left, Top(), width, height);
    }
  }
  // Runs even when the size did not change, since the inner control may still need placing.
  AdjustInnerControlBounds();
}

void TlxCustomEdit::AdjustInnerControlBounds() {
  if (InnerControl() == nullptr)
    return;
  // Must name the base class: an unqualified call would reach this class's PlaceInnerControl,
  // which calls back here without end.
  TlxContainer::PlaceInnerControl();
}

void TlxCustomEdit::FocusInnerControl() {
  if (inner_edit_ == nullptr || IsInnerControlUnavailable())
    return;
  TlxContainer::FocusInnerControl();
}

void TlxCustomEdit::CreateWnd() {
  TlxContainer::CreateWnd();
  // If the new window already holds the focus, it is passed on to the inner control.
  if (GetFocus() == Handle())
    FocusInnerControl();
}

// --- automatic size -----------------------------------------------------------------

bool TlxCustomEdit::IsAutoWidthActive() const {
  return IsAutoSizeActive() && IsAutoWidthWanted() && !AlignFixesWidth(Align());
}

TlxEditSizeProperties TlxCustomEdit::GetAutoSizeLimits() {
  TlxEditSizeProperties limits;
  limits.Height = -1;
  limits.MaxLineCount = 1;
  // With automatic width the text is measured practically unbounded; otherwise the current width
  // is the limit.
  limits.Width = IsAutoWidthActive() ? std::numeric_limits<int32_t>::max() : Width();
  return limits;
}

// Both arguments are in and out: a dimension that is not automatic keeps the caller's value. Under
// alTop, for example, width stays as passed and height becomes the measured one.
void TlxCustomEdit::CalculateAutoSize(int32_t& width, int32_t& height) {
  if (!IsAutoSizeActive())
    return;
  const std::unique_ptr<TlxCustomEditViewData> data = CreateViewData();
  const TSize size = data->MeasureEditSize(lxGetScreenCanvas(), GetEditValue(), GetAutoSizeLimits());
  if (IsAutoWidthActive())
    width = size.cx;
  if (!AlignFixesHeight(Align()))
    height = size.cy;
}

void TlxCustomEdit::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // While loading, the bounds are taken as read, and before properties_ exists there is nothing to
  // measure with.
  if (!ComponentState().Contains(csLoading) && !auto_size_guard_ && IsAutoSizeActive() && properties_ != nullptr) {
    // Covers the measurement only; it is released before the container's SetBounds runs. A nested
    // SetBounds during measuring passes its values through unmeasured.
    TStateScope<bool> guard(auto_size_guard_, true);
    CalculateAutoSize(width, height);
  }
  TlxContainer::SetBounds(left, top, width, height);
}

// ensuring_handle_ stops recursion should creating the window ask for the height again.
void TlxCustomEdit::EnsureHandleForSize() {
  if (IsBeingDestroyed() || ensuring_handle_ || !IsAutoSizeActive())
    return;
  TStateScope<bool> guard(ensuring_handle_, true);
  if (lxCanAllocateHandle(this))
    HandleNeeded();
}

// Unlike Height(), this may create the window as a side effect.
int32_t TlxCustomEdit::GetHeight() {
  EnsureHandleForSize();
  return Height();
}

void TlxCustomEdit::SetAutoSize(bool value) {
  if (inplace_ || auto_size_ == value)
    return;
  // Set before the calls below, which all test whether automatic size is active. Switching it off
  // keeps the current size.
  auto_size_ = value;
  if (!value)
    return;
  EnsureHandleForSize();
  // Passing the present bounds looks idle, but SetBounds replaces the automatic dimensions with
  // measured ones.
  SetBounds(Left(), Top(), Width(), Height());
  PlaceInnerControl();
  if (HandleAllocated())
    RefreshViewNow();
}

// --- the stored size ---------------------------------------------------------------

bool TlxCustomEdit::ShouldStoreHeight(const TFiler& filer) const {
  // Otherwise the height is written when there is no ancestor edit or it differs: 21 against an
  // inherited 21 is left out, 24 is written.
  if (IsAutoSizeActive())
    return false;
  const auto* ancestor = dynamic_cast<const TlxCustomEdit*>(filer.Ancestor());
  return ancestor == nullptr || ancestor->Height() != Height();
}

bool TlxCustomEdit::ShouldStoreWidth(const TFiler& filer) const {
  // Looks at the wish for automatic width and not at the alignment, so the width is left out even
  // where the alignment fixes it.
  if (IsAutoSizeActive() && IsAutoWidthWanted())
    return false;
  const auto* ancestor = dynamic_cast<const TlxCustomEdit*>(filer.Ancestor());
  return ancestor == nullptr || ancestor->Width() != Width();
}

// The size is stored by the custom "Height" and "Width" below, which leave
// out what AutoSize decides: the control's own published size is never
// written, only read.
void TlxCustomEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEdit>();
  const auto never = [](const TPersistent&) { return false; };
  p.Integer("Height", &TlxCustomEdit::Height, &TlxCustomEdit::SetHeight).Stored = never;
  p.Integer("Width", &TlxCustomEdit::Width, &TlxCustomEdit::SetWidth).Stored = never;
  p.Event("OnEditing", &TlxCustomEdit::OnEditing);
  p.Event("OnFocusChanged", &TlxCustomEdit::OnFocusChanged);
  p.Reference<TlxEditRepositoryItem>("RepositoryItem", &TlxCustomEdit::RepositoryItem,
                                     &TlxCustomEdit::SetRepositoryItem);
  p.Event("PropertiesEvents", &TlxCustomEdit::PropertiesEvents);
}

void TlxCustomEdit::DefineProperties(TFiler& filer) {
  TlxContainer::DefineProperties(filer);
  filer.DefineProperty(
      "Height", [this](TReader& reader) { SetHeight(static_cast<int32_t>(reader.ReadInteger())); },
      [this](TWriter& writer) { writer.WriteInteger(Height()); }, ShouldStoreHeight(filer));
  // Whether to write is decided now, when the property is defined, while the lambdas read or set
  // the width later. Reading goes through SetBounds with the other three bounds unchanged.
  filer.DefineProperty(
      "Width",
      [this](TReader& reader) { SetBounds(Left(), Top(), static_cast<int32_t>(reader.ReadInteger()), Height()); },
      [this](TWriter& writer) { writer.WriteInteger(Width()); }, ShouldStoreWidth(filer));
}
