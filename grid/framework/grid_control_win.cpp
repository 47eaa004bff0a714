/*
 * Runs the grid as the container of its views: a tree of levels under a hidden root, a flat list
 * of views, one active level and one focused view. Requests for layout or size become change
 * objects passed to AddChange, and executing a whole-grid layout leads back to the view info,
 * which builds the details site anew. Mouse and drag input goes through the controller to that
 * site's hit test. SetFocusedView and SetActiveLevel call each other and stop once nothing
 * differs. The destructor raises destroying_ first, and the reactions that could touch half-freed
 * parts test it.
 */
#include "grid/framework/grid_control_win.h"

#include <algorithm>
#include <utility>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "grid/framework/grid_changes_win.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/base/unit_routines.h"
#include "ui/foundation/system/lx_timer_win.h"

// --- TlxGridLevelTabs ------------------------------------------------------

TlxGridLevelTabs::TlxGridLevelTabs(TlxCustomGrid* grid)
    : grid_(grid),
      images_change_link_(std::make_unique<TChangeLink>()),
      slants_(std::make_unique<TlxTabSlants>([this] { Changed(); })) {
  // The link and the slants both call back through a plain pointer to this object; it owns them
  // both, so the callbacks end with it.
  images_change_link_->OnChange = [this](TObject*) { Changed(); };
}

// Takes the change link off the image list before the link is freed; otherwise the list would keep
// a pointer to it.
TlxGridLevelTabs::~TlxGridLevelTabs() { SetImages(nullptr); }

TPersistent* TlxGridLevelTabs::GetOwner() const { return grid_; }

void TlxGridLevelTabs::Assign(const TPersistent* source) {
  const auto* tabs = dynamic_cast<const TlxGridLevelTabs*>(source);
  if (tabs == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetCaptionAlignment(tabs->caption_alignment_);
  SetImageBorder(tabs->image_border_);
  // Goes through the setter so that this object's own link is registered; copying the pointer
  // alone would bring no notice of later image changes.
  SetImages(tabs->images_);
  SetSlants(*tabs->slants_);
  SetStyle(tabs->style_);
}

void TlxGridLevelTabs::SetCaptionAlignment(TAlignment value) {
  if (caption_alignment_ == value)
    return;
  caption_alignment_ = value;
  Changed();
}

void TlxGridLevelTabs::SetImageBorder(int32_t value) {
  // Clamped before the comparison, so setting -3 while the border is 0 changes nothing and asks
  // for no layout.
  value = std::max(value, 0);
  if (image_border_ == value)
    return;
  image_border_ = value;
  Changed();
}

void TlxGridLevelTabs::SetImages(TCustomImageList* value) {
  if (images_ == value)
    return;
  if (images_ != nullptr)
    images_->UnRegisterChanges(images_change_link_.get());
  images_ = value;
  if (images_ != nullptr) {
    images_->RegisterChanges(images_change_link_.get());
    // The grid is the one told when the list is freed; its Notification then calls ImagesRemoved.
    images_->FreeNotification(grid_);
  }
  Changed();
}

void TlxGridLevelTabs::ImagesRemoved() {
  // The list is on its way out, so the pointer is dropped without unregistering from it, unlike in
  // SetImages.
  images_ = nullptr;
  Changed();
}

void TlxGridLevelTabs::SetStyle(int32_t value) {
  if (style_ == value)
    return;
  style_ = value;
  Changed();
}

void TlxGridLevelTabs::Changed() {
  // The tabs are freed inside the grid's destructor, where clearing the images still ends here;
  // the test keeps that from asking for a new size.
  if (grid_ != nullptr && !grid_->IsDestroying())
    grid_->SizeChanged();
}

// --- handlers --------------------------------------------------------------

TlxCustomGridView* TlxCustomGridHandler::ActiveView() const { return grid_->ActiveView(); }

TObject* TlxCustomGridHandler::ActiveController() const {
  TlxCustomGridView* view = ActiveView();
  return view != nullptr ? view->Controller() : nullptr;
}

TlxGridViewInfo* TlxCustomGridHandler::ViewInfo() const { return grid_->ViewInfo(); }

bool TlxGridDragOpenInfoTab::Equals(const TlxCustomGridDragOpenInfo& other) const {
  // The cast is unchecked and relies on the base Equals having turned down an info of another
  // class.
  return TlxCustomGridDragOpenInfo::Equals(other) && static_cast<const TlxGridDragOpenInfoTab&>(other).level_ == level_;
}

void TlxGridDragOpenInfoTab::Run() {
  if (level_ != nullptr)
    level_->SetActive(true);
}

TlxGridController::TlxGridController(TlxCustomGrid* grid) : TlxCustomGridHandler(grid) {}
TlxGridController::~TlxGridController() = default;

void TlxGridController::DoKeyDown(uint16_t& /*key*/, TShiftState /*shift*/) {}

void TlxGridController::MouseDown(TMouseButton /*button*/, TShiftState /*shift*/, int32_t x, int32_t y) {
  ViewInfo()->GetHitTest(TPoint(x, y));
}

void TlxGridController::MouseMove(TShiftState /*shift*/, int32_t x, int32_t y) { ViewInfo()->GetHitTest(TPoint(x, y)); }

void TlxGridController::MouseUp(TMouseButton /*button*/, TShiftState /*shift*/, int32_t /*x*/, int32_t /*y*/) {}

// The hit test is used without a null check, because GetHitTest falls back to a TlxGridNoneHitTest
// where the site has no answer.
TCursor TlxGridController::GetCursor(int32_t x, int32_t y) { return ViewInfo()->GetHitTest(TPoint(x, y))->Cursor(); }

void TlxGridController::DragOver(TObject* /*source*/, int32_t x, int32_t y, TDragState state, bool& /*accept*/) {
  // Switching the option off in the middle of a drag also cancels a tab already waiting to open.
  if (!Control()->DragOpening()) {
    StopDragOpen();
    return;
  }
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTest(TPoint(x, y));
  auto* tab = dynamic_cast<TlxGridDetailsSiteTabHitTest*>(hit_test);
  // Each move over the same tab comes here with an equal info, which StartDragOpen ignores;
  // leaving the grid or moving off the tab cancels the wait.
  if (tab != nullptr && tab->GetHitTestCode() == 50 && state != dsDragLeave)
    StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(tab->Level));
  else
    StopDragOpen();
}

