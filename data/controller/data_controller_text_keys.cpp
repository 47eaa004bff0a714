/*
 * Turns the text cells of a column into byte strings that compare directly, and ranks records by
 * them. An update walks the listed records, keeps each key whose source text is unchanged and
 * makes the others again. Texts and keys share one byte buffer that grows at its end, while the
 * entries hold offsets into it. Ranking is put off until asked for and reused until a key is made
 * or dropped or the record count changes, so the update has to come first.
 */
#include "data/controller/data_controller_text_keys.h"

#include <algorithm>

#include "data/controller/data_controller_text_compare.h"
#include "data/storage/data_storage.h"
#include "data/storage/text_cell.h"
#include "platform/rtl/text.h"

namespace {

// Unused bytes tolerated before the kept keys move into fresh memory.
constexpr size_t kWasteAllowance = size_t{1} << 20;

template <class Char>
std::string_view BytesOf(std::basic_string_view<Char> text) {
  return std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Char));
}

}  // namespace

bool TlxTextKeyRule::AppendKey(std::string_view text, std::string& key) const {
  const std::u16string wide = Utf8ToUtf16(text);
  if (LinguisticOrder)
    return Locale->AppendSortKey(wide, Case, key);
  // Upper-cased texts compare as std::string does: by unsigned bytes.
  key += Utf16ToUtf8(Locale->UpperCase(wide));
  return true;
}

bool TlxTextSortKeys::Update(const TlxStoredColumn& stored, bool wide, const TlxTextKeyRule& rule,
                             const std::vector<int32_t>& records, int32_t record_count, uint8_t* nulls) {
  // The locale is compared by its pointer, so another locale object drops the keys even if it
  // orders texts alike.
  if (!(rule == rule_)) {
    entries_.clear();
    bytes_.clear();
    bytes_in_use_ = 0;
    ranks_current_ = false;
    rule_ = rule;
  }
  // Entries beyond the new count are forgotten before the resize cuts them off; otherwise their
  // bytes would stay counted as in use.
  for (size_t at = static_cast<size_t>(record_count); at < entries_.size(); ++at)
    Forget(entries_[at]);
  // A grown count alone makes no key, yet the ranks are indexed by record and must cover the new
  // ones.
  if (entries_.size() != static_cast<size_t>(record_count))
    ranks_current_ = false;
  entries_.resize(static_cast<size_t>(record_count));
  for (const int32_t record : records) {
    const size_t at = static_cast<size_t>(record);
    const uint8_t* data = stored.DataAt(record);
    // A value without a cell reads as null, as the value type reads it.
    const void* cell = data != nullptr ? TlxTextCell<char>::At(data) : nullptr;
    nulls[at] = cell == nullptr ? 1 : 0;
    // A record that has turned null keeps its earlier entry and rank, so only its null flag tells
    // it apart.
    if (cell == nullptr)
      continue;
    TEntry& entry = entries_[at];
    if (wide) {
      const std::u16string_view text = lxCellText<char16_t>(cell);
      if (!HasKeyFor(entry, BytesOf(text)) && !MakeKey(entry, BytesOf(text), Utf16ToUtf8(text)))
        return false;
    } else {
      const std::string_view text = lxCellText<char>(cell);
      if (!HasKeyFor(entry, text) && !MakeKey(entry, text, text))
        return false;
    }
  }
  CompactWhenWasteful();
  return true;
}

// Appends the text, then its key, and takes the key's length from the growth: 5 text bytes at
// offset 100 and a buffer ending at 113 give 8 key bytes. When no key can be made the buffer is
// cut back and the entry stays unmade.
bool TlxTextSortKeys::MakeKey(TEntry& entry, std::string_view text_bytes, std::string_view utf8_text) {
  Forget(entry);
  const size_t offset = bytes_.size();
  bytes_.append(text_bytes);
  if (!rule_.AppendKey(utf8_text, bytes_)) {
    bytes_.resize(offset);
    return false;
  }
  entry.Offset = offset;
  entry.TextBytes = static_cast<uint32_t>(text_bytes.size());
  entry.KeyBytes = static_cast<uint32_t>(bytes_.size() - offset - text_bytes.size());
  entry.Made = true;
  bytes_in_use_ += bytes_.size() - offset;
  ranks_current_ = false;
  return true;
}

// The bytes stay in the buffer as waste until compaction.
void TlxTextSortKeys::Forget(TEntry& entry) {
  if (entry.Made) {
    bytes_in_use_ -= entry.TextBytes + entry.KeyBytes;
    ranks_current_ = false;
  }
  entry = TEntry{};
}

const std::vector<uint64_t>& TlxTextSortKeys::Ranks() {
  if (ranks_current_)
    return ranks_;
  // Every kept key is ranked, not only those of the records sorted now: a
  // rank among more keys orders the records sorted later just as well, and
  // a filter that changes them costs no ranking.
  struct TKeyed {
    std::string_view Key;
    int32_t Record;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(entries_.size());
  for (size_t at = 0; at < entries_.size(); ++at)
    if (entries_[at].Made)
      keyed.push_back({KeyOf(static_cast<int32_t>(at)), static_cast<int32_t>(at)});
  std::sort(keyed.begin(), keyed.end(),
            [](const TKeyed& a, const TKeyed& b) { return lxCompareText(a.Key, b.Key) < 0; });
  ranks_.assign(entries_.size(), 0);
  uint64_t rank = 0;
  // Sorted keys A, A, B get ranks 1, 1, 2.
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || !lxTextsEqual(keyed[i].Key, keyed[i - 1].Key))
      ++rank;
    ranks_[static_cast<size_t>(keyed[i].Record)] = rank;
  }
  ranks_current_ = true;
  return ranks_;
}

// With 3 MiB in use, copying starts once the buffer exceeds 7 MiB. Views from KeyOf do not survive
// it, but the ranks do, as no key changes.
void TlxTextSortKeys::CompactWhenWasteful() {
  if (bytes_.size() <= 2 * bytes_in_use_ + kWasteAllowance)
    return;
  std::string kept;
  kept.reserve(bytes_in_use_);
  for (TEntry& entry : entries_) {
    if (!entry.Made)
      continue;
    const size_t offset = kept.size();
    kept.append(bytes_, entry.Offset, entry.TextBytes + entry.KeyBytes);
    entry.Offset = offset;
  }
  bytes_.swap(kept);
}
