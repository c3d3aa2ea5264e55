// The graph's drawing surface over a QPainter, on a widget or an image, drawn
// as the old platform did: no antialiasing, a one-pixel line leaves its end
// pixel unpainted, a dotted pen paints every other pixel, text is drawn on
// the brush colour, and font sizes are taken at 96 dots per inch so that the
// picture does not change with the screen.
#ifndef KWO_APP_QTCANVAS_H_
#define KWO_APP_QTCANVAS_H_

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <string>

#include "canvas.h"

QColor ToQColor(graph::TColor color);

// The font of a platform font name ("Arial", "MS Sans Serif"), resolved
// through fontconfig, `points` high at 96 dots per inch, not antialiased.
QFont CanvasFont(const std::string& name, int points);

class TQtCanvas : public graph::TCanvas {
 public:
  // Draws with an active painter on a surface of `surface` pixels (used to
  // skip what lies outside). Starts with a black solid pen of width 1, a
  // white brush and Arial 8 points in black, the pen at (0, 0).
  TQtCanvas(QPainter& painter, QSize surface);

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

  void SetPenColor(graph::TColor color) override { PenColor = ToQColor(color); }
  void SetPenStyle(graph::TPenStyle style) override { PenStyle = style; }
  void SetPenWidth(int width) override { PenWidth = width; }
  void SetBrushColor(graph::TColor color) override { BrushColor = ToQColor(color); }
  void SetFontName(const std::string& name) override { FontName = name; }
  void SetFontSize(int points) override { FontSize = points; }
  void SetFontColor(graph::TColor color) override { FontColor = ToQColor(color); }

 private:
  // The line from `from` to `to` with the pen, `to` itself excluded.
  void DrawLine(QPoint from, QPoint to);
  void DrawThinLine(QPoint from, QPoint to);

  QPainter& Painter;
  QRect Surface;
  QPoint PenPos;
  QColor PenColor = Qt::black, BrushColor = Qt::white, FontColor = Qt::black;
  graph::TPenStyle PenStyle = graph::psSolid;
  int PenWidth = 1;
  std::string FontName = "Arial";
  int FontSize = 8;
};

#endif  // KWO_APP_QTCANVAS_H_
