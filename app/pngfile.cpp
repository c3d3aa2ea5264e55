#include "pngfile.h"

#include <QBuffer>
#include <QVector>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>


namespace {

constexpr int kMaxColours = 256;
constexpr qsizetype kMaxChunk = qsizetype(1) << 20;
constexpr qsizetype kFirstOutput = qsizetype(64) << 10;

// The colours of a picture, each numbered in order of appearance.
class TPalette {
 public:
  // The number of `colour` in colours, appended when new; -1 when all 256
  // are taken.
  int IndexOf(QRgb colour, QVector<QRgb>& colours) {
    uint32_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);
    while (Used[slot]) {
      if (Keys[slot] == colour) return Numbers[slot];
      slot = (slot + 1) & (kSlots - 1);
    }
    if (colours.size() == kMaxColours) return -1;
    Used[slot] = true;
    Keys[slot] = colour;
    Numbers[slot] = static_cast<uint8_t>(colours.size());
    colours.append(colour);
    return Numbers[slot];
  }

 private:
  // Four slots per colour keep the probes short.
  static constexpr int kSlotBits = 10, kSlots = 1 << kSlotBits;
  bool Used[kSlots] = {};
  QRgb Keys[kSlots] = {};
  uint8_t Numbers[kSlots] = {};
};

int DepthFor(qsizetype colours) {
  for (int depth : {1, 2, 4}) {
    if (colours <= (1 << depth)) return depth;
  }
  return 8;
}

// A scanline of colour numbers, Depth bits each, most significant first,
// written a run of equal numbers at a time.
class TPackedRow {
 public:
  TPackedRow(uint8_t* bytes, int depth, int width) : Bytes(bytes), Depth(depth), PerByte(8 / depth) {
    std::fill_n(bytes, (qsizetype(width) * depth + 7) / 8, 0);
  }

  // Pixels from..to-1 take number.
  void Put(int from, int to, uint8_t number) {
    int x = from;
    for (; x < to && x % PerByte != 0; ++x) PutOne(x, number);
    const int whole_end = to / PerByte * PerByte;
    if (x < whole_end) {
      // The number in every place of a byte: 0xFF, 0x55, 0x11 or 0x01 times it.
      std::fill(Bytes + x / PerByte, Bytes + whole_end / PerByte, uint8_t(number * (0xFF / ((1 << Depth) - 1))));
      x = whole_end;
    }
    for (; x < to; ++x) PutOne(x, number);
  }

 private:
  void PutOne(int x, uint8_t number) { Bytes[x / PerByte] |= number << (8 - Depth * (x % PerByte + 1)); }

  uint8_t* Bytes;
  int Depth, PerByte;
};

// The end of the run of pixels equal to line[x], from x on.
int RunEnd(const uchar* line, int x, int width) {
  const uchar value = line[x];
  const uint64_t pattern = value * 0x0101010101010101ull;
  int end = x + 1;
  for (uint64_t word; end + 8 <= width; end += 8) {
    std::memcpy(&word, line + end, 8);
    if (word != pattern) break;
  }
  while (end < width && line[end] == value) ++end;
  return end;
}

int RunEnd(const QRgb* line, int x, int width) {
  int end = x + 1;
  while (end < width && line[end] == line[x]) ++end;
  return end;
}

// PNG's palette image of a picture, one scanline at a time, so that no
// second copy of the picture is made.
class TPaletteRows {
 public:
  virtual ~TPaletteRows() = default;
  // Finds the colours and the depth; false past 256 colours.
  virtual bool Scan(const QImage& picture) = 0;
  // Row y of picture packed Depth bits a pixel into `packed`.
  virtual void Pack(const QImage& picture, int y, uint8_t* packed) = 0;

  int Depth = 0;  // bits per pixel: 1, 2, 4 or 8
  QVector<QRgb> Colours;
};

// The colours of a Format_RGB32 picture numbered in order of appearance.
class TRgbNumbers {
 public:
  // visit(from, to, number) for each run of equal pixels of row y, their
  // colours added to colours when new; false past 256 colours.
  template <typename Visit>
  bool Row(const QImage& picture, int y, QVector<QRgb>& colours, Visit visit) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0, width = picture.width(); x < width;) {
      const int number = Palette.IndexOf(line[x], colours);
      if (number < 0) return false;
      const int end = RunEnd(line, x, width);
      visit(x, end, uint8_t(number));
      x = end;
    }
    return true;
  }

 private:
  TPalette Palette;
};

// The entries of a Format_Indexed8 picture's colour table numbered in order
// of appearance (entries never used are left out).
class TIndexedNumbers {
 public:
  TIndexedNumbers() { std::fill(std::begin(NumberOf), std::end(NumberOf), int16_t(-1)); }

  template <typename Visit>
  bool Row(const QImage& picture, int y, QVector<QRgb>& colours, Visit visit) {
    const uchar* line = picture.constScanLine(y);
    for (int x = 0, width = picture.width(); x < width;) {
      const uchar entry = line[x];
      if (NumberOf[entry] < 0) {
        NumberOf[entry] = int16_t(colours.size());
        colours.append(picture.color(entry));
      }
      const int end = RunEnd(line, x, width);
      visit(x, end, uint8_t(NumberOf[entry]));
      x = end;
    }
    return true;
  }

 private:
  int16_t NumberOf[kMaxColours];  // -1: not seen yet
};

