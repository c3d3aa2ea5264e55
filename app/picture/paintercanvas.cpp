// The graph's drawing surface over any QPainter.
#include "picture/paintercanvas.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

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

void TPainterCanvas::UseLinePen() { UseLinePen(Pen()); }

void TPainterCanvas::UseLinePen(const QPen& pen) {
  Painter.setPen(pen);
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

namespace {

// Through the centres of the pixels, as a picture of pixels shows them.
void DrawCentred(QPainter& painter, QPoint from, QPoint to) {
  const QPointF centre(0.5, 0.5);
  painter.drawLine(QPointF(from) + centre, QPointF(to) + centre);
}

// The point `along` a line at `at` across: (along, at) on a row, (at,
// along) on a column.
QPoint OnLine(int along, int at, bool down) { return down ? QPoint(at, along) : QPoint(along, at); }

// The most runs of a path: Qt's SVG renderer strokes a path's subpaths
// together, in a time that grows faster than their number (a dense grid's
// lines of 1,600 runs took it 6 times as long as in paths of 64).
constexpr std::size_t kPathRuns = 64;

// The longest pattern of a dashed line, in runs: written once for all the
// lines that repeat it, it stays short beside them.
constexpr std::size_t kMaxPeriod = 128;

// Runs First..Last of a line, whose lengths and gaps repeat those of the
// first Period runs (Period 0: a run alone, drawn as a plain line).
struct TStretch {
  std::size_t First, Last, Period;
};

int Length(const graph::TRuns& runs, std::size_t i) { return runs[i].second - runs[i].first + 1; }
int GapAfter(const graph::TRuns& runs, std::size_t i) { return runs[i + 1].first - runs[i].second - 1; }

// The runs of a line in chains [first, last] whose runs are two pixels
// apart or more. The ends of lines a pixel apart touch: a renderer at
// another resolution antialiases both into one pixel, which two elements
// darken twice and one element once. So lines a pixel apart stay apart.
std::vector<std::pair<std::size_t, std::size_t>> Chains(const graph::TRuns& runs) {
  std::vector<std::pair<std::size_t, std::size_t>> chains;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i == 0 || GapAfter(runs, i - 1) < 2) {
      chains.push_back({i, i});
    } else {
      chains.back().second = i;
    }
  }
  return chains;
}

// The last run from `first` to `last` of runs that repeat the first `period`.
std::size_t RepeatEnd(const graph::TRuns& runs, std::size_t first, std::size_t last, std::size_t period) {
  std::size_t next = first + period;
  while (next <= last && Length(runs, next) == Length(runs, next - period) &&
         (next - 1 < first + period || GapAfter(runs, next - 1) == GapAfter(runs, next - 1 - period))) {
    ++next;
  }
  return next - 1;
}

// The runs of a line cut into stretches that repeat, each as long as it can
// be with its shortest period within its chain, and runs alone between them.
std::vector<TStretch> Stretches(const graph::TRuns& runs) {
  std::vector<TStretch> stretches;
  for (auto [chain_first, chain_last] : Chains(runs)) {
    for (std::size_t first = chain_first; first <= chain_last;) {
      TStretch best{first, first, 0};
      for (std::size_t period = 1; period <= kMaxPeriod && first + period <= chain_last; ++period) {
        const std::size_t last = RepeatEnd(runs, first, chain_last, period);
        if (last >= first + period && last > best.Last) best = {first, last, period};
      }
      stretches.push_back(best);
      first = best.Last + 1;
    }
  }
  return stretches;
}

// The dash pattern of a stretch, in pixels (a one-pixel pen's widths): each
// dash as long as its run, each gap the pixels between two runs.
QList<qreal> DashPattern(const graph::TRuns& runs, const TStretch& stretch) {
  QList<qreal> pattern;
  for (std::size_t i = stretch.First; i < stretch.First + stretch.Period; ++i) {
    pattern << Length(runs, i) << GapAfter(runs, i);
  }
  return pattern;
}

}  // namespace

