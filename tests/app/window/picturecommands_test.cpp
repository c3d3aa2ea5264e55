// "Exporter l'image..." and "Imprimer..." from the window: the save dialog
// and its file kinds, the overwrite question, failures in a warning box, and
// the printed page, read back from the PDF file it was printed to.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "document/filename.h"
#include "formfixture.h"
#include "window/exportoptions.h"
#include "window/printing.h"

namespace {

// Whether a pixel is drawn dark (vector pictures come back antialiased).
bool Dark(QColor colour) { return colour.lightness() < 128; }

template <typename Dialog>
Dialog* Modal() {
  return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// OK on a dialog whose accept() is not public (QFileDialog's).
void Accept(QDialog* dialog) { dialog->accept(); }

// The text of the next message box, closed with its button `button`.
void AnswerNextBox(QString* text, QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [=] {
    auto* box = Modal<QMessageBox>();
    ASSERT_NE(box, nullptr);
    *text = box->text();
    box->button(button)->click();
  });
}

// The smallest rectangle holding every dark pixel of image.
QRect DarkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Dark(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// pdftoppm's rendering of page 1 of a PDF file at `dpi` (a null image when it fails).
QImage RenderPdf(const QString& pdf, int dpi) {
  const QString base = pdf + "-page";
  QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-singlefile",
                                 "-png", pdf, base});
  return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

class PictureCommandsTest : public FormTest {
 protected:
  PictureCommandsTest() {
    SetClientSize(500, 400);
    form.SetFormula("SIN(X)*4", 1);
    form.RefreshView();
  }

  QString Path(const QString& name) const { return folder.filePath(name); }

