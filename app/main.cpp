// KWO: the program's start. The main window builds the graph and the two
// dialogs; a document named by the first argument is shown on the first
// painting.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "document.h"
#include "ukwow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("KWO");

  // Qt's own buttons and dialogs speak French too.
  QTranslator translator;
  if (translator.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&translator);
  }

  TFormKwo form;
  const QStringList arguments = app.arguments();
  if (arguments.size() > 1) LoadDocument(form, arguments.at(1));
  form.show();
  return app.exec();
}
