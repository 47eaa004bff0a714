// The published names of the data classes that a form stores, written down
// from what each class promises, compared both ways with the property
// lists: a member or event that goes missing, or one that appears unasked,
// fails here. The controllers themselves publish nothing: the grid's
// controller classes publish their filter, options, summary and events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/db/db_data_controller.h"
#include "data/db/db_data_filter_criteria.h"
#include "data/db/db_data_mode_controller.h"
#include "data/db/db_data_summary_item.h"
#include "data/filter/filter_criteria.h"
#include "data/filter/filter_wrapper.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/property.h"
#include "tests/support/published_names.h"

namespace data_published_names_test {

using test_support::JoinedNames;

// Every filter criteria: its options, wildcards, value list limit and
// change event.
const std::vector<std::string> kCriteriaNames = {"Options", "PercentWildcard", "UnderscoreWildcard",
                                                 "MaxValueListCount", "OnChanged"};

// A controller's criteria: whether it filters, and the value list event.
const std::vector<std::string> kDataCriteriaNames = JoinedNames(kCriteriaNames, {"Active", "OnGetValueList"});

// A summary item: format, kind, position and text event; its Sorted is
// published by the grid's group summary item.
const std::vector<std::string> kSummaryItemNames = {"Format", "Kind", "Position", "OnGetText"};

const std::vector<test_support::PublishedClassNames>& Table() {
  static const std::vector<test_support::PublishedClassNames> table = {
      {&TlxFilterCriteria::kClass, &TPersistent::kClass, kCriteriaNames},
      {&TlxDataFilterCriteria::kClass, &TPersistent::kClass, kDataCriteriaNames},
      {&TlxDBDataFilterCriteria::kClass, &TPersistent::kClass,
       JoinedNames(kDataCriteriaNames,
                   {"AutoDataSetFilter", "IgnoreOrigin", "DateTimeFormat", "TranslateBetween", "TranslateIn",
                    "TranslateLike", "SupportedLike", "OnBeforeChange", "OnFormatFilterTextValue"})},
      {&TFilterWrapper::kClass, &TComponent::kClass, {"Filter"}},
      {&TlxDataSummary::kClass,
       &TPersistent::kClass,
       {"DefaultGroupSummaryItems", "FooterSummaryItems", "Options", "SummaryGroups", "OnAfterSummary"}},
      {&TlxDataSummaryItems::kClass, &TCollection::kClass, {"OnSummary"}},
      {&TlxDataFooterSummaryItems::kClass, &TCollection::kClass, {"OnSummary"}},
      {&TlxDataGroupSummaryItems::kClass, &TCollection::kClass, {"OnSummary", "BeginText", "EndText", "Separator"}},
      {&TlxDataSummaryItem::kClass, &TCollectionItem::kClass, kSummaryItemNames},
      {&TlxDBDataSummaryItem::kClass, &TCollectionItem::kClass, JoinedNames(kSummaryItemNames, {"FieldName"})},
      {&TlxDataSummaryGroup::kClass, &TCollectionItem::kClass, {"Links", "SummaryItems"}},
      {&TlxDataSummaryGroups::kClass, &TCollection::kClass, {}},
      // The grid's link publishes its column.
      {&TlxDataSummaryGroupItemLink::kClass, &TCollectionItem::kClass, {}},
      {&TlxDataSummaryGroupItemLinks::kClass, &TCollection::kClass, {}},
      {&TlxDBDataModeController::kClass,
       &TPersistent::kClass,
       {"DetailInSQLMode", "GridMode", "GridModeBufferCount", "SmartRefresh", "SyncMode", "OnDetailFirst",
        "OnDetailIsCurrentQuery"}},
      {&TlxCustomDataController::kClass, &TPersistent::kClass, {}},
      {&TlxDataController::kClass, &TPersistent::kClass, {}},
      {&TlxDBDataController::kClass, &TPersistent::kClass, {}},
  };
  return table;
}

TEST(DataPublishedNamesTest, EachClassPublishesWhatItsTableNames) {
  test_support::ExpectEachPublishesItsNames(Table());
}

}  // namespace data_published_names_test
