/*
 * Computes footer and group summary values from the controller's filtered rows and turns the
 * stored results into texts. A calculation does the footer first, then the groups level by level,
 * then raises OnAfterSummary. Each item has a running Variant and a count; rows are added through
 * a gathered number column or record by record, after which the pair becomes a result and the
 * results are packed into one array. Readers use these stored arrays and calculate nothing.
 * Changes to items or options reach the controller through NotifyChanged, which is silent inside
 * an update bracket or the event.
 */
#include "data/summaries/data_summary.h"

#include <typeinfo>

#include "data/controller/controller_info.h"
#include "data/controller/data_controller.h"
#include "data/summaries/data_summary_arithmetic.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"

void TlxDataSummary::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDataSummary>();
  p.Persistent("DefaultGroupSummaryItems", TlxDataGroupSummaryItems::kClass,
               [](const TlxDataSummary& self) -> TPersistent* { return &self.DefaultGroupSummaryItems(); });
  p.Persistent("FooterSummaryItems", TlxDataFooterSummaryItems::kClass,
               [](const TlxDataSummary& self) -> TPersistent* { return &self.FooterSummaryItems(); });
  // The names follow the bits of TlxSummaryOption, 1, 2 and 4, so a new option has to be added to
  // both in the same order.
  p.SetOf(
      "Options", &TlxDataSummary::Options,
      [](TlxDataSummary& self, int64_t bits) { self.SetOptions(static_cast<TlxSummaryOptions>(bits)); },
      {"soNullIgnore", "soSelectedRecords", "soMultipleSelectedRecords"}, 0);
  p.Persistent("SummaryGroups", TlxDataSummaryGroups::kClass,
               [](const TlxDataSummary& self) -> TPersistent* { return &self.SummaryGroups(); });
  p.Event("OnAfterSummary", &TlxDataSummary::OnAfterSummary);
}

// The controller must already be able to name its summary item class, because both item
// collections take it here. Virtual calls made in this constructor resolve to this class, not to a
// descendant.
TlxDataSummary::TlxDataSummary(TlxCustomDataController* controller) : controller_(*controller) {
  default_group_items_ = std::make_unique<TlxDataGroupSummaryItems>(this, *SummaryItemClass(), nullptr);
  footer_items_ = std::make_unique<TlxDataFooterSummaryItems>(this, *SummaryItemClass());
  summary_groups_ = std::make_unique<TlxDataSummaryGroups>(this);
}

TlxDataSummary::~TlxDataSummary() {
  // Set before the collections go, so that PassChangeToController drops whatever change their
  // items still report while being destroyed.
  destroying_ = true;
  summary_groups_.reset();
  footer_items_.reset();
  default_group_items_.reset();
}

TPersistent* TlxDataSummary::GetOwner() const { return &controller_; }

const TClass* TlxDataSummary::GroupItemLinkClass() const { return controller_.GetSummaryGroupItemLinkClass(); }

const TClass* TlxDataSummary::SummaryItemClass() const { return controller_.GetSummaryItemClass(); }

void TlxDataSummary::SetOptions(TlxSummaryOptions value) {
  if (options_ == value)
    return;
  constexpr TlxSummaryOptions kBoth = soSelectedRecords | soMultipleSelectedRecords;
  // The two selection options exclude each other, and the newly added one wins: with
  // soSelectedRecords (2) set, a request for both (6) loses bit 2 and leaves
  // soMultipleSelectedRecords (4).
  if ((value & kBoth) == kBoth)
    value &= static_cast<TlxSummaryOptions>(~(options_ & kBoth));
  options_ = value;
  NotifyChanged(false);
}

bool TlxDataSummary::UsesSelection() const {
  // With soMultipleSelectedRecords a single selected record still gives totals over all filtered
  // rows; from two on, only the selected ones count.
  return HasOption(soSelectedRecords) || (HasOption(soMultipleSelectedRecords) && controller_.GetSelectedCount() > 1);
}

// --- Brackets and notifications ---------------------------------------------------

