// The reference formulas of the benchmarks, each in every form that is
// measured, and the sweep they are evaluated over: one curve across a
// 1920-pixel window.
#ifndef KWO_BENCH_FORMULAS_H_
#define KWO_BENCH_FORMULAS_H_

#include <string>
#include <vector>

#include "by_hand.h"

namespace bench {

struct TReferenceFormula {
  const char* Id;            // "F1" .. "F7"
  const char* Text;          // as typed in the program, Windows-1252
  const char* MuparserText;  // the same formula in muparser's names
  // ys[i] := the formula at xs[i], written by hand and inlined in the loop:
  // in double, and in the engine's Real48 steps.
  void (*NativeSweep)(const std::vector<double>& xs, std::vector<double>& ys);
  void (*HandSweep)(const std::vector<Real48>& xs, std::vector<THandValue>& ys);
  // The same Real48 steps with their tests deferred (arith/deferred_primitives.h):
  // one branch per sample sends the flagged ones back through HandSweep's form.
  void (*DeferredSweep)(const std::vector<Real48>& xs, std::vector<THandValue>& ys);
};

// F1..F7, over which the geometric means are taken.
const std::vector<TReferenceFormula>& ReferenceFormulas();
// The formula X: what an evaluation costs beside its arithmetic.
const TReferenceFormula& FixedCostFormula();

// 1921 evenly spaced x from -8 to 8, each the Real48 nearest to -8 + i / 120.
constexpr int kSweepSamples = 1921;
const std::vector<Real48>& SweepX();
const std::vector<double>& SweepXDouble();

// text as UTF-8, for the terminal.
std::string Utf8Of(const std::string& cp1252);

// The formula's values over the sweep, by hand in the engine's Real48 steps:
// what every Real48 form must give bit for bit.
std::vector<THandValue> ReferenceSweep(const TReferenceFormula& formula);

// Empty when every sample agrees with ReferenceSweep (bit for bit, failures
// included); otherwise says where the first one differs.
std::string Mismatch(const TReferenceFormula& formula, const std::vector<THandValue>& got);
// The same for a double engine: agreement to 1E-9 (relative above 1) where the
// engine does not fail; what a double engine gives where it fails is not checked.
std::string Mismatch(const TReferenceFormula& formula, const std::vector<double>& got);

}  // namespace bench

#endif  // KWO_BENCH_FORMULAS_H_
