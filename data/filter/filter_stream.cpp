// The binary filter stream (versions 1 to 3) and the component stream of a
// criteria. The binary stream is a stored format that user-picked filter
// files carry: every count, kind and length is checked against what is left,
// nesting is bounded, and a stream that fails leaves the criteria as it was.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/storage/data_controller_texts.h"
#include "data/filter/filter_criteria.h"
#include "data/filter/filter_operators.h"
#include "data/filter/filter_wrapper.h"
#include "data/storage/typed_stream.h"
#include "data/storage/value_types.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

// Lists nested deeper than this are refused.
constexpr int kMaxListNesting = 64;

std::string ReadText(TStream& stream, bool wide) {
  if (wide)
    return Utf16ToUtf8(lxReadWideString(stream));
  return lxReadAnsiString(stream);
}

void WriteText(TStream& stream, bool wide, std::string_view text) {
  if (wide)
    lxWriteWideString(stream, Utf8ToUtf16(text));
  else
    lxWriteAnsiString(stream, text);
}

// A child count: every child takes at least its IsList byte and one more.
int32_t ReadChildCount(TStream& stream, int32_t count) {
  if (count < 0 || int64_t{2} * count > stream.Remaining())
    lxRaiseDataReadError();
  return count;
}

int& ReadingDepth() {
  static thread_local int depth = 0;
  return depth;
}

class NestingScope {
 public:
  NestingScope() {
    if (++ReadingDepth() > kMaxListNesting) {
      --ReadingDepth();
      lxRaiseDataReadError();
    }
  }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  ~NestingScope() { --ReadingDepth(); }
};

// Moves every child of one list to the end of another and gives it the
// first one's kind.
void MoveTree(TlxFilterCriteriaItemList& from, TlxFilterCriteriaItemList& to) {
  while (from.ItemCount() > 0)
    to.AppendChild(from.RemoveChild(from.ItemAt(0)));
  to.SetBoolOperatorKind(from.BoolOperatorKind());
}

// The link a stored condition names: by name first, by id for a stream
// without names or a name no longer known.
TObject* FindStoredLink(const TlxFilterCriteria& criteria, int32_t id, const std::string& name) {
  TObject* link = nullptr;
  if (name.empty()) {
    link = criteria.FindItemLinkById(id);
  } else {
    link = criteria.FindItemLinkByName(name);
    if (link == nullptr) {
      // An item found by id alone is taken only when it has no name of its
      // own: a named one is a different item.
      link = criteria.FindItemLinkById(id);
      if (link != nullptr && !criteria.GetItemLinkName(link).empty())
        link = nullptr;
    }
  }
  return link;
}

}  // namespace

uint8_t lxFilterVersionOfStreamId(int32_t id) {
  if (id == -2)
    return 3;
  if (id == -1)
    return 2;
  return 1;
}

int32_t lxFilterStreamIdOfVersion(uint8_t version) {
  if (version == 2)
    return -1;
  if (version == 3)
    return -2;
  return 0;
}

// Lists

void TlxFilterCriteriaItemList::SaveToStream(TStream& stream) const {
  lxWriteByte(stream, bool_operator_kind_);
  lxWriteInteger(stream, ItemCount());
  for (const auto& child : items_)
    SaveChild(stream, *child);
}

void TlxFilterCriteriaItemList::LoadFromStream(TStream& stream) {
  NestingScope nesting;
  const uint8_t kind = lxReadByte(stream);
  if (kind > fbkNotOr)
    lxRaiseDataReadError();
  SetBoolOperatorKind(static_cast<TlxFilterBoolOperatorKind>(kind));
  const int32_t count = ReadChildCount(stream, lxReadInteger(stream));
  for (int32_t i = 0; i < count; ++i)
    LoadChild(stream);
}

void TlxFilterCriteriaItemList::SaveChild(TStream& stream, const TlxCustomFilterCriteriaItem& child) const {
  lxWriteBoolean(stream, child.IsList());
  child.SaveToStream(stream);
}

