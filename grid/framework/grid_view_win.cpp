/*
 * Implements the view's shared base: it builds and frees a view's parts, funnels every change
 * request to the grid, and keeps a pattern view and its clones alike. Setters and options end in
 * Changed, which opens an update bracket, asks for a layout or size change through AddChange and
 * marks a synchronisation that the last EndUpdate carries out. Parts are made once, by
 * InitializeChild, after construction; until then, and after teardown, their pointers are null and
 * most methods test for that. Destruction first marks the view as going, so that changes and
 * synchronisation are refused while handlers still run. Masters and details are found through the
 * data controllers, not through links of the views' own.
 */
#include "grid/framework/grid_view_win.h"

#include <algorithm>
#include <exception>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "data/controller/update_control_info.h"
#include "grid/framework/grid_changes_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/bitmap.h"
#include "ui/foundation/painters/standard_painters_win.h"

// --- listener links ----------------------------------------------------------

TlxGridListenerLink::~TlxGridListenerLink() {
  // A link that goes before its view leaves the view's list, or ClearListenerLinks would later
  // call Clear on a freed link.
  if (grid_view_ != nullptr)
    grid_view_->RemoveListenerLink(this);
}

// --- options -----------------------------------------------------------------

TlxCustomGridOptions::TlxCustomGridOptions(TlxCustomGridView* grid_view)
    : TlxInterfacedPersistent(grid_view), grid_view_(grid_view) {
  // The view's options_list_ only refers to the options and does not own them; being in it is what
  // brings component notifications here.
  if (grid_view_ != nullptr)
    grid_view_->AddOptions(this);
}

TlxCustomGridOptions::~TlxCustomGridOptions() {
  // Needs the view's options_list_ still alive, which is why the view's destructor frees its
  // options explicitly and not through member destruction.
  if (grid_view_ != nullptr)
    grid_view_->RemoveOptions(this);
}

// Derived Assign methods end here after copying their own values. An options source stops at this
// test; any other type goes on to the base class.
void TlxCustomGridOptions::Assign(const TPersistent* source) {
  if (dynamic_cast<const TlxCustomGridOptions*>(source) != nullptr)
    return;  // nothing to copy in the base
  TlxInterfacedPersistent::Assign(source);
}

// Needs a view: unlike Changed, this does not test for one.
TlxPainterClass TlxCustomGridOptions::LookAndFeelPainter() const { return grid_view_->LookAndFeelPainter(); }

// Options without a view take new values silently, as there is nothing to lay out or synchronise.
void TlxCustomGridOptions::Changed(TlxGridViewChangeKind kind) {
  if (grid_view_ != nullptr)
    grid_view_->Changed(kind);
}

TlxCustomGridBackgroundBitmaps::TlxCustomGridBackgroundBitmaps(TlxCustomGridView* grid_view)
    : TlxCustomGridOptions(grid_view) {}

TlxCustomGridBackgroundBitmaps::~TlxCustomGridBackgroundBitmaps() = default;

void TlxCustomGridBackgroundBitmaps::Assign(const TPersistent* source) {
  if (auto* bitmaps = dynamic_cast<const TlxCustomGridBackgroundBitmaps*>(source)) {
    // The cast is needed because bitmap getters such as GetValue are not const: they may create
    // the bitmap they are asked for.
    SetBackground(const_cast<TlxCustomGridBackgroundBitmaps*>(bitmaps)->Background());
    return;
  }
  TlxCustomGridOptions::Assign(source);
}

// Bitmaps are made on first request. Asking for index 2 of an empty list grows it to three slots
// and fills only the last; slots 0 and 1 stay null until they are asked for. A negative index
// gives null and creates nothing.
TBitmap* TlxCustomGridBackgroundBitmaps::GetValue(int32_t index) {
  if (index < 0)
    return nullptr;
  if (static_cast<size_t>(index) >= bitmaps_.size())
    bitmaps_.resize(static_cast<size_t>(index) + 1);
  std::unique_ptr<TBitmap>& bitmap = bitmaps_[static_cast<size_t>(index)];
  if (bitmap == nullptr) {
    bitmap = std::make_unique<TBitmap>();
    // Editing the returned bitmap in place must lay the view out again. The handler may capture
    // this because the bitmap belongs to bitmaps_.
    bitmap->OnChange = [this](TObject*) { Changed(vckLayout); };
  }
  return bitmap.get();
}

// The content is copied into the view's own bitmap and value stays the caller's. The layout
// request is left to the OnChange handler that GetValue installs.
void TlxCustomGridBackgroundBitmaps::SetValue(int32_t index, TBitmap* value) {
  if (TBitmap* bitmap = GetValue(index))
    bitmap->Assign(value);
}

TBitmap* TlxCustomGridBackgroundBitmaps::GetStyleBitmap(int32_t index) const {
  // A style index of -1 means that this bitmap has no counterpart among the styles.
  const int32_t style_index = GetBitmapStyleIndex(index);
  if (style_index == -1 || GetGridView() == nullptr || GetGridView()->Styles() == nullptr)
    return nullptr;
  return GetGridView()->Styles()->GetStyleBitmap(style_index);
}

// The view's own picture wins over the style's. GetValue creates an empty bitmap where there was
// none, so emptiness and not null decides for a valid index.
TBitmap* TlxCustomGridBackgroundBitmaps::GetBitmap(int32_t index) {
  TBitmap* own = GetValue(index);
  if (own != nullptr && !own->Empty())
    return own;
  return GetStyleBitmap(index);
}

bool TlxCustomGridOptionsBehavior::PostponedSynchronization() const {
  TlxCustomGridView* view = GetGridView();
  // A clone answers with its pattern's value, whatever its own field holds. A PatternGridView
  // equal to the view itself means there is no other view to ask.
  if (view != nullptr && view->PatternGridView() != view && view->PatternGridView()->OptionsBehavior() != nullptr)
    return view->PatternGridView()->OptionsBehavior()->postponed_synchronization_;
  return postponed_synchronization_;
}

