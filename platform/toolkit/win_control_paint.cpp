// TWinControl painting (the window itself, double buffered, and its
// graphic children) and TCustomControl, the control with a canvas.

#include "platform/toolkit/win_control.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/errors.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/screen.h"

// --- painting ------------------------------------------------------------------------

void TWinControl::WMEraseBkgnd(TMessage& message) {
  const RECT client = ClientRect();
  ::FillRect(TPaintMessage(message).DC(), &client, brush_->Handle());
  // Nonzero tells the system that the background is already erased.
  message.Result = 1;
}

void TWinControl::WMPaint(TMessage& message) {
  // DoubleBufferedPaint calls back in here with its memory context, which must take the ordinary
  // path or the two would call each other without end.
  if (double_buffered_ && TPaintMessage(message).DC() == nullptr) {
    DoubleBufferedPaint(message);
    return;
  }
  if (!ControlState().Contains(csCustomPaint) && graphic_controls_.empty()) {
    DefaultHandler(message);
    return;
  }
  PaintHandler(message);
}

void TWinControl::DoubleBufferedPaint(TMessage& message) {
  const TRect client = ClientRect();
  TPaintDC window_dc(handle_);
  TMemoryDC memory(window_dc.Handle());
  // The bitmap is made from the window's context because a fresh memory context holds a monochrome
  // one. A client area of 0 by 0 still asks for 1 by 1.
  TOwnedBitmap bitmap(
      CreateCompatibleBitmap(window_dc.Handle(), std::max(client.Right, 1), std::max(client.Bottom, 1)));
  TSelectedObject selected(memory.Handle(), bitmap.Get());
  const auto memory_dc = reinterpret_cast<WPARAM>(memory.Handle());
  // A new bitmap's pixels are undefined, so the background has to be drawn before the controls
  // paint over it.
  Perform(WM_ERASEBKGND, memory_dc, static_cast<LPARAM>(memory_dc));
  TMessage inner{WM_PAINT, memory_dc, 0, 0};
  WMPaint(inner);
  BitBlt(window_dc.Handle(), 0, 0, client.Right, client.Bottom, memory.Handle(), 0, 0, SRCCOPY);
  message.Result = 0;
}

void TWinControl::PaintHandler(TMessage& message) {
  HDC dc = TPaintMessage(message).DC();
  // Filled only when the message brought no context; it lives to the end of the method, so
  // PaintControls still draws inside the same paint.
  std::optional<TPaintDC> own_paint;
  if (dc == nullptr)
    dc = own_paint.emplace(handle_).Handle();
  if (graphic_controls_.empty()) {
    PaintWindow(dc);
  } else {
    // Opaque graphic children cover their part: leave it out.
    TSavedDCState saved(dc);
    // Starts as a non-empty region, so the window paints when no child is opaque. A child at 10,
    // 20 sized 30 by 40 takes out 10, 20 to 40, 60. The saved state ends with this block, before
    // PaintControls, which needs those areas back.
    int clip = SIMPLEREGION;
    for (TControl* control : graphic_controls_) {
      if (control->Visible() && control->ControlStyle().Contains(csOpaque)) {
        clip = ExcludeClipRect(dc, control->Left(), control->Top(), control->Left() + control->Width(),
                               control->Top() + control->Height());
        if (clip == NULLREGION)
          break;
      }
    }
    if (clip != NULLREGION)
      PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(message);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto start = graphic_controls_.begin();
  if (first != nullptr) {
    start = std::find(graphic_controls_.begin(), graphic_controls_.end(), first);
    if (start == graphic_controls_.end())
      start = graphic_controls_.begin();
  }
  RECT clip_box{};
  GetClipBox(dc, &clip_box);
  const TRect clip(clip_box);
  // Each child draws with the origin moved to its corner and the clip cut
  // to its bounds; both are put back from what the context had before,
  // which is cheaper than saving the whole context per child.
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  TOwnedRegion saved_clip(CreateRectRgn(0, 0, 0, 0));
  // GetClipRgn gives 1 only when a clip region is set; otherwise restore passes null, which
  // removes the clip left by a child.
  const bool had_clip = GetClipRgn(dc, saved_clip.Get()) == 1;
  auto restore = [&] {
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    SelectClipRgn(dc, had_clip ? saved_clip.Get() : nullptr);
  };
  TScopeFail restore_after_failure(restore);
  // A handler may add or remove controls: walk a copy.
  const std::vector<TControl*> controls(start, graphic_controls_.end());
  for (TControl* control : controls) {
    if (!control->Visible())
      continue;
    const TRect bounds = control->BoundsRect();
    if (bounds.Intersect(clip).IsEmpty())
      continue;
    // The origin moves first, because the clip rectangle is given in the child's own coordinates.
    // With a starting origin of 5, 5, a child at 10, 20 gets 15, 25.
    SetViewportOrgEx(dc, origin.x + bounds.Left, origin.y + bounds.Top, nullptr);
    IntersectClipRect(dc, 0, 0, bounds.Width(), bounds.Height());
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    restore();
  }
}

// --- TCustomControl ----------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() {
  Destroying();
  // The window goes while this class's parts still exist.
  if (WindowHandle() != nullptr)
    DestroyHandle();
}

void TCustomControl::WMPaint(TMessage& message) {
  // The flag sends the base method to PaintHandler, and so to the PaintWindow below, even without
  // graphic children.
  TFlagScope custom_paint(ControlState(), csCustomPaint);
  TWinControl::WMPaint(message);
}

void TCustomControl::PaintWindow(HDC dc) {
  TCanvasHandleScope painting(*canvas_, dc);
  Paint();
}

void TCustomControl::DestroyWnd() {
  // The canvas may hold a context of this window, so it lets go before the window is destroyed.
  canvas_->FreeHandle();
  TWinControl::DestroyWnd();
}
