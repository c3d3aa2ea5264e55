// The searches' common ground: Real48 numbers counted one by one, the curve
// read at such a count, and the refinements every search shares.
#ifndef KWO_STUDY_STEPS_H_
#define KWO_STUDY_STEPS_H_

#include <algorithm>
#include <cstdint>

#include "study.h"

namespace study {

// The Real48 numbers in order: 0 is zero, 1 the least positive number, n + 1
// the neighbour above n, -n the negation of n. Bisections halve this count,
// so that each takes at most 48 steps whatever the magnitudes.
int64_t Ordinal(Real48 x);
// The Real48 number of a count, clamped to the range.
Real48 AtOrdinal(int64_t n);

int SignOf(Real48 y);

// Collects the results up to kMaxResults, then sorts them by x.
class TCollector {
 public:
  bool Full() const { return found_.More; }
  void Add(const TResult& r) {
    if (found_.Results.size() >= static_cast<size_t>(kMaxResults))
      found_.More = true;
    else
      found_.Results.push_back(r);
  }
  TFindings Take() {
    std::stable_sort(found_.Results.begin(), found_.Results.end(),
                     [](const TResult& a, const TResult& b) { return a.X < b.X; });
    return std::move(found_);
  }

 private:
  TFindings found_;
};

// The curve read at counted numbers.
class TProbe {
 public:
  explicit TProbe(const TCurve& curve) : curve_(curve) {}
  bool At(int64_t n, Real48& y) const { return curve_(AtOrdinal(n), y); }
  bool At(Real48 x, Real48& y) const { return curve_(x, y); }

 private:
  const TCurve& curve_;
};

// What a search over samples works on: the samples, the curve read at
// counts, and the results so far.
class TSampleSearch {
 public:
  explicit TSampleSearch(const TSampled& s) : s_(s), curve_(s.Curve), n_(static_cast<int>(s.X.size())) {}

 protected:
  int64_t O(int i) const { return Ordinal(s_.X[i]); }
  bool Usable(int i) const { return i >= 0 && i < n_ && s_.Defined[i]; }

  const TSampled& s_;
  TProbe curve_;
  int n_;
  TCollector found_;
};

// The last count from `from` toward `to` (either side) at which the curve
// still equals `value`, when it does at `from`; it is `to` when the curve
// equals it there too. Bisects, so it assumes the equal values are one
// stretch.
int64_t FlatEnd(const TProbe& curve, int64_t from, int64_t to, Real48 value);

// The last count from `from` toward `to` (either side) at which the curve
// is still defined, when it is at `from` and not at `to`. Bisects, so it
// finds one edge where there are several.
int64_t DefinedEnd(const TProbe& curve, int64_t from, int64_t to);

// A break across counts d1 < d2 where the curve is defined, with an
// undefined count u between them: X1..X2 narrowed to the defined numbers
// around an undefined stretch.
TResult UndefinedBreak(const TProbe& curve, int64_t d1, int64_t u, int64_t d2);

// The summit of sense * curve (sense +1 for a maximum, -1 for a minimum)
// between counts a < b: X no worse than its neighbours, at the middle of its
// stretch of equal values, X1..X2.
struct TSummit {
  Real48 X, Y, X1, X2;
};
TSummit Summit(const TProbe& curve, int64_t a, int64_t b, int sense);
// A result between x1 and x2, at the one with the smaller |value|.
TResult Between(TKind kind, Real48 x1, Real48 y1, Real48 x2, Real48 y2);
// The result of a kind at a summit.
TResult AtSummit(TKind kind, const TSummit& top);

// A crossing between counts lo < hi where the curve has the non-zero values
// ylo and yhi of opposite signs, inside the sample bracket a..b: a zero with
// its certificate, a kind of kZero, or a break (a failure in between, a jump
// or a pole).
TResult Crossing(const TProbe& curve, int64_t lo, Real48 ylo, int64_t hi, Real48 yhi, int64_t a, int64_t b);

// The curve is exactly 0 at count n, inside a..b whose ends have the values
// ya and yb (null where undefined): one result at the middle of the stretch
// of zeros, kZero when the signs at a and b differ, else kContact.
TResult ExactZero(const TProbe& curve, int64_t n, int64_t a, const Real48* ya, int64_t b, const Real48* yb);

}  // namespace study

#endif  // KWO_STUDY_STEPS_H_
