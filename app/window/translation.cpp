// The program's French catalogue and Qt's own, installed at start.
#include "window/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The translator last installed is asked first.
void Install(QCoreApplication& app, const QString& file, const QString& folder) {
  auto* translator = new QTranslator(&app);
  if (translator->load(file, folder)) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

void InstallFrench(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  Install(app, QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  Install(app, QStringLiteral("kwo_fr"), QStringLiteral(":/translations"));
}
