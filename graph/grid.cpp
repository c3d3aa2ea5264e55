// The two grids: marks at the graduation points, or dotted lines.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

// The pixels, in increasing order and each once, of the values origin,
// origin + step, ... below hi and origin, origin - step, ... above lo.
template <typename Pixel>
std::vector<int> GridPixels(Real48 origin, Real48 step, Real48 lo, Real48 hi, int pixels, Pixel pixel) {
  std::vector<int> found;
  auto keep = [&](Real48, int p) { found.push_back(p); };
  WalkPixels(origin, step, hi, pixels, pixel, keep);
  WalkPixels(origin, -step, lo, pixels, pixel, keep);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// The pixels from p - reach to p + reach of every p of `centres`
// (increasing), as runs [first, last] where they touch or overlap.
TRuns Runs(const std::vector<int>& centres, int reach) {
  TRuns runs;
  for (int p : centres) {
    if (!runs.empty() && p - reach <= runs.back().second + 1) {
      runs.back().second = p + reach;
    } else {
      runs.push_back({p - reach, p + reach});
    }
  }
  return runs;
}

// The pixels of runs that none of `removed` holds (both increasing).
TRuns Without(const TRuns& runs, const TRuns& removed) {
  TRuns left;
  auto cut = removed.begin();
  for (auto [first, last] : runs) {
    while (cut != removed.end() && cut->second < first) ++cut;
    for (auto c = cut; c != removed.end() && c->first <= last; ++c) {
      if (c->first > first) left.push_back({first, c->first - 1});
      first = c->second + 1;
    }
    if (first <= last) left.push_back({first, last});
  }
  return left;
}

// From (x1, y) to (x2, y), both painted, with a one-pixel pen.
void Across(TCanvas& canvas, int x1, int x2, int y) {
  canvas.MoveTo(x1, y);
  canvas.LineTo(x2 + 1, y);
}

// The pixels that a dotted line from `from` to `to` (excluded) along a row
// or a column paints, increasing, each a run.
TRuns DottedPixels(int from, int to) {
  TRuns dots;
  const int way = to > from ? 1 : -1;
  for (int p = from; (p - to) * way < 0; p += 2 * way) dots.push_back({p, p});
  if (way < 0) std::reverse(dots.begin(), dots.end());
  return dots;
}

// The first line of a line grid: the multiple of the step next to lo,
// counted from zero.
Real48 GridStart(Real48 lo, Real48 step) {
  return arith::NarrowOrZero(Trunc(lo.Widen() / step.Widen()) * step.Widen());
}

// Lines this close to zero are left out, so the axes show under the grid.
bool OffZero(Real48 v) {
  static const arith::Extended millionth = arith::Extended::FromParts(false, 0x8637BD05AF6C69B6, -83);  // 10^-6
  return v.Abs().Widen() > millionth;
}

// The pixels left..right, top..bottom in one call: a rectangle filled and
// outlined in the pen's colour (the brush goes back to `back`), or a line
// when it is one pixel thin.
void Block(TCanvas& canvas, TColor pen, TColor back, int left, int top, int right, int bottom) {
  if (left == right || top == bottom) {
    canvas.MoveTo(left, top);
    canvas.LineTo(left == right ? left : right + 1, left == right ? bottom + 1 : top);
    return;
  }
  canvas.SetBrushColor(pen);
  canvas.Rectangle(left, top, right + 1, bottom + 1);
  canvas.SetBrushColor(back);
}

bool OnePixelEach(const TRuns& runs) {
  return std::all_of(runs.begin(), runs.end(), [](auto run) { return run.first == run.second; });
}

}  // namespace

