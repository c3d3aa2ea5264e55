// The study's searches on curves with known answers, each result checked
// against its certificate through the engine's own evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "arith/calc_error.h"
#include "arith/primitives.h"
#include "engine_curve.h"

namespace {

using arith::Real48;
using study::TKind;

constexpr int kViewSamples = study::kSamplesPerPixel * 500;  // the window's 500 columns

struct TExpected {
  TKind Kind;
  const char* X;  // a constant formula for where it is
};

// Second picks the search: with nullptr the zeros and extrema of Formula are expected, otherwise
// only its intersections with Second.
struct TCase {
  const char* Formula;
  const char* Second;  // the other curve of intersections, or nullptr
  const char* From;
  const char* To;
  std::vector<TExpected> Expected;  // in increasing x
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.Formula << (c.Second ? std::string(" / ") + c.Second : std::string()) << " on " << c.From << ".."
      << c.To;
}

// Within `counts` Real48 numbers of each other.
bool Near(Real48 x, Real48 expected, int counts) {
  // CountOf numbers the Real48 values in order, so neighbours differ by 1. A tolerance in counts
  // follows the size of the number, where a fixed distance would be too loose near 0 and too
  // strict far from it.
  int64_t d = CountOf(x) - CountOf(expected);
  return d >= -counts && d <= counts;
}

// What a result must satisfy on f (on the difference d for an intersection,
// and f's samples s).
void CheckCertificate(const study::TResult& r, const study::TCurve& f, const study::TCurve& d,
                      const study::TSampled& s) {
  // A failed ASSERT leaves only this function, which must therefore return void; the caller's loop
  // goes on to the next result.
  Real48 y1, y2, y;
  switch (r.Kind) {
    case TKind::kZero:
    case TKind::kIntersection:
      ASSERT_EQ(CountOf(r.X2), CountOf(r.X1) + 1) << "not neighbours";
      ASSERT_TRUE(d(r.X1, y1) && d(r.X2, y2));
      // The true zero need not be a Real48 number. For X^2-2 the sign changes between the two
      // neighbours around RAC(2), and that pair is the proof. One end may also be exactly 0.
      EXPECT_TRUE(y1.IsZero() || y2.IsZero() || y1.IsNegative() != y2.IsNegative()) << "no sign change";
      ASSERT_TRUE(r.X == r.X1 || r.X == r.X2);
      // X has to be the end whose value is nearer 0; on a tie either end will do.
      EXPECT_LE((r.X == r.X1 ? y1 : y2).Abs(), (r.X == r.X1 ? y2 : y1).Abs());
      break;
    // A contact touches 0 without a change of sign, so the proof is that neither neighbour is
    // nearer 0. Exact must say whether the value at X is 0 itself.
    case TKind::kContact:
      ASSERT_TRUE(d(r.X, y));
      EXPECT_EQ(r.Exact, y.IsZero());
      EXPECT_TRUE(r.X1 <= r.X && r.X <= r.X2);
      // An undefined neighbour is skipped, so a contact at the edge of the curve's domain can
      // pass.
      for (int64_t k : {-1, 1}) {
        if (d(FromCount(CountOf(r.X) + k), y1)) {
          EXPECT_LE(y.Abs(), y1.Abs()) << "a neighbour is nearer 0";
        }
      }
      break;
    case TKind::kMinimum:
    case TKind::kMaximum: {
      ASSERT_TRUE(f(r.X, y));
      EXPECT_EQ(y, r.Y);
      // Equal values are allowed, since numbers beside the top of a smooth curve often round to
      // the same value.
      auto no_better = [&](Real48 other) {
        return r.Kind == TKind::kMaximum ? other <= y : other >= y;
      };
      for (int64_t k : {-1, 1}) {
        if (f(FromCount(CountOf(r.X) + k), y1)) {
          EXPECT_TRUE(no_better(y1)) << "a neighbour is better";
        }
      }
      for (size_t i = 0; i < s.X.size(); ++i) {
        // Together the two conditions select the samples within X1..X2 and one more on each side.
        // With samples 0, 1, 2, 3 and X1 = X2 = 1.5, only 1 and 2 are compared. Defined is tested
        // before Y is read.
        bool around = s.X[i] >= r.X1 || (i + 1 < s.X.size() && s.X[i + 1] >= r.X1);
        if (around && (s.X[i] <= r.X2 || (i > 0 && s.X[i - 1] <= r.X2)) && s.Defined[i]) {
          EXPECT_TRUE(no_better(s.Y[i])) << "a sample around it is better";
        }
      }
      break;
    }
    // Only the two ends are evaluated. X1 < X2 demands at least two numbers, so a single point is
    // no plateau.
    case TKind::kPlateau:
      ASSERT_TRUE(f(r.X1, y1) && f(r.X2, y2));
      EXPECT_EQ(y1, r.Y);
      EXPECT_EQ(y2, r.Y);
      EXPECT_LT(r.X1, r.X2);
      break;
    // Only the order of the ends is checked here; the Breaks test below checks that they are
    // defined and lie next to undefined numbers.
    case TKind::kBreak:
      EXPECT_LT(r.X1, r.X2);
      break;
  }
}

class StudyCases : public testing::TestWithParam<TCase> {};

TEST_P(StudyCases, FindsWhatIsKnownWithCertificates) {
  const TCase& c = GetParam();
  TEngineCurve f(c.Formula);
  ASSERT_TRUE(f.Valid());
  std::unique_ptr<TEngineCurve> g(c.Second ? new TEngineCurve(c.Second) : nullptr);
  study::TSampled s = study::Sample(f.Curve(), Constant(c.From), Constant(c.To), kViewSamples);
  std::vector<study::TResult> found;
  // For intersections d is replaced by the difference of the curves. That lambda holds f and g by
  // reference, so both must outlive the checks at the end.
  study::TCurve d = f.Curve();
  if (g) {
    // Both curves are sampled with the same bounds and count, so their samples pair up one to one.
    study::TSampled t = study::Sample(g->Curve(), Constant(c.From), Constant(c.To), kViewSamples);
    found = study::Intersections(s, t).Results;
    d = [&f, &g](Real48 x, Real48& y) {
      Real48 a, b;
      if (!f(x, a) || !(*g)(x, b)) return false;
      // The first call discards an error left over from earlier work, so the second one reports
      // the subtraction alone.
      arith::TakeCalcError();
      y = arith::OpSub(a, b);
      return !arith::TakeCalcError();
    };
  } else {
    for (auto findings : {study::Zeros(s), study::Extrema(s)})
      found.insert(found.end(), findings.Results.begin(), findings.Results.end());
    // The sort must be stable. A contact and a minimum can share one X, as in (X-1)^2 at 1, and
    // the zeros were inserted first, so the contact stays ahead as the tables expect.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.X < b.X; });
  }
  std::string listed;
  for (const auto& r : found) listed += std::string(study::KindName(r.Kind)) + " " + study::ShortestText(r.X) + "\n";
  // This has to stop the test on a mismatch, because the loop below indexes Expected by the
  // position in found.
  ASSERT_EQ(found.size(), c.Expected.size()) << listed;
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(listed);
    EXPECT_EQ(found[i].Kind, c.Expected[i].Kind) << i;
    Real48 at = Constant(c.Expected[i].X);
    // A break is enclosed; every other result lies on the number or next to it.
    bool placed = found[i].Kind == TKind::kBreak ? found[i].X1 <= at && at <= found[i].X2 : Near(found[i].X, at, 4);
    EXPECT_TRUE(placed) << study::ShortestText(found[i].X) << " for " << c.Expected[i].X;
    CheckCertificate(found[i], f.Curve(), d, s);
  }
}

