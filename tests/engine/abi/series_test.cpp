// The series exports through the loaded library: each against the DEFVAR +
// EVAL loop it stands for, on a twin formula, and their answers to bad
// handles, null pointers and doubles that have no Real48. (HASARD, whose
// state a caller cannot set back, is compared in engine/series_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zorvel_api.h"

namespace {

using Bytes = std::array<uint8_t, 6>;

// The engine's texts come back with one byte per accented letter, 0xE9 for é as in Windows-1252,
// so the expected strings are spelled with escapes instead of UTF-8.
const char kOverflow[] = "D\xE9passement de capacit\xE9 .";
const char kZeroDivide[] = "Division par z\xE9ro.";

// The Real48 nearest to x (ties away from zero, below 2^-128 zero) written
// out from its binary expansion, or false beyond range: the oracle of the
// double form's rounding.
bool Nearest(double x, Real48* out) {
  // NaN and the infinities have no Real48, and frexp gives no usable exponent for them, so they
  // leave before any arithmetic.
  if (!std::isfinite(x)) return false;
  Bytes bytes{};
  if (x != 0) {
    int e;
    // frexp gives a magnitude in [0.5, 1), scaled here to 40 significant bits. Adding 0.5 and
    // taking the floor of the magnitude, not of the signed value, sends ties away from zero on
    // both sides.
    double significand = std::floor(std::ldexp(std::fabs(std::frexp(x, &e)), 40) + 0.5);  // 2^39 .. 2^40
    // Rounding can carry out of the 40 bits: 2 - 2^-41 becomes 2^40 here. Halving the significand
    // and raising the exponent gives exactly 2.
    if (significand == 0x1p40) {
      significand = 0x1p39;
      ++e;
    }
    // The significand lies in [0.5, 1) and the format's in [1, 2), hence 128 where the exponent
    // bias is 129: for 1, frexp gives e = 1 and the byte is 129. The test comes after the carry,
    // so a value just under 2^127 that rounds up to it is out of range too.
    int biased = e + 128;
    if (biased > 255) return false;
    if (biased >= 1) {
      // The leading bit is implied, which leaves 39 bits below 2^39, so the top bit of byte 5 is
      // free for the sign. For -1.5 the fraction is 2^38, byte 5 is 0x40, and the sign makes it
      // 0xC0.
      auto fraction = static_cast<uint64_t>(significand) - (uint64_t{1} << 39);
      bytes[0] = static_cast<uint8_t>(biased);
      for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
      if (x < 0) bytes[5] |= 0x80;
    }
  }
  *out = FromBytes(bytes);
  return true;
}

// The inverse of Nearest, without rounding: the 40-bit significand fits the 53 bits of a double.
// An exponent byte of 0 means zero whatever the other bytes hold. With byte 0 at 129 and the rest
// 0, 2^39 is scaled by 2^-39 and gives 1.
double Widened(Real48 value) {
  Bytes bytes = BytesOf(value);
  if (bytes[0] == 0) return 0;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = fraction << 8 | (i == 5 ? bytes[i] & 0x7F : bytes[i]);
  double magnitude = std::ldexp(static_cast<double>(fraction + (uint64_t{1} << 39)), bytes[0] - 129 - 39);
  return bytes[5] & 0x80 ? -magnitude : magnitude;
}

// All that a caller can observe after a run, compared bit for bit: the values as bytes and the
// failure flags as raw bytes, not as true or false.
struct Results {
  std::vector<Bytes> ys;
  std::vector<ZBool> failed;
  std::string text, calc_text;  // pending afterwards, taken
  Bytes variable;               // the formula's X afterwards

  bool operator==(const Results& o) const {
    return ys == o.ys && failed == o.failed && text == o.text && calc_text == o.calc_text && variable == o.variable;
  }
};

class SeriesAbiTest : public ::testing::Test {
 protected:
  // The engine's slots, angle mode and pending errors outlive a fixture, and the tests do not
  // destroy their formulas, so the reset does it for them.
  void TearDown() override { ResetZorvel(); }

  FormulaHandle NewFormula(std::string_view text) {
    FormulaHandle handle = z.CreateFormule();
    EXPECT_NE(handle, 0);
    z.DefVar(handle, ShortText("X").get(), FromBytes({}));
    z.Compile(handle, ShortText(text).get());
    return handle;
  }