  // "Exporter l'image..." with `name` typed into its dialog, after choosing
  // the dialog's file type `filter` (0: the first) and letting `options`
  // set the size and scale.
  void Export(const QString& name, int filter = 0, const std::function<void(TExportOptions&)>& options = {}) {
    AnswerNextDialog([=] {
      auto* dialog = Modal<QFileDialog>();
      ASSERT_NE(dialog, nullptr);
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      ASSERT_NE(types, nullptr);
      // As a user's choice in the list.
      types->setCurrentIndex(filter);
      emit types->activated(filter);
      emit types->textActivated(types->currentText());
      if (options) {
        auto* chosen = dialog->findChild<TExportOptions*>("ExportOptions");
        ASSERT_NE(chosen, nullptr);
        options(*chosen);
      }
      dialog->selectFile(name);
      Accept(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    form.ExporterimageClick();
  }

  // Pixels on the axes, black in the window's picture, and beside them,
  // white there: `drawn` has them dark and light alike.
  void ExpectAxesOf(const QImage& window, const QImage& drawn) {
    ASSERT_EQ(drawn.size(), window.size());
    const struct {
      QPoint at;
      bool on_axis;
    } points[] = {{{250, 10}, true},  {{250, 390}, true}, {{10, 200}, true},   {{490, 200}, true},
                  {{253, 10}, false}, {{10, 202}, false}, {{254, 40}, false}, {{40, 204}, false}};
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "pixel " << p.at.x() << ", " << p.at.y());
      EXPECT_EQ(window.pixelColor(p.at) == kBlack, p.on_axis);
      EXPECT_EQ(Dark(drawn.pixelColor(p.at)), p.on_axis);
    }
  }

  QTemporaryDir folder;
};

TEST_F(PictureCommandsTest, ExportedPngIsTheWindowsPicture) {
  const struct {
    const char* typed;
    const char* written;
    bool table_mode;  // the table shown instead: the picture is still the curves'
  } cases[] = {
      {"named.png", "named.png", false},
      {"bare", "bare.png", false},
      {"upper.PNG", "upper.PNG", false},
      {"table.png", "table.png", true},
  };
  const QImage window = Picture();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.table_mode != !form.CurveMode()) form.ChangeModeClick();
    Export(Path(c.typed));
    QImage png(Path(c.written));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), window);
  }
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(PictureCommandsTest, SvgAndPdfDrawTheAxesWhereThePngHasThem) {
  const QImage window = Picture();
  Export(Path("vector"), 1);
  QSvgRenderer svg(Path("vector.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 500, 400));
  QImage drawn(window.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  svg.render(&painter, QRectF(0, 0, 500, 400));
  painter.end();
  ExpectAxesOf(window, drawn);

  Export(Path("vector"), 2);
  QFile pdf(Path("vector.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // 500 x 400 points at 72 dots per inch: one dot a pixel.
  ExpectAxesOf(window, RenderPdf(Path("vector.pdf"), 72));
}

TEST_F(PictureCommandsTest, AsksBeforeReplacingAFileAndKeepsItOnNo) {
  QFile old(Path("old.png"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old bytes");
  old.close();
  for (const char* typed : {"old.png", "old"}) {
    SCOPED_TRACE(typed);
    QString question;
    AnswerNextDialog([&] {
      auto* dialog = Modal<QFileDialog>();
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(Path(typed));
      AnswerNextBox(&question, QMessageBox::No);
      Accept(dialog);
      EXPECT_TRUE(dialog->isVisible());
      dialog->reject();
    });
    form.ExporterimageClick();
    EXPECT_TRUE(question.contains("old.png")) << question.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old bytes");
    old.close();
  }
}

TEST_F(PictureCommandsTest, FailuresAreReportedAndWriteNothing) {
  QFile file(Path("file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const struct {
    const char* typed;
    QString shown;
  } cases[] = {
      {"picture.jpg", QString::fromUtf8("KWO | « %1 » ne finit ni par .png, ni par .svg, ni par .pdf.")},
      {"file/picture.png", QString::fromUtf8("KWO | Impossible d'écrire l'image « %1 »")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    Export(Path(c.typed));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(c.shown.arg(Path(c.typed)))) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path(c.typed)));
  }
}

// The size and scale under the file name, as --size and --scale: a PNG of
// another size and scale, an SVG of another size whose scale is not asked;
// the window's picture stays as it was.
TEST_F(PictureCommandsTest, SizeAndScaleAreChosenUnderTheFileName) {
  const QImage window = Picture();
  const struct {
    const char* name;
    int filter;
    QSize size;
    int scale;
    bool scale_offered;
    QSize written;
  } cases[] = {
      {"window.png", 0, QSize(), 1, true, QSize(500, 400)},
      {"large.png", 0, QSize(320, 240), 2, true, QSize(640, 480)},
      {"other.svg", 1, QSize(200, 100), 3, false, QSize(200, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool offered = false;
    QString window_choice;
    Export(Path(c.name), c.filter, [&](TExportOptions& options) {
      window_choice = options.TailleFenetre->text();
      EXPECT_TRUE(options.TailleFenetre->isChecked());
      EXPECT_FALSE(options.Largeur->isEnabled());
      if (c.size.isValid()) {
        options.AutreTaille->setChecked(true);
        EXPECT_TRUE(options.Largeur->isEnabled());
        options.Largeur->setValue(c.size.width());
        options.Hauteur->setValue(c.size.height());
      }
      offered = options.Echelle->isEnabled();
      options.Echelle->setValue(c.scale);
    });
    EXPECT_EQ(window_choice, QString::fromUtf8("Taille de la fenêtre (500 x 400)"));
    EXPECT_EQ(offered, c.scale_offered);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    if (c.filter == 0) {
      EXPECT_EQ(QImage(Path(c.name)).size(), c.written);
    } else {
      QSvgRenderer svg(Path(c.name));
      EXPECT_EQ(svg.viewBox().size(), c.written);
    }
    EXPECT_EQ(form.Graph->Width, 500);
    EXPECT_EQ(Picture(), window) << "the window's picture after the export";
  }
  // At its size, the PNG is the window's picture.
  EXPECT_EQ(QImage(Path("window.png")).convertToFormat(QImage::Format_RGB32), window);
}

class PrintTest : public PictureCommandsTest {
 protected:
  // A4 portrait as PDF into `name`.
  void ToPdf(QPrinter& printer, const QString& name) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(name));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
  }
};

// The rows of the longest run of dark pixels in the columns x - 2 .. x + 2.
std::pair<int, int> LongestDarkRun(const QImage& image, int x) {
  std::pair<int, int> best{0, -1};
  for (int column = x - 2; column <= x + 2; ++column) {
    for (int y = 0, start = 0; y <= image.height(); ++y) {
      if (y < image.height() && Dark(image.pixelColor(column, y))) continue;
      if (y - 1 - start > best.second - best.first) best = {start, y - 1};
      start = y + 1;
    }
  }
  return best;
}

QString PdfText(const QString& pdf) {
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  text.waitForFinished();
  return QString::fromUtf8(text.readAllStandardOutput());
}

TEST_F(PrintTest, PageShowsTheNameThePictureFittedAndTheFormulasInColourOrGreys) {
  form.SetFormula("X*X*X*1000", 3);
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colours" : "black and white");
    form.SetColorOption(colour);
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, "page.pdf");
    PreparePrinter(form, printer);
    EXPECT_EQ(printer.colorMode(), colour ? QPrinter::Color : QPrinter::GrayScale);
    ASSERT_TRUE(PrintPicture(form, printer, "/un/dossier/courbes.kwo"));

    const QString text = PdfText(Path("page.pdf")).simplified();
    EXPECT_TRUE(text.contains(QRegularExpression("^courbes\\.kwo .*Y1 = SIN\\(X\\)\\*4 Y3 = X\\*X\\*X\\*1000$")))
        << text.toStdString();

    // At 50 dots per inch, the picture takes the printable area's whole
    // width: its vertical axis, in the middle, is 0.8 of it long; the name
    // lies above it, the formulas below; nothing of the third curve, far
    // beyond the frame, is drawn outside it.
    const QImage page = RenderPdf(Path("page.pdf"), 50);
    ASSERT_FALSE(page.isNull());
    const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QRectF area(inches.topLeft() * 50, inches.size() * 50);
    const QRect drawn = DarkBounds(page);
    EXPECT_NEAR(drawn.left(), area.left(), 2);
    EXPECT_NEAR(drawn.right(), area.right(), 2);
    const auto [top, bottom] = LongestDarkRun(page, int(area.center().x()));
    EXPECT_NEAR(bottom - top, area.width() * 0.8, 3);
    EXPECT_LT(drawn.top(), top - 3) << "the name above the picture";
    EXPECT_GT(drawn.bottom(), bottom + 3) << "the formulas below it";
    EXPECT_GE(drawn.top(), area.top() - 1);
    EXPECT_LE(drawn.bottom(), area.bottom() + 1);
    EXPECT_EQ(Count(page, kDarkBlue) > 0, colour);
  }
}

TEST(PrintedNameTest, TheFilesNameOrNone) {
  EXPECT_EQ(PrintedName("/un/dossier/courbes.kwo"), "courbes.kwo");
  EXPECT_EQ(PrintedName(""), "Document sans nom");
  // A Latin-1 name: its bytes are shown as U+FFFD, never as lone surrogates.
  EXPECT_EQ(PrintedName(FileNameFromBytes("/un/dossier/r\xe9sum\xe9.kwo")), QStringLiteral("r\uFFFDsum\uFFFD.kwo"));
}

TEST_F(PrintTest, AFileThatCannotBeWrittenPrintsNothing) {
  QPrinter printer;
  ToPdf(printer, "missing folder/page.pdf");
  EXPECT_FALSE(PrintPicture(form, printer, QString()));
}

TEST_F(PrintTest, PrintDialogPrintsToAPdfFileWithoutAPrinter) {
  AnswerNextDialog([&] {
    auto* dialog = Modal<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    // Qt lists printing to a PDF file last, after any printer installed.
    printers->setCurrentIndex(printers->count() - 1);
    auto* name = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(name, nullptr);
    name->setText(Path("dialog.pdf"));
    Accept(dialog);
  });
  form.ImprimerClick();
  QFile pdf(Path("dialog.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  const QImage page = RenderPdf(Path("dialog.pdf"), 20);
  EXPECT_FALSE(DarkBounds(page).isEmpty());
  EXPECT_GT(Count(page, kDarkBlue), 0);
}

}  // namespace
