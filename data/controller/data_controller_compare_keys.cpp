#include "data/controller/data_controller_compare_keys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>

#include "data/storage/data_storage.h"
#include "platform/rtl/invariant.h"

namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

uint64_t SignedKey(int64_t value) { return static_cast<uint64_t>(value) ^ kSignBit; }

// The unsigned order of the keys is the order of CompareReals: -0 equals
// +0, and every NaN is equal to every other and after all numbers.
uint64_t RealKey(double value) {
  if (value != value)
    return std::numeric_limits<uint64_t>::max();
  if (value == 0)
    value = 0.0;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

using TKeyReader = uint64_t (*)(const void* value);

// Only the exact built-in classes: a descendant may order its values its own way.
std::optional<TKeyReader> NumberKeyReaderFor(TlxValueTypeClass type) {
  if (type == lxValueTypeClass<TlxSmallintValueType>())
    return [](const void* value) { return SignedKey(lxLoadUnaligned<int16_t>(value)); };
  if (type == lxValueTypeClass<TlxIntegerValueType>())
    return [](const void* value) { return SignedKey(lxLoadUnaligned<int32_t>(value)); };
  if (type == lxValueTypeClass<TlxWordValueType>())
    return [](const void* value) { return uint64_t{lxLoadUnaligned<uint16_t>(value)}; };
  if (type == lxValueTypeClass<TlxBooleanValueType>())
    return [](const void* value) { return uint64_t{lxLoadUnaligned<uint8_t>(value) != 0}; };
  if (type == lxValueTypeClass<TlxLargeIntValueType>() || type == lxValueTypeClass<TlxCurrencyValueType>())
    return [](const void* value) { return SignedKey(lxLoadUnaligned<int64_t>(value)); };
  if (type == lxValueTypeClass<TlxFloatValueType>() || type == lxValueTypeClass<TlxDateTimeValueType>())
    return [](const void* value) { return RealKey(lxLoadUnaligned<double>(value)); };
  return std::nullopt;
}

template <class T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

struct TKeyedRecord {
  uint64_t Key;
  int32_t Record;
};

// A stable least-significant-byte radix sort; bytes that every key shares
// take no pass.
void RadixSortByKey(std::vector<TKeyedRecord>& items) {
  const size_t count = items.size();
  if (count < 2)
    return;
  std::vector<std::array<uint32_t, 256>> histograms(8);
  for (std::array<uint32_t, 256>& histogram : histograms)
    histogram.fill(0);
  for (const TKeyedRecord& item : items)
    for (size_t byte = 0; byte < 8; ++byte)
      ++histograms[byte][(item.Key >> (8 * byte)) & 0xFF];
  std::vector<TKeyedRecord> buffer(count);
  for (size_t byte = 0; byte < 8; ++byte) {
    std::array<uint32_t, 256>& histogram = histograms[byte];
    if (histogram[(items[0].Key >> (8 * byte)) & 0xFF] == count)
      continue;
    uint32_t offset = 0;
    for (uint32_t& slot : histogram) {
      const uint32_t size = slot;
      slot = offset;
      offset += size;
    }
    for (const TKeyedRecord& item : items)
      buffer[histogram[(item.Key >> (8 * byte)) & 0xFF]++] = item;
    items.swap(buffer);
  }
}

// How many records ahead a pass over scattered record memory asks for it.
constexpr size_t kReadAhead = 8;

// The ranks' radix sort goes by digits of up to 11 bits.
constexpr int32_t kRankDigitBits = 11;
constexpr uint64_t kRankDigits = uint64_t{1} << kRankDigitBits;

}  // namespace

void TlxSortKeys::Begin(int32_t record_count) {
  record_count_ = record_count;
  column_count_ = 0;
  first_in_order_ = false;
}

