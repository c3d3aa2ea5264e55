// Curve tracing: sampling, the pen states and the bounded loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "function_graph.h"
#include "recording_canvas.h"

namespace graph {
namespace {

using Function = FunctionGraph::Function;

// Graph and canvas of one trace, with numbers that are easy to check by hand: 16 world units over
// 500 by 400 pixels give 31.25 pixels a unit across and 25 a unit down, so (-8, -8) maps to pixel
// (0, 400) and (8, 8) to (500, 0).
struct TraceFixture {
  FunctionGraph g;
  RecordingCanvas canvas;

  explicit TraceFixture(Function f) : g(500, 400, std::move(f)) {
    g.SetBounds(R(-8), R(8), R(-8), R(8));
  }

  // What the application traces: one sample per pixel column.
  void TraceColumns() {
    // The quotient is worked out in Extended and rounded once to Real48. Both ends count as
    // samples where they are reached, so 500 steps make 501 samples.
    g.Trace(canvas, 1, g.Xmin, g.Xmax, R((g.Xmax.Widen() - g.Xmin.Widen()) / g.Width));
  }

  // True when each segment starts where the one before it ended, so a pen lifted and set down
  // elsewhere shows up. No segments, or a single one, also give true, so callers check separately
  // that something was drawn.
  bool SegmentsJoin() const {
    const std::vector<RecordedSegment>& s = canvas.Segments;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i].X1 != s[i - 1].X2 || s[i].Y1 != s[i - 1].Y2) return false;
    }
    return true;
  }
};

std::optional<Extended> Identity(Extended x) { return x; }

TEST(GraphTrace, StraightLineIsOnePolyline) {
  TraceFixture f(Identity);
  ASSERT_LT(R(16.0 / 500).Widen(), 0.032) << "the step held as Real48 lies just below 0.032";
  f.TraceColumns();
  ASSERT_EQ(f.g.Samples.size(), 501u) << "the 501st sample is just below 8";
  EXPECT_LT(f.g.Samples.back(), R(8));
  EXPECT_GT(f.g.Samples.back(), R(7.99));
  const std::vector<RecordedSegment>& s = f.canvas.Segments;
  ASSERT_EQ(s.size(), 500u);
  EXPECT_TRUE(f.SegmentsJoin());
  EXPECT_EQ(s.front().X1, 0);
  EXPECT_EQ(s.front().Y1, 400);
  EXPECT_EQ(s.back().X2, 500);
  EXPECT_EQ(s.back().Y2, 0);
  for (const RecordedSegment& seg : s) EXPECT_EQ(seg.Style, psSolid);
  // The first sample is reached by a move from wherever the pen was.
  const std::vector<std::string> start = {"PenColor 0 0 0", "MoveTo 250 200", "MoveTo 0 400"};
  // (250, 200) is the pixel of world (0, 0): 8 * 31.25 and 8 * 25. The second move goes to the
  // first sample, (-8, -8).
  EXPECT_EQ(std::vector<std::string>(f.canvas.Calls.begin(), f.canvas.Calls.begin() + 3), start);
}

TEST(GraphTrace, ParabolaOnlyMovesAmongOutsideSamples) {
  TraceFixture f([](Extended x) -> std::optional<Extended> { return x * x; });
  f.TraceColumns();
  const std::vector<RecordedSegment>& s = f.canvas.Segments;
  ASSERT_FALSE(s.empty());
  EXPECT_TRUE(f.SegmentsJoin()) << "one piece inside the frame";
  EXPECT_LT(s.front().Y1, 0) << "it enters from the last outside sample on the left";
  EXPECT_GE(s.front().Y2, 0);
  EXPECT_LT(s.back().Y2, 0) << "it leaves to the first outside sample on the right";
  EXPECT_GE(s.back().Y1, 0);
  // The first and last segments are left out, since each has one end above the frame.
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    EXPECT_GE(s[i].Y1, 0);
    EXPECT_GE(s[i].Y2, 0);
  }
  // Samples 2.83 or more from 0 lie above Ymax: about 2 * 5.17 / 0.032 of them.
  size_t inside = 0;
  for (Real48 t : f.g.Samples) inside += t.Widen() * t.Widen() <= 8;
  // n inside samples are joined by n - 1 segments; the one entering and the one leaving make n +
  // 1.
  EXPECT_EQ(s.size(), inside + 1);
}

