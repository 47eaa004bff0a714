/*
 * Turns what happens in a grid's site window into calls on the cells, drag objects and hint
 * windows of one view. Mouse input is resolved to a hit test, and the cell that holds the capture
 * or lies under the mouse handles it; along the way two kinds of hint are kept up to date. A drag
 * starts from the class the hit test names, and the site then runs the object until it is dropped
 * or the capture is lost. The customization form has its own cycle of showing, hiding and being
 * closed by the user, in which a flag and a form pointer must change in a fixed order. Many calls
 * can run the program's handlers, so alive tokens are checked before members are used again.
 */
#include "grid/framework/grid_view_controller_win.h"

#include <algorithm>

#include "editors/core/edit_button_hint_win.h"
#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_changes_win.h"
#include "grid/framework/grid_customization_form_win.h"
#include "grid/framework/grid_hint_window_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/system/lx_timer_win.h"

// The forced flag is set just for the duration of the site's update. The scope exit puts back the
// earlier value, not false, so an unforced call nested in a forced one leaves the outer call still
// forced when it returns.
void TlxCustomGridController::UpdateScrollBars(bool forced) {
  TlxGridSite* site = Site();
  if (site == nullptr)
    return;
  const bool was_forced = site->ForcedScrollBarUpdate();
  site->SetForcedScrollBarUpdate(forced);
  TScopeExit restore([site, was_forced] { site->SetForcedScrollBarUpdate(was_forced); });
  static_cast<TlxControl&>(*site).UpdateScrollBars();
}

void TlxCustomGridController::ControlFocusChanged() {
  if (TlxCustomGridViewInfo* view_info = ViewInfo())
    view_info->ControlFocusChanged();
}

void TlxCustomGridController::PostControlFocusChange() {
  GridView()->AddChange(std::make_unique<TlxGridControlFocusChange>(GridView()));
}

// Null when the view has no view info, so callers must test the result before using it.
TlxCustomGridHitTest* TlxCustomGridController::HitTestAt(int32_t x, int32_t y) const {
  TlxCustomGridViewInfo* view_info = ViewInfo();
  return view_info != nullptr ? view_info->GetHitTestAtXY(x, y) : nullptr;
}

// The cast also yields null for a null pointer or for a hit test that is not tied to a view, and
// both count as belonging here. Callers that go on to use the hit test check it for null first.
bool TlxCustomGridController::IsHitTestOfView(TlxCustomGridHitTest* hit_test) {
  auto* view_hit_test = dynamic_cast<TlxCustomGridViewHitTest*>(hit_test);
  return view_hit_test == nullptr || view_hit_test->GridView == GridView();
}

void TlxCustomGridController::MouseLeave() {
  CancelHint();
  CancelEditButtonHint();
}

void TlxCustomGridController::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  CancelHint();
  CancelEditButtonHint();
  // Recorded before the hit test, so a press that lands on no cell also replaces the answer of the
  // previous press.
  is_dbl_click_ = shift.Contains(ssDouble);
  TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
  if (hit_test == nullptr || hit_test->ViewInfo() == nullptr)
    return;
  hit_test->ViewInfo()->MouseDown(hit_test, button, shift);
}

// The cell holding the capture keeps the mouse until it lets go, so that a
// pressed button follows the mouse outside its bounds.
void TlxCustomGridController::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  // Runs before the early return below, so that moving to a point without a hit test still ends a
  // hint left from the last cell.
  UpdateHintAt(TPoint(x, y));
  TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
  if (hit_test == nullptr)
    return;
  TlxGridSite* site = Site();
  // The capture object may be something other than a grid cell; the cast then gives null and the
  // cell under the mouse is used. The hit test passed on describes the mouse position even when
  // the target is a captured cell elsewhere.
  auto* capture = site != nullptr ? dynamic_cast<TlxCustomGridCellViewInfo*>(site->CaptureObject()) : nullptr;
  TlxCustomGridCellViewInfo* target = capture != nullptr ? capture : hit_test->ViewInfo();
  if (target != nullptr)
    target->MouseMove(hit_test, shift);
  // A button's own hint says more than the cell's text would.
  if (UpdateEditButtonHintAt(HitTestAt(x, y), shift, TPoint(x, y)))
    CancelHint();
}

