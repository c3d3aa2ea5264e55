// The window's start from the command line.
#ifndef KWO_APP_WINDOW_STARTWINDOW_H_
#define KWO_APP_WINDOW_STARTWINDOW_H_

#include "program/commandline.h"

class TFormKwo;

// Loads options.Document (when given) into form, then shows form, so that the
// document is there at the first painting; the messages of the load are shown
// once the window is, over it. The document becomes the current one; a name
// that does not exist yet gives an empty document under that name, and a
// file that cannot be read or is no KWO document a warning over the start
// state without a name.
void StartWindow(TFormKwo& form, const TStartOptions& options);

#endif  // KWO_APP_WINDOW_STARTWINDOW_H_
