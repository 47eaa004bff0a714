/*
 * Holds the settings of summaries (field, kind, format, position, sorting) and turns computed
 * values into display text. Setters check a value, store it and report the change to the
 * collection, whose Update passes it to the summary. Items, links and groups reach their
 * controller through the collection they are in, so destructors look it up before they leave.
 * Sorting by a summary is shared with the controller, which is told whenever an item's sorted flag
 * changes or its owner goes. A group's links and items are created on first use.
 */
#include "data/summaries/data_summary_items.h"

#include <utility>

#include "data/controller/data_controller.h"
#include "data/storage/data_controller_texts.h"
#include "data/storage/data_utils.h"
#include "data/storage/variant_utils.h"
#include "data/summaries/data_summary.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/object.h"
#include "platform/rtl/property.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

// Bits for the `flags` of SetPropertiesForItem and its helpers: they tell which of the format,
// kind and sorted arguments count.
constexpr uint8_t kFormatFlag = 1;
constexpr uint8_t kKindFlag = 2;
constexpr uint8_t kSortedFlag = 4;

// Replaces every "%s" of a currency format by the regional currency format.
std::string WithCurrencyFormat(std::string format) {
  const std::string currency = lxBuildCurrencyFormat();
  // The search goes on behind the inserted text, so a "%s" inside the currency format could not
  // keep the loop running. With "$0.00" as that format, "SUM=%s;SUM=-%s" becomes
  // "SUM=$0.00;SUM=-$0.00".
  for (size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", at + currency.size()))
    format.replace(at, 2, currency);
  return format;
}

// The date text of a date, a time or both, as the value holds them.
std::string DateTimeText(TDateTime value) {
  const TDateTime date = lxDateOf(value);
  const TDateTime time = lxTimeOf(value);
  // The time is tested first, so a value of zero reads as a date, and a moment at exactly midnight
  // shows its date without a time.
  if (time == 0)
    return DateToStr(value);
  if (date == 0)
    return TimeToStr(value);
  return DateTimeToStr(value);
}

bool AddsValues(TlxSummaryKind kind) { return kind == skSum || kind == skAverage; }

// A sum or an average over texts has no meaning: it is refused when the
// item is set up, so that neither painting nor recalculation meets it.
void CheckKindFitsField(const TlxDataSummaryItem& item, TlxSummaryKind kind, const TlxCustomDataField* field) {
  // An item without a field takes whatever kind it is given; the check is made up for in
  // FieldChanging once a field arrives.
  if (field != nullptr)
    lxCheckSummaryKindFitsType(item, kind, *field, field->ValueTypeClass());
}

// Takes `item` out of its collection before anyone hears of it, and only
// then lets the collection tell its change: the summary it recalculates
// and the sort it runs again may run the program's handlers, which meet
// the collection without the item. `ends_sort`: the item ordered its
// level's groups by a summary, and the controller sorts them anew. A
// destructor's step: the handlers' error is reported.
void LeaveCollection(TCollectionItem& item, TlxCustomDataController* controller, bool ends_sort) noexcept {
  TCollection* collection = item.Collection();
  if (collection == nullptr)
    return;
  RunReportingErrors([&] {
    // The collection was fetched beforehand because the item forgets it in the next step. The
    // scope holds the notice back until the controller has been told about the sort as well.
    TUpdateScope<TCollection> tell_at_end(*collection);
    item.SetCollection(nullptr);
    // `ends_sort` is tested first, so the null controller that the base class destructor passes
    // along with false is not dereferenced.
    if (ends_sort && !controller->Destroying())
      controller->SortingBySummaryChanged();
  });
}

}  // namespace

