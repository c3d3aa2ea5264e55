// The program's help: a French HTML document shipped beside the program and
// shown in a help window of its own, which stays open beside the main window.
#ifndef KWO_APP_WINDOW_HELPWINDOW_H_
#define KWO_APP_WINDOW_HELPWINDOW_H_

#include <QColor>
#include <QString>

class QPalette;
class QWidget;

// The contrast ratio of two colours, 1 to 21, as the accessibility
// guidelines measure it.
double ContrastRatio(const QColor& a, const QColor& b);

// The help's colours from the theme's palette: headings in its link colour
// when that reads at 4.5:1 on its base, else in its text colour; table
// titles on its alternate base when the text reads on it, else on the base.
QString HelpStyleSheet(const QPalette& palette);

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
