// The stored form of a table column: its settings (each stored as the item
// decides: a caption or width only once assigned, the sort order only with
// a sort index), its own editor properties by class name and content, and
// its options.

#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/filer.h"
#include "platform/toolkit/bitmap.h"

namespace {

// The builder gets names without values, so a name's position is its only link to the enumerator:
// taRightJustify, at index 1, must be the enumerator with value 1. Keep the order of the enum's
// declaration. These vectors are filled during dynamic initialization, so no static initializer in
// another source file may rely on them.
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kAlignmentVertNames = {"vaTop", "vaBottom", "vaCenter"};

// Turns a const predicate of the item into the form that Stored expects, which knows its object
// only as TPersistent. T is deduced from the member pointer and names the class that declares the
// predicate, which can be a base of the column.
template <class T>
bool StoredWhen(const TPersistent& self, bool (T::*test)() const) {
  // The cast is unchecked: self must really be a T, which holds as long as the predicate is
  // attached to a property published for T or a class derived from it.
  return (static_cast<const T&>(self).*test)();
}

// The item's events, kept in its public fields.
void PublishItemEvents(TPropertyListBuilder& properties) {
  using I = TlxCustomGridTableItem;
  // The builder is typed for the column although the events are members of its base; a pointer to
  // a base member converts to one of the derived class. A single field pointer serves reading and
  // writing here, so assigning one of these events runs no setter.
  auto p = properties.For<TlxGridColumn>();
  p.Event("OnCustomDrawCell", &I::OnCustomDrawCell);
  p.Event("OnGetCellHint", &I::OnGetCellHint);
  p.Event("OnGetDataText", &I::OnGetDataText);
  p.Event("OnGetDisplayText", &I::OnGetDisplayText);
  p.Event("OnGetFilterDisplayText", &I::OnGetFilterDisplayText);
  p.Event("OnGetFilterValues", &I::OnGetFilterValues);
  p.Event("OnGetProperties", &I::OnGetProperties);
  p.Event("OnGetPropertiesForEdit", &I::OnGetPropertiesForEdit);
  p.Event("OnGetStoredProperties", &I::OnGetStoredProperties);
  p.Event("OnGetStoredPropertyValue", &I::OnGetStoredPropertyValue);
  p.Event("OnInitFilteringDateRanges", &I::OnInitFilteringDateRanges);
  p.Event("OnInitGroupingDateRanges", &I::OnInitGroupingDateRanges);
  p.Event("OnSetStoredPropertyValue", &I::OnSetStoredPropertyValue);
  p.Event("OnUserFiltering", &I::OnUserFiltering);
}

}  // namespace

void TlxCustomGridTableItemOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxCustomGridTableItemOptions;
  auto p = properties.For<O>();
  // The last argument is the value that needs no storing. A form leaves it out, and on loading the
  // option keeps what its constructor gave it, so the two must agree: changing only one would
  // alter the meaning of forms already saved.
  p.Boolean("Editing", &O::Editing, &O::SetEditing, true);
  p.Boolean("Filtering", &O::Filtering, &O::SetFiltering, true);
  p.Boolean("FilteringFilteredItemsList", &O::FilteringFilteredItemsList, &O::SetFilteringFilteredItemsList, true);
  p.Boolean("FilteringMRUItemsList", &O::FilteringMRUItemsList, &O::SetFilteringMRUItemsList, true);
  p.Boolean("FilteringPopup", &O::FilteringPopup, &O::SetFilteringPopup, true);
  p.Boolean("FilteringPopupMultiSelect", &O::FilteringPopupMultiSelect, &O::SetFilteringPopupMultiSelect, true);
  p.Boolean("Focusing", &O::Focusing, &O::SetFocusing, true);
  p.Boolean("Grouping", &O::Grouping, &O::SetGrouping, true);
  p.Boolean("IgnoreTimeForFiltering", &O::IgnoreTimeForFiltering, &O::SetIgnoreTimeForFiltering, true);
  p.Boolean("IncSearch", &O::IncSearch, &O::SetIncSearch, true);
  p.Boolean("Moving", &O::Moving, &O::SetMoving, true);
  p.Boolean("ShowCaption", &O::ShowCaption, &O::SetShowCaption, true);
  p.Enumeration("ShowEditButtons", &O::ShowEditButtons, &O::SetShowEditButtons,
                {"isebDefault", "isebNever", "isebAlways"}, std::optional{isebDefault});
  p.Enumeration("SortByDisplayText", &O::SortByDisplayText, &O::SetSortByDisplayText,
                {"isbtDefault", "isbtOn", "isbtOff"}, std::optional{isbtDefault});
  p.Boolean("Sorting", &O::Sorting, &O::SetSorting, true);
}

void TlxGridColumnOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxGridColumnOptions;
  auto p = properties.For<O>();
  // CellMerging starts off, unlike the two options below: a form mentions it when it is true, but
  // mentions GroupFooters and HorzSizing when they are false.
  p.Boolean("CellMerging", &O::CellMerging, &O::SetCellMerging, false);
  p.Boolean("GroupFooters", &O::GroupFooters, &O::SetGroupFooters, true);
  p.Boolean("HorzSizing", &O::HorzSizing, &O::SetHorzSizing, true);
}

// The summary's values are the data controller's summary items, which the
// controller stores: a form may name them here, but the column writes none.
void TlxGridColumnSummary::Publish(TPropertyListBuilder& properties) {
  using S = TlxGridColumnSummary;
  auto p = properties.For<S>();
  // Stored is set on the entry that each call returns, not on the whole class. A summary property
  // added here needs its own assignment of this predicate, or the column would begin to write it.
  const auto never = [](const TPersistent&) { return false; };
  // One list serves the footer, group footer and group kinds, so all three depend on its order
  // matching the summary kind enumeration, with skNone first.
  const std::vector<std::string> kinds = {"skNone", "skSum", "skMin", "skMax", "skCount", "skAverage"};
  p.String("FooterFormat", &S::FooterFormat, &S::SetFooterFormat).Stored = never;
  p.Enumeration("FooterKind", &S::FooterKind, &S::SetFooterKind, kinds, std::optional{skNone}).Stored = never;
  p.String("GroupFooterFormat", &S::GroupFooterFormat, &S::SetGroupFooterFormat).Stored = never;
  p.Enumeration("GroupFooterKind", &S::GroupFooterKind, &S::SetGroupFooterKind, kinds, std::optional{skNone}).Stored =
      never;
  p.String("GroupFormat", &S::GroupFormat, &S::SetGroupFormat).Stored = never;
  p.Enumeration("GroupKind", &S::GroupKind, &S::SetGroupKind, kinds, std::optional{skNone}).Stored = never;
  p.Boolean("SortByGroupFooterSummary", &S::SortByGroupFooterSummary, &S::SetSortByGroupFooterSummary, false).Stored =
      never;
  p.Boolean("SortByGroupSummary", &S::SortByGroupSummary, &S::SetSortByGroupSummary, false).Stored = never;
}

