/*
 * Runs the theme cache against an in-memory library that records opens and closes, so handle
 * reuse, reopening and release can be checked without a real visual style. Each test builds the
 * fake library first and a cache on top of it, drives the cache, and then looks at its answers and
 * at what reached the fake. The later tests attach notificators to a cache and check who is told
 * of a style change, in which order, and what happens when a listener throws, is freed or outlives
 * the cache.
 */
#include "ui/foundation/themes/theme_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "ui/foundation/themes/theme_object_types.h"

namespace {

// A visual-styles library whose style defines a chosen set of classes.
// Handles are handed out fresh on every open so that reopening shows.
class FakeThemeLibrary : public TlxThemeLibrary {
 public:
  bool Loaded() const override { return loaded; }
  bool IsThemeActive() const override { return active; }
  TlxThemeHandle OpenThemeData(std::u16string_view class_list) override {
    // Recorded before the lookup and in the caller's spelling, so failed opens show up too and a
    // test can see exactly which list was passed on.
    opened_lists.emplace_back(class_list);
    // The class list is looked up as one upper-cased string, not split at its semicolons, so
    // MyButton;Button opens only because that whole list is among the defined classes.
    if (!defined_classes.contains(UpperCase(class_list)))
      return 0;
    const TlxThemeHandle handle = next_handle++;
    open_handles.insert(handle);
    return handle;
  }
  int32_t CloseThemeData(TlxThemeHandle theme) override {
    closed_handles.push_back(theme);
    // Erasing succeeds only while the handle is open, so closing the same handle twice returns -1
    // the second time.
    return open_handles.erase(theme) == 1 ? 0 : -1;
  }
  std::u16string UpperCase(std::u16string_view text) const override { return lxUpperCaseAscii(text); }

  bool loaded = true;
  bool active = true;
  // Names are stored in upper case because the lookup upper-cases its argument. CLOCK is left out,
  // which makes totClock the type that the style lacks.
  std::set<std::u16string> defined_classes{u"BUTTON", u"EDIT", u"SPIN", u"TAB", u"WINDOW", u"MYBUTTON;BUTTON"};
  TlxThemeHandle next_handle = 100;
  std::set<TlxThemeHandle> open_handles;
  std::vector<std::u16string> opened_lists;
  std::vector<TlxThemeHandle> closed_handles;
};

TEST(ThemeCacheTest, AHandleIsOpenedOnceAndThenServedFromTheCache) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  const TlxThemeHandle button = cache.OpenThemeHandle(totButton);
  ASSERT_NE(button, 0u);
  EXPECT_EQ(cache.OpenThemeHandle(totButton), button);
  // A single entry shows that the second call never reached the library, and that a type opened
  // without a list uses its own class name.
  EXPECT_EQ(library.opened_lists, std::vector<std::u16string>{u"Button"});
}

TEST(ThemeCacheTest, AClassListThatDiffersOnlyInCaseReusesTheHandle) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  const TlxThemeHandle button = cache.OpenThemeHandle(totButton);
  EXPECT_EQ(cache.OpenThemeHandle(totButton, u"button"), button);
  EXPECT_EQ(library.opened_lists.size(), 1u);
}

TEST(ThemeCacheTest, ADifferentClassListClosesAndReopens) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  const TlxThemeHandle button = cache.OpenThemeHandle(totButton);
  const TlxThemeHandle mine = cache.OpenThemeHandle(totButton, u"MyButton;Button");
  EXPECT_NE(mine, 0u);
  EXPECT_NE(mine, button);
  // The old handle must be closed as well as replaced, or it would leak: 100 is closed and only
  // 101 stays open.
  EXPECT_EQ(library.closed_handles, std::vector<TlxThemeHandle>{button});
  EXPECT_EQ(library.open_handles, std::set<TlxThemeHandle>{mine});
}

