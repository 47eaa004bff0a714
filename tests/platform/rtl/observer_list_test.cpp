/*
 * Checks lists of listeners that may change while they are walked, and the helpers that tie a
 * listener's stay in a list to the life of another object. Recording observers write their names
 * into a shared log and then run an action of the test, which may remove, add or free listeners or
 * destroy the list, so the log shows who was told and in what order. The parameterized tests run
 * each scenario forward and reversed. Later ones cover repeated adds, lists that go with observers
 * still in them, TScopedObservation, and TCallbackList with its subscriptions and keys.
 */
#include "platform/rtl/observer_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/broken_invariants.h"

namespace {

// A listener that writes its name into a shared log when told and then
// does whatever the test gives it to do.
class TRecordingObserver {
 public:
  TRecordingObserver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  void Notify() {
    // Logged before the action runs, so the name stands ahead of whatever the action logs and is
    // there even if the action throws.
    log_.push_back(name_);
    // Calling an empty std::function throws std::bad_function_call, so a listener without an
    // action stops here.
    if (on_notify)
      on_notify();
  }

  std::function<void()> on_notify;

 private:
  std::string name_;
  // Held by reference: the log must outlive the observer.
  std::vector<std::string>& log_;
};

// The lists of these tests go before their listeners.
using TRecordingList = TObserverList<TRecordingObserver, TObserverListEnd::kObserversMayOutlive>;
// A list whose listeners must leave it first.
using TCheckedList = TObserverList<TRecordingObserver>;

enum class TDirection { kForward, kReversed };

// A listener may destroy the list during the walk, so nothing here touches it after the loop.
void NotifyAll(TRecordingList& list, TDirection direction) {
  if (direction == TDirection::kForward) {
    for (TRecordingObserver& observer : list)
      observer.Notify();
    return;
  }
  for (TRecordingObserver& observer : list.Reversed())
    observer.Notify();
}

// Three listeners a, b and c joined in that order.
class ObserverListTest : public ::testing::TestWithParam<TDirection> {
 protected:
  ObserverListTest() {
    for (const char* name : {"a", "b", "c"}) {
      // Held by pointer so that the address given to the list stays valid while the vector grows,
      // and so that a test can free a single listener.
      observers_.push_back(std::make_unique<TRecordingObserver>(name, log_));
      list_.AddObserver(observers_.back().get());
    }
  }

