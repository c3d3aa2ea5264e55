// The document loader through the main window, slower than document_fuzz
// but reaching what only the window has: random bytes as a .kwo file, opened
// as the open command opens one (the file read, the view refreshed), then
// drawn as the picture copy draws it and shown as a table. Saving it, loading
// that file and saving again must keep the formulas, graduations and options
// (bounds written with 8 decimals may be widened when they load equal). No
// window is shown.
#include <QApplication>
#include <QFile>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

#include "clipboard.h"
#include "document.h"
#include "engine_calls.h"
#include "inifile.h"
#include "scratch.h"
#include "ukwow.h"

namespace {

using fuzz::Require;

TFormKwo* form = nullptr;

void WriteFile(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written");
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

// The keys that a save, a load and a save again must keep.
const char* const kKeptKeys[] = {"y1", "y2", "y3", "y4", "xgrad", "ygrad", "points", "quadrillage", "couleurs", "trait gras"};

TIniDocument Saved(const QString& path) {
  QFile::remove(path);
  Require(SaveDocument(*form, path), "the document can be saved");
  TIniDocument saved;
  Require(saved.LoadFile(path), "the saved document can be read");
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(*argc, *argv);  // lives as long as the process
  form = new TFormKwo;
  form->ShowMessage = [](const QString&, const QString&) {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString input = fuzz::ScratchPath("window-input.kwo"), first = fuzz::ScratchPath("window-first.kwo"),
                       second = fuzz::ScratchPath("window-second.kwo");
  WriteFile(input, data, size);
  form->LoadDocumentFile(input);
  QImage picture = MonoPicture(*form);
  Require(picture.width() == form->Graph->Width && picture.height() == form->Graph->Height,
          "the picture has the graph's size");
  form->FillTable();

  TIniDocument saved = Saved(first);
  LoadDocument(*form, first);
  TIniDocument again = Saved(second);
  for (const char* key : kKeptKeys) {
    Require(again.Read("kwo", key, "\x01") == saved.Read("kwo", key, "\x01"), "a saved document loads as saved");
  }
  for (const QString& path : {input, first, second}) QFile::remove(path);
  return 0;
}
