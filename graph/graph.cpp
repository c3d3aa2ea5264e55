// The frame: bounds, scales, the world-to-pixel mapping and the pen.
#include "graph.h"

#include <cmath>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "arith/whole_fast.h"
#include "internal.h"

namespace graph {

using arith::Narrow;
using arith::Narrowing;

const TColor ColorTable[16] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},     {255, 0, 128},   {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
};

const Real48 GradSpacingX = Real48::FromExact(20.0);
const Real48 GradSpacingY = Real48::FromExact(20.0);

namespace {

const Real48 kLargest = Real48::FromExact(0x1.FFFFFFFFEp126);

// pixels / (hi - lo) held as Real48; false when it leaves the Real48 range
// or the range is empty (a bound too large for "+ 1" to widen it).
bool ScaleOf(int16_t pixels, Real48 lo, Real48 hi, Real48* scale) {
  return lo < hi && Narrow(pixels / (hi.Widen() - lo.Widen()), scale) == Narrowing::kOk;
}

// Half the surface's extent at `ppu` pixels per unit, held as Real48.
bool HalfExtent(int16_t pixels, Real48 ppu, Real48* half) {
  return !ppu.IsZero() && Narrow(pixels / (2 * ppu.Widen()), half) == Narrowing::kOk;
}

// Puts a pair in order, widening an empty one by 1.
void Order(Real48 v1, Real48 v2, Real48* lo, Real48* hi) {
  if (v1 == v2) v2 = arith::NarrowOrZero(v1.Widen() + 1);
  *lo = v1 < v2 ? v1 : v2;
  *hi = v1 < v2 ? v2 : v1;
}

bool TryBounds(TGraph& g, Real48 x1, Real48 x2, Real48 y1, Real48 y2) {
  Real48 xmin, xmax, ymin, ymax, xscale, yscale;
  Order(x1, x2, &xmin, &xmax);
  Order(y1, y2, &ymin, &ymax);
  if (!ScaleOf(g.Width, xmin, xmax, &xscale) || !ScaleOf(g.Height, ymin, ymax, &yscale)) {
    return false;
  }
  g.Xmin = xmin;
  g.Xmax = xmax;
  g.Ymin = ymin;
  g.Ymax = ymax;
  g.Xscale = xscale;
  g.Yscale = yscale;
  return true;
}

int16_t RoundToPixel(Real48 v) {
  double d = v.ToDouble();
  if (std::fabs(d) < PixelLimit) return static_cast<int16_t>(arith::RoundHalfEven(d));
  return d > 0 ? PixelLimit : -PixelLimit;
}

// (a - b) * scale through the guarded arithmetic, as a pixel.
int16_t GuardedPixel(Real48 a, Real48 b, Real48 scale, int16_t on_failure) {
  Real48 t = arith::OpMul(arith::OpSub(a, b), scale);
  if (arith::TakeCalcError()) return on_failure;
  return RoundToPixel(t);
}

// origin + pixels / scale; beyond the Real48 range, the largest value of
// that sign. A surface without width (scale 0) has every pixel at origin.
Real48 WorldAt(Real48 origin, int pixels, Real48 scale) {
  arith::Extended offset = scale.IsZero() ? arith::Extended() : pixels / scale.Widen();
  arith::Extended sum = origin.Widen() + offset;
  Real48 r;
  if (Narrow(sum, &r) == Narrowing::kOk) return r;
  return sum.IsNegative() ? -kLargest : kLargest;
}

}  // namespace

TGraph::TGraph(int16_t width, int16_t height) : Width(width), Height(height) {
  SetScale(GradSpacingX);
  WorldToPixel(Real48(), Real48(), PenX, PenY);
}

TGraph::~TGraph() = default;

void TGraph::Resize(int16_t width, int16_t height) {
  Width = width;
  Height = height;
  SetBounds(Xmin, Xmax, Ymin, Ymax);
}

void TGraph::SetBounds(Real48 x1, Real48 x2, Real48 y1, Real48 y2) {
  if (TryBounds(*this, x1, x2, y1, y2)) return;
  // Keep the previous bounds; when even they no longer scale (a resize),
  // fall back to Init's frame, which always does.
  if (!TryBounds(*this, Xmin, Xmax, Ymin, Ymax)) SetScale(GradSpacingX);
}

void TGraph::SetScale(Real48 pixels_per_unit) {
  Real48 a, b;
  if (HalfExtent(Width, pixels_per_unit, &a) && HalfExtent(Height, pixels_per_unit, &b)) {
    SetBounds(-a, a, -b, b);
  }
}

int16_t PixelX(const TGraph& g, Real48 x) {
  return GuardedPixel(x, g.Xmin, g.Xscale, x > Real48() ? PixelLimit : -PixelLimit);
}

int16_t PixelY(const TGraph& g, Real48 y) {
  return GuardedPixel(g.Ymax, y, g.Yscale, y > Real48() ? -PixelLimit : PixelLimit);
}

void TGraph::WorldToPixel(Real48 x, Real48 y, int16_t& px, int16_t& py) {
  px = PixelX(*this, x);
  py = PixelY(*this, y);
}

void TGraph::PixelToWorld(int16_t px, int16_t py, Real48& x, Real48& y) const {
  x = WorldAt(Xmin, px, Xscale);
  y = WorldAt(Ymax, -py, Yscale);
}

void TGraph::DrawTo(TCanvas& canvas, Real48 x, Real48 y, TDrawMode mode) {
  canvas.MoveTo(PenX, PenY);
  WorldToPixel(x, y, PenX, PenY);
  if (mode == dmMove) {
    canvas.MoveTo(PenX, PenY);
    return;
  }
  canvas.SetPenColor(CurvePenColor(*this));
  canvas.SetPenStyle(mode == dmDotted ? psDot : psSolid);
  canvas.LineTo(PenX, PenY);
}

bool TGraph::InBounds(Real48 x, Real48 y) const {
  return Xmin <= x && x <= Xmax && Ymin <= y && y <= Ymax;
}

}  // namespace graph