  // The index follows the order of joining, not of the walk: 0 is a in both directions.
  TRecordingObserver& Observer(size_t index) { return *observers_[index]; }
  // The names in the order the walk of the test's direction visits a, b, c.
  std::vector<std::string> InWalkOrder(std::vector<std::string> forward) const {
    if (GetParam() == TDirection::kReversed)
      std::reverse(forward.begin(), forward.end());
    return forward;
  }
  // One of two expectations, by the test's direction.
  std::vector<std::string> ByDirection(std::vector<std::string> forward, std::vector<std::string> reversed) const {
    // Needed where the two directions do not mirror each other. If the walk ends at b, forward
    // gives a, b and reversed gives c, b.
    return GetParam() == TDirection::kForward ? forward : reversed;
  }
  void Notify() { NotifyAll(list_, GetParam()); }
  // Leaves the log empty, so the next walk is judged on its own.
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  // Members are destroyed in reverse order: the list goes first, then the observers, then the log
  // they refer to.
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<TRecordingObserver>> observers_;
  TRecordingList list_;
};

TEST_P(ObserverListTest, AWalkVisitsEveryListenerOnceInItsDirection) {
  Notify();
  EXPECT_EQ(TakeLog(), InWalkOrder({"a", "b", "c"}));
  EXPECT_EQ(list_.Count(), 3);
  EXPECT_FALSE(list_.Walking());
}

TEST_P(ObserverListTest, AListenerThatLeavesDuringItsCallLeavesTheOthersInTheWalk) {
  TRecordingObserver& b = Observer(1);
  b.on_notify = [&] { list_.RemoveObserver(&b); };
  Notify();
  EXPECT_EQ(TakeLog(), InWalkOrder({"a", "b", "c"}));
  EXPECT_FALSE(list_.HasObserver(&b));
  EXPECT_EQ(list_.Count(), 2);
  Notify();
  EXPECT_EQ(TakeLog(), InWalkOrder({"a", "c"}));
}

TEST_P(ObserverListTest, AListenerFreedByAnEarlierOneIsNotCalled) {
  // The first listener of the walk frees the last one, which leaves the
  // list as it goes; the sanitizer catches any call on the freed object.
  const size_t first = GetParam() == TDirection::kForward ? 0 : 2;
  // Mirrors the index: 0 gives 2, and 2 gives 0.
  const size_t last = 2 - first;
  TRecordingObserver* doomed = observers_[last].get();
  Observer(first).on_notify = [&] {
    // The removal has to come before the reset, or the list would be left with a pointer to a
    // freed listener.
    list_.RemoveObserver(doomed);
    observers_[last].reset();
  };
  Notify();
  EXPECT_EQ(TakeLog(), ByDirection({"a", "b"}, {"c", "b"}));
  EXPECT_EQ(list_.Count(), 2);
}

TEST_P(ObserverListTest, RemovingAListenerAlreadyVisitedSkipsNoOne) {
  // Index-based walks that erase at once skip the listener after the one
  // removed; the walk must still reach everyone.
  const size_t first = GetParam() == TDirection::kForward ? 0 : 2;
  TRecordingObserver& middle = Observer(1);
  // The first listener has had its call by now. Going forward, erasing slot 0 at once would move c
  // from slot 2 to slot 1, and an index stepping on to 2 would miss it.
  middle.on_notify = [&] { list_.RemoveObserver(&Observer(first)); };
  Notify();
  EXPECT_EQ(TakeLog(), InWalkOrder({"a", "b", "c"}));
}

TEST_P(ObserverListTest, AListenerAddedDuringAWalkWaitsForTheNextWalk) {
  TRecordingObserver late("late", log_);
  int added = 0;
  Observer(1).on_notify = [&] {
    // The middle listener is told in both walks, so this runs twice. The second attempt just
    // returns false, where AddObserver would break an invariant.
    if (list_.AddObserverOnce(&late))
      ++added;
  };
  Notify();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(TakeLog(), InWalkOrder({"a", "b", "c"}));
  Notify();
  // The late listener joined at the end of the list, so a reversed walk begins with it.
  EXPECT_EQ(TakeLog(), ByDirection({"a", "b", "c", "late"}, {"late", "c", "b", "a"}));
}

TEST_P(ObserverListTest, AListenerThatLeavesAndJoinsAgainDuringAWalkIsCalledOnce) {
  // Rejoining appends the listener after the walk's end: told once in this
  // walk, last (or first) in the next.
  TRecordingObserver& a = Observer(0);
  a.on_notify = [&] {
    list_.RemoveObserver(&a);
    list_.AddObserver(&a);
  };
  Notify();
  const std::vector<std::string> log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 1);
  // Without its action a stays where it rejoined, and the next walk shows that place.
  a.on_notify = nullptr;
  Notify();
  EXPECT_EQ(TakeLog(), ByDirection({"b", "c", "a"}, {"a", "c", "b"}));
}

TEST_P(ObserverListTest, ANestedWalkSeesTheListAsItIsWhenItBegins) {
  // b starts an inner walk after adding a listener and removing c: the
  // inner walk tells the new one and not c; the outer one tells neither.
  TRecordingObserver late("late", log_);
  bool nested = false;
  Observer(1).on_notify = [&] {
    // The inner walk tells b as well; without this guard b would start walk after walk without
    // end.
    if (nested)
      return;
    nested = true;
    list_.AddObserver(&late);
    list_.RemoveObserver(&Observer(2));
    log_.push_back("[");
    NotifyAll(list_, GetParam());
    log_.push_back("]");
    // The inner walk is over, but the outer one is still in b's call.
    EXPECT_TRUE(list_.Walking());
  };
  Notify();
  // Going forward, the outer walk has nobody left after b: c is gone, and the late listener joined
  // after that walk began. Reversed, c was told before b removed it, and a is still due after the
  // inner walk.
  EXPECT_EQ(TakeLog(),
            ByDirection({"a", "b", "[", "a", "b", "late", "]"}, {"c", "b", "[", "late", "b", "a", "]", "a"}));
  EXPECT_FALSE(list_.Walking());
  EXPECT_EQ(list_.Count(), 3);
}

TEST_P(ObserverListTest, TheListMayGoDuringAWalk) {
  auto owned = std::make_unique<TRecordingList>();
  for (auto& observer : observers_)
    owned->AddObserver(observer.get());
  // Frees the list in the middle of its own walk. The walk has to notice this and stop without
  // touching the list, so the listener after b is not told.
  Observer(1).on_notify = [&] { owned.reset(); };
  NotifyAll(*owned, GetParam());
  EXPECT_EQ(TakeLog(), ByDirection({"a", "b"}, {"c", "b"}));
}