void TlxSortKeys::AddColumn(const TlxDataStorage& storage, const TlxValueDef& def, bool descending,
                            const std::vector<int32_t>& records) {
  if (column_count_ == static_cast<int32_t>(columns_.size()))
    columns_.emplace_back();
  TColumn& column = columns_[static_cast<size_t>(column_count_++)];
  column.Descending = descending;
  column.Type = def.ValueTypeClass();
  const std::optional<TKeyReader> number_key = NumberKeyReaderFor(column.Type);
  const bool text = column.Type == lxValueTypeClass<TlxStringValueType>();
  const bool wide = column.Type == lxValueTypeClass<TlxWideStringValueType>();
  column.Kind = number_key || text || wide ? TKind::kNumber : TKind::kTyped;
  column.TextRanks = nullptr;
  const size_t size = static_cast<size_t>(record_count_);
  uint8_t* nulls = column.Nulls.Reserve(size);
  const TlxStoredColumn stored(storage, def);
  if (text || wide) {
    TlxTextRanks& ranks = text_ranks_[&def];
    ranks.Update(stored, wide, records, record_count_, nulls, column.Keys.Reserve(size));
    column.TextRanks = &ranks;
    return;
  }
  uint64_t* keys = number_key ? column.Keys.Reserve(size) : nullptr;
  const void** values = number_key ? nullptr : column.Values.Reserve(size);
  for (size_t i = 0; i < records.size(); ++i) {
    if (i + kReadAhead < records.size())
      stored.Prefetch(records[i + kReadAhead]);
    const int32_t record = records[i];
    const size_t at = static_cast<size_t>(record);
    const uint8_t* data = stored.DataAt(record);
    nulls[at] = data == nullptr ? 1 : 0;
    if (data == nullptr)
      continue;
    const void* value = column.Type->AdjustValuePointer(data);
    if (keys != nullptr)
      keys[at] = (*number_key)(value);
    else
      values[at] = value;
  }
}

bool TlxSortKeys::AddTextKeyColumn(const TlxDataStorage& storage, const TlxValueDef& def, bool descending,
                                   const TlxTextKeyRule& rule, const std::vector<int32_t>& records) {
  const TlxValueTypeClass type = def.ValueTypeClass();
  const bool wide = type == lxValueTypeClass<TlxWideStringValueType>();
  if (!wide && type != lxValueTypeClass<TlxStringValueType>())
    return false;
  if (column_count_ == static_cast<int32_t>(columns_.size()))
    columns_.emplace_back();
  TColumn& column = columns_[static_cast<size_t>(column_count_)];
  const size_t size = static_cast<size_t>(record_count_);
  uint8_t* nulls = column.Nulls.Reserve(size);
  TlxTextSortKeys& text_keys = text_keys_[&def];
  if (!text_keys.Update(TlxStoredColumn(storage, def), wide, rule, records, record_count_, nulls))
    return false;
  ++column_count_;
  column.Kind = TKind::kNumber;
  column.Descending = descending;
  column.Type = type;
  column.TextRanks = nullptr;
  RankByTextKeys(column, text_keys, records);
  return true;
}

void TlxSortKeys::RankByTextKeys(TColumn& column, TlxTextSortKeys& text_keys, const std::vector<int32_t>& records) {
  const std::vector<uint64_t>& kept = text_keys.Ranks();
  uint64_t* ranks = column.Keys.Reserve(static_cast<size_t>(record_count_));
  for (const int32_t record : records)
    ranks[static_cast<size_t>(record)] = kept[static_cast<size_t>(record)];
}

int TlxSortKeys::CompareUndirected(const TColumn& column, int32_t record1, int32_t record2) const {
  const size_t at1 = static_cast<size_t>(record1);
  const size_t at2 = static_cast<size_t>(record2);
  const int null1 = column.Nulls[at1];
  const int null2 = column.Nulls[at2];
  if (null1 != 0 || null2 != 0)
    return null2 - null1;
  switch (column.Kind) {
    case TKind::kNumber:
      return Order(column.Keys[at1], column.Keys[at2]);
    case TKind::kTyped:
      break;
  }
  return column.Type->CompareTypedValues(column.Values[at1], column.Values[at2]);
}

int TlxSortKeys::CompareAt(int32_t column_index, int32_t record1, int32_t record2) const {
  const TColumn& column = columns_[static_cast<size_t>(column_index)];
  const int result = CompareUndirected(column, record1, record2);
  if (column.Descending)
    return (result < 0) - (result > 0);
  return (result > 0) - (result < 0);
}

int TlxSortKeys::Compare(int32_t record1, int32_t record2) const {
  for (int32_t column = 0; column < column_count_; ++column)
    if (const int result = CompareAt(column, record1, record2); result != 0)
      return result;
  return Order(record1, record2);
}

void TlxSortKeys::Sort(std::vector<int32_t>& records) {
  first_in_order_ = false;
  if (column_count_ == 0) {
    std::sort(records.begin(), records.end());
    return;
  }
  if (columns_.front().Kind != TKind::kNumber) {
    std::sort(records.begin(), records.end(), [this](int32_t a, int32_t b) { return Compare(a, b) < 0; });
    return;
  }
  // Starting from the records in index order, stable sorts by each column,
  // the last first, leave them in the order of Compare: every column, then
  // the record index.
  const auto typed = std::find_if(columns_.begin(), columns_.begin() + column_count_,
                                  [](const TColumn& column) { return column.Kind != TKind::kNumber; });
  const bool all_numbers = typed == columns_.begin() + column_count_;
  if (all_numbers && column_count_ > 1) {
    PutInIndexOrder(records);
    for (int32_t column = column_count_ - 1; column >= 0; --column)
      StableSortByNumbers(columns_[static_cast<size_t>(column)], records);
  } else {
    // The first column's sort starts from index order; runs it leaves equal
    // are sorted by every column after it.
    if (!PutInKeptRankOrder(columns_.front(), records)) {
      PutInIndexOrder(records);
      StableSortByNumbers(columns_.front(), records);
    }
    if (!all_numbers)
      SortRunsOfEqualFirstColumn(records);
  }
  first_in_order_ = true;
}

