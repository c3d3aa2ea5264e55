// The engine's arithmetic written out by hand, for the lower bound of what a
// Real48 evaluation can cost: each formula's primitives called in the
// tree's order through the engine's own inline forms
// (arith/fast_primitives.h), with no tree, no plan, no function pointers and
// no per-node error test. Angles in radians. The benchmarks check that every
// engine gives these results bit for bit.
#ifndef KWO_BENCH_BY_HAND_H_
#define KWO_BENCH_BY_HAND_H_

#include "arith/calc_error.h"
#include "arith/fast_primitives.h"
#include "arith/real48.h"

namespace bench {

using arith::Real48;
namespace hand = arith::fast;

struct THandValue {
  Real48 Value;
  bool Failed = false;
};

// The end of one evaluation: a failure anywhere gives 0, as the tree gives
// for a failure below its root (no reference formula fails at its root with
// another value).
inline THandValue HandResult(Real48 v) {
  return arith::TakeCalcError() ? THandValue{Real48(), true} : THandValue{v, false};
}

}  // namespace bench

#endif  // KWO_BENCH_BY_HAND_H_