void TlxDataSummary::BeginUpdate() {
  controller_.BeginUpdate();
  update_batch_.Begin();
}

void TlxDataSummary::EndUpdate() {
  // The controller's bracket closes last, even if the notification throws, so the batch's
  // notification arrives while the controller is still updating.
  TScopeExit close([&] { controller_.EndUpdate(); });
  update_batch_.End([this] { NotifyChanged(false); });
}

void TlxDataSummary::CancelUpdate() {
  controller_.EndUpdate();
  // Ends the batch without a callback, so nothing is reported for the changes made inside this
  // bracket.
  update_batch_.End();
}

void TlxDataSummary::NotifyChanged(bool item_changed) {
  // A change made inside a bracket is not lost: EndUpdate sends one notification for the whole
  // batch, with item_changed false.
  if (in_after_summary_ || update_batch_.Updating())
    return;
  PassChangeToController(item_changed);
}

void TlxDataSummary::PassChangeToController(bool item_changed) {
  if (!destroying_)
    controller_.SummaryChanged(item_changed);
}

// --- Calculation -------------------------------------------------------------------

void TlxDataSummary::FinishCalculation() {
  // The footer values were stored by StartCalculation, so an OnAfterSummary handler finds both
  // footer and group results in place.
  CalculateGroupSummaries();
  DoAfterSummary();
}

void TlxDataSummary::Recalculate() {
  StartCalculation();
  FinishCalculation();
}

// Goes through the footer, the default group items and the items of each summary group, and checks
// those whose value field is this one. The type is a parameter because the field does not have it
// yet.
void TlxDataSummary::CheckFieldValueType(const TlxCustomDataField& field, const TlxValueType* value_type) const {
  const auto check = [&](const TlxDataSummaryItems& items) {
    for (int32_t i = 0; i < items.Count(); ++i) {
      const TlxDataSummaryItem& item = *items.ItemAt(i);
      if (item.GetValueField() == &field)
        lxCheckSummaryKindFitsType(item, item.Kind(), field, value_type);
    }
  };
  check(*footer_items_);
  check(*default_group_items_);
  for (int32_t i = 0; i < summary_groups_->Count(); ++i)
    check(summary_groups_->GroupAt(i)->SummaryItems());
}

void TlxDataSummary::InitSummaryArrays(const TlxDataSummaryItems& items, TlxDataSummaryValues& values,
                                       TlxDataSummaryCountValues& counts) {
  // Empty means that no record has given a value yet, which AccumulateRecord tells apart from
  // null. Both arrays run parallel to the items by index.
  values.assign(static_cast<size_t>(items.Count()), Variant());
  counts.assign(static_cast<size_t>(items.Count()), 0);
}

template <class Calculate>
void TlxDataSummary::WithGatheredColumns(Calculate calculate) {
  // Calls may nest: only the outermost one drops the gathered data, on an exception too. The data
  // must not outlive the pass, since records, filter and selection may differ in the next one.
  const bool outer = !gathering_;
  TScopeExit drop([this, outer] {
    if (!outer)
      return;
    gathering_ = false;
    gathered_count_ = 0;
    gathered_records_ready_ = false;
    selected_records_ready_ = false;
    selected_positions_ready_ = false;
  });
  gathering_ = true;
  calculate();
}

void TlxDataSummary::CalculateFooterSummary() {
  TlxDataSummaryValues values;
  TlxDataSummaryCountValues counts;
  InitSummaryArrays(*footer_items_, values, counts);
  // In grid mode no row is read, but results are still stored: a count becomes 0 and other
  // calculable items become null. An empty filter ends the same way, as the last position is then
  // -1.
  if (!controller_.IsGridMode())
    WithGatheredColumns(
        [&] { AccumulateRows(*footer_items_, 0, controller_.GetFilteredRecordCount() - 1, values, counts); });
  StoreResults(*footer_items_, counts, values, footer_values_);
}

