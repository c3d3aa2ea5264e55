// Slope, integral, many zeros, plateaus and the texts of the numbers.
#include <gtest/gtest.h>

#include "arith/decimal.h"
#include "engine_curve.h"

namespace {

using arith::Real48;

// The Real48 nearest v.
Real48 Value(arith::Extended v) { return arith::NarrowOrZero(v); }

// The difference is taken in double, not in Real48, so the check does not lean on the arithmetic
// it tests.
double Distance(Real48 a, Real48 b) {
  double d = a.ToDouble() - b.ToDouble();
  return d < 0 ? -d : d;
}

// From, To and Value are constant formulas, evaluated by Constant, so a bound can be "PI" and a
// result "5/18" without typing rounded decimals.
struct TIntegralCase {
  const char* Formula;
  const char* From;
  const char* To;
  const char* Value;  // nullptr: refused
};

class IntegralCases : public testing::TestWithParam<TIntegralCase> {};

TEST_P(IntegralCases, GivesTheKnownValueWithinItsEstimateOrRefuses) {
  const TIntegralCase& c = GetParam();
  TEngineCurve f(c.Formula);
  study::TIntegral r = study::Integral(f.Curve(), Constant(c.From), Constant(c.To));
  // A refusal has to come with a message as well. The early return keeps the null Value away from
  // Constant.
  if (!c.Value) {
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Message.empty());
    return;
  }
  ASSERT_TRUE(r.Ok) << r.Message;
  Real48 known = Constant(c.Value);
  // The estimate covers the true error (and the known value's own rounding),
  // and is honest: not more than a millionth of the value.
  EXPECT_LE(Distance(r.Value, known), r.Error.ToDouble() + known.Abs().ToDouble() * 0x1p-38)
      << study::ShortestText(r.Value) << " +- " << study::ShortestText(r.Error);
  // Without this upper limit a huge estimate would pass the check above. For the value 2 the
  // estimate may reach about 2E-6; the added 1e-12 keeps the limit above zero for tiny values.
  EXPECT_LE(r.Error.ToDouble(), 1e-6 * known.Abs().ToDouble() + 1e-12);
}

// Bounds may run backwards: X^2 from 3 to 0 gives -9. ABS(X-1/3) has a corner inside the range,
// with 1/18 to its left and 4/18 to its right. The refused cases have a pole inside or an
// undefined half. 1/X on -1..1 is among them because its two sides would cancel to a plausible 0.
INSTANTIATE_TEST_SUITE_P(Known, IntegralCases,
                         testing::Values(TIntegralCase{"SIN(X)", "0", "PI", "2"},
                                         TIntegralCase{"RAC(1-X^2)", "-1", "1", "PI/2"},
                                         TIntegralCase{"X^2", "3", "0", "-9"},
                                         TIntegralCase{"ENT(X)", "0", "3", "3"},
                                         TIntegralCase{"EXP(X)", "0", "1", "EXP(1)-1"},
                                         TIntegralCase{"RAC(X)", "0", "1", "2/3"},
                                         TIntegralCase{"ABS(X-1/3)", "0", "1", "5/18"},
                                         TIntegralCase{"SIN(1/X)", "0.05", "1", "0.5028396202159"},
                                         TIntegralCase{"1/RAC(X)", "1E-8", "1", "2-2E-4"},
                                         TIntegralCase{"1/X", "-1", "1", nullptr},
                                         TIntegralCase{"1/X", "-1", "2", nullptr},
                                         TIntegralCase{"1/X^2", "-1", "2", nullptr},
                                         TIntegralCase{"RAC(X)", "-1", "1", nullptr}));

// The slope of X^3 is 3*X^2, so 12 at 2, and the result also carries the curve's own value there,
// 8.
TEST(Slope, OfXCubedAtTwoIsTwelveWithinItsEstimate) {
  TEngineCurve f("X^3");
  study::TSlope s = study::Slope(f.Curve(), Value(2));
  ASSERT_TRUE(s.Ok);
  EXPECT_LE(Distance(s.Value, Value(12)), s.Error.ToDouble());
  EXPECT_LT(s.Error.ToDouble(), 1e-8);
  EXPECT_EQ(s.Y, Value(8));
  // The digits shown, read back, are 12 within the estimate.
  Real48 shown;
  ASSERT_EQ(arith::DecimalToReal48(study::TrustedText(s.Value, s.Error), &shown), arith::Narrowing::kOk);
  // Twice the estimate is allowed: the slope may be off by one estimate, and cutting its text to
  // the trusted digits may add up to another.
  EXPECT_LE(Distance(shown, Value(12)), 2 * s.Error.ToDouble()) << study::TrustedText(s.Value, s.Error);
}

TEST(Slope, OfSineIsCosineAndNoneWhereTheCurveEnds) {
  TEngineCurve f("SIN(X)");
  study::TSlope s = study::Slope(f.Curve(), Value(1));
  ASSERT_TRUE(s.Ok);
  // The extra 1e-12 leaves room for the rounding of COS(1) itself.
  EXPECT_LE(Distance(s.Value, Constant("COS(1)")), s.Error.ToDouble() + 1e-12);
  TEngineCurve root("RAC(X)");
  // At 0 the root has a value but no defined numbers to its left, and at -1 it has no value at
  // all. Both must be refused.
  EXPECT_FALSE(study::Slope(root.Curve(), Value(0)).Ok);
  EXPECT_FALSE(study::Slope(root.Curve(), Value(-1)).Ok);
}

