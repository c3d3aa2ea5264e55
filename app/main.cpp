// KWO: the program's start. The main window builds the graph (its dialogs
// are made when first needed); a document named on the command line is
// shown on the first painting. With --export-png, --export-svg or
// --export-pdf the picture is written without any window; --analyse writes
// the study of the document's curves.
//
// This program holds the command line and the pictures; the window is in a
// library of its own (windowmain.h), loaded when a window is made.
#include <QDir>
#include <QGuiApplication>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <new>

#include "document/filename.h"
#include "document/filereplace.h"
#include "picture/largememory.h"
#include "program/analyse.h"
#include "program/export.h"
#include "program/version.h"
#include "window/windowmain.h"

namespace {

// A picture needs fonts and painting, not widgets; Qt's options (a
// -platform) are the window's.
int Export(char** argv, const TStartOptions& options) {
  if (!HasRoomToStartExport(false)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  NameApplication();
  QGuiApplication app(argc, argv);
  return ExportAndEnd(options, true);
}

// The window's library lies at KWO_WINDOW_LIBRARY from the program's folder,
// in the build tree as once installed. The folder's name is kept as the
// system's bytes (filename.h): Qt's own conversions would name another
// folder when it is not UTF-8.
int RunWindow(int& argc, char** argv, const TStartOptions& options) {
  if (!options.ExportFile.isEmpty() && !HasRoomToStartExport(true)) return 1;
  const QString program = FinalPath(QStringLiteral("/proc/self/exe"));
  const QString path = QDir::cleanPath(program.left(program.lastIndexOf('/') + 1) + KWO_WINDOW_LIBRARY);
  void* library = dlopen(FileNameBytes(path).constData(), RTLD_LAZY | RTLD_LOCAL);
  const auto window_main =
      library ? reinterpret_cast<decltype(&KwoWindowMain)>(dlsym(library, "KwoWindowMain")) : nullptr;
  if (window_main == nullptr) {
    PrintError(QString::fromUtf8("impossible de charger la fenêtre : %1.").arg(FileNameFromBytes(dlerror())));
    return 1;
  }
  return window_main(argc, argv, options);
}

int Run(int argc, char** argv, TStartOptions& options) {
  // Read before the application exists: help, version, errors and pictures
  // for a file need no display.
  int status = 0;
  if (!ParseCommandLine(ProgramArguments(argc, argv), options, &status)) return status;
  if (options.Analyse) return AnalyseDocument(options);
  if (!options.ExportFile.isEmpty() && options.Size.isValid()) return Export(argv, options);
  return RunWindow(argc, argv, options);
}

}  // namespace

int main(int argc, char** argv) {
  TStartOptions options;
  options.OutputClosed = OpenClosedStandardStreams();
  // A reader that goes away is told as a failed write.
  signal(SIGPIPE, SIG_IGN);
  // At a limit that barely lets the program start, the command line's first
  // texts would fail, and the runtime could not even throw: the room for
  // them (some hundred KB) is asked for first, and the text is a constant.
  static const char kNoMemory[] = "kwo : mémoire insuffisante.\n";
  try {
    if (HasRoom(std::size_t(1) << 20)) return Run(argc, argv, options);
  } catch (const std::bad_alloc&) {
  }
  if (write(STDERR_FILENO, kNoMemory, sizeof kNoMemory - 1) < 0) return 1;
  return 1;
}
