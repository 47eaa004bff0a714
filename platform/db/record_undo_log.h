#pragma once
// The values a working copy held before the writes that may still be given
// back, newest last: the first write's old value, then each value written
// over after it. Giving back to a length puts the kept values back newest
// first, so that every slot ends with the value it had when the log had that
// length. The storage of the values stays for the next writes, so that a
// write that keeps its value asks the heap for nothing once the log has been
// that long before (a text longer than any kept before excepted).

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/record_layout.h"

class TRecordUndoLog {
 public:
  size_t Length() const { return length_; }
  // Keeps the value and null flag of `slot` in `block` before a write
  // changes them.
  void Keep(const TRecordLayout& layout, const std::byte* block, int32_t slot);
  // Puts back into `block`, newest first, every value kept since the log
  // had `length`, and forgets them.
  void GiveBackTo(size_t length, const TRecordLayout& layout, std::byte* block);
  // Forgets every value kept since the log had `length`.
  void ForgetFrom(size_t length) {
    if (length < length_)
      length_ = length;
  }

 private:
  using TSlotValue = std::variant<int64_t, double, Currency, bool, std::string, std::u16string, TSQLTimeStamp, TBcd>;
  struct TKeptValue {
    int32_t slot = 0;
    bool null = true;
    TSlotValue value;
  };

  std::vector<TKeptValue> kept_;
  // The kept values in use; those after them are storage for later ones.
  size_t length_ = 0;
};
