// TAboutBox: the About box.
#include "window/about.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/dialogstyle.h"

// Builds the program's icon and the fixed-size About box that shows it. The constructor makes the
// widgets once, the frame first because the icon and the labels are its children, then stacks them
// in two nested layouts. Each showing then places the box and sets the focus. Qt's parent links
// own the widgets, so the pointers kept in the class are never deleted here.
QIcon KwoIcon() {
  // The resources live in a static library: referencing them here keeps them linked.
  Q_INIT_RESOURCE(icons);
  QIcon icon;
  // Size 48, for example, loads :/icons/kwo-48.png; a size added here needs a resource of that
  // name.
  for (int size : {32, 48, 64})
    icon.addFile(QStringLiteral(":/icons/kwo-%1.png").arg(size), QSize(size, size));
  return icon;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("A propos"));
  setFixedSize(298, 224);

  // Lowered outer and raised inner bevel: an etched frame.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setFixedSize(32, 32);
  ProgramIcon->setScaledContents(true);
  // The 64-pixel picture is shrunk into the 32-pixel label by the scaled contents set above.
  ProgramIcon->setPixmap(KwoIcon().pixmap(64, 64));

  ProductName = NewLabel(QStringLiteral("ProductName"), QStringLiteral("K W O "), true);
  Version = NewLabel(QStringLiteral("Version"),
                     QStringLiteral("Version ") + QLatin1String(kKwoVersion), true);
  Label1 = NewLabel(QStringLiteral("Label1"),
                    QStringLiteral("Courbes et tableaux de valeurs"), false);
  Copyright = NewLabel(QStringLiteral("Copyright"),
                       QStringLiteral("© Les auteurs de KWO, logiciel libre"), true);
  Comments = NewLabel(QStringLiteral("Comments"), QStringLiteral("Etude de courbes y=f(x)."),
                      false);
  Comments->setWordWrap(true);

  auto* panel = new QVBoxLayout(Panel1);
  panel->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
  for (QLabel* label : {ProductName, Version, Label1, Copyright, Comments})
    panel->addWidget(label);

  OKButton = NewOkButton(this, QStringLiteral("OKButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
}

// Panel1 must exist before the call, since it becomes the label's parent.
QLabel* TAboutBox::NewLabel(const QString& name, const QString& text, bool bold) {
  auto* label = new QLabel(text, Panel1);
  label->setObjectName(name);
  label->setFont(DialogFont(QStringLiteral("MS Sans Serif"), 11, bold));
  label->setAlignment(Qt::AlignHCenter);
  // The text takes the theme's colour (black on a light one), which the
  // panel behind it also follows.
  return label;
}

// OKButton is used unchecked, which holds because the constructor has set it before any showing.
void TAboutBox::showEvent(QShowEvent* event) {
  CentreOverOwner(this);
  OKButton->setFocus();
  QDialog::showEvent(event);
}
