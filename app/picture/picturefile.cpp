// Picture files of a curve document: PNG, SVG and PDF.
#include "picture/picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "document/curvedocument.h"
#include "document/filereplace.h"
#include "picture/largememory.h"
#include "picture/monopicture.h"
#include "picture/paintercanvas.h"
#include "picture/pngfile.h"
#include "picture/qtcanvas.h"

namespace {

// Draws doc as the paint box shows it, or as the clipboard's copy.
void DrawDocument(TCurveDocument& doc, graph::TCanvas& canvas, bool mono) {
  if (mono) {
    DrawMono(doc, canvas);
  } else {
    doc.Draw(canvas);
  }
}

QSize GraphSize(const TCurveDocument& doc) { return QSize(doc.Graph->Width, doc.Graph->Height); }

// The drawing calls of a picture, kept to be made again on each band of it:
// a line is kept with its start, so that the calls that cannot reach a band
// can be left out.
class TRecordingCanvas : public graph::TCanvas {
 public:
  // For a picture of `scale` device pixels a pixel. With `cells`, filled
  // cells are kept as such, for bands of TQtCanvas, which fills them; else
  // they are left to lines and rectangles, as a vector engine draws them.
  TRecordingCanvas(int scale, bool cells) : Scale(scale), Cells(cells) {}

  int Fineness() const override { return Scale; }
  void SetFine(bool fine) override { Add(kFine, fine); }
  void MoveTo(int x, int y) override { Pen = QPoint(x, y); }
  void LineTo(int x, int y) override {
    Use(PenColor);
    Add(kLine, Pen.x(), Pen.y(), x, y);
    Pen = QPoint(x, y);
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    Use(BrushColor);
    Use(PenColor);
    Add(kRectangle, x1, y1, x2, y2);
  }
  void TextOut(int x, int y, const std::string& text) override {
    Use(BrushColor);
    Use(FontColor);
    Texts.push_back(text);
    Add(kTextOut, x, y, int(Texts.size()) - 1);
  }
  graph::TTextSize TextExtent(const std::string& text) override { return Fonts.Extent(FontName, FontPoints, text); }
  int LeastTextWidth(const std::string& pattern) override { return Fonts.LeastWidth(FontName, FontPoints, pattern); }
  bool FillCells(const graph::TRuns& columns, const graph::TRuns& rows) override {
    if (!Cells || PenWidth > 1) return false;  // as TQtCanvas
    Use(PenColor);
    CellRuns.push_back({columns, rows});
    Add(kCells, int(CellRuns.size()) - 1);
    return true;
  }
  bool LinesOnRuns(const graph::TRuns& columns, const graph::TRuns& rows, bool down) override {
    if (Cells) return FillCells(columns, rows);  // as TQtCanvas
    if (!DrawsLinesOnRuns(PenWidth, graph::TPenStyle(PenStyle))) return false;  // as TPainterCanvas
    Use(PenColor);
    CellRuns.push_back({columns, rows});
    Add(down ? kLinesDown : kLinesAcross, int(CellRuns.size()) - 1);
    DashedLines += DashedLinesCount(columns, rows, down);
    const std::size_t runs = (down ? rows : columns).size();
    for (auto [first, last] : down ? columns : rows) Subpaths += std::size_t(last - first + 1) * runs;
    return true;
  }
  // A setting that does not change is not kept: a curve sets its pen at
  // each segment.
  void SetPenColor(graph::TColor color) override { Set(kPenColor, PenColor, color); }
  void SetPenStyle(graph::TPenStyle style) override { Set(kPenStyle, PenStyle, int(style)); }
  void SetPenWidth(int width) override { Set(kPenWidth, PenWidth, width); }
  void SetBrushColor(graph::TColor color) override { Set(kBrushColor, BrushColor, color); }
  void SetFontName(const std::string& name) override {
    FontName = name;
    Texts.push_back(name);
    Add(kFontName, int(Texts.size()) - 1);
  }
  void SetFontSize(int points) override { Add(kFontSize, FontPoints = points); }
  void SetFontColor(graph::TColor color) override { Set(kFontColor, FontColor, color); }

