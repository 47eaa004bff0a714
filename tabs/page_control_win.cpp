/*
 * Implements a tabbed control whose pages are child windows, with pages_ and Tabs() kept in the
 * same order so that one index serves both. A click on a tab arrives through DoCanChange and
 * DoChange, code arrives through SetActivePage, and both end in ChangeActivePage, which moves the
 * focus, swaps the visible page and notifies. State flags and the lock on change events keep these
 * two directions from triggering each other, and alive tokens detect a handler that freed the
 * control. Docked controls each get a page of their own, which is deleted when its client undocks.
 */
#include "tabs/page_control_win.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/form.h"
#include "tabs/pc_texts.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "ui/foundation/canvas/canvas_win.h"

// ---- TlxTabSheet ------------------------------------------------------------

TlxTabSheet::TlxTabSheet(TComponent* owner) : TCustomControl(owner) {
  SetAlign(alClient);
  ControlStyle().Include(csAcceptsControls);
  ControlStyle().Include(csNoDesignVisible);
  // A page starts hidden, because ChangeActivePage alone decides which page is shown.
  SetVisible(false);
  SetTabStop(false);
}

TlxTabSheet::~TlxTabSheet() {
  // The page control must drop its pointers to the page and its tab, and pick another active page,
  // before this object is gone.
  if (page_control_ != nullptr)
    page_control_->RemovePage(this);
}

void TlxTabSheet::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // With these class styles Windows would repaint the whole client area at each change of size.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TlxTabSheet::SetParent(TWinControl* parent) {
  if (parent == Parent())
    return;
  // Only a page control, or no parent at all, is accepted; anything else is refused before any
  // state has changed.
  auto* page_control = dynamic_cast<TlxPageControl*>(parent);
  if (parent != nullptr && page_control == nullptr)
    throw EAbort("");
  // A change of page control goes through SetPageControl, so that the page list and the tabs
  // follow. InsertPage and RemovePage call the base SetParent directly and therefore do not come
  // back here.
  if (page_control != page_control_) {
    SetPageControl(page_control);
    return;
  }
  TCustomControl::SetParent(parent);
}

void TlxTabSheet::SetPageControl(TlxPageControl* page_control) {
  if (page_control == page_control_)
    return;
  // The old control gives the page up first, so the page is never listed in two controls.
  if (page_control_ != nullptr)
    page_control_->RemovePage(this);
  if (page_control == nullptr)
    return;
  page_control->InsertPage(this);
  // The first page added to a control without an active page becomes active. While loading this is
  // left out, so that the order in which pages arrive does not choose the active one.
  if (!page_control->IsLoading() && page_control->ActivePage() == nullptr)
    page_control->SetActivePage(this);
}

