// The window library's entry: the window, or a picture at its size.
#include "window/windowmain.h"

#include <QApplication>

#include "picture/fontconfiguration.h"
#include "program/version.h"
#include "window/paintbox.h"
#include "window/startwindow.h"
#include "window/translation.h"
#include "window/ukwow.h"

namespace {

// Only the default size, that of a window just started, needs widgets.
int ExportAtStartSize(char** argv, TStartOptions options) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;  // Qt's options (a -platform) are the window's
  NameApplication();
  QApplication app(argc, argv);
  options.Size = TFormKwo().PaintBox->size();
  return ExportAndEnd(options, false);  // the window has used fonts
}

}  // namespace

int KwoWindowMain(int& argc, char** argv, const TStartOptions& options) {
  LoadFontConfiguration();  // before Qt's first font
  if (!options.ExportFile.isEmpty()) return ExportAtStartSize(argv, options);

  NameApplication();
  QApplication app(argc, argv);

  // Qt's own buttons and dialogs speak French too.
  InstallFrench(app);

  TFormKwo form;
  StartWindow(form, options);
  return app.exec();
}