void TlxCustomGridController::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
  if (hit_test == nullptr)
    return;
  TlxGridSite* site = Site();
  auto* capture = site != nullptr ? dynamic_cast<TlxCustomGridCellViewInfo*>(site->CaptureObject()) : nullptr;
  TlxCustomGridCellViewInfo* target = capture != nullptr ? capture : hit_test->ViewInfo();
  if (target != nullptr)
    target->MouseUp(hit_test, button, shift);
}

TCursor TlxCustomGridController::GetCursor(int32_t x, int32_t y) {
  TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
  if (hit_test == nullptr || !IsHitTestOfView(hit_test))
    return crDefault;
  return hit_test->Cursor();
}

// The press's handlers (a header click's, a focus event's) may run a loop
// of their own, a message box, which takes the button's release: the press
// is over then, and a drag begun after it would follow the mouse with no
// button held.
bool TlxCustomGridController::StartDragAndDropAt(const TPoint& point) {
  TlxGridSite* site = Site();
  // A press that is still going on holds the mouse capture; without it no drag may begin.
  if (site == nullptr || !site->MouseCapture())
    return false;
  TlxCustomGridHitTest* hit_test = HitTestAt(point.X, point.Y);
  if (hit_test == nullptr || !IsHitTestOfView(hit_test))
    return false;
  const TClass* drag_class = hit_test->DragAndDropObjectClass();
  if (drag_class == nullptr)
    return false;
  // The class has to be set before the next call, because the site creates the drag object from
  // it.
  SetDragAndDropObjectClass(drag_class);
  auto* object = dynamic_cast<TlxCustomGridDragAndDropObject*>(&site->EnsureDragAndDropObject());
  if (object == nullptr)
    return false;
  // The start point must be stored before the drag begins: a moving object places its image by
  // SourcePoint, which is (-1, -1) until Init has run.
  object->Init(point, hit_test);
  return true;
}

TlxCustomGridDragAndDropObject* TlxCustomGridController::DragAndDropObject() const {
  TlxGridSite* site = Site();
  return site != nullptr ? dynamic_cast<TlxCustomGridDragAndDropObject*>(site->DragDropObject()) : nullptr;
}

// True only in the dragging phase. A press that may yet become a drag does not count, so hints and
// scroll notifications treat it as no drag.
bool TlxCustomGridController::IsDragging() const {
  TlxGridSite* site = Site();
  return site != nullptr && site->DragDropPhase() == dpDragging;
}

void TlxCustomGridController::SetDragAndDropObjectClass(const TClass* cls) {
  if (TlxGridSite* site = Site())
    site->SetDragDropObjectClass(cls);
}

// Pairs with AfterScrolling around the scroll. Both the phase and the object are tested, since a
// drag object can exist before the drag itself is under way.
void TlxCustomGridController::BeforeScrolling() {
  TlxCustomGridDragAndDropObject* object = DragAndDropObject();
  if (IsDragging() && object != nullptr)
    object->BeforeScrolling();
}

void TlxCustomGridController::AfterScrolling() {
  TlxCustomGridDragAndDropObject* object = DragAndDropObject();
  if (IsDragging() && object != nullptr)
    object->AfterScrolling();
}

// --- TlxCustomGridDragAndDropObject -------------------------------------------

TlxGridSite* TlxCustomGridDragAndDropObject::Site() const { return static_cast<TlxGridSite*>(Control()); }

// This and the accessors beside it follow the chain from the control without null checks, so they
// may be called only while the object is attached to a site that has a view.
TlxCustomGridView* TlxCustomGridDragAndDropObject::GridView() const { return Site()->GridView(); }

TlxCustomGridController* TlxCustomGridDragAndDropObject::Controller() const { return GridView()->Controller(); }

TlxCustomGridViewInfo* TlxCustomGridDragAndDropObject::ViewInfo() const { return Site()->ViewInfo(); }

