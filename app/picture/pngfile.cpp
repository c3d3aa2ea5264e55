// PNG files of the program's pictures, written by the program itself.
#include "picture/pngfile.h"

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
// written into zeroed bytes a run of equal numbers at a time.
class TPackedRow {
 public:
  TPackedRow(uint8_t* bytes, int depth) : Bytes(bytes), Depth(depth), PerByte(8 / depth) {}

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
  // Row y of picture packed Depth bits a pixel into `packed`, zeroed.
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
    TPackedRow row(packed, Depth);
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
    default: break;
  }
  return nullptr;
}

void AppendWord(QByteArray& file, uint32_t word) {
  const char bytes[4] = {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
  file.append(bytes, 4);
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

// The file's chunks before its pixels: header, palette, resolution.
QByteArray FileStart(QSize size, int depth, const QVector<QRgb>& colours, QSize dotsPerMeter) {
  QByteArray file("\x89PNG\r\n\x1a\n", 8);
  // Palette colour type, no interlace.
  QByteArray header = Words({uint32_t(size.width()), uint32_t(size.height())});
  const char format[5] = {char(depth), 3, 0, 0, 0};
  header.append(format, 5);
  AppendChunk(file, "IHDR", header);
  QByteArray palette;
  for (QRgb colour : colours) {
    const char rgb[3] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    palette.append(rgb, 3);
  }
  AppendChunk(file, "PLTE", palette);
  if (dotsPerMeter.width() > 0 && dotsPerMeter.height() > 0) {
    QByteArray resolution = Words({uint32_t(dotsPerMeter.width()), uint32_t(dotsPerMeter.height())});
    resolution.append(char(1));  // per metre
    AppendChunk(file, "pHYs", resolution);
  }
  return file;
}

// The fixed Huffman code of a literal/length symbol (0 to 287), its bits in
// the order they are written.
struct TFixedCode {
  uint16_t Bits;
  uint8_t Length;
};

TFixedCode FixedCode(int symbol) {
  const int length = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  const int code = symbol < 144 ? 0x30 + symbol : symbol < 256 ? 0x190 + symbol - 144
                 : symbol < 280 ? symbol - 256 : 0xC0 + symbol - 280;
  uint16_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= uint16_t(((code >> i) & 1) << (length - 1 - i));
  return {reversed, uint8_t(length)};
}

const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A zlib stream of one DEFLATE block of fixed codes, in which each run of a
// byte is copied from the byte before it. Line drawings are mostly runs:
// zlib's own run-length strategy made files as small, several times slower
// (most of the export's drawing and encoding).
class TRunDeflater {
 public:
  TRunDeflater() {
    Out.append("\x78\x01", 2);
    Put(1, 1);  // the last block
    Put(1, 2);  // of fixed codes
  }

  void Add(const uint8_t* data, qsizetype size) {
    Adler = adler32_z(Adler, data, size_t(size));
    for (int x = 0; x < size;) {
      const int end = RunEnd(data, x, int(size));
      int run = end - x;
      if (data[x] != Last) {
        Symbol(data[x]);
        Last = data[x];
        --run;
      }
      for (; run >= 3; run -= std::min(run, 258)) Copy(std::min(run, 258));
      for (; run > 0; --run) Symbol(data[x]);
      x = end;
    }
  }

  QByteArray Finish() {
    Symbol(256);  // end of block
    if (Filled > 0) Put(0, 8 - Filled);
    AppendWord(Out, uint32_t(Adler));
    return Out;
  }

 private:
  // count bits of value, least significant first.
  void Put(uint32_t value, int count) {
    Buffer |= uint64_t(value) << Filled;
    for (Filled += count; Filled >= 8; Filled -= 8, Buffer >>= 8) Out.append(char(Buffer));
  }
  void Symbol(int symbol) {
    static const std::vector<TFixedCode> codes = [] {
      std::vector<TFixedCode> table;
      for (int symbol = 0; symbol < 288; ++symbol) table.push_back(FixedCode(symbol));
      return table;
    }();
    Put(codes[size_t(symbol)].Bits, codes[size_t(symbol)].Length);
  }
  // The `length` (3 to 258) bytes after the last one, equal to it.
  void Copy(int length) {
    const int index = int(std::upper_bound(std::begin(kLengthBase), std::end(kLengthBase), length) - kLengthBase) - 1;
    Symbol(257 + index);
    Put(uint32_t(length - kLengthBase[index]), kLengthExtra[index]);
    Put(0, 5);  // distance 1
  }

  QByteArray Out;
  uint64_t Buffer = 0;
  int Filled = 0;
  uLong Adler = adler32(0, nullptr, 0);
  int Last = -1;  // the last byte, -1 before the first
};

}  // namespace

// The rows, each a filter byte 0 (none) then the packed pixels, compressed.
struct TPngWriter::TState {
  TState(QSize size, const QVector<QRgb>& colours, QSize dotsPerMeter)
      : Size(size), Depth(DepthFor(colours.size())), Colours(colours), DotsPerMeter(dotsPerMeter),
        Row(size_t((qsizetype(size.width()) * Depth + 7) / 8 + 1)) {}

  QSize Size;
  int Depth;
  QVector<QRgb> Colours;
  QSize DotsPerMeter;
  std::vector<uint8_t> Row;
  int Rows = 0;
  TRunDeflater Compressed;
};

TPngWriter::TPngWriter(QSize size, const QVector<QRgb>& colours, QSize dotsPerMeter)
    : State(std::make_unique<TState>(size, colours, dotsPerMeter)) {}

TPngWriter::~TPngWriter() = default;

uint8_t* TPngWriter::Row() {
  std::fill(State->Row.begin(), State->Row.end(), 0);
  return State->Row.data() + 1;
}

void TPngWriter::EndRow() {
  State->Compressed.Add(State->Row.data(), qsizetype(State->Row.size()));
  ++State->Rows;
}

void TPngWriter::AddRow(const uint8_t* pixels, const uint8_t* numberOf) {
  TPackedRow row(Row(), State->Depth);
  for (int x = 0, width = State->Size.width(); x < width;) {
    const int end = RunEnd(pixels, x, width);
    row.Put(x, end, numberOf[pixels[x]]);
    x = end;
  }
  EndRow();
}

QByteArray TPngWriter::Finish() {
  TState& s = *State;
  if (s.Rows != s.Size.height()) return QByteArray();
  const QByteArray compressed = s.Compressed.Finish();
  QByteArray file = FileStart(s.Size, s.Depth, s.Colours, s.DotsPerMeter);
  for (qsizetype at = 0; at < compressed.size(); at += kMaxChunk) {
    AppendChunk(file, "IDAT", compressed.constData() + at, std::min(kMaxChunk, compressed.size() - at));
  }
  AppendChunk(file, "IEND", nullptr, 0);
  return file;
}

namespace {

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
  if (!rows || !rows->Scan(picture)) return QtPng(picture);
  TPngWriter writer(picture.size(), rows->Colours, QSize(picture.dotsPerMeterX(), picture.dotsPerMeterY()));
  for (int y = 0; y < picture.height(); ++y) {
    rows->Pack(picture, y, writer.Row());
    writer.EndRow();
  }
  return writer.Finish();
}