// Where the curve is undefined between two samples, or at one, its break is
// enclosed by the defined numbers next to the undefined ones, not by the
// samples a step away.
TEST(Breaks, AcrossUndefinedNumbersEndAtTheirDefinedNeighbours) {
  struct {
    const char* Formula;
    const char* From;
    const char* To;
  } cases[] = {{"1/(X-1/3)", "0", "1"}, {"1/X", "-8", "8"}, {"ABS(X-1/3)/(X-1/3)", "0", "1"}};
  // In the first two cases the curve grows without bound on both sides. The third only steps from
  // -1 to 1, yet still has no value at 1/3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TEngineCurve f(c.Formula);
    std::vector<study::TResult> found =
        study::Zeros(study::Sample(f.Curve(), Constant(c.From), Constant(c.To), kViewSamples)).Results;
    ASSERT_EQ(found.size(), 1u);
    const study::TResult& r = found[0];
    EXPECT_EQ(r.Kind, TKind::kBreak);
    Real48 y;
    EXPECT_TRUE(f(r.X1, y) && f(r.X2, y));
    // Each side is tested on its own, so the number of undefined values between the two ends is
    // left open.
    EXPECT_FALSE(f(FromCount(CountOf(r.X1) + 1), y));
    EXPECT_FALSE(f(FromCount(CountOf(r.X2) - 1), y));
  }
}

