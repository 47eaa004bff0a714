/*
 * Exercises the record storage through its public calls: where each def's value lies in a record,
 * what reaches the stream, and how failures and changes of layout treat values already stored.
 * Normal records are numbered from 0 upwards and internal ones from -1 downwards, and a record has
 * no buffer until something is stored in it. Most tests share a fixture with four columns and send
 * bytes through its save and load helpers, so a stream can be cut or altered between the two. The
 * later tests take the storage's generation number before an action and check afterwards whether
 * it moved: writes must change it, reads must not.
 */
#include "data/storage/data_storage.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/storage/text_cell.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/storage/storage_writes.h"

namespace {

// The file list's four columns.
class DataStorageTest : public testing::Test {
 protected:
  // The order of these calls fixes both the offsets in the record and the sequence in the stream,
  // and the tests on layout and bytes rely on it. The two flags after the class say whether the
  // value is stored and whether the def keeps a display text of its own; here every column is
  // stored and none keeps a text.
  DataStorageTest() {
    datei = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, false, nullptr);
    groesse = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxFloatValueType>(), true, false, nullptr);
    datum = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxDateTimeValueType>(), true, false, nullptr);
    sortkey = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), true, false, nullptr);
  }

  // Fills all four columns, so the record has a buffer and no nulls. The date follows from the
  // key: key 1 gives 45001, which the round trip test expects back.
  int32_t AddFile(const std::string& name, double size, int32_t key) {
    const int32_t index = storage.AddRecord();
    storage.StoreValue(index, *datei, Variant(name));
    storage.StoreValue(index, *groesse, Variant(size));
    storage.StoreValue(index, *datum, Variant::FromDate(45000 + key));
    storage.StoreValue(index, *sortkey, Variant(key));
    return index;
  }

  // Gives the bytes of this one record alone, starting with its flag byte: 1 for a record without
  // a buffer, 0 when values follow.
  std::vector<uint8_t> Saved(int32_t index) {
    TMemoryStream stream;
    storage.SaveRecord(index, stream);
    return stream.Bytes();
  }

  // Writing leaves the stream at its end, so it is set back to 0 before the record is read.
  // Exceptions from the load pass through to the caller, which the tests of broken streams expect.
  void Load(int32_t index, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    storage.LoadRecord(index, stream);
  }

  // Display texts are worked out from the values by the rules of this locale; the tests compare
  // exact texts such as 1500.5 with a decimal point.
  TScopedLocale locale{"en-US"};
  TlxDataStorage storage;
  // The four defs belong to the storage. After FreeValueDef the matching pointer is dead and must
  // not be used again in that test.
  TlxValueDef* datei = nullptr;
  TlxValueDef* groesse = nullptr;
  TlxValueDef* datum = nullptr;
  TlxValueDef* sortkey = nullptr;
};

// Byte 0 holds the record flags, and each def takes one byte for its null flag plus its data: a
// pointer for the text, 8 bytes for the float and the date, 4 for the integer. With 8-byte
// pointers the offsets are 1, 10, 19 and 28, and the record takes 33 bytes.
TEST_F(DataStorageTest, LayoutOfTheFourColumns) {
  const int32_t pointer = static_cast<int32_t>(sizeof(void*));
  EXPECT_EQ(datei->Offset(), 1);
  EXPECT_EQ(groesse->Offset(), 1 + 1 + pointer);
  EXPECT_EQ(datum->Offset(), groesse->Offset() + 9);
  EXPECT_EQ(sortkey->Offset(), datum->Offset() + 9);
  EXPECT_EQ(storage.ValueDefs().RecordSize(), sortkey->Offset() + 5);
  // Each normal def has a mirror of the same value type among the internal defs, which gives
  // internal records a layout of their own.
  EXPECT_EQ(storage.InternalValueDefs().Count(), 4);
  EXPECT_EQ(storage.InternalValueDefs().FindMirrorOf(*groesse)->ValueTypeClass(), groesse->ValueTypeClass());
}