TEST(ThemeCacheTest, AfterAStyleChangeATypeReopensWithTheListUsedBefore) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  const TlxThemeHandle first = cache.OpenThemeHandle(totButton, u"MyButton;Button");
  cache.OpenThemeHandle(totEdit);
  cache.ThemeChanged();
  // The change closes the button and edit handles at once; reopening waits until a type is next
  // asked for.
  EXPECT_TRUE(library.open_handles.empty());

  // No list is given here, yet the open goes out with the one remembered from before the change,
  // not with the type's own name.
  const TlxThemeHandle again = cache.OpenThemeHandle(totButton);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, first);
  EXPECT_EQ(library.opened_lists.back(), u"MyButton;Button");
}

TEST(ThemeCacheTest, AClassTheStyleLacksGivesNoHandleAndForgetsTheList) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  EXPECT_EQ(cache.OpenThemeHandle(totClock), 0u);
  EXPECT_EQ(cache.OpenThemeHandle(totEdit, u"NoSuchClass"), 0u);
  // The failed list is not kept: the next plain open uses the type's name.
  EXPECT_NE(cache.OpenThemeHandle(totEdit), 0u);
  EXPECT_EQ(library.opened_lists.back(), u"Edit");
  EXPECT_FALSE(cache.ThemeAvailableFor(totClock));
  EXPECT_TRUE(cache.ThemeAvailableFor(totTab));
}

TEST(ThemeCacheTest, AvailabilityForASetNeedsEveryTypeToOpen) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  // An empty set has no type that could fail, so the answer depends only on whether themes are
  // usable at all.
  EXPECT_TRUE(cache.ThemesAvailableForTypes({}));
  EXPECT_TRUE(cache.ThemesAvailableForTypes(lxThemedObjectTypes({totSpin, totTab, totWindow})));
  EXPECT_FALSE(cache.ThemesAvailableForTypes(lxThemedObjectTypes({totButton, totClock, totEdit})));
  // Types are tried in index order and the first failure ends the test.
  EXPECT_EQ(library.opened_lists.back(), u"Clock");
}

TEST(ThemeCacheTest, NothingIsAvailableWhenThemesAreOffOrTheLibraryIsMissing) {
  struct Case {
    bool loaded, active;
  };
  // Either flag being false is enough to make themes unavailable, so only the pair with both true
  // is left out.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    FakeThemeLibrary library;
    library.loaded = c.loaded;
    library.active = c.active;
    TlxThemeCache cache(library);
    EXPECT_FALSE(cache.ThemesAvailableForTypes({})) << c.loaded << c.active;
    EXPECT_FALSE(cache.ThemesAvailableForTypes(lxThemedObjectTypes({totButton})));
    EXPECT_FALSE(cache.ThemeAvailableFor(totButton));
    EXPECT_EQ(cache.OpenThemeHandle(totButton), 0u);
    EXPECT_EQ(cache.CloseThemeHandle(totButton), TlxThemeCache::kThemesUnavailable);
    // The cache has to answer all the calls above without trying to open a class.
    EXPECT_TRUE(library.opened_lists.empty());
  }
}

TEST(ThemeCacheTest, SwitchingThemesOffByTheUserShowsAfterTheChange) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  ASSERT_NE(cache.OpenThemeHandle(totButton), 0u);
  library.active = false;
  cache.ThemeChanged();
  EXPECT_FALSE(cache.ThemesActive());
  EXPECT_FALSE(cache.ThemeAvailableFor(totButton));
  // The handle opened while themes were on has to be closed by the change even though the library
  // already reports themes as inactive.
  EXPECT_TRUE(library.open_handles.empty());
  library.active = true;
  cache.ThemeChanged();
  EXPECT_TRUE(cache.ThemeAvailableFor(totButton));
}

TEST(ThemeCacheTest, ClosingOneTypeReportsWhatHappened) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  EXPECT_EQ(cache.CloseThemeHandle(totEdit), TlxThemeCache::kClosedNothing);
  // The list differs in case from the type's own name, so the last check can tell a remembered
  // EDIT from a fresh Edit.
  cache.OpenThemeHandle(totEdit, u"EDIT");
  EXPECT_EQ(cache.CloseThemeHandle(totEdit), 0);
  EXPECT_TRUE(library.open_handles.empty());
  // The class list went with the handle.
  cache.OpenThemeHandle(totEdit);
  EXPECT_EQ(library.opened_lists.back(), u"Edit");
}

