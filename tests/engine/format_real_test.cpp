/*
 * Pins down the texts that FormatReal gives for a Real48 and a requested number of decimals.
 * Magnitudes strictly between the Real48 nearest to 1e-11 and 1e11 get plain text, rounded half up
 * and trimmed of trailing zeros; other nonzero ones get a fixed-width scientific form. Table tests
 * pass through ExpectTexts, which narrows each value with Near before formatting, so the expected
 * texts follow from the Real48 held and not from the literal. The threshold tests build
 * neighbouring values from bytes instead.
 */
#include "format_real.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zorvel {
namespace {

using arith::Real48;

// Uses EXPECT because the ASSERT macros return without a value and so need a void function.
Real48 Near(arith::Extended x) {
  Real48 r;
  EXPECT_EQ(arith::Narrow(x, &r), arith::Narrowing::kOk);
  return r;
}

Real48 FromBytes(std::array<uint8_t, 6> bytes) { return Real48::FromBytes(bytes.data()); }

struct Case {
  arith::Extended value;
  // Cast to uint8_t before the call, so entries must stay within 0 to 255; 256 would wrap to 0.
  int digits;
  const char* text;
};

void ExpectTexts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(FormatReal(Near(c.value), static_cast<uint8_t>(c.digits)), c.text)
        << "value " << c.value.ToDouble() << ", digits " << c.digits;
  }
}

TEST(FormatRealTest, ZeroIsZeroWhateverTheDigits) {
  // Zero lies below the lower threshold, yet must not take the scientific form.
  for (int digits : {0, 1, 8, 11, 20, 255}) EXPECT_EQ(FormatReal(Real48(), digits), "0");
}

TEST(FormatRealTest, PlainTextDropsTrailingZeros) {
  ExpectTexts({
      {3, 8, "3"},
      {2.5, 8, "2.5"},
      {-2.5, 8, "-2.5"},
      {1.0 / 3, 8, "0.33333333"},
      {2.0 / 3, 8, "0.66666667"},
      {100, 8, "100"},
      {-0.75, 3, "-0.75"},
      {0.001, 2, "0"},
  });
}