template <typename Numbers>
class TNumberedRows : public TPaletteRows {
 public:
  bool Scan(const QImage& picture) override {
    for (int y = 0; y < picture.height(); ++y) {
      if (!Numbering.Row(picture, y, Colours, [](int, int, uint8_t) {})) return false;
    }
    Depth = DepthFor(Colours.size());
    return true;
  }
  void Pack(const QImage& picture, int y, uint8_t* packed) override {
    TPackedRow row(packed, Depth, picture.width());
    Numbering.Row(picture, y, Colours, [&](int from, int to, uint8_t number) { row.Put(from, to, number); });
  }

 private:
  Numbers Numbering;
};

// Format_Mono, whose scanlines are already PNG's.
class TMonoRows : public TPaletteRows {
 public:
  bool Scan(const QImage& picture) override {
    Depth = 1;
    Colours = picture.colorTable();
    return true;
  }
  void Pack(const QImage& picture, int y, uint8_t* packed) override {
    const uchar* line = picture.constScanLine(y);
    std::copy(line, line + (picture.width() + 7) / 8, packed);
  }
};

// The rows for a picture of one of the formats written here; null for any
// other.
std::unique_ptr<TPaletteRows> RowsFor(const QImage& picture) {
  switch (picture.format()) {
    case QImage::Format_Mono:
      if (picture.colorCount() == 2) return std::make_unique<TMonoRows>();
      break;
    case QImage::Format_RGB32: return std::make_unique<TNumberedRows<TRgbNumbers>>();
    case QImage::Format_Indexed8: return std::make_unique<TNumberedRows<TIndexedNumbers>>();
    default: break;
  }
  return nullptr;
}

void AppendWord(QByteArray& file, uint32_t word) {
  const char bytes[4] = {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
  file.append(bytes, 4);
}

// deflateEnd at the end of a scope.
struct TDeflateEnd {
  z_stream* Stream;
  ~TDeflateEnd() { deflateEnd(Stream); }
};

// Adds `size` bytes to the stream, its output to `out` (grown as needed).
bool DeflateInto(z_stream& stream, const uint8_t* data, qsizetype size, int flush, QByteArray& out) {
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(size);
  do {
    if (stream.avail_out == 0) {
      const qsizetype used = out.size();
      out.resize(std::max<qsizetype>(2 * used, kFirstOutput));
      stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      stream.avail_out = uInt(out.size() - used);
    }
    if (deflate(&stream, flush) == Z_STREAM_ERROR) return false;
  } while (stream.avail_out == 0);
  return true;
}

// The zlib stream of the picture's palette image, a row at a time (filter
// byte 0, none, then the packed pixels), made for speed: line drawings are
// mostly runs. Empty on failure.
QByteArray DeflateRows(const QImage& picture, TPaletteRows& rows) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return QByteArray();
  TDeflateEnd end{&stream};
  const qsizetype row_bytes = (qsizetype(picture.width()) * rows.Depth + 7) / 8 + 1;
  std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
  QByteArray out;
  for (int y = 0; y < picture.height(); ++y) {
    rows.Pack(picture, y, row.data() + 1);
    const int flush = y + 1 == picture.height() ? Z_FINISH : Z_NO_FLUSH;
    if (!DeflateInto(stream, row.data(), row_bytes, flush, out)) return QByteArray();
  }
  out.resize(qsizetype(stream.total_out));
  return out;
}

void AppendChunk(QByteArray& file, const char* type, const char* data, qsizetype size) {
  AppendWord(file, uint32_t(size));
  file.append(type, 4);
  file.append(data, size);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // (zlib takes a null buffer as a request for the initial value)
  if (size > 0) crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size));
  AppendWord(file, uint32_t(crc));
}

void AppendChunk(QByteArray& file, const char* type, const QByteArray& data) {
  AppendChunk(file, type, data.constData(), data.size());
}

QByteArray Words(std::initializer_list<uint32_t> words) {
  QByteArray bytes;
  for (uint32_t word : words) AppendWord(bytes, word);
  return bytes;
}

QByteArray PngFile(const QImage& picture, TPaletteRows& rows) {
  const QByteArray compressed = DeflateRows(picture, rows);
  if (compressed.isEmpty()) return QByteArray();
  QByteArray file("\x89PNG\r\n\x1a\n", 8);
  // Palette colour type, no interlace.
  QByteArray header = Words({uint32_t(picture.width()), uint32_t(picture.height())});
  const char format[5] = {char(rows.Depth), 3, 0, 0, 0};
  header.append(format, 5);
  AppendChunk(file, "IHDR", header);
  QByteArray palette;
  for (QRgb colour : rows.Colours) {
    const char rgb[3] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    palette.append(rgb, 3);
  }
  AppendChunk(file, "PLTE", palette);
  if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
    QByteArray resolution = Words({uint32_t(picture.dotsPerMeterX()), uint32_t(picture.dotsPerMeterY())});
    resolution.append(char(1));  // per metre
    AppendChunk(file, "pHYs", resolution);
  }
  for (qsizetype at = 0; at < compressed.size(); at += kMaxChunk) {
    AppendChunk(file, "IDAT", compressed.constData() + at, std::min(kMaxChunk, compressed.size() - at));
  }
  AppendChunk(file, "IEND", nullptr, 0);
  return file;
}

QByteArray QtPng(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return picture.save(&buffer, "PNG") ? png : QByteArray();
}

}  // namespace

QByteArray EncodePng(const QImage& picture) {
  if (picture.isNull()) return QByteArray();
  const std::unique_ptr<TPaletteRows> rows = RowsFor(picture);
  return rows && rows->Scan(picture) ? PngFile(picture, *rows) : QtPng(picture);
}
