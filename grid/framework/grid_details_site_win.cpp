/*
 * Lays out, paints and hit-tests the area that shows one level's view, together with the tab
 * control that switches between child levels. Calculate measures the site, places the tabs and
 * gives the view the room left inside tabs and frame; view and tabs are both looked up on first
 * use and then kept. The tab control points back to its site, and the site cuts that link before
 * it lets the tabs go. A tab change runs from the control's DoChange to the site's
 * LevelTabChanged, which may destroy both, so alive tokens and locals guard what follows.
 */
#include "grid/framework/grid_details_site_win.h"

#include <limits>

#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/framework/grid_view_win.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "ui/foundation/canvas/canvas_layout.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

// One flag for the whole process, read whenever a caption is built; changing it leaves the
// captions already built as they are.
bool g_show_accelerators = true;

// Doubles each ampersand so that a caption shows it as a character and not as an underline mark:
// "A&B" becomes "A&&B".
std::string DoubleAmpersands(const std::string& text) {
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == '&')
      doubled += '&';
  }
  return doubled;
}

}  // namespace

bool lxGridShowAccelerators() { return g_show_accelerators; }
void lxGridSetShowAccelerators(bool value) { g_show_accelerators = value; }

// --- TlxCustomGridDetailsSiteViewInfo -------------------------------------------------

TlxCustomGridDetailsSiteViewInfo::TlxCustomGridDetailsSiteViewInfo(TlxGridLevel* level)
    : TlxComponent(nullptr), level_(level) {}

// The view's site is hidden only when the view is not itself being destroyed, still has its view
// info, and no successor was announced through HandActiveSiteOver. Errors are reported on the
// spot, since an exception must not leave a destructor.
TlxCustomGridDetailsSiteViewInfo::~TlxCustomGridDetailsSiteViewInfo() {
  // The concrete site is gone by now: only what was looked up before is
  // used, and the tab control must not call back into the site.
  // A hidden site gives up the focus, whose handlers are the program's.
  if (active_view_ != nullptr && !hands_active_site_over_ && !active_view_->GetIsDestroying() &&
      active_view_->ViewInfo() != nullptr)
    RunReportingErrors([this] { active_view_->ViewInfo()->UpdateSiteVisibility(false); });
  if (tabs_view_info_ != nullptr)
    tabs_view_info_->TabControl()->DetachSite();
  tabs_view_info_.reset();
}

// The made flag is set before anything is created, so a level without tabs is asked for its class
// only once. A call that comes back here during Initialize gets the instance being filled and does
// not make a second one.
TlxCustomGridDetailsSiteTabsViewInfo* TlxCustomGridDetailsSiteViewInfo::TabsViewInfo() {
  if (!tabs_view_info_made_) {
    tabs_view_info_made_ = true;
    if (const TClass* tabs_class = GetTabsViewInfoClass()) {
      std::unique_ptr<TObject> instance(tabs_class->CreateInstance(this));
      tabs_view_info_.reset(dynamic_cast<TlxCustomGridDetailsSiteTabsViewInfo*>(instance.release()));
    }
    if (tabs_view_info_ != nullptr)
      tabs_view_info_->Initialize();
  }
  return tabs_view_info_.get();
}

// The FreeNotification in ActiveGridView brings this call when the view goes. The looked-up flag
// stays set, so the site has no view from then on and does not search for another.
void TlxCustomGridDetailsSiteViewInfo::Notification(TComponent* component, TOperation operation) {
  TlxComponent::Notification(component, operation);
  if (operation == opRemove && component == active_view_)
    active_view_ = nullptr;
}

bool TlxCustomGridDetailsSiteViewInfo::HasActiveGridView() { return ActiveGridView() != nullptr; }

TlxCustomGridView* TlxCustomGridDetailsSiteViewInfo::LookedUpActiveGridView() const {
  if (!active_view_looked_up_ || active_view_ == nullptr || active_view_->GetIsDestroying())
    return nullptr;
  return active_view_;
}

// The search runs once per site, and a null result is remembered too. The flag is set before
// FindActiveGridView, so a nested call during the search returns null and does not start a second
// one. A view that is being destroyed counts as none.
TlxCustomGridView* TlxCustomGridDetailsSiteViewInfo::ActiveGridView() {
  if (!active_view_looked_up_) {
    active_view_looked_up_ = true;
    active_view_ = FindActiveGridView();
    if (active_view_ != nullptr)
      active_view_->FreeNotification(this);
  }
  if (active_view_ != nullptr && active_view_->GetIsDestroying())
    return nullptr;
  return active_view_;
}

