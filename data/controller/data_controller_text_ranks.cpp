#include "data/controller/data_controller_text_ranks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "data/controller/data_controller_text_compare.h"
#include "data/storage/data_storage.h"
#include "data/storage/text_cell.h"

namespace {

// How many records ahead a pass over scattered record memory asks for it.
constexpr size_t kReadAhead = 8;

// Records looked at to decide whether hashing the texts pays.
constexpr size_t kRankSample = 4096;

// The distinct texts of a column numbered as first seen: an open-addressing
// table that keeps each text's hash, so that a probe compares texts only
// when the hashes agree.
template <class View>
class TTextNumbers {
 public:
  TTextNumbers() : slots_(kInitialSlots) {}

  uint32_t NumberOf(View text) {
    const uint64_t hash = HashOf(text);
    for (size_t slot = hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
      TSlot& entry = slots_[slot];
      if (entry.Number == kEmpty) {
        entry = {hash, static_cast<uint32_t>(distinct_.size())};
        distinct_.push_back(text);
        if (distinct_.size() * 2 > slots_.size())
          Grow();
        return static_cast<uint32_t>(distinct_.size()) - 1;
      }
      if (entry.Hash == hash && lxTextsEqual(distinct_[entry.Number], text))
        return entry.Number;
    }
  }
  const std::vector<View>& Distinct() const { return distinct_; }

 private:
  static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
  static constexpr size_t kInitialSlots = 1024;
  struct TSlot {
    uint64_t Hash = 0;
    uint32_t Number = kEmpty;
  };

  // A multiply-xorshift mix over the text's bytes, eight at a time.
  static uint64_t HashOf(View text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t size = text.size() * sizeof(typename View::value_type);
    uint64_t hash = size * 0x9E3779B97F4A7C15ULL;
    const auto mix = [&hash](uint64_t word) {
      hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
      hash ^= hash >> 31;
    };
    for (; size >= 8; bytes += 8, size -= 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes, 8);
      mix(word);
    }
    if (size > 0) {
      uint64_t word = 0;
      std::memcpy(&word, bytes, size);
      mix(word);
    }
    return hash ^ (hash >> 29);
  }

  void Grow() {
    std::vector<TSlot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const TSlot& entry : old) {
      if (entry.Number == kEmpty)
        continue;
      size_t slot = entry.Hash & (slots_.size() - 1);
      while (slots_[slot].Number != kEmpty)
        slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = entry;
    }
  }

  std::vector<TSlot> slots_;
  std::vector<View> distinct_;
};

// The record's text cell; null for a record without one or without a value.
template <class Char>
const TlxTextCell<Char>* CellOf(const TlxStoredColumn& stored, int32_t record) {
  const uint8_t* data = stored.DataAt(record);
  return data != nullptr ? TlxTextCell<Char>::At(data) : nullptr;
}

// Asks for the memory a pass over `records` in their order reads soon: the
// record's slot far ahead, and the text cell of a record nearer ahead,
// whose slot an earlier step asked for.
template <class Char>
void PrefetchAhead(const TlxStoredColumn& stored, const std::vector<int32_t>& records, size_t i) {
  if (i + kReadAhead < records.size())
    stored.Prefetch(records[i + kReadAhead]);
  if (i + kReadAhead / 2 < records.size())
    if (const TlxTextCell<Char>* cell = CellOf<Char>(stored, records[i + kReadAhead / 2]))
      __builtin_prefetch(cell);
}

// Whether hashing pays: a sample of the records holds many equal texts.
// Sorting mostly distinct texts directly costs less.
template <class Char>
bool ManyEqualTexts(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls) {
  using View = std::basic_string_view<Char>;
  std::unordered_set<View> sample;
  size_t sampled = 0;
  for (size_t i = 0; i < records.size() && sampled < kRankSample; ++i) {
    if (nulls[static_cast<size_t>(records[i])] != 0)
      continue;
    if (const TlxTextCell<Char>* cell = CellOf<Char>(stored, records[i])) {
      sample.insert(cell->Text());
      ++sampled;
    }
  }
  return sample.size() * 2 <= sampled;
}

}  // namespace

