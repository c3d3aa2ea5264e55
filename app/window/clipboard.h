// Copying the current view to the system clipboard.
#ifndef KWO_APP_WINDOW_CLIPBOARD_H_
#define KWO_APP_WINDOW_CLIPBOARD_H_

#include <QString>

#include "picture/monopicture.h"

class TCurveDocument;
class TFormKwo;

// Replaces the clipboard's content with MonoPicture(doc).
void CopyPicture(TCurveDocument& doc);

// The grid's selected rectangle (or the current cell alone), one line per row, each
// cell followed by a tab, each line cut to 255 characters and ended by CR LF.
QString TableText(TFormKwo& form);

// Replaces the clipboard's content with TableText(form) as plain text.
void CopyTable(TFormKwo& form);

#endif  // KWO_APP_WINDOW_CLIPBOARD_H_