// The frame counts on both sides, and tabs add to the width only when they stand at the left. A
// frame of 1 with left tabs 60 wide gives 2 * 1 + 60 = 62.
int32_t TlxCustomGridDetailsSiteViewInfo::NonClientWidth() {
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo();
  return 2 * GetFrameWidth() + (tabs != nullptr && tabs->IsVertical() ? tabs->Width() : 0);
}

int32_t TlxCustomGridDetailsSiteViewInfo::NonClientHeight() {
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo();
  return 2 * GetFrameWidth() + (tabs != nullptr && !tabs->IsVertical() ? tabs->Height() : 0);
}

// Adds frame and tabs to the view's natural height, then fits the sum to the room. With a maximum
// of 300 and no limit on the normal height, a fully visible total of 180 gives 180 for both
// heights. A total of 450 that is not fully visible gives a height of 300, and the normal height
// stays 450.
int32_t TlxCustomGridDetailsSiteViewInfo::CalculateHeight() {
  const int32_t non_client_height = NonClientHeight();
  int32_t height = 0;
  if (TlxCustomGridView* view = ActiveGridView()) {
    fully_visible_ = false;
    // The view measures its height in the room left inside the tabs and
    // the frame.
    view->ViewInfo()->GetNaturalHeight({GetMaxWidth() - NonClientWidth(), GetMaxHeight() - non_client_height}, height,
                                       fully_visible_);
  } else {
    fully_visible_ = true;
    height = GetEmptyHeight();
  }
  height += non_client_height;
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->AdjustSiteHeight(height);
  normal_height_ = std::min(height, GetMaxNormalHeight());
  if (fully_visible_)
    height = std::max(std::min(height, GetMaxHeight()), 0);
  else
    height = GetMaxHeight();
  // A view that is not fully visible takes the maximum even if its measured total was smaller, so
  // the normal height is raised to match the height returned.
  normal_height_ = std::max(normal_height_, height);
  return height;
}

// GetMinWidth returns the maximum unless overridden, so by default the site spans the full width
// whatever the view measures. The final min lets the maximum win when a larger minimum is given.
int32_t TlxCustomGridDetailsSiteViewInfo::CalculateWidth() {
  const int32_t non_client_width = NonClientWidth();
  int32_t width = GetEmptyWidth();
  if (TlxCustomGridView* view = ActiveGridView()) {
    // The empty width is meant for a site without a view; a view measures from zero.
    width = 0;
    view->ViewInfo()->GetNaturalWidth(GetMaxWidth() - non_client_width, width);
  }
  width += non_client_width;
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->AdjustSiteWidth(width);
  width = std::max(width, GetMinWidth());
  return std::min(width, GetMaxWidth());
}

// The root look and feel stands in when there is no level or the level has no grid.
TColor TlxCustomGridDetailsSiteViewInfo::GetBackgroundColor() {
  TlxCustomGrid* grid = level_ != nullptr ? level_->Control() : nullptr;
  TlxLookAndFeel* look_and_feel = grid != nullptr ? &grid->LookAndFeel() : lxGetRootLookAndFeel();
  return look_and_feel->CurrentPainter()->GetDefaultGridDetailsSiteColor();
}

// Takes off the tabs, then the frame, then repairs the edges. For a site from 0 to 10 with a frame
// of 8 and no tabs, left becomes 8 and right 2; right is then raised to 8, so the result is empty
// and not inverted.
TRect TlxCustomGridDetailsSiteViewInfo::GetClientBounds() {
  TRect client = bounds_;
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->AdjustClientBounds(client);
  const int32_t frame = GetFrameWidth();
  client = TRect(client.Left + frame, client.Top + frame, client.Right - frame, client.Bottom - frame);
  // A site cut to less than its frame leaves its view no room, and no
  // room outside the site either.
  client.Left = std::min(client.Left, bounds_.Right);
  client.Top = std::min(client.Top, bounds_.Bottom);
  client.Right = std::max(client.Right, client.Left);
  client.Bottom = std::max(client.Bottom, client.Top);
  return client;
}

TColor TlxCustomGridDetailsSiteViewInfo::GetFrameColor() { return level_->Options().GetEffectiveDetailFrameColor(); }

int32_t TlxCustomGridDetailsSiteViewInfo::GetFrameWidth() { return level_->Options().DetailFrameWidth(); }

