/*
 * Builds, copies and links the state graph behind a parsed pattern. Each tree item exposes an
 * entry and an exit state, the same one for a simple item, so an alternative can link its items
 * without knowing their kind. Link works on a sequence and LinkInside on a group, calling each
 * other down the tree; MarkFinal and SetFinal do the same for the states where a text may end.
 * Successors are raw pointers into states the tree owns, so the tree must outlive their use.
 * Linking appends edges, so it should run once on a finished tree.
 */
#include "editors/mask/regexpr_parse_tree.h"

#include <algorithm>

TlxRegExprState::~TlxRegExprState() = default;

// Copies the item but not successors, finality or marks: a clone is a fresh state that has to be
// linked in its own place. A state without an item stays without one.
std::unique_ptr<TlxRegExprState> TlxRegExprSimpleState::Clone() const {
  return std::make_unique<TlxRegExprSimpleState>(item_ ? item_->Clone() : nullptr);
}

std::unique_ptr<TlxRegExprState> TlxRegExprBlockState::Clone() const {
  return std::make_unique<TlxRegExprBlockState>();
}

// Starts with "exactly once", and SetQuantifier ignores null, so quantifier_ can be dereferenced
// without a check.
TlxRegExprParserItem::TlxRegExprParserItem() : quantifier_(std::make_unique<TlxRegExprSimpleQuantifier>()) {}

TlxRegExprParserItem::~TlxRegExprParserItem() = default;

// Asks for the type, since this tells "nothing written" apart from a quantifier already set; the
// parser then decides between setting and wrapping.
bool TlxRegExprParserItem::NotQuantifier() const {
  return dynamic_cast<const TlxRegExprSimpleQuantifier*>(quantifier_.get()) != nullptr;
}

void TlxRegExprParserItem::SetQuantifier(std::unique_ptr<TlxRegExprQuantifier> quantifier) {
  if (quantifier)
    quantifier_ = std::move(quantifier);
}

TlxRegExprParserSimpleItem::TlxRegExprParserSimpleItem(std::unique_ptr<TlxRegExprItem> item)
    : state_(std::make_unique<TlxRegExprSimpleState>(std::move(item))) {}

std::unique_ptr<TlxRegExprParserItem> TlxRegExprParserSimpleItem::Clone() const {
  auto copy = std::make_unique<TlxRegExprParserSimpleItem>(state_->Item() ? state_->Item()->Clone() : nullptr);
  copy->SetQuantifier(Quantifier().Clone());
  return copy;
}

std::string TlxRegExprParserSimpleItem::Print() const { return "item --> " + Quantifier().Print() + "\n"; }

// The pointers are borrowed; ownership stays with the item.
void TlxRegExprParserSimpleItem::CollectStates(std::vector<TlxRegExprState*>& states) {
  states.push_back(state_.get());
}

// The alternative must not be empty. The item keeps its address, so pointers to a group remain
// valid while the new owner holds it.
std::unique_ptr<TlxRegExprParserItem> TlxRegExprParserAlt::TakeLast() {
  auto last = std::move(items_.back());
  items_.pop_back();
  return last;
}

std::unique_ptr<TlxRegExprParserAlt> TlxRegExprParserAlt::Clone() const {
  auto copy = std::make_unique<TlxRegExprParserAlt>();
  for (const auto& item : items_)
    copy->Add(item->Clone());
  return copy;
}

std::string TlxRegExprParserAlt::Print() const {
  std::string text = "<Start_Alt>\n";
  for (const auto& item : items_)
    text += item->Print();
  return text + "<Finish_Alt>\n";
}

// Looks at the items' own quantifiers, whereas AllCanEmpty also looks inside groups: for the
// single item (a?) this is false and AllCanEmpty is true.
bool TlxRegExprParserAlt::AllMayBeAbsent() const {
  return std::all_of(items_.begin(), items_.end(), [](const auto& item) { return item->CanMissing(); });
}

bool TlxRegExprParserAlt::AllCanEmpty() const {
  return std::all_of(items_.begin(), items_.end(), [](const auto& item) { return item->CanEmpty(); });
}

// Collects where a match may begin: each skippable item is passed over, and the first required one
// ends the list. For a?bc that gives a and b.
void TlxRegExprParserAlt::FirstStates(std::vector<TlxRegExprState*>& states) {
  for (auto& item : items_) {
    states.push_back(item->Entry());
    if (!item->CanMissing())
      return;
  }
}

// The mirror of FirstStates, from the back: for ab?c? it gives c, b and a.
void TlxRegExprParserAlt::LastStates(std::vector<TlxRegExprState*>& states) {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    states.push_back((*it)->Exit());
    if (!(*it)->CanMissing())
      return;
  }
}

