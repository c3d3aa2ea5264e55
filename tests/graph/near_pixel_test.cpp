// Graduations from a little below a pixel apart upwards draw what the plain
// loops draw, value by value (the reference drawings below); graduations far
// closer than a pixel stay on a few pixels and draw a few marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arith/decimal.h"
#include "arith/transcendental.h"
#include "function_graph.h"
#include "raster_canvas.h"
#include "recording_canvas.h"

namespace graph {
namespace {

// visit(v) for every running value first, first + step, ... (held as Real48)
// before end; a million values at most keeps a broken case finite.
template <typename Visit>
void EveryValue(Real48 first, Real48 step, Real48 end, Visit visit) {
  Real48 v = first;
  for (int n = 0; n < 1000000 && (step.IsNegative() ? v > end : v < end); ++n) {
    visit(v);
    Real48 next = R(v.Widen() + step.Widen());
    if (next == v) return;
    v = next;
  }
}

Real48 Axis(Real48 lo, Real48 hi) { return lo < Real48() && Real48() < hi ? Real48() : lo; }

// A plus sign at every pair of graduation values, columns and rows from the
// axes both ways.
void ReferenceDotGrid(TGraph& g, TCanvas& canvas) {
  canvas.SetPenColor(ColorTable[0]);
  const Real48 ax = Axis(g.Xmin, g.Xmax), ay = Axis(g.Ymin, g.Ymax);
  auto column = [&](Real48 x) {
    auto mark = [&](Real48 y) {
      int16_t px, py;
      g.WorldToPixel(x, y, px, py);
      canvas.MoveTo(px - 1, py);
      canvas.LineTo(px + 2, py);
      canvas.MoveTo(px, py - 1);
      canvas.LineTo(px, py + 2);
    };
    EveryValue(ay, g.Ygrad, g.Ymax, mark);
    EveryValue(ay, -g.Ygrad, g.Ymin, mark);
  };
  EveryValue(ax, g.Xgrad, g.Xmax, column);
  EveryValue(ax, -g.Xgrad, g.Xmin, column);
}

// A dotted line at every multiple of the step but those through zero.
void ReferenceLineGrid(TGraph& g, TCanvas& canvas) {
  g.CurveColor = 0;
  auto start = [](Real48 lo, Real48 step) { return R(Trunc(lo.Widen() / step.Widen()) * step.Widen()); };
  auto off_zero = [](Real48 v) { return v.Abs().Widen() > Extended::FromParts(false, 0x8637BD05AF6C69B6, -83); };  // 10^-6
  EveryValue(start(g.Xmin, g.Xgrad), g.Xgrad, g.Xmax, [&](Real48 x) {
    if (!off_zero(x)) return;
    g.DrawTo(canvas, x, g.Ymin, dmMove);
    g.DrawTo(canvas, x, g.Ymax, dmDotted);
  });
  EveryValue(start(g.Ymin, g.Ygrad), g.Ygrad, g.Ymax, [&](Real48 y) {
    if (!off_zero(y)) return;
    g.DrawTo(canvas, g.Xmin, y, dmMove);
    g.DrawTo(canvas, g.Xmax, y, dmDotted);
  });
}

std::string Label(Real48 v, Real48 step) {
  Real48 e = R(arith::ExtendedValue(arith::tfLn, step.Widen()) / arith::ExtendedValue(arith::tfLn, 10.0));
  int decimals = e.IsNegative() ? static_cast<int>(std::trunc(-e.ToDouble())) + 1 : 0;
  std::string text = arith::FixedText(v, decimals).substr(0, 10);
  return v > Real48() ? ("+" + text).substr(0, 10) : text;
}

// The calls of the ticks and labels, after those of the axis lines.
std::vector<std::string> ReferenceTicks(TGraph& g) {
  const Real48 ax = Axis(g.Xmin, g.Xmax), ay = Axis(g.Ymin, g.Ymax);
  std::vector<std::string> calls;
  auto call = [&](const char* name, int x, int y) {
    calls.push_back(std::string(name) + " " + std::to_string(x) + " " + std::to_string(y));
  };
  auto x_tick = [&](Real48 x) {
    int16_t px, py;
    g.WorldToPixel(x, ay, px, py);
    call("MoveTo", px, py - 4);
    call("LineTo", px, py + 4);
    call("TextOut", px + 2, py - 14);
    calls.back() += " " + Label(x, g.Xgrad);
  };
  auto y_tick = [&](int half) {
    return [&, half](Real48 y) {
      int16_t px, py;
      g.WorldToPixel(ax, y, px, py);
      call("MoveTo", px + half, py);
      call("LineTo", px - half, py);
      call("TextOut", px + 4, py);
      calls.back() += " " + Label(y, g.Ygrad);
    };
  };
  EveryValue(R(ax.Widen() + g.Xgrad.Widen()), g.Xgrad, g.Xmax, x_tick);
  EveryValue(R(ax.Widen() - g.Xgrad.Widen()), -g.Xgrad, g.Xmin, x_tick);
  EveryValue(R(ay.Widen() + g.Ygrad.Widen()), g.Ygrad, g.Ymax, y_tick(4));
  EveryValue(R(ay.Widen() - g.Ygrad.Widen()), -g.Ygrad, g.Ymin, y_tick(2));
  return calls;
}

struct Frame {
  int16_t width, height;
  Extended xmin, xmax, ymin, ymax;
};

// Zero inside both ranges; the vertical axis at the left edge and the
// horizontal one below the surface; bounds off the pixel grid.
const Frame kFrames[] = {
    {200, 120, -8, 8, -8, 8},
    {150, 90, 2, 10, 1, 5},
    {173, 61, -3.3, 12.9, -0.7, 2.2},
};

// Graduation steps in pixels, from a little more than half a pixel (no three
// values then round to one pixel) to a few pixels.
const Extended kStepsInPixels[] = {0.6, 0.75, 0.9999, 1, 1.0001, 1.5, 2, 2.5, 3, 3.0001, 4, 7.3};

// The graph of a frame with graduations `pixels` apart on both axes.
FunctionGraph NearPixelGraph(const Frame& f, Extended pixels) {
  FunctionGraph g(f.width, f.height);
  g.SetBounds(R(f.xmin), R(f.xmax), R(f.ymin), R(f.ymax));
  g.Xgrad = R(pixels / g.Xscale.Widen());
  g.Ygrad = R(pixels / g.Yscale.Widen());
  return g;
}

TEST(GraphNearAPixel, DotGridPaintsTheMarksOfEveryValue) {
  for (const Frame& f : kFrames) {
    for (Extended pixels : kStepsInPixels) {
      FunctionGraph g = NearPixelGraph(f, pixels);
      RasterCanvas drawn(f.width, f.height), expected(f.width, f.height);
      g.DrawDotGrid(0, drawn);
      ReferenceDotGrid(g, expected);
      EXPECT_TRUE(drawn == expected) << f.width << "x" << f.height << ", " << pixels << " pixels apart";
      EXPECT_GT(drawn.Count(ColorTable[0]), 0u);
    }
  }
}

TEST(GraphNearAPixel, LineGridDrawsTheLinesOfEveryValue) {
  for (const Frame& f : kFrames) {
    for (Extended pixels : kStepsInPixels) {
      FunctionGraph g = NearPixelGraph(f, pixels), h = NearPixelGraph(f, pixels);
      RasterCanvas drawn(f.width, f.height), expected(f.width, f.height);
      g.DrawLineGrid(0, drawn);
      ReferenceLineGrid(h, expected);
      SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << ", " << pixels << " pixels apart");
      EXPECT_TRUE(drawn == expected);
      EXPECT_EQ(g.PenX, h.PenX) << "the pen ends on the last line";
      EXPECT_EQ(g.PenY, h.PenY);
    }
  }
}

// Graduations of 2 to 8 values a pixel (steps of 0.001 to 0.005 over a
// view of 16 at 1920 pixels) draw in fewer strokes than a line a pixel each
// way: touching marks as blocks, the lines down of neighbouring columns as
// their rows. (What they paint is that of the plain loops from the steps
// above: DotGridPaintsTheMarksOfEveryValue, LineGridDrawsTheLinesOfEveryValue.)
TEST(GraphNearAPixel, DenseGridsDrawInFewStrokes) {
  for (const Frame& f : kFrames) {
    for (Extended pixels : {0.125, 0.25, 0.5, 0.75}) {
      for (const bool dots : {true, false}) {
        FunctionGraph g = NearPixelGraph(f, pixels);
        RecordingCanvas canvas;
        if (dots) {
          g.DrawDotGrid(0, canvas);
        } else {
          g.DrawLineGrid(0, canvas);
        }
        EXPECT_LT(canvas.Segments.size() + canvas.Named("Rectangle").size(), size_t(f.width + f.height))
            << f.width << "x" << f.height << ", " << pixels << " pixels apart, " << (dots ? "dots" : "lines");
      }
    }
  }
}

// Graduations of several values a pixel, from an axis inside the view or at
// its edge, reach the other edge: the grids paint what the plain loops paint,
// and the horizontal axis has a tick on every column up to its end.
TEST(GraphNearAPixel, DenseGraduationsCoverTheWholeView) {
  for (const Frame& f : kFrames) {
    for (Extended pixels : {0.125, 0.25}) {
      SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << ", " << pixels << " pixels apart");
      FunctionGraph g = NearPixelGraph(f, pixels), h = NearPixelGraph(f, pixels);
      RasterCanvas dots(f.width, f.height), expected_dots(f.width, f.height);
      g.DrawDotGrid(0, dots);
      ReferenceDotGrid(h, expected_dots);
      EXPECT_TRUE(dots == expected_dots) << "dots";
      RasterCanvas lines(f.width, f.height), expected_lines(f.width, f.height);
      g.DrawLineGrid(0, lines);
      ReferenceLineGrid(h, expected_lines);
      EXPECT_TRUE(lines == expected_lines) << "lines";
      RecordingCanvas axes;
      g.DrawAxes(0, axes);
      int16_t axis_x, axis_y;
      g.WorldToPixel(Axis(g.Xmin, g.Xmax), Axis(g.Ymin, g.Ymax), axis_x, axis_y);
      int last_tick = -1;
      for (const RecordedSegment& s : axes.Segments) {
        if (s.X1 == s.X2 && s.Y1 == axis_y - 4) last_tick = std::max(last_tick, s.X1);
      }
      EXPECT_GE(last_tick, f.width - 1);
    }
  }
}