int32_t TlxTabSheet::PageIndex() const {
  if (page_control_ == nullptr)
    return -1;
  const auto& pages = page_control_->pages_;
  return static_cast<int32_t>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TlxTabSheet::SetPageIndex(int32_t value) {
  if (page_control_ == nullptr)
    return;
  const int32_t last = page_control_->PageCount() - 1;
  // With three pages, 0 to 2 are accepted; 3 raises the error with the texts 3 and 2.
  if (value > last || value < 0)
    throw EListError(Format(lxPCText(slxPCPageIndexError), {value, last}));
  page_control_->MovePage(this, value);
}

void TlxTabSheet::SetTabVisible(bool value) {
  if (value == tab_visible_)
    return;
  tab_visible_ = value;
  UpdateTab();
  // Showing the tab of the only page activates that page; with several pages the choice stays
  // open.
  if (value && page_control_ != nullptr && page_control_->PageCount() == 1 && page_control_->ActivePage() == nullptr)
    page_control_->SetActivePage(this);
}

void TlxTabSheet::SetImageIndex(int32_t value) {
  if (value == image_index_)
    return;
  image_index_ = value;
  UpdateTab();
}

void TlxTabSheet::SetHighlighted(bool value) {
  if (value == highlighted_)
    return;
  highlighted_ = value;
  UpdateTab();
}

// Pushes the page's state into its tab. The setters and the change messages call this; during
// loading it does nothing, and TlxPageControl::Loaded makes up for it with one call per page.
void TlxTabSheet::UpdateTab() {
  if (page_control_ == nullptr || tab_ == nullptr || page_control_->IsLoading())
    return;
  tab_->SetCaption(Caption());
  tab_->SetEnabled(Enabled());
  tab_->SetImageIndex(image_index_);
  tab_->SetHighlighted(highlighted_);
  // The active page keeps showing when its tab goes: the tab is given up
  // first, so that no other tab (and page) takes over.
  if (!tab_visible_ && page_control_->ActivePage() == this)
    page_control_->SyncTabIndexWithActivePage();
  tab_->SetVisible(tab_visible_);
  // A tab that has just become visible can be selected only now, so the index is matched to the
  // active page again.
  if (page_control_->ActivePage() == this)
    page_control_->SyncTabIndexWithActivePage();
}

void TlxTabSheet::WndProc(TMessage& message) {
  if (message.Msg == WM_NCPAINT && PaintNativeFrame()) {
    message.Result = 0;
    return;
  }
  TCustomControl::WndProc(message);
}

// True means the frame is dealt with and the default painting must not run, even when there is no
// border or no device context to draw in. False hands the message on to the base class.
bool TlxTabSheet::PaintNativeFrame() {
  if (page_control_ == nullptr || page_control_->PainterObject() == nullptr || !HandleAllocated())
    return false;
  TlxPCCustomPainter& painter = *page_control_->PainterObject();
  if (!painter.UsesNativeLook())
    return false;
  const int32_t border = BorderWidth();
  if (border <= 0)
    return true;
  // The window's context reaches the band; the page's controls stay clipped.
  const HDC dc = GetDCEx(Handle(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
  if (dc == nullptr)
    return true;
  TScopeExit release([&] { ReleaseDC(Handle(), dc); });
  // Leaves only the border band paintable: with a border of 4 on a page of 200 by 100, the area
  // from (4, 4) to (196, 96) is cut out.
  ExcludeClipRect(dc, border, border, Width() - border, Height() - border);
  painter.PaintNativePageBackground(dc, *this);
  return true;
}

void TlxTabSheet::WMEraseBkgnd(TMessage& message) {
  if (page_control_ == nullptr || page_control_->PainterObject() == nullptr) {
    TCustomControl::WMEraseBkgnd(message);
    return;
  }
  const TPaintMessage erase(message);
  const HDC dc = erase.DC();
  // A non-zero result tells Windows that the background needs no further erasing; it is set before
  // the early returns below so that it holds for them too.
  message.Result = 1;
  // A double-buffered page erases inside its own paint.
  if (DoubleBuffered() && !erase.FromBufferedPaint())
    return;
  TlxPCCustomPainter& painter = *page_control_->PainterObject();
  if (painter.UsesNativeLook()) {
    painter.PaintNativePageBackground(dc, *this);
    return;
  }
  // The page is a window of the page area: drawn in the page control's
  // coordinates, the background continues what the control paints round it.
  TSavedDCState saved(dc);
  // For a page at (4, 24), the control's point (4, 24) now lands on the page's own (0, 0).
  SetWindowOrgEx(dc, Left(), Top(), nullptr);
  // The page control's canvas is lent this page's context for the duration. The scopes unwind in
  // reverse: the clip region is popped while the canvas still has the context, and the saved
  // context state comes back last.
  TCanvasHandleScope painting(static_cast<TCustomControl&>(*page_control_).Canvas(), dc);
  TlxCanvas& canvas = page_control_->Canvas();
  canvas.PushClipRegion();
  TScopeExit restore([&] { canvas.PopClipRegion(); });
  painter.PaintPageBackground(canvas);
}

void TlxTabSheet::CMTextChanged(TMessage& message) {
  TCustomControl::CMTextChanged(message);
  UpdateTab();
}

void TlxTabSheet::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  UpdateTab();
}

void TlxTabSheet::CMColorChanged(TMessage& message) {
  TCustomControl::CMColorChanged(message);
  ColorChanged();
}

void TlxTabSheet::CMParentColorChanged(TMessage& message) {
  TCustomControl::CMParentColorChanged(message);
  ColorChanged();
}

void TlxTabSheet::ColorChanged() {
  if (tab_ != nullptr)
    tab_->Changed(tckLayout);
  // Invalidate covers the client area only, so the border band has to be repainted by its own
  // message; the 1 stands for the whole frame.
  if (HandleAllocated() && BorderWidth() > 0)
    SendMessageW(Handle(), WM_NCPAINT, 1, 0);
  Invalidate();
}

void TlxTabSheet::WMWindowPosChanged(TMessage& message) {
  TCustomControl::WMWindowPosChanged(message);
  // The background continues the page control's: a moved page shows
  // another part of it.
  Invalidate();
}

void TlxTabSheet::CMShowingChanged(TMessage& message) {
  // The message comes only with a change, the new state already set.
  TCustomControl::CMShowingChanged(message);
  try {
    if (Showing())
      DoShow();
    else
      DoHide();
  } catch (...) {
    // A handler's failure is the application's to report, through the
    // program's own exception handler when it has one; the switch of the
    // pages goes on.
    if (TApplication* application = CurrentApplication())
      application->HandleException(this);
    else
      ReportUncaughtErrorMetIn(TErrorPlace::kWindowMessage);
  }
}

void TlxTabSheet::CMVisibleChanged(TMessage& message) {
  TCustomControl::CMVisibleChanged(message);
  // Handles a page shown by outside code: it is made the active one. Hiding, loading, a page that
  // is active already and the showing done by ChangeActivePage itself are left alone; without the
  // last test the switch would start a second time from inside.
  if (!TVisibleChangedMessage(message).Visible() || page_control_ == nullptr || page_control_->showing_active_page_ ||
      page_control_->ActivePage() == this || page_control_->IsLoading())
    return;
  page_control_->SetActivePage(this);
  // A page control shows its active page only: a refused change hides the
  // page again.
  if (page_control_ != nullptr && page_control_->ActivePage() != this)
    SetVisible(false);
}

void TlxTabSheet::DoShow() {
  if (OnShow)
    OnShow(this);
}

void TlxTabSheet::DoHide() {
  if (OnHide)
    OnHide(this);
}

// ---- TlxPageControl ---------------------------------------------------------

TlxPageControl::TlxPageControl(TComponent* owner)
    : TlxCustomTabControl(owner), dock_site_(std::make_unique<TlxPCDockSite>(*this)) {}

TlxPageControl::~TlxPageControl() {
  // Cuts the links back to this control, so that a page destroyed later does not call RemovePage
  // on an object that is already gone. The pages are not deleted here.
  for (TlxTabSheet* page : pages_) {
    page->page_control_ = nullptr;
    page->tab_ = nullptr;
  }
  pages_.clear();
}

TlxTabSheet* TlxPageControl::Pages(int32_t index) const {
  if (index < 0 || index >= PageCount())
    throw EListError::IndexOutOfBounds(index);
  return pages_[static_cast<size_t>(index)];
}

void TlxPageControl::InsertPage(TlxTabSheet* page) {
  if (HandleAllocated() || Parent() != nullptr)
    HandleNeeded();
  {
    TStateScope inserting(inserting_page_, true);
    // The page is listed and linked before its tab is added, so that code run by the adding
    // already finds a page for the new index. The tab pointer can be fetched only afterwards, and
    // inserting_page_ keeps ImagesChanged away from the tabs in the meantime.
    pages_.push_back(page);
    page->page_control_ = this;
    page->TCustomControl::SetParent(this);
    Tabs().Add(page->Caption());
  }
  // The new tab is the last one, just as push_back made the page the last in pages_.
  page->tab_ = Tabs().GetTab(Tabs().Count() - 1);
  page->UpdateTab();
}

void TlxPageControl::RemovePage(TlxTabSheet* page) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end())
    return;
  // The successor is sought while the page is still listed, since the search starts from its
  // place: first to the right, then to the left, without wrapping. Removing C from A, B, C
  // therefore picks B. Outside design time, pages that are disabled or have a hidden tab are
  // passed over.
  TlxTabSheet* next = FindPage(page, true, !IsDesignTime(), false);
  if (next == nullptr)
    next = FindPage(page, false, !IsDesignTime(), false);
  if (next == page)
    next = nullptr;
  const int32_t index = static_cast<int32_t>(it - pages_.begin());
  pages_.erase(it);
  // Cleared before the tab is deleted, so that UpdateTab cannot reach a tab that no longer exists.
  page->tab_ = nullptr;
  Tabs().Delete(index);
  StoreTabIndex(-1);
  CalculateMainVisibleIndex();
  if (active_page_ == page) {
    // Emptied before the switch, so that ChangeActivePage neither hides the leaving page nor moves
    // the focus out of it.
    active_page_ = nullptr;
    // Pages that go with their control make no other page active: the
    // change would be shown to no one and told to a form being freed.
    if (!IsDestroying())
      SetActivePage(next);
  }
  page->page_control_ = nullptr;
  // A page that leaves (or is freed) while its client undocks is no longer
  // this control's to delete when the client has gone.
  if (undocking_page_ == page)
    undocking_page_ = nullptr;
  // A page under destruction is not given a new parent from here; only a living one is detached.
  if (!page->ComponentState().Contains(csDestroying))
    page->TCustomControl::SetParent(nullptr);
}

