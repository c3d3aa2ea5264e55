// The minima, maxima and plateaus of a sampled curve.
#include "steps.h"

namespace study {

namespace {

class TExtremumSearch {
 public:
  explicit TExtremumSearch(const TSampled& s) : s_(s), curve_(s.Curve), n_(static_cast<int>(s.X.size())) {}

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
  int64_t O(int i) const { return Ordinal(s_.X[i]); }
  bool Usable(int i) const { return i >= 0 && i < n_ && s_.Defined[i]; }

  // Samples i..j (three or more) equal: one plateau, its ends refined to
  // the last equal numbers.
  void Plateau(int i, int j) {
    TResult r;
    r.Kind = TKind::kPlateau;
    r.Y = s_.Y[i];
    r.X1 = Usable(i - 1) ? AtOrdinal(FlatEnd(curve_, O(i), O(i - 1), r.Y)) : s_.X[i];
    r.X2 = Usable(j + 1) ? AtOrdinal(FlatEnd(curve_, O(j), O(j + 1), r.Y)) : s_.X[j];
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
    // The largest value before a pole is no summit.
    Real48 y;
    int64_t at = Ordinal(top.X);
    if (!curve_.At(at - 1, y) || !curve_.At(at + 1, y)) return;
    found_.Add(AtSummit(sense > 0 ? TKind::kMaximum : TKind::kMinimum, top));
  }

  const TSampled& s_;
  TProbe curve_;
  int n_;
  TCollector found_;
};

}  // namespace

TFindings Extrema(const TSampled& curve) { return TExtremumSearch(curve).Run(); }

}  // namespace study
