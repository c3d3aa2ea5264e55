// The curve picture on paper, or in a PDF file, under the document's name
// and above its formulas.
#include "window/printing.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

#include "document/cp1252.h"
#include "document/curvedocument.h"
#include "document/filename.h"
#include "document/formulaset.h"
#include "graph.h"
#include "picture/paintercanvas.h"

namespace {

struct TPageLine {
  QString Text;
  QColor Colour;
};

// The formulas drawn, "Y1 = SIN(X)" and so on, in their curves' colours.
std::vector<TPageLine> FormulaLines(const TCurveDocument& doc) {
  std::vector<TPageLine> lines;
  for (int i = 1; i <= 4; ++i) {
    if (doc.FormulaHandles[i] == 0) continue;
    const int colour = doc.ColorOption() ? CurveColours[i] : 0;
    lines.push_back({QStringLiteral("Y%1 = ").arg(i) + FromCp1252(doc.FormulaTexts[i]),
                     ToQColor(graph::ColorTable[colour])});
  }
  return lines;
}

// Writes `line` at the top of `area` and takes its height off the area.
void WriteLine(QPainter& painter, QRectF& area, const TPageLine& line) {
  const qreal height = QFontMetricsF(painter.font(), painter.device()).height();
  painter.setPen(line.Colour);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                   line.Text);
  area.setTop(area.top() + height);
}

QFont PageFont(int points, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"), points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

void PreparePrinter(const TCurveDocument& doc, QPrinter& printer) {
  printer.setColorMode(doc.ColorOption() ? QPrinter::Color : QPrinter::GrayScale);
}

QString PrintedName(const QString& fileName) {
  return fileName.isEmpty() ? QStringLiteral("Document sans nom") : ReadableName(QFileInfo(fileName).fileName());
}

bool PrintPicture(TCurveDocument& doc, QPrinter& printer, const QString& fileName) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QRectF area = painter.viewport();
  painter.setFont(PageFont(12, true));
  WriteLine(painter, area, {PrintedName(fileName), Qt::black});
  const qreal gap = QFontMetricsF(painter.font(), painter.device()).height() / 2;
  area.setTop(area.top() + gap);
  // The formulas go under the picture: their room is kept first.
  painter.setFont(PageFont(10, false));
  const std::vector<TPageLine> formulas = FormulaLines(doc);
  const qreal line_height = QFontMetricsF(painter.font(), painter.device()).height();
  QRectF below(area.left(), area.bottom() - formulas.size() * line_height, area.width(),
               formulas.size() * line_height);
  if (!formulas.empty()) area.setBottom(below.top() - gap);
  for (const TPageLine& line : formulas) WriteLine(painter, below, line);

  const qreal width = doc.Graph->Width, height = doc.Graph->Height;
  const qreal scale = std::min(area.width() / width, area.height() / height);
  painter.translate(area.left() + (area.width() - width * scale) / 2,
                    area.top() + (area.height() - height * scale) / 2);
  painter.scale(scale, scale);
  // Far points are drawn at the pixel limit: the page shows the frame only.
  painter.setClipRect(QRectF(0, 0, width, height));
  TPainterCanvas canvas(painter);
  doc.Draw(canvas);
  return painter.end();
}
