// Automatic graduation steps and the mouse-position text.
#include <cmath>

#include "arith/decimal.h"
#include "arith/transcendental.h"
#include "graph.h"
#include "internal.h"

namespace graph {

namespace {

const Real48 kSmallest = Real48::FromExact(0x1p-128);

// ln 10 held as Real48: slightly above the true value, which puts an exact
// power of ten above 1 just below its whole logarithm.
Real48 Ln10() {
  static const Real48 ln10 = arith::NarrowOrZero(arith::ExtendedValue(arith::tfLn, 10.0));
  return ln10;
}

// The power of ten whose exponent is log10 s rounded down (an exponent of
// exactly -1 still goes one lower). Too small for Real48, it is the
// smallest Real48, so that the step stays positive.
Real48 PowerOfTenBelow(Real48 s) {
  if (!(s > Real48())) return kSmallest;
  arith::Extended l = Ln10().Widen();
  Real48 e = arith::NarrowOrZero(arith::ExtendedValue(arith::tfLn, s.Widen()) / l);
  double whole = e.IsNegative() ? -1 - std::trunc(-e.ToDouble()) : std::trunc(e.ToDouble());
  Real48 p = arith::NarrowOrZero(arith::ExtendedValue(arith::tfExp, whole * l));
  return p.IsZero() ? kSmallest : p;
}

Real48 AutoGrad(Real48 lo, Real48 hi, Real48 scale, Real48 spacing) {
  Real48 p = PowerOfTenBelow(arith::NarrowOrZero((hi.Widen() - lo.Widen()) / 10));
  for (double factor : {2.0, 2.5, 2.0}) {
    if (p.Widen() * scale.Widen() < spacing.Widen()) p = arith::NarrowOrZero(p.Widen() * factor);
  }
  return p;
}

// Decimals of the mouse position: one more than a tenth of the step needs.
int PositionDecimals(Real48 step) {
  Real48 d = Log10Held(step.Widen() / 10);
  if (d.IsNegative()) return static_cast<int>(std::trunc(-d.ToDouble())) + 1;
  return d.ToDouble() > 0.5 ? 0 : 1;
}

// The chosen step while its ticks stay `spacing` pixels apart, else `automatic`.
Real48 AdaptedStep(Real48 chosen, Real48 scale, Real48 spacing, Real48 automatic) {
  return chosen > Real48() && chosen.Widen() * scale.Widen() >= spacing.Widen() ? chosen : automatic;
}

std::string CoordinateText(Real48 v, Real48 step) {
  return arith::FixedText(v, PositionDecimals(step)).substr(0, 40);
}

}  // namespace

Real48 TGraph::AutoXgrad() const { return AutoGrad(Xmin, Xmax, Xscale, GradSpacingX); }

Real48 TGraph::AutoYgrad() const { return AutoGrad(Ymin, Ymax, Yscale, GradSpacingY); }

void TGraph::SetAutoSteps() {
  Real48 zero;
  if (Xgrad <= zero) Xgrad = AutoXgrad();
  if (Ygrad <= zero) Ygrad = AutoYgrad();
}

void TGraph::AdaptSteps() {
  Xgrad = AdaptedStep(ChosenXgrad, Xscale, GradSpacingX, AutoXgrad());
  Ygrad = AdaptedStep(ChosenYgrad, Yscale, GradSpacingY, AutoYgrad());
}

std::string TGraph::PositionText(int16_t px, int16_t py) {
  SetAutoSteps();
  Real48 x, y;
  PixelToWorld(px, py, x, y);
  return "(" + CoordinateText(x, Xgrad) + ";" + CoordinateText(y, Ygrad) + ")";
}

}  // namespace graph
