// The curve picture on paper (or in a PDF file when no printer is at hand).
#ifndef KWO_APP_WINDOW_PRINTING_H_
#define KWO_APP_WINDOW_PRINTING_H_

#include <QString>

class QPrinter;
class TCurveDocument;

// Gives printer the defaults for doc's picture: colour or greys as doc's
// colour option says.
void PreparePrinter(const TCurveDocument& doc, QPrinter& printer);

// The name a page shows for the document of fileName: its file's name, bytes
// that are not UTF-8 shown as U+FFFD (ReadableName), or "Document sans nom".
QString PrintedName(const QString& fileName);

// Draws on one page of printer the document's name at the top, its
// formulas at the bottom ("Y1 = SIN(X)", in the curves' colours), and doc's
// picture between, as large as the room left allows with its proportions
// kept, centred in it. False, with nothing printed, when the printer cannot
// start (a PDF file that cannot be written, for instance).
bool PrintPicture(TCurveDocument& doc, QPrinter& printer, const QString& fileName);

#endif  // KWO_APP_WINDOW_PRINTING_H_
