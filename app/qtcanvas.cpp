#include "qtcanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cp1252.h"

QColor ToQColor(graph::TColor color) { return QColor(color.Red, color.Green, color.Blue); }

QFont CanvasFont(const std::string& name, int points) {
  // fontconfig gives Liberation Sans, metric-compatible with Arial, for
  // "Arial"; the old dialog font has no such alias and takes the same face.
  QFont font(name == "MS Sans Serif" ? QStringLiteral("Liberation Sans") : QString::fromStdString(name));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

TQtCanvas::TQtCanvas(QPainter& painter, QSize surface)
    : Painter(painter), Surface(QPoint(0, 0), surface) {
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, false);
}

void TQtCanvas::MoveTo(int x, int y) { PenPos = QPoint(x, y); }

void TQtCanvas::LineTo(int x, int y) {
  QPoint to(x, y);
  DrawLine(PenPos, to);
  PenPos = to;
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QRect area(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  if (area.isEmpty()) return;
  Painter.fillRect(area, BrushColor);
  QPoint corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
  for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4]);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
  QFont font = CanvasFont(FontName, FontSize);
  QFontMetrics metrics(font);
  QString shown = FromCp1252(text);
  Painter.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), BrushColor);
  Painter.setFont(font);
  Painter.setPen(FontColor);
  Painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

void TQtCanvas::DrawLine(QPoint from, QPoint to) {
  if (from == to) return;
  if (PenWidth <= 1) {
    DrawThinLine(from, to);
    return;
  }
  // Wide pens are solid with round ends, as the old platform drew them.
  QPen pen(PenColor, PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  Painter.setPen(pen);
  Painter.drawLine(from, to);
}

// Qt paints both ends of a line and orders them itself, so the pixels are
// chosen here: one per step along the major axis from `from` on, the minor
// coordinate rounded, `to` excluded. Only the steps inside the surface are
// visited, so lines towards far clamped points stay cheap.
void TQtCanvas::DrawThinLine(QPoint from, QPoint to) {
  const bool x_major = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
  const int major0 = x_major ? from.x() : from.y(), minor0 = x_major ? from.y() : from.x();
  const int64_t dmajor = (x_major ? to.x() : to.y()) - major0;
  const int64_t dminor = (x_major ? to.y() : to.x()) - minor0;
  const int64_t length = std::abs(dmajor);
  const int major_step = dmajor > 0 ? 1 : -1;
  const QRect visible = Surface.adjusted(-1, -1, 1, 1);
  const int low = x_major ? visible.left() : visible.top();
  const int high = x_major ? visible.right() : visible.bottom();
  // Steps i with major0 + i * major_step inside [low, high].
  int64_t first = major_step > 0 ? low - major0 : major0 - high;
  int64_t last = major_step > 0 ? high - major0 : major0 - low;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, length - 1);

  QVector<QPoint> pixels;
  for (int64_t i = first; i <= last; ++i) {
    if (PenStyle == graph::psDot && i % 2 != 0) continue;
    int64_t offset = (2 * i * std::abs(dminor) + length) / (2 * length);
    int major = static_cast<int>(major0 + i * major_step);
    int minor = static_cast<int>(minor0 + (dminor < 0 ? -offset : offset));
    QPoint pixel = x_major ? QPoint(major, minor) : QPoint(minor, major);
    if (visible.contains(pixel)) pixels.append(pixel);
  }
  QPen pen(PenColor, 1);
  pen.setCosmetic(true);
  Painter.setPen(pen);
  Painter.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
}
