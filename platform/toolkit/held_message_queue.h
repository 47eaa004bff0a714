#pragma once
// The messages a thread's hold keeps for its handlers, in the order they
// came, and the rules by which a later one merges into an earlier one
// (held_messages.h says why). A held message is a compact record of its
// window, message, kind and parameters: a flood of a program's messages,
// the one kind the hold cannot merge, costs 32 bytes a message. What a
// message pointed at that the hold had to copy (a text, a copied record,
// a new place) and an error to report wait beside it, under a key that the
// record carries in place of its pointer.
// Windows code; for the hold of held_messages.cpp.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace held_messages {

// What a held entry does when its turn comes.
enum class THeldKind : uint8_t {
  kMessage,           // sent again with its parameters as they came
  kMessageWhileTrue,  // focus and activation: sent again if still so
  kText,              // WM_SETTEXT or WM_SETTINGCHANGE, with its copied text
  kCopyData,          // WM_COPYDATA, with its copied record and data
  kWindowPos,         // WM_WINDOWPOSCHANGED, with the (merged) new place
  kMeasureFrame,      // after the system answered WM_NCCALCSIZE: the frame measured again
  kPaintFrame,        // after the system answered WM_NCPAINT: the frame painted again
  kError,             // an error a handler raised under the hold, reported
};

// One held message. For the kinds with a copy, `lparam` is the copy's key.
struct THeldEntry {
  HWND window = nullptr;
  UINT message = 0;
  THeldKind kind = THeldKind::kMessage;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};
static_assert(sizeof(THeldEntry) == 32, "a held program message costs its window, message and parameters");

// A WM_COPYDATA record with its own copy of the data.
struct TCopiedData {
  ULONG_PTR tag = 0;
  std::vector<std::byte> data;
};

// What waits beside an entry: the copied text (none for a null pointer),
// the copied record, the new place, or the error.
using THeldCopy = std::variant<std::optional<std::u16string>, TCopiedData, WINDOWPOS, std::exception_ptr>;

// An entry taken off the queue, with its copy if it has one.
struct TTakenEntry {
  THeldEntry entry;
  std::optional<THeldCopy> copy;
};

bool HasCopy(THeldKind kind);

// The system's flags in the record its default procedure gets with
// WM_WINDOWPOSCHANGED: set, the client area kept its size (no WM_SIZE) or
// its place (no WM_MOVE). The platform headers leave them out.
inline constexpr UINT kPlaceKeptClientSize = 0x0800;
inline constexpr UINT kPlaceKeptClientPlace = 0x1000;

// `later`'s place over `earlier`'s: the newest position and size, and every
// change either made, so that the default procedure sends WM_SIZE when
// either changed the client area's size and WM_MOVE when either moved it.
// Showing or hiding belongs to the message that did it and never crosses
// into another.
void MergePlace(WINDOWPOS& earlier, const WINDOWPOS& later);

class THeldQueue {
 public:
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  size_t Peak() const { return peak_; }
  void ResetPeak() { peak_ = entries_.size(); }

  // Keeps `entry` (with `copy` for the kinds that have one) at the end, or
  // merges it into an earlier one. Whether it was kept as a new entry.
  bool Add(THeldEntry entry, std::optional<THeldCopy> copy = std::nullopt);
  // The frame steps wait once a window and step.
  bool FrameStepWaits(HWND window, THeldKind step) const;

  std::optional<TTakenEntry> TakeNext();

  // A resize the window's handlers heard at once (the thread's own): the
  // held resizes of the window still waiting take its place, so that the
  // last size they hand over is not older than the one heard.
  void NoteResizeHeard(HWND window, const WINDOWPOS& place);

 private:
  bool Mergeable(const THeldEntry& entry) const;
  bool NothingDependsOn(const THeldEntry& entry) const;
  bool SameKind(const THeldEntry& earlier, const THeldEntry& later, const std::optional<THeldCopy>& later_copy) const;
  bool MergeIntoWaiting(const THeldEntry& later, const std::optional<THeldCopy>& later_copy);
  WINDOWPOS* PlaceOf(const THeldEntry& entry);
  const WINDOWPOS* PlaceOf(const THeldEntry& entry) const;

  std::deque<THeldEntry> entries_;
  std::unordered_map<LPARAM, THeldCopy> copies_;
  LPARAM next_copy_key_ = 1;
  std::vector<std::pair<HWND, THeldKind>> frame_steps_;
  size_t peak_ = 0;
};

}  // namespace held_messages