TEST(GraphTrace, UndefinedSamplesBreakTheLine) {
  TraceFixture f([](Extended x) -> std::optional<Extended> {
    if (x < 0) return std::nullopt;
    return Sqrt(x);
  });
  f.TraceColumns();
  const std::vector<RecordedSegment>& s = f.canvas.Segments;
  ASSERT_FALSE(s.empty());
  Real48 first_valid;
  // Samples are running sums of a rounded step, so none need be exactly 0; the first one not
  // negative is looked up instead.
  for (Real48 t : f.g.Samples) {
    if (!t.IsNegative()) {
      first_valid = t;
      break;
    }
  }
  int16_t px, py;
  f.g.WorldToPixel(first_valid, R(Sqrt(first_valid.Widen())), px, py);
  EXPECT_EQ(s.front().X1, px);
  EXPECT_EQ(s.front().Y1, py);
  const std::vector<std::string>& calls = f.canvas.Calls;
  auto first_line = std::find_if(calls.begin(), calls.end(),
                                 [](const std::string& c) { return c.rfind("LineTo", 0) == 0; });
  std::string move = "MoveTo " + std::to_string(px) + " " + std::to_string(py);
  // The search ends at the first LineTo and returns first_line when nothing matches, so this
  // requires a move to the first defined point before any line is drawn.
  EXPECT_NE(std::find(calls.begin(), first_line, move), first_line);
  EXPECT_TRUE(f.SegmentsJoin());
}

TEST(GraphTrace, GapInTheMiddleLeavesNoSegmentAcrossIt) {
  TraceFixture f([](Extended x) -> std::optional<Extended> {
    if (x > -1 && x < 1) return std::nullopt;
    return x;
  });
  f.TraceColumns();
  ASSERT_FALSE(f.canvas.Segments.empty());
  for (const RecordedSegment& s : f.canvas.Segments) {
    // The gap covers about columns 219 to 281 (250 -/+ 31.25), so a line joining its two sides
    // would have to cross column 250.
    EXPECT_FALSE(s.X1 < 250 && s.X2 > 250) << s.X1 << " " << s.X2;
  }
}

struct ConstantCase {
  Extended y;
  size_t segments;
};

TEST(GraphTrace, BoundsBelongToTheFrame) {
  // 8.001 maps to row 200 - 25 * 8.001 = -0.025, which rounds to the same row 0 as 8, yet draws
  // nothing: the bounds are tested on world values, not on pixels.
  const ConstantCase cases[] = {{8, 500}, {-8, 500}, {8.001, 0}, {9, 0}, {-9, 0}, {1e30, 0}};
  for (const ConstantCase& c : cases) {
    TraceFixture f([&c](Extended) -> std::optional<Extended> { return c.y; });
    f.TraceColumns();
    EXPECT_EQ(f.canvas.Segments.size(), c.segments) << "y = " << c.y;
    // Values outside the frame are still sampled; they don't shorten the loop.
    EXPECT_EQ(f.g.Samples.size(), 501u);
  }
}

TEST(GraphTrace, InBoundsIncludesTheEdges) {
  FunctionGraph g(500, 400);
  // The y range is half the x range, so a check that mixed up the two axes would fail on (8, 4).
  g.SetBounds(R(-8), R(8), R(-4), R(4));
  struct {
    Extended x, y;
    bool inside;
  } cases[] = {
      {-8, -4, true}, {8, 4, true},     {0, 0, true},      {8.001, 0, false},
      {0, 4.001, false}, {-8.001, 0, false}, {0, -4.001, false},
  };
  for (const auto& c : cases) EXPECT_EQ(g.InBounds(R(c.x), R(c.y)), c.inside) << c.x << " " << c.y;
}

