// The Qt canvas paints exactly the pixels of its reference rasterisation.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "picture/qtcanvas.h"

namespace {

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255);
const graph::TColor kRedPen{255, 0, 0}, kBluePen{0, 0, 255};

// An image of `size` pixels, white, after `draw` on a canvas over it.
QImage Drawn(QSize size, const std::function<void(TQtCanvas&)>& draw) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kWhite);
  {
    TQtCanvas canvas(image);
    draw(canvas);
  }
  return image;
}

QImage Line(QPoint from, QPoint to, QSize size = QSize(40, 40)) {
  return Drawn(size, [&](TQtCanvas& canvas) {
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
  });
}

int Painted(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != kWhite;
  }
  return n;
}

TEST(QtCanvasTest, LineToPaintsItsStartAndNotItsEnd) {
  const QPoint centre(20, 20);
  const QPoint ends[] = {{25, 20}, {15, 20}, {20, 27}, {20, 13}, {26, 26}, {14, 14},
                         {26, 14}, {14, 26}, {29, 23}, {11, 17}, {22, 31}, {18, 9}};
  for (QPoint end : ends) {
    for (auto [from, to] : {std::pair{centre, end}, std::pair{end, centre}}) {
      SCOPED_TRACE(testing::Message() << from.x() << "," << from.y() << " to " << to.x() << "," << to.y());
      QImage image = Line(from, to);
      EXPECT_EQ(image.pixelColor(from), kBlack);
      EXPECT_EQ(image.pixelColor(to), kWhite);
      // One pixel per step along the longer axis.
      EXPECT_EQ(Painted(image), std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    }
  }
}

// The reference pixels of a one-pixel line: one per step
// along the longer axis from `from` on, `to` left out, the other coordinate
// rounded with halves away from `from`; a dotted pen paints the even steps.
QImage Rasterised(QPoint from, QPoint to, QSize size, QColor colour, bool dotted) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kWhite);
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < steps; i += dotted ? 2 : 1) {
    auto along = [&](int d) { return (d < 0 ? -1 : 1) * int(std::floor(double(i) * std::abs(d) / steps + 0.5)); };
    const QPoint pixel(from.x() + along(dx), from.y() + along(dy));
    if (image.rect().contains(pixel)) image.setPixelColor(pixel, colour);
  }
  return image;
}

// Every direction and slope, ties of the rounding included, from inside and
// outside the image, solid and dotted, in a colour of the graph's table.
TEST(QtCanvasTest, LinesAreThePlainRasterisation) {
  const QSize size(24, 20);
  const graph::TColor olive{128, 128, 0};
  std::vector<std::pair<QPoint, QPoint>> lines;
  for (QPoint from : {QPoint(11, 9), QPoint(0, 0), QPoint(23, 19), QPoint(-6, 4), QPoint(30, -5)}) {
    for (int x = -9; x <= 33; x += 2) {
      for (int y = -8; y <= 28; y += 3) lines.push_back({from, QPoint(x, y)});
    }
  }
  lines.push_back({{5, 3}, {32766, 9000}});
  lines.push_back({{-32766, -32766}, {32766, 32766}});
  lines.push_back({{20, -32766}, {3, 32766}});
  for (bool dotted : {false, true}) {
    for (auto [from, to] : lines) {
      const QImage drawn = Drawn(size, [&, from = from, to = to](TQtCanvas& canvas) {
        canvas.SetPenColor(olive);
        if (dotted) canvas.SetPenStyle(graph::psDot);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
      });
      ASSERT_EQ(drawn, Rasterised(from, to, size, QColor(128, 128, 0), dotted))
          << from.x() << "," << from.y() << " to " << to.x() << "," << to.y() << (dotted ? " dotted" : "");
    }
  }
}

TEST(QtCanvasTest, LineToItsOwnStartPaintsNothing) {
  EXPECT_EQ(Painted(Line({5, 5}, {5, 5})), 0);
}

TEST(QtCanvasTest, LineToLeavesThePenAtItsEnd) {
  QImage image = Drawn(QSize(20, 20), [](TQtCanvas& canvas) {
    canvas.MoveTo(2, 2);
    canvas.LineTo(10, 2);
    canvas.LineTo(10, 8);
  });
  EXPECT_EQ(image.pixelColor(10, 2), kBlack);  // start of the second line
  EXPECT_EQ(image.pixelColor(10, 8), kWhite);
  EXPECT_EQ(Painted(image), 8 + 6);
}

