#include "platform/toolkit/held_messages.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/invariant.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/utility_window.h"

namespace held_messages {

// How a message that goes to the hold is answered.
enum class TAnswer : uint8_t {
  kSystem,                // the default procedure answers; no handler hears of it
  kSystemThenFrame,       // the same, and the frame is measured again afterwards
  kSystemThenFramePaint,  // the same, and the frame is painted again afterwards
  kPaintLater,            // left invalid for the message loop
  kPassOn,                // the window's end: the whole chain, at once
  kHandOver,              // handed over with its parameters as sent
  kHandOverText,          // with a copy of the text its LParam names
  kHandOverCopyData,      // with a copy of the record and its data
  kHandOverWindowPos,     // with a copy of the new place
  kHandOverWhileTrue,     // focus and activation: handed over if still so
};

TAnswer AnswerFor(UINT message) {
  if (message >= WM_USER)
    return TAnswer::kHandOver;
  if ((message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
      (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_KEYLAST) ||
      (message >= WM_IME_SETCONTEXT && message <= WM_IME_KEYUP))
    return TAnswer::kSystem;
  switch (message) {
    // The system's questions.
    case WM_NULL:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETMINMAXINFO:
    case WM_GETOBJECT:
    case WM_NCHITTEST:
    case WM_GETICON:
    case WM_QUERYDRAGICON:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_GETHOTKEY:
    case WM_NOTIFYFORMAT:
    case WM_WINDOWPOSCHANGING:
    case WM_SIZING:
    case WM_MOVING:
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
    case WM_QUERYUISTATE:
    case WM_NCACTIVATE:
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
    case WM_SYNCPAINT:
    case WM_INPUTLANGCHANGEREQUEST:
    // Records that live only for the send and that the hold cannot copy.
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_HELP:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_DEVMODECHANGE:
    case WM_DEVICECHANGE:
    case WM_POWERBROADCAST:
      return TAnswer::kSystem;
    case WM_NCCALCSIZE:
      return TAnswer::kSystemThenFrame;
    case WM_NCPAINT:
      return TAnswer::kSystemThenFramePaint;
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_PRINT:
    case WM_PRINTCLIENT:
      return TAnswer::kPaintLater;
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
      return TAnswer::kPassOn;
    case WM_SETTEXT:
    case WM_SETTINGCHANGE:
      return TAnswer::kHandOverText;
    case WM_COPYDATA:
      return TAnswer::kHandOverCopyData;
    case WM_WINDOWPOSCHANGED:
      return TAnswer::kHandOverWindowPos;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return TAnswer::kHandOverWhileTrue;
    default:
      return TAnswer::kHandOver;
  }
}

// A message as it arrived, to be sent again on the window's own thread,
// which runs the whole chain of its handlers.
struct TSentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;

  // A window freed meanwhile hears nothing, nor one that took its handle
  // on another thread.
  bool WindowStillThere() const {
    return IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
  }
  void Deliver(LPARAM with) const {
    if (WindowStillThere())
      SendMessageW(window, message, wparam, with);
  }
  // A focus or activation change that a later one undid would tell the
  // handlers of a state the window is no longer in.
  bool StillTrue() const {
    TMessage record{message, wparam, lparam, 0};
    switch (message) {
      case WM_SETFOCUS:
        return GetFocus() == window;
      case WM_KILLFOCUS:
        return GetFocus() != window;
      default:
        return TActivateMessage(record).Active() == (GetActiveWindow() == window);
    }
  }
};

// What waits: a message to hand over, an error to report, or a step after
// a question the default procedure answered (which `message` names).
struct TWaiting {
  HWND window = nullptr;
  UINT message = 0;
  bool follow_up = false;
  std::function<void()> run;
};

constexpr UINT kReplayMessage = WM_USER + 1;

LRESULT CALLBACK NoteSender(int code, WPARAM from_this_thread, LPARAM sent);

// This thread's hold.
class THoldState {
 public:
  ~THoldState() {
    StopNotingSenders();
    DeallocateHWnd(replay_window_);
  }

  bool Holding() const { return holding_; }
  // The previous value.
  bool SetHolding(bool holding) { return std::exchange(holding_, holding); }

