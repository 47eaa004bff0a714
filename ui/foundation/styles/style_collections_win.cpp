// Style collections: indexes mapped to styles, style sheet chains, and the
// view parameters resolved from them.
#include <algorithm>
#include <unordered_set>

#include "platform/rtl/class_cast.h"
#include "ui/foundation/styles/styles_win.h"

namespace {

// The component that the persistent's owner chain ends in.
TComponent* OutermostOwner(const TPersistent* persistent) {
  // The walk goes on past the first component it meets. With a collection owned by a grid that a
  // form owns, the result is the form; with no component in the chain it is null.
  TComponent* outermost = nullptr;
  for (TPersistent* owner = persistent->GetOwner(); owner != nullptr; owner = owner->GetOwner()) {
    if (auto* component = ClassCast<TComponent>(owner))
      outermost = component;
  }
  return outermost;
}

// Only the nearest component in the owner chain is asked, and its answer is final even if a
// component further out is being written.
bool OwnerIsWriting(const TPersistent* persistent) {
  for (TPersistent* owner = persistent->GetOwner(); owner != nullptr; owner = owner->GetOwner())
    if (auto* component = dynamic_cast<TComponent*>(owner))
      return component->ComponentState().Contains(csWriting);
  return false;
}

// The next sheet along a chain: the sheet the sheet's styles object uses.
const TlxCustomStyleSheet* NextInChain(const TlxCustomStyleSheet* sheet) { return sheet->StylesObject()->StyleSheet(); }

}  // namespace

TlxCustomStyles::TlxCustomStyles(TPersistent* owner) : TlxInterfacedPersistent(owner) {}

// The flag goes up first so that letting go of the sheet tells nobody; by this point a derived
// class's StyleChanged can no longer be reached. The styles are not owned, so they are only
// released from observation.
TlxCustomStyles::~TlxCustomStyles() {
  destroying_ = true;
  SetStyleSheet(nullptr);
  for (auto& item : items_)
    item->Style->RemoveObserver(this);
  items_.clear();
}

const TlxCustomStylesItem& TlxCustomStyles::ItemAt(int32_t position) const {
  if (position < 0 || position >= ItemCount())
    throw EListError::IndexOutOfBounds(position);
  return *items_[static_cast<size_t>(position)];
}

// Binary search over items_, which is kept sorted by Index with no duplicates. On a miss, position
// is the place where the index has to be inserted: with indexes 1, 4 and 7, looking for 5 returns
// false and position 2. SetStyle relies on this.
bool TlxCustomStyles::FindIndex(int32_t index, int32_t& position) const {
  const auto found = std::lower_bound(items_.begin(), items_.end(), index,
                                      [](const auto& item, int32_t value) { return item->Index < value; });
  position = static_cast<int32_t>(found - items_.begin());
  return found != items_.end() && (*found)->Index == index;
}

// The collection's own item wins, then the nearest sheet in the chain that has the index. If the
// first sheet lacks index 3 and the sheet it uses has it, the second one's style is returned.
TlxCustomStyle* TlxCustomStyles::GetStyle(int32_t index) const {
  int32_t position = 0;
  if (FindIndex(index, position))
    return items_[static_cast<size_t>(position)]->Style;
  // While the owner is being saved, only the collection's own styles count. Reporting a sheet's
  // style here would make it look like one set on this collection.
  if (OwnerIsWriting(this))
    return nullptr;
  // Sheets refuse cycles; the walk is bounded all the same.
  std::unordered_set<const TlxCustomStyleSheet*> visited;
  for (const TlxCustomStyleSheet* sheet = style_sheet_; sheet != nullptr && visited.insert(sheet).second;
       sheet = NextInChain(sheet)) {
    const TlxCustomStyles* styles = sheet->StylesObject();
    if (styles->FindIndex(index, position))
      return styles->items_[static_cast<size_t>(position)]->Style;
  }
  return nullptr;
}

// Handles form inheritance. When the outermost owner's class descends from the class of the
// style's owner, the style of the same name in the outermost owner takes its place. Unnamed styles
// and styles already owned by the outermost owner pass through. The lookup result is returned as
// it is, so it is null if no style of that name is found.
TlxCustomStyle* TlxCustomStyles::ReplaceByInheritedStyle(TlxCustomStyle* style) const {
  if (style == nullptr || style->Name().empty())
    return style;
  TComponent* outermost = OutermostOwner(this);
  TComponent* style_owner = style->Owner();
  if (outermost == nullptr || style_owner == nullptr || outermost == style_owner ||
      !outermost->ClassType()->InheritsFrom(style_owner->ClassType()))
    return style;
  return dynamic_cast<TlxCustomStyle*>(outermost->FindComponent(style->Name()));
}