  // Reading takes the text: a second call without a new failure gives an empty string.
  std::string ErrorMsg(FormulaHandle handle) {
    ResultBuffer result;
    z.GetErrorMsg(handle, result.get());
    return result.Text();
  }

  // The texts and the variable that the series or the loop left.
  Results Finish(FormulaHandle handle, std::vector<Bytes> ys, std::vector<ZBool> failed) {
    // The initializers run in order, and both pending texts are read before the Compile and Eval
    // below work on the same handle.
    Results r{std::move(ys), std::move(failed), ErrorMsg(handle), "", {}};
    ResultBuffer calc;
    z.GetCalcErrorMsg(calc.get());
    r.calc_text = calc.Text();
    // Compiling the bare name in place of the formula makes Eval return the variable itself, which
    // shows the last value it was given.
    z.Compile(handle, ShortText("X").get());
    Real48 x;
    ZBool failed_x;
    z.Eval(handle, &x, &failed_x);
    r.variable = BytesOf(x);
    return r;
  }

  Results Loop(std::string_view text, const std::vector<Real48>& xs) {
    FormulaHandle handle = NewFormula(text);
    std::vector<Bytes> ys;
    std::vector<ZBool> failed;
    for (size_t i = 0; i < xs.size(); ++i) {
      z.DefVar(handle, ShortText("X").get(), xs[i]);
      Real48 y;
      ZBool f;
      z.Eval(handle, &y, &f);
      ys.push_back(BytesOf(y));
      failed.push_back(f);
      // Takes the text of a failed sample unless it is the last one, so that what is pending at
      // the end can come from the last sample alone, as after a series.
      if (f && i + 1 < xs.size()) ErrorMsg(handle);
    }
    return Finish(handle, ys, failed);
  }

  Results Series(std::string_view text, const std::vector<Real48>& xs) {
    FormulaHandle handle = NewFormula(text);
    std::vector<Real48> ys(xs.size());
    // 0x77 is neither 0 nor 1, so a flag that the series left unwritten shows up as a difference
    // from the loop.
    std::vector<ZBool> failed(xs.size(), 0x77);
    z.EvalSerie(handle, ShortText("X").get(), xs.size(), xs.data(), ys.data(), failed.data());
    std::vector<Bytes> bytes;
    for (Real48 y : ys) bytes.push_back(BytesOf(y));
    return Finish(handle, bytes, failed);
  }