// No limit by default. An override caps the normal height, though CalculateHeight still raises it
// to the height the site really gets.
int32_t TlxCustomGridDetailsSiteViewInfo::GetMaxNormalHeight() { return std::numeric_limits<int32_t>::max(); }

const TClass* TlxCustomGridDetailsSiteViewInfo::GetPainterClass() const { return &TlxGridDetailsSitePainter::kClass; }

// Positions other than left and top mean no tabs. TabsViewInfo then stays null, so its callers
// have to test the result.
const TClass* TlxCustomGridDetailsSiteViewInfo::GetTabsViewInfoClass() {
  switch (level_->Options().DetailTabsPosition()) {
    case dtpLeft:
      return &TlxGridDetailsSiteLeftTabsViewInfo::kClass;
    case dtpTop:
      return &TlxGridDetailsSiteTopTabsViewInfo::kClass;
    default:
      return nullptr;
  }
}

// Parameters for a tab with no particular record or level; ApplyTabColors compares with them to
// find the tabs that have a colour of their own.
void TlxCustomGridDetailsSiteViewInfo::GetLevelTabDefaultParams(TlxPaintParams& params) {
  level_->Styles().GetDefaultViewParams(TlxGridLevelStyles::kTab, nullptr, params);
}

// The styles asked are those of the site's own level, not of the child level whose tab is drawn.
// The master record is null unless a derived site supplies one.
void TlxCustomGridDetailsSiteViewInfo::GetLevelTabParams(TlxGridLevel* level, TlxPaintParams& params) {
  level_->Styles().GetTabParams(GetMasterRecord(), level, params);
}

std::unique_ptr<TlxCustomGridDetailsSiteViewInfoCachedInfo> TlxCustomGridDetailsSiteViewInfo::CreateCachedInfo() {
  auto info = std::make_unique<TlxCustomGridDetailsSiteViewInfoCachedInfo>();
  // Asked while the site goes: tabs that were never made are not made now.
  if (tabs_view_info_ != nullptr)
    info->FirstDisplayedTab = tabs_view_info_->GetFirstDisplayedTab();
  return info;
}

// Makes the tabs if they do not exist yet. The -1 saved by a site that never made its tabs is
// ignored by SetFirstDisplayedTab.
void TlxCustomGridDetailsSiteViewInfo::RestoreFromCachedInfo(
    std::unique_ptr<TlxCustomGridDetailsSiteViewInfoCachedInfo> info) {
  if (info == nullptr)
    return;
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->SetFirstDisplayedTab(info->FirstDisplayedTab);
}

void TlxCustomGridDetailsSiteViewInfo::ChangeTabsAcceleratorMode(bool on) {
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->SetAcceleratorMode(on);
}

// The bounds must be stored before the view is laid out, since GetClientBounds derives the view's
// room from them. The tab control gets its place and its parent window only here, so measuring a
// site does not put its tabs on the screen.
void TlxCustomGridDetailsSiteViewInfo::Calculate(int32_t left, int32_t top) {
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  bounds_ = TRect(left, top, left + width, top + height);
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    tabs->Calculate(bounds_);
  if (TlxCustomGridView* view = ActiveGridView())
    view->ViewInfo()->MainCalculate(GetClientBounds());
}

// Tabs are asked before the view. The view's hit test expects coordinates of its own site window,
// so (50, 80) with that window at (10, 30) is passed on as (40, 50).
TlxCustomGridHitTest* TlxCustomGridDetailsSiteViewInfo::GetHitTest(const TPoint& point) {
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo())
    if (TlxCustomGridHitTest* hit_test = tabs->GetHitTest(point))
      return hit_test;
  TlxCustomGridView* view = ActiveGridView();
  if (view == nullptr || view->Site() == nullptr)
    return nullptr;
  const TRect site = view->Site()->BoundsRect();
  return view->ViewInfo()->GetHitTest(TPoint(point.X - site.Left, point.Y - site.Top));
}

// AddLevelTabs shows the active level whatever the answer here is.
bool TlxCustomGridDetailsSiteViewInfo::IsTabVisible(TlxGridLevel* level) {
  return level_->Options().TabsForEmptyDetails() || HasLevelDetails(level);
}

void TlxCustomGridDetailsSiteViewInfo::VisibilityChanged(bool visible) {
  if (TlxCustomGridView* view = ActiveGridView())
    view->ViewInfo()->UpdateSiteVisibility(visible);
}

bool TlxCustomGridDetailsSiteViewInfo::ProcessDialogChar(char16_t character) {
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = TabsViewInfo();
  return tabs != nullptr && tabs->ProcessDialogChar(character);
}

