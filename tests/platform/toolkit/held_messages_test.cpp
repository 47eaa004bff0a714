// A form whose thread answers another thread's messages under a hold: the
// sender gets its answer at once, the form's handlers get the message once
// the thread takes its messages again, with what the sender pointed at
// copied and in the order the messages came.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/toolkit/held_messages.h"
#include "platform/toolkit/panel.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/message_pump.h"

namespace held_messages_test {

// What the form's handlers were given.
struct THeard {
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  bool under_hold = false;
  std::u16string text;     // WM_SETTEXT, WM_SETTINGCHANGE
  int32_t width = -1;      // WM_WINDOWPOSCHANGED that sizes
  ULONG_PTR copy_tag = 0;  // WM_COPYDATA
  std::string copy_data;
};

// What the sending thread got back.
struct TSent {
  LRESULT reply = 0;
  std::u16string text;
};

const UINT kProgramMessage = RegisterWindowMessageW(L"Lumar held message test");
// The form's handlers answer it with kAskedAnswer.
const UINT kAskedMessage = RegisterWindowMessageW(L"Lumar held message test: asked");
constexpr LRESULT kAskedAnswer = 42;

// The cases' checks read the fixture: its parts are public.
class HeldMessagesTest : public ::testing::Test {
 public:
  void SetUp() override {
    form_ = form_fixture::MakeForm<TForm>(300, 200);
    form_->SetCaption("Alt");
    panel_ = new TPanel(form_.get());
    panel_->SetParent(form_.get());
    panel_->SetAlign(alClient);
    form_->OnClose = [this](TObject*, TCloseAction& action) {
      ++closes_;
      action = caNone;
    };
    form_->OnPaint = [this](TObject*) { ++paints_; };
    const std::function<void(TMessage&)> standard = form_->WindowProc;
    form_->WindowProc = [this, standard](TMessage& message) {
      Note(message);
      if (message.Msg == kAskedMessage) {
        message.Result = kAskedAnswer;
        return;
      }
      standard(message);
    };
    form_->Show();
    form_fixture::Pump();
  }

  HWND Window() const { return form_->Handle(); }
  // The form's messages on its way out still reach the note taker.
  void TearDown() override { form_.reset(); }

  // Runs `send` on another thread while this one answers, under a hold,
  // what it sends.
  TSent SendUnderHold(const std::function<TSent(HWND form)>& send) {
    TSent sent;
    const HWND window = Window();
    test_support::RunOnOtherThreadWhile([&] { sent = send(window); }, [] { AnswerSentMessagesUnderHold(); });
    return sent;
  }

  // The handlers' messages of one kind.
  std::vector<THeard> HeardOf(UINT message) const {
    std::vector<THeard> of;
    for (const THeard& heard : heard_)
      if (heard.message == message)
        of.push_back(heard);
    return of;
  }
  // The widths the handlers heard, in order.
  std::vector<int32_t> WidthsHeard() const {
    std::vector<int32_t> widths;
    for (const THeard& heard : HeardOf(WM_WINDOWPOSCHANGED))
      if (heard.width >= 0)
        widths.push_back(heard.width);
    return widths;
  }
  // Runs `send` on another thread while this one takes sent messages with
  // no hold and no message loop, as between a load's end and the loop's
  // next round.
  void SendOutsideHold(const std::function<void(HWND form)>& send) {
    const HWND window = Window();
    test_support::RunOnOtherThreadWhile([&] { send(window); },
                                        [] {
                                          MSG message;
                                          PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
                                        });
  }
  bool AnyHeardUnderHold() const {
    for (const THeard& heard : heard_)
      if (heard.under_hold)
        return true;
    return false;
  }

  form_fixture::FormPtr<TForm> form_;
  TPanel* panel_ = nullptr;
  int32_t closes_ = 0;
  int32_t paints_ = 0;
  std::vector<THeard> heard_;
  // Runs in the handlers of each message, after it is noted.
  std::function<void(const TMessage&)> on_heard_;

