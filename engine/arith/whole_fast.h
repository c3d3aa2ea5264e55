// Whole-number parts of Real48 values, computed in double.
//
// The library's floor and trunc switch the x87 control word and cost
// erratically; these forms use only SSE conversions and additions. They are
// exact for every Real48 value (at most 40 significant bits): a Real48 of
// magnitude 2^39 or more is whole already, and below that an int64
// conversion truncates exactly. The sign of a zero result is not kept.
#ifndef KWO_ENGINE_ARITH_WHOLE_FAST_H_
#define KWO_ENGINE_ARITH_WHOLE_FAST_H_

#include <cstdint>

namespace arith {

// Every Real48 of magnitude kWholeFrom or more is whole.
constexpr double kWholeFrom = 0x1p39;

inline bool MayHaveFraction(double x) { return x < kWholeFrom && x > -kWholeFrom; }

// x rounded toward zero.
inline double TruncWhole(double x) {
  return MayHaveFraction(x) ? static_cast<double>(static_cast<int64_t>(x)) : x;
}

// x rounded to nearest, ties to even. Adding 1.5 * 2^52 pushes every fraction
// bit out of the significand, so the addition itself rounds (to nearest even,
// the default mode) and the subtraction is exact.
inline double RoundHalfEven(double x) {
  constexpr double kShift = 0x1.8p52;
  return MayHaveFraction(x) ? (x + kShift) - kShift : x;
}

}  // namespace arith

#endif  // KWO_ENGINE_ARITH_WHOLE_FAST_H_