  // The calls of each band of `rows` rows from the top of a picture `height`
  // rows high, in their order: every setting, and those that may paint the
  // band. (Replaying a band went through every call of the picture: a fifth
  // of a curve picture's export at 8192 x 8192.)
  std::vector<std::vector<uint32_t>> Bands(int rows, int height) const {
    const int count = (height + rows - 1) / rows;
    std::vector<std::vector<uint32_t>> bands(static_cast<size_t>(count));
    int font_points = 8;
    int unit = 1;  // of a line's coordinates, in 1/unit pixels
    for (size_t i = 0; i < Calls.size(); ++i) {
      const TCall& c = Calls[i];
      const TReach reach = ReachOf(c, unit, font_points);
      const int64_t span = int64_t(rows) * reach.Unit;  // a band's
      const int64_t first = reach.Low < 0 ? 0 : reach.Low / span;
      const int64_t last = reach.High < 0 ? -1 : std::min<int64_t>(count - 1, reach.High / span);
      for (int64_t band = first; band <= last; ++band) bands[size_t(band)].push_back(uint32_t(i));
      if (c.Kind == kFontSize) font_points = c.A;
      if (c.Kind == kFine) unit = c.A != 0 ? Scale : 1;
    }
    return bands;
  }

  // The calls of a band (one of Bands), rows top..bottom, on canvas.
  void Replay(graph::TCanvas& canvas, const std::vector<uint32_t>& calls, int top, int bottom) const {
    for (uint32_t i : calls) {
      const TCall& c = Calls[i];
      switch (c.Kind) {
        case kLine:
          canvas.MoveTo(c.A, c.B);
          canvas.LineTo(c.C, c.D);
          break;
        case kRectangle: canvas.Rectangle(c.A, c.B, c.C, c.D); break;
        case kTextOut: canvas.TextOut(c.A, c.B, Texts[size_t(c.C)]); break;
        case kCells:
        case kLinesAcross:
        case kLinesDown: ReplayCells(canvas, c.Kind, CellRuns[size_t(c.A)], top, bottom); break;
        case kPenColor: canvas.SetPenColor(c.Color); break;
        case kPenStyle: canvas.SetPenStyle(graph::TPenStyle(c.A)); break;
        case kPenWidth: canvas.SetPenWidth(c.A); break;
        case kBrushColor: canvas.SetBrushColor(c.Color); break;
        case kFontName: canvas.SetFontName(Texts[size_t(c.A)]); break;
        case kFontSize: canvas.SetFontSize(c.A); break;
        case kFontColor: canvas.SetFontColor(c.Color); break;
        case kFine: canvas.SetFine(c.A != 0); break;
      }
    }
  }

  // How many calls are kept, a LinesOnRuns counting as the dashed lines it
  // draws.
  std::size_t Size() const { return Calls.size() + DashedLines; }
  // How many runs the LinesOnRuns calls draw on all their lines: an SVG's
  // subpaths.
  std::size_t RunsOnLines() const { return Subpaths; }

  // The colours that the calls paint with, in the order of their first use.
  const std::vector<graph::TColor>& Colours() const { return Used; }

 private:
  enum TKind : uint8_t {
    kLine, kRectangle, kTextOut, kCells, kLinesAcross, kLinesDown, kPenColor, kPenStyle, kPenWidth, kBrushColor,
    kFontName, kFontSize, kFontColor, kFine,
  };
  struct TCall {
    TKind Kind;
    graph::TColor Color;
    int A, B, C, D;
  };
  // The cells (or lines on runs) on rows top..bottom.
  static void ReplayCells(graph::TCanvas& canvas, TKind kind, const std::pair<graph::TRuns, graph::TRuns>& cells,
                          int top, int bottom) {
    const graph::TRuns& rows = cells.second;
    auto first = std::partition_point(rows.begin(), rows.end(), [top](auto run) { return run.second < top; });
    auto end = std::partition_point(first, rows.end(), [bottom](auto run) { return run.first <= bottom; });
    if (first == end) return;
    if (kind == kCells) {
      canvas.FillCells(cells.first, graph::TRuns(first, end));
    } else {
      canvas.LinesOnRuns(cells.first, graph::TRuns(first, end), kind == kLinesDown);
    }
  }

