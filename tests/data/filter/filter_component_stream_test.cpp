// Criteria read from a component stream that breaks off anywhere are left
// as they were: neither the settings read before the break nor a condition
// tree read before it stay behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/filter/filter_criteria.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/data/filter_test_criteria.h"

namespace filter_component_stream_test {

using filter_test::TColumn;
using filter_test::TTestCriteria;

struct Settings {
  TlxFilterCriteriaOptions options;
  char percent;
  int32_t max_value_list_count;
  std::string expression;
  bool operator==(const Settings&) const = default;
};

Settings SettingsOf(const TTestCriteria& criteria) {
  return {criteria.Options(), criteria.PercentWildcard(), criteria.MaxValueListCount(), criteria.BuildExpressionText()};
}

TEST(FilterComponentStreamTest, AReadThatBreaksOffAnywhereLeavesTheCriteriaAsTheyWere) {
  TScopedLocale locale{"en-US"};
  TTestCriteria written;
  TColumn* field = written.AddColumn(1, "F", "C");
  written.SetOptions(lxFilterOption(fcoSoftNull) | lxFilterOption(fcoCaseInsensitive));
  written.SetPercentWildcard('*');
  written.SetMaxValueListCount(7);
  written.AddItem(nullptr, field, fokEqual, Variant(1), "1");
  TMemoryStream whole;
  written.SaveToComponentStream(whole);
  const std::vector<uint8_t>& bytes = whole.Bytes();

  TTestCriteria target;
  TColumn* target_field = target.AddColumn(1, "F", "C");
  target.SetMaxValueListCount(3);
  target.AddItem(nullptr, target_field, fokGreater, Variant(5), "5");
  const Settings before = SettingsOf(target);
  int32_t failed_reads = 0;
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TMemoryStream part;
    part.WriteBuffer(bytes.data(), static_cast<int64_t>(length));
    part.SetPosition(0);
    try {
      target.LoadFromComponentStream(part);
    } catch (const Exception&) {
      ++failed_reads;
    }
    EXPECT_EQ(SettingsOf(target), before);
  }
  // Every shortened stream is refused.
  EXPECT_EQ(failed_reads, static_cast<int32_t>(bytes.size()));

  // The whole stream still reads (the settings: this criteria class keeps
  // no tree in it).
  whole.SetPosition(0);
  target.LoadFromComponentStream(whole);
  EXPECT_EQ(target.Options(), written.Options());
  EXPECT_EQ(target.PercentWildcard(), '*');
  EXPECT_EQ(target.MaxValueListCount(), 7);
}

// A data controller's filter stores Active before its condition tree: a
// damaged tree must not leave the filter switched on.
TEST(FilterComponentStreamTest, ADamagedTreeLeavesADataFilterOff) {
  TScopedLocale locale{"en-US"};
  data_controller_test::TFileGrid written;
  written.AddRows({{"a", 1}, {"b", 2}});
  {
    TlxDataFilterCriteria& filter = written.Filter();
    TlxFilterChangesScope changes(filter);
    filter.AddItem(&filter.Root(), written.columns[0].get(), fokEqual, Variant("b"), "b");
    filter.SetActive(true);
  }
  TMemoryStream whole;
  written.Filter().SaveToComponentStream(whole);
  const std::vector<uint8_t>& bytes = whole.Bytes();

  data_controller_test::TFileGrid target;
  target.AddRows({{"a", 1}, {"b", 2}});
  // Every length that cuts the stream short, the last bytes of the tree
  // among them.
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    TMemoryStream part;
    part.WriteBuffer(bytes.data(), static_cast<int64_t>(length));
    part.SetPosition(0);
    EXPECT_ANY_THROW(target.Filter().LoadFromComponentStream(part));
    EXPECT_FALSE(target.Filter().Active());
    EXPECT_EQ(target.Filter().Root().ItemCount(), 0);
    EXPECT_EQ(target.GetRowCount(), 2);
  }
  whole.SetPosition(0);
  target.Filter().LoadFromComponentStream(whole);
  EXPECT_TRUE(target.Filter().Active());
  EXPECT_EQ(target.GetRowCount(), 1);
}

}  // namespace filter_component_stream_test
