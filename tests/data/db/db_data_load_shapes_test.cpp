// A view bound to a dataset holds, record for record, what a plain pass
// over the dataset reads: each value with its type, the display text of
// every field that keeps one, the records in dataset order and the focus
// on the dataset's current record. A table of data shapes: Null in every
// second record, texts of 10,000 characters, one text in every record,
// amounts about the currency rounding and beyond 15 digits, fixed-width
// texts with trailing blanks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/five_fields_data_set.h"

namespace {

using db_data_test::TTestDBGrid;

constexpr int32_t kRecords = 600;
constexpr int32_t kCurrentRecord = 7;
using five_fields_test::kFieldNames;

// Texts up to 10,000 characters.
struct TFiveFields : five_fields_test::TFiveFieldsDataSet {
  TFiveFields() : TFiveFieldsDataSet(10000) {}
};

// Fills record `row` (0-based) of a shape; a field left alone stays Null.
using TFillRecord = std::function<void(TFiveFields&, int32_t row)>;

void FillEveryField(TFiveFields& data, int32_t row) {
  data.nummer->SetAsInteger(row * 7919 % 1000 - 500);
  data.name->SetAsString("Müller " + std::to_string(row % 37));
  data.betrag->SetAsFloat(static_cast<double>(row * 37 % 100000) / 100.0 - 250.0);
  data.datum->SetAsDateTime(45000.0 + row % 730);
  data.bezahlt->SetAsBoolean(row % 3 != 0);
}

struct TShape {
  const char* name;
  TFillRecord fill;
  bool fixed_char = false;
};

const TShape kShapes[] = {
    {"Null in every second record",
     [](TFiveFields& data, int32_t row) {
       if (row % 2 == 0)
         FillEveryField(data, row);
     }},
    {"texts of 10,000 characters",
     [](TFiveFields& data, int32_t row) {
       FillEveryField(data, row);
       data.name->SetAsString(std::string(9999, static_cast<char>('a' + row % 26)) + std::to_string(row % 10));
     }},
    {"one text in every record",
     [](TFiveFields& data, int32_t row) {
       FillEveryField(data, row);
       data.name->SetAsString("Schäfer");
     }},
    {"amounts about the rounding and beyond 15 digits",
     [](TFiveFields& data, int32_t row) {
       FillEveryField(data, row);
       const double amounts[] = {0.005, -0.015, 1.125, 2.675, 1e11, -99999999999.9999, 123456789012.345, 1.0 / 3.0};
       data.betrag->SetAsFloat(amounts[row % 8] * (row % 16 < 8 ? 1 : -1));
     }},
    {"fixed-width texts with trailing blanks",
     [](TFiveFields& data, int32_t row) {
       FillEveryField(data, row);
       data.name->SetAsString(row % 4 == 0 ? std::string("   ") : "Weiß " + std::to_string(row) + "  ");
     },
     true},
};

// What a plain pass over the dataset reads of one record.
struct TReadRecord {
  std::vector<Variant> values;
  std::vector<std::string> texts;
};

std::vector<TReadRecord> ReadPass(TFiveFields& data) {
  std::vector<TReadRecord> records;
  TField* fields[] = {data.nummer, data.name, data.betrag, data.datum, data.bezahlt};
  for (data.cds.First(); !data.cds.Eof(); data.cds.Next()) {
    TReadRecord record;
    for (TField* field : fields) {
      record.values.push_back(field->IsNull() ? Variant::Null() : field->Value());
      record.texts.push_back(field->DisplayText());
    }
    records.push_back(std::move(record));
  }
  return records;
}

TEST(DBDataLoadShapesTest, AViewHoldsWhatAPassOverTheDatasetReads) {
  for (const TShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    TFiveFields data;
    data.name->SetFixedChar(shape.fixed_char);
    data.cds.CreateDataSet();
    data.source.SetDataSet(&data.cds);
    for (int32_t row = 0; row < kRecords; ++row) {
      data.cds.Append();
      shape.fill(data, row);
      data.cds.Post();
    }
    const std::vector<TReadRecord> expected = ReadPass(data);
    data.cds.First();
    data.cds.MoveBy(kCurrentRecord);

    TTestDBGrid grid;
    for (const char* field_name : kFieldNames)
      grid.AddColumn(field_name);
    grid.SetDataSource(&data.source);

    ASSERT_EQ(grid.GetRecordCount(), kRecords);
    ASSERT_EQ(grid.GetRowCount(), kRecords);
    EXPECT_EQ(grid.FocusedRecordIndex(), kCurrentRecord);
    int32_t items_with_texts = 0;
    for (int32_t item = 0; item < grid.GetItemCount(); ++item)
      items_with_texts += grid.GetItemTextStored(item) ? 1 : 0;
    EXPECT_GT(items_with_texts, 0) << "the currency field keeps its texts";
    for (int32_t row = 0; row < kRecords; ++row) {
      const int32_t record = grid.GetRowInfo(row).RecordIndex;
      ASSERT_EQ(record, row);
      for (int32_t item = 0; item < grid.GetItemCount(); ++item) {
        const Variant value = grid.GetValue(record, item);
        const Variant& read = expected[static_cast<size_t>(record)].values[static_cast<size_t>(item)];
        ASSERT_EQ(value.Type(), read.Type()) << "record " << record << " item " << item;
        ASSERT_TRUE(value.IsNull() || VarCompare(value, read) == 0) << "record " << record << " item " << item;
        if (!grid.GetItemTextStored(item))
          continue;
        const std::string& text = expected[static_cast<size_t>(record)].texts[static_cast<size_t>(item)];
        ASSERT_EQ(grid.GetDisplayText(record, item), text) << "record " << record << " item " << item;
      }
    }
  }
}

}  // namespace
