// The minima, maxima and plateaus of a sampled curve.
#include <algorithm>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "steps.h"

namespace study {

namespace {

class TExtremumSearch : public TSampleSearch {
 public:
  using TSampleSearch::TSampleSearch;

  TFindings Run() {
    for (int i = 0; i < n_ && !found_.Full(); ++i) {
      if (!s_.Defined[i]) continue;
      int j = i;
      while (j + 1 < n_ && s_.Defined[j + 1] && s_.Y[j + 1] == s_.Y[i]) ++j;
      if (j - i >= 2)
        Plateau(i, j);
      else
        Summit(i, j);
      i = j;
    }
    return found_.Take();
  }

 private:
  // Samples i..j (three or more) equal: one plateau, its ends refined to
  // the last equal numbers.
  void Plateau(int i, int j) {
    TResult r;
    r.Kind = TKind::kPlateau;
    r.Y = s_.Y[i];
    r.X1 = i > 0 ? AtOrdinal(FlatEnd(curve_, O(i), O(i - 1), r.Y)) : s_.X[i];
    r.X2 = j + 1 < n_ ? AtOrdinal(FlatEnd(curve_, O(j), O(j + 1), r.Y)) : s_.X[j];
    r.X = Middle(r.X1, r.X2);
    found_.Add(r);
  }

  // Samples i..j (one or two) equal, above or below both neighbours.
  void Summit(int i, int j) {
    if (!Usable(i - 1) || !Usable(j + 1)) return;
    Real48 v = s_.Y[i], before = s_.Y[i - 1], after = s_.Y[j + 1];
    int sense = before < v && after < v ? 1 : (before > v && after > v ? -1 : 0);
    if (sense == 0) return;
    TSummit top = study::Summit(curve_, O(i - 1), O(j + 1), sense);
    if (BesideBreak(top, sense > 0 ? std::max(before, after) : std::min(before, after))) return;
    found_.Add(AtSummit(sense > 0 ? TKind::kMaximum : TKind::kMinimum, top));
  }

  // The largest value before a pole or a jump is no summit: one number away
  // the curve changes by more than the summit stands above the samples.
  bool BesideBreak(const TSummit& top, Real48 sample) const {
    Real48 rise = arith::OpSub(top.Y, sample).Abs(), y;
    for (int64_t side : {Ordinal(top.X1) - 1, Ordinal(top.X2) + 1}) {
      if (!curve_.At(side, y) || arith::OpSub(y, top.Y).Abs() > rise) return true;
    }
    arith::TakeCalcError();
    return false;
  }
};

}  // namespace

TFindings Extrema(const TSampled& curve) { return TExtremumSearch(curve).Run(); }

}  // namespace study
