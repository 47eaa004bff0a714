#pragma once
// The names of the components one owner owns, so that finding one by name
// (each insertion checks the name) does not walk them all. An open table of
// (hash of the name in capitals, component) pairs in one block: a search
// for a name that is not there reads a slot or two of the block and no
// component, so the cost per name stays flat however many siblings there
// are; a table of separately allocated entries made every search a walk
// through memory the size of the form.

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
  struct Slot {
    uint64_t hash = 0;
    TComponent* component = nullptr;
  };

  static uint64_t Hash(std::string_view name);
  size_t Home(uint64_t hash) const { return static_cast<size_t>(hash >> shift_); }
  size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
  void Place(const Slot& entry);
  void Grow();

  // A power of two in size, at most half full, so that runs stay short.
  std::vector<Slot> slots_;
  uint32_t count_ = 0;
  // 64 less the bits of a slot number: the hash's top bits choose the home.
  uint8_t shift_ = 64;
};
