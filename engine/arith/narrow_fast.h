// Narrowing of double values to Real48 in integer registers.
//
// A round trip through the x87 registers costs more than an operation itself,
// so the primitives compute in double wherever that gives the Real48 that the
// extended computation gives.
//
// It does for + - * / and the square root, except at ties: the double result
// s is the exact result x correctly rounded to 53 bits, while Narrow of the
// extended result rounds x to 64 bits and then to 40 bits, ties away from
// zero. The two agree unless s lies exactly halfway between two Real48
// values, where x may be on the tie or a little below it and s cannot tell
// which. Callers hand such an s (IsReal48Tie) to the extended computation.
#ifndef KWO_ENGINE_ARITH_NARROW_FAST_H_
#define KWO_ENGINE_ARITH_NARROW_FAST_H_

#include <cstdint>
#include <cstring>

#include "real48.h"

namespace arith {

class TFastNarrowing {
 public:
  // True when x lies exactly halfway between two neighbouring Real48 values.
  static bool IsReal48Tie(double x) { return (Bits(x) & kDroppedBits) == kDroppedHalf; }

  // Narrow for a double: x rounded to the nearest 40-bit significand, ties
  // away from zero; a rounded magnitude below 2^-128 becomes zero.
  static Narrowing Narrow(double x, Real48* out) {
    uint64_t bits = Bits(x);
    // Adding half of the dropped part to the magnitude's bits rounds it half
    // up; a carry moves into the exponent as it should.
    uint64_t magnitude = ((bits & ~kSignBit) + kDroppedHalf) & ~kDroppedBits;
    if (magnitude >= kBitsOf2p127) return x == x ? Narrowing::kOverflow : Narrowing::kInvalid;
    *out = Real48(magnitude < kBitsOf2m128 ? 0.0 : FromBits(magnitude | (bits & kSignBit)));
    return Narrowing::kOk;
  }

 private:
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  static constexpr uint64_t kDroppedBits = (uint64_t{1} << 13) - 1;  // below the 40th bit
  static constexpr uint64_t kDroppedHalf = uint64_t{1} << 12;
  static constexpr uint64_t kBitsOf2p127 = uint64_t{1023 + 127} << 52;
  static constexpr uint64_t kBitsOf2m128 = uint64_t{1023 - 128} << 52;

  static uint64_t Bits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
  }
  static double FromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }
};

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_NARROW_FAST_H_
