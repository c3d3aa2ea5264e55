// The empty graph: background, then axes with graduations and labels.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "arith/decimal.h"
#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

constexpr int kLabelLength = 10;

// Decimals of the labels: none for steps of 1 and more, else enough to
// show the step's first significant digit.
int LabelDecimals(Real48 step) {
  Real48 e = Log10Held(step.Widen());
  return e.IsNegative() ? static_cast<int>(std::trunc(-e.ToDouble())) + 1 : 0;
}

std::string LabelText(Real48 v, int decimals) {
  std::string text = arith::FixedText(v, decimals).substr(0, kLabelLength);
  return v > Real48() ? ("+" + text).substr(0, kLabelLength) : text;
}

// The least width of a label of a negative value with `decimals`: a '-', a
// digit at least before the point, the point and the decimals, cut to the
// label length; a cut one has a '-' and nine digits, or eight and a point.
int LeastNegativeLabelWidth(TCanvas& canvas, int decimals) {
  const std::string shortest = decimals > 0 ? "-0." + std::string(size_t(decimals), '0') : "-0";
  return std::min(canvas.LeastTextWidth(shortest.substr(0, kLabelLength)),
                  canvas.LeastTextWidth("-" + std::string(kLabelLength - 1, '0')));
}

// Writes the labels of the four walks out from the axes' crossing, leaving
// out any label that would cover one already written. A walk's labels follow
// one another along their axis, so each is checked against its walk's last
// one; walks meet only near the crossing, where every label written is kept
// and checked.
class TLabels {
 public:
  TLabels(TCanvas& canvas, int crossing_x, int crossing_y)
      : Canvas(canvas), CrossingX(crossing_x), CrossingY(crossing_y) {}

  // Labels of `walk` are known to be at least `width` pixels wide.
  void SetLeastWidth(int walk, int width) { LeastWidth[walk] = width; }

  // Whether the label was written.
  bool Write(int walk, int x, int y, Real48 v, int decimals) {
    if (CoversLast(walk, x, y)) return false;  // whatever its text: not even made
    const std::string text = LabelText(v, decimals);
    const TTextSize size = Canvas.TextExtent(text);
    const TBox box{x, y, x + size.Width, y + size.Height};
    if (Last[walk].Right > Last[walk].Left && box.Covers(Last[walk])) return false;
    const bool near = box.Covers(TBox{CrossingX - kReach, CrossingY - kReach, CrossingX + kReach, CrossingY + kReach});
    if (near) {
      for (const TBox& other : NearCrossing) {
        if (box.Covers(other)) return false;
      }
      NearCrossing.push_back(box);
    }
    Last[walk] = box;
    Canvas.TextOut(x, y, text);
    return true;
  }

 private:
  struct TBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom excluded
    bool Covers(const TBox& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
  };
  // Whether a label at (x, y) covers its walk's last one, as Write finds,
  // known from where it starts: its height is the last one's (one font),
  // and it is at least as wide as its walk's least width (and a pixel).
  // Dense graduations try a label at each pixel, and most starts are covered.
  bool CoversLast(int walk, int x, int y) const {
    const TBox& last = Last[walk];
    const int least = LeastWidth[walk] > 1 ? LeastWidth[walk] : 1;
    return last.Right > last.Left && last.Left < x + least && x < last.Right && y < last.Bottom &&
           last.Top < y + (last.Bottom - last.Top);
  }

  // Farther from the crossing than this, no label of one walk reaches
  // another's: labels are at most ten characters long.
  static constexpr int kReach = 96;

  TCanvas& Canvas;
  int CrossingX, CrossingY;
  TBox Last[4];
  int LeastWidth[4] = {};
  std::vector<TBox> NearCrossing;
};

// Calls visit(v, p) for v = origin + step, origin + 2 step, ... before end,
// p its pixel along an axis of `pixels`; graduations closer than a pixel get
// a tick and a label for the first and the last value on each pixel only.
template <typename Pixel, typename Visit>
void Graduate(Real48 origin, Real48 step, Real48 end, int pixels, Pixel pixel, Visit visit) {
  if (Advance(origin, step)) WalkPixels(origin, step, end, pixels, pixel, visit);
}

