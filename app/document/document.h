// The curve document: the formulas, view bounds, graduations, grid style and the
// colour and bold options, read from and written to a ".kwo" INI file.
#ifndef KWO_APP_DOCUMENT_DOCUMENT_H_
#define KWO_APP_DOCUMENT_DOCUMENT_H_

#include <QString>

class TCurveDocument;
class TIniDocument;

// Reads fileName into doc. A missing or unreadable file, or one that is no
// regular file (never waited on), loads as an empty document (slots emptied,
// grid none, colours on, bold off; bounds and graduations kept). Bad formulas show their error box through SetFormula.
// Does not repaint; the caller refreshes the view.
void LoadDocument(TCurveDocument& doc, const QString& fileName);

// The same from a document already read (empty when its file could not be).
void LoadDocument(TCurveDocument& doc, const TIniDocument& ini);

// Writes doc into fileName, keeping every line of an existing file
// that the document does not write. Only a regular file that may be written
// is replaced (or a new one made), as a whole: on failure the old file stays
// intact, "Ne peut écrire dans <fileName>" is shown through
// doc.ShowMessage and false is returned.
bool SaveDocument(TCurveDocument& doc, const QString& fileName);

#endif  // KWO_APP_DOCUMENT_DOCUMENT_H_