void TlxCustomGridDetailsSiteViewInfo::Paint(TlxCanvas& canvas) { TlxGridDetailsSitePainter(canvas, *this).Paint(); }

// --- TlxGridLevelTabControl ----------------------------------------------------------

namespace {

// The level tabs draw through the shipped tab painters, registered once for
// the process by the first tab control of a grid.
TComponent* StartTabPainters() {
  static const bool registered = (lxPCRegisterShippedPainters(), true);
  (void)registered;
  // Null is the owner handed to the base constructor. Running the registration inside that
  // argument puts it ahead of the base class's construction.
  return nullptr;
}

}  // namespace

TlxGridLevelTabControl::TlxGridLevelTabControl(TlxCustomGridDetailsSiteViewInfo* site)
    : TlxTabControl(StartTabPainters()), site_(site) {
  SetFocusable(false);
  SetTabsContainerMode(true);
  SetOptions(Options() | lxPCOptionBit(pcoFixedTabWidthWhenRotated));
  ControlStyle().Exclude(csParentBackground);
  OnDrawTabEx = [this](TlxCustomTabControl*, TlxTab* tab, TFont& font) { ApplyTabFont(tab, font); };
}

// The cast relies on each tab being added through AddLevel, which stores the level as the tab's
// object. The index must name an existing tab.
TlxGridLevel* TlxGridLevelTabControl::LevelOfTab(int32_t index) const {
  return static_cast<TlxGridLevel*>(Tabs().GetTab(index)->Object());
}

TlxGridLevel* TlxGridLevelTabControl::SelectedLevel() const {
  return TabIndex() == -1 ? nullptr : LevelOfTab(TabIndex());
}

// A level that has no tab, null included, selects the first tab, or -1 when there are no tabs at
// all.
void TlxGridLevelTabControl::SelectLevel(TlxGridLevel* level) {
  for (int32_t i = 0; i < Tabs().Count(); ++i) {
    if (LevelOfTab(i) == level) {
      SetTabIndex(i);
      return;
    }
  }
  SetTabIndex(Tabs().Count() > 0 ? 0 : -1);
}

// The free notification lets Notification delete the tab when the level is destroyed, so the tab
// does not keep a pointer to a dead level.
void TlxGridLevelTabControl::AddLevel(TlxGridLevel* level) {
  const int32_t index = Tabs().AddObject(LevelDisplayText(level), level);
  Tabs().GetTab(index)->SetImageIndex(level->ImageIndex());
  level->FreeNotification(this);
}

// With accelerators off for the process, "&Orders" becomes "&&Orders" and its ampersand shows as
// text. With only this control's mode off, the accelerator marks are stripped first and the
// ampersands that remain are doubled. With both on, the caption passes unchanged.
std::string TlxGridLevelTabControl::LevelDisplayText(const TlxGridLevel* level) const {
  const std::string& caption = level->Caption();
  if (!lxGridShowAccelerators())
    return DoubleAmpersands(caption);
  if (!accelerator_mode_)
    return DoubleAmpersands(lxPCStripAccelerators(caption));
  return caption;
}

// Rewrites the captions in place, so the tabs and the selection stay. Tabs added later take the
// mode through LevelDisplayText.
void TlxGridLevelTabControl::SetAcceleratorMode(bool value) {
  if (accelerator_mode_ == value)
    return;
  accelerator_mode_ = value;
  for (int32_t i = 0; i < Tabs().Count(); ++i)
    Tabs().GetTab(i)->SetCaption(LevelDisplayText(LevelOfTab(i)));
}

// Searches the captions as displayed, not the levels' own. The first tab that both matches and can
// be selected wins, so a match that cannot be selected does not end the search.
bool TlxGridLevelTabControl::SelectTabByAccel(char16_t character) {
  for (int32_t i = 0; i < Tabs().Count(); ++i) {
    if (!lxPCCaptionHasAccelerator(Tabs().GetTab(i)->Caption(), character) || !CanSelectTab(i))
      continue;
    TlxCustomGridView* view = site_ != nullptr ? site_->ActiveGridView() : nullptr;
    // Choosing a detail's tab rebuilds the master's rows, and with them the
    // site that owns this control: the flag is put back only while it lives.
    focus_on_change_ = view != nullptr && view->IsFocused();
    TAliveToken alive = AliveToken();
    // DoChange passes focus_on_change_ to the site from inside this call, so the flag has to be
    // set before it.
    SetTabIndex(i);
    if (alive.Alive())
      focus_on_change_ = false;
    return true;
  }
  return false;
}