void TlxDataSummary::CalculateGroupSummaries() {
  const TlxDataGroups& groups = controller_.ControllerInfo().DataGroups();
  WithGatheredColumns([&] {
    for (int32_t level = 0; level < groups.LevelCount(); ++level)
      CalculateGroupsOfLevel(level);
  });
}

// Fills the summary values of the groups on one level in a single walk over the group list, where
// a parent stands before its children. For a level 0 group whose two deepest children cover rows
// 0..1 and 2..4, both ranges are added to the same running values, and the result is stored when
// the next level 0 group comes up.
void TlxDataSummary::CalculateGroupsOfLevel(int32_t level) {
  TlxDataGroups& groups = controller_.ControllerInfo().DataGroups();
  TlxDataGroupSummaryItems* items = GroupSummaryItemsForLevel(level);
  if (items == nullptr)
    return;
  TlxDataSummaryValues values;
  TlxDataSummaryCountValues counts;
  int32_t current = -1;
  for (int32_t group = 0; group < groups.Count(); ++group) {
    TlxDataGroupInfo& info = groups.ItemAt(group);
    if (info.Level == level) {
      // The running values still belong to the previous group of this level, so they have to be
      // stored before the arrays are reset.
      if (current != -1)
        StoreResults(*items, counts, values, groups.ItemAt(current).SummaryValues);
      InitSummaryArrays(*items, values, counts);
      current = group;
    }
    // Rows are added from the deepest groups only; adding a parent's range as well would count its
    // rows twice.
    if (current != -1 && groups.IsDeepest(group))
      AccumulateRows(*items, info.BeginIndex, info.EndIndex, values, counts);
  }
  // No further group follows to trigger the store for the last one.
  if (current != -1)
    StoreResults(*items, counts, values, groups.ItemAt(current).SummaryValues);
}

void TlxDataSummary::AccumulateRows(TlxDataSummaryItems& items, int32_t first, int32_t last,
                                    TlxDataSummaryValues& values, TlxDataSummaryCountValues& counts) {
  if (first > last || items.Count() == 0)
    return;
  // Must come before the items start, since both the typed path and SummaryRecordIndex read the
  // selection flags.
  CollectSelectedRecords();
  // Items over a gathered number column add up their whole run at once;
  // the others go record by record. Items do not depend on each other.
  const auto item_count = static_cast<size_t>(items.Count());
  std::vector<uint8_t> typed(item_count);
  bool all_typed = true;
  for (size_t i = 0; i < item_count; ++i) {
    TlxSummaryAccumulator accumulator;
    // The accumulator starts from the running value and count, so a group made of several row
    // ranges carries on where the last range stopped.
    typed[i] = BeginTypedItem(*items.ItemAt(static_cast<int32_t>(i)), values[i], counts[i], accumulator);
    all_typed = all_typed && typed[i] != 0;
    if (typed[i] == 0)
      continue;
    accumulator.AddRange(first, last);
    accumulator.End(values[i], counts[i]);
  }
  if (all_typed)
    return;
  // Items already done by a typed run are skipped here, otherwise their rows would be added twice.
  for (int32_t position = first; position <= last; ++position) {
    const int32_t record = SummaryRecordIndex(position);
    if (record == -1)
      continue;
    for (size_t i = 0; i < item_count; ++i)
      if (typed[i] == 0)
        AccumulateRecord(*items.ItemAt(static_cast<int32_t>(i)), record, values[i], counts[i]);
  }
}

void TlxDataSummary::CollectSelectedRecords() {
  // Once per calculation pass: a pass runs once per deepest group, and
  // collecting the selection for each would make it quadratic.
  if (gathering_ && selected_records_ready_)
    return;
  // Outside a calculation pass the flag stays false, so the selection is collected anew on each
  // call.
  selected_records_ready_ = gathering_;
  selected_records_.clear();
  // With single selection the flags stay empty, because SummaryRecordIndex then compares with the
  // focused record instead.
  if (!UsesSelection() || controller_.IsSingleSelect())
    return;
  selected_records_.assign(static_cast<size_t>(std::max(controller_.GetRecordCount(), 0)), false);
  const TlxDataSelection& selection = controller_.ControllerInfo().Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TlxDataSelectionEntry& entry = selection.EntryAt(i);
    if (entry.Level != -1 && entry.RecordIndex >= 0 &&
        entry.RecordIndex < static_cast<int32_t>(selected_records_.size()))
      selected_records_[static_cast<size_t>(entry.RecordIndex)] = true;
  }
}