void TlxPageControl::SetChildOrder(TComponent* child, int32_t order) {
  auto* page = dynamic_cast<TlxTabSheet*>(child);
  if (page == nullptr || page->PageControl() != this) {
    TlxCustomTabControl::SetChildOrder(child, order);
    return;
  }
  // The order among the children is taken as the page index, so the pages and their tabs move
  // together.
  page->SetPageIndex(order);
}

void TlxPageControl::RecalculateLayout() {
  TlxCustomTabControl::RecalculateLayout();
  if (active_page_ != nullptr && active_page_->HandleAllocated())
    active_page_->Invalidate();
}

void TlxPageControl::MovePage(TlxTabSheet* page, int32_t new_index) {
  const int32_t old_index = page->PageIndex();
  if (old_index == new_index)
    return;
  pages_.erase(pages_.begin() + old_index);
  // The new index counts in the finished order: moving A from 0 to 2 in A, B, C, D gives B, C, A,
  // D.
  pages_.insert(pages_.begin() + new_index, page);
  Tabs().Move(old_index, new_index);
  // Every page fetches its tab again by position, which restores the pairing however the tabs were
  // rearranged.
  for (int32_t i = 0; i < PageCount(); ++i)
    pages_[static_cast<size_t>(i)]->tab_ = Tabs().GetTab(i);
  page->UpdateTab();
  // The active page stays the same and only its index may differ, so the change events are locked
  // while the index is corrected.
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  if (active_page_ != nullptr)
    SetTabIndex(active_page_->tab_visible_ ? active_page_->PageIndex() : -1);
}

