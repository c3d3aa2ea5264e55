// The sine, cosine, arctangent, exponential and logarithm of the primitives,
// rounded as + - * / are: the exact value rounded to extended precision (64
// bits, to nearest even), then narrowed to Real48 (Narrow). So every machine
// and every C library gives the same Real48.
//
// The Real48 of an exact value v changes at one point per Real48 step: half a
// unit of the 64th bit nearer to zero than the halfway point between two
// Real48 values (from there on v rounds to 64 bits onto the halfway point,
// which goes away from zero). The limits of flushing to zero and of overflow
// are such points too. The primitives compute v in double with the C
// library, whose result d is within one unit of its last place of v (glibc,
// musl and the BSD libraries keep to that; the tests measure it). A d two
// units or more from every halfway point is on the same side of that point
// as v, and its own narrowing is v's. The d nearer (3 in 8192) are computed
// again to 160 bits in integer arithmetic (ExtendedValue).
#ifndef KWO_ENGINE_ARITH_TRANSCENDENTAL_H_
#define KWO_ENGINE_ARITH_TRANSCENDENTAL_H_

#include <cstdint>
#include <cstring>

#include "real48.h"

namespace arith {

enum TTranscendental : uint8_t { tfSin, tfCos, tfArcTan, tfExp, tfLn };

// Whether the double d is within one unit of its last place of a halfway
// point between two Real48 values, where the 13 bits below the Real48's 40
// read 0x1000 (ignoring d's sign).
inline bool NearReal48Halfway(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  constexpr uint64_t kDropped = (uint64_t{1} << 13) - 1, kHalfway = uint64_t{1} << 12;
  return ((bits - (kHalfway - 1)) & kDropped) <= 2;
}

// f(x) rounded to extended precision (to nearest even) from a value within
// about 2^-150 of it (some tens of steps, each truncated to 160 bits): the
// chance that any of the 2^48 or so Real48 arguments of a function has its
// value that near to a point where the rounding changes is about 2^-38. An argument where f is exact (f(0), ln 1), out of
// f's domain or not finite gives the double's f. The sine and cosine take
// |x| < 2^128, every Real48.
Extended ExtendedValue(TTranscendental f, Extended x);

// f(x) rounded to extended precision and narrowed (x > 0 for tfLn), an
// overflow recorded as the primitives do. Cold: rarely called, and out of
// line so that the inline forms stay small.
[[gnu::cold]] Real48 RoundedPrecisely(TTranscendental f, Real48 x);

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_TRANSCENDENTAL_H_
