#include "pngfile.h"

#include <QBuffer>
#include <QVector>
#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "largememory.h"

namespace {

constexpr int kMaxColours = 256;
constexpr qsizetype kMaxChunk = qsizetype(1) << 20;

// The colours of a picture, each numbered in order of appearance.
class TPalette {
 public:
  // The number of `colour`, given it when new; -1 when all 256 are taken.
  int IndexOf(QRgb colour) {
    uint32_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);
    while (Used[slot]) {
      if (Keys[slot] == colour) return Numbers[slot];
      slot = (slot + 1) & (kSlots - 1);
    }
    if (Colours.size() == kMaxColours) return -1;
    Used[slot] = true;
    Keys[slot] = colour;
    Numbers[slot] = static_cast<uint8_t>(Colours.size());
    Colours.append(colour);
    return Numbers[slot];
  }

  QVector<QRgb> Colours;

 private:
  // Four slots per colour keep the probes short.
  static constexpr int kSlotBits = 10, kSlots = 1 << kSlotBits;
  bool Used[kSlots] = {};
  QRgb Keys[kSlots] = {};
  uint8_t Numbers[kSlots] = {};
};

// PNG's palette image data before compression.
struct TIndexedRows {
  int Depth = 0;  // bits per pixel: 1, 2, 4 or 8
  QVector<QRgb> Colours;
  TLargeArray<uint8_t> Data;  // each scanline: filter byte 0 (none), then the packed pixels
  qsizetype Size = 0;
};

int DepthFor(qsizetype colours) {
  for (int depth : {1, 2, 4}) {
    if (colours <= (1 << depth)) return depth;
  }
  return 8;
}

// One scanline of colour numbers, one byte each, into `row`, a run of equal
// pixels at a time; false past 256 colours.
bool NumberRow(const QRgb* pixel, int width, TPalette& palette, uint8_t* row) {
  for (int x = 0; x < width;) {
    const QRgb colour = pixel[x];
    const int number = palette.IndexOf(colour);
    if (number < 0) return false;
    int end = x + 1;
    while (end < width && pixel[end] == colour) ++end;
    std::fill(row + x, row + end, static_cast<uint8_t>(number));
    x = end;
  }
  return true;
}

// A scanline of colour numbers packed Depth bits each, most significant
// first. The packed row is never longer, so `out` may be `in` or before it.
template <int Depth>
void PackRowAt(const uint8_t* in, int width, uint8_t* out) {
  constexpr int kPerByte = 8 / Depth;
  const int whole = width / kPerByte;
  for (int i = 0; i < whole; ++i) {
    uint8_t byte = 0;
    for (int k = 0; k < kPerByte; ++k) byte |= in[i * kPerByte + k] << (8 - Depth * (k + 1));
    out[i] = byte;
  }
  if (whole * kPerByte == width) return;
  uint8_t last = 0;
  for (int x = whole * kPerByte, k = 0; x < width; ++x, ++k) last |= in[x] << (8 - Depth * (k + 1));
  out[whole] = last;
}

void PackRow(const uint8_t* in, int width, int depth, uint8_t* out) {
  switch (depth) {
    case 1: return PackRowAt<1>(in, width, out);
    case 2: return PackRowAt<2>(in, width, out);
    case 4: return PackRowAt<4>(in, width, out);
    default:
      if (out != in) std::copy(in, in + width, out);
  }
}

// The rows of a Format_RGB32 picture; false when it has more than 256
// colours or memory is short. Numbered a byte a pixel first, then packed
// tighter in place when the colours are few.
bool IndexRgb(const QImage& picture, TIndexedRows& rows) {
  const int width = picture.width(), height = picture.height();
  const qsizetype wide_row = qsizetype(width) + 1;
  rows.Data = NewLargeArray<uint8_t>(size_t(wide_row) * height);
  if (!rows.Data) return false;
  uint8_t* data = rows.Data.get();
  TPalette palette;
  for (int y = 0; y < height; ++y) {
    data[y * wide_row] = 0;
    const QRgb* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    if (!NumberRow(pixels, width, palette, data + y * wide_row + 1)) return false;
  }
  rows.Colours = palette.Colours;
  rows.Depth = DepthFor(rows.Colours.size());
  const qsizetype row = (qsizetype(width) * rows.Depth + 7) / 8 + 1;
  // Row y's packed bytes land where rows before it, already read, lay.
  for (int y = 0; rows.Depth < 8 && y < height; ++y) {
    data[y * row] = 0;
    PackRow(data + y * wide_row + 1, width, rows.Depth, data + y * row + 1);
  }
  rows.Size = row * height;
  return true;
}

// The rows of a Format_Mono picture, whose scanlines are already PNG's; false
// when memory is short.
bool IndexMono(const QImage& picture, TIndexedRows& rows) {
  rows.Depth = 1;
  rows.Colours = picture.colorTable();
  const qsizetype row_bytes = (qsizetype(picture.width()) + 7) / 8, row = row_bytes + 1;
  rows.Data = NewLargeArray<uint8_t>(size_t(row) * picture.height());
  if (!rows.Data) return false;
  for (int y = 0; y < picture.height(); ++y) {
    rows.Data[y * row] = 0;
    const uchar* line = picture.constScanLine(y);
    std::copy(line, line + row_bytes, rows.Data.get() + y * row + 1);
  }
  rows.Size = row * picture.height();
  return true;
}

void AppendWord(QByteArray& file, uint32_t word) {
  const char bytes[4] = {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
  file.append(bytes, 4);
}

// A zlib stream of `data`, made for speed: line drawings are mostly runs.
// Empty on failure.
QByteArray Deflate(const uint8_t* data, qsizetype size) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return QByteArray();
  QByteArray out(qsizetype(deflateBound(&stream, uLong(size))), Qt::Uninitialized);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(size);
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(qsizetype(stream.total_out));
  deflateEnd(&stream);
  return done ? out : QByteArray();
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

QByteArray PngFile(const QImage& picture, const TIndexedRows& rows) {
  const QByteArray compressed = Deflate(rows.Data.get(), rows.Size);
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
  TIndexedRows rows;
  const bool mono = picture.format() == QImage::Format_Mono && picture.colorCount() == 2;
  const bool rgb = picture.format() == QImage::Format_RGB32;
  const bool indexed = mono ? IndexMono(picture, rows) : rgb && IndexRgb(picture, rows);
  return indexed ? PngFile(picture, rows) : QtPng(picture);
}
