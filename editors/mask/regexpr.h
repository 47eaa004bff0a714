#pragma once
// The regular-expression engine behind the input masks. It is not a search
// engine: it compiles a pattern once and then follows the user's keystrokes
// one UTF-16 unit at a time, so that an editor can refuse a character that
// can no longer lead to a match, supply the characters the pattern forces,
// and tell whether the text so far is complete.
//
// Patterns are UTF-8. Blanks outside quotes are ignored, "/" and ":" stand
// for the locale's date and time separators, and "\1".."\9" repeat the
// pattern of a group, not the text it matched.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editors/mask/regexpr_errors.h"
#include "editors/mask/regexpr_lexer.h"
#include "editors/mask/regexpr_parse_tree.h"

class TlxRegExpr;
class TStream;

// How a whole text fares against a pattern: a character refused, every
// character taken but the pattern not complete, or a complete match.
enum class TlxRegExprMatch : uint8_t { kRefused, kIncomplete, kComplete };

// An ordered list of simple states; owns none of them.
class TlxRegExprStates {
 public:
  void Add(TlxRegExprSimpleState* state) { states_.push_back(state); }
  void Clear() { states_.clear(); }
  size_t Count() const { return states_.size(); }
  bool Empty() const { return states_.empty(); }
  TlxRegExprSimpleState* Item(size_t index) const { return states_.at(index); }
  bool IsFinal() const;
  // Every member needs the same literal or separator: the forced character.
  bool IsSymbol(char16_t& c) const;
  void Swap(TlxRegExprStates& other) { states_.swap(other.states_); }
  auto Begin() const { return states_.begin(); }
  auto End() const { return states_.end(); }

 private:
  std::vector<TlxRegExprSimpleState*> states_;
};

// Walks the state graph: a current set and the history of earlier sets. The
// sets are kept free of duplicates, so a pattern such as "(a|a)*" does not
// double its set at every character.
//
// Every set met is kept once, numbered, with the steps already taken from it
// (a lazily built deterministic automaton): typing the same kind of text
// again costs a table look-up per character. A step's answer depends on the
// locale's separators and on case folding, so the kept steps are dropped
// when either changes; the sets themselves depend on neither.
class TlxRegExprAutomat {
 public:
  TlxRegExprAutomat(TlxRegExpr& owner, std::unique_ptr<TlxRegExprParserAlts> tree);
  ~TlxRegExprAutomat();

  // With `complete`, auto-completion follows a step that leaves the set
  // incomplete.
  // Inline for the step every keystroke mostly takes: kept, to a set that
  // auto-completes nothing. The rest is NextSlow.
  [[gnu::always_inline]] bool Next(char16_t& c, bool case_insensitive, bool complete = false) {
    if (c < kKeptSteps && StepsFollow(case_insensitive)) {
      TStep& kept = steps_[StepIndex(current_, c)];
      if (kept.next == kDead) {
        c = kept.c;
        return false;
      }
      if (kept.next != kUnknown) {
        if (complete && !kept.completes_nothing) {
          if (!kept_sets_[static_cast<size_t>(kept.next)].final && !HasNoCompletion(kept.next))
            return NextCompleting(kept, c);
          // From now on known without a look at the set stepped to.
          kept.completes_nothing = true;
        }
        // The path keeps the character as given: a step folds its case. A
        // kept step keeps no new set: the bounds still hold.
        Push(kept.next, c);
        c = kept.c;
        return true;
      }
    }
    return NextSlow(c, case_insensitive, complete);
  }
  bool NextSlow(char16_t& c, bool case_insensitive, bool complete);
  // Whether `text` leads from the start to a final set, without moving
  // from the current set: the kept sets and steps serve both.
  TlxRegExprMatch Match(std::u16string_view text, bool case_insensitive);
  bool Prev();
  void Reset() {
    history_.clear();
    path_stale_ = false;
    current_ = 0;
    most_sets_ = kMostSets;
    most_members_ = kMostMembers;
    ForgetUnusedSetsIfMany();
  }
  bool IsFinal() const { return kept_sets_[static_cast<size_t>(current_)].final; }
  bool IsStart() const { return history_.empty(); }
  void AutoComplete() {
    if (IsFinal())
      return;
    CheckStepsValid(steps_case_insensitive_);
    if (!HasNoCompletion(current_))
      CompleteChecked();
    ForgetUnusedSetsIfMany();
  }
  void RollBackForced();
  const TlxRegExprStates& Current() const { return nodes_[current_]->states; }

