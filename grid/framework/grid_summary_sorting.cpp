/*
 * Reorders the groups of a grouped grid by their summary values while keeping every group under
 * its parent. SortGroups copies the flat group list into a snapshot, builds a tree whose nodes
 * point into that snapshot, sorts the siblings level by level and writes the tree back over the
 * list. The snapshot must stay unchanged from BuildTree until WriteBackAll has finished, as nodes
 * hold addresses inside it.
 */
#include "grid/framework/grid_summary_sorting.h"

#include "data/summaries/data_summary_items.h"
#include "data/storage/variant_utils.h"

namespace {

// A group whose summaries were never computed (no rows counted, or a level
// without summary items) compares as Null rather than failing the sort.
Variant SummaryValueAt(const TlxDataGroupInfo& info, int32_t index) {
  const Variant& values = info.SummaryValues;
  if (!values.IsArray() || index < VarArrayLowBound(values) || index > VarArrayHighBound(values))
    return Variant::Null();
  return VarArrayGet(values, index);
}

}  // namespace

// The parent owns the child. The returned pointer survives later additions, because the vector
// moves only the unique_ptr and not the node. The group info is borrowed and must outlive the
// node.
TlxDataGroupNode* TlxDataGroupNode::AddChild(const TlxDataGroupInfo* data_group_info) {
  children_.push_back(std::make_unique<TlxDataGroupNode>(this, data_group_info));
  return children_.back().get();
}

TlxGridSortingBySummaryEngine::TlxGridSortingBySummaryEngine(TlxCustomDataControllerInfo* info)
    : TlxSortingBySummaryEngine(info), root_node_(std::make_unique<TlxDataGroupNode>(nullptr, nullptr)) {}

TlxGridSortingBySummaryEngine::~TlxGridSortingBySummaryEngine() = default;

void TlxGridSortingBySummaryEngine::SortGroups() {
  TlxDataGroups& groups = DataGroups();
  if (groups.Count() == 0)
    return;
  snapshot_.clear();
  snapshot_first_records_.clear();
  snapshot_.reserve(static_cast<size_t>(groups.Count()));
  // The snapshot is filled completely before BuildTree takes addresses in it, since a growing
  // vector would move its elements. First records are saved under the same positions, because
  // WriteBack later overwrites the list they are derived from.
  for (int32_t g = 0; g < groups.Count(); ++g) {
    snapshot_.push_back(groups.ItemAt(g));
    snapshot_first_records_.push_back(groups.FirstRecordListIndex(g));
  }
  root_node_ = std::make_unique<TlxDataGroupNode>(nullptr, nullptr);
  int32_t index = 0;
  BuildTree(*root_node_, 0, index);
  PrepareInfos();
  WriteBackAll();
}

// Reads the flat list as a depth-first walk, with index shared by all recursion levels. For levels
// 0, 1, 1, 0 the first node gets two children; the final 0 ends the inner loop and becomes the
// second top-level node.
void TlxGridSortingBySummaryEngine::BuildTree(TlxDataGroupNode& node, int32_t depth, int32_t& index) {
  const int32_t count = static_cast<int32_t>(snapshot_.size());
  const int32_t level_count = DataGroups().LevelCount();
  while (index < count && snapshot_[static_cast<size_t>(index)].Level == depth) {
    TlxDataGroupNode* child = node.AddChild(&snapshot_[static_cast<size_t>(index)]);
    ++index;
    if (depth < level_count - 1)
      BuildTree(*child, depth + 1, index);
  }
}

// Also starts the sort, so the tree has to be built before. One info is added for each level, even
// one without a sorting summary item, so that Infos(level) fits the level number.
void TlxGridSortingBySummaryEngine::PrepareInfos() {
  ClearInfos();
  TlxCustomDataController& controller = OwnerDataController();
  TlxCustomDataControllerInfo& info = DataControllerInfo();
  const int32_t sorting_item = controller.GetSortingBySummaryItemIndex();
  const int32_t level_count = info.GroupingFieldList().Count();
  for (int32_t level = 0; level < level_count; ++level) {
    auto level_info = std::make_unique<TlxSortingBySummaryInfo>();
    const TlxDataGroupSummaryItems* items = controller.Summary().GroupSummaryItemsForLevel(level);
    const TlxDataSummaryItem* item = items != nullptr ? items->SortingSummaryItem() : nullptr;
    if (item != nullptr) {
      level_info->SummaryItemIndex = item->Index();
      // With no separate sorting item (-1) each level follows its own grouping field's order;
      // otherwise that one item's order applies to all levels.
      level_info->SortOrder = sorting_item == -1 ? info.GroupingFieldList().GetEntry(level).SortOrder
                                                 : controller.GetItemSortOrder(sorting_item);
    }
    AddInfo(std::move(level_info));
  }
  SortNode(*root_node_, 0);
}

