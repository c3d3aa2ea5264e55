// Display text of a Real48, as the engine's callers show numbers.
#ifndef KWO_ENGINE_FORMAT_REAL_H_
#define KWO_ENGINE_FORMAT_REAL_H_

#include <cstdint>
#include <string>

#include "arith/real48.h"

namespace zorvel {

// Returns value as Windows-1252 (in fact ASCII) text, independent of the
// process locale:
// - "0" for zero;
// - for magnitudes of 1E11 or more, or at most the Real48 nearest to 1E-11:
//   17 characters, a sign character (' ' or '-'), then D.DDDDDDDDDDE+XX with
//   the mantissa rounded half-up to 11 significant digits;
// - otherwise the value rounded half-up to min(digits, 11) decimals, with at
//   most 11 significant digits (later places written as '0'); when the text
//   has a point, trailing zeros and a final point are removed and "-0"
//   becomes "0". Without a point (digits 0) "-0" stays.
std::string FormatReal(arith::Real48 value, uint8_t digits);

}  // namespace zorvel

#endif  // KWO_ENGINE_FORMAT_REAL_H_