// A line towards a far clamped point paints, on the surface, just what the
// same line would paint if it were short.
TEST(QtCanvasTest, FarLinesPaintTheirVisiblePart) {
  const QSize size(20, 20);
  struct Case {
    QPoint from, far_end, near_end;
  } cases[] = {
      {{0, 0}, {30000, 15000}, {40, 20}},
      {{5, 5}, {32766, 5}, {60, 5}},
      {{19, 0}, {-32766, 32766}, {-40, 59}},
      {{3, 19}, {3 + 8000, 19 - 32000}, {3 + 8, 19 - 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.far_end.x() << "," << c.far_end.y());
    QImage far_image = Line(c.from, c.far_end, size), near_image = Line(c.from, c.near_end, size);
    EXPECT_GT(Painted(far_image), 0);
    EXPECT_EQ(far_image, near_image);
  }
  // From far outside to far outside, across the whole surface.
  EXPECT_EQ(Painted(Line({-32766, 7}, {32766, 7}, size)), size.width());
}

TEST(QtCanvasTest, DottedPenPaintsEveryOtherPixel) {
  QImage image = Drawn(QSize(20, 20), [](TQtCanvas& canvas) {
    canvas.SetPenStyle(graph::psDot);
    canvas.MoveTo(4, 0);
    canvas.LineTo(4, 10);
  });
  for (int y = 0; y < 11; ++y) EXPECT_EQ(image.pixelColor(4, y), y % 2 == 0 && y < 10 ? kBlack : kWhite) << y;
  EXPECT_EQ(Painted(image), 5);
}

TEST(QtCanvasTest, PenWidthTwoPaintsTwoPixelsAcross) {
  QImage image = Drawn(QSize(30, 30), [](TQtCanvas& canvas) {
    canvas.SetPenWidth(2);
    canvas.SetPenColor(kRedPen);
    canvas.MoveTo(5, 10);
    canvas.LineTo(20, 10);
  });
  for (int x = 6; x < 20; ++x) {
    int across = 0;
    for (int y = 7; y < 14; ++y) across += image.pixelColor(x, y) == kRed;
    EXPECT_EQ(across, 2) << x;
  }
}

// Corners in any order; a rectangle partly off the image keeps the part on it.
TEST(QtCanvasTest, RectangleFillsWithTheBrushInsideItsPenOutline) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {{2, 3, 7, 9}, {7, 9, 2, 3}, {-4, -2, 5, 6}, {8, 9, 30, 14}};
  for (const auto& c : cases) {
    QImage image = Drawn(QSize(12, 12), [&](TQtCanvas& canvas) {
      canvas.SetBrushColor(kBluePen);
      canvas.SetPenColor(kRedPen);
      canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    });
    const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2) - 1;
    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2) - 1;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        bool inside = x >= left && x <= right && y >= top && y <= bottom;
        bool border = inside && (x == left || x == right || y == top || y == bottom);
        ASSERT_EQ(image.pixelColor(x, y), border ? kRed : inside ? kBlue : kWhite)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " at " << x << "," << y;
      }
    }
  }
}

TEST(QtCanvasTest, TextIsWrittenOnTheBrushColourFromItsTopLeftCorner) {
  QImage image = Drawn(QSize(60, 30), [](TQtCanvas& canvas) {
    canvas.SetBrushColor(kBluePen);
    canvas.SetFontColor(kRedPen);
    canvas.TextOut(10, 5, "+12");
  });
  EXPECT_EQ(image.pixelColor(10, 5), kBlue);
  EXPECT_EQ(image.pixelColor(9, 5), kWhite);
  EXPECT_EQ(image.pixelColor(10, 4), kWhite);
  int red = 0, blue = 0, other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      red += c == kRed;
      blue += c == kBlue;
      other += c != kRed && c != kBlue && c != kWhite;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, red);
  EXPECT_EQ(other, 0);  // no antialiasing
}

// Rows of `image` in column x that hold `colour`.
int RowsOf(const QImage& image, int x, QColor colour) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) rows += image.pixelColor(x, y) == colour;
  return rows;
}