void TlxCustomGridDragAndDropObject::Init(const TPoint& point, TlxCustomGridHitTest* /*hit_test*/) {
  source_point_ = point;
}

void TlxCustomGridDragAndDropObject::AfterDragAndDrop(bool accepted) {
  if (accepted)
    Site()->NotifyDesigner();
}

// The scope keeps IsFocusing true for the whole of DoViewFocused, including handlers that run
// inside the site's SetFocus.
void TlxCustomGridController::ViewFocused() {
  TStateScope focusing(focusing_, true);
  DoViewFocused(true);
}

void TlxCustomGridController::DoViewFocused(bool notify_master) {
  TlxGridSite* site = Site();
  TlxCustomGrid* grid = Control();
  // The window focus moves to the site only if the grid already counts as focused and the site
  // lacks the focus, so making a view current does not pull the focus from another control.
  if (site != nullptr && grid != nullptr && site->HandleAllocated() && !site->Focused() && grid->IsFocusedControl() &&
      site->CanFocus()) {
    // SetFocus sends its messages before it returns, and a handler may free the site. The token
    // tells whether going on to the master is still possible.
    const TAliveToken alive = site->AliveToken();
    site->SetFocus();
    if (!alive.Alive())
      return;
  }
  if (!notify_master || !GridView()->IsDetail())
    return;
  TlxCustomGridView* master = GridView()->MasterGridView();
  if (master != nullptr && master->Controller() != nullptr)
    master->Controller()->DetailFocused(GridView());
}

// Only a detail view has someone to ask. A view that is not a detail, or whose master has no
// controller, answers false and the message goes on to the site.
bool TlxCustomGridController::ProcessDialogChar(char16_t ch) {
  TlxCustomGridView* master = GridView()->IsDetail() ? GridView()->MasterGridView() : nullptr;
  return master != nullptr && master->Controller() != nullptr &&
         master->Controller()->ProcessDetailDialogChar(GridView(), ch);
}

// The site's drag objects draw on the screen while they run; another window
// taking the capture would otherwise leave a drag line or a pressed header
// behind until the next click.
void TlxCustomGridController::HandleSiteMessage(TMessage& message) {
  if (message.Msg != WM_CAPTURECHANGED) {
    // Every message other than a capture change rewrites the flag, so it is true only if the last
    // one seen was a button release. WM_LBUTTONUP followed directly by WM_CAPTURECHANGED is the
    // normal end of a press; with a WM_MOUSEMOVE between them the capture change counts as a loss.
    releasing_capture_on_button_up_ =
        message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP || message.Msg == WM_MBUTTONUP;
    if (message.Msg == CN_SYSCHAR && ProcessDialogChar(TCharMessage(message).Char()))
      message.Msg = 0;
    return;
  }
  if (releasing_capture_on_button_up_) {
    // The release excuses one capture change. A second one before the next button-up is handled as
    // a real loss.
    releasing_capture_on_button_up_ = false;
    return;
  }
  TlxGridSite* site = Site();
  // When the new capture window is the site itself, nothing was lost and the drag goes on.
  if (site == nullptr || !site->HandleAllocated() || TCaptureChangedMessage(message).NewCapture() == site->Handle())
    return;
  if (site->DragDropPhase() == dpIdle && !site->ButtonPressed())
    return;
  // Ending the drag can run code that frees the site, so the cancel notification is sent only if
  // the site survived.
  TAliveToken alive = site->AliveToken();
  site->FinishDragAndDrop(false);
  if (alive.Alive())
    MouseOperationCanceled();
}

// --- TlxCustomGridMovingObject ------------------------------------------------

TlxCustomGridMovingObject::TlxCustomGridMovingObject(TlxControl* control) : TlxCustomGridDragAndDropObject(control) {}

TlxCustomGridMovingObject::~TlxCustomGridMovingObject() = default;

TRect TlxCustomGridMovingObject::GetArrowsClientRect() {
  return ViewInfo() != nullptr ? ViewInfo()->ClientBounds() : Site()->ClientRect();
}