// Looks for a page in one direction, starting beside `current`. A listed `current` is never
// returned, because at most the other count - 1 pages are looked at; with a null or unlisted one
// the search covers all pages from the first or last. With three pages, going forward from index 2
// with wrapping looks at 0 and then 1. Without wrapping it stops at the end of the list.
TlxTabSheet* TlxPageControl::FindPage(TlxTabSheet* current, bool go_forward, bool check_tab_visible, bool wrap) {
  const int32_t count = PageCount();
  if (count == 0)
    return nullptr;
  const auto it = std::find(pages_.begin(), pages_.end(), current);
  int32_t index = 0;
  int32_t looks = count - 1;
  if (it == pages_.end()) {
    index = go_forward ? 0 : count - 1;
    looks = count;
  } else {
    index = static_cast<int32_t>(it - pages_.begin());
    index += go_forward ? 1 : -1;
  }
  for (int32_t looked = 0; looked < looks; ++looked) {
    if (index < 0 || index >= count) {
      if (!wrap)
        return nullptr;
      index = index < 0 ? count - 1 : 0;
    }
    TlxTabSheet* page = pages_[static_cast<size_t>(index)];
    if (!check_tab_visible || (page->TabVisible() && page->Enabled()))
      return page;
    index += go_forward ? 1 : -1;
  }
  return nullptr;
}

