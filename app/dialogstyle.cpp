/*
 * Gives dialogs a common font, a centred position and their OK and cancel buttons. Both buttons
 * come from NewButton, which makes the dialog their parent, so the dialog deletes them; placing
 * them is left to the caller.
 */
#include "dialogstyle.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

QFont DialogFont(const QString& family, int pixels, bool bold) {
  QFont font;
  font.setFamilies({family, QStringLiteral("Liberation Sans")});
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void CentreOnScreen(QWidget* widget) {
  const QRect screen = widget->screen()->geometry();
  const QSize outer = widget->frameGeometry().size();
  // The screen's origin is added because a second screen need not start at 0: on one at x = 1920,
  // 1920 wide, a 400 wide window goes to 1920 + 760 = 2680.
  widget->move(screen.x() + (screen.width() - outer.width()) / 2,
               screen.y() + (screen.height() - outer.height()) / 2);
}

namespace {

QPushButton* NewButton(QDialog* dialog, const QString& objectName, const QString& caption,
                       QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(dialog->style()->standardIcon(icon), caption, dialog);
  button->setObjectName(objectName);
  return button;
}

}  // namespace

QPushButton* NewOkButton(QDialog* dialog, const QString& objectName) {
  QPushButton* button =
      NewButton(dialog, objectName, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
  // The default button is the one that Enter presses in the dialog.
  button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
  return button;
}

QPushButton* NewCancelButton(QDialog* dialog, const QString& objectName) {
  QPushButton* button =
      NewButton(dialog, objectName, QStringLiteral("Annuler"), QStyle::SP_DialogCancelButton);
  QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
  return button;
}