// The image shows the item as the site drew it: its pixels are copied from
// the site's window before the drag draws anything over them.
void TlxCustomGridMovingObject::InitDragImage() {
  const TRect bounds = GetSourceItemBounds();
  TlxGridSite* site = Site();
  if (bounds.IsEmpty() || !site->HandleAllocated())
    return;
  const TWindowDC source(site->Handle());
  // The bounds are in site coordinates while the bitmap starts at zero. An item at (40, 10, 140,
  // 30) has its 100 by 20 pixels copied from (40, 10) to (0, 0).
  BitBlt(drag_image_->BitmapCanvas().Handle(), 0, 0, bounds.Width(), bounds.Height(), source.Handle(), bounds.Left,
         bounds.Top, SRCCOPY);
}

void TlxCustomGridMovingObject::PlaceArrows() {
  // The two arrows are created and dropped together, so testing the first is enough. Both are null
  // outside a running drag.
  if (arrows_[0] == nullptr)
    return;
  if (!CanShowArrows()) {
    arrows_[0]->Hide();
    arrows_[1]->Hide();
    return;
  }
  const TRect area = GetArrowAreaBounds();
  const TRect clip = GetArrowsClientRect();
  const bool vertical = AreArrowsVertical();
  arrows_[0]->Place(Site(), area, clip, vertical ? iasTop : iasLeft);
  arrows_[1]->Place(Site(), area, clip, vertical ? iasBottom : iasRight);
  arrows_[0]->Show();
  arrows_[1]->Show();
}

// While the object is dirty its arrows and image are off the screen. When it turns clean again the
// arrows are placed afresh, since the insertion point may have moved in the meantime.
void TlxCustomGridMovingObject::DirtyChanged() {
  if (drag_image_ == nullptr)
    return;
  if (Dirty()) {
    for (auto& arrow : arrows_)
      arrow->Hide();
    drag_image_->Hide();
    return;
  }
  PlaceArrows();
  drag_image_->Show();
}

void TlxCustomGridMovingObject::BeginDragAndDrop() {
  const TRect bounds = GetSourceItemBounds();
  drag_image_ = std::make_unique<TlxDragImage>();
  drag_image_->Prepare(bounds, SourcePoint());
  InitDragImage();
  const bool transparent = drag_image_->UsesAlphaBlend();
  arrows_[0] = std::make_unique<TlxDragAndDropArrow>(transparent);
  arrows_[1] = std::make_unique<TlxDragAndDropArrow>(transparent);
  // Repaints the grid and its child windows at once, so that no paint is left pending when the
  // drag starts drawing over them. It comes after InitDragImage, which needs the pixels as they
  // stood.
  if (TlxCustomGrid* grid = Control() != nullptr ? Site()->Container() : nullptr)
    RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The base goes last, so that a dirty change it causes finds the image and both arrows already
  // made.
  TlxCustomGridDragAndDropObject::BeginDragAndDrop();
}

void TlxCustomGridMovingObject::DragAndDrop(const TPoint& point, bool& accepted) {
  TlxCustomGridDragAndDropObject::DragAndDrop(point, accepted);
  // The point is in site coordinates, but the image floats on the screen and needs screen
  // coordinates.
  if (drag_image_ != nullptr && Site()->HandleAllocated())
    drag_image_->MoveTo(Site()->ClientToScreen(point));
}

void TlxCustomGridMovingObject::EndDragAndDrop(bool accepted) {
  // The base ends the drag while the image and arrows still exist. Once they are dropped,
  // DirtyChanged and PlaceArrows return at once.
  TlxCustomGridDragAndDropObject::EndDragAndDrop(accepted);
  arrows_[0].reset();
  arrows_[1].reset();
  drag_image_.reset();
}

// --- controller life -------------------------------------------------------------

TlxCustomGridController::~TlxCustomGridController() {
  // Stops the check timer first, as its callback holds a pointer to this controller.
  CancelHint();
  edit_button_hint_.reset();
  hint_window_.reset();
  // The view goes: the form goes with it, without telling anyone.
  if (TlxCustomGridCustomizationForm* form = customization_form_) {
    // Cleared before the form is freed, so that a call to CustomizationFormDestroyed from the
    // dying form no longer matches and returns without sending notifications.
    customization_form_ = nullptr;
    customization_ = false;
    // Its OnDestroy is the program's.
    RunReportingErrors([form] { form->Free(); });
  }
}

