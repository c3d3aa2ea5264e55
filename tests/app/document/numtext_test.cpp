// Numbers read from texts and written as texts.
#include "document/numtext.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Runs StrToReal and StrToInteger over tables of texts, in two parameterised suites built alike.
// Each row gives a text, whether it must be accepted and the number expected in the output
// argument. The test bodies set that argument to 7 beforehand, and refused texts must bring it to
// 0, not leave it as it was.
struct RealCase {
  const char16_t* text;
  bool ok;
  double value;  // exact in Real48
};

// Empty, but TEST_P needs it: the fixture carries the row type that GetParam returns.
class StrToRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(StrToRealTest, ReadsOnlyOneDecimalNumber) {
  const RealCase& c = GetParam();
  arith::Real48 value = arith::Real48::FromExact(7);  // must be overwritten
  EXPECT_EQ(StrToReal(QString::fromUtf16(c.text), value), c.ok);
  // Compared without tolerance, which works because the expected values, such as 0.125, are exact
  // in binary.
  EXPECT_EQ(value.ToDouble(), c.value);
}

// The limits of the range differ: 1E-60 is too small for a Real48 and is accepted as 0, while 1E39
// is too large and is refused. Blanks may lead but not follow, and a digit must come before the
// point, so "1." passes and ".5" does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToRealTest,
    testing::Values(RealCase{u"3", true, 3}, RealCase{u"   -2.5", true, -2.5},
                    RealCase{u"+4", true, 4}, RealCase{u"1.5E3", true, 1500},
                    RealCase{u"125e-3", true, 0.125}, RealCase{u"2E+2", true, 200},
                    RealCase{u"1.", true, 1}, RealCase{u"1E-60", true, 0},
                    RealCase{u"-0", true, 0},
                    // invalid: value 0
                    RealCase{u"", false, 0}, RealCase{u"   ", false, 0},
                    RealCase{u"rien", false, 0}, RealCase{u"3,5", false, 0},
                    RealCase{u".5", false, 0}, RealCase{u"1 ", false, 0},
                    RealCase{u"1 2", false, 0}, RealCase{u"\t1", false, 0},
                    RealCase{u"1E", false, 0}, RealCase{u"2E+", false, 0},
                    RealCase{u"1E39", false, 0}, RealCase{u"0x10", false, 0},
                    RealCase{u"--1", false, 0}, RealCase{u"2*PI", false, 0},
                    RealCase{u"\uFF11", false, 0},   // fullwidth digit one
                    RealCase{u"3\u00E9", false, 0},  // 3é
                    RealCase{u"1\u00A0", false, 0}));

struct IntegerCase {
  const char16_t* text;
  bool ok;
  int16_t value;
};

class StrToIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(StrToIntegerTest, ReadsOnlyOneWholeNumberInRange) {
  const IntegerCase& c = GetParam();
  int16_t value = 7;
  EXPECT_EQ(StrToInteger(QString::fromUtf16(c.text), value), c.ok);
  EXPECT_EQ(value, c.value);
}

// A wrapped result would look like a plausible number: 70000 - 65536 is 4464. The row of twenty
// nines exceeds even 64 bits, so gathering digits in a wider integer must not overflow unnoticed
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntegerTest,
    testing::Values(IntegerCase{u"20", true, 20}, IntegerCase{u"  -5", true, -5},
                    IntegerCase{u"+7", true, 7}, IntegerCase{u"007", true, 7},
                    IntegerCase{u"32767", true, 32767}, IntegerCase{u"-32768", true, -32768},
                    // outside 16 bits: refused, not wrapped
                    IntegerCase{u"32768", false, 0}, IntegerCase{u"-32769", false, 0},
                    IntegerCase{u"70000", false, 0},
                    IntegerCase{u"99999999999999999999", false, 0},
                    IntegerCase{u"", false, 0}, IntegerCase{u"-", false, 0},
                    IntegerCase{u"+", false, 0}, IntegerCase{u"1.5", false, 0},
                    IntegerCase{u"5 ", false, 0}, IntegerCase{u"1E2", false, 0},
                    IntegerCase{u"0x1F", false, 0},
                    IntegerCase{u"\u0663", false, 0}));  // Arabic-Indic digit three

}  // namespace
