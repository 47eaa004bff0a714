/*
 * Ties each view to its place in the grid's tree of levels. A level's view owns, in its data
 * controller, one relation per child level; adding, removing, hiding or reordering levels and
 * swapping views all keep those relations in step. When a master record is expanded,
 * CreateLinkObject clones the level's view and loads it for that record, and load errors go to the
 * nearest claim or are kept for later. Options, styles and the level itself report changes through
 * Changed, which does nothing until the level has a control.
 */
#include "grid/framework/grid_level_win.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "data/controller/data_relations.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_deferred_errors.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/menus.h"

// --- TlxGridLevelOptions ---------------------------------------------------

TlxGridLevelOptions::TlxGridLevelOptions(TlxGridLevel* level) : level_(level) {}

TPersistent* TlxGridLevelOptions::GetOwner() const { return level_; }

// Copies through the setters, so only values that differ are announced, one by one. A source that
// differs in all four fields causes one soft change, for the colour, and three hard ones. A source
// of another class is left to the base.
void TlxGridLevelOptions::Assign(const TPersistent* source) {
  const auto* options = dynamic_cast<const TlxGridLevelOptions*>(source);
  if (options == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetDetailFrameColor(options->detail_frame_color_);
  SetDetailFrameWidth(options->detail_frame_width_);
  SetDetailTabsPosition(options->detail_tabs_position_);
  SetTabsForEmptyDetails(options->tabs_for_empty_details_);
}

void TlxGridLevelOptions::SetDetailFrameColor(TColor value) {
  if (detail_frame_color_ == value)
    return;
  detail_frame_color_ = value;
  // A colour takes up no room, so a new layout is enough; the other three options affect sizes and
  // pass true.
  level_->Changed(false);
}

void TlxGridLevelOptions::SetDetailFrameWidth(int32_t value) {
  // Clamped before the comparison: -5 on a width that is already 0 returns early and announces
  // nothing.
  value = std::max(value, 0);
  if (detail_frame_width_ == value)
    return;
  detail_frame_width_ = value;
  level_->Changed(true);
}

void TlxGridLevelOptions::SetDetailTabsPosition(TlxGridDetailTabsPosition value) {
  if (detail_tabs_position_ == value)
    return;
  detail_tabs_position_ = value;
  level_->Changed(true);
}

void TlxGridLevelOptions::SetTabsForEmptyDetails(bool value) {
  if (tabs_for_empty_details_ == value)
    return;
  tabs_for_empty_details_ = value;
  level_->Changed(true);
}

TColor TlxGridLevelOptions::GetEffectiveDetailFrameColor() const {
  // clDefault means that the look and feel decides. A level without a control has none to ask and
  // falls back to clBtnText.
  if (detail_frame_color_ != clDefault)
    return detail_frame_color_;
  TlxCustomGrid* grid = level_->Control();
  if (grid == nullptr)
    return clBtnText;
  return grid->LookAndFeel().CurrentPainter()->GetDefaultFixedSeparatorColor();
}

// --- TlxGridLevelStyles ----------------------------------------------------

TlxGridLevelStyles::TlxGridLevelStyles(TlxGridLevel* level) : TlxStyles(level), level_(level) {}

void TlxGridLevelStyles::DoGetOwnTabStyle(TlxCustomGridRecord* master_record, TlxStyle*& style) {
  if (OnGetOwnTabStyle)
    OnGetOwnTabStyle(level_, master_record, style);
}

// Two handlers may choose the style, and the later one wins. This level's OnGetTabStyle goes
// first; the tab's own level then receives that choice by reference and may keep or replace it. A
// style still null leaves GetViewParams to find one.
void TlxGridLevelStyles::GetTabParams(TlxCustomGridRecord* master_record, TlxGridLevel* tab_level,
                                      TlxPaintParams& params) {
  TlxStyle* style = nullptr;
  if (OnGetTabStyle)
    OnGetTabStyle(level_, tab_level, style);
  if (tab_level != nullptr)
    tab_level->Styles().DoGetOwnTabStyle(master_record, style);
  TlxCustomGridView* view = level_->GridView();
  TlxCustomGridViewData* view_data = view != nullptr ? view->ViewData() : nullptr;
  GetViewParams(kTab, view_data != nullptr ? view_data->RecordAsObject(master_record) : nullptr, style, params);
}

// The base fills in params first and the values below overwrite it, so the call has to stay at the
// top. For an index other than kTab only Color is reset, and TextColor keeps what the base gave.
void TlxGridLevelStyles::GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) {
  TlxStyles::GetDefaultViewParams(index, data, params);
  TlxCustomGrid* grid = level_->Control();
  // Params gets the address of the grid's font, not a copy, so it must not outlive the grid.
  if (grid != nullptr)
    params.Font = &grid->Font();
  if (index == kTab) {
    TlxPainterClass painter = grid != nullptr ? grid->LookAndFeel().CurrentPainter() : nullptr;
    params.Color = painter != nullptr ? painter->GetDefaultTabColor() : clBtnFace;
    params.TextColor = painter != nullptr ? painter->GetDefaultTabTextColor() : clBtnText;
  } else {
    params.Color = clDefault;
  }
}