void lxCheckSummaryKindFitsType(const TlxDataSummaryItem& item, TlxSummaryKind kind, const TlxCustomDataField& field,
                                const TlxValueType* value_type) {
  // The type comes as its own argument, so a caller can test one that differs from the field's
  // present type. A null type passes.
  if (!AddsValues(kind) || value_type == nullptr || !value_type->IsTextType())
    return;
  TlxCustomDataController& controller = *item.OwnerDataController();
  std::string name = field.Index() >= 0 ? controller.GetItemDisplayName(field.Index()) : std::string();
  // A field with a negative index or an empty display name is named in the message by its item's
  // own name.
  if (name.empty())
    name = controller.GetItemName(field.Item());
  lxRaiseDataControllerError(
      Format(lxDataControllerText(lxSDataSummaryTextKindError), {static_cast<int64_t>(item.Index()), name}));
}

// --- TlxCustomDataSummaryItem ----------------------------------------------------

TlxCustomDataSummaryItem::~TlxCustomDataSummaryItem() { LeaveCollection(*this, nullptr, false); }

TObject* TlxCustomDataSummaryItem::LinkedItem() const { return field_ ? field_->Item() : nullptr; }

// What the item keeps is the field, not the object: the object is looked up among the controller's
// fields, and null unlinks.
void TlxCustomDataSummaryItem::SetLinkedItem(TObject* item) {
  if (LinkedItem() == item)
    return;
  TlxCustomDataField* field = item ? OwnerDataController()->Fields().FieldByItem(item) : nullptr;
  ChangeField(field);
}

void TlxCustomDataSummaryItem::ChangeField(TlxCustomDataField* field) {
  TUpdateScope<TCollection> update(*Collection());
  // This runs while field_ still holds the old field. A summary item can refuse the new one here
  // and stay as it was; a group link uses the moment to remove other links to the same field.
  FieldChanging(field);
  field_ = field;
  Changed(true);
}

// --- TlxDataSummaryItem ----------------------------------------------------------

void TlxDataSummaryItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataSummaryItem>();
  p.String("Format", &TlxDataSummaryItem::Format, &TlxDataSummaryItem::SetFormat);
  p.Enumeration("Kind", &TlxDataSummaryItem::Kind, &TlxDataSummaryItem::SetKind,
                {"skNone", "skSum", "skMin", "skMax", "skCount", "skAverage"}, std::optional<TlxSummaryKind>(skNone));
  // The position is published without a default, so PositionNeedsStoring decides, through the
  // collection, whether it is written.
  p.Enumeration("Position", &TlxDataSummaryItem::Position, &TlxDataSummaryItem::SetPosition, {"spGroup", "spFooter"},
                std::optional<TlxSummaryPosition>{})
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxDataSummaryItem&>(self).PositionNeedsStoring();
  };
  p.Event("OnGetText", &TlxDataSummaryItem::OnGetText);
}

TlxDataSummaryItem::TlxDataSummaryItem(TCollection* collection) : TlxCustomDataSummaryItem(collection) {}

TlxDataSummaryItem::~TlxDataSummaryItem() {
  // When this body is done the item is out of its collection, so the base class destructor finds
  // nothing left to do. The work has to happen here because sorted_ and the way to the controller
  // belong to this class.
  if (Collection() == nullptr)
    return;
  // An item that ordered its level's groups takes that order with it.
  LeaveCollection(*this, OwnerDataController(), std::exchange(sorted_, false));
}

// Valid only while the item is in a collection, since Items() dereferences it without a test.
TlxCustomDataController* TlxDataSummaryItem::OwnerDataController() const { return &Items().DataController(); }

TlxDataSummaryItems& TlxDataSummaryItem::Items() const { return *static_cast<TlxDataSummaryItems*>(Collection()); }

bool TlxDataSummaryItem::IsCurrencyType(TVarType type) const { return lxVarTypeIsCurrency(type); }

// A count needs no values, so a group item can count without a field. A footer item needs one even
// for a count.
bool TlxDataSummaryItem::IsCalculable() const {
  return GetValueField() != nullptr || (kind_ == skCount && Position() == spGroup);
}

bool TlxDataSummaryItem::PositionNeedsStoring() const { return Items().ItemPositionNeedsStoring(*this); }

