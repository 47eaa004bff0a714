// The word-at-a-time text order must be exactly the library's: unsigned
// code units, the shorter text first where one begins the other, whatever
// block or word the first difference falls in.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/controller/data_controller_text_compare.h"

namespace data_controller_text_compare_test {

int Sign(int value) { return (value > 0) - (value < 0); }

template <class Char>
void ExpectLibraryOrder(const std::basic_string<Char>& a, const std::basic_string<Char>& b, size_t where) {
  const std::basic_string_view<Char> view_a(a);
  const std::basic_string_view<Char> view_b(b);
  EXPECT_EQ(Sign(lxCompareText(view_a, view_b)), Sign(view_a.compare(view_b))) << "difference at " << where;
  EXPECT_EQ(Sign(lxCompareText(view_b, view_a)), Sign(view_b.compare(view_a))) << "difference at " << where;
  EXPECT_EQ(lxTextsEqual(view_a, view_b), view_a == view_b) << "difference at " << where;
}

// A difference at every place of texts long enough for several blocks,
// with units above the signed range, and every length of a shared start.
template <class Char>
void ExpectLibraryOrderEverywhere(Char low, Char high) {
  const std::basic_string<Char> base(77, static_cast<Char>('m'));
  for (size_t where = 0; where < base.size(); ++where) {
    std::basic_string<Char> lower = base;
    std::basic_string<Char> higher = base;
    lower[where] = low;
    higher[where] = high;
    ExpectLibraryOrder(lower, higher, where);
    ExpectLibraryOrder(base, higher, where);
    ExpectLibraryOrder(lower, base, where);
    ExpectLibraryOrder(base.substr(0, where), base, where);
    ExpectLibraryOrder(higher.substr(0, where + 1), lower, where);
  }
  ExpectLibraryOrder(base, base, base.size());
  ExpectLibraryOrder(std::basic_string<Char>(), std::basic_string<Char>(), 0);
}

TEST(DataControllerTextCompareTest, OrdersAsTheLibraryDoesWhereverTheTextsDiffer) {
  ExpectLibraryOrderEverywhere<char>('a', static_cast<char>(0xC3));
  ExpectLibraryOrderEverywhere<char>('\0', '\x01');
  ExpectLibraryOrderEverywhere<char16_t>(u'a', u'\u00e4');
  ExpectLibraryOrderEverywhere<char16_t>(u'\u00ff', u'\u0100');
  ExpectLibraryOrderEverywhere<char16_t>(u'z', u'\xd83d');
}

}  // namespace data_controller_text_compare_test