TlxTabSheet* TlxPageControl::FindNextPage(TlxTabSheet* current, bool go_forward, bool check_tab_visible) {
  return FindPage(current, go_forward, check_tab_visible, true);
}

void TlxPageControl::SelectNextPage(bool go_forward, bool check_tab_visible) {
  TlxTabSheet* page = FindNextPage(active_page_, go_forward, check_tab_visible);
  if (page != nullptr && page != active_page_)
    SetActivePage(page);
}

// Makes the tab index follow the page, where DoChange works the other way round. While
// setting_active_page_ is set, DoCanChange agrees without asking, DoChange does not switch pages
// and SetActivePage returns at once, so setting the index cannot start another change. An active
// page with a hidden tab gives -1.
void TlxPageControl::SyncTabIndexWithActivePage() {
  TStateScope guard(setting_active_page_, true);
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  SetTabIndex(active_page_ != nullptr && active_page_->TabVisible() ? active_page_->PageIndex() : -1);
}

void TlxPageControl::SetActivePage(TlxTabSheet* page) {
  if (setting_active_page_ || (page != nullptr && page->PageControl() != this))
    return;
  // The handlers run by the change may free this control, so no member may be touched before the
  // token has been asked.
  TAliveToken alive = AliveToken();
  ChangeActivePage(page);
  if (!alive.Alive())
    return;
  // After a refused change the page is not the active one, and the tab index is left as it was.
  if (page == active_page_)
    SyncTabIndexWithActivePage();
}

bool TlxPageControl::DoPageChanging(TlxTabSheet* new_page) {
  bool allow = true;
  // Under the lock the change is allowed without asking. DoChange relies on this: DoCanChange has
  // already put the question, and the handler must not be asked twice for one click.
  if (OnPageChanging && !ChangeEventsLocked())
    OnPageChanging(this, new_page, allow);
  return allow;
}

// Asked before the tab index changes. Deselecting all tabs and the control's own index corrections
// pass without the handler; an index that has no page yet is reported as null.
bool TlxPageControl::DoCanChange(int32_t new_index) {
  if (!TlxCustomTabControl::DoCanChange(new_index))
    return false;
  if (new_index == -1 || setting_active_page_)
    return true;
  return DoPageChanging(new_index < PageCount() ? Pages(new_index) : nullptr);
}

void TlxPageControl::ShowPageOfTabIndex() { SetActivePage(TabIndex() == -1 ? nullptr : Pages(TabIndex())); }

void TlxPageControl::DoChange() {
  if (!setting_active_page_) {
    TAliveToken alive = AliveToken();
    {
      // The page switch and the notification inside ChangeActivePage run under the lock; the
      // notification at the end of this method runs after it is released.
      LockChangeEvents(true);
      TScopeExit unlock([this] { LockChangeEvents(false); });
      ShowPageOfTabIndex();
    }
    if (!alive.Alive())
      return;
  }
  TlxCustomTabControl::DoChange();
}

