/*
 * Edits a vector of owned tabs and keeps what depends on it in step. Insert, Delete and Move
 * change the vector, renumber the tabs whose place shifted, rebuild the control's visible list and
 * end in Changed, which asks for a relayout. The hot, tracked and pressed marks are held by the
 * control as visible indexes, not tab indexes, so they need care when tabs move.
 */
#include "tabs/tabs.h"

#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "tabs/pc_texts.h"
#include "tabs/tab.h"
#include "tabs/tab_control_model.h"
#include "tabs/visible_tab_list.h"

TlxTabs::TlxTabs(TlxTabControlModel* control) : control_(control) {}

TlxTabs::~TlxTabs() {
  // Each back link is cleared before the delete, so a dying tab has no list to take itself out of
  // while this loop walks the vector.
  for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it) {
    (*it)->tabs_ = nullptr;
    delete *it;
  }
}

// `limit` is exclusive. Insert passes Count() + 1 so that appending works: with 3 tabs, index 3 is
// accepted there but raises in Get.
void TlxTabs::CheckIndex(int32_t index, int32_t limit, const char* method) const {
  if (index < 0 || index >= limit)
    lxPCRaise("TlxTabs", method, Format(lxPCText(slxPCTabIndexError), {index}));
}

std::string TlxTabs::Get(int32_t index) const {
  CheckIndex(index, Count(), "Get");
  return tabs_[static_cast<size_t>(index)]->Caption();
}

void TlxTabs::Put(int32_t index, const std::string& text) { GetTab(index)->SetCaption(text); }

uintptr_t TlxTabs::GetSlot(int32_t index) const { return reinterpret_cast<uintptr_t>(GetTab(index)->Object()); }

void TlxTabs::PutSlot(int32_t index, uintptr_t slot) { GetTab(index)->SetObject(reinterpret_cast<TObject*>(slot)); }

TlxTab* TlxTabs::GetTab(int32_t index) const {
  CheckIndex(index, Count(), "GetTab");
  return tabs_[static_cast<size_t>(index)];
}

TlxTab* TlxTabs::GetVisibleTab(int32_t visible_index) const {
  const int32_t count = VisibleCount();
  if (visible_index < 0 || visible_index >= count)
    throw Exception("TlxTabs.GetVisibleTab: " +
                    Format(lxPCText(slxPCTabVisibleIndexOutsOfBounds), {visible_index, count - 1}));
  return GetTab(control_->VisibleTabs().TabIndexAt(visible_index));
}

int32_t TlxTabs::VisibleCount() const { return control_->VisibleTabs().Count(); }

// `to` is inclusive. Deleting the last of 3 tabs calls Renumber(2, 1), which does nothing.
void TlxTabs::Renumber(int32_t from, int32_t to) {
  for (int32_t i = std::max(from, 0); i <= to && i < Count(); ++i)
    tabs_[static_cast<size_t>(i)]->SetIndex(i);
}

void TlxTabs::Insert(int32_t index, const std::string& text) {
  CheckIndex(index, Count() + 1, "Insert");
  auto tab = std::make_unique<TlxTab>(this, index);
  tab->StoreCaption(text);
  tabs_.insert(tabs_.begin() + index, tab.release());
  Renumber(index + 1, Count() - 1);
  if (!control_->IsLoading() && control_->TabIndex() == -1 && Count() == 1)
    control_->StoreTabIndex(0);
  control_->VisibleTabs().Rebuild();
  control_->VisibleTabEntered(tabs_[static_cast<size_t>(index)]->VisibleIndex());
  Changed(-1, tckLayout);
}

void TlxTabs::Delete(int32_t index) {
  if (deleting_)
    return;
  TStateScope deleting(deleting_, true);
  // When RemoveDestroyingTab is the caller, the tab is already being freed, so only its entry is
  // erased below.
  if (!destroying_tab_) {
    CheckIndex(index, Count(), "Delete");
    TlxTab* tab = tabs_[static_cast<size_t>(index)];
    // The control reads the tab's visible position: before the tab lets
    // go of its list.
    control_->TabDestroying(*tab);
    tab->tabs_ = nullptr;
    delete tab;
  }
  tabs_.erase(tabs_.begin() + index);
  Renumber(index, Count() - 1);
  control_->VisibleTabs().Rebuild();
  Changed(-1, tckLayout);
}

void TlxTabs::RemoveDestroyingTab(TlxTab* tab) {
  const auto it = std::find(tabs_.begin(), tabs_.end(), tab);
  if (it == tabs_.end())
    return;
  TStateScope destroying(destroying_tab_, true);
  Delete(static_cast<int32_t>(it - tabs_.begin()));
}

