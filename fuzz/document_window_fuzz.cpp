// The document loader through the main window, slower than document_fuzz
// but reaching what only the window has: random bytes as a .kwo file, opened
// as the open command opens one (the file read, the view refreshed), then
// drawn as the picture copy draws it and shown as a table, and saved
// (saved_document.h). No window is shown.
#include <QApplication>
#include <QFile>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/document.h"
#include "document/inifile.h"
#include "engine_calls.h"
#include "saved_document.h"
#include "scratch.h"
#include "window/clipboard.h"
#include "window/ukwow.h"

namespace {

using fuzz::Require;

TFormKwo* form = nullptr;

void WriteFile(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written");
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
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
                       second = fuzz::ScratchPath("window-second.kwo"), recent = fuzz::ScratchPath("recent.conf");
  // An opened document joins the recent ones: kept beside the inputs, not in the user's configuration.
  form->RecentDocuments = TRecentDocuments(recent);
  WriteFile(input, data, size);
  form->LoadDocumentFile(input);
  QImage picture = MonoPicture(*form);
  Require(picture.width() == form->Graph->Width && picture.height() == form->Graph->Height,
          "the picture has the graph's size");
  form->FillTable();

  TIniDocument saved = fuzz::Saved(*form, first);
  LoadDocument(*form, first);
  fuzz::RequireKeptKeys(saved, fuzz::Saved(*form, second));
  for (const QString& path : {input, first, second, recent}) QFile::remove(path);
  return 0;
}
