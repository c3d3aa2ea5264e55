// PNG files of pictures: the pixels read back exactly, in the smallest
// palette depth that holds the colours.
#include "picture/pngfile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TChunk {
  std::string Type;
  QByteArray Data;
};

// The chunks of a PNG file, in order (empty when it is no PNG file).
std::vector<TChunk> Chunks(const QByteArray& png) {
  std::vector<TChunk> chunks;
  if (!png.startsWith("\x89PNG\r\n\x1a\n")) return chunks;
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const qsizetype size = qFromBigEndian<quint32>(png.constData() + at);
    chunks.push_back({png.mid(at + 4, 4).toStdString(), png.mid(at + 8, size)});
    at += 12 + size;
  }
  return chunks;
}

int BitDepth(const QByteArray& png) { return uchar(Chunks(png).at(0).Data.at(8)); }
int ColourType(const QByteArray& png) { return uchar(Chunks(png).at(0).Data.at(9)); }

QImage Decoded(const QByteArray& png) {
  return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

// A picture of `colours` distinct colours in turn, row after row (all of
// them when it has as many pixels).
QImage Coloured(QSize size, int colours) {
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int n = (y * size.width() + x) % colours;
      picture.setPixel(x, y, qRgb(n & 255, n >> 8, 200));
    }
  }
  return picture;
}

TEST(PngFileTest, PaletteDepthHoldsTheColours) {
  const struct {
    int colours, depth;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
  for (const auto& c : cases) {
    // Widths that leave a part of the last byte unused at every depth.
    for (QSize size : {QSize(1, 1), QSize(3, 4), QSize(7, 2), QSize(9, 3), QSize(300, 5)}) {
      const QImage picture = Coloured(size, c.colours);
      const QByteArray png = EncodePng(picture);
      const std::string name = std::to_string(c.colours) + " colours, width " + std::to_string(size.width());
      ASSERT_EQ(Decoded(png), picture) << name;
      EXPECT_EQ(ColourType(png), 3) << name;
      if (c.colours <= size.width() * size.height()) {
        EXPECT_EQ(BitDepth(png), c.depth) << name;
      }
    }
  }
}

TEST(PngFileTest, MorePaletteColoursGoThroughQtsWriter) {
  const QImage picture = Coloured(QSize(40, 20), 257);
  const QByteArray png = EncodePng(picture);
  EXPECT_EQ(Decoded(png), picture);
  EXPECT_EQ(ColourType(png), 2);  // truecolour
}

TEST(PngFileTest, OtherFormatsGoThroughQtsWriter) {
  QImage picture(10, 10, QImage::Format_ARGB32);
  picture.fill(qRgba(10, 20, 30, 40));
  EXPECT_EQ(QImage::fromData(EncodePng(picture), "PNG").convertToFormat(QImage::Format_ARGB32), picture);
  EXPECT_TRUE(EncodePng(QImage()).isEmpty());
}

// Either order of the colour table; a width that leaves the last byte part used.
TEST(PngFileTest, MonoPicturesKeepTheirTwoColours) {
  QImage mono = Coloured(QSize(13, 7), 2).convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
  for (const QVector<QRgb>& table : {QVector<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                     QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}}) {
    mono.setColorTable(table);
    const QByteArray png = EncodePng(mono);
    EXPECT_EQ(BitDepth(png), 1);
    EXPECT_EQ(ColourType(png), 3);
    EXPECT_EQ(Decoded(png), mono.convertToFormat(QImage::Format_RGB32));
  }
}

// A picture whose compressed rows exceed one IDAT chunk.
TEST(PngFileTest, LargePictureSpansSeveralDataChunks) {
  QImage picture(2000, 1500, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < picture.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) line[x] = qRgb(int(random.bounded(16)) * 16, 0, 128);
  }
  const QByteArray png = EncodePng(picture);
  int data_chunks = 0;
  for (const TChunk& chunk : Chunks(png)) data_chunks += chunk.Type == "IDAT";
  EXPECT_GE(data_chunks, 2);
  EXPECT_EQ(Chunks(png).back().Type, "IEND");
  EXPECT_EQ(Decoded(png), picture);
}

