// The running values of the graduation and grid loops (v := v + step held
// as Real48, again and again) and the walk over the pixels they map to.
#ifndef KWO_GRAPH_WALK_H_
#define KWO_GRAPH_WALK_H_

#include <algorithm>
#include <cstdint>
#include <vector>

#include "arith/real48.h"

namespace graph {

using arith::Real48;

// v := v + step held as Real48. False, with v untouched, when the sum leaves
// the Real48 range or rounds back to v: a loop on v cannot go on.
bool Advance(Real48& v, Real48 step);

// The values first, first + step, ... that Advance makes one from the other,
// until it fails, at any index without the additions before it. Where v and
// v + step lie in one binade (magnitudes 2^e to 2^(e+1), one sign), the
// Real48 values there are the multiples of one unit and the sum's rounding
// depends only on where step falls between two units (the double sum, its
// tie test and the extended sum alike): Advance adds one same increment all
// along. The values are kept as such stretches, each begun by Advance.
class TRunningValues {
 public:
  TRunningValues(Real48 first, Real48 step);

  // Value i (from 0); false when Advance fails before it.
  bool At(int64_t i, Real48* v);

 private:
  // Values Base + k Rise for k = 0 .. Count - 1, from index First.
  struct TStretch {
    int64_t First, Count;
    double Base, Rise;
  };

  // Adds the stretch after the last one; false when Advance fails at its end.
  bool Extend();
  static TStretch Starting(int64_t first, Real48 base, Real48 step);

  Real48 Step;
  std::vector<TStretch> Stretches;
  size_t Current = 0;  // the stretch of the last index asked for
  bool Ended = false;
};

// Calls visit(v, p) for v = first, first + step, ... while v lies before end
// (v < end for a positive step, v > end for a negative one), while v
// advances, for the first and the last value on each pixel p = pixel(v),
// which is every value when they are a pixel or more apart (by rounding, two
// of them may then share a pixel, never three). Ends also once more than
// `pixels` (the frame's pixels in the walk's direction, at least 2) values in
// a row have stayed on one pixel: the values left would crowd onto a few
// more pixels, and the one after those on the pixel is its last.
//
// pixel must be monotonic in v, as the mapping of an axis is: the values on
// a pixel then follow one another, and the last one is found from a guess
// (as many as on the pixels before) and a few values mapped about it. The
// work is thus a few mappings a pixel however many values there are.
template <typename Pixel, typename Visit>
void WalkPixels(Real48 first, Real48 step, Real48 end, int pixels, Pixel pixel, Visit visit) {
  TRunningValues values(first, step);
  const int64_t stay_limit = pixels > 2 ? pixels : 2;
  struct TPlace {
    Real48 V;
    int P = 0;
  };
  // Value j and its pixel, if the walk reaches it.
  auto reach = [&](int64_t j, TPlace* at) {
    if (!values.At(j, &at->V) || !(step.IsNegative() ? at->V > end : at->V < end)) return false;
    at->P = pixel(at->V);
    return true;
  };
  TPlace here;
  if (!reach(0, &here)) return;
  int64_t i = 0, count = 1, count_before = 1;  // values on the last two pixels
  for (;;) {
    visit(here.V, here.P);
    // Values i .. lo are on here's pixel (the last of them `last`); value hi
    // is not, or is not reached: then `reached_next` is false.
    const int64_t cap = i + stay_limit;
    int64_t lo = i, hi = -1;
    TPlace last = here, next;
    bool reached_next = false;
    auto try_index = [&](int64_t j) {
      TPlace at;
      const bool reached = reach(j, &at);
      if (reached && at.P == here.P) {
        lo = j;
        last = at;
      } else {
        hi = j;
        next = at;
        reached_next = reached;
      }
    };
    const int64_t guess = std::min(count, count_before);
    if (guess > 1) try_index(std::min(i + guess - 1, cap));
    for (int64_t stride = 1, tries = 1; hi < 0 && lo < cap; stride = ++tries <= 2 ? 1 : 2 * stride) {
      try_index(std::min(lo + stride, cap));
    }
    while (hi - lo > 1) try_index(lo + (hi - lo) / 2);
    if (lo > i) visit(last.V, here.P);
    if (lo == cap || !reached_next) return;
    count_before = count;
    count = lo - i + 1;
    i = hi;
    here = next;
  }
}

}  // namespace graph

#endif  // KWO_GRAPH_WALK_H_
