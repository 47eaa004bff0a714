// Texts compared by the locale (dcoAnsiSort) or upper-cased
// (dcoCaseInsensitive) sort and group by keys made once per record; a
// controller that compares record by record through CompareByField is the
// reference. Over thousands of generated names, both must give the same
// rows; keys are made once, kept for the next sort, and made again for a
// record whose text changed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "tests/data/controller/file_grid_arrangements.h"
#include "tests/data/data_controller_test_grid.h"

namespace data_controller_text_keys_test {

using data_controller_test::TFileGrid;
using data_controller_test::TTestGrid;

using data_controller_test::Arrangement;
using data_controller_test::TPairwiseFileGrid;

// The German locale, counting the keys it makes; it may refuse to make any.
class TCountingLocale : public TLocale {
 public:
  explicit TCountingLocale(bool makes_keys, std::unique_ptr<TLocale> inner = CreateLocale("de-DE"))
      : TLocale("de-DE", inner->Settings(), inner->DateItems()), inner_(std::move(inner)), makes_keys_(makes_keys) {}

  std::u16string UpperCase(std::u16string_view text) const override { return inner_->UpperCase(text); }
  std::u16string LowerCase(std::u16string_view text) const override { return inner_->LowerCase(text); }
  int Compare(std::u16string_view a, std::u16string_view b, TCompareCase mode) const override {
    return inner_->Compare(a, b, mode);
  }
  bool AppendSortKey(std::u16string_view text, TCompareCase mode, std::string& key) const override {
    ++keys_made;
    return makes_keys_ && inner_->AppendSortKey(text, mode, key);
  }

  mutable int32_t keys_made = 0;

 private:
  std::unique_ptr<TLocale> inner_;
  bool makes_keys_;
};

// Installs a counting German locale for the test's lifetime.
class InstalledCountingLocale {
 public:
  explicit InstalledCountingLocale(bool makes_keys) : previous_(UserLocale()) {
    auto locale = std::make_unique<TCountingLocale>(makes_keys);
    locale_ = locale.get();
    SetUserLocale(std::move(locale));
  }
  ~InstalledCountingLocale() { RestoreUserLocale(previous_); }
  InstalledCountingLocale(const InstalledCountingLocale&) = delete;
  InstalledCountingLocale& operator=(const InstalledCountingLocale&) = delete;

  TCountingLocale& operator*() const { return *locale_; }
  TCountingLocale* operator->() const { return locale_; }

