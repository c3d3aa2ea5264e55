/*
 * Checks the Real48 arithmetic primitives: the value each returns and the code it leaves in
 * CalcError. Tables of cases cover failures, exact results and degree mode, and random tests
 * compare the fast double and integer routines with the library's rounding or with extended
 * arithmetic followed by Narrow. A primitive sets a code on failure but does not clear an earlier
 * one, so the helpers clear CalcError around their calls. Angle mode and random state are global
 * too, and the fixture restores them on both sides of each test.
 */
#include "arith/primitives.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "arith/calc_error.h"
#include "arith/narrow_fast.h"
#include "arith/whole_fast.h"

namespace arith {
namespace {

// The Real48 nearest to a decimal literal.
Real48 R(double x) { return NarrowOrZero(x); }

Real48 FromHex(std::array<uint8_t, 6> bytes) { return Real48::FromBytes(bytes.data()); }

// Comparing bytes checks the stored form and not just the numeric value.
std::array<uint8_t, 6> BytesOf(Real48 r) {
  std::array<uint8_t, 6> bytes{};
  r.ToBytes(bytes.data());
  return bytes;
}

// Written as bytes rather than through R, so these expected values do not depend on the narrowing
// being tested.
const Real48 kPi = FromHex({0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
const Real48 kHalfPi = FromHex({0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
const Real48 kMinusHalfPi = FromHex({0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9});
const Real48 k180 = FromHex({0x88, 0, 0, 0, 0, 0x34});
const Real48 k90 = FromHex({0x87, 0, 0, 0, 0, 0x34});
const Real48 kMinus90 = FromHex({0x87, 0, 0, 0, 0, 0xB4});

// A random Real48 with 40 random significant bits and a binary exponent in
// [min_exp, max_exp].
Real48 RandomReal48(std::mt19937_64& rng, int min_exp, int max_exp) {
  // Bit 39 is forced on and the 39 bits below it are random, which puts the significand in [2^39,
  // 2^40).
  uint64_t significand = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
  // The added 1 makes max_exp itself reachable.
  int e = min_exp + static_cast<int>(rng() % static_cast<uint64_t>(max_exp - min_exp + 1));
  // Dividing by 2^39 brings the significand into [1, 2), so the magnitude lies in [2^e, 2^(e+1)).
  double x = std::ldexp(static_cast<double>(significand), e - 39);
  // With 40 significant bits the value already fits a Real48, as FromExact needs.
  return Real48::FromExact((rng() & 1) ? -x : x);
}

// Every test starts from the state of a freshly loaded engine and leaves it so.
class PrimitivesTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps out what tests without this fixture may have left in
  // the globals.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CalcError = rcNone;
    LastCalcError = rcNone;
    DegreeMode = 0;
    RandomState = 0;
  }
};

// One call of a primitive, the code that stands after it and the value it
// returns: exactly when tolerance is 0, within tolerance otherwise.
struct TCase {
  const char* label;
  int16_t degree_mode;
  // A plain function pointer, which a lambda without captures converts to; the call waits until
  // CheckCases has set the code and the mode.
  Real48 (*call)();
  int16_t code;
  double value;
  double tolerance;
};

// Runs each case from a clear code and its own angle mode, then checks code and value together.
// Tables may therefore list their cases in any order.
void CheckCases(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    // Primitives do not clear an earlier code, so without this a failure would be seen again in
    // the cases after it.
    CalcError = rcNone;
    DegreeMode = c.degree_mode;
    Real48 r = c.call();
    EXPECT_EQ(CalcError, c.code) << c.label;
    if (c.tolerance == 0) {
      EXPECT_EQ(r.ToDouble(), c.value) << c.label;
    } else {
      EXPECT_NEAR(r.ToDouble(), c.value, c.tolerance) << c.label;
    }
  }
}

constexpr double kPiDouble = 3.1415926535883045;  // the Real48 nearest to pi

TEST_F(PrimitivesTest, ConstantsHaveTheirBytes) {
  EXPECT_EQ(BytesOf(PiValue()), BytesOf(kPi));
  EXPECT_EQ(BytesOf(HalfPiValue()), BytesOf(kHalfPi));
  // Ties the decimal constant to the bytes, because the tables below use it as an exact expected
  // value.
  EXPECT_EQ(kPi.ToDouble(), kPiDouble);
}

TEST_F(PrimitivesTest, FailuresRecordTheirCodeAndValue) {
  // A step that fails mostly gives 0 and the later steps go on from there. For FnCos of 1E38
  // degrees, the conversion overflows at 1E38 times pi and gives 0, whose cosine is the expected
  // 1. For (1E-20)^-2, the square 1E-40 drops to zero without a failure, so it is the division
  // that records the code.
  CheckCases({
      {"OpAdd overflow", 0, [] { return OpAdd(R(1e38), R(1e38)); }, rcOverflow, 0, 0},
      {"OpSub overflow", 0, [] { return OpSub(R(-1e38), R(1e38)); }, rcOverflow, 0, 0},
      {"OpMul overflow", 0, [] { return OpMul(R(2e19), R(1e19)); }, rcOverflow, 0, 0},
      {"OpDiv overflow", 0, [] { return OpDiv(R(1e38), R(0.25)); }, rcOverflow, 0, 0},
      {"OpDiv 1/0", 0, [] { return OpDiv(R(1), R(0)); }, rcZeroDivide, 0, 0},
      {"OpDiv 0/0", 0, [] { return OpDiv(R(0), R(0)); }, rcZeroDivide, 0, 0},
      {"FnLn 0", 0, [] { return FnLn(R(0)); }, rcInvalidOp, 0, 0},
      {"FnLn -1", 0, [] { return FnLn(R(-1)); }, rcInvalidOp, 0, 0},
      {"FnRac -1", 0, [] { return FnRac(R(-1)); }, rcInvalidOp, 0, 0},
      {"FnArrondi 1E10", 0, [] { return FnArrondi(R(1e10)); }, rcInvalidOp, 0, 0},
      {"FnArrondi -1E10", 0, [] { return FnArrondi(R(-1e10)); }, rcInvalidOp, 0, 0},
      {"FnArrondi 2147483647.5 rounds to 2^31", 0, [] { return FnArrondi(R(2147483647.5)); }, rcInvalidOp, 0, 0},
      {"FnArrondi -2147483649", 0, [] { return FnArrondi(R(-2147483649.0)); }, rcInvalidOp, 0, 0},
      {"FnLog 0", 0, [] { return FnLog(R(0)); }, rcInvalidOp, 0, 0},
      {"FnLog -5", 0, [] { return FnLog(R(-5)); }, rcInvalidOp, 0, 0},
      {"FnExp 89", 0, [] { return FnExp(R(89)); }, rcOverflow, 0, 0},
      {"FnExp 1E38", 0, [] { return FnExp(R(1e38)); }, rcOverflow, 0, 0},
      {"FnSh 100", 0, [] { return FnSh(R(100)); }, rcOverflow, 0, 0},
      {"FnSh -100", 0, [] { return FnSh(R(-100)); }, rcOverflow, 0, 0},
      {"FnCh 100", 0, [] { return FnCh(R(100)); }, rcOverflow, 0, 0},
      {"FnCh -100", 0, [] { return FnCh(R(-100)); }, rcOverflow, 0, 0},
      {"FnTh 100", 0, [] { return FnTh(R(100)); }, rcZeroDivide, 0, 0},
      {"FnTh -100", 0, [] { return FnTh(R(-100)); }, rcZeroDivide, 0, 0},
      // e^-88.5 is still a Real48: the difference and the sum are -e^-88.5 and
      // e^-88.5, and their quotient stands with the overflow of e^88.5.
      {"FnTh 88.5", 0, [] { return FnTh(R(88.5)); }, rcOverflow, -1, 0},
      {"FnTh -88.5", 0, [] { return FnTh(R(-88.5)); }, rcOverflow, 1, 0},
      {"FnCar 2E19", 0, [] { return FnCar(R(2e19)); }, rcOverflow, 0, 0},
      {"FnSin 1E38 degrees", 1, [] { return FnSin(R(1e38)); }, rcOverflow, 0, 0},
      {"FnSin -6E37 degrees", 1, [] { return FnSin(R(-6e37)); }, rcOverflow, 0, 0},
      {"FnCos 1E38 degrees", 1, [] { return FnCos(R(1e38)); }, rcOverflow, 1, 0},
      {"FnTan 1E38 degrees", 1, [] { return FnTan(R(1e38)); }, rcOverflow, 0, 0},
      {"FnArcSin 2", 0, [] { return FnArcSin(R(2)); }, rcZeroDivide, 0, 0},
      {"FnArcSin -1.5", 0, [] { return FnArcSin(R(-1.5)); }, rcZeroDivide, 0, 0},
      {"FnArcCos 2", 0, [] { return FnArcCos(R(2)); }, rcInvalidOp, 0, 0},
      {"FnArcCos -2", 0, [] { return FnArcCos(R(-2)); }, rcInvalidOp, kPiDouble, 0},
      {"FnArcCos -2 degrees", 1, [] { return FnArcCos(R(-2)); }, rcInvalidOp, 180, 0},
      {"FnArgCh 0.5", 0, [] { return FnArgCh(R(0.5)); }, rcInvalidOp, -0.69314718056, 1e-11},
      {"FnArgCh 0", 0, [] { return FnArgCh(R(0)); }, rcInvalidOp, 0, 0},
      {"FnArgCh -3", 0, [] { return FnArgCh(R(-3)); }, rcInvalidOp, 0, 0},
      {"FnArgTh 1", 0, [] { return FnArgTh(R(1)); }, rcInvalidOp, 0, 0},
      {"FnArgTh -1", 0, [] { return FnArgTh(R(-1)); }, rcInvalidOp, 0, 0},
      {"FnArgTh 2", 0, [] { return FnArgTh(R(2)); }, rcInvalidOp, 0, 0},
      {"OpPower 0^-1", 0, [] { return OpPower(R(0), R(-1)); }, rcZeroDivide, 0, 0},
      {"OpPower 0^-99", 0, [] { return OpPower(R(0), R(-99)); }, rcZeroDivide, 0, 0},
      {"OpPower 0^0.5", 0, [] { return OpPower(R(0), R(0.5)); }, rcInvalidOp, 1, 0},
      {"OpPower (-8)^(1/3)", 0, [] { return OpPower(R(-8), OpDiv(R(1), R(3))); }, rcInvalidOp, 1, 0},
      {"OpPower (-2)^100", 0, [] { return OpPower(R(-2), R(100)); }, rcInvalidOp, 1, 0},
      {"OpPower 0^100", 0, [] { return OpPower(R(0), R(100)); }, rcInvalidOp, 1, 0},
      {"OpPower 10^39", 0, [] { return OpPower(R(10), R(39)); }, rcOverflow, 0, 0},
      {"OpPower (1E20)^-2", 0, [] { return OpPower(R(1e20), R(-2)); }, rcOverflow, 0, 0},
      {"OpPower (1E-20)^-2", 0, [] { return OpPower(R(1e-20), R(-2)); }, rcZeroDivide, 0, 0},
      {"OpPower 1E20^1E20", 0, [] { return OpPower(R(1e20), R(1e20)); }, rcOverflow, 0, 0},
  });
}

// From about 1.3E19 on, the square inside these built-ins overflows and gives
// 0; their remaining steps run on that 0.
TEST_F(PrimitivesTest, HugeArgumentsFailInTheSquareAndRunTheRemainingSteps) {
  // The largest Real48 is just under 2^127, about 1.7E38, and 1.3E19 squared is already close to
  // it; 1E20 squared is 1E40. The value expected in each row is what the rest of the formula makes
  // of a zero square.
  CheckCases({
      {"FnArcSin 1E20", 0, [] { return FnArcSin(R(1e20)); }, rcOverflow, kHalfPi.ToDouble(), 0},
      {"FnArcSin 1E20 degrees", 1, [] { return FnArcSin(R(1e20)); }, rcOverflow, 90, 1e-9},
      {"FnArcCos 1E20", 0, [] { return FnArcCos(R(1e20)); }, rcOverflow, 1e-20, 1e-31},
      {"FnArcCos -1E20", 0, [] { return FnArcCos(R(-1e20)); }, rcOverflow, kPiDouble, 0},
      // ln(X + 1) = ln X instead of ln(2X).
      {"FnArgSh 1E20", 0, [] { return FnArgSh(R(1e20)); }, rcOverflow, 46.0517018599, 1e-9},
      {"FnArgSh -1E20", 0, [] { return FnArgSh(R(-1e20)); }, rcOverflow, -46.0517018599, 1e-9},
      // The root of -1 fails after the square: code 1, value ln X.
      {"FnArgCh 1E20", 0, [] { return FnArgCh(R(1e20)); }, rcInvalidOp, 46.0517018599, 1e-9},
  });
}

TEST_F(PrimitivesTest, ValuesWithoutFailure) {
  // A tolerance of 0 asks for the exact Real48. The degree rows keep the error of the rounded pi:
  // the cosine of 90 degrees is 7.44e-13 rather than 0, so the tangent is about 1 / 7.44e-13 =
  // 1.34e12 and not a failure.
  CheckCases({
      {"RAC 0", 0, [] { return FnRac(R(0)); }, rcNone, 0, 0},
      {"RAC 2.25", 0, [] { return FnRac(R(2.25)); }, rcNone, 1.5, 0},
      {"LOG 1000", 0, [] { return FnLog(R(1000)); }, rcNone, 3, 0},
      {"LOG 100", 0, [] { return FnLog(R(100)); }, rcNone, 2, 0},
      {"EXP 88", 0, [] { return FnExp(R(88)); }, rcNone, 1.6516e38, 1e34},
      {"EXP -89 flushes to zero", 0, [] { return FnExp(R(-89)); }, rcNone, 0, 0},
      {"EXP -1E38 flushes to zero", 0, [] { return FnExp(R(-1e38)); }, rcNone, 0, 0},
      {"CAR 1E19", 0, [] { return FnCar(R(1e19)); }, rcNone, 1e38, 1e26},
      {"CAR -3", 0, [] { return FnCar(R(-3)); }, rcNone, 9, 0},
      {"product below the range is zero", 0, [] { return OpMul(R(1e-20), R(1e-20)); }, rcNone, 0, 0},
      {"ABS -3", 0, [] { return FnAbs(R(-3)); }, rcNone, 3, 0},
      {"NEG 2", 0, [] { return OpNeg(R(2)); }, rcNone, -2, 0},
      {"ARCSIN 1", 0, [] { return FnArcSin(R(1)); }, rcNone, kHalfPi.ToDouble(), 0},
      {"ARCSIN -1", 0, [] { return FnArcSin(R(-1)); }, rcNone, kMinusHalfPi.ToDouble(), 0},
      {"ARCSIN 0", 0, [] { return FnArcSin(R(0)); }, rcNone, 0, 0},
      {"ARCCOS 0", 0, [] { return FnArcCos(R(0)); }, rcNone, kHalfPi.ToDouble(), 0},
      {"ARCCOS 1", 0, [] { return FnArcCos(R(1)); }, rcNone, 0, 0},
      {"ARCCOS -1", 0, [] { return FnArcCos(R(-1)); }, rcNone, kPiDouble, 0},
      {"ARCTAN 1", 0, [] { return FnArcTan(R(1)); }, rcNone, 0.785398163397, 1e-11},
      {"TAN 0.5", 0, [] { return FnTan(R(0.5)); }, rcNone, 0.546302489844, 1e-11},
      {"ARGSH 1", 0, [] { return FnArgSh(R(1)); }, rcNone, 0.88137358702, 1e-11},
      {"ARGSH -1", 0, [] { return FnArgSh(R(-1)); }, rcNone, -0.88137358702, 1e-11},
      {"ARGCH 1", 0, [] { return FnArgCh(R(1)); }, rcNone, 0, 0},
      {"ARGCH 2", 0, [] { return FnArgCh(R(2)); }, rcNone, 1.31695789692, 1e-11},
      {"ARGTH 0", 0, [] { return FnArgTh(R(0)); }, rcNone, 0, 0},
      {"ARGTH 0.5", 0, [] { return FnArgTh(R(0.5)); }, rcNone, 0.549306144334, 1e-11},
      {"TH 10", 0, [] { return FnTh(R(10)); }, rcNone, 0.9999999959, 1e-10},
      {"SH 1", 0, [] { return FnSh(R(1)); }, rcNone, 1.17520119364, 1e-11},
      {"CH 1", 0, [] { return FnCh(R(1)); }, rcNone, 1.54308063482, 1e-11},
      {"SIN 180 degrees", 1, [] { return FnSin(R(180)); }, rcNone, 1.49e-12, 0.005e-12},
      {"COS 90 degrees", 1, [] { return FnCos(R(90)); }, rcNone, 7.44e-13, 0.005e-13},
      {"TAN 90 degrees", 1, [] { return FnTan(R(90)); }, rcNone, 1.34e12, 0.005e12},
      {"SIN 30 degrees", 1, [] { return FnSin(R(30)); }, rcNone, 0.5, 1e-11},
      {"ARCSIN 1 degrees", 1, [] { return FnArcSin(R(1)); }, rcNone, k90.ToDouble(), 0},
      {"ARCSIN -1 degrees", 1, [] { return FnArcSin(R(-1)); }, rcNone, kMinus90.ToDouble(), 0},
      {"ARCSIN 0.5 degrees", 1, [] { return FnArcSin(R(0.5)); }, rcNone, 30.00000000003, 0.5e-11},
      {"ARCCOS -1 degrees", 1, [] { return FnArcCos(R(-1)); }, rcNone, k180.ToDouble(), 0},
      {"ARCCOS 0 degrees", 1, [] { return FnArcCos(R(0)); }, rcNone, k90.ToDouble(), 0},
      {"ARCTAN 1 degrees", 1, [] { return FnArcTan(R(1)); }, rcNone, 45, 1e-9},
  });
}

TEST_F(PrimitivesTest, WholePartsAndRounding) {
  // From 2^39 on, a 40-bit significand has no room for a fraction; big - 0.5 is the largest Real48
  // that still has one.
  const double big = std::ldexp(1.0, 39);
  struct Row {
    // ENT rounds down while FRAC drops the whole part towards zero, so the two do not add up to x
    // for negative fractions: -2.5 gives -3 and -0.5. The rows with 2.7 derive frac from the
    // rounded Real48, because 2.7 has no exact form.
    double x, ent, frac;
  } rows[] = {
      {2.7, 2, R(2.7).ToDouble() - 2},
      {-2.7, -3, R(-2.7).ToDouble() + 2},
      {-3, -3, 0},
      {0, 0, 0},
      {3, 3, 0},
      {-2.5, -3, -0.5},
      {-0.25, -1, -0.25},
      {big - 0.5, big - 1, 0.5},
      {-(big - 0.5), -big, -0.5},
      {1e20, 1e20, 0},
      {-1e20, -1e20, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FnEnt(R(row.x)), R(row.ent)) << row.x;
    EXPECT_EQ(FnFrac(R(row.x)), R(row.frac)) << row.x;
  }
  struct Rounded {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last rows stay inside the
    // 32-bit range once rounded, as -2147483648.5 does by going to -2147483648.
    double x, r;
  } rounded[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {-0.5, 0}, {1.5, 2}, {2.4999, 2}, {-3.7, -4},
      {2147483646.5, 2147483646}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648.0},
  };
  for (const Rounded& c : rounded) {
    EXPECT_EQ(FnArrondi(R(c.x)).ToDouble(), c.r) << c.x;
  }
  // One check covers every call above, because a code recorded by any of them would still stand.
  EXPECT_EQ(CalcError, rcNone);
}

TEST_F(PrimitivesTest, WholeNumberPowersAreProducts) {
  // Whole exponents below 100 multiply, which is why a negative base works here: (-2)^3 is -8,
  // while a logarithm of -2 would fail. Powers of two stay exact up to 2^99, but 10^38 gathers
  // rounding at each product, hence 1.0000000000015e38.
  CheckCases({
      {"2^10", 0, [] { return OpPower(R(2), R(10)); }, rcNone, 1024, 0},
      {"2^-2", 0, [] { return OpPower(R(2), R(-2)); }, rcNone, 0.25, 0},
      {"0^0", 0, [] { return OpPower(R(0), R(0)); }, rcNone, 1, 0},
      {"(-7)^0", 0, [] { return OpPower(R(-7), R(0)); }, rcNone, 1, 0},
      {"(-2)^3", 0, [] { return OpPower(R(-2), R(3)); }, rcNone, -8, 0},
      {"(-2)^-3", 0, [] { return OpPower(R(-2), R(-3)); }, rcNone, -0.125, 0},
      {"(-2)^99", 0, [] { return OpPower(R(-2), R(99)); }, rcNone, -std::ldexp(1.0, 99), 0},
      {"10^38", 0, [] { return OpPower(R(10), R(38)); }, rcNone, 1.0000000000015e38, 1e25},
  });
}

TEST_F(PrimitivesTest, OtherPowersGoThroughTheLogarithm) {
  Real48 root2 = OpPower(R(2), R(0.5));
  EXPECT_NEAR(root2.ToDouble(), 1.4142135623733, 1e-13);
  // Exact equality holds because the expected value rounds to Real48 after each of the same three
  // steps.
  EXPECT_EQ(root2, FnExp(OpMul(R(0.5), FnLn(R(2)))));
  // 100 is not below the limit of the product path: the result is not 2^100.
  Real48 p = OpPower(R(2), R(100));
  EXPECT_NEAR(p.ToDouble(), 1.2676506e30, 1e23);
  // 2^100 is itself a Real48, so getting it exactly would mean that the product path had been
  // taken.
  EXPECT_NE(p.ToDouble(), std::ldexp(1.0, 100));
  // A result below the range becomes zero without failure.
  EXPECT_EQ(OpPower(R(2), R(-200)).ToDouble(), 0);
  EXPECT_EQ(CalcError, rcNone);
}

TEST_F(PrimitivesTest, PrimitivesNeverClearAnEarlierCode) {
  CalcError = rcOverflow;
  // A pending code changes nothing in the result: each primitive computes as usual.
  EXPECT_EQ(OpAdd(R(1), R(2)).ToDouble(), 3);
  EXPECT_EQ(FnSin(R(0)).ToDouble(), 0);
  EXPECT_EQ(CalcError, rcOverflow);
  // A later failure overwrites it.
  FnLn(R(0));
  EXPECT_EQ(CalcError, rcInvalidOp);
}

TEST_F(PrimitivesTest, AngleConversionsGoThroughTheRoundedPi) {
  // 180 degrees must come back as pi bit for bit, and the reverse as exactly 180.
  EXPECT_EQ(BytesOf(DegToRad(R(180))), BytesOf(kPi));
  EXPECT_EQ(RadToDeg(kPi).ToDouble(), 180);
  EXPECT_EQ(CalcError, rcNone);
  // The product with pi comes before the division: 1E38 * pi is about 3.1E38 and overflows,
  // although the final 1.7E36 would fit.
  EXPECT_EQ(DegToRad(R(1e38)).ToDouble(), 0);
  EXPECT_EQ(CalcError, rcOverflow);
  CalcError = rcNone;
  // Radians are used as they are.
  EXPECT_NEAR(FnSin(R(30)).ToDouble(), -0.988031624093, 1e-11);
}

TEST_F(PrimitivesTest, HasardDrawsTheSameSequenceAfterEveryLoad) {
  const double draws[] = {0.5000000002328306, 0.5313799395225942, 0.3610484672244638};
  // Each numerator is the random state after the draw with its top bit flipped: state 1 gives
  // 2147483649, and the final state 3698175007 gives 1550691359.
  const double numerators[] = {2147483649.0, 2282259462.0, 1550691359.0};
  for (int i = 0; i < 3; ++i) {
    Real48 u = FnHasard(R(1));
    // Exact, because a 32-bit numerator over 2^32 fits the 40 bits of a Real48.
    EXPECT_EQ(u.ToDouble(), numerators[i] / 4294967296.0) << i;
    EXPECT_NEAR(u.ToDouble(), draws[i], 1e-16) << i;
  }
  EXPECT_EQ(RandomState, 3698175007u);
}

TEST_F(PrimitivesTest, HasardScalesItsArgumentAndAlwaysAdvances) {
  EXPECT_EQ(FnHasard(R(0)).ToDouble(), 0);
  // Multiplying by 0 hides the draw but still uses it up, so the next call gets the second number
  // of the sequence.
  EXPECT_EQ(RandomState, 1u);
  // The draw is rounded to Real48 first and the product with the argument is rounded once more.
  EXPECT_EQ(FnHasard(R(10)), OpMul(R(10), R(2282259462.0 / 4294967296.0)));
  EXPECT_EQ(FnHasard(R(-1e38)), OpMul(R(-1e38), R(1550691359.0 / 4294967296.0)));
}

// The whole-part helpers against the library's rounding, on Real48 values of
// every scale around the point where all of them become whole.
TEST(WholeFastTest, MatchesLibraryRoundingOnMillionsOfValues) {
  // A fixed seed repeats the same values, so a failure can be reproduced.
  std::mt19937_64 rng(39);
  for (int i = 0; i < 3000000; ++i) {
    double x;
    switch (i % 4) {
      // Spans values with several fractional bits up to values that are whole by size.
      case 0: x = RandomReal48(rng, -3, 45).ToDouble(); break;
      // A whole number from [-2^39, 2^39) plus one half: each of these is a rounding tie, which
      // random significands would seldom hit at large scales.
      case 1: x = static_cast<double>(static_cast<int64_t>(rng() % (uint64_t{1} << 40)) - (int64_t{1} << 39)) + 0.5; break;
      // Stays close to 2^39, where the fraction disappears.
      case 2: x = RandomReal48(rng, 36, 41).ToDouble(); break;
      default: x = RandomReal48(rng, -128, 126).ToDouble(); break;
    }
    ASSERT_EQ(TruncWhole(x), std::trunc(x)) << x;
    // std::nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour.
    ASSERT_EQ(RoundHalfEven(x), std::nearbyint(x)) << x;
    Real48 r = Real48::FromExact(x);
    ASSERT_EQ(FnEnt(r).ToDouble(), std::floor(x)) << x;
    ASSERT_EQ(FnFrac(r).ToDouble(), x - std::trunc(x)) << x;
    double n = std::nearbyint(x);
    // The limits apply after rounding: 2147483647.4 becomes 2147483647 and is accepted, while
    // 2147483647.5 becomes 2^31 and is refused.
    bool in_range = n >= -2147483648.0 && n <= 2147483647.0;
    // An earlier value out of range may have left its code here.
    CalcError = rcNone;
    ASSERT_EQ(FnArrondi(r).ToDouble(), in_range ? n : 0) << x;
    ASSERT_EQ(CalcError, in_range ? rcNone : rcInvalidOp) << x;
  }
  // This test has no fixture to clear the code for whatever runs next.
  CalcError = rcNone;
}

TEST(WholeFastTest, Boundaries) {
  const double big = std::ldexp(1.0, 39);
  const double ulp = std::ldexp(1.0, -1);  // of a Real48 just below 2^39
  // Takes both sides of 2^39 with both signs, zero, and magnitudes near each end of the Real48
  // range.
  for (double x : {big, big - ulp, big - 2 * ulp, -big, -big + ulp, 2 * big + 2, 0.0, std::ldexp(1.0, -128),
                   -std::ldexp(1.0, -128), 0x1p126, -0x1p126}) {
    EXPECT_EQ(TruncWhole(x), std::trunc(x)) << x;
    EXPECT_EQ(RoundHalfEven(x), std::nearbyint(x)) << x;
  }
}

// Narrowing in integer registers gives what Narrow gives for the same value.
TEST(NarrowFastTest, MatchesNarrowOnMillionsOfDoubles) {
  std::mt19937_64 rng(48);
  // A double has 53 significant bits and a Real48 40, so the low 13 decide the rounding. 0x1000 is
  // exactly half a step, 0x0FFF and 0x1001 lie just below and above it, and 0x0000 needs no
  // rounding.
  const uint64_t low_patterns[] = {0x1000, 0x0FFF, 0x1001, 0x1FFF, 0x0000};
  for (int i = 0; i < 3000000; ++i) {
    uint64_t bits = rng();
    uint64_t exponent = 1023 - 140 + rng() % 280;  // from below 2^-128 to above 2^127
    // Replaces the 11 exponent bits and keeps the random sign and fraction. The range chosen above
    // leaves out infinities and NaN, which have their own test.
    bits = (bits & ~(uint64_t{0x7FF} << 52)) | (exponent << 52);
    // Without this, a random double would be a tie just once in 8192 draws.
    if (i % 2) bits = (bits & ~uint64_t{0x1FFF}) | low_patterns[rng() % 5];
    double x;
    // Copying the bytes is the well-defined way to read an integer's bits as a double.
    std::memcpy(&x, &bits, sizeof x);
    Real48 fast, reference;
    Narrowing n = TFastNarrowing::Narrow(x, &fast);
    ASSERT_EQ(n, Narrow(x, &reference)) << x;
    // The stored value is compared for successes alone; otherwise the two must agree just on the
    // kind of failure.
    if (n == Narrowing::kOk) {
      ASSERT_EQ(BytesOf(fast), BytesOf(reference)) << x;
    }
    // Whether a value is a tie depends on the 13 low bits alone, even where its exponent is out of
    // range.
    ASSERT_EQ(TFastNarrowing::IsReal48Tie(x), (bits & 0x1FFF) == 0x1000);
  }
}

TEST(NarrowFastTest, SpecialValues) {
  Real48 r;
  EXPECT_EQ(TFastNarrowing::Narrow(HUGE_VAL, &r), Narrowing::kOverflow);
  EXPECT_EQ(TFastNarrowing::Narrow(-HUGE_VAL, &r), Narrowing::kOverflow);
  EXPECT_EQ(TFastNarrowing::Narrow(std::nan(""), &r), Narrowing::kInvalid);
  EXPECT_EQ(TFastNarrowing::Narrow(0x1p127, &r), Narrowing::kOverflow);
  // The largest Real48 is 2^127 - 2^87. This value lies half a step of 2^87 above it, and rounding
  // up reaches 2^127, which is out of range.
  EXPECT_EQ(TFastNarrowing::Narrow(0x1p127 - 0x1p86, &r), Narrowing::kOverflow);  // tie rounds up
  ASSERT_EQ(TFastNarrowing::Narrow(0x1p127 - 0x1p87, &r), Narrowing::kOk);
  EXPECT_EQ(r.ToDouble(), 0x1p127 - 0x1p87);
  ASSERT_EQ(TFastNarrowing::Narrow(-0.0, &r), Narrowing::kOk);
  // Negative zero must be stored with the same bytes as plain zero.
  EXPECT_EQ(BytesOf(r), BytesOf(Real48()));
  ASSERT_EQ(TFastNarrowing::Narrow(0x1p-128 - 0x1p-170, &r), Narrowing::kOk);  // rounds up into range
  EXPECT_EQ(r.ToDouble(), 0x1p-128);
  // Too small a value is no failure: it becomes zero and reports kOk.
  ASSERT_EQ(TFastNarrowing::Narrow(0x1p-129, &r), Narrowing::kOk);
  EXPECT_TRUE(r.IsZero());
}

// The operators compute in double; each must give exactly what the extended
// computation followed by Narrow gives, including the failure it records.
class ExactOperationsTest : public PrimitivesTest {
 protected:
  // The operator runs while the arguments are evaluated, so CalcError already holds its code on
  // entry. The code is compared first, then the bytes if the result fits, and finally the code is
  // cleared for the next operation.
  static void Check(Real48 got, Extended extended, const char* what, Real48 a, Real48 b) {
    Real48 expected;
    Narrowing n = Narrow(extended, &expected);
    // Overflow is the one failure expected here, because CheckAll leaves out zero divisors and
    // negative roots.
    int16_t expected_code = n == Narrowing::kOk ? rcNone : rcOverflow;
    ASSERT_EQ(CalcError, expected_code) << what << " " << a.ToDouble() << " " << b.ToDouble();
    if (n == Narrowing::kOk) {
      ASSERT_EQ(BytesOf(got), BytesOf(expected)) << what << " " << a.ToDouble() << " " << b.ToDouble();
    }
    CalcError = rcNone;
  }
  // Applies the four operators to the pair, then the square and the root to a alone.
  static void CheckAll(Real48 a, Real48 b) {
    Check(OpAdd(a, b), a.Widen() + b.Widen(), "+", a, b);
    Check(OpSub(a, b), a.Widen() - b.Widen(), "-", a, b);
    Check(OpMul(a, b), a.Widen() * b.Widen(), "*", a, b);
    // A zero divisor records rcZeroDivide, which Check does not expect.
    if (!b.IsZero()) Check(OpDiv(a, b), a.Widen() / b.Widen(), "/", a, b);
    Check(FnCar(a), a.Widen() * a.Widen(), "CAR", a, a);
    // The root of a negative number records rcInvalidOp and has no extended result to compare
    // with.
    if (!a.IsNegative()) Check(FnRac(a), Sqrt(a.Widen()), "RAC", a, a);
  }
};

TEST_F(ExactOperationsTest, RandomOperandsOfEveryScale) {
  std::mt19937_64 rng(2026);
  for (int i = 0; i < 1000000; ++i) {
    Real48 a = RandomReal48(rng, -128, 126);
    // The exponent of b lies within 2 of e, from -72 to 71, while a covers the whole range. Sums
    // thus meet both near and far operands, and products can leave the range at either end.
    int e = static_cast<int>(rng() % 140) - 70;  // close and distant magnitudes
    Real48 b = RandomReal48(rng, std::max(-128, e - 2), std::min(126, e + 2));
    // A failed ASSERT returns just from the helper it is in; this wrapper stops the loop as well.
    ASSERT_NO_FATAL_FAILURE(CheckAll(a, b));
  }
}

TEST_F(ExactOperationsTest, NeighbouringMagnitudesAndSmallFactors) {
  // Sums of close magnitudes and products by small integers often have 41
  // significant bits: exact ties that round away from zero.
  std::mt19937_64 rng(41);
  for (int i = 0; i < 500000; ++i) {
    Real48 a = RandomReal48(rng, -5, 5);
    // Even rounds use whole numbers from -32 to 31, zero included, and odd rounds a random value
    // close to a in scale.
    Real48 b = (i % 2) ? RandomReal48(rng, -6, 6) : R(static_cast<double>(rng() % 64) - 32);
    ASSERT_NO_FATAL_FAILURE(CheckAll(a, b));
    // The swapped order matters for the difference and the quotient, and it gives b its turn in
    // the square and the root.
    ASSERT_NO_FATAL_FAILURE(CheckAll(b, a));
  }
}

TEST_F(ExactOperationsTest, SumsJustBelowATie) {
  // 1 + k*2^-39 plus a little less than half a Real48 step: the double sum is
  // on the tie, the extended sum is on it (the shortfall is at most half a
  // unit of the 64th bit) or below it (the shortfall is more).
  std::mt19937_64 rng(40);
  for (int i = 0; i < 100000; ++i) {
    // Yields any Real48 in [1, 2), where neighbours are 2^-39 apart and half a step is therefore
    // 2^-40.
    Real48 a = Real48::FromExact(1.0 + std::ldexp(static_cast<double>(rng() % (uint64_t{1} << 39)), -39));
    for (int shortfall : {62, 63, 64, 65, 70, 79}) {
      // Even for a shortfall of 79 the difference is (2^39 - 1) * 2^-79, which fits in 40 bits, so
      // FromExact gets an exact value.
      Real48 b = Real48::FromExact(0x1p-40 - std::ldexp(1.0, -shortfall));
      ASSERT_NO_FATAL_FAILURE(CheckAll(a, b));
      // Ties round away from zero, so negating both operands must mirror the result.
      ASSERT_NO_FATAL_FAILURE(CheckAll(-a, -b));
    }
  }
  // The two kinds of outcome do occur.
  Real48 one = R(1);
  // Above 1 the extended format steps by 2^-63, so a shortfall of 2^-62 survives in the sum and
  // leaves it below the tie: it narrows down to 1.
  EXPECT_EQ(OpAdd(one, Real48::FromExact(0x1p-40 - 0x1p-62)).ToDouble(), 1.0);
  // 2^-64 is half an extended step, so the sum first rounds up to 1 + 2^-40; that is a Real48 tie,
  // which goes away from zero to 1 + 2^-39.
  EXPECT_EQ(OpAdd(one, Real48::FromExact(0x1p-40 - 0x1p-64)).ToDouble(), 1.0 + 0x1p-39);
}

}  // namespace
}  // namespace arith