// The result selects the case in GetDefaultFormat: 1 for currency, 2 for dates, 3 for texts and 0
// for the rest, which get two decimals.
int32_t TlxDataSummaryItem::ValueFormatKind(TVarType type) const {
  if (IsCurrencyType(type))
    return 1;
  if (type == varString || type == varOleStr)
    return 3;
  return type == varDate ? 2 : 0;
}

void TlxDataSummaryItem::FormatValue(const Variant& value, bool is_footer, std::string& text) {
  if (value.IsNull() || value.IsEmpty()) {
    // An empty value gives an empty text rather than a formatted zero, yet still goes on to
    // DoGetText, where a handler can fill it in.
    text.clear();
  } else if (kind_ == skNone) {
    text = VarToStr(value);
  } else {
    std::string format = format_;
    // The item's own format wins; the default depends on the type of the value at hand, so it is
    // worked out anew on each call.
    if (format.empty())
      format = Items().GetDefaultFormat(ValueFormatKind(value.Type()), kind_, is_footer);
    // For texts and dates the format is a plain prefix and not a number mask: a group's maximum
    // "Zoe" with the default format gives "MAX=Zoe". A count is a number whatever the field holds,
    // so it takes the FormatFloat branch.
    if (value.IsText() && kind_ != skCount)
      text = format + value.AsString();
    else if (value.Type() != varDate || kind_ == skCount)
      text = FormatFloat(format, value.AsDouble());
    else
      text = format + DateTimeText(value.AsDateTime());
  }
  DoGetText(value, is_footer, text);
}

void TlxDataSummaryItem::DoGetText(const Variant& value, bool is_footer, std::string& text) {
  if (OnGetText)
    OnGetText(this, value, is_footer, text);
}

void TlxDataSummaryItem::SetFormat(const std::string& value) {
  if (format_ == value)
    return;
  format_ = value;
  Changed(false);
}

void TlxDataSummaryItem::FieldChanging(TlxCustomDataField* field) { CheckKindFitsField(*this, kind_, field); }

void TlxDataSummaryItem::SetKind(TlxSummaryKind value) {
  if (kind_ == value)
    return;
  // Checked before kind_ is stored, so that a refused kind leaves the item unchanged.
  // FieldChanging makes the same check from the other side, for a new field against the present
  // kind.
  CheckKindFitsField(*this, value, GetValueField());
  kind_ = value;
  Changed(true);
}

// The position in force is asked of the collection, while SetPosition compares with and stores the
// item's own position_. Code that places or finds items goes by this method.
TlxSummaryPosition TlxDataSummaryItem::Position() const { return Items().PositionOfItem(*this); }

void TlxDataSummaryItem::SetPosition(TlxSummaryPosition value) {
  if (position_ == value)
    return;
  position_ = value;
  Changed(false);
}

void TlxDataSummaryItem::SetSorted(bool value) {
  TlxCustomDataController* controller = OwnerDataController();
  // While the controller sorts by the summary of a chosen data item, the sorted flags are not in
  // use and a request to change one is dropped, not remembered.
  if (controller->GetSortingBySummaryItemIndex() != -1 || sorted_ == value)
    return;
  TUpdateScope<TCollection> update(*Collection());
  // The collection gets to clear a rival's flag before this one is set. The controller is told
  // only after sorted_ holds the new value, so that it can read the new order from the items.
  Items().BeforeSortedChange(this, value);
  sorted_ = value;
  controller->SortingBySummaryChanged();
  Changed(true);
}

void TlxDataSummaryItem::CopyFrom(const TlxDataSummaryItem& source) {
  TUpdateScope<TCollection> update(*Collection());
  // The kind goes first to none, so that the old kind is never checked
  // against the new field or the other way round.
  SetKind(skNone);
  // The setters are used, not the fields, so the object is looked up in this item's own controller
  // and the usual checks and notices apply. SetSorted further down may take the flag from another
  // item here.
  SetLinkedItem(source.LinkedItem());
  SetFormat(source.format_);
  SetKind(source.kind_);
  SetPosition(source.position_);
  SetSorted(source.sorted_);
  OnGetText = source.OnGetText;
}

