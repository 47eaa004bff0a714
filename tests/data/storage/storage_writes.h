#pragma once
// What the tests of writes through every path of the storage share: a
// reader that fills a record with fixed values, and the records saved
// last first, for a reload that moves every value.

#include <cstdint>
#include <utility>

#include "data/storage/data_storage.h"
#include "platform/rtl/stream.h"

namespace storage_writes {

class TConstantReader : public TlxValueDefReader {
 public:
  TConstantReader(Variant text, Variant number) : text_(std::move(text)), number_(std::move(number)) {}
  Variant ValueFor(const TlxValueDef& def) override { return def.HoldsText() ? text_ : number_; }

 private:
  Variant text_;
  Variant number_;
};

// Leaves the stream at its start, ready to be read.
inline void SaveRecordsReversed(const TlxDataStorage& storage, TStream& stream) {
  for (int32_t record = storage.RecordCount() - 1; record >= 0; --record)
    storage.SaveRecord(record, stream);
  stream.SetPosition(0);
}

}  // namespace storage_writes
