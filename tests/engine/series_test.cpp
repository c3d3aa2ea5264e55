// Series evaluation against the per-sample loop it stands for, bit for bit,
// on every path of vector forms this processor has; and each vector form
// against its scalar primitive, lane by lane.
#include "series.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arith/calc_error.h"
#include "arith/fast_primitives.h"
#include "arith/primitives.h"
#include "engine_state.h"
#include "lanes.h"
#include "libmvec.h"
#include "parser.h"
#include "tree_builders.h"

namespace zorvel {
namespace {

using arith::CalcError;
using lanes::TPath;
using test::BitsOf;
using test::R;

// Values at the primitives' edges and values that make their results ties:
// sums of close magnitudes, products of short numbers, halves for ARRONDI,
// the ends of the whole-number ranges, zero divisors, EXP's and CAR's
// overflow.
class TValueMaker {
 public:
  explicit TValueMaker(uint64_t seed) : rng_(seed) {}

  Real48 Any() {
    static const double kEdges[] = {0,     1,      -1,     0.5,   -0.5,   2,      -2,   3,     2.5,    -2.5,
                                    0.1,   1e-20,  1e-38,  1e38,  -1e38,  1e19,   2e19, 88.5,  89,     -89,
                                    100,   -100,   99,     0x1p31, -0x1p31, 0x1p31 - 0.5, -0x1p31 - 0.5, 0x1p39,
                                    -0x1p39, 0x1p39 - 0.5, 1.0 / 3, 1e10,   -1e10,  7,     1.5,    0x1p-128};
    switch (rng_() % 6) {
      case 0: return R(kEdges[rng_() % std::size(kEdges)]);
      case 1: return R(-8 + static_cast<double>(rng_() % 1921) / 120);  // the curve's sweep
      case 2: return R(static_cast<double>(static_cast<int64_t>(rng_() % 64) - 32) / 2);  // halves
      case 3: return Short();
      case 4: return Odd();
      default: return R(std::ldexp(Uniform() - 0.5, static_cast<int>(rng_() % 100) - 30));
    }
  }

  // 40 significant bits with the lowest set, near 1: a sum with 1 or a
  // close value is on a tie.
  Real48 Odd() {
    double significand = 1 + static_cast<double>((rng_() & ((uint64_t{1} << 39) - 1)) | 1) * 0x1p-39;
    double sign = rng_() % 2 ? -1 : 1;
    return R(sign * std::ldexp(significand, static_cast<int>(rng_() % 6) - 3));
  }

  // A few significant bits: products of two are exact, some on a tie.
  Real48 Short() {
    double whole = static_cast<double>(rng_() % 4096) - 2048;
    return R(std::ldexp(whole, static_cast<int>(rng_() % 60) - 30));
  }

  std::mt19937_64& Rng() { return rng_; }

 private:
  double Uniform() { return static_cast<double>(rng_() >> 11) * 0x1p-53; }

  std::mt19937_64 rng_;
};

// Random formula texts over every operator and built-in, X, Y and PI.
class TTextMaker {
 public:
  explicit TTextMaker(std::mt19937_64* rng) : rng_(*rng) {}

  std::string Make(int depth) {
    if (depth == 0 || Chance(4)) return Leaf();
    switch (rng_() % 4) {
      case 0: return "-" + Parenthesized(depth);
      case 1: return Builtin() + Parenthesized(depth);
      default: break;
    }
    static const char* const kOperators[] = {"+", "-", "*", "/", "^"};
    const char* op = kOperators[rng_() % std::size(kOperators)];
    std::string right = op[0] == '^' && !Chance(4) ? Exponent() : Make(depth - 1);
    return "(" + Make(depth - 1) + op + right + ")";
  }

 private:
  bool Chance(int one_in) { return rng_() % one_in == 0; }
  std::string Parenthesized(int depth) { return "(" + Make(depth - 1) + ")"; }