void TlxGridLevelStyles::StyleChanged(int32_t index) {
  TlxStyles::StyleChanged(index);
  level_->Changed(true);
}

// --- TlxGridLevel ----------------------------------------------------------

TlxGridLevel::TlxGridLevel(TComponent* owner) : TlxComponent(owner) { CreateSubObjects(); }

// While the TlxGridLevel constructor runs, a virtual call cannot reach an override in a derived
// class, so the part classes chosen on that call are the ones TlxGridLevel itself names.
void TlxGridLevel::CreateSubObjects() {
  options_ = lxCreatePart<TlxGridLevelOptions>(GetOptionsClass(), this);
  styles_ = lxCreatePart<TlxGridLevelStyles>(GetStylesClass(), this);
}

// The view left and the parent that goes on end their update brackets:
// the data controllers reload, and may run a program's handlers.
TlxGridLevel::~TlxGridLevel() {
  // The children go first, while this level still has its view and its parent. The steps are
  // guarded separately, so an error in one neither leaves the destructor nor skips the next.
  RunReportingErrors([this] { DestroyChildren(); });
  RunReportingErrors([this] { SetGridView(nullptr); });
  if (parent_ != nullptr)
    RunReportingErrors([this] { parent_->RemoveChild(this); });
}

void TlxGridLevel::SetCaption(const std::string& value) {
  if (caption_ == value)
    return;
  caption_ = value;
  Changed(true);
}

void TlxGridLevel::SetImageIndex(int32_t value) {
  // Every negative index becomes -1, the published default.
  value = std::max(value, -1);
  if (image_index_ == value)
    return;
  image_index_ = value;
  Changed(true);
}

void TlxGridLevel::SetMaxDetailHeight(int32_t value) {
  value = std::max(value, 0);
  if (max_detail_height_ == value)
    return;
  max_detail_height_ = value;
  Changed(true);
}

// Also null while the control is being destroyed, even if visible children are still listed.
TlxGridLevel* TlxGridLevel::FirstVisibleChild() const {
  if (visible_items_.empty() || (control_ != nullptr && control_->IsDestroying()))
    return nullptr;
  return visible_items_.front();
}

