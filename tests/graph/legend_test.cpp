// The legend: its box, its lines in their colours, and the corner it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "function_graph.h"
#include "recording_canvas.h"

namespace graph {
namespace {

// The legend's frame as "Rectangle x1 y1 x2 y2", or "" for none.
std::string Frame(const RecordingCanvas& canvas) {
  const std::vector<std::string> frames = canvas.Named("Rectangle");
  return frames.empty() ? "" : frames.back();
}

struct CornerCase {
  const char* name;
  FunctionGraph::Function f;
  const char* frame;
};

// On 500 x 400 over -8..8, the box is 12 characters of 6 and 2 x 3 pixels
// wide, 2 lines of 13 and 2 x 3 high (78 x 32), 4 pixels from the edges.
// Every corner meets one axis's band of labels.
TEST(GraphLegend, TakesTheCornerThatHidesLeast) {
  const CornerCase cases[] = {
      {"nothing drawn: top right first", [](Extended) { return 0.0; }, "Rectangle 418 4 496 36"},
      {"a curve through the top right", [](Extended x) { return x; }, "Rectangle 4 4 82 36"},
      {"high everywhere", [](Extended) { return 7.5; }, "Rectangle 418 364 496 396"},
      {"high on the right, low on the left", [](Extended x) { return x > 0 ? 7.5 : -7.5; },
       "Rectangle 4 4 82 36"},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionGraph g(500, 400, c.f);
    g.SetBounds(R(-8), R(8), R(-8), R(8));
    RecordingCanvas canvas;
    g.DrawLegend(canvas, {{"Y1 = 1234567", 1, 1}, {"Y2 = X", 4, 2}});
    EXPECT_EQ(Frame(canvas), c.frame);
    EXPECT_EQ(g.Handles.empty(), false);
  }
}

TEST(GraphLegend, EachLineInItsColourOrBlackWithoutColours) {
  for (bool color_on : {true, false}) {
    SCOPED_TRACE(color_on ? "colours" : "black and white");
    FunctionGraph g(500, 400);
    g.SetBounds(R(-8), R(8), R(-8), R(8));
    g.ColorOn = color_on;
    RecordingCanvas canvas;
    g.DrawLegend(canvas, {{"Y1 = SIN(X)", 1, 1}, {"Y3 = 1/X", 2, 3}});
    const std::vector<std::string> texts = canvas.Named("TextOut");
    EXPECT_EQ(texts, (std::vector<std::string>{"TextOut 427 7 Y1 = SIN(X)", "TextOut 427 20 Y3 = 1/X"}));
    const std::vector<std::string> colours = canvas.Named("FontColor");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], color_on ? "FontColor 0 0 128" : "FontColor 0 0 0");
    EXPECT_EQ(colours[1], color_on ? "FontColor 0 128 0" : "FontColor 0 0 0");
    EXPECT_EQ(canvas.Named("BrushColor"), std::vector<std::string>{"BrushColor 255 255 255"});
  }
}

TEST(GraphLegend, LongLinesAreCutAndNoRoomDrawsNothing) {
  FunctionGraph g(100, 60);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  RecordingCanvas canvas;
  g.DrawLegend(canvas, {{"Y1 = SIN(X)*COS(X)*EXP(X)", 1, 1}});
  // 100 - 2 * (4 + 3) = 86 pixels: 14 characters of 6, with "...". The
  // box is below the horizontal axis's labels (row 30), at the right.
  EXPECT_EQ(canvas.Named("TextOut"), std::vector<std::string>{"TextOut 9 40 Y1 = SIN(X)..."});
  canvas.Clear();
  g.DrawLegend(canvas, {{"Y1", 1, 1}, {"Y2", 1, 2}, {"Y3", 1, 3}, {"Y4", 1, 4}});
  EXPECT_TRUE(canvas.Calls.size() <= 2u) << "four lines of 13 do not fit in 60 - 8";
  EXPECT_TRUE(canvas.Named("TextOut").empty());
  canvas.Clear();
  g.DrawLegend(canvas, {});
  EXPECT_TRUE(canvas.Calls.empty());
}

}  // namespace
}  // namespace graph
