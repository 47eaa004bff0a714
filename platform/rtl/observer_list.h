#pragma once
// The one list of listeners (observers) an object tells about its changes,
// and the scoped registration that leaves such a list by itself.
//
// One rule for every notification, however the listeners react:
// - a walk (a range-for over the list, or over Reversed()) visits the
//   listeners in the order they joined (Reversed: the last joined first);
// - a listener added during a walk is not visited by that walk; walks that
//   start later see it;
// - a listener removed during a walk is not visited by it afterwards, nor
//   by any walk around it: a listener freed by an earlier one is never
//   called;
// - walks nest: a listener may start another walk of the same list;
// - a listener that raises ends the walk; the list stays whole;
// - the list may go during a walk (a listener freed its owner): the walk
//   ends there, without touching the list again;
// - a listener is in the list at most once. Adding it again is a broken
//   invariant in checking builds (a release build leaves the list as it
//   is); a registration that may be repeated on purpose says so with
//   AddObserverOnce;
// - the list is empty when it goes: its listeners left it first, or its
//   owner cleared it after telling them. A list whose listeners may outlive
//   it says so in its type (kObserversMayOutlive); for any other list that
//   goes with listeners in it is a broken invariant in checking builds.
//
//   TObserverList<IlxStyleObserver> observers_;
//   observers_.AddObserver(observer);
//   for (IlxStyleObserver& observer : observers_.Reversed())
//     observer.StyleChanged(this);
//
// The lists are for one thread; the process-wide, thread-safe notifications
// use TListenerList (listener_list.h), which keeps the same rule.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/invariant.h"

// Whether a list's observers must all have left when the list goes.
enum class TObserverListEnd : uint8_t {
  kObserversLeaveFirst,
  // The owner tells its observers that it goes (or lives to the end of the
  // process) and the observers forget it themselves.
  kObserversMayOutlive,
};

template <class Observer, TObserverListEnd kEnd = TObserverListEnd::kObserversLeaveFirst>
class TObserverList {
 public:
  // The end of every walk: the range ends when the walk has visited its
  // listeners or the list went away.
  struct TWalkEnd {};
  class TReversed;

  // One walk over the list; also its iterator. A walk is registered in its
  // list for as long as it lives, so that removals only blank their slot
  // (the walk's positions stay valid) and a list that goes can end it. It is
  // neither copied nor moved: a range-for creates it in place.
  class TWalk {
   public:
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    ~TWalk() {
      if (list_ != nullptr)
        list_->EndWalk(this);
    }

    Observer& operator*() const { return *list_->slots_[Index()]; }
    Observer* operator->() const { return list_->slots_[Index()]; }
    TWalk& operator++() {
      ++position_;
      SkipRemoved();
      return *this;
    }
    friend bool operator==(const TWalk& walk, TWalkEnd) { return walk.list_ == nullptr || walk.position_ >= walk.end_; }
    // Whether the list went away during the walk (with the object that
    // holds it).
    bool ListGone() const { return list_ == nullptr; }

   private:
    friend class TObserverList;
    friend class TReversed;

// The list keeps the address of a walk that lives on the caller's stack; the
// walk's destructor takes it out again, which GCC cannot see at -O3.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    TWalk(TObserverList& list, bool reversed)
        : list_(&list), outer_(list.innermost_walk_), end_(list.slots_.size()), reversed_(reversed) {
      list.innermost_walk_ = this;
      SkipRemoved();
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    size_t Index() const { return reversed_ ? end_ - 1 - position_ : position_; }
    void SkipRemoved() {
      while (list_ != nullptr && position_ < end_ && list_->slots_[Index()] == nullptr)
        ++position_;
    }

    TObserverList* list_;
    TWalk* outer_;
    // The walk visits the slots below the size the list had when it began:
    // listeners that join later lie beyond it.
    size_t end_;
    size_t position_ = 0;
    bool reversed_;
  };

  // The list walked from the last listener to the first.
  class TReversed {
   public:
    explicit TReversed(TObserverList& list) : list_(list) {}
    TWalk begin() { return TWalk(list_, true); }
    TWalkEnd end() { return {}; }

   private:
    TObserverList& list_;
  };