void TlxGridController::EndDrag(TObject* /*target*/, int32_t /*x*/, int32_t /*y*/) { StopDragOpen(); }

void TlxGridController::StartDragOpen(std::unique_ptr<TlxCustomGridDragOpenInfo> info) {
  if (info == nullptr)
    return;
  if (drag_open_info_ != nullptr && drag_open_info_->Equals(*info))
    return;  // the pending one keeps its timer running
  drag_open_info_ = std::move(info);
  // A different target replaces the waiting one, and turning the timer off and on makes the new
  // target wait the full time.
  if (drag_open_timer_.Active()) {
    drag_open_timer_.Get()->SetEnabled(false);
    drag_open_timer_.Get()->SetEnabled(true);
    return;
  }
  // A wait of 0 or less becomes 1, so the tab opens through the timer and not within the drag
  // message.
  drag_open_timer_.Start(static_cast<uint32_t>(std::max(Control()->DragOpeningWaitTime(), 1)),
                         [this] { DragOpenTimerFired(drag_open_timer_.Get()); });
}

void TlxGridController::StopDragOpen() {
  // The timer stops before the info goes, so it cannot fire with nothing left to run.
  drag_open_timer_.Stop();
  drag_open_info_.reset();
}

void TlxGridController::DragOpenTimerFired(TObject* /*sender*/) {
  // Switched off first, so that it does not tick again while the info runs.
  drag_open_timer_.Get()->SetEnabled(false);
  // The info may start another drag open while it runs.
  std::unique_ptr<TlxCustomGridDragOpenInfo> info = std::move(drag_open_info_);
  // Stopped before Run and not after it; otherwise a drag open started from within Run would lose
  // its timer here.
  drag_open_timer_.Stop();
  if (info != nullptr)
    info->Run();
}

void TlxGridPainter::DrawDetailsSite() {
  TlxGridViewInfo* view_info = Control()->ViewInfo();
  // There is no site before the first layout or without a root level, and then nothing is drawn.
  TlxGridTopDetailsSiteViewInfo* site = view_info != nullptr ? view_info->DetailsSiteViewInfo() : nullptr;
  if (site != nullptr)
    site->Paint(Control()->Canvas());
}

void TlxGridPainter::Paint() { DrawDetailsSite(); }

void TlxGridPainter::Invalidate(bool include_sites) {
  Control()->RefreshViews(false);
  if (!include_sites)
    return;
  // Invalidating the grid's own window does not by itself repaint its child windows, so each child
  // control is invalidated separately.
  for (int32_t i = 0; i < Control()->ControlCount(); ++i)
    Control()->Controls(i)->Invalidate();
}

void TlxGridPainter::InvalidateRect(const TRect& rect) { Control()->InvalidateRect(rect, false); }

TlxGridViewInfo::TlxGridViewInfo(TlxCustomGrid* grid) : TlxCustomGridHandler(grid) {}
TlxGridViewInfo::~TlxGridViewInfo() = default;

// A derived class that answers null here makes Calculate lay out no site at all.
const TClass* TlxGridViewInfo::GetDetailsSiteViewInfoClass() const { return &TlxGridTopDetailsSiteViewInfo::kClass; }

