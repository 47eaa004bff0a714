// TlxCustomImage: scrolling a picture larger than the editor. The bars
// stand inside the border over the picture's right and bottom edges; their
// positions are the picture's scroll offset in pixels.

#include <algorithm>

#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image/image_view_win.h"
#include "platform/toolkit/picture.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace {

constexpr int32_t kImageScrollStep = 8;

}  // namespace

bool TlxCustomImage::HasScrollBars() { return !IsInplace() && !IsBeingDestroyed(); }

TRect TlxCustomImage::GetClientBounds() {
  TRect bounds = GetViewInfo().ClientRect;
  if (IsHScrollBarShown())
    bounds.Bottom = std::max(bounds.Top, bounds.Bottom - HScrollBar()->Height());
  if (IsVScrollBarShown())
    bounds.Right = std::max(bounds.Left, bounds.Right - VScrollBar()->Width());
  return bounds;
}

void TlxCustomImage::InitScrollBarsParams() {
  const TRect client = GetClientBounds();
  const TlxCustomImageProperties* properties = ActiveImageProperties();
  TGraphic* graphic = picture_ ? picture_->Graphic() : nullptr;
  // A proportional picture larger than the editor is shrunk to fit it;
  // scrolling would only move the fitted picture out of sight.
  if (client.IsEmpty() || graphic == nullptr || graphic->Empty() || properties->Center() || properties->Stretch() ||
      properties->Proportional())
    return;
  const TPoint offset = ScrollOffset();
  SetScrollBarParams(sbHorizontal, 0, picture_->Width() - 1, kImageScrollStep, client.Width(), offset.X, true, true);
  SetScrollBarParams(sbVertical, 0, picture_->Height() - 1, kImageScrollStep, client.Height(), offset.Y, true, true);
  UpdateScrollPos();
}

void TlxCustomImage::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  TlxControlScrollBar* bar = kind == sbHorizontal ? HScrollBar() : VScrollBar();
  if (bar == nullptr)
    return;
  // A line step starts from where the bar stands: the bar itself hands in
  // its stepped position, the wheel the current one.
  if (code == scLineUp)
    position = bar->Position() - kImageScrollStep;
  else if (code == scLineDown)
    position = bar->Position() + kImageScrollStep;
  const int32_t extent = kind == sbHorizontal ? picture_->Width() : picture_->Height();
  position = std::min(position, extent - bar->PageSize());
  bar->SetPosition(position);
  position = bar->Position();
  UpdateScrollPos();
}

void TlxCustomImage::UpdateScrollBars() {
  TlxCustomEdit::UpdateScrollBars();
  UpdateScrollPos();
}

TPoint TlxCustomImage::ScrollOffset() const {
  if (const auto* view_info = dynamic_cast<const TlxImageViewInfo*>(&GetViewInfo()))
    return view_info->Offset;
  return TPoint(0, 0);
}

void TlxCustomImage::UpdateScrollPos() {
  auto* view_info = dynamic_cast<TlxImageViewInfo*>(&GetViewInfo());
  if (!HandleAllocated() || view_info == nullptr)
    return;
  const TPoint offset(IsHScrollBarShown() ? HScrollBar()->Position() : 0,
                      IsVScrollBarShown() ? VScrollBar()->Position() : 0);
  if (offset == view_info->Offset)
    return;
  view_info->Offset = offset;
  RecalculateAtCursor();
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TlxCustomImage::ResetScrollPos() {
  if (HScrollBar() != nullptr)
    HScrollBar()->SetPosition(0);
  if (VScrollBar() != nullptr)
    VScrollBar()->SetPosition(0);
  UpdateScrollPos();
}

void TlxCustomImage::Resize() {
  TlxCustomEdit::Resize();
  UpdateScrollBars();
}