TEST_P(ObserverListTest, ClearingDuringAWalkEndsIt) {
  // One listener is still due when the list is cleared, and it must not be told.
  Observer(1).on_notify = [&] { list_.Clear(); };
  Notify();
  EXPECT_EQ(TakeLog(), ByDirection({"a", "b"}, {"c", "b"}));
  EXPECT_TRUE(list_.Empty());
  Notify();
  EXPECT_TRUE(TakeLog().empty());
}

TEST_P(ObserverListTest, AListenerThatRaisesEndsTheWalkAndLeavesTheListWhole) {
  TRecordingObserver& b = Observer(1);
  // A removal during a walk leaves a blank slot to be tidied up when the walk ends. Throwing right
  // after it shows that unwinding ends the walk properly too.
  b.on_notify = [&] {
    list_.RemoveObserver(&Observer(0));
    throw std::runtime_error("listener failed");
  };
  EXPECT_THROW(Notify(), std::runtime_error);
  EXPECT_FALSE(list_.Walking());
  EXPECT_EQ(list_.Count(), 2);
  b.on_notify = nullptr;
  // Discards what the interrupted walk logged, so that the comparison below sees one full walk.
  TakeLog();
  Notify();
  EXPECT_EQ(TakeLog(), InWalkOrder({"b", "c"}));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, ObserverListTest,
                         ::testing::Values(TDirection::kForward, TDirection::kReversed),
                         [](const ::testing::TestParamInfo<TDirection>& param) {
                           // Gives the test instances readable suffixes in place of the index that
                           // gtest would use.
                           return param.param == TDirection::kForward ? "Forward" : "Reversed";
                         });

TEST(ObserverList, AListenerJoinsOnceAndNullNever) {
  std::vector<std::string> log;
  TRecordingObserver a("a", log);
  TRecordingList list;
  EXPECT_TRUE(list.AddObserver(&a));
  {
    // While this object lives, a broken invariant is counted and the code goes on, where it would
    // otherwise raise EInvariantBroken.
    test_support::ScopedReleaseInvariants release;
    EXPECT_FALSE(list.AddObserver(&a));
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1)) << "a second add is a broken invariant";
  }
  EXPECT_FALSE(list.AddObserverOnce(&a)) << "a repeated registration that says so is no fault";
  EXPECT_FALSE(list.AddObserver(nullptr));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.HasObserver(&a));
  EXPECT_FALSE(list.HasObserver(nullptr));
  EXPECT_TRUE(list.RemoveObserver(&a));
  // A listener that has already left is no error: the result is just false.
  EXPECT_FALSE(list.RemoveObserver(&a));
  EXPECT_FALSE(list.RemoveObserver(nullptr));
  EXPECT_TRUE(list.Empty());
}

TEST(ObserverList, AnObserverAddedTwiceIsCaughtAndTheReleasePathKeepsItOnce) {
  std::vector<std::string> log;
  TRecordingObserver a("a", log);
  TCheckedList list;
  ASSERT_TRUE(list.AddObserver(&a));
  // The exception comes only in builds where the checks are active. The block below covers what
  // the list does when it goes on after the broken invariant.
  if (kInvariantChecksActive) {
    EXPECT_THROW(list.AddObserver(&a), EInvariantBroken);
  }
  {
    test_support::ScopedReleaseInvariants release;
    EXPECT_FALSE(list.AddObserver(&a));
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
    if (kInvariantChecksActive) {
      EXPECT_NE(release.LastWhat().find("added twice"), std::string::npos) << release.LastWhat();
    }
  }
  // Told once, and one removal takes it out: the second add changed nothing.
  for (TRecordingObserver& observer : list)
    observer.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"a"}));
  EXPECT_TRUE(list.RemoveObserver(&a));
  EXPECT_TRUE(list.Empty());
}

