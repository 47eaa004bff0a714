#pragma once
// Sort keys read once from the record storage, so that sorting and grouping
// by stored values compare plain numbers or texts instead of walking the
// controller's comparison chain for every pair.
//
// Each column orders records exactly as the storage's own comparison of its
// value type does (a null first, two nulls equal), turned round for a
// descending column. Integers, booleans, currency, floats and dates of the
// built-in value types become 64-bit keys whose unsigned order is that
// order; strings and wide strings sort by ranks of their texts, kept from
// sort to sort (data_controller_text_ranks.h); every other type keeps the
// pointer its own CompareTypedValues takes. Texts that the controller
// compares by the locale or upper-cased sort by keys made once per record
// (data_controller_text_keys.h), numbered in the keys' order.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/controller/data_controller_text_keys.h"
#include "data/controller/data_controller_text_ranks.h"
#include "data/controller/data_controller_unaligned.h"
#include "data/storage/value_types.h"

class TlxDataStorage;
class TlxValueDef;

// An array of trivially copyable values left uninitialised, that keeps its
// memory when asked for the same size or less again.
template <class T>
class TlxScratchArray {
 public:
  T* Reserve(size_t count) {
    if (count > capacity_) {
      data_.reset(new T[count]);
      capacity_ = count;
    }
    return data_.get();
  }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  void Swap(TlxScratchArray& other) {
    data_.swap(other.data_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  std::unique_ptr<T[]> data_;
  size_t capacity_ = 0;
};

// The keys are kept from pass to pass: touching fresh memory for a million
// records costs more than sorting them.
class TlxSortKeys {
 public:
  // Forgets the columns (keeping their memory) for a pass over records
  // below `record_count`.
  void Begin(int32_t record_count);
  // Reads the values of `def` for every record of `records`.
  void AddColumn(const TlxDataStorage& storage, const TlxValueDef& def, bool descending,
                 const std::vector<int32_t>& records);
  // Reads the texts of `def` (a string or wide string column) for every
  // record of `records`, ordered as `rule` compares them: by keys made once
  // per record and kept for the next pass. False, adding no column, where
  // the locale makes no keys.
  bool AddTextKeyColumn(const TlxDataStorage& storage, const TlxValueDef& def, bool descending,
                        const TlxTextKeyRule& rule, const std::vector<int32_t>& records);

  int32_t ColumnCount() const { return column_count_; }
  // Three-way order of two records by one column, its direction applied.
  int CompareAt(int32_t column, int32_t record1, int32_t record2) const;
  // Every column in turn, then the record index: a total order.
  int Compare(int32_t record1, int32_t record2) const;
  // Puts `records` into the order of Compare.
  void Sort(std::vector<int32_t>& records);
  // Whether the last Sort left the first column's ranks in the order it
  // gave, for SameFirstAsPrevious.
  bool FirstColumnInOrder() const { return first_in_order_; }
  // Whether the records at `place` - 1 and `place` of the list the last
  // Sort ordered agree in the first column: the neighbours of a sorted
  // list compared without reading the records' keys again.
  bool SameFirstAsPrevious(size_t place) const { return (ranked_[place - 1] >> 32) == (ranked_[place] >> 32); }

 private:
  enum class TKind : uint8_t { kNumber, kTyped };
  struct TColumn {
    TKind Kind = TKind::kTyped;
    bool Descending = false;
    TlxValueTypeClass Type = nullptr;
    // Indexed by record; only the records of the pass are written and read.
    TlxScratchArray<uint8_t> Nulls;
    // kNumber: the order-keeping key; kTyped: the value pointer.
    TlxScratchArray<uint64_t> Keys;
    TlxScratchArray<const void*> Values;
    // A text column sorted by its texts' bytes: the kept ranks, whose own
    // order of the records a sort of this column alone takes as it is.
    const TlxTextRanks* TextRanks = nullptr;
  };

  int CompareUndirected(const TColumn& column, int32_t record1, int32_t record2) const;
  // Lists the records in ascending index order, where ties in every column
  // leave them.
  void PutInIndexOrder(std::vector<int32_t>& records);
  // Lists in listed_ the records of a pass over some of the records.
  void MarkListed(const std::vector<int32_t>& records);
  // What StableSortByNumbers gives for the records in index order, read
  // off the order the kept text ranks hold; false, changing nothing, when
  // the records are not the ones ranked.
  bool PutInKeptRankOrder(const TColumn& column, std::vector<int32_t>& records);
  // A stable sort of the records by a number column's keys, nulls first
  // (last when descending). Leaves in ranked_, by place, each record's
  // rank in the high word (equal keys share one) and the record in the low.
  void StableSortByNumbers(const TColumn& column, std::vector<int32_t>& records);
  // StableSortByNumbers for keys whose ranks need more than 32 bits.
  void SortByWideKeys(const TColumn& column, std::vector<int32_t>& records);
  // Sorts the values of ranked_, of the form (rank << 32 | record), by
  // their rank, stably.
  void RadixSortByRank(size_t count, int32_t rank_bits);
  // Sorts each run of records equal in the first column by all columns.
  void SortRunsOfEqualFirstColumn(std::vector<int32_t>& records) const;
  // Numbers the records of a text key column by their keys (1 for the
  // first key, equal keys alike) into the column's number keys.
  void RankByTextKeys(TColumn& column, TlxTextSortKeys& text_keys, const std::vector<int32_t>& records);

  int32_t record_count_ = 0;
  int32_t column_count_ = 0;
  std::vector<TColumn> columns_;
  // The kept keys of each column that sorted by text keys. A column's def
  // may go and another take its address: the keys are checked against the
  // texts anyway.
  std::unordered_map<const TlxValueDef*, TlxTextSortKeys> text_keys_;
  // The kept ranks of each column sorted by its texts' bytes, checked
  // against the texts in the same way.
  std::unordered_map<const TlxValueDef*, TlxTextRanks> text_ranks_;
  std::vector<uint8_t> listed_;
  // After Sort: the first column's ranks with the records, by place.
  TlxScratchArray<uint64_t> ranked_;
  TlxScratchArray<uint64_t> rank_buffer_;
  bool first_in_order_ = false;
};
