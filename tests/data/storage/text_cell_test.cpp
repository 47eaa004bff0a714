#include "data/storage/text_cell.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/storage/storage_pool.h"

namespace text_cell_test {

// A slot as a record buffer holds it: at an odd offset, without alignment.
struct UnalignedSlot {
  uint8_t bytes[1 + sizeof(void*)] = {};
  uint8_t* Get() { return bytes + 1; }
};

template <class Char>
std::basic_string<Char> TextOf(UnalignedSlot& slot) {
  return std::basic_string<Char>(lxCellText<Char>(TlxTextCell<Char>::At(slot.Get())));
}

TEST(TextCellTest, NoCellUntilTheFirstWriteAndNoneAfterFree) {
  UnalignedSlot slot;
  EXPECT_EQ(TlxTextCell<char>::At(slot.Get()), nullptr);
  EXPECT_EQ(lxCellText<char>(nullptr), "");
  TlxTextCell<char>::Assign(slot.Get(), "");
  ASSERT_NE(TlxTextCell<char>::At(slot.Get()), nullptr) << "an empty text is a cell, not a null";
  EXPECT_EQ(TextOf<char>(slot), "");
  TlxTextCell<char>::Free(slot.Get());
  EXPECT_EQ(TlxTextCell<char>::At(slot.Get()), nullptr);
  TlxTextCell<char>::Free(slot.Get());
}

// A text that takes a block of the same size stays in the cell; a longer or
// much shorter one moves to a cell of its size, and is whole either way.
TEST(TextCellTest, EditsStayInTheCellWhileTheyTakeTheSameBlock) {
  TlxStoragePool pool;
  TlxCellPoolScope scope(&pool);
  UnalignedSlot slot;
  TlxTextCell<char>::Assign(slot.Get(), "Müller 12");
  const TlxTextCell<char>* cell = TlxTextCell<char>::At(slot.Get());
  ASSERT_EQ(TlxTextCell<char>::BlockBytes(std::string("Weiß 3").size()), TlxTextCell<char>::BlockBytes(10));
  TlxTextCell<char>::Assign(slot.Get(), "Weiß 3");
  EXPECT_EQ(TlxTextCell<char>::At(slot.Get()), cell);
  EXPECT_EQ(TextOf<char>(slot), "Weiß 3");
  const std::string longer(100, 'x');
  TlxTextCell<char>::Assign(slot.Get(), longer);
  EXPECT_NE(TlxTextCell<char>::At(slot.Get()), cell);
  EXPECT_EQ(TextOf<char>(slot), longer);
  TlxTextCell<char>::Assign(slot.Get(), "x");
  EXPECT_EQ(TextOf<char>(slot), "x");
  TlxTextCell<char>::Free(slot.Get());
}

TEST(TextCellTest, ATextMayBeAssignedAPartOfItself) {
  UnalignedSlot slot;
  TlxTextCell<char>::Assign(slot.Get(), "Schröder 124");
  TlxTextCell<char>::Assign(slot.Get(), TlxTextCell<char>::At(slot.Get())->Text().substr(10));
  EXPECT_EQ(TextOf<char>(slot), "124");
  // Growing from a part of itself reads the old cell before freeing it.
  const std::string start(200, 'a');
  TlxTextCell<char>::Assign(slot.Get(), start);
  UnalignedSlot other;
  TlxTextCell<char>::Assign(other.Get(), TlxTextCell<char>::At(slot.Get())->Text());
  EXPECT_EQ(TextOf<char>(other), start);
  TlxTextCell<char>::Free(slot.Get());
  TlxTextCell<char>::Free(other.Get());
}

struct WideCase {
  const char* name;
  std::u16string text;
};

// Wide texts of every length class, from a pool and from the heap.
TEST(TextCellTest, WideTextsOfEveryLength) {
  const std::vector<WideCase> cases = {
      {"empty", u""},
      {"umlauts", u"Bäcker 7 ä"},
      {"surrogate pair", u"Notiz \U0001F4C4"},
      {"longer than any pool block", std::u16string(TlxStoragePool::kLargestClass, u'ü')},
  };
  TlxStoragePool pool;
  for (bool pooled : {false, true}) {
    TlxCellPoolScope scope(pooled ? &pool : nullptr);
    for (const WideCase& row : cases) {
      SCOPED_TRACE(std::string(row.name) + (pooled ? " in a pool" : " on the heap"));
      UnalignedSlot slot;
      TlxTextCell<char16_t>::Assign(slot.Get(), row.text);
      EXPECT_EQ(TextOf<char16_t>(slot), row.text);
      TlxTextCell<char16_t>::Free(slot.Get());
    }
  }
}

// A cell goes back where it came from, whichever pool is named when it is
// freed.
TEST(TextCellTest, ACellGoesBackToItsOwnPool) {
  TlxStoragePool pool;
  UnalignedSlot pooled;
  UnalignedSlot heap;
  {
    TlxCellPoolScope scope(&pool);
    TlxTextCell<char>::Assign(pooled.Get(), "Groß 3");
  }
  TlxTextCell<char>::Assign(heap.Get(), "Köhler 9");
  const TlxTextCell<char>* pooled_cell = TlxTextCell<char>::At(pooled.Get());
  {
    TlxStoragePool other;
    TlxCellPoolScope scope(&other);
    TlxTextCell<char>::Free(heap.Get());
    TlxTextCell<char>::Free(pooled.Get());
  }
  TlxCellPoolScope scope(&pool);
  TlxTextCell<char>::Assign(pooled.Get(), "Groß 4");
  EXPECT_EQ(TlxTextCell<char>::At(pooled.Get()), pooled_cell) << "the freed cell is taken again";
  TlxTextCell<char>::Free(pooled.Get());
}

}  // namespace text_cell_test