// Reading a record that was never written must answer null and an empty text without giving it a
// buffer. In the stream such a record is the single byte 1, with nothing after it for the columns.
TEST_F(DataStorageTest, NewRecordHasNoBufferAndSavesOneByte) {
  const int32_t index = storage.AddRecord();
  EXPECT_FALSE(storage.HasBuffer(index));
  EXPECT_TRUE(storage.ValueOf(index, *datei).IsNull());
  EXPECT_EQ(storage.DisplayTextOf(index, *groesse), "");
  EXPECT_EQ(Saved(index), std::vector<uint8_t>{1});
}

// A def that keeps no text of its own derives the display text from the value each time, so it
// follows the value and becomes empty when the value is null.
TEST_F(DataStorageTest, ValuesAndDisplayTexts) {
  const int32_t index = AddFile("C:\\a.pdf", 1500.5, 3);
  EXPECT_EQ(storage.ValueOf(index, *datei).AsString(), "C:\\a.pdf");
  EXPECT_EQ(storage.ValueOf(index, *groesse).AsDouble(), 1500.5);
  EXPECT_EQ(storage.ValueOf(index, *sortkey).AsInteger(), 3);
  EXPECT_EQ(storage.DisplayTextOf(index, *groesse), "1500.5");
  // Without TextStored, storing a text does nothing.
  storage.StoreDisplayText(index, *groesse, "1,5 KB");
  EXPECT_EQ(storage.DisplayTextOf(index, *groesse), "1500.5");
  storage.StoreValue(index, *datei, Variant::Null());
  EXPECT_TRUE(storage.ValueOf(index, *datei).IsNull());
  EXPECT_EQ(storage.DisplayTextOf(index, *datei), "");
}

// With TextStored on, value and text are independent: storing 5 does not produce the text "5", and
// storing a text leaves the value alone. Whoever stores the value has to store the text as well.
TEST_F(DataStorageTest, TextStoredDefKeepsItsOwnText) {
  TlxValueDef* shown = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), true, true, nullptr);
  const int32_t index = AddFile("x", 1, 1);
  EXPECT_EQ(storage.DisplayTextOf(index, *shown), "");
  storage.StoreValue(index, *shown, Variant(5));
  EXPECT_EQ(storage.DisplayTextOf(index, *shown), "");
  storage.StoreDisplayText(index, *shown, "fünf");
  EXPECT_EQ(storage.DisplayTextOf(index, *shown), "fünf");
  EXPECT_EQ(storage.ValueOf(index, *shown).AsInteger(), 5);
}

// Both starting points matter. On an empty record a failed conversion must not leave a buffer
// behind, and on a filled one the old 4 must survive, so the conversion has to succeed before the
// record is touched.
TEST_F(DataStorageTest, FailedStoreKeepsValueAndNullFlag) {
  const int32_t index = storage.AddRecord();
  EXPECT_THROW(storage.StoreValue(index, *sortkey, Variant("not a number")), EVariantTypeCastError);
  EXPECT_TRUE(storage.ValueOf(index, *sortkey).IsNull());
  EXPECT_FALSE(storage.HasBuffer(index));
  storage.StoreValue(index, *sortkey, Variant(4));
  EXPECT_THROW(storage.StoreValue(index, *sortkey, Variant("x")), EVariantTypeCastError);
  EXPECT_EQ(storage.ValueOf(index, *sortkey).AsInteger(), 4);
}

