/*
 * Fills an item's filter drop-down and turns the entry the user picks into a change of the view's
 * filter. LoadForItem takes the values from the data controller first, then adds relative date
 * entries and calendar periods derived from those values. Both sorts of period share the kind
 * fvkDatePeriod and differ in their value: a number is a filter operator, an array holds the
 * bounds of a span. ApplyEntry reads that encoding to write a condition, and
 * FindItemForCriteriaItem uses it to get from a condition back to its entry, so the two must
 * change together.
 */
#include "grid/filtering/grid_filter_value_list.h"

#include <array>

#include "data/controller/data_controller.h"
#include "data/filter/filter_texts.h"
#include "data/storage/variant_utils.h"
#include "grid/framework/grid_strings.h"
#include "platform/rtl/exceptions.h"

namespace {

// The caption is kept by address, so its text is looked up when a list is filled and not when the
// table is built.
struct TRelativeDateEntry {
  const TlxResourceString* caption;
  TlxFilterOperatorKind kind;
};

// The entries each relative member of the date-time filters adds, in the
// order the drop-down shows them.
struct TRelativeDateFilter {
  TlxGridDateTimeFilter filter;
  std::array<TRelativeDateEntry, 6> entries;
  // How many entries are in use. The array has room for six; the rest have a null caption, so a
  // loop must stop here, for dtfRelativeDays after 3.
  size_t count;
};

constexpr std::array<TRelativeDateFilter, 6> kRelativeDateFilters{{
    {dtfRelativeDays,
     {{{&slxGridYesterday, fokYesterday}, {&slxGridToday, fokToday}, {&slxGridTomorrow, fokTomorrow}}},
     3},
    {dtfRelativeDayPeriods,
     {{{&slxGridLast30Days, fokLast30Days},
       {&slxGridLast14Days, fokLast14Days},
       {&slxGridLast7Days, fokLast7Days},
       {&slxGridNext7Days, fokNext7Days},
       {&slxGridNext14Days, fokNext14Days},
       {&slxGridNext30Days, fokNext30Days}}},
     6},
    {dtfRelativeWeeks,
     {{{&slxGridLastTwoWeeks, fokLastTwoWeeks},
       {&slxGridLastWeek, fokLastWeek},
       {&slxGridThisWeek, fokThisWeek},
       {&slxGridNextWeek, fokNextWeek},
       {&slxGridNextTwoWeeks, fokNextTwoWeeks}}},
     5},
    {dtfRelativeMonths,
     {{{&slxGridLastMonth, fokLastMonth}, {&slxGridThisMonth, fokThisMonth}, {&slxGridNextMonth, fokNextMonth}}},
     3},
    {dtfRelativeYears,
     {{{&slxGridLastYear, fokLastYear}, {&slxGridThisYear, fokThisYear}, {&slxGridNextYear, fokNextYear}}},
     3},
    {dtfPastFuture, {{{&slxGridPast, fokInPast}, {&slxGridFuture, fokInFuture}}}, 2},
}};

// The date a value entry stands for; false for a value that is no date or
// number (an application's own value in a date column).
bool ValueAsDate(const Variant& value, TDateTime& date) {
  // On false `date` keeps what the caller put in it.
  if (value.Type() != varDate && !lxVariantIsNumeric(value))
    return false;
  date = value.AsDouble();
  return true;
}

// The operators of "Yesterday" to "Future".
TlxFilterOperatorKinds DateOperatorKinds() {
  TlxFilterOperatorKinds kinds;
  // Needs the relative operators to be one unbroken run of numbers. An operator of the table above
  // that lay outside it would be refused by ApplyDatePeriod.
  for (TlxFilterOperatorKind kind = fokYesterday; kind <= fokInFuture; ++kind)
    kinds.set(kind);
  return kinds;
}

bool OffersRelativeDateEntries(const IlxGridFilterValueListItem& item) {
  return item.IsDateTimeItem() && (item.ViewDateTimeHandling().Filters() & kLxRelativeDateTimeFilters) != 0;
}

// A handler for the date ranges is enough by itself, even when neither dtfMonths nor dtfYears is
// set.
bool OffersCalendarEntries(const IlxGridFilterValueListItem& item) {
  const TlxGridDateTimeFilters filters = item.ViewDateTimeHandling().Filters();
  const bool calendar = lxHasDateTimeFilter(filters, dtfMonths) || lxHasDateTimeFilter(filters, dtfYears);
  return (item.IsDateTimeItem() && calendar) || item.HasInitFilteringDateRangesHandler();
}

void ApplyDatePeriod(const TlxFilterValueItem& entry, IlxGridFilterValueListItem& item,
                     const TlxFilterOperatorKinds& date_kinds, bool replace, TlxFilterCriteriaItemList* target) {
  if (entry.Value.IsArray()) {
    const TVariantArray& bounds = entry.Value.Array();
    // The indexes come from the array, so it need not start at 0.
    const Variant first = bounds.Get(bounds.LowBound());
    const Variant last = bounds.Get(bounds.HighBound());
    const std::string text = item.FilterValueDisplayText(first) + ";" + item.FilterValueDisplayText(last);
    // The whole array becomes the condition's value; FindItemForCriteriaItem later compares it
    // with the entry's value to find this entry again.
    item.AddFilterCondition(target, fokBetween, entry.Value, text, replace);
    return;
  }
  if (!lxVariantIsNumeric(entry.Value))
    return;
  const int64_t kind = entry.Value.AsInt64();
  // The range is checked before the bit, because std::bitset::test throws for a position outside
  // the set and a negative number would turn into a huge one.
  if (kind < 0 || kind >= static_cast<int64_t>(date_kinds.size()) || !date_kinds.test(static_cast<size_t>(kind)))
    return;
  // The operator says everything, so the condition carries no value and no text.
  item.AddFilterCondition(target, static_cast<TlxFilterOperatorKind>(kind), Variant::Null(), std::string(), replace);
}

}  // namespace

