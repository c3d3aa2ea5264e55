// PNG files of the program's pictures, made fast: a picture of at most 256
// colours (the graph uses at most the 16 of its colour table) is written as
// a palette image of 1, 2, 4 or 8 bits per pixel, compressed for speed.
#ifndef KWO_APP_PICTURE_PNGFILE_H_
#define KWO_APP_PICTURE_PNGFILE_H_

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QVector>

#include <cstdint>
#include <memory>

// The PNG file of `picture`, whose pixels it holds exactly; its resolution
// is the picture's dots per metre. A Format_Mono picture keeps its two
// colours; a Format_RGB32 one of at most 256 colours is written with its
// colours in order of appearance, a scanline at a time; any other goes
// through Qt's writer. Empty when the file cannot
// be made (a null picture, memory short).
QByteArray EncodePng(const QImage& picture);

// A palette PNG file written a scanline at a time, packed and compressed as
// it comes, so that no picture needs to be held whole.
class TPngWriter {
 public:
  // A picture of `size` pixels in `colours` (1 to 256), shown at that
  // resolution in dots per metre (none when empty).
  TPngWriter(QSize size, const QVector<QRgb>& colours, QSize dotsPerMeter);
  ~TPngWriter();
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;

  // The next scanline's bytes, zeroed, for its colour numbers packed in the
  // fewest bits that number the colours (1, 2, 4 or 8), most significant
  // first; EndRow adds them.
  uint8_t* Row();
  void EndRow();
  // The next scanline from a byte per pixel: pixel byte b has colour number
  // numberOf[b]. The `above` (at most RowsUp()) scanlines before it are at
  // pixels - stride, pixels - 2 stride...: eight pixels equal to eight of
  // one of them take their packed bytes, a dense grid's rows being much
  // like rows a few rows up.
  void AddRow(const uint8_t* pixels, const uint8_t* numberOf, int above = 0, qsizetype stride = 0);
  // The next scanline the same as the one `up` rows before it, 1 to RowsUp()
  // (0 before the first scanline, then a few): a grid's rows repeat, and are
  // packed once.
  void RepeatRow(int up);
  int RowsUp() const;
  // The file, once every scanline is in (empty before). Memory shortage
  // throws std::bad_alloc.
  QByteArray Finish();

 private:
  struct TState;
  std::unique_ptr<TState> State;
};

#endif  // KWO_APP_PICTURE_PNGFILE_H_
