// The vector forms of the plan's steps in AVX2: four lanes at once. Built
// with -mavx2 (and nothing else of this engine), run only where the
// processor has it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "lanes_simd.h"

// glibc's vector functions (libmvec), within 4 units of the last place.
extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_atan(__m256d);
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_log(__m256d);
}

namespace zorvel {
namespace lanes {

namespace {

struct TAvx2 {
  using D = __m256d;
  using I = __m256i;
  using M = __m256d;  // all ones in a lane that holds
  static constexpr size_t kWidth = 4;
  static constexpr bool kTranscendentals = true;

  static D Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, D x) { _mm256_storeu_pd(p, x); }
  static D Splat(double x) { return _mm256_set1_pd(x); }
  static D Zero() { return _mm256_setzero_pd(); }
  static I Broadcast(uint64_t bits) { return _mm256_set1_epi64x(static_cast<long long>(bits)); }
  static I BitsOf(D x) { return _mm256_castpd_si256(x); }
  static D FromBits(I x) { return _mm256_castsi256_pd(x); }

  static D Add(D x, D y) { return _mm256_add_pd(x, y); }
  static D Sub(D x, D y) { return _mm256_sub_pd(x, y); }
  static D Mul(D x, D y) { return _mm256_mul_pd(x, y); }
  static D Div(D x, D y) { return _mm256_div_pd(x, y); }
  static D Sqrt(D x) { return _mm256_sqrt_pd(x); }
  static D Negate(D x) { return _mm256_xor_pd(x, _mm256_set1_pd(-0.0)); }
  static D Sin(D x) { return _ZGVdN4v_sin(x); }
  static D Cos(D x) { return _ZGVdN4v_cos(x); }
  static D ArcTan(D x) { return _ZGVdN4v_atan(x); }
  static D Exp(D x) { return _ZGVdN4v_exp(x); }
  static D Ln(D x) { return _ZGVdN4v_log(x); }
  static D Trunc(D x) { return _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

  static I And(I x, I y) { return _mm256_and_si256(x, y); }
  static I AndNot(I x, I y) { return _mm256_andnot_si256(x, y); }  // ~x & y
  static I OrI(I x, I y) { return _mm256_or_si256(x, y); }
  static I AddI(I x, I y) { return _mm256_add_epi64(x, y); }
  // Signed: every operand is a magnitude below 2^63 but the rounded one of a
  // NaN, which no live lane holds.
  static M Greater(I x, I y) { return _mm256_castsi256_pd(_mm256_cmpgt_epi64(x, y)); }
  static M Equal(I x, I y) { return _mm256_castsi256_pd(_mm256_cmpeq_epi64(x, y)); }

  static M Less(D x, D y) { return _mm256_cmp_pd(x, y, _CMP_LT_OQ); }
  static M NotGreater(D x, D y) { return _mm256_cmp_pd(x, y, _CMP_NGT_UQ); }
  static M EqualD(D x, D y) { return _mm256_cmp_pd(x, y, _CMP_EQ_OQ); }
  static M NotEqualD(D x, D y) { return _mm256_cmp_pd(x, y, _CMP_NEQ_UQ); }

  static M None() { return _mm256_setzero_pd(); }
  static M Or(M x, M y) { return _mm256_or_pd(x, y); }
  static M OrM(M x, M y) { return _mm256_or_pd(x, y); }
  static M AndM(M x, M y) { return _mm256_and_pd(x, y); }
  static M AndNotM(M x, M y) { return _mm256_andnot_pd(x, y); }  // ~x & y
  static D Select(M m, D if_set, D otherwise) { return _mm256_blendv_pd(otherwise, if_set, m); }
  static uint64_t Lanes(M m) { return static_cast<uint64_t>(_mm256_movemask_pd(m)); }
};

}  // namespace

uint64_t Avx2Kernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count) {
  return TForms<TAvx2>::Run(code, exponent, a, b, r, count);
}

}  // namespace lanes
}  // namespace zorvel

#endif  // __x86_64__
