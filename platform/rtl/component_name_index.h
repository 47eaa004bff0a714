#pragma once
// The names of the components one owner owns, so that finding one by name
// (each insertion checks the name) does not walk them all.
//
// Each insertion looks for a name that is not there, so what that search
// and the table's growth touch decides how the cost grows with an owner's
// size. The table is an open one of small slots, each a name's hash and
// the position of its component in a list kept in the order of adding: a
// search for a missing name reads a few slots and no component, and adding
// appends to the list. Names that end in a number and differ only in its
// last bits (Part16 to Part23, as an owner's parts are made one after
// another) have their homes side by side, so that making many parts
// touches one stretch of the table after another instead of a random slot
// each. The table grows by walking its slots in order into one twice the
// size, which it fills front to back.

#include <cstdint>
#include <string_view>
#include <vector>

class TComponent;

class TComponentNameIndex {
 public:
  // `component` under `name` (letter case ignored); a name may be there
  // twice, each entry found by its component.
  void Add(TComponent* component, std::string_view name);
  // The entry of `component` under `name`, the name it was added with;
  // nothing when there is none.
  void Remove(const TComponent* component, std::string_view name);
  // A component added under `name` (letter case ignored), or null.
  TComponent* Find(std::string_view name) const;

 private:
  static constexpr uint32_t kEmptySlot = UINT32_MAX;
  // Names that differ only in the last bits of their number (Part16 to
  // Part23) share a run: their homes lie side by side.
  static constexpr uint32_t kRunBits = 3;
  static constexpr uint32_t kRunMask = (1u << kRunBits) - 1;

  struct Slot {
    uint32_t hash = 0;
    // The component's position in components_, or kEmptySlot.
    uint32_t position = kEmptySlot;
  };

  static uint32_t Hash(std::string_view name);
  size_t Home(uint32_t hash) const { return ((hash >> shift_) + (hash & kRunMask)) & (slots_.size() - 1); }
  size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
  void Place(const Slot& entry);
  void EmptySlot(size_t hole);
  // Places the entries in a table of `slot_count` slots.
  void Resize(size_t slot_count);
  // Drops the removed components from the list.
  void Compact();

  // In the order they were added; null once removed. Those removed last
  // leave the list at once (an owner frees its components last first),
  // the others when they outnumber those that stay.
  std::vector<TComponent*> components_;
  // A power of two in size, at most half full, so that runs stay short.
  std::vector<Slot> slots_;
  // Entries not removed.
  uint32_t count_ = 0;
  // 32 less the bits of a slot number: the hash's top bits choose the home.
  uint8_t shift_ = 32;
};
