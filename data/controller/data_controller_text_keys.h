#pragma once
// Sort keys of a text column whose texts the controller compares by the
// locale (dcoAnsiSort) or upper-cased (dcoCaseInsensitive): each record's
// key is made once and kept from sort to sort, so that sorting compares
// bytes instead of weighing two texts at every comparison. Two keys stand
// in the order the controller's string comparison gives their texts, and
// are equal exactly where it finds them equal.
//
// A record's key is kept with the text it was made from: a record whose
// text is no longer that one (edited, reloaded, moved by a deletion) gets
// its key made again before it sorts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/controller/data_controller_text_compare.h"
#include "platform/rtl/locale.h"

class TlxStoredColumn;

// How the controller compares two texts, as keys are made for it.
struct TlxTextKeyRule {
  // The locale the texts are weighed or upper-cased by.
  const TLocale* Locale = nullptr;
  // The locale's linguistic order (dcoAnsiSort); else the upper-cased
  // texts' bytes (dcoCaseInsensitive alone).
  bool LinguisticOrder = true;
  TCompareCase Case = TCompareCase::kIgnore;

  bool operator==(const TlxTextKeyRule&) const = default;
  // Appends the key of the UTF-8 `text`; false where the locale makes no
  // keys.
  bool AppendKey(std::string_view text, std::string& key) const;
};

class TlxTextSortKeys {
 public:
  // Makes sure that every record of `records` with a text has the key of
  // that text under `rule`, and marks in `nulls` (indexed by record) the
  // records without one, which the comparison takes for null. Keys made
  // under another rule are dropped. False where the locale makes no keys.
  bool Update(const TlxStoredColumn& stored, bool wide, const TlxTextKeyRule& rule, const std::vector<int32_t>& records,
              int32_t record_count, uint8_t* nulls);
  // The key of a record that Update gave one.
  std::string_view KeyOf(int32_t record) const {
    const TEntry& entry = entries_[static_cast<size_t>(record)];
    return std::string_view(bytes_).substr(entry.Offset + entry.TextBytes, entry.KeyBytes);
  }
  // Each record's place among the kept keys, indexed by record: equal keys
  // share a rank, a greater key has a greater rank, a record without a key
  // has 0. Ranked once for the keys as they are and kept until a key is
  // made or dropped, so that sorting again by unchanged texts compares
  // numbers, not keys.
  const std::vector<uint64_t>& Ranks();

 private:
  struct TEntry {
    size_t Offset = 0;
    uint32_t TextBytes = 0;
    uint32_t KeyBytes = 0;
    bool Made = false;
  };

  // Whether the record's key was made from `text`.
  bool HasKeyFor(const TEntry& entry, std::string_view text) const {
    return entry.Made && lxTextsEqual(std::string_view(bytes_).substr(entry.Offset, entry.TextBytes), text);
  }
  bool MakeKey(TEntry& entry, std::string_view text_bytes, std::string_view utf8_text);
  void Forget(TEntry& entry);
  // Copies the kept entries into fresh memory once keys made again have
  // left more behind than is in use.
  void CompactWhenWasteful();

  TlxTextKeyRule rule_;
  std::vector<TEntry> entries_;
  std::vector<uint64_t> ranks_;
  bool ranks_current_ = false;
  // Each made entry's text bytes, followed by its key.
  std::string bytes_;
  size_t bytes_in_use_ = 0;
};
