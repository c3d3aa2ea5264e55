// The forms that only the evaluation plan calls directly: a product by a
// short factor skips the tie test, so it must still be what the extended
// computation gives.
#include "arith/fast_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace arith {
namespace {

// A Real48 with exactly `bits` significant bits (the top one and the
// lowest set), of either sign, near 2^e.
Real48 WithBits(std::mt19937_64& rng, int bits, int e) {
  uint64_t significand = (uint64_t{1} << (bits - 1)) | 1;
  if (bits > 2) significand |= (rng() & ((uint64_t{1} << (bits - 1)) - 1)) | 1;
  double x = std::ldexp(static_cast<double>(significand), e - bits + 1);
  return Real48::FromExact((rng() & 1) ? -x : x);
}

TEST(FastPrimitivesTest, ShortFactorsHaveAtMost13Bits) {
  std::mt19937_64 rng(13);
  for (int bits = 1; bits <= 40; ++bits) {
    Real48 x = WithBits(rng, bits, static_cast<int>(rng() % 200) - 100);
    EXPECT_EQ(fast::IsShortFactor(x), bits <= 13) << bits;
  }
  EXPECT_TRUE(fast::IsShortFactor(Real48()));
  EXPECT_TRUE(fast::IsShortFactor(NarrowOrZero(3)));
  EXPECT_FALSE(fast::IsShortFactor(NarrowOrZero(0.1)));
}

TEST(FastPrimitivesTest, ProductsByShortFactorsAreTheExtendedProducts) {
  std::mt19937_64 rng(53);
  int ties = 0;
  for (int i = 0; i < 300000; ++i) {
    Real48 a = WithBits(rng, 40, static_cast<int>(rng() % 250) - 125);
    Real48 b = WithBits(rng, 1 + static_cast<int>(rng() % 13), static_cast<int>(rng() % 250) - 125);
    ties += TFastNarrowing::IsReal48Tie(a.ToDouble() * b.ToDouble());
    Real48 expected;
    Narrowing n = Narrow(a.Widen() * b.Widen(), &expected);
    CalcError = rcNone;
    Real48 got = fast::MulExact(a, b);
    ASSERT_EQ(CalcError, n == Narrowing::kOk ? rcNone : rcOverflow) << a.ToDouble() << " * " << b.ToDouble();
    if (n == Narrowing::kOk) {
      ASSERT_EQ(got, expected) << a.ToDouble() << " * " << b.ToDouble();
    }
    ASSERT_EQ(got, fast::Mul(a, b)) << a.ToDouble() << " * " << b.ToDouble();
  }
  CalcError = rcNone;
  EXPECT_GT(ties, 5000);  // the case that the tie test would have settled
}

}  // namespace
}  // namespace arith
