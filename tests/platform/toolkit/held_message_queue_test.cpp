// The held messages' queue on its own: what a merged place tells the
// default procedure, and that entries come back in order with their copies.
#include "platform/toolkit/held_message_queue.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace held_message_queue_test {

using held_messages::kPlaceKeptClientPlace;
using held_messages::kPlaceKeptClientSize;
using held_messages::MergePlace;
using held_messages::TCopiedData;
using held_messages::THeldCopy;
using held_messages::THeldEntry;
using held_messages::THeldKind;
using held_messages::THeldQueue;

// The flags the system gives the record of each kind of change.
constexpr UINT kResize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | kPlaceKeptClientPlace;
// A set bit in these records says that something did not change. A merged record may therefore
// keep such a bit only where both records have it: kResize and kMove together lose both client
// bits, and WM_SIZE and WM_MOVE both follow.
constexpr UINT kMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | kPlaceKeptClientSize;
// A frame measured again: neither the size nor the place changed.
constexpr UINT kFrameStep = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                            kPlaceKeptClientSize | kPlaceKeptClientPlace;

// The number is just a value to tell windows apart and names no real window.
HWND FakeWindow(uintptr_t number) { return reinterpret_cast<HWND>(number); }

TEST(HeldPlaceMergeTest, TheMergedPlaceSaysEveryChangeEitherMade) {
  struct TCase {
    const char* name;
    UINT earlier;
    UINT later;
    bool sizes;  // WM_SIZE follows
    bool moves;  // WM_MOVE follows
    UINT shown;  // show or hide flag the merged record keeps
  };
  // The last row merges the move in the later record but not its hide flag, so the expected flag
  // is 0. In the row before it, the show comes from the earlier record and must survive.
  const TCase cases[] = {
      {"two resizes", kResize, kResize, true, false, 0},
      {"a move, then a resize", kMove, kResize, true, true, 0},
      {"a resize, then a move", kResize, kMove, true, true, 0},
      {"a resize, then its frame measured again", kResize, kFrameStep, true, false, 0},
      {"a frame step, then a move", kFrameStep, kMove, false, true, 0},
      {"a held show, then the thread's own move", kMove | SWP_SHOWWINDOW, kMove, false, true, SWP_SHOWWINDOW},
      {"a resize, then a hide: the hide stays its own", kResize, kMove | SWP_HIDEWINDOW, true, true, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Each coordinate and size differs between the two records, so the result shows which one a
    // value came from. MergePlace changes the earlier record in place.
    WINDOWPOS earlier{nullptr, nullptr, 10, 20, 300, 200, test.earlier};
    const WINDOWPOS later{nullptr, nullptr, 30, 40, 350, 230, test.later};
    MergePlace(earlier, later);
    EXPECT_EQ((earlier.flags & kPlaceKeptClientSize) == 0, test.sizes);
    EXPECT_EQ((earlier.flags & kPlaceKeptClientPlace) == 0, test.moves);
    EXPECT_EQ(earlier.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW), test.shown);
    // The newest of what changed.
    EXPECT_EQ(earlier.cx, (test.later & SWP_NOSIZE) == 0 ? 350 : 300);
    // For a resize followed by a move, the later record has SWP_NOSIZE, so the width stays 300
    // while x becomes 30.
    EXPECT_EQ(earlier.x, (test.later & SWP_NOMOVE) == 0 ? 30 : 10);
  }
}

// Three kinds of entry go in: plain messages without a copy, a text and a block of data. They must
// come out in the same order, each with its own copy.
TEST(HeldMessageQueueTest, KeepsProgramMessagesInOrderAndGivesEachCopyBack) {
  THeldQueue queue;
  const HWND window = FakeWindow(0x100);
  for (WPARAM number = 0; number < 3; ++number)
    EXPECT_TRUE(queue.Add({window, WM_APP, THeldKind::kMessage, number, static_cast<LPARAM>(number * 10)}));
  EXPECT_TRUE(queue.Add({window, WM_SETTEXT, THeldKind::kText}, THeldCopy(std::optional<std::u16string>(u"Neu"))));
  EXPECT_TRUE(
      queue.Add({window, WM_COPYDATA, THeldKind::kCopyData}, THeldCopy(TCopiedData{42, {std::byte{1}, std::byte{2}}})));
  EXPECT_EQ(queue.Count(), 5u);

  for (WPARAM number = 0; number < 3; ++number) {
    const auto taken = queue.TakeNext();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->entry.wparam, number);
    EXPECT_EQ(taken->entry.lparam, static_cast<LPARAM>(number * 10)) << "a program message keeps its parameters";
    EXPECT_FALSE(taken->copy);
  }
  const auto text = queue.TakeNext();
  ASSERT_TRUE(text && text->copy);
  EXPECT_EQ(std::get<std::optional<std::u16string>>(*text->copy), u"Neu");
  const auto data = queue.TakeNext();
  ASSERT_TRUE(data && data->copy);
  EXPECT_EQ(std::get<TCopiedData>(*data->copy).tag, 42u);
  EXPECT_EQ(std::get<TCopiedData>(*data->copy).data.size(), 2u);
  // An empty queue answers with nothing instead of waiting.
  EXPECT_FALSE(queue.TakeNext());
  // The peak is the largest count reached and stays at 5 although the queue is now empty.
  EXPECT_EQ(queue.Peak(), 5u);
}

TEST(HeldMessageQueueTest, ResizesMergeOnlyWhereNothingBetweenDependsOnTheOrder) {
  THeldQueue queue;
  const HWND window = FakeWindow(0x100);
  // Add returns true when the record gets an entry of its own and false when it was merged into
  // one already held.
  const auto resize = [&](int32_t width, UINT flags = kResize) {
    return queue.Add({window, WM_WINDOWPOSCHANGED, THeldKind::kWindowPos},
                     THeldCopy(WINDOWPOS{window, nullptr, 0, 0, width, 200, flags}));
  };
  EXPECT_TRUE(resize(310));
  EXPECT_FALSE(resize(320)) << "merged into the first";
  EXPECT_TRUE(queue.Add({window, WM_APP, THeldKind::kMessage}));
  EXPECT_TRUE(resize(330)) << "a program message between keeps them apart";
  EXPECT_TRUE(resize(340, kMove | SWP_SHOWWINDOW)) << "a show is its own";
  // The thread's own resize heard at once: every held one takes its size,
  // the show keeps its own flag.
  queue.NoteResizeHeard(window, WINDOWPOS{window, nullptr, 5, 5, 355, 200, SWP_NOZORDER | SWP_NOACTIVATE});

  std::vector<WINDOWPOS> places;
  // Four entries come out. The program message has no copy and is passed over, which leaves three
  // places: the merged 310 and 320, then 330, then the show.
  while (const auto taken = queue.TakeNext())
    if (taken->copy)
      places.push_back(std::get<WINDOWPOS>(*taken->copy));
  ASSERT_EQ(places.size(), 3u);
  for (const WINDOWPOS& place : places)
    EXPECT_EQ(place.cx, 355);
  EXPECT_EQ(places[0].flags & SWP_SHOWWINDOW, 0u);
  EXPECT_EQ(places[2].flags & SWP_SHOWWINDOW, static_cast<UINT>(SWP_SHOWWINDOW));
}

}  // namespace held_message_queue_test
