// The bench's deferred hand-written forms are made of these: the cheap
// guarded primitives with their tests deferred. Each form computes
// its result with no branch and or-s into *flags whatever the checked form
// (fast_primitives.h) would have had to look at: a zero divisor, a negative
// root, a tie that the double cannot settle, a result out of range (zero
// included). While *flags stays 0 every result is the checked form's, bit for
// bit, and nothing has failed; once it is not, the results mean nothing and
// the caller computes again with the checked forms. Nothing here touches
// CalcError. (The plan does not use them: run per step, they measured
// slower than the checked forms.)
#ifndef KWO_BENCH_DEFERRED_BY_HAND_H_
#define KWO_BENCH_DEFERRED_BY_HAND_H_

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "arith/fast_primitives.h"
#include "arith/narrow_fast.h"
#include "arith/real48.h"

namespace bench {
namespace deferred {

using arith::Real48;
using arith::TFastNarrowing;
namespace fast = arith::fast;

inline Real48 Narrowed(double x, uint64_t* flags) { return TFastNarrowing::NarrowFlagged(x, flags); }

// x as the checked form narrows it, for the double result of an exactly
// rounded operation whose every tie is left to the checked form.
inline Real48 NarrowedOffTie(double x, uint64_t* flags) {
  *flags |= TFastNarrowing::IsReal48Tie(x);
  return Narrowed(x, flags);
}

inline Real48 Add(Real48 a, Real48 b, uint64_t* flags) {
  double x = a.ToDouble(), y = b.ToDouble(), s = x + y;
  *flags |= fast::OpenTie(s, fast::SumIsExact(x, y, s));
  return Narrowed(s, flags);
}

inline Real48 Sub(Real48 a, Real48 b, uint64_t* flags) { return Add(a, -b, flags); }

inline Real48 Mul(Real48 a, Real48 b, uint64_t* flags) { return NarrowedOffTie(a.ToDouble() * b.ToDouble(), flags); }

// One factor short (fast::IsShortFactor): the product is exact.
inline Real48 MulExact(Real48 a, Real48 b, uint64_t* flags) { return Narrowed(a.ToDouble() * b.ToDouble(), flags); }

inline Real48 Div(Real48 a, Real48 b, uint64_t* flags) {
  *flags |= b.IsZero();
  return NarrowedOffTie(a.ToDouble() / b.ToDouble(), flags);
}

inline Real48 Car(Real48 x, uint64_t* flags) { return Mul(x, x, flags); }

// The root of |x|, so that a negative x, flagged, costs no library call.
inline Real48 Rac(Real48 x, uint64_t* flags) {
  *flags |= x.IsNegative();
  return NarrowedOffTie(std::sqrt(x.Abs().ToDouble()), flags);
}

// fast::WholePower's chain of products; a failing step is flagged, so the
// chain need not stop at it.
inline Real48 WholePower(Real48 a, int n, uint64_t* flags) {
  const Real48 one = fast::Exact(1.0);
  Real48 r = one;
  for (int i = 0; i < std::abs(n); ++i) r = Mul(a, r, flags);
  return n > 0 ? r : Div(one, r, flags);
}

}  // namespace deferred
}  // namespace bench

#endif  // KWO_BENCH_DEFERRED_BY_HAND_H_