 private:
  struct TStep {
    int32_t next = kUnknown;
    char16_t c = 0;
    // The set stepped to is final or forces nothing: auto-completion types
    // nothing after the step. Kept once seen, as the step itself is, until
    // the kept steps are dropped (a set's answer cannot change before).
    bool completes_nothing = false;
  };
  static constexpr int32_t kUnknown = -1;
  static constexpr int32_t kDead = -2;
  // Steps on characters below this one are kept.
  static constexpr char16_t kKeptSteps = 128;
  // One kept set with what is worked out from it once.
  struct TNode {
    TlxRegExprStates states;
    size_t hash = 0;
    int32_t any_next = kUnknown;
    enum class Forced : uint8_t { kUnknown, kNone, kSome } forced = Forced::kUnknown;
    char16_t forced_symbol = 0;
    // The forced characters auto-completion types from here, with the sets
    // they lead to; valid once `completion_known` is set.
    bool completion_known = false;
    std::vector<TStep> completion;
  };
  // What every keystroke asks of a set, by value in one list beside the
  // sets, so that a step reads no set object.
  struct TKeptSet {
    bool final = false;
    // Auto-completion is known to type nothing from here.
    bool completes_nothing = false;
  };

  // The simple states reachable from `from` through pass-through nodes;
  // with `c`, only those accepting it.
  void Advance(const TlxRegExprStates& from, char16_t* c, bool case_insensitive, TlxRegExprStates& into);
  // The same through the graph itself, without the kept closures.
  void Walk(const TlxRegExprStates& from, char16_t* c, bool case_insensitive, TlxRegExprStates& into);
  void KeepClosure(TlxRegExprSimpleState& state);
  uint32_t NewMark();

  // The number of the set, kept from now on when new; kDead when empty.
  int32_t Intern(const TlxRegExprStates& states);
  // The set after `c` from set `from`, kDead when none accepts it. The
  // kept steps must be valid (CheckStepsValid) for `case_insensitive`.
  int32_t Step(int32_t from, char16_t& c, bool case_insensitive) {
    // The common case inline: a step taken before.
    if (c < kKeptSteps) {
      const TStep& kept = steps_[StepIndex(from, c)];
      if (kept.next != kUnknown) {
        c = kept.c;
        return kept.next;
      }
    }
    return StepSlow(from, c, case_insensitive);
  }
  static size_t StepIndex(int32_t from, char16_t c) { return static_cast<size_t>(from) * kKeptSteps + c; }
  // The step worked out from the sets, and kept.
  int32_t StepSlow(int32_t from, char16_t& c, bool case_insensitive);
  // The set of every state that may follow, whatever the character.
  int32_t StepAny(int32_t from);
  // The one character every member of the set needs, if there is one.
  bool ForcedSymbol(int32_t node, char16_t& c);
  // The chain of forced characters auto-completion types from `node`.
  const std::vector<TStep>& Completion(int32_t node);
  // Drops the kept steps when the locale or case folding changed.
  void CheckStepsValid(bool case_insensitive) {
    if (!StepsFollow(case_insensitive))
      DropKeptSteps(case_insensitive);
  }
  // Whether the kept steps were worked out under the present locale and
  // this case folding.
  bool StepsFollow(bool case_insensitive) const {
    return locale_changes_.load(std::memory_order_relaxed) == steps_locale_ &&
           case_insensitive == steps_case_insensitive_;
  }
  // Forgets every set's kept steps, forced character and completion at
  // once, so that a keystroke need not ask whether those it reads are
  // still valid.
  void DropKeptSteps(bool case_insensitive);
  // Counts the locale changes, so that every step asks whether the locale
  // changed by reading a number instead of looking the locale up.
  static std::atomic<uint64_t> locale_changes_;
  static void CountLocaleChanges();
  // Keeps memory in proportion to the pattern: beyond a bound the sets no
  // longer in use are forgotten. Asked at the end of every operation that
  // may keep a new set or completion, so that the bounds hold between
  // operations.
  void ForgetUnusedSetsIfMany() {
    if (nodes_.size() > most_sets_ || node_members_ > most_members_)
      ForgetUnusedSets();
  }
  void ForgetUnusedSets();
  void Push(int32_t next, char16_t c) {
    history_.push_back(TPassed{current_, c});
    current_ = next;
  }
  // Whether `text` is the path followed to the current set.
  bool IsPathFollowed(std::u16string_view text) const;
  // AutoComplete with the kept steps already checked.
  void CompleteChecked();
  // The kept step `kept` taken on `c` to a set that is not final and may
  // force characters, which auto-completion then types: what the typed
  // separators of a date take, checked once.
  bool NextCompleting(TStep kept, char16_t& c);
  // Whether the set is known to force nothing: most sets of a pattern, met
  // at most keystrokes, so answered without a call.
  bool HasNoCompletion(int32_t node) const { return kept_sets_[static_cast<size_t>(node)].completes_nothing; }

  // One earlier set with the character that led on from it, as it was given
  // to the step (auto-completed ones included): one append per keystroke.
  struct TPassed {
    int32_t set = 0;
    char16_t c = 0;
  };

