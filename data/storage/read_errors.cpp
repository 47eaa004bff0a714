/*
 * Keeps one entry for each pair of source and read kind that has raised, found by linear search.
 * Keep counts the entry's raises in a row, a read that passes sets them back to zero, and Asks
 * answers false once they reach the limit.
 */
#include "data/storage/read_errors.h"

#include <utility>

const TlxReadErrors::THandler* TlxReadErrors::Find(const void* source, TRead what) const {
  const auto found =
      std::find_if(raised_.begin(), raised_.end(), [&](const THandler& handler) { return handler.Is(source, what); });
  return found == raised_.end() ? nullptr : &*found;
}

TlxReadErrors::THandler* TlxReadErrors::Find(const void* source, TRead what) {
  return const_cast<THandler*>(std::as_const(*this).Find(source, what));
}

void TlxReadErrors::Keep(const void* source, TRead what) {
  if (first_ == nullptr)
    first_ = std::current_exception();
  ++count_;
  THandler* handler = Find(source, what);
  if (handler == nullptr)
    handler = &raised_.emplace_back(THandler{source, what});
  // An entry at the limit is not counted further, so given_up_ grows once per entry, at its eighth
  // raise in a row.
  if (handler->GivenUp())
    return;
  ++handler->raises_in_a_row;
  if (handler->GivenUp())
    ++given_up_;
}

bool TlxReadErrors::Asks(const void* source, TRead what) const {
  if (given_up_ == 0)
    return true;
  const THandler* handler = Find(source, what);
  return handler == nullptr || !handler->GivenUp();
}

// A handler given up stays so: it was not asked since.
void TlxReadErrors::PassedAfterRaises(const void* source, TRead what) {
  THandler* handler = Find(source, what);
  if (handler != nullptr && !handler->GivenUp())
    handler->raises_in_a_row = 0;
}

void TlxReadErrors::LeftUnasked(const void* source, TRead what) {
  if (THandler* handler = Find(source, what))
    ++handler->records_left_unasked;
}

size_t TlxReadErrors::RecordsLeftUnasked() const {
  size_t most = 0;
  // The maximum, not the sum, since several handlers can leave out the same record: 5 and 3 give
  // 5.
  for (const THandler& handler : raised_)
    most = std::max(most, handler.records_left_unasked);
  return most;
}
