// The picture writer: PNG files hold the paint box's picture (at a scale,
// the window's picture at that device pixel ratio), SVG and PDF files are
// vector pictures of the graph's size that draw the same things.
#include "picture/picturefile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "document/curvedocument.h"
#include "graph.h"
#include "picture/paintercanvas.h"
#include "picture/qtcanvas.h"
#include "window/clipboard.h"

namespace {

const QColor kWhite(255, 255, 255);

// Bold curves in colour over the line grid, a label of every kind.
class PictureFileTest : public testing::Test {
 protected:
  PictureFileTest() : doc(240, 180) {
    doc.ShowMessage = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    doc.SetFormula("SIN(X)*3", 1);
    doc.SetFormula("X*X/4-2", 2);
    doc.SetBoldOption(true);
    doc.Graph->Options = graph::goAxes | graph::goLineGrid;
  }

  // What a window at that device pixel ratio shows.
  QImage Window(int ratio, bool mono = false) {
    QImage image(QSize(doc.Graph->Width, doc.Graph->Height) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    {
      TQtCanvas canvas(image);
      if (mono) {
        DrawMono(doc, canvas);
      } else {
        doc.Draw(canvas);
      }
    }
    image.setDevicePixelRatio(1);
    return image;
  }

  QString Path(const char* name) const { return QDir(dir.path()).filePath(name); }

  QByteArray Saved(const char* name, TPictureKind kind, int scale = 1, bool mono = false) {
    QString error;
    EXPECT_TRUE(SavePicture(doc, Path(name), kind, scale, mono, error)) << error.toStdString();
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
  }

  TCurveDocument doc;
  QTemporaryDir dir;
};

TEST(PictureKindTest, ComesFromTheSuffixInAnyCase) {
  const struct {
    const char* name;
    bool known;
    TPictureKind kind;
  } cases[] = {
      {"a.png", true, TPictureKind::Png},      {"/tmp/b.PNG", true, TPictureKind::Png},
      {"c.d.svg", true, TPictureKind::Svg},    {"e.Svg", true, TPictureKind::Svg},
      {"f.pdf", true, TPictureKind::Pdf},      {"dossier.png/g.PdF", true, TPictureKind::Pdf},
      {"h.jpg", false, TPictureKind::Png},     {"png", false, TPictureKind::Png},
      {"i.png.txt", false, TPictureKind::Png}, {"", false, TPictureKind::Png},
  };
  for (const auto& c : cases) {
    TPictureKind kind = TPictureKind::Png;
    EXPECT_EQ(PictureKindOf(c.name, kind), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(kind, c.kind) << c.name;
    }
  }
}

// Drawn on a byte a pixel, the same pixels as the window's own picture.
TEST_F(PictureFileTest, PngIsTheWindowsPictureAtItsScale) {
  for (int scale : {1, 2, 3}) {
    const QImage png = QImage::fromData(Saved("p.png", TPictureKind::Png, scale), "PNG");
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), Window(scale)) << "scale " << scale;
    EXPECT_EQ(png.dotsPerMeterX(), Window(1).dotsPerMeterX() * scale) << "scale " << scale;
  }
}

// A wide picture is drawn in bands of scanlines: labels, bold curves
// and the grid that cross from one band to the next are whole.
TEST_F(PictureFileTest, BandsJoinWithoutASeam) {
  for (int height : {150, 300}) {
    doc.Graph->Resize(2000, int16_t(height));
    for (bool mono : {false, true}) {
      const QImage png = QImage::fromData(Saved("w.png", TPictureKind::Png, 1, mono), "PNG");
      EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), Window(1, mono)) << height << (mono ? " mono" : "");
    }
  }
}

// A canvas that leaves filled cells to lines and rectangles, as a picture of
// lines does.
class TLinesCanvas : public TQtCanvas {
 public:
  using TQtCanvas::TQtCanvas;
  bool FillCells(const graph::TRuns&, const graph::TRuns&) override { return false; }
};

// Dense grids fill their cells on an image: the pixels that their lines and
// rectangles paint, in the window at each ratio and in a PNG file's bands.
TEST_F(PictureFileTest, DenseGridsFillWhatTheirLinesPaint) {
  doc.Graph->Resize(2000, 300);
  for (int16_t grid : {graph::goDotGrid, graph::goLineGrid}) {
    for (double step : {0.01, 0.002, 0.02, 0.05, 0.5}) {
      doc.Graph->Options = int16_t(graph::goAxes | grid);
      doc.Graph->Xgrad = doc.Graph->Ygrad = arith::NarrowOrZero(step);
      for (int ratio : {1, 2}) {
        QImage lines(QSize(doc.Graph->Width, doc.Graph->Height) * ratio, QImage::Format_RGB32);
        lines.setDevicePixelRatio(ratio);
        {
          TLinesCanvas canvas(lines);
          doc.Draw(canvas);
        }
        lines.setDevicePixelRatio(1);
        EXPECT_EQ(Window(ratio), lines) << grid << " " << step << " ratio " << ratio;
      }
      const QImage png = QImage::fromData(Saved("d.png", TPictureKind::Png), "PNG");
      EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), Window(1)) << grid << " " << step;
    }
  }
}