// Copies the source's own field, not the value PostponedSynchronization would fetch from the
// source's pattern.
void TlxCustomGridOptionsBehavior::Assign(const TPersistent* source) {
  if (auto* behavior = dynamic_cast<const TlxCustomGridOptionsBehavior*>(source))
    SetPostponedSynchronization(behavior->postponed_synchronization_);
  TlxCustomGridOptions::Assign(source);
}

// The site holds this setting, so there is no field here to keep in step. Without a site the
// answer is ssBoth.
TScrollStyle TlxCustomGridOptionsView::ScrollBars() const {
  TlxGridSite* site = GetGridView() != nullptr ? GetGridView()->Site() : nullptr;
  return site != nullptr ? site->AllowedScrollBars() : ssBoth;
}

void TlxCustomGridOptionsView::SetScrollBars(TScrollStyle value) {
  TlxGridSite* site = GetGridView() != nullptr ? GetGridView()->Site() : nullptr;
  // With no site there is nowhere to keep the value, so the call does nothing.
  if (site == nullptr || site->AllowedScrollBars() == value)
    return;
  site->SetScrollBars(value);
  Changed(vckLayout);
}

void TlxCustomGridOptionsView::Assign(const TPersistent* source) {
  if (auto* options = dynamic_cast<const TlxCustomGridOptionsView*>(source))
    SetScrollBars(options->ScrollBars());
  TlxCustomGridOptions::Assign(source);
}

// --- styles ------------------------------------------------------------------

void TlxCustomGridStyles::CollectFakeComponentLinks(std::vector<TComponent*>& list) const {
  TlxCustomGridView* view = GetGridView();
  TComponent* view_owner = view != nullptr ? view->Owner() : nullptr;
  // HighestDefaultIndex is itself a valid index, hence the inclusive bound.
  for (int32_t index = 0; index <= HighestDefaultIndex(); ++index) {
    TlxStyle* style = GetIndexedStyle(index);
    if (style == nullptr)
      continue;
    // Lists the components that own styles used here but are not the view's own owner. Entries
    // already in the caller's list count as well, so the same list can be passed to several
    // collectors without duplicates.
    auto* owner = dynamic_cast<TComponent*>(style->GetOwner());
    if (owner != nullptr && owner != view_owner && std::find(list.begin(), list.end(), owner) == list.end())
      list.push_back(owner);
  }
}

TlxCustomGridViewStyles::TlxCustomGridViewStyles(TlxCustomGridView* grid_view)
    : TlxCustomGridStyles(grid_view), grid_view_(grid_view) {}

void TlxCustomGridViewStyles::Assign(const TPersistent* source) {
  TlxCustomGridStyles::Assign(source);
  if (auto* styles = dynamic_cast<const TlxCustomGridViewStyles*>(source))
    SetIndexedStyle(kBackground, styles->GetIndexedStyle(kBackground));
}

void TlxCustomGridViewStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxCustomGridStyles::GetDefaultViewParams(index, data, params);
  // Font points into the grid or, without a grid, into the view info's canvas; the params do not
  // own it and must not outlive that object. The canvas is used only when the view has a site.
  TlxCustomGrid* grid = grid_view_ != nullptr ? grid_view_->Grid() : nullptr;
  if (grid != nullptr)
    params.Font = &grid->Font();
  else if (grid_view_ != nullptr && grid_view_->ViewInfo() != nullptr && grid_view_->Site() != nullptr)
    params.Font = &grid_view_->ViewInfo()->Canvas().Font();
  if (index == kBackground) {
    params.Color = grid_view_ != nullptr ? grid_view_->LookAndFeelPainter()->GetDefaultContentColor() : clWindow;
    params.TextColor = clGrayText;
  }
}

// vckSize makes Changed ask for a size change that is not limited to this view, a wider request
// than the layout change the options ask for with vckLayout.
void TlxCustomGridViewStyles::StyleChanged(int32_t index) {
  TlxCustomGridStyles::StyleChanged(index);
  if (grid_view_ != nullptr)
    grid_view_->Changed(vckSize);
}

// --- TlxCustomGridView: construction and parts -------------------------------

TlxCustomGridView::TlxCustomGridView(TComponent* owner) : TlxControlChildComponent(owner) {}

// A clone is transient. No parts are made here: CreateParts asks the Get...Class methods for the
// classes to build, and a derived view's overrides are out of reach while the base is being
// constructed.
TlxCustomGridView::TlxCustomGridView(TlxCustomGrid* control, bool cloned)
    : TlxControlChildComponent(control, cloned), transient_(cloned) {}

// A destroying delete runs in place of the destructor call, so BeforeDestruction works on the
// complete object, with derived overrides still in force. The block address must be taken first:
// the cast needs the live object, and it gives the start of the whole allocation even if view
// points inside it.
void TlxCustomGridView::operator delete(TlxCustomGridView* view, std::destroying_delete_t) {
  void* block = dynamic_cast<void*>(view);
  view->BeforeDestruction();
  view->~TlxCustomGridView();
  ::operator delete(block);
}

// Marking the view first makes GetIsDestroying true, so AddChange and Synchronize refuse whatever
// the following steps set off.
void TlxCustomGridView::BeforeDestruction() {
  Destroying();
  // Code that called out while the view may go reads it gone from here on.
  ClearListenerLinks();
  TlxCustomGrid* grid = Grid();
  if (grid == nullptr)
    return;
  // The view goes whatever a handler of its focus raised. This runs in the
  // view's delete: the error is reported once the loop runs again, not
  // here, where an error box's own loop would paint and dispatch to the
  // view half freed.
  RunReportingErrors([grid, this] { grid->ViewGoing(this); });
}