TEST(PngFileTest, ResolutionIsKept) {
  QImage picture = Coloured(QSize(5, 5), 3);
  picture.setDotsPerMeterX(5000);
  picture.setDotsPerMeterY(2000);
  const QImage read = QImage::fromData(EncodePng(picture), "PNG");
  EXPECT_EQ(read.dotsPerMeterX(), 5000);
  EXPECT_EQ(read.dotsPerMeterY(), 2000);
}

// Runs shorter and longer than one copy can hold (258 bytes), runs that go
// on into the next scanline, and bytes alone between them, at each depth.
TEST(PngFileTest, RunsOfAnyLengthReadBack) {
  for (int width : {1, 2, 3, 4, 5, 257, 258, 259, 260, 517, 2000, 5003}) {
    for (int colours : {2, 4, 16, 200}) {
      QImage picture(width, 4, QImage::Format_RGB32);
      picture.fill(qRgb(255, 255, 255));
      for (int x = width / 3; x < width; x += 7) picture.setPixel(x, 1, qRgb(x % colours, 0, 0));
      for (int x = 0; x < width / 2; ++x) picture.setPixel(x, 2, qRgb(1, 0, 0));
      const QByteArray png = EncodePng(picture);
      ASSERT_EQ(Decoded(png), picture) << width << " wide, " << colours << " colours";
    }
  }
}

// Row y of a picture of `kind` rows: stretches of 1 to 4 pixels of the
// colours in turn, their lengths drawn from `kind`'s seed, so that the row
// has no long runs, as a dense grid's.
void PutPatternRow(QImage& picture, int y, int colours, int kind) {
  QRandomGenerator random(uint32_t(kind) + 1);
  QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
  for (int x = 0, n = 0; x < picture.width(); ++n) {
    const QRgb colour = qRgb(n % colours, 40, 90);
    for (int end = std::min(picture.width(), x + 1 + int(random.bounded(4))); x < end; ++x) line[x] = colour;
  }
}

struct TRowsCase {
  const char* Name;
  int RowBytes;  // of a packed row
  int Rows;
  int (*KindOf)(int y);  // rows of the same kind are equal
  bool Marked;           // row y differs from its kind's at one place, which moves
};

const TRowsCase kRowsCases[] = {
    {"each row the one above", 300, 40, [](int) { return 0; }, false},
    {"a row 3 rows up", 300, 40, [](int y) { return y % 3; }, false},
    {"a row 7 rows up", 4096, 30, [](int y) { return y % 7; }, false},
    {"a row 16 rows up", 300, 40, [](int y) { return y % 16; }, false},
    {"a row beyond those kept", 300, 40, [](int y) { return y % 19; }, false},
    {"rows the same but for a moving mark", 300, 40, [](int y) { return y % 2; }, true},
    {"rows of the whole window", 32767, 6, [](int y) { return y % 2; }, false},
    {"rows longer than the window", 32768, 6, [](int y) { return y % 2; }, false},
    {"rows of two windows, partly the same", 65536, 5, [](int) { return 0; }, true},
};

// Rows equal in all or part to rows above, near and far, at each depth;
// from rows of 32 KB on, none may be copied from (DEFLATE's window).
TEST(PngFileTest, RowsRepeatingRowsAboveReadBack) {
  for (const TRowsCase& c : kRowsCases) {
    for (int colours : {2, 4, 16, 200}) {
      const int depth = colours == 2 ? 1 : colours == 4 ? 2 : colours == 16 ? 4 : 8;
      // A pixel short of the bytes, but at 8 bits: the last byte part used.
      const int width = c.RowBytes * 8 / depth - (depth < 8 ? 1 : 0);
      QImage picture(width, c.Rows, QImage::Format_RGB32);
      for (int y = 0; y < c.Rows; ++y) {
        PutPatternRow(picture, y, colours, c.KindOf(y));
        if (c.Marked) picture.setPixel((y * 97) % width, y, qRgb((y + 1) % colours, 40, 90));
      }
      const QByteArray png = EncodePng(picture);
      ASSERT_EQ(BitDepth(png), depth) << c.Name;
      ASSERT_EQ(Decoded(png), picture) << c.Name << ", " << colours << " colours";
    }
  }
}

