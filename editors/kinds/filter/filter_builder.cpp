/*
 * Carries a filter between the linked criteria, the builder's own criteria and the tree of rows
 * the user edits. Towards the screen, a filter is read into a temporary criteria, rows are built
 * from it, and only then are criteria and rows replaced together. Back again, the rows are checked
 * for completeness and rewritten into the own criteria, from which captions, texts, files and the
 * link are served. The flat row list and the focused and hot elements borrow pointers into the
 * tree, so they are renewed whenever it is replaced. Two flags record whether the rows show the
 * link's filter, and Apply refuses while they do not.
 */
#include "editors/kinds/filter/filter_builder.h"

#include <algorithm>
#include <array>

#include "data/filter/filter_texts.h"
#include "data/storage/variant_utils.h"
#include "editors/core/edit_properties.h"
#include "editors/core/filter_control_strings.h"
#include "editors/text/text_edit_properties.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

// Groups nested deeper than this are not shown (the filter stream refuses
// them as well); building stops with the builder's error instead of
// running out of stack.
constexpr int32_t kMaxGroupDepth = 64;

// Both arrays are indexed by the numeric value of the enumeration. The constant is the last
// operator's value, hence the one extra slot.
struct CaptionTables {
  bool loaded = false;
  std::array<std::string, kLxLastFilterConditionOperator + 1> operators;
  std::array<std::string, 4> bool_operators;
};

// A local static is built on first use, so captions can be asked for at any point of program
// start.
CaptionTables& Captions() {
  static CaptionTables tables;
  return tables;
}

// Loads on the first read. A later reload assigns into the same strings, so references handed out
// earlier stay valid and show the new texts.
const CaptionTables& LoadedCaptions() {
  if (!Captions().loaded)
    lxLoadFilterCaptionTables();
  return Captions();
}

[[noreturn]] void ThrowBuildingError() { lxRaiseFilterControlError(lxFilterControlResString(lxSFilterErrorBuilding)); }

// The bounds are inclusive: three values give 0 to 2, and an empty vector asks for 0 to -1, which
// means no elements.
Variant ArrayOf(const std::vector<const TlxValueInfo*>& values) {
  Variant array = VarArrayCreate(0, static_cast<int32_t>(values.size()) - 1, varVariant);
  for (size_t i = 0; i < values.size(); ++i)
    VarArrayPut(array, values[i]->Value, static_cast<int32_t>(i));
  return array;
}

// Moves every child of `from` to the end of `to` and gives `to` its bool
// operator. The nodes themselves move, so rows built on them stay theirs.
void MoveTree(TlxFilterCriteriaItemList& from, TlxFilterCriteriaItemList& to) {
  to.SetBoolOperatorKind(from.BoolOperatorKind());
  // Taking the first child each time keeps the order: A, B, C arrive as A, B, C. The loop ends
  // because each removal shortens `from`, which is left empty.
  while (from.ItemCount() > 0)
    to.AppendChild(from.RemoveChild(from.ItemAt(0)));
}

// The separator goes between values only: texts a, b and c give "a;b;c", one value gives its text
// alone, and no values give an empty text.
std::string JoinedTexts(const std::vector<const TlxValueInfo*>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0)
      text += ';';
    text += lxValueDisplayText(*values[i], false);
  }
  return text;
}

}  // namespace

void lxLoadFilterCaptionTables() {
  CaptionTables& tables = Captions();
  for (size_t op = 0; op < tables.operators.size(); ++op)
    tables.operators[op] = lxFilterOperatorText(static_cast<TlxFilterConditionOperator>(op));
  // The order must follow the values of the bool operator kinds, because captions are looked up by
  // that value.
  tables.bool_operators = {
      lxFilterControlResString(lxSFilterBoolOperatorAnd), lxFilterControlResString(lxSFilterBoolOperatorOr),
      lxFilterControlResString(lxSFilterBoolOperatorNotAnd), lxFilterControlResString(lxSFilterBoolOperatorNotOr)};
  // Set last: if a text lookup raises during the first load, the next reader tries again.
  tables.loaded = true;
}

// A value beyond the table yields an empty caption. The result is a reference, so the empty string
// is static and outlives the call.
const std::string& lxFilterOperatorCaption(TlxFilterConditionOperator op) {
  static const std::string none;
  const CaptionTables& tables = LoadedCaptions();
  return op < tables.operators.size() ? tables.operators[op] : none;
}

