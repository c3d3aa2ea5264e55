// Copying the current view to the system clipboard.
#ifndef KWO_APP_WINDOW_CLIPBOARD_H_
#define KWO_APP_WINDOW_CLIPBOARD_H_

#include <QImage>
#include <QString>

class TCurveDocument;
class TFormKwo;

namespace graph {
class TCanvas;
}

// The graph drawn black on white with one-pixel lines, whatever the colour and
// bold options, on canvas (Graph's Width x Height). Graph's ColorOn is
// restored before returning. Requires doc.Graph.
void DrawMono(TCurveDocument& doc, graph::TCanvas& canvas);

// DrawMono in a Format_Mono image.
QImage MonoPicture(TCurveDocument& doc);

// Replaces the clipboard's content with MonoPicture(doc).
void CopyPicture(TCurveDocument& doc);

// The grid's selected rectangle (or the current cell alone), one line per row, each
// cell followed by a tab, each line cut to 255 characters and ended by CR LF.
QString TableText(TFormKwo& form);

// Replaces the clipboard's content with TableText(form) as plain text.
void CopyTable(TFormKwo& form);

#endif  // KWO_APP_WINDOW_CLIPBOARD_H_
