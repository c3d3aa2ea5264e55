#include "primitives.h"

#include <cmath>
#include <cstdlib>

#include "calc_error.h"
#include "narrow_fast.h"
#include "whole_fast.h"

namespace arith {

int16_t DegreeMode = 0;
uint32_t RandomState = 0;

namespace {

Real48 Stored(uint8_t e, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  const uint8_t bytes[6] = {e, b1, b2, b3, b4, b5};
  return Real48::FromBytes(bytes);
}

struct TConstants {
  Real48 pi = Stored(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
  Real48 half_pi = Stored(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
  Real48 minus_half_pi = Stored(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9);
  Real48 d180 = Stored(0x88, 0, 0, 0, 0, 0x34);
  Real48 d90 = Stored(0x87, 0, 0, 0, 0, 0x34);
  Real48 minus_d90 = Stored(0x87, 0, 0, 0, 0, 0xB4);
  Real48 ten = Stored(0x84, 0, 0, 0, 0, 0x20);
  Real48 two = Stored(0x82, 0, 0, 0, 0, 0);
  Real48 one = Stored(0x81, 0, 0, 0, 0, 0);
  Real48 half = Stored(0x80, 0, 0, 0, 0, 0);
};

// Built on first use, so that other units may read the constants while they
// initialise their own statics.
const TConstants& K() {
  static const TConstants constants;
  return constants;
}

Real48 Fail(TCalcErrorCode code) {
  CalcError = code;
  return Real48();
}

// Steps 3 and 4 of a guarded primitive: the narrowed result, or zero with
// the condition recorded.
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

inline Real48 GuardedExtended(long double x) {
  Real48 r;
  return Outcome(Narrow(x, &r), r);
}

// Narrows s, the double result of an exactly rounded operation. On a Real48
// tie (narrow_fast.h) an exact s goes away from zero as Narrow takes it, and
// an inexact one is settled by the extended computation.
template <typename IsExact, typename Extended>
inline Real48 Settled(double s, IsExact is_exact, Extended extended) {
  if (!TFastNarrowing::IsReal48Tie(s) || is_exact()) return GuardedDouble(s);
  return GuardedExtended(extended());
}

// An exact quotient or square root of Real48 values has at most 40
// significant bits, so it is never on a tie.
constexpr auto kNeverExactTie = [] { return false; };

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

// A value that is a Real48 already (a whole part, a random draw).
inline Real48 Exact(double x) {
  Real48 r;
  TFastNarrowing::Narrow(x, &r);
  return r;
}

inline bool InDegrees() { return DegreeMode != 0; }

// Whole exponent below 100 in magnitude: a chain of rounded products.
Real48 WholePower(Real48 a, int n) {
  Real48 r = K().one;
  for (int i = 0; i < std::abs(n) && CalcError == rcNone; ++i) r = OpMul(a, r);
  if (CalcError != rcNone) return Real48();
  return n > 0 ? r : OpDiv(K().one, r);
}

// The root sqrt(1 - x^2) shared by ARCSIN and ARCCOS.
Real48 CoRoot(Real48 x) {
  Real48 q = FnCar(x);
  Real48 r = OpSub(K().one, q);
  return FnRac(r);
}

}  // namespace

Real48 PiValue() { return K().pi; }
Real48 HalfPiValue() { return K().half_pi; }

Real48 OpAdd(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = b.ToDouble(), s = x + y;
  return Settled(s, [=] { return SumIsExact(x, y, s); }, [=] { return a.Widen() + b.Widen(); });
}

Real48 OpSub(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = -b.ToDouble(), s = x + y;
  return Settled(s, [=] { return SumIsExact(x, y, s); }, [=] { return a.Widen() - b.Widen(); });
}

Real48 OpMul(Real48 a, Real48 b) {
  double x = a.ToDouble(), y = b.ToDouble(), p = x * y;
  return Settled(p, [=] { return ProductIsExact(x, y, p); }, [=] { return a.Widen() * b.Widen(); });
}

Real48 OpDiv(Real48 a, Real48 b) {
  if (b.IsZero()) return Fail(rcZeroDivide);
  return Settled(a.ToDouble() / b.ToDouble(), kNeverExactTie, [=] { return a.Widen() / b.Widen(); });
}

Real48 OpPower(Real48 a, Real48 b) {
  Real48 f = FnFrac(b);
  if (f.IsZero() && b.Abs().ToDouble() < 100.0) return WholePower(a, static_cast<int>(b.ToDouble()));
  Real48 l = FnLn(a);
  Real48 m = OpMul(b, l);
  return FnExp(m);
}

Real48 OpNeg(Real48 x) { return -x; }
Real48 FnAbs(Real48 x) { return x.Abs(); }

Real48 FnFrac(Real48 x) {
  double v = x.ToDouble();
  return Exact(v - TruncWhole(v));
}

Real48 FnEnt(Real48 x) {
  double v = x.ToDouble();
  double t = TruncWhole(v);
  return Exact(v < 0 && t != v ? t - 1 : t);
}

Real48 FnHasard(Real48 x) {
  RandomState = RandomState * 134775813u + 1u;
  // The state read as a signed integer plus 2^31 is the state with its top
  // bit flipped.
  double u = static_cast<double>(RandomState ^ 0x80000000u) * 0x1p-32;
  return OpMul(x, Exact(u));
}

Real48 FnArrondi(Real48 x) {
  double r = RoundHalfEven(x.ToDouble());
  if (r < -0x1p31 || r > 0x1p31 - 1) return Fail(rcInvalidOp);
  return Exact(r);
}

Real48 FnRac(Real48 x) {
  if (x.IsNegative()) return Fail(rcInvalidOp);
  return Settled(std::sqrt(x.ToDouble()), kNeverExactTie, [=] { return std::sqrt(x.Widen()); });
}

Real48 FnCar(Real48 x) { return OpMul(x, x); }

// The transcendental functions are computed in double, which differs from
// the extended computation at most in the last bit of the Real48 result.
Real48 FnSin(Real48 x) {
  Real48 angle = InDegrees() ? DegToRad(x) : x;
  return GuardedDouble(std::sin(angle.ToDouble()));
}

Real48 FnCos(Real48 x) {
  Real48 angle = InDegrees() ? DegToRad(x) : x;
  return GuardedDouble(std::cos(angle.ToDouble()));
}

Real48 FnTan(Real48 x) {
  Real48 s = FnSin(x);
  Real48 c = FnCos(x);
  return OpDiv(s, c);
}

Real48 FnArcSin(Real48 x) {
  if (x == K().one) return InDegrees() ? K().d90 : K().half_pi;
  if (x == -K().one) return InDegrees() ? K().minus_d90 : K().minus_half_pi;
  Real48 s = CoRoot(x);
  Real48 t = OpDiv(x, s);
  return FnArcTan(t);
}

Real48 FnArcCos(Real48 x) {
  if (x.IsZero()) return InDegrees() ? K().d90 : K().half_pi;
  Real48 s = CoRoot(x);
  Real48 t = OpDiv(s, x);
  Real48 a = FnArcTan(t);
  if (x.IsNegative()) a = OpAdd(InDegrees() ? K().d180 : K().pi, a);
  return a;
}

Real48 FnArcTan(Real48 x) {
  Real48 t = GuardedDouble(std::atan(x.ToDouble()));
  return InDegrees() ? RadToDeg(t) : t;
}

Real48 FnArgSh(Real48 x) {
  Real48 q = FnCar(x);
  Real48 r = OpAdd(q, K().one);
  Real48 s = FnRac(r);
  if (!x.IsNegative()) return FnLn(OpAdd(x, s));
  return OpNeg(FnLn(OpSub(s, x)));
}

Real48 FnArgCh(Real48 x) {
  Real48 q = FnCar(x);
  Real48 r = OpSub(q, K().one);
  Real48 s = FnRac(r);
  Real48 u = OpAdd(x, s);
  return FnLn(u);
}

Real48 FnArgTh(Real48 x) {
  Real48 a = OpAdd(K().one, x);
  Real48 b = OpSub(K().one, x);
  Real48 q = OpDiv(a, b);
  Real48 l = FnLn(q);
  return OpMul(K().half, l);
}

Real48 FnExp(Real48 x) { return GuardedDouble(std::exp(x.ToDouble())); }

Real48 FnLn(Real48 x) {
  if (!(x > Real48())) return Fail(rcInvalidOp);
  return GuardedDouble(std::log(x.ToDouble()));
}

Real48 FnLog(Real48 x) {
  Real48 a = FnLn(x);
  Real48 b = FnLn(K().ten);
  return OpDiv(a, b);
}

Real48 FnSh(Real48 x) {
  Real48 p = FnExp(x);
  Real48 n = FnExp(OpNeg(x));
  Real48 d = OpSub(p, n);
  return OpDiv(d, K().two);
}

Real48 FnCh(Real48 x) {
  Real48 p = FnExp(x);
  Real48 n = FnExp(OpNeg(x));
  Real48 s = OpAdd(p, n);
  return OpDiv(s, K().two);
}

// The exponentials are computed again for the sum, so a failing one records
// its code once more after the difference.
Real48 FnTh(Real48 x) {
  Real48 p = FnExp(x);
  Real48 n = FnExp(OpNeg(x));
  Real48 d = OpSub(p, n);
  p = FnExp(x);
  n = FnExp(OpNeg(x));
  Real48 s = OpAdd(p, n);
  return OpDiv(d, s);
}

Real48 DegToRad(Real48 x) { return OpDiv(OpMul(x, K().pi), K().d180); }
Real48 RadToDeg(Real48 x) { return OpDiv(OpMul(x, K().d180), K().pi); }

}  // namespace arith