// Does the switch itself: ask, move the focus out of the old page, hide it, show the new one,
// record it, then notify. The record is made before the notification, so handlers already see the
// new active page.
void TlxPageControl::ChangeActivePage(TlxTabSheet* page) {
  if (page == active_page_ || !DoPageChanging(page))
    return;
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && active_page_ != nullptr && form->ActiveControl() != nullptr &&
      active_page_->ContainsControl(form->ActiveControl())) {
    // The focus leaves the old page first; a control that keeps it wins.
    form->SetActiveControl(active_page_);
    // A control that refuses to give up the focus cancels the switch; the tab index is then put
    // back to the page that remains.
    if (form->ActiveControl() != active_page_) {
      SyncTabIndexWithActivePage();
      return;
    }
  }
  TWinControl* new_focus = nullptr;
  if (page != nullptr && form != nullptr && form->ActiveControl() == active_page_ && active_page_ != nullptr) {
    // The new page is still hidden at this point, so whether it can take the focus is judged from
    // its Enabled state and from the controls around it. If it cannot, the page control itself
    // gets the focus.
    const bool page_can_focus =
        page->Enabled() && Visible() && Enabled() && Parent() != nullptr && Parent()->CanFocus();
    new_focus = page_can_focus ? static_cast<TWinControl*>(page) : static_cast<TWinControl*>(this);
  }
  if (active_page_ != nullptr)
    active_page_->SetVisible(false);
  if (page != nullptr) {
    page->BringToFront();
    // active_page_ still names the old page here, so this flag is what tells CMVisibleChanged that
    // the showing is part of a switch.
    showing_active_page_ = true;
    TScopeExit shown([this] { showing_active_page_ = false; });
    page->SetVisible(true);
    page->Invalidate();
  }
  if (new_focus != nullptr && form != nullptr && new_focus->CanFocus())
    form->SetActiveControl(new_focus);
  active_page_ = page;
  TAliveToken alive = AliveToken();
  TlxCustomTabControl::DoChange();
  if (!alive.Alive())
    return;
  // When the page itself holds the focus, it is passed on to the first control inside that can be
  // reached by tabbing.
  if (form != nullptr && active_page_ != nullptr && form->ActiveControl() == active_page_)
    active_page_->SelectNext(nullptr, true, true);
}

void TlxPageControl::CloseActiveTab() {
  // The page's destructor calls RemovePage, which takes away the tab and activates a neighbour.
  if (active_page_ != nullptr)
    delete active_page_;
}

void TlxPageControl::Loaded() {
  TlxCustomTabControl::Loaded();
  // UpdateTab did nothing while loading, so the captions, images and visibility read in reach the
  // tabs only now.
  for (TlxTabSheet* page : pages_)
    page->UpdateTab();
  // At run time a disabled page does not stay active after loading; no other page takes its place.
  if (!IsDesignTime() && active_page_ != nullptr && !active_page_->Enabled())
    SetActivePage(nullptr);
}

void TlxPageControl::ImagesChanged() {
  if (!inserting_page_)
    for (TlxTabSheet* page : pages_)
      if (page->tab_ != nullptr)
        page->tab_->SetImageIndex(page->ImageIndex());
  TlxCustomTabControl::ImagesChanged();
}

// ---- docking -------------------------------------------------------------------

TlxPCDockSite::TlxPCDockSite(TlxPageControl& page_control) : TDockSite(page_control), page_control_(page_control) {}

void TlxPCDockSite::DockDrop(TDragDockObject& source, int32_t x, int32_t y) {
  page_control_.DockClient(source);
  if (OnDockDrop)
    OnDockDrop(&page_control_, source, x, y);
}

void TlxPCDockSite::DoAddDockClient(TControl& client, const TRect& /*rect*/) {
  // The client goes onto the page made for it.
  if (page_control_.new_dock_page_ != nullptr)
    client.SetParent(page_control_.new_dock_page_);
}

bool TlxPCDockSite::DoUnDock(TWinControl* new_target, TControl& client) {
  // The base class is asked first, so the page is noted for deletion only once it has agreed.
  return TDockSite::DoUnDock(new_target, client) && page_control_.CanUndockClient(new_target, client);
}

