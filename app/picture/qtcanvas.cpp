// The graph's drawing surface over a QImage, pixel for pixel.
#include "picture/qtcanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graph.h"
#include "picture/largememory.h"

namespace {

constexpr int kMaxRatio = 4;

// a div b rounded down, b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The runs in device pixels, cut to 0..size-1 (those left empty dropped).
graph::TRuns OnDevice(const graph::TRuns& runs, int origin, int ratio, int size) {
  graph::TRuns device;
  device.reserve(runs.size());
  for (auto [first, last] : runs) {
    const int from = std::max((first - origin) * ratio, 0), to = std::min((last + 1 - origin) * ratio, size) - 1;
    if (from <= to) device.push_back({from, to});
  }
  return device;
}

// The vectors of GCC and Clang (SSE2, NEON): sixteen bytes of pixels read,
// changed and written back at once.
template <typename Pixel>
struct TChunks {
  typedef Pixel TChunk __attribute__((vector_size(16)));
  static constexpr int kPixels = 16 / sizeof(Pixel);

  static TChunk Of(Pixel pixel) {
    TChunk chunk;
    for (int k = 0; k < kPixels; ++k) chunk[k] = pixel;
    return chunk;
  }
  // The pixels of at[0 .. kPixels - 1] where mask is all ones take those of put.
  static void Put(Pixel* at, TChunk mask, TChunk put) {
    TChunk chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    chunk = (chunk & ~mask) | (put & mask);
    std::memcpy(at, &chunk, sizeof chunk);
  }
};

// Pixels line[from .. to - 1] where mask is all ones (not 0) take pixel, a
// chunk at a time: cells in many narrow runs (marks a few pixels apart) took
// a fill per run on each row.
template <typename Pixel>
void PaintMasked(Pixel* line, const Pixel* mask, int64_t from, int64_t to, Pixel pixel) {
  using C = TChunks<Pixel>;
  const typename C::TChunk put = C::Of(pixel);
  int64_t x = from;
  for (; x + C::kPixels <= to; x += C::kPixels) {
    typename C::TChunk m;
    std::memcpy(&m, mask + x, sizeof m);
    C::Put(line + x, m, put);
  }
  for (; x < to; ++x) {
    if (mask[x]) line[x] = pixel;
  }
}

// Pixels at[0], at[2], ... at[2 (dots - 1)]: on a byte a pixel, a chunk of
// eight dots at a time, where a store a dot bounded dense dotted lines in an
// export; with wider pixels that gained nothing.
template <typename Pixel>
void PaintEveryOther(Pixel* at, int64_t dots, Pixel pixel) {
  const int64_t span = 2 * (dots - 1) + 1;  // from the first dot to the last
  int64_t x = 0;
  if constexpr (sizeof(Pixel) == 1) {
    using C = TChunks<Pixel>;
    typename C::TChunk even;
    for (int k = 0; k < C::kPixels; ++k) even[k] = k % 2 ? Pixel(0) : Pixel(~Pixel(0));
    const typename C::TChunk put = C::Of(pixel);
    for (; x + C::kPixels <= span; x += C::kPixels) C::Put(at + x, even, put);
  }
  for (; x < span; x += 2) at[x] = pixel;
}

}  // namespace

int CanvasRatio(qreal devicePixelRatio) {
  return std::clamp(int(std::ceil(devicePixelRatio - 1e-6)), 1, kMaxRatio);
}

QImage NewNumberedPicture(QSize size, int ratio) {
  QImage picture = NewLargePicture(size * ratio, QImage::Format_Grayscale8);
  if (!picture.isNull()) picture.setDevicePixelRatio(ratio);
  return picture;
}

int ColorNumber(graph::TColor color) {
  const auto* end = std::end(graph::ColorTable);
  const auto* found = std::find(std::begin(graph::ColorTable), end, color);
  return found == end ? 0 : int(found - std::begin(graph::ColorTable));
}

TQtCanvas::TQtCanvas(QImage& image, QPoint origin)
    : TImagePainter(image),
      TPainterCanvas(ImagePainter),
      Image(image),
      Origin(origin),
      Bits(image.bits()),
      LineBytes(image.bytesPerLine()),
      Ratio(CanvasRatio(image.devicePixelRatio())),
      Numbered(image.format() == QImage::Format_Grayscale8) {
  Painter.translate(-origin);
}