const std::string& lxFilterBoolOperatorCaption(TlxFilterBoolOperatorKind kind) {
  static const std::string none;
  const CaptionTables& tables = LoadedCaptions();
  return kind < tables.bool_operators.size() ? tables.bool_operators[kind] : none;
}

// --- construction ---------------------------------------------------------------

TlxFilterBuilder::TlxFilterBuilder(IlxFilterBuilderHost& host, IlxFilterTextMeasurer& measurer)
    : host_(host),
      criteria_(std::make_unique<TlxFilterControlCriteria>(this)),
      view_info_(std::make_unique<TlxFilterControlViewInfo>(*this, measurer)),
      default_properties_(std::make_unique<TlxTextEditProperties>(nullptr)) {
  // The root row points at the root of the criteria, so the criteria must exist first. From here
  // on the other methods use the root row without a null check.
  root_ = std::make_unique<TlxGroupViewInfo>(this, &criteria_->Root(), nullptr);
  null_string_default_ = lxFilterControlResString(lxSFilterControlNullString);
  // Starting out equal to the default marks the text as not customised, which
  // LoadNullStringDefault relies on.
  null_string_ = null_string_default_;
  RebuildRowList();
  FocusedInfo.Kind = fhkBoolOperator;
  FocusedInfo.Row = root_.get();
}

TlxFilterBuilder::~TlxFilterBuilder() {
  // Rows go before the criteria their nodes came from.
  row_list_.clear();
  root_.reset();
}

// Null is ignored and the previous properties stay, so GetDefaultProperties still has an object to
// return.
void TlxFilterBuilder::SetDefaultProperties(std::unique_ptr<TlxCustomEditProperties> properties) {
  if (properties != nullptr)
    default_properties_ = std::move(properties);
}

bool TlxFilterBuilder::HasItems() const { return link_ != nullptr && link_->GetCount() > 0; }

// --- rows and criteria ------------------------------------------------------------

void TlxFilterBuilder::RebuildRowList() {
  row_list_.clear();
  std::vector<TlxCustomRowViewInfo*> pending{root_.get()};
  // Lists the tree depth first without recursion. Children are pushed last to first because the
  // stack hands back the latest one: a root with A and B pushes B, then A, and lists root, A,
  // everything below A, then B. This is the order from top to bottom.
  while (!pending.empty()) {
    TlxCustomRowViewInfo* row = pending.back();
    pending.pop_back();
    row_list_.push_back(row);
    if (const auto* group = dynamic_cast<const TlxGroupViewInfo*>(row))
      for (int32_t i = group->RowCount() - 1; i >= 0; --i)
        pending.push_back(group->Row(i));
  }
}

// Gives -1 for null or for a row that is not in the list.
int32_t TlxFilterBuilder::RowIndex(const TlxCustomRowViewInfo* row) const {
  const auto found = std::find(row_list_.begin(), row_list_.end(), row);
  return found == row_list_.end() ? -1 : static_cast<int32_t>(found - row_list_.begin());
}

// Casting a null pointer gives null, so no focused row and a focused group have the same result.
TlxConditionViewInfo* TlxFilterBuilder::FocusedCondition() const {
  return dynamic_cast<TlxConditionViewInfo*>(FocusedInfo.Row);
}

// Mirrors the criteria tree row by row. The root counts as depth 0, so depths 0 to 63 are built
// and a group at depth 64 raises. Rows built up to then belong to the root held by BuildRows and
// are freed with it.
void TlxFilterBuilder::BuildGroup(TlxGroupViewInfo& group, const TlxFilterCriteriaItemList& list, int32_t depth) {
  if (depth >= kMaxGroupDepth)
    ThrowBuildingError();
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    TlxCustomFilterCriteriaItem* node = list.ItemAt(i);
    if (auto* sub_list = dynamic_cast<TlxFilterCriteriaItemList*>(node)) {
      auto* sub_group =
          static_cast<TlxGroupViewInfo*>(group.AppendRow(std::make_unique<TlxGroupViewInfo>(this, sub_list, &group)));
      BuildGroup(*sub_group, *sub_list, depth + 1);
    } else {
      group.AppendRow(std::make_unique<TlxConditionViewInfo>(this, node, &group));
    }
  }
}