 private:
  void Note(const TMessage& message) {
    THeard heard{message.Msg, message.WParam, message.LParam, SentMessagesHeld()};
    if ((message.Msg == WM_SETTEXT || message.Msg == WM_SETTINGCHANGE) && message.LParam != 0)
      heard.text = reinterpret_cast<const char16_t*>(message.LParam);
    if (message.Msg == WM_WINDOWPOSCHANGED) {
      const auto* place = reinterpret_cast<const WINDOWPOS*>(message.LParam);
      if ((place->flags & SWP_NOSIZE) == 0)
        heard.width = place->cx;
    }
    if (message.Msg == WM_COPYDATA) {
      const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
      heard.copy_tag = record->dwData;
      heard.copy_data.assign(static_cast<const char*>(record->lpData), record->cbData);
    }
    heard_.push_back(std::move(heard));
    if (on_heard_)
      on_heard_(message);
  }
};

struct THeldCase {
  const char* name;
  // On the other thread; what the sender pointed at is changed once the
  // send returns, as a sender's stack or buffer would be.
  std::function<TSent(HWND form)> send;
  LRESULT reply;
  // The message the handlers get afterwards; 0 for none.
  UINT handed_over;
  std::function<void(HeldMessagesTest& test, const TSent& sent)> check_after;
  // Before the message loop ran again, if there is more to see then.
  std::function<void(HeldMessagesTest& test)> check_held = nullptr;
};

struct HeldMessagesCaseTest : HeldMessagesTest {
  void Run(const THeldCase& held) {
    SCOPED_TRACE(held.name);
    heard_.clear();
    const TSent sent = SendUnderHold(held.send);
    EXPECT_EQ(sent.reply, held.reply);
    if (held.handed_over != 0) {
      EXPECT_TRUE(HeardOf(held.handed_over).empty()) << "the handlers got the message under the hold";
    }
    if (held.check_held)
      held.check_held(*this);
    form_fixture::Pump();
    EXPECT_FALSE(AnyHeardUnderHold());
    if (held.handed_over != 0) {
      EXPECT_FALSE(HeardOf(held.handed_over).empty());
    }
    held.check_after(*this, sent);
  }
};

TEST_F(HeldMessagesCaseTest, EachKindOfMessageIsAnsweredAtOnceAndHandedOverAfterTheHold) {
  const THeldCase cases[] = {
      {"a program's own message", [](HWND form) { return TSent{SendMessageW(form, kProgramMessage, 7, 9)}; }, 0,
       kProgramMessage,
       [](HeldMessagesTest& test, const TSent&) {
         ASSERT_EQ(test.HeardOf(kProgramMessage).size(), 1u);
         EXPECT_EQ(test.HeardOf(kProgramMessage).at(0).wparam, 7u);
       }},
      {"the window's text asked for: answered by the window itself",
       [](HWND form) {
         char16_t buffer[16]{};
         const LRESULT length = SendMessageW(form, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer));
         return TSent{length, buffer};
       },
       3, 0, [](HeldMessagesTest&, const TSent& sent) { EXPECT_EQ(sent.text, u"Alt"); }},
      {"a new text, copied",
       [](HWND form) {
         std::u16string text = u"Neu";
         const LRESULT set = SendMessageW(form, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
         text.assign(u"XXX");
         return TSent{set};
       },
       TRUE, WM_SETTEXT,
       [](HeldMessagesTest& test, const TSent&) {
         EXPECT_EQ(test.HeardOf(WM_SETTEXT).at(0).text, u"Neu");
         EXPECT_EQ(test.form_->Caption(), "Neu");
       }},
      {"data copied to the form, copied again",
       [](HWND form) {
         std::string data = "Größe";
         COPYDATASTRUCT record{42, static_cast<DWORD>(data.size()), data.data()};
         const LRESULT taken = SendMessageW(form, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
         data.assign(data.size(), 'x');
         record.dwData = 0;
         return TSent{taken};
       },
       TRUE, WM_COPYDATA,
       [](HeldMessagesTest& test, const TSent&) {
         const THeard heard = test.HeardOf(WM_COPYDATA).at(0);
         EXPECT_EQ(heard.copy_tag, 42u);
         EXPECT_EQ(heard.copy_data, "Größe");
       }},
      {"a changed setting with its section, copied",
       [](HWND form) {
         std::u16string section = u"intl";
         SendMessageW(form, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(section.c_str()));
         section.assign(u"xxxx");
         return TSent{};
       },
       0, WM_SETTINGCHANGE,
       [](HeldMessagesTest& test, const TSent&) { EXPECT_EQ(test.HeardOf(WM_SETTINGCHANGE).at(0).text, u"intl"); }},
      {"system colours changed", [](HWND form) { return TSent{SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0)}; }, 0,
       WM_SYSCOLORCHANGE, [](HeldMessagesTest&, const TSent&) {}},
      {"a close, which the default procedure would end the window with",
       [](HWND form) { return TSent{SendMessageW(form, WM_CLOSE, 0, 0)}; }, 0, WM_CLOSE,
       [](HeldMessagesTest& test, const TSent&) {
         EXPECT_EQ(test.closes_, 1);
         EXPECT_TRUE(IsWindow(test.Window()));
       }},
      {"a resize: the form and what it aligns end at the new size",
       [](HWND form) {
         SetWindowPos(form, nullptr, 0, 0, 333, 222, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         return TSent{};
       },
       0, WM_WINDOWPOSCHANGED,
       [](HeldMessagesTest& test, const TSent&) {
         EXPECT_EQ(test.form_->Width(), 333);
         EXPECT_EQ(test.form_->Height(), 222);
         EXPECT_EQ(test.panel_->Width(), test.form_->ClientWidth());
         EXPECT_EQ(test.panel_->Height(), test.form_->ClientHeight());
       }},
      {"a paint: the area waits for the message loop",
       [](HWND form) {
         InvalidateRect(form, nullptr, TRUE);
         UpdateWindow(form);
         return TSent{};
       },
       0, 0,
       [](HeldMessagesTest& test, const TSent&) {
         EXPECT_GE(test.paints_, 1);
         EXPECT_FALSE(GetUpdateRect(test.Window(), nullptr, FALSE));
       },
       [](HeldMessagesTest& test) {
         EXPECT_EQ(test.paints_, 0);
         EXPECT_TRUE(GetUpdateRect(test.Window(), nullptr, FALSE));
       }},
  };
  for (const THeldCase& held : cases) {
    paints_ = 0;
    Run(held);
  }
}

// Once the hold is over and before the loop runs, another thread's message
// waits behind the held one, while the thread's own sends go through.
TEST_F(HeldMessagesTest, MessagesFromOtherThreadsWaitBehindTheHeldOnes) {
  SendUnderHold([](HWND form) { return TSent{SendMessageW(form, kProgramMessage, 1, 0)}; });
  ASSERT_TRUE(HeldMessagesWaiting());
  const HWND window = Window();
  SendOutsideHold([](HWND form) { SendMessageW(form, kProgramMessage, 2, 0); });
  SendMessageW(window, kProgramMessage, 3, 0);
  std::vector<WPARAM> order;
  for (const THeard& heard : HeardOf(kProgramMessage))
    order.push_back(heard.wparam);
  EXPECT_EQ(order, std::vector<WPARAM>{3});
  form_fixture::Pump();
  order.clear();
  for (const THeard& heard : HeardOf(kProgramMessage))
    order.push_back(heard.wparam);
  EXPECT_EQ(order, (std::vector<WPARAM>{3, 1, 2}));
  EXPECT_FALSE(HeldMessagesWaiting());
}

void Resize(HWND form, int32_t width) {
  SetWindowPos(form, nullptr, 0, 0, width, 222, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Another thread's SetWindowPos is carried out on the form's own thread
// (the hook's note says "this thread"): once a load returned and its
// resizes still wait, it waits behind them, and the handlers end on the
// window's own size.
TEST_F(HeldMessagesTest, AnotherThreadsResizeAfterHeldResizesIsHeardAfterThem) {
  SendUnderHold([](HWND form) {
    Resize(form, 310);
    Resize(form, 320);
    SendMessageW(form, kProgramMessage, 1, 0);
    Resize(form, 330);
    return TSent{};
  });
  ASSERT_TRUE(HeldMessagesWaiting());
  SendOutsideHold([](HWND form) { Resize(form, 345); });
  EXPECT_TRUE(WidthsHeard().empty()) << "a resize reached the handlers ahead of the held ones";
  form_fixture::Pump();

  const std::vector<int32_t> widths = WidthsHeard();
  ASSERT_FALSE(widths.empty());
  // 310 merged into 320; the program's message keeps 320 and 330 apart;
  // 345, asked for after the load, merged into 330, the last waiting.
  EXPECT_EQ(widths, (std::vector<int32_t>{320, 345}));
  RECT bounds{};
  GetWindowRect(Window(), &bounds);
  EXPECT_EQ(widths.back(), bounds.right - bounds.left);
  EXPECT_EQ(form_->Width(), 345);
  EXPECT_EQ(panel_->Width(), form_->ClientWidth());
  EXPECT_FALSE(AnyHeardUnderHold());
}

// The thread's own resize while held resizes wait is heard at once; the
// held ones hand over its size, not their older one.
TEST_F(HeldMessagesTest, TheThreadsOwnResizeWhileResizesWaitLeavesNoOlderSizeLast) {
  SendUnderHold([](HWND form) {
    Resize(form, 310);
    return TSent{};
  });
  ASSERT_TRUE(HeldMessagesWaiting());
  Resize(Window(), 355);
  EXPECT_EQ(WidthsHeard(), std::vector<int32_t>{355});
  form_fixture::Pump();
  EXPECT_EQ(WidthsHeard().back(), 355);
  EXPECT_EQ(form_->Width(), 355);
}

// Floods of notifications merge while only notifications and resizes wait
// between them; a program's message between keeps them apart, and
// settings of other sections stay apart.
TEST_F(HeldMessagesTest, FloodsOfNotificationsMergeWhereNothingBetweenDependsOnThem) {
  SendUnderHold([](HWND form) {
    for (int32_t round = 0; round < 50; ++round) {
      SendMessageW(form, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(u"intl"));
      SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
      SendMessageW(form, WM_THEMECHANGED, 0, 0);
      Resize(form, 300 + round);
    }
    SendMessageW(form, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(u"Policy"));
    SendMessageW(form, kProgramMessage, 1, 0);
    SendNotifyMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
    SendMessageW(form, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(u"intl"));
    return TSent{};
  });
  EXPECT_LE(HeldMessageCount(), 12u);
  form_fixture::Pump();

  std::vector<std::u16string> sections;
  for (const THeard& heard : HeardOf(WM_SETTINGCHANGE))
    sections.push_back(heard.text);
  EXPECT_EQ(sections, (std::vector<std::u16string>{u"intl", u"Policy", u"intl"}));
  EXPECT_EQ(HeardOf(WM_SYSCOLORCHANGE).size(), 2u);
  EXPECT_EQ(HeardOf(WM_THEMECHANGED).size(), 1u);
  EXPECT_EQ(WidthsHeard(), std::vector<int32_t>{349});
  // The order: the merged notifications, then the program's message, then
  // what came after it.
  std::vector<UINT> order;
  for (const THeard& heard : heard_)
    if (heard.message == kProgramMessage || heard.message == WM_SYSCOLORCHANGE)
      order.push_back(heard.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOLORCHANGE, kProgramMessage, WM_SYSCOLORCHANGE}));
  EXPECT_EQ(form_->Width(), 349);
}

// A sender that never stops: each pass of answers still ends (the sender
// waits for each answer), and the program's messages are handed over
// whole and in order.
TEST_F(HeldMessagesTest, APassOfAnswersEndsWhileASenderStillSends) {
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};
  std::atomic<WPARAM> sent{0};
  const HWND window = Window();
  std::thread sender([&] {
    while (!stop) {
      SendMessageW(window, kProgramMessage, sent, 0);
      ++sent;
    }
    finished = true;
  });
  int32_t passes = 0;
  while (passes < 20 || sent < 3) {
    AnswerSentMessagesUnderHold();
    ++passes;
  }
  // Each pass above returned while the sender kept sending.
  stop = true;
  while (!finished)
    AnswerSentMessagesUnderHold();
  sender.join();
  EXPECT_TRUE(HeardOf(kProgramMessage).empty());
  form_fixture::Pump();

  std::vector<WPARAM> order;
  for (const THeard& heard : HeardOf(kProgramMessage))
    order.push_back(heard.wparam);
  ASSERT_EQ(order.size(), sent.load());
  for (size_t index = 0; index < order.size(); ++index)
    EXPECT_EQ(order[index], index);
  EXPECT_FALSE(AnyHeardUnderHold());
}

void SetSize(HWND form, int32_t width, int32_t height) {
  SetWindowPos(form, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveTo(HWND form, int32_t x, int32_t y) {
  SetWindowPos(form, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area's size and place as WM_SIZE and WM_MOVE give them.
LPARAM ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return MAKELPARAM(client.right, client.bottom);
}
LPARAM ClientPlace(HWND window) {
  POINT origin{};
  ClientToScreen(window, &origin);
  return MAKELPARAM(origin.x, origin.y);
}

// Another thread's resizes and moves during a load reach the handlers with
// the WM_SIZE and WM_MOVE the system would have sent, merged or not: the
// window's client size and place as they are.
TEST_F(HeldMessagesTest, HeldResizesAndMovesAreHeardWithTheirSizeAndMoveMessages) {
  struct TCase {
    const char* name;
    std::function<void(HWND form)> during_load;  // on the other thread
    std::function<void(HWND form)> after_load;   // on the form's thread, while they wait
    bool moves;
  };
  const TCase cases[] = {
      {"another thread's resize alone", [](HWND form) { SetSize(form, 350, 230); }, nullptr, false},
      {"two resizes, merged",
       [](HWND form) {
         SetSize(form, 340, 220);
         SetSize(form, 352, 232);
       },
       nullptr, false},
      {"a move, then a resize",
       [](HWND form) {
         MoveTo(form, 40, 50);
         SetSize(form, 354, 234);
       },
       nullptr, true},
      {"a resize, then a move",
       [](HWND form) {
         SetSize(form, 356, 236);
         MoveTo(form, 60, 70);
       },
       nullptr, true},
      {"a held resize, then the thread's own move", [](HWND form) { SetSize(form, 358, 238); },
       [](HWND form) { MoveTo(form, 80, 90); }, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    heard_.clear();
    SendUnderHold([&](HWND form) {
      test.during_load(form);
      return TSent{};
    });
    EXPECT_TRUE(HeardOf(WM_SIZE).empty());
    if (test.after_load)
      test.after_load(Window());
    form_fixture::Pump();

    const std::vector<THeard> sizes = HeardOf(WM_SIZE);
    ASSERT_FALSE(sizes.empty()) << "the size reached the handlers without WM_SIZE";
    EXPECT_EQ(sizes.back().lparam, ClientSize(Window()));
    const std::vector<THeard> moves = HeardOf(WM_MOVE);
    EXPECT_EQ(!moves.empty(), test.moves);
    if (!moves.empty()) {
      EXPECT_EQ(moves.back().lparam, ClientPlace(Window()));
    }
    RECT bounds{};
    GetWindowRect(Window(), &bounds);
    EXPECT_EQ(form_->Width(), bounds.right - bounds.left);
    EXPECT_EQ(panel_->Height(), form_->ClientHeight());
    EXPECT_FALSE(AnyHeardUnderHold());
  }
}

// What the test's hook and plain window procedure ask the form, and where.
HWND g_asked_form = nullptr;
LRESULT g_hook_answer = 0;
const UINT kTriggerMessage = RegisterWindowMessageW(L"Lumar held message test: trigger");

LRESULT CALLBACK AskingHook(int code, WPARAM from_this_thread, LPARAM sent) {
  const auto* record = reinterpret_cast<const CWPSTRUCT*>(sent);
  if (code == HC_ACTION && record->message == kTriggerMessage)
    g_hook_answer = SendMessageW(g_asked_form, kAskedMessage, 0, 0);
  return CallNextHookEx(nullptr, code, from_this_thread, sent);
}

LRESULT CALLBACK AskingWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTriggerMessage)
    return SendMessageW(g_asked_form, kAskedMessage, 0, 0);
  return DefWindowProcW(window, message, wparam, lparam);
}

// A window of the thread that is not the toolkit's.
class TPlainWindow {
 public:
  TPlainWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &AskingWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);
    window_ = CreateWindowW(kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~TPlainWindow() { DestroyWindow(window_); }
  TPlainWindow(const TPlainWindow&) = delete;
  TPlainWindow& operator=(const TPlainWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  static constexpr const wchar_t* kClassName = L"LumarHeldMessageTestPlain";
  HWND window_ = nullptr;
};

// While held messages wait, the thread's own send to its form, from a hook
// or a window procedure that is not the toolkit's, inside another thread's
// send, is answered by the form's handlers; the other thread's message
// itself still waits behind the held ones.
TEST_F(HeldMessagesTest, TheThreadsOwnSendInsideAnotherThreadsSendIsAnsweredByItsHandlers) {
  enum class TFrom { kHookMadeBefore, kHookMadeAfter, kForeignProcedure };
  const struct {
    const char* name;
    TFrom from;
  } cases[] = {{"a hook made before the held messages", TFrom::kHookMadeBefore},
               {"a hook made while they wait", TFrom::kHookMadeAfter},
               {"a window procedure that is not the toolkit's", TFrom::kForeignProcedure}};
  const TPlainWindow plain;
  ASSERT_NE(plain.Handle(), nullptr);
  g_asked_form = Window();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    heard_.clear();
    g_hook_answer = 0;
    HHOOK hook = nullptr;
    const auto make_hook = [&] {
      hook = SetWindowsHookExW(WH_CALLWNDPROC, &AskingHook, nullptr, GetCurrentThreadId());
    };
    if (test.from == TFrom::kHookMadeBefore)
      make_hook();
    SendUnderHold([](HWND form) { return TSent{SendMessageW(form, kProgramMessage, 1, 0)}; });
    ASSERT_TRUE(HeldMessagesWaiting());
    if (test.from == TFrom::kHookMadeAfter)
      make_hook();

    LRESULT reply = 0;
    const HWND target = test.from == TFrom::kForeignProcedure ? plain.Handle() : Window();
    SendOutsideHold([&](HWND) { reply = SendMessageW(target, kTriggerMessage, 0, 0); });
    if (hook != nullptr)
      UnhookWindowsHookEx(hook);

    EXPECT_EQ(test.from == TFrom::kForeignProcedure ? reply : g_hook_answer, kAskedAnswer);
    EXPECT_EQ(HeardOf(kAskedMessage).size(), 1u);
    EXPECT_TRUE(HeardOf(kProgramMessage).empty());
    EXPECT_TRUE(HeardOf(kTriggerMessage).empty()) << "another thread's message went ahead of the held ones";
    form_fixture::Pump();
    EXPECT_EQ(HeardOf(kProgramMessage).size(), 1u);
    EXPECT_EQ(HeardOf(kTriggerMessage).size(), test.from == TFrom::kForeignProcedure ? 0u : 1u);
    EXPECT_EQ(HeardOf(kAskedMessage).size(), 1u);
  }
}

// While the held messages are handed over, a handler that waits and takes
// another thread's message meanwhile does not let it go ahead of the held
// messages still to come, whether the message loop hands them over or a
// loop inside a handler of another thread's message does (that handler
// ran a load first), while the handed-over handler's own send is answered
// by the form's handlers.
TEST_F(HeldMessagesTest, AnotherThreadsMessageWhileAReplayedHandlerWaitsComesAfterTheRest) {
  const struct {
    const char* name;
    bool inside_send;
    std::vector<WPARAM> order;
  } cases[] = {{"handed over by the message loop", false, {1, 2, 3}},
               {"handed over inside another thread's send", true, {100, 1, 2, 3}}};
  constexpr WPARAM kOuterMessage = 100;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    heard_.clear();
    size_t held_by_the_load = 0;
    LRESULT own_send_answer = 0;
    const auto load_then_loop = [&] {
      SendUnderHold([](HWND form) {
        SendMessageW(form, kProgramMessage, 1, 0);
        SendMessageW(form, kProgramMessage, 2, 0);
        return TSent{};
      });
      held_by_the_load = HeldMessageCount();
      form_fixture::Pump();
    };
    on_heard_ = [&](const TMessage& message) {
      if (message.Msg != kProgramMessage)
        return;
      if (message.WParam == kOuterMessage)
        load_then_loop();
      if (message.WParam != 1)
        return;
      SendOutsideHold([](HWND form) { SendMessageW(form, kProgramMessage, 3, 0); });
      own_send_answer = SendMessageW(Window(), kAskedMessage, 0, 0);
    };
    if (test.inside_send)
      SendOutsideHold([](HWND form) { SendMessageW(form, kProgramMessage, kOuterMessage, 0); });
    else
      load_then_loop();
    form_fixture::Pump();
    on_heard_ = nullptr;

    EXPECT_EQ(held_by_the_load, 2u);
    std::vector<WPARAM> order;
    for (const THeard& heard : HeardOf(kProgramMessage))
      order.push_back(heard.wparam);
    EXPECT_EQ(order, test.order);
    EXPECT_EQ(own_send_answer, kAskedAnswer);
    EXPECT_FALSE(HeldMessagesWaiting());
  }
}

}  // namespace held_messages_test
