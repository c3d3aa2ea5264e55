// The running values of the graduation and grid loops, a stretch at a time.
#include "walk.h"

#include <cmath>

#include "arith/narrow_fast.h"

namespace graph {

namespace {

// v + step held as Real48, as the extended sum would give it: the double sum
// narrows to the same value unless it lies on a Real48 tie, where the
// extended sum has to settle it. Kept off the x87 registers otherwise, as
// every sample of a trace pays for it.
arith::Narrowing Sum(Real48 v, Real48 step, Real48* sum) {
  double s = v.ToDouble() + step.ToDouble();
  if (arith::TFastNarrowing::IsReal48Tie(s)) return arith::Narrow(v.Widen() + step.Widen(), sum);
  return arith::TFastNarrowing::Narrow(s, sum);
}

// How many values after base, base + k rise for k = 1, 2, ..., keep to the
// binade of base two units or more inside its ends. From each value before
// them the exact sum with the step then lies well inside the binade (rise
// is the step rounded to its unit), where every rounding of it is the same.
// Sums and products here are exact: multiples of the unit below 2^41 units.
int64_t StretchLength(double base, double rise) {
  if (base == 0 || rise == 0) return 0;
  int exponent;
  std::frexp(base, &exponent);
  const double low = std::ldexp(1.0, exponent - 1), high = 2 * low, unit = std::ldexp(low, -39);
  const double magnitude = std::fabs(base), size = std::fabs(rise);
  const bool growing = (rise > 0) == (base > 0);
  auto fits = [&](int64_t k) {
    const double m = growing ? magnitude + double(k) * size : magnitude - double(k) * size;
    return low + 2 * unit <= m && m <= high - 2 * unit;
  };
  const double room = growing ? high - 2 * unit - magnitude : magnitude - low - 2 * unit;
  if (!(room >= size)) return 0;
  int64_t k = int64_t(room / size);  // within one of the answer
  while (k > 0 && !fits(k)) --k;
  while (fits(k + 1)) ++k;
  return k;
}

}  // namespace

bool Advance(Real48& v, Real48 step) {
  Real48 next;
  if (Sum(v, step, &next) != arith::Narrowing::kOk) return false;
  if (next == v) return false;
  v = next;
  return true;
}

TRunningValues::TRunningValues(Real48 first, Real48 step) : Step(step) {
  Stretches.push_back(Starting(0, first, step));
}

TRunningValues::TStretch TRunningValues::Starting(int64_t first, Real48 base, Real48 step) {
  Real48 next = base;
  if (!Advance(next, step)) return {first, 1, base.ToDouble(), 0};
  const double rise = next.ToDouble() - base.ToDouble();
  return {first, 1 + StretchLength(base.ToDouble(), rise), base.ToDouble(), rise};
}

bool TRunningValues::Extend() {
  const TStretch& s = Stretches.back();
  Real48 v = Real48::FromExact(s.Base + double(s.Count - 1) * s.Rise);
  if (Ended || !Advance(v, Step)) {
    Ended = true;
    return false;
  }
  Stretches.push_back(Starting(s.First + s.Count, v, Step));
  return true;
}

bool TRunningValues::At(int64_t i, Real48* v) {
  while (i < Stretches[Current].First) --Current;
  while (i >= Stretches[Current].First + Stretches[Current].Count) {
    if (Current + 1 == Stretches.size() && !Extend()) return false;
    ++Current;
  }
  const TStretch& s = Stretches[Current];
  *v = Real48::FromExact(s.Base + double(i - s.First) * s.Rise);
  return true;
}

}  // namespace graph