  std::string Leaf() {
    static const char* const kLeaves[] = {"X", "X", "X", "Y", "PI", "0", "1", "2", "3", "0.5", "2.5", "5",
                                          "0.1", "1E10", "1E-30", "7", "100", "89", "1E20", "3.7"};
    return kLeaves[rng_() % std::size(kLeaves)];
  }

  std::string Builtin() {
    static const char* const kBuiltins[] = {"FRAC", "ENT",    "ABS",    "HASARD", "ARRONDI", "RAC",   "CAR", "SIN",
                                            "COS",  "TAN",    "ARCSIN", "ARCCOS", "ARCTAN",  "ARGSH", "ARGCH", "ARGTH",
                                            "EXP",  "LN",     "LOG",    "SH",     "CH",      "TH"};
    return kBuiltins[rng_() % std::size(kBuiltins)];
  }

  std::string Exponent() {
    static const char* const kExponents[] = {"0", "1", "2", "3", "-1", "-2", "5", "10", "38", "99", "-99", "100", "0.5"};
    return kExponents[rng_() % std::size(kExponents)];
  }

  std::mt19937_64& rng_;
};

// How a formula is set up before the series: its text, the engine's state,
// and the variable the series gives values to.
struct TSetup {
  std::string text;
  std::string name = "X";
  bool degrees = false;
  bool pending_text = false;     // a text left pending before the series
  int16_t pending_code = 0;      // a code left in CalcError before the series
  uint32_t random_state = 12345;
};

// Everything a series can change: the results, and the state it leaves.
struct TOutcome {
  std::vector<uint64_t> ys;
  std::vector<uint8_t> failed;
  std::string text;  // the pending text, taken
  int16_t last_code, code;
  uint32_t random_state;
  uint64_t x, y, named;  // the variables, and the series' own (0: none)
  bool valid;

  bool operator==(const TOutcome& o) const {
    return ys == o.ys && failed == o.failed && text == o.text && last_code == o.last_code && code == o.code &&
           random_state == o.random_state && x == o.x && y == o.y && named == o.named && valid == o.valid;
  }
};

std::ostream& operator<<(std::ostream& out, const TOutcome& o) {
  out << "text '" << o.text << "' codes " << o.last_code << "/" << o.code << " random " << o.random_state
      << " valid " << o.valid << " X " << o.x << " Y " << o.y << " named " << o.named << "\n";
  for (size_t i = 0; i < o.ys.size(); ++i) out << "  " << i << ": " << o.ys[i] << " " << int{o.failed[i]} << "\n";
  return out;
}

class SeriesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    test::ResetEngine();
    arith::RandomState = 0;
    lanes::UsePath(lanes::SupportedPaths().back());
  }

  // A formula made as setup says, with X = 1.5 and Y = -0.75, and the
  // engine's state set for the series.
  TFormula& Prepare(const TSetup& setup) {
    FormulaHandle handle = CreateFormula();
    EXPECT_NE(handle, 0);
    TFormula& formula = *FindFormula(handle);
    formula.DefineVariable("X", R(1.5));
    formula.DefineVariable("Y", R(-0.75));
    CompileError = 0;
    formula.Compile(setup.text);
    if (setup.pending_text) formula.ErrorText = std::string_view("Mot inconnu.");
    SetRadianMode(!setup.degrees);
    arith::RandomState = setup.random_state;
    arith::LastCalcError = arith::rcZeroDivide;
    CalcError = setup.pending_code;
    return formula;
  }

  static uint64_t Variable(const TFormula& formula, std::string_view name) {
    std::string folded = FoldText(name.substr(0, kNameLength));
    const TSymbol* entry = formula.Symbols->Lookup(folded);
    return entry != nullptr && entry->Kind == skVariable ? BitsOf(entry->Payload.Value) : 0;
  }

