#include "real48.h"

#include <cassert>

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
  // Negative zero also compares equal to 0.0, so it is stored as plain zero.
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
  if (top < -128) {
    out->value_ = 0.0;
    return Narrowing::kOk;
  }
  // In range the rounded value is a normal double: its bits made directly.
  const uint64_t fraction = (kept << (52 - 39 - (kept >> 40))) & ((uint64_t{1} << 52) - 1);
  out->value_ = Real48::DoubleOf((uint64_t{x.IsNegative()} << 63) | (uint64_t(top + 1023) << 52) | fraction);
  return Narrowing::kOk;
}

Real48 NarrowOrZero(Extended x) {
  Real48 r;
  return Narrow(x, &r) == Narrowing::kOk ? r : Real48();
}

}  // namespace arith
