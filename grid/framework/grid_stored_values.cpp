/*
 * Turns values and names read back from a layout store into checked integers, ordinals, Booleans,
 * bytes and summary objects, and builds the names those things are stored under. The value readers
 * convert first and report the conversion errors they catch through lxRaiseStoredValueError, so
 * that the message names the property. Writing and reading share their prefixes: names built by
 * lxStoredFilterMRUItemName and lxAddStoredSummaryChildren are taken apart again by
 * lxStoredFilterMRUItemIndex and lxCreateStoredSummaryObject. No state is kept between calls.
 */
#include "grid/framework/grid_stored_values.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stream.h"
#include "ui/foundation/base/hex_text.h"

namespace {

// "Summary" and "Group": the characters before a summary group's index.
constexpr std::string_view kSummaryGroupPrefix = "SummaryGroup";

// The value as the message shows it; a value without text shows as empty.
std::string ShownValue(const Variant& value) {
  if (value.IsNull() || value.IsEmpty())
    return std::string();
  // The text is wanted while an error message is being built, so a value that cannot become text
  // must not replace that error with its own. lxStoredHexTextToStream reads through here too and
  // so treats such a value as empty.
  try {
    return value.AsString();
  } catch (const Exception&) {
    return std::string();
  }
}

}  // namespace

void lxRaiseStoredValueError(std::string_view property, const Variant& value, std::string_view reason) {
  std::string message = "Invalid property value for " + std::string(property) + ": '" + ShownValue(value) + "'";
  if (!reason.empty())
    message += " (" + std::string(reason) + ")";
  throw EPropertyConvertError(message);
}

int32_t lxStoredInteger(const Variant& value, std::string_view property) {
  // Both conversion errors become the property error; other exception types pass through.
  // lxRaiseStoredValueError does not return, so no path leaves here without a value.
  try {
    return value.AsInteger();
  } catch (const EVariantError&) {
    lxRaiseStoredValueError(property, value);
  } catch (const EConvertError&) {
    lxRaiseStoredValueError(property, value);
  }
}

int32_t lxStoredItemIndex(const Variant& value, int32_t count, std::string_view property) {
  const int32_t index = lxStoredInteger(value, property);
  // Tested before the clamp, since std::clamp needs a lower bound no greater than the upper one
  // and a count of 0 would give 0..-1. With a count of 4, a stored 9 becomes 3 and a stored -2
  // becomes 0.
  if (count <= 0)
    return 0;
  return std::clamp(index, 0, count - 1);
}

uint8_t lxStoredOrdinal(const Variant& value, int32_t count, std::string_view property) {
  const int32_t ordinal = lxStoredInteger(value, property);
  if (ordinal < 0 || ordinal >= count)
    lxRaiseStoredValueError(property, value);
  // The test above leaves 0..count - 1, which the byte holds unchanged as long as count is at most
  // 256.
  return static_cast<uint8_t>(ordinal);
}

bool lxStoredBoolean(const Variant& value, std::string_view property) {
  if (value.IsNull() || value.IsEmpty())
    lxRaiseStoredValueError(property, value);
  try {
    return lxTextToBoolean(value.AsString());
  } catch (const EPropertyConvertError&) {
    lxRaiseStoredValueError(property, value);
  }
}