TEST_F(DataStorageTest, RecordIdsAreNotReused) {
  storage.SetUsesRecordIds(true);
  // The ID takes four bytes between the flag byte and the first def, so the defs start at 5
  // instead of 1.
  EXPECT_EQ(storage.ValueDefs().RecordOffset(), 5);
  storage.AddRecord();
  storage.AddRecord();
  storage.AddRecord();
  EXPECT_EQ(storage.RecordIdOf(0), 1);
  EXPECT_EQ(storage.RecordIdOf(1), 2);
  EXPECT_EQ(storage.RecordIdOf(2), 3);
  // Removing the record with ID 2 leaves a gap: the next record gets 4, and one inserted at the
  // front gets 5, so IDs follow the order of creation and not the position.
  storage.RemoveRecord(1);
  const int32_t appended = storage.AddRecord();
  EXPECT_EQ(storage.RecordIdOf(appended), 4);
  storage.InsertRecordAt(0);
  EXPECT_EQ(storage.RecordIdOf(0), 5);
  // Emptying the list also starts the counter again, so the next record has ID 1.
  storage.SetRecordCount(0);
  EXPECT_EQ(storage.RecordIdOf(storage.AddRecord()), 1);
  // Loading a record with ID 10 raises the counter past it.
  storage.StoreValue(0, *sortkey, Variant(7));
  storage.StoreRecordId(0, 10);
  const std::vector<uint8_t> saved = Saved(0);
  // The ID is set back to 1 so that the 10 found after loading can only have come from the stream.
  storage.StoreRecordId(0, 1);
  Load(0, saved);
  EXPECT_EQ(storage.RecordIdOf(0), 10);
  EXPECT_EQ(storage.RecordIdOf(storage.AddRecord()), 11);
}

// The ID moves every def by four bytes, and the old buffers are given up rather than converted.
// The record itself stays in the list; DropRecords(false) keeps the list too and numbers it afresh
// from 1.
TEST_F(DataStorageTest, SwitchingRecordIdsOnDropsValues) {
  AddFile("a", 1, 1);
  storage.SetUsesRecordIds(true);
  EXPECT_FALSE(storage.HasBuffer(0));
  storage.DropRecords(false);
  EXPECT_EQ(storage.RecordIdOf(0), 1);
}

// A freed slot is taken before the list grows: after -1 is freed the next record is -1 again, and
// only then comes -3. An internal index kept after its record was freed may therefore point to a
// different record later.
TEST_F(DataStorageTest, InternalRecordsReuseFreeSlots) {
  EXPECT_EQ(storage.NewInternalRecord(), -1);
  EXPECT_EQ(storage.NewInternalRecord(), -2);
  storage.FreeInternalRecord(-1);
  EXPECT_EQ(storage.NewInternalRecord(), -1);
  EXPECT_EQ(storage.NewInternalRecord(), -3);
  // A normal def reaches an internal record through its mirror.
  storage.StoreValue(-2, *datei, Variant("scratch"));
  EXPECT_EQ(storage.ValueOf(-2, *datei).AsString(), "scratch");
  int cleared = 0;
  // The counter is a local of this test while the storage is a member of the fixture and outlives
  // it. The handler has to be removed before the test ends, or the storage's last event would
  // write to a variable that no longer exists.
  storage.OnInternalRecordsCleared = [&cleared](TObject*) { ++cleared; };
  storage.DropInternalRecords();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(storage.NewInternalRecord(), -1);
  // The storage fires the event once more when it goes.
  storage.OnInternalRecordsCleared = nullptr;
}

// Two records have buffers and the third has none, so the reshaping meets both kinds.
TEST_F(DataStorageTest, AddingAndRemovingDefsReshapesRecords) {
  AddFile("a", 1.5, 1);
  AddFile("b", 2.5, 2);
  storage.AddRecord();
  TlxValueDef* extra = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxVariantValueType>(), true, false, nullptr);
  EXPECT_TRUE(storage.ValueOf(0, *extra).IsNull());
  EXPECT_TRUE(storage.ValueOf(1, *extra).IsNull());
  storage.StoreValue(1, *extra, Variant("v"));
  // Removing a def in the middle keeps the others' values.
  storage.ValueDefs().FreeValueDef(groesse);
  // Taking out the float moves every later def forward by 9 bytes. Reading the values after the
  // gap shows that the data moved along with the offsets.
  EXPECT_EQ(storage.ValueOf(1, *datei).AsString(), "b");
  EXPECT_EQ(storage.ValueOf(1, *sortkey).AsInteger(), 2);
  EXPECT_EQ(storage.ValueOf(1, *extra).AsString(), "v");
  EXPECT_EQ(storage.InternalValueDefs().Count(), 4);
  // Removing the defs down to the last stored one leaves records without buffers.
  storage.ValueDefs().FreeValueDef(datei);
  storage.ValueDefs().FreeValueDef(datum);
  storage.ValueDefs().FreeValueDef(extra);
  // The integer is still there, so the record keeps its buffer; freeing that last def takes the
  // buffers away but leaves all three records in the list.
  EXPECT_TRUE(storage.HasBuffer(0));
  storage.ValueDefs().FreeValueDef(sortkey);
  EXPECT_FALSE(storage.HasBuffer(0));
  EXPECT_FALSE(storage.HasBuffer(1));
  EXPECT_EQ(storage.RecordCount(), 3);
  EXPECT_EQ(storage.InternalValueDefs().Count(), 0);
}

