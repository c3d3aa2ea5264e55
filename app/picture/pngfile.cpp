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
  // (Shifts and masks: divisions by the pixels a byte were most of the
  // packing of a dense grid, whose runs are short.)
  TPackedRow(uint8_t* bytes, int depth)
      : Bytes(bytes), Depth(depth), Shift(depth == 1 ? 3 : depth == 2 ? 2 : depth == 4 ? 1 : 0), Place(8 / depth - 1) {}

  // Pixels from..to-1 take number.
  void Put(int from, int to, uint8_t number) {
    int x = from;
    for (; x < to && (x & Place) != 0; ++x) PutOne(x, number);
    const int whole_end = to & ~Place;
    if (x < whole_end) {
      // The number in every place of a byte: 0xFF, 0x55, 0x11 or 0x01 times it.
      std::fill(Bytes + (x >> Shift), Bytes + (whole_end >> Shift), uint8_t(number * (0xFF / ((1 << Depth) - 1))));
      x = whole_end;
    }
    for (; x < to; ++x) PutOne(x, number);
  }

  void PutOne(int x, uint8_t number) { Bytes[x >> Shift] |= number << (8 - Depth * ((x & Place) + 1)); }

 private:

  uint8_t* Bytes;
  int Depth;
  int Shift;  // of a pixel's number to its byte's
  int Place;  // the mask of a pixel's place in its byte
};

// Whether the eight pixels from `at` on are equal.
bool AllEqual(const uchar* at) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  return word == at[0] * 0x0101010101010101ull;
}

// The packed bytes of pixels x to x + 7 (x a multiple of 8) of `from` into
// `to`, at depth bits a pixel.
void CopyEight(const uint8_t* from, uint8_t* to, int x, int depth) {
  const int at = x / 8 * depth;
  switch (depth) {  // (sizes known to the compiler: no call)
    case 1: to[at] = from[at]; break;
    case 2: std::memcpy(to + at, from + at, 2); break;
    case 4: std::memcpy(to + at, from + at, 4); break;
    default: std::memcpy(to + at, from + at, 8); break;
  }
}

// The row up, 1 to `above` (each `stride` bytes before the next), whose
// pixels agree with those of `pixels` at the most of sixteen groups of eight
// across the row (the nearest that agrees at all sixteen); 0 when none
// agrees at any.
int LikestUp(const uchar* pixels, int width, int above, qsizetype stride) {
  constexpr int kSamples = 16;
  int likest = 0, most = 0;
  for (int up = 1; up <= above && most < kSamples; ++up) {
    int agreeing = 0;
    for (int k = 0; k < kSamples; ++k) {
      const qsizetype x = qsizetype(width / 8) * k / kSamples * 8;
      agreeing += x + 8 <= width && std::memcmp(pixels + x, pixels + x - up * stride, 8) == 0;
    }
    if (agreeing > most) {
      likest = up;
      most = agreeing;
    }
  }
  return likest;
}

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
const uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr size_t kMinCopy = 3, kMaxCopy = 258, kWindow = 32768;

// The index of the last of bases that is at most value.
template <size_t N>
int BaseIndex(const uint16_t (&bases)[N], size_t value) {
  return int(std::upper_bound(std::begin(bases), std::end(bases), value) - bases) - 1;
}

