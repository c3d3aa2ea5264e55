// The document loader without a window: random bytes as the text of a .kwo
// file, loaded into a curve document, drawn in colour and as the picture copy
// draws it (black on white) on a small surface, and saved (saved_document.h).
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/curvedocument.h"
#include "document/document.h"
#include "document/inifile.h"
#include "engine_calls.h"
#include "picture/qtcanvas.h"
#include "saved_document.h"
#include "scratch.h"
#include "window/clipboard.h"

namespace {

using fuzz::Require;

// Large enough for the ticks, labels and grids to fall in several places;
// the cost of a drawing grows with its surface.
constexpr int16_t kWidth = 48, kHeight = 32;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);  // lives as long as the process: the canvas needs its fonts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString first = fuzz::ScratchPath("first.kwo"), second = fuzz::ScratchPath("second.kwo");
  TQuietDocument doc;
  LoadDocument(doc, TIniDocument(std::string(reinterpret_cast<const char*>(data), size)));
  Draw(doc);

  TIniDocument saved = fuzz::Saved(doc, first);
  TQuietDocument reloaded;
  LoadDocument(reloaded, saved);
  fuzz::RequireKeptKeys(saved, fuzz::Saved(reloaded, second));
  for (const QString& path : {first, second}) QFile::remove(path);
  return 0;
}