void TlxFilterCriteriaItemList::LoadChild(TStream& stream) {
  const uint8_t is_list = lxReadByte(stream);
  if (is_list > 1)
    lxRaiseDataReadError();
  TlxCustomFilterCriteriaItem* node = nullptr;
  if (is_list == 1)
    node = AddSubList(fbkAnd);
  else
    node = AddCondition(nullptr, fokEqual, Variant::Null(), std::string());
  node->LoadFromStream(stream);
  // A list without children and a condition whose field is unknown go again.
  if (node->IsEmptyNode())
    FreeChild(node);
}

// Conditions

void TlxFilterCriteriaItem::SaveToStream(TStream& stream) const {
  const TlxFilterCriteria& criteria = *OwningCriteria();
  lxWriteByte(stream, operator_kind_);
  WriteText(stream, criteria.IsWideText(), display_value_);
  lxWriteInteger(stream, criteria.GetItemLinkId(ItemLink()));
  if (criteria.stream_version_ == 3)
    WriteText(stream, criteria.IsWideText(), criteria.GetItemLinkName(ItemLink()));
  lxWriteVariant(stream, value_);
}

void TlxFilterCriteriaItem::LoadFromStream(TStream& stream) {
  TlxFilterCriteria& criteria = *OwningCriteria();
  const uint8_t kind = lxReadByte(stream);
  if (kind > kLxLastFilterOperatorKind)
    lxRaiseDataReadError();
  const std::string display_value = ReadText(stream, criteria.IsWideText());
  const int32_t id = lxReadInteger(stream);
  const std::string name = criteria.stream_version_ == 3 ? ReadText(stream, criteria.IsWideText()) : std::string();
  Variant operand = lxReadVariant(stream);
  if (!criteria.ReadsOperandsThatDoNotFit() && !lxFilterOperandFitsKind(kind, operand))
    lxRaiseDataReadError();
  TObject* link = FindStoredLink(criteria, id, name);
  // An operand that cannot be compared with its column's values would fail
  // every evaluation later; the file is refused now, while nothing was
  // replaced. Any other operand means what it meant when it was written.
  if (link != nullptr && !criteria.ReadsOperandsThatDoNotFit()) {
    const TlxValueType* value_type = criteria.ItemLinkValueType(link);
    if (value_type != nullptr && !lxAdmitFilterOperand(kind, *value_type, operand))
      lxRaiseDataReadError();
  }
  SetOperatorKind(kind);
  SetDisplayValue(display_value);
  SetValue(operand);
  StoreItemLink(link);
  ApplyBlankDisplayValue();
}

// The criteria

void TlxFilterCriteria::WriteBinary(TStream& stream, uint8_t version) const {
  // Writers produce version 2 or 3 only: version 1 has no root header.
  version = std::clamp<uint8_t>(version, 2, 3);
  stream_version_ = version;
  lxWriteInteger(stream, lxFilterStreamIdOfVersion(version));
  root_->SaveToStream(stream);
}

void TlxFilterCriteria::SaveToBinaryStream(TStream& stream, uint8_t version_limit) {
  uint8_t version = version_;
  if (version_limit != 0)
    version = std::min(version, version_limit);
  saved_version_ = std::clamp<uint8_t>(version, 2, 3);
  WriteBinary(stream, saved_version_);
}

void TlxFilterCriteria::ReadBody(TStream& stream, TlxFilterCriteriaItemList& root) {
  const int32_t id = lxReadInteger(stream);
  stream_version_ = lxFilterVersionOfStreamId(id);
  if (stream_version_ == 1) {
    const int32_t count = ReadChildCount(stream, id);
    for (int32_t i = 0; i < count; ++i)
      root.LoadChild(stream);
    return;
  }
  root.LoadFromStream(stream);
}

