#include "data/summaries/summary_accumulator.h"

#include <algorithm>

#include "data/controller/data_controller_compare_keys.h"
#include "data/storage/data_storage.h"
#include "data/summaries/data_summary_arithmetic.h"
#include "platform/rtl/exceptions.h"

namespace {

// How many records ahead a pass over record buffers asks for them.
constexpr size_t kReadAhead = 8;

}  // namespace

bool TlxSummaryColumn::Gather(const TlxDataStorage& storage, const TlxValueDef& def,
                              const std::vector<int32_t>& records) {
  def_ = nullptr;
  const TlxValueTypeClass type = def.ValueTypeClass();
  if (type == lxValueTypeClass<TlxIntegerValueType>())
    kind_ = TKind::kInteger;
  else if (type == lxValueTypeClass<TlxLargeIntValueType>())
    kind_ = TKind::kLargeInt;
  else if (type == lxValueTypeClass<TlxCurrencyValueType>())
    kind_ = TKind::kCurrency;
  else if (type == lxValueTypeClass<TlxFloatValueType>())
    kind_ = TKind::kReal;
  else if (type == lxValueTypeClass<TlxFMTBcdValueType>())
    kind_ = TKind::kDecimal;
  else
    return false;
  def_ = &def;
  if (kind_ == TKind::kReal)
    Fill<double>(storage, records, reals_, record_reals_);
  else if (kind_ == TKind::kInteger)
    Fill<int32_t>(storage, records, integers_, record_integers_);
  else if (kind_ == TKind::kDecimal)
    FillDecimals(storage, records);
  else
    Fill<int64_t>(storage, records, integers_, record_integers_);
  return true;
}

