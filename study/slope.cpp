// The slope of a curve at a point: Ridders' extrapolation of central
// differences, whose table also gives the estimate of its error.
#include <algorithm>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "steps.h"

namespace study {

namespace {

using arith::OpAdd;
using arith::OpDiv;
using arith::OpMul;
using arith::OpSub;

constexpr int kSteps = 12;  // each 1.4 times smaller than the one before

Real48 Of(double exact) { return Real48::FromExact(exact); }

// (f(x + h) - f(x - h)) / (the distance between the two numbers).
bool Central(const TCurve& curve, Real48 x, Real48 h, Real48& d) {
  Real48 xp = OpAdd(x, h), xm = OpSub(x, h), yp, ym;
  if (!curve(xp, yp) || !curve(xm, ym) || xp == xm) return false;
  d = OpDiv(OpSub(yp, ym), OpSub(xp, xm));
  return true;
}

Real48 Larger(Real48 a, Real48 b) { return a < b ? b : a; }

}  // namespace

TSlope Slope(const TCurve& curve, Real48 x) {
  TSlope s;
  s.X = x;
  if (!curve(x, s.Y)) return s;
  arith::TakeCalcError();
  const Real48 shrink = arith::NarrowOrZero(1.4), shrink2 = OpMul(shrink, shrink);
  // The first step: an eighth of x's size, smaller while a side is undefined.
  Real48 h = OpMul(Larger(x.Abs(), Of(1)), Of(1.0 / 8));
  Real48 table[kSteps][kSteps];
  int tries = 0;
  while (!Central(curve, x, h, table[0][0])) {
    if (++tries > 8) return s;
    h = OpMul(h, Of(1.0 / 16));
  }
  const Real48 unknown = Of(0x1p120);
  Real48 error = unknown, best = table[0][0], best_h = h;
  for (int i = 1; i < kSteps; ++i) {
    h = OpDiv(h, shrink);
    if (!Central(curve, x, h, table[0][i])) break;
    Real48 factor = shrink2;
    for (int j = 1; j <= i; ++j) {
      table[j][i] = OpDiv(OpSub(OpMul(table[j - 1][i], factor), table[j - 1][i - 1]), OpSub(factor, Of(1)));
      factor = OpMul(factor, shrink2);
      Real48 e = Larger(OpSub(table[j][i], table[j - 1][i]).Abs(), OpSub(table[j][i], table[j - 1][i - 1]).Abs());
      if (e <= error) error = e, best = table[j][i], best_h = h;
    }
    // Higher orders stopped helping: rounding has taken over.
    if (!(OpSub(table[i][i], table[i - 1][i - 1]).Abs() < OpMul(error, Of(2)))) break;
  }
  if (arith::TakeCalcError() || error == unknown) return s;
  s.Value = best;
  // Never finer than the last place of the value itself, nor than the
  // rounding of the curve's values over the step that gave it (a symmetric
  // curve's differences can cancel exactly).
  s.Error = Larger(Larger(error, OpMul(best.Abs(), Of(0x1p-39))), OpDiv(OpMul(s.Y.Abs(), Of(0x1p-39)), best_h));
  arith::TakeCalcError();
  s.Ok = true;
  return s;
}

}  // namespace study