TEST(FormatRealTest, RoundsHalfUpOnTheExactDigits) {
  // At 11 decimals 2.5e-11 and 1.5e-11 both look like ties, but the first is held slightly above
  // its decimal value and the second slightly below, so one goes up and the other down.
  ExpectTexts({
      {0.125, 2, "0.13"},  // an exact tie goes up, not to even
      {0.375, 2, "0.38"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {2.675, 2, "2.67"},  // held as 2.67499999999927...
      {1.005, 2, "1"},     // held as 1.00499999999919...
      {0.35, 1, "0.3"},    // held as 0.34999999999990...
      {0.045, 2, "0.05"},  // held as 0.04500000000001...
      {2.5e-11, 11, "0.00000000003"},
      {1.5e-11, 11, "0.00000000001"},
  });
}

TEST(FormatRealTest, NegativeValuesRoundingToZero) {
  ExpectTexts({
      {-0.000000001, 8, "0"},  // "-0.00000000" trims to "-0", shown as "0"
      {-0.004, 2, "0"},
      {-0.005, 2, "-0.01"},
      {-0.4, 0, "-0"},  // no point, so no trimming
      {-0.5, 0, "-1"},
      {0.4, 0, "0"},
  });
}

TEST(FormatRealTest, DecimalsAreCappedAtEleven) {
  // For 12345.6789 the five digits before the point leave only six decimals out of eleven
  // significant digits, which hides the error of the 40-bit significand.
  ExpectTexts({
      {12345.6789, 20, "12345.6789"},
      {1.0 / 3, 20, "0.33333333333"},
      {1.0 / 3, 255, "0.33333333333"},
      {1.0 / 3, 11, "0.33333333333"},
      {-1.0 / 3, 11, "-0.33333333333"},  // 14 characters, the longest plain text
  });
}

TEST(FormatRealTest, AtMostElevenSignificantDigits) {
  // Places before the point use up the allowance: 1234567890.56 has ten, so one decimal remains
  // although five are asked for.
  ExpectTexts({
      {100000.0 / 3, 11, "33333.333333"},
      {200000.0 / 3, 11, "66666.666667"},
      {1234567890.56, 5, "1234567890.6"},
      {12345678901.4, 3, "12345678901"},
      {99999999999.0, 8, "99999999999"},
      {99999999999.25, 2, "99999999999"},
  });
}

TEST(FormatRealTest, CarriesRunThroughEveryDigit) {
  // The form is chosen on the value before rounding: 99999999999.5 is below 1e11 and stays plain
  // even though its text reads 100000000000.
  ExpectTexts({
      {9.99999999999, 11, "10"},
      {9.99999999999, 20, "10"},
      {9.99999999999, 5, "10"},
      {0.999999999999, 11, "1"},
      {-0.999999999999, 11, "-1"},
      {99999999999.5, 1, "100000000000"},  // 11 significant digits carry into a 12th place
      {99999999999.5, 0, "100000000000"},
      {0.0999999999999, 11, "0.1"},
  });
}

TEST(FormatRealTest, ScientificFormHasSeventeenCharacters) {
  // A sign column (a space when positive), ten decimals and a two-digit exponent, whatever number
  // of decimals is requested.
  ExpectTexts({
      {1e11, 8, " 1.0000000000E+11"},
      {-1e11, 8, "-1.0000000000E+11"},
      {123456789012.0, 2, " 1.2345678901E+11"},
      {999999999999.0, 2, " 1.0000000000E+12"},  // the carry raises the exponent
      {1.5e-12, 8, " 1.5000000000E-12"},
      {-1.5e-12, 8, "-1.5000000000E-12"},
      {1.23456789012345e-20, 0, " 1.2345678901E-20"},
      {1e38, 8, " 1.0000000000E+38"},
  });
}

TEST(FormatRealTest, RangeEndsAreScientific) {
  EXPECT_EQ(FormatReal(FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 8), " 1.7014118346E+38");
  EXPECT_EQ(FormatReal(FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 8), "-1.7014118346E+38");
  EXPECT_EQ(FormatReal(FromBytes({0x01, 0, 0, 0, 0, 0}), 8), " 2.9387358771E-39");
}

TEST(FormatRealTest, UpperThresholdIsOneE11Exactly) {
  Real48 upper = FromBytes({0xA5, 0x00, 0x40, 0xB7, 0x43, 0x3A});
  EXPECT_EQ(upper, Near(1e11));
  // One step under 1e11, where neighbouring values are 2^-3 = 0.125 apart.
  Real48 below = FromBytes({0xA5, 0xFF, 0x3F, 0xB7, 0x43, 0x3A});
  EXPECT_EQ(below.ToDouble(), 1e11 - 0.125);
  EXPECT_EQ(FormatReal(upper, 11), " 1.0000000000E+11");
  EXPECT_EQ(FormatReal(below, 11), "100000000000");
  EXPECT_EQ(FormatReal(-below, 0), "-100000000000");
}

TEST(FormatRealTest, LowerThresholdIsIncludedInScientificForm) {
  // 1e-11 has no exact binary form, so the threshold is its nearest Real48. The neighbours differ
  // from it beyond the eleventh significant digit, so below prints the same text as lower, while
  // above switches to plain text and vanishes at 8 decimals.
  Real48 lower = FromBytes({0x5C, 0xCB, 0x0B, 0xFF, 0xEB, 0x2F});
  EXPECT_EQ(lower, Near(1e-11));
  Real48 above = FromBytes({0x5C, 0xCC, 0x0B, 0xFF, 0xEB, 0x2F});
  Real48 below = FromBytes({0x5C, 0xCA, 0x0B, 0xFF, 0xEB, 0x2F});
  EXPECT_EQ(FormatReal(lower, 11), " 1.0000000000E-11");
  EXPECT_EQ(FormatReal(-lower, 11), "-1.0000000000E-11");
  EXPECT_EQ(FormatReal(below, 11), " 1.0000000000E-11");
  EXPECT_EQ(FormatReal(above, 11), "0.00000000001");
  EXPECT_EQ(FormatReal(-above, 11), "-0.00000000001");
  EXPECT_EQ(FormatReal(above, 8), "0");
  EXPECT_EQ(FormatReal(Near(2e-11), 8), "0");
  EXPECT_EQ(FormatReal(Near(2e-11), 11), "0.00000000002");
}

}  // namespace
}  // namespace zorvel
