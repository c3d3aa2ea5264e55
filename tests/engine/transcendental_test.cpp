// The transcendental primitives, and the built-ins made of them, against the
// arithmetic model computed with MPFR: each step's exact value rounded to 64
// bits (to nearest even), then narrowed to Real48; value and code.
#include "arith/transcendental.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "arith/calc_error.h"
#include "arith/narrow_fast.h"
#include "arith/primitives.h"
#include "mpfr_number.h"

namespace arith {
namespace {

using TMpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using TMpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

std::array<uint8_t, 6> BytesOf(Real48 r) {
  std::array<uint8_t, 6> bytes{};
  r.ToBytes(bytes.data());
  return bytes;
}

Real48 FromHex(std::array<uint8_t, 6> bytes) { return Real48::FromBytes(bytes.data()); }

// The arithmetic model with MPFR in place of the extended unit. A failing
// step records its code in Code and gives zero; the steps after it run on.
class TModel {
 public:
  int16_t Code = rcNone;

  Real48 Add(Real48 a, Real48 b) { return Binary(mpfr_add, a, b); }
  Real48 Sub(Real48 a, Real48 b) { return Binary(mpfr_sub, a, b); }
  Real48 Mul(Real48 a, Real48 b) { return Binary(mpfr_mul, a, b); }
  Real48 Div(Real48 a, Real48 b) { return b.IsZero() ? Fail(rcZeroDivide) : Binary(mpfr_div, a, b); }
  Real48 Car(Real48 x) { return Mul(x, x); }
  Real48 Rac(Real48 x) { return x.IsNegative() ? Fail(rcInvalidOp) : Unary(mpfr_sqrt, x); }

  Real48 Sin(Real48 x) { return Unary(mpfr_sin, Angle(x)); }
  Real48 Cos(Real48 x) { return Unary(mpfr_cos, Angle(x)); }
  Real48 ArcTan(Real48 x) {
    Real48 t = Unary(mpfr_atan, x);
    return Degrees() ? Div(Mul(t, k180), kPi) : t;
  }
  Real48 Exp(Real48 x) { return Unary(mpfr_exp, x); }
  Real48 Ln(Real48 x) { return x > Real48() ? Unary(mpfr_log, x) : Fail(rcInvalidOp); }

  Real48 Tan(Real48 x) {
    Real48 s = Sin(x);
    Real48 c = Cos(x);
    return Div(s, c);
  }
  Real48 Sh(Real48 x) { return Div(ExpDifference(x), kTwo); }
  Real48 Ch(Real48 x) { return Div(ExpSum(x), kTwo); }
  Real48 Th(Real48 x) {
    Real48 d = ExpDifference(x);
    return Div(d, ExpSum(x));
  }
  Real48 ArcSin(Real48 x) {
    if (x == kOne) return Degrees() ? k90 : kHalfPi;
    if (x == -kOne) return Degrees() ? -k90 : -kHalfPi;
    Real48 s = CoRoot(x);
    return ArcTan(Div(x, s));
  }
  Real48 ArcCos(Real48 x) {
    if (x.IsZero()) return Degrees() ? k90 : kHalfPi;
    Real48 s = CoRoot(x);
    Real48 a = ArcTan(Div(s, x));
    return x.IsNegative() ? Add(Degrees() ? k180 : kPi, a) : a;
  }
  Real48 ArgSh(Real48 x) {
    Real48 s = Rac(Add(Car(x), kOne));
    return x.IsNegative() ? -Ln(Sub(s, x)) : Ln(Add(x, s));
  }
  Real48 ArgCh(Real48 x) {
    Real48 s = Rac(Sub(Car(x), kOne));
    return Ln(Add(x, s));
  }
  Real48 ArgTh(Real48 x) {
    Real48 a = Add(kOne, x);
    Real48 b = Sub(kOne, x);
    return Mul(kHalf, Ln(Div(a, b)));
  }
  Real48 Log(Real48 x) {
    Real48 a = Ln(x);
    return Div(a, Ln(kTen));
  }
  Real48 Power(Real48 a, Real48 b) {
    double whole = std::trunc(b.ToDouble());
    if (whole == b.ToDouble() && std::fabs(whole) < 100) return WholePower(a, static_cast<int>(whole));
    Real48 l = Ln(a);
    return Exp(Mul(b, l));
  }

  static const Real48 kPi, kHalfPi, k180, k90, kTen, kTwo, kOne, kHalf;