void lxStoredHexTextToStream(const Variant& value, std::string_view property, TStream& stream) {
  const std::string text = ShownValue(value);
  std::vector<uint8_t> bytes;
  // The digits start at offset 4, behind "Hex:", and a byte takes two of them, so a text of up to
  // five characters writes nothing and raises nothing.
  try {
    // Converted whole before a byte is written: a damaged text leaves the
    // stream as it was.
    if (text.size() > 5)
      bytes = lxHexTextToBytes(std::string_view(text).substr(4));
  } catch (const ElxHexStringConvertError& error) {
    lxRaiseStoredValueError(property, value, error.Message());
  }
  if (!bytes.empty())
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

bool lxIsStoredFilterMRUItemName(std::string_view name) { return name.starts_with(kLxStoredFilterMRUItemPrefix); }

int32_t lxStoredFilterMRUItemIndex(std::string_view name) {
  // The cut is limited to the name's length because substr throws std::out_of_range beyond it; a
  // shorter name leaves an empty text for StrToInt to judge. "FilterMRUItem12" gives 12. The
  // prefix itself is not tested here, so call lxIsStoredFilterMRUItemName first.
  return StrToInt(name.substr(std::min(name.size(), kLxStoredFilterMRUItemPrefix.size())));
}

std::string lxStoredFilterMRUItemName(int32_t index) {
  return std::string(kLxStoredFilterMRUItemPrefix) + std::to_string(index);
}

int32_t lxStoredItemID(std::string_view name) {
  if (name.empty())
    return -1;
  return StrToInt(name);
}

int32_t lxStoredSummaryGroupIndex(std::string_view name) {
  if (!name.starts_with(kSummaryGroupPrefix))
    return -1;
  std::string_view rest = name.substr(kSummaryGroupPrefix.size());
  // Cuts off the child part: "2_Item0" becomes "2". Without an underscore find returns npos and
  // the whole rest is kept.
  rest = rest.substr(0, rest.find('_'));
  int32_t index = -1;
  if (!TryStrToInt(rest, index) || index < 0)
    return -1;
  return index;
}

std::vector<std::string> lxTableViewStoredPropertyNames(bool stores_filter, bool mru_list, int32_t mru_count) {
  std::vector<std::string> names;
  if (!stores_filter)
    return names;
  names.emplace_back("FilterActive");
  names.emplace_back("Filter");
  // A count of 3 lists FilterMRUItem2, FilterMRUItem1, FilterMRUItem0.
  if (mru_list)
    for (int32_t index = mru_count - 1; index >= 0; --index)
      names.push_back(lxStoredFilterMRUItemName(index));
  return names;
}

std::vector<std::string> lxTableItemStoredPropertyNames() {
  return {"AlignmentHorz", "Index", "Visible", "SortOrder", "SortIndex", "WasVisibleBeforeGrouping"};
}

namespace {

std::string Numbered(std::string_view prefix, int32_t index) { return std::string(prefix) + std::to_string(index); }

constexpr std::string_view kFooterSummaryItemPrefix = "FooterSummaryItem";
constexpr std::string_view kDefaultGroupSummaryItemPrefix = "DefaultGroupSummaryItem";

}  // namespace

void lxAddStoredSummaryChildren(const TlxDataSummary& summary, std::vector<TlxGridStoredChild>& children) {
  const TlxDataSummaryItems& footer = summary.FooterSummaryItems();
  for (int32_t i = 0; i < footer.Count(); ++i)
    children.push_back({Numbered(kFooterSummaryItemPrefix, i), footer.ItemAt(i)});
  const TlxDataSummaryItems& default_group = summary.DefaultGroupSummaryItems();
  for (int32_t i = 0; i < default_group.Count(); ++i)
    children.push_back({Numbered(kDefaultGroupSummaryItemPrefix, i), default_group.ItemAt(i)});
  const TlxDataSummaryGroups& groups = summary.SummaryGroups();
  for (int32_t i = 0; i < groups.Count(); ++i) {
    TlxDataSummaryGroup* group = groups.GroupAt(i);
    const std::string group_name = Numbered(kSummaryGroupPrefix, i);
    // The group goes in ahead of its items and links, because lxCreateStoredSummaryObject returns
    // null for a child whose group is not there yet. Restoring in list order depends on this.
    children.push_back({group_name, group});
    const TlxDataGroupSummaryItems& items = group->SummaryItems();
    for (int32_t j = 0; j < items.Count(); ++j)
      children.push_back({Numbered(group_name + "_Item", j), items.ItemAt(j)});
    TlxDataSummaryGroupItemLinks& links = group->Links();
    for (int32_t j = 0; j < links.Count(); ++j)
      children.push_back({Numbered(group_name + "_Link", j), links.LinkAt(j)});
  }
}

TObject* lxCreateStoredSummaryObject(TlxDataSummary& summary, std::string_view name) {
  // The number behind a footer or default group prefix is not read: each call adds one more item,
  // so positions follow the order of the calls.
  if (name.starts_with(kFooterSummaryItemPrefix))
    return summary.FooterSummaryItems().AddSummaryItem();
  if (name.starts_with(kDefaultGroupSummaryItemPrefix))
    return summary.DefaultGroupSummaryItems().AddSummaryItem();
  if (!name.starts_with(kSummaryGroupPrefix))
    return nullptr;
  const int32_t index = lxStoredSummaryGroupIndex(name);
  if (index < 0)
    return nullptr;
  TlxDataSummaryGroups& groups = summary.SummaryGroups();
  // Searching the whole name works because "SummaryGroup" contains neither word. A name with
  // neither asks for the group itself.
  const bool item = name.find("Item") != std::string_view::npos;
  const bool link = name.find("Link") != std::string_view::npos;
  if (!item && !link)
    return groups.AddGroup();
  // For an item or link the index must name a group already added; with two groups,
  // "SummaryGroup2_Item0" yields null.
  if (index >= groups.Count())
    return nullptr;
  TlxDataSummaryGroup* group = groups.GroupAt(index);
  if (item)
    return group->SummaryItems().AddSummaryItem();
  return group->Links().AddLink();
}