void TlxGridSortingBySummaryEngine::SortNode(TlxDataGroupNode& node, int32_t depth) {
  if (depth >= InfoCount())
    return;
  auto& children = node.ChildList();
  // A level without a sorting summary keeps its order, but the levels below it are still visited.
  if (Infos(depth).SummaryItemIndex != -1 && children.size() > 1) {
    // The quicksort works on indexes; the nodes are put back in that order.
    std::vector<int32_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = static_cast<int32_t>(i);
    // The comparison reads children by their old index, so no node may move until the sort is
    // done. An order of 2, 0, 1 then puts the third child first.
    lxQuickSortPointers(order.data(), 0, static_cast<int32_t>(order.size()) - 1, [&](int32_t a, int32_t b) {
      return CompareNodes(*children[static_cast<size_t>(a)], *children[static_cast<size_t>(b)]);
    });
    std::vector<std::unique_ptr<TlxDataGroupNode>> sorted;
    sorted.reserve(children.size());
    for (int32_t i : order)
      sorted.push_back(std::move(children[static_cast<size_t>(i)]));
    children = std::move(sorted);
  }
  if (depth + 1 < DataGroups().LevelCount())
    for (auto& child : children)
      SortNode(*child, depth + 1);
}

// The distance from the snapshot's start is the group's old position, which selects its saved
// first record. The root has no group info and must not be passed.
int32_t TlxGridSortingBySummaryEngine::FirstRecordOf(const TlxDataGroupNode& node) const {
  const auto position = static_cast<size_t>(node.DataGroupInfo() - snapshot_.data());
  return DataControllerInfo().RecordIndexAt(snapshot_first_records_.at(position));
}

int32_t TlxGridSortingBySummaryEngine::CompareNodes(const TlxDataGroupNode& node1,
                                                    const TlxDataGroupNode& node2) const {
  const int32_t level = node1.DataGroupInfo()->Level;
  const TlxSortingBySummaryInfo& info = Infos(level);
  const int32_t result = lxVariantCompare(SummaryValueAt(*node1.DataGroupInfo(), info.SummaryItemIndex),
                                          SummaryValueAt(*node2.DataGroupInfo(), info.SummaryItemIndex));
  // Descending order reverses only the summary result: 5 against 8 is negative, turned positive,
  // so 8 comes first. Ties go to the groups' first records, whose result is used as it is.
  if (result != 0)
    return info.SortOrder == soDescending ? -result : result;
  return DataControllerInfo().CompareRecordsAtLevel(FirstRecordOf(node1), FirstRecordOf(node2), level);
}

// Writes a node and then its subtree from index on. A parent at 0 with two leaves gets BeginIndex
// 1 and EndIndex 2. Groups of the deepest level keep the range copied from the snapshot.
void TlxGridSortingBySummaryEngine::WriteBack(const TlxDataGroupNode& node, int32_t& index) {
  TlxDataGroups& groups = DataGroups();
  const int32_t own_index = index;
  groups.ItemAt(own_index) = *node.DataGroupInfo();
  ++index;
  if (node.DataGroupInfo()->Level >= groups.LevelCount() - 1)
    return;
  groups.ItemAt(own_index).BeginIndex = index;
  for (int32_t i = 0; i < node.ChildCount(); ++i)
    WriteBack(*node.Children(i), index);
  // By now index stands behind the whole subtree, so the range takes in deeper descendants too.
  // own_index is needed because index has moved on.
  groups.ItemAt(own_index).EndIndex = index - 1;
}

void TlxGridSortingBySummaryEngine::WriteBackAll() {
  int32_t index = 0;
  for (int32_t i = 0; i < root_node_->ChildCount(); ++i)
    WriteBack(*root_node_->Children(i), index);
  // Comes last, once the groups stand in their final places with their new ranges.
  DataGroups().RecalcRowIndexes();
}
