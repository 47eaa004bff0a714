#pragma once
// The editor controls that form descriptions name.

// Registers every editor control class (text, mask, button, combo, memo,
// numeric, date and time, check, radio, image, lookup and the other kinds)
// for reading; registering again is harmless.
void lxRegisterEditorControlClasses();
