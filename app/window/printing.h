// The curve picture on paper (or in a PDF file when no printer is at hand).
#ifndef KWO_APP_WINDOW_PRINTING_H_
#define KWO_APP_WINDOW_PRINTING_H_

class QPrinter;
class TCurveDocument;

// Gives printer the defaults for doc's picture: colour or greys as doc's
// colour option says.
void PreparePrinter(const TCurveDocument& doc, QPrinter& printer);

// Draws doc's picture on one page of printer, as large as the page's
// printable area allows with its proportions kept, centred on it. False,
// with nothing printed, when the printer cannot start (a PDF file that
// cannot be written, for instance).
bool PrintPicture(TCurveDocument& doc, QPrinter& printer);

#endif  // KWO_APP_WINDOW_PRINTING_H_
