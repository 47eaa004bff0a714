#pragma once
// Answering the messages other threads send while a grid's data controller
// loads many records on the window's thread: without it a large source
// keeps the form from answering for the whole load, and the system takes it
// for hung. Only sent messages are answered; posted and input messages wait
// for the message loop, so nothing the user does runs mid-load. Windows
// code; the window's thread only.

// Delivers the messages other threads have sent to this thread's windows
// and are waiting on. While it runs, lxGridAnsweringDuringLoad() is true.
void lxAnswerMessagesSentDuringLoad();

// Some grid controller of this thread is answering sent messages in the
// middle of its load: its storage holds part of the records and its rows
// are not yet built, so no grid may paint (a view may show another's data,
// as a detail view does its master's).
bool lxGridAnsweringDuringLoad();
