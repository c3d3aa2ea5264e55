// Curves on a surface of finer device pixels (a screen of ratio 2, a PNG of
// scale 2): sampled once per device pixel column, not stair-stepped, the
// same on the screen and in the file; the graph keeps its size and bounds.
#include <QTemporaryDir>

#include "formfixture.h"
#include "picture/picturefile.h"
#include "picture/qtcanvas.h"

namespace {

// The topmost row of `colour` in column x, -1 for none.
int TopRow(const QImage& image, int x, QColor colour) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixelColor(x, y) == colour) return y;
  }
  return -1;
}

class FineCurveTest : public FormTest {
 protected:
  FineCurveTest() {
    SetClientSize(200, 150);
    form.SetFormula("SIN(X)*4", 1);
  }

  QImage DrawnAt(int ratio) {
    QImage image(QSize(200, 150) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    {
      TQtCanvas canvas(image);
      form.Draw(canvas);
    }
    image.setDevicePixelRatio(1);
    return image;
  }
};

TEST_F(FineCurveTest, AtRatioTwoTheCurveStepsPerDeviceColumn) {
  const QImage once = DrawnAt(1), twice = DrawnAt(2);
  int steps_within = 0, columns = 0;
  for (int x = 0; x + 1 < twice.width(); x += 2) {
    const int left = TopRow(twice, x, kDarkBlue), right = TopRow(twice, x + 1, kDarkBlue);
    if (left < 0 || right < 0) continue;
    ++columns;
    steps_within += left != right;
    // Where the ratio-1 curve is, within a pixel.
    const int coarse = TopRow(once, x / 2, kDarkBlue);
    if (coarse >= 0) EXPECT_NEAR(left / 2.0, coarse, 1.5) << "column " << x;
  }
  ASSERT_GT(columns, 150);
  // Stair-stepped, the two device columns of a pixel would always agree.
  EXPECT_GT(steps_within, columns / 4);
  EXPECT_EQ(form.Graph->Width, 200);
  EXPECT_EQ(form.Graph->Xmin.ToDouble(), -8);
  EXPECT_EQ(form.Graph->Xmax.ToDouble(), 8);
}

// 300 x 900 at scale 2 is written in bands of some 220 rows: the curves'
// lines in device pixels reach each band they cross.
TEST(FinePngTest, ThePngOfScaleTwoIsTheRatioTwoPicture) {
  TCurveDocument doc(300, 900);
  doc.SetFormula("SIN(X)*4", 1);
  doc.SetFormula("X*X-6", 2);
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "thin");
    doc.SetBoldOption(bold);
    QImage drawn(QSize(600, 1800), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(2);
    {
      TQtCanvas canvas(drawn);
      doc.Draw(canvas);
    }
    drawn.setDevicePixelRatio(1);
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(SavePicture(doc, dir.filePath("fine.png"), TPictureKind::Png, 2, false, error));
    const QImage written = QImage(dir.filePath("fine.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), drawn.size());
    EXPECT_EQ(written, drawn);
  }
}

}  // namespace