// Without a parent the answer is -1. Otherwise it is the position among all siblings, hidden ones
// included: the third child gives 2 even if the first is hidden.
int32_t TlxGridLevel::Index() const {
  if (parent_ == nullptr)
    return -1;
  const auto& siblings = parent_->items_;
  return static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool TlxGridLevel::IsRoot() const { return control_ != nullptr && control_->RootLevel() == this; }
bool TlxGridLevel::IsTopLevel() const { return parent_ != nullptr && parent_->IsRoot(); }
bool TlxGridLevel::IsActive() const { return control_ != nullptr && control_->ActiveLevel() == this; }

bool TlxGridLevel::IsVisibleChain() const { return visible_ && (parent_ == nullptr || parent_->IsVisibleChain()); }

// Stricter than IsVisibleChain: a top-level level must also be the active one. A visible level
// under an inactive top-level level is in the visible chain but not shown.
bool TlxGridLevel::IsShown() const {
  if (!visible_)
    return false;
  if (IsTopLevel() && !IsActive())
    return false;
  return parent_ == nullptr || parent_->IsShown();
}

// Activation works for top-level levels only; for a deeper one, true is ignored. Deactivation
// passes null and names no successor, which leaves that choice to the control.
void TlxGridLevel::SetActive(bool value) {
  if (IsActive() == value || control_ == nullptr)
    return;
  if (value) {
    if (IsTopLevel())
      control_->SetActiveLevel(this);
    return;
  }
  control_->SetActiveLevel(nullptr);
}

// Keeps visible_items_ an ordered subset of items_. It has to run after a change to the list, its
// order or a child's visible flag.
void TlxGridLevel::RefreshVisibleItems() {
  visible_items_.clear();
  for (TlxGridLevel* item : items_)
    if (item->visible_)
      visible_items_.push_back(item);
}

// The relation lives in this level's data controller and is keyed by the child. It must exist
// before the child's view is attached, since AttachViewDataController reads it. An earlier
// relation has to be gone by now, as the pointer is overwritten. Without a view nothing happens,
// and SetGridView makes the relations later.
void TlxGridLevel::CreateChildRelation(TlxGridLevel* child) {
  if (grid_view_ == nullptr || grid_view_->DataController() == nullptr)
    return;
  child->data_relation_ = grid_view_->DataController()->RelationList().NewRelation(child);
  if (TlxCustomGridView* view = child->grid_view_)
    child->AttachViewDataController(view);
}

void TlxGridLevel::AttachViewDataController(TlxCustomGridView* view) {
  TlxCustomDataController* controller = view->DataController();
  if (controller == nullptr)
    return;
  // The second argument is the template flag. A top-level view gets false because it shows data
  // itself; a deeper view with a relation gets true because it is the pattern for detail clones. A
  // hidden level gives up the relation but hands back the controller's present flag, so hiding
  // does not change its role.
  if (visible_)
    controller->AttachToMasterRelation(data_relation_, !IsTopLevel() && data_relation_ != nullptr);
  else
    controller->AttachToMasterRelation(nullptr, controller->IsTemplateController());
}

void TlxGridLevel::AddChild(TlxGridLevel* child) {
  if (child == nullptr || child->parent_ == this)
    return;
  // A level lives in one parent's list only: the parent frees its children.
  if (child->parent_ != nullptr)
    child->parent_->RemoveChild(child);
  if (control_ != nullptr)
    control_->BeginUpdate();
  // Declared right after BeginUpdate, so the bracket closes on an exception too.
  TScopeExit unlock([this] {
    if (control_ != nullptr)
      control_->EndUpdate();
  });
  items_.push_back(child);
  // Control and parent are set before the relation is made: attaching the child's view asks
  // IsTopLevel, which needs both.
  child->control_ = control_;
  child->parent_ = this;
  RefreshVisibleItems();
  CreateChildRelation(child);
  // IsRoot is true only with a control, so the dereference needs no check of its own.
  if (IsRoot() && control_->ActiveLevel() == nullptr)
    control_->SetActiveLevel(nullptr);
  Changed(true);
}

// Unlinks the child without freeing it. The child's destructor relies on this as well, to get
// itself out of the list.
void TlxGridLevel::RemoveChild(TlxGridLevel* child) {
  if (child == nullptr || child->parent_ != this)
    return;
  if (control_ != nullptr)
    control_->BeginUpdate();
  TScopeExit unlock([this] {
    if (control_ != nullptr)
      control_->EndUpdate();
  });
  std::erase(items_, child);
  std::erase(visible_items_, child);
  child->parent_ = nullptr;
  // The pointer is cleared before the delete runs, so code called meanwhile finds null and not a
  // relation half gone.
  delete std::exchange(child->data_relation_, nullptr);
  // Works because the child keeps its control_ here; without one SetActive would return at once.
  // For a child that is not active this does nothing.
  child->SetActive(false);
  Changed(true);
}

void TlxGridLevel::SetChildIndex(TlxGridLevel* child, int32_t new_index) {
  const auto found = std::find(items_.begin(), items_.end(), child);
  if (found == items_.end())
    return;
  const int32_t old_index = static_cast<int32_t>(found - items_.begin());
  // The index is the child's final position. With A, B, C, D, moving A to 2 erases it, leaving B,
  // C, D, and inserts it to give B, C, A, D. The upper bound is 3, which after the erase is the
  // end of the list and still a valid place to insert.
  new_index = std::clamp(new_index, 0, Count() - 1);
  items_.erase(found);
  items_.insert(items_.begin() + new_index, child);
  RefreshVisibleItems();
  // The relation list is moved by the same two indices, so it has to hold the relations in the
  // order of the children.
  if (grid_view_ != nullptr && grid_view_->DataController() != nullptr && child->data_relation_ != nullptr)
    grid_view_->DataController()->RelationList().Move(old_index, new_index);
  Changed(true);
}

void TlxGridLevel::DestroyChildren() {
  while (!items_.empty())
    delete items_.back();  // the child leaves the list in its destructor
}

// Showing and hiding run in opposite order. A level being shown gets its data relation before the
// parent and the control hear of it; one being hidden keeps it until the active level and the
// focus have been settled. The flag is set first because AttachViewDataController reads it.
void TlxGridLevel::SetVisible(bool value) {
  if (visible_ == value)
    return;
  visible_ = value;
  if (value && grid_view_ != nullptr)
    AttachViewDataController(grid_view_);
  if (parent_ != nullptr)
    parent_->VisibleChildrenChanged(this);
  if (!value)
    SetActive(false);
  else if (control_ != nullptr && control_->ActiveLevel() == nullptr)
    SetActive(true);
  Changed(true);
  if (control_ != nullptr)
    control_->CheckFocusedView();
  if (!value && grid_view_ != nullptr)
    AttachViewDataController(grid_view_);
}

// Swaps the view in a fixed order: take the new view from its former level, cut the old one loose,
// then link, attach and build the child relations. Null only detaches. A view belongs to one level
// at a time.
void TlxGridLevel::SetGridView(TlxCustomGridView* value) {
  if (grid_view_ == value)
    return;
  if (value != nullptr && value->Level() != nullptr && value->Level() != this)
    value->Level()->SetGridView(nullptr);
  TlxCustomGridView* old_view = grid_view_;
  if (old_view != nullptr) {
    // The level and the old view let go of each other however the end of
    // the view's bracket goes: its data controller's notices may run a
    // program's handler, and the view may be on its way out.
    TScopeExit unlink([this, old_view] {
      old_view->SetLevel(nullptr);
      grid_view_ = nullptr;
    });
    old_view->BeginUpdate();
    // Declared after unlink and therefore run before it: the old view leaves its bracket while it
    // is still tied to this level.
    TScopeExit cancel([old_view] { old_view->CancelUpdate(); });
    // These relations belong to the old view's data controller. The new view gets its own set at
    // the end.
    for (TlxGridLevel* child : items_)
      delete std::exchange(child->data_relation_, nullptr);
  }
  grid_view_ = value;
  if (value != nullptr && control_ != nullptr)
    value->AssignControl(control_);
  if (parent_ != nullptr)
    parent_->RefreshVisibleItems();
  if (value == nullptr) {
    if (old_view != nullptr) {
      // The relation it was attached to may go with this level.
      if (old_view->DataController() != nullptr)
        old_view->DataController()->AttachToMasterRelation(nullptr, true);
      if (old_view->IsFocused())
        old_view->SetFocused(false);
      // Hands the view back to the control that stores it; the cast gives null when the storage is
      // no TlxControl.
      old_view->AssignControl(dynamic_cast<TlxControl*>(old_view->StorageControl()));
    }
    return;
  }
  value->BeginUpdate();
  TScopeExit finish([&] {
    value->EndUpdate();
    const bool had_focused = control_ != nullptr && control_->FocusedView() != nullptr;
    // The new view takes the focus in two cases: the level had no view and nothing in the control
    // was focused, or the old view held the focus. This is tested before the old view changes its
    // control below.
    if ((old_view == nullptr && !had_focused) || (old_view != nullptr && old_view->IsFocused()))
      value->SetFocused(true);
    if (old_view != nullptr)
      old_view->AssignControl(dynamic_cast<TlxControl*>(old_view->StorageControl()));
  });
  // The old controller lets go of this level's relation before the new one is tied to it.
  if (old_view != nullptr && old_view->DataController() != nullptr)
    old_view->DataController()->AttachToMasterRelation(nullptr, true);
  // The level is set before the controller is attached, and the children's relations follow once
  // the view is in place.
  value->SetLevel(this);
  AttachViewDataController(value);
  for (TlxGridLevel* child : items_)
    CreateChildRelation(child);
  Changed(false);
}

// Finds the record object for a data record. The view data is addressed by row, so the record
// index is first turned into a row index in the parent's view. Null if the parent has no view,
// data controller or view data.
TlxCustomGridRecord* TlxGridLevel::MasterRecordOf(int32_t master_record_index) const {
  TlxCustomGridView* master_view = parent_ != nullptr ? parent_->grid_view_ : nullptr;
  if (master_view == nullptr || master_view->DataController() == nullptr)
    return nullptr;
  TlxCustomGridViewData* view_data = master_view->ViewData();
  if (view_data == nullptr)
    return nullptr;
  return view_data->GetRecordByIndex(master_view->DataModel()->GetRowIndexByRecordIndex(master_record_index, false));
}

// Builds the detail view for one master record. The handler may replace the level's view as the
// pattern or clear it; null is returned when there is no pattern, the level is hidden or it has no
// control. On success the caller receives the clone.
TObject* TlxGridLevel::CreateLinkObject(TlxCustomDataRelation* relation, int32_t master_record_index) {
  TlxCustomGridView* chosen = grid_view_;
  if (OnGetGridView)
    OnGetGridView(this, MasterRecordOf(master_record_index), chosen);
  if (chosen == nullptr || !visible_ || control_ == nullptr)
    return nullptr;
  // Created from the pattern's own class, so a derived view yields a clone of the same kind. Until
  // release at the end, the pointer frees it on each early exit.
  std::unique_ptr<TObject> instance(chosen->ClassType()->CreateInstance(control_->Owner()));
  auto* clone = dynamic_cast<TlxCustomGridView*>(instance.get());
  if (clone == nullptr)
    return nullptr;
  // The clone loads its records as it is tied to the master record, mostly
  // inside the master's layout, and at the latest as its update bracket
  // closes: an error of the load must leave that layout whole, and the
  // master record must not try again at the next one. A load that listed
  // every line and only then raised (a line's read that a program's
  // handler failed) is no failed load once the clone is tied: the detail
  // stays and shows its lines, and the error is told once like any other.
  bool tied = false;
  std::exception_ptr read_error;
  try {
    clone->SetTransient(true);
    clone->AssignControl(control_);
    clone->BeginUpdate();
    // Lies inside the try block, so an error raised as the bracket closes reaches the catch below
    // too.
    TScopeExit cancel([clone] { clone->CancelUpdate(); });
    clone->AssignPattern(chosen);
    // Relations come from the level's own view even if the handler chose another pattern, because
    // that is where CreateChildRelation registered the child levels.
    TlxCustomGridView* relations_source = grid_view_ != nullptr ? grid_view_ : chosen;
    TlxCustomDataRelationList& relations = clone->DataController()->RelationList();
    {
      // Closes the list's update before the master relation is set, so the load finds the
      // relations complete.
      TUpdateScope end_relations(relations);
      relations.AssignRelations(relations_source->DataController()->RelationList());
    }
    clone->DataController()->SetMasterRelation(relation, master_record_index);
    clone->SetLevel(this);
    tied = true;
  } catch (const std::exception&) {
    // Here the two kinds of failure part. A clone not yet tied, or whose load stopped midway, is
    // freed before the failure is handled, so no handler meets it half built. Otherwise only the
    // error is saved and the clone is kept.
    if (!tied || !clone->DataController()->LoadRanWholeWithReadErrors()) {
      instance.reset();
      DetailLoadFailed(relation, master_record_index);
      return nullptr;
    }
    read_error = std::current_exception();
  }
  // Registered with the pattern actually used, which need not be grid_view_.
  chosen->RegisterClone(clone);
  if (read_error)
    KeepDetailReadError(read_error, relation->OwnerController());
  return instance.release();
}

namespace {

// Null when the controller is not owned by a grid view; the error is then reported without waiting
// for a paint.
TlxCustomGridViewInfo* ViewInfoOf(TlxCustomDataController& master) {
  auto* master_view = dynamic_cast<TlxCustomGridView*>(master.OwnerComponent());
  return master_view != nullptr ? master_view->ViewInfo() : nullptr;
}

// Called from a catch block. Keeps the error being handled for the
// expansion's caller, else for the report after the master's paint; with
// neither, it is reported once the message loop runs.
void KeepCurrentDetailError(TlxCustomGridViewInfo* master_view_info, const void* source) {
  if (TlxGridDetailLoadErrorClaim* claim = TlxGridDetailLoadErrorClaim::Current()) {
    claim->ClaimCurrent();
  } else if (master_view_info != nullptr) {
    TlxGridDeferredErrors& errors = lxGridDeferredErrors();
    // Clears the source's earlier state first, so that a repeated failure of the same level is
    // kept as a new one. The order of the two calls matters.
    errors.SourceSucceeded(master_view_info, source);
    errors.CaptureCurrent(master_view_info, source);
  } else {
    ReportUncaughtError();
  }
}

}  // namespace

void TlxGridLevel::KeepDetailReadError(const std::exception_ptr& error, TlxCustomDataController& master) {
  try {
    // Rethrown so that the saved error is again the one being handled, which
    // KeepCurrentDetailError requires.
    std::rethrow_exception(error);
  } catch (const std::exception&) {
    KeepCurrentDetailError(ViewInfoOf(master), this);
  }
}

// Has to be called from the catch block of the failed load, whose error is kept first, under this
// level as its source.
void TlxGridLevel::DetailLoadFailed(TlxCustomDataRelation* relation, int32_t master_record_index) {
  TlxCustomDataController& master = relation->OwnerController();
  TlxCustomGridViewInfo* master_view_info = ViewInfoOf(master);
  // Each failed load is news: the expansion is put back, and only a new
  // one loads again.
  KeepCurrentDetailError(master_view_info, this);
  // The put-back tells the program's collapse handler, inside the master's
  // layout: its error is kept after the load's, and neither hides the other.
  try {
    master.DetailLinkObjectFailed(master_record_index);
  } catch (const std::exception&) {
    // Uses the master controller as the source, so this error does not replace the load's error
    // kept under the level.
    KeepCurrentDetailError(master_view_info, &master);
  }
}

// --- TlxGridDetailLoadErrorClaim ---------------------------------------------

namespace grid_level {

// Innermost claim, null when there is none. It is a plain global without locking, so claims must
// stay on one thread.
TlxGridDetailLoadErrorClaim* current_detail_load_claim = nullptr;

}  // namespace grid_level

// Claims nest like a stack: each remembers the one outside it and gives the place back in its
// destructor. They must therefore end in reverse order, as local variables do.
TlxGridDetailLoadErrorClaim::TlxGridDetailLoadErrorClaim() : outer_(grid_level::current_detail_load_claim) {
  grid_level::current_detail_load_claim = this;
}

TlxGridDetailLoadErrorClaim::~TlxGridDetailLoadErrorClaim() { grid_level::current_detail_load_claim = outer_; }

TlxGridDetailLoadErrorClaim* TlxGridDetailLoadErrorClaim::Current() { return grid_level::current_detail_load_claim; }

// Must be called while an exception is being handled, or a null pointer is stored. One expansion
// can add two entries, the load's error and then the collapse handler's.
void TlxGridDetailLoadErrorClaim::ClaimCurrent() { errors_.push_back(std::current_exception()); }

// A hard change may alter sizes and has the control measure again; a soft one only renews the
// layout.
void TlxGridLevel::Changed(bool hard_change) {
  if (control_ == nullptr)
    return;
  if (hard_change)
    control_->SizeChanged();
  else
    control_->LayoutChanged();
}

// A limit of 0 means none. With a limit of 200, 350 becomes 200 and -10 becomes 0; with a limit of
// 0, 350 stays.
void TlxGridLevel::CheckHeight(int32_t& height) const {
  height = std::max(height, 0);
  if (max_detail_height_ != 0)
    height = std::min(height, max_detail_height_);
}

std::string TlxGridLevel::GetDisplayCaption() const { return StripHotkey(caption_); }

void TlxGridLevel::VisibleChildrenChanged(TlxGridLevel* child) {
  // Counted before the refresh, so the view can tell the first child appearing, 0 to 1, from one
  // more among several.
  const int32_t old_count = VisibleCount();
  RefreshVisibleItems();
  if (grid_view_ != nullptr)
    grid_view_->DetailVisibilityChanged(child, old_count, VisibleCount());
}

// The root level is kept out of sight: a top-level level names the control as its parent.
// SetParentComponent is the inverse and puts a level given the grid under the root.
TComponent* TlxGridLevel::GetParentComponent() const {
  if (parent_ != nullptr && parent_->IsRoot())
    return control_;
  return parent_;
}

// A parent that is neither grid nor level, null included, leaves the level where it is.
void TlxGridLevel::SetParentComponent(TComponent* parent) {
  if (auto* grid = dynamic_cast<TlxCustomGrid*>(parent))
    grid->RootLevel()->AddChild(this);
  else if (auto* level = dynamic_cast<TlxGridLevel*>(parent))
    level->AddChild(this);
}

void TlxGridLevel::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Passes on only the children owned by root; others belong to a different owner and are skipped.
  for (TlxGridLevel* item : items_)
    if (item->Owner() == root)
      proc(item);
}

