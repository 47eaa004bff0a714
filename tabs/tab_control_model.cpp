/*
 * Holds the settings and the chosen tab of a tab control and turns changes to them into the
 * smallest update that is enough: a full layout, a new order of rows, or a repaint. Mouse and
 * keyboard choices meet in SetTabIndex, which asks the changing handler, moves the main tab,
 * brings it into view and reports the change last. Two kinds of index run side by side: tab_index_
 * counts hidden tabs too, while the main, hot, pressed and tracked indexes are positions among the
 * visible tabs and must be corrected when that list changes.
 */
#include "tabs/tab_control_model.h"

#include <algorithm>

#include "platform/rtl/format.h"
#include "tabs/pc_texts.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"

TlxTabControlModel::TlxTabControlModel()
    : visible_tabs_(std::make_unique<TlxVisibleTabList>(this)),
      tabs_(std::make_unique<TlxTabs>(this)),
      slants_(std::make_unique<TlxTabSlants>([this] { RecalculateLayout(); })) {}

TlxTabControlModel::~TlxTabControlModel() { DestroyTabs(); }

void TlxTabControlModel::DestroyTabs() {
  // Set before the tabs go, so that layouts and change events started by a dying tab are turned
  // away. During the reset tabs_ already reads as null, which is why methods reachable from there
  // test it.
  destroying_ = true;
  tabs_.reset();
}

void TlxTabControlModel::SetControlSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  RecalculateLayout();
}

// ---- Properties -----------------------------------------------------------

void TlxTabControlModel::SetHideTabs(bool value) {
  if (value == hide_tabs_)
    return;
  hide_tabs_ = value;
  RealignChildren();
  RepaintControl();
}

void TlxTabControlModel::SetHotTrack(bool value) {
  if (value == hot_track_)
    return;
  hot_track_ = value;
  RefreshHotTrack();
}

void TlxTabControlModel::SetImageBorder(int32_t value) {
  if (value < 0 || value == image_border_)
    return;
  image_border_ = value;
  if (visible_tabs_->Count() > 0)
    RecalculateLayout();
}

void TlxTabControlModel::SetMaxRotatedTabWidth(int32_t value) {
  value = std::max(value, 0);
  if (value == max_rotated_tab_width_)
    return;
  max_rotated_tab_width_ = value;
  NormalisedMaxRotatedTabWidth();
  if (rotate_ && visible_tabs_->Count() > 0)
    RecalculateLayout();
}

// Raises a positive limit to the painter's minimum: 5 with a minimum of 20 is stored as 20. Zero
// means no limit and stays zero. Without a painter the value waits for a later layout.
int32_t TlxTabControlModel::NormalisedMaxRotatedTabWidth() {
  if (max_rotated_tab_width_ > 0 && HasPainter())
    max_rotated_tab_width_ = std::max(max_rotated_tab_width_, painter_->GetMinTabWidth(-1));
  return max_rotated_tab_width_;
}