void TlxGridColumn::Publish(TPropertyListBuilder& properties) {
  using I = TlxCustomGridTableItem;
  using C = TlxGridColumn;
  auto p = properties.For<C>();
  p.String("AlternateCaption", &I::AlternateCaption, &I::SetAlternateCaption);
  p.Integer("BestFitMaxWidth", &I::BestFitMaxWidth, &I::SetBestFitMaxWidth, 0);
  // The caption while it is assigned and not what the data would give.
  p.String("Caption", &I::Caption, &I::SetCaption).Stored = [](const TPersistent& self) {
    // An assigned "Price" is written here. An assigned empty caption is not; DefineProperties
    // records it by a flag instead. An unassigned caption leaves no trace in either place, so it
    // can go on following the data.
    const auto& item = static_cast<const C&>(self);
    return item.IsCaptionAssigned() && !item.Caption().empty();
  };
  p.Enumeration(
      "DateTimeGrouping", &I::DateTimeGrouping, &I::SetDateTimeGrouping,
      {"dtgDefault", "dtgByDateAndTime", "dtgRelativeToToday", "dtgByHour", "dtgByDate", "dtgByMonth", "dtgByYear"},
      std::optional{dtgDefault});
  // The empty optional means that there is no fixed default to compare with, so the predicate
  // alone decides. Even taLeftJustify is written when IsFooterAlignmentHorzStored returns true.
  p.Enumeration("FooterAlignmentHorz", &C::FooterAlignmentHorz, &C::SetFooterAlignmentHorz, kAlignmentNames,
                std::optional<TAlignment>())
      .Stored = [](const TPersistent& self) { return StoredWhen(self, &C::IsFooterAlignmentHorzStored); };
  // The default is -1 because 0 is a real index: a column with group index 0 must be written, and
  // a default of 0 would lose it.
  p.Integer("GroupIndex", &I::GroupIndex, &I::SetGroupIndex, -1);
  p.Enumeration("GroupSummaryAlignment", &C::GroupSummaryAlignment, &C::SetGroupSummaryAlignment, kAlignmentNames,
                std::optional<TAlignment>())
      .Stored = [](const TPersistent& self) { return StoredWhen(self, &C::IsGroupSummaryAlignmentStored); };
  p.Enumeration("HeaderAlignmentHorz", &I::HeaderAlignmentHorz, &I::SetHeaderAlignmentHorz, kAlignmentNames,
                std::optional{taLeftJustify});
  p.Enumeration("HeaderAlignmentVert", &I::HeaderAlignmentVert, &I::SetHeaderAlignmentVert, kAlignmentVertNames,
                std::optional{vaTop});
  // Only a getter is given, so a form fills the object that the column already holds and does not
  // replace it.
  p.Persistent("HeaderGlyph", TBitmap::kClass, &C::HeaderGlyph);
  p.Enumeration("HeaderGlyphAlignmentHorz", &C::HeaderGlyphAlignmentHorz, &C::SetHeaderGlyphAlignmentHorz,
                kAlignmentNames, std::optional{taLeftJustify});
  // The default differs from that of HeaderAlignmentVert, though both share one name list: vaTop
  // is written for the glyph but left out for the caption.
  p.Enumeration("HeaderGlyphAlignmentVert", &C::HeaderGlyphAlignmentVert, &C::SetHeaderGlyphAlignmentVert,
                kAlignmentVertNames, std::optional{vaCenter});
  p.Integer("MinWidth", &I::MinWidth, &I::SetMinWidth, 20);
  p.Persistent("Options", TlxGridColumnOptions::kClass, [](const C& self) -> TObject* { return self.Options(); });
  // The class first: reading it makes the properties that follow.
  p.String("PropertiesClassName", &I::PropertiesClassName, &I::SetPropertiesClassName);
  // The class named here is only the common base. The object returned has the concrete class
  // chosen by PropertiesClassName.
  p.Persistent("Properties", TlxCustomEditProperties::kClass,
               [](const C& self) -> TObject* { return self.Properties(); });
  // This is a link to another component, set through SetRepositoryItem, whereas Persistent stores
  // the content of the object itself.
  p.Reference<TlxEditRepositoryItem>("RepositoryItem", &I::RepositoryItem, &I::SetRepositoryItem);
  p.Boolean("Selected", &C::Selected, &C::SetSelected, false);
  p.Integer("SortIndex", &I::SortIndex, &I::SetSortIndex, -1);
  p.Persistent("Styles", TlxGridColumnStyles::kClass, [](const C& self) -> TObject* { return self.Styles(); });
  // IsSortOrderStored is declared on the base item, so StoredWhen casts to TlxCustomGridTableItem
  // here and not to the column.
  p.Enumeration("SortOrder", &I::SortOrder, &I::SetSortOrder, {"soNone", "soAscending", "soDescending"},
                std::optional<TlxDataSortOrder>())
      .Stored = [](const TPersistent& self) { return StoredWhen(self, &I::IsSortOrderStored); };
  p.Integer("Tag", &I::Tag, &I::SetTag, 0);
  // Always stored, a column that the view adds being visible; but not for
  // the preview column, whose visibility is the preview's: stored hidden,
  // it would stay hidden once the form's Preview.Column is cleared.
  const auto not_preview = [](const TPersistent& self) { return !static_cast<const C&>(self).IsPreview(); };
  p.Boolean("Visible", &I::Visible, &I::SetVisible).Stored = not_preview;
  p.Boolean("VisibleForCustomization", &I::VisibleForCustomization, &I::SetVisibleForCustomization, true).Stored =
      not_preview;
  // Width returns a number even when none was assigned. Writing that number would pass it to
  // SetWidth on loading and could turn a computed width into a chosen one.
  p.Integer("Width", &I::Width, &I::SetWidth).Stored = [](const TPersistent& self) {
    return StoredWhen(self, &I::IsWidthAssigned);
  };
  p.Persistent("Summary", TlxGridColumnSummary::kClass, [](const C& self) -> TObject* { return self.Summary(); });
  // The unbound column's value type; the dataset-bound column publishes its
  // own binding, with the field name.
  p.Persistent("DataBinding", TlxGridItemDataBinding::kClass,
               [](const C& self) -> TObject* { return self.DataBinding(); });
  PublishItemEvents(properties);
  // The getter returns a reference, so the handler is not copied. Being written inside a member
  // function, the lambda may read the field whatever its access level.
  p.Event(
      "OnCompareRowValuesForCellMerging",
      [](const C& self) -> const auto& { return self.on_compare_row_values_for_cell_merging_; },
      &C::SetOnCompareRowValuesForCellMerging);
  p.Event(
      "OnCompareValuesForCellMerging",
      [](const C& self) -> const auto& { return self.on_compare_values_for_cell_merging_; },
      &C::SetOnCompareValuesForCellMerging);
  p.Event("OnCustomDrawFooterCell", &C::OnCustomDrawFooterCell, &C::SetOnCustomDrawFooterCell);
  p.Event("OnCustomDrawGroupSummaryCell", &C::OnCustomDrawGroupSummaryCell, &C::SetOnCustomDrawGroupSummaryCell);
  p.Event("OnCustomDrawHeader", &C::OnCustomDrawHeader, &C::SetOnCustomDrawHeader);
  p.Event("OnHeaderClick", &C::OnHeaderClick, &C::SetOnHeaderClick);
}

// An assigned empty caption cannot be told from no caption by the caption
// alone: the flag goes along.
void TlxCustomGridTableItem::DefineProperties(TFiler& filer) {
  // The inherited call keeps the properties that the base component defines; without it they would
  // be neither read nor written.
  TlxComponent::DefineProperties(filer);
  // The last argument governs writing only, while the reader accepts the flag whenever a form has
  // it. The writer can emit a constant true because the condition already requires an assigned
  // caption.
  filer.DefineProperty(
      "IsCaptionAssigned", [this](TReader& reader) { SetIsCaptionAssigned(reader.ReadBoolean()); },
      [](TWriter& writer) { writer.WriteBoolean(true); }, IsCaptionAssigned() && Caption().empty());
  // Older forms stored the inverse of VisibleForCustomization under this
  // name; it is read, never written.
  filer.DefineProperty(
      "Hidden", [this](TReader& reader) { SetVisibleForCustomization(!reader.ReadBoolean()); }, nullptr, false);
}