void TlxDataSummaryItem::Assign(const TPersistent* source) {
  if (const auto* item = dynamic_cast<const TlxDataSummaryItem*>(source)) {
    CopyFrom(*item);
    return;
  }
  TlxCustomDataSummaryItem::Assign(source);
}

// --- TlxDataSummaryItems ---------------------------------------------------------

void TlxDataSummaryItems::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataSummaryItems>();
  p.Event("OnSummary", &TlxDataSummaryItems::OnSummary);
}

TlxDataSummaryItems::TlxDataSummaryItems(TlxDataSummary* summary, const TClass& item_class)
    : TlxCollection(item_class, summary), summary_(*summary) {}

TlxCustomDataController& TlxDataSummaryItems::DataController() const { return summary_.DataController(); }

// As in Delphi's collections, Changed(false) arrives with the item and Changed(true) with null.
// The flag thus sets a change of one item's format or position apart from one of field, kind or
// sorting.
void TlxDataSummaryItems::Update(TCollectionItem* item) { summary_.NotifyChanged(item != nullptr); }

// Looks only at the properties named in `flags`: an empty format with kFormatFlag is blank
// whatever the kind argument says. SetPropertiesForItem uses this to avoid creating an item that
// would hold nothing.
bool TlxDataSummaryItems::AreRequestedPropertiesBlank(uint8_t flags, const std::string& format, TlxSummaryKind kind,
                                                      bool sorted) const {
  if ((flags & kSortedFlag) && sorted)
    return false;
  if ((flags & kFormatFlag) && !format.empty())
    return false;
  return !((flags & kKindFlag) && kind != skNone);
}

std::string TlxDataSummaryItems::GetDefaultFormat(int32_t value_kind, TlxSummaryKind kind, bool is_footer) const {
  struct TKindTexts {
    const char* prefix;  // the group row's and, but for the sum, the footer's label
    bool footer_prefix;
  };
  // Indexed by the kind, so the rows must keep the enum's order. The row for skNone is not read,
  // but keeps the others in their places.
  static constexpr TKindTexts kTexts[] = {
      {"", false}, {"SUM=", false}, {"MIN=", true}, {"MAX=", true}, {"COUNT=", false}, {"AVG=", true},
  };
  if (kind == skNone)
    return {};
  const TKindTexts& texts = kTexts[kind];
  // In the footer the sum and the count stand without a label; the minimum, maximum and average
  // keep theirs.
  const std::string prefix = !is_footer || texts.footer_prefix ? texts.prefix : "";
  // Settled before the value kind is looked at: counting dates or currency still gives a plain
  // whole number, "COUNT=0" as the mask in a group row.
  if (kind == skCount)
    return prefix + "0";
  switch (value_kind) {
    case 1:
      // The part after the semicolon is for negative values. The sum of a group row starts as
      // "SUM=%s;SUM=-%s" before the currency format goes in.
      return WithCurrencyFormat(prefix + "%s;" + prefix + "-%s");
    case 2:
    case 3:
      // Dates and texts get the bare label, because FormatValue appends the value to it.
      return prefix;
    default:
      // A group sum of -2.5 comes out as "SUM=-2.50", in the footer as "-2.50".
      return prefix + "0.00;" + prefix + "-0.00";
  }
}

TlxDataSummaryItem* TlxDataSummaryItems::FindItemForDataItem(int32_t item_index, TlxSummaryPosition position,
                                                             bool use_kind, TlxSummaryKind kind) const {
  TlxCustomDataController& controller = DataController();
  controller.CheckItemRange(item_index);
  const TlxCustomDataField* field = controller.ItemField(item_index);
  for (int32_t i = 0; i < Count(); ++i) {
    TlxDataSummaryItem* item = ItemAt(i);
    // The first match wins, so with several items for one field and position the later ones are
    // not reached. Without `use_kind` the kind argument is ignored.
    if (item->Field() == field && item->Position() == position && (!use_kind || item->Kind() == kind))
      return item;
  }
  return nullptr;
}