// The first flag is false here, which has no effect until SetOnlyStoredValues is on. From then on
// the def takes no room, saving its null flag and four data bytes, and a value stored to it in a
// normal record is dropped without an error.
TEST_F(DataStorageTest, OnlyStoredValuesSkipsUnstoredDefs) {
  TlxValueDef* calculated =
      storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), false, false, nullptr);
  const int32_t before = storage.ValueDefs().RecordSize();
  storage.SetOnlyStoredValues(true);
  EXPECT_EQ(calculated->BufferSize(), 0);
  EXPECT_EQ(storage.ValueDefs().RecordSize(), before - 5);
  const int32_t index = storage.AddRecord();
  storage.StoreValue(index, *calculated, Variant(3));
  EXPECT_TRUE(storage.ValueOf(index, *calculated).IsNull());
  // Internal records still hold the mirror's value.
  const int32_t scratch = storage.NewInternalRecord();
  storage.StoreValue(scratch, *calculated, Variant(3));
  EXPECT_EQ(storage.ValueOf(scratch, *calculated).AsInteger(), 3);
}

// Turning the text on adds room for one pointer. Unlike adding or freeing a def, this drops the
// values of existing records, so a caller has to fill them again.
TEST_F(DataStorageTest, ChangingAFlagLaterReshapesTheLayout) {
  const int32_t index = AddFile("a", 1, 1);
  const int32_t size_before = storage.ValueDefs().RecordSize();
  groesse->SetTextStored(true);
  EXPECT_EQ(storage.ValueDefs().RecordSize(), size_before + static_cast<int32_t>(sizeof(void*)));
  EXPECT_FALSE(storage.HasBuffer(index));
  storage.StoreValue(index, *sortkey, Variant(5));
  storage.StoreDisplayText(index, *groesse, "text");
  EXPECT_EQ(storage.DisplayTextOf(index, *groesse), "text");
  EXPECT_EQ(storage.ValueOf(index, *sortkey).AsInteger(), 5);
}

// Record 0 holds "b", record 1 holds "a" and record 2 has no buffer at all, which compares like a
// null: below any value and equal to itself.
TEST_F(DataStorageTest, CompareRecordValuesPutsNullsFirst) {
  AddFile("b", 2, 2);
  AddFile("a", 1, 1);
  storage.AddRecord();
  EXPECT_GT(storage.CompareRecordValues(0, 1, *datei), 0);
  EXPECT_LT(storage.CompareRecordValues(2, 1, *datei), 0);
  EXPECT_EQ(storage.CompareRecordValues(2, 2, *groesse), 0);
  const void* value = nullptr;
  // The result says whether the value is null. The pointer is to be used only after false, which
  // is why the next check stops the test if it fails.
  EXPECT_TRUE(storage.ValueForCompare(2, *datei, value));
  ASSERT_FALSE(storage.ValueForCompare(1, *datei, value));
  EXPECT_EQ(lxCellText<char>(value), "a");
}

