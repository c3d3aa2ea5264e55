// The vector forms of the plan's steps in AVX-512 (its foundation only):
// eight lanes at once. Built with -mavx512f (and nothing else of this
// engine), run only where the processor has it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "lanes_simd.h"
#include "libmvec.h"

namespace zorvel {
namespace lanes {

namespace {

struct TAvx512 {
  using D = __m512d;
  using I = __m512i;
  using M = __mmask8;
  static constexpr size_t kWidth = 8;
  static constexpr bool kTranscendentals = true;

  static D Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, D x) { _mm512_storeu_pd(p, x); }
  static D Splat(double x) { return _mm512_set1_pd(x); }
  static D Zero() { return _mm512_setzero_pd(); }
  static I Broadcast(uint64_t bits) { return _mm512_set1_epi64(static_cast<long long>(bits)); }
  static I BitsOf(D x) { return _mm512_castpd_si512(x); }
  static D FromBits(I x) { return _mm512_castsi512_pd(x); }

  static D Add(D x, D y) { return _mm512_add_pd(x, y); }
  static D Sub(D x, D y) { return _mm512_sub_pd(x, y); }
  static D Mul(D x, D y) { return _mm512_mul_pd(x, y); }
  static D Div(D x, D y) { return _mm512_div_pd(x, y); }
  // The masked forms, every lane set: the plain ones start from an undefined
  // register too.
  static D Sqrt(D x) { return _mm512_mask_sqrt_pd(x, 0xFF, x); }
  static D Negate(D x) { return FromBits(BitsOf(x) ^ Broadcast(uint64_t{1} << 63)); }
  static D Sin(D x) { return _ZGVeN8v_sin(x); }
  static D Cos(D x) { return _ZGVeN8v_cos(x); }
  static D ArcTan(D x) { return _ZGVeN8v_atan(x); }
  static D Exp(D x) { return _ZGVeN8v_exp(x); }
  static D Ln(D x) { return _ZGVeN8v_log(x); }
  static D Trunc(D x) { return _mm512_mask_roundscale_pd(x, 0xFF, x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

  // GCC's vector operators: its intrinsics for these start from an undefined
  // register, which -Wmaybe-uninitialized reports.
  static I And(I x, I y) { return x & y; }
  static I AndNot(I x, I y) { return ~x & y; }
  static I OrI(I x, I y) { return x | y; }
  static I AddI(I x, I y) { return I(__v8du(x) + __v8du(y)); }
  static M Greater(I x, I y) { return _mm512_cmpgt_epu64_mask(x, y); }
  static M Equal(I x, I y) { return _mm512_cmpeq_epi64_mask(x, y); }

  static M Less(D x, D y) { return _mm512_cmp_pd_mask(x, y, _CMP_LT_OQ); }
  static M NotGreater(D x, D y) { return _mm512_cmp_pd_mask(x, y, _CMP_NGT_UQ); }
  static M EqualD(D x, D y) { return _mm512_cmp_pd_mask(x, y, _CMP_EQ_OQ); }
  static M NotEqualD(D x, D y) { return _mm512_cmp_pd_mask(x, y, _CMP_NEQ_UQ); }

  static M None() { return 0; }
  static M Or(M x, M y) { return static_cast<M>(x | y); }
  static M AndM(M x, M y) { return static_cast<M>(x & y); }
  static M AndNotM(M x, M y) { return static_cast<M>(~x & y); }
  static D Select(M m, D if_set, D otherwise) { return _mm512_mask_blend_pd(m, otherwise, if_set); }
  static uint64_t Lanes(M m) { return m; }
};

}  // namespace

uint64_t Avx512Kernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count) {
  return TForms<TAvx512>::Run(code, exponent, a, b, r, count);
}

}  // namespace lanes
}  // namespace zorvel

#endif  // __x86_64__