TEST(GraphNearAPixel, AxesTickAndLabelEveryValueCallByCall) {
  constexpr size_t kAxisCalls = 5 + 10;  // pen and font, then both axes with their arrow heads
  for (const Frame& f : kFrames) {
    for (Extended pixels : kStepsInPixels) {
      FunctionGraph g = NearPixelGraph(f, pixels);
      RecordingCanvas canvas;
      canvas.CharWidth = 0;  // labels take no room: every one is written
      g.DrawAxes(0, canvas);
      std::vector<std::string> ticks(canvas.Calls.begin() + kAxisCalls, canvas.Calls.end());
      EXPECT_EQ(ticks, ReferenceTicks(g)) << f.width << "x" << f.height << ", " << pixels << " pixels apart";
    }
  }
}

// Far closer than a pixel: 1E-30, or a thousandth of a pixel, on -8..8.
struct CrowdedCase {
  Extended step;   // in world units
  size_t labels;      // at most, on both axes
  size_t grid_lines;  // lines of the dot grid's strokes and of the line grid
};

TEST(GraphFarBelowAPixel, MarksStayOnTheirFewPixels) {
  const CrowdedCase cases[] = {
      // Every value on the axes' pixels: the first and the last label each
      // way; one mark; one line each way at the first multiple, -8.
      {1e-30, 8, 2},
      // A thousandth of a pixel apart: the walks end on the axes' pixels too.
      {1e-3 * 16 / 200, 8, 2},
  };
  for (const CrowdedCase& c : cases) {
    FunctionGraph g(200, 120);
    g.SetBounds(R(-8), R(8), R(-8), R(8));
    g.Xgrad = g.Ygrad = R(c.step);
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    RecordingCanvas axes;
    axes.CharWidth = 0;  // labels take no room: every one is written
    g.DrawAxes(0, axes);
    EXPECT_LE(axes.Named("TextOut").size(), c.labels);
    EXPECT_GE(axes.Named("TextOut").size(), 4u) << "a tick on each side of the crossing";

    RasterCanvas dots(200, 120);
    RecordingCanvas dot_calls;
    g.DrawDotGrid(9, dots);
    g.DrawDotGrid(9, dot_calls);
    EXPECT_EQ(dot_calls.Segments.size(), c.grid_lines);
    EXPECT_EQ(dots.Count(ColorTable[9]), 5u) << "the plus sign at the crossing";
    EXPECT_EQ(dots.At(100, 60), ColorTable[9]);

    RecordingCanvas lines;
    g.DrawLineGrid(0, lines);
    EXPECT_EQ(lines.Segments.size(), c.grid_lines);
  }
}

}  // namespace
}  // namespace graph
