#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/controls/scroll_bar_win.h"

namespace scroll_bar_published_win_test {

using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;
using test_support::WriteAndReadBack;

struct Setting {
  const char* stored_name;
  std::function<void(TlxScrollBar&)> change;
};

// A range above the default one: the maximum must be read before the
// minimum, or the bar would refuse the range on the way.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"Ctl3D", [](TlxScrollBar& b) { b.SetCtl3D(false); }},
      {"Kind", [](TlxScrollBar& b) { b.SetKind(sbVertical); }},
      {"LargeChange", [](TlxScrollBar& b) { b.SetLargeChange(25); }},
      {"LookAndFeel.Kind", [](TlxScrollBar& b) { b.LookAndFeel().SetKind(lfUltraFlat); }},
      {"Max", [](TlxScrollBar& b) { b.SetMax(500); }},
      {"Min", [](TlxScrollBar& b) { b.SetMin(200); }},
      {"PageSize", [](TlxScrollBar& b) { b.SetPageSize(50); }},
      {"Position", [](TlxScrollBar& b) { b.SetPosition(300); }},
      {"SmallChange", [](TlxScrollBar& b) { b.SetSmallChange(5); }},
      {"UnlimitedTracking", [](TlxScrollBar& b) { b.SetUnlimitedTracking(true); }},
  };
  return settings;
}

class ScrollBarPublishedTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStreamableClass(TlxScrollBar::kClass); }
};

TEST_F(ScrollBarPublishedTest, EverySettingRoundTrips) {
  TlxScrollBar stored(nullptr);
  for (const Setting& setting : Settings())
    setting.change(stored);
  TMemoryStream stream;
  std::unique_ptr<TlxScrollBar> loaded = WriteAndReadBack<TlxScrollBar>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  ExpectSamePublished(stored, *loaded);
  const std::vector<std::string> names = StoredPropertyNames(stream);
  for (const Setting& setting : Settings())
    EXPECT_NE(std::find(names.begin(), names.end(), setting.stored_name), names.end()) << setting.stored_name;
  EXPECT_NE(std::find(names.begin(), names.end(), "ParentCtl3D"), names.end());
  EXPECT_EQ(loaded->Min(), 200);
  EXPECT_EQ(loaded->Position(), 300);
  EXPECT_FALSE(loaded->Ctl3D());
}

// Only what has no default is stored for a new bar: its bounds, the page
// size and the look-and-feel's assigned values.
TEST_F(ScrollBarPublishedTest, DefaultBarStoresOnlyWhatHasNoDefault) {
  TlxScrollBar stored(nullptr);
  TMemoryStream stream;
  std::unique_ptr<TlxScrollBar> loaded = WriteAndReadBack<TlxScrollBar>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(StoredPropertyNames(stream),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "LookAndFeel.AssignedValues", "PageSize"}));
  ExpectSamePublished(stored, *loaded);
}

}  // namespace scroll_bar_published_win_test
