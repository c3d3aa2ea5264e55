// The empty graph: background, axes, graduations and their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "function_graph.h"
#include "recording_canvas.h"

namespace graph {
namespace {

// Pairs a 500 by 400 graph with a canvas that records its calls. A test changes g or canvas after
// construction, calls Draw, then reads the record; the step fields must be set before Draw if the
// test wants its own steps.
struct AxesFixture {
  FunctionGraph g;
  RecordingCanvas canvas;

  AxesFixture(Extended xmin, Extended xmax, Extended ymin, Extended ymax)
      : g(500, 400) {
    g.Options = goAxes;
    g.SetBounds(R(xmin), R(xmax), R(ymin), R(ymax));
  }

  // The texts of the labels at height y, in drawing order.
  std::vector<std::string> LabelsAt(int y) const {
    // A recorded label reads "TextOut x y text". The search starts at index 8, the first character
    // of x, and so finds the blank before y. The prefix has a blank at both ends, so height 18
    // does not match 186, and what follows it is the label: "TextOut 283 186 +1" gives "+1".
    std::vector<std::string> texts;
    std::string prefix = " " + std::to_string(y) + " ";
    for (const std::string& call : canvas.Named("TextOut")) {
      size_t at = call.find(' ', 8);  // after "TextOut x"
      if (call.compare(at, prefix.size(), prefix) != 0) continue;
      texts.push_back(call.substr(at + prefix.size()));
    }
    return texts;
  }
};

std::vector<std::string> Strings(std::initializer_list<const char*> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

// Compares the whole record, so an extra, missing or reordered call fails the test. The steps are
// left unset: Draw picks them and leaves its choice in Xgrad and Ygrad.
TEST(GraphDraw, EmptyEightFrameCallByCall) {
  AxesFixture f(-8, 8, -8, 8);
  f.g.Draw(f.canvas);
  EXPECT_EQ(f.g.Xgrad, R(1));
  EXPECT_EQ(f.g.Ygrad, R(1));

  std::vector<std::string> expected = Strings({
      "BrushColor 255 255 255", "PenColor 255 255 255", "Rectangle 0 0 500 400",
      "PenColor 0 0 0", "PenStyle solid", "FontColor 0 0 0", "FontName Arial", "FontSize 8",
      // horizontal axis and its arrow head
      "MoveTo 0 200", "LineTo 500 200", "LineTo 496 204", "MoveTo 500 200", "LineTo 496 196",
      // vertical axis and its arrow head
      "MoveTo 250 400", "LineTo 250 0", "LineTo 246 4", "MoveTo 250 0", "LineTo 254 4",
  });
  // The tick reaches 4 pixels either side of row 200; its label starts 2 pixels right of it and 14
  // above the axis.
  auto x_tick = [&](int px, std::string label) {
    expected.push_back("MoveTo " + std::to_string(px) + " 196");
    expected.push_back("LineTo " + std::to_string(px) + " 204");
    expected.push_back("TextOut " + std::to_string(px + 2) + " 186 " + label);
  };
  // Here half is the tick's reach on each side of column 250, 4 above the crossing and 2 below it.
  // The label starts at column 254 whatever the reach.
  auto y_tick = [&](int py, int half, std::string label) {
    expected.push_back("MoveTo " + std::to_string(250 + half) + " " + std::to_string(py));
    expected.push_back("LineTo " + std::to_string(250 - half) + " " + std::to_string(py));
    expected.push_back("TextOut 254 " + std::to_string(py) + " " + label);
  };
  // 31.25 pixels a unit: 312.5 and 437.5 round to even.
  const int right[] = {281, 312, 344, 375, 406, 438, 469};
  // Halves occur on this side too: 187.5 goes up to 188 and 62.5 down to 62, each to its even
  // neighbour.
  const int left[] = {219, 188, 156, 125, 94, 62, 31};
  // Four walks outward from the crossing, in this order: right, left, up, down. They stop at 7
  // because 8 falls on the frame itself (250 + 8 * 31.25 = 500).
  for (int k = 1; k <= 7; ++k) x_tick(right[k - 1], "+" + std::to_string(k));
  for (int k = 1; k <= 7; ++k) x_tick(left[k - 1], "-" + std::to_string(k));
  for (int k = 1; k <= 7; ++k) y_tick(200 - 25 * k, 4, "+" + std::to_string(k));
  for (int k = 1; k <= 7; ++k) y_tick(200 + 25 * k, 2, "-" + std::to_string(k));
  EXPECT_EQ(f.canvas.Calls, expected);
}

// Zero lies left of the frame 2..10, so the vertical axis is drawn on column 0 and the x ticks run
// one way from there. Both edge values, 2 and 10, go without a label.
TEST(GraphDraw, VerticalAxisAtTheLeftEdge) {
  AxesFixture f(2, 10, -8, 8);
  f.g.Xgrad = R(1);
  f.g.Draw(f.canvas);
  const std::vector<std::string>& calls = f.canvas.Calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 0 400"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo 0 0"), calls.end());
  EXPECT_EQ(f.LabelsAt(186), Strings({"+3", "+4", "+5", "+6", "+7", "+8", "+9"}));
  // 2 + 1 is at 62.5 pixels, even-rounded to 62; its label 2 further right.
  EXPECT_EQ(f.canvas.Named("TextOut")[0], "TextOut 64 186 +3");
  // One unit is 25 rows, so +1 stands at row 175 and -7, the last label drawn, at 200 + 7 * 25 =
  // 375.
  EXPECT_EQ(f.LabelsAt(175).size(), 1u) << "y labels stand 4 pixels right of column 0";
  EXPECT_EQ(f.canvas.Named("TextOut").back(), "TextOut 4 375 -7");
}

// Zero lies below the frame 1..5, so the horizontal axis is drawn on row 400. A unit is 100 rows
// here, which puts 2, 3 and 4 at rows 300, 200 and 100.
TEST(GraphDraw, HorizontalAxisBelowTheSurface) {
  AxesFixture f(-8, 8, 1, 5);
  f.g.Ygrad = R(1);
  f.g.Draw(f.canvas);
  const std::vector<std::string>& calls = f.canvas.Calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo 500 400"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 281 396"), calls.end());
  EXPECT_EQ(f.LabelsAt(386).size(), 14u) << "x labels 14 pixels above row 400";
  std::vector<std::string> y_labels;
  for (const std::string& call : f.canvas.Named("TextOut")) {
    // The x labels start 2 pixels right of their ticks, at 283, 314 and so on or left of 250, so
    // column 254 picks out the y labels.
    if (call.compare(0, 12, "TextOut 254 ") == 0) y_labels.push_back(call);
  }
  EXPECT_EQ(y_labels, Strings({"TextOut 254 300 +2", "TextOut 254 200 +3", "TextOut 254 100 +4"}));
}

