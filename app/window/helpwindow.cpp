// The program's help window over its French HTML document.
#include "window/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QPalette>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "window/dialogstyle.h"

namespace {

// Finds, fills and places the help window. ShowHelp looks for a window already open for the
// caller's top-level window and makes one only when there is none, so a window the user has moved
// stays where it is. It then sets the colours from the current palette and loads the document, or
// a page naming the places searched. HelpCandidates gives the same paths to the search and to that
// page, so the two cannot disagree.
const QString kHelpWindowName = QStringLiteral("HelpWindow");

QStringList HelpCandidates() {
  const QDir exe(QCoreApplication::applicationDirPath());
  return {exe.filePath(QStringLiteral("help/kwo-aide.html")),
          exe.filePath(QStringLiteral("../share/kwo/help/kwo-aide.html"))};
}

QWidget* NewHelpWindow(QWidget* owner) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setObjectName(kHelpWindowName);
  // Closing destroys the window, so OpenHelpWindow finds it by object name and owner instead of
  // through a kept pointer.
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
  // QRect::right() is the last column inside the frame, hence the + 1 below. On a screen 1920
  // wide, a frame from 100 to 899 puts a help window 690 wide at 900; a frame starting at 700 and
  // ending at 1499 leaves no room on the right, so it goes to 700 - 690 = 10.
  const QRect frame = owner->frameGeometry();
  // Its frame is not known before it shows: the owner's tells how wide it is.
  const QSize size = window->size() + owner->frameGeometry().size() - owner->size();
  QPoint at(frame.right() + 1, frame.top());
  if (at.x() + size.width() > area.x() + area.width()) at.setX(frame.left() - size.width());
  if (at.x() < area.x()) at = frame.center() - QPoint(size.width() / 2, size.height() / 2);
  // The area's left and top edges win over its right and bottom ones: a window larger than the
  // screen keeps its top left corner in view.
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

// Each channel is made linear before weighting. The weights add up to 1, so black gives 0 and
// white 1.
double Luminance(const QColor& colour) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString HelpStyleSheet(const QPalette& palette) {
  constexpr double kReadable = 4.5;
  const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
  const QColor link = palette.color(QPalette::Link);
  // Pure blue has luminance 0.0722: on white its ratio is 1.05 / 0.1222, about 8.6, and headings
  // take it; on black it is 0.1222 / 0.05, about 2.4, and they take the text colour.
  const QColor heading = ContrastRatio(link, base) >= kReadable ? link : text;
  const QColor alternate = palette.color(QPalette::AlternateBase);
  const QColor titles = ContrastRatio(text, alternate) >= kReadable ? alternate : base;
  return QStringLiteral("h1, h2 { color: %1; } th { background-color: %2; color: %3; }")
      .arg(heading.name(), titles.name(), text.name());
}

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
  // The style sheet must be set before the page is loaded, since it applies only to HTML read
  // after it.
  browser->document()->setDefaultStyleSheet(HelpStyleSheet(browser->palette()));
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