// A stored column reads what ValueForCompare reads, without a call per
// record into the defs.
TEST_F(DataStorageTest, StoredColumnReadsTheDataAreasOfNormalRecords) {
  AddFile("a", 1.5, 1);
  storage.AddRecord();
  const int32_t partly = storage.AddRecord();
  storage.StoreValue(partly, *sortkey, Variant(4));
  const TlxStoredColumn sizes(storage, *groesse);
  const TlxStoredColumn keys(storage, *sortkey);
  ASSERT_NE(sizes.DataAt(0), nullptr);
  EXPECT_EQ(lxValueTypeClass<TlxFloatValueType>()->ReadBufferValue(sizes.DataAt(0)).AsDouble(), 1.5);
  EXPECT_EQ(sizes.DataAt(1), nullptr) << "a record without values";
  EXPECT_EQ(sizes.DataAt(partly), nullptr) << "a null in a record with values";
  ASSERT_NE(keys.DataAt(partly), nullptr);
  EXPECT_EQ(lxValueTypeClass<TlxIntegerValueType>()->ReadBufferValue(keys.DataAt(partly)).AsInteger(), 4);
  // The valid indexes here are 0 to 2. The index -1 is refused as well, although it would name an
  // internal record elsewhere: a stored column covers normal records only.
  EXPECT_THROW(sizes.DataAt(partly + 1), EListError);
  EXPECT_THROW(sizes.DataAt(-1), EListError);
}

TEST_F(DataStorageTest, StoredColumnOfAnUnstoredDefReadsNulls) {
  TlxValueDef* calculated =
      storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), false, false, nullptr);
  const int32_t index = storage.AddRecord();
  storage.StoreValue(index, *calculated, Variant(3));
  ASSERT_NE(TlxStoredColumn(storage, *calculated).DataAt(index), nullptr);
  storage.SetOnlyStoredValues(true);
  // Storing the integer makes sure the record has a buffer, so the missing data below comes from
  // the def having no room and not from an empty record. The column is also built anew after the
  // switch, because the layout has changed.
  storage.StoreValue(index, *sortkey, Variant(3));
  EXPECT_EQ(TlxStoredColumn(storage, *calculated).DataAt(index), nullptr);
}

TEST_F(DataStorageTest, SaveAndLoadRecordRoundTrip) {
  TlxValueDef* note = storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, true, nullptr);
  const int32_t index = AddFile("C:\\f1.pdf", 100, 1);
  // The note gets a text but no value, so the stream has to carry the text of a null column too.
  storage.StoreDisplayText(index, *note, "shown");
  const std::vector<uint8_t> bytes = Saved(index);
  // flag 0, then per def: null flag and value; the note is null but has its text.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0);
  const int32_t copy = storage.AddRecord();
  Load(copy, bytes);
  EXPECT_EQ(storage.ValueOf(copy, *datei).AsString(), "C:\\f1.pdf");
  EXPECT_EQ(storage.ValueOf(copy, *groesse).AsDouble(), 100.0);
  EXPECT_EQ(storage.ValueOf(copy, *datum).AsDateTime(), 45001.0);
  EXPECT_EQ(storage.ValueOf(copy, *sortkey).AsInteger(), 1);
  EXPECT_TRUE(storage.ValueOf(copy, *note).IsNull());
  EXPECT_EQ(storage.DisplayTextOf(copy, *note), "shown");
  EXPECT_EQ(Saved(copy), bytes);
  // A record saved without buffer frees the target's buffer.
  Load(copy, {1});
  EXPECT_FALSE(storage.HasBuffer(copy));
}

TEST_F(DataStorageTest, StreamOrderChangesTheSequence) {
  const int32_t index = AddFile("a", 1, 2);
  // The difference is -1 when a is the integer column, 1 when b is, and 0 otherwise, so that
  // column moves to the front and the others compare as equal.
  storage.BeginStreamOrder([this](const TlxValueDef& a, const TlxValueDef& b) {
    // The integer column first.
    return (&b == sortkey) - (&a == sortkey);
  });
  EXPECT_EQ(storage.ValueDefs().ItemAt(0), sortkey);
  // The order must be in force while the record is written, and a reader needs the same order
  // because the record names no columns. Ending it brings the defs back to their former sequence.
  const std::vector<uint8_t> bytes = Saved(index);
  storage.EndStreamOrder();
  EXPECT_EQ(storage.ValueDefs().ItemAt(0), datei);
  // null flag 0, then the four raw bytes of 2.
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 6), (std::vector<uint8_t>{0, 2, 0, 0, 0}));
}

