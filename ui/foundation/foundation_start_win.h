#pragma once
// The start and end of the look-and-feel and control foundation as one
// module: every part of it that holds process-wide state is started once,
// in the order the parts depend on each other, and ended in reverse. The
// program starts it before anything that draws and ends it last.
// Included only from Windows sources.

// Counted: only the first start and the balancing end act. A part that
// fails to start ends the parts started before it, and the start fails.
void lxStartFoundation();
void lxEndFoundation();
bool lxFoundationStarted();

// Registers for reading the foundation's classes that a form may hold (the
// scroll bar, the timer, the image list and the look-and-feel controller).
// The foundation's start does it; so may code that reads forms without it.
void lxRegisterFoundationFormClasses();
