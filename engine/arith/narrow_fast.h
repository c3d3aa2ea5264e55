// Narrowing of double values to Real48.
//
// The extended computation (extended.h) costs far more than an operation in
// double, so the primitives compute in double wherever that gives the Real48
// that the extended computation gives.
//
// It does for + - * / and the square root, except at ties: the double result
// s is the exact result x correctly rounded to 53 bits, while Narrow of the
// extended result rounds x to 64 bits and then to 40 bits, ties away from
// zero. (Doubles must be IEEE doubles rounded once: on i386 the build takes
// SSE2 for them, as x87 registers would round twice.) The two agree unless s
// lies exactly halfway between two Real48 values, where x may be on the tie
// or a little below it and s cannot tell which. Callers hand such an s
// (IsReal48Tie) to the extended computation.
#ifndef KWO_ENGINE_ARITH_NARROW_FAST_H_
#define KWO_ENGINE_ARITH_NARROW_FAST_H_

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>

#include "real48.h"

namespace arith {

class TFastNarrowing {
 public:
  // True when x lies exactly halfway between two neighbouring Real48 values.
  static bool IsReal48Tie(double x) { return TieOffset(x) == 0; }
  // Zero exactly when x is on a tie, as an integer that can be combined
  // with other conditions before a single branch.
  static uint64_t TieOffset(double x) { return (Bits(x) & kDroppedBits) ^ kDroppedHalf; }

  // Narrow for a double: x rounded to the nearest 40-bit significand, ties
  // away from zero; a rounded magnitude below 2^-128 becomes zero.
  //
  // On x86-64 the rounded value is made in the vector register that holds
  // x, which keeps it off the round trip to the integer registers (one of
  // each way would cost more than the operation before it; the plain integer
  // form of other processors makes the bench's formulas 8% slower there);
  // only the range test, a branch that is rarely taken, reads the integer
  // form.
  static Narrowing Narrow(double x, Real48* out) {
    TBits bits = BitsIn(x);
    TBits magnitude = RoundedMagnitude(bits);
    uint64_t m = Integer(magnitude);
    if (OutOfRange(m)) {
      if (m >= kBitsOf2p127) return x == x ? Narrowing::kOverflow : Narrowing::kInvalid;
      *out = Real48(0.0);
      return Narrowing::kOk;
    }
    *out = Signed(magnitude, bits);
    return Narrowing::kOk;
  }

  // Narrow with no branch, for a caller that checks afterwards: a non-zero
  // *flags (or-ed into, never cleared) says that the rounded magnitude was
  // outside 2^-128 .. 2^127, zero included, and the result is not the
  // Real48; otherwise it is what Narrow gives.
  static Real48 NarrowFlagged(double x, uint64_t* flags) {
    TBits bits = BitsIn(x);
    TBits magnitude = RoundedMagnitude(bits);
    *flags |= OutOfRange(Integer(magnitude));
    return Signed(magnitude, bits);
  }

 private:
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  static constexpr uint64_t kDroppedBits = (uint64_t{1} << 13) - 1;  // below the 40th bit
  static constexpr uint64_t kDroppedHalf = uint64_t{1} << 12;
  static constexpr uint64_t kBitsOf2p127 = uint64_t{1023 + 127} << 52;
  static constexpr uint64_t kBitsOf2m128 = uint64_t{1023 - 128} << 52;

#if defined(__x86_64__)
  using TBits = __m128i;
  static TBits BitsIn(double x) { return _mm_castpd_si128(_mm_set_sd(x)); }
  static double DoubleIn(TBits bits) { return _mm_cvtsd_f64(_mm_castsi128_pd(bits)); }
  static uint64_t Integer(TBits bits) { return static_cast<uint64_t>(_mm_cvtsi128_si64(bits)); }
  static TBits Vector(uint64_t bits) { return _mm_set1_epi64x(static_cast<long long>(bits)); }
  static TBits Magnitude(TBits bits) { return _mm_andnot_si128(Vector(kSignBit), bits); }
  static TBits Plus(TBits bits, uint64_t k) { return _mm_add_epi64(bits, Vector(k)); }
  static TBits Masked(TBits bits, uint64_t mask) { return _mm_and_si128(bits, Vector(mask)); }
  static TBits Either(TBits a, TBits b) { return _mm_or_si128(a, b); }
#else
  using TBits = uint64_t;
  static TBits BitsIn(double x) { return Bits(x); }
  static double DoubleIn(TBits bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }
  static uint64_t Integer(TBits bits) { return bits; }
  static TBits Magnitude(TBits bits) { return bits & ~kSignBit; }
  static TBits Plus(TBits bits, uint64_t k) { return bits + k; }
  static TBits Masked(TBits bits, uint64_t mask) { return bits & mask; }
  static TBits Either(TBits a, TBits b) { return a | b; }
#endif
  // Adding half of the dropped part to the magnitude's bits rounds it half
  // up; a carry moves into the exponent as it should.
  static TBits RoundedMagnitude(TBits bits) { return Masked(Plus(Magnitude(bits), kDroppedHalf), ~kDroppedBits); }
  static bool OutOfRange(uint64_t magnitude) { return magnitude - kBitsOf2m128 >= kBitsOf2p127 - kBitsOf2m128; }
  static Real48 Signed(TBits magnitude, TBits bits) { return Real48(DoubleIn(Either(magnitude, Masked(bits, kSignBit)))); }
  static uint64_t Bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
};

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_NARROW_FAST_H_