void TlxGridViewInfo::Calculate() {
  bounds_ = Control()->GetBounds();
  client_bounds_ = Control()->GetClientBounds();
  // The site is made anew with every layout; what the user scrolled to in
  // its tabs survives through the cached information.
  std::unique_ptr<TlxCustomGridDetailsSiteViewInfoCachedInfo> cached;
  // The site is handed over only if the new layout will really be calculated; with an empty client
  // area nothing would show it again.
  const bool lays_out_a_site =
      GetDetailsSiteViewInfoClass() != nullptr && Control()->RootLevel() != nullptr && !client_bounds_.IsEmpty();
  if (details_site_view_info_ != nullptr) {
    // Has to be read before the reset below, which frees the old site together with its scroll
    // state.
    cached = details_site_view_info_->CreateCachedInfo();
    // Hiding the view's site only for the new layout to show it again
    // would move its window off the screen and back on every layout.
    if (lays_out_a_site && details_site_view_info_->ActiveGridView() == Control()->ActiveView())
      details_site_view_info_->HandActiveSiteOver();
  }
  details_site_view_info_.reset();
  if (GetDetailsSiteViewInfoClass() == nullptr || Control()->RootLevel() == nullptr)
    return;
  details_site_view_info_ = std::make_unique<TlxGridTopDetailsSiteViewInfo>(Control());
  details_site_view_info_->RestoreFromCachedInfo(std::move(cached));
  // With an empty client area the site still exists and holds the restored state, so the next
  // layout can carry it on.
  if (!client_bounds_.IsEmpty())
    details_site_view_info_->Calculate(client_bounds_.Left, client_bounds_.Top);
}

TlxCustomGridHitTest* TlxGridViewInfo::GetHitTest(const TPoint& point) {
  // The top site answers for its level tabs and the view it shows.
  if (details_site_view_info_ != nullptr)
    if (TlxCustomGridHitTest* hit_test = details_site_view_info_->GetHitTest(point))
      return hit_test;
  return lxGridGetHitTest<TlxGridNoneHitTest>(point);
}

// --- TlxCustomGrid ---------------------------------------------------------

TlxCustomGrid::TlxCustomGrid(TComponent* owner) : TlxControl(owner) {
  // The grid itself never takes the focus; its TabStop goes to the sites.
  TWinControl::SetTabStop(false);
  // Virtual calls made while constructing reach this class's own functions, so overrides of these
  // class getters in a derived grid have no say in the parts made here.
  level_tabs_ = lxCreatePart<TlxGridLevelTabs>(GetLevelTabsClass(), this);
  root_level_ = lxCreatePart<TlxGridLevel>(GetRootLevelClass(), nullptr);
  // The root level has no owner component; the grid holds it by pointer and frees it in its
  // destructor.
  root_level_->SetControl(this);
  CreateHandlers();
  // The grid draws the frame of its look around all its views (set once
  // the handlers exist, as a new frame lays the grid out again).
  SetBorderStyle(lxcbsDefault);
  // Comes last because new bounds lead to SizeChanged, which needs the levels and handlers in
  // place.
  SetBounds(Left(), Top(), 250, 200);
}

TlxCustomGrid::~TlxCustomGrid() {
  destroying_ = true;
  // Queued changes hold plain view pointers, so the queue closes before any view goes.
  changes_.Close();
  // The sites go before the views so none repaints from a half-freed tree.
  for (int32_t i = 0; i < root_level_->Count(); ++i) {
    TlxCustomGridView* view = root_level_->Items(i)->GridView();
    if (view != nullptr && view->Site() != nullptr)
      view->Site()->Hide();
  }
  // From here on the handlers are null, which Paint, GetCursorAt, NotifyNavigator and CMDialogChar
  // test for.
  DestroyHandlers();
  // The levels and views that go give their data controllers' last notices,
  // which reach this grid (a master's data change asks the root level's
  // options): the root level stands until its children are gone, and the
  // grid's reactions stand still (destroying_).
  RunReportingErrors([this] { root_level_->DestroyChildren(); });
  root_level_.reset();
  while (!views_.empty())
    delete views_.back();  // the view leaves the list as it goes
  // The tabs go after the views but while the grid is still there, as their destructor asks it
  // whether it is being destroyed.
  level_tabs_.reset();
}

void TlxCustomGrid::RemoveViewChanges(TlxCustomGridView* view) {
  changes_.RemoveChanges([view](const TlxCustomGridChange& change) {
    // Only changes for exactly this view are dropped, as they would otherwise point at a freed
    // one; whole-grid changes and those of its details stay.
    const auto* view_change = dynamic_cast<const TlxCustomGridViewChange*>(&change);
    return view_change != nullptr && view_change->GridView() == view;
  });
}

TlxCustomGridView* TlxCustomGrid::ActiveView() const {
  return active_level_ != nullptr ? active_level_->GridView() : nullptr;
}

