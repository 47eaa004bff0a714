#include "data/storage/read_errors.h"

#include <algorithm>

void TlxReadErrors::Keep(const void* source, TRead read) {
  if (first_ == nullptr)
    first_ = std::current_exception();
  ++count_;
  const THandler handler{source, read};
  if (std::find(raised_.begin(), raised_.end(), handler) == raised_.end())
    raised_.push_back(handler);
}

bool TlxReadErrors::Asks(const void* source, TRead read) const {
  if (!GaveUpAsking())
    return true;
  return std::find(raised_.begin(), raised_.end(), THandler{source, read}) == raised_.end();
}