void TlxGridLevelTabControl::CMDialogChar(TMessage& /*message*/) {
  // The site chooses tabs by accelerator itself (ProcessDialogChar).
}

void TlxGridLevelTabControl::CMDrag(TMessage& message) {
  // The grid decides about drags over its level tabs.
  if (Parent() != nullptr)
    message.Result = Parent()->Perform(CM_DRAG, message.WParam, message.LParam);
}

// The wheel counts as handled when the first displayed tab has moved or the control did not
// survive the scroll. The alive test stands first so that FirstDisplayedTab is not read from a
// destroyed control.
bool TlxGridLevelTabControl::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  const int32_t first = FirstDisplayedTab();
  const TAliveToken alive = AliveToken();
  TlxTabControl::DoMouseWheel(shift, wheel_delta, mouse_pos);
  return !alive.Alive() || FirstDisplayedTab() != first;
}

// Builds the key flags of a Windows mouse message from the shift state and moves the point to the
// parent's coordinates: (5, 3) in a control at (10, 20) reaches the parent as (15, 23).
void TlxGridLevelTabControl::PassMouseToParent(UINT message, TShiftState shift, int32_t x, int32_t y) {
  if (Parent() == nullptr)
    return;
  WPARAM keys = 0;
  keys |= shift.Contains(ssShift) ? MK_SHIFT : 0;
  keys |= shift.Contains(ssCtrl) ? MK_CONTROL : 0;
  keys |= shift.Contains(ssLeft) ? MK_LBUTTON : 0;
  keys |= shift.Contains(ssRight) ? MK_RBUTTON : 0;
  keys |= shift.Contains(ssMiddle) ? MK_MBUTTON : 0;
  const int32_t parent_x = x + Left();
  const int32_t parent_y = y + Top();
  // Each coordinate travels in 16 bits. The signed casts let a receiver that reads signed halves
  // get negative values back, as when the mouse is captured and leaves the control.
  Parent()->Perform(message, keys, MAKELPARAM(static_cast<int16_t>(parent_x), static_cast<int16_t>(parent_y)));
}

namespace {

// Buttons other than right and middle are treated as left. A double click takes precedence over
// down, so the caller passes false for it on release.
UINT MouseMessage(TMouseButton button, bool down, bool double_click) {
  switch (button) {
    case mbRight:
      return double_click ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case mbMiddle:
      return double_click ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return double_click ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

}  // namespace

// The base class goes first and may change the tab, which can destroy this control; the parent is
// told only if the control survived. The move and release handlers keep the same order.
void TlxGridLevelTabControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxTabControl::MouseDown(button, shift, x, y);
  if (alive.Alive())
    PassMouseToParent(MouseMessage(button, true, shift.Contains(ssDouble)), shift, x, y);
}

void TlxGridLevelTabControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxTabControl::MouseMove(shift, x, y);
  if (alive.Alive())
    PassMouseToParent(WM_MOUSEMOVE, shift, x, y);
}

void TlxGridLevelTabControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxTabControl::MouseUp(button, shift, x, y);
  if (alive.Alive())
    PassMouseToParent(MouseMessage(button, false, false), shift, x, y);
}

// After DetachSite a change stays inside the control. The site may free this control during its
// call, so nothing may be added after it that touches a member.
void TlxGridLevelTabControl::DoChange() {
  TlxTabControl::DoChange();
  if (site_ != nullptr)
    site_->LevelTabChanged(SelectedLevel(), focus_on_change_);
}

// Walks backwards so that deleting a tab does not shift the indices still to be visited.
void TlxGridLevelTabControl::Notification(TComponent* component, TOperation operation) {
  TlxTabControl::Notification(component, operation);
  if (operation != opRemove)
    return;
  for (int32_t i = Tabs().Count() - 1; i >= 0; --i)
    if (LevelOfTab(i) == component)
      Tabs().Delete(i);
}

// The point is in the control's own coordinates. The index found counts visible tabs only, so the
// level is read through GetVisibleTab and not through LevelOfTab, which takes a plain index.
TlxCustomGridHitTest* TlxGridLevelTabControl::GetHitTest(const TPoint& point) {
  const int32_t visible_index = GetVisibleTabIndexAt(point.X, point.Y);
  if (visible_index == -1)
    return nullptr;
  auto* hit_test = lxGridGetHitTest<TlxGridDetailsSiteTabHitTest>(point);
  hit_test->SetViewInfo(nullptr);
  hit_test->Level = static_cast<TlxGridLevel*>(Tabs().GetVisibleTab(visible_index)->Object());
  // The instance is shared: nothing of an earlier site's tab stays.
  hit_test->Owner = nullptr;
  hit_test->Record = nullptr;
  if (site_ != nullptr)
    site_->InitTabHitTest(hit_test);
  return hit_test;
}