  TObserverList() = default;
  TObserverList(const TObserverList&) = delete;
  TObserverList& operator=(const TObserverList&) = delete;
  ~TObserverList() {
    for (TWalk* walk = innermost_walk_; walk != nullptr; walk = walk->outer_)
      walk->list_ = nullptr;
    if constexpr (kEnd == TObserverListEnd::kObserversLeaveFirst)
      CheckInvariant(count_ == 0, "an observer list goes with observers in it");
  }

  // Adds the observer at the end. False, and nothing changes, for null; an
  // observer already in the list is a broken invariant (release builds:
  // false, nothing changes).
  bool AddObserver(Observer* observer) {
    if (observer == nullptr)
      return false;
    if (HasObserver(observer)) {
      CheckNotReached("an observer added twice to its list");
      return false;
    }
    return Append(observer);
  }

  // Adds the observer unless it is in the list already: for registrations
  // that a caller repeats on purpose. True when it was added.
  bool AddObserverOnce(Observer* observer) {
    if (observer == nullptr || HasObserver(observer))
      return false;
    return Append(observer);
  }

  // Removes the observer; false when it was not in the list.
  bool RemoveObserver(const Observer* observer) {
    if (observer == nullptr)
      return false;
    const auto found = std::find(slots_.begin(), slots_.end(), observer);
    if (found == slots_.end())
      return false;
    --count_;
    if (innermost_walk_ != nullptr) {
      *found = nullptr;  // the walks' positions stay; the last walk closes the gap
      has_gaps_ = true;
    } else {
      slots_.erase(found);
    }
    return true;
  }

  bool HasObserver(const Observer* observer) const {
    return observer != nullptr && std::find(slots_.begin(), slots_.end(), observer) != slots_.end();
  }

  // Removes every observer; running walks visit no one more.
  void Clear() {
    count_ = 0;
    if (innermost_walk_ == nullptr) {
      slots_.clear();
      return;
    }
    std::fill(slots_.begin(), slots_.end(), nullptr);
    has_gaps_ = !slots_.empty();
  }

  bool Empty() const { return count_ == 0; }
  int32_t Count() const { return count_; }
  bool Walking() const { return innermost_walk_ != nullptr; }

  TWalk begin() { return TWalk(*this, false); }
  TWalkEnd end() { return {}; }
  TReversed Reversed() { return TReversed(*this); }

 private:
  bool Append(Observer* observer) {
    slots_.push_back(observer);
    ++count_;
    return true;
  }

  void EndWalk(TWalk* walk) {
    // Walks end in the reverse order they began unless a caller keeps one
    // by hand; find it either way.
    TWalk** link = &innermost_walk_;
    while (*link != walk)
      link = &(*link)->outer_;
    *link = walk->outer_;
    if (innermost_walk_ == nullptr && has_gaps_) {
      std::erase(slots_, nullptr);
      has_gaps_ = false;
    }
  }

  // Removed observers leave null slots while a walk runs.
  std::vector<Observer*> slots_;
  int32_t count_ = 0;
  bool has_gaps_ = false;
  TWalk* innermost_walk_ = nullptr;
};

// How a scoped observation joins and leaves its source: through the
// source's AddObserver and RemoveObserver, or AddListener and RemoveListener
// where a source keeps those names. A source with other names specializes
// this.
template <class Source, class Observer>
struct TObservationTraits {
  static void Add(Source& source, Observer* observer) {
    if constexpr (requires { source.AddObserver(observer); })
      source.AddObserver(observer);
    else
      source.AddListener(observer);
  }
  static void Remove(Source& source, Observer* observer) {
    if constexpr (requires { source.RemoveObserver(observer); })
      source.RemoveObserver(observer);
    else
      source.RemoveListener(observer);
  }
};

// An observer's registration with one source that ends by itself when the
// registration goes. The source must outlive the observation or tell the
// observer, which then calls Reset while the source still exists.
//
//   TScopedObservation<TlxFormatController, IlxFormatListener> format_observation_{this};
//   format_observation_.Observe(&lxFormatController());
template <class Source, class Observer, class Traits = TObservationTraits<Source, Observer>>
class TScopedObservation {
 public:
  explicit TScopedObservation(Observer* observer) : observer_(observer) {}
  TScopedObservation(const TScopedObservation&) = delete;
  TScopedObservation& operator=(const TScopedObservation&) = delete;
  ~TScopedObservation() { Reset(); }