// Every mark is painted by its strokes, each pixel once: with the one-pixel
// solid pen that the grids are drawn with, the strokes of marks that touch
// along a row or a column make one line, so that marks closer than a pixel,
// or a few pixels apart, cost a line per row and per column, not a plus
// sign per mark; and strokes that touch across make one block, a single
// call (marks a pixel apart at 8192 x 8192 once took a line per row, and an
// SVG of hundreds of megabytes).
void TGraph::DrawDotGrid(int16_t color, TCanvas& canvas) {
  const TColor pen = PaletteColor(color), back = PaletteColor(ShownColor(*this, BackColor, 15));
  canvas.SetPenColor(pen);
  const std::vector<int> columns =
      GridPixels(AxisPosition(Xmin, Xmax), Xgrad, Xmin, Xmax, Width, ColumnOf(*this));
  const std::vector<int> rows = GridPixels(AxisPosition(Ymin, Ymax), Ygrad, Ymin, Ymax, Height, RowOf(*this));
  const TRuns strokes_across = Runs(columns, 1), rows_of_marks = Runs(rows, 0);
  const TRuns columns_of_marks = Runs(columns, 0), strokes_down = Runs(rows, 1);
  // Cells: on the rows of marks, the strokes across already cover every
  // column of marks, so the strokes down are filled off those rows only.
  if (canvas.FillCells(strokes_across, rows_of_marks)) {
    canvas.FillCells(columns_of_marks, Without(strokes_down, rows_of_marks));
    return;
  }
  // Marks a row (a column) high are the lines that Block draws there, which
  // a picture of lines may draw in fewer elements.
  if (!(OnePixelEach(rows_of_marks) && canvas.LinesOnRuns(strokes_across, rows_of_marks, false))) {
    for (auto [top, bottom] : rows_of_marks) {
      for (auto [left, right] : strokes_across) Block(canvas, pen, back, left, top, right, bottom);
    }
  }
  if (!(OnePixelEach(columns_of_marks) && canvas.LinesOnRuns(columns_of_marks, strokes_down, true))) {
    for (auto [left, right] : columns_of_marks) {
      for (auto [top, bottom] : strokes_down) Block(canvas, pen, back, left, top, right, bottom);
    }
  }
}

void TGraph::DrawLineGrid(int16_t color, TCanvas& canvas) {
  CurveColor = color;
  // Lines on one pixel are the same line: each is drawn once.
  auto lines = [](Real48 lo, Real48 hi, Real48 step, int pixels, auto pixel, auto draw) {
    int drawn = INT_MIN;
    WalkPixels(GridStart(lo, step), step, hi, pixels, pixel, [&](Real48 v, int p) {
      if (!OffZero(v) || p == drawn) return;
      draw(v, p);
      drawn = p;
    });
  };
  // Dotted lines down in neighbouring columns paint every other row of a
  // block: a surface that fills cells paints those rows' cells along its
  // memory; on others, where the block is as wide as those rows are many,
  // they are drawn as those rows, across (a line down crosses them all), in
  // fewer calls (an SVG's elements).
  std::vector<int> columns;
  std::vector<Real48> xs;
  lines(Xmin, Xmax, Xgrad, Width, ColumnOf(*this), [&](Real48 x, int px) {
    columns.push_back(px);
    xs.push_back(x);
  });
  const int bottom = PixelY(*this, Ymin), top = PixelY(*this, Ymax), up = bottom > top ? -1 : 1;
  const TRuns dots = DottedPixels(bottom, top);
  canvas.SetPenColor(CurvePenColor(*this));
  const TRuns column_runs = Runs(columns, 0);
  const bool filled = canvas.FillCells(column_runs, dots);
  if (!filled) {
    size_t line = 0;
    for (auto [left, right] : column_runs) {
      if (right - left + 1 < int(dots.size())) {
        for (size_t i = line; i < line + size_t(right - left + 1); ++i) {
          DrawTo(canvas, xs[i], Ymin, dmMove);
          DrawTo(canvas, xs[i], Ymax, dmDotted);
        }
      } else {
        canvas.SetPenStyle(psSolid);
        for (int y = bottom; (y - top) * up < 0; y += 2 * up) Across(canvas, left, right, y);
      }
      line += size_t(right - left + 1);
    }
  }
  // On the rows of those cells, a dotted line across adds only its dots off
  // the cells' columns: they are filled as cells too, after the lines, and
  // only the pen goes to the end of such a line.
  const TRuns dots_off_cells =
      filled ? Without(DottedPixels(PixelX(*this, Xmin), PixelX(*this, Xmax)), column_runs) : TRuns();
  std::vector<int> rows_of_cells;
  lines(Ymin, Ymax, Ygrad, Height, RowOf(*this), [&](Real48 y, int py) {
    if (filled && std::binary_search(dots.begin(), dots.end(), std::pair{py, py})) {
      rows_of_cells.push_back(py);
      DrawTo(canvas, Xmax, y, dmMove);
      return;
    }
    DrawTo(canvas, Xmin, y, dmMove);
    DrawTo(canvas, Xmax, y, dmDotted);
  });
  if (dots_off_cells.empty() || rows_of_cells.empty()) return;
  std::sort(rows_of_cells.begin(), rows_of_cells.end());
  canvas.FillCells(dots_off_cells, Runs(rows_of_cells, 0));
}

}  // namespace graph
