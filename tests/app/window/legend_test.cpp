// The legend as the user meets it: ticked in the configuration dialog, it
// shows on screen, in the black-and-white copy and in every exported file;
// unticked, the pictures are those without it.
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include "formfixture.h"
#include "picture/monopicture.h"
#include "picture/picturefile.h"
#include "window/config.h"

namespace {

// The corner limits in the tests below are worked out for this 400 x 300 area, and the expected
// colours and texts for these two formulas.
class LegendTest : public FormTest {
 protected:
  LegendTest() {
    SetClientSize(400, 300);
    form.SetFormula("SIN(X)", 1);
    form.SetFormula("X/2", 2);
  }

  // The part of `with` that differs from `without`.
  static QRect Changed(const QImage& with, const QImage& without) {
    // A null rectangle united with another gives the other, so the first differing pixel starts
    // the area and equal images leave it empty. The images must have the same size, as `with`
    // alone sets the range read.
    QRect changed;
    for (int y = 0; y < with.height(); ++y) {
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
      }
    }
    return changed;
  }

  static int CountIn(const QImage& image, const QRect& area, QColor colour) {
    return Count(image.copy(area), colour);
  }
};

TEST_F(LegendTest, TheDialogsCheckBoxShowsItInACornerInTheCurvesColours) {
  const QImage without = Picture();
  // The answer is set up before the click, because the dialog is modal and has to be closed from
  // within.
  AnswerNextDialog([this] {
    form.ConfigDial->Legende->setChecked(true);
    form.ConfigDial->accept();
  });
  form.ConfigurerClick();
  ASSERT_TRUE(form.LegendOption());
  const QImage with = Picture();
  const QRect legend = Changed(with, without);
  ASSERT_FALSE(legend.isEmpty());
  EXPECT_LT(legend.width(), 120);
  EXPECT_LT(legend.height(), 40);
  // Columns run from 0 to 399 and rows from 0 to 299, so 395 and 295 give the right and bottom
  // edges the same margin of 4 as the left and top.
  const bool in_a_corner = (legend.left() <= 4 || legend.right() >= 395) && (legend.top() <= 4 || legend.bottom() >= 295);
  EXPECT_TRUE(in_a_corner) << legend.x() << "," << legend.y() << " " << legend.width() << "x" << legend.height();
  EXPECT_GT(CountIn(with, legend, kDarkBlue), 10) << "Y1 in its colour";
  EXPECT_GT(CountIn(with, legend, kDarkRed), 10) << "Y2 in its colour";

  form.SetLegendOption(false);
  EXPECT_EQ(Picture(), without);
}

TEST_F(LegendTest, TheCopyAndTheFilesCarryIt) {
  // Taken while the option is still off, as the picture to compare with.
  const QImage mono_without = MonoPicture(form);
  form.SetLegendOption(true);
  const QImage mono_with = MonoPicture(form).convertToFormat(QImage::Format_RGB32);
  const QRect legend = Changed(mono_with, mono_without.convertToFormat(QImage::Format_RGB32));
  ASSERT_FALSE(legend.isEmpty());
  EXPECT_GT(CountIn(mono_with, legend, kBlack), 20) << "black text";

  QTemporaryDir dir;
  const QString svg = dir.filePath("legend.svg");
  QString error;
  ASSERT_TRUE(SavePicture(form, svg, TPictureKind::Svg, 1, false, error)) << error.toStdString();
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The formulas are looked for as characters in the SVG, so text drawn as outlines would fail
  // here.
  EXPECT_TRUE(text.contains("Y1 = SIN(X)"));
  EXPECT_TRUE(text.contains("Y2 = X/2"));

  const QString png = dir.filePath("legend.png");
  ASSERT_TRUE(SavePicture(form, png, TPictureKind::Png, 1, false, error)) << error.toStdString();
  // QImage's == also compares formats, and a PNG may be read back in another one, hence the
  // conversion. Scale 1 keeps the sizes equal.
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), Picture()) << "the PNG is the screen's picture";
}

}  // namespace
