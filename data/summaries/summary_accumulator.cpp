#include "data/summaries/summary_accumulator.h"

#include <algorithm>

#include "data/controller/data_controller_compare_keys.h"
#include "data/storage/data_storage.h"
#include "data/summaries/data_summary_arithmetic.h"

namespace {

// How many records ahead a pass over record buffers asks for them.
constexpr size_t kReadAhead = 8;

}  // namespace

bool TlxSummaryColumn::Gather(const TlxDataStorage& storage, const TlxValueDef& def,
                              const std::vector<int32_t>& records) {
  def_ = nullptr;
  if (def.ValueTypeClass() == lxValueTypeClass<TlxIntegerValueType>())
    kind_ = TKind::kInteger;
  else if (def.ValueTypeClass() == lxValueTypeClass<TlxFloatValueType>())
    kind_ = TKind::kReal;
  else
    return false;
  def_ = &def;
  if (kind_ == TKind::kReal)
    Fill(storage, records, reals_, record_reals_);
  else
    Fill(storage, records, integers_, record_integers_);
  return true;
}

template <class T>
void TlxSummaryColumn::Fill(const TlxDataStorage& storage, const std::vector<int32_t>& records, std::vector<T>& values,
                            std::vector<T>& by_record) {
  // The record buffers are read front to back, which keeps the reads of a
  // list in view order (sorted or grouped) off scattered memory.
  const TlxStoredColumn stored(storage, *def_);
  nulls_.resize(records.size());
  values.resize(records.size());
  if (std::is_sorted(records.begin(), records.end())) {
    // The list in record order (no sorting, no grouping): one pass.
    for (size_t position = 0; position < records.size(); ++position) {
      if (position + kReadAhead < records.size())
        stored.Prefetch(records[position + kReadAhead]);
      const uint8_t* data = stored.DataAt(records[position]);
      nulls_[position] = data == nullptr ? 1 : 0;
      values[position] = data == nullptr ? T{} : lxLoadUnaligned<T>(data);
    }
    return;
  }
  const auto record_count = static_cast<size_t>(storage.RecordCount());
  record_nulls_.resize(record_count);
  by_record.resize(record_count);
  for (size_t record = 0; record < record_count; ++record) {
    if (record + kReadAhead < record_count)
      stored.Prefetch(static_cast<int32_t>(record + kReadAhead));
    const uint8_t* data = stored.DataAt(static_cast<int32_t>(record));
    record_nulls_[record] = data == nullptr ? 1 : 0;
    by_record[record] = data == nullptr ? T{} : lxLoadUnaligned<T>(data);
  }
  for (size_t position = 0; position < records.size(); ++position) {
    const auto record = static_cast<size_t>(records[position]);
    nulls_[position] = record_nulls_[record];
    values[position] = by_record[record];
  }
}

bool TlxSummaryAccumulator::Begin(TlxSummaryKind kind, bool null_ignore, const TlxSummaryColumn& column,
                                  const Variant& value, int32_t count) {
  column_ = &column;
  kind_ = kind;
  null_ignore_ = null_ignore;
  count_ = count;
  integer_ = 0;
  real_ = 0;
  state_ = TState::kEmpty;
  if (kind == skNone || kind == skCount || value.IsEmpty())
    return true;
  const bool integer_column = column.Kind() == TlxSummaryColumn::TKind::kInteger;
  const bool summing = kind == skSum || kind == skAverage;
  if (value.Type() == varDouble && (summing || !integer_column)) {
    state_ = TState::kReal;
    real_ = value.RealBits();
    return true;
  }
  const bool whole = value.Type() == varInteger || (summing && value.Type() == varInt64);
  if (whole && (summing || integer_column)) {
    state_ = TState::kInteger;
    integer_ = value.IntegerBits();
    return true;
  }
  return false;
}