void TlxCustomGrid::SetActiveLevel(TlxGridLevel* level) {
  // Null is let through even when no level is active, because it asks for a new choice.
  if (level == active_level_ && level != nullptr)
    return;
  // Null means the first visible level, or none while the grid is being destroyed. A hidden level
  // is refused and the active one stays.
  if (level == nullptr)
    level = destroying_ ? nullptr : root_level_->FirstVisibleChild();
  else if (!level->Visible())
    return;
  // Tested again, since the level chosen for null may be the one already active.
  if (level == active_level_)
    return;
  // Stored before the calls below: focusing the view leads back here with the same level, and the
  // first test then ends the loop.
  active_level_ = level;
  SizeChanged();
  if (!ComponentState().Contains(csLoading) && level != nullptr)
    DoActiveTabChanged(level);
  SetFocusedView(level != nullptr ? level->GridView() : nullptr);
}

TlxCustomGridView* TlxCustomGrid::FindFocusReplacement(TlxCustomGridView* previous) const {
  // The nearest master that is not going is preferred, then the first such view among the top
  // levels. If a detail loses the focus while its master is going too, the master's own master is
  // taken.
  for (TlxCustomGridView* master = previous != nullptr ? previous->MasterGridView() : nullptr; master != nullptr;
       master = master->MasterGridView())
    if (!master->GetIsDestroying())
      return master;
  for (int32_t i = 0; i < root_level_->Count(); ++i) {
    TlxCustomGridView* view = root_level_->Items(i)->GridView();
    if (view != nullptr && !view->GetIsDestroying())
      return view;
  }
  return nullptr;
}

void TlxCustomGrid::SetFocusedView(TlxCustomGridView* view) {
  // A view that cannot take the focus is refused outright, and the present one keeps it.
  if (view != nullptr && !view->CanFocus())
    return;
  if (view == focused_view_)
    return;
  if (!destroying_ && !IsDesigning()) {
    // Asking for no view while one is active, or for a view that is going, is turned into a search
    // for a replacement; this is skipped at design time and during destruction.
    const bool replace = (view == nullptr && ActiveView() != nullptr) || (view != nullptr && view->GetIsDestroying());
    if (replace) {
      view = FindFocusReplacement(focused_view_);
      if (view == focused_view_)
        return;
    }
  }
  TlxCustomGridView* previous = focused_view_;
  // Read before the old view lets go, because the switch may move the window focus away and the
  // grid could no longer tell that it had it.
  const bool was_focused = IsFocusedControl();
  focused_view_ = view;
  if (previous != nullptr) {
    // If the old view's handler raises, the focus goes back to that view, so the stored state
    // matches what the views were told.
    TScopeFail restore([&] { focused_view_ = previous; });
    previous->FocusChanged(false);
  }
  // The window focus may have been lost with the old view's site; it is taken back only if the
  // grid held it before.
  if (!destroying_ && was_focused && !IsFocusedControl() && CanFocus())
    SetFocus();
  if (view != nullptr) {
    view->FocusChanged(true);
    // Focusing a top-level view also brings its tab to the front; a detail leaves the active level
    // alone.
    if (view->Level() != nullptr && view->Level()->IsTopLevel())
      SetActiveLevel(view->Level());
  } else if (!destroying_ && was_focused && CanFocusOnForm()) {
    SetFocus();
  }
  // Told last, once focused view, active level and window focus have settled.
  FocusedViewChanged(previous, view);
}

void TlxCustomGrid::AddView(TlxCustomGridView* view) {
  // Null and repeated views are ignored, so each view stands in the list once.
  if (view == nullptr || std::find(views_.begin(), views_.end(), view) != views_.end())
    return;
  views_.push_back(view);
}

void TlxCustomGrid::RemoveView(TlxCustomGridView* view) {
  std::erase(views_, view);
  // Done for every view that leaves, focused or not, as a queued change must not outlive its view.
  RemoveViewChanges(view);
  if (focused_view_ != view)
    return;
  // The view may be on its way out: the grid lets go of it even when a
  // focus handler raises (which puts the focus back on it).
  TScopeFail forget([this, view] {
    if (focused_view_ == view)
      focused_view_ = nullptr;
  });
  // Null may still end on another view, since SetFocusedView looks for a replacement while a view
  // is active.
  SetFocusedView(nullptr);
}

void TlxCustomGrid::ViewGoing(TlxCustomGridView* view) {
  TlxCustomGridView* focused = focused_view_;
  // A view that goes takes its details along, so the focus must also leave any detail below it.
  if (destroying_ || focused == nullptr || (focused != view && !focused->IsDetailOf(view)))
    return;
  // Marks the view that loses the focus for the time of this call, so TellsOfFocusedView applies
  // the looser test to it and the event is not held back merely because the view itself is going.
  TStateScope leaving(focus_leaving_going_view_, focused);
  // A detail freed as its master's records change, while the master's data
  // controller handles its data source's notice: the form hears of the
  // focus once the controller is done, and reads the master as it is then.
  TStateScope untold(telling_focus_later_, focused_view_events_held_ > 0 && view->IsDetail());
  SetFocusedView(nullptr);
}

