// The document loader without a window: random bytes as the text of a .kwo
// file, loaded into a curve document, drawn in colour and as the picture copy
// draws it (black on white), on a small surface. Saving it, loading that file and saving again
// must keep the formulas, graduations and options (bounds written with 8
// decimals may be widened when they load equal).
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

#include "clipboard.h"
#include "curvedocument.h"
#include "document.h"
#include "engine_calls.h"
#include "inifile.h"
#include "qtcanvas.h"
#include "scratch.h"

namespace {

using fuzz::Require;

// Large enough for the ticks, labels and grids to fall in several places;
// the cost of a drawing grows with its surface.
constexpr int16_t kWidth = 48, kHeight = 32;

// The keys that a save, a load and a save again must keep.
const char* const kKeptKeys[] = {"y1", "y2", "y3", "y4", "xgrad", "ygrad", "points", "quadrillage", "couleurs", "trait gras"};

// A document as the program starts one, errors shown nowhere.
class TQuietDocument : public TCurveDocument {
 public:
  TQuietDocument() : TCurveDocument(kWidth, kHeight) {
    ShowMessage = [](const QString&, const QString&) {};
  }
};

// In colour, then black on white as the picture copy draws (on the same
// canvas: the copy's own image goes through a QPainter, several times slower).
void Draw(TCurveDocument& doc) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  TQtCanvas canvas(image);
  doc.Draw(canvas);
  const bool colours = doc.Graph->ColorOn;
  DrawMono(doc, canvas);
  Require(doc.Graph->ColorOn == colours, "the picture copy gives the colours back");
}

// Saved to path, which does not exist yet: a file there would keep its other
// lines.
TIniDocument Saved(TCurveDocument& doc, const QString& path) {
  Require(SaveDocument(doc, path), "the document can be saved");
  TIniDocument saved;
  Require(saved.LoadFile(path), "the saved document can be read");
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);  // lives as long as the process: the canvas needs its fonts
  for (const char* name : {"first.kwo", "second.kwo"}) QFile::remove(fuzz::ScratchPath(name));  // left by a crash
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString first = fuzz::ScratchPath("first.kwo"), second = fuzz::ScratchPath("second.kwo");
  TQuietDocument doc;
  LoadDocument(doc, TIniDocument(std::string(reinterpret_cast<const char*>(data), size)));
  Draw(doc);

  TIniDocument saved = Saved(doc, first);
  TQuietDocument reloaded;
  LoadDocument(reloaded, saved);
  TIniDocument again = Saved(reloaded, second);
  for (const char* key : kKeptKeys) {
    Require(again.Read("kwo", key, "\x01") == saved.Read("kwo", key, "\x01"), "a saved document loads as saved");
  }
  for (const QString& path : {first, second}) QFile::remove(path);
  return 0;
}