TlxDataSummaryItem* TlxDataSummaryItems::AddItem(TObject* item_object, TlxSummaryPosition position, TlxSummaryKind kind,
                                                 const std::string& format) {
  // The scope joins the new item and its four settings into one change, so that listeners do not
  // meet it half set up.
  TUpdateScope<TCollection> update(*this);
  TlxDataSummaryItem* item = AddSummaryItem();
  item->SetLinkedItem(item_object);
  item->SetPosition(position);
  item->SetKind(kind);
  item->SetFormat(format);
  return item;
}

TlxDataSummaryItem* TlxDataSummaryItems::AddDefaultItem(int32_t item_index, TlxSummaryPosition position) {
  return AddItem(DataController().GetItem(item_index), position, skNone, {});
}

// For a missing item this getter and the two below answer what a blank item would hold: an empty
// format, skNone, not sorted. That is why blank items can be left out or deleted without a reader
// noticing.
std::string TlxDataSummaryItems::GetFormatForItem(int32_t item_index, TlxSummaryPosition position) const {
  const TlxDataSummaryItem* item = FindItemForDataItem(item_index, position, false, skNone);
  return item ? item->Format() : std::string();
}

TlxSummaryKind TlxDataSummaryItems::GetKindForItem(int32_t item_index, TlxSummaryPosition position) const {
  const TlxDataSummaryItem* item = FindItemForDataItem(item_index, position, false, skNone);
  return item ? item->Kind() : skNone;
}

bool TlxDataSummaryItems::GetSortedForItem(int32_t item_index, TlxSummaryPosition position) const {
  const TlxDataSummaryItem* item = FindItemForDataItem(item_index, position, false, skNone);
  return item != nullptr && item->Sorted();
}

// The arguments without a flag are fillers here and in the two setters below; ApplyProperties does
// not look at them.
void TlxDataSummaryItems::SetFormatForItem(int32_t item_index, TlxSummaryPosition position, const std::string& value) {
  SetPropertiesForItem(item_index, position, kFormatFlag, value, skNone, false);
}

void TlxDataSummaryItems::SetKindForItem(int32_t item_index, TlxSummaryPosition position, TlxSummaryKind value) {
  SetPropertiesForItem(item_index, position, kKindFlag, {}, value, false);
}

void TlxDataSummaryItems::SetSortedForItem(int32_t item_index, TlxSummaryPosition position, bool value) {
  SetPropertiesForItem(item_index, position, kSortedFlag, {}, skNone, value);
}

void TlxDataSummaryItems::SetPropertiesForItem(int32_t item_index, TlxSummaryPosition position, uint8_t flags,
                                               const std::string& format, TlxSummaryKind kind, bool sorted) {
  // Setting skSum on a column without an item creates one; setting skNone again deletes it,
  // provided that its format is empty and it is not sorted.
  TlxDataSummaryItem* item = FindItemForDataItem(item_index, position, false, skNone);
  if (item != nullptr) {
    ApplyProperties(*item, flags, format, kind, sorted);
    // The item may be gone after this, so it must not be used again.
    FreeIfBlank(item);
    return;
  }
  if (AreRequestedPropertiesBlank(flags, format, kind, sorted))
    return;
  TUpdateScope<TCollection> update(*this);
  ApplyProperties(*AddDefaultItem(item_index, position), flags, format, kind, sorted);
}

void TlxDataSummaryItems::ApplyProperties(TlxDataSummaryItem& item, uint8_t flags, const std::string& format,
                                          TlxSummaryKind kind, bool sorted) {
  if (flags & kFormatFlag)
    item.SetFormat(format);
  if (flags & kKindFlag)
    item.SetKind(kind);
  if (flags & kSortedFlag)
    item.SetSorted(sorted);
}