void TlxCustomGrid::CheckFocusedView() {
  if (focused_view_ == nullptr || focused_view_->CanFocus())
    return;
  TlxCustomGridView* active = ActiveView();
  // The active view is tried first. Passing null otherwise can still end on a master or another
  // top-level view.
  if (active != nullptr && active->CanFocus())
    SetFocusedView(active);
  else
    SetFocusedView(nullptr);
}

namespace {

// A pattern passes the refresh to its clones, which are what is shown.
void RefreshRecursively(TlxCustomGridView* view, bool recalculate) {
  if (view->IsPattern()) {
    for (int32_t i = 0; i < view->CloneCount(); ++i)
      RefreshRecursively(view->Clones(i), recalculate);
    return;
  }
  if (recalculate)
    view->LayoutChanged(true);
  else
    view->Invalidate();
}

void RefreshViewTree(TlxCustomGridView* view, bool recalculate) {
  if (view == nullptr)
    return;
  RefreshRecursively(view, recalculate);
  TlxGridLevel* level = view->Level();
  // A view without a level has no details to visit, so the branch ends here.
  if (level == nullptr)
    return;
  for (int32_t i = 0; i < level->VisibleCount(); ++i)
    RefreshViewTree(level->VisibleItems(i)->GridView(), recalculate);
}

}  // namespace

void TlxCustomGrid::RefreshViews(bool recalculate) {
  if (destroying_)
    return;
  if (recalculate)
    LayoutChanged();
  else
    Invalidate();
  // The walk starts at the active view and follows visible levels only, so views behind other
  // top-level tabs are not touched.
  RefreshViewTree(ActiveView(), recalculate);
}

void TlxCustomGrid::NotifyNavigator() {
  if (navigator_notifier_ != nullptr)
    navigator_notifier_->RefreshNavigators();
}

void TlxCustomGrid::AddNotificationHandler(IlxGridNotificationHandler* handler) {
  notification_handlers_.AddObserver(handler);
}

void TlxCustomGrid::RemoveNotificationHandler(IlxGridNotificationHandler* handler) {
  notification_handlers_.RemoveObserver(handler);
}

bool TlxCustomGrid::DispatchNotification(int32_t kind, TObject* param) {
  // Checked before the shift below, which would be undefined for a negative kind.
  if (kind < 0 || kind > gnkReserved7)
    return false;
  if (kind == gnkContextMenu && IsDesigning())
    return false;
  bool handled = false;
  for (IlxGridNotificationHandler& handler : notification_handlers_) {
    // Each kind has one bit in the handler's mask: a mask of 5, binary 101, lets kinds 0 and 2
    // through.
    if ((handler.NotificationKinds() & (1u << kind)) == 0)
      continue;
    handler.Notify(static_cast<TlxGridNotificationKind>(kind), param, handled);
    // The first handler to set handled ends the round, so the order of the observers matters.
    if (handled)
      break;
  }
  return handled;
}

void TlxCustomGrid::SetGridTabStop(bool value) {
  if (grid_tab_stop_ == value)
    return;
  grid_tab_stop_ = value;
  for (int32_t i = 0; i < root_level_->Count(); ++i)
    if (TlxCustomGridView* view = root_level_->Items(i)->GridView())
      view->UpdateSiteTabStop(true);
}

TlxGridRootLevelOptions& TlxCustomGrid::RootLevelOptions() const {
  // The cast is unchecked and relies on the root level holding options of the root kind, as
  // TlxGridRootLevel is expected to.
  return static_cast<TlxGridRootLevelOptions&>(root_level_->Options());
}

TlxGridLevelStyles& TlxCustomGrid::RootLevelStyles() const { return root_level_->Styles(); }

void TlxCustomGrid::FocusStateChanged(bool site_focused) {
  // Gaining the focus counts at once. Losing it counts only if no window inside the grid has it,
  // because moving from one site to another also reports a loss.
  if (site_focused)
    focused_ = true;
  else if (!IsFocusedControl())
    focused_ = false;
  TlxCustomGridView* active = ActiveView();
  if (active != nullptr && active->Controller() != nullptr)
    active->Controller()->PostControlFocusChange();
}

void TlxCustomGrid::FocusNextControl(bool forward) {
  if (!IsFocusedControl())
    return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !form->HandleAllocated())
    return;
  // Posted, not sent, so the focus moves after the present message is done. A wParam of 0 goes to
  // the next control and 1 to the previous.
  PostMessageA(form->Handle(), WM_NEXTDLGCTL, forward ? 0 : 1, 0);
}

void TlxCustomGrid::CreateHandlers() {
  controller_ = lxCreatePart<TlxGridController>(GetControllerClass(), this);
  painter_ = lxCreatePart<TlxGridPainter>(GetPainterClass(), this);
  view_info_ = lxCreatePart<TlxGridViewInfo>(GetViewInfoClass(), this);
  navigator_notifier_ = std::make_unique<TlxNavigatorControlNotifier>();
}