 private:
  static bool Degrees() { return DegreeMode != 0; }
  Real48 Angle(Real48 x) { return Degrees() ? Div(Mul(x, kPi), k180) : x; }
  Real48 CoRoot(Real48 x) { return Rac(Sub(kOne, Car(x))); }
  Real48 ExpDifference(Real48 x) {
    Real48 p = Exp(x);
    return Sub(p, Exp(-x));
  }
  Real48 ExpSum(Real48 x) {
    Real48 p = Exp(x);
    return Add(p, Exp(-x));
  }
  Real48 WholePower(Real48 a, int n) {
    Real48 r = kOne;
    for (int i = 0; i < std::abs(n) && Code == rcNone; ++i) r = Mul(a, r);
    if (Code != rcNone) return Real48();
    return n > 0 ? r : Div(kOne, r);
  }

  Real48 Unary(TMpfrUnary f, Real48 x) {
    mpfr_set_d(a_.get(), x.ToDouble(), MPFR_RNDN);
    f(r_.get(), a_.get(), MPFR_RNDN);
    return Narrowed();
  }
  Real48 Binary(TMpfrBinary f, Real48 x, Real48 y) {
    mpfr_set_d(a_.get(), x.ToDouble(), MPFR_RNDN);
    mpfr_set_d(b_.get(), y.ToDouble(), MPFR_RNDN);
    f(r_.get(), a_.get(), b_.get(), MPFR_RNDN);
    return Narrowed();
  }
  // r_ holds 64 bits, which an Extended takes exactly.
  Real48 Narrowed() {
    Real48 r;
    switch (Narrow(ExtendedOf(r_.get()), &r)) {
      case Narrowing::kOk: return r;
      case Narrowing::kOverflow: return Fail(rcOverflow);
      case Narrowing::kInvalid: break;
    }
    return Fail(rcInvalidOp);
  }
  Real48 Fail(int16_t code) {
    Code = code;
    return Real48();
  }

