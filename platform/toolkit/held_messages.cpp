#include "platform/toolkit/held_messages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/invariant.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/held_message_queue.h"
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

// A window freed meanwhile hears nothing, nor one that took its handle on
// another thread.
bool WindowStillThere(HWND window) {
  return IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// A focus or activation change that a later one undid would tell the
// handlers of a state the window is no longer in.
bool StillTrue(const THeldEntry& entry) {
  TMessage record{entry.message, entry.wparam, entry.lparam, 0};
  switch (entry.message) {
    case WM_SETFOCUS:
      return GetFocus() == entry.window;
    case WM_KILLFOCUS:
      return GetFocus() != entry.window;
    default:
      return TActivateMessage(record).Active() == (GetActiveWindow() == entry.window);
  }
}

// The messages the system sends a window on its own thread when it carries
// out another thread's request for the window (SetWindowPos, ShowWindow,
// SetParent, SetActiveWindow...): the request itself reaches the thread as
// a send no window procedure and no hook sees.
bool SentToCarryOutWindowRequest(UINT message) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_GETMINMAXINFO:
    case WM_NCCALCSIZE:
    case WM_MOVE:
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_SYNCPAINT:
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CHILDACTIVATE:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_PARENTNOTIFY:
    case WM_ENABLE:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
      return true;
    default:
      return false;
  }
}

constexpr UINT kReplayMessage = WM_USER + 1;

LRESULT CALLBACK NoteSender(int code, WPARAM from_this_thread, LPARAM sent);

// The messages of other threads the hook saw on their way to a window
// procedure, innermost last. Hooks of the program's own run in the same
// chain and may send before the window procedure runs, so a note waits for
// its own window procedure rather than for the next message; notes above
// it when it is taken were of deliveries already over. A few suffice: the
// notes of windows that are not the toolkit's are never taken.
class TOtherThreadNotes {
 public:
  void Note(HWND window, UINT message) {
    if (count_ == notes_.size()) {
      std::move(notes_.begin() + 1, notes_.end(), notes_.begin());
      --count_;
    }
    notes_[count_++] = {window, message};
  }
  bool Take(HWND window, UINT message) {
    for (size_t index = count_; index > 0; --index) {
      if (notes_[index - 1].window == window && notes_[index - 1].message == message) {
        count_ = index - 1;
        return true;
      }
    }
    return false;
  }
  void Clear() { count_ = 0; }

 private:
  struct TNote {
    HWND window = nullptr;
    UINT message = 0;
  };
  std::array<TNote, 8> notes_{};
  size_t count_ = 0;
};

// This thread's hold.
class THoldState {
 public:
  ~THoldState() {
    StopNotingSenders();
    DeallocateHWnd(replay_window_);
  }

  bool Holding() const { return holding_; }
  // The previous value.
  bool SetHolding(bool holding) {
    const bool was = std::exchange(holding_, holding);
    UpdateNotingSenders();
    return was;
  }
  // What a replay began in, to end it by RestoreReplay.
  struct TReplayState {
    bool replaying = false;
    bool in_send = false;
  };
  // A replay begins; `in_send`: inside another thread's send.
  TReplayState StartReplay(bool in_send) {
    const TReplayState was = replay_;
    replay_ = {true, in_send};
    UpdateNotingSenders();
    return was;
  }
  void RestoreReplay(TReplayState was) {
    replay_ = was;
    UpdateNotingSenders();
  }

  THeldQueue& Queue() { return queue_; }
  bool AnyWaiting() const { return !queue_.Empty(); }
  void Wait(THeldEntry entry, std::optional<THeldCopy> copy = std::nullopt) {
    if (!queue_.Add(entry, std::move(copy)))
      return;
    PostReplay();
    UpdateNotingSenders();
  }

  // The place a held resize hands over now: its handlers hear it as the
  // thread's own resize.
  const WINDOWPOS* handed_over_place = nullptr;
  // While the default procedure answers a message that went to the hold,
  // what it sends the thread's windows is that message's doing.
  bool answering_held = false;

