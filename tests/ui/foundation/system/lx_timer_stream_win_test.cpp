// A timer in a form description: its settings and its handler read back,
// the handler fires bound to the form's method, and a read that fails after
// the timer was made leaves no timer and no system timer behind.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/lx_timer_win.h"
#include "ui/foundation/system/message_window_win.h"
#include "tests/support/form_text.h"

namespace lx_timer_stream_win_test {

class TTimerForm : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TTimerForm>();
    p.Method("TimerTick", &TTimerForm::TimerTick);
  }
  static constexpr TClass kClass{"TTimerForm", &TComponent::kClass, &ConstructInstance<TTimerForm>,
                                 &TTimerForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TComponent::TComponent;

  void TimerTick(TObject* sender) {
    ++ticks;
    last_sender = sender;
  }
  int ticks = 0;
  TObject* last_sender = nullptr;
};

class TimerStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxStartFoundationModule();
    RegisterStreamableClasses({&TTimerForm::kClass, &TlxTimer::kClass});
  }
  void TearDown() override {
    UnRegisterStreamableClass(TTimerForm::kClass);
    lxEndFoundationModule();
  }

  static std::string Binary(const std::string& text) { return test_support::FormTextToBinary(text); }
  static std::string Text(TComponent& component) { return test_support::ComponentToFormText(component); }
};

TEST_F(TimerStreamTest, SettingsAndHandlerReadBackAndTheHandlerFires) {
  const std::string text =
      "object Form1: TTimerForm\n"
      "  object Timer1: TlxTimer\n"
      "    Interval = 10\n"
      "    OnTimer = TimerTick\n"
      "  end\n"
      "  object Timer2: TlxTimer\n"
      "    Enabled = False\n"
      "    OnTimer = TimerTick\n"
      "  end\n"
      "end\n";
  TTimerForm form(nullptr);
  TStringStream stream(Binary(text));
  stream.ReadComponent(&form);
  auto* ticking = static_cast<TlxTimer*>(form.FindComponent("Timer1"));
  auto* stopped = static_cast<TlxTimer*>(form.FindComponent("Timer2"));
  ASSERT_NE(ticking, nullptr);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(ticking->Interval(), 10u);
  EXPECT_TRUE(ticking->Running());
  EXPECT_FALSE(stopped->Enabled());
  EXPECT_FALSE(stopped->Running());
  ASSERT_TRUE(test_support::PumpUntil([&] { return form.ticks >= 1; }));
  EXPECT_EQ(form.last_sender, ticking);
  EXPECT_EQ(Text(form), text);
}

// A timer is made and started, then a later value fails the read: the
// timer goes with the read, so no tick arrives for it afterwards.
TEST_F(TimerStreamTest, AFailedReadLeavesNoTimerBehind) {
  TTimerForm form(nullptr);
  TStringStream stream(
      Binary("object Form1: TTimerForm\n"
             "  object Timer1: TlxTimer\n"
             "    Interval = 10\n"
             "    OnTimer = TimerTick\n"
             "  end\n"
             "  object Timer2: TlxTimer\n"
             "    Interval = 'oft'\n"
             "  end\n"
             "end\n"));
  try {
    stream.ReadComponent(&form);
    ADD_FAILURE() << "read";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Invalid property value for Timer2.Interval: 'oft'");
  }
  EXPECT_EQ(form.ComponentCount(), 0);
  // Three of the made timer's intervals: a tick it left set would be due.
  Sleep(30);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(form.ticks, 0);
}

}  // namespace lx_timer_stream_win_test
