#pragma once
// The ranks of a text column compared by its bytes (code units for wide
// texts), as the string value types compare: each record's place among the
// column's distinct texts, kept from sort to sort. A sort or a grouping by
// the column then sorts numbers; sorting by it again (the same header
// clicked once more to turn the order) checks the kept ranks against the
// texts in one pass instead of ordering the texts again.
//
// Ranks are 0 for a record without a text cell (it sorts first), then 1, 2
// ... for the distinct texts in ascending order; equal texts share a rank.
// The kept ranks are taken again only when every text still stands in the
// order they give: neighbours in rank order are compared, so an edit, a
// reload or a deletion that moved records is noticed however it happened.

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

 private:
  template <class Char>
  void Rank(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  void RankBySorting(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  void RankByHashing(const TlxStoredColumn& stored, const std::vector<int32_t>& records, const uint8_t* nulls);
  template <class Char>
  bool StillInOrder(const TlxStoredColumn& stored) const;
  bool CoversRecords(const std::vector<int32_t>& records, const uint8_t* nulls) const;
  // Lists the ranked records in rank order (equal ranks by record).
  void OrderByRanks(uint64_t highest_rank);

  bool wide_ = false;
  int32_t record_count_ = -1;
  // Indexed by record. A rank never exceeds the record count, so 32 bits
  // hold it: half the fresh memory of a first sort.
  std::vector<uint32_t> ranks_;
  std::vector<uint8_t> ranked_;
  // The ranked records in rank order.
  std::vector<int32_t> order_;
};
