#pragma once
// A text as a record holds it: the record's slot keeps a pointer to a cell
// (none until the first write), and the cell is a small header followed by
// the characters. Cells are taken from the storage pool named by the
// current TlxCellPoolScope, or from the heap without one; each cell knows
// where it came from, so that it goes back there whoever frees it.
//
// Slots are bytes inside record buffers without alignment: every access to
// the pointer copies.

#include <cstdint>
#include <cstring>
#include <string_view>

class TlxStoragePool;

template <class Char>
class TlxTextCell {
 public:
  using View = std::basic_string_view<Char>;

  TlxTextCell(const TlxTextCell&) = delete;
  TlxTextCell& operator=(const TlxTextCell&) = delete;

  View Text() const { return View(Chars(), length_); }
  uint32_t Capacity() const { return capacity_; }

  // The cell a slot refers to; null before the first write.
  static const TlxTextCell* At(const uint8_t* slot) {
    const TlxTextCell* cell = nullptr;
    std::memcpy(&cell, slot, sizeof cell);
    return cell;
  }
  // Writes `text` into the slot's cell: in place while it fits, else into
  // a new cell that replaces the old one.
  static void Assign(uint8_t* slot, View text);
  // Frees the slot's cell and clears the slot.
  static void Free(uint8_t* slot);

 private:
  TlxTextCell(TlxStoragePool* pool, uint32_t capacity) : pool_(pool), capacity_(capacity) {}

  Char* Chars() { return reinterpret_cast<Char*>(this + 1); }
  const Char* Chars() const { return reinterpret_cast<const Char*>(this + 1); }
  static TlxTextCell* Make(size_t length);
  static void Destroy(TlxTextCell* cell);
  static size_t BytesFor(size_t capacity) { return sizeof(TlxTextCell) + capacity * sizeof(Char); }

  TlxStoragePool* pool_;
  uint32_t length_ = 0;
  uint32_t capacity_;
};

// The text of a value pointer (what AdjustValuePointer gives for the
// string types): empty for a value without a cell.
template <class Char>
std::basic_string_view<Char> lxCellText(const void* value) {
  const auto* cell = static_cast<const TlxTextCell<Char>*>(value);
  return cell != nullptr ? cell->Text() : std::basic_string_view<Char>();
}
