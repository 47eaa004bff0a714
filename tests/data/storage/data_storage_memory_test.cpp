// The storage's memory: record buffers and text cells taken from its pool
// and given back to it by edits, deletes, reshapes and loads; texts of
// every length; and a storage freed with values still in its records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/data/storage/counted_object.h"
#include "data/storage/data_storage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"

namespace data_storage_memory_test {

// Name (8-bit), Breite (wide), Menge (integer), Preis with its display text.
class DataStorageMemoryTest : public testing::Test {
 protected:
  DataStorageMemoryTest() {
    name = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, false, nullptr);
    breite = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxWideStringValueType>(), true, false, nullptr);
    menge = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), true, false, nullptr);
    preis = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxCurrencyValueType>(), true, true, nullptr);
  }

  static std::string NameOf(int32_t i) { return "Müller " + std::to_string(i); }
  static std::u16string BreiteOf(int32_t i) { return u"Schröder " + Utf8ToUtf16(std::to_string(i)) + u" ä"; }

  void Fill(int32_t record, int32_t i) {
    storage.StoreValue(record, *name, Variant(NameOf(i)));
    storage.StoreValue(record, *breite, Variant(BreiteOf(i)));
    storage.StoreValue(record, *menge, Variant(i));
    storage.StoreValue(record, *preis, Variant(Currency::FromRaw(i * 10000)));
    storage.StoreDisplayText(record, *preis, std::to_string(i) + ",00 €");
  }

  void ExpectRecord(int32_t record, int32_t i) {
    SCOPED_TRACE(record);
    EXPECT_EQ(storage.ValueOf(record, *name).AsString(), NameOf(i));
    EXPECT_EQ(storage.ValueOf(record, *breite).AsWideString(), BreiteOf(i));
    EXPECT_EQ(storage.ValueOf(record, *menge).AsInteger(), i);
    EXPECT_EQ(storage.DisplayTextOf(record, *preis), std::to_string(i) + ",00 €");
  }

  TlxDataStorage storage;
  TlxValueDef* name = nullptr;
  TlxValueDef* breite = nullptr;
  TlxValueDef* menge = nullptr;
  TlxValueDef* preis = nullptr;
};

constexpr int32_t kRecords = 2000;

TEST_F(DataStorageMemoryTest, EditsAndDeletesTakeTheFreedSpaceAgain) {
  // Numbers of four digits: texts of the same lengths.
  constexpr int32_t kFirst = 1000;
  for (int32_t i = 0; i < kRecords; ++i)
    Fill(storage.AddRecord(), kFirst + i);
  const size_t filled = storage.Pool().ChunkBytes();
  // Other texts of the same lengths, in the cells they replace.
  for (int32_t i = 0; i < kRecords; ++i)
    Fill(i, kFirst + kRecords - 1 - i);
  // Deleting every second record and appending as many again.
  for (int32_t i = kRecords - 1; i >= 0; i -= 2)
    storage.RemoveRecord(i);
  for (int32_t i = 0; i < kRecords / 2; ++i)
    Fill(storage.AddRecord(), kFirst + i);
  // Values set to null and given again.
  for (int32_t i = 0; i < kRecords; ++i) {
    storage.StoreValue(i, *name, Variant::Null());
    storage.StoreValue(i, *breite, Variant::Null());
  }
  for (int32_t i = 0; i < kRecords; ++i)
    Fill(i, kFirst + i);
  EXPECT_EQ(storage.Pool().ChunkBytes(), filled);
  for (int32_t i = 0; i < kRecords; ++i)
    ExpectRecord(i, kFirst + i);
}

TEST_F(DataStorageMemoryTest, ReshapingKeepsTheTextsOfEveryRecord) {
  for (int32_t i = 0; i < 100; ++i)
    Fill(storage.AddRecord(), i);
  TlxValueDef* added = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, true, nullptr);
  storage.StoreValue(7, *added, Variant("neu"));
  storage.ValueDefs().FreeValueDef(menge);
  menge = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), true, false, nullptr);
  for (int32_t i = 0; i < 100; ++i) {
    storage.StoreValue(i, *menge, Variant(i));
    ExpectRecord(i, i);
  }
  EXPECT_EQ(storage.ValueOf(7, *added).AsString(), "neu");
  EXPECT_TRUE(storage.ValueOf(8, *added).IsNull());
}