// Connects each item with those that may follow it. For ab?c the edges are a to b, a to c, and b
// to c.
void TlxRegExprParserAlt::Link() {
  for (size_t i = 0; i < items_.size(); ++i) {
    TlxRegExprParserItem& item = *items_[i];
    for (size_t j = i + 1; j < items_.size(); ++j) {
      item.Exit()->AddSuccessor(items_[j]->Entry());
      // A required item cannot be jumped over, so nothing behind it is a direct successor.
      if (!items_[j]->CanMissing())
        break;
    }
    // A repeat runs from exit to entry, which for a simple item is an edge to itself.
    if (item.CanRepeat())
      item.Exit()->AddSuccessor(item.Entry());
    item.LinkInside();
  }
}

// A text may end in the last item, and also before each trailing item that may be absent: in ab?
// both a and b become final.
void TlxRegExprParserAlt::MarkFinal() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    (*it)->SetFinal();
    if (!(*it)->CanMissing())
      return;
  }
}

size_t TlxRegExprParserAlt::StateCount() const {
  size_t count = 0;
  for (const auto& item : items_)
    count += item->StateCount();
  return count;
}

size_t TlxRegExprParserAlt::Depth() const {
  size_t depth = 0;
  for (const auto& item : items_)
    depth = std::max(depth, item->Depth());
  return depth;
}

void TlxRegExprParserAlt::CollectStates(std::vector<TlxRegExprState*>& states) {
  for (auto& item : items_)
    item->CollectStates(states);
}

// The reference stays valid as more alternatives are added, because the vector holds pointers and
// not the alternatives themselves.
TlxRegExprParserAlt& TlxRegExprParserAlts::Add() {
  alts_.push_back(std::make_unique<TlxRegExprParserAlt>());
  return *alts_.back();
}

TlxRegExprParserBlockItem::TlxRegExprParserBlockItem()
    : entry_(std::make_unique<TlxRegExprBlockState>()), exit_(std::make_unique<TlxRegExprBlockState>()) {}

// True also when the group must occur but some alternative can match nothing, as in (a?|b). The
// parser uses this to refuse * and + on it.
bool TlxRegExprParserBlockItem::CanEmpty() const {
  if (CanMissing())
    return true;
  for (size_t i = 0; i < alts_.Count(); ++i)
    if (alts_.Item(i).AllCanEmpty())
      return true;
  return false;
}

// Gets new entry and exit states from the constructor, so a copied group shares no state with its
// source.
std::unique_ptr<TlxRegExprParserItem> TlxRegExprParserBlockItem::Clone() const {
  auto copy = std::make_unique<TlxRegExprParserBlockItem>();
  for (size_t i = 0; i < alts_.Count(); ++i)
    copy->alts_.Append(alts_.Item(i).Clone());
  copy->SetQuantifier(Quantifier().Clone());
  return copy;
}

std::string TlxRegExprParserBlockItem::Print() const {
  std::string text = "<Start_Block>\n";
  for (size_t i = 0; i < alts_.Count(); ++i)
    text += alts_.Item(i).Print();
  return text + "<Finish_Block> --> " + Quantifier().Print() + "\n";
}

// Passes finality down to the alternatives, because block states carry no such flag.
void TlxRegExprParserBlockItem::SetFinal() {
  for (size_t i = 0; i < alts_.Count(); ++i)
    alts_.Item(i).MarkFinal();
}

// Fans out from the entry and back into the exit. For (a|b?) the entry leads to a, b and the exit,
// and both a and b lead to the exit.
void TlxRegExprParserBlockItem::LinkInside() {
  std::vector<TlxRegExprState*> states;
  bool entry_reaches_exit = false;
  for (size_t i = 0; i < alts_.Count(); ++i) {
    TlxRegExprParserAlt& alt = alts_.Item(i);
    states.clear();
    alt.FirstStates(states);
    for (TlxRegExprState* state : states)
      entry_->AddSuccessor(state);
    entry_reaches_exit = entry_reaches_exit || alt.AllMayBeAbsent();
  }
  // One direct edge is enough however many alternatives may be absent.
  if (entry_reaches_exit)
    entry_->AddSuccessor(exit_.get());
  for (size_t i = 0; i < alts_.Count(); ++i) {
    TlxRegExprParserAlt& alt = alts_.Item(i);
    alt.Link();
    states.clear();
    alt.LastStates(states);
    for (TlxRegExprState* state : states)
      state->AddSuccessor(exit_.get());
  }
}

size_t TlxRegExprParserBlockItem::StateCount() const {
  // Two for the entry and exit, so (ab) counts 4. The parser's reservations rely on this same
  // figure.
  size_t count = 2;
  for (size_t i = 0; i < alts_.Count(); ++i)
    count += alts_.Item(i).StateCount();
  return count;
}

// Counts this group as one level over its deepest alternative: (a) is 1 and ((a)b) is 2.
size_t TlxRegExprParserBlockItem::Depth() const {
  size_t depth = 0;
  for (size_t i = 0; i < alts_.Count(); ++i)
    depth = std::max(depth, alts_.Item(i).Depth());
  return depth + 1;
}

void TlxRegExprParserBlockItem::CollectStates(std::vector<TlxRegExprState*>& states) {
  states.push_back(entry_.get());
  states.push_back(exit_.get());
  for (size_t i = 0; i < alts_.Count(); ++i)
    alts_.Item(i).CollectStates(states);
}