  // Rows beyond its ends that a line may paint: the widest pens are a few
  // pixels across.
  static constexpr int kPenReach = 8;

  // The rows Low / Unit .. High / Unit that a call may paint (a setting:
  // all; none when High < 0).
  struct TReach {
    int64_t Low, High;
    int Unit;
  };
  // The reach of c, a line's coordinates being in 1/unit pixels.
  TReach ReachOf(const TCall& c, int unit, int fontPoints) const {
    switch (c.Kind) {
      case kLine: return {std::min(c.B, c.D) - kPenReach * unit, std::max(c.B, c.D) + kPenReach * unit, unit};
      case kRectangle: return {std::min(c.B, c.D) - kPenReach, std::max(c.B, c.D) + kPenReach, 1};
      // Text stays within four times its size in points of its top.
      case kTextOut: return {c.B - 4 * fontPoints, c.B + 4 * fontPoints, 1};
      case kCells:
      case kLinesAcross:
      case kLinesDown: {
        const graph::TRuns& rows = CellRuns[size_t(c.A)].second;
        return rows.empty() ? TReach{0, -1, 1} : TReach{rows.front().first, rows.back().second, 1};
      }
      default: return {INT64_MIN / 2, INT64_MAX / 2, 1};
    }
  }

  void Add(TKind kind, int a, int b = 0, int c = 0, int d = 0, graph::TColor color = {}) {
    Calls.push_back({kind, color, a, b, c, d});
  }
  void Set(TKind kind, graph::TColor& current, graph::TColor color) {
    if (color != current) Add(kind, 0, 0, 0, 0, current = color);
  }
  void Set(TKind kind, int& current, int value) {
    if (value != current) Add(kind, current = value);
  }
  void Use(graph::TColor color) {
    if (std::find(Used.begin(), Used.end(), color) == Used.end()) Used.push_back(color);
  }

  std::deque<TCall> Calls;  // grown without copies
  std::vector<std::string> Texts;
  std::vector<std::pair<graph::TRuns, graph::TRuns>> CellRuns;  // columns, rows
  std::size_t DashedLines = 0, Subpaths = 0;  // that the LinesOnRuns calls draw
  std::vector<graph::TColor> Used;
  QPoint Pen;
  // The canvas's first settings (TQtCanvas's).
  graph::TColor PenColor{0, 0, 0}, BrushColor{255, 255, 255}, FontColor{0, 0, 0};
  int PenStyle = graph::psSolid, PenWidth = 1;
  std::string FontName = "Arial";
  int FontPoints = 8;
  TCanvasFontCache Fonts;
  int Scale;
  bool Cells;
};

// Each band of a PNG picture holds about this many bytes.
constexpr qsizetype kBandBytes = qsizetype(256) << 10;

// The fewest rows up, 1 to `most`, from row y of band (a byte a pixel) to a
// row of the same pixels; 0 when there is none.
int EqualRowUp(const QImage& band, int y, int most) {
  for (int up = 1; up <= most; ++up) {
    if (std::memcmp(band.constScanLine(y), band.constScanLine(y - up), size_t(band.width())) == 0) return up;
  }
  return 0;
}

// The picture is drawn and encoded a band of scanlines at a time, a byte a
// pixel: the whole never needs memory of its own.
QByteArray PngBytes(TCurveDocument& doc, int scale, bool mono) {
  TRecordingCanvas recording(scale, true);
  DrawDocument(doc, recording, mono);
  const QSize size = GraphSize(doc);
  const qsizetype line = qsizetype(size.width()) * scale * scale;
  const int band_rows = int(std::clamp<qsizetype>(kBandBytes / line, 1, size.height()));
  QImage band = NewNumberedPicture(QSize(size.width(), band_rows), scale);
  if (band.isNull()) return QByteArray();
  QVector<QRgb> colours;
  uint8_t number_of[256] = {};  // of the band's bytes
  for (graph::TColor color : recording.Colours()) {
    number_of[ColorNumber(color)] = uint8_t(colours.size());
    colours.append(qRgb(color.Red, color.Green, color.Blue));
  }
  // Shown at the size of the scale-1 picture.
  TPngWriter png(size * scale, colours, QSize(band.dotsPerMeterX(), band.dotsPerMeterY()) * scale);
  const std::vector<std::vector<uint32_t>> bands = recording.Bands(band_rows, size.height());
  for (int top = 0; top < size.height(); top += band_rows) {
    {
      TQtCanvas canvas(band, QPoint(0, top));
      recording.Replay(canvas, bands[size_t(top / band_rows)], top, top + band_rows - 1);
    }
    const int rows = std::min(band_rows, size.height() - top) * scale;
    for (int y = 0; y < rows; ++y) {
      const int up = EqualRowUp(band, y, std::min(y, png.RowsUp()));
      if (up > 0) {
        png.RepeatRow(up);
      } else {
        png.AddRow(band.constScanLine(y), number_of, std::min(y, png.RowsUp()), band.bytesPerLine());
      }
    }
  }
  return png.Finish();
}

// What Qt's vector engines take beyond the process's size at their start,
// measured with `ulimit -v` and doubled: a fixed part (the PDF engine's
// fonts, some 33 MB) and a part per drawing call (the SVG text is kept in
// UTF-16, then written out whole at the end: some 800 bytes a call, 150 a
// subpath of a path; the PDF stream some 70).
struct TVectorNeed {
  std::size_t Fixed, PerCall, PerSubpath;
};
constexpr TVectorNeed kSvgNeed{std::size_t(2) << 20, 1600, 300};
constexpr TVectorNeed kPdfNeed{std::size_t(66) << 20, 160, 0};

// Whether memory is left for drawing doc through a vector engine.
bool HasRoomToDraw(TCurveDocument& doc, bool mono, const TVectorNeed& need) {
  TRecordingCanvas recording(1, false);  // as the vector engine draws it
  DrawDocument(doc, recording, mono);
  return HasRoom(need.Fixed + need.PerCall * recording.Size() + need.PerSubpath * recording.RunsOnLines());
}

// False when the painter could not draw on device.
bool DrawOn(QPaintDevice& device, TCurveDocument& doc, bool mono) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  {
    TPainterCanvas canvas(painter);
    DrawDocument(doc, canvas, mono);
  }
  return painter.end();
}