void TlxPCDockSite::DockClientChanged(TControl& client, TDockClientChange change) {
  TlxTabSheet* page = page_control_.FindDockedPage(client);
  if (page == nullptr)
    return;
  if (change == TDockClientChange::Visible) {
    page->SetTabVisible(client.Visible());
    return;
  }
  const std::string& text = client.Caption();
  // Only the first line of the caption fits the tab: "Report\r\nDraft" gives "Report". Without a
  // line break the whole text is taken.
  page->SetCaption(text.substr(0, text.find_first_of("\r\n")));
}

void TlxPCDockSite::DoRemoveDockClient(TControl& /*client*/) {
  if (page_control_.ComponentState().Contains(csDestroying))
    return;
  TlxTabSheet* page = page_control_.undocking_page_;
  // Taken over and cleared before the deletion, so that no pointer to the page remains.
  page_control_.undocking_page_ = nullptr;
  if (page == nullptr)
    return;
  // Chosen here rather than left to RemovePage because SelectNextPage wraps round: when the last
  // of three pages goes, the first follows, not the second.
  if (page == page_control_.ActivePage())
    page_control_.SelectNextPage(true);
  delete page;
}

TlxTabSheet* TlxPageControl::FindDockedPage(const TControl& client) const {
  for (TlxTabSheet* page : pages_)
    if (client.Parent() == page)
      return page;
  return nullptr;
}

void TlxPageControl::DockClient(TDragDockObject& source) {
  TControl& client = source.Control();
  // A client that is docked here already gets no second page; its own page just moves to the end.
  if (TlxTabSheet* page = FindDockedPage(client)) {
    page->SetPageIndex(PageCount() - 1);
    return;
  }
  auto* page = new TlxTabSheet(this);
  // Tells DoAddDockClient which page to use, and is reset when this method is left, by an
  // exception too.
  TStateScope docking(new_dock_page_, page);
  {
    // Until the client is on the page, a failure deletes the page again, so no empty page stays
    // behind.
    TScopeFail free_page([page] { delete page; });
    if (auto* form = dynamic_cast<TCustomForm*>(&client))
      page->SetCaption(form->Caption());
    page->SetPageControl(this);
    dock_site_->DoAddDockClient(client, {});
  }
  page->SetTabVisible(client.Visible());
  if (client.Visible())
    SetActivePage(page);
  client.SetAlign(alClient);
}

bool TlxPageControl::CanUndockClient(TWinControl* /*new_target*/, TControl& client) {
  // Remembered for DoRemoveDockClient, which deletes this page after the client has gone.
  undocking_page_ = FindDockedPage(client);
  // Undoes the alClient set by DockClient, so that the client does not fill its next parent.
  client.SetAlign(alNone);
  return true;
}

void TlxPageControl::Notification(TComponent* component, TOperation operation) {
  TlxCustomTabControl::Notification(component, operation);
  if (operation != opRemove)
    return;
  // The list holds plain pointers; a control freed before the posted message arrives must leave it
  // here.
  std::erase(dropped_controls_, component);
  if (dock_site_ != nullptr)
    dock_site_->ClientFreed(component);
}

namespace {

// Posted to move the controls dropped on a page control once their
// insertion has finished.
UINT MoveDroppedControlsMessage() {
  // Windows returns the same number for the same text and keeps it apart from other registered
  // messages, so it cannot be mistaken for one of them.
  static const UINT message = RegisterWindowMessageW(L"TlxPageControl.MoveDroppedControls");
  return message;
}

}  // namespace

void TlxPageControl::WndProc(TMessage& message) {
  if (message.Msg == CM_CONTROLLISTCHANGE) {
    const TControlListChangeMessage change(message);
    ControlChanged(change.Control(), change.Inserting());
  }
  if (message.Msg == MoveDroppedControlsMessage()) {
    MoveDroppedControlsToParent();
    return;
  }
  TlxCustomTabControl::WndProc(message);
}

