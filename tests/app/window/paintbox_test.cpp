// What the window really shows: the paint box draws on an image of its own
// and shows it; after every change the window holds exactly the picture
// that the box draws for the graph.
#include "window/paintbox.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWindow>

#include "formfixture.h"
#include "picture/largememory.h"

namespace {

class PaintBoxTest : public FormTest {
 protected:
  PaintBoxTest() {
    form.SetFormula("SIN(X)*3", 1);
    form.SetFormula("X/2", 2);
  }

  // The paint box's part of the window as the platform holds it.
  QImage Shown() {
    const QPoint at = form.PaintBox->mapTo(&form, QPoint(0, 0));
    const QPixmap window = form.screen()->grabWindow(form.winId());
    return window.toImage().copy(QRect(at, form.PaintBox->size())).convertToFormat(QImage::Format_RGB32);
  }

  QImage Expected() const { return form.PaintBox->Picture(form.PaintBox->size()); }

  // Waits for the window to catch up with the graph.
  bool ShowsTheGraph() { return QTest::qWaitFor([&] { return Shown() == Expected(); }, 2000); }
};

TEST_F(PaintBoxTest, WindowShowsThePictureAfterEveryChange) {
  SetClientSize(320, 240);
  EXPECT_TRUE(ShowsTheGraph()) << "first showing";
  const QImage small = Shown();
  SetClientSize(400, 300);
  EXPECT_TRUE(ShowsTheGraph()) << "larger";
  EXPECT_NE(Shown().size(), small.size());
  form.Graph->Options = 5;  // line grid
  form.RefreshView();
  EXPECT_TRUE(ShowsTheGraph()) << "grid";
  form.ChangeModeClick();
  form.ChangeModeClick();
  EXPECT_TRUE(ShowsTheGraph()) << "back from the table";
  QTest::mousePress(form.PaintBox, Qt::LeftButton, {}, QPoint(300, 100));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() != Expected(); })) << "the label covers part of it";
  QTest::mouseRelease(form.PaintBox, Qt::LeftButton, {}, QPoint(300, 100));
  EXPECT_TRUE(ShowsTheGraph()) << "the label gone";
}

// The picture made without the window is the one the window shows.
TEST_F(PaintBoxTest, PictureIsWhatTheBoxPaints) {
  SetClientSize(250, 180);
  const QImage picture = form.PaintBox->Picture(QSize(250, 180));
  EXPECT_EQ(picture.format(), QImage::Format_RGB32);
  EXPECT_EQ(picture, Picture());
  EXPECT_GT(Count(picture, kDarkBlue), 0);
}

TEST(LargePictureTest, HasTheSizeAndFormatAsked) {
  for (QSize size : {QSize(1, 1), QSize(3, 5), QSize(1920, 1080)}) {
    QImage picture = NewLargePicture(size);
    ASSERT_EQ(picture.size(), size);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(picture.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::red));
  }
  EXPECT_TRUE(NewLargePicture(QSize(0, 10)).isNull());
}

}  // namespace
