// A scroll bar read from a form takes its range as a whole once the read
// ends: a range below zero, a range read in any order and a disabled bar
// with a moved position all come back as written.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/form_text.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/controls/scroll_bar_win.h"

namespace scroll_bar_range_read_win_test {

class ScrollBarRangeReadTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStreamableClass(TlxScrollBar::kClass); }
};

struct RangeCase {
  const char* name;
  std::string lines;
  int32_t min;
  int32_t max;
  int32_t position;
  bool enabled;
};

TEST_F(ScrollBarRangeReadTest, TheRangeReadsBackWhateverItsOrder) {
  const std::vector<RangeCase> cases = {
      {"below zero", "  Max = -10\n  Min = -50\n  Position = -20\n", -50, -10, -20, true},
      {"below zero, minimum first", "  Min = -50\n  Max = -10\n  Position = -20\n", -50, -10, -20, true},
      {"above the default, minimum first", "  Min = 200\n  Max = 500\n  Position = 300\n", 200, 500, 300, true},
      {"position before the range", "  Position = 300\n  Min = 200\n  Max = 500\n", 200, 500, 300, true},
      {"disabled with a moved position", "  Enabled = False\n  Position = 40\n", 0, 100, 40, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TlxScrollBar> bar;
    ASSERT_NO_THROW(bar = test_support::ReadComponentFromFormText<TlxScrollBar>("object ScrollBar1: TlxScrollBar\n" +
                                                                                c.lines + "end\n"));
    EXPECT_EQ(bar->Min(), c.min);
    EXPECT_EQ(bar->Max(), c.max);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(bar->Enabled(), c.enabled);

    // And written and read once more, as the program stores it.
    TMemoryStream stream;
    std::unique_ptr<TlxScrollBar> again = test_support::WriteAndReadBack<TlxScrollBar>(*bar, stream);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Min(), c.min);
    EXPECT_EQ(again->Max(), c.max);
    EXPECT_EQ(again->Position(), c.position);
    EXPECT_EQ(again->Enabled(), c.enabled);
  }
}

// A range that is empty as a whole is still refused.
TEST_F(ScrollBarRangeReadTest, AnEmptyRangeFailsTheRead) {
  EXPECT_ANY_THROW(test_support::ReadComponentFromFormText<TlxScrollBar>(
      "object ScrollBar1: TlxScrollBar\n  Min = 10\n  Max = 5\nend\n"));
}

// Outside a read each value is still applied at once.
TEST_F(ScrollBarRangeReadTest, OutsideAReadEachValueAppliesAtOnce) {
  TlxScrollBar bar(nullptr);
  bar.SetMin(-50);
  EXPECT_EQ(bar.Min(), -50);
  EXPECT_THROW(bar.SetMax(-60), EInvalidOperation);
  bar.SetPosition(20);
  EXPECT_EQ(bar.Position(), 20);
}

}  // namespace scroll_bar_range_read_win_test