// A named skin keeps its own fonts, so the level styles are ignored then. Otherwise font and
// colour are replaced only where the styles give one; the colour is set last, so it holds even if
// the assigned font brings its own.
void TlxGridLevelTabControl::ApplyTabFont(TlxTab* tab, TFont& font) {
  TlxGridLevel* level = static_cast<TlxGridLevel*>(tab->Object());
  if (level == nullptr || site_ == nullptr || !LookAndFeel().SkinName().empty())
    return;
  TlxPaintParams params;
  site_->GetLevelTabParams(level, params);
  if (params.Font != nullptr)
    font.Assign(params.Font);
  if (params.TextColor != clDefault)
    font.SetColor(params.TextColor);
}

// --- TlxCustomGridDetailsSiteTabsViewInfo --------------------------------------------

TlxCustomGridDetailsSiteTabsViewInfo::TlxCustomGridDetailsSiteTabsViewInfo(TlxCustomGridDetailsSiteViewInfo* site)
    : site_(site), tab_control_(std::make_unique<TlxGridLevelTabControl>(site)) {}

TlxCustomGridDetailsSiteTabsViewInfo::~TlxCustomGridDetailsSiteTabsViewInfo() {
  tab_control_->SetParent(nullptr);
  tab_control_.reset();
}

// The accelerator mode is settled first because AddLevelTabs builds captions with it, and the
// options come last because they colour the tabs just added.
void TlxCustomGridDetailsSiteTabsViewInfo::Initialize() {
  RefreshAcceleratorMode();
  // Filling the tabs is no choice of the user's: the site hears nothing.
  tab_control_->LockChangeEvents(true);
  // Unlocks on each way out, also when one of the steps below throws.
  TScopeExit unlock([this] { tab_control_->LockChangeEvents(false); });
  AddLevelTabs();
  SetRotationAndPosition();
  ApplyOptions();
}

TColor TlxCustomGridDetailsSiteTabsViewInfo::GetTabsBackgroundColor() {
  TlxPaintParams params;
  site_->Level()->Styles().GetViewParams(TlxGridLevelStyles::kTabsBackground, nullptr, nullptr, params);
  return params.Color;
}

int32_t TlxCustomGridDetailsSiteTabsViewInfo::GetFirstDisplayedTab() const { return tab_control_->FirstDisplayedTab(); }

// Scrolling is relative, so going from tab 2 to tab 5 scrolls by 3. A negative index on either
// side changes nothing.
void TlxCustomGridDetailsSiteTabsViewInfo::SetFirstDisplayedTab(int32_t value) {
  const int32_t current = tab_control_->FirstDisplayedTab();
  if (value >= 0 && current >= 0 && value != current)
    tab_control_->ScrollBy(value - current);
}

const TClass* TlxCustomGridDetailsSiteTabsViewInfo::GetPainterClass() const {
  return &TlxGridDetailsSiteTabsPainter::kClass;
}

// The active level gets its tab even when IsTabVisible would refuse it, as long as it is among the
// visible levels. The selection follows the loop because SelectLevel searches the tabs already
// added.
void TlxCustomGridDetailsSiteTabsViewInfo::AddLevelTabs() {
  TlxGridLevel* level = site_->Level();
  TlxGridLevel* active = site_->GetActiveLevel();
  for (int32_t i = 0; i < level->VisibleCount(); ++i) {
    TlxGridLevel* child = level->VisibleItems(i);
    if (child == active || site_->IsTabVisible(child))
      tab_control_->AddLevel(child);
  }
  tab_control_->SelectLevel(active);
}

void TlxCustomGridDetailsSiteTabsViewInfo::SetAcceleratorMode(bool on) { tab_control_->SetAcceleratorMode(on); }

void TlxCustomGridDetailsSiteTabsViewInfo::RefreshAcceleratorMode() {
  SetAcceleratorMode(site_->ShowsTabAccelerators());
}

void TlxCustomGridDetailsSiteTabsViewInfo::SetRotationAndPosition() {
  tab_control_->SetRotate(GetRotate());
  tab_control_->SetTabPosition(GetTabPosition());
}

