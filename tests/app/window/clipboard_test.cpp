// "Copier": the monochrome picture in curve mode, the selected cells as text
// in table mode.
#include "window/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableWidget>

#include "formfixture.h"

namespace {

using arith::Real48;

class ClipboardTest : public FormTest {
 protected:
  ClipboardTest() {
    SetClientSize(300, 200);
    form.SetFormula("SIN(X)*3", 1);
    form.SetFormula("X/2", 2);
  }

  static QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

  static QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
};

TEST_F(ClipboardTest, PictureIsBlackAndWhiteOfTheGraphSize) {
  form.SetColorOption(true);
  form.SetBoldOption(true);
  form.Graph->Options = 5;
  form.CopierClick();
  const QImage copied = ClipboardImage();
  ASSERT_EQ(copied.size(), QSize(300, 200));
  const QImage picture = MonoPicture(form);
  EXPECT_EQ(picture.format(), QImage::Format_Mono);
  EXPECT_EQ(Rgb(copied), Rgb(picture));
  const int black = Count(Rgb(picture), kBlack);
  EXPECT_GT(black, 0);
  EXPECT_EQ(black + Count(Rgb(picture), kWhite), 300 * 200);
}

// With only black drawn (axes only, colour and bold off) the screen shows
// exactly the copy; the options change the screen, never the copy.
TEST_F(ClipboardTest, PictureHasOnePixelLinesWhateverTheOptions) {
  form.SetColorOption(false);
  form.SetBoldOption(false);
  const QImage thin = Rgb(MonoPicture(form));
  EXPECT_EQ(Picture(), thin);

  form.SetColorOption(true);
  form.SetBoldOption(true);
  EXPECT_EQ(Rgb(MonoPicture(form)), thin);
  EXPECT_TRUE(form.Graph->ColorOn);
  const QImage screen = Picture();
  EXPECT_GT(Count(screen, kDarkBlue), 0);  // Y1 keeps its colour on the screen
  EXPECT_GT(Count(screen, kBlack) + Count(screen, kDarkBlue), Count(thin, kBlack));  // bold
}

// The copy is drawn with ColorOn false: white background, black axes and
// labels whatever the graph's own colours (a white-on-blue graph would
// otherwise come out black).
TEST_F(ClipboardTest, PictureIgnoresTheGraphsColours) {
  form.Graph->Options = 3;
  const QImage usual = Rgb(MonoPicture(form));
  form.Graph->BackColor = 1;   // dark blue
  form.Graph->AxisColor = 15;  // white
  form.Graph->CurveColor = 14;  // yellow
  EXPECT_EQ(Rgb(MonoPicture(form)), usual);
  EXPECT_TRUE(form.Graph->ColorOn);
}

TEST_F(ClipboardTest, PictureWithoutFormulasHoldsTheAxesOnly) {
  form.SetFormula("", 1);
  form.SetFormula("", 2);
  form.SetColorOption(false);
  const QImage axes = Rgb(MonoPicture(form));
  EXPECT_EQ(axes, Picture());
  form.SetFormula("X/2", 2);
  EXPECT_LT(Count(axes, kBlack), Count(Rgb(MonoPicture(form)), kBlack));
}

class TableCopyTest : public FormTest {
 protected:
  TableCopyTest() {
    form.SetFormula("1/X", 1);
    form.SetFormula("2*X", 2);
    form.TableStart = Real48::FromExact(-2);
    form.TableStep = Real48::FromExact(1);
    form.ChangeModeClick();
    grid().clearSelection();
  }

  QString Copied() {
    form.CopierClick();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->hasText());
    EXPECT_FALSE(data->hasImage());
    return data->text();
  }

  QTableWidget& grid() { return *form.StringGrid; }
};

TEST_F(TableCopyTest, SelectedRangeGivesTabTerminatedCellsAndCrLfLines) {
  grid().setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 2), true);
  EXPECT_EQ(Copied(), "-2\t-0.5\t-4\t\r\n-1\t-1\t-2\t\r\n0\terreur\t0\t\r\n");
}

TEST_F(TableCopyTest, CurrentCellAloneWithoutASelection) {
  grid().setCurrentCell(2, 1, QItemSelectionModel::NoUpdate);
  ASSERT_TRUE(grid().selectedRanges().isEmpty());
  EXPECT_EQ(Copied(), "erreur\t\r\n");
}

TEST_F(TableCopyTest, LinesAreCutTo255Characters) {
  grid().setItem(0, 3, new QTableWidgetItem(QString(252, 'a')));
  grid().setRangeSelected(QTableWidgetSelectionRange(0, 2, 1, 4), true);
  const QString text = Copied();
  const QStringList lines = text.split("\r\n");
  ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last line end
  EXPECT_EQ(lines[0], "-4\t" + QString(252, 'a'));
  EXPECT_EQ(lines[1], "-2\t\t\t");
  EXPECT_EQ(lines[2], "");
}

}  // namespace
