// The copy's black-and-white picture, which the picture export draws too.
#ifndef KWO_APP_PICTURE_MONOPICTURE_H_
#define KWO_APP_PICTURE_MONOPICTURE_H_

#include <QImage>

class TCurveDocument;

namespace graph {
class TCanvas;
}

// The graph drawn black on white with one-pixel lines, whatever the colour and
// bold options, on canvas (Graph's Width x Height). Graph's ColorOn is
// restored before returning. Requires doc.Graph.
void DrawMono(TCurveDocument& doc, graph::TCanvas& canvas);

// DrawMono in a Format_Mono image.
QImage MonoPicture(TCurveDocument& doc);

#endif  // KWO_APP_PICTURE_MONOPICTURE_H_