void TlxTabs::Clear() {
  // Taking tabs from the back leaves the remaining indexes valid, so no renumbering is needed.
  while (!tabs_.empty()) {
    TlxTab* tab = tabs_.back();
    control_->TabDestroying(*tab);
    tabs_.pop_back();
    tab->tabs_ = nullptr;
    delete tab;
  }
  control_->VisibleTabs().Rebuild();
  Changed(-1, tckLayout);
}

void TlxTabs::Move(int32_t current_index, int32_t new_index) {
  if (current_index == new_index)
    return;
  CheckIndex(current_index, Count(), "Move");
  CheckIndex(new_index, Count(), "Move");
  // The keyboard mark and the pressed tab stay with their tabs.
  TlxTab* tracked = MarkedTab(control_->TrackedVisibleIndex());
  TlxTab* pressed = MarkedTab(control_->PressedVisibleIndex());
  TlxTab* tab = tabs_[static_cast<size_t>(current_index)];
  tabs_.erase(tabs_.begin() + current_index);
  // `new_index` is the final position, counted after the erase: moving 0 to 2 in A B C D gives B C
  // A D.
  tabs_.insert(tabs_.begin() + new_index, tab);
  Renumber(std::min(current_index, new_index), std::max(current_index, new_index));
  control_->VisibleTabs().Rebuild();
  // The marks were resolved to tabs before the move and are turned back into visible indexes only
  // after the rebuild. With A B C all visible and A tracked at 0, Move(0, 2) leaves the mark at 2.
  control_->StoreTrackedVisibleIndex(tracked != nullptr ? tracked->VisibleIndex() : -1);
  control_->SetPressedVisibleIndex(pressed != nullptr ? pressed->VisibleIndex() : -1);
  Changed(-1, tckLayout);
}

TlxTab* TlxTabs::MarkedTab(int32_t visible_index) const {
  if (visible_index < 0 || visible_index >= VisibleCount())
    return nullptr;
  return GetVisibleTab(visible_index);
}

void TlxTabs::SetHotTab(int32_t visible_index) {
  const int32_t old = control_->HotVisibleIndex();
  if (old == visible_index)
    return;
  // Stored before the repaints, so that both the old and the new tab are drawn from the new state.
  control_->StoreHotVisibleIndex(visible_index);
  if (old != -1)
    Changed(old, tckHotTrack);
  if (visible_index != -1)
    Changed(visible_index, tckHotTrack);
}

void TlxTabs::UpdateMainTab() { control_->CalculateMainVisibleIndex(); }

void TlxTabs::SetTrackedTab(int32_t visible_index) {
  if (visible_index < 0 || visible_index >= VisibleCount())
    visible_index = -1;
  const int32_t old = control_->TrackedVisibleIndex();
  if (old == visible_index)
    return;
  control_->StoreTrackedVisibleIndex(visible_index);
  if (old != -1)
    Changed(old, tckTracking);
  if (visible_index == -1)
    return;
  Changed(visible_index, tckTracking);
  // With a single row the tab may have to be scrolled into view; that can shift tabs under a
  // resting mouse, so hot tracking is refreshed last, on the new layout.
  if (!control_->MultiLine()) {
    control_->MakeVisible(visible_index);
    control_->RecalculateLayout();
    control_->RefreshHotTrack();
  }
}

void TlxTabs::FreeVerticalCaptionBitmaps() {
  for (TlxTab* tab : tabs_)
    tab->FreeVerticalCaptionBitmap();
}

void TlxTabs::RefreshImageTabs() {
  for (int32_t i = 0; i < VisibleCount(); ++i) {
    TlxTab* tab = GetVisibleTab(i);
    if (tab->ImageIndex() != -1 && tab->IsDisplayed())
      Changed(i, tckContent);
  }
}

// Requests are dropped while the control loads or is destroyed. Changed(3, tckHotTrack) repaints
// visible tab 3 if there is a painter, while Changed(3, tckLayout) ignores the index and lays out
// everything.
void TlxTabs::Changed(int32_t visible_index, TlxPCTabChangeKind kind) {
  if (control_->IsLoading() || control_->IsDestroying())
    return;
  if (visible_index == -1 || kind == tckLayout) {
    control_->RecalculateLayout();
    return;
  }
  if (control_->HasPainter())
    control_->Painter().RepaintTab(visible_index, kind);
}