  // Whether the innermost handler of the program on this thread's stack
  // began while the thread answered a message of another thread's.
  bool FrameBeganInSend() const { return frame_began_in_send_; }
  bool SetFrameBeganInSend(bool value) { return std::exchange(frame_began_in_send_, value); }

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
  // window procedure comes from another thread. It costs each message a
  // round to the system, so it is off where it would tell nothing or where
  // the thread sends most: under a hold every message goes to the hold
  // anyway, and a flood answered at that cost would keep a pass going; the
  // replay from the message loop sends every held message again on the
  // thread itself, which took a hundred times longer with the hook (and
  // what another thread sends while a replayed handler waits goes to the
  // hold without it, below). A replay that itself runs inside another
  // thread's send keeps it: there every handler it runs began in a send,
  // and only the hook tells another thread's message from the handlers'
  // own sends.
  bool NotingSenders() const { return sender_hook_ != nullptr; }
  void UpdateNotingSenders() {
    const bool replay_without_hook = replay_.replaying && !replay_.in_send;
    if (holding_ || replay_without_hook || !AnyWaiting())
      StopNotingSenders();
    else
      StartNotingSenders();
  }

  void NoteFromOtherThread(HWND window, UINT message) { other_thread_notes_.Note(window, message); }
  // Whether the hook saw `message` to `window` come from another thread.
  bool TakeFromOtherThread(HWND window, UINT message) {
    return other_thread_notes_.Take(window, message) && InSendMessageEx(nullptr) != ISMEX_NOSEND;
  }

 private:
  void StartNotingSenders() {
    if (sender_hook_ == nullptr)
      sender_hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &NoteSender, nullptr, GetCurrentThreadId());
  }
  void StopNotingSenders() {
    other_thread_notes_.Clear();
    if (sender_hook_ == nullptr)
      return;
    UnhookWindowsHookEx(sender_hook_);
    sender_hook_ = nullptr;
  }

  bool holding_ = false;
  TReplayState replay_;
  bool frame_began_in_send_ = false;
  THeldQueue queue_;
  HWND replay_window_ = nullptr;
  bool replay_posted_ = false;
  HHOOK sender_hook_ = nullptr;
  TOtherThreadNotes other_thread_notes_;
};

THoldState& State() {
  thread_local THoldState state;
  return state;
}

LRESULT CALLBACK NoteSender(int code, WPARAM from_this_thread, LPARAM sent) {
  if (code == HC_ACTION && from_this_thread == 0) {
    const auto* record = reinterpret_cast<const CWPSTRUCT*>(sent);
    State().NoteFromOtherThread(record->hwnd, record->message);
  }
  return CallNextHookEx(nullptr, code, from_this_thread, sent);
}

// A held error handed over once the application has gone has nobody to
// report to: it is told all the same.
void ReportError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    if (TApplication* application = CurrentApplication())
      application->HandleException(nullptr);
    else
      TellUnreportedError(TErrorPlace::kWindowMessage);
  }
}

// Whether the message about to reach a window procedure was caused by
// another thread:
// - sent by one (the hook's note);
// - sent by the default procedure while it answers a message that went to
//   the hold;
// - sent by the system on this thread while it carries out another thread's
//   request for a window (another thread's SetWindowPos, ShowWindow or move
//   runs on the window's own thread, inside the system's send of its
//   request): a window's messages in another thread's send, outside any
//   handler of the program. What else the thread sends there, from a hook
//   or a window procedure that is not the toolkit's, is its own: the system
//   does not send it to carry out a request.
// Without the hook (while the message loop replays the held messages)
// another thread's message and the thread's own inside another thread's
// send look alike: both wait, so that none goes ahead of the held ones. A
// replay inside another thread's send keeps the hook, since there every
// handler's frame began in a send and would call the message its own.
bool CausedByOtherThread(THoldState& state, HWND window, UINT message) {
  if (state.TakeFromOtherThread(window, message) || state.answering_held)
    return true;
  if (state.FrameBeganInSend() || InSendMessageEx(nullptr) == ISMEX_NOSEND)
    return false;
  return !state.NotingSenders() || SentToCarryOutWindowRequest(message);
}

