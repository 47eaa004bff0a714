/*
 * Exercises mouse tracking, which checks the cursor on a timer and calls MouseLeave when it is
 * outside the caller's bounds. Each caller's pointer is the key for starting, asking and stopping.
 * Tests pick bounds around the real cursor to stay inside or kFarAway to be outside, then pump
 * messages until the tracking reacts. The caller classes cover a plain caller, one that answers
 * for its own area, and one that is a TObject and may be freed while tracked.
 */
#include "ui/foundation/system/mouse_tracking_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/message_window_win.h"

namespace {

using test_support::PumpUntil;

// Asks about its own tracking from within MouseLeave, which is the only moment that shows whether
// the caller is told before its timer goes.
class RecordingCaller : public IlxMouseTrackingCaller {
 public:
  void MouseLeave() override {
    ++leaves;
    tracking_at_leave = lxIsMouseTracking(this);
  }
  int leaves = 0;
  bool tracking_at_leave = false;
};

class AreaCaller : public IlxMouseTrackingCaller, public IlxMouseTrackingArea {
 public:
  void MouseLeave() override { ++leaves; }
  // Would claim every point as inside. If a leave still arrives with no question counted, the
  // missing window alone decided it.
  bool ContainsPoint(const TPoint&) override {
    ++questions;
    return true;
  }
  int leaves = 0;
  int questions = 0;
};

// A margin of 50 on each side lets the real cursor move a little during a test without leaving.
TRect BoundsAroundTheCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return TRect(cursor.x - 50, cursor.y - 50, cursor.x + 50, cursor.y + 50);
}

constexpr TRect kFarAway{-30000, -30000, -29990, -29990};

// Tracking needs the foundation module started, whatever earlier tests of
// the program left (a test that ends its own start may have ended it).
class MouseTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override { lxStartFoundationModule(); }
  void TearDown() override { lxEndFoundationModule(); }
};

TEST_F(MouseTrackingTest, StartingTwiceKeepsOneTimer) {
  RecordingCaller caller;
  lxStartMouseTracking(nullptr, BoundsAroundTheCursor(), &caller);
  lxStartMouseTracking(nullptr, BoundsAroundTheCursor(), &caller);
  EXPECT_TRUE(lxIsMouseTracking(&caller));
  // One stop must undo both starts.
  lxStopMouseTracking(&caller);
  EXPECT_FALSE(lxIsMouseTracking(&caller)) << "a second timer would still track";
  lxStopMouseTracking(&caller);  // not tracked: nothing
  EXPECT_EQ(caller.leaves, 0);
}

TEST_F(MouseTrackingTest, CursorOutsideTheBoundsEndsTrackingAfterTellingTheCaller) {
  RecordingCaller caller;
  RecordingCaller other;
  lxStartMouseTracking(nullptr, kFarAway, &caller);
  // The second caller shows that a leave ends only the tracking it belongs to.
  lxStartMouseTracking(nullptr, BoundsAroundTheCursor(), &other);
  ASSERT_TRUE(PumpUntil([&] { return caller.leaves > 0; }));
  EXPECT_EQ(caller.leaves, 1);
  EXPECT_TRUE(caller.tracking_at_leave) << "MouseLeave runs before the timer goes";
  EXPECT_FALSE(lxIsMouseTracking(&caller));
  EXPECT_TRUE(lxIsMouseTracking(&other));
  EXPECT_EQ(other.leaves, 0);
  lxStopMouseTracking(&other);
}

TEST_F(MouseTrackingTest, AreaCallerWithoutAWindowIsOutsideAtOnce) {
  AreaCaller caller;
  lxStartMouseTracking(nullptr, BoundsAroundTheCursor(), &caller);
  ASSERT_TRUE(PumpUntil([&] { return caller.leaves > 0; }));
  EXPECT_EQ(caller.questions, 0) << "no window: the area is not asked";
  EXPECT_FALSE(lxIsMouseTracking(&caller));
}

// A caller that is an object; its leaves are counted outside it, so that
// a call into it after it has gone shows.
class ObjectCaller : public TObject, public IlxMouseTrackingCaller {
 public:
  // The counter belongs to the test, so it can still be read after this object is gone.
  explicit ObjectCaller(int& leaves) : leaves_(leaves) {}
  void MouseLeave() override { ++leaves_; }

 private:
  int& leaves_;
};

TEST_F(MouseTrackingTest, ACallerFreedWhileTrackedIsNotToldAndItsTrackingEnds) {
  int leaves = 0;
  auto caller = std::make_unique<ObjectCaller>(leaves);
  // Taken while the object lives, because converting to the interface may change the address.
  // After the reset the test uses it only as a key.
  IlxMouseTrackingCaller* key = caller.get();
  lxStartMouseTracking(nullptr, kFarAway, key);
  caller.reset();
  ASSERT_TRUE(PumpUntil([&] { return !lxIsMouseTracking(key); }));
  EXPECT_EQ(leaves, 0);
}

TEST_F(MouseTrackingTest, AControlFreedWhileTrackedIsLeftAlone) {
  RecordingCaller caller;
  auto* form = new TForm(nullptr);
  form->SetBounds(-20000, -20000, 100, 100);
  // Creates the window without showing the form, so that tracking starts on a control with a real
  // handle.
  form->HandleNeeded();
  lxStartMouseTracking(form, TRect(0, 0, 10, 10), &caller);
  // Deleted before any message is pumped, so the first check already finds the control gone. The
  // caller still exists and must be told, exactly once.
  delete form;
  ASSERT_TRUE(PumpUntil([&] { return caller.leaves > 0; }));
  EXPECT_EQ(caller.leaves, 1);
  EXPECT_FALSE(lxIsMouseTracking(&caller));
}

TEST_F(MouseTrackingTest, NullCallerIsIgnored) {
  lxStartMouseTracking(nullptr, kFarAway, nullptr);
  EXPECT_FALSE(lxIsMouseTracking(nullptr));
}

}  // namespace