bool TlxDataSummary::BeginTypedItem(const TlxDataSummaryItem& item, const Variant& value, int32_t count,
                                    TlxSummaryAccumulator& accumulator) {
  // A descendant's AccumulateRecord, a summary handler, a selection or a
  // controller that reads values its own way needs the record-by-record path.
  if (typeid(*this) != typeid(TlxDataSummary) || item.Items().OnSummary || !item.IsCalculable())
    return false;
  const bool uses_selection = UsesSelection();
  // The typed path knows only the flags of a multiple selection, not the focused record.
  if (uses_selection && controller_.IsSingleSelect())
    return false;
  if (!controller_.ReadsStoredValuesDirectly() || controller_.IsProviderMode() || controller_.IsGridMode())
    return false;
  const TlxCustomDataField* field = item.GetValueField();
  const TlxValueDef* def = field != nullptr ? field->ValueDef() : nullptr;
  const TlxSummaryColumn* column = def != nullptr ? GatheredColumn(*def) : nullptr;
  // A false result leaves value and count untouched, so the item can go through AccumulateRecord
  // from the same state.
  if (column == nullptr || !accumulator.Begin(item.Kind(), HasOption(soNullIgnore), *column, value, count))
    return false;
  if (uses_selection)
    accumulator.CountOnly(SelectedPositions());
  return true;
}

const std::vector<uint8_t>& TlxDataSummary::SelectedPositions() {
  // The gathered list's places whose records are selected, once per pass
  // (the gathering has listed the records by then).
  if (!selected_positions_ready_) {
    selected_positions_ready_ = true;
    selected_positions_.resize(gathered_records_.size());
    for (size_t position = 0; position < gathered_records_.size(); ++position) {
      const auto record = static_cast<size_t>(gathered_records_[position]);
      // A record beyond the flags counts as not selected, the same rule as in SummaryRecordIndex.
      selected_positions_[position] = record < selected_records_.size() && selected_records_[record] ? 1 : 0;
    }
  }
  return selected_positions_;
}

const TlxSummaryColumn* TlxDataSummary::GatheredColumn(const TlxValueDef& def) {
  // Outside a calculation a gathering would cost a whole pass per run.
  if (!gathering_)
    return nullptr;
  // Items over the same value definition share one column, so it is gathered once per pass.
  for (size_t i = 0; i < gathered_count_; ++i)
    if (gathered_columns_[i]->Def() == &def)
      return gathered_columns_[i].get();
  if (!gathered_records_ready_) {
    gathered_records_ready_ = true;
    // The record list is built once per pass and shared by all columns, so a position means the
    // same row in each of them and in SelectedPositions.
    gathered_records_.resize(static_cast<size_t>(std::max(controller_.GetFilteredRecordCount(), 0)));
    for (size_t position = 0; position < gathered_records_.size(); ++position)
      gathered_records_[position] = controller_.GetFilteredRecordIndex(static_cast<int32_t>(position));
  }
  // Columns are held by pointer, so growing the vector does not move those already handed out.
  if (gathered_count_ == gathered_columns_.size())
    gathered_columns_.push_back(std::make_unique<TlxSummaryColumn>());
  TlxSummaryColumn& column = *gathered_columns_[gathered_count_];
  // On failure the count does not grow: the slot is reused for the next column and the caller
  // falls back to single records.
  if (!column.Gather(controller_.DataStorage(), def, gathered_records_))
    return nullptr;
  ++gathered_count_;
  return &column;
}