  bool AnyWaiting() const { return !waiting_.empty(); }
  void Wait(TWaiting entry) {
    waiting_.push_back(std::move(entry));
    PostReplay();
    StartNotingSenders();
  }
  std::optional<TWaiting> TakeNext() {
    if (waiting_.empty())
      return std::nullopt;
    TWaiting next = std::move(waiting_.front());
    waiting_.pop_front();
    return next;
  }
  bool FollowUpWaits(HWND window, UINT message) const {
    for (const TWaiting& entry : waiting_)
      if (entry.follow_up && entry.window == window && entry.message == message)
        return true;
    return false;
  }

  // Made before the first hold, outside it: making a window sends messages.
  void PrepareReplayWindow() {
    if (replay_window_ != nullptr)
      return;
    replay_window_ = AllocateHWnd([this](TMessage& message) {
      if (message.Msg == kReplayMessage) {
        ReplayHeldMessages();
        return;
      }
      CallDefaultWindowProc(replay_window_, message);
    });
  }
  void PostReplay() {
    if (replay_posted_ || replay_window_ == nullptr)
      return;
    replay_posted_ = PostMessageW(replay_window_, kReplayMessage, 0, 0) != FALSE;
  }
  void ReplayStarts() { replay_posted_ = false; }

  // While messages wait, one from another thread waits behind them; the
  // call-window-procedure hook tells whether the message about to reach a
  // window procedure comes from another thread.
  void StartNotingSenders() {
    if (sender_hook_ == nullptr)
      sender_hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &NoteSender, nullptr, GetCurrentThreadId());
  }
  void StopNotingSenders() {
    noted_ = {};
    if (sender_hook_ == nullptr)
      return;
    UnhookWindowsHookEx(sender_hook_);
    sender_hook_ = nullptr;
  }
  void NoteSent(HWND window, UINT message, bool from_other_thread) { noted_ = {window, message, from_other_thread}; }
  // Whether the hook saw `message` to `window` come from another thread;
  // each note answers once.
  bool TakeFromOtherThread(HWND window, UINT message) {
    const TNoted noted = std::exchange(noted_, TNoted{});
    return noted.from_other_thread && noted.window == window && noted.message == message &&
           InSendMessageEx(nullptr) != ISMEX_NOSEND;
  }

 private:
  struct TNoted {
    HWND window = nullptr;
    UINT message = 0;
    bool from_other_thread = false;
  };

  bool holding_ = false;
  std::deque<TWaiting> waiting_;
  HWND replay_window_ = nullptr;
  bool replay_posted_ = false;
  HHOOK sender_hook_ = nullptr;
  TNoted noted_;
};

THoldState& State() {
  thread_local THoldState state;
  return state;
}

LRESULT CALLBACK NoteSender(int code, WPARAM from_this_thread, LPARAM sent) {
  if (code == HC_ACTION) {
    const auto* record = reinterpret_cast<const CWPSTRUCT*>(sent);
    State().NoteSent(record->hwnd, record->message, from_this_thread == 0);
  }
  return CallNextHookEx(nullptr, code, from_this_thread, sent);
}

void ReportError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    if (TApplication* application = CurrentApplication())
      application->HandleException(nullptr);
  }
}

void FollowUp(HWND window, UINT message, std::function<void()> run) {
  THoldState& state = State();
  if (state.FollowUpWaits(window, message))
    return;
  state.Wait({window, message, true, std::move(run)});
}

void HandOver(const TSentMessage& sent, std::function<void()> run) {
  State().Wait({sent.window, sent.message, false, std::move(run)});
}

// The text of WM_SETTEXT or the section of WM_SETTINGCHANGE (null for none).
std::optional<std::u16string> CopiedText(TMessage& message) {
  const char16_t* text =
      message.Msg == WM_SETTEXT ? TSetTextMessage(message).Text() : TSettingChangeMessage(message).Section();
  if (text == nullptr)
    return std::nullopt;
  return std::u16string(text);
}

void HandOverCopyData(const TSentMessage& sent, TMessage& message) {
  const COPYDATASTRUCT& record = TCopyDataMessage(message).Data();
  const auto* first = static_cast<const std::byte*>(record.lpData);
  std::vector<std::byte> data(first, first == nullptr ? first : first + record.cbData);
  HandOver(sent, [sent, record = record, data = std::move(data)]() mutable {
    record.lpData = data.empty() ? nullptr : data.data();
    sent.Deliver(reinterpret_cast<LPARAM>(&record));
  });
}

}  // namespace held_messages