TlxCustomGridView::~TlxCustomGridView() {
  Destroying();
  // The pattern and the clones let go of the view first: that runs no
  // program code.
  if (pattern_view_ != nullptr)
    std::erase(pattern_view_->clones_, this);
  // The clones live on without a pattern, and from here on their own synchronization_ field
  // counts.
  for (TlxCustomGridView* clone : clones_)
    clone->pattern_view_ = nullptr;
  // What the view's going sets off in the grid, the level and the data
  // (the focus given to another view, the level's relations detached, the
  // data controller leaving its dataset) may run a program's handlers; the
  // level and the grid let go of the view however those end.
  // A focus the first step left here (its grid goes too) is given up
  // untold.
  RunReportingErrors([this] { SetFocused(false); });
  // A clone only names the level of its pattern: the level keeps showing
  // the pattern when a clone goes.
  if (level_ != nullptr && level_->GridView() == this)
    RunReportingErrors([this] { level_->SetGridView(nullptr); });
  // A data change still waiting for the end of a calculation is freed without being run.
  held_data_change_.reset();
  // Handlers go before options, the reverse of CreateParts, so the options are still there while
  // the handlers are torn down.
  DestroyHandlers();
  DestroyOptions();
  clones_.clear();
  // Handlers run by the steps above may have added links since BeforeDestruction cleared them.
  ClearListenerLinks();
  // The base destructor tells the control too, but by then this is no view
  // any more for the grid to recognise.
  if (TlxCustomGrid* grid = Grid())
    RunReportingErrors([grid, this] { grid->RemoveView(this); });
}

void TlxCustomGridView::InitializeChild() {
  // Both AssignControl and Loaded come here, and only the first call builds. creating_parts_
  // covers the time in between, when a part under construction leads back here before the set is
  // complete.
  if (HasParts() || creating_parts_)
    return;
  CreateParts();
}

void TlxCustomGridView::CreateParts() {
  // The options come first so that they exist when the handlers are built.
  TStateScope creating(creating_parts_, true);
  CreateOptions();
  CreateHandlers();
}

void TlxCustomGridView::CreateOptions() {
  auto add = [this](const TClass* cls) {
    // owned_options_ owns the parts in order of creation; the named pointers below only refer to
    // its entries.
    owned_options_.push_back(lxCreatePart<TlxCustomGridOptions>(cls, this));
    return owned_options_.back().get();
  };
  // The casts are unchecked: each Get...Class method must return a class derived from the type
  // named here.
  background_bitmaps_ = static_cast<TlxCustomGridBackgroundBitmaps*>(add(GetBackgroundBitmapsClass()));
  options_behavior_ = static_cast<TlxCustomGridOptionsBehavior*>(add(GetOptionsBehaviorClass()));
  options_data_ = static_cast<TlxCustomGridOptionsData*>(add(GetOptionsDataClass()));
  options_selection_ = static_cast<TlxCustomGridOptionsSelection*>(add(GetOptionsSelectionClass()));
  options_view_ = static_cast<TlxCustomGridOptionsView*>(add(GetOptionsViewClass()));
  styles_ = lxCreatePart<TlxCustomGridViewStyles>(GetStylesClass(), this);
}

void TlxCustomGridView::DestroyOptions() {
  styles_.reset();
  // Freed last first: view, selection, data, behaviour, background.
  while (!owned_options_.empty())
    owned_options_.pop_back();
  // These pointers referred to entries now freed. Null is what the tests in AssignProperties and
  // elsewhere look for.
  background_bitmaps_ = nullptr;
  options_behavior_ = nullptr;
  options_data_ = nullptr;
  options_selection_ = nullptr;
  options_view_ = nullptr;
  options_list_.clear();
}

void TlxCustomGridView::CreateHandlers() {
  controller_ = lxCreatePart<TlxCustomGridController>(GetControllerClass(), this);
  data_controller_ = lxCreatePart<TlxCustomDataController>(GetDataControllerClass(), this);
  // Hooked before the view info exists. A change requested in between is refused by AddChange,
  // which tests view_info_.
  HookDataController();
  painter_ = lxCreatePart<TlxCustomGridPainter>(GetPainterClass(), this);
  view_data_ = lxCreatePart<TlxCustomGridViewData>(GetViewDataClass(), this);
  view_info_ = lxCreatePart<TlxCustomGridViewInfo>(GetViewInfoClass(), this);
  // Runs only once view_info_ is set, so code called from it can reach the view info, and through
  // it the site, by way of the view.
  view_info_->Initialize();
  // A view without a cache returns a null class, and view_info_cache_ stays null.
  if (const TClass* cache_class = GetViewInfoCacheClass())
    view_info_cache_ = lxCreatePart<TlxCustomGridViewInfoCache>(cache_class, this);
}

void TlxCustomGridView::DestroyHandlers() {
  // reset empties the pointer before it deletes, so anything the data controller calls on its way
  // out finds data_controller_ null and the view neither a detail nor a pattern.
  data_controller_.reset();
  if (view_info_ != nullptr) {
    // Called while view_info_ is still set, so Site still answers during this step; within reset
    // it no longer does.
    view_info_->BeforeDestruction();
    view_info_.reset();
  }
  view_info_cache_.reset();
  view_data_.reset();
  painter_.reset();
  controller_.reset();
}

void TlxCustomGridView::HookDataController() {
  // The data controller belongs to the view, so the captured this stays valid for as long as the
  // hook can be called.
  data_controller_->OnUpdateControl = [this](TlxUpdateControlInfo& info) { UpdateControl(info); };
}

void TlxCustomGridView::ReleaseParts() {
  // Same order as in the destructor, which later repeats both steps and finds nothing left to
  // free.
  DestroyHandlers();
  DestroyOptions();
}

// --- links to the grid, the level and the masters ----------------------------

