/*
 * Turns a curve document into the bytes of a PNG, SVG or PDF picture and writes them to a file or
 * to standard output. SavePicture makes the whole picture in memory before anything is written, so
 * a drawing that fails leaves the destination untouched. An empty byte array is how the drawing
 * functions report failure, up to SavePicture, which turns it into a message. PNG is drawn on a
 * numbered image through TQtCanvas; SVG and PDF share DrawOn and differ only in the device they
 * set up.
 */
#include "picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "clipboard.h"
#include "curvedocument.h"
#include "export.h"
#include "filereplace.h"
#include "pngfile.h"
#include "qtcanvas.h"

namespace {

const QString kMemoryError = QString::fromUtf8("mémoire insuffisante pour l'image.");

// Draws doc as the paint box shows it, or as the clipboard's copy.
void DrawDocument(TCurveDocument& doc, graph::TCanvas& canvas, bool mono) {
  if (mono) {
    DrawMono(doc, canvas);
  } else {
    doc.Draw(canvas);
  }
}

QSize GraphSize(const TCurveDocument& doc) { return QSize(doc.Graph->Width, doc.Graph->Height); }

// A byte per pixel: a quarter of the memory of the window's own picture,
// for the same pixels.
QByteArray PngBytes(TCurveDocument& doc, int scale, bool mono) {
  QImage picture = NewNumberedPicture(GraphSize(doc), scale);
  if (picture.isNull()) return QByteArray();
  {
    // The block destroys the canvas before the image is read, since the drawing is complete only
    // then.
    TQtCanvas canvas(picture);
    DrawDocument(doc, canvas, mono);
  }
  // The bytes are still colour numbers in a grey format; encoded as they are, they would be
  // written as grey levels.
  ColourNumberedPicture(picture);
  // Shown at the size of the scale-1 picture.
  picture.setDotsPerMeterX(picture.dotsPerMeterX() * scale);
  picture.setDotsPerMeterY(picture.dotsPerMeterY() * scale);
  return EncodePng(picture);
}

// False when the painter could not draw on device.
bool DrawOn(QPaintDevice& device, TCurveDocument& doc, bool mono) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  {
    TPainterCanvas canvas(painter);
    DrawDocument(doc, canvas, mono);
  }
  // Ending the painter makes the device write out the rest of its document, so the bytes are whole
  // only after this succeeds.
  return painter.end();
}

// Points as the unit, one per pixel of the graph.
QByteArray SvgBytes(TCurveDocument& doc, bool mono) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(GraphSize(doc));
  svg.setViewBox(QRect(QPoint(0, 0), GraphSize(doc)));
  // At 72 dots per inch a pixel is a point: a graph 800 wide is declared 800 / 72 inches, about
  // 282 mm.
  svg.setResolution(72);
  svg.setTitle("KWO");
  return DrawOn(svg, doc, mono) ? bytes : QByteArray();
}

QByteArray PdfBytes(TCurveDocument& doc, bool mono) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    // ExactMatch keeps the graph's own size; Qt's default fuzzy match would turn 596 by 843 points
    // into A4.
    pdf.setPageSize(QPageSize(QSizeF(GraphSize(doc)), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Without margins the painter's origin is the corner of the page, and the graph fills it.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(72);
    pdf.setCreator("KWO");
    pdf.setTitle("KWO");
    if (!DrawOn(pdf, doc, mono)) return QByteArray();
  }
  return bytes;
}

// Empty when memory is short.
QByteArray PictureBytes(TCurveDocument& doc, TPictureKind kind, int scale, bool mono) {
  switch (kind) {
    case TPictureKind::Svg: return SvgBytes(doc, mono);
    case TPictureKind::Pdf: return PdfBytes(doc, mono);
    case TPictureKind::Png: break;
  }
  return PngBytes(doc, scale, mono);
}

// write() may take only part of the bytes: if 65536 of 100000 go, the next call starts at 65536
// with 34464 left. An interrupted call is repeated from the same place.
bool WriteStandardOutput(const QByteArray& bytes, QString& error) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
    if (written < 0 && errno != EINTR) {
      error = QString::fromUtf8("impossible d'écrire l'image sur la sortie standard : %1.").arg(FileErrorText(errno));
      return false;
    }
    if (written > 0) done += written;
  }
  return true;
}

}  // namespace

// Only the last suffix counts, in either case: "a.b.PNG" is a PNG. On false, as for "-", kind is
// left as it was.
bool PictureKindOf(const QString& fileName, TPictureKind& kind) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  const struct {
    const char* Suffix;
    TPictureKind Kind;
  } kinds[] = {{"png", TPictureKind::Png}, {"svg", TPictureKind::Svg}, {"pdf", TPictureKind::Pdf}};
  for (const auto& k : kinds) {
    if (suffix == QLatin1String(k.Suffix)) {
      kind = k.Kind;
      return true;
    }
  }
  return false;
}

bool SavePicture(TCurveDocument& doc, const QString& fileName, TPictureKind kind, int scale, bool mono,
                 QString& error) {
  QByteArray bytes;
  // Running out of memory while drawing ends like an empty result, with a message instead of an
  // exception to the caller.
  try {
    bytes = PictureBytes(doc, kind, scale, mono);
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  if (bytes.isEmpty()) {
    error = kMemoryError;
    return false;
  }
  return fileName == "-" ? WriteStandardOutput(bytes, error) : WritePictureFile(fileName, bytes, error);
}