std::unique_ptr<TlxGroupViewInfo> TlxFilterBuilder::BuildRows(const TlxFilterCriteria& criteria) {
  // The root row is bound to the builder's own root list even when `criteria` is a temporary one,
  // because the nodes are moved under that list afterwards. Only the operator and the children
  // come from the argument.
  auto root = std::make_unique<TlxGroupViewInfo>(this, &criteria_->Root(), nullptr);
  root->GroupOperator = criteria.Root().BoolOperatorKind();
  BuildGroup(*root, criteria.Root(), 0);
  return root;
}

void TlxFilterBuilder::InstallRows(std::unique_ptr<TlxGroupViewInfo> root) {
  // Holds the layout back while the list and the focus do not yet match the new tree; the scope
  // exit releases it on an exception too.
  LockLayout();
  TScopeExit unlock([this] { UnlockLayout(); });
  ClearRows();
  // This frees the old root, which the row list and the focus still point at after ClearRows. The
  // lines below must therefore follow before anything reads either of them.
  root_ = std::move(root);
  RebuildRowList();
  FocusedInfo = TlxFilterBuilderHitInfo();
  FocusedInfo.Kind = fhkBoolOperator;
  FocusedInfo.Row = root_.get();
}

// BuildRows finishes before InstallRows begins, so a filter that cannot be built leaves the
// present rows in place.
void TlxFilterBuilder::BuildFromCriteria() { InstallRows(BuildRows(*criteria_)); }

// Empties the tree but keeps the root row and leaves the criteria alone; Clear empties both.
void TlxFilterBuilder::ClearRows() {
  LockLayout();
  TScopeExit unlock([this] { UnlockLayout(); });
  root_->FreeAllRows();
  root_->GroupOperator = fbkAnd;
  RebuildRowList();
  // The focused and the hot row may just have been freed. The focus falls back to the root, which
  // remains, and nothing is hot.
  FocusedInfo = TlxFilterBuilderHitInfo();
  FocusedInfo.Kind = fhkBoolOperator;
  FocusedInfo.Row = root_.get();
  HotInfo = TlxFilterBuilderHitInfo();
  top_row_ = 0;
  left_offset_ = 0;
}

void TlxFilterBuilder::Clear() {
  // The open editor works on a value of a row that is about to go, so it is closed first and its
  // input dropped.
  host_.CloseOperandEditor(false);
  EditMode = femNone;
  LockLayout();
  TScopeExit unlock([this] { UnlockLayout(); });
  ClearRows();
  criteria_->RemoveAllItems();
}

// The list runs from top to bottom, so the topmost incomplete row is the one reported.
TlxCustomRowViewInfo* TlxFilterBuilder::FirstIncompleteRow() const {
  for (TlxCustomRowViewInfo* row : row_list_)
    if (!row->IsComplete())
      return row;
  return nullptr;
}

bool TlxFilterBuilder::IsValid() const { return FirstIncompleteRow() == nullptr; }

void TlxFilterBuilder::ApplyRowsToCriteria() {
  // Stores the value still being typed, so that it takes part in the check below. A refused value
  // raises here, before the criteria is touched.
  host_.CloseOperandEditor(true);
  // An incomplete row would silently leave the old filter in force: refuse
  // and show the row instead.
  if (TlxCustomRowViewInfo* incomplete = FirstIncompleteRow()) {
    // The row is set first because SetFocusedElement is given only the kind of element. A group
    // shows its bool operator, a condition its item.
    FocusedInfo.Row = incomplete;
    SetFocusedElement(incomplete->IsGroup() ? fhkBoolOperator : fhkItem);
    lxRaiseFilterControlError(lxFilterControlResString(lxSFilterDialogInvalidValue));
  }
  // Removal and rewriting count as one change of the criteria. WriteGroup only adds, so the old
  // items have to go first.
  TlxFilterChangesScope changes(*criteria_);
  criteria_->RemoveAllItems();
  WriteGroup(*root_, criteria_->Root());
  criteria_->PrepareOperators();
}