TEST_F(PictureFileTest, MonoPngIsTheClipboardsPicture) {
  const QImage png = QImage::fromData(Saved("m.png", TPictureKind::Png, 1, true), "PNG");
  EXPECT_EQ(png.depth(), 1);
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), MonoPicture(doc).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(QImage::fromData(Saved("m2.png", TPictureKind::Png, 2, true), "PNG").convertToFormat(QImage::Format_RGB32),
            Window(2, true));
}

// Whether a pixel is dark; a vector picture comes back antialiased.
bool Dark(QColor colour) { return colour.lightness() < 100; }

// The SVG picture, rendered back at its size, draws the axes on the PNG
// picture's rows and columns; its labels are text.
TEST_F(PictureFileTest, SvgDrawsWhatThePngDraws) {
  const QByteArray svg = Saved("v.svg", TPictureKind::Svg);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 240, 180));
  EXPECT_TRUE(svg.contains("width=\"84.6667mm\" height=\"63.5mm\"")) << "240 x 180 points";
  EXPECT_TRUE(svg.contains(" >+2</text>")) << "labels are text";
  QImage rendered(240, 180, QImage::Format_RGB32);
  rendered.fill(kWhite);
  {
    QPainter painter(&rendered);
    renderer.render(&painter);
  }
  const QImage png = Window(1);
  int16_t axis_x = 0, axis_y = 0;
  doc.Graph->WorldToPixel(arith::Real48::FromExact(0), arith::Real48::FromExact(0), axis_x, axis_y);
  int axis_pixels = 0;
  for (int x = 0; x < png.width(); ++x) {
    if (png.pixelColor(x, axis_y) != QColor(0, 0, 0)) continue;  // a curve crosses it there
    ++axis_pixels;
    EXPECT_TRUE(Dark(rendered.pixelColor(x, axis_y))) << x;
  }
  for (int y = 0; y < png.height(); ++y) {
    if (png.pixelColor(axis_x, y) != QColor(0, 0, 0)) continue;
    ++axis_pixels;
    EXPECT_TRUE(Dark(rendered.pixelColor(axis_x, y))) << y;
  }
  EXPECT_GT(axis_pixels, 300);
}

TEST_F(PictureFileTest, PdfIsOnePageOfTheGraphsSizeInPoints) {
  const QByteArray pdf = Saved("d.pdf", TPictureKind::Pdf);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 240.000000 180.000000]"));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// A vector picture's canvas that leaves lines on runs to lines, one a run,
// as vector pictures were drawn before.
class TRunLinesCanvas : public TPainterCanvas {
 public:
  using TPainterCanvas::TPainterCanvas;
  bool LinesOnRuns(const graph::TRuns&, const graph::TRuns&, bool) override { return false; }
};

// A paint device of `kind` (SVG or PDF) as SavePicture sets it, writing on
// buffer.
std::unique_ptr<QPaintDevice> VectorDevice(TPictureKind kind, QSize size, QBuffer& buffer) {
  if (kind == TPictureKind::Svg) {
    auto svg = std::make_unique<QSvgGenerator>();
    svg->setOutputDevice(&buffer);
    svg->setSize(size);
    svg->setViewBox(QRect(QPoint(0, 0), size));
    svg->setResolution(72);
    return svg;
  }
  auto pdf = std::make_unique<QPdfWriter>(&buffer);
  pdf->setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
  pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf->setResolution(72);
  return pdf;
}

// Doc's picture of `kind` drawn on a TRunLinesCanvas.
QByteArray RunLinesPicture(TCurveDocument& doc, TPictureKind kind) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const std::unique_ptr<QPaintDevice> device = VectorDevice(kind, QSize(doc.Graph->Width, doc.Graph->Height), buffer);
  QPainter painter;
  EXPECT_TRUE(painter.begin(device.get()));
  {
    TRunLinesCanvas canvas(painter);
    doc.Draw(canvas);
  }
  EXPECT_TRUE(painter.end());
  return bytes;
}

// A vector picture as a viewer shows it at 96 dpi: rsvg-convert, pdftoppm.
QImage Rendered(const QString& file) {
  const bool svg = file.endsWith(".svg");
  const QString png = file + "-rendered.png";
  const QString base = file + "-rendered";
  if (svg) {
    EXPECT_EQ(QProcess::execute("rsvg-convert", {file, "-o", png}), 0) << file.toStdString();
  } else {
    EXPECT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "96", "-singlefile", file, base}), 0) << file.toStdString();
  }
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// How two renders of one picture differ: the pixels that differ, and the
// most that a colour channel differs by.
struct TRenderDifference {
  int Pixels = 0, Levels = 0;
};