// The first three labels of each walk. An empty first_left marks a frame without zero, where all
// the labels are taken as a single run and compared with first_right.
struct LabelCase {
  Extended xmin, xmax, step;
  std::vector<std::string> first_right, first_left;
};

// For steps below 1 the expected decimals are the whole part of -log10(step), plus one: 0.2 gives
// 0.69, so one place, while 0.1 gives 1, so two. Labels are cut to ten characters, which makes the
// long ones all alike.
TEST(GraphDraw, LabelDecimalsSignAndCut) {
  const LabelCase cases[] = {
      {-8, 8, 0.5, {"+0.5", "+1.0", "+1.5"}, {"-0.5", "-1.0", "-1.5"}},
      {-8, 8, 0.1, {"+0.10", "+0.20", "+0.30"}, {"-0.10", "-0.20", "-0.30"}},
      {-0.5, 0.5, 0.01, {"+0.010", "+0.020", "+0.030"}, {"-0.010", "-0.020", "-0.030"}},
      {-8, 8, 0.2, {"+0.2", "+0.4", "+0.6"}, {"-0.2", "-0.4", "-0.6"}},
      {-8, 8, 0.05, {"+0.05", "+0.10", "+0.15"}, {"-0.05", "-0.10", "-0.15"}},
      {-8, 8, 2, {"+2", "+4", "+6"}, {"-2", "-4", "-6"}},
      // "1234567890.5" has 12 characters; the sign goes first, then the cut.
      {1234567890, 1234567898, 0.5, {"+123456789", "+123456789", "+123456789"}, {}},
      {-1234567898, -1234567890, 0.5, {"-123456789", "-123456789", "-123456789"}, {}},
  };
  for (const LabelCase& c : cases) {
    AxesFixture f(c.xmin, c.xmax, -8, 8);
    f.canvas.CharWidth = 0;  // labels take no room: every one is written
    f.g.Xgrad = R(c.step);
    f.g.Draw(f.canvas);
    std::vector<std::string> labels = f.LabelsAt(186);
    SCOPED_TRACE(testing::Message() << c.xmin << " step " << c.step);
    // The right walk is recorded before the left one and, in a frame centred on zero, has as many
    // labels, so the left walk starts halfway through.
    size_t per_side = c.first_left.empty() ? labels.size() : labels.size() / 2;
    // The ranges below read three labels from the start of each walk and would run past the end
    // with fewer.
    ASSERT_GE(per_side, 3u);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3), c.first_right);
    if (!c.first_left.empty()) {
      EXPECT_EQ(std::vector<std::string>(labels.begin() + per_side, labels.begin() + per_side + 3),
                c.first_left);
    }
  }
}