// A line between two world points, ending in an arrow head whose second
// stroke goes to (dx, dy) from the tip; the first always goes to (-4, 4).
void Arrow(TGraph& g, TCanvas& canvas, Real48 x1, Real48 y1, Real48 x2, Real48 y2, int dx,
           int dy) {
  int16_t px, py;
  g.WorldToPixel(x1, y1, px, py);
  canvas.MoveTo(px, py);
  g.WorldToPixel(x2, y2, px, py);
  canvas.LineTo(px, py);
  canvas.LineTo(px - 4, py + 4);
  canvas.MoveTo(px, py);
  canvas.LineTo(px + dx, py + dy);
}

}  // namespace

void TGraph::Draw(TCanvas& canvas) {
  TColor back = PaletteColor(ShownColor(*this, BackColor, 15));
  canvas.SetBrushColor(back);
  canvas.SetPenColor(back);
  canvas.Rectangle(0, 0, Width, Height);
  int16_t color = ShownColor(*this, AxisColor, 0);
  static constexpr struct {
    TGraphOption option;
    void (TGraph::*draw)(int16_t, TCanvas&);
  } kPictures[] = {
      {goAxes, &TGraph::DrawAxes},
      {goDotGrid, &TGraph::DrawDotGrid},
      {goLineGrid, &TGraph::DrawLineGrid},
  };
  for (const auto& picture : kPictures) {
    if (Options & picture.option) {
      SetAutoSteps();
      (this->*picture.draw)(color, canvas);
    }
  }
}

void TGraph::DrawAxes(int16_t color, TCanvas& canvas) {
  canvas.SetPenColor(PaletteColor(color));
  canvas.SetPenStyle(psSolid);
  canvas.SetFontColor(PaletteColor(color));
  canvas.SetFontName("Arial");
  canvas.SetFontSize(8);
  int nx = LabelDecimals(Xgrad);
  int ny = LabelDecimals(Ygrad);
  Real48 ax = AxisPosition(Xmin, Xmax);
  Real48 ay = AxisPosition(Ymin, Ymax);
  Arrow(*this, canvas, Xmin, ay, Xmax, ay, -4, -4);
  Arrow(*this, canvas, ax, Ymin, ax, Ymax, 4, 4);

  int16_t axis_px, axis_py;
  WorldToPixel(ax, ay, axis_px, axis_py);

  TLabels labels(canvas, axis_px, axis_py);
  // The walk to the left, whose labels start left of their last one, is
  // told how wide its labels are at least.
  if (ax.IsZero()) labels.SetLeastWidth(1, LeastNegativeLabelWidth(canvas, nx));
  // A tick where the walk's last one is, with no label written since, is
  // that tick again: drawn once (graduations closer than a pixel give two
  // values a pixel).
  int last_tick = INT_MIN;
  auto tick = [&](int p, int from_x, int from_y, int to_x, int to_y) {
    if (p == last_tick) return;
    canvas.MoveTo(from_x, from_y);
    canvas.LineTo(to_x, to_y);
    last_tick = p;
  };
  auto label = [&](int walk, int x, int y, Real48 v, int decimals) {
    if (labels.Write(walk, x, y, v, decimals)) last_tick = INT_MIN;
  };
  auto x_tick = [&](int walk) {
    last_tick = INT_MIN;
    return [&, walk](Real48 x, int px) {
      tick(px, px, axis_py - 4, px, axis_py + 4);
      label(walk, px + 2, axis_py - 14, x, nx);
    };
  };
  Graduate(ax, Xgrad, Xmax, Width, ColumnOf(*this), x_tick(0));
  Graduate(ax, -Xgrad, Xmin, Width, ColumnOf(*this), x_tick(1));

  // Ticks below the crossing are half as long as those above it.
  auto y_tick = [&](int walk, int half) {
    last_tick = INT_MIN;
    return [&, walk, half](Real48 y, int py) {
      tick(py, axis_px + half, py, axis_px - half, py);
      label(walk, axis_px + 4, py, y, ny);
    };
  };
  Graduate(ay, Ygrad, Ymax, Height, RowOf(*this), y_tick(2, 4));
  Graduate(ay, -Ygrad, Ymin, Height, RowOf(*this), y_tick(3, 2));
}

}  // namespace graph
