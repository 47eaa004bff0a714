/*
 * Saves slot values before they are overwritten and restores them in reverse. Entries past length_
 * keep their storage for reuse, so both methods move that count rather than shrink the vector.
 */
#include "platform/db/record_undo_log.h"

#include <type_traits>

namespace {

// Assigning into the alternative already held keeps a text's storage.
template <class T, class Value>
void AssignValue(Value& to, const T& value) {
  if (T* held = std::get_if<T>(&to))
    *held = value;
  else
    to.template emplace<T>(value);
}

}  // namespace

void TRecordUndoLog::Keep(const TRecordLayout& layout, const std::byte* block, int32_t slot) {
  if (length_ == kept_.size())
    kept_.emplace_back();
  TKeptValue& kept = kept_[length_];
  kept.slot = slot;
  kept.null = layout.IsNull(block, slot);
  VisitStorageKind(layout.KindOf(slot), [&](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    AssignValue<T>(kept.value, layout.Get<T>(block, slot));
  });
  ++length_;
}

void TRecordUndoLog::GiveBackTo(size_t length, const TRecordLayout& layout, std::byte* block) {
  // Slot 2 going from 5 to 7 to 9 leaves 5 and 7 kept; giving back to 0 writes 7, then 5. The
  // layout must still give the slot the kind it had in Keep, or std::get throws.
  for (; length_ > length; --length_) {
    const TKeptValue& kept = kept_[length_ - 1];
    VisitStorageKind(layout.KindOf(kept.slot), [&](auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      layout.Mutable<T>(block, kept.slot) = std::get<T>(kept.value);
    });
    layout.SetNull(block, kept.slot, kept.null);
  }
}
