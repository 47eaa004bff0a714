#pragma once
// The classes of the tab control family that form descriptions name.

// Registers the tab control, the page control and the tab sheet for
// reading; registering again is harmless.
void lxRegisterTabControlClasses();
