// The graph's drawing surface over any QPainter: an SVG or PDF picture, a
// printer's page, an image. Lines are drawn as lines and text as text, in
// the painter's coordinates (one unit per pixel of the graph), without
// antialiasing; a pen wider than one pixel is solid with round ends, a
// one-pixel dotted pen alternates one unit on and one off.
#ifndef KWO_APP_PICTURE_PAINTERCANVAS_H_
#define KWO_APP_PICTURE_PAINTERCANVAS_H_

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "canvas.h"

QColor ToQColor(graph::TColor color);

// The font of a platform font name ("Arial", "MS Sans Serif"), resolved
// through fontconfig, `points` high at 96 dots per inch, not antialiased.
QFont CanvasFont(const std::string& name, int points);

// The CanvasFont of a name and size with its metrics, made again only when
// one of them changes.
class TCanvasFontCache {
 public:
  const QFontMetrics& Metrics(const std::string& name, int points);
  const QFont& Font() const { return CurrentFont; }
  // Counts the fonts made: a new one has a new number.
  int FontNumber() const { return FontsMade; }
  // The box that TextOut fills for text (Windows-1252).
  graph::TTextSize Extent(const std::string& name, int points, const std::string& text);
  // graph::TCanvas::LeastTextWidth in that font.
  int LeastWidth(const std::string& name, int points, const std::string& pattern);

 private:
  std::string Name;
  int Points = 0;
  QFont CurrentFont;
  int FontsMade = 0;
  std::unique_ptr<QFontMetrics> FontMetrics;
  // The font's label advances, when they give its labels' widths (none yet
  // looked up: null).
  const std::optional<std::array<double, 256>>* Advances = nullptr;
  // Looks Advances up; the label advances, or null when they do not give widths.
  const std::array<double, 256>* LabelAdvances(const std::string& name, int points);
};

// Whether TPainterCanvas::LinesOnRuns draws with that pen.
bool DrawsLinesOnRuns(int penWidth, graph::TPenStyle penStyle);
// How many dashed lines it draws for those runs on a PDF page or a printer's.
std::size_t DashedLinesCount(const graph::TRuns& columns, const graph::TRuns& rows, bool down);

class TPainterCanvas : public graph::TCanvas {
 public:
  // Draws with painter, which must be active and outlive the canvas. Starts
  // with a black solid pen of width 1, a white brush and Arial 8 points in
  // black, the pen at (0, 0).
  explicit TPainterCanvas(QPainter& painter);

  void MoveTo(int x, int y) override { PenPos = QPoint(x, y); }
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;
  graph::TTextSize TextExtent(const std::string& text) override {
    return Fonts.Extent(FontName, FontSize, text);
  }
  int LeastTextWidth(const std::string& pattern) override { return Fonts.LeastWidth(FontName, FontSize, pattern); }
  // On an SVG picture each line as one path of its runs; on others each
  // stretch of runs that repeats a pattern as one line with that dash
  // pattern (each dash with the round ends of a line of its own), the
  // others as lines.
  bool LinesOnRuns(const graph::TRuns& columns, const graph::TRuns& rows, bool down) override;

  void SetPenColor(graph::TColor color) override { PenColor = color; }
  void SetPenStyle(graph::TPenStyle style) override { PenStyle = style; }
  void SetPenWidth(int width) override { PenWidth = width; }
  void SetBrushColor(graph::TColor color) override { BrushColor = color; }
  void SetFontName(const std::string& name) override { FontName = name; }
  void SetFontSize(int points) override { FontSize = points; }
  void SetFontColor(graph::TColor color) override { FontColor = color; }

 protected:
  // The line from `from` to `to` (not the same point) with Pen().
  virtual void DrawLine(QPoint from, QPoint to);
  // LinesOnRuns' two ways: the runs `along` each line, on each row (column,
  // down) of `lines`.
  void DrawDashedLines(const graph::TRuns& along, const graph::TRuns& lines, bool down);
  void DrawRunPaths(const graph::TRuns& along, const graph::TRuns& lines, bool down);
  QPen Pen() const;
  // Gives the painter Pen() (or `pen`) for a line.
  void UseLinePen();
  void UseLinePen(const QPen& pen);
  // Fills x1..x2-1, y1..y2-1 (in order) with `color`.
  virtual void Fill(const QRect& area, graph::TColor color);
  // The colour that the painter is given for `color`.
  virtual QColor PaintColor(graph::TColor color) const { return ToQColor(color); }
  // Whether anything drawn in `area` can show.
  virtual bool Visible(const QRect&) const { return true; }

  QPainter& Painter;
  QPoint PenPos;
  graph::TColor PenColor{0, 0, 0}, BrushColor{255, 255, 255}, FontColor{0, 0, 0};
  graph::TPenStyle PenStyle = graph::psSolid;
  int PenWidth = 1;

 private:
  // Gives the painter the font and the pen of text, where they are not its
  // own already: setting them again made the painter look the font up again
  // for each label of a dense graduation.
  void UseTextFontAndPen();

  std::string FontName = "Arial";
  int FontSize = 8;
  TCanvasFontCache Fonts;
  int FontOnPainter = -1;  // the FontNumber that the painter has, -1 none
  std::optional<graph::TColor> TextPenOnPainter;
};

#endif  // KWO_APP_PICTURE_PAINTERCANVAS_H_
