#include "internal.h"

#include <algorithm>
#include <cmath>

#include "arith/narrow_fast.h"
#include "arith/transcendental.h"

namespace graph {

TColor PaletteColor(int number) {
  return number >= 0 && number < 16 ? ColorTable[number] : ColorTable[0];
}

int16_t ShownColor(const TGraph& graph, int16_t number, int16_t monochrome) {
  return graph.ColorOn ? number : monochrome;
}

TColor CurvePenColor(const TGraph& graph) {
  return PaletteColor(ShownColor(graph, graph.CurveColor, 0));
}

Real48 AxisPosition(Real48 lo, Real48 hi) {
  Real48 zero;
  return lo < zero && zero < hi ? zero : lo;
}

Real48 Log10Held(arith::Extended v) {
  return arith::NarrowOrZero(arith::ExtendedValue(arith::tfLn, v) / arith::ExtendedValue(arith::tfLn, 10.0));
}

namespace {

// v + step held as Real48, as the extended sum would give it: the double sum
// narrows to the same value unless it lies on a Real48 tie, where the
// extended sum has to settle it. Kept off the x87 registers otherwise, as
// every sample of a trace pays for it.
arith::Narrowing Sum(Real48 v, Real48 step, Real48* sum) {
  double s = v.ToDouble() + step.ToDouble();
  if (arith::TFastNarrowing::IsReal48Tie(s)) return arith::Narrow(v.Widen() + step.Widen(), sum);
  return arith::TFastNarrowing::Narrow(s, sum);
}

}  // namespace

bool Advance(Real48& v, Real48 step) {
  Real48 next;
  if (Sum(v, step, &next) != arith::Narrowing::kOk) return false;
  if (next == v) return false;
  v = next;
  return true;
}

int LoopLimit(const TGraph& graph) {
  return 4 * (std::max<int>(graph.Width, 0) + std::max<int>(graph.Height, 0)) + 16;
}

}  // namespace graph
