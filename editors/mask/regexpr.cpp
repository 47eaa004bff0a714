/*
 * Compiles a pattern into a graph of states and follows text through it one character at a time,
 * building a deterministic automaton as it goes. Advance finds the simple states that may follow a
 * set, Intern gives the result a number, and the step table remembers it, so nodes_, kept_sets_
 * and steps_ must stay numbered alike. An accepted character pushes the set it left onto the
 * history, which Prev pops. Operations that read kept steps first check them against the locale
 * and case folding, and forget sets only at their end, because that renumbers them. TlxRegExpr
 * adds lexing, parsing, error reporting and the callbacks for forced characters.
 */
#include "editors/mask/regexpr.h"

#include <algorithm>

#include "editors/core/edit_strings.h"
#include "editors/mask/regexpr_parser.h"
#include "editors/mask/regexpr_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text.h"

bool TlxRegExprStates::IsFinal() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto* s) { return s->Final(); });
}

// Leaves c untouched unless it returns true. An empty set forces nothing, and neither does a set
// with a state that has no item, such as the start state.
bool TlxRegExprStates::IsSymbol(char16_t& c) const {
  if (states_.empty())
    return false;
  char16_t forced = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    const TlxRegExprItem* item = states_[i]->Item();
    char16_t symbol = 0;
    if (!item || !item->GetForcedSymbol(symbol))
      return false;
    if (i > 0 && symbol != forced)
      return false;
    forced = symbol;
  }
  c = forced;
  return true;
}

namespace {

// The hash depends on the order of the members, as SameMembers does: the same states in another
// order count as another set.
size_t HashMembers(const TlxRegExprStates& states) {
  size_t hash = states.Count();
  for (auto it = states.Begin(); it != states.End(); ++it)
    hash = hash * 1000003u ^ std::hash<const void*>()(*it);
  return hash;
}

// The counts must be compared first, since std::equal here reads as many members of b as a has.
bool SameMembers(const TlxRegExprStates& a, const TlxRegExprStates& b) {
  return a.Count() == b.Count() && std::equal(a.Begin(), a.End(), b.Begin());
}

}  // namespace

std::atomic<uint64_t> TlxRegExprAutomat::locale_changes_{0};

void TlxRegExprAutomat::CountLocaleChanges() {
  // One listener for every automaton, for the rest of the run.
  static const int listener = AddLocaleListener([] { locale_changes_.fetch_add(1, std::memory_order_relaxed); });
  static_cast<void>(listener);
}

// Links the alternatives, then marks final states in a second pass. The start set must be the
// first one interned: its number is then 0, which Match, Reset and ForgetUnusedSets take for
// granted.
TlxRegExprAutomat::TlxRegExprAutomat(TlxRegExpr& owner, std::unique_ptr<TlxRegExprParserAlts> tree)
    : owner_(owner), tree_(std::move(tree)), start_(std::make_unique<TlxRegExprSimpleState>(nullptr)) {
  CountLocaleChanges();
  std::vector<TlxRegExprState*> first;
  for (size_t i = 0; i < tree_->Count(); ++i) {
    TlxRegExprParserAlt& alt = tree_->Item(i);
    alt.Link();
    alt.FirstStates(first);
    alt.CollectStates(all_states_);
  }
  for (size_t i = 0; i < tree_->Count(); ++i) {
    TlxRegExprParserAlt& alt = tree_->Item(i);
    alt.MarkFinal();
    // An alternative that may be wholly absent makes the start state final, so empty text is
    // already a complete match.
    if (alt.AllMayBeAbsent())
      start_->SetFinal();
  }
  for (TlxRegExprState* state : first)
    start_->AddSuccessor(state);
  // The start state belongs to no alternative, so it is added by hand for NewMark to reach it when
  // it clears the marks.
  all_states_.push_back(start_.get());
  TlxRegExprStates start;
  start.Add(start_.get());
  current_ = Intern(start);
}

TlxRegExprAutomat::~TlxRegExprAutomat() = default;

// A state counts as visited when its mark equals the current one, so a new walk costs an increment
// instead of a sweep. When the counter wraps to 0, old marks could match again, so all are cleared
// and counting restarts at 1.
uint32_t TlxRegExprAutomat::NewMark() {
  if (++mark_ == 0) {
    for (TlxRegExprState* state : all_states_)
      state->mark = 0;
    mark_ = 1;
  }
  return mark_;
}