void TlxTextRanks::Update(const TlxStoredColumn& stored, bool wide, const std::vector<int32_t>& records,
                          int32_t record_count, uint8_t* nulls, uint64_t* ranks) {
  const bool unchanged = stored.Generation() == generation_ && wide == wide_ && record_count == record_count_;
  // A pass over as many records as there are lists each of them once.
  if (unchanged && records.size() == states_.size() && TakeKeptForEveryRecord(nulls, ranks))
    return;
  if (!unchanged || !TakeKeptNulls(records, nulls))
    CheckOrRank(stored, wide, records, record_count, nulls);
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (nulls[at] == 0)
      ranks[at] = ranks_[at];
  }
}

void TlxTextRanks::CheckOrRank(const TlxStoredColumn& stored, bool wide, const std::vector<int32_t>& records,
                               int32_t record_count, uint8_t* nulls) {
  // Until the ranks are whole again, no generation is theirs.
  generation_ = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i + kReadAhead < records.size())
      stored.Prefetch(records[i + kReadAhead]);
    const int32_t record = records[i];
    nulls[static_cast<size_t>(record)] = stored.DataAt(record) == nullptr ? 1 : 0;
  }
  const bool kept = wide == wide_ && record_count == record_count_ && CoversRecords(records, nulls) &&
                    (wide ? StillInOrder<char16_t>(stored) : StillInOrder<char>(stored));
  if (kept) {
    NoteNulls(records, nulls);
  } else {
    wide_ = wide;
    record_count_ = record_count;
    if (wide)
      Rank<char16_t>(stored, records, nulls);
    else
      Rank<char>(stored, records, nulls);
  }
  generation_ = stored.Generation();
}

bool TlxTextRanks::CoversRecords(const std::vector<int32_t>& records, const uint8_t* nulls) const {
  return std::all_of(records.begin(), records.end(), [&](int32_t record) {
    const size_t at = static_cast<size_t>(record);
    return nulls[at] != 0 || states_[at] == TState::kRanked;
  });
}

bool TlxTextRanks::TakeKeptNulls(const std::vector<int32_t>& records, uint8_t* nulls) const {
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (states_[at] == TState::kUnlisted)
      return false;
    nulls[at] = states_[at] == TState::kNull ? 1 : 0;
  }
  return true;
}

bool TlxTextRanks::TakeKeptForEveryRecord(uint8_t* nulls, uint64_t* ranks) const {
  for (size_t at = 0; at < states_.size(); ++at) {
    if (states_[at] == TState::kUnlisted)
      return false;
    nulls[at] = states_[at] == TState::kNull ? 1 : 0;
    ranks[at] = ranks_[at];
  }
  return true;
}

// The ranked records all still have values (the check read them); the
// others listed now may be null.
void TlxTextRanks::NoteNulls(const std::vector<int32_t>& records, const uint8_t* nulls) {
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (nulls[at] != 0)
      states_[at] = TState::kNull;
  }
}

template <class Char>
bool TlxTextRanks::StillInOrder(const TlxStoredColumn& stored) const {
  using View = std::basic_string_view<Char>;
  View previous_text;
  uint64_t previous_rank = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    PrefetchAhead<Char>(stored, order_, i);
    const int32_t record = order_[i];
    const uint8_t* data = stored.DataAt(record);
    if (data == nullptr)
      return false;
    const TlxTextCell<Char>* cell = TlxTextCell<Char>::At(data);
    const uint64_t rank = ranks_[static_cast<size_t>(record)];
    if ((cell == nullptr) != (rank == 0))
      return false;
    if (cell == nullptr)
      continue;
    const View text = cell->Text();
    // A record without a cell sorts before any text, an empty one too.
    if (previous_rank != 0) {
      const int compared = lxCompareText(previous_text, text);
      if (rank == previous_rank ? compared != 0 : compared >= 0)
        return false;
    }
    previous_text = text;
    previous_rank = rank;
  }
  return true;
}

