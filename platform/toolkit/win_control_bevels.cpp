// The bevels of a windowed control's frame: kept, measured in
// WM_NCCALCSIZE and drawn in WM_NCPAINT after the system's own frame.

#include <algorithm>

#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/messages.h"
#include "platform/toolkit/win_control.h"

namespace win_control_bevels {

// `bevels` with one setting changed.
template <class T>
TWindowBevels With(const TWindowBevels& bevels, T TWindowBevels::*setting, T value) {
  TWindowBevels changed = bevels;
  changed.*setting = value;
  return changed;
}

}  // namespace win_control_bevels

void TWinControl::SetBevelInner(TBevelCut value) {
  SetBevels(win_control_bevels::With(bevels_, &TWindowBevels::Inner, value));
}

void TWinControl::SetBevelOuter(TBevelCut value) {
  SetBevels(win_control_bevels::With(bevels_, &TWindowBevels::Outer, value));
}

void TWinControl::SetBevelWidth(int32_t value) {
  SetBevels(win_control_bevels::With(bevels_, &TWindowBevels::Width, std::max(value, 1)));
}

void TWinControl::SetBevelKind(TBevelKind value) {
  SetBevels(win_control_bevels::With(bevels_, &TWindowBevels::Kind, value));
}

void TWinControl::SetBevelEdges(TBevelEdges value) {
  SetBevels(win_control_bevels::With(bevels_, &TWindowBevels::Edges, value));
}

void TWinControl::SetBevels(const TWindowBevels& bevels) {
  if (bevels == bevels_)
    return;
  bevels_ = bevels;
  if (handle_ == nullptr) {
    BoundsChanged();
    return;
  }
  // The system asks for the frame again (WM_NCCALCSIZE), sizes the client
  // area anew (WM_SIZE) and paints the new frame.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(handle_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TWinControl::WMNCCalcSize(TMessage& message) {
  DefaultHandler(message);
  bevels_.ShrinkClientArea(TNcCalcSizeMessage(message).Rect());
}

void TWinControl::WMNCPaint(TMessage& message) {
  DefaultHandler(message);
  if (bevels_.Kind == bkNone || handle_ == nullptr)
    return;
  RECT window{};
  GetWindowRect(handle_, &window);
  RECT client{};
  GetClientRect(handle_, &client);
  MapWindowPoints(handle_, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  const TWindowDC dc(handle_, TWindowDC::kWholeWindow);
  bevels_.Paint(dc.Handle(), client);
}
