// The integral of a curve: adaptive Gauss-Kronrod (7 and 15 points) in the
// guarded arithmetic, each step split where its error estimate is largest,
// after the samples have shown the curve defined and bounded in between.
#include <algorithm>

#include "arith/calc_error.h"
#include "arith/decimal.h"
#include "arith/primitives.h"
#include "steps.h"

namespace study {

namespace {

using arith::OpAdd;
using arith::OpMul;
using arith::OpSub;

constexpr int kMaxParts = 2000;
constexpr int kCheckSamples = 1024;

Real48 Decimal(const char* text) {
  Real48 v;
  arith::DecimalToReal48(text, &v);
  return v;
}

// The nodes of the 15-point Kronrod rule in [0, 1) (the odd ones are the
// 7-point Gauss rule's), its weights, then Gauss's for the odd nodes and 0.
struct TRule {
  Real48 Node[8], Kronrod[8], Gauss[4];
  TRule() {
    const char* nodes[8] = {"0.991455371120812639", "0.949107912342758525", "0.864864423359769073",
                            "0.741531185599394440", "0.586087235467691130", "0.405845151377397167",
                            "0.207784955007898468", "0"};
    const char* kronrod[8] = {"0.022935322010529225", "0.063092092629978553", "0.104790010322250184",
                              "0.140653259715525919", "0.169004726639267903", "0.190350578064785410",
                              "0.204432940075298892", "0.209482141084727828"};
    const char* gauss[4] = {"0.129484966168869693", "0.279705391489276668", "0.381830050505118945",
                            "0.417959183673469388"};
    for (int k = 0; k < 8; ++k) Node[k] = Decimal(nodes[k]), Kronrod[k] = Decimal(kronrod[k]);
    for (int k = 0; k < 4; ++k) Gauss[k] = Decimal(gauss[k]);
  }
};

struct TPart {
  Real48 A, B, Value, Error, Absolute;  // Absolute: the integral of |f|
};

class TQuadrature {
 public:
  explicit TQuadrature(const TCurve& curve) : curve_(curve) {}

  // The rule over [a, b]; false with the failing x when the curve is not
  // defined at a node.
  bool Part(Real48 a, Real48 b, TPart& part, Real48& failing) const {
    static const TRule rule;
    // The rounding of the 15 terms' sum: a few of its last places.
    static const Real48 half = Real48::FromExact(0.5), floor = Real48::FromExact(4 * 0x1p-40);
    Real48 centre = Middle(a, b), radius = OpSub(OpMul(b, half), OpMul(a, half));
    Real48 kronrod, gauss, absolute;
    for (int k = 0; k < 8; ++k) {
      Real48 dx = OpMul(radius, rule.Node[k]);
      for (int side = 0; side < (k == 7 ? 1 : 2); ++side) {
        Real48 x = side ? OpAdd(centre, dx) : OpSub(centre, dx), y;
        if (!curve_(x, y)) {
          failing = x;
          return false;
        }
        kronrod = OpAdd(kronrod, OpMul(rule.Kronrod[k], y));
        absolute = OpAdd(absolute, OpMul(rule.Kronrod[k], y.Abs()));
        if (k % 2 == 1) gauss = OpAdd(gauss, OpMul(rule.Gauss[k / 2], y));
      }
    }
    part = {a, b, OpMul(radius, kronrod), Real48(), OpMul(radius, absolute).Abs()};
    Real48 gap = OpMul(radius, OpSub(kronrod, gauss)).Abs();
    Real48 rounding = OpMul(part.Absolute, floor);
    part.Error = std::max(gap, rounding);
    return true;
  }

 private:
  const TCurve& curve_;
};

// "x = ..." of a message.
std::string At(Real48 x) { return "x = " + ShortestText(x); }

TIntegral Refused(TIntegral r, const std::string& message) {
  r.Ok = false;
  r.Message = message;
  return r;
}

// The samples say whether the curve is defined and bounded from a to b.
bool Integrable(const TCurve& curve, Real48 a, Real48 b, std::string& message) {
  TSampled s = Sample(curve, a, b, kCheckSamples);
  for (size_t i = 0; i < s.X.size(); ++i) {
    if (!s.Defined[i]) {
      message = "La courbe n'est pas définie en " + At(s.X[i]) + " : pas d'intégrale.";
      return false;
    }
  }
  for (const TResult& r : Zeros(s).Results) {
    if (r.Kind == TKind::kBreak && r.Unbounded) {
      message = "La courbe devient infinie ou n'est pas définie vers " + At(r.X) + " : pas d'intégrale.";
      return false;
    }
  }
  return true;
}

}  // namespace

TIntegral Integral(const TCurve& curve, Real48 a, Real48 b) {
  TIntegral r;
  r.A = a;
  r.B = b;
  if (a == b) {
    r.Ok = true;
    return r;
  }
  bool reversed = b < a;
  if (reversed) std::swap(a, b);
  std::string message;
  if (!Integrable(curve, a, b, message)) return Refused(r, message);
  arith::TakeCalcError();
  TQuadrature rule(curve);
  std::vector<TPart> parts(1);
  Real48 failing;
  if (!rule.Part(a, b, parts[0], failing))
    return Refused(r, "La courbe n'est pas définie en " + At(failing) + " : pas d'intégrale.");
  auto larger_error = [](const TPart& p, const TPart& q) { return p.Error < q.Error; };
  for (;;) {
    Real48 value, error, absolute;
    for (const TPart& p : parts) {
      value = OpAdd(value, p.Value), error = OpAdd(error, p.Error), absolute = OpAdd(absolute, p.Absolute);
    }
    // Relative to the integral of |f|: where the parts cancel, the value
    // cannot be known better than their sizes allow.
    Real48 size = std::max(value.Abs(), absolute);
    if (arith::TakeCalcError()) return Refused(r, "L'intégrale dépasse les nombres du programme.");
    if (error <= OpMul(std::max(size, Real48::FromExact(0x1p-100)), Real48::FromExact(0x1p-32))) {
      r.Ok = true;
      r.Value = reversed ? -value : value;
      r.Error = error;
      return r;
    }
    std::pop_heap(parts.begin(), parts.end(), larger_error);
    TPart worst = parts.back();
    parts.pop_back();
    Real48 middle = Middle(worst.A, worst.B);
    TPart left, right;
    if (static_cast<int>(parts.size()) >= kMaxParts || middle <= worst.A || middle >= worst.B)
      return Refused(r, "L'intégrale ne se laisse pas calculer : la courbe varie trop ou devient infinie vers " +
                            At(middle) + ".");
    if (!rule.Part(worst.A, middle, left, failing) || !rule.Part(middle, worst.B, right, failing))
      return Refused(r, "La courbe n'est pas définie en " + At(failing) + " : pas d'intégrale.");
    for (const TPart& p : {left, right}) {
      parts.push_back(p);
      std::push_heap(parts.begin(), parts.end(), larger_error);
    }
  }
}

}  // namespace study
