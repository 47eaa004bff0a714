/*
 * Runs the customization tool window and turns a press in its lists into a grid drag. Initialize
 * measures the font, then builds the page control and its tabs; once shown, a timer keeps the
 * window in step with the grid's site, hiding it, showing it again or switching customization off.
 * The list box fills and paints the entries, while its inner window tracks the mouse. An item's
 * path runs from MouseDown, which records the index, through MouseMove to StartItemDrag, which
 * hands a hit test to the site's drag object.
 */
#include "grid/framework/grid_customization_form_win.h"

#include <algorithm>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_popup_list_style_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/gdi_holders.h"
#include "tabs/page_control_win.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/system/lx_timer_win.h"

// --- TlxCustomGridCustomizationForm ---------------------------------------------

TlxCustomGridCustomizationForm::TlxCustomGridCustomizationForm(TlxCustomGridController* controller)
    : TForm(nullptr), controller_(controller) {}

TlxCustomGridCustomizationForm::~TlxCustomGridCustomizationForm() {
  // The timer's callback holds a bare pointer to this form, so no tick may come once destruction
  // has begun.
  visibility_timer_.Stop();
  // Closing the window and switching Customization off are one thing: the
  // controller forgets a form that goes by any other way.
  if (TlxCustomGridController* controller = controller_.Get())
    controller->CustomizationFormDestroyed(this);
}

void TlxCustomGridCustomizationForm::Initialize() {
  SetCaption(lxGridText(slxGridCustomizationFormCaption));
  SetBorderStyle(bsSizeToolWin);
  if (TlxCustomGridView* view = GridView(); view != nullptr && view->Grid() != nullptr)
    SetFont(view->Grid()->Font());
  // Comes after the font, which it measures, and before the controls, whose bounds use the
  // resulting offset_.
  CalculateConsts();
  CreateControls();
}

TlxCustomGridController* TlxCustomGridCustomizationForm::Controller() const { return controller_.Get(); }

TlxCustomGridView* TlxCustomGridCustomizationForm::GridView() const {
  TlxCustomGridController* controller = Controller();
  return controller != nullptr ? controller->GridView() : nullptr;
}

void TlxCustomGridCustomizationForm::CalculateConsts() {
  Canvas().SetFont(Font());
  // The margin is a sixth of the text height in whole pixels: a height of 13 gives 2, and one
  // below 6 gives 0.
  offset_ = Canvas().TextHeight("Qq") / 6;
}

void TlxCustomGridCustomizationForm::CreateControls() {
  page_control_ = new TlxPageControl(this);
  page_control_->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  page_control_->SetBoundsRect(GetPageControlBounds());
  page_control_->SetFocusable(false);
  page_control_->SetHotTrack(true);
  if (TlxCustomGridView* view = GridView(); view != nullptr && view->LookAndFeel() != nullptr)
    page_control_->LookAndFeel().SetMaster(view->LookAndFeel());
  page_control_->SetParent(this);
  // Tabs come last because CreatePage attaches each page to page_control_, which must already
  // exist.
  CreateTabs();
}

TRect TlxCustomGridCustomizationForm::GetContentBounds() {
  TRect rect = ClientRect();
  rect = rect.Inflate(-offset_, -offset_);
  return rect;
}

TlxTabSheet* TlxCustomGridCustomizationForm::CreatePage(const std::string& caption, bool tab_visible) {
  auto* page = new TlxTabSheet(this);
  page->SetCaption(caption);
  page->SetTabVisible(tab_visible);
  page->SetPageControl(page_control_);
  return page;
}

void TlxCustomGridCustomizationForm::ActivatePage(TlxTabSheet* page) {
  // A null page or one with a hidden tab is ignored, and the active page stays as it was.
  if (page != nullptr && page->TabVisible())
    page_control_->SetActivePage(page);
}

void TlxCustomGridCustomizationForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // A tool window owned by the view's site: it stays above the grid's form
  // and goes with it.
  params.Style |= WS_POPUP;
  TlxCustomGridController* controller = Controller();
  TlxGridSite* site = controller != nullptr ? controller->Site() : nullptr;
  if (site != nullptr && site->HandleAllocated())
    params.WndParent = site->Handle();
}

void TlxCustomGridCustomizationForm::DoShow() {
  TForm::DoShow();
  if (!visibility_timer_.Active())
    visibility_timer_.Start(kVisibilityCheckInterval, [this] { CheckVisibility(); });
}

void TlxCustomGridCustomizationForm::DoClose(TCloseAction& action) {
  TForm::DoClose(action);
  // Set after the base handling, so the form is freed whatever action that chose; the destructor
  // then tells the controller.
  action = caFree;
  visibility_timer_.Stop();
}

void TlxCustomGridCustomizationForm::CheckVisibility() {
  TStateScope checking(checking_visibility_, true);
  TlxCustomGridController* controller = Controller();
  TlxGridSite* site = controller != nullptr ? controller->Site() : nullptr;
  if (site == nullptr || !HandleAllocated())
    return;
  // A minimized top window is handled first and returns early: the form is only hidden,
  // customization stays on, and a later tick shows the form again once the window is restored.
  HWND top = site->HandleAllocated() ? GetAncestor(site->Handle(), GA_ROOT) : nullptr;
  if (top != nullptr && IsIconic(top)) {
    if (IsWindowVisible(Handle()))
      ShowWindow(Handle(), SW_HIDE);
    return;
  }
  if (!site->HandleAllocated() || !IsWindowVisible(site->Handle()) || !controller->GridView()->IsVisible()) {
    controller->SetCustomization(false);
    return;
  }
  // Shown without activation, so a timer tick doesn't take the focus from the window the user is
  // working in.
  if (!IsWindowVisible(Handle()))
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

// --- TlxCustomGridItemsListBox ----------------------------------------------------

TlxCustomGridItemsListBox::TlxCustomGridItemsListBox(TComponent* owner)
    : TlxListBox(owner, lxDataBindingClassOf<TlxCustomDataBinding>(), &TlxCustomGridItemsInnerListBox::kClass) {
  lxInitGridPopupListStyle(*this);
  SetListStyle(lbOwnerDrawFixed);
  SetSorted(true);
}

TlxCustomGridCustomizationForm* TlxCustomGridItemsListBox::Form() const {
  return dynamic_cast<TlxCustomGridCustomizationForm*>(Owner());
}

TlxCustomGridView* TlxCustomGridItemsListBox::GridView() const {
  TlxCustomGridCustomizationForm* form = Form();
  return form != nullptr ? form->GridView() : nullptr;
}

TObject* TlxCustomGridItemsListBox::PressedItem() const {
  // The cast holds because the constructor names TlxCustomGridItemsInnerListBox as the class of
  // the inner list.
  auto& inner = static_cast<TlxCustomGridItemsInnerListBox&>(InnerListBox());
  const int32_t index = inner.PressedItemIndex();
  return index >= 0 && index < ItemCount() ? Items().Objects(index) : nullptr;
}

int32_t TlxCustomGridItemsListBox::IndexOfItem(TObject* object) const { return Items().IndexOfObject(object); }

void TlxCustomGridItemsListBox::PaintItemImage(TlxCanvas& canvas, const TRect& rect, TObject* object) {
  const int32_t index = IndexOfItem(object);
  if (index == -1)
    return;
  canvas.SetBrushColor(Color());
  canvas.AssignFont(Font());
  PaintItem(canvas, rect, false, index);
}

void TlxCustomGridItemsListBox::RefreshItems() {
  auto& inner = static_cast<TlxCustomGridItemsInnerListBox&>(InnerListBox());
  inner.UpdateItemHeight();
  // Both positions are read before AddItems changes the list, and put back after the inner block
  // has ended the update.
  const int32_t top = TopIndex();
  const int32_t selected = ItemIndex();
  {
    TUpdateScope end(Items());
    AddItems();
  }
  SetTopIndex(top);
  // If entry 4 was selected and 3 entries remain, min(4, 2) selects the last one; an empty list
  // gives -1, no selection.
  SetItemIndex(std::min(selected, ItemCount() - 1));
}

bool TlxCustomGridItemsListBox::DoDrawItem(TlxCanvas& canvas, int32_t index, const TRect& rect, TOwnerDrawState state) {
  const bool focused = state.Contains(odFocused);
  PaintItem(canvas, rect, focused, index);
  if (focused)
    canvas.DrawFocusFrame(rect);
  return true;
}

// --- TlxCustomGridItemsInnerListBox -----------------------------------------------

TlxCustomGridItemsInnerListBox::TlxCustomGridItemsInnerListBox(TComponent* owner) : TlxInnerListBox(owner) {}

TlxCustomGridItemsListBox* TlxCustomGridItemsInnerListBox::ItemsListBox() const {
  return dynamic_cast<TlxCustomGridItemsListBox*>(Container());
}

void TlxCustomGridItemsInnerListBox::UpdateItemHeight() {
  if (TlxCustomGridItemsListBox* box = ItemsListBox())
    SetItemHeight(box->GetItemHeight());
}

void TlxCustomGridItemsInnerListBox::HandleLookAndFeelChange() {
  TlxInnerListBox::HandleLookAndFeelChange();
  UpdateItemHeight();
}

// CreateParams, WM_NCCALCSIZE and WM_NCPAINT all ask this, so the window style and the
// hand-painted frame agree. A painter border of 2 gives a system border; a border of 1, or no
// painter, gives the flat frame.
bool TlxCustomGridItemsInnerListBox::HasBorder() const {
  TlxPainterClass painter = LookAndFeel().CurrentPainter();
  return painter != nullptr && painter->GetBorderSize() > 1;
}

void TlxCustomGridItemsInnerListBox::CreateParams(TCreateParams& params) {
  TlxInnerListBox::CreateParams(params);
  // Both border styles the base may have set are cleared first, so HasBorder alone decides.
  params.Style &= ~WS_BORDER;
  params.ExStyle &= ~WS_EX_CLIENTEDGE;
  if (HasBorder())
    params.Style |= WS_BORDER;
  params.WindowClass.style |= CS_HREDRAW;
}

void TlxCustomGridItemsInnerListBox::CreateWnd() {
  TlxInnerListBox::CreateWnd();
  UpdateItemHeight();
}

void TlxCustomGridItemsInnerListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxInnerListBox::MouseDown(button, shift, x, y);
  if (button != mbLeft)
    return;
  // A press on blank space yields -1, which MouseMove takes as nothing to drag.
  pressed_item_index_ = ItemAtPos(TPoint(x, y), true);
  pressed_point_ = TPoint(x, y);
  // The container's own press handling lets the capture go; the list keeps
  // the mouse until the press becomes a drag or ends.
  if (pressed_item_index_ != -1 && HandleAllocated())
    SetCapture(Handle());
}

void TlxCustomGridItemsInnerListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxInnerListBox::MouseMove(shift, x, y);
  if (pressed_item_index_ == -1)
    return;
  // With a metric of 4, a move of 3 pixels on the same item is still a press and one of 4 starts
  // the drag. Leaving the item starts it at any distance, and the horizontal metric serves both
  // axes.
  const int32_t threshold = std::max(1, GetSystemMetrics(SM_CXDRAG));
  const bool within = std::abs(x - pressed_point_.X) < threshold && std::abs(y - pressed_point_.Y) < threshold;
  if (within && ItemAtPos(TPoint(x, y), true) == pressed_item_index_)
    return;
  StartItemDrag();
}

void TlxCustomGridItemsInnerListBox::StartItemDrag() {
  // The index is cleared on leaving, not on entry, because PressedItem must still find the entry
  // while the hit test is fetched. Every early return clears it too, so a failed start isn't
  // repeated on the next move.
  TScopeExit forget([this] { pressed_item_index_ = -1; });
  TlxCustomGridItemsListBox* box = ItemsListBox();
  TlxCustomGridCustomizationForm* form = box != nullptr ? box->Form() : nullptr;
  TlxCustomGridController* controller = form != nullptr ? form->Controller() : nullptr;
  TlxGridSite* site = controller != nullptr ? controller->Site() : nullptr;
  if (site == nullptr || !site->HandleAllocated())
    return;
  SetItemIndex(pressed_item_index_);
  TlxCustomGridHitTest* hit_test = box->GetDragAndDropHitTest();
  if (hit_test == nullptr || hit_test->DragAndDropObjectClass() == nullptr)
    return;
  // The drag begins from where the button went down, not from the current position, converted
  // through screen coordinates. A press at (10, 5) in a list whose client origin is at (500, 300)
  // on screen becomes (410, 205) for a site at (100, 100).
  const TPoint point = site->ScreenToClient(ClientToScreen(pressed_point_));
  // The class is set before the site is asked for its drag object; an object of another kind ends
  // the attempt.
  controller->SetDragAndDropObjectClass(hit_test->DragAndDropObjectClass());
  auto* object = dynamic_cast<TlxCustomGridDragAndDropObject*>(&site->EnsureDragAndDropObject());
  if (object == nullptr)
    return;
  object->Init(point, hit_test);
  // The press already passed the list's threshold: the site drags at once.
  static_cast<TlxControl&>(*site).BeginDragAndDrop();
}

void TlxCustomGridItemsInnerListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  pressed_item_index_ = -1;
  TlxInnerListBox::MouseUp(button, shift, x, y);
}

void TlxCustomGridItemsInnerListBox::KeyDown(uint16_t& key, TShiftState shift) {
  // Escape during a drag finishes it with false, and zeroing the key marks it as used. Without a
  // drag the key goes on to the base.
  if (key == VK_ESCAPE) {
    TlxCustomGridItemsListBox* box = ItemsListBox();
    TlxCustomGridCustomizationForm* form = box != nullptr ? box->Form() : nullptr;
    TlxCustomGridController* controller = form != nullptr ? form->Controller() : nullptr;
    if (controller != nullptr && controller->IsDragging()) {
      controller->Site()->FinishDragAndDrop(false);
      key = 0;
      return;
    }
  }
  TlxInnerListBox::KeyDown(key, shift);
}

void TlxCustomGridItemsInnerListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CANCELMODE:
      // The system is ending the mouse operation, so the press is forgotten and later moves can't
      // start a drag; the base still gets the message.
      pressed_item_index_ = -1;
      break;
    case WM_NCCALCSIZE:
      if (!HasBorder()) {
        // One pixel of frame on each side, painted as a sunken edge.
        InflateRect(&TNcCalcSizeMessage(message).Rect(), -1, -1);
        // The base is skipped so that it can't change the rectangle again; a 100 by 80 window
        // keeps a 98 by 78 client area.
        message.Result = 0;
        return;
      }
      break;
    case WM_NCPAINT:
      if (!HasBorder()) {
        PaintFlatFrame();
        message.Result = 0;
        return;
      }
      break;
    default:
      break;
  }
  TlxInnerListBox::WndProc(message);
}

void TlxCustomGridItemsInnerListBox::PaintFlatFrame() {
  const TWindowDC window_dc(Handle(), TWindowDC::kWholeWindow);
  const HDC dc = window_dc.Handle();
  if (dc == nullptr)
    return;
  RECT rect;
  GetWindowRect(Handle(), &rect);
  // GetWindowRect answers in screen coordinates, but the window's DC starts at its own corner:
  // (300, 200, 420, 360) becomes (0, 0, 120, 160).
  OffsetRect(&rect, -rect.left, -rect.top);
  DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
}
