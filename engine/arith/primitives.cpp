/*
 * Hands the basic operations straight to the kernels in namespace fast and builds the remaining
 * functions out of the public primitives. Each step of a composite function therefore yields a
 * Real48 before the next one starts, so regrouping steps can change the last bits of a result even
 * where the algebra is the same. The constants come from one table of stored bytes. DegreeMode and
 * RandomState are plain globals with no locking, so results depend on what was set or drawn
 * before.
 */
#include "primitives.h"

#include "calc_error.h"
#include "fast_primitives.h"

namespace arith {

int16_t DegreeMode = 0;
uint32_t RandomState = 0;

namespace {

Real48 Stored(uint8_t e, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  const uint8_t bytes[6] = {e, b1, b2, b3, b4, b5};
  return Real48::FromBytes(bytes);
}

// Given as storage bytes so that no decimal conversion can alter a bit. For d180 the exponent is
// 0x88 - 129 = 7 and the fraction 0x34 / 128 = 0.40625, giving 1.40625 * 2^7 = 180. Halving lowers
// the first byte by one; negating sets the top bit of the last.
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

using fast::InDegrees;

// The root sqrt(1 - x^2) shared by ARCSIN and ARCCOS.
Real48 CoRoot(Real48 x) {
  Real48 q = FnCar(x);
  Real48 r = OpSub(K().one, q);
  return FnRac(r);
}

}  // namespace

namespace fast {

// One operation on exactly widened operands, narrowed once at the end. The root uses a alone, and
// b is ignored.
Real48 InExtended(TExtendedStep step, Real48 a, Real48 b) {
  Extended x = a.Widen(), y = b.Widen();
  switch (step) {
    case esAdd: return GuardedExtended(x + y);
    case esSub: return GuardedExtended(x - y);
    case esMul: return GuardedExtended(x * y);
    case esDiv: return GuardedExtended(x / y);
    case esRac: break;
  }
  return GuardedExtended(Sqrt(x));
}

}  // namespace fast

Real48 PiValue() { return K().pi; }
Real48 HalfPiValue() { return K().half_pi; }

Real48 OpAdd(Real48 a, Real48 b) { return fast::Add(a, b); }
Real48 OpSub(Real48 a, Real48 b) { return fast::Sub(a, b); }
Real48 OpMul(Real48 a, Real48 b) { return fast::Mul(a, b); }
Real48 OpDiv(Real48 a, Real48 b) { return fast::Div(a, b); }

Real48 OpPower(Real48 a, Real48 b) {
  int n;
  // Whole exponents skip the logarithm; the others go through e^(b ln a), rounded at each of its
  // three steps.
  if (fast::IsWholeExponent(b, &n)) return fast::WholePower(a, n);
  Real48 l = FnLn(a);
  Real48 m = OpMul(b, l);
  return FnExp(m);
}

Real48 OpNeg(Real48 x) { return fast::Neg(x); }
Real48 FnAbs(Real48 x) { return fast::Abs(x); }
Real48 FnFrac(Real48 x) { return fast::Frac(x); }
Real48 FnEnt(Real48 x) { return fast::Ent(x); }

Real48 FnHasard(Real48 x) {
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 0 the first
  // call leaves 1, so u is (2^31 + 1) / 2^32, just above 0.5.
  RandomState = RandomState * 134775813u + 1u;
  // The state read as a signed integer plus 2^31 is the state with its top
  // bit flipped.
  double u = static_cast<double>(RandomState ^ 0x80000000u) * 0x1p-32;
  // u has at most 32 significant bits and lies in 0 .. 1 - 2^-32, so it is a Real48 already and
  // only the product is rounded.
  return OpMul(x, fast::Exact(u));
}

Real48 FnArrondi(Real48 x) { return fast::Arrondi(x); }
Real48 FnRac(Real48 x) { return fast::Rac(x); }
Real48 FnCar(Real48 x) { return fast::Car(x); }
Real48 FnSin(Real48 x) { return fast::Sin(x); }
Real48 FnCos(Real48 x) { return fast::Cos(x); }

Real48 FnTan(Real48 x) {
  Real48 s = FnSin(x);
  Real48 c = FnCos(x);
  return OpDiv(s, c);
}

Real48 FnArcSin(Real48 x) {
  // At 1 and -1 the root is zero and the quotient below would divide by it, so both ends are
  // answered from constants.
  if (x == K().one) return InDegrees() ? K().d90 : K().half_pi;
  if (x == -K().one) return InDegrees() ? K().minus_d90 : K().minus_half_pi;
  Real48 s = CoRoot(x);
  Real48 t = OpDiv(x, s);
  return FnArcTan(t);
}

Real48 FnArcCos(Real48 x) {
  // Zero is the divisor in s / x, hence the separate answer.
  if (x.IsZero()) return InDegrees() ? K().d90 : K().half_pi;
  Real48 s = CoRoot(x);
  Real48 t = OpDiv(s, x);
  Real48 a = FnArcTan(t);
  // A negative x gives an arctangent of zero or less, and half a turn brings it into the upper
  // half of the range: for x = -0.5 in degrees, -60 becomes 120.
  if (x.IsNegative()) a = OpAdd(InDegrees() ? K().d180 : K().pi, a);
  return a;
}

Real48 FnArcTan(Real48 x) { return fast::ArcTan(x); }

Real48 FnArgSh(Real48 x) {
  Real48 q = FnCar(x);
  Real48 r = OpAdd(q, K().one);
  Real48 s = FnRac(r);
  if (!x.IsNegative()) return FnLn(OpAdd(x, s));
  // For negative x the sum x + s would cancel leading digits; s - x adds two magnitudes instead,
  // and the function being odd, the logarithm is negated.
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
  // Half of ln((1 + x) / (1 - x)): x = 0.5 gives 1.5 / 0.5 = 3 and a result near 0.5493.
  return OpMul(K().half, l);
}

Real48 FnExp(Real48 x) { return fast::Exp(x); }
Real48 FnLn(Real48 x) { return fast::Ln(x); }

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

// The product is rounded before the division, so a single precomputed factor could give different
// last bits.
Real48 DegToRad(Real48 x) { return OpDiv(OpMul(x, K().pi), K().d180); }
Real48 RadToDeg(Real48 x) { return OpDiv(OpMul(x, K().d180), K().pi); }

}  // namespace arith