struct ColourCase {
  bool color_on;
  std::vector<std::string> first_calls;
};

// With ColorOn false the chosen colours 4 and 12 give way to white and black, for the background,
// the axes and the grid alike.
TEST(GraphDraw, ColoursOrBlackOnWhite) {
  const ColourCase cases[] = {
      {true,
       Strings({"BrushColor 128 0 0", "PenColor 128 0 0", "Rectangle 0 0 500 400",
                "PenColor 255 0 0", "PenStyle solid", "FontColor 255 0 0"})},
      {false,
       Strings({"BrushColor 255 255 255", "PenColor 255 255 255", "Rectangle 0 0 500 400",
                "PenColor 0 0 0", "PenStyle solid", "FontColor 0 0 0"})},
  };
  for (const ColourCase& c : cases) {
    AxesFixture f(-8, 8, -8, 8);
    f.g.BackColor = 4;
    f.g.AxisColor = 12;
    f.g.ColorOn = c.color_on;
    f.g.Options = goAxes | goLineGrid;
    f.g.Draw(f.canvas);
    std::vector<std::string> first(f.canvas.Calls.begin(), f.canvas.Calls.begin() + 6);
    EXPECT_EQ(first, c.first_calls) << "colours " << c.color_on;
    // The grid is drawn after the axes, so the last recorded segment belongs to it.
    TColor grid = c.color_on ? ColorTable[12] : ColorTable[0];
    EXPECT_EQ(f.canvas.Segments.back().Color, grid);
    EXPECT_EQ(f.g.CurveColor, c.color_on ? 12 : 0) << "the line grid keeps the axis colour";
  }
}

// Each round adds one option and expects the previous record as an exact prefix of the new one.
// The size check comes first because std::equal reads as many calls as before holds.
TEST(GraphDraw, PicturesInTheirFixedOrder) {
  std::vector<std::string> before;
  for (int options : {0, 1, 1 | 2, 1 | 2 | 4}) {  // goAxes, goDotGrid, goLineGrid
    AxesFixture f(-8, 8, -8, 8);
    f.g.Options = options;
    f.g.Draw(f.canvas);
    const std::vector<std::string>& calls = f.canvas.Calls;
    ASSERT_GT(calls.size(), before.size()) << "options " << options;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), calls.begin())) << "options " << options;
    before = calls;
  }
}

TEST(GraphDraw, GridAloneChoosesTheSteps) {
  AxesFixture f(-8, 8, -8, 8);
  f.g.Options = goDotGrid;
  f.g.Draw(f.canvas);
  EXPECT_EQ(f.g.Xgrad, R(1));
  EXPECT_TRUE(f.canvas.Named("TextOut").empty());
  // Each mark takes two strokes, and the 15 values from -7 to 7 on each axis include zero. With
  // goAxes off, no axis or tick adds to the count.
  EXPECT_EQ(f.canvas.Named("LineTo").size(), 2u * 15 * 15) << "-7..7, each mark once";
}

// Steps that would never let the loops end.

TEST(GraphDrawBounded, StepTooSmallToAdvanceDrawsNoTicks) {
  AxesFixture f(1e15, 1e15 + 2048, -8, 8);  // 1024 apart in Real48 there
  // Adding 0.001 to a value whose neighbours are 1024 away rounds back to the same value, so a
  // walk that waited to reach the edge would go on for ever.
  f.g.Xgrad = R(1e-3);
  f.g.Draw(f.canvas);
  EXPECT_TRUE(f.LabelsAt(186).empty());
  EXPECT_EQ(f.canvas.Named("TextOut").size(), 14u) << "the y labels only";
}