  TlxRegExpr& owner_;
  // The sets passed from the start to the current one; their characters
  // are the path followed, stale once the steps changed on the way.
  std::vector<TPassed> history_;
  bool path_stale_ = false;
  int32_t current_ = 0;
  std::vector<std::unique_ptr<TNode>> nodes_;
  // One entry per set, numbered alike.
  std::vector<TKeptSet> kept_sets_;
  // The steps kept from every set on every character below kKeptSteps, in
  // one table: a set's steps start at StepIndex(set, 0).
  std::vector<TStep> steps_;
  // The sets by a hash of their members, for Intern.
  std::unordered_multimap<size_t, int32_t> node_index_;
  size_t node_members_ = 0;
  // Bounds on the sets kept, so that a pattern with a great many sets keeps
  // memory in proportion to its size and to the history.
  static constexpr size_t kMostSets = 4096;
  static constexpr size_t kMostMembers = 1 << 18;
  size_t most_sets_ = kMostSets;
  size_t most_members_ = kMostMembers;
  // The locale change count the kept steps were worked out under; none yet.
  uint64_t steps_locale_ = UINT64_MAX;
  bool steps_case_insensitive_ = false;
  TlxRegExprStates scratch_;
  std::unique_ptr<TlxRegExprParserAlts> tree_;
  std::unique_ptr<TlxRegExprSimpleState> start_;
  std::vector<TlxRegExprState*> all_states_;
  std::vector<TlxRegExprState*> pending_;
  uint32_t mark_ = 0;
  size_t kept_ = 0;
};

class TlxRegExpr {
 public:
  TlxRegExpr();
  ~TlxRegExpr();
  TlxRegExpr(const TlxRegExpr&) = delete;
  TlxRegExpr& operator=(const TlxRegExpr&) = delete;

  // Compiles or raises ElxRegExprError; the errors stay readable until the
  // next compile.
  void Compile(std::string_view pattern);
  // The pattern read from a stream (UTF-8); a missing or unreadable stream
  // is a compile error.
  void Compile(TStream* stream);
  void Clear();

  bool GetCompiled() const { return compiled_; }
  // The pattern while compiled, else empty.
  const std::string& GetSource() const { return source_; }
  const TlxRegExprErrors& Errors() const { return errors_; }
  const TlxLexems& Lexems() const { return lexems_; }

  // Every keystroke: inline, the automaton's step the only call. Inlining
  // is forced here and in the automaton, as the compiler otherwise leaves
  // the step a call of its own from the mask mode's keystroke.
  [[gnu::always_inline]] bool Next(char16_t& c) {
    if (!compiled_)
      CheckCompiled();
    return automat_->Next(c, CaseInsensitive, update_on_);
  }
  std::u16string NextEx(std::u16string_view text);
  // The whole text from the start, auto-completion aside; the engine stays
  // where it stands.
  TlxRegExprMatch Match(std::u16string_view text) { return Match(text, CaseInsensitive); }
  // Inline: every validation of a mask edit's text asks.
  TlxRegExprMatch Match(std::u16string_view text, bool case_insensitive) {
    if (!compiled_)
      CheckCompiled();
    return automat_->Match(text, case_insensitive);
  }
  bool Prev();
  void Reset() {
    if (!compiled_)
      CheckCompiled();
    automat_->Reset();
  }
  bool IsFinal() const;
  bool IsStart() const;

  bool UpdateOn() const { return update_on_; }
  // Switching auto-completion on completes the forced characters at once,
  // unless `complete_now` is false (the caller stands where it already
  // completed, or wants the characters where they are).
  void SetUpdateOn(bool value, bool complete_now = true) {
    update_on_ = value;
    if (update_on_ && compiled_ && complete_now)
      CompleteNow();
  }

  bool CaseInsensitive = false;
  // The engine moved past a forced character (append it) or stepped back
  // over one (remove it from the end).
  std::function<void()> OnSymbolDelete;
  std::function<void(char16_t c)> OnSymbolUpdate;

  // Where set, the forced characters are appended here instead of raising
  // OnSymbolUpdate: an editor collecting them needs no call per separator.
  void SetSymbolSink(std::u16string* sink) { symbol_sink_ = sink; }

  void DoSymbolDelete();
  // Inline: raised for every separator typed.
  void DoSymbolUpdate(char16_t c) {
    if (symbol_sink_ != nullptr)
      symbol_sink_->push_back(c);
    else if (OnSymbolUpdate)
      OnSymbolUpdate(c);
  }

 private:
  [[noreturn]] void Fail();
  void CompleteNow() { automat_->AutoComplete(); }
  void CheckCompiled() const;
  TlxRegExprAutomat& Automat() const;

  std::unique_ptr<TlxRegExprAutomat> automat_;
  bool compiled_ = false;
  TlxRegExprErrors errors_;
  TlxLexems lexems_;
  std::string source_;
  bool update_on_ = false;
  std::u16string* symbol_sink_ = nullptr;
};
