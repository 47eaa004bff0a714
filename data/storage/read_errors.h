#pragma once
// The errors a load meets while it reads records: a program's handler that
// cannot give a value (a dataset's OnCalcFields, a field's OnGetText for a
// text the controller keeps) raises for one record, and the load goes on
// with the next. The record is listed with what could be read; the values
// the handler could not give stay empty. The first error is raised to the
// load's caller once the load is whole, with how many more followed.
//
// A handler that raises at every record must not make a load slow: each
// raise costs far more than a read. A handler is asked until it has raised
// kRaisesAskedPerLoad times in one load; after that the load leaves its
// values empty without asking it again.

#include <cstddef>
#include <exception>
#include <vector>

class TlxReadErrors {
 public:
  static constexpr size_t kRaisesAskedPerLoad = 8;

  // What a handler reads: a record's calculated values, or one value of a
  // def, or its text.
  enum class TRead { kRecord, kValue, kText };

  // Keeps the error being handled (call from a catch block), raised by the
  // handler of `read` for `source` (a dataset, a value def).
  void Keep(const void* source, TRead read = TRead::kRecord);
  // Whether that handler is still asked in this load.
  bool Asks(const void* source, TRead read = TRead::kRecord) const;
  bool Any() const { return first_ != nullptr; }
  const std::exception_ptr& First() const { return first_; }
  // How many errors followed the first.
  size_t Following() const { return count_ == 0 ? 0 : count_ - 1; }
  // Whether some handler is no longer asked: more may have followed than
  // were counted.
  bool GaveUpAsking() const { return count_ >= kRaisesAskedPerLoad; }

 private:
  std::exception_ptr first_;
  size_t count_ = 0;
  struct THandler {
    const void* source;
    TRead read;
    bool operator==(const THandler&) const = default;
  };
  std::vector<THandler> raised_;
};