TEST(ObserverList, AListThatGoesWithObserversInItSaysSoUnlessItsTypeAllowsIt) {
  struct Case {
    const char* name;
    // Builds a list, uses it and lets it go on return, while the observer lives on in the caller.
    std::function<void(TRecordingObserver&)> live_and_go;
    // How many broken invariants the passing of the list should report.
    int broken;
  };
  const Case cases[] = {
      {"checked list, observer left",
       [](TRecordingObserver& a) {
         TCheckedList list;
         list.AddObserver(&a);
         list.RemoveObserver(&a);
       },
       0},
      {"checked list, cleared by its owner",
       [](TRecordingObserver& a) {
         TCheckedList list;
         list.AddObserver(&a);
         list.Clear();
       },
       0},
      {"checked list, observer still in it",
       [](TRecordingObserver& a) {
         TCheckedList list;
         list.AddObserver(&a);
       },
       1},
      {"list whose observers may outlive it",
       [](TRecordingObserver& a) {
         TRecordingList list;
         list.AddObserver(&a);
       },
       0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TRecordingObserver a("a", log);
    // Must be in place before the call: the invariant breaks while the list is being destroyed,
    // and by default an exception that leaves a destructor ends the program.
    test_support::ScopedReleaseInvariants release;
    c.live_and_go(a);  // the release path: the list goes all the same
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(c.broken)) << c.name;
  }
}

// Two listeners a and b joined in that order.
class TwoListenersTest : public ::testing::Test {
 protected:
  TwoListenersTest() {
    list_.AddObserver(&a_);
    list_.AddObserver(&b_);
  }
  void Notify() {
    for (TRecordingObserver& observer : list_)
      observer.Notify();
  }

  // The order matters: a_ and b_ bind to log_, so it is built before them, and list_ comes last so
  // that it is destroyed before its listeners.
  std::vector<std::string> log_;
  TRecordingObserver a_{"a", log_};
  TRecordingObserver b_{"b", log_};
  TRecordingList list_;
};

TEST_F(TwoListenersTest, AListenerRemovedDuringAWalkCanJoinAgainBeforeItEnds) {
  // The removed slot stays blank until the walk ends; HasObserver and a new
  // AddObserver see the listener as gone meanwhile.
  a_.on_notify = [&] {
    list_.RemoveObserver(&b_);
    EXPECT_FALSE(list_.HasObserver(&b_));
    EXPECT_TRUE(list_.AddObserver(&b_));
    EXPECT_FALSE(list_.AddObserverOnce(&b_));
    // The blank slot is not counted: a and the new entry of b make 2.
    EXPECT_EQ(list_.Count(), 2);
  };
  Notify();
  // The old slot of b is blank and its new one lies behind the end of this walk, so b is not told
  // at all this time.
  EXPECT_EQ(log_, std::vector<std::string>({"a"}));
  a_.on_notify = nullptr;
  log_.clear();
  Notify();
  EXPECT_EQ(log_, std::vector<std::string>({"a", "b"}));
}

TEST_F(TwoListenersTest, AWalkCanStopEarly) {
  for (TRecordingObserver& observer : list_) {
    list_.RemoveObserver(&b_);
    observer.Notify();
    // The loop never reaches its end here, so the walk has to be closed when the loop's own
    // objects go out of scope. Otherwise Walking would stay true and the slot of b would stay
    // blank.
    break;
  }
  EXPECT_FALSE(list_.Walking());
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_EQ(log_, std::vector<std::string>({"a"}));
}

// --- scoped observations -------------------------------------------------------

class TSource {
 public:
  void AddObserver(TRecordingObserver* observer) {
    // Counts calls and not changes to the list, so a test can see when an observation calls more
    // often than it needs to.
    ++adds;
    observers.AddObserver(observer);
  }
  void RemoveObserver(TRecordingObserver* observer) {
    ++removes;
    observers.RemoveObserver(observer);
  }
  void Notify() {
    for (TRecordingObserver& observer : observers)
      observer.Notify();
  }

  // A checked list: its observers must leave before the source goes.
  TObserverList<TRecordingObserver> observers;
  int adds = 0;
  int removes = 0;
};

// A source that keeps the names AddListener and RemoveListener.
class TListenerSource {
 public:
  void AddListener(TRecordingObserver* observer) { observers.AddObserver(observer); }
  void RemoveListener(TRecordingObserver* observer) { observers.RemoveObserver(observer); }
  TObserverList<TRecordingObserver> observers;
};

TEST(ScopedObservation, JoinsOnObserveAndLeavesWhenItGoes) {
  std::vector<std::string> log;
  TRecordingObserver a("a", log);
  TSource source;
  {
    TScopedObservation<TSource, TRecordingObserver> observation(&a);
    EXPECT_FALSE(observation.IsObserving());
    observation.Observe(&source);
    // Observing the same source again does nothing. A real second add would raise the counter to 2
    // and break the list's invariant.
    observation.Observe(&source);
    EXPECT_TRUE(observation.IsObservingSource(&source));
    EXPECT_EQ(observation.GetSource(), &source);
    EXPECT_EQ(source.adds, 1);
    source.Notify();
  }
  EXPECT_EQ(source.removes, 1);
  EXPECT_TRUE(source.observers.Empty());
  // The observation has ended, so this adds nothing to the log.
  source.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"a"}));
}

