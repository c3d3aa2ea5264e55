/*
 * Turns colour numbers into palette entries, with ShownColor's monochrome choice made before
 * PaletteColor's lookup, and works out axis places, logarithms and loop bounds.
 */
#include "internal.h"

#include <algorithm>
#include <cmath>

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

// A range of -5..0 gives -5, not 0, as both comparisons are strict.
Real48 AxisPosition(Real48 lo, Real48 hi) {
  Real48 zero;
  return lo < zero && zero < hi ? zero : lo;
}

Real48 Log10Held(arith::Extended v) {
  return arith::NarrowOrZero(arith::ExtendedValue(arith::tfLn, v) / arith::ExtendedValue(arith::tfLn, 10.0));
}

// Negative sizes count as 0, so the limit is at least 16; 640 x 480 gives 4496.
int LoopLimit(const TGraph& graph) {
  return 4 * (std::max<int>(graph.Width, 0) + std::max<int>(graph.Height, 0)) + 16;
}

}  // namespace graph