void TlxCustomStyles::SetStyle(int32_t index, TlxCustomStyle* style) {
  style = ReplaceByInheritedStyle(style);
  // The comparison uses the resolved style, so a style that a sheet already supplies for this
  // index is not stored as an item.
  if (style == GetStyle(index))
    return;
  // One style may serve several indexes; the collection observes it once,
  // for as long as any index holds it.
  const bool observed = style != nullptr && HoldsStyle(style);
  // Remembers the replaced style. Whether to stop observing it can be decided only after the items
  // have changed, since another index may still hold it.
  TlxCustomStyle* dropped = nullptr;
  int32_t position = 0;
  // Three outcomes: an existing item is replaced, a null style erases it, and a new style is
  // inserted at the position FindIndex gave, which keeps the items sorted.
  if (FindIndex(index, position)) {
    TlxCustomStylesItem& item = *items_[static_cast<size_t>(position)];
    dropped = item.Style;
    if (style != nullptr)
      item.Style = style;
    else
      items_.erase(items_.begin() + position);
  } else if (style != nullptr) {
    items_.insert(items_.begin() + position, std::make_unique<TlxCustomStylesItem>(index, style));
  }
  if (dropped != nullptr && !HoldsStyle(dropped))
    dropped->RemoveObserver(this);
  if (style != nullptr && !observed)
    style->AddObserver(this);
  // Comes last, so that anyone reacting to it reads the new style from GetStyle and finds the
  // observers in order.
  NotifyStyleChanged(index);
}

void TlxCustomStyles::Delete(int32_t position) {
  if (position < 0 || position >= ItemCount())
    throw EListError::IndexOutOfBounds(position);
  // Index and style are copied out first because erasing destroys the item.
  const int32_t index = items_[static_cast<size_t>(position)]->Index;
  TlxCustomStyle* dropped = items_[static_cast<size_t>(position)]->Style;
  items_.erase(items_.begin() + position);
  if (!HoldsStyle(dropped))
    dropped->RemoveObserver(this);
  NotifyStyleChanged(index);
}

bool TlxCustomStyles::HoldsStyle(const TlxCustomStyle* style) const {
  return std::any_of(items_.begin(), items_.end(),
                     [style](const std::unique_ptr<TlxCustomStylesItem>& item) { return item->Style == style; });
}

void TlxCustomStyles::Clear() {
  while (!items_.empty())
    Delete(ItemCount() - 1);
}

// Keeps the chain free of cycles and of mixed kinds: a sheet is accepted only if its styles class
// is exactly this class. A collection that belongs to a sheet also walks the candidate's chain and
// refuses if it leads back to its own sheet. If A uses B, then B cannot take A.
bool TlxCustomStyles::CanTakeStyleSheet(const TlxCustomStyleSheet* sheet) const {
  if (sheet == nullptr)
    return true;
  if (sheet == owning_sheet_ || sheet->StylesObjectClass() != ClassType())
    return false;
  if (owning_sheet_ == nullptr)
    return true;
  std::unordered_set<const TlxCustomStyleSheet*> visited;
  for (const TlxCustomStyleSheet* link = sheet; link != nullptr && visited.insert(link).second;
       link = NextInChain(link))
    if (link == owning_sheet_)
      return false;
  return true;
}

// Adds every index found along the chain once, keeping what the list already holds. This lets
// SetStyleSheet gather the old and the new chain into one list without notifying an index twice.
void TlxCustomStyles::CollectChainIndexes(const TlxCustomStyleSheet* sheet, std::vector<int32_t>& indexes) {
  std::unordered_set<const TlxCustomStyleSheet*> visited;
  for (; sheet != nullptr && visited.insert(sheet).second; sheet = NextInChain(sheet)) {
    const TlxCustomStyles* styles = sheet->StylesObject();
    for (const auto& item : styles->items_)
      if (std::find(indexes.begin(), indexes.end(), item->Index) == indexes.end())
        indexes.push_back(item->Index);
  }
}

void TlxCustomStyles::SetStyleSheet(TlxCustomStyleSheet* sheet) {
  if (sheet == style_sheet_ || !CanTakeStyleSheet(sheet))
    return;
  std::vector<int32_t> indexes;
  if (style_sheet_ != nullptr) {
    style_sheet_->RemoveConsumer(this);
    if (!destroying_)
      CollectChainIndexes(style_sheet_, indexes);
  }
  // The old chain is read before this point and the new one after it. With old indexes 1 and 2 and
  // new ones 2 and 5, listeners hear of 1, 2 and 5, and by then GetStyle already resolves through
  // the new sheet.
  style_sheet_ = sheet;
  if (style_sheet_ != nullptr) {
    style_sheet_->AddConsumer(this);
    CollectChainIndexes(style_sheet_, indexes);
  }
  for (int32_t index : indexes)
    NotifyStyleChanged(index);
}

// Takes over only the link to the sheet; the items of this collection stay as they are. A source
// of another kind is ignored.
void TlxCustomStyles::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxCustomStyles*>(source))
    SetStyleSheet(other->StyleSheet());
}

void TlxCustomStyles::StyleChanged(TlxCustomStyle* sender) {
  // The indexes are copied before anyone is told, because a listener may change items_ during the
  // calls.
  std::vector<int32_t> indexes;
  for (const auto& item : items_)
    if (item->Style == sender)
      indexes.push_back(item->Index);
  for (int32_t index : indexes)
    NotifyStyleChanged(index);
}

