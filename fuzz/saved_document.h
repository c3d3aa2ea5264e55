// The round trip that both document targets check: a document saved, loaded
// from that file and saved again keeps its formulas, graduations and options
// (bounds written with 8 decimals may be widened when they load equal).
#ifndef KWO_FUZZ_SAVED_DOCUMENT_H_
#define KWO_FUZZ_SAVED_DOCUMENT_H_

#include <QFile>
#include <QString>

#include "document/curvedocument.h"
#include "document/document.h"
#include "document/inifile.h"
#include "engine_calls.h"

namespace fuzz {

// doc saved to path, anything there removed first (a save keeps the lines of
// an existing file that the document does not write), and read back.
inline TIniDocument Saved(TCurveDocument& doc, const QString& path) {
  QFile::remove(path);
  Require(SaveDocument(doc, path), "the document can be saved");
  TIniDocument saved;
  Require(saved.LoadFile(path), "the saved document can be read");
  return saved;
}

// The first save and the save after loading it have the same keys.
inline void RequireKeptKeys(const TIniDocument& saved, const TIniDocument& again) {
  static const char* const kKeptKeys[] = {"y1",    "y2",     "y3",          "y4",       "xgrad",
                                          "ygrad", "points", "quadrillage", "couleurs", "trait gras"};
  for (const char* key : kKeptKeys) {
    Require(again.Read("kwo", key, "\x01") == saved.Read("kwo", key, "\x01"), "a saved document loads as saved");
  }
}

}  // namespace fuzz

#endif  // KWO_FUZZ_SAVED_DOCUMENT_H_