void TlxFilterBuilder::WriteGroup(const TlxGroupViewInfo& group, TlxFilterCriteriaItemList& list) {
  list.SetBoolOperatorKind(group.GroupOperator);
  for (int32_t i = 0; i < group.RowCount(); ++i) {
    const TlxCustomRowViewInfo* row = group.Row(i);
    if (const auto* sub_group = dynamic_cast<const TlxGroupViewInfo*>(row)) {
      // The operator given here is a placeholder: the recursive call begins by setting the group's
      // own.
      TlxFilterCriteriaItemList* sub_list = list.AddSubList(fbkAnd);
      WriteGroup(*sub_group, *sub_list);
    } else {
      WriteCondition(static_cast<const TlxConditionViewInfo&>(*row), list);
    }
  }
}

// Turns a condition row into the operand and the display text that the criteria stores. A missing
// value is replaced by an empty one, so the cases need not check the count themselves.
void TlxFilterBuilder::WriteCondition(const TlxConditionViewInfo& condition, TlxFilterCriteriaItemList& list) {
  const TlxValuesViewInfo& values = condition.Values();
  TlxValueInfo empty;
  const TlxValueInfo& first = values.Count() > 0 ? values.Item(0) : empty;
  Variant operand = first.Value;
  std::string text;
  switch (condition.Operator) {
    case fcoEqual:
    case fcoNotEqual:
      text = lxValueDisplayText(first, false);
      break;
    case fcoBlanks:
    case fcoNonBlanks:
      // Whatever value the row still holds is ignored; the test for blanks stores Null.
      operand = Variant::Null();
      text = lxGetFilterResString(lxSFilterBlankCaption);
      break;
    case fcoBetween:
    case fcoNotBetween: {
      const TlxValueInfo& second = values.Count() > 1 ? values.Item(1) : empty;
      // Ascending. Equal values keep their order, so that a saved filter
      // saves the same again.
      std::vector<const TlxValueInfo*> ordered{&first, &second};
      // With 9 entered first and 3 second, the operand becomes the array 3, 9, and the text joins
      // the two in that same order.
      if (lxVariantCompare(second.Value, first.Value) < 0)
        ordered = {&second, &first};
      operand = ArrayOf(ordered);
      text = JoinedTexts(ordered);
      break;
    }
    case fcoInList:
    case fcoNotInList: {
      // Values are kept as entered, duplicates included; without values the operand is an empty
      // array and the text is empty.
      std::vector<const TlxValueInfo*> all;
      for (int32_t i = 0; i < values.Count(); ++i)
        all.push_back(&values.Item(i));
      operand = ArrayOf(all);
      text = JoinedTexts(all);
      break;
    }
    default:
      text = lxValueDisplayText(first, true);
      break;
  }
  criteria_->AddItem(&list, condition.LinkObject, lxFilterOperatorToKind(condition.Operator), operand, text);
}

// More than a getter: the rows are applied first, so this closes the value editor, rewrites the
// criteria and raises on an incomplete row. GetFilterText does the same.
std::string TlxFilterBuilder::GetFilterCaption() {
  ApplyRowsToCriteria();
  return criteria_->BuildCaptionText();
}

std::string TlxFilterBuilder::GetFilterText() {
  ApplyRowsToCriteria();
  return criteria_->BuildExpressionText();
}

// --- files ------------------------------------------------------------------------

void TlxFilterBuilder::LoadFromStream(TStream& stream) {
  // Refused before anything is taken from the stream.
  if (!HasItems())
    ThrowBuildingError();
  // A file holds conditions only: the criteria keeps its settings.
  ShowReadFilter([&stream](TlxFilterControlCriteria& read) { read.LoadFromBinaryStream(stream); }, false);
}

void TlxFilterBuilder::ShowReadFilter(const std::function<void(TlxFilterControlCriteria&)>& read, bool with_settings) {
  // Read and shown beside the current filter; criteria and rows are
  // replaced together, and only when the whole filter could be shown. A
  // condition on an item the link does not offer (a column that cannot be
  // filtered, say) is read as well, so building its row refuses the filter.
  TlxFilterControlCriteria read_criteria(this);
  // Only a read error is turned into the builder's error; other exceptions pass through unchanged.
  try {
    read(read_criteria);
  } catch (const EReadError&) {
    ThrowBuildingError();
  }
  // The rows refer to nodes that the temporary criteria still owns. They remain valid because
  // those nodes are moved below, not copied.
  std::unique_ptr<TlxGroupViewInfo> rows = BuildRows(read_criteria);
  // Comes after the steps that can refuse the filter, so a failed load also leaves an open value
  // editor as it was.
  host_.CloseOperandEditor(false);
  EditMode = femNone;
  {
    TlxFilterChangesScope changes(*criteria_);
    // The tree moves, so the rows built on its nodes stay theirs; the
    // settings come with an assignment once the tree is out.
    TlxFilterCriteriaItemList tree(nullptr);
    MoveTree(read_criteria.Root(), tree);
    if (with_settings)
      criteria_->AssignFrom(&read_criteria, false);
    criteria_->RemoveAllItems();
    // Brings the root's bool operator along with the nodes.
    MoveTree(tree, criteria_->Root());
  }
  InstallRows(std::move(rows));
}