void TlxRegExprAutomat::KeepClosure(TlxRegExprSimpleState& state) {
  // Bounds on one closure and on all of them, so that a pattern with a
  // great many states keeps memory in proportion to its size.
  constexpr size_t kLargestKept = 256;
  constexpr size_t kMostKept = 1 << 18;
  TlxRegExprStates reached;
  TlxRegExprStates single;
  single.Add(&state);
  Walk(single, nullptr, false, reached);
  // A closure of 256 states may be kept, one of 257 may not. kTooLarge also records the verdict,
  // so the closure is not worked out again at the next step.
  if (reached.Count() > kLargestKept || kept_ + reached.Count() > kMostKept) {
    state.closure_kind = TlxRegExprSimpleState::Closure::kTooLarge;
    return;
  }
  kept_ += reached.Count();
  state.closure.assign(reached.Begin(), reached.End());
  state.closure_kind = TlxRegExprSimpleState::Closure::kKept;
}

void TlxRegExprAutomat::Advance(const TlxRegExprStates& from, char16_t* c, bool case_insensitive,
                                TlxRegExprStates& into) {
  // Closures are completed before this method takes its own mark: KeepClosure walks the graph and
  // would otherwise change the marks halfway through the merge below.
  bool all_kept = true;
  for (size_t i = 0; i < from.Count(); ++i) {
    TlxRegExprSimpleState& state = *from.Item(i);
    if (state.closure_kind == TlxRegExprSimpleState::Closure::kUnknown)
      KeepClosure(state);
    all_kept = all_kept && state.closure_kind == TlxRegExprSimpleState::Closure::kKept;
  }
  // One state without a kept closure sends the whole set through the graph, because the marks must
  // remove duplicates across all members.
  if (!all_kept)
    return Walk(from, c, case_insensitive, into);
  const uint32_t mark = NewMark();
  for (size_t i = 0; i < from.Count(); ++i) {
    for (TlxRegExprSimpleState* simple : from.Item(i)->closure) {
      if (simple->mark == mark)
        continue;
      simple->mark = mark;
      if (!c || simple->Check(*c, case_insensitive))
        into.Add(simple);
    }
  }
}

// Depth-first with an explicit stack, so deep patterns need no recursion. Pass-through nodes are
// expanded, while a simple state ends its branch because it takes a character itself. Without c no
// state is tested and all those reached are added.
void TlxRegExprAutomat::Walk(const TlxRegExprStates& from, char16_t* c, bool case_insensitive, TlxRegExprStates& into) {
  const uint32_t mark = NewMark();
  for (size_t i = 0; i < from.Count(); ++i) {
    const auto& successors = from.Item(i)->Successors();
    // Reversed onto the stack so that successors are met in list order.
    for (auto it = successors.rbegin(); it != successors.rend(); ++it)
      pending_.push_back(*it);
    while (!pending_.empty()) {
      TlxRegExprState* state = pending_.back();
      pending_.pop_back();
      // States are marked when popped, not when pushed, so one may be on the stack twice. This
      // test drops the second copy and also ends cycles of pass-through nodes.
      if (state->mark == mark)
        continue;
      state->mark = mark;
      TlxRegExprSimpleState* simple = state->AsSimple();
      if (!simple) {
        const auto& next = state->Successors();
        for (auto it = next.rbegin(); it != next.rend(); ++it)
          if ((*it)->mark != mark)
            pending_.push_back(*it);
        continue;
      }
      if (!c || simple->Check(*c, case_insensitive))
        into.Add(simple);
    }
  }
}

int32_t TlxRegExprAutomat::Intern(const TlxRegExprStates& states) {
  if (states.Empty())
    return kDead;
  const size_t hash = HashMembers(states);
  // Different sets may share a hash, so each candidate's members are compared before its number is
  // reused.
  const auto [first, last] = node_index_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (SameMembers(nodes_[static_cast<size_t>(it->second)]->states, states))
      return it->second;
  auto node = std::make_unique<TNode>();
  for (auto it = states.Begin(); it != states.End(); ++it)
    node->states.Add(*it);
  node->hash = hash;
  const auto id = static_cast<int32_t>(nodes_.size());
  node_members_ += states.Count();
  nodes_.push_back(std::move(node));
  kept_sets_.push_back(TKeptSet{states.IsFinal(), false});
  // The table grows by one row of 128 steps per set: set 3 owns entries 384 to 511. Growth may
  // move the table, so references into it do not survive a call to Intern.
  steps_.resize(steps_.size() + kKeptSteps);
  node_index_.emplace(hash, id);
  return id;
}

