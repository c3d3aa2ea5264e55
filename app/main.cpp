#include <cstdio>
#include <time.h>
static double Ms() { timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec*1e3 + t.tv_nsec/1e6; }
// KWO: the program's start. The main window builds the graph (its dialogs
// are made when first needed); a document named on the command line is
// shown on the first painting. With --export-png, --export-svg or
// --export-pdf the picture is written without any window.
#include <QApplication>
#include <QGuiApplication>

#include "export.h"
#include "translation.h"
#include "ukwow.h"

namespace {

template <typename Application>
int ExportWith(int argc, char** argv, const TStartOptions& options) {
  fprintf(stderr, "parsed %.3f\n", Ms());
  Application app(argc, argv);
  fprintf(stderr, "app %.3f\n", Ms());
  app.setApplicationName("KWO");
  int r = ExportPicture(options);
  fprintf(stderr, "exported %.3f\n", Ms());
  return r;
}

// A picture needs fonts and painting, not widgets: only the default size,
// that of a window just started, does.
int Export(int argc, char** argv, const TStartOptions& options) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return options.Size.isValid() ? ExportWith<QGuiApplication>(argc, argv, options)
                                : ExportWith<QApplication>(argc, argv, options);
}

}  // namespace

int main(int argc, char** argv) {
  fprintf(stderr, "main %.3f\n", Ms());
  // Read before the application exists: help, version, errors and pictures
  // for a file need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  TStartOptions options;
  int status = 0;
  if (!ParseCommandLine(arguments, options, &status)) return status;
  if (!options.ExportFile.isEmpty()) return Export(argc, argv, options);

  QApplication app(argc, argv);
  app.setApplicationName("KWO");

  // Qt's own buttons and dialogs speak French too.
  InstallFrench(app);

  TFormKwo form;
  StartWindow(form, options);
  return app.exec();
}
