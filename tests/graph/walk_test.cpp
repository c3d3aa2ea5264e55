// The running values, taken a stretch at a time, are those of Advance one
// by one; the walk over their pixels visits what the plain walk (every value
// made and mapped, below) visits, in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "function_graph.h"
#include "internal.h"

namespace graph {
namespace {

// The values of Advance from first, at most n of them.
std::vector<double> Advanced(Real48 first, Real48 step, int n) {
  std::vector<double> values;
  Real48 v = first;
  do {
    values.push_back(v.ToDouble());
  } while (int(values.size()) < n && Advance(v, step));
  return values;
}

// The same from TRunningValues, asked forwards and then at every index
// backwards.
::testing::AssertionResult SameAsAdvance(Real48 first, Real48 step, int n) {
  const std::vector<double> expected = Advanced(first, step, n);
  TRunningValues values(first, step);
  std::vector<double> forwards, backwards(expected.size());
  Real48 v;
  for (int i = 0; i < n && values.At(i, &v); ++i) forwards.push_back(v.ToDouble());
  for (size_t i = expected.size(); i-- > 0;) {
    if (!values.At(int64_t(i), &v)) return ::testing::AssertionFailure() << "no value " << i << " backwards";
    backwards[i] = v.ToDouble();
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i >= forwards.size() || forwards[i] != expected[i] || backwards[i] != expected[i]) {
      return ::testing::AssertionFailure() << "value " << i << ": " << expected[i] << " by Advance";
    }
  }
  if (forwards.size() != expected.size()) return ::testing::AssertionFailure() << "values past the last";
  return ::testing::AssertionSuccess();
}

Real48 Exactly(double v) { return Real48::FromExact(v); }

TEST(RunningValues, AreThoseOfAdvance) {
  const struct {
    Real48 first, step;
  } cases[] = {
      {Exactly(0), R(0.001)},  {Exactly(-8), R(0.001)},  {Exactly(8), R(-0.002)},   {R(-8.0004), R(0.005)},
      {Exactly(0), R(0.01)},   {R(0.33), R(-0.01)},       {Exactly(-1), R(1.0 / 3)}, {Exactly(1), R(1e-30)},
      // A step of half a unit of 1 (each sum a tie), and of a unit and a half.
      {Exactly(1), Exactly(0x1p-40)}, {Exactly(1), Exactly(0x3p-40)}, {Exactly(-1), Exactly(0x1p-40)},
      // Through many binades up to the end of the range, and down to zero.
      {Exactly(1), Exactly(0x1p100)}, {R(1e37), R(3e36)}, {R(-1e37), R(-3e36)}, {R(1e-37), R(1e-38)},
      {R(-5e-38), R(1e-38)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameAsAdvance(c.first, c.step, 40000)) << c.first.ToDouble() << " by " << c.step.ToDouble();
  }
}

TEST(RunningValues, AreThoseOfAdvanceForRandomStarts) {
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> exponent(-12, 12);
  for (int trial = 0; trial < 300; ++trial) {
    const double sign = trial % 2 ? -1 : 1, way = trial % 3 ? 1 : -1;
    const Real48 first = R(sign * std::pow(10.0, exponent(random) / 4));
    const Real48 step = R(way * std::pow(10.0, exponent(random) / 3));
    EXPECT_TRUE(SameAsAdvance(first, step, 3000)) << first.ToDouble() << " by " << step.ToDouble();
  }
}

// The walk as it was: every value made by Advance and mapped.
template <typename Pixel>
std::vector<std::pair<double, int>> PlainWalk(Real48 first, Real48 step, Real48 end, int pixels, Pixel pixel) {
  std::vector<std::pair<double, int>> visits;
  auto visit = [&](Real48 v, int p) { visits.push_back({v.ToDouble(), p}); };
  const int stay_limit = pixels > 2 ? pixels : 2;
  int run = 0, held_pixel = 0;
  Real48 held, v = first;
  while (step.IsNegative() ? v > end : v < end) {
    const int p = pixel(v);
    if (run > 0 && p == held_pixel) {
      held = v;
      if (++run > stay_limit) break;
    } else {
      if (run > 1) visit(held, held_pixel);
      visit(v, p);
      held = v;
      held_pixel = p;
      run = 1;
    }
    if (!Advance(v, step)) break;
  }
  if (run > 1) visit(held, held_pixel);
  return visits;
}

template <typename Pixel>
std::vector<std::pair<double, int>> Walked(Real48 first, Real48 step, Real48 end, int pixels, Pixel pixel) {
  std::vector<std::pair<double, int>> visits;
  WalkPixels(first, step, end, pixels, pixel, [&](Real48 v, int p) { visits.push_back({v.ToDouble(), p}); });
  return visits;
}

struct TView {
  int16_t width, height;
  double lo, hi;
};

// The default view at the window's and the largest export's sizes, views
// off the pixel grid, and a view of the eight pixels of a label.
const TView kViews[] = {
    {1920, 1080, -8, 8}, {8192, 8192, -8, 8}, {173, 61, -3.3, 12.9}, {300, 200, 2, 10}, {8, 8, -0.001, 0.001},
};

const double kSteps[] = {0.001, 0.002, 0.005, 0.01, 0.0123, 1.0 / 3, 1, 1e-30, 3e-5};

TEST(WalkPixels, VisitsWhatThePlainWalkVisits) {
  for (const TView& view : kViews) {
    FunctionGraph g(view.width, view.height);
    g.SetBounds(R(view.lo), R(view.hi), R(view.lo), R(view.hi));
    for (double s : kSteps) {
      for (const Real48 step : {R(s), -R(s)}) {
        const Real48 end = step.IsNegative() ? g.Xmin : g.Xmax;
        SCOPED_TRACE(testing::Message() << view.width << "x" << view.height << ", step " << step.ToDouble());
        for (const Real48 first : {AxisPosition(g.Xmin, g.Xmax), g.Xmin, g.Xmax, R(view.lo / 3)}) {
          EXPECT_EQ(Walked(first, step, end, view.width, ColumnOf(g)),
                    PlainWalk(first, step, end, view.width, ColumnOf(g)))
              << "columns from " << first.ToDouble();
          EXPECT_EQ(Walked(first, step, -end, view.height, RowOf(g)),
                    PlainWalk(first, step, -end, view.height, RowOf(g)))
              << "rows from " << first.ToDouble();
        }
      }
    }
  }
}

// Few values allowed on one pixel, and a step that stays on one pixel.
TEST(WalkPixels, StopsWhereThePlainWalkStops) {
  FunctionGraph g(1920, 1080);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  for (double s : {0.001, 0.0003, 1e-9}) {
    for (int pixels : {0, 2, 3, 9, 1920}) {
      EXPECT_EQ(Walked(Real48(), R(s), g.Xmax, pixels, ColumnOf(g)), PlainWalk(Real48(), R(s), g.Xmax, pixels, ColumnOf(g)))
          << "step " << s << ", " << pixels << " pixels";
    }
  }
}

}  // namespace
}  // namespace graph
