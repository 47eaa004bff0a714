/*
 * Keeps one tab's state and turns the layout's numbers into rectangles. Whether the tab is hot,
 * pressed, tracked or main is not stored here but found by comparing its place among the visible
 * tabs with indices held by the control. The setters drop equal values and report a change through
 * the tab list, choosing a kind that tells layout from mere repainting. Several depend on whether
 * the tab is displayed, which is worked out from its current rectangle and the control's clip
 * areas.
 */
#include "tabs/tab.h"

#include "tabs/tab_control_model.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"

// The image index starts equal to the position, so IsImageIndexStored is false for a new tab.
TlxTab::TlxTab(TlxTabs* tabs, int32_t index) : tabs_(tabs), image_index_(index), index_(index) {}

TlxTab::~TlxTab() {
  if (tabs_ != nullptr) {
    // The control is told before the list drops the tab, while the tab's link to both still works.
    tabs_->Control().TabDestroying(*this);
    tabs_->RemoveDestroyingTab(this);
  }
}

TlxTabControlModel& TlxTab::Control() const { return tabs_->Control(); }

int32_t TlxTab::VisibleIndex() const { return Control().VisibleTabs().IndexOf(index_); }

namespace {

bool SameVisibleIndex(int32_t control_index, int32_t visible_index) {
  // On both sides -1 means none. Plain equality would make each hidden tab hot whenever the
  // control has no hot tab.
  return control_index != -1 && visible_index != -1 && control_index == visible_index;
}

}  // namespace

bool TlxTab::IsHot() const { return SameVisibleIndex(Control().HotVisibleIndex(), VisibleIndex()); }
bool TlxTab::IsPressed() const { return SameVisibleIndex(Control().PressedVisibleIndex(), VisibleIndex()); }
bool TlxTab::IsTracking() const { return SameVisibleIndex(Control().TrackedVisibleIndex(), VisibleIndex()); }
bool TlxTab::IsMainTab() const { return SameVisibleIndex(Control().MainVisibleIndex(), VisibleIndex()); }
bool TlxTab::IsEnabledForUse() const { return Control().IsControlEnabled() && enabled_; }

int32_t TlxTab::ImageIndex() const { return Control().GetTabImageIndex(index_); }

int32_t TlxTab::Extent() const { return Control().Rotate() ? tabs_->CommonTabHeight() : layout_width_; }

TRect TlxTab::BaseRect() const {
  const TlxTabControlModel& control = Control();
  const int32_t height = tabs_->CommonTabHeight();
  const int32_t along = control.Rotate() ? control.RowThickness() : layout_width_;
  // Vertical text exchanges the sides: a layout width of 60 and a common height of 20 give a
  // rectangle 20 wide and 60 high.
  if (control.IsTabTextVertical())
    return Bounds(layout_origin_.X, layout_origin_.Y, height, along);
  return Bounds(layout_origin_.X, layout_origin_.Y, along, height);
}

TRect TlxTab::FullRect() {
  const TRect base = BaseRect();
  const int32_t visible_index = VisibleIndex();
  TlxTabControlModel& control = Control();
  // Only a visible tab under a painter gets a fresh correction; otherwise the last stored one is
  // applied.
  if (visible_index != -1 && control.HasPainter())
    shape_correction_ = control.Painter().GetTabRectCorrection(visible_index);
  return {base.Left + shape_correction_.Left, base.Top + shape_correction_.Top, base.Right + shape_correction_.Right,
          base.Bottom + shape_correction_.Bottom};
}

TRect TlxTab::DisplayRect() {
  const int32_t visible_index = VisibleIndex();
  if (visible_index == -1)
    return {};
  const TlxTabControlModel& control = Control();
  // The displayed range matters only in a single row. With several rows the clip below decides
  // alone.
  if (!control.MultiLine() &&
      (visible_index < control.FirstDisplayedTab() || visible_index > control.LastDisplayedTab()))
    return {};
  const TRect full = FullRect();
  const TRect clip = display_row_index_ < control.TopOrLeftPartRowCount() ? control.TopOrLeftPartClip()
                                                                          : control.BottomOrRightPartClip();
  const TRect shown = full.Intersect(clip);
  return shown.IsEmpty() ? TRect() : shown;
}

TlxTabPosition TlxTab::Side() const {
  const TlxTabControlModel& control = Control();
  const bool top_or_left_part = display_row_index_ < control.TopOrLeftPartRowCount();
  if (lxPCIsRowAxisX(control.TabPosition()))
    return top_or_left_part ? tpTop : tpBottom;
  return top_or_left_part ? tpLeft : tpRight;
}

int32_t TlxTab::DrawingVariant() const { return lxPCDrawingVariant(Side(), Control().CaptionDirection()); }

void TlxTab::Changed(TlxPCTabChangeKind kind) { tabs_->Changed(VisibleIndex(), kind); }

void TlxTab::ChangedIfDisplayed(bool displayed_before, TlxPCTabChangeKind kind) {
  // Looking at both moments also catches a tab that was displayed before the change but no longer
  // is, or the reverse.
  if (displayed_before || IsDisplayed())
    Changed(kind);
}