TlxCustomGrid* TlxCustomGridView::Grid() const { return dynamic_cast<TlxCustomGrid*>(Control()); }

// Null before CreateHandlers and after DestroyHandlers, like Site.
IlxViewDataModel* TlxCustomGridView::DataModel() const { return data_controller_.get(); }

TlxGridSite* TlxCustomGridView::Site() const { return view_info_ != nullptr ? view_info_->Site() : nullptr; }

bool TlxCustomGridView::IsFocused() const { return Grid() != nullptr && Grid()->FocusedView() == this; }

// Giving the focus up passes null to the grid, which holds the focused view; the view keeps no
// flag of its own. Without a grid nothing happens.
void TlxCustomGridView::SetFocused(bool value) {
  if (IsFocused() == value || Grid() == nullptr)
    return;
  Grid()->SetFocusedView(value ? this : nullptr);
}

bool TlxCustomGridView::IsDetail() const {
  return data_controller_ != nullptr && data_controller_->HasMasterRelation();
}

bool TlxCustomGridView::IsPattern() const {
  return data_controller_ != nullptr && data_controller_->IsTemplateController();
}

bool TlxCustomGridView::MoveFocusedRow(int32_t row) {
  // The grid holds its changes until this goes out of scope, so the row move and what it sets off
  // fall within one hold, also when the move throws.
  TlxGridChangesHeld held(this);
  return DataModel()->ChangeFocusedRowIndex(row);
}

// Goes from this view's data controller to the master's and takes the component owning that one.
// Null for a view that is no detail, or when the owner is not a view.
TlxCustomGridView* TlxCustomGridView::MasterGridView() const {
  if (!IsDetail())
    return nullptr;
  TlxCustomDataController* master = data_controller_->GetMasterDataController();
  if (master == nullptr)
    return nullptr;
  return dynamic_cast<TlxCustomGridView*>(master->OwnerComponent());
}

int32_t TlxCustomGridView::MasterRecordIndex() const {
  return IsDetail() ? data_controller_->GetMasterRecordIndex() : -1;
}

// Turns the master's record index into the row index where its data model has that record. -1
// stands for no master, no record or a master without a data controller.
int32_t TlxCustomGridView::MasterRowIndex() const {
  TlxCustomGridView* master = MasterGridView();
  const int32_t record = MasterRecordIndex();
  if (master == nullptr || record < 0 || master->DataController() == nullptr)
    return -1;
  return master->DataModel()->GetRowIndexByRecordIndex(record, false);
}

// Climbs the chain of masters. If C is a detail of B and B of A, C is a detail of both, but no
// view is a detail of itself.
bool TlxCustomGridView::IsDetailOf(const TlxCustomGridView* view) const {
  for (TlxCustomGridView* master = MasterGridView(); master != nullptr; master = master->MasterGridView())
    if (master == view)
      return true;
  return false;
}

bool TlxCustomGridView::HasDetails() const { return level_ != nullptr && level_->VisibleCount() > 0; }

bool TlxCustomGridView::IsLoading() const {
  return ComponentState().Contains(csLoading) || (Grid() != nullptr && Grid()->ComponentState().Contains(csLoading));
}

bool TlxCustomGridView::IsLoadingOrGoingWithOwner() const {
  if (IsLoading())
    return true;
  // A form marks what it owns as it begins to go, but a view made for a
  // form that is being read or freed may have missed the mark.
  if (const TComponent* owner = Owner()) {
    const TComponentState& state = owner->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying))
      return true;
  }
  const TlxCustomGrid* grid = Grid();
  return grid != nullptr && (grid->IsDestroying() || grid->DestroyingWithOwner());
}

TlxLookAndFeel* TlxCustomGridView::LookAndFeel() const { return Grid() != nullptr ? &Grid()->LookAndFeel() : nullptr; }

TlxPainterClass TlxCustomGridView::LookAndFeelPainter() const {
  // Without a grid there is no look and feel to ask, so the shared standard painter serves.
  if (TlxCustomGrid* grid = Grid())
    return grid->LookAndFeel().CurrentPainter();
  return &StatelessInstance<TlxStandardLookAndFeelPainter>();
}

// --- update bracket and change entry -----------------------------------------

void TlxCustomGridView::BeginUpdate() {
  // Locks are taken in the order grid, view, data, and EndUpdate releases them the other way
  // round. The grid thus stays locked until the view and its data have settled.
  if (TlxCustomGrid* grid = Grid())
    grid->BeginUpdate();
  update_batch_.Begin();
  if (data_controller_ != nullptr)
    data_controller_->BeginUpdate();
}

void TlxCustomGridView::EndUpdate() {
  // Declared first so that it runs last; it also releases the grid when a later step throws.
  TScopeExit unlock_grid([this] {
    if (TlxCustomGrid* grid = Grid())
      grid->EndUpdate();
  });
  if (data_controller_ != nullptr)
    data_controller_->EndUpdate();
  // The last bracket synchronises while it still holds the view.
  TScopeExit count([this] { update_batch_.End(); });
  // A count of 1 means this is the outermost bracket. After two nested BeginUpdate calls the first
  // EndUpdate sees 2 and leaves the mark, the second sees 1 and synchronises. Passing false
  // matters: the view is still locked, and a delayed call would only set the mark again.
  if (update_batch_.Count() == 1 && synchronization_needed_)
    Synchronize(false);
}

void TlxCustomGridView::CancelUpdate() {
  TScopeExit cancel_grid([this] {
    if (TlxCustomGrid* grid = Grid())
      grid->CancelUpdate();
  });
  // The data controller's bracket ends normally; only the grid's is cancelled and the pending
  // synchronisation dropped.
  if (data_controller_ != nullptr)
    data_controller_->EndUpdate();
  update_batch_.End([this] { synchronization_needed_ = false; });
}

