#pragma once
// Summaries over a number column without a Variant per record. The column's
// values are gathered once in view order (the passes over the groups then
// read a compact array front to back instead of scattered record buffers),
// and an accumulator
// continues an item's running value and count exactly as the Variant
// arithmetic would: the same additions in the same order, the same result
// types (a sum that starts on a null is the integer 0, a whole-number sum
// widens to 64 bits and then to a double when it overflows; a decimal sum
// is rounded to the decimal's digits after every addition).

#include <cstdint>
#include <memory>
#include <vector>

#include "data/summaries/data_summary_items.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/variant.h"

class TlxDataStorage;
class TlxValueDef;

class TlxSummaryColumn {
 public:
  // The stored number types with a reading: doubles; whole numbers of 16,
  // 32 and 64 bits (kInteger; the 64-bit ones keep their width as values,
  // kLargeInt); currency as its raw count of ten-thousandths; decimals, kept
  // as they are and as the doubles the arithmetic adds.
  enum class TKind : uint8_t { kReal, kInteger, kLargeInt, kCurrency, kDecimal };

  // Reads the values of the records listed, by their place in the list;
  // false when the def's type has no such reading. A column gathers again
  // and again into the memory it already has: fresh memory of this size
  // costs more than the reading.
  bool Gather(const TlxDataStorage& storage, const TlxValueDef& def, const std::vector<int32_t>& records);

  const TlxValueDef* Def() const { return def_; }
  TKind Kind() const { return kind_; }
  bool IsWhole() const { return kind_ != TKind::kReal && kind_ != TKind::kDecimal; }
  bool IsNull(int32_t position) const { return nulls_[static_cast<size_t>(position)] != 0; }
  // Doubles, and the decimals as doubles.
  double Real(int32_t position) const { return reals_[static_cast<size_t>(position)]; }
  const TBcd& Decimal(int32_t position) const { return decimals_[static_cast<size_t>(position)]; }
  // Whole numbers, and the raw currency values.
  int64_t Integer(int32_t position) const { return integers_[static_cast<size_t>(position)]; }

 private:
  template <class Stored, class T>
  void Fill(const TlxDataStorage& storage, const std::vector<int32_t>& records, std::vector<T>& values,
            std::vector<T>& by_record);

  void FillDecimals(const TlxDataStorage& storage, const std::vector<int32_t>& records);

  const TlxValueDef* def_ = nullptr;
  TKind kind_ = TKind::kReal;
  std::vector<uint8_t> nulls_;
  std::vector<double> reals_;
  std::vector<int64_t> integers_;
  std::vector<TBcd> decimals_;
  // The values in record order, read front to back first.
  std::vector<uint8_t> record_nulls_;
  std::vector<double> record_reals_;
  std::vector<int64_t> record_integers_;
  std::vector<TBcd> record_decimals_;
};

class TlxSummaryAccumulator {
 public:
  // False when the kind or the running value is one this accumulator does
  // not continue (the caller then takes the Variant path for the item).
  bool Begin(TlxSummaryKind kind, bool null_ignore, const TlxSummaryColumn& column, const Variant& value,
             int32_t count);
  // Adds only the places flagged in `counted` (the selected records), by
  // place in the gathered list; the flags outlive the accumulator.
  void CountOnly(const std::vector<uint8_t>& counted) { counted_ = &counted; }
  // Adds the values at the places first to last of the gathered list.
  void AddRange(int32_t first, int32_t last);
  void End(Variant& value, int32_t& count) const;

 private:
  // kNull: a sum that could not be formed, null from then on.
  enum class TState : uint8_t { kEmpty, kInteger, kReal, kCurrency, kDecimal, kNull };

  void Add(int32_t position);
  void AddRealExtremes(int32_t first, int32_t last);
  int32_t AddWholeRun(int32_t first, int32_t last);
  void AddReal(double real);
  void AddInteger(int64_t integer);
  void AddCurrency(int64_t raw);
  void AddDecimal(int32_t position);
  Variant RunningValue() const;

  const TlxSummaryColumn* column_ = nullptr;
  const std::vector<uint8_t>* counted_ = nullptr;
  TlxSummaryKind kind_ = skNone;
  bool null_ignore_ = false;
  TState state_ = TState::kEmpty;
  // The running whole number or raw currency value; a 64-bit value taken
  // as it is (not a sum of two) stays a 64-bit Variant, as the Variant
  // path keeps it.
  int64_t integer_ = 0;
  bool integer_is_wide_ = false;
  double real_ = 0;
  // The running decimal; real_ holds it as a double.
  TBcd decimal_{};
  int32_t count_ = 0;
};