void TlxRegExprAutomat::DropKeptSteps(bool case_insensitive) {
  steps_locale_ = locale_changes_.load(std::memory_order_relaxed);
  steps_case_insensitive_ = case_insensitive;
  // Rare (a locale or case folding changed), and bounded by the sets kept.
  std::fill(steps_.begin(), steps_.end(), TStep());
  // any_next is left alone: StepAny tests no character, so its answer depends on neither the
  // locale nor case folding.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    TNode& node = *nodes_[i];
    kept_sets_[i].completes_nothing = false;
    node.forced = TNode::Forced::kUnknown;
    node.completion_known = false;
    node.completion.clear();
  }
  // Steps from now on may differ from those that led here.
  if (!history_.empty())
    path_stale_ = true;
}

int32_t TlxRegExprAutomat::StepSlow(int32_t from, char16_t& c, bool case_insensitive) {
  // The table is indexed by the character as given: the walk may fold its
  // case.
  const char16_t given = c;
  const bool keep = given < kKeptSteps;
  if (keep) {
    const TStep& kept = steps_[StepIndex(from, given)];
    if (kept.next != kUnknown) {
      c = kept.c;
      return kept.next;
    }
  }
  scratch_.Clear();
  Advance(nodes_[static_cast<size_t>(from)]->states, &c, case_insensitive, scratch_);
  // Interning may grow the table: the entry is looked up again.
  const int32_t next = Intern(scratch_);
  // Refusals are kept too, as kDead, together with the character as the walk left it. Set 2 on 'a'
  // (97) goes to entry 2 * 128 + 97 = 353.
  if (keep)
    steps_[StepIndex(from, given)] = TStep{next, c};
  return next;
}

int32_t TlxRegExprAutomat::StepAny(int32_t from) {
  TNode& node = *nodes_[static_cast<size_t>(from)];
  if (node.any_next != kUnknown)
    return node.any_next;
  scratch_.Clear();
  Advance(node.states, nullptr, false, scratch_);
  const int32_t next = Intern(scratch_);
  nodes_[static_cast<size_t>(from)]->any_next = next;
  return next;
}

// kDead is negative and must be turned away before it is used as an index. For a live set the
// answer is worked out once and read from the node until the kept steps are dropped.
bool TlxRegExprAutomat::ForcedSymbol(int32_t node, char16_t& c) {
  if (node == kDead)
    return false;
  TNode& kept = *nodes_[static_cast<size_t>(node)];
  if (kept.forced == TNode::Forced::kUnknown) {
    char16_t symbol = 0;
    kept.forced = kept.states.IsSymbol(symbol) ? TNode::Forced::kSome : TNode::Forced::kNone;
    kept.forced_symbol = symbol;
  }
  c = kept.forced_symbol;
  return kept.forced == TNode::Forced::kSome;
}

// Keeps the start set, the sets in the history and the current one, renumbered in the order they
// are met. With history sets 0, 7, 7 and current set 4, the new numbers are 0, 1, 1 and 2. Set
// numbers held elsewhere are invalid afterwards.
void TlxRegExprAutomat::ForgetUnusedSets() {
  std::vector<int32_t> renumbered(nodes_.size(), kUnknown);
  std::vector<std::unique_ptr<TNode>> kept;
  auto keep = [&](int32_t& id) {
    int32_t& to = renumbered.at(static_cast<size_t>(id));
    if (to == kUnknown) {
      to = static_cast<int32_t>(kept.size());
      kept.push_back(std::move(nodes_[static_cast<size_t>(id)]));
    }
    id = to;
  };
  // The start set goes first so that it keeps number 0.
  int32_t start = 0;
  keep(start);
  for (TPassed& passed : history_)
    keep(passed.set);
  keep(current_);
  std::vector<TKeptSet> kept_sets(kept.size());
  for (size_t id = 0; id < renumbered.size(); ++id) {
    if (renumbered[id] != kUnknown)
      kept_sets[static_cast<size_t>(renumbered[id])] = kept_sets_[id];
  }
  nodes_ = std::move(kept);
  kept_sets_ = std::move(kept_sets);
  // Kept steps, any_next and completions all hold old set numbers, so they are emptied rather than
  // translated.
  steps_.assign(nodes_.size() * kKeptSteps, TStep());
  node_index_.clear();
  node_members_ = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    TNode& node = *nodes_[i];
    kept_sets_[i].completes_nothing = false;
    node.any_next = kUnknown;
    node.forced = TNode::Forced::kUnknown;
    node.completion_known = false;
    node.completion = {};
    // The stored hash still holds, since the set's members have not changed, only its number.
    node_index_.emplace(node.hash, static_cast<int32_t>(i));
    node_members_ += node.states.Count();
  }
  // The history alone may hold more than the bounds: forgetting again at
  // every step would cost in proportion to it each time.
  most_sets_ = std::max(kMostSets, 2 * nodes_.size());
  // With 200000 members left, the next sweep waits until there are more than 400000; with 1000
  // left, the floor of 262144 applies.
  most_members_ = std::max(kMostMembers, 2 * node_members_);
}

