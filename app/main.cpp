// KWO: the program's start. The main window builds the graph (its dialogs
// are made when first needed); a document named on the command line is
// shown on the first painting. With --export-png, --export-svg or
// --export-pdf the picture is written without any window.
#include <QApplication>
#include <QGuiApplication>
#include <unistd.h>

#include <cstdio>

#include "export.h"
#include "translation.h"
#include "ukwow.h"

namespace {

template <typename Application>
int ExportWith(int argc, char** argv, const TStartOptions& options) {
  Application app(argc, argv);
  app.setApplicationName("KWO");
  const int status = ExportPicture(options);
#if !defined(__SANITIZE_ADDRESS__)
  // The picture is written and what the export made is gone: the teardown
  // of Qt and of the libraries would only touch their pages, raising the
  // peak of memory by a megabyte. (The sanitizer builds end as usual, so
  // that leaks are still looked for.)
  std::fflush(nullptr);
  _exit(status);
#endif
  return status;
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
