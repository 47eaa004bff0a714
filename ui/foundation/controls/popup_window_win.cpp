/*
 * A form that sizes itself, finds its place next to an owner rectangle and closes when the
 * activation goes elsewhere. OpenPopup runs the steps in order: font, size, position, bounds,
 * show. The frame style and BorderSpacing feed GetBorderWidth, which the layout of the children,
 * the client rectangle and the window size share. The activation handlers remember the window that
 * was active before and adjust its caption. They hold an alive token, since the inherited handling
 * may end with the popup being freed.
 */
#include "ui/foundation/controls/popup_window_win.h"

#include <algorithm>

#include "ui/foundation/canvas/canvas_layout.h"
#include "ui/foundation/system/control_unit_win.h"

TlxPopupWindow::TlxPopupWindow(TComponent* owner) : TForm(owner), lx_canvas_(std::make_unique<TlxCanvas>(Canvas())) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetVisible(false);
}

TlxPopupWindow::~TlxPopupWindow() = default;

void TlxPopupWindow::ChangeBorderStyle(TlxPopupFrameStyle style) {
  // Must run before frame_style_ changes: the offsets to take back are computed from the old
  // frame's width.
  RemoveBorderOffsets();
  frame_style_ = style;
}

void TlxPopupWindow::CalcPosition(TPoint& position) {
  TRect owner;
  GetOwnerScreenBounds(owner);
  const TlxPopupPlacement placement{HorzAlignment, VertAlignment, OpenDirection};
  // Uses the current Width and Height, so CalcSize has to come first.
  position = lxCalcPopupPosition(owner, TSize{Width(), Height()}, placement,
                                 [](const TPoint& anchor) { return lxWorkAreaAtPoint(anchor); });
}

void TlxPopupWindow::CalcSize() {
  if (!AutoSizeToChildren)
    return;
  const int32_t left_border = GetBorderWidth(0);
  const int32_t top_border = GetBorderWidth(1);
  int32_t max_right = 0;
  int32_t max_bottom = 0;
  const int32_t count = ControlCount();
  // The extent is measured before the child is moved, so the left and top borders are not counted
  // twice. A child at 0 with width 100 and a border of 2 moves to 2, and the window becomes 2 +
  // 100 + 2 = 104 wide.
  for (int32_t index = 0; index < count; ++index) {
    TControl* child = Controls(index);
    max_right = std::max(max_right, child->Left() + child->Width());
    max_bottom = std::max(max_bottom, child->Top() + child->Height());
    child->SetBounds(child->Left() + left_border, child->Top() + top_border, child->Width(), child->Height());
  }
  // A popup without children keeps the size it was given.
  if (max_right == 0 && count == 0)
    return;
  SetBounds(Left(), Top(), left_border + max_right + GetBorderWidth(2), top_border + max_bottom + GetBorderWidth(3));
}

int32_t TlxPopupWindow::GetBorderWidth(int32_t /*side*/) { return GetFrameWidth() + BorderSpacing; }

void TlxPopupWindow::CalcClientRect(TRect& rect) {
  rect = ClientRect();
  rect.Left += GetBorderWidth(0);
  rect.Top += GetBorderWidth(1);
  rect.Right -= GetBorderWidth(2);
  rect.Bottom -= GetBorderWidth(3);
}

int32_t TlxPopupWindow::GetFrameWidth() { return lxPopupFrameWidth(frame_style_); }

void TlxPopupWindow::GetOwnerScreenBounds(TRect& rect) {
  TControl* owner = OwnerControl();
  if (owner == nullptr) {
    // Without a control to convert from, the rectangle is taken as it is.
    rect = OwnerRect;
    return;
  }
  // Both corners are converted, so the owner's size survives in screen coordinates without being
  // computed separately.
  const TPoint top_left = owner->ClientToScreen(OwnerRect.TopLeft());
  const TPoint bottom_right = owner->ClientToScreen(OwnerRect.BottomRight());
  rect = TRect(top_left.X, top_left.Y, bottom_right.X, bottom_right.Y);
}

