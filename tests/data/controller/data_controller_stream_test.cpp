/*
 * Checks that records written to a stream come back whole, and that a stream that cannot be read
 * leaves the held records alone. A stream holds a header text, the number of columns, the class
 * name of each column's value type and the record count; then each record has a flag, and each of
 * its values a flag and the value. The target's columns must match these types in number and
 * order, and the stream must stand at its start before a load. Some streams come from
 * SaveStorageToStream, others are laid down by hand to hold wrong or foreign values.
 */
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TTestGrid;
using Texts = std::vector<std::string>;

// Names each column after its value type. The order of the list matters, since a load compares the
// types by position.
void AddColumns(TTestGrid& grid, const std::vector<TlxValueTypeClass>& types) {
  for (TlxValueTypeClass type : types)
    grid.AddColumn(std::string(type->ClassName()), type);
}

const std::vector<TlxValueTypeClass> kTypes = {lxValueTypeClass<TlxStringValueType>(),
                                               lxValueTypeClass<TlxIntegerValueType>(),
                                               lxValueTypeClass<TlxDateTimeValueType>()};

TEST(DataControllerStreamTest, RoundTripKeepsEveryValue) {
  TTestGrid source;
  AddColumns(source, kTypes);
  // The null text and the half day in 45001.5 are the values a careless round trip would lose:
  // null could turn into an empty text, and the time could be cut off.
  source.AddRows({{"eins", 1, Variant::FromDate(45000)}, {Variant::Null(), 2, Variant::FromDate(45001.5)}});
  TMemoryStream stream;
  source.SaveStorageToStream(stream);
  TTestGrid target;
  AddColumns(target, kTypes);
  // This record must go: two records after the load, not three, show that a load replaces and does
  // not append.
  target.AddRows({{"old", 9, Variant::FromDate(1)}});
  // Saving left the position behind the last byte, where a load would find nothing.
  stream.SetPosition(0);
  target.log.clear();
  target.LoadStorageFromStream(stream);
  ASSERT_EQ(target.GetRecordCount(), 2);
  EXPECT_EQ(target.Column(0), (Texts{"eins", ""}));
  // Column shows null and empty text alike as "", so the null is asked for on its own.
  EXPECT_TRUE(target.GetValue(1, 0).IsNull());
  EXPECT_EQ(target.GetValue(1, 2).AsDateTime(), 45001.5);
  // Kind 4 with no item and no record reports that everything changed, and it comes before any
  // other entry.
  EXPECT_EQ(target.log.front(), "data 4 -1 -1");
}

// Every broken stream leaves the controller with the records it had.
TEST(DataControllerStreamTest, BrokenStreamsFailAndKeepThePreviousRecords) {
  TTestGrid source;
  AddColumns(source, kTypes);
  source.AddRows({{"eins", 1, Variant::FromDate(45000)}, {"zwei", 2, Variant::FromDate(45001)}});
  TMemoryStream good;
  source.SaveStorageToStream(good);
  const std::vector<uint8_t> bytes = good.Bytes();

  struct Case {
    std::string name;
    std::vector<TlxValueTypeClass> types;
    std::function<std::vector<uint8_t>()> make;
  };
  const auto truncated = [&](size_t cut) {
    // Drops the last cut bytes. The number is captured by value because this inner function runs
    // long after truncated has returned; bytes lives to the end of the test.
    return [&bytes, cut] { return std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<ptrdiff_t>(cut)); };
  };
  // Writes a head that is right up to the record count and puts no records behind it. With
  // 1000000000 a loader that made room before checking the count would ask for a huge amount of
  // memory; -1 tries the other end.
  const auto with_count = [&](int32_t count) {
    return [&bytes, count] {
      TMemoryStream stream;
      lxWriteAnsiString(stream, "DataController1");
      lxWriteInteger(stream, 3);
      for (const char* name : {"TlxStringValueType", "TlxIntegerValueType", "TlxDateTimeValueType"})
        lxWriteAnsiString(stream, name);
      lxWriteInteger(stream, count);
      (void)bytes;
      return stream.Bytes();
    };
  };
  const Case cases[] = {
      {"header", kTypes,
       [&] {
         std::vector<uint8_t> copy = bytes;
         // One changed byte near the start is enough for the header text not to match.
         copy[4] = 'X';
         return copy;
       }},
      {"empty", kTypes, [] { return std::vector<uint8_t>(); }},
      {"fewer items", {kTypes[0], kTypes[1]}, [&] { return bytes; }},
      {"other order", {kTypes[1], kTypes[0], kTypes[2]}, [&] { return bytes; }},
      {"truncated record", kTypes, truncated(3)},
      {"truncated count", kTypes, truncated(bytes.size() - 60)},
      {"huge count", kTypes, with_count(1000000000)},
      {"negative count", kTypes, with_count(-1)},
  };
  for (const Case& c : cases) {
    TTestGrid target;
    AddColumns(target, c.types);
    // Two values fit every case, also the one with two columns. In "other order" the first column
    // holds integers, so the text is "9", which reads the same from either type.
    target.AddRows({{"9", 9}});
    TMemoryStream stream;
    const std::vector<uint8_t> input = c.make();
    stream.Write(input.data(), static_cast<int64_t>(input.size()));
    stream.SetPosition(0);
    try {
      target.LoadStorageFromStream(stream);
      // Getting here means the broken stream was taken. The failure is noted and the loop goes on,
      // so the other cases still run.
      ADD_FAILURE() << c.name;
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_EQ(error.Message(), "Invalid stream format") << c.name;
    }
    ASSERT_EQ(target.GetRecordCount(), 1) << c.name;
    EXPECT_EQ(VarToStr(target.GetValue(0, 0)), "9") << c.name;
    // The rows are checked besides the records, since a half-done load could leave the view out of
    // step with the storage.
    EXPECT_EQ(target.GetRowCount(), 1) << c.name;
  }
}