void TlxCustomStyles::StyleRemoved(TlxCustomStyle* sender) {
  // Runs backwards because Delete shifts the later items. The size is checked again on each round,
  // since Delete notifies listeners and they may remove further items.
  for (int32_t position = ItemCount() - 1; position >= 0; --position)
    if (position < ItemCount() && items_[static_cast<size_t>(position)]->Style == sender)
      Delete(position);
  // A style used only through the sheet is no item here.
  sender->RemoveObserver(this);
}

// A change travels outwards: first this collection's own hook, then, if it belongs to a sheet,
// each collection using that sheet. Those may belong to sheets themselves and pass it on, which
// ends because CanTakeStyleSheet refuses cycles.
void TlxCustomStyles::NotifyStyleChanged(int32_t index) {
  if (destroying_)
    return;
  StyleChanged(index);
  if (owning_sheet_ != nullptr)
    owning_sheet_->BroadcastStyleChanged(index);
}

void TlxCustomStyles::StyleChanged(int32_t /*index*/) {}

// --- TlxStyles ------------------------------------------------------------------------

TlxStyle* TlxStyles::GetIndexedStyle(int32_t index) const { return dynamic_cast<TlxStyle*>(GetStyle(index)); }

TBitmap* TlxStyles::GetStyleBitmap(int32_t index) const {
  TlxStyle* style = GetIndexedStyle(index);
  if (style == nullptr || !style->IsValueAssigned(svBitmap) || style->Bitmap()->Empty())
    return nullptr;
  return style->Bitmap();
}

// Each value is settled separately, so a result can mix sources. If the explicit style sets only
// the colour and the indexed style sets colour and font, the colour comes from the first, the font
// from the second, and the text colour from the defaults.
void TlxStyles::GetViewParams(int32_t index, TObject* data, const TlxCustomStyle* explicit_style,
                              TlxPaintParams& params) {
  const TlxStyle* indexed = GetIndexedStyle(index);
  const auto* given = dynamic_cast<const TlxStyle*>(explicit_style);
  // The first of the explicit and the indexed style that sets the value.
  const auto source = [&](TlxStyleValue value) -> const TlxStyle* {
    if (given != nullptr && given->IsValueAssigned(value))
      return given;
    if (indexed != nullptr && indexed->IsValueAssigned(value))
      return indexed;
    return nullptr;
  };
  const TlxStyle* bitmap_source = use_bitmap_in_view_params_ ? source(svBitmap) : nullptr;
  const TlxStyle* color_source = source(svColor);
  const TlxStyle* font_source = source(svFont);
  const TlxStyle* text_color_source = source(svTextColor);
  params.Bitmap = bitmap_source != nullptr ? bitmap_source->Bitmap() : nullptr;
  params.Color = color_source != nullptr ? color_source->Color() : clDefault;
  params.Font = font_source != nullptr ? font_source->Font() : nullptr;
  params.TextColor = text_color_source != nullptr ? text_color_source->TextColor() : clDefault;
  // When every value has a source, the virtual default lookup is skipped. A missing bitmap does
  // not count against this while bitmaps are turned off.
  const bool complete = (bitmap_source != nullptr || !use_bitmap_in_view_params_) && color_source != nullptr &&
                        font_source != nullptr && text_color_source != nullptr;
  if (complete)
    return;
  TlxPaintParams defaults;
  GetDefaultViewParams(index, data, defaults);
  if (params.Bitmap == nullptr)
    params.Bitmap = defaults.Bitmap;
  if (params.Color == clDefault)
    params.Color = defaults.Color;
  if (params.Font == nullptr)
    params.Font = defaults.Font;
  if (params.TextColor == clDefault)
    params.TextColor = defaults.TextColor;
}

// Overrides should call this version, because it records the highest index ever asked for and
// FontChanged looks no further than that. Only the bitmap is set; the other fields are left for
// the override to fill.
void TlxStyles::GetDefaultViewParams(int32_t index, TObject* /*data*/, TlxPaintParams& params) {
  params.Bitmap = nullptr;
  highest_default_index_ = std::max(highest_default_index_, index);
}

bool TlxStyles::IsFontDefault(int32_t index) const { return !lxIsStyleValueAssigned(GetStyle(index), svFont); }

// Tells listeners about the indexes that really depend on the changed font: no style sets a font
// there, and the default font is this very object. Fonts are compared by address, not by content.
// Overrides of GetDefaultViewParams receive null data from here.
void TlxStyles::FontChanged(TObject* /*sender*/, TFont* font) {
  for (int32_t index = 0; index <= highest_default_index_; ++index) {
    if (!IsFontDefault(index))
      continue;
    TlxPaintParams defaults;
    GetDefaultViewParams(index, nullptr, defaults);
    if (defaults.Font == font)
      NotifyStyleChanged(index);
  }
}
