#pragma once
// Holding the program's handlers while the window's thread answers the
// messages other threads send to it in the middle of work that leaves the
// program's objects half made (a grid answers them every few thousand
// records it loads, so that the system does not take the form for hung).
// A handler may read anything and may start anything, so under a hold none
// runs. The toolkit's window procedures then answer:
// - the system's questions (the window's text, its sizes and frame, hit
//   tests, the accessibility query, the checks of a move) at once, with the
//   window's default procedure; WM_GETTEXT and WM_GETTEXTLENGTH with the
//   control's own text where the control keeps it itself (the editors'
//   display text: TWinControl::AnswerFromOwnState), which reads nothing but
//   the control and its inner edit. No other question is answered from a
//   control's own state: the default procedure's answers (font, dialog
//   code, hit test, sizes) are the window's own already;
// - paints not at all: the area stays invalid, and the message loop paints
//   it (a frame the default procedure drew is drawn again afterwards);
// - everything else at once with a default reply, and hand it to the full
//   chain of handlers when the thread takes its messages again, in the
//   order it came.
// Until then what other threads cause waits behind the held messages, so
// that no handler hears it out of order:
// - a message another thread sends (the call-window-procedure hook notes
//   it on its way to the window procedure);
// - what the default procedure sends while it answers a held message;
// - what the system sends a window while it carries out another thread's
//   request for it: another thread's SetWindowPos, ShowWindow or move runs
//   on the window's own thread, inside a send of the request that no hook
//   sees, and makes the window's place, size, frame, paint, activation and
//   focus messages there, outside any handler of the program.
// What the thread sends itself is its handlers' at once, from a handler,
// from a hook or from a window procedure that is not the toolkit's, also
// inside another thread's send: the sender gets the handler's answer. Two
// things the system does not tell apart: the thread's own SetWindowPos or
// ShowWindow of a window, from a hook or a foreign window procedure in
// another thread's send, looks like the system carrying out a request, and
// its messages wait too (in order; the window's place is set at once); and
// while the message loop hands the held messages over the hook is off
// (below), so whatever reaches a window inside another thread's send that a
// handed-over handler took while it waited waits too. A hand-over that runs
// inside another thread's send (a handler of its message ran a load and
// then a loop of its own) keeps the hook: every handler there began in a
// send, and the hook alone tells the other thread's message from theirs.
// A resize the thread makes itself meanwhile is heard at once, and the held
// resizes of the window still waiting take its place and size, so that the
// last size the handlers hear is the window's.
//
// Held messages merge: a later WM_SYSCOLORCHANGE, WM_THEMECHANGED,
// WM_SETTINGCHANGE (with the same word parameter and section) or resize
// (WM_WINDOWPOSCHANGED that neither shows nor hides the window) of the same
// window replaces the earlier one still waiting, when between them wait
// only such notifications and resizes (of any window) and the frame steps
// after the system's answers: their handlers read the system's state or
// the window's place as they find them, and run no program message, so
// nothing between depends on the order. The earlier one keeps its place
// and takes the later one's place and size, and every change either made:
// the default procedure then sends WM_SIZE when either changed the client
// area's size and WM_MOVE when either moved it, with the window's client
// size and place as they are. Showing and hiding stay with the message that
// did them. Every other message, the program's own (WM_USER and above,
// registered messages) first of all, is kept, in order.
//
// The bound: while kHeldMessageBound messages or more wait when a load
// begins a pass of answers, the pass does not begin
// (AnswerSentMessagesUnderHold returns false), so the senders wait: their
// messages stay in the system's queue, a SendMessage sender blocks, until
// the load is over and the message loop takes them. The bound stops new
// passes only; a pass that has begun holds everything that arrives while
// it runs (below), so a sender of notifications that keeps sending can
// take the held messages far past it. A held program message costs its
// compact record (held_message_queue.h: 32 bytes, and the queue's share of
// a block, some 33 bytes in all), what it pointed at that had to be copied
// (a text, a WM_COPYDATA record) a block of its own besides; merged
// notifications cost nothing more. The bound, 262,144 messages, so keeps
// what passes hold to some 8.6 MB before the senders are made to wait (the
// window then answers nobody until the load is over), and a million held
// at once by one pass take some 33 MB.
// bench/grid/grid_load_flood_win_bench.cpp measures it (a 1,000,000-record
// load flooded by SendNotifyMessage with program messages, with
// notifications alone and with both, and by SendMessage): 200,000 program
// messages held at once took 6.3 MB above a quiet open, 33 bytes a
// message, where a closure and its block each took 147. The other
// choice, handing the oldest over first, would run handlers under the
// load.
//
// A pass of answers is one delivery of the system's pending sends
// (PeekMessage): the system hands over every send that is pending until
// none is, so a pass takes what had come in when it began and what comes
// in while it runs; merged notifications cost no memory, and a pass ends
// once the senders fall behind (a SendMessage sender does at once: it waits
// for each answer). A pass cannot be cut short: the window procedure runs
// inside the system's delivery, and the system's calls on a thread end in
// the reverse order they began, so a pass suspended mid-delivery (on a
// fiber) would have to be resumed before the load could return from its
// own callers: its end would only move. A sender that keeps sending faster
// than the thread answers therefore keeps a pass going for as long as it
// sends, as it would keep any message loop of the thread from its posted
// messages. Under a hold every message goes to the hold, so the hook that
// notes senders is off: it costs each delivered message a round to the
// system, which decides how fast a pass answers a flood. It is off while
// the message loop hands the held messages over as well, each sent again
// on the thread itself: with it 200,000 program messages took half a
// minute. The grid spaces its passes so that answering takes at most about
// as long as loading, never leaving the window unanswered longer than a
// quarter of a second between passes (grid/framework/grid_load_answers_win.h).
//
// The sender of a held message does not get the handler's answer: it gets
// 0, or TRUE for WM_SETTEXT and WM_COPYDATA, whose text and data are copied
// and delivered. A program's own message (WM_USER and above, registered
// messages) is handed over with its parameters as they were sent: memory of
// the sender's that a parameter points at must outlive the send. Messages
// that carry a record the hold cannot copy (WM_NOTIFY, the owner-draw
// records, WM_HELP...) get the default procedure's answer and are not
// handed over.
// Windows code; a thread holds only its own windows' messages.