bool DrawsLinesOnRuns(int penWidth, graph::TPenStyle penStyle) { return penWidth == 1 && penStyle == graph::psSolid; }

std::size_t DashedLinesCount(const graph::TRuns& columns, const graph::TRuns& rows, bool down) {
  std::size_t lines = 0;
  for (auto [first, last] : down ? columns : rows) lines += std::size_t(last - first + 1);
  return lines * Stretches(down ? rows : columns).size();
}

void TPainterCanvas::DrawLine(QPoint from, QPoint to) {
  UseLinePen();
  DrawCentred(Painter, from, to);
}

bool TPainterCanvas::LinesOnRuns(const graph::TRuns& columns, const graph::TRuns& rows, bool down) {
  if (!DrawsLinesOnRuns(PenWidth, PenStyle)) return false;
  // cairo (rsvg-convert, the desktop's SVG viewers) strokes a dashed line
  // through another stroker than a plain one, whose round ends come out a
  // grey level or two apart: an SVG keeps each run a line of its own where a
  // line holds a path's runs at most, as every grid but the densest does.
  // Beyond, a run an element made hundreds of megabytes (dots of 0.01 at
  // 8192 x 8192: 430 MB, and rsvg-convert refused its million elements).
  const QPaintEngine* engine = Painter.paintEngine();
  if (engine && engine->type() == QPaintEngine::SVG && (down ? rows : columns).size() <= kPathRuns) {
    DrawRunPaths(down ? rows : columns, down ? columns : rows, down);
  } else {
    DrawDashedLines(down ? rows : columns, down ? columns : rows, down);
  }
  return true;
}

// A line with a dash pattern, from the centre of its first run's first
// pixel, paints each dash from the centre of its run's first pixel to that
// of the pixel after its last, with the pen's round ends: the line of that
// run alone (PDF viewers cut the dashes so). The lines are drawn a stretch
// at a time, so that all the lines of one pattern share one pen; none
// overlaps another.
void TPainterCanvas::DrawDashedLines(const graph::TRuns& along, const graph::TRuns& lines, bool down) {
  for (const TStretch& stretch : Stretches(along)) {
    QPen pen = Pen();
    if (stretch.Period > 0) pen.setDashPattern(DashPattern(along, stretch));
    UseLinePen(pen);
    const int from = along[stretch.First].first, to = along[stretch.Last].second + 1;
    for (auto [first, last] : lines) {
      for (int at = first; at <= last; ++at) DrawCentred(Painter, OnLine(from, at, down), OnLine(to, at, down));
    }
  }
}

namespace {

// The chains of runs cut into paths of kPathRuns runs at most.
std::vector<std::pair<std::size_t, std::size_t>> Paths(const graph::TRuns& runs) {
  std::vector<std::pair<std::size_t, std::size_t>> paths;
  for (auto [first, last] : Chains(runs)) {
    for (std::size_t start = first; start <= last; start += kPathRuns) {
      paths.push_back({start, std::min(last, start + kPathRuns - 1)});
    }
  }
  return paths;
}

}  // namespace

// Each line's runs as a few paths, a subpath a run, each with its own ends:
// the lines of the runs.
void TPainterCanvas::DrawRunPaths(const graph::TRuns& along, const graph::TRuns& lines, bool down) {
  const QPointF centre(0.5, 0.5);
  const auto paths = Paths(along);
  UseLinePen();
  Painter.setBrush(Qt::NoBrush);
  for (auto [first, last] : lines) {
    for (int at = first; at <= last; ++at) {
      for (auto [path_first, path_last] : paths) {
        QPainterPath path;
        for (std::size_t i = path_first; i <= path_last; ++i) {
          path.moveTo(QPointF(OnLine(along[i].first, at, down)) + centre);
          path.lineTo(QPointF(OnLine(along[i].second + 1, at, down)) + centre);
        }
        Painter.drawPath(path);
      }
    }
  }
}

void TPainterCanvas::Fill(const QRect& area, graph::TColor color) { Painter.fillRect(area, PaintColor(color)); }
