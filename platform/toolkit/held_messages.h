#pragma once
// Holding the program's handlers while the window's thread answers the
// messages other threads send to it in the middle of work that leaves the
// program's objects half made (a grid answers them every few thousand
// records it loads, so that the system does not take the form for hung).
// A handler may read anything and may start anything, so under a hold none
// runs. The toolkit's window procedures then answer:
// - the system's questions (the window's text, its sizes and frame, hit
//   tests, the accessibility query, the checks of a move) at once, with the
//   window's default procedure;
// - paints not at all: the area stays invalid, and the message loop paints
//   it (a frame the default procedure drew is drawn again afterwards);
// - everything else at once with a default reply, and hand it to the full
//   chain of handlers when the thread takes its messages again, in the
//   order it came. Until then later messages from other threads wait behind
//   the held ones, so that no handler sees them out of order.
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

// Delivers, under a hold, the messages other threads have sent to this
// thread's windows and wait on; posted and input messages wait for the
// message loop.
void AnswerSentMessagesUnderHold();

// Whether this thread holds now.
bool SentMessagesHeld();

// Whether held messages wait for their handlers.
bool HeldMessagesWaiting();

// For the toolkit's window procedures, before any handler: whether
// `message` to `window` goes to the hold (under a hold, or a message from
// another thread while held ones wait).
bool GoesToHold(HWND window, UINT message);

// Answers a message that goes to the hold and keeps what is handed over
// later. `default_procedure` is the window's own default procedure, which
// runs no handler of the program.
void AnswerHeldMessage(HWND window, TMessage& message, const std::function<void(TMessage&)>& default_procedure);

// Hands the held messages to their handlers, in the order they came. The
// message loop runs it by itself (a message posted when the first was
// held); outside a hold only.
void ReplayHeldMessages();

// For a window procedure's catch: reports the error being handled to
// `application` now (none: to nobody), or, under a hold, to the
// application of the moment once the held messages are handed over: no
// error box runs its message loop under a hold.
void ReportWindowProcedureError(TApplication* application);
