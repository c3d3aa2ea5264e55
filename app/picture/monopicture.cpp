// The copy's black-and-white picture, which the picture export draws too.
#include "picture/monopicture.h"

#include "document/curvedocument.h"
#include "document/formulaset.h"
#include "picture/largememory.h"
#include "picture/qtcanvas.h"

void DrawMono(TCurveDocument& doc, graph::TCanvas& canvas) {
  TFormulaCurve& graph = *doc.Graph;
  const bool colorOn = graph.ColorOn;
  graph.ColorOn = false;
  graph.Draw(canvas);  // the pen width is the canvas's first, 1
  doc.DrawStudy(canvas, true, true);
  for (int slot = 1; slot <= 4; ++slot) {
    if (doc.FormulaHandles[slot] != 0) graph.TraceFormula(canvas, doc.FormulaHandles[slot]);
  }
  doc.DrawStudy(canvas, false, true);
  doc.DrawLegend(canvas);
  graph.ColorOn = colorOn;
}

QImage MonoPicture(TCurveDocument& doc) {
  // Draw paints every pixel, first the background.
  QImage picture = NewLargePicture(QSize(doc.Graph->Width, doc.Graph->Height));
  if (picture.isNull()) return picture;
  {
    TQtCanvas canvas(picture);
    DrawMono(doc, canvas);
  }
  return picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}