  const ZorvelApi& z = Zorvel();
};

// -8 .. 8 in steps of 1/120 (the curve's sweep), through 0 and the ties of
// sums with small whole numbers.
std::vector<Real48> Sweep(size_t count) {
  std::vector<Real48> xs;
  for (size_t i = 0; i < count; ++i) {
    Real48 x;
    // Computed from the index instead of by adding steps, so no error builds up: at i = 960 the
    // quotient is exactly 8 and the sample exactly 0.
    EXPECT_TRUE(Nearest(-8 + static_cast<double>(i) / 120, &x));
    xs.push_back(x);
  }
  return xs;
}

TEST_F(SeriesAbiTest, EachSampleIsWhatDefvarThenEvalGive) {
  // Several texts fail on part of the sweep: 1/X at 0, RAC(X) below 0, LN(X-1) up to 1, EXP(X*20)
  // by overflow near 8. "X+" is incomplete and has no value at any sample.
  const char* const kTexts[] = {"X^2", "SIN(X)*EXP(-X/5)", "RAC(ABS(X))+LN(1+X^2)", "3*X^3-2*X^2+X-7",
                                "ARCTAN(X)/(1+CAR(COS(X)))", "1/X", "ENT(X)+FRAC(X/3)", "RAC(X)", "LN(X-1)",
                                "EXP(X*20)", "X", "TAN(X)", "X+", "ARRONDI(X*2)"};
  for (const char* text : kTexts) {
    // The 961 samples end at 0 and the 1921 at 8, so the failure of 1/X is once the last sample,
    // whose text stays pending, and once in the middle, where it is taken.
    for (size_t count : {size_t{1}, size_t{961}, size_t{1921}}) {
      SCOPED_TRACE(std::string(text) + " over " + std::to_string(count));
      std::vector<Real48> xs = Sweep(count);
      z.ModeRadian(count != 961);
      Results loop = Loop(text, xs);
      // Clears the loop's formula and errors so that the series starts from the same state. This
      // also puts back radians, hence the second ModeRadian. The 14 texts, 3 counts and 2 runs
      // make 84 formulas, more than the 50 slots could hold without these resets.
      TearDown();
      z.ModeRadian(count != 961);
      EXPECT_TRUE(Series(text, xs) == loop);
      TearDown();
    }
  }
}

TEST_F(SeriesAbiTest, TheLastFailureStaysPendingAndTheEarlierOnesAreTaken) {
  FormulaHandle handle = NewFormula("1/X");
  std::vector<Real48> xs = Sweep(1921);  // 0 at 960
  std::vector<Real48> ys(3);
  std::vector<ZBool> failed(3);
  // The arguments are 0, 1/120 and 0: a failure, a success, a failure. One text is pending
  // afterwards, not two.
  std::vector<Real48> three = {xs[960], xs[961], xs[960]};
  z.EvalSerie(handle, ShortText("X").get(), 3, three.data(), ys.data(), failed.data());
  EXPECT_EQ(failed, (std::vector<ZBool>{1, 0, 1}));
  EXPECT_EQ(BytesOf(ys[0]), Bytes{});
  EXPECT_EQ(ErrorMsg(handle), kZeroDivide);
  EXPECT_EQ(ErrorMsg(handle), "");
}

TEST_F(SeriesAbiTest, BadHandlesAndNullNamesFailEverySample) {
  FormulaHandle live = NewFormula("X+1");
  // The results start out nonzero and the flags at 0, so the zeros and ones expected below must
  // have been written by the call.
  std::vector<Real48> xs = Sweep(70), ys(70, FromBytes({1, 2, 3, 4, 5, 6}));
  std::vector<double> dxs(70, 1.5), dys(70, 7);
  // Zero, a negative handle, a slot within the 50 where no formula was made, and the first number
  // past the slots.
  for (FormulaHandle bad : {0, -3, 7, 51}) {
    std::vector<ZBool> failed(70, 0);
    z.EvalSerie(bad, ShortText("X").get(), xs.size(), xs.data(), ys.data(), failed.data());
    for (size_t i = 0; i < xs.size(); ++i) {
      ASSERT_EQ(BytesOf(ys[i]), Bytes{}) << bad;
      ASSERT_EQ(failed[i], 1) << bad;
    }
    failed.assign(70, 0);
    z.EvalSerieD(bad, ShortText("X").get(), dxs.size(), dxs.data(), dys.data(), failed.data());
    EXPECT_EQ(dys, std::vector<double>(70, 0.0)) << bad;
    EXPECT_EQ(failed, std::vector<ZBool>(70, 1)) << bad;
  }
  std::vector<ZBool> failed(70, 0);
  z.EvalSerie(live, nullptr, xs.size(), xs.data(), ys.data(), failed.data());
  EXPECT_EQ(failed, std::vector<ZBool>(70, 1));
  EXPECT_EQ(ErrorMsg(live), "");  // nothing was evaluated
}

TEST_F(SeriesAbiTest, NoSamplesOrANullArrayDoNothing) {
  FormulaHandle handle = NewFormula("1/X");
  Real48 x = FromBytes({}), y = FromBytes({1, 2, 3, 4, 5, 6});
  ZBool failed = 0x77;
  const uint8_t* name = ShortText("X").get();
  z.EvalSerie(handle, name, 0, &x, &y, &failed);
  z.EvalSerie(handle, name, 1, nullptr, &y, &failed);
  z.EvalSerie(handle, name, 1, &x, nullptr, &failed);
  z.EvalSerie(handle, name, 1, &x, &y, nullptr);
  double dx = 0, dy = 7;
  z.EvalSerieD(handle, name, 0, &dx, &dy, &failed);
  z.EvalSerieD(handle, name, 1, nullptr, &dy, &failed);
  z.EvalSerieD(handle, name, 1, &dx, nullptr, &failed);
  z.EvalSerieD(handle, name, 1, &dx, &dy, nullptr);
  // A null array wins over a bad handle: y is not zeroed, unlike in the test above.
  z.EvalSerie(-1, name, 1, &x, &y, nullptr);
  EXPECT_EQ(BytesOf(y), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dy, 7);
  EXPECT_EQ(failed, 0x77);
  EXPECT_EQ(ErrorMsg(handle), "");  // 1/0 was never evaluated
}

TEST_F(SeriesAbiTest, ResultsMayReplaceTheirArguments) {
  FormulaHandle handle = NewFormula("X*2");
  std::vector<Real48> xs = Sweep(200), expected;
  for (Real48 x : xs) {
    Real48 twice;
    ASSERT_TRUE(Nearest(Widened(x) * 2, &twice));
    expected.push_back(twice);
  }
  std::vector<ZBool> failed(xs.size());
  // The same array is argument and result, so each x must be read before its y is stored. The
  // expected values are computed beforehand because this call overwrites xs.
  z.EvalSerie(handle, ShortText("X").get(), xs.size(), xs.data(), xs.data(), failed.data());
  for (size_t i = 0; i < xs.size(); ++i) ASSERT_EQ(BytesOf(xs[i]), BytesOf(expected[i])) << i;
}

// The doubles rounded to Real48 as the narrowing rule says, the results
// widened exactly: EVALSERIE of the rounded values, sample by sample.
TEST_F(SeriesAbiTest, DoublesAreRoundedToTheNearestReal48AndWidenedExactly) {
  // Between 1 and 2 neighbouring Real48 values are 2^-39 apart, so 1 + 2^-40 is halfway and goes
  // to 1 + 2^-39, while 2^-52 less goes to 1.
  const double kXs[] = {0.1,
                        -1.0 / 3,
                        1 + 0x1p-40,             // a tie: away from zero
                        -(1 + 0x1p-40),
                        1 + 0x1p-40 - 0x1p-52,   // just below it
                        2 - 0x1p-41,             // rounds up to 2
                        0x1p-129,                // below range: 0
                        0x1p-128,
                        0x1p127 * (1 - 0x1p-40), // the largest
                        1e-300,
                        123456.789};
  std::vector<double> xs(std::begin(kXs), std::end(kXs)), ys(xs.size());
  std::vector<Real48> rounded;
  for (double x : xs) {
    Real48 r;
    ASSERT_TRUE(Nearest(x, &r)) << x;
    rounded.push_back(r);
  }
  FormulaHandle handle = NewFormula("X*1");
  std::vector<ZBool> failed(xs.size(), 0x77);
  z.EvalSerieD(handle, ShortText("X").get(), xs.size(), xs.data(), ys.data(), failed.data());
  for (size_t i = 0; i < xs.size(); ++i) {
    EXPECT_EQ(failed[i], 0) << xs[i];
    EXPECT_EQ(ys[i], Widened(rounded[i])) << xs[i];
  }
  EXPECT_EQ(ys[2], 1 + 0x1p-39);
  // Too small a value becomes zero and counts as a success, unlike one too large.
  EXPECT_EQ(ys[6], 0.0);
}

TEST_F(SeriesAbiTest, DoublesWithoutAReal48FailWithTheOverflowText) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  FormulaHandle handle = NewFormula("X+1");
  // 2^127 is the first power of two out of range. The value just below it, 2^127 * (1 - 2^-42),
  // fails as well because it rounds up to 2^127. Good samples stand between the bad ones to show
  // that a failure does not stop the series.
  std::vector<double> xs = {1, kNaN, 2, kInf, -kInf, 0x1p127, -1e300, 0x1p127 * (1 - 0x1p-42), 3, kNaN};
  std::vector<double> ys(xs.size(), 7);
  std::vector<ZBool> failed(xs.size(), 0x77);
  z.EvalSerieD(handle, ShortText("X").get(), xs.size(), xs.data(), ys.data(), failed.data());
  EXPECT_EQ(failed, (std::vector<ZBool>{0, 1, 0, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(ys, (std::vector<double>{2, 0, 3, 0, 0, 0, 0, 0, 4, 0}));
  EXPECT_EQ(ErrorMsg(handle), kOverflow);  // the last sample's
  ResultBuffer calc;
  z.GetCalcErrorMsg(calc.get());
  EXPECT_EQ(calc.Text(), kOverflow);
  // The variable keeps the last value it was given.
  Real48 y;
  ZBool f;
  // The last sample that could be stored was 3, so X+1 gives 4; the NaN after it did not reach the
  // variable.
  z.Eval(handle, &y, &f);
  EXPECT_EQ(Widened(y), 4);
  EXPECT_EQ(f, 0);
}

}  // namespace