void TlxDataSummaryItems::FreeIfBlank(TlxDataSummaryItem* item) {
  // The linked field does not count: an item that has a field and nothing else is still blank.
  if (item->Format().empty() && item->Kind() == skNone && !item->Sorted())
    Delete(item->Index());
}

// A null object finds the first item without a link, as such items answer null for LinkedItem.
// IndexOfField does the same for a null field.
int32_t TlxDataSummaryItems::IndexOfItemLink(const TObject* item_object) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (ItemAt(i)->LinkedItem() == item_object)
      return i;
  return -1;
}

TlxDataSummaryItem* TlxDataSummaryItems::ItemOfItemLink(const TObject* item_object) const {
  const int32_t index = IndexOfItemLink(item_object);
  return index < 0 ? nullptr : ItemAt(index);
}

int32_t TlxDataSummaryItems::IndexOfField(const TlxCustomDataField* field) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (ItemAt(i)->Field() == field)
      return i;
  return -1;
}

TlxDataSummaryItem* TlxDataSummaryItems::ItemOfField(const TlxCustomDataField* field) const {
  const int32_t index = IndexOfField(field);
  return index < 0 ? nullptr : ItemAt(index);
}

void TlxDataSummaryItems::CopyFrom(const TPersistent* source) {
  TlxCollection::CopyFrom(source);
  // The events belong to the collection and not to its items, so they are copied apart, and only
  // from a source of this class.
  if (const auto* items = dynamic_cast<const TlxDataSummaryItems*>(source))
    CopyEvents(*items);
}

// --- TlxDataGroupSummaryItems ----------------------------------------------------

void TlxDataGroupSummaryItems::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataGroupSummaryItems>();
  p.String("BeginText", &TlxDataGroupSummaryItems::BeginText, &TlxDataGroupSummaryItems::SetBeginText, "(");
  p.String("EndText", &TlxDataGroupSummaryItems::EndText, &TlxDataGroupSummaryItems::SetEndText, ")");
  p.String("Separator", &TlxDataGroupSummaryItems::Separator, &TlxDataGroupSummaryItems::SetSeparator, ",");
}

TlxDataGroupSummaryItems::TlxDataGroupSummaryItems(TlxDataSummary* summary, const TClass& item_class,
                                                   TlxDataSummaryGroup* group)
    : TlxDataSummaryItems(summary, item_class), group_(group) {}

TlxDataSummaryItem* TlxDataGroupSummaryItems::SortingSummaryItem() const {
  const int32_t sorting_item = DataController().GetSortingBySummaryItemIndex();
  // The controller's choice comes before the items' flags. If the group has no item for that field
  // the answer is null, even when an item is flagged as sorted.
  if (sorting_item != -1)
    return ItemOfField(DataController().ItemField(sorting_item));
  for (int32_t i = 0; i < Count(); ++i)
    if (ItemAt(i)->Sorted())
      return ItemAt(i);
  return nullptr;
}

void TlxDataGroupSummaryItems::BeforeSortedChange(TlxDataSummaryItem* item, bool value) {
  if (!value)
    return;
  // Keeps at most one flagged item in a group. The nested SetSorted(false) comes back to this
  // method with false and returns at the top, so the recursion ends after one step.
  TlxDataSummaryItem* current = SortingSummaryItem();
  if (current != nullptr && current != item)
    current->SetSorted(false);
}

