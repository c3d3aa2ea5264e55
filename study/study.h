// The study of a curve y = f(x) over an interval: its zeros, breaks,
// extrema, plateaus, its intersections with another curve, its slope and
// its integral, each result proved on the curve's own Real48 values.
//
// A curve is a callback: false where it is not defined. Every computation
// here uses the program's guarded Real48 arithmetic, so that the same curve
// gives the same results on every machine.
#ifndef KWO_STUDY_STUDY_H_
#define KWO_STUDY_STUDY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arith/real48.h"

namespace study {

using arith::Real48;

using TCurve = std::function<bool(Real48 x, Real48& y)>;

enum class TKind : uint8_t {
  kZero,          // a crossing of 0
  kContact,       // touches 0 without crossing
  kBreak,         // a sign change across a pole, a jump or a failure: no zero
  kMinimum,
  kMaximum,
  kPlateau,       // a flat stretch wider than a sample step
  kIntersection,  // a crossing of two curves
};

// One result. For a zero, a contact or an intersection, X1 < X2 are
// neighbouring Real48 numbers where the curve (the difference of the two
// curves) is defined and changes sign or is exactly 0 at one of them, and X
// is the one of the two with the smaller |value|; a contact has X1 = X =
// X2, the least |value| found. For a break, X1 < X2 enclose it. For an
// extremum or a plateau, X1..X2 is the stretch of equal values around X,
// which is its middle. Y is the curve's value at X (the first curve's for an
// intersection).
struct TResult {
  TKind Kind = TKind::kZero;
  Real48 X, Y, X1, X2;
  bool Exact = false;      // Y (or the difference) is exactly 0
  bool Unbounded = false;  // a break where the curve grows without bound or fails
};

// Results in increasing x; More when the search stopped at kMaxResults.
struct TFindings {
  std::vector<TResult> Results;
  bool More = false;
};

constexpr int kMaxResults = 500;

// How finely a view of `pixels` columns is searched: several samples a
// column, so that what the drawn curve shows is found.
constexpr int kSamplesPerPixel = 4;

// A curve sampled at evenly spread x from From to To, both included.
struct TSampled {
  TCurve Curve;
  std::vector<Real48> X, Y;
  std::vector<uint8_t> Defined;
};

// count + 1 samples (fewer when the interval holds fewer Real48 numbers);
// From > To are swapped.
TSampled Sample(TCurve curve, Real48 from, Real48 to, int count);

// Zeros, contacts and breaks.
TFindings Zeros(const TSampled& curve);
// Minima, maxima and plateaus inside the interval (its ends are not
// extrema).
TFindings Extrema(const TSampled& curve);
// Crossings (kIntersection) and contacts of two curves sampled at the same x.
TFindings Intersections(const TSampled& a, const TSampled& b);

// The numerical derivative at X and an estimate of its error; Ok false
// where the curve is not defined on both sides or the estimate fails.
struct TSlope {
  bool Ok = false;
  Real48 X, Y, Value, Error;
};
TSlope Slope(const TCurve& curve, Real48 x);

// The integral from A to B by an adaptive rule, Value ± Error; Ok false
// with a French Message when the curve fails or is unbounded in between or
// the rule does not settle.
struct TIntegral {
  bool Ok = false;
  Real48 A, B, Value, Error;
  std::string Message;
};
TIntegral Integral(const TCurve& curve, Real48 a, Real48 b);

// The fewest digits that read back to the same Real48: a point, E for the
// exponent.
std::string ShortestText(Real48 value);
// The digits of value that an error of `error` leaves trustworthy (at least
// one significant digit), in the form of ShortestText.
std::string TrustedText(Real48 value, Real48 error);

// (a + b) / 2 in the guarded arithmetic, without overflow.
Real48 Middle(Real48 a, Real48 b);

// The French word of a kind, as the results are listed.
const char* KindName(TKind kind);

}  // namespace study

#endif  // KWO_STUDY_STUDY_H_
