// Extended against MPFR at 64 bits (to nearest even): + - * / and the square
// root on random significands of every alignment, the conversions, the
// comparisons, and the five functions of ExtendedValue.
#include "arith/extended.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "arith/transcendental.h"
#include "mpfr_number.h"

namespace arith {
namespace {

bool Same(Extended a, Extended b) {
  return a.IsNegative() == b.IsNegative() && a.Significand() == b.Significand() &&
         (a.IsZero() || a.Exponent() == b.Exponent());
}

std::string Text(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%c0x%016llxp%d", x.IsNegative() ? '-' : '+',
                static_cast<unsigned long long>(x.Significand()), x.Exponent());
  return text;
}

// Random significands, many with long runs of ones or zeros at the end
// (the roundings' edges), and exponents within `spread` of each other.
Extended RandomExtended(std::mt19937_64& rng, int base, int spread) {
  uint64_t m = rng() | (uint64_t{1} << 63);
  int tail = static_cast<int>(rng() % 64);
  switch (rng() % 4) {
    case 0: m &= ~((uint64_t{1} << tail) - 1); break;
    case 1: m |= (uint64_t{1} << tail) - 1; break;
    default: break;
  }
  int e = base + static_cast<int>(rng() % static_cast<uint64_t>(2 * spread + 1)) - spread;
  return Extended::FromParts(rng() & 1, m, e);
}

TEST(ExtendedTest, OperationsAreTheExactResultsRoundedTo64Bits) {
  std::mt19937_64 rng(64);
  TMpfr a(64), b(64), r(64);
  for (int i = 0; i < 2000000 / kScale; ++i) {
    int spread = i % 3 == 0 ? 2 : i % 3 == 1 ? 70 : 140;  // close, partly and wholly shifted out
    Extended x = RandomExtended(rng, -20, 20), y = RandomExtended(rng, x.Exponent() + 63, spread);
    SetExtended(a.get(), x);
    SetExtended(b.get(), y);
    const struct {
      const char* name;
      Extended got;
      int (*model)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
    } cases[] = {{"+", x + y, mpfr_add}, {"-", x - y, mpfr_sub}, {"*", x * y, mpfr_mul}, {"/", x / y, mpfr_div}};
    for (const auto& c : cases) {
      c.model(r.get(), a.get(), b.get(), MPFR_RNDN);
      ASSERT_TRUE(Same(c.got, ExtendedOf(r.get()))) << Text(x) << " " << c.name << " " << Text(y) << " = " << Text(c.got)
                                        << ", not " << Text(ExtendedOf(r.get()));
    }
    Extended root = Sqrt(x.Abs());
    mpfr_abs(a.get(), a.get(), MPFR_RNDN);
    mpfr_sqrt(r.get(), a.get(), MPFR_RNDN);
    ASSERT_TRUE(Same(root, ExtendedOf(r.get()))) << "sqrt " << Text(x) << " = " << Text(root) << ", not " << Text(ExtendedOf(r.get()));
  }
}

TEST(ExtendedTest, ExactCancellationsAndSignedZeros) {
  Extended x = Extended::FromParts(false, 0xFFFFFFFFFFFFFFFF, -64);
  EXPECT_TRUE((x - x).IsZero());
  EXPECT_FALSE((x - x).IsNegative());
  EXPECT_FALSE((-x + x).IsNegative());
  EXPECT_TRUE((Extended(-0.0) + Extended(-0.0)).IsNegative());
  EXPECT_TRUE((Extended(-0.0) * 3.0).IsNegative());
  EXPECT_TRUE(Sqrt(-0.0).IsNegative());
  // 1 - 2^-64 is below 64 bits' reach of 1: it rounds to 1 (a tie, to even).
  EXPECT_EQ(Extended(1.0) - 0x1p-65, 1.0);
  EXPECT_EQ(Extended(1.0) - 0x1p-64, Extended::FromParts(false, 0xFFFFFFFFFFFFFFFF, -64));
  EXPECT_EQ(Extended(1.0) + 0x1p-64, 1.0);
  EXPECT_EQ(Extended(1.0) + 0x1.8p-63, Extended::FromParts(false, 0x8000000000000002, -63));
}

TEST(ExtendedTest, SpecialValuesGoAsInDouble) {
  const Extended inf = HUGE_VAL, nan = std::nan("");
  EXPECT_FALSE((inf - inf).IsFinite());
  EXPECT_TRUE((inf - inf).IsNaN());
  EXPECT_EQ(inf + 1.0, inf);
  EXPECT_EQ(Extended(1.0) / 0.0, inf);
  EXPECT_EQ(Extended(-1.0) / 0.0, -inf);
  EXPECT_TRUE((Extended(0.0) / 0.0).IsNaN());
  EXPECT_TRUE(Sqrt(-1.0).IsNaN());
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < 1.0 || nan > 1.0 || nan <= 1.0 || nan >= 1.0);
  EXPECT_TRUE(nan != nan);
  EXPECT_LT(-inf, Extended(-1e300));
  EXPECT_LT(Extended(1e300), inf);
}