// The font follows every size change, back to a size used before too.
TEST(QtCanvasTest, TextTakesTheCurrentFontSize) {
  const int sizes[] = {8, 12, 8, 20};
  QImage image = Drawn(QSize(200, 40), [&](TQtCanvas& canvas) {
    canvas.SetBrushColor(kBluePen);
    for (int i = 0; i < 4; ++i) {
      canvas.SetFontSize(sizes[i]);
      canvas.TextOut(50 * i, 0, "1");
    }
  });
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RowsOf(image, 50 * i, kBlue), QFontMetrics(CanvasFont("Arial", sizes[i])).height()) << i;
  }
}

TEST(QtCanvasTest, FontsResolveToMetricCompatibleFacesAt96Dpi) {
  for (const char* name : {"Arial", "MS Sans Serif"}) {
    QFont font = CanvasFont(name, 8);
    EXPECT_EQ(font.pixelSize(), 11) << name;
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << name;
  }
  EXPECT_EQ(CanvasFont("Arial", 12).pixelSize(), 16);
}

}  // namespace

// Drawings at a device pixel ratio: the same geometry in logical pixels,
// drawn at the device's resolution.
namespace ratio {

// A white image of `size` logical pixels at `ratio` after `draw`.
QImage DrawnAt(int ratio, QSize size, const std::function<void(TQtCanvas&)>& draw) {
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kWhite);
  {
    TQtCanvas canvas(image);
    draw(canvas);
  }
  return image;
}

// The device rows painted in column x, as [first, last] runs.
std::vector<std::pair<int, int>> Runs(const QImage& image, int x) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixelColor(x, y) == kWhite) continue;
    if (!runs.empty() && runs.back().second == y - 1) {
      runs.back().second = y;
    } else {
      runs.push_back({y, y});
    }
  }
  return runs;
}

// A line whose x grows faster than y, at ratio n: each device column from
// the start's first to the end's first holds one run of n device pixels
// (every other logical pixel's columns when dotted), within a device pixel
// of the line through the logical pixels' centres; no other column is
// painted.
TEST(QtCanvasRatioTest, OnePixelLinesAreOneLogicalPixelWide) {
  const QSize size(30, 24);
  const QPoint from(3, 5);
  for (int n : {2, 3, 4}) {
    for (QPoint to : {QPoint(27, 5), QPoint(27, 9), QPoint(25, 16), QPoint(20, 20), QPoint(27, 1), QPoint(4, 5)}) {
      for (bool dotted : {false, true}) {
        SCOPED_TRACE(testing::Message() << "ratio " << n << " to " << to.x() << "," << to.y() << (dotted ? " dotted" : ""));
        const QImage image = DrawnAt(n, size, [&](TQtCanvas& canvas) {
          if (dotted) canvas.SetPenStyle(graph::psDot);
          canvas.MoveTo(from.x(), from.y());
          canvas.LineTo(to.x(), to.y());
        });
        const double slope = double(to.y() - from.y()) / (to.x() - from.x());
        for (int x = 0; x < image.width(); ++x) {
          const int step = x - from.x() * n;
          const bool on = step >= 0 && x < to.x() * n && (!dotted || (step / n) % 2 == 0);
          const auto runs = Runs(image, x);
          ASSERT_EQ(runs.size(), on ? 1u : 0u) << "column " << x;
          if (!on) continue;
          EXPECT_EQ(runs[0].second - runs[0].first + 1, n) << "column " << x;
          const double centre = (from.y() + 0.5) * n + slope * (x + 0.5 - (from.x() + 0.5) * n);
          EXPECT_NEAR((runs[0].first + runs[0].second + 1) / 2.0, centre, 1.0) << "column " << x;
        }
      }
    }
  }
}

// While fine, coordinates are device pixels: a line from device (7, 10) to
// (47, 30) is stepped per device column, each step `n` pixels across.
TEST(QtCanvasRatioTest, FineLinesStepPerDeviceColumn) {
  const QSize size(30, 24);
  for (int n : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "ratio " << n);
    const QImage image = DrawnAt(n, size, [&](TQtCanvas& canvas) {
      EXPECT_EQ(canvas.Fineness(), n);
      canvas.SetFine(true);
      canvas.MoveTo(7, 10);
      canvas.LineTo(47, 30);
      canvas.SetFine(false);
      canvas.MoveTo(0, 0);
      canvas.LineTo(1, 0);  // a logical pixel again: n x n
    });
    for (int x = 7; x < 47; ++x) {
      const auto runs = Runs(image, x);
      ASSERT_EQ(runs.size(), 1u) << "column " << x;
      EXPECT_EQ(runs[0].second - runs[0].first + 1, n) << "column " << x;
      EXPECT_NEAR(runs[0].first, 10 + (x - 7) * 0.5, 0.51) << "column " << x;
    }
    EXPECT_TRUE(Runs(image, 6).empty());
    EXPECT_TRUE(Runs(image, 47).empty()) << "its end unpainted";
    EXPECT_EQ(image.pixelColor(n - 1, n - 1), kBlack);
    EXPECT_EQ(image.pixelColor(n, 0), kWhite);
  }
}

