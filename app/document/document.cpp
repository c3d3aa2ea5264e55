// Loading and saving curve documents in their INI file.
#include "document/document.h"

#include <cerrno>
#include <string>

#include "document/codepage.h"
#include "document/curvedocument.h"
#include "document/engine.h"
#include "document/filereplace.h"
#include "document/formulaset.h"
#include "document/inifile.h"
#include "document/numtext.h"

namespace {

using arith::Real48;

const std::string kSection = "kwo";
// Bounds first, then graduations, in the order in which they are saved.
const char* const kNumberKeys[6] = {"xmin", "xmax", "ymin", "ymax", "xgrad", "ygrad"};

std::string FormulaKey(int slot) { return "y" + std::to_string(slot); }

bool ReadReal(const TIniDocument& ini, const char* key, const char* defaultText, Real48& value) {
  return StrToReal(QString::fromLatin1(ini.Read(kSection, key, defaultText)), value);
}

bool ReadOption(const TIniDocument& ini, const char* key, int32_t defaultValue) {
  return ini.ReadInteger(kSection, key, defaultValue) == 1;
}

void LoadFormulas(TCurveDocument& doc, const TIniDocument& ini) {
  for (int slot = 1; slot <= 4; ++slot) {
    std::string text = ini.Read(kSection, FormulaKey(slot), std::string());
    OemToAnsiText(text);
    doc.SetFormula(text, slot);
  }
}

// key=1 sets the grid style to axes and grid; otherwise grid's bit goes.
void LoadGridKey(graph::TGraph& graph, const TIniDocument& ini, const char* key, graph::TGraphOption grid) {
  if (ReadOption(ini, key, 0)) {
    graph.Options = graph::goAxes | grid;
  } else {
    graph.Options &= ~grid;
  }
}

// points=1 gives the dot grid, quadrillage=1 the line grid (which wins).
void LoadGridStyle(graph::TGraph& graph, const TIniDocument& ini) {
  LoadGridKey(graph, ini, "points", graph::goDotGrid);
  LoadGridKey(graph, ini, "quadrillage", graph::goLineGrid);
}

// Absent or invalid numbers keep the current bounds and graduations. The
// bounds are gathered apart, so that a range SetBounds refuses (one it
// cannot scale) leaves the view as it was.
void LoadFrame(graph::TGraph& graph, const TIniDocument& ini) {
  Real48 bounds[4] = {graph.Xmin, graph.Xmax, graph.Ymin, graph.Ymax};
  for (int i = 0; i < 4; ++i) {
    Real48 value;
    if (ReadReal(ini, kNumberKeys[i], "rien", value)) bounds[i] = value;
  }
  graph.SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
  // A document's step is the user's choice, kept through zooms while it fits.
  Real48* const grads[2][2] = {{&graph.Xgrad, &graph.ChosenXgrad}, {&graph.Ygrad, &graph.ChosenYgrad}};
  for (int i = 0; i < 2; ++i) {
    Real48 value;
    if (ReadReal(ini, kNumberKeys[4 + i], "0", value) && !value.IsZero()) *grads[i][0] = *grads[i][1] = value.Abs();
  }
}

void WriteFlag(TIniDocument& ini, const char* key, bool on) { ini.Write(kSection, key, on ? "1" : "0"); }

void StoreDocument(TCurveDocument& doc, TIniDocument& ini) {
  for (int slot = 1; slot <= 4; ++slot) {
    if (doc.FormulaHandles[slot] == 0) {
      ini.Remove(kSection, FormulaKey(slot));
      continue;
    }
    std::string text = doc.FormulaTexts[slot];
    AnsiToOemText(text);
    ini.Write(kSection, FormulaKey(slot), text);
  }
  const graph::TGraph& graph = *doc.Graph;
  const Real48 numbers[6] = {graph.Xmin, graph.Xmax, graph.Ymin, graph.Ymax, graph.Xgrad, graph.Ygrad};
  for (int i = 0; i < 6; ++i) ini.Write(kSection, kNumberKeys[i], FormatReal(numbers[i], 8));
  WriteFlag(ini, "points", graph.Options == (graph::goAxes | graph::goDotGrid));
  WriteFlag(ini, "quadrillage", graph.Options == (graph::goAxes | graph::goLineGrid));
  WriteFlag(ini, "couleurs", doc.ColorOption());
  WriteFlag(ini, "trait gras", doc.BoldOption());
  // Without a legend, a document that never had one is written as before.
  if (doc.LegendOption() || ReadOption(ini, "legende", 0)) WriteFlag(ini, "legende", doc.LegendOption());
}

}  // namespace

bool IsKwoDocument(const TIniDocument& ini) { return ini.HasSection(kSection); }

int ReadDocumentFile(const QString& fileName, TIniDocument& ini) {
  int error = 0;
  if (ini.LoadFile(fileName, &error) && !IsKwoDocument(ini)) error = kNotKwoDocument;
  if (error != 0) ini = TIniDocument();
  return error;
}

QString DocumentErrorText(int error) {
  if (error == kNotKwoDocument) return QString::fromUtf8("n'est pas un document KWO");
  if (error == EFBIG) {
    return QString::fromUtf8("fichier trop grand : plus de %1 Mo").arg(TIniDocument::kMaxFileSize >> 20);
  }
  return FileErrorText(error);
}

QString CannotOpenText(const QString& fileName, int error) {
  return QStringLiteral("Impossible d'ouvrir « %1 » : %2.").arg(fileName, DocumentErrorText(error));
}

int LoadDocument(TCurveDocument& doc, const QString& fileName) {
  TIniDocument ini;
  const int error = ReadDocumentFile(fileName, ini);
  if (error == 0) LoadDocument(doc, ini);
  return error;
}

void LoadDocument(TCurveDocument& doc, const TIniDocument& ini) {
  if (!doc.Graph) return;
  LoadFormulas(doc, ini);
  LoadGridStyle(*doc.Graph, ini);
  LoadFrame(*doc.Graph, ini);
  doc.SetColorOption(ReadOption(ini, "couleurs", 1));
  doc.SetBoldOption(ReadOption(ini, "trait gras", 0));
  doc.SetLegendOption(ReadOption(ini, "legende", 0));
  doc.DocumentBounds = doc.Graph->Bounds();
  doc.ClearUnusedColumns();
}

bool SaveDocument(TCurveDocument& doc, const QString& fileName) {
  if (!doc.Graph) return false;
  // The whole new content is built first and replaces the file at once, so a
  // failure leaves the old file intact. An existing file that cannot be read
  // is not overwritten: its other sections would be lost. Nor is anything but
  // a regular file (a FIFO, a device, a folder).
  TIniDocument ini;
  int error = 0;
  if (ini.LoadFile(fileName, &error) || error == ENOENT) {
    StoreDocument(doc, ini);
    ini.SaveFile(fileName, &error);
  }
  if (error == 0) doc.DocumentBounds = doc.Graph->Bounds();
  if (error != 0 && doc.ShowMessage) {
    // The described text, then why on a line of its own.
    const QString reason = FileErrorText(error);
    doc.ShowMessage(QStringLiteral("KWO"), QStringLiteral("Ne peut écrire dans %1\n%2.")
                                               .arg(fileName, reason.left(1).toUpper() + reason.mid(1)));
  }
  return error == 0;
}