void TlxCustomGrid::DestroyHandlers() {
  // Taken down in the reverse of the order in which CreateHandlers makes them.
  navigator_notifier_.reset();
  view_info_.reset();
  painter_.reset();
  controller_.reset();
}

// The levels and views of a form being freed go before the grid; the
// active level and the focused view move on as each goes, untold.
void TlxCustomGrid::DoActiveTabChanged(TlxGridLevel* level) {
  if (OnActiveTabChanged && !DestroyingWithOwner())
    OnActiveTabChanged(this, level);
}

void TlxCustomGrid::DoLayoutChanged(TlxCustomGridView* grid_view) {
  if (OnLayoutChanged && !DestroyingWithOwner())
    OnLayoutChanged(this, grid_view);
}

void TlxCustomGrid::FocusedViewChanged(TlxCustomGridView* prev_focused_view, TlxCustomGridView* focused_view) {
  if (destroying_)
    return;
  // While events are held, a run of focus changes shrinks to one: going from A to B and on to C
  // stores only A, and the release then tells of A to C.
  if (telling_focus_later_ || (focused_view_change_untold_ && focused_view_events_held_ > 0)) {
    if (!std::exchange(focused_view_change_untold_, true)) {
      // The weak reference reads null both when there was no previous view and when that view has
      // been freed, so the difference is kept separately.
      untold_had_previous_ = prev_focused_view != nullptr;
      untold_previous_ = TWeakRef<TlxCustomGridView>(prev_focused_view);
    }
    return;
  }
  NotifyNavigator();
  DispatchNotification(gnkFocusedViewChanged, nullptr);
  // The navigators and notification handlers above are told in either case; only the event depends
  // on the state of the two views.
  if (OnFocusedViewChanged && TellsOfFocusedView(prev_focused_view, focused_view))
    OnFocusedViewChanged(this, prev_focused_view, focused_view);
}

void TlxCustomGrid::ReleaseFocusedViewEvents() {
  // Every call gives back one hold, and the untold mark is cleared only by the last one, so an
  // inner release tells nothing.
  if (--focused_view_events_held_ > 0 || !std::exchange(focused_view_change_untold_, false))
    return;
  // A view that went meanwhile is named as none.
  TlxCustomGridView* previous = untold_previous_.Get();
  const bool previous_went = untold_had_previous_ && previous == nullptr;
  untold_previous_.Reset();
  // A focus that came back to where it started is not reported. If the previous view was freed and
  // none is focused now, both are null, yet something did change, so that case goes on.
  if (previous == focused_view_ && !previous_went)
    return;
  FocusedViewChanged(previous, focused_view_);
}

bool TlxCustomGrid::TellsOfFocusedView(const TlxCustomGridView* prev_focused_view,
                                       const TlxCustomGridView* focused_view) const {
  if (DestroyingWithOwner() || ComponentState().Contains(csLoading))
    return false;
  // The view being left through ViewGoing gets its own test; any other previous view keeps the
  // event back when it is loading or being destroyed with its owner.
  if (prev_focused_view != nullptr &&
      (prev_focused_view == focus_leaving_going_view_ ? prev_focused_view->IsLoadingOrGoingWithOwner()
                                                      : prev_focused_view->IsLoadingOrDestroyingWithOwner()))
    return false;
  return focused_view == nullptr || !focused_view->IsLoadingOrDestroyingWithOwner();
}

const TClass* TlxCustomGrid::GetControllerClass() const { return &TlxGridController::kClass; }
const TClass* TlxCustomGrid::GetRootLevelClass() const { return &TlxGridRootLevel::kClass; }
const TClass* TlxCustomGrid::GetLevelTabsClass() const { return &TlxGridLevelTabs::kClass; }
const TClass* TlxCustomGrid::GetPainterClass() const { return &TlxGridPainter::kClass; }
const TClass* TlxCustomGrid::GetViewInfoClass() const { return &TlxGridViewInfo::kClass; }

bool TlxCustomGrid::RelayoutsOnDataChange() const {
  const TlxGridLevelOptions& options = RootLevelOptions();
  // When detail tabs are shown but left out for empty details, new or deleted records can make a
  // tab come or go, so a data change needs a layout.
  return options.DetailTabsPosition() != dtpNone && !options.TabsForEmptyDetails();
}

void TlxCustomGrid::LayoutChanged() {
  // Requests made while loading are dropped, not stored; Loaded asks for one layout to make up for
  // them.
  if (ComponentState().Contains(csLoading) || destroying_)
    return;
  AddChange(std::make_unique<TlxGridLayoutChange>(nullptr));
}

void TlxCustomGrid::SizeChanged() {
  if (ComponentState().Contains(csLoading) || destroying_)
    return;
  // The null view sends the change to whichever view is active when it runs, with no cache kept
  // and no limit to that view.
  AddChange(std::make_unique<TlxGridSizeChange>(nullptr, false, false));
}