// WriteDecimalAndStampStream writes the two class names in this same order; the two must change
// together.
const std::vector<TlxValueTypeClass> kDecimalAndStamp = {lxValueTypeClass<TlxFMTBcdValueType>(),
                                                         lxValueTypeClass<TlxSQLTimeStampValueType>()};

// A storage stream of a decimal and a time-stamp column whose records hold
// the given stored values, as a writer of any version lays them down.
void WriteDecimalAndStampStream(TMemoryStream& stream, const std::vector<std::pair<Variant, Variant>>& records) {
  lxWriteAnsiString(stream, "DataController1");
  lxWriteInteger(stream, 2);
  lxWriteAnsiString(stream, "TlxFMTBcdValueType");
  lxWriteAnsiString(stream, "TlxSQLTimeStampValueType");
  lxWriteInteger(stream, static_cast<int32_t>(records.size()));
  for (const auto& [decimal, stamp] : records) {
    // One flag stands before the record and one before each value, the layout the load expects;
    // leaving one out would shift all that follows.
    lxWriteBoolean(stream, false);
    for (const Variant& value : {decimal, stamp}) {
      lxWriteBoolean(stream, false);
      lxWriteVariant(stream, value);
    }
  }
  // Set back here, so callers can load at once.
  stream.SetPosition(0);
}

// A stored value that does not convert fails the whole load: the records
// held before stay, none is resized or half overwritten.
TEST(DataControllerStreamTest, StoredValuesThatDoNotConvertKeepThePreviousRecords) {
  // Fixed because the texts "2.5" and "7.25" are written with a decimal point.
  TScopedLocale english("en-US");
  const Variant good_decimal("2.5");
  const Variant good_stamp = Variant::FromDate(45000.5);
  // Apart from the NaN case, the bad value stands in the second record, behind one that converts.
  // A loader that stored values while reading would have overwritten record 0 before it met the
  // fault.
  const std::vector<std::pair<Variant, Variant>> cases[] = {
      {{good_decimal, good_stamp}, {Variant("zwei"), good_stamp}},
      {{good_decimal, good_stamp}, {Variant("1.2.3"), good_stamp}},
      {{good_decimal, good_stamp}, {good_decimal, Variant("kein Datum")}},
      {{good_decimal, Variant(std::numeric_limits<double>::quiet_NaN())}},
      {{good_decimal, good_stamp}, {Variant(true), Variant("31.02.2020")}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    TTestGrid target;
    AddColumns(target, kDecimalAndStamp);
    // Three records, more than any of the streams holds, so a change of the count would show as
    // well as a changed value.
    target.AddRows({{Variant("7.25"), Variant::FromDate(40000)},
                    {Variant("8"), Variant::FromDate(40001)},
                    {Variant("9"), Variant::FromDate(40002)}});
    TMemoryStream stream;
    WriteDecimalAndStampStream(stream, cases[i]);
    try {
      target.LoadStorageFromStream(stream);
      ADD_FAILURE() << "case " << i;
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_EQ(error.Message(), "Invalid stream format") << "case " << i;
    }
    ASSERT_EQ(target.GetRecordCount(), 3) << "case " << i;
    EXPECT_EQ(target.Column(0), (Texts{"7.25", "8", "9"})) << "case " << i;
    EXPECT_EQ(target.GetValue(2, 1).AsDateTime(), 40002) << "case " << i;
  }
}

// A file written under German separators reads under English ones and the
// other way round; files of earlier versions held the decimal in the
// writer's separators.
TEST(DataControllerStreamTest, DecimalsMoveBetweenLocales) {
  // Outlives both locale blocks, so the same bytes are written under one locale and read under the
  // other.
  TMemoryStream stream;
  {
    TScopedLocale german("de-DE");
    TTestGrid source;
    AddColumns(source, kDecimalAndStamp);
    source.AddRows(
        {{Variant::FromBcd(StrToBcd("1234,5")), Variant::FromDate(45000.25)}, {Variant::FromBcd(StrToBcd("-0,125"))}});
    source.SaveStorageToStream(stream);
  }
  {
    TScopedLocale english("en-US");
    TTestGrid target;
    AddColumns(target, kDecimalAndStamp);
    stream.SetPosition(0);
    target.LoadStorageFromStream(stream);
    // Entered as 1234,5 and shown as 1234.5: the stored decimal does not depend on the separators
    // in force when it was written.
    EXPECT_EQ(target.Column(0), (Texts{"1234.5", "-0.125"}));
    EXPECT_EQ(target.GetValue(0, 1).AsDateTime(), 45000.25);
    // The second source row gave no time stamp; it must come back as null and not as day 0.
    EXPECT_TRUE(target.GetValue(1, 1).IsNull());

    TMemoryStream earlier;
    // Here the decimal is stored as text. Under en-US the comma groups thousands, so reading it by
    // the current locale alone could give 12345 in place of 1234.5.
    WriteDecimalAndStampStream(earlier, {{Variant("1234,5"), Variant::FromDate(1)}});
    target.LoadStorageFromStream(earlier);
    EXPECT_EQ(target.Column(0), (Texts{"1234.5"}));
  }
  TScopedLocale german("de-DE");
  TTestGrid target;
  AddColumns(target, kDecimalAndStamp);
  TMemoryStream english_file;
  // The mirror case: under de-DE the point groups thousands, yet the text must be read as 1234,5.
  WriteDecimalAndStampStream(english_file, {{Variant("1234.5"), Variant::FromDate(1)}});
  target.LoadStorageFromStream(english_file);
  EXPECT_EQ(target.Column(0), (Texts{"1234,5"}));
}

}  // namespace
