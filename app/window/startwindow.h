// The window's start from the command line.
#ifndef KWO_APP_WINDOW_STARTWINDOW_H_
#define KWO_APP_WINDOW_STARTWINDOW_H_

#include "program/commandline.h"

class TFormKwo;

// Loads options.Document (when given) into form, then shows form, so that the
// document is there at the first painting; the messages of the load are shown
// once the window is, over it. A missing or unreadable file gives an empty
// document.
void StartWindow(TFormKwo& form, const TStartOptions& options);

#endif  // KWO_APP_WINDOW_STARTWINDOW_H_