struct TextCase {
  const char* name;
  std::string text;
  std::u16string wide;
};

// Texts longer than any pool block live on the heap and are freed like the
// others (the sanitizers' leak check watches every case).
TEST_F(DataStorageMemoryTest, TextsOfEveryLengthRoundTripThroughTheStream) {
  const std::vector<TextCase> cases = {
      {"empty", "", u""},
      {"umlauts", "Weiß Groß Köhler", u"Bäcker ä ö ü ß"},
      {"one block", std::string(TlxStoragePool::kLargestClass - 32, 'x'), std::u16string(400, u'é')},
      {"longer than any block", std::string(3 * TlxStoragePool::kLargestClass, 'y'),
       std::u16string(2 * TlxStoragePool::kLargestClass, u'\u20ac')},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    const int32_t record = storage.AddRecord();
    storage.StoreValue(record, *name, Variant(row.text));
    storage.StoreValue(record, *breite, Variant(row.wide));
    storage.StoreDisplayText(record, *preis, row.text);
    TMemoryStream stream;
    storage.SaveRecord(record, stream);
    stream.SetPosition(0);
    const int32_t copy = storage.AddRecord();
    storage.StoreValue(copy, *name, Variant("vorher"));
    storage.LoadRecord(copy, stream);
    EXPECT_EQ(storage.ValueOf(copy, *name).AsString(), row.text);
    EXPECT_EQ(storage.ValueOf(copy, *breite).AsWideString(), row.wide);
    EXPECT_EQ(storage.DisplayTextOf(copy, *preis), row.text);
    EXPECT_TRUE(storage.ValueOf(copy, *menge).IsNull());
    EXPECT_EQ(storage.CompareRecordValues(record, copy, *name), 0);
    EXPECT_EQ(storage.CompareRecordValues(record, copy, *breite), 0);
  }
}

// A record read whole and then cut short gives back what it had taken.
TEST_F(DataStorageMemoryTest, AFailedLoadOfManyRecordsLeavesTheStorageAsItWas) {
  for (int32_t i = 0; i < 10; ++i)
    Fill(storage.AddRecord(), i);
  TMemoryStream stream;
  for (int32_t i = 0; i < 10; ++i)
    storage.SaveRecord(9 - i, stream);
  std::vector<uint8_t> bytes = stream.Bytes();
  bytes.resize(bytes.size() - 3);
  TMemoryStream cut;
  cut.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  cut.SetPosition(0);
  EXPECT_THROW(storage.LoadRecords(10, cut), EReadError);
  for (int32_t i = 0; i < 10; ++i)
    ExpectRecord(i, i);
  stream.SetPosition(0);
  storage.LoadRecords(10, stream);
  for (int32_t i = 0; i < 10; ++i)
    ExpectRecord(i, 9 - i);
}

// A storage freed while an edit is pending (the edited values in an
// internal record beside the normal ones) frees every value of both.
TEST(DataStorageReleaseTest, AStorageWithPendingEditsFreesAllItsValues) {
  int alive = 0;
  {
    TlxDataStorage storage;
    TlxValueDef* text = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, true, nullptr);
    TlxValueDef* object = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxObjectValueType>(), true, false, nullptr);
    const auto store_object = [&](int32_t record) {
      storage.StoreValue(record, *object,
                         Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(new TCountedObject(alive)))));
    };
    const std::string long_text(2 * TlxStoragePool::kLargestClass, 'z');
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t record = storage.AddRecord();
      storage.StoreValue(record, *text, Variant(long_text));
      storage.StoreDisplayText(record, *text, "kurz");
      store_object(record);
    }
    const int32_t edited = storage.NewInternalRecord();
    storage.StoreValue(edited, *text, Variant(long_text + " geändert"));
    storage.StoreDisplayText(edited, *text, long_text);
    store_object(edited);
    EXPECT_EQ(storage.ValueOf(edited, *text).AsString(), long_text + " geändert");
    EXPECT_EQ(alive, 4);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace data_storage_memory_test
