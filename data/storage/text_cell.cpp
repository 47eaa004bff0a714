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
TlxTextCell<Char>* TlxTextCell<Char>::Make(size_t length) {
  if (length > (std::numeric_limits<uint32_t>::max() - sizeof(TlxTextCell)) / sizeof(Char))
    throw std::length_error("text too long for a record");
  // The room the block has anyway becomes capacity, for a later longer text.
  const size_t block_size = TlxStoragePool::BlockSize(BytesFor(length));
  const auto capacity = static_cast<uint32_t>((block_size - sizeof(TlxTextCell)) / sizeof(Char));
  TlxStoragePool* pool = TlxCellPoolScope::Current();
  void* block = pool != nullptr ? pool->Allocate(block_size) : std::malloc(block_size);
  if (block == nullptr)
    throw std::bad_alloc();
  return new (block) TlxTextCell(pool, capacity);
}

template <class Char>
void TlxTextCell<Char>::Destroy(TlxTextCell* cell) {
  TlxStoragePool* pool = cell->pool_;
  const size_t bytes = BytesFor(cell->capacity_);
  cell->~TlxTextCell();
  if (pool != nullptr)
    pool->Free(cell, bytes);
  else
    std::free(cell);
}

template <class Char>
void TlxTextCell<Char>::Assign(uint8_t* slot, View text) {
  auto* cell = const_cast<TlxTextCell*>(At(slot));
  if (cell != nullptr && text.size() <= cell->capacity_) {
    // The text may be a part of the cell's own.
    std::char_traits<Char>::move(cell->Chars(), text.data(), text.size());
    cell->length_ = static_cast<uint32_t>(text.size());
    return;
  }
  // The new cell is complete before the old one goes: a failed allocation
  // leaves the slot as it was.
  TlxTextCell* fresh = Make(text.size());
  std::char_traits<Char>::copy(fresh->Chars(), text.data(), text.size());
  fresh->length_ = static_cast<uint32_t>(text.size());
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
  StoreCell<TlxTextCell>(slot, nullptr);
}

template class TlxTextCell<char>;
template class TlxTextCell<char16_t>;
