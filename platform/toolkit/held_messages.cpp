#include "platform/toolkit/held_messages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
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
  // Kept beside `run` for merging: the message's word parameter, its copied
  // section (WM_SETTINGCHANGE) and its place (WM_WINDOWPOSCHANGED, which
  // `run` reads from here).
  WPARAM wparam = 0;
  std::optional<std::u16string> text;
  std::shared_ptr<WINDOWPOS> place;
};

// The kinds a later one of replaces an earlier one: the handlers of a
// system notification read the system's state as it is when they run, and
// a resize's handlers the newest place; both run no program message.
bool Mergeable(const TWaiting& entry) {
  if (entry.follow_up)
    return false;
  switch (entry.message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      return true;
    case WM_WINDOWPOSCHANGED:
      return entry.place != nullptr && (entry.place->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) == 0;
    default:
      return false;
  }
}

// What may wait between two merged messages: nothing a program's handler
// reads the order of.
bool NothingDependsOn(const TWaiting& entry) { return entry.follow_up || Mergeable(entry); }

bool SameKind(const TWaiting& earlier, const TWaiting& later) {
  if (earlier.window != later.window || earlier.message != later.message)
    return false;
  if (later.message == WM_SETTINGCHANGE)
    return earlier.wparam == later.wparam && earlier.text == later.text;
  return true;
}

// `later`'s place over `earlier`'s: the newest position and size, and
// whatever either changed.
void MergePlace(WINDOWPOS& earlier, const WINDOWPOS& later) {
  if ((later.flags & SWP_NOMOVE) == 0) {
    earlier.x = later.x;
    earlier.y = later.y;
  }
  if ((later.flags & SWP_NOSIZE) == 0) {
    earlier.cx = later.cx;
    earlier.cy = later.cy;
  }
  if ((later.flags & SWP_NOZORDER) == 0)
    earlier.hwndInsertAfter = later.hwndInsertAfter;
  constexpr UINT kUnchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  earlier.flags = (earlier.flags & later.flags & kUnchanged) | ((earlier.flags | later.flags) & ~kUnchanged);
}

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
  // The previous value. Under a hold every message goes to it, so the
  // senders are noted only outside one: the hook costs each message a
  // round to the system, which under a flood decides whether a pass of
  // answers keeps up with the senders.
  bool SetHolding(bool holding) {
    const bool was = std::exchange(holding_, holding);
    if (holding)
      StopNotingSenders();
    else if (AnyWaiting())
      StartNotingSenders();
    return was;
  }

  bool AnyWaiting() const { return !waiting_.empty(); }
  size_t WaitingCount() const { return waiting_.size(); }
  size_t PeakCount() const { return peak_; }
  void ResetPeak() { peak_ = waiting_.size(); }
  void Wait(TWaiting entry) {
    if (MergeIntoWaiting(entry))
      return;
    waiting_.push_back(std::move(entry));
    peak_ = std::max(peak_, waiting_.size());
    PostReplay();
    if (!holding_)
      StartNotingSenders();
  }
  std::optional<TWaiting> TakeNext() {
    if (waiting_.empty())
      return std::nullopt;
    TWaiting next = std::move(waiting_.front());
    waiting_.pop_front();
    return next;
  }
  // A resize the window's handlers heard at once (the thread's own): the
  // held resizes of the window still waiting take its place, so that the
  // last size they hand over is not older than the one heard.
  void NoteResizeHeard(HWND window, const WINDOWPOS& place) {
    for (TWaiting& entry : waiting_)
      if (entry.window == window && entry.message == WM_WINDOWPOSCHANGED && entry.place != nullptr)
        MergePlace(*entry.place, place);
  }

  // Whether the innermost handler of the program on this thread's stack
  // began while the thread answered a message of another thread's.
  // The place a held resize hands over now: its handlers hear it as the
  // thread's own resize.
  const WINDOWPOS* handed_over_place = nullptr;

  bool FrameBeganInSend() const { return frame_began_in_send_; }
  bool SetFrameBeganInSend(bool value) { return std::exchange(frame_began_in_send_, value); }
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

  // A later message of a kind that merges replaces the earlier one of the
  // same kind still waiting, when only messages nothing depends on wait
  // between them: the earlier keeps its place and takes the later's
  // parameters.
  bool MergeIntoWaiting(const TWaiting& later) {
    if (!Mergeable(later))
      return false;
    for (auto entry = waiting_.rbegin(); entry != waiting_.rend(); ++entry) {
      if (!NothingDependsOn(*entry))
        return false;
      if (!entry->follow_up && SameKind(*entry, later)) {
        // Only resizes carry a place; both have one (Mergeable).
        if (later.place != nullptr && entry->place != nullptr)
          MergePlace(*entry->place, *later.place);
        return true;
      }
    }
    return false;
  }

  bool holding_ = false;
  bool frame_began_in_send_ = false;
  std::deque<TWaiting> waiting_;
  size_t peak_ = 0;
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
  State().Wait({sent.window, sent.message, false, std::move(run), sent.wparam});
}

// Whether the message about to reach a window procedure was caused by
// another thread: sent by one (the hook's note), or made on this thread
// while it answers another thread's send that no handler of the program
// took on (another thread's SetWindowPos, ShowWindow or move runs on the
// window's own thread, inside the system's send of its request).
bool CausedByOtherThread(THoldState& state, HWND window, UINT message) {
  if (state.TakeFromOtherThread(window, message))
    return true;
  return !state.FrameBeganInSend() && InSendMessageEx(nullptr) != ISMEX_NOSEND;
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
bool AnswerSentMessagesUnderHold() {
  if (State().WaitingCount() >= kHeldMessageBound)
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
    state.NoteResizeHeard(window, place);
}

THandlerFrame::THandlerFrame()
    : began_in_send_before_(State().SetFrameBeganInSend(InSendMessageEx(nullptr) != ISMEX_NOSEND)) {}

THandlerFrame::~THandlerFrame() { State().SetFrameBeganInSend(began_in_send_before_); }

size_t HeldMessageCount() { return State().WaitingCount(); }

size_t HeldMessagePeak() { return State().PeakCount(); }

void ResetHeldMessagePeak() { State().ResetPeak(); }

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
    case TAnswer::kHandOverText: {
      std::optional<std::u16string> text = CopiedText(message);
      TWaiting entry{window, message.Msg, false, nullptr, message.WParam, std::move(text)};
      entry.run = [sent, text = entry.text] { sent.Deliver(text ? reinterpret_cast<LPARAM>(text->c_str()) : 0); };
      State().Wait(std::move(entry));
      message.Result = message.Msg == WM_SETTEXT ? TRUE : 0;
      return;
    }
    case TAnswer::kHandOverCopyData:
      HandOverCopyData(sent, message);
      message.Result = TRUE;
      return;
    case TAnswer::kHandOverWindowPos: {
      auto place = std::make_shared<WINDOWPOS>(TWindowPosMessage(message).Pos());
      TWaiting entry{window, message.Msg, false, nullptr, message.WParam, std::nullopt, place};
      // A copy: the record merged into may be merged into again meanwhile.
      entry.run = [sent, place] {
        WINDOWPOS copy = *place;
        const TStateScope<const WINDOWPOS*> handing_over(State().handed_over_place, &copy);
        sent.Deliver(reinterpret_cast<LPARAM>(&copy));
      };
      State().Wait(std::move(entry));
      message.Result = 0;
      return;
    }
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