// Points as the unit, one per pixel of the graph.
QByteArray SvgBytes(TCurveDocument& doc, bool mono) {
  if (!HasRoomToDraw(doc, mono, kSvgNeed)) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(GraphSize(doc));
  svg.setViewBox(QRect(QPoint(0, 0), GraphSize(doc)));
  svg.setResolution(72);
  svg.setTitle("KWO");
  return DrawOn(svg, doc, mono) ? bytes : QByteArray();
}

QByteArray PdfBytes(TCurveDocument& doc, bool mono) {
  if (!HasRoomToDraw(doc, mono, kPdfNeed)) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QSizeF(GraphSize(doc)), QPageSize::Point, QString(), QPageSize::ExactMatch));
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

bool WriteStandardOutput(const QByteArray& bytes, QString& error) {
  const int failure = WriteAll(STDOUT_FILENO, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (failure == 0) return true;
  error = StandardOutputError(failure);
  return false;
}

}  // namespace

QString PictureMemoryError() { return QString::fromUtf8("mémoire insuffisante pour l'image."); }

QString StandardOutputError(int error) {
  return QString::fromUtf8("impossible d'écrire l'image sur la sortie standard : %1.").arg(FileErrorText(error));
}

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
  try {
    bytes = PictureBytes(doc, kind, scale, mono);
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  if (bytes.isEmpty()) {
    error = PictureMemoryError();
    return false;
  }
  return fileName == "-" ? WriteStandardOutput(bytes, error) : WritePictureFile(fileName, bytes, error);
}

// Writes bytes over fileName as documents are saved (ReplaceFile); error
// says why not. Every picture file (PNG, SVG, PDF) is written through here.
bool WritePictureFile(const QString& fileName, const QByteArray& bytes, QString& error) {
  const int failure = ReplaceFile(fileName, std::string_view(bytes.constData(), size_t(bytes.size())));
  if (failure == 0) return true;
  error = QString::fromUtf8("impossible d'écrire l'image « %1 » : %2.").arg(fileName, FileErrorText(failure));
  return false;
}