  // Starts observing `source` (null: none); the observation of another
  // source ends first.
  void Observe(Source* source) {
    if (source == source_)
      return;
    Reset();
    if (source == nullptr)
      return;
    Traits::Add(*source, observer_);
    source_ = source;
  }

  // Ends the observation; nothing without one.
  void Reset() {
    if (Source* source = std::exchange(source_, nullptr))
      Traits::Remove(*source, observer_);
  }

  bool IsObserving() const { return source_ != nullptr; }
  bool IsObservingSource(const Source* source) const { return source != nullptr && source_ == source; }
  Source* GetSource() const { return source_; }

 private:
  Observer* observer_;
  Source* source_ = nullptr;
};

// A callback's registration with a TCallbackList; the callback is removed
// when the subscription goes or is Reset. It may outlive the list.
class TCallbackSubscription {
 public:
  TCallbackSubscription() = default;
  explicit TCallbackSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  TCallbackSubscription(TCallbackSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  TCallbackSubscription& operator=(TCallbackSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  ~TCallbackSubscription() { Reset(); }

  void Reset() noexcept {
    if (std::function<void()> cancel = std::exchange(cancel_, nullptr))
      cancel();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// The listeners of an event that several parts hear beside the event's own
// handler: callbacks, notified with the rule of TObserverList. A callback
// stays alive until its call returns, also when it removes itself, and
// callbacks registered twice are called twice.
//
//   TNotifyEvent OnChange;                    // the user's handler
//   TCallbackList<TObject*> ChangeListeners;  // the parts that also hear it
//   change_subscription_ = properties->ChangeListeners.Add([this](TObject* sender) { EditChanged(sender); });
template <class... Args>
class TCallbackList {
 public:
  using TCallback = std::function<void(Args...)>;

  TCallbackList() = default;
  TCallbackList(const TCallbackList&) = delete;
  TCallbackList& operator=(const TCallbackList&) = delete;
  ~TCallbackList() { Clear(); }

  // Registers the callback for as long as the subscription lives.
  [[nodiscard]] TCallbackSubscription Add(TCallback callback) {
    std::weak_ptr<TEntry> entry = Register(nullptr, std::move(callback));
    return TCallbackSubscription([entry = std::move(entry)] {
      if (std::shared_ptr<TEntry> registered = entry.lock(); registered != nullptr && registered->list != nullptr)
        registered->list->RemoveEntry(registered.get());
    });
  }

  // Registers the callback under a key until Remove(key): for owners whose
  // interface names the registration by the listening object.
  void Add(const void* key, TCallback callback) { Register(key, std::move(callback)); }

  // Removes the first callback registered under `key`; false when none is.
  bool Remove(const void* key) {
    if (key == nullptr)
      return false;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const std::shared_ptr<TEntry>& entry) { return entry->key == key; });
    if (found == entries_.end())
      return false;
    RemoveEntry(found->get());
    return true;
  }

  // Removes every callback; their subscriptions end with it.
  void Clear() {
    for (const std::shared_ptr<TEntry>& entry : entries_)
      entry->list = nullptr;
    order_.Clear();
    entries_.clear();
  }

  void Notify(Args... args) {
    for (TEntry& entry : order_) {
      const std::shared_ptr<TEntry> keep = entry.shared_from_this();
      keep->callback(args...);
    }
  }

  bool Empty() const { return order_.Empty(); }
  int32_t Count() const { return order_.Count(); }

 private:
  struct TEntry : std::enable_shared_from_this<TEntry> {
    TCallback callback;
    const void* key = nullptr;
    TCallbackList* list = nullptr;
  };

  std::weak_ptr<TEntry> Register(const void* key, TCallback callback) {
    auto entry = std::make_shared<TEntry>();
    entry->callback = std::move(callback);
    entry->key = key;
    entry->list = this;
    order_.AddObserver(entry.get());
    entries_.push_back(entry);
    return entry;
  }

  void RemoveEntry(TEntry* entry) {
    order_.RemoveObserver(entry);
    entry->list = nullptr;
    std::erase_if(entries_, [entry](const std::shared_ptr<TEntry>& owned) { return owned.get() == entry; });
  }

  TObserverList<TEntry> order_;
  // Owns the entries; a running call holds its own entry as well.
  std::vector<std::shared_ptr<TEntry>> entries_;
};