void TlxTabControlModel::SetMultiLine(bool value) {
  if (value == multi_line_)
    return;
  multi_line_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetNavigatorPosition(TlxPCNavigatorPosition value) {
  if (value == navigator_position_)
    return;
  navigator_position_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetOptions(TlxPCOptions value) {
  // The exclusive or leaves the bits that differ. Layout bits are tested first because a layout
  // repaints anyway.
  const TlxPCOptions changed = static_cast<TlxPCOptions>(value ^ options_);
  options_ = value;
  if ((changed & kPCLayoutOptions) != 0)
    RecalculateLayout();
  else if ((changed & kPCPaintOptions) != 0)
    RepaintControl();
}

void TlxTabControlModel::SetOwnerDraw(bool value) {
  if (value == owner_draw_)
    return;
  owner_draw_ = value;
  RepaintControl();
}

void TlxTabControlModel::SetRaggedRight(bool value) {
  if (value == ragged_right_)
    return;
  ragged_right_ = value;
  if (multi_line_)
    RecalculateLayout();
}

void TlxTabControlModel::SetRotate(bool value) {
  if (value == rotate_)
    return;
  // Thrown before rotate_ changes, so a refused rotation leaves the control as it was.
  if (value && HasPainter() && !painter_->CanRotateTabs())
    throw Exception(Format(lxPCText(slxPCAllowRotateError), {painter_->GetStyleName()}));
  rotate_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetScrollOpposite(bool value) {
  if (value == scroll_opposite_)
    return;
  scroll_opposite_ = value;
  // The tabs keep their rows and widths here and just the side of the page changes, so reordering
  // the display rows is enough.
  if (multi_line_ && main_visible_index_ != -1) {
    CalculateDisplayRows();
    RealignChildren();
    RepaintControl();
    return;
  }
  RealignChildren();
}

void TlxTabControlModel::SetShowFrame(bool value) {
  if (value == show_frame_)
    return;
  show_frame_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetTabHeight(int16_t value) {
  if (value == tab_height_)
    return;
  tab_height_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetTabPosition(TlxTabPosition value) {
  if (value == tab_position_)
    return;
  tab_position_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetTabWidth(int16_t value) {
  if (value == tab_width_)
    return;
  tab_width_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetTabCaptionAlignment(TAlignment value) {
  if (value == caption_alignment_)
    return;
  caption_alignment_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetTabsContainerMode(bool value) {
  if (value == tabs_container_mode_)
    return;
  tabs_container_mode_ = value;
  RecalculateLayout();
}

void TlxTabControlModel::SetNavigatorButtonState(TlxPCNavigatorButton button, TlxPCNavigatorButtonState state) {
  const TlxPCNavigatorButtonState old = button_states_[button];
  if (old == state)
    return;
  button_states_[button] = state;
  if (HasPainter())
    painter_->RepaintButton(button, old);
}

// The part on the tab's own side does not count: with three rows at the top, a top part of 1 means
// two rows lie below the page. Without rows the answer is false.
bool TlxTabControlModel::HasTabsOnBothSides() const {
  if (tab_position_ == tpTop || tab_position_ == tpLeft)
    return top_or_left_part_row_count_ < row_count_;
  return top_or_left_part_row_count_ > 0;
}

void TlxTabControlModel::TabDestroying(TlxTab& tab) { VisibleTabLeaving(tab.VisibleIndex()); }

// The keyboard mark and the pressed tab name visible positions, while the
// user means the tabs: they stay with their tabs when others come or go
// before them, and go with their own tab, so that Enter or a release of
// the mouse never chooses a tab the user did not mark or press.
void TlxTabControlModel::VisibleTabLeaving(int32_t visible_index) {
  if (visible_index == -1)
    return;
  // With marks at 4, a tab leaving at 2 moves them to 3, and one leaving at 4 clears them to -1.
  for (int32_t* mark : {&tracked_visible_index_, &pressed_visible_index_}) {
    if (*mark == visible_index)
      *mark = -1;
    else if (*mark > visible_index)
      --*mark;
  }
}

void TlxTabControlModel::VisibleTabEntered(int32_t visible_index) {
  if (visible_index == -1)
    return;
  for (int32_t* mark : {&tracked_visible_index_, &pressed_visible_index_}) {
    // A mark at the entry position moves too, since its tab was pushed one place on. A mark of -1
    // is below any position and stays.
    if (*mark >= visible_index)
      ++*mark;
  }
}

// ---- The chosen tab ---------------------------------------------------------

// A control being freed (or one whose owner is) tells no handler of the
// tabs it drops: the handlers' form may be half gone.
bool TlxTabControlModel::ChangeEventsLocked() const {
  return change_lock_.Updating() || IsLoading() || IsDesignTime() || IsDestroying();
}

void TlxTabControlModel::LockChangeEvents(bool lock) {
  if (lock)
    change_lock_.Begin();
  else if (change_lock_.Updating())
    change_lock_.End();
}

// With no handler, or with events locked, the answer stays true, so a lock silences the question
// but does not block the change.
bool TlxTabControlModel::DoCanChange(int32_t /*new_index*/) {
  bool allow = true;
  if (OnChanging && !ChangeEventsLocked())
    OnChanging(EventSender(), allow);
  return allow;
}

void TlxTabControlModel::DoChange() {
  if (OnChange && !ChangeEventsLocked())
    OnChange(EventSender());
}

bool TlxTabControlModel::CalculateMainVisibleIndex() {
  const int32_t count = visible_tabs_->Count();
  const int32_t old = main_visible_index_ < count ? main_visible_index_ : -1;
  int32_t main = -1;
  if (tab_index_ != -1) {
    int32_t position = 0;
    // When the chosen tab is not in the visible list, the position Find leaves is used instead.
    // One past the end falls back to the last visible tab, and with no visible tabs that gives -1.
    if (!visible_tabs_->Find(tab_index_, position) && position == count)
      position = count - 1;
    main = position;
  }
  main_visible_index_ = main;
  if (main == old)
    return false;
  if (tabs_ != nullptr) {
    if (old != -1)
      tabs_->Changed(old, tckMainTab);
    if (main != -1)
      tabs_->Changed(main, tckMainTab);
  }
  RefreshButtonStates();
  return true;
}

// While loading, the index is stored unchecked, as the tabs may not be there yet. Otherwise an
// index out of range is ignored, and the handler is asked only about a real change.
void TlxTabControlModel::SetTabIndex(int32_t value) {
  if (IsLoading()) {
    tab_index_ = value;
    return;
  }
  if (value < -1 || value >= tabs_->Count())
    return;
  if (RequiresVisibleTab() && value != -1 && !tabs_->GetTab(value)->Visible())
    value = -1;
  if (value == tab_index_)
    return;
  if (!DoCanChange(value))
    return;
  // Passes through -1 so that the old main tab is dropped and the selection marks are cleared
  // before the new tab becomes the main one.
  tab_index_ = -1;
  tabs_->UpdateMainTab();
  for (int32_t i = 0; i < tabs_->Count(); ++i)
    tabs_->GetTab(i)->SetSelected(false);
  tabs_->SetTrackedTab(-1);
  tab_index_ = value;
  tabs_->UpdateMainTab();
  if (multi_line_) {
    CalculateDisplayRows();
    RealignChildren();
    RepaintControl();
  } else {
    // The scroll position has to move first, because the layout starts from first_displayed_tab_.
    if (main_visible_index_ != -1)
      MakeVisible(main_visible_index_);
    RecalculateLayout();
  }
  RefreshButtonStates();
  RefreshHotTrack();
  // Comes last so that the handler finds the new index, layout and button states in place.
  DoChange();
}

bool TlxTabControlModel::CanSelectTab(int32_t tab_index) const {
  const TlxTab* tab = tabs_->GetTab(tab_index);
  return tab->Visible() && tab->IsEnabledForUse();
}

void TlxTabControlModel::SelectVisibleTab(int32_t visible_index, bool ctrl) {
  TlxTab* tab = tabs_->GetVisibleTab(visible_index);
  // A Ctrl choice toggles the mark of a tab and leaves the chosen one alone, except on the main
  // tab itself, which is given up. A plain choice clears the marks through SetTabIndex.
  if (multi_select_ && ctrl && HasPainter() && painter_->AllowMultiSelectTabs()) {
    if (visible_index == main_visible_index_)
      SetTabIndex(-1);
    else
      tab->SetSelected(!tab->Selected());
    return;
  }
  SetTabIndex(tab->Index());
}

int32_t TlxTabControlModel::GetVisibleTabIndexAt(int32_t x, int32_t y) {
  int32_t first = 0;
  int32_t last = visible_tabs_->Count() - 1;
  // Tabs outside the display range of a single row can keep positions from an earlier pass, so
  // testing them could report a tab that is not shown.
  if (!multi_line_) {
    first = std::max(first_displayed_tab_, 0);
    last = std::min(last_displayed_tab_, last);
  }
  for (int32_t i = first; i <= last; ++i) {
    if (!tabs_->GetVisibleTab(i)->DisplayRect().Contains(Point(x, y)))
      continue;
    if (!HasPainter() || painter_->IsPointInTab(i, x, y))
      return i;
  }
  return -1;
}

int32_t TlxTabControlModel::GetTabImageIndex(int32_t tab_index) {
  int32_t image_index = tabs_->GetTab(tab_index)->StoredImageIndex();
  // The handler may replace the index, so the bounds are checked after it and hold for its answer
  // too.
  if (OnGetImageIndex)
    OnGetImageIndex(EventSender(), tab_index, image_index);
  if (image_index < 0)
    return -1;
  const TSize size = ImagesSize();
  if (size.cx <= 0 || size.cy <= 0 || image_index >= ImagesCount())
    return -1;
  return image_index;
}

// Finds a starting position and a step for the key, then looks for the next enabled tab that way.
// True means the key was used, even when nothing moved, as with an arrow at the end of the row.
bool TlxTabControlModel::ProcessNavigationKey(uint16_t key, TlxPCKeyShift shift) {
  const int32_t count = visible_tabs_->Count();
  if (hide_tabs_ || count == 0 || (shift.Alt && !shift.Ctrl))
    return false;
  bool cycle = false;
  bool start_set = false;
  int32_t start = 0;
  int32_t step = 0;
  switch (key) {
    case kPCKeyTab:
      if (!shift.Ctrl)
        return false;
      cycle = true;
      step = shift.Shift ? -1 : 1;
      break;
    case kPCKeyReturn:
    case kPCKeySpace:
      if (tracked_visible_index_ == -1)
        return false;
      SetTabIndex(visible_tabs_->TabIndexAt(tracked_visible_index_));
      return true;
    case kPCKeyHome:
    case kPCKeyEnd: {
      int32_t direction = key == kPCKeyHome ? -1 : 1;
      if (IsRowReversed())
        direction = -direction;
      // In an ordinary row Home starts at 0 and steps up, so a disabled first tab is passed over;
      // in a reversed row it starts at the last index and steps down.
      start = direction > 0 ? count - 1 : 0;
      step = -direction;
      start_set = true;
      break;
    }
    case kPCKeyLeft:
    case kPCKeyUp:
      step = -1;
      break;
    case kPCKeyRight:
    case kPCKeyDown:
      step = 1;
      break;
    default:
      return false;
  }
  if (!start_set) {
    if (IsRowReversed())
      step = -step;
    if (tracked_visible_index_ != -1)
      start = tracked_visible_index_ + step;
    else if (main_visible_index_ != -1)
      start = main_visible_index_ + step;
    else
      start = step > 0 ? 0 : count - 1;
  }
  if (start < 0 || start >= count) {
    if (!cycle)
      return true;
    start = start < 0 ? count - 1 : 0;
  }
  int32_t found = -1;
  // Counting the tabs looked at ends the search after one round when the cycling key meets nothing
  // but disabled tabs.
  for (int32_t i = start, looked = 0; looked < count; ++looked) {
    if (tabs_->GetVisibleTab(i)->IsEnabledForUse()) {
      found = i;
      break;
    }
    i += step;
    if (i < 0 || i >= count) {
      if (!cycle)
        break;
      i = i < 0 ? count - 1 : 0;
    }
  }
  if (found == -1)
    return true;
  // With button-like tabs the arrows, Home and End just move the mark, and Return or Space chooses
  // it. Ctrl+Tab chooses at once in either style.
  if (HasPainter() && painter_->IsTabButtonLike() && key != kPCKeyTab)
    tabs_->SetTrackedTab(found);
  else if (found != main_visible_index_)
    SetTabIndex(visible_tabs_->TabIndexAt(found));
  return true;
}