void TlxCustomGrid::DataChanged() {
  if (destroying_)
    return;
  if (RelayoutsOnDataChange())
    LayoutChanged();
}

IlxNavigator* TlxCustomGrid::FocusedNavigator() const {
  // A focused view that is not a navigator counts as none, so the queries below answer false and
  // the actions do nothing.
  return focused_view_ != nullptr ? dynamic_cast<IlxNavigator*>(focused_view_) : nullptr;
}

bool TlxCustomGrid::CanAppendRecord() { return FocusedNavigator() != nullptr && FocusedNavigator()->CanAppendRecord(); }
bool TlxCustomGrid::CanDeleteRecord() { return FocusedNavigator() != nullptr && FocusedNavigator()->CanDeleteRecord(); }
bool TlxCustomGrid::CanEditRecord() { return FocusedNavigator() != nullptr && FocusedNavigator()->CanEditRecord(); }
bool TlxCustomGrid::CanInsertRecord() { return FocusedNavigator() != nullptr && FocusedNavigator()->CanInsertRecord(); }
bool TlxCustomGrid::IsDataActive() { return FocusedNavigator() != nullptr && FocusedNavigator()->IsDataActive(); }
bool TlxCustomGrid::IsAtBeginning() { return FocusedNavigator() != nullptr && FocusedNavigator()->IsAtBeginning(); }
bool TlxCustomGrid::HasBookmark() { return FocusedNavigator() != nullptr && FocusedNavigator()->HasBookmark(); }
bool TlxCustomGrid::IsEditingRecord() { return FocusedNavigator() != nullptr && FocusedNavigator()->IsEditingRecord(); }
bool TlxCustomGrid::IsAtEnd() { return FocusedNavigator() != nullptr && FocusedNavigator()->IsAtEnd(); }

void TlxCustomGrid::ForgetBookmark() {
  if (IlxNavigator* navigator = FocusedNavigator())
    navigator->ForgetBookmark();
}

void TlxCustomGrid::PerformButtonAction(int32_t button_index) {
  if (IlxNavigator* navigator = FocusedNavigator())
    navigator->PerformButtonAction(button_index);
}

TlxNavigatorControlNotifier* TlxCustomGrid::GetButtonsNotifier() { return navigator_notifier_.get(); }

bool TlxCustomGrid::SupportsButtonAction(int32_t button_index) {
  return FocusedNavigator() != nullptr && FocusedNavigator()->SupportsButtonAction(button_index);
}

bool TlxCustomGrid::IsFocusedControl() {
  if (Focused())
    return true;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr)
    return false;
  TWinControl* active = form->ActiveControl();
  // A form remembers its active control even while another window has the focus, so the control
  // must also report the focus itself. The grid's own window was already ruled out by the first
  // test.
  if (active == nullptr || active == this || !ContainsControl(active) || !active->Focused())
    return false;
  auto* control = dynamic_cast<TlxControl*>(active);
  // A library control may hold the focus in an inner window and answers for itself; any other
  // focused window inside the grid counts as it is.
  return control == nullptr || control->IsFocusedControl();
}

void TlxCustomGrid::AddChildComponent(TlxControlChildComponent* child) {
  TlxControl::AddChildComponent(child);
  auto* view = dynamic_cast<TlxCustomGridView*>(child);
  if (view == nullptr)
    return;
  // The view learns its grid before it enters the list and before its data controller is attached,
  // so both steps find it connected.
  view->AssignControl(this);
  AddView(view);
  if (view->DataController() != nullptr)
    view->DataController()->AttachToMasterRelation(nullptr, true);
}

void TlxCustomGrid::RemoveChildComponent(TlxControlChildComponent* child) {
  // The list, the queued changes and the focus let go of the view before the base class drops the
  // child.
  if (auto* view = dynamic_cast<TlxCustomGridView*>(child))
    RemoveView(view);
  TlxControl::RemoveChildComponent(child);
}

void TlxCustomGrid::Loaded() {
  TlxControl::Loaded();
  TUpdateScope unlock(*this);
  // Comes after the base call, as LayoutChanged returns at once while csLoading is still set.
  LayoutChanged();
}

void TlxCustomGrid::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Views are passed before levels, and SetChildOrder counts on that order.
  for (TlxCustomGridView* view : views_)
    if (view->Owner() == root)
      proc(view);
  for (int32_t i = 0; i < root_level_->Count(); ++i)
    if (root_level_->Items(i)->Owner() == root)
      proc(root_level_->Items(i));
}

void TlxCustomGrid::SetChildOrder(TComponent* child, int32_t order) {
  // The position counts the views first: with three views, a level at order 4 becomes child 1 of
  // the root level. The order of views is not changed here.
  if (auto* level = dynamic_cast<TlxGridLevel*>(child))
    root_level_->SetChildIndex(level, order - ViewCount());
}

