// The dot grid and the dotted line grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "function_graph.h"
#include "recording_canvas.h"

namespace graph {
namespace {

struct DotCase {
  Extended xmin, xmax, xstep, ystep;
  std::vector<int> columns, rows;  // mark centres, each once, in increasing order
};

TEST(GraphDotGrid, MarksAlignedOnTheAxes) {
  const DotCase cases[] = {
      // Axis at the left edge: 2, 4, 6, 8 but not 10, none left of 2.
      {2, 10, 2, 4, {0, 125, 250, 375}, {100, 200, 300}},
      // Zero inside: the axis column and row, visited both ways, marked once.
      {-8, 8, 4, 4, {125, 250, 375}, {100, 200, 300}},
  };
  for (const DotCase& c : cases) {
    FunctionGraph g(500, 400);
    g.SetBounds(R(c.xmin), R(c.xmax), R(-8), R(8));
    g.Xgrad = R(c.xstep);
    g.Ygrad = R(c.ystep);
    RecordingCanvas canvas;
    g.DrawDotGrid(9, canvas);
    // The strokes across, row by row, then those down, column by column.
    std::vector<std::string> expected = {"PenColor 0 0 255"};
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    for (int py : c.rows) {
      for (int px : c.columns) {
        expected.push_back("MoveTo " + at(px - 1, py));
        expected.push_back("LineTo " + at(px + 2, py));
      }
    }
    for (int px : c.columns) {
      for (int py : c.rows) {
        expected.push_back("MoveTo " + at(px, py - 1));
        expected.push_back("LineTo " + at(px, py + 2));
      }
    }
    EXPECT_EQ(canvas.Calls, expected) << "x from " << c.xmin;
  }
}

TEST(GraphDotGrid, TouchingMarksShareTheirStrokes) {
  // Marks 3 pixels apart touch: one line across each row of marks, and one
  // down each column; 4 pixels apart they stay apart.
  for (int apart : {3, 4}) {
    FunctionGraph g(30, 20);
    g.SetBounds(R(0), R(30), R(0), R(20));
    g.Xgrad = g.Ygrad = R(apart);
    RecordingCanvas canvas;
    g.DrawDotGrid(0, canvas);
    const size_t columns = (29 / apart) + 1, rows = (19 / apart) + 1;
    EXPECT_EQ(canvas.Segments.size(), apart == 3 ? rows + columns : 2 * rows * columns) << apart << " apart";
  }
}

struct Line {
  int x1, y1, x2, y2;
  friend bool operator==(Line a, Line b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
  }
};

std::vector<Line> DottedLines(const RecordingCanvas& canvas) {
  std::vector<Line> lines;
  for (const RecordedSegment& s : canvas.Segments) {
    EXPECT_EQ(s.Style, psDot);
    lines.push_back({s.X1, s.Y1, s.X2, s.Y2});
  }
  return lines;
}

struct LineGridCase {
  const char* what;
  Extended xmin, xmax, ymin, ymax, xstep, ystep;
  std::vector<Line> lines;  // verticals from Ymin to Ymax, then horizontals
};

TEST(GraphLineGrid, MultiplesOfTheStepExceptThroughZero) {
  const LineGridCase cases[] = {
      {"zero inside both ranges: its lines are left out",
       -8, 8, -8, 8, 4, 4,
       {{0, 400, 0, 0}, {125, 400, 125, 0}, {375, 400, 375, 0},
        {0, 400, 500, 400}, {0, 300, 500, 300}, {0, 100, 500, 100}}},
      {"x = 2 lies left of Xmin, off the surface; y starts at 0, left out",
       2.5, 10, 1, 9, 2, 4,
       {{-33, 400, -33, 0}, {100, 400, 100, 0}, {233, 400, 233, 0}, {367, 400, 367, 0},
        {0, 250, 500, 250}, {0, 50, 500, 50}}},
      // 0.2 held as Real48 lies just above 0.2: -1 / 0.2 truncates to -4, so
      // the first line is at -0.8, and the running value passes zero at
      // -4.5E-13, which is left out like zero itself.
      {"a running value off zero by rounding is left out",
       -1, 1, -1, 1, 0.2, 0.2,
       {{50, 400, 50, 0},   {100, 400, 100, 0}, {150, 400, 150, 0}, {200, 400, 200, 0},
        {300, 400, 300, 0}, {350, 400, 350, 0}, {400, 400, 400, 0}, {450, 400, 450, 0},
        {500, 400, 500, 0}, {0, 360, 500, 360}, {0, 320, 500, 320}, {0, 280, 500, 280},
        {0, 240, 500, 240}, {0, 160, 500, 160}, {0, 120, 500, 120}, {0, 80, 500, 80},
        {0, 40, 500, 40},   {0, 0, 500, 0}}},
  };
  for (const LineGridCase& c : cases) {
    FunctionGraph g(500, 400);
    g.SetBounds(R(c.xmin), R(c.xmax), R(c.ymin), R(c.ymax));
    g.Xgrad = R(c.xstep);
    g.Ygrad = R(c.ystep);
    RecordingCanvas canvas;
    g.DrawLineGrid(9, canvas);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DottedLines(canvas), c.lines);
    for (const RecordedSegment& s : canvas.Segments) EXPECT_EQ(s.Color, ColorTable[9]);
    EXPECT_EQ(g.CurveColor, 9);
    EXPECT_EQ(g.PenX, c.lines.back().x2) << "the pen stays at the end of the last line";
    EXPECT_EQ(g.PenY, c.lines.back().y2);
  }
}

TEST(GraphGridBounded, LargestSurfaceKeepsEveryMark) {
  FunctionGraph g(32767, 32767);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  g.Xgrad = R(4);
  g.Ygrad = R(4);
  RecordingCanvas canvas;
  g.DrawDotGrid(0, canvas);
  EXPECT_EQ(canvas.Named("LineTo").size(), 2u * 3 * 3) << "columns -4, 0, 4 by rows alike";
}

TEST(GraphGridBounded, TinyStepsStopOnTheirFirstPixel) {
  FunctionGraph g(20, 10);
  g.SetBounds(R(-8), R(8), R(-8), R(8));
  g.Xgrad = R(1e-6);
  g.Ygrad = R(1e-6);
  RecordingCanvas canvas;
  g.DrawDotGrid(0, canvas);
  EXPECT_EQ(canvas.Named("LineTo"), (std::vector<std::string>{"LineTo 12 5", "LineTo 10 7"}))
      << "the one mark at the crossing";
  canvas.Clear();
  g.DrawLineGrid(0, canvas);
  EXPECT_EQ(canvas.Segments.size(), 2u) << "the line at -8 each way";
}

}  // namespace
}  // namespace graph
