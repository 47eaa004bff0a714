#include "platform/rtl/component_name_index.h"

#include <bit>

#include "platform/rtl/component.h"
#include "platform/rtl/text.h"

// FNV-1a over the letters in capitals, spread by a multiplication so that
// the top bits, which choose the slot, depend on every letter.
uint64_t TComponentNameIndex::Hash(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (char c : name) {
    const auto upper = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    hash = (hash ^ upper) * 0x100000001B3u;
  }
  return hash * 0x9E3779B97F4A7C15u;
}

void TComponentNameIndex::Add(TComponent* component, std::string_view name) {
  if ((count_ + 1) * 2 > slots_.size())
    Grow();
  Place(Slot{Hash(name), component});
  ++count_;
}

void TComponentNameIndex::Place(const Slot& entry) {
  size_t slot = Home(entry.hash);
  while (slots_[slot].component != nullptr)
    slot = Next(slot);
  slots_[slot] = entry;
}

void TComponentNameIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const size_t size = old.empty() ? 8 : old.size() * 2;
  slots_.resize(size);
  shift_ = static_cast<uint8_t>(64 - std::countr_zero(size));
  for (const Slot& entry : old) {
    if (entry.component != nullptr)
      Place(entry);
  }
}

// Deleted by shifting back the entries of the run behind it that may sit
// in the freed slot, so that no search stops short of them (no markers of
// deleted entries that would fill the table over time).
void TComponentNameIndex::Remove(const TComponent* component, std::string_view name) {
  if (count_ == 0)
    return;
  const uint64_t hash = Hash(name);
  size_t hole = Home(hash);
  while (slots_[hole].component != component) {
    if (slots_[hole].component == nullptr)
      return;
    hole = Next(hole);
  }
  for (size_t slot = Next(hole); slots_[slot].component != nullptr; slot = Next(slot)) {
    const size_t home = Home(slots_[slot].hash);
    // The entry may move into the hole when its home is not within the
    // stretch (hole, slot], taken cyclically.
    const bool home_after_hole = hole < slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
    if (home_after_hole)
      continue;
    slots_[hole] = slots_[slot];
    hole = slot;
  }
  slots_[hole] = Slot{};
  --count_;
}

TComponent* TComponentNameIndex::Find(std::string_view name) const {
  if (count_ == 0)
    return nullptr;
  const uint64_t hash = Hash(name);
  for (size_t slot = Home(hash); slots_[slot].component != nullptr; slot = Next(slot)) {
    if (slots_[slot].hash == hash && SameText(slots_[slot].component->Name(), name))
      return slots_[slot].component;
  }
  return nullptr;
}