// Turns a place in the filtered list into the record to add, or -1 when the selection leaves it
// out; AccumulateRows skips those.
int32_t TlxDataSummary::SummaryRecordIndex(int32_t position) const {
  const int32_t record = controller_.GetFilteredRecordIndex(position);
  if (!UsesSelection())
    return record;
  if (controller_.IsSingleSelect())
    return record == controller_.FocusedRecordIndex() ? record : -1;
  const bool selected = record >= 0 && record < static_cast<int32_t>(selected_records_.size()) &&
                        selected_records_[static_cast<size_t>(record)];
  return selected ? record : -1;
}

// Adds one record to an item's running value and count. An average over 10, null and 20 ends with
// the sum 30 and the count 3, thus 10; with soNullIgnore the null is left out and 30 over 2 gives
// 15.
void TlxDataSummary::AccumulateRecord(TlxDataSummaryItem& item, int32_t record, Variant& value, int32_t& count) {
  if (!item.IsCalculable())
    return;
  TlxCustomDataField* field = item.GetValueField();
  TlxSummaryEventOutArguments out;
  out.Value = field ? controller_.GetFieldValue(record, *field) : Variant::Null();
  TlxDataSummaryItems& items = item.Items();
  if (items.OnSummary) {
    // The handler gets the running state and may change it as well as the record's value. Its
    // state is written back even when it sets Done, which only skips the built-in step below.
    out.SummaryValue = value;
    out.CountValue = count;
    const TlxSummaryEventArguments arguments{record, &item};
    items.OnSummary(&items, arguments, out);
    value = out.SummaryValue;
    count = out.CountValue;
  }
  const TlxSummaryKind kind = item.Kind();
  if (out.Done || kind == skNone || (HasOption(soNullIgnore) && out.Value.IsNull()))
    return;
  if (value.IsEmpty()) {
    // The first value starts the total. A leading null leaves minimum and maximum empty, so that a
    // later real value can start them, while sum and average start at 0. A count never uses the
    // value.
    if (kind != skCount && !(out.Value.IsNull() && (kind == skMin || kind == skMax))) {
      value = out.Value;
      if (value.IsNull() && (kind == skSum || kind == skAverage))
        value = Variant(0);
    }
  } else if (!out.Value.IsNull() && !value.IsNull()) {
    // Reached only with two non-null sides. Once a running value is null, for instance from
    // lxSummaryAddOrNull, it stays null for the remaining records.
    switch (kind) {
      case skSum:
      case skAverage:
        value = lxSummaryAddOrNull(value, out.Value);
        break;
      case skMin:
        if (lxVariantCompare(out.Value, value) < 0)
          value = out.Value;
        break;
      case skMax:
        if (lxVariantCompare(out.Value, value) > 0)
          value = out.Value;
        break;
      default:
        break;
    }
  }
  // Nulls that got this far are counted too, so they raise the divisor of an average and the
  // result of a count.
  ++count;
}

void TlxDataSummary::FinishItemValue(TlxDataSummaryItem& item, Variant& value, int32_t count) {
  if (!item.IsCalculable())
    return;
  // Still empty here means that no record gave a value, which is reported as null.
  if (value.IsEmpty())
    value = Variant::Null();
  if (item.Kind() == skCount) {
    value = Variant(count);
  } else if (item.Kind() == skAverage && count > 0 && !value.IsNull()) {
    // The type is read before the division, because the quotient is turned back into a date from
    // its number: the average of two dates is a date again, not a plain number.
    const bool date = lxVariantIsDateTime(value);
    value = lxSummaryDivide(value, count);
    if (date)
      value = Variant::FromDate(value.AsDouble());
  }
}