// Takes ownership. True means the change was queued in the grid, held back or run at once; false
// means it was dropped.
bool TlxCustomGridView::AddChange(std::unique_ptr<TlxCustomGridChange> change) {
  if (change == nullptr)
    return false;
  if (IsLoading() || GetIsDestroying() || view_info_ == nullptr)
    return false;  // the change is freed here
  if (view_info_->IsCalculating()) {
    // Layout and repaint requests made by the calculation itself are
    // covered by it; a data change is not, it waits for the end.
    if (dynamic_cast<TlxGridDataChange*>(change.get()) == nullptr)
      return false;
    // There is one slot: of several data changes made during a calculation the latest replaces the
    // earlier ones. RunHeldDataChange sends it on.
    held_data_change_ = std::move(change);
    return true;
  }
  if (TlxCustomGrid* grid = Grid()) {
    grid->AddChange(std::move(change));
    return true;
  }
  // Without a grid there is no queue to collect changes, so this one runs now.
  change->Execute();
  return true;
}

void TlxCustomGridView::RunHeldDataChange() {
  if (held_data_change_ == nullptr)
    return;
  // The move empties the slot first, so AddChange can put the change back if a calculation is
  // running again.
  AddChange(std::move(held_data_change_));
}

void TlxCustomGridView::LayoutChanged(bool view_only) {
  // A null view stands for a change that is not limited to this view.
  AddChange(std::make_unique<TlxGridLayoutChange>(view_only ? this : nullptr));
}

void TlxCustomGridView::SizeChanged(bool view_only, bool keep_master_cache) {
  // Without a grid the change can only concern the view itself, so it is made view-only.
  AddChange(std::make_unique<TlxGridSizeChange>(this, keep_master_cache, view_only || Grid() == nullptr));
}

void TlxCustomGridView::Invalidate() { AddChange(std::make_unique<TlxGridViewChange>(this)); }

void TlxCustomGridView::InvalidateRect(const TRect& rect) {
  if (rect.IsEmpty())
    return;
  AddChange(std::make_unique<TlxGridViewChange>(this, rect));
}

void TlxCustomGridView::Changed(TlxGridViewChangeKind kind) {
  // While the provider is locked the call is dropped entirely, including the synchronisation and
  // DoChanged.
  if (data_controller_ != nullptr && data_controller_->IsProviderLocked())
    return;
  {
    // Inside this bracket the delayed Synchronize below only leaves a mark, so nested or repeated
    // changes end in one synchronisation when the outermost bracket closes. vckProperty asks for
    // no layout and only synchronises.
    TUpdateScope unlock(*this);
    if (kind == vckLayout)
      LayoutChanged(true);
    else if (kind == vckSize)
      SizeChanged(false, false);
    Synchronize(true);
  }
  DoChanged(kind);
}

void TlxCustomGridView::DoChanged(TlxGridViewChangeKind /*kind*/) {
  if (controller_ != nullptr)
    controller_->RefreshCustomizationForm();
}

// --- pattern and clones -------------------------------------------------------

bool TlxCustomGridView::Synchronization() const {
  if (pattern_view_ != nullptr)
    return pattern_view_->synchronization_;
  return synchronization_;
}

// Turning it on brings the clones up to date at once; turning it off leaves them as they are.
void TlxCustomGridView::SetSynchronization(bool value) {
  if (pattern_view_ != nullptr || synchronization_ == value)
    return;  // a clone follows its pattern
  synchronization_ = value;
  if (value)
    Synchronize(false);
}

void TlxCustomGridView::RegisterClone(TlxCustomGridView* clone) {
  if (clone == nullptr || clone == this)
    return;
  // Registering a clone twice leaves one entry, so it is synchronised once per pass.
  if (std::find(clones_.begin(), clones_.end(), clone) == clones_.end())
    clones_.push_back(clone);
  clone->pattern_view_ = this;
}

void TlxCustomGridView::Synchronize(bool delayed) {
  // Two of these flags guard the direction of copying. assigning_pattern_ stops values just
  // received from being sent back; synchronization_assign_needed_ stops a clone that still waits
  // for its pattern's values from passing its old ones up.
  if (IsLoading() || GetIsDestroying() || Grid() == nullptr || assigning_pattern_ || synchronization_assign_needed_ ||
      synchronization_stopped_)
    return;
  if (delayed && IsUpdateLocked()) {
    synchronization_needed_ = true;
    return;
  }
  synchronization_needed_ = false;
  const bool designing = ComponentState().Contains(csDesigning);
  if ((!Synchronization() && !designing) || synchronizing_)
    return;
  // Stops the round trip. When clone A changes, its pattern P copies A and then passes the values
  // to its clones; B takes them, while A refuses them because this flag is still set on it.
  TStateScope synchronizing(synchronizing_, true);
  if (pattern_view_ == nullptr) {
    TUpdateScope unlock(*this);
    // Works on a copy, since assigning can run code that changes clones_.
    const std::vector<TlxCustomGridView*> clones = clones_;
    for (TlxCustomGridView* clone : clones)
      clone->SynchronizeWith(this);
  } else {
    pattern_view_->SynchronizeWith(this);
  }
}

void TlxCustomGridView::SynchronizeWith(TlxCustomGridView* source) {
  if (!Synchronization() || synchronizing_ || assigning_pattern_ || source == nullptr || synchronization_stopped_ ||
      source->synchronization_stopped_)
    return;
  const bool postponed = options_behavior_ != nullptr && options_behavior_->PostponedSynchronization();
  // Only a hidden clone with postponed synchronisation waits. A pattern takes the values at once,
  // as its other clones depend on them.
  if (!postponed || pattern_view_ == nullptr || IsVisible()) {
    {
      TUpdateScope unlock(*this);
      AssignPattern(source);
      // Needed explicitly: during AssignPattern the setters' own requests are refused by
      // assigning_pattern_. Within the bracket this sets the mark, and EndUpdate then passes the
      // values to the clones.
      if (pattern_view_ == nullptr)
        Synchronize(true);
    }
    synchronization_assign_needed_ = false;
    return;
  }
  // A hidden clone copies its pattern when it is shown.
  synchronization_assign_needed_ = true;
}