void TlxCustomGridDetailsSiteTabsViewInfo::ApplyOptions() {
  // clDefault leaves the control's own colour in place.
  const TColor background = GetTabsBackgroundColor();
  if (background != clDefault)
    tab_control_->SetColor(background);
  // Without a grid the control keeps its own style settings, but the tab colours below are still
  // applied.
  TlxCustomGrid* grid = site_->Level()->Control();
  if (grid != nullptr) {
    const TlxGridLevelTabs& level_tabs = grid->LevelTabs();
    tab_control_->SetImageBorder(level_tabs.ImageBorder());
    tab_control_->SetImages(level_tabs.Images());
    tab_control_->SetTabCaptionAlignment(level_tabs.CaptionAlignment());
    tab_control_->SetStyle(level_tabs.Style());
    tab_control_->SetTabSlantKind(level_tabs.Slants().Kind());
    tab_control_->SetTabSlantPositions(level_tabs.Slants().Positions());
    tab_control_->LookAndFeel().SetMaster(&grid->LookAndFeel());
  }
  ApplyTabColors();
}

// Sets a colour only where the level's differs from the default, so the other tabs keep their
// usual look.
void TlxCustomGridDetailsSiteTabsViewInfo::ApplyTabColors() {
  TlxPaintParams default_params;
  site_->GetLevelTabDefaultParams(default_params);
  for (int32_t i = 0; i < tab_control_->Tabs().Count(); ++i) {
    TlxPaintParams params;
    site_->GetLevelTabParams(tab_control_->LevelOfTab(i), params);
    if (params.Color != default_params.Color)
      tab_control_->Tabs().GetTab(i)->SetColor(static_cast<uint32_t>(params.Color));
  }
}

// Changes only the size, and only when it differs; Calculate sets the final position later.
void TlxCustomGridDetailsSiteTabsViewInfo::SizeTabControlFor(int32_t width, int32_t height) {
  if (tab_control_->Width() != width || tab_control_->Height() != height)
    tab_control_->SetBounds(tab_control_->Left(), tab_control_->Top(), width, height);
}

// Measured once and kept for the life of this object. Zero marks a height not measured yet, so a
// result of zero is measured again on the next call. Width works the same way.
int32_t TlxCustomGridDetailsSiteTabsViewInfo::Height() {
  if (height_ == 0)
    height_ = CalculateHeight();
  return height_;
}

int32_t TlxCustomGridDetailsSiteTabsViewInfo::Width() {
  if (width_ == 0)
    width_ = CalculateWidth();
  return width_;
}

// AdjustBounds cuts the site's rectangle down to the strip of the tabs. The parent is set last, so
// the control joins the container already in its place.
void TlxCustomGridDetailsSiteTabsViewInfo::Calculate(const TRect& bounds) {
  bounds_ = bounds;
  AdjustBounds(bounds_);
  TRect control_bounds;
  GetTabControlBounds(control_bounds);
  tab_control_->SetBoundsRect(control_bounds);
  tab_control_->SetParent(site_->GetContainer());
}

std::unique_ptr<TlxGridDetailsSiteTabsPainter> TlxCustomGridDetailsSiteTabsViewInfo::CreatePainter(TlxCanvas& canvas) {
  return std::make_unique<TlxGridDetailsSiteTabsPainter>(canvas, *this);
}

// Subtracting the strip's corner gives the control's own coordinates when the control starts at
// that corner, as it does with the default GetTabControlBounds.
TlxCustomGridHitTest* TlxCustomGridDetailsSiteTabsViewInfo::GetHitTest(const TPoint& point) {
  if (!bounds_.Contains(point))
    return nullptr;
  return tab_control_->GetHitTest(TPoint(point.X - bounds_.Left, point.Y - bounds_.Top));
}

bool TlxCustomGridDetailsSiteTabsViewInfo::ProcessDialogChar(char16_t character) {
  return tab_control_->SelectTabByAccel(character);
}

// Left tabs: the rows run down the left edge; the site is as tall as all
// of them need and the page area starts where they end.
int32_t TlxGridDetailsSiteLeftTabsViewInfo::CalculateHeight() {
  // The control must have its size before it is asked for a length; the floor of 1 gives it a
  // layout even when the site has no room. The control's current width is read here because
  // Width() would call back into Height() without end.
  SizeTabControlFor(std::max(TabControl()->Width(), 1), std::max(Site()->GetMaxHeight(), 1));
  return TabControl()->CalculateLengthToFitAllTabs();
}

