// A timer slot lets its owner stop or replace the timer from inside the
// timer's own handler without freeing the timer that is running: the
// timer goes only once its handler has returned.
#include <gtest/gtest.h>

#include "ui/foundation/system/timer_slot_win.h"
#include "platform/rtl/component.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace timer_slot_win_test {

// Hears when the watched timer is freed.
class TFreeWatch : public TComponent {
 public:
  TFreeWatch() : TComponent(nullptr) {}
  void Watch(TlxTimer* timer) {
    watched_ = timer;
    freed_ = false;
    // Asks the timer to report its own destruction to this component; without this call
    // Notification would not hear of it and Freed() would stay false.
    FreeNotification(timer);
  }
  bool Freed() const { return freed_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The pointer is only compared, not followed, since the component is being destroyed at this
    // moment.
    if (component == watched_ && operation == opRemove)
      freed_ = true;
  }

 private:
  TComponent* watched_ = nullptr;
  bool freed_ = false;
};

TEST(TimerSlotTest, StoppingInsideTheHandlerFreesTheTimerOnlyAfterIt) {
  TlxTimerSlot slot;
  TFreeWatch watch;
  // Starts as true, so the test also fails when the handler never runs.
  bool freed_inside = true;
  slot.Start(20, [&] {
    slot.Stop();
    freed_inside = watch.Freed();
  });
  TlxTimer* timer = slot.Get();
  ASSERT_NE(timer, nullptr);
  watch.Watch(timer);
  timer->FireTimer();
  EXPECT_FALSE(freed_inside);
  EXPECT_EQ(slot.Get(), nullptr);
  // The pointer is still good here: the slot holds the stopped timer until its next call.
  EXPECT_FALSE(timer->Enabled()) << "kept, but stopped";
  slot.Stop();
  EXPECT_TRUE(watch.Freed());
}

TEST(TimerSlotTest, ReplacingInsideTheHandlerKeepsTheFiringTimerUntilTheNextStart) {
  TlxTimerSlot slot;
  TFreeWatch watch;
  int32_t ticks = 0;
  slot.Start(20, [&] {
    ++ticks;
    // This replaces the handler that is being executed. Its captures are used again on the next
    // line, so the first timer has to outlive the call.
    slot.Start(30, [&] { ticks += 10; });
    EXPECT_FALSE(watch.Freed());
  });
  TlxTimer* first = slot.Get();
  watch.Watch(first);
  first->FireTimer();
  TlxTimer* second = slot.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Interval(), 30u);
  EXPECT_FALSE(watch.Freed());
  second->FireTimer();
  // 1 from the first handler and 10 from the second.
  EXPECT_EQ(ticks, 11);
  slot.Start(40, [] {});
  EXPECT_TRUE(watch.Freed());
}

TEST(TimerSlotTest, AChangedIntervalReachesOnlyTheRunningTimer) {
  TlxTimerSlot slot;
  slot.SetInterval(50);
  EXPECT_EQ(slot.Get(), nullptr) << "nothing starts by it";
  slot.Start(400, [&] { slot.SetInterval(60); });
  TlxTimer* timer = slot.Get();
  ASSERT_NE(timer, nullptr);
  // The 50 set while the slot was empty is not remembered; Start's own interval counts.
  EXPECT_EQ(timer->Interval(), 400u);
  timer->FireTimer();
  EXPECT_EQ(slot.Get(), timer) << "the same timer goes on";
  EXPECT_EQ(timer->Interval(), 60u);
  EXPECT_TRUE(timer->Enabled());
  slot.Stop();
  // With the timer stopped there is nothing to change, and the call must not bring it back.
  slot.SetInterval(70);
  EXPECT_FALSE(slot.Active());
}

}  // namespace timer_slot_win_test
