// TAboutBox: the About box, created for each showing and destroyed after.
#ifndef KWO_APP_WINDOW_ABOUT_H_
#define KWO_APP_WINDOW_ABOUT_H_

#include <QDialog>
#include <QIcon>

#include "program/version.h"

class QFrame;
class QLabel;
class QPushButton;

// The program's icon (32, 48 and 64 pixels) from the resources, for the
// windows and the About box.
QIcon KwoIcon();

class TAboutBox : public QDialog {  // objectName "AboutBox"
  Q_OBJECT

 public:
  // Caption "A propos", client area 298 x 224, centred over its owner's
  // window at each showing, with OKButton focused.
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;  // "K W O "
  QLabel* Version;      // "Version 1.2b"
  QLabel* Label1;
  QLabel* Copyright;
  QLabel* Comments;     // "Etude de courbes y=f(x).", word-wrapped
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* NewLabel(const QString& name, const QString& text, bool bold);
};

#endif  // KWO_APP_WINDOW_ABOUT_H_
