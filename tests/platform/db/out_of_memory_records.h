#pragma once
// Makes a TFailingRecords dataset run out of memory, once, at the record
// it cannot read while armed: its OnCalcFields throws std::bad_alloc for
// the record named `bad_name` and disarms. A load collects a program
// handler's error and goes on; this one it cannot collect, and it ends
// part-way.

#include <new>
#include <string>

#include "tests/platform/db/failing_records.h"

namespace db_test {

inline void RunOutOfMemoryAtTheBadRecord(TFailingRecords& data) {
  data.cds.OnCalcFields = [&data](TDataSet*) {
    const std::string text = data.name->AsString();
    if (data.armed && text == data.bad_name) {
      data.armed = false;
      ++data.raises;
      throw std::bad_alloc();
    }
    data.anzeige->SetAsString("[" + text + "]");
  };
}

}  // namespace db_test