// How many bytes from a and b on agree, up to most.
size_t Agreement(const uint8_t* a, const uint8_t* b, size_t most) {
  size_t n = 0;
  for (uint64_t u, v; n + 8 <= most; n += 8) {
    std::memcpy(&u, a + n, 8);
    std::memcpy(&v, b + n, 8);
    if (u != v) break;
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// A zlib stream of one DEFLATE block of fixed codes, made of rows of equal
// length, in which bytes are copied where they can be from the byte before
// (a run) or from the same place of a row a few rows up: line drawings are
// mostly runs, and a grid's rows repeat rows a few rows up. (zlib's
// run-length strategy made files as small as runs alone, several times
// slower: most of the export's drawing and encoding.)
class TRowDeflater {
 public:
  explicit TRowDeflater(size_t rowBytes)
      : RowBytes(rowBytes), RowsUp(std::min(kMaxRowsUp, kWindow / rowBytes)),
        Kept(std::max<size_t>(RowsUp, 1) * rowBytes), Window((2 * Kept / rowBytes + 1) * rowBytes) {
    Out.append("\x78\x01", 2);
    Put(1, 1);  // the last block
    Put(1, 2);  // of fixed codes
  }

  // How many rows up RowUp reaches.
  size_t RowsKept() const { return Kept / RowBytes; }
  // The row `up` rows before the next (1 to RowsKept(), at most the rows
  // added), until NextRow.
  const uint8_t* RowUp(size_t up) const { return Window.data() + End - up * RowBytes; }

  // The next row's bytes, to be filled, then added by AddRow.
  uint8_t* NextRow() {
    if (End + RowBytes > Window.size()) {
      std::copy_n(Window.data() + End - Kept, Kept, Window.data());
      End = Kept;
    }
    return Window.data() + End;
  }

  void AddRow() {
    const uint8_t* row = Window.data() + End;
    Adler = adler32_z(Adler, row, RowBytes);
    for (size_t x = 0; x < RowBytes;) {
      const TCopy copy = LongestCopy(row + x, RowBytes - x);
      if (copy.Length < kMinCopy) {
        Symbol(row[x++]);
      } else {
        Copy(copy);
        x += copy.Length;
      }
    }
    End += RowBytes;
  }

  QByteArray Finish() {
    Symbol(256);  // end of block
    if (Filled > 0) Put(0, 8 - Filled);
    AppendWord(Out, uint32_t(Adler));
    return Out;
  }

 private:
  // Rows further up are seldom like the row and would each cost a
  // comparison per byte. (A dotted grid line is like the one two lines up,
  // ten or eleven rows up at steps of 0.01 on 8192 pixels.)
  static constexpr size_t kMaxRowsUp = 16;

  struct TCopy {
    size_t Distance, Length;
  };

  // The longest copy of the bytes from `at` on (`left` of them in its row)
  // from before them. A run first, whose distance takes the fewest bits,
  // then the distance of the last copy, then the rows up, each only while
  // the copy found falls short, and only if it agrees on the byte that
  // would make it longer.
  TCopy LongestCopy(const uint8_t* at, size_t left) {
    const size_t most = std::min(left, kMaxCopy), before = size_t(at - Window.data());
    TCopy best{0, 0};
    auto consider = [&](size_t distance) {
      if (best.Length == most || distance > before || at[best.Length] != at[best.Length - distance]) return;
      const size_t length = Agreement(at, at - distance, most);
      if (length > best.Length) best = {distance, length};
    };
    consider(1);
    consider(Last);
    for (size_t up = 1; up <= RowsUp; ++up) consider(up * RowBytes);
    return best;
  }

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
  void Copy(TCopy copy) {
    const int length = BaseIndex(kLengthBase, copy.Length);
    Symbol(257 + length);
    Put(uint32_t(copy.Length - kLengthBase[length]), kLengthExtra[length]);
    // A distance's fixed code is its 5-bit number, most significant bit first.
    const int distance = BaseIndex(kDistanceBase, copy.Distance);
    uint32_t reversed = 0;
    for (int i = 0; i < 5; ++i) reversed |= uint32_t((distance >> i) & 1) << (4 - i);
    Put(reversed, 5);
    Put(uint32_t(copy.Distance - kDistanceBase[distance]), kDistanceExtra[distance]);
    Last = copy.Distance;
  }

  const size_t RowBytes, RowsUp;
  const size_t Kept;  // the bytes before a row that copies may reach
  // The last rows, from Window[End - Kept] on; the next at Window[End].
  std::vector<uint8_t> Window;
  size_t End = 0;
  size_t Last = 1;  // the distance of the last copy
  QByteArray Out;
  uint64_t Buffer = 0;
  int Filled = 0;
  uLong Adler = adler32(0, nullptr, 0);
};

}  // namespace

// The rows, each a filter byte 0 (none) then the packed pixels, compressed.
struct TPngWriter::TState {
  TState(QSize size, const QVector<QRgb>& colours, QSize dotsPerMeter)
      : Size(size), Depth(DepthFor(colours.size())), Colours(colours), DotsPerMeter(dotsPerMeter),
        RowBytes(size_t((qsizetype(size.width()) * Depth + 7) / 8 + 1)), Compressed(RowBytes) {}

  QSize Size;
  int Depth;
  QVector<QRgb> Colours;
  QSize DotsPerMeter;
  size_t RowBytes;
  int Rows = 0;
  TRowDeflater Compressed;
};

TPngWriter::TPngWriter(QSize size, const QVector<QRgb>& colours, QSize dotsPerMeter)
    : State(std::make_unique<TState>(size, colours, dotsPerMeter)) {}

TPngWriter::~TPngWriter() = default;

uint8_t* TPngWriter::Row() {
  uint8_t* row = State->Compressed.NextRow();
  std::fill_n(row, State->RowBytes, 0);
  return row + 1;
}

void TPngWriter::EndRow() {
  State->Compressed.AddRow();
  ++State->Rows;
}

int TPngWriter::RowsUp() const { return int(std::min<size_t>(State->Compressed.RowsKept(), size_t(State->Rows))); }

void TPngWriter::RepeatRow(int up) {
  TRowDeflater& compressed = State->Compressed;
  uint8_t* row = compressed.NextRow();  // (which may move the rows up)
  std::copy_n(compressed.RowUp(size_t(up)), State->RowBytes, row);
  EndRow();
}

void TPngWriter::AddRow(const uint8_t* pixels, const uint8_t* numberOf, int above, qsizetype stride) {
  const int depth = State->Depth, width = State->Size.width();
  uint8_t* packed = Row();
  const int up = LikestUp(pixels, width, above, stride);
  const uint8_t* packed_up = up > 0 ? State->Compressed.RowUp(size_t(up)) + 1 : nullptr;
  TPackedRow row(packed, depth);
  for (int x = 0; x < width;) {
    // Eight pixels not all equal at once: a dense grid's runs of a pixel or
    // two cost more as runs. Those of the row up take its packed bytes.
    if (x % 8 == 0 && x + 8 <= width && !AllEqual(pixels + x)) {
      if (up > 0 && std::memcmp(pixels + x, pixels + x - up * stride, 8) == 0) {
        CopyEight(packed_up, packed, x, depth);
        x += 8;
      } else {
        for (int end = x + 8; x < end; ++x) row.PutOne(x, numberOf[pixels[x]]);
      }
      continue;
    }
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