void TlxGridLevel::SetChildOrder(TComponent* child, int32_t order) {
  if (auto* level = dynamic_cast<TlxGridLevel*>(child))
    SetChildIndex(level, order);
}

// The last argument of each entry is its default. A value equal to it is not stored, so it has to
// match what a new object starts with.
void TlxGridLevelOptions::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridLevelOptions>();
  p.Integer("DetailFrameColor", &TlxGridLevelOptions::DetailFrameColor, &TlxGridLevelOptions::SetDetailFrameColor,
            static_cast<int64_t>(clDefault));
  p.Integer("DetailFrameWidth", &TlxGridLevelOptions::DetailFrameWidth, &TlxGridLevelOptions::SetDetailFrameWidth, 1);
  // The names stand for the enum's values by position and must follow its order.
  p.Enumeration("DetailTabsPosition", &TlxGridLevelOptions::DetailTabsPosition,
                &TlxGridLevelOptions::SetDetailTabsPosition, {"dtpNone", "dtpLeft", "dtpTop"},
                std::optional<TlxGridDetailTabsPosition>(dtpNone));
  p.Boolean("TabsForEmptyDetails", &TlxGridLevelOptions::TabsForEmptyDetails,
            &TlxGridLevelOptions::SetTabsForEmptyDetails, true);
}

