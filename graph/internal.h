// Helpers shared by the graph's drawing files: colour choice, running values
// of the graduation, grid and sampling loops, and the bounds on those loops.
#ifndef KWO_GRAPH_INTERNAL_H_
#define KWO_GRAPH_INTERNAL_H_

#include "graph.h"

namespace graph {

// The ColorTable entry of a colour number; numbers outside 0..15 are black.
TColor PaletteColor(int number);
// `number` when the graph honours colours, `monochrome` otherwise.
int16_t ShownColor(const TGraph& graph, int16_t number, int16_t monochrome);
// The pen colour of curve lines: CurveColor, or black without colours.
TColor CurvePenColor(const TGraph& graph);

// Where an axis stands: 0 when zero is strictly inside lo..hi, else lo.
Real48 AxisPosition(Real48 lo, Real48 hi);

// ln v / ln 10, both logarithms in extended precision, held as Real48.
Real48 Log10Held(long double v);

// v := v + step held as Real48. False, with v untouched, when the sum leaves
// the Real48 range or rounds back to v: a loop on v cannot go on.
bool Advance(Real48& v, Real48 step);

// Most values one loop visits: four per pixel of width plus height, far
// more than any drawing whose steps are at least a pixel apart.
int LoopLimit(const TGraph& graph);
// Most dot-grid marks in all: four per pixel of the surface (beyond 32 bits
// for the largest surfaces).
int64_t MarkLimit(const TGraph& graph);

// Calls visit(v) for v = first, first + step, ... while v lies before end
// (v < end for a positive step, v > end for a negative one), at most `limit`
// times, and only while v advances. Returns the number of visits.
template <typename Visit>
int Walk(Real48 first, Real48 step, Real48 end, int limit, Visit visit) {
  Real48 v = first;
  int visits = 0;
  while (visits < limit && (step.IsNegative() ? v > end : v < end)) {
    visit(v);
    ++visits;
    if (!Advance(v, step)) break;
  }
  return visits;
}

}  // namespace graph

#endif  // KWO_GRAPH_INTERNAL_H_