// Straight lines and fills cover whole logical pixels: the ratio-1 picture
// with each pixel made an n x n block.
TEST(QtCanvasRatioTest, StraightLinesAndFillsCoverTheirLogicalPixels) {
  const QSize size(20, 16);
  const auto draw = [](TQtCanvas& canvas) {
    canvas.SetBrushColor(kBluePen);
    canvas.SetPenColor(kRedPen);
    canvas.Rectangle(2, 3, 9, 12);
    canvas.MoveTo(12, 1);
    canvas.LineTo(12, 15);
    canvas.SetPenStyle(graph::psDot);
    canvas.MoveTo(19, 14);
    canvas.LineTo(0, 14);
  };
  const QImage once = DrawnAt(1, size, draw);
  for (int n : {2, 3, 4}) {
    const QImage blocks = once.scaled(size * n);  // nearest pixel, no smoothing
    QImage drawn = DrawnAt(n, size, draw);
    drawn.setDevicePixelRatio(1);
    EXPECT_EQ(drawn, blocks) << "ratio " << n;
  }
}

// Text is rendered at the device's resolution, not enlarged: some 2 x 2
// block of its glyphs holds both the text's and the background's colour,
// and the background box covers the ratio-1 box's blocks.
TEST(QtCanvasRatioTest, TextIsRenderedAtTheDeviceResolution) {
  const auto draw = [](TQtCanvas& canvas) {
    canvas.SetBrushColor(kBluePen);
    canvas.SetFontColor(kRedPen);
    canvas.TextOut(4, 3, "+0.25");
  };
  const QImage once = DrawnAt(1, QSize(60, 20), draw), twice = DrawnAt(2, QSize(60, 20), draw);
  int mixed = 0, boxes = 0;
  for (int y = 0; y < once.height(); ++y) {
    for (int x = 0; x < once.width(); ++x) {
      int red = 0;
      for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        red += twice.pixelColor(2 * x + d.x(), 2 * y + d.y()) == kRed;
      }
      mixed += red > 0 && red < 4;
      boxes += (once.pixelColor(x, y) != kWhite) == (twice.pixelColor(2 * x, 2 * y) != kWhite);
    }
  }
  EXPECT_GT(mixed, 10);
  EXPECT_EQ(boxes, once.width() * once.height());
}

// Labels are measured from their characters' advances where the font allows
// it: the widths must be those that shaping the whole text gives, and the
// least width of their pattern no more.
TEST(QtCanvasTest, LabelWidthsAreTheShapedTextsWidthsAndTheirLeastNoMore) {
  const char* const texts[] = {"+1",         "-1",        "+0.001",    "-0.009",     "+12345678.", "-7.1234567",
                               "+0.5",       "0",         "-1E-30",    "+1.0000000", "11111",      "-.-.-",
                               "+8.000",     "ab1",       "-0.0010000"};
  for (const char* name : {"Arial", "MS Sans Serif"}) {
    for (int points : {8, 10, 13}) {
      TCanvasFontCache fonts;
      for (const char* text : texts) {
        const QFontMetrics shaped(CanvasFont(name, points));
        const int width = shaped.horizontalAdvance(QString::fromLatin1(text));
        EXPECT_EQ(fonts.Extent(name, points, text).Width, width) << name << " " << points << " " << text;
        // Any digit in place of each '0' of a pattern is at least as wide.
        std::string pattern = text;
        for (char& c : pattern) c = c >= '0' && c <= '9' ? '0' : c;
        EXPECT_LE(fonts.LeastWidth(name, points, pattern), width) << name << " " << points << " " << text;
      }
    }
  }
  // Liberation Sans shapes its label characters as their advances.
  TCanvasFontCache fonts;
  EXPECT_EQ(fonts.LeastWidth("Arial", 8, "-0.000"), fonts.Extent("Arial", 8, "-0.000").Width);
}

}  // namespace ratio
