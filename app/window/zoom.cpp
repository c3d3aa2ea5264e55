// The wheel zoom of the curve view.
#include "window/zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kNotch = 120;

// One axis: the range [low, high] made `keep` times as long about the point
// at `fraction` of it from low, into [*new_low, *new_high]. False when a new
// bound leaves the Real48 range or both round to the same value.
bool ScaleRange(arith::Real48 low, arith::Real48 high, long double fraction, long double keep,
                arith::Real48* new_low, arith::Real48* new_high) {
  const long double cut = (high.Widen() - low.Widen()) * (1 - keep);
  return arith::Narrow(low.Widen() + fraction * cut, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(high.Widen() - (1 - fraction) * cut, new_high) == arith::Narrowing::kOk &&
         *new_low < *new_high;
}

}  // namespace

int TWheelNotches::Take(int angle_delta) {
  if ((Rest < 0 && angle_delta > 0) || (Rest > 0 && angle_delta < 0)) Rest = 0;
  Rest += angle_delta;
  const int notches = Rest / kNotch;
  Rest -= notches * kNotch;
  return notches;
}

bool ZoomAbout(graph::TGraph& graph, double px, double py, int notches) {
  const long double keep = std::pow(kZoomFactor, -notches);
  arith::Real48 x1, x2, y1, y2;
  // y grows upwards: the pixel row counts from Ymax.
  if (!ScaleRange(graph.Xmin, graph.Xmax, px / graph.Width, keep, &x1, &x2) ||
      !ScaleRange(graph.Ymin, graph.Ymax, 1 - py / graph.Height, keep, &y1, &y2)) {
    return false;
  }
  const arith::Real48 before[] = {graph.Xmin, graph.Xmax, graph.Ymin, graph.Ymax};
  graph.SetBounds(x1, x2, y1, y2);
  const arith::Real48 after[] = {graph.Xmin, graph.Xmax, graph.Ymin, graph.Ymax};
  return !std::equal(std::begin(before), std::end(before), std::begin(after));
}