TEST_F(DataStorageTest, FailedLoadKeepsThePreviousRecord) {
  const int32_t index = AddFile("keep me", 5, 9);
  // The integer takes the last 5 bytes, a null flag and four of data, so cutting 8 also takes 3
  // bytes of the date. The load has read a complete text and number by then and must still not let
  // them show in the record.
  std::vector<uint8_t> bytes = Saved(AddFile("new", 6, 10));
  // Cut inside the date value, after the string and float were read.
  bytes.resize(bytes.size() - 8);
  EXPECT_THROW(Load(index, bytes), EReadError);
  EXPECT_EQ(storage.ValueOf(index, *datei).AsString(), "keep me");
  EXPECT_EQ(storage.ValueOf(index, *sortkey).AsInteger(), 9);
  // A null flag other than 0 and 1 is refused too.
  std::vector<uint8_t> bad_flag = Saved(index);
  // Byte 0 is the flag of the record, so byte 1 is the null flag of the text column.
  bad_flag[1] = 7;
  EXPECT_THROW(Load(index, bad_flag), EReadError);
  EXPECT_EQ(storage.ValueOf(index, *datei).AsString(), "keep me");
  // A string length past the end fails before allocating.
  const std::vector<uint8_t> huge = {0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_THROW(Load(index, huge), EReadError);
}

// The reader is asked for each def whether to skip it and what value to give. A skipped def stays
// null in this new record, yet it is still visited by ForEachValueDefOfRecord, hence the count of
// 4.
TEST_F(DataStorageTest, FillRecordFromReaderSkipsWhatTheReaderSkips) {
  class Reader : public TlxValueDefReader {
   public:
    explicit Reader(const TlxValueDef* skipped) : skipped_(skipped) {}
    Variant ValueFor(const TlxValueDef& def) override { return def.HoldsText() ? Variant("t") : Variant(1); }
    bool SkipsDef(const TlxValueDef& def) override { return &def == skipped_; }

   private:
    const TlxValueDef* skipped_;
  };
  Reader reader(datum);
  const int32_t index = storage.AddRecord();
  storage.FillRecordFromReader(index, reader);
  EXPECT_EQ(storage.ValueOf(index, *datei).AsString(), "t");
  EXPECT_EQ(storage.ValueOf(index, *sortkey).AsInteger(), 1);
  EXPECT_TRUE(storage.ValueOf(index, *datum).IsNull());
  int visited = 0;
  storage.ForEachValueDefOfRecord(index, [&visited](TlxValueDef&, int32_t) { ++visited; });
  EXPECT_EQ(visited, 4);
}

// What is worked out from the values is kept while the generation stays:
// every write must give a new one, and nothing that only reads may, or the
// kept work would be thrown away on every pass. Each write starts from
// three records and an internal record of a storage of its own.
struct StorageWrite {
  const char* name;
  std::function<void(TlxDataStorage& storage, TlxValueDef& text, TlxValueDef& number)> write;
};

// The stream goes straight into LoadRecords, so SaveRecordsReversed has to leave it positioned at
// the first record; the helper below rewinds its stream itself.
void LoadAllReversed(TlxDataStorage& storage) {
  TMemoryStream stream;
  storage_writes::SaveRecordsReversed(storage, stream);
  storage.LoadRecords(storage.RecordCount(), stream);
}

void LoadOneFromAnother(TlxDataStorage& storage, int32_t from, int32_t to) {
  TMemoryStream stream;
  storage.SaveRecord(from, stream);
  stream.SetPosition(0);
  storage.LoadRecord(to, stream);
}

// Rows use the records set up by the test: 0 to 2 are filled and -1 is the internal one. A new
// method that changes values, records or defs needs a row here.
const StorageWrite kStorageWrites[] = {
    {"StoreValue", [](TlxDataStorage& s, TlxValueDef& text, TlxValueDef&) { s.StoreValue(0, text, Variant("neu")); }},
    {"StoreValue of a null",
     [](TlxDataStorage& s, TlxValueDef& text, TlxValueDef&) { s.StoreValue(1, text, Variant::Null()); }},
    {"StoreValue that does not convert",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef& number) {
       // The value stays as it was, but the generation must move even so: a caller may not take a
       // failed store for no write at all.
       EXPECT_ANY_THROW(s.StoreValue(0, number, Variant("keine Zahl")));
     }},
    {"StoreValue into an internal record",
     [](TlxDataStorage& s, TlxValueDef& text, TlxValueDef&) { s.StoreValue(-1, text, Variant("intern")); }},
    {"StoreDisplayText",
     [](TlxDataStorage& s, TlxValueDef& text, TlxValueDef&) {
       text.SetTextStored(true);
       // SetTextStored already gives a new generation, so the check after the row would pass even
       // if StoreDisplayText gave none. The row takes its own starting number for that reason.
       const uint64_t reshaped = s.Generation();
       s.StoreDisplayText(0, text, "gezeigt");
       EXPECT_NE(s.Generation(), reshaped);
     }},
    {"StoreRecordId",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) {
       s.SetUsesRecordIds(true);
       const uint64_t switched = s.Generation();
       s.StoreRecordId(0, 77);
       EXPECT_NE(s.Generation(), switched);
     }},
    {"RecordIdOf a record without values",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) {
       // Switching IDs on drops the records' values and buffers.
       s.SetUsesRecordIds(true);
       // Asking for an ID looks like a read, but on a record without a buffer it counts as a
       // write: the answer is 0 and the generation moves.
       const uint64_t switched = s.Generation();
       EXPECT_EQ(s.RecordIdOf(0), 0);
       EXPECT_NE(s.Generation(), switched);
     }},
    {"FillRecordFromReader",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) {
       storage_writes::TConstantReader reader(Variant("gelesen"), Variant(3));
       s.FillRecordFromReader(2, reader);
     }},
    {"ForEachValueDefOfRecord",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.ForEachValueDefOfRecord(0, [](TlxValueDef&, int32_t) {}); }},
    {"LoadRecord", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { LoadOneFromAnother(s, 2, 0); }},
    {"LoadRecords", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { LoadAllReversed(s); }},
    {"AddRecord", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.AddRecord(); }},
    {"InsertRecordAt", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.InsertRecordAt(0); }},
    {"RemoveRecord", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.RemoveRecord(0); }},
    {"SetRecordCount", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.SetRecordCount(1); }},
    {"ReserveRecords", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.ReserveRecords(1000); }},
    {"NewInternalRecord", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.NewInternalRecord(); }},
    {"FreeInternalRecord", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.FreeInternalRecord(-1); }},
    {"RemoveRecord of an internal record", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.RemoveRecord(-1); }},
    {"DropInternalRecords", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.DropInternalRecords(); }},
    {"DropRecords keeping the list", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.DropRecords(false); }},
    {"ClearAll", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.ClearAll(true); }},
    {"SetStored", [](TlxDataStorage&, TlxValueDef& text, TlxValueDef&) { text.SetStored(false); }},
    {"SetTextStored", [](TlxDataStorage&, TlxValueDef& text, TlxValueDef&) { text.SetTextStored(true); }},
    {"SetStreamStored", [](TlxDataStorage&, TlxValueDef& text, TlxValueDef&) { text.SetStreamStored(false); }},
    {"SetLink", [](TlxDataStorage&, TlxValueDef& text, TlxValueDef& number) { text.SetLink(&number); }},
    {"CopyFrom", [](TlxDataStorage&, TlxValueDef& text, TlxValueDef& number) { number.CopyFrom(text); }},
    {"AddValueDef",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) {
       s.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, false, nullptr);
     }},
    {"FreeValueDef", [](TlxDataStorage& s, TlxValueDef& text, TlxValueDef&) { s.ValueDefs().FreeValueDef(&text); }},
    {"SetUsesRecordIds", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.SetUsesRecordIds(true); }},
    {"SetOnlyStoredValues", [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) { s.SetOnlyStoredValues(true); }},
    {"BeginStreamOrder",
     [](TlxDataStorage& s, TlxValueDef&, TlxValueDef&) {
       // This comparison treats every pair as equal and asks for no particular order, yet
       // beginning a stream order must still count as a write.
       s.BeginStreamOrder([](const TlxValueDef&, const TlxValueDef&) { return 0; });
     }},
};

