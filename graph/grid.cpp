// The two grids: marks at the graduation points, or dotted lines.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

// The pixels, in increasing order and each once, of the values origin,
// origin + step, ... below hi and origin, origin - step, ... above lo.
template <typename Pixel>
std::vector<int> GridPixels(const TGraph& g, Real48 origin, Real48 step, Real48 lo, Real48 hi, int pixels,
                            Pixel pixel) {
  std::vector<int> found;
  auto keep = [&](Real48, int p) { found.push_back(p); };
  WalkPixels(origin, step, hi, LoopLimit(g), pixels, pixel, keep);
  WalkPixels(origin, -step, lo, LoopLimit(g), pixels, pixel, keep);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// The pixels from p - reach to p + reach of every p of `centres`
// (increasing), as runs [first, last] where they touch or overlap.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& centres, int reach) {
  std::vector<std::pair<int, int>> runs;
  for (int p : centres) {
    if (!runs.empty() && p - reach <= runs.back().second + 1) {
      runs.back().second = p + reach;
    } else {
      runs.push_back({p - reach, p + reach});
    }
  }
  return runs;
}

// From (x1, y) to (x2, y), both painted, with a one-pixel pen.
void Across(TCanvas& canvas, int x1, int x2, int y) {
  canvas.MoveTo(x1, y);
  canvas.LineTo(x2 + 1, y);
}

// The first line of a line grid: the multiple of the step next to lo,
// counted from zero.
Real48 GridStart(Real48 lo, Real48 step) {
  return arith::NarrowOrZero(std::trunc(lo.Widen() / step.Widen()) * step.Widen());
}

// Lines this close to zero are left out, so the axes show under the grid.
bool OffZero(Real48 v) { return v.Abs().Widen() > 0.000001L; }

}  // namespace

// Every mark is painted by its strokes, each pixel once: with the one-pixel
// solid pen that the grids are drawn with, the strokes of marks that touch
// along a row or a column make one line, so that marks closer than a pixel,
// or a few pixels apart, cost a line per row and per column, not a plus
// sign per mark.
void TGraph::DrawDotGrid(int16_t color, TCanvas& canvas) {
  canvas.SetPenColor(PaletteColor(color));
  const std::vector<int> columns =
      GridPixels(*this, AxisPosition(Xmin, Xmax), Xgrad, Xmin, Xmax, Width, ColumnOf(*this));
  const std::vector<int> rows = GridPixels(*this, AxisPosition(Ymin, Ymax), Ygrad, Ymin, Ymax, Height, RowOf(*this));
  const std::vector<std::pair<int, int>> across = Runs(columns, 1), down = Runs(rows, 1);
  for (int row : rows) {
    for (auto [left, right] : across) Across(canvas, left, right, row);
  }
  // The strokes down of neighbouring columns make a block, painted row by
  // row: a line down crosses every row of the image's memory, and a grid a
  // pixel apart at 8192 x 8192 took twice as long drawn that way.
  for (auto [left, right] : Runs(columns, 0)) {
    for (auto [top, bottom] : down) {
      if (left < right) {
        for (int y = top; y <= bottom; ++y) Across(canvas, left, right, y);
      } else {
        canvas.MoveTo(left, top);
        canvas.LineTo(left, bottom + 1);
      }
    }
  }
}

void TGraph::DrawLineGrid(int16_t color, TCanvas& canvas) {
  CurveColor = color;
  // Lines on one pixel are the same line: each is drawn once.
  auto lines = [this](Real48 lo, Real48 hi, Real48 step, int pixels, auto pixel, auto draw) {
    int drawn = INT_MIN;
    WalkPixels(GridStart(lo, step), step, hi, LoopLimit(*this), pixels, pixel, [&](Real48 v, int p) {
      if (!OffZero(v) || p == drawn) return;
      draw(v);
      drawn = p;
    });
  };
  lines(Xmin, Xmax, Xgrad, Width, ColumnOf(*this), [&](Real48 x) {
    DrawTo(canvas, x, Ymin, dmMove);
    DrawTo(canvas, x, Ymax, dmDotted);
  });
  lines(Ymin, Ymax, Ygrad, Height, RowOf(*this), [&](Real48 y) {
    DrawTo(canvas, Xmin, y, dmMove);
    DrawTo(canvas, Xmax, y, dmDotted);
  });
}

}  // namespace graph