// A refused character leaves the current set and the history as they were. Completion runs after
// the push, so IsFinal and HasNoCompletion ask about the set just entered.
bool TlxRegExprAutomat::NextSlow(char16_t& c, bool case_insensitive, bool complete) {
  CheckStepsValid(case_insensitive);
  // The path keeps the character as given: a step folds its case.
  const char16_t given = c;
  const int32_t next = Step(current_, c, case_insensitive);
  if (next == kDead)
    return false;
  Push(next, given);
  if (complete && !IsFinal() && !HasNoCompletion(current_))
    CompleteChecked();
  ForgetUnusedSetsIfMany();
  return true;
}

bool TlxRegExprAutomat::IsPathFollowed(std::u16string_view text) const {
  return text.size() == history_.size() && std::equal(text.begin(), text.end(), history_.begin(),
                                                      [](char16_t c, const TPassed& passed) { return c == passed.c; });
}

TlxRegExprMatch TlxRegExprAutomat::Match(std::u16string_view text, bool case_insensitive) {
  CheckStepsValid(case_insensitive);
  // Validation mostly asks about the very text the engine has followed:
  // the walk from the start would end in the current set.
  if (!path_stale_ && IsPathFollowed(text))
    return IsFinal() ? TlxRegExprMatch::kComplete : TlxRegExprMatch::kIncomplete;
  // The walk holds set numbers: forgetting sets waits until it is over.
  int32_t at = 0;
  for (char16_t c : text) {
    at = Step(at, c, case_insensitive);
    if (at == kDead)
      break;
  }
  // kDead is tested first because it cannot index kept_sets_. Empty text never enters the loop and
  // is judged by the start set.
  const TlxRegExprMatch match = at == kDead                                 ? TlxRegExprMatch::kRefused
                                : kept_sets_[static_cast<size_t>(at)].final ? TlxRegExprMatch::kComplete
                                                                            : TlxRegExprMatch::kIncomplete;
  ForgetUnusedSetsIfMany();
  return match;
}

// Each history entry holds the set before its character, so going back needs no new walk. The
// owner is not told; RollBackForced does that itself.
bool TlxRegExprAutomat::Prev() {
  if (history_.empty())
    return false;
  current_ = history_.back().set;
  history_.pop_back();
  return true;
}

// Follows the sets from node while each next one forces a single character, stopping at a final
// set. If b, then c, then a choice of d or e must follow, the chain is b, c.
const std::vector<TlxRegExprAutomat::TStep>& TlxRegExprAutomat::Completion(int32_t node) {
  TNode& kept = *nodes_[static_cast<size_t>(node)];
  if (kept.completion_known)
    return kept.completion;
  std::vector<TStep> chain;
  int32_t at = node;
  // A chain longer than the sets known has met one set twice: a cycle of
  // forced characters that never completes stops there.
  while (!kept_sets_[static_cast<size_t>(at)].final && chain.size() <= nodes_.size()) {
    // When a character is forced, every state that may follow accepts it, so the set reached
    // without testing is also the set reached by typing it.
    const int32_t next = StepAny(at);
    char16_t c = 0;
    if (!ForcedSymbol(next, c))
      break;
    chain.push_back(TStep{next, c});
    at = next;
  }
  // The node itself stays where it is: the list holds owning pointers.
  node_members_ += chain.size();
  kept.completion = std::move(chain);
  kept.completion_known = true;
  // Stepping on may have grown the list of sets: the entry is found again.
  kept_sets_[static_cast<size_t>(node)].completes_nothing = kept.completion.empty();
  return kept.completion;
}

bool TlxRegExprAutomat::NextCompleting(TStep kept, char16_t& c) {
  // The history takes the character as given, so the push comes before c is replaced by the kept,
  // possibly folded one.
  Push(kept.next, c);
  c = kept.c;
  CompleteChecked();
  ForgetUnusedSetsIfMany();
  return true;
}

// The kept steps must already be valid, since a completion is dropped along with them. The owner
// hears of each character before the current set moves past it.
void TlxRegExprAutomat::CompleteChecked() {
  // A chain already worked out is read without a call.
  const TNode& node = *nodes_[static_cast<size_t>(current_)];
  const std::vector<TStep>& chain = node.completion_known ? node.completion : Completion(current_);
  // Pushing keeps every set: the chain stays valid until the end.
  for (const TStep& step : chain) {
    owner_.DoSymbolUpdate(step.c);
    Push(step.next, step.c);
  }
}