// The height is settled first, since the rows are laid out for it and their layout decides where
// the page area begins.
int32_t TlxGridDetailsSiteLeftTabsViewInfo::CalculateWidth() {
  SizeTabControlFor(std::max(Site()->GetMaxWidth(), 1), std::max(Height(), 1));
  return TabControl()->PageAreaRect().Left;
}

// The reverse of the left tabs: the height depends on the width, so Width() is settled first, and
// CalculateWidth reads the control's current height to avoid a circle.
int32_t TlxGridDetailsSiteTopTabsViewInfo::CalculateHeight() {
  SizeTabControlFor(std::max(Width(), 1), std::max(Site()->GetMaxHeight(), 1));
  return TabControl()->PageAreaRect().Top;
}

int32_t TlxGridDetailsSiteTopTabsViewInfo::CalculateWidth() {
  SizeTabControlFor(std::max(Site()->GetMaxWidth(), 1), std::max(TabControl()->Height(), 1));
  return TabControl()->CalculateLengthToFitAllTabs();
}

// --- painters ---------------------------------------------------------------------------

void TlxGridDetailsSitePainter::Paint() {
  const TRect client = site_.GetClientBounds();
  const int32_t frame = site_.GetFrameWidth();
  if (frame > 0) {
    // Rebuilt outwards from the client area: a client from 4 to 96 with a frame of 4 gives 0 to
    // 100.
    const TRect framed(client.Left - frame, client.Top - frame, client.Right + frame, client.Bottom + frame);
    canvas_.FrameRectSides(framed, site_.GetFrameColor(), frame,
                           lxFrameSideLeft | lxFrameSideRight | lxFrameSideTop | lxFrameSideBottom);
  }
  if (TlxCustomGridDetailsSiteTabsViewInfo* tabs = site_.TabsViewInfo())
    tabs->CreatePainter(canvas_)->Paint();
  canvas_.FillRectColor(client, site_.GetBackgroundColor());
}

// The scope exit takes the clip region off again even if drawing throws, so the canvas goes back
// to its caller unchanged in that respect.
void TlxGridDetailsSiteTabsPainter::Paint() {
  canvas_.PushClipRegion();
  TScopeExit restore([this] { canvas_.PopClipRegion(); });
  canvas_.IntersectClip(tabs_.Bounds());
  DrawContent();
}

// Update has the tab window carry out its own pending paint; nothing is drawn on the canvas here.
void TlxGridDetailsSiteTabsPainter::DrawContent() { tabs_.TabControl()->Update(); }

// --- TlxGridTopDetailsSiteViewInfo ----------------------------------------------------

TlxGridTopDetailsSiteViewInfo::TlxGridTopDetailsSiteViewInfo(TlxCustomGrid* grid)
    : TlxCustomGridDetailsSiteViewInfo(grid->RootLevel()), grid_(grid) {}

TWinControl* TlxGridTopDetailsSiteViewInfo::GetContainer() { return grid_; }

int32_t TlxGridTopDetailsSiteViewInfo::GetMaxHeight() { return grid_->GetClientBounds().Height(); }

int32_t TlxGridTopDetailsSiteViewInfo::GetMaxWidth() { return grid_->GetClientBounds().Width(); }

TlxCustomGridView* TlxGridTopDetailsSiteViewInfo::FindActiveGridView() { return grid_->ActiveView(); }

TlxGridLevel* TlxGridTopDetailsSiteViewInfo::GetActiveLevel() { return grid_->ActiveLevel(); }

// Record stays null as TlxGridLevelTabControl::GetHitTest left it, because this site has no master
// record.
void TlxGridTopDetailsSiteViewInfo::InitTabHitTest(TlxGridDetailsSiteTabHitTest* hit_test) { hit_test->Owner = grid_; }

void TlxGridTopDetailsSiteViewInfo::LevelTabChanged(TlxGridLevel* level, bool focus_view) {
  // Activating a detail's level rebuilds the master's rows and may free
  // this site with them: the grid is taken before.
  TlxCustomGrid* grid = grid_;
  grid->SetActiveLevel(level);
  // Read only after the switch, since the new level may bring another view, and that one is to get
  // the focus.
  if (focus_view && grid->ActiveView() != nullptr)
    grid->ActiveView()->SetFocused(true);
}

// At the top a level counts as having details once it has a view; whether the view holds records
// plays no part.
bool TlxGridTopDetailsSiteViewInfo::HasLevelDetails(TlxGridLevel* level) { return level->GridView() != nullptr; }
