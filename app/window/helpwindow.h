// The program's help: a French HTML document shipped beside the program and
// shown in a help window of its own, which stays open beside the main window.
#ifndef KWO_APP_WINDOW_HELPWINDOW_H_
#define KWO_APP_WINDOW_HELPWINDOW_H_

#include <QString>

class QWidget;

// The help document: <exe dir>/help/kwo-aide.html in the build folder, or
// <exe dir>/../share/kwo/help/kwo-aide.html once installed; empty when
// neither exists.
QString HelpFilePath();

// Shows the help window (objectName "HelpWindow", one per top-level window
// of `parent`, which owns it; closing it, also with Escape or Ctrl+W,
// destroys it) at the document's anchor `anchor`, for example "Main_Index".
// A new window opens beside its owner, or over it when the screen has no room
// beside. Without the document the window says where it was looked for.
void ShowHelp(QWidget* parent, const QString& anchor);

#endif  // KWO_APP_WINDOW_HELPWINDOW_H_