TEST(ScopedObservation, ObservingAnotherSourceLeavesTheFirstAndResetLeavesBoth) {
  std::vector<std::string> log;
  TRecordingObserver a("a", log);
  TSource first;
  TSource second;
  // Declared after both sources, so it is destroyed first and never leaves a source that is
  // already gone.
  TScopedObservation<TSource, TRecordingObserver> observation(&a);
  observation.Observe(&first);
  observation.Observe(&second);
  EXPECT_FALSE(first.observers.HasObserver(&a));
  EXPECT_TRUE(second.observers.HasObserver(&a));
  EXPECT_FALSE(observation.IsObservingSource(&first));
  observation.Reset();
  // A second reset finds nothing to leave: the counter checked below stays at 1.
  observation.Reset();
  EXPECT_FALSE(observation.IsObserving());
  EXPECT_EQ(second.removes, 1);
  EXPECT_TRUE(second.observers.Empty());
}

TEST(ScopedObservation, UsesTheListenerNamesOfASourceThatHasThem) {
  std::vector<std::string> log;
  TRecordingObserver a("a", log);
  TListenerSource source;
  {
    // TListenerSource has no AddObserver or RemoveObserver, so this compiles only if the
    // observation picks the other pair of names.
    TScopedObservation<TListenerSource, TRecordingObserver> observation(&a);
    observation.Observe(&source);
    EXPECT_TRUE(source.observers.HasObserver(&a));
  }
  EXPECT_TRUE(source.observers.Empty());
}

TEST(ScopedObservation, AnObservationEndedByAnEarlierListenerIsNotCalled) {
  // The first listener frees the second one's owner, whose observation
  // ends with it.
  std::vector<std::string> log;
  TSource source;
  TRecordingObserver first("first", log);
  struct TOwner {
    TOwner(std::vector<std::string>& log, TSource& source) : observer("second", log), observation(&observer) {
      observation.Observe(&source);
    }
    // Declared before the observation, which takes its address. Destruction runs the other way
    // round, so the observation leaves the source while the observer still exists.
    TRecordingObserver observer;
    TScopedObservation<TSource, TRecordingObserver> observation;
  };
  // Joins before the owner's observer, so that its action runs ahead of the call to the second
  // one.
  source.AddObserver(&first);
  auto owner = std::make_unique<TOwner>(log, source);
  first.on_notify = [&] { owner.reset(); };
  source.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first"}));
  EXPECT_EQ(source.observers.Count(), 1);
  source.RemoveObserver(&first);  // it goes before the source
}

// --- callback lists --------------------------------------------------------------

TEST(CallbackList, ACallbackIsCalledWhileItsSubscriptionLives) {
  TCallbackList<int> list;
  std::vector<int> seen;
  TCallbackSubscription subscription = list.Add([&](int value) { seen.push_back(value); });
  EXPECT_TRUE(subscription.Active());
  list.Notify(1);
  TCallbackSubscription moved = std::move(subscription);
  EXPECT_FALSE(subscription.Active());  // NOLINT(bugprone-use-after-move): the move empties it
  list.Notify(2);
  // The move carried the subscription along, which is why 2 was still heard. Resetting its new
  // holder takes the callback out, so 3 is not.
  moved.Reset();
  EXPECT_TRUE(list.Empty());
  list.Notify(3);
  EXPECT_EQ(seen, std::vector<int>({1, 2}));
}

TEST(CallbackList, CallbacksAreCalledInTheOrderTheyJoinedAndATwiceAddedOneTwice) {
  // The argument is a reference, so the callbacks append to the very log that is passed to Notify.
  TCallbackList<std::vector<std::string>&> list;
  TCallbackSubscription first = list.Add([](std::vector<std::string>& log) { log.push_back("first"); });
  TCallbackSubscription second = list.Add([](std::vector<std::string>& log) { log.push_back("second"); });
  const auto again = [](std::vector<std::string>& log) { log.push_back("again"); };
  TCallbackSubscription third = list.Add(again);
  // Unlike an observer, the same callable may join twice: each Add makes an entry with a
  // subscription of its own.
  TCallbackSubscription fourth = list.Add(again);
  std::vector<std::string> log;
  list.Notify(log);
  EXPECT_EQ(log, std::vector<std::string>({"first", "second", "again", "again"}));
  EXPECT_EQ(list.Count(), 4);
}