// Undoes what auto-completion typed, stopping at the last character the user chose. After "12"
// completed by ".", it removes the "." and stands after the "2".
void TlxRegExprAutomat::RollBackForced() {
  // Passing the recorded case folding back means that only a locale change can drop the steps
  // here.
  CheckStepsValid(steps_case_insensitive_);
  char16_t c = 0;
  while (ForcedSymbol(current_, c) && !history_.empty()) {
    const int32_t previous = history_.back().set;
    // If something else could have followed the earlier set, or that set was final, completion
    // would have typed nothing there, so the character stays.
    if (!ForcedSymbol(StepAny(previous), c) || kept_sets_[static_cast<size_t>(previous)].final)
      break;
    owner_.DoSymbolDelete();
    Prev();
  }
  ForgetUnusedSetsIfMany();
}

TlxRegExpr::TlxRegExpr() = default;

TlxRegExpr::~TlxRegExpr() = default;

// The auto-completion switch, the case setting and the callbacks survive; only what came from the
// pattern goes.
void TlxRegExpr::Clear() {
  automat_.reset();
  source_.clear();
  errors_.Clear();
  lexems_.Clear();
  compiled_ = false;
}

// The exception points to errors_ instead of copying it, so the engine must outlive any use of the
// list.
void TlxRegExpr::Fail() { throw ElxRegExprError(errors_); }

void TlxRegExpr::Compile(TStream* stream) {
  Clear();
  std::string pattern;
  try {
    // A null stream is thrown into the handler below, so it is reported just like a failed read.
    if (!stream)
      throw ElxEditError("");
    const int64_t size = stream->Size();
    stream->SetPosition(0);
    pattern.resize(static_cast<size_t>(size));
    if (size > 0)
      stream->ReadBuffer(pattern.data(), size);
  } catch (const Exception&) {
    errors_.Add(0, 0, lxEditResString(slxRegExprNotAssignedSourceStream));
    Fail();
  }
  Compile(pattern);
}

// compiled_ is set only once the automaton exists, so a failure at any stage leaves the engine
// uncompiled with its errors readable.
void TlxRegExpr::Compile(std::string_view pattern) {
  Clear();
  const std::u16string source = Utf8ToUtf16(pattern);
  // all_of is true for an empty range, so an empty pattern gets the same error as a blank one.
  if (std::all_of(source.begin(), source.end(), lxRegExprIsBlank)) {
    errors_.Add(0, 0, lxEditResString(slxRegExprEmptySourceStream));
    Fail();
  }
  lxRegExprLex(source, lexems_, errors_);
  if (errors_.Count() > 0)
    Fail();
  std::unique_ptr<TlxRegExprParserAlts> tree = lxRegExprParse(lexems_, errors_);
  if (!tree)
    Fail();
  automat_ = std::make_unique<TlxRegExprAutomat>(*this, std::move(tree));
  source_ = std::string(pattern);
  compiled_ = true;
  if (update_on_)
    automat_->AutoComplete();
}

void TlxRegExpr::CheckCompiled() const {
  if (!compiled_)
    throw ElxEditError(lxEditResString(slxRegExprNotCompiled));
}

TlxRegExprAutomat& TlxRegExpr::Automat() const {
  CheckCompiled();
  return *automat_;
}

// Refused characters are skipped and the rest go on from the same set: for two digits, "1a2" gives
// "12". Characters are returned as given, not folded, and forced ones are not supplied.
std::u16string TlxRegExpr::NextEx(std::u16string_view text) {
  TlxRegExprAutomat& automat = Automat();
  std::u16string accepted;
  for (char16_t c : text) {
    char16_t tested = c;
    if (automat.Next(tested, CaseInsensitive))
      accepted += c;
  }
  return accepted;
}

// Forced characters are rolled back first, so one call also takes back the typed character before
// them. Only the forced ones raise DoSymbolDelete.
bool TlxRegExpr::Prev() {
  TlxRegExprAutomat& automat = Automat();
  if (update_on_)
    automat.RollBackForced();
  return automat.Prev();
}

bool TlxRegExpr::IsFinal() const { return Automat().IsFinal(); }

bool TlxRegExpr::IsStart() const { return Automat().IsStart(); }

void TlxRegExpr::DoSymbolDelete() {
  if (OnSymbolDelete)
    OnSymbolDelete();
}
