/*
 * Puts a text into a record's slot, replaces it and frees it, for narrow and UTF-16 characters.
 * Writing compares rounded block sizes to choose between overwriting the present cell and making
 * another. A cell's stored length is what its block size is worked out from again when it is
 * freed, so the two must agree at all times.
 */
#include "data/storage/text_cell.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "data/storage/storage_pool.h"

namespace {

template <class Cell>
void StoreCell(uint8_t* slot, Cell* cell) {
  std::memcpy(slot, &cell, sizeof cell);
}

}  // namespace

template <class Char>
size_t TlxTextCell<Char>::BlockBytes(size_t length) {
  // With the 12-byte header, 5 to 12 narrow characters need 17 to 24 bytes and all take a 24-byte
  // block.
  return TlxStoragePool::BlockSize(kHeaderBytes + length * sizeof(Char));
}

template <class Char>
TlxTextCell<Char>* TlxTextCell<Char>::Make(size_t length) {
  // Keeps header plus characters within 32 bits, so the length fits length_ and the size sum
  // cannot wrap.
  if (length > (std::numeric_limits<uint32_t>::max() - kHeaderBytes) / sizeof(Char))
    throw std::length_error("text too long for a record");
  const size_t bytes = BlockBytes(length);
  TlxStoragePool* pool = TlxCellPoolScope::Current();
  void* block = pool != nullptr ? pool->Allocate(bytes, TlxBlockUse::kText) : std::malloc(bytes);
  if (block == nullptr)
    throw std::bad_alloc();
  auto* cell = new (block) TlxTextCell(pool);
  cell->length_ = static_cast<uint32_t>(length);
  return cell;
}

template <class Char>
void TlxTextCell<Char>::Destroy(TlxTextCell* cell) {
  TlxStoragePool* pool = cell->pool_;
  const size_t bytes = BlockBytes(cell->length_);
  // Pool and size were read above because the cell's fields are gone after this.
  cell->~TlxTextCell();
  if (pool != nullptr)
    pool->Free(cell, bytes);
  else
    std::free(cell);
}

template <class Char>
void TlxTextCell<Char>::Assign(uint8_t* slot, View text) {
  auto* cell = const_cast<TlxTextCell*>(At(slot));
  if (cell != nullptr && BlockBytes(text.size()) == BlockBytes(cell->length_)) {
    // The text may be a part of the cell's own.
    std::char_traits<Char>::move(cell->Chars(), text.data(), text.size());
    cell->length_ = static_cast<uint32_t>(text.size());
    return;
  }
  // The new cell is complete before the old one goes: a failed allocation
  // leaves the slot as it was, and the text may be the old cell's.
  TlxTextCell* fresh = Make(text.size());
  std::char_traits<Char>::copy(fresh->Chars(), text.data(), text.size());
  if (cell != nullptr)
    Destroy(cell);
  StoreCell(slot, fresh);
}

template <class Char>
void TlxTextCell<Char>::Free(uint8_t* slot) {
  auto* cell = const_cast<TlxTextCell*>(At(slot));
  if (cell == nullptr)
    return;
  Destroy(cell);
  // A cleared slot makes a second Free do nothing and the next Assign start afresh.
  StoreCell<TlxTextCell>(slot, nullptr);
}

template class TlxTextCell<char>;
template class TlxTextCell<char16_t>;
