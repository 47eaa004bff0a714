#pragma once
// Answering the messages other threads send while a grid's data controller
// loads many records on the window's thread: without it a large source
// keeps the form from answering for the whole load, and the system takes it
// for hung. Only sent messages are answered, and under the toolkit's hold
// (platform/toolkit/held_messages.h): the system's questions get their
// answer at once, the program's handlers get the messages once the load is
// over and the message loop runs again, so that none reads a half-loaded
// view or starts a loop of its own inside the load. Posted and input
// messages wait for the message loop. Windows code; the window's thread
// only.

// Delivers the messages other threads have sent to this thread's windows
// and are waiting on. While it runs, lxGridAnsweringDuringLoad() is true.
// A call soon after a pass that took long delivers nothing: after a pass
// the load runs for as long as the pass took (at most a quarter of a
// second) before the next, so that senders that keep sending take at most
// about half the load's time, and the window still answers within half a
// second. Past the hold's bound of held messages nothing is delivered (the
// senders wait; platform/toolkit/held_messages.h).
void lxAnswerMessagesSentDuringLoad();

// Some grid controller of this thread is answering sent messages in the
// middle of its load: its storage holds part of the records and its rows
// are not yet built, so no grid may paint (a view may show another's data,
// as a detail view does its master's).
bool lxGridAnsweringDuringLoad();
