// The stored form of the grid's style collections: each style index under
// its property name, as a reference to a style component stored by name
// (styles live in a style repository, not in the grid). A view's sheet
// reference is republished by the table view's styles. Their events pick
// a style per element.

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

// Pairs a property name with the index of the style it stands for. The names used here are string
// literals, so the pointers stay valid for the life of the program.
struct TNamedStyleIndex {
  const char* name;
  int32_t index;
};

// Serves style classes that share no accessors of their own here: each property is a getter and
// setter pair around GetIndexedStyle() and SetIndexedStyle(), with the index baked in. Publishing
// a further style therefore takes one more pair in a list.
template <class Styles>
void PublishStyleIndexes(TPropertyListBuilder& properties, std::initializer_list<TNamedStyleIndex> indexes) {
  auto p = properties.For<Styles>();
  for (const TNamedStyleIndex& style : indexes) {
    // The accessors outlive this call, while the array behind the initializer list does not.
    // Copying the index into a local lets the lambdas capture it by value; capturing the loop
    // variable by reference would leave them with a dangling reference.
    const int32_t index = style.index;
    // The type of p depends on Styles, so the template keyword is required for the compiler to
    // read Reference<TlxStyle> as a template call.
    p.template Reference<TlxStyle>(
        style.name, [index](const Styles& styles) { return styles.GetIndexedStyle(index); },
        [index](Styles& styles, TlxStyle* value) { styles.SetIndexedStyle(index, value); });
  }
}

}  // namespace

// The name is what identifies the style in the stored form, not the number behind kBackground.
// Renumbering the constants leaves stored forms readable, while changing a name cuts them off from
// their style.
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
  using S = TlxCustomGridTableViewStyles;
  // One member serves for both reading and assigning this event. The footer, group and header
  // events further down pair a field with a setter instead.
  properties.For<S>().Event("OnGetContentStyle", &S::OnGetContentStyle);
}

void TlxGridTableViewStyles::Publish(TPropertyListBuilder& properties) {
  using S = TlxGridTableViewStyles;
  // The constants are looked up in this class's scope, so each name must be paired with an index
  // that this class's GetIndexedStyle() understands. A wrong pair would still compile, as the
  // indexes are plain integers.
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
  // PublishStyleIndexes() has opened its own registration for the same class; this second one adds
  // to the same property list.
  auto p = properties.For<S>();
  // Assigning goes through SetStyleSheet(), so a sheet set from a stored form takes the same path
  // as one set in code.
  p.Reference<TlxCustomStyleSheet>("StyleSheet", &S::StyleSheet, &S::SetStyleSheet);
  // Read straight from the field but assigned through the setter, so whatever the setter does also
  // happens when a handler is assigned through the property. The events below follow the same
  // pattern.
  p.Event("OnGetFooterStyle", &S::on_get_footer_style_, &S::SetOnGetFooterStyle);
  p.Event("OnGetFooterStyleEx", &S::on_get_footer_style_ex_, &S::SetOnGetFooterStyleEx);
  p.Event("OnGetFooterSummaryStyle", &S::on_get_footer_summary_style_, &S::SetOnGetFooterSummaryStyle);
  p.Event("OnGetGroupStyle", &S::on_get_group_style_, &S::SetOnGetGroupStyle);
  p.Event("OnGetGroupSummaryStyle", &S::on_get_group_summary_style_, &S::SetOnGetGroupSummaryStyle);
  p.Event("OnGetHeaderStyle", &S::on_get_header_style_, &S::SetOnGetHeaderStyle);
  p.Event("OnGetPreviewStyle", &S::on_get_preview_style_, &S::SetOnGetPreviewStyle);
}

void TlxCustomGridTableItemStyles::Publish(TPropertyListBuilder& properties) {
  using S = TlxCustomGridTableItemStyles;
  // kContent is the constant seen from the item styles. The table view publishes a style under the
  // same name with its own constant, and the two are separate properties of separate objects.
  PublishStyleIndexes<S>(properties, {{"Content", kContent}});
  properties.For<S>().Event("OnGetContentStyle", &S::OnGetContentStyle);
}

void TlxGridColumnStyles::Publish(TPropertyListBuilder& properties) {
  // "Footer", "GroupSummary" and "Header" also exist on the table view's styles. Here they are set
  // for a single column, on the column's own styles object and with that class's indexes.
  PublishStyleIndexes<TlxGridColumnStyles>(properties,
                                           {{"Footer", kFooter}, {"GroupSummary", kGroupSummary}, {"Header", kHeader}});
  using S = TlxGridColumnStyles;
  auto p = properties.For<S>();
  p.Event("OnGetFooterStyle", &S::on_get_footer_style_, &S::SetOnGetFooterStyle);
  p.Event("OnGetFooterStyleEx", &S::on_get_footer_style_ex_, &S::SetOnGetFooterStyleEx);
  p.Event("OnGetFooterSummaryStyle", &S::on_get_footer_summary_style_, &S::SetOnGetFooterSummaryStyle);
  p.Event("OnGetGroupSummaryStyle", &S::on_get_group_summary_style_, &S::SetOnGetGroupSummaryStyle);
  p.Event("OnGetHeaderStyle", &S::on_get_header_style_, &S::SetOnGetHeaderStyle);
}

void TlxGridLevelStyles::Publish(TPropertyListBuilder& properties) {
  using S = TlxGridLevelStyles;
  // The two styles belong to the level, so they are published here and not with the styles of a
  // view.
  PublishStyleIndexes<S>(properties, {{"Tab", kTab}, {"TabsBackground", kTabsBackground}});
  auto p = properties.For<S>();
  p.Event("OnGetOwnTabStyle", &S::OnGetOwnTabStyle);
  p.Event("OnGetTabStyle", &S::OnGetTabStyle);
}

// The sheet's styles are its content: written below it, read into the
// styles object the sheet made for itself.
void TlxGridTableViewStyleSheet::Publish(TPropertyListBuilder& properties) {
  using S = TlxGridTableViewStyleSheet;
  // There is a getter but no setter: the Styles object cannot be exchanged through the property,
  // just filled. Its declared class is the one the view's styles use, so the nested content
  // follows the property names published above for TlxGridTableViewStyles.
  properties.For<S>().Persistent("Styles", TlxGridTableViewStyles::kClass,
                                 [](const S& sheet) -> TObject* { return sheet.StylesObject(); });
}
