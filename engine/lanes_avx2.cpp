// The vector forms of the plan's steps in AVX2: four lanes at once. Built
// with -mavx2 (and nothing else of this engine), run only where the
// processor has it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "lanes_simd.h"
#include "libmvec.h"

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
  static M AndM(M x, M y) { return _mm256_and_pd(x, y); }
  static M AndNotM(M x, M y) { return _mm256_andnot_pd(x, y); }  // ~x & y
  static D Select(M m, D if_set, D otherwise) { return _mm256_blendv_pd(otherwise, if_set, m); }
  static uint64_t Lanes(M m) { return static_cast<uint64_t>(_mm256_movemask_pd(m)); }
};

// The storage form (real48.h): byte 0 the exponent biased by 129, then 39
// fraction bits, then the sign; a double's exponent is biased by 1023.
constexpr uint64_t kStorageSign = uint64_t{1} << 47;
constexpr uint64_t kStorageFraction = ((uint64_t{1} << 39) - 1) << 8;
constexpr uint64_t kDoubleFraction = kStorageFraction << 5;
constexpr long long kRebias = 1023 - 129;

__m256i Splat(uint64_t bits) { return _mm256_set1_epi64x(static_cast<long long>(bits)); }

// The six 32-bit words that four values fill, and the rest masked off.
// (Made where used: a static initializer would run on every processor.)
__m256i SixWords() { return _mm256_setr_epi32(-1, -1, -1, -1, -1, -1, 0, 0); }
// Values 1 and 3 start 16 bits into a 32-bit word.
__m256i OddShift() { return _mm256_setr_epi64x(0, 16, 0, 16); }

// Four 48-bit storage forms from 24 bytes: each value's words brought into
// its 64-bit lane, then the odd ones shifted down.
__m256i Unpack(const uint16_t* words) {
  __m256i packed = _mm256_maskload_epi32(reinterpret_cast<const int*>(words), SixWords());
  __m256i spread = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 1, 2, 3, 4, 4, 5));
  spread = _mm256_and_si256(spread, _mm256_setr_epi32(-1, 0xFFFF, ~0xFFFF, -1, -1, 0xFFFF, ~0xFFFF, -1));
  return _mm256_srlv_epi64(spread, OddShift());
}

// The inverse of Unpack.
void Pack(__m256i storage, uint16_t* words) {
  __m256i shifted = _mm256_sllv_epi64(storage, OddShift());
  __m256i whole = _mm256_permutevar8x32_epi32(shifted, _mm256_setr_epi32(0, 1, 3, 4, 5, 7, 0, 0));
  __m256i halves = _mm256_permutevar8x32_epi32(shifted, _mm256_setr_epi32(0, 2, 0, 0, 6, 0, 0, 0));
  halves = _mm256_and_si256(halves, _mm256_setr_epi32(0, -1, 0, 0, -1, 0, 0, 0));
  _mm256_maskstore_epi32(reinterpret_cast<int*>(words), SixWords(), _mm256_or_si256(whole, halves));
}

}  // namespace

// Real48::FromWords, four values at once.
size_t Avx2Decode(const uint16_t* words, double* values, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256i storage = Unpack(words + 3 * i);
    __m256i exponent = _mm256_and_si256(storage, Splat(0xFF));
    __m256i bits = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi64(_mm256_and_si256(storage, Splat(kStorageSign)), 16),
                        _mm256_and_si256(_mm256_slli_epi64(storage, 5), Splat(kDoubleFraction))),
        _mm256_slli_epi64(_mm256_add_epi64(exponent, _mm256_set1_epi64x(kRebias)), 52));
    __m256i zero = _mm256_cmpeq_epi64(exponent, _mm256_setzero_si256());
    _mm256_storeu_pd(values + i, _mm256_castsi256_pd(_mm256_andnot_si256(zero, bits)));
  }
  return i;
}

// Real48::ToWords, four values at once.
size_t Avx2Encode(const double* values, uint16_t* words, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256d value = _mm256_loadu_pd(values + i);
    __m256i bits = _mm256_castpd_si256(value);
    __m256i storage = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi64(bits, 5), Splat(kStorageFraction)),
                        _mm256_and_si256(_mm256_srli_epi64(bits, 16), Splat(kStorageSign))),
        _mm256_and_si256(_mm256_sub_epi64(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(kRebias)), Splat(0xFF)));
    __m256i zero = _mm256_castpd_si256(_mm256_cmp_pd(value, _mm256_setzero_pd(), _CMP_EQ_OQ));
    Pack(_mm256_andnot_si256(zero, storage), words + 3 * i);
  }
  return i;
}

uint64_t Avx2Kernel(TOpcode code, int exponent, const double* a, const double* b, double* r, size_t count) {
  return TForms<TAvx2>::Run(code, exponent, a, b, r, count);
}

}  // namespace lanes
}  // namespace zorvel

#endif  // __x86_64__
