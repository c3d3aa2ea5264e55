// The bodies of the cheap primitives, inline, so that an evaluation loop can
// run them without a call. primitives.cpp defines the primitives of
// primitives.h with these same forms; there is no second copy.
//
// Each form keeps its primitive's contract exactly: arguments widened, the
// operation done in double where that gives the extended computation's
// Real48 (narrow_fast.h, transcendental.h), an exact tie or a doubtful
// transcendental value settled in higher precision, and a failure recorded in
// CalcError with zero returned.
#ifndef KWO_ENGINE_ARITH_FAST_PRIMITIVES_H_
#define KWO_ENGINE_ARITH_FAST_PRIMITIVES_H_

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "calc_error.h"
#include "narrow_fast.h"
#include "primitives.h"
#include "real48.h"
#include "transcendental.h"
#include "whole_fast.h"

namespace arith {
namespace fast {

inline Real48 Fail(TCalcErrorCode code) {
  CalcError = code;
  return Real48();
}

// The end of a guarded primitive: the narrowed result, or zero with the
// condition recorded.
inline Real48 Outcome(Narrowing narrowing, Real48 r) {
  switch (narrowing) {
    case Narrowing::kOk: return r;
    case Narrowing::kOverflow: return Fail(rcOverflow);
    case Narrowing::kInvalid: break;
  }
  return Fail(rcInvalidOp);
}

inline Real48 GuardedDouble(double x) {
  Real48 r;
  return Outcome(TFastNarrowing::Narrow(x, &r), r);
}

inline Real48 GuardedExtended(Extended x) {
  Real48 r;
  return Outcome(Narrow(x, &r), r);
}

// The operations that the extended computation settles.
enum TExtendedStep : uint8_t { esAdd, esSub, esMul, esDiv, esRac };

// a step b (esRac: the root of a) in extended precision, narrowed. Out of
// line and cold: it is rare, and inline it would weigh on every caller's
// registers (its software arithmetic is a call either way).
[[gnu::cold]] Real48 InExtended(TExtendedStep step, Real48 a, Real48 b);

// Narrows s, the double result of an exactly rounded operation. On a Real48
// tie (narrow_fast.h) an exact s goes away from zero as Narrow takes it, and
// an inexact one is settled by the extended computation.
template <typename IsExact>
inline Real48 Settled(double s, IsExact is_exact, TExtendedStep step, Real48 a, Real48 b) {
  if (!TFastNarrowing::IsReal48Tie(s) || is_exact()) return GuardedDouble(s);
  return InExtended(step, a, b);
}

// An exact quotient or square root of Real48 values has at most 40
// significant bits, so it is never on a tie.
constexpr auto kNeverExactTie = [] { return false; };

// Whether s is on a tie that exact does not settle, tested with one branch:
// exact ties are frequent in sums of close magnitudes, which would make a
// branch on the tie alone a coin toss, while the ties left open are rare.
inline bool OpenTie(double s, bool exact) { return (TFastNarrowing::TieOffset(s) | exact) == 0; }

// Settled for a sum, whose exactness is known.
inline Real48 SettledKnowing(double s, bool exact, TExtendedStep step, Real48 a, Real48 b) {
  if (OpenTie(s, exact)) return InExtended(step, a, b);
  return GuardedDouble(s);
}

// Whether s = x + y in double is the exact sum (Knuth's two-sum error).
inline bool SumIsExact(double x, double y, double s) {
  double y_part = s - x;
  double x_part = s - y_part;
  return (x - x_part) + (y - y_part) == 0;
}

// Dekker's split into a high part of 26 bits and the rest.
inline void Split(double x, double* high, double* low) {
  double p = x * 134217729.0;  // 2^27 + 1
  *high = (x - p) + p;
  *low = x - *high;
}

// Whether p = x * y in double is the exact product (Dekker's product error).
inline bool ProductIsExact(double x, double y, double p) {
  double xh, xl, yh, yl;
  Split(x, &xh, &xl);
  Split(y, &yh, &yl);
  return ((xh * yh - p) + xh * yl + xl * yh) + xl * yl == 0;
}

// Trailing zero bits of the 53-bit significand of a normal x.
inline int SignificandZeros(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return __builtin_ctzll(bits | (uint64_t{1} << 52));
}

// Whether every product of x with a Real48 fits in a double: x has at most
// 13 significant bits (zero included), as small whole numbers do, and the
// other factor at most 40.
inline bool IsShortFactor(Real48 x) { return SignificandZeros(x.ToDouble()) >= 53 - 13; }

// A value that is a Real48 already (a whole part, a random draw).
inline Real48 Exact(double x) {
  Real48 r;
  TFastNarrowing::Narrow(x, &r);
  return r;
}

inline bool InDegrees() { return DegreeMode != 0; }

inline Real48 Add(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = b.ToDouble(), s = x + y;
  return SettledKnowing(s, SumIsExact(x, y, s), esAdd, a, b);
}

inline Real48 Sub(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = -b.ToDouble(), s = x + y;
  return SettledKnowing(s, SumIsExact(x, y, s), esSub, a, b);
}

// The exactness test runs only for a product on a tie.
inline Real48 Mul(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = b.ToDouble(), p = x * y;
  return Settled(p, [=] { return ProductIsExact(x, y, p); }, esMul, a, b);
}

// Mul where one factor is short (IsShortFactor): the product is exact, so a
// tie goes away from zero with no test, which products by small whole
// numbers are on often.
inline Real48 MulExact(Real48 a, Real48 b) { return GuardedDouble(a.ToDouble() * b.ToDouble()); }

inline Real48 Div(Real48 a, Real48 b) {
  if (b.IsZero()) return Fail(rcZeroDivide);
  return Settled(a.ToDouble() / b.ToDouble(), kNeverExactTie, esDiv, a, b);
}

inline Real48 Neg(Real48 x) { return -x; }
inline Real48 Abs(Real48 x) { return x.Abs(); }

inline Real48 Frac(Real48 x) {
  double v = x.ToDouble();
  return Exact(v - TruncWhole(v));
}

inline Real48 Ent(Real48 x) {
  double v = x.ToDouble();
  double t = TruncWhole(v);
  return Exact(v < 0 && t != v ? t - 1 : t);
}

inline Real48 Arrondi(Real48 x) {
  double r = RoundHalfEven(x.ToDouble());
  if (r < -0x1p31 || r > 0x1p31 - 1) return Fail(rcInvalidOp);
  return Exact(r);
}

inline Real48 Rac(Real48 x) {
  if (x.IsNegative()) return Fail(rcInvalidOp);
  return Settled(std::sqrt(x.ToDouble()), kNeverExactTie, esRac, x, x);
}

inline Real48 Car(Real48 x) { return Mul(x, x); }

// f(x) from the library's double d (transcendental.h): d narrowed, or f
// computed again when d is too near a halfway point to decide.
inline Real48 Rounded(TTranscendental f, Real48 x, double d) {
  if (NearReal48Halfway(d)) return RoundedPrecisely(f, x);
  return GuardedDouble(d);
}

inline Real48 Sin(Real48 x) {
  Real48 angle = InDegrees() ? DegToRad(x) : x;
  return Rounded(tfSin, angle, std::sin(angle.ToDouble()));
}

inline Real48 Cos(Real48 x) {
  Real48 angle = InDegrees() ? DegToRad(x) : x;
  return Rounded(tfCos, angle, std::cos(angle.ToDouble()));
}

inline Real48 ArcTan(Real48 x) {
  Real48 t = Rounded(tfArcTan, x, std::atan(x.ToDouble()));
  return InDegrees() ? RadToDeg(t) : t;
}

inline Real48 Exp(Real48 x) { return Rounded(tfExp, x, std::exp(x.ToDouble())); }

inline Real48 Ln(Real48 x) {
  if (!(x > Real48())) return Fail(rcInvalidOp);
  return Rounded(tfLn, x, std::log(x.ToDouble()));
}

// Whether OpPower takes b as a whole exponent, *n, for its chain of
// products: b has no fractional part and |b| < 100.
inline bool IsWholeExponent(Real48 b, int* n) {
  if (!Frac(b).IsZero() || !(b.Abs().ToDouble() < 100.0)) return false;
  *n = static_cast<int>(b.ToDouble());
  return true;
}

// a^n for a whole exponent |n| < 100: r := a * r, n times from r = 1 while
// no step has failed, then 1 / r for n <= 0; 0 once a step has failed.
inline Real48 WholePower(Real48 a, int n) {
  const Real48 one = Exact(1.0);
  Real48 r = one;
  for (int i = 0; i < std::abs(n) && CalcError == rcNone; ++i) r = Mul(a, r);
  if (CalcError != rcNone) return Real48();
  return n > 0 ? r : Div(one, r);
}

}  // namespace fast
}  // namespace arith

#endif  // KWO_ENGINE_ARITH_FAST_PRIMITIVES_H_