void TlxGridFilterValueList::AddPeriodEntries(const TlxCustomGridDateRange& range, bool date_only) {
  // The walk reads the count anew at each step: every period entry added
  // goes in front of the values and shifts them by one.
  for (int32_t i = FirstValueIndex(); i < Count(); ++i) {
    const TlxFilterValueItem& entry = EntryAt(i);
    TDateTime date = 0;
    // Entries of other kinds can stand among those walked, and a value may be no date or lie
    // outside the range; none of these gives a period.
    if (entry.Kind != fvkValue || !ValueAsDate(entry.Value, date) || !range.Includes(date))
      continue;
    const Variant period = range.GetFilterValue(date_only, date);
    // Many values share one period. If two dates give the same filter value, the first adds the
    // entry and the second finds it here.
    if (period.IsNull() || IndexOfKindValue(fvkDatePeriod, period) >= 0)
      continue;
    Add(fvkDatePeriod, period, range.GetDisplayTextFor(date), false);
    // Steps over the shift: with the value at 3, Add moves it to 4, this makes i 4 and the loop
    // goes on at 5. Without it the same value would be looked at twice.
    ++i;
  }
}

void TlxGridFilterValueList::AddCalendarEntries(IlxGridFilterValueListItem& item) {
  TlxGridDateRanges& ranges = item.RebuildFilteringDateRanges();
  const bool date_only = item.IgnoresTimeForFiltering();
  // Each range walks all the values again, so one date can add an entry for every range that
  // includes it.
  for (int32_t i = 0; i < ranges.Count(); ++i)
    AddPeriodEntries(*ranges.Items(i), date_only);
}

void TlxGridFilterValueList::AddRelativeDateEntries(IlxGridFilterValueListItem& item) {
  const TlxGridDateTimeFilters filters = item.ViewDateTimeHandling().Filters();
  for (const TRelativeDateFilter& member : kRelativeDateFilters) {
    if (!lxHasDateTimeFilter(filters, member.filter))
      continue;
    // The operator is stored as a byte variant, the same form FindItemForCriteriaItem builds for
    // its search.
    for (size_t i = 0; i < member.count; ++i)
      Add(fvkDatePeriod, Variant::FromByte(member.entries[i].kind), lxGridText(*member.entries[i].caption), false);
  }
  // One separator closes all the groups together. It is added whatever the loop found, so
  // LoadForItem tests for relative filters before calling.
  Add(fvkSeparator, Variant::Null(), std::string(), false);
}

// A descendant can change which operators count as relative periods; FindItemForCriteriaItem and
// ApplyEntry both ask here.
TlxFilterOperatorKinds TlxGridFilterValueList::GetDateOperatorKinds() const { return DateOperatorKinds(); }

void TlxGridFilterValueList::LoadForItem(IlxGridFilterValueListItem& item, bool take_text_sorting,
                                         bool filtered_records_only) {
  // Has to come first: the blanks step looks for entries made here, and the calendar step derives
  // its periods from the values.
  Fill(item.FilterValueItemIndex(), take_text_sorting, filtered_records_only);
  OfferBlanksBesideNonBlanks();
  if (OffersRelativeDateEntries(item))
    AddRelativeDateEntries(item);
  if (OffersCalendarEntries(item))
    AddCalendarEntries(item);
}