void TlxDataSummary::StoreResults(TlxDataSummaryItems& items, TlxDataSummaryCountValues& counts,
                                  TlxDataSummaryValues& values, Variant& target) {
  // Null marks a calculation without items. GroupValuesOf gives Empty for a missing group, and
  // GetGroupRowSummary relies on that difference.
  if (items.Count() == 0) {
    target = Variant::Null();
    return;
  }
  // Index i of the array belongs to item i, the place by which the readers look it up. The target
  // changes only after all items are finished, so an exception on the way leaves the old results.
  Variant results = VarArrayCreate(0, items.Count() - 1, varVariant);
  for (int32_t i = 0; i < items.Count(); ++i) {
    Variant& value = values[static_cast<size_t>(i)];
    FinishItemValue(*items.ItemAt(i), value, counts[static_cast<size_t>(i)]);
    VarArrayPut(results, value, i);
  }
  target = std::move(results);
}

void TlxDataSummary::DoAfterSummary() {
  if (!OnAfterSummary)
    return;
  // While the owner loads, the event is only noted as pending in the controller and is not raised.
  if (controller_.IsOwnerLoading()) {
    controller_.SetAfterSummaryPending(true);
    return;
  }
  controller_.SetAfterSummaryPending(false);
  if (controller_.IsRelationTemplate() || controller_.IsGridModeStructureChanged())
    return;
  // While this flag is set NotifyChanged returns at once, so a handler that changes items or
  // options does not report to the controller from inside its own event.
  TStateScope running(in_after_summary_, true);
  OnAfterSummary(this);
}

// --- Reading the results -----------------------------------------------------------

bool TlxDataSummary::HasValueAt(const Variant& values, int32_t index) const {
  // Covers null and empty results, which are no arrays, as well as an item added after the last
  // calculation, whose index lies past the stored bounds.
  return values.IsArray() && index >= VarArrayLowBound(values) && index <= VarArrayHighBound(values);
}

Variant TlxDataSummary::GetFooterSummaryValue(int32_t index) const {
  return HasValueAt(footer_values_, index) ? VarArrayGet(footer_values_, index) : Variant::Null();
}

std::string TlxDataSummary::GetFooterSummaryText(int32_t index) {
  std::string text;
  // An existing item without a stored value is formatted with null; an index outside the items
  // gives an empty text.
  if (index >= 0 && index < footer_items_->Count())
    footer_items_->ItemAt(index)->FormatValue(GetFooterSummaryValue(index), true, text);
  return text;
}

TlxDataGroupSummaryItems* TlxDataSummary::GroupSummaryItemsForLevel(int32_t level) const {
  const TlxCustomDataControllerInfo& info = controller_.ControllerInfo();
  const TlxDataGroups& groups = info.DataGroups();
  if (level < 0 || level >= groups.LevelCount())
    return nullptr;
  const TlxCustomDataField* field = groups.FieldAt(level);
  // A summary group linked to the level's item takes precedence over the default items.
  // Calculation and reading both choose through this method, so stored values and items match by
  // index.
  if (field != nullptr && field->Item() != nullptr)
    if (TlxDataSummaryGroup* group = summary_groups_->GroupForItemLink(field->Item()))
      return &group->SummaryItems();
  return default_group_items_.get();
}

Variant TlxDataSummary::GroupValuesOf(int32_t group) const {
  // Negative means no such group. Other indexes have to be valid, as they are not checked here.
  if (group < 0)
    return Variant();
  return controller_.ControllerInfo().DataGroups().ItemAt(group).SummaryValues;
}

bool TlxDataSummary::GetGroupRowSummary(int32_t row, TlxDataGroupSummaryItems*& items, Variant& values) const {
  items = nullptr;
  values = Variant();
  const TlxDataGroups& groups = controller_.ControllerInfo().DataGroups();
  int32_t nearest = -1;
  const int32_t group = groups.Find(row, nearest);
  // On failure both outputs are already reset, so the caller does not see values of an earlier
  // row.
  if (group < 0)
    return false;
  items = GroupSummaryItemsForLevel(groups.ItemAt(group).Level);
  values = GroupValuesOf(group);
  // Null values from a level without items still count as a summary; only Empty, a group not
  // calculated yet, is refused.
  return items != nullptr && !values.IsEmpty();
}

