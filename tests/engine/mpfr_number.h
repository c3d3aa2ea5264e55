// MPFR for the engine tests: a number of a given precision, and Extended
// values in and out of it exactly.
#ifndef KWO_TESTS_ENGINE_MPFR_NUMBER_H_
#define KWO_TESTS_ENGINE_MPFR_NUMBER_H_

#include <stdint.h>  // before mpfr.h, for its uintmax_t functions
#include <mpfr.h>

#include <cmath>

#include "arith/extended.h"

namespace arith {

// The sanitizer build checks a tenth of the random arguments.
#ifdef __SANITIZE_ADDRESS__
constexpr int kScale = 10;
#else
constexpr int kScale = 1;
#endif

class TMpfr {
 public:
  explicit TMpfr(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
  ~TMpfr() { mpfr_clear(v_); }
  TMpfr(const TMpfr&) = delete;
  TMpfr& operator=(const TMpfr&) = delete;
  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

// x into v (of 64 bits or more: exact).
inline void SetExtended(mpfr_ptr v, Extended x) {
  if (!x.IsFinite() || x.IsZero()) {
    mpfr_set_d(v, x.ToDouble(), MPFR_RNDN);
    return;
  }
  mpfr_set_uj_2exp(v, x.Significand(), x.Exponent(), MPFR_RNDN);
  if (x.IsNegative()) mpfr_neg(v, v, MPFR_RNDN);
}

// v of at most 64 significant bits, exactly.
inline Extended ExtendedOf(mpfr_srcptr v) {
  if (mpfr_nan_p(v)) return std::nan("");
  if (mpfr_inf_p(v)) return mpfr_signbit(v) ? -HUGE_VAL : HUGE_VAL;
  if (mpfr_zero_p(v)) return mpfr_signbit(v) ? -0.0 : 0.0;
  mpfr_exp_t e = mpfr_get_exp(v);  // v = 0.m * 2^e
  TMpfr s(64);
  mpfr_mul_2si(s.get(), v, 64 - e, MPFR_RNDN);
  mpfr_abs(s.get(), s.get(), MPFR_RNDN);
  return Extended::FromParts(mpfr_signbit(v), mpfr_get_uj(s.get(), MPFR_RNDN), static_cast<int>(e) - 64);
}

}  // namespace arith

#endif  // KWO_TESTS_ENGINE_MPFR_NUMBER_H_