TEST(GraphDrawBounded, TinyStepStopsOnTheAxisPixel) {
  AxesFixture f(-8, 8, -8, 8);
  f.canvas.CharWidth = 0;  // labels take no room: every one is written
  // Even the 501st value, 0.000501, is just 0.016 pixels from the crossing and still rounds to
  // column 250.
  f.g.Xgrad = R(1e-6);  // 32,000 values a pixel
  f.g.Draw(f.canvas);
  EXPECT_EQ(f.LabelsAt(186), Strings({"+0.0000010", "+0.0005010", "-0.0000010", "-0.0005010"}))
      << "the first and the last of the 501 values each way that stay on the axis's pixel";
}

// The right and bottom edges lie just outside the box, so boxes that merely touch do not overlap.
struct LabelBox {
  int left, top, right, bottom;
  std::string text;
};

// The boxes that the recorded labels fill, CharWidth a character and
// TextHeight high.
std::vector<LabelBox> LabelBoxes(const RecordingCanvas& canvas) {
  std::vector<LabelBox> boxes;
  for (const std::string& call : canvas.Named("TextOut")) {
    int x = 0, y = 0, n = 0;
    // The %n stores how many characters were read so far, blanks included, which is where the
    // label begins: 15 for "TextOut 64 186 +3".
    std::sscanf(call.c_str(), "TextOut %d %d %n", &x, &y, &n);
    const std::string text = call.substr(size_t(n));
    boxes.push_back({x, y, x + canvas.CharWidth * int(text.size()), y + canvas.TextHeight, text});
  }
  return boxes;
}

struct OverlapCase {
  const char* name;
  Extended xmin, xmax, ymin, ymax, xgrad, ygrad;
  size_t labels;  // written, at most (at least 4 when 0)
};

TEST(GraphDrawLabels, NeverOverEachOtherAndAllWhenTheyFit) {
  const OverlapCase cases[] = {
      // 31 pixels apart on x, 50 on y: every label fits.
      {"step 1 on -8..8", -8, 8, -8, 8, 1, 1, 28},
      // "+0.10" is 30 pixels wide, the ticks 3 apart.
      {"step 0.1 on -8..8", -8, 8, -8, 8, 0.1, 0.1, 0},
      // Long labels near the crossing: x labels reach over the y axis's.
      {"tiny steps", -1e-3, 1e-3, -1e-3, 1e-3, 1e-6, 1e-6, 0},
      {"axis at the left edge", 2, 10, 1, 5, 0.01, 0.01, 0},
      {"wide x steps, dense y", -8, 8, -8, 8, 2, 0.05, 0},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    AxesFixture f(c.xmin, c.xmax, c.ymin, c.ymax);
    f.g.Xgrad = R(c.xgrad);
    f.g.Ygrad = R(c.ygrad);
    f.g.Draw(f.canvas);
    const std::vector<LabelBox> boxes = LabelBoxes(f.canvas);
    // An exact count: seven labels on each of the four arms make 28.
    if (c.labels != 0) {
      EXPECT_EQ(boxes.size(), c.labels);
    } else {
      // With no labels at all the pair loop below would have nothing to compare and would pass.
      EXPECT_GE(boxes.size(), 4u);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const LabelBox &a = boxes[i], &b = boxes[j];
        // Two boxes overlap when their spans cross both horizontally and vertically. The pairs mix
        // x and y labels, so the crossing is covered too.
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << a.text << " at " << a.left << "," << a.top << " and " << b.text << " at " << b.left << "," << b.top;
      }
    }
  }
}

// Out from the crossing, the first label is written and every one that
// clears the last one written: "+0.10" (30 pixels) and every tenth tick
// (31.25 pixels on).
TEST(GraphDrawLabels, EachWalkKeepsTheLabelsThatClearTheLastOne) {
  AxesFixture f(-8, 8, -8, 8);
  f.g.Xgrad = R(0.1);
  f.g.Draw(f.canvas);
  const std::vector<std::string> labels = f.LabelsAt(186);
  ASSERT_GE(labels.size(), 3u);
  // "+0.10" fills columns 255 to 285. The label of 1.00 would start at 283, still inside it; that
  // of 1.10 starts at 286 and clears it.
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3), Strings({"+0.10", "+1.10", "+2.10"}));
}

}  // namespace
}  // namespace graph