void TlxSortKeys::MarkListed(const std::vector<int32_t>& records) {
  listed_.assign(static_cast<size_t>(record_count_), 0);
  for (int32_t record : records) {
    CheckIndex(record, record_count_, "a record to sort lies in the storage");
    listed_[static_cast<size_t>(record)] = 1;
  }
}

void TlxSortKeys::PutInIndexOrder(std::vector<int32_t>& records) {
  if (std::is_sorted(records.begin(), records.end()))
    return;
  MarkListed(records);
  records.clear();
  for (int32_t record = 0; record < record_count_; ++record)
    if (listed_[static_cast<size_t>(record)] != 0)
      records.push_back(record);
}

// Turning a sort by a text column (or sorting by it again) costs a pass
// over the records instead of a sort: the ranks keep the records in
// ascending order, equal texts by index, and descending takes their runs
// of equal ranks from the last, each run still by index.
bool TlxSortKeys::PutInKeptRankOrder(const TColumn& column, std::vector<int32_t>& records) {
  if (column.TextRanks == nullptr)
    return false;
  const std::vector<int32_t>& order = column.TextRanks->Order();
  const size_t count = records.size();
  // A pass over as many records as there are lists every one of them.
  const bool every_record = count == static_cast<size_t>(record_count_);
  if (!every_record)
    MarkListed(records);
  const auto listed = [&](int32_t record) { return every_record || listed_[static_cast<size_t>(record)] != 0; };
  // Any rank of its own serves the nulls: SameFirstAsPrevious compares
  // ranks only for equality, and a text rank never reaches the record
  // count.
  constexpr uint64_t kNullRank = std::numeric_limits<uint32_t>::max();
  uint64_t* ranked = ranked_.Reserve(count);
  size_t place = 0;
  const auto put = [&](int32_t record, uint64_t rank) {
    if (place < count)
      ranked[place] = (rank << 32) | static_cast<uint32_t>(record);
    ++place;
  };
  const auto put_nulls = [&] {
    for (int32_t record = 0; record < record_count_; ++record)
      if (listed(record) && column.Nulls[static_cast<size_t>(record)] != 0)
        put(record, kNullRank);
  };
  if (!column.Descending) {
    put_nulls();
    for (const int32_t record : order)
      if (listed(record))
        put(record, column.TextRanks->RankOf(record));
  } else {
    for (size_t end = order.size(); end > 0;) {
      const uint32_t rank = column.TextRanks->RankOf(order[end - 1]);
      size_t begin = end - 1;
      while (begin > 0 && column.TextRanks->RankOf(order[begin - 1]) == rank)
        --begin;
      for (size_t i = begin; i < end; ++i)
        if (listed(order[i]))
          put(order[i], rank);
      end = begin;
    }
    put_nulls();
  }
  // The ranks list every record of the pass with a value once; anything
  // else (a record listed twice) takes the sort.
  if (place != count)
    return false;
  for (place = 0; place < count; ++place)
    records[place] = static_cast<int32_t>(ranked[place] & 0xFFFFFFFF);
  return true;
}

