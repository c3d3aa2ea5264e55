#include "real48.h"

#include <cassert>
#include <cmath>

namespace arith {

bool Real48::IsExact(double value) {
  if (value == 0.0) return true;
  uint64_t bits = BitsOf(value) & ~(uint64_t{1} << 63);
  uint64_t exponent = bits >> 52;
  return (bits & ((uint64_t{1} << kDroppedBits) - 1)) == 0 && exponent >= 1 + kExponentShift &&
         exponent <= 255 + kExponentShift;
}

Real48 Real48::FromExact(double value) {
  assert(IsExact(value));
  return Real48(value == 0.0 ? 0.0 : value);
}

// The 24 bits below the 40 kept decide: their top one set is half a unit or
// more, which goes away from zero.
Narrowing Narrow(Extended x, Real48* out) {
  if (x.IsNaN()) return Narrowing::kInvalid;
  if (!x.IsFinite()) return Narrowing::kOverflow;
  if (x.IsZero()) {
    out->value_ = 0.0;
    return Narrowing::kOk;
  }
  uint64_t kept = (x.Significand() >> 24) + ((x.Significand() >> 23) & 1);  // 2^39 .. 2^40
  int exponent = x.Exponent() + 24;
  int top = exponent + 39 + static_cast<int>(kept >> 40);  // of the rounded magnitude
  if (top >= 127) return Narrowing::kOverflow;
  double magnitude = std::ldexp(static_cast<double>(kept), exponent);
  out->value_ = top < -128 ? 0.0 : x.IsNegative() ? -magnitude : magnitude;
  return Narrowing::kOk;
}

Real48 NarrowOrZero(Extended x) {
  Real48 r;
  return Narrow(x, &r) == Narrowing::kOk ? r : Real48();
}

}  // namespace arith
