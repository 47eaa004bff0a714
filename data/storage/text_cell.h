#pragma once
// A text as a record holds it: the record's slot keeps a pointer to a cell
// (none until the first write), and the cell is a 12-byte header (where it
// came from, the length) followed by the characters. A cell takes the
// block its text needs and no more, so that a table of short texts stays
// small; an edit stays in the cell while the text needs a block of the
// same size. Cells are taken from the storage pool named by the
// current TlxCellPoolScope, or from the heap without one; each cell knows
// where it came from, so that it goes back there whoever frees it.
//
// Slots are bytes inside record buffers without alignment: every access to
// the pointer copies.

#include <cstddef>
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
  // The bytes of the block a cell with `length` characters takes.
  static size_t BlockBytes(size_t length);

  // The cell a slot refers to; null before the first write.
  static const TlxTextCell* At(const uint8_t* slot) {
    const TlxTextCell* cell = nullptr;
    std::memcpy(&cell, slot, sizeof cell);
    return cell;
  }
  // Writes `text` into the slot's cell: in place when it takes a block of
  // the same size, else into a new cell that replaces the old one.
  static void Assign(uint8_t* slot, View text);
  // Frees the slot's cell and clears the slot.
  static void Free(uint8_t* slot);

 private:
  // The characters follow the length directly, not the padding that
  // rounds the class up to its alignment.
  static constexpr size_t kHeaderBytes = sizeof(TlxStoragePool*) + sizeof(uint32_t);

  explicit TlxTextCell(TlxStoragePool* pool) : pool_(pool) {}

  Char* Chars() { return reinterpret_cast<Char*>(reinterpret_cast<std::byte*>(this) + kHeaderBytes); }
  const Char* Chars() const {
    return reinterpret_cast<const Char*>(reinterpret_cast<const std::byte*>(this) + kHeaderBytes);
  }
  static TlxTextCell* Make(size_t length);
  static void Destroy(TlxTextCell* cell);

  TlxStoragePool* pool_;
  uint32_t length_ = 0;
};

// The text of a value pointer (what AdjustValuePointer gives for the
// string types): empty for a value without a cell.
template <class Char>
std::basic_string_view<Char> lxCellText(const void* value) {
  const auto* cell = static_cast<const TlxTextCell<Char>*>(value);
  return cell != nullptr ? cell->Text() : std::basic_string_view<Char>();
}