  static TOutcome Finish(TFormula& formula, const TSetup& setup, std::vector<Real48> ys, std::vector<uint8_t> failed) {
    TOutcome o;
    for (Real48 y : ys) o.ys.push_back(BitsOf(y));
    o.failed = std::move(failed);
    o.valid = formula.IsValid();
    o.text = std::string(formula.TakeErrorText().view());
    o.last_code = arith::LastCalcError;
    o.code = CalcError;
    o.random_state = arith::RandomState;
    o.x = Variable(formula, "X");
    o.y = Variable(formula, "Y");
    o.named = Variable(formula, setup.name);
    return o;
  }

  // What the caller's loop gives: DefineVariable then Evaluate per sample,
  // the text taken after each failure but the last.
  TOutcome Loop(const TSetup& setup, const std::vector<Real48>& xs) {
    TFormula& formula = Prepare(setup);
    std::vector<Real48> ys;
    std::vector<uint8_t> failed;
    for (size_t i = 0; i < xs.size(); ++i) {
      formula.DefineVariable(setup.name, xs[i]);
      ys.push_back(formula.Evaluate());
      failed.push_back(!formula.IsValid());
      if (failed.back() && i + 1 < xs.size()) formula.TakeErrorText();
    }
    return Finish(formula, setup, ys, failed);
  }

  TOutcome Series(const TSetup& setup, const std::vector<Real48>& xs) {
    TFormula& formula = Prepare(setup);
    std::vector<Real48> ys(xs.size());
    std::vector<uint8_t> failed(xs.size());
    EvaluateSeries(
        formula, setup.name, xs.size(), xs.data(), ys.data(), failed.data(), CopyIn, CopyOut);
    return Finish(formula, setup, ys, failed);
  }

  // The series and the loop agree on every path.
  ::testing::AssertionResult SameAsLoop(const TSetup& setup, const std::vector<Real48>& xs) {
    for (TPath path : lanes::SupportedPaths()) {
      lanes::UsePath(path);
      TOutcome loop = Loop(setup, xs);
      TOutcome series = Series(setup, xs);
      TearDown();
      if (!(series == loop)) {
        return ::testing::AssertionFailure() << setup.text << " over " << setup.name << " on the "
                                             << lanes::PathName(path) << " path\nloop gives " << loop
                                             << "series gives " << series;
      }
    }
    return ::testing::AssertionSuccess();
  }
};

std::vector<Real48> Values(std::initializer_list<double> xs) {
  std::vector<Real48> values;
  for (double x : xs) values.push_back(R(x));
  return values;
}

// count values of maker, so that a series crosses blocks.
std::vector<Real48> ManyValues(TValueMaker& maker, size_t count) {
  std::vector<Real48> values;
  for (size_t i = 0; i < count; ++i) values.push_back(maker.Any());
  return values;
}

TEST_F(SeriesTest, NamedCasesGiveWhatTheLoopGives) {
  TValueMaker maker(3);
  const std::vector<Real48> many = ManyValues(maker, 150);
  const std::vector<Real48> with_zero = Values({1, 2, 0, -1, 0, 4});
  struct TCase {
    TSetup setup;
    std::vector<Real48> xs;
  };
  const TCase kCases[] = {
      {{"1/X"}, with_zero},                        // errors mid-series and at the end
      {{"1/X"}, Values({1, 0})},                   // the last fails: its text stays pending
      {{"RAC(X)+LN(X)"}, many},                    // different errors, two steps
      {{"SIN(X)*EXP(-X/5)", "X", true}, many},     // degrees
      {{"ARCTAN(X)/(1+CAR(COS(X)))", "X", true}, many},
      {{"X+Y*2", "Y"}, many},                      // a variable other than X
      {{"X*Y", "y"}, many},                        // folded
      {{"X+1", "Z"}, many},                        // a name the formula does not use
      {{"X+1", "1Z"}, many},                       // a refused name
      {{"PI*X", "PI"}, many},                      // the constant made a variable
      {{"X+ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTUVW"}, many},  // cut to 20
      {{"X"}, many},                               // a leaf
      {{"Y"}, many},
      {{"2.5"}, many},
      {{"X+1", "X", false, true}, many},           // a text pending before
      {{"X*X", "X", false, false, arith::rcOverflow}, many},  // a code pending before
      {{"X+"}, many},                              // no tree: nothing to compute
      {{"HASARD(X)+HASARD(10)"}, many},            // drawn in the loop's order
      {{"ARRONDI(X)+ENT(X)-FRAC(X)"}, many},
      {{"3*X^3-2*CAR(X)+X-7"}, many},
      {{"X^-3+X^0+X^100"}, many},
      {{"X+1"}, Values({1.5})},
      {{"X/3"}, ManyValues(maker, 64)},
      {{"X/3"}, ManyValues(maker, 65)},
  };
  for (const TCase& c : kCases) EXPECT_TRUE(SameAsLoop(c.setup, c.xs));
}

