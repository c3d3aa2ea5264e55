/*
 * Shows the HTML help in a separate window, reused as long as it stays open for the same owner.
 * ShowHelp finds that window among the application's top-level widgets or makes it, then loads the
 * help file, or a page listing the places searched when there is none. No pointer to the window is
 * kept between calls.
 */
#include "helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Set on each new help window and searched for by OpenHelpWindow, which finds nothing if the two
// differ.
const QString kHelpWindowName = QStringLiteral("HelpWindow");

// In order of preference: a program in /usr/bin looks in /usr/bin/help, then in
// /usr/share/kwo/help.
QStringList HelpCandidates() {
  const QDir exe(QCoreApplication::applicationDirPath());
  return {exe.filePath(QStringLiteral("help/kwo-aide.html")),
          exe.filePath(QStringLiteral("../share/kwo/help/kwo-aide.html"))};
}

// Qt::Window makes it a top-level window although it has a parent, which still deletes it with
// itself. WA_DeleteOnClose frees it when the user closes it, so the next call makes a new one.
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
  return window;
}

// The help window already open for `owner` (null: the ownerless one), if any.
QWidget* OpenHelpWindow(const QWidget* owner) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == kHelpWindowName && widget->parentWidget() == owner) return widget;
  return nullptr;
}

QString MissingHelpText() {
  QString places;
  // Escaped because a folder's name may contain & or <, which the browser would read as HTML.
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
  if (!window) window = NewHelpWindow(owner);
  // Found in a reused window as in a new one, since NewHelpWindow puts one browser in each.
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