TEST(Zeros, VeryManyAreCutAtTheLimitAndSaySo) {
  TEngineCurve f("SIN(1/X)");
  // 1/X runs from 200 to 2000 here and passes the multiples of PI from 64 to 636, hence 573. The
  // zeros lie closest near 0.0005, about 8E-7 apart, while the samples are 4.5E-8 apart, so none
  // is lost between samples.
  study::TSampled s = study::Sample(f.Curve(), Value(0.0005), Value(0.005), 100000);  // 573 zeros
  study::TFindings found = study::Zeros(s);
  EXPECT_TRUE(found.More);
  EXPECT_EQ(found.Results.size(), static_cast<size_t>(study::kMaxResults));
}

TEST(Extrema, StairsAndConstantsArePlateausNotSummits) {
  TEngineCurve stairs("ENT(X)"), constant("3");
  study::TFindings found = study::Extrema(study::Sample(stairs.Curve(), Value(-8), Value(8), 2000));
  ASSERT_EQ(found.Results.size(), 16u);  // -8..-7, ..., 7..8 less its end
  for (const auto& r : found.Results) EXPECT_EQ(r.Kind, study::TKind::kPlateau);
  // Eight plateaus lie below 0, so index 8 is the one from 0. It ends at the last Real48 number
  // before 1, because ENT(1) is already 1.
  EXPECT_EQ(found.Results[8].X1, Value(0));
  EXPECT_EQ(found.Results[8].X2, FromCount(CountOf(Value(1)) - 1));
  found = study::Extrema(study::Sample(constant.Curve(), Value(-8), Value(8), 2000));
  ASSERT_EQ(found.Results.size(), 1u);
  EXPECT_EQ(found.Results[0].X1, Value(-8));
  EXPECT_EQ(found.Results[0].X2, Value(8));
}

TEST(Extrema, AFlatTopIsOneSummitAtItsMiddle) {
  TEngineCurve f("SIN(X)");
  study::TFindings found = study::Extrema(study::Sample(f.Curve(), Value(1), Value(2), 2000));
  ASSERT_EQ(found.Results.size(), 1u);
  const study::TResult& top = found.Results[0];
  EXPECT_EQ(top.Y, Value(1));
  // SIN(X) is 1 over about 2E-6 around PI/2.
  EXPECT_GT(top.X2.ToDouble() - top.X1.ToDouble(), 1e-6);
  // The flat top reaches about 1E-6 to each side of PI/2, so reporting either of its ends as X
  // would fail here; only the middle is close enough.
  EXPECT_LT(Distance(top.X, Constant("PI/2")), 1e-11);
}

TEST(Texts, AreTheShortestThatReadBack) {
  struct {
    double Value;
    const char* Text;
  } cases[] = {{0, "0"}, {1, "1"}, {-0.5, "-0.5"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {123456, "123456"}};
  for (auto c : cases) {
    Real48 v;
    ASSERT_EQ(arith::DecimalToReal48(c.Text, &v), arith::Narrowing::kOk);
    EXPECT_EQ(study::ShortestText(v), c.Text);
  }
  // These numbers have long decimal expansions and cover very small and very large exponents.
  for (const char* text : {"RAC(2)", "PI", "-1/3", "1E-30/7", "2^120"}) {
    Real48 v = Constant(text), back;
    std::string shortest = study::ShortestText(v);
    ASSERT_EQ(arith::DecimalToReal48(shortest, &back), arith::Narrowing::kOk) << shortest;
    EXPECT_EQ(back, v) << shortest;
    // One significant digit fewer no longer reads back.
    std::string mantissa = shortest.substr(0, shortest.find('E'));
    int significant = 0;
    // A zero counts only after a nonzero digit, and the sign and the point are skipped: "-0.333"
    // has 3 significant digits, "1.05" has 3.
    for (char ch : mantissa) significant += (ch >= '1' && ch <= '9') || (ch == '0' && significant > 0);
    // Rounding starts from the exact digits of v, since rounding the shortest text again would
    // round twice.
    arith::DecimalDigits d = arith::RoundHalfUp(arith::ExactDigits(v), significant - 1);
    Real48 fewer;
    // Point is the power of ten for digits written after "0.": digits 314 with Point 1 give
    // 0.314E1, which is 3.14.
    std::string text = "0." + d.Digits + "E" + std::to_string(d.Point);
    ASSERT_EQ(arith::DecimalToReal48(text, &fewer), arith::Narrowing::kOk) << text;
    // The text is built without a sign, so -1/3 has to be compared by magnitude.
    EXPECT_NE(fewer.Abs(), v.Abs()) << shortest;
  }
}

// The last digit kept stands at the place of the estimate's first digit: 2e-9 keeps nine decimals,
// 0.004 keeps three and rounds PI to 3.142.
TEST(Texts, KeepOnlyTheTrustedDigits) {
  EXPECT_EQ(study::TrustedText(Constant("12.0000000031"), Value(2e-9)), "12.000000003");
  EXPECT_EQ(study::TrustedText(Constant("PI"), Value(0.004)), "3.142");
  // An estimate of zero sets no place to cut at, so the full shortest text is expected.
  EXPECT_EQ(study::TrustedText(Constant("PI"), Real48()), study::ShortestText(Constant("PI")));
}

}  // namespace