TEST_F(SeriesTest, RandomFormulasGiveWhatTheLoopGives) {
  TValueMaker maker(11);
  TTextMaker texts(&maker.Rng());
  for (int i = 0; i < 4000; ++i) {
    TSetup setup;
    setup.text = texts.Make(1 + i % 6);
    setup.name = i % 7 == 6 ? "Y" : "X";
    setup.degrees = i % 3 == 2;
    setup.pending_text = i % 11 == 10;
    setup.random_state = static_cast<uint32_t>(i);
    size_t count = 1 + maker.Rng()() % 150;
    ASSERT_TRUE(SameAsLoop(setup, ManyValues(maker, count)));
  }
}

// Each vector form gives, in every lane it does not hand back, what the
// scalar primitive gives, without a failure; the lanes it hands back are
// the scalar code's.
TEST(LanesTest, VectorFormsGiveWhatTheScalarPrimitivesGive) {
  struct TForm {
    TOpcode code;
    int exponent;
    Real48 (*scalar)(Real48, Real48, int);
  };
  namespace fast = arith::fast;
  const TForm kForms[] = {
      {opAdd, 0, [](Real48 a, Real48 b, int) { return fast::Add(a, b); }},
      {opSub, 0, [](Real48 a, Real48 b, int) { return fast::Sub(a, b); }},
      {opMul, 0, [](Real48 a, Real48 b, int) { return fast::Mul(a, b); }},
      {opMulExact, 0, [](Real48 a, Real48 b, int) { return fast::MulExact(a, b); }},
      {opDiv, 0, [](Real48 a, Real48 b, int) { return fast::Div(a, b); }},
      {opNeg, 0, [](Real48 a, Real48, int) { return fast::Neg(a); }},
      {opAbs, 0, [](Real48 a, Real48, int) { return fast::Abs(a); }},
      {opCar, 0, [](Real48 a, Real48, int) { return fast::Car(a); }},
      {opRac, 0, [](Real48 a, Real48, int) { return fast::Rac(a); }},
      {opFrac, 0, [](Real48 a, Real48, int) { return fast::Frac(a); }},
      {opEnt, 0, [](Real48 a, Real48, int) { return fast::Ent(a); }},
      {opArrondi, 0, [](Real48 a, Real48, int) { return fast::Arrondi(a); }},
      {opSin, 0, [](Real48 a, Real48, int) { return fast::Sin(a); }},
      {opCos, 0, [](Real48 a, Real48, int) { return fast::Cos(a); }},
      {opArcTan, 0, [](Real48 a, Real48, int) { return fast::ArcTan(a); }},
      {opExp, 0, [](Real48 a, Real48, int) { return fast::Exp(a); }},
      {opLn, 0, [](Real48 a, Real48, int) { return fast::Ln(a); }},
  };
  std::vector<TForm> forms(std::begin(kForms), std::end(kForms));
  for (int n : {0, 1, 2, 3, 5, 38, 99, -1, -2, -7, -99}) {
    forms.push_back({opWholePower, n, [](Real48 a, Real48, int e) { return fast::WholePower(a, e); }});
  }
  TValueMaker maker(5);
  for (TPath path : lanes::SupportedPaths()) {
    if (path == TPath::kScalar) continue;
    lanes::UsePath(path);
    lanes::TKernel kernel = lanes::Kernel();
    for (const TForm& form : forms) {
      for (int round = 0; round < 400; ++round) {
        Real48 a[lanes::kLanes], b[lanes::kLanes], r[lanes::kLanes];
        for (size_t i = 0; i < lanes::kLanes; ++i) {
          a[i] = maker.Any();
          // Close magnitudes or short factors, for the ties.
          b[i] = round % 2 ? maker.Any() : maker.Odd();
        }
        size_t count = round % 5 == 0 ? 1 + maker.Rng()() % lanes::kLanes : lanes::kLanes;
        uint64_t doubtful = kernel(form.code, form.exponent, Doubles(a), Doubles(b), Doubles(r), count);
        for (size_t i = 0; i < count; ++i) {
          if ((doubtful >> i & 1) != 0) continue;
          CalcError = arith::rcNone;
          Real48 expected = form.scalar(a[i], b[i], form.exponent);
          ASSERT_EQ(CalcError, arith::rcNone) << lanes::PathName(path) << " code " << int{form.code} << " of "
                                              << a[i].ToDouble() << ", " << b[i].ToDouble() << " failed";
          ASSERT_EQ(BitsOf(r[i]), BitsOf(expected)) << lanes::PathName(path) << " code " << int{form.code} << " of "
                                                    << a[i].ToDouble() << ", " << b[i].ToDouble();
        }
      }
    }
  }
  CalcError = arith::rcNone;
  lanes::UsePath(lanes::SupportedPaths().back());
}