// The text of WM_SETTEXT or the section of WM_SETTINGCHANGE (null for none).
std::optional<std::u16string> CopiedText(TMessage& message) {
  const char16_t* text =
      message.Msg == WM_SETTEXT ? TSetTextMessage(message).Text() : TSettingChangeMessage(message).Section();
  if (text == nullptr)
    return std::nullopt;
  return std::u16string(text);
}

TCopiedData CopiedData(TMessage& message) {
  const COPYDATASTRUCT& record = TCopyDataMessage(message).Data();
  const auto* first = static_cast<const std::byte*>(record.lpData);
  return {record.dwData, std::vector<std::byte>(first, first == nullptr ? first : first + record.cbData)};
}

void Send(const THeldEntry& entry, LPARAM with) { SendMessageW(entry.window, entry.message, entry.wparam, with); }

// Hands one held entry over: the message again, on the window's own thread,
// which runs the whole chain of its handlers.
void Deliver(TTakenEntry& taken) {
  const THeldEntry& entry = taken.entry;
  if (entry.kind == THeldKind::kError) {
    ReportError(std::get<std::exception_ptr>(*taken.copy));
    return;
  }
  if (!WindowStillThere(entry.window))
    return;
  switch (entry.kind) {
    case THeldKind::kMessage:
      Send(entry, entry.lparam);
      return;
    case THeldKind::kMessageWhileTrue:
      if (StillTrue(entry))
        Send(entry, entry.lparam);
      return;
    case THeldKind::kText: {
      const auto& text = std::get<std::optional<std::u16string>>(*taken.copy);
      Send(entry, text ? reinterpret_cast<LPARAM>(text->c_str()) : 0);
      return;
    }
    case THeldKind::kCopyData: {
      auto& copied = std::get<TCopiedData>(*taken.copy);
      COPYDATASTRUCT record{copied.tag, static_cast<DWORD>(copied.data.size()),
                            copied.data.empty() ? nullptr : copied.data.data()};
      Send(entry, reinterpret_cast<LPARAM>(&record));
      return;
    }
    case THeldKind::kWindowPos: {
      WINDOWPOS& place = std::get<WINDOWPOS>(*taken.copy);
      const TStateScope<const WINDOWPOS*> handing_over(State().handed_over_place, &place);
      Send(entry, reinterpret_cast<LPARAM>(&place));
      return;
    }
    case THeldKind::kMeasureFrame:
      // The window's own handlers may size the frame otherwise (bevels,
      // scroll bars of their own): they measure it again.
      SetWindowPos(entry.window, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    case THeldKind::kPaintFrame:
      RedrawWindow(entry.window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return;
    case THeldKind::kError:
      return;
  }
}

// The message as it came, to be sent again with its parameters; for the
// kinds with a copy the queue puts the copy's key in place of the pointer.
THeldEntry EntryOf(HWND window, const TMessage& message, THeldKind kind) {
  return {window, message.Msg, kind, message.WParam, message.LParam};
}

void FollowUp(HWND window, THeldKind step) {
  THoldState& state = State();
  if (!state.Queue().FrameStepWaits(window, step))
    state.Wait({window, 0, step});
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
bool AnswerSentMessagesUnderHold() {
  if (State().Queue().Count() >= kHeldMessageBound)
    return false;
  const TSentMessageHold hold;
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  return true;
}

bool SentMessagesHeld() { return State().Holding(); }

bool HeldMessagesWaiting() { return State().AnyWaiting(); }

bool GoesToHold(HWND window, UINT message) {
  THoldState& state = State();
  if (!state.Holding() && !state.AnyWaiting())
    return false;
  if (AnswerFor(message) == TAnswer::kPassOn)
    return false;
  return state.Holding() || CausedByOtherThread(state, window, message);
}

void NoteMessageHeard(HWND window, TMessage& message) {
  if (message.Msg != WM_WINDOWPOSCHANGED)
    return;
  THoldState& state = State();
  const WINDOWPOS& place = TWindowPosMessage(message).Pos();
  if (state.AnyWaiting() && &place != state.handed_over_place)
    state.Queue().NoteResizeHeard(window, place);
}

THandlerFrame::THandlerFrame()
    : began_in_send_before_(State().SetFrameBeganInSend(InSendMessageEx(nullptr) != ISMEX_NOSEND)) {}

THandlerFrame::~THandlerFrame() { State().SetFrameBeganInSend(began_in_send_before_); }

size_t HeldMessageCount() { return State().Queue().Count(); }

size_t HeldMessagePeak() { return State().Queue().Peak(); }

void ResetHeldMessagePeak() { State().Queue().ResetPeak(); }

void AnswerHeldMessage(HWND window, TMessage& message, const std::function<void(TMessage&)>& default_procedure) {
  THoldState& state = State();
  const auto answer_by_default = [&] {
    const TStateScope<bool> answering(state.answering_held, true);
    default_procedure(message);
  };
  switch (AnswerFor(message.Msg)) {
    case TAnswer::kPassOn:
      CheckNotReached("a window's creation or end goes to its handlers at once (GoesToHold)");
      default_procedure(message);
      return;
    case TAnswer::kSystem:
      answer_by_default();
      return;
    case TAnswer::kSystemThenFrame:
      answer_by_default();
      FollowUp(window, THeldKind::kMeasureFrame);
      return;
    case TAnswer::kSystemThenFramePaint:
      answer_by_default();
      FollowUp(window, THeldKind::kPaintFrame);
      return;
    case TAnswer::kPaintLater:
      message.Result = 0;
      return;
    case TAnswer::kHandOver:
      state.Wait(EntryOf(window, message, THeldKind::kMessage));
      message.Result = 0;
      return;
    case TAnswer::kHandOverText:
      state.Wait(EntryOf(window, message, THeldKind::kText), THeldCopy(CopiedText(message)));
      message.Result = message.Msg == WM_SETTEXT ? TRUE : 0;
      return;
    case TAnswer::kHandOverCopyData:
      state.Wait(EntryOf(window, message, THeldKind::kCopyData), THeldCopy(CopiedData(message)));
      message.Result = TRUE;
      return;
    case TAnswer::kHandOverWindowPos:
      state.Wait(EntryOf(window, message, THeldKind::kWindowPos), THeldCopy(TWindowPosMessage(message).Pos()));
      message.Result = 0;
      return;
    case TAnswer::kHandOverWhileTrue:
      state.Wait(EntryOf(window, message, THeldKind::kMessageWhileTrue));
      message.Result = 0;
      return;
  }
}

// A handler may start another hold (a load) or a loop of its own (a box),
// whose round replays what waits behind it: each entry is taken off the
// queue before it runs.
void ReplayHeldMessages() {
  THoldState& state = State();
  if (state.Holding())
    return;
  state.ReplayStarts();
  // What a failed step leaves waits for the next round of the loop.
  TScopeExit rest([&state] {
    if (state.AnyWaiting())
      state.PostReplay();
  });
  const THoldState::TReplayState was = state.StartReplay(InSendMessageEx(nullptr) != ISMEX_NOSEND);
  TScopeExit replayed([&state, was] { state.RestoreReplay(was); });
  while (std::optional<TTakenEntry> next = state.Queue().TakeNext())
    Deliver(*next);
}

void ReportWindowProcedureError(TApplication* application) noexcept {
  if (!SentMessagesHeld()) {
    // A window that outlives the application (DoneApplication) has nobody
    // to report to: its error is told all the same.
    if (application == nullptr)
      TellUnreportedError(TErrorPlace::kWindowMessage);
    else
      application->HandleException(nullptr);
    return;
  }
  try {
    State().Wait({nullptr, 0, THeldKind::kError}, THeldCopy(std::current_exception()));
    return;
  } catch (...) {
    // No memory left to keep it for the hand-over: it is told below, as no
    // box may run its loop under a hold.
  }
  TellUnreportedError(TErrorPlace::kWindowMessage);
}
