#pragma once
// The errors a load meets while it reads records: a program's handler that
// cannot give a value (a dataset's OnCalcFields, a field's OnGetText for a
// text the controller keeps) raises for one record, and the load goes on
// with the next. The record is listed with what could be read; the values
// the handler could not give stay empty. The first error is raised to the
// load's caller once the load is whole, with how many more followed.
//
// A handler that raises at every record must not make a load slow: each
// raise costs far more than a read. Each handler is counted on its own,
// and only its raises in a row: one that has raised kRaisesInARowAsked
// times with no value given between is not asked again in this load, its
// values are left empty, and the records it was not asked for are counted
// for the report. A handler that raises at scattered records gives a value
// between its raises and is asked at every record.
//
// A load that meets no error pays for none of this: until the first raise
// a read is the handler's call inside a try, which costs nothing that does
// not raise, and one test of a counter.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

#include "platform/rtl/exceptions.h"

class TlxReadErrors {
 public:
  static constexpr size_t kRaisesInARowAsked = 8;

  // What a handler reads: a record's calculated values, or one value of a
  // def, or its text.
  enum class TRead { kRecord, kValue, kText };

  // Answers `read()`, the read of the handler of `what` for `source` (a
  // dataset, a value def). Its error is kept and `empty()` answered; a
  // handler given up is not asked, and `empty()` answered.
  template <class Read, class Empty>
  auto ReadKeepingError(const void* source, TRead what, Read read, Empty empty) -> decltype(read());
  // As ReadKeepingError, for a caller that found no handler raised in this
  // load yet (NoneRaised) and reads a run of values on that finding: no
  // handler is given up, and none has raises in a row to end.
  template <class Read, class Empty>
  auto ReadWhileNoneRaised(const void* source, TRead what, Read read, Empty empty) -> decltype(read());
  bool NoneRaised() const { return count_ == 0; }

  // For a caller that runs the handler itself: whether the handler is
  // still asked in this load; the error being handled (call from a catch
  // block); a read that gave its value, which ends the handler's raises in
  // a row; a record the handler was not asked for.
  bool Asks(const void* source, TRead what = TRead::kRecord) const;
  void Keep(const void* source, TRead what = TRead::kRecord);
  void Passed(const void* source, TRead what = TRead::kRecord) {
    if (count_ != 0)
      PassedAfterRaises(source, what);
  }
  void LeftUnasked(const void* source, TRead what = TRead::kRecord);

  bool Any() const { return first_ != nullptr; }
  const std::exception_ptr& First() const { return first_; }
  // How many errors followed the first.
  size_t Following() const { return count_ == 0 ? 0 : count_ - 1; }
  // Whether some handler is no longer asked.
  bool GaveUpAsking() const { return given_up_ != 0; }
  // How many records some handler given up was not asked for. From its
  // last raise on a handler is asked for no record of the load, so the
  // handler given up first left out every record any other one left out.
  size_t RecordsLeftUnasked() const;

 private:
  struct THandler {
    const void* source;
    TRead what;
    size_t raises_in_a_row = 0;
    size_t records_left_unasked = 0;
    bool Is(const void* other, TRead other_what) const { return source == other && what == other_what; }
    bool GivenUp() const { return raises_in_a_row >= kRaisesInARowAsked; }
  };

  THandler* Find(const void* source, TRead what);
  const THandler* Find(const void* source, TRead what) const;
  void PassedAfterRaises(const void* source, TRead what);
  template <class Read, class Empty>
  auto ReadAfterRaises(const void* source, TRead what, Read read, Empty empty) -> decltype(read());

  std::exception_ptr first_;
  size_t count_ = 0;
  size_t given_up_ = 0;
  // The handlers that raised in this load.
  std::vector<THandler> raised_;
};

template <class Read, class Empty>
auto TlxReadErrors::ReadKeepingError(const void* source, TRead what, Read read, Empty empty) -> decltype(read()) {
  if (count_ != 0) [[unlikely]]
    return ReadAfterRaises(source, what, read, empty);
  return ReadWhileNoneRaised(source, what, read, empty);
}

template <class Read, class Empty>
auto TlxReadErrors::ReadWhileNoneRaised(const void* source, TRead what, Read read, Empty empty) -> decltype(read()) {
  try {
    return read();
  } catch (const Exception&) {
    Keep(source, what);
    return empty();
  }
}

template <class Read, class Empty>
auto TlxReadErrors::ReadAfterRaises(const void* source, TRead what, Read read, Empty empty) -> decltype(read()) {
  THandler* handler = Find(source, what);
  if (handler != nullptr && handler->GivenUp()) {
    ++handler->records_left_unasked;
    return empty();
  }
  try {
    auto value = read();
    // Found again: a handler's raise may add to the list, which moves it.
    if (handler != nullptr)
      PassedAfterRaises(source, what);
    return value;
  } catch (const Exception&) {
    Keep(source, what);
    return empty();
  }
}