template <class Stored, class T>
void TlxSummaryColumn::Fill(const TlxDataStorage& storage, const std::vector<int32_t>& records, std::vector<T>& values,
                            std::vector<T>& by_record) {
  // The record buffers are read front to back, which keeps the reads of a
  // list in view order (sorted or grouped) off scattered memory.
  const TlxStoredColumn stored(storage, *def_);
  const auto read = [](const uint8_t* data) { return data == nullptr ? T{} : T(lxLoadUnaligned<Stored>(data)); };
  nulls_.resize(records.size());
  values.resize(records.size());
  if (std::is_sorted(records.begin(), records.end())) {
    // The list in record order (no sorting, no grouping): one pass.
    for (size_t position = 0; position < records.size(); ++position) {
      if (position + kReadAhead < records.size())
        stored.Prefetch(records[position + kReadAhead]);
      const uint8_t* data = stored.DataAt(records[position]);
      nulls_[position] = data == nullptr ? 1 : 0;
      values[position] = read(data);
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
    by_record[record] = read(data);
  }
  for (size_t position = 0; position < records.size(); ++position) {
    const auto record = static_cast<size_t>(records[position]);
    nulls_[position] = record_nulls_[record];
    values[position] = by_record[record];
  }
}

void TlxSummaryColumn::FillDecimals(const TlxDataStorage& storage, const std::vector<int32_t>& records) {
  Fill<TBcd>(storage, records, decimals_, record_decimals_);
  // Every addition takes the decimal as a double: converted once here.
  reals_.resize(decimals_.size());
  for (size_t position = 0; position < decimals_.size(); ++position)
    reals_[position] = nulls_[position] != 0 ? 0.0 : BcdToDouble(decimals_[position]);
}

bool TlxSummaryAccumulator::Begin(TlxSummaryKind kind, bool null_ignore, const TlxSummaryColumn& column,
                                  const Variant& value, int32_t count) {
  column_ = &column;
  counted_ = nullptr;
  kind_ = kind;
  null_ignore_ = null_ignore;
  count_ = count;
  integer_ = 0;
  integer_is_wide_ = false;
  real_ = 0;
  decimal_ = TBcd{};
  state_ = TState::kEmpty;
  // The extremes of decimals compare their digits: the Variant path's.
  if ((kind == skMin || kind == skMax) && column.Kind() == TlxSummaryColumn::TKind::kDecimal)
    return false;
  if (kind == skNone || kind == skCount || value.IsEmpty())
    return true;
  // The running value of an earlier run of the same item: its type is one
  // the Variant arithmetic reaches from this column's values.
  const TlxSummaryColumn::TKind column_kind = column.Kind();
  const bool summing = kind == skSum || kind == skAverage;
  if (value.Type() == VarFMTBcd()) {
    if (!summing || column_kind != TlxSummaryColumn::TKind::kDecimal)
      return false;
    state_ = TState::kDecimal;
    decimal_ = value.BcdValue();
    real_ = BcdToDouble(decimal_);
    return true;
  }
  switch (value.Type()) {
    case varDouble:
      if (!summing && column_kind != TlxSummaryColumn::TKind::kReal)
        return false;
      state_ = TState::kReal;
      real_ = value.RealBits();
      return true;
    case varInteger:
    case varInt64:
      if (!summing && column_kind != (value.Type() == varInteger ? TlxSummaryColumn::TKind::kInteger
                                                                 : TlxSummaryColumn::TKind::kLargeInt))
        return false;
      state_ = TState::kInteger;
      integer_ = value.IntegerBits();
      integer_is_wide_ = value.Type() == varInt64;
      return true;
    case varCurrency:
      if (column_kind != TlxSummaryColumn::TKind::kCurrency)
        return false;
      state_ = TState::kCurrency;
      integer_ = value.IntegerBits();
      return true;
    default:
      return false;
  }
}

void TlxSummaryAccumulator::AddRange(int32_t first, int32_t last) {
  if (kind_ == skNone)
    return;
  if (counted_ != nullptr) {
    const std::vector<uint8_t>& counted = *counted_;
    for (int32_t position = first; position <= last; ++position)
      if (counted[static_cast<size_t>(position)] != 0)
        Add(position);
    return;
  }
  int32_t position = first;
  if (kind_ == skCount) {
    for (; position <= last; ++position)
      count_ += null_ignore_ && column_->IsNull(position) ? 0 : 1;
    return;
  }
  const bool real_column = column_->Kind() == TlxSummaryColumn::TKind::kReal;
  if (column_->Kind() == TlxSummaryColumn::TKind::kDecimal) {
    for (; position <= last; ++position)
      Add(position);
    return;
  }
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
  const bool whole_sum = (kind_ == skSum || kind_ == skAverage) && column_->IsWhole() &&
                         column_->Kind() != TlxSummaryColumn::TKind::kCurrency;
  // Until a whole sum has a running value, the general steps.
  while (whole_sum && position <= last && state_ == TState::kEmpty)
    Add(position++);
  if (whole_sum && state_ == TState::kInteger)
    position = AddWholeRun(position, last);
  for (; position <= last; ++position)
    Add(position);
}

// The common run of a whole-number sum: one checked addition per value.
// Returns the place after the last one added, short of `last` when the sum
// left 64 bits and became a double.
int32_t TlxSummaryAccumulator::AddWholeRun(int32_t first, int32_t last) {
  int64_t sum = integer_;
  bool added = false;
  int32_t position = first;
  for (; position <= last; ++position) {
    if (column_->IsNull(position)) {
      count_ += null_ignore_ ? 0 : 1;
      continue;
    }
    int64_t next = 0;
    if (__builtin_add_overflow(sum, column_->Integer(position), &next))
      break;
    sum = next;
    ++count_;
    added = true;
  }
  integer_ = sum;
  integer_is_wide_ = integer_is_wide_ && !added;
  return position;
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
  if (state_ == TState::kNull)
    return;  // a sum that could not be formed stays null
  switch (column_->Kind()) {
    case TlxSummaryColumn::TKind::kReal:
      AddReal(column_->Real(position));
      break;
    case TlxSummaryColumn::TKind::kCurrency:
      AddCurrency(column_->Integer(position));
      break;
    case TlxSummaryColumn::TKind::kDecimal:
      AddDecimal(position);
      break;
    default:
      AddInteger(column_->Integer(position));
      break;
  }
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
    integer_is_wide_ = column_->Kind() == TlxSummaryColumn::TKind::kLargeInt;
    return;
  }
  switch (kind_) {
    case skSum:
    case skAverage:
      integer_is_wide_ = false;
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

void TlxSummaryAccumulator::AddCurrency(int64_t raw) {
  if (state_ == TState::kEmpty) {
    state_ = TState::kCurrency;
    integer_ = raw;
    return;
  }
  switch (kind_) {
    case skSum:
    case skAverage: {
      int64_t sum = 0;
      if (state_ == TState::kCurrency && !__builtin_add_overflow(integer_, raw, &sum)) {
        integer_ = sum;
        break;
      }
      // A sum that started on a null (the integer 0), or that leaves the
      // currency range: the Variant arithmetic decides, once.
      const Variant result = lxSummaryAddOrNull(RunningValue(), Variant(Currency::FromRaw(raw)));
      if (result.Type() == varCurrency) {
        state_ = TState::kCurrency;
        integer_ = result.IntegerBits();
      } else if (result.Type() == varDouble) {
        state_ = TState::kReal;
        real_ = result.RealBits();
      } else {
        state_ = TState::kNull;
      }
      break;
    }
    case skMin:
      integer_ = std::min(integer_, raw);
      break;
    case skMax:
      integer_ = std::max(integer_, raw);
      break;
    default:
      break;
  }
}

// Sums only (the extremes of decimals take the Variant path). The Variant
// arithmetic adds a decimal as a double and rounds the sum back to a
// decimal every time; the same steps here, without a Variant per value.
void TlxSummaryAccumulator::AddDecimal(int32_t position) {
  if (state_ == TState::kEmpty) {
    state_ = TState::kDecimal;
    decimal_ = column_->Decimal(position);
    real_ = column_->Real(position);
    return;
  }
  const double running = state_ == TState::kInteger ? static_cast<double>(integer_) : real_;
  try {
    decimal_ = DoubleToBcd(running + column_->Real(position));
  } catch (const EVariantError&) {
    state_ = TState::kNull;
    return;
  } catch (const EConvertError&) {
    state_ = TState::kNull;
    return;
  }
  real_ = BcdToDouble(decimal_);
  state_ = TState::kDecimal;
}

Variant TlxSummaryAccumulator::RunningValue() const {
  switch (state_) {
    case TState::kInteger:
      return integer_is_wide_ ? Variant(integer_) : lxSummaryIntegerResult(integer_);
    case TState::kReal:
      return Variant(real_);
    case TState::kCurrency:
      return Variant(Currency::FromRaw(integer_));
    case TState::kDecimal:
      return Variant::FromBcd(decimal_);
    case TState::kNull:
      return Variant::Null();
    case TState::kEmpty:
      break;
  }
  return Variant();
}

void TlxSummaryAccumulator::End(Variant& value, int32_t& count) const {
  count = count_;
  if (kind_ == skNone || kind_ == skCount || state_ == TState::kEmpty)
    return;
  value = RunningValue();
}