void TlxPopupWindow::InheritOwnerFont() {
  if (TControl* owner = OwnerControl())
    SetFont(owner->Font());
}

void TlxPopupWindow::DrawFrame() {
  const TRect bounds(0, 0, Width(), Height());
  TlxCanvas& canvas = *lx_canvas_;
  switch (frame_style_) {
    case pfsNone:
      break;
    case pfsLine:
      canvas.FrameRectSides(bounds, FrameLineColor, 1,
                            lxFrameSideLeft | lxFrameSideTop | lxFrameSideRight | lxFrameSideBottom);
      break;
    case pfsEdge:
      canvas.DrawTwoColorFrame(bounds, clBtnHighlight, clBtnShadow, lxAllBorders, 1);
      break;
    // Two rings of one pixel, the second inset by one, fill the width of 2 that lxPopupFrameWidth
    // reports for this style.
    case pfsDoubleEdge:
      canvas.DrawTwoColorFrame(bounds, cl3DLight, cl3DDkShadow, lxAllBorders, 1);
      canvas.DrawTwoColorFrame(bounds.Inflate(-1, -1), clBtnHighlight, clBtnShadow, lxAllBorders, 1);
      break;
  }
}

void TlxPopupWindow::ClosePopup() { Hide(); }

void TlxPopupWindow::OpenPopup() {
  // The font is set before the children are measured, and the size is final before the position is
  // computed, because centring, flipping and shifting depend on it. Show comes last, so the window
  // does not appear at its old place.
  InheritOwnerFont();
  CalcSize();
  TPoint position;
  CalcPosition(position);
  SetBounds(position.X, position.Y, Width(), Height());
  Show();
}

void TlxPopupWindow::RemoveBorderOffsets() {
  // Read from the current frame style and BorderSpacing, so this has to run while the values that
  // produced the offsets are still in force.
  const int32_t left_border = GetBorderWidth(0);
  const int32_t top_border = GetBorderWidth(1);
  for (int32_t index = 0; index < ControlCount(); ++index) {
    TControl* child = Controls(index);
    child->SetBounds(child->Left() - left_border, child->Top() - top_border, child->Width(), child->Height());
  }
}

void TlxPopupWindow::WndProc(TMessage& message) {
  if (message.Msg != WM_ACTIVATEAPP) {
    TForm::WndProc(message);
    return;
  }
  const TAliveToken alive = AliveToken();
  TForm::WndProc(message);
  // Past this point the whole application has lost the activation, and the popup still exists.
  if (!alive.Alive() || TActivateAppMessage(message).Active())
    return;
  // The remembered window may have been destroyed while the popup was open, hence IsWindow.
  // WM_NCACTIVATE with FALSE takes back the active caption that WMActivate gave it.
  if (previous_active_window_ != nullptr && IsWindow(previous_active_window_))
    SendMessageA(previous_active_window_, WM_NCACTIVATE, FALSE, 0);
  ClosePopup();
}

void TlxPopupWindow::WMActivate(TMessage& message) {
  const TAliveToken alive = AliveToken();
  TForm::WMActivate(message);
  const TActivateMessage activate(message);
  if (!alive.Alive() || !activate.Active())
    return;
  // The form that lost the activation keeps its active caption: to the
  // user the popup is part of it.
  previous_active_window_ = activate.OtherWindow();
  // WM_NCACTIVATE with TRUE redraws the caption as active without moving the real activation.
  if (previous_active_window_ != nullptr)
    SendMessageA(previous_active_window_, WM_NCACTIVATE, TRUE, 0);
}

void TlxPopupWindow::CMVisibleChanged(TMessage& message) {
  TForm::CMVisibleChanged(message);
  VisibleChanged();
}

void TlxPopupWindow::Deactivate() {
  // Deactivate also covers a change to another window of the same application, where no
  // WM_ACTIVATEAPP arrives.
  const TAliveToken alive = AliveToken();
  TForm::Deactivate();
  if (alive.Alive())
    ClosePopup();
}

void TlxPopupWindow::Paint() {
  // The frame is drawn after the inherited painting, so that painting cannot cover it.
  TForm::Paint();
  DrawFrame();
}
