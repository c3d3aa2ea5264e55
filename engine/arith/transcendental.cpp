#include "transcendental.h"

#include "fast_primitives.h"

// libquadmath, declared here: GCC's quadmath.h is not on clang's include path.
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atanq(__float128);
__float128 expq(__float128);
__float128 logq(__float128);
}

namespace arith {

namespace {

__float128 Quadruple(TTranscendental f, __float128 x) {
  switch (f) {
    case tfSin: return sinq(x);
    case tfCos: return cosq(x);
    case tfArcTan: return atanq(x);
    case tfExp: return expq(x);
    case tfLn: break;
  }
  return logq(x);
}

}  // namespace

// The conversion to long double rounds to nearest even, as the extended
// computation does.
Real48 RoundedPrecisely(TTranscendental f, Real48 x) {
  Real48 r;
  return fast::Outcome(Narrow(static_cast<long double>(Quadruple(f, x.ToDouble())), &r), r);
}

}  // namespace arith
