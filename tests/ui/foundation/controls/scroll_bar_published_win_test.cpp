/*
 * Checks which scroll bar settings are stored and that they come back unchanged. A table pairs
 * stored property names with changes; the round-trip test applies them all to one bar, writes it,
 * reads a second bar from the stream and compares both the values and the names found in the
 * stream. A second test pins what an untouched bar stores. The last one builds small form texts,
 * converts them to binary and checks which step values the reader accepts.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/controls/scroll_bar_win.h"

namespace scroll_bar_published_win_test {

using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;
using test_support::WriteAndReadBack;

// One stored name with the change that takes it off its default. An empty change means that an
// earlier entry has already set that property, as the first one does for all four size limits.
struct Setting {
  const char* stored_name;
  std::function<void(TlxScrollBar&)> change;
};

// A range above the default one: the maximum must be read before the
// minimum, or the bar would refuse the range on the way.
const std::vector<Setting>& Settings() {
  // The changes run in list order on one bar, and outside a read each applies at once. The maximum
  // therefore has to be raised before the minimum, and the position can only become 300 after
  // that.
  static const std::vector<Setting> settings = {
      {"Constraints.MaxHeight",
       [](TlxScrollBar& b) {
         // The last value is the smallest width; it widens the bar, which the round trip checks as
         // a width of 150.
         b.SetConstraints({40, 300, 10, 150});
       }},
      {"Constraints.MaxWidth", [](TlxScrollBar&) {}},
      {"Constraints.MinHeight", [](TlxScrollBar&) {}},
      {"Constraints.MinWidth", [](TlxScrollBar&) {}},
      {"Ctl3D", [](TlxScrollBar& b) { b.SetCtl3D(false); }},
      {"DragCursor", [](TlxScrollBar& b) { b.SetDragCursor(crHandPoint); }},
      {"ShowHint", [](TlxScrollBar& b) { b.ParentShowHintSetting().SetOwnShowHint(true); }},
      {"ParentShowHint", [](TlxScrollBar&) {}},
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
  // Comparing the two bars would also pass if a change had no effect and both kept the default.
  // Looking for each name in the stream rules that out.
  const std::vector<std::string> names = StoredPropertyNames(stream);
  for (const Setting& setting : Settings())
    EXPECT_NE(std::find(names.begin(), names.end(), setting.stored_name), names.end()) << setting.stored_name;
  // No entry names this property, but a default bar does not store it, so one of the changes must
  // have moved it.
  EXPECT_NE(std::find(names.begin(), names.end(), "ParentCtl3D"), names.end());
  EXPECT_EQ(loaded->Min(), 200);
  EXPECT_EQ(loaded->Position(), 300);
  EXPECT_FALSE(loaded->Ctl3D());
  EXPECT_EQ(loaded->Width(), 150) << "the smallest width";
  EXPECT_EQ(loaded->DragCursor(), crHandPoint);
  EXPECT_TRUE(loaded->ShowHint());
  EXPECT_FALSE(loaded->ParentShowHint());
}

// Only what has no default is stored for a new bar: its bounds, the page
// size and the look-and-feel's assigned values.
TEST_F(ScrollBarPublishedTest, DefaultBarStoresOnlyWhatHasNoDefault) {
  TlxScrollBar stored(nullptr);
  TMemoryStream stream;
  std::unique_ptr<TlxScrollBar> loaded = WriteAndReadBack<TlxScrollBar>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  // The whole list is compared, order included, so a newly published property that is stored
  // without being changed shows up here.
  EXPECT_EQ(StoredPropertyNames(stream),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "LookAndFeel.AssignedValues", "PageSize"}));
  ExpectSamePublished(stored, *loaded);
}

// A stored step keeps to the step type's range 1..32767: a description
// with another value is damaged, and reading it fails instead of giving a
// bar whose "line down" scrolls up or whose arrows do nothing.
TEST_F(ScrollBarPublishedTest, AStoredStepOutsideItsRangeFailsTheRead) {
  struct Case {
    const char* property;
    const char* value;
    bool read;
  };
  // Cut to 16 bits, 40000 would become -25536 and 65536 would become 0, so the check has to see
  // the value as written.
  const Case cases[] = {
      {"SmallChange", "1", true},      {"SmallChange", "32767", true},  {"SmallChange", "0", false},
      {"SmallChange", "32768", false}, {"SmallChange", "40000", false}, {"SmallChange", "-1", false},
      {"LargeChange", "32767", true},  {"LargeChange", "0", false},     {"LargeChange", "65536", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.property << " = " << c.value);
    const std::string form =
        std::string("object ScrollBar1: TlxScrollBar\n  ") + c.property + " = " + c.value + "\nend\n";
    TMemoryStream text;
    text.WriteBuffer(form.data(), static_cast<int64_t>(form.size()));
    // Writing leaves the stream at its end, so both streams are rewound before they are read.
    text.SetPosition(0);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    if (!c.read) {
      // The unique_ptr frees the component if the read unexpectedly succeeds.
      EXPECT_THROW(std::unique_ptr<TComponent>(binary.ReadComponent(nullptr)), EReadError);
      continue;
    }
    std::unique_ptr<TComponent> loaded(binary.ReadComponent(nullptr));
    auto* bar = dynamic_cast<TlxScrollBar*>(loaded.get());
    ASSERT_NE(bar, nullptr);
    const int32_t step = std::string(c.property) == "SmallChange" ? bar->SmallChange() : bar->LargeChange();
    EXPECT_EQ(step, std::stoi(c.value));
  }
}

}  // namespace scroll_bar_published_win_test
