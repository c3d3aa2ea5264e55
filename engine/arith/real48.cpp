/*
 * Checks whether doubles are already Real48 values, wraps those unchanged, and narrows extended
 * values with failures turned into zero.
 */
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

Real48 NarrowOrZero(long double x) {
  Real48 r;
  return Narrow(x, &r) == Narrowing::kOk ? r : Real48();
}

}  // namespace arith
