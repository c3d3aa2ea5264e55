// KWO: the program's start. The main window builds the graph and the two
// dialogs; a document named on the command line is shown on the first
// painting. With --export-png the picture is written without any window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "export.h"
#include "ukwow.h"

int main(int argc, char** argv) {
  // Read before the application exists: help, version, errors and pictures
  // for a file need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  TStartOptions options;
  int status = 0;
  if (!ParseCommandLine(arguments, options, &status)) return status;
  if (!options.ExportPng.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  app.setApplicationName("KWO");
  if (!options.ExportPng.isEmpty()) return ExportPicture(options);

  // Qt's own buttons and dialogs speak French too.
  QTranslator translator;
  if (translator.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&translator);
  }

  TFormKwo form;
  StartWindow(form, options);
  return app.exec();
}