uint32_t TQtCanvas::PixelOf(graph::TColor color) const {
  if (Numbered) return uint32_t(ColorNumber(color));
  return 0xFF000000u | uint32_t(color.Red) << 16 | uint32_t(color.Green) << 8 | color.Blue;
}

QColor TQtCanvas::PaintColor(graph::TColor color) const {
  // A grey of level n paints the byte n on a Format_Grayscale8 image.
  if (!Numbered) return ToQColor(color);
  const int number = ColorNumber(color);
  return QColor(number, number, number);
}

void TQtCanvas::DrawLine(QPoint from, QPoint to) {
  const int scale = Fine ? 1 : Ratio;
  if (PenWidth > 1) {
    UseLinePen();
    if (Fine) {
      Painter.drawLine(QPointF(from) / Ratio, QPointF(to) / Ratio);
    } else {
      Painter.drawLine(from, to);
    }
    return;
  }
  const QPoint origin = Origin * (Ratio / scale);
  if (Numbered) {
    DrawThinLine<uint8_t>(from - origin, to - origin, scale, uint8_t(PixelOf(PenColor)));
  } else {
    DrawThinLine<uint32_t>(from - origin, to - origin, scale, PixelOf(PenColor));
  }
}

QRect TQtCanvas::OnImage(const QRect& area) const {
  return QRect((area.topLeft() - Origin) * Ratio, area.size() * Ratio);
}

bool TQtCanvas::Visible(const QRect& area) const { return OnImage(area).intersects(Image.rect()); }

void TQtCanvas::Fill(const QRect& area, graph::TColor color) {
  const QRect device = OnImage(area);
  if (Numbered) {
    FillDevice<uint8_t>(device, uint8_t(PixelOf(color)));
  } else {
    FillDevice<uint32_t>(device, PixelOf(color));
  }
}

// One unit per step along the major axis from `from` on, the minor
// coordinate rounded (halves away from `from`), `to` excluded; a dotted pen
// paints the even steps. At a scale N, each unit is N device steps along the
// line through the units' centres; each device step paints Ratio device
// pixels across. Only the steps inside the image are visited, so lines
// towards far clamped points stay cheap.
template <typename Pixel>
void TQtCanvas::DrawThinLine(QPoint from, QPoint to, int scale, Pixel pixel) {
  const int n = scale;
  const bool x_major = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
  const int major0 = x_major ? from.x() : from.y(), minor0 = x_major ? from.y() : from.x();
  const int64_t dmajor = (x_major ? to.x() : to.y()) - major0;
  const int64_t dminor = (x_major ? to.y() : to.x()) - minor0;
  const int64_t length = std::abs(dmajor), rise = std::abs(dminor);
  const int major_step = dmajor > 0 ? 1 : -1, minor_step = dminor < 0 ? -1 : 1;
  const int major_size = x_major ? Image.width() : Image.height();
  const int minor_size = x_major ? Image.height() : Image.width();
  // Device step j lies at base + j * major_step along the major axis.
  const int64_t base = int64_t(major0) * n + (major_step > 0 ? 0 : n - 1);
  const int64_t first = std::max<int64_t>(major_step > 0 ? -base : base - (major_size - 1), 0);
  const int64_t last = std::min<int64_t>(major_step > 0 ? major_size - 1 - base : base, length * n - 1);
  if (first > last) return;

  if (x_major && rise == 0) {
    DrawRow(reinterpret_cast<Pixel*>(Bits), int64_t(minor0) * n, base, first, last, major_step, pixel);
    return;
  }
  // The minor offset of step j, in device pixels from minor0's first, is
  // ((2 j - (n - 1)) rise + length) div (2 length); it is carried from step
  // to step by its remainder.
  const int64_t period = 2 * length;
  const int64_t start = (2 * first - (n - 1)) * rise + length;
  int64_t offset = FloorDiv(start, period), remainder = start - offset * period;
  const qsizetype stride = LineBytes / qsizetype(sizeof(Pixel));
  const qsizetype major_stride = x_major ? 1 : stride, minor_stride = x_major ? stride : 1;
  Pixel* const bits = reinterpret_cast<Pixel*>(Bits);
  const bool dotted = PenStyle == graph::psDot;
  for (int64_t j = first; j <= last; ++j) {
    if (!dotted || (j / n) % 2 == 0) {
      const int64_t low = int64_t(minor0) * n + minor_step * offset;
      const int64_t from_minor = std::max<int64_t>(low, 0), to_minor = std::min<int64_t>(low + Ratio, minor_size);
      Pixel* at = bits + (base + j * major_step) * major_stride;
      for (int64_t minor = from_minor; minor < to_minor; ++minor) at[minor * minor_stride] = pixel;
    }
    remainder += 2 * rise;
    if (remainder >= period) {
      remainder -= period;
      ++offset;
    }
  }
}