  TMpfr a_{64}, b_{64}, r_{64};
};

const Real48 TModel::kPi = FromHex({0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
const Real48 TModel::kHalfPi = FromHex({0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
const Real48 TModel::k180 = FromHex({0x88, 0, 0, 0, 0, 0x34});
const Real48 TModel::k90 = FromHex({0x87, 0, 0, 0, 0, 0x34});
const Real48 TModel::kTen = FromHex({0x84, 0, 0, 0, 0, 0x20});
const Real48 TModel::kTwo = FromHex({0x82, 0, 0, 0, 0, 0});
const Real48 TModel::kOne = FromHex({0x81, 0, 0, 0, 0, 0});
const Real48 TModel::kHalf = FromHex({0x80, 0, 0, 0, 0, 0});

// Binary exponents [MinExp, MaxExp] of random Real48 arguments, of either
// sign unless Positive.
struct TDomain {
  int MinExp, MaxExp;
  bool Positive;
};

Real48 RandomReal48(std::mt19937_64& rng, const TDomain& d) {
  uint64_t significand = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
  int e = d.MinExp + static_cast<int>(rng() % static_cast<uint64_t>(d.MaxExp - d.MinExp + 1));
  double x = std::ldexp(static_cast<double>(significand), e - 39);
  return Real48::FromExact(!d.Positive && (rng() & 1) ? -x : x);
}

const TDomain kEverywhere{-128, 126, false};

// A function, its model, and where its arguments are drawn from (in turn).
struct TFunction {
  const char* Name;
  int16_t Mode;  // DegreeMode
  Real48 (*Primitive)(Real48);
  Real48 (TModel::*Model)(Real48);
  std::vector<TDomain> Domains;
  int Arguments;
};

std::ostream& operator<<(std::ostream& out, const TFunction& f) {
  return out << f.Name << (f.Mode ? " in degrees" : "");
}

// Runs f on x against the model, both from a clean error state.
void CheckAgainstModel(const TFunction& f, Real48 x) {
  TModel model;
  Real48 want = (model.*f.Model)(x);
  CalcError = rcNone;
  Real48 got = f.Primitive(x);
  int16_t code = CalcError;
  CalcError = rcNone;
  ASSERT_EQ(BytesOf(got), BytesOf(want)) << f << " of " << std::hexfloat << x.ToDouble();
  ASSERT_EQ(code, model.Code) << f << " of " << std::hexfloat << x.ToDouble();
}

class TranscendentalTest : public ::testing::TestWithParam<TFunction> {
 protected:
  void SetUp() override { DegreeMode = GetParam().Mode; }
  void TearDown() override {
    DegreeMode = 0;
    CalcError = rcNone;
  }
};

TEST_P(TranscendentalTest, RandomArgumentsGiveTheModelsResult) {
  const TFunction& f = GetParam();
  std::seed_seq seed(f.Name, f.Name + std::strlen(f.Name) + f.Mode);  // the name, and its last 0 in degrees
  std::mt19937_64 rng(seed);
  for (int i = 0; i < f.Arguments / kScale; ++i) {
    ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(f, RandomReal48(rng, f.Domains[i % f.Domains.size()])));
  }
}

const TDomain kNearZero{-30, 0, false}, kModerate{-4, 12, false}, kLarge{12, 70, false};

const std::vector<TFunction> kBasics = {
    {"SIN", 0, FnSin, &TModel::Sin, {kEverywhere, kNearZero, kModerate, kLarge}, 1000000},
    {"COS", 0, FnCos, &TModel::Cos, {kEverywhere, kNearZero, kModerate, kLarge}, 1000000},
    {"ARCTAN", 0, FnArcTan, &TModel::ArcTan, {kEverywhere, kNearZero, kModerate}, 1000000},
    // Up to 2^7 the exponential overflows or flushes to zero at both ends.
    {"EXP", 0, FnExp, &TModel::Exp, {{-128, 7, false}, {-3, 7, false}, {-45, -3, false}, kEverywhere}, 1000000},
    // Most arguments positive; ln near 1 is near 0.
    {"LN", 0, FnLn, &TModel::Ln, {{-128, 126, true}, {-2, 2, true}, {0, 0, true}, kEverywhere}, 1000000},
};
INSTANTIATE_TEST_SUITE_P(Basics, TranscendentalTest, ::testing::ValuesIn(kBasics));

const TDomain kUnit{-40, 0, false}, kAboveOne{0, 66, true}, kExponent{-40, 7, false};

// The trigonometric ones in both angle modes.
const std::vector<TFunction> kBuiltIns = {
    {"SIN", 1, FnSin, &TModel::Sin, {kEverywhere, kModerate, {6, 20, false}}, 200000},
    {"COS", 1, FnCos, &TModel::Cos, {kEverywhere, kModerate, {6, 20, false}}, 200000},
    {"ARCTAN", 1, FnArcTan, &TModel::ArcTan, {kEverywhere, kNearZero, kModerate}, 200000},
    {"TAN", 0, FnTan, &TModel::Tan, {kEverywhere, kNearZero, kModerate}, 100000},
    {"TAN", 1, FnTan, &TModel::Tan, {kEverywhere, kModerate, {6, 20, false}}, 100000},
    {"ARCSIN", 0, FnArcSin, &TModel::ArcSin, {kUnit, kEverywhere}, 100000},
    {"ARCSIN", 1, FnArcSin, &TModel::ArcSin, {kUnit, kEverywhere}, 100000},
    {"ARCCOS", 0, FnArcCos, &TModel::ArcCos, {kUnit, kEverywhere}, 100000},
    {"ARCCOS", 1, FnArcCos, &TModel::ArcCos, {kUnit, kEverywhere}, 100000},
    {"SH", 0, FnSh, &TModel::Sh, {kExponent, kEverywhere}, 100000},
    {"CH", 0, FnCh, &TModel::Ch, {kExponent, kEverywhere}, 100000},
    {"TH", 0, FnTh, &TModel::Th, {kExponent, kEverywhere}, 100000},
    {"ARGSH", 0, FnArgSh, &TModel::ArgSh, {kNearZero, kModerate, kEverywhere}, 100000},
    {"ARGCH", 0, FnArgCh, &TModel::ArgCh, {kAboveOne, kModerate, kEverywhere}, 100000},
    {"ARGTH", 0, FnArgTh, &TModel::ArgTh, {kUnit, kEverywhere}, 100000},
    {"LOG", 0, FnLog, &TModel::Log, {{-128, 126, true}, {-2, 2, true}, kEverywhere}, 100000},
};
INSTANTIATE_TEST_SUITE_P(BuiltIns, TranscendentalTest, ::testing::ValuesIn(kBuiltIns));

// OpPower's logarithm path, and its product path beside it.
TEST(TranscendentalPowerTest, RandomPowersGiveTheModelsResult) {
  std::mt19937_64 rng(94);
  const TDomain bases[] = {{-8, 8, true}, kEverywhere}, exponents[] = {{-4, 6, false}, {-40, 0, false}};
  for (int i = 0; i < 200000 / kScale; ++i) {
    Real48 a = RandomReal48(rng, bases[i % 2]);
    Real48 b = i % 5 ? RandomReal48(rng, exponents[i % 2]) : Real48::FromExact(static_cast<double>(rng() % 240) - 120);
    TModel model;
    Real48 want = model.Power(a, b);
    CalcError = rcNone;
    Real48 got = OpPower(a, b);
    ASSERT_EQ(BytesOf(got), BytesOf(want)) << std::hexfloat << a.ToDouble() << " ^ " << b.ToDouble();
    ASSERT_EQ(CalcError, model.Code) << std::hexfloat << a.ToDouble() << " ^ " << b.ToDouble();
    CalcError = rcNone;
  }
}

// A library function and its model, for the search near halfway points.
struct TLibraryFunction {
  const TFunction& Function;
  double (*Library)(double);
  TMpfrUnary Exact;
};

const std::vector<TLibraryFunction> kLibrary = {
    {kBasics[0], [](double x) { return std::sin(x); }, mpfr_sin},
    {kBasics[1], [](double x) { return std::cos(x); }, mpfr_cos},
    {kBasics[2], [](double x) { return std::atan(x); }, mpfr_atan},
    {kBasics[3], [](double x) { return std::exp(x); }, mpfr_exp},
    {kBasics[4], [](double x) { return std::log(x); }, mpfr_log},
};

// How far the 13 bits below a double's 40 are from the halfway pattern.
int64_t FromHalfway(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return static_cast<int64_t>(bits & 0x1FFF) - 0x1000;
}

// Arguments whose library double lies within 16 units of a halfway point,
// inside and outside the window that goes to quadruple precision. On a
// halfway double the old way, the double narrowed, is wrong about half the
// time: the search must meet such arguments.
TEST(TranscendentalSearchTest, ArgumentsNearHalfwayPoints) {
  for (const TLibraryFunction& f : kLibrary) {
    std::mt19937_64 rng(16);
    int found = 0, narrowed_wrong = 0;
    for (int i = 0; found < 20000 / kScale; ++i) {
      Real48 x = RandomReal48(rng, f.Function.Domains[i % f.Function.Domains.size()]);
      if (f.Function.Primitive == FnLn && x.IsNegative()) x = -x;
      double d = f.Library(x.ToDouble());
      if (std::abs(FromHalfway(d)) > 16) continue;
      ++found;
      ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(f.Function, x));
      TModel model;
      Real48 narrowed;
      if (TFastNarrowing::Narrow(d, &narrowed) == Narrowing::kOk && narrowed != (model.*f.Function.Model)(x)) {
        ++narrowed_wrong;
      }
    }
    EXPECT_GT(narrowed_wrong, 0) << f.Function;
  }
}

// The fast path's premise: the library's double is within one unit of its
// last place of the exact value (measured at 128 bits).
TEST(TranscendentalSearchTest, LibraryDoublesAreWithinAUnit) {
  TMpfr a(64), exact(128), error(128);
  for (const TLibraryFunction& f : kLibrary) {
    std::mt19937_64 rng(53);
    double worst = 0;
    for (int i = 0; i < 200000 / kScale; ++i) {
      Real48 x = RandomReal48(rng, f.Function.Domains[i % f.Function.Domains.size()]);
      if (f.Function.Primitive == FnLn && x.IsNegative()) x = -x;
      double d = f.Library(x.ToDouble());
      if (d == 0 || !std::isnormal(d)) continue;
      mpfr_set_d(a.get(), x.ToDouble(), MPFR_RNDN);
      f.Exact(exact.get(), a.get(), MPFR_RNDN);
      mpfr_sub_d(error.get(), exact.get(), d, MPFR_RNDN);
      int e;
      std::frexp(d, &e);
      mpfr_mul_2si(error.get(), error.get(), 53 - e, MPFR_RNDN);  // in units of d's last place
      worst = std::max(worst, std::fabs(mpfr_get_d(error.get(), MPFR_RNDN)));
    }
    EXPECT_LT(worst, 1.0) << f.Function;
  }
}

// Arguments whose exact value v lies less than a unit of the 64th bit nearer
// to zero than a halfway point, so that its rounding to 64 bits decides: by
// at most half a unit, v rounds onto the halfway point and goes away from
// zero (where v narrowed straight would not); by more, it stays short of it
// (where the double, on the halfway point, would go away). Found by a search
// over random arguments; near 0, e^x is 1 + x + x^2/2 and cos x is
// 1 - x^2/2 + x^4/24, which gives the first four.
TEST(TranscendentalSearchTest, RoundingTo64BitsDecidesNearHalfwayPoints) {
  enum { kSin, kCos, kArcTan, kExp, kLn };
  const struct {
    int function;
    double x;
    bool onto;  // within half a unit of the halfway point
  } cases[] = {
      {kExp, 0x1p-40 - 0x1p-64, true},     {kExp, 0x1p-40 - 0x1p-63, false},
      {kCos, 0x1p-20 + 0x1p-45, true},     {kCos, 0x1p-20 + 0x1p-44, false},
      {kSin, -0x1.cc891b165p-6, true},     {kSin, 0x1.84185c0aecp+4, true},     {kSin, 0x1.6d090cff64p+10, false},
      {kCos, -0x1.c705585c76p-13, true},   {kCos, 0x1.b04133c03ap+10, true},    {kCos, -0x1.78371be08ep+4, false},
      {kArcTan, -0x1.713744c492p-20, true}, {kArcTan, 0x1.805344702ep+12, true}, {kArcTan, 0x1.c162466954p+5, false},
      {kExp, -0x1.2655fc263ap-13, true},   {kExp, 0x1.a78839cd52p+1, true},     {kExp, -0x1.b451c0e97p-17, false},
      {kLn, 0x1.e2f91702fap-27, true},     {kLn, 0x1.4e7941a636p+41, true},     {kLn, 0x1.17a4b26bbap+7, false},
  };
  TMpfr a(64), exact(200), halfway(200), shortfall(200);
  for (const auto& c : cases) {
    const TLibraryFunction& f = kLibrary[c.function];
    Real48 x = Real48::FromExact(c.x);
    mpfr_set_d(a.get(), c.x, MPFR_RNDN);
    f.Exact(exact.get(), a.get(), MPFR_RNDN);
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    mpfr_set(halfway.get(), exact.get(), MPFR_RNDN);
    mpfr_prec_round(halfway.get(), 41, MPFR_RNDN);
    ASSERT_EQ(mpfr_min_prec(halfway.get()), 41) << f.Function << " of " << std::hexfloat << c.x;
    // In units of the 64th bit, the magnitudes' difference.
    mpfr_sub(shortfall.get(), halfway.get(), exact.get(), MPFR_RNDN);
    mpfr_mul_2si(shortfall.get(), shortfall.get(), 64 - mpfr_get_exp(halfway.get()), MPFR_RNDN);
    double units = mpfr_get_d(shortfall.get(), MPFR_RNDN);
    ASSERT_GT(units, c.onto ? 0 : 0.5) << f.Function << " of " << std::hexfloat << c.x;
    ASSERT_LT(units, c.onto ? 0.5 : 1) << f.Function << " of " << std::hexfloat << c.x;
    ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(f.Function, x));
    // Onto the halfway point: away from zero, beyond the exact value.
    EXPECT_EQ(std::fabs(f.Function.Primitive(x).ToDouble()) > mpfr_get_d(exact.get(), MPFR_RNDN), c.onto)
        << f.Function << " of " << std::hexfloat << c.x;
  }
}

// The Real48 arguments next to where EXP starts to overflow and where it
// stops flushing to zero: the halfway points below 2^127 and below 2^-128.
TEST(TranscendentalSearchTest, ExponentialAtTheEndsOfTheRange) {
  TMpfr limit(128), x(128);
  for (double halfway : {0x1p127 - 0x1p86, 0x1p-128 - 0x1p-169}) {
    mpfr_set_d(limit.get(), halfway, MPFR_RNDN);
    mpfr_log(x.get(), limit.get(), MPFR_RNDN);
    mpfr_prec_round(x.get(), 40, MPFR_RNDN);
    const double centre = mpfr_get_d(x.get(), MPFR_RNDN), step = std::ldexp(1.0, std::ilogb(centre) - 39);
    int failed = 0, zero = 0;
    for (int k = -200; k <= 200; ++k) {
      Real48 arg = Real48::FromExact(centre + k * step);
      ASSERT_NO_FATAL_FAILURE(CheckAgainstModel(kBasics[3], arg));
      zero += FnExp(arg).IsZero();
      failed += CalcError != rcNone;
      CalcError = rcNone;
    }
    // Both outcomes on either side of the limit.
    EXPECT_GT(zero, 0) << halfway;
    EXPECT_LT(zero, 401) << halfway;
    EXPECT_EQ(failed, halfway > 1 ? zero : 0) << halfway;
  }
}

TEST(TranscendentalSearchTest, ExactValues) {
  const Real48 zero, one = TModel::kOne;
  EXPECT_EQ(BytesOf(FnSin(zero)), BytesOf(zero));
  EXPECT_EQ(BytesOf(FnCos(zero)), BytesOf(one));
  EXPECT_EQ(BytesOf(FnArcTan(zero)), BytesOf(zero));
  EXPECT_EQ(BytesOf(FnExp(zero)), BytesOf(one));
  EXPECT_EQ(BytesOf(FnLn(one)), BytesOf(zero));
  EXPECT_EQ(CalcError, rcNone);
}

}  // namespace
}  // namespace arith
