// The window's part of the program: a library of its own, loaded only when a
// window is made (the window itself, or an export at the size of its paint
// box), so that a picture at a given size is written without loading
// QtWidgets, QtPrintSupport and what they bring.
#ifndef KWO_APP_WINDOW_WINDOWMAIN_H_
#define KWO_APP_WINDOW_WINDOWMAIN_H_

#include "program/export.h"

// The program run with a window application once the command line is read
// into options: the window, or the export at the start size. Returns the
// exit status.
extern "C" int KwoWindowMain(int& argc, char** argv, const TStartOptions& options);

#endif  // KWO_APP_WINDOW_WINDOWMAIN_H_