 private:
  const TLocale& previous_;
  TCountingLocale* locale_;
};

// Names with case twins, umlauts, "ß" and "ss", digits, blanks and ignored
// characters, many of them equal by the locale; some records hold none.
std::vector<std::vector<Variant>> GeneratedRows(int32_t count) {
  const std::vector<std::string> pieces = {"Angebot", "angebot", "Äpfel", "Öl", "Über", "Zebra", "ß", "ss", "SS",
                                           " ",       "-",       "2",     "10", "a",    "Ä",     "é", "e",  ".pdf"};
  std::vector<std::vector<Variant>> rows;
  uint32_t state = 56;
  for (int32_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int32_t length = static_cast<int32_t>((state >> 16) % 4);
    std::string name;
    for (int32_t j = 0; j < length; ++j) {
      state = state * 1103515245u + 12345u;
      name += pieces[(state >> 16) % pieces.size()];
    }
    const bool null = (state >> 8) % 97 == 0;
    rows.push_back({null ? Variant::Null() : Variant(name), Variant(static_cast<int32_t>((state >> 20) % 5))});
  }
  return rows;
}

std::vector<std::string> Rows(TTestGrid& grid) { return data_controller_test::RowsInViewOrder(grid); }

TEST(DataControllerTextKeysTest, KeyedSortingAndGroupingGiveThePerComparisonRows) {
  InstalledCountingLocale german(true);
  const std::vector<std::vector<Variant>> rows = GeneratedRows(2000);
  const TlxDataControllerOptions option_sets[] = {dcoAnsiSort | dcoCaseInsensitive, dcoAnsiSort, dcoCaseInsensitive};
  const std::vector<Arrangement>& arrangements = data_controller_test::FileGridArrangements();
  for (const TlxValueTypeClass type :
       {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>()}) {
    for (const TlxDataControllerOptions options : option_sets) {
      TFileGrid keyed;
      TPairwiseFileGrid pairwise;
      for (TFileGrid* grid : {&keyed, static_cast<TFileGrid*>(&pairwise)}) {
        grid->SetItemValueTypeClass(grid->datei, type);
        grid->SetOptions(options);
        grid->AddRows(rows);
      }
      for (const Arrangement& arrangement : arrangements) {
        for (TFileGrid* grid : {&keyed, static_cast<TFileGrid*>(&pairwise)}) {
          {
            TUpdateScope update(*grid);
            grid->ClearSorting(false);
            grid->Groups().ClearGrouping();
            arrangement.apply(*grid);
          }
          grid->Groups().FullExpand();
        }
        EXPECT_EQ(Rows(keyed), Rows(pairwise)) << arrangement.name << ", options " << options
                                               << (type == lxValueTypeClass<TlxStringValueType>() ? "" : ", wide");
      }
    }
  }
  EXPECT_GT(german->keys_made, 0) << "the keyed controller sorted by keys";
}

TEST(DataControllerTextKeysTest, EqualNamesKeepTheirStorageOrderBothWays) {
  InstalledCountingLocale german(true);
  TFileGrid grid;
  grid.SetOptions(dcoAnsiSort | dcoCaseInsensitive);
  std::vector<std::vector<Variant>> rows;
  for (int32_t i = 0; i < 1000; ++i)
    rows.push_back({Variant(i % 2 == 0 ? "Über Äpfel" : "ÜBER ÄPFEL"), Variant(i)});
  grid.AddRows(rows);
  for (const TlxDataSortOrder order : {soAscending, soDescending}) {
    grid.ChangeSortOrder(grid.datei, order);
    std::vector<int32_t> expected(1000);
    for (int32_t i = 0; i < 1000; ++i)
      expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(grid.RecordOrder(), expected) << int(order);
  }
}

TEST(DataControllerTextKeysTest, KeysAreMadeOnceAndAgainOnlyForAChangedText) {
  InstalledCountingLocale german(true);
  TFileGrid grid;
  grid.SetOptions(dcoAnsiSort | dcoCaseInsensitive);
  grid.AddRows({{Variant("Zebra"), Variant(1)},
                {Variant("Über"), Variant(2)},
                {Variant("Angebot"), Variant(3)},
                {Variant("Öl"), Variant(4)},
                {Variant::Null(), Variant(5)}});
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"", "Angebot", "Öl", "Über", "Zebra"}));
  EXPECT_EQ(german->keys_made, 4) << "one key per text, none for the record without one";

  grid.ChangeSortOrder(grid.datei, soDescending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"Zebra", "Über", "Öl", "Angebot", ""}));
  EXPECT_EQ(german->keys_made, 4) << "the second sort takes the kept keys";

  grid.SetValue(0, grid.datei, Variant("Äpfel"));
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"Über", "Öl", "Äpfel", "Angebot", ""}));
  EXPECT_EQ(german->keys_made, 5) << "only the changed text gets a new key";

  // Deleting the first record moves every other one down a place.
  grid.DeleteRecord(0);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"Über", "Öl", "Angebot", ""}));
  EXPECT_EQ(german->keys_made, 8) << "the moved records hold other texts now";

  // Sorting back and forth by unchanged texts orders by the kept ranks,
  // which the new keys above must have replaced.
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"", "Angebot", "Öl", "Über"}));
  grid.SetValue(1, grid.datei, Variant("Zucker"));  // was "Angebot"
  grid.ChangeSortOrder(grid.datei, soDescending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"Zucker", "Über", "Öl", ""}));
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"", "Öl", "Über", "Zucker"}));
  EXPECT_EQ(german->keys_made, 9);
}

TEST(DataControllerTextKeysTest, ALocaleWithoutKeysSortsTextByText) {
  InstalledCountingLocale german(false);
  TFileGrid grid;
  grid.SetOptions(dcoAnsiSort | dcoCaseInsensitive);
  grid.AddRows({{Variant("Zebra"), Variant(1)},
                {Variant("Über"), Variant(2)},
                {Variant("angebot"), Variant(3)},
                {Variant("Äpfel"), Variant(4)},
                {Variant("Angebot"), Variant(5)}});
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"angebot", "Angebot", "Äpfel", "Über", "Zebra"}));
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  EXPECT_EQ(grid.GetRowCount(), 4) << "the two spellings of one name make one group";
}

// Another locale installed between two sorts orders by its own keys.
TEST(DataControllerTextKeysTest, AnotherLocaleDropsTheKeptKeys) {
  TFileGrid grid;
  grid.SetOptions(dcoAnsiSort);
  grid.AddRows({{Variant("b"), Variant(1)}, {Variant("B"), Variant(2)}, {Variant("a"), Variant(3)}});
  {
    InstalledCountingLocale first(true);
    grid.ChangeSortOrder(grid.datei, soAscending);
    EXPECT_EQ(first->keys_made, 3);
  }
  InstalledCountingLocale second(true);
  grid.ChangeSortOrder(grid.datei, soDescending);
  EXPECT_EQ(second->keys_made, 3);
  EXPECT_EQ(grid.Column(grid.datei), (std::vector<std::string>{"B", "b", "a"}));
}

}  // namespace data_controller_text_keys_test
