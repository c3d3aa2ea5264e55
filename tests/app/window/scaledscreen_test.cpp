// The graph on a screen of a fractional scale (ctest runs this with
// QT_SCALE_FACTOR 1.25, 1.5 and 1.75): every label has the shape of the
// ratio-1 label scaled, so that "+2" still reads "+2" (a picture scaled
// without smoothing loses the stroke of the "+" at 1.5).
#include <gtest/gtest.h>

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "formfixture.h"

namespace {

// The pixels of a picture darker than `grey`, as a mask.
std::vector<bool> DarkMask(const QImage& image, const QRect& area, int grey) {
  std::vector<bool> dark;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) dark.push_back(qGray(image.pixel(x, y)) < grey);
  }
  return dark;
}

// How many dark pixels of `a` have no dark pixel of `b` at most one pixel away.
int Unmatched(const std::vector<bool>& a, const std::vector<bool>& b, int width, int height) {
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!a[size_t(y * width + x)]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < width && v < height && b[size_t(v * width + u)];
        }
      }
      n += !near;
    }
  }
  return n;
}

class ScaledScreenTest : public FormTest {};

TEST_F(ScaledScreenTest, LabelsHaveTheShapesOfTheRatioOneLabelsScaled) {
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  const double ratio = form.PaintBox->devicePixelRatioF();
  if (!factor.isEmpty()) EXPECT_DOUBLE_EQ(ratio, factor.toDouble()) << "the screen's ratio";
  SetClientSize(500, 400);
  form.Graph->Xgrad = form.Graph->ChosenXgrad = arith::Real48::FromExact(2);
  form.Graph->Ygrad = form.Graph->ChosenYgrad = arith::Real48::FromExact(2);
  const QImage shown = form.PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), (QSizeF(500, 400) * ratio).toSize());
  const QImage reference = form.PaintBox->Picture(QSize(500, 400))
                               .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The x labels' glyphs lie 12 to 5 pixels above the axis (row 200), the
  // ticks below; the y labels' right of the axis (column 250).
  const QRect bands[] = {QRect(QPoint(253, 186), QPoint(499, 194)), QRect(QPoint(0, 186), QPoint(247, 194)),
                         QRect(QPoint(254, 2), QPoint(270, 185)), QRect(QPoint(254, 215), QPoint(270, 398))};
  for (const QRect& band : bands) {
    SCOPED_TRACE(testing::Message() << "labels in " << band.x() << "," << band.y() << " " << band.width() << "x"
                                    << band.height());
    const QRect area(QPoint(int(std::ceil(band.left() * ratio)), int(std::ceil(band.top() * ratio))),
                     QPoint(int(band.right() * ratio), int(band.bottom() * ratio)));
    // A stroke is its dark pixels; a faint one (smoothed) still counts
    // where the other picture has a stroke.
    const std::vector<bool> got = DarkMask(shown, area, 128), want = DarkMask(reference, area, 128);
    const std::vector<bool> got_faint = DarkMask(shown, area, 224), want_faint = DarkMask(reference, area, 224);
    const int dark = int(std::count(want.begin(), want.end(), true));
    ASSERT_GT(dark, 20) << "labels in the band";
    EXPECT_LE(Unmatched(want, got_faint, area.width(), area.height()), dark / 50) << "strokes missing";
    EXPECT_LE(Unmatched(got, want_faint, area.width(), area.height()), dark / 50) << "strokes added";
  }
}

}  // namespace