void TlxSortKeys::StableSortByNumbers(const TColumn& column, std::vector<int32_t>& records) {
  const size_t count = records.size();
  const auto directed = [&column](size_t at) { return column.Descending ? ~column.Keys[at] : column.Keys[at]; };
  // The keys' range, and the low bits that every distance between two keys
  // shares: those of each key's distance from the first.
  bool any_key = false;
  bool any_null = false;
  uint64_t first = 0;
  uint64_t lowest = 0;
  uint64_t highest = 0;
  uint64_t spread = 0;
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (column.Nulls[at] != 0) {
      any_null = true;
      continue;
    }
    const uint64_t key = directed(at);
    if (!any_key) {
      any_key = true;
      first = lowest = highest = key;
    }
    lowest = std::min(lowest, key);
    highest = std::max(highest, key);
    spread |= key - first;
  }
  const int32_t common_zeros = spread == 0 ? 0 : std::countr_zero(spread);
  const uint64_t highest_rank = any_key ? (highest - lowest) >> common_zeros : 0;
  // Ranks leave room for the nulls: 0 before every key ascending, one past
  // the highest descending.
  const uint64_t null_rank = column.Descending ? highest_rank + 1 : 0;
  const uint64_t key_offset = column.Descending ? 0 : 1;
  if (highest_rank >= std::numeric_limits<uint32_t>::max()) {
    SortByWideKeys(column, records);
    return;
  }
  const auto rank_of = [&](int32_t record) {
    const size_t at = static_cast<size_t>(record);
    return column.Nulls[at] != 0 ? null_rank : ((directed(at) - lowest) >> common_zeros) + key_offset;
  };
  const uint64_t top_rank = any_null ? highest_rank + 1 : highest_rank + key_offset;
  uint64_t* ranked = ranked_.Reserve(count);
  if (top_rank < kRankDigits) {
    // One digit: counted and placed straight from the records, with no
    // second buffer to fill and sort.
    std::vector<uint32_t> starts(static_cast<size_t>(top_rank) + 2, 0);
    for (const int32_t record : records)
      ++starts[rank_of(record) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (const int32_t record : records) {
      const uint64_t rank = rank_of(record);
      ranked[starts[rank]++] = (rank << 32) | static_cast<uint32_t>(record);
    }
  } else {
    for (size_t place = 0; place < count; ++place)
      ranked[place] = (rank_of(records[place]) << 32) | static_cast<uint32_t>(records[place]);
    RadixSortByRank(count, static_cast<int32_t>(std::bit_width(top_rank)));
  }
  for (size_t place = 0; place < count; ++place)
    records[place] = static_cast<int32_t>(ranked_[place] & 0xFFFFFFFF);
}

// Keys too far apart for a rank of 32 bits: the nulls move to their end,
// the other records are sorted by all 64 bits, and the ranks that
// SameFirstAsPrevious reads number the runs of equal keys.
void TlxSortKeys::SortByWideKeys(const TColumn& column, std::vector<int32_t>& records) {
  std::vector<int32_t> nulls;
  std::vector<TKeyedRecord> keyed;
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (column.Nulls[at] != 0)
      nulls.push_back(record);
    else
      keyed.push_back({column.Descending ? ~column.Keys[at] : column.Keys[at], record});
  }
  RadixSortByKey(keyed);
  const size_t count = records.size();
  uint64_t* ranked = ranked_.Reserve(count);
  size_t place = 0;
  uint64_t run = 0;
  const auto put_nulls = [&] {
    ++run;
    for (const int32_t record : nulls)
      ranked[place++] = (run << 32) | static_cast<uint32_t>(record);
  };
  if (!column.Descending)
    put_nulls();
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || keyed[i].Key != keyed[i - 1].Key)
      ++run;
    ranked[place++] = (run << 32) | static_cast<uint32_t>(keyed[i].Record);
  }
  if (column.Descending)
    put_nulls();
  for (place = 0; place < count; ++place)
    records[place] = static_cast<int32_t>(ranked[place] & 0xFFFFFFFF);
}

// Least-significant digit first, each pass stable, in digits of up to 11
// bits: a rank of up to 11 bits takes one pass.
void TlxSortKeys::RadixSortByRank(size_t count, int32_t rank_bits) {
  constexpr size_t kBuckets = kRankDigits;
  rank_buffer_.Reserve(count);
  std::vector<uint32_t> histogram(kBuckets);
  for (int32_t low = 0; low < rank_bits; low += kRankDigitBits) {
    const int32_t shift = 32 + low;
    std::fill(histogram.begin(), histogram.end(), 0);
    for (size_t i = 0; i < count; ++i)
      ++histogram[(ranked_[i] >> shift) & (kBuckets - 1)];
    uint32_t offset = 0;
    for (uint32_t& slot : histogram) {
      const uint32_t size = slot;
      slot = offset;
      offset += size;
    }
    for (size_t i = 0; i < count; ++i)
      rank_buffer_[histogram[(ranked_[i] >> shift) & (kBuckets - 1)]++] = ranked_[i];
    ranked_.Swap(rank_buffer_);
  }
}

void TlxSortKeys::SortRunsOfEqualFirstColumn(std::vector<int32_t>& records) const {
  const auto less = [this](int32_t a, int32_t b) { return Compare(a, b) < 0; };
  size_t begin = 0;
  while (begin < records.size()) {
    size_t end = begin + 1;
    while (end < records.size() && SameFirstAsPrevious(end))
      ++end;
    if (end - begin > 1)
      std::sort(records.begin() + static_cast<std::ptrdiff_t>(begin),
                records.begin() + static_cast<std::ptrdiff_t>(end), less);
    begin = end;
  }
}
