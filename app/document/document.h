// The curve document: the formulas, view bounds, graduations, grid style and the
// colour and bold options, read from and written to a ".kwo" INI file.
#ifndef KWO_APP_DOCUMENT_DOCUMENT_H_
#define KWO_APP_DOCUMENT_DOCUMENT_H_

#include <QString>

class TCurveDocument;
class TIniDocument;

// Not an errno value: the file reads, but it is no KWO document.
constexpr int kNotKwoDocument = -2;

// A KWO document has a section "kwo" (of any letter case; its keys can only
// be there). Anything else, a picture or an empty file, is not one.
bool IsKwoDocument(const TIniDocument& ini);

// Reads fileName into ini as a document. Returns 0, or why it cannot be
// opened: a ReadRegularFile error (missing, not a regular file, too large,
// permission...) or kNotKwoDocument; ini is then empty.
int ReadDocumentFile(const QString& fileName, TIniDocument& ini);

// The reason for such a failure, in French ("fichier ou dossier
// introuvable", "n'est pas un document KWO", "fichier trop grand : plus de
// 64 Mo", ...).
QString DocumentErrorText(int error);

// The warning of a document that is not opened:
// "Impossible d'ouvrir « fileName » : reason." with DocumentErrorText(error).
QString CannotOpenText(const QString& fileName, int error);

// Reads fileName into doc when it is a KWO document (ReadDocumentFile);
// otherwise doc stays as it was. Returns ReadDocumentFile's result. Bad
// formulas show their error box through SetFormula. Does not repaint; the
// caller refreshes the view.
int LoadDocument(TCurveDocument& doc, const QString& fileName);

// A document already read: slots, grid and options from ini (an empty ini
// gives empty slots, grid none, colours on, bold off), bounds and
// graduations kept where ini has none.
void LoadDocument(TCurveDocument& doc, const TIniDocument& ini);

// Writes doc into fileName, keeping every line of an existing file that the
// document does not write: the formula of each slot with a handle is
// written, the key of every other slot removed, so that it loads empty. Only
// a regular file that may be written is replaced (or a new one made), as a
// whole (ReplaceFile): on failure the old file stays intact, unless it had to
// be overwritten in place and the reason says that it holds part of the new
// bytes; "Ne peut écrire dans <fileName>" and on a second line the reason
// ("Permission refusée.") are shown through doc.ShowMessage and false is
// returned.
bool SaveDocument(TCurveDocument& doc, const QString& fileName);

#endif  // KWO_APP_DOCUMENT_DOCUMENT_H_
