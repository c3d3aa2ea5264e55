// The engine's arithmetic written out by hand, for the lower bound of what a
// Real48 evaluation can cost: each primitive inlined with the engine's own
// forms (the operation in double, narrowed in integer registers, with the
// extended computation for exact ties), with no tree, no function pointers
// and no per-node error test. Angles in radians. The benchmarks check that
// these give the engine's results bit for bit.
#ifndef KWO_BENCH_BY_HAND_H_
#define KWO_BENCH_BY_HAND_H_

#include <cmath>

#include "arith/narrow_fast.h"
#include "arith/real48.h"
#include "arith/whole_fast.h"

namespace bench {

using arith::Real48;

struct THandValue {
  Real48 Value;
  bool Failed = false;
};

// One evaluation. A failure sticks until Result, which then gives 0 as the
// tree does for a failure below its root.
class THandSteps {
 public:
  Real48 Fail() {
    failed_ = true;
    return Real48();
  }
  Real48 RoundExtended(long double x) {
    Real48 r;
    return arith::Narrow(x, &r) == arith::Narrowing::kOk ? r : Fail();
  }
  Real48 RoundDouble(double x) {
    Real48 r;
    return arith::TFastNarrowing::Narrow(x, &r) == arith::Narrowing::kOk ? r : Fail();
  }
  // An exactly rounded operation done in double; the ties that the double
  // result cannot settle are done again in extended precision.
  template <typename Extended>
  Real48 RoundExact(double s, Extended extended) {
    return arith::TFastNarrowing::IsReal48Tie(s) ? RoundExtended(extended()) : RoundDouble(s);
  }

  Real48 Add(Real48 a, Real48 b) {
    return RoundExact(a.ToDouble() + b.ToDouble(), [=] { return a.Widen() + b.Widen(); });
  }
  Real48 Sub(Real48 a, Real48 b) {
    return RoundExact(a.ToDouble() - b.ToDouble(), [=] { return a.Widen() - b.Widen(); });
  }
  Real48 Mul(Real48 a, Real48 b) {
    return RoundExact(a.ToDouble() * b.ToDouble(), [=] { return a.Widen() * b.Widen(); });
  }
  Real48 Div(Real48 a, Real48 b) {
    if (b.IsZero()) return Fail();
    return RoundExact(a.ToDouble() / b.ToDouble(), [=] { return a.Widen() / b.Widen(); });
  }
  // A whole exponent below 100: the chain of rounded products r := a * r.
  Real48 PowerWhole(Real48 a, int n, Real48 one) {
    Real48 r = one;
    for (int i = 0; i < n; ++i) r = Mul(a, r);
    return r;
  }

  Real48 Car(Real48 x) { return Mul(x, x); }
  Real48 Rac(Real48 x) {
    if (x.IsNegative()) return Fail();
    return RoundExact(std::sqrt(x.ToDouble()), [=] { return std::sqrt(x.Widen()); });
  }
  Real48 Ln(Real48 x) { return x > Real48() ? RoundDouble(std::log(x.ToDouble())) : Fail(); }
  Real48 Exp(Real48 x) { return RoundDouble(std::exp(x.ToDouble())); }
  Real48 Sin(Real48 x) { return RoundDouble(std::sin(x.ToDouble())); }
  Real48 Cos(Real48 x) { return RoundDouble(std::cos(x.ToDouble())); }
  Real48 ArcTan(Real48 x) { return RoundDouble(std::atan(x.ToDouble())); }
  Real48 Ent(Real48 x) {
    double v = x.ToDouble();
    double t = arith::TruncWhole(v);
    return RoundDouble(v < 0 && t != v ? t - 1 : t);
  }
  Real48 Frac(Real48 x) {
    double v = x.ToDouble();
    return RoundDouble(v - arith::TruncWhole(v));
  }

  THandValue Result(Real48 v) const { return failed_ ? THandValue{Real48(), true} : THandValue{v, false}; }

 private:
  bool failed_ = false;
};

}  // namespace bench

#endif  // KWO_BENCH_BY_HAND_H_