void TlxCustomGridView::CheckPendingSynchronization() {
  if (!synchronization_assign_needed_ || pattern_view_ == nullptr)
    return;
  // The bracket ends in CancelUpdate, not EndUpdate, so the copy leaves no synchronisation behind.
  // Clearing the mark before the copy makes a nested call return at once.
  BeginUpdate();
  TScopeExit cancel([this] { CancelUpdate(); });
  synchronization_assign_needed_ = false;
  AssignPattern(pattern_view_);
}

void TlxCustomGridView::AssignPattern(TlxCustomGridView* source) {
  // The setters run by Assign call Changed, which would otherwise send half-copied values back to
  // the source.
  TStateScope assigning(assigning_pattern_, true);
  Assign(source);
}

void TlxCustomGridView::Assign(const TPersistent* source) {
  auto* view = dynamic_cast<TlxCustomGridView*>(const_cast<TPersistent*>(source));
  if (view == nullptr) {
    TlxControlChildComponent::Assign(source);
    return;
  }
  // One bracket around the whole copy, so that some thirty setters lead to one synchronisation at
  // most.
  TUpdateScope unlock(*this);
  BeforeAssign(view);
  AssignProperties(view);
  AfterAssign(view);
}

// The data controller is copied before the properties and again in AfterAssign, so the source's
// data settings also have the last word over anything the property setters changed.
void TlxCustomGridView::BeforeAssign(TlxCustomGridView* source) {
  if (data_controller_ != nullptr && source->data_controller_ != nullptr)
    data_controller_->Assign(source->data_controller_.get());
}

// Part by part, both sides are tested, since either view may not have its parts yet. Values kept
// in the site go through setters, never by copying fields.
void TlxCustomGridView::AssignProperties(TlxCustomGridView* source) {
  if (background_bitmaps_ != nullptr && source->background_bitmaps_ != nullptr)
    background_bitmaps_->Assign(source->background_bitmaps_);
  SetDragMode(source->DragMode());
  if (options_behavior_ != nullptr && source->options_behavior_ != nullptr)
    options_behavior_->Assign(source->options_behavior_);
  if (options_data_ != nullptr && source->options_data_ != nullptr)
    options_data_->Assign(source->options_data_);
  if (options_selection_ != nullptr && source->options_selection_ != nullptr)
    options_selection_->Assign(source->options_selection_);
  if (options_view_ != nullptr && source->options_view_ != nullptr)
    options_view_->Assign(source->options_view_);
  SetPopupMenu(source->PopupMenu());
  if (styles_ != nullptr && source->styles_ != nullptr)
    styles_->Assign(source->styles_.get());
  // A clone reads this from its pattern, so only a view without one takes the source's value.
  if (pattern_view_ == nullptr)
    synchronization_ = source->Synchronization();
  OnCustomization = source->OnCustomization;
  SetOnDblClick(source->OnDblClick());
  SetOnDragDrop(source->OnDragDrop());
  SetOnDragOver(source->OnDragOver());
  SetOnEndDrag(source->OnEndDrag());
  OnGetStoredProperties = source->OnGetStoredProperties;
  OnGetStoredPropertyValue = source->OnGetStoredPropertyValue;
  OnInitStoredObject = source->OnInitStoredObject;
  SetOnKeyDown(source->OnKeyDown());
  SetOnKeyPress(source->OnKeyPress());
  SetOnKeyUp(source->OnKeyUp());
  SetOnMouseDown(source->OnMouseDown());
  SetOnMouseEnter(source->OnMouseEnter());
  SetOnMouseLeave(source->OnMouseLeave());
  SetOnMouseMove(source->OnMouseMove());
  SetOnMouseUp(source->OnMouseUp());
  SetOnMouseWheel(source->OnMouseWheel());
  SetOnMouseWheelDown(source->OnMouseWheelDown());
  SetOnMouseWheelUp(source->OnMouseWheelUp());
  OnSetStoredPropertyValue = source->OnSetStoredPropertyValue;
  SetOnStartDrag(source->OnStartDrag());
  CheckState();
}

// Goes past the view's own Assign: only the base class copies, with no bracket and none of the
// steps above.
void TlxCustomGridView::AssignFrom(TlxCustomGridView* source) { TlxControlChildComponent::Assign(source); }

void TlxCustomGridView::AfterAssign(TlxCustomGridView* source) {
  if (data_controller_ != nullptr && source->data_controller_ != nullptr)
    data_controller_->Assign(source->data_controller_.get());
}

// --- published ----------------------------------------------------------------

TDragMode TlxCustomGridView::DragMode() const { return drag_mode_; }

void TlxCustomGridView::SetDragMode(TDragMode value) {
  if (drag_mode_ == value)
    return;
  // The view keeps the value itself, so it is known even without a site; a site that exists is
  // told as well.
  drag_mode_ = value;
  if (TlxGridSite* site = Site())
    site->SetDragMode(value);
  Changed(vckProperty);
}

TComponent* TlxCustomGridView::PopupMenu() const { return popup_menu_; }

void TlxCustomGridView::SetPopupMenu(TComponent* value) {
  if (popup_menu_ == value)
    return;
  // The menu is not owned. The view asks to hear when it is freed, and Notification then clears
  // the pointer; the old menu must be released first, or it would go on notifying the view.
  if (popup_menu_ != nullptr)
    popup_menu_->RemoveFreeNotification(this);
  popup_menu_ = value;
  if (popup_menu_ != nullptr)
    popup_menu_->FreeNotification(this);
  if (TlxGridSite* site = Site())
    site->SetPopupMenu(value);
  Changed(vckProperty);
}