TEST(CallbackList, ACallbackThatEndsItsOwnSubscriptionFinishesItsCall) {
  // The callback's captures must survive until it returns: the sanitizer
  // reports a read of the freed closure otherwise.
  TCallbackList<> list;
  // Declared empty beforehand, because the callback captures it by reference before Add has
  // returned the real one.
  TCallbackSubscription subscription;
  std::string heard;
  const std::string text(64, 'x');  // beyond any small-buffer storage
  // The text is captured by copy and so lives inside the closure. Reading it after the reset works
  // only if the closure is kept until the call returns.
  subscription = list.Add([&, text] {
    subscription.Reset();
    heard = text;
  });
  int later = 0;
  TCallbackSubscription other = list.Add([&] { ++later; });
  list.Notify();
  EXPECT_EQ(heard, text);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(list.Count(), 1);
}

TEST(CallbackList, CallbacksKeepTheWalkRuleOfTheObserverList) {
  // The first callback ends the second one's subscription and adds a late
  // one: neither is called in this round, the late one in the next.
  TCallbackList<> list;
  std::vector<std::string> log;
  TCallbackSubscription second;
  TCallbackSubscription late;
  TCallbackSubscription first = list.Add([&] {
    log.push_back("first");
    second.Reset();
    // This callback runs in both rounds. Without the guard the second round would replace the late
    // callback just when it is due to be called.
    if (!late.Active())
      late = list.Add([&] { log.push_back("late"); });
  });
  second = list.Add([&] { log.push_back("second"); });
  list.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first"}));
  list.Notify();
  EXPECT_EQ(log, std::vector<std::string>({"first", "first", "late"}));
}

TEST(CallbackList, ASubscriptionMayOutliveItsListAndTheListMayGoDuringNotify) {
  auto list = std::make_unique<TCallbackList<>>();
  int calls = 0;
  TCallbackSubscription first = list->Add([&] {
    ++calls;
    // Destroys the list while its Notify is running, with the second callback still due; calls
    // therefore stays at 1.
    list.reset();
  });
  TCallbackSubscription second = list->Add([&] { ++calls; });
  list->Notify();
  EXPECT_EQ(calls, 1);
  // The subscription still counts as active though its list is gone. Resetting it must then not
  // reach for the list.
  EXPECT_TRUE(first.Active());
  first.Reset();
  second.Reset();
}

TEST(CallbackList, KeyedCallbacksLeaveByTheirKeyFirstRegisteredFirst) {
  // The reference lets a callback report back to whoever called Notify, here by setting handled.
  TCallbackList<bool&> list;
  // Only the addresses of these two serve as keys. Both hold 0, so their values cannot tell them
  // apart.
  const int owner = 0;
  const int other = 0;
  std::vector<std::string> log;
  // Added under a key and without a subscription kept, so it stays until Remove or Clear takes it
  // out.
  list.Add(&owner, [&](bool& handled) {
    log.push_back("owner 1");
    handled = true;
  });
  list.Add(&other, [&](bool&) { log.push_back("other"); });
  list.Add(&owner, [&](bool&) { log.push_back("owner 2"); });
  bool handled = false;
  list.Notify(handled);
  EXPECT_TRUE(handled);
  // Takes out one entry for each call, the earliest under the key: "owner 1" goes now and "owner
  // 2" stays until the next Remove.
  EXPECT_TRUE(list.Remove(&owner));
  EXPECT_FALSE(list.Remove(nullptr));
  log.clear();
  list.Notify(handled);
  EXPECT_EQ(log, std::vector<std::string>({"other", "owner 2"}));
  EXPECT_TRUE(list.Remove(&owner));
  EXPECT_FALSE(list.Remove(&owner));
  EXPECT_EQ(list.Count(), 1);
  TCallbackSubscription subscription = list.Add([&](bool&) { log.push_back("subscribed"); });
  // Takes out keyed and subscribed callbacks alike: "other" and "subscribed" are both gone.
  list.Clear();
  EXPECT_TRUE(list.Empty());
  log.clear();
  list.Notify(handled);
  EXPECT_TRUE(log.empty());
  subscription.Reset();  // the list let it go already
}

}  // namespace