void TlxDataGroupSummaryItems::BuildValuesText(const Variant& values, std::string& text) {
  text.clear();
  if (!values.IsArray())
    return;
  bool first = true;
  // Element i of the array belongs to item i. Footer items are skipped but still take up their
  // index, and an array shorter than the collection ends the loop early.
  for (int32_t i = 0; i < Count() && i <= VarArrayHighBound(values); ++i) {
    TlxDataSummaryItem* item = ItemAt(i);
    if (item->Position() != spGroup)
      continue;
    std::string item_text;
    item->FormatValue(VarArrayGet(values, i), false, item_text);
    // `first` is used instead of a test for empty text, so an item whose text is empty still gets
    // its separator. With "(", "," and ")", the texts "SUM=5.00" and "COUNT=3" give "(SUM=5.00,
    // COUNT=3)".
    if (!first)
      text += separator_ + " ";
    text += item_text;
    first = false;
  }
  // A single item without text leaves the whole text empty, with no pair of brackets around
  // nothing.
  if (!text.empty())
    text = begin_text_ + text + end_text_;
}

void TlxDataGroupSummaryItems::SetText(std::string& target, const std::string& value) {
  if (target == value)
    return;
  target = value;
  // Sends the same flag as a change to one item's format, since only the text around the values
  // differs.
  Summary().NotifyChanged(true);
}

void TlxDataGroupSummaryItems::CopyFrom(const TPersistent* source) {
  TlxDataSummaryItems::CopyFrom(source);
  if (const auto* items = dynamic_cast<const TlxDataGroupSummaryItems*>(source)) {
    SetBeginText(items->begin_text_);
    SetEndText(items->end_text_);
    SetSeparator(items->separator_);
  }
}

// --- Summary groups and their links ----------------------------------------------

TlxDataSummaryGroupItemLink::~TlxDataSummaryGroupItemLink() {
  // Group and controller are both reached through the collection, so they are looked up before the
  // link leaves it.
  if (Collection() == nullptr)
    return;
  // The link gave its column the group's items: one of them that ordered
  // the column's groups does so no more.
  const TlxDataSummaryGroup& group = static_cast<TlxDataSummaryGroupItemLinks*>(Collection())->SummaryGroup();
  LeaveCollection(*this, OwnerDataController(), group.HasSortingItem());
}

TlxCustomDataController* TlxDataSummaryGroupItemLink::OwnerDataController() const {
  return &static_cast<TlxDataSummaryGroupItemLinks*>(Collection())->SummaryGroup().Groups().Summary().DataController();
}

void TlxDataSummaryGroupItemLink::FieldChanging(TlxCustomDataField* field) {
  if (field == nullptr)
    return;
  TlxDataSummaryGroups& groups = static_cast<TlxDataSummaryGroupItemLinks*>(Collection())->SummaryGroup().Groups();
  // A field may be linked once across all groups, since its column takes its items from one group.
  // Linking a field of group 0 in group 2 therefore deletes the link in group 0, and that link's
  // destructor ends a sort the old group had given.
  for (int32_t g = 0; g < groups.Count(); ++g) {
    TlxDataSummaryGroup* group = groups.GroupAt(g);
    // Links() would create a collection for a group that has none, so HasLinks is asked first.
    if (!group->HasLinks())
      continue;
    TlxDataSummaryGroupItemLinks& links = group->Links();
    // Runs backwards because a deletion moves the later links down by one.
    for (int32_t i = links.Count() - 1; i >= 0; --i)
      if (links.LinkAt(i) != this && links.LinkAt(i)->Field() == field)
        links.Delete(i);
  }
}

void TlxDataSummaryGroupItemLink::Assign(const TPersistent* source) {
  if (const auto* link = dynamic_cast<const TlxDataSummaryGroupItemLink*>(source)) {
    SetLinkedItem(link->LinkedItem());
    return;
  }
  TlxCustomDataSummaryItem::Assign(source);
}

TlxDataSummaryGroupItemLinks::TlxDataSummaryGroupItemLinks(TlxDataSummaryGroup& group, const TClass& link_class)
    : TCollection(link_class, &group), group_(group) {}

int32_t TlxDataSummaryGroupItemLinks::IndexOfItem(const TObject* item_object) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (LinkAt(i)->LinkedItem() == item_object)
      return i;
  return -1;
}