namespace {

void CollectNamedLevels(TlxGridLevel* level, std::vector<TComponent*>& list) {
  for (int32_t i = 0; i < level->Count(); ++i) {
    TlxGridLevel* child = level->Items(i);
    // An unnamed level is left out, but the levels below it are still searched.
    if (!child->Name().empty())
      list.push_back(child);
    CollectNamedLevels(child, list);
  }
}

}  // namespace

void TlxCustomGrid::SetName(const std::string& new_name) {
  // Kept as a copy, since the base call replaces the name it is compared with below.
  const std::string old_name = Name();
  TlxControl::SetName(new_name);
  // A first name has no old prefix to replace, so the views and levels keep theirs.
  if (old_name.empty() || old_name == new_name)
    return;
  // Views and levels named after the grid follow its new name.
  std::vector<TComponent*> sub_components(views_.begin(), views_.end());
  CollectNamedLevels(root_level_.get(), sub_components);
  lxRenameSubComponents(
      this, Owner(), new_name, old_name, static_cast<int32_t>(sub_components.size()),
      [&sub_components](TComponent*, int32_t index) { return sub_components[static_cast<size_t>(index)]; });
}

void TlxCustomGrid::Notification(TComponent* component, TOperation operation) {
  TlxControl::Notification(component, operation);
  // Notices can arrive before the tabs are made or after they are freed, hence the null test.
  if (operation == opRemove && level_tabs_ != nullptr && component == level_tabs_->Images())
    level_tabs_->ImagesRemoved();
}

void TlxCustomGrid::Paint() {
  TlxControl::Paint();
  if (painter_ != nullptr)
    painter_->Paint();
}

void TlxCustomGrid::BoundsChanged() {
  TlxControl::BoundsChanged();
  SizeChanged();
}

void TlxCustomGrid::LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
  TlxControl::LookAndFeelChanged(sender, changed_values);
  for (TlxCustomGridView* view : views_)
    view->LookAndFeelChanged();
  // One size change after all views have taken the new look covers the grid as a whole.
  SizeChanged();
}

TCursor TlxCustomGrid::GetCursorAt(int32_t x, int32_t y) {
  const TCursor cursor = controller_ != nullptr ? controller_->GetCursor(x, y) : crDefault;
  // The cursor of the part under the mouse wins; only when it is the default does the control's
  // own cursor apply.
  return cursor != crDefault ? cursor : TlxControl::GetCursorAt(x, y);
}

void TlxCustomGrid::MouseOperationCanceled() {
  TlxControl::MouseOperationCanceled();
  TlxCustomGridView* active = ActiveView();
  if (active != nullptr && active->Controller() != nullptr)
    active->Controller()->MouseOperationCanceled();
}

void TlxCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseDown(button, shift, x, y);
  controller_->MouseDown(button, shift, x, y);
}

void TlxCustomGrid::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  controller_->MouseMove(shift, x, y);
}

void TlxCustomGrid::DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
  TlxControl::DragOver(source, x, y, state, accept);
  controller_->DragOver(source, x, y, state, accept);
}

void TlxCustomGrid::DoEndDrag(TObject* target, int32_t x, int32_t y) {
  TlxControl::DoEndDrag(target, x, y);
  controller_->EndDrag(target, x, y);
}

void TlxCustomGrid::Dispatch(TMessage& message) {
  if (message.Msg != WM_CONTEXTMENU) {
    TlxControl::Dispatch(message);
    return;
  }
  // The message names the window the popup was asked for in. A handler
  // may free the grid.
  const TAliveToken alive = AliveToken();
  // Set before the dispatch because DoContextPopup reads it in the course of it. A popup asked for
  // in a child window, such as a site, names another window and leaves the flag false.
  own_context_popup_ = TContextMenuMessage(message).Window() == Handle();
  TlxControl::Dispatch(message);
  if (alive.Alive())
    own_context_popup_ = false;
}

void TlxCustomGrid::DoContextPopup(TPoint mouse_pos, bool& handled) {
  TlxControl::DoContextPopup(mouse_pos, handled);
  // Stops when the base class or its event has dealt with the popup, or when it was asked for in
  // another window than the grid's own.
  if (handled || !own_context_popup_)
    return;
  // Windows gives -1, -1 as the position when the menu was asked for from the keyboard, and the
  // notification carries that as its flag.
  TlxGridContextPopupNotification notification(mouse_pos.X == -1 && mouse_pos.Y == -1);
  handled = DispatchNotification(gnkContextMenu, &notification);
}

void TlxCustomGrid::CMDialogChar(TMessage& message) {
  TlxGridTopDetailsSiteViewInfo* site = view_info_ != nullptr ? view_info_->DetailsSiteViewInfo() : nullptr;
  // The site gets the character before the base class does; a Result of 1 reports it as used.
  if (site != nullptr && site->ProcessDialogChar(TCharMessage(message).Char())) {
    message.Result = 1;
    return;
  }
  TlxControl::CMDialogChar(message);
}