// The root level declares its own frame width: a width of 1 is then
// stored and reads back as 1 rather than as the root's 0.
void TlxGridRootLevelOptions::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridRootLevelOptions>();
  p.Integer("DetailFrameWidth", &TlxGridLevelOptions::DetailFrameWidth, &TlxGridLevelOptions::SetDetailFrameWidth, 0);
}

void TlxGridLevel::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxGridLevel>();
  p.String("Caption", &TlxGridLevel::Caption, &TlxGridLevel::SetCaption);
  // Loading goes through SetGridView, so a stored view is linked and attached exactly as one set
  // by code.
  p.Reference<TlxCustomGridView>("GridView", &TlxGridLevel::GridView, &TlxGridLevel::SetGridView);
  p.Integer("ImageIndex", &TlxGridLevel::ImageIndex, &TlxGridLevel::SetImageIndex, -1);
  p.Integer("MaxDetailHeight", &TlxGridLevel::MaxDetailHeight, &TlxGridLevel::SetMaxDetailHeight, 0);
  // Options and styles have no setter: the level owns these parts, and their properties are read
  // into the existing objects.
  p.Persistent("Options", TlxGridLevelOptions::kClass,
               [](const TlxGridLevel& level) -> TObject* { return &level.Options(); });
  p.Persistent("Styles", TlxGridLevelStyles::kClass,
               [](const TlxGridLevel& level) -> TObject* { return &level.Styles(); });
  p.Boolean("Visible", &TlxGridLevel::Visible, &TlxGridLevel::SetVisible, true);
  p.Event("OnGetGridView", &TlxGridLevel::OnGetGridView);
}