TRenderDifference Difference(const QImage& a, const QImage& b) {
  TRenderDifference d;
  if (a.size() != b.size()) return {a.width() * a.height() + 1, 255};
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int levels = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      d.Pixels += levels > 0;
      d.Levels = std::max(d.Levels, levels);
    }
  }
  return d;
}

// How many elements an SVG draws.
qsizetype Elements(const QByteArray& svg) { return svg.count("<polyline") + svg.count("<path") + svg.count("<rect"); }

// Dense dot grids at 640 x 640 whose marks' lines look as they did one a
// mark: pixel for pixel on a PDF page, and within a grey level in an SVG
// (cairo's dashes). Marks 5.12 pixels apart, their rows repeating every 25
// marks from the axis: a line of marks is one line with a dash pattern.
// Marks 4.8 pixels apart across, some a pixel apart, and the axis off the
// pixels: those lines stay apart, the others repeat in stretches.
TEST_F(PictureFileTest, DenseDotGridsLookAsTheirMarksLines) {
  const struct {
    double xmin, xmax, ymin, ymax, xgrad, ygrad;
    bool compact;
  } cases[] = {{-8, 8, -8, 8, 0.128, 0.128, true}, {-1, 3, -0.5, 0.25, 0.03, 0.006, false}};
  doc.Graph->Resize(640, 640);
  for (const auto& c : cases) {
    doc.Graph->SetBounds(arith::NarrowOrZero(c.xmin), arith::NarrowOrZero(c.xmax), arith::NarrowOrZero(c.ymin),
                         arith::NarrowOrZero(c.ymax));
    doc.Graph->Options = graph::goAxes | graph::goDotGrid;
    doc.Graph->Xgrad = doc.Graph->Ygrad = arith::NarrowOrZero(1);
    const QByteArray ordinary_pdf = Saved("o.pdf", TPictureKind::Pdf);
    doc.Graph->Xgrad = arith::NarrowOrZero(c.xgrad);
    doc.Graph->Ygrad = arith::NarrowOrZero(c.ygrad);
    for (TPictureKind kind : {TPictureKind::Svg, TPictureKind::Pdf}) {
      const char* suffix = kind == TPictureKind::Svg ? ".svg" : ".pdf";
      const QByteArray bytes = Saved(qPrintable(QString("dense") + suffix), kind);
      const QString lines = Path("lines") + suffix;
      QFile file(lines);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(RunLinesPicture(doc, kind));
      file.close();
      const QImage rendered = Rendered(Path("dense") + suffix);
      EXPECT_FALSE(rendered.isNull());
      const TRenderDifference d = Difference(rendered, Rendered(lines));
      // cairo strokes an SVG's dashes a grey level apart at some of their ends.
      EXPECT_LE(d.Levels, kind == TPictureKind::Svg ? 1 : 0) << suffix << " " << c.xgrad << ", " << d.Pixels << " pixels";
    }
    if (!c.compact) continue;
    // 15,625 marks, two lines each before.
    EXPECT_LT(10 * Elements(Saved("dense.svg", TPictureKind::Svg)), Elements(RunLinesPicture(doc, TPictureKind::Svg)));
    EXPECT_LE(Saved("dense.pdf", TPictureKind::Pdf).size(), 3 * ordinary_pdf.size());
  }
}

// A line's runs as the dashed lines of a PDF page: a stretch that repeats
// is one line, the runs between stretches one each.
TEST(DashedLinesTest, RepeatedRunsMakeOneLine) {
  const graph::TRuns lines{{10, 10}, {20, 22}};  // four lines
  const struct {
    graph::TRuns along;
    std::size_t dashed;
  } cases[] = {
      {{{0, 2}}, 1},
      {{{0, 2}, {5, 7}, {10, 12}, {15, 17}}, 1},
      {{{0, 2}, {5, 7}, {11, 13}, {16, 18}, {22, 24}, {27, 29}}, 1},  // gaps 2, 3, 2, 3, 2
      {{{0, 2}, {5, 7}, {10, 12}, {20, 20}, {30, 35}}, 3},            // a stretch, then two runs alone
      {{{0, 0}, {2, 3}, {6, 8}, {12, 15}}, 4},                        // nothing repeats
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DashedLinesCount(c.along, lines, false), 4 * c.dashed) << c.along.size();
    EXPECT_EQ(DashedLinesCount(lines, c.along, true), 4 * c.dashed) << c.along.size();
  }
}

TEST_F(PictureFileTest, FailureLeavesNoFileAndSaysWhy) {
  QString error;
  EXPECT_FALSE(SavePicture(doc, Path("absent/p.png"), TPictureKind::Png, 1, false, error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("impossible d'écrire l'image « "))) << error.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
