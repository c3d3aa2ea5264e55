/*
 * Supplies the formulas that engines are run on, the points they are evaluated at, and the check
 * of their results. Each table row ties two spellings of one formula to three sweeps: plain
 * double, checked Real48 and deferred Real48. The checked sweep is the reference: it is run again
 * for each comparison, Real48 results must equal it and doubles must come close. The deferred
 * sweep falls back on the checked function sample by sample, through the shared arith::CalcError.
 * Sweeps write by index, so the caller sizes the output first.
 */
#include "formulas.h"

#include <zorvel.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "deferred_by_hand.h"

namespace bench {

namespace {

const Real48 kOne = arith::NarrowOrZero(1);
const Real48 kTwo = arith::NarrowOrZero(2);
const Real48 kThree = arith::NarrowOrZero(3);
const Real48 kFive = arith::NarrowOrZero(5);
const Real48 kSeven = arith::NarrowOrZero(7);

// The trees the parser builds, step by step in evaluation order.

THandValue F1(Real48 x) {  // X²
  return HandResult(hand::Car(x));
}

THandValue F2(Real48 x) {  // SIN(X)*EXP(-X/5)
  Real48 a = hand::Sin(x);
  // The minus applies to X before the division, (-X)/5; D2 and N2 keep the same order.
  Real48 b = hand::Exp(hand::Div(hand::Neg(x), kFive));
  return HandResult(hand::Mul(a, b));
}

THandValue F3(Real48 x) {  // RAC(ABS(X))+LN(1+X²)
  Real48 a = hand::Rac(hand::Abs(x));
  Real48 b = hand::Ln(hand::Add(kOne, hand::Car(x)));
  return HandResult(hand::Add(a, b));
}

THandValue F4(Real48 x) {  // 3X^3-2X²+X-7, products by small whole numbers being exact
  // A Real48 has 40 significant bits and 3 needs 2, so the product takes at most 42 of a double's
  // 53 and is exact before narrowing.
  Real48 a = hand::MulExact(kThree, hand::WholePower(x, 3));
  Real48 b = hand::MulExact(kTwo, hand::Car(x));
  // Each step is rounded to Real48, so regrouping ((a - b) + x) - 7 could change the last bits.
  return HandResult(hand::Sub(hand::Add(hand::Sub(a, b), x), kSeven));
}

THandValue F5(Real48 x) {  // ARCTAN(X)/(1+CAR(COS(X)))
  Real48 a = hand::ArcTan(x);
  Real48 b = hand::Add(kOne, hand::Car(hand::Cos(x)));
  return HandResult(hand::Div(a, b));
}

THandValue F6(Real48 x) {  // 1/X
  return HandResult(hand::Div(kOne, x));
}

THandValue F7(Real48 x) {  // ENT(X)+FRAC(X/3)
  Real48 a = hand::Ent(x);
  Real48 b = hand::Frac(hand::Div(x, kThree));
  return HandResult(hand::Add(a, b));
}

// The same steps deferred, each with the checked form above to fall back on.

Real48 D1(Real48 x, uint64_t* f) { return deferred::Car(x, f); }

Real48 D2(Real48 x, uint64_t* f) {
  // Sin has no deferred form here: it reports a failure in CalcError, not in *f, which is why
  // DeferredOrChecked looks at both.
  Real48 a = hand::Sin(x);
  Real48 b = hand::Exp(deferred::Div(hand::Neg(x), kFive, f));
  return deferred::Mul(a, b, f);
}

Real48 D3(Real48 x, uint64_t* f) {
  // Abs comes first, so the flag for a negative root is never raised here.
  Real48 a = deferred::Rac(hand::Abs(x), f);
  Real48 b = hand::Ln(deferred::Add(kOne, deferred::Car(x, f), f));
  return deferred::Add(a, b, f);
}

Real48 D4(Real48 x, uint64_t* f) {
  Real48 a = deferred::MulExact(kThree, deferred::WholePower(x, 3, f), f);
  Real48 b = deferred::MulExact(kTwo, deferred::Car(x, f), f);
  return deferred::Sub(deferred::Add(deferred::Sub(a, b, f), x, f), kSeven, f);
}

Real48 D5(Real48 x, uint64_t* f) {
  Real48 a = hand::ArcTan(x);
  Real48 b = deferred::Add(kOne, deferred::Car(hand::Cos(x), f), f);
  return deferred::Div(a, b, f);
}

// x = 0 raises the zero divisor flag, and F6 then computes the sample again.
Real48 D6(Real48 x, uint64_t* f) { return deferred::Div(kOne, x, f); }

Real48 D7(Real48 x, uint64_t* f) {
  Real48 a = hand::Ent(x);
  Real48 b = hand::Frac(deferred::Div(x, kThree, f));
  return deferred::Add(a, b, f);
}

// The identity: no arithmetic, just the loop and HandResult.
THandValue FX(Real48 x) { return HandResult(x); }
Real48 DX(Real48 x, uint64_t*) { return x; }

// The deferred form of a sample, or the checked one when a test would have
// mattered (a transcendental step records its failure in CalcError).
template <Real48 (*Deferred)(Real48, uint64_t*), THandValue (*Checked)(Real48)>
THandValue DeferredOrChecked(Real48 x) {
  uint64_t flags = 0;
  Real48 v = Deferred(x, &flags);
  // One test covers both ways of failing. An error already pending on entry would also send the
  // sample to the checked form.
  if ((flags | static_cast<uint64_t>(arith::CalcError)) == 0) return HandResult(v);
  // The abandoned attempt may have left an error; without this reset, HandResult inside Checked
  // would report a good sample as failed.
  arith::CalcError = arith::rcNone;
  return Checked(x);
}

double N1(double x) { return x * x; }
double N2(double x) { return std::sin(x) * std::exp(-x / 5); }
double N3(double x) { return std::sqrt(std::fabs(x)) + std::log(1 + x * x); }
double N4(double x) { return 3 * (x * x * x) - 2 * (x * x) + x - 7; }
double N5(double x) {
  double c = std::cos(x);
  return std::atan(x) / (1 + c * c);
}
double N6(double x) { return 1 / x; }
double N7(double x) {
  double t = x / 3;
  // The whole part goes down, while the fraction is cut towards zero and keeps its sign: x = -0.5
  // gives -1 + (-0.1667) = -1.1667.
  return std::floor(x) + (t - std::trunc(t));
}

// Fn is a template argument, so each formula gets its own loop, into which the compiler can inline
// it. ys must already hold xs.size() elements.
template <double (*Fn)(double)>
void NativeSweep(const std::vector<double>& xs, std::vector<double>& ys) {
  for (size_t i = 0; i < xs.size(); ++i) ys[i] = Fn(xs[i]);
}

double NX(double x) { return x; }

template <THandValue (*Fn)(Real48)>
void HandSweep(const std::vector<Real48>& xs, std::vector<THandValue>& ys) {
  for (size_t i = 0; i < xs.size(); ++i) ys[i] = Fn(xs[i]);
}

template <Real48 (*Deferred)(Real48, uint64_t*), THandValue (*Checked)(Real48)>
void DeferredSweep(const std::vector<Real48>& xs, std::vector<THandValue>& ys) {
  // DeferredOrChecked has the signature of a checked form, so the same loop serves both.
  HandSweep<DeferredOrChecked<Deferred, Checked>>(xs, ys);
}

}  // namespace

const std::vector<TReferenceFormula>& ReferenceFormulas() {
  // Both arguments of a DeferredSweep must belong to the same formula, or flagged samples would
  // come from another one. In the texts, \xB2 must not be followed by a hexadecimal digit, which
  // C++ would read as part of the escape.
  static const std::vector<TReferenceFormula> formulas = {
      {"F1", "X\xB2", "x^2", NativeSweep<N1>, HandSweep<F1>, DeferredSweep<D1, F1>},
      {"F2", "SIN(X)*EXP(-X/5)", "sin(x)*exp(-x/5)", NativeSweep<N2>, HandSweep<F2>, DeferredSweep<D2, F2>},
      {"F3", "RAC(ABS(X))+LN(1+X\xB2)", "sqrt(abs(x))+ln(1+x^2)", NativeSweep<N3>, HandSweep<F3>,
       DeferredSweep<D3, F3>},
      {"F4", "3X^3-2X\xB2+X-7", "3*x^3-2*x^2+x-7", NativeSweep<N4>, HandSweep<F4>, DeferredSweep<D4, F4>},
      {"F5", "ARCTAN(X)/(1+CAR(COS(X)))", "atan(x)/(1+cos(x)^2)", NativeSweep<N5>, HandSweep<F5>,
       DeferredSweep<D5, F5>},
      {"F6", "1/X", "1/x", NativeSweep<N6>, HandSweep<F6>, DeferredSweep<D6, F6>},
      {"F7", "ENT(X)+FRAC(X/3)", "floor(x)+(x/3-trunc(x/3))", NativeSweep<N7>, HandSweep<F7>, DeferredSweep<D7, F7>},
  };
  return formulas;
}

const TReferenceFormula& FixedCostFormula() {
  static const TReferenceFormula x = {"X", "X", "x", NativeSweep<NX>, HandSweep<FX>, DeferredSweep<DX, FX>};
  return x;
}

const std::vector<Real48>& SweepX() {
  static const std::vector<Real48> xs = [] {
    std::vector<Real48> v;
    // Each point is computed from i, so rounding does not build up along the sweep: i = 0 gives
    // -8, i = 120 gives -7. The divisor is a double, as an integer division would yield whole
    // numbers only.
    for (int i = 0; i < kSweepSamples; ++i) v.push_back(arith::NarrowOrZero(-8.0 + i / 120.0));
    return v;
  }();
  return xs;
}

const std::vector<double>& SweepXDouble() {
  static const std::vector<double> xs = [] {
    std::vector<double> v;
    // Taken from the Real48 points, which a double holds exactly, so that both kinds of engine see
    // the same x.
    for (Real48 x : SweepX()) v.push_back(x.ToDouble());
    return v;
  }();
  return xs;
}

std::string Utf8Of(const std::string& cp1252) {
  uint8_t text[256] = {static_cast<uint8_t>(cp1252.size())};  // a formula's text holds 255 at most
  // The count is the length byte, at most 255, so the copy stays within the array.
  std::memcpy(text + 1, cp1252.data(), text[0]);
  char utf8[ZORVEL_UTF8_SIZE];
  // The conversion fills utf8 and returns its length before the string is built from them.
  return std::string(utf8, zorvel_text_to_utf8(text, utf8));
}

std::vector<THandValue> ReferenceSweep(const TReferenceFormula& formula) {
  std::vector<THandValue> values(kSweepSamples);
  formula.HandSweep(SweepX(), values);
  return values;
}

namespace {

// A failed sample must also carry the reference's value, which HandResult sets to 0.
bool Same(const THandValue& a, const THandValue& b) { return a.Failed == b.Failed && a.Value == b.Value; }

bool Close(double value, const THandValue& reference) {
  // Any double is accepted where Real48 fails: 1/0, for instance, is an infinity in double.
  if (reference.Failed) return true;
  double r = reference.Value.ToDouble();
  // The tolerance is absolute up to 1 and relative beyond: 1e-9 for r = 0.001, 5e-7 for r = 500. A
  // NaN fails the comparison and counts as a mismatch.
  return std::fabs(value - r) <= 1e-9 * std::fmax(1.0, std::fabs(r));
}

std::string ValueText(const THandValue& v) { return v.Failed ? "failure" : std::to_string(v.Value.ToDouble()); }
std::string ValueText(double v) { return std::to_string(v); }

// Describes the first sample that disagrees; an empty string means full agreement. Sizes are
// compared first because one index runs through both vectors.
template <typename T, typename Agree>
std::string FirstMismatch(const TReferenceFormula& formula, const std::vector<T>& got, Agree agree) {
  std::vector<THandValue> reference = ReferenceSweep(formula);
  if (got.size() != reference.size()) return std::string(formula.Id) + ": wrong number of samples";
  for (size_t i = 0; i < got.size(); ++i) {
    if (agree(got[i], reference[i])) continue;
    return std::string(formula.Id) + " at x=" + std::to_string(SweepX()[i].ToDouble()) + ": " + ValueText(got[i]) +
           " instead of " + ValueText(reference[i]);
  }
  return "";
}

}  // namespace

std::string Mismatch(const TReferenceFormula& formula, const std::vector<THandValue>& got) {
  return FirstMismatch(formula, got, Same);
}

std::string Mismatch(const TReferenceFormula& formula, const std::vector<double>& got) {
  return FirstMismatch(formula, got, Close);
}

}  // namespace bench
