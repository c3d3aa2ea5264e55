// The graph's drawing surface over any QPainter.
#include "picture/paintercanvas.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "document/cp1252.h"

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

TPainterCanvas::TPainterCanvas(QPainter& painter) : Painter(painter) {
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, false);
}

void TPainterCanvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (to != PenPos) DrawLine(PenPos, to);
  PenPos = to;
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const QRect area(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  if (area.isEmpty()) return;
  Fill(area, BrushColor);
  const QPoint corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
  for (int i = 0; i < 4; ++i) {
    if (corners[i] != corners[(i + 1) % 4]) DrawLine(corners[i], corners[(i + 1) % 4]);
  }
}

const QFontMetrics& TCanvasFontCache::Metrics(const std::string& name, int points) {
  if (!FontMetrics || Name != name || Points != points) {
    CurrentFont = CanvasFont(name, points);
    ++FontsMade;
    FontMetrics = std::make_unique<QFontMetrics>(CurrentFont);
    Name = name;
    Points = points;
    Advances = nullptr;
  }
  return *FontMetrics;
}

namespace {

// The characters of number labels.
constexpr char kLabelCharacters[] = "+-.0123456789";

// The advances of the label characters in a font (1/64 pixels, exact as
// doubles), when the font shapes every pair of them as the sum of their
// advances (no kerning, no ligature): a label's width is then that sum,
// rounded as QFontMetrics rounds it, found without shaping the label.
// Empty when some pair shapes otherwise.
using TLabelAdvances = std::array<double, 256>;

std::optional<TLabelAdvances> PlainAdvances(const QFont& font) {
  const QFontMetricsF metrics(font);
  TLabelAdvances advances{};
  for (const char* c = kLabelCharacters; *c; ++c) advances[uint8_t(*c)] = metrics.horizontalAdvance(QString(QChar(*c)));
  for (const char* a = kLabelCharacters; *a; ++a) {
    for (const char* b = kLabelCharacters; *b; ++b) {
      const QString pair = QString(QChar(*a)) + QChar(*b);
      if (metrics.horizontalAdvance(pair) != advances[uint8_t(*a)] + advances[uint8_t(*b)]) return std::nullopt;
    }
  }
  return advances;
}

// PlainAdvances of a name and size, found once in the process: every canvas
// of a dense grid's frame would otherwise shape the pairs again.
const std::optional<TLabelAdvances>& SharedPlainAdvances(const std::string& name, int points, const QFont& font) {
  static std::mutex lock;
  static std::map<std::pair<std::string, int>, std::optional<TLabelAdvances>> known;
  const std::lock_guard<std::mutex> hold(lock);
  auto found = known.find({name, points});
  if (found == known.end()) found = known.emplace(std::pair{name, points}, PlainAdvances(font)).first;
  return found->second;
}

}  // namespace

const TLabelAdvances* TCanvasFontCache::LabelAdvances(const std::string& name, int points) {
  Metrics(name, points);
  if (!Advances) Advances = &SharedPlainAdvances(name, points, CurrentFont);
  return Advances->has_value() ? &**Advances : nullptr;
}

namespace {

bool IsLabel(const std::string& text) {
  return !text.empty() && text.find_first_not_of(kLabelCharacters) == std::string::npos;
}

// A width of 1/64 pixels rounded as QFixed rounds it, halves up.
int Rounded(double width) { return int(std::floor(width + 0.5)); }

}  // namespace

graph::TTextSize TCanvasFontCache::Extent(const std::string& name, int points, const std::string& text) {
  const TLabelAdvances* advances = LabelAdvances(name, points);
  const QFontMetrics& metrics = *FontMetrics;
  if (advances && IsLabel(text)) {
    double width = 0;
    for (char c : text) width += (*advances)[uint8_t(c)];
    return {Rounded(width), metrics.height()};
  }
  return {metrics.horizontalAdvance(FromCp1252(text)), metrics.height()};
}

int TCanvasFontCache::LeastWidth(const std::string& name, int points, const std::string& pattern) {
  const TLabelAdvances* advances = LabelAdvances(name, points);
  if (!advances || !IsLabel(pattern)) return 0;
  const double digit = *std::min_element(advances->begin() + '0', advances->begin() + '9' + 1);
  double width = 0;
  for (char c : pattern) width += c == '0' ? digit : (*advances)[uint8_t(c)];
  return Rounded(width);  // rounding keeps the order of widths
}

void TPainterCanvas::TextOut(int x, int y, const std::string& text) {
  const QFontMetrics& metrics = Fonts.Metrics(FontName, FontSize);
  const QString shown = FromCp1252(text);
  const QRect box(x, y, Fonts.Extent(FontName, FontSize, text).Width, metrics.height());
  // Glyphs may reach a little past their advances.
  const int margin = metrics.height();
  if (!Visible(box.adjusted(-margin, -margin, margin, margin))) return;
  Fill(box, BrushColor);
  UseTextFontAndPen();
  Painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

void TPainterCanvas::UseTextFontAndPen() {
  if (FontOnPainter != Fonts.FontNumber()) {
    Painter.setFont(Fonts.Font());
    FontOnPainter = Fonts.FontNumber();
  }
  if (TextPenOnPainter != FontColor) {
    Painter.setPen(PaintColor(FontColor));
    TextPenOnPainter = FontColor;
  }
}

void TPainterCanvas::UseLinePen() {
  Painter.setPen(Pen());
  TextPenOnPainter.reset();
}

QPen TPainterCanvas::Pen() const {
  // Wide pens are solid with round ends.
  if (PenWidth > 1) return QPen(PaintColor(PenColor), PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen pen(PaintColor(PenColor), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (PenStyle == graph::psDot) {
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
  }
  return pen;
}

// Through the centres of the pixels, as a picture of pixels shows them.
void TPainterCanvas::DrawLine(QPoint from, QPoint to) {
  const QPointF centre(0.5, 0.5);
  UseLinePen();
  Painter.drawLine(QPointF(from) + centre, QPointF(to) + centre);
}

void TPainterCanvas::Fill(const QRect& area, graph::TColor color) { Painter.fillRect(area, PaintColor(color)); }
