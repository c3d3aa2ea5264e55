// The Qt canvas paints the pixels the old platform painted.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <cstdlib>
#include <functional>

#include "qtcanvas.h"

namespace {

// The tests draw through a TQtCanvas on a small white image and then compare its pixels with exact
// colours. Drawn makes the image, runs the callback on a canvas that lives only for that call, and
// returns the result; Line uses it for a single line, and Painted counts the pixels that are no
// longer white. The comparisons allow no near matches, so a blended edge pixel would change a
// count or fail a colour check.
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255);
const graph::TColor kRedPen{255, 0, 0}, kBluePen{0, 0, 255};

// An image of `size` pixels, white, after `draw` on a canvas over it.
QImage Drawn(QSize size, const std::function<void(TQtCanvas&)>& draw) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kWhite);
  {
    // The block destroys the canvas before the image is returned, so no canvas still refers to the
    // image when the caller reads it.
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
  // The ends cover both directions of each axis, the four exact diagonals, and slopes flatter and
  // steeper than 45 degrees, such as 9 across by 3 down and 2 across by 11 down.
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
  // The first line paints x from 2 to 9 and the second y from 2 to 7. The corner (10,2) belongs to
  // the second line alone, so no pixel is counted twice.
  EXPECT_EQ(Painted(image), 8 + 6);
}

// A line towards a far clamped point paints, on the surface, just what the
// same line would paint if it were short.
TEST(QtCanvasTest, FarLinesPaintTheirVisiblePart) {
  const QSize size(20, 20);
  // Each near end lies outside the 20 by 20 surface, so the unpainted end pixel cannot make the
  // two images differ.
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
  // Pixels 0, 2, 4, 6 and 8 are black. Pixel 10 is even too but is the line's end, so it stays
  // white.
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
  // Rows 7 to 13 leave room on both sides of y = 10, so the test accepts the second pixel above or
  // below. It starts at x = 6, which leaves the shape of the line's start open.
  for (int x = 6; x < 20; ++x) {
    int across = 0;
    for (int y = 7; y < 14; ++y) across += image.pixelColor(x, y) == kRed;
    EXPECT_EQ(across, 2) << x;
  }
}

TEST(QtCanvasTest, RectangleFillsWithTheBrushInsideItsPenOutline) {
  QImage image = Drawn(QSize(12, 12), [](TQtCanvas& canvas) {
    canvas.SetBrushColor(kBluePen);
    canvas.SetPenColor(kRedPen);
    canvas.Rectangle(2, 3, 7, 9);
  });
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // The right and bottom arguments are exclusive: Rectangle(2, 3, 7, 9) covers columns 2 to 6
      // and rows 3 to 8, outline included.
      bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 8;
      bool border = inside && (x == 2 || x == 6 || y == 3 || y == 8);
      EXPECT_EQ(image.pixelColor(x, y), border ? kRed : inside ? kBlue : kWhite) << x << "," << y;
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
  // The limits are loose because the exact glyph shapes do not matter here.
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, red);
  EXPECT_EQ(other, 0);  // no antialiasing
}

TEST(QtCanvasTest, FontsResolveToMetricCompatibleFacesAt96Dpi) {
  for (const char* name : {"Arial", "MS Sans Serif"}) {
    QFont font = CanvasFont(name, 8);
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11; 12 points give exactly 16.
    EXPECT_EQ(font.pixelSize(), 11) << name;
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << name;
  }
  EXPECT_EQ(CanvasFont("Arial", 12).pixelSize(), 16);
}

}  // namespace
