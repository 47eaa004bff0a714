#pragma once
// TlxGridRowSlots: one owned object per row, made only for the rows that
// something asks for (the records and view infos of the rows on screen).
// A view over a million rows shows a few dozen, so the slots are kept in
// pages of their own that are made on the first write into them: a view
// that opens or refreshes touches a table of page pointers instead of
// clearing a slot per row in a block the size of all rows, which the
// system maps fresh and faults in page by page each time. Objects are
// freed in row order, as a list of all rows frees them. Portable.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class Object>
class TlxGridRowSlots {
 public:
  static constexpr int32_t kPageSize = 1024;

  TlxGridRowSlots() = default;
  TlxGridRowSlots(const TlxGridRowSlots&) = delete;
  TlxGridRowSlots& operator=(const TlxGridRowSlots&) = delete;
  ~TlxGridRowSlots() { Clear(); }

  int32_t Count() const { return count_; }

  // Frees every object and leaves `count` empty slots (none for a count
  // below one).
  void Reset(int32_t count) {
    Clear();
    Grow(count);
  }
  // Frees every object, in row order, and leaves no slots.
  void Clear() {
    for (std::unique_ptr<TPage>& page : pages_)
      if (page != nullptr)
        page->FreeInRowOrder();
    pages_.clear();
    count_ = 0;
  }
  // Adds empty slots up to `count`, keeping the objects there are.
  void Grow(int32_t count) {
    if (count <= count_)
      return;
    count_ = count;
    pages_.resize(static_cast<size_t>(PageOf(count - 1)) + 1);
  }

  // The slot of `index` (0..Count() - 1), its page made on first use.
  std::unique_ptr<Object>& Slot(int32_t index) {
    std::unique_ptr<TPage>& page = pages_[static_cast<size_t>(PageOf(index))];
    if (page == nullptr)
      page = std::make_unique<TPage>();
    return page->Slots[static_cast<size_t>(index % kPageSize)];
  }
  // The object in the slot of `index` (0..Count() - 1), or null.
  Object* Existing(int32_t index) const {
    const std::unique_ptr<TPage>& page = pages_[static_cast<size_t>(PageOf(index))];
    return page != nullptr ? page->Slots[static_cast<size_t>(index % kPageSize)].get() : nullptr;
  }

  // Every object there is, in row order; slots filled meanwhile by `visit`
  // further on are visited too.
  template <class Visit>
  void ForEachExisting(Visit&& visit) const {
    for (int32_t index = 0; index < count_; ++index) {
      const std::unique_ptr<TPage>& page = pages_[static_cast<size_t>(PageOf(index))];
      if (page == nullptr) {
        index = (PageOf(index) + 1) * kPageSize - 1;
        continue;
      }
      if (Object* object = page->Slots[static_cast<size_t>(index % kPageSize)].get())
        visit(*object);
    }
  }

 private:
  struct TPage {
    ~TPage() { FreeInRowOrder(); }
    void FreeInRowOrder() {
      for (std::unique_ptr<Object>& slot : Slots)
        slot.reset();
    }
    std::array<std::unique_ptr<Object>, kPageSize> Slots;
  };

  static int32_t PageOf(int32_t index) { return index / kPageSize; }

  std::vector<std::unique_ptr<TPage>> pages_;
  int32_t count_ = 0;
};