void TlxCustomGridController::LevelAssigned(bool assigned) {
  if (!assigned)
    SetCustomization(false);
}

// --- customization form ------------------------------------------------------------

void TlxCustomGridController::SetCustomization(bool value) {
  if (value == customization_)
    return;
  if (value) {
    TlxGridSite* site = Site();
    // A pattern view or a site without a window cannot show the form. The flag then stays false
    // and no notification goes out.
    if (GridView()->IsPattern() || site == nullptr || !site->HandleAllocated())
      return;
  }
  customization_ = value;
  CustomizationChanged();
}

void TlxCustomGridController::CustomizationChanged() {
  // Showing or hiding the form and notifying the grid can each run the program's code, which may
  // free this controller. The token is checked after each of these steps.
  TAliveToken alive = AliveToken();
  if (customization_)
    ShowCustomizationForm();
  else
    HideCustomizationForm();
  if (!alive.Alive())
    return;
  if (TlxCustomGrid* grid = GridView()->Grid())
    grid->DispatchNotification(gnkCustomization, nullptr);
  if (alive.Alive())
    GridView()->DoCustomization();
}

// With no class the customization flag can still be switched and its notifications are sent, but
// no form appears. A view kind with a form overrides this.
const TClass* TlxCustomGridController::GetCustomizationFormClass() const { return nullptr; }

void TlxCustomGridController::ShowCustomizationForm() {
  const TClass* form_class = GetCustomizationFormClass();
  if (form_class == nullptr)
    return;
  TObject* made = form_class->CreateInstance(this);
  auto* form = dynamic_cast<TlxCustomGridCustomizationForm*>(made);
  // An instance of some other class is of no use here. It is deleted through the original pointer,
  // because the cast one is null.
  if (form == nullptr) {
    delete made;
    return;
  }
  // Stored before the form is initialized and shown, so that code run by those steps can already
  // reach it through CustomizationForm.
  customization_form_ = form;
  form->Initialize();
  form->SetBoundsRect(GetCustomizationFormBounds());
  form->Show();
}

void TlxCustomGridController::HideCustomizationForm() {
  TlxCustomGridCustomizationForm* form = customization_form_;
  if (form == nullptr)
    return;
  // Forgotten before the form goes, so that its own report to CustomizationFormDestroyed is
  // ignored and the change is not announced twice.
  customization_form_ = nullptr;
  // The place is kept for the next form, but can be read only while the window still exists.
  if (form->HandleAllocated())
    customization_form_bounds_ = form->BoundsRect();
  // The form is already on its way out; freeing it here would destroy it twice.
  if (form->ComponentState().Contains(csDestroying))
    return;
  // Inside the form's own timer the form cannot go at once: it hides now and
  // goes once the queued messages are handled.
  if (form->CheckingVisibility()) {
    form->Hide();
    form->Release();
    return;
  }
  form->Free();
}

void TlxCustomGridController::CustomizationFormDestroyed(TlxCustomGridCustomizationForm* form) {
  // A form that HideCustomizationForm or the destructor has let go of no longer matches, so what
  // follows is for a form that goes by itself, as when the user closes it.
  if (form != customization_form_)
    return;
  if (form->HandleAllocated())
    customization_form_bounds_ = form->BoundsRect();
  customization_form_ = nullptr;
  if (!customization_)
    return;
  // The flag drops before the call below, which therefore takes the hiding branch. That branch
  // finds no form and returns, leaving just the notifications to be sent.
  customization_ = false;
  CustomizationChanged();
}

void TlxCustomGridController::RefreshCustomizationForm() {
  if (customization_form_ != nullptr)
    customization_form_->RefreshData();
}

void TlxCustomGridController::RefreshCustomizationFormItems() {
  if (customization_form_ != nullptr)
    customization_form_->RefreshItems();
}