// The vector conversions of the boundary's words give what Real48's own do,
// for the part they take, and write nothing beyond it.
TEST(LanesTest, WordsConvertAsReal48Does) {
  TValueMaker maker(9);
  for (TPath path : lanes::SupportedPaths()) {
    lanes::UsePath(path);
    lanes::TDecoder decode = lanes::Decoder();
    lanes::TEncoder encode = lanes::Encoder();
    if (decode == nullptr || encode == nullptr) continue;
    for (size_t count = 0; count <= lanes::kLanes; ++count) {
      std::vector<Real48> values(count);
      for (Real48& v : values) v = maker.Any();
      std::vector<uint16_t> words(3 * count + 3, 0x7777), expected(3 * count + 3, 0x7777);
      for (size_t i = 0; i < count; ++i) values[i].ToWords(&expected[3 * i]);
      size_t encoded = encode(Doubles(values.data()), words.data(), count);
      ASSERT_LE(encoded, count);
      ASSERT_GE(encoded + 3, count) << lanes::PathName(path);
      for (size_t i = 3 * encoded; i < words.size(); ++i) expected[i] = 0x7777;  // left to the caller
      ASSERT_EQ(words, expected) << lanes::PathName(path) << " " << count;
      std::vector<Real48> decoded(count + 1, R(7));
      for (size_t i = 0; i < count; ++i) values[i].ToWords(&words[3 * i]);
      size_t done = decode(words.data(), Doubles(decoded.data()), count);
      ASSERT_EQ(done, encoded);
      for (size_t i = 0; i < done; ++i) {
        ASSERT_EQ(BitsOf(decoded[i]), BitsOf(Real48::FromWords(&words[3 * i]))) << lanes::PathName(path);
      }
      for (size_t i = done; i <= count; ++i) ASSERT_EQ(BitsOf(decoded[i]), BitsOf(R(7)));
    }
  }
  lanes::UsePath(lanes::SupportedPaths().back());
}

#if defined(__x86_64__)
// f of eight arguments through the C library's AVX2 form, four at a time,
// or its AVX-512 form.
template <__m256d (*f)(__m256d)>
[[gnu::target("avx2")]] void Avx2Form(const double* x, double* d) {
  _mm256_storeu_pd(d, f(_mm256_loadu_pd(x)));
  _mm256_storeu_pd(d + 4, f(_mm256_loadu_pd(x + 4)));
}
template <__m512d (*f)(__m512d)>
[[gnu::target("avx512f")]] void Avx512Form(const double* x, double* d) {
  _mm512_storeu_pd(d, f(_mm512_loadu_pd(x)));
}