void TlxTab::SetCaption(const std::string& caption) {
  if (caption == caption_)
    return;
  if (!visible_) {
    caption_ = caption;
    return;
  }
  TlxTabControlModel& control = Control();
  // Display state and sizes are taken before the caption changes, since they are compared with the
  // new ones below.
  const bool displayed = IsDisplayed();
  const int32_t old_width = layout_width_;
  const int32_t old_thickness = control.RowThickness();
  caption_ = caption;
  // Nothing can be measured without a painter, and nothing is while loading, so a layout change is
  // reported instead.
  if (!control.HasPainter() || control.IsLoading())
    return Changed(tckLayout);
  layout_width_ = control.Painter().CalculateTabNormalWidth(*this);
  if (control.Rotate())
    control.CalculateRowThickness();
  // Rotated tabs are judged by the row thickness: a caption growing from 40 to 60 needs only a
  // repaint if the thickness stays the same. Unrotated, the same growth calls for a layout.
  const bool size_changed = control.Rotate() ? control.RowThickness() != old_thickness : layout_width_ != old_width;
  if (size_changed)
    Changed(tckLayout);
  else if (displayed)
    Changed(tckContent);
}

void TlxTab::SetColor(uint32_t color) {
  if (color == color_)
    return;
  color_ = color;
  if (IsDisplayed())
    Changed(tckColor);
}

void TlxTab::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  const bool displayed = IsDisplayed();
  enabled_ = enabled;
  ChangedIfDisplayed(displayed, tckEnabled);
}

void TlxTab::SetHighlighted(bool highlighted) {
  if (highlighted == highlighted_)
    return;
  const bool displayed = IsDisplayed();
  highlighted_ = highlighted;
  ChangedIfDisplayed(displayed, tckHighlighted);
}

void TlxTab::SetImageIndex(int32_t image_index) {
  // All negative values become -1, so going from -1 to -5 counts as no change.
  if (image_index < 0)
    image_index = -1;
  if (image_index == image_index_)
    return;
  image_index_ = image_index;
  if (IsDisplayed())
    Changed(tckLayout);
}

void TlxTab::SetSelected(bool selected) {
  if (selected == selected_)
    return;
  TlxTabControlModel& control = Control();
  // While loading, the flag is stored without the rules below and without a notice.
  if (control.IsLoading()) {
    selected_ = selected;
    return;
  }
  if (selected && control.HasPainter()) {
    if (control.Painter().AllowMultiSelectTabs()) {
      // If another tab is already selected, the control is switched to multiple selection before
      // this one joins it.
      for (int32_t i = 0; i < tabs_->Count(); ++i)
        if (tabs_->GetTab(i) != this && tabs_->GetTab(i)->Selected())
          control.SetMultiSelect(true);
    } else if (index_ != control.TabIndex()) {
      // Without multiple selection only the current tab can be selected; a request for another is
      // dropped silently.
      return;
    }
  }
  const bool displayed = IsDisplayed();
  selected_ = selected;
  ChangedIfDisplayed(displayed, tckSelected);
}

void TlxTab::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  TlxTabControlModel& control = Control();
  if (visible) {
    // The tab joins the visible list first, so that VisibleIndex has a valid place to pass on.
    control.VisibleTabs().Add(index_);
    visible_ = true;
    control.VisibleTabEntered(VisibleIndex());
    tabs_->Changed(-1, tckLayout);
    return;
  }
  // This has to be known before the tab leaves, as the steps below change the visible list.
  const bool was_main = control.RequiresVisibleTab() && control.TabIndex() == index_;
  const bool displayed = IsDisplayed();
  // The control hears of it while the tab still has a visible index; after Remove it would be -1.
  control.VisibleTabLeaving(VisibleIndex());
  control.VisibleTabs().Remove(index_);
  visible_ = false;
  // A tab hidden out of sight in a single row needs only its rows arranged again, without a change
  // notice.
  if (displayed || control.MultiLine())
    tabs_->Changed(-1, tckLayout);
  else if (!control.IsLoading() && !control.IsDestroying())
    control.ArrangeRows();
  if (!was_main)
    return;
  // When the current tab was hidden, the control moves to the newly found main tab, or keeps its
  // index if there is none.
  control.CalculateMainVisibleIndex();
  const int32_t main = control.MainVisibleIndex();
  if (main != -1)
    control.SetTabIndex(control.VisibleTabs().TabIndexAt(main));
}

void TlxTab::AssignTo(TPersistent& destination) const {
  auto* tab = dynamic_cast<TlxTab*>(&destination);
  if (tab == nullptr)
    return TPersistent::AssignTo(destination);
  tab->StoreCaption(caption_);
  tab->SetEnabled(enabled_);
  tab->highlighted_ = highlighted_;
  // The copy receives the image the control shows, which may differ from the stored index.
  tab->SetImageIndex(ImageIndex());
  tab->SetObject(object_);
  tab->SetVisible(visible_);
  tab->SetSelected(selected_);
}
