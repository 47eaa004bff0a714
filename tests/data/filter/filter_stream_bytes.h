#pragma once
// A criteria's binary filter stream as bytes, and bytes read back into a
// criteria, as a filter file on disk would be written and read.

#include <cstdint>
#include <vector>

#include "data/filter/filter_criteria.h"
#include "platform/rtl/memory_stream.h"

namespace filter_test {

inline std::vector<uint8_t> WrittenFilter(TlxFilterCriteria& criteria, uint8_t version_limit = 0) {
  TMemoryStream stream;
  criteria.SaveToBinaryStream(stream, version_limit);
  return stream.Bytes();
}

inline void ReadFilter(TlxFilterCriteria& criteria, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  criteria.LoadFromBinaryStream(stream);
}

}  // namespace filter_test