// --- stored objects and layout -----------------------------------------------

std::string TlxCustomGridView::GetStoringName() const { return storing_name_.empty() ? Name() : storing_name_; }

// The base stores one property, Version. GetStoredPropertyValue writes it as 1 and
// SetStoredPropertyValue reads it back into stored_version_. The event runs afterwards so that a
// program can add names.
bool TlxCustomGridView::GetStoredProperties(TStrings* properties) {
  if (properties != nullptr)
    properties->Add("Version");
  if (OnGetStoredProperties)
    OnGetStoredProperties(this, properties);
  return true;
}

void TlxCustomGridView::GetStoredPropertyValue(const std::string& name, Variant& value) {
  if (name == "Version")
    value = Variant(1);
  // Runs last, so a handler can replace the value, Version included.
  if (OnGetStoredPropertyValue)
    OnGetStoredPropertyValue(this, name, value);
}

void TlxCustomGridView::SetStoredPropertyValue(const std::string& name, const Variant& value) {
  if (name == "Version")
    stored_version_ = value.AsInteger();
  if (OnSetStoredPropertyValue)
    OnSetStoredPropertyValue(this, name, value);
}

// The base view has no stored objects of its own, so none is created by name.
TObject* TlxCustomGridView::CreateStoredObject(const std::string& /*object_name*/, const std::string& /*class_name*/) {
  return nullptr;
}

void TlxCustomGridView::DeleteStoredObject(TObject* object) { delete object; }

void TlxCustomGridView::GetStoredChildren(std::vector<TlxGridStoredChild>& /*children*/) {}

void TlxCustomGridView::ShowLayoutCustomization() {
  if (controller_ != nullptr)
    controller_->SetCustomization(true);
}

void TlxCustomGridView::BeginRestoring() { restoring_ = true; }

void TlxCustomGridView::EndRestoring() {
  // Cleared first, so AfterRestoring runs with the view out of its restoring state.
  restoring_ = false;
  AfterRestoring();
}

void TlxCustomGridView::DoCustomization() {
  if (OnCustomization)
    OnCustomization(this);
}

void TlxCustomGridView::DoInitStoredObject(TObject* object) {
  if (object != nullptr && OnInitStoredObject)
    OnInitStoredObject(this, object);
}

// --- state queries --------------------------------------------------------------

bool TlxCustomGridView::CanFocus() const { return CheckVisible(level_ != nullptr && level_->IsVisibleChain()); }

bool TlxCustomGridView::GetGridTabStop() const { return Grid() != nullptr && Grid()->GridTabStop(); }

// A pattern never counts as visible, see CheckVisible, so it has to be let in separately.
bool TlxCustomGridView::CanUpdate() const { return Grid() != nullptr && (IsVisible() || IsPattern()); }

// A detail is visible only if its master is and shows it, and the master is asked the same way up
// to the top view. The caller chooses the level test: CanFocus passes IsVisibleChain, IsVisible
// passes IsShown.
bool TlxCustomGridView::CheckVisible(bool level_visible) const {
  if (!level_visible || IsPattern())
    return false;
  TlxCustomGridView* master = MasterGridView();
  if (master == nullptr)
    return true;
  return master->IsVisible() && master->IsDetailVisible(const_cast<TlxCustomGridView*>(this));
}

bool TlxCustomGridView::IsGridFocused() const { return Grid() != nullptr && Grid()->IsFocusedControl(); }

bool TlxCustomGridView::IsVisible() const {
  return !GetIsDestroying() && CheckVisible(level_ != nullptr && level_->IsShown());
}

void TlxCustomGridView::FocusChanged(bool focused) {
  if (focused) {
    // The data goes to the right master record before the controller acts on the focus. Losing the
    // focus concerns the controller alone.
    if (data_controller_ != nullptr)
      data_controller_->SyncDetailWithMaster();
    if (controller_ != nullptr)
      controller_->ViewFocused();
    return;
  }
  if (controller_ != nullptr)
    controller_->ViewLostFocus();
}

void TlxCustomGridView::RequestSizeChange() { SizeChanged(false, false); }

void TlxCustomGridView::LookAndFeelChanged() {
  // The base only passes the news on. The copy keeps the loop valid if a clone's reaction changes
  // clones_.
  const std::vector<TlxCustomGridView*> clones = clones_;
  for (TlxCustomGridView* clone : clones)
    clone->LookAndFeelChanged();
}

void TlxCustomGridView::SetLevel(TlxGridLevel* level) {
  if (level_ == level)
    return;
  // The controller is told while level_ still names the old level.
  if (level_ != nullptr && controller_ != nullptr)
    controller_->LevelAssigned(false);
  level_ = level;
  // Only a view on a top level may be a tab stop, and then only if the grid wants one.
  UpdateSiteTabStop(level_ != nullptr && level_->IsTopLevel());
}

void TlxCustomGridView::UpdateSiteTabStop(bool is_top_level) {
  if (TlxGridSite* site = Site())
    site->SetTabStop(is_top_level && GetGridTabStop());
}

void TlxCustomGridView::UpdateControl(TlxUpdateControlInfo& info) {
  if (IsLoading() || GetIsDestroying() || IsPattern())
    return;
  if (info.Kind() != TlxUpdateControlKind::kDataChanged)
    return;
  // A detail reports to its master and never to the grid directly; only a view without a master
  // relation reaches the grid below.
  if (IsDetail()) {
    TlxCustomGridView* master = MasterGridView();
    const bool is_clone =
        pattern_view_ != nullptr &&
        std::find(pattern_view_->clones_.begin(), pattern_view_->clones_.end(), this) != pattern_view_->clones_.end();
    // The master is told only when neither it nor its data controller is locked and this view is
    // still registered with its pattern. With a lock count of 1, for example, nothing is passed on
    // from here.
    if (master != nullptr && !master->IsUpdateLocked() && master->DataController() != nullptr &&
        master->DataController()->GetLockCount() == 0 && is_clone)
      master->DetailDataChanged(this);
    return;
  }
  if (TlxCustomGrid* grid = Grid())
    grid->DataChanged();
}