// Finite values beyond double's range (far beyond any Real48) are still
// finite and nonzero beside an infinity or a zero divisor.
TEST(ExtendedTest, SpecialStepsOnValuesBeyondDoublesRange) {
  constexpr uint64_t kTop = uint64_t{1} << 63;
  const Extended inf = HUGE_VAL, huge = Extended::FromParts(false, kTop, 2000),
                 tiny = Extended::FromParts(true, kTop, -2200);
  EXPECT_EQ(huge - inf, -inf);
  EXPECT_EQ(inf * tiny, -inf);
  EXPECT_EQ(tiny / 0.0, -inf);
  EXPECT_EQ(huge / inf, Extended(0.0));
  EXPECT_FALSE((tiny / inf).IsNaN());
  EXPECT_TRUE((tiny / inf).IsNegative());
  EXPECT_TRUE(Sqrt(tiny).IsNaN());
  EXPECT_TRUE((Extended(0.0) * inf).IsNaN());
}

TEST(ExtendedTest, ComparisonsAndConversionsAreExact) {
  std::mt19937_64 rng(3);
  for (int i = 0; i < 100000; ++i) {
    double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 600) - 300);
    if (rng() & 1) d = -d;
    Extended x = d;
    ASSERT_EQ(x.ToDouble(), d);
    double e = std::nextafter(d, rng() & 1 ? HUGE_VAL : -HUGE_VAL);
    ASSERT_EQ(x < Extended(e), d < e);
    ASSERT_EQ(x > Extended(e), d > e);
    ASSERT_EQ(Trunc(x).ToDouble(), std::trunc(d));
  }
  EXPECT_EQ(Extended::FromParts(false, 0xFFFFFFFFFFFFFC00, 0).ToDouble(), 0x1p64);      // a tie, to even: up
  EXPECT_EQ(Extended::FromParts(false, 0xFFFFFFFFFFFFF400, 0).ToDouble(), 0x1.ffffffffffffep63);  // to even: down
  EXPECT_EQ(Extended(0.0), Extended(-0.0));
}

// Below 2^-1022 the value is rounded once, at the bits a subnormal double
// keeps (not at 53 bits and then again).
TEST(ExtendedTest, SubnormalDoublesAreRoundedOnce) {
  constexpr double kLeast = 0x1p-1074;
  constexpr uint64_t kTop = uint64_t{1} << 63;
  const struct {
    uint64_t significand;
    int exponent;  // of the significand's lowest bit
    double value;
  } cases[] = {
      {kTop | 8, -1138, kLeast},             // just above half the least: up (rounded twice, a tie, then zero)
      {kTop, -1138, 0.0},                    // half the least, a tie: to even
      {kTop | 1, -1138, kLeast},             // just above half
      {kTop, -1139, 0.0},                    // a quarter of the least
      {3 * (kTop >> 1), -1137, 2 * kLeast},  // one and a half of the least, a tie: to even
      {kTop | (1 << 11) | 1, -1086, 0x1p-1023 + kLeast},  // just above a subnormal's half unit: up
      {kTop, -1085, 0x1p-1022},                          // the least normal double, exact
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Extended::FromParts(false, c.significand, c.exponent).ToDouble(), c.value) << c.exponent;
    EXPECT_EQ(Extended::FromParts(true, c.significand, c.exponent).ToDouble(), -c.value) << c.exponent;
  }
}

// The functions of the transcendental primitives' second look, on arguments
// everywhere (not only where the double could not decide).
TEST(ExtendedTest, TranscendentalValuesAreCorrectlyRounded) {
  const struct {
    TTranscendental f;
    int (*model)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    int min_exp, max_exp;
    bool positive;
  } functions[] = {
      {tfSin, mpfr_sin, -130, 127, false}, {tfCos, mpfr_cos, -130, 127, false},
      {tfArcTan, mpfr_atan, -130, 127, false}, {tfExp, mpfr_exp, -70, 13, false},
      {tfLn, mpfr_log, -2000, 2000, true},
  };
  std::mt19937_64 rng(5);
  TMpfr a(64), r(64);
  for (const auto& f : functions) {
    for (int i = 0; i < 40000 / kScale; ++i) {
      int e = f.min_exp + static_cast<int>(rng() % static_cast<uint64_t>(f.max_exp - f.min_exp + 1));
      Extended x = Extended::FromParts(!f.positive && (rng() & 1), rng() | (uint64_t{1} << 63), e - 64);
      if (i % 2) x = Extended::FromParts(x.IsNegative(), x.Significand() & ~((uint64_t{1} << 24) - 1), x.Exponent());
      SetExtended(a.get(), x);
      f.model(r.get(), a.get(), MPFR_RNDN);
      Extended got = ExtendedValue(f.f, x);
      ASSERT_TRUE(Same(got, ExtendedOf(r.get()))) << f.f << " of " << Text(x) << " = " << Text(got) << ", not " << Text(ExtendedOf(r.get()));
    }
  }
  EXPECT_EQ(ExtendedValue(tfLn, 1.0), 0.0);
  EXPECT_EQ(ExtendedValue(tfExp, 0.0), 1.0);
  EXPECT_EQ(ExtendedValue(tfCos, 0.0), 1.0);
  EXPECT_TRUE(ExtendedValue(tfLn, -1.0).IsNaN());
  EXPECT_EQ(ExtendedValue(tfExp, 1e6), HUGE_VAL);
  EXPECT_EQ(ExtendedValue(tfExp, -1e6), 0.0);
}

}  // namespace
}  // namespace arith
