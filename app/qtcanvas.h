// The graph's drawing surface over a QImage, drawn pixel for pixel: no
// antialiasing, a one-pixel line leaves its end pixel unpainted, a dotted
// pen paints every other pixel, text is drawn on the brush colour, and font
// sizes are taken at 96 dots per inch so that the picture does not change
// with the screen. One-pixel lines and fills are written straight into the
// image's scanlines; text and wide pens go through a QPainter.
#ifndef KWO_APP_QTCANVAS_H_
#define KWO_APP_QTCANVAS_H_

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"

QColor ToQColor(graph::TColor color);

// The font of a platform font name ("Arial", "MS Sans Serif"), resolved
// through fontconfig, `points` high at 96 dots per inch, not antialiased.
QFont CanvasFont(const std::string& name, int points);

class TQtCanvas : public graph::TCanvas {
 public:
  // Draws on `image`, which must be of Format_RGB32 and outlive the canvas;
  // the drawing is complete in the image once the canvas is destroyed.
  // Starts with a black solid pen of width 1, a white brush and Arial 8
  // points in black, the pen at (0, 0).
  explicit TQtCanvas(QImage& image);
  ~TQtCanvas() override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

  void SetPenColor(graph::TColor color) override { PenColor = color; }
  void SetPenStyle(graph::TPenStyle style) override { PenStyle = style; }
  void SetPenWidth(int width) override { PenWidth = width; }
  void SetBrushColor(graph::TColor color) override { BrushColor = color; }
  void SetFontName(const std::string& name) override { FontName = name; }
  void SetFontSize(int points) override { FontSize = points; }
  void SetFontColor(graph::TColor color) override { FontColor = color; }

 private:
  // The line from `from` to `to` with the pen, `to` itself excluded.
  void DrawLine(QPoint from, QPoint to);
  void DrawThinLine(QPoint from, QPoint to);
  // Fills `area`, cut to the image, with `color`.
  void Fill(QRect area, graph::TColor color);
  // The painter over the image, begun at its first use.
  QPainter& Painter();
  // The font and metrics of FontName and FontSize, built again only when
  // one of them changed.
  const QFontMetrics& Metrics();

  QImage& Image;
  uint32_t* Bits;
  qsizetype Stride;  // pixels from one scanline to the next
  std::unique_ptr<QPainter> ImagePainter;
  QPoint PenPos;
  graph::TColor PenColor{0, 0, 0}, BrushColor{255, 255, 255}, FontColor{0, 0, 0};
  graph::TPenStyle PenStyle = graph::psSolid;
  int PenWidth = 1;
  std::string FontName = "Arial";
  int FontSize = 8;
  std::string MetricsName;
  int MetricsSize = 0;
  QFont Font;
  std::unique_ptr<QFontMetrics> FontMetrics;
};

#endif  // KWO_APP_QTCANVAS_H_
