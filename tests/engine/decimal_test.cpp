/*
 * Checks the conversions between Real48 and decimal text in both directions. On the way out,
 * ExactDigits expands a value in full, RoundHalfUp cuts an expansion, and FixedText lays a value
 * out with a given number of decimals. On the way in, DecimalToReal48 parses a text, rounds it to
 * a 40-bit significand with ties away from zero, and reports the outcome as a Narrowing. The last
 * test joins the two directions by feeding the digits of random values back to the parser. Random
 * inputs come from fixed seeds, so a failure repeats.
 */
#include "arith/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace arith {
namespace {

constexpr uint8_t kLargestBytes[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
constexpr uint8_t kPiBytes[6] = {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49};

const Real48 kSmallest = Real48::FromExact(std::ldexp(1.0, -128));
// Equal to (2 - 2^-39) * 2^126, the number that kLargestText writes out.
const Real48 kLargest = Real48::FromBytes(kLargestBytes);
const Real48 kPi = Real48::FromBytes(kPiBytes);
const Real48 kNearestTenth = Real48::FromExact(0.1000000000000227373675443232059478759765625);

// Exact decimal expansions of the range ends, and the ties just past them.
const char kSmallestText[] =
    "0.00000000000000000000000000000000000000293873587705571876992184134305561419454666389193021880377187926569604314"
    "863681793212890625";
const char kLargestText[] = "170141183460314489226776631181521715200";
// Halfway between kLargest and 2^127, which is out of range. Ties go away from zero, so this text
// overflows, while the integer one lower still reads as kLargest.
const char kAboveLargestTie[] = "170141183460391860479231967448702910464";  // (2 - 2^-40) * 2^126

// 1 + 2^-40, halfway between 1 and the next Real48 1 + 2^-39.
const std::string kTieAboveOne = "1.0000000000009094947017729282379150390625";
// One less in the last decimal puts it just under the tie, so it must read as 1.
const std::string kBelowTieAboveOne = "1.0000000000009094947017729282379150390624";

// The digits stand right after the decimal point and Point is the power of ten: "25@1" is 0.25 *
// 10^1 = 2.5. The sign does not show, so -2.5 gives the same text.
std::string Text(const DecimalDigits& d) { return d.Digits + "@" + std::to_string(d.Point); }

// Writes 2.5 as "0.25E1". The leading 0 is needed because the parser refuses a text that starts
// with a point, and the sign has to come from the value.
std::string ScientificText(Real48 value, const DecimalDigits& d) {
  return (value.IsNegative() ? "-0." : "0.") + d.Digits + "E" + std::to_string(d.Point);
}

TEST(ExactDigitsTest, KnownValues) {
  // Digits carry no trailing zeros, so 1e10 is a single 1 with Point 11, and zero has no digits at
  // all.
  struct Case { Real48 value; const char* expected; } cases[] = {
      {Real48(), "@0"},
      {Real48::FromExact(1), "1@1"},
      {Real48::FromExact(-2.5), "25@1"},
      {Real48::FromExact(0.125), "125@0"},
      {Real48::FromExact(1e10), "1@11"},
      {kNearestTenth, "1000000000000227373675443232059478759765625@0"},
      {kPi, "314159265358830452896654605865478515625@1"},
      {kSmallest,
       "293873587705571876992184134305561419454666389193021880377187926569604314863681793212890625@-38"},
      {kLargest, "1701411834603144892267766311815217152@39"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(ExactDigits(c.value)), c.expected) << c.value.ToDouble();
}

TEST(RoundHalfUpTest, KeepsDigitsWithCarry) {
  // The count kept runs from the first digit and may be zero or negative. Cutting 0.00095 ("95",
  // Point -3) at two decimals keeps -3 + 2 = -1 digits, so the 9 is not the digit that decides and
  // the result is zero.
  struct Case { const char* digits; int point; int kept; const char* expected; } cases[] = {
      {"125", 0, 2, "13@0"},   // a dropped 5 raises
      {"124", 0, 2, "12@0"},
      {"1951", 1, 2, "2@1"},   // carry, trailing zero dropped
      {"999", 0, 2, "1@1"},    // carry into a new digit raises Point
      {"5", 0, 0, "1@1"},      // nothing kept but the carry
      {"4", 0, 0, "@0"},
      {"95", -3, -1, "@0"},    // the first dropped digit is a leading zero
      {"12", 2, 5, "12@2"},    // nothing to drop
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(RoundHalfUp({c.digits, c.point}, c.kept)), c.expected) << c.digits << " " << c.kept;
  }
}

TEST(FixedTextTest, RoundsHalfUpOnExactDigits) {
  // FromExact is given values that fit 40 bits; others, such as 9.996, are narrowed first. A
  // negative count of decimals acts as 0.
  struct Case { Real48 value; int decimals; const char* expected; } cases[] = {
      {Real48::FromExact(0.125), 2, "0.13"},
      {NarrowOrZero(-0.001), 2, "-0.00"},  // the sign stays on a value that rounds to zero
      {Real48::FromExact(1.25), 2, "1.25"},
      {Real48::FromExact(7), 0, "7"},
      {Real48::FromExact(0.5), 0, "1"},
      {Real48::FromExact(-1.5), 0, "-2"},
      {NarrowOrZero(0.4), 0, "0"},
      {NarrowOrZero(9.996), 2, "10.00"},
      {NarrowOrZero(123.456), 1, "123.5"},
      {Real48(), 3, "0.000"},
      {Real48::FromExact(std::ldexp(1.0, 100)), 0, "1267650600228229401496703205376"},
      {kSmallest, 3, "0.000"},
      {kNearestTenth, 20, "0.10000000000002273737"},  // digits beyond the double's reach
      {Real48::FromExact(7), -2, "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.expected) << c.value.ToDouble();
}

TEST(FixedTextTest, KeepsAtMostTheSignificantDigitsAsked) {
  // The tighter of the two limits decides where rounding falls, and zeros fill the decimals still
  // asked for: 123.456 with 4 significant digits becomes 123.5, then "123.50".
  struct Case { Real48 value; int decimals, significant; const char* expected; } cases[] = {
      {NarrowOrZero(123.456), 2, 4, "123.50"},
      {NarrowOrZero(-123.456), 2, 3, "-123.00"},
      {NarrowOrZero(999.5), 1, 3, "1000.0"},  // the carry adds a place
      {NarrowOrZero(0.0012345), 6, 2, "0.001200"},  // leading zeros are not significant
      {NarrowOrZero(0.0012345), 6, 9, "0.001235"},
      {NarrowOrZero(-0.004), 2, 1, "-0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals, c.significant), c.expected) << c.value.ToDouble();
  }
}

TEST(DecimalToReal48Test, AcceptsOnlyTheWholeNumberForm) {
  // Digits are required before the point but not after it, and an exponent needs at least one
  // digit.
  const char* valid[] = {"1", "+1", "-1", "1.", "1.5", "1e3", "1E+3", "1E-3", "00012.50", "0", "-0.0E0"};
  for (const char* text : valid) {
    Real48 r;
    EXPECT_EQ(DecimalToReal48(text, &r), Narrowing::kOk) << text;
  }
  const char* invalid[] = {"", ".5", "-.5", "1.5.", "1E", "1E+", "E5", "1 ", " 1", "1,5", "--1", "1e3.5", "0x10", "+"};
  for (const char* text : invalid) {
    // Starts from a recognisable value to show that a refused text leaves the output untouched.
    Real48 r = kPi;
    EXPECT_EQ(DecimalToReal48(text, &r), Narrowing::kInvalid) << text;
    EXPECT_EQ(r, kPi) << text;
  }
}

// Whole numbers of up to 12 digits take a short way; they must read as the
// same number written with a decimal point does, and so must longer ones
// (2^40 + 1 and above round).
TEST(DecimalToReal48Test, WholeNumbersReadAsTheirDecimalForm) {
  std::mt19937_64 rng(3);
  std::vector<std::string> texts = {"0", "007", "999999999999", "1099511627775", "1099511627777", "9999999999999"};
  // The remainder is taken before the shift, so values stay below 10^15 and the shift of 0 to 49
  // bits spreads their lengths from one digit to fifteen.
  for (int i = 0; i < 2000; ++i) texts.push_back(std::to_string(rng() % 1000000000000000ULL >> (rng() % 50)));
  for (const std::string& text : texts) {
    Real48 whole, decimal;
    ASSERT_EQ(DecimalToReal48(text, &whole), Narrowing::kOk) << text;
    ASSERT_EQ(DecimalToReal48(text + ".0", &decimal), Narrowing::kOk) << text;
    EXPECT_EQ(whole.ToDouble(), decimal.ToDouble()) << text;
  }
}

TEST(DecimalToReal48Test, RoundsCorrectlyWithTiesAwayFromZero) {
  // The distance between neighbouring Real48 values from 1 up to 2.
  const Extended one = 1.0, ulp = 0x1p-39;
  // The 300 extra digits check that a digit far behind a tie still decides. For 2^40 + 1 the
  // neighbours are 2^40 and 2^40 + 2, and the tie goes up, where rounding to even would go down.
  // Results too small for the range are zero with kOk, not an error.
  struct Case { std::string text; Extended expected; } cases[] = {
      {kTieAboveOne, one + ulp},
      {"-" + kTieAboveOne, -(one + ulp)},
      {kBelowTieAboveOne, one},
      {kTieAboveOne + std::string(300, '0') + "1", one + ulp},
      {kBelowTieAboveOne + std::string(300, '9'), one},
      {"1099511627777", 1099511627778.0},  // 2^40 + 1: an integer tie
      {"1099511627779", 1099511627780.0},
      {"0.1", 0.1000000000000227373675443232059478759765625},
      {"100E-2", one},
      {"0.00000000000000000000000000000000000000001E41", one},
      {"0E999999999999999999999", 0.0},
      {"1E-60", 0.0},
      {"1E-99999999999999999999", 0.0},
      {kSmallestText, 0x1p-128},
      {kLargestText, std::ldexp(2.0 - 0x1p-39, 126)},
      {"170141183460391860479231967448702910463", std::ldexp(2.0 - 0x1p-39, 126)},
      // 2^-128 (1 - 2^-41) is a tie that rounds up to the smallest value;
      // 2^-128 (1 - 2^-40) is a Real48 significand below the range.
      {"2.9387358770543823875667952452325439263130881509908112053318267413470621798907377328084126848206647508732203277"
       "759253978729248046875E-39",
       0x1p-128},
      {"2.938735877053046005211749147409473658079512410051403606891774216998081211144657533487919119641329501746440655"
       "551850795745849609375E-39",
       0.0},
  };
  for (const Case& c : cases) {
    Real48 r;
    ASSERT_EQ(DecimalToReal48(c.text, &r), Narrowing::kOk) << c.text;
    EXPECT_EQ(r.Widen(), c.expected) << c.text;
  }
}

TEST(DecimalToReal48Test, ReportsOverflowAboveTheRange) {
  // The range ends near 1.7014E38, so 2E38 is already past it, with either sign.
  const char* cases[] = {"2E38", "1E39", "-2E38", kAboveLargestTie, "1E99999999999999999999"};
  for (const char* text : cases) {
    Real48 r = kPi;
    EXPECT_EQ(DecimalToReal48(text, &r), Narrowing::kOverflow) << text;
    EXPECT_EQ(r, kPi) << text;
  }
  Real48 r;
  ASSERT_EQ(DecimalToReal48("1E38", &r), Narrowing::kOk);
  // Neighbouring values near 1E38 are 2^87, about 1.5E26, apart, so the tolerance is some six
  // steps.
  EXPECT_NEAR(r.ToDouble(), 1e38, 1e27);
}

// The lowest byte holds the exponent, and zero there means the value zero. Setting its low bit
// rules that out and leaves the odd exponent bytes, from 1 to 255, with random significand and
// sign.
Real48 RandomReal48(std::mt19937_64& rng) {
  uint64_t bits = rng();
  uint8_t bytes[6];
  for (int k = 0; k < 6; ++k) bytes[k] = static_cast<uint8_t>(bits >> (8 * k));
  bytes[0] |= 1;  // not zero
  return Real48::FromBytes(bytes);
}

TEST(DecimalToReal48Test, RoundTripsExactAndFourteenDigitTexts) {
  std::mt19937_64 rng(48);
  for (int i = 0; i < 50000; ++i) {
    Real48 value = RandomReal48(rng);
    DecimalDigits exact = ExactDigits(value);
    Real48 back;
    ASSERT_EQ(DecimalToReal48(ScientificText(value, exact), &back), Narrowing::kOk) << ScientificText(value, exact);
    ASSERT_EQ(back, value) << ScientificText(value, exact);
    // 14 significant digits always single out a 40-bit significand.
    DecimalDigits shortened = RoundHalfUp(exact, 14);
    // Fourteen digits suffice because 10^13 exceeds 2^40, about 1.1 * 10^12, so decimal steps are
    // finer than binary ones; 10^12 would fall short.
    ASSERT_EQ(DecimalToReal48(ScientificText(value, shortened), &back), Narrowing::kOk);
    ASSERT_EQ(back, value) << ScientificText(value, shortened);
  }
}

}  // namespace
}  // namespace arith