TEST(GraphTrace, PenColourFollowsColorOn) {
  for (bool color_on : {true, false}) {
    TraceFixture f(Identity);
    f.g.CurveColor = 4;
    f.g.ColorOn = color_on;
    f.TraceColumns();
    // With ColorOn false the curve takes entry 0, whatever CurveColor holds.
    TColor expected = color_on ? ColorTable[4] : ColorTable[0];
    EXPECT_EQ(f.canvas.Calls.front(), "PenColor " + RecordingCanvas::Text(expected));
    for (const RecordedSegment& s : f.canvas.Segments) EXPECT_EQ(s.Color, expected);
  }
}

TEST(GraphTrace, PassesTheHandleThrough) {
  TraceFixture f(Identity);
  f.g.Trace(f.canvas, 7, R(0), R(1), R(0.5));
  // The samples are 0, 0.5 and 1: the end value itself is included, hence three entries.
  EXPECT_EQ(f.g.Handles, (std::vector<int16_t>{7, 7, 7}));
}

struct LoopCase {
  const char* what;
  Extended from, to, step;
  size_t samples;
};

TEST(GraphTrace, LoopsThatWouldNotEndStop) {
  // The first sample is taken whatever the bounds and step; the loop then ends unless t grows.
  // Near 1e15 Real48 numbers lie 1024 apart, so adding 1e-3 gives t back. A step of 1e-9 does
  // advance, but would need 1e9 samples, so the count is capped at 4 * (500 + 400) + 16 = 3616.
  const LoopCase cases[] = {
      {"from above to", 5, 4, 0.032, 1},
      {"step 0", 0, 1, 0, 1},
      {"negative step", 0, 1, -0.5, 1},
      {"step lost against t", 1e15, 2e15, 1e-3, 1},
      {"tiny step", 0, 1, 1e-9, 4 * (500 + 400) + 16},
  };
  for (const LoopCase& c : cases) {
    TraceFixture f(Identity);
    f.g.Trace(f.canvas, 1, R(c.from), R(c.to), R(c.step));
    EXPECT_EQ(f.g.Samples.size(), c.samples) << c.what;
  }
}

struct RunningCase {
  const char* what;
  Extended from, to, step;
  std::vector<Extended> samples;
};

TEST(GraphTrace, ParameterIsHeldAsReal48) {
  // Around 1 a Real48 is 2^-39 apart from the next one.
  const Extended ulp = std::ldexp(1.0, -39), half = ulp / 2;
  // In the first case 1 + half is a tie and rounds up to 1 + ulp, and the next sum likewise to 1 +
  // 2 * ulp, the end. In the last, the sum lies midway between -1 - 2 * ulp and -1 - ulp; away
  // from zero is back to t, so the loop stops after one sample.
  const RunningCase cases[] = {
      {"ties go away from zero", 1, 1 + 2 * ulp, half, {1, 1 + ulp, 1 + 2 * ulp}},
      // 2^-60 below the tie: a double sum would land on the tie and go up.
      {"just below a tie", 1, 1 + 2 * ulp, half - std::ldexp(1.0, -60), {1}},
      {"a tie back onto t", -1 - 2 * ulp, 0, half, {-1 - 2 * ulp}},
  };
  for (const RunningCase& c : cases) {
    TraceFixture f(Identity);
    f.g.Trace(f.canvas, 1, R(c.from), R(c.to), R(c.step));
    std::vector<Extended> samples;
    // Widened values are compared exactly, with no tolerance, because a single unit in the last
    // place is what these cases tell apart.
    for (Real48 t : f.g.Samples) samples.push_back(t.Widen());
    EXPECT_EQ(samples, c.samples) << c.what;
  }
}

TEST(GraphTrace, FromAboveToOnlyMoves) {
  TraceFixture f(Identity);
  f.g.Trace(f.canvas, 1, R(5), R(4), R(0.032));
  // The one sample, (5, 5), maps to 13 * 31.25 = 406.25, so column 406, and to row 200 - 5 * 25 =
  // 75. With no second sample, no LineTo follows.
  EXPECT_EQ(f.canvas.Calls, (std::vector<std::string>{"PenColor 0 0 0", "MoveTo 250 200",
                                                      "MoveTo 406 75"}));
}

}  // namespace
}  // namespace graph
