// Look shared by the program's dialogs: their fonts and their placement.
#include "window/dialogstyle.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <algorithm>

// Gives dialogs a common look: a font with a fixed fallback family, a place on the screen, and
// ready-made OK and Cancel buttons. Placement works from the parent's window and turns to
// CentreOnScreen when there is no parent. Both button makers go through NewButton, whose icons are
// kept as properties of the dialog's style.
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
  widget->move(screen.x() + (screen.width() - outer.width()) / 2,
               screen.y() + (screen.height() - outer.height()) / 2);
}

void CentreOverOwner(QWidget* dialog) {
  const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  if (!owner) {
    CentreOnScreen(dialog);
    return;
  }
  const QRect screen = owner->screen()->availableGeometry();
  QRect frame(QPoint(), dialog->frameGeometry().size());
  frame.moveCenter(owner->frameGeometry().center());
  // QRect's right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a frame
  // 426 wide may start at 1494 at most. For a frame wider than the screen that limit would fall
  // below the left edge, which std::clamp does not allow; the inner max then pins the dialog to
  // the left edge.
  const int x = std::clamp(frame.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width()));
  const int y = std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()));
  dialog->move(x, y);
}

namespace {

// The dialogs' OK and Cancel buttons carry the same few icons, and decoding
// one is most of a button's cost: the style keeps each icon it has made, so
// they go away with it.
QIcon StandardIcon(QStyle* style, QStyle::StandardPixmap which) {
  const QByteArray key = "kwoStandardIcon" + QByteArray::number(which);
  // A property that was never set comes back as an invalid QVariant, meaning this icon has yet to
  // be made.
  const QVariant kept = style->property(key.constData());
  if (kept.isValid()) return kept.value<QIcon>();
  const QIcon icon = style->standardIcon(which);
  style->setProperty(key.constData(), icon);
  return icon;
}

QPushButton* NewButton(QDialog* dialog, const QString& objectName, const QString& caption,
                       QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(StandardIcon(dialog->style(), icon), caption, dialog);
  button->setObjectName(objectName);
  return button;
}

}  // namespace

QPushButton* NewOkButton(QDialog* dialog, const QString& objectName) {
  QPushButton* button =
      NewButton(dialog, objectName, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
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
