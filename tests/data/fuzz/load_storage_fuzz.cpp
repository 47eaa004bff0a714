// Data controller storage streams from outside: every input either loads or
// fails with "Invalid stream format", and a failed load leaves the records
// the controller had. A loaded storage reads back every value and saves a
// stream that loads to the same bytes.
//
// The first byte picks the columns:
//   0..13  one column of that storage value type (in registration order:
//          String, WideString, Smallint, Integer, Word, Boolean, Float,
//          Currency, DateTime, LargeInt, FMTBcd, SQLTimeStamp, Variant,
//          Object); the harness writes the header, the rest of the input
//          is the record count and the records
//   14     one column of every value type, the header written likewise
//   else   a text, an integer and a date column, and the whole input is
//          the stream, header included
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/storage/typed_stream.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

class TColumn : public TObject {};

class TFuzzGrid : public TlxDataController {
 public:
  explicit TFuzzGrid(const std::vector<TlxValueTypeClass>& types) : TlxDataController(nullptr) {
    for (TlxValueTypeClass type : types) {
      columns.push_back(std::make_unique<TColumn>());
      AddItem(columns.back().get());
      SetItemValueTypeClass(GetItemCount() - 1, type);
    }
  }
  TObject* GetItem(int32_t index) const override { return columns.at(static_cast<size_t>(index)).get(); }
  std::vector<std::unique_ptr<TColumn>> columns;
};

std::vector<uint8_t> Saved(TFuzzGrid& grid) {
  TMemoryStream stream;
  grid.SaveStorageToStream(stream);
  return stream.Bytes();
}

constexpr uint8_t kEveryType = 14;

std::vector<TlxValueTypeClass> ColumnsFor(uint8_t mode) {
  const TlxValueTypeClassList& registry = lxGetValueTypeRegistry();
  if (mode < registry.Count())
    return {registry.ItemAt(mode)};
  if (mode == kEveryType) {
    std::vector<TlxValueTypeClass> every;
    for (int32_t i = 0; i < registry.Count(); ++i)
      every.push_back(registry.ItemAt(i));
    return every;
  }
  return {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxIntegerValueType>(),
          lxValueTypeClass<TlxDateTimeValueType>()};
}

// The stream to load: the input itself, or a header for the columns
// followed by the input after its first byte.
void WriteInput(TMemoryStream& stream, const uint8_t* data, size_t size, const std::vector<TlxValueTypeClass>& types) {
  if (data[0] > kEveryType) {
    stream.Write(data, static_cast<int64_t>(size));
  } else {
    lxWriteAnsiString(stream, "DataController1");
    lxWriteInteger(stream, static_cast<int32_t>(types.size()));
    for (TlxValueTypeClass type : types)
      lxWriteAnsiString(stream, type->ClassName());
    stream.Write(data + 1, static_cast<int64_t>(size - 1));
  }
  stream.SetPosition(0);
}

// A record to keep: values where the column takes one, else nulls.
void AddRecordBefore(TFuzzGrid& grid) {
  const int32_t record = grid.AppendRecord();
  for (int32_t item = 0; item < grid.GetItemCount(); ++item) {
    Variant value("7");
    if (grid.GetItemValueTypeClass(item) == lxValueTypeClass<TlxObjectValueType>())
      continue;
    if (grid.GetItemValueTypeClass(item)->AcceptsVariant(value))
      grid.SetValue(record, item, value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScopedLocale locale("en-US");
  if (size == 0)
    return 0;
  const std::vector<TlxValueTypeClass> types = ColumnsFor(data[0]);
  TFuzzGrid grid(types);
  AddRecordBefore(grid);
  const std::vector<uint8_t> before = Saved(grid);
  TMemoryStream stream;
  WriteInput(stream, data, size, types);
  try {
    grid.LoadStorageFromStream(stream);
  } catch (const ElxInvalidDataControllerOperation&) {
    Check(Saved(grid) == before, "a failed load changed the records");
    Check(grid.GetRowCount() == 1, "a failed load changed the rows");
    return 0;
  }
  Check(grid.GetRowCount() == grid.GetRecordCount(), "rows follow the loaded records");
  for (int32_t record = 0; record < grid.GetRecordCount(); ++record)
    for (int32_t item = 0; item < grid.GetItemCount(); ++item) {
      (void)grid.GetValue(record, item);
      (void)grid.GetDisplayText(record, item);
    }
  const std::vector<uint8_t> loaded = Saved(grid);
  TFuzzGrid again(types);
  TMemoryStream copy;
  copy.Write(loaded.data(), static_cast<int64_t>(loaded.size()));
  copy.SetPosition(0);
  again.LoadStorageFromStream(copy);
  Check(Saved(again) == loaded, "a saved storage does not load back the same");
  return 0;
}
