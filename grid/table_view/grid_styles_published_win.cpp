// The stored form of the grid's style collections: each style index under
// its property name, as a reference to a style component stored by name
// (styles live in a style repository, not in the grid). A view's sheet
// reference is republished by the table view's styles.

#include <initializer_list>
#include <utility>

#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/property.h"
#include "ui/foundation/styles/styles_win.h"

namespace {

struct TNamedStyleIndex {
  const char* name;
  int32_t index;
};

template <class Styles>
void PublishStyleIndexes(TPropertyListBuilder& properties, std::initializer_list<TNamedStyleIndex> indexes) {
  auto p = properties.For<Styles>();
  for (const TNamedStyleIndex& style : indexes) {
    const int32_t index = style.index;
    p.template Reference<TlxStyle>(
        style.name, [index](const Styles& styles) { return styles.GetIndexedStyle(index); },
        [index](Styles& styles, TlxStyle* value) { styles.SetIndexedStyle(index, value); });
  }
}

}  // namespace

void TlxCustomGridViewStyles::Publish(TPropertyListBuilder& properties) {
  PublishStyleIndexes<TlxCustomGridViewStyles>(properties, {{"Background", kBackground}});
}

void TlxCustomGridTableViewStyles::Publish(TPropertyListBuilder& properties) {
  PublishStyleIndexes<TlxCustomGridTableViewStyles>(properties, {{"Content", kContent},
                                                                 {"ContentEven", kContentEven},
                                                                 {"ContentOdd", kContentOdd},
                                                                 {"FilterBox", kFilterBox},
                                                                 {"Inactive", kInactive},
                                                                 {"IncSearch", kIncSearch},
                                                                 {"Selection", kSelection}});
}

void TlxGridTableViewStyles::Publish(TPropertyListBuilder& properties) {
  using S = TlxGridTableViewStyles;
  PublishStyleIndexes<S>(properties, {{"FilterRowInfoText", kFilterRowInfoText},
                                      {"Footer", kFooter},
                                      {"Group", kGroup},
                                      {"GroupByBox", kGroupByBox},
                                      {"GroupFooterSortedSummary", kGroupFooterSortedSummary},
                                      {"GroupSortedSummary", kGroupSortedSummary},
                                      {"GroupSummary", kGroupSummary},
                                      {"Header", kHeader},
                                      {"NewItemRowInfoText", kNewItemRowInfoText},
                                      {"Indicator", kIndicator},
                                      {"Preview", kPreview}});
  properties.For<S>().Reference<TlxCustomStyleSheet>("StyleSheet", &S::StyleSheet, &S::SetStyleSheet);
}

void TlxCustomGridTableItemStyles::Publish(TPropertyListBuilder& properties) {
  PublishStyleIndexes<TlxCustomGridTableItemStyles>(properties, {{"Content", kContent}});
}

void TlxGridColumnStyles::Publish(TPropertyListBuilder& properties) {
  PublishStyleIndexes<TlxGridColumnStyles>(properties,
                                           {{"Footer", kFooter}, {"GroupSummary", kGroupSummary}, {"Header", kHeader}});
}

void TlxGridLevelStyles::Publish(TPropertyListBuilder& properties) {
  PublishStyleIndexes<TlxGridLevelStyles>(properties, {{"Tab", kTab}, {"TabsBackground", kTabsBackground}});
}
