// Sort keys against the comparison they stand for: on Windows the system's
// keys against its own text comparison, natively the built-in table's. For
// every pair, in both modes, comparing the keys as bytes gives the order
// the comparison gives, and equal keys exactly where it finds the texts
// equal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace locale_sort_key_test {

int Sign(int value) { return (value > 0) - (value < 0); }

int KeyOrder(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

// Names a German user's files carry, and texts chosen to trip a key: case
// twins, umlauts beside their base letters, "ß" beside "ss", digits,
// blanks, ignored characters, accents only, empty.
const std::vector<std::string> kNames = {
    "Angebot",
    "angebot",
    "ANGEBOT",
    "Äpfel",
    "äpfel",
    "Apfel",
    "Öl",
    "Ol",
    "Über",
    "Uber",
    "ueber",
    "Zebra",
    "zebra",
    "Straße",
    "Strasse",
    "strasse",
    "STRASSE",
    "Maße",
    "Masse",
    "Maßen",
    "ß",
    "ss",
    "SS",
    "Datei 1",
    "Datei 10",
    "Datei 2",
    "Datei2",
    "Datei  2",
    " Datei",
    "Datei ",
    "2024 Bericht",
    "Bericht 2024",
    "Bericht-2024",
    "Bericht'2024",
    "co-op",
    "coop",
    "co op",
    "é",
    "e",
    "E",
    "É",
    "è",
    "a",
    "",
    "-",
    " ",
    "1",
    "01",
    "Ä",
    "ä",
    "A",
    "Œuvre",
    "oeuvre",
    "Æon",
    "aeon",
    "Größe €",
    "größe",
};

// Thousands of names made of pieces that meet in every combination.
std::vector<std::string> GeneratedNames() {
  const std::vector<std::string> pieces = {"a", "Ä", "ä", "A", "o", "Ö", "ß", "ss", "SS", "S", "1", "10",
                                           "2", " ", "-", "'", "u", "Ü", "e", "é",  "Z",  "z", "_", ".pdf"};
  std::vector<std::string> names;
  uint32_t state = 20261213;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245u + 12345u;
    const int32_t length = static_cast<int32_t>((state >> 16) % 6);
    std::string name;
    for (int32_t j = 0; j < length; ++j) {
      state = state * 1103515245u + 12345u;
      name += pieces[(state >> 16) % pieces.size()];
    }
    names.push_back(name);
  }
  return names;
}

class LocaleSortKeyTest : public ::testing::Test {
 protected:
  std::string KeyOf(const std::string& text, TCompareCase mode) const {
    std::string key;
    EXPECT_TRUE(locale_->AppendSortKey(Utf8ToUtf16(text), mode, key)) << text;
    return key;
  }
  int CompareOf(const std::string& a, const std::string& b, TCompareCase mode) const {
    return Sign(locale_->Compare(Utf8ToUtf16(a), Utf8ToUtf16(b), mode));
  }

  std::unique_ptr<TLocale> locale_ = CreateLocale("de-DE");
};

TEST_F(LocaleSortKeyTest, EveryPairOfNamesOrdersByKeysAsByTheComparison) {
  for (TCompareCase mode : {TCompareCase::kIgnore, TCompareCase::kSensitive}) {
    std::vector<std::string> keys;
    for (const std::string& name : kNames)
      keys.push_back(KeyOf(name, mode));
    for (size_t i = 0; i < kNames.size(); ++i)
      for (size_t j = 0; j < kNames.size(); ++j)
        EXPECT_EQ(KeyOrder(keys[i], keys[j]), CompareOf(kNames[i], kNames[j], mode))
            << "\"" << kNames[i] << "\" against \"" << kNames[j] << "\", case "
            << (mode == TCompareCase::kIgnore ? "ignored" : "counted");
  }
}

// Sorted by their keys, each generated name stands after its neighbour by
// the comparison too, equal exactly where the keys are; pairs drawn at
// random agree as well.
TEST_F(LocaleSortKeyTest, ThousandsOfGeneratedNamesSortByKeysAsByTheComparison) {
  const std::vector<std::string> names = GeneratedNames();
  for (TCompareCase mode : {TCompareCase::kIgnore, TCompareCase::kSensitive}) {
    struct Keyed {
      std::string key;
      std::string name;
    };
    std::vector<Keyed> keyed;
    for (const std::string& name : names)
      keyed.push_back({KeyOf(name, mode), name});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    int32_t disagreements = 0;
    for (size_t i = 1; i < keyed.size(); ++i) {
      const int by_keys = KeyOrder(keyed[i - 1].key, keyed[i].key);
      const int by_comparison = CompareOf(keyed[i - 1].name, keyed[i].name, mode);
      if (by_keys != by_comparison && ++disagreements <= 5)
        ADD_FAILURE() << "\"" << keyed[i - 1].name << "\" then \"" << keyed[i].name << "\": keys " << by_keys
                      << ", comparison " << by_comparison;
    }
    uint32_t state = 7;
    for (int i = 0; i < 20000; ++i) {
      state = state * 1103515245u + 12345u;
      const size_t a = (state >> 8) % keyed.size();
      state = state * 1103515245u + 12345u;
      const size_t b = (state >> 8) % keyed.size();
      const int by_keys = KeyOrder(keyed[a].key, keyed[b].key);
      const int by_comparison = CompareOf(keyed[a].name, keyed[b].name, mode);
      if (by_keys != by_comparison && ++disagreements <= 5)
        ADD_FAILURE() << "\"" << keyed[a].name << "\" against \"" << keyed[b].name << "\": keys " << by_keys
                      << ", comparison " << by_comparison;
    }
    EXPECT_EQ(disagreements, 0);
  }
}

TEST_F(LocaleSortKeyTest, KeysAppendToWhatTheCallerHolds) {
  std::string key = "prefix";
  ASSERT_TRUE(locale_->AppendSortKey(u"Äpfel", TCompareCase::kIgnore, key));
  EXPECT_TRUE(key.starts_with("prefix"));
  EXPECT_EQ(key.substr(6), KeyOf("Äpfel", TCompareCase::kIgnore));
}

// A locale of a caller's own that makes no keys says so and appends nothing.
TEST(LocaleSortKeyDefaultTest, ALocaleWithoutKeysSaysSo) {
  class NoKeys : public TLocale {
   public:
    NoKeys() : TLocale("xx", TFormatSettings{}) {}
    std::u16string UpperCase(std::u16string_view text) const override { return std::u16string(text); }
    std::u16string LowerCase(std::u16string_view text) const override { return std::u16string(text); }
    int Compare(std::u16string_view a, std::u16string_view b, TCompareCase) const override { return a.compare(b); }
  };
  std::string key = "kept";
  EXPECT_FALSE(NoKeys().AppendSortKey(u"a", TCompareCase::kIgnore, key));
  EXPECT_EQ(key, "kept");
}

}  // namespace locale_sort_key_test
