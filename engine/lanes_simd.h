// The vector forms of the plan's cheap steps, written once over an
// instruction set V (lanes_avx2.cpp, lanes_avx512.cpp, lanes_neon.cpp) and
// kept to the file that includes them.
//
// V gives the types D (W doubles), I (W 64-bit integers) and M (a mask of W
// lanes) and the operations used below, each one instruction or two, and
// when kTranscendentals the C library's vector sine, cosine, arctangent,
// exponential and logarithm.
// The forms repeat the scalar ones of arith/fast_primitives.h and
// arith/narrow_fast.h operation for operation: IEEE operations round the
// same in every lane, and the bit tests are those of the scalar code.
#ifndef KWO_ENGINE_LANES_SIMD_H_
#define KWO_ENGINE_LANES_SIMD_H_

#include <cstddef>
#include <cstdint>

#include "lanes.h"

namespace zorvel {
namespace lanes {
namespace {

// A double that holds a Real48 has 13 zero bits below its 40 significant
// ones; narrowing rounds them away, half up in magnitude (ties away from
// zero), and keeps magnitudes from 2^-128 (below: zero) to below 2^127.
constexpr uint64_t kSignBit = uint64_t{1} << 63;
constexpr uint64_t kDroppedBits = (uint64_t{1} << 13) - 1;
constexpr uint64_t kDroppedHalf = uint64_t{1} << 12;
constexpr uint64_t kBitsOf2p127 = uint64_t{1023 + 127} << 52;
constexpr uint64_t kBitsOf2m128 = uint64_t{1023 - 128} << 52;
// Below this magnitude a Real48 may have a fraction (arith/whole_fast.h).
constexpr double kWholeFrom = 0x1p39;
// Adding and taking away 1.5 * 2^52 rounds to whole, ties to even.
constexpr double kRoundingShift = 0x1.8p52;
constexpr double kLowestArrondi = -0x1p31, kHighestArrondi = 0x1p31 - 1;
// Units of the last place around a halfway point where a vector
// transcendental value is left to the scalar code.
constexpr uint64_t kNearHalfway = 8;

template <typename V>
class TForms {
  using D = typename V::D;
  using I = typename V::I;
  using M = typename V::M;

 public:
  static uint64_t Run(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count) {
    switch (code) {
      case opAdd: return Map(a, b, r, count, [](D x, D y, M* doubt) { return Sum(x, y, doubt); });
      case opSub: return Map(a, b, r, count, [](D x, D y, M* doubt) { return Sum(x, V::Negate(y), doubt); });
      case opMul: return Map(a, b, r, count, [](D x, D y, M* doubt) { return Product(x, y, doubt); });
      case opMulExact: return Map(a, b, r, count, [](D x, D y, M* doubt) { return Narrow(V::Mul(x, y), doubt); });
      case opDiv: return Map(a, b, r, count, [](D x, D y, M* doubt) { return Quotient(x, y, doubt); });
      case opWholePower:
        return Map(a, a, r, count, [exponent](D x, D, M* doubt) { return WholePower(x, exponent, doubt); });
      case opNeg: return Map(a, a, r, count, [](D x, D, M*) { return V::Sub(V::Zero(), x); });
      case opAbs: return Map(a, a, r, count, [](D x, D, M*) { return V::Select(V::Less(x, V::Zero()), V::Negate(x), x); });
      case opCar: return Map(a, a, r, count, [](D x, D, M* doubt) { return Product(x, x, doubt); });
      case opRac: return Map(a, a, r, count, [](D x, D, M* doubt) { return Root(x, doubt); });
      case opFrac: return Map(a, a, r, count, [](D x, D, M* doubt) { return Narrow(V::Sub(x, V::Trunc(x)), doubt); });
      case opEnt: return Map(a, a, r, count, [](D x, D, M* doubt) { return Floor(x, doubt); });
      case opArrondi: return Map(a, a, r, count, [](D x, D, M* doubt) { return Rounded(x, doubt); });
      case opSin:
      case opCos:
      case opArcTan:
      case opExp:
      case opLn:
        if constexpr (V::kTranscendentals) return Transcendental(code, a, r, count);
        break;
      default: break;
    }
    return ~uint64_t{0};  // no vector form: every lane to the scalar code
  }

 private:
  // form(x, y, &doubt) over the lanes, W at a time (the arrays hold kLanes).
  template <typename Form>
  static uint64_t Map(const double* a, const double* b, double* r, size_t count, Form form) {
    uint64_t doubtful = 0;
    for (size_t i = 0; i < count; i += V::kWidth) {
      M doubt = V::None();
      V::Store(r + i, form(V::Load(a + i), V::Load(b + i), &doubt));
      doubtful |= V::Lanes(doubt) << i;
    }
    return doubtful;
  }