std::string TlxDataSummary::GetGroupRowSummaryText(int32_t row) {
  TlxDataGroupSummaryItems* items = nullptr;
  Variant values;
  std::string text;
  if (GetGroupRowSummary(row, items, values))
    items->BuildValuesText(values, text);
  return text;
}

std::string TlxDataSummary::GetGroupSummaryItemText(int32_t row, int32_t level, int32_t item_index) {
  const int32_t group = controller_.ControllerInfo().DataGroups().FindGroupIndex(row, level);
  TlxDataGroupSummaryItems* items = GroupSummaryItemsForLevel(level);
  const Variant values = GroupValuesOf(group);
  std::string text;
  // A negative group index needs no test of its own: its values are Empty, and HasValueAt refuses
  // them.
  if (items != nullptr && item_index >= 0 && item_index < items->Count() && HasValueAt(values, item_index))
    items->ItemAt(item_index)->FormatValue(VarArrayGet(values, item_index), true, text);
  return text;
}

// --- Fields and copies -------------------------------------------------------------

void TlxDataSummary::RemoveFieldItems(const TlxCustomDataField* field) {
  // Decides how the bracket closes: the controller is notified only if some item or link really
  // lost its field.
  bool unlinked = false;
  BeginUpdate();
  auto unlink = [&](TlxCustomDataSummaryItem& item) {
    if (item.Field() == field) {
      item.ForgetField();
      unlinked = true;
    }
  };
  auto unlink_all = [&](const TlxDataSummaryItems& items) {
    for (int32_t i = 0; i < items.Count(); ++i)
      unlink(*items.ItemAt(i));
  };
  {
    // Closes the bracket on an exception too, so the controller is not left in its updating state.
    TScopeExit close([&] {
      if (unlinked)
        EndUpdate();
      else
        CancelUpdate();
    });
    unlink_all(*footer_items_);
    unlink_all(*default_group_items_);
    for (int32_t g = 0; g < summary_groups_->Count(); ++g) {
      TlxDataSummaryGroup* group = summary_groups_->GroupAt(g);
      unlink_all(group->SummaryItems());
      // HasLinks is asked first, so Links is touched only for groups that have some.
      if (group->HasLinks())
        for (int32_t i = 0; i < group->Links().Count(); ++i)
          unlink(*group->Links().LinkAt(i));
    }
  }
}

TlxDataSummaryItems* TlxDataSummary::MatchingItemsIn(const TlxDataSummary& other,
                                                     const TlxDataSummaryItems& items) const {
  // Footer and default items are recognised by identity. Items of a summary group are matched by
  // the group's index, so the third group here pairs with the third one there, or with null if the
  // other summary has fewer groups.
  if (&items == footer_items_.get())
    return other.footer_items_.get();
  if (&items == default_group_items_.get())
    return other.default_group_items_.get();
  const auto* group_items = dynamic_cast<const TlxDataGroupSummaryItems*>(&items);
  if (group_items == nullptr || group_items->Group() == nullptr)
    return nullptr;
  const int32_t index = group_items->Group()->Index();
  if (index >= other.summary_groups_->Count())
    return nullptr;
  return &other.summary_groups_->GroupAt(index)->SummaryItems();
}

void TlxDataSummary::CopyFrom(const TlxDataSummary& source) {
  // One bracket around all steps joins their changes into a single notification at the end.
  TUpdateScope close(*this);
  default_group_items_->CopyFrom(source.default_group_items_.get());
  footer_items_->CopyFrom(source.footer_items_.get());
  summary_groups_->CopyFrom(source.summary_groups_.get());
  // Goes through the setter, so the rule for the two selection options also applies against the
  // options this summary had before.
  SetOptions(source.options_);
  CopyEvents(source);
}

void TlxDataSummary::Assign(const TPersistent* source) {
  if (const auto* summary = dynamic_cast<const TlxDataSummary*>(source)) {
    CopyFrom(*summary);
    return;
  }
  // Any other source, null included, is left to the base class.
  TPersistent::Assign(source);
}

TlxCustomDataController& TlxSortingBySummaryEngine::OwnerDataController() const { return info_.DataController(); }