TEST(DataStorageGenerationTest, EveryWriteGivesANewGeneration) {
  // Each row gets a fresh storage because some rows free a def or clear everything, which would
  // spoil the next one. The starting number is taken last, after the internal record is made, so
  // the setup cannot account for a change.
  for (const StorageWrite& write : kStorageWrites) {
    TlxDataStorage storage;
    TlxValueDef& text = *storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxStringValueType>(), true, false, nullptr);
    TlxValueDef& number =
        *storage.ValueDefs().AddValueDef(lxValueTypeClass<TlxIntegerValueType>(), true, false, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
      storage.AddRecord();
      storage.StoreValue(i, text, Variant("Datei " + std::to_string(i)));
      storage.StoreValue(i, number, Variant(i));
    }
    storage.NewInternalRecord();
    const uint64_t before = storage.Generation();
    write.write(storage, text, number);
    EXPECT_NE(storage.Generation(), before) << write.name;
  }
}

TEST_F(DataStorageTest, ReadingKeepsTheGeneration) {
  AddFile("a", 1, 1);
  AddFile("b", 2, 2);
  // All the reads below share this one starting number, so a failure at the end does not tell
  // which of them moved it.
  const uint64_t before = storage.Generation();
  const void* value = nullptr;
  EXPECT_EQ(storage.ValueOf(0, *datei).AsString(), "a");
  EXPECT_EQ(storage.DisplayTextOf(1, *datei), "b");
  EXPECT_LT(storage.CompareRecordValues(0, 1, *datei), 0);
  EXPECT_FALSE(storage.ValueForCompare(0, *datei, value));
  EXPECT_TRUE(storage.HasBuffer(0));
  EXPECT_FALSE(Saved(0).empty());
  EXPECT_NE(TlxStoredColumn(storage, *datei).DataAt(1), nullptr);
  EXPECT_EQ(storage.Generation(), before);
}