// A line along a row: device rows top..top+Ratio-1 (those inside the image),
// steps first..last from base, filled along the image's memory; the same
// pixels as the general walk, which a grid of lines a pixel apart spent most
// of its time in.
template <typename Pixel>
void TQtCanvas::DrawRow(Pixel* bits, int64_t top, int64_t base, int64_t first, int64_t last, int major_step,
                        Pixel pixel) {
  const qsizetype stride = LineBytes / qsizetype(sizeof(Pixel));
  const int n = Ratio;
  const bool dotted = PenStyle == graph::psDot;
  for (int64_t row = std::max<int64_t>(top, 0); row < std::min<int64_t>(top + n, Image.height()); ++row) {
    Pixel* const line = bits + row * stride;
    if (!dotted) {
      const int64_t from = major_step > 0 ? base + first : base - last;
      std::fill(line + from, line + from + (last - first + 1), pixel);
      continue;
    }
    if (n == 1) {
      const int64_t from = first + first % 2;
      if (from > last) continue;
      const int64_t to = from + (last - from) / 2 * 2;  // the last even step
      PaintEveryOther(line + std::min(base + from * major_step, base + to * major_step), (to - from) / 2 + 1, pixel);
      continue;
    }
    // The even logical steps: blocks of n device steps, every other one.
    for (int64_t block = first / n + (first / n) % 2; block * n <= last; block += 2) {
      const int64_t end = std::min(last, block * n + n - 1);
      for (int64_t j = std::max(first, block * n); j <= end; ++j) line[base + j * major_step] = pixel;
    }
  }
}

template <typename Pixel>
void TQtCanvas::FillDevice(const QRect& area, Pixel pixel) {
  const QRect inside = area.intersected(Image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    std::fill_n(reinterpret_cast<Pixel*>(Bits + y * LineBytes) + inside.left(), inside.width(), pixel);
  }
}

bool TQtCanvas::FillCells(const graph::TRuns& columns, const graph::TRuns& rows) {
  if (PenWidth > 1) return false;
  if (Numbered) {
    FillDeviceCells<uint8_t>(columns, rows, uint8_t(PixelOf(PenColor)));
  } else {
    FillDeviceCells<uint32_t>(columns, rows, PixelOf(PenColor));
  }
  return true;
}

template <typename Pixel>
void TQtCanvas::FillDeviceCells(const graph::TRuns& columns, const graph::TRuns& rows, Pixel pixel) {
  const graph::TRuns across = OnDevice(columns, Origin.x(), Ratio, Image.width());
  if (across.empty()) return;
  const int64_t from = across.front().first, to = across.back().second + 1;
  // More runs than chunks across them: painted through a mask of the runs.
  std::vector<Pixel> mask;
  if (int64_t(across.size()) * TChunks<Pixel>::kPixels > to - from) {
    mask.resize(size_t(to));
    for (auto [left, right] : across) std::fill(mask.begin() + left, mask.begin() + right + 1, Pixel(~Pixel(0)));
  }
  for (auto [top, bottom] : OnDevice(rows, Origin.y(), Ratio, Image.height())) {
    for (int y = top; y <= bottom; ++y) {
      Pixel* const line = reinterpret_cast<Pixel*>(Bits + y * LineBytes);
      if (!mask.empty()) {
        PaintMasked(line, mask.data(), from, to, pixel);
        continue;
      }
      for (auto [left, right] : across) std::fill(line + left, line + right + 1, pixel);
    }
  }
}