// Rows that repeat rows a few up take a few bytes each, not a row's.
TEST(PngFileTest, RepeatedRowsAreCopied) {
  QImage picture(2000, 300, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) PutPatternRow(picture, y, 16, y % 5);
  const QByteArray png = EncodePng(picture);
  EXPECT_EQ(Decoded(png), picture);
  EXPECT_LT(png.size(), 5 * 1000 + picture.height() * 40);  // 5 rows of 1,000 bytes, then copies
}

// The rows given one at a time make the same file as the picture would.
TEST(PngFileTest, WriterTakesRowsOfColourNumbers) {
  const QVector<QRgb> colours = {qRgb(0, 0, 128), qRgb(255, 255, 255), qRgb(255, 0, 128)};
  const uint8_t number_of[256] = {0, 1, 2};
  QImage expected(11, 3, QImage::Format_RGB32);
  TPngWriter writer(expected.size(), colours, QSize(3780, 3780));
  for (int y = 0; y < 3; ++y) {
    uint8_t row[11];
    for (int x = 0; x < 11; ++x) {
      row[x] = uint8_t((x * y + x / 4) % 3);
      expected.setPixel(x, y, colours[row[x]]);
    }
    writer.AddRow(row, number_of);
  }
  const QByteArray png = writer.Finish();
  EXPECT_EQ(BitDepth(png), 2);
  EXPECT_EQ(Decoded(png), expected);
  EXPECT_EQ(QImage::fromData(png, "PNG").dotsPerMeterX(), 3780);
}

// Rows of colour numbers at each depth, in runs of a pixel or three on their
// left half and of 37 on their right; rows repeated from rows a few up,
// after the first, which has none above; and rows like the row two up but
// for some pixels, which are the row above's, given with the rows above.
TEST(PngFileTest, WriterRepeatsRowsAbove) {
  for (int count : {2, 4, 16, 200}) {
    QVector<QRgb> colours;
    uint8_t number_of[256] = {};
    for (int n = 0; n < count; ++n) {
      colours.append(qRgb(n, 40, 90));
      number_of[255 - n] = uint8_t(n);  // pixel byte 255 - n
    }
    for (int width : {7, 1500, 40000}) {
      const int height = 40;
      std::vector<uint8_t> pixels(size_t(width) * height);
      TPngWriter writer(QSize(width, height), colours, QSize());
      EXPECT_EQ(writer.RowsUp(), 0);
      for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + size_t(width) * size_t(y);
        if (y % 4 == 1) {
          const int up = std::min(writer.RowsUp(), 1 + y / 4 % 3);
          std::memcpy(row, row - size_t(width) * size_t(up), size_t(width));
          writer.RepeatRow(up);
        } else {
          for (int x = 0; x < width; ++x) {
            const int n = (x < width / 2 ? x / (1 + y % 3) + y : x / 37) % count;
            const bool above = (x > width / 3 && x < width / 3 + 11) || x == width - 1;
            row[x] = y % 4 != 3 ? uint8_t(255 - n) : above ? row[x - width] : row[x - 2 * width];
          }
          writer.AddRow(row, number_of, writer.RowsUp(), width);
        }
        ASSERT_GE(writer.RowsUp(), 1);
        ASSERT_LE(writer.RowsUp(), y + 1);
      }
      QImage expected(width, height, QImage::Format_RGB32);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) expected.setPixel(x, y, colours[number_of[pixels[size_t(width) * y + x]]]);
      }
      ASSERT_EQ(Decoded(writer.Finish()), expected) << count << " colours, " << width << " wide";
    }
  }
}

TEST(PngFileTest, WriterMakesNoFileBeforeItsLastRow) {
  TPngWriter writer(QSize(4, 2), {qRgb(0, 0, 0)}, QSize());
  const uint8_t zero[4] = {}, number_of[256] = {};
  writer.AddRow(zero, number_of);
  EXPECT_TRUE(writer.Finish().isEmpty());
}

}  // namespace