using TLibraryForm = void (*)(const double*, double*);

struct TLibraryFunction {
  const char* name;
  TLibraryForm avx2, avx512;
  int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  int min_exp, max_exp;  // of the arguments drawn
  bool positive;
};

// The largest error of form over random Real48 arguments, in units of the
// last place of its value (the exact one taken at 128 bits).
double WorstError(const TLibraryFunction& f, TLibraryForm form) {
  mpfr_t a, exact, error;
  mpfr_inits2(128, a, exact, error, static_cast<mpfr_ptr>(nullptr));
  std::mt19937_64 rng(4);
  double worst = 0;
  for (int i = 0; i < 25000; ++i) {
    double x[8], d[8];
    for (double& v : x) {
      uint64_t significand = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 1));
      int e = f.min_exp + static_cast<int>(rng() % static_cast<uint64_t>(f.max_exp - f.min_exp + 1));
      v = std::ldexp(static_cast<double>(significand), e - 39);
      if (!f.positive && rng() % 2 == 0) v = -v;
    }
    form(x, d);
    for (int k = 0; k < 8; ++k) {
      if (!std::isnormal(d[k])) continue;
      mpfr_set_d(a, x[k], MPFR_RNDN);
      f.exact(exact, a, MPFR_RNDN);
      mpfr_sub_d(error, exact, d[k], MPFR_RNDN);
      int e;
      std::frexp(d[k], &e);
      mpfr_mul_2si(error, error, 53 - e, MPFR_RNDN);
      worst = std::max(worst, std::fabs(mpfr_get_d(error, MPFR_RNDN)));
    }
  }
  mpfr_clears(a, exact, error, static_cast<mpfr_ptr>(nullptr));
  return worst;
}

// The vector forms' premise: the C library's vector functions are within 4
// units of the last place of the exact value, so that a value 8 units from
// a halfway point is on the exact value's side of it (measured here: about
// 3.3 for the sine and cosine of large arguments, 2.7 for EXP, 1.4 for
// ARCTAN and LN).
TEST(LanesTest, VectorLibraryValuesAreWithinFourUnits) {
  const TLibraryFunction kFunctions[] = {
      {"sin", Avx2Form<_ZGVdN4v_sin>, Avx512Form<_ZGVeN8v_sin>, mpfr_sin, -30, 60, false},
      {"cos", Avx2Form<_ZGVdN4v_cos>, Avx512Form<_ZGVeN8v_cos>, mpfr_cos, -30, 60, false},
      {"atan", Avx2Form<_ZGVdN4v_atan>, Avx512Form<_ZGVeN8v_atan>, mpfr_atan, -60, 126, false},
      {"exp", Avx2Form<_ZGVdN4v_exp>, Avx512Form<_ZGVeN8v_exp>, mpfr_exp, -60, 6, false},
      {"log", Avx2Form<_ZGVdN4v_log>, Avx512Form<_ZGVeN8v_log>, mpfr_log, -128, 126, true},
  };
  for (const TLibraryFunction& f : kFunctions) {
    if (__builtin_cpu_supports("avx2")) {
      EXPECT_LT(WorstError(f, f.avx2), 4.0) << f.name << " in AVX2";
    }
    if (__builtin_cpu_supports("avx512f")) {
      EXPECT_LT(WorstError(f, f.avx512), 4.0) << f.name << " in AVX-512";
    }
  }
}
#endif

TEST(LanesTest, TheScalarPathIsAlwaysThereAndFirst) {
  std::vector<TPath> paths = lanes::SupportedPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), TPath::kScalar);
  lanes::UsePath(TPath::kScalar);
  EXPECT_EQ(lanes::Kernel(), nullptr);
  lanes::UsePath(paths.back());
  EXPECT_EQ(lanes::Kernel() == nullptr, paths.size() == 1);
}

}  // namespace
}  // namespace zorvel
