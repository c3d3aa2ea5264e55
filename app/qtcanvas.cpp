#include "qtcanvas.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cp1252.h"

namespace {

uint32_t PixelOf(graph::TColor color) {
  return 0xFF000000u | uint32_t(color.Red) << 16 | uint32_t(color.Green) << 8 | color.Blue;
}

}  // namespace

QColor ToQColor(graph::TColor color) { return QColor(color.Red, color.Green, color.Blue); }

QFont CanvasFont(const std::string& name, int points) {
  // fontconfig gives Liberation Sans, metric-compatible with Arial, for
  // "Arial"; "MS Sans Serif" has no such alias and takes the same face.
  QFont font(name == "MS Sans Serif" ? QStringLiteral("Liberation Sans") : QString::fromStdString(name));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

TQtCanvas::TQtCanvas(QImage& image)
    : Image(image), Bits(reinterpret_cast<uint32_t*>(image.bits())), Stride(image.bytesPerLine() / 4) {}

TQtCanvas::~TQtCanvas() = default;

void TQtCanvas::MoveTo(int x, int y) { PenPos = QPoint(x, y); }

void TQtCanvas::LineTo(int x, int y) {
  QPoint to(x, y);
  DrawLine(PenPos, to);
  PenPos = to;
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QRect area(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  if (area.isEmpty()) return;
  Fill(area, BrushColor);
  QPoint corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
  for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4]);
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
  const QFontMetrics& metrics = Metrics();
  QString shown = FromCp1252(text);
  Fill(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), BrushColor);
  QPainter& painter = Painter();
  painter.setFont(Font);
  painter.setPen(ToQColor(FontColor));
  painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

void TQtCanvas::DrawLine(QPoint from, QPoint to) {
  if (from == to) return;
  if (PenWidth <= 1) {
    DrawThinLine(from, to);
    return;
  }
  // Wide pens are solid with round ends.
  QPainter& painter = Painter();
  painter.setPen(QPen(ToQColor(PenColor), PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(from, to);
}

// One pixel per step along the major axis from `from` on, the minor
// coordinate rounded (halves away from `from`), `to` excluded; a dotted pen
// paints the even steps. Only the steps inside the image are visited, so
// lines towards far clamped points stay cheap.
void TQtCanvas::DrawThinLine(QPoint from, QPoint to) {
  const bool x_major = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
  const int major0 = x_major ? from.x() : from.y(), minor0 = x_major ? from.y() : from.x();
  const int64_t dmajor = (x_major ? to.x() : to.y()) - major0;
  const int64_t dminor = (x_major ? to.y() : to.x()) - minor0;
  const int64_t length = std::abs(dmajor), rise = std::abs(dminor);
  const int major_step = dmajor > 0 ? 1 : -1, minor_step = dminor < 0 ? -1 : 1;
  const int major_size = x_major ? Image.width() : Image.height();
  const int minor_size = x_major ? Image.height() : Image.width();
  // Steps i with major0 + i * major_step inside [0, major_size).
  const int64_t first = std::max<int64_t>(major_step > 0 ? -major0 : major0 - (major_size - 1), 0);
  const int64_t last = std::min<int64_t>(major_step > 0 ? major_size - 1 - major0 : major0, length - 1);
  if (first > last) return;

  // The minor offset of step i is (2 i rise + length) div (2 length); it is
  // carried from step to step by its remainder.
  const int64_t period = 2 * length;
  const int64_t start = 2 * first * rise + length;
  int64_t offset = start / period, remainder = start % period;
  const qsizetype major_stride = x_major ? 1 : Stride, minor_stride = x_major ? Stride : 1;
  const uint32_t pixel = PixelOf(PenColor);
  const bool dotted = PenStyle == graph::psDot;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t minor = minor0 + minor_step * offset;
    if ((!dotted || i % 2 == 0) && minor >= 0 && minor < minor_size) {
      Bits[minor * minor_stride + (major0 + i * major_step) * major_stride] = pixel;
    }
    remainder += 2 * rise;
    if (remainder >= period) {
      remainder -= period;
      ++offset;
    }
  }
}

void TQtCanvas::Fill(QRect area, graph::TColor color) {
  area = area.intersected(Image.rect());
  const uint32_t pixel = PixelOf(color);
  for (int y = area.top(); y <= area.bottom(); ++y) std::fill_n(Bits + y * Stride + area.left(), area.width(), pixel);
}

QPainter& TQtCanvas::Painter() {
  if (!ImagePainter) {
    ImagePainter = std::make_unique<QPainter>(&Image);
    ImagePainter->setRenderHint(QPainter::Antialiasing, false);
    ImagePainter->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *ImagePainter;
}

const QFontMetrics& TQtCanvas::Metrics() {
  if (!FontMetrics || MetricsName != FontName || MetricsSize != FontSize) {
    Font = CanvasFont(FontName, FontSize);
    FontMetrics = std::make_unique<QFontMetrics>(Font);
    MetricsName = FontName;
    MetricsSize = FontSize;
  }
  return *FontMetrics;
}
