// The graph's drawing surface over a QImage, drawn pixel for pixel: no
// antialiasing, a one-pixel line leaves its end pixel unpainted, a dotted
// pen paints every other pixel, text is drawn on the brush colour, and font
// sizes are taken at 96 dots per inch so that the picture does not change
// with the screen. One-pixel lines and fills are written straight into the
// image's scanlines; text and wide pens go through a QPainter.
//
// An image whose devicePixelRatio() is N (1 to 4) is drawn in logical
// pixels of N x N device pixels: the same geometry, a one-pixel line one
// logical pixel wide, text rendered at the device resolution.
#ifndef KWO_APP_PICTURE_QTCANVAS_H_
#define KWO_APP_PICTURE_QTCANVAS_H_

#include <QImage>
#include <QPainter>
#include <QSize>
#include <cstdint>

#include "picture/paintercanvas.h"

// The whole number of device pixels per logical pixel that a canvas draws
// at on a device of that ratio: rounded up (a picture made finer than the
// screen rather than coarser), 1 to 4.
int CanvasRatio(qreal devicePixelRatio);

// A picture for TQtCanvas whose pixels are colour numbers of
// graph::ColorTable, a byte each (a quarter of Format_RGB32's memory):
// Format_Grayscale8, `size` logical pixels at `ratio`; null when memory is
// short.
QImage NewNumberedPicture(QSize size, int ratio);

// The byte of `color` in such a picture: its number in graph::ColorTable, 0
// for a colour not there.
int ColorNumber(graph::TColor color);

namespace qtcanvas_detail {
// The painter over a canvas's image, begun before the canvas itself.
struct TImagePainter {
  explicit TImagePainter(QImage& image) : ImagePainter(&image) {}
  QPainter ImagePainter;
};
}  // namespace qtcanvas_detail

class TQtCanvas : private qtcanvas_detail::TImagePainter, public TPainterCanvas {
 public:
  int Fineness() const override { return Ratio; }
  void SetFine(bool fine) override { Fine = fine && Ratio > 1; }
  // Row by row along the image's memory: a dense dot grid's millions of
  // marks at a few pixels apart, or dotted lines down in many columns.
  bool FillCells(const graph::TRuns& columns, const graph::TRuns& rows) override;
  bool LinesOnRuns(const graph::TRuns& columns, const graph::TRuns& rows, bool down) override {
    return graph::TCanvas::LinesOnRuns(columns, rows, down);  // the cells, filled
  }

  // Draws on `image`, of Format_RGB32 or a numbered picture, which must
  // outlive the canvas; the drawing is complete in the image once the
  // canvas is destroyed. The image holds the part of the picture from its
  // logical pixel `origin` on (a band of a larger picture).
  explicit TQtCanvas(QImage& image, QPoint origin = QPoint());

 protected:
  void DrawLine(QPoint from, QPoint to) override;
  void Fill(const QRect& area, graph::TColor color) override;
  QColor PaintColor(graph::TColor color) const override;
  bool Visible(const QRect& area) const override;

 private:
  // A line `scale` device pixels a unit, `Ratio` device pixels across, from
  // and to in units from the image's first pixel.
  template <typename Pixel>
  void DrawThinLine(QPoint from, QPoint to, int scale, Pixel pixel);
  template <typename Pixel>
  void DrawRow(Pixel* bits, int64_t top, int64_t base, int64_t first, int64_t last, int major_step, Pixel pixel);
  template <typename Pixel>
  void FillDevice(const QRect& area, Pixel pixel);
  template <typename Pixel>
  void FillDeviceCells(const graph::TRuns& columns, const graph::TRuns& rows, Pixel pixel);
  // What a pixel of `color` holds in the image.
  uint32_t PixelOf(graph::TColor color) const;

  // The part of the image that `area` of the picture covers, in device pixels.
  QRect OnImage(const QRect& area) const;

  QImage& Image;
  QPoint Origin;
  uchar* Bits;
  qsizetype LineBytes;  // from one scanline to the next
  int Ratio;            // device pixels per logical pixel, across
  bool Numbered;
  bool Fine = false;    // coordinates in device pixels
};

#endif  // KWO_APP_PICTURE_QTCANVAS_H_
