/*
 * Checks the six-byte Real48 format from both ends: how its bytes and words map to values, and how
 * wider Extended values are rounded into its 40 significant bits. Literal byte patterns pin down
 * the layout and the range, then Narrow is tried on chosen ties and limits. A seeded random run
 * finally compares Narrow, widened back, with an independent integer rounding. The tests share no
 * state, and fixed seeds make a failing index repeatable.
 */
#include "arith/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace arith {
namespace {

// Expects exactly six bytes, exponent byte first: the copy does not check the length against the
// array.
Real48 FromHex(std::initializer_list<uint8_t> b) {
  uint8_t bytes[6];
  std::copy(b.begin(), b.end(), bytes);
  return Real48::FromBytes(bytes);
}

std::array<uint8_t, 6> BytesOf(Real48 r) {
  std::array<uint8_t, 6> b{};
  r.ToBytes(b.data());
  return b;
}

// Plain bit-level rounding of an extended value to 40 bits, ties away from zero.
Extended ReferenceRound40(Extended x) {
  if (x.IsZero()) return 0.0;
  // The significand's 64 bits lose their low 24, which leaves 40.
  uint64_t kept = x.Significand() >> 24;
  if (x.Significand() & (uint64_t{1} << 23)) ++kept;  // first dropped bit set: away from zero
  // Adding 24 to the exponent undoes the shift. A carry to 2^40 needs no case of its own, since
  // kept is a plain integer scaled by that exponent.
  return Extended::FromParts(x.IsNegative(), kept, x.Exponent() + 24);
}

TEST(Real48Test, ConstantsDecodeFromTheirBytes) {
  EXPECT_DOUBLE_EQ(FromHex({0x81, 0, 0, 0, 0, 0}).ToDouble(), 1.0);
  EXPECT_EQ(FromHex({0x80, 0, 0, 0, 0, 0}).ToDouble(), 0.5);
  // Exponent byte 0x81 stands for 2^0, so 0x84 gives 8; the last byte's 0x20 out of 0x80 adds a
  // quarter: 1.25 * 8 = 10.
  EXPECT_EQ(FromHex({0x84, 0, 0, 0, 0, 0x20}).ToDouble(), 10.0);
  EXPECT_EQ(FromHex({0x88, 0, 0, 0, 0, 0x34}).ToDouble(), 180.0);
  // The top bit of the last byte is the sign: 0xB4 is 0x34 with it set, so -(1 + 52/128) * 64 =
  // -90.
  EXPECT_EQ(FromHex({0x87, 0, 0, 0, 0, 0xB4}).ToDouble(), -90.0);
  EXPECT_EQ(FromHex({0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}).ToDouble(), 3.1415926535883045);
}

TEST(Real48Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
  Real48 r = FromHex({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF});
  EXPECT_TRUE(r.IsZero());
  EXPECT_EQ(BytesOf(r), (std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BytesOf(-Real48()), (std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0}));
}

TEST(Real48Test, BytesAndWordsRoundTrip) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = rng();
    uint8_t bytes[6];
    for (int k = 0; k < 6; ++k) bytes[k] = static_cast<uint8_t>(bits >> (8 * k));
    // A zero exponent byte is written back as six zero bytes, so such patterns cannot round trip.
    if (bytes[0] == 0) continue;
    Real48 r = Real48::FromBytes(bytes);
    auto back = BytesOf(r);
    ASSERT_EQ(0, std::memcmp(back.data(), bytes, 6));
    uint16_t words[3];
    r.ToWords(words);
    EXPECT_EQ(words[0], bytes[0] | (bytes[1] << 8));
    EXPECT_EQ(words[2], bytes[4] | (bytes[5] << 8));
    EXPECT_EQ(Real48::FromWords(words), r);
  }
}

