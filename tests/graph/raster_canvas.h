// A canvas that paints into a grid of pixels, so that two drawings can be
// compared pixel for pixel: one-pixel lines without their end pixel (a
// dotted pen paints every other one from the start), rectangles filled and
// outlined; text paints nothing.
#ifndef KWO_TESTS_GRAPH_RASTER_CANVAS_H_
#define KWO_TESTS_GRAPH_RASTER_CANVAS_H_

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"

namespace graph {

class RasterCanvas : public TCanvas {
 public:
  RasterCanvas(int width, int height)
      : width_(width), height_(height), pixels_(size_t(width) * height, TColor{255, 255, 255}) {}

  // The colour at (x, y), white where nothing was painted.
  TColor At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  bool operator==(const RasterCanvas& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }
  // The pixels painted in `color`.
  size_t Count(TColor color) const {
    size_t n = 0;
    for (TColor c : pixels_) n += c == color;
    return n;
  }

  void MoveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    const int dx = x - x_, dy = y - y_;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
      if (style_ == psDot && i % 2 != 0) continue;
      Paint(x_ + Along(i, dx, steps), y_ + Along(i, dy, steps), pen_);
    }
    MoveTo(x, y);
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) Paint(x, y, y == y1 || y == y2 - 1 || x == x1 || x == x2 - 1 ? pen_ : brush_);
    }
  }
  void TextOut(int, int, const std::string&) override {}
  // Text takes no room here: no label is left out for another.
  TTextSize TextExtent(const std::string&) override { return {}; }
  void SetPenColor(TColor color) override { pen_ = color; }
  void SetPenStyle(TPenStyle style) override { style_ = style; }
  void SetPenWidth(int) override {}
  void SetBrushColor(TColor color) override { brush_ = color; }
  void SetFontName(const std::string&) override {}
  void SetFontSize(int) override {}
  void SetFontColor(TColor) override {}

 private:
  // i * d / steps rounded to the nearest whole number, halves away from 0.
  static int Along(long i, long d, long steps) {
    return static_cast<int>((2 * i * d + (d < 0 ? -steps : steps)) / (2 * steps));
  }
  void Paint(int x, int y, TColor color) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[size_t(y) * width_ + x] = color;
  }

  int width_, height_;
  std::vector<TColor> pixels_;
  int x_ = 0, y_ = 0;
  TColor pen_, brush_{255, 255, 255};
  TPenStyle style_ = psSolid;
};

}  // namespace graph

#endif  // KWO_TESTS_GRAPH_RASTER_CANVAS_H_
