// The vector forms of the plan's steps in AArch64's Advanced SIMD: two
// lanes at once.
#if defined(__aarch64__)
#include <arm_neon.h>

#include "lanes_simd.h"

namespace zorvel {
namespace lanes {

namespace {

// Supplies the two-lane operations from which TForms builds its kernel. Run picks a step's form,
// Map loads pairs of doubles and stores the results, and each comparison's mask ends up in Lanes
// as bits naming the doubtful lanes.
struct TNeon {
  using D = float64x2_t;
  using I = uint64x2_t;
  using M = uint64x2_t;  // all ones in a lane that holds
  // Map always loads whole pairs: with count 5 it also reads and writes element 5, so the arrays
  // must extend past count.
  static constexpr size_t kWidth = 2;
  // False also keeps Transcendental and Logarithm from being instantiated, so Sin, Ln or
  // NotGreater need not exist here.
  static constexpr bool kTranscendentals = false;  // no vector functions in this C library

  static D Load(const double* p) { return vld1q_f64(p); }
  static void Store(double* p, D x) { vst1q_f64(p, x); }
  static D Splat(double x) { return vdupq_n_f64(x); }
  static D Zero() { return vdupq_n_f64(0.0); }
  static I Broadcast(uint64_t bits) { return vdupq_n_u64(bits); }
  static I BitsOf(D x) { return vreinterpretq_u64_f64(x); }
  static D FromBits(I x) { return vreinterpretq_f64_u64(x); }

  static D Add(D x, D y) { return vaddq_f64(x, y); }
  static D Sub(D x, D y) { return vsubq_f64(x, y); }
  static D Mul(D x, D y) { return vmulq_f64(x, y); }
  static D Div(D x, D y) { return vdivq_f64(x, y); }
  static D Sqrt(D x) { return vsqrtq_f64(x); }
  static D Negate(D x) { return vnegq_f64(x); }
  static D Trunc(D x) { return vrndq_f64(x); }

  static I And(I x, I y) { return vandq_u64(x, y); }
  static I AndNot(I x, I y) { return vbicq_u64(y, x); }  // ~x & y
  static I OrI(I x, I y) { return vorrq_u64(x, y); }
  static I AddI(I x, I y) { return vaddq_u64(x, y); }
  // Unsigned, so a NaN magnitude that Narrow's rounding carries into bit 63 still compares above
  // the limit and is marked doubtful.
  static M Greater(I x, I y) { return vcgtq_u64(x, y); }
  static M Equal(I x, I y) { return vceqq_u64(x, y); }

  static M Less(D x, D y) { return vcltq_f64(x, y); }
  static M EqualD(D x, D y) { return vceqq_f64(x, y); }
  // NaN compares unequal, since the inverted equality mask is all ones.
  static M NotEqualD(D x, D y) { return vreinterpretq_u64_u32(vmvnq_u32(vreinterpretq_u32_u64(vceqq_f64(x, y)))); }

  static M None() { return vdupq_n_u64(0); }
  static M Or(M x, M y) { return vorrq_u64(x, y); }
  static M AndM(M x, M y) { return vandq_u64(x, y); }
  static M AndNotM(M x, M y) { return vbicq_u64(y, x); }  // ~x & y
  static D Select(M m, D if_set, D otherwise) { return vbslq_f64(m, if_set, otherwise); }
  // Lane 1 alone gives 2, which Map at i = 6 shifts to bit 7.
  static uint64_t Lanes(M m) { return (vgetq_lane_u64(m, 0) & 1) | ((vgetq_lane_u64(m, 1) & 1) << 1); }
};

}  // namespace

uint64_t NeonKernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count) {
  return TForms<TNeon>::Run(code, exponent, a, b, r, count);
}

}  // namespace lanes
}  // namespace zorvel

#endif  // __aarch64__
