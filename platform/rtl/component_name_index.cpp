#include "platform/rtl/component_name_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/rtl/component.h"
#include "platform/rtl/text.h"

namespace {

constexpr size_t kSmallestTable = 8;

// The digits of a name's number that count: more would overflow.
constexpr size_t kMostNumberDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Odd, so that multiplying by it loses nothing of the hash.
constexpr uint64_t kWordFactor = 0x9E3779B97F4A7C15u;

// The eight letters of `word` in capitals: the bytes 'a' to 'z' lose their
// 0x20 bit, every other byte (digits, '_', those of UTF-8) stays as it is,
// as SameText compares them.
uint64_t UpperAscii(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  const uint64_t low_bits = word & (0x7F * kOnes);
  const uint64_t from_a = low_bits + (0x80 - 'a') * kOnes;
  const uint64_t beyond_z = low_bits + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = from_a & ~beyond_z & ~word & (0x80 * kOnes);
  return word ^ (lower >> 2);
}

// Every bit of the result depends on every bit of `hash`. A multiplication
// alone keeps names whose numbers follow each other at homes a few slots
// apart, where their runs overlap.
uint64_t Mix(uint64_t hash) {
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDu;
  hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53u;
  return hash ^ (hash >> 33);
}

// Removed components wait in the list until they outnumber the others by
// this many: compacting it then costs no more than the removals paid for.
constexpr size_t kRemovedSlack = 16;

}  // namespace

// The stem's letters in capitals, eight at a time, mixed so that the top
// bits, which choose the slot, depend on every letter. A name that ends in
// a number (Part12345) is hashed without the number's last bits, which the
// slot keeps apart: names made one after another share their run.
uint32_t TComponentNameIndex::Hash(std::string_view name) {
  size_t stem = name.size();
  uint32_t number = 0;
  for (uint32_t scale = 1; stem > 0 && name.size() - stem < kMostNumberDigits && IsDigit(name[stem - 1]); scale *= 10) {
    --stem;
    number += static_cast<uint32_t>(name[stem] - '0') * scale;
  }
  uint64_t hash = 0xCBF29CE484222325u;
  size_t next = 0;
  for (; next + 8 <= stem; next += 8) {
    uint64_t word = 0;
    std::memcpy(&word, name.data() + next, 8);
    hash = (hash ^ UpperAscii(word)) * kWordFactor;
  }
  if (next < stem) {
    uint64_t word = 0;
    for (size_t byte = 0; next + byte < stem; ++byte)
      word |= uint64_t{static_cast<uint8_t>(name[next + byte])} << (8 * byte);
    hash = (hash ^ UpperAscii(word)) * kWordFactor;
  }
  hash ^= (uint64_t{number >> kRunBits} << 8) ^ (name.size() - stem);
  const auto spread = static_cast<uint32_t>(Mix(hash) >> 32);
  return (spread & ~kRunMask) | (number & kRunMask);
}

void TComponentNameIndex::Add(TComponent* component, std::string_view name) {
  if ((count_ + 1) * size_t{2} > slots_.size())
    Resize(std::max(kSmallestTable, slots_.size() * 2));
  components_.push_back(component);
  Place(Slot{Hash(name), static_cast<uint32_t>(components_.size() - 1)});
  ++count_;
}

void TComponentNameIndex::Place(const Slot& entry) {
  size_t slot = Home(entry.hash);
  while (slots_[slot].position != kEmptySlot)
    slot = Next(slot);
  slots_[slot] = entry;
}

// The old slots are walked in order from an empty one, so that each run
// is placed whole and in its order: entries of one name stay in the order
// a search meets them, and the new table fills front to back.
void TComponentNameIndex::Resize(size_t slot_count) {
  std::vector<Slot> old(slot_count);
  old.swap(slots_);
  shift_ = static_cast<uint8_t>(32 - std::countr_zero(slot_count));
  if (old.empty())
    return;
  const size_t mask = old.size() - 1;
  size_t start = 0;
  while (old[start].position != kEmptySlot)
    ++start;
  for (size_t step = 1; step <= old.size(); ++step) {
    const Slot& entry = old[(start + step) & mask];
    if (entry.position != kEmptySlot)
      Place(entry);
  }
}

void TComponentNameIndex::Remove(const TComponent* component, std::string_view name) {
  if (count_ == 0)
    return;
  const uint32_t hash = Hash(name);
  size_t slot = Home(hash);
  while (slots_[slot].hash != hash || components_[slots_[slot].position] != component) {
    slot = Next(slot);
    if (slots_[slot].position == kEmptySlot)
      return;
  }
  components_[slots_[slot].position] = nullptr;
  EmptySlot(slot);
  --count_;
  while (!components_.empty() && components_.back() == nullptr)
    components_.pop_back();
  if (components_.size() - count_ > count_ + kRemovedSlack)
    Compact();
}

// Emptied by shifting back the entries of the run behind it that may sit
// in the hole, so that no search stops short of them (no markers of
// removed entries that would fill the table over time).
void TComponentNameIndex::EmptySlot(size_t hole) {
  for (size_t slot = Next(hole); slots_[slot].position != kEmptySlot; slot = Next(slot)) {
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
}

// The table shrinks with the list, to a quarter full, so that the next
// compaction costs no more than the removals before it.
void TComponentNameIndex::Compact() {
  std::vector<uint32_t> renumbered(components_.size(), kEmptySlot);
  uint32_t kept = 0;
  for (size_t position = 0; position < components_.size(); ++position) {
    if (components_[position] == nullptr)
      continue;
    renumbered[position] = kept;
    components_[kept++] = components_[position];
  }
  components_.resize(kept);
  for (Slot& slot : slots_) {
    if (slot.position != kEmptySlot)
      slot.position = renumbered[slot.position];
  }
  const size_t fitting = std::max(kSmallestTable, std::bit_ceil(size_t{count_} * 4));
  if (fitting < slots_.size())
    Resize(fitting);
}

TComponent* TComponentNameIndex::Find(std::string_view name) const {
  if (count_ == 0)
    return nullptr;
  const uint32_t hash = Hash(name);
  for (size_t slot = Home(hash); slots_[slot].position != kEmptySlot; slot = Next(slot)) {
    if (slots_[slot].hash != hash)
      continue;
    TComponent* component = components_[slots_[slot].position];
    if (SameText(component->Name(), name))
      return component;
  }
  return nullptr;
}
