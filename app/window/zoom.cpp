// The zooms and pans of the curve view.
#include "window/zoom.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNotch = 120;

// One axis: the range [low, high] made `keep` times as long about the point
// at `fraction` of it from low, into [*new_low, *new_high]. False when a new
// bound leaves the Real48 range or both round to the same value.
bool ScaleRange(arith::Real48 low, arith::Real48 high, arith::Extended fraction, arith::Extended keep,
                arith::Real48* new_low, arith::Real48* new_high) {
  const arith::Extended one = 1.0, cut = (high.Widen() - low.Widen()) * (one - keep);
  return arith::Narrow(low.Widen() + fraction * cut, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(high.Widen() - (one - fraction) * cut, new_high) == arith::Narrowing::kOk &&
         *new_low < *new_high;
}

// [low, high] cut to the pixels from..to of `pixels` across it.
bool CutRange(arith::Real48 low, arith::Real48 high, int from, int to, int pixels, arith::Real48* new_low,
              arith::Real48* new_high) {
  const arith::Extended unit = (high.Widen() - low.Widen()) / pixels;
  return arith::Narrow(low.Widen() + from * unit, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(low.Widen() + to * unit, new_high) == arith::Narrowing::kOk && *new_low < *new_high;
}

// [low, high] moved by shift.
bool Shifted(arith::Real48 low, arith::Real48 high, arith::Extended shift, arith::Real48* new_low,
             arith::Real48* new_high) {
  return arith::Narrow(low.Widen() + shift, new_low) == arith::Narrowing::kOk &&
         arith::Narrow(high.Widen() + shift, new_high) == arith::Narrowing::kOk && *new_low < *new_high;
}

// x^n by squaring and multiplying, n >= 0.
arith::Extended Power(arith::Extended x, int n) {
  arith::Extended r = 1.0;
  for (; n != 0; n >>= 1, x = x * x) {
    if (n & 1) r = r * x;
  }
  return r;
}

// kZoomFactor^-notches to 64 bits as the x86 C library's powl gives it for
// every turn of less than 20 notches (so that a view zooms as it always
// did): by squaring and multiplying a factor, 1 / 1.25 for up to 3 notches
// in; from 4 on, 4^n / 5^n rounded once (exact up to 27, 5^27 < 2^64).
arith::Extended KeepFactor(int notches) {
  if (notches >= 4) return arith::Extended::FromParts(false, 1, 2 * notches) / Power(5.0, notches);
  return notches > 0 ? Power(arith::Extended(1.0) / kZoomFactor, notches) : Power(kZoomFactor, -notches);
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
  const arith::Extended keep = KeepFactor(notches);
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
  const arith::Extended shift_x = -dx * (from.Xmax.Widen() - from.Xmin.Widen()) / graph.Width;
  const arith::Extended shift_y = dy * (from.Ymax.Widen() - from.Ymin.Widen()) / graph.Height;
  return Shifted(from.Xmin, from.Xmax, shift_x, &view.Xmin, &view.Xmax) &&
         Shifted(from.Ymin, from.Ymax, shift_y, &view.Ymin, &view.Ymax) && SetView(graph, view);
}