  // Made only where V has the C library's vector functions.
  static uint64_t Transcendental(TOpcode code, const double* a, double* r, size_t count) {
    switch (code) {
      case opSin: return Map(a, a, r, count, [](D x, D, M* doubt) { return Decided(V::Sin(x), doubt); });
      case opCos: return Map(a, a, r, count, [](D x, D, M* doubt) { return Decided(V::Cos(x), doubt); });
      case opArcTan: return Map(a, a, r, count, [](D x, D, M* doubt) { return Decided(V::ArcTan(x), doubt); });
      case opExp: return Map(a, a, r, count, [](D x, D, M* doubt) { return Decided(V::Exp(x), doubt); });
      default: break;
    }
    return Map(a, a, r, count, [](D x, D, M* doubt) { return Logarithm(x, doubt); });
  }

  static I Bits(uint64_t bits) { return V::Broadcast(bits); }

  // Narrow of each lane, the lanes at or beyond 2^127 (and NaN) doubtful.
  static D Narrow(D x, M* doubt) {
    I bits = V::BitsOf(x);
    I magnitude = V::And(V::AddI(V::AndNot(Bits(kSignBit), bits), Bits(kDroppedHalf)), Bits(~kDroppedBits));
    *doubt = V::Or(*doubt, V::Greater(magnitude, Bits(kBitsOf2p127 - 1)));
    D rounded = V::FromBits(V::OrI(magnitude, V::And(bits, Bits(kSignBit))));
    return V::Select(V::Greater(Bits(kBitsOf2m128), magnitude), V::Zero(), rounded);
  }

  // Whether s lies exactly halfway between two Real48 values.
  static M Tie(D s) { return V::Equal(V::And(V::BitsOf(s), Bits(kDroppedBits)), Bits(kDroppedHalf)); }

  // fast::Add: an exact sum on a tie goes away from zero, an inexact one is
  // doubtful.
  static D Sum(D x, D y, M* doubt) {
    D s = V::Add(x, y);
    D y_part = V::Sub(s, x);
    D x_part = V::Sub(s, y_part);
    M exact = V::EqualD(V::Add(V::Sub(x, x_part), V::Sub(y, y_part)), V::Zero());
    *doubt = V::Or(*doubt, V::AndNotM(exact, Tie(s)));
    return Narrow(s, doubt);
  }

  // fast::Mul: a product on a tie is doubtful (its exactness is the scalar
  // code's to test).
  static D Product(D x, D y, M* doubt) {
    D p = V::Mul(x, y);
    *doubt = V::Or(*doubt, Tie(p));
    return Narrow(p, doubt);
  }

  static D Quotient(D x, D y, M* doubt) {
    *doubt = V::Or(*doubt, V::EqualD(y, V::Zero()));
    D q = V::Div(x, y);
    *doubt = V::Or(*doubt, Tie(q));
    return Narrow(q, doubt);
  }

  static D Root(D x, M* doubt) {
    *doubt = V::Or(*doubt, V::Less(x, V::Zero()));
    D s = V::Sqrt(x);
    *doubt = V::Or(*doubt, Tie(s));
    return Narrow(s, doubt);
  }

  // fast::WholePower: a lane whose chain fails or meets a tie is doubtful
  // as a whole.
  static D WholePower(D x, int n, M* doubt) {
    const D one = V::Splat(1.0);
    D r = one;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) r = Product(x, r, doubt);
    return n > 0 ? r : Quotient(one, r, doubt);
  }

  static D Floor(D x, M* doubt) {
    D t = V::Trunc(x);
    M below = V::AndM(V::Less(x, V::Zero()), V::NotEqualD(t, x));
    return Narrow(V::Select(below, V::Sub(t, V::Splat(1.0)), t), doubt);
  }

  // A transcendental value d within 4 units of its last place of the exact
  // one: narrowed, or doubtful within 8 units of a halfway point.
  static D Decided(D d, M* doubt) {
    I distance = V::And(V::AddI(V::BitsOf(d), Bits(kNearHalfway - kDroppedHalf)), Bits(kDroppedBits));
    *doubt = V::Or(*doubt, V::Greater(Bits(2 * kNearHalfway + 1), distance));
    return Narrow(d, doubt);
  }

  static D Logarithm(D x, M* doubt) {
    *doubt = V::Or(*doubt, V::NotGreater(x, V::Zero()));
    return Decided(V::Ln(x), doubt);
  }

  // fast::Arrondi: to whole, ties to even; beyond the 32-bit range doubtful.
  static D Rounded(D x, M* doubt) {
    M fraction = V::AndM(V::Less(x, V::Splat(kWholeFrom)), V::Less(V::Splat(-kWholeFrom), x));
    const D shift = V::Splat(kRoundingShift);
    D r = V::Select(fraction, V::Sub(V::Add(x, shift), shift), x);
    *doubt = V::Or(*doubt, V::Or(V::Less(r, V::Splat(kLowestArrondi)), V::Less(V::Splat(kHighestArrondi), r)));
    return Narrow(r, doubt);
  }
};

}  // namespace
}  // namespace lanes
}  // namespace zorvel

#endif  // KWO_ENGINE_LANES_SIMD_H_
