// The two grids: marks at the graduation points, or dotted lines.
#include <algorithm>
#include <cmath>

#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

// Calls visit(v) for v = origin, origin + step, ... below hi, then for
// v = origin, origin - step, ... above lo, at most `limit` times in all;
// returns the number of visits.
template <typename Visit>
int WalkBothWays(Real48 origin, Real48 step, Real48 lo, Real48 hi, int limit, Visit visit) {
  int visits = Walk(origin, step, hi, limit, visit);
  return visits + Walk(origin, -step, lo, std::max(limit - visits, 0), visit);
}

// The first line of a line grid: the multiple of the step next to lo,
// counted from zero.
Real48 GridStart(Real48 lo, Real48 step) {
  return arith::NarrowOrZero(std::trunc(lo.Widen() / step.Widen()) * step.Widen());
}

// Lines this close to zero are left out, so the axes show under the grid.
bool OffZero(Real48 v) { return v.Abs().Widen() > 0.000001L; }

}  // namespace

void TGraph::DrawDotGrid(int16_t color, TCanvas& canvas) {
  canvas.SetPenColor(PaletteColor(color));
  Real48 ax = AxisPosition(Xmin, Xmax);
  Real48 ay = AxisPosition(Ymin, Ymax);
  int limit = 2 * LoopLimit(*this);  // a loop each way
  int64_t marks_left = MarkLimit(*this);
  auto column = [&](Real48 x) {
    int rows = static_cast<int>(std::min<int64_t>(limit, marks_left));
    marks_left -= WalkBothWays(ay, Ygrad, Ymin, Ymax, rows, [&](Real48 y) {
      int16_t px, py;
      WorldToPixel(x, y, px, py);
      canvas.MoveTo(px - 1, py);
      canvas.LineTo(px + 2, py);
      canvas.MoveTo(px, py - 1);
      canvas.LineTo(px, py + 2);
    });
  };
  WalkBothWays(ax, Xgrad, Xmin, Xmax, limit, column);
}

void TGraph::DrawLineGrid(int16_t color, TCanvas& canvas) {
  CurveColor = color;
  int limit = LoopLimit(*this);
  Walk(GridStart(Xmin, Xgrad), Xgrad, Xmax, limit, [&](Real48 x) {
    if (!OffZero(x)) return;
    DrawTo(canvas, x, Ymin, dmMove);
    DrawTo(canvas, x, Ymax, dmDotted);
  });
  Walk(GridStart(Ymin, Ygrad), Ygrad, Ymax, limit, [&](Real48 y) {
    if (!OffZero(y)) return;
    DrawTo(canvas, Xmin, y, dmMove);
    DrawTo(canvas, Xmax, y, dmDotted);
  });
}

}  // namespace graph
