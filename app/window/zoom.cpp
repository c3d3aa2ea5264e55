// The zooms and pans of the curve view.
#include "window/zoom.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>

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

// [low, high] cut to the pixels from..to of `pixels` across it.
bool CutRange(arith::Real48 low, arith::Real48 high, int from, int to, int pixels, arith::Real48* new_low,
                arith::Real48* new_high) {
  const long double unit = (high.Widen() - low.Widen()) / pixels;
  return arith::Narrow(low.Widen() + from * unit, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(low.Widen() + to * unit, new_high) == arith::Narrowing::kOk && *new_low < *new_high;
}

// [low, high] moved by shift.
bool Shifted(arith::Real48 low, arith::Real48 high, long double shift, arith::Real48* new_low,
             arith::Real48* new_high) {
  return arith::Narrow(low.Widen() + shift, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(high.Widen() + shift, new_high) == arith::Narrowing::kOk && *new_low < *new_high;
}

}  // namespace

int TWheelNotches::Take(int angle_delta) {
  if ((Rest < 0 && angle_delta > 0) || (Rest > 0 && angle_delta < 0)) Rest = 0;
  Rest += angle_delta;
  const int notches = Rest / kNotch;
  Rest -= notches * kNotch;
  return notches;
}

bool SameView(const graph::TViewBounds& a, const graph::TViewBounds& b) {
  return a.Xmin == b.Xmin && a.Xmax == b.Xmax && a.Ymin == b.Ymin && a.Ymax == b.Ymax;
}

bool SetView(graph::TGraph& graph, const graph::TViewBounds& view) {
  const graph::TViewBounds before = graph.Bounds();
  graph.SetBounds(view.Xmin, view.Xmax, view.Ymin, view.Ymax);
  return !SameView(before, graph.Bounds());
}

bool ZoomAbout(graph::TGraph& graph, double px, double py, int notches) {
  const long double keep = std::pow(kZoomFactor, -notches);
  graph::TViewBounds view;
  // y grows upwards: the pixel row counts from Ymax.
  return ScaleRange(graph.Xmin, graph.Xmax, px / graph.Width, keep, &view.Xmin, &view.Xmax) &&
         ScaleRange(graph.Ymin, graph.Ymax, 1 - py / graph.Height, keep, &view.Ymin, &view.Ymax) &&
         SetView(graph, view);
}

bool ShowPixels(graph::TGraph& graph, int x1, int y1, int x2, int y2) {
  if (std::abs(x2 - x1) < kLeastZoomBox || std::abs(y2 - y1) < kLeastZoomBox) return false;
  graph::TViewBounds view;
  return CutRange(graph.Xmin, graph.Xmax, std::min(x1, x2), std::max(x1, x2), graph.Width, &view.Xmin,
                    &view.Xmax) &&
         CutRange(graph.Ymin, graph.Ymax, graph.Height - std::max(y1, y2), graph.Height - std::min(y1, y2),
                    graph.Height, &view.Ymin, &view.Ymax) &&
         SetView(graph, view);
}

bool PanPixels(graph::TGraph& graph, const graph::TViewBounds& from, double dx, double dy) {
  graph::TViewBounds view;
  const long double shift_x = -dx * (from.Xmax.Widen() - from.Xmin.Widen()) / graph.Width;
  const long double shift_y = dy * (from.Ymax.Widen() - from.Ymin.Widen()) / graph.Height;
  return Shifted(from.Xmin, from.Xmax, shift_x, &view.Xmin, &view.Xmax) &&
         Shifted(from.Ymin, from.Ymax, shift_y, &view.Ymin, &view.Ymax) && SetView(graph, view);
}