#include <windows.h>

#include <cstddef>
#include <functional>

#include "platform/toolkit/messages.h"

class TApplication;

// While one lives, this thread's window procedures hold.
class TSentMessageHold {
 public:
  TSentMessageHold();
  ~TSentMessageHold();
  TSentMessageHold(const TSentMessageHold&) = delete;
  TSentMessageHold& operator=(const TSentMessageHold&) = delete;

 private:
  bool was_holding_;
};

// While this many held messages wait, no new pass of answers begins.
inline constexpr size_t kHeldMessageBound = 262144;

// Delivers, under a hold, the messages other threads have sent to this
// thread's windows and wait on; posted and input messages wait for the
// message loop. False, delivering nothing, while kHeldMessageBound
// messages or more wait; once it begins, it delivers all that come.
bool AnswerSentMessagesUnderHold();

// Whether this thread holds now.
bool SentMessagesHeld();

// Whether held messages wait for their handlers.
bool HeldMessagesWaiting();

// For the toolkit's window procedures, before any handler: whether
// `message` to `window` goes to the hold (under a hold, or a message from
// another thread while held ones wait).
bool GoesToHold(HWND window, UINT message);

// For the toolkit's window procedures, after the program's handlers heard
// `message` to `window` at once: a resize takes the place of the held
// resizes of the window still waiting.
void NoteMessageHeard(HWND window, TMessage& message);

// For the toolkit's window procedures, around the program's handlers of a
// message: what the thread does inside them is its own, and a send of
// another thread's it answers meanwhile is told apart from the one the
// handlers run for, if any.
class THandlerFrame {
 public:
  THandlerFrame();
  ~THandlerFrame();
  THandlerFrame(const THandlerFrame&) = delete;
  THandlerFrame& operator=(const THandlerFrame&) = delete;

 private:
  bool began_in_send_before_;
};

// The held messages waiting now, and the most that waited since the last
// reset (for measuring).
size_t HeldMessageCount();
size_t HeldMessagePeak();
void ResetHeldMessagePeak();

// Answers a message that goes to the hold and keeps what is handed over
// later. `default_procedure` is the window's own default procedure, which
// runs no handler of the program.
void AnswerHeldMessage(HWND window, TMessage& message, const std::function<void(TMessage&)>& default_procedure);

// Hands the held messages to their handlers, in the order they came. The
// message loop runs it by itself (a message posted when the first was
// held); outside a hold only.
void ReplayHeldMessages();

// For a window procedure's catch: reports the error being handled to
// `application` now (none: TellUnreportedError tells it), or, under a hold, to the
// application of the moment once the held messages are handed over: no
// error box runs its message loop under a hold. Never raises: nothing may
// unwind through the system's code that called the window procedure.
void ReportWindowProcedureError(TApplication* application) noexcept;