using namespace held_messages;

TSentMessageHold::TSentMessageHold() : was_holding_(State().Holding()) {
  State().PrepareReplayWindow();
  State().SetHolding(true);
}

TSentMessageHold::~TSentMessageHold() { State().SetHolding(was_holding_); }

// PM_QS_SENDMESSAGE without PM_REMOVE delivers the pending messages sent
// from other threads and leaves every posted, input and paint message
// queued.
void AnswerSentMessagesUnderHold() {
  const TSentMessageHold hold;
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

bool SentMessagesHeld() { return State().Holding(); }

bool HeldMessagesWaiting() { return State().AnyWaiting(); }

bool GoesToHold(HWND window, UINT message) {
  THoldState& state = State();
  if (!state.Holding() && !state.AnyWaiting())
    return false;
  if (AnswerFor(message) == TAnswer::kPassOn)
    return false;
  return state.Holding() || state.TakeFromOtherThread(window, message);
}

void AnswerHeldMessage(HWND window, TMessage& message, const std::function<void(TMessage&)>& default_procedure) {
  const TSentMessage sent{window, message.Msg, message.WParam, message.LParam};
  switch (AnswerFor(message.Msg)) {
    case TAnswer::kPassOn:
      CheckNotReached("a window's creation or end goes to its handlers at once (GoesToHold)");
      default_procedure(message);
      return;
    case TAnswer::kSystem:
      default_procedure(message);
      return;
    case TAnswer::kSystemThenFrame:
      default_procedure(message);
      // The window's own handlers may size the frame otherwise (bevels,
      // scroll bars of their own): they measure it again.
      FollowUp(window, message.Msg, [sent] {
        if (sent.WindowStillThere())
          SetWindowPos(sent.window, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      });
      return;
    case TAnswer::kSystemThenFramePaint:
      default_procedure(message);
      FollowUp(window, message.Msg, [sent] {
        if (sent.WindowStillThere())
          RedrawWindow(sent.window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      });
      return;
    case TAnswer::kPaintLater:
      message.Result = 0;
      return;
    case TAnswer::kHandOver:
      HandOver(sent, [sent] { sent.Deliver(sent.lparam); });
      message.Result = 0;
      return;
    case TAnswer::kHandOverText:
      HandOver(sent, [sent, text = CopiedText(message)] {
        sent.Deliver(text ? reinterpret_cast<LPARAM>(text->c_str()) : 0);
      });
      message.Result = message.Msg == WM_SETTEXT ? TRUE : 0;
      return;
    case TAnswer::kHandOverCopyData:
      HandOverCopyData(sent, message);
      message.Result = TRUE;
      return;
    case TAnswer::kHandOverWindowPos:
      HandOver(sent, [sent, place = TWindowPosMessage(message).Pos()]() mutable {
        sent.Deliver(reinterpret_cast<LPARAM>(&place));
      });
      message.Result = 0;
      return;
    case TAnswer::kHandOverWhileTrue:
      HandOver(sent, [sent] {
        if (sent.StillTrue())
          sent.Deliver(sent.lparam);
      });
      message.Result = 0;
      return;
  }
}

// A handler may start another hold (a load) or a loop of its own (a box),
// whose round replays what waits behind it: each step is taken off the
// list before it runs.
void ReplayHeldMessages() {
  THoldState& state = State();
  if (state.Holding())
    return;
  state.ReplayStarts();
  // What a failed step leaves waits for the next round of the loop.
  TScopeExit rest([&state] {
    if (state.AnyWaiting())
      state.PostReplay();
    else
      state.StopNotingSenders();
  });
  while (std::optional<TWaiting> next = state.TakeNext())
    next->run();
}

void ReportWindowProcedureError(TApplication* application) {
  if (!SentMessagesHeld()) {
    if (application != nullptr)
      application->HandleException(nullptr);
    return;
  }
  State().Wait({nullptr, 0, false, [error = std::current_exception()] { ReportError(error); }});
}
