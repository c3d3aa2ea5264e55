// The frame: bounds, scales, mapping both ways, automatic steps, the mouse
// position text and DrawTo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/calc_error.h"
#include "function_graph.h"
#include "recording_canvas.h"

namespace graph {
namespace {

// The application's frame: -8..8 on both axes at 500 x 400.
FunctionGraph EightFrame(int16_t width = 500, int16_t height = 400) {
  // At the default size this gives 31.25 pixels per unit across (500 / 16) and 25 down (400 / 16),
  // the scales behind most pixel numbers below.
  FunctionGraph g(width, height);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  return g;
}

// With 20 pixels per unit the size alone fixes the bounds: 400 / 20 is 20 units, so -10..10, and
// 300 / 20 is 15, so -7.5..7.5. The pen starts on the origin's pixel, half of each side.
TEST(GraphInit, CentresTwentyPixelsPerUnit) {
  FunctionGraph g(400, 300);
  EXPECT_EQ(g.Width, 400);
  EXPECT_EQ(g.Height, 300);
  EXPECT_EQ(g.Xmin, R(-10));
  EXPECT_EQ(g.Xmax, R(10));
  EXPECT_EQ(g.Ymin, R(-7.5));
  EXPECT_EQ(g.Ymax, R(7.5));
  EXPECT_EQ(g.Xscale, R(20));
  EXPECT_EQ(g.Yscale, R(20));
  EXPECT_EQ(g.PenX, 200);
  EXPECT_EQ(g.PenY, 150);
  EXPECT_EQ(g.BackColor, 15);
  EXPECT_EQ(g.CurveColor, 0);
  EXPECT_EQ(g.AxisColor, 0);
  EXPECT_TRUE(g.ColorOn);
  EXPECT_EQ(g.Options, 0);
  EXPECT_TRUE(g.Xgrad.IsZero());
  EXPECT_TRUE(g.Ygrad.IsZero());
}

TEST(GraphColorTable, HoldsTheSixteenColours) {
  const TColor expected[16] = {
      {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
      {128, 0, 0},     {255, 0, 128}, {128, 128, 0}, {192, 192, 192},
      {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ColorTable[i], expected[i]) << "entry " << i;
  EXPECT_EQ(GradSpacingX, R(20));
  EXPECT_EQ(GradSpacingY, R(20));
}

struct BoundsCase {
  Extended x1, x2, y1, y2;
  Extended xmin, xmax, ymin, ymax, xscale, yscale;
};

// Equal bounds would give a range of zero and no scale, so the upper one is raised by 1: 3, 3
// becomes 3..4 at 400 / 1 pixels per unit. Bounds given in reverse are swapped, so Xmin < Xmax and
// Ymin < Ymax hold afterwards.
TEST(GraphSetBounds, OrdersAndWidens) {
  const BoundsCase cases[] = {
      {3, 3, 0, 0, 3, 4, 0, 1, 400, 300},
      {5, -5, 2, -2, -5, 5, -2, 2, 40, 75},
      {-8, 8, -8, 8, -8, 8, -8, 8, 25, 18.75},
  };
  for (const BoundsCase& c : cases) {
    FunctionGraph g(400, 300);
    g.SetBounds(R(c.x1), R(c.x2), R(c.y1), R(c.y2));
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.y1 << " " << c.y2);
    EXPECT_EQ(g.Xmin, R(c.xmin));
    EXPECT_EQ(g.Xmax, R(c.xmax));
    EXPECT_EQ(g.Ymin, R(c.ymin));
    EXPECT_EQ(g.Ymax, R(c.ymax));
    EXPECT_EQ(g.Xscale, R(c.xscale));
    EXPECT_EQ(g.Yscale, R(c.yscale));
    // The pen is kept in pixels, so new bounds do not move it, even where the world origin now
    // maps elsewhere.
    EXPECT_EQ(g.PenX, 200) << "the pen stays";
  }
}

TEST(GraphSetBounds, KeepsStepsAndOptions) {
  FunctionGraph g(400, 300);
  g.Xgrad = R(2);
  g.Ygrad = R(3);
  g.Options = goAxes;
  g.SetBounds(R(0), R(1), R(0), R(1));
  EXPECT_EQ(g.Xgrad, R(2));
  EXPECT_EQ(g.Ygrad, R(3));
  EXPECT_EQ(g.Options, goAxes);
}

TEST(GraphResize, KeepsTheWorldAndRescales) {
  FunctionGraph g = EightFrame();
  g.Resize(200, 100);
  EXPECT_EQ(g.Xmin, R(-8));
  EXPECT_EQ(g.Ymax, R(8));
  EXPECT_EQ(g.Xscale, R(12.5));
  EXPECT_EQ(g.Yscale, R(6.25));
}

// The scale decides the bounds here, not the reverse: 500 / 10 is 50 units across, so -25..25, and
// 400 / 10 is 40 down, so -20..20.
TEST(GraphSetScale, CentresTheOrigin) {
  FunctionGraph g = EightFrame();
  g.SetScale(R(10));
  EXPECT_EQ(g.Xmin, R(-25));
  EXPECT_EQ(g.Xmax, R(25));
  EXPECT_EQ(g.Ymin, R(-20));
  EXPECT_EQ(g.Ymax, R(20));
}

struct PixelCase {
  Extended x, y;
  int16_t px, py;
};

void ExpectPixels(FunctionGraph& g, const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases) {
    // Starts at 1, which no case expects, so a coordinate that WorldToPixel leaves unwritten fails
    // the test.
    int16_t px = 1, py = 1;
    g.WorldToPixel(R(c.x), R(c.y), px, py);
    EXPECT_EQ(px, c.px) << "x " << c.x;
    EXPECT_EQ(py, c.py) << "y " << c.y;
    // CalcError is shared state: an overflow met while scaling must be cleared before WorldToPixel
    // returns, or a later calculation would find it.
    EXPECT_EQ(arith::CalcError, 0) << "no error is left pending";
  }
}

// Rows count downwards from Ymax. For (1, 2) the column is (1 + 8) * 31.25 = 281.25, rounded to
// 281, and the row is (8 - 2) * 25 = 150. Results outside the int16_t range stop at 32766 either
// way.
TEST(GraphWorldToPixel, CornersCentreAndClamps) {
  FunctionGraph g = EightFrame();
  ExpectPixels(g, {
                      {-8, 8, 0, 0},
                      {8, -8, 500, 400},
                      {0, 0, 250, 200},
                      {1, 2, 281, 150},
                      {1e6, -1e6, 32766, 32766},
                      {-1e6, 1e6, -32766, -32766},
                  });
}

// When the product overflows there is no number left to clamp, so the sign of the coordinate picks
// the limit. It is reversed for y, as a large y lies above the surface. The last two cases show
// that one axis overflowing leaves the other exact.
TEST(GraphWorldToPixel, OverflowGoesByTheCoordinatesSign) {
  FunctionGraph g = EightFrame();
  // 1.5E38 fits Real48 but times 31.25 pixels it does not.
  ExpectPixels(g, {
                      {1.5e38, 1.5e38, 32766, -32766},
                      {-1.5e38, -1.5e38, -32766, 32766},
                      {1.5e38, 0, 32766, 200},
                      {0, -1.5e38, 250, 32766},
                  });
}

// Rows are measured from 400, so y = 397.5 gives 2.5 and y = 396.5 gives 3.5: the same ties as in
// x, rounded to 2 and 4.
TEST(GraphWorldToPixel, RoundsTiesToEvenAndClampsAtTheLimit) {
  FunctionGraph g(500, 400);
  g.SetBounds(R(0), R(500), R(0), R(400));  // one pixel per unit
  ExpectPixels(g, {
                      {2.5, 397.5, 2, 2},
                      {3.5, 396.5, 4, 4},
                      {-2.5, 402.5, -2, -2},
                      {32765.4, 0, 32765, 400},
                      {32766, 0, 32766, 400},
                      {-40000, 40400, -32766, -32766},
                  });
}

// Pixel 500 maps to Xmax although the columns of a surface 500 wide end at 499: the bounds lie on
// the edges 0 and Width. For (250, 100), x is -8 + 250 / 31.25 = 0 and y is 8 - 100 / 25 = 4.
TEST(GraphPixelToWorld, InvertsTheCorners) {
  FunctionGraph g = EightFrame();
  Real48 x, y;
  g.PixelToWorld(0, 0, x, y);
  EXPECT_EQ(x, g.Xmin);
  EXPECT_EQ(y, g.Ymax);
  g.PixelToWorld(500, 400, x, y);
  EXPECT_EQ(x, g.Xmax);
  EXPECT_EQ(y, g.Ymin);
  g.PixelToWorld(250, 100, x, y);
  EXPECT_EQ(x, R(0));
  EXPECT_EQ(y, R(4));
}

struct GradCase {
  Extended lo, hi;
  int16_t pixels;
  Extended step;
};

// The power of ten comes from a tenth of the range, and the factor is the first of 1, 2 and 5 that
// puts marks at least 20 pixels apart. For -8..8 over 200 pixels, a tenth is 1.6, so the power is
// 1; at 12.5 pixels per unit a step of 1 is too close and 2 gives 25.
TEST(GraphAutoGrad, OneTwoOrFiveTimesAPowerOfTen) {
  // 10^e is exp(e L) with L = ln 10 held high, so that the powers below 1
  // come out a little low: 0.1 is 0.09999999999991 (the Real48 next to 0.1
  // is 0.10000000000002).
  const GradCase cases[] = {
      {-8, 8, 500, 1},
      {-8, 8, 200, 2},
      {-8, 8, 100, 5},
      {0, 100, 500, 5},  // e just below 1 becomes 0
      {0, 100, 2000, 1},
      {0, 1, 500, 0x1.9999999998p-4},
      {0, 1e30, 500, 0x1.431e0fae9ep+95},  // 5E28: e just below 29 becomes 28
      {-1e-3, 1e-3, 500, 0x1.a36e2eb1bcp-14},
  };
  for (const GradCase& c : cases) {
    FunctionGraph g(c.pixels, c.pixels);
    g.SetBounds(R(c.lo), R(c.hi), R(c.lo), R(c.hi));
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " over " << c.pixels);
    EXPECT_EQ(g.AutoXgrad(), R(c.step));
    EXPECT_EQ(g.AutoYgrad(), R(c.step));
  }
}

TEST(GraphAutoGrad, EachAxisUsesItsOwnRangeAndScale) {
  FunctionGraph g(500, 100);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  EXPECT_EQ(g.AutoXgrad(), R(1));
  EXPECT_EQ(g.AutoYgrad(), R(5));
  RecordingCanvas canvas;
  g.Draw(canvas);  // no option: background only, no step chosen
  EXPECT_EQ(canvas.Calls.size(), 3u);
  // AutoXgrad only returns its step; calling it above did not store anything in Xgrad.
  EXPECT_TRUE(g.Xgrad.IsZero());
}

struct AdaptCase {
  const char* name;
  Extended chosen;   // 0: automatic
  Extended lo, hi;   // the new bounds on both axes, over 500 x 400
  bool keeps_x, keeps_y;  // the chosen step stays; else the automatic one
};

TEST(GraphAdaptSteps, ChosenWhileTwentyPixelsApartElseAutomatic) {
  const AdaptCase cases[] = {
      {"automatic, zoomed out", 0, -80, 80, false, false},
      {"automatic, zoomed in", 0, -0.8, 0.8, false, false},
      // 2 units: 62.5 pixels across, 50 down.
      {"chosen, still apart", 2, -8, 8, true, true},
      // 2 units over -40..40: 12.5 pixels across, 10 down.
      {"chosen, too close", 2, -40, 40, false, false},
      // 2 units over -20..20: 25 pixels across, exactly 20 down.
      {"chosen, just apart", 2, -20, 20, true, true},
      // 2 units over -25..25: 20 pixels across, 16 down.
      {"chosen, apart across only", 2, -25, 25, true, false},
  };
  for (const AdaptCase& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionGraph g = EightFrame();
    g.ChosenXgrad = g.ChosenYgrad = R(c.chosen);
    // No case expects a step of 1, so an AdaptSteps that left the old steps in place would fail.
    g.Xgrad = g.Ygrad = R(1);
    g.SetBounds(R(c.lo), R(c.hi), R(c.lo), R(c.hi));
    g.AdaptSteps();
    EXPECT_EQ(g.Xgrad, c.keeps_x ? R(c.chosen) : g.AutoXgrad());
    EXPECT_EQ(g.Ygrad, c.keeps_y ? R(c.chosen) : g.AutoYgrad());
    // Whichever step wins, marks end up at least 20 pixels apart; exactly 20 counts as far enough.
    EXPECT_GE(g.Xgrad.ToDouble() * g.Xscale.ToDouble(), 20);
    EXPECT_GE(g.Ygrad.ToDouble() * g.Yscale.ToDouble(), 20);
  }
}

// AdaptSteps overwrites Xgrad but leaves ChosenXgrad alone, which is what lets the choice return.
// Over -800..800 a step of 1 is 0.3125 pixels, so the automatic 100 (31.25 pixels) replaces it
// until the old bounds are back.
TEST(GraphAdaptSteps, TheChosenStepComesBackWithItsView) {
  FunctionGraph g = EightFrame();
  g.ChosenXgrad = g.Xgrad = R(1);
  g.SetBounds(R(-800), R(800), R(-8), R(8));
  g.AdaptSteps();
  EXPECT_EQ(g.Xgrad, g.AutoXgrad());
  EXPECT_NEAR(g.Xgrad.ToDouble(), 100, 1e-6);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  g.AdaptSteps();
  EXPECT_EQ(g.Xgrad, R(1));
}

struct DecimalsCase {
  Extended step;
  const char* text;  // of the pixel (0, 0) of Init (400, 300), y step 1
};

// The expected decimals equal 2 minus the rounded base-10 logarithm of that axis's step: 20 has
// logarithm 1.3, so one decimal, and 50 has 1.7, so none. Each axis goes by its own step, hence
// the constant 7.50.
TEST(GraphPositionText, DecimalsFollowTheStep) {
  const DecimalsCase cases[] = {
      {0.1, "(-10.000;7.50)"}, {0.5, "(-10.00;7.50)"}, {1, "(-10.00;7.50)"},
      {5, "(-10.0;7.50)"},     {10, "(-10.0;7.50)"},   {20, "(-10.0;7.50)"},
      {50, "(-10;7.50)"},      {100, "(-10;7.50)"},
  };
  for (const DecimalsCase& c : cases) {
    FunctionGraph g(400, 300);
    g.Xgrad = R(c.step);
    g.Ygrad = R(1);
    EXPECT_EQ(g.PositionText(0, 0), c.text) << "step " << c.step;
  }
}

// Pixel 225 is 25 right of the centre, 25 / 20 = 1.25, and 160 is 10 below it, so y is -0.5.
TEST(GraphPositionText, ReadsTheWorldPoint) {
  FunctionGraph g(400, 300);
  g.Xgrad = R(1);
  g.Ygrad = R(0.5);
  EXPECT_EQ(g.PositionText(225, 160), "(1.25;-0.50)");
}

// A step of 0 means automatic. PositionText works it out once and stores it, so it then counts as
// set: after the change to 0..1000 it stays 1, though that is only 0.4 pixels.
TEST(GraphPositionText, StoresTheAutomaticSteps) {
  FunctionGraph g(400, 300);
  EXPECT_EQ(g.PositionText(200, 150), "(0.00;0.00)");
  EXPECT_EQ(g.Xgrad, R(1));
  EXPECT_EQ(g.Ygrad, R(1));
  g.SetBounds(R(0), R(1000), R(0), R(1000));
  g.PositionText(0, 0);
  EXPECT_EQ(g.Xgrad, R(1)) << "a chosen step stays until set to 0 again";
}

struct DrawToCase {
  TDrawMode mode;
  bool color_on;
  std::vector<std::string> calls;
};

// Every mode first moves the canvas to the graph's own pen and ends with PenX and PenY on the new
// point, so calls can be chained. CurveColor 4 is 128 0 0 in ColorTable; with ColorOn false the
// line is black whatever the index.
TEST(GraphDrawTo, MovesOrDrawsFromThePen) {
  const DrawToCase cases[] = {
      {dmMove, true, {"MoveTo 250 200", "MoveTo 281 150"}},
      {dmLine, true, {"MoveTo 250 200", "PenColor 128 0 0", "PenStyle solid", "LineTo 281 150"}},
      {dmDotted, true, {"MoveTo 250 200", "PenColor 128 0 0", "PenStyle dot", "LineTo 281 150"}},
      {dmLine, false, {"MoveTo 250 200", "PenColor 0 0 0", "PenStyle solid", "LineTo 281 150"}},
  };
  for (const DrawToCase& c : cases) {
    FunctionGraph g = EightFrame();  // the pen is still at Init's origin
    g.CurveColor = 4;
    g.ColorOn = c.color_on;
    RecordingCanvas canvas;
    g.DrawTo(canvas, R(1), R(2), c.mode);
    EXPECT_EQ(canvas.Calls, c.calls) << "mode " << int(c.mode) << " colours " << c.color_on;
    EXPECT_EQ(g.PenX, 281);
    EXPECT_EQ(g.PenY, 150);
  }
}

// Frames the Real48 range cannot scale never replace a drawable one.

struct PairsCase {
  Extended x1, x2, y1, y2;
};

// The frame is replaced as a whole or not at all: in the second case -1..1 is usable for x, yet
// Xmin stays -8 because y fails. At 1e20 the added 1 is lost to Real48's precision, so the range
// remains zero.
TEST(GraphUnscalableBounds, KeepThePreviousFrame) {
  const PairsCase cases[] = {
      {0, 1e-37, -1, 1},   // 500 pixels over 1E-37: beyond Real48
      {-1, 1, 0, 1e-37},
      {1e20, 1e20, 0, 1},  // adding 1 cannot widen it
  };
  for (const PairsCase& c : cases) {
    FunctionGraph g = EightFrame();
    g.SetBounds(R(c.x1), R(c.x2), R(c.y1), R(c.y2));
    EXPECT_EQ(g.Xmin, R(-8)) << c.x1;
    EXPECT_EQ(g.Xmax, R(8)) << c.x1;
    EXPECT_EQ(g.Ymin, R(-8)) << c.x1;
    EXPECT_EQ(g.Xscale, R(31.25)) << c.x1;
    EXPECT_EQ(g.Yscale, R(25)) << c.x1;
  }
}

// One pixel over 1e-35 is 1e35 pixels per unit, which fits, so these bounds are accepted at first.
// After the resize the old bounds cannot be kept, and both axes return to 20 pixels per unit, y
// too although its own scale would fit: 10000 / 20 = 500 units, 100 / 20 = 5.
TEST(GraphUnscalableBounds, ResizeFallsBackToInitsFrame) {
  FunctionGraph g(1, 1);
  g.SetBounds(R(0), R(1e-35), R(0), R(1e-35));
  ASSERT_EQ(g.Xmax, R(1e-35));
  g.Resize(10000, 100);  // 1E39 pixels per unit
  EXPECT_EQ(g.Xmin, R(-250));
  EXPECT_EQ(g.Xmax, R(250));
  EXPECT_EQ(g.Ymin, R(-2.5));
  EXPECT_EQ(g.Xscale, R(20));
  EXPECT_EQ(g.Yscale, R(20));
}

// A scale of 0 has no range to give, and 500 / 1e-37 units is beyond Real48.
TEST(GraphUnscalableBounds, SetScaleOutOfRangeKeepsTheFrame) {
  for (Extended ppu : {0.0, 1e-37}) {
    FunctionGraph g = EightFrame();
    g.SetScale(R(ppu));
    EXPECT_EQ(g.Xmin, R(-8)) << ppu;
    EXPECT_EQ(g.Ymax, R(8)) << ppu;
  }
}

// Each bound fits Real48 but their difference, 3e38, does not, so the range has to be handled in
// wider arithmetic. A step of 1e37 would be 16.7 pixels, hence 2e37.
TEST(GraphHugeRange, MapsAndReadsWithoutFailing) {
  FunctionGraph g(500, 400);
  g.SetBounds(R(-1.5e38), R(1.5e38), R(-1.5e38), R(1.5e38));
  ASSERT_EQ(g.Xmax, R(1.5e38));
  EXPECT_NEAR(g.AutoXgrad().ToDouble(), 2e37, 1e27);
  Real48 x, y;
  g.PixelToWorld(32767, -32768, x, y);  // far outside: beyond Real48
  EXPECT_EQ(x, Real48::FromExact(0x1.FFFFFFFFEp126));
  EXPECT_EQ(y, Real48::FromExact(0x1.FFFFFFFFEp126));
  g.PixelToWorld(-32768, 32767, x, y);
  EXPECT_EQ(x, -Real48::FromExact(0x1.FFFFFFFFEp126));
  EXPECT_EQ(y, -Real48::FromExact(0x1.FFFFFFFFEp126));
  EXPECT_FALSE(g.PositionText(32767, 0).empty());
}

TEST(GraphTinyRange, AutomaticStepsStayPositive) {
  // Ranges whose tenth, or its power of ten, is below the Real48 range.
  for (Extended range : {1e-38, 2e-38, 6e-38}) {
    // One pixel keeps the scale within Real48 (1 / 1e-38 is 1e38); a larger surface would have
    // these bounds refused.
    FunctionGraph g(1, 1);
    g.SetBounds(R(0), R(range), R(0), R(range));
    ASSERT_EQ(g.Xmax, R(range));
    // A step that underflowed to 0 would read as "automatic" again instead of as a step.
    EXPECT_GT(g.AutoXgrad(), Real48()) << range;
    EXPECT_LE(g.AutoXgrad().Widen(), range * 11) << range;
  }
}

// A surface without size has scale 0 but keeps its bounds. PixelToWorld cannot divide by that
// scale, so any pixel reads as the top left corner, (Xmin, Ymax), and the automatic step must
// still be positive.
TEST(GraphDrawnSurface, ZeroWidthReadsItsOrigin) {
  FunctionGraph g = EightFrame();
  g.Resize(0, 0);
  EXPECT_TRUE(g.Xscale.IsZero());
  Real48 x, y;
  g.PixelToWorld(10, 10, x, y);
  EXPECT_EQ(x, R(-8));
  EXPECT_EQ(y, R(8));
  EXPECT_GT(g.AutoXgrad(), Real48());
}

}  // namespace
}  // namespace graph
