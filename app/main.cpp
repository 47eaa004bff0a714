// Program entry: the modules start, the main window runs until it closes,
// the application frees its windows, and the modules end in reverse order.
// Its exit status is 0, or kProgramFailedExitStatus after an error.
#include <windows.h>

#include "app/program_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProgramMain(); }
