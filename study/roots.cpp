// Sampling, and the zeros, contacts and breaks of a curve and of the
// difference of two curves.
#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "steps.h"

namespace study {

namespace {

// The search over one sampled curve.
class TZeroSearch : public TSampleSearch {
 public:
  using TSampleSearch::TSampleSearch;

  TFindings Run() {
    for (int i = 0; i < n_ && !found_.Full(); ++i) {
      if (!s_.Defined[i]) continue;
      if (s_.Y[i].IsZero()) {
        i = ZeroRun(i);
        continue;
      }
      if (i > 0 && !s_.Defined[i - 1]) DomainEdge(i, i - 1);
      Touching(i);
      if (i + 1 < n_ && s_.Defined[i + 1]) {
        if (Opposite(i, i + 1)) found_.Add(Crossing(curve_, O(i), s_.Y[i], O(i + 1), s_.Y[i + 1], O(i), O(i + 1)));
      } else if (i + 1 < n_) {
        Gap(i);
      }
    }
    return found_.Take();
  }

 private:
  bool Opposite(int i, int j) const {
    int a = SignOf(s_.Y[i]), b = SignOf(s_.Y[j]);
    return a != 0 && b != 0 && a != b;
  }

  // Samples i.. exactly 0: one result; returns the last of them.
  int ZeroRun(int i) {
    int j = i;
    while (j + 1 < n_ && s_.Defined[j + 1] && s_.Y[j + 1].IsZero()) ++j;
    bool left = Usable(i - 1), right = Usable(j + 1);
    found_.Add(ExactZero(curve_, O(i), O(left ? i - 1 : i), left ? &s_.Y[i - 1] : nullptr, O(right ? j + 1 : j),
                         right ? &s_.Y[j + 1] : nullptr));
    return j;
  }

  // Where the curve stops being defined between samples d and u: a zero
  // there when it ends at exactly 0 (RAC(X) at 0).
  void DomainEdge(int d, int u) {
    int64_t lo = DefinedEnd(curve_, O(d), O(u));
    Real48 y;
    if (curve_.At(lo, y) && y.IsZero()) found_.Add(ExactZero(curve_, lo, O(d), &s_.Y[d], lo, nullptr));
  }

  // Undefined samples after i: a sign change across them is a break.
  void Gap(int i) {
    DomainEdge(i, i + 1);
    int j = i + 1;
    while (j < n_ && !s_.Defined[j]) ++j;
    if (j < n_ && Opposite(i, j)) found_.Add(UndefinedBreak(curve_, O(i), O(i + 1), O(j)));
  }

  // A sample nearer 0 than both its neighbours of the same sign: the curve
  // may touch 0 there, or cross it twice within a sample step.
  void Touching(int i) {
    int j = i;
    while (j + 1 < n_ && s_.Defined[j + 1] && s_.Y[j + 1] == s_.Y[i] && j - i < 2) ++j;
    if (j - i >= 2 || !Usable(i - 1) || !Usable(j + 1)) return;
    Real48 v = s_.Y[i].Abs();
    int sign = SignOf(s_.Y[i]);
    if (SignOf(s_.Y[i - 1]) != sign || SignOf(s_.Y[j + 1]) != sign) return;
    if (!(s_.Y[i - 1].Abs() > v && s_.Y[j + 1].Abs() > v)) return;
    TSummit top = Summit(curve_, O(i - 1), O(j + 1), -sign);
    int64_t at = Ordinal(top.X);
    if (top.Y.IsZero()) {
      found_.Add(ExactZero(curve_, at, O(i - 1), &s_.Y[i - 1], O(j + 1), &s_.Y[j + 1]));
    } else if (SignOf(top.Y) != sign) {
      found_.Add(Crossing(curve_, O(i - 1), s_.Y[i - 1], at, top.Y, O(i - 1), at));
      found_.Add(Crossing(curve_, at, top.Y, O(j + 1), s_.Y[j + 1], at, O(j + 1)));
    } else if (Touches(top, s_.Y[i - 1], s_.Y[j + 1])) {
      found_.Add(AtSummit(TKind::kContact, top));
    }
  }

  // The least |value| found is 0 as far as Real48 numbers tell: much smaller
  // than a few numbers beyond its stretch, or than the samples around it.
  bool Touches(const TSummit& top, Real48 ya, Real48 yb) const {
    Real48 v = top.Y.Abs(), yl, yr;
    static const Real48 quarter = Real48::FromExact(0.25), tiny = Real48::FromExact(0x1p-20);
    if (curve_.At(Ordinal(top.X1) - 4, yl) && curve_.At(Ordinal(top.X2) + 4, yr) &&
        v < arith::OpMul(std::min(yl.Abs(), yr.Abs()), quarter))
      return true;
    return v < arith::OpMul(std::min(ya.Abs(), yb.Abs()), tiny);
  }
};

}  // namespace

TSampled Sample(TCurve curve, Real48 from, Real48 to, int count) {
  if (to < from) std::swap(from, to);
  if (count < 1) count = 1;
  TSampled s;
  s.Curve = std::move(curve);
  Real48 n = arith::NarrowOrZero(count);
  Real48 step = arith::OpSub(arith::OpDiv(to, n), arith::OpDiv(from, n));
  for (int i = 0; i <= count; ++i) {
    Real48 x = i == count ? to : arith::OpAdd(from, arith::OpMul(step, arith::NarrowOrZero(i)));
    if (x > to) x = to;
    if (!s.X.empty() && x <= s.X.back()) continue;
    Real48 y;
    bool ok = s.Curve(x, y);
    s.X.push_back(x);
    s.Y.push_back(ok ? y : Real48());
    s.Defined.push_back(ok);
  }
  arith::TakeCalcError();
  return s;
}

TFindings Zeros(const TSampled& curve) { return TZeroSearch(curve).Run(); }

TFindings Intersections(const TSampled& a, const TSampled& b) {
  // The difference in the guarded arithmetic; an overflow leaves it undefined.
  auto difference = [&a, &b](Real48 x, Real48& d) {
    Real48 ya, yb;
    if (!a.Curve(x, ya) || !b.Curve(x, yb)) return false;
    arith::TakeCalcError();
    d = arith::OpSub(ya, yb);
    return !arith::TakeCalcError();
  };
  TSampled d;
  d.Curve = difference;
  d.X = a.X;
  for (size_t i = 0; i < a.X.size(); ++i) {
    bool ok = a.Defined[i] && b.Defined[i];
    Real48 y = ok ? arith::OpSub(a.Y[i], b.Y[i]) : Real48();
    ok = !arith::TakeCalcError() && ok;
    d.Y.push_back(ok ? y : Real48());
    d.Defined.push_back(ok);
  }
  TFindings found = Zeros(d);
  std::vector<TResult> kept;
  for (TResult r : found.Results) {
    if (r.Kind == TKind::kBreak) continue;  // a break of one of the curves
    if (r.Kind == TKind::kZero) r.Kind = TKind::kIntersection;
    a.Curve(r.X, r.Y);
    kept.push_back(r);
  }
  found.Results = std::move(kept);
  return found;
}

}  // namespace study