// A plateau that ends where the curve stops being defined ends at the last
// defined number, not at the last sample before it: at 1920 columns a
// sample is the undefined 1/3.
TEST(Plateaus, EndWhereTheCurveStopsBeingDefined) {
  TEngineCurve f("ABS(X-1/3)/(X-1/3)");
  study::TSampled s = study::Sample(f.Curve(), Constant("0"), Constant("1"), study::kSamplesPerPixel * 1920);
  // 1920 is divisible by 3, so the sample a third of the way along falls on 1/3. If this premise
  // failed, the test would no longer meet the case it is for.
  ASSERT_FALSE(s.Defined[s.X.size() / 3]);
  std::vector<study::TResult> found = study::Extrema(s).Results;
  ASSERT_EQ(found.size(), 2u);
  Real48 y;
  EXPECT_EQ(found[0].X1, Constant("0"));
  // The two plateaus, at -1 and 1, close in on 1/3 from both sides: one number above the first and
  // one below the second, the curve has no value.
  EXPECT_FALSE(f(FromCount(CountOf(found[0].X2) + 1), y)) << study::ShortestText(found[0].X2);
  EXPECT_FALSE(f(FromCount(CountOf(found[1].X1) - 1), y)) << study::ShortestText(found[1].X1);
  EXPECT_EQ(found[1].X2, Constant("1"));
}

const TKind Z = TKind::kZero, C = TKind::kContact, B = TKind::kBreak, Mn = TKind::kMinimum,
            Mx = TKind::kMaximum, P = TKind::kPlateau, I = TKind::kIntersection;

// A plateau is expected at its middle: ENT(X)-0.5 starts at -0.3, so its first one, up to 0, lies
// at -0.15. That curve jumps at 0, 1 and 2, but only the jump at 1 goes from -0.5 to 0.5 and so
// counts as a break. SIN(X) against 1 touches and never crosses, which gives contacts and no
// intersections.
INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, StudyCases,
    testing::Values(
        TCase{"X^2-2", nullptr, "-8", "8", {{Z, "-RAC(2)"}, {Mn, "0"}, {Z, "RAC(2)"}}},
        TCase{"SIN(X)", nullptr, "-8", "8",
              {{Mn, "-PI/2*5"}, {Z, "-2*PI"}, {Mx, "-PI/2*3"}, {Z, "-PI"}, {Mn, "-PI/2"}, {Z, "0"},
               {Mx, "PI/2"}, {Z, "PI"}, {Mn, "PI/2*3"}, {Z, "2*PI"}, {Mx, "PI/2*5"}}},
        TCase{"1/X", nullptr, "-8", "8", {{B, "0"}}},
        TCase{"1/X", nullptr, "-7.3", "8.1", {{B, "0"}}},
        TCase{"ENT(X)-0.5", nullptr, "-0.3", "2.7", {{P, "-0.15"}, {P, "0.5"}, {B, "1"}, {P, "1.5"}, {P, "2.35"}}},
        TCase{"(X-1)^2", nullptr, "-8", "8", {{C, "1"}, {Mn, "1"}}},
        TCase{"(X-1/3)^2", nullptr, "-7.3", "8.1", {{C, "1/3"}, {Mn, "1/3"}}},
        TCase{"X^3", nullptr, "-8", "8", {{Z, "0"}}},
        TCase{"X^3", nullptr, "-7.3", "8.1", {{Z, "0"}}},
        TCase{"RAC(X)", nullptr, "-8", "8", {{Z, "0"}}},
        TCase{"RAC(X)", nullptr, "-7.3", "8.1", {{Z, "0"}}},
        TCase{"LN(X)", nullptr, "-7.3", "8.1", {{Z, "1"}}},
        TCase{"ABS(3*X-1)", nullptr, "-7.3", "8.1", {{C, "1/3"}, {Mn, "1/3"}}},
        TCase{"X^4", nullptr, "-7.3", "8.1", {{C, "0"}, {Mn, "0"}}},
        TCase{"SIN(X)-1", nullptr, "-8", "8",
              {{Mn, "-PI/2*5"}, {C, "-PI/2*3"}, {Mx, "-PI/2*3"}, {Mn, "-PI/2"}, {C, "PI/2"}, {Mx, "PI/2"},
               {Mn, "PI/2*3"}, {C, "PI/2*5"}, {Mx, "PI/2*5"}}},
        TCase{"SIN(X)", "COS(X)", "-8", "8",
              {{I, "-PI/4*7"}, {I, "-PI/4*3"}, {I, "PI/4"}, {I, "PI/4*5"}, {I, "PI/4*9"}}},
        TCase{"SIN(X)", "1", "-8", "8", {{C, "-PI/2*3"}, {C, "PI/2"}, {C, "PI/2*5"}}}));

}  // namespace