template <class Char>
void TlxTextRanks::Rank(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls) {
  const size_t size = static_cast<size_t>(record_count_);
  ranks_.assign(size, 0);
  states_.assign(size, TState::kUnlisted);
  for (const int32_t record : records)
    states_[static_cast<size_t>(record)] = nulls[static_cast<size_t>(record)] == 0 ? TState::kRanked : TState::kNull;
  if (ManyEqualTexts<Char>(stored, records, nulls))
    RankByHashing<Char>(stored, records, nulls);
  else
    RankBySorting<Char>(stored, records, nulls);
}

// Mostly distinct texts: sorting them with their records at hand reads each
// text where it lies, once per comparison, and numbers them in one pass.
template <class Char>
void TlxTextRanks::RankBySorting(const TlxStoredColumn& stored, const std::vector<int32_t>& records,
                                 const uint8_t* nulls) {
  using View = std::basic_string_view<Char>;
  // Sixteen bytes, so that the sort moves little.
  struct TEntry {
    const Char* Chars;
    uint32_t Length;
    int32_t Record;
    View Text() const { return View(Chars, Length); }
  };
  std::vector<TEntry> entries;
  entries.reserve(records.size());
  std::vector<int32_t> without_cell;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i + kReadAhead < records.size())
      stored.Prefetch(records[i + kReadAhead]);
    const int32_t record = records[i];
    if (nulls[static_cast<size_t>(record)] != 0)
      continue;
    if (const TlxTextCell<Char>* cell = CellOf<Char>(stored, record))
      entries.push_back({cell->Text().data(), static_cast<uint32_t>(cell->Text().size()), record});
    else
      without_cell.push_back(record);
  }
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    const int compared = lxCompareText(a.Text(), b.Text());
    return compared < 0 || (compared == 0 && a.Record < b.Record);
  });
  std::sort(without_cell.begin(), without_cell.end());
  order_ = std::move(without_cell);
  order_.reserve(order_.size() + entries.size());
  uint32_t rank = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i == 0 || !lxTextsEqual(entries[i].Text(), entries[i - 1].Text()))
      ++rank;
    ranks_[static_cast<size_t>(entries[i].Record)] = rank;
    order_.push_back(entries[i].Record);
  }
}

// Many equal texts: each text is hashed once and only the distinct ones are
// sorted.
template <class Char>
void TlxTextRanks::RankByHashing(const TlxStoredColumn& stored, const std::vector<int32_t>& records,
                                 const uint8_t* nulls) {
  using View = std::basic_string_view<Char>;
  TTextNumbers<View> numbers;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i + kReadAhead < records.size())
      stored.Prefetch(records[i + kReadAhead]);
    const int32_t record = records[i];
    const size_t at = static_cast<size_t>(record);
    if (nulls[at] != 0)
      continue;
    const TlxTextCell<Char>* cell = CellOf<Char>(stored, record);
    ranks_[at] = cell == nullptr ? 0 : numbers.NumberOf(cell->Text()) + 1;
  }
  const std::vector<View>& distinct = numbers.Distinct();
  std::vector<uint32_t> sorted(distinct.size());
  std::iota(sorted.begin(), sorted.end(), 0U);
  std::sort(sorted.begin(), sorted.end(),
            [&](uint32_t a, uint32_t b) { return lxCompareText(distinct[a], distinct[b]) < 0; });
  std::vector<uint32_t> rank_of_number(distinct.size());
  for (size_t place = 0; place < sorted.size(); ++place)
    rank_of_number[sorted[place]] = static_cast<uint32_t>(place + 1);
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    if (nulls[at] == 0 && ranks_[at] != 0)
      ranks_[at] = rank_of_number[ranks_[at] - 1];
  }
  OrderByRanks(distinct.size());
}

// A counting sort of the ranked records, visited in record order.
void TlxTextRanks::OrderByRanks(uint64_t highest_rank) {
  std::vector<uint32_t> starts(highest_rank + 2, 0);
  for (size_t record = 0; record < states_.size(); ++record)
    if (states_[record] == TState::kRanked)
      ++starts[ranks_[record] + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  order_.assign(starts.back(), 0);
  for (size_t record = 0; record < states_.size(); ++record)
    if (states_[record] == TState::kRanked)
      order_[starts[ranks_[record]]++] = static_cast<int32_t>(record);
}