TEST(Real48Test, RangeEnds) {
  Real48 smallest = FromHex({0x01, 0, 0, 0, 0, 0});
  Real48 largest = FromHex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_EQ(smallest.ToDouble(), std::ldexp(1.0, -128));
  // Exponent 0xFF is 255 - 129 = 126, and 39 fraction bits all set give 2 - 2^-39.
  EXPECT_EQ(largest.ToDouble(), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
  EXPECT_NEAR(largest.ToDouble(), 1.7014118346e38, 1e28);
}

TEST(Real48Test, NarrowRoundsTiesAwayFromZero) {
  // Between 1 and 2 neighbouring values lie 2^-39 apart, so 2^-40 is the midpoint. The 2^-63
  // offsets below need Extended's 64-bit significand; a double would lose them.
  const Extended one = 1.0, ulp = 0x1p-39, half = 0x1p-40;
  struct Case { Extended in, out; } cases[] = {
      {one + half, one + ulp},                     // exact tie: away from zero
      {-(one + half), -(one + ulp)},
      {one + ulp + half, one + 2 * ulp},           // tie with an odd kept bit
      {one + half - 0x1p-63, one},                // just below the tie
      {one + half + 0x1p-63, one + ulp},
      {2.0 - half, 2.0},                               // carry into the next binade
      {3.0, 3.0},
  };
  for (const Case& c : cases) {
    Real48 r;
    ASSERT_EQ(Narrow(c.in, &r), Narrowing::kOk);
    EXPECT_EQ(r.Widen(), c.out) << c.in.ToDouble();
  }
}

TEST(Real48Test, NarrowFlushesTinyAndReportsOverflowAfterRounding) {
  // Starts nonzero so that the zero check below proves Narrow stored a result.
  Real48 r = Real48::FromExact(5.0);
  EXPECT_EQ(Narrow(0x1p-129, &r), Narrowing::kOk);
  EXPECT_TRUE(r.IsZero());
  EXPECT_EQ(Narrow(0x1p-128, &r), Narrowing::kOk);
  EXPECT_EQ(r.ToDouble(), std::ldexp(1.0, -128));
  // Below 2^-128 before rounding but 2^-128 after it.
  EXPECT_EQ(Narrow(Extended(0x1p-128) - 0x1p-170, &r), Narrowing::kOk);
  EXPECT_EQ(r.ToDouble(), std::ldexp(1.0, -128));

  // Values just under 2^127 are 2^87 apart, which makes 2^86 above the largest a tie and 2^85 only
  // a quarter step.
  Extended largest = std::ldexp(2.0 - 0x1p-39, 126);
  ASSERT_EQ(Narrow(largest, &r), Narrowing::kOk);
  Real48 kept = r;
  EXPECT_EQ(Narrow(largest + 0x1p86, &r), Narrowing::kOverflow);  // a tie rounds up to 2^127
  EXPECT_EQ(Narrow(0x1p127, &r), Narrowing::kOverflow);
  EXPECT_EQ(Narrow(-0x1p127, &r), Narrowing::kOverflow);
  EXPECT_EQ(Narrow(HUGE_VAL, &r), Narrowing::kOverflow);
  EXPECT_EQ(Narrow(largest + 0x1p85, &r), Narrowing::kOk);  // below the tie: stays
  EXPECT_EQ(r, kept);
  EXPECT_EQ(Narrow(std::nan(""), &r), Narrowing::kInvalid);
}

TEST(Real48Test, NarrowMatchesBitLevelRoundingOnMillionsOfValues) {
  std::mt19937_64 rng(2026);
  for (int i = 0; i < 3000000; ++i) {
    // The top bit is forced so that the significand is normalized and exactly 24 bits fall away.
    uint64_t m = rng() | (uint64_t{1} << 63);
    switch (i % 4) {
      case 0: m = (m & ~((uint64_t{1} << 24) - 1)) | (uint64_t{1} << 23); break;  // exact tie
      case 1: m = (m & ~((uint64_t{1} << 24) - 1)) | ((uint64_t{1} << 23) - 1); break;
      case 2: m |= (uint64_t{1} << 24) - 1; break;  // carries
      default: break;
    }
    // Gives -120 to 119, far enough inside the range that even a carry into the next binade still
    // narrows with kOk.
    int e = static_cast<int>(rng() % 240) - 120;
    Extended x = Extended::FromParts(rng() & 1, m, e - 63);
    Real48 r;
    ASSERT_EQ(Narrow(x, &r), Narrowing::kOk);
    ASSERT_EQ(r.Widen(), ReferenceRound40(x)) << i;
  }
}

}  // namespace
}  // namespace arith

namespace arith {
namespace {

TEST(Real48Test, IsExactAcceptsOnlyRealValues) {
  struct Case { double value; bool exact; } cases[] = {
      {0.0, true}, {-0.0, true}, {1.0, true}, {-3.5, true}, {0.1, false},
      {1.0 + 0x1p-39, true}, {1.0 + 0x1p-40, false},
      {0x1p-128, true}, {0x1p-129, false},
      {0x1p126 * (2 - 0x1p-39), true}, {0x1p127, false},
  };
  // Stricter than Narrow: 2^-129, which Narrow accepts by flushing it to zero, is refused here, as
  // is 1 + 2^-40, which needs 41 bits.
  for (const Case& c : cases) EXPECT_EQ(Real48::IsExact(c.value), c.exact) << c.value;
}

}  // namespace
}  // namespace arith