TEST(ThemeCacheTest, TheCacheClosesItsHandlesWhenItGoes) {
  FakeThemeLibrary library;
  {
    // The inner scope destroys the cache before the library, so the closes made on the way out are
    // still recorded and can be checked below.
    TlxThemeCache cache(library);
    cache.OpenThemeHandle(totButton);
    cache.OpenThemeHandle(totWindow);
  }
  EXPECT_TRUE(library.open_handles.empty());
  EXPECT_EQ(library.closed_handles.size(), 2u);
}

TEST(ThemeChangedNotificatorTest, ListenersAreToldInTheOrderTheyJoinedUntilTheyLeave) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  std::vector<int> told;
  TlxThemeChangedNotificator first(cache);
  first.OnThemeChanged = [&] { told.push_back(1); };
  auto second = std::make_unique<TlxThemeChangedNotificator>(cache);
  second->OnThemeChanged = [&] { told.push_back(2); };
  // Joins without a callback, so both rounds must pass over it rather than fail.
  TlxThemeChangedNotificator unassigned(cache);

  cache.ThemeChanged();
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  // Destroying a notificator takes it off the list, so the second round adds only a 1.
  second.reset();
  cache.ThemeChanged();
  EXPECT_EQ(told, (std::vector<int>{1, 2, 1}));
}

TEST(ThemeChangedNotificatorTest, ARaisingListenerStopsTheRoundAfterTheCacheIsCleared) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  cache.OpenThemeHandle(totTab);
  std::vector<int> told;
  TlxThemeChangedNotificator first(cache);
  first.OnThemeChanged = [&] {
    told.push_back(1);
    throw std::runtime_error("listener failed");
  };
  TlxThemeChangedNotificator second(cache);
  second.OnThemeChanged = [&] { told.push_back(2); };

  // The handles are closed before anyone is told, so the tab handle is gone although the first
  // listener throws. The exception reaches the caller, and second is never told.
  EXPECT_THROW(cache.ThemeChanged(), std::runtime_error);
  EXPECT_EQ(told, std::vector<int>{1});
  EXPECT_TRUE(library.open_handles.empty());
}

TEST(ThemeChangedNotificatorTest, AListenerMayFreeAnotherWhileBeingTold) {
  FakeThemeLibrary library;
  TlxThemeCache cache(library);
  std::vector<int> told;
  // This one joins before first, so despite the names a round runs second, first, third.
  auto second = std::make_unique<TlxThemeChangedNotificator>(cache);
  TlxThemeChangedNotificator first(cache);
  second->OnThemeChanged = [&] { told.push_back(2); };
  TlxThemeChangedNotificator third(cache);
  third.OnThemeChanged = [&] { told.push_back(3); };
  first.OnThemeChanged = [&] { second.reset(); };
  cache.ThemeChanged();  // second is told first, then freed by first
  // The 3 shows that freeing a listener in mid-round neither skips the one after it nor ends the
  // round.
  EXPECT_EQ(told, (std::vector<int>{2, 3}));
  cache.ThemeChanged();
  EXPECT_EQ(told, (std::vector<int>{2, 3, 3}));
}

TEST(ThemeChangedNotificatorTest, WithoutALibraryNoOneJoinsAndListenersMayOutliveTheCache) {
  FakeThemeLibrary missing;
  missing.loaded = false;
  bool told = false;
  {
    TlxThemeCache cache(missing);
    TlxThemeChangedNotificator listener(cache);
    listener.OnThemeChanged = [&] { told = true; };
    cache.ThemeChanged();
  }
  EXPECT_FALSE(told);

  FakeThemeLibrary library;
  auto cache = std::make_unique<TlxThemeCache>(library);
  TlxThemeChangedNotificator survivor(*cache);
  // The cache goes before its listener here, so the notificator's destructor at the end of the
  // test must not reach back into it.
  cache.reset();  // the listener lets go quietly when it goes later
}

}  // namespace
