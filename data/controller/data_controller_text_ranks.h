#pragma once
// The ranks of a text column compared by its bytes (code units for wide
// texts), as the string value types compare: each record's place among the
// column's distinct texts, kept from sort to sort. A sort or a grouping by
// the column then sorts numbers; sorting by it again (the same header
// clicked once more to turn the order) checks the kept ranks against the
// texts in one pass instead of ordering the texts again, or takes them as
// they are while the storage's generation says that nothing was written.
//
// Ranks are 0 for a record without a text cell (it sorts first), then 1, 2
// ... for the distinct texts in ascending order; equal texts share a rank.
// Once the storage has changed, the kept ranks are taken again only when
// every text still stands in the order they give: neighbours in rank order
// are compared, so an edit, a reload or a deletion that moved records is
// noticed however it happened.

#include <cstddef>
#include <cstdint>
#include <vector>

class TlxStoredColumn;

class TlxTextRanks {
 public:
  // Writes into `nulls` (indexed by record) whether each record of
  // `records` has no value, and into `ranks` the rank of each record with
  // one; `wide` says that the column holds UTF-16 texts.
  void Update(const TlxStoredColumn& stored, bool wide, const std::vector<int32_t>& records, int32_t record_count,
              uint8_t* nulls, uint64_t* ranks);

  // After Update: the records ranked, in rank order, equal ranks by
  // record; a superset of the records of the Update with a value.
  const std::vector<int32_t>& Order() const { return order_; }
  // After Update: the rank of a record of Order.
  uint32_t RankOf(int32_t record) const { return ranks_[static_cast<size_t>(record)]; }

 private:
  // The storage has changed (or the records are others): the kept ranks
  // are checked against the texts, and made again when they fail.
  void CheckOrRank(const TlxStoredColumn& stored, bool wide, const std::vector<int32_t>& records, int32_t record_count,
                   uint8_t* nulls);
  template <class Char>
  void Rank(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  void RankBySorting(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  void RankByHashing(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  bool StillInOrder(const TlxStoredColumn& stored) const;
  bool CoversRecords(const std::vector<int32_t>& records, const uint8_t* nulls) const;
  // Writes the kept null flags of `records` into `nulls`; false when a
  // record was not among those ranked.
  bool TakeKeptNulls(const std::vector<int32_t>& records, uint8_t* nulls) const;
  // TakeKeptNulls, and the ranks, for a pass over every record: in index
  // order, straight through memory.
  bool TakeKeptForEveryRecord(uint8_t* nulls, uint64_t* ranks) const;
  void NoteNulls(const std::vector<int32_t>& records, const uint8_t* nulls);
  // Lists the ranked records in rank order (equal ranks by record).
  void OrderByRanks(uint64_t highest_rank);

  // What the kept ranks say of a record.
  enum class TState : uint8_t { kUnlisted, kRanked, kNull };

  bool wide_ = false;
  int32_t record_count_ = -1;
  // The storage's generation the ranks and states hold for; 0, which no
  // storage has, for none.
  uint64_t generation_ = 0;
  // Indexed by record. A rank never exceeds the record count, so 32 bits
  // hold it: half the fresh memory of a first sort.
  std::vector<uint32_t> ranks_;
  std::vector<TState> states_;
  // The ranked records in rank order.
  std::vector<int32_t> order_;
};