void TlxGridFilterValueList::OfferBlanksBesideNonBlanks() {
  // A list of the filtered records offers "(NonBlanks)" without blanks when
  // that is the item's filter: the filter itself hides them. The user must
  // be able to turn it round, so "(Blanks)" goes in front of it.
  const int32_t non_blanks = IndexOfKind(fvkNonBlanks);
  if (non_blanks < 0 || IndexOfKind(fvkBlanks) >= 0)
    return;
  // A copy, since the entry is deleted next and its parts are needed to add it again behind the
  // blanks.
  const TlxFilterValueItem entry = EntryAt(non_blanks);
  Delete(non_blanks);
  Add(fvkBlanks, Variant::Null(), lxGetFilterResString(lxSFilterBoxBlanksCaption), false);
  Add(entry.Kind, entry.Value, entry.DisplayText, false);
}

int32_t TlxGridFilterValueList::FindItemForCriteriaItem(const TlxFilterCriteriaItem* condition) const {
  if (condition != nullptr) {
    const TlxFilterOperatorKind kind = condition->OperatorKind();
    int32_t found = -1;
    if (GetDateOperatorKinds().test(kind))
      found = IndexOfKindValue(fvkDatePeriod, Variant::FromByte(kind));
    else if (kind == fokBetween && !condition->Value().IsNull())
      found = IndexOfKindValue(fvkDatePeriod, condition->Value());
    // A period the list does not offer gives -1, as with fokLast7Days when dtfRelativeDayPeriods
    // is off; the inherited search then decides.
    if (found >= 0)
      return found;
  }
  return TlxDataFilterValueList::FindItemForCriteriaItem(condition);
}

void TlxGridFilterValueList::ApplyEntry(TlxFilterValueList& list, IlxGridFilterValueListItem& item, int32_t index,
                                        bool add_to_recent_values, bool replace, TlxFilterCriteriaItemList* target) {
  // A copy, so that the entry stays whole even if a handler or dialog below causes the list to
  // change.
  const TlxFilterValueItem entry = list.EntryAt(index);
  TlxDataFilterCriteria& filter = item.ViewFilter();
  // Lives until the function returns, so the new condition and the SetActive at the end fall into
  // the same bracket.
  TlxFilterChangesScope changes(filter);
  switch (entry.Kind) {
    case fvkAll:
      // Takes out this item's conditions only; those linked to other items stay.
      filter.RemoveItemsByLink(item.FilterItemLink());
      break;
    case fvkCustom:
      item.CustomizeFilter();
      break;
    case fvkBlanks:
    case fvkNonBlanks:
      // Both are comparisons with null under the same text; only the operator tells them apart.
      item.AddFilterCondition(target, entry.Kind == fvkBlanks ? fokEqual : fokNotEqual, Variant::Null(),
                              lxGetFilterResString(lxSFilterBlankCaption), replace);
      break;
    case fvkUser:
      item.DoUserFiltering(entry.Value, entry.DisplayText);
      break;
    case fvkValue:
    case fvkMRUValue:
      item.AddFilterCondition(target, fokEqual, entry.Value, entry.DisplayText, replace);
      if (add_to_recent_values)
        if (TlxGridFilterMRUValueItems* recent = item.RecentValues())
          recent->AddValue(entry.Value, entry.DisplayText);
      break;
    case fvkDatePeriod: {
      // The list may be of a plainer class without its own set of operators; the standard set
      // serves then.
      const auto* grid_list = dynamic_cast<const TlxGridFilterValueList*>(&list);
      ApplyDatePeriod(entry, item, grid_list != nullptr ? grid_list->GetDateOperatorKinds() : DateOperatorKinds(),
                      replace, target);
      break;
    }
    default:
      break;
  }
  // Depends on the numeric order of the kinds: those below fvkBlanks leave the filter's active
  // state alone.
  if (entry.Kind >= fvkBlanks)
    filter.SetActive(true);
}

bool TlxGridFilterMRUValueItem::IsEqualTo(const TlxMRUItem& other) const {
  const auto* other_value = dynamic_cast<const TlxGridFilterMRUValueItem*>(&other);
  return other_value != nullptr && lxVariantCompare(value_, other_value->value_) == 0;
}

void TlxGridFilterMRUValueItems::AddValue(const Variant& value, const std::string& display_text) {
  Add(std::make_unique<TlxGridFilterMRUValueItem>(value, display_text));
}

void TlxGridFilterMRUValueItems::AddToValueList(TlxFilterValueList& list) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    list.Add(fvkMRUValue, Items(i)->Value(), Items(i)->DisplayText(), false);
}

TlxGridFilterMRUValueItem* TlxGridFilterMRUValueItems::Items(int32_t index) const {
  // The cast holds because AddValue adds entries of this type only; adding another type through
  // the base class would break it.
  return static_cast<TlxGridFilterMRUValueItem*>(GetItem(index));
}