int32_t TlxDataSummaryGroupItemLinks::IndexOfField(const TlxCustomDataField* field) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (LinkAt(i)->Field() == field)
      return i;
  return -1;
}

// Links and groups pass false whatever has changed, like a change of an item's field or kind: they
// alter which items a column has, not just a text.
void TlxDataSummaryGroupItemLinks::Update(TCollectionItem*) { group_.Groups().Summary().NotifyChanged(false); }

void TlxDataSummaryGroup::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataSummaryGroup>();
  p.Persistent("Links", TlxDataSummaryGroupItemLinks::kClass, [](const TlxDataSummaryGroup& self) -> TPersistent* {
    // Links() may create the collection and is not const, hence the cast. Reading the property is
    // thus enough to bring it into being.
    return &const_cast<TlxDataSummaryGroup&>(self).Links();
  });
  p.Persistent("SummaryItems", TlxDataGroupSummaryItems::kClass,
               [](const TlxDataSummaryGroup& self) -> TPersistent* { return &self.SummaryItems(); });
}

TlxDataSummaryGroup::TlxDataSummaryGroup(TCollection* collection) : TCollectionItem(collection) {}

TlxDataGroupSummaryItems& TlxDataSummaryGroup::SummaryItems() const {
  // The item class comes from the summary, which is found through Groups(), so the first call must
  // come while the group is in its collection. The same holds for Links().
  if (!summary_items_) {
    TlxDataSummary& summary = Groups().Summary();
    summary_items_ = std::make_unique<TlxDataGroupSummaryItems>(&summary, *summary.SummaryItemClass(),
                                                                const_cast<TlxDataSummaryGroup*>(this));
  }
  return *summary_items_;
}

TlxDataSummaryGroup::~TlxDataSummaryGroup() {
  if (Collection() == nullptr)
    return;
  // A group whose item ordered its column's groups takes that order with it.
  LeaveCollection(*this, &Groups().Summary().DataController(), HasSortingItem());
}

bool TlxDataSummaryGroup::HasSortingItem() const {
  // Tests the pointer instead of calling SummaryItems(), which would create a collection just to
  // find it empty.
  return summary_items_ != nullptr && summary_items_->SortingSummaryItem() != nullptr;
}

TlxDataSummaryGroups& TlxDataSummaryGroup::Groups() const { return *static_cast<TlxDataSummaryGroups*>(Collection()); }

TlxDataSummaryGroupItemLinks& TlxDataSummaryGroup::Links() {
  if (!links_)
    links_ = std::make_unique<TlxDataSummaryGroupItemLinks>(*this, *Groups().Summary().GroupItemLinkClass());
  return *links_;
}

void TlxDataSummaryGroup::CopyFrom(const TlxDataSummaryGroup& source) {
  // Links are created here only if the source has some; otherwise those already present are
  // cleared. The summary items, in contrast, are brought into being on both sides by the copy.
  if (source.links_)
    Links().Assign(source.links_.get());
  else if (links_)
    links_->Clear();
  SummaryItems().CopyFrom(&source.SummaryItems());
}

void TlxDataSummaryGroup::Assign(const TPersistent* source) {
  if (const auto* group = dynamic_cast<const TlxDataSummaryGroup*>(source)) {
    CopyFrom(*group);
    return;
  }
  TCollectionItem::Assign(source);
}

TlxDataSummaryGroups::TlxDataSummaryGroups(TlxDataSummary* summary)
    : TlxCollection(TlxDataSummaryGroup::kClass, summary), summary_(*summary) {}

TlxDataSummaryGroup* TlxDataSummaryGroups::GroupForItemLink(const TObject* item_object) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TlxDataSummaryGroup* group = GroupAt(i);
    // FieldChanging keeps a field to one link, so the first group found is the one that counts.
    if (group->HasLinks() && group->Links().IndexOfItem(item_object) >= 0)
      return group;
  }
  return nullptr;
}

void TlxDataSummaryGroups::Update(TCollectionItem*) { summary_.NotifyChanged(false); }
