// The program's help window over its French HTML document.
#include "window/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "window/dialogstyle.h"

namespace {

const QString kHelpWindowName = QStringLiteral("HelpWindow");

QStringList HelpCandidates() {
  const QDir exe(QCoreApplication::applicationDirPath());
  return {exe.filePath(QStringLiteral("help/kwo-aide.html")),
          exe.filePath(QStringLiteral("../share/kwo/help/kwo-aide.html"))};
}

QWidget* NewHelpWindow(QWidget* owner) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setObjectName(kHelpWindowName);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Aide de KWO"));
  window->resize(680, 560);
  auto* browser = new QTextBrowser(window);
  browser->setObjectName(QStringLiteral("HelpBrowser"));
  browser->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser);
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
    QObject::connect(new QShortcut(key, window), &QShortcut::activated, window, &QWidget::close);
  return window;
}

// Right of the owner when the screen has room there, else left of it, else
// over its middle; on the owner's screen in every case.
void PlaceBeside(QWidget* window, const QWidget* owner) {
  const QRect area = owner->screen()->availableGeometry();
  const QRect frame = owner->frameGeometry();
  // Its frame is not known before it shows: the owner's tells how wide it is.
  const QSize size = window->size() + owner->frameGeometry().size() - owner->size();
  QPoint at(frame.right() + 1, frame.top());
  if (at.x() + size.width() > area.x() + area.width()) at.setX(frame.left() - size.width());
  if (at.x() < area.x()) at = frame.center() - QPoint(size.width() / 2, size.height() / 2);
  at.setX(std::max(area.x(), std::min(at.x(), area.x() + area.width() - size.width())));
  at.setY(std::max(area.y(), std::min(at.y(), area.y() + area.height() - size.height())));
  window->move(at);
}

// The help window already open for `owner` (null: the ownerless one), if any.
QWidget* OpenHelpWindow(const QWidget* owner) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == kHelpWindowName && widget->parentWidget() == owner) return widget;
  return nullptr;
}

QString MissingHelpText() {
  QString places;
  for (const QString& candidate : HelpCandidates())
    places += QStringLiteral("<li>%1</li>").arg(QDir::cleanPath(candidate).toHtmlEscaped());
  return QStringLiteral("<h2>Aide introuvable</h2><p>Le document d'aide kwo-aide.html "
                        "n'a été trouvé à aucun de ces endroits :</p><ul>%1</ul>")
      .arg(places);
}

}  // namespace

QString HelpFilePath() {
  for (const QString& candidate : HelpCandidates())
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  return QString();
}

void ShowHelp(QWidget* parent, const QString& anchor) {
  QWidget* owner = parent ? parent->window() : nullptr;
  QWidget* window = OpenHelpWindow(owner);
  if (!window) {
    window = NewHelpWindow(owner);
    if (owner) {
      PlaceBeside(window, owner);
    } else {
      CentreOnScreen(window);
    }
  }
  auto* browser = window->findChild<QTextBrowser*>();
  const QString path = HelpFilePath();
  if (path.isEmpty()) {
    browser->setHtml(MissingHelpText());
  } else {
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(anchor);
    browser->setSource(url);
  }
  window->show();
  window->raise();
  window->activateWindow();
}
