// Real48 numbers counted one by one, and the refinements the searches share.
#include "steps.h"

#include <cmath>

#include "arith/primitives.h"

namespace study {

namespace {

// One power of two holds this many Real48 numbers, as the fraction has 39 bits.
constexpr int64_t kFraction = int64_t{1} << 39;
constexpr int64_t kLast = 255 * kFraction;  // the count of the largest Real48

// Needs a > 0. For a = 1, frexp gives m = 0.5 and e = 1, so the fraction is 0 and the count is 128
// * kFraction + 1. The + 1 leaves count 0 to zero itself.
int64_t MagnitudeCount(double a) {
  int e;
  double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
  auto fraction = static_cast<int64_t>(std::ldexp(2 * m - 1, 39));
  return static_cast<int64_t>(e + 127) * kFraction + fraction + 1;
}

const Real48& Half() {
  static const Real48 half = Real48::FromExact(0.5);
  return half;
}

const Real48& Eighth() {
  static const Real48 eighth = Real48::FromExact(0.125);
  return eighth;
}

// The larger of |y1| and |y2|.
Real48 Larger(Real48 y1, Real48 y2) { return y1.Abs() < y2.Abs() ? y2.Abs() : y1.Abs(); }

// Whether the values close around the crossing are much smaller than those a
// little further out, as they are at a zero and never at a jump or a pole:
// probes 16, 256, ... counts away, then the sample bracket's ends.
bool Shrinks(const TProbe& curve, int64_t lo, int64_t hi, Real48 close, int64_t a, int64_t b) {
  // Near a simple zero, values 16 counts out are about 16 times larger, so the test for an eighth
  // passes. At a jump from -1 to 1 they stay near 1 at every distance. An undefined probe proves
  // nothing and the next distance is tried.
  for (int64_t k = 16;; k *= 16) {
    int64_t left = lo - k < a ? a : lo - k, right = hi + k > b ? b : hi + k;
    Real48 yl, yr;
    if (curve.At(left, yl) && curve.At(right, yr) && close < arith::OpMul(Larger(yl, yr), Eighth())) return true;
    // Stops once both probes sit on the bracket's ends; the second test keeps k within the count
    // range.
    if ((left == a && right == b) || k > kLast / 16) return false;
  }
}

// A pole grows toward the break: its values there exceed the bracket's ends'.
bool Grows(const TProbe& curve, Real48 close, int64_t a, int64_t b) {
  Real48 ya, yb;
  // With an undefined end there is nothing to compare, so the break counts as growing.
  if (!curve.At(a, ya) || !curve.At(b, yb)) return true;
  return arith::OpMul(close, Half()) > Larger(ya, yb);
}

}  // namespace

int64_t Ordinal(Real48 x) {
  double v = x.ToDouble();
  if (v == 0) return 0;
  return v < 0 ? -MagnitudeCount(-v) : MagnitudeCount(v);
}

Real48 AtOrdinal(int64_t n) {
  if (n == 0) return Real48();
  int64_t m = (n < 0 ? -n : n);
  // Counts past either end give the largest number of that sign.
  if (m > kLast) m = kLast;
  m -= 1;
  // Undoes MagnitudeCount: the quotient is the exponent, the remainder the fraction below the
  // implicit leading bit.
  double magnitude =
      std::ldexp(static_cast<double>(kFraction + m % kFraction), static_cast<int>(m / kFraction) - 128 - 39);
  return Real48::FromExact(n < 0 ? -magnitude : magnitude);
}

// Each term is halved before the sum, since a + b could exceed the range.
Real48 Middle(Real48 a, Real48 b) { return arith::OpAdd(arith::OpMul(a, Half()), arith::OpMul(b, Half())); }

int SignOf(Real48 y) { return y.IsZero() ? 0 : (y.IsNegative() ? -1 : 1); }

int64_t FlatEnd(const TProbe& curve, int64_t from, int64_t to, Real48 value) {
  Real48 y;
  // The bisection below never reads `to`, so a stretch reaching it must be caught here.
  if (curve.At(to, y) && y == value) return to;
  while (from - to > 1 || to - from > 1) {
    // The difference may be negative; division truncates toward zero, so mid stays strictly
    // between: from 10 to 7 gives 9.
    int64_t mid = from + (to - from) / 2;
    if (curve.At(mid, y) && y == value)
      from = mid;
    else
      to = mid;
  }
  return from;
}

int64_t DefinedEnd(const TProbe& curve, int64_t from, int64_t to) {
  Real48 y;
  // `from` stays defined throughout; `to` is taken as undefined without being read.
  while (from - to > 1 || to - from > 1) {
    int64_t mid = from + (to - from) / 2;
    (curve.At(mid, y) ? from : to) = mid;
  }
  return from;
}

TResult UndefinedBreak(const TProbe& curve, int64_t d1, int64_t u, int64_t d2) {
  int64_t lo = DefinedEnd(curve, d1, u), hi = DefinedEnd(curve, d2, u);
  Real48 ylo, yhi;
  curve.At(lo, ylo);
  curve.At(hi, yhi);
  TResult r = Between(TKind::kBreak, AtOrdinal(lo), ylo, AtOrdinal(hi), yhi);
  r.Unbounded = true;
  return r;
}

TSummit Summit(const TProbe& curve, int64_t a, int64_t b, int sense) {
  // Undefined counts are the worst of all.
  auto better = [&](int64_t n, Real48& y, Real48 y_than) {
    if (!curve.At(n, y)) return false;
    return sense > 0 ? y > y_than : y < y_than;
  };
  auto value = [&](int64_t n, Real48& y) { return curve.At(n, y); };
  int64_t lo = a, hi = b;
  // Each round drops about a third. From a width of 3 up, m1 and m2 are distinct inner counts, so
  // the range shrinks; the last two or three counts are scanned below.
  while (hi - lo > 2) {
    int64_t m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    Real48 y1, y2;
    bool d1 = value(m1, y1), d2 = value(m2, y2);
    // An undefined m1 loses even when m2 is undefined too; equal values drop the upper third.
    bool first_worse = !d1 || (d2 && (sense > 0 ? y1 < y2 : y1 > y2));
    if (first_worse)
      lo = m1;
    else
      hi = m2;
  }
  int64_t best = lo;
  Real48 top;
  bool defined = value(lo, top);
  for (int64_t n = lo + 1; n <= hi; ++n) {
    Real48 y;
    // The first defined value is taken as it is, since top holds nothing to compare with before
    // that. Ties then keep the lower count.
    if (!defined ? value(n, y) : better(n, y, top)) best = n, top = y, defined = true;
  }
  // Rounding may leave a better neighbour: climb to it.
  for (int steps = 0; steps < 64; ++steps) {
    Real48 y;
    if (better(best - 1, y, top))
      --best, top = y;
    else if (better(best + 1, y, top))
      ++best, top = y;
    else
      break;
  }
  TSummit s;
  s.Y = top;
  s.X1 = AtOrdinal(FlatEnd(curve, best, a, top));
  s.X2 = AtOrdinal(FlatEnd(curve, best, b, top));
  Real48 middle = Middle(s.X1, s.X2), y;
  // The middle is computed on x, not on counts, and may be rounded, so it is kept only if the
  // curve still has the summit's value there.
  s.X = curve.At(middle, y) && y == top ? middle : AtOrdinal(best);
  return s;
}

TResult Between(TKind kind, Real48 x1, Real48 y1, Real48 x2, Real48 y2) {
  TResult r;
  r.Kind = kind;
  r.X1 = x1;
  r.X2 = x2;
  // On a tie x1 is taken.
  bool low = y1.Abs() <= y2.Abs();
  r.X = low ? x1 : x2;
  r.Y = low ? y1 : y2;
  return r;
}

TResult AtSummit(TKind kind, const TSummit& top) {
  TResult r;
  r.Kind = kind;
  r.X = top.X;
  r.Y = top.Y;
  r.X1 = top.X1;
  r.X2 = top.X2;
  r.Exact = top.Y.IsZero();
  return r;
}

TResult Crossing(const TProbe& curve, int64_t lo, Real48 ylo, int64_t hi, Real48 yhi, int64_t a, int64_t b) {
  // ylo and yhi keep opposite non-zero signs in every round, until lo and hi are neighbours.
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    Real48 y;
    if (!curve.At(mid, y)) return UndefinedBreak(curve, lo, mid, hi);
    // The current ends differ in sign, so this gives a kZero.
    if (y.IsZero()) return ExactZero(curve, mid, lo, &ylo, hi, &yhi);
    if (SignOf(y) == SignOf(ylo))
      lo = mid, ylo = y;
    else
      hi = mid, yhi = y;
  }
  // The larger value is used so that both sides must be small to pass as a zero.
  Real48 close = Larger(ylo, yhi);
  if (Shrinks(curve, lo, hi, close, a, b)) return Between(TKind::kZero, AtOrdinal(lo), ylo, AtOrdinal(hi), yhi);
  TResult r = Between(TKind::kBreak, AtOrdinal(lo), ylo, AtOrdinal(hi), yhi);
  // A jump from -1 to 1 between ends of -1 and 1 gives 0.5 > 1, false: bounded. A pole's values
  // pass twice those of the ends.
  r.Unbounded = Grows(curve, close, a, b);
  return r;
}

TResult ExactZero(const TProbe& curve, int64_t n, int64_t a, const Real48* ya, int64_t b, const Real48* yb) {
  Real48 zero;
  int64_t left = FlatEnd(curve, n, a, zero), right = FlatEnd(curve, n, b, zero);
  TResult r;
  r.Exact = true;
  Real48 middle = Middle(AtOrdinal(left), AtOrdinal(right)), y;
  r.X = curve.At(middle, y) && y.IsZero() ? middle : AtOrdinal(n);
  // An undefined end has no sign to compare and counts as a crossing.
  bool crossing = !ya || !yb || SignOf(*ya) != SignOf(*yb);
  r.Kind = crossing ? TKind::kZero : TKind::kContact;
  if (crossing) {
    int64_t at = Ordinal(r.X);
    // The pair is X and the count above it, or the one below when the curve is undefined above.
    bool above = curve.At(at + 1, y);
    r.X1 = AtOrdinal(above ? at : at - 1);
    r.X2 = AtOrdinal(above ? at + 1 : at);
  } else {
    r.X1 = AtOrdinal(left);
    r.X2 = AtOrdinal(right);
  }
  return r;
}

}  // namespace study
