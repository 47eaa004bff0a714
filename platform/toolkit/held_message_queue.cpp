#include "platform/toolkit/held_message_queue.h"

#include <algorithm>
#include <utility>

namespace held_messages {

bool HasCopy(THeldKind kind) {
  switch (kind) {
    case THeldKind::kText:
    case THeldKind::kCopyData:
    case THeldKind::kWindowPos:
    case THeldKind::kError:
      return true;
    case THeldKind::kMessage:
    case THeldKind::kMessageWhileTrue:
    case THeldKind::kMeasureFrame:
    case THeldKind::kPaintFrame:
      return false;
  }
  return false;
}

void MergePlace(WINDOWPOS& earlier, const WINDOWPOS& later) {
  if ((later.flags & SWP_NOMOVE) == 0) {
    earlier.x = later.x;
    earlier.y = later.y;
  }
  if ((later.flags & SWP_NOSIZE) == 0) {
    earlier.cx = later.cx;
    earlier.cy = later.cy;
  }
  if ((later.flags & SWP_NOZORDER) == 0)
    earlier.hwndInsertAfter = later.hwndInsertAfter;
  // Each says that something did not change: kept only where both say so.
  constexpr UINT kUnchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                              kPlaceKeptClientSize | kPlaceKeptClientPlace;
  constexpr UINT kOwnToTheMessage = SWP_SHOWWINDOW | SWP_HIDEWINDOW;
  const UINT unchanged = earlier.flags & later.flags & kUnchanged;
  const UINT own = earlier.flags & kOwnToTheMessage;
  const UINT changes = (earlier.flags | later.flags) & ~(kUnchanged | kOwnToTheMessage);
  earlier.flags = unchanged | own | changes;
}

bool THeldQueue::Add(THeldEntry entry, std::optional<THeldCopy> copy) {
  if (MergeIntoWaiting(entry, copy))
    return false;
  if (entry.kind == THeldKind::kMeasureFrame || entry.kind == THeldKind::kPaintFrame)
    frame_steps_.emplace_back(entry.window, entry.kind);
  if (HasCopy(entry.kind)) {
    entry.lparam = next_copy_key_++;
    copies_.emplace(entry.lparam, copy ? std::move(*copy) : THeldCopy{});
  }
  entries_.push_back(entry);
  peak_ = std::max(peak_, entries_.size());
  return true;
}

bool THeldQueue::FrameStepWaits(HWND window, THeldKind step) const {
  return std::find(frame_steps_.begin(), frame_steps_.end(), std::pair{window, step}) != frame_steps_.end();
}

std::optional<TTakenEntry> THeldQueue::TakeNext() {
  if (entries_.empty())
    return std::nullopt;
  TTakenEntry taken{entries_.front(), std::nullopt};
  entries_.pop_front();
  if (HasCopy(taken.entry.kind)) {
    auto node = copies_.extract(taken.entry.lparam);
    if (!node.empty())
      taken.copy = std::move(node.mapped());
  }
  if (taken.entry.kind == THeldKind::kMeasureFrame || taken.entry.kind == THeldKind::kPaintFrame)
    std::erase(frame_steps_, std::pair{taken.entry.window, taken.entry.kind});
  return taken;
}

void THeldQueue::NoteResizeHeard(HWND window, const WINDOWPOS& place) {
  for (const THeldEntry& entry : entries_)
    if (entry.window == window && entry.kind == THeldKind::kWindowPos)
      if (WINDOWPOS* held = PlaceOf(entry))
        MergePlace(*held, place);
}

const WINDOWPOS* THeldQueue::PlaceOf(const THeldEntry& entry) const {
  if (entry.kind != THeldKind::kWindowPos)
    return nullptr;
  const auto copy = copies_.find(entry.lparam);
  return copy == copies_.end() ? nullptr : std::get_if<WINDOWPOS>(&copy->second);
}

WINDOWPOS* THeldQueue::PlaceOf(const THeldEntry& entry) {
  return const_cast<WINDOWPOS*>(std::as_const(*this).PlaceOf(entry));
}

// The kinds a later one of replaces an earlier one: the handlers of a
// system notification read the system's state as it is when they run, and
// a resize's handlers the newest place; both run no program message.
bool THeldQueue::Mergeable(const THeldEntry& entry) const {
  switch (entry.message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      return entry.kind == THeldKind::kText || entry.kind == THeldKind::kMessage;
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* place = PlaceOf(entry);
      return place != nullptr && (place->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) == 0;
    }
    default:
      return false;
  }
}

// What may wait between two merged messages: nothing a program's handler
// reads the order of.
bool THeldQueue::NothingDependsOn(const THeldEntry& entry) const {
  return entry.kind == THeldKind::kMeasureFrame || entry.kind == THeldKind::kPaintFrame || Mergeable(entry);
}

bool THeldQueue::SameKind(const THeldEntry& earlier, const THeldEntry& later,
                          const std::optional<THeldCopy>& later_copy) const {
  if (earlier.window != later.window || earlier.message != later.message || earlier.kind != later.kind)
    return false;
  if (later.message != WM_SETTINGCHANGE)
    return true;
  if (earlier.wparam != later.wparam)
    return false;
  // The same section, or both none.
  const auto copy = copies_.find(earlier.lparam);
  const auto* earlier_text =
      copy == copies_.end() ? nullptr : std::get_if<std::optional<std::u16string>>(&copy->second);
  const auto* later_text = later_copy ? std::get_if<std::optional<std::u16string>>(&*later_copy) : nullptr;
  return earlier_text != nullptr && later_text != nullptr && *earlier_text == *later_text;
}

// A later message of a kind that merges replaces the earlier one of the
// same kind still waiting, when only messages nothing depends on wait
// between them: the earlier keeps its place in the order and takes the
// later's parameters.
bool THeldQueue::MergeIntoWaiting(const THeldEntry& later, const std::optional<THeldCopy>& later_copy) {
  if (later.message == WM_WINDOWPOSCHANGED) {
    const WINDOWPOS* place = later_copy ? std::get_if<WINDOWPOS>(&*later_copy) : nullptr;
    if (place == nullptr || (place->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0)
      return false;
  } else if (!Mergeable(later)) {
    return false;
  }
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (!NothingDependsOn(*entry))
      return false;
    if (!SameKind(*entry, later, later_copy))
      continue;
    if (WINDOWPOS* place = PlaceOf(*entry))
      MergePlace(*place, std::get<WINDOWPOS>(*later_copy));
    return true;
  }
  return false;
}

}  // namespace held_messages