TRect TlxCustomGridController::CustomizationFormBounds() const {
  if (customization_form_ != nullptr && customization_form_->HandleAllocated()) {
    RECT rect;
    GetWindowRect(customization_form_->Handle(), &rect);
    return TRect(rect.left, rect.top, rect.right, rect.bottom);
  }
  return customization_form_bounds_;
}

TRect TlxCustomGridController::GetCustomizationFormBounds() {
  // Kept bounds are used as they are, without AdjustCustomizationFormBounds; only the default
  // place passes through it.
  if (!customization_form_bounds_.IsEmpty())
    return customization_form_bounds_;
  TRect bounds;
  if (TlxGridSite* site = Site()) {
    const TPoint corner = site->ClientToScreen(TPoint(site->ClientWidth(), site->ClientHeight()));
    // The default form sits in the bottom right corner of the site. With that corner at (1000,
    // 700) on the screen the bounds are (820, 400, 1000, 700).
    bounds = TRect(corner.X - kCustomizationFormDefaultWidth, corner.Y - kCustomizationFormDefaultHeight, corner.X,
                   corner.Y);
  }
  AdjustCustomizationFormBounds(bounds);
  return bounds;
}

// --- cell hints --------------------------------------------------------------------

bool TlxCustomGridController::CanShowHint() {
  TlxGridSite* site = Site();
  if (site == nullptr || !site->HandleAllocated() || !IsWindowVisible(site->Handle()))
    return false;
  HWND form = GetAncestor(site->Handle(), GA_ROOT);
  // A hint needs its top-level window in the foreground. The test is skipped when the site is
  // itself the top-level window.
  if (form != nullptr && form != site->Handle() && GetForegroundWindow() != form)
    return false;
  POINT cursor;
  if (!GetCursorPos(&cursor))
    return false;
  HWND under = WindowFromPoint(cursor);
  // The hint window lies over the cell's text and so may be the window under the cursor. Without
  // counting it, the periodic check would cancel a hint the mouse is resting on.
  return under == site->Handle() || (hint_window_ != nullptr && under == hint_window_->Handle());
}

void TlxCustomGridController::UpdateHintAt(const TPoint& point) {
  if (IsDragging()) {
    CancelHint();
    return;
  }
  TlxCustomGridHitTest* hit_test = HitTestAt(point.X, point.Y);
  auto* cell = dynamic_cast<TlxCustomGridViewCellViewInfo*>(hit_test != nullptr ? hit_test->ViewInfo() : nullptr);
  std::string text;
  TRect text_rect;
  bool multi_line = false;
  // A button's hint goes before the cell's text hint. The inset passed here is the same border
  // plus 2 that ShowHint uses to shift the window.
  if (cell != nullptr && cell->PaintParams().Font != nullptr &&
      cell->GetButtonHint(TlxGridHintWindow::kBorderWidth + 2, text, text_rect)) {
    ShowHint(cell->BoundsRect, text_rect, cell, *cell->PaintParams().Font, false, text);
    return;
  }
  if (cell != nullptr && cell->HasHint() && cell->NeedsHint(point, text, text_rect, multi_line)) {
    ShowHint(cell->HintBounds(), text_rect, cell, *cell->PaintParams().Font, multi_line, text);
    return;
  }
  // The point asks for no hint, yet a shown one stays while the mouse is on the same cell and
  // inside the hint area. Leaving either one ends it.
  if (hint_cell_view_info_ != nullptr && (cell != hint_cell_view_info_ || !hint_area_bounds_.Contains(point)))
    CancelHint();
}

