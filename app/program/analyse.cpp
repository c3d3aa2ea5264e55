// kwo --analyse: a document's study as tab-separated lines.
#include "program/analyse.h"

#include "document/curvedocument.h"
#include "document/curvestudy.h"
#include "document/document.h"
#include "document/inifile.h"
#include "document/numtext.h"

namespace {

// The view searched: as many columns as a full-screen window, each sampled
// as the window's study samples it.
constexpr int kColumns = 1920;

// A bound given on the command line, else `fallback`; false after saying why.
bool Bound(const QString& text, const char* option, arith::Real48 fallback, arith::Real48& bound) {
  bound = fallback;
  if (text.isNull() || StrToReal(text, bound)) return true;
  PrintError(QString::fromUtf8("--%1 demande un nombre, pas « %2 » (voir kwo --help).").arg(option, text));
  return false;
}

}  // namespace

int AnalyseDocument(const TStartOptions& options) {
  TIniDocument ini;
  if (const int failure = ReadDocumentFile(options.Document, ini)) {
    PrintError(QString::fromUtf8("impossible de lire le document « %1 » : %2.")
                   .arg(options.Document, DocumentErrorText(failure)));
    return 1;
  }
  TCurveDocument doc(kColumns, kColumns);
  bool compiled = true;
  doc.ShowMessage = [&compiled](const QString&, const QString& text) {
    PrintError(text);
    compiled = false;
  };
  LoadDocument(doc, ini);
  if (!compiled) return 1;
  arith::Real48 from, to;
  if (!Bound(options.From, "from", doc.Graph->Xmin, from) || !Bound(options.To, "to", doc.Graph->Xmax, to)) return 2;
  TDocumentStudy study = StudyDocument(doc, from, to, study::kSamplesPerPixel * kColumns);
  std::string text;
  for (const TStudied& line : study.Lines) text += StudyLine(line) + "\n";
  if (!PrintOutput(QString::fromStdString(text), options.OutputClosed, "l'étude")) return 1;
  for (const std::string& curves : study.Cut) {
    PrintError(QString::fromUtf8("%1 : plus de %2 résultats, seuls les %2 premiers sont écrits.")
                   .arg(QString::fromStdString(curves))
                   .arg(study::kMaxResults));
  }
  return 0;
}