// Incomplete rows raise before the first byte is written.
void TlxFilterBuilder::SaveToStream(TStream& stream) {
  ApplyRowsToCriteria();
  criteria_->WriteToStream(stream);
}

void TlxFilterBuilder::LoadFromFile(const std::string& file_name) {
  // Others may read the file during the load but not write to it.
  TFileStream stream(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TlxFilterBuilder::SaveToFile(const std::string& file_name) {
  TFileStream stream(file_name, fmCreate);
  SaveToStream(stream);
}

// --- the link -----------------------------------------------------------------------

void TlxFilterBuilder::SetLink(IlxFilterControl* link) {
  // Setting the same link again does not refresh the rows; UpdateFromLink does that.
  if (link == link_)
    return;
  // Stored before the filter is shown, and it stays set when showing raises; the shown flag is
  // then false.
  link_ = link;
  UpdateFromLink();
}

void TlxFilterBuilder::SetLinkShownLater(IlxFilterControl* link) {
  link_ = link;
  // A link without criteria has nothing to wait for and counts as shown. The rows are not touched
  // here.
  link_filter_shown_ = LinkedCriteria() == nullptr;
  link_filter_pending_ = !link_filter_shown_;
}

void TlxFilterBuilder::ShowPendingLinkFilterQuietly() {
  // ShowLinkedCriteria clears the pending flag before it can fail, so the quiet attempt is made
  // once and not again at every layout.
  try {
    UpdateFromLink();
  } catch (const ElxFilterControlError&) {
    // Criteria and rows stayed as they were and the filter counts as
    // unshown: Apply raises this error when it is asked to write it back.
  }
}

TlxFilterCriteria* TlxFilterBuilder::LinkedCriteria() const {
  return link_ != nullptr ? link_->GetCriteria() : nullptr;
}

void TlxFilterBuilder::UpdateFromLink() {
  TlxFilterCriteria* linked = LinkedCriteria();
  if (linked == nullptr) {
    Clear();
    link_filter_shown_ = true;
    link_filter_pending_ = false;
    return;
  }
  ShowLinkedCriteria(*linked);
}

void TlxFilterBuilder::ShowLinkedCriteria(const TlxFilterCriteria& linked) {
  link_filter_pending_ = false;
  // Stays false when anything below raises: the rows then still show what
  // they showed before, which is not the link's filter.
  link_filter_shown_ = false;
  // The link may hand back the builder's own criteria. Nothing needs copying then; the rows are
  // rebuilt from it directly.
  if (&linked == criteria_.get()) {
    BuildFromCriteria();
    link_filter_shown_ = true;
    return;
  }
  // Works on a copy because ShowReadFilter moves the nodes out of what it reads, and the link's
  // criteria must keep its own.
  ShowReadFilter([&linked](TlxFilterControlCriteria& copy) { copy.AssignFrom(&linked, false); }, true);
  link_filter_shown_ = true;
}

void TlxFilterBuilder::ApplyFilter() {
  TlxFilterCriteria* linked = LinkedCriteria();
  if (linked == nullptr)
    return;
  // A filter that was set to be shown later is shown now, before the rows are written back; if
  // that raises, the link keeps its filter.
  if (link_filter_pending_)
    ShowLinkedCriteria(*linked);
  // The rows do not show the link's filter: written back, they would
  // replace it by whatever they show.
  if (!link_filter_shown_)
    ThrowBuildingError();
  // An incomplete row or a refused value raises here, before the linked criteria is opened for
  // changes.
  ApplyRowsToCriteria();
  // When both are the same object, the rows have already been written into it by the line above.
  const bool distinct = linked != criteria_.get();
  linked->BeginChanges();
  try {
    if (distinct)
      linked->AssignItems(*criteria_, false);
    DoApplyFilter();
  } catch (...) {
    // Runs on the failing path too, so that BeginChanges is balanced. Should it raise itself, its
    // error replaces the first one.
    FinishApply(*linked);
    throw;
  }
  FinishApply(*linked);
}

void TlxFilterBuilder::FinishApply(TlxFilterCriteria& linked) {
  // The changes are closed before the rows are rebuilt from the result.
  linked.EndChanges();
  // The handlers may have changed the filter further; the rows show what
  // the link holds now.
  ShowLinkedCriteria(linked);
}

void TlxFilterBuilder::DoApplyFilter() {
  if (OnApplyFilter)
    OnApplyFilter(this);
}

// --- lists --------------------------------------------------------------------------

void TlxFilterBuilder::FillItemList(TStrings* strings) {
  // Without items the list is left as it was, not cleared.
  if (strings == nullptr || !HasItems())
    return;
  std::vector<std::pair<std::string, int32_t>> items;
  const int32_t count = link_->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    TlxCustomEditProperties* properties = link_->GetProperties(i);
    // Items without properties, or whose editor lacks the filtering capability, are not offered.
    if (properties == nullptr || (properties->GetEditCapabilities() & kLxEditCapFiltering) == 0)
      continue;
    std::string caption;
    link_->GetCaption(i, caption);
    items.emplace_back(std::move(caption), i);
  }
  // Each caption travels with its link index, so sorting loses nothing: "Name" 0 and "City" 1
  // become "City" 1 and "Name" 0. Equal captions keep the link's order.
  if (sort_items_)
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
  TUpdateScope update(*strings);
  strings->Clear();
  for (const auto& [caption, index] : items)
    strings->AddData(caption, index);
}

void TlxFilterBuilder::FillOperatorList(TStrings* strings) {
  if (strings == nullptr)
    return;
  TUpdateScope update(*strings);
  strings->Clear();
  TlxConditionViewInfo* condition = FocusedCondition();
  // Without a focused condition the list ends up empty, since it was cleared above.
  if (condition == nullptr)
    return;
  TlxFilterConditionOperators operators;
  condition->HelperClass->GetSupportedOperators(condition->ItemEditProperties(), condition->ValueTypeClass, operators,
                                                true);
  AdjustSupportedOperators(operators);
  // Recorded after the adjustment, so the row holds exactly the set that is listed below.
  condition->OfferedOperators = operators;
  // The bound is inclusive because the constant is itself an operator. The number stored with each
  // caption identifies the operator when the captions change.
  for (int32_t op = 0; op <= kLxLastFilterConditionOperator; ++op)
    if (operators.Contains(static_cast<TlxFilterConditionOperator>(op)))
      strings->AddData(lxFilterOperatorCaption(static_cast<TlxFilterConditionOperator>(op)), op);
}

// Takes both Like operators out when the criteria does not support them; the other operators stay.
void TlxFilterBuilder::AdjustSupportedOperators(TlxFilterConditionOperators& operators) const {
  if (criteria_->SupportedLike())
    return;
  operators.Exclude(fcoLike);
  operators.Exclude(fcoNotLike);
}

// --- settings -----------------------------------------------------------------------

void TlxFilterBuilder::SetNullString(const std::string& value) {
  if (null_string_ == value)
    return;
  null_string_ = value;
  RequestLayout();
}

// A text equal to the old default follows the new one, while a customised text is kept. A custom
// text that happens to equal the default counts as the default.
void TlxFilterBuilder::LoadNullStringDefault(const std::string& default_text) {
  if (null_string_ == null_string_default_)
    null_string_ = default_text;
  null_string_default_ = default_text;
}

void TlxFilterBuilder::SetShowLevelLines(bool value) {
  if (show_level_lines_ == value)
    return;
  show_level_lines_ = value;
  // The lines do not change the layout, so repainting is enough; a new null string can change text
  // widths and requests a layout.
  host_.Repaint();
}

// Needs an enabled host and at least one item. The focus matters only when tracking without it is
// switched off.
bool TlxFilterBuilder::IsHotTrackOn() {
  return host_.IsEnabled() && HasItems() && (hot_track_on_unfocused_ || host_.HasFocus());
}
