// Decimal text and Real48: exact in both directions, independent of the
// process locale (the program runs under a French locale with a decimal
// comma; formulas and documents always use the point).
#ifndef KWO_ENGINE_ARITH_DECIMAL_H_
#define KWO_ENGINE_ARITH_DECIMAL_H_

#include <climits>
#include <string>
#include <string_view>

#include "real48.h"

namespace arith {

// The exact decimal expansion of |value|: value = 0.D1 D2 D3 ... * 10^Point,
// with D1 != '0' and no trailing zeros; Digits is empty for zero.
struct DecimalDigits {
  std::string Digits;
  int Point = 0;
};
DecimalDigits ExactDigits(Real48 value);

// Keeps the first `kept_digits` significant digits of an expansion, rounding
// half-up (a first dropped digit of 5 to 9 raises the last kept one, with a
// carry that may raise Point). kept_digits <= 0 keeps nothing but a possible
// carry: 0.5 kept to 0 digits is "1" with Point 1. For d decimals pass
// Point + d.
DecimalDigits RoundHalfUp(const DecimalDigits& exact, int kept_digits);

// value with `decimals` digits after the point, rounded half-up on its exact
// decimal digits: a '-' for negative values (also when they round to zero),
// no leading blanks, "0" before the point when below 1.
// When that would take more than `significant` significant digits, the value
// is rounded to that many instead and the later places are written as '0'.
std::string FixedText(Real48 value, int decimals, int significant = INT_MAX);

// Converts a decimal number [+-]digits[.[digits]][(E|e)[+-]digits] (the whole
// text, nothing else) to the nearest Real48, ties away from zero, correctly
// rounded from the exact decimal value; magnitudes that round below 2^-128
// give zero. kInvalid when the text does not have that form; kOverflow when
// the value is too large for Real48.
Narrowing DecimalToReal48(std::string_view text, Real48* out);

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_DECIMAL_H_
