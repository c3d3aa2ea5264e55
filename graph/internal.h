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
Real48 Log10Held(arith::Extended v);

// v := v + step held as Real48. False, with v untouched, when the sum leaves
// the Real48 range or rounds back to v: a loop on v cannot go on.
bool Advance(Real48& v, Real48 step);

// Most values one loop visits: four per pixel of width plus height, far
// more than any drawing whose steps are at least a pixel apart.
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

// Calls visit(v) for v = first, first + step, ... while v lies before end
// (v < end for a positive step, v > end for a negative one), at most `limit`
// times, while v advances and visit returns true.
template <typename Visit>
void Walk(Real48 first, Real48 step, Real48 end, int limit, Visit visit) {
  Real48 v = first;
  for (int visits = 0; visits < limit && (step.IsNegative() ? v > end : v < end); ++visits) {
    if (!visit(v) || !Advance(v, step)) break;
  }
}

// Walk, seen on the pixels that the values map to (pixel(v)): calls
// visit(v, p) for the first and the last value on each pixel, which is every
// value when they are a pixel or more apart (by rounding, two of them may
// then share a pixel, never three). Ends also once more than `pixels` (the
// frame's pixels in the walk's direction, at least 2) values in a row have
// stayed on one pixel: the values left would crowd onto a few more pixels.
template <typename Pixel, typename Visit>
void WalkPixels(Real48 first, Real48 step, Real48 end, int limit, int pixels, Pixel pixel, Visit visit) {
  const int stay_limit = pixels > 2 ? pixels : 2;
  int run = 0, held_pixel = 0;
  Real48 held;  // the last value of the current pixel, unvisited while run > 1
  Walk(first, step, end, limit, [&](Real48 v) {
    const int p = pixel(v);
    if (run > 0 && p == held_pixel) {
      held = v;
      return ++run <= stay_limit;
    }
    if (run > 1) visit(held, held_pixel);
    visit(v, p);
    held = v;
    held_pixel = p;
    run = 1;
    return true;
  });
  if (run > 1) visit(held, held_pixel);
}

}  // namespace graph

#endif  // KWO_GRAPH_INTERNAL_H_