void TlxSummaryAccumulator::AddRange(int32_t first, int32_t last) {
  if (kind_ == skNone)
    return;
  int32_t position = first;
  if (kind_ == skCount) {
    for (; position <= last; ++position)
      count_ += null_ignore_ && column_->IsNull(position) ? 0 : 1;
    return;
  }
  const bool real_column = column_->Kind() == TlxSummaryColumn::TKind::kReal;
  if (real_column && (kind_ == skMin || kind_ == skMax)) {
    AddRealExtremes(position, last);
    return;
  }
  const bool real_sum = (kind_ == skSum || kind_ == skAverage) && real_column;
  // Until a real sum has become a double, the general steps.
  while (real_sum && position <= last && state_ != TState::kReal)
    Add(position++);
  if (real_sum) {
    // The common run: a real sum going on, one addition per value.
    for (; position <= last; ++position) {
      if (column_->IsNull(position)) {
        count_ += null_ignore_ ? 0 : 1;
        continue;
      }
      ++count_;
      real_ += column_->Real(position);
    }
    return;
  }
  for (; position <= last; ++position)
    Add(position);
}

// The steps of Add for a minimum or maximum of a real column, in one loop:
// the running value is a double or nothing yet.
void TlxSummaryAccumulator::AddRealExtremes(int32_t first, int32_t last) {
  const int wanted = kind_ == skMin ? -1 : 1;
  for (int32_t position = first; position <= last; ++position) {
    if (column_->IsNull(position)) {
      count_ += null_ignore_ ? 0 : 1;
      continue;
    }
    ++count_;
    const double real = column_->Real(position);
    if (state_ == TState::kEmpty) {
      state_ = TState::kReal;
      real_ = real;
    } else if (CompareReals(real, real_) == wanted) {
      real_ = real;
    }
  }
}

void TlxSummaryAccumulator::Add(int32_t position) {
  const bool null = column_->IsNull(position);
  if (null && null_ignore_)
    return;
  ++count_;
  if (kind_ == skCount)
    return;
  if (null) {
    // A sum or average that starts on a null starts from the integer 0.
    if (state_ == TState::kEmpty && (kind_ == skSum || kind_ == skAverage))
      state_ = TState::kInteger;
    return;
  }
  if (column_->Kind() == TlxSummaryColumn::TKind::kReal)
    AddReal(column_->Real(position));
  else
    AddInteger(column_->Integer(position));
}

void TlxSummaryAccumulator::AddReal(double real) {
  if (state_ == TState::kEmpty) {
    state_ = TState::kReal;
    real_ = real;
    return;
  }
  switch (kind_) {
    case skSum:
    case skAverage:
      real_ = (state_ == TState::kInteger ? static_cast<double>(integer_) : real_) + real;
      state_ = TState::kReal;
      break;
    case skMin:
      if (CompareReals(real, real_) < 0)
        real_ = real;
      break;
    case skMax:
      if (CompareReals(real, real_) > 0)
        real_ = real;
      break;
    default:
      break;
  }
}

void TlxSummaryAccumulator::AddInteger(int64_t integer) {
  if (state_ == TState::kEmpty) {
    state_ = TState::kInteger;
    integer_ = integer;
    return;
  }
  switch (kind_) {
    case skSum:
    case skAverage:
      if (state_ == TState::kReal) {
        real_ += static_cast<double>(integer);
      } else if (int64_t sum = 0; !__builtin_add_overflow(integer_, integer, &sum)) {
        integer_ = sum;
      } else {
        real_ = static_cast<double>(integer_) + static_cast<double>(integer);
        state_ = TState::kReal;
      }
      break;
    case skMin:
      integer_ = std::min(integer_, integer);
      break;
    case skMax:
      integer_ = std::max(integer_, integer);
      break;
    default:
      break;
  }
}

void TlxSummaryAccumulator::End(Variant& value, int32_t& count) const {
  count = count_;
  if (kind_ == skNone || kind_ == skCount)
    return;
  if (state_ == TState::kInteger)
    value = lxSummaryIntegerResult(integer_);
  else if (state_ == TState::kReal)
    value = Variant(real_);
}
