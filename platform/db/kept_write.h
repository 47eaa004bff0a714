#pragma once
// A write whose refusal after the store must give back the whole working
// copy as the write found it: a field's write whose OnChange handler may
// write other fields before it raises, or a control's writes that it reads
// back once they ended. While one is under way, the dataset logs the value
// of every slot the writes change (TRecordUndoLog), so that nothing is
// copied that no write touches. Lives on the stack of the write; kept writes
// nest as the writes do.

#include <cstddef>
#include <cstdint>

class TDataSet;
class TField;

class TKeptWrite {
 public:
  // `field` is the field whose write this is; none for a control's writes.
  TKeptWrite(TDataSet& dataset, const TField* field);
  ~TKeptWrite();
  TKeptWrite(const TKeptWrite&) = delete;
  TKeptWrite& operator=(const TKeptWrite&) = delete;

 private:
  friend class TDataSet;

  // Null once the dataset is gone: a handler may free it.
  TDataSet* dataset_;
  const TField* field_;
  TKeptWrite* outer_ = nullptr;
  // Where the dataset's undo log stood when the write began.
  size_t log_start_ = 0;
  // The working copy the write went into, and its modified mark then.
  uint64_t working_copy_ = 0;
  bool modified_ = false;
};
