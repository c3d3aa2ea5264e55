// Helpers shared by the graph's drawing files: colour choice, axis places,
// and the bounds on the graduation, grid and sampling loops.
#ifndef KWO_GRAPH_INTERNAL_H_
#define KWO_GRAPH_INTERNAL_H_

#include "graph.h"
#include "walk.h"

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
Real48 Log10Held(arith::Extended v);

// Most samples a trace takes: four per pixel of width plus height, far more
// than any trace whose steps are at least a pixel apart.
int LoopLimit(const TGraph& graph);

// The pixel column of world x and the pixel row of world y, as WorldToPixel
// gives them.
int16_t PixelX(const TGraph& graph, Real48 x);
int16_t PixelY(const TGraph& graph, Real48 y);
// The same as callables, for WalkPixels.
inline auto ColumnOf(const TGraph& graph) {
  return [&graph](Real48 x) { return PixelX(graph, x); };
}
inline auto RowOf(const TGraph& graph) {
  return [&graph](Real48 y) { return PixelY(graph, y); };
}

}  // namespace graph

#endif  // KWO_GRAPH_INTERNAL_H_