// Without record IDs the bytes after the record flags are the first def's:
// an ID written there would overwrite its value.
TEST_F(DataStorageTest, RecordIdsAreNeitherStoredNorReadWhileOff) {
  const int32_t index = AddFile("bleibt", 1, 1);
  // Each byte of this ID is nonzero. With IDs off the text def starts at offset 1, so a four-byte
  // write there would hit its null flag and the first bytes of its pointer, and reading the name
  // back would show it.
  storage.StoreRecordId(index, 0x41414141);
  EXPECT_EQ(storage.ValueOf(index, *datei).AsString(), "bleibt");
  EXPECT_EQ(storage.RecordIdOf(index), 0);
  EXPECT_EQ(storage.RecordIdOf(storage.AddRecord()), 0);
}

// Numbers are unique across storages and not just within one, so a result kept under a number
// cannot be taken for that of another storage. A write in one storage must also leave the other's
// number alone.
TEST_F(DataStorageTest, NoTwoStoragesShareAGeneration) {
  TlxDataStorage other;
  EXPECT_NE(other.Generation(), storage.Generation());
  // Each storage's number is its own, whichever wrote last.
  storage.AddRecord();
  const uint64_t after_write = storage.Generation();
  other.AddRecord();
  EXPECT_NE(other.Generation(), after_write);
  EXPECT_EQ(storage.Generation(), after_write);
}

}  // namespace