void TlxPageControl::ControlChanged(TControl* control, bool inserting) {
  if (!inserting) {
    std::erase(dropped_controls_, control);
    return;
  }
  // Applies to the designer alone: a control that is not a page, dropped on the page control, is
  // meant for the parent. Without a window there is nothing to post the message to.
  if (!IsDesignTime() || IsLoading() || dynamic_cast<TlxTabSheet*>(control) != nullptr || !HandleAllocated())
    return;
  // The control is not in the list yet: it moves when its insertion is over.
  control->FreeNotification(this);
  dropped_controls_.push_back(control);
  PostMessageW(Handle(), MoveDroppedControlsMessage(), 0, 0);
}

void TlxPageControl::MoveDroppedControlsToParent() {
  // The list is emptied first, because each SetParent below reports a removal to ControlChanged,
  // which erases from dropped_controls_; the loop runs over its own copy.
  const std::vector<TControl*> dropped = std::exchange(dropped_controls_, {});
  for (TControl* control : dropped) {
    if (control->Parent() != this || Parent() == nullptr)
      continue;
    // The position goes by way of the screen so the control stays where it was dropped: at (5, 5)
    // in a page control whose client area begins at (10, 20) of the parent, it ends up at (15,
    // 25).
    const TPoint on_screen = ClientToScreen({control->Left(), control->Top()});
    const TPoint in_parent = Parent()->ScreenToClient(on_screen);
    control->SetParent(Parent());
    control->SetBounds(in_parent.X, in_parent.Y, control->Width(), control->Height());
  }
}

void TlxPageControl::AlignControls(TControl* control, TRect& rect) {
  TlxCustomTabControl::AlignControls(control, rect);
  if (active_page_ == nullptr || !active_page_->HandleAllocated() || active_page_->BorderWidth() <= 0 ||
      PainterObject() == nullptr || !PainterObject()->UsesNativeLook())
    return;
  // Aligning may resize the page, and its natively painted border band has to be drawn again.
  SendMessageW(active_page_->Handle(), WM_NCPAINT, 1, 0);
}

TControl* TlxPageControl::DockClientAtTab(int32_t x, int32_t y) {
  const int32_t visible_index = GetVisibleTabIndexAt(x, y);
  if (visible_index == -1)
    return nullptr;
  // The hit test counts visible tabs only: with the first of three tabs hidden, visible index 0 is
  // page 1.
  TlxTabSheet* page = Pages(Tabs().GetVisibleTab(visible_index)->Index());
  for (int32_t i = 0; i < dock_site_->DockClientCount(); ++i) {
    TControl* client = dock_site_->DockClients(i);
    if (client->Parent() == page)
      return client;
  }
  return nullptr;
}

bool TlxPageControl::MayFocusOnClickAt(int32_t x, int32_t y) {
  if (!TlxCustomTabControl::MayFocusOnClickAt(x, y) || active_page_ == nullptr || active_page_->Tab() == nullptr)
    return false;
  const int32_t visible_index = GetVisibleTabIndexAt(x, y);
  // Only a click on the active page's own tab may take the focus; on another tab the click serves
  // to switch pages.
  return visible_index != -1 && Tabs().GetVisibleTab(visible_index) == active_page_->Tab();
}

void TlxPageControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Only the left button can pick up or float a docked control; other presses get the base
  // handling alone.
  TControl* client = button == mbLeft ? DockClientAtTab(x, y) : nullptr;
  // A double click on the tab of a docked control floats it.
  if (client != nullptr && shift.Contains(ssDouble)) {
    // Undocking deletes the client's page and its tab, so the press is not passed on to the base
    // class afterwards.
    lxManualDock(*client, nullptr);
    return;
  }
  const TAliveToken alive = AliveToken();
  TlxCustomTabControl::MouseDown(button, shift, x, y);
  // A press on its tab picks the docked control up; it moves only once the
  // mouse passes the drag threshold, so a plain click just selects the page.
  if (client != nullptr && alive.Alive() && FindDockedPage(*client) != nullptr)
    client->BeginDrag(false);
}
