// What the program's start and its export are compared with: a bare Qt 6
// program. "window": a main window with a three-menu bar, shown until the
// program is ended; "offscreen": the application object made, then the end.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2 || std::strcmp(argv[1], "window") != 0) return 0;
  QMainWindow window;
  for (const char* title : {"&Fichier", "&Edition", "&Aide"}) window.menuBar()->addMenu(title);
  window.show();
  return app.exec();
}