void TlxCustomGridController::ShowHint(const TRect& hint_area, const TRect& text_bounds,
                                       TlxCustomGridCellViewInfo* cell, const TFont& font, bool multi_line,
                                       const std::string& text) {
  if (!CanShowHint())
    return;
  // The same text at the same place is already on show, so repeated mouse moves do not rebuild the
  // window. The bounds are compared too, because neighbouring cells may hold equal text.
  if (hint_window_ != nullptr && hint_window_->Visible()) {
    if (hint_window_->Text() == text && hint_text_bounds_ == text_bounds)
      return;
  }
  if (hint_window_ == nullptr)
    hint_window_ = std::make_unique<TlxGridHintWindow>();
  hint_text_bounds_ = text_bounds;
  hint_window_->SetFont(const_cast<TFont&>(font));
  // A text that may wrap keeps the cell's width; one line may be as long
  // as it needs.
  constexpr int32_t kUnboundedWidth = 107374182;
  // Text bounds of zero width still give a limit of at least 1.
  const int32_t max_width = multi_line ? std::max(1, text_bounds.Width()) : kUnboundedWidth;
  TRect rect = hint_window_->CalcHintRect(max_width, text, multi_line);
  const int32_t margin = TlxGridHintWindow::kBorderWidth + 2;
  const TPoint origin = Site()->ClientToScreen(text_bounds.TopLeft());
  // Moved left and up by the margin, so that the frame lies outside the cell's text rather than
  // shifting the hint away from it.
  rect = rect.Offset(origin.X - margin, origin.Y - margin);
  // Kept on the monitor's work area, the left and top edges winning.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  const RECT probe{rect.Left, rect.Top, rect.Right, rect.Bottom};
  if (GetMonitorInfoW(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& area = monitor.rcWork;
    // With a work area of 0 to 1920, a hint from 1850 to 2000 moves by -80 and ends at 1920. One
    // from 100 to 2300 first moves to -280, and the next step brings it back to 0 with its right
    // end cut off.
    rect = rect.Offset(std::min<int32_t>(0, area.right - rect.Right), std::min<int32_t>(0, area.bottom - rect.Bottom));
    rect = rect.Offset(std::max<int32_t>(0, area.left - rect.Left), std::max<int32_t>(0, area.top - rect.Top));
  }
  hint_window_->ActivateHint(rect, text, multi_line);
  hint_area_bounds_ = hint_area;
  hint_cell_view_info_ = cell;
  // A hint that passes from one cell to the next keeps the timer already running.
  if (!hint_check_timer_.Active())
    hint_check_timer_.Start(kHintCheckInterval, [this] { CheckHint(); });
}

bool TlxCustomGridController::UpdateEditButtonHintAt(TlxCustomGridHitTest* hit_test, TShiftState shift,
                                                     const TPoint& point) {
  // A held button presses the editor button rather than asking about it.
  const bool button_held = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
  std::string text;
  if (!button_held && !IsDragging() && hit_test != nullptr && IsHitTestOfView(hit_test))
    if (auto* cell = dynamic_cast<TlxCustomGridViewCellViewInfo*>(hit_test->ViewInfo()))
      text = cell->GetEditButtonHint(point);
  // An empty text stands for every reason not to show a hint: a held button, a drag, no cell of
  // this view, or a cell without a hint at the point.
  if (text.empty()) {
    CancelEditButtonHint();
    return false;
  }
  TlxGridSite* site = Site();
  if (site == nullptr || !site->HandleAllocated())
    return false;
  if (edit_button_hint_ == nullptr)
    edit_button_hint_ = std::make_unique<TlxEditButtonHintController>();
  edit_button_hint_->MouseMoved(text, site->ClientToScreen(point));
  return true;
}

void TlxCustomGridController::CancelEditButtonHint() {
  if (edit_button_hint_ != nullptr)
    edit_button_hint_->Cancel();
}

// Runs on each timer tick, because the window can lose the foreground or the mouse can go
// elsewhere without a mouse move reaching this controller.
void TlxCustomGridController::CheckHint() {
  if (!CanShowHint())
    CancelHint();
}

// May be called with no hint showing. The window is hidden but kept for the next ShowHint, and the
// cell pointer is dropped so that it does not outlast the hint.
void TlxCustomGridController::CancelHint() {
  hint_check_timer_.Stop();
  hint_cell_view_info_ = nullptr;
  hint_area_bounds_ = TRect();
  hint_text_bounds_ = TRect();
  if (hint_window_ != nullptr)
    hint_window_->Hide();
}
