// The curve picture on paper, or in a PDF file.
#include "window/printing.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "document/curvedocument.h"
#include "picture/paintercanvas.h"

void PreparePrinter(const TCurveDocument& doc, QPrinter& printer) {
  printer.setColorMode(doc.ColorOption() ? QPrinter::Color : QPrinter::GrayScale);
}

bool PrintPicture(TCurveDocument& doc, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF page = painter.viewport();
  const qreal width = doc.Graph->Width, height = doc.Graph->Height;
  const qreal scale = std::min(page.width() / width, page.height() / height);
  painter.translate((page.width() - width * scale) / 2, (page.height() - height * scale) / 2);
  painter.scale(scale, scale);
  // Far points are drawn at the pixel limit: the page shows the frame only.
  painter.setClipRect(QRectF(0, 0, width, height));
  TPainterCanvas canvas(painter);
  doc.Draw(canvas);
  return painter.end();
}
