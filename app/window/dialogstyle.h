// Look shared by the program's dialogs: their fonts and their placement.
#ifndef KWO_APP_WINDOW_DIALOGSTYLE_H_
#define KWO_APP_WINDOW_DIALOGSTYLE_H_

#include <QFont>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// A font of `family` at a size in pixels. Families missing on the system
// ("MS Sans Serif", "Arial") fall back to the metric-compatible Liberation
// Sans rather than to whatever sans-serif font comes first.
QFont DialogFont(const QString& family, int pixels, bool bold = false);

// Places a top-level widget at the centre of its screen (by its client size
// when the frame is not known yet, before the first showing).
void CentreOnScreen(QWidget* widget);

// Places a dialog at the centre of its owner's window (the main window), kept
// on the owner's screen; a dialog without an owner at the centre of its screen.
void CentreOverOwner(QWidget* dialog);

// The platform's OK and Cancel buttons: captions "OK" and "Annuler" with the
// standard icons, closing `dialog` with the result Accepted or Rejected. The
// OK button is the default one.
QPushButton* NewOkButton(QDialog* dialog, const QString& objectName);
QPushButton* NewCancelButton(QDialog* dialog, const QString& objectName);

#endif  // KWO_APP_WINDOW_DIALOGSTYLE_H_