void TlxCustomGridView::BoundsChanged(bool view_only, bool keep_master_cache) {
  if (UsesSizeChanges())
    SizeChanged(view_only, keep_master_cache);
  else
    LayoutChanged(view_only);
}

// --- listener links and options list -------------------------------------------

TlxGridViewWatch::TlxGridViewWatch(TlxCustomGridView* view) : link_(view->AddListenerLink()) {}

// The number of exceptions in flight is noted now, so the destructor can tell whether it runs
// because of a new one.
TlxGridChangesHeld::TlxGridChangesHeld(const TlxCustomGridView* view)
    : grid_(view != nullptr ? view->Grid() : nullptr), exceptions_(std::uncaught_exceptions()) {
  if (grid_ != nullptr)
    grid_->BeginChangesHeldForMove();
}

// May throw: ending the hold runs the changes' code, and its errors should reach the caller. The
// noted count goes along for the case of unwinding.
TlxGridChangesHeld::~TlxGridChangesHeld() noexcept(false) {
  if (grid_ != nullptr)
    RunScopeCleanup([this] { grid_->EndChangesHeldForMove(); }, exceptions_);
}

// The caller owns the link; the view keeps a plain pointer, which the link's destructor removes.
TlxGridListenerLink* TlxCustomGridView::AddListenerLink() {
  auto* link = new TlxGridListenerLink(this);
  listener_links_.push_back(link);
  return link;
}

void TlxCustomGridView::RemoveListenerLink(TlxGridListenerLink* link) { std::erase(listener_links_, link); }

void TlxCustomGridView::ClearListenerLinks() {
  // Clear must not add or remove links, since the loop is walking the list. The links are not
  // freed here; their owners do that.
  for (TlxGridListenerLink* link : listener_links_)
    link->Clear();
  listener_links_.clear();
}

void TlxCustomGridView::AddOptions(TlxCustomGridOptions* options) { options_list_.push_back(options); }

void TlxCustomGridView::RemoveOptions(TlxCustomGridOptions* options) { std::erase(options_list_, options); }

// --- control-child component ------------------------------------------------------

bool TlxCustomGridView::GetIsDestroying() const {
  // A detail counts as going as soon as any master above it goes, even if it is not marked itself.
  if (IsDestroying())
    return true;
  TlxCustomGridView* master = MasterGridView();
  return master != nullptr && master->GetIsDestroying();
}

void TlxCustomGridView::AssignControl(TlxControl* control) {
  TlxControlChildComponent::AssignControl(control);
  // The first control given is kept, also when the view is later assigned another or none, and
  // GetParentComponent answers with it.
  if (storage_control_ == nullptr && control != nullptr)
    storage_control_ = control;
  InitializeChild();
}

void TlxCustomGridView::Loaded() {
  // The parts must exist before the base class and the steps below use them. The size request
  // comes after the base Loaded because AddChange drops requests while the view is loading.
  InitializeChild();
  TlxControlChildComponent::Loaded();
  RequestSizeChange();
  DataControllerOwnerLoaded();
  CheckState();
}

void TlxCustomGridView::DataControllerOwnerLoaded() {
  if (data_controller_ != nullptr)
    data_controller_->OwnerLoaded();
}

void TlxCustomGridView::Notification(TComponent* component, TOperation operation) {
  TlxControlChildComponent::Notification(component, operation);
  if (operation == opRemove && component == popup_menu_)
    popup_menu_ = nullptr;
  // An option may leave the list while handling the notification, so the loop runs over a copy.
  const std::vector<TlxCustomGridOptions*> options = options_list_;
  for (TlxCustomGridOptions* option : options)
    option->Notification(component, operation);
}

TComponent* TlxCustomGridView::GetParentComponent() const { return storage_control_; }

// --- TlxGridRegisteredViews ---------------------------------------------------------

namespace {

// Created on demand by ModuleStart and freed by ModuleEnd, not at a fixed point of static
// initialisation.
std::unique_ptr<TlxGridRegisteredViews>& RegisteredViewsSlot() {
  static std::unique_ptr<TlxGridRegisteredViews> registry;
  return registry;
}

bool IsDBDescription(const std::string& description) { return description.starts_with("DB"); }

}  // namespace

TlxGridRegisteredViews::TlxGridRegisteredViews() : TlxRegisteredClasses(true) { SetSorted(true); }

void TlxGridRegisteredViews::ModuleStart() {
  if (RegisteredViewsSlot() == nullptr)
    RegisteredViewsSlot() = std::make_unique<TlxGridRegisteredViews>();
}

void TlxGridRegisteredViews::ModuleEnd() { RegisteredViewsSlot().reset(); }

TlxGridRegisteredViews& TlxGridRegisteredViews::Instance() {
  // ModuleStart does nothing if the registry exists, so the slot is filled by the time it is read,
  // even after ModuleEnd.
  ModuleStart();
  return *RegisteredViewsSlot();
}

// Descriptions starting with DB come after all others, and within each group the text order
// decides, ignoring case. "Table" thus comes before "DB Cards", though D sorts before T.
int TlxGridRegisteredViews::CompareEntries(int32_t index1, int32_t index2) const {
  const std::string description1 = DescriptionOf(index1);
  const std::string description2 = DescriptionOf(index2);
  const bool db1 = IsDBDescription(description1);
  const bool db2 = IsDBDescription(description2);
  if (db1 != db2)
    return db1 ? 1 : -1;
  return CompareText(description1, description2);
}