void TlxFilterCriteria::LoadFromBinaryStream(TStream& stream) {
  TlxFilterChangesScope changes(*this);
  // The new tree is read beside the old one and replaces it only once it
  // was read completely.
  TlxFilterCriteriaItemList loaded(nullptr);
  loaded.SetCriteria(this);
  {
    // Reading marks changes; a read that fails changed nothing.
    const bool changed_before = changed_;
    TScopeFail keep_pending([this, changed_before] { changed_ = changed_before; });
    ReadBody(stream, loaded);
  }
  loaded_version_ = stream_version_;
  if (replaced_tree_ != nullptr && !tree_replaced_) {
    MoveTree(*root_, *replaced_tree_);
    tree_replaced_ = true;
  } else {
    root_->FreeAllChildren();
  }
  MoveTree(loaded, *root_);
}

bool TlxFilterCriteria::HasSameContent(const TlxFilterCriteria& other, bool version2_only) const {
  uint8_t version = std::min<uint8_t>({version_, other.version_, 3});
  if (version2_only)
    version = std::min<uint8_t>(version, 2);
  TMemoryStream mine;
  TMemoryStream theirs;
  WriteBinary(mine, version);
  other.WriteBinary(theirs, version);
  return mine.Bytes() == theirs.Bytes();
}

void TlxFilterCriteria::AssignItems(const TlxFilterCriteria& source, bool version2_only) {
  if (HasSameContent(source, version2_only))
    return;
  TlxFilterChangesScope changes(*this);
  RemoveAllItems();
  uint8_t limit = version_;
  if (version2_only)
    limit = std::min<uint8_t>(limit, 2);
  TMemoryStream buffer;
  source.WriteBinary(buffer, std::min(source.version_, limit));
  buffer.SetPosition(0);
  LoadFromBinaryStream(buffer);
}

void TlxFilterCriteria::SaveToComponentStream(TStream& stream) {
  TStateScope saving(saving_to_stream_, true);
  TFilterWrapper wrapper(nullptr);
  wrapper.SetFilter(this);
  stream.WriteComponent(wrapper);
}

namespace {

// The published settings of an object (ordinals, floats and texts), kept so
// that a read that fails part-way can put back what it had set.
class TPublishedSettings {
 public:
  explicit TPublishedSettings(const TPersistent& object) {
    for (const TPropInfo& property : object.ClassType()->Properties().Items()) {
      if (property.GetOrd && property.SetOrd)
        ordinals_.push_back({&property, property.GetOrd(object)});
      else if (property.GetFloat && property.SetFloat)
        floats_.push_back({&property, property.GetFloat(object)});
      else if (property.GetStr && property.SetStr)
        texts_.push_back({&property, property.GetStr(object)});
    }
  }
  void Restore(TPersistent& object) const {
    for (const auto& [property, value] : ordinals_)
      property->SetOrd(object, value);
    for (const auto& [property, value] : floats_)
      property->SetFloat(object, value);
    for (const auto& [property, value] : texts_)
      property->SetStr(object, value);
  }

 private:
  std::vector<std::pair<const TPropInfo*, int64_t>> ordinals_;
  std::vector<std::pair<const TPropInfo*, double>> floats_;
  std::vector<std::pair<const TPropInfo*, std::string>> texts_;
};

}  // namespace

void TlxFilterCriteria::LoadFromComponentStream(TStream& stream) {
  TlxFilterChangesScope changes(*this);
  // A read that fails leaves the criteria as they were: the settings read
  // before the damage (Active among them) are put back, and so is the
  // condition tree when a whole one was read before it. The old tree is
  // kept as it was rather than written and read again, because a link that
  // neither an id nor a name identifies would not be found again.
  const TPublishedSettings before(*this);
  TlxFilterCriteriaItemList replaced(nullptr);
  replaced.SetCriteria(this);
  replaced_tree_ = &replaced;
  tree_replaced_ = false;
  TScopeExit forget_replaced([this] { replaced_tree_ = nullptr; });
  TScopeFail restore([this, &before, &replaced] {
    if (tree_replaced_) {
      root_->FreeAllChildren();
      MoveTree(replaced, *root_);
    }
    before.Restore(*this);
  });
  TFilterWrapper wrapper(nullptr);
  wrapper.SetFilter(this);
  stream.ReadComponent(&wrapper);
}
